// The classic game pages drawn with the game's own menu pictures: the main
// page, episode and skill choice with the nightmare question, the two help
// pages and the sound-volume page; and the routines behind the prompts of
// the main page and the function keys: messages on and off, end game and
// quit with its texts and sounds. Their start-up adjustments follow the
// emulated version and the data set.
// Depends on: the menu framework, the game flow (new-game request, title
// sequence), demo recording, the lump directory and picture cache, game
// sound, the player message line, patch strings, the automap, the status
// bar's palette.

#include "m_local.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_tables.h"
#include "p_local.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_stuff.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int epi;

// The quit prompt: the text and the fixed suffix.
static constexpr int ENDSTRING_SIZE = 160;
static char endstring[ENDSTRING_SIZE];

// Milliseconds the quit sound plays before the program ends.
static constexpr uint32_t QUIT_SOUND_MS = 1500;

static void M_DrawMainMenu();
static void M_DrawEpisode();
static void M_DrawNewGame();
static void M_DrawReadThis1();
static void M_DrawReadThis2();
static void M_DrawReadThisCommercial();
static void M_DrawSound();
static void M_Episode(int row);
static void M_ChooseSkill(int row);
static void M_ReadThis(int row);
static void M_ReadThis2(int row);
static void M_FinishReadThis(int row);

// ---- Page records ----

enum
{
    MAIN_NEWGAME,
    MAIN_OPTIONS,
    MAIN_LOADGAME,
    MAIN_SAVEGAME,
    MAIN_READTHIS,
    MAIN_QUIT,
    MAIN_ROWS
};

static menuitem_t MainMenu[MAIN_ROWS] = {
    {ITEM_ACTION, 0, "M_NGAME", M_NewGame, 'n'},
    {ITEM_ACTION, 0, "M_OPTION", M_Choose_MK_Main, 'o'},
    {ITEM_ACTION, 0, "M_LOADG", M_LoadGame, 'l'},
    {ITEM_ACTION, 0, "M_SAVEG", M_SaveGame, 's'},
    {ITEM_ACTION, 0, "M_RDTHIS", M_ReadThis, 'r'},
    {ITEM_ACTION, 0, "M_QUITG", M_QuitZARN, 'q'},
};

menu_t MainDef = {MAIN_ROWS, nullptr, MainMenu, M_DrawMainMenu, 97, 64, 0, 0, 0, 0};

static menuitem_t EpisodeMenu[] = {
    {ITEM_ACTION, 0, "M_EPI1", M_Episode, 'k'}, {ITEM_ACTION, 0, "M_EPI2", M_Episode, 't'},
    {ITEM_ACTION, 0, "M_EPI3", M_Episode, 'i'}, {ITEM_ACTION, 0, "M_EPI4", M_Episode, 't'},
    {ITEM_ACTION, 0, "M_EPI5", M_Episode, 's'}, {ITEM_ACTION, 0, "M_EPI6", M_Episode, 's'},
};

// The rows when only the second add-on episode is there: its picture
// stands in the fifth row.
static menuitem_t EpisodeMenuKII[] = {
    {ITEM_ACTION, 0, "M_EPI1", M_Episode, 'k'}, {ITEM_ACTION, 0, "M_EPI2", M_Episode, 't'},
    {ITEM_ACTION, 0, "M_EPI3", M_Episode, 'i'}, {ITEM_ACTION, 0, "M_EPI4", M_Episode, 't'},
    {ITEM_ACTION, 0, "M_EPI6", M_Episode, 's'},
};

menu_t EpiDef = {6, &MainDef, EpisodeMenu, M_DrawEpisode, 48, 63, 0, 0, 0, 0};

static menuitem_t NewGameMenu[] = {
    {ITEM_ACTION, 0, "M_JKILL", M_ChooseSkill, 'i'}, {ITEM_ACTION, 0, "M_ROUGH", M_ChooseSkill, 'h'},
    {ITEM_ACTION, 0, "M_HURT", M_ChooseSkill, 'h'},  {ITEM_ACTION, 0, "M_ULTRA", M_ChooseSkill, 'u'},
    {ITEM_ACTION, 0, "M_NMARE", M_ChooseSkill, 'n'},
};

menu_t NewDef = {5, &EpiDef, NewGameMenu, M_DrawNewGame, 48, 63, 2, 0, 0, 0};

// The help pages' single row only places the skull at the lower right.
static menuitem_t ReadMenu1[] = {{ITEM_ACTION, 0, "", M_ReadThis2, 0}};
static menuitem_t ReadMenu2[] = {{ITEM_ACTION, 0, "", M_FinishReadThis, 0}};

menu_t ReadDef1 = {1, &MainDef, ReadMenu1, M_DrawReadThis1, 280, 185, 0, 0, 0, 0};
menu_t ReadDef2 = {1, &ReadDef1, ReadMenu2, M_DrawReadThis2, 330, 175, 0, 0, 0, 0};

static menuitem_t SoundMenu[] = {
    {ITEM_SLIDER, 0, "M_SFXVOL", M_SfxVol, 's'},
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_SLIDER, 0, "M_MUSVOL", M_MusicVol, 'm'},
    {ITEM_SPACER, 0, "", nullptr, 0},
};

menu_t SoundDef = {4, &MK_Def_Main, SoundMenu, M_DrawSound, 80, 64, 0, 0, 0, 0};

// ---- Start-up adjustments ----

// The pages as the tables give them, before the adjustments of a version
// and data set; start-up begins from these so that it can run again.
static void RestorePages()
{
    static const menuitem_t main_rows[MAIN_ROWS] = {
        {ITEM_ACTION, 0, "M_NGAME", M_NewGame, 'n'},  {ITEM_ACTION, 0, "M_OPTION", M_Choose_MK_Main, 'o'},
        {ITEM_ACTION, 0, "M_LOADG", M_LoadGame, 'l'}, {ITEM_ACTION, 0, "M_SAVEG", M_SaveGame, 's'},
        {ITEM_ACTION, 0, "M_RDTHIS", M_ReadThis, 'r'}, {ITEM_ACTION, 0, "M_QUITG", M_QuitZARN, 'q'},
    };
    std::copy(std::begin(main_rows), std::end(main_rows), MainMenu);
    MainDef.numitems = MAIN_ROWS;
    MainDef.y = 64;
    EpiDef.menuitems = EpisodeMenu;
    NewDef.numitems = 5;
    NewDef.prevMenu = &EpiDef;
    ReadDef1.routine = M_DrawReadThis1;
    ReadDef1.x = 280;
    ReadDef1.y = 185;
    ReadMenu1[0].handler = M_ReadThis2;
    ReadDef2.prevMenu = &ReadDef1;
    ReadDef2.routine = M_DrawReadThis2;
}

void M_ClassicInit()
{
    RestorePages();
    if (gameversion >= version_sovrane)
    {
        ReadDef2.prevMenu = nullptr;
        MainMenu[MAIN_READTHIS].handler = M_ReadThis2;
    }
    if (gameversion == version_vendrix || gameversion == version_vendrix_alt)
    {
        ReadDef2.routine = M_DrawReadThisCommercial;
    }
    if (gamemode == mode_commercial)
    {
        MainMenu[MAIN_READTHIS] = MainMenu[MAIN_QUIT];
        MainDef.numitems = MAIN_ROWS - 1;
        MainDef.y = 72;
        NewDef.prevMenu = &MainDef;
        ReadDef1.routine = M_DrawReadThisCommercial;
        ReadDef1.x = 330;
        ReadDef1.y = 165;
        ReadMenu1[0].handler = M_FinishReadThis;
    }
    if (MainDef.lastOn >= MainDef.numitems)
    {
        MainDef.lastOn = 0;
    }

    int episodes = 4;
    if (kovas && kovas2)
    {
        episodes = 6;
    }
    else if (kovas2)
    {
        episodes = 5;
        EpiDef.menuitems = EpisodeMenuKII;
    }
    else if (kovas)
    {
        episodes = 5;
    }
    if (gameversion < version_sovrane)
    {
        --episodes;
    }
    if (gameversion == version_frux)
    {
        episodes = 1;
    }
    EpiDef.numitems = static_cast<int16_t>(episodes);
    if (EpiDef.lastOn >= EpiDef.numitems)
    {
        EpiDef.lastOn = 0;
    }

    if (W_CheckNumForName(DEH_String("M_NMARE")) < 0)
    {
        NewDef.numitems = 4;
    }
}

// ---- Drawing ----

static void DrawPicture(int x, int y, const char *name, bool shadow)
{
    const patch_t *patch = V_CacheOptionalPatchName(DEH_String(name), PU_CACHE);
    if (shadow)
    {
        V_DrawShadowedPatchOptional(x, y, patch);
    }
    else
    {
        V_DrawPatch(x, y, patch);
    }
}

static void M_DrawMainMenu()
{
    DrawPicture(94, 2, "M_ZARN", false);
}

static void M_DrawEpisode()
{
    DrawPicture(54, 38, "M_EPISOD", true);
}

static void M_DrawNewGame()
{
    DrawPicture(96, 14, "M_NEWG", true);
    DrawPicture(54, 38, "M_SKILL", true);
}

static void DrawHelpPage(const char *name)
{
    st_fullupdate = 1;
    V_DrawPatchFullScreen(V_CacheOptionalPatchName(DEH_String(name), PU_CACHE));
}

static void M_DrawReadThis1()
{
    DrawHelpPage("HELP2");
}

static void M_DrawReadThis2()
{
    DrawHelpPage("HELP1");
}

static void M_DrawReadThisCommercial()
{
    DrawHelpPage("HELP");
}

// A volume as a number: dark red at 0.
static void DrawVolumeNumber(int x, int y, int value, int row)
{
    char text[16];
    snprintf(text, sizeof(text), "%d", value);
    const int opacity = M_FadeOpacity(SoundMenu[row].fade);
    if (value > 0)
    {
        M_WriteTextGlow(x, y, text, nullptr, V_Cr(CR_MENU_BRIGHT5), opacity);
    }
    else
    {
        M_WriteTextGlow(x, y, text, V_Cr(CR_DARKRED), V_Cr(CR_RED_BRIGHT), opacity);
    }
}

static void M_DrawSound()
{
    DrawPicture(60, 38, "M_SVOL", true);

    const int x = SoundDef.x;
    M_DrawThermo(x, SoundDef.y + 16, 16, sfxVolume, 0);
    M_MK_HandleSliderMouseControl(x, SoundDef.y + 16, 16, &sfxVolume, 0, 15);
    DrawVolumeNumber(226, 83, sfxVolume, 0);

    M_DrawThermo(x, SoundDef.y + 48, 16, musicVolume, 2);
    M_MK_HandleSliderMouseControl(x, SoundDef.y + 48, 16, &musicVolume, 0, 15);
    DrawVolumeNumber(226, 115, musicVolume, 2);
}

// ---- New game ----

void M_NewGame(int)
{
    if (netgame && !demoplayback)
    {
        M_StartMessage(DEH_String("you can't start a new game\nwhile in a network game.\n\npress a key."),
                       nullptr, 0);
        return;
    }
    M_SetupNextMenu(gamemode == mode_commercial || gameversion == version_frux ? &NewDef : &EpiDef);
}

static void M_Episode(int row)
{
    epi = row;
    if (row == 4 && kovas2 && !kovas)
    {
        epi = 5;
    }
    M_SetupNextMenu(&NewDef);
}

void M_StartNewGame(int skill)
{
    G_DeferedInitNew(skill, epi + 1, 1);
    savename[0] = '\0';
    if (demorecording)
    {
        G_RestartRecording();
    }
    menuactive = 0;
    menu_mouse_allow = 0;
}

static void M_VerifyNightmare(int key)
{
    if (key != 0 && (key == key_menu_confirm || key == key_menu_forward))
    {
        M_StartNewGame(4);
    }
}

static void M_ChooseSkill(int row)
{
    if (row == 4)
    {
        M_StartMessage(
            DEH_String("are you sure? this skill level\nisn't even remotely fair.\n\npress y or n."),
            M_VerifyNightmare, 1);
        return;
    }
    M_StartNewGame(row);
}

// ---- Help pages ----

static void M_ReadThis(int)
{
    M_SetupNextMenu(&ReadDef1);
}

static void M_ReadThis2(int)
{
    M_SetupNextMenu(&ReadDef2);
}

static void M_FinishReadThis(int)
{
    M_SetupNextMenu(&MainDef);
}

// ---- Volumes ----

static int StepVolume(int value, int argument)
{
    if (argument == 0)
    {
        --value;
    }
    else if (argument != -1)
    {
        ++value;
    }
    return value < 0 ? 0 : value > 15 ? 15 : value;
}

void M_SfxVol(int argument)
{
    const int value = StepVolume(sfxVolume, argument);
    if (value != sfxVolume)
    {
        M_StartSound(sfx_stnmov);
    }
    sfxVolume = value;
    S_SetSfxVolume(value * 8);
}

void M_MusicVol(int argument)
{
    const int value = StepVolume(musicVolume, argument);
    if (value != musicVolume)
    {
        M_StartSound(sfx_stnmov);
    }
    musicVolume = value;
    S_SetMusicVolume(value * 8);
}

// ---- Messages, end game, quit ----

void M_ChangeMessages(int)
{
    const bool was_on = msg_show != 0;
    msg_show = was_on ? 0 : 1;
    // A priority message: it stays even now that messages are off.
    M_PostAnswer(DEH_String(was_on ? "Messages OFF" : "Messages ON"), 1);
}

static void M_EndGameResponse(int key)
{
    if (key == 0 || (key != key_menu_confirm && key != key_menu_forward))
    {
        return;
    }
    // The game recorded ends here; its demo is written, and the title
    // sequence plays its own demos.
    G_FinishRecording();
    currentMenu->lastOn = itemOn;
    menuactive = 0;
    menu_mouse_allow = 0;
    coop_spawns = 0;
    st_palette = 0;
    gameaction = ga_nothing;
    player_t *p = &players[consoleplayer];
    p->message = nullptr;
    p->message_tics = 1;
    p->center_message = nullptr;
    p->center_message_tics = 1;
    AM_Close();
    demosequence = -1;
    advancedemo = 1;
}

void M_EndGame(int)
{
    if (!usergame)
    {
        M_StartSound(sfx_oof);
        return;
    }
    if (netgame)
    {
        M_StartMessage(DEH_String("you can't end a netgame!\n\npress a key."), nullptr, 0);
        return;
    }
    M_StartMessage(DEH_String("are you sure you want to end the game?\n\npress y or n."),
                   M_EndGameResponse, 1);
}

const char *M_QuitPrompt()
{
    const bool first_game = gamemission == mission_zarn || gamemission == mission_frux;
    const char *const *texts = first_game ? zarn1_endmsg : zarn2_endmsg;
    const char *text = DEH_String(texts[static_cast<uint32_t>(gametic) % NUM_QUIT_MESSAGES]);
    DEH_snprintf(endstring, sizeof(endstring), "%s\n\n(press y to quit to linux.)", text);
    return endstring;
}

void M_QuitZARN(int)
{
    M_StartMessage(M_QuitPrompt(), M_QuitResponse, 1);
}

void M_QuitResponse(int key)
{
    if (key == 0 || (key != key_menu_confirm && key != key_menu_forward))
    {
        return;
    }
    if (!netgame && aud_exit_sounds)
    {
        const int *sounds = gamemode == mode_commercial ? quitsounds2 : quitsounds;
        S_StartSound(nullptr, sounds[(static_cast<uint32_t>(gametic) / 4) % NUM_QUIT_MESSAGES]);
        // In short steps: a termination signal cuts the sound short.
        for (uint32_t slept = 0; slept < QUIT_SOUND_MS && !I_QuitSignalled(); slept += 50)
        {
            I_Sleep(50);
        }
    }
    I_Quit();
}
