// The Mirel game's own menu pages: the main page, the class and skill
// choice that starts a new game, the saved-games page, the volume page and
// the small handlers these pages and the function keys call.
// Depends on: the menu framework, the game state, sound, the renderer's
// view-size requests, the status bar.

#include <algorithm>
#include <cstdio>

#include "ct_chat.h"
#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_random.h"
#include "mn_local.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int MenuPClass;

static const char *const SaveSkillNameByClass[5][5] = {
    {"SQUIRE", "KNIGHT", "WARRIOR", "BERSERKER", "TITAN"},
    {"ALTAR BOY", "ACOLYTE", "PRIEST", "CARDINAL", "POPE"},
    {"APPRENTICE", "ENCHANTER", "SORCERER", "WARLOCK", "ARCHIMAGE"},
    {"PIG", "PIG", "PIG", "PIG", "PIG"},
    {"THOU NEEDETH A WET-NURSE", "YELLOWBELLIES-R-US", "BRINGEST THEM ONETH",
     "THOU ART A SMITE-MEISTER", "BLACK PLAGUE POSSESSES THEE"},
};
static constexpr int SkillMenuXByClass[5] = {120, 116, 112, 120, 38};

const char *MN_SkillName(int pclass, int skill)
{
    if (pclass < 0 || pclass > 4 || skill < 0 || skill > 4)
    {
        return "?";
    }
    return SaveSkillNameByClass[pclass][skill];
}

const char *MN_ClassName(int pclass)
{
    static const char *const names[] = {"Fighter", "Cleric", "Mage", "Pig", "Random"};
    return (pclass >= 0 && pclass <= 4) ? names[pclass] : "?";
}

// ---- Handlers ----

int SCNetCheck(int option)
{
    if (!netgame)
    {
        return 1;
    }
    switch (option)
    {
    case 1:
        MN_LockedMessage("YOU CAN'T START A NEW GAME IN NETPLAY!");
        break;
    case 2:
        MN_LockedMessage("YOU CAN'T LOAD A GAME IN NETPLAY!");
        break;
    case 3:
        MN_LockedMessage("YOU CAN'T END A GAME IN NETPLAY!");
        break;
    default:
        break;
    }
    MenuActive = 0;
    MN_StartSound(239);
    return 0;
}

void SCNetCheck2(int option)
{
    SCNetCheck(option);
}

void SCQuitGame(int)
{
    MN_NoteGamePause();
    MenuActive = 0;
    askforquit = 1;
    typeofask = 1;
    MN_PauseSingle();
}

void SCInfo(int)
{
    InfoType = 1;
    MN_StartSound(43);
    MN_PauseSingle();
}

void SCEndGame(int)
{
    if (demoplayback)
    {
        return;
    }
    if (netgame)
    {
        MN_LockedMessage("YOU CAN'T END A GAME IN NETPLAY!");
        MenuActive = 0;
        MN_StartSound(239);
        return;
    }
    MN_NoteGamePause();
    MenuActive = 0;
    askforquit = 1;
    typeofask = 2;
    paused = 1;
}

void SCMessages(int)
{
    msg_show = !msg_show;
    MN_LockedMessage(msg_show ? "MESSAGES ON" : "MESSAGES OFF");
    MN_StartSound(239);
}

// value stepped by option (-1 keep, 0 down, 1 up) within 0..max; the change
// sound unless a value or choice item is selected.
static int Step(int value, int max, int option)
{
    const int base = std::clamp(value, 0, max);
    const int next = std::clamp(base + (option == 1 ? 1 : option == 0 ? -1 : 0), 0, max);
    if (next != value)
    {
        const bool valuelike = MenuActive && CurrentItPos >= 0 &&
                               CurrentItPos < CurrentMenu->itemCount &&
                               (CurrentMenu->items[CurrentItPos].kind == MIK_VALUE ||
                                CurrentMenu->items[CurrentItPos].kind == MIK_CHOICE);
        if (!valuelike)
        {
            MN_StartSound(48);
        }
    }
    return next;
}

void SCMouseSensi(int option)
{
    mouseSensitivity = Step(mouseSensitivity, 255, option);
}

void SCMouseSensi_y(int option)
{
    mouse_sensitivity_y = Step(mouse_sensitivity_y, 255, option);
}

void SCSfxVolume(int option)
{
    // The change sound plays at the old volume.
    snd_MaxVolume = Step(snd_MaxVolume, 15, option);
    sfxVolume = snd_MaxVolume;
}

void SCMusicVolume(int option)
{
    snd_MusicVolume = Step(snd_MusicVolume, 15, option);
    S_SetMusicVolume(snd_MusicVolume);
}

static void RequestViewSize()
{
    setsizeneeded = 1;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
}

void SCScreenSize(int option)
{
    if (option == -1)
    {
        RequestViewSize();
        return;
    }
    int size = dp_screen_size;
    if (option == 1 && size < 13)
    {
        ++size;
        if (!vid_widescreen && size == 11)
        {
            size = 12;
        }
    }
    else if (option == 0 && size > 3)
    {
        --size;
        if (!vid_widescreen && size == 11)
        {
            size = 10;
        }
    }
    if (size == dp_screen_size)
    {
        return;
    }
    dp_screen_size = size;
    RequestViewSize();
    MN_StartSound(48);
}

void SCClass(int option)
{
    if (netgame)
    {
        MN_LockedMessage("YOU CAN'T START A NEW GAME FROM WITHIN A NETGAME!");
        return;
    }
    MenuPClass = option;
    if (option >= 0 && option <= 4)
    {
        SkillMenu.x = SkillMenuXByClass[option];
        for (int i = 0; i < 5; ++i)
        {
            SkillMenu.items[i].text = SaveSkillNameByClass[option][i];
        }
        SetMenu(MENU_SKILL);
    }
}

void SCSkill(int option)
{
    if (demoplayback)
    {
        demoextend = 0;
    }
    int pclass = MenuPClass;
    if (pclass > 2)
    {
        pclass = static_cast<int>((MK_NextSeed() >> 17) % 3);
    }
    PlayerClass[consoleplayer] = static_cast<playerclass_t>(pclass);
    // Closed first: closing gives a game its pause state back, which a new
    // game started at once must not take on.
    MN_DeactivateMenu();
    MN_StartNewGame(option);
    SB_SetClassData();
    SB_state = -1;
}

void MN_StartNewGame(int skill)
{
    if (demorecording)
    {
        // A demo begins with a new game and holds only tic commands: the
        // recording starts over with this one, which its playback starts
        // as well. The pending skill, which a rebirth without a reborn
        // slot starts its new game at, stays as the playback has it: that
        // starts the demo's game without the menu.
        G_RestartRecording(skill, 1, G_FirstMap());
        return;
    }
    TempSkill = skill;
    gameaction = ga_newgame;
}

// ---- Drawing ----

static void DrawMainMenu()
{
    V_DrawPatch(88, 0, V_CacheOptionalPatchName("M_VLMR", PU_CACHE));
    // The flame frames FBULA0..FBULA6 are looked up by name, so an add-on
    // that replaces some of them leaves the rest to the data before it.
    const int f = (MenuTime / 5) % 7;
    char name[16];
    snprintf(name, sizeof(name), "FBULA%d", (f + 2) % 7);
    V_DrawPatch(37, 80, V_CacheOptionalPatchName(name, PU_CACHE));
    snprintf(name, sizeof(name), "FBULA%d", f);
    V_DrawPatch(278, 80, V_CacheOptionalPatchName(name, PU_CACHE));
}

static void DrawClassMenu()
{
    MN_DrTextB("CHOOSE CLASS:", 34, 24);
    if (CurrentItPos < 0)
    {
        return;
    }
    static const char *const boxes[] = {"m_fbox", "m_cbox", "m_mbox"};
    static const char *const walks[] = {"m_fwalk", "m_cwalk", "m_mwalk"};
    const int pclass = CurrentMenu->items[CurrentItPos].option;
    if (pclass < 0 || pclass > 2)
    {
        return;
    }
    V_DrawPatch(174, 8, V_CacheOptionalPatchName(boxes[pclass], PU_CACHE));
    // The four walking frames, each by its own name (m_fwalk1..m_fwalk4).
    char walk[16];
    snprintf(walk, sizeof(walk), "%s%d", walks[pclass], ((MenuTime >> 3) & 3) + 1);
    V_DrawPatch(198, 20, V_CacheOptionalPatchName(walk, PU_CACHE));
}

static void DrawSkillMenu()
{
    MN_DrTextB("CHOOSE SKILL LEVEL:", 74, 16);
}

static void DrawFilesMenu()
{
    // Passing through this page forgets the quick slots.
    quicksave = 0;
    quickload = 0;
}

// The number of a volume or size item, dark at 0.
static void DrawNumber(int value, int x, int y, int item, bool dark)
{
    char text[16];
    M_snprintf(text, sizeof(text), "%d", value);
    MN_DrTextAGlow(text, x, y, dark ? V_Cr(CR_MENU_DARK4) : V_Cr(CR_LIGHTGRAY),
                   dark ? V_Cr(CR_MENU_DARK1) : V_Cr(CR_LIGHTGRAY_BRIGHT),
                   MN_GlowAlpha(CurrentMenu->items[item].fade));
}

static void DragVolume(int y, int item, int *value)
{
    if (CurrentItPos == item && MN_SliderDrag(94, y, 132, 20, 15, 0, value))
    {
        CurrentMenu->items[item].handler(-1);
        MN_StartSound(48);
    }
}

static void DrawOptions2Menu()
{
    DragVolume(40, 0, &snd_MaxVolume);
    DrawSlider(72, 20, 1, snd_MaxVolume, true, 0);
    DrawNumber(snd_MaxVolume, 252, 45, 0, snd_MaxVolume == 0);

    DragVolume(80, 2, &snd_MusicVolume);
    DrawSlider(72, 20, 3, snd_MusicVolume, true, 2);
    DrawNumber(snd_MusicVolume, 252, 85, 2, snd_MusicVolume == 0);

    if (CurrentItPos == 4 && MN_SliderDrag(94, 120, 92, 20, 10, 3, &dp_screen_size))
    {
        SCScreenSize(-1);
        MN_StartSound(48);
    }
    const int x = 72;
    dp_translation = (CurrentItPos == 4 && menu_highlight) ? V_Cr(CR_MENU_BRIGHT2) : nullptr;
    V_DrawPatch(x - 8, 122, V_CacheOptionalPatchName("M_SLDLT", PU_CACHE));
    for (int i = 0; i < 11; ++i)
    {
        V_DrawPatch(x + 24 + 8 * i, 122, V_CacheOptionalPatchName(i % 2 ? "M_SLDMD1" : "M_SLDMD2", PU_CACHE));
    }
    V_DrawPatch(x + 112, 122, V_CacheOptionalPatchName("M_SLDRT", PU_CACHE));
    V_DrawPatch(x + 28 + 8 * std::clamp(dp_screen_size - 3, 0, 10), 129,
                V_CacheOptionalPatchName("M_SLDKB", PU_CACHE));
    dp_translation = nullptr;
    DrawNumber(dp_screen_size, 212, 125, 4, false);
}

// ---- Pages ----

static menuitem_t MainItems[] = {
    {MIK_PAGE, "NEW GAME", SCNetCheck2, 1, MENU_CLASS, 0},
    {MIK_PAGE, "OPTIONS", nullptr, 0, MENU_MK_MAIN, 0},
    {MIK_PAGE, "GAME FILES", nullptr, 0, MENU_FILES, 0},
    {MIK_ACTION, "INFO", SCInfo, 0, MENU_NONE, 0},
    {MIK_ACTION, "QUIT GAME", SCQuitGame, 0, MENU_NONE, 0},
};
menu_t MainMenu = {110, 56, DrawMainMenu, 5, MainItems, 0, 2, 0, 0, MENU_NONE};

static menuitem_t ClassItems[] = {
    {MIK_ACTION, "FIGHTER", SCClass, 0, MENU_NONE, 0},
    {MIK_ACTION, "CLERIC", SCClass, 1, MENU_NONE, 0},
    {MIK_ACTION, "MAGE", SCClass, 2, MENU_NONE, 0},
    {MIK_ACTION, "RANDOM", SCClass, 4, MENU_NONE, 0},
};
menu_t ClassMenu = {66, 60, DrawClassMenu, 4, ClassItems, 0, 2, 0, 0, MENU_MAIN};

static menuitem_t SkillItems[] = {
    {MIK_ACTION, nullptr, SCSkill, 0, MENU_NONE, 0}, {MIK_ACTION, nullptr, SCSkill, 1, MENU_NONE, 0},
    {MIK_ACTION, nullptr, SCSkill, 2, MENU_NONE, 0}, {MIK_ACTION, nullptr, SCSkill, 3, MENU_NONE, 0},
    {MIK_ACTION, nullptr, SCSkill, 4, MENU_NONE, 0},
};
menu_t SkillMenu = {120, 44, DrawSkillMenu, 5, SkillItems, 2, 2, 0, 0, MENU_CLASS};

static menuitem_t OptionsItems[] = {
    {MIK_ACTION, "END GAME", SCEndGame, 0, MENU_NONE, 0},
    {MIK_ACTION, "MESSAGES : ", SCMessages, 0, MENU_NONE, 0},
    {MIK_SLIDER, "MOUSE SENSITIVITY", SCMouseSensi, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_PAGE, "MORE...", nullptr, 0, MENU_OPTIONS2, 0},
};
menu_t OptionsMenu = {88, 30, nullptr, 5, OptionsItems, 0, 2, 0, 0, MENU_MAIN};

static menuitem_t Options2Items[] = {
    {MIK_SLIDER, "SFX VOLUME", SCSfxVolume, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SLIDER, "MUSIC VOLUME", SCMusicVolume, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
    {MIK_SLIDER, "SCREEN SIZE", SCScreenSize, 0, MENU_NONE, 0},
    {MIK_SPACER, nullptr, nullptr, 0, MENU_NONE, 0},
};
menu_t Options2Menu = {72, 20, DrawOptions2Menu, 6, Options2Items, 0, 2, 0, 0, MENU_MK_MAIN};

static menuitem_t FilesItems[] = {
    {MIK_PAGE, "LOAD GAME", SCNetCheck2, 2, MENU_LOAD, 0},
    {MIK_ACTION, "SAVE GAME", SCSaveCheck, 0, MENU_NONE, 0},
};
menu_t FilesMenu = {110, 60, DrawFilesMenu, 2, FilesItems, 0, 2, 0, 0, MENU_MAIN};
