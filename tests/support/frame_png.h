// Frames written out as PNG files to look at, for either engine's picture
// tests: the frame is the true-colour buffer as the renderer draws it,
// column-major. Needs neither GoogleTest nor a window.
#pragma once

#include <string>
#include <vector>

#include "i_video.h"

// Writes the column-major true-colour frame of width x height as an 8-bit
// RGB PNG file; false when the file cannot be written.
bool WriteFramePNG(const std::string &path, const std::vector<pixel_t> &frame, int width, int height);

// When the environment variable env_var names a folder (set and not empty),
// writes the frame (SCREENWIDTH x SCREENHEIGHT) there as <name>.png;
// otherwise does nothing. Returns false only when a file should have been
// written and was not.
bool DumpFramePNG(const char *env_var, const std::string &name, const std::vector<pixel_t> &frame);
