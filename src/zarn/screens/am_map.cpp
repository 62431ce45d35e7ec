// The automap's state and controls: the colour remap, level set-up,
// opening and closing, the per-tic animation, the event handler with its
// keys, wheel zoom and mouse panning, the per-frame window update (follow,
// smooth zoom, key and mouse panning with their remainders), marks, the
// sector and line highlight, and the point transform of rotation and
// square aspect.
// Depends on: the line drawers' window and frame, the level's world
// records, the players, the view position and subsector lookup of the
// renderer, the game flow's state and clocks, the control bindings, the
// run test, the lump cache, player messages, patch strings.

#include "am_local.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_player.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Configuration ----

int automap_scheme = 0;
int automap_smooth = 0;
// AM_LevelInit turns this into the AM_drawFline pointer, so changing the value alone does not
// switch the line drawer.
int automap_thick = 0;
int automap_square = 0;
int automap_secrets = 0;
int automap_blink = 0;
int automap_rotate = 0;
int automap_overlay = 0;
int automap_shading = 0;
int automap_mouse_pan = 0;
int automap_mini = 0;
int automap_mini_size = 4;
int automap_mini_thick = 0;
int automap_mini_shading = 7;
int automap_mini_zoom = 0;

// ---- State ----

int32_t automapactive;
int32_t am_followplayer = 1;
int32_t am_grid;
angle_t mapangle;

// Heap array owned here, with markpointnum entries in use and room for markpointnum_max; GrowMarks
// and AM_ResizeMarks may move it, so pointers into it must not be kept.
mappoint_t *markpoints;
int32_t markpointnum;
int32_t markpointnum_max;

int32_t automap_colors[256];
int32_t highlightwallcolors = 252;
patch_t *marknums[10];

// Frame height at the last AM_LevelInit, 0 before the first; with keep_scale the old scale is
// stretched by f_h / f_h_old.
int32_t f_h_old;
// The window as it was before max zoom, saved by ToggleMaxZoom and on opening; old_m_w also gives
// back the old scale.
int64_t old_m_x, old_m_y, old_m_w, old_m_h;
// Level bounds in map units (vertex coordinates >> 4). Panning keeps the window centre, not its
// edges, inside them.
int32_t min_x, max_x, min_y, max_y, max_h;
int32_t min_scale_mtof, max_scale_mtof;
// Scale at the last tic, the base that uncapped frames zoom from.
int32_t prev_scale_mtof = 13107;

// FRACUNIT in both multipliers means no zoom is running. They are set as a pair, and
// AM_UpdateWindow tests ftom_zoommul alone.
int32_t mtof_zoommul = FRACUNIT;
int32_t ftom_zoommul = FRACUNIT;
// The mtof factor of the last zoom request; ZoomStep compares it with m_zoomin and m_zoomout to
// learn the direction.
int32_t curr_mtof_zoommul = FRACUNIT;
// Factors in 16.16: 68157 is 1.04 and 63015 is 1 / 1.04, so a step in and a step out cancel; the
// wheel pair is 1.08 and 1 / 1.08.
int32_t m_zoomin = 68157;
int32_t m_zoomout = 63015;
int32_t m_zoomin_mouse = 70778;
int32_t m_zoomout_mouse = 60681;
int32_t f_paninc = 4;
int32_t f_paninc_zoom = 8;
int32_t mousewheelzoom;

// Key pan in map units per tic, set on key down and zeroed on key up; the remainders below carry
// what whole map units cannot express.
mappoint_t m_paninc;
int64_t m_paninc_frac_x, m_paninc_frac_y;
// Frame pixels the mouse has asked for and MousePan has not applied yet.
int32_t mouse_pan_x, mouse_pan_y;
// Two separate remainders: sub holds 1/32 pixels left over between mouse events, frac holds
// 1/65536 pixels left over between frames.
int64_t mouse_pan_sub_x, mouse_pan_sub_y;
int64_t mouse_pan_frac_x, mouse_pan_frac_y;
int32_t key_prev_frac;
int32_t mouse_prev_frac;

mappoint_t mapcenter;
int32_t bigstate;
// No level has been set up yet, so the first AM_Start runs AM_LevelInit.
int32_t lastlevel = -1;
int32_t lastepisode = -1;
player_t *plr;

int32_t qvgo_reds_inactive = 176;
int32_t qvgo_reds_direction;
int32_t qvgo_reds_active;
int32_t arrow_color = 80;
int32_t arrow_color_direction;
int32_t blinking_line;

am_highlight_t highlight;

// ---- Colour remap ----

void AM_Init()
{
    // Starts from the identity, so an entry without a row in am_remap_rows keeps its own index.
    for (int n = 0; n < 256; ++n)
    {
        automap_colors[n] = n;
    }
    if (original_playpal)
    {
        highlightwallcolors = 252;
    }
    else
    {
        const char *name = DEH_String("PLAYPAL");
        const lumpindex_t lump = W_GetNumForName(name);
        // One palette is 256 colours of 3 bytes, 768 in all; a shorter lump would let the lookups
        // read past its end.
        if (W_LumpLength(lump) < 768)
        {
            I_Error("AM_Init: %s of %s is shorter than one palette", name, W_LumpFilePath(lump));
        }
        const uint8_t *palette = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        for (const am_remap_t &row : am_remap_rows)
        {
            automap_colors[row.entry] = V_GetPaletteIndex(palette, row.r, row.g, row.b);
        }
        highlightwallcolors = V_GetPaletteIndex(palette, 207, 0, 207);
        // Released after the last lookup, since palette points into the cached lump.
        W_ReleaseLumpNum(lump);
    }

    for (int i = 0; i < 10; ++i)
    {
        char name[9];
        DEH_snprintf(name, sizeof(name), "AMMNUM%d", i);
        marknums[i] = V_CacheOptionalPatchName(name, PU_STATIC);
    }
}

// ---- Level set-up ----

int AM_Thickness(int setting)
{
    // Setting 6 follows the resolution: 2 at resolution 4, but 0 at resolution 1. Settings 0 to 5
    // are used as they are, and values out of range give 0.
    if (setting == 6)
    {
        return vid_resolution >> 1;
    }
    return setting < 0 || setting > 6 ? 0 : setting;
}

// Sets both scales together so that they stay reciprocal; 13107 gives 327685. Code that writes
// scale_mtof directly must recompute scale_ftom, as AM_RestoreScale does.
static void SetScale(int32_t scale)
{
    scale_mtof = scale;
    scale_ftom = FixedDiv(FRACUNIT, scale_mtof);
}

static void FindMinMaxBoundaries()
{
    // These are the largest and smallest int32 values >> 4, the limits of what a shifted
    // coordinate can be, so the first vertex replaces them or equals them.
    min_x = min_y = 134217727;
    max_x = max_y = -134217728;
    for (int i = 0; i < numvertexes; ++i)
    {
        const int32_t x = vertexes[i].x >> 4;
        const int32_t y = vertexes[i].y >> 4;
        min_x = x < min_x ? x : min_x;
        max_x = x > max_x ? x : max_x;
        min_y = y < min_y ? y : min_y;
        max_y = y > max_y ? y : max_y;
    }
    // With no vertexes the spans are negative; FixedDiv still gives a value.
    max_h = static_cast<int32_t>(static_cast<uint32_t>(max_y) - static_cast<uint32_t>(min_y));
    const int32_t span_x = static_cast<int32_t>(static_cast<uint32_t>(max_x) - static_cast<uint32_t>(min_x));
    // Scale at which the level's width just fills the frame. A level 4096 units wide spans
    // 16777216 map units; in 320 columns that gives 81920, or 1.25 in 16.16.
    const int32_t a = FixedDiv(static_cast<int32_t>(static_cast<uint32_t>(f_w) << FRACBITS), span_x);
    const int32_t b = FixedDiv(static_cast<int32_t>(static_cast<uint32_t>(f_h) << FRACBITS), max_h);
    // The smaller scale fits both the width and the height.
    min_scale_mtof = a < b ? a : b;
    // At the closest zoom the frame height covers 131072 map units, which is 32 units.
    max_scale_mtof = FixedDiv(static_cast<int32_t>(static_cast<uint32_t>(f_h) << FRACBITS), 2 * FRACUNIT);
}

// Sets the frame, the level bounds and the scale limits, then picks a scale. The limits depend on
// f_w and f_h, so the frame must be set first. With keep_scale 1 the visible extent survives a
// change of frame height: going from 168 to 336 rows doubles the scale. Otherwise, or before any
// earlier set-up, the level gets its default zoom.
void AM_LevelInit(int keep_scale)
{
    f_x = f_y = 0;
    f_w = SCREENWIDTH;
    f_h = SCREENHEIGHT - 32 * vid_resolution;
    AM_drawFline = automap_smooth ? AM_drawFline_Smooth : AM_drawFline_Vanilla;

    FindMinMaxBoundaries();

    int32_t scale;
    if (keep_scale == 1 && f_h_old != 0)
    {
        scale = static_cast<int32_t>(static_cast<int64_t>(scale_mtof) * f_h / f_h_old);
    }
    else
    {
        // Dividing by 0.7 starts about 1.43 times closer than the scale that shows the whole
        // level.
        scale = FixedDiv(min_scale_mtof, 45875);  // 0.7
    }
    // In a very small level the start scale can pass the upper limit; the whole-level scale is
    // used then, not the maximum.
    if (scale > max_scale_mtof)
    {
        scale = min_scale_mtof;
    }
    SetScale(scale);
    // Updated only after the old height has served in the ratio above.
    f_h_old = f_h;

    // In deathmatch every line counts as mapped from the start.
    if (deathmatch)
    {
        for (int i = 0; i < numlines; ++i)
        {
            lines[i].flags |= ML_MAPPED;
        }
    }
}

// ---- Highlight ----

static void ClearHighlight()
{
    // Runs on each opening, so a highlight does not carry over from the last time the map was
    // open. The connectors are freed before the rest is reset.
    AM_FreeConnectors(&highlight.links);
    highlight.tag = 0;
    highlight.point = {0, 0};
    highlight.sector = nullptr;
    highlight.line = nullptr;
}

// ---- Opening and closing ----

void AM_initVariables()
{
    automapactive = 1;
    // While the map is closed AM_HandleEvent ignores key releases, so a pan or zoom key let go
    // then would still be acting on the next opening without these resets.
    m_paninc = {0, 0};
    m_paninc_frac_x = m_paninc_frac_y = 0;
    mtof_zoommul = ftom_zoommul = FRACUNIT;
    plr = &players[displayplayer];
    mousewheelzoom = 0;

    // The window size comes first, because centring on the player below needs it. Without a player
    // object the old origin stays.
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    if (plr->mobj != nullptr)
    {
        m_x = (plr->mobj->x >> 4) - m_w / 2;
        m_y = (plr->mobj->y >> 4) - m_h / 2;
    }
    mouse_pan_x = mouse_pan_y = 0;
    mouse_pan_sub_x = mouse_pan_sub_y = 0;
    mouse_pan_frac_x = mouse_pan_frac_y = 0;

    // Run once by hand so that prev_scale_mtof matches the current scale before the first frame
    // can zoom from it.
    AM_Ticker();
    // With m_paninc zero this does not pan; it pulls the centre inside the level bounds and
    // updates the far corner.
    AM_changeWindowLoc();

    old_m_x = m_x;
    old_m_y = m_y;
    old_m_w = m_w;
    old_m_h = m_h;

    ClearHighlight();
}

// The level set-up runs once per level, so opening the map again in the same level keeps the zoom;
// the window itself is centred anew on each opening.
void AM_Start()
{
    if (lastlevel != gamemap || lastepisode != gameepisode)
    {
        AM_LevelInit(0);
        lastlevel = gamemap;
        lastepisode = gameepisode;
    }
    AM_initVariables();
}

// Clears just the flag. Scale and marks stay for the next opening.
void AM_Close()
{
    automapactive = 0;
}

// ---- Tic ----

void AM_Ticker()
{
    // Taken before this tic's frames zoom: ZoomStep multiplies this value at an uncapped rate, so
    // several frames within a tic do not compound.
    prev_scale_mtof = scale_mtof;

    if (gametic & 1)
    {
        // Moves one step every second tic, up from 176 to 186 and back. The turn is found by
        // equality, so the value must start in that range and move by exactly 1.
        qvgo_reds_inactive += qvgo_reds_direction == 0 ? 1 : -1;
        if (qvgo_reds_inactive == 186 || qvgo_reds_inactive == 176)
        {
            qvgo_reds_direction ^= 1;
        }
    }
    // Runs from 172 to 181 and jumps back instead of turning: tic 18 gives 181, tic 20 gives 172.
    qvgo_reds_active = 172 + ((gametic >> 1) % 10);

    // Swings between 80 and 96, one step per tic and 16 tics each way, with the same turn by
    // equality.
    arrow_color += arrow_color_direction == 0 ? 1 : -1;
    if (arrow_color == 80 || arrow_color == 96)
    {
        arrow_color_direction ^= 1;
    }

    // On for 10 tics and off for 10; stays 0 while the option is off.
    blinking_line = automap_blink && gametic % 20 < 10;
}

// ---- Window movement ----

// Fraction of a step to apply now: the part of a tic since the previous
// call at an uncapped frame rate while the level runs, else a whole step.
static int64_t StepFraction(int32_t *prev_frac)
{
    int64_t f = FRACUNIT;
    if (vid_uncapped_fps && realleveltime > oldleveltime)
    {
        // The mask handles the start of a new tic, when fractionaltic has dropped: from 60000 to
        // 10000 gives -50000, masked 15536, which is the 5536 left of the old tic plus 10000.
        f = static_cast<uint32_t>(fractionaltic - *prev_frac) & 0xffff;
    }
    *prev_frac = fractionaltic;
    return f;
}

// Keeps the top 13 bits, an index from 0 to 8191 into the fine sine and cosine tables; ANG90
// becomes 2048. The angle is unsigned, so a negated one wraps to a valid index.
static angle_t FineIndex(angle_t angle)
{
    return angle >> ANGLETOFINESHIFT;
}

// Applies the key pan for this frame, then holds the window centre inside the level.
// AM_initVariables calls it with no pan for the second part alone.
void AM_changeWindowLoc()
{
    if (m_paninc.x != 0 || m_paninc.y != 0)
    {
        // FollowPlayer would otherwise put the window back on the player at the next frame.
        am_followplayer = 0;

        const int64_t f = StepFraction(&key_prev_frac);
        int64_t dx = 0, dy = 0;
        if (m_paninc.x != 0)
        {
            // Whole map units move now and the rest waits. A pan of 1000 with a third of a tic
            // (21845) gives 21845000: 333 units now, 21512 carried. Division and remainder both
            // round toward zero, so the carry has the sign of the pan and negative steps behave
            // alike.
            const int64_t acc = m_paninc.x * f + m_paninc_frac_x;
            dx = acc / FRACUNIT;
            m_paninc_frac_x = acc % FRACUNIT;
        }
        else
        {
            // An axis that is not panning drops its remainder, so a later pan does not start with
            // an old fraction.
            m_paninc_frac_x = 0;
        }
        if (m_paninc.y != 0)
        {
            const int64_t acc = m_paninc.y * f + m_paninc_frac_y;
            dy = acc / FRACUNIT;
            m_paninc_frac_y = acc % FRACUNIT;
        }
        else
        {
            m_paninc_frac_y = 0;
        }

        if (automap_rotate)
        {
            // The step is along the screen's axes; turning it by -mapangle gives the matching
            // direction on the unrotated map.
            const angle_t a = FineIndex(0u - mapangle);
            const int32_t sx = static_cast<int32_t>(dx);
            const int32_t sy = static_cast<int32_t>(dy);
            dx = static_cast<int64_t>(FixedMul(sx, finecosine[a])) - FixedMul(sy, finesine[a]);
            dy = static_cast<int64_t>(FixedMul(sy, finecosine[a])) + FixedMul(sx, finesine[a]);
        }
        m_x += dx;
        m_y += dy;
    }

    // The centre is tested, so the edges may show space beyond the level. With max_x 1000 and m_w
    // 400, m_x stops at 800.
    const int32_t cx = static_cast<int32_t>(m_x + (m_w >> 1));
    const int32_t cy = static_cast<int32_t>(m_y + (m_h >> 1));
    if (cx > max_x)
    {
        m_x = max_x - (m_w >> 1);
    }
    else if (cx < min_x)
    {
        m_x = min_x - (m_w >> 1);
    }
    if (cy > max_y)
    {
        m_y = max_y - (m_h >> 1);
    }
    else if (cy < min_y)
    {
        m_y = min_y - (m_h >> 1);
    }
    // Comes after the clamp, so that the far corner matches the final origin.
    AM_UpdateFarCorner();
}

// Takes world 16.16 coordinates and shifts them to map units. The current window size is used, so
// the scale and m_w, m_h must be up to date; a point outside the level is held to its bounds.
void AM_SetMapCenter(fixed_t x, fixed_t y)
{
    const int32_t cx = x >> 4;
    const int32_t cy = y >> 4;
    m_x = cx - (m_w >> 1);
    m_y = cy - (m_h >> 1);
    if (cx > max_x)
    {
        m_x = max_x - (m_w >> 1);
    }
    else if (cx < min_x)
    {
        m_x = min_x - (m_w >> 1);
    }
    if (cy > max_y)
    {
        m_y = max_y - (m_h >> 1);
    }
    else if (cy < min_y)
    {
        m_y = min_y - (m_h >> 1);
    }
    AM_UpdateFarCorner();
}

// A map coordinate snapped to the frame-pixel grid (used at resolution 1,
// where a window between pixels would make the map shimmer).
int64_t AM_SnapToPixel(int64_t c)
{
    // Going to frame pixels and back drops the part of a pixel.
    return vid_resolution == 1 ? FTOM(MTOF(c)) : c;
}

// Uses the renderer's view position rather than the player object, so the map moves in step with
// the drawn view. The bounds are not applied here.
static void FollowPlayer()
{
    m_x = AM_SnapToPixel(viewx >> 4) - m_w / 2;
    m_y = AM_SnapToPixel(viewy >> 4) - m_h / 2;
    AM_UpdateFarCorner();
}

static void ClampScale()
{
    if (scale_mtof < min_scale_mtof)
    {
        SetScale(min_scale_mtof);
    }
    else if (scale_mtof > max_scale_mtof)
    {
        SetScale(max_scale_mtof);
    }
}

// Applies one frame of zoom. At an uncapped rate the scale is the tic's starting scale times a
// factor that grows through the tic; otherwise the current scale takes the whole factor on each
// call.
static void ZoomStep()
{
    int32_t scale;
    if (vid_uncapped_fps && realleveltime > oldleveltime)
    {
        // With f_paninc_zoom 8, half a tic gives v = 4 and k = 1.02, and a full tic approaches
        // 1.04, the walking zoom factor. The floor of 0.01 keeps k above 1 at the start of a tic;
        // without it ftom_zoommul would become FRACUNIT and AM_UpdateWindow would end the zoom
        // while the key is still held.
        float v = static_cast<float>(f_paninc_zoom) * static_cast<float>(fractionaltic) / 65536.0f;
        v = v < 0.01f ? 0.01f : v;
        const float k = 1.0f + v / 200.0f;
        // If the request matches neither key factor, as with a wheel factor of its own, the
        // multipliers set by the event handler apply unchanged.
        if (curr_mtof_zoommul == m_zoomin)
        {
            mtof_zoommul = static_cast<int32_t>(k * 65536.0f);
            ftom_zoommul = static_cast<int32_t>(65536.0f / k);
        }
        else if (curr_mtof_zoommul == m_zoomout)
        {
            ftom_zoommul = static_cast<int32_t>(k * 65536.0f);
            mtof_zoommul = static_cast<int32_t>(65536.0f / k);
        }
        scale = static_cast<int32_t>((static_cast<int64_t>(prev_scale_mtof) * mtof_zoommul) >> 16);
    }
    else
    {
        scale = static_cast<int32_t>((static_cast<int64_t>(scale_mtof) * mtof_zoommul) >> 16);
    }
    SetScale(scale);
    // The wheel sends no release, so its zoom ends itself after one step; a key zoom goes on until
    // KeyUp.
    if (mousewheelzoom)
    {
        mtof_zoommul = ftom_zoommul = FRACUNIT;
        mousewheelzoom = 0;
    }

    // The clamp comes before the window is fitted, so the window belongs to the scale actually
    // used.
    ClampScale();
    AM_FitWindowToFrame();
}

// Rotates a frame-pixel step by -mapangle, rounding to whole pixels.
static void RotatePixelStep(int32_t *dx, int32_t *dy)
{
    const angle_t a = FineIndex(0u - mapangle);
    // The pixel steps become 16.16 so that the rotation keeps fractions; adding half a pixel at
    // the end rounds to the nearest one, for example 1.5 to 2.
    const int64_t x = static_cast<int32_t>(static_cast<uint32_t>(*dx) << 16);
    const int64_t y = static_cast<int32_t>(static_cast<uint32_t>(*dy) << 16);
    const int64_t c = finecosine[a];
    const int64_t s = finesine[a];
    const int64_t rx = ((x * c) >> 16) - ((y * s) >> 16);
    const int64_t ry = ((y * c) >> 16) + ((x * s) >> 16);
    *dx = static_cast<int32_t>((rx + 32768) >> 16);
    *dy = static_cast<int32_t>((ry + 32768) >> 16);
}

// Applies the share of the pending pixels that belongs to this frame. With 10 pending and a
// quarter tic, 2.5 are due: 2 move, half a pixel is carried and 8 stay pending. On a capped frame
// rate the whole amount moves at once.
static void MousePan()
{
    const int64_t f = StepFraction(&mouse_prev_frac);
    const int64_t acc_x = static_cast<int64_t>(mouse_pan_x) * f + mouse_pan_frac_x;
    const int64_t acc_y = static_cast<int64_t>(mouse_pan_y) * f + mouse_pan_frac_y;
    const int32_t step_x = static_cast<int32_t>(acc_x / FRACUNIT);
    const int32_t step_y = static_cast<int32_t>(acc_y / FRACUNIT);
    mouse_pan_frac_x = acc_x % FRACUNIT;
    mouse_pan_frac_y = acc_y % FRACUNIT;
    // Nothing is taken from the pending pixels here, but the remainders above are already stored,
    // so slow movement adds up over several frames.
    if (step_x == 0 && step_y == 0)
    {
        return;
    }

    // Only the applied step is mirrored; step_x keeps its sign for the subtraction from
    // mouse_pan_x below.
    int32_t dx = gp_flip_levels ? -step_x : step_x;
    int32_t dy = step_y;
    if (automap_rotate)
    {
        RotatePixelStep(&dx, &dy);
    }
    int64_t mx = FTOM(dx);
    int64_t my = FTOM(dy);

    // The window centre stays inside the level's bounds.
    const int32_t cx = static_cast<int32_t>((m_w >> 1) + m_x + mx);
    // Past a bound, the step is shortened by the overshoot in pixels and converted again, so the
    // window still moves by a whole pixel step.
    if (cx > max_x)
    {
        dx -= MTOF(static_cast<int64_t>(cx) - max_x);
        mx = FTOM(dx);
    }
    else if (cx < min_x)
    {
        dx += MTOF(static_cast<int64_t>(min_x) - cx);
        mx = FTOM(dx);
    }
    const int32_t cy = static_cast<int32_t>((m_h >> 1) + m_y + my);
    if (cy > max_y)
    {
        dy -= MTOF(static_cast<int64_t>(cy) - max_y);
        my = FTOM(dy);
    }
    else if (cy < min_y)
    {
        dy += MTOF(static_cast<int64_t>(min_y) - cy);
        my = FTOM(dy);
    }

    m_x += mx;
    m_y += my;
    // The full step is taken off, even if the bounds cut the movement short. Movement against an
    // edge is thus used up and does not have to be undone when the mouse turns back.
    mouse_pan_x -= step_x;
    mouse_pan_y -= step_y;
    // With nothing left to pan, the fraction is dropped so that it cannot add to the next
    // movement.
    if (mouse_pan_x == 0)
    {
        mouse_pan_frac_x = 0;
    }
    if (mouse_pan_y == 0)
    {
        mouse_pan_frac_y = 0;
    }
    AM_UpdateFarCorner();
}

// The first part of every full-map frame: follow, zoom, key and mouse pan.
void AM_UpdateWindow()
{
    // The order matters: following sets the origin from the current window size, the zoom then
    // changes that size, and the pans work with the new scale.
    if (am_followplayer)
    {
        FollowPlayer();
    }
    if (ftom_zoommul != FRACUNIT)
    {
        ZoomStep();
    }
    if (m_paninc.x != 0 || m_paninc.y != 0)
    {
        AM_changeWindowLoc();
    }
    if (mouse_pan_x != 0 || mouse_pan_y != 0)
    {
        MousePan();
    }
}

// ---- Point transform ----

void AM_transformPoint(mappoint_t *point)
{
    if (automap_rotate)
    {
        // ANG90 - viewangle turns the view direction to point up: facing east (0) rotates the map
        // by 90 degrees, facing north by none. An overlay that does not follow uses mapangle
        // instead.
        const angle_t angle = !am_followplayer && automap_overlay ? mapangle : ANG90 - viewangle;
        const angle_t a = FineIndex(angle);
        const int64_t c = finecosine[a];
        const int64_t s = finesine[a];
        // Both offsets are read before the point is overwritten, since each result needs both.
        const int64_t dx = static_cast<int32_t>(point->x - mapcenter.x);
        const int64_t dy = static_cast<int32_t>(point->y - mapcenter.y);
        const int32_t x = static_cast<int32_t>(((dx * c) >> 16) - ((dy * s) >> 16));
        const int32_t y = static_cast<int32_t>(((dy * c) >> 16) + ((dx * s) >> 16));
        point->x = x + mapcenter.x;
        point->y = y + mapcenter.y;
    }
    if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        // Aspect correction stretches the picture vertically by 6/5, and 5/6 cancels that: 600
        // from the centre becomes 500. It has to follow the rotation, because the stretch is along
        // the screen's vertical axis.
        point->y = mapcenter.y + ((point->y - mapcenter.y) * 5) / 6;
    }
}

// ---- Marks ----

static void GrowMarks()
{
    // Doubles the room, starting with 16; after AM_ResizeMarks has set an exact size of 5, the
    // next growth gives 10.
    const int32_t capacity = markpointnum_max == 0 ? 16 : markpointnum_max * 2;
    markpoints = static_cast<mappoint_t *>(
        I_Realloc(markpoints, static_cast<size_t>(capacity) * sizeof(mappoint_t)));
    markpointnum_max = capacity;
}

// Places a mark at the player while following, else at the window centre. The message shows the
// count before the increase, so numbering starts at 0.
static void AddMark()
{
    static char message[20];
    DEH_snprintf(message, sizeof(message), "%s %d", DEH_String("Marked Spot"), markpointnum);
    CT_SetMessage(plr, message);

    if (markpointnum >= markpointnum_max)
    {
        GrowMarks();
    }
    mappoint_t *mark = &markpoints[markpointnum];
    if (am_followplayer && plr->mobj != nullptr)
    {
        mark->x = plr->mobj->x >> 4;
        mark->y = plr->mobj->y >> 4;
    }
    else
    {
        mark->x = m_x + m_w / 2;
        mark->y = m_y + m_h / 2;
    }
    ++markpointnum;
}

// Makes room for exactly n marks and counts them all as used; the caller has to fill in the new
// entries. Zero or less frees the array, and the null pointer with zero capacity lets GrowMarks
// start over.
void AM_ResizeMarks(int32_t n)
{
    if (n <= 0)
    {
        free(markpoints);
        markpoints = nullptr;
        markpointnum = markpointnum_max = 0;
        return;
    }
    markpoints = static_cast<mappoint_t *>(
        I_Realloc(markpoints, static_cast<size_t>(n) * sizeof(mappoint_t)));
    markpointnum = markpointnum_max = n;
}

// For use after scale_mtof has been set directly. An open map also gets its window size
// recomputed; a closed one gets that from AM_initVariables.
void AM_RestoreScale()
{
    scale_ftom = FixedDiv(FRACUNIT, scale_mtof);
    if (automapactive)
    {
        m_w = FTOM(f_w);
        m_h = FTOM(f_h);
        AM_UpdateFarCorner();
    }
}

// ---- Max zoom ----

static void ToggleMaxZoom()
{
    bigstate ^= 1;
    if (bigstate)
    {
        old_m_x = m_x;
        old_m_y = m_y;
        old_m_w = m_w;
        old_m_h = m_h;
        // The scale must change before FTOM gives the new window size; the origin is then moved so
        // that the centre stays where it was.
        SetScale(min_scale_mtof);
        m_w = FTOM(f_w);
        m_h = FTOM(f_h);
        m_x = old_m_x + old_m_w / 2 - m_w / 2;
        m_y = old_m_y + old_m_h / 2 - m_h / 2;
    }
    else
    {
        m_w = old_m_w;
        m_h = old_m_h;
        // A followed player may have moved during max zoom, so the window goes to the present
        // position; otherwise it returns to the saved place.
        if (!am_followplayer || plr->mobj == nullptr)
        {
            m_x = old_m_x;
            m_y = old_m_y;
        }
        else
        {
            m_x = (plr->mobj->x >> 4) - m_w / 2;
            m_y = (plr->mobj->y >> 4) - m_h / 2;
        }
        // Reverses m_w = FTOM(f_w): the frame width divided by the saved window width is the scale
        // that belonged to it.
        SetScale(FixedDiv(static_cast<int32_t>(static_cast<uint32_t>(f_w) << FRACBITS),
                          static_cast<int32_t>(old_m_w)));
    }
    AM_UpdateFarCorner();
}

// ---- Highlight step ----

// Centre of a sector for the connectors: the mean of its lines' first
// vertexes, or the first line's first vertex when that mean lies in another
// sector; (0, 0) without lines.
static void SectorCentre(const sector_t *sector, int32_t *x, int32_t *y)
{
    if (sector->line_count <= 0)
    {
        *x = *y = 0;
        return;
    }
    // 64-bit sums, because two vertexes at 20000 units already add up to 2621440000, more than an
    // int32 holds.
    int64_t sx = 0, sy = 0;
    for (int i = 0; i < sector->line_count; ++i)
    {
        sx += sector->lines[i]->v1->x;
        sy += sector->lines[i]->v1->y;
    }
    *x = static_cast<int32_t>(sx / sector->line_count);
    *y = static_cast<int32_t>(sy / sector->line_count);
    // The mean can fall outside a sector that is ring-shaped or bent; a vertex of its own keeps
    // the connector's end on the sector.
    if (R_PointInSubsector(*x, *y)->sector != sector)
    {
        *x = sector->lines[0]->v1->x;
        *y = sector->lines[0]->v1->y;
    }
}

// Works in world 16.16 units, like SectorCentre; the 64-bit sum keeps two large coordinates from
// overflowing before the halving.
static void LineMidpoint(const line_t *line, int32_t *x, int32_t *y)
{
    *x = static_cast<int32_t>((static_cast<int64_t>(line->v1->x) + line->v2->x) / 2);
    *y = static_cast<int32_t>((static_cast<int64_t>(line->v1->y) + line->v2->y) / 2);
}

// Rebuilds the links from nothing: a highlighted sector is joined to the midpoint of each line
// with its tag, a highlighted line to the centre of each sector with its tag.
static void BuildConnectors()
{
    AM_FreeConnectors(&highlight.links);
    // Tag 0 marks untagged lines and sectors; matching it would join everything that has no tag.
    if (highlight.tag == 0)
    {
        return;
    }
    int32_t sx, sy;
    if (highlight.sector != nullptr)
    {
        SectorCentre(highlight.sector, &sx, &sy);
        for (int i = 0; i < numlines; ++i)
        {
            if (lines[i].tag == highlight.tag)
            {
                int32_t lx, ly;
                LineMidpoint(&lines[i], &lx, &ly);
                AM_AddConnector(&highlight.links, sx, sy, lx, ly);
            }
        }
    }
    else if (highlight.line != nullptr)
    {
        LineMidpoint(highlight.line, &sx, &sy);
        for (int i = 0; i < numsectors; ++i)
        {
            if (sectors[i].tag == highlight.tag)
            {
                int32_t cx, cy;
                SectorCentre(&sectors[i], &cx, &cy);
                AM_AddConnector(&highlight.links, sx, sy, cx, cy);
            }
        }
    }
}

// The line of the sector nearest to the map point c.
static line_t *NearestLine(const sector_t *sector, mappoint_t c)
{
    // Stays null for a sector without lines, which HighlightStep treats as a cleared highlight.
    line_t *best = nullptr;
    double best_d2 = 0;
    const double cx = static_cast<double>(c.x);
    const double cy = static_cast<double>(c.y);
    for (int i = 0; i < sector->line_count; ++i)
    {
        line_t *line = sector->lines[i];
        const double px = line->v1->x >> 4, py = line->v1->y >> 4;
        const double qx = line->v2->x >> 4, qy = line->v2->y >> 4;
        const double dx = qx - px, dy = qy - py;
        const double len2 = dx * dx + dy * dy;
        double d2;
        // A line with both ends on one point would divide by zero below, so the distance to that
        // point is used.
        if (len2 == 0)
        {
            d2 = (cx - px) * (cx - px) + (cy - py) * (cy - py);
        }
        else
        {
            // Projects c onto the line and holds the result to its ends. For a line from (0, 0) to
            // (10, 0) and c at (14, 3), t is 1.4, held to 1, and the squared distance is 16 + 9 =
            // 25.
            double t = ((cx - px) * dx + (cy - py) * dy) / len2;
            t = t < 0 ? 0 : t > 1 ? 1 : t;
            const double ex = cx - (px + t * dx);
            const double ey = cy - (py + t * dy);
            d2 = ex * ex + ey * ey;
        }
        // The strict comparison keeps the first of several equally near lines.
        if (best == nullptr || d2 < best_d2)
        {
            best = line;
            best_d2 = d2;
        }
    }
    return best;
}

// Setting one of sector and line always clears the other, since BuildConnectors looks at the
// sector first.
static void HighlightSector(sector_t *sector)
{
    static char message[80];
    highlight.sector = sector;
    highlight.line = nullptr;
    highlight.tag = sector->tag;
    DEH_snprintf(message, sizeof(message), "HIGHLIGHT SECTOR %d, TAG %d",
                 static_cast<int>(sector - sectors), sector->tag);
    CT_SetMessage(plr, message);
}

static void HighlightCleared()
{
    highlight.sector = nullptr;
    highlight.line = nullptr;
    highlight.tag = 0;
    CT_SetMessage(plr, DEH_String("HIGHLIGHT CLEARED"));
}

// Repeated presses at one window centre go from the sector there to its nearest line, then to
// nothing, then to the sector again. If the centre has moved since the last press, the cycle
// starts over with the new sector.
static void HighlightStep()
{
    const mappoint_t c = {m_x + (m_w >> 1), m_y + (m_h >> 1)};
    // Multiplying by 16 undoes the >> 4 and gives the world coordinates the lookup takes.
    sector_t *s = R_PointInSubsector(static_cast<fixed_t>(c.x * 16), static_cast<fixed_t>(c.y * 16))->sector;
    const bool same_point = c.x == highlight.point.x && c.y == highlight.point.y;

    if (!same_point)
    {
        highlight.point = c;
        HighlightSector(s);
    }
    else if (highlight.sector != nullptr)
    {
        line_t *line = NearestLine(highlight.sector, c);
        if (line == nullptr)
        {
            HighlightCleared();
        }
        else
        {
            static char message[80];
            highlight.sector = nullptr;
            highlight.line = line;
            highlight.tag = line->tag;
            DEH_snprintf(message, sizeof(message), "HIGHLIGHT LINE %d, TAG %d",
                         static_cast<int>(line - lines), line->tag);
            CT_SetMessage(plr, message);
        }
    }
    else if (highlight.line == nullptr)
    {
        // Nothing is highlighted although the point matches: the previous press cleared it, or the
        // centre is exactly (0, 0), the value ClearHighlight leaves.
        HighlightSector(s);
    }
    else
    {
        HighlightCleared();
    }
    // Runs after every branch, so clearing the highlight also frees its connectors through the
    // zero tag.
    BuildConnectors();
}

// ---- Events ----

static bool Is(const event_t *ev, int key)
{
    // A key setting of 0 matches nothing, so an event whose data1 is 0 cannot trigger an unbound
    // action.
    return key != 0 && ev->data1 == key;
}

static bool IsEither(const event_t *ev, int key, int key2)
{
    return Is(ev, key) || Is(ev, key2);
}

// Called for every event before it is handled, so the step sizes follow the run state at that
// moment. A pan already under way keeps the m_paninc it was given.
static void SetSteps()
{
    const am_steps_t &s = am_steps[speedkeydown() ? 1 : 0];
    f_paninc = s.paninc;
    f_paninc_zoom = s.paninc_zoom;
    m_zoomin = s.zoomin;
    m_zoomout = s.zoomout;
    m_zoomin_mouse = s.zoomin_mouse;
    m_zoomout_mouse = s.zoomout_mouse;
}

static void Toggle(int32_t *flag, const char *on, const char *off)
{
    *flag = !*flag;
    CT_SetMessage(plr, DEH_String(*flag ? on : off));
}

// Toggle for the configuration values, which are plain int where the state flags are int32_t.
static void ToggleInt(int *flag, const char *on, const char *off)
{
    *flag = !*flag;
    CT_SetMessage(plr, DEH_String(*flag ? on : off));
}

// Shared by the key and the joystick button, so both request the full update when the map is not
// an overlay.
static void OpenByKey()
{
    AM_Start();
    if (automap_overlay == 0)
    {
        st_fullupdate = 1;
    }
}

// Returns true if the map used the event. While a menu is open the mouse is left to it.
static bool MouseEvent(const event_t *ev)
{
    if (menuactive)
    {
        return false;
    }
    if (ev->data1 & 16)  // wheel down
    {
        // The two multipliers are opposite factors of one pair; mousewheelzoom makes ZoomStep drop
        // them after a single step.
        mtof_zoommul = curr_mtof_zoommul = m_zoomout_mouse;
        ftom_zoommul = m_zoomin_mouse;
        mousewheelzoom = 1;
        return true;
    }
    if (ev->data1 & 8)  // wheel up
    {
        mtof_zoommul = curr_mtof_zoommul = m_zoomin_mouse;
        ftom_zoommul = m_zoomout_mouse;
        mousewheelzoom = 1;
        return true;
    }
    if (!am_followplayer && automap_mouse_pan && (ev->data2 != 0 || ev->data3 != 0))
    {
        // Counts in 1/32 pixels. With movement 3, resolution 2 and sensitivity 5 the sum is 30: no
        // pixel yet, 30 kept; the same movement again makes 60, one pixel with 28 left.
        const int64_t acc_x = static_cast<int64_t>(ev->data2) * vid_resolution * mouseSensitivity + mouse_pan_sub_x;
        const int64_t acc_y = static_cast<int64_t>(ev->data3) * vid_resolution * mouse_sensitivity_y + mouse_pan_sub_y;
        // Added to what is still pending, in unsigned arithmetic so that an overflow wraps instead
        // of being undefined.
        mouse_pan_x = static_cast<int32_t>(static_cast<uint32_t>(mouse_pan_x) + static_cast<uint32_t>(acc_x >> 5));
        mouse_pan_y = static_cast<int32_t>(static_cast<uint32_t>(mouse_pan_y) + static_cast<uint32_t>(acc_y >> 5));
        // The shift rounds down, so the remainder is 0 to 31 for negative movement too: -30 gives
        // -1 pixel and 2 left.
        mouse_pan_sub_x = acc_x - ((acc_x >> 5) << 5);
        mouse_pan_sub_y = acc_y - ((acc_y >> 5) << 5);
        return true;
    }
    return false;
}

static bool KeyDown(const event_t *ev)
{
    // Converted at the current scale, so the pan has the same speed on screen at any zoom;
    // f_paninc 4 at resolution 2 is 8 frame pixels per tic.
    const int64_t pan = FTOM(f_paninc * vid_resolution);

    if (Is(ev, key_map_east) || Is(ev, key_map_west))
    {
        // Not consumed while following, so a key that is also bound to something else still
        // reaches it.
        if (am_followplayer)
        {
            return false;
        }
        const bool east = Is(ev, key_map_east);
        // A flipped level reverses east and west, so the sign changes when exactly one of the two
        // conditions holds.
        m_paninc.x = (east != (gp_flip_levels != 0)) ? pan : -pan;
        return true;
    }
    if (Is(ev, key_map_north) || Is(ev, key_map_south))
    {
        if (am_followplayer)
        {
            return false;
        }
        m_paninc.y = Is(ev, key_map_north) ? pan : -pan;
        return true;
    }
    if (IsEither(ev, key_map_zoomout, key_map_zoomout2))
    {
        mtof_zoommul = curr_mtof_zoommul = m_zoomout;
        ftom_zoommul = m_zoomin;
        return true;
    }
    if (IsEither(ev, key_map_zoomin, key_map_zoomin2))
    {
        mtof_zoommul = curr_mtof_zoommul = m_zoomin;
        ftom_zoommul = m_zoomout;
        return true;
    }
    if (IsEither(ev, key_map_toggle, key_map_toggle2))
    {
        // Without this reset, the first max zoom key after reopening would act as a return to the
        // old window.
        bigstate = 0;
        AM_Close();
        return true;
    }
    if (IsEither(ev, key_map_maxzoom, key_map_maxzoom2))
    {
        ToggleMaxZoom();
        return true;
    }
    if (IsEither(ev, key_map_follow, key_map_follow2))
    {
        Toggle(&am_followplayer, "Follow Mode ON", "Follow Mode OFF");
        return true;
    }
    if (IsEither(ev, key_map_grid, key_map_grid2))
    {
        Toggle(&am_grid, "Grid ON", "Grid OFF");
        return true;
    }
    if (IsEither(ev, key_map_mark, key_map_mark2))
    {
        AddMark();
        return true;
    }
    // With no marks left the key is not consumed here, and the bindings below are still tried.
    if (IsEither(ev, key_map_clearmark, key_map_clearmark2) && markpointnum > 0)
    {
        if (speedkeydown())
        {
            // Only the count is cleared; the array and its capacity stay for new marks.
            markpointnum = 0;
            CT_SetMessage(plr, DEH_String("All Marks Cleared"));
        }
        else
        {
            static char message[20];
            --markpointnum;
            DEH_snprintf(message, sizeof(message), "%s %d", DEH_String("Cleared Spot"), markpointnum);
            CT_SetMessage(plr, message);
        }
        return true;
    }
    if (IsEither(ev, key_map_rotate, key_map_rotate2))
    {
        ToggleInt(&automap_rotate, "ROTATE MODE ON", "ROTATE MODE OFF");
        return true;
    }
    if (IsEither(ev, key_map_overlay, key_map_overlay2))
    {
        ToggleInt(&automap_overlay, "OVERLAY MODE ON", "OVERLAY MODE OFF");
        if (automap_overlay == 0)
        {
            st_fullupdate = 1;
        }
        return true;
    }
    if (IsEither(ev, key_map_mousepan, key_map_mousepan2))
    {
        ToggleInt(&automap_mouse_pan, "MOUSE PANNING MODE ON", "MOUSE PANNING MODE OFF");
        return true;
    }
    if (IsEither(ev, key_map_highlight, key_map_highlight2))
    {
        HighlightStep();
        return true;
    }
    return false;
}

static void KeyUp(const event_t *ev)
{
    if (am_followplayer)
    {
        // Pan keys only act while not following.
    }
    else if (Is(ev, key_map_east) || Is(ev, key_map_west))
    {
        m_paninc.x = 0;
    }
    else if (Is(ev, key_map_north) || Is(ev, key_map_south))
    {
        m_paninc.y = 0;
    }
    if (IsEither(ev, key_map_zoomout, key_map_zoomout2) || IsEither(ev, key_map_zoomin, key_map_zoomin2))
    {
        // Releasing any zoom key stops the zoom, even if another one is still held.
        mtof_zoommul = ftom_zoommul = FRACUNIT;
    }
}

// Returns true when the automap has used the event. The joystick button works whether the map is
// open or closed; after that, a closed map accepts just the toggle and minimap keys, and an open
// one passes events on by type.
bool AM_HandleEvent(const event_t *ev)
{
    SetSteps();

    if (ev->type == ev_joystick)
    {
        // The range test comes first, because shifting by a negative count or by more than 31 is
        // undefined.
        if (joybautomap < 0 || joybautomap > 31 || !(ev->data1 & (1 << joybautomap)))
        {
            return false;
        }
        joywait = I_GetTime() + 5;
        if (automapactive)
        {
            bigstate = 0;
            AM_Close();
        }
        else
        {
            OpenByKey();
        }
        return true;
    }

    if (!automapactive)
    {
        if (ev->type != ev_keydown)
        {
            return false;
        }
        if (IsEither(ev, key_map_toggle, key_map_toggle2))
        {
            OpenByKey();
            // One key may be bound to both actions; it then opens the map and flips the minimap in
            // the same press.
            if (IsEither(ev, key_map_mini, key_map_mini2))
            {
                automap_mini ^= 1;
            }
            return true;
        }
        if (IsEither(ev, key_map_mini, key_map_mini2))
        {
            automap_mini ^= 1;
            return true;
        }
        return false;
    }

    switch (ev->type)
    {
    case ev_mouse:
        return MouseEvent(ev);
    case ev_keydown:
        return KeyDown(ev);
    case ev_keyup:
        // A release is never reported as used, so other code that saw the key go down can also see
        // it come up.
        KeyUp(ev);
        return false;
    default:
        return false;
    }
}
