// Mirel frame display: the order of one frame, what each game state draws,
// the per-frame mouse reading of uncapped frame rates, the view border,
// the save preview, the crosshair, the pause picture and the wipe loop.
// Depends on: the tic loop, the timer, video and palette, the 2D drawer,
// post effects, the renderer, the status bar, the automap, chat and
// messages, the intermission, the finale, the wipe, the menus, widgets,
// demos, the game flow, the command builder, the player records, the
// frame mark (v_frame).

#include "d_display.h"

#include <cmath>
#include <cstdio>

#include "am_map.h"
#include "ct_answer.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "f_finale.h"
#include "f_wipe.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_timer.h"
#include "i_video.h"
#include "in_lude.h"
#include "mk_hud.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "sb_bar.h"
#include "v_draw.h"
#include "v_frame.h"
#include "v_pproc.h"
#include "v_preview.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int vid_screenwipe = 0;
int vid_banners = 1;

int32_t wipegamestate = GS_DEMOSCREEN;

// The row of the line that says whom a network game waits for: above the
// status bar, below the middle where the pause sign goes.
static constexpr int WAIT_LINE_Y = 148;

// The game state of the previous frame; -1 rebuilds the view border.
static int32_t oldgamestate = -1;

// ---- Save preview ----

// Brings the window at (left, top), width x height frame pixels, down to
// the preview.
static void CapturePreview(int left, int top, int width, int height, preview_blocks_t blocks)
{
    SavePreviewCache.valid = V_CapturePreview(left, top, width, height, SavePreviewCache.pixels, SAVE_PREVIEW_WIDTH,
                                              SAVE_PREVIEW_HEIGHT, V_PaletteIndexOfColor, blocks)
                                 ? 1
                                 : 0;
    SavePreviewCache.capture = 0;
}

// ---- Layers of a level frame ----

// Copies rows y0..y1-1 of columns x0..x1-1 from the back screen.
static void CopyBorder(int x0, int x1, int y0, int y1)
{
    x0 = x0 < 0 ? 0 : x0;
    y0 = y0 < 0 ? 0 : y0;
    x1 = x1 > SCREENWIDTH ? SCREENWIDTH : x1;
    y1 = y1 > SCREENHEIGHT ? SCREENHEIGHT : y1;
    V_MarkWritten(y1);
    for (int x = x0; x < x1; ++x)
    {
        for (int y = y0; y < y1; ++y)
        {
            I_VideoBuffer[x * SCREENHEIGHT + y] = background_buffer[x * SCREENHEIGHT + y];
        }
    }
}

static void RestoreBorder()
{
    if (scaledviewwidth >= SCREENWIDTH || background_buffer == nullptr || I_VideoBuffer == nullptr)
    {
        return;
    }
    const int dh = SCREENHEIGHT - SBARHEIGHT * vid_resolution - viewheight;
    const int t = dh / 2;
    const int s = (SCREENWIDTH - scaledviewwidth) / 2;
    if (dh >= 2)
    {
        CopyBorder(0, SCREENWIDTH, 0, t);
        CopyBorder(0, SCREENWIDTH, t + viewheight, 2 * t + viewheight + 1);
    }
    if (SCREENWIDTH - scaledviewwidth >= 2)
    {
        CopyBorder(0, s, t, t + viewheight + 1);
        CopyBorder(SCREENWIDTH - s, SCREENWIDTH, t, t + viewheight + 1);
    }
}

static bool DemoTimerWanted()
{
    return (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
           (demorecording && (demo_timer == 2 || demo_timer == 3));
}

static int DemoTimerTics()
{
    return demo_timerdir ? deftotaldemotics - defdemotics : defdemotics;
}

// ---- What is drawn over the game picture ----

bool D_GameOverlaysShown()
{
    return !MenuActive && !askforquit;
}

// The message line shows with the other overlays; over a page only the
// menus' own answer, and that not over a page whose heading takes the line.
static bool MessageLineShown(bool overlays)
{
    const player_t *p = &players[displayplayer];
    const bool answer = CT_LineHoldsMenuAnswer(p->message, p->message_tics);
    return overlays || (answer && !MN_HeadingTakesMessageLine());
}

bool D_MessageLineShown()
{
    return MessageLineShown(D_GameOverlaysShown());
}

// The demo timer and bar of the finale and the intermission.
static void ScreenDemoWidgets()
{
    if (!D_GameOverlaysShown())
    {
        return;
    }
    if (DemoTimerWanted())
    {
        MK_DemoTimer(DemoTimerTics());
    }
    if (demoplayback && demo_bar)
    {
        MK_DemoBar();
    }
}

static void LevelDemoWidgets()
{
    if (demoplayback)
    {
        if (demo_bar)
        {
            MK_DemoBar();
        }
        if (demo_timer == 1 || demo_timer == 3)
        {
            MK_DemoTimer(DemoTimerTics());
        }
    }
    else if (demorecording && (demo_timer == 2 || demo_timer == 3))
    {
        MK_DemoTimer(leveltime);
    }
}

// The display player's speed in map units per second, from its position
// snapshot of the tic before.
static double BodySpeed()
{
    const mobj_t *mo = players[displayplayer].mo;
    if (mo == nullptr)
    {
        return 0;
    }
    const double dx = (static_cast<double>(mo->x) - mo->old_x) / FRACUNIT;
    const double dy = (static_cast<double>(mo->y) - mo->old_y) / FRACUNIT;
    const double dz = (static_cast<double>(mo->z) - mo->old_z) / FRACUNIT;
    return 35 * std::sqrt(dx * dx + dy * dy + dz * dz);
}

static const uint8_t *CrosshairColour()
{
    const int health = players[displayplayer].health;
    const int by_health = health > 66 ? CR_GREEN : health > 33 ? CR_YELLOW : CR_RED;
    const bool aimed = aim_probe_target != nullptr;
    switch (xhair_color)
    {
    case 0:
        return V_Cr(CR_RED);
    case 1:
        return V_Cr(by_health);
    case 2:
        return V_Cr(aimed ? CR_BLUE2 : CR_RED);
    case 3:
        return V_Cr(aimed ? CR_BLUE2 : by_health);
    default:
        return nullptr;
    }
}

static void DrawCrosshair()
{
    if (xhair_draw < 1 || xhair_draw > MK_NUM_XHAIRS || automapactive)
    {
        return;
    }
    dp_translation = CrosshairColour();
    V_DrawPatch(157, dp_screen_size < 11 ? 77 : 97, MK_Crosshair(xhair_draw - 1));
    dp_translation = nullptr;
}

static bool FullAutomap()
{
    return automapactive && !automap_overlay;
}

static void StatusDisplay()
{
    if (dp_screen_size <= 12)
    {
        if (viewheight == SCREENHEIGHT && !FullAutomap())
        {
            SB_Drawer();
            SB_state = -1;
        }
        else
        {
            SB_Drawer();
        }
    }
    else if (FullAutomap())
    {
        SB_Drawer();
    }
}

// The automap and the status display, with the game's overlays among
// them while no menu page hides those.
static void LevelOverlays()
{
    const bool overlays = D_GameOverlaysShown();
    if (automapactive)
    {
        AM_Drawer();
        if (SavePreviewCache.capture)
        {
            CapturePreview(f_x, f_y, f_w, f_h, PREVIEW_STANDOUT);
        }
        AM_LevelNameDrawer();
    }
    else if (overlays)
    {
        if (automap_mini)
        {
            AM_MiniDrawer();
        }
        if (widget_levelname && widget_enable && dp_screen_size <= 12)
        {
            AM_LevelNameDrawer();
        }
    }
    StatusDisplay();
    if (!overlays)
    {
        return;
    }
    if (widget_enable && dp_screen_size <= 12)
    {
        MK_LeftWidgets();
    }
    if (widget_enable)
    {
        LevelDemoWidgets();
        const player_t *p = &players[displayplayer];
        MK_TargetHealth(p->aimed_target.name, p->aimed_target.health, p->aimed_target.max_health,
                        p->aimed_target.tics);
        if (widget_speed)
        {
            MK_Speed(BodySpeed());
        }
    }
    if (xhair_draw)
    {
        DrawCrosshair();
    }
    if (netgame && chatmodeon)
    {
        CT_Drawer();
    }
}

// Level frame, steps 1 to 5; false when the frame ends without being shown.
static bool DrawLevel(bool cleanshot)
{
    // The view needs the renderer's sprite definitions; before the
    // renderer's start-up has loaded them the view window keeps what was
    // there.
    if (numsprites > 0)
    {
        R_RenderPlayerView(&players[displayplayer]);
    }
    // With the automap open the view window holds no view (or the view
    // under the map's lines): the picture is taken once the map is drawn.
    if (SavePreviewCache.capture && !automapactive)
    {
        CapturePreview(viewwindowx, viewwindowy, scaledviewwidth, viewheight, PREVIEW_AVERAGE);
    }
    if (post_rendering_hook != nullptr && !cleanshot)
    {
        return false;
    }
    if (oldgamestate != GS_LEVEL)
    {
        R_FillBackScreen();
    }
    RestoreBorder();
    if (!cleanshot)
    {
        LevelOverlays();
    }
    return true;
}

// ---- Every frame ----

static void DrawPage()
{
    V_DrawFullscreenRawOrPatch(W_OptionalLump(pagename));
    if (demosequence == 1)
    {
        V_DrawPatch(4, 160, V_CacheOptionalPatchName("ADVISOR", PU_CACHE));
    }
}

static void DrawPauseSign()
{
    const int y = netgame ? 70 : viewwindowy / vid_resolution + 5;
    const int lump = W_OptionalLump("PAUSED");
    V_DrawShadowedPatchOptional(160, y, V_CacheOptionalPatchNum(lump, PU_CACHE));
}

static void Present()
{
    if (initialized && !noblit)
    {
        I_FinishUpdate();
    }
}

static void RunWipe()
{
    wipe_CaptureEnd();
    int last = static_cast<int>(I_GetTime()) - 1;
    for (;;)
    {
        int now;
        do
        {
            I_Sleep(1);
            now = static_cast<int>(I_GetTime());
        } while (now == last);
        last = now;
        const bool done = wipe_Step();
        MN_Drawer();
        Present();
        if (done)
        {
            break;
        }
    }
    MN_Drawer();
    Present();
}

void D_Display()
{
    // Nothing to draw into before the video start-up made the frame buffer.
    if (nodrawers || I_VideoBuffer == nullptr)
    {
        return;
    }
    if (post_rendering_hook != nullptr)
    {
        void (*hook)() = post_rendering_hook;
        post_rendering_hook = nullptr;
        hook();
    }
    if (vid_uncapped_fps)
    {
        fractionaltic = static_cast<fixed_t>(((I_GetTimeScaledMS() * 35) % 1000) * 65536 / 1000);
        I_ReadMouseFrame();
    }
    if (setsizeneeded)
    {
        R_ExecuteSetViewSize();
        oldgamestate = -1;
    }

    // From here to the presentation the view's tables stay as they are: a
    // change asked for meanwhile is carried out by the next frame's start.
    const v_frame_mark_t frame;

    do_wipe = gamestate != wipegamestate && vid_screenwipe;
    if (do_wipe)
    {
        wipe_CaptureStart();
    }

    const bool cleanshot = cleanshot_pending != 0;
    if (cleanshot)
    {
        post_rendering_hook = R_CleanShotHook;
    }

    switch (gamestate)
    {
    case GS_FINALE:
        F_Drawer();
        ScreenDemoWidgets();
        break;
    case GS_DEMOSCREEN:
        DrawPage();
        break;
    case GS_INTERMISSION:
        if (intermission && interstate == 0)
        {
            IN_Drawer();
            ScreenDemoWidgets();
        }
        break;
    case GS_LEVEL:
        if (gametic > 0 && !DrawLevel(cleanshot))
        {
            return;
        }
        break;
    }

    if (gamestate != GS_LEVEL && gamestate != oldgamestate && !demowarp)
    {
        curpane = nullptr;
    }
    if (testcontrols && usemouse && !nomouse)
    {
        V_DrawMouseSpeedBox(testcontrols_mousespeed);
    }
    wipegamestate = gamestate;
    oldgamestate = gamestate;

    if (!cleanshot)
    {
        const bool overlays = D_GameOverlaysShown();
        if (overlays && paused)
        {
            DrawPauseSign();
        }
        if (overlays && widget_enable && dp_screen_size <= 12 && gamestate != GS_FINALE)
        {
            MK_FrameRateAndClock();
        }
        if (MessageLineShown(overlays))
        {
            CT_DrawMessage(&players[displayplayer]);
        }
        // Whom a network game waits for, over whatever stands still.
        if (const char *line = D_NetWaitLine())
        {
            MN_DrTextACentered(line, WAIT_LINE_Y, nullptr);
        }
        MN_Drawer();
    }

    if (!singletics)
    {
        NetUpdate();
    }

    if (!cleanshot)
    {
        const bool overglow = gamestate == GS_LEVEL && !FullAutomap() && LevelUseFullBright;
        V_PProc_DisplayEffects(overglow);
    }
    if (cleanshot || pproc_display_effects || pproc_plyrview_effects)
    {
        SB_state = -1;
    }

    if (!do_wipe)
    {
        Present();
        if (cleanshot && post_rendering_hook != nullptr)
        {
            void (*hook)() = post_rendering_hook;
            post_rendering_hook = nullptr;
            hook();
        }
        return;
    }
    RunWipe();
    do_wipe = 0;
}
