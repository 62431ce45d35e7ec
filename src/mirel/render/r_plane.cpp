// Planes and sky of the Mirel view.
// Depends on: the view tables, the light tables (zlight, coloured light),
// flats and textures (r_data), the span drawer, the level clock, the sky
// state of the level, the frame buffer (sky columns).

#include "r_plane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "d_loop.h"
#include "d_view.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "mk_widgets.h"
#include "p_anim.h"
#include "p_tick.h"
#include "r_data.h"
#include "r_geom.h"
#include "r_light.h"
#include "r_segs.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

constexpr int MAXVISPLANES = 128;
constexpr uint16_t NOROWS = 0xFFFF;

static visplane_t *visplanes[MAXVISPLANES];
static visplane_t *freetail;
static visplane_t **freehead = &freetail;

static int spanstart[MAXHEIGHT];
static fixed_t planeheight;
static lighttable_t **planezlight;
static int planecolorbank;
static fixed_t xsmoothscrolloffset;
static fixed_t ysmoothscrolloffset;
static fixed_t swirlFlow_x;
static fixed_t swirlFlow_y;
static fixed_t interpfactor;

static fixed_t cachedheight[MAXHEIGHT];
static fixed_t cacheddistance[MAXHEIGHT];
static fixed_t cachedxstep[MAXHEIGHT];
static fixed_t cachedystep[MAXHEIGHT];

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
    plane->next = visplanes[hash];
    visplanes[hash] = plane;
    return plane;
}

void R_ClearPlanes()
{
    for (int i = 0; i < MAXVISPLANES; ++i)
    {
        for (*freehead = visplanes[i], visplanes[i] = nullptr; *freehead != nullptr;)
        {
            freehead = &(*freehead)->next;
        }
    }
    R_ClearOpenings();
    planecolorbank = 0;
    memset(cachedheight, 0, sizeof(cachedheight));
}

void R_ShutdownPlanes()
{
    R_ClearPlanes();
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

// A flat's 4096 bytes; a shorter lump is refused by name.
static const uint8_t *CacheFlat(int lump)
{
    if (W_LumpLength(lump) < 64 * 64)
    {
        char name[9] = {};
        memcpy(name, lumpinfo[lump]->name, 8);
        I_Error("R_DrawPlanes: flat %s is shorter than 4096 bytes", name);
    }
    return static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
}

// The distorted copies of the swirling flats, one per kind, rebuilt at
// most once per level tic and flat.
struct swirl_t
{
    int32_t tic = -1;
    int lump = -1;
    const int32_t *offset = nullptr;
    uint8_t flat[64 * 64];
};
static swirl_t swirls[4];

static const uint8_t *SwirledFlat(int kind, int lump)
{
    const int32_t *const tables[4] = {offset_frames, offset_frames1, offset_frames2, offset_frames3};
    swirl_t &sw = swirls[kind - 1];
    if (leveltime != sw.tic)
    {
        sw.tic = leveltime;
        sw.lump = -1;
        sw.offset = tables[kind - 1] + (leveltime & (SWIRL_FRAMES - 1)) * SWIRL_TEXELS;
    }
    if (lump != sw.lump)
    {
        const uint8_t *source = CacheFlat(lump);
        for (int i = 0; i < 64 * 64; ++i)
        {
            sw.flat[i] = source[sw.offset[i]];
        }
        W_ReleaseLumpNum(lump);
        sw.lump = lump;
    }
    return sw.flat;
}

void R_MapPlane(int y, int x1, int x2)
{
    if (x2 < x1 || x1 < 0 || x2 >= viewwidth || y > viewheight || y < 0 || y >= MAXHEIGHT)
    {
        I_Error("R_MapPlane: %i, %i at %i", x1, x2, y);
    }
    if (y == centery)
    {
        return;
    }

    fixed_t distance;
    if (planeheight != cachedheight[y])
    {
        cachedheight[y] = planeheight;
        distance = cacheddistance[y] =
            static_cast<fixed_t>((static_cast<int64_t>(planeheight) * yslope[y]) >> FRACBITS);
        const int64_t dy = std::llabs(static_cast<int64_t>(centery - y) << FRACBITS) + FRACUNIT / 2;
        ds_xstep = cachedxstep[y] =
            static_cast<fixed_t>(static_cast<uint32_t>((static_cast<int64_t>(planeheight) * viewsin) / dy)
                                 << detailshift);
        ds_ystep = cachedystep[y] =
            static_cast<fixed_t>(static_cast<uint32_t>((static_cast<int64_t>(planeheight) * viewcos) / dy)
                                 << detailshift);
    }
    else
    {
        distance = cacheddistance[y];
        ds_xstep = cachedxstep[y];
        ds_ystep = cachedystep[y];
    }

    const uint32_t along = static_cast<uint32_t>(x1 - centerx);
    ds_xfrac = static_cast<fixed_t>(
        static_cast<uint32_t>(viewx) +
        static_cast<uint32_t>((static_cast<int64_t>(viewcos) * distance) >> FRACBITS) +
        along * static_cast<uint32_t>(ds_xstep) + static_cast<uint32_t>(xsmoothscrolloffset) +
        static_cast<uint32_t>(swirlFlow_x));
    ds_yfrac = static_cast<fixed_t>(
        0u - static_cast<uint32_t>(viewy) -
        static_cast<uint32_t>((static_cast<int64_t>(viewsin) * distance) >> FRACBITS) +
        along * static_cast<uint32_t>(ds_ystep) + static_cast<uint32_t>(ysmoothscrolloffset) +
        static_cast<uint32_t>(swirlFlow_y));

    if (fixedcolormap != nullptr)
    {
        ds_colormap = fixedcolormap;
    }
    else
    {
        uint32_t index = static_cast<uint32_t>(distance >> LIGHTZSHIFT);
        if (index >= static_cast<uint32_t>(MAXLIGHTZ))
        {
            index = static_cast<uint32_t>(MAXLIGHTZ - 1);
        }
        ds_colormap = R_ColLight_Apply(planecolorbank, planezlight[index]);
    }
    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    spanfunc();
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

// Sky texel of a column at row position p (16.16), wrapped into skyheight.
struct skystep_t
{
    int64_t pos;
    int64_t step;
    int64_t limit;  // skyheight << 16
    bool pow2;
};

static void DrawSkyPlane(const visplane_t *plane, fixed_t angleoff1, fixed_t angleoff2, int coloff1, int coloff2)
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
    const int r = std::max(vid_resolution, 1);
    const bool pow2 = (skyheight & (skyheight - 1)) == 0;
    const int64_t limit = static_cast<int64_t>(skyheight) << FRACBITS;

    for (int x = plane->minx; x <= plane->maxx; ++x)
    {
        const int top = plane->top()[x];
        const int bottom = plane->bottom()[x];
        if (top == NOROWS || top > bottom)
        {
            continue;
        }
        angle_t a;
        int64_t step;
        if (vis_linear_sky == 1)
        {
            a = linearskyangle[x];
            step = FRACUNIT / r;
        }
        else
        {
            a = xtoviewangle[x];
            step = FRACUNIT / r;
            if (vis_linear_sky == 2)
            {
                step = (step * std::abs(finecosine[a >> ANGLETOFINESHIFT])) >> FRACBITS;
            }
        }
        const int col1 = static_cast<int>((viewangle + angleoff + a) >> 22) + coloff;
        const uint8_t *source1 = R_GetColumn(tex1, col1);
        const uint8_t *source2 = nullptr;
        if (tex2 >= 0)
        {
            const int col2 = static_cast<int>((viewangle + static_cast<angle_t>(angleoff2) + a) >> 22) + coloff2;
            source2 = R_GetColumn(tex2, col2);
        }
        const int height1 = textures[tex1]->height;
        const int height2 = tex2 >= 0 ? textures[tex2]->height : 0;

        int64_t pos = static_cast<int64_t>(top - centery) * step + (200LL << FRACBITS);
        if (!pow2)
        {
            pos %= limit;
            if (pos < 0)
            {
                pos += limit;
            }
        }
        const int fx = flipviewwidth[x << detailshift];
        pixel_t *dest1 = I_VideoBuffer + columnofs[fx] + viewwindowy;
        pixel_t *dest2 = detailshift ? I_VideoBuffer + columnofs[flipviewwidth[(x << 1) + 1]] + viewwindowy : nullptr;
        for (int y = top; y <= bottom; ++y)
        {
            int row;
            if (pow2)
            {
                row = static_cast<int>((pos >> FRACBITS) & (skyheight - 1));
            }
            else
            {
                row = static_cast<int>(pos >> FRACBITS);
            }
            // The composite is the texture's own height; a first patch
            // taller than the texture cannot be reached past it.
            uint8_t texel = row < height1 ? source1[row] : 0;
            if (source2 != nullptr && texel == 0)
            {
                texel = row < height2 ? source2[row] : 0;
            }
            dest1[y] = pal_color[texel];
            if (dest2 != nullptr)
            {
                dest2[y] = pal_color[texel];
            }
            pos += step;
            if (!pow2 && pos >= limit)
            {
                pos -= limit;
            }
        }
    }
}

static void ScrollOffsets(int32_t special)
{
    xsmoothscrolloffset = 0;
    ysmoothscrolloffset = 0;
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
        ysmoothscrolloffset = pos;
        break;
    case 1:
        xsmoothscrolloffset = neg;
        break;
    case 2:
        ysmoothscrolloffset = neg;
        break;
    case 3:
        xsmoothscrolloffset = pos;
        break;
    case 4:
        xsmoothscrolloffset = pos;
        ysmoothscrolloffset = pos;
        break;
    case 5:
        xsmoothscrolloffset = neg;
        ysmoothscrolloffset = pos;
        break;
    case 6:
        xsmoothscrolloffset = neg;
        ysmoothscrolloffset = neg;
        break;
    default:
        xsmoothscrolloffset = pos;
        ysmoothscrolloffset = neg;
        break;
    }
}

static void DrawFlatPlane(visplane_t *plane)
{
    const int t = flattranslation[plane->picnum];
    int lump = -1;
    if (t >= -4 && t <= -1 && offset_frames != nullptr)
    {
        ds_source = SwirledFlat(-t, firstflat + plane->picnum);
        const int shift = t == -1 ? 0 : 2;
        swirlFlow_x = swirlCoord_x >> shift;
        swirlFlow_y = swirlCoord_y >> shift;
    }
    else
    {
        lump = firstflat + (t >= 0 && t < numflats ? t : plane->picnum);
        ds_source = CacheFlat(lump);
        swirlFlow_x = 0;
        swirlFlow_y = 0;
    }

    if (!vid_uncapped_fps)
    {
        interpfactor = 0;
    }
    else if (ClockRuns())
    {
        interpfactor = (leveltime & 1) ? (fractionaltic + FRACUNIT) >> 1 : fractionaltic >> 1;
    }
    ScrollOffsets(plane->special);

    planeheight = std::abs(plane->height - viewz);
    const int light = std::clamp(extralight * LIGHTBRIGHT + (plane->lightlevel >> LIGHTSEGSHIFT), 0, LIGHTLEVELS - 1);
    planezlight = zlight[light];
    planecolorbank = plane->colorbank;

    uint16_t *tops = plane->top();
    uint16_t *bottoms = plane->bottom();
    tops[plane->maxx + 1] = NOROWS;
    tops[plane->minx - 1] = NOROWS;
    const int stop = plane->maxx + 1;
    for (int x = plane->minx; x <= stop; ++x)
    {
        unsigned t1 = tops[x - 1];
        unsigned b1 = bottoms[x - 1];
        unsigned t2 = tops[x];
        unsigned b2 = bottoms[x];
        while (t1 < t2 && t1 <= b1)
        {
            R_MapPlane(static_cast<int>(t1), spanstart[t1], x - 1);
            ++t1;
        }
        while (b1 > b2 && b1 >= t1)
        {
            R_MapPlane(static_cast<int>(b1), spanstart[b1], x - 1);
            --b1;
        }
        while (t2 < t1 && t2 <= b2)
        {
            spanstart[t2] = x;
            ++t2;
        }
        while (b2 > b1 && b2 >= t2)
        {
            spanstart[b2] = x;
            --b2;
        }
    }
    if (lump >= 0)
    {
        W_ReleaseLumpNum(lump);
    }
}

void R_DrawPlanes()
{
    MKRender.openings = static_cast<int32_t>(R_OpeningsUsed());

    fixed_t s1 = Sky1ColumnOffset;
    fixed_t s2 = Sky2ColumnOffset;
    fixed_t angleoff1 = 0;
    fixed_t angleoff2 = 0;
    int coloff1 = 0;
    int coloff2 = 0;
    if (vid_uncapped_fps)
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

    for (int i = 0; i < MAXVISPLANES; ++i)
    {
        for (visplane_t *plane = visplanes[i]; plane != nullptr; plane = plane->next)
        {
            ++MKRender.planes;
            if (plane->minx > plane->maxx)
            {
                continue;
            }
            if (plane->picnum == skyflatnum)
            {
                DrawSkyPlane(plane, angleoff1, angleoff2, coloff1, coloff2);
            }
            else
            {
                DrawFlatPlane(plane);
            }
        }
    }
}
