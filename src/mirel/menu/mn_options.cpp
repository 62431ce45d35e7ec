// What the Mirel option pages share: the options root page, the value
// texts and their colour pairs, the stepping rules of value rows, the
// engine services and one-shot routines that re-initialise the picture,
// the settings reset, the page rings' remembered pages and scroll rows.
// Depends on: the menu framework, the renderer, the palette, the status
// bar, the automap, sound, the game state.

#include "mn_options.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "am_draw.h"
#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_settings.h"
#include "st_start.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_system.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_optstep.h"
#include "mk_widgets.h"
#include "r_data.h"
#include "r_flatlump.h"
#include "r_light.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "v_pproc.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Backs the option pages with the code they share, keyed by page index into Menus. Each frame a
// page's drawer calls MN_DrawOptPage, which asks MN_RowShown for the text and colour pair of each
// row that is not a heading; that call dispatches to the page group's own function. Value rows
// store through MN_Set or MN_SetFloat, which decide whether a sound is due. Heavier changes go
// through MN_SetHook as a routine run later, and those routines reach the engine only through the
// mn_services record.
int Keybinds_Cur = 14;
// Each remembered page starts as the first page of its ring; the mouse and gamepad drawers
// overwrite theirs whenever they draw.
int Mousebinds_Cur = 22;
int GamepadBinds_Cur = 25;
int Gameplay_Cur = 31;
int Misc_Cur = 34;

// ---- Colour pairs and value texts ----

static constexpr int pairs[NUM_PAIRS][2] = {
    {CR_GREEN_MR, CR_GREEN_MR_BRIGHT}, {CR_DARKRED, CR_RED_BRIGHT},
    {CR_RED, CR_RED_BRIGHT},           {CR_YELLOW, CR_YELLOW_BRIGHT},
    {CR_ORANGE, CR_ORANGE_BRIGHT},     {CR_ORANGE_VL, CR_ORANGE_VL_BRIGHT},
    {CR_OLIVE, CR_OLIVE_BRIGHT},       {CR_DARKGREEN, CR_DARKGREEN_BRIGHT},
    {CR_BLUE2, CR_BLUE2_BRIGHT},       {CR_LIGHTGRAY, CR_LIGHTGRAY_BRIGHT},
    {CR_MENU_DARK2, CR_MENU_BRIGHT2},  {CR_LIGHTGRAY, CR_MENU_BRIGHT5},
    {CR_DARKRED, CR_RED},
};

// The clamp keeps the table read in range: pair -3 gives row 0 (green) and pair 20 gives row 12,
// the last one.
const uint8_t *MN_PairBase(int pair)
{
    return MN_Translation(pairs[std::clamp(pair, 0, NUM_PAIRS - 1)][0]);
}

const uint8_t *MN_PairGlow(int pair)
{
    return MN_Translation(pairs[std::clamp(pair, 0, NUM_PAIRS - 1)][1]);
}

// Leaves x and y alone, so a position chosen by the caller survives. Text beyond 47 characters is
// cut to fit the 48-byte field.
void MN_Show(mn_shown_t *shown, const char *text, int pair)
{
    M_StringCopy(shown->text, text, sizeof(shown->text));
    shown->pair = pair;
}

void MN_ShowNumber(mn_shown_t *shown, int value, int pair)
{
    M_snprintf(shown->text, sizeof(shown->text), "%d", value);
    shown->pair = pair;
}

// Needs at least one text, because texts[0] is the fallback. With count 3, values -1 and 3 both
// give texts[0].
const char *MN_Pick(const char *const *texts, int count, int value)
{
    return (value >= 0 && value < count) ? texts[value] : texts[0];
}

// Fills in the defaults first, so a group function only has to set what differs. Pages 0 to 8
// belong to no group and show no values.
bool MN_RowShown(int page, int row, mn_shown_t *shown)
{
    shown->text[0] = '\0';
    shown->pair = PAIR_GREEN;
    shown->x = -1;
    shown->y = -1;
    // The page range is tested before Menus[page] is read; this also catches the -1 that
    // CurrentIndex gives for a menu outside the table.
    if (page < 0 || page >= MENU_COUNT || row < 0 || row >= Menus[page]->itemCount)
    {
        return false;
    }
    bool any = false;
    if (page >= 9 && page <= 11)
    {
        any = MN_ShownVideo(page, row, shown);
    }
    else if (page == 12 || page == 13)
    {
        any = MN_ShownSound(page, row, shown);
    }
    else if (page >= 14 && page <= 21)
    {
        any = MN_ShownBinds(page, row, shown);
    }
    else if (page >= 22 && page <= 28)
    {
        any = MN_ShownPad(page, row, shown);
    }
    else if (page == 29 || page == 30)
    {
        any = MN_ShownWidgets(page, row, shown);
    }
    else if (page >= 31 && page <= 33)
    {
        any = MN_ShownGameplay(page, row, shown);
    }
    else if (page == 34 || page == 35)
    {
        any = MN_ShownMisc(page, row, shown);
    }
    // A group may claim a row yet leave its text empty, as page 27 does for its last row; such a
    // row counts as showing nothing.
    return any && shown->text[0] != '\0';
}

// Finds the open page by comparing addresses, so it only knows menus listed in Menus; anything
// else gives -1.
static int CurrentIndex()
{
    for (int i = 0; i < MENU_COUNT; ++i)
    {
        if (Menus[i] == CurrentMenu)
        {
            return i;
        }
    }
    return -1;
}

void MN_Centered(const char *text, int y, int cr_index)
{
    MN_DrTextACentered(text, y, MN_Translation(cr_index));
}

void MN_DrawOptPage(const char *title)
{
    const menu_t *page = CurrentMenu;
    const int index = CurrentIndex();
    MN_Centered(title, 10, CR_YELLOW);
    for (int i = 0; i < page->itemCount; ++i)
    {
        const menuitem_t &item = page->items[i];
        // Only a spacer with a text is a heading. One with a null text falls through to
        // MN_RowShown, which finds nothing to draw for it.
        if (item.kind == MIK_SPACER && item.text != nullptr)
        {
            MN_Centered(item.text, MN_RowY(i), CR_YELLOW);
            continue;
        }
        mn_shown_t shown;
        if (!MN_RowShown(index, i, &shown))
        {
            continue;
        }
        const int y = shown.y >= 0 ? shown.y : MN_RowY(i);
        // The right margin mirrors the page's left one: with x 44 and a text 30 wide, drawing
        // starts at 320 - 44 - 30 = 246 and ends at 276.
        const int x = shown.x >= 0 ? shown.x : 320 - page->x - MN_TextAWidth(shown.text);
        MN_DrTextAGlow(shown.text, x, y,
                       MN_PairBase(shown.pair), MN_PairGlow(shown.pair), MN_GlowAlpha(item.fade));
    }
}

void MN_FillBackground()
{
    // Data without the flat leaves the screen as it is.
    const int lump = W_OptionalLump("F_032");
    if (lump < 0)
    {
        return;
    }
    // A short lump still tiles, padded.
    uint8_t flat[R_FLAT_BYTES];
    R_CopyFlat(lump, W_CacheLumpNum(lump, PU_CACHE), flat);
    V_FillFlat(0, SCREENHEIGHT, SCREENWIDTH, flat, I_VideoBuffer);
}

// ---- Stepping ----

void MN_ChangeSound(bool changed)
{
    if (!changed)
    {
        return;
    }
    // The selected row decides, not the variable being changed. With the menu closed, or the
    // cursor on an action row, the sound is played here.
    const bool valuelike = MenuActive && CurrentMenu != nullptr && CurrentItPos >= 0 &&
                           CurrentItPos < CurrentMenu->itemCount &&
                           (CurrentMenu->items[CurrentItPos].kind == MIK_VALUE ||
                            CurrentMenu->items[CurrentItPos].kind == MIK_CHOICE);
    if (!valuelike)
    {
        MN_StartSound(48);
    }
}

void MN_Set(int *variable, int next)
{
    // The comparison must come before the store, or the two values would always be equal and no
    // change would be heard.
    MN_ChangeSound(next != *variable);
    *variable = next;
}

void MN_SetFloat(float *variable, float next)
{
    MN_ChangeSound(next != *variable);
    *variable = next;
}

// ---- Engine services ----

static void InitTrueColormaps()
{
    // The lump follows the current level, so this has to run again when the level's lighting kind
    // changes, not only after a settings change.
    R_InitTrueColormaps(LevelUseFullBright ? "COLORMAP" : "FOGMAP");
}

static void SkyFlat()
{
    skyflatnum = R_FlatNumForName("F_SKY");
}

static void AutomapLevelInit()
{
    AM_LevelInit(1);
}

static void SetColorPanes()
{
    I_SetColorPanes(false);
}

static void SetPalette()
{
    // During a demo warp the palette is left untouched.
    if (!demowarp)
    {
        I_SetPalette(SB_palette);
    }
}

static void StartMapSong()
{
    // A chosen song number of 0 or more wins; a negative one falls back to the song of the current
    // map.
    S_StartSong(Mus_Song >= 0 ? Mus_Song : gamemap);
}

static void InitSound()
{
    I_ReInitSound();
}

static void SetMusicVolume()
{
    S_SetMusicVolume(snd_MusicVolume);
}

// Entries are matched to the fields of mn_services_t by position alone. All have the same
// signature, so two swapped entries would still compile and call the wrong routine.
const mn_services_t mn_engine_services = {
    I_ReInitGraphics, InitTrueColormaps, R_InitLightTables, R_ExecuteSetViewSize,
    R_FillBackScreen, SkyFlat,           AutomapLevelInit,  AM_Start,
    SetColorPanes,    SetPalette,        I_InitPALTransMaps, I_ApplyFullscreen,
    I_SetVSync,       S_ShutDown,        InitSound,         SetMusicVolume,
    StartMapSong,
};

// The writable copy that callers use; entries can be replaced here while the engine's own record
// stays constant. It must stay below mn_engine_services, from which it is initialised.
mn_services_t mn_services = mn_engine_services;

// There is one slot, so a second hook set before the first has run replaces it.
void MN_SetHook(void (*hook)())
{
    post_rendering_hook = hook;
}

// The colour tables are rebuilt first so that the border is redrawn with the new ones. Setting
// SB_state to -1 makes the status bar redraw in full.
void M_MK_ColorHook()
{
    mn_services.InitTrueColormaps();
    mn_services.FillBackScreen();
    SB_state = -1;
    mn_services.SetColorPanes();
    mn_services.SetPalette();
}

// ---- Settings reset ----

static void ResetValues()
{
    // Only variables are stored here; M_MK_ApplyResetHook then brings the engine in line.
    // vid_fullscreen is not among them, so the player's window mode survives a reset.
    vid_truecolor = 0;
    vid_resolution = 2;
    vid_widescreen = 0;
    vid_fullscreen_exclusive = 0;
    vid_uncapped_fps = 0;
    vid_fpslimit = 0;
    vid_vsync = 1;
    vid_showfps = 0;
    vid_smooth_scaling = 0;
    vid_graphical_startup = 0;
    vid_screenwipe = 0;
    vid_banners = 1;
    post_dofblur = post_motionblur = post_filmgrain = post_vignette = post_vhsdist = 0;
    post_rgbdrift = post_bloom = post_overglow = post_supersample = post_homshimmer = 0;

    dp_screen_size = 10;
    dp_detail_level = 0;
    vid_gamma = 10;
    vid_fov = 90;
    dp_menu_shading = 0;
    dp_level_brightness = 0;
    vid_saturation = 100;
    vid_contrast = vid_r_intensity = vid_g_intensity = vid_b_intensity = 1.0f;
    msg_show = 1;
    msg_text_shadows = 0;
    msg_fade = 0;
    msg_local_time = 0;

    snd_MaxVolume = 10;
    snd_MusicVolume = 10;
    snd_monosfx = 0;
    snd_pitchshift = 1;
    snd_channels = 8;
    snd_mute_inactive = 0;
    snd_remaster_ost = 0;

    widget_font = 1;
    // The three function pointers have to agree with widget_font, since text is drawn through the
    // pointers and not by looking at the number.
    fontfunc = M_WriteText;
    fontcenteredfunc = M_WriteTextCentered;
    widthfunc = M_StringWidth;
    widget_scheme = 1;
    widget_health = widget_render = widget_speed = widget_coords = widget_levelname = 0;
    widget_totaltime = widget_kis = widget_alignment = widget_location = 0;

    automap_smooth = 1;
    automap_thick = 0;
    automap_square = 0;
    automap_textured_bg = 1;
    automap_scroll_bg = 1;
    automap_mini = automap_mouse_pan = automap_shading = automap_overlay = automap_rotate = 0;
    automap_mini_zoom = 0;
    automap_mini_size = 4;
    automap_mini_thick = 0;
    automap_mini_shading = 7;

    vis_sprite_shadows = vis_sprite_light = vis_translucency = vis_brightmaps = 0;
    vis_smooth_palette = vis_swirling_liquids = vis_linear_sky = vis_flip_corpses = 0;
    xhair_draw = xhair_color = 0;
    st_fullscreen_layout = st_colored_stbar = st_weapon_widget = st_armor_icon = 0;
    st_armor_value = 0;
    aud_z_axis_sfx = phys_torque = phys_weapon_alignment = phys_breathing = 0;
    gp_default_class = 0;
    gp_default_skill = 2;
    gp_flip_levels = 0;
    sidemove = sidemove_original;
    demo_bar = demo_timerdir = demo_timer = gp_death_use_action = 0;
    demo_internal = 1;
    compat_auto_sr50 = 0;
}

// ResetValues must run first, because the later calls read the variables it stores. Graphics come
// before the tables and view size that depend on them, and the border is filled once the view size
// is settled.
void M_MK_ApplyResetHook()
{
    ResetValues();
    mn_services.ReInitGraphics();
    mn_services.InitTrueColormaps();
    mn_services.InitLightTables();
    mn_services.SkyFlat();
    setsizeneeded = 1;
    // The view size and detail are handed over before ExecuteSetViewSize, which works from them;
    // after a reset they are 10 and 0.
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    mn_services.ExecuteSetViewSize();
    mn_services.SetVSync();
    mn_services.SetPalette();
    SB_PaletteFlash(true);
    mn_services.FillBackScreen();
    SB_state = -1;
    // Chosen anew because it depends on two reset values: with overlay 0 and textured background
    // 1, the normal table is taken.
    antialias = (!automap_overlay && automap_textured_bg) ? antialias_normal : antialias_overlay;
    mn_services.AutomapLevelInit();
    // The automap is restarted only when it is open, so a reset does not bring it up.
    if (automapactive)
    {
        mn_services.AutomapStart();
    }
    if (vid_fullscreen)
    {
        mn_services.ApplyFullscreen();
    }
    snd_MaxVolume = 10;
    snd_MusicVolume = 10;
    // Stored directly, since the service called next passes on the music volume only.
    sfxVolume = 10;
    mn_services.SetMusicVolume();
}

static void M_MK_SettingReset(int)
{
    // Changes no setting itself; the reset waits for the answer to the question.
    MN_Ask(9, true);
}

// ---- Rings and scroll rows ----

void M_Choose_MK_Keybinds(int)
{
    // The clamp keeps a remembered number inside its ring: 40 would open page 21, and 0 would open
    // page 14.
    SetMenu(std::clamp(Keybinds_Cur, 14, 21));
}

void M_Choose_MK_Mousebinds(int)
{
    SetMenu(std::clamp(Mousebinds_Cur, 22, 24));
}

void M_Choose_MK_GamepadBinds(int)
{
    SetMenu(std::clamp(GamepadBinds_Cur, 25, 28));
}

void M_Choose_MK_Gameplay(int)
{
    SetMenu(std::clamp(Gameplay_Cur, 31, 33));
}

void M_Choose_MK_Misc(int)
{
    SetMenu(std::clamp(Misc_Cur, 34, 35));
}

void M_ScrollVideo(int)
{
    // Two pages make a ring, so direction does not matter: page 9 leads to 10, and 10 leads back
    // to 9. The row is set after the switch so that the cursor stays on row 14.
    SetMenu(CurrentMenu == &MK_Def_Video_1 ? 10 : 9);
    CurrentItPos = 14;
}

void M_ScrollGameplay(int direction)
{
    const int index = CurrentIndex();
    if (index >= 31 && index <= 33)
    {
        // Direction 1 goes forward and 0 back, wrapping at both ends: 33 leads to 31 and 31 to 33.
        // Other directions keep the page, though the cursor still moves to row 12.
        const int next = direction == 1 ? (index == 33 ? 31 : index + 1)
                         : direction == 0 ? (index == 31 ? 33 : index - 1)
                                          : index;
        if (next != index)
        {
            SetMenu(next);
        }
    }
    CurrentItPos = 12;
}

void M_ScrollMisc(int)
{
    SetMenu(CurrentMenu == &MK_Def_Misc_1 ? 35 : 34);
    CurrentItPos = 14;
}

// ---- The options root ----

static void M_Draw_MK_Main()
{
    // The root page has no values or headings, so it draws its title without MN_DrawOptPage.
    MN_Centered("OPTIONS", 10, CR_YELLOW);
}

// Page rows name their target by its index in Menus. Gameplay and misc are actions instead,
// because their target is the remembered page of a ring.
static menuitem_t MK_Menu_Main[] = {
    {MIK_PAGE, "VIDEO OPTIONS", nullptr, 0, 9, 0},
    {MIK_PAGE, "DISPLAY OPTIONS", nullptr, 0, 11, 0},
    {MIK_PAGE, "SOUND OPTIONS", nullptr, 0, 12, 0},
    {MIK_PAGE, "CONTROL SETTINGS", nullptr, 0, 13, 0},
    {MIK_PAGE, "WIDGETS SETTINGS", nullptr, 0, 29, 0},
    {MIK_PAGE, "AUTOMAP SETTINGS", nullptr, 0, 30, 0},
    {MIK_ACTION, "GAMEPLAY FEATURES", M_Choose_MK_Gameplay, 0, MENU_NONE, 0},
    {MIK_ACTION, "MISC FEATURES", M_Choose_MK_Misc, 0, MENU_NONE, 0},
    {MIK_ACTION, "END GAME", SCEndGame, 0, MENU_NONE, 0},
    {MIK_ACTION, "RESET SETTINGS", M_MK_SettingReset, 0, MENU_NONE, 0},
};
// The item count is written by hand and must match the rows of MK_Menu_Main, here 10.
menu_t MK_Def_Main = {90, 20, M_Draw_MK_Main, 10, MK_Menu_Main, 0, MENU_FONT_A_TIGHT, 0, 0, MENU_MAIN};

// The position in this table is the page number used throughout: 8 is the options root, 14 to 21
// the key pages, 25 to 28 the gamepad ring. Inserting or moving an entry shifts those literals,
// the ranges in MN_RowShown and the page fields of the binding tables.
menu_t *Menus[MENU_COUNT] = {
    &MainMenu,           &ClassMenu,          &SkillMenu,          &OptionsMenu,
    &Options2Menu,       &FilesMenu,          &LoadMenu,           &SaveMenu,
    &MK_Def_Main,        &MK_Def_Video_1,     &MK_Def_Video_2,     &MK_Def_Display,
    &MK_Def_Sound,       &MK_Def_Controls,    &MK_Def_Keybinds_1,  &MK_Def_Keybinds_2,
    &MK_Def_Keybinds_3,  &MK_Def_Keybinds_4,  &MK_Def_Keybinds_5,  &MK_Def_Keybinds_6,
    &MK_Def_Keybinds_7,  &MK_Def_Keybinds_8,  &MK_Def_MouseBinds1, &MK_Def_MouseBinds2,
    &MK_Def_MouseBinds3, &MK_Def_GamepadBinds, &MK_Def_GamepadBinds_2,
    &MK_Def_GamepadSettings_1, &MK_Def_GamepadSettings_2, &MK_Def_Widgets,
    &MK_Def_Automap,     &MK_Def_Gameplay_1,  &MK_Def_Gameplay_2,  &MK_Def_Gameplay_3,
    &MK_Def_Misc_1,      &MK_Def_Misc_2,
};
