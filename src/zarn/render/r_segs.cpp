// Wall segments and draw segments: the run set-up (distance, exact scale
// stepping, texture mid-lines, plane marking, silhouettes) and the column
// loop that draws the upper, middle and lower walls front to back.
// Depends on: r_bsp (current seg and sectors, solidcol, the subsector's
// planes), r_main (view values and tables), r_plane (plane checks), r_draw
// (colfunc and its dc_ inputs), r_data (textures), r_light (scalelight), the
// coloured-light banks, the automap's flags, the options as the frame being
// drawn sees them (r_drawopts).

#include "r_segs.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

#include "am_map.h"
#include "i_system.h"
#include "m_drain.h"
#include "p_mapdata.h"
#include "p_tick.h"
#include "r_bands.h"
#include "r_bsp.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "r_flatcols.h"
#include "r_light.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_things.h"

drawseg_t *drawsegs;
int32_t maxdrawsegs;
drawseg_t *ds_p;

int32_t *openings;
int32_t maxopenings;
int32_t *lastopening;

int32_t ceilingclip[MAXWIDTH];
int32_t floorclip[MAXWIDTH];

int32_t rw_x;
int32_t rw_stopx;
angle_t rw_normalangle;
fixed_t rw_distance;

// Largest wall scale and row precision by the height class of the front
// sector (taller sectors need more integer bits for their rows).
struct scale_value_t
{
    fixed_t max_scale;
    int32_t height_bits;
};
static constexpr scale_value_t scale_values[8] = {
    {0x8000000, 12}, {0x4000000, 12}, {0x4000000, 11}, {0x2000000, 11},
    {0x2000000, 10}, {0x1000000, 10}, {0x1000000, 9},  {0x800000, 9},
};

static fixed_t max_rwscale = 0x8000000;
static int heightbits = 12;
static int64_t heightunit = 1 << 12;
static int invhgtbits = 4;
static int lastheight;

static angle_t rw_centerangle;
static fixed_t rw_offset;
static fixed_t rw_scale;
static fixed_t rw_scalestep;
static int64_t rw_scalerem;
static int64_t rw_scaleerr;
static int64_t rw_scalespan64;

static int64_t worldtop;
static int64_t worldbottom;
static int64_t worldhigh;
static int64_t worldlow;
static int64_t topfrac, topstep, bottomfrac, bottomstep;
static int64_t pixhigh, pixhighstep, pixlow, pixlowstep;
static bool have_pixhigh;
static bool have_pixlow;
static int64_t rw_worldtopcorr, rw_worldbottomcorr, rw_worldhighcorr, rw_worldlowcorr;

static int toptexture;
static int midtexture;
static int bottomtexture;
static bool maskedtexture;
static bool segtextured;
static bool markfloor;
static bool markceiling;
static bool didsolidcol;
static fixed_t rw_toptexturemid;
static fixed_t rw_midtexturemid;
static fixed_t rw_bottomtexturemid;
static int32_t *maskedtexturecol;

static fixed_t ClampToFixed(int64_t v)
{
    return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Draws rows yl .. yh of view column dc_x from one texture column through
// colfunc; the light rows and dc_iscale are already set for the column.
static void DrawWallPart(int yl, int yh, fixed_t texturemid, int texnum, int texcol)
{
    // The clip arrays keep every row inside the view; the test guards the
    // drawers against a wall set up from inconsistent data.
    if (yl > yh || yl < 0 || yh >= viewheight)
    {
        return;
    }
    dc_source = R_GetColumn(texnum, texcol);
    if (dc_source == nullptr)
    {
        return;
    }
    dc_texheight = textureheight[texnum] >> FRACBITS;
    const uint8_t *bright = texturebrightmap != nullptr ? texturebrightmap[texnum] : nullptr;
    dc_brightmap = bright != nullptr ? bright : no_brightmap;
    dc_texturemid = texturemid;
    dc_yl = yl;
    dc_yh = yh;
    colfunc();
}

static void GrowOpenings(int64_t need)
{
    if (need <= maxopenings)
    {
        return;
    }
    int64_t newmax = maxopenings == 0 ? 16384 : maxopenings;
    while (newmax < need)
    {
        newmax *= 2;
    }
    if (newmax > INT32_MAX / 2)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes",
                static_cast<unsigned long long>(newmax) * sizeof(int32_t));
    }
    int32_t *old = openings;
    const ptrdiff_t used = old != nullptr ? lastopening - old : 0;
    auto *fresh = static_cast<int32_t *>(I_Realloc(old, static_cast<size_t>(newmax) * sizeof(int32_t)));
    if (old != nullptr && fresh != old)
    {
        // Move every stored pointer into the old array by the same distance;
        // the shared full-height arrays are not part of it.
        const auto move = [&](int32_t *&p, int32_t x1) {
            if (p == nullptr)
            {
                return;
            }
            const uintptr_t at = reinterpret_cast<uintptr_t>(p) + static_cast<uintptr_t>(x1) * sizeof(int32_t);
            const uintptr_t lo = reinterpret_cast<uintptr_t>(old);
            const uintptr_t hi = lo + static_cast<uintptr_t>(used) * sizeof(int32_t);
            if (at >= lo && at < hi)
            {
                p = reinterpret_cast<int32_t *>(reinterpret_cast<uintptr_t>(p) - lo
                                                + reinterpret_cast<uintptr_t>(fresh));
            }
        };
        for (drawseg_t *ds = drawsegs; ds < ds_p; ++ds)
        {
            move(ds->sprtopclip, ds->x1);
            move(ds->sprbottomclip, ds->x1);
            move(ds->maskedtexturecol, ds->x1);
        }
        if (maskedtexturecol != nullptr)
        {
            move(maskedtexturecol, rw_x);
        }
    }
    openings = fresh;
    lastopening = fresh + used;
    maxopenings = static_cast<int32_t>(newmax);
}

static fixed_t ScaleFromGlobalAngle(int x, angle_t drawangle)
{
    const int64_t num = (static_cast<int64_t>(finesine[(xtoviewangle[x] + viewangle - drawangle) >> ANGLETOFINESHIFT])
                         * projection)
                        >> 16;
    const int64_t num_shifted = static_cast<int64_t>(static_cast<int32_t>(num)) << detailshift;
    const int32_t n = static_cast<int32_t>(num_shifted);
    const int32_t den = static_cast<int32_t>(
        (static_cast<int64_t>(finesine[(xtoviewangle[x] + ANG90) >> ANGLETOFINESHIFT]) * rw_distance) >> 16);
    if ((n >> 16) < den)
    {
        const fixed_t scale = FixedDiv(n, den);
        return std::clamp<fixed_t>(scale, 256, max_rwscale);
    }
    return max_rwscale;
}

static void SetHeightPrecision(sector_t *sec)
{
    const uint32_t diff = static_cast<uint32_t>(sec->interp_ceiling_height)
                          - static_cast<uint32_t>(sec->interp_floor_height);
    int h = static_cast<int32_t>(diff) >> FRACBITS;
    if (h < 1)
    {
        h = 1;
    }
    if (h == lastheight)
    {
        return;
    }
    lastheight = h;
    int index;
    if (h == sec->cached_height)
    {
        index = sec->scale_index;
    }
    else
    {
        sec->cached_height = h;
        index = 0;
        for (int v = h >> 8; v != 0; v >>= 1)
        {
            ++index;
        }
        sec->scale_index = index;
    }
    index = std::clamp(index, 0, 7);
    max_rwscale = scale_values[index].max_scale;
    heightbits = scale_values[index].height_bits;
    heightunit = int64_t{1} << heightbits;
    invhgtbits = 16 - heightbits;
}

static void WrapColumn(int texnum, int &texcol)
{
    const int width = texturewidth[texnum];
    if (width <= 0)
    {
        texcol = 0;
        return;
    }
    if ((width & (width - 1)) == 0)
    {
        texcol &= width - 1;
    }
    else
    {
        while (texcol < 0)
        {
            texcol += width;
        }
        texcol %= width;
    }
}

// ---- Walls and flats drawn by the helpers during the walk ----
// When the frame is drawn in bands, the column loop only clips and marks;
// each column's drawn parts and the rows of the flat planes it marks are
// queued with the scale of the column, and the helper threads draw the
// queued columns while the walk goes on, working out the texture column,
// the light rows and the step exactly as the loop would have. Opaque wall
// pieces never share a pixel with each other or with the planes, a
// plane's column is final once marked, and a flat pixel's texel follows
// from its row and column alone, so the order they are drawn in does not
// matter; the skies are drawn once the walk and the queue are done.

// What the columns of one run share.
struct WallRun
{
    columnfunc_t draw;
    angle_t centerangle;
    fixed_t distance;
    fixed_t offset;
    lighttable_t **lights;
    const lighttable_t *fixedcm;
    int colorbank;
    int texture[3];  // upper, middle, lower
    fixed_t texturemid[3];
    int32_t planejob[2];  // flat jobs of the ceiling and floor marked, or FLATJOB_NONE
};

// A queued column: rows yl[i] .. yh[i] of wall part i, and rows ptop[i] ..
// pbot[i] of the run's ceiling (0) and floor (1) plane (none when the first
// is greater).
struct WallCol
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

static M_BlockStore<WallRun> wallruns;
static M_BlockStore<WallCol> wallcols;
static bool queuewalls;  // this frame queues its wall columns
static bool queueplanes; // and its flat columns (the queue is drawn)
static columnfunc_t walldraw;
static drain_t walldrain;

void R_ClearWallQueue()
{
    wallruns.size = 0;
    wallcols.size = 0;
    walldraw = R_RecordDrawer(colfunc);
    queuewalls = walldraw != nullptr && R_BandCount() > 1;
    queueplanes = false;
}

// Draws queued column c exactly as the column loop would have.
static void DrawQueuedColumn(const WallCol &c, drawcolumn_t &d, int lightdiv)
{
    const WallRun &r = wallruns[c.run];
    const int x = c.x;
    const angle_t angle = (r.centerangle + xtoviewangle[x]) >> ANGLETOFINESHIFT;
    const int64_t t = (static_cast<int64_t>(finetangent[angle & (FINEANGLES / 2 - 1)]) * r.distance) >> 16;
    const int texcol = static_cast<int32_t>(static_cast<uint32_t>(r.offset) - static_cast<uint32_t>(t)) >> FRACBITS;
    if (r.fixedcm != nullptr)
    {
        d.colormap[0] = d.colormap[1] = r.fixedcm;
    }
    else
    {
        const int scaled = lightdiv == 1 ? c.scale : c.scale / lightdiv;
        const int index = std::clamp(scaled >> LIGHTSCALESHIFT, 0, MAXLIGHTSCALE - 1);
        d.colormap[0] = r.colorbank > 0 ? R_ColLight_Apply(r.colorbank, r.lights[index]) : r.lights[index];
        d.colormap[1] = frame_brightmaps() ? colormaps : d.colormap[0];
    }
    d.iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(c.scale));
    d.x = x;
    d.draw = r.draw;
    for (int part = 0; part < 3; ++part)
    {
        if (c.yl[part] > c.yh[part])
            continue;
        const int texnum = r.texture[part];
        int col = texcol;
        WrapColumn(texnum, col);
        d.source = R_GetColumn(texnum, col);
        if (d.source == nullptr)
            continue;
        d.texheight = textureheight[texnum] >> FRACBITS;
        const uint8_t *bright = texturebrightmap != nullptr ? texturebrightmap[texnum] : nullptr;
        d.brightmap = bright != nullptr ? bright : no_brightmap;
        d.texturemid = r.texturemid[part];
        d.yl = c.yl[part];
        d.yh = c.yh[part];
        d.draw(d);
    }
}

static void DrawQueuedColumns(uint32_t first, uint32_t end, int worker)
{
    const int lightdiv = std::max(vid_resolution, 1);
    drawcolumn_t d;
    for (uint32_t i = first; i < end; ++i)
    {
        const WallCol &c = wallcols[i];
        if (c.yl[0] <= c.yh[0] || c.yl[1] <= c.yh[1] || c.yl[2] <= c.yh[2])
            DrawQueuedColumn(c, d, lightdiv);
    }
    const auto entry = [](uint32_t i) -> const WallCol & { return wallcols[i]; };
    const auto job_of = [](const WallCol &c, int side) { return static_cast<int>(wallruns[c.run].planejob[side]); };
    R_DrawQueuedFlats(first, end, 0, worker, entry, job_of, R_DrawFlatColumns);
    R_DrawQueuedFlats(first, end, 1, worker, entry, job_of, R_DrawFlatColumns);
}

void R_StartWallDrain(bool draw)
{
    if (!queuewalls)
        return;
    walldrain.take = DrawQueuedColumns;
    queueplanes = draw;
    M_StartDrain(&walldrain, draw);
}

void R_EndWallDrain()
{
    M_EndDrain(&walldrain, wallcols.size);
}

// Queues the run's walls: the run's shared values, and the composites of
// its textures made now, on the calling thread; the flat jobs of the
// planes it marks.
static uint32_t QueueRun(int ceilingjob, int floorjob)
{
    WallRun r;
    r.draw = walldraw;
    r.centerangle = rw_centerangle;
    r.distance = rw_distance;
    r.offset = rw_offset;
    r.lights = walllights;
    r.fixedcm = fixedcolormap;
    r.colorbank = frontsector->color_bank;
    r.texture[WALL_TOP] = toptexture;
    r.texture[WALL_MID] = midtexture;
    r.texture[WALL_BOTTOM] = bottomtexture;
    r.texturemid[WALL_TOP] = rw_toptexturemid;
    r.texturemid[WALL_MID] = rw_midtexturemid;
    r.texturemid[WALL_BOTTOM] = rw_bottomtexturemid;
    r.planejob[0] = ceilingjob;
    r.planejob[1] = floorjob;
    for (int texnum : r.texture)
    {
        if (texnum != 0)
            R_GetColumn(texnum, 0);
    }
    wallruns.Push(r);
    return static_cast<uint32_t>(wallruns.size - 1);
}

// What the column loop needs of one wall texture to find a column's texels
// without a call per column: made when the texture is first drawn in the
// run (the opaque composite may be built then).
struct WallTexture
{
    int texnum = 0;
    const uint8_t *composite = nullptr;  // null until first drawn
    const uint32_t *columnofs = nullptr;
    int width = 0;
    int widthmask = -1;  // width - 1 for a power-of-two width, else -1
    int32_t height = 0;
    const uint8_t *brightmap = no_brightmap;
};

static void PrepareWallTexture(WallTexture &w)
{
    const int texnum = w.texnum;
    R_GetColumn(texnum, 0);
    w.composite = texturecomposite2[texnum];
    w.columnofs = texturecolumnofs2[texnum];
    w.width = texturewidth[texnum];
    w.widthmask = w.width > 0 && (w.width & (w.width - 1)) == 0 ? w.width - 1 : -1;
    w.height = textureheight[texnum] >> FRACBITS;
    const uint8_t *bright = texturebrightmap != nullptr ? texturebrightmap[texnum] : nullptr;
    w.brightmap = bright != nullptr ? bright : no_brightmap;
}

// Texture column texcol of w, wrapped into its width as R_GetColumn wraps.
static inline const uint8_t *WallColumnSource(const WallTexture &w, int texcol)
{
    if (w.widthmask >= 0)
    {
        return w.composite + w.columnofs[texcol & w.widthmask];
    }
    if (w.width <= 0)
    {
        return R_GetColumn(w.texnum, 0);
    }
    int col = texcol % w.width;
    if (col < 0)
    {
        col += w.width;
    }
    return w.composite + w.columnofs[col];
}

// Draws the columns of one run (or queues them) and marks its floor and
// ceiling rows. The stepped values live in locals for the loop: stores to
// the clip and plane arrays would otherwise make the compiler reload them.
static void RenderSegLoop(int first, int stop)
{
    // Queued while the walk is being drained and the queue has room for
    // the run (else drawn now: the pieces are disjoint, so the helpers may
    // draw others meanwhile).
    const bool queue = queuewalls && M_DrainOpen(&walldrain) && wallruns.HasRoom(1) &&
                       wallcols.HasRoom(static_cast<size_t>(std::max(stop - first, 0)));
    // The flat columns marked go with the queued columns; a plane with
    // columns marked otherwise is drawn by the plane phase.
    int ceilingjob = FLATJOB_NONE;
    int floorjob = FLATJOB_NONE;
    if (markceiling)
    {
        if (queue && queueplanes)
            ceilingjob = R_FlatJob(ceilingplane);
        (ceilingjob >= 0 ? ceilingplane->queued : ceilingplane->direct) = true;
    }
    if (markfloor)
    {
        if (queue && queueplanes)
            floorjob = R_FlatJob(floorplane);
        (floorjob >= 0 ? floorplane->queued : floorplane->direct) = true;
    }
    const bool queueflats = ceilingjob >= 0 || floorjob >= 0;
    const uint32_t run = queue && (segtextured || queueflats) ? QueueRun(ceilingjob, floorjob) : 0;
    const int hbits = heightbits;
    const int64_t hunit = heightunit;
    fixed_t scale = rw_scale;
    int64_t top_frac = topfrac;
    int64_t bottom_frac = bottomfrac;
    int64_t pix_high = pixhigh;
    int64_t pix_low = pixlow;
    int64_t scaleerr = rw_scaleerr;
    const int lightdiv = std::max(vid_resolution, 1);
    const int colorbank = frontsector->color_bank;

    // Drawn now: through the record drawer of colfunc with a column record
    // made here (through colfunc and the dc_ inputs for a drawer without
    // one). The light rows, step and column of x are set in d before its
    // parts are drawn.
    const columnfunc_t draw = queue ? nullptr : R_RecordDrawer(colfunc);
    drawcolumn_t d = {};
    d.draw = draw;
    d.translation = dc_translation;
    d.fuzzpos = &fuzzpos;
    WallTexture walltex[3];
    walltex[WALL_TOP].texnum = toptexture;
    walltex[WALL_MID].texnum = midtexture;
    walltex[WALL_BOTTOM].texnum = bottomtexture;
    const lighttable_t *const fixedcm = fixedcolormap;
    const lighttable_t *const brightcm = frame_brightmaps() ? colormaps : nullptr;
    lighttable_t **const lights = walllights;
    const int lightshift = LIGHTSCALESHIFT;
    const int lightmax = MAXLIGHTSCALE - 1;
    const angle_t centerangle = rw_centerangle;
    const fixed_t distance = rw_distance;
    const uint32_t offset = static_cast<uint32_t>(rw_offset);
    const bool textured = segtextured;

    // A part of column x: drawn now, or noted in the queued column. Queued
    // columns are made in a small array and copied to the queue 32 at a
    // time: the helpers read the queue's newest entries while it grows, so
    // its lines are slow to write, and a column made in place there would
    // wait for them at every copy.
    WallCol stage[32];
    int staged = 0;
    WallCol *q = stage;
    bool queued = false;
    const auto flush = [&] {
        wallcols.PushMany(stage, static_cast<size_t>(staged));
        staged = 0;
        M_PublishDrain(&walldrain, wallcols.size);
    };
    // Inlined: a call per part would cost more than the short columns.
    const auto part = [&](int slot, int yl, int yh, fixed_t texturemid, int texnum,
                          int texcol) __attribute__((always_inline)) {
        if (!queue)
        {
            if (draw == nullptr)
            {
                int col = texcol;
                WrapColumn(texnum, col);
                DrawWallPart(yl, yh, texturemid, texnum, col);
                return;
            }
            // The rows DrawWallPart would draw.
            if (yl > yh || yl < 0 || yh >= viewheight)
                return;
            WallTexture &w = walltex[slot];
            if (w.composite == nullptr)
                PrepareWallTexture(w);
            d.source = WallColumnSource(w, texcol);
            d.texheight = w.height;
            d.brightmap = w.brightmap;
            d.texturemid = texturemid;
            d.yl = yl;
            d.yh = yh;
            draw(d);
            return;
        }
        // The same rows DrawWallPart would draw.
        if (yl > yh || yl < 0 || yh >= viewheight)
            return;
        q->yl[slot] = static_cast<int16_t>(yl);
        q->yh[slot] = static_cast<int16_t>(yh);
        queued = true;
    };

    for (int x = first; x < stop; ++x)
    {
        const int cc = ceilingclip[x];
        const int fc = floorclip[x];
        if (queue)
        {
            q->yl[0] = q->yl[1] = q->yl[2] = 1;
            q->yh[0] = q->yh[1] = q->yh[2] = 0;
            q->ptop[0] = q->ptop[1] = 1;
            q->pbot[0] = q->pbot[1] = 0;
            queued = false;
        }

        int yl = static_cast<int>((top_frac + hunit - 1) >> hbits);
        if (yl < cc + 1)
        {
            yl = cc + 1;
        }
        if (markceiling)
        {
            const int bottom = std::min(yl - 1, fc - 1);
            if (cc + 1 <= bottom)
            {
                ceilingplane->top[x] = static_cast<uint16_t>(cc + 1);
                ceilingplane->bottom[x] = static_cast<uint16_t>(bottom);
                if (ceilingjob >= 0)
                {
                    q->ptop[0] = static_cast<int16_t>(cc + 1);
                    q->pbot[0] = static_cast<int16_t>(bottom);
                    queued = true;
                }
            }
            ceilingclip[x] = bottom;
        }

        int yh = static_cast<int>(bottom_frac >> hbits);
        if (yh >= fc)
        {
            yh = fc - 1;
        }
        if (markfloor)
        {
            const int top = std::max(yh, ceilingclip[x]) + 1;
            if (top <= fc - 1)
            {
                floorplane->top[x] = static_cast<uint16_t>(top);
                floorplane->bottom[x] = static_cast<uint16_t>(fc - 1);
                if (floorjob >= 0)
                {
                    q->ptop[1] = static_cast<int16_t>(top);
                    q->pbot[1] = static_cast<int16_t>(fc - 1);
                    queued = true;
                }
            }
            floorclip[x] = top;
        }

        int texcol = 0;
        if (textured && (!queue || maskedtexture))
        {
            const angle_t angle = (centerangle + xtoviewangle[x]) >> ANGLETOFINESHIFT;
            const int64_t t = (static_cast<int64_t>(finetangent[angle & (FINEANGLES / 2 - 1)]) * distance) >> 16;
            texcol = static_cast<int32_t>(offset - static_cast<uint32_t>(t)) >> FRACBITS;
        }
        if (textured && !queue)
        {
            const lighttable_t *cm = fixedcm;
            const lighttable_t *cmbright = fixedcm;
            if (cm == nullptr)
            {
                // At 1x the light index needs no division.
                int index = (lightdiv == 1 ? scale : scale / lightdiv) >> lightshift;
                index = std::clamp(index, 0, lightmax);
                // Bank 0 is the plain light (the call would give the row back).
                cm = colorbank > 0 ? R_ColLight_Apply(colorbank, lights[index]) : lights[index];
                cmbright = brightcm != nullptr ? brightcm : cm;
            }
            const fixed_t iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
            if (draw != nullptr)
            {
                d.colormap[0] = cm;
                d.colormap[1] = cmbright;
                d.iscale = iscale;
                d.x = x;
            }
            else
            {
                dc_colormap[0] = cm;
                dc_colormap[1] = cmbright;
                dc_iscale = iscale;
                dc_x = x;
            }
        }
        if (midtexture != 0)
        {
            part(WALL_MID, yl, yh, rw_midtexturemid, midtexture, texcol);
            ceilingclip[x] = viewheight;
            floorclip[x] = -1;
        }
        else
        {
            if (toptexture != 0)
            {
                int mid = static_cast<int>(pix_high >> hbits);
                pix_high += pixhighstep;
                if (mid >= floorclip[x])
                {
                    mid = floorclip[x] - 1;
                }
                if (mid >= yl)
                {
                    part(WALL_TOP, yl, mid, rw_toptexturemid, toptexture, texcol);
                    ceilingclip[x] = mid;
                }
                else
                {
                    ceilingclip[x] = yl - 1;
                }
            }
            else if (markceiling)
            {
                ceilingclip[x] = yl - 1;
            }

            if (bottomtexture != 0)
            {
                int mid = static_cast<int>((pix_low + hunit - 1) >> hbits);
                pix_low += pixlowstep;
                if (mid <= ceilingclip[x])
                {
                    mid = ceilingclip[x] + 1;
                }
                if (mid <= yh)
                {
                    part(WALL_BOTTOM, mid, yh, rw_bottomtexturemid, bottomtexture, texcol);
                    floorclip[x] = mid;
                }
                else
                {
                    floorclip[x] = yh + 1;
                }
            }
            else if (markfloor)
            {
                floorclip[x] = yh + 1;
            }

            if ((markceiling || markfloor) && ceilingclip[x] + 1 >= floorclip[x])
            {
                solidcol[x] = 1;
                didsolidcol = true;
            }
            if (maskedtexture)
            {
                maskedtexturecol[x] = texcol;
            }
        }
        if (queued)
        {
            q->run = run;
            q->scale = scale;
            q->x = static_cast<int16_t>(x);
            if (++staged == 32)
                flush();
            q = stage + staged;
        }

        scale += rw_scalestep;
        top_frac += topstep;
        bottom_frac += bottomstep;
        if (rw_scalerem != 0)
        {
            scaleerr += rw_scalerem;
            if (scaleerr >= rw_scalespan64)
            {
                scaleerr -= rw_scalespan64;
                scale += 1;
                top_frac -= rw_worldtopcorr;
                bottom_frac -= rw_worldbottomcorr;
                if (have_pixhigh)
                {
                    pix_high -= rw_worldhighcorr;
                }
                if (have_pixlow)
                {
                    pix_low -= rw_worldlowcorr;
                }
            }
            else if (scaleerr <= -rw_scalespan64)
            {
                scaleerr += rw_scalespan64;
                scale -= 1;
                top_frac += rw_worldtopcorr;
                bottom_frac += rw_worldbottomcorr;
                if (have_pixhigh)
                {
                    pix_high += rw_worldhighcorr;
                }
                if (have_pixlow)
                {
                    pix_low += rw_worldlowcorr;
                }
            }
        }
    }
    if (queue)
        flush();
    rw_x = stop;
    rw_scale = scale;
    topfrac = top_frac;
    bottomfrac = bottom_frac;
    pixhigh = pix_high;
    pixlow = pix_low;
    rw_scaleerr = scaleerr;
}

static void StoreWallRange(int first, int stop)
{
    MKRender.segs++;
    if (ds_p == drawsegs + maxdrawsegs)
    {
        const int32_t newmax = maxdrawsegs ? maxdrawsegs * 2 : 128;
        const ptrdiff_t used = ds_p - drawsegs;
        drawsegs = static_cast<drawseg_t *>(I_Realloc(drawsegs, static_cast<size_t>(newmax) * sizeof(drawseg_t)));
        ds_p = drawsegs + used;
        maxdrawsegs = newmax;
    }
    if (first >= viewwidth || stop - 1 < first)
    {
        I_Error("Bad R_RenderWallRange: %i to %i", first, stop - 1);
    }
    linedef->flags |= ML_MAPPED;
    if (automapactive && !automap_overlay)
    {
        return;
    }

    const seg_t *seg = curline;
    const int64_t dx = (static_cast<int64_t>(seg->v2->draw_x) - seg->v1->draw_x) >> 1;
    const int64_t dy = (static_cast<int64_t>(seg->v2->draw_y) - seg->v1->draw_y) >> 1;
    const int64_t vx = (static_cast<int64_t>(viewx) - seg->v1->draw_x) >> 1;
    const int64_t vy = (static_cast<int64_t>(viewy) - seg->v1->draw_y) >> 1;
    const int64_t len = seg->length != 0 ? seg->length : 1;
    rw_normalangle = seg->render_angle + ANG90;
    rw_distance = ClampToFixed(2 * ((dy * vx - dx * vy) / len));

    drawseg_t *ds = ds_p;
    ds->curline = curline;
    ds->x1 = first;
    ds->x2 = stop - 1;
    rw_x = first;
    rw_stopx = stop;
    maskedtexturecol = nullptr;

    GrowOpenings((lastopening - openings) + 4 * static_cast<int64_t>(stop - first));

    SetHeightPrecision(frontsector);

    rw_scale = ds->scale1 = ScaleFromGlobalAngle(first, seg->render_angle);
    rw_scalespan64 = stop - 1 - first;
    if (stop - 1 > first)
    {
        ds->scale2 = ScaleFromGlobalAngle(stop - 1, seg->render_angle);
        const int64_t d = static_cast<int64_t>(ds->scale2) - ds->scale1;
        rw_scalestep = static_cast<fixed_t>(d / rw_scalespan64);
        rw_scalerem = d % rw_scalespan64;
    }
    else
    {
        ds->scale2 = ds->scale1;
        rw_scalestep = 0;
        rw_scalerem = 0;
    }
    rw_scaleerr = 0;
    ds->scalestep = rw_scalestep;

    worldtop = static_cast<int64_t>(frontsector->interp_ceiling_height) - viewz;
    worldbottom = static_cast<int64_t>(frontsector->interp_floor_height) - viewz;
    toptexture = midtexture = bottomtexture = 0;
    maskedtexture = false;
    ds->maskedtexturecol = nullptr;

    if (backsector == nullptr)
    {
        midtexture = texturetranslation[sidedef->mid_texture];
        markfloor = markceiling = true;
        int64_t mid = (linedef->flags & ML_DONTPEGBOTTOM)
                          ? static_cast<int64_t>(frontsector->interp_floor_height)
                                + textureheight[sidedef->mid_texture] - viewz
                          : worldtop;
        rw_midtexturemid = static_cast<fixed_t>(static_cast<uint32_t>(mid) + static_cast<uint32_t>(sidedef->row_offset));
        ds->silhouette = SIL_BOTH;
        ds->sprtopclip = screenheightarray;
        ds->sprbottomclip = negonearray;
        ds->bsilheight = INT32_MAX;
        ds->tsilheight = INT32_MIN;
        segtextured = midtexture != 0;
    }
    else
    {
        ds->sprtopclip = ds->sprbottomclip = nullptr;
        ds->silhouette = SIL_NONE;
        const fixed_t ff = frontsector->interp_floor_height;
        const fixed_t fcl = frontsector->interp_ceiling_height;
        const fixed_t bf = backsector->interp_floor_height;
        const fixed_t bc = backsector->interp_ceiling_height;
        if (linedef->r_flags & RL_CLOSED)
        {
            ds->silhouette = SIL_BOTH;
            ds->sprtopclip = screenheightarray;
            ds->sprbottomclip = negonearray;
            ds->bsilheight = INT32_MAX;
            ds->tsilheight = INT32_MIN;
        }
        else
        {
            if (ff > bf)
            {
                ds->silhouette = SIL_BOTTOM;
                ds->bsilheight = ff;
            }
            else if (bf > viewz)
            {
                ds->silhouette = SIL_BOTTOM;
                ds->bsilheight = INT32_MAX;
            }
            if (fcl < bc)
            {
                ds->silhouette |= SIL_TOP;
                ds->tsilheight = fcl;
            }
            else if (bc < viewz)
            {
                ds->silhouette |= SIL_TOP;
                ds->tsilheight = INT32_MIN;
            }
        }

        worldhigh = static_cast<int64_t>(bc) - viewz;
        worldlow = static_cast<int64_t>(bf) - viewz;
        if (frontsector->ceiling_pic == skyflatnum && backsector->ceiling_pic == skyflatnum)
        {
            worldtop = worldhigh;
        }

        markfloor = !(worldlow == worldbottom && backsector->floor_pic == frontsector->floor_pic
                      && backsector->light_level == frontsector->light_level
                      && backsector->color_bank == frontsector->color_bank);
        markceiling = !(worldhigh == worldtop && backsector->ceiling_pic == frontsector->ceiling_pic
                        && backsector->light_level == frontsector->light_level
                        && backsector->color_bank == frontsector->color_bank);
        if (bc <= ff || bf >= fcl)
        {
            markceiling = markfloor = true;
        }

        if (worldhigh < worldtop)
        {
            toptexture = texturetranslation[sidedef->top_texture];
            const int64_t mid = (linedef->flags & ML_DONTPEGTOP)
                                    ? worldtop
                                    : static_cast<int64_t>(bc) + textureheight[sidedef->top_texture] - viewz;
            rw_toptexturemid = static_cast<fixed_t>(static_cast<uint32_t>(mid)
                                                    + static_cast<uint32_t>(sidedef->row_offset));
        }
        if (worldlow > worldbottom)
        {
            bottomtexture = texturetranslation[sidedef->bottom_texture];
            const int64_t mid = (linedef->flags & ML_DONTPEGBOTTOM) ? worldtop : worldlow;
            rw_bottomtexturemid = static_cast<fixed_t>(static_cast<uint32_t>(mid)
                                                       + static_cast<uint32_t>(sidedef->row_offset));
        }
        if (sidedef->mid_texture != 0)
        {
            maskedtexture = true;
            maskedtexturecol = lastopening - first;
            ds->maskedtexturecol = maskedtexturecol;
            lastopening += stop - first;
        }
        segtextured = toptexture != 0 || bottomtexture != 0 || maskedtexture;
    }

    if (segtextured)
    {
        rw_offset = static_cast<fixed_t>(static_cast<uint32_t>(seg->offset)
                                         + static_cast<uint32_t>(sidedef->texture_offset)
                                         + static_cast<uint32_t>(2 * static_cast<int32_t>((dx * vx + dy * vy) / len)));
        rw_centerangle = viewangle - seg->render_angle;
        if (fixedcolormap == nullptr)
        {
            const int light = (frontsector->light_level >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT
                              + seg->fake_contrast;
            walllights = scalelight[std::clamp(light, 0, LIGHTLEVELS - 1)];
        }
    }
    if (frontsector->interp_floor_height >= viewz)
    {
        markfloor = false;
    }
    if (frontsector->interp_ceiling_height <= viewz && frontsector->ceiling_pic != skyflatnum)
    {
        markceiling = false;
    }

    worldtop >>= invhgtbits;
    worldbottom >>= invhgtbits;
    const int64_t c = static_cast<int64_t>(centeryfrac) >> invhgtbits;
    topfrac = c - ((worldtop * rw_scale) >> 16);
    topstep = -((worldtop * rw_scalestep) >> 16);
    bottomfrac = c - ((worldbottom * rw_scale) >> 16);
    bottomstep = -((worldbottom * rw_scalestep) >> 16);
    rw_worldtopcorr = worldtop >> 16;
    rw_worldbottomcorr = worldbottom >> 16;
    have_pixhigh = have_pixlow = false;
    if (backsector != nullptr)
    {
        worldhigh >>= invhgtbits;
        worldlow >>= invhgtbits;
        if (worldhigh < worldtop)
        {
            pixhigh = c - ((worldhigh * rw_scale) >> 16);
            pixhighstep = -((worldhigh * rw_scalestep) >> 16);
            rw_worldhighcorr = worldhigh >> 16;
            have_pixhigh = true;
        }
        if (worldlow > worldbottom)
        {
            pixlow = c - ((worldlow * rw_scale) >> 16);
            pixlowstep = -((worldlow * rw_scalestep) >> 16);
            rw_worldlowcorr = worldlow >> 16;
            have_pixlow = true;
        }
    }

    // Planes, ceiling first: widen the subsector's plane over this run, or
    // take a fresh one where its columns are already marked.
    bool ceilingchecked = false;
    if (markceiling)
    {
        if (ceilingplane == nullptr)
        {
            markceiling = false;
        }
        else
        {
            ceilingplane = R_CheckPlane(ceilingplane, first, stop - 1);
            ceilingchecked = true;
        }
    }
    if (markfloor)
    {
        if (floorplane == nullptr)
        {
            markfloor = false;
        }
        else if (ceilingchecked && floorplane == ceilingplane)
        {
            floorplane = R_DupPlane(ceilingplane->height, ceilingplane->flat, ceilingplane->lightlevel,
                                    ceilingplane->colorbank, first, stop - 1);
        }
        else
        {
            floorplane = R_CheckPlane(floorplane, first, stop - 1);
        }
    }

    didsolidcol = false;
    RenderSegLoop(first, stop);

    if (backsector != nullptr && didsolidcol)
    {
        if (!(ds->silhouette & SIL_BOTTOM))
        {
            ds->silhouette |= SIL_BOTTOM;
            ds->bsilheight = backsector->floor_height;
        }
        if (!(ds->silhouette & SIL_TOP))
        {
            ds->silhouette |= SIL_TOP;
            ds->tsilheight = backsector->ceiling_height;
        }
    }
    if (ds->sprtopclip == nullptr && ((ds->silhouette & SIL_TOP) || maskedtexture))
    {
        std::memcpy(lastopening, ceilingclip + first, sizeof(int32_t) * static_cast<size_t>(stop - first));
        ds->sprtopclip = lastopening - first;
        lastopening += stop - first;
    }
    if (ds->sprbottomclip == nullptr && ((ds->silhouette & SIL_BOTTOM) || maskedtexture))
    {
        std::memcpy(lastopening, floorclip + first, sizeof(int32_t) * static_cast<size_t>(stop - first));
        ds->sprbottomclip = lastopening - first;
        lastopening += stop - first;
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
    ds_p++;
}

void R_ClipWallSegment(int first, int last, int solid)
{
    while (first < last)
    {
        if (solidcol[first])
        {
            const void *p = std::memchr(solidcol + first, 0, static_cast<size_t>(last - first));
            if (p == nullptr)
            {
                return;
            }
            first = static_cast<int>(static_cast<const uint8_t *>(p) - solidcol);
            continue;
        }
        const void *p = std::memchr(solidcol + first, 1, static_cast<size_t>(last - first));
        const int stop = p != nullptr ? static_cast<int>(static_cast<const uint8_t *>(p) - solidcol) : last;
        StoreWallRange(first, stop);
        if (solid)
        {
            std::memset(solidcol + first, 1, static_cast<size_t>(stop - first));
        }
        first = stop;
    }
}

void R_ShutdownSegs()
{
    free(drawsegs);
    drawsegs = ds_p = nullptr;
    maxdrawsegs = 0;
    free(openings);
    openings = lastopening = nullptr;
    maxopenings = 0;
}
