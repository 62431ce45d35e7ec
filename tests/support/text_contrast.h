// How well a menu's words read over the picture behind them. The menu is
// drawn over the picture; the pixels it changed are its words, and every
// 8-connected group of them is measured against the pixels around it by
// the relative-luminance contrast ratio of the web's accessibility rules.
// Frames are column-major true-colour buffers (x * height + y).
// Depends on: the video module's pixel type.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "i_video.h"

// Relative luminance of an sRGB pixel (0 black .. 1 white).
double RelativeLuminance(pixel_t pixel);
// (lighter + 0.05) / (darker + 0.05): 1 for equal colours, 21 black on white.
double ContrastRatio(double l1, double l2);

struct text_group_t
{
    int x0, y0, x1, y1;  // bounds, inclusive
    int pixels;
    pixel_t colour;      // the group's median colour
    int colour_x, colour_y;  // a pixel of the group with that colour
    // The contrast of the group's median colour with the pixels right
    // around it: the ratio that nine in ten of them reach or pass.
    double ratio;
};

// Every group of drawn pixels of the real frame, with its contrast
// against the undrawn pixels next to it (8 neighbours).
std::vector<text_group_t> TextGroups(const std::vector<pixel_t> &frame, const std::vector<bool> &drawn,
                                     int width, int height);

// Draws a menu with draw_menu in I_VideoBuffer over picture (what the
// game shows behind it, SCREENWIDTH x SCREENHEIGHT; for a page that
// covers the screen with its own background, that background). The
// groups of the menu's words in the frame; drawn, when given, receives
// the menu's pixels. I_VideoBuffer is left holding the frame.
std::vector<text_group_t> MenuTextOver(const std::vector<pixel_t> &picture,
                                       const std::function<void()> &draw_menu,
                                       std::vector<bool> *drawn = nullptr);

// "x0,y0-x1,y1 #rrggbb ratio 1.23" for failure messages.
std::string Describe(const text_group_t &group);
