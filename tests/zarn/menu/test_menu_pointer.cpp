// The menu pointer through the real event pump: SDL events pushed into
// SDL's queue, pumped into the ring and offered to M_Responder the way the
// game's dispatcher does, so the pointer position the menus act on is the
// one the pump kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include "d_loop.h"
#include "i_input.h"
#include "i_video.h"
#include "m_local.h"
#include "menu_fixture.h"
#include "s_sound.h"

namespace
{

class MenuPointer : public MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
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
        MenuFixture::TearDown();
    }

    // Pumps SDL's queue and offers every posted event to the menus.
    static void PumpToMenu()
    {
        I_PumpEvents();
        event_t ev;
        while (I_PopEvent(&ev))
        {
            mousewait = -100;
            M_Responder(&ev);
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
        mousewait = -100;
        const event_t relative = {ev_mouse, 0, 4, -4, 0, 0};
        M_Responder(&relative);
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

    // A frame position over row `row` of the page shown.
    static void RowPosition(int row, int *x, int *y)
    {
        *x = vid_resolution * (WIDESCREENDELTA + 160);
        for (int py = 0; py < SCREENHEIGHT; ++py)
        {
            menu_mouse_x = *x;
            menu_mouse_y = py;
            if (M_PointerRow() == row)
            {
                *y = py;
                return;
            }
        }
        FAIL() << "no position over row " << row;
    }

  private:
    int saved_aspect_ = 0;
};

// The keys move the highlight, then a single motion takes the pointer from
// a row to empty space: the wheel and a click there change nothing, on a
// page of sliders and on the main page.
TEST_F(MenuPointer, WheelAndClickOverNoRowAfterKeysChangeNothing)
{
    const struct
    {
        menu_t *page;
        int row;
    } cases[] = {{&SoundDef, 2}, {&MainDef, 3}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.page == &SoundDef ? "sound page" : "main page");
        M_StartControlPanel();
        M_SetupNextMenu(c.page);
        int x = 0;
        int y = 0;
        RowPosition(c.row, &x, &y);
        MoveTo(x, y);
        M_Ticker();
        ASSERT_EQ(itemOn, c.row);

        PressKey(SDL_SCANCODE_UP);
        PressKey(SDL_SCANCODE_DOWN);
        ASSERT_EQ(itemOn, c.row);
        ASSERT_EQ(menu_mouse_allow, 0);

        musicVolume = 10;
        sfxVolume = 8;
        MoveTo(5, 5);
        Wheel(1);
        Click();
        EXPECT_EQ(musicVolume, 10);
        EXPECT_EQ(sfxVolume, 8);
        EXPECT_EQ(currentMenu, c.page);
        EXPECT_EQ(menuactive, 1);
        EXPECT_EQ(messageToPrint, 0);
        M_Ticker();
        EXPECT_EQ(itemOn, c.row);
    }
}

}
