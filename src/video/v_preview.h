// The save-game preview both engines capture: the view window (its centred
// 4:3 part in wide screen, clipped to the screen) brought down to a small
// picture of palette indexes, each pixel summing up its block of frame
// pixels, and the 15-bit nearest-colour lookup that turns a frame-buffer
// pixel into a palette index.
// Depends on: the frame buffer and its size, the palette tables (I_PALTransMap).
#pragma once

#include <cstdint>

// The palette index the nearest-colour table gives for the colour's top five bits of
// red, green and blue; 0 before the table is built.
uint8_t V_PaletteIndexOfColor(uint32_t argb);

// How a preview pixel sums up its block of frame pixels.
enum preview_blocks_t
{
    // The block's average colour: a view looks as it did, only smaller.
    PREVIEW_AVERAGE,
    // The block's pixel that differs most from the block's average: the
    // automap's lines, a pixel or a few wide, keep their colour over a
    // plain or textured background instead of fading into it.
    PREVIEW_STANDOUT,
};

// Brings the view window at (left, top), width x height frame pixels, down
// into out (out_width x out_height, row by row), each pixel summing up its
// block as blocks says and going through to_palette (0 for every pixel
// while there is no frame buffer). False, with out untouched, when nothing
// of the window lies on the screen.
bool V_CapturePreview(int left, int top, int width, int height, uint8_t *out, int out_width, int out_height,
                      uint8_t (*to_palette)(uint32_t argb), preview_blocks_t blocks);
