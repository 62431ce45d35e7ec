// The view window: R_ExecuteSetViewSize turns the requested screen size,
// detail level, wide-screen mode and field of view into the size-dependent
// tables of r_main.h, and R_FillBackScreen draws the border around a
// reduced view.
// Depends on: the frame buffer and its size (i_video), the angle tables,
// the drawers, the light tables (r_light), the 2D drawer (border
// pictures), zone memory, screenshots (i_shot), the status bar (redraw
// request), the mirrored-levels setting, the frame being drawn (v_frame).

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "d_settings.h"
#include "i_shot.h"
#include "i_system.h"
#include "r_flatlump.h"
#include "r_light.h"
#include "r_main.h"
#include "sb_bar.h"
#include "v_frame.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int setblocks = 10;
int setdetail;
int setsizeneeded;

int scaledviewwidth;
int scaledviewwidth_nonwide;
int viewwidth;
int viewwidth_nonwide;
int viewheight;
int detailshift;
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

// The window size of setblocks at resolution r.
static void WindowSize(int blocks, int r)
{
    const int sbar = SBARHEIGHT * r;
    if (blocks >= 11)
    {
        scaledviewwidth = SCREENWIDTH;
        scaledviewwidth_nonwide = NONWIDEWIDTH;
        viewheight = SCREENHEIGHT;
        return;
    }
    if (blocks == 10)
    {
        scaledviewwidth = SCREENWIDTH;
        scaledviewwidth_nonwide = NONWIDEWIDTH;
        viewheight = SCREENHEIGHT - sbar;
        return;
    }
    scaledviewwidth_nonwide = blocks * 32 * r;
    viewheight = (blocks * 161 / 10) * r;
    if (vid_widescreen)
    {
        const int unit = 16 * r;
        int width = viewheight * SCREENWIDTH / (SCREENHEIGHT - sbar) + unit - 1;
        width -= width % unit;
        scaledviewwidth = std::min(width, SCREENWIDTH);
    }
    else
    {
        scaledviewwidth = scaledviewwidth_nonwide;
    }
}

// The smallest fine angle whose view column is at or left of x (the table
// does not increase).
static int FirstAngleAtOrLeftOf(int x)
{
    int lo = 0;
    int hi = FINEANGLES / 2 - 1;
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
    return lo;
}

static void AngleTables()
{
    // Half the view in fine-angle units, for the sprite side culling.
    int d;
    if (vid_fov == 90 && centerxfrac == centerxfrac_nonwide)
    {
        d = 2048;
    }
    else
    {
        d = static_cast<int>(std::atan(centerxfrac * std::tan(vid_fov * M_PI / 360.0) / centerxfrac_nonwide) *
                             8192 / M_PI);
    }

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
            const int64_t product = (static_cast<int64_t>(t) * projection) >> FRACBITS;
            const int64_t pos = (static_cast<int64_t>(centerxfrac) + 0xFFFF - product) >> FRACBITS;
            x = static_cast<int>(std::clamp<int64_t>(pos, -1, viewwidth + 1));
        }
        viewangletox[i] = x;
    }

    const int64_t step64 = static_cast<int64_t>((SCREENWIDTH << 6) / viewwidth) *
                           (0x40000000 / (NONWIDEWIDTH << 6));
    const int step = static_cast<int>(static_cast<float>(step64) / fovdiff);
    for (int x = 0; x <= viewwidth; ++x)
    {
        const int i = FirstAngleAtOrLeftOf(x);
        xtoviewangle[x] = (static_cast<angle_t>(i) << ANGLETOFINESHIFT) - ANG90;
        linearskyangle[x] = static_cast<angle_t>(viewwidth / 2) * static_cast<angle_t>(step) -
                            static_cast<angle_t>(x) * static_cast<angle_t>(step);
    }
    clipangle = xtoviewangle[0];

    max_project_slope = 16;
    for (int n = 1; n <= 15; ++n)
    {
        if (8192.0 * std::atan(static_cast<double>(n)) / M_PI - d >= 1024.0)
        {
            max_project_slope = n;
            break;
        }
    }
}

// A row's plane distance factor depends only on its distance from its
// look direction's horizon, so every look direction reads one table by
// signed distance: a few hundred divisions instead of one per row per
// direction, and a few kilobytes touched instead of a megabyte.
static std::vector<fixed_t> slope_by_distance;

static void PlaneSlopes()
{
    const int64_t num = (static_cast<int64_t>(FixedDiv(FRACUNIT, fovscale)) *
                         (static_cast<int64_t>(viewwidth << detailshift) << 15)) >>
                        FRACBITS;
    const fixed_t clamped = static_cast<fixed_t>(std::clamp<int64_t>(num, INT32_MIN, INT32_MAX));
    const int s = std::min(dp_screen_size, 11) * vid_resolution;
    const auto horizon = [&](int j) { return viewheight / 2 + ((j - LOOKDIRMIN) * s) / 10; };
    const int highest = std::max(horizon(LOOKDIRS - 1), horizon(0));
    const int lowest = std::min(horizon(LOOKDIRS - 1), horizon(0));
    // Entry i holds the factor of a row i - highest rows from its horizon.
    const int size = std::max(viewheight, 1) + highest - lowest;
    slope_by_distance.assign(static_cast<size_t>(size), 0);
    for (int i = 0; i < size; ++i)
    {
        const fixed_t dy = std::abs(IntToFixed(i - highest)) + FRACUNIT / 2;
        slope_by_distance[static_cast<size_t>(i)] = FixedDiv(clamped, dy);
    }
    for (int j = 0; j < LOOKDIRS; ++j)
    {
        yslopes[j] = slope_by_distance.data() + (highest - horizon(j));
    }
    yslope = yslopes[LOOKDIRMIN];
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

    // Values from the configuration are kept in their ranges here, where
    // they size the tables.
    const int blocks = std::clamp(setblocks, 3, 16);
    vid_fov = std::clamp(vid_fov, 70, 135);
    const int r = std::max(vid_resolution, 1);

    WindowSize(blocks, r);
    detailshift = std::clamp(setdetail, 0, 1);
    viewwidth = scaledviewwidth >> detailshift;
    viewwidth_nonwide = scaledviewwidth_nonwide >> detailshift;
    fovdiff = 90.0f / static_cast<float>(vid_fov);

    double degrees = vid_fov;
    if (vid_widescreen)
    {
        degrees = 2 * std::atan(SCREENWIDTH / (SCREENHEIGHT * 1.2 / std::tan(vid_fov * 0.82 * M_PI / 360))) * 180 /
                  M_PI;
    }

    centerx = viewwidth / 2;
    centery = viewheight / 2;
    centerxfrac = IntToFixed(centerx);
    centeryfrac = IntToFixed(centery);
    centerxfrac_nonwide = IntToFixed(viewwidth_nonwide / 2);

    const int fine = std::clamp(static_cast<int>(degrees * 8192 / 360 * 0.5 + 2048), 0, FINEANGLES / 2 - 1);
    fovscale = finetangent[fine];
    projection = FixedDiv(centerxfrac, fovscale);

    R_SetDrawFuncs(detailshift);

    viewwindowx = (SCREENWIDTH - scaledviewwidth) >> 1;
    for (int i = 0; i < scaledviewwidth; ++i)
    {
        columnofs[i] = (viewwindowx + i) * SCREENHEIGHT;
    }
    if (scaledviewwidth == SCREENWIDTH)
    {
        viewwindowy = 0;
    }
    else
    {
        viewwindowy = ((SCREENHEIGHT - SBARHEIGHT * r - viewheight) >> 1) & ~1;
    }
    for (int i = 0; i < viewheight; ++i)
    {
        ylookup[i] = I_VideoBuffer != nullptr ? I_VideoBuffer + viewwindowy + i : nullptr;
    }

    if (background_buffer != nullptr)
    {
        Z_Free(background_buffer);
        background_buffer = nullptr;
    }

    AngleTables();

    pspritescale = IntToFixed(viewwidth_nonwide) / 320;
    pspriteiscale = IntToFixed(320) / std::max(viewwidth_nonwide, 1);

    for (int x = 0; x < viewwidth; ++x)
    {
        screenheightarray[x] = viewheight;
    }

    PlaneSlopes();
    R_FillScaleLight();

    for (int x = 0; x < MAXWIDTH; ++x)
    {
        flipscreenwidth[x] = gp_flip_levels ? SCREENWIDTH - 1 - x : x;
    }
    flipviewwidth = gp_flip_levels ? flipscreenwidth + (SCREENWIDTH - scaledviewwidth) : flipscreenwidth;

    R_FillBackScreen();
    SB_state = -1;
}

void R_FillBackScreen()
{
    if (scaledviewwidth == SCREENWIDTH || I_VideoBuffer == nullptr)
    {
        return;
    }
    const int r = std::max(vid_resolution, 1);
    if (background_buffer == nullptr)
    {
        Z_Malloc(static_cast<size_t>(SCREENAREA) * sizeof(pixel_t), PU_STATIC, &background_buffer);
    }
    dest_screen = background_buffer;

    // Data without the flat leaves the border black; a short one is padded.
    const int flat = W_OptionalLump("F_022");
    if (flat < 0)
    {
        memset(background_buffer, 0, static_cast<size_t>(SCREENAREA) * sizeof(pixel_t));
    }
    else
    {
        uint8_t texels[R_FLAT_BYTES];
        R_CopyFlat(flat, W_CacheLumpNum(flat, PU_CACHE), texels);
        V_FillFlat(0, SCREENHEIGHT - SBARHEIGHT * r, SCREENWIDTH, texels, background_buffer);
    }

    const int vx = viewwindowx / r;
    const int vy = viewwindowy / r;
    const int vh = viewheight / r;
    const int vw = scaledviewwidth / r;
    const int left = vx - WIDESCREENDELTA;
    const int right = vx + vw - WIDESCREENDELTA;
    const int top = dp_screen_size <= 5 ? vy - 3 : vy - 4;
    const int bottom = vy + vh;

    for (int x = vx; x < vx + vw; x += 16)
    {
        V_DrawPatch(x - WIDESCREENDELTA, top, V_CacheOptionalPatchName("bordt", PU_CACHE));
        V_DrawPatch(x - WIDESCREENDELTA, bottom, V_CacheOptionalPatchName("bordb", PU_CACHE));
    }
    for (int y = vy; y < vy + vh; y += 16)
    {
        V_DrawPatch(left - 4, y, V_CacheOptionalPatchName("bordl", PU_CACHE));
        V_DrawPatch(right, y, V_CacheOptionalPatchName("bordr", PU_CACHE));
    }
    V_DrawPatch(left - 4, top, V_CacheOptionalPatchName("bordtl", PU_CACHE));
    V_DrawPatch(right, top, V_CacheOptionalPatchName("bordtr", PU_CACHE));
    V_DrawPatch(right, bottom, V_CacheOptionalPatchName("bordbr", PU_CACHE));
    V_DrawPatch(left - 4, bottom, V_CacheOptionalPatchName("bordbl", PU_CACHE));

    dest_screen = I_VideoBuffer;
}

void R_CleanShotHook()
{
    V_ScreenShot();
    setsizeneeded = 1;
    cleanshot_pending = 0;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
}
