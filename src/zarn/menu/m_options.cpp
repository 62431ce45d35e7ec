// The options root page, reached from the main page's options row: the
// small-font page that leads to every options page, and the settings reset
// behind its last row. The reset puts the video, display, sound, widget,
// automap, gameplay and miscellaneous settings back to their built-in
// values at the start of the next frame and re-initialises everything they
// feed, in the order the engine's modules need (frame buffer before view,
// colour maps before light tables, sound shut down before it starts
// again). Also the stepping and value-drawing rules the options pages
// share, and the record of re-initialisation services.
// Depends on: the menu framework, the classic pages (end game), the video,
// palette, renderer, status bar, automap, widget font, player and sound
// modules, the command line.

#include "m_options.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_optpages.h"
#include "m_optstep.h"
#include "mk_widgets.h"
#include "p_bsp.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_light.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_draw.h"
#include "st_stuff.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"

// ---- Services ----

static void SegLengths()
{
    P_SegLengths(true);
}

static void SetColorPanes()
{
    I_SetColorPanes(false);
}

static void InitSound()
{
    I_ReInitSound();
}

static void ShutdownPackMusic()
{
    music_pack_module.ShutdownMusic();
}

static void ShutdownSdlMusic()
{
    music_sdl_module.ShutdownMusic();
}

const mk_services_t mk_engine_services = {
    I_ReInitGraphics,
    R_InitColormaps,
    R_InitLightTables,
    R_ExecuteSetViewSize,
    R_FillBackScreen,
    SegLengths,
    P_InitPicAnims,
    I_SetVSync,
    I_ApplyFullscreen,
    ST_RestorePalette,
    I_InitPALTransMaps,
    SetColorPanes,
    ST_InitElementsBackground,
    AM_LevelInit,
    AM_Start,
    AM_Init,
    G_SetSkyCenter,
    S_StopMusic,
    InitSound,
    ShutdownPackMusic,
    ShutdownSdlMusic,
    S_ChangeMusic,
};

mk_services_t mk_services = mk_engine_services;

// The OPL option texts the sound settings point at; the configuration
// replaces a text it reads without freeing the old one, so these never go
// away.
char mk_opl3_option[] = "-opl3";
char mk_opl2_option[] = "";

// ---- Stepping ----

void M_MK_Store(int *variable, int value)
{
    if (value != *variable)
    {
        M_StartSound(sfx_stnmov);
    }
    *variable = value;
}

// ---- Drawing ----

const mk_colours_t MK_DARKRED = {CR_DARKRED, CR_RED_BRIGHT};
const mk_colours_t MK_RED = {CR_RED, CR_RED_BRIGHT};
const mk_colours_t MK_GREEN = {CR_GREEN, CR_GREEN_BRIGHT};
const mk_colours_t MK_YELLOW = {CR_YELLOW, CR_YELLOW_BRIGHT};
const mk_colours_t MK_ORANGE = {CR_ORANGE, CR_ORANGE_BRIGHT};
const mk_colours_t MK_GRAY = {CR_GRAY, CR_GRAY_BRIGHT};
const mk_colours_t MK_LIGHTGRAY = {CR_LIGHTGRAY, CR_LIGHTGRAY_BRIGHT};
const mk_colours_t MK_BLUE = {CR_BLUE2, CR_BLUE2_BRIGHT};
const mk_colours_t MK_PLAIN = {-1, CR_MENU_BRIGHT5};

static int RowFade(int row)
{
    if (row < 0 || row >= currentMenu->numitems)
    {
        return 0;
    }
    return M_FadeOpacity(currentMenu->menuitems[row].fade);
}

void M_MK_DrawGlow(int x, int y, int row, const char *text, mk_colours_t colours)
{
    M_WriteTextGlow(x, y, text, colours.base < 0 ? nullptr : V_Cr(colours.base), V_Cr(colours.glow),
                    RowFade(row));
}

void M_MK_DrawValue(int row, const char *text, mk_colours_t colours)
{
    const int x = 320 - currentMenu->x - M_StringWidth(text);
    M_MK_DrawGlow(x, currentMenu->y + SMALL_PITCH * row, row, text, colours);
}

void M_MK_DrawTitle(int y, const char *text)
{
    M_WriteTextCentered(y, text, V_Cr(CR_YELLOW));
}

// ---- The root page ----

static void M_Draw_MK_Main();
static void M_Choose_MK_Reset(int row);

static menuitem_t MK_Menu_Main[] = {
    {ITEM_ACTION, 0, "VIDEO OPTIONS", M_Choose_MK_Video, 'v'},
    {ITEM_ACTION, 0, "DISPLAY OPTIONS", M_Choose_MK_Display, 'd'},
    {ITEM_ACTION, 0, "SOUND OPTIONS", M_Choose_MK_Sound, 's'},
    {ITEM_ACTION, 0, "CONTROL SETTINGS", M_Choose_MK_Controls, 'c'},
    {ITEM_ACTION, 0, "WIDGETS SETTINGS", M_Choose_MK_Widgets, 'w'},
    {ITEM_ACTION, 0, "AUTOMAP SETTINGS", M_Choose_MK_Automap, 'a'},
    {ITEM_ACTION, 0, "GAMEPLAY FEATURES", M_Choose_MK_Gameplay, 'g'},
    {ITEM_ACTION, 0, "MISC FEATURES", M_Choose_MK_Misc, 'm'},
    {ITEM_ACTION, 0, "LEVEL SELECT", M_Choose_MK_Level, 'l'},
    {ITEM_ACTION, 0, "END GAME", M_EndGame, 'e'},
    {ITEM_ACTION, 0, "RESET SETTINGS", M_Choose_MK_Reset, 'r'},
};

menu_t MK_Def_Main = {11, &MainDef, MK_Menu_Main, M_Draw_MK_Main, 93, 18, 0, 1, 0, 0};

void M_Choose_MK_Main(int)
{
    M_SetupNextMenu(&MK_Def_Main);
}

static void M_Draw_MK_Main()
{
    M_MK_DrawTitle(9, "OPTIONS");
}

// ---- Settings reset ----

// The reset's values. Every setting not named here keeps its value: the
// full-screen switch, the controls page, every binding, the level-select
// page.
static void ResetValues()
{
    vid_truecolor = 0;
    vid_resolution = 2;
    vid_widescreen = 0;
    vid_fullscreen_exclusive = 0;
    vid_uncapped_fps = 0;
    vid_fpslimit = 0;
    vid_vsync = 1;
    vid_showfps = 0;
    vid_smooth_scaling = 0;
    vid_screenwipe = 1;
    vid_diskicon = 1;
    vid_enzarn = 0;
    for (int *effect : {&post_homshimmer, &post_supersample, &post_overglow, &post_bloom,
                        &post_rgbdrift, &post_vhsdist, &post_vignette, &post_filmgrain,
                        &post_motionblur, &post_dofblur})
    {
        *effect = 0;
    }

    dp_screen_size = 10;
    dp_detail_level = 0;
    vid_gamma = 10;
    vid_fov = 90;
    dp_menu_shading = 0;
    dp_level_brightness = 0;
    vid_saturation = 100;
    msg_show = 1;
    msg_alignment = 0;
    msg_text_shadows = 0;
    msg_fade = 0;
    msg_local_time = 0;

    sfxVolume = 8;
    musicVolume = 8;
    snd_sfxdevice = SNDDEVICE_SB;
    snd_musicdevice = SNDDEVICE_SB;
    snd_dmxoption = mk_opl3_option;
    snd_monosfx = 0;
    snd_pitchshift = 0;
    snd_channels = 8;
    snd_mute_inactive = 0;
    snd_remaster_ost = 0;

    widget_font = 1;
    MK_InstallWidgetFont();
    widget_scheme = 1;
    widget_location = 0;
    widget_alignment = 0;
    widget_kis = 0;
    widget_kis_format = 0;
    vid_contrast = 1.0f;
    vid_r_intensity = 1.0f;
    vid_g_intensity = 1.0f;
    vid_b_intensity = 1.0f;
    widget_kis_items = 1;
    for (int *widget : {&widget_time, &widget_totaltime, &widget_levelname, &widget_coords,
                        &widget_speed, &widget_render, &widget_health})
    {
        *widget = 0;
    }

    for (int *automap : {&automap_scheme, &automap_smooth, &automap_thick, &automap_square,
                         &automap_secrets, &automap_blink, &automap_rotate, &automap_overlay,
                         &automap_shading, &automap_mouse_pan, &automap_mini})
    {
        *automap = 0;
    }
    automap_mini_size = 4;
    automap_mini_thick = 0;
    automap_mini_shading = 7;
    automap_mini_zoom = 0;

    vis_brightmaps = 0;
    vis_translucency = 0;
    vis_fake_contrast = 1;
    for (int *visual : {&vis_sprite_light, &vis_sprite_shadows, &vis_smooth_palette,
                        &vis_improved_fuzz, &vis_colored_blood, &vis_swirling_liquids,
                        &vis_invul_sky, &vis_linear_sky, &vis_flip_corpses})
    {
        *visual = 0;
    }
    xhair_draw = 0;
    xhair_color = 0;
    for (int *bar : {&st_fullscreen_layout, &st_colored_stbar, &st_negative_health,
                     &st_blinking_keys})
    {
        *bar = 0;
    }
    for (int *audio : {&aud_z_axis_sfx, &aud_full_sounds, &aud_crushed_corpse, &aud_exit_sounds})
    {
        *audio = 0;
    }
    for (int *physics : {&phys_torque, &phys_ssg_tear_monsters, &phys_toss_drop,
                         &phys_floating_powerups, &phys_weapon_alignment, &phys_breathing})
    {
        *physics = 0;
    }
    gp_default_skill = 2;
    gp_revealed_secrets = 0;
    gp_flip_levels = 0;
    gp_death_use_action = 0;
    demo_timer = 0;
    demo_timerdir = 0;
    demo_bar = 0;
    demo_internal = 1;
    for (int *compat : {&compat_pistol_start, &compat_blockmap_fix, &compat_vertical_aiming,
                        &compat_auto_sr50, &compat_intercepts})
    {
        *compat = 0;
    }
    sidemove = sidemove_original;
    // Turning resolution is part of what a demo or a network game records
    // and sends.
    if (!demorecording && !demoplayback && !netgame)
    {
        lowres_turn = 0;
    }
}

static void M_MK_ApplyResetHook()
{
    ResetValues();

    mk_services.ReInitGraphics();
    mk_services.InitColormaps();
    mk_services.InitLightTables();
    setsizeneeded = 1;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    mk_services.ExecuteSetViewSize();
    mk_services.SegLengths();
    mk_services.InitPicAnims();
    mk_services.SetVSync();
    if (!demowarp)
    {
        mk_services.RestorePalette();
    }
    mk_services.FillBackScreen();
    I_SetLoadingDiskIcon();
    mk_services.InitElementsBackground();
    mk_services.AutomapLevelInit(1);
    if (automapactive)
    {
        mk_services.AutomapStart();
    }
    if (vid_fullscreen)
    {
        mk_services.ApplyFullscreen();
    }

    M_MK_RestartSound(true);

    stereo_swing = snd_monosfx ? 0 : gp_flip_levels ? -S_STEREO_SWING : S_STEREO_SWING;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            players[i].weapon_sound_origin =
                aud_full_sounds ? reinterpret_cast<mobj_t *>(&muzzles[i]) : players[i].mobj;
        }
    }
}

static void M_MK_ApplyReset(int key)
{
    if (key != 0 && key == key_menu_confirm)
    {
        post_rendering_hook = M_MK_ApplyResetHook;
    }
}

static void M_Choose_MK_Reset(int)
{
    M_StartMessage(DEH_String("GRAPHICAL, AUDIO AND GAMEPLAY SETTINGS\n"
                              "WILL BE RESET TO DEFAULT VALUES.\n\n"
                              "ARE YOU SURE WANT TO CONTINUE?\n\n"
                              "press y or n."),
                   M_MK_ApplyReset, 1);
}
