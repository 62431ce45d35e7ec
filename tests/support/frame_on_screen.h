// Checks that a real X window shows the engine's frame buffer pixel for
// pixel: the window at the frame's own size (1:1), its inside at the window
// position SDL reports.
#pragma once

#include <functional>
#include <string>

#include "xvfb.h"

// Pixels of the frame buffer that the shot does not show at (left, top);
// *first, when given, says where the first one is and what it held.
int FrameMismatches(const x_shot_t &shot, int left, int top, std::string *first = nullptr);

// Counts what a shot of the screen shows wrong, given the window's
// position (left, top); the first fault is described in *first when given.
using shot_check_t = std::function<int(const x_shot_t &shot, int left, int top, std::string *first)>;

// Presents the frame buffer and takes a screenshot (into folder) until
// check finds nothing wrong, for up to 30 tries a tenth of a second apart.
// Returns the count of the last try (-1 when no shot could be taken).
int PresentUntil(const std::string &folder, const shot_check_t &check, std::string *first = nullptr);

// PresentUntil with FrameMismatches: 0 once the screen shows the frame.
int PresentUntilOnScreen(const std::string &folder, std::string *first = nullptr);
