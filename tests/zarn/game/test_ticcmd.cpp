// Tic commands from input: key, mouse and gamepad events pass through the
// event dispatcher into the game-key state, and the command builder turns
// that state into movement, turning, looking and buttons with the speeds,
// turn acceleration, limits, rounding carries and special commands of the
// game. No window and no level are needed.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_zarnloop.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "info.h"
#include "m_menu.h"
#include "p_local.h"
#include "p_setup.h"
#include "test_args.h"

namespace
{

// The engine keeps input and game state in globals, so this fixture puts the ones these tests rely
// on back to known values. A test posts events, which are dispatched at once, then builds a
// command and compares its fields. Several tests also call SetUp themselves to start a fresh case
// within one body.
class TiccmdTest : public ::testing::Test
{
  protected:
    // Settings a case needs must be made after this call, because it overwrites them. Key bindings
    // are not touched here: a binding made by a test survives a SetUp in its middle and goes away
    // in TearDown.
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        G_ClearInput();
        // Events still queued from an earlier test would otherwise be dispatched with the first
        // Post of this one.
        while (I_PopEvent(&scratch_event))
        {
        }
        consoleplayer = 0;
        displayplayer = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            // This wipes the whole player, so the weapons below have to be handed out after the
            // loop.
            players[i] = player_t{};
            playeringame[i] = i == 0;
        }
        players[0].ready_weapon = wp_pistol;
        players[0].pending_weapon = wp_nochange;
        // Fist and pistol are the starting set; the weapon cycling cases list just what is owned
        // on top of them.
        players[0].weapons_owned[wp_fist] = 1;
        players[0].weapons_owned[wp_pistol] = 1;
        gamestate = GS_LEVEL;
        gameaction = ga_nothing;
        gamemission = mission_zarn;
        gamemode = mode_retail;
        netgame = 0;
        deathmatch = 0;
        menuactive = 0;
        paused = 0;
        demoplayback = 0;
        demorecording = 0;
        singledemo = 0;
        ticdup = 1;
        always_run = 0;
        lowres_turn = 0;
        turnheld = 0;
        xom_spectating = 0;
        gp_flip_levels = 0;
        mouse_look = 0;
        mouse_novert = 1;
        mouse_y_invert = 0;
        // At 5 the mouse factor (5 + 5) / 10 is exactly 1, which keeps the expected mouse values
        // easy to work out.
        mouseSensitivity = 5;
        mouse_sensitivity_y = 5;
        mouse_dclick_use = 0;
        use_analog = 0;
        // At 10 a gamepad axis passes through unscaled; 20 doubles it.
        joystick_move_sensitivity = 10;
        joystick_turn_sensitivity = 10;
        havessg = 1;
        savegameslot = 0;
        ultimatemsg = 0;
        msg_show = 1;
        ChatQueueHead = 0;
        ChatQueueTail = 0;
        I_ResetMouseAccel();
        maketic_ = 0;
    }

    // Unbinds the optional keys. A binding left behind would let a letter pressed in a later test
    // trigger a toggle or a weapon change there.
    void TearDown() override
    {
        key_180turn = 0;
        key_prevweapon = 0;
        key_nextweapon = 0;
        key_freeze = 0;
        key_notarget = 0;
        key_buddha = 0;
        key_shorttics = 0;
        key_spectator = 0;
    }

    // Queues one event and dispatches it before returning, so a test can look at the globals right
    // after it. For keys data1 is the key code; for mouse and gamepad it is the mask of buttons
    // now held. Mouse motion is data2 (right positive) and data3 (forward positive); gamepad axes
    // are data2 turn, data3 forward (negative is forward) and data4 strafe.
    static void Post(evtype_t type, int data1, int data2 = 0, int data3 = 0, int data4 = 0)
    {
        const event_t ev = {type, data1, data2, data3, data4, 0};
        I_PostEvent(&ev);
        D_ProcessEvents();
    }

    // A pressed key counts as held in each following command until Release or SetUp.
    static void Press(int key) { Post(ev_keydown, key); }
    static void Release(int key) { Post(ev_keyup, key); }

    // Builds the command for the next tic. Successive calls stand for successive tics, which the
    // tests of turn acceleration, rounding carry and double clicks depend on.
    ticcmd_t Build()
    {
        ticcmd_t cmd;
        memset(&cmd, 0, sizeof(cmd));
        // The tic number also picks the consistency entry that is copied into the command, so a
        // test may set maketic_ first to choose one.
        G_BuildTiccmd(&cmd, maketic_++);
        return cmd;
    }

    event_t scratch_event;
    int maketic_ = 0;
};

// ---- Keys ----

struct key_case_t
{
    std::vector<int> keys;
    int always_run;
    // Signs: forward and right are positive for movement, while a turn to the left is positive.
    int forward;
    int side;
    int turn;
};

// The speed key inverts always_run rather than adding to it, and opposite keys cancel to 0. One
// command is built per row, so the turning rows show the slow first tic even when running.
TEST_F(TiccmdTest, MovementKeysGiveTheWalkAndRunSpeeds)
{
    const int shift = KEY_RSHIFT;
    const int alt = KEY_RALT;
    const key_case_t cases[] = {
        {{'w'}, 0, 25, 0, 0},
        {{'w', shift}, 0, 50, 0, 0},
        {{'w'}, 1, 50, 0, 0},
        {{'w', shift}, 1, 25, 0, 0},  // the speed key walks while always running
        {{'s'}, 0, -25, 0, 0},
        {{'a'}, 0, 0, -24, 0},
        {{'d', shift}, 0, 0, 40, 0},
        {{'a', 'd'}, 0, 0, 0, 0},
        {{'w', 's'}, 0, 0, 0, 0},
        {{alt, KEY_RIGHTARROW}, 0, 0, 24, 0},  // turn keys strafe while strafe is held
        {{alt, KEY_LEFTARROW, shift}, 0, 0, -40, 0},
        {{KEY_RIGHTARROW}, 0, 0, 0, -320},     // a key turn starts slowly
        {{KEY_LEFTARROW}, 1, 0, 0, 320},
    };
    for (const key_case_t &c : cases)
    {
        // Lets go of the previous row's keys and zeroes turnheld. Without it a shift still held
        // from one row would change the speed of the next.
        SetUp();
        always_run = c.always_run;
        for (int key : c.keys)
        {
            Press(key);
        }
        const ticcmd_t cmd = Build();
        SCOPED_TRACE(::testing::Message() << "keys " << ::testing::PrintToString(c.keys)
                                          << " always_run " << c.always_run);
        EXPECT_EQ(cmd.forwardmove, c.forward);
        EXPECT_EQ(cmd.sidemove, c.side);
        EXPECT_EQ(cmd.angleturn, c.turn);
        EXPECT_EQ(cmd.buttons, 0);
    }
}

// The slow phase is measured in tics, not in commands. With ticdup 1 the count goes 1 to 5 at 320
// and the sixth command is fast; with ticdup 2 it goes 2, 4, and the third command reaches 6 and
// is fast. Running changes the fast speed (1280 instead of 640) but not the slow one.
TEST_F(TiccmdTest, KeyTurnSpeedsUpAfterFiveTics)
{
    struct turn_case_t
    {
        int run;
        int dup;
        std::vector<int> turns;
    };
    const turn_case_t cases[] = {
        {0, 1, {320, 320, 320, 320, 320, 640, 640}},
        {1, 1, {320, 320, 320, 320, 320, 1280, 1280}},
        {0, 2, {320, 320, 640, 640}},
    };
    for (const turn_case_t &c : cases)
    {
        SetUp();
        always_run = c.run;
        ticdup = c.dup;
        Press(KEY_LEFTARROW);
        std::vector<int> turns;
        for (size_t i = 0; i < c.turns.size(); ++i)
        {
            turns.push_back(Build().angleturn);
        }
        EXPECT_EQ(turns, c.turns) << "run " << c.run << " ticdup " << c.dup;
        Release(KEY_LEFTARROW);
        EXPECT_EQ(Build().angleturn, 0);
        // The count has to return to 0 on release, or the next press would start at the fast
        // speed.
        EXPECT_EQ(turnheld, 0);
    }
    ticdup = 1;
}

// Key and mouse button each add their own thrust before the limit is applied. The limit is the run
// speed even when walking, so the second part reaches 50 without being cut.
TEST_F(TiccmdTest, ThrustIsLimitedToTheRunSpeed)
{
    always_run = 1;
    Press('w');
    Post(ev_mouse, 1 << mousebforward);  // forward mouse button held as well
    EXPECT_EQ(Build().forwardmove, 50);   // 100 before the limit

    SetUp();
    Press('w');
    Post(ev_mouse, 1 << mousebforward);
    EXPECT_EQ(Build().forwardmove, 50);   // walk 25 + 25
}

TEST_F(TiccmdTest, HalfTurnKeyTurnsOncePerPress)
{
    key_180turn = 'z';
    always_run = 1;
    Press('z');
    // Half of the 16-bit circle is 0x8000, which a signed 16-bit field holds as -32768; the cast
    // makes the comparison one of bit patterns.
    EXPECT_EQ(static_cast<uint16_t>(Build().angleturn), 0x8000);
    EXPECT_EQ(Build().angleturn, 0);  // held, but used up
    Release('z');
    Press('z');
    EXPECT_EQ(static_cast<uint16_t>(Build().angleturn), 0x8000);
}

TEST_F(TiccmdTest, KeyCodesOutsideTheTableAreIgnored)
{
    // Codes above and below the table are tried, on press and on release, since both write to the
    // key state by index.
    Press(300);
    Press(-5);
    Release(1000);
    EXPECT_EQ(Build().buttons, 0);
}

// ---- Buttons ----

TEST_F(TiccmdTest, AttackAndUseFromKeysMouseAndGamepad)
{
    Press(KEY_RCTRL);
    EXPECT_EQ(Build().buttons, BT_ATTACK);
    Release(KEY_RCTRL);
    Press(KEY_SPACE);
    EXPECT_EQ(Build().buttons, BT_USE);
    Release(KEY_SPACE);

    Post(ev_joystick, 1 << joybfire);
    EXPECT_EQ(Build().buttons, BT_ATTACK);
    // A gamepad event carries the full button state, so this one ends the attack without a
    // separate release event.
    Post(ev_joystick, 1 << joybuse);
    EXPECT_EQ(Build().buttons, BT_USE);
    Post(ev_joystick, 0);
    EXPECT_EQ(Build().buttons, 0);
}

TEST_F(TiccmdTest, MouseClickBetweenCommandsFiresOnceAndAHeldButtonKeepsFiring)
{
    // Press and release are both dispatched before any command is built. The press must be
    // remembered until the next command, or a quick click would be lost, and then forgotten so
    // that it fires once.
    Post(ev_mouse, 1 << mousebfire);
    Post(ev_mouse, 0);
    EXPECT_EQ(Build().buttons, BT_ATTACK);
    EXPECT_EQ(Build().buttons, 0);

    Post(ev_mouse, 1 << mousebfire);
    EXPECT_EQ(Build().buttons, BT_ATTACK);
    EXPECT_EQ(Build().buttons, BT_ATTACK);
}

TEST_F(TiccmdTest, WeaponKeysAndCycling)
{
    Press('3');
    // Weapon keys count from 1 and the command's slots from 0, so '3' is sent as 2.
    EXPECT_EQ(Build().buttons, BT_CHANGE | (2 << BT_WEAPONSHIFT));
    Release('3');

    player_t &p = players[0];
    p.weapons_owned[wp_shotgun] = 1;
    key_nextweapon = 'e';
    key_prevweapon = 'q';

    struct cycle_case_t
    {
        const char *what;
        std::vector<int> owned;
        int ready;
        // Goes into powers[1]; a value other than 0 makes the fist selectable although the
        // chainsaw is owned.
        int strength;
        gamemode_t mode;
        int direction;
        // Fist and chainsaw share slot 0, so both "back to" rows for the pistol expect 0.
        int slot;
    };
    // Cycling skips weapons that are not owned or not available in the game mode, and wraps at
    // both ends. Going back from the chainsaw without strength, the fist is skipped and the search
    // wraps round to the pistol, slot 1. In the shareware mode, going on from the missile launcher
    // passes plasma and BFG and wraps to the fist, slot 0.
    const cycle_case_t cases[] = {
        {"pistol to shotgun", {wp_shotgun}, wp_pistol, 0, mode_retail, 1, 2},
        {"pistol back to fist", {}, wp_pistol, 0, mode_retail, -1, 0},
        {"pistol back to chainsaw", {wp_chainsaw}, wp_pistol, 0, mode_retail, -1, 0},
        {"fist skipped with the chainsaw", {wp_chainsaw}, wp_chainsaw, 0, mode_retail, -1, 1},
        {"fist with berserk", {wp_chainsaw}, wp_chainsaw, 1, mode_retail, -1, 0},
        {"plasma in the full game", {wp_plasma, wp_bfg}, wp_missile, 0, mode_retail, 1, 5},
        {"no plasma or BFG in the one-episode set", {wp_plasma, wp_bfg, wp_missile}, wp_missile,
         0, mode_shareware, 1, 0},
        {"nothing else owned keeps the weapon", {}, wp_fist, 0, mode_retail, 1, 0},
    };
    for (const cycle_case_t &c : cases)
    {
        SetUp();
        key_nextweapon = 'e';
        key_prevweapon = 'q';
        for (int w : c.owned)
        {
            players[0].weapons_owned[w] = 1;
        }
        // Takes the pistol away so that the fist is the sole weapon; with the pistol left in, the
        // search would stop there.
        if (c.ready == wp_fist)
        {
            players[0].weapons_owned[wp_pistol] = 0;
        }
        players[0].ready_weapon = c.ready;
        players[0].powers[1] = c.strength;
        gamemode = c.mode;
        Press(c.direction > 0 ? 'e' : 'q');
        EXPECT_EQ(Build().buttons, BT_CHANGE | (c.slot << BT_WEAPONSHIFT)) << c.what;
        // The request is used up by the command, so one press changes the weapon once.
        EXPECT_EQ(next_weapon, 0);
    }

    // The mouse wheel cycles too, by its default bindings.
    SetUp();
    players[0].weapons_owned[wp_shotgun] = 1;
    Post(ev_mouse, 1 << mousebnextweapon);
    EXPECT_EQ(Build().buttons, BT_CHANGE | (2 << BT_WEAPONSHIFT));
}

TEST_F(TiccmdTest, SpecialCommandsReplaceEveryOtherButton)
{
    // Attack stays held through the pause and save checks, so its missing bit shows that the
    // special byte replaces the buttons instead of being merged with them.
    Press(KEY_RCTRL);
    sendpause = 1;
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.buttons, BT_SPECIAL | BTS_PAUSE);
    EXPECT_EQ(sendpause, 0);

    // 7 is the last slot that fits the three bits in buttons, 8 the first that needs buttons2.
    for (int slot : {0, 5, 7, 8, 9, 17})
    {
        sendsave = 1;
        savegameslot = slot;
        cmd = Build();
        EXPECT_EQ(cmd.buttons & BT_SPECIAL, BT_SPECIAL) << slot;
        EXPECT_EQ(cmd.buttons & BT_SPECIALMASK, BTS_SAVEGAME) << slot;
        EXPECT_EQ(cmd.buttons & BT_ATTACK, 0) << slot;
        // Slots 0..7 keep the classic byte; higher slots are not folded
        // onto them.
        EXPECT_EQ(cmd.buttons, 0x82 + (slot & 7) * 4) << slot;
        // The low three bits travel in buttons and the rest in buttons2. Slot 17 gives 0x82 + 1 *
        // 4 = 0x86 and buttons2 = 2, read back as 1 | (2 << 3) = 17.
        EXPECT_EQ(((cmd.buttons & BTS_SAVEMASK) >> BTS_SAVESHIFT) | (cmd.buttons2 << 3), slot);
    }

    // The pause key in a level asks for the special instead of pausing.
    SetUp();
    Press(KEY_PAUSE);
    EXPECT_EQ(paused, 0);
    EXPECT_EQ(Build().buttons, BT_SPECIAL | BTS_PAUSE);
}

TEST_F(TiccmdTest, ConsistencyByteTravelsEvenWithTheMenuOpenInANetGame)
{
    consistancy[0][5] = 0xAB;
    // Both keys go down before the menu opens, so they are in the key state and it is the builder
    // that has to leave them out.
    Press('w');
    Press(KEY_RCTRL);
    netgame = 1;
    menuactive = 1;
    // Makes Build ask for tic 5, the entry filled above.
    maketic_ = 5;
    const ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.consistancy, 0xAB);
    EXPECT_EQ(cmd.forwardmove, 0);
    EXPECT_EQ(cmd.buttons, 0);
    netgame = 0;
    menuactive = 0;
}

// ---- Mouse ----

TEST_F(TiccmdTest, MouseTurnsAndLooks)
{
    // Small motions are not accelerated: (5 + 5) x 5 x 8 / 10 = 40.
    Post(ev_mouse, 0, 5, 0);
    EXPECT_EQ(Build().angleturn, -40);
    Post(ev_mouse, 0, -5, 0);
    // The earlier motion must not carry over: 5 and -5 added together would give 0.
    EXPECT_EQ(Build().angleturn, 40);

    // Vertical motion moves forward without mouse look, unless turned off.
    mouse_novert = 0;
    Post(ev_mouse, 0, 0, 3);  // (5 + 5) x 3 x 2 / 10 = 6
    EXPECT_EQ(Build().forwardmove, 6);
    mouse_novert = 1;
    Post(ev_mouse, 0, 0, 3);
    EXPECT_EQ(Build().forwardmove, 0);

    mouse_look = 1;
    Post(ev_mouse, 0, 0, 10);
    ticcmd_t cmd = Build();
    // Looking uses the vertical formula: (5 + 5) x 10 x 2 / 10 = 20.
    EXPECT_EQ(cmd.lookdir, 20);
    EXPECT_EQ(cmd.forwardmove, 0);
    mouse_y_invert = 1;
    Post(ev_mouse, 0, 0, 10);
    EXPECT_EQ(Build().lookdir, -20);

    // Strafing turns horizontal motion into side thrust instead.
    Press(KEY_RALT);
    Post(ev_mouse, 0, 4, 0);
    cmd = Build();
    EXPECT_EQ(cmd.angleturn, 0);
    // Side thrust has a factor of 2 where turning has 8: (5 + 5) x 4 x 2 / 10 = 8.
    EXPECT_EQ(cmd.sidemove, 8);
}

// Turns are sent in steps of 256 and the rounding error is added to the next one, so no turning is
// lost over time.
TEST_F(TiccmdTest, LowResolutionTurningCarriesTheRemainder)
{
    lowres_turn = 1;
    turnheld = 10;  // past the slow start
    Press(KEY_LEFTARROW);
    int total = 0;
    for (int i = 0; i < 6; ++i)
    {
        const int turn = Build().angleturn;
        EXPECT_TRUE(turn == 512 || turn == 768) << turn;
        total += turn;
    }
    // A wish of 640 lies halfway between 512 and 768, so the commands alternate, and each pair
    // adds up to 1280 = 2 x 640. The count of commands is even so that the carry ends at 0.
    EXPECT_EQ(total, 6 * 640);
    Release(KEY_LEFTARROW);

    // Mouse turns below 128 units wait until the remainder reaches a step.
    SetUp();
    lowres_turn = 1;
    std::vector<int> turns;
    for (int i = 0; i < 4; ++i)
    {
        Post(ev_mouse, 0, 5, 0);  // 40 units to the right each
        turns.push_back(Build().angleturn);
    }
    // The wished turns add up to -40, -80 and -120, which round to 0. At -160 the nearest step is
    // -256, and +96 is carried on.
    EXPECT_EQ(turns, (std::vector<int>{0, 0, 0, -256}));
}

TEST_F(TiccmdTest, DoubleClickingForwardUses)
{
    mouse_dclick_use = 1;
    const int down = 1 << mousebforward;
    // Long idle forgets any earlier clicks.
    for (int i = 0; i < 22; ++i)
    {
        Build();
    }
    std::vector<int> uses;
    // A change of the button counts only after two quiet tics: press,
    // release, press again; the second press uses.
    for (int state : {down, 0, 0, 0, 0, 0, down, down})
    {
        Post(ev_mouse, state);
        uses.push_back((Build().buttons & BT_USE) != 0);
    }
    // The press counts at index 0. Indexes 1 and 2 are its quiet tics, so the release counts at 3;
    // 4 and 5 are quiet again, and the press at 6 is the second click. Index 7 is that same press
    // still held, so it does not use again.
    EXPECT_EQ(uses, (std::vector<int>{0, 0, 0, 0, 0, 0, 1, 0}));

    // Too slow: more than 20 tics between the presses.
    for (int i = 0; i < 22; ++i)
    {
        Build();
    }
    uses.clear();
    for (int state : {down, 0, 0, 0, 0, 0})
    {
        Post(ev_mouse, state);
        uses.push_back((Build().buttons & BT_USE) != 0);
    }
    EXPECT_EQ(uses, (std::vector<int>{0, 0, 0, 0, 0, 0}));
    for (int i = 0; i < 22; ++i)
    {
        Build();
    }
    // The idle tics have dropped the earlier click, so this press is a first one again.
    Post(ev_mouse, down);
    EXPECT_EQ(Build().buttons & BT_USE, 0);
}

// ---- Gamepad ----

TEST_F(TiccmdTest, GamepadAxesDigitalAndAnalog)
{
    // Without analog mode the distance an axis is pushed does not scale the speed: 20000 is under
    // a third of 65536 and still gives the full walk speed. The turn is the slow first tic, as
    // with a key.
    Post(ev_joystick, 0, 20000, -20000, 0);  // right and forward
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.angleturn, -320);
    EXPECT_EQ(cmd.forwardmove, 25);

    SetUp();
    use_analog = 1;
    // In analog mode 65536 is a full axis, so the speeds are scaled by 1 and by 0.5.
    Post(ev_joystick, 0, 0, -65536, 32768);
    cmd = Build();
    EXPECT_EQ(cmd.forwardmove, 25);
    EXPECT_EQ(cmd.sidemove, 12);  // half an axis of 24

    SetUp();
    use_analog = 1;
    joystick_move_sensitivity = 20;  // doubled, then limited to one unit
    Post(ev_joystick, 0, 0, -65536, 0);
    EXPECT_EQ(Build().forwardmove, 25);
    // The stored axis itself is limited; doubling alone would have left -131072.
    EXPECT_EQ(joyymove, -65536);
}

// ---- Dispatcher ----

TEST_F(TiccmdTest, PauseKeyPausesAtOnceInTheIntermission)
{
    gamestate = GS_INTERMISSION;
    Press(KEY_PAUSE);
    // Outside a level the key acts directly, and no pause request is left for a command to carry.
    EXPECT_EQ(paused, 2);
    EXPECT_EQ(sendpause, 0);
    Press(KEY_PAUSE);
    EXPECT_EQ(paused, 0);
}

TEST_F(TiccmdTest, DemoPlaybackOpensTheMenuOnKeysAndClicksOnly)
{
    demoplayback = 1;
    // Motion along with the button keeps the menu closed; the same button without motion opens it.
    Post(ev_mouse, 1, 5, 0);  // a click with motion
    EXPECT_EQ(menuactive, 0);
    Post(ev_mouse, 1);
    EXPECT_EQ(menuactive, 1);
    menuactive = 0;
    Press('w');
    EXPECT_EQ(menuactive, 1);
    // The key that opens the menu is swallowed. If it were recorded, the player would be walking
    // once the menu closed.
    EXPECT_FALSE(gamekeydown[int('w')]);
    menuactive = 0;
    demoplayback = 0;
}

TEST_F(TiccmdTest, SpyViewStaysInDeathmatchAndSkipsMissingPlayers)
{
    // Player 1 stays absent, so the view goes from 0 straight to 2, then past the absent 3 and
    // back to 0.
    playeringame[2] = 1;
    Press(KEY_F12);
    EXPECT_EQ(displayplayer, 2);
    Press(KEY_F12);
    EXPECT_EQ(displayplayer, 0);

    deathmatch = 1;
    Press(KEY_F12);
    EXPECT_EQ(displayplayer, 0);
    // A single demo lifts the deathmatch restriction.
    singledemo = 1;
    Press(KEY_F12);
    EXPECT_EQ(displayplayer, 2);
}

TEST_F(TiccmdTest, RefusedToggleEndsTheEvent)
{
    // Two toggles share one key, and the freeze is handled first. When it is refused the event
    // stops there, so the second toggle must stay unchanged.
    key_freeze = 'v';
    key_buddha = 'v';
    demorecording = 1;
    Press('v');
    EXPECT_STREQ(players[0].message, "FREEZE NOT AVAILABLE IN DEMO RECORDING");
    EXPECT_EQ(players[0].cheat_flags & CF_BUDDHA, 0);
    EXPECT_EQ(xom_freeze, 0);

    demorecording = 0;
    Release('v');
    Press('v');
    EXPECT_EQ(xom_freeze, 1);
    EXPECT_NE(players[0].cheat_flags & CF_BUDDHA, 0);
    // With nothing refused both toggles act on one press, and the later message replaces the
    // freeze one.
    EXPECT_STREQ(players[0].message, "BUDDHA MODE ON");
    // SetUp does not reset this global, so the test has to.
    xom_freeze = 0;
}

TEST_F(TiccmdTest, WeaponCycleKeyIsRecordedAndActsAsAToggleToo)
{
    key_nextweapon = 'k';
    key_shorttics = 'k';
    Press('k');
    EXPECT_EQ(next_weapon, 1);
    // One event has three effects here: the weapon request, the recorded key and the toggle.
    // Unlike a refused toggle, a weapon cycle key does not end the event.
    EXPECT_TRUE(gamekeydown[int('k')]);
    EXPECT_EQ(lowres_turn, 1);
    lowres_turn = 0;
}

TEST_F(TiccmdTest, SpectatorWheelMovesTheCameraAndNeverChangesWeapons)
{
    key_spectator = 'p';
    Press('p');
    // The rest of the test means nothing outside spectator mode, so it stops here if the key
    // failed to switch it on.
    ASSERT_EQ(xom_spectating, 1);
    // Gives the wheel a weapon it could switch to, so that an unchanged weapon is a real result.
    players[0].weapons_owned[wp_shotgun] = 1;
    XOM_camera_z = 0;
    xom_camzspeed = 0;
    Post(ev_mouse, 1 << MOUSE_BIT_WHEELUP);
    Post(ev_mouse, 0);
    EXPECT_EQ(next_weapon, 0);
    const ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.buttons, 0);
    EXPECT_EQ(XOM_camera_z, 32 * FRACUNIT);  // walking: 32 units a step
    xom_spectating = 0;
}

TEST_F(TiccmdTest, CheatHoldSwallowsKeysUntilAMouseEvent)
{
    players[0].cheat_key_hold = 3;
    Press('w');
    EXPECT_FALSE(gamekeydown[int('w')]);
    // A single unit of motion clears the whole hold at once; it is not counted down from 3.
    Post(ev_mouse, 0, 1, 0);
    EXPECT_EQ(players[0].cheat_key_hold, 0);
    Press('w');
    EXPECT_TRUE(gamekeydown[int('w')]);
}

}  // namespace
