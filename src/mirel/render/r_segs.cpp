// Wall ranges of the Mirel view.
// Depends on: the BSP walk (curline and its sectors, the line classification,
// solidcol), the planes, the view and light tables, textures and brightmaps
// (r_data), the column drawer, coloured light, the automap state. Wall columns
// may be recorded during the walk and drawn by the plane phase's bands, the
// options as the frame being drawn sees them (r_drawopts).

#include "r_segs.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "am_map.h"
#include "d_loop.h"
#include "i_system.h"
#include "m_drain.h"
#include "mk_widgets.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_drawopts.h"
#include "r_flatcols.h"
#include "r_geom.h"
#include "r_light.h"
#include "r_plane.h"

drawseg_t *drawsegs;
drawseg_t *ds_p;
int32_t maxdrawsegs;

int32_t floorclip[MAXWIDTH];
int32_t ceilingclip[MAXWIDTH];

static int32_t *openings;
static int32_t maxopenings;
static int32_t *lastopening;

// {largest scale, height bits} by the bit length of the opening / 256.
static constexpr struct
{
    fixed_t max_scale;
    int height_bits;
} scale_values[8] = {
    {0x8000000, 12}, {0x4000000, 12}, {0x4000000, 11}, {0x2000000, 11},
    {0x2000000, 10}, {0x1000000, 10}, {0x1000000, 9},  {0x800000, 9},
};

// Precision of the walls, kept between them.
static int32_t lastheight;
static int heightbits = 12;
static int64_t heightunit = 1 << 12;
static int invhgtbits = 4;
static fixed_t max_rwscale = 0x8000000;

// The wall range being drawn.
static int rw_x;
static int rw_stopx;
static angle_t rw_centerangle;
static fixed_t rw_distance;
static fixed_t rw_offset;
static fixed_t rw_scale;
static fixed_t rw_scalestep;
static int64_t rw_scalerem;
static int64_t rw_scaleerr;
static int64_t rw_scalespan;
static int64_t worldtop;
static int64_t worldbottom;
static int64_t worldhigh;
static int64_t worldlow;
static int64_t topfrac;
static int64_t topstep;
static int64_t bottomfrac;
static int64_t bottomstep;
static int64_t pixhigh;
static int64_t pixhighstep;
static int64_t pixlow;
static int64_t pixlowstep;
static bool have_pixhigh;
static bool have_pixlow;
static int64_t rw_worldtopcorr;
static int64_t rw_worldbottomcorr;
static int64_t rw_worldhighcorr;
static int64_t rw_worldlowcorr;
static int toptexture;
static int midtexture;
static int bottomtexture;
static bool maskedtexture;
static bool segtextured;
static bool markfloor;
static bool markceiling;
static int32_t *maskedtexturecol;
static bool didsolidcol;
static fixed_t rw_toptexturemid;
static fixed_t rw_midtexturemid;
static fixed_t rw_bottomtexturemid;
static lighttable_t **walllights;

void R_ClearOpenings()
{
    lastopening = openings;
}

uint32_t R_OpeningsUsed()
{
    return static_cast<uint32_t>(lastopening - openings);
}

void R_ClearDrawSegs()
{
    ds_p = drawsegs;
    for (int x = 0; x < viewwidth; ++x)
    {
        floorclip[x] = viewheight;
        ceilingclip[x] = -1;
    }
}

void R_ShutdownSegs()
{
    free(drawsegs);
    drawsegs = nullptr;
    ds_p = nullptr;
    maxdrawsegs = 0;
    free(openings);
    openings = nullptr;
    lastopening = nullptr;
    maxopenings = 0;
}

static void *Grow(void *block, size_t bytes)
{
    void *grown = realloc(block, bytes);
    if (grown == nullptr)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes", static_cast<unsigned long long>(bytes));
    }
    return grown;
}

// Room for need openings; the stored clips follow the array when it moves.
static void ReserveOpenings(int64_t need)
{
    if (need <= maxopenings)
    {
        return;
    }
    int64_t size = maxopenings == 0 ? 16384 : maxopenings;
    while (size < need)
    {
        size *= 2;
    }
    if (size > INT32_MAX / static_cast<int64_t>(sizeof(int32_t)))
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes",
                static_cast<unsigned long long>(size) * sizeof(int32_t));
    }
    int32_t *old = openings;
    const uintptr_t old_begin = reinterpret_cast<uintptr_t>(old);
    const uintptr_t old_end = reinterpret_cast<uintptr_t>(lastopening);
    const ptrdiff_t used = lastopening - old;
    int32_t *grown = static_cast<int32_t *>(Grow(old, static_cast<size_t>(size) * sizeof(int32_t)));
    const auto move = [&](int32_t *&p, int32_t first) {
        if (p == nullptr || old == nullptr)
        {
            return;
        }
        const uintptr_t at = reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(first) * sizeof(int32_t);
        if (at >= old_begin && at <= old_end)
        {
            const ptrdiff_t offset = static_cast<ptrdiff_t>((at - old_begin) / sizeof(int32_t));
            p = grown + offset - first;
        }
    };
    for (drawseg_t *ds = drawsegs; ds < ds_p; ++ds)
    {
        move(ds->sprtopclip, ds->x1);
        move(ds->sprbottomclip, ds->x1);
        move(ds->maskedtexturecol, ds->x1);
    }
    openings = grown;
    maxopenings = static_cast<int32_t>(size);
    lastopening = grown + used;
}

int R_OpeningScaleRow(int32_t height)
{
    int row = 0;
    for (uint32_t v = static_cast<uint32_t>(height) >> 8; v != 0; v >>= 1)
    {
        ++row;
    }
    // Openings of 32768 units and more (int16 heights reach them) use the
    // last row instead of reading past the table.
    return std::min(row, 7);
}

static void SetPrecision(sector_t *sector)
{
    // 64-bit: a ceiling far above a floor far below overflows 32 bits.
    const int32_t h = static_cast<int32_t>(std::clamp<int64_t>(
        (static_cast<int64_t>(sector->interpceilingheight) - sector->interpfloorheight) >> FRACBITS, 1, INT32_MAX));
    if (h == lastheight)
    {
        return;
    }
    lastheight = h;
    if (h != sector->cachedopening)
    {
        sector->cachedopening = h;
        sector->scaleindex = R_OpeningScaleRow(h);
    }
    const int row = std::clamp(sector->scaleindex, 0, 7);
    max_rwscale = scale_values[row].max_scale;
    heightbits = scale_values[row].height_bits;
    invhgtbits = 16 - heightbits;
    heightunit = int64_t{1} << heightbits;
}

fixed_t R_ScaleFromGlobalAngle(int x, angle_t centerangle, fixed_t distance)
{
    const int64_t num =
        static_cast<int64_t>(static_cast<uint64_t>(
                                 (static_cast<int64_t>(finesine[(xtoviewangle[x] + centerangle) >> ANGLETOFINESHIFT]) *
                                  projection) >>
                                 FRACBITS)
                             << detailshift);
    const int64_t den =
        (static_cast<int64_t>(finesine[(xtoviewangle[x] + ANG90) >> ANGLETOFINESHIFT]) * distance) >> FRACBITS;
    if (den > (num >> FRACBITS))
    {
        const fixed_t n = static_cast<fixed_t>(std::clamp<int64_t>(num, INT32_MIN, INT32_MAX));
        const fixed_t d = static_cast<fixed_t>(std::clamp<int64_t>(den, INT32_MIN, INT32_MAX));
        const fixed_t scale = FixedDiv(n, d);
        return std::clamp<fixed_t>(scale, 256, max_rwscale);
    }
    return max_rwscale;
}

static bool SameCeiling(const sector_t *a, const sector_t *b)
{
    return a->ceilingpic == b->ceilingpic && a->lightlevel == b->lightlevel && a->colbank == b->colbank;
}

// ---- Wall and flat columns drawn by the helpers during the walk ----
// While walls are deferred, the column loop only clips and marks: each
// column's wall pieces and the rows of the flat planes it marks are
// queued with the column's scale, and the helper threads draw the queued
// columns while the walk goes on, working out the texture column, the
// light row and the step exactly as the loop would have. Wall pieces never
// share a pixel with each other or with the planes (each is drawn inside
// the column's open window, which then closes over it), a plane's column
// is final once marked, and a flat pixel's texel follows from its row and
// column alone, so the order changes nothing. The texture columns stay
// valid: composites live as long as the level, and each run's are made on
// the walk's thread before its columns are queued.

// What the columns of one wall range share.
struct wallrun_t
{
    drawfunc_t func;
    lighttable_t *const *lights;
    int bank;
    bool brightrow;
    int lightdiv;
    angle_t centerangle;
    int64_t offset;
    int64_t distance;
    int texture[3];  // upper, middle (a one-sided wall), lower
    fixed_t texturemid[3];
    int32_t planejob[2];  // flat jobs of the ceiling and floor marked, or FLATJOB_NONE
};

// A queued column: rows yl[i] .. yh[i] of wall piece i, and rows ptop[i] ..
// pbot[i] of the run's ceiling (0) and floor (1) plane (none when the first
// is greater).
struct wallcol_t
{
    uint32_t run;
    fixed_t scale;
    int16_t x;
    int16_t yl[3];
    int16_t yh[3];
    int16_t ptop[2];
    int16_t pbot[2];
};

constexpr int WALL_TOP = 0;
constexpr int WALL_MID = 1;
constexpr int WALL_BOTTOM = 2;

static bool deferwalls;
static M_BlockStore<wallrun_t> wallruns;
static M_BlockStore<wallcol_t> wallcols;
static drain_t walldrain;

// Columns are made in a small array and copied to the queue 32 at a time:
// the helpers read the queue's newest entries while it grows, so its lines
// are slow to write, and a column made in place there would wait for them.
static wallcol_t stage[32];
static int staged;

static void FlushStage()
{
    wallcols.PushMany(stage, static_cast<size_t>(staged));
    staged = 0;
    M_PublishDrain(&walldrain, wallcols.size);
}

// Whether a run of n more columns may be queued now.
static bool CanQueue(size_t n)
{
    return deferwalls && M_DrainOpen(&walldrain) && wallruns.HasRoom(1) &&
           wallcols.HasRoom(static_cast<size_t>(staged) + n);
}

// Draws the wall pieces of queued column c as the column loop would have,
// through the thread's own column inputs.
static void DrawQueuedWalls(const wallcol_t &c)
{
    const wallrun_t &r = wallruns[c.run];
    const int x = c.x;
    const angle_t angle = (r.centerangle + xtoviewangle[x]) >> ANGLETOFINESHIFT;
    const int texturecolumn = static_cast<int>(
        (r.offset - ((static_cast<int64_t>(finetangent[angle & 4095]) * r.distance) >> FRACBITS)) >> FRACBITS);
    const int index =
        std::max(std::min((r.lightdiv == 1 ? c.scale : c.scale / r.lightdiv) >> LIGHTSCALESHIFT, MAXLIGHTSCALE - 1), 0);
    const lighttable_t *const lit = R_ColLight_Apply(r.bank, r.lights[index]);
    dc_colormap[0] = lit;
    dc_colormap[1] = r.brightrow ? colormaps : lit;
    dc_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(c.scale));
    dc_x = x;
    for (int part = 0; part < 3; ++part)
    {
        if (c.yl[part] > c.yh[part])
        {
            continue;
        }
        const int texnum = r.texture[part];
        dc_yl = c.yl[part];
        dc_yh = c.yh[part];
        dc_texturemid = r.texturemid[part];
        dc_texheight = textureheight[texnum] >> FRACBITS;
        dc_source = R_GetColumn(texnum, texturecolumn);
        dc_brightmap = texturebrightmap[texnum];
        r.func();
    }
}

// Draws columns first .. end - 1 through the thread's own column inputs,
// which are put back afterwards: code after the walk sees the values the
// walk left.
static void DrawWallColumns(uint32_t first, uint32_t end, int worker)
{
    const int x = dc_x, yl = dc_yl, yh = dc_yh, texheight = dc_texheight;
    const fixed_t iscale = dc_iscale, texturemid = dc_texturemid;
    const uint8_t *const source = dc_source, *const brightmap = dc_brightmap;
    const lighttable_t *const cm0 = dc_colormap[0], *const cm1 = dc_colormap[1];
    for (uint32_t i = first; i < end; ++i)
    {
        const wallcol_t &c = wallcols[i];
        if (c.yl[0] <= c.yh[0] || c.yl[1] <= c.yh[1] || c.yl[2] <= c.yh[2])
        {
            DrawQueuedWalls(c);
        }
    }
    dc_x = x;
    dc_yl = yl;
    dc_yh = yh;
    dc_texheight = texheight;
    dc_iscale = iscale;
    dc_texturemid = texturemid;
    dc_source = source;
    dc_brightmap = brightmap;
    dc_colormap[0] = cm0;
    dc_colormap[1] = cm1;
    const auto entry = [](uint32_t i) -> const wallcol_t & { return wallcols[i]; };
    const auto job_of = [](const wallcol_t &c, int side) { return static_cast<int>(wallruns[c.run].planejob[side]); };
    R_DrawQueuedFlats(first, end, 0, worker, entry, job_of, R_DrawFlatColumns);
    R_DrawQueuedFlats(first, end, 1, worker, entry, job_of, R_DrawFlatColumns);
}

void R_DeferWalls(bool on)
{
    R_EndWallDrain();
    deferwalls = on;
    wallruns.size = 0;
    wallcols.size = 0;
    staged = 0;
    if (on)
    {
        walldrain.take = DrawWallColumns;
        M_StartDrain(&walldrain, true);
    }
}

void R_EndWallDrain()
{
    if (M_DrainOpen(&walldrain))
    {
        FlushStage();
    }
    M_EndDrain(&walldrain, wallcols.size);
}

// One texture column of rows yl .. yh, drawn now.
static void DrawTextureColumn(int texnum, int texturecolumn, fixed_t mid, int yl, int yh)
{
    dc_yl = yl;
    dc_yh = yh;
    dc_texturemid = mid;
    dc_texheight = textureheight[texnum] >> FRACBITS;
    dc_source = R_GetColumn(texnum, texturecolumn);
    dc_brightmap = texturebrightmap[texnum];
    colfunc();
}

// The columns of the wall range: drawn now, or, while the helpers draw
// during the walk, clipped, marked and queued. The stepped values live in
// locals for the loop (the drawers and the light lookup called on the way
// could otherwise stand for a change of any of them) and go back to the
// range's state at the end.
static void RenderSegLoop()
{
    int texturecolumn = 0;
    // The light of a column follows from its scale alone: the row (and its
    // coloured-light exchange) is looked up again only when the step along
    // the light table changes.
    const int r = std::max(vid_resolution, 1);
    const int lastlight = MAXLIGHTSCALE - 1;
    const int bank = frontsector != nullptr ? frontsector->colbank : 0;
    const bool brightrow = fixedcolormap == nullptr && frame_brightmaps() && LevelUseFullBright;
    int lightindex = -1;
    const lighttable_t *lit = nullptr;

    const int stopx = rw_stopx;
    const int hbits = heightbits;
    const int64_t hunit = heightunit;
    const bool markc = markceiling;
    const bool markf = markfloor;
    visplane_t *const cplane = markc ? ceilingplane : nullptr;
    visplane_t *const fplane = markf ? floorplane : nullptr;
    uint16_t *const ctop = cplane != nullptr ? cplane->top() : nullptr;
    uint16_t *const cbottom = cplane != nullptr ? cplane->bottom() : nullptr;
    uint16_t *const ftop = fplane != nullptr ? fplane->top() : nullptr;
    uint16_t *const fbottom = fplane != nullptr ? fplane->bottom() : nullptr;
    const bool textured = segtextured;
    const angle_t centerangle = rw_centerangle;
    const int64_t offset = rw_offset;
    const int64_t distance = rw_distance;
    const int mid = midtexture;
    const int top = toptexture;
    const int bottom = bottomtexture;
    const bool solidwall = mid != 0 && backsector == nullptr;
    const bool masked = maskedtexture;
    int32_t *const maskedcols = maskedtexturecol;
    const fixed_t midmid = rw_midtexturemid;
    const fixed_t topmid = rw_toptexturemid;
    const fixed_t bottommid = rw_bottomtexturemid;
    lighttable_t *const *const lights = walllights;
    const fixed_t scalestep = rw_scalestep;
    const int64_t scalerem = rw_scalerem;
    const int64_t scalespan = rw_scalespan;
    const int64_t tstep = topstep;
    const int64_t bstep = bottomstep;
    const int64_t highstep = pixhighstep;
    const int64_t lowstep = pixlowstep;
    const int64_t topcorr = rw_worldtopcorr;
    const int64_t bottomcorr = rw_worldbottomcorr;
    const int64_t highcorr = have_pixhigh ? rw_worldhighcorr : 0;
    const int64_t lowcorr = have_pixlow ? rw_worldlowcorr : 0;
    const int vheight = viewheight;

    // Queued for the helpers while they draw during the walk (else drawn
    // now). The flat columns marked go with the queued columns; a plane with
    // columns marked otherwise is drawn by the plane phase.
    const bool queue = CanQueue(static_cast<size_t>(std::max(stopx - rw_x, 0)));
    int cjob = FLATJOB_NONE;
    int fjob = FLATJOB_NONE;
    if (cplane != nullptr)
    {
        cjob = queue ? R_FlatJob(cplane) : FLATJOB_NONE;
        (cjob >= 0 ? cplane->queued : cplane->direct) = true;
    }
    if (fplane != nullptr)
    {
        fjob = queue ? R_FlatJob(fplane) : FLATJOB_NONE;
        (fjob >= 0 ? fplane->queued : fplane->direct) = true;
    }
    uint32_t run = 0;
    if (queue)
    {
        wallrun_t w;
        w.func = colfunc;
        w.lights = lights;
        w.bank = bank;
        w.brightrow = brightrow;
        w.lightdiv = r;
        w.centerangle = centerangle;
        w.offset = offset;
        w.distance = distance;
        w.texture[WALL_TOP] = top;
        w.texture[WALL_MID] = solidwall ? mid : 0;
        w.texture[WALL_BOTTOM] = bottom;
        w.texturemid[WALL_TOP] = topmid;
        w.texturemid[WALL_MID] = midmid;
        w.texturemid[WALL_BOTTOM] = bottommid;
        w.planejob[0] = cjob;
        w.planejob[1] = fjob;
        // The composites are made here, on the walk's thread.
        for (int texnum : w.texture)
        {
            if (texnum != 0)
            {
                R_GetColumn(texnum, 0);
            }
        }
        wallruns.Push(w);
        run = static_cast<uint32_t>(wallruns.size - 1);
    }
    wallcol_t *q = stage + staged;
    bool queued = false;
    // The texture column of view column x.
    const auto column_of = [&](int x) __attribute__((always_inline)) {
        const angle_t angle = (centerangle + xtoviewangle[x]) >> ANGLETOFINESHIFT;
        return static_cast<int>(
            (offset - ((static_cast<int64_t>(finetangent[angle & 4095]) * distance) >> FRACBITS)) >> FRACBITS);
    };
    // While queuing, the last textured column and the last piece, whose
    // column inputs the walk leaves behind as drawing them would have.
    int lastx = -1;
    fixed_t lastscale = FRACUNIT;
    struct
    {
        int texnum = 0, x = 0, from = 0, to = 0;
        fixed_t mid = 0;
    } lastpiece;
    // A wall piece of column x: drawn now, or noted in the queued column.
    const auto piece = [&](int slot, int texnum, int texcol, fixed_t texmid, int from, int to, int x)
        __attribute__((always_inline)) {
            if (!queue)
            {
                DrawTextureColumn(texnum, texcol, texmid, from, to);
                return;
            }
            q->yl[slot] = static_cast<int16_t>(from);
            q->yh[slot] = static_cast<int16_t>(to);
            queued = true;
            lastpiece = {texnum, x, from, to, texmid};
        };

    fixed_t scale = rw_scale;
    int64_t tfrac = topfrac;
    int64_t bfrac = bottomfrac;
    int64_t high = pixhigh;
    int64_t low = pixlow;
    int64_t scaleerr = rw_scaleerr;
    bool solid = didsolidcol;

    int x = rw_x;
    for (; x < stopx; ++x)
    {
        int yl = static_cast<int>((tfrac + hunit - 1) >> hbits);
        int cclip = ceilingclip[x];
        int fclip = floorclip[x];
        yl = std::max(yl, cclip + 1);
        if (queue)
        {
            q->yl[0] = q->yl[1] = q->yl[2] = 1;
            q->yh[0] = q->yh[1] = q->yh[2] = 0;
            q->ptop[0] = q->ptop[1] = 1;
            q->pbot[0] = q->pbot[1] = 0;
            queued = false;
        }

        if (markc)
        {
            const int t = cclip + 1;
            const int b = std::min(yl - 1, fclip - 1);
            if (t <= b)
            {
                ctop[x] = static_cast<uint16_t>(t);
                cbottom[x] = static_cast<uint16_t>(b);
                if (cjob >= 0)
                {
                    q->ptop[0] = static_cast<int16_t>(t);
                    q->pbot[0] = static_cast<int16_t>(b);
                    queued = true;
                }
            }
            cclip = b;
        }

        const int yh = static_cast<int>(std::min<int64_t>(bfrac >> hbits, fclip - 1));

        if (markf)
        {
            const int t = std::max(yh, cclip) + 1;
            const int b = fclip - 1;
            if (t <= b)
            {
                ftop[x] = static_cast<uint16_t>(t);
                fbottom[x] = static_cast<uint16_t>(b);
                if (fjob >= 0)
                {
                    q->ptop[1] = static_cast<int16_t>(t);
                    q->pbot[1] = static_cast<int16_t>(b);
                    queued = true;
                }
            }
            fclip = t;
        }

        if (textured && queue)
        {
            if (masked)
            {
                texturecolumn = column_of(x);
            }
            lastx = x;
            lastscale = scale;
        }
        else if (textured)
        {
            texturecolumn = column_of(x);
            const int index = std::max(std::min((r == 1 ? scale : scale / r) >> LIGHTSCALESHIFT, lastlight), 0);
            if (index != lightindex)
            {
                lightindex = index;
                lit = R_ColLight_Apply(bank, lights[index]);
            }
            dc_colormap[0] = lit;
            dc_colormap[1] = brightrow ? colormaps : lit;
            dc_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
            dc_x = x;
        }

        if (solidwall)
        {
            if (yl <= yh)
            {
                piece(WALL_MID, mid, texturecolumn, midmid, yl, yh, x);
            }
            cclip = vheight;
            fclip = -1;
        }
        else
        {
            if (top != 0)
            {
                const int m = static_cast<int>(std::min<int64_t>(high >> hbits, fclip - 1));
                high += highstep;
                if (m >= yl)
                {
                    piece(WALL_TOP, top, texturecolumn, topmid, yl, m, x);
                    cclip = m;
                }
                else
                {
                    cclip = yl - 1;
                }
            }
            else if (markc)
            {
                cclip = yl - 1;
            }

            if (bottom != 0)
            {
                const int m = static_cast<int>(std::max<int64_t>((low + hunit - 1) >> hbits, cclip + 1));
                low += lowstep;
                if (m <= yh)
                {
                    piece(WALL_BOTTOM, bottom, texturecolumn, bottommid, m, yh, x);
                    fclip = m;
                }
                else
                {
                    fclip = yh + 1;
                }
            }
            else if (markf)
            {
                fclip = yh + 1;
            }

            if ((markc || markf) && fclip <= cclip + 1)
            {
                solidcol[x] = 1;
                solid = true;
            }
            if (masked)
            {
                maskedcols[x] = texturecolumn;
            }
        }
        ceilingclip[x] = cclip;
        floorclip[x] = fclip;
        if (queued)
        {
            q->run = run;
            q->scale = scale;
            q->x = static_cast<int16_t>(x);
            if (++staged == 32)
            {
                FlushStage();
            }
            q = stage + staged;
        }

        scale += scalestep;
        tfrac += tstep;
        bfrac += bstep;
        if (scalerem != 0)
        {
            scaleerr += scalerem;
            if (scaleerr >= scalespan)
            {
                scaleerr -= scalespan;
                ++scale;
                tfrac -= topcorr;
                bfrac -= bottomcorr;
                high -= highcorr;
                low -= lowcorr;
            }
            else if (scaleerr <= -scalespan)
            {
                scaleerr += scalespan;
                --scale;
                tfrac += topcorr;
                bfrac += bottomcorr;
                high += highcorr;
                low += lowcorr;
            }
        }
    }
    if (queue)
    {
        FlushStage();
        if (lastx >= 0)
        {
            const int index =
                std::max(std::min((r == 1 ? lastscale : lastscale / r) >> LIGHTSCALESHIFT, lastlight), 0);
            lit = R_ColLight_Apply(bank, lights[index]);
            dc_colormap[0] = lit;
            dc_colormap[1] = brightrow ? colormaps : lit;
            dc_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(lastscale));
            dc_x = lastx;
        }
        if (lastpiece.texnum != 0)
        {
            dc_yl = lastpiece.from;
            dc_yh = lastpiece.to;
            dc_texturemid = lastpiece.mid;
            dc_texheight = textureheight[lastpiece.texnum] >> FRACBITS;
            dc_source = R_GetColumn(lastpiece.texnum, column_of(lastpiece.x));
            dc_brightmap = texturebrightmap[lastpiece.texnum];
        }
    }
    rw_x = x;
    rw_scale = scale;
    topfrac = tfrac;
    bottomfrac = bfrac;
    pixhigh = high;
    pixlow = low;
    rw_scaleerr = scaleerr;
    didsolidcol = solid;
}

void R_StoreWallRange(int start, int stop)
{
    ++MKRender.segs;
    if (ds_p == drawsegs + maxdrawsegs)
    {
        const int32_t newmax = maxdrawsegs != 0 ? maxdrawsegs * 2 : 128;
        const ptrdiff_t used = ds_p - drawsegs;
        drawsegs = static_cast<drawseg_t *>(Grow(drawsegs, static_cast<size_t>(newmax) * sizeof(drawseg_t)));
        ds_p = drawsegs + used;
        maxdrawsegs = newmax;
    }
    if (start >= viewwidth || start > stop)
    {
        I_Error("Bad R_RenderWallRange: %i to %i", start, stop);
    }

    side_t *sidedef = curline->sidedef;
    linedef = curline->linedef;
    linedef->flags |= ML_MAPPED;
    if (automapactive && !automap_overlay)
    {
        return;
    }

    // A seg without length cannot be measured; it draws nothing.
    const int64_t length = curline->length;
    if (length == 0)
    {
        return;
    }
    const int64_t x1 = curline->vertex1->rx;
    const int64_t y1 = curline->vertex1->ry;
    const int64_t dx = (curline->vertex2->rx - x1) >> 1;
    const int64_t dy = (curline->vertex2->ry - y1) >> 1;
    const int64_t vx = (viewx - x1) >> 1;
    const int64_t vy = (viewy - y1) >> 1;
    rw_distance = static_cast<fixed_t>(std::clamp<int64_t>(((dy * vx - dx * vy) / length) * 2, INT32_MIN, INT32_MAX));

    drawseg_t *ds = ds_p;
    ds->curline = curline;
    ds->x1 = start;
    ds->x2 = stop;
    rw_x = start;
    rw_stopx = stop + 1;

    const ptrdiff_t used = lastopening - openings;
    ReserveOpenings(static_cast<int64_t>(used) + 4LL * (stop + 1 - start));

    SetPrecision(frontsector);

    rw_centerangle = viewangle - curline->renderangle;
    rw_scale = ds->scale1 = R_ScaleFromGlobalAngle(start, rw_centerangle, rw_distance);
    rw_scalespan = stop - start;
    if (rw_scalespan == 0)
    {
        ds->scale2 = ds->scale1;
        rw_scalestep = 0;
        rw_scalerem = 0;
    }
    else
    {
        ds->scale2 = R_ScaleFromGlobalAngle(stop, rw_centerangle, rw_distance);
        const int64_t diff = static_cast<int64_t>(ds->scale2) - ds->scale1;
        rw_scalestep = static_cast<fixed_t>(diff / rw_scalespan);
        rw_scalerem = diff % rw_scalespan;
    }
    rw_scaleerr = 0;
    ds->scalestep = rw_scalestep;

    const fixed_t f = frontsector->interpfloorheight;
    const fixed_t c = frontsector->interpceilingheight;
    worldtop = static_cast<int64_t>(c) - viewz;
    worldbottom = static_cast<int64_t>(f) - viewz;
    midtexture = toptexture = bottomtexture = 0;
    maskedtexture = false;
    ds->maskedtexturecol = nullptr;
    ds->sprtopclip = nullptr;
    ds->sprbottomclip = nullptr;

    if (backsector == nullptr)
    {
        midtexture = texturetranslation[sidedef->midtexture];
        markfloor = markceiling = true;
        if (linedef->flags & ML_DONTPEGBOTTOM)
        {
            rw_midtexturemid = f + textureheight[sidedef->midtexture] - viewz;
        }
        else
        {
            rw_midtexturemid = static_cast<fixed_t>(worldtop);
        }
        rw_midtexturemid += sidedef->rowoffset;
        ds->silhouette = SIL_BOTH;
        ds->sprtopclip = screenheightarray;
        ds->sprbottomclip = negonearray;
        ds->bsilheight = INT32_MAX;
        ds->tsilheight = INT32_MIN;
    }
    else
    {
        const fixed_t bf = backsector->interpfloorheight;
        const fixed_t bc = backsector->interpceilingheight;
        worldlow = static_cast<int64_t>(bf) - viewz;
        worldhigh = static_cast<int64_t>(bc) - viewz;

        if (linedef->rendertic == gametic && linedef->renderflags == RF_SOLID)
        {
            ds->silhouette = SIL_BOTH;
            ds->bsilheight = INT32_MAX;
            ds->tsilheight = INT32_MIN;
            ds->sprtopclip = screenheightarray;
            ds->sprbottomclip = negonearray;
        }
        else
        {
            ds->silhouette = 0;
            if (bf < f)
            {
                ds->silhouette = SIL_BOTTOM;
                ds->bsilheight = f;
            }
            else if (bf > viewz)
            {
                ds->silhouette = SIL_BOTTOM;
                ds->bsilheight = INT32_MAX;
            }
            if (bc > c)
            {
                ds->silhouette |= SIL_TOP;
                ds->tsilheight = c;
            }
            else if (bc < viewz)
            {
                ds->silhouette |= SIL_TOP;
                ds->tsilheight = INT32_MIN;
            }
        }

        if (frontsector->ceilingpic == skyflatnum && backsector->ceilingpic == skyflatnum)
        {
            worldtop = worldhigh;
        }

        markfloor = !(bf == f && backsector->floorpic == frontsector->floorpic &&
                      backsector->lightlevel == frontsector->lightlevel &&
                      backsector->colbank == frontsector->colbank && backsector->special == frontsector->special);
        markceiling = !(worldhigh == worldtop && SameCeiling(backsector, frontsector));
        if (bc <= f || bf >= c)
        {
            markceiling = markfloor = true;
        }

        if (worldhigh < worldtop)
        {
            toptexture = texturetranslation[sidedef->toptexture];
            if (linedef->flags & ML_DONTPEGTOP)
            {
                rw_toptexturemid = static_cast<fixed_t>(worldtop);
            }
            else
            {
                rw_toptexturemid = bc + textureheight[sidedef->toptexture] - viewz;
            }
        }
        if (f < bf)
        {
            bottomtexture = texturetranslation[sidedef->bottomtexture];
            rw_bottomtexturemid =
                (linedef->flags & ML_DONTPEGBOTTOM) ? static_cast<fixed_t>(worldtop) : static_cast<fixed_t>(worldlow);
        }
        rw_toptexturemid += sidedef->rowoffset;
        rw_bottomtexturemid += sidedef->rowoffset;

        if (sidedef->midtexture != 0)
        {
            maskedtexture = true;
            maskedtexturecol = lastopening - rw_x;
            ds->maskedtexturecol = maskedtexturecol;
            lastopening += rw_stopx - rw_x;
        }
    }

    segtextured = midtexture != 0 || toptexture != 0 || bottomtexture != 0 || maskedtexture;
    if (segtextured)
    {
        rw_offset = static_cast<fixed_t>(static_cast<uint32_t>(sidedef->textureoffset) +
                                         static_cast<uint32_t>(curline->offset) +
                                         static_cast<uint32_t>(2 * ((dx * vx + dy * vy) / length)));
        if (fixedcolormap == nullptr)
        {
            const int light = std::clamp((frontsector->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0,
                                         LIGHTLEVELS - 1);
            walllights = scalelight[light];
        }
        else
        {
            walllights = scalelightfixed;
        }
    }

    if (f >= viewz)
    {
        markfloor = false;
    }
    if (c <= viewz && frontsector->ceilingpic != skyflatnum)
    {
        markceiling = false;
    }

    worldtop >>= invhgtbits;
    worldbottom >>= invhgtbits;
    rw_worldtopcorr = worldtop >> FRACBITS;
    rw_worldbottomcorr = worldbottom >> FRACBITS;
    topstep = -((static_cast<int64_t>(rw_scalestep) * worldtop) >> FRACBITS);
    topfrac = (static_cast<int64_t>(centeryfrac) >> invhgtbits) - ((worldtop * rw_scale) >> FRACBITS);
    bottomstep = -((static_cast<int64_t>(rw_scalestep) * worldbottom) >> FRACBITS);
    bottomfrac = (static_cast<int64_t>(centeryfrac) >> invhgtbits) - ((worldbottom * rw_scale) >> FRACBITS);
    have_pixhigh = false;
    have_pixlow = false;
    if (backsector != nullptr)
    {
        worldhigh >>= invhgtbits;
        worldlow >>= invhgtbits;
        rw_worldhighcorr = worldhigh >> FRACBITS;
        rw_worldlowcorr = worldlow >> FRACBITS;
        if (worldhigh < worldtop)
        {
            pixhigh = (static_cast<int64_t>(centeryfrac) >> invhgtbits) - ((worldhigh * rw_scale) >> FRACBITS);
            pixhighstep = -((static_cast<int64_t>(rw_scalestep) * worldhigh) >> FRACBITS);
            have_pixhigh = true;
        }
        if (worldlow > worldbottom)
        {
            pixlow = (static_cast<int64_t>(centeryfrac) >> invhgtbits) - ((worldlow * rw_scale) >> FRACBITS);
            pixlowstep = -((static_cast<int64_t>(rw_scalestep) * worldlow) >> FRACBITS);
            have_pixlow = true;
        }
    }

    if (markceiling)
    {
        if (ceilingplane != nullptr)
        {
            ceilingplane = R_CheckPlane(ceilingplane, rw_x, rw_stopx - 1);
        }
        else
        {
            markceiling = false;
        }
    }
    if (markfloor)
    {
        if (floorplane != nullptr)
        {
            if (markceiling && floorplane == ceilingplane)
            {
                floorplane = R_DupPlane(ceilingplane, rw_x, rw_stopx - 1);
            }
            else
            {
                floorplane = R_CheckPlane(floorplane, rw_x, rw_stopx - 1);
            }
        }
        else
        {
            markfloor = false;
        }
    }

    didsolidcol = false;
    RenderSegLoop();

    if (backsector != nullptr && didsolidcol)
    {
        if (!(ds->silhouette & SIL_BOTTOM))
        {
            ds->silhouette |= SIL_BOTTOM;
            ds->bsilheight = backsector->floorheight;
        }
        if (!(ds->silhouette & SIL_TOP))
        {
            ds->silhouette |= SIL_TOP;
            ds->tsilheight = backsector->ceilingheight;
        }
    }
    if (((ds->silhouette & SIL_TOP) || maskedtexture) && ds->sprtopclip == nullptr)
    {
        memcpy(lastopening, ceilingclip + start, sizeof(int32_t) * static_cast<size_t>(rw_stopx - start));
        ds->sprtopclip = lastopening - start;
        lastopening += rw_stopx - start;
    }
    if (((ds->silhouette & SIL_BOTTOM) || maskedtexture) && ds->sprbottomclip == nullptr)
    {
        memcpy(lastopening, floorclip + start, sizeof(int32_t) * static_cast<size_t>(rw_stopx - start));
        ds->sprbottomclip = lastopening - start;
        lastopening += rw_stopx - start;
    }
    if (maskedtexture && !(ds->silhouette & SIL_TOP))
    {
        ds->silhouette |= SIL_TOP;
        ds->tsilheight = INT32_MIN;
    }
    if (maskedtexture && !(ds->silhouette & SIL_BOTTOM))
    {
        ds->silhouette |= SIL_BOTTOM;
        ds->bsilheight = INT32_MAX;
    }
    ++ds_p;
}
