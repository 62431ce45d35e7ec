// The menu pointer through the real event pump: SDL events pushed into
// SDL's queue, pumped into the ring and offered to M_Responder the way the
// game's dispatcher does, so the pointer position the menus act on is the
// one the pump kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include "i_input.h"
#include "i_video.h"
#include "m_local.h"
#include "menu_fixture.h"
#include "menu_pointer_events.h"
#include "s_sound.h"

namespace
{

class MenuPointer : public MenuFixture
{
  protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        ASSERT_NO_FATAL_FAILURE(events_.Open());
    }

    void TearDown() override
    {
        events_.Close();
        MenuFixture::TearDown();
    }

    // The game's dispatcher hands the menus each event with no wait left.
    static void Offer(const event_t *ev)
    {
        mousewait = -100;
        M_Responder(ev);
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

    MenuPointerEvents events_{&Offer};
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
        events_.MoveTo(x, y);
        M_Ticker();
        ASSERT_EQ(itemOn, c.row);

        events_.PressKey(SDL_SCANCODE_UP);
        events_.PressKey(SDL_SCANCODE_DOWN);
        ASSERT_EQ(itemOn, c.row);
        ASSERT_EQ(menu_mouse_allow, 0);

        musicVolume = 10;
        sfxVolume = 8;
        events_.MoveTo(5, 5);
        events_.Wheel(1);
        events_.Click();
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
