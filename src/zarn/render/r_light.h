// Light for the renderer: the colormap rows (256 finished colours for the
// 256 palette indexes at one light level) built from PLAYPAL and COLORMAP
// with the player's picture settings, the palette-mode reverse lookup from
// colours back to palette indexes, and the tables that pick a row by
// sector light and distance (zlight for floors and ceilings by depth,
// scalelight for walls and sprites by on-screen scale).
// Depends on: the lump cache, zone memory, the palette module (pal_color,
// colour settings, colour-blind matrices), the gamma curves and the
// coloured-light banks (which also own colormaps and NUMCOLORMAPS).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "p_render.h"
#include "r_collight.h"

// One colour of a colormap row.
using lighttable_t = pixel_t;

// ---- Light constants (set by R_InitLightTables from vid_truecolor) ----

extern int32_t LIGHTLEVELS;      // sector light levels: 16 palette, 256 true colour
extern int32_t LIGHTSEGSHIFT;    // sector light (0..255) >> this = light level
// LIGHTBRIGHT, light levels of one brightness step: p_render.h.
extern int32_t MAXLIGHTSCALE;    // entries per scalelight row
extern int32_t LIGHTSCALESHIFT;  // wall or sprite scale >> this = scalelight column
extern int32_t MAXLIGHTZ;        // entries per zlight row
extern int32_t LIGHTZSHIFT;      // plane depth >> this = zlight column
extern int32_t BMAPMAXDIMINDEX;  // highest scalelight column for dimmed light sources
extern int32_t BMAPANIMSHIFT;    // light-source animation value >> this = row

// ---- Distance light tables (plain heap; replaced by every rebuild) ----

// LIGHTLEVELS rows of MAXLIGHTSCALE row pointers; the view-size set-up
// fills them for the current view width.
extern lighttable_t ***scalelight;
// MAXLIGHTSCALE row pointers, filled per frame under a fixed colormap.
extern lighttable_t **scalelightfixed;
// LIGHTLEVELS rows of MAXLIGHTZ row pointers; a row is null until
// R_ZLightRow makes it.
extern lighttable_t ***zlight;

// ---- Colormaps ----

// The game palette after the colour filter lives in pal_color (i_pal.h).

// Palette mode only: the COLORMAP lump's light rows (NUMCOLORMAPS x 256
// palette indexes), and an open-addressing table from a finished colour to
// its palette index: keys are colours (0 = empty slot), slot =
// (colour * 0x9E3779B1) & argb2pal_mask, probing slot + 1. The table is
// filled by the first R_ColormapIndexOfColor after R_InitColormaps.
extern uint8_t *colormaps_idx;
extern int32_t *argb2pal_keys;
extern uint8_t *argb2pal_vals;
extern uint32_t argb2pal_mask;

// Blend strength of the fuzz effect, from the contrast; the shadow
// strength shadow_alpha (v_video.h) is set here too.
extern uint8_t fuzz_alpha;

// Configuration "a11y_invul": the invulnerability row is a plain grey
// ramp of the palette instead of the data's inverse map.
extern int a11y_invul;

// Rebuilds colormaps, the invulnerability row (row NUMCOLORMAPS), pal_color
// and, in palette mode, colormaps_idx and (when first looked up) the reverse
// table, from PLAYPAL and COLORMAP with the current settings; then the
// coloured-light banks.
// colormaps keeps its address across calls. PLAYPAL or COLORMAP missing is
// fatal. Asked for while a frame is drawn, the rebuild waits for the
// frame's end (V_WaitForFrameEnd).
void R_InitColormaps();

// Sets the light constants for the colour mode and rebuilds zlight (its
// rows empty), and the scalelight and scalelightfixed arrays (scalelight
// is filled by the view-size set-up). Needs colormaps and NUMCOLORMAPS to
// be current. Asked for while a frame is drawn, whose phases still read
// the old tables, the rebuild waits for the frame's end
// (V_WaitForFrameEnd) and asks for the view rebuild of the next frame's
// start (setsizeneeded), which fills scalelight.
void R_InitLightTables();

// Row `light` (0 .. LIGHTLEVELS - 1) of zlight, made on the first call
// after R_InitLightTables. On the game thread only: the frame's plane
// set-up calls it, never the drawing threads.
lighttable_t **R_ZLightRow(int light);

// The palette index of a finished colour through the reverse table; -1
// when the colour is not there or there is no table.
int R_ColormapIndexOfColor(pixel_t colour);

// Frees the colormaps and light tables so that a test can start afresh
// (before the zone itself is shut down).
void R_ShutdownLight();
