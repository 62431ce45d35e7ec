// Line specials: every special number crossed, used or shot on a small
// level and the mover or effect it starts; who may trigger what; switches
// flipping and coming back with their sounds; keyed and locked doors with
// their messages; manual doors on busy sectors; teleports; exits; and the
// sector searches the movers share.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "d_loop.h"
#include "g_game.h"
#include "info.h"
#include "m_random.h"
#include "p_attack.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "process.h"
#include "r_data.h"
#include "sounds.h"
#include "special_level.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"

namespace
{

// One whole map unit in 16.16 fixed point. The level builder takes heights in whole units, while
// the fields read back from sectors and movers are fixed point, so expected heights are written as
// a unit count times U.
constexpr fixed_t U = FRACUNIT;
// Shared by the triggering line and its target sector. It is not zero because a tag search from a
// line with tag 0 prints a warning on stderr and would still match untagged sectors.
constexpr int16_t TAG = 5;
constexpr int16_t SWITCH_OFF = SpecialsWorld::SWITCH_OFF;
constexpr int16_t SWITCH_ON = SpecialsWorld::SWITCH_ON;
constexpr int16_t PLAIN = SpecialsWorld::PLAIN;

// Base of the tests here. The world and the sound log live as long as one test, while each Rooms
// is a local of the test body, so one test can build several levels in turn and has to clear the
// log between them.
class SpecialsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
    }

    void TearDown() override
    {
        // Tests point this global at a player of their own level. Clearing it here also covers a
        // test left early by a failed ASSERT, which skips the reset at its end.
        usething = nullptr;
    }

    // Every button entry still running for the line.
    static int RunningButtons(const line_t *line)
    {
        // A nonzero timer marks an entry as running, so a slot that has run out does not count
        // even if it still names the line. One line can hold several entries, one for each texture
        // position that flipped. The bound is read from maxbuttons because the list can grow.
        int n = 0;
        for (int i = 0; i < maxbuttons; ++i)
        {
            n += buttonlist[i].timer != 0 && buttonlist[i].line == line;
        }
        return n;
    }

    // Declared before the sound log, so it is constructed first and destroyed last.
    SpecialsWorld world_;
    SoundLog sounds_;
};

// Three rooms in a row: R (floor 0, ceiling 128, light 160, flat 1,
// special 7) where the activator stands, T (floor 32, ceiling 96, light
// 180, tagged) with a teleport destination, and N (floor 64, ceiling 200,
// light 200). Line L0 between R and T carries the special and the tag; its
// front has a switch texture in the middle.
struct Rooms
{
    // The builder of this level. Sectors and lines are added first, then Install is called, and
    // after that pointers to them are taken and objects spawned.
    SpecialLevel level;
    // Indices into the level, not pointers. They are known before Install, when AddLine needs them
    // to join two sectors.
    int R = 0, T = 0, N = 0;
    int L0 = 0, L1 = 0;
    // Both objects come from spawn calls on this level and are not owned here. Don't use them once
    // another Rooms has been built.
    mobj_t *dest = nullptr;
    mobj_t *player = nullptr;

    // Only the special changes from one Rooms to the next; the geometry stays the same, so the
    // expected numbers in the tests can be worked out from the heights and light levels set here.
    explicit Rooms(int16_t special)
    {
        // Floors climb 0, 32, 64 and ceilings are 128, 96, 200, so T has a lower and a higher
        // neighbouring floor, and both neighbouring ceilings are above its own. Lowering and
        // raising movers on T therefore have somewhere to go.
        R = level.AddSector(0, 128);
        T = level.AddSector(32, 96, TAG);
        N = level.AddSector(64, 200);
        L0 = level.AddLine(R, T, special, TAG);
        // The second line carries no special. It makes N a neighbour of T, which the stairs need
        // for their second step and the light specials for their brighter neighbour.
        L1 = level.AddLine(T, N);
        level.Install();

        // R gets a flat and a special of its own so that it differs from T, whose flat and special
        // are left as the builder made them.
        level.sector(R)->floor_pic = 1;
        level.sector(R)->special = 7;
        // T lies between a darker and a brighter neighbour. Special 12 takes the brightest
        // neighbour (200) and special 104 the dimmest (160), and neither equals the starting 180,
        // so a light change cannot go unnoticed.
        level.sector(T)->light_level = 180;
        level.sector(N)->light_level = 200;
        // Only the middle texture is a switch here, so one activation flips one texture and
        // schedules at most one button. The test for top and bottom switches changes this itself.
        level.side(L0, 0)->mid_texture = SWITCH_OFF;
        level.side(L0, 0)->bottom_texture = 2;
        level.side(L0, 1)->bottom_texture = 1;

        // Spawned after Install because placing an object needs the finished level. ONFLOORZ puts
        // the destination on T's floor, at 32.
        dest = P_SpawnMobj(level.CentreX(T), SpecialLevel::CentreY(), ONFLOORZ, MT_TELEPORTMAN);
        player = SpawnTestPlayer(level.CentreX(R), SpecialLevel::CentreY());
    }

    // These look the object up by index on each call, so they need an installed level.
    sector_t *t() { return level.sector(T); }
    line_t *line() { return level.line(L0); }
};

// ---- Every special ----

enum how_e
{
    CROSS,
    USE,
    SHOOT,
};

// Picks the branch of CheckEffect for a row and with it what the row's value is compared with.
// E_NOTHING is a check too: mover, light, player position and game action must all be as before.
enum effect_e
{
    E_DOOR,
    E_FLOOR,
    E_CEILING,
    E_PLAT,
    E_STAIRS,
    E_DONUT,
    E_LIGHT,
    E_STROBE,
    E_DIM,
    E_PAUSE_PLATS,
    E_PAUSE_CRUSHERS,
    E_TELEPORT,
    E_EXIT,
    E_SECRET_EXIT,
    E_NOTHING,
};

// The texture tells the first value from the other two, and the number of running buttons tells
// the last two apart: 0 for a switch that stays flipped, 1 for one that will flip back.
enum switch_e
{
    NO_SWITCH,  // texture untouched
    SW_ONCE,    // flipped, no reset
    SW_REPEAT,  // flipped, reset scheduled
};

// One activation on a fresh level and what must be true right after it, before any tic has run.
// Movers are therefore checked by their kind and targets, not by where they end up.
struct dispatch_t
{
    how_e how;
    int16_t special;
    effect_e effect;
    // Left at 0 where the effect alone says what to check, as for exits, teleports, pauses and the
    // donut.
    int32_t value;  // mover kind, light level, stair step or lift rise
    // Not the same as being usable once: the exits that are walked over (52 and 124) keep their
    // special, while the exit switches (11 and 51) lose it.
    bool cleared;   // the line's special is 0 afterwards
    switch_e sw;
};

// clang-format off
const dispatch_t dispatch_rows[] = {
    // Walking across.
    {CROSS, 2, E_DOOR, DOOR_OPEN, true, NO_SWITCH},
    {CROSS, 3, E_DOOR, DOOR_CLOSE, true, NO_SWITCH},
    {CROSS, 4, E_DOOR, DOOR_NORMAL, true, NO_SWITCH},
    {CROSS, 5, E_FLOOR, FLOOR_RAISE_TO_CEILING, true, NO_SWITCH},
    {CROSS, 6, E_CEILING, CEILING_FAST_CRUSH_AND_RAISE, true, NO_SWITCH},
    {CROSS, 8, E_STAIRS, 8, true, NO_SWITCH},
    {CROSS, 10, E_PLAT, PLAT_DOWN_WAIT_UP_STAY, true, NO_SWITCH},
    {CROSS, 12, E_LIGHT, 200, true, NO_SWITCH},
    {CROSS, 13, E_LIGHT, 255, true, NO_SWITCH},
    {CROSS, 16, E_DOOR, DOOR_CLOSE_30_THEN_OPEN, true, NO_SWITCH},
    {CROSS, 17, E_STROBE, 0, true, NO_SWITCH},
    {CROSS, 19, E_FLOOR, FLOOR_LOWER_TO_HIGHEST, true, NO_SWITCH},
    {CROSS, 22, E_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, true, NO_SWITCH},
    {CROSS, 25, E_CEILING, CEILING_CRUSH_AND_RAISE, true, NO_SWITCH},
    {CROSS, 30, E_FLOOR, FLOOR_RAISE_BY_TEXTURE, true, NO_SWITCH},
    {CROSS, 35, E_LIGHT, 35, true, NO_SWITCH},
    {CROSS, 36, E_FLOOR, FLOOR_TURBO_LOWER, true, NO_SWITCH},
    {CROSS, 37, E_FLOOR, FLOOR_LOWER_AND_CHANGE, true, NO_SWITCH},
    {CROSS, 38, E_FLOOR, FLOOR_LOWER_TO_LOWEST, true, NO_SWITCH},
    {CROSS, 39, E_TELEPORT, 0, true, NO_SWITCH},
    {CROSS, 40, E_CEILING, CEILING_RAISE_TO_HIGHEST, true, NO_SWITCH},
    {CROSS, 44, E_CEILING, CEILING_LOWER_AND_CRUSH, true, NO_SWITCH},
    {CROSS, 52, E_EXIT, 0, false, NO_SWITCH},
    {CROSS, 53, E_PLAT, PLAT_PERPETUAL_RAISE, true, NO_SWITCH},
    {CROSS, 54, E_PAUSE_PLATS, 0, true, NO_SWITCH},
    {CROSS, 56, E_FLOOR, FLOOR_RAISE_CRUSH, true, NO_SWITCH},
    {CROSS, 57, E_PAUSE_CRUSHERS, 0, true, NO_SWITCH},
    {CROSS, 58, E_FLOOR, FLOOR_RAISE_24, true, NO_SWITCH},
    {CROSS, 59, E_FLOOR, FLOOR_RAISE_24_AND_CHANGE, true, NO_SWITCH},
    {CROSS, 72, E_CEILING, CEILING_LOWER_AND_CRUSH, false, NO_SWITCH},
    {CROSS, 73, E_CEILING, CEILING_CRUSH_AND_RAISE, false, NO_SWITCH},
    {CROSS, 74, E_PAUSE_CRUSHERS, 0, false, NO_SWITCH},
    {CROSS, 75, E_DOOR, DOOR_CLOSE, false, NO_SWITCH},
    {CROSS, 76, E_DOOR, DOOR_CLOSE_30_THEN_OPEN, false, NO_SWITCH},
    {CROSS, 77, E_CEILING, CEILING_FAST_CRUSH_AND_RAISE, false, NO_SWITCH},
    {CROSS, 79, E_LIGHT, 35, false, NO_SWITCH},
    {CROSS, 80, E_LIGHT, 200, false, NO_SWITCH},
    {CROSS, 81, E_LIGHT, 255, false, NO_SWITCH},
    {CROSS, 82, E_FLOOR, FLOOR_LOWER_TO_LOWEST, false, NO_SWITCH},
    {CROSS, 83, E_FLOOR, FLOOR_LOWER_TO_HIGHEST, false, NO_SWITCH},
    {CROSS, 84, E_FLOOR, FLOOR_LOWER_AND_CHANGE, false, NO_SWITCH},
    {CROSS, 86, E_DOOR, DOOR_OPEN, false, NO_SWITCH},
    {CROSS, 87, E_PLAT, PLAT_PERPETUAL_RAISE, false, NO_SWITCH},
    {CROSS, 88, E_PLAT, PLAT_DOWN_WAIT_UP_STAY, false, NO_SWITCH},
    {CROSS, 89, E_PAUSE_PLATS, 0, false, NO_SWITCH},
    {CROSS, 90, E_DOOR, DOOR_NORMAL, false, NO_SWITCH},
    {CROSS, 91, E_FLOOR, FLOOR_RAISE_TO_CEILING, false, NO_SWITCH},
    {CROSS, 92, E_FLOOR, FLOOR_RAISE_24, false, NO_SWITCH},
    {CROSS, 93, E_FLOOR, FLOOR_RAISE_24_AND_CHANGE, false, NO_SWITCH},
    {CROSS, 94, E_FLOOR, FLOOR_RAISE_CRUSH, false, NO_SWITCH},
    {CROSS, 95, E_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, false, NO_SWITCH},
    {CROSS, 96, E_FLOOR, FLOOR_RAISE_BY_TEXTURE, false, NO_SWITCH},
    {CROSS, 97, E_TELEPORT, 0, false, NO_SWITCH},
    {CROSS, 98, E_FLOOR, FLOOR_TURBO_LOWER, false, NO_SWITCH},
    {CROSS, 100, E_STAIRS, 16, true, NO_SWITCH},
    {CROSS, 104, E_DIM, 0, true, NO_SWITCH},
    {CROSS, 105, E_DOOR, DOOR_BLAZE_RAISE, false, NO_SWITCH},
    {CROSS, 106, E_DOOR, DOOR_BLAZE_OPEN, false, NO_SWITCH},
    {CROSS, 107, E_DOOR, DOOR_BLAZE_CLOSE, false, NO_SWITCH},
    {CROSS, 108, E_DOOR, DOOR_BLAZE_RAISE, true, NO_SWITCH},
    {CROSS, 109, E_DOOR, DOOR_BLAZE_OPEN, true, NO_SWITCH},
    {CROSS, 110, E_DOOR, DOOR_BLAZE_CLOSE, true, NO_SWITCH},
    {CROSS, 119, E_FLOOR, FLOOR_RAISE_TO_NEXT, true, NO_SWITCH},
    {CROSS, 120, E_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, false, NO_SWITCH},
    {CROSS, 121, E_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, true, NO_SWITCH},
    {CROSS, 124, E_SECRET_EXIT, 0, false, NO_SWITCH},
    {CROSS, 128, E_FLOOR, FLOOR_RAISE_TO_NEXT, false, NO_SWITCH},
    {CROSS, 129, E_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, false, NO_SWITCH},
    {CROSS, 130, E_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, true, NO_SWITCH},
    {CROSS, 141, E_CEILING, CEILING_SILENT_CRUSH_AND_RAISE, true, NO_SWITCH},
    {CROSS, 1, E_NOTHING, 0, false, NO_SWITCH},  // use specials do nothing when crossed
    {CROSS, 46, E_NOTHING, 0, false, NO_SWITCH},

    // Manual doors: the sector behind the line.
    {USE, 1, E_DOOR, DOOR_NORMAL, false, NO_SWITCH},
    {USE, 26, E_DOOR, DOOR_NORMAL, false, NO_SWITCH},
    {USE, 27, E_DOOR, DOOR_NORMAL, false, NO_SWITCH},
    {USE, 28, E_DOOR, DOOR_NORMAL, false, NO_SWITCH},
    {USE, 31, E_DOOR, DOOR_OPEN, true, NO_SWITCH},
    {USE, 32, E_DOOR, DOOR_OPEN, true, NO_SWITCH},
    {USE, 33, E_DOOR, DOOR_OPEN, true, NO_SWITCH},
    {USE, 34, E_DOOR, DOOR_OPEN, true, NO_SWITCH},
    {USE, 117, E_DOOR, DOOR_BLAZE_RAISE, false, NO_SWITCH},
    {USE, 118, E_DOOR, DOOR_BLAZE_OPEN, true, NO_SWITCH},
    // Switches.
    {USE, 7, E_STAIRS, 8, true, SW_ONCE},
    {USE, 9, E_DONUT, 0, true, SW_ONCE},
    {USE, 11, E_EXIT, 0, true, SW_ONCE},
    {USE, 14, E_PLAT, PLAT_RAISE_AND_CHANGE, true, SW_ONCE},
    {USE, 15, E_PLAT, PLAT_RAISE_AND_CHANGE, true, SW_ONCE},
    {USE, 18, E_FLOOR, FLOOR_RAISE_TO_NEXT, true, SW_ONCE},
    {USE, 20, E_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, true, SW_ONCE},
    {USE, 21, E_PLAT, PLAT_DOWN_WAIT_UP_STAY, true, SW_ONCE},
    {USE, 23, E_FLOOR, FLOOR_LOWER_TO_LOWEST, true, SW_ONCE},
    {USE, 29, E_DOOR, DOOR_NORMAL, true, SW_ONCE},
    {USE, 41, E_CEILING, CEILING_LOWER_TO_FLOOR, true, SW_ONCE},
    {USE, 42, E_DOOR, DOOR_CLOSE, false, SW_REPEAT},
    {USE, 43, E_CEILING, CEILING_LOWER_TO_FLOOR, false, SW_REPEAT},
    {USE, 45, E_FLOOR, FLOOR_LOWER_TO_HIGHEST, false, SW_REPEAT},
    {USE, 49, E_CEILING, CEILING_CRUSH_AND_RAISE, true, SW_ONCE},
    {USE, 50, E_DOOR, DOOR_CLOSE, true, SW_ONCE},
    {USE, 51, E_SECRET_EXIT, 0, true, SW_ONCE},
    {USE, 55, E_FLOOR, FLOOR_RAISE_CRUSH, true, SW_ONCE},
    {USE, 60, E_FLOOR, FLOOR_LOWER_TO_LOWEST, false, SW_REPEAT},
    {USE, 61, E_DOOR, DOOR_OPEN, false, SW_REPEAT},
    {USE, 62, E_PLAT, PLAT_DOWN_WAIT_UP_STAY, false, SW_REPEAT},
    {USE, 63, E_DOOR, DOOR_NORMAL, false, SW_REPEAT},
    {USE, 64, E_FLOOR, FLOOR_RAISE_TO_CEILING, false, SW_REPEAT},
    {USE, 65, E_FLOOR, FLOOR_RAISE_CRUSH, false, SW_REPEAT},
    {USE, 66, E_PLAT, PLAT_RAISE_AND_CHANGE, false, SW_REPEAT},
    {USE, 67, E_PLAT, PLAT_RAISE_AND_CHANGE, false, SW_REPEAT},
    {USE, 68, E_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, false, SW_REPEAT},
    {USE, 69, E_FLOOR, FLOOR_RAISE_TO_NEXT, false, SW_REPEAT},
    {USE, 70, E_FLOOR, FLOOR_TURBO_LOWER, false, SW_REPEAT},
    {USE, 71, E_FLOOR, FLOOR_TURBO_LOWER, true, SW_ONCE},
    {USE, 99, E_DOOR, DOOR_BLAZE_OPEN, false, SW_REPEAT},
    {USE, 101, E_FLOOR, FLOOR_RAISE_TO_CEILING, true, SW_ONCE},
    {USE, 102, E_FLOOR, FLOOR_LOWER_TO_HIGHEST, true, SW_ONCE},
    {USE, 103, E_DOOR, DOOR_OPEN, true, SW_ONCE},
    {USE, 111, E_DOOR, DOOR_BLAZE_RAISE, true, SW_ONCE},
    {USE, 112, E_DOOR, DOOR_BLAZE_OPEN, true, SW_ONCE},
    {USE, 113, E_DOOR, DOOR_BLAZE_CLOSE, true, SW_ONCE},
    {USE, 114, E_DOOR, DOOR_BLAZE_RAISE, false, SW_REPEAT},
    {USE, 115, E_DOOR, DOOR_BLAZE_OPEN, false, SW_REPEAT},
    {USE, 116, E_DOOR, DOOR_BLAZE_CLOSE, false, SW_REPEAT},
    {USE, 122, E_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, true, SW_ONCE},
    {USE, 123, E_PLAT, PLAT_BLAZE_DOWN_WAIT_UP_STAY, false, SW_REPEAT},
    {USE, 127, E_STAIRS, 16, true, SW_ONCE},
    {USE, 131, E_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, true, SW_ONCE},
    {USE, 132, E_FLOOR, FLOOR_RAISE_TO_NEXT_FAST, false, SW_REPEAT},
    {USE, 133, E_DOOR, DOOR_BLAZE_OPEN, true, SW_ONCE},
    {USE, 134, E_DOOR, DOOR_BLAZE_OPEN, false, SW_REPEAT},
    {USE, 135, E_DOOR, DOOR_BLAZE_OPEN, true, SW_ONCE},
    {USE, 136, E_DOOR, DOOR_BLAZE_OPEN, false, SW_REPEAT},
    {USE, 137, E_DOOR, DOOR_BLAZE_OPEN, true, SW_ONCE},
    {USE, 138, E_LIGHT, 255, false, SW_REPEAT},
    {USE, 139, E_LIGHT, 35, false, SW_REPEAT},
    {USE, 140, E_FLOOR, FLOOR_RAISE_512, true, SW_ONCE},
    // Shot and walk-over specials cannot be used; neither can scrollers.
    {USE, 24, E_NOTHING, 0, false, NO_SWITCH},
    {USE, 46, E_NOTHING, 0, false, NO_SWITCH},
    {USE, 47, E_NOTHING, 0, false, NO_SWITCH},
    {USE, 48, E_NOTHING, 0, false, NO_SWITCH},
    {USE, 85, E_NOTHING, 0, false, NO_SWITCH},
    {USE, 2, E_NOTHING, 0, false, NO_SWITCH},

    // Shooting.
    {SHOOT, 24, E_FLOOR, FLOOR_RAISE_TO_CEILING, true, SW_ONCE},
    {SHOOT, 46, E_DOOR, DOOR_OPEN, false, SW_REPEAT},
    {SHOOT, 47, E_PLAT, PLAT_RAISE_TO_NEXT_AND_CHANGE, true, SW_ONCE},
    {SHOOT, 11, E_NOTHING, 0, false, NO_SWITCH},
};
// clang-format on

void CheckEffect(const dispatch_t &row, Rooms &rooms, const fixed_t player_x)
{
    // T is the sector that the special acts on, by its tag or, for manual doors, by lying behind
    // the line. A failed ASSERT in this function returns from here alone, so the caller still
    // makes its checks on the line, the texture and the sounds.
    sector_t *t = rooms.t();
    switch (row.effect)
    {
    case E_DOOR:
    {
        // special_data alone only says that some mover owns the sector. Passing the think function
        // as well asks for a door, so a floor or a lift started by mistake does not pass as one.
        const vldoor_t *door = Owner<vldoor_t>(t, T_VerticalDoor);
        ASSERT_NE(door, nullptr);
        EXPECT_EQ(door->kind, row.value);
        break;
    }
    case E_FLOOR:
    {
        const floormove_t *floor = Owner<floormove_t>(t, T_MoveFloor);
        ASSERT_NE(floor, nullptr);
        EXPECT_EQ(floor->kind, row.value);
        break;
    }
    case E_CEILING:
    {
        const ceiling_t *ceiling = Owner<ceiling_t>(t, T_MoveCeiling);
        ASSERT_NE(ceiling, nullptr);
        EXPECT_EQ(ceiling->kind, row.value);
        break;
    }
    case E_PLAT:
    {
        const plat_t *plat = Owner<plat_t>(t, T_PlatRaise);
        ASSERT_NE(plat, nullptr);
        EXPECT_EQ(plat->kind, row.value);
        // The kind is the same for all four of these specials, so the target height has to tell
        // them apart. From T's floor at 32, special 14 must aim for 64 and special 15 for 56.
        if (row.value == PLAT_RAISE_AND_CHANGE)
        {
            // 14 and 67 rise 32 units, 15 and 66 rise 24.
            const int rise = row.special == 14 || row.special == 67 ? 32 : 24;
            EXPECT_EQ(plat->high, (32 + rise) * U);
        }
        break;
    }
    case E_STAIRS:
    {
        // The stairs start in T and go on through L1 to N. Both targets count from T's floor: with
        // a step of 8 they are 32 + 8 = 40 and 32 + 16 = 48, although N's own floor is at 64. With
        // a step of 16 they are 48 and 64.
        const floormove_t *first = Owner<floormove_t>(t, T_MoveFloor);
        const floormove_t *second = Owner<floormove_t>(rooms.level.sector(rooms.N), T_MoveFloor);
        ASSERT_NE(first, nullptr);
        ASSERT_NE(second, nullptr);
        EXPECT_EQ(first->dest_height, (32 + row.value) * U);
        EXPECT_EQ(second->dest_height, (32 + 2 * row.value) * U);
        break;
    }
    case E_DONUT:
        // The ring around T (room R) has no further line: nothing moves,
        // but the donut counts as started.
        EXPECT_EQ(t->special_data, nullptr);
        break;
    case E_LIGHT:
        EXPECT_EQ(t->light_level, row.value);
        break;
    case E_STROBE:
    {
        // The strobe is searched for by think function and sector, not as the owner of the sector
        // as the movers above are.
        const strobe_t *strobe = FindThinker<strobe_t>(T_StrobeFlash, t);
        ASSERT_NE(strobe, nullptr);
        EXPECT_EQ(strobe->dark_time, SLOWDARK);
        break;
    }
    case E_DIM:
        // The dimmer of the two neighbours: R has 160 and N has 200.
        EXPECT_EQ(t->light_level, 160);
        break;
    case E_PAUSE_PLATS:
    {
        // A paused lift still owns its sector but has no think function, which is why the lookup
        // asks for nullptr. The status then shows that it is in stasis.
        const plat_t *plat = Owner<plat_t>(t, nullptr);
        ASSERT_NE(plat, nullptr);
        EXPECT_EQ(plat->status, PLAT_IN_STASIS);
        break;
    }
    case E_PAUSE_CRUSHERS:
    {
        // A paused crusher is looked up the same way as a paused lift: it keeps the sector, has no
        // think function, and its direction is 0, neither up nor down.
        const ceiling_t *ceiling = Owner<ceiling_t>(t, nullptr);
        ASSERT_NE(ceiling, nullptr);
        EXPECT_EQ(ceiling->direction, 0);
        break;
    }
    case E_TELEPORT:
        // Only the position is compared here. Height, angle, momentum and fog have their own test
        // further down.
        EXPECT_EQ(rooms.player->x, rooms.dest->x);
        EXPECT_EQ(rooms.player->y, rooms.dest->y);
        break;
    case E_EXIT:
        // The special only sets the request for the end of the level, so the level is still there
        // for the checks that follow. Both kinds of exit set the same action, and secretexit tells
        // them apart.
        EXPECT_EQ(gameaction, ga_completed);
        EXPECT_EQ(secretexit, 0);
        break;
    case E_SECRET_EXIT:
        EXPECT_EQ(gameaction, ga_completed);
        EXPECT_EQ(secretexit, 1);
        break;
    case E_NOTHING:
        // The player's position is compared with the one taken before the activation, so a wrongly
        // started teleport shows up as well.
        EXPECT_EQ(t->special_data, nullptr);
        EXPECT_EQ(t->light_level, 180);
        EXPECT_EQ(rooms.player->x, player_x);
        EXPECT_EQ(gameaction, ga_nothing);
        break;
    }
}

TEST_F(SpecialsTest, EverySpecialStartsItsActionWhenCrossedUsedOrShot)
{
    // Warnings printed while the table runs are collected and dropped, as their text is not part
    // of this check.
    testing::internal::CaptureStderr();
    for (const dispatch_t &row : dispatch_rows)
    {
        const char *how = row.how == CROSS ? "crossing " : row.how == USE ? "using " : "shooting ";
        SCOPED_TRACE(testing::Message() << how << row.special);
        // These globals outlive a Rooms. Without the reset an exit row would leave ga_completed
        // behind, so a later exit row could pass without doing anything and a later row that
        // expects nothing would fail.
        gameaction = ga_nothing;
        secretexit = 0;
        Rooms rooms(row.special);
        // Every key is handed over so that the keyed doors in the table start like the others.
        // Being refused for want of a key is tested separately. This has to follow the spawning of
        // the player in Rooms.
        for (int32_t &card : players[0].cards)
        {
            card = 1;
        }
        // Movers to pause first.
        line_t starter = *rooms.line();
        // Specials 54 and 89 need a running lift, or there would be nothing to pause. It is
        // started through a copy of the line, which has the same tag and so reaches T, while the
        // line being checked is left alone.
        if (row.effect == E_PAUSE_PLATS)
        {
            ASSERT_TRUE(EV_DoPlat(&starter, PLAT_PERPETUAL_RAISE, 0));
        }
        // The same preparation for the crusher specials 57 and 74.
        if (row.effect == E_PAUSE_CRUSHERS)
        {
            ASSERT_TRUE(EV_DoCeiling(&starter, CEILING_CRUSH_AND_RAISE));
        }

        const fixed_t player_x = rooms.player->x;
        line_t *line = rooms.line();
        usething = rooms.player;
        switch (row.how)
        {
        // Side 0 is the front. It matters for the teleports, which refuse a crossing from the
        // back.
        case CROSS:
            P_CrossSpecialLinePtr(line, 0, rooms.player);
            break;
        // True does not mean that something happened: 24, 46, 47, 48 and 85 also report true here,
        // while their rows expect no effect.
        case USE:
            // Only a special that using cannot set off reports false.
            EXPECT_EQ(P_UseSpecialLine(rooms.player, line), row.special != 2);
            break;
        case SHOOT:
            P_ActivateShotLine(rooms.player, line);
            break;
        }

        CheckEffect(row, rooms, player_x);
        // Clearing the special is what makes a line work once, so this is compared for every row,
        // including those where nothing starts.
        EXPECT_EQ(line->special, row.cleared ? 0 : row.special);
        const side_t *front = rooms.level.side(rooms.L0, 0);
        // Both kinds of switch show the flipped texture right after use. The button count on the
        // next line is what separates one that stays from one that comes back.
        EXPECT_EQ(front->mid_texture, row.sw == NO_SWITCH ? SWITCH_OFF : SWITCH_ON);
        EXPECT_EQ(RunningButtons(line), row.sw == SW_REPEAT ? 1 : 0);
        // Special 11 has a sound of its own, so its row counts that one. A row without a switch
        // must have no switch sound at all.
        EXPECT_EQ(sounds_.Count(row.special == 11 ? sfx_swtchx : sfx_swtchn),
                  row.sw == NO_SWITCH ? 0 : 1);
        // The log belongs to the fixture and not to the level, so without this the counts of the
        // next row would include this one.
        sounds_.Clear();
        usething = nullptr;
    }
    testing::internal::GetCapturedStderr();
}

// ---- Who triggers what ----

enum who_e
{
    PLAYER,
    MONSTER,
    ROCKET,
};

// Here it matters who crosses and under which version, not which kind of mover starts. Each row
// gets its own level, and whether anything happened is worked out from T and from the thing that
// crossed.
TEST_F(SpecialsTest, CrossingRulesForPlayersMonstersProjectilesAndOldVersions)
{
    struct case_t
    {
        gameversion_t version;
        who_e who;
        int16_t special;
        // Kept apart from cleared because a repeatable special acts and stays: a monster crossing
        // 88 starts the lift and leaves the 88 on the line, whereas 10 is used up. A crossing that
        // is refused must not use the line up.
        bool acts;
        bool cleared;
    } const cases[] = {
        {version_zarn_1_9, MONSTER, 4, true, true},
        {version_zarn_1_9, MONSTER, 10, true, true},
        {version_zarn_1_9, MONSTER, 88, true, false},
        {version_zarn_1_9, MONSTER, 2, false, false},
        {version_zarn_1_9, MONSTER, 36, false, false},
        {version_zarn_1_9, MONSTER, 52, false, false},
        {version_zarn_1_9, ROCKET, 4, false, false},
        {version_zarn_1_2, ROCKET, 4, true, true},
        {version_zarn_1_9, PLAYER, 125, false, false},
        {version_zarn_1_9, PLAYER, 126, false, false},
        {version_zarn_1_9, MONSTER, 125, true, true},
        {version_zarn_1_9, MONSTER, 126, true, false},
        {version_zarn_1_2, PLAYER, 100, false, false},
        {version_zarn_1_2, PLAYER, 109, false, false},
        {version_zarn_1_2, PLAYER, 104, true, true},
        {version_zarn_1_2, PLAYER, 98, true, false},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " by " << c.who << " version "
                                        << c.version);
        // Set before the level is built and in every row, so the spawning and the crossing run
        // under the same version and no row inherits the one before.
        gameversion = c.version;
        Rooms rooms(c.special);
        mobj_t *thing = rooms.player;
        // The player exists in every row, but monsters and rockets are extra objects in R. The
        // crossing names the line directly, so the thing does not have to move over it.
        if (c.who != PLAYER)
        {
            thing = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, ONFLOORZ,
                                c.who == MONSTER ? MT_POSSESSED : MT_ROCKET);
        }
        const fixed_t x = thing->x;
        const int16_t light = rooms.t()->light_level;

        P_CrossSpecialLinePtr(rooms.line(), 0, thing);

        // Three signs cover the rows above: an owner of T for doors and lifts, a changed x for
        // teleports, a changed light for 104, which goes from 180 to 160. A special with another
        // kind of effect would need a further sign here.
        const bool acted = rooms.t()->special_data != nullptr || thing->x != x ||
                           rooms.t()->light_level != light;
        EXPECT_EQ(acted, c.acts);
        EXPECT_EQ(rooms.line()->special, c.cleared ? 0 : c.special);
    }
}

TEST_F(SpecialsTest, MonstersUseOnlyPlainAndKeyedManualDoorsOnOpenLines)
{
    struct case_t
    {
        int16_t special;
        bool secret;
        // What the call returns, as opposed to whether a mover starts. Row 32 needs both: the
        // monster may use the line, so the call reports true, but it holds no key and the door
        // stays shut.
        bool result;
        bool opens;
    } const cases[] = {
        {1, false, true, true},
        {1, true, false, false},  // secret doors stay shut
        {26, false, false, false},
        {32, false, true, false},  // allowed, but the key check stops it
        {62, false, false, false},  // a lift switch
        {11, false, false, false},  // the exit
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.special);
        Rooms rooms(c.special);
        // Adds the flag to those the level builder set, so the line stays two-sided and still has
        // a sector behind it.
        rooms.line()->flags |= c.secret ? ML_SECRET : 0;
        rooms.t()->ceiling_height = rooms.t()->floor_height;  // a shut door
        mobj_t *monster = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, ONFLOORZ, MT_POSSESSED);

        EXPECT_EQ(P_UseSpecialLine(monster, rooms.line()), c.result);
        EXPECT_EQ(rooms.t()->special_data != nullptr, c.opens);
        // Neither the refused switches (62 and 11) nor the doors may flip the texture, and the
        // refused exit must leave the game action alone.
        EXPECT_EQ(rooms.level.side(rooms.L0, 0)->mid_texture, SWITCH_OFF);
        EXPECT_EQ(gameaction, ga_nothing);
    }
}

// ---- Switches ----

TEST_F(SpecialsTest, RepeatableSwitchFlipsTopAndBottomAndPutsBothBackAfterASecond)
{
    Rooms rooms(62);
    side_t *front = rooms.level.side(rooms.L0, 0);
    // Rooms puts the switch in the middle. Here it is moved to the top and the bottom, with a
    // plain texture between them, to show that each position is looked at on its own.
    front->top_texture = SWITCH_OFF;
    front->mid_texture = PLAIN;
    front->bottom_texture = SWITCH_OFF;
    line_t *line = rooms.line();

    ASSERT_TRUE(P_UseSpecialLine(rooms.player, line));
    EXPECT_EQ(front->top_texture, SWITCH_ON);
    EXPECT_EQ(front->mid_texture, PLAIN);
    EXPECT_EQ(front->bottom_texture, SWITCH_ON);
    // One entry for each flipped position, since each has its own texture to put back.
    EXPECT_EQ(RunningButtons(line), 2);
    EXPECT_EQ(sounds_.Count(sfx_swtchn, &line->sound_origin), 1) << "one sound for both";

    // Using it again while the lift still runs starts nothing and
    // schedules nothing new.
    ASSERT_TRUE(P_UseSpecialLine(rooms.player, line));
    EXPECT_EQ(RunningButtons(line), 2);

    sounds_.Clear();
    // Stops one tic short of the reset: both positions still show the flipped texture, and the
    // single tic further down is the one that puts them back. This pins the delay to exactly
    // BUTTONTIME tics.
    RunTics(BUTTONTIME - 1, true);
    EXPECT_EQ(front->top_texture, SWITCH_ON);
    EXPECT_EQ(sounds_.Count(sfx_swtchn), 0);
    // The lift is still down: the reset is silent while a mover works
    // behind the switch.
    rooms.t()->special_data = nullptr;
    RunTics(1, true);
    EXPECT_EQ(front->top_texture, SWITCH_OFF);
    EXPECT_EQ(front->bottom_texture, SWITCH_OFF);
    EXPECT_EQ(RunningButtons(line), 0);
    // Two entries run out in the same tic and each may make the sound, so the count has a lower
    // bound and no exact value.
    EXPECT_GE(sounds_.Count(sfx_swtchn, &line->sound_origin), 1);
    EXPECT_EQ(sounds_.Count(sfx_swtchx), 0);
}

// Special 11 is the ordinary exit, 51 the secret exit and 7 a stair switch. The secret exit sounds
// like any other switch, so it is the special number that picks the sound and not the fact that
// the level ends.
TEST_F(SpecialsTest, OnlyTheExitSwitchSoundsDifferently)
{
    for (const int16_t special : {11, 51, 7})
    {
        SCOPED_TRACE(special);
        sounds_.Clear();
        Rooms rooms(special);
        P_UseSpecialLine(rooms.player, rooms.line());
        EXPECT_EQ(sounds_.Count(sfx_swtchx), special == 11 ? 1 : 0);
        EXPECT_EQ(sounds_.Count(sfx_swtchn), special == 11 ? 0 : 1);
        // All three work once, so the special is gone in each case.
        EXPECT_EQ(rooms.line()->special, 0);
    }
}

// One switch that works once (18) and one that repeats (62). In both cases the switch may change
// only if its action found a free sector.
TEST_F(SpecialsTest, SwitchWhoseSectorsAreAllBusyStaysAsItIs)
{
    for (const int16_t special : {18, 62})
    {
        SCOPED_TRACE(special);
        Rooms rooms(special);
        line_t starter = *rooms.line();
        // The door takes T, the only sector with the tag, so neither the floor nor the lift can
        // start there. The door may make a sound of its own, which is why the log is cleared next.
        ASSERT_TRUE(EV_DoDoor(&starter, DOOR_OPEN));
        sounds_.Clear();

        // Still true: using the line was allowed, and only the action found nothing to do. The
        // special must survive so that the switch can be tried again later.
        ASSERT_TRUE(P_UseSpecialLine(rooms.player, rooms.line()));
        EXPECT_EQ(rooms.line()->special, special);
        EXPECT_EQ(rooms.level.side(rooms.L0, 0)->mid_texture, SWITCH_OFF);
        EXPECT_EQ(RunningButtons(rooms.line()), 0);
        EXPECT_EQ(sounds_.Count(sfx_swtchn), 0);

        // The same switch before anything moves there does change, with
        // its sound (a one-use switch gives up its special).
        Rooms idle(special);
        sounds_.Clear();
        ASSERT_TRUE(P_UseSpecialLine(idle.player, idle.line()));
        // The counterpart of the busy case: 18 loses its special and schedules no reset, while 62
        // keeps its special and has one running button.
        EXPECT_EQ(idle.line()->special, special == 62 ? 62 : 0);
        EXPECT_EQ(idle.level.side(idle.L0, 0)->mid_texture, SWITCH_ON);
        EXPECT_EQ(RunningButtons(idle.line()), special == 62 ? 1 : 0);
        EXPECT_EQ(sounds_.Count(sfx_swtchn, &idle.line()->sound_origin), 1);
    }
}

TEST_F(SpecialsTest, ShotSwitchChangesEvenWhenNothingStartsAndMonstersOnlyOpenDoors)
{
    {
        // A door already owns T, so the floor raise of 24 cannot start, and yet the switch flips
        // and loses its special. Switches that are used by hand behave the other way round in the
        // test above.
        Rooms rooms(24);
        line_t starter = *rooms.line();
        ASSERT_TRUE(EV_DoDoor(&starter, DOOR_OPEN));
        P_ActivateShotLine(rooms.player, rooms.line());
        EXPECT_EQ(rooms.line()->special, 0);
        EXPECT_EQ(rooms.level.side(rooms.L0, 0)->mid_texture, SWITCH_ON);
    }
    // A monster's shot may open the door of 46 but must not start the floor of 24 or the lift of
    // 47.
    for (const int16_t special : {24, 46, 47})
    {
        SCOPED_TRACE(special);
        Rooms rooms(special);
        mobj_t *monster = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, ONFLOORZ, MT_POSSESSED);
        P_ActivateShotLine(monster, rooms.line());
        EXPECT_EQ(rooms.t()->special_data != nullptr, special == 46);
    }
}

TEST_F(SpecialsTest, ButtonListGrowsWhenFullAndKeepsEveryEntry)
{
    Rooms rooms(0);
    // Each entry gets a line of its own so that the entries can be told apart afterwards. The list
    // keeps pointers to these lines, so the vector must not be resized once the buttons have been
    // started.
    std::vector<line_t> copies(40, *rooms.line());
    for (size_t i = 0; i < copies.size(); ++i)
    {
        P_StartButton(&copies[i], SWITCH_TOP, static_cast<int32_t>(i), BUTTONTIME);
    }
    // The capacity after 40 entries. It is larger than the number of entries, so the loops below
    // check both the used slots and the spare ones.
    EXPECT_EQ(maxbuttons, 64);
    for (size_t i = 0; i < copies.size(); ++i)
    {
        // Entry i must still be the i-th one started, so growing has to keep the earlier entries
        // and their order. The sound origin is compared by address: it points into the line
        // itself.
        EXPECT_EQ(buttonlist[i].line, &copies[i]);
        EXPECT_EQ(buttonlist[i].texture, static_cast<int32_t>(i));
        EXPECT_EQ(buttonlist[i].sound_origin, &copies[i].sound_origin);
    }
    for (int i = static_cast<int>(copies.size()); i < maxbuttons; ++i)
    {
        // A zero timer means a free slot. A spare slot with anything else in it would be taken for
        // a running button.
        EXPECT_EQ(buttonlist[i].timer, 0);
    }
}

// ---- Keys ----

TEST_F(SpecialsTest, KeyedDoorsAskForTheirColourWithAMessageAndABlink)
{
    struct case_t
    {
        int16_t special;
        // The rows use cards 0, 1 and 2 for blue, yellow and red, and a skull key is its colour
        // plus 3: card 3 opens a blue door, 4 a yellow one and 5 a red one.
        int card;     // key held (index into cards), -1 none
        bool opens;
        const char *message;
        // Indexed by colour, in the same order as the first three cards. Either key of a colour
        // will do, so there is one entry for each colour and not for each key.
        int blink;    // key_blink_tics entry set, -1 none
    } const cases[] = {
        {26, -1, false, "You need a blue key to open this door", 0},
        {27, -1, false, "You need a yellow key to open this door", 1},
        {28, -1, false, "You need a red key to open this door", 2},
        {32, -1, false, "You need a blue key to open this door", 0},
        {33, -1, false, "You need a red key to open this door", 2},
        {34, -1, false, "You need a yellow key to open this door", 1},
        {26, 0, true, nullptr, -1},
        {26, 3, true, nullptr, -1},   // the skull key of the colour
        {27, 2, false, "You need a yellow key to open this door", 1},
        {28, 5, true, nullptr, -1},
        {99, -1, false, "You need a blue key to activate this object", 0},
        {133, 3, true, nullptr, -1},
        {134, 1, false, "You need a red key to activate this object", 2},
        {135, 2, true, nullptr, -1},
        {136, -1, false, "You need a yellow key to activate this object", 1},
        {137, 4, true, nullptr, -1},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.special << " holding " << c.card);
        // Keys and messages must start empty in each row, which depends on the new Rooms. The row
        // for 99, for example, expects a refusal although cards 0 and 3 were handed out in earlier
        // rows.
        sounds_.Clear();
        Rooms rooms(c.special);
        rooms.t()->ceiling_height = rooms.t()->floor_height;  // shut: the line blocks
        if (c.card >= 0)
        {
            players[0].cards[c.card] = 1;
        }
        usething = rooms.player;

        // True for a refused player as well, so the refusal shows only in the missing mover, the
        // message, the sound and the blinking key.
        EXPECT_TRUE(P_UseSpecialLine(rooms.player, rooms.line()));

        EXPECT_EQ(rooms.t()->special_data != nullptr, c.opens);
        if (c.message != nullptr)
        {
            ASSERT_NE(players[0].message, nullptr);
            EXPECT_STREQ(players[0].message, c.message);
            // The grunt is expected once and without an origin, so it does not come from a place
            // on the map.
            EXPECT_EQ(sounds_.Count(sfx_oof, nullptr), 1);
        }
        else
        {
            EXPECT_EQ(players[0].message, nullptr);
            EXPECT_EQ(sounds_.Count(sfx_oof), 0);
        }
        for (int k = 0; k < 3; ++k)
        {
            // Exactly one colour blinks after a refusal, for 56 tics. All three entries must be 0
            // when the door opens.
            EXPECT_EQ(players[0].key_blink_tics[k], k == c.blink ? 56 : 0);
        }
        usething = nullptr;
    }
}

TEST_F(SpecialsTest, KeyRefusalGruntsOnlyWhenTheLineIsInTheWay)
{
    Rooms rooms(26);  // T stays open (ceiling 96 over floor 32): the player fits
    // Level with T's floor, the player has no step to climb and an opening of 96 - 32 = 64 units
    // ahead. The message still appears, but without the grunt that the shut door brings in the
    // test above.
    rooms.player->z = 32 * U;
    usething = rooms.player;
    P_UseSpecialLine(rooms.player, rooms.line());
    EXPECT_STREQ(players[0].message, "You need a blue key to open this door");
    EXPECT_EQ(sounds_.Count(sfx_oof), 0);
    usething = nullptr;
}

// ---- Manual doors on busy sectors ----

TEST_F(SpecialsTest, UsingAMovingDoorTurnsItRound)
{
    Rooms rooms(1);
    ASSERT_TRUE(P_UseSpecialLine(rooms.player, rooms.line()));
    auto *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->direction, 1);
    // The door stops 4 units below the lowest ceiling around T. That is the smaller of R's 128 and
    // N's 200, so the target is 124.
    EXPECT_EQ(door->top_height, (128 - 4) * U);
    EXPECT_EQ(sounds_.Count(sfx_doropn, &rooms.t()->sound_origin), 1);

    // Opening: a player closes it at once; a monster leaves it alone.
    mobj_t *monster = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, ONFLOORZ, MT_POSSESSED);
    P_UseSpecialLine(monster, rooms.line());
    // Direction 1 is up and -1 is down. The monster's use must leave the rising door alone, so
    // that only the player's use below turns it round.
    EXPECT_EQ(door->direction, 1);
    P_UseSpecialLine(rooms.player, rooms.line());
    EXPECT_EQ(door->direction, -1);
    EXPECT_EQ(sounds_.Count(sfx_dorcls), 1);
    // Closing: anyone opens it again.
    P_UseSpecialLine(monster, rooms.line());
    EXPECT_EQ(door->direction, 1);
    // The log has not been cleared since the start of the test: one opening sound is from the
    // first use and the second from the reversal.
    EXPECT_EQ(sounds_.Count(sfx_doropn), 2);
    EXPECT_EQ(Owner<vldoor_t>(rooms.t(), T_VerticalDoor), door) << "no second door";
}

TEST_F(SpecialsTest, ManualDoorOnALiftOrAnotherMoverNeverTreatsItAsADoor)
{
    {
        // A manual door finds its sector behind the line and not by tag, so it can meet a sector
        // that another mover already owns. For a lift the use goes through to the lift itself and
        // changes its wait.
        Rooms rooms(1);
        line_t starter = *rooms.line();
        ASSERT_TRUE(EV_DoPlat(&starter, PLAT_DOWN_WAIT_UP_STAY, 0));
        auto *plat = Owner<plat_t>(rooms.t(), T_PlatRaise);
        // A copy by value, because the use below changes the live lift. Status and speed are
        // compared with this copy to show that those fields were not written.
        const plat_t before = *plat;
        P_UseSpecialLine(rooms.player, rooms.line());
        EXPECT_EQ(plat->wait, -1) << "the lift stays waiting at the bottom";
        EXPECT_EQ(plat->status, before.status);
        EXPECT_EQ(plat->speed, before.speed);
    }
    // Kind 0 puts a floor mover into T and kind 1 a crusher. Neither is a door or a lift, so the
    // use must end in a warning and change nothing.
    for (const int kind : {0, 1})
    {
        SCOPED_TRACE(kind);
        Rooms rooms(117);
        line_t starter = *rooms.line();
        if (kind == 0)
        {
            ASSERT_TRUE(EV_DoFloor(&starter, FLOOR_RAISE_TO_CEILING));
        }
        else
        {
            ASSERT_TRUE(EV_DoCeiling(&starter, CEILING_CRUSH_AND_RAISE));
        }
        thinker_t *owner = rooms.t()->special_data;
        // Sized for the mover that was really started, as the two types differ. Comparing the raw
        // bytes afterwards catches a write to any field, including one that lands there because
        // the mover was taken for a door.
        std::vector<uint8_t> before(kind == 0 ? sizeof(floormove_t) : sizeof(ceiling_t));
        memcpy(before.data(), owner, before.size());

        // Captured anew for each kind, so each of the two movers has to bring the warning itself.
        testing::internal::CaptureStderr();
        P_UseSpecialLine(rooms.player, rooms.line());
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("EV_VerticalDoor: Tried to close something that wasn't a door."),
                  std::string::npos);
        EXPECT_EQ(memcmp(before.data(), owner, before.size()), 0) << "the mover is untouched";
        EXPECT_EQ(rooms.t()->special_data, owner);
    }
}

TEST_F(SpecialsTest, OpenAndStayDoorTakesOverABusySector)
{
    Rooms rooms(31);
    line_t starter = *rooms.line();
    ASSERT_TRUE(EV_DoFloor(&starter, FLOOR_LOWER_TO_LOWEST));
    // Kept in a variable because the door is about to take over special_data, after which the
    // sector no longer leads to the floor mover.
    thinker_t *floor = rooms.t()->special_data;

    P_UseSpecialLine(rooms.player, rooms.line());
    const vldoor_t *door = Owner<vldoor_t>(rooms.t(), T_VerticalDoor);
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->kind, DOOR_OPEN);
    // Special 31 does not turn away from a busy sector as the switches do. The sector now names
    // the door, while the floor mover stays as it was with its think function intact.
    EXPECT_EQ(floor->think_fn, T_MoveFloor) << "the floor keeps running";
    EXPECT_EQ(rooms.line()->special, 0);
}

TEST_F(SpecialsTest, ManualDoorOnAOneSidedLineWarnsAndDoesNothing)
{
    SpecialLevel level;
    const int room = level.AddSector(0, 128);
    // A back sector of -1 makes the line one-sided. A manual door acts on the sector behind the
    // line, and here there is none.
    const int wall = level.AddLine(room, -1, 1, 0);
    level.Install();
    mobj_t *player = SpawnTestPlayer(level.CentreX(room), SpecialLevel::CentreY());

    testing::internal::CaptureStderr();
    // Reported as used although nothing could open. The warning is the only trace: no mover in the
    // room and no sound.
    EXPECT_TRUE(P_UseSpecialLine(player, level.line(wall)));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("EV_VerticalDoor: DR special type on 1-sided linedef"), std::string::npos);
    EXPECT_EQ(level.sector(room)->special_data, nullptr);
    EXPECT_EQ(sounds_.events.size(), 0u);
}

// ---- Teleports ----

TEST_F(SpecialsTest, TeleportMovesThePlayerWithFogAtBothEnds)
{
    Rooms rooms(97);
    mobj_t *player = rooms.player;
    rooms.dest->angle = ANG90;
    // Every value that the teleport should reset is made nonzero first, and the destination gets
    // an angle of its own, so a missing reset cannot pass unnoticed.
    player->mom_x = 5 * U;
    player->mom_y = -3 * U;
    player->mom_z = U;
    players[0].look_dir = 100;
    const fixed_t oldx = player->x;
    const fixed_t oldy = player->y;

    P_CrossSpecialLinePtr(rooms.line(), 0, player);

    EXPECT_EQ(player->x, rooms.dest->x);
    EXPECT_EQ(player->y, rooms.dest->y);
    EXPECT_EQ(player->z, 32 * U) << "on the destination's floor";
    EXPECT_EQ(player->angle, ANG90);
    EXPECT_EQ(player->mom_x, 0);
    EXPECT_EQ(player->mom_y, 0);
    EXPECT_EQ(player->mom_z, 0);
    // Set by the teleport to hold the player still for a moment after arriving.
    EXPECT_EQ(player->reaction_time, 18);
    EXPECT_EQ(players[0].look_dir, 0);
    // The view height follows at once, without waiting for the player's next tic: T's floor at 32
    // plus the normal eye height.
    EXPECT_EQ(players[0].view_z, 32 * U + VIEWHEIGHT);

    std::vector<mobj_t *> fogs;
    // The thinker list is a ring that ends at its own head. It also holds movers and lights, so
    // the type is read only after the think function has shown that the entry is a map object.
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (t->think_fn == P_MobjThinker && mo->type == MT_TFOG)
        {
            fogs.push_back(mo);
        }
    }
    // An ASSERT, because the lines below index both entries. New thinkers go to the end of the
    // list, so the first fog is the one at the old position and the second the one at the
    // destination.
    ASSERT_EQ(fogs.size(), 2u);
    EXPECT_EQ(fogs[0]->x, oldx);
    EXPECT_EQ(fogs[0]->y, oldy);
    // 20 units ahead of the destination.
    EXPECT_EQ(fogs[1]->x, rooms.dest->x + 20 * finecosine[ANG90 >> ANGLETOFINESHIFT]);
    // At 90 degrees the sine is about 1 and the cosine about 0, so this fog stands about 20 units
    // further along y than the destination.
    EXPECT_EQ(fogs[1]->y, rooms.dest->y + 20 * finesine[ANG90 >> ANGLETOFINESHIFT]);
    EXPECT_EQ(fogs[1]->z, 32 * U);
    EXPECT_EQ(sounds_.Count(sfx_telept, fogs[0]), 1);
    EXPECT_EQ(sounds_.Count(sfx_telept, fogs[1]), 1);

    // 97 teleports every time.
    EXPECT_EQ(rooms.line()->special, 97);
    // An object is linked into the level by its position, so it has to be unlinked while it still
    // has the old coordinates and linked again once the new ones are set.
    P_UnsetThingPosition(player);
    player->x = oldx;
    player->y = oldy;
    P_SetThingPosition(player);
    P_CrossSpecialLinePtr(rooms.line(), 0, player);
    EXPECT_EQ(player->x, rooms.dest->x);
    // Two fogs from each trip. No tics run in between, so the first pair is still there.
    EXPECT_EQ(CountThings(MT_TFOG), 4);
}

TEST_F(SpecialsTest, TeleportIsRefusedFromTheBackForMissilesAndWhenTheSpotIsTaken)
{
    {
        // Special 39 works once. Side 1 means that the player comes from the back, which lets
        // someone step off a teleport pad without being sent away again.
        Rooms rooms(39);
        P_CrossSpecialLinePtr(rooms.line(), 1, rooms.player);
        EXPECT_NE(rooms.player->x, rooms.dest->x);
        EXPECT_EQ(rooms.line()->special, 0) << "the line is used up anyway";
        EXPECT_EQ(CountThings(MT_TFOG), 0);
    }
    {
        Rooms rooms(39);
        line_t *line = rooms.line();
        mobj_t *missile = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, 20 * U, MT_ROCKET);
        // Called directly because the crossing rules can already turn a rocket away before the
        // teleport is tried. This checks the refusal in EV_Teleport itself.
        EXPECT_FALSE(EV_Teleport(line, 0, missile));
        EXPECT_EQ(CountThings(MT_TFOG), 0);
    }
    {
        // A monster cannot teleport onto another shootable object.
        Rooms rooms(97);
        P_SpawnMobj(rooms.dest->x, rooms.dest->y, ONFLOORZ, MT_POSSESSED);
        mobj_t *monster = P_SpawnMobj(rooms.level.CentreX(rooms.R), 40 * U, ONFLOORZ, MT_POSSESSED);
        const fixed_t x = monster->x;
        P_CrossSpecialLinePtr(rooms.line(), 0, monster);
        // A refused monster keeps its place, and no fog may appear at either end. Special 97 is
        // used here, so the line would still be there for another try.
        EXPECT_EQ(monster->x, x);
        EXPECT_EQ(CountThings(MT_TFOG), 0);
    }
}

TEST_F(SpecialsTest, TeleportUnderTheVendrixEmulationKeepsTheHeight)
{
    gameversion = version_vendrix;
    Rooms rooms(97);
    // Differs from R's floor at 0 and T's floor at 32, so the final 10 can only be the old height
    // carried over. Under version 1.9 the player would be put at 32.
    rooms.player->z = 10 * U;
    P_CrossSpecialLinePtr(rooms.line(), 0, rooms.player);
    EXPECT_EQ(rooms.player->x, rooms.dest->x);
    EXPECT_EQ(rooms.player->z, 10 * U);
}

TEST_F(SpecialsTest, TeleportTakesTheFirstDestinationOfTheFirstTaggedSector)
{
    SpecialLevel level;
    const int from = level.AddSector(0, 128);
    const int a = level.AddSector(0, 128, TAG);
    const int b = level.AddSector(0, 128, TAG);
    const int line = level.AddLine(from, a, 97, TAG);
    level.Install();
    // The destination in b is older in the thinker list, but a comes first.
    P_SpawnMobj(level.CentreX(b), SpecialLevel::CentreY(), ONFLOORZ, MT_TELEPORTMAN);
    // Two rules are tested at once: sectors are searched in index order, and within a sector the
    // thinker list decides. The x tells a from b, and the y tells this destination at 40 from the
    // later one at 200.
    mobj_t *in_a = P_SpawnMobj(level.CentreX(a), 40 * U, ONFLOORZ, MT_TELEPORTMAN);
    P_SpawnMobj(level.CentreX(a), 200 * U, ONFLOORZ, MT_TELEPORTMAN);
    mobj_t *player = SpawnTestPlayer(level.CentreX(from), SpecialLevel::CentreY());

    P_CrossSpecialLinePtr(level.line(line), 0, player);
    EXPECT_EQ(player->x, in_a->x);
    EXPECT_EQ(player->y, in_a->y);
}

// ---- Exits ----

TEST_F(SpecialsTest, SecretExitOfTheCommercialGameNeedsItsMap)
{
    // Without a MAP31 in the loaded files, the secret exit in this mode falls back to the ordinary
    // one.
    gamemode = mode_commercial;
    {
        Rooms rooms(124);
        P_CrossSpecialLinePtr(rooms.line(), 0, rooms.player);
        EXPECT_EQ(gameaction, ga_completed);
        EXPECT_EQ(secretexit, 0) << "no map31: an ordinary exit";
    }

    TempDir dir;
    WadWriter wad;
    // A marker with a small lump behind it. Only the presence of the map matters here, as the
    // level itself is not loaded.
    wad.Add("MAP31").Add("THINGS", std::string(10, '\0'));
    const std::string path = wad.Write(dir.path() + "/secret.wad");
    ASSERT_NE(W_AddFile(path.c_str()), nullptr);
    // The first half has already left ga_completed here. Without the reset the second half would
    // pass even if the switch did nothing.
    gameaction = ga_nothing;
    {
        Rooms rooms(51);
        P_UseSpecialLine(rooms.player, rooms.line());
        EXPECT_EQ(gameaction, ga_completed);
        EXPECT_EQ(secretexit, 1);
    }
    // Closes the added file so that later tests do not find a MAP31.
    W_Shutdown();
}

// ---- Sector searches ----

TEST_F(SpecialsTest, TagSearchWarnsForUntaggedLinesAndStillMatchesTagZero)
{
    SpecialLevel level;
    level.AddSector(0, 128, 3);
    level.AddSector(0, 128, 0);
    level.AddSector(0, 128, 3);
    level.AddLine(0, 1);
    level.AddLine(1, 2, 0, 3);
    level.Install();

    // The second argument is the last index already seen, and -1 starts at the beginning. With
    // tags 3, 0, 3 the search for tag 3 gives 0, then 2, then -1 for no more.
    EXPECT_EQ(P_FindSectorFromLineTag(level.line(1), -1), 0);
    EXPECT_EQ(P_FindSectorFromLineTag(level.line(1), 0), 2);
    EXPECT_EQ(P_FindSectorFromLineTag(level.line(1), 2), -1);

    testing::internal::CaptureStderr();
    EXPECT_EQ(P_FindSectorFromLineTag(level.line(0), -1), 1);
    EXPECT_EQ(P_FindSectorFromLineTag(level.line(0), 1), -1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "P_FindSectorFromLineTag: Linedef 0 without tag\n"
                   "P_FindSectorFromLineTag: Linedef 0 without tag\n");
}

TEST_F(SpecialsTest, NeighbourSearchesOnlyLookThroughTwoSidedLines)
{
    SpecialLevel level;
    const int s = level.AddSector(40, 100);
    const int a = level.AddSector(10, 300);
    const int b = level.AddSector(70, 90);
    // Its values are extreme on purpose. If it were counted as a neighbour, the lowest floor, the
    // highest ceiling and the dimmest light around s would all come out different.
    const int hidden = level.AddSector(-900, 900);
    level.AddLine(s, a);
    level.AddLine(s, b);
    const int wall = level.AddLine(s, hidden);
    level.Install();
    // The line still has a sector on both sides, so it is the flag that decides whether the
    // searches look through it.
    level.line(wall)->flags &= static_cast<uint16_t>(~ML_TWOSIDED);  // as if one-sided
    level.sector(s)->light_level = 150;
    level.sector(a)->light_level = 90;
    level.sector(b)->light_level = 210;
    level.sector(hidden)->light_level = 0;
    const sector_t *sec = level.sector(s);

    EXPECT_EQ(P_AdjacentSector(level.line(0), sec), level.sector(a));
    EXPECT_EQ(P_AdjacentSector(level.line(0), level.sector(a)), sec);
    EXPECT_EQ(P_AdjacentSector(level.line(wall), sec), nullptr);
    // The neighbours that count are a (floor 10, ceiling 300) and b (floor 70, ceiling 90), so
    // each of the four height searches has one clear answer.
    EXPECT_EQ(P_LowestFloorAround(sec), 10 * U);
    EXPECT_EQ(P_HighestFloorAround(sec), 70 * U);
    EXPECT_EQ(P_LowestCeilingAround(sec), 90 * U);
    EXPECT_EQ(P_HighestCeilingAround(sec), 300 * U);
    // The second argument is the upper limit. With 150 the 90 of a is dimmer and wins; with 50 no
    // neighbour is dimmer, so the limit itself comes back.
    EXPECT_EQ(P_DimmestLightAround(sec, 150), 90);
    EXPECT_EQ(P_DimmestLightAround(sec, 50), 50);
    EXPECT_EQ(P_BrightestLightAround(sec), 210);
    // The lowest neighbouring floor above the given height. The 10 of a is below 40, which leaves
    // 70.
    EXPECT_EQ(P_FindNextHighestFloor(sec, 40 * U), 70 * U);

    // Without neighbours: the search starts.
    const sector_t *lone = level.sector(hidden);
    // With no neighbour to look at, each search returns the value it started from. For the lowest
    // floor this is the sector's own floor, and for the next highest floor it is the height passed
    // in, except under version 1.2, where it is 0.
    EXPECT_EQ(P_HighestFloorAround(lone), -500 * U);
    EXPECT_EQ(P_LowestCeilingAround(lone), INT32_MAX);
    EXPECT_EQ(P_HighestCeilingAround(lone), 0);
    EXPECT_EQ(P_LowestFloorAround(lone), -900 * U);
    EXPECT_EQ(P_FindNextHighestFloor(lone, 5 * U), 5 * U);
    gameversion = version_zarn_1_2;
    EXPECT_EQ(P_FindNextHighestFloor(lone, 5 * U), 0);
}

TEST_F(SpecialsTest, NextHighestFloorWithMoreThan22NeighboursWarnsAndComparesWithThe22nd)
{
    SpecialLevel level;
    const int s = level.AddSector(0, 128);
    // Neighbour floors in line order: 100 down to 79, then 90, 85 and 60.
    std::vector<int> floors;
    for (int i = 0; i < 22; ++i)
    {
        // With i from 0 to 21 this gives 22 floors falling from 100 to 79, so the last of them is
        // also the lowest so far.
        floors.push_back(100 - i);
    }
    // The true next floor above 0 is 60. It comes last so that it is met after the limit has
    // changed the height compared with, and so the search must miss it.
    floors.insert(floors.end(), {90, 85, 60});
    std::vector<int> neighbours;
    for (const int f : floors)
    {
        neighbours.push_back(level.AddSector(f, 200));
    }
    // Lines are added in the order of the floors, because the search goes through the sector's
    // lines in order and the result depends on which floor is the 22nd.
    for (const int n : neighbours)
    {
        level.AddLine(s, n);
    }
    level.Install();

    testing::internal::CaptureStderr();
    // The 22nd collected height (79) becomes the height compared with: 90
    // and 85 are still collected (the first with the warning), 60 no more.
    EXPECT_EQ(P_FindNextHighestFloor(level.sector(s), 0), 79 * U);
    const std::string err = testing::internal::GetCapturedStderr();
    // Printed once, although two more floors (90 and 85) are collected after the 22nd.
    EXPECT_EQ(err, "Sector with more than 22 adjoining sectors. Vanilla will crash here\n");
}

}  // namespace
