// The video module's screen-size globals set for a test frame without a
// window, as the video start-up sets them: width columns at resolution
// factor res, 200 x res rows unless height says otherwise.
// Depends on: the video module's globals.
#pragma once

#include "i_video.h"

inline void SetScreenGeometry(int res, int width, int height = 0)
{
    vid_resolution = res;
    SCREENWIDTH = width;
    SCREENHEIGHT = height != 0 ? height : 200 * res;
    NONWIDEWIDTH = 320 * res;
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / res) / 2;
}
