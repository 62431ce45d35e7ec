// Mirel event dispatch: the order of the stages (demo pause and speed, the
// demo menu, spy view, rewind), the game controls (keys, mouse, gamepad,
// the inventory bar, weapon cycling), the toggle keys with their messages
// and refusals, the game-speed steps, and bad input (key codes of 256 and
// more, unbound buttons, events with both motion and buttons).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "ct_chat.h"
#include "ct_message.h"
#include "d_events.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_timer.h"
#include "mirel_fixture.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "p_tick.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_main.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

class MirelEvents : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test"});
        G_ClearInput();
        memset(players, 0, sizeof(players));
        memset(playeringame, 0, sizeof(playeringame));
        playeringame[0] = 1;
        consoleplayer = displayplayer = 0;
        maxplayers = 4;
        msg_show = 1;
        netgame = deathmatch = 0;
        demoplayback = demorecording = singledemo = 0;
        MenuActive = askforquit = 0;
        gamestate = GS_LEVEL;
        gameaction = ga_nothing;
        paused = 0;
        singletics = 0;
        rewind_enable = 1;
        xom_freeze = 0;
        xom_spectating = 0;
        inventory = inv_ptr = curpos = 0;
        game_speed = 100;
        key_freeze = 'j';
        key_buddha = 0;
        key_notarget = 'n';
        key_spy = KEY_F12;
        key_rewind = 'r';
        key_speed_up = 'u';
        key_speed_down = 'y';
        key_speed_reset = 'z';
        key_widget_enable = 'h';
        key_nextweapon = ']';
        key_demospeed = 'k';
    }

    void TearDown() override
    {
        key_freeze = key_buddha = key_notarget = key_rewind = 0;
        key_speed_up = key_speed_down = key_speed_reset = key_widget_enable = 0;
        key_nextweapon = key_demospeed = 0;
        I_SetTimeScale(100);
    }

    static void Post(evtype_t type, int d1, int d2 = 0, int d3 = 0, int d4 = 0, int d5 = 0)
    {
        const event_t ev = {type, d1, d2, d3, d4, d5};
        I_PostEvent(&ev);
        QX_ProcessEvents();
    }

    static void Key(int key)
    {
        Post(ev_keydown, key);
    }

    static std::string Message()
    {
        return players[consoleplayer].message;
    }
};

TEST_F(MirelEvents, BadInputIsDispatchedSafely)
{
    Key(256);
    Key(1000);
    Key(-5);
    Post(ev_keyup, 300);
    for (int i = 0; i < NUMGAMEKEYS; ++i)
    {
        EXPECT_EQ(gamekeydown[i], 0) << i;
    }
    // An unbound mouse binding (-1) reads the guard word, never a button.
    const int prev = mousebprevweapon;
    const int next = mousebnextweapon;
    mousebprevweapon = mousebnextweapon = -1;
    Post(ev_mouse, 0xff);
    mousebprevweapon = prev;
    mousebnextweapon = next;
    EXPECT_EQ(mousearray[0], 0);
    EXPECT_EQ(next_weapon, 0);
    EXPECT_EQ(mouse_buttons(-1, -1), 0);
    EXPECT_EQ(mouse_buttons(8, 40), 0);
    // Motion and buttons in one event count as motion only.
    G_ClearInput();
    Post(ev_mouse, 1, 7, -3);
    EXPECT_EQ(mousex, 7);
    EXPECT_EQ(mousey, -3);
    EXPECT_EQ(mousebuttons[0], 0);
    EXPECT_EQ(mousebutton_latch_array[1], 0);
    // A plain button press is held and latched.
    Post(ev_mouse, 1);
    EXPECT_EQ(mousebuttons[0], 1);
    EXPECT_EQ(mousebutton_latch_array[1], 1);
    Post(ev_mouse, 0);
    EXPECT_EQ(mousebuttons[0], 0);
    EXPECT_EQ(mouse_buttons(0, -1), 1);  // latched until the next command
}

TEST_F(MirelEvents, KeysAndGamepadReachTheControls)
{
    Key(key_up);
    EXPECT_EQ(gamekeydown[key_up], 1);
    Post(ev_keyup, key_up);
    EXPECT_EQ(gamekeydown[key_up], 0);
    Key(key_nextweapon);
    EXPECT_EQ(next_weapon, 1);
    Post(ev_joystick, 1 << 3, 100, -200, 300, -400);
    EXPECT_EQ(joybuttons[3], 1);
    EXPECT_EQ(joyxmove, 100);
    EXPECT_EQ(joyymove, -200);
    EXPECT_EQ(joystrafemove, 300);
    EXPECT_EQ(joylook, -400);
}

TEST_F(MirelEvents, InventoryBarOpensFirstThenMoves)
{
    players[0].inventory_slots = 3;
    Key(key_invright);
    EXPECT_EQ(inventory, 1);
    EXPECT_EQ(inv_ptr, 0);
    EXPECT_EQ(inventoryTics, INVENTORY_TICS);
    Key(key_invright);
    Key(key_invright);
    Key(key_invright);
    EXPECT_EQ(inv_ptr, 2);
    EXPECT_EQ(curpos, 2);
    Key(key_invleft);
    EXPECT_EQ(inv_ptr, 1);
    EXPECT_EQ(curpos, 1);
    Key(key_invleft);
    Key(key_invleft);
    EXPECT_EQ(inv_ptr, 0);
    EXPECT_EQ(curpos, 0);
    // During demo playback the bar keys only keep the timer.
    inventory = 0;
    demoplayback = 1;
    singledemo = 1;
    Key(key_invright);
    EXPECT_EQ(inventory, 0);
}

TEST_F(MirelEvents, DemoPlaybackKeys)
{
    demoplayback = 1;
    Key(key_pause);
    EXPECT_EQ(paused, 2);
    Key(key_pause);
    EXPECT_EQ(paused, 0);
    Key(key_demospeed);
    EXPECT_EQ(singletics, 1);
    // Key-ups and motion do nothing; a key or click opens the menu.
    Post(ev_keyup, 'q');
    Post(ev_mouse, 0, 5, 5);
    EXPECT_EQ(MenuActive, 0);
    EXPECT_EQ(mousex, 0);
    Post(ev_mouse, 1);
    EXPECT_EQ(MenuActive, 1);
    MenuActive = 0;
    Key('q');
    EXPECT_EQ(MenuActive, 1);
    EXPECT_EQ(gamekeydown[int('q')], 0);
    // A single-demo run lets keys through to the controls.
    MenuActive = 0;
    singledemo = 1;
    Key('q');
    EXPECT_EQ(MenuActive, 0);
    EXPECT_EQ(gamekeydown[int('q')], 1);
}

TEST_F(MirelEvents, PauseKeyByGameState)
{
    // The intermission pauses itself; the finale asks the next command.
    gamestate = GS_INTERMISSION;
    Key(key_pause);
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(sendpause, 0);
    paused = 0;
    gamestate = GS_FINALE;
    Key(key_pause);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(sendpause, 1);
}

TEST_F(MirelEvents, SpyViewCyclesThroughPlayersInTheGame)
{
    TempDir dir;  // the status bar takes each viewed player's class pictures
    LoadMirelWad(MirelSample(), dir.file("sample.wad"));
    Key(key_spy);
    EXPECT_EQ(displayplayer, 0);
    playeringame[2] = 1;
    Key(key_spy);
    EXPECT_EQ(displayplayer, 2);
    Key(key_spy);
    EXPECT_EQ(displayplayer, 0);
    deathmatch = 1;
    Key(key_spy);
    EXPECT_EQ(displayplayer, 0);
    EXPECT_EQ(gamekeydown[key_spy], 1);
}

TEST_F(MirelEvents, RewindWhereAllowedOnly)
{
    Key(key_rewind);
    EXPECT_EQ(gameaction, ga_rewind);
    // Rewinding off, a network game, a recording, the title screen.
    for (int row = 0; row < 4; ++row)
    {
        SCOPED_TRACE(row);
        gameaction = ga_nothing;
        players[0].message[0] = '\0';
        rewind_enable = row != 0;
        netgame = row == 1;
        demorecording = row == 2;
        gamestate = row == 3 ? GS_DEMOSCREEN : GS_LEVEL;
        singledemo = 1;
        Key(key_rewind);
        EXPECT_EQ(gameaction, ga_nothing);
        EXPECT_EQ(Message(), "REWIND NOT AVAILABLE");
    }
}

TEST_F(MirelEvents, NotargetMakesMonstersAndSectorsForgetPlayers)
{
    mobj_t body{}, other{}, hunter{}, stalker{};
    players[0].mo = &body;
    P_InitThinkers();
    hunter.thinker.function = P_MobjThinker;
    hunter.target = &body;
    stalker.thinker.function = P_MobjThinker;
    stalker.target = &other;  // not a player: kept
    P_AddThinker(&hunter.thinker);
    P_AddThinker(&stalker.thinker);
    sector_t room[2]{};
    room[1].soundtarget = &body;
    sectors = room;
    numsectors = 2;
    Key(key_notarget);
    EXPECT_EQ(hunter.target, nullptr);
    EXPECT_EQ(stalker.target, &other);
    EXPECT_EQ(room[1].soundtarget, nullptr);
    // Switching it off forgets nothing.
    hunter.target = &body;
    Key(key_notarget);
    EXPECT_FALSE(players[0].cheats & CF_NOTARGET);
    EXPECT_EQ(hunter.target, &body);
    P_InitThinkers();
    sectors = nullptr;
    numsectors = 0;
}

TEST_F(MirelEvents, ToggleKeysAndTheirRefusals)
{
    Key(key_freeze);
    EXPECT_EQ(xom_freeze, 1);
    EXPECT_EQ(Message(), "FREEZE MODE ON");
    Key(key_notarget);
    EXPECT_TRUE(players[0].cheats & CF_NOTARGET);
    EXPECT_EQ(Message(), "NOTARGET MODE ON");
    Key(key_widget_enable);
    EXPECT_EQ(Message(), widget_enable ? "EXTENDED HUD ON" : "EXTENDED HUD OFF");

    // One key bound to two toggles acts on both; a refusal ends the event.
    key_buddha = key_freeze;
    Key(key_freeze);
    EXPECT_EQ(xom_freeze, 0);
    EXPECT_TRUE(players[0].cheats & CF_BUDDHA);
    EXPECT_EQ(Message(), "BUDDHA MODE ON");
    const struct
    {
        int32_t *flag;
        const char *text;
    } refusals[] = {
        {&demorecording, "FREEZE NOT AVAILABLE IN DEMO RECORDING"},
        {&demoplayback, "FREEZE NOT AVAILABLE IN DEMO PLAYING"},
        {&netgame, "FREEZE NOT AVAILABLE IN MULTIPLAYER GAME"},
    };
    for (const auto &r : refusals)
    {
        *r.flag = 1;
        singledemo = 1;  // keys reach the controls during playback
        Key(key_freeze);
        EXPECT_EQ(Message(), r.text);
        EXPECT_EQ(xom_freeze, 0);
        EXPECT_TRUE(players[0].cheats & CF_BUDDHA);
        *r.flag = 0;
    }
}

TEST_F(MirelEvents, GameSpeedSteps)
{
    const struct
    {
        int from;
        int key;
        int to;
    } rows[] = {
        {100, 'u', 150}, {100, 'y', 90},  {10000, 'u', 10000}, {3, 'y', 3},    {2, 'u', 3},
        {12000, 'y', 10000}, {7, 'u', 8}, {55, 'y', 50},       {777, 'z', 100},
    };
    for (const auto &r : rows)
    {
        game_speed = r.from;
        Key(r.key);
        EXPECT_EQ(game_speed, r.to) << r.from << " " << static_cast<char>(r.key);
        EXPECT_EQ(Message(), "GAME SPEED: " + std::to_string(r.to) + "%");
    }
    netgame = 1;
    Key('u');
    EXPECT_EQ(game_speed, 100);
    EXPECT_EQ(Message(), "GAME SPEED NOT AVAILABLE IN MULTIPLAYER");
}

TEST_F(MirelEvents, MessagesRespectTheLock)
{
    // A locked message stays while the key still acts; once the lock is
    // off the key's own message replaces it.
    snprintf(players[0].message, MESSAGE_SIZE, "%s", "THE SCRIPT SPEAKS");
    players[0].message_lock = 1;
    Key(key_freeze);
    EXPECT_EQ(xom_freeze, 1);
    EXPECT_EQ(Message(), "THE SCRIPT SPEAKS");
    players[0].message_lock = 0;
    Key(key_freeze);
    EXPECT_EQ(xom_freeze, 0);
    EXPECT_EQ(Message(), "FREEZE MODE OFF");
}

}  // namespace
