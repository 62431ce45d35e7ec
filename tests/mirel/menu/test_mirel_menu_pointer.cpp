// The Mirel menu pointer through the real event pump: SDL events pushed
// into SDL's queue, pumped into the ring and offered to MN_Responder the way
// the game's dispatcher does, so the pointer position the menus act on is
// the one the pump kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include "d_loop.h"
#include "mirel_menu_fixture.h"
#include "mn_menu.h"

namespace
{

class MirelMenuPointer : public MirelMenuTest
{
  protected:
    void SetUp() override
    {
        MirelMenuTest::SetUp();
        ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        saved_aspect_ = vid_aspect_ratio_correct;
        // Positions then come through unscaled: window pixels are frame
        // pixels.
        vid_aspect_ratio_correct = 2;
        initialized = 1;
        window_focused = 1;
        usemouse = 1;
        nomouse = 0;
        mouse_button_state = 0;
        eventhead = eventtail = 0;
    }

    void TearDown() override
    {
        initialized = 0;
        vid_aspect_ratio_correct = saved_aspect_;
        SDL_Quit();
        MirelMenuTest::TearDown();
    }

    // Pumps SDL's queue and offers every posted event to the menus.
    static void PumpToMenu()
    {
        I_PumpEvents();
        event_t ev;
        while (I_PopEvent(&ev))
        {
            mousewait = INT_MIN;
            MN_Responder(&ev);
        }
    }

    static void Push(SDL_Event ev) { ASSERT_EQ(SDL_PushEvent(&ev), 1); }

    static void PressKey(SDL_Scancode code)
    {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.state = SDL_PRESSED;
        ev.key.keysym.scancode = code;
        Push(ev);
        ev.type = SDL_KEYUP;
        ev.key.state = SDL_RELEASED;
        Push(ev);
        PumpToMenu();
    }

    // One pointer motion; the game's relative motion for it follows, as
    // the pump posts it once SDL's queue is empty.
    static void MoveTo(int x, int y)
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEMOTION;
        ev.motion.x = x;
        ev.motion.y = y;
        Push(ev);
        PumpToMenu();
        Mouse(0, 4, -4);
    }

    static void Wheel(int y)
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEWHEEL;
        ev.wheel.y = y;
        Push(ev);
        PumpToMenu();
    }

    static void Click()
    {
        SDL_Event ev{};
        ev.type = SDL_MOUSEBUTTONDOWN;
        ev.button.button = SDL_BUTTON_LEFT;
        ev.button.state = SDL_PRESSED;
        Push(ev);
        PumpToMenu();
        ev.type = SDL_MOUSEBUTTONUP;
        ev.button.state = SDL_RELEASED;
        Push(ev);
        PumpToMenu();
    }

  private:
    int saved_aspect_ = 0;
};

// The keys move the highlight, then a single motion takes the pointer from
// an item to empty space: the wheel and a click there change nothing, on
// the volume page and on the main page.
TEST_F(MirelMenuPointer, WheelAndClickOverNoItemAfterKeysChangeNothing)
{
    const struct
    {
        int page, item;
    } cases[] = {{MENU_OPTIONS2, 2}, {MENU_MAIN, 1}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.page);
        MN_ActivateMenu();
        SetMenu(c.page);
        PointAt(c.item);
        ASSERT_EQ(MN_HoverItem(), c.item);
        MoveTo(menu_mouse_x, menu_mouse_y);
        MN_Ticker();
        ASSERT_EQ(CurrentItPos, c.item);

        PressKey(SDL_SCANCODE_UP);
        PressKey(SDL_SCANCODE_DOWN);
        ASSERT_EQ(CurrentItPos, c.item);
        ASSERT_EQ(menu_mouse_allow, 0);

        snd_MusicVolume = 10;
        snd_MaxVolume = 8;
        MoveTo(5, 5);
        Wheel(1);
        Click();
        EXPECT_EQ(snd_MusicVolume, 10);
        EXPECT_EQ(snd_MaxVolume, 8);
        EXPECT_EQ(Page(), c.page);
        EXPECT_TRUE(MenuActive);
        MN_Ticker();
        EXPECT_EQ(CurrentItPos, c.item);
    }
}

}
