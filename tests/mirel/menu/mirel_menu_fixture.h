// The Mirel menus in process for their tests: the Mirel sample IWAD loaded
// with the renderer's tables (colour translations, palette colours), a
// 320x200 frame, the save folder in a temporary folder, a single-player
// game state and the menu fresh from MN_Init; events offered to
// MN_Responder as the event pump would post them.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "ct_chat.h"
#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "i_video.h"
#include "m_misc.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mn_local.h"
#include "process.h"
#include "r_main.h"
#include "s_sound.h"

class MirelMenuTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetMirelScreen(1);
        StartMirelRenderer(MirelSample(), dir_.file("sample.wad"));
        frame_ = std::make_unique<test_frame_t>();
        save_dir_ = dir_.path() + "/";
        SavePath = save_dir_.data();

        MenuActive = askforquit = typeofask = InfoType = 0;
        FileMenuKeySteal = KbdIsBinding = MouseIsBinding = GamepadIsBinding = 0;
        menu_mouse_allow = menu_mouse_allow_click = 0;
        mousewait = INT_MIN;
        quicksave = quickload = quicksaveTitle = quickloadTitle = 0;
        savepage = 0;
        slottextloaded = 0;
        paused = netgame = demoplayback = demorecording = usergame = 0;
        gamestate = GS_DEMOSCREEN;
        gameaction = ga_nothing;
        gamemap = 1;
        consoleplayer = 0;
        players[0] = {};
        PlayerClass[0] = PCLASS_FIGHTER;
        msg_show = 1;
        menu_esc_key = 0;
        menu_highlight = 1;
        dp_menu_shading = 0;
        sfxVolume = snd_MaxVolume = 8;
        OnDeathLoadSlot = -1;
        sendsave = 0;
        mn_SuicideConsole = 0;
        for (menu_t *page : Menus)
        {
            page->lastOn = 0;
        }
        MN_Init();
    }

    void TearDown() override
    {
        SavePath = nullptr;
        SavePathOther.clear();
        frame_.reset();
    }

    // A level of a game the player started.
    void InGame()
    {
        gamestate = GS_LEVEL;
        usergame = 1;
    }

    static bool Key(int key, int ch = 0)
    {
        event_t ev{ev_keydown, key, 0, ch, 0, 0};
        return MN_Responder(&ev);
    }
    static bool Mouse(int buttons, int dx = 0, int dy = 0)
    {
        mousewait = INT_MIN;
        event_t ev{ev_mouse, buttons, dx, dy, 0, 0};
        return MN_Responder(&ev);
    }
    // Puts the pointer inside item `item` of the page shown.
    static void PointAt(int item)
    {
        const int r = vid_resolution;
        const int h = MN_RowHeight(CurrentMenu) * r;
        menu_mouse_x = r * (WIDESCREENDELTA + CurrentMenu->x) + 2;
        menu_mouse_y = r * CurrentMenu->y + item * h + 2;
    }
    static bool Pad(int buttons, int turn = 0, int move = 0)
    {
        event_t ev{ev_joystick, buttons, turn, move, 0, 0};
        return MN_Responder(&ev);
    }
    static bool Type(const std::string &text)
    {
        bool all = true;
        for (char c : text)
        {
            all = Key(c, c) && all;
        }
        return all;
    }

    // The page shown, as its index in Menus.
    static int Page()
    {
        for (int i = 0; i < MENU_COUNT; ++i)
        {
            if (Menus[i] == CurrentMenu)
            {
                return i;
            }
        }
        return -1;
    }

    // The frame pixel at 320x200 position x, y.
    pixel_t At(int x, int y) const
    {
        return frame_->pixels[static_cast<size_t>(x + WIDESCREENDELTA) * SCREENHEIGHT + y];
    }
    void Clear(pixel_t colour)
    {
        std::fill(frame_->pixels.begin(), frame_->pixels.end(), colour);
    }

    TempDir dir_;
    std::string save_dir_;
    std::unique_ptr<test_frame_t> frame_;
};
