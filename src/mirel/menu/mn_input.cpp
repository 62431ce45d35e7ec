// The Mirel menu responder: turns quit, gamepad, mouse and key events into
// one menu key, then handles help screens, binding captures, screenshots,
// prompts, the function keys of the closed menu, the gamma keys, save-name
// typing and the navigation of the open page.
// Depends on: the menu framework and pages, the game state, the controls.

#include <cctype>

#include "ct_answer.h"
#include "ct_chat.h"
#include "ct_message.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_gamma.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_joystick.h"
#include "i_presses.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_capture.h"
#include "m_misc.h"
#include "am_map.h"
#include "in_lude.h"
#include "p_mapinfo.h"
#include "mn_local.h"
#include "r_main.h"
#include "sb_bar.h"
#include "sv_save.h"

keybind_t *keybinds;
int numkeybinds;
mousebind_t *mousebinds;
int nummousebinds;
gamepadbind_t *gamepadbinds;
int numgamepadbinds;

static bool Is(int key, int a, int b = 0)
{
    return key > 0 && (key == a || key == b);
}

static void OpenQuitPrompt()
{
    MN_NoteGamePause();
    MenuActive = 0;
    askforquit = 1;
    typeofask = 1;
    MN_PauseSingle();
    MN_StartSound(239);
}

// ---- Binding captures ----

static void CaptureGamepadButton(int b)
{
    int *const vars[] = {&joybfire,     &joybstrafe,      &joybuse,         &joybspeed,
                         &joybjump,     &joybstrafeleft,  &joybstraferight, &joybprevweapon,
                         &joybnextweapon, &joybmenu,      &joybautomap,     &joybinvleft,
                         &joybinvright, &joybuseartifact, &joybflyup,       &joybflydown,
                         &joybflycenter};
    if (joyToBind >= 2000 && joyToBind <= 2016)
    {
        for (int i = 0; i < numgamepadbinds; ++i)
        {
            gamepadbind_t &row = gamepadbinds[i];
            if (row.id != joyToBind || row.button == nullptr)
            {
                continue;
            }
            if (*row.button == b)
            {
                *row.button = -1;
            }
            else
            {
                for (int *v : vars)
                {
                    if (*v == b)
                    {
                        *v = -1;
                    }
                }
                *row.button = b;
            }
            break;
        }
    }
}

static void CaptureMouseButton(int b)
{
    for (int i = 0; i < nummousebinds && b != -1; ++i)
    {
        if (mousebinds[i].id == btnToBind)
        {
            M_CaptureBinding(mousebinds, static_cast<size_t>(nummousebinds), mousebinds[i], b, -1,
                             [](const mousebind_t &, const mousebind_t &) { return true; });
            break;
        }
    }
}

// True when consumed.
static bool CaptureKey(int key)
{
    KbdIsBinding = 0;
    for (int i = 0; i < numkeybinds && key != 0; ++i)
    {
        if (keybinds[i].id == keyToBind)
        {
            // The automap keys and the game keys are two separate sets.
            M_CaptureBinding(keybinds, static_cast<size_t>(numkeybinds), keybinds[i], key, 0,
                             [](const keybind_t &row, const keybind_t &target) {
                                 return (row.group == 1) == (target.group == 1);
                             });
            break;
        }
    }
    return true;
}

// ---- Function keys of the closed menu ----

// -1: not a function key; else whether consumed.
static bool LevelKey(int key);

static int FunctionKey(int key)
{
    const bool inlevel = gamestate == GS_LEVEL;
    if (Is(key, key_menu_decscreen) || Is(key, key_menu_incscreen))
    {
        if (automapactive)
        {
            return 0;
        }
        SCScreenSize(Is(key, key_menu_incscreen) ? 1 : 0);
        return 1;
    }
    if (Is(key, key_menu_help, key_menu_help2))
    {
        MN_NoteGamePause();
        SCInfo(0);
        MenuActive = 1;
        return 1;
    }
    if (Is(key, key_menu_save, key_menu_save2))
    {
        if (!demoplayback && inlevel)
        {
            MN_OpenPageByKey(MENU_SAVE, true);
            quicksaveTitle = 0;
        }
        return 1;
    }
    if (Is(key, key_menu_load, key_menu_load2))
    {
        if (SCNetCheck(2))
        {
            MN_OpenPageByKey(MENU_LOAD, false);
            quickloadTitle = 0;
        }
        return 1;
    }
    if (Is(key, key_menu_volume, key_menu_volume2))
    {
        MN_OpenPageByKey(MENU_OPTIONS2, false);
        return 1;
    }
    if (Is(key, key_menu_detail, key_menu_detail2))
    {
        MN_Ask(5, true);
        return 1;
    }
    if (Is(key, key_menu_qsave, key_menu_qsave2))
    {
        if (demoplayback || !inlevel)
        {
            return 1;
        }
        if (quicksave > 0)
        {
            MN_StartSound(43);
            FileMenuKeySteal = 1;
            SCSaveGame(quicksave - 1);
        }
        else
        {
            MN_OpenPageByKey(MENU_SAVE, true);
            quicksave = -1;
            quicksaveTitle = 1;
        }
        return 1;
    }
    if (Is(key, key_menu_endgame, key_menu_endgame2))
    {
        if (SCNetCheck(3) && !demoplayback && inlevel)
        {
            MN_StartSound(239);
            SCEndGame(0);
        }
        return 1;
    }
    if (Is(key, key_menu_messages, key_menu_messages2))
    {
        SCMessages(0);
        return 1;
    }
    if (Is(key, key_menu_qload, key_menu_qload2))
    {
        if (!SCNetCheck(2))
        {
            return 1;
        }
        if (quickload > 0)
        {
            SCLoadGame(quickload - 1);
        }
        else
        {
            MN_OpenPageByKey(MENU_LOAD, false);
            quickload = -1;
            quickloadTitle = 1;
        }
        return 1;
    }
    if (Is(key, key_menu_quit, key_menu_quit2))
    {
        OpenQuitPrompt();
        return 1;
    }
    return LevelKey(key) ? 1 : -1;
}

// ---- Level keys of the closed menu ----

// While a demo is recorded, a level key that changes the game starts the
// recording over with a new game, which its playback starts as well: a
// demo begins with a new game and holds nothing but tic commands, so a
// game changed here otherwise would be one its playback never sees.

// A new game from the first map at the skill of the game being left (the
// skill page's last choice may belong to another game, e.g. a loaded one).
static void NewGameSameSkill()
{
    MN_StartNewGame(gameskill);
}

static void PreviousLevel()
{
    if (gamemap == 1)
    {
        G_Completed(1, 0);
        return;
    }
    // The map whose next map is this one's warp number.
    const int warp = P_MapInfo(gamemap)->warpTrans;
    for (int map = 1; map <= 98; ++map)
    {
        if (P_GetMapNextMap(map) != warp)
        {
            continue;
        }
        const int before = P_MapInfo(map)->warpTrans;
        if (before == 1)
        {
            G_Completed(1, 0);
        }
        else if (before > 1)
        {
            G_Completed(P_TranslateMap(before), 0);
            // Only when the map is there (travel to a missing one is refused).
            SuppressNextHubText = gameaction == ga_completed;
        }
        else
        {
            NewGameSameSkill();
        }
        return;
    }
    NewGameSameSkill();
}

static void ReloadLevel()
{
    if (demoplayback)
    {
        if (demowarp)
        {
            // The demo from its start fast-forwards to the warp target
            // again, even after a skip to a next level ended that mode.
            nodrawers = 1;
            singletics = 1;
        }
        G_DoPlayDemo();
        return;
    }
    if (demorecording)
    {
        // The map as the player arrived (the reborn slot) is no start a
        // demo can hold: the recording starts over with a new game of this
        // map, with or without that slot.
        G_RestartRecording(gameskill, gameepisode, gamemap);
        return;
    }
    if (SV_RebornSlotAvailable())
    {
        // The map as the player arrived (hub travel or a load left it in
        // the reborn slot).
        players[consoleplayer].player_state = PST_REBORN;
        return;
    }
    // The same map of the same game again.
    TempSkill = gameskill;
    TempEpisode = gameepisode;
    TempMap = gamemap;
    gameaction = ga_initnew;
}

static void NextLevel()
{
    if (demoplayback && !paused)
    {
        // The demo plays on undrawn, a tic per frame, until it spawns the
        // player in its next level.
        demo_gotonextlvl = 1;
        nodrawers = 1;
        if (!timingdemo)
        {
            singletics = 1;
        }
        return;
    }
    const int next = P_GetMapNextMap(gamemap);
    if (next == 1)
    {
        NewGameSameSkill();
        return;
    }
    // A next map that no map answers, or that the data lacks, is told and
    // refused, recording or not.
    const int map = G_MapOfWarpNumber(next);
    if (map < 1)
    {
        return;
    }
    if (demorecording)
    {
        // A new game of the next map instead of the travel there, which
        // would carry the player's belongings and the hub along.
        if (!G_MapMissing(map))
        {
            G_RestartRecording(gameskill, gameepisode, map);
        }
        return;
    }
    G_Completed(map, 0);
    SuppressNextHubText = gameaction == ga_completed;
}

// True when key is a level key that applies now (consumed).
static bool LevelKey(int key)
{
    if (gamestate != GS_LEVEL)
    {
        return false;
    }
    // A network game being recorded is still a network game: a level
    // changed on one machine alone would part it from its peers.
    const bool demo = demoplayback || netdemo || (demorecording && !netgame);
    const bool single = !netgame && !demoplayback && !demorecording;
    if (single && Is(key, key_prevlevel))
    {
        PreviousLevel();
        return true;
    }
    if ((single || demo) && Is(key, key_reloadlevel, key_reloadlevel2))
    {
        ReloadLevel();
        return true;
    }
    if ((single || demo) && Is(key, key_nextlevel))
    {
        NextLevel();
        return true;
    }
    return false;
}

// ---- Gamma ----

static bool GammaKey(int key)
{
    int direction;
    if (Is(key, key_menu_gamma, key_menu_gamma2))
    {
        direction = 1;
    }
    else if (Is(key, key_menu_gammad, key_menu_gammad2))
    {
        direction = 0;
    }
    else
    {
        return false;
    }
    vid_gamma = M_INT_Slider(vid_gamma, GAMMA_LEVELS - 1, direction, false);
    CT_SetMessage(&players[consoleplayer], gammalvls[vid_gamma].message);
    CT_NoteMenuAnswer(gammalvls[vid_gamma].message);
    MN_ApplyGamma();
    return true;
}

// ---- Navigation of the open page ----

static bool Selectable(int i)
{
    return CurrentMenu->items[i].kind != MIK_SPACER;
}

static void CursorStep(int step)
{
    const int n = CurrentMenu->itemCount;
    if (n <= 0)
    {
        return;
    }
    int i = CurrentItPos;
    if (i < 0)
    {
        i = step > 0 ? -1 : n;
    }
    for (int tries = 0; tries < n; ++tries)
    {
        i += step;
        if (i >= n)
        {
            i = 0;
        }
        else if (i < 0)
        {
            i = n - 1;
        }
        if (Selectable(i))
        {
            CurrentItPos = i;
            break;
        }
    }
    MN_StartSound(63);
}

static bool ValueLike(const menuitem_t &item)
{
    return item.kind == MIK_VALUE || item.kind == MIK_CHOICE || item.kind == MIK_SLIDER;
}

static void LeftRight(int direction)
{
    if (CurrentItPos < 0)
    {
        M_ScrollPages(direction);
        return;
    }
    const menuitem_t &item = CurrentMenu->items[CurrentItPos];
    const int turns = CurrentMenu->arrowsTurnPages;
    if (ValueLike(item) && item.handler != nullptr)
    {
        item.handler(direction);
        if (item.kind != MIK_SLIDER)
        {
            MN_StartSound(43);
        }
    }
    if (turns)
    {
        M_ScrollPages(direction);
    }
}

static void Forward()
{
    menuitem_t &item = CurrentMenu->items[CurrentItPos];
    switch (item.kind)
    {
    case MIK_PAGE:
        if (item.handler != nullptr)
        {
            item.handler(item.option);
        }
        SetMenu(item.menu);
        break;
    case MIK_ACTION:
        CurrentMenu->lastOn = CurrentItPos;
        if (item.handler != nullptr)
        {
            item.handler(item.option);
        }
        break;
    case MIK_VALUE:
    case MIK_CHOICE:
        CurrentMenu->lastOn = CurrentItPos;
        if (item.handler != nullptr)
        {
            item.handler(1);
        }
        break;
    default:
        break;
    }
    MN_StartSound(43);
}

static bool DeleteKey()
{
    if (MN_IsFilePage(CurrentMenu))
    {
        MN_DeleteSlotPrompt();
        return true;
    }
    if (CurrentItPos < 0)
    {
        return true;
    }
    for (int i = 0; i < numkeybinds; ++i)
    {
        if (Menus[keybinds[i].page] == CurrentMenu && keybinds[i].item == CurrentItPos)
        {
            *keybinds[i].first = 0;
            *keybinds[i].second = 0;
        }
    }
    for (int i = 0; i < nummousebinds; ++i)
    {
        if (Menus[mousebinds[i].page] == CurrentMenu && mousebinds[i].item == CurrentItPos)
        {
            *mousebinds[i].first = -1;
            *mousebinds[i].second = -1;
        }
    }
    if (gamepad_enable && (gamepad != nullptr || joystick != nullptr))
    {
        for (int i = 0; i < numgamepadbinds; ++i)
        {
            if (Menus[gamepadbinds[i].page] == CurrentMenu && gamepadbinds[i].item == CurrentItPos)
            {
                *gamepadbinds[i].button = -1;
            }
        }
    }
    return true;
}

static bool LetterSearch(int ch)
{
    const int n = CurrentMenu->itemCount;
    if (ch <= 0 || n <= 0)
    {
        return false;
    }
    const int want = toupper(ch & 0xff);
    for (int step = 1; step <= n; ++step)
    {
        const int i = ((CurrentItPos < 0 ? -1 : CurrentItPos) + step + n) % n;
        const char *text = CurrentMenu->items[i].text;
        if (Selectable(i) && text != nullptr &&
            toupper(static_cast<unsigned char>(text[0])) == want)
        {
            CurrentItPos = i;
            MN_StartSound(63);
            return true;
        }
    }
    return false;
}

static bool Navigate(int key, int ch)
{
    if (Is(key, key_menu_down))
    {
        CursorStep(1);
        return true;
    }
    if (Is(key, key_menu_up))
    {
        CursorStep(-1);
        return true;
    }
    if (Is(key, key_menu_activate) &&
        (menu_esc_key == 0 || CurrentMenu == &MainMenu || CurrentMenu == &Options2Menu ||
         MN_IsFilePage(CurrentMenu)))
    {
        MN_DeactivateMenu();
        return true;
    }
    if (Is(key, key_menu_back) || Is(key, key_menu_activate))
    {
        if (CurrentMenu->prevMenu != MENU_NONE)
        {
            MN_StartSound(48);
            SetMenu(CurrentMenu->prevMenu);
        }
        else
        {
            MN_DeactivateMenu();
        }
        return true;
    }
    if (Is(key, key_menu_left) || Is(key, key_menu_right))
    {
        LeftRight(Is(key, key_menu_right) ? 1 : 0);
        return true;
    }
    if (key == KEY_PGUP || key == KEY_PGDN)
    {
        if (CurrentMenu->pageKeysTurnPages)
        {
            M_ScrollPages(key == KEY_PGDN ? 1 : 0);
        }
        return true;
    }
    if (Is(key, key_menu_forward) && CurrentItPos >= 0)
    {
        Forward();
        return true;
    }
    if (key == KEY_DEL)
    {
        return DeleteKey();
    }
    return LetterSearch(ch);
}

// ---- The responder ----

// Stage 1 for a gamepad event: the menu key, or -2 when the event is done
// (consumed) and -3 when it is not consumed.
static int GamepadKey(const event_t *ev)
{
    const int now = I_GetTime();
    joybuttons_blocked &= ev->data1;
    if (GamepadIsBinding)
    {
        const int fresh = ev->data1 & ~joybuttons_prev;
        joybuttons_prev = ev->data1;
        int b = -1;
        for (int i = 0; i < 20; ++i)
        {
            if (fresh & (1 << i))
            {
                b = i;
                break;
            }
        }
        if (b < 0)
        {
            return -3;
        }
        CaptureGamepadButton(b);
        joyToBind = 0;
        GamepadIsBinding = 0;
        joybuttons_blocked |= 1 << b;
        joywait = now + 5;
        return -2;
    }
    int key = -1;
    if (ev->data3 < 0)
    {
        key = key_menu_up;
        joywait = now + 5;
    }
    else if (ev->data3 > 0)
    {
        key = key_menu_down;
        joywait = now + 5;
    }
    if (ev->data2 < 0)
    {
        key = key_menu_left;
        joywait = now + 2;
    }
    else if (ev->data2 > 0)
    {
        key = key_menu_right;
        joywait = now + 2;
    }
    const int fresh = ev->data1 & ~joybuttons_prev & ~joybuttons_blocked;
    auto pressed = [fresh](int button) { return button >= 0 && button < 20 && (fresh & (1 << button)); };
    if (pressed(joybfire))
    {
        key = askforquit ? key_menu_confirm : key_menu_forward;
        joywait = now + 5;
    }
    if (pressed(joybuse))
    {
        key = askforquit ? key_menu_abort : key_menu_back;
        joywait = now + 5;
    }
    if (pressed(joybmenu))
    {
        joybuttons_prev = ev->data1;
        joywait = now + 5;
        if (!MenuActive)
        {
            MN_ActivateMenu();
        }
        return -2;
    }
    joybuttons_prev = ev->data1;
    return key;
}

// Stage 1 for a mouse event, as for GamepadKey.
static int MouseKey(const event_t *ev)
{
    const int now = I_GetTime();
    if (now <= mousewait)
    {
        return -3;
    }
    const bool motion = ev->data2 != 0 || ev->data3 != 0;
    const int buttons = ev->data1;
    if (MouseIsBinding && buttons != 0 && !motion)
    {
        CaptureMouseButton(SDL_mouseButton);
        MouseIsBinding = 0;
        btnToBind = 0;
        mousewait = now + 5;
        return -2;
    }
    if ((buttons & (1 << MOUSE_BIT_LEFT)) && !motion)
    {
        // A click over no item of an open page does nothing.
        if (CurrentItPos < 0 || (MenuActive && !InfoType && !askforquit && MN_HoverItem() < 0))
        {
            return -3;
        }
        if (MenuActive && CurrentItPos < CurrentMenu->itemCount &&
            CurrentMenu->items[CurrentItPos].kind == MIK_SLIDER)
        {
            menu_mouse_allow_click = 1;
            return -2;
        }
        if (askforquit)
        {
            mousewait = now + 1;
            MN_MK_TypeOfAsk();
            return -2;
        }
        if (!MenuActive && !usergame && !demorecording)
        {
            MN_ActivateMenu();
            return -2;
        }
        mousewait = now + 1;
        return key_menu_forward;
    }
    if ((buttons & (1 << MOUSE_BIT_RIGHT)) && !motion)
    {
        mousewait = now + 1;
        if (askforquit)
        {
            // The prompt ends and its page shows again.
            askforquit = 0;
            typeofask = 0;
            MenuActive = 1;
            MN_PauseSingle();
            return -2;
        }
        if (!MenuActive && !usergame && !demorecording)
        {
            MN_ActivateMenu();
            return -2;
        }
        // While a description is typed Escape ends the typing.
        return FileMenuKeySteal ? KEY_ESCAPE : key_menu_back;
    }
    const bool down = buttons & (1 << MOUSE_BIT_WHEELDOWN);
    const bool up = buttons & (1 << MOUSE_BIT_WHEELUP);
    if ((down || up) && MenuActive)
    {
        mousewait = now;
        const bool typing = FileMenuKeySteal || KbdIsBinding || GamepadIsBinding;
        // The keyboard's item stays selected while the pointer is elsewhere;
        // a wheel turn there must not change that item's value.
        const bool off_items = !typing && !InfoType && !askforquit && MN_HoverItem() < 0;
        if (CurrentItPos < 0 || off_items || (CurrentMenu->arrowsTurnPages && !typing))
        {
            M_ScrollPages(down ? 1 : 0);
            return -2;
        }
        const menuitem_t &item = CurrentMenu->items[CurrentItPos];
        if (ValueLike(item) && item.handler != nullptr)
        {
            if (item.kind == MIK_CHOICE)
            {
                item.handler(down ? 1 : 0);
            }
            else
            {
                item.handler(down ? 0 : 1);
            }
            if (item.kind != MIK_SLIDER)
            {
                MN_StartSound(43);
            }
        }
        return -2;
    }
    return -3;
}

static bool Respond(const event_t *ev);

bool MN_Responder(const event_t *ev)
{
    // A prompt takes only presses made while it is up: the repeats of a
    // key held when it appeared, or held since, leave it up, and the press
    // that ends it is its own.
    const bool prompt_up = askforquit != 0;
    event_t seen;
    if (prompt_up)
    {
        if (!I_MessageSees(ev, &seen))
        {
            return true;
        }
        ev = &seen;
    }
    const bool consumed = Respond(ev);
    if (prompt_up && !askforquit && ev->type == ev_keydown)
    {
        I_HoldBackRepeats(ev->data1);
    }
    return consumed;
}

static bool Respond(const event_t *ev)
{
    if (testcontrols)
    {
        if (ev->type == ev_quit ||
            (ev->type == ev_keydown &&
             (Is(ev->data1, key_menu_activate) || Is(ev->data1, key_menu_quit, key_menu_quit2))))
        {
            I_Quit();
        }
        return false;
    }

    // Stage 1: the event becomes a menu key.
    int key = -1;
    int ch = 0;
    if (ev->type == ev_quit)
    {
        // A termination signal quits as the prompt's "yes" does: nobody may
        // be there to answer it.
        if (ev->data1 == EV_QUIT_SIGNAL || (!MenuActive && askforquit && typeofask == 1))
        {
            G_CheckDemoStatus();
            I_Quit();
        }
        // A description being typed ends as Escape ends it, before the
        // question takes the keys.
        if (FileMenuKeySteal)
        {
            MN_SaveNameKey(KEY_ESCAPE, 0);
        }
        OpenQuitPrompt();
        return true;
    }
    if (ev->type == ev_joystick)
    {
        key = GamepadKey(ev);
    }
    else if (ev->type == ev_mouse)
    {
        if (ev->data2 != 0 || ev->data3 != 0)
        {
            menu_mouse_allow = 1;
            menu_mouse_allow_click = 0;
        }
        key = MouseKey(ev);
    }
    else if (ev->type == ev_keydown)
    {
        menu_mouse_allow = 0;
        key = ev->data1;
        ch = ev->data3;
    }
    else
    {
        return false;
    }
    if (key == -2)
    {
        return true;
    }
    if (key == -3 || key == -1)
    {
        return false;
    }

    // Stage 2.
    if (InfoType)
    {
        InfoType = key == KEY_ESCAPE ? 0 : (InfoType + 1) % 4;
        if (InfoType == 0)
        {
            paused = MenuWasPaused;
            MenuActive = 0;
            SB_state = -1;
        }
        MN_StartSound(43);
        return true;
    }
    if (KbdIsBinding)
    {
        if (ev->type == ev_mouse)
        {
            return false;
        }
        if (key == KEY_ESCAPE)
        {
            KbdIsBinding = 0;
            return false;
        }
        return CaptureKey(key);
    }
    if (MouseIsBinding && ev->type != ev_mouse)
    {
        MouseIsBinding = 0;
        return false;
    }
    if (GamepadIsBinding)
    {
        if (key == KEY_ESCAPE)
        {
            GamepadIsBinding = 0;
        }
        return false;
    }
    if (kelpic && key == KEY_F1)
    {
        gameaction = ga_screenshot;
        MN_StartSound(49);
        return true;
    }
    if (Is(key, key_menu_screenshot, key_menu_screenshot2))
    {
        gameaction = ga_screenshot;
        MN_StartSound(49);
        return true;
    }
    if (Is(key, key_menu_cleanshot, key_menu_cleanshot2))
    {
        setsizeneeded = 1;
        setblocks = 13;
        setdetail = dp_detail_level;
        MN_StartSound(49);
        cleanshot_pending = 1;
        return true;
    }
    if (askforquit)
    {
        return MN_PromptResponder(ev, key) != 0;
    }
    if (!MenuActive && !chatmodeon)
    {
        const int used = FunctionKey(key);
        if (used >= 0)
        {
            return used != 0;
        }
    }
    if (GammaKey(key))
    {
        return true;
    }
    if (!MenuActive)
    {
        if (key == KEY_ESCAPE && chatmodeon && netgame && gamestate == GS_LEVEL)
        {
            return false;  // the chat line takes it and closes
        }
        if (Is(key, key_menu_activate))
        {
            MN_ActivateMenu();
            return true;
        }
        return false;
    }
    if (FileMenuKeySteal)
    {
        MN_SaveNameKey(key, ch);
        return true;
    }
    return Navigate(key, ch);
}
