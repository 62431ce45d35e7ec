// Visplanes: collection during the BSP walk, then the plane phase that
// draws sky planes as texture columns and flat planes as spans.
// Depends on: r_main.h (view values and window tables), r_draw.h, r_data.h,
// r_light.h, r_sky.h, p_setup.h (lines, sides), p_spec.h and p_tick.h
// (swirl tables and flow), g_game.h (leveltime), g_controls.h (mouse
// look), d_settings.h, d_display.h (sky centre), w_wad.h, i_system.h.

#include "r_plane.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "d_display.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_system.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "r_bmaps.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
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

int spanstart[MAXHEIGHT];
fixed_t cachedheight[MAXHEIGHT];
fixed_t cacheddistance[MAXHEIGHT];
fixed_t cachedxstep[MAXHEIGHT];
fixed_t cachedystep[MAXHEIGHT];

// A flat is 64 x 64 palette indexes.
constexpr int FLATSIZE = 64 * 64;
// Sky texture columns: angle >> this is the column.
constexpr int ANGLETOSKYSHIFT = 22;
// Short skies are stretched over this many rows while looking around.
constexpr int SKYSTRETCH_HEIGHT = 228;

// One distorted copy per swirl style with the tic and flat it was made for.
struct SwirlCopy
{
    int32_t tic = -1;
    int32_t lump = -1;
    uint8_t texels[FLATSIZE];
};
static SwirlCopy distortedflat[4];

// Flats shorter than 64 x 64 are drawn from this zero-padded copy, so the
// span drawer never reads past the end of the lump.
static uint8_t shortflat[FLATSIZE];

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
    for (int x = 0; x < viewwidth; ++x)
        pl->top[x] = PLANE_NOCOLUMN;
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

void R_ClearPlanes()
{
    for (visplane_t *&head : visplanes)
    {
        if (head == nullptr)
            continue;
        *freehead = head;
        visplane_t *last = head;
        while (last->link != nullptr)
            last = last->link;
        freehead = &last->link;
        head = nullptr;
    }
    std::memset(cachedheight, 0, sizeof(cachedheight));
}

// ---- Spans ----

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
    if (cachedheight[y] == planeheight)
    {
        distance = cacheddistance[y];
        xstep = cachedxstep[y];
        ystep = cachedystep[y];
    }
    else
    {
        cachedheight[y] = planeheight;
        distance = static_cast<fixed_t>((static_cast<int64_t>(planeheight) * yslope[y]) >> FRACBITS);
        const int64_t d = std::llabs(static_cast<int64_t>(centery - y) << FRACBITS) + 0x8000;
        const int64_t xs = static_cast<int64_t>(planeheight) * viewsin / d;
        const int64_t ys = static_cast<int64_t>(planeheight) * viewcos / d;
        xstep = static_cast<fixed_t>(static_cast<uint32_t>(xs) << detailshift);
        ystep = static_cast<fixed_t>(static_cast<uint32_t>(ys) << detailshift);
        cacheddistance[y] = distance;
        cachedxstep[y] = xstep;
        cachedystep[y] = ystep;
    }
    ds_xstep = xstep;
    ds_ystep = ystep;

    const uint32_t dx = static_cast<uint32_t>(x1 - centerx);
    const uint32_t along_x = static_cast<uint32_t>((static_cast<int64_t>(viewcos) * distance) >> FRACBITS);
    const uint32_t along_y = static_cast<uint32_t>((static_cast<int64_t>(viewsin) * distance) >> FRACBITS);
    ds_xfrac = static_cast<fixed_t>(static_cast<uint32_t>(viewx) + along_x + dx * static_cast<uint32_t>(xstep) +
                                    static_cast<uint32_t>(swirlFlow_x));
    ds_yfrac = static_cast<fixed_t>(0u - static_cast<uint32_t>(viewy) - along_y +
                                    dx * static_cast<uint32_t>(ystep) + static_cast<uint32_t>(swirlFlow_y));

    if (fixedcolormap != nullptr)
    {
        ds_colormap[0] = ds_colormap[1] = fixedcolormap;
    }
    else
    {
        int index = distance >> LIGHTZSHIFT;
        if (index >= MAXLIGHTZ)
            index = MAXLIGHTZ - 1;
        if (index < 0)
            index = 0;
        ds_colormap[0] = R_ColLight_Apply(planecolorbank, planezlight[index]);
        ds_colormap[1] = colormaps;
    }

    ds_y = y;
    ds_x1 = x1;
    ds_x2 = x2;
    spanfunc();
}

// Turns the plane's column runs into row spans.
static void MakeSpans(visplane_t *pl)
{
    pl->top[pl->last + 1] = PLANE_NOCOLUMN;
    pl->top[pl->first - 1] = PLANE_NOCOLUMN;
    for (int x = pl->first; x <= pl->last + 1; ++x)
    {
        unsigned t1 = pl->top[x - 1];
        unsigned b1 = pl->bottom[x - 1];
        unsigned t2 = pl->top[x];
        unsigned b2 = pl->bottom[x];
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
}

// ---- Sky planes ----

static void DrawSkyPlane(const visplane_t *pl)
{
    int32_t texture = skytexture;
    angle_t anglebase = viewangle;
    uint32_t flip = 0;
    dc_texturemid = skytexturemid;

    if (pl->flat < 0)
    {
        // Sky transfer: the sky of the line's front upper texture.
        const int32_t linenum = pl->flat & 0x7FFFFFFF;
        if (linenum >= numlines || lines[linenum].side_num[0] == 0xFFFF)
            return;
        const line_t *line = &lines[linenum];
        const side_t *side = &sides[line->side_num[0]];
        texture = texturetranslation[side->top_texture];
        anglebase = viewangle + static_cast<angle_t>(side->texture_offset);
        dc_texturemid = static_cast<fixed_t>(static_cast<uint32_t>(side->row_offset) - 0x1C0000u);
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
        return;

    fixed_t iscale = pspriteiscale >> detailshift;
    const lighttable_t *cm = vis_invul_sky && fixedcolormap != nullptr ? fixedcolormap : colormaps;
    dc_colormap[0] = dc_colormap[1] = cm;
    dc_brightmap = no_brightmap;
    const int height = textureheight[texture] >> FRACBITS;
    dc_texheight = height;
    if (mouse_look && height < 200)
    {
        // Stretch the short sky over the taller range that looking up and
        // down uncovers: SKYSTRETCH_HEIGHT rows show `height` texels.
        iscale = static_cast<fixed_t>(static_cast<int64_t>(iscale) * height / SKYSTRETCH_HEIGHT);
        dc_texturemid =
            static_cast<fixed_t>(static_cast<int64_t>(dc_texturemid) * height / SKYSTRETCH_HEIGHT);
    }

    const int width = texturewidth[texture];
    const bool pow2 = width > 0 && (width & (width - 1)) == 0;
    for (int x = pl->first; x <= pl->last; ++x)
    {
        const unsigned top = pl->top[x];
        const unsigned bottom = pl->bottom[x];
        if (top == PLANE_NOCOLUMN || top > bottom)
            continue;
        dc_yl = static_cast<int>(top);
        dc_yh = static_cast<int>(bottom);
        dc_x = x;
        const angle_t colangle = vis_linear_sky == 1 ? linearskyangle[x] : xtoviewangle[x];
        dc_iscale = iscale;
        if (vis_linear_sky == 2)
        {
            const fixed_t c = finecosine[xtoviewangle[x] >> ANGLETOFINESHIFT];
            dc_iscale = static_cast<fixed_t>((static_cast<int64_t>(iscale) * std::llabs(c)) >> FRACBITS);
        }
        uint32_t col = ((anglebase + colangle) ^ flip) >> ANGLETOSKYSHIFT;
        if (width > 0)
            col = pow2 ? col & static_cast<uint32_t>(width - 1) : col % static_cast<uint32_t>(width);
        dc_source = R_GetColumn(texture, static_cast<int>(col));
        colfunc();
    }
}

// ---- Flat planes ----

// 4096 readable texels of a flat lump (padded when the lump is short).
static const uint8_t *FlatTexels(int lump, const uint8_t *data)
{
    const int length = W_LumpLength(lump);
    if (length >= FLATSIZE)
        return data;
    std::memset(shortflat, 0, sizeof(shortflat));
    if (length > 0)
        std::memcpy(shortflat, data, static_cast<size_t>(length));
    return shortflat;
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

static void DrawFlatPlane(visplane_t *pl)
{
    const int32_t flat = pl->flat;
    if (flat < 0 || flat >= numflats)
        return;
    int32_t t = flattranslation[flat];
    int style = (t <= -1 && t >= -4) ? -t : 0;
    if (style != 0 && SwirlFrames(style)[0] == nullptr)
        style = 0;  // offset tables not built: draw the flat itself
    // Only -1..-4 are swirls; any other value outside the flat range would
    // name a lump that is no flat.
    if (style == 0 && (t < 0 || t >= numflats))
        t = flat;

    int cachedlump = -1;
    if (style == 0)
    {
        const int lump = firstflat + t;
        const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        ds_source = FlatTexels(lump, data);
        cachedlump = lump;
        swirlFlow_x = swirlFlow_y = 0;
    }
    else
    {
        SwirlCopy &copy = distortedflat[style - 1];
        const int lump = firstflat + flat;
        if (copy.tic != leveltime)
        {
            copy.tic = leveltime;
            copy.lump = -1;
        }
        if (copy.lump != lump)
        {
            const int32_t *offset = SwirlFrames(style)[static_cast<uint32_t>(leveltime) & 255];
            const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
            const uint8_t *src = FlatTexels(lump, data);
            for (int i = 0; i < FLATSIZE; ++i)
                copy.texels[i] = src[offset[i] & (FLATSIZE - 1)];
            W_ReleaseLumpNum(lump);
            copy.lump = lump;
        }
        ds_source = copy.texels;
        swirlFlow_x = style == 1 ? swirlCoord_x : swirlCoord_x >> 2;
        swirlFlow_y = style == 1 ? swirlCoord_y : swirlCoord_y >> 2;
    }
    // The flat drawn: the animation frame, or the swirling flat itself.
    ds_brightmap = BM_LookupFlat(style != 0 ? flat : t);

    const int64_t dz = static_cast<int64_t>(pl->height) - viewz;
    planeheight = static_cast<fixed_t>(dz < 0 ? -dz : dz);
    int light = (pl->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT;
    light = std::clamp(light, 0, LIGHTLEVELS - 1);
    planezlight = zlight[light];
    planecolorbank = pl->colorbank;

    MakeSpans(pl);

    if (cachedlump >= 0)
        W_ReleaseLumpNum(cachedlump);
}

void R_DrawPlanes()
{
    for (visplane_t *head : visplanes)
    {
        for (visplane_t *pl = head; pl != nullptr; pl = pl->link)
        {
            ++MKRender.planes;
            if (pl->first > pl->last)
                continue;
            const bool remaster = have_remaster_sky && (pl->flat == skyflatnum_r1 ||
                                                        pl->flat == skyflatnum_r2 ||
                                                        pl->flat == skyflatnum_r3);
            if (IsSkyFlat(pl->flat) || remaster)
                DrawSkyPlane(pl);
            else
                DrawFlatPlane(pl);
        }
    }
}
