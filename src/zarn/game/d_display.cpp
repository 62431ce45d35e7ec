// The main loop and the frame display.
// Depends on: the tic loop, the timer, video and palette, the 2D drawer,
// post effects, the renderer, the status bar, the automap, the
// intermission, the finale, the wipes, the menus and font, widgets, the
// message line, game sound, demos, the tic function and command builder,
// the frame mark (v_frame).

#include "d_display.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "am_map.h"
#include "ct_answer.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "f_finale.h"
#include "f_wipe.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_menu.h"
#include "m_misc.h"
#include "mk_hud.h"
#include "mk_widgets.h"
#include "net_client.h"
#include "p_attack.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_light.h"
#include "s_sound.h"
#include "st_draw.h"
#include "st_stuff.h"
#include "v_frame.h"
#include "v_pproc.h"
#include "v_preview.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "wi_stuff.h"
#include "z_zone.h"

int main_loop_started;
int oldgametic;
int wipegamestate = GS_DEMOSCREEN;
fixed_t fractionaltic;
int vid_screenwipe = 1;
saveg_preview_t saveg_preview_cache;

// The row of the line that says whom a network game waits for: above the
// status bar, below the middle where the centre message and pause sign go.
static constexpr int WAIT_LINE_Y = 148;

// The game state of the previous frame; -1 rebuilds the view border.
static int oldgamestate = -1;

// ---- Save preview ----

uint8_t saveg_pixel_to_palette(pixel_t argb)
{
    // A colour the palette-mode colour maps made is found exactly; others
    // (true colour, blends) take the nearest entry of their 15-bit colour.
    const int exact = R_ColormapIndexOfColor(argb);
    if (exact >= 0)
    {
        return static_cast<uint8_t>(exact);
    }
    return V_PaletteIndexOfColor(argb);
}

// Brings the window at (left, top), width x height frame pixels, down to
// the preview.
static void CapturePreview(int left, int top, int width, int height, preview_blocks_t blocks)
{
    if (I_VideoBuffer != nullptr && V_CapturePreview(left, top, width, height, saveg_preview_cache.pixels,
                                                     SAVEPREVIEW_WIDTH, SAVEPREVIEW_HEIGHT, saveg_pixel_to_palette,
                                                     blocks))
    {
        saveg_preview_cache.valid = 1;
    }
    saveg_preview_cache.requested = 0;
}

// ---- Layers of a level frame ----

static void RestoreBorder()
{
    if (scaledviewwidth >= SCREENWIDTH || background_buffer == nullptr)
    {
        return;
    }
    const int e = SCREENHEIGHT - 32 * vid_resolution - viewheight;
    if (e > 1)
    {
        R_VideoErase(0, 0, SCREENWIDTH, e / 2);
        R_VideoErase(0, viewheight + e / 2, SCREENWIDTH, e / 2 + 1);
    }
    const int w = SCREENWIDTH - scaledviewwidth;
    if (w > 1)
    {
        R_VideoErase(0, e / 2, w / 2, viewheight + 1);
        R_VideoErase(SCREENWIDTH - w / 2, e / 2, w / 2, viewheight + 1);
    }
}

static void DrawDemoBar()
{
    if (!demo_bar || !demoplayback || deftotaldemotics <= 0)
    {
        return;
    }
    int64_t width = static_cast<int64_t>(defdemotics) * SCREENWIDTH / deftotaldemotics;
    if (width > SCREENWIDTH)
    {
        width = SCREENWIDTH;
    }
    if (width <= 0)
    {
        return;
    }
    const int r = vid_resolution;
    V_DrawFilledBox(0, SCREENHEIGHT - 2 * r, static_cast<int>(width), 2 * r, V_MakeColor(0, 0, 0));
    V_DrawFilledBox(0, SCREENHEIGHT - r, static_cast<int>(width), r, V_MakeColor(255, 255, 255));
}

static void DrawDemoTimer()
{
    if (demoplayback && (demo_timer == 1 || demo_timer == 3))
    {
        MK_DemoTimer(demo_timerdir ? deftotaldemotics - defdemotics : defdemotics);
    }
    else if (demorecording && (demo_timer == 2 || demo_timer == 3))
    {
        MK_DemoTimer(leveltime);
    }
}

static void DrawTargetHealth()
{
    if (widget_health < 1 || widget_health > 4)
    {
        return;
    }
    const player_t *p = &players[displayplayer];
    if (p->aim_target_tics <= 0 || p->aim_target_health == 0)
    {
        return;
    }
    char text[32];
    snprintf(text, sizeof(text), "%d/%d", p->aim_target_health, p->aim_target_max_health);
    // Red up to a quarter of the spawn health, yellow up to a half.
    const uint8_t *colour = nullptr;
    if (widget_scheme)
    {
        const int64_t health = p->aim_target_health;
        const int64_t max_health = p->aim_target_max_health;
        colour = V_Cr(health * 4 <= max_health   ? CR_RED
                    : health * 2 <= max_health ? CR_YELLOW
                                               : CR_GREEN);
    }
    const int lift = widget_speed ? 9 : 0;
    const char *name = p->aim_target_name != nullptr ? p->aim_target_name : "";
    switch (widget_health)
    {
    case 1:
        fontcenteredfunc(18, text, colour);
        break;
    case 2:
        fontcenteredfunc(9, name, nullptr);
        fontcenteredfunc(18, text, colour);
        break;
    case 3:
        fontcenteredfunc(152 - lift, text, colour);
        break;
    default:
        fontcenteredfunc(144 - lift, name, nullptr);
        fontcenteredfunc(152 - lift, text, colour);
        break;
    }
}

// The display player's speed in map units per second, measured once per
// new tic, also while a menu page hides the widget, so that the first
// value shown after it is a tic's step again.
static double speed_value;
static int speed_tic = -1;
static fixed_t speed_x;
static fixed_t speed_y;

static void MeasureSpeed()
{
    const mobj_t *mo = players[displayplayer].mobj;
    if (mo != nullptr && gametic != speed_tic)
    {
        const double dx = (static_cast<double>(mo->x) - speed_x) / FRACUNIT;
        const double dy = (static_cast<double>(mo->y) - speed_y) / FRACUNIT;
        speed_value = std::sqrt(dx * dx + dy * dy) * 35;
        speed_x = mo->x;
        speed_y = mo->y;
        speed_tic = gametic;
    }
}

static void DrawSpeed()
{
    if (!widget_speed)
    {
        return;
    }
    char value[32];
    snprintf(value, sizeof(value), " %.0f", speed_value);
    fontfunc(160 - widthfunc("SPD:"), 151, "SPD:", MK_WidgetColor(14));
    fontfunc(160, 151, value, MK_WidgetColor(15));
}

// The crosshair's colour by xhair_color: 0 red; 1 by the display player's
// health; 2 blue while something is aimed at, else red; 3 blue while
// aiming, else by health; other values the picture's own colour.
static const uint8_t *CrosshairColour()
{
    const int health = players[displayplayer].health;
    const int by_health = health >= 67 ? CR_GREEN : health >= 34 ? CR_YELLOW : CR_RED;
    switch (xhair_color)
    {
    case 0:
        return V_Cr(CR_RED);
    case 1:
        return V_Cr(by_health);
    case 2:
        return V_Cr(linetarget != nullptr ? CR_BLUE2 : CR_RED);
    case 3:
        return V_Cr(linetarget != nullptr ? CR_BLUE2 : by_health);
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
    V_DrawPatch(157, dp_screen_size < 11 ? 81 : 97, MK_Crosshair(xhair_draw - 1));
    dp_translation = nullptr;
}

// ---- What is drawn over the game picture ----

bool D_GameOverlaysShown()
{
    return !menuactive;
}

// The message line shows with the other overlays; over a page only the
// menus' own answer, and that not over a page whose heading takes the line.
static bool MessageLineShown(bool overlays)
{
    const player_t *p = &players[displayplayer];
    const bool answer = CT_LineHoldsMenuAnswer(p->message, p->message_tics);
    return overlays || (answer && !M_HeadingTakesMessageLine());
}

bool D_MessageLineShown()
{
    return MessageLineShown(D_GameOverlaysShown());
}

// Steps 8 to 15 of a frame; false when the frame ends without being shown.
static bool DrawLevel(bool cleanshot)
{
    R_RenderPlayerView(&players[displayplayer]);

    // With the automap open the view window holds no view (or the view
    // under the map's lines): the picture is taken once the map is drawn.
    if (saveg_preview_cache.requested && !automapactive)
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

    if (cleanshot)
    {
        return true;
    }

    if (widget_enable && widget_speed)
    {
        MeasureSpeed();
    }
    const bool overlays = D_GameOverlaysShown();
    if (automapactive)
    {
        AM_Drawer();
        if (saveg_preview_cache.requested)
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
        if (widget_levelname && widget_enable && dp_screen_size < 15)
        {
            AM_LevelNameDrawer();
        }
    }

    if (overlays && widget_enable)
    {
        if (dp_screen_size < 15)
        {
            MK_LeftWidgets();
        }
        DrawDemoBar();
        DrawDemoTimer();
        DrawTargetHealth();
        DrawSpeed();
    }

    if (overlays)
    {
        DrawCrosshair();
    }

    ST_DrawStatusBar();
    if (overlays)
    {
        CT_DrawChatLine();
    }
    return true;
}

// ---- Layers of every frame ----

static void DrawPage()
{
    // A page the data lacks or a damaged one is black; the title page is
    // checked at start-up when the title sequence is what is shown first.
    V_DrawPatchFullScreen(V_CacheOptionalPatchNum(W_CheckNumForName(pagename), PU_CACHE));
}

static void DrawPauseSign()
{
    const int lump = W_CheckNumForName(DEH_String("M_PAUSE"));
    if (lump < 0)
    {
        return;
    }
    const int r = vid_resolution;
    const int x = (scaledviewwidth / r - 68) / 2 + viewwindowx / r - WIDESCREENDELTA;
    const int y = (automapactive && !automap_overlay) ? 4 : viewwindowy / r + 4;
    V_DrawPatch(x, y, V_CacheOptionalPatchNum(lump, PU_CACHE));
}

// The frame-rate counter and the local time at the top right, below the
// demo timer when that is shown.
static void DrawFrameRate()
{
    const bool timer_on_line_one = (demoplayback && (demo_timer == 1 || demo_timer == 3)) ||
                                   (demorecording && (demo_timer == 2 || demo_timer == 3));
    int y = timer_on_line_one ? 18 : 9;
    const int right = WIDESCREENDELTA + 313;
    if (vid_showfps)
    {
        char value[16];
        snprintf(value, sizeof(value), "%d", mk_fps_value);
        const int label_x = right - widthfunc("FPS");
        fontfunc(label_x - 4 - widthfunc(value), y, value, V_Cr(CR_LIGHTGRAY_DARK));
        fontfunc(label_x, y, "FPS", V_Cr(CR_LIGHTGRAY_DARK));
        y += 9;
    }
    if (msg_local_time)
    {
        fontfunc(right - widthfunc(MK_Local_Time), y, MK_Local_Time, V_Cr(CR_GRAY));
    }
}

static void Present()
{
    if (initialized && !noblit)
    {
        I_FinishUpdate();
    }
}

void D_Display()
{
    if (nodrawers)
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

    const bool wipe = wipe_CaptureStart(gamestate);

    const bool cleanshot = cleanshot_pending != 0;
    if (cleanshot)
    {
        post_rendering_hook = R_CleanShotHook;
    }

    switch (gamestate)
    {
    case GS_FINALE:
        F_Drawer();
        break;
    case GS_DEMOSCREEN:
        DrawPage();
        break;
    case GS_INTERMISSION:
        WI_DrawIntermission();
        break;
    case GS_LEVEL:
        if (gametic != 0 && !DrawLevel(cleanshot))
        {
            return;
        }
        break;
    default:
        break;
    }

    if (gamestate != oldgamestate && gamestate != GS_LEVEL && !demowarp)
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
        if (overlays && widget_enable && gamestate != GS_FINALE)
        {
            DrawFrameRate();
        }
        if (MessageLineShown(overlays))
        {
            CT_DrawMessageLine();
        }
        if (overlays)
        {
            CT_DrawCenterMessage();
        }
        // Whom a network game waits for, over whatever stands still.
        M_WriteTextCentered(WAIT_LINE_Y, D_NetWaitLine(), nullptr);
        M_Drawer();
    }

    if (!singletics)
    {
        NetUpdate();
    }

    if (gamestate == GS_LEVEL && (!automapactive || automap_overlay))
    {
        const bool overglow = players[displayplayer].fixed_colormap == 0;
        if (V_PProc_DisplayEffects(overglow))
        {
            st_fullupdate = 1;
        }
    }

    if (!wipe)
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

    wipe_RunLoop(M_Drawer, Present);
}

// ---- Main loop ----

// Sound follows the window focus when snd_mute_inactive is set.
static void UpdateFocusVolume()
{
    if (!snd_mute_inactive || !volume_needs_update)
    {
        return;
    }
    if (window_focused)
    {
        S_SetMusicVolume(musicVolume * 8);
        if (sfxVolume * 8 > 127)
        {
            I_Error("Attempt to set sfx volume at %d", sfxVolume * 8);
        }
        S_SetSfxVolume(sfxVolume * 8);
    }
    else
    {
        for (int c = 0; c < snd_channels; ++c)
        {
            S_StopChannel(c);
        }
        S_SetMusicVolume(0);
        S_SetSfxVolume(0);
    }
    volume_needs_update = 0;
}

void D_OpenWindow()
{
    if (initialized)
    {
        return;
    }
    free(window_title);
    window_title = M_StringDuplicate(gamedescription != nullptr ? gamedescription : "");
    I_InitGraphics();
}

void D_StartMainLoop()
{
    // A recording whose file cannot take its header is refused before the
    // game starts.
    if (demorecording && !G_BeginRecording())
    {
        G_RefuseRecording();
    }
    if (gamevariant == variant_rerelease &&
        (gameaction == ga_playdemo || demoplayback || demorecording || netgame))
    {
        printf("Note: these data files are known to desynchronise demos and network games.\n");
    }

    main_loop_started = 1;
    D_OpenWindow();

    ST_InitElementsBackground();
    TryRunTics();
    dest_screen = I_VideoBuffer;
    R_ExecuteSetViewSize();

    game_speed = game_speed < 3 ? 3 : game_speed > 10000 ? 10000 : game_speed;
    I_SetTimeScale(net_client_connected ? 100 : game_speed);
    D_StartGameLoop();

    if (testcontrols)
    {
        wipegamestate = gamestate;
    }
}

void D_MainLoopPass()
{
    TryRunTics();

    if (screenvisible)
    {
        D_Display();
    }

    if (gametic > oldgametic)
    {
        UpdateFocusVolume();
        S_UpdateSounds(players[displayplayer].mobj);
        oldgametic = gametic;
    }
}

void D_ZarnLoop()
{
    D_StartMainLoop();
    for (;;)
    {
        D_MainLoopPass();
    }
}
