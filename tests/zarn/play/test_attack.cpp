// Aiming, hitscan shots, explosions and the use trace, on levels built by
// hand: every object stands in sector 0; walls get a side per sector so
// that shots find the floor in front of them, and a seg each so that the
// sight checks of explosions see them.

#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "p_attack.h"
#include "p_bsp.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "world_checksum.h"

namespace
{

constexpr fixed_t U = FRACUNIT;
constexpr int16_t SKY = 7;  // flat number used as the sky

class Attack : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        P_InitThingTable();
        M_ClearRandom();
        gameskill = 2;
        leveltime = 0;
        displayplayer = consoleplayer = 0;
        saved_sky_ = skyflatnum;
        skyflatnum = SKY;
        saved_fov_ = vid_fov;
        saved_fovdiff_ = fovdiff;
        vis_colored_blood = 0;
        safe_intercept = 0;
    }

    void TearDown() override
    {
        sides = nullptr;
        numsides = 0;
        segs = nullptr;
        numsegs = 0;
        skyflatnum = saved_sky_;
        vid_fov = saved_fov_;
        fovdiff = saved_fovdiff_;
        vis_colored_blood = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
            memset(&players[i], 0, sizeof(players[i]));
        }
    }

    // Installs the fixture's level.
    void Finish()
    {
        level_.Install();
        InstallSides();
    }

    // Gives the installed level one side per sector of each line and one
    // seg per line in subsector 0.
    void InstallSides()
    {
        sides_.clear();
        segs_.clear();
        for (int i = 0; i < numlines; ++i)
        {
            line_t *ld = &lines[i];
            ld->side_num[0] = static_cast<uint16_t>(sides_.size());
            sides_.push_back(side_t{0, 0, 0, 0, 0, ld->front_sector, 0});
            if (ld->back_sector != nullptr)
            {
                ld->side_num[1] = static_cast<uint16_t>(sides_.size());
                sides_.push_back(side_t{0, 0, 0, 0, 0, ld->back_sector, 0});
            }
            seg_t seg{};
            seg.v1 = ld->v1;
            seg.v2 = ld->v2;
            seg.line_def = ld;
            seg.front_sector = ld->front_sector;
            seg.back_sector = ld->back_sector;
            segs_.push_back(seg);
        }
        sides = sides_.data();
        numsides = static_cast<int32_t>(sides_.size());
        segs = segs_.data();
        numsegs = static_cast<int32_t>(segs_.size());
        subsectors[0].first_seg = 0;
        subsectors[0].seg_count = numsegs;
    }

    static mobj_t *Spawn(int32_t type, int32_t x, int32_t y, fixed_t z = ONFLOORZ)
    {
        return P_SpawnMobj(IntToFixed(x), IntToFixed(y), z, type);
    }

    // Player 0's body, facing east.
    static mobj_t *Shooter(int32_t x = 100, int32_t y = 500)
    {
        playeringame[0] = 1;
        G_PlayerReborn(0);
        mobj_t *mo = Spawn(MT_PLAYER, x, y);
        mo->player = &players[0];
        players[0].mobj = mo;
        mo->health = players[0].health;
        return mo;
    }

    // Live objects of a type.
    static std::vector<mobj_t *> All(int32_t type)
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

    HandLevel level_{8, 8};
    std::vector<side_t> sides_;
    std::vector<seg_t> segs_;
    int32_t saved_sky_ = 0;
    int saved_fov_ = 90;
    float saved_fovdiff_ = 1.0f;
};

// ---- Aiming ----

TEST_F(Attack, AimFindsTheFirstShootableObjectInTheWindow)
{
    struct aim_case_t
    {
        const char *what;
        int32_t target_x;
        fixed_t target_z;
        int wall;          // 0 none, 1 wall, 2 step up 40, 3 closed door
        bool found;
        fixed_t slope;     // expected when found
    };
    // The shooter's eyes are 36 units up; a 56-unit monster 256 units away
    // spans slopes -36/256 .. 20/256, whose middle is -8/256 (-2048).
    const aim_case_t cases[] = {
        {"straight ahead", 356, 0, 0, true, -2048},
        {"too high above the window", 356, 200 * U, 0, false, 0},
        {"beyond the range", 1200, 0, 0, false, 0},
        {"behind a wall", 356, 0, 1, false, 0},
        // The step's edge at 128 units lifts the bottom of the window to
        // 4/128 (2048); the middle of 2048 .. 5120 is 3584.
        {"over a step", 356, 0, 2, true, 3584},
        {"behind a closed door", 356, 0, 3, false, 0},
    };

    for (const aim_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        if (c.wall == 1)
        {
            level.AddLine(228, 1000, 228, 0, 0);
        }
        else if (c.wall == 2)
        {
            level.AddSector(40, 128);
            level.AddLine(228, 1000, 228, 0, 0, 1);
        }
        else if (c.wall == 3)
        {
            level.AddSector(0, 0);
            level.AddLine(228, 1000, 228, 0, 0, 1);
        }
        level.Install();

        mobj_t *shooter = Shooter();
        mobj_t *target = Spawn(MT_POSSESSED, c.target_x, 500, c.target_z == 0 ? ONFLOORZ
                                                                             : c.target_z);
        const fixed_t slope = P_AimLineAttack(shooter, 0, AIMRANGE, 0);
        if (c.found)
        {
            EXPECT_EQ(linetarget, target);
            EXPECT_NEAR(slope, c.slope, 16);
        }
        else
        {
            EXPECT_EQ(linetarget, nullptr);
            EXPECT_EQ(slope, 0);
        }
    }
}

TEST_F(Attack, AimPassesItsShooterAndObjectsThatCannotBeShot)
{
    Finish();
    mobj_t *shooter = Shooter();
    mobj_t *corpse = Spawn(MT_POSSESSED, 250, 500);
    corpse->flags &= ~MF_SHOOTABLE;
    mobj_t *target = Spawn(MT_TROOP, 400, 500);

    P_AimLineAttack(shooter, 0, AIMRANGE, 0);
    EXPECT_EQ(linetarget, target);

    // Without a source the aim starts at the map origin.
    mobj_t *low = Spawn(MT_POSSESSED, 300, 1);
    P_AimLineAttack(nullptr, 0, AIMRANGE, 0);
    EXPECT_EQ(linetarget, low);
}

TEST_F(Attack, DisplayAimFillsTheAimedTargetRecord)
{
    Finish();
    mobj_t *shooter = Shooter();
    player_t &viewer = players[displayplayer];

    mobj_t *imp = Spawn(MT_TROOP, 300, 500);
    P_AimLineAttack(shooter, 0, AIMRANGE, 1);
    EXPECT_EQ(linetarget, imp);
    EXPECT_STREQ(viewer.aim_target_name, "IMP");
    EXPECT_EQ(viewer.aim_target_health, 60);
    EXPECT_EQ(viewer.aim_target_max_health, 60);
    EXPECT_EQ(viewer.aim_target_tics, 35);
    // The widget's aim leaves the shots of the simulation alone.
    EXPECT_EQ(safe_intercept, 0);

    // An ordinary aim records nothing.
    viewer.aim_target_tics = 0;
    imp->health = 17;
    P_AimLineAttack(shooter, 0, AIMRANGE, 0);
    EXPECT_EQ(viewer.aim_target_tics, 0);
    EXPECT_EQ(viewer.aim_target_health, 60);

    // A monster that just died hides what lies behind it.
    Spawn(MT_POSSESSED, 500, 500);
    viewer.aim_target_tics = 20;
    imp->health = 0;
    P_KillMobj(shooter, imp, 100);
    P_AimLineAttack(shooter, 0, AIMRANGE, 1);
    EXPECT_EQ(viewer.aim_target_tics, 0);
    EXPECT_EQ(linetarget, nullptr);
}

TEST_F(Attack, DisplayAimNeverNamesBarrels)
{
    Finish();
    mobj_t *shooter = Shooter();
    mobj_t *barrel = Spawn(MT_BARREL, 300, 500);
    mobj_t *imp = Spawn(MT_TROOP, 400, 500);
    P_AimLineAttack(shooter, 0, AIMRANGE, 1);
    EXPECT_EQ(linetarget, barrel);
    EXPECT_EQ(players[displayplayer].aim_target_tics, 0);
    EXPECT_EQ(players[displayplayer].aim_target_name, nullptr);

    // The same aim, once the barrel is out of the way, names the imp
    // behind it.
    barrel->flags &= ~MF_SHOOTABLE;
    P_AimLineAttack(shooter, 0, AIMRANGE, 1);
    EXPECT_EQ(linetarget, imp);
    EXPECT_EQ(players[displayplayer].aim_target_tics, 35);
    EXPECT_STREQ(players[displayplayer].aim_target_name, "IMP");
}

TEST_F(Attack, LookSlopeFollowsTheFieldOfView)
{
    struct slope_case_t
    {
        int32_t look_dir;
        int fov;
        float diff;
        fixed_t slope;
    };
    const slope_case_t cases[] = {
        {0, 90, 1.0f, 0},
        {160, 90, 1.0f, 20 * U / 160},    // 20 << 16 / 160 = 8192
        {-167, 90, 1.0f, -20 * U / 160},  // look_dir / 8 truncates toward zero
        {160, 120, 0.75f, 14563},         // 8192 / 0.5625
        {160, 60, 1.5f, 5461},            // 8192 / 1.5
    };
    for (const slope_case_t &c : cases)
    {
        player_t player{};
        player.look_dir = c.look_dir;
        vid_fov = c.fov;
        fovdiff = c.diff;
        EXPECT_EQ(P_PlayerLookSlope(&player), c.slope)
            << "look " << c.look_dir << " fov " << c.fov;
    }
}

// ---- Hitscan ----

TEST_F(Attack, ShotMakesBloodOrAPuffAndDamages)
{
    struct bleed_case_t
    {
        int32_t type;
        int colored_blood;
        bool bleeds;
    };
    const bleed_case_t cases[] = {
        {MT_POSSESSED, 0, true},
        {MT_BARREL, 0, false},  // NOBLOOD
        {MT_SKULL, 0, true},
        {MT_SKULL, 2, false},   // lost souls puff when all blood is coloured
    };
    for (const bleed_case_t &c : cases)
    {
        SCOPED_TRACE(c.type);
        HandLevel level(8, 8);
        level.Install();
        vis_colored_blood = c.colored_blood;
        mobj_t *shooter = Shooter();
        mobj_t *target = Spawn(c.type, 356, 500);
        target->health = 1000;

        P_LineAttack(shooter, 0, MISSILERANGE, 0, 10);

        EXPECT_EQ(target->health, 990);
        EXPECT_EQ(All(MT_BLOOD).size(), c.bleeds ? 1u : 0u);
        EXPECT_EQ(All(MT_PUFF).size(), c.bleeds ? 0u : 1u);
        // Either appears 10 units in front of the point where the shot
        // crossed the diagonal of the object's box (its centre here).
        const std::vector<mobj_t *> marks = All(c.bleeds ? MT_BLOOD : MT_PUFF);
        ASSERT_EQ(marks.size(), 1u);
        EXPECT_NEAR(marks[0]->x, 346 * U, U);
    }
}

TEST_F(Attack, ShotWithoutDamageStillBleedsButHurtsNothing)
{
    Finish();
    mobj_t *shooter = Shooter();
    mobj_t *target = Spawn(MT_POSSESSED, 356, 500);
    P_LineAttack(shooter, 0, MISSILERANGE, 0, 0);
    EXPECT_EQ(target->health, 20);
    EXPECT_EQ(All(MT_BLOOD).size(), 1u);
}

TEST_F(Attack, ShotPassesOverAndUnderObjects)
{
    Finish();
    mobj_t *shooter = Shooter();
    mobj_t *high = Spawn(MT_POSSESSED, 300, 500, 100 * U);
    mobj_t *low = Spawn(MT_POSSESSED, 500, 500);

    // A slope of 1/8 rises above the low one (36 + 400/8 = 86 > 56 at its
    // front) after passing under the high one (36 + 180/8 = 58 < 100).
    P_LineAttack(shooter, 0, MISSILERANGE, U / 8, 10);
    EXPECT_EQ(high->health, 20);
    EXPECT_EQ(low->health, 20);
    EXPECT_TRUE(All(MT_BLOOD).empty());
}

TEST_F(Attack, ShotAtAWallPuffsOnItsFace)
{
    struct wall_case_t
    {
        const char *what;
        fixed_t slope;
        bool sky;
        bool puff;
        fixed_t x;  // where the puff is, when there is one
        fixed_t z;
    };
    // Wall at x = 300, 200 units ahead; eyes at 36; ceiling 128.
    const wall_case_t cases[] = {
        {"level", 0, false, true, 296 * U, 36 * U},
        // Too steep: it meets the floor at 36 / 0.5 = 72 units ahead.
        {"down onto the floor", -U / 2, false, true, 172 * U, 0},
        // It meets the ceiling at 92 units ahead.
        {"up onto the ceiling", U, false, true, 192 * U, 128 * U},
        {"up into the sky", U, true, false, 0, 0},
        // Below a sky ceiling the wall is hit as usual.
        {"level under a sky", 0, true, true, 296 * U, 36 * U},
    };
    for (const wall_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        level.AddLine(300, 1000, 300, 0, 0);  // faces west, toward the shooter
        level.Install();
        InstallSides();
        sectors[0].ceiling_pic = c.sky ? SKY : 0;

        mobj_t *shooter = Shooter();
        const int before = p_rndindex;
        P_LineAttack(shooter, 0, MISSILERANGE, c.slope, 10);

        const std::vector<mobj_t *> puffs = All(MT_PUFF);
        if (!c.puff)
        {
            EXPECT_TRUE(puffs.empty());
            EXPECT_EQ(p_rndindex, before);  // nothing drawn
            continue;
        }
        ASSERT_EQ(puffs.size(), 1u);
        EXPECT_NEAR(puffs[0]->x, c.x, U);
        EXPECT_NEAR(puffs[0]->y, 500 * U, U);
        EXPECT_NEAR(puffs[0]->z, c.z, 4 * U + U);  // puffs vary by up to 4 units
    }
}

TEST_F(Attack, SkyHackWallGetsACosmeticPuff)
{
    // Both sides under the sky and the shot below the back ceiling: a puff
    // that draws nothing from the simulation's random stream.
    level_.AddSector(0, 128);
    level_.AddSector(64, 128);
    level_.AddLine(300, 1000, 300, 0, 0, 1);
    Finish();
    sectors[0].ceiling_pic = SKY;
    sectors[1].ceiling_pic = SKY;

    mobj_t *shooter = Shooter();
    const int sim_before = p_rndindex;
    const int cosmetic_before = mk_rndindex;
    P_LineAttack(shooter, 0, MISSILERANGE, 0, 10);

    EXPECT_EQ(All(MT_PUFF).size(), 1u);
    EXPECT_EQ(p_rndindex, sim_before);
    EXPECT_NE(mk_rndindex, cosmetic_before);
}

TEST_F(Attack, ShotThroughOpeningsAndIntoSteps)
{
    struct opening_case_t
    {
        const char *what;
        int32_t back_floor, back_ceiling;
        fixed_t slope;
        bool passes;
    };
    const opening_case_t cases[] = {
        {"open", 0, 128, 0, true},
        {"into a step", 40, 128, 0, false},
        {"over a step", 40, 128, U / 16, true},
        {"under a lintel", 0, 64, 0, true},
        {"into a lintel", 0, 64, U / 4, false},
    };
    for (const opening_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        level.AddSector(c.back_floor, c.back_ceiling);
        level.AddLine(300, 1000, 300, 0, 0, 1);
        level.Install();
        InstallSides();
        mobj_t *shooter = Shooter();
        mobj_t *target = Spawn(MT_POSSESSED, 600, 500, 100 * U);
        target->z = static_cast<fixed_t>((36 + 500 * static_cast<int64_t>(c.slope) / U) * U) -
                    28 * U;

        P_LineAttack(shooter, 0, MISSILERANGE, c.slope, 10);
        EXPECT_EQ(target->health != 20, c.passes);
        EXPECT_EQ(All(MT_PUFF).size(), c.passes ? 0u : 1u);
    }
}

// ---- Explosions ----

TEST_F(Attack, ExplosionDamageFallsWithBoxDistance)
{
    Finish();
    mobj_t *spot = Spawn(MT_ROCKET, 450, 450, 0);
    struct blast_case_t
    {
        int32_t dx, dy;
        int32_t damage;
    };
    // Damage 128 minus (the larger of |dx|, |dy|) minus the radius (20).
    const blast_case_t cases[] = {
        {0, 0, 128}, {100, 0, 48}, {60, -100, 48}, {147, 0, 1}, {148, 0, 0}, {-40, 30, 108},
    };
    std::vector<mobj_t *> victims;
    for (const blast_case_t &c : cases)
    {
        mobj_t *mo = Spawn(MT_POSSESSED, 450 + c.dx, 450 + c.dy);
        mo->health = 1000;
        victims.push_back(mo);
    }
    mobj_t *spider = Spawn(MT_SPIDER, 470, 470);
    mobj_t *cyborg = Spawn(MT_CYBORG, 430, 430);

    P_RadiusAttack(spot, nullptr, 128);

    for (size_t i = 0; i < victims.size(); ++i)
    {
        EXPECT_EQ(victims[i]->health, 1000 - cases[i].damage)
            << cases[i].dx << "," << cases[i].dy;
    }
    EXPECT_EQ(spider->health, mobjinfo[MT_SPIDER].spawn_health);
    EXPECT_EQ(cyborg->health, mobjinfo[MT_CYBORG].spawn_health);
}

TEST_F(Attack, ExplosionScansTheBlastWidenedByTheLargestRadius)
{
    Finish();
    // A barrel's blast of 128 at x 500 scans 128 + 32 units each way, cells
    // 2..5 (x 256..767) of the 128-unit grid.
    mobj_t *barrel = Spawn(MT_BARREL, 500, 500);
    struct reach_case_t
    {
        const char *what;
        int32_t x;
        fixed_t radius;  // 0: the type's own
        int32_t damage;
    };
    const reach_case_t cases[] = {
        // Centre in cell 5, beyond the blast, but the box (radius 20) reaches
        // within 121 units of it.
        {"centre in the next cell, box in the blast", 641, 0, 128 - (141 - 20)},
        {"centre at the scan's last unit", 767, 150 * FRACUNIT, 128 - (267 - 150)},
        // In cell 6 the box would reach the blast, but the cell is not scanned.
        {"centre past the scanned cells", 768, 150 * FRACUNIT, 0},
    };
    std::vector<mobj_t *> victims;
    for (const reach_case_t &c : cases)
    {
        mobj_t *mo = Spawn(MT_POSSESSED, c.x, 500 + 40 * static_cast<int32_t>(victims.size()));
        if (c.radius != 0)
        {
            mo->radius = c.radius;
        }
        mo->health = 1000;
        victims.push_back(mo);
    }

    P_RadiusAttack(barrel, nullptr, 128);
    for (size_t i = 0; i < victims.size(); ++i)
    {
        EXPECT_EQ(victims[i]->health, 1000 - cases[i].damage) << cases[i].what;
    }
}

TEST_F(Attack, ExplosionNeedsSightAndBlamesItsSource)
{
    level_.AddLine(520, 1000, 520, 0, 0);
    Finish();
    mobj_t *spot = Spawn(MT_ROCKET, 500, 500, 0);
    mobj_t *source = Spawn(MT_TROOP, 200, 500);
    mobj_t *seen = Spawn(MT_POSSESSED, 460, 500);
    mobj_t *hidden = Spawn(MT_POSSESSED, 560, 500);
    seen->health = hidden->health = 1000;

    P_RadiusAttack(spot, source, 128);
    EXPECT_EQ(seen->health, 1000 - (128 - 20));
    EXPECT_EQ(seen->target, source);
    EXPECT_EQ(hidden->health, 1000);
}

TEST_F(Attack, HugeExplosionReachesAcrossTheMap)
{
    Finish();
    mobj_t *spot = Spawn(MT_ROCKET, 500, 500, 0);
    mobj_t *far = Spawn(MT_POSSESSED, 1000, 1000);
    far->health = 100000;
    P_RadiusAttack(spot, nullptr, 30000);
    EXPECT_EQ(far->health, 100000 - (30000 - (500 - 20)));
}

// ---- Use ----

TEST_F(Attack, UseGrantsPassageAndAudibleRefusalByOpening)
{
    struct way_case_t
    {
        const char *what;
        int32_t back_floor, back_ceiling;  // -1: one-sided
        uint16_t flags;
        int16_t special;
        int32_t audible;   // PTR_NoWayAudible
        int32_t goes_on;   // PTR_NoWayTraverse
    };
    const way_case_t cases[] = {
        {"wall", -1, 0, 0, 0, 1, 0},
        {"open", 0, 128, ML_TWOSIDED, 0, 0, 1},
        {"climbable step", 24, 128, ML_TWOSIDED, 0, 0, 1},
        {"step too high", 25, 128, ML_TWOSIDED, 0, 1, 0},
        {"lintel too low", 0, 50, ML_TWOSIDED, 0, 1, 0},
        {"closed", 0, 0, ML_TWOSIDED, 0, 1, 0},
        {"blocking two-sided", 0, 128, ML_TWOSIDED | ML_BLOCKING, 0, 0, 1},
        {"blocking one-sided", -1, 0, ML_BLOCKING, 0, 1, 0},
        {"special wall", -1, 0, 0, 1, 1, 1},
    };
    for (const way_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        if (c.back_floor >= 0)
        {
            level.AddSector(c.back_floor, c.back_ceiling);
        }
        level.AddLine(300, 1000, 300, 0, 0, c.back_floor >= 0 ? 1 : -1);
        level.Install();
        line_t *line = &lines[0];
        line->flags = c.flags;
        line->special = c.special;
        usething = Shooter();

        EXPECT_EQ(PTR_NoWayAudible(line), c.audible);
        intercept_t in{};
        in.isaline = 1;
        in.d.line = line;
        EXPECT_EQ(PTR_NoWayTraverse(&in), c.goes_on);
    }
}


TEST_F(Attack, UseActivatesTheFirstSpecialLineFromItsFront)
{
    struct use_case_t
    {
        const char *what;
        bool player;
        bool from_behind;
        int16_t special;
        uint16_t flags;
        bool opens;
    };
    const use_case_t cases[] = {
        {"a player at the front", true, false, 1, 0, true},
        {"a player behind", true, true, 1, 0, false},
        {"a monster at the front", false, false, 1, 0, true},
        {"a monster at a secret door", false, false, 1, ML_SECRET, false},
        {"a monster at a keyed door", false, false, 26, 0, false},
        {"a monster at a keyed door it may open", false, false, 32, 0, false},
    };
    for (const use_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        level.AddSector(0, 0);    // the door
        level.AddSector(0, 0);    // a second door just behind it
        level.AddLine(130, 1000, 130, 0, 0, 1);  // front faces west
        level.AddLine(150, 1000, 150, 0, 1, 2);
        level.Install();
        InstallSides();
        lines[0].special = c.special;
        lines[0].flags |= c.flags;
        lines[1].special = 1;

        mobj_t *user = c.player ? Shooter(c.from_behind ? 140 : 100, 500)
                                : Spawn(MT_POSSESSED, c.from_behind ? 140 : 100, 500);
        user->angle = c.from_behind ? ANG180 : 0;
        P_UseLinesAhead(user);

        EXPECT_EQ(sectors[1].special_data != nullptr, c.opens);
        EXPECT_EQ(sectors[2].special_data, nullptr);  // one special per use
    }
}

TEST_F(Attack, ShotsTriggerShotLines)
{
    struct shot_case_t
    {
        bool player;
        int16_t special;
        bool starts;
    };
    // A monster's shot opens only door 46; a player's also raises floor 24.
    const shot_case_t cases[] = {
        {true, 46, true},
        {false, 46, true},
        {true, 24, true},
        {false, 24, false},
    };
    for (const shot_case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << (c.player ? "player " : "monster ") << c.special);
        HandLevel level(8, 8);
        level.AddSector(0, 128);
        level.AddSector(0, 0);  // tagged
        level.AddLine(300, 1000, 300, 0, 0);
        level.AddLine(900, 1000, 1000, 1000, 1);  // gives sector 1 a line
        level.Install();
        InstallSides();
        lines[0].special = c.special;
        lines[0].tag = 5;
        sectors[1].tag = 5;

        mobj_t *shooter = c.player ? Shooter() : Spawn(MT_POSSESSED, 100, 500);
        P_LineAttack(shooter, 0, MISSILERANGE, 0, 10);
        EXPECT_EQ(sectors[1].special_data != nullptr, c.starts);
        EXPECT_EQ(All(MT_PUFF).size(), 1u);  // the wall is hit all the same
    }
}

}  // namespace
