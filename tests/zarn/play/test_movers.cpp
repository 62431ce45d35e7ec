// Sector movers run tic by tic on small levels: the plane step with its
// crush rules, doors opening, waiting and closing (and reopening on what is
// in the way), lifts lowering and returning, crushers, floors of every kind,
// stairs, the donut with its overrun emulation, the active lists, the timed
// doors of level start, and a determinism check with everything moving.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "r_data.h"
#include "sounds.h"
#include "special_level.h"
#include "test_args.h"
#include "world_checksum.h"

namespace
{

// Heights and speeds are fixed point with 65536 to the map unit, so 8 * U is eight units;
// AddSector and Rooms take plain units instead. The tests start movers through the EV_ and P_Spawn
// calls, run whole tics and compare heights and states with counts worked out by hand. A plane
// that lands exactly on its destination still reports a plain step, and only the next tic reports
// arrival. That is why so many counts are distance / speed + 1.
constexpr fixed_t U = FRACUNIT;
// Shared by the middle room, the donut's hole and the default of TagLine, so a line made without a
// tag argument finds them.
constexpr int16_t TAG = 5;

// A monster that stays where it is put: it takes part in sector changes
// and damage but never thinks.
mobj_t *Inert(fixed_t x, fixed_t y, int32_t health = 1000)
{
    // ONFLOORZ puts it on the sector's floor as that is at the moment, so a test can also place it
    // on a lift that is already down.
    mobj_t *mo = P_SpawnMobj(x, y, ONFLOORZ, MT_POSSESSED);
    // A null think function takes it out of the thinking, so it neither walks off nor acts by
    // itself during the tics that are counted.
    mo->thinker.think_fn = nullptr;
    // The default of 1000 covers 100 crush hits of 10, so a monster under a slow crusher outlives
    // the whole descent.
    mo->health = health;
    return mo;
}

// A line with the tag, not in the level, to start movers with.
line_t TagLine(SpecialLevel &level, int16_t tag = TAG)
{
    line_t line = *level.line(0);
    line.special = 0;
    line.tag = tag;
    return line;
}

// Fixture for all the tests below: it holds the world and the sound log, while each test builds
// its own level inside its body, often several in turn.
class MoversTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Puts the command line back to plain arguments before each test.
        SetArgs({"test", "-nogui"});
    }

    SpecialsWorld world_;
    // Counts may be narrowed to one sector by passing its sound_origin; without it a sound from
    // anywhere counts. The log runs on through a whole test, so tests with several cases call
    // Clear between them where an earlier case would spoil the count.
    SoundLog sounds_;
};

// Three sectors in a row: R (floor 0, ceiling 128, flat 1, special 7), the
// tagged sector T (floor 32, ceiling 96) and N (floor 64, ceiling 200);
// lines R|T and T|N. Lower textures of R|T: 64 units in front, 24 behind;
// T|N has texture 0 (128 units) on both sides.
struct Rooms
{
    // The level lives as long as the Rooms object, so pointers from t() or Owner must not be used
    // after its scope ends.
    SpecialLevel level;
    int R = 0, T = 0, N = 0;

    // Both heights are in map units. The defaults put T's floor between those of its neighbours,
    // so lowest, highest and next higher floor all give different answers: 0, 64 and 64 above 32,
    // against its own 32.
    explicit Rooms(int32_t t_floor = 32, int32_t t_ceiling = 96)
    {
        R = level.AddSector(0, 128);
        T = level.AddSector(t_floor, t_ceiling, TAG);
        N = level.AddSector(64, 200);
        // This line carries the tag and has R in front, so it can itself be handed to the EV_
        // calls. Movers that copy from the line's front sector then find flat 1 and special 7.
        level.AddLine(R, T, 0, TAG);
        level.AddLine(T, N);
        // Sectors and lines are added first and installed once; flats, specials and textures are
        // then set on the installed level.
        level.Install();
        level.sector(R)->floor_pic = 1;
        level.sector(R)->special = 7;
        level.sector(N)->floor_pic = 2;
        // The shortest lower texture around T is what a raise by texture adds: 24 here, giving 32
        // + 24 = 56. With the back side's texture taken away the next shortest is this one, giving
        // 32 + 64 = 96.
        level.side(0, 0)->bottom_texture = 2;
        level.side(0, 1)->bottom_texture = 1;
    }

    sector_t *t() { return level.sector(T); }
};

// ---- The plane step ----

TEST_F(MoversTest, PlaneStepRestoresABlockedPlaneUnlessItCrushes)
{
    // T: floor 0, ceiling 60; a 56-unit monster stands in it, so neither
    // plane can close in by 8.
    struct case_t
    {
        int32_t plane;
        int32_t direction;
        // Handed straight to T_MovePlane. The value 10 matters because the movers of stairs carry
        // it: a blocked stair is therefore put back, as with 0.
        int32_t crush;
        int32_t result;
        // A plane put back shows its starting height, 0 or 60; one that pushes on shows the full
        // step of 8, though the result is MOVE_CRUSHED in both cases.
        fixed_t height;  // of the moved plane afterwards
    } const cases[] = {
        {PLANE_FLOOR, 1, 0, MOVE_CRUSHED, 0},
        {PLANE_FLOOR, 1, 10, MOVE_CRUSHED, 0},  // only exactly 1 keeps pushing
        {PLANE_FLOOR, 1, 1, MOVE_CRUSHED, 8 * U},
        {PLANE_CEILING, -1, 0, MOVE_CRUSHED, 60 * U},
        {PLANE_CEILING, -1, 10, MOVE_CRUSHED, 60 * U},
        {PLANE_CEILING, -1, 1, MOVE_CRUSHED, 52 * U},
        {PLANE_FLOOR, -1, 0, MOVE_OK, -8 * U},
        {PLANE_CEILING, 1, 0, MOVE_OK, 68 * U},
        {PLANE_FLOOR, 0, 0, MOVE_OK, 0},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "plane " << c.plane << " direction " << c.direction
                                        << " crush " << c.crush);
        // Each case moves a plane, so each needs rooms of its own.
        Rooms rooms(0, 60);
        Inert(rooms.level.CentreX(rooms.T), SpecialLevel::CentreY());
        sector_t *t = rooms.t();
        // Far beyond one step of 8 either way, so no case ends by reaching its destination.
        // Direction 0 gets -100 as well, and still nothing moves.
        const fixed_t dest = c.direction == 1 ? 100 * U : -100 * U;
        EXPECT_EQ(T_MovePlane(t, 8 * U, dest, c.crush, c.plane, c.direction), c.result);
        EXPECT_EQ(c.plane == PLANE_FLOOR ? t->floor_height : t->ceiling_height, c.height);
    }
}

TEST_F(MoversTest, PlaneStepStopsExactlyAtItsDestination)
{
    Rooms rooms;
    sector_t *t = rooms.t();
    // From 32 in steps of 3 towards 38: 35, then 38, both MOVE_OK. The third step would give 41,
    // beyond the destination, so the floor is set to 38 and MOVE_PASTDEST comes back.
    EXPECT_EQ(T_MovePlane(t, 3 * U, 38 * U, 0, PLANE_FLOOR, 1), MOVE_OK);
    EXPECT_EQ(t->floor_height, 35 * U);
    EXPECT_EQ(T_MovePlane(t, 3 * U, 38 * U, 0, PLANE_FLOOR, 1), MOVE_OK);
    EXPECT_EQ(t->floor_height, 38 * U) << "landing on it is still a step";
    EXPECT_EQ(T_MovePlane(t, 3 * U, 38 * U, 0, PLANE_FLOOR, 1), MOVE_PASTDEST);
    EXPECT_EQ(t->floor_height, 38 * U);
    // The ceiling goes from 96 to 91, and the next step would give 86. It overshoots 90, so it is
    // set to 90 and arrives in that same step, without the extra tic an exact landing costs.
    EXPECT_EQ(T_MovePlane(t, 5 * U, 90 * U, 0, PLANE_CEILING, -1), MOVE_OK);
    EXPECT_EQ(T_MovePlane(t, 5 * U, 90 * U, 0, PLANE_CEILING, -1), MOVE_PASTDEST);
    EXPECT_EQ(t->ceiling_height, 90 * U);
}

TEST_F(MoversTest, PlaneStepNearTheEndOfTheRangeWraps)
{
    Rooms rooms;
    sector_t *t = rooms.t();
    // One unit below the largest value, so a step of two units leaves the signed range.
    t->ceiling_height = INT32_MAX - U;
    // The classic sum wrapped to a negative height, below any destination.
    EXPECT_EQ(T_MovePlane(t, 2 * U, INT32_MAX, 0, PLANE_CEILING, 1), MOVE_OK);
    // 0x7FFFFFFF + 0x10000 is 0x8000FFFF, which is 0x80000000 + U - 1 and negative when read as
    // signed. It lies below the destination, so the step counts as an ordinary one.
    EXPECT_EQ(t->ceiling_height, static_cast<fixed_t>(0x80000000u + U - 1));
}

// ---- Doors ----

TEST_F(MoversTest, DoorOpensWaitsAndClosesOnItsTics)
{
    Rooms rooms(0, 0);  // shut
    line_t line = TagLine(rooms.level);
    sector_t *t = rooms.t();
    ASSERT_TRUE(EV_DoDoor(&line, DOOR_NORMAL));
    auto *door = Owner<vldoor_t>(t, T_VerticalDoor);
    ASSERT_NE(door, nullptr);
    // The neighbours' ceilings are 128 and 200; the lower one less 4 gives 124.
    EXPECT_EQ(door->top_height, 124 * U) << "4 below the lowest ceiling around";
    EXPECT_EQ(door->speed, 2 * U);
    EXPECT_EQ(door->top_wait, 150);
    EXPECT_EQ(sounds_.Count(sfx_doropn, &t->sound_origin), 1);

    // 124 units at 2 a tic take 62 tics and land exactly on the top, so the door is still on its
    // way up and only tic 63 begins the wait.
    RunTics(62);
    EXPECT_EQ(t->ceiling_height, 124 * U);
    EXPECT_EQ(door->direction, 1);
    RunTics(1);
    EXPECT_EQ(door->direction, 0);
    // The wait of 150 ends on its 150th tic: after 149 the door still stands open and has made no
    // closing sound.
    RunTics(149);
    EXPECT_EQ(door->direction, 0);
    EXPECT_EQ(sounds_.Count(sfx_dorcls), 0);
    RunTics(1);
    EXPECT_EQ(door->direction, -1);
    EXPECT_EQ(sounds_.Count(sfx_dorcls, &t->sound_origin), 1);
    RunTics(62);
    EXPECT_EQ(t->ceiling_height, 0);
    // special_data is what marks the sector as busy. It stays set at the floor until the arrival
    // tic, and until then no other mover can be started here.
    EXPECT_EQ(t->special_data, &door->thinker);
    RunTics(1);
    EXPECT_EQ(t->special_data, nullptr);
    EXPECT_TRUE(P_ThinkerRemoved(&door->thinker));
    // The whole cycle has sounded its opening just once, at the start.
    EXPECT_EQ(sounds_.Count(sfx_doropn), 1);
}

TEST_F(MoversTest, DoorKindsStartAsTheirTableSays)
{
    struct case_t
    {
        int32_t kind;
        int32_t direction;
        // The kind that closes first and reopens later remembers the ceiling it found, 96; the
        // others take the lowest ceiling around less 4, even those that only close.
        fixed_t top;
        fixed_t speed;
        int sound;
    } const cases[] = {
        {DOOR_NORMAL, 1, 124 * U, 2 * U, sfx_doropn},
        {DOOR_CLOSE_30_THEN_OPEN, -1, 96 * U, 2 * U, sfx_dorcls},
        {DOOR_CLOSE, -1, 124 * U, 2 * U, sfx_dorcls},
        {DOOR_OPEN, 1, 124 * U, 2 * U, sfx_doropn},
        {DOOR_BLAZE_RAISE, 1, 124 * U, 8 * U, sfx_bdopn},
        {DOOR_BLAZE_OPEN, 1, 124 * U, 8 * U, sfx_bdopn},
        {DOOR_BLAZE_CLOSE, -1, 124 * U, 8 * U, sfx_bdcls},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.kind);
        // One log serves all the cases, and each expects exactly one event of its own.
        sounds_.Clear();
        Rooms rooms;
        line_t line = TagLine(rooms.level);
        ASSERT_TRUE(EV_DoDoor(&line, c.kind));
        const vldoor_t *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->direction, c.direction);
        EXPECT_EQ(door->top_height, c.top);
        EXPECT_EQ(door->speed, c.speed);
        ASSERT_EQ(sounds_.events.size(), 1u);
        EXPECT_EQ(sounds_.events[0].sfx, c.sound);
        // A second start is refused because special_data is already set; it must not replace the
        // running door.
        EXPECT_FALSE(EV_DoDoor(&line, c.kind)) << "the sector is busy";
    }

    // A door already open plays no opening sound.
    sounds_.Clear();
    // The ceiling already stands at 128 - 4 = 124. The door is still created and the call returns
    // true; only the sound is left out.
    Rooms rooms(32, 124);
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoDoor(&line, DOOR_OPEN));
    EXPECT_EQ(sounds_.events.size(), 0u);
}

TEST_F(MoversTest, ClosingDoorMeetingAMonsterReopensOrKeepsPressing)
{
    struct case_t
    {
        int32_t kind;
        bool reopens;
        // Read only for the kinds that reopen, hence 0 for the two that keep pressing.
        int sound;
    } const cases[] = {
        {DOOR_NORMAL, true, sfx_doropn},
        {DOOR_CLOSE_30_THEN_OPEN, true, sfx_doropn},
        {DOOR_BLAZE_RAISE, true, sfx_bdopn},
        {DOOR_CLOSE, false, 0},
        {DOOR_BLAZE_CLOSE, false, 0},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.kind);
        // The monster is 56 tall, so the door has 16 units to come down before it touches.
        Rooms rooms(0, 72);
        mobj_t *monster = Inert(rooms.level.CentreX(rooms.T), SpecialLevel::CentreY(), 100);
        line_t line = TagLine(rooms.level);
        ASSERT_TRUE(EV_DoDoor(&line, c.kind));
        auto *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
        // Whatever way and speed the kind started with, it is turned to closing at 2 a tic. All
        // kinds then meet the monster on the same tic, and only their reaction differs.
        door->direction = -1;
        door->speed = 2 * U;
        // Drops the sound of the start, so that the one counted below comes from the reopening.
        sounds_.Clear();

        RunTics(8);  // 72 down to 56: the monster just fits
        EXPECT_EQ(rooms.t()->ceiling_height, 56 * U);
        EXPECT_EQ(door->direction, -1);
        // The next step would leave 54 units for a monster of 56. Doors do not crush, so the
        // ceiling returns to 56 and the kind decides what happens to the direction.
        RunTics(1);
        EXPECT_EQ(rooms.t()->ceiling_height, 56 * U) << "put back";
        EXPECT_EQ(door->direction, c.reopens ? 1 : -1);
        if (c.reopens)
        {
            EXPECT_EQ(sounds_.Count(c.sound, &rooms.t()->sound_origin), 1);
        }
        else
        {
            // Each further tic tries the same step and is put back again, so the door holds at 56
            // for as long as the monster stays.
            RunTics(10);
            EXPECT_EQ(door->direction, -1);
            EXPECT_EQ(rooms.t()->ceiling_height, 56 * U);
        }
        EXPECT_EQ(monster->health, 100) << "doors do not crush";
    }
}

TEST_F(MoversTest, BlazingDoorSoundsAtBothEndsOfItsClose)
{
    Rooms rooms(0, 0);
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoDoor(&line, DOOR_BLAZE_RAISE));
    // 124 is not a multiple of 8: fifteen tics reach 120, and the sixteenth overshoots, is set to
    // 124 and counts as the arrival. No extra tic is needed, unlike for the door at speed 2.
    RunTics(16 + 150);  // 124 units at 8 a tic, arrival, then the wait
    EXPECT_EQ(sounds_.Count(sfx_bdcls), 1);
    // Down again it is at 4 after fifteen tics and overshoots the floor on the sixteenth, which
    // plays the second sound and frees the sector at once.
    RunTics(16);
    EXPECT_EQ(rooms.t()->ceiling_height, 0);
    EXPECT_EQ(sounds_.Count(sfx_bdcls), 2) << "again at the bottom";
    EXPECT_EQ(rooms.t()->special_data, nullptr);
}

TEST_F(MoversTest, CloseThirtySecondsThenOpen)
{
    // A low ceiling keeps both trips short: 16 units at 2 a tic are 8 tics, plus one to arrive.
    Rooms rooms(0, 16);
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoDoor(&line, DOOR_CLOSE_30_THEN_OPEN));
    auto *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
    RunTics(9);  // 8 tics down, the ninth arrives
    EXPECT_EQ(rooms.t()->ceiling_height, 0);
    EXPECT_EQ(door->direction, 0);
    // Thirty seconds at 35 tics a second.
    EXPECT_EQ(door->top_countdown, 1050);
    RunTics(1050);
    EXPECT_EQ(door->direction, 1);
    EXPECT_EQ(sounds_.Count(sfx_doropn), 1);
    RunTics(9);
    // The lowest ceiling around less 4 would have been 124; this kind goes back to the height it
    // had at the start.
    EXPECT_EQ(rooms.t()->ceiling_height, 16 * U) << "back to where it was";
    EXPECT_EQ(rooms.t()->special_data, nullptr);
}

TEST_F(MoversTest, LevelStartDoorsCloseAfterThirtySecondsOrOpenAfterFiveMinutes)
{
    {
        Rooms rooms(0, 16);
        // The spawn call clears the sector's special, which is checked right after it, so a value
        // other than 0 has to be there first.
        rooms.t()->special = 10;
        P_SpawnDoorCloseIn30(rooms.t());
        EXPECT_EQ(rooms.t()->special, 0);
        auto *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
        ASSERT_NE(door, nullptr);
        // The door exists from the start with direction 0 and counts down 1050 tics, so after 1049
        // it has not moved.
        RunTics(1049);
        EXPECT_EQ(door->direction, 0);
        RunTics(1);
        EXPECT_EQ(door->direction, -1);
        EXPECT_EQ(sounds_.Count(sfx_dorcls), 1);
        // 16 units at 2 a tic, plus the arrival. It ends there and frees the sector; it does not
        // open again.
        RunTics(9);
        EXPECT_EQ(rooms.t()->ceiling_height, 0);
        EXPECT_EQ(rooms.t()->special_data, nullptr);
    }
    {
        // The first block left its sounds in the log.
        sounds_.Clear();
        Rooms rooms(0, 0);
        rooms.t()->special = 14;
        P_SpawnDoorRaiseIn5Mins(rooms.t());
        EXPECT_EQ(rooms.t()->special, 0);
        auto *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
        ASSERT_NE(door, nullptr);
        // Direction 2 marks the wait before the first opening, apart from the 0 of a door that
        // waits at its top.
        EXPECT_EQ(door->direction, 2);
        EXPECT_EQ(door->top_height, 124 * U);
        // Five minutes are 5 * 60 * 35 = 10500 tics; this stops one short.
        RunTics(10499);
        EXPECT_EQ(door->direction, 2);
        RunTics(1);
        EXPECT_EQ(door->direction, 1);
        // The kind changes only when the first wait is over, and that is what gives the door its
        // ordinary open, wait and close cycle.
        EXPECT_EQ(door->kind, DOOR_NORMAL);
        EXPECT_EQ(sounds_.Count(sfx_doropn), 1);
        // 62 tics up, one to arrive, then the usual wait of 150.
        RunTics(63 + 150);
        EXPECT_EQ(door->direction, -1) << "then it behaves as a normal door";
    }
}

// ---- Lifts ----

TEST_F(MoversTest, LiftLowersWaitsReturnsAndLeavesTheList)
{
    // T starts level with N at 64, and the lowest floor around is R's 0, so the lift travels 64
    // units each way.
    Rooms rooms(64, 200);
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoPlat(&line, PLAT_DOWN_WAIT_UP_STAY, 0));
    auto *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
    ASSERT_NE(plat, nullptr);
    EXPECT_EQ(plat->low, 0);
    EXPECT_EQ(plat->high, 64 * U);
    EXPECT_EQ(plat->speed, 4 * U);
    // Three seconds at 35 tics a second.
    EXPECT_EQ(plat->wait, 105);
    EXPECT_EQ(plat->tag, TAG);
    // A lift stands in two places, this list and its sector's special_data, and both have to be
    // cleared when it ends.
    EXPECT_EQ(activeplats[0], plat);
    EXPECT_EQ(sounds_.Count(sfx_pstart), 1);

    // 64 units at 4 a tic. The floor is already at 0 after 16 tics, but the status changes only on
    // the 17th.
    RunTics(16);
    EXPECT_EQ(rooms.t()->floor_height, 0);
    EXPECT_EQ(plat->status, PLAT_DOWN);
    RunTics(1);
    EXPECT_EQ(plat->status, PLAT_WAITING);
    EXPECT_EQ(sounds_.Count(sfx_pstop), 1);
    RunTics(104);
    EXPECT_EQ(plat->status, PLAT_WAITING);
    RunTics(1);
    EXPECT_EQ(plat->status, PLAT_UP);
    EXPECT_EQ(sounds_.Count(sfx_pstart), 2);
    // The same 16 tics up; the lift is back at its height and still owns the sector until the next
    // tic.
    RunTics(16);
    EXPECT_EQ(rooms.t()->floor_height, 64 * U);
    EXPECT_EQ(rooms.t()->special_data, &plat->thinker);
    RunTics(1);
    EXPECT_EQ(sounds_.Count(sfx_pstop), 2);
    EXPECT_EQ(rooms.t()->special_data, nullptr);
    EXPECT_EQ(activeplats[0], nullptr);
    EXPECT_TRUE(P_ThinkerRemoved(&plat->thinker));
}

TEST_F(MoversTest, LiftBlockedOnTheWayUpGoesBackDown)
{
    // Under a ceiling of 100 a monster of 56 fits as long as the floor is at 44 or lower.
    Rooms rooms(64, 100);
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoPlat(&line, PLAT_DOWN_WAIT_UP_STAY, 0));
    auto *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
    // 16 tics down, one to arrive and the wait of 105: the lift has just turned upwards and is
    // still at 0.
    RunTics(17 + 105);
    ASSERT_EQ(plat->status, PLAT_UP);
    // A monster now stands on the lift: above 44 it no longer fits.
    Inert(rooms.level.CentreX(rooms.T), SpecialLevel::CentreY());
    sounds_.Clear();
    // 11 tics at 4 reach 44, the last height that fits.
    RunTics(11);
    EXPECT_EQ(rooms.t()->floor_height, 44 * U);
    EXPECT_EQ(plat->status, PLAT_UP);
    // 48 + 56 would be 104, above the ceiling of 100. The floor is put back to 44 and the lift
    // turns round, with its wait loaded again for the bottom.
    RunTics(1);
    EXPECT_EQ(rooms.t()->floor_height, 44 * U);
    EXPECT_EQ(plat->status, PLAT_DOWN);
    EXPECT_EQ(plat->count, 105);
    EXPECT_EQ(sounds_.Count(sfx_pstart), 1);
}

TEST_F(MoversTest, PerpetualLiftsDrawOneRandomEachInSectorOrderAndPauseAndResume)
{
    SpecialLevel level;
    // Floors of 0, 40, 40 and 80 in a row, so the two lifts start at the same height but get
    // different ranges.
    const int low = level.AddSector(0, 200);
    const int a = level.AddSector(40, 200, TAG);
    const int b = level.AddSector(40, 200, TAG);
    const int high = level.AddSector(80, 200);
    level.AddLine(low, a);
    level.AddLine(a, b);
    level.AddLine(b, high);
    level.Install();
    line_t line = TagLine(level);

    M_ClearRandom();
    // The two draws are taken in advance and the generator is reset, so the lifts will draw the
    // same two numbers.
    const int first = P_Random() & 1;
    const int second = P_Random() & 1;
    M_ClearRandom();
    ASSERT_TRUE(EV_DoPlat(&line, PLAT_PERPETUAL_RAISE, 0));
    // Exactly two draws, one for each lift. More or fewer would shift every later random number in
    // the game.
    EXPECT_EQ(p_rndindex, 2);
    auto *pa = Owner<plat_t>(level.sector(a), T_PlatRaise);
    auto *pb = Owner<plat_t>(level.sector(b), T_PlatRaise);
    ASSERT_NE(pa, nullptr);
    ASSERT_NE(pb, nullptr);
    // The lowest bit of the draw is itself the starting status, with the lower sector drawing
    // first.
    EXPECT_EQ(pa->status, first);
    EXPECT_EQ(pb->status, second);
    EXPECT_EQ(pa->low, 0);
    EXPECT_EQ(pa->high, 40 * U) << "b is the highest floor around a";
    EXPECT_EQ(pb->low, 40 * U);
    EXPECT_EQ(pb->high, 80 * U);

    RunTics(3);
    // Read after the tics rather than taken from the first draw, since a lift may have changed its
    // status by then.
    const int32_t status = pa->status;
    EV_PausePlats(&line);
    EXPECT_EQ(pa->status, PLAT_IN_STASIS);
    EXPECT_EQ(pa->old_status, status);
    // Pausing removes the think function but leaves the lift in its sector, so the place stays
    // busy. old_status holds what to return to.
    EXPECT_EQ(pa->thinker.think_fn, nullptr);
    const fixed_t height = level.sector(a)->floor_height;
    RunTics(5);
    EXPECT_EQ(level.sector(a)->floor_height, height);

    // Starting the perpetual kind first wakes the paused lifts with the line's tag, then looks for
    // free sectors. It finds none here, so the result is false although the lifts are running
    // again.
    EXPECT_FALSE(EV_DoPlat(&line, PLAT_PERPETUAL_RAISE, 0)) << "both busy: no new lift";
    EXPECT_EQ(pa->status, status);
    EXPECT_EQ(pa->thinker.think_fn, T_PlatRaise);
}

TEST_F(MoversTest, RaisingLiftsTakeTheFlatOfTheLinesSideAndTheNextFloor)
{
    {
        Rooms rooms;
        // Any special other than 0 will do; it shows whether starting the lift clears it.
        rooms.t()->special = 9;
        line_t *line = rooms.level.line(0);  // front side in R: flat 1
        ASSERT_TRUE(EV_DoPlat(line, PLAT_RAISE_TO_NEXT_AND_CHANGE, 0));
        const plat_t *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
        // Flat and special change as the lift starts, before any tic has run.
        EXPECT_EQ(rooms.t()->floor_pic, 1);
        EXPECT_EQ(rooms.t()->special, 0);
        // The next floor above 32 is N's 64; the neighbour at 0 does not count.
        EXPECT_EQ(plat->high, 64 * U);
        EXPECT_EQ(plat->speed, U / 2);
        EXPECT_EQ(plat->wait, 0);
        EXPECT_EQ(sounds_.Count(sfx_stnmov), 1);
    }
    {
        Rooms rooms;
        rooms.t()->special = 9;
        // The last argument is the amount to raise by, in map units: 32 + 24 = 56.
        ASSERT_TRUE(EV_DoPlat(rooms.level.line(0), PLAT_RAISE_AND_CHANGE, 24));
        const plat_t *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
        EXPECT_EQ(rooms.t()->floor_pic, 1);
        EXPECT_EQ(rooms.t()->special, 9) << "only the raise to the next floor clears it";
        EXPECT_EQ(plat->high, 56 * U);
    }
}

TEST_F(MoversTest, RaiseToNextFloorLiftStaysListedUnderTheFirstVersion)
{
    for (const gameversion_t version : {version_zarn_1_9, version_zarn_1_2})
    {
        SCOPED_TRACE(version);
        gameversion = version;
        // Only 4 units below N's 64, so the rise is over quickly.
        Rooms rooms(60, 200);
        ASSERT_TRUE(EV_DoPlat(rooms.level.line(0), PLAT_RAISE_TO_NEXT_AND_CHANGE, 0));
        auto *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
        RunTics(9);  // 4 units at half a unit a tic, then arrival
        EXPECT_EQ(rooms.t()->floor_height, 64 * U);
        EXPECT_EQ(plat->status, PLAT_WAITING);
        // On arrival one version takes the lift off the list and frees its sector; the other
        // leaves both as they are, so the sector stays busy. Both comparisons must hold together.
        EXPECT_EQ(activeplats[0] == plat, version == version_zarn_1_2);
        EXPECT_EQ(rooms.t()->special_data == &plat->thinker, version == version_zarn_1_2);
    }
}

TEST_F(MoversTest, LiftListOverflowAndUnknownLiftAreFatal)
{
    Rooms rooms;
    line_t line = TagLine(rooms.level);
    // Stands in for a lift in the list; the first case needs no more from it than a non-null
    // address.
    plat_t dummy{};
    // The statement runs in a child process, so the full list it makes is not seen by the next
    // check or by later tests.
    EXPECT_EXIT(
        {
            for (plat_t *&entry : activeplats)
            {
                entry = &dummy;
            }
            EV_DoPlat(&line, PLAT_DOWN_WAIT_UP_STAY, 0);
        },
        ::testing::ExitedWithCode(255), "P_AddActivePlat: no more plats!");
    // This child starts with a list that does not hold the dummy, so the search for it fails.
    EXPECT_EXIT(
        {
            dummy.sector = rooms.t();
            P_RemoveActivePlat(&dummy);
        },
        ::testing::ExitedWithCode(255), "P_RemoveActivePlat: can't find plat!");
}

// ---- Ceilings ----

TEST_F(MoversTest, CeilingKindsStartAsTheirTableSays)
{
    struct case_t
    {
        int32_t kind;
        int32_t direction;
        // For bottom and top, 0 stands for the end this kind does not travel to; the three that
        // crush and raise need both. The bottom is 8 above the floor of 32, except for the kind
        // that goes right down to it.
        fixed_t bottom;
        fixed_t top;
        fixed_t speed;
        // CEILING_LOWER_AND_CRUSH carries 0, whatever its name suggests, so it is put back when
        // blocked. The three kinds that also raise carry 1.
        int32_t crush;
    } const cases[] = {
        {CEILING_LOWER_TO_FLOOR, -1, 32 * U, 0, U, 0},
        {CEILING_RAISE_TO_HIGHEST, 1, 0, 200 * U, U, 0},
        {CEILING_LOWER_AND_CRUSH, -1, 40 * U, 0, U, 0},
        {CEILING_CRUSH_AND_RAISE, -1, 40 * U, 96 * U, U, 1},
        {CEILING_FAST_CRUSH_AND_RAISE, -1, 40 * U, 96 * U, 2 * U, 1},
        {CEILING_SILENT_CRUSH_AND_RAISE, -1, 40 * U, 96 * U, U, 1},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.kind);
        Rooms rooms;
        // A tag different from the default shows that the mover records the tag it was started
        // with.
        rooms.t()->tag = 9;
        line_t line = TagLine(rooms.level, 9);
        ASSERT_TRUE(EV_DoCeiling(&line, c.kind));
        const ceiling_t *ceiling = Owner<ceiling_t>(rooms.t(), T_MoveCeiling);
        ASSERT_NE(ceiling, nullptr);
        EXPECT_EQ(ceiling->direction, c.direction);
        EXPECT_EQ(ceiling->bottom_height, c.bottom);
        EXPECT_EQ(ceiling->top_height, c.top);
        EXPECT_EQ(ceiling->speed, c.speed);
        EXPECT_EQ(ceiling->crush, c.crush);
        EXPECT_EQ(ceiling->tag, 9);
        EXPECT_EQ(activeceilings[0], ceiling);
    }
}

TEST_F(MoversTest, CrusherSlowsOnAMonsterKeepsHurtingItAndRisesAgain)
{
    Rooms rooms(0, 72);
    mobj_t *monster = Inert(rooms.level.CentreX(rooms.T), SpecialLevel::CentreY());
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoCeiling(&line, CEILING_CRUSH_AND_RAISE));
    auto *ceiling = Owner<ceiling_t>(rooms.t(), T_MoveCeiling);

    // 16 units at full speed bring the ceiling down to the monster's head without touching it.
    RunTics(16);  // 72 down to 56
    EXPECT_EQ(ceiling->speed, U);
    EXPECT_EQ(monster->health, 1000);
    RunTics(1);
    EXPECT_EQ(rooms.t()->ceiling_height, 55 * U) << "a crusher is not put back";
    // The slowdown is set when the step is blocked, so the blocked step itself is still a whole
    // unit, from 56 to 55.
    EXPECT_EQ(ceiling->speed, U / 8);
    EXPECT_EQ(monster->health, 990) << "that tic's leveltime, 16, is a multiple of 4";

    // Damage every fourth tic while it presses on.
    int hits = 0;
    int32_t last = monster->health;
    for (int tic = 0; tic < 40; ++tic)
    {
        // Read before the tic is run, because the movers see leveltime as it was at the start of
        // the tic.
        const bool damaging_tic = (leveltime & 3) == 0;
        RunTics(1);
        if (monster->health != last)
        {
            EXPECT_TRUE(damaging_tic);
            EXPECT_EQ(last - monster->health, 10);
            last = monster->health;
            ++hits;
        }
    }
    // 40 tics in a row hold ten multiples of 4, wherever they start.
    EXPECT_EQ(hits, 10);
    EXPECT_GT(CountThings(MT_BLOOD), 0);

    // It reaches floor + 8, then rises at full speed.
    for (int tic = 0; tic < 2000 && ceiling->direction == -1; ++tic)
    {
        // From 55 down to 8 are 47 units, or 376 tics at an eighth of a unit, part of them already
        // run. The limit of 2000 only keeps a crusher that fails to turn from looping without end.
        RunTics(1);
    }
    EXPECT_EQ(ceiling->direction, 1);
    EXPECT_EQ(ceiling->speed, U);
    EXPECT_EQ(rooms.t()->ceiling_height, 8 * U);
    EXPECT_EQ(rooms.t()->special_data, &ceiling->thinker) << "crushers never finish";
}

TEST_F(MoversTest, SilentCrusherOnlySaysStopAtEachEnd)
{
    {
        // The crusher turns at floor + 8, so a ceiling of 24 gives it 16 units: 16 tics and one to
        // arrive, each way.
        Rooms rooms(0, 24);
        line_t line = TagLine(rooms.level);
        ASSERT_TRUE(EV_DoCeiling(&line, CEILING_SILENT_CRUSH_AND_RAISE));
        RunTics(17 + 17);  // down 16 units and back up
        EXPECT_EQ(sounds_.Count(sfx_stnmov), 0);
        EXPECT_EQ(sounds_.Count(sfx_pstop), 2);
    }
    {
        sounds_.Clear();
        // The sound goes by leveltime, so the count below holds only from a known start: tics 0 to
        // 33 contain 0, 8, 16, 24 and 32.
        leveltime = 0;
        Rooms rooms(0, 24);
        line_t line = TagLine(rooms.level);
        ASSERT_TRUE(EV_DoCeiling(&line, CEILING_CRUSH_AND_RAISE));
        RunTics(17 + 17);
        EXPECT_EQ(sounds_.Count(sfx_stnmov), 5) << "on tics where leveltime % 8 == 0";
        EXPECT_EQ(sounds_.Count(sfx_pstop), 0);
    }
}

TEST_F(MoversTest, PausedCrushersResumeInTheirDirection)
{
    Rooms rooms;
    line_t line = TagLine(rooms.level);
    ASSERT_TRUE(EV_DoCeiling(&line, CEILING_CRUSH_AND_RAISE));
    auto *ceiling = Owner<ceiling_t>(rooms.t(), T_MoveCeiling);
    RunTics(3);
    // True because a crusher with this tag was running. It is matched by tag, so the line need not
    // be the one that started it.
    EXPECT_TRUE(EV_PauseCrushers(&line));
    EXPECT_EQ(ceiling->direction, 0);
    // The direction goes to 0 while paused, so the old one has to be kept to resume with.
    EXPECT_EQ(ceiling->old_direction, -1);
    EXPECT_EQ(ceiling->thinker.think_fn, nullptr);
    const fixed_t height = rooms.t()->ceiling_height;
    RunTics(5);
    EXPECT_EQ(rooms.t()->ceiling_height, height);

    // As with lifts, paused crushers are woken before free sectors are looked for. The fast kind
    // asked for here is not applied to them, which the speed below shows.
    EXPECT_FALSE(EV_DoCeiling(&line, CEILING_FAST_CRUSH_AND_RAISE)) << "sector still busy";
    EXPECT_EQ(ceiling->direction, -1);
    EXPECT_EQ(ceiling->thinker.think_fn, T_MoveCeiling);
    EXPECT_EQ(ceiling->speed, U) << "the resumed crusher keeps its own kind";
}

TEST_F(MoversTest, CeilingBeyondTheListIsNeverRemoved)
{
    SpecialLevel level;
    std::vector<int> tagged;
    // One sector more than the list has places. They are started in sector order, so the last one
    // gets no place.
    for (int i = 0; i < MAXCEILINGS + 1; ++i)
    {
        tagged.push_back(level.AddSector(0, 2, TAG));
    }
    // The sectors need no neighbours to lower a ceiling to its floor; this line is only there for
    // TagLine to copy.
    level.AddLine(0, 1);
    level.Install();
    line_t line = TagLine(level);
    ASSERT_TRUE(EV_DoCeiling(&line, CEILING_LOWER_TO_FLOOR));
    for (const ceiling_t *entry : activeceilings)
    {
        EXPECT_NE(entry, nullptr);
    }
    // Two units at 1 a tic, and one tic to arrive.
    RunTics(3);
    for (int i = 0; i < MAXCEILINGS; ++i)
    {
        EXPECT_EQ(level.sector(tagged[static_cast<size_t>(i)])->special_data, nullptr);
    }
    // Removal goes through the list, so the ceiling without an entry is not found: it keeps its
    // sector and its think function after arriving.
    thinker_t *last = level.sector(tagged.back())->special_data;
    ASSERT_NE(last, nullptr) << "the unlisted ceiling stays";
    EXPECT_EQ(last->think_fn, T_MoveCeiling);
}

// ---- Floors ----

TEST_F(MoversTest, FloorKindsStartAsTheirTableSays)
{
    struct case_t
    {
        int32_t kind;
        int32_t direction;
        // With floors of 0, 32 and 64 and T's ceiling at 96, turbo goes to the highest floor
        // around plus 8, 64 + 8 = 72; the raise to the ceiling is held to T's own 96, as the
        // lowest around is 128; the crushing raise stops 8 below that, at 88; and 512 more than 32
        // is 544. The destination may lie above a floor that is to lower.
        fixed_t dest;
        fixed_t speed;
        int32_t crush;
    } const cases[] = {
        {FLOOR_LOWER_TO_HIGHEST, -1, 64 * U, U, 0},
        {FLOOR_LOWER_TO_LOWEST, -1, 0, U, 0},
        {FLOOR_TURBO_LOWER, -1, 72 * U, 4 * U, 0},
        {FLOOR_RAISE_TO_CEILING, 1, 96 * U, U, 0},
        {FLOOR_RAISE_TO_NEXT, 1, 64 * U, U, 0},
        {FLOOR_RAISE_BY_TEXTURE, 1, 56 * U, U, 0},
        {FLOOR_LOWER_AND_CHANGE, -1, 0, U, 0},
        {FLOOR_RAISE_24, 1, 56 * U, U, 0},
        {FLOOR_RAISE_24_AND_CHANGE, 1, 56 * U, U, 0},
        {FLOOR_RAISE_CRUSH, 1, 88 * U, U, 1},
        {FLOOR_RAISE_TO_NEXT_FAST, 1, 64 * U, 4 * U, 0},
        {FLOOR_RAISE_512, 1, 544 * U, U, 0},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.kind);
        Rooms rooms;
        // The real line is needed, because the kind that raises by 24 and changes copies flat and
        // special from the sector in front of it.
        ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), c.kind));
        const floormove_t *floor = Owner<floormove_t>(rooms.t(), T_MoveFloor);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->direction, c.direction);
        EXPECT_EQ(floor->dest_height, c.dest);
        EXPECT_EQ(floor->speed, c.speed);
        EXPECT_EQ(floor->crush, c.crush);
        // That one kind changes the sector at once. The kind that lowers and changes also ends
        // with new values, but only on arrival, so it shows 0 here.
        EXPECT_EQ(rooms.t()->floor_pic, c.kind == FLOOR_RAISE_24_AND_CHANGE ? 1 : 0);
        EXPECT_EQ(rooms.t()->special, c.kind == FLOOR_RAISE_24_AND_CHANGE ? 7 : 0);
    }
}

TEST_F(MoversTest, TurboLowerAddsEightOnlyWhenTheFloorIsNotAlreadyThere)
{
    for (const gameversion_t version : {version_zarn_1_9, version_zarn_1_2})
    {
        SCOPED_TRACE(version);
        gameversion = version;
        Rooms rooms(64, 96);  // the highest floor around is its own height
        ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), FLOOR_TURBO_LOWER));
        // With T level with the highest floor around, version_zarn_1_2 still adds the 8 and gets
        // 72, while the other leaves the destination at the present 64.
        EXPECT_EQ(Owner<floormove_t>(rooms.t(), T_MoveFloor)->dest_height,
                  version == version_zarn_1_2 ? 72 * U : 64 * U);
    }
}

TEST_F(MoversTest, FloorArrivesWithStoneSoundsAndAStop)
{
    for (const gameversion_t version : {version_zarn_1_9, version_zarn_1_2})
    {
        SCOPED_TRACE(version);
        gameversion = version;
        sounds_.Clear();
        // The stone sound is played where leveltime is a multiple of 8, so each pass has to start
        // from 0 for its four sounds.
        leveltime = 0;
        Rooms rooms;
        ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), FLOOR_RAISE_24));
        // 24 units at 1 a tic land exactly on 56, which leaves the mover in place for one more
        // tic.
        RunTics(24);
        EXPECT_EQ(rooms.t()->floor_height, 56 * U);
        EXPECT_NE(rooms.t()->special_data, nullptr);
        RunTics(1);
        EXPECT_EQ(rooms.t()->special_data, nullptr);
        EXPECT_EQ(sounds_.Count(sfx_stnmov, &rooms.t()->sound_origin), 4);  // tics 0, 8, 16, 24
        EXPECT_EQ(sounds_.Count(sfx_pstop), version == version_zarn_1_2 ? 0 : 1);
    }
}

TEST_F(MoversTest, LoweredFloorTakesFlatAndSpecialOfTheNeighbourAtItsHeight)
{
    {
        Rooms rooms;
        rooms.t()->special = 4;
        ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), FLOOR_LOWER_AND_CHANGE));
        const floormove_t *floor = Owner<floormove_t>(rooms.t(), T_MoveFloor);
        // The neighbour is picked when the mover starts: the lowest floor is 0, R stands at 0, so
        // R's flat and special are stored for later.
        EXPECT_EQ(floor->texture, 1);
        EXPECT_EQ(floor->new_special, 7);
        EXPECT_EQ(rooms.t()->special, 4) << "not before arrival";
        // 32 units and the arrival tic, on which the stored values are put into the sector.
        RunTics(33);
        EXPECT_EQ(rooms.t()->floor_height, 0);
        EXPECT_EQ(rooms.t()->floor_pic, 1);
        EXPECT_EQ(rooms.t()->special, 7);
    }
    {
        // The first version takes the first two-sided line's other sector,
        // whatever its height.
        gameversion = version_zarn_1_2;
        Rooms rooms;
        // Without its two-sided flag this line is passed over, which leaves N at 64 as the only
        // neighbour. The lowest floor is then T's own 32.
        rooms.level.line(0)->flags = 0;  // R|T no longer counts
        rooms.level.sector(rooms.N)->special = 11;
        line_t line = TagLine(rooms.level);
        ASSERT_TRUE(EV_DoFloor(&line, FLOOR_LOWER_AND_CHANGE));
        const floormove_t *floor = Owner<floormove_t>(rooms.t(), T_MoveFloor);
        EXPECT_EQ(floor->dest_height, 32 * U) << "no neighbour below";
        // N's flat is taken although N stands at 64 and the destination is 32, so the height was
        // not compared.
        EXPECT_EQ(floor->texture, 2);
        EXPECT_EQ(floor->new_special, 11);
    }
}

TEST_F(MoversTest, LoweredFloorSearchNeverLeavesItsOwnLines)
{
    // The sector is built last, so its line list ends the shared array:
    // reading past it would leave the allocation. Its two neighbours have
    // more lines than it has, and neither lies at the destination (its own
    // floor is the lowest).
    SpecialLevel level;
    const int x = level.AddSector(50, 200);
    const int y = level.AddSector(60, 200);
    for (int i = 0; i < 6; ++i)
    {
        // One-sided lines that only lengthen the neighbours' lists: seven lines each, against two
        // for the sector under test. A search that counted with a neighbour's number would run
        // past the end.
        level.AddLine(x, -1);
        level.AddLine(y, -1);
    }
    const int s = level.AddSector(10, 200, TAG);
    level.AddLine(s, x);
    level.AddLine(s, y);
    level.Install();
    level.sector(s)->floor_pic = 3;
    level.sector(s)->special = 2;

    line_t line = TagLine(level);
    ASSERT_TRUE(EV_DoFloor(&line, FLOOR_LOWER_AND_CHANGE));
    const floormove_t *floor = Owner<floormove_t>(level.sector(s), T_MoveFloor);
    EXPECT_EQ(floor->dest_height, 10 * U);
    // The mover starts from the sector's own flat and special and replaces them only when a
    // neighbour at the destination is found.
    EXPECT_EQ(floor->texture, 3);
    EXPECT_EQ(floor->new_special, 2) << "nothing chosen keeps the sector's own special";
}

TEST_F(MoversTest, RaiseByShortestLowerTextureWrapsWithoutAny)
{
    {
        Rooms rooms;
        rooms.level.side(0, 1)->bottom_texture = -1;  // no texture: ignored
        ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), FLOOR_RAISE_BY_TEXTURE));
        // The search is left with the front side's 64 and the 128 of T|N: 32 + 64 = 96.
        EXPECT_EQ(Owner<floormove_t>(rooms.t(), T_MoveFloor)->dest_height, 96 * U);
    }
    {
        SpecialLevel level;
        const int s = level.AddSector(32, 96, TAG);
        // The only line is one-sided, so no texture takes part in the search and the shortest
        // height stays at its starting maximum.
        level.AddLine(s, -1);
        level.Install();
        line_t line = TagLine(level);
        ASSERT_TRUE(EV_DoFloor(&line, FLOOR_RAISE_BY_TEXTURE));
        // 0x00200000 + 0x7FFFFFFF is 0x801FFFFF, a negative height. The expected value is summed
        // unsigned, where wrapping is defined, and then converted.
        EXPECT_EQ(Owner<floormove_t>(level.sector(s), T_MoveFloor)->dest_height,
                  static_cast<fixed_t>(32u * 65536u + 0x7FFFFFFFu));
    }
}

TEST_F(MoversTest, FloorOfKindElevenMadeDirectlyStaysPut)
{
    Rooms rooms;
    // The start is accepted and the sector becomes busy, but this kind gets no movement when
    // started this way.
    ASSERT_TRUE(EV_DoFloor(rooms.level.line(0), FLOOR_DONUT_RAISE));
    RunTics(20);
    EXPECT_EQ(rooms.t()->floor_height, 32 * U);
    EXPECT_NE(rooms.t()->special_data, nullptr);
}

// ---- Stairs ----

TEST_F(MoversTest, StairsFollowTheFlatAndCountBusyStepsToo)
{
    SpecialLevel level;
    // All floors are at 0, so each destination directly shows how many steps were counted before
    // it.
    const int first = level.AddSector(0, 200, TAG);
    const int second = level.AddSector(0, 200);
    const int busy = level.AddSector(0, 200);
    const int other = level.AddSector(0, 200);
    const int off = level.AddSector(0, 200);
    level.AddLine(first, second);
    level.AddLine(second, busy);
    level.AddLine(second, other);  // after the busy one in second's list
    level.AddLine(second, off);    // another flat
    level.Install();
    for (const int s : {first, second, busy, other})
    {
        // The flat is what ties the steps together; the sector with another flat is reached by a
        // line just the same and is left out.
        level.sector(s)->floor_pic = 3;
    }
    level.sector(off)->floor_pic = 4;
    line_t busy_line = TagLine(level, 77);
    level.sector(busy)->tag = 77;
    // Started before the stairs, so the builder finds this sector occupied when it comes to it.
    ASSERT_TRUE(EV_DoFloor(&busy_line, FLOOR_RAISE_24));
    const thinker_t *busy_mover = level.sector(busy)->special_data;

    line_t line = TagLine(level);
    ASSERT_TRUE(EV_BuildStairs(&line, 0));
    const floormove_t *a = Owner<floormove_t>(level.sector(first), T_MoveFloor);
    const floormove_t *b = Owner<floormove_t>(level.sector(second), T_MoveFloor);
    const floormove_t *c = Owner<floormove_t>(level.sector(other), T_MoveFloor);
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(a->dest_height, 8 * U);
    EXPECT_EQ(b->dest_height, 16 * U);
    // Steps are 8 high: 8, 16, then 24 for the busy sector, which gets no mover, and 32 for the
    // one after it.
    EXPECT_EQ(c->dest_height, 32 * U) << "the busy step still counted";
    EXPECT_EQ(level.sector(busy)->special_data, busy_mover);
    EXPECT_EQ(level.sector(off)->special_data, nullptr);
    for (const floormove_t *f : {a, b, c})
    {
        EXPECT_EQ(f->speed, U / 4);
        // Not 1, so T_MovePlane puts a blocked step back and does not push into what stands on it.
        EXPECT_EQ(f->crush, 10);
        EXPECT_EQ(f->kind, 0);
        EXPECT_EQ(f->direction, 1);
    }
}

TEST_F(MoversTest, FastStairsAndAStaircaseThatLoopsBackEnd)
{
    SpecialLevel level;
    const int a = level.AddSector(0, 200, TAG);
    const int b = level.AddSector(0, 200);
    level.AddLine(a, b);
    // The first step is already moving when the search returns to it, so it is not taken a second
    // time and the building ends.
    level.AddLine(b, a);  // b leads back to a
    level.Install();
    line_t line = TagLine(level);
    ASSERT_TRUE(EV_BuildStairs(&line, 1));
    const floormove_t *fa = Owner<floormove_t>(level.sector(a), T_MoveFloor);
    const floormove_t *fb = Owner<floormove_t>(level.sector(b), T_MoveFloor);
    // Fast stairs have steps of 16 in place of 8, and rise 4 a tic in place of a quarter.
    EXPECT_EQ(fa->dest_height, 16 * U);
    EXPECT_EQ(fb->dest_height, 32 * U);
    EXPECT_EQ(fb->speed, 4 * U);
    // 32 units at 4 a tic are 8 tics, plus the arrival.
    RunTics(9);
    EXPECT_EQ(level.sector(b)->floor_height, 32 * U);
}

// ---- Donut ----

// Outside O (floor 0, flat 9), ring (floor -16) and hole (floor 32,
// tagged): the hole's only line faces the ring; the ring's second line
// faces the outside.
struct Donut
{
    SpecialLevel level;
    int outside = 0, ring = 0, hole = 0;
    int inner = 0, outer = 0;

    explicit Donut(bool outer_back = true)
    {
        outside = level.AddSector(0, 200);
        ring = level.AddSector(-16, 200);
        hole = level.AddSector(32, 200, TAG);
        // The tag on the line leads to the hole, the hole's line leads to the ring in front of it,
        // and the ring's other line leads on to the outside.
        inner = level.AddLine(ring, hole, 9, TAG);
        // Without a back side the ring has no outside to take its height and flat from, which is
        // the case the overrun values are for.
        outer = outer_back ? level.AddLine(ring, outside) : level.AddLine(ring, -1);
        level.Install();
        level.sector(outside)->floor_pic = 9;
        level.sector(ring)->special = 5;
        level.side(inner, 0)->mid_texture = SpecialsWorld::SWITCH_OFF;
    }
};

TEST_F(MoversTest, DonutLowersTheHoleAndRaisesTheRingToTheOutside)
{
    Donut d;
    ASSERT_TRUE(EV_DoDonut(d.level.line(d.inner)));
    const floormove_t *ring = Owner<floormove_t>(d.level.sector(d.ring), T_MoveFloor);
    const floormove_t *hole = Owner<floormove_t>(d.level.sector(d.hole), T_MoveFloor);
    ASSERT_NE(ring, nullptr);
    ASSERT_NE(hole, nullptr);
    EXPECT_EQ(ring->kind, FLOOR_DONUT_RAISE);
    EXPECT_EQ(ring->direction, 1);
    EXPECT_EQ(ring->speed, U / 2);
    // The outside's floor is the destination of both movers: the ring comes up to it from -16 and
    // the hole goes down to it from 32.
    EXPECT_EQ(ring->dest_height, 0);
    EXPECT_EQ(ring->texture, 9);
    EXPECT_EQ(hole->kind, 0);
    EXPECT_EQ(hole->direction, -1);
    EXPECT_EQ(hole->dest_height, 0);

    // 16 units at half a unit a tic are 32 tics, and one to arrive. The ring takes the outside's
    // flat and loses its special on that last tic.
    RunTics(33);
    EXPECT_EQ(d.level.sector(d.ring)->floor_height, 0);
    EXPECT_EQ(d.level.sector(d.ring)->floor_pic, 9);
    EXPECT_EQ(d.level.sector(d.ring)->special, 0);
    // The hole has 32 units to go, 64 tics and the arrival, 65 in all; 33 of them have passed.
    RunTics(32);
    EXPECT_EQ(d.level.sector(d.hole)->floor_height, 0);
    EXPECT_EQ(d.level.sector(d.hole)->floor_pic, 0) << "the hole keeps its flat";
}

TEST_F(MoversTest, DonutWithoutARingWarnsAndFlipsTheSwitchOnce)
{
    SpecialLevel level;
    const int hole = level.AddSector(32, 200, TAG);
    // The hole's only line is one-sided, so there is no ring on its other side.
    const int sw = level.AddLine(hole, -1, 9, TAG);
    level.Install();
    level.side(sw, 0)->mid_texture = SpecialsWorld::SWITCH_OFF;
    mobj_t *player = SpawnTestPlayer(level.CentreX(hole), SpecialLevel::CentreY());

    testing::internal::CaptureStderr();
    // Going through the use of the line, and not calling EV_DoDonut directly, brings in the switch
    // as well.
    P_UseSpecialLine(player, level.line(sw));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "EV_DoDonut: linedef had no second sidedef! Unexpected behavior may occur in "
                   "Vanilla Zarn. \n");
    EXPECT_EQ(level.side(sw, 0)->mid_texture, SpecialsWorld::SWITCH_ON);
    // The line is used up even though no floor started to move.
    EXPECT_EQ(level.line(sw)->special, 0);
    EXPECT_EQ(sounds_.Count(sfx_swtchn), 1);
    EXPECT_EQ(level.sector(hole)->special_data, nullptr);
}

// Runs the donut and returns what it wrote to standard error (the death
// test child cannot use the test framework's capture).
std::string DonutWithStderr(line_t *line)
{
    // Text still buffered from before would otherwise end up in the temporary file.
    fflush(stderr);
    FILE *tmp = tmpfile();
    // A second descriptor for the real standard error, needed to put it back afterwards.
    const int saved = dup(2);
    dup2(fileno(tmp), 2);
    EV_DoDonut(line);
    // Pushes the donut's text into the file while descriptor 2 still points there; after the next
    // line it would go to the real output.
    fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::string text;
    // Both descriptors share one file position, which the writing left at the end.
    rewind(tmp);
    for (int c = fgetc(tmp); c != EOF; c = fgetc(tmp))
    {
        text += static_cast<char>(c);
    }
    fclose(tmp);
    return text;
}

// The overrun values are chosen once per run, so each case runs in a child.
void DonutOverrunChild(const std::vector<std::string> &args, fixed_t height, int16_t flat,
                       const char *message)
{
    // Has to come before the first donut, as the overrun values are taken from the arguments then
    // and kept.
    SetArgs(args);
    // Sets the upper limit for the flat number, so that 30 is just out of range and the default 22
    // is within it.
    numflats = 30;
    bool ok = true;
    for (int level_number = 0; level_number < 2; ++level_number)
    {
        if (level_number == 1)
        {
            // Other values for the second level: it must still get those of the first, which shows
            // that they are not read again.
            SetArgs({"test", "-nogui", "-donut", "0x100000", "3"});  // read once only
        }
        Donut d(false);
        const std::string err = DonutWithStderr(d.level.line(d.inner));
        const floormove_t *ring = Owner<floormove_t>(d.level.sector(d.ring), T_MoveFloor);
        // The results are gathered in one flag, because the parent learns only the exit status of
        // this child.
        ok = ok && ring != nullptr && ring->dest_height == height && ring->texture == flat;
        ok = ok && err.find("EV_DoDonut: WARNING: emulating buffer overrun due to NULL back "
                            "sector. Unexpected behavior may occur in Vanilla Zarn.\n") !=
                       std::string::npos;
        // Without an expected message the search is for the bare name that opens such a complaint,
        // so any complaint of that sort is noticed.
        const bool reported = err.find(message != nullptr ? message : "DonutOverrun") !=
                              std::string::npos;
        // Both ways must agree: the complaint has to be there on the first level of the case that
        // expects it, and nowhere else.
        ok = ok && reported == (message != nullptr && level_number == 0);
    }
    // Ends the child at once, without exit handlers or a return into the test framework; 0 is what
    // the parent waits for.
    _exit(ok ? 0 : 1);
}

TEST_F(MoversTest, DonutOverrunUsesItsDefaultsOrTheCommandLineForTheWholeRun)
{
    // Without the switch the ring goes to height 0 and takes flat 22.
    EXPECT_EXIT(DonutOverrunChild({"test", "-nogui"}, 0, 22, nullptr), ::testing::ExitedWithCode(0),
                "");
    // 0x80000 is 524288, or 8 * 65536, so the first value is a raw fixed-point height and may be
    // written in hex.
    EXPECT_EXIT(DonutOverrunChild({"test", "-nogui", "-donut", "0x80000", "5"}, 8 * U, 5, nullptr),
                ::testing::ExitedWithCode(0), "");
    // Only the flat is out of range, so it alone falls back to 22; the height of -65536, one unit
    // below zero, is kept.
    EXPECT_EXIT(DonutOverrunChild({"test", "-nogui", "-donut", "-65536", "30"}, -U, 22,
                                  "DonutOverrun: The second parameter for \"-donut\" switch should "
                                  "be greater than 0 and less than number of flats (30). Using "
                                  "default value (22) instead. \n"),
                ::testing::ExitedWithCode(0), "");
}

// ---- Determinism ----

uint64_t SectorChecksum()
{
    // Continues from the world's checksum and folds in each sector's heights and light.
    uint64_t hash = WorldChecksum();
    for (int32_t i = 0; i < numsectors; ++i)
    {
        for (const int64_t v : {static_cast<int64_t>(sectors[i].floor_height),
                                static_cast<int64_t>(sectors[i].ceiling_height),
                                static_cast<int64_t>(sectors[i].light_level)})
        {
            // Mixing by xor and then multiplying makes the result depend on the order of the
            // values too; the unsigned product wraps in a defined way.
            hash = (hash ^ static_cast<uint64_t>(v)) * 0x100000001b3ull;
        }
    }
    return hash;
}

std::vector<uint64_t> RunBusyLevel()
{
    // Random numbers and leveltime are shared by both runs and must start the same, or the second
    // would differ from its first tic.
    M_ClearRandom();
    leveltime = 0;
    SpecialLevel level;
    for (int i = 0; i < 12; ++i)
    {
        // Floor and tag both follow i % 3, so tag 1 has floors at 0, tag 2 at 8 and tag 3 at 16,
        // four sectors each. The ceilings run from 120 to 144.
        level.AddSector(8 * (i % 3), 120 + 8 * (i % 4), static_cast<int16_t>(1 + i % 3));
    }
    for (int i = 0; i + 1 < 12; ++i)
    {
        // A single chain, so each sector borders on sectors with other tags, and their movers see
        // each other's changing heights.
        level.AddLine(i, i + 1);
    }
    level.Install();
    for (int i = 0; i < 12; ++i)
    {
        level.sector(i)->light_level = static_cast<int16_t>(96 + 16 * i);
        // One crusher takes 10 every fourth tic, 3750 in 1500 tics, so these monsters last and
        // stay in the way throughout.
        Inert(level.CentreX(i), SpecialLevel::CentreY(), 100000);
    }
    P_StartRandomFlicker(level.sector(0));
    P_StartFireFlicker(level.sector(4));
    P_SpawnStrobeFlash(level.sector(7), FASTDARK, 0);
    // One tag for each sort of mover, so no two of them compete for a sector.
    line_t plats = TagLine(level, 1);
    line_t crushers = TagLine(level, 2);
    line_t doors = TagLine(level, 3);
    EV_DoPlat(&plats, PLAT_PERPETUAL_RAISE, 0);
    EV_DoCeiling(&crushers, CEILING_FAST_CRUSH_AND_RAISE);

    std::vector<uint64_t> sums;
    for (int tic = 0; tic < 1500; ++tic)
    {
        if (tic % 300 == 0)
        {
            // Tried at tics 0, 300, 600, 900 and 1200. A sector whose door is still running
            // refuses it, so the result is not looked at.
            EV_DoDoor(&doors, DOOR_BLAZE_RAISE);
        }
        RunTics(1);
        // A sum for each tic, not just one at the end, so a difference can be traced to the tic
        // where it began.
        sums.push_back(SectorChecksum());
    }
    return sums;
}

TEST_F(MoversTest, BusyLevelRunsTheSameTwice)
{
    const std::vector<uint64_t> first = RunBusyLevel();
    const std::vector<uint64_t> second = RunBusyLevel();
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
    {
        // Stops at the first difference, since all the later tics would differ as a consequence.
        ASSERT_EQ(first[i], second[i]) << "tic " << i;
    }
    // Guards against a level that stands still, where two equal runs would prove nothing.
    EXPECT_NE(first.front(), first.back()) << "things did move";
}

}  // namespace
