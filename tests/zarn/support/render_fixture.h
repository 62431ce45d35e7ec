// Pieces shared by the renderer tests and benchmarks: the screen size
// globals for a resolution and the view border pictures; frames written
// out as PNG files to look at come with it (frame_png.h). Needs neither
// GoogleTest nor a window.
#pragma once

#include <string>
#include <vector>

#include "frame_png.h"
#include "i_video.h"

class WadWriter;

// Sets the screen size globals for resolution multiple r: 4:3, or 16:9
// wide screen when wide is set, with aspect ratio correction
// (vid_resolution, vid_widescreen, vid_aspect_ratio_correct, NONWIDEWIDTH,
// SCREENWIDTH, SCREENHEIGHT, SCREENAREA, WIDESCREENDELTA). Allocates
// nothing.
void SetScreenSize(int r, bool wide);

// Starts the zone when needed and shuts down the loaded files and the
// picture tables, for a test that loads its own WAD.
void UnloadRenderData();

// The view settings back to one start: palette mode, one tic per frame,
// capped frame rate, no automap, no spectating, field of view 90, full
// screen view, no mirrored levels, no extra level brightness, the game
// tic and the level clocks at 10, and drawing on the calling thread only.
void ResetViewSettings();

// Frees the view border's background picture and lets go of the frame
// buffer (I_VideoBuffer and dest_screen back to null).
void ReleaseFrame();

// Adds the eight view border pictures "brdr_t" ... "brdr_br", each 8 x 8
// of one colour (200 to 207, in that order).
void AddBorderPictures(WadWriter &wad);
