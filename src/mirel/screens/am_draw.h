// Line drawing of the Mirel automap over the shared line drawers
// (am_lines.h): the painting rules of the full map and of the minimap
// (thickness, edge fade, column mirror, dimmed smoothed pixels on the
// parchment), the colour numbers the smoothed drawer replaces with its own
// palette entries, the unsmoothed colour changes, and the two line
// figures (the player arrow and the thing triangle).
// Depends on: the shared line drawers, the automap settings, the
// renderer's column mirror and the fine trigonometric tables.
#pragma once

#include <cstdint>

#include "am_lines.h"
#include "tables.h"

// Colour numbers the smoothed drawer replaces, and their palette entries
// over the parchment and in overlay mode.
constexpr int NUM_AA_COLOURS = 17;
extern const uint8_t aa_colour_numbers[NUM_AA_COLOURS];
extern const uint8_t antialias_normal[NUM_AA_COLOURS];
extern const uint8_t antialias_overlay[NUM_AA_COLOURS];
// The table in use: antialias_overlay in overlay mode or without the
// parchment, else antialias_normal.
extern const uint8_t *antialias;
void AM_ChooseAntialias();

// Set while the minimap draws: its thickness and no edge fade.
extern int drawing_minimap;
extern int mini_disable_edge_fade;

// Sets the shared drawers' painting rules for the full map or the minimap
// from the settings (call before drawing a frame's lines).
void AM_SetLineStyle();

// The line figures, pointing along +x, in map units.
constexpr int NUM_PLAYER_ARROW_LINES = 10;
extern const mapline_t player_arrow[NUM_PLAYER_ARROW_LINES];
extern const mapline_t thintriangle_guy[3];

// Draws a figure turned by angle (plus mapangle while rotating), scaled by
// scale (16.16, 0: not scaled), squeezed in the square aspect and moved to
// (x, y).
void AM_drawLineCharacter(const mapline_t *lines, int count, fixed_t scale, angle_t angle, int colour,
                          int64_t x, int64_t y);
// The automap's rotation of the map (read by the figures).
extern angle_t mapangle;
