// Helpers of the Mirel renderer tests: the screen size globals for a
// resolution with a frame buffer of the test's own, the renderer's data
// start-up run quietly over a fixture WAD, frame checksums, and frames
// written out as PNG files to look at.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "i_video.h"
#include "wad_writer.h"

// A frame buffer for the current screen size; I_VideoBuffer and
// dest_screen point into it while it lives.
struct test_frame_t
{
    std::vector<pixel_t> pixels;
    test_frame_t();
    ~test_frame_t();
};

// Sets the screen size globals for resolution r: 4:3, or 16:9 when wide.
void SetMirelScreen(int r, bool wide = false);

// Loads wad as the only file and runs the renderer's start-up over it,
// with its output swallowed. Settings back to palette mode, neutral
// colours, full-screen view, no mirrored levels.
void StartMirelRenderer(const WadWriter &wad, const std::string &path);
// Frees what the renderer's start-up built (before the next one).
void StopMirelRenderer();

// FNV-1a over the pixels (column-major, as drawn).
uint64_t FrameHash(const std::vector<pixel_t> &pixels);
uint64_t BytesHash(const uint8_t *data, size_t size);

// When the environment variable MIREL_RENDER_DUMP names a folder, writes
// the frame (SCREENWIDTH x SCREENHEIGHT, column-major) there as
// <name>.png. False only when a file should have been written and was not.
bool DumpFrame(const std::string &name, const std::vector<pixel_t> &pixels);
