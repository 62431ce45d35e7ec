// Renderer view state: the view window with every table that depends on
// its size (r_view.cpp) and the set-up of each frame.
// Depends on: fixed point, the angle tables, the shared plane geometry
// (p_geom), the frame buffer's sizes, the light tables.
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "p_geom.h"
#include "p_render.h"
#include "p_world.h"
#include "r_light.h"
#include "tables.h"

// The view origin viewx, viewy and the point and angle routines the
// renderer shares with the play code: p_geom.h, included above.

// LIGHTBRIGHT and the other light constants: r_light.h. vis_fake_contrast,
// vid_fov and fovdiff, which the play code reads: p_render.h.

// ---- View window, detail, wide screen and field of view ----
// R_ExecuteSetViewSize turns the requested size, detail, wide-screen mode
// and field of view into every size-dependent table below; the frame code
// only indexes them. The pixel of drawn column x and row y of the view is
// ylookup[y] + columnofs[flipviewwidth[x]].

// Tallest frame buffer ever made (200 rows times the largest resolution).
constexpr int MAXHEIGHT = 1200;
// Look offsets -110 .. +90 have one slope row each.
constexpr int LOOKDIRMIN = 110;
constexpr int LOOKDIRMAX = 90;
constexpr int LOOKDIRS = LOOKDIRMIN + 1 + LOOKDIRMAX;

// Configuration read by the view set-up.
extern int dp_screen_size;   // configured screen size (3..15)
extern int dp_detail_level;  // configured detail: 0 high, 1 low
extern int gp_flip_levels;   // levels drawn mirrored left to right

// A view-size change request, carried out before the next frame.
extern int setblocks;      // 3..9 reduced window, 10 above the status bar, 11+ whole screen
extern int setdetail;      // 0 high detail, 1 low detail
extern int setsizeneeded;  // 1 while a request waits

extern int detailshift;               // setdetail of the last rebuild
extern int scaledviewwidth;           // view window size in frame pixels
extern int viewheight;
extern int viewwidth;                 // drawn columns: scaledviewwidth >> detailshift
extern int scaledviewwidth_nonwide;   // the same for the 4:3 window
extern int viewwidth_nonwide;
extern int viewwindowx;               // top-left corner of the window in the frame
extern int viewwindowy;
extern int centerx;
extern int centery;                   // the frame set-up moves it with the pitch
extern fixed_t centerxfrac;
extern fixed_t centeryfrac;
extern fixed_t centerxfrac_nonwide;
extern fixed_t fovscale;              // tangent of half the horizontal field of view
extern fixed_t projection;            // focal length: centerxfrac / fovscale

extern int columnofs[MAXWIDTH];       // pixel offset of each window column
extern pixel_t *ylookup[MAXHEIGHT];   // frame pixel of column 0 at each window row
// Drawn column of each fine view angle, index (angle + 90 degrees) >> 19;
// always within 0 .. viewwidth, so a column run x1 .. x2 - 1 taken from it
// stays inside the view.
extern int viewangletox[FINEANGLES / 2];
extern angle_t xtoviewangle[MAXWIDTH + 1];     // view angle of drawn column 0 .. viewwidth
extern angle_t linearskyangle[MAXWIDTH + 1];   // non-perspective sky angle per column
extern angle_t clipangle;                      // xtoviewangle[0]
extern int max_project_slope;                  // sprite side-culling divisor
extern fixed_t pspritescale;
extern fixed_t pspriteiscale;
extern int32_t screenheightarray[MAXWIDTH];    // viewheight in every drawn column
extern fixed_t *yslopes[LOOKDIRS];             // row slopes of each look offset, viewheight rows
extern fixed_t *yslope;                        // row of the current look offset
extern int flipscreenwidth[MAXWIDTH];          // column mirror table of the frame
extern int *flipviewwidth;                     // the same for the view window

// Asks for a new view size and detail on the next frame.
void R_SetViewSize(int blocks, int detail);
// Rebuilds every table above, then the view border; sets st_fullupdate.
// Called while a frame is drawn (V_DrawingFrame) it only asks, and the
// frame display carries the request out at the start of the next frame.
void R_ExecuteSetViewSize();

// ---- View border ----
// Around a window narrower than the screen: a tiled flat with a bevelled
// frame, kept in background_buffer and copied back around the view.

extern pixel_t *background_buffer;  // SCREENAREA pixels, column-major; null until needed
void R_FillBackScreen();
// Copies columns x .. x + columns - 1, rows y .. y + rows - 1 from the
// background buffer into the frame (clipped to the frame).
void R_VideoErase(int x, int y, int columns, int rows);

// ---- Frame set-up ----
// R_RenderPlayerView places the eye (between the last two tics when the
// frame rate is uncapped), sets the view values below and runs the BSP
// walk, the plane phase, the masked phase, the weapon sprites and the view
// effects in that order.

struct player_t;

extern player_t *viewplayer;
extern fixed_t viewz;
extern angle_t viewangle;
extern fixed_t viewsin;
extern fixed_t viewcos;
extern int extralight;                 // light levels added this frame
extern lighttable_t *fixedcolormap;    // one row for everything, or null
extern lighttable_t **walllights;      // light-by-scale row of the current wall

// The spectator camera's view of the previous frame.
extern fixed_t XOM_camera_oldx;
extern fixed_t XOM_camera_oldy;
extern fixed_t XOM_camera_oldz;
extern angle_t XOM_camera_oldang;

// Work of the last frame, shown by the statistics widget.
struct mkrender_t
{
    int32_t sprites;
    int32_t segs;
    int32_t planes;
    int32_t openings;
};
extern mkrender_t MKRender;

// The angle old moved toward new by fractionaltic; a difference of more
// than three quarters of a turn goes the other way round.
angle_t LerpAngle(angle_t oldangle, angle_t newangle);

// True when frames are drawn between tics: the frame rate is uncapped and
// no timing demo runs (a timing run shows every tic as it stands, so its
// pictures do not depend on the clock).
bool R_InterpolateFrames();

// Draws the player's view into the view window.
void R_RenderPlayerView(player_t *player);
// After the frame of a screenshot without HUD: takes it and asks for the
// configured view size again.
void R_CleanShotHook();
