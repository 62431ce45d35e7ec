// The view window and every table that depends on its size: window
// position and size in the frame buffer, projection, angle-to-column
// tables, per-row slopes for every look offset, weapon-sprite scale,
// scale-light rows, the mirror table of mirrored levels, and the view
// border drawn around a reduced window. All divisions, tangents and
// searches happen here, once per change; the frame code only reads the
// tables.
// Depends on: the frame buffer and its sizes (i_video), fixed point and the
// fine tangent table, the light tables (r_light), the drawers (r_draw), the
// 2D drawer (border pictures and flat), the lump cache, patch strings, the
// game mode, the status bar's redraw flag and the frame being drawn
// (v_frame).

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "d_iwad.h"
#include "deh_str.h"
#include "i_system.h"
#include "i_video.h"
#include "p_local.h"
#include "r_draw.h"
#include "r_flatlump.h"
#include "r_light.h"
#include "r_main.h"
#include "v_frame.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Configuration ----

int vid_fov = 90;
int dp_screen_size = 10;
int dp_detail_level = 0;
int gp_flip_levels = 0;

// ---- Requests ----

int setblocks = 10;
int setdetail = 0;
int setsizeneeded = 0;

// ---- Tables ----

int detailshift;
int scaledviewwidth;
int viewheight;
int viewwidth;
int scaledviewwidth_nonwide;
int viewwidth_nonwide;
int viewwindowx;
int viewwindowy;
int centerx;
int centery;
fixed_t centerxfrac;
fixed_t centeryfrac;
fixed_t centerxfrac_nonwide;
float fovdiff = 1.0f;
fixed_t fovscale;
fixed_t projection;

int columnofs[MAXWIDTH];
pixel_t *ylookup[MAXHEIGHT];
int viewangletox[FINEANGLES / 2];
angle_t xtoviewangle[MAXWIDTH + 1];
angle_t linearskyangle[MAXWIDTH + 1];
angle_t clipangle;
int max_project_slope;
fixed_t pspritescale;
fixed_t pspriteiscale;
int32_t screenheightarray[MAXWIDTH];
fixed_t *yslopes[LOOKDIRS];
fixed_t *yslope;
int flipscreenwidth[MAXWIDTH];
int *flipviewwidth = flipscreenwidth;

pixel_t *background_buffer;

static constexpr double PI = 3.14159265358979323846;

// Height of the status bar in frame rows.
static int StatusBarHeight()
{
    return 32 * vid_resolution;
}

void R_SetViewSize(int blocks, int detail)
{
    setsizeneeded = 1;
    setblocks = blocks;
    setdetail = detail;
}

// Window size and position for the requested screen size and detail.
static void SetWindowSize(int blocks)
{
    const int r = vid_resolution;
    if (blocks >= 11)
    {
        scaledviewwidth = SCREENWIDTH;
        scaledviewwidth_nonwide = NONWIDEWIDTH;
        viewheight = SCREENHEIGHT;
    }
    else if (blocks == 10)
    {
        scaledviewwidth = SCREENWIDTH;
        scaledviewwidth_nonwide = NONWIDEWIDTH;
        viewheight = SCREENHEIGHT - StatusBarHeight();
    }
    else
    {
        scaledviewwidth_nonwide = blocks * 32 * r;
        viewheight = ((blocks * 168 / 10) & ~7) * r;
        if (vid_widescreen)
        {
            // The reduced window keeps the shape of the full view above
            // the status bar.
            const int step = 8 * r;
            const int wide = (viewheight * SCREENWIDTH) / (SCREENHEIGHT - StatusBarHeight());
            scaledviewwidth = std::min(wide / step * step, SCREENWIDTH);
        }
        else
        {
            scaledviewwidth = scaledviewwidth_nonwide;
        }
    }
    viewwidth = scaledviewwidth >> detailshift;
    viewwidth_nonwide = scaledviewwidth_nonwide >> detailshift;
}

// The horizontal field of view in degrees: the setting itself, or in wide
// screen the angle that the frame's shape gives for the setting's height.
static double HorizontalFieldOfView()
{
    if (!vid_widescreen)
    {
        return vid_fov;
    }
    const double focal = SCREENHEIGHT * 1.2 / std::tan(vid_fov * 0.82 * PI / 360.0);
    return std::atan(SCREENWIDTH / focal) * 360.0 / PI;
}

static void SetProjection()
{
    fovdiff = 90.0f / static_cast<float>(vid_fov);
    const double h = HorizontalFieldOfView();
    const int index = static_cast<int>(std::trunc((h * 8192.0 / 360.0) * 0.5 + 2048.0));
    fovscale = finetangent[std::clamp(index, 0, FINEANGLES / 2 - 1)];

    centerx = viewwidth / 2;
    centery = viewheight / 2;
    centerxfrac = centerx * FRACUNIT;
    centeryfrac = centery * FRACUNIT;
    centerxfrac_nonwide = (viewwidth_nonwide / 2) * FRACUNIT;
    projection = FixedDiv(centerxfrac, fovscale);
}

static void SetWindowAddressing()
{
    viewwindowx = (SCREENWIDTH - scaledviewwidth) >> 1;
    for (int x = 0; x < scaledviewwidth; ++x)
    {
        columnofs[x] = (viewwindowx + x) * SCREENHEIGHT;
    }
    viewwindowy = scaledviewwidth == SCREENWIDTH
                      ? 0
                      : (SCREENHEIGHT - StatusBarHeight() - viewheight) >> 1;
    for (int y = 0; y < viewheight; ++y)
    {
        ylookup[y] = I_VideoBuffer != nullptr ? I_VideoBuffer + viewwindowy + y : nullptr;
    }
}

// The full field of view in fine angles (8192 = 360 degrees) that the
// projection shows across the 4:3 width.
static double FullFieldAngle()
{
    if (vid_fov == 90 && centerxfrac == centerxfrac_nonwide)
    {
        return 2048.0;
    }
    if (centerxfrac_nonwide == 0)
    {
        return 2048.0;
    }
    const double ratio = static_cast<double>(centerxfrac) * std::tan(vid_fov * PI / 360.0) /
                         static_cast<double>(centerxfrac_nonwide);
    return std::trunc(std::atan(ratio) * 8192.0 / PI);
}

static void SetAngleTables()
{
    // Columns are kept within 0 .. viewwidth: a run x1 .. x2 - 1 taken
    // from this table then never leaves the view.
    for (int i = 0; i < FINEANGLES / 2; ++i)
    {
        const fixed_t t = finetangent[i];
        int x;
        if (t > fovscale)
        {
            x = 0;
        }
        else if (t < -fovscale)
        {
            x = viewwidth;
        }
        else
        {
            const int64_t position =
                static_cast<int64_t>(centerxfrac) + 0xFFFF - FixedMul(t, projection);
            x = static_cast<int>(std::clamp<int64_t>(position >> FRACBITS, 0, viewwidth));
        }
        viewangletox[i] = x;
    }

    // S: the sky angle step per drawn column, without perspective.
    const int32_t per_column = (SCREENWIDTH * 64) / viewwidth;
    const int32_t per_unit = 0x40000000 / (NONWIDEWIDTH * 64);
    const float product = static_cast<float>(per_column * per_unit);
    const int64_t step = static_cast<int64_t>(std::trunc(product / fovdiff));

    for (int x = 0; x <= viewwidth; ++x)
    {
        // The first index whose column is at or left of x; the table does
        // not increase, so a binary search finds it.
        int lo = 0;
        int hi = FINEANGLES / 2;
        while (lo < hi)
        {
            const int mid = (lo + hi) / 2;
            if (viewangletox[mid] <= x)
            {
                hi = mid;
            }
            else
            {
                lo = mid + 1;
            }
        }
        xtoviewangle[x] = (static_cast<angle_t>(lo) << ANGLETOFINESHIFT) - ANG90;
        linearskyangle[x] = static_cast<angle_t>(static_cast<uint64_t>((centerx - x) * step));
    }
    clipangle = xtoviewangle[0];

    const double q = FullFieldAngle();
    max_project_slope = 16;
    for (int k = 1; k <= 15; ++k)
    {
        if (std::atan(static_cast<double>(k)) * 8192.0 / PI - q >= 1024.0)
        {
            max_project_slope = k;
            break;
        }
    }
}

static void SetSpriteScales()
{
    pspritescale = static_cast<fixed_t>((static_cast<int64_t>(viewwidth_nonwide) << FRACBITS) / 320);
    pspriteiscale = viewwidth_nonwide > 0 ? 0x1400000 / viewwidth_nonwide : 0;
    for (int x = 0; x < viewwidth; ++x)
    {
        screenheightarray[x] = viewheight;
    }
}

// A row's slope depends only on its distance from its look offset's
// centre row, so every look offset reads one table of slopes by signed
// distance: a few hundred divisions instead of one per row per offset, and
// a few kilobytes touched instead of a megabyte.
static std::vector<fixed_t> slope_by_distance;

static void SetSlopes()
{
    const fixed_t num = FixedMul(FixedDiv(FRACUNIT, fovscale), (viewwidth << detailshift) << 15);
    const int k = std::min(dp_screen_size, 11) * vid_resolution;
    const auto centre = [&](int look) { return viewheight / 2 + (look * k) / 10; };
    const int highest = std::max(centre(LOOKDIRMAX), centre(-LOOKDIRMIN));
    const int lowest = std::min(centre(LOOKDIRMAX), centre(-LOOKDIRMIN));
    // Entry j holds the slope of a row j - highest rows from its centre.
    const int size = std::max(viewheight, 1) + highest - lowest;
    slope_by_distance.assign(static_cast<size_t>(size), 0);
    for (int j = 0; j < size; ++j)
    {
        const int d = j - highest;
        const fixed_t distance = std::abs(d * FRACUNIT) + FRACUNIT / 2;
        slope_by_distance[static_cast<size_t>(j)] = FixedDiv(num, distance);
    }
    for (int look = -LOOKDIRMIN; look <= LOOKDIRMAX; ++look)
    {
        yslopes[look + LOOKDIRMIN] = slope_by_distance.data() + (highest - centre(look));
    }
    yslope = yslopes[LOOKDIRMIN];
}

// Light rows of walls and sprites by scale, for the new width.
static void SetScaleLight()
{
    if (scalelight == nullptr || colormaps == nullptr)
    {
        return;
    }
    const int width = viewwidth_nonwide << detailshift;
    for (int32_t i = 0; i < LIGHTLEVELS; ++i)
    {
        const int32_t start = ((LIGHTLEVELS - LIGHTBRIGHT - i) * 2 * NUMCOLORMAPS) / LIGHTLEVELS;
        for (int32_t s = 0; s < MAXLIGHTSCALE; ++s)
        {
            const int32_t dist = width > 0 ? ((s * NONWIDEWIDTH) / width) >> 1 : 0;
            const int32_t level = std::clamp(start - dist, 0, NUMCOLORMAPS - 1);
            scalelight[i][s] = colormaps + static_cast<size_t>(level) * 256;
        }
    }
}

static void SetMirror()
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        flipscreenwidth[x] = gp_flip_levels ? SCREENWIDTH - 1 - x : x;
    }
    flipviewwidth = gp_flip_levels ? flipscreenwidth + (SCREENWIDTH - scaledviewwidth) : flipscreenwidth;
}

void R_ExecuteSetViewSize()
{
    // The phases of a frame being drawn read the tables it began with: a
    // change asked for inside it (by a key or a menu row handled in the
    // frame's network step) waits for the next frame's start.
    if (V_DrawingFrame())
    {
        setsizeneeded = 1;
        return;
    }
    setsizeneeded = 0;
    // The view's window may take rows others kept.
    V_MarkWritten(V_EVERY_ROW);

    // Sizes outside the menus' range would give an empty or negative window.
    const int blocks = std::clamp(setblocks, 3, 15);
    detailshift = std::clamp(setdetail, 0, 1);

    SetWindowSize(blocks);
    SetProjection();
    R_SetDrawFuncs(detailshift);
    SetWindowAddressing();

    if (background_buffer != nullptr)
    {
        Z_Free(background_buffer);
        background_buffer = nullptr;
    }

    SetAngleTables();
    SetSpriteScales();
    SetSlopes();
    SetScaleLight();
    SetMirror();

    R_FillBackScreen();
    st_fullupdate = 1;
}

// ---- View border ----

void R_FillBackScreen()
{
    if (SCREENWIDTH == scaledviewwidth)
    {
        return;
    }
    if (background_buffer == nullptr)
    {
        background_buffer = static_cast<pixel_t *>(
            Z_Malloc(sizeof(pixel_t) * static_cast<size_t>(SCREENAREA), PU_STATIC, nullptr));
        memset(background_buffer, 0, sizeof(pixel_t) * static_cast<size_t>(SCREENAREA));
    }

    // The flat is copied so that a short lump still tiles safely.
    const char *flat_name = DEH_String(gamemode == mode_commercial ? "GRNROCK" : "FLOOR7_2");
    // Data without it leaves the border black.
    const lumpindex_t flat_lump = W_OptionalLump(flat_name);
    uint8_t flat[R_FLAT_BYTES] = {};
    if (flat_lump >= 0)
    {
        R_CopyFlat(flat_lump, W_CacheLumpNum(flat_lump, PU_STATIC), flat);
        W_ReleaseLumpNum(flat_lump);
    }

    static constexpr const char *border_names[8] = {"brdr_t",  "brdr_b",  "brdr_l",  "brdr_r",
                                                    "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
    const char *names[8];
    const patch_t *pictures[8];
    for (int i = 0; i < 8; ++i)
    {
        names[i] = DEH_String(border_names[i]);
        pictures[i] = V_CacheOptionalPatchName(names[i], PU_STATIC);
    }
    const patch_t *top = pictures[0];
    const patch_t *bottom = pictures[1];
    const patch_t *left = pictures[2];
    const patch_t *right = pictures[3];

    dest_screen = background_buffer;

    V_FillFlat(0, SCREENHEIGHT - StatusBarHeight(), SCREENWIDTH, flat, background_buffer);

    const int r = vid_resolution;
    const int x = viewwindowx / r - WIDESCREENDELTA;
    const int y = viewwindowy / r;
    const int w = scaledviewwidth / r;
    const int h = viewheight / r;
    for (int i = 0; i < w; i += 8)
    {
        V_DrawPatch(x + i, y - 8, top);
        V_DrawPatch(x + i, y + h, bottom);
    }
    for (int j = 0; j < h; j += 8)
    {
        V_DrawPatch(x - 8, y + j, left);
        V_DrawPatch(x + w, y + j, right);
    }
    V_DrawPatch(x - 8, y - 8, pictures[4]);
    V_DrawPatch(x + w, y - 8, pictures[5]);
    V_DrawPatch(x - 8, y + h, pictures[6]);
    V_DrawPatch(x + w, y + h, pictures[7]);

    dest_screen = I_VideoBuffer;
    for (const char *name : names)
    {
        W_ReleaseLumpName(name);
    }
}

void R_VideoErase(int x, int y, int columns, int rows)
{
    if (background_buffer == nullptr || I_VideoBuffer == nullptr || columns <= 0 || rows <= 0)
    {
        return;
    }
    const int x1 = std::max(x, 0);
    const int x2 = std::min(x + columns, SCREENWIDTH);
    const int y1 = std::max(y, 0);
    const int y2 = std::min(y + rows, SCREENHEIGHT);
    if (x1 >= x2 || y1 >= y2)
    {
        return;
    }
    V_MarkWritten(y2);
    for (int column = x1; column < x2; ++column)
    {
        const size_t offset = static_cast<size_t>(column) * static_cast<size_t>(SCREENHEIGHT) + y1;
        memcpy(I_VideoBuffer + offset, background_buffer + offset,
               sizeof(pixel_t) * static_cast<size_t>(y2 - y1));
    }
}
