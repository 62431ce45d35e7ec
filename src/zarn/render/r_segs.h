// Wall segments: splits a seg's column range into runs still open in
// solidcol, draws each run's upper, middle and lower walls with light by
// distance, narrows the per-column clip arrays, marks the floor and
// ceiling plane spans and records a draw segment for sprite clipping and
// masked middle textures.
// Depends on: the BSP walk's current seg and sectors (r_bsp), the view
// values and tables (r_main), textures (r_data), light tables (r_light).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "p_world.h"

// Silhouette bits of a draw segment.
constexpr int32_t SIL_NONE = 0;
constexpr int32_t SIL_BOTTOM = 1;
constexpr int32_t SIL_TOP = 2;
constexpr int32_t SIL_BOTH = 3;

struct drawseg_t
{
    seg_t *curline;
    int32_t x1;  // first and last column of the run, inclusive
    int32_t x2;
    fixed_t scale1;
    fixed_t scale2;
    fixed_t scalestep;
    int32_t silhouette;
    fixed_t bsilheight;        // sprites lower than this are clipped by the bottom silhouette
    fixed_t tsilheight;        // sprites higher than this by the top silhouette
    int32_t *sprtopclip;       // indexed by column (points x1 entries before its data), or null
    int32_t *sprbottomclip;
    int32_t *maskedtexturecol;
};

extern drawseg_t *drawsegs;
extern int32_t maxdrawsegs;
extern drawseg_t *ds_p;  // next free entry

// Column arrays of the frame: filled from lastopening upward, reset per frame.
extern int32_t *openings;
extern int32_t maxopenings;
extern int32_t *lastopening;

// Per column: last row covered from the top (-1 at frame start) and first
// row covered from the bottom (viewheight at frame start).
extern int32_t ceilingclip[MAXWIDTH];
extern int32_t floorclip[MAXWIDTH];

// Wall state of the run being drawn, read by the masked-wall code.
extern int32_t rw_x;
extern int32_t rw_stopx;
extern angle_t rw_normalangle;
extern fixed_t rw_distance;

// Draws curline over columns first .. last - 1 where solidcol is still 0;
// with solid set, marks those columns solid afterwards.
void R_ClipWallSegment(int first, int last, int solid);

// Frame start: empties the queue of wall and flat columns and decides
// whether this frame queues them for the helper threads (when it is drawn
// in bands, r_bands.h) instead of drawing the walls in the column loop and
// the flats in the plane phase.
void R_ClearWallQueue();
// Around the walk: the helpers draw the queued wall and flat columns while
// the walk queues them; R_EndWallDrain returns when every queued column is drawn
// (the caller draws what no helper took). Without draw (the full-screen
// automap, which walks only to mark the lines seen) the queued columns
// are dropped.
void R_StartWallDrain(bool draw);
void R_EndWallDrain();

// Frees the draw segments and openings (tests).
void R_ShutdownSegs();
