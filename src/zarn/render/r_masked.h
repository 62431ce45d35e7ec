// Masked wall segments and the masked phase of the frame. A two-sided wall
// may carry a middle texture with holes; the wall pass only records, per
// column, which texture column belongs there (the draw segment's masked
// columns). After the planes, R_DrawMasked sorts and draws the sprites,
// each one letting the masked walls behind it draw their overlapping
// columns first, then draws every masked column still left, back to front.
// A drawn masked column is marked so that it is never drawn twice.
// Depends on: the draw segments (r_segs), the sprite code (r_things), the
// textures (r_data), the light tables, the view values (r_main) and the
// column drawers (r_draw).
#pragma once

#include <cstdint>

struct drawseg_t;
struct maskdraw_t;

// A drawseg that can clip or cover sprites, with its columns packed for a
// quick overlap test: x1 in the low 16 bits, x2 in the high 16 bits.
struct drawseg_xrange_t
{
    uint32_t x1x2;
    drawseg_t *user;
};

// Masked column entries hold this once the column is drawn.
constexpr int32_t MASKEDCOL_DRAWN = 0x7FFFFFFF;

// Three lists rebuilt by every masked phase: 0 every drawseg with a
// silhouette or masked columns, 1 those starting left of centerx, 2 those
// ending at or right of it. They share one capacity.
struct drawsegs_xrange_t
{
    drawseg_xrange_t *items;
    int count;
};
extern drawsegs_xrange_t drawsegs_xranges[3];
extern int drawsegs_xrange_size;

// Draws the masked columns x1 .. x2 (inclusive) of a draw segment that are
// not drawn yet and lie in the band of m.
void R_RenderMaskedSegRange(maskdraw_t &m, drawseg_t *ds, int x1, int x2);

// The masked phase: fuzz phase of the tic, sprites far to near with the
// masked walls behind each, then the remaining masked walls. Drawn in
// bands of columns on the drawing threads, each band doing the whole
// sequence in its own columns, so the picture is the one drawn in one
// pass; the fuzz table position, which runs through every fuzzed column in
// order, is counted first for the bands, or the phase is drawn on one
// thread when it cannot be (a fuzz block that crosses a band edge, or a
// fuzz style that re-randomises the position). With weapon, the view
// player's weapon is drawn over it (R_DrawWeaponSprites), in the same
// bands where it can be.
void R_DrawMasked(bool weapon = false);

// Frees the range lists (tests).
void R_ShutdownMasked();
