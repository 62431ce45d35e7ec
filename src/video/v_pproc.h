// Post-processing effects: optional picture effects that work in place on
// the 32-bit frame buffer after the engine has drawn into it. Seven are view
// effects that the player-view renderer runs while it draws the 3D view
// (shimmer of undrawn areas, block averaging, bloom, film grain, motion
// blur, depth-of-field blur, vignette); three are display effects that the
// display runs over the finished screen just before it is presented
// (overbright glow, RGB drift, VHS line distortion). Results are not snapped
// back to the palette, so they look the same in palette and true-colour mode.
// Every effect does nothing unless the frame buffer surface has 4-byte
// pixels and the screen-size globals match it; a buffer an effect cannot
// allocate switches only that effect off for the frame.
// Depends on: the video module (frame buffer and its size, vid_resolution,
// cleanshot_pending), the tic loop (gametic, vid_uncapped_fps) and the
// cosmetic random generator (mk_rand_seed).
#pragma once

#include <cstdint>

// ---- Configuration (0 = off; the menus cycle them through these ranges) ----

extern int post_homshimmer;   // 0..1 shimmer of undrawn view areas
extern int post_supersample;  // 0..6 block averaging of (n + 1) x (n + 1) blocks
extern int post_bloom;        // 0..1
extern int post_filmgrain;    // 0..5
extern int post_motionblur;   // 0..5
extern int post_dofblur;      // 0..1 depth-of-field blur
extern int post_vignette;     // 0..4
extern int post_overglow;     // 0..1 overbright glow
extern int post_rgbdrift;     // 0..2
extern int post_vhsdist;      // 0..1

// Recomputed every frame: a view effect (bloom, grain, motion blur, depth of
// field, vignette) or a display effect (glow, drift, VHS) is switched on.
// While either is set the shimmer is not drawn (the view window is cleared
// instead) and the status bar must be redrawn in full every frame.
extern int pproc_plyrview_effects;
extern int pproc_display_effects;

// Fixed tables: bloom strength by vid_resolution 0..6, motion-blur weights
// (current, history) by level 1..5, vignette strength by level 0..4.
extern const int boost_factor[7];
extern const int Wtbl[5][2];
extern const int att_tbl[5];

// ---- The effects ----

// Areas of the view window (x, y, width, height in frame-buffer pixels) that
// the renderer leaves undrawn show the view of three tics ago.
void V_PProc_HOMShimmer(int x, int y, int width, int height);
// Pixelation: every block of post_supersample + 1 pixels square gets its
// mean colour. The bottom sharp_rows rows (a status bar) are left alone.
void V_PProc_SuperSample(int sharp_rows);
void V_PProc_BloomGlow();
void V_PProc_FilmGrain();
void V_PProc_MotionBlur();
void V_PProc_DepthOfFieldBlur();
void V_PProc_Vignette();
void V_PProc_OverbrightGlow();
void V_PProc_RGBDrift();
void V_PProc_VHSDistortion();

// ---- The hosts' steps, in frame order ----

// Before the walls are drawn: when an effect ran on the previous frame the
// view window is cleared to 0 and true is returned (the caller then redraws
// the status bar in full); otherwise, with post_homshimmer, the shimmer runs.
bool V_PProc_ViewStart(int x, int y, int width, int height);
// After the weapon sprites: sets pproc_plyrview_effects and, unless a clean
// screenshot is pending, runs bloom, grain, motion blur, depth of field and
// vignette, each when switched on.
void V_PProc_PlayerViewEffects();
// Whether any of the effects V_PProc_PlayerViewEffects draws is on.
bool V_PProc_ViewEffectsOn();
// After status bar, messages and menu: sets pproc_display_effects and,
// unless a clean screenshot is pending, runs the glow (only when the caller
// allows it: in a level, automap off or overlaid, no fixed light), the RGB
// drift and the VHS band, each when switched on. Returns true when the
// status bar must be redrawn in full on the next frame.
bool V_PProc_DisplayEffects(bool overglow_allowed);
