// Polyobjects and their movers on a small map: a sliding door that opens,
// waits, closes and wakes the script waiting for it; a move blocked by a
// thing undone exactly while the thing is pushed; rotations drawn spread
// over the tic except for a half turn; mirrored polyobjects moving and
// turning the other way, with mirror chains that end or loop; frames
// drawing moves and turns part way through the tic; and the malformed
// polyobject data refused at level load.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_acs.h"
#include "p_blockmap.h"
#include "p_interp.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_trace.h"
#include "r_data.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_world.h"
#include "po_man.h"
#include "info.h"
#include "po_move.h"
#include "test_args.h"

namespace
{

// A hall of two open halves (0..512 x 0..128 and 0..512 x 128..256) with
// a solid strip east of it (512..640) that holds the walls of the
// polyobjects until they are moved into the hall. Polyobject 1 (32 x 64
// around (560, 64)) stands at (256, 64) in the south half; polyobject 2
// (around (560, 192)) at (256, 192) in the north half.
mirel_plan_t Hall(int mirror1 = 2, int mirror2 = 0)
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 512, 128, 0, 128, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
        {0, 128, 512, 256, 0, 128, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
        {512, 0, 640, 256, 0, 0, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
    };
    plan.polys = {
        {2, 544, 32, 576, 96, 1, 256, 64, false, mirror1, 0, "MDOOR1"},
        {2, 544, 160, 576, 224, 2, 256, 192, false, mirror2, 0, "MDOOR1"},
    };
    mirel_thing_t start;
    start.x = 32;
    start.y = 100;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

int Units(fixed_t value)
{
    return value >> FRACBITS;
}

// Whole-unit positions, rounded: the fine tables leave a few 1/65536 off
// exact rotations.
int Round(fixed_t value)
{
    return static_cast<int>((static_cast<int64_t>(value) + FRACUNIT / 2) >> FRACBITS);
}

// Everything a blocked move must leave as it was.
struct snapshot_t
{
    std::vector<fixed_t> values;
    bool operator==(const snapshot_t &) const = default;
};

snapshot_t Snapshot(const polyobj_t *po)
{
    snapshot_t s;
    s.values = {po->startSpot.x, po->startSpot.y, static_cast<fixed_t>(po->angle)};
    for (int i = 0; i < po->numsegs; ++i)
    {
        const seg_t *seg = po->segs[i];
        const line_t *line = seg->linedef;
        for (fixed_t v : {seg->vertex1->x, seg->vertex1->y, seg->vertex1->rx, seg->vertex1->ry, line->bbox[0],
                          line->bbox[1], line->bbox[2], line->bbox[3], line->dx, line->dy, po->prevPts[i].x,
                          po->prevPts[i].y, static_cast<fixed_t>(seg->angle)})
        {
            s.values.push_back(v);
        }
    }
    return s;
}

class PolyTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        vid_uncapped_fps = 0;
    }
    void TearDown() override { vid_uncapped_fps = 0; }

    void Load(const mirel_map_t &map)
    {
        StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("poly.wad"));
        SetUpMirelLevel(1);
    }

    TempDir dir;
};

TEST_F(PolyTest, BuiltAtTheirSpotsAndLinked)
{
    Load(BuildMirelMap(Hall()));
    ASSERT_EQ(po_NumPolyobjs, 2);
    const polyobj_t *po = PO_FindByNumber(1);
    ASSERT_NE(po, nullptr);
    EXPECT_EQ(po->numsegs, 4);
    EXPECT_EQ(Units(po->startSpot.x), 256);
    // The walls keep their shape around the spot.
    EXPECT_EQ(Units(po->segs[0]->vertex1->x), 240);
    EXPECT_EQ(Round(po->segs[0]->vertex1->y), 32);
    EXPECT_EQ(Units(po->segs[2]->vertex1->x), 272);
    EXPECT_EQ(Units(po->segs[0]->linedef->bbox[BOXLEFT]), 240);
    EXPECT_EQ(po->segs[0]->linedef->special, 0);  // the start line is spent
    EXPECT_EQ(PO_MirrorOf(1), 2);
    EXPECT_EQ(PO_MirrorOf(9), 0);
    // The south half's subsector draws it; its cells list it.
    int found = 0;
    for (int i = 0; i < numsubsectors; ++i)
    {
        found += subsectors[i].poly == po;
    }
    EXPECT_EQ(found, 1);
    bool linked = false;
    for (polyblock_t *link = PolyBlockMap[po->bbox[BOXBOTTOM] * bmapwidth + po->bbox[BOXLEFT]];
         link != nullptr; link = link->next)
    {
        linked = linked || link->polyobj == po;
    }
    EXPECT_TRUE(linked);
}

TEST_F(PolyTest, SlidingDoorOpensWaitsClosesAndWakesItsScript)
{
    Load(BuildMirelMap(Hall(0, 0)));
    acsinfo_t waiting[1] = {{1, 0, 0, ASTE_WAITINGFORPOLY, 1}};
    acsinfo_t *const saved = ACSInfo;
    const int32_t savedCount = ACScriptCount;
    ACSInfo = waiting;
    ACScriptCount = 1;

    // Two units a tic, north, 32 units, 10 tics of wait.
    uint8_t args[5] = {1, 16, 64, 32, 10};
    ASSERT_TRUE(P_ExecuteLineSpecial(8, args, nullptr, 0, nullptr));
    EXPECT_FALSE(P_ExecuteLineSpecial(8, args, nullptr, 0, nullptr));  // busy
    polyobj_t *po = PO_FindByNumber(1);
    std::vector<int> trace;
    for (int tic = 0; tic < 42; ++tic)
    {
        P_Ticker();
        trace.push_back(Round(po->startSpot.y));
        if (tic < 41)
        {
            EXPECT_EQ(waiting[0].state, ASTE_WAITINGFORPOLY) << tic;
        }
    }
    EXPECT_EQ(trace[0], 66);
    EXPECT_EQ(trace[15], 96);
    EXPECT_EQ(trace[25], 96);  // waiting
    EXPECT_EQ(trace[26], 94);
    EXPECT_EQ(trace[41], 64);
    EXPECT_EQ(po->specialdata, nullptr);
    EXPECT_EQ(waiting[0].state, ASTE_RUNNING);
    EXPECT_EQ(Round(po->segs[0]->vertex1->y), 32);
    ACSInfo = saved;
    ACScriptCount = savedCount;
}

TEST_F(PolyTest, BlockedMoveIsUndoneExactlyAndPushesTheThing)
{
    Load(BuildMirelMap(Hall()));
    polyobj_t *po = PO_FindByNumber(1);
    // A solid, shootable thing just north of the polyobject's top wall.
    mobj_t *thing = TestThing(256, 112, 0, 16, 56, MF_SOLID | MF_SHOOTABLE);
    const snapshot_t before = Snapshot(po);
    EXPECT_FALSE(PO_MovePolyobj(1, 0, 8 * FRACUNIT, true));
    EXPECT_EQ(Snapshot(po), before);
    // Pushed away from the wall (north) with the strength of no mover.
    EXPECT_NEAR(thing->momx, 0, 64);
    EXPECT_NEAR(thing->momy, FRACUNIT, 64);
    // Moving away is free.
    EXPECT_TRUE(PO_MovePolyobj(1, 0, -8 * FRACUNIT, true));
    EXPECT_EQ(Units(po->startSpot.y), 56);
}

TEST_F(PolyTest, RotationsAreDrawnOverTheTicExceptAHalfTurn)
{
    Load(BuildMirelMap(Hall()));
    vid_uncapped_fps = 1;
    polyobj_t *po = PO_FindByNumber(1);
    const vertex_t *v = po->segs[0]->vertex1;  // (-16, -32) from the spot
    ASSERT_TRUE(PO_RotatePolyobj(1, ANG90, true));
    EXPECT_EQ(Round(v->x), 256 + 32);
    EXPECT_EQ(Round(v->y), 64 - 16);
    EXPECT_EQ(Round(v->rx), 240);  // drawn where it was: the frames turn it
    EXPECT_EQ(Round(v->ry), 32);
    EXPECT_EQ(po->remang, static_cast<int32_t>(ANG90));
    EXPECT_EQ(po->angle, ANG90);
    EXPECT_EQ(po->segs[0]->angle, ANG90);  // its wall ran east

    ASSERT_TRUE(PO_RotatePolyobj(1, ANG180, true));
    EXPECT_EQ(Round(v->x), 256 - 32);
    EXPECT_EQ(Round(v->y), 64 + 16);
    EXPECT_EQ(v->rx, v->x);
    EXPECT_EQ(v->ry, v->y);
    EXPECT_EQ(po->remang, 0);
    EXPECT_EQ(po->angle, ANG90 + ANG180);

    // Without the uncapped frame rate nothing is left to draw.
    vid_uncapped_fps = 0;
    ASSERT_TRUE(PO_RotatePolyobj(1, ANG90, true));
    EXPECT_EQ(v->rx, v->x);
    EXPECT_EQ(po->remang, 0);
}

// At an uncapped frame rate each frame draws the walls part of the way
// through the tic's move or turn, by the time gone since the frame before;
// at a capped rate they are drawn where the tic left them.
TEST_F(PolyTest, FramesDrawMovesAndTurnsPartWayThroughTheTic)
{
    Load(BuildMirelMap(Hall()));
    polyobj_t *po = PO_FindByNumber(1);
    const vertex_t *v = po->segs[0]->vertex1;  // (-16, -32) from the spot
    ASSERT_EQ(Units(v->x), 240);

    // The last frame of tic 10, then a move of 16 units east at tic 11.
    vid_uncapped_fps = 1;
    P_InterpolatePolyobjs(0xF000, 10);
    ASSERT_TRUE(PO_MovePolyobj(1, 16 * FRACUNIT, 0, true));
    EXPECT_EQ(Units(v->x), 256);
    struct frame_t
    {
        fixed_t fraction;
        int32_t tic;
        fixed_t drawn_x;  // 16.16
    };
    const frame_t move_frames[] = {
        {0x4000, 11, 244 * FRACUNIT},
        {0x8000, 11, 248 * FRACUNIT},
        {0xC000, 11, 252 * FRACUNIT},
        {0xC000, 11, 252 * FRACUNIT},  // no time gone, no step
    };
    for (const frame_t &f : move_frames)
    {
        P_InterpolatePolyobjs(f.fraction, f.tic);
        EXPECT_EQ(v->rx, f.drawn_x) << f.fraction;
        EXPECT_EQ(v->ry, v->y) << f.fraction;
    }
    // The next tic's move starts from the position of the tic before.
    ASSERT_TRUE(PO_MovePolyobj(1, 16 * FRACUNIT, 0, true));
    EXPECT_EQ(Units(v->rx), 256);
    P_InterpolatePolyobjs(0x2000, 12);
    EXPECT_EQ(v->rx, 258 * FRACUNIT);
    // The last frames never pass the tic's position.
    P_InterpolatePolyobjs(0xFFFF, 12);
    P_InterpolatePolyobjs(0x8000, 13);
    EXPECT_EQ(v->rx, v->x);
    EXPECT_EQ(po->remx, 0);

    // A quarter turn, drawn half done half way through the tic: the
    // corner at (-16, -32) from the spot is seen turned by 45 degrees.
    P_InterpolatePolyobjs(0xFFFF, 13);
    const angle_t wall_angle = po->segs[0]->renderangle;
    ASSERT_TRUE(PO_RotatePolyobj(1, ANG90, true));
    P_InterpolatePolyobjs(0x8000, 14);
    const int spot_x = Units(po->startSpot.x), spot_y = Units(po->startSpot.y);
    EXPECT_EQ(Round(v->rx) - spot_x, 11);  // 16 x 0.707
    EXPECT_EQ(Round(v->ry) - spot_y, -34);  // -48 x 0.707
    EXPECT_EQ(po->segs[0]->renderangle - wall_angle, ANG45);
    EXPECT_EQ(po->remang, static_cast<int32_t>(ANG45));

    // Capped: the move is drawn where the tic puts it, and frames leave
    // it there.
    vid_uncapped_fps = 0;
    P_InterpolatePolyobjs(0xFFFF, 14);
    polyobj_t *other = PO_FindByNumber(2);
    const vertex_t *w = other->segs[0]->vertex1;
    ASSERT_TRUE(PO_MovePolyobj(2, 0, 8 * FRACUNIT, true));
    P_InterpolatePolyobjs(0x8000, 15);
    EXPECT_EQ(w->rx, w->x);
    EXPECT_EQ(w->ry, w->y);
}

TEST_F(PolyTest, MirrorsMoveAndTurnTheOtherWay)
{
    Load(BuildMirelMap(Hall()));
    polyobj_t *po1 = PO_FindByNumber(1);
    polyobj_t *po2 = PO_FindByNumber(2);
    uint8_t move[5] = {1, 8, 0, 4, 0};  // one unit a tic east, 4 units
    ASSERT_TRUE(EV_MovePoly(move, false, false));
    for (int tic = 0; tic < 4; ++tic)
    {
        P_Ticker();
    }
    EXPECT_EQ(Round(po1->startSpot.x), 260);
    EXPECT_EQ(Round(po2->startSpot.x), 252);
    EXPECT_EQ(po1->specialdata, nullptr);
    EXPECT_EQ(po2->specialdata, nullptr);

    uint8_t turn[5] = {1, 8, 64, 0, 0};  // a quarter turn
    ASSERT_TRUE(EV_RotatePoly(turn, 1, false));
    for (int tic = 0; tic < 64 && po1->specialdata != nullptr; ++tic)
    {
        P_Ticker();
    }
    EXPECT_EQ(po1->angle, ANG90);
    EXPECT_EQ(po2->angle, ANG270);
    EXPECT_EQ(po1->specialdata, nullptr);
    EXPECT_EQ(po2->specialdata, nullptr);
    EXPECT_TRUE(EV_RotatePoly(turn, 1, false));
}

// A mirrored rotation hands the mirror's thinker to the first polyobject
// too: the first stays busy, and the scripts waiting for it asleep, until
// the mirror's mover ends; then no polyobject names the freed thinker.
TEST_F(PolyTest, MirroredRotationKeepsTheFirstBusyUntilTheMirrorEnds)
{
    struct case_t
    {
        const char *what;
        int blocked_tics;  // tics the mirror is held by a thing at the start
    };
    for (const case_t c : {case_t{"free", 0}, case_t{"mirror held", 5}})
    {
        Load(BuildMirelMap(Hall()));
        polyobj_t *po1 = PO_FindByNumber(1);
        polyobj_t *po2 = PO_FindByNumber(2);
        acsinfo_t waiting[2] = {{1, 0, 0, ASTE_WAITINGFORPOLY, 1}, {2, 0, 0, ASTE_WAITINGFORPOLY, 2}};
        acsinfo_t *const saved = ACSInfo;
        const int32_t savedCount = ACScriptCount;
        ACSInfo = waiting;
        ACScriptCount = 2;

        // A thing against the mirror's wall stops its first turns.
        mobj_t *holder = nullptr;
        if (c.blocked_tics > 0)
        {
            holder = TestThing(256 + 34, 192, 0, 16, 56, MF_SOLID);
        }
        uint8_t turn[5] = {1, 8, 64, 0, 0};  // a quarter turn in 64 tics
        ASSERT_TRUE(EV_RotatePoly(turn, 1, false)) << c.what;
        ASSERT_NE(po2->specialdata, nullptr) << c.what;
        EXPECT_EQ(po1->specialdata, po2->specialdata) << c.what;
        uint8_t move[5] = {1, 8, 0, 4, 0};
        uint8_t door[5] = {1, 8, 0, 4, 0};
        EXPECT_FALSE(EV_RotatePoly(turn, 1, false)) << c.what;
        EXPECT_FALSE(EV_MovePoly(move, false, false)) << c.what;
        EXPECT_FALSE(EV_OpenPolyDoor(door, PODOOR_SLIDE)) << c.what;

        int first_free = -1;
        for (int tic = 0; tic < 200 && po2->specialdata != nullptr; ++tic)
        {
            if (tic == c.blocked_tics && holder != nullptr)
            {
                P_RemoveMobj(holder);
                holder = nullptr;
            }
            P_Ticker();
            if (first_free < 0 && po1->specialdata == nullptr)
            {
                first_free = tic;
            }
            if (po2->specialdata != nullptr)
            {
                // Busy while the mirror turns, whatever its own turn did.
                EXPECT_NE(po1->specialdata, nullptr) << c.what << " tic " << tic;
                EXPECT_EQ(waiting[0].state, ASTE_WAITINGFORPOLY) << c.what << " tic " << tic;
                EXPECT_EQ(waiting[1].state, ASTE_WAITINGFORPOLY) << c.what << " tic " << tic;
            }
        }
        EXPECT_EQ(po1->angle, ANG90) << c.what;
        EXPECT_EQ(po2->angle, ANG270) << c.what;
        EXPECT_EQ(po1->specialdata, nullptr) << c.what;
        EXPECT_EQ(po2->specialdata, nullptr) << c.what;
        EXPECT_EQ(waiting[0].state, ASTE_RUNNING) << c.what;
        EXPECT_EQ(waiting[1].state, ASTE_RUNNING) << c.what;
        EXPECT_TRUE(EV_RotatePoly(turn, -1, false)) << c.what;
        ACSInfo = saved;
        ACScriptCount = savedCount;
    }
}

TEST_F(PolyTest, MirrorChainsEndOnMissingOrLoopingMirrors)
{
    struct case_t
    {
        const char *what;
        int mirror1, mirror2;
        bool overRide;
        bool secondMoves;
    };
    const std::vector<case_t> cases = {
        {"missing mirror", 9, 0, false, false},
        {"loop without override", 2, 1, false, true},
        {"loop with override", 2, 1, true, true},
    };
    for (const case_t &c : cases)
    {
        Load(BuildMirelMap(Hall(c.mirror1, c.mirror2)));
        uint8_t move[5] = {1, 8, 0, 4, 0};
        ASSERT_TRUE(EV_MovePoly(move, false, c.overRide)) << c.what;
        EXPECT_NE(PO_FindByNumber(1)->specialdata, nullptr) << c.what;
        EXPECT_EQ(PO_FindByNumber(2)->specialdata != nullptr, c.secondMoves) << c.what;
        uint8_t door[5] = {1, 8, 0, 4, 0};
        EXPECT_FALSE(EV_OpenPolyDoor(door, PODOOR_SLIDE)) << c.what;
        uint8_t turn[5] = {2, 8, 0, 0, 0};
        EXPECT_EQ(EV_RotatePoly(turn, 1, c.overRide), c.overRide || !c.secondMoves) << c.what;
    }
}

// The segs lump record of the first seg of line.
size_t SegOfLine(const std::string &segs, int line)
{
    for (size_t at = 0; at + 12 <= segs.size(); at += 12)
    {
        if ((static_cast<uint8_t>(segs[at + 6]) | (static_cast<uint8_t>(segs[at + 7]) << 8)) == line)
        {
            return at;
        }
    }
    ADD_FAILURE() << "no seg of line " << line;
    return 0;
}

int StartLine(const mirel_map_t &map, int number)
{
    for (size_t i = 0; i < map.linedefs.size(); ++i)
    {
        if (map.linedefs[i].special == 1 && map.linedefs[i].args[0] == number)
        {
            return static_cast<int>(i);
        }
    }
    ADD_FAILURE() << "no start line";
    return 0;
}

void SetSegEnd(mirel_map_t &map, int line, uint16_t vertex)
{
    const size_t at = SegOfLine(map.segs, line);
    map.segs[at + 2] = static_cast<char>(vertex & 0xFF);
    map.segs[at + 3] = static_cast<char>(vertex >> 8);
}

// The walls of polyobject 1 as explicit lines with these order numbers.
void Explicit(mirel_map_t &map, std::vector<int> orders)
{
    const int first = StartLine(map, 1);
    for (int k = 0; k < 4; ++k)
    {
        map.linedefs[static_cast<size_t>(first + k)].special = 5;
        map.linedefs[static_cast<size_t>(first + k)].args = {1, static_cast<uint8_t>(orders[static_cast<size_t>(k)]),
                                                             2, 0, 0};
    }
}

TEST_F(PolyTest, ExplicitLinesInOrder)
{
    mirel_map_t map = BuildMirelMap(Hall());
    Explicit(map, {2, 1, 4, 3});
    Load(map);
    const polyobj_t *po = PO_FindByNumber(1);
    ASSERT_EQ(po->numsegs, 4);
    const int first = StartLine(BuildMirelMap(Hall()), 1);
    EXPECT_EQ(po->segs[0]->linedef, &lines[first + 1]);
    EXPECT_EQ(po->segs[1]->linedef, &lines[first]);
    EXPECT_EQ(PO_MirrorOf(1), 2);  // copied into the first line's order slot
}

TEST_F(PolyTest, MalformedPolyobjectsAreRefused)
{
    struct case_t
    {
        const char *what;
        std::function<void(mirel_map_t &)> change;
        const char *message;
    };
    const std::vector<case_t> cases = {
        {"chain that never closes",
         [](mirel_map_t &m) {
             m.vertexes.push_back({600, 200});
             SetSegEnd(m, StartLine(m, 1) + 1, static_cast<uint16_t>(m.vertexes.size() - 1));
         },
         "IterFindPolySegs:  Non-closed Polyobj located."},
        {"chain that loops past its start",
         [](mirel_map_t &m) {
             const int first = StartLine(m, 1);
             // The last wall leads back to the second wall's start.
             const uint16_t second = m.linedefs[static_cast<size_t>(first + 1)].v1;
             SetSegEnd(m, first + 3, second);
         },
         "IterFindPolySegs:  Non-closed Polyobj located."},
        {"explicit line without order", [](mirel_map_t &m) { Explicit(m, {1, 2, 0, 3}); },
         "SpawnPolyobj:  Explicit line missing order number (probably 2) in poly 1."},
        {"explicit order missing", [](mirel_map_t &m) { Explicit(m, {1, 2, 4, 5}); },
         "SpawnPolyobj:  Missing explicit line 3 for poly 1"},
        {"spot without anchor",
         [](mirel_map_t &m) {
             std::erase_if(m.things, [](const mirel_thing_t &t) { return t.type == 3000 && t.angle == 2; });
         },
         "PO_Init:  StartSpot located without an Anchor point: 2"},
        {"anchor without spot",
         [](mirel_map_t &m) {
             for (mirel_thing_t &t : m.things)
             {
                 if (t.type == 3000 && t.angle == 2)
                 {
                     t.angle = 7;
                 }
             }
         },
         "TranslateToStartSpot:  Unable to match polyobj tag: 7"},
    };
    for (const case_t &c : cases)
    {
        mirel_map_t map = BuildMirelMap(Hall());
        c.change(map);
        StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("bad.wad"));
        EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal(c.message)) << c.what;
    }
}

TEST_F(PolyTest, UnknownPolyobjectNumbersAreFatal)
{
    Load(BuildMirelMap(Hall()));
    uint8_t args[5] = {9, 8, 0, 4, 0};
    EXPECT_EXIT(EV_MovePoly(args, false, false), ::testing::ExitedWithCode(255),
                Literal("EV_MovePoly:  Invalid polyobj num: 9"));
    EXPECT_EXIT(EV_RotatePoly(args, 1, false), ::testing::ExitedWithCode(255),
                Literal("EV_RotatePoly:  Invalid polyobj num: 9"));
    EXPECT_EXIT(EV_OpenPolyDoor(args, PODOOR_SWING), ::testing::ExitedWithCode(255),
                Literal("EV_OpenPolyDoor:  Invalid polyobj num: 9"));
}

}  // namespace

namespace
{

// The sample's MAP02: the block in the yard slides open when the player
// at the first start walks up to it and uses it; the portal wall
// flickers.
TEST_F(PolyTest, SampleYardDoorOpensOnUse)
{
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    SetUpMirelLevel(2);
    ASSERT_EQ(po_NumPolyobjs, 1);
    polyobj_t *po = PO_FindByNumber(1);
    mobj_t *body = players[0].mo;
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->angle, 0u);
    P_UnsetThingPosition(body);
    body->x = 240 * FRACUNIT;  // just west of the block
    P_SetThingPosition(body);
    P_UseTrace(&players[0]);
    ASSERT_NE(po->specialdata, nullptr);
    P_Ticker();
    EXPECT_EQ(Round(po->startSpot.y), 146);

    const int glow = R_TextureNumForName("MGLOW1");
    EXPECT_GT(glow, 0);
    EXPECT_TRUE(R_IsTextureName(0, "MNOTEX"));  // texture 0 is never drawn
    for (int tic = 0; tic < 6; ++tic)
    {
        P_Ticker();
    }
    EXPECT_EQ(texturetranslation[glow], glow + 1);
}

}  // namespace

namespace
{

// A crushing polyobject pushing a monster against the north wall: the
// move is refused, the monster is pushed and, pinned, hurt by 3 for each
// wall that blocks, at every try.
TEST_F(PolyTest, CrushingPolyobjectHurtsAPinnedThing)
{
    mirel_plan_t plan = Hall();
    plan.polys[0].crush = true;
    Load(BuildMirelMap(plan));
    constexpr int ettin = 350;
    mobj_t *monster = P_SpawnMobj(400 * FRACUNIT, 256 * FRACUNIT - mobjinfo[ettin].radius, ONFLOORZ, ettin);
    ASSERT_TRUE(PO_MovePolyobj(1, 144 * FRACUNIT, 0, false));
    const snapshot_t before = Snapshot(PO_FindByNumber(1));
    for (int attempt = 1; attempt <= 2; ++attempt)
    {
        const int health = monster->health;
        EXPECT_FALSE(PO_MovePolyobj(1, 0, 136 * FRACUNIT, false));
        EXPECT_GT(health - monster->health, 0) << attempt;
        EXPECT_EQ((health - monster->health) % 3, 0) << attempt;
    }
    EXPECT_EQ(Snapshot(PO_FindByNumber(1)), before);
    EXPECT_GT(monster->momy, 0);
}

}  // namespace
