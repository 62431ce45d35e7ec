// Floors, ceilings and sky of the Mirel view. While the walls are walked,
// each subsector asks for the plane record of its floor and ceiling and the
// wall renderer writes, per view column, the rows each plane shows; after
// the walk every plane is drawn: sky planes column by column from one or
// two sky textures, flat planes with distance light,
// the scrolling floor specials and the swirling liquids.
// Depends on: the view tables (r_main), the light tables, the flats and
// textures (r_data), the span drawer, the sky state of the level.
#pragma once

#include <cstdint>

#include "r_bsp.h"
#include "r_flatcols.h"
#include "r_main.h"

struct visplane_t
{
    visplane_t *next;  // hash chain or free list
    fixed_t height;    // sky planes: 1 above the view point, else 0
    int32_t picnum;
    int32_t lightlevel;
    uint16_t colorbank;
    int32_t special;   // 150 and above, else 0
    int32_t minx;      // first and last column with rows
    int32_t maxx;
    int32_t flatjob;   // R_FlatJob's answer, FLATJOB_UNSET until asked
    bool queued;       // some marked columns were queued during the walk
    bool direct;       // some marked columns were not
    // Rows per column; top 0xFFFF = no rows. Each array has a pad column
    // on either side.
    uint16_t tops[SOLIDCOLS + 2];
    uint16_t bottoms[SOLIDCOLS + 2];
    // Indexed by view column, -1 .. SOLIDCOLS included.
    uint16_t *top() { return tops + 1; }
    uint16_t *bottom() { return bottoms + 1; }
    const uint16_t *top() const { return tops + 1; }
    const uint16_t *bottom() const { return bottoms + 1; }
};

constexpr int32_t FLATJOB_UNSET = -2;
constexpr int32_t FLATJOB_NONE = -1;

// Per-frame clear: every plane back to the free list, the row cache
// invalidated.
void R_ClearPlanes();
// The plane of the frame with these properties, made when missing.
visplane_t *R_FindPlane(fixed_t height, int32_t picnum, int32_t lightlevel, uint16_t colorbank, int32_t special);
// The plane extended to start .. stop when those columns are still free,
// else a copy covering them.
visplane_t *R_CheckPlane(visplane_t *plane, int start, int stop);
// A new empty plane with the same properties covering start .. stop.
visplane_t *R_DupPlane(const visplane_t *plane, int start, int stop);
// Draws one span of a flat plane at view row y through the span drawer:
// the row by row form of what R_DrawPlanes draws down the columns. A span
// outside the view is fatal.
void R_MapPlane(const visplane_t *plane, int y, int x1, int x2);
// Draws every plane of the frame not already drawn during the walk;
// deferral of walls ends here. R_PreparePlanes, bands of
// R_DrawPlaneBand and R_FinishPlanes in turn do the same, so that the
// frame's other banded work may share the bands.
void R_DrawPlanes();
// Collects the planes left to draw; what they read is held until
// R_FinishPlanes.
void R_PreparePlanes();
// Whether the prepared planes leave anything to draw.
bool R_PlaneWorkLeft();
// Draws the prepared planes' columns x0 .. x1 on thread `worker`
// (m_workers.h). Bands draw pixels of their own columns only.
void R_DrawPlaneBand(int x0, int x1, int worker);
// Ends deferral of walls and lets go of what the planes held.
void R_FinishPlanes();
// Threads that draw the current view: 1 for a small view, else
// M_WorkerThreads(). With more than one, the walls and flat columns are
// queued during the walk and drawn by the helper threads meanwhile.
int R_DrawingThreads();
// Bands of columns the view is drawn in after the walk: 1 on one thread,
// else two or four per drawing thread.
int R_BandCount();
// First column of band `band` of `bands` (band == bands gives viewwidth).
int R_BandStart(int band, int bands);
// Frees the plane records (tests).
void R_ShutdownPlanes();

// ---- Flat columns drawn during the walk ----
// While the walk marks a flat plane's columns, the helper threads may draw
// them: a column of a flat is final once marked, and each pixel's texel
// depends only on its row and column. A plane all of whose marked columns
// were queued (queued without direct) is left out of the plane phase.

// The number of the plane's flat job for R_DrawFlatColumns, made on the
// first call of the frame on the walk's thread (what the plane reads is
// found then); FLATJOB_NONE for a sky plane.
int R_FlatJob(visplane_t *plane);
// Draws n column runs of flat job `job` on thread `worker` (m_workers.h),
// each pixel as the plane phase draws it; runs with a row outside the view
// are left out.
void R_DrawFlatColumns(int job, const flatcol_t *cols, int n, int worker);
