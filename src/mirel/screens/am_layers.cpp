// Drawing of the Mirel automap: the full map (parchment, black or shaded
// view behind, grid, walls coloured by kind, highlight connectors, player
// arrows, revealed things, the spectator's body, the play clock, the
// centre crosshair, the numbered marks) and the level name, and the
// minimap in the top-right corner of the view, which borrows the automap's
// state for one frame and gives it back untouched.
// Depends on: the automap's state and controls, the line drawers and minimap window, the
// world records and map objects, the players, the view position and column
// mirror, the game flow's state and clocks, the picture drawers, palette
// and shade factors, colour translations, font-A text, the widget and
// message settings, the map information, the display's rule for overlays
// over the menu.

#include <cstdio>
#include <vector>

#include "am_draw.h"
#include "am_map.h"
#include "am_mini.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_main.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_demo.h"
#include "g_game.h"
#include "hu_fonta.h"
#include "i_pal.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "d_loop.h"
#include "d_net.h"
#include "mk_widgets.h"
#include "p_blockmap.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_geom.h"
#include "r_main.h"
#include "v_trans.h"
#include "v_video.h"
#include "z_zone.h"

// Paints a frame of the automap, either as the full map in AM_Drawer or as a small window over the
// view in AM_MiniDrawer. Both settle the window, the player in amplr, the pivot mapcenter and the
// angle mapangle first, because the shared painters for grid, walls, players, things and marks
// depend on them. Painting order decides what lies on top, so marks come after walls and figures.
// AM_MiniDrawer overwrites the same globals the full map uses, which is why it saves them before
// its own painting and restores them afterwards.
int mini_lastlevel = -1;
int mini_lastepisode = -1;

// Scroll of the parchment, kept between frames.
static int bg_xoffs, bg_yoffs;

// One-sided walls wait here so they are drawn over the two-sided lines.
struct queued_line_t
{
    mapline_t line;
    int colour;
};
static std::vector<queued_line_t> lines_1S;

// Map units keep 12 fraction bits where world coordinates have 16, so a grid cell of 128 world
// units is 524288 map units.
constexpr int64_t GRID_SIZE = int64_t{128} << 12;

// The window-centre crosshair: a 3 x 3 plus in colour 32.
alignas(4) static const uint8_t am_xhair[] = {
    3,  0, 3,  0, 0, 0, 0, 0,               // width, height, offsets
    20, 0, 0,  0, 26, 0, 0, 0, 34, 0, 0, 0,  // column offsets
    1,  1, 0,  32, 0, 0xFF,                  // column 0: row 1
    0,  3, 0,  32, 32, 32, 0, 0xFF,          // column 1: rows 0..2
    1,  1, 0,  32, 0, 0xFF,                  // column 2: row 1
};

// Minimap sizes at 320 x 200 by automap_mini_size 1..7.
static constexpr int mini_size_presets[7][2] = {{48, 36}, {56, 44}, {64, 52}, {72, 60},
                                                {80, 68}, {88, 76}, {96, 84}};

// ---- Positions and angles between tics ----

static bool Interpolating()
{
    return vid_uncapped_fps && oldleveltime < realleveltime;
}

static mappoint_t ObjectPosition(const mobj_t *mo)
{
    int64_t x = mo->x;
    int64_t y = mo->y;
    if (Interpolating())
    {
        // Goes the elapsed part of the tic from the old place to the new one: from 0 to 8 units
        // with fractionaltic at 32768 gives 4. The product is formed in 64 bits because a
        // coordinate difference times the fraction can exceed 32.
        x = mo->old_x + (((static_cast<int64_t>(mo->x) - mo->old_x) * fractionaltic) >> 16);
        y = mo->old_y + (((static_cast<int64_t>(mo->y) - mo->old_y) * fractionaltic) >> 16);
    }
    mappoint_t p = {AM_SnapToPixel(x >> 4), AM_SnapToPixel(y >> 4)};
    AM_transformPoint(&p);
    return p;
}

static angle_t ObjectAngle(const mobj_t *mo)
{
    const angle_t a = mo->old_angle;
    const angle_t b = mo->angle;
    if (!Interpolating() || a == b)
    {
        return b;
    }
    const uint64_t frac = static_cast<uint32_t>(fractionaltic) & 0xFFFF;
    // Picks the direction of the turn on wrapping unsigned angles. From 350 to 10 degrees the gap
    // of 340 counts as a crossing of zero, so the angle rises by 20 and passes 0 at half a tic;
    // from 10 to 350 it falls by 20 instead.
    if ((b > a && b - a < ANG270) || (b < a && a - b >= ANG270))
    {
        return a + static_cast<angle_t>(static_cast<uint64_t>(static_cast<angle_t>(b - a)) * frac / 65536);
    }
    return a - static_cast<angle_t>(static_cast<uint64_t>(static_cast<angle_t>(a - b)) * frac / 65536);
}

static angle_t ThingAngle(const mobj_t *mo)
{
    if (xom_spectating && automap_rotate)
    {
        // AM_drawLineCharacter adds mapangle later, so taking it off here leaves the thing's angle
        // relative to the view, with ANG90 pointing up the screen.
        return mo->angle - viewangle - mapangle + ANG90;
    }
    return ObjectAngle(mo);
}

// ---- Grid ----

void AM_drawGrid()
{
    int64_t ex = 0, ey = 0;
    if (automap_rotate)
    {
        // A turned window reaches beyond its upright rectangle, so the grid is widened by half of
        // the other dimension on each side to still cover the corners.
        ex = m_h / 2;
        ey = m_w / 2;
    }
    else if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        // The later 5/6 squeeze pulls points towards the centre, so the grid needs extra length
        // above and below to fill the frame.
        ey = m_w / 2;
    }
    const int64_t org_x = bmaporgx >> 4;
    const int64_t org_y = bmaporgy >> 4;
    const int64_t x0 = m_x - ex;
    const int64_t y0 = m_y - ey;
    // Starts on a multiple of the cell size counted from the blockmap origin. The remainder takes
    // the sign of its left operand: with the origin at 0, a left edge of 600000 starts at 524288,
    // just outside, and -600000 starts at -524288, just inside.
    for (int64_t x = x0 - ((x0 - org_x) % GRID_SIZE); x < m_x + m_w + ex; x += GRID_SIZE)
    {
        mapline_t ml = {{x, m_y - ey}, {x, m_y + m_h + ey}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);
        AM_drawMline(ml, 39);
    }
    for (int64_t y = y0 - ((y0 - org_y) % GRID_SIZE); y < m_y + m_h + ey; y += GRID_SIZE)
    {
        mapline_t ml = {{x0, y}, {m_x + m_w + ex, y}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);
        AM_drawMline(ml, 39);
    }
}

// ---- Walls ----

// Colour of a two-sided line, -1 when it is not drawn.
static int TwoSidedColour(const line_t *line)
{
    // Tested before the special and the heights, so a secret door has the colour of a one-sided
    // wall (96) until the cheat is on.
    if (line->flags & ML_SECRET)
    {
        return frontu_cheating ? 0 : 96;
    }
    // Specials win over height differences, so a locked door keeps its colour whether it is open
    // or shut.
    switch (line->special)
    {
    case 13:  // locked door
    case 83:  // locked script
        return 198;
    case 70:  // teleports
    case 71:
        return 159;
    case 74:  // exits
    case 75:
        return 177;
    default:
        break;
    }
    if (line->backsector->floorheight != line->frontsector->floorheight)
    {
        return 112;
    }
    if (line->backsector->ceilingheight != line->frontsector->ceilingheight)
    {
        return 80;
    }
    return frontu_cheating ? 40 : -1;
}

void AM_drawWalls()
{
    // The map power shows lines the player has not seen in colour 43, yet those flagged
    // ML_DONTDRAW stay hidden; with frontu_cheating set, both checks are skipped.
    const bool allmap = amplr != nullptr && amplr->powers[pw_allmap] != 0;
    for (int i = 0; i < numlines; ++i)
    {
        const line_t *line = &lines[i];
        mapline_t ml = {{line->vertex1->x >> 4, line->vertex1->y >> 4}, {line->vertex2->x >> 4, line->vertex2->y >> 4}};
        AM_transformPoint(&ml.a);
        AM_transformPoint(&ml.b);
        if (frontu_cheating == 0)
        {
            if (!(line->flags & ML_MAPPED))
            {
                if (allmap && !(line->flags & ML_DONTDRAW))
                {
                    AM_drawMline(ml, 43);
                }
                continue;
            }
            if (line->flags & ML_DONTDRAW)
            {
                continue;
            }
        }
        if (line->backsector == nullptr)
        {
            lines_1S.push_back({ml, 96});
            continue;
        }
        const int colour = TwoSidedColour(line);
        if (colour >= 0)
        {
            AM_drawMline(ml, colour);
        }
    }
    for (const queued_line_t &q : lines_1S)
    {
        AM_drawMline(q.line, q.colour);
    }
    // Emptied here because AM_MiniDrawer and AM_Drawer share the queue; leftovers would be drawn
    // again with the next frame's walls.
    lines_1S.clear();
}

// ---- Players and things ----

void AM_drawPlayers()
{
    if (!netgame)
    {
        if (amplr == nullptr || amplr->mo == nullptr)
        {
            return;
        }
        // Uses the view position, as AM_UpdateWindow does when following, so the arrow stays at
        // the window's centre between tics too.
        mappoint_t p = {AM_SnapToPixel(viewx >> 4), AM_SnapToPixel(viewy >> 4)};
        AM_transformPoint(&p);
        const angle_t angle = automap_rotate ? amplr->mo->angle : viewangle;
        AM_drawLineCharacter(player_arrow, NUM_PLAYER_ARROW_LINES, 0, angle, xom_spectating ? arrow_color : 32, p.x,
                             p.y);
        return;
    }
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        const player_t *p = &players[i];
        if (!playeringame[i] || p->mo == nullptr)
        {
            continue;
        }
        if (deathmatch && !singledemo && i == displayplayer)
        {
            continue;
        }
        const mappoint_t pt = ObjectPosition(p->mo);
        const angle_t angle = automap_rotate ? p->mo->angle : ObjectAngle(p->mo);
        AM_drawLineCharacter(player_arrow, NUM_PLAYER_ARROW_LINES, 0, angle, 0, pt.x, pt.y);
    }
}

static int ThingColour(const mobj_t *mo)
{
    if (mo->flags & MF_COUNTKILL)
    {
        return mo->health > 0 ? qvgo_reds : 15;
    }
    switch (mo->type)
    {
    case MT_MANA1:
        return 159;
    case MT_MANA2:
        return 198;
    case MT_MANA3:
        return 177;
    default:
        return (mo->flags & MF_SPECIAL) ? 213 : 9;
    }
}

void AM_drawThings()
{
    const mobj_t *own = players[displayplayer].mo;
    for (int i = 0; i < numsectors; ++i)
    {
        for (const mobj_t *mo = sectors[i].thinglist; mo != nullptr; mo = mo->sector_next)
        {
            if (mo == own)
            {
                continue;
            }
            const mappoint_t pt = ObjectPosition(mo);
            // The radius becomes the figure's 16.16 scale: 20 world units give 81920, or 1.25, and
            // the tip at 65536 then lies 81920 map units, again 20 world units, from the centre.
            AM_drawLineCharacter(thintriangle_guy, 3, mo->radius >> 4, ThingAngle(mo), ThingColour(mo), pt.x,
                                 pt.y);
        }
    }
}

static void DrawSpectatorBody()
{
    const mobj_t *mo = players[displayplayer].mo;
    if (mo == nullptr)
    {
        return;
    }
    const mappoint_t pt = ObjectPosition(mo);
    AM_drawLineCharacter(thintriangle_guy, 3, mo->radius >> 4, ThingAngle(mo), arrow_color, pt.x, pt.y);
}

// ---- Marks ----

void AM_drawMarks()
{
    const int r = vid_resolution;
    dp_translation = V_Cr(CR_RED);
    for (int i = 0; i < markpointnum; ++i)
    {
        // A slot with x at -1 is passed over, and the marks behind it keep their numbers.
        if (markpoints[i].x == -1)
        {
            continue;
        }
        mappoint_t p = markpoints[i];
        AM_transformPoint(&p);
        const int32_t fx = MTOF(p.x - m_x);
        if (fx < 0 || fx >= f_w)
        {
            continue;
        }
        const int y = (f_h + f_y - MTOF(p.y - m_y)) / r - 2;
        // t holds the unmirrored column for the clipping test below, while d is the column the
        // digit is painted at.
        int t = (fx + f_x) / r - 1;
        int d;
        if (!drawing_minimap)
        {
            d = flipscreenwidth[fx + f_x] / r - 1;
        }
        else if (gp_flip_levels)
        {
            // Mirrors inside the minimap's frame: with f_x 248, f_w 72 and resolution 1, fx 0
            // lands on column 319, and the shift by one gives 318.
            d = (f_w + f_x - fx - 1) / r - 1;
        }
        else
        {
            d = t;
        }
        if (y >= (f_y + f_h) / r - 5)
        {
            continue;
        }
        int n = i;
        // Runs at least once so that mark 0 shows its digit. Digits go from the last to the first,
        // each 4 columns further left: mark 12 draws 2 at d and 1 at d - 4.
        do
        {
            const int digit = n % 10;
            if (digit == 1)
            {
                ++t;
            }
            if (t >= f_x / r && t < (f_x + f_w) / r - 4 && y >= f_y / r)
            {
                V_DrawPatch(d - WIDESCREENDELTA, y, V_CacheOptionalPatchNum(marknums[digit], PU_CACHE));
            }
            d -= 4;
            n /= 10;
        } while (n > 0);
    }
    dp_translation = nullptr;
}

// ---- Texts ----

// The map's clock and level name stand where the menu pages draw their
// headings, previews and page lines: under an open page or prompt they are
// left out with the game's other overlays.
static bool MenuShown()
{
    return !D_GameOverlaysShown();
}

static bool DemoTimerShown()
{
    return (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
           (demorecording && (demo_timer == 2 || demo_timer == 3));
}

// Row of the clock and the minimap's top in 320 x 200 units.
static int TopLine()
{
    // Each widget that is switched on takes ten rows: local time and frame rate together give 30,
    // and a demo timer makes it 40.
    int y = msg_local_time ? (vid_showfps ? 30 : 20) : (vid_showfps ? 20 : 10);
    return y + (DemoTimerShown() ? 10 : 0);
}

static void DrawClock()
{
    if (MenuShown())
    {
        return;
    }
    const int t = players[consoleplayer].world_timer / TICRATE;
    const int x = 240 + WIDESCREENDELTA;
    const int y = TopLine();
    char text[16];
    // Keeps the clock within a day: 90061 seconds leave 3661, printed as 01 : 01 : 01.
    const int s = t % 86400;
    snprintf(text, sizeof(text), "%.2d : %.2d : %.2d", s / 3600, s % 3600 / 60, s % 60);
    HU_DrawTextA(HU_FontABase(), text, x, y);
    if (t >= 86400)
    {
        char days[20];
        const int n = t / 86400;
        snprintf(days, sizeof(days), "%.2d DAY%s", n, n == 1 ? "" : "S");
        HU_DrawTextA(HU_FontABase(), days, x, y);
    }
}

void AM_LevelNameDrawer()
{
    if (MenuShown())
    {
        return;
    }
    int x = 38;
    int y = 144;
    // At sizes above 10 with the view visible, the name sits 15 rows lower and follows the widget
    // alignment; otherwise it keeps the place at 38, 144.
    if (dp_screen_size > 10 && (!automapactive || automap_overlay))
    {
        y = 159;
        switch (widget_alignment)
        {
        case 0:
            x = -WIDESCREENDELTA;
            break;
        case 1:
            x = 20;
            break;
        default:
            x = dp_screen_size == 11 ? 0 : -WIDESCREENDELTA;
            break;
        }
    }
    dp_translation = widget_scheme >= 3 ? V_Cr(CR_YELLOW) : nullptr;
    HU_DrawTextA(HU_FontABase(), P_MapInfo(gamemap)->name, x, y);
    dp_translation = nullptr;
}

// ---- The full map ----

static void DrawBackground()
{
    const int rows = SCREENHEIGHT - 39 * vid_resolution;
    if (!automap_overlay)
    {
        V_MarkWritten(std::max(rows, f_y + f_h));
        if (automap_textured_bg)
        {
            if (!automap_rotate && automap_scroll_bg)
            {
                // The parchment moves at a quarter of the map's speed sideways and an eighth up
                // and down. A negative remainder is lifted into range, since it indexes maplump:
                // -100 pixels give -25, then 295.
                bg_xoffs = (MTOF(m_x) / 4) % 320;
                bg_yoffs = (MTOF(m_y) / 8) % 158;
                bg_xoffs += bg_xoffs < 0 ? 320 : 0;
                bg_yoffs += bg_yoffs < 0 ? 158 : 0;
            }
            for (int c = 0; c < SCREENWIDTH; ++c)
            {
                pixel_t *column = I_VideoBuffer + static_cast<size_t>(c) * SCREENHEIGHT;
                const int u = (bg_xoffs + c) % 320;
                for (int row = 0; row < rows; ++row)
                {
                    // The wraps at 320 and 158 keep the index below 50560, the size AM_Init
                    // insists on.
                    column[row] = pal_color[maplump[((bg_yoffs + row) % 158) * 320 + u]];
                }
            }
        }
        else
        {
            for (int c = f_x; c < f_x + f_w; ++c)
            {
                pixel_t *column = I_VideoBuffer + static_cast<size_t>(c) * SCREENHEIGHT + f_y;
                for (int row = 0; row < f_h; ++row)
                {
                    column[row] = 0;
                }
            }
        }
        return;
    }
    if (automap_shading >= 1 && automap_shading <= 12)
    {
        V_ShadeRect(0, 0, SCREENWIDTH, dp_screen_size > 10 ? SCREENHEIGHT : rows, I_ShadeFactor[automap_shading]);
    }
}

void AM_Drawer()
{
    if (amplr == nullptr)
    {
        amplr = &players[displayplayer];
    }
    drawing_minimap = 0;
    mini_disable_edge_fade = 0;
    mini_use_static_mapangle = 0;
    AM_SetLineStyle();
    AM_UpdateWindow();

    if (automap_rotate || (vid_aspect_ratio_correct == 1 && automap_square))
    {
        // Has to follow AM_UpdateWindow, which may still have moved or zoomed the window.
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
        // With the overlay on and follow off, mapangle keeps its last value; AM_transformPoint
        // uses it under the same condition, so the map stands still while the player turns.
        if ((am_followplayer || !automap_overlay) && amplr->mo != nullptr)
        {
            mapangle = ANG90 - amplr->mo->angle;
        }
    }

    DrawBackground();
    if (am_grid)
    {
        AM_drawGrid();
    }
    AM_drawWalls();
    AM_DrawConnectors(highlight.links, automap_rotate ? AM_transformPoint : nullptr, 236);
    AM_drawPlayers();
    if (!widget_totaltime)
    {
        DrawClock();
    }
    if (frontu_cheating == 2)
    {
        AM_drawThings();
    }
    if (xom_spectating)
    {
        DrawSpectatorBody();
    }
    if (!am_followplayer)
    {
        dp_translation = V_Cr(CR_WHITE);
        // With follow off, marks and highlights are taken from the window's centre, so the plus
        // shows where they will land.
        V_DrawPatch(158, 80, reinterpret_cast<const patch_t *>(am_xhair));
        dp_translation = nullptr;
    }
    AM_drawMarks();
    if (!widget_levelname)
    {
        AM_LevelNameDrawer();
    }
}

// ---- Minimap ----

struct saved_view_t
{
    am_frame_window_t frame_window;
    mappoint_t mapcenter;
    angle_t mapangle;
    int overlay;
    const uint8_t *antialias;
    int static_angle, no_fade, minimap;
    player_t *plr;
};

static saved_view_t SaveView()
{
    return {AM_SaveFrameWindow(),     mapcenter,
            mapangle,                 automap_overlay,
            antialias,                mini_use_static_mapangle,
            mini_disable_edge_fade,   drawing_minimap,
            amplr};
}

static void RestoreView(const saved_view_t &v)
{
    AM_RestoreFrameWindow(v.frame_window);
    mapcenter = v.mapcenter;
    mapangle = v.mapangle;
    automap_overlay = v.overlay;
    antialias = v.antialias;
    mini_use_static_mapangle = v.static_angle;
    mini_disable_edge_fade = v.no_fade;
    drawing_minimap = v.minimap;
    amplr = v.plr;
}

void AM_MiniDrawer()
{
    const int r = vid_resolution;
    // Sizes outside 1..7 take the nearest end of the table; size 4 picks {72, 60}, which is 144 x
    // 120 pixels at resolution 2.
    const int size = automap_mini_size < 1 ? 0 : automap_mini_size > 7 ? 6 : automap_mini_size - 1;
    const int w = mini_size_presets[size][0] * r;
    const int h = mini_size_presets[size][1] * r;
    const int top = r * TopLine();
    const int left = SCREENWIDTH - w > 0 ? SCREENWIDTH - w : 0;
    const int width = w < SCREENWIDTH - left ? w : SCREENWIDTH - left;
    const int height = h < SCREENHEIGHT - top ? h : SCREENHEIGHT - top;
    if (width <= 0 || height <= 0)
    {
        return;
    }

    AM_ShadeMiniRect(left, top, width, height, automap_mini_shading);

    // Covers a level whose full map was never opened. Runs before SaveView because AM_LevelInit
    // resets the frame and scale of the full map, and those are the values to be saved.
    if (gamemap != mini_lastlevel || gameepisode != mini_lastepisode || scale_mtof == 0 || scale_ftom == 0)
    {
        AM_LevelInit(0);
        if (loaded_scale_mtof_pending)
        {
            // Clamped to the limits just measured. The pending flag stays set, so AM_Start still
            // applies the loaded scale after its own AM_LevelInit.
            int32_t s = loaded_scale_mtof;
            s = s < min_scale_mtof ? min_scale_mtof : s > max_scale_mtof ? max_scale_mtof : s;
            scale_mtof = s;
            scale_ftom = FixedDiv(65536, s);
        }
        mini_lastlevel = gamemap;
        mini_lastepisode = gameepisode;
    }

    const saved_view_t saved = SaveView();
    automap_overlay = 1;
    antialias = antialias_overlay;
    mini_use_static_mapangle = automap_rotate && !am_followplayer;
    mini_disable_edge_fade = 1;
    drawing_minimap = 1;
    amplr = &players[displayplayer];
    AM_SetMiniFrameWindow(left, top, width, height, automap_mini_zoom != 0, min_scale_mtof, max_scale_mtof,
                          am_followplayer, viewx, viewy);
    if (automap_rotate)
    {
        // The pivot needs the minimap's own window, so it is set after AM_SetMiniFrameWindow.
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
        if (!mini_use_static_mapangle && amplr->mo != nullptr)
        {
            mapangle = ANG90 - amplr->mo->angle;
        }
    }
    else if (vid_aspect_ratio_correct == 1 && automap_square)
    {
        mapcenter = {m_x + m_w / 2, m_y + m_h / 2};
    }

    AM_SetLineStyle();
    if (am_grid)
    {
        AM_drawGrid();
    }
    AM_drawWalls();
    AM_drawPlayers();
    if (frontu_cheating == 2)
    {
        AM_drawThings();
    }
    AM_drawMarks();

    RestoreView(saved);
    // RestoreView puts back the globals but not the drawers' rules derived from them.
    AM_SetLineStyle();
}
