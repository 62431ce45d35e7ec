// Checks that a real X window shows the engine's frame buffer pixel for
// pixel: the window at the frame's own size (1:1), its inside at the window
// position SDL reports.
#pragma once

#include <string>

#include "xvfb.h"

// Pixels of the frame buffer that the shot does not show at (left, top);
// *first, when given, says where the first one is and what it held.
int FrameMismatches(const x_shot_t &shot, int left, int top, std::string *first = nullptr);

// Presents the frame buffer and takes a screenshot (into folder) until the
// screen shows it, for up to 30 tries a tenth of a second apart. Returns
// the mismatches of the last try: 0 once the screen shows the frame.
int PresentUntilOnScreen(const std::string &folder, std::string *first = nullptr);
