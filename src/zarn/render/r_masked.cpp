// Masked wall segments and the masked phase: middle textures with holes
// are drawn after the planes, column by column through the masked column
// drawer, interleaved with the sprites by depth. Each band of columns does
// the whole sequence in its own columns on a drawing thread; what the
// bands read (composite textures, sprite pictures) is made ready before.
// Depends on: r_segs (draw segments), r_things (sorting, sprite clipping, the
// masked column drawer), r_data (textures), r_light, r_main (view values),
// r_draw (drawers and the fuzz phase), the coloured-light banks, r_bands and
// m_workers (the bands and the threads), the options as the frame being drawn
// sees them (r_drawopts).

#include "r_masked.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>
#include <vector>

#include "d_settings.h"
#include "i_system.h"
#include "m_workers.h"
#include "p_mapdata.h"
#include "p_tick.h"
#include "r_bands.h"
#include "r_bsp.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "r_light.h"
#include "r_main.h"
#include "r_segs.h"
#include "r_things.h"

drawsegs_xrange_t drawsegs_xranges[3];
int drawsegs_xrange_size;

// The texture of a draw segment's masked columns, or 0 when none is drawn.
static int MaskedTexture(const drawseg_t *ds)
{
    const seg_t *line = ds->curline;
    const int texnum = texturetranslation[line->side_def->mid_texture];
    if (line->front_sector == nullptr || line->back_sector == nullptr || texnum <= 0 || texnum >= numtextures)
    {
        return 0;
    }
    return texnum;
}

void R_RenderMaskedSegRange(maskdraw_t &m, drawseg_t *ds, int x1, int x2)
{
    x1 = std::max(x1, m.x1);
    x2 = std::min(x2, m.x2);
    const int texnum = MaskedTexture(ds);
    if (texnum == 0 || x1 > x2)
    {
        return;
    }
    const seg_t *line = ds->curline;
    const sector_t *front = line->front_sector;
    const sector_t *back = line->back_sector;
    const side_t *side = line->side_def;

    const int light = (front->light_level >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT + line->fake_contrast;
    lighttable_t *const *lights = scalelight[std::clamp(light, 0, LIGHTLEVELS - 1)];
    int32_t *maskedtexturecol = ds->maskedtexturecol;
    const fixed_t scalestep = ds->scalestep;

    // The scale at x1 exactly as the wall pass had it: the integer step
    // plus the carries of the remainder accumulated over the skipped columns.
    fixed_t scale = static_cast<fixed_t>(static_cast<uint32_t>(ds->scale1)
                                         + static_cast<uint32_t>(scalestep) * static_cast<uint32_t>(x1 - ds->x1));
    const int64_t span = ds->x2 - ds->x1;
    const int64_t rem = span > 0 ? (static_cast<int64_t>(ds->scale2) - ds->scale1) % span : 0;
    int64_t err = 0;
    const auto carry = [&]() {
        err += rem;
        if (err >= span)
        {
            err -= span;
            scale += 1;
        }
        else if (err <= -span)
        {
            err += span;
            scale -= 1;
        }
    };
    if (rem != 0)
    {
        const remsteps_t skip = RemainderSteps(rem, span, x1 - ds->x1);
        scale = static_cast<fixed_t>(static_cast<uint32_t>(scale) + static_cast<uint32_t>(skip.carry));
        err = skip.err;
    }

    if (ds->sprbottomclip == nullptr || ds->sprtopclip == nullptr)
    {
        return;
    }
    m.floorclip = ds->sprbottomclip;
    m.ceilingclip = ds->sprtopclip;

    const fixed_t texheight = textureheight[texnum];
    int64_t mid;
    if (line->line_def->flags & ML_DONTPEGBOTTOM)
    {
        mid = static_cast<int64_t>(std::max(front->interp_floor_height, back->interp_floor_height)) + texheight - viewz;
    }
    else
    {
        mid = static_cast<int64_t>(std::min(front->interp_ceiling_height, back->interp_ceiling_height)) - viewz;
    }
    const fixed_t texturemid = static_cast<fixed_t>(static_cast<uint32_t>(mid) + static_cast<uint32_t>(side->row_offset));
    if (fixedcolormap != nullptr)
    {
        m.dc.colormap[0] = m.dc.colormap[1] = fixedcolormap;
    }

    const int width = texturewidth[texnum];
    const uint8_t *brightmap =
        texturebrightmap != nullptr && texturebrightmap[texnum] != nullptr ? texturebrightmap[texnum] : no_brightmap;
    const int64_t screenbottom = static_cast<int64_t>(SCREENHEIGHT) << 32;
    m.dc.draw = m.base;

    for (int x = x1; x <= x2; ++x)
    {
        if (maskedtexturecol[x] != MASKEDCOL_DRAWN)
        {
            if (fixedcolormap == nullptr)
            {
                m.dc.brightmap = brightmap;
                const int index = std::clamp((scale / std::max(vid_resolution, 1)) >> LIGHTSCALESHIFT, 0,
                                             MAXLIGHTSCALE - 1);
                m.dc.colormap[0] = R_ColLight_Apply(front->color_bank, lights[index]);
                m.dc.colormap[1] = frame_brightmaps() ? colormaps : m.dc.colormap[0];
            }
            // 32.32 rows of the texture's top and bottom edges.
            const int64_t top = (static_cast<int64_t>(centeryfrac) << 16) - static_cast<int64_t>(scale) * texturemid;
            const int64_t bottom = top + static_cast<int64_t>(scale) * texheight;
            if (bottom >= 0 && top <= screenbottom)
            {
                m.scale = scale;
                m.topscreen = top >> 16;
                m.dc.x = x;
                m.dc.texturemid = texturemid;
                m.dc.iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
                int col = maskedtexturecol[x];
                if (width > 0)
                {
                    col %= width;
                    if (col < 0)
                    {
                        col += width;
                    }
                }
                R_DrawMaskedColumn(m, R_GetMaskedColumn(texnum, col));
                maskedtexturecol[x] = MASKEDCOL_DRAWN;
            }
        }
        scale += scalestep;
        if (rem != 0)
        {
            carry();
        }
    }
    m.dc.brightmap = no_brightmap;
}

// Empties the three lists, growing them to hold every drawseg.
static void PrepareRangeLists()
{
    for (drawsegs_xrange_t &list : drawsegs_xranges)
    {
        list.count = 0;
    }
    if (drawsegs_xrange_size < maxdrawsegs)
    {
        if (maxdrawsegs > INT_MAX / 2)
        {
            I_Error("I_Realloc: failed on reallocation of %llu bytes",
                    static_cast<unsigned long long>(maxdrawsegs) * 2 * sizeof(drawseg_xrange_t));
        }
        drawsegs_xrange_size = 2 * maxdrawsegs;
        for (drawsegs_xrange_t &list : drawsegs_xranges)
        {
            list.items = static_cast<drawseg_xrange_t *>(
                I_Realloc(list.items, static_cast<size_t>(drawsegs_xrange_size) * sizeof(drawseg_xrange_t)));
        }
    }
}

// What the bands of the masked phase share: their number and the count of
// sorted vissprites.
struct maskedjob_t
{
    int bands;
    int sprites;
    bool weapon;  // each band draws its columns of the weapon last
};

// Clips and draws sorted vissprite i through m.
static void DrawSortedSprite(maskdraw_t &m, int i)
{
    vissprite_t *spr = vissprite_ptrs[i];
    const drawsegs_xrange_t &list = spr->x2 < centerx   ? drawsegs_xranges[1]
                                    : spr->x1 >= centerx ? drawsegs_xranges[2]
                                                         : drawsegs_xranges[0];
    R_DrawSprite(m, spr, drawsegs_xrange_size != 0 ? list.items : nullptr, list.count);
}

static void DrawMaskedBand(int part, int, void *ctx)
{
    const maskedjob_t &job = *static_cast<const maskedjob_t *>(ctx);
    maskdraw_t m;
    R_InitMaskDraw(m, R_BandStart(part, job.bands), R_BandStart(part + 1, job.bands) - 1);

    for (int i = job.sprites; i-- > 0;)
    {
        DrawSortedSprite(m, i);
    }

    for (ptrdiff_t i = ds_p - drawsegs; i-- > 0;)
    {
        drawseg_t *ds = &drawsegs[i];
        if (ds->maskedtexturecol != nullptr)
        {
            R_RenderMaskedSegRange(m, ds, ds->x1, ds->x2);
        }
    }
    if (job.weapon)
    {
        R_DrawWeaponBand(part, job.bands);
    }
}

// Whether every fuzz block (R_FuzzAnchorColumn) lies in the band of the
// drawn column that draws it.
static bool FuzzBlocksStayInBands(int bands)
{
    const int r = vid_resolution;
    if (r < 2)
    {
        return true;
    }
    static std::vector<int> bandof;   // by drawn column
    static std::vector<int> ownerof;  // drawn column of each frame column
    bandof.assign(static_cast<size_t>(viewwidth), 0);
    ownerof.assign(static_cast<size_t>(scaledviewwidth), -1);
    for (int b = 0; b < bands; ++b)
    {
        for (int x = R_BandStart(b, bands); x < R_BandStart(b + 1, bands); ++x)
        {
            bandof[static_cast<size_t>(x)] = b;
        }
    }
    const int per = detailshift != 0 ? 2 : 1;
    for (int x = 0; x < viewwidth; ++x)
    {
        for (int k = 0; k < per; ++k)
        {
            const int f = flipviewwidth[per * x + k];
            if (f < 0 || f >= scaledviewwidth)
            {
                return false;
            }
            ownerof[static_cast<size_t>(f)] = x;
        }
    }
    for (int x = 0; x < viewwidth; ++x)
    {
        const int x0 = R_FuzzAnchorColumn(x);
        if (x0 < 0)
        {
            continue;
        }
        for (int f = x0; f < std::min(x0 + r, scaledviewwidth); ++f)
        {
            const int owner = ownerof[static_cast<size_t>(f)];
            if (owner < 0 || bandof[static_cast<size_t>(owner)] != bandof[static_cast<size_t>(x)])
            {
                return false;
            }
        }
    }
    return true;
}

// The fuzz table positions of every fuzzed column, in drawing order, so
// that each band starts its fuzzed columns where one pass would have: the
// fuzzed sprites clipped as for drawing, their columns only counted.
// Leaves fuzzpos where one pass would.
static void CountFuzzedColumns(int sprites)
{
    R_ClearFuzzStarts();
    maskdraw_t m;
    R_InitMaskDraw(m, 0, viewwidth - 1);
    m.count_fuzz = true;
    for (int i = sprites; i-- > 0;)
    {
        vissprite_t *spr = vissprite_ptrs[i];
        if (spr->colormap[0] == nullptr)
        {
            spr->fuzzstart = R_FuzzStartsSize();
            DrawSortedSprite(m, i);
        }
    }
}

void R_DrawMasked(bool weapon)
{
    fuzzpos = fuzzpos_tic;
    maskedjob_t job{1, 0, false};
    // The weapon covers everything in the view, so each band may draw its
    // columns of it after its own masked phase, which saves the weapon's
    // own hand-out to the threads; a weapon drawn on one thread keeps its
    // own pass after this phase.
    const int weaponbands = weapon ? R_ProjectWeaponSprites() : 0;
    bool fuzzed = false;

    if (num_vissprite > 0)
    {
        R_SortVisSprites();
        MKRender.sprites = num_vissprite;

        PrepareRangeLists();
        for (ptrdiff_t i = ds_p - drawsegs; i-- > 0;)
        {
            drawseg_t *ds = &drawsegs[i];
            if (ds->silhouette == 0 && ds->maskedtexturecol == nullptr)
            {
                continue;
            }
            const drawseg_xrange_t item{(static_cast<uint32_t>(ds->x1) & 0xFFFFu)
                                            | (static_cast<uint32_t>(ds->x2) << 16),
                                        ds};
            drawsegs_xrange_t *lists = drawsegs_xranges;
            lists[0].items[lists[0].count++] = item;
            if (ds->x1 < centerx)
            {
                lists[1].items[lists[1].count++] = item;
            }
            if (ds->x2 >= centerx)
            {
                lists[2].items[lists[2].count++] = item;
            }
        }
        job.sprites = num_vissprite;
    }
    else
    {
        MKRender.sprites = 0;
    }

    // Everything the bands read is made ready here, on this thread:
    // composite textures of the masked walls, then the sprite pictures
    // (held until the bands are done).
    bool anything = job.sprites > 0;
    for (ptrdiff_t i = ds_p - drawsegs; i-- > 0;)
    {
        const drawseg_t *ds = &drawsegs[i];
        if (ds->maskedtexturecol != nullptr)
        {
            const int texnum = MaskedTexture(ds);
            if (texnum != 0)
            {
                R_GetMaskedColumn(texnum, 0);
                anything = true;
            }
        }
    }
    if (!anything)
    {
        if (weapon)
        {
            R_FinishWeaponSprites(false);
        }
        return;
    }
    for (int i = 0; i < job.sprites; ++i)
    {
        R_HoldVisSprite(vissprite_ptrs[i]);
        fuzzed = fuzzed || R_VisSpriteFuzzed(vissprite_ptrs[i]);
    }

    job.bands = R_BandCount();
    // The fuzz table position runs through the fuzzed columns in order:
    // the bands start from counted positions, unless a position may be
    // re-randomised (then it depends on the cosmetic random numbers drawn
    // in order) or a fuzz block crosses a band edge.
    if (fuzzed && job.bands > 1)
    {
        if (frame_improved_fuzz() == 1 || !FuzzBlocksStayInBands(job.bands))
        {
            job.bands = 1;
        }
        else
        {
            CountFuzzedColumns(job.sprites);
        }
    }
    job.weapon = weaponbands > 1 && weaponbands == job.bands;
    M_RunParts(job.bands, DrawMaskedBand, &job);

    for (int i = 0; i < job.sprites; ++i)
    {
        R_ReleaseVisSprite(vissprite_ptrs[i]);
    }
    if (weapon)
    {
        R_FinishWeaponSprites(job.weapon);
    }
}

void R_ShutdownMasked()
{
    for (drawsegs_xrange_t &list : drawsegs_xranges)
    {
        std::free(list.items);
        list.items = nullptr;
        list.count = 0;
    }
    drawsegs_xrange_size = 0;
}
