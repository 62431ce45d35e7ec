// Mirel tic commands: inputs to commands as tables (class speeds, turning
// with its slow start, look and fly steps, artifact keys, the specials),
// the carried rounding of low-resolution turning, the speed power, the
// consistency byte, weapon cycling, vertical mouse motion, the network
// game with a menu open and the spectator camera.

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "d_loop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "r_main.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

// Commands are built from global input, settings and player state, so each test sets a few
// globals, calls Build and checks the command that comes back. SetUp puts the globals it lists
// into a plain single-player walking state before each test. It does not itself assign key_arti,
// mouse_sensitivity_y, consistancy or basecmd, so a test that depends on one of these sets it, and
// a test that rebinds keys puts them back.
class MirelTiccmd : public ::testing::Test
{
  protected:
    mobj_t body{};
    // Make tic of the next command. It starts at 0 for each test because gtest creates a new
    // fixture every time, and the network test relies on that to read consistency slot 0.
    int tic = 0;

    void SetUp() override
    {
        SetArgs({"test"});
        G_ClearInput();
        I_ResetMouseAccel();
        // Must come before the player fields below, which it would otherwise wipe.
        memset(&players[0], 0, sizeof(players[0]));
        consoleplayer = 0;
        body.health = 100;
        // The pointer refers to a member of this fixture, so it is good only for the current test;
        // SetUp has to set it again for the next one.
        players[0].mo = &body;
        players[0].player_state = PST_LIVE;
        // The cleared value 0 is a real weapon index, so "no change" has to be written explicitly
        // or cycling would start from a pending weapon.
        players[0].pending_weapon = WP_NOCHANGE;
        players[0].weapon_owned[0] = 1;
        netgame = 0;
        MenuActive = askforquit = 0;
        demorecording = 0;
        ticdup = 1;
        always_run = 0;
        mouse_look = 0;
        mouse_novert = 1;
        mouseSensitivity = 5;
        use_analog = 0;
        joystick_move_sensitivity = joystick_turn_sensitivity = joystick_look_sensitivity = 0;
        lowres_turn = shortticfix = 0;
        gp_flip_levels = 0;
        xom_spectating = 0;
        gamestate = GS_LEVEL;
        inventory = 0;
        inv_ptr = curpos = 0;
        sidemove = sidemove_original;
    }

    ticcmd_t Build()
    {
        ticcmd_t cmd;
        // The filler makes a field that the builder fails to write show up as 0xee bytes instead
        // of passing as zero.
        memset(&cmd, 0xee, sizeof(cmd));
        G_BuildTiccmd(&cmd, tic++);
        return cmd;
    }

    static void Hold(int key, bool down = true)
    {
        gamekeydown[key] = down;
    }
};

TEST_F(MirelTiccmd, ClassSpeedsWalkingAndRunning)
{
    struct row_t
    {
        int cls;
        bool run;
        int forward;
        int side;
    };
    const row_t rows[] = {
        {PCLASS_FIGHTER, false, 29, 27}, {PCLASS_FIGHTER, true, 60, 59}, {PCLASS_CLERIC, false, 25, 24},
        {PCLASS_CLERIC, true, 50, 40},   {PCLASS_MAGE, false, 22, 21},   {PCLASS_MAGE, true, 45, 37},
        {PCLASS_PIG, false, 24, 23},     {PCLASS_PIG, true, 49, 39},
    };
    for (const row_t &r : rows)
    {
        SCOPED_TRACE(r.cls * 2 + r.run);
        // Releases the keys of the row before; a run key left down would turn the next walking row
        // into a running one.
        G_ClearInput();
        players[0].player_class = r.cls;
        Hold(key_up);
        Hold(key_straferight);
        Hold(key_speed, r.run);
        const ticcmd_t cmd = Build();
        // The mage runs at 46 but no command may exceed its limit of 45.
        EXPECT_EQ(cmd.forwardmove, r.forward);
        EXPECT_EQ(cmd.sidemove, r.side);
        EXPECT_EQ(cmd.angleturn, 0);
    }
    // Always run and the run key cancel out.
    G_ClearInput();
    players[0].player_class = PCLASS_FIGHTER;
    always_run = 1;
    Hold(key_up);
    EXPECT_EQ(Build().forwardmove, 60);
    Hold(key_speed);
    EXPECT_EQ(Build().forwardmove, 29);
}

TEST_F(MirelTiccmd, SpeedPowerMultipliesTheClampedMove)
{
    players[0].player_class = PCLASS_FIGHTER;
    players[0].powers[pw_speed] = 100;
    Hold(key_up);
    Hold(key_speed);
    // The running fighter's 60 times 3/2 gives 90, so the power is applied after the limit and may
    // pass it.
    EXPECT_EQ(Build().forwardmove, 90);
    players[0].morph_tics = 10;
    // While morphed the power has no effect and the plain running speed of 60 returns.
    EXPECT_EQ(Build().forwardmove, 60);
}

TEST_F(MirelTiccmd, HeldTurnKeyStartsSlowly)
{
    Hold(key_left);
    std::vector<int> turns;
    for (int i = 0; i < 7; ++i)
    {
        turns.push_back(Build().angleturn);
    }
    // The first five commands turn at 320 and the sixth reaches the full 640. This matches a held
    // count that grows by ticdup per command and counts as slow below 6.
    EXPECT_EQ(turns, (std::vector<int>{320, 320, 320, 320, 320, 640, 640}));
    Hold(key_speed);
    EXPECT_EQ(Build().angleturn, 1280);

    // Two game tics per command: the slow turn lasts two commands.
    G_ClearInput();
    ticdup = 2;
    Hold(key_right);
    turns.clear();
    for (int i = 0; i < 4; ++i)
    {
        turns.push_back(Build().angleturn);
    }
    // With ticdup 2 the held count runs 2, 4, 6, so only two commands are slow. Right turns are
    // negative.
    EXPECT_EQ(turns, (std::vector<int>{-320, -320, -640, -640}));
}

TEST_F(MirelTiccmd, ShortTicsCarryTheRoundedMouseTurn)
{
    lowres_turn = shortticfix = 1;
    mouseSensitivity = 20;  // 25 x 5 x 8 / 10 = 100 units per 5 counts
    mousex = -5;
    EXPECT_EQ(Build().angleturn, 0);
    // 100 units round to the nearest multiple of 256, which is 0, so all 100 are carried to the
    // next command.
    EXPECT_DOUBLE_EQ(prevcarry.turn, 100);
    mousex = -5;
    EXPECT_EQ(Build().angleturn, 256);
    // The carried 100 plus the new 100 make 200, sent as 256; the 56 sent too much stay behind as
    // a negative carry.
    EXPECT_DOUBLE_EQ(prevcarry.turn, -56);

    // Without the fix the low byte is simply dropped.
    G_ClearInput();
    shortticfix = 0;
    mousex = -10;
    // At the rate above, 10 counts are 200 units. Rounding would send 256, so a 0 shows that the
    // low byte was cut off.
    EXPECT_EQ(Build().angleturn, 0);
}

TEST_F(MirelTiccmd, LookAndFlySteps)
{
    struct row_t
    {
        std::vector<int *> keys;
        // Two signed 4-bit steps, look in the low half and fly in the high half: 0x0f is look -1,
        // 0xb0 is fly -5 and 0x51 is fly 5 with look 1. The value 8 in a half means centre, and
        // the fly centre key sets it in both. When up and down are both held, down wins.
        uint8_t lookfly;
    };
    const row_t rows[] = {
        {{}, 0x00},
        {{&key_lookup}, 0x01},
        {{&key_lookdown}, 0x0f},
        {{&key_lookup, &key_lookdown}, 0x0f},
        {{&key_lookcenter}, 0x08},
        {{&key_flyup}, 0x50},
        {{&key_flydown}, 0xb0},
        {{&key_flyup, &key_flydown}, 0xb0},
        {{&key_flycenter}, 0x88},
        {{&key_lookup, &key_flyup}, 0x51},
    };
    for (const row_t &r : rows)
    {
        SCOPED_TRACE(static_cast<int>(r.lookfly));
        G_ClearInput();
        for (int *k : r.keys)
        {
            Hold(*k);
        }
        EXPECT_EQ(Build().lookfly, r.lookfly);
    }

    // Held look keys speed up from the sixth tic; a dead player sends no look.
    G_ClearInput();
    Hold(key_lookup);
    for (int i = 0; i < 5; ++i)
    {
        EXPECT_EQ(Build().lookfly, 1);
    }
    EXPECT_EQ(Build().lookfly, 2);
    players[0].player_state = PST_DEAD;
    Hold(key_flyup);
    // The look key is still down and would give a step of 2, but only the fly half is sent.
    EXPECT_EQ(Build().lookfly, 0x50);
}

TEST_F(MirelTiccmd, ArtifactKeysInTheirOrder)
{
    struct row_t
    {
        artikey_t key;
        int health;
        int invulnerable;
        // Artifact number expected in the command, or 0 where the key is refused: health and urn
        // at full health of 100, invulnerability while that power still runs.
        uint8_t arti;
    };
    const row_t rows[] = {
        {ARTIKEY_ALL, 100, 0, 33},         {ARTIKEY_HEALTH, 99, 0, 2},     {ARTIKEY_HEALTH, 100, 0, 0},
        {ARTIKEY_URN, 50, 0, 3},           {ARTIKEY_URN, 100, 0, 0},       {ARTIKEY_INVULNERABILITY, 100, 0, 1},
        {ARTIKEY_INVULNERABILITY, 100, 30, 0}, {ARTIKEY_POISONBAG, 100, 0, 10}, {ARTIKEY_BLASTRADIUS, 100, 0, 9},
        {ARTIKEY_TELEPORT, 100, 0, 15},    {ARTIKEY_TELEPORTOTHER, 100, 0, 11}, {ARTIKEY_EGG, 100, 0, 7},
        {ARTIKEY_WINGS, 100, 0, 8},        {ARTIKEY_SERVANT, 100, 0, 5},   {ARTIKEY_BRACERS, 100, 0, 14},
        {ARTIKEY_BOOTS, 100, 0, 12},       {ARTIKEY_TORCH, 100, 0, 6},     {ARTIKEY_KRATER, 100, 0, 13},
        {ARTIKEY_INCANT, 100, 0, 4},
    };
    int saved[NUM_ARTIKEYS];
    for (int k = 0; k < NUM_ARTIKEYS; ++k)
    {
        // The bindings are globals that SetUp does not restore, so they are saved here and copied
        // back at the end.
        saved[k] = key_arti[k];
        key_arti[k] = 130 + k;  // one free key each
    }
    for (const row_t &r : rows)
    {
        SCOPED_TRACE(artikey_names[r.key]);
        G_ClearInput();
        body.health = r.health;
        // Written for every row, so the 30 tics of the refused invulnerability row do not carry
        // over into later ones.
        players[0].powers[pw_invulnerability] = r.invulnerable;
        const int key = key_arti[r.key];
        Hold(key);
        EXPECT_EQ(Build().arti, r.arti);
        // A used key acts once; a refused one stays down.
        EXPECT_EQ(gamekeydown[key] != 0, r.arti == 0);
    }

    // Jump in the same command: the artifact key waits for the next one.
    G_ClearInput();
    body.health = 100;
    Hold(key_arti[ARTIKEY_ALL]);
    Hold(key_jump);
    EXPECT_EQ(Build().arti, AFLAG_JUMP);
    Hold(key_jump, false);
    // The artifact key was not used up by the jump command, so it acts now without a new press.
    EXPECT_EQ(Build().arti, 33);
    memcpy(key_arti, saved, sizeof(saved));
}

TEST_F(MirelTiccmd, UseArtifactOncePerPress)
{
    players[0].inventory[0] = {9, 1};
    players[0].inventory_slots = 1;
    Hold(key_useartifact);
    EXPECT_EQ(Build().arti, 9);
    EXPECT_EQ(Build().arti, 0);  // still held: not again
    // Using the artifact clears this flag, and the key does nothing more until it is set again.
    usearti = 1;                 // the dispatcher saw the release
    EXPECT_EQ(Build().arti, 9);

    // With the bar open the key closes it on the selection.
    usearti = 1;
    inventory = 1;
    EXPECT_EQ(Build().arti, 0);
    EXPECT_EQ(inventory, 0);
    // Closing the bar only selects: the item in slot 0 becomes the ready artifact and none is
    // used.
    EXPECT_EQ(players[0].ready_artifact, 9);
}

TEST_F(MirelTiccmd, SpecialsReplaceTheButtons)
{
    Hold(key_fire);
    sendpause = 1;
    EXPECT_EQ(Build().buttons, 0x81);
    EXPECT_EQ(sendpause, 0);
    sendsave = 1;
    savegameslot = 5;
    // 0x80 marks a special, 2 asks for a save and the slot sits two bits up: 0x80 + (5 << 2) + 2 =
    // 0x96.
    EXPECT_EQ(Build().buttons, 0x96);
    EXPECT_EQ(sendsave, 0);
    // Both requests are spent after one command, so the fire key held all along shows again.
    EXPECT_EQ(Build().buttons, BT_ATTACK);
}

TEST_F(MirelTiccmd, ConsistencyByteOfTheMakeTic)
{
    consistancy[0][5] = 0x5a;
    consistancy[0][3] = 0x11;
    ticcmd_t cmd;
    // The slots repeat every 128 tics, so tic 133 reads slot 5. The builder is called directly
    // because Build would pass its own tic.
    G_BuildTiccmd(&cmd, 128 + 5);
    EXPECT_EQ(cmd.consistancy, 0x5a);
    G_BuildTiccmd(&cmd, 3);
    EXPECT_EQ(cmd.consistancy, 0x11);
}

TEST_F(MirelTiccmd, NetworkGameWithMenuOpenSendsOnlyTheBase)
{
    netgame = 1;
    MenuActive = 1;
    consistancy[0][0] = 0x42;
    basecmd.lookdir = 3;
    Hold(key_up);
    Hold(key_fire);
    mousex = 40;
    mousey = 40;
    const ticcmd_t cmd = Build();
    ticcmd_t expected;
    memset(&expected, 0, sizeof(expected));
    expected.consistancy = 0x42;
    expected.lookdir = 3;
    // Compares every byte, so the held keys and the mouse must leave no trace and the 0xee filler
    // must be gone.
    EXPECT_EQ(memcmp(&cmd, &expected, sizeof(cmd)), 0);
    // Motion made while the menu is open is thrown away, so it cannot turn the player once the
    // menu closes.
    EXPECT_EQ(mousex, 0);
    EXPECT_EQ(mousey, 0);
}

TEST_F(MirelTiccmd, WeaponCyclingSkipsWeaponsNotOwned)
{
    players[0].weapon_owned[2] = 1;
    players[0].ready_weapon = 0;
    next_weapon = 1;
    // Weapons 0 and 2 are owned, so going up from 0 skips 1 and lands on 2.
    EXPECT_EQ(Build().buttons, BT_CHANGE | (2 << BT_WEAPONSHIFT));
    EXPECT_EQ(next_weapon, 0);
    next_weapon = -1;
    // Going down from 0 wraps round to the top and stops at 2, the highest one owned.
    EXPECT_EQ(Build().buttons, BT_CHANGE | (2 << BT_WEAPONSHIFT));
    players[0].pending_weapon = 2;
    next_weapon = 1;
    // Cycling starts from the pending weapon 2, not the ready weapon 0, and wraps to 0, which
    // leaves only the change bit.
    EXPECT_EQ(Build().buttons, BT_CHANGE);
    // Morphed: the weapon keys only.
    players[0].morph_tics = 5;
    next_weapon = 1;
    Hold(key_weapon4);
    // Weapon index 3 is not owned here, yet the key still sends it; the cycling request is
    // ignored.
    EXPECT_EQ(Build().buttons, BT_CHANGE | (3 << BT_WEAPONSHIFT));
}

TEST_F(MirelTiccmd, VerticalMouseWalksUnlessSwitchedOff)
{
    mouse_novert = 0;
    mousey = 7;
    EXPECT_EQ(Build().forwardmove, 7);
    mouse_novert = 1;
    mousey = 7;
    EXPECT_EQ(Build().forwardmove, 0);
    // The motion is used up even when it is switched off, so it does not pile up for a later
    // command.
    EXPECT_EQ(mousey, 0);
}

TEST_F(MirelTiccmd, MouseLookTravelsInWholeUnitsOrInTheLookStep)
{
    mouse_look = 1;
    mouse_sensitivity_y = 5;  // 10 x y x 2 / 10 = 2 y
    mousey = 20;
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.lookdir, 5);  // 40 rounded up to whole units of 8
    EXPECT_EQ(cmd.lookdir_fine, 40);
    EXPECT_EQ(cmd.lookfly, 0);

    // Recorded or shared games carry mouse look in the 4-bit step only.
    for (int *flag : {&demorecording, &netgame})
    {
        *flag = 1;
        // Set again in each pass because the build before consumed it. Each flag is cleared after
        // its pass, so recording and network play are tested separately.
        mousey = 20;
        cmd = Build();
        EXPECT_EQ(cmd.lookdir, 0);
        EXPECT_EQ(cmd.lookdir_fine, 0);
        EXPECT_EQ(cmd.lookfly, 2);
        *flag = 0;
    }
}

TEST_F(MirelTiccmd, SpectatorCameraTakesTheMovement)
{
    xom_spectating = 1;
    XOM_camera_x = XOM_camera_y = 0;
    XOM_camera_ang = 0;
    players[0].player_class = PCLASS_FIGHTER;
    Hold(key_up);
    ticcmd_t cmd = Build();
    EXPECT_EQ(cmd.forwardmove, 0);
    EXPECT_EQ(cmd.buttons, 0);
    // The camera moves by half the fighter's walking speed of 29 along its own angle, here 0,
    // while the command stays empty.
    EXPECT_EQ(XOM_camera_x, 29 * finecosine[0] / 2);
    EXPECT_EQ(XOM_camera_y, 29 * finesine[0] / 2);

    // A pause request still reaches the real command with the movement.
    sendpause = 1;
    cmd = Build();
    EXPECT_EQ(cmd.buttons, 0x81);
    // The up key is still held, so with a special pending its walking speed goes into the command
    // as well.
    EXPECT_EQ(cmd.forwardmove, 29);
}

}  // namespace
