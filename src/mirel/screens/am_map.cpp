// The Mirel automap's state: start-up pictures, the level's bounds and
// scale limits, opening and closing, the window reset, the controls (pan,
// zoom, full zoom, follow, rotate, overlay, mouse pan, grid, marks,
// highlight), the per-frame window update, the per-tic colour animation,
// the point transform and what a saved game keeps.
// Depends on: the shared line drawers' window and scale, the world records
// (vertexes, lines, sectors), the point-in-subsector query, the player
// records, the game flow's state and map, the controls and the run state,
// the message slot, the lump directory, the screen size, the clocks.

#include "am_map.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "am_draw.h"
#include "ct_message.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_controls.h"
#include "g_ticcmd.h"
#include "mn_menu.h"
#include "r_geom.h"
#include "r_main.h"
#include "sb_bar.h"
#include "p_mobj.h"
#include "p_world.h"
#include "w_wad.h"
#include "z_zone.h"

// Keeps the automap's window, scale and modes and changes them at three paces. AM_Responder turns
// input into switches and pending pan and zoom amounts, AM_Ticker runs the colour pulses and notes
// the scale, and AM_UpdateWindow spends the pending amounts on m_x, m_y and the scale as frames
// are drawn. AM_Start ties them together: it measures a new level with AM_LevelInit, applies a
// loaded scale and resets the rest in AM_initVariables, in that order. The drawers read the result
// through shared globals and pass points through AM_transformPoint.
int automapactive;
int am_followplayer = 1;
int am_grid;
// At 0 the drawers show what the player has mapped, any other value shows all lines, and 2 adds
// the things.
int frontu_cheating;
angle_t mapangle;

int64_t min_x, min_y, max_x, max_y, max_h;
int32_t min_scale_mtof, max_scale_mtof;
int qvgo_reds = 175;
int arrow_color = 16;

static int stopped = 1;
static int lastlevel = -1, lastepisode = -1;
// Frame height the current scale was made for; AM_LevelInit needs it to keep the view when the
// height changes.
static int32_t f_h_old;
// Scale at the last tic, the base ZoomStep works from between tics.
static int32_t prev_scale_mtof = 13107;
static int64_t old_m_x, old_m_y, old_m_w, old_m_h;
static int qvgo_rising = 1;
static int arrow_rising = 1;
player_t *amplr;
// Pivot for the rotation and the aspect squeeze; the drawers set it from the window before they
// call AM_transformPoint.
mappoint_t mapcenter;
int mini_use_static_mapangle;
int bigstate;
mappoint_t *markpoints;
int32_t markpointnum;
int32_t markpointnum_max;
am_highlight_t highlight;

int32_t loaded_scale_mtof;
int loaded_scale_mtof_pending;

// Key pan speed in map units per tic and the remainders of its steps.
static int64_t m_paninc_x, m_paninc_y;
static int64_t m_paninc_frac_x, m_paninc_frac_y;
static int32_t key_prev_frac;

// Zoom: the multipliers of this frame (16.16), the step that is held, and
// a wheel step applied once.
static int32_t mtof_zoommul = 65536, ftom_zoommul = 65536, curr_mtof_zoommul = 65536;
static int mousewheelzoom;

// Control speeds from the run state (set before every event).
static int f_paninc = 4, f_paninc_zoom = 8;
// Pairs of 16.16 factors that undo each other: 68157 is 1.04 and 63015 is 1 / 1.04.
static int32_t m_zoomin = 68157, m_zoomout = 63015;
static int32_t m_zoomin_mouse = 70778, m_zoomout_mouse = 60681;

// Mouse pan: pixels still to move, their fractions, and the motion not yet
// a whole pixel.
static int32_t mouse_pan_x, mouse_pan_y;
static int64_t mouse_pan_frac_x, mouse_pan_frac_y;
static int64_t mouse_pan_sub_x, mouse_pan_sub_y;
static int32_t mouse_prev_frac;

// Game-speed tic of the last gamepad toggle.
static int32_t joywait;

const uint8_t *maplump;
int marknums[10];

int automap_smooth = 1;
int automap_thick;
int automap_square;
int automap_textured_bg = 1;
int automap_scroll_bg = 1;
int automap_rotate;
int automap_overlay;
int automap_shading;
int automap_mouse_pan;
int automap_mini;
int automap_mini_size = 4;
int automap_mini_thick;
int automap_mini_shading = 7;
int automap_mini_zoom;

constexpr size_t AUTOPAGE_SIZE = 320 * 158;

void AM_Init()
{
    for (int i = 0; i < 10; ++i)
    {
        char name[16];
        snprintf(name, sizeof(name), "SMALLIN%d", i);
        // Data without a mark digit draws none (the empty picture).
        marknums[i] = W_OptionalLump(name);
        if (marknums[i] >= 0)
        {
            W_CacheLumpNum(marknums[i], PU_STATIC);
        }
    }
    // Data without the background gets a plain one.
    const int page = W_OptionalLump("AUTOPAGE");
    if (page < 0)
    {
        // Static, since maplump keeps pointing into it after the function returns.
        static const std::vector<uint8_t> plain(AUTOPAGE_SIZE, 0);
        maplump = plain.data();
        return;
    }
    const size_t length = static_cast<size_t>(W_LumpLength(page));
    // DrawBackground reads up to byte 50559 of the picture, so a shorter lump stops the start-up
    // here.
    if (length < AUTOPAGE_SIZE)
    {
        I_Error("AM_Init: the AUTOPAGE lump of %s holds %zu bytes; the automap background needs %zu.",
                W_LumpFilePath(page), length, AUTOPAGE_SIZE);
    }
    maplump = static_cast<const uint8_t *>(W_CacheLumpNum(page, PU_STATIC));
}

static void SetScale(int32_t scale)
{
    // The two scales are inverses (0.2 pairs with about 5) and change together here, so that
    // pixels and map units convert both ways alike. A scale of 0 has no inverse, so callers have
    // to pass a positive one.
    scale_mtof = scale;
    scale_ftom = FixedDiv(65536, scale_mtof);
}

void AM_LevelInit(int reinit)
{
    f_x = 0;
    f_y = 0;
    f_w = SCREENWIDTH;
    f_h = SCREENHEIGHT - 39 * vid_resolution;

    // Starts at the opposite ends of the range: 32768 world units are 134217728 map units, so the
    // first vertex sets all four.
    min_x = min_y = 134217727;
    max_x = max_y = -134217728;
    for (int i = 0; i < numvertexes; ++i)
    {
        const int64_t x = vertexes[i].x >> 4;
        const int64_t y = vertexes[i].y >> 4;
        min_x = x < min_x ? x : min_x;
        max_x = x > max_x ? x : max_x;
        min_y = y < min_y ? y : min_y;
        max_y = y > max_y ? y : max_y;
    }
    max_h = max_y - min_y;
    const int64_t w = max_x - min_x;
    // A level without vertexes, or one only a point wide, has no size to
    // fit: the whole-level scale is then the largest one.
    const int32_t a = w > 0 ? FixedDiv(f_w << 16, static_cast<fixed_t>(w)) : INT32_MAX;
    const int32_t b = max_h > 0 ? FixedDiv(f_h << 16, static_cast<fixed_t>(max_h)) : INT32_MAX;
    // The closest zoom fits 131072 map units, or 32 world units, into the frame's height.
    max_scale_mtof = FixedDiv(f_h << 16, 131072);
    min_scale_mtof = a < b ? a : b;
    if (min_scale_mtof > max_scale_mtof)
    {
        min_scale_mtof = max_scale_mtof;
    }

    int32_t scale;
    if (reinit && f_h_old != 0)
    {
        // Keeps the same stretch of map in view across a change of frame height: from 161 to 322
        // rows the scale doubles.
        scale = static_cast<int32_t>(static_cast<int64_t>(scale_mtof) * f_h / f_h_old);
    }
    else
    {
        // 45875 is 0.7 in 16.16, so a new level opens about 1.43 times closer than its whole-level
        // scale. In a level so small that this passes the limit, the whole level is shown.
        scale = FixedDiv(min_scale_mtof, 45875);
    }
    if (scale > max_scale_mtof)
    {
        scale = min_scale_mtof;
    }
    SetScale(scale);
    f_h_old = f_h;

    if (deathmatch)
    {
        for (int i = 0; i < numlines; ++i)
        {
            // In deathmatch the whole map is known from the start; this writes the world's own
            // line flags.
            lines[i].flags |= ML_MAPPED;
        }
    }
}

// Fraction of a step to apply now: the part of a tic since the previous
// call at an uncapped frame rate while the level runs, else a whole step.
static int64_t StepFraction(int32_t *prev_frac)
{
    int64_t f = 65536;
    if (vid_uncapped_fps && oldleveltime < realleveltime)
    {
        // The mask carries the count across a tic boundary: from 60000 to 5000 it gives 10536.
        f = static_cast<uint32_t>(fractionaltic - *prev_frac) & 0xFFFF;
    }
    *prev_frac = fractionaltic;
    return f;
}

void AM_changeWindowLoc()
{
    if (m_paninc_x || m_paninc_y)
    {
        // Following would otherwise put the window back on the player at the next AM_UpdateWindow.
        am_followplayer = 0;
    }
    const int64_t step = StepFraction(&key_prev_frac);
    // Whole map units move the window and the rest waits for the next call: 1001 units a tic at a
    // step of 16384 move 250 and leave 16384, so four such calls add up to 1001. The division
    // rounds towards zero and the remainder keeps the sign, so both directions behave alike.
    int64_t a = m_paninc_x * step + m_paninc_frac_x;
    int64_t dx = a / 65536;
    m_paninc_frac_x = m_paninc_x ? a % 65536 : 0;
    a = m_paninc_y * step + m_paninc_frac_y;
    int64_t dy = a / 65536;
    m_paninc_frac_y = m_paninc_y ? a % 65536 : 0;

    if (automap_rotate)
    {
        // The keys mean screen directions, so the step is turned back by the map's angle before it
        // is added to map coordinates.
        const angle_t back = 0u - mapangle;
        const int32_t c = finecosine[back >> ANGLETOFINESHIFT];
        const int32_t s = finesine[back >> ANGLETOFINESHIFT];
        const int64_t rx = ((dx * c) >> 16) - ((dy * s) >> 16);
        const int64_t ry = ((dy * c) >> 16) + ((dx * s) >> 16);
        dx = rx;
        dy = ry;
    }
    m_x += dx;
    m_y += dy;

    // The centre is held inside the level's bounds, not the edges, so the window may hang over the
    // border by half its size.
    const int32_t cx = static_cast<int32_t>(m_x + m_w / 2);
    const int32_t cy = static_cast<int32_t>(m_y + m_h / 2);
    if (cx > max_x)
    {
        m_x = max_x - m_w / 2;
    }
    else if (cx < min_x)
    {
        m_x = min_x - m_w / 2;
    }
    if (cy > max_y)
    {
        m_y = max_y - m_h / 2;
    }
    else if (cy < min_y)
    {
        m_y = min_y - m_h / 2;
    }
    AM_UpdateFarCorner();
}

void AM_Ticker()
{
    // Frames until the next tic compute their zoom from this value, not from each other's result.
    prev_scale_mtof = scale_mtof;
    // Runs on odd tics alone, so the red pulse moves between 175 and 182 at half the arrow
    // colour's pace.
    if (gametic & 1)
    {
        if (qvgo_rising)
        {
            if (++qvgo_reds >= 182)
            {
                qvgo_rising = 0;
            }
        }
        else if (--qvgo_reds <= 175)
        {
            qvgo_rising = 1;
        }
    }
    if (arrow_rising)
    {
        if (++arrow_color >= 32)
        {
            arrow_rising = 0;
        }
    }
    else if (--arrow_color <= 16)
    {
        arrow_rising = 1;
    }
}

void AM_initVariables()
{
    m_paninc_x = m_paninc_y = 0;
    m_paninc_frac_x = m_paninc_frac_y = 0;
    automapactive = 1;
    mtof_zoommul = ftom_zoommul = 65536;
    amplr = &players[displayplayer];
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    // Without a body the window stays where it was.
    if (amplr->mo != nullptr)
    {
        m_x = (amplr->mo->x >> 4) - m_w / 2;
        m_y = (amplr->mo->y >> 4) - m_h / 2;
    }
    mousewheelzoom = 0;
    mouse_pan_x = mouse_pan_y = 0;
    mouse_pan_frac_x = mouse_pan_frac_y = 0;
    mouse_pan_sub_x = mouse_pan_sub_y = 0;
    // Brings prev_scale_mtof up to the scale just set; a zoom in the first frames would otherwise
    // start from an older one.
    AM_Ticker();
    // With the pan speeds at 0 this just clamps the window to the level's bounds.
    AM_changeWindowLoc();
    old_m_x = m_x;
    old_m_y = m_y;
    old_m_w = m_w;
    old_m_h = m_h;
    // Has to come before the reset, which would lose the list's storage.
    AM_FreeConnectors(&highlight.links);
    highlight = am_highlight_t{};
    AM_ChooseAntialias();
}

void AM_Start()
{
    if (!stopped)
    {
        automapactive = 0;
    }
    stopped = 0;
    if (gamestate != GS_LEVEL)
    {
        return;
    }
    if (gamemap != lastlevel || gameepisode != lastepisode)
    {
        AM_LevelInit(0);
        lastlevel = gamemap;
        lastepisode = gameepisode;
    }
    // Comes after AM_LevelInit, which overwrites the scale and supplies the limits used here.
    if (loaded_scale_mtof_pending)
    {
        int32_t s = loaded_scale_mtof;
        s = s < min_scale_mtof ? min_scale_mtof : s > max_scale_mtof ? max_scale_mtof : s;
        SetScale(s);
    }
    loaded_scale_mtof_pending = 0;
    AM_initVariables();
}

void AM_Stop()
{
    automapactive = 0;
    stopped = 1;
}


// ---- Per-frame window update ----

int64_t AM_SnapToPixel(int64_t c)
{
    // At the lowest resolution positions drop to whole frame pixels, so window and figures move in
    // the same steps; above it they keep full precision.
    return vid_resolution < 2 ? FTOM(MTOF(c)) : c;
}

static bool Interpolating()
{
    return vid_uncapped_fps && oldleveltime < realleveltime;
}

static void ZoomStep()
{
    int32_t base = scale_mtof;
    if (Interpolating())
    {
        // Zooming from the tic's starting scale lets the factor grow with the fraction of the tic;
        // from the current scale the frames' factors would pile up.
        base = prev_scale_mtof;
        if (curr_mtof_zoommul == m_zoomin || curr_mtof_zoommul == m_zoomout)
        {
            // At half a tic with speed 8, s is 4 and the factor 1.02; a full tic gives 1.04, the
            // same as m_zoomin.
            double s = f_paninc_zoom * static_cast<double>(fractionaltic) / 65536.0;
            // Keeps ftom_zoommul off 65536: at a fraction of 0 the factor would be 1, and
            // AM_UpdateWindow would stop calling ZoomStep while the key is still held.
            s = s < 0.01 ? 0.01 : s;
            const double factor = 1.0 + s / 200.0;
            if (curr_mtof_zoommul == m_zoomin)
            {
                mtof_zoommul = static_cast<int32_t>(factor * 65536.0);
                ftom_zoommul = static_cast<int32_t>(65536.0 / factor);
            }
            else
            {
                mtof_zoommul = static_cast<int32_t>(65536.0 / factor);
                ftom_zoommul = static_cast<int32_t>(factor * 65536.0);
            }
        }
    }
    int64_t scale = (static_cast<int64_t>(base) * mtof_zoommul) >> 16;
    scale = scale < min_scale_mtof ? min_scale_mtof : scale > max_scale_mtof ? max_scale_mtof : scale;
    SetScale(static_cast<int32_t>(scale));
    if (mousewheelzoom)
    {
        // The wheel flag ends the zoom after one step, where a key's zoom lasts until KeyUp.
        mtof_zoommul = ftom_zoommul = 65536;
        mousewheelzoom = 0;
    }
    AM_FitWindowToFrame();
}

// Rotates a frame-pixel step by -mapangle, rounding to whole pixels.
static void RotatePixelStep(int32_t *dx, int32_t *dy)
{
    const angle_t a = (0u - mapangle) >> ANGLETOFINESHIFT;
    // Pixels are lifted to 16.16 so that half a pixel, 0x8000, can be added before the result is
    // cut to whole pixels.
    const int64_t x = static_cast<int64_t>(*dx) * 65536;
    const int64_t y = static_cast<int64_t>(*dy) * 65536;
    const int64_t c = finecosine[a];
    const int64_t s = finesine[a];
    *dx = static_cast<int32_t>((((x * c) >> 16) - ((y * s) >> 16) + 0x8000) >> 16);
    *dy = static_cast<int32_t>((((y * c) >> 16) + ((x * s) >> 16) + 0x8000) >> 16);
}

static void MousePan()
{
    const int64_t step = StepFraction(&mouse_prev_frac);
    const int64_t ax = static_cast<int64_t>(mouse_pan_x) * step + mouse_pan_frac_x;
    const int64_t ay = static_cast<int64_t>(mouse_pan_y) * step + mouse_pan_frac_y;
    const int32_t step_x = static_cast<int32_t>(ax / 65536);
    const int32_t step_y = static_cast<int32_t>(ay / 65536);
    mouse_pan_frac_x = ax % 65536;
    mouse_pan_frac_y = ay % 65536;
    // A step below one pixel waits in the fractions saved above.
    if (step_x == 0 && step_y == 0)
    {
        return;
    }
    int32_t dx = gp_flip_levels ? -step_x : step_x;
    int32_t dy = step_y;
    if (automap_rotate)
    {
        RotatePixelStep(&dx, &dy);
    }
    // The window centre stays inside the level's bounds.
    const int64_t cx = m_x + m_w / 2 + FTOM(dx);
    if (cx > max_x)
    {
        dx -= MTOF(cx - max_x);
    }
    else if (cx < min_x)
    {
        dx += MTOF(min_x - cx);
    }
    const int64_t cy = m_y + m_h / 2 + FTOM(dy);
    if (cy > max_y)
    {
        dy -= MTOF(cy - max_y);
    }
    else if (cy < min_y)
    {
        dy += MTOF(min_y - cy);
    }
    m_x += FTOM(dx);
    m_y += FTOM(dy);
    // The step taken off is the one before mirroring, turning and clamping, so motion pushed
    // against the level's edge is used up and does not pile up.
    mouse_pan_x -= step_x;
    mouse_pan_y -= step_y;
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

void AM_UpdateWindow()
{
    if (am_followplayer)
    {
        m_x = AM_SnapToPixel(viewx >> 4) - m_w / 2;
        m_y = AM_SnapToPixel(viewy >> 4) - m_h / 2;
        AM_UpdateFarCorner();
    }
    if (ftom_zoommul != 65536)
    {
        ZoomStep();
    }
    if (m_paninc_x || m_paninc_y)
    {
        AM_changeWindowLoc();
    }
    if (mouse_pan_x || mouse_pan_y)
    {
        MousePan();
    }
}

void AM_transformPoint(mappoint_t *point)
{
    if (automap_rotate)
    {
        // ANG90 - viewangle turns the map until the view's direction points up: a view to the east
        // at 0 turns it by 90 degrees. The stored mapangle is used where the map must not turn
        // with the view.
        const angle_t angle =
            mini_use_static_mapangle || (!am_followplayer && automap_overlay) ? mapangle : ANG90 - viewangle;
        const angle_t a = angle >> ANGLETOFINESHIFT;
        const int64_t c = finecosine[a];
        const int64_t s = finesine[a];
        const int64_t x = static_cast<int32_t>(point->x - mapcenter.x);
        const int64_t y = static_cast<int32_t>(point->y - mapcenter.y);
        const int32_t nx = static_cast<int32_t>((x * c) >> 16) - static_cast<int32_t>((y * s) >> 16);
        const int32_t ny = static_cast<int32_t>((y * c) >> 16) + static_cast<int32_t>((x * s) >> 16);
        point->x = nx + mapcenter.x;
        point->y = ny + mapcenter.y;
    }
    if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        // Squeezes towards the pivot: a point 600 above the centre ends 500 above it.
        point->y = (point->y - mapcenter.y) * 5 / 6 + mapcenter.y;
    }
}

// ---- Marks ----

void AM_ClearMarks()
{
    // The array stays allocated and its capacity holds for later marks.
    markpointnum = 0;
}

static void AddMark()
{
    if (markpointnum >= markpointnum_max)
    {
        // Capacity grows 16, 32, 64; the array may move, so pointers into markpoints may not
        // survive a new mark.
        const int32_t capacity = markpointnum_max == 0 ? 16 : markpointnum_max * 2;
        markpoints = static_cast<mappoint_t *>(
            I_Realloc(markpoints, static_cast<size_t>(capacity) * sizeof(mappoint_t)));
        markpointnum_max = capacity;
    }
    mappoint_t *mark = &markpoints[markpointnum];
    // Following takes the body's own position, since the window's centre may be snapped to a
    // pixel.
    if (am_followplayer && amplr->mo != nullptr)
    {
        mark->x = amplr->mo->x >> 4;
        mark->y = amplr->mo->y >> 4;
    }
    else
    {
        mark->x = m_x + m_w / 2;
        mark->y = m_y + m_h / 2;
    }
    char text[32];
    // The number shown is the slot index before the increment, so marks count from 0, as
    // AM_drawMarks paints them.
    snprintf(text, sizeof(text), "%s %d", "MARKED SPOT", markpointnum);
    ++markpointnum;
    CT_SetMessage(amplr, text);
}

static void ClearMark()
{
    if (speedkeydown())
    {
        markpointnum = 0;
        CT_SetMessage(amplr, "ALL MARKS CLEARED");
        return;
    }
    // Removes the newest mark; KeyDown has made sure that there is one.
    --markpointnum;
    char text[32];
    snprintf(text, sizeof(text), "%s %d", "CLEARED SPOT", markpointnum);
    CT_SetMessage(amplr, text);
}

// ---- Full zoom ----

static void ToggleFullZoom()
{
    bigstate = !bigstate;
    if (bigstate)
    {
        old_m_x = m_x;
        old_m_y = m_y;
        old_m_w = m_w;
        old_m_h = m_h;
        SetScale(min_scale_mtof);
        m_w = FTOM(f_w);
        m_h = FTOM(f_h);
        // Keeps the centre while the width changes: a window at 1000 with width 200 has its centre
        // at 1100, and width 600 then starts at 800.
        m_x = old_m_x + old_m_w / 2 - m_w / 2;
        m_y = old_m_y + old_m_h / 2 - m_h / 2;
    }
    else
    {
        m_w = old_m_w;
        m_h = old_m_h;
        if (am_followplayer && amplr->mo != nullptr)
        {
            m_x = (amplr->mo->x >> 4) - m_w / 2;
            m_y = (amplr->mo->y >> 4) - m_h / 2;
        }
        else
        {
            m_x = old_m_x;
            m_y = old_m_y;
        }
        // A window of no width (an empty level) keeps the closest scale.
        SetScale(m_w > 0 ? FixedDiv(static_cast<fixed_t>(static_cast<uint32_t>(f_w) << 16),
                                    static_cast<fixed_t>(m_w))
                         : max_scale_mtof);
    }
    AM_UpdateFarCorner();
}

// ---- Highlight ----

// Centre of a sector for the connectors: the mean of its lines' first
// vertexes, or the first line's first vertex when that mean lies in another
// sector; (0, 0) without lines.
static void SectorCentre(const sector_t *sector, int32_t *x, int32_t *y)
{
    if (sector->linecount <= 0)
    {
        *x = *y = 0;
        return;
    }
    // Summed in 64 bits, since two vertexes at x 16384 already reach 2^31.
    int64_t sx = 0, sy = 0;
    for (int i = 0; i < sector->linecount; ++i)
    {
        sx += sector->lines[i]->vertex1->x;
        sy += sector->lines[i]->vertex1->y;
    }
    *x = static_cast<int32_t>(sx / sector->linecount);
    *y = static_cast<int32_t>(sy / sector->linecount);
    if (R_PointInSubsector(*x, *y)->sector != sector)
    {
        *x = sector->lines[0]->vertex1->x;
        *y = sector->lines[0]->vertex1->y;
    }
}

static void LineMidpoint(const line_t *line, int32_t *x, int32_t *y)
{
    *x = static_cast<int32_t>((static_cast<int64_t>(line->vertex1->x) + line->vertex2->x) / 2);
    *y = static_cast<int32_t>((static_cast<int64_t>(line->vertex1->y) + line->vertex2->y) / 2);
}

static void BuildConnectors()
{
    highlight.links.count = 0;
    // An untagged line or sector carries 0, so matching it would connect to everything without a
    // tag.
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
            if (lines[i].args[0] == highlight.tag)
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

// The line of the sector nearest to c (the earlier one on a tie).
static line_t *NearestLine(const sector_t *sector, mappoint_t c)
{
    line_t *best = nullptr;
    double best_d2 = 0;
    const double cx = static_cast<double>(c.x);
    const double cy = static_cast<double>(c.y);
    for (int i = 0; i < sector->linecount; ++i)
    {
        line_t *line = sector->lines[i];
        const double px = line->vertex1->x >> 4, py = line->vertex1->y >> 4;
        const double dx = (line->vertex2->x >> 4) - px, dy = (line->vertex2->y >> 4) - py;
        const double len2 = dx * dx + dy * dy;
        double t = len2 == 0 ? 0 : ((cx - px) * dx + (cy - py) * dy) / len2;
        // Clamping t gives the distance to the segment, not to its endless line: for (0, 0) to
        // (10, 0) and a centre at (14, 3), t drops from 1.4 to 1 and d2 is 16 + 9 = 25.
        t = t < 0 ? 0 : t > 1 ? 1 : t;
        const double ex = cx - (px + t * dx);
        const double ey = cy - (py + t * dy);
        const double d2 = ex * ex + ey * ey;
        if (best == nullptr || d2 < best_d2)
        {
            best = line;
            best_d2 = d2;
        }
    }
    return best;
}

static void HighlightSector(sector_t *sector)
{
    highlight.sector = sector;
    highlight.line = nullptr;
    highlight.tag = sector->tag;
    char text[80];
    snprintf(text, sizeof(text), "HIGHLIGHT SECTOR %d, TAG %d", static_cast<int>(sector - sectors), sector->tag);
    CT_SetMessage(amplr, text);
}

static void HighlightStep()
{
    const mappoint_t c = {m_x + m_w / 2, m_y + m_h / 2};
    // Shifts back to the 16 fraction bits of world coordinates; the unsigned type keeps the shift
    // defined for negative values.
    sector_t *here = R_PointInSubsector(static_cast<fixed_t>(static_cast<uint64_t>(c.x) << 4),
                                        static_cast<fixed_t>(static_cast<uint64_t>(c.y) << 4))
                         ->sector;
    line_t *nearest = nullptr;
    // Each press goes one stage on: a moved centre selects the sector, a second press at the same
    // spot the line nearest to it, a third clears and the next starts over. A sector without lines
    // skips the line stage.
    if (c.x != highlight.point.x || c.y != highlight.point.y)
    {
        highlight.point = c;
        HighlightSector(here);
    }
    else if (highlight.sector != nullptr && (nearest = NearestLine(highlight.sector, c)) != nullptr)
    {
        highlight.sector = nullptr;
        highlight.line = nearest;
        highlight.tag = nearest->args[0];
        char text[80];
        snprintf(text, sizeof(text), "HIGHLIGHT LINE %d, TAG %d", static_cast<int>(nearest - lines),
                 nearest->args[0]);
        CT_SetMessage(amplr, text);
    }
    else if (highlight.sector != nullptr || highlight.line != nullptr)
    {
        highlight.sector = nullptr;
        highlight.line = nullptr;
        highlight.tag = 0;
        CT_SetMessage(amplr, "HIGHLIGHT CLEARED");
    }
    else
    {
        HighlightSector(here);
    }
    // Rebuilt after each stage; once cleared, the tag is 0 and the list comes out empty.
    BuildConnectors();
}

// ---- Events ----

static bool Is(const event_t *ev, int key)
{
    // An unbound key of 0 never matches an event.
    return key > 0 && ev->data1 == key;
}

static bool IsEither(const event_t *ev, int key, int key2)
{
    return Is(ev, key) || Is(ev, key2);
}

static void SetSpeeds()
{
    if (speedkeydown())
    {
        f_paninc = 8;
        f_paninc_zoom = 16;
        m_zoomin = 70778;
        m_zoomout = 60681;
        m_zoomin_mouse = 98304;
        m_zoomout_mouse = 43690;
    }
    else
    {
        f_paninc = 4;
        f_paninc_zoom = 8;
        m_zoomin = 68157;
        m_zoomout = 63015;
        m_zoomin_mouse = 70778;
        m_zoomout_mouse = 60681;
    }
}

static void Toggle(int *flag, const char *on, const char *off)
{
    *flag = !*flag;
    CT_SetMessage(amplr, *flag ? on : off);
}

static void Close()
{
    // Cleared so that the next press of the full zoom key zooms out, not back to an old window.
    bigstate = 0;
    AM_Stop();
    SB_state = -1;
}

static void Open()
{
    AM_Start();
    SB_state = -1;
}

static bool MouseEvent(const event_t *ev)
{
    if (MenuActive || askforquit)
    {
        return false;
    }
    if (ev->data1 & 16)  // wheel down
    {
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
        mouse_pan_sub_x += static_cast<int64_t>(ev->data2) * vid_resolution * mouseSensitivity;
        mouse_pan_sub_y += static_cast<int64_t>(ev->data3) * vid_resolution * mouse_sensitivity_y;
        // The sum counts 32nds of a pixel. Shift and mask also agree on negative motion: -5 moves
        // -1 pixel and keeps 27, and -32 + 27 is -5.
        mouse_pan_x += static_cast<int32_t>(mouse_pan_sub_x >> 5);
        mouse_pan_y += static_cast<int32_t>(mouse_pan_sub_y >> 5);
        mouse_pan_sub_x &= 31;
        mouse_pan_sub_y &= 31;
        return true;
    }
    return false;
}

static bool KeyDown(const event_t *ev)
{
    // A fixed number of pixels turned into map units, so panning looks equally fast whether the
    // map is near or far.
    const int64_t pan = FTOM(f_paninc * vid_resolution);
    if (Is(ev, key_map_east) || Is(ev, key_map_west))
    {
        if (am_followplayer)
        {
            // Left unhandled while following, so that the key can still reach the game's other
            // controls.
            return false;
        }
        const bool east = Is(ev, key_map_east);
        // In a mirrored level east lies on the left of the screen, so the sign flips.
        m_paninc_x = east != (gp_flip_levels != 0) ? pan : -pan;
        return true;
    }
    if (Is(ev, key_map_north) || Is(ev, key_map_south))
    {
        if (am_followplayer)
        {
            return false;
        }
        m_paninc_y = Is(ev, key_map_north) ? pan : -pan;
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
        Close();
        return true;
    }
    if (IsEither(ev, key_map_maxzoom, key_map_maxzoom2))
    {
        ToggleFullZoom();
        return true;
    }
    if (IsEither(ev, key_map_follow, key_map_follow2))
    {
        Toggle(&am_followplayer, "FOLLOW MODE ON", "FOLLOW MODE OFF");
        return true;
    }
    if (IsEither(ev, key_map_grid, key_map_grid2))
    {
        Toggle(&am_grid, "GRID ON", "GRID OFF");
        return true;
    }
    if (IsEither(ev, key_map_mark, key_map_mark2))
    {
        AddMark();
        return true;
    }
    // With no marks the key is not taken and passes on to the tests below.
    if (IsEither(ev, key_map_clearmark, key_map_clearmark2) && markpointnum > 0)
    {
        ClearMark();
        return true;
    }
    if (IsEither(ev, key_map_rotate, key_map_rotate2))
    {
        Toggle(&automap_rotate, "ROTATE MODE ON", "ROTATE MODE OFF");
        return true;
    }
    if (IsEither(ev, key_map_overlay, key_map_overlay2))
    {
        Toggle(&automap_overlay, "OVERLAY MODE ON", "OVERLAY MODE OFF");
        SB_state = -1;
        AM_ChooseAntialias();
        return true;
    }
    if (IsEither(ev, key_map_mousepan, key_map_mousepan2))
    {
        Toggle(&automap_mouse_pan, "MOUSE PANNING MODE ON", "MOUSE PANNING MODE OFF");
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
    if (!am_followplayer)
    {
        if (Is(ev, key_map_east) || Is(ev, key_map_west))
        {
            m_paninc_x = 0;
        }
        else if (Is(ev, key_map_north) || Is(ev, key_map_south))
        {
            m_paninc_y = 0;
        }
    }
    if (IsEither(ev, key_map_zoomout, key_map_zoomout2) || IsEither(ev, key_map_zoomin, key_map_zoomin2))
    {
        // A factor of 1 is what stops AM_UpdateWindow from zooming on.
        mtof_zoommul = ftom_zoommul = 65536;
    }
}

bool AM_Responder(const event_t *ev)
{
    SetSpeeds();

    if (ev->type == ev_joystick)
    {
        // The range check keeps the shift valid when no button is bound, and the wait of more than
        // 5 tics keeps closely following events from toggling the map twice.
        if (joybautomap >= 0 && joybautomap < 20 && (ev->data1 & (1 << joybautomap)) &&
            I_GetTime() - joywait > 5)
        {
            joywait = I_GetTime();
            if (automapactive)
            {
                Close();
            }
            else
            {
                Open();
            }
        }
        return false;
    }

    if (!automapactive)
    {
        if (ev->type != ev_keydown || gamestate != GS_LEVEL)
        {
            return false;
        }
        bool taken = false;
        if (IsEither(ev, key_map_toggle, key_map_toggle2))
        {
            Open();
            taken = true;
        }
        // Tested apart from the toggle, so a key bound to both opens the map and switches the
        // minimap.
        if (IsEither(ev, key_map_mini, key_map_mini2))
        {
            automap_mini = !automap_mini;
            taken = true;
        }
        return taken;
    }

    switch (ev->type)
    {
    case ev_mouse:
        return MouseEvent(ev);
    case ev_keydown:
        return KeyDown(ev);
    case ev_keyup:
        KeyUp(ev);
        // Releases are passed on, so the game also sees the key go up.
        return false;
    default:
        return false;
    }
}

// ---- Hub save ----

void AM_SaveState(am_savestate_t *state)
{
    state->active = automapactive;
    state->follow = am_followplayer;
    state->m_x = m_x;
    state->m_y = m_y;
    state->scale_mtof = scale_mtof;
    state->mapangle = mapangle;
    state->grid = am_grid;
    state->markcount = markpointnum;
    // Hands out the live array, not a copy; the marks have to be read before the next one is
    // added.
    state->marks = markpoints;
}

void AM_RestoreState(const am_savestate_t *state)
{
    am_followplayer = state->follow;
    am_grid = state->grid;
    mapangle = state->mapangle;
    m_x = state->m_x;
    m_y = state->m_y;
    // A scale of 0 or less has no inverse; it is taken as the closest one
    // and clamped like any other at the next start.
    const int32_t scale = state->scale_mtof > 0 ? state->scale_mtof : INT32_MAX;
    SetScale(scale);
    loaded_scale_mtof = scale;
    // The level's scale limits may not be known yet, so clamping waits for AM_Start or
    // AM_MiniDrawer.
    loaded_scale_mtof_pending = 1;

    const int32_t count = state->markcount > 0 && state->marks != nullptr ? state->markcount : 0;
    if (count > markpointnum_max)
    {
        markpoints = static_cast<mappoint_t *>(
            I_Realloc(markpoints, static_cast<size_t>(count) * sizeof(mappoint_t)));
        markpointnum_max = count;
    }
    for (int32_t i = 0; i < count; ++i)
    {
        markpoints[i] = state->marks[i];
    }
    markpointnum = count;

    if (state->active)
    {
        AM_Start();
    }
    else
    {
        automapactive = 0;
    }
    // The window's far corner derives from m_x and m_y, which have just changed.
    AM_UpdateFarCorner();
}
