// Visplanes: collection during the BSP walk, the flat columns the helper
// threads draw during the walk, then the plane phase that draws sky planes
// as texture columns and the other flat planes down their columns, in
// bands.
// Depends on: r_main.h (view values and window tables), r_draw.h, r_data.h,
// r_light.h, r_sky.h, r_bands.h (bands), m_workers.h (band threads), m_drain.h
// (storage that never moves), p_setup.h (lines, sides), p_spec.h and p_tick.h
// (swirl tables and flow), g_game.h (leveltime), g_controls.h (mouse look),
// d_settings.h, d_display.h (sky centre), w_wad.h, i_system.h, the options as
// the frame being drawn sees them (r_drawopts).

#include "r_plane.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "d_display.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_system.h"
#include "m_bigmem.h"
#include "m_drain.h"
#include "m_workers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_bands.h"
#include "r_bmaps.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "r_flatlump.h"
#include "r_flattexels.h"
#include "r_segs.h"
#include "r_sky.h"
#include "tables.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Globals ----

visplane_t *visplanes[MAXVISPLANES];
visplane_t *freetail;
visplane_t **freehead = &freetail;

fixed_t planeheight;
lighttable_t **planezlight;
int planecolorbank;
fixed_t swirlFlow_x;
fixed_t swirlFlow_y;


// A flat is 64 x 64 palette indexes.
constexpr int FLATSIZE = R_FLAT_BYTES;
// Sky texture columns: angle >> this is the column.
constexpr int ANGLETOSKYSHIFT = 22;
// Short skies are stretched over this many rows while looking around.
constexpr int SKYSTRETCH_HEIGHT = 228;

// ---- Plane records ----

static int PlaneHash(fixed_t height, int32_t flat, int32_t lightlevel, int colorbank)
{
    const uint32_t h = static_cast<uint32_t>(lightlevel) + static_cast<uint32_t>(flat) * 3u +
                       static_cast<uint32_t>(height) * 7u + static_cast<uint32_t>(colorbank) * 11u;
    return static_cast<int>(h & (MAXVISPLANES - 1));
}

static visplane_t *NewPlane(int bucket)
{
    visplane_t *pl = freetail;
    if (pl != nullptr)
    {
        freetail = pl->link;
        if (freetail == nullptr)
            freehead = &freetail;
    }
    else
    {
        pl = static_cast<visplane_t *>(std::calloc(1, sizeof(visplane_t)));
        if (pl == nullptr)
            I_Error("R_FindPlane: no memory for a visplane");
        pl->top = pl->cols + 1;
        pl->bottom = pl->cols + MAXWIDTH + 3;
        for (int x = 0; x < MAXWIDTH; ++x)
            pl->top[x] = PLANE_NOCOLUMN;
    }
    pl->link = visplanes[bucket];
    visplanes[bucket] = pl;
    return pl;
}

static void FillPlane(visplane_t *pl, fixed_t height, int32_t flat, int32_t lightlevel, int colorbank,
                      int first, int last)
{
    pl->height = height;
    pl->flat = flat;
    pl->lightlevel = lightlevel;
    pl->colorbank = static_cast<uint16_t>(colorbank);
    pl->first = first;
    pl->last = last;
    pl->flatjob = FLATJOB_UNSET;
    pl->queued = false;
    pl->direct = false;
    // Every column is already unmarked: a plane is made so and unmarked
    // again over first .. last, where its marks are, when it is freed.
}

static bool IsSkyFlat(int32_t flat)
{
    return flat == skyflatnum || flat < 0;
}

visplane_t *R_FindPlane(fixed_t height, int32_t flat, int32_t lightlevel, int colorbank)
{
    if (IsSkyFlat(flat))
    {
        // Only above or below the eye matters, so a sky floor and a sky
        // ceiling never share a plane.
        height = viewz < height ? 1 : 0;
        lightlevel = 0;
        colorbank = 0;
    }
    const int bucket = PlaneHash(height, flat, lightlevel, colorbank);
    for (visplane_t *pl = visplanes[bucket]; pl != nullptr; pl = pl->link)
    {
        if (pl->height == height && pl->flat == flat && pl->lightlevel == lightlevel &&
            pl->colorbank == static_cast<uint16_t>(colorbank))
            return pl;
    }
    visplane_t *pl = NewPlane(bucket);
    FillPlane(pl, height, flat, lightlevel, colorbank, SCREENWIDTH, -1);
    return pl;
}

visplane_t *R_DupPlane(fixed_t height, int32_t flat, int32_t lightlevel, int colorbank, int start,
                       int stop)
{
    visplane_t *pl = NewPlane(PlaneHash(height, flat, lightlevel, colorbank));
    FillPlane(pl, height, flat, lightlevel, colorbank, start, stop);
    return pl;
}

visplane_t *R_CheckPlane(visplane_t *pl, int start, int stop)
{
    const int intrl = std::max(start, pl->first);
    const int unionl = std::min(start, pl->first);
    const int intrh = std::min(stop, pl->last);
    const int unionh = std::max(stop, pl->last);
    for (int x = intrl; x <= intrh; ++x)
    {
        if (pl->top[x] != PLANE_NOCOLUMN)
            return R_DupPlane(pl->height, pl->flat, pl->lightlevel, pl->colorbank, start, stop);
    }
    pl->first = unionl;
    pl->last = unionh;
    return pl;
}

// Row values hold for one frame's view; the flat jobs and what they hold
// for one frame.
static void ClearRowCaches();
static void ClearFlatJobs();

void R_ClearPlanes()
{
    for (visplane_t *&head : visplanes)
    {
        if (head == nullptr)
            continue;
        *freehead = head;
        visplane_t *last = head;
        for (visplane_t *pl = head; pl != nullptr; pl = pl->link)
        {
            const int x0 = std::max(pl->first, 0);
            const int x1 = std::min(pl->last, MAXWIDTH - 1);
            for (int x = x0; x <= x1; ++x)
                pl->top[x] = PLANE_NOCOLUMN;
            last = pl;
        }
        freehead = &last->link;
        head = nullptr;
    }
    ClearFlatJobs();
    ClearRowCaches();
}

// ---- Row values ----
// Everything a plane row needs depends only on the plane's height above or
// below the eye and the row, so each thread keeps its own cache of it.

struct RowCache
{
    fixed_t height[MAXHEIGHT];
    fixed_t distance[MAXHEIGHT];
    fixed_t xstep[MAXHEIGHT];
    fixed_t ystep[MAXHEIGHT];
    uint32_t xbase[MAXHEIGHT];  // texture position of column 0, before any flow
    uint32_t ybase[MAXHEIGHT];
    int32_t light[MAXHEIGHT];   // index of the light row by distance
};

// Texture position of column 0 of a row: the position of column x is
// base + x * step in wrapping 32-bit sums, the same value a span from any
// column x1 reaches at x after x - x1 steps. A flow is added to it.
static uint32_t RowBaseX(fixed_t distance, fixed_t xstep)
{
    const uint32_t along = static_cast<uint32_t>((static_cast<int64_t>(viewcos) * distance) >> FRACBITS);
    return static_cast<uint32_t>(viewx) + along - static_cast<uint32_t>(centerx) * static_cast<uint32_t>(xstep);
}

static uint32_t RowBaseY(fixed_t distance, fixed_t ystep)
{
    const uint32_t along = static_cast<uint32_t>((static_cast<int64_t>(viewsin) * distance) >> FRACBITS);
    return 0u - static_cast<uint32_t>(viewy) - along - static_cast<uint32_t>(centerx) * static_cast<uint32_t>(ystep);
}

// Fills the cache entry of row y of a plane height units from the eye
// unless it holds that height already. A flat plane is never at the eye's
// height, so a cleared entry (0) never matches.
static inline void FillRow(RowCache &c, fixed_t height, int y)
{
    if (c.height[y] == height)
        return;
    const fixed_t distance = static_cast<fixed_t>((static_cast<int64_t>(height) * yslope[y]) >> FRACBITS);
    const int64_t d = std::llabs(static_cast<int64_t>(centery - y) << FRACBITS) + 0x8000;
    const int64_t xs = static_cast<int64_t>(height) * viewsin / d;
    const int64_t ys = static_cast<int64_t>(height) * viewcos / d;
    const fixed_t xstep = static_cast<fixed_t>(static_cast<uint32_t>(xs) << detailshift);
    const fixed_t ystep = static_cast<fixed_t>(static_cast<uint32_t>(ys) << detailshift);
    c.height[y] = height;
    c.distance[y] = distance;
    c.xstep[y] = xstep;
    c.ystep[y] = ystep;
    c.xbase[y] = RowBaseX(distance, xstep);
    c.ybase[y] = RowBaseY(distance, ystep);
    c.light[y] = std::clamp(distance >> LIGHTZSHIFT, 0, MAXLIGHTZ - 1);
}

// Distance and texture steps of row y of a plane height units from the
// eye.
static void RowSteps(RowCache &c, fixed_t height, int y, fixed_t &distance, fixed_t &xstep, fixed_t &ystep)
{
    FillRow(c, height, y);
    distance = c.distance[y];
    xstep = c.xstep[y];
    ystep = c.ystep[y];
}

// The light row of a plane row at this distance.
static const lighttable_t *RowLight(lighttable_t **zl, int colorbank, fixed_t distance)
{
    if (fixedcolormap != nullptr)
        return fixedcolormap;
    int index = distance >> LIGHTZSHIFT;
    if (index >= MAXLIGHTZ)
        index = MAXLIGHTZ - 1;
    if (index < 0)
        index = 0;
    // Bank 0 is the plain light (the call would give the row back).
    return colorbank > 0 ? R_ColLight_Apply(colorbank, zl[index]) : zl[index];
}

static RowCache spancache;

// One thread's rows: the cache and the current plane's row values, one
// array per value so that the texel positions of four rows are worked out
// at once.
struct PlaneRows
{
    alignas(16) uint32_t xbase[MAXHEIGHT];
    alignas(16) uint32_t ybase[MAXHEIGHT];
    alignas(16) uint32_t xstep[MAXHEIGHT];
    alignas(16) uint32_t ystep[MAXHEIGHT];
    const lighttable_t *cm[MAXHEIGHT];
};
struct alignas(64) BandWork
{
    RowCache cache;
    PlaneRows rows;
    filledrows_t filled[2];  // the flat jobs rows holds (this frame)
    std::vector<flatcol_t> runs;  // the marked columns of the current plane in the band
};
static M_BigSlots<BandWork, M_MAXTHREADS> bandwork;  // one per thread

// Only the view's rows are read this frame, so only they are cleared.
static void ClearRowCaches()
{
    const size_t bytes = static_cast<size_t>(std::clamp(viewheight, 0, MAXHEIGHT)) * sizeof(spancache.height[0]);
    std::memset(spancache.height, 0, bytes);
    for (BandWork &w : bandwork)
        std::memset(w.cache.height, 0, bytes);
}

void R_MapPlane(int y, int x1, int x2)
{
    // y indexes the per-row tables, so the last valid row is viewheight - 1.
    if (x2 < x1 || x1 < 0 || x2 >= viewwidth || y < 0 || y >= viewheight)
        I_Error("R_MapPlane: %i, %i at %i", x1, x2, y);
    if (y == centery)
        return;

    fixed_t distance;
    fixed_t xstep;
    fixed_t ystep;
    RowSteps(spancache, planeheight, y, distance, xstep, ystep);
    ds_xstep = xstep;
    ds_ystep = ystep;
    const uint32_t dx = static_cast<uint32_t>(x1);
    ds_xfrac = static_cast<fixed_t>(spancache.xbase[y] + static_cast<uint32_t>(swirlFlow_x) +
                                    dx * static_cast<uint32_t>(xstep));
    ds_yfrac = static_cast<fixed_t>(spancache.ybase[y] + static_cast<uint32_t>(swirlFlow_y) +
                                    dx * static_cast<uint32_t>(ystep));
    ds_colormap[0] = RowLight(planezlight, planecolorbank, distance);
    ds_colormap[1] = fixedcolormap != nullptr ? fixedcolormap : colormaps;
    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    spanfunc();
}

// ---- Sky planes ----

// A sky plane ready to draw: what every column of it shares.
struct SkyJob
{
    const visplane_t *pl;
    int32_t texture;
    angle_t anglebase;
    uint32_t flip;
    fixed_t texturemid;
    fixed_t iscale;
    const lighttable_t *cm;
    int width;
    bool pow2;
    columnfunc_t draw;  // colfunc taking a record; null: colfunc itself, on the calling thread
};
static std::vector<SkyJob> skyjobs;

// Resolves what a sky plane reads; false when it draws nothing.
static bool PrepareSky(const visplane_t *pl, SkyJob &job)
{
    int32_t texture = skytexture;
    angle_t anglebase = viewangle;
    uint32_t flip = 0;
    fixed_t texturemid = skytexturemid;

    if (pl->flat < 0)
    {
        // Sky transfer: the sky of the line's front upper texture.
        const int32_t linenum = pl->flat & 0x7FFFFFFF;
        if (linenum >= numlines || lines[linenum].side_num[0] == 0xFFFF)
            return false;
        const line_t *line = &lines[linenum];
        const side_t *side = &sides[line->side_num[0]];
        texture = texturetranslation[side->top_texture];
        anglebase = viewangle + static_cast<angle_t>(side->texture_offset);
        texturemid = static_cast<fixed_t>(static_cast<uint32_t>(side->row_offset) - 0x1C0000u);
        flip = line->special == 272 ? 0u : 0xFFFFFFFFu;
    }
    else if (have_remaster_sky)
    {
        if (pl->flat == skyflatnum_r1)
            texture = skytexture_r1;
        else if (pl->flat == skyflatnum_r2)
            texture = skytexture_r2;
        else if (pl->flat == skyflatnum_r3)
            texture = skytexture_r3;
    }
    if (texture < 0 || texture >= numtextures)
        return false;
    // Columns outside the view are fatal here, on the calling thread.
    if (pl->first < 0 || pl->last >= viewwidth)
        I_Error("R_DrawPlanes: columns %i .. %i outside the view", pl->first, pl->last);

    fixed_t iscale = pspriteiscale >> detailshift;
    const int height = textureheight[texture] >> FRACBITS;
    if (mouse_look && height < 200)
    {
        // Stretch the short sky over the taller range that looking up and
        // down uncovers: SKYSTRETCH_HEIGHT rows show `height` texels.
        iscale = static_cast<fixed_t>(static_cast<int64_t>(iscale) * height / SKYSTRETCH_HEIGHT);
        texturemid = static_cast<fixed_t>(static_cast<int64_t>(texturemid) * height / SKYSTRETCH_HEIGHT);
    }
    // Make sure every column of the texture exists before the bands read it.
    R_GetColumn(texture, 0);

    job.pl = pl;
    job.texture = texture;
    job.anglebase = anglebase;
    job.flip = flip;
    job.texturemid = texturemid;
    job.iscale = iscale;
    job.cm = frame_invul_sky() && fixedcolormap != nullptr ? fixedcolormap : colormaps;
    job.width = texturewidth[texture];
    job.pow2 = job.width > 0 && (job.width & (job.width - 1)) == 0;
    job.draw = R_RecordDrawer(colfunc);
    return true;
}

// Columns x0 .. x1 of a sky plane.
static void DrawSkyBand(const SkyJob &job, int x0, int x1)
{
    const visplane_t *pl = job.pl;
    drawcolumn_t c;
    c.draw = job.draw;
    c.texturemid = job.texturemid;
    c.colormap[0] = c.colormap[1] = job.cm;
    c.brightmap = no_brightmap;
    c.texheight = textureheight[job.texture] >> FRACBITS;
    const int first = std::max(pl->first, x0);
    const int last = std::min(pl->last, x1);
    for (int x = first; x <= last; ++x)
    {
        const unsigned top = pl->top[x];
        const unsigned bottom = pl->bottom[x];
        if (top == PLANE_NOCOLUMN || top > bottom)
            continue;
        c.yl = static_cast<int>(top);
        c.yh = static_cast<int>(bottom);
        c.x = x;
        const angle_t colangle = frame_linear_sky() == 1 ? linearskyangle[x] : xtoviewangle[x];
        c.iscale = job.iscale;
        if (frame_linear_sky() == 2)
        {
            const fixed_t cs = finecosine[xtoviewangle[x] >> ANGLETOFINESHIFT];
            c.iscale = static_cast<fixed_t>((static_cast<int64_t>(job.iscale) * std::llabs(cs)) >> FRACBITS);
        }
        uint32_t col = ((job.anglebase + colangle) ^ job.flip) >> ANGLETOSKYSHIFT;
        if (job.width > 0)
            col = job.pow2 ? col & static_cast<uint32_t>(job.width - 1) : col % static_cast<uint32_t>(job.width);
        c.source = R_GetColumn(job.texture, static_cast<int>(col));
        if (c.draw != nullptr)
        {
            c.draw(c);
        }
        else
        {
            R_SetColumnInputs(c);
            colfunc();
        }
    }
}

// ---- Flat planes ----
// The frame buffer is column-major, so a flat plane is drawn down its
// columns: per row of the plane the texture position of column 0, its
// steps and its light row, then each marked column run from those. Every
// pixel gets the value the span drawer gives it.
//
// The phase first resolves, on the calling thread and in plane order, what
// each plane reads (its texels, held in the lump cache until the phase
// ends, swirl copies, light rows, sky texture composites), then draws in
// bands of columns that the worker threads may draw at once: each band its
// queued wall columns, then its part of the flat planes in order, then of
// the sky planes. The wall code marks each row of a column for at most
// one plane and draws walls only outside them, so no order changes a
// pixel.

// A swirling or short flat as the drawing reads it: 4096 texels. Entries
// before flatcopiesused belong to the current phase; the others are kept
// for reuse (a short flat never changes, a swirl copy holds for its tic).
struct FlatCopy
{
    int32_t style = -1;  // swirl style, or 0 for a zero-padded short flat
    int32_t lump = -1;
    int32_t tic = -1;    // swirl copies: the tic they were made for
    uint8_t texels[FLATSIZE];
};
static std::vector<std::unique_ptr<FlatCopy>> flatcopies;
static size_t flatcopiesused;

// Moves entry i into the current phase's part.
static FlatCopy *TakeCopy(size_t i)
{
    std::swap(flatcopies[i], flatcopies[flatcopiesused]);
    return flatcopies[flatcopiesused++].get();
}

// The copy of (style, lump) that is still valid, or null.
static FlatCopy *FindCopy(int style, int lump)
{
    for (size_t i = 0; i < flatcopies.size(); ++i)
    {
        const FlatCopy &c = *flatcopies[i];
        if (c.style == style && c.lump == lump && (style == 0 || c.tic == leveltime))
            return i < flatcopiesused ? flatcopies[i].get() : TakeCopy(i);
    }
    return nullptr;
}

// An entry to fill: one this phase does not use, or a new one.
static FlatCopy *NewCopy()
{
    for (size_t i = flatcopiesused; i < flatcopies.size(); ++i)
    {
        if (flatcopies[i]->style <= 0 || flatcopies[i]->tic != leveltime)
            return TakeCopy(i);
    }
    flatcopies.push_back(std::make_unique<FlatCopy>());
    return TakeCopy(flatcopies.size() - 1);
}

// Flats shorter than 64 x 64 are drawn from a zero-padded copy, so no read
// passes the end of the lump.
static const uint8_t *FlatTexels(int lump, const uint8_t *data)
{
    if (!R_FlatIsShort(lump))
        return data;
    if (FlatCopy *c = FindCopy(0, lump))
        return c->texels;
    FlatCopy *c = NewCopy();
    c->style = 0;
    c->lump = lump;
    R_CopyFlat(lump, data, c->texels);
    return c->texels;
}

static int32_t *const *SwirlFrames(int style)
{
    switch (style)
    {
    case 1:
        return offset_frames;
    case 2:
        return offset_frames1;
    case 3:
        return offset_frames2;
    default:
        return offset_frames3;
    }
}

// The distorted flat of this swirl style for the current tic.
static const uint8_t *SwirlTexels(int style, int lump)
{
    if (FlatCopy *c = FindCopy(style, lump))
        return c->texels;
    const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    const uint8_t *src = FlatTexels(lump, data);
    FlatCopy *c = NewCopy();
    const int32_t *offset = SwirlFrames(style)[static_cast<uint32_t>(leveltime) & 255];
    for (int i = 0; i < FLATSIZE; ++i)
        c->texels[i] = src[offset[i] & (FLATSIZE - 1)];
    W_ReleaseLumpNum(lump);
    c->style = style;
    c->lump = lump;
    c->tic = leveltime;
    return c->texels;
}

static bool IsSkyPlane(const visplane_t *pl);

// A flat plane ready to draw.
struct FlatJob
{
    const visplane_t *pl;
    const uint8_t *source;        // 4096 texels
    const uint8_t *brightmap;
    const lighttable_t *brightcm; // light row of the texels the brightmap marks
    lighttable_t **zl;            // light rows by distance
    fixed_t height;               // distance of the plane from the eye
    fixed_t flowx;
    fixed_t flowy;
    int colorbank;
};

// This frame's flat jobs: made on the walk's thread while the helpers
// draw from those made before, so they never move.
static M_BlockStore<FlatJob> flatjobs;
static std::vector<const FlatJob *> bandflats;  // the flat planes the bands draw
static std::vector<int> heldlumps;  // released when the frame's planes are drawn

// Resolves what pl reads; false when it draws nothing.
static bool PrepareFlat(const visplane_t *pl, FlatJob &job)
{
    const int32_t flat = pl->flat;
    if (flat < 0 || flat >= numflats)
        return false;
    int32_t t = flattranslation[flat];
    int style = (t <= -1 && t >= -4) ? -t : 0;
    if (style != 0 && SwirlFrames(style)[0] == nullptr)
        style = 0;  // offset tables not built: draw the flat itself
    // Only -1..-4 are swirls; any other value outside the flat range would
    // name a lump that is no flat.
    if (style == 0 && (t < 0 || t >= numflats))
        t = flat;

    job.pl = pl;
    if (style == 0)
    {
        const int lump = firstflat + t;
        const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        heldlumps.push_back(lump);
        job.source = FlatTexels(lump, data);
        job.flowx = job.flowy = 0;
    }
    else
    {
        job.source = SwirlTexels(style, firstflat + flat);
        job.flowx = style == 1 ? swirlCoord_x : swirlCoord_x >> 2;
        job.flowy = style == 1 ? swirlCoord_y : swirlCoord_y >> 2;
    }
    // The flat drawn: the animation frame, or the swirling flat itself.
    job.brightmap = BM_LookupFlat(style != 0 ? flat : t);
    job.brightcm = fixedcolormap != nullptr ? fixedcolormap : colormaps;

    const int64_t dz = static_cast<int64_t>(pl->height) - viewz;
    job.height = static_cast<fixed_t>(dz < 0 ? -dz : dz);
    int light = (pl->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT;
    light = std::clamp(light, 0, LIGHTLEVELS - 1);
    job.zl = R_ZLightRow(light);
    job.colorbank = pl->colorbank;
    return true;
}

static void ReleaseHeldLumps()
{
    for (int lump : heldlumps)
        W_ReleaseLumpNum(lump);
    heldlumps.clear();
}

static void ClearFlatJobs()
{
    // A walk that did not reach the plane phase (the full-screen automap)
    // may have made jobs.
    ReleaseHeldLumps();
    flatjobs.size = 0;
    flatcopiesused = 0;
    const int threads = M_WorkerThreads();
    // Fresh slots are zero: every row cache starts empty.
    if (!bandwork.Grow(static_cast<size_t>(threads)))
        I_Error("R_ClearPlanes: out of memory");
    // Job records name this frame's jobs only.
    for (BandWork &w : bandwork)
        w.filled[0].job = w.filled[1].job = nullptr;
}

int R_FlatJob(visplane_t *pl)
{
    if (pl->flatjob != FLATJOB_UNSET)
        return pl->flatjob;
    FlatJob job;
    if (IsSkyPlane(pl) || !flatjobs.HasRoom(1) || !PrepareFlat(pl, job))
    {
        pl->flatjob = FLATJOB_NONE;
        return FLATJOB_NONE;
    }
    flatjobs.Push(job);
    pl->flatjob = static_cast<int32_t>(flatjobs.size - 1);
    return pl->flatjob;
}

// The first marked row outside the view the bands found (by column), for
// the fatal error after them.
static std::mutex badrowlock;
static int badrowx = INT_MAX;
static int badrow;

static void NoteBadRow(int x, int row)
{
    std::lock_guard<std::mutex> hold(badrowlock);
    if (x < badrowx)
    {
        badrowx = x;
        badrow = row;
    }
}

// Rows y .. y+n-1 of drawn column x into dst[0 .. n-1] (and dst2 in low
// detail).
template <bool Low, bool Bright>
static void FlatRun(pixel_t *dst, pixel_t *dst2, const PlaneRows &rows, int y, int n, uint32_t x,
                    const FlatJob &job)
{
    const uint8_t *const src = job.source;
    const auto put = [&](int k, uint8_t texel) {
        const pixel_t p = (Bright && job.brightmap[texel] ? job.brightcm : rows.cm[y + k])[texel];
        dst[k] = p;
        if (Low)
            dst2[k] = p;
    };
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4)
    {
        alignas(16) uint32_t index[4];
        R_FlatTexels4(rows, y + k, x, index);
        put(k, src[index[0]]);
        put(k + 1, src[index[1]]);
        put(k + 2, src[index[2]]);
        put(k + 3, src[index[3]]);
    }
#endif
    for (; k < n; ++k)
    {
        const uint32_t xf = rows.xbase[y + k] + x * rows.xstep[y + k];
        const uint32_t yf = rows.ybase[y + k] + x * rows.ystep[y + k];
        put(k, src[(((yf >> 16) & 63) << 6) | ((xf >> 16) & 63)]);
    }
}

#if defined(__x86_64__)
// The same pixels as FlatRun, eight rows a step.
template <bool Low, bool Bright>
__attribute__((target("avx2"))) static void FlatRunWide(pixel_t *dst, pixel_t *dst2, const PlaneRows &rows, int y,
                                                        int n, uint32_t x, const FlatJob &job)
{
    const lighttable_t *const *const cm = rows.cm + y;
    R_FlatRunWide(rows, y, n, x, job.source, [&](int k, uint8_t texel) {
        const pixel_t p = (Bright && job.brightmap[texel] ? job.brightcm : cm[k])[texel];
        dst[k] = p;
        if (Low)
            dst2[k] = p;
    });
}
#endif

template <bool Low, bool Bright>
static void FlatRunAny(pixel_t *dst, pixel_t *dst2, const PlaneRows &rows, int y, int n, uint32_t x,
                       const FlatJob &job)
{
#if defined(__x86_64__)
    if (r_flat_wide_rows)
    {
        FlatRunWide<Low, Bright>(dst, dst2, rows, y, n, x, job);
        return;
    }
#endif
    FlatRun<Low, Bright>(dst, dst2, rows, y, n, x, job);
}

template <bool Low, bool Bright>
static void FlatColumns(const FlatJob &job, BandWork &w, const flatcol_t *run, const flatcol_t *end)
{
    for (; run < end; ++run)
    {
        const int x = run->x;
        const int top = run->top;
        const int bottom = run->bottom;
        pixel_t *dst;
        pixel_t *dst2 = nullptr;
        if (Low)
        {
            dst = ylookup[0] + columnofs[flipviewwidth[2 * x]];
            dst2 = ylookup[0] + columnofs[flipviewwidth[2 * x + 1]];
        }
        else
        {
            dst = ylookup[0] + columnofs[flipviewwidth[x]];
        }
        // The eye's row shows no plane.
        const int above = std::min(bottom, centery - 1);
        if (top <= above)
            FlatRunAny<Low, Bright>(dst + top, Low ? dst2 + top : nullptr, w.rows, top, above - top + 1,
                                 static_cast<uint32_t>(x), job);
        const int below = std::max(top, centery + 1);
        if (below <= bottom)
            FlatRunAny<Low, Bright>(dst + below, Low ? dst2 + below : nullptr, w.rows, below, bottom - below + 1,
                                 static_cast<uint32_t>(x), job);
    }
}

static void DrawFlatRuns(const FlatJob &job, BandWork &w, const flatcol_t *run, const flatcol_t *end, int ymin,
                         int ymax);

// Columns x0 .. x1 of a flat plane: its marked columns there, the rows
// they cover, then the columns.
static void DrawFlatBand(const FlatJob &job, BandWork &w, int x0, int x1)
{
    const visplane_t *pl = job.pl;
    const int first = std::max(pl->first, x0);
    const int last = std::min(pl->last, x1);
    if (first > last)
        return;
    w.runs.clear();
    int ymin = MAXHEIGHT;
    int ymax = -1;
    const int height = viewheight;
    for (int x = first; x <= last; ++x)
    {
        const int top = pl->top[x];
        if (top == PLANE_NOCOLUMN)
            continue;
        const int bottom = pl->bottom[x];
        if (top > bottom)
            continue;
        if (bottom >= height)
        {
            NoteBadRow(x, bottom);
            continue;
        }
        ymin = std::min(ymin, top);
        ymax = std::max(ymax, bottom);
        w.runs.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(top), static_cast<uint16_t>(bottom)});
    }
    if (ymax < 0)
        return;
    DrawFlatRuns(job, w, w.runs.data(), w.runs.data() + w.runs.size(), ymin, ymax);
}

void R_DrawFlatColumns(int job, const flatcol_t *cols, int n, int worker)
{
    BandWork &w = bandwork[static_cast<size_t>(worker)];
    int ymin = MAXHEIGHT;
    int ymax = -1;
    const int height = viewheight;
    // Columns with a row outside the view are left out as the bands leave
    // them out; the plane phase reports the first.
    int kept = 0;
    w.runs.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const flatcol_t &c = cols[i];
        if (c.top > c.bottom)
            continue;
        if (c.bottom >= height)
        {
            NoteBadRow(c.x, c.bottom);
            continue;
        }
        ymin = std::min<int>(ymin, c.top);
        ymax = std::max<int>(ymax, c.bottom);
        w.runs[static_cast<size_t>(kept++)] = c;
    }
    if (ymax < 0)
        return;
    DrawFlatRuns(flatjobs[static_cast<size_t>(job)], w, w.runs.data(), w.runs.data() + kept, ymin, ymax);
}

// The rows ymin .. ymax of a flat plane, then its column runs.
static void DrawFlatRuns(const FlatJob &job, BandWork &w, const flatcol_t *run, const flatcol_t *end, int ymin,
                         int ymax)
{
    RowCache &c = w.cache;
    PlaneRows &r = w.rows;
    const fixed_t planez = job.height;
    const uint32_t flowx = static_cast<uint32_t>(job.flowx);
    const uint32_t flowy = static_cast<uint32_t>(job.flowy);
    const lighttable_t *const fixedcm = fixedcolormap;
    lighttable_t **const zl = job.zl;
    const int colorbank = job.colorbank;
    const auto fill = [&](int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
        {
            if (y == centery)
                continue;
            FillRow(c, planez, y);
            r.xbase[y] = c.xbase[y] + flowx;
            r.ybase[y] = c.ybase[y] + flowy;
            r.xstep[y] = static_cast<uint32_t>(c.xstep[y]);
            r.ystep[y] = static_cast<uint32_t>(c.ystep[y]);
            // Bank 0 is the plain light (the call would give the row back).
            const lighttable_t *cm = fixedcm;
            if (cm == nullptr)
                cm = colorbank > 0 ? R_ColLight_Apply(colorbank, zl[c.light[y]]) : zl[c.light[y]];
            r.cm[y] = cm;
        }
    };
    R_FillPlaneRows(w.filled, &job, ymin, ymax, centery, fill);
    const bool bright = job.brightmap != no_brightmap;
    if (detailshift != 0)
        bright ? FlatColumns<true, true>(job, w, run, end) : FlatColumns<true, false>(job, w, run, end);
    else
        bright ? FlatColumns<false, true>(job, w, run, end) : FlatColumns<false, false>(job, w, run, end);
}

struct BandSplit
{
    int bands;
    const int *order;  // part -> band
};

// The bands are handed out longest first, by how long each took in the
// last frame (neighbouring frames look alike): a long band taken last
// would keep the others waiting at the end of the job.
constexpr int MAXBANDS = 256;
static int64_t bandtime[MAXBANDS];
static int bandorder[MAXBANDS];
static int orderedbands = 0;

static void OrderBands(int bands)
{
    if (bands != orderedbands)
    {
        for (int i = 0; i < MAXBANDS; ++i)
        {
            bandorder[i] = i;
            bandtime[i] = 0;
        }
        orderedbands = bands;
        return;
    }
    std::stable_sort(bandorder, bandorder + std::min(bands, MAXBANDS),
                     [](int a, int b) { return bandtime[a] > bandtime[b]; });
}

// One band: its part of every flat plane, then of every sky plane drawn by
// record (the walls are drawn during the walk).
static void DrawBand(int part, int worker, void *ctx)
{
    const BandSplit *split = static_cast<const BandSplit *>(ctx);
    const int bands = split->bands;
    if (part < MAXBANDS)
        part = split->order[part];
    const auto start = std::chrono::steady_clock::now();
    const int x0 = R_BandStart(part, bands);
    const int x1 = R_BandStart(part + 1, bands) - 1;
    if (x1 < x0)
        return;
    BandWork &w = bandwork[static_cast<size_t>(worker)];
    for (const FlatJob *job : bandflats)
        DrawFlatBand(*job, w, x0, x1);
    for (const SkyJob &job : skyjobs)
    {
        if (job.draw != nullptr)
            DrawSkyBand(job, x0, x1);
    }
    if (part < MAXBANDS)
        bandtime[part] = (std::chrono::steady_clock::now() - start).count();
}

static bool IsSkyPlane(const visplane_t *pl)
{
    const bool remaster = have_remaster_sky &&
                          (pl->flat == skyflatnum_r1 || pl->flat == skyflatnum_r2 || pl->flat == skyflatnum_r3);
    return IsSkyFlat(pl->flat) || remaster;
}

void R_DrawPlanes()
{
    bandflats.clear();
    skyjobs.clear();
    for (visplane_t *head : visplanes)
    {
        for (visplane_t *pl = head; pl != nullptr; pl = pl->link)
        {
            ++MKRender.planes;
            if (pl->first > pl->last)
                continue;
            if (IsSkyPlane(pl))
            {
                SkyJob job;
                if (PrepareSky(pl, job))
                    skyjobs.push_back(job);
                continue;
            }
            // Drawn during the walk when every marked column was queued.
            if (pl->queued && !pl->direct)
                continue;
            const int job = R_FlatJob(pl);
            if (job < 0)
                continue;
            // Marked columns outside the view are fatal here, on the
            // calling thread; a marked row outside it is found by the bands.
            if (pl->first < 0 || pl->last >= viewwidth)
                I_Error("R_DrawPlanes: columns %i .. %i outside the view", pl->first, pl->last);
            bandflats.push_back(&flatjobs[static_cast<size_t>(job)]);
        }
    }

    BandSplit split{R_BandCount(), bandorder};
    OrderBands(split.bands);
    if (!bandflats.empty() || !skyjobs.empty())
        M_RunParts(split.bands, DrawBand, &split);

    ReleaseHeldLumps();
    if (badrowx != INT_MAX)
    {
        const int x = badrowx;
        badrowx = INT_MAX;
        I_Error("R_DrawPlanes: row %i of column %i is outside the view", badrow, x);
    }

    // Sky planes whose drawer takes no record, in plane order.
    for (const SkyJob &job : skyjobs)
    {
        if (job.draw == nullptr)
            DrawSkyBand(job, 0, viewwidth - 1);
    }
}
