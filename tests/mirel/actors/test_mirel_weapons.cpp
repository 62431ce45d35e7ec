// The weapon framework and the class weapons on a real level: the weapon
// tables, raising, lowering, firing and refiring with the mana check and its
// switch order, the auto-aim turn, the draw offsets of the alignment modes, and
// each class's attacks with their damage, mana and random draws.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "d_args.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_ticcmd.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_action.h"
#include "p_trace.h"
#include "g_controls.h"
#include "g_ticcmd.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_tick.h"
#include "test_args.h"

namespace
{

// One map unit in fixed point. Positions, offsets and momenta are written as whole units times U;
// a bare number would be a tiny fraction of a unit.
constexpr fixed_t U = FRACUNIT;

// One room 1024 x 1024 (ceiling 128) with player 1 in the middle facing
// east, and a small closet north of it (a wall 40 units from the start).
mirel_plan_t Arena()
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    mirel_thing_t start;
    start.x = 512;
    start.y = 512;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

// The n-th draw from now of the simulation's random stream.
int Peek(int n)
{
    // Reads ahead without moving the index, so a test can work out the expected damage before the
    // attack consumes the draw. Peek(1) is the very next value; the mask wraps the index at 256
    // entries.
    return rndtable[(p_rndindex + n) & 0xFF];
}

// Turns a state pointer into its row number. A slot with no state yields 0, the same number as
// S_NULL.
int32_t StateNum(const state_t *st)
{
    return st ? static_cast<int32_t>(st - states) : 0;
}

// Each test builds a one-map world in SetUp, then calls Level to get a player of the wanted class
// and drives the weapon code by hand. Level may be called again within a test, which starts over
// with a new level and a cleared player.
class WeaponTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Arena())}}), dir.file("weapons.wad"));
    }

    void TearDown() override
    {
        // These are globals that outlive a test. Left set, a deathmatch or alignment value would
        // change the results of whichever test runs next.
        xom_freeze = 0;
        phys_weapon_alignment = 0;
        deathmatch = 0;
    }

    // Sets up the level with player 1 of class cls, its weapon raised.
    player_t *Level(playerclass_t cls)
    {
        // The class has to be chosen before the level loads, because the load creates the player's
        // body and weapon from it.
        PlayerClass[0] = cls;
        SetUpMirelLevel(1);
        // Wipes mana, weapons and counters from an earlier Level call, and the reborn state then
        // makes the load set the player up afresh. Without this, table-driven tests would leak one
        // case into the next.
        players[0] = player_t{};
        players[0].player_state = PST_REBORN;
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
        player_t *p = &players[0];
        // Steps the weapon until it reaches the ready state of the class's first weapon. The limit
        // of 20 tics keeps a broken raise from hanging the test; the assertions of the caller then
        // show the wrong state.
        for (int i = 0; i < 20 && StateNum(p->psprites[ps_weapon].state) != WeaponInfo[0][cls].readystate; ++i)
        {
            P_MovePsprites(p);
        }
        // Loading and raising may have used random draws. Resetting the index here gives each test
        // the same stream, and keeps differences of p_rndindex small enough not to wrap.
        M_ClearRandom();
        return p;
    }

    // A monster dx units ahead (east) and dy units to the north.
    static mobj_t *Monster(const player_t *p, int dx, int dy = 0, int32_t type = MT_ETTIN)
    {
        mobj_t *mo = P_SpawnMobj(p->mo->x + dx * U, p->mo->y + dy * U, ONFLOORZ, type);
        // A dormant monster would not react to attacks, so the flag is cleared whatever the type's
        // defaults are.
        mo->flags2 &= ~MF2_DORMANT;
        return mo;
    }

    // Runs a weapon action on the player's weapon slot.
    static void Fire(actionf_t action, player_t *p)
    {
        // Actions share one signature. Weapon actions get a player and a weapon sprite with a null
        // object; object actions, called directly in the tests below, get the object and two
        // nulls.
        action(nullptr, p, &p->psprites[ps_weapon]);
    }

    // Counts map objects of a type.
    static int Count(int32_t type)
    {
        int n = 0;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            // The thinker list is a ring closed by thinkercap and also carries thinkers that are
            // not map objects, so the function is compared before the cast is used. Objects run by
            // P_BlasterMobjThinker are not counted; tests for such missiles walk the list
            // themselves.
            n += t->function == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type;
        }
        return n;
    }

    TempDir dir;
};

// ---- The framework ----

TEST_F(WeaponTest, TablesHoldTheClassWeapons)
{
    // Checks sample rows of WeaponInfo, indexed by weapon and then class. In the row for weapon 1
    // of class 2 the first and held attacks differ, 1558 against 1560; in the other rows they are
    // the same state.
    const struct
    {
        int weapon, cls;
        weaponinfo_t info;
    } rows[] = {
        {0, 0, {MANA_NONE, 988, 987, 986, 989, 989, 0}},
        {1, 1, {MANA_1, 1192, 1189, 1168, 1193, 1193, 0}},
        {1, 2, {MANA_1, 1557, 1556, 1555, 1558, 1560, 0}},
        {2, 2, {MANA_2, 1398, 1397, 1373, 1399, 1399, 0}},
        {3, 1, {MANA_BOTH, 1310, 1309, 1308, 1311, 1311, 0}},
        {3, 3, {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0}},
        {2, 4, {0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto &r : rows)
    {
        const weaponinfo_t &w = WeaponInfo[r.weapon][r.cls];
        EXPECT_EQ(w.mana, r.info.mana) << r.weapon << "," << r.cls;
        EXPECT_EQ(w.upstate, r.info.upstate);
        EXPECT_EQ(w.downstate, r.info.downstate);
        EXPECT_EQ(w.readystate, r.info.readystate);
        EXPECT_EQ(w.atkstate, r.info.atkstate);
        EXPECT_EQ(w.holdatkstate, r.info.holdatkstate);
    }
    // The index order is the reverse of WeaponInfo: class first, then weapon. The tests below
    // depend on these costs, such as 18 for the cleric's last weapon and 5 for the mage's
    // lightning.
    const int32_t use[3][4] = {{0, 2, 3, 14}, {0, 1, 4, 18}, {0, 3, 5, 15}};
    for (int c = 0; c < 3; ++c)
    {
        for (int w = 0; w < 4; ++w)
        {
            EXPECT_EQ(WeaponManaUse[c][w], use[c][w]);
        }
    }
}

// A saved game names each weapon sprite's and map object's state, and the
// loader refuses a state of the wrong kind: their actions take a player or
// an object, never both. The two kinds must not share a state or an action.
TEST_F(WeaponTest, WeaponAndObjectStatesNeverMeet)
{
    // Marks the states an object can reach, by following next states from the eight entry states
    // of every type. The result is then compared with what P_IsWeaponState claims.
    std::vector<bool> object(NUMSTATES, false);
    std::vector<int32_t> pending;
    for (const mobjinfo_t &info : mobjinfo)
    {
        pending.insert(pending.end(), {info.spawn_state, info.see_state, info.pain_state, info.melee_state,
                                       info.missile_state, info.crash_state, info.death_state, info.xdeath_state});
    }
    while (!pending.empty())
    {
        const int32_t s = pending.back();
        pending.pop_back();
        // A state already marked is dropped, which ends the walk on loops. The pig body's state
        // 1708 names itself as next, so it is pushed a second time and discarded.
        if (s > S_NULL && s < NUMSTATES && !object[s])
        {
            object[s] = true;
            pending.push_back(states[s].next_state);
        }
    }
    std::vector<actionf_t> weapon_actions;
    int weapon_states = 0;
    for (int32_t s = 0; s < NUMSTATES; ++s)
    {
        if (P_IsWeaponState(s))
        {
            ++weapon_states;
            EXPECT_FALSE(object[s]) << "state " << s;
            // Stores the action even when it is null, and repeats are harmless, since only
            // presence matters later.
            weapon_actions.push_back(states[s].action);
        }
    }
    for (int32_t s = 0; s < NUMSTATES; ++s)
    {
        // Null actions are left out because many rows of both kinds have none, and that is not
        // sharing.
        if (!P_IsWeaponState(s) && states[s].action != nullptr)
        {
            EXPECT_EQ(std::count(weapon_actions.begin(), weapon_actions.end(), states[s].action), 0)
                << "state " << s << " is an object's and runs a weapon action";
        }
    }
    EXPECT_EQ(weapon_states, 284);
    // The null state and the number one past the table must both be refused, so a number read from
    // a saved game can be tested without a range check first.
    EXPECT_FALSE(P_IsWeaponState(S_NULL));
    EXPECT_FALSE(P_IsWeaponState(NUMSTATES));
    EXPECT_TRUE(P_IsWeaponState(S_SNOUTATK2));
}

TEST_F(WeaponTest, ChangeLowersThenRaisesTheNewWeapon)
{
    // Level leaves the mace fully raised, which is the starting point for the tic counts below.
    player_t *p = Level(PCLASS_CLERIC);
    pspdef_t *psp = &p->psprites[ps_weapon];
    EXPECT_EQ(psp->sy, WEAPONTOP);
    p->weapon_owned[2] = 1;
    p->pending_weapon = 2;
    int tics = 0;
    while (p->ready_weapon != 2 && tics < 40)
    {
        P_MovePsprites(p);
        ++tics;
    }
    // 16 steps of 6 units down to 128; the raise starts in the same tic.
    EXPECT_EQ(tics, 16);
    EXPECT_EQ(p->pending_weapon, WP_NOCHANGE);
    // One raise step has already been taken in the tic that swapped the weapons, so the height is
    // 122 and not 128.
    EXPECT_EQ(psp->sy, WEAPONBOTTOM - RAISESPEED);
    while (StateNum(psp->state) != 1221 && tics < 80)
    {
        P_MovePsprites(p);
        ++tics;
    }
    EXPECT_EQ(psp->sy, WEAPONTOP);
    // After the swap at tic 16, fifteen more steps of 6 bring the weapon from 122 to 32, the top.
    EXPECT_EQ(tics, 31);

    // A pig lowers at once.
    p->morph_tics = 100;
    p->pending_weapon = 0;
    // Entering the lowering state runs its action within this call. With morph_tics set the swap
    // completes at once, so no P_MovePsprites is needed before the check.
    P_SetPsprite(p, ps_weapon, WeaponInfo[2][1].downstate);
    EXPECT_EQ(p->ready_weapon, 0);
}

TEST_F(WeaponTest, ManaCheckSwitchOrder)
{
    // The cleric's fourth weapon (18 of each) short of mana picks third,
    // second, fourth, first in that order.
    const struct
    {
        const char *what;
        int owned[4];
        int32_t blue, green;
        int32_t pending;
    } cases[] = {
        {"third first", {1, 1, 1, 1}, 17, 17, 2},
        {"second when green is short", {1, 1, 1, 1}, 17, 3, 1},
        {"third only when owned", {1, 1, 0, 1}, 17, 17, 1},
        {"first as the last resort", {1, 0, 0, 1}, 17, 17, 0},
        {"second needs blue", {1, 1, 0, 1}, 0, 17, 0},
    };
    for (const auto &c : cases)
    {
        // A fresh level for each case, because a failed check leaves a pending weapon and a
        // lowering state behind.
        player_t *p = Level(PCLASS_CLERIC);
        for (int w = 0; w < 4; ++w)
        {
            p->weapon_owned[w] = c.owned[w];
        }
        p->ready_weapon = 3;
        p->mana[0] = c.blue;
        p->mana[1] = c.green;
        // A refusal has two side effects besides the result: it chooses the replacement and starts
        // lowering. With 17 of each the third weapon, at 4 green, is affordable; with 3 green it
        // is not, and the second, at 1 blue, is taken.
        EXPECT_FALSE(P_CheckMana(p)) << c.what;
        EXPECT_EQ(p->pending_weapon, c.pending) << c.what;
        EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), WeaponInfo[3][1].downstate) << c.what;
    }
    player_t *p = Level(PCLASS_CLERIC);
    p->ready_weapon = 3;
    // Exactly the cost is enough, so the comparison must include equality.
    p->mana[0] = p->mana[1] = 18;
    EXPECT_TRUE(P_CheckMana(p));
    EXPECT_EQ(p->pending_weapon, WP_NOCHANGE);
}

TEST_F(WeaponTest, HoldingAttackWithoutManaSwitchesWithoutFiring)
{
    player_t *p = Level(PCLASS_MAGE);
    p->weapon_owned[1] = 1;
    p->weapon_owned[2] = 1;
    p->ready_weapon = 2;
    // Exactly the price of the mage's second weapon, which makes it the expected replacement.
    p->mana[0] = 3;
    p->mana[1] = 4;  // one short of the lightning
    // Done while the button is still up, so the ready state is entered without trying to fire.
    P_SetPsprite(p, ps_weapon, WeaponInfo[2][2].readystate);
    p->cmd.buttons = BT_ATTACK;
    const int zaps = Count(MT_LIGHTNING_FLOOR);
    // The frame's ready action runs inside this call, sees the held button and goes through the
    // mana check. No bolt may appear and no mana may be spent on the way to the switch.
    P_SetPsprite(p, ps_weapon, 1377);  // a plain ready frame
    EXPECT_EQ(p->pending_weapon, 1);
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), WeaponInfo[2][2].downstate);
    EXPECT_EQ(Count(MT_LIGHTNING_FLOOR), zaps);
    EXPECT_EQ(p->mana[1], 4);
}

TEST_F(WeaponTest, FiringEntersTheAttackStates)
{
    player_t *p = Level(PCLASS_FIGHTER);
    p->cmd.buttons = BT_ATTACK;
    // Entering the ready state with the button held fires immediately, so the slot is already in
    // the attack state when the call returns.
    P_SetPsprite(p, ps_weapon, 986);
    // The fists' first attack frame lasts 5 tics; the body shows its
    // attack frame.
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), 989);
    EXPECT_EQ(StateNum(p->mo->state), PStateAttack[0]);
    EXPECT_EQ(p->attack_down, 1);

    // The axe glows with blue mana, also when raised.
    p->cmd.buttons = 0;
    p->weapon_owned[1] = 1;
    p->ready_weapon = 1;
    p->mana[0] = 1;
    // Clears the count of repeated shots so that the weapon starts with its first attack state,
    // not the held one.
    p->refire = 0;
    P_FireWeapon(p);
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), S_FAXEATK_G_STATE);
    // Places the axe one raise step below the top. Entering the raise state then finishes the
    // raise in a single call and picks the ready state, glowing with mana and plain without.
    p->psprites[ps_weapon].sy = WEAPONTOP + 6 * U;
    P_SetPsprite(p, ps_weapon, WeaponInfo[1][0].upstate);
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), S_FAXEREADY_G_STATE);
    p->mana[0] = 0;
    p->psprites[ps_weapon].sy = WEAPONTOP + 6 * U;
    P_SetPsprite(p, ps_weapon, WeaponInfo[1][0].upstate);
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), 1009);
}

TEST_F(WeaponTest, HeldAttackFiresAgainAndReleaseEndsTheRun)
{
    player_t *p = Level(PCLASS_FIGHTER);
    const int32_t ready = WeaponInfo[0][PCLASS_FIGHTER].readystate;
    p->cmd.buttons = BT_ATTACK;
    int32_t refires = 0;
    for (int tic = 0; tic < 70; ++tic)
    {
        P_MovePsprites(p);
        // The highest value is kept because the counter drops back to zero when a run ends.
        refires = std::max(refires, p->refire);
        // Checked after every tic, since passing through the ready state even once would mean the
        // held attack had been interrupted.
        ASSERT_NE(StateNum(p->psprites[ps_weapon].state), ready) << "held, the fists stopped at tic " << tic;
    }
    EXPECT_GT(refires, 1);
    p->cmd.buttons = 0;
    // Release does not cut the swing short; the current frames play out first, so the test allows
    // time for them.
    for (int tic = 0; tic < 70 && StateNum(p->psprites[ps_weapon].state) != ready; ++tic)
    {
        P_MovePsprites(p);
    }
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), ready);
    EXPECT_EQ(p->refire, 0);
}

TEST_F(WeaponTest, AutoAimTurnsAtMostFiveDegrees)
{
    player_t *p = Level(PCLASS_FIGHTER);
    mobj_t *pmo = p->mo;
    mobj_t *target = Monster(p, 200);
    const struct
    {
        angle_t start;
        angle_t expect;
    } cases[] = {
        {0, 0},
        {59652320, 0},                    // 5 degrees off: the full turn
        {ANG1 * 6, ANG1 * 6 - 59652320},  // 6 degrees: 5 of them
        {0u - ANG1 * 6, 0u - ANG1 * 6 + 59652320},
    };
    for (const auto &c : cases)
    {
        // Angles are unsigned and wrap: zero minus 6 degrees is 354. The target lies due east at
        // angle 0, so from 6 degrees the turn stops at 1, and from 354 it stops at 355.
        pmo->angle = c.start;
        // AdjustPlayerAngle takes its target from this global, which an aim trace would normally
        // fill, so the test sets it by hand.
        linetarget = target;
        AdjustPlayerAngle(pmo);
        EXPECT_EQ(pmo->angle, c.expect) << c.start;
    }
}

TEST_F(WeaponTest, AlignmentModesAndTheImprovedBobScale)
{
    player_t *p = Level(PCLASS_FIGHTER);
    pspdef_t *psp = &p->psprites[ps_weapon];
    p->bob = p->weapon_bob = 8 * U;
    // Fixes the phase of the bob. The index 10 * 128 is 1280 of the 8192 fine angles in a circle,
    // or 56.25 degrees.
    realleveltime = 10;

    phys_weapon_alignment = 0;
    p->attack_down = 1;
    P_MovePsprites(p);
    // While attacking in mode 0 the weapon is drawn at its own offsets, with no bob added.
    EXPECT_EQ(psp->draw_x, psp->sx);
    EXPECT_EQ(psp->draw_y, psp->sy);
    p->attack_down = 0;
    P_MovePsprites(p);
    EXPECT_EQ(psp->draw_x, FRACUNIT + FixedMul(8 * U, finecosine[10 * 128]));
    EXPECT_EQ(psp->draw_y, WEAPONTOP + FixedMul(8 * U, finesine[10 * 128]));
    // The flash sprite must take the weapon's draw offsets, or it would drift away from the weapon
    // as it bobs.
    EXPECT_EQ(p->psprites[ps_flash].draw_x, psp->draw_x);

    // A steady attack frame with the button held: centred in mode 2, at
    // the offsets in mode 0.
    P_SetPspriteNF(p, ps_weapon, 990);
    // Offsets away from the centre make the two modes distinguishable: mode 0 draws at them, mode
    // 2 ignores them.
    psp->sx = 5 * U;
    psp->sy = 40 * U;
    p->attack_down = 1;
    phys_weapon_alignment = 0;
    P_MovePsprites(p);
    EXPECT_EQ(psp->draw_x, 5 * U);
    EXPECT_EQ(psp->draw_y, 40 * U);
    phys_weapon_alignment = 2;
    P_MovePsprites(p);
    EXPECT_EQ(psp->draw_x, FRACUNIT);
    EXPECT_EQ(psp->draw_y, WEAPONTOP);
    P_SetPspriteNF(p, ps_weapon, 986);

    // Improved bob: the scale moves 0x1000 a tic toward its target.
    phys_weapon_alignment = 4;
    bob_scale = FRACUNIT;
    // When the speed key and the always-run setting agree they cancel out and the player walks,
    // which gives the half scale; otherwise the player runs at full scale.
    const fixed_t target = speedkeydown() == always_run ? FRACUNIT / 2 : FRACUNIT;
    for (int i = 0; i < 8; ++i)
    {
        P_MovePsprites(p);
    }
    // Eight steps of 0x1000 make 0x8000, exactly half of FRACUNIT, so the walking target is
    // reached on the last of the eight tics.
    EXPECT_EQ(bob_scale, target == FRACUNIT ? FRACUNIT : FRACUNIT - 8 * 0x1000);
    // bob_scale is global and TearDown does not reset it, so it is put back here.
    bob_scale = FRACUNIT;
}

// ---- Fighter ----

TEST_F(WeaponTest, PunchesAndTheThirdBigBlow)
{
    player_t *p = Level(PCLASS_FIGHTER);
    mobj_t *m = Monster(p, 60);
    // Enough health to survive all the blows, so the loss per blow is the damage dealt.
    m->health = 10000;
    for (int blow = 1; blow <= 4; ++blow)
    {
        const int32_t before = m->health;
        // Must be read before the attack, which uses up the draw. A blow does 40 to 55, and the
        // third of a run 80 to 110.
        const int d = 40 + (Peek(1) & 15);
        Fire(A_FPunchAttack, p);
        const int expect = blow == 3 ? 2 * d : d;
        EXPECT_EQ(before - m->health, expect) << blow;
        // special1 counts hits in a row, reading 1, 2, 0 and 1 after the four blows. The third
        // clears it and moves the weapon to its own follow-up state.
        EXPECT_EQ(p->mo->special1, blow == 3 ? 0 : blow % 3) << blow;
        if (blow == 3)
        {
            EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), 994);
        }
    }
    // A miss resets the count.
    P_RemoveMobj(m);
    // The fourth blow left the count at 1, so finding zero afterwards shows that the miss cleared
    // it.
    Fire(A_FPunchAttack, p);
    EXPECT_EQ(p->mo->special1, 0);
}

TEST_F(WeaponTest, GlowingAxeSpendsBlueManaBelowZero)
{
    player_t *p = Level(PCLASS_FIGHTER);
    p->ready_weapon = 1;
    // One unit is less than the cost of 2, yet the axe glows and hits double with any blue mana
    // above zero. The full cost is still taken, which leaves -1.
    p->mana[0] = 1;
    mobj_t *m = Monster(p, 100);
    m->health = 10000;
    const int d = 40 + (Peek(1) & 15) + (Peek(2) & 7);
    Fire(A_FAxeAttack, p);
    EXPECT_EQ(10000 - m->health, 2 * d);
    EXPECT_EQ(p->mana[0], -1);
    EXPECT_EQ(StateNum(p->psprites[ps_weapon].state), 1016);

    // Plain: no mana spent, single damage.
    const int d2 = 40 + (Peek(1) & 15) + (Peek(2) & 7);
    m->health = 10000;
    Fire(A_FAxeAttack, p);
    EXPECT_EQ(10000 - m->health, d2);
    EXPECT_EQ(p->mana[0], -1);
}

TEST_F(WeaponTest, HammerIsThrownOnlyAfterABlowThatHitNothing)
{
    player_t *p = Level(PCLASS_FIGHTER);
    p->ready_weapon = 2;
    p->mana[1] = 10;
    Fire(A_FHammerAttack, p);  // open room: no puff
    // For the hammer, special1 is a flag and not a count: 1 tells the later throw action to
    // release a hammer.
    EXPECT_EQ(p->mo->special1, 1);
    const int hammers = Count(233);
    Fire(A_FHammerThrow, p);
    EXPECT_EQ(Count(233), hammers + 1);
    // The throw pays the cost of 3, not the swing: 10 becomes 7.
    EXPECT_EQ(p->mana[1], 7);

    // Against a wall the puff keeps the hammer in hand.
    P_TeleportMove(p->mo, 990 * U, 512 * U);
    Fire(A_FHammerAttack, p);
    EXPECT_EQ(p->mo->special1, 0);

    // Too little green mana: no throw.
    P_TeleportMove(p->mo, 512 * U, 512 * U);
    // One short of the cost of 3. The swing hits nothing, as in the first case, but the flag must
    // stay clear.
    p->mana[1] = 2;
    Fire(A_FHammerAttack, p);
    EXPECT_EQ(p->mo->special1, 0);
}

TEST_F(WeaponTest, SwordFiresFiveMissilesAndFlames)
{
    player_t *p = Level(PCLASS_FIGHTER);
    p->ready_weapon = 3;
    p->mana[0] = p->mana[1] = 20;
    const int before = Count(235);
    Fire(A_FSwordAttack, p);
    EXPECT_EQ(Count(235), before + 5);
    // The five missiles together cost 14 of each colour, so 20 becomes 6.
    EXPECT_EQ(p->mana[0], 6);
    EXPECT_EQ(p->mana[1], 6);

    mobj_t *missile = P_SpawnMobj(300 * U, 300 * U, 40 * U, 235);
    // The low two bits of the first draw choose between 1 and 4 flames.
    const int flames = 1 + (Peek(1) & 3);
    const int index = p_rndindex;
    const int before_flames = Count(236);
    A_FSwordFlames(missile, nullptr, nullptr);
    EXPECT_EQ(Count(236), before_flames + flames);
    // A lower limit: one draw for the number of flames and at least three for each. Spawning may
    // add more.
    EXPECT_GE(p_rndindex - index, 1 + 3 * flames);
}

// ---- Cleric ----

TEST_F(WeaponTest, SerpentStaffDrainsLife)
{
    const struct
    {
        const char *what;
        int dy;  // target north (left, the positive side) or south
        uint32_t flags2;
        int32_t health;
        bool heals;
        int shift;
    } cases[] = {
        {"positive side heals by an eighth", 7, 0, 50, true, 3},
        {"positive side spares the invulnerable", 7, MF2_INVULNERABLE, 50, false, 3},
        {"negative side heals by a sixteenth", -7, 0, 50, true, 4},
        {"negative side drains even the invulnerable", -7, MF2_INVULNERABLE, 50, true, 4},
        {"never above 100", 7, 0, 150, true, 3},
    };
    // The staff tries a step to each side of the aim. The damage roll of 20 to 35 is shifted down
    // to give the healing: 2 to 4 points for an eighth, 1 or 2 for a sixteenth.
    for (const auto &c : cases)
    {
        player_t *p = Level(PCLASS_CLERIC);
        p->ready_weapon = 1;
        p->mana[0] = 10;
        // Health is held both in the player and in the body, and the staff has to keep the two
        // equal.
        p->health = p->mo->health = c.health;
        // A thin target 7 units off the aim line, found at the second
        // step on its side.
        mobj_t *m = Monster(p, 80, c.dy);
        m->radius = 2 * U;
        m->flags2 |= c.flags2;
        const int d = 20 + (Peek(1) & 15);
        Fire(A_CStaffCheck, p);
        int32_t expect = c.health;
        if (c.heals)
        {
            expect = c.health + (d >> c.shift);
            // The limit also applies to a player who starts above it: from 150 the hit leaves
            // exactly 100.
            expect = expect > 100 ? 100 : expect;
        }
        EXPECT_EQ(p->health, expect) << c.what;
        EXPECT_EQ(p->mo->health, expect) << c.what;
        // A hit costs one blue even when it does not heal, as in the invulnerable case.
        EXPECT_EQ(p->mana[0], 9) << c.what;
        EXPECT_EQ(StateNum(p->psprites[ps_weapon].state) == 1199, c.heals) << c.what;
    }
    // A miss spends nothing; the missiles then spend one.
    player_t *p = Level(PCLASS_CLERIC);
    p->ready_weapon = 1;
    p->mana[0] = 10;
    // No target stands in reach now, so the mana must stay at 10 for the missiles to spend.
    Fire(A_CStaffCheck, p);
    EXPECT_EQ(p->mana[0], 10);
    const int before = Count(238);
    Fire(A_CStaffAttack, p);
    EXPECT_EQ(p->mana[0], 9);
    EXPECT_EQ(Count(238), before + 2);
}

TEST_F(WeaponTest, MaceDamage)
{
    player_t *p = Level(PCLASS_CLERIC);
    // Stands 20 units south of the aim line, so the mace has to search to the side before it hits.
    // The search uses no draw before the damage roll of 25 to 40.
    mobj_t *m = Monster(p, 100, -20);
    m->health = 1000;
    const int d = 25 + (Peek(1) & 15);
    Fire(A_CMaceAttack, p);
    EXPECT_EQ(1000 - m->health, d);
}

TEST_F(WeaponTest, FlameStrikeFiresOneFastFlameForItsMana)
{
    player_t *p = Level(PCLASS_CLERIC);
    p->ready_weapon = 2;
    p->mana[1] = 20;
    Fire(A_CFlameAttack, p);
    EXPECT_EQ(p->mana[1], 20 - WeaponManaUse[PCLASS_CLERIC][2]);
    // Collected by hand because the flame runs P_BlasterMobjThinker, which Count skips.
    std::vector<mobj_t *> flames;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_BlasterMobjThinker && mo->type == 245)
        {
            flames.push_back(mo);
        }
    }
    ASSERT_EQ(flames.size(), 1u);
    EXPECT_EQ(flames[0]->target, p->mo);
    // The two momenta are combined so that movement along either axis passes.
    EXPECT_NE(flames[0]->momx | flames[0]->momy, 0);
}

TEST_F(WeaponTest, FlameRingsItsVictimOnly)
{
    player_t *p = Level(PCLASS_CLERIC);
    mobj_t *flame = P_SpawnMobj(300 * U, 300 * U, 20 * U, 245);
    flame->target = p->mo;
    // The flame learns what stopped it from this global. Null means no object did, so it must
    // spawn no ring.
    BlockingMobj = nullptr;  // a wall
    A_CFlameMissile(flame, nullptr, nullptr);
    EXPECT_EQ(Count(244), 0);
    mobj_t *m = Monster(p, 200);
    BlockingMobj = m;
    const int index = p_rndindex;
    A_CFlameMissile(flame, nullptr, nullptr);
    EXPECT_EQ(Count(244), 8);
    EXPECT_EQ(p_rndindex - index, 16);  // each spawn's draw, then its tics
    EXPECT_EQ(StateNum(flame->state), 1259);
}

TEST_F(WeaponTest, HolySpiritsAndTheirTails)
{
    player_t *p = Level(PCLASS_CLERIC);
    mobj_t *missile = P_SpawnMobj(400 * U, 400 * U, 40 * U, 249);
    missile->target = p->mo;
    // Cleared so that the spirits do not depend on a target left by an earlier aim.
    linetarget = nullptr;
    const int index = p_rndindex;
    A_CHolyAttack2(missile, nullptr, nullptr);
    // Sixteen spawns with a draw each, and the weave phases: one draw
    // each, two for the last spirit.
    EXPECT_EQ(p_rndindex - index, 16 + 5);
    EXPECT_EQ(Count(246), 4);
    // Three tail pieces for each of the four spirits; with the spirits they make up the sixteen
    // spawns counted above.
    EXPECT_EQ(Count(247), 12);
    std::vector<mobj_t *> spirits;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == 246)
        {
            spirits.push_back(mo);
            EXPECT_EQ(mo->health, 105);
            EXPECT_EQ(mo->args[0], 10);
        }
    }
    ASSERT_EQ(spirits.size(), 4u);
    // A spirit that runs out of life falls with quartered momentum.
    mobj_t *s = spirits[0];
    // One point of life is used up by the next seek step, which must send the spirit into its
    // death states instead of steering it.
    s->health = 1;
    s->momx = 40 * U;
    A_CHolySeek(s, nullptr, nullptr);
    EXPECT_EQ(s->momx, 10 * U);
    // Compared as a pointer range because the death state may already have advanced; the rows of
    // the sequence follow its first state.
    EXPECT_GE(s->state, &states[s->info->death_state]);
    // Its tail goes with it: every piece.
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        // A tail piece refers to its spirit through special2, which SpecialMobj turns back into a
        // pointer. Running the tail action after the spirit's death must bring the total from 12
        // down to 9.
        if (t->function == P_MobjThinker && mo->type == 247 && SpecialMobj(mo->special2) == s)
        {
            A_CHolyTail(mo, nullptr, nullptr);
        }
    }
    EXPECT_EQ(Count(247), 9);

    deathmatch = 1;
    A_CHolyAttack2(missile, nullptr, nullptr);
    int short_lived = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        // The spirits of the first volley began at 105, so a health of 85 picks out only the four
        // made in deathmatch.
        short_lived += t->function == P_MobjThinker && mo->type == 246 && mo->health == 85;
    }
    EXPECT_EQ(short_lived, 4);
}

// ---- Mage ----

TEST_F(WeaponTest, FrostConeSearchesOnlyToTheLeft)
{
    player_t *p = Level(PCLASS_MAGE);
    p->ready_weapon = 1;
    p->mana[0] = 10;
    // Near enough to be hit but on the right side, which the search never covers. The cone
    // therefore releases a shard for its 3 mana and leaves this monster unharmed.
    mobj_t *right = Monster(p, 20, -60);
    right->health = 1000;
    const int shards = Count(271);
    Fire(A_FireConePL1, p);
    EXPECT_EQ(right->health, 1000);
    EXPECT_EQ(Count(271), shards + 1);
    EXPECT_EQ(p->mana[0], 7);

    mobj_t *left = Monster(p, 40, 30);
    left->health = 1000;
    // A close hit does 90 to 105 from a single draw.
    const int d = 90 + (Peek(1) & 15);
    Fire(A_FireConePL1, p);
    EXPECT_EQ(1000 - left->health, d);
    // The flag may be raised only while the damage is dealt. Left on the body, it would make the
    // player's later hits count as ice.
    EXPECT_EQ(p->mo->flags2 & MF2_ICEDAMAGE, 0u);
}

TEST_F(WeaponTest, ShardsSplitOnceIntoFewerGenerations)
{
    player_t *p = Level(PCLASS_MAGE);
    mobj_t *shard = P_SpawnMobj(300 * U, 500 * U, 40 * U, 271);
    shard->target = p->mo;
    // special1 is a mask of spread directions; 15 sets all four bits, so four new shards appear.
    // special2 is the number of generations left.
    shard->special1 = 15;
    shard->special2 = 3;
    shard->momz = 3 * U;
    A_ShedShard(shard, nullptr, nullptr);
    EXPECT_EQ(Count(271), 5);
    EXPECT_EQ(shard->special2, 0);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == 271 && mo != shard)
        {
            // Each child has one generation fewer than the parent's 3 and carries a single
            // direction bit, so its own splits are narrower.
            EXPECT_EQ(mo->special2, 2);
            EXPECT_EQ(mo->momz, 3 * U);
            EXPECT_EQ(mo->target, p->mo);
            EXPECT_EQ(mo->args[0], 0);
            EXPECT_TRUE(mo->special1 == 1 || mo->special1 == 2 || mo->special1 == 4 || mo->special1 == 8);
        }
    }
    // The parent's generation count was set to zero by the first split, so a second call must add
    // nothing.
    A_ShedShard(shard, nullptr, nullptr);
    EXPECT_EQ(Count(271), 5);
}

TEST_F(WeaponTest, LightningColumnsAgeTogether)
{
    player_t *p = Level(PCLASS_MAGE);
    p->ready_weapon = 2;
    p->mana[1] = 20;
    Fire(A_MLightningAttack, p);
    EXPECT_EQ(p->mana[1], 15);
    ASSERT_EQ(Count(MT_LIGHTNING_FLOOR), 1);
    ASSERT_EQ(Count(MT_LIGHTNING_CEILING), 1);
    mobj_t *floor = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == MT_LIGHTNING_FLOOR)
        {
            floor = mo;
        }
    }
    ASSERT_NE(floor, nullptr);
    // The floor and ceiling columns refer to each other through special2, and both directions are
    // checked.
    mobj_t *ceiling = SpecialMobj(floor->special2);
    ASSERT_NE(ceiling, nullptr);
    EXPECT_EQ(SpecialMobj(ceiling->special2), floor);
    // Firing already runs one zap, which costs 8 of the 144 life.
    EXPECT_EQ(floor->health, 144 - 8);
    EXPECT_EQ(Count(MT_LIGHTNING_ZAP), 2);
    // Begins at 1 to include the zap made on firing. 144 divided by 8 gives 18; the limit of 30
    // stops the loop if the life never falls.
    int zaps = 1;
    while (floor->health > 0 && zaps < 30)
    {
        A_LightningZap(floor, nullptr, nullptr);
        ++zaps;
    }
    EXPECT_EQ(zaps, 18);
    // Its death takes the partner with it.
    A_LightningRemove(floor, nullptr, nullptr);
    EXPECT_GE(ceiling->state, &states[ceiling->info->death_state]);
    // The partner's link must be cleared, or it would go on referring to a column that is being
    // removed.
    EXPECT_EQ(ceiling->special2, 0);
}

TEST_F(WeaponTest, StaffSeekersAndWandMissile)
{
    player_t *p = Level(PCLASS_MAGE);
    p->ready_weapon = 3;
    // Exactly the cost of one shot, so both colours must end at zero.
    p->mana[0] = p->mana[1] = 15;
    mobj_t *m = Monster(p, 300, 100);
    Fire(A_MStaffAttack, p);
    EXPECT_EQ(p->mana[0], 0);
    EXPECT_EQ(p->mana[1], 0);
    int seekers = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && mo->type == 259)
        {
            ++seekers;
            // special1 holds the object a seeker homes on. All three must have picked the monster,
            // although it stands well off the straight aim.
            EXPECT_EQ(SpecialMobj(mo->special1), m);
            EXPECT_EQ(mo->target, p->mo);
        }
    }
    EXPECT_EQ(seekers, 3);

    // The wand has a cost of zero, so it still fires with the mana used up by the staff.
    Fire(A_MWandAttack, p);
    int wands = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        // The wand's missile also runs P_BlasterMobjThinker, so Count would not see it.
        if (mo->type == 253 && t->function == P_BlasterMobjThinker)
        {
            ++wands;
        }
    }
    EXPECT_EQ(wands, 1);
}

}  // namespace
