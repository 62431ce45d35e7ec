// Wall ranges of the Mirel view: every open run of columns the line
// clipper finds on a segment is drawn here (upper, middle and lower
// textures), the floor and ceiling rows left open above and below it are
// marked in the planes, the per-column clips are tightened and a drawseg is
// recorded that sprites and masked middle textures are clipped against.
// Depends on: the BSP walk's current segment, the planes, the view and
// light tables, textures and brightmaps, the column drawer.
#pragma once

#include <cstdint>

#include "p_world.h"
#include "r_main.h"

// Silhouette bits.
constexpr int SIL_BOTTOM = 1;
constexpr int SIL_TOP = 2;
constexpr int SIL_BOTH = 3;

struct drawseg_t
{
    seg_t *curline;
    int32_t x1;
    int32_t x2;
    fixed_t scale1;
    fixed_t scale2;
    fixed_t scalestep;
    int32_t silhouette;
    fixed_t bsilheight;  // sprites below it are clipped (bottom silhouette)
    fixed_t tsilheight;  // sprites above it are clipped (top silhouette)
    // Per view column, biased by x1 (index with the column itself): the
    // sprite clips and the masked column table, or null.
    int32_t *sprtopclip;
    int32_t *sprbottomclip;
    int32_t *maskedtexturecol;
};

extern drawseg_t *drawsegs;
extern drawseg_t *ds_p;
extern int32_t maxdrawsegs;

// Highest row covered from below and lowest row covered from above, per
// view column.
extern int32_t floorclip[MAXWIDTH];
extern int32_t ceilingclip[MAXWIDTH];

// Start of a frame: drawsegs and openings empty, clips fully open.
void R_ClearDrawSegs();
// The openings part of the plane clear.
void R_ClearOpenings();
// Openings used this frame.
uint32_t R_OpeningsUsed();

// Stores the wall range start .. stop (inclusive) of curline.
void R_StoreWallRange(int start, int stop);

// From now on wall columns are recorded and drawn by the helper threads
// meanwhile (on), or drawn at once (off); either way the records of the
// frame before are finished first and dropped.
void R_DeferWalls(bool on);
// Returns when every recorded wall column is drawn (the caller draws what
// no helper took); columns after it are drawn at once.
void R_EndWallDrain();

// The scale of the current wall at view column x (tests).
fixed_t R_ScaleFromGlobalAngle(int x, angle_t centerangle, fixed_t distance);

// The scale_values row of an opening height in whole units.
int R_OpeningScaleRow(int32_t height);

// Frees the drawsegs and openings (tests).
void R_ShutdownSegs();
