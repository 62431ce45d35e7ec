// Light of the Mirel view: the colormap rows (256 finished colours for the
// 256 palette indexes at one light step) built from PLAYPAL and a fade
// table ("COLORMAP", or a level's fog table) with the player's picture
// settings, the tables that pick a row by sector light and distance (zlight
// for floors and ceilings by depth, scalelight for walls and sprites by
// on-screen scale), the saturating add table of additive translucency, the
// darkening strengths of shadows, and the player colour translations.
// Depends on: the lump directory and cache, zone memory, the palette module
// (pal_color, the colour settings, the colour-blind matrices), the gamma
// curves, the coloured-light banks (which own colormaps and NUMCOLORMAPS).
#pragma once

#include <cstdint>

#include "p_render.h"
#include "r_collight.h"
#include "r_draw.h"

// ---- Light constants (set by R_InitLightTables from vid_truecolor) ----
// true colour / palette mode:
extern int32_t LIGHTLEVELS;      // 256 / 16 sector light levels
extern int32_t LIGHTSEGSHIFT;    // 0 / 4: sector light >> this = level
extern int32_t LIGHTBRIGHT;      // 16 / 1 levels per brightness step
extern int32_t MAXLIGHTSCALE;    // 384 / 48 entries per scalelight row
extern int32_t LIGHTSCALESHIFT;  // 9 / 12: scale >> this = scalelight entry
extern int32_t MAXLIGHTZ;        // 8192 / 128 entries per zlight row
extern int32_t LIGHTZSHIFT;      // 14 / 20: plane distance >> this = zlight entry

// ---- Distance light tables (plain heap; replaced by every rebuild) ----

// LIGHTLEVELS rows of MAXLIGHTSCALE row pointers, filled for the view
// width by R_FillScaleLight.
extern lighttable_t ***scalelight;
// MAXLIGHTSCALE row pointers; the frame set-up points them all at the
// fixed colormap.
extern lighttable_t **scalelightfixed;
// LIGHTLEVELS rows of MAXLIGHTZ row pointers; a row is null until
// R_ZLightRow makes it.
extern lighttable_t ***zlight;

// LevelUseFullBright (the level allows full-bright drawing) and
// R_InitTrueColormaps, which the level set-up sets and calls: p_render.h,
// included above.

// ---- Colour tables ----

// Darkening strength of sprite shadows (0..255); text shadows use
// shadow_alpha of the 2D drawer. Both follow the contrast.
extern int sprite_shadow_alpha;
// Saturating sum of two channels: entry i = min(i, 255).
extern uint8_t additive_lut_32[511];
// 21 player colour translations of 256 bytes: (maxplayers - 1) per player
// class, from the lumps "trantbl0" onwards.
extern uint8_t *translationtables;
constexpr int NUM_TRANSLATION_TABLES = 21;


// Sets the light constants for the colour mode and reallocates the light
// tables (the zlight rows empty). Needs colormaps and NUMCOLORMAPS. Asked
// for while a frame is drawn, whose phases still read the old tables, the
// rebuild waits for the frame's end (V_WaitForFrameEnd) and asks for the
// view rebuild of the next frame's start (setsizeneeded), which fills the
// scale light.
void R_InitLightTables();

// Row `light` (0 .. LIGHTLEVELS - 1) of zlight, made on the first call
// after R_InitLightTables. On the game thread only: the frame's plane
// set-up calls it, never the drawing threads.
lighttable_t **R_ZLightRow(int light);

// Fills scalelight for the current view width and detail.
void R_FillScaleLight();

// The first colormap row of sector light level `level` (0..LIGHTLEVELS-1),
// before the distance fades it.
int R_StartMap(int level);

// additive_lut_32.
void R_InitAdditiveTable();

// The player colour translations: the first 256 bytes of each of the 21
// lumps from "trantbl0" on. Missing or short lumps are fatal.
void R_InitTranslationTables();

// Frees the light tables and colormaps so that a test can start afresh
// (before the zone itself is shut down).
void R_ShutdownLight();
