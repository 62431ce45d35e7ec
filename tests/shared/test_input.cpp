// Keyboard, mouse, window and gamepad input: synthetic SDL events and SDL's
// virtual joysticks under the dummy video driver, a hand-wound clock, and
// the events that come out of the ring.

#include <unistd.h>

#include <cstring>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "d_loop.h"
#include "i_input.h"
#include "i_joystick.h"
#include "i_presses.h"
#include "i_timer.h"
#include "i_video.h"

namespace
{

// ---- Clock ----

uint64_t fake_counter;
uint32_t fake_ticks;

uint64_t FakeCounter() { return fake_counter; }
uint64_t FakeFrequency() { return 1000000000; }
uint32_t FakeTicks() { return fake_ticks; }

constexpr timer_source_t fake_source = {FakeCounter, FakeFrequency, FakeTicks};

void AdvanceMs(uint32_t ms)
{
    fake_counter += static_cast<uint64_t>(ms) * 1000000;
    fake_ticks += ms;
}

// ---- SDL events ----

void PushKey(uint32_t type, int scancode, int mod = KMOD_NONE, SDL_Keycode sym = 0, bool repeat = false)
{
    SDL_Event ev{};
    ev.type = type;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    ev.key.keysym.sym = sym;
    ev.key.keysym.mod = static_cast<uint16_t>(mod);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

void PushText(const char *text)
{
    SDL_Event ev{};
    ev.type = SDL_TEXTINPUT;
    strncpy(ev.text.text, text, sizeof(ev.text.text) - 1);
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

void PushButton(uint32_t type, int button)
{
    SDL_Event ev{};
    ev.type = type;
    ev.button.button = static_cast<uint8_t>(button);
    ev.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

void PushWheel(int x, int y)
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.x = x;
    ev.wheel.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

void PushMotion(int x, int y)
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

void PushWindowEvent(SDL_Window *window, int what, int data1 = 0, int data2 = 0)
{
    SDL_Event ev{};
    ev.type = SDL_WINDOWEVENT;
    ev.window.windowID = window != nullptr ? SDL_GetWindowID(window) : 9999;
    ev.window.event = static_cast<uint8_t>(what);
    ev.window.data1 = data1;
    ev.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&ev), 1);
}

std::vector<event_t> Drain()
{
    std::vector<event_t> out;
    event_t ev;
    while (I_PopEvent(&ev))
    {
        out.push_back(ev);
    }
    return out;
}

std::vector<event_t> PumpAndDrain()
{
    I_PumpEvents();
    return Drain();
}

class Input : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        fake_counter = 5000000000ull;
        fake_ticks = 1000;
        I_SetTimerSource(&fake_source);

        eventhead = eventtail = 0;
        initialized = 1;
        screen = nullptr;
        window_focused = 1;
        screenvisible = 1;
        usemouse = 1;
        nomouse = 0;
        screensaver_mode = 0;
        text_input_enabled = 1;
        vanilla_keyboard_mapping = 1;
        mouse_button_state = 0;
        SDL_mouseButton = 0;
        menu_mouse_allow = 0;
        menu_mouse_placed = {};
        volume_needs_update = 0;
        vid_uncapped_fps = 0;
        mouse_threshold = 10;
        mouse_acceleration = 2.0f;
        gamepad_enable = 0;
        joywait = 0;
        controller_refresh_wait = 0;
        I_ResetMouseAccel();
        I_ForgetHeldInput();
        I_ForgetWindowEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        I_ShutdownGamepad();
        I_ShutdownJoystick();
        initialized = 0;
        screen = nullptr;
        renderer = nullptr;
        I_SetTimerSource(nullptr);
        SDL_Quit();
    }
};

// ---- Key codes ----

// The key code table, written out by ranges: first scan code, last scan
// code, key code of the first (the following ones count up).
int ExpectedKeyCode(int scancode)
{
    static const struct
    {
        int first, last, code;
    } ranges[] = {
        {4, 29, 'a'},  {30, 38, '1'}, {39, 39, '0'},  {40, 40, 13},   {41, 41, 27},
        {42, 42, 127}, {43, 43, 9},   {44, 44, ' '},  {45, 45, '-'},  {46, 46, '='},
        {47, 47, '['}, {48, 48, ']'}, {49, 49, '\\'}, {51, 51, ';'},  {52, 52, '\''},
        {53, 53, '`'}, {54, 54, ','}, {55, 55, '.'},  {56, 56, '/'},  {57, 57, 186},
        {58, 67, 187}, {68, 69, 215}, {70, 70, 217},  {71, 71, 198},  {72, 72, 255},
        {73, 73, 210}, {74, 74, 199}, {75, 75, 201},  {76, 76, 211},  {77, 77, 207},
        {78, 78, 209}, {79, 79, 174}, {80, 80, 172},  {81, 81, 175},  {82, 82, 173},
        {83, 83, 197}, {84, 84, 250}, {85, 85, 253},  {86, 86, 252},  {87, 87, 251},
        {88, 88, 13},  {89, 97, 241}, {98, 98, 240},  {99, 99, 254},  {100, 100, 92},
        {103, 103, 61}, {224, 224, 157}, {228, 228, 157}, {225, 225, 182}, {229, 229, 182},
        {226, 226, 184}, {230, 230, 184},
    };
    for (const auto &r : ranges)
    {
        if (scancode >= r.first && scancode <= r.last)
        {
            return r.code + scancode - r.first;
        }
    }
    return 0;
}

TEST_F(Input, EveryScanCodeBecomesItsKeyCodeOrNothing)
{
    text_input_enabled = 0;
    for (int scancode = 0; scancode < SDL_NUM_SCANCODES; ++scancode)
    {
        SCOPED_TRACE(scancode);
        PushKey(SDL_KEYDOWN, scancode);
        PushKey(SDL_KEYUP, scancode);
        const std::vector<event_t> got = PumpAndDrain();
        const int code = ExpectedKeyCode(scancode);
        if (code == 0)
        {
            EXPECT_TRUE(got.empty());
            continue;
        }
        ASSERT_EQ(got.size(), 2u);
        EXPECT_EQ(got[0].type, ev_keydown);
        EXPECT_EQ(got[0].data1, code);
        EXPECT_EQ(got[0].data2, code);
        EXPECT_EQ(got[0].data3, 0);
        EXPECT_EQ(got[1].type, ev_keyup);
        EXPECT_EQ(got[1].data1, code);
        EXPECT_EQ(got[1].data2 | got[1].data3 | got[1].data4 | got[1].data5, 0);
    }
}

TEST_F(Input, ShiftTransformIsTheUsLayoutTable)
{
    uint8_t expected[128];
    for (int i = 0; i < 128; ++i)
    {
        expected[i] = static_cast<uint8_t>(i);
    }
    for (int c = 'a'; c <= 'z'; ++c)
    {
        expected[c] = static_cast<uint8_t>(c - 'a' + 'A');
    }
    const char digits[] = ")!@#$%^&*(";
    for (int d = 0; d < 10; ++d)
    {
        expected['0' + d] = static_cast<uint8_t>(digits[d]);
    }
    const int pairs[][2] = {{39, 34}, {44, 60}, {45, 95}, {46, 62}, {47, 63},
                            {59, 58}, {61, 43}, {92, 33}, {94, 34}, {96, 39}};
    for (const auto &p : pairs)
    {
        expected[p[0]] = static_cast<uint8_t>(p[1]);
    }
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_EQ(shiftxform[i], expected[i]) << "index " << i;
    }
}

TEST_F(Input, TypedCharactersFromKeyCodes)
{
    struct
    {
        int scancode;
        int mod;
        int text_input;
        int data1, data3;
    } cases[] = {
        {SDL_SCANCODE_2, KMOD_LSHIFT, 1, '2', '@'},
        {SDL_SCANCODE_2, KMOD_LSHIFT, 0, '2', 0},
        {SDL_SCANCODE_2, KMOD_NONE, 1, '2', '2'},
        {SDL_SCANCODE_A, KMOD_RSHIFT, 1, 'a', 'A'},
        {SDL_SCANCODE_BACKSLASH, KMOD_LSHIFT, 1, '\\', '!'},
        {SDL_SCANCODE_F1, KMOD_NONE, 1, KEY_F1, KEY_F1},
        {SDL_SCANCODE_F1, KMOD_LSHIFT, 1, KEY_F1, KEY_F1},  // no shifted form above 127
        {SDL_SCANCODE_LSHIFT, KMOD_LSHIFT, 1, KEY_RSHIFT, KEY_RSHIFT},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.scancode);
        text_input_enabled = c.text_input;
        PushKey(SDL_KEYDOWN, c.scancode, c.mod);
        const std::vector<event_t> got = PumpAndDrain();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].data1, c.data1);
        EXPECT_EQ(got[0].data2, c.data1);
        EXPECT_EQ(got[0].data3, c.data3);
    }
}

TEST_F(Input, TypedCharactersFromSdlTextInput)
{
    vanilla_keyboard_mapping = 0;
    I_TextInputOn();
    EXPECT_TRUE(SDL_IsTextInputActive());

    // The text event right behind the key gives the character; the text
    // event itself posts nothing.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_LSHIFT, SDLK_a);
    PushText("A");
    // Text that arrives after another event does not count.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_B, KMOD_NONE, SDLK_b);
    PushKey(SDL_KEYUP, SDL_SCANCODE_B, KMOD_NONE, SDLK_b);
    PushText("b");
    // Multi-byte text gives no character.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_E, KMOD_NONE, SDLK_e);
    PushText("\xc3\xa9");
    // Backspace and Return carry their own characters; keys whose symbol is
    // 128 or above carry no second value.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, KMOD_NONE, SDLK_BACKSPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_NONE, SDLK_RETURN);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_F2, KMOD_NONE, SDLK_F2);

    const std::vector<event_t> got = PumpAndDrain();
    struct
    {
        evtype_t type;
        int data1, data2, data3;
    } expected[] = {
        {ev_keydown, 'a', 'a', 'A'},       {ev_keydown, 'b', 'b', 0},
        {ev_keyup, 'b', 0, 0},             {ev_keydown, 'e', 'e', 0},
        {ev_keydown, KEY_BACKSPACE, 8, 127}, {ev_keydown, KEY_ENTER, 13, 13},
        {ev_keydown, KEY_F2, 0, 0},
    };
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, expected[i].type);
        EXPECT_EQ(got[i].data1, expected[i].data1);
        EXPECT_EQ(got[i].data2, expected[i].data2);
        EXPECT_EQ(got[i].data3, expected[i].data3);
    }

    // Without text input no character is attached and SDL's input stops.
    I_TextInputOff();
    EXPECT_FALSE(SDL_IsTextInputActive());
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE, SDLK_a);
    const std::vector<event_t> off = PumpAndDrain();
    ASSERT_EQ(off.size(), 1u);
    EXPECT_EQ(off[0].data2, 'a');
    EXPECT_EQ(off[0].data3, 0);
}

TEST_F(Input, TextInputSwitchLeavesSdlAloneWithVanillaMapping)
{
    SDL_StartTextInput();
    I_TextInputOff();
    EXPECT_EQ(text_input_enabled, 0);
    EXPECT_TRUE(SDL_IsTextInputActive());
    I_TextInputOn();
    EXPECT_EQ(text_input_enabled, 1);
}

TEST_F(Input, AltEnterTogglesFullScreenWithoutAKeyEvent)
{
    const int saved = vid_fullscreen;
    vid_fullscreen = 1;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
    PushKey(SDL_KEYUP, SDL_SCANCODE_LALT);
    const std::vector<event_t> got = PumpAndDrain();
    EXPECT_EQ(vid_fullscreen, 1);  // flipped twice
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].type, ev_keydown);
    EXPECT_EQ(got[0].data1, KEY_RALT);
    EXPECT_EQ(got[1].type, ev_keyup);  // the release of Enter is an ordinary key up
    EXPECT_EQ(got[1].data1, KEY_ENTER);
    EXPECT_EQ(got[2].type, ev_keyup);
    EXPECT_EQ(got[2].data1, KEY_RALT);

    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_RALT);
    EXPECT_TRUE(PumpAndDrain().empty());
    EXPECT_EQ(vid_fullscreen, 0);
    vid_fullscreen = saved;
}

TEST_F(Input, HeldAltEnterSwitchesOnceOnly)
{
    const int saved = vid_fullscreen;
    vid_fullscreen = 0;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);
    // An odd number of repeats: switching on each would end in a window.
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 0, true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT, 0, true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_KP_ENTER, KMOD_RALT, 0, true);
    // The repeats are not passed on as Enter presses either.
    EXPECT_TRUE(PumpAndDrain().empty());
    EXPECT_EQ(vid_fullscreen, 1);
    vid_fullscreen = saved;
}

TEST_F(Input, NothingIsPumpedBeforeTheVideoStarts)
{
    initialized = 0;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    EXPECT_TRUE(PumpAndDrain().empty());
    initialized = 1;
    EXPECT_EQ(PumpAndDrain().size(), 1u);
}

// ---- The ring ----

TEST_F(Input, FullRingDropsNewEventsAndKeepsQueuedOnes)
{
    for (int i = 0; i < MAXEVENTS + 10; ++i)
    {
        event_t ev = {ev_keydown, i, 0, 0, 0, 0};
        I_PostEvent(&ev);
    }
    std::vector<event_t> got = Drain();
    ASSERT_EQ(got.size(), static_cast<size_t>(MAXEVENTS - 1));
    for (int i = 0; i < MAXEVENTS - 1; ++i)
    {
        EXPECT_EQ(got[i].data1, i);
    }

    // The ring works on after wrapping.
    event_t ev = {ev_keyup, 7, 0, 0, 0, 0};
    I_PostEvent(&ev);
    got = Drain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, ev_keyup);
}

TEST_F(Input, EventFloodWaitsInSdlQueueUntilTheNextPump)
{
    // 100 presses and releases: more than the ring holds at once.
    for (int i = 0; i < 100; ++i)
    {
        PushKey(SDL_KEYDOWN, SDL_SCANCODE_A + i % 26);
        PushKey(SDL_KEYUP, SDL_SCANCODE_A + i % 26);
    }
    std::vector<event_t> all;
    int pumps = 0;
    for (;;)
    {
        std::vector<event_t> got = PumpAndDrain();
        if (got.empty())
        {
            break;
        }
        EXPECT_LT(got.size(), static_cast<size_t>(MAXEVENTS));
        all.insert(all.end(), got.begin(), got.end());
        ++pumps;
    }
    EXPECT_GT(pumps, 1);
    ASSERT_EQ(all.size(), 200u);
    for (int i = 0; i < 100; ++i)
    {
        EXPECT_EQ(all[2 * i].type, ev_keydown);
        EXPECT_EQ(all[2 * i + 1].type, ev_keyup);
        EXPECT_EQ(all[2 * i].data1, 'a' + i % 26);
        EXPECT_EQ(all[2 * i + 1].data1, 'a' + i % 26);
    }
}

// ---- Mouse buttons and wheel ----

TEST_F(Input, MouseButtonsAndWheelBecomeButtonStateEvents)
{
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT);
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE);
    PushButton(SDL_MOUSEBUTTONDOWN, 4);
    PushButton(SDL_MOUSEBUTTONDOWN, 8);
    PushButton(SDL_MOUSEBUTTONDOWN, 9);  // no bit: nothing
    PushWheel(0, 2);                     // up
    PushWheel(3, 0);                     // horizontal only: counts as down
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);
    const std::vector<event_t> got = PumpAndDrain();

    const int expected[] = {0x001, 0x003, 0x007, 0x027, 0x227, 0x22f, 0x227, 0x237, 0x227, 0x226};
    ASSERT_EQ(got.size(), std::size(expected));
    for (size_t i = 0; i < got.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(got[i].type, ev_mouse);
        EXPECT_EQ(got[i].data1, expected[i]);
        EXPECT_EQ(got[i].data2 | got[i].data3 | got[i].data4 | got[i].data5, 0);
    }
    EXPECT_EQ(mouse_button_state, 0x226);
    EXPECT_EQ(SDL_mouseButton, 0);

    PushWheel(0, 1);
    PumpAndDrain();
    EXPECT_EQ(SDL_mouseButton, 3);
}

// What a message on screen takes from the ring: SDL's repeats of a held
// key are no press, a mouse event presses only the buttons it adds, and
// after the press that ended a message its repeats are passed over until
// the key is released.
TEST_F(Input, MessagesSeeOnlyPressesMadeAnew)
{
    event_t ev;
    event_t seen;
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, 0, true);
    I_PumpEvents();
    ASSERT_TRUE(I_PopEvent(&ev));
    EXPECT_TRUE(I_MessageSees(&ev, &seen)) << "the press";
    ASSERT_TRUE(I_PopEvent(&ev));
    EXPECT_FALSE(I_MessageSees(&ev, &seen)) << "SDL's repeat";
    const event_t made = {ev_keydown, KEY_SPACE, KEY_SPACE, 0, 0, 1};
    EXPECT_TRUE(I_MessageSees(&made, &seen)) << "an event the ring never handed out";

    // Mouse: as the pump posts buttons, and motion with a button held.
    const struct
    {
        event_t posted;
        int pressed;
    } mouse[] = {
        {{ev_mouse, 1, 0, 0, 0, 0}, 1},  // left pressed
        {{ev_mouse, 1, 7, -2, 0, 0}, 0}, // moved with left held
        {{ev_mouse, 3, 0, 0, 0, 0}, 2},  // right pressed while left is held
        {{ev_mouse, 2, 0, 0, 0, 0}, 0},  // left released
        {{ev_mouse, 0, 0, 0, 0, 0}, 0},  // right released
        {{ev_mouse, 8, 0, 0, 0, 0}, 8},  // wheel up
    };
    for (const auto &m : mouse)
    {
        SCOPED_TRACE(m.posted.data1);
        I_PostEvent(&m.posted);
        ASSERT_TRUE(I_PopEvent(&ev));
        ASSERT_TRUE(I_MessageSees(&ev, &seen));
        EXPECT_EQ(seen.data1, m.pressed);
        EXPECT_EQ(seen.data2, m.posted.data2);
    }

    // The press that ended a message: its repeats never come out, its
    // release and the next press do; other keys pass all along.
    I_HoldBackRepeats(KEY_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, 0, true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W, KMOD_NONE, 0, true);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, 0, true);
    PushKey(SDL_KEYUP, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_SPACE, KMOD_NONE, 0, true);
    const std::vector<event_t> got = PumpAndDrain();
    ASSERT_EQ(got.size(), 4u);
    EXPECT_EQ(got[0].type, ev_keydown);
    EXPECT_EQ(got[0].data1, 'w');
    EXPECT_EQ(got[1].type, ev_keyup);
    EXPECT_EQ(got[2].type, ev_keydown);
    EXPECT_EQ(got[3].type, ev_keydown) << "repeats of a later press are the game's";
}

TEST_F(Input, MouseButtonsIgnoredWhenTheMouseIsNotInUse)
{
    struct
    {
        int use, no, focused;
    } cases[] = {{0, 0, 1}, {1, 1, 1}, {1, 0, 0}};
    for (const auto &c : cases)
    {
        usemouse = c.use;
        nomouse = c.no;
        window_focused = c.focused;
        PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
        PushWheel(0, 1);
        EXPECT_TRUE(PumpAndDrain().empty());
        EXPECT_EQ(mouse_button_state, 0);
    }
}

// ---- Window events ----

class InputWindow : public Input
{
  protected:
    void SetUp() override
    {
        Input::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        window = SDL_CreateWindow("input", 0, 0, 640, 400, 0);
        ASSERT_NE(window, nullptr) << SDL_GetError();
        screen = window;
        // A move or the maximised state an earlier case left must not
        // reach this window.
        I_ForgetWindowEvents();
        saved_fullscreen = vid_fullscreen;
        saved_aspect = vid_aspect_ratio_correct;
        saved_width = SCREENWIDTH;
        saved_height = SCREENHEIGHT;
        vid_fullscreen = 0;
        SDL_PumpEvents();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override
    {
        vid_fullscreen = saved_fullscreen;
        vid_aspect_ratio_correct = saved_aspect;
        SCREENWIDTH = saved_width;
        SCREENHEIGHT = saved_height;
        if (renderer != nullptr)
        {
            SDL_DestroyRenderer(renderer);
        }
        SDL_DestroyWindow(window);
        Input::TearDown();
    }

    SDL_Window *window = nullptr;
    int saved_fullscreen = 0;
    int saved_aspect = 0;
    int saved_width = 0;
    int saved_height = 0;
};

TEST_F(InputWindow, WindowEventsUpdateTheWindowState)
{
    PushWindowEvent(window, SDL_WINDOWEVENT_MINIMIZED);
    PumpAndDrain();
    EXPECT_EQ(screenvisible, 0);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PumpAndDrain();
    EXPECT_EQ(screenvisible, 1);

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PumpAndDrain();
    EXPECT_EQ(window_focused, 0);
    EXPECT_EQ(volume_needs_update, 1);
    volume_needs_update = 0;
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpAndDrain();
    EXPECT_EQ(window_focused, 1);
    EXPECT_EQ(volume_needs_update, 1);

    need_resize = 0;
    const uint32_t before = SDL_GetTicks();
    PushWindowEvent(window, SDL_WINDOWEVENT_RESIZED, 800, 500);
    PumpAndDrain();
    EXPECT_EQ(need_resize, 1);
    EXPECT_GE(last_resize_time, before);
    need_resize = 0;

    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 120, 80);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 120);
    EXPECT_EQ(vid_window_position_y, 80);
    vid_fullscreen = 1;  // full screen keeps the saved window position
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 0, 0);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 120);
    vid_fullscreen = 0;

    // Events of another window change nothing and post nothing.
    PushWindowEvent(nullptr, SDL_WINDOWEVENT_MINIMIZED);
    PushWindowEvent(nullptr, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(PumpAndDrain().empty());
    EXPECT_EQ(screenvisible, 1);
    EXPECT_EQ(window_focused, 1);
}

// A manager maximising the window may move it before the window learns
// of the state: those moves are not the plain window's place, which is
// what a later start opens at.
TEST_F(InputWindow, MovesJustBeforeMaximisingKeepThePlace)
{
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);  // no move of earlier tests pending
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PumpAndDrain();
    vid_window_position_x = 200;
    vid_window_position_y = 150;
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 199, 150);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 199, 19);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 199);
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 200);
    EXPECT_EQ(vid_window_position_y, 150);

    // Restored, the window is plain again and its moves count.
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 240, 160);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 240);
    EXPECT_EQ(vid_window_position_y, 160);
}

// A manager restoring one side at a time passes a half-maximised place
// before it announces the way back, and SDL may read the window as plain
// by then: the place before maximising stays, and the place the window
// ends at once restored wins.
TEST_F(InputWindow, MovesBeforeTheWayBackFromMaximisedKeepThePlace)
{
    vid_window_position_x = 100;
    vid_window_position_y = 80;
    PushWindowEvent(window, SDL_WINDOWEVENT_MAXIMIZED);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 0, 19);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 1, 80);
    PushWindowEvent(window, SDL_WINDOWEVENT_RESTORED);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 100);
    EXPECT_EQ(vid_window_position_y, 80);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 1, 80);
    PushWindowEvent(window, SDL_WINDOWEVENT_MOVED, 140, 90);
    PumpAndDrain();
    EXPECT_EQ(vid_window_position_x, 140);
    EXPECT_EQ(vid_window_position_y, 90);
}

// A release made while another window has the focus never arrives: the
// pump lets go of the held keys and buttons itself when the focus leaves,
// ahead of what comes after, and nothing stays held once it returns.
TEST_F(InputWindow, FocusLossReleasesHeldKeysAndButtons)
{
    PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_A);
    PushKey(SDL_KEYUP, SDL_SCANCODE_A);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT);  // elsewhere: not taken
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_D);
    const std::vector<event_t> got = PumpAndDrain();
    ASSERT_EQ(got.size(), 7u);
    EXPECT_EQ(got[4].type, ev_keyup);
    EXPECT_EQ(got[4].data1, 'w');
    EXPECT_EQ(got[5].type, ev_mouse);
    EXPECT_EQ(got[5].data1, 0);
    EXPECT_EQ(got[6].type, ev_keydown);
    EXPECT_EQ(got[6].data1, 'd');
    EXPECT_EQ(mouse_button_state, 0);

    // Nothing held: a focus loss posts nothing.
    PushKey(SDL_KEYUP, SDL_SCANCODE_D);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_EQ(PumpAndDrain().size(), 1u);
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    PumpAndDrain();
}

// The position follows every motion, whether the menus let the pointer
// move the highlight or not, and with or without focus: a position kept
// from before would let the wheel or a click act on a row the pointer left.
TEST_F(InputWindow, MenuPointerFollowsEveryMotion)
{
    vid_aspect_ratio_correct = 1;
    const struct
    {
        int allow, focused;
    } gates[] = {{0, 1}, {1, 0}, {0, 0}};
    for (const auto &g : gates)
    {
        menu_mouse_allow = g.allow;
        window_focused = g.focused;
        menu_mouse_x = menu_mouse_y = -1;
        PushMotion(100, 240);
        EXPECT_TRUE(PumpAndDrain().empty());
        EXPECT_EQ(menu_mouse_x, 100);
        EXPECT_EQ(menu_mouse_y, 200);
    }

    window_focused = 1;
    menu_mouse_allow = 1;
    struct
    {
        int aspect, x, y, want_x, want_y;
    } cases[] = {
        {1, 100, 240, 100, 200},
        {1, 10, 479, 10, 399},
        {2, 10, 479, 10, 479},
        // Without aspect correction: window pixels scaled to the frame
        // buffer, clamped to the window.
        {0, 700, 399, 319, 199},
        {0, -5, 100, 0, 50},
    };
    SCREENWIDTH = 320;
    SCREENHEIGHT = 200;
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.x);
        vid_aspect_ratio_correct = c.aspect;
        PushMotion(c.x, c.y);
        EXPECT_TRUE(PumpAndDrain().empty());
        EXPECT_EQ(menu_mouse_x, c.want_x);
        EXPECT_EQ(menu_mouse_y, c.want_y);
    }
}

int motion_x;
int motion_y;

// The pointer the game put back in the window as it let it go: the motion
// of positions left from before (the warp's own motion not yet come) and
// of the warp itself posts nothing; the first move away from the place is
// the player's. A warp that never arrives holds motion back only briefly.
TEST_F(InputWindow, PointerTheGamePlacedMovesNothingUntilThePlayerMovesIt)
{
    I_SetRelativeMouseSource([](int *x, int *y) {
        *x = motion_x;
        *y = motion_y;
        motion_x = motion_y = 0;
    });
    // The pointer at (x, y) after a motion of dx across; true when the pump
    // posted motion for it.
    const auto moved_to = [this](int x, int y, int dx) {
        SDL_WarpMouseInWindow(window, x, y);
        motion_x = dx;
        for (const event_t &ev : PumpAndDrain())
        {
            if (ev.type == ev_mouse && (ev.data2 != 0 || ev.data3 != 0))
            {
                return true;
            }
        }
        return false;
    };
    moved_to(50, 60, 0);
    menu_mouse_placed = {true, false, 200, 150, SDL_GetTicks()};
    EXPECT_FALSE(moved_to(40, 60, -10)) << "a position from before the warp";
    EXPECT_FALSE(moved_to(200, 150, 160)) << "the warp's own motion";
    EXPECT_FALSE(moved_to(200, 150, 3)) << "still at the place";
    EXPECT_TRUE(moved_to(201, 150, 1)) << "the player's move";
    EXPECT_FALSE(menu_mouse_placed.held);
    EXPECT_TRUE(moved_to(200, 150, -1)) << "back at the place, by the player";

    menu_mouse_placed = {true, false, 300, 150, SDL_GetTicks()};
    EXPECT_FALSE(moved_to(250, 150, 5));
    SDL_Delay(600);
    moved_to(260, 150, 10);
    EXPECT_TRUE(moved_to(270, 150, 10)) << "the warp never came";
    I_SetRelativeMouseSource(nullptr);
}

int frame_x;
int frame_y;

TEST_F(Input, FrameAfterThePumpReplaysThePumpedMotionOnce)
{
    const input_game_hooks_t hooks = {
        nullptr,
        [](int x, int y) {
            frame_x += x;
            frame_y += y;
        },
        nullptr,
    };
    I_RegisterInputHooks(&hooks);
    // Relative motion as SDL would report it: what moved since the last
    // reading.
    I_SetRelativeMouseSource([](int *x, int *y) {
        *x = motion_x;
        *y = motion_y;
        motion_x = motion_y = 0;
    });
    frame_x = frame_y = 0;

    // The tic's pump takes the motion and posts it.
    motion_x = 7;
    motion_y = 3;
    std::vector<event_t> got = PumpAndDrain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data2, 7);
    EXPECT_EQ(got[0].data3, -3);
    EXPECT_EQ(newfastmouse, 1);

    // The next frame reads nothing new and gets the pumped motion once.
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 7);
    EXPECT_EQ(frame_y, -3);
    EXPECT_EQ(newfastmouse, 0);
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 7);

    // A frame's own motion is added as it is, once.
    motion_x = -4;
    motion_y = 2;
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 3);
    EXPECT_EQ(frame_y, -5);
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 3);

    // A pump without motion flags nothing.
    EXPECT_TRUE(PumpAndDrain().empty());
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 3);

    // Without the mouse in use nothing is read or replayed.
    motion_x = 9;
    PumpAndDrain();
    window_focused = 0;
    I_ReadMouseFrame();
    EXPECT_EQ(frame_x, 3);

    I_SetRelativeMouseSource(nullptr);
    const input_game_hooks_t none = {nullptr, nullptr, nullptr};
    I_RegisterInputHooks(&none);
}

TEST_F(Input, QuitRequestPostsAQuitEvent)
{
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    const std::vector<event_t> got = PumpAndDrain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].type, ev_quit);
}

TEST_F(Input, QuitRequestInScreensaverModeEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            screensaver_mode = 1;
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            I_PumpEvents();
            fprintf(stderr, "still running\n");
            _exit(3);
        },
        ::testing::ExitedWithCode(0), "");
}

// ---- Mouse acceleration ----

TEST_F(Input, CappedAccelerationMultipliesMotionBeyondTheThreshold)
{
    struct
    {
        int reading;
        double result;
    } cases[] = {{8, 8}, {10, 10}, {15, 20}, {-15, -20}, {11, 12}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.reading);
        UpdateMouseAccel(c.reading, 0);
        EXPECT_DOUBLE_EQ(I_AccelerateMouse(c.reading), c.result);
    }
    // The decision looks at the latest reading, not at the motion passed in.
    UpdateMouseAccel(3, 0);
    EXPECT_DOUBLE_EQ(I_AccelerateMouse(15), 15);
}

TEST_F(Input, UncappedAccelerationLooksAtTheLast28Milliseconds)
{
    vid_uncapped_fps = 1;
    UpdateMouseAccel(0, 0);

    // Two readings 1 ms apart: together above the threshold, and only the
    // threshold's share of 1 ms stays unaccelerated.
    AdvanceMs(100);
    UpdateMouseAccel(10, 0);
    AdvanceMs(1);
    UpdateMouseAccel(5, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(I_AccelerateMouse(5)), (5 - 0.35f) * 2 + 0.35f);

    // Same millisecond: no unaccelerated share at all.
    UpdateMouseAccel(1, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(I_AccelerateMouse(5)), 10.0f);

    // After a pause the window holds only the new reading.
    AdvanceMs(29);
    UpdateMouseAccel(5, 0);
    EXPECT_DOUBLE_EQ(I_AccelerateMouse(5), 5);
    AdvanceMs(40);
    UpdateMouseAccel(12, 0);
    EXPECT_FLOAT_EQ(static_cast<float>(I_AccelerateMouse(12)), (12 - 10.0f) * 2 + 10.0f);

    // A reading stays counted for exactly 28 ms.
    AdvanceMs(40);
    UpdateMouseAccel(0, 0);
    AdvanceMs(1);
    UpdateMouseAccel(20, 0);
    for (int ms = 1; ms <= 27; ++ms)
    {
        AdvanceMs(1);
        UpdateMouseAccel(0, 0);
        ASSERT_GT(I_AccelerateMouse(20), 20) << ms;
    }
    AdvanceMs(1);
    UpdateMouseAccel(0, 0);
    EXPECT_DOUBLE_EQ(I_AccelerateMouse(20), 20);

    // Several milliseconds at once slide the window as far.
    AdvanceMs(40);
    UpdateMouseAccel(0, 0);
    AdvanceMs(1);
    UpdateMouseAccel(20, 0);
    AdvanceMs(27);
    UpdateMouseAccel(0, 0);
    EXPECT_GT(I_AccelerateMouse(20), 20);
    AdvanceMs(1);
    UpdateMouseAccel(0, 0);
    EXPECT_DOUBLE_EQ(I_AccelerateMouse(20), 20);
}

TEST_F(Input, VerticalMotionIsNotAccelerated)
{
    UpdateMouseAccel(0, 50);
    EXPECT_DOUBLE_EQ(I_AccelerateMouseY(50), 50);
    EXPECT_DOUBLE_EQ(I_AccelerateMouseY(-7), -7);
}

TEST_F(Input, AccelerationSettingsAreLimitedToTheMenuRanges)
{
    struct
    {
        float acceleration;
        int threshold;
        int reading;
        double result;
    } cases[] = {
        {NAN, 10, 15, 20},           // unreadable factor: the default
        {1e30f, 10, 15, 35},         // factor 5 at most
        {0.0f, 10, 15, 15},          // factor 1 at least
        {2.0f, -4, 3, 6},            // threshold 0 at least
        {2.0f, 1000, 40, 48},        // threshold 32 at most
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.reading);
        mouse_acceleration = c.acceleration;
        mouse_threshold = c.threshold;
        UpdateMouseAccel(c.reading, 0);
        EXPECT_DOUBLE_EQ(I_AccelerateMouse(c.reading), c.result);
    }
}

int hook_blocked;
int hook_prep_calls;
int hook_x;
int hook_y;

TEST_F(Input, PerFrameReadingFeedsTheGameUnlessBlocked)
{
    hook_blocked = 1;
    hook_prep_calls = 0;
    const input_game_hooks_t hooks = {
        [] { return hook_blocked; },
        [](int x, int y) {
            hook_x += x;
            hook_y += y;
        },
        [] { ++hook_prep_calls; },
    };
    I_RegisterInputHooks(&hooks);
    I_ReadMouseFrame();
    EXPECT_EQ(hook_prep_calls, 0);
    hook_blocked = 0;
    I_ReadMouseFrame();
    EXPECT_EQ(hook_prep_calls, 1);

    const input_game_hooks_t none = {nullptr, nullptr, nullptr};
    I_RegisterInputHooks(&none);
    I_ReadMouseFrame();
    EXPECT_EQ(hook_prep_calls, 1);
}

// ---- Gamepad and joystick ----

class Gamepad : public Input
{
  protected:
    void SetUp() override
    {
        Input::SetUp();
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        joystick_guid = const_cast<char *>("");
        joystick_index = -1;
        joystick_x_axis = 0;
        joystick_y_axis = 1;
        joystick_strafe_axis = -1;
        joystick_look_axis = -1;
        joystick_x_invert = joystick_y_invert = joystick_strafe_invert = joystick_look_invert = 0;
        joystick_x_dead_zone = joystick_y_dead_zone = 33;
        joystick_strafe_dead_zone = joystick_look_dead_zone = 33;
        for (int i = 0; i < NUM_PHYSICAL_BUTTONS; ++i)
        {
            joystick_physical_buttons[i] = i;
        }
        gamepad_enable = 1;
        I_GetTime();  // takes the clock's base
        AdvanceMs(1000);
    }

    // Attaches a virtual device; false when SDL has no virtual joysticks.
    bool Attach(SDL_JoystickType type, int axes, int buttons, int hats)
    {
        device_index = SDL_JoystickAttachVirtual(type, axes, buttons, hats);
        return device_index >= 0;
    }

    // The SDL joystick behind the open device, for setting its inputs.
    SDL_Joystick *Device()
    {
        return gamepad != nullptr ? SDL_GameControllerGetJoystick(gamepad) : joystick;
    }

    // The joystick event of one pump.
    event_t Sample()
    {
        AdvanceMs(30);
        std::vector<event_t> got = PumpAndDrain();
        event_t none = {ev_keydown, -1, -1, -1, -1, -1};
        for (const event_t &ev : got)
        {
            if (ev.type == ev_joystick)
            {
                return ev;
            }
        }
        return none;
    }

    int device_index = -1;
};

#define ATTACH_OR_SKIP(type, axes, buttons, hats)                           \
    do                                                                      \
    {                                                                       \
        if (!Attach(type, axes, buttons, hats))                             \
        {                                                                   \
            GTEST_SKIP() << "no virtual joysticks: " << SDL_GetError();     \
        }                                                                   \
    } while (0)

TEST_F(Gamepad, ControllerAxesFollowDeadZoneAndInversion)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);
    EXPECT_STRNE(controller_name, "NOT CONNECTED");
    EXPECT_EQ(strlen(joystick_guid), 32u);
    EXPECT_EQ(joystick_index, device_index);

    joystick_strafe_axis = 2;
    joystick_look_axis = 3;
    joystick_look_invert = 1;
    joystick_strafe_dead_zone = 50;
    struct
    {
        int value, turn, look, strafe;
    } cases[] = {
        {10812, 0, 0, 0},
        {10813, 21626, -21626, 0},
        {-10812, 0, 0, 0},
        {-10813, -21626, 21626, 0},
        {16384, 32768, -32768, 32768},
        {32767, 65534, -65534, 65534},
        {-32768, -65536, 65536, -65536},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.value);
        SDL_JoystickSetVirtualAxis(Device(), 0, static_cast<int16_t>(c.value));
        SDL_JoystickSetVirtualAxis(Device(), 2, static_cast<int16_t>(c.value));
        SDL_JoystickSetVirtualAxis(Device(), 3, static_cast<int16_t>(c.value));
        const event_t ev = Sample();
        ASSERT_EQ(ev.type, ev_joystick);
        EXPECT_EQ(ev.data2, c.turn);
        EXPECT_EQ(ev.data3, 0);
        EXPECT_EQ(ev.data4, c.strafe);
        EXPECT_EQ(ev.data5, c.look);
    }

    // An unused axis and an axis number the controller lacks read 0.
    joystick_x_axis = -1;
    joystick_look_axis = 9;
    const event_t ev = Sample();
    EXPECT_EQ(ev.data2, 0);
    EXPECT_EQ(ev.data5, 0);
}

TEST_F(Gamepad, ControllerButtonsFollowThePhysicalButtonMap)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);

    // Nothing pressed still posts a sample.
    event_t ev = Sample();
    ASSERT_EQ(ev.type, ev_joystick);
    EXPECT_EQ(ev.data1, 0);

    // Virtual button 0 reads device button 3, virtual 1 the left trigger,
    // virtual 2 a button number that does not exist.
    joystick_physical_buttons[0] = 3;
    joystick_physical_buttons[1] = 21;
    joystick_physical_buttons[2] = -4;
    joystick_physical_buttons[3] = 99;
    SDL_JoystickSetVirtualButton(Device(), 3, 1);
    // Virtual 11 always reads controller button 11, whatever the map says.
    SDL_JoystickSetVirtualButton(Device(), 11, 1);
    SDL_JoystickSetVirtualAxis(Device(), 4, -25058);
    SDL_PumpEvents();
    ASSERT_EQ(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 3854);
    ev = Sample();
    EXPECT_EQ(ev.data1, (1 << 0) | (1 << 11));

    SDL_JoystickSetVirtualAxis(Device(), 4, -25057);
    SDL_PumpEvents();
    ASSERT_EQ(SDL_GameControllerGetAxis(gamepad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), 3855);
    ev = Sample();
    EXPECT_EQ(ev.data1, (1 << 0) | (1 << 1) | (1 << 11));
}

// A release made while another window has the focus is not the game's to
// see, as for keys: when the focus leaves with a button and the stick held,
// the pump posts a sample with nothing held at once (even while joywait
// keeps it from sampling), the pad reads as nothing until the focus comes
// back, and a focus loss with nothing held posts nothing.
TEST_F(Gamepad, FocusLossReleasesThePad)
{
    // SDL itself would drop the virtual presses of a window without focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window *window = SDL_CreateWindow("input", 0, 0, 640, 400, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    screen = window;
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);
    const auto nothing_held = [](const event_t &ev) {
        return ev.type == ev_joystick && ev.data1 == 0 && ev.data2 == 0 && ev.data3 == 0 && ev.data4 == 0 &&
               ev.data5 == 0;
    };

    SDL_JoystickSetVirtualButton(Device(), 0, 1);
    SDL_JoystickSetVirtualAxis(Device(), 0, 20000);
    event_t ev = Sample();
    EXPECT_EQ(ev.data1, 1);
    EXPECT_EQ(ev.data2, 40000);

    joywait = I_GetTime() + 100;
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    std::vector<event_t> got = PumpAndDrain();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_TRUE(nothing_held(got[0]));
    joywait = 0;
    EXPECT_TRUE(nothing_held(Sample()));

    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
    ev = Sample();
    EXPECT_EQ(ev.data1, 1);
    EXPECT_EQ(ev.data2, 40000);

    SDL_JoystickSetVirtualButton(Device(), 0, 0);
    SDL_JoystickSetVirtualAxis(Device(), 0, 0);
    EXPECT_TRUE(nothing_held(Sample()));
    joywait = I_GetTime() + 100;
    PushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
    EXPECT_TRUE(PumpAndDrain().empty());

    screen = nullptr;
    SDL_DestroyWindow(window);
    SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS);
}

TEST_F(Gamepad, SamplesOnlyWhenEnabledAndPastJoywait)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);

    gamepad_enable = 0;
    EXPECT_NE(Sample().type, ev_joystick);
    gamepad_enable = 1;
    joywait = I_GetTime() + 10;
    EXPECT_NE(Sample().type, ev_joystick);  // 1 tic later
    AdvanceMs(400);
    EXPECT_EQ(Sample().type, ev_joystick);
}

TEST_F(Gamepad, ControllerThatDisappearsIsDroppedAndFoundAgain)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);
    const std::string guid = joystick_guid;
    const std::string name = controller_name;
    SDL_JoystickSetVirtualAxis(Device(), 0, 20000);
    EXPECT_EQ(Sample().data2, 40000);

    // Unplugged mid-game: the device event drops it; no more samples, and
    // keys still come through.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0);
    PushKey(SDL_KEYDOWN, SDL_SCANCODE_W);
    AdvanceMs(30);
    const std::vector<event_t> got = PumpAndDrain();
    EXPECT_EQ(gamepad, nullptr);
    EXPECT_STREQ(controller_name, "NOT CONNECTED");
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].data1, 'w');
    EXPECT_NE(Sample().type, ev_joystick);
    EXPECT_EQ(joystick_guid, guid);  // the device stays preferred

    // Plugged in again: opened on the device event.
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    const event_t ev = Sample();
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(controller_name, name);
    EXPECT_EQ(ev.type, ev_joystick);
}

TEST_F(Gamepad, PeriodicRecheckNoticesALostController)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(Sample().type, ev_joystick);
    const int due = controller_refresh_wait;
    EXPECT_GT(due, I_GetTime());

    // The removal events are lost; the re-check every 105 tics still finds out.
    ASSERT_EQ(SDL_JoystickDetachVirtual(device_index), 0);
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    AdvanceMs(3000);
    EXPECT_NE(Sample().type, ev_joystick);
    EXPECT_EQ(gamepad, nullptr);
    EXPECT_STREQ(controller_name, "NOT CONNECTED");
    EXPECT_GT(controller_refresh_wait, due);
}

// With gamepads off the start-up opens nothing and leaves the controller
// subsystem unstarted; switched on, the first sample opens the device.
TEST_F(Gamepad, OpenedOnlyOnceGamepadsAreOn)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    gamepad_enable = 0;
    I_InitJoystick();
    EXPECT_EQ(gamepad, nullptr);
    EXPECT_EQ(joystick, nullptr);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_NE(Sample().type, ev_joystick);
    EXPECT_EQ(gamepad, nullptr);

    gamepad_enable = 1;
    EXPECT_EQ(Sample().type, ev_joystick);
    EXPECT_NE(gamepad, nullptr);
    EXPECT_EQ(joystick_index, device_index);
}

TEST_F(Gamepad, PlainJoystickButtonPairsAndHats)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    joystick_x_axis = JOY_BUTTON_AXIS + 5 * 256 + 4;
    joystick_y_axis = JOY_HAT_AXIS + JOY_HAT_HORIZONTAL * 256 + 0;
    joystick_strafe_axis = JOY_HAT_AXIS + JOY_HAT_VERTICAL * 256 + 0;
    joystick_look_axis = 1;
    joystick_look_invert = 1;
    joystick_physical_buttons[1] = -3;  // no such button: never pressed
    I_InitJoystick();
    ASSERT_EQ(gamepad, nullptr);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(gamepad_type, 0);

    struct
    {
        bool b4, b5;
        uint8_t hat;
        int look_axis;
        int x, y, strafe, look;
    } cases[] = {
        {true, false, SDL_HAT_CENTERED, 0, -65534, 0, 0, 0},
        {false, true, SDL_HAT_RIGHT, 10812, 65534, 65534, 0, 0},
        {true, true, SDL_HAT_LEFTUP, 10813, 0, -65534, -65534, -21626},
        {false, false, SDL_HAT_RIGHTDOWN, -20000, 0, 65534, 65534, 40000},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.x);
        SDL_JoystickSetVirtualButton(Device(), 4, c.b4);
        SDL_JoystickSetVirtualButton(Device(), 5, c.b5);
        SDL_JoystickSetVirtualButton(Device(), 6, 1);
        SDL_JoystickSetVirtualButton(Device(), 1, 1);
        SDL_JoystickSetVirtualHat(Device(), 0, c.hat);
        SDL_JoystickSetVirtualAxis(Device(), 1, static_cast<int16_t>(c.look_axis));
        const event_t ev = Sample();
        ASSERT_EQ(ev.type, ev_joystick);
        // Buttons 4 and 5 belong to the axis; button 6 is an ordinary one.
        EXPECT_EQ(ev.data1, 1 << 6);
        EXPECT_EQ(ev.data2, c.x);
        EXPECT_EQ(ev.data3, c.y);
        EXPECT_EQ(ev.data4, c.strafe);
        EXPECT_EQ(ev.data5, c.look);
    }
}

TEST_F(Gamepad, PlainJoystickWithInvalidAxisSettingIsClosed)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    struct
    {
        int x_axis;
        bool opens;
    } cases[] = {
        {1, true},
        {2, false},                                  // only axes 0 and 1
        {JOY_HAT_AXIS + JOY_HAT_VERTICAL * 256 + 1, false},  // only hat 0
        {JOY_HAT_AXIS + JOY_HAT_VERTICAL * 256 + 0, true},
        {JOY_BUTTON_AXIS + 200 * 256 + 100, true},  // button pairs are not checked
        {-7, true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.x_axis);
        joystick_x_axis = c.x_axis;
        I_InitJoystick();
        EXPECT_EQ(joystick != nullptr, c.opens);
        EXPECT_EQ(strcmp(controller_name, "NOT CONNECTED") != 0, c.opens);
        I_ShutdownJoystick();
    }
}

TEST_F(Gamepad, SavedGuidPrefersItsDeviceAtAnyIndex)
{
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_UNKNOWN, 2, 8, 1);
    const int plain = device_index;
    ATTACH_OR_SKIP(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 20, 0);
    const int pad = device_index;

    // Without a saved device the game controller wins.
    I_InitJoystick();
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(joystick_index, pad);
    I_ShutdownGamepad();

    // A saved plain joystick that moved to another index is found by its
    // GUID.
    static char text[33];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(plain), text, sizeof(text));
    joystick_guid = text;
    joystick_index = pad;
    I_InitJoystick();
    EXPECT_EQ(gamepad, nullptr);
    ASSERT_NE(joystick, nullptr);
    EXPECT_EQ(joystick_index, plain);
    EXPECT_STREQ(joystick_guid, text);
}

}  // namespace
