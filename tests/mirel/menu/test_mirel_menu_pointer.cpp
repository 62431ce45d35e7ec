// The Mirel menu pointer through the real event pump: SDL events pushed
// into SDL's queue, pumped into the ring and offered to MN_Responder the way
// the game's dispatcher does, so the pointer position the menus act on is
// the one the pump kept.

#include <gtest/gtest.h>

#include <SDL.h>

#include "menu_pointer_events.h"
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
        ASSERT_NO_FATAL_FAILURE(events_.Open());
    }

    void TearDown() override
    {
        events_.Close();
        MirelMenuTest::TearDown();
    }

    // The game's dispatcher hands the menus each event with no wait left.
    static void Offer(const event_t *ev)
    {
        mousewait = INT_MIN;
        MN_Responder(ev);
    }

    MenuPointerEvents events_{&Offer};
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
        events_.MoveTo(menu_mouse_x, menu_mouse_y);
        MN_Ticker();
        ASSERT_EQ(CurrentItPos, c.item);

        events_.PressKey(SDL_SCANCODE_UP);
        events_.PressKey(SDL_SCANCODE_DOWN);
        ASSERT_EQ(CurrentItPos, c.item);
        ASSERT_EQ(menu_mouse_allow, 0);

        snd_MusicVolume = 10;
        snd_MaxVolume = 8;
        events_.MoveTo(5, 5);
        events_.Wheel(1);
        events_.Click();
        EXPECT_EQ(snd_MusicVolume, 10);
        EXPECT_EQ(snd_MaxVolume, 8);
        EXPECT_EQ(Page(), c.page);
        EXPECT_TRUE(MenuActive);
        MN_Ticker();
        EXPECT_EQ(CurrentItPos, c.item);
    }
}

}
