// What a save preview kept of the automap's lines, for either engine's
// preview tests: the line pixels are those that change when the map is
// drawn with its lines and without (the background, the player's arrow and
// the map's texts stay), and a block of the preview shows its line when its
// palette index is the colour of one of the line pixels that fall in it.
// Depends on: the frame buffer and its size (i_video).
#pragma once

#include <cstdint>
#include <vector>

struct preview_lines_t
{
    int width = 0;   // preview size
    int height = 0;
    // Per preview pixel, the palette indexes of the line pixels in its block.
    std::vector<std::vector<uint8_t>> colours;
};

// Draws the map (draw_map) with *line_count lines and with none, putting
// the frame back afterwards, and notes the line pixels of the window at
// (left, top), width x height frame pixels (its centred 4:3 part in wide
// screen, as the preview takes it), for a preview of out_width x
// out_height through to_palette.
preview_lines_t FindPreviewLines(void (*draw_map)(), int32_t *line_count, int left, int top, int width, int height,
                                 int out_width, int out_height, uint8_t (*to_palette)(uint32_t argb));

// The blocks that hold a line pixel, and how many of them picture (a
// preview of the same size) shows in a line colour of the block.
struct preview_line_count_t
{
    int blocks = 0;
    int shown = 0;
};
preview_line_count_t CountPreviewLines(const preview_lines_t &lines, const uint8_t *picture);
