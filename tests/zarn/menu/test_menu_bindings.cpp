// The binding pages in process: key capture as a table of cases (taking a
// key off, moving the second key up, duplicates removed within a class
// across pages, Esc, key 0, a mouse or gamepad event meanwhile), Del and
// the reset prompts; mouse capture with the wheel, buttons 5..9, two
// buttons in one event and the release of one while another is held;
// gamepad capture of newly pressed buttons only, driven by a virtual
// controller through the input layer; the names rows show and the colours
// they are drawn in; the gamepad settings rows' limits.

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "g_controls.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_joystick.h"
#include "m_bindings.h"
#include "m_local.h"
#include "m_misc.h"
#include "menu_fixture.h"
#include "sounds.h"
#include "v_trans.h"

namespace
{

// Every binding variable and gamepad setting, put back after each test.
class Bindings : public MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        for (const keybind_t &row : keybinds)
        {
            saved_.push_back(row.first);
            saved_.push_back(row.second);
        }
        for (const mousebind_t &row : mousebinds)
        {
            saved_.push_back(row.first);
            saved_.push_back(row.second);
        }
        for (const gamepadbind_t &row : gamepadbinds)
        {
            saved_.push_back(row.button);
        }
        for (int *v : {&use_analog, &joystick_turn_sensitivity, &joystick_move_sensitivity,
                       &joystick_look_sensitivity, &joystick_x_axis, &joystick_y_axis,
                       &joystick_strafe_axis, &joystick_look_axis, &joystick_x_invert,
                       &joystick_y_invert, &joystick_strafe_invert, &joystick_look_invert,
                       &joystick_x_dead_zone, &joystick_y_dead_zone, &joystick_strafe_dead_zone,
                       &joystick_look_dead_zone, &gamepad_enable})
        {
            saved_.push_back(v);
        }
        for (int *v : saved_)
        {
            values_.push_back(*v);
        }
        Keybinds_Cur = 0;
        GamepadBinds_Cur = 0;
    }

    void TearDown() override
    {
        for (size_t i = 0; i < saved_.size(); ++i)
        {
            *saved_[i] = values_[i];
        }
        MenuFixture::TearDown();
    }

    // Opens a binding page with the cursor on row.
    void OnRow(menu_t *page, int row)
    {
        M_StartControlPanel();
        M_SetupNextMenu(page);
        itemOn = static_cast<int16_t>(row);
    }

    // Chooses the cursor row (Enter), which starts its capture.
    void Choose()
    {
        Key(KEY_ENTER);
        Sounds();
    }

    // The value drawn for row r of the current page: its text ends at
    // 320 - page x; true when its first and last glyphs are there in range.
    bool ValueDrawn(int row, const std::string &text, int range)
    {
        Clear();
        M_Drawer();
        const int right = 320 - currentMenu->x;
        const int left = right - M_StringWidth(text.c_str());
        const int y = currentMenu->y + 9 * row;
        const int last = right - GlyphWidth(text.back());
        return GlyphIn(left, y, text.front(), range) && GlyphIn(last, y, text.back(), range);
    }

    bool GlyphIn(int x, int y, char c, int range)
    {
        for (int dx = 0; dx < GlyphWidth(c); ++dx)
        {
            for (int dy = 0; dy < kGlyphHeight; ++dy)
            {
                if (At(x + dx, y + dy) != RangeColour(range))
                {
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<int *> saved_;
    std::vector<int> values_;
};

// ---- Key capture ----

struct key_case_t
{
    const char *name;
    std::function<void()> setup;
    menu_t *page;
    int row;
    event_t event;
    bool consumed;
    std::function<bool()> after;
    bool capture_ends = true;
};

event_t KeyDown(int key)
{
    return {ev_keydown, key, key, 0, 0, 0};
}

TEST_F(Bindings, KeyCaptureCases)
{
    const key_case_t cases[] = {
        {"a row's only key pressed again leaves it unbound",
         [] { key_up = 'w', key_up2 = 0; }, &MK_Def_Keybinds_1, 0, KeyDown('w'), true,
         [] { return key_up == 0 && key_up2 == 0; }},
        {"the first key pressed again lets the second move up",
         [] { key_up = 'w', key_up2 = KEY_UPARROW; }, &MK_Def_Keybinds_1, 0, KeyDown('w'), true,
         [] { return key_up == KEY_UPARROW && key_up2 == 0; }},
        {"the second key pressed again goes",
         [] { key_up = 'w', key_up2 = KEY_UPARROW; }, &MK_Def_Keybinds_1, 0,
         KeyDown(KEY_UPARROW), true, [] { return key_up == 'w' && key_up2 == 0; }},
        {"a new key fills an empty first slot", [] { key_180turn = 0, key_180turn2 = 0; },
         &MK_Def_Keybinds_1, 8, KeyDown('x'), true,
         [] { return key_180turn == 'x' && key_180turn2 == 0; }},
        {"a third key replaces the second",
         [] { key_up = 'w', key_up2 = KEY_UPARROW; }, &MK_Def_Keybinds_1, 0, KeyDown('k'), true,
         [] { return key_up == 'w' && key_up2 == 'k'; }},
        {"a key bound on another page is taken off it",
         [] { key_up = 'w', key_up2 = 0; }, &MK_Def_Keybinds_5, 1, KeyDown('w'), true,
         [] { return key_menu_save == KEY_F2 && key_menu_save2 == 'w' && key_up == 0; }},
        {"an automap key survives binding it to a general control",
         [] { key_map_follow = 'f'; }, &MK_Def_Keybinds_1, 10, KeyDown('f'), true,
         [] { return key_fire2 == 'f' && key_map_follow == 'f'; }},
        {"within the automap's keys a duplicate is removed",
         [] { key_map_follow = 'f', key_map_rotate = 'r'; }, &MK_Def_Keybinds_4, 6,
         KeyDown('f'), true,
         [] { return key_map_follow == 0 && key_map_rotate == 'r' && key_map_rotate2 == 'f'; }},
        {"message-to-player keys count as general keys",
         [] { key_multi_msgplayer[0] = 'g', key_map_grid = 'g'; }, &MK_Def_Keybinds_5, 7,
         KeyDown('g'), true,
         [] {
             return key_menu_messages2 == 'g' && key_multi_msgplayer[0] == 0 &&
                    key_map_grid == 'g';
         }},
        {"a duplicate in a first slot leaves the other row's second key in place",
         [] { key_strafeleft = 'a', key_strafeleft2 = 'z'; }, &MK_Def_Keybinds_1, 8,
         KeyDown('a'), true,
         [] { return key_strafeleft == 0 && key_strafeleft2 == 'z' && key_180turn == 'a'; }},
        {"Esc binds nothing and goes on to the game", [] { key_up = 'w', key_up2 = 0; },
         &MK_Def_Keybinds_1, 0, KeyDown(KEY_ESCAPE), false,
         [] { return key_up == 'w' && key_up2 == 0 && menuactive; }},
        {"Del binds itself", [] { key_use2 = 0; }, &MK_Def_Keybinds_1, 11, KeyDown(KEY_DEL), true,
         [] { return key_use == KEY_SPACE && key_use2 == KEY_DEL; }},
        {"Backspace binds itself, not Back", [] { key_use2 = 0; }, &MK_Def_Keybinds_1, 11,
         KeyDown(KEY_BACKSPACE), true,
         [] { return key_use2 == KEY_BACKSPACE && currentMenu == &MK_Def_Keybinds_1; }},
        {"a key without a code ends the capture and changes nothing",
         [] { key_up = 'w', key_up2 = 0; }, &MK_Def_Keybinds_1, 0, KeyDown(0), true,
         [] { return key_up == 'w' && key_up2 == 0; }},
        {"a key code without a name binds", [] { key_180turn = 0; }, &MK_Def_Keybinds_1, 8,
         KeyDown(200), true, [] { return key_180turn == 200; }},
        {"a mouse click is left alone and the capture waits", nullptr, &MK_Def_Keybinds_1, 0,
         {ev_mouse, 1, 0, 0, 0, 0}, false, [] { return key_up == 'w'; }, false},
        {"the wheel does not turn the page meanwhile", nullptr, &MK_Def_Keybinds_1, 0,
         {ev_mouse, 16, 0, 0, 0, 0}, false,
         [] { return currentMenu == &MK_Def_Keybinds_1 && key_up == 'w'; }, false},
        {"a gamepad stick direction binds its menu key", [] { key_180turn = 0; },
         &MK_Def_Keybinds_1, 8, {ev_joystick, 0, 0, 100, 0, 0}, true,
         [] { return key_180turn == key_menu_down; }},
    };

    for (const key_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        for (size_t i = 0; i < saved_.size(); ++i)
        {
            *saved_[i] = values_[i];
        }
        if (c.setup)
        {
            c.setup();
        }
        mousewait = -100;
        OnRow(c.page, c.row);
        Choose();
        ASSERT_TRUE(KbdIsBinding);
        EXPECT_EQ(M_Responder(&c.event), c.consumed);
        EXPECT_TRUE(c.after());
        EXPECT_EQ(KbdIsBinding == 0, c.capture_ends);
        EXPECT_EQ(keyToBind == 0, c.capture_ends);
        EXPECT_EQ(itemOn, c.row);
        // The capture itself makes no sound.
        EXPECT_EQ(Sounds(), std::vector<int>{});
        KbdIsBinding = 0;
        menuactive = 0;
    }
}

TEST_F(Bindings, PendingCaptureFreezesTheCursorAndShowsQuestionMark)
{
    OnRow(&MK_Def_Keybinds_1, 0);
    Choose();
    // Pointer motion over another row does not move the cursor.
    menu_mouse_x = 40;
    menu_mouse_y = 18 + 9 * 4 + 2;
    Event(ev_mouse, 0, 3, 3);
    M_Ticker();
    EXPECT_EQ(itemOn, 0);
    // The ticker lit the cursor row: the glow colour is on top.
    EXPECT_TRUE(ValueDrawn(0, "?", CR_YELLOW_BRIGHT));
    MK_Def_Keybinds_1.menuitems[0].fade = 0;
    EXPECT_TRUE(ValueDrawn(0, "?", CR_YELLOW));
    EXPECT_STREQ(M_MakeBindName(0, 'w', BIND_KEY), "?");
    EXPECT_STREQ(M_MakeBindName(1, 'w', BIND_KEY), "W");
}

TEST_F(Bindings, RowsShowTheirKeysInTheirColours)
{
    key_up = 'w';
    key_up2 = KEY_UPARROW;
    key_down = 0;
    key_down2 = 's';
    key_left = 0;
    key_left2 = 0;
    key_right = 200;  // a code without a name
    key_right2 = 0;
    OnRow(&MK_Def_Keybinds_1, 11);
    EXPECT_TRUE(ValueDrawn(0, "W OR UP", CR_GREEN));
    EXPECT_TRUE(ValueDrawn(1, "S", CR_GREEN));
    EXPECT_TRUE(ValueDrawn(2, "---", CR_RED));
    EXPECT_TRUE(ValueDrawn(3, "---", CR_GREEN));
    EXPECT_EQ(Keybinds_Cur, 0);
}

TEST_F(Bindings, KeyNames)
{
    const struct
    {
        int key;
        const char *name;
    } cases[] = {
        {0, "---"},          {KEY_BACKSPACE, "BACKSP"}, {KEY_RALT, "ALT"},  {KEYP_0 + 7, "NUM7"},
        {KEYP_PERIOD, "NUM."}, {'q', "Q"},              {'`', "TILDE"},     {'\\', "\\"},
        {'\'', "'"},         {'+', "+"},                {KEY_INS, "INS"},   {1, "---"},
        {199, "HOME"},       {200, "---"},              {255, "PAUSE"},     {256, "---"},
    };
    for (const auto &c : cases)
    {
        EXPECT_STREQ(M_KeyName(c.key), c.name) << c.key;
    }
    itemOn = -1;
    const struct
    {
        int code, kind;
        const char *name;
    } bind_names[] = {
        {0, BIND_MOUSE, "LEFT"},     {4, BIND_MOUSE, "WHLDN"},    {5, BIND_MOUSE, "BTN6"},
        {9, BIND_MOUSE, "BTN10"},    {-1, BIND_MOUSE, "---"},     {10, BIND_GAMEPAD, "RSHOULDR"},
        {14, BIND_GAMEPAD, "DPAD_RT"}, {15, BIND_GAMEPAD, "PAD16"}, {19, BIND_GAMEPAD, "PAD20"},
        {-1, BIND_GAMEPAD, "---"},   {KEY_F12, BIND_KEY, "F12"},
    };
    for (const auto &c : bind_names)
    {
        EXPECT_STREQ(M_MakeBindName(0, c.code, c.kind), c.name) << c.code;
    }
}

TEST_F(Bindings, DelClearsTheCursorRowOfABindingPageOnly)
{
    key_up = 'w';
    key_up2 = KEY_UPARROW;
    OnRow(&MK_Def_Keybinds_1, 0);
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(key_up, 0);
    EXPECT_EQ(key_up2, 0);
    EXPECT_EQ(Sounds(), std::vector<int>{});

    // The reset row, a spacer and no row: consumed, nothing changes.
    for (int row : {13, 6, -1})
    {
        OnRow(&MK_Def_Keybinds_6, row);
        EXPECT_TRUE(Key(KEY_DEL)) << row;
    }
    EXPECT_EQ(key_pause, KEY_PAUSE);
    EXPECT_EQ(key_multi_msg, 't');

    OnRow(&MK_Def_MouseBinds, 0);
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(mousebfire, -1);
    EXPECT_EQ(mousebfire2, -1);
    OnRow(&MK_Def_MouseBinds, 11);
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(mousebstrafe, 1);

    // Elsewhere Del is not the menu's.
    OnRow(&MK_Def_Main, 0);
    EXPECT_FALSE(Key(KEY_DEL));
}

TEST_F(Bindings, ResetPromptsRestoreTheDefaultsOnlyOnConfirm)
{
    key_up = 'k';
    key_map_zoomin2 = 0;
    key_multi_msgplayer[3] = 0;
    OnRow(&MK_Def_Keybinds_6, 13);
    Choose();
    EXPECT_TRUE(messageToPrint);
    EXPECT_TRUE(messageFillBG);
    EXPECT_STREQ(messageString, "RESET KEYBOARD BINDINGS TO DEFAULT VALUES?\n\npress y or n.");
    Key('n');
    EXPECT_EQ(key_up, 'k');
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_6);

    Choose();
    Key('y');
    EXPECT_EQ(key_up, 'w');
    EXPECT_EQ(key_map_zoomin2, KEYP_PLUS);
    EXPECT_EQ(key_multi_msgplayer[3], 'r');
    EXPECT_TRUE(menuactive);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_6);

    mousebfire = 5;
    mousebnextweapon2 = 1;
    OnRow(&MK_Def_MouseBinds, 11);
    Choose();
    Key('y');
    EXPECT_EQ(mousebfire, 0);
    EXPECT_EQ(mousebnextweapon, 3);
    EXPECT_EQ(mousebnextweapon2, -1);
    EXPECT_EQ(currentMenu, &MK_Def_MouseBinds);
    EXPECT_TRUE(menuactive);

    // The gamepad reset puts the settings back too, but not the switch.
    joybfire = 7;
    joystick_x_axis = -1;
    joystick_look_dead_zone = 90;
    use_analog = 0;
    gamepad_enable = 0;
    OnRow(&MK_Def_GamepadBinds, 13);
    Choose();
    Key('y');
    EXPECT_EQ(joybfire, 0);
    EXPECT_EQ(joystick_x_axis, 2);
    EXPECT_EQ(joystick_strafe_axis, 0);
    EXPECT_EQ(joystick_look_dead_zone, 33);
    EXPECT_EQ(use_analog, 1);
    EXPECT_EQ(gamepad_enable, 0);
    EXPECT_EQ(currentMenu, &MK_Def_GamepadBinds);
}

TEST_F(Bindings, KeyPagesTurnAndReopenWhereLeft)
{
    OnRow(&MK_Def_Keybinds_1, 0);
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_6);
    Key(KEY_PGDN);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_1);
    Key(KEY_RIGHTARROW);
    Key(KEY_RIGHTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_3);
    Clear();
    M_Drawer();
    Key(KEY_ESCAPE);
    EXPECT_FALSE(menuactive);
    M_StartControlPanel();
    M_Choose_MK_Keybinds(0);
    EXPECT_EQ(currentMenu, &MK_Def_Keybinds_3);

    // The gamepad pages turn with PgUp and PgDn only.
    M_Choose_MK_GamepadBinds(0);
    EXPECT_EQ(currentMenu, &MK_Def_GamepadBinds);
    Key(KEY_PGUP);
    EXPECT_EQ(currentMenu, &MK_Def_GamepadSettings_2);
    Clear();
    M_Drawer();
    Key(KEY_LEFTARROW);
    EXPECT_EQ(currentMenu, &MK_Def_GamepadSettings_2);
    M_Choose_MK_GamepadBinds(0);
    EXPECT_EQ(currentMenu, &MK_Def_GamepadSettings_2);
}

// ---- Mouse capture ----

// A mouse event as the pump posts it: the button it reports and the bits
// held.
bool MouseEvent(MenuFixture *, int reported, int bits)
{
    SDL_mouseButton = reported;
    mousewait = -100;
    const event_t ev = {ev_mouse, bits, 0, 0, 0, 0};
    return M_Responder(&ev);
}

TEST_F(Bindings, MouseCaptureTakesTheWheelAndMovesButtons)
{
    // Choosing NEXT WEAPON and turning the wheel down moves WHLDN there.
    OnRow(&MK_Def_MouseBinds, 9);
    Choose();
    ASSERT_TRUE(MouseIsBinding);
    EXPECT_TRUE(MouseEvent(this, MOUSE_BIT_WHEELDOWN, 1 << MOUSE_BIT_WHEELDOWN));
    EXPECT_FALSE(MouseIsBinding);
    EXPECT_EQ(mousebnextweapon, 3);
    EXPECT_EQ(mousebnextweapon2, 4);
    EXPECT_EQ(mousebprevweapon, -1);
    EXPECT_TRUE(ValueDrawn(9, "WHLUP OR WHLDN", CR_GREEN));
    EXPECT_TRUE(ValueDrawn(8, "---", CR_RED));

    // The wheel's release half within the pause after a capture is not
    // the menu's.
    const event_t release = {ev_mouse, 0, 0, 0, 0, 0};
    EXPECT_FALSE(M_Responder(&release));

    // The left button pressed on FIRE/ATTACK (which holds it) unbinds it.
    OnRow(&MK_Def_MouseBinds, 0);
    Choose();
    EXPECT_TRUE(MouseEvent(this, MOUSE_BIT_LEFT, 1));
    EXPECT_EQ(mousebfire, -1);
    EXPECT_TRUE(ValueDrawn(0, "---", CR_RED));
}

TEST_F(Bindings, MouseCaptureEdgeCases)
{
    // Buttons 5..9 bind and are named from 6 up; the game sees them.
    OnRow(&MK_Def_MouseBinds, 3);
    Choose();
    EXPECT_TRUE(MouseEvent(this, 9, 1 << 9));
    EXPECT_EQ(mousebuse, 9);
    Choose();
    EXPECT_TRUE(MouseEvent(this, 5, 1 << 5));
    EXPECT_EQ(mousebuse2, 5);
    EXPECT_TRUE(ValueDrawn(3, "BTN10 OR BTN6", CR_GREEN));
    // The game reads every button the pump posts.
    EXPECT_GT(MAX_MOUSE_BUTTONS, 9);

    // A third button replaces the second.
    Choose();
    EXPECT_TRUE(MouseEvent(this, 2, 1 << 2));
    EXPECT_EQ(mousebuse, 9);
    EXPECT_EQ(mousebuse2, 2);
    EXPECT_EQ(mousebforward, -1);

    // Two buttons in one event: the one the pump reported last binds.
    OnRow(&MK_Def_MouseBinds, 4);
    Choose();
    EXPECT_TRUE(MouseEvent(this, 1, 1 | 2));
    EXPECT_EQ(mousebspeed, 1);
    EXPECT_EQ(mousebstrafe, -1);

    // Releasing one button while another is held binds nothing: the
    // capture waits for a press.
    OnRow(&MK_Def_MouseBinds, 6);
    Choose();
    EXPECT_FALSE(MouseEvent(this, 0, 2));
    EXPECT_TRUE(MouseIsBinding);
    // Motion with a button held, and motion alone, wait too.
    SDL_mouseButton = 0;
    EXPECT_FALSE(Event(ev_mouse, 1, 4, 0));
    EXPECT_FALSE(Event(ev_mouse, 0, 4, 4));
    EXPECT_TRUE(MouseIsBinding);
    EXPECT_EQ(itemOn, 6);
    EXPECT_EQ(mousebstrafeleft, -1);

    // A key press ends the capture unbound and goes on to the game.
    EXPECT_FALSE(Key('w'));
    EXPECT_FALSE(MouseIsBinding);
    EXPECT_EQ(btnToBind, 0);
    EXPECT_EQ(mousebstrafeleft, -1);

    // So does a gamepad event that makes a menu key.
    Choose();
    EXPECT_FALSE(Event(ev_joystick, 0, 0, 100));
    EXPECT_FALSE(MouseIsBinding);
    EXPECT_EQ(itemOn, 6);
}

// ---- Gamepad ----

// A virtual game controller opened by the input layer; its buttons are
// pressed through SDL and sampled by the input layer's poll.
class GamepadBindings : public Bindings
{
  protected:
    void SetUp() override
    {
        Bindings::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        device_ = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
        if (device_ < 0)
        {
            GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();
        }
        joystick_guid = const_cast<char *>("");
        joystick_index = -1;
        for (int i = 0; i < NUM_PHYSICAL_BUTTONS; ++i)
        {
            joystick_physical_buttons[i] = i;
        }
        gamepad_enable = 1;
        I_InitJoystick();
        ASSERT_NE(gamepad, nullptr);
        controller_refresh_wait = 1 << 30;
    }

    void TearDown() override
    {
        I_ShutdownGamepad();
        if (device_ >= 0)
        {
            SDL_JoystickDetachVirtual(device_);
        }
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        Bindings::TearDown();
    }

    // Holds exactly these controller buttons, samples the device and
    // offers the event to the menu; returns whether the menu used it.
    bool Hold(std::initializer_list<int> buttons)
    {
        SDL_Joystick *device = SDL_GameControllerGetJoystick(gamepad);
        for (int b = 0; b < 20; ++b)
        {
            SDL_JoystickSetVirtualButton(device, b, SDL_RELEASED);
        }
        for (int b : buttons)
        {
            SDL_JoystickSetVirtualButton(device, b, SDL_PRESSED);
        }
        SDL_GameControllerUpdate();
        joywait = -100;
        I_PollJoystick();
        event_t ev;
        bool used = false;
        int seen = 0;
        while (I_PopEvent(&ev))
        {
            if (ev.type == ev_joystick)
            {
                used = M_Responder(&ev);
                ++seen;
            }
        }
        EXPECT_EQ(seen, 1);
        return used;
    }

    int device_ = -1;
};

TEST_F(GamepadBindings, OnlyNewlyPressedButtonsAreCaptured)
{
    joybfire = 0;  // A chooses rows
    joybuse = 2;
    joybmenu = 6;
    OnRow(&MK_Def_GamepadBinds, 2);  // FIRE/ATTACK

    // A chooses the row and starts the capture; still held, it binds
    // nothing.
    EXPECT_TRUE(Hold({0}));
    EXPECT_TRUE(GamepadIsBinding);
    EXPECT_FALSE(Hold({0}));
    EXPECT_TRUE(GamepadIsBinding);
    EXPECT_EQ(itemOn, 2);

    // B pressed while A is held: B moves from STRAFE ON to FIRE.
    EXPECT_TRUE(Hold({0, 1}));
    EXPECT_FALSE(GamepadIsBinding);
    EXPECT_EQ(joybfire, 1);
    EXPECT_EQ(joybstrafe, -1);
    EXPECT_TRUE(ValueDrawn(2, "B", CR_GREEN));
    EXPECT_TRUE(ValueDrawn(3, "---", CR_RED));

    // B now chooses rows, but not while it is still held from the capture.
    itemOn = 4;
    EXPECT_FALSE(Hold({1}));
    EXPECT_FALSE(GamepadIsBinding);
    Hold({});
    EXPECT_TRUE(Hold({1}));
    EXPECT_TRUE(GamepadIsBinding);
    EXPECT_EQ(joyToBind, 2002);

    // Two buttons pressed together: the lower one binds. USE held X; Y and
    // START pressed at once give Y, taken off TOGGLE AUTOMAP.
    Hold({});
    EXPECT_TRUE(Hold({3, 6}));
    EXPECT_EQ(joybuse, 3);
    EXPECT_EQ(joybautomap, -1);
    EXPECT_EQ(joybmenu, 6);

    // The button a row holds, pressed again, unbinds it.
    Hold({});
    Hold({1});
    Hold({});
    EXPECT_TRUE(Hold({3}));
    EXPECT_EQ(joybuse, -1);
}

TEST_F(GamepadBindings, CaptureNeedsTheGamepadAndOtherInputLeavesIt)
{
    joybfire = 0;
    OnRow(&MK_Def_GamepadBinds, 5);

    // Esc ends a capture unbound and is not the menu's; other keys are
    // ignored and left alone.
    Choose();
    ASSERT_TRUE(GamepadIsBinding);
    EXPECT_FALSE(Key('w'));
    EXPECT_TRUE(GamepadIsBinding);
    EXPECT_FALSE(Key(KEY_ESCAPE));
    EXPECT_FALSE(GamepadIsBinding);
    EXPECT_EQ(joyToBind, 0);
    EXPECT_TRUE(menuactive);

    // Bits past the twenty buttons bind nothing.
    Choose();
    joybuttons_prev = 0;
    EXPECT_FALSE(Event(ev_joystick, 1 << 20));
    EXPECT_TRUE(GamepadIsBinding);
    GamepadIsBinding = 0;

    // Del clears a row only while the gamepad is on; it is consumed either
    // way.
    joybspeed = 4;
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(joybspeed, -1);
    joybspeed = 4;
    gamepad_enable = 0;
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(joybspeed, 4);

    // With the gamepad off the row does not capture.
    Choose();
    EXPECT_FALSE(GamepadIsBinding);
    EXPECT_TRUE(ValueDrawn(0, "OFF", CR_RED));
}

TEST_F(Bindings, WithoutAControllerNoCaptureStarts)
{
    gamepad_enable = 1;
    M_StringCopy(controller_name, "NOT CONNECTED", sizeof(controller_name));
    ASSERT_EQ(gamepad, nullptr);
    ASSERT_EQ(joystick, nullptr);
    OnRow(&MK_Def_GamepadBinds, 2);
    Choose();
    EXPECT_FALSE(GamepadIsBinding);
    joybfire = 0;
    EXPECT_TRUE(Key(KEY_DEL));
    EXPECT_EQ(joybfire, 0);
    Clear();
    M_Drawer();
    EXPECT_TRUE(GlyphIn(160 - M_StringWidth("NOT CONNECTED") / 2, 157, 'N', CR_DARKRED));
}

// ---- Gamepad settings ----

TEST_F(Bindings, GamepadSettingsStopAtTheirEnds)
{
    struct
    {
        menu_t *page;
        int row;
        int *variable;
        int before;
        int choice;
        int after;
        bool sound;
        const char *shown;
        int colour;
    } const cases[] = {
        {&MK_Def_GamepadSettings_1, 4, &joystick_x_axis, 0, 0, -1, true, "OFF", CR_RED},
        {&MK_Def_GamepadSettings_1, 4, &joystick_x_axis, -1, 0, -1, false, "OFF", CR_RED},
        {&MK_Def_GamepadSettings_1, 5, &joystick_y_axis, 7, 1, 7, false, "7", CR_GREEN},
        {&MK_Def_GamepadSettings_1, 6, &joystick_strafe_axis, 5, 1, 6, true, "6", CR_GREEN},
        {&MK_Def_GamepadSettings_1, 7, &joystick_look_axis, 3, -1, 3, false, "RIGHT Y", CR_GREEN},
        {&MK_Def_GamepadSettings_1, 1, &joystick_turn_sensitivity, 20, 1, 20, false, "20",
         CR_GREEN},
        {&MK_Def_GamepadSettings_1, 2, &joystick_move_sensitivity, 0, 0, 0, false, "0",
         CR_GREEN},
        {&MK_Def_GamepadSettings_2, 4, &joystick_x_dead_zone, 100, 1, 100, false, "100",
         CR_GREEN},
        {&MK_Def_GamepadSettings_2, 7, &joystick_look_dead_zone, 0, 1, 1, true, "1", CR_GREEN},
        // Stored values past the ends come back in range on any step.
        {&MK_Def_GamepadSettings_2, 5, &joystick_y_dead_zone, 500, -1, 100, true, "100",
         CR_GREEN},
        {&MK_Def_GamepadSettings_1, 4, &joystick_x_axis, 40, 0, 7, true, "7", CR_GREEN},
        {&MK_Def_GamepadSettings_1, 3, &joystick_look_sensitivity, -9, 1, 0, true, "0",
         CR_GREEN},
        // Toggles flip whatever the argument.
        {&MK_Def_GamepadSettings_1, 0, &use_analog, 1, 0, 0, false, "OFF", CR_RED},
        {&MK_Def_GamepadSettings_2, 2, &joystick_strafe_invert, 0, 1, 1, false, "ON", CR_GREEN},
        {&MK_Def_GamepadSettings_2, 3, &joystick_look_invert, 2, 0, 3, false, "ON", CR_GREEN},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.page->menuitems[c.row].name) + " " + std::to_string(c.before));
        OnRow(c.page, c.row);
        *c.variable = c.before;
        c.page->menuitems[c.row].handler(c.choice);
        EXPECT_EQ(*c.variable, c.after);
        EXPECT_EQ(Sounds(), c.sound ? std::vector<int>{sfx_stnmov} : std::vector<int>{});
        EXPECT_TRUE(ValueDrawn(c.row, c.shown, c.colour));
    }
    // An axis past the names is drawn as its number.
    OnRow(&MK_Def_GamepadSettings_1, 4);
    joystick_x_axis = 40;
    EXPECT_TRUE(ValueDrawn(4, "40", CR_GREEN));
}

}  // namespace
