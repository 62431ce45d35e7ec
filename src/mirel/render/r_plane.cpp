// Planes and sky of the Mirel view: flat columns drawn by the helper
// threads during the walk, and flat and sky planes drawn down the columns
// of the frame in bands on the drawing threads.
// Depends on: the view tables, the light tables (zlight, coloured light), flats
// and textures (r_data), the span drawer (R_MapPlane), the worker pool
// (m_workers) and never-moving storage (m_drain), the level clock, the sky
// state of the level, the frame buffer, the options as the frame being drawn
// sees them (r_drawopts).

#include "r_plane.h"

#include <algorithm>
#include <cstdlib>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#include <cstring>
#include <memory>
#include <vector>

#include "d_loop.h"
#include "d_view.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "m_bigmem.h"
#include "m_drain.h"
#include "m_workers.h"
#include "mk_widgets.h"
#include "p_anim.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_drawopts.h"
#include "r_flatlump.h"
#include "r_flattexels.h"
#include "r_geom.h"
#include "r_light.h"
#include "r_segs.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

constexpr int MAXVISPLANES = 128;
constexpr uint16_t NOROWS = 0xFFFF;

static visplane_t *visplanes[MAXVISPLANES];
// The last plane of each chain (the first one put in), so that a frame's
// chains go back to the free list without a walk through every plane.
static visplane_t *visplanelast[MAXVISPLANES];
static visplane_t *freetail;
static visplane_t **freehead = &freetail;

static fixed_t interpfactor;

static int skyheight;
static int prev_skyTexture = -1;
static int prev_skyTexture2 = -1;

static uint32_t PlaneHash(int32_t lightlevel, int32_t picnum, fixed_t height, uint16_t colorbank)
{
    return (static_cast<uint32_t>(lightlevel) + static_cast<uint32_t>(picnum) * 3u +
            static_cast<uint32_t>(height) * 7u + static_cast<uint32_t>(colorbank) * 11u) &
           (MAXVISPLANES - 1);
}

static visplane_t *NewPlane(uint32_t hash)
{
    visplane_t *plane = freetail;
    if (plane == nullptr)
    {
        plane = static_cast<visplane_t *>(calloc(1, sizeof(visplane_t)));
        if (plane == nullptr)
        {
            I_Error("I_Realloc: failed on reallocation of %llu bytes",
                    static_cast<unsigned long long>(sizeof(visplane_t)));
        }
    }
    else
    {
        freetail = freetail->next;
        if (freetail == nullptr)
        {
            freehead = &freetail;
        }
    }
    if (visplanes[hash] == nullptr)
    {
        visplanelast[hash] = plane;
    }
    plane->next = visplanes[hash];
    visplanes[hash] = plane;
    return plane;
}

// The row caches hold for one frame's view; the flat jobs and what they
// hold for one frame.
static void ClearSpanCache();
static void ClearFlatJobs();

// Padded copies of the flats shorter than 4096 bytes, by lump; kept until
// the planes shut down, as a lump never changes meanwhile.
struct shortflat_t
{
    int lump;
    uint8_t texels[R_FLAT_BYTES];
};
static std::vector<std::unique_ptr<shortflat_t>> shortflats;

void R_ClearPlanes()
{
    for (int i = 0; i < MAXVISPLANES; ++i)
    {
        if (visplanes[i] != nullptr)
        {
            *freehead = visplanes[i];
            freehead = &visplanelast[i]->next;
            visplanes[i] = nullptr;
        }
    }
    R_ClearOpenings();
    ClearSpanCache();
    ClearFlatJobs();
}

void R_ShutdownPlanes()
{
    R_ClearPlanes();
    shortflats.clear();
    while (freetail != nullptr)
    {
        visplane_t *next = freetail->next;
        free(freetail);
        freetail = next;
    }
    freehead = &freetail;
}

visplane_t *R_FindPlane(fixed_t height, int32_t picnum, int32_t lightlevel, uint16_t colorbank, int32_t special)
{
    if (special < 150)
    {
        special = 0;
    }
    if (picnum == skyflatnum)
    {
        height = viewz < height ? 1 : 0;
        lightlevel = 0;
        colorbank = 0;
    }
    const uint32_t hash = PlaneHash(lightlevel, picnum, height, colorbank);
    for (visplane_t *check = visplanes[hash]; check != nullptr; check = check->next)
    {
        if (check->height == height && check->picnum == picnum && check->lightlevel == lightlevel &&
            check->colorbank == colorbank && check->special == special)
        {
            return check;
        }
    }
    visplane_t *plane = NewPlane(hash);
    plane->height = height;
    plane->picnum = picnum;
    plane->lightlevel = lightlevel;
    plane->colorbank = colorbank;
    plane->special = special;
    plane->minx = SCREENWIDTH;
    plane->maxx = -1;
    plane->flatjob = FLATJOB_UNSET;
    plane->queued = plane->direct = false;
    std::fill(plane->top(), plane->top() + viewwidth, NOROWS);
    return plane;
}

visplane_t *R_DupPlane(const visplane_t *plane, int start, int stop)
{
    visplane_t *copy = NewPlane(PlaneHash(plane->lightlevel, plane->picnum, plane->height, plane->colorbank));
    copy->height = plane->height;
    copy->picnum = plane->picnum;
    copy->lightlevel = plane->lightlevel;
    copy->colorbank = plane->colorbank;
    copy->special = plane->special;
    copy->minx = start;
    copy->maxx = stop;
    copy->flatjob = FLATJOB_UNSET;
    copy->queued = copy->direct = false;
    std::fill(copy->top(), copy->top() + viewwidth, NOROWS);
    return copy;
}

visplane_t *R_CheckPlane(visplane_t *plane, int start, int stop)
{
    int intrl;
    int unionl;
    if (start < plane->minx)
    {
        intrl = plane->minx;
        unionl = start;
    }
    else
    {
        unionl = plane->minx;
        intrl = start;
    }
    int intrh;
    int unionh;
    if (stop > plane->maxx)
    {
        intrh = plane->maxx;
        unionh = stop;
    }
    else
    {
        unionh = plane->maxx;
        intrh = stop;
    }
    int x = intrl;
    while (x <= intrh && plane->top()[x] == NOROWS)
    {
        ++x;
    }
    if (x > intrh)
    {
        plane->minx = unionl;
        plane->maxx = unionh;
        return plane;
    }
    return R_DupPlane(plane, start, stop);
}

// A flat's 4096 bytes, held in the cache until W_ReleaseLumpNum: the lump,
// or for a shorter one its padded copy (named once).
static const uint8_t *CacheFlat(int lump)
{
    const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    if (!R_FlatIsShort(lump))
    {
        return data;
    }
    for (const std::unique_ptr<shortflat_t> &flat : shortflats)
    {
        if (flat->lump == lump)
        {
            return flat->texels;
        }
    }
    shortflats.push_back(std::make_unique<shortflat_t>());
    shortflat_t &flat = *shortflats.back();
    flat.lump = lump;
    R_CopyFlat(lump, data, flat.texels);
    return flat.texels;
}

// ---- Swirling flats ----

// The distorted flat of a swirl kind (1..4) at the current level tic.
static void SwirlInto(uint8_t *flat, int kind, int lump)
{
    const int32_t *const tables[4] = {offset_frames, offset_frames1, offset_frames2, offset_frames3};
    const int32_t *offset = tables[kind - 1] + (leveltime & (SWIRL_FRAMES - 1)) * SWIRL_TEXELS;
    const uint8_t *source = CacheFlat(lump);
    for (int i = 0; i < 64 * 64; ++i)
    {
        flat[i] = source[offset[i]];
    }
    W_ReleaseLumpNum(lump);
}

// Distorted copies, each for one kind, lump and tic. Entries before
// swirlsused belong to the current plane phase and stay put while the
// bands read them; the others are kept for later frames of the same tic.
struct swirl_t
{
    int32_t tic = -1;
    int kind = 0;
    int lump = -1;
    uint8_t flat[64 * 64];
};
static std::vector<std::unique_ptr<swirl_t>> swirls;
static size_t swirlsused;

// Moves entry i into the current phase's part.
static swirl_t *TakeSwirl(size_t i)
{
    std::swap(swirls[i], swirls[swirlsused]);
    return swirls[swirlsused++].get();
}

static const uint8_t *SwirledFlat(int kind, int lump)
{
    for (size_t i = 0; i < swirls.size(); ++i)
    {
        const swirl_t &sw = *swirls[i];
        if (sw.kind == kind && sw.lump == lump && sw.tic == leveltime)
        {
            return (i < swirlsused ? swirls[i].get() : TakeSwirl(i))->flat;
        }
    }
    swirl_t *sw = nullptr;
    for (size_t i = swirlsused; i < swirls.size() && sw == nullptr; ++i)
    {
        if (swirls[i]->tic != leveltime)
        {
            sw = TakeSwirl(i);
        }
    }
    if (sw == nullptr)
    {
        swirls.push_back(std::make_unique<swirl_t>());
        sw = TakeSwirl(swirls.size() - 1);
    }
    SwirlInto(sw->flat, kind, lump);
    sw->tic = leveltime;
    sw->kind = kind;
    sw->lump = lump;
    return sw->flat;
}

// ---- Flat plane values ----

// What every row of a flat plane needs besides the row itself.
struct planeview_t
{
    const uint8_t *source;  // 64 x 64 texels, row by row
    lighttable_t **zl;      // light rows by distance
    fixed_t height;         // distance of the plane from the eye
    uint32_t offx;          // scrolling and swirl flow of the texture position
    uint32_t offy;
    int colorbank;
};

// A row of a flat plane: the texture position of view column x is
// base + x * step in wrapping 32-bit sums, the value a span from any
// column reaches at x.
struct planerow_t
{
    uint32_t xbase;
    uint32_t ybase;
    uint32_t xstep;
    uint32_t ystep;
    const lighttable_t *cm;
};

// Distance and texture steps of the rows, for one plane height at a time.
// A flat plane is never at the eye's height, so a cleared entry (0) never
// matches.
struct rowcache_t
{
    fixed_t height[MAXHEIGHT];
    fixed_t distance[MAXHEIGHT];
    fixed_t xstep[MAXHEIGHT];
    fixed_t ystep[MAXHEIGHT];
};

static void RowValues(rowcache_t &c, const planeview_t &v, int y, planerow_t &r)
{
    fixed_t distance;
    if (c.height[y] != v.height)
    {
        c.height[y] = v.height;
        distance = c.distance[y] = static_cast<fixed_t>((static_cast<int64_t>(v.height) * yslope[y]) >> FRACBITS);
        const int64_t dy = std::llabs(static_cast<int64_t>(centery - y) << FRACBITS) + FRACUNIT / 2;
        c.xstep[y] = static_cast<fixed_t>(static_cast<uint32_t>((static_cast<int64_t>(v.height) * viewsin) / dy)
                                          << detailshift);
        c.ystep[y] = static_cast<fixed_t>(static_cast<uint32_t>((static_cast<int64_t>(v.height) * viewcos) / dy)
                                          << detailshift);
    }
    else
    {
        distance = c.distance[y];
    }
    r.xstep = static_cast<uint32_t>(c.xstep[y]);
    r.ystep = static_cast<uint32_t>(c.ystep[y]);
    const uint32_t cx = static_cast<uint32_t>(centerx);
    r.xbase = static_cast<uint32_t>(viewx) +
              static_cast<uint32_t>((static_cast<int64_t>(viewcos) * distance) >> FRACBITS) - cx * r.xstep + v.offx;
    r.ybase = 0u - static_cast<uint32_t>(viewy) -
              static_cast<uint32_t>((static_cast<int64_t>(viewsin) * distance) >> FRACBITS) - cx * r.ystep + v.offy;
    if (fixedcolormap != nullptr)
    {
        r.cm = fixedcolormap;
    }
    else
    {
        uint32_t index = static_cast<uint32_t>(distance >> LIGHTZSHIFT);
        if (index >= static_cast<uint32_t>(MAXLIGHTZ))
        {
            index = static_cast<uint32_t>(MAXLIGHTZ - 1);
        }
        r.cm = R_ColLight_Apply(v.colorbank, v.zl[index]);
    }
}

static bool ClockRuns()
{
    return realleveltime > oldleveltime && !xom_freeze;
}

// Height of the first patch of a sky texture.
static int FirstPatchHeight(int texnum)
{
    const texture_t *texture = textures[texnum];
    if (texture->patchcount > 0 && texture->patches[0].patch >= 0)
    {
        const patch_t *patch = static_cast<const patch_t *>(W_CacheLumpNum(texture->patches[0].patch, PU_CACHE));
        return std::max<int>(patch->height, 1);
    }
    return std::max<int>(texture->height, 1);
}

// A column of a sky plane, resolved by the band that draws it: its
// texture columns and the texture row position of its first row (16.16),
// stepped and wrapped into the sky's height down the column.
struct skycol_t
{
    const uint8_t *source1;
    const uint8_t *source2;  // the second sky of a double sky, or null
    int64_t pos;
    int64_t step;
    int64_t limit;  // sky height << 16
    int32_t skyheight;
    int32_t height1;  // texture heights: rows past them show index 0
    int32_t height2;
    uint16_t x;
    uint16_t top;
    uint16_t bottom;
    bool pow2;
};

// A sky plane of the phase: what its columns share. Each column is
// resolved into a skycol_t by the band that draws it.
struct skyjob_t
{
    const visplane_t *plane;
    int tex1;
    int tex2;  // the second sky of a double sky, or -1
    angle_t angleoff;
    angle_t angleoff2;
    int coloff;
    int coloff2;
    int skyheight;
    bool pow2;
    int64_t limit;
    int r;
};
static std::vector<skyjob_t> skyjobs;

// Notes a sky plane for the bands. Its rows are checked and its textures'
// composites made here, on the calling thread.
static void PrepareSky(const visplane_t *plane, fixed_t angleoff1, fixed_t angleoff2, int coloff1, int coloff2)
{
    int tex1;
    int tex2 = -1;
    angle_t angleoff = static_cast<angle_t>(angleoff1);
    int coloff = coloff1;
    if (DoubleSky)
    {
        tex1 = texturetranslation[Sky1Texture];
        tex2 = texturetranslation[Sky2Texture];
        if (tex1 != prev_skyTexture || tex2 != prev_skyTexture2)
        {
            skyheight = std::min(FirstPatchHeight(tex1), FirstPatchHeight(tex2));
            prev_skyTexture = tex1;
            prev_skyTexture2 = tex2;
        }
    }
    else
    {
        if (plane->special == 200)
        {
            tex1 = texturetranslation[Sky2Texture];
            angleoff = static_cast<angle_t>(angleoff2);
            coloff = coloff2;
        }
        else
        {
            tex1 = texturetranslation[Sky1Texture];
        }
        if (tex1 != prev_skyTexture)
        {
            skyheight = FirstPatchHeight(tex1);
            prev_skyTexture = tex1;
        }
    }
    if (plane->minx < 0 || plane->maxx >= viewwidth)
    {
        I_Error("R_DrawPlanes: sky columns %i .. %i outside the view", plane->minx, plane->maxx);
    }
    bool marked = false;
    for (int x = plane->minx; x <= plane->maxx; ++x)
    {
        const int top = plane->top()[x];
        const int bottom = plane->bottom()[x];
        if (top == NOROWS || top > bottom)
        {
            continue;
        }
        if (bottom >= viewheight)
        {
            I_Error("R_DrawPlanes: sky row %i of column %i is outside the view", bottom, x);
        }
        marked = true;
    }
    if (!marked)
    {
        return;
    }
    // The bands only read the composites.
    R_GetColumn(tex1, 0);
    if (tex2 >= 0)
    {
        R_GetColumn(tex2, 0);
    }
    skyjob_t job;
    job.plane = plane;
    job.tex1 = tex1;
    job.tex2 = tex2;
    job.angleoff = angleoff;
    job.angleoff2 = static_cast<angle_t>(angleoff2);
    job.coloff = coloff;
    job.coloff2 = coloff2;
    job.skyheight = skyheight;
    job.pow2 = (skyheight & (skyheight - 1)) == 0;
    job.limit = static_cast<int64_t>(skyheight) << FRACBITS;
    job.r = std::max(vid_resolution, 1);
    skyjobs.push_back(job);
}

// Resolves column x of a sky plane into c: its texture columns and the
// texture row position of its first row (16.16), stepped and wrapped into
// the sky's height down the column. False: the column is not marked.
static bool MakeSkyCol(const skyjob_t &job, int x, skycol_t &c)
{
    const int top = job.plane->top()[x];
    const int bottom = job.plane->bottom()[x];
    if (top == NOROWS || top > bottom)
    {
        return false;
    }
    angle_t a;
    int64_t step;
    if (frame_linear_sky() == 1)
    {
        a = linearskyangle[x];
        step = FRACUNIT / job.r;
    }
    else
    {
        a = xtoviewangle[x];
        step = FRACUNIT / job.r;
        if (frame_linear_sky() == 2)
        {
            step = (step * std::abs(finecosine[a >> ANGLETOFINESHIFT])) >> FRACBITS;
        }
    }
    const int col1 = static_cast<int>((viewangle + job.angleoff + a) >> 22) + job.coloff;
    c.source1 = R_GetColumn(job.tex1, col1);
    c.source2 = nullptr;
    if (job.tex2 >= 0)
    {
        const int col2 = static_cast<int>((viewangle + job.angleoff2 + a) >> 22) + job.coloff2;
        c.source2 = R_GetColumn(job.tex2, col2);
    }
    c.height1 = textures[job.tex1]->height;
    c.height2 = job.tex2 >= 0 ? textures[job.tex2]->height : 0;

    int64_t pos = static_cast<int64_t>(top - centery) * step + (200LL << FRACBITS);
    if (!job.pow2)
    {
        pos %= job.limit;
        if (pos < 0)
        {
            pos += job.limit;
        }
    }
    c.pos = pos;
    c.step = step;
    c.limit = job.limit;
    c.skyheight = job.skyheight;
    c.pow2 = job.pow2;
    c.x = static_cast<uint16_t>(x);
    c.top = static_cast<uint16_t>(top);
    c.bottom = static_cast<uint16_t>(bottom);
    return true;
}

// Rows y0 .. y1 of a sky column (inside its marked rows), into dest1 and,
// in low detail, dest2.
template <bool Pow2, bool Twin>
static void SkyRows(const skycol_t &c, pixel_t *dest1, pixel_t *dest2, int y0, int y1)
{
    int64_t pos = c.pos + static_cast<int64_t>(y0 - c.top) * c.step;
    if (!Pow2 && y0 != c.top)
    {
        // The column's own loop keeps the position below the limit.
        pos %= c.limit;
    }
    const int mask = c.skyheight - 1;
    for (int y = y0; y <= y1; ++y)
    {
        const int row = Pow2 ? static_cast<int>((pos >> FRACBITS) & mask) : static_cast<int>(pos >> FRACBITS);
        // The composite is the texture's own height; a first patch
        // taller than the texture cannot be reached past it.
        uint8_t texel = row < c.height1 ? c.source1[row] : 0;
        if (Twin && texel == 0)
        {
            texel = row < c.height2 ? c.source2[row] : 0;
        }
        const pixel_t p = pal_color[texel];
        dest1[y] = p;
        if (dest2 != nullptr)
        {
            dest2[y] = p;
        }
        pos += c.step;
        if (!Pow2 && pos >= c.limit)
        {
            pos -= c.limit;
        }
    }
}

// Rows y0 .. y1 of a sky column that steps one texture row a view row
// (every column at resolution 1 without the cosine sky): the rows read are
// consecutive from the one at y0 and wrap at the sky's height, so the
// column goes in stretches of one read a row.
template <bool Twin, bool Low>
static void SkyUnitRows(const skycol_t &c, pixel_t *dest1, pixel_t *dest2, int y0, int y1)
{
    int64_t pos = c.pos + static_cast<int64_t>(y0 - c.top) * c.step;
    int row;
    if (c.pow2)
    {
        row = static_cast<int>((pos >> FRACBITS) & (c.skyheight - 1));
    }
    else
    {
        if (y0 != c.top)
        {
            pos %= c.limit;
        }
        row = static_cast<int>(pos >> FRACBITS);
    }
    const uint8_t *const source1 = c.source1;
    const uint8_t *const source2 = c.source2;
    const int height1 = c.height1;
    const int height2 = c.height2;
    const auto put = [dest1, dest2](int y, pixel_t p) {
        dest1[y] = p;
        if (Low)
        {
            dest2[y] = p;
        }
    };
    for (int y = y0; y <= y1; row = 0)
    {
        const int n = std::min(y1 - y + 1, c.skyheight - row);
        if (Twin)
        {
            for (int k = 0; k < n; ++k)
            {
                const int at = row + k;
                uint8_t texel = at < height1 ? source1[at] : 0;
                if (texel == 0)
                {
                    texel = at < height2 ? source2[at] : 0;
                }
                put(y + k, pal_color[texel]);
            }
        }
        else
        {
            // Rows past the texture's height show index 0.
            const int inside = std::clamp(height1 - row, 0, n);
            const uint8_t *const from = source1 + row;
            int k = 0;
            for (; k < inside; ++k)
            {
                put(y + k, pal_color[from[k]]);
            }
            const pixel_t zero = pal_color[0];
            for (; k < n; ++k)
            {
                put(y + k, zero);
            }
        }
        y += n;
    }
}

static void DrawSkyRows(const skycol_t &c, pixel_t *dest1, pixel_t *dest2, int y0, int y1)
{
    if (y0 > y1)
    {
        return;
    }
    if (c.step == FRACUNIT)
    {
        if (c.source2 != nullptr)
        {
            dest2 != nullptr ? SkyUnitRows<true, true>(c, dest1, dest2, y0, y1)
                             : SkyUnitRows<true, false>(c, dest1, dest2, y0, y1);
        }
        else
        {
            dest2 != nullptr ? SkyUnitRows<false, true>(c, dest1, dest2, y0, y1)
                             : SkyUnitRows<false, false>(c, dest1, dest2, y0, y1);
        }
        return;
    }
    if (c.source2 != nullptr)
    {
        c.pow2 ? SkyRows<true, true>(c, dest1, dest2, y0, y1) : SkyRows<false, true>(c, dest1, dest2, y0, y1);
    }
    else
    {
        c.pow2 ? SkyRows<true, false>(c, dest1, dest2, y0, y1) : SkyRows<false, false>(c, dest1, dest2, y0, y1);
    }
}

// Whether two sky columns show the same colour on every row both mark: the
// row read at a view row depends only on the step and the textures, not on
// the column (a position brought below the limit once a step needs a step
// below the limit).
static bool SameSkyRows(const skycol_t &a, const skycol_t &b)
{
    return a.source1 == b.source1 && a.source2 == b.source2 && a.step == b.step && a.limit == b.limit &&
           a.skyheight == b.skyheight && a.height1 == b.height1 && a.height2 == b.height2 && a.pow2 == b.pow2 &&
           (a.pow2 || a.step < a.limit);
}

// Columns x0 .. x1 of the sky planes. A column that shows the texture
// column of the one drawn before it (several view columns a texture
// column at high resolutions) copies the rows both mark from it.
static void DrawSkyBand(int x0, int x1)
{
    for (const skyjob_t &job : skyjobs)
    {
        skycol_t prev = {};
        bool hasprev = false;
        const pixel_t *prevdest = nullptr;
        const int last = std::min(x1, job.plane->maxx);
        for (int x = std::max(x0, job.plane->minx); x <= last; ++x)
        {
            skycol_t c = {};
            if (!MakeSkyCol(job, x, c))
            {
                continue;
            }
            pixel_t *dest1 = I_VideoBuffer + columnofs[flipviewwidth[x << detailshift]] + viewwindowy;
            pixel_t *dest2 =
                detailshift ? I_VideoBuffer + columnofs[flipviewwidth[(x << 1) + 1]] + viewwindowy : nullptr;
            const int top = c.top;
            const int bottom = c.bottom;
            const int lo = hasprev ? std::max<int>(top, prev.top) : 0;
            const int hi = hasprev ? std::min<int>(bottom, prev.bottom) : -1;
            if (lo <= hi && SameSkyRows(prev, c))
            {
                DrawSkyRows(c, dest1, dest2, top, lo - 1);
                const size_t bytes = static_cast<size_t>(hi - lo + 1) * sizeof(pixel_t);
                memcpy(dest1 + lo, prevdest + lo, bytes);
                if (dest2 != nullptr)
                {
                    memcpy(dest2 + lo, prevdest + lo, bytes);
                }
                DrawSkyRows(c, dest1, dest2, hi + 1, bottom);
            }
            else
            {
                DrawSkyRows(c, dest1, dest2, top, bottom);
            }
            prev = c;
            hasprev = true;
            prevdest = dest1;
        }
    }
}

// The scrolling of floor specials 201..224 at the current tic.
static void ScrollOffsets(int32_t special, fixed_t &xsmooth, fixed_t &ysmooth)
{
    xsmooth = 0;
    ysmooth = 0;
    if (special < 201 || special > 224)
    {
        return;
    }
    const int k = (special - 201) % 3;
    const fixed_t m = static_cast<fixed_t>(((((63 - ((leveltime >> 1) & 63)) << k) & 63)) << FRACBITS);
    const fixed_t i = static_cast<fixed_t>(static_cast<uint32_t>(interpfactor) << k);
    const fixed_t pos = i - m;  // I - m
    const fixed_t neg = m - i;  // m - I
    switch ((special - 201) / 3)
    {
    case 0:
        ysmooth = pos;
        break;
    case 1:
        xsmooth = neg;
        break;
    case 2:
        ysmooth = neg;
        break;
    case 3:
        xsmooth = pos;
        break;
    case 4:
        xsmooth = pos;
        ysmooth = pos;
        break;
    case 5:
        xsmooth = neg;
        ysmooth = pos;
        break;
    case 6:
        xsmooth = neg;
        ysmooth = neg;
        break;
    default:
        xsmooth = pos;
        ysmooth = neg;
        break;
    }
}

// The values of a flat plane; its texels are resolved by the caller. When
// the clock stands still the interpolation factor keeps its last value.
static planeview_t PlaneView(const visplane_t *plane, const uint8_t *source, int swirlkind)
{
    planeview_t v;
    v.source = source;
    fixed_t flowx = 0;
    fixed_t flowy = 0;
    if (swirlkind != 0)
    {
        const int shift = swirlkind == 1 ? 0 : 2;
        flowx = swirlCoord_x >> shift;
        flowy = swirlCoord_y >> shift;
    }
    if (!frame_uncapped_fps())
    {
        interpfactor = 0;
    }
    else if (ClockRuns())
    {
        interpfactor = (leveltime & 1) ? (fractionaltic + FRACUNIT) >> 1 : fractionaltic >> 1;
    }
    fixed_t xsmooth;
    fixed_t ysmooth;
    ScrollOffsets(plane->special, xsmooth, ysmooth);
    v.offx = static_cast<uint32_t>(xsmooth) + static_cast<uint32_t>(flowx);
    v.offy = static_cast<uint32_t>(ysmooth) + static_cast<uint32_t>(flowy);
    v.height = std::abs(plane->height - viewz);
    const int light = std::clamp(extralight * LIGHTBRIGHT + (plane->lightlevel >> LIGHTSEGSHIFT), 0, LIGHTLEVELS - 1);
    v.zl = R_ZLightRow(light);
    v.colorbank = plane->colorbank;
    return v;
}

// The swirl kind (1..4) the plane's flat asks for, or 0.
static int SwirlKind(const visplane_t *plane)
{
    const int t = flattranslation[plane->picnum];
    const int32_t *const tables[4] = {offset_frames, offset_frames1, offset_frames2, offset_frames3};
    return t >= -4 && t <= -1 && tables[-t - 1] != nullptr ? -t : 0;
}

// The lump of the flat a plane without swirl shows (an animation frame).
static int FlatLump(const visplane_t *plane)
{
    const int t = flattranslation[plane->picnum];
    return firstflat + (t >= 0 && t < numflats ? t : plane->picnum);
}

// A marked row outside the view or a column outside it is fatal, here on
// the calling thread. The rows index tables of viewheight entries.
static void CheckSpan(int y, int x1, int x2)
{
    if (x2 < x1 || x1 < 0 || x2 >= viewwidth || y >= viewheight || y < 0)
    {
        I_Error("R_MapPlane: %i, %i at %i", x1, x2, y);
    }
}

static rowcache_t spancache;

// Only the view's rows are read this frame, so only they are cleared.
static size_t ViewRowBytes()
{
    return static_cast<size_t>(std::clamp(viewheight, 0, MAXHEIGHT)) * sizeof(spancache.height[0]);
}

static void ClearSpanCache()
{
    memset(spancache.height, 0, ViewRowBytes());
}

void R_MapPlane(const visplane_t *plane, int y, int x1, int x2)
{
    CheckSpan(y, x1, x2);
    if (y == centery)
    {
        return;
    }
    const int kind = SwirlKind(plane);
    static uint8_t swirled[64 * 64];
    int lump = -1;
    const uint8_t *source;
    if (kind != 0)
    {
        SwirlInto(swirled, kind, firstflat + plane->picnum);
        source = swirled;
    }
    else
    {
        lump = FlatLump(plane);
        source = CacheFlat(lump);
    }
    const planeview_t v = PlaneView(plane, source, kind);
    planerow_t r;
    RowValues(spancache, v, y, r);
    ds_source = source;
    ds_xfrac = static_cast<fixed_t>(r.xbase + static_cast<uint32_t>(x1) * r.xstep);
    ds_yfrac = static_cast<fixed_t>(r.ybase + static_cast<uint32_t>(x1) * r.ystep);
    ds_xstep = static_cast<fixed_t>(r.xstep);
    ds_ystep = static_cast<fixed_t>(r.ystep);
    ds_colormap = r.cm;
    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    spanfunc();
    if (lump >= 0)
    {
        W_ReleaseLumpNum(lump);
    }
}

// ---- Flat planes in bands ----
// The frame buffer is column-major, so flat planes are drawn down their
// columns. The phase first resolves, on the calling thread and in plane
// order, what each plane reads (texels held in the lump cache until the
// bands are done, swirl copies, the plane values, the sky's texture
// columns) and checks its marks; then the worker threads draw bands of
// columns, each band taking every flat plane in turn, then the sky planes
// (deferred walls, and the flat planes all of whose columns were queued,
// were drawn by the helpers during the walk). The wall code marks each row
// of a column for at most one plane, so the order of the planes changes no
// pixel.

// A marked column of a flat plane.
struct colrun_t
{
    uint16_t x;
    uint16_t top;
    uint16_t bottom;
};

struct flatjob_t
{
    planeview_t view;
    int ymin;     // rows the plane marks
    int ymax;
    size_t run0;  // its marked columns, in order: colruns[run0 .. run1 - 1]
    size_t run1;
};

static std::vector<colrun_t> colruns;
static std::vector<flatjob_t> flatjobs;
static std::vector<int> heldlumps;

// The current plane's rows, one array a value, so that four rows load at
// once.
struct planerows_t
{
    uint32_t xbase[MAXHEIGHT];
    uint32_t ybase[MAXHEIGHT];
    uint32_t xstep[MAXHEIGHT];
    uint32_t ystep[MAXHEIGHT];
    const lighttable_t *cm[MAXHEIGHT];
};

// One drawing thread's row cache and the current plane's rows.
struct alignas(64) bandwork_t
{
    rowcache_t cache;
    planerows_t rows;
    filledrows_t filled[2];  // the flat planes rows holds (this frame)
    uint32_t frame = 0;      // the frame the cache was last emptied for
};
static M_BigSlots<bandwork_t, M_MAXTHREADS> bandwork;
// Counts the frames, so that each thread empties its own row cache when it
// first draws in a frame (in parallel, rather than all of them at the
// frame's start on the game thread).
static uint32_t bandframe = 0;

// Thread worker's row cache and rows, emptied for this frame.
static bandwork_t &BandWork(int worker)
{
    bandwork_t &w = bandwork[static_cast<size_t>(worker)];
    if (w.frame != bandframe)
    {
        w.frame = bandframe;
        memset(w.cache.height, 0, ViewRowBytes());
        w.filled[0].job = w.filled[1].job = nullptr;
    }
    return w;
}

static planeview_t FlatView(const visplane_t *plane);
static void DrawFlatRuns(const planeview_t &view, bandwork_t &w, const colrun_t *run, const colrun_t *end, int ymin,
                         int ymax);

// The flat planes' values made during the walk, while the helpers read
// those made before: they never move.
static M_BlockStore<planeview_t> walkviews;

static void ReleaseHeldLumps()
{
    for (int lump : heldlumps)
    {
        W_ReleaseLumpNum(lump);
    }
    heldlumps.clear();
}

static void ClearFlatJobs()
{
    ReleaseHeldLumps();
    walkviews.size = 0;
    swirlsused = 0;
    const int threads = M_WorkerThreads();
    if (!bandwork.Grow(static_cast<size_t>(threads)))
    {
        I_Error("R_ClearPlanes: out of memory");
    }
    // The view changes between frames: every row cache starts empty (and
    // a slot made just now holds no frame's).
    if (++bandframe == 0)
    {
        ++bandframe;
    }
}

int R_FlatJob(visplane_t *plane)
{
    if (plane->flatjob == FLATJOB_UNSET)
    {
        if (plane->picnum == skyflatnum || !walkviews.HasRoom(1))
        {
            plane->flatjob = FLATJOB_NONE;
        }
        else
        {
            walkviews.Push(FlatView(plane));
            plane->flatjob = static_cast<int32_t>(walkviews.size - 1);
        }
    }
    return plane->flatjob;
}

void R_DrawFlatColumns(int job, const flatcol_t *cols, int n, int worker)
{
    bandwork_t &w = BandWork(worker);
    constexpr int MAXRUNS = 64;
    colrun_t runs[MAXRUNS];
    for (int at = 0; at < n; at += MAXRUNS)
    {
        int kept = 0;
        int ymin = MAXHEIGHT;
        int ymax = -1;
        for (int i = at; i < std::min(n, at + MAXRUNS); ++i)
        {
            const flatcol_t &c = cols[i];
            if (c.top > c.bottom || c.bottom >= viewheight)
            {
                continue;
            }
            ymin = std::min<int>(ymin, c.top);
            ymax = std::max<int>(ymax, c.bottom);
            runs[kept++] = {c.x, c.top, c.bottom};
        }
        if (ymax >= 0)
        {
            DrawFlatRuns(walkviews[static_cast<size_t>(job)], w, runs, runs + kept, ymin, ymax);
        }
    }
}

// The plane's values with its texels: a swirl copy, or the flat held in
// the lump cache until the frame's planes are drawn.
static planeview_t FlatView(const visplane_t *plane)
{
    const int kind = SwirlKind(plane);
    const uint8_t *source;
    if (kind != 0)
    {
        source = SwirledFlat(kind, firstflat + plane->picnum);
    }
    else
    {
        const int lump = FlatLump(plane);
        source = CacheFlat(lump);
        heldlumps.push_back(lump);
    }
    return PlaneView(plane, source, kind);
}

// Resolves what the plane reads and lists its marked columns; false when
// it marks nothing.
static bool PrepareFlat(const visplane_t *plane, flatjob_t &job)
{
    if (plane->minx < 0 || plane->maxx >= viewwidth)
    {
        I_Error("R_MapPlane: %i, %i at %i", plane->minx, plane->maxx, 0);
    }
    job.ymin = MAXHEIGHT;
    job.ymax = -1;
    job.run0 = colruns.size();
    const uint16_t *tops = plane->top();
    const uint16_t *bottoms = plane->bottom();
    for (int x = plane->minx; x <= plane->maxx; ++x)
    {
        const int top = tops[x];
        const int bottom = bottoms[x];
        if (top == NOROWS || top > bottom)
        {
            continue;
        }
        CheckSpan(bottom, x, x);
        job.ymin = std::min(job.ymin, top);
        job.ymax = std::max(job.ymax, bottom);
        colruns.push_back({static_cast<uint16_t>(x), static_cast<uint16_t>(top), static_cast<uint16_t>(bottom)});
    }
    job.run1 = colruns.size();
    if (job.ymax < 0)
    {
        return false;
    }
    job.view = FlatView(plane);
    return true;
}

// Rows y .. y + n - 1 of drawn column x into dst[0 .. n - 1] (and dst2 in
// low detail).
#if defined(__x86_64__)
// The same pixels, eight rows a step.
template <bool Low>
__attribute__((target("avx2"))) static void FlatRunWide(pixel_t *dst, pixel_t *dst2, const planerows_t &rows, int y,
                                                        int n, uint32_t x, const uint8_t *source)
{
    const lighttable_t *const *const cm = rows.cm + y;
    R_FlatRunWide(rows, y, n, x, source, [&](int k, uint8_t texel) {
        const pixel_t p = cm[k][texel];
        dst[k] = p;
        if (Low)
        {
            dst2[k] = p;
        }
    });
}
#endif

template <bool Low>
static void FlatRun(pixel_t *dst, pixel_t *dst2, const planerows_t &rows, int y, int n, uint32_t x,
                    const uint8_t *source)
{
#if defined(__x86_64__)
    if (r_flat_wide_rows)
    {
        FlatRunWide<Low>(dst, dst2, rows, y, n, x, source);
        return;
    }
#endif
    const auto put = [&](int k, uint32_t index) {
        const pixel_t p = rows.cm[y + k][source[index]];
        dst[k] = p;
        if (Low)
        {
            dst2[k] = p;
        }
    };
    int k = 0;
#if defined(__SSE2__)
    for (; k + 4 <= n; k += 4)
    {
        alignas(16) uint32_t index[4];
        R_FlatTexels4(rows, y + k, x, index);
        put(k, index[0]);
        put(k + 1, index[1]);
        put(k + 2, index[2]);
        put(k + 3, index[3]);
    }
#endif
    for (; k < n; ++k)
    {
        const uint32_t xf = rows.xbase[y + k] + x * rows.xstep[y + k];
        const uint32_t yf = rows.ybase[y + k] + x * rows.ystep[y + k];
        put(k, ((yf >> 10) & 0xFC0) | ((xf >> FRACBITS) & 0x3F));
    }
}

// The screen columns of drawn column x: the column, and in low detail its
// twin.
template <bool Low>
static void ScreenColumns(int x, pixel_t **dst)
{
    pixel_t *const base = ylookup[0];
    if (Low)
    {
        dst[0] = base + columnofs[flipviewwidth[2 * x]];
        dst[1] = base + columnofs[flipviewwidth[2 * x + 1]];
    }
    else
    {
        dst[0] = base + columnofs[flipviewwidth[x]];
        dst[1] = nullptr;
    }
}

// Rows top .. bottom of one drawn column; the eye's row shows no plane.
template <bool Low>
static void FlatRows(pixel_t *const *dst, const planerows_t &rows, int top, int bottom, uint32_t x,
                     const uint8_t *source)
{
    const int above = std::min(bottom, centery - 1);
    if (top <= above)
    {
        FlatRun<Low>(dst[0] + top, Low ? dst[1] + top : nullptr, rows, top, above - top + 1, x, source);
    }
    const int below = std::max(top, centery + 1);
    if (below <= bottom)
    {
        FlatRun<Low>(dst[0] + below, Low ? dst[1] + below : nullptr, rows, below, bottom - below + 1, x, source);
    }
}

// The marked columns of a plane, one after the other (drawing neighbours
// together, interleaving the stores of two columns, measured slower).
template <bool Low>
static void FlatColumns(const uint8_t *source, const bandwork_t &w, const colrun_t *run, const colrun_t *end)
{
    for (; run < end; ++run)
    {
        pixel_t *dst[2];
        ScreenColumns<Low>(run->x, dst);
        FlatRows<Low>(dst, w.rows, run->top, run->bottom, static_cast<uint32_t>(run->x), source);
    }
}

// Rows ymin .. ymax of a flat plane, then its column runs.
static void DrawFlatRuns(const planeview_t &view, bandwork_t &w, const colrun_t *run, const colrun_t *end, int ymin,
                         int ymax)
{
    const auto fill = [&](int y0, int y1) {
        for (int y = y0; y <= y1; ++y)
        {
            if (y != centery)
            {
                planerow_t r;
                RowValues(w.cache, view, y, r);
                w.rows.xbase[y] = r.xbase;
                w.rows.ybase[y] = r.ybase;
                w.rows.xstep[y] = r.xstep;
                w.rows.ystep[y] = r.ystep;
                w.rows.cm[y] = r.cm;
            }
        }
    };
    // A plane's values are the same wherever they are read (the walk's
    // store and the plane phase's jobs never move while they are drawn).
    R_FillPlaneRows(w.filled, &view, ymin, ymax, centery, fill);
    if (detailshift != 0)
    {
        FlatColumns<true>(view.source, w, run, end);
    }
    else
    {
        FlatColumns<false>(view.source, w, run, end);
    }
}

// Columns x0 .. x1 of a flat plane.
static void DrawFlatBand(const flatjob_t &job, bandwork_t &w, int x0, int x1)
{
    const colrun_t *run = colruns.data() + job.run0;
    const colrun_t *end = colruns.data() + job.run1;
    int ymin = job.ymin;
    int ymax = job.ymax;
    if (x0 > run->x || x1 < end[-1].x)
    {
        // Part of the plane: only the rows of these columns.
        auto before = [](const colrun_t &r, int x) { return r.x < x; };
        run = std::lower_bound(run, end, x0, before);
        end = std::lower_bound(run, end, x1 + 1, before);
        ymin = MAXHEIGHT;
        ymax = -1;
        for (const colrun_t *r = run; r < end; ++r)
        {
            ymin = std::min<int>(ymin, r->top);
            ymax = std::max<int>(ymax, r->bottom);
        }
    }
    if (ymax < 0)
    {
        return;
    }
    DrawFlatRuns(job.view, w, run, end, ymin, ymax);
}

// Narrower bands cost more in set-up than they save.
constexpr int MINBANDWIDTH = 32;
// A smaller view is drawn on the calling thread, walls during the walk:
// it is done before the other threads would have woken.
constexpr int PARALLEL_PLANE_PIXELS = 640 * 400;
// From this many view pixels, bands are split finer.
constexpr int64_t FINE_BAND_PIXELS = 1280 * 800;

int R_DrawingThreads()
{
    return viewwidth * viewheight << detailshift >= PARALLEL_PLANE_PIXELS ? M_WorkerThreads() : 1;
}

int R_BandCount()
{
    const int threads = R_DrawingThreads();
    // Several bands per thread even out bands of unequal cost and threads
    // of unequal speed; a large view has enough columns for four.
    const int per_thread = static_cast<int64_t>(viewwidth) * viewheight >= FINE_BAND_PIXELS ? 4 : 2;
    return std::clamp(viewwidth / MINBANDWIDTH, 1, threads == 1 ? 1 : per_thread * threads);
}

int R_BandStart(int band, int bands)
{
    return static_cast<int>(static_cast<int64_t>(viewwidth) * band / bands);
}

bool R_PlaneWorkLeft()
{
    return !flatjobs.empty() || !skyjobs.empty();
}

void R_DrawPlaneBand(int x0, int x1, int worker)
{
    bandwork_t &w = BandWork(worker);
    for (const flatjob_t &job : flatjobs)
    {
        DrawFlatBand(job, w, x0, x1);
    }
    DrawSkyBand(x0, x1);
}

static void DrawBand(int part, int worker, void *ctx)
{
    const int bands = *static_cast<const int *>(ctx);
    R_DrawPlaneBand(R_BandStart(part, bands), R_BandStart(part + 1, bands) - 1, worker);
}

void R_PreparePlanes()
{
    MKRender.openings = static_cast<int32_t>(R_OpeningsUsed());

    fixed_t s1 = Sky1ColumnOffset;
    fixed_t s2 = Sky2ColumnOffset;
    fixed_t angleoff1 = 0;
    fixed_t angleoff2 = 0;
    int coloff1 = 0;
    int coloff2 = 0;
    if (frame_uncapped_fps())
    {
        if (ClockRuns())
        {
            s1 += static_cast<fixed_t>((static_cast<int64_t>(fractionaltic) * Sky1ScrollDelta) >> FRACBITS);
            s2 += static_cast<fixed_t>((static_cast<int64_t>(fractionaltic) * Sky2ScrollDelta) >> FRACBITS);
        }
        angleoff1 = static_cast<fixed_t>(static_cast<uint32_t>(s1) << 6);
        angleoff2 = static_cast<fixed_t>(static_cast<uint32_t>(s2) << 6);
    }
    else
    {
        coloff1 = Sky1ColumnOffset >> FRACBITS;
        coloff2 = Sky2ColumnOffset >> FRACBITS;
    }

    flatjobs.clear();
    colruns.clear();
    skyjobs.clear();
    for (visplane_t *head : visplanes)
    {
        for (const visplane_t *plane = head; plane != nullptr; plane = plane->next)
        {
            ++MKRender.planes;
            if (plane->minx > plane->maxx)
            {
                continue;
            }
            if (plane->picnum == skyflatnum)
            {
                PrepareSky(plane, angleoff1, angleoff2, coloff1, coloff2);
                continue;
            }
            // Drawn during the walk when every marked column was queued.
            if (plane->queued && !plane->direct)
            {
                continue;
            }
            flatjob_t job;
            if (PrepareFlat(plane, job))
            {
                flatjobs.push_back(job);
            }
        }
    }
}

void R_FinishPlanes()
{
    R_DeferWalls(false);
    ReleaseHeldLumps();
}

void R_DrawPlanes()
{
    R_PreparePlanes();
    if (R_PlaneWorkLeft())
    {
        int bands = R_BandCount();
        M_RunParts(bands, DrawBand, &bands);
    }
    R_FinishPlanes();
}
