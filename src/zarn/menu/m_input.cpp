// Menu input: M_Responder, the first responder of every event. It turns
// gamepad and mouse input into the keyboard's menu keys, answers the
// window's quit request, routes keys to save-name entry, message boxes and
// binding captures, handles the function keys of a running game (help,
// save, load, volume, detail, quick save and load, end game, messages,
// quit, screenshots, screen size, the level keys and gamma) and moves
// through the open pages. The order of these steps decides which one gets
// a key; the first that decides ends the call.
// Depends on: the menu framework and pages, the controls, the game flow
// and demos, the renderer's view size and colour tables, the palette, the
// status bar's palette, the message line, chat, the automap, the timer,
// the frame being drawn (v_frame).

#include "m_local.h"

#include "m_bindings.h"

#include "am_map.h"
#include "ct_chat.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "deh_str.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_levelorder.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_presses.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_tables.h"
#include "p_local.h"
#include "r_light.h"
#include "r_main.h"
#include "sounds.h"
#include "st_stuff.h"
#include "v_frame.h"

// Where the key being handled came from: typed characters and the
// pointer rules depend on it.
enum key_source_t
{
    FROM_KEYBOARD,
    FROM_MOUSE,
    FROM_GAMEPAD,
};

// Pages that stay open after a message box on them is answered.
static menu_t *const keep_open_after_prompt[] = {&LoadDef,           &SaveDef,
                                                 &MK_Def_Main,       &MK_Def_Keybinds_6,
                                                 &MK_Def_MouseBinds, &MK_Def_GamepadBinds};

static bool Is(int key, int binding)
{
    return key != 0 && key == binding;
}

static bool Is(int key, int binding, int binding2)
{
    return key != 0 && (key == binding || key == binding2);
}

static bool PromptWaiting()
{
    return messageToPrint != 0;
}

static menuitem_t *CursorRow()
{
    if (itemOn < 0 || itemOn >= currentMenu->numitems)
    {
        return nullptr;
    }
    return &currentMenu->menuitems[itemOn];
}

// ---- Quit request ----

static void QuitRequest()
{
    // A save name being typed would take the answer's letters: the entry
    // ends as Escape ends it, and the question is asked over the page.
    if (saveStringEnter)
    {
        M_SaveNameKey(KEY_ESCAPE, 0);
    }
    if (menuactive && messageToPrint && messageRoutine == M_QuitResponse)
    {
        // The yes answer, sound and all.
        M_QuitResponse(key_menu_confirm != 0 ? key_menu_confirm : key_menu_forward);
        I_Quit();
    }
    M_StartSound(sfx_swtchn);
    M_QuitZARN(0);
}

// ---- Gamepad ----

// The menu key of a gamepad event, or -1; false when the event is a
// binding capture that took nothing.
static bool GamepadKey(const event_t *ev, int *key, bool *consumed)
{
    const int now = I_GetTime();
    const int buttons = ev->data1;
    joybuttons_blocked &= buttons;

    if (GamepadIsBinding)
    {
        const int pressed = buttons & ~joybuttons_prev;
        joybuttons_prev = buttons;
        if (pressed == 0)
        {
            *consumed = false;
            return false;
        }
        int button = 0;
        while (button < 20 && (pressed & (1 << button)) == 0)
        {
            ++button;
        }
        if (button == 20)
        {
            // Only bits beyond the gamepad's buttons: nothing to bind.
            *consumed = false;
            return false;
        }
        if (menu_capture.GamepadButton != nullptr)
        {
            menu_capture.GamepadButton(button);
        }
        joybuttons_blocked |= 1 << button;
        joywait = now + 5;
        *consumed = true;
        return false;
    }

    if (ev->data3 < 0)
    {
        *key = key_menu_up;
        joywait = now + 5;
    }
    else if (ev->data3 > 0)
    {
        *key = key_menu_down;
        joywait = now + 5;
    }
    if (ev->data2 < 0)
    {
        *key = key_menu_left;
        joywait = now + 2;
    }
    else if (ev->data2 > 0)
    {
        *key = key_menu_right;
        joywait = now + 2;
    }

    auto held = [&](int button) {
        return button >= 0 && button < 20 && (buttons & (1 << button)) != 0 &&
               (joybuttons_blocked & (1 << button)) == 0;
    };
    if (held(joybfire))
    {
        *key = PromptWaiting() ? key_menu_confirm : saveStringEnter ? KEY_ENTER : key_menu_forward;
        joywait = now + 5;
    }
    if (held(joybuse))
    {
        *key = PromptWaiting() ? key_menu_abort : saveStringEnter ? KEY_ESCAPE : key_menu_back;
        joywait = now + 5;
    }
    if (held(joybmenu))
    {
        *key = key_menu_activate;
        joywait = now + 5;
    }
    joybuttons_prev = buttons;
    return true;
}

// ---- Mouse ----

// The menu key of a mouse event, or -1; consumed tells whether an event
// that makes no key is still used.
static int MouseKey(const event_t *ev, bool *consumed)
{
    const int now = I_GetTime();
    const bool motion = ev->data2 != 0 || ev->data3 != 0;
    *consumed = false;
    if (now <= mousewait)
    {
        return -1;
    }

    if (MouseIsBinding)
    {
        // Only a press binds: the release of one button while another is
        // held still carries a button bit, but not the released one's.
        const int button = SDL_mouseButton;
        if (ev->data1 == 0 || motion || button < 0 || button > 30 ||
            (ev->data1 & (1 << button)) == 0)
        {
            return -1;
        }
        if (menu_capture.MouseButton != nullptr)
        {
            menu_capture.MouseButton(button);
        }
        mousewait = now + 5;
        *consumed = true;
        return -1;
    }

    int key = -1;
    if ((ev->data1 & 1) != 0)
    {
        // A click over no row of an open page does nothing.
        if (itemOn == -1 || (menuactive && !PromptWaiting() && M_PointerRow() < 0))
        {
            return -1;
        }
        const menuitem_t *row = CursorRow();
        if (menuactive && row != nullptr && row->kind == ITEM_SLIDER)
        {
            menu_mouse_allow_click = 1;
        }
        else if (!motion)
        {
            if (!menuactive && !usergame && !demorecording)
            {
                M_StartControlPanel();
            }
            else
            {
                key = PromptWaiting() ? key_menu_confirm : key_menu_forward;
            }
            mousewait = now + 1;
        }
    }
    else if ((ev->data1 & 2) != 0 && !motion)
    {
        if (!menuactive && !usergame && !demorecording)
        {
            M_StartControlPanel();
        }
        else if (PromptWaiting())
        {
            key = key_menu_abort;
        }
        else if (saveStringEnter)
        {
            M_CancelSaveName();
            key = key_menu_abort;
        }
        else
        {
            key = key_menu_back;
        }
        mousewait = now + 1;
    }

    const bool down = (ev->data1 & 16) != 0;
    const bool up = (ev->data1 & 8) != 0;
    if (menuactive && (down || up))
    {
        const menuitem_t *row = CursorRow();
        const bool typing = saveStringEnter || KbdIsBinding;
        // The keyboard's row stays selected while the pointer is elsewhere;
        // a wheel turn there must not change that row's value.
        const bool off_rows = !typing && !PromptWaiting() && M_PointerRow() < 0;
        if (row == nullptr || off_rows || (currentMenu->arrows_turn_pages && !typing))
        {
            M_ScrollPages(down ? 1 : 0);
        }
        else if (row->kind >= ITEM_VALUE && row->handler != nullptr)
        {
            const bool choice = row->kind == ITEM_CHOICE;
            row->handler(down ? (choice ? 1 : 0) : (choice ? 0 : 1));
            M_StartSound(sfx_stnmov);
        }
        mousewait = now;
    }
    return key;
}

// ---- Function keys of a running game ----

static void ApplyScreenSize()
{
    setsizeneeded = 1;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    M_StartSound(sfx_stnmov);
}

// What a function key did.
enum key_result_t
{
    KEY_NOT_MINE,   // not this key: the next step looks at it
    KEY_USED,       // decided and consumed
    KEY_LEFT_ALONE, // decided, not consumed: other responders may take it
};

static key_result_t ScreenSizeKey(int key)
{
    const bool smaller = Is(key, key_menu_decscreen);
    if (!smaller && !Is(key, key_menu_incscreen))
    {
        return KEY_NOT_MINE;
    }
    if (automapactive)
    {
        return KEY_LEFT_ALONE;
    }
    if (smaller ? dp_screen_size <= 3 : dp_screen_size >= 15)
    {
        return KEY_USED;
    }
    const int before = dp_screen_size;
    dp_screen_size = before + (smaller ? -1 : 1);
    if (!vid_widescreen)
    {
        // Sizes 13 and 14 exist only on a wide screen.
        if (smaller && dp_screen_size == 15)
        {
            dp_screen_size = 12;
        }
        else if (smaller && (before == 13 || before == 14))
        {
            dp_screen_size = before - 3;
        }
        else if (!smaller && dp_screen_size == 13)
        {
            dp_screen_size = 15;
        }
    }
    ApplyScreenSize();
    return KEY_USED;
}

static void OpenOnPage(menu_t *page, int16_t row)
{
    M_StartControlPanel();
    currentMenu = page;
    itemOn = row;
    M_StartSound(sfx_swtchn);
}

static void ToggleDetail()
{
    dp_detail_level = dp_detail_level ? 0 : 1;
    setsizeneeded = 1;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    M_PostAnswer(DEH_String(dp_detail_level ? "Low detail" : "High detail"));
    M_StartSound(sfx_swtchn);
}

static key_result_t FunctionKey(int key)
{
    const key_result_t size = ScreenSizeKey(key);
    if (size != KEY_NOT_MINE)
    {
        return size;
    }
    if (Is(key, key_menu_help, key_menu_help2))
    {
        OpenOnPage(gameversion >= version_sovrane ? &ReadDef2 : &ReadDef1, 0);
    }
    else if (Is(key, key_menu_save, key_menu_save2))
    {
        M_StartControlPanel();
        M_StartSound(sfx_swtchn);
        M_SaveGame(0);
    }
    else if (Is(key, key_menu_load, key_menu_load2))
    {
        M_StartControlPanel();
        M_StartSound(sfx_swtchn);
        M_LoadGame(0);
    }
    else if (Is(key, key_menu_volume, key_menu_volume2))
    {
        OpenOnPage(&SoundDef, SoundDef.lastOn);
    }
    else if (Is(key, key_menu_detail, key_menu_detail2))
    {
        ToggleDetail();
    }
    else if (Is(key, key_menu_qsave, key_menu_qsave2))
    {
        M_QuickSave();
    }
    else if (Is(key, key_menu_endgame, key_menu_endgame2))
    {
        M_StartSound(sfx_swtchn);
        M_EndGame(0);
    }
    else if (Is(key, key_menu_messages, key_menu_messages2))
    {
        M_ChangeMessages(0);
        M_StartSound(sfx_swtchn);
    }
    else if (Is(key, key_menu_qload, key_menu_qload2))
    {
        M_QuickLoad();
    }
    else if (Is(key, key_menu_quit, key_menu_quit2))
    {
        M_StartSound(sfx_swtchn);
        M_QuitZARN(0);
    }
    else
    {
        return KEY_NOT_MINE;
    }
    return KEY_USED;
}

// ---- Level keys ----

// A map of the level order: 10 x episode + map, or the map number alone in
// the map set.
static int Episode(int packed)
{
    return gamemode == mode_commercial ? gameepisode : packed / 10;
}

static int Map(int packed)
{
    return gamemode == mode_commercial ? packed : packed % 10;
}

// Starts the map, or tells the player that the data does not hold it
// (false).
static bool StartMap(int episode, int map)
{
    if (!G_NewGameMapExists(episode, map))
    {
        G_RefuseMissingMap(G_MapLumpName(episode, map));
        return false;
    }
    G_DeferedInitNew(gameskill, episode, map);
    savename[0] = '\0';
    return true;
}

static bool OnLevelOrIntermission()
{
    return gamestate == GS_LEVEL || gamestate == GS_INTERMISSION;
}

// True when a level key acted.
static bool LevelKey(int key)
{
    if (netgame && !netdemo)
    {
        return false;
    }
    if (Is(key, key_prevlevel, key_prevlevel2))
    {
        if (demorecording || demoplayback || netgame || !OnLevelOrIntermission())
        {
            return false;
        }
        const int previous = G_PreviousLevel(gameepisode, gamemap);
        if (previous == 0)
        {
            StartMap(gameepisode, gamemap);
        }
        else
        {
            StartMap(Episode(previous), Map(previous));
        }
        return true;
    }

    if (Is(key, key_reloadlevel, key_reloadlevel2))
    {
        if (demoplayback)
        {
            if (demowarp)
            {
                nodrawers = 0;
                singletics = 0;
            }
            G_DoPlayDemo();
            return true;
        }
        if (!OnLevelOrIntermission())
        {
            return false;
        }
        if (demorecording)
        {
            gamemap = startmap;
            StartMap(gameepisode, startmap);
            G_RestartRecording();
        }
        else
        {
            StartMap(gameepisode, gamemap);
        }
        return true;
    }

    if (Is(key, key_nextlevel, key_nextlevel2))
    {
        if (demoplayback)
        {
            demo_gotonextlvl = 1;
            nodrawers = 1;
            if (!timingdemo)
            {
                singletics = 1;
            }
            return true;
        }
        const int next = G_NextLevel(gameepisode, gamemap);
        if (!OnLevelOrIntermission() || next == 0)
        {
            return false;
        }
        if (StartMap(Episode(next), Map(next)) && demorecording)
        {
            G_RestartRecording();
        }
        return true;
    }
    return false;
}

// ---- Gamma ----

// The colour tables for the new gamma: pressed in the middle of a frame,
// once that frame is drawn, for its phases still to come read the tables
// it began with.
static void ApplyGamma()
{
    if (V_WaitForFrameEnd(ApplyGamma))
    {
        return;
    }
    ST_RestorePalette();
    R_InitColormaps();
    I_InitPALTransMaps();
    R_FillBackScreen();
    st_fullupdate = 1;
}

static bool GammaKey(int key)
{
    int step = 0;
    if (Is(key, key_menu_gammad, key_menu_gammad2))
    {
        step = Is(key, key_menu_gamma, key_menu_gamma2) ? 1 : -1;
    }
    else if (Is(key, key_menu_gamma, key_menu_gamma2))
    {
        step = 1;
    }
    if (step == 0)
    {
        return false;
    }

    const int before = vid_gamma;
    int level = vid_gamma + step;
    if (level < 0)
    {
        level = NUM_GAMMA_LEVELS - 1;
    }
    else if (level > NUM_GAMMA_LEVELS - 1)
    {
        level = 0;
    }
    vid_gamma = level;
    if (vid_gamma != before)
    {
        M_StartSound(sfx_stnmov);
    }
    M_PostAnswer(DEH_String(gammalvls[level].message));
    ApplyGamma();
    return true;
}

// ---- Navigation of the open menu ----

static bool IsSpacer(int row)
{
    return currentMenu->menuitems[row].kind == ITEM_SPACER;
}

static void CursorDown()
{
    const int n = currentMenu->numitems;
    int row = itemOn;
    for (int tries = 0; tries < n; ++tries)
    {
        row = row + 1 >= n ? 0 : row + 1;
        if (!IsSpacer(row))
        {
            break;
        }
    }
    itemOn = static_cast<int16_t>(row);
    M_StartSound(sfx_pstop);
}

static void CursorUp()
{
    const int n = currentMenu->numitems;
    int row = itemOn == -1 ? n : itemOn;
    for (int tries = 0; tries < n; ++tries)
    {
        row = row <= 0 ? n - 1 : row - 1;
        if (!IsSpacer(row))
        {
            break;
        }
    }
    itemOn = static_cast<int16_t>(row);
    M_StartSound(sfx_pstop);
}

static void CloseMenu()
{
    currentMenu->lastOn = itemOn;
    menuactive = 0;
    menu_mouse_allow = 0;
    M_StartSound(sfx_swtchx);
}

static void Back()
{
    currentMenu->lastOn = itemOn;
    if (currentMenu->prevMenu != nullptr)
    {
        menu_t *page = currentMenu->prevMenu;
        currentMenu = page;
        for (int i = 0; i < page->numitems; ++i)
        {
            page->menuitems[i].fade = 0;
        }
        M_SelectShownRow(page);
        M_StartSound(sfx_swtchn);
    }
    else if (currentMenu == &MainDef)
    {
        M_StartSound(sfx_swtchx);
        menuactive = 0;
        menu_mouse_allow = 0;
    }
}

static bool HotKey(int key, int ch)
{
    const bool lockkey = key == KEY_PAUSE || key == KEY_CAPSLOCK || key == KEY_NUMLOCK ||
                         key == KEY_SCRLCK;
    if (lockkey)
    {
        // These keys type no character: they find the next row without
        // a hot key.
        ch = 0;
    }
    else if (ch == 0)
    {
        return false;
    }
    const int n = currentMenu->numitems;
    for (int i = 1; i <= n; ++i)
    {
        const int row = (itemOn + i + n) % n;
        if (static_cast<unsigned char>(currentMenu->menuitems[row].hotkey) == ch)
        {
            itemOn = static_cast<int16_t>(row);
            M_StartSound(sfx_pstop);
            return true;
        }
    }
    return false;
}

static bool MenuKey(int key, int ch)
{
    menuitem_t *row = CursorRow();

    if (Is(key, key_menu_down))
    {
        CursorDown();
        return true;
    }
    if (Is(key, key_menu_up))
    {
        CursorUp();
        return true;
    }
    if (Is(key, key_menu_activate) &&
        (menu_esc_key == 0 || currentMenu == &SoundDef || currentMenu == &MainDef ||
         currentMenu == &LoadDef || currentMenu == &SaveDef))
    {
        CloseMenu();
        return true;
    }
    if (Is(key, key_menu_back) || Is(key, key_menu_activate))
    {
        Back();
        return true;
    }
    if (Is(key, key_menu_left) || Is(key, key_menu_right))
    {
        const int direction = Is(key, key_menu_right) ? 1 : 0;
        if (currentMenu->arrows_turn_pages || row == nullptr)
        {
            M_ScrollPages(direction);
        }
        else if (row->kind >= ITEM_VALUE && row->handler != nullptr)
        {
            row->handler(direction);
        }
        return true;
    }
    if (Is(key, key_menu_forward) && row != nullptr)
    {
        if (row->handler == nullptr || row->kind == ITEM_INERT)
        {
            return true;
        }
        currentMenu->lastOn = itemOn;
        if (row->kind == ITEM_VALUE || row->kind == ITEM_CHOICE)
        {
            row->handler(1);
            M_StartSound(sfx_stnmov);
        }
        else
        {
            row->handler(itemOn);
            M_StartSound(sfx_pistol);
        }
        return true;
    }
    if (key == KEY_DEL)
    {
        if (currentMenu == &LoadDef || currentMenu == &SaveDef)
        {
            M_DeleteSlotPrompt();
            return true;
        }
        return menu_capture.Delete != nullptr && menu_capture.Delete();
    }
    if (key == KEY_PGUP || key == KEY_PGDN)
    {
        if (!currentMenu->pgupdn_turn_pages)
        {
            return false;
        }
        M_ScrollPages(key == KEY_PGDN ? 1 : 0);
        return true;
    }
    return HotKey(key, ch);
}

// ---- Message boxes ----

static bool AnswerMessage(int key)
{
    if (messageNeedsInput)
    {
        if (Is(key, key_menu_quit, key_menu_quit2) && messageRoutine == M_QuitResponse)
        {
            I_Quit();
        }
        if (key != KEY_SPACE && key != KEY_ESCAPE && !Is(key, key_menu_confirm) &&
            !Is(key, key_menu_abort) && !Is(key, key_menu_forward))
        {
            return false;
        }
    }

    menuactive = messageLastMenuActive;
    messageFillBG = 0;
    messageToPrint = 0;
    if (messageRoutine != nullptr)
    {
        messageRoutine(key);
    }

    // An answer that opened another box leaves the menu as that box set it.
    bool keep_open = messageToPrint != 0;
    for (const menu_t *page : keep_open_after_prompt)
    {
        keep_open = keep_open || currentMenu == page;
    }
    if (!keep_open)
    {
        menuactive = 0;
    }
    M_StartSound(sfx_swtchx);
    return true;
}

// ---- The responder ----

static bool Respond(const event_t *ev);

bool M_Responder(const event_t *ev)
{
    // A message box takes only presses made while it is up: the repeats
    // of a key held when it appeared, or held since, leave it up, and the
    // press that closes it is its own.
    const bool box_up = messageToPrint != 0;
    event_t seen;
    if (box_up)
    {
        if (!I_MessageSees(ev, &seen))
        {
            return true;
        }
        ev = &seen;
    }
    const bool consumed = Respond(ev);
    if (box_up && !messageToPrint && ev->type == ev_keydown)
    {
        I_HoldBackRepeats(ev->data1);
    }
    return consumed;
}

static bool Respond(const event_t *ev)
{
    if (ev->type == ev_quit)
    {
        // A termination signal: nobody may be there to answer the prompt.
        if (ev->data1 == EV_QUIT_SIGNAL)
        {
            I_Quit();
        }
        QuitRequest();
        return true;
    }

    int key = -1;
    int ch = 0;
    key_source_t source = FROM_KEYBOARD;

    if (ev->type == ev_joystick)
    {
        bool consumed = false;
        if (!GamepadKey(ev, &key, &consumed))
        {
            return consumed;
        }
        source = FROM_GAMEPAD;
    }
    else
    {
        if ((ev->type == ev_keydown || ev->type == ev_keyup || ev->type == ev_mouse) &&
            (ev->data2 != 0 || ev->data3 != 0))
        {
            menu_mouse_allow = 1;
            menu_mouse_allow_click = 0;
        }
        if (ev->type == ev_mouse)
        {
            bool consumed = false;
            key = MouseKey(ev, &consumed);
            if (key == -1)
            {
                return consumed;
            }
            source = FROM_MOUSE;
        }
        else if (ev->type == ev_keydown)
        {
            menu_mouse_allow = 0;
            key = ev->data1;
            ch = ev->data2;
        }
        else
        {
            return false;
        }
    }

    if (key == -1)
    {
        return false;
    }

    if (saveStringEnter)
    {
        int typed = 0;
        if (source == FROM_KEYBOARD && ev->type == ev_keydown)
        {
            typed = vanilla_keyboard_mapping ? ev->data1 : ev->data3;
        }
        M_SaveNameKey(key, typed);
        return true;
    }

    if (messageToPrint)
    {
        return AnswerMessage(key);
    }

    if (KbdIsBinding)
    {
        if (source == FROM_MOUSE)
        {
            return false;
        }
        if (key == KEY_ESCAPE)
        {
            KbdIsBinding = 0;
            keyToBind = 0;
            return false;
        }
        if (menu_capture.Key != nullptr)
        {
            menu_capture.Key(key);
        }
        KbdIsBinding = 0;
        return true;
    }
    if (MouseIsBinding && source != FROM_MOUSE)
    {
        MouseIsBinding = 0;
        btnToBind = 0;
        return false;
    }
    if (GamepadIsBinding)
    {
        if (key == KEY_ESCAPE)
        {
            GamepadIsBinding = 0;
            joyToBind = 0;
        }
        return false;
    }

    if (devparm && Is(key, key_menu_help, key_menu_help2))
    {
        M_StartSound(sfx_tink);
        gameaction = ga_screenshot;
        return true;
    }

    if (Is(key, key_menu_screenshot, key_menu_screenshot2))
    {
        M_StartSound(sfx_tink);
        gameaction = ga_screenshot;
        return true;
    }
    if (Is(key, key_menu_cleanshot, key_menu_cleanshot2))
    {
        setsizeneeded = 1;
        setblocks = 15;
        setdetail = dp_detail_level;
        M_StartSound(sfx_tink);
        cleanshot_pending = 1;
        return true;
    }

    if (!menuactive && !chatmodeon && key != 0)
    {
        const key_result_t result = FunctionKey(key);
        if (result != KEY_NOT_MINE)
        {
            return result == KEY_USED;
        }
        if (LevelKey(key))
        {
            return true;
        }
    }

    if (GammaKey(key))
    {
        return true;
    }

    if (!menuactive)
    {
        if (key == KEY_ESCAPE && chatmodeon && netgame && gamestate == GS_LEVEL)
        {
            return false;  // the chat line takes it and closes
        }
        if (Is(key, key_menu_activate))
        {
            M_StartControlPanel();
            M_StartSound(sfx_swtchn);
            return true;
        }
        return false;
    }

    return MenuKey(key, ch);
}
