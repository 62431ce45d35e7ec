// The save-game preview both engines capture: the view window (its centred
// 4:3 part in wide screen, clipped to the screen) sampled down to a small
// picture of palette indexes, and the 15-bit nearest-colour lookup that
// turns a frame-buffer pixel into a palette index.
// Depends on: the frame buffer and its size, the palette tables (I_PALTransMap).
#pragma once

#include <cstdint>

// The palette index the nearest-colour table gives for the colour's top five bits of
// red, green and blue; 0 before the table is built.
uint8_t V_PaletteIndexOfColor(uint32_t argb);

// Samples the view window at (left, top), width x height frame pixels, into
// out (out_width x out_height, row by row), each pixel through to_palette
// (0 for every pixel while there is no frame buffer). False, with out
// untouched, when nothing of the window lies on the screen.
bool V_CapturePreview(int left, int top, int width, int height, uint8_t *out, int out_width, int out_height,
                      uint8_t (*to_palette)(uint32_t argb));
