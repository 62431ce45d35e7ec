// Mirel renderer: its start-up, the view window with every table that
// depends on its size, and the settings the renderer reads. R_Init builds
// the picture and colour data once; R_ExecuteSetViewSize turns the
// requested screen size, detail, wide-screen mode and field of view into
// the tables below, so the frame code only indexes them. The pixel of view
// column x and row y is ylookup[y] + columnofs[flipviewwidth[x]].
// Depends on: fixed point and the angle tables, the frame buffer and its
// size, the drawers (r_draw.h).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "p_render.h"
#include "r_draw.h"
#include "tables.h"

// xom_spectating (the view follows the free camera) and
// vis_swirling_liquids, which the simulation reads: p_render.h, included
// above.

// ---- Configuration ----

extern int dp_screen_size;       // 3..16: view size; 11 and above fill the screen
extern int dp_detail_level;      // 0 high, 1 low detail
extern int dp_level_brightness;  // light steps added to every sector
extern int vid_fov;              // 70..135 degrees
extern int vis_brightmaps;
extern int vis_translucency;
extern int vis_sprite_light;
extern int vis_sprite_shadows;
extern int vis_linear_sky;
extern int vis_flip_corpses;

// ---- Sizes ----

// Tallest frame buffer ever made (200 rows times the largest resolution).
constexpr int MAXHEIGHT = 1200;
// Look directions -110 .. +90 have one row of plane slopes each.
constexpr int LOOKDIRMIN = 110;
constexpr int LOOKDIRMAX = 90;
constexpr int LOOKDIRS = LOOKDIRMIN + 1 + LOOKDIRMAX;
// Status-bar height in rows of the 320 x 200 screen.
constexpr int SBARHEIGHT = 39;

// ---- View-size requests (applied before the next drawn frame) ----

extern int setblocks;      // 3..9 reduced window, 10 above the status bar, 11+ whole screen
extern int setdetail;      // 0 high detail, 1 low detail
extern int setsizeneeded;  // nonzero while a request waits

// ---- The view window ----

extern int scaledviewwidth;          // window width in frame pixels
extern int scaledviewwidth_nonwide;  // the same for a 4:3 screen
extern int viewwidth;                // drawn columns: scaledviewwidth >> detailshift
extern int viewwidth_nonwide;
extern int viewheight;
extern int detailshift;              // 0 high detail, 1 low detail
extern int viewwindowx;              // top-left corner in the frame
extern int viewwindowy;
extern int centerx;
extern int centery;                  // the frame set-up moves it with the look direction
extern fixed_t centerxfrac;
extern fixed_t centeryfrac;
extern fixed_t centerxfrac_nonwide;
extern float fovdiff;                // 90 / vid_fov
extern fixed_t fovscale;             // tangent of half the horizontal field of view
extern fixed_t projection;           // focal length: centerxfrac / fovscale

extern int columnofs[MAXWIDTH];      // frame offset of each window column
extern pixel_t *ylookup[MAXHEIGHT];  // frame pixel of window column 0 at each row
// View column of each fine angle of the half circle, index
// (angle + 90 degrees) >> 19; always within -1 .. viewwidth + 1.
extern int viewangletox[FINEANGLES / 2];
extern angle_t xtoviewangle[MAXWIDTH + 1];    // left-edge angle of columns 0 .. viewwidth
extern angle_t linearskyangle[MAXWIDTH + 1];  // evenly spaced sky angle per column
extern angle_t clipangle;                     // xtoviewangle[0]
extern int max_project_slope;                 // 1..16, sprite side culling
extern fixed_t pspritescale;
extern fixed_t pspriteiscale;
extern int32_t screenheightarray[MAXWIDTH];   // viewheight in every column
extern fixed_t *yslopes[LOOKDIRS];            // plane distance factors per look row, viewheight rows
extern fixed_t *yslope;                       // row of the current look direction
extern int flipscreenwidth[MAXWIDTH];         // column mirror table of the frame
extern int *flipviewwidth;                    // the same for the view window

// ---- View border ----

// SCREENAREA pixels, column-major: the tiled flat and bevelled frame around
// a reduced view; null until needed, freed by every view-size change.
extern pixel_t *background_buffer;

// ---- Frame state (set by R_SetupFrame) ----

struct player_t;

extern fixed_t viewz;
extern angle_t viewangle;
extern fixed_t viewsin;
extern fixed_t viewcos;
extern player_t *viewplayer;
extern int extralight;                      // light steps added to every sector
extern const lighttable_t *fixedcolormap;  // one row for every pixel, or null
extern fixed_t x_quake;
extern fixed_t y_quake;
extern int32_t quaketime;

// ---- Operations ----

// Renderer start-up, after the start-up line "R_Init: Init Mirel refresh
// daemon - [" (its progress dots follow that line; the caller ends it).
void R_Init();
// Applies setblocks, setdetail, vid_widescreen and vid_fov. Called while a
// frame is drawn (V_DrawingFrame) it only asks, and the frame display
// carries the request out at the start of the next frame.
void R_ExecuteSetViewSize();
// Redraws background_buffer for the current view window; nothing when the
// view is as wide as the screen.
void R_FillBackScreen();
// Post-rendering hook of a frame drawn for a screenshot without the HUD:
// saves the screenshot and asks for the configured view size again.
void R_CleanShotHook();
// Draws the 3D view of player into the view window of the frame.
void R_RenderPlayerView(player_t *player);
// The view set-up of one frame (called by R_RenderPlayerView).
void R_SetupFrame(player_t *player);
