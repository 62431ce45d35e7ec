// Masked wall segments and the masked phase: middle textures with holes
// are drawn after the planes, column by column through the masked column
// drawer, interleaved with the sprites by depth.
// Depends on: r_segs (draw segments), r_things (sorting, sprite clipping,
// the masked column drawer), r_data (textures), r_light, r_main (view
// values), r_draw (drawers and the fuzz phase), the coloured-light banks.

#include "r_masked.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdlib>

#include "i_system.h"
#include "p_mapdata.h"
#include "p_tick.h"
#include "r_bsp.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "r_segs.h"
#include "r_things.h"

drawsegs_xrange_t drawsegs_xranges[3];
int drawsegs_xrange_size;
const drawseg_xrange_t *drawsegs_xrange;
int drawsegs_xrange_count;

void R_RenderMaskedSegRange(drawseg_t *ds, int x1, int x2)
{
    curline = ds->curline;
    frontsector = curline->front_sector;
    backsector = curline->back_sector;
    const side_t *side = curline->side_def;
    const int texnum = texturetranslation[side->mid_texture];
    if (frontsector == nullptr || backsector == nullptr || texnum <= 0 || texnum >= numtextures)
    {
        return;
    }

    const int light = (frontsector->light_level >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT + curline->fake_contrast;
    walllights = scalelight[std::clamp(light, 0, LIGHTLEVELS - 1)];
    int32_t *maskedtexturecol = ds->maskedtexturecol;
    const fixed_t scalestep = ds->scalestep;

    // The scale at x1 exactly as the wall pass had it: the integer step
    // plus the carries of the remainder accumulated over the skipped columns.
    spryscale = static_cast<fixed_t>(static_cast<uint32_t>(ds->scale1)
                                     + static_cast<uint32_t>(scalestep) * static_cast<uint32_t>(x1 - ds->x1));
    const int64_t span = ds->x2 - ds->x1;
    const int64_t rem = span > 0 ? (static_cast<int64_t>(ds->scale2) - ds->scale1) % span : 0;
    int64_t err = 0;
    const auto carry = [&]() {
        err += rem;
        if (err >= span)
        {
            err -= span;
            spryscale += 1;
        }
        else if (err <= -span)
        {
            err += span;
            spryscale -= 1;
        }
    };
    if (rem != 0)
    {
        for (int x = ds->x1; x < x1; ++x)
        {
            carry();
        }
    }

    mfloorclip = ds->sprbottomclip;
    mceilingclip = ds->sprtopclip;
    if (mfloorclip == nullptr || mceilingclip == nullptr)
    {
        return;
    }

    const fixed_t texheight = textureheight[texnum];
    int64_t mid;
    if (curline->line_def->flags & ML_DONTPEGBOTTOM)
    {
        mid = static_cast<int64_t>(std::max(frontsector->interp_floor_height, backsector->interp_floor_height))
              + texheight - viewz;
    }
    else
    {
        mid = static_cast<int64_t>(std::min(frontsector->interp_ceiling_height, backsector->interp_ceiling_height))
              - viewz;
    }
    dc_texturemid = static_cast<fixed_t>(static_cast<uint32_t>(mid) + static_cast<uint32_t>(side->row_offset));
    if (fixedcolormap != nullptr)
    {
        dc_colormap[0] = dc_colormap[1] = fixedcolormap;
    }

    const int width = texturewidth[texnum];
    const uint8_t *brightmap =
        texturebrightmap != nullptr && texturebrightmap[texnum] != nullptr ? texturebrightmap[texnum] : no_brightmap;
    const int64_t screenbottom = static_cast<int64_t>(SCREENHEIGHT) << 32;
    colfunc = basecolfunc;

    for (dc_x = x1; dc_x <= x2; ++dc_x)
    {
        if (maskedtexturecol[dc_x] != MASKEDCOL_DRAWN)
        {
            if (fixedcolormap == nullptr)
            {
                dc_brightmap = brightmap;
                const int index = std::clamp((spryscale / std::max(vid_resolution, 1)) >> LIGHTSCALESHIFT, 0,
                                             MAXLIGHTSCALE - 1);
                dc_colormap[0] = R_ColLight_Apply(frontsector->color_bank, walllights[index]);
                dc_colormap[1] = vis_brightmaps ? colormaps : dc_colormap[0];
            }
            // 32.32 rows of the texture's top and bottom edges.
            const int64_t top = (static_cast<int64_t>(centeryfrac) << 16)
                                - static_cast<int64_t>(spryscale) * dc_texturemid;
            const int64_t bottom = top + static_cast<int64_t>(spryscale) * texheight;
            if (bottom >= 0 && top <= screenbottom)
            {
                sprtopscreen = top >> 16;
                dc_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(spryscale));
                int col = maskedtexturecol[dc_x];
                if (width > 0)
                {
                    col %= width;
                    if (col < 0)
                    {
                        col += width;
                    }
                }
                R_DrawMaskedColumn(R_GetMaskedColumn(texnum, col));
                maskedtexturecol[dc_x] = MASKEDCOL_DRAWN;
            }
        }
        spryscale += scalestep;
        if (rem != 0)
        {
            carry();
        }
    }
    dc_brightmap = no_brightmap;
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

void R_DrawMasked()
{
    fuzzpos = fuzzpos_tic;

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

        for (int i = num_vissprite; i-- > 0;)
        {
            vissprite_t *spr = vissprite_ptrs[i];
            const drawsegs_xrange_t &list = spr->x2 < centerx   ? drawsegs_xranges[1]
                                            : spr->x1 >= centerx ? drawsegs_xranges[2]
                                                                 : drawsegs_xranges[0];
            drawsegs_xrange = list.items;
            drawsegs_xrange_count = list.count;
            R_DrawSprite(spr);
        }
    }
    else
    {
        MKRender.sprites = 0;
    }

    for (ptrdiff_t i = ds_p - drawsegs; i-- > 0;)
    {
        drawseg_t *ds = &drawsegs[i];
        if (ds->maskedtexturecol != nullptr)
        {
            R_RenderMaskedSegRange(ds, ds->x1, ds->x2);
        }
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
    drawsegs_xrange = nullptr;
    drawsegs_xrange_count = 0;
}
