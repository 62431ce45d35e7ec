// The video and display option pages: rendering mode, resolution, wide
// screen, full screen, frame rate, vertical sync, scaling, start-up and
// post-processing effects (a ring of two pages), and the display page with
// field of view, shading, brightness, the colour settings and messages.
// Depends on: the option pages' shared rules, the video and palette
// modules, the renderer, the player message slot, the frame being drawn
// (v_frame).

#include <SDL.h>

#include <algorithm>

#include "am_map.h"
#include "ct_answer.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_gamma.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_misc.h"
#include "mn_options.h"
#include "r_main.h"
#include "sb_bar.h"
#include "st_start.h"
#include "v_frame.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"
#include "d_loop.h"
#include "ct_message.h"

// ---- One-shot routines ----

static void M_MK_TrueColorHook()
{
    // Runs as a hook after the rendering mode was changed. The colour maps are rebuilt before the
    // light tables and the view that is set up last.
    mn_services.InitTrueColormaps();
    mn_services.InitLightTables();
    mn_services.ExecuteSetViewSize();
}

// Shared by the resolution and widescreen hooks. The graphics are set up again first, because the
// view, the border, the sky and the automap are then worked out for the new size.
static void ScreenSizeChanged()
{
    mn_services.ReInitGraphics();
    mn_services.ExecuteSetViewSize();
    mn_services.FillBackScreen();
    mn_services.SkyFlat();
    mn_services.AutomapLevelInit();
    // An open automap is started again, since it was laid out for the old size; a closed one needs
    // nothing here.
    if (automapactive)
    {
        mn_services.AutomapStart();
    }
}

static void M_MK_WidescreenHook()
{
    ScreenSizeChanged();
}

static void M_MK_RenderingResHook()
{
    ScreenSizeChanged();
    // Motion queued before the change would make the pointer jump.
    if (SDL_WasInit(SDL_INIT_VIDEO))
    {
        // Pumping first moves waiting system events into SDL's queue, where the flush can remove
        // the motion. The absolute position is then read afresh, and the relative read with null
        // pointers throws away the movement gathered so far.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_MOUSEMOTION);
        SDL_GetMouseState(&menu_mouse_x_sdl, &menu_mouse_y_sdl);
        SDL_GetRelativeMouseState(nullptr, nullptr);
    }
}

static void M_MK_ExclusiveFSHook()
{
    // The setting flips here and not in the row's handler, so the row keeps its old text until the
    // hook has run.
    vid_fullscreen_exclusive ^= 1;
    // In a window the new mode is just stored; it has nothing to apply to until full screen is on.
    if (vid_fullscreen)
    {
        mn_services.ApplyFullscreen();
    }
}

// ---- Page 9 ----

static void M_MK_TrueColor(int direction)
{
    MN_Wrap(&vid_truecolor, direction, 0, 2);
    // The handler changes only the number. The costly rebuild is left to the hook, as for the
    // resolution and widescreen rows.
    MN_SetHook(M_MK_TrueColorHook);
}

static void M_MK_RenderingRes(int direction)
{
    // The old value is kept because the pointer has to be scaled by the ratio of the two
    // resolutions.
    const int before = vid_resolution;
    const int after = M_StepWrap(before, direction, 1, 6);
    MN_Set(&vid_resolution, after);
    // The test for a positive old value guards the division below against a zero from the
    // settings.
    if (after != before && before > 0)
    {
        // The pointer stays over the same menu row.
        menu_mouse_x = menu_mouse_x * after / before;
        // Multiplying before dividing keeps the fraction: from 2X to 3X a position of 300 becomes
        // 300 * 3 / 2 = 450, while 3 / 2 taken first would give 1 and leave the pointer where it
        // was.
        menu_mouse_y = menu_mouse_y * after / before;
    }
    MN_SetHook(M_MK_RenderingResHook);
}

static void M_MK_Widescreen(int direction)
{
    MN_Wrap(&vid_widescreen, direction, 0, 5);
    MN_SetHook(M_MK_WidescreenHook);
}

static void M_MK_ExclusiveFS(int)
{
    MN_SetHook(M_MK_ExclusiveFSHook);
}

static void M_MK_UncappedFPS(int)
{
    vid_uncapped_fps ^= 1;
}

static void M_MK_LimitFPS(int direction)
{
    // Without uncapped frames the limit has no effect, so it cannot be changed; the row then shows
    // 35 and the stored limit is kept.
    if (!vid_uncapped_fps)
    {
        return;
    }
    // Holding the speed key changes the limit in tens.
    const int step = speedkeydown() ? 10 : 1;
    if (direction == 0)
    {
        if (vid_fpslimit != 0)
        {
            vid_fpslimit -= step;
            // Values between 0 and 35 are not kept, and going below 35 means no limit: 40 less 10
            // is 30, which becomes 0. At 0 a further step down does nothing.
            if (vid_fpslimit < 35)
            {
                vid_fpslimit = 0;
            }
        }
    }
    else if (direction == 1 && vid_fpslimit <= 500)
    {
        // From 0 a step of 1 gives 1, which the clamp lifts to 35; 495 plus 10 is cut to 500. A
        // limit above 500 from the settings does not enter this branch, so stepping up does not
        // lower it.
        vid_fpslimit = std::clamp(vid_fpslimit + step, 35, 500);
    }
}

static void M_MK_VSync(int)
{
    // With the software renderer forced, the setting stays as it is and the row shows N/A.
    if (vid_force_software_renderer)
    {
        return;
    }
    vid_vsync ^= 1;
    mn_services.SetVSync();
}

static void M_MK_ShowFPS(int)
{
    vid_showfps ^= 1;
}

static void M_MK_PixelScaling(int)
{
    vid_smooth_scaling ^= 1;
    // Applied at once and not through a hook: the light tables first, then the view.
    mn_services.InitLightTables();
    mn_services.ExecuteSetViewSize();
}

static void M_Draw_MK_Video_1()
{
    MN_DrawOptPage("VIDEO OPTIONS");
    // Shown only on the two rows that change the size, resolution and widescreen.
    if (CurrentItPos == 1 || CurrentItPos == 2)
    {
        char text[64];
        // Half the width is 160 plus the widescreen margin, so it is doubled here. With a margin
        // of 0 at 2X this prints 640X400.
        M_snprintf(text, sizeof(text), "CURRENT RESOLUTION: %dX%d",
                   (WIDESCREENDELTA + 160) * vid_resolution * 2, vid_resolution * 200);
        MN_Centered(text, MN_RowY(10) + 5, CR_LIGHTGRAY_DARK);
    }
    M_DrawScrollPages(48, MN_RowY(14), 14, "1/2");
}

// The five spacers leave room for the resolution line and keep the page switch in row 14, the same
// row as on the second page. Video1() refers to these rows by number.
static menuitem_t MK_Menu_Video_1[] = {
    {MIK_CHOICE, "RENDERING MODE", M_MK_TrueColor, 0, MENU_NONE, 0},
    {MIK_VALUE, "RENDERING RESOLUTION", M_MK_RenderingRes, 0, MENU_NONE, 0},
    {MIK_VALUE, "WIDESCREEN MODE", M_MK_Widescreen, 0, MENU_NONE, 0},
    {MIK_CHOICE, "EXCLUSIVE FULLSCREEN", M_MK_ExclusiveFS, 0, MENU_NONE, 0},
    {MIK_VALUE, "UNCAPPED FRAMERATE", M_MK_UncappedFPS, 0, MENU_NONE, 0},
    {MIK_VALUE, "FRAMERATE LIMIT", M_MK_LimitFPS, 0, MENU_NONE, 0},
    {MIK_CHOICE, "ENABLE VSYNC", M_MK_VSync, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SHOW FPS COUNTER", M_MK_ShowFPS, 0, MENU_NONE, 0},
    {MIK_CHOICE, "PIXEL SCALING", M_MK_PixelScaling, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollVideo, 0, MENU_NONE, 0},
};
// The 15 must equal the number of rows in MK_Menu_Video_1, the unlabelled scroll row included.
menu_t MK_Def_Video_1 = {48, 20, M_Draw_MK_Video_1, 15, MK_Menu_Video_1, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

static void Video1(int row, mn_shown_t *s)
{
    // These tables are indexed by the settings, so their order and length must follow the ranges
    // in the handlers above.
    static const char *const modes[] = {"ORIGINAL", "INTERPOLATED", "TRUECOLOR"};
    static const int mode_pairs[] = {PAIR_RED, PAIR_YELLOW, PAIR_GREEN};
    static const char *const res[] = {"1X (200P)", "2X (400P)",  "3X (600P)",
                                      "4X (800P)", "5X (1000P)", "6X (1200P)"};
    static const char *const wide[] = {"OFF", "MATCH SCREEN", "16:10", "16:9", "21:9", "32:9"};
    switch (row)
    {
    case 0:
        // The colour table is indexed directly, so the range is tested here; a value outside 0 to
        // 2 gets red.
        MN_Show(s, MN_Pick(modes, vid_truecolor),
                vid_truecolor >= 0 && vid_truecolor <= 2 ? mode_pairs[vid_truecolor] : PAIR_RED);
        break;
    case 1:
    {
        const int r = vid_resolution;
        // Resolutions count from 1 and the table from 0, hence r - 1. A setting of 6 reads 6X
        // (1200P) in amber, and one outside 1 to 6 reads CUSTOM in the same colour.
        MN_Show(s, r >= 1 && r <= 6 ? res[r - 1] : "CUSTOM",
                r == 1 ? PAIR_RED : (r == 2 || r == 3) ? PAIR_GREEN : (r == 4 || r == 5) ? PAIR_YELLOW
                                                                                   : PAIR_AMBER);
        break;
    }
    case 2:
        MN_Show(s, MN_Pick(wide, vid_widescreen), MN_OnOff(vid_widescreen));
        break;
    case 3:
        MN_Show(s, vid_fullscreen_exclusive ? "ON" : "OFF", MN_OnOff(vid_fullscreen_exclusive));
        break;
    case 4:
        MN_Show(s, vid_uncapped_fps ? "ON" : "OFF", MN_OnOff(vid_uncapped_fps));
        break;
    case 5:
        // Tested before the stored limit, which would otherwise be shown although it is not in
        // force.
        if (!vid_uncapped_fps)
        {
            MN_Show(s, "35", PAIR_RED);
        }
        else if (vid_fpslimit == 0)
        {
            MN_Show(s, "NONE", PAIR_PLAINRED);
        }
        else
        {
            MN_ShowNumber(s, vid_fpslimit, vid_fpslimit >= 500 ? PAIR_YELLOW : PAIR_GREEN);
        }
        break;
    case 6:
        if (vid_force_software_renderer)
        {
            MN_Show(s, "N/A", PAIR_NA);
        }
        else
        {
            // The colours are picked by hand: ON is red and OFF is yellow.
            MN_Show(s, vid_vsync ? "ON" : "OFF", vid_vsync ? PAIR_RED : PAIR_YELLOW);
        }
        break;
    case 7:
        MN_Show(s, vid_showfps ? "ON" : "OFF", MN_OnOff(vid_showfps));
        break;
    case 8:
        MN_Show(s, vid_smooth_scaling ? "SMOOTH" : "SHARP", MN_OnOff(vid_smooth_scaling));
        break;
    default:
        break;
    }
}

// ---- Page 10 ----

static void M_MK_GfxStartup(int d)
{
    MN_Wrap(&vid_graphical_startup, d, 0, 2);
}
static void M_MK_ScreenWipe(int)
{
    vid_screenwipe ^= 1;
}
static void M_MK_Banners(int d)
{
    MN_Wrap(&vid_banners, d, 0, 2);
}
static void M_MK_ShimmeringHOM(int)
{
    // Locked while either group of post-processing effects is active. The stored choice survives
    // and counts again once they are off.
    if (!pproc_display_effects && !pproc_plyrview_effects)
    {
        post_homshimmer ^= 1;
    }
}
static void M_MK_SuperSmoothing(int d)
{
    // Steps through 0 to 6, where 0 reads NONE and the others read 1X to 6X.
    MN_Wrap(&post_supersample, d, 0, 6);
}
static void M_MK_OverbrightGlow(int)
{
    post_overglow ^= 1;
}
static void M_MK_SoftBloom(int)
{
    post_bloom ^= 1;
}
static void M_MK_AnalogRGBDrift(int d)
{
    // The upper bound is the last index of the matching name table in Video2(): drift has three
    // names, so it ends at 2. Vignette, grain and blur follow the same rule, and a new strength
    // needs both places changed.
    MN_Wrap(&post_rgbdrift, d, 0, 2);
}
static void M_MK_VHSLineDistortion(int)
{
    post_vhsdist ^= 1;
}
static void M_MK_ScreenVignette(int d)
{
    MN_Wrap(&post_vignette, d, 0, 4);
}
static void M_MK_FilmGrain(int d)
{
    MN_Wrap(&post_filmgrain, d, 0, 5);
}
static void M_MK_MotionBlur(int d)
{
    MN_Wrap(&post_motionblur, d, 0, 5);
}
static void M_MK_DepthOfFieldBlur(int)
{
    post_dofblur ^= 1;
}

static void M_Draw_MK_Video_2()
{
    MN_DrawOptPage("MISCELLANEOUS");
    M_DrawScrollPages(48, MN_RowY(14), 14, "2/2");
}

// Row 3 is a heading, so Video2() has no case for it. The numbers used there must follow any
// change of order here.
static menuitem_t MK_Menu_Video_2[] = {
    {MIK_CHOICE, "GRAPHICAL STARTUP", M_MK_GfxStartup, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SCREEN WIPE EFFECT", M_MK_ScreenWipe, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SHOW BANNERS", M_MK_Banners, 0, MENU_NONE, 0},
    {MIK_SPACER, "POST-PROCESSING EFFECTS", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "SHIMMERING HOM EFFECT", M_MK_ShimmeringHOM, 0, MENU_NONE, 0},
    {MIK_VALUE, "SUPERSAMPLED SMOOTHING", M_MK_SuperSmoothing, 0, MENU_NONE, 0},
    {MIK_CHOICE, "OVERBRIGHT GLOW", M_MK_OverbrightGlow, 0, MENU_NONE, 0},
    {MIK_CHOICE, "SOFT BLOOM", M_MK_SoftBloom, 0, MENU_NONE, 0},
    {MIK_VALUE, "ANALOG RGB DRIFT", M_MK_AnalogRGBDrift, 0, MENU_NONE, 0},
    {MIK_CHOICE, "VHS LINE DISTORTION", M_MK_VHSLineDistortion, 0, MENU_NONE, 0},
    {MIK_VALUE, "SCREEN VIGNETTE", M_MK_ScreenVignette, 0, MENU_NONE, 0},
    {MIK_VALUE, "FILM GRAIN", M_MK_FilmGrain, 0, MENU_NONE, 0},
    {MIK_VALUE, "MOTION BLUR", M_MK_MotionBlur, 0, MENU_NONE, 0},
    {MIK_CHOICE, "DEPTH OF FIELD BLUR", M_MK_DepthOfFieldBlur, 0, MENU_NONE, 0},
    {MIK_CHOICE, nullptr, M_ScrollVideo, 0, MENU_NONE, 0},
};
menu_t MK_Def_Video_2 = {48, 20, M_Draw_MK_Video_2, 15, MK_Menu_Video_2, 0, MENU_FONT_A_TIGHT, 0, 1, MENU_MK_MAIN};

static void OnOffRow(mn_shown_t *s, int v)
{
    MN_Show(s, v ? "ON" : "OFF", MN_OnOff(v));
}

static void Video2(int row, mn_shown_t *s)
{
    static const char *const startup[] = {"OFF", "FAST", "SLOW"};
    static const char *const banners[] = {"OFF", "SAVE/LOAD/TRAVEL", "TRAVEL ONLY"};
    // Shared by the start-up and banner rows, which both run from 0 to 2.
    static const int three[] = {PAIR_RED, PAIR_GREEN, PAIR_YELLOW};
    static const char *const drift[] = {"OFF", "SUBTLE", "STRONG"};
    static const char *const vignette[] = {"OFF", "SUBTLE", "SOFT", "STRONG", "DARK"};
    static const char *const grain[] = {"OFF", "SOFT", "LIGHT", "MEDIUM", "HEAVY", "NIGHTMARE"};
    static const char *const blur[] = {"OFF", "SOFT", "LIGHT", "MEDIUM", "HEAVY", "GHOST"};
    // The table is static, so the lambda can use it without a capture. Values outside 0 to 2 get
    // red instead of reading past the table.
    auto pick3 = [](int v) { return v >= 0 && v <= 2 ? three[v] : PAIR_RED; };
    switch (row)
    {
    case 0:
        MN_Show(s, MN_Pick(startup, vid_graphical_startup), pick3(vid_graphical_startup));
        break;
    case 1:
        MN_Show(s, vid_screenwipe ? "CROSSFADE" : "OFF", MN_OnOff(vid_screenwipe));
        break;
    case 2:
        MN_Show(s, MN_Pick(banners, vid_banners), pick3(vid_banners));
        break;
    case 4:
        // The same condition that makes M_MK_ShimmeringHOM() ignore a step, so the row never shows
        // a choice that cannot be changed.
        if (pproc_display_effects || pproc_plyrview_effects)
        {
            MN_Show(s, "N/A", PAIR_RED);
        }
        else
        {
            OnOffRow(s, post_homshimmer);
        }
        break;
    case 5:
        // The number is formatted into the record directly, so its colour is set by hand. Zero and
        // values outside the range read NONE.
        if (post_supersample >= 1 && post_supersample <= 6)
        {
            M_snprintf(s->text, sizeof(s->text), "%dX", post_supersample);
            s->pair = PAIR_GREEN;
        }
        else
        {
            MN_Show(s, "NONE", MN_OnOff(post_supersample));
        }
        break;
    case 6:
        OnOffRow(s, post_overglow);
        break;
    case 7:
        OnOffRow(s, post_bloom);
        break;
    case 8:
        MN_Show(s, MN_Pick(drift, post_rgbdrift), MN_OnOff(post_rgbdrift));
        break;
    case 9:
        OnOffRow(s, post_vhsdist);
        break;
    case 10:
        MN_Show(s, MN_Pick(vignette, post_vignette), MN_OnOff(post_vignette));
        break;
    case 11:
        MN_Show(s, MN_Pick(grain, post_filmgrain), MN_OnOff(post_filmgrain));
        break;
    case 12:
        MN_Show(s, MN_Pick(blur, post_motionblur), MN_OnOff(post_motionblur));
        break;
    case 13:
        OnOffRow(s, post_dofblur);
        break;
    default:
        break;
    }
}

// ---- Page 11 ----

static void ShadePause()
{
    // Each colour step sets the time anew to 35 past the present, so a run of steps keeps moving
    // the end of the pause. The gamma, saturation, contrast and intensity handlers call this
    // before they change their value.
    shade_wait = I_GetTime() + 35;
}

static void M_MK_FOV(int d)
{
    // Display() repeats both bounds to mark them in yellow.
    MN_Clamp(&vid_fov, d, 70, 135);
    // The light tables and the view depend on the angle, so both are renewed with each step.
    mn_services.InitLightTables();
    mn_services.ExecuteSetViewSize();
}
static void M_MK_MenuShading(int d)
{
    // The upper bound is repeated as the top value in Display(), and so is the 8 of the level
    // brightness below.
    MN_Clamp(&dp_menu_shading, d, 0, 12);
}
static void M_MK_LevelBrightness(int d)
{
    MN_Clamp(&dp_level_brightness, d, 0, 8);
}

// The colour tables for the new gamma, at once or, chosen in the middle of
// a frame, once that frame is drawn (v_frame.h).
static void ApplyGamma()
{
    // When the work has to wait, the function hands itself over and returns. It then runs again
    // from the top after the frame, so the colours do not change halfway through a drawing.
    if (V_WaitForFrameEnd(ApplyGamma))
    {
        return;
    }
    // The palette is set for the new gamma before the colour maps and translucency tables are
    // rebuilt; the border is filled last, so that it is drawn with the new tables.
    mn_services.SetPalette();
    mn_services.InitTrueColormaps();
    mn_services.InitPALTransMaps();
    mn_services.FillBackScreen();
    // Drops the remembered state of the status bar, so that it is drawn afresh in the new colours.
    SB_state = -1;
}

static void M_MK_Gamma(int d)
{
    ShadePause();
    // The stored value is brought into the table before it is stepped, so a wrong number in the
    // settings cannot lead to an index outside it. The highest index is GAMMA_LEVELS - 1.
    vid_gamma = M_INT_Slider(std::clamp(vid_gamma, 0, GAMMA_LEVELS - 1), GAMMA_LEVELS - 1, d, true);
    ApplyGamma();
}

static void M_MK_Saturation(int d)
{
    ShadePause();
    MN_Clamp(&vid_saturation, d, 0, 200);
    // Unlike gamma, which calls ApplyGamma() itself, saturation leaves the recolouring to the
    // shared colour hook.
    MN_SetHook(M_MK_ColorHook);
}

// Common step for contrast and the three intensities. The upper end is 2.0 for all four; the lower
// end is passed in, 0.1 for contrast and 0.0 for the intensities.
static void ColourFloat(float *v, int d, float low)
{
    ShadePause();
    // A step is 0.025, for example from 1.000 to 1.025, which is why the row needs three decimals.
    MN_SetFloat(v, M_StepFloat(*v, d, 0.025f, low, 2.0f));
    MN_SetHook(M_MK_ColorHook);
}
static void M_MK_Contrast(int d)
{
    ColourFloat(&vid_contrast, d, 0.1f);
}
static void M_MK_R_Intensity(int d)
{
    ColourFloat(&vid_r_intensity, d, 0.0f);
}
static void M_MK_G_Intensity(int d)
{
    ColourFloat(&vid_g_intensity, d, 0.0f);
}
static void M_MK_B_Intensity(int d)
{
    ColourFloat(&vid_b_intensity, d, 0.0f);
}

static void M_MK_Messages(int)
{
    msg_show ^= 1;
    player_t *p = &players[consoleplayer];
    // Written straight into the slot, so the notice shows although messages
    // may now be off.
    M_StringCopy(p->message, msg_show ? "MESSAGES ON" : "MESSAGES OFF", sizeof(p->message));
    // With the text written by hand, the display time, state and lock have to be set by hand too.
    // Otherwise the notice would go on with what the previous message left behind.
    p->message_tics = MESSAGETICS;
    p->message_state[0] = 0;
    p->message_state[1] = 0;
    p->message_lock = 1;
    // Passed on after the slot is complete, and with the stored text, so both places hold the same
    // wording.
    CT_NoteMenuAnswer(p->message);
    MN_StartSound(43);
}

static void M_MK_TextShadows(int)
{
    msg_text_shadows ^= 1;
}
static void M_MK_TextFade(int d)
{
    // The bound 3 is the last index of the fade names and fade colours in Display().
    MN_Wrap(&msg_fade, d, 0, 3);
}
static void M_MK_LocalTime(int d)
{
    MN_Wrap(&msg_local_time, d, 0, 2);
}

static void M_Draw_MK_Display()
{
    MN_DrawOptPage("DISPLAY OPTIONS");
}

// Rows 3 and 10 are headings, so the cases in Display() skip them. Its numbers and the 15 in
// MK_Def_Display must follow any change here.
static menuitem_t MK_Menu_Display[] = {
    {MIK_VALUE, "FIELD OF VIEW", M_MK_FOV, 0, MENU_NONE, 0},
    {MIK_VALUE, "MENU BACKGROUND SHADING", M_MK_MenuShading, 0, MENU_NONE, 0},
    {MIK_VALUE, "EXTRA LEVEL BRIGHTNESS", M_MK_LevelBrightness, 0, MENU_NONE, 0},
    {MIK_SPACER, "COLOR SETTINGS", nullptr, 0, MENU_NONE, 0},
    {MIK_VALUE, "GAMMA-CORRECTION", M_MK_Gamma, 0, MENU_NONE, 0},
    {MIK_VALUE, "SATURATION", M_MK_Saturation, 0, MENU_NONE, 0},
    {MIK_VALUE, "CONTRAST", M_MK_Contrast, 0, MENU_NONE, 0},
    {MIK_VALUE, "RED INTENSITY", M_MK_R_Intensity, 0, MENU_NONE, 0},
    {MIK_VALUE, "GREEN INTENSITY", M_MK_G_Intensity, 0, MENU_NONE, 0},
    {MIK_VALUE, "BLUE INTENSITY", M_MK_B_Intensity, 0, MENU_NONE, 0},
    {MIK_SPACER, "MESSAGES SETTINGS", nullptr, 0, MENU_NONE, 0},
    {MIK_CHOICE, "MESSAGES ENABLED", M_MK_Messages, 0, MENU_NONE, 0},
    {MIK_CHOICE, "TEXT CASTS SHADOWS", M_MK_TextShadows, 0, MENU_NONE, 0},
    {MIK_VALUE, "FADING EFFECT", M_MK_TextFade, 0, MENU_NONE, 0},
    {MIK_CHOICE, "LOCAL TIME", M_MK_LocalTime, 0, MENU_NONE, 0},
};
menu_t MK_Def_Display = {48, 20, M_Draw_MK_Display, 15, MK_Menu_Display, 0, MENU_FONT_A_TIGHT, 0, 0, MENU_MK_MAIN};

// Five characters such as 1.000 ("%3f" in a 6-character buffer).
static void ShowFloat(mn_shown_t *s, float v, int pair)
{
    // The 3 in the format is a least width, not a precision, so 1.0 becomes 1.000000 and the
    // buffer cuts it to 1.000. This relies on one digit before the point, which holds for the
    // range up to 2.0.
    char text[6];
    M_snprintf(text, sizeof(text), "%3f", static_cast<double>(v));
    MN_Show(s, text, pair);
}

static void Display(int row, mn_shown_t *s)
{
    switch (row)
    {
    case 0:
        // The ends 70 and 135 are yellow, 90 is red, and angles between them such as 100 are
        // green.
        MN_ShowNumber(s, vid_fov, (vid_fov == 70 || vid_fov == 135) ? PAIR_YELLOW
                                  : vid_fov == 90                   ? PAIR_RED
                                                                    : PAIR_GREEN);
        break;
    case 1:
    case 2:
    {
        const int v = row == 1 ? dp_menu_shading : dp_level_brightness;
        // Must match the bounds in M_MK_MenuShading() and M_MK_LevelBrightness(). A value of 8 is
        // green for the shading but yellow for the brightness, where it is the top.
        const int top = row == 1 ? 12 : 8;
        if (v == 0)
        {
            MN_Show(s, "OFF", PAIR_RED);
        }
        else
        {
            // Values below zero or above the top can come only from outside the handlers; they are
            // shown as they are, in red.
            MN_ShowNumber(s, v, v == top ? PAIR_YELLOW : v > 0 && v < top ? PAIR_GREEN : PAIR_RED);
        }
        break;
    }
    case 4:
        // Clamped just as in M_MK_Gamma(), because the stored value indexes the table.
        MN_Show(s, gammalvls[std::clamp(vid_gamma, 0, GAMMA_LEVELS - 1)].short_form, PAIR_GAMMA);
        break;
    case 5:
    {
        // Holds the longest value in range, 200%, with its terminator and one byte to spare.
        char text[6];
        M_snprintf(text, sizeof(text), "%d%%", vid_saturation);
        MN_Show(s, text, PAIR_GREY);
        break;
    }
    case 6:
        ShowFloat(s, vid_contrast, PAIR_YELLOW);
        break;
    case 7:
        ShowFloat(s, vid_r_intensity, PAIR_PLAINRED);
        break;
    case 8:
        ShowFloat(s, vid_g_intensity, PAIR_GREEN);
        break;
    case 9:
        ShowFloat(s, vid_b_intensity, PAIR_BLUE);
        break;
    case 11:
        MN_Show(s, msg_show ? "ON" : "OFF", msg_show ? PAIR_RED : PAIR_YELLOW);
        break;
    case 12:
        MN_Show(s, msg_text_shadows ? "ON" : "OFF", MN_OnOff(msg_text_shadows));
        break;
    case 13:
    {
        static const char *const fades[] = {"OFF", "SLOW", "NORMAL", "FAST"};
        static const int fade_pairs[] = {PAIR_RED, PAIR_GREEN, PAIR_YELLOW, PAIR_ORANGE};
        // Names and colours are both indexed by the setting. The colour table has no lookup
        // helper, so its range is tested here and red stands in for a value outside it.
        MN_Show(s, MN_Pick(fades, msg_fade), msg_fade >= 0 && msg_fade <= 3 ? fade_pairs[msg_fade] : PAIR_RED);
        break;
    }
    case 14:
    {
        static const char *const times[] = {"OFF", "12-HOUR FORMAT", "24-HOUR FORMAT"};
        MN_Show(s, MN_Pick(times, msg_local_time),
                msg_local_time >= 1 && msg_local_time <= 2 ? PAIR_GREEN : PAIR_RED);
        break;
    }
    default:
        break;
    }
}

// Pages other than 9 and 10 are answered as the display page, so the caller must pass just the
// three pages of this module. The result is true even for rows that show no value.
bool MN_ShownVideo(int page, int row, mn_shown_t *shown)
{
    if (page == 9)
    {
        Video1(row, shown);
    }
    else if (page == 10)
    {
        Video2(row, shown);
    }
    else
    {
        Display(row, shown);
    }
    return true;
}
