// The player, its weapons and the play tic driver, driven by tic commands
// in a hand-built room: movement, turning and looking from the command,
// the weapon cycle of every weapon with its ammunition and flash, the
// automatic switch, the weapon-sprite alignment, floors, powers, death,
// the order of the tic driver, determinism over thousands of tics, and
// commands and patched tables that must not crash or hang.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "d_player.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "info.h"
#include "m_random.h"
#include "p_action.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_user.h"
#include "play_state.h"
#include "r_draw.h"
#include "r_main.h"
#include "test_args.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr int32_t ROOM = 1024;           // the room is ROOM x ROOM units
constexpr int32_t PATCH_ROWS = 8;        // state rows the tests may patch
constexpr angle_t ANG5 = 0x38E38E3;

ticcmd_t Cmd(int forward = 0, int side = 0, int turn = 0, int buttons = 0)
{
    ticcmd_t cmd{};
    cmd.forwardmove = static_cast<int8_t>(forward);
    cmd.sidemove = static_cast<int8_t>(side);
    cmd.angleturn = static_cast<int16_t>(turn);
    cmd.buttons = static_cast<uint8_t>(buttons);
    return cmd;
}

uint8_t Change(int slot)
{
    return static_cast<uint8_t>(BT_CHANGE | (slot << BT_WEAPONSHIFT));
}

int32_t StateOf(const pspdef_t &psp)
{
    return psp.state != nullptr ? static_cast<int32_t>(psp.state - states) : 0;
}

bool WeaponReady(const player_t *p)
{
    const pspdef_t &w = p->weapon_sprites[PS_WEAPON];
    return w.state != nullptr && w.state->action == A_WeaponReady;
}

// Every game global these tests touch, back at its start value.
void ResetGame()
{
    ResetPlayState();
}

// A square room of one sector (floor 0, ceiling 128) with its blockmap.
std::unique_ptr<HandLevel> BuildRoom(int32_t ceiling = 128)
{
    auto level = std::make_unique<HandLevel>(ROOM / 128, ROOM / 128);
    level->AddSector(0, ceiling);
    level->AddLine(0, 0, 0, ROOM, 0);
    level->AddLine(0, ROOM, ROOM, ROOM, 0);
    level->AddLine(ROOM, ROOM, ROOM, 0, 0);
    level->AddLine(ROOM, 0, 0, 0, 0);
    level->Install();
    // Every sector sees every other.
    static uint8_t no_reject[8];
    rejectmatrix = no_reject;
    return level;
}

player_t *SpawnPlayer(int16_t x = 512, int16_t y = 512, int16_t angle = 0)
{
    playeringame[0] = 1;
    players[0].player_state = PST_REBORN;
    const mapthing_t start{x, y, angle, 1, 7};
    P_SpawnPlayer(&start);
    return &players[0];
}

void Tic(const ticcmd_t &cmd = ticcmd_t{})
{
    players[0].cmd = cmd;
    P_Ticker();
}

// Runs empty tics until pred holds; the number of tics run, or -1.
template <typename Pred>
int RunUntil(Pred pred, int limit)
{
    for (int n = 0; n < limit; ++n)
    {
        if (pred())
        {
            return n;
        }
        Tic();
    }
    return pred() ? limit : -1;
}

std::vector<mobj_t *> ObjectsOfType(int32_t type)
{
    std::vector<mobj_t *> found;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type)
        {
            found.push_back(reinterpret_cast<mobj_t *>(t));
        }
    }
    return found;
}

class PlayerTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        memcpy(saved_weapons_, weaponinfo, sizeof(saved_weapons_));
        memcpy(saved_states_, &states[FIRSTPATCHSTATE], sizeof(saved_states_));
        ResetGame();
        level_ = BuildRoom();
        player_ = SpawnPlayer();
        mobj_ = player_->mobj;
    }

    void TearDown() override
    {
        level_.reset();
        memcpy(weaponinfo, saved_weapons_, sizeof(saved_weapons_));
        memcpy(&states[FIRSTPATCHSTATE], saved_states_, sizeof(saved_states_));
        ResetGame();
    }

    // A patch row: zero tics, no action, next state next.
    static int32_t PatchRow(int i, int32_t tics, int32_t next, actionf_t action = nullptr)
    {
        state_t &st = states[FIRSTPATCHSTATE + i];
        st = state_t{SPR_PISG, 0, tics, action, next, 0, 0};
        return FIRSTPATCHSTATE + i;
    }

    void GiveArsenal()
    {
        for (int32_t &owned : player_->weapons_owned)
        {
            owned = 1;
        }
        player_->ammo[am_clip] = 200;
        player_->ammo[am_shell] = 50;
        player_->ammo[am_cell] = 300;
        player_->ammo[am_misl] = 50;
    }

    std::unique_ptr<HandLevel> level_;
    player_t *player_ = nullptr;
    mobj_t *mobj_ = nullptr;

  private:
    weaponinfo_t saved_weapons_[NUMWEAPONS];
    state_t saved_states_[PATCH_ROWS];
};

// ---- Movement from the command ----

struct thrust_case_t
{
    int forward, side, turn;
    fixed_t mom_x, mom_y;
    angle_t angle;
};

// Values worked out by hand from the fine tables (cos 0 = 65535, sin 0 =
// 25, cos 90 = -25), products shifted right with rounding down.
TEST_F(PlayerTest, OneTicOfThrustWalkRunStrafeAndTurn)
{
    const thrust_case_t cases[] = {
        {25, 0, 0, 51199, 19, 0},                   // walk
        {50, 0, 0, 102398, 39, 0},                  // run
        {-25, 0, 0, -51200, -20, 0},                // back
        {0, 24, 0, 18, -49152, 0},                  // strafe right
        {0, -40, 0, -32, 81918, 0},                 // fast strafe left
        {25, 0, 0x4000, -20, 51199, ANG90},         // turn a quarter left, then walk
        {0, 0, -1, 0, 0, 0xFFFF0000u},              // the smallest right turn
    };
    for (const thrust_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.forward) + " " + std::to_string(c.side) + " " +
                     std::to_string(c.turn));
        mobj_->angle = 0;
        mobj_->mom_x = 0;
        mobj_->mom_y = 0;
        P_SetMobjState(mobj_, S_PLAY);
        player_->cmd = Cmd(c.forward, c.side, c.turn);
        P_PlayerThink(player_);
        EXPECT_EQ(mobj_->mom_x, c.mom_x);
        EXPECT_EQ(mobj_->mom_y, c.mom_y);
        EXPECT_EQ(mobj_->angle, c.angle);
        const bool moving = c.forward != 0 || c.side != 0;
        EXPECT_EQ(mobj_->state - states, moving ? S_PLAY_RUN1 : S_PLAY);
    }
}

TEST_F(PlayerTest, NoThrustInTheAirAndNoMovementAfterATeleport)
{
    mobj_->z = 10 * U;  // above the floor: turning works, thrust does not
    player_->cmd = Cmd(50, 40, 0x100);
    P_PlayerThink(player_);
    EXPECT_EQ(mobj_->mom_x, 0);
    EXPECT_EQ(mobj_->mom_y, 0);
    EXPECT_EQ(mobj_->angle, 0x01000000u);

    mobj_->z = 0;
    mobj_->reaction_time = 3;
    for (int tic = 0; tic < 3; ++tic)
    {
        player_->cmd = Cmd(50, 0, 0x100);
        player_->cmd.lookfly = 1;
        P_PlayerThink(player_);
    }
    EXPECT_EQ(mobj_->mom_x, 0);
    EXPECT_EQ(mobj_->angle, 0x01000000u);
    EXPECT_EQ(player_->look_dir, 0);

    player_->cmd = Cmd(50, 0, 0x100);
    player_->cmd.lookfly = 1;
    P_PlayerThink(player_);
    EXPECT_GT(mobj_->mom_x, 0);
    EXPECT_EQ(player_->look_dir, 40);
}

TEST_F(PlayerTest, ChainsawHitPullsThePlayerForwardForOneTic)
{
    mobj_->flags |= MF_JUSTATTACKED;
    player_->cmd = Cmd(-50, 40, 0x4000);
    P_PlayerThink(player_);
    EXPECT_EQ(mobj_->angle, 0u);
    EXPECT_EQ(mobj_->mom_x, (100 * 2048 * 65535LL) >> 16);
    EXPECT_FALSE(mobj_->flags & MF_JUSTATTACKED);
}

TEST_F(PlayerTest, WalksTurnsAndStrafesThroughTheRoom)
{
    // Run east for most of a second: well ahead, on the same line.
    for (int tic = 0; tic < 25; ++tic)
    {
        Tic(Cmd(50));
    }
    EXPECT_GT(mobj_->x, 600 * U);
    EXPECT_LT(mobj_->x, ROOM * U);
    EXPECT_NEAR(mobj_->y, 512 * U, U);

    // Eight turns of 1/32 turn face north; strafing right then goes east.
    for (int tic = 0; tic < 8; ++tic)
    {
        Tic(Cmd(0, 0, 0x800));
    }
    EXPECT_EQ(mobj_->angle, ANG90);
    const fixed_t x0 = mobj_->x;
    const fixed_t y0 = mobj_->y;
    for (int tic = 0; tic < 20; ++tic)
    {
        Tic(Cmd(0, 24));
    }
    EXPECT_GT(mobj_->x, x0);
    EXPECT_NEAR(mobj_->y, y0, U);
}

// A body whose box overlaps a one-sided wall at spawn is blocked in every
// move that leaves its box on the wall, away from the wall too, so it turns
// and fires where it stands without a crash or a hang. It gets off the wall
// only by one move that carries its whole box clear, to either side: a
// blocked body's momentum keeps building up to the speed its command gives
// (30 units at most), and the wall slide's last resort moves by all of it
// at once, so running it can leave the wall on either side.
TEST_F(PlayerTest, PlayerSpawnedInsideAWallLeavesOnlyByOneMoveThatClearsIt)
{
    const struct
    {
        const char *name;
        int16_t x, y, angle;  // angle in degrees
        ticcmd_t cmd;
        bool escapes;
    } cases[] = {
        {"8 units over, walking back into it", 8, 512, 0, Cmd(-50), false},
        {"8 units over, strafing along it", 8, 512, 0, Cmd(0, 40), false},
        {"8 units over, backing off along it", 8, 512, 0, Cmd(-25, -40), false},
        {"8 units over, walking away", 8, 512, 0, Cmd(50), true},
        {"centre on it, running away", 0, 512, 0, Cmd(127), true},
        {"centre on it, walking back through it", 0, 512, 0, Cmd(-50), true},
        {"8 units over, running back through it", 8, 512, 0, Cmd(-128), true},
        {"12 units over a corner, running away", 4, 4, 45, Cmd(127), true},
        {"12 units over a corner, walking into it", 4, 4, 45, Cmd(-50), false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        P_RemoveMobj(players[0].mobj);
        player_ = SpawnPlayer(c.x, c.y, c.angle);
        mobj_ = player_->mobj;
        GiveArsenal();
        const fixed_t x0 = mobj_->x;
        const fixed_t y0 = mobj_->y;
        const angle_t a0 = mobj_->angle;
        const int32_t bullets = player_->ammo[am_clip];

        // A full turn on the spot, firing the pistol.
        for (int tic = 0; tic < 64; ++tic)
        {
            Tic(Cmd(0, 0, 0x400, BT_ATTACK));
            ASSERT_EQ(mobj_->x, x0);
            ASSERT_EQ(mobj_->y, y0);
        }
        EXPECT_EQ(mobj_->angle, a0);
        EXPECT_LT(player_->ammo[am_clip], bullets);

        for (int tic = 0; tic < 70; ++tic)
        {
            Tic(c.cmd);
            ASSERT_LE(std::abs(mobj_->mom_x), 30 * U);
            ASSERT_LE(std::abs(mobj_->mom_y), 30 * U);
            if (!c.escapes)
            {
                ASSERT_EQ(mobj_->x, x0) << "tic " << tic;
                ASSERT_EQ(mobj_->y, y0) << "tic " << tic;
            }
        }
        if (c.escapes)
        {
            // The box no longer touches the west wall, nor the south one
            // when it started on the corner.
            EXPECT_GE(std::abs(mobj_->x), 16 * U);
            if (c.y < 16)
            {
                EXPECT_GE(std::abs(mobj_->y), 16 * U);
            }
        }
        EXPECT_EQ(player_->health, 100);
    }
}

// ---- Looking ----

struct look_case_t
{
    uint8_t lookfly;
    int32_t delta;
    int32_t start, expected;
};

TEST_F(PlayerTest, LookKeysAndLookDeltaWithinTheLimits)
{
    const look_case_t cases[] = {
        {1, 0, 0, 40},      {7, 0, 0, 280},
        {9, 0, 0, -280},    {15, 0, 0, -40},
        {3, 999, 0, 120},   // a key replaces the mouse delta
        {0x10, 100, 0, 100},  // the fly half of the byte is not a look key
        {0, 1000, 0, 720},  {0, -5000, 0, -880},
        {0, INT32_MAX, 700, 720}, {0, INT32_MIN, -800, -880},
    };
    for (const look_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.lookfly) + " " + std::to_string(c.delta));
        player_->look_dir = c.start;
        player_->cmd = Cmd();
        player_->cmd.lookfly = c.lookfly;
        player_->cmd.lookdir = c.delta;
        P_PlayerThink(player_);
        EXPECT_EQ(player_->look_dir, c.expected);
        EXPECT_EQ(player_->old_look_dir, c.start);
    }

    // Neither a menu nor a played-back demo moves the view.
    for (int32_t *flag : {&menuactive, &demoplayback})
    {
        *flag = 1;
        player_->look_dir = 0;
        player_->cmd = Cmd();
        player_->cmd.lookdir = 100;
        P_PlayerThink(player_);
        EXPECT_EQ(player_->look_dir, 0);
        *flag = 0;
    }
}

TEST_F(PlayerTest, CentringStartsOnTheNextTicAndEndsWithinOneStep)
{
    player_->look_dir = 300;
    player_->cmd = Cmd();
    player_->cmd.lookfly = 8;
    P_PlayerThink(player_);
    EXPECT_EQ(player_->look_dir, 300);
    EXPECT_EQ(player_->centering, 1);

    std::vector<int32_t> seen;
    for (int tic = 0; tic < 5; ++tic)
    {
        player_->cmd = Cmd();
        P_PlayerThink(player_);
        seen.push_back(player_->look_dir);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{236, 172, 108, 0, 0}));
    EXPECT_EQ(player_->centering, 0);
}

// ---- View height ----

TEST_F(PlayerTest, ViewHeightStaysBelowALowCeiling)
{
    // A ceiling crushing down on the player.
    mobj_->ceiling_z = 40 * U;
    onground = 1;
    P_CalcHeight(player_);
    EXPECT_EQ(player_->view_z, 36 * U);
}

TEST_F(PlayerTest, BobIsCappedAndScaledForTheWeapon)
{
    mobj_->mom_x = 30 * U;
    a11y_weapon_bob = 10;
    P_PlayerThink(player_);
    EXPECT_EQ(player_->bob, MAXBOB);
    EXPECT_EQ(player_->weapon_bob, MAXBOB / 2);
}

TEST_F(PlayerTest, BreathingSwaysTheViewOnlyWhenSwitchedOn)
{
    for (int breathing : {0, 1})
    {
        phys_breathing = breathing;
        fixed_t lowest = VIEWHEIGHT;
        for (int tic = 0; tic < 120; ++tic)
        {
            Tic();
            lowest = std::min(lowest, player_->view_height);
            ASSERT_LE(player_->view_height, VIEWHEIGHT) << tic;
        }
        if (breathing)
        {
            EXPECT_LT(lowest, VIEWHEIGHT);
            EXPECT_GE(lowest, VIEWHEIGHT - 2 * FRACUNIT);  // a sway, not a squat
        }
        else
        {
            EXPECT_EQ(lowest, VIEWHEIGHT);
        }
    }
    phys_breathing = 0;
}

TEST_F(PlayerTest, SquatRecoversAndLandingDipRunsDownThenUp)
{
    // A hard landing: the view squats and comes back up to 41 units.
    player_->view_height = 20 * U;
    player_->delta_view_height = -U;
    int tics = 0;
    while (player_->view_height != VIEWHEIGHT && tics < 100)
    {
        player_->cmd = Cmd();
        P_PlayerThink(player_);
        EXPECT_GE(player_->view_height, VIEWHEIGHT / 2);
        ++tics;
    }
    EXPECT_EQ(player_->view_height, VIEWHEIGHT);
    EXPECT_EQ(player_->delta_view_height, 0);

    player_->landing_dip_start = -3 * U;
    std::vector<fixed_t> dips;
    for (int tic = 0; tic < 8; ++tic)
    {
        player_->cmd = Cmd();
        P_PlayerThink(player_);
        dips.push_back(player_->landing_dip / U);
    }
    EXPECT_EQ(dips, (std::vector<fixed_t>{-1, -2, -3, 4, 3, 2, 1, 0}));
    EXPECT_EQ(player_->landing_dip_start, 0);
}

// ---- Weapon change keys ----

struct change_case_t
{
    const char *name;
    std::vector<int> owned;
    int32_t ready;
    bool strength, ssg_exists;
    int slot;
    int32_t expected;
};

TEST_F(PlayerTest, WeaponKeysChooseAndToggle)
{
    const change_case_t cases[] = {
        {"fist key picks the chainsaw", {0, 1, 7}, wp_pistol, false, true, 0, wp_chainsaw},
        {"fist key, chainsaw ready, berserk", {0, 1, 7}, wp_chainsaw, true, true, 0, wp_fist},
        {"fist key, chainsaw ready", {0, 1, 7}, wp_chainsaw, false, true, 0, wp_nochange},
        {"fist key, no chainsaw", {0, 1}, wp_pistol, false, true, 0, wp_fist},
        {"shotgun key picks the double", {0, 1, 2, 8}, wp_pistol, false, true, 2, wp_supershotgun},
        {"shotgun key toggles back", {0, 1, 2, 8}, wp_supershotgun, false, true, 2, wp_shotgun},
        {"double ready, no shotgun", {0, 1, 8}, wp_supershotgun, false, true, 2, wp_nochange},
        {"no double in this game", {0, 1, 2, 8}, wp_pistol, false, false, 2, wp_shotgun},
        {"weapon not owned", {0, 1}, wp_pistol, false, true, 5, wp_nochange},
        {"weapon already ready", {0, 1}, wp_pistol, false, true, 1, wp_nochange},
    };
    for (const change_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int32_t &owned : player_->weapons_owned)
        {
            owned = 0;
        }
        for (int w : c.owned)
        {
            player_->weapons_owned[w] = 1;
        }
        player_->ready_weapon = c.ready;
        player_->pending_weapon = wp_nochange;
        player_->powers[1] = c.strength ? 1 : 0;
        havessg = c.ssg_exists ? 1 : 0;
        P_SetPsprite(player_, PS_WEAPON, weaponinfo[c.ready].ready_state);

        player_->cmd = Cmd(0, 0, 0, Change(c.slot));
        P_PlayerThink(player_);
        EXPECT_EQ(player_->pending_weapon, c.expected);
    }
}

TEST_F(PlayerTest, SpecialCommandsCarryNoButtons)
{
    // A save request's bits would read as use and a weapon change.
    player_->use_held = 1;
    player_->cmd = Cmd(0, 0, 0, BT_SPECIAL | BTS_SAVEGAME | (6 << BTS_SAVESHIFT));
    P_PlayerThink(player_);
    EXPECT_EQ(player_->cmd.buttons, 0);
    EXPECT_EQ(player_->use_held, 0);
    EXPECT_EQ(player_->pending_weapon, wp_nochange);
}

// ---- The weapon cycle ----

struct weapon_case_t
{
    const char *name;
    int32_t weapon;
    int slot;
    int32_t ammo_type;
    int32_t per_press;  // ammunition one short press takes
    bool flash;
};

void PrintTo(const weapon_case_t &c, std::ostream *os)
{
    *os << c.name;
}

class WeaponCycle : public PlayerTest, public ::testing::WithParamInterface<weapon_case_t>
{
};

TEST_P(WeaponCycle, RaisesFiresRefiresAndLowers)
{
    const weapon_case_t &c = GetParam();
    GiveArsenal();
    // Only the slot's own weapon is owned besides fist and pistol, so that
    // the key picks it.
    for (int w = 2; w < NUMWEAPONS; ++w)
    {
        player_->weapons_owned[w] = w == c.weapon ? 1 : 0;
    }
    player_->weapons_owned[wp_chainsaw] = c.weapon == wp_chainsaw ? 1 : 0;

    ASSERT_GE(RunUntil([&] { return WeaponReady(player_); }, 40), 0);
    ASSERT_EQ(player_->ready_weapon, wp_pistol);

    // Raise: the pistol goes down to the bottom, the weapon comes up.
    if (c.weapon != wp_pistol)
    {
        Tic(Cmd(0, 0, 0, Change(c.slot)));
        fixed_t lowest = 0;
        const int tics = RunUntil(
            [&] {
                lowest = std::max(lowest, player_->weapon_sprites[PS_WEAPON].y_offset);
                return player_->ready_weapon == c.weapon && WeaponReady(player_);
            },
            80);
        ASSERT_GE(tics, 0);
        // The new weapon's first raise step runs in the tic the old one
        // reaches the bottom.
        EXPECT_EQ(lowest, WEAPONBOTTOM - WEAPONSPEED);
    }
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].y_offset, WEAPONTOP);

    auto ammo = [&] { return c.ammo_type < NUMAMMO ? player_->ammo[c.ammo_type] : 0; };

    // A sturdy barrel straight ahead, in reach of the melee weapons and
    // beyond the blast of a rocket for the others: the press must hurt it.
    const int reach = c.ammo_type == am_noammo ? 48 : 300;
    mobj_t *barrel = P_SpawnMobj(mobj_->x + reach * U, mobj_->y, ONFLOORZ, MT_BARREL);
    barrel->health = 100000;

    // One short press fires once. The chainsaw looks at the button only
    // every fourth tic, so the press lasts until the weapon reacts.
    const int32_t before = ammo();
    bool flashed = false;
    bool lit = false;
    bool pose = false;
    for (int tic = 0; tic < 8 && WeaponReady(player_); ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
    }
    ASSERT_FALSE(WeaponReady(player_));
    const int tics = RunUntil(
        [&] {
            const int32_t flash = StateOf(player_->weapon_sprites[PS_FLASH]);
            const int32_t first = weaponinfo[c.weapon].flash_state;
            flashed |= flash != 0 && flash >= first && flash <= first + 1;
            lit |= player_->extra_light > 0;
            pose |= mobj_->state - states == S_PLAY_ATK1 || mobj_->state - states == S_PLAY_ATK2;
            return WeaponReady(player_);
        },
        100);
    ASSERT_GE(tics, 0);
    // A rocket may still be on its way.
    EXPECT_GE(RunUntil([&] { return barrel->health < 100000; }, 35), 0);
    EXPECT_EQ(before - ammo(), c.per_press);
    EXPECT_EQ(flashed, c.flash);
    EXPECT_EQ(lit, c.flash);
    EXPECT_TRUE(pose);
    EXPECT_EQ(player_->refire_count, 0);

    // Held, it fires again and again through the refire.
    const int32_t before_hold = ammo();
    int32_t refires = 0;
    for (int tic = 0; tic < 130; ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
        refires = std::max(refires, player_->refire_count);
    }
    EXPECT_GT(refires, 0);
    if (c.per_press > 0)
    {
        EXPECT_GT(before_hold - ammo(), c.per_press);
    }
    ASSERT_GE(RunUntil([&] { return WeaponReady(player_); }, 100), 0);
    EXPECT_EQ(player_->refire_count, 0);

    // Lower: back to the pistol (or the fist from the pistol).
    const int32_t back = c.weapon == wp_pistol ? wp_fist : wp_pistol;
    Tic(Cmd(0, 0, 0, Change(back == wp_fist ? 0 : 1)));
    fixed_t lowest = 0;
    ASSERT_GE(RunUntil(
                  [&] {
                      lowest = std::max(lowest, player_->weapon_sprites[PS_WEAPON].y_offset);
                      return player_->ready_weapon == back && WeaponReady(player_);
                  },
                  80),
              0);
    EXPECT_EQ(lowest, WEAPONBOTTOM - WEAPONSPEED);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWeapon, WeaponCycle,
    ::testing::Values(weapon_case_t{"fist", wp_fist, 0, am_noammo, 0, false},
                      weapon_case_t{"pistol", wp_pistol, 1, am_clip, 1, true},
                      weapon_case_t{"shotgun", wp_shotgun, 2, am_shell, 1, true},
                      weapon_case_t{"chaingun", wp_chaingun, 3, am_clip, 2, true},
                      weapon_case_t{"rocket", wp_missile, 4, am_misl, 1, true},
                      weapon_case_t{"plasma", wp_plasma, 5, am_cell, 1, true},
                      weapon_case_t{"bfg", wp_bfg, 6, am_cell, 40, true},
                      weapon_case_t{"chainsaw", wp_chainsaw, 0, am_noammo, 0, false},
                      weapon_case_t{"double", wp_supershotgun, 2, am_shell, 2, true}));

TEST_F(PlayerTest, RocketLauncherWaitsForAFreshPress)
{
    GiveArsenal();
    ASSERT_GE(RunUntil([&] { return WeaponReady(player_); }, 40), 0);

    // Fire the pistol, switch while fire stays held.
    for (int tic = 0; tic < 10; ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
    }
    Tic(Cmd(0, 0, 0, BT_ATTACK | Change(4)));
    for (int tic = 0; tic < 80; ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
    }
    ASSERT_EQ(player_->ready_weapon, wp_missile);
    ASSERT_TRUE(WeaponReady(player_));
    EXPECT_EQ(player_->ammo[am_misl], 50);

    // Released and pressed again it fires, and keeps firing while held.
    Tic();
    for (int tic = 0; tic < 60; ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
    }
    EXPECT_LE(player_->ammo[am_misl], 48);
}

TEST_F(PlayerTest, PistolRunsDryAndSwitchesToTheFist)
{
    player_->ammo[am_clip] = 3;
    ASSERT_GE(RunUntil([&] { return WeaponReady(player_); }, 40), 0);
    for (int tic = 0; tic < 200; ++tic)
    {
        Tic(Cmd(0, 0, 0, BT_ATTACK));
    }
    EXPECT_EQ(player_->ammo[am_clip], 0);
    EXPECT_EQ(player_->ready_weapon, wp_fist);
}

// ---- Ammunition check and the automatic switch ----

struct ammo_case_t
{
    const char *name;
    int32_t ready;
    std::vector<int> owned;
    int32_t ammo[NUMAMMO];
    int32_t bfg_cells;
    int32_t ssg;
    bool fires;
    int32_t switch_to;
};

TEST_F(PlayerTest, CheckAmmoFiresOrPicksTheNextWeaponInOrder)
{
    const ammo_case_t cases[] = {
        {"exactly one bullet", wp_pistol, {}, {1, 0, 0, 0}, 40, 1, true, wp_nochange},
        {"plasma with one cell before a loaded chaingun", wp_shotgun, {2, 3, 5}, {50, 0, 1, 0}, 40, 1,
         false, wp_plasma},
        {"double needs two shells", wp_supershotgun, {2, 8}, {0, 1, 0, 0}, 40, 1, false, wp_shotgun},
        {"double chosen above two shells", wp_plasma, {8}, {0, 3, 0, 0}, 40, 1, false,
         wp_supershotgun},
        {"no double in this game", wp_plasma, {8}, {0, 3, 0, 0}, 40, 0, false, wp_fist},
        {"pistol ownership is not asked", wp_shotgun, {}, {5, 0, 0, 0}, 40, 1, false, wp_pistol},
        {"chainsaw before rockets", wp_pistol, {4, 7}, {0, 0, 0, 5}, 40, 1, false, wp_chainsaw},
        {"patched cells per shot, exact", wp_bfg, {6}, {0, 0, 10, 0}, 10, 1, true, wp_nochange},
        {"bfg chosen only above 40 cells", wp_missile, {6}, {0, 0, 40, 0}, 10, 1, false, wp_fist},
        {"bfg with 41 cells", wp_missile, {6}, {0, 0, 41, 0}, 10, 1, false, wp_bfg},
        {"fist needs nothing", wp_fist, {}, {0, 0, 0, 0}, 40, 1, true, wp_nochange},
    };
    for (const ammo_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int w = 0; w < NUMWEAPONS; ++w)
        {
            player_->weapons_owned[w] = w <= wp_pistol ? 1 : 0;
        }
        player_->weapons_owned[wp_pistol] = 0;
        for (int w : c.owned)
        {
            player_->weapons_owned[w] = 1;
        }
        memcpy(player_->ammo, c.ammo, sizeof(c.ammo));
        deh_bfg_cells_per_shot = c.bfg_cells;
        havessg = c.ssg;
        player_->ready_weapon = c.ready;
        player_->pending_weapon = wp_nochange;
        player_->weapon_sprites[PS_WEAPON].y_offset = WEAPONTOP;

        EXPECT_EQ(P_CheckAmmo(player_), c.fires);
        EXPECT_EQ(player_->pending_weapon, c.switch_to);
        if (!c.fires)
        {
            EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].state->action, A_Lower);
        }
    }
}

TEST_F(PlayerTest, EmptyChaingunOnlyClicks)
{
    player_->ready_weapon = wp_chaingun;
    player_->ammo[am_clip] = 0;
    player_->weapon_sprites[PS_WEAPON].state = &states[S_CHAIN1];
    const int rnd = p_rndindex;
    const auto *pose = mobj_->state;
    A_FireCGun(mobj_, player_, &player_->weapon_sprites[PS_WEAPON]);
    EXPECT_EQ(player_->ammo[am_clip], 0);
    EXPECT_EQ(player_->weapon_sprites[PS_FLASH].state, nullptr);
    EXPECT_EQ(mobj_->state, pose);
    EXPECT_EQ(p_rndindex, rnd);
}

// Ammunition types only a patch can give: 4..7 take from the maxima that
// follow the counts in the record; anything further has no counter.
TEST_F(PlayerTest, PatchedAmmoTypesNeverReachPastTheCounters)
{
    struct patched_t
    {
        int32_t type;
        int32_t *counter;
        int32_t delta;
    };
    const patched_t cases[] = {
        {am_shell, &player_->ammo[am_shell], -1},
        {6, &player_->max_ammo[2], -1},
        {am_noammo, &player_->max_ammo[1], -1},
        {9, nullptr, 0},
        {-3, nullptr, 0},
        {1000000, nullptr, 0},
    };
    for (const patched_t &c : cases)
    {
        SCOPED_TRACE(c.type);
        weaponinfo[wp_pistol].ammo_type = c.type;
        player_->ready_weapon = wp_pistol;
        player_->ammo[am_shell] = 5;
        for (int i = 0; i < NUMAMMO; ++i)
        {
            player_->max_ammo[i] = maxammo[i];
        }
        player_->attack_held = 7;
        player_->use_held = 7;
        player_->cheat_flags = 0;
        const int32_t start = c.counter != nullptr ? *c.counter : 0;

        EXPECT_TRUE(P_CheckAmmo(player_));
        A_FirePistol(mobj_, player_, &player_->weapon_sprites[PS_WEAPON]);
        if (c.counter != nullptr)
        {
            EXPECT_EQ(*c.counter - start, c.delta);
        }
        EXPECT_EQ(player_->attack_held, 7);
        EXPECT_EQ(player_->use_held, 7);
        EXPECT_EQ(player_->cheat_flags, 0);
    }
}

// The two-ball plasma weapon of patched tables aims like the others: the
// look direction and the field of view are local choices that recorded and
// network games leave out.
TEST_F(PlayerTest, OldBfgFollowsTheLookOnlyOutsideDemosAndNetGames)
{
    player_->ready_weapon = wp_plasma;
    player_->ammo[am_cell] = 0;
    player_->weapon_sprites[PS_WEAPON].y_offset = WEAPONTOP;
    auto fire = [&](int32_t look) {
        for (mobj_t *ball : ObjectsOfType(MT_PLASMA1))
        {
            P_RemoveMobj(ball);
        }
        M_ClearRandom();
        player_->look_dir = look;
        A_FireOldBFG(mobj_, player_, &player_->weapon_sprites[PS_WEAPON]);
        const std::vector<mobj_t *> balls = ObjectsOfType(MT_PLASMA1);
        return balls.size() == 1 ? balls[0]->mom_z : INT32_MIN;
    };

    const fixed_t level = fire(0);
    EXPECT_EQ(player_->ammo[am_cell], -1);  // no floor
    EXPECT_EQ(ObjectsOfType(MT_PLASMA2).size(), 1u);

    compat_vertical_aiming = 1;
    vid_fov = 110;
    fovdiff = 90.0f / 110;
    for (int32_t *flag : {&demoplayback, &demorecording, &netgame})
    {
        *flag = 1;
        EXPECT_EQ(fire(500), level);
        *flag = 0;
    }
    EXPECT_GT(fire(500), level);

    // The widest view looking up steepest corrects the slope past 45
    // degrees; the climb stays at 45.
    vid_fov = 135;
    fovdiff = 90.0f / 135;
    const fixed_t steep = fire(720);
    EXPECT_GT(steep, fire(500));
    EXPECT_EQ(fire(700), steep);
}

// ---- Weapon sprite states ----

TEST_F(PlayerTest, ZeroTicChainsRunThroughInOneCall)
{
    static int calls;
    calls = 0;
    const actionf_t count = [](mobj_t *, player_t *, pspdef_t *) { ++calls; };
    const int32_t last = PatchRow(3, 5, 0, count);
    PatchRow(2, 0, last, count);
    PatchRow(1, 0, FIRSTPATCHSTATE + 2, count);
    const int32_t first = PatchRow(0, 0, FIRSTPATCHSTATE + 1, count);
    states[first].spare1 = 3;   // places the sprite
    states[first].spare2 = 70;

    P_SetPsprite(player_, PS_WEAPON, first);
    EXPECT_EQ(StateOf(player_->weapon_sprites[PS_WEAPON]), last);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].tics, 5);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].x_offset, 3 * U);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].y_offset, 70 * U);
    EXPECT_EQ(calls, 4);

    P_SetPsprite(player_, PS_FLASH, 0);
    EXPECT_EQ(player_->weapon_sprites[PS_FLASH].state, nullptr);
}

TEST_F(PlayerTest, PatchedZeroTicCycleStopsInsteadOfHanging)
{
    // The pistol's ready state points into a two-state cycle of zero tics.
    const int32_t a = PatchRow(0, 0, FIRSTPATCHSTATE + 1);
    PatchRow(1, 0, a);
    weaponinfo[wp_pistol].ready_state = a;
    EXPECT_EXIT(
        {
            for (int tic = 0; tic < 100; ++tic)
            {
                Tic();
            }
        },
        ::testing::ExitedWithCode(255), "P_SetPsprite: Infinite state cycle detected!");
}

TEST_F(PlayerTest, PatchedStateOutsideTheTableIsFatal)
{
    weaponinfo[wp_pistol].flash_state = NUMSTATES + 5;
    player_->weapon_sprites[PS_WEAPON].state = &states[S_PISTOL2];
    EXPECT_EXIT(A_FirePistol(mobj_, player_, &player_->weapon_sprites[PS_WEAPON]),
                ::testing::ExitedWithCode(255), "P_SetPsprite: State 4005 is out of range");
}

TEST_F(PlayerTest, TicsBelowMinusOneCountDownAndWrapAtTheLowestValue)
{
    // A loaded save or a patch file may hold any count; the lowest wraps
    // to the highest instead of overflowing, and the state stays.
    pspdef_t &weapon = player_->weapon_sprites[PS_WEAPON];
    weapon.state = &states[S_PISTOL];
    weapon.tics = INT32_MIN;
    mobj_->tics = INT32_MIN;
    const state_t *mobj_state = mobj_->state;
    P_MovePsprites(player_);
    P_MobjThinker(&mobj_->thinker);
    EXPECT_EQ(weapon.tics, INT32_MAX);
    EXPECT_EQ(weapon.state, &states[S_PISTOL]);
    EXPECT_EQ(mobj_->tics, INT32_MAX);
    EXPECT_EQ(mobj_->state, mobj_state);

    // The same for a chasing monster's counters.
    mobj_t *monster = P_SpawnMobj(64 * U, 64 * U, ONFLOORZ, MT_POSSESSED);
    monster->reaction_time = INT32_MIN;
    monster->target_hold = INT32_MIN;
    monster->target = mobj_;
    A_Chase(monster, nullptr, nullptr);
    EXPECT_EQ(monster->reaction_time, INT32_MAX);
    EXPECT_EQ(monster->target_hold, INT32_MAX);
}

// ---- Weapon alignment ----

struct align_case_t
{
    int mode;
    fixed_t ready_x, ready_y;  // ready state, fire not held
    fixed_t held_x, held_y;    // ready state, fire held
    fixed_t raise_x, raise_y;  // raising
};

// Bob 16 units at tic 16, landing dip 3 units, sprite at (7, 50) units.
// Classic bob: 1 unit + 16 units x cos 90 (-25), 32 units + 16 units x sin
// 90 (65535). Improved bob (scale 1.0): c1 = -25, c2 = -65535, s2 = -25.
constexpr fixed_t CX = 65536 - 400;
constexpr fixed_t CY = 2097152 + 1048560;
constexpr fixed_t IX = 65536 - 300 - 50;
constexpr fixed_t IY = 2097152 + 1048560 + 65510;
constexpr fixed_t D = 3 * U;

TEST_F(PlayerTest, WeaponAlignmentModes)
{
    const align_case_t cases[] = {
        {0, CX, CY, 7 * U, 50 * U, 7 * U, 50 * U},
        {1, CX, CY + D, CX, CY + D, CX, 50 * U + D},
        {2, CX, CY + D, U, 32 * U + D, CX, 50 * U + D},
        {3, IX, IY, 7 * U, 50 * U, 7 * U, 50 * U},
        {4, IX, IY + D, IX, IY + D, IX, 50 * U + D},
        {5, IX, IY + D, U, 32 * U + D, IX, 50 * U + D},
    };
    always_run = 1;  // running: the improved bob keeps its full scale
    pspdef_t &weapon = player_->weapon_sprites[PS_WEAPON];
    pspdef_t &flash = player_->weapon_sprites[PS_FLASH];
    for (const align_case_t &c : cases)
    {
        SCOPED_TRACE(c.mode);
        phys_weapon_alignment = c.mode;
        const struct
        {
            int32_t state;
            int held;
            fixed_t x, y;
        } rows[] = {{S_PISTOL, 0, c.ready_x, c.ready_y},
                    {S_PISTOL, 1, c.held_x, c.held_y},
                    {S_PISTOLUP, 0, c.raise_x, c.raise_y}};
        for (const auto &row : rows)
        {
            weapon.state = &states[row.state];
            weapon.tics = 100;
            weapon.x_offset = 7 * U;
            weapon.y_offset = 50 * U;
            weapon.draw_x = 11;
            weapon.draw_y = 12;
            flash.state = nullptr;
            player_->attack_held = row.held;
            player_->weapon_bob = 16 * U;
            player_->landing_dip = -D;
            realleveltime = 16;

            P_MovePsprites(player_);
            EXPECT_EQ(weapon.draw_x, row.x);
            EXPECT_EQ(weapon.draw_y, row.y);
            EXPECT_EQ(weapon.prev_draw_x, 11);
            EXPECT_EQ(weapon.prev_draw_y, 12);
            EXPECT_EQ(flash.draw_x, weapon.draw_x);
            EXPECT_EQ(flash.draw_y, weapon.draw_y);
            EXPECT_EQ(flash.prev_draw_y, 12);
            EXPECT_EQ(flash.y_offset, weapon.y_offset);
        }
    }
    EXPECT_EQ(bob_scale, FRACUNIT);

    // Walking eases the improved bob down to half, one step per tic.
    always_run = 0;
    phys_weapon_alignment = 3;
    weapon.state = &states[S_PISTOL];
    player_->attack_held = 0;
    for (int tic = 0; tic < 10; ++tic)
    {
        weapon.tics = 100;
        P_MovePsprites(player_);
    }
    EXPECT_EQ(bob_scale, FRACUNIT / 2);
}

TEST_F(PlayerTest, RaiseTakesSixteenStepsFromTheBottom)
{
    player_->pending_weapon = wp_pistol;
    P_RaisePendingWeapon(player_);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].y_offset, WEAPONBOTTOM - WEAPONSPEED);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].prev_draw_y, WEAPONBOTTOM);
    int steps = 1;
    while (!WeaponReady(player_) && steps < 30)
    {
        P_MovePsprites(player_);
        ++steps;
    }
    EXPECT_EQ(steps, 16);
    EXPECT_EQ(player_->weapon_sprites[PS_WEAPON].y_offset, WEAPONTOP);
}

// ---- Floors, powers, death ----

struct floor_case_t
{
    int16_t special;
    bool suit;
    int32_t leveltime;
    int32_t damage;
};

TEST_F(PlayerTest, HurtingFloors)
{
    const floor_case_t cases[] = {
        {7, false, 0, 5},  {7, false, 1, 0},  {7, true, 0, 0},   {5, false, 32, 10},
        {5, true, 32, 0},  {16, false, 0, 20}, {4, false, 64, 20}, {16, false, 5, 0},
    };
    for (const floor_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.special) + " at " + std::to_string(c.leveltime));
        level_->sector(0)->special = c.special;
        player_->health = mobj_->health = 100;
        player_->powers[3] = c.suit ? 1000 : 0;
        leveltime = c.leveltime;
        player_->cmd = Cmd();
        P_PlayerThink(player_);
        EXPECT_EQ(100 - player_->health, c.damage);
    }

    // With the suit on the strongest floor, one draw every tic, hurting or not.
    level_->sector(0)->special = 16;
    player_->powers[3] = 1000;
    for (int32_t t = 1; t < 5; ++t)
    {
        leveltime = t;
        const int before = p_rndindex;
        player_->cmd = Cmd();
        P_PlayerThink(player_);
        EXPECT_EQ(p_rndindex, (before + 1) & 0xFF);
    }
}

TEST_F(PlayerTest, SecretCountsOnceAndExitFloorEndsTheLevel)
{
    level_->sector(0)->special = 9;
    gp_revealed_secrets = 1;
    P_PlayerThink(player_);
    P_PlayerThink(player_);
    EXPECT_EQ(player_->secret_count, 1);
    EXPECT_EQ(level_->sector(0)->special, 0);
    EXPECT_EQ(level_->sector(0)->old_special, 9);
    EXPECT_STREQ(player_->message, "A secret is revealed!");
    EXPECT_EQ(player_->message_tics, 140);

    level_->sector(0)->special = 11;
    player_->cheat_flags = CF_GODMODE;
    player_->health = mobj_->health = 25;
    leveltime = 0;
    P_PlayerThink(player_);
    EXPECT_EQ(player_->cheat_flags & CF_GODMODE, 0);
    EXPECT_EQ(player_->health, 5);
    EXPECT_EQ(gameaction, ga_completed);
    EXPECT_EQ(secretexit, 0);
}

// An unknown floor special is a fault of the map's sectors, told once
// (this room has no lump: the line names none), whatever sector and tic.
TEST_F(PlayerTest, UnknownFloorSpecialIsReportedOnce)
{
    level_->sector(0)->special = 99;
    ::testing::internal::CaptureStderr();
    P_PlayerThink(player_);
    P_PlayerThink(player_);
    sector_t other{};
    other.special = 98;
    subsector_t elsewhere{&other, 0, 0};
    subsector_t *const here = mobj_->subsector;
    mobj_->subsector = &elsewhere;
    P_PlayerInSpecialSector(player_);
    mobj_->subsector = here;
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "P_PlayerInSpecialSector: sectors of an unknown special, which does nothing (sector 0, special 99).\n");
}

struct colormap_case_t
{
    int32_t invulnerability, light_amp;
    int32_t colormap;
};

TEST_F(PlayerTest, PowersCountDownAndBlinkAtTheEnd)
{
    const colormap_case_t cases[] = {
        {200, 0, 32}, {129, 0, 0}, {129, 50, 1}, {10, 0, 32},
        {0, 200, 1},  {0, 129, 0}, {0, 9, 1},    {0, 1, 0},
    };
    for (const colormap_case_t &c : cases)
    {
        SCOPED_TRACE(std::to_string(c.invulnerability) + " " + std::to_string(c.light_amp));
        player_->powers[0] = c.invulnerability;
        player_->powers[5] = c.light_amp;
        P_PlayerThink(player_);
        EXPECT_EQ(player_->fixed_colormap, c.colormap);
        EXPECT_EQ(player_->powers[0], c.invulnerability ? c.invulnerability - 1 : 0);
    }

    player_->powers[1] = 1;
    player_->powers[2] = 1;
    mobj_->flags |= MF_SHADOW;
    P_PlayerThink(player_);
    EXPECT_EQ(player_->powers[1], 2);  // strength counts up
    EXPECT_FALSE(mobj_->flags & MF_SHADOW);
}

TEST_F(PlayerTest, DeadViewSinksAndTurnsTowardTheKiller)
{
    // The killer stands due north, then due south: the view turns five
    // degrees a tic the short way round and locks on within five degrees.
    struct
    {
        fixed_t y;
        angle_t step;
    } killers[] = {{900 * U, ANG5}, {100 * U, 0u - ANG5}};
    for (const auto &k : killers)
    {
        SCOPED_TRACE(k.y / U);
        mobj_t *killer = P_SpawnMobj(512 * U, k.y, ONFLOORZ, MT_TROOP);
        viewx = mobj_->x;
        viewy = mobj_->y;
        const angle_t target = R_PointToAngleSlope(killer->x, killer->y);
        player_->player_state = PST_DEAD;
        player_->view_height = VIEWHEIGHT;
        player_->attacker = killer;
        player_->damage_count = 50;
        mobj_->angle = 0;

        std::vector<angle_t> angles;
        for (int tic = 0; tic < 40; ++tic)
        {
            player_->cmd = Cmd();
            P_PlayerThink(player_);
            angles.push_back(mobj_->angle);
        }
        EXPECT_EQ(player_->view_height, 6 * U);
        EXPECT_EQ(angles[0], k.step);
        EXPECT_EQ(angles[17], 18 * k.step);  // still short of a quarter turn
        EXPECT_EQ(angles[18], target);
        EXPECT_EQ(angles[39], target);
        EXPECT_EQ(player_->damage_count, 50 - (40 - 18));
    }
}

struct use_case_t
{
    const char *name;
    int32_t netgame, playback, action;
    const char *save;
    int buttons;
    int32_t state, gameaction;
};

TEST_F(PlayerTest, UseWhenDead)
{
    const use_case_t cases[] = {
        {"net game", 1, 0, 0, "", BT_USE, PST_REBORN, ga_nothing},
        {"demo", 0, 1, 0, "", BT_USE, PST_REBORN, ga_nothing},
        {"restart", 0, 0, 0, "save.dsg", BT_USE, PST_DEAD, ga_loadlevel},
        {"load the save", 0, 0, 1, "save.dsg", BT_USE, PST_DEAD, ga_loadgame},
        {"no save yet", 0, 0, 1, "", BT_USE, PST_REBORN, ga_nothing},
        {"nothing", 0, 0, 2, "save.dsg", BT_USE, PST_DEAD, ga_nothing},
        // The bit that marks a save request is the use bit.
        {"save request", 1, 0, 0, "", BT_SPECIAL | BTS_SAVEGAME, PST_DEAD, ga_nothing},
    };
    for (const use_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        netgame = c.netgame;
        demoplayback = c.playback;
        gp_death_use_action = c.action;
        strcpy(savename, c.save);
        gameaction = ga_nothing;
        player_->player_state = PST_DEAD;
        player_->cmd = Cmd(0, 0, 0, c.buttons);
        P_PlayerThink(player_);
        EXPECT_EQ(player_->player_state, c.state);
        EXPECT_EQ(gameaction, c.gameaction);
        if (c.gameaction == ga_loadlevel)
        {
            EXPECT_STREQ(savename, "");
        }
    }
}

// ---- The tic driver ----

struct counter_t
{
    thinker_t thinker;
    int calls;
    bool spawn_child;
};

std::vector<counter_t *> counters;

void CountThink(thinker_t *t)
{
    auto *c = reinterpret_cast<counter_t *>(t);
    ++c->calls;
    if (c->spawn_child)
    {
        c->spawn_child = false;
        auto *child = static_cast<counter_t *>(Z_Malloc(sizeof(counter_t), PU_LEVEL, nullptr));
        *child = counter_t{{}, 0, false};
        child->thinker.think_fn = CountThink;
        P_LinkThinker(&child->thinker);
        counters.push_back(child);
    }
}

counter_t *AddCounter(bool spawn_child = false)
{
    auto *c = static_cast<counter_t *>(Z_Malloc(sizeof(counter_t), PU_LEVEL, nullptr));
    *c = counter_t{{}, 0, spawn_child};
    c->thinker.think_fn = CountThink;
    P_LinkThinker(&c->thinker);
    counters.push_back(c);
    return c;
}

bool InList(const thinker_t *t)
{
    for (thinker_t *it = thinkercap.next; it != &thinkercap; it = it->next)
    {
        if (it == t)
        {
            return true;
        }
    }
    return false;
}

TEST_F(PlayerTest, ThinkersRunInOrderNewOnesInTheSamePassRemovedOnesFreedNext)
{
    counters.clear();
    counter_t *parent = AddCounter(true);
    counter_t *removed_one = AddCounter();
    Tic();
    ASSERT_EQ(counters.size(), 3u);
    EXPECT_EQ(parent->calls, 1);
    EXPECT_EQ(counters[2]->calls, 1);  // added during the pass, ran in it

    P_MarkThinkerRemoved(&removed_one->thinker);
    EXPECT_TRUE(InList(&removed_one->thinker));
    Tic();
    EXPECT_FALSE(InList(&removed_one->thinker));
    EXPECT_EQ(parent->calls, 2);
}

TEST_F(PlayerTest, PauseMenuAndFreeze)
{
    counters.clear();
    counter_t *counter = AddCounter();
    player_->aim_target_tics = 5;
    player_->cheat_key_hold = 3;

    // Paused: only the two display counters run.
    paused = 1;
    Tic(Cmd(50));
    EXPECT_EQ(realleveltime, 0);
    EXPECT_EQ(counter->calls, 0);
    EXPECT_EQ(player_->aim_target_tics, 4);
    EXPECT_EQ(player_->cheat_key_hold, 2);
    paused = 0;

    // A menu stops a local game, but not its first tic, nor a net game.
    menuactive = 1;
    player_->view_z = 1;
    Tic();
    EXPECT_EQ(leveltime, 1);
    Tic();
    EXPECT_EQ(leveltime, 1);
    netgame = 1;
    Tic();
    EXPECT_EQ(leveltime, 2);
    netgame = 0;
    menuactive = 0;

    // Frozen: only player bodies run, removed thinkers wait, level time
    // stands still while real time goes on.
    mobj_t *imp = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_TROOP);
    P_SetMobjState(mobj_, S_PLAY_RUN1);
    const int32_t imp_tics = imp->tics;
    const int32_t body_tics = mobj_->tics;
    P_MarkThinkerRemoved(&counter->thinker);
    xom_freeze = 1;
    const int32_t level_before = leveltime;
    const int32_t real_before = realleveltime;
    Tic();
    EXPECT_EQ(leveltime, level_before);
    EXPECT_EQ(realleveltime, real_before + 1);
    EXPECT_EQ(imp->tics, imp_tics);
    EXPECT_EQ(mobj_->tics, body_tics - 1);
    EXPECT_TRUE(InList(&counter->thinker));
    xom_freeze = 0;
    Tic();
    EXPECT_FALSE(InList(&counter->thinker));
    EXPECT_EQ(leveltime, level_before + 1);
}

TEST_F(PlayerTest, TimeLimitEndsTheLevel)
{
    levelTimer = 1;
    levelTimeCount = 2;
    Tic();
    EXPECT_EQ(gameaction, ga_nothing);
    Tic();
    EXPECT_EQ(gameaction, ga_completed);
}

// The renderer's per-tic phases: the swirl flow turns a step a tic on a
// circle of 4 units (a quarter turn takes 64 tics, x following the sine and
// y the cosine), the fuzz phase moves one step when no frame moved it; a
// frozen tic moves neither.
TEST_F(PlayerTest, SwirlFlowAndFuzzPhaseStepOncePerUnfrozenTic)
{
    vis_swirling_liquids = 1;
    Tic();
    const fixed_t x0 = swirlCoord_x;
    const fixed_t y0 = swirlCoord_y;
    const int64_t r2 = static_cast<int64_t>(x0) * x0 + static_cast<int64_t>(y0) * y0;
    const int64_t four = 4 * U;
    EXPECT_NEAR(static_cast<double>(r2), static_cast<double>(four * four), 2.0 * four);
    xom_freeze = 1;
    Tic();
    xom_freeze = 0;
    EXPECT_EQ(swirlCoord_x, x0);
    for (int i = 0; i < 64; ++i)
    {
        Tic();
    }
    EXPECT_EQ(swirlCoord_x, y0);
    EXPECT_EQ(swirlCoord_y, -x0);
    vis_swirling_liquids = 0;

    struct
    {
        int pos;
        int tic;
        int expected;
    } const cases[] = {
        {5, 5, 6},    // no frame drew fuzz during the tic
        {9, 5, 9},    // a frame moved it already
        {49, 49, 0},  // wraps at the table's end
    };
    for (const auto &c : cases)
    {
        fuzzpos = c.pos;
        fuzzpos_tic = c.tic;
        Tic();
        EXPECT_EQ(fuzzpos, c.expected) << c.pos << " " << c.tic;
        EXPECT_EQ(fuzzpos_tic, c.expected);
    }
    fuzzpos = fuzzpos_tic = 3;
    xom_freeze = 1;
    Tic();
    xom_freeze = 0;
    EXPECT_EQ(fuzzpos, 3);
}

TEST_F(PlayerTest, DeathmatchItemsComeBackAfterThirtySeconds)
{
    const mapthing_t spot{300, 200, 90, static_cast<int16_t>(mobjinfo[MT_CLIP].editor_number), 7};
    for (int32_t mode : {0, 2})
    {
        SCOPED_TRACE(mode);
        deathmatch = mode;
        iquehead = iquetail = 0;
        for (mobj_t *old : ObjectsOfType(MT_CLIP))
        {
            P_RemoveMobj(old);
        }
        iquehead = iquetail = 0;

        mobj_t *clip = P_SpawnMobj(300 * U, 200 * U, ONFLOORZ, MT_CLIP);
        clip->spawn_point = spot;
        leveltime = 100;
        P_RemoveMobj(clip);
        Tic();  // frees it

        leveltime = 1149;
        Tic();
        EXPECT_TRUE(ObjectsOfType(MT_CLIP).empty());
        const size_t fogs = ObjectsOfType(MT_IFOG).size();
        Tic();
        const std::vector<mobj_t *> back = ObjectsOfType(MT_CLIP);
        if (mode == 2)
        {
            ASSERT_EQ(back.size(), 1u);
            EXPECT_EQ(back[0]->x, 300 * U);
            EXPECT_EQ(back[0]->y, 200 * U);
            EXPECT_EQ(back[0]->angle, ANG90);
            EXPECT_EQ(ObjectsOfType(MT_IFOG).size(), fogs + 1);
            EXPECT_EQ(iquetail, iquehead);
        }
        else
        {
            EXPECT_TRUE(back.empty());
        }
    }
}

TEST_F(PlayerTest, BrightmapFlickerDrawsOnlyCosmeticNumbers)
{
    mobj_t *barrel = P_SpawnMobj(300 * U, 300 * U, ONFLOORZ, MT_BURNINGBARREL);
    vis_brightmaps = 1;
    bool changed = false;
    int draws_seen = 0;
    for (int tic = 0; tic < 8; ++tic)
    {
        const int rnd = p_rndindex;
        const uint32_t seed = mk_rand_seed;
        const int32_t counter = bmap_count_common;
        barrel->bmap_phase = -1;
        Tic();
        EXPECT_EQ(p_rndindex, rnd);
        if (counter == 1)
        {
            EXPECT_NE(mk_rand_seed, seed);
            EXPECT_GE(barrel->bmap_phase, 0);
            EXPECT_LE(barrel->bmap_phase, 15);
            EXPECT_GE(barrel->bmap_phase6, 0);
            EXPECT_LE(barrel->bmap_phase6, 5);
            ++draws_seen;
            changed = true;
        }
        else
        {
            EXPECT_EQ(barrel->bmap_phase, -1);
        }
    }
    EXPECT_TRUE(changed);
    EXPECT_EQ(draws_seen, 2);

    vis_brightmaps = 0;
    Tic();
    EXPECT_EQ(barrel->bmap_phase, 0);
    EXPECT_EQ(barrel->bmap_phase6, 0);
}

// ---- Determinism and bad input ----

// A scripted game: the same seed gives the same commands.
std::vector<uint64_t> PlayScript(uint32_t seed, int tics)
{
    ResetGame();
    std::unique_ptr<HandLevel> level = BuildRoom();
    player_t *player = SpawnPlayer();
    player->cheat_flags |= CF_GODMODE;
    for (int32_t &owned : player->weapons_owned)
    {
        owned = 1;
    }
    player->ammo[am_clip] = 200;
    player->ammo[am_shell] = 50;
    player->ammo[am_cell] = 300;
    player->ammo[am_misl] = 50;
    for (int i = 0; i < 6; ++i)
    {
        P_SpawnMobj((150 + 140 * i) * U, 850 * U, ONFLOORZ, i % 2 ? MT_TROOP : MT_BARREL);
    }

    std::mt19937 rng(seed);
    std::vector<uint64_t> sums;
    for (int tic = 0; tic < tics; ++tic)
    {
        ticcmd_t cmd{};
        cmd.forwardmove = static_cast<int8_t>(static_cast<int>(rng() % 101) - 50);
        cmd.sidemove = static_cast<int8_t>(static_cast<int>(rng() % 81) - 40);
        cmd.angleturn = static_cast<int16_t>(static_cast<int>(rng() % 2561) - 1280);
        const uint32_t r = rng() % 100;
        cmd.buttons = r < 30 ? BT_ATTACK : r < 33 ? BT_USE : r < 35 ? Change(rng() % 8) : 0;
        if (rng() % 20 == 0)
        {
            cmd.lookfly = static_cast<uint8_t>(rng() % 16);
        }
        Tic(cmd);
        sums.push_back(FullWorldChecksum());
    }
    return sums;
}

TEST(PlayerDeterminism, SameCommandsGiveTheSameWorldTicByTic)
{
    SetArgs({"test", "-nogui"});
    const std::vector<uint64_t> first = PlayScript(7, 4000);
    const int32_t fired = 200 + 50 + 300 + 50 - players[0].ammo[am_clip] - players[0].ammo[am_shell] -
                          players[0].ammo[am_cell] - players[0].ammo[am_misl];
    const std::vector<uint64_t> second = PlayScript(7, 4000);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        ASSERT_EQ(first[i], second[i]) << "tic " << i;
    }
    EXPECT_GT(fired, 0);
    // The run did something: the world changed from tic to tic.
    size_t changes = 0;
    for (size_t i = 1; i < first.size(); ++i)
    {
        changes += first[i] != first[i - 1];
    }
    EXPECT_GT(changes, first.size() / 2);
    EXPECT_NE(PlayScript(8, 400), std::vector<uint64_t>(first.begin(), first.begin() + 400));
    ResetGame();
}

TEST_F(PlayerTest, ExtremeCommandsKeepThePlayerSane)
{
    GiveArsenal();
    std::vector<ticcmd_t> script;
    for (int8_t f : {INT8_MIN, INT8_MAX})
    {
        for (int16_t t : {INT16_MIN, INT16_MAX})
        {
            for (int32_t l : {INT32_MIN, INT32_MAX})
            {
                for (uint8_t b : {0xFF, 0x7F, 0x3F})
                {
                    ticcmd_t cmd{};
                    cmd.forwardmove = f;
                    cmd.sidemove = f;
                    cmd.angleturn = t;
                    cmd.buttons = b;
                    cmd.buttons2 = 0xFF;
                    cmd.chatchar = 0xFF;
                    cmd.consistancy = 0xFF;
                    cmd.inventory = l;
                    cmd.lookfly = 0xFF;
                    cmd.arti = 0xFF;
                    cmd.lookdir = l;
                    cmd.lookdir_fine = l;
                    script.push_back(cmd);
                }
            }
        }
    }
    std::mt19937 rng(99);
    for (int i = 0; i < 3000; ++i)
    {
        ticcmd_t cmd;
        uint8_t bytes[sizeof(ticcmd_t)];
        for (uint8_t &byte : bytes)
        {
            byte = static_cast<uint8_t>(rng());
        }
        memcpy(&cmd, bytes, sizeof(cmd));
        script.push_back(cmd);
    }

    for (const ticcmd_t &cmd : script)
    {
        Tic(cmd);
        ASSERT_GE(player_->look_dir, -880);
        ASSERT_LE(player_->look_dir, 720);
        ASSERT_GE(player_->ready_weapon, 0);
        ASSERT_LT(player_->ready_weapon, NUMWEAPONS);
        ASSERT_TRUE(player_->pending_weapon == wp_nochange ||
                    (player_->pending_weapon >= 0 && player_->pending_weapon < NUMWEAPONS));
        for (int32_t a : player_->ammo)
        {
            ASSERT_GE(a, 0);
        }
        ASSERT_LE(player_->bob, MAXBOB);
    }
}

}  // namespace
