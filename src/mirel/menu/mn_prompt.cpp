// The Mirel menu's yes/no prompts: quitting, ending the game, suicide,
// deleting a save slot with its per-map files, resetting the key, mouse or
// gamepad bindings or all settings, and loading a save made with other data
// files, and notices the player must see. A prompt replaces the page
// while it is up; this module raises, draws, answers and performs them.
// Depends on: the menu framework and save pages, the game state and save
// folder, the controls, the lump directory.

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_video.h"
#include "m_misc.h"
#include "mn_options.h"
#include "r_flatlump.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

extern char force_required[260];
extern char force_current[260];
extern char force_mapname[12];
extern int force_load_available;

static const char *const QuitEndMsg[] = {
    "ARE YOU SURE YOU WANT TO QUIT?",
    "ARE YOU SURE YOU WANT TO END THE GAME?",
    "DO YOU WANT TO QUICKSAVE THE GAME NAMED",
    "DO YOU WANT TO QUICKLOAD THE GAME NAMED",
    "ARE YOU SURE YOU WANT TO SUICIDE?",
    "DO YOU WANT TO DELETE THE GAME NAMED",
    "RESET KEYBOARD BINDINGS TO DEFAULT VALUES?",
    "RESET MOUSE BINDINGS TO DEFAULT VALUES?",
    "",
    "",
    "RESET GAMEPAD BINDINGS TO DEFAULT VALUES?",
};
static constexpr int NUM_ASKS = sizeof(QuitEndMsg) / sizeof(QuitEndMsg[0]);

// The notice prompt: lines of text and "PRESS A KEY.", ended by any key.
static std::vector<std::string> notice;

const std::vector<std::string> &MN_NoticeLines()
{
    return notice;
}

// Text broken at spaces (and at its own newlines) into lines that fit the
// screen, upper-cased.
static std::vector<std::string> NoticeLines(const char *text)
{
    constexpr int WIDTH = 300;
    std::vector<std::string> lines;
    std::string line;
    const char *p = text;
    while (*p != '\0')
    {
        const char *end = p + strcspn(p, " \n");
        std::string word(p, end);
        for (char &c : word)
        {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        const std::string longer = line.empty() ? word : line + " " + word;
        if (!line.empty() && MN_TextAWidth(longer.c_str()) > WIDTH)
        {
            lines.push_back(line);
            line = word;
        }
        else
        {
            line = longer;
        }
        if (*end == '\n')
        {
            lines.push_back(line);
            line.clear();
        }
        p = *end != '\0' ? end + 1 : end;
    }
    lines.push_back(line);
    return lines;
}

void MN_ShowNotice(const char *text)
{
    notice = NoticeLines(text);
    // Over a game being played the world waits while it is read, as under
    // the menu.
    MN_Ask(ASK_NOTICE, gamestate == GS_LEVEL && usergame);
}

bool MN_ForceLoadAsked()
{
    return askforquit && typeofask == 10;
}

void MN_Ask(int kind, bool pause)
{
    MN_NoteGamePause();
    MenuActive = 0;
    askforquit = 1;
    typeofask = kind;
    if (pause)
    {
        MN_PauseSingle();
    }
}

static void EndPrompt()
{
    askforquit = 0;
    typeofask = 0;
}

// A prompt that ends with no page after it gives the game back its own
// pause state (single play without a demo).
static void EndPromptToGame()
{
    if (!netgame && !demoplayback)
    {
        paused = MenuWasPaused;
    }
    EndPrompt();
}

static void ClearForceLoad()
{
    force_required[0] = force_current[0] = force_mapname[0] = '\0';
    force_load_available = 0;
}

// ---- Drawing ----

static void FillWithFlat(const char *name)
{
    // Data without the flat leaves the screen as it is.
    const int lump = W_OptionalLump(name);
    if (lump < 0)
    {
        return;
    }
    // A short lump still tiles, padded.
    uint8_t flat[R_FLAT_BYTES];
    R_CopyFlat(lump, W_CacheLumpNum(lump, PU_CACHE), flat);
    V_FillFlat(0, SCREENHEIGHT, SCREENWIDTH, flat, I_VideoBuffer);
}

void MN_DrawPrompt()
{
    const int kind = typeofask;
    if (kind == 7 || kind == 8 || kind == 11)
    {
        FillWithFlat("F_032");
        MN_DrTextACentered("PRESS Y OR N.", 100, nullptr);
    }
    if (kind >= 1 && kind <= NUM_ASKS)
    {
        MN_DrTextACentered(QuitEndMsg[kind - 1], 80, nullptr);
    }
    if (kind == 6)
    {
        const int slot = (CurrentItPos >= 0 && CurrentItPos < 6) ? CurrentItPos : 0;
        const char *text = SlotText[slot];
        MN_DrTextACentered(text, 90, nullptr);
        const int w = MN_TextAWidth(text);
        MN_DrTextA("?", text[0] != '\0' ? 160 + w / 2 : 160, 90, nullptr);
    }
    else if (kind == 9)
    {
        MN_DrTextACentered("GRAPHICAL, AUDIO AND GAMEPLAY SETTINGS", 70, nullptr);
        MN_DrTextACentered("WILL BE RESET TO DEFAULT VALUES.", 80, nullptr);
        MN_DrTextACentered("ARE YOU SURE WANT TO CONTINUE?", 100, nullptr);
        MN_DrTextACentered("PRESS Y OR N.", 120, nullptr);
    }
    else if (kind == ASK_NOTICE)
    {
        // One line stands at y 80; more are spread around it.
        int y = 80 - 5 * (static_cast<int>(notice.size()) - 1);
        for (const std::string &line : notice)
        {
            MN_DrTextACentered(line.c_str(), y, nullptr);
            y += 10;
        }
        MN_DrTextACentered("PRESS A KEY.", y + 10, nullptr);
    }
    else if (kind == 10)
    {
        MN_DrTextACentered("THIS SAVEGAME REQUIRES THE FILE", 62, nullptr);
        MN_DrTextACentered(force_required, 72, nullptr);
        MN_DrTextACentered("TO RESTORE", 82, nullptr);
        MN_DrTextACentered(force_mapname, 92, nullptr);
        if (force_load_available)
        {
            MN_DrTextACentered("CONTINUE TO RESTORE FROM", 110, nullptr);
            MN_DrTextACentered(force_current, 120, nullptr);
            MN_DrTextACentered("PRESS Y OR N.", 138, nullptr);
        }
        else
        {
            MN_DrTextACentered("MAP IS CURRENTLY NOT AVAILABLE!", 115, nullptr);
            MN_DrTextACentered("PRESS A KEY.", 138, nullptr);
        }
    }
}

// ---- Answering ----

static bool Is(int key, int a, int b = 0)
{
    return key > 0 && (key == a || key == b);
}

int MN_PromptResponder(const event_t *ev, int key)
{
    const bool mouse = ev->type == ev_mouse;
    const bool left = mouse && (ev->data1 & (1 << MOUSE_BIT_LEFT));
    const bool right = mouse && (ev->data1 & (1 << MOUSE_BIT_RIGHT));
    if (typeofask == ASK_NOTICE)
    {
        if (ev->type == ev_keydown || left || right)
        {
            if (!netgame && !demoplayback)
            {
                paused = MenuWasPaused;
            }
            EndPrompt();
            return 1;
        }
        return 0;
    }
    if (typeofask == 10 && !force_load_available)
    {
        if (ev->type == ev_keydown || left || right)
        {
            MN_MK_TypeOfAsk();
            return 1;
        }
        return 0;
    }
    const int kind = typeofask;
    if (Is(key, key_menu_confirm) ||
        ((kind == 1 || kind == 2 || kind == 10) && Is(key, key_menu_forward)) || left ||
        (kind == 1 && Is(key, key_menu_quit, key_menu_quit2)))
    {
        MN_MK_TypeOfAsk();
        return 0;
    }
    if (Is(key, key_menu_abort) || key == KEY_ESCAPE || right)
    {
        if (kind == 7 || kind == 8 || kind == 9 || kind == 11)
        {
            MenuActive = 1;
            MN_PauseSingle();
        }
        else if (kind == 10)
        {
            ClearForceLoad();
            MN_OpenLoadMenu();
        }
        else if (!netgame && !demoplayback)
        {
            paused = MenuWasPaused;
        }
        EndPrompt();
        return 1;
    }
    return 0;
}

// ---- Performing ----

// The page shown before the prompt comes back with its remembered item.
static void PageReturns()
{
    menu_t *page = CurrentMenu;
    if (!MenuActive)
    {
        MN_ActivateMenu();
    }
    CurrentMenu = page;
    CurrentItPos = page->lastOn;
    EndPrompt();
}

static void DeleteSlot()
{
    const int slot = (CurrentItPos >= 0 && CurrentItPos < 6) ? CurrentItPos : -1;
    if (slot < 0 || !SlotStatus[slot])
    {
        return;
    }
    if (OnDeathLoadSlot == slot)
    {
        OnDeathLoadSlot = -1;
    }
    // Paths of any length, never cut short onto another file's name.
    const std::string base = MN_SlotBase(slot);
    for (int map = 0; map <= 98; ++map)
    {
        char number[8];
        M_snprintf(number, sizeof(number), "%02d", map);
        remove((base + number + ".sav").c_str());
    }
    remove((base + ".sav").c_str());
    CurrentMenu->lastOn = CurrentItPos;
    MN_LoadSlotText();
}

void MN_MK_TypeOfAsk()
{
    switch (typeofask)
    {
    case 1:
        G_CheckDemoStatus();
        I_Quit();
        break;
    case 2:
        // The game recorded ends here; its demo is written, and the title
        // sequence plays its own demos.
        G_FinishRecording();
        EndPrompt();
        paused = 0;
        players[consoleplayer].message_tics = 0;
        I_SetPalette(0);
        gameaction = ga_nothing;
        demosequence = -1;
        advancedemo = 1;
        break;
    case 5:
        // The game goes on for the command that kills the player.
        mn_SuicideConsole = 1;
        EndPromptToGame();
        break;
    case 6:
        DeleteSlot();
        PageReturns();
        break;
    case 7:
        for (int i = 0; i < numkeybinds; ++i)
        {
            *keybinds[i].first = keybinds[i].def1;
            *keybinds[i].second = keybinds[i].def2;
        }
        MN_PauseSingle();
        PageReturns();
        break;
    case 8:
        for (int i = 0; i < nummousebinds; ++i)
        {
            *mousebinds[i].first = mousebinds[i].def1;
            *mousebinds[i].second = mousebinds[i].def2;
        }
        MN_PauseSingle();
        PageReturns();
        break;
    case 9:
        MN_SetHook(M_MK_ApplyResetHook);
        MN_PauseSingle();
        PageReturns();
        break;
    case 10:
        if (force_load_available)
        {
            if (!netgame && !demoplayback)
            {
                paused = MenuWasPaused;
            }
            force_loadgame = 1;
            gameaction = ga_loadgame;
        }
        else
        {
            MN_OpenLoadMenu();
        }
        ClearForceLoad();
        EndPrompt();
        break;
    case 11:
        joybfire = 0;
        joybstrafe = 1;
        joybuse = 2;
        joybspeed = -1;
        joybjump = 8;
        joybstrafeleft = -1;
        joybstraferight = -1;
        joybprevweapon = 9;
        joybnextweapon = 10;
        joybmenu = 6;
        joybautomap = 3;
        joybinvleft = joybinvright = joybuseartifact = -1;
        joybflyup = joybflydown = joybflycenter = -1;
        use_analog = 1;
        joystick_turn_sensitivity = joystick_move_sensitivity = joystick_look_sensitivity = 10;
        joystick_x_axis = 2;
        joystick_y_axis = 1;
        joystick_strafe_axis = 0;
        joystick_look_axis = 3;
        joystick_x_invert = joystick_y_invert = joystick_strafe_invert = joystick_look_invert = 0;
        joystick_x_dead_zone = joystick_y_dead_zone = 33;
        joystick_strafe_dead_zone = joystick_look_dead_zone = 33;
        MN_PauseSingle();
        PageReturns();
        break;
    default:
        EndPrompt();
        break;
    }
}
