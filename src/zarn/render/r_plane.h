// Visplanes: the floors and ceilings of a frame. The BSP walk asks for the
// plane of each subsector's floor and ceiling, the wall code marks per
// column which rows belong to it, and the plane phase then draws sky planes
// as columns of the sky texture and all others as spans of a 64 x 64 flat.
// Depends on: the view set-up and window tables (r_main.h), the drawers
// (r_draw.h), textures and flats (r_data.h), light tables (r_light.h), the
// per-sector skies (r_sky.h), the level's lines and sides (sky transfer),
// the swirl tables of the play code and the lump cache.
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "r_flatcols.h"
#include "r_light.h"
#include "r_main.h"

// Column value of top[] for "not covered".
constexpr uint16_t PLANE_NOCOLUMN = 0xFFFF;

// A plane record. top and bottom point into cols so that the span builder
// may read and write one entry before first and after last. Marks go only
// into columns first .. last (R_CheckPlane widens them first): a plane
// from R_FindPlane or R_DupPlane has every column unmarked, because
// R_ClearPlanes unmarks only that range.
struct visplane_t
{
    visplane_t *link;     // next in the hash bucket or in the free list
    fixed_t height;       // sky planes: 1 when above the eye at creation, else 0
    int32_t flat;         // flat number, skyflatnum, or a line number | 0x80000000
    int32_t lightlevel;   // 0 for sky planes
    uint16_t colorbank;   // 0 for sky planes
    int32_t first;        // first column used; SCREENWIDTH when none
    int32_t last;         // last column used; -1 when none
    int32_t flatjob;      // R_FlatJob's answer, FLATJOB_UNSET until asked
    bool queued;          // some marked columns were queued during the walk
    bool direct;          // some marked columns were not
    uint16_t *top;        // MAXWIDTH entries, guarded at -1 and MAXWIDTH
    uint16_t *bottom;     // the same
    uint16_t cols[2 * MAXWIDTH + 4];
};

constexpr int32_t FLATJOB_UNSET = -2;
constexpr int32_t FLATJOB_NONE = -1;

constexpr int MAXVISPLANES = 128;  // hash buckets
extern visplane_t *visplanes[MAXVISPLANES];
extern visplane_t *freetail;
extern visplane_t **freehead;

// The plane R_MapPlane draws: its distance from the eye (never 0), light
// rows, colour bank and swirl offset.
extern fixed_t planeheight;
extern lighttable_t **planezlight;
extern int planecolorbank;
extern fixed_t swirlFlow_x;
extern fixed_t swirlFlow_y;

// The plane with these values, created when missing. Sky flats (skyflatnum
// or negative) lose light and bank, and their height becomes one bit.
visplane_t *R_FindPlane(fixed_t height, int32_t flat, int32_t lightlevel, int colorbank);
// Always a fresh plane with these values covering start .. stop.
visplane_t *R_DupPlane(fixed_t height, int32_t flat, int32_t lightlevel, int colorbank,
                       int start, int stop);
// pl widened to start .. stop, or a duplicate when one of those columns of
// pl is already marked.
visplane_t *R_CheckPlane(visplane_t *pl, int start, int stop);

// r_flat_wide_rows: r_flattexels.h.

// Moves every plane of the hash to the free list and clears the row cache
// (frame start).
void R_ClearPlanes();
// The plane phase: draws every marked plane not already drawn during the
// walk in bands of columns on the worker threads (m_workers.h, r_bands.h);
// the same pixels with any number of threads. Sky planes whose drawer
// takes no record are drawn last, on the calling thread.
void R_DrawPlanes();

// ---- Flat columns drawn during the walk ----
// While the walk marks a flat plane's columns, the helper threads may draw
// them: each column of a flat is final once marked, and each pixel's texel
// depends only on its row and column. A plane all of whose marked columns
// were queued (queued without direct) is left out of the plane phase.

// The number of pl's flat job for R_DrawFlatColumns, made on the first
// call of the frame on the walk's thread (what the plane reads is found
// then); FLATJOB_NONE for a sky plane or a plane that draws nothing.
int R_FlatJob(visplane_t *pl);
// Draws n column runs of flat job `job` on thread `worker` (m_workers.h),
// each pixel as the plane phase draws it. A run with a row outside the
// view is left out and reported by the plane phase.
void R_DrawFlatColumns(int job, const flatcol_t *cols, int n, int worker);

// Row y, columns x1 .. x2 of the plane set by the globals above, through
// spanfunc: one span, drawn as the plane phase would draw those pixels. A
// span outside the view is fatal.
void R_MapPlane(int y, int x1, int x2);
