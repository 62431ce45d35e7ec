// Level set-up: the sample maps load with their report; the tables built
// from the map lumps (sectors, sides, lines, line groups, starts, tagged
// lines, scrolling walls); node children of the classic layout; and every
// malformed map lump refused with a message that names it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "d_player.h"
#include "g_game.h"
#include "p_anim.h"
#include "p_mobj.h"
#include "p_switch.h"
#include "p_terrain.h"
#include "r_data.h"
#include "p_mapinfo.h"
#include "p_setup.h"
#include "r_geom.h"
#include "test_args.h"

namespace
{

// Two rooms side by side: west (0..256, floor 0, ceiling 128, tag 3) and
// east (256..512, floor 16, ceiling 120); the wall between carries the
// line identification with number 7, the east room's outer wall a
// scrolling special.
mirel_plan_t TwoRooms()
{
    mirel_plan_t plan;
    // West has index 0 and east index 1, which the specials below and the checks on sectors[0] and
    // sectors[1] rely on. The rooms meet at x = 256, so a single two-sided wall joins them.
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 3, "WALL"},
        {256, 0, 512, 256, 16, 120, "FLOOR", "CEIL", 200, 0, 0, "WALL"},
    };
    // The first two numbers pick walls by the rooms on their sides, and -1 stands for no room
    // behind, an outer wall. The first argument of special 121 is the number that ends up in
    // TaggedLines, 7 here.
    plan.specials = {
        {0, 1, 0, 121, {7, 0, 0, 0, 0}, ""},
        {1, -1, 0, 100, {1, 0, 0, 0, 0}, ""},
    };
    // Player 1's start stays things[0] in the built map. Tests that shrink the list to one entry
    // or copy its first entry depend on that.
    mirel_thing_t start;
    start.x = 128;
    start.y = 128;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

// Each test gets its own fixture object and so its own temporary directory. A test first starts a
// world from a wad written there, then sets up a level in it.
class SetupTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetArgs({"test", "-nogui"}); }

    // Starting the world is kept apart from loading the level, so that a test expecting a fatal
    // error can run only the load inside EXPECT_EXIT.
    void Start(const mirel_map_t &map) { StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("world.wad")); }

    // Returns the text that level set-up reports. The wad holds MAP01 alone, so any other number
    // asks for a map that is not there.
    std::string Load(const mirel_map_t &map, int number = 1)
    {
        Start(map);
        return SetUpMirelLevel(number);
    }

    TempDir dir;
};

TEST_F(SetupTest, SampleMapsLoadWithTheirReport)
{
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    for (int map = 1; map <= 3; ++map)
    {
        const std::string out = SetUpMirelLevel(map);
        char head[64];
        snprintf(head, sizeof(head), "P_SetupLevel: MAP%02d (\"", map);
        // Literal escapes the bracket in the head and any punctuation in the map's name, which the
        // pattern would otherwise read as operators. Only the load time is left open. regex_match
        // has to cover the whole output, so an extra line in the report fails the test too.
        const std::string expected = Literal(head + std::string(MapInfo[map].name)) +
                                     "\"\\), Mirel format \\(BSP\\), loaded in [0-9]+ ms\\.\n";
        EXPECT_TRUE(std::regex_match(out, std::regex(expected))) << out;
        EXPECT_GT(numsectors, 0);
        EXPECT_GT(numsubsectors, 0);
        EXPECT_EQ(playerstartsingame[0], 1);
    }
}

TEST_F(SetupTest, PlayStartUpTables)
{
    // No level is set up in this test: the tables must be ready once the world has started.
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    EXPECT_NE(MapInfo[0].sky1Texture, 0);
    EXPECT_EQ(MapInfo[0].sky1Texture, R_TextureNumForName("SKY1"));
    EXPECT_EQ(MapInfo[0].sky2Texture, MapInfo[0].sky1Texture);
    ASSERT_EQ(numswitches, 10);
    EXPECT_EQ(switchlist[0], R_TextureNumForName("SW_1_UP"));
    // Each switch takes two neighbouring entries, so 10 switches fill indices 0 to 19 and the
    // closing -1 stands at 20.
    EXPECT_EQ(switchlist[20], -1);
    // Pairs the sample lacks never match a face: 0 is "no texture".
    for (int i = 0; i < 20; i += 2)
    {
        EXPECT_NE(switchlist[i], 0) << i;
        // A pair is either present with both faces or marked NO_SWITCH_FACE in both. Half a pair
        // would let a switch change to a face that does not exist.
        EXPECT_EQ(switchlist[i] == NO_SWITCH_FACE, switchlist[i + 1] == NO_SWITCH_FACE) << i;
    }
    ASSERT_EQ(maxbuttons, 16);
    // Slot 15 is the last of the 16, so this looks at the far end of the table.
    EXPECT_EQ(buttonlist[15].timer, 0);
    ASSERT_NE(TerrainTypes, nullptr);
    EXPECT_EQ(LavaInflictor.type, 244);
    EXPECT_EQ(LavaInflictor.flags2, 0x30000u);
}

// Names of flats and textures the data lacks are faults of the map's
// SECTORS and SIDEDEFS lumps: one line for each lump, naming it, its file
// and its map, the first such record and how many more; not again when
// the map is loaded again (the title loop comes round).
TEST_F(SetupTest, FaultsOfTheMapsRecordsAreToldOncePerLump)
{
    // The world starts before the capture begins, so only messages from level set-up are counted
    // below.
    Start(BuildMirelMap(TwoRooms()));
    ::testing::internal::CaptureStderr();
    SetUpMirelLevel(1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string file = dir.file("world.wad");
    // Two sectors with a floor and a ceiling flat each give four unknown names. The first is
    // sector 0's FLOOR, which leaves 3 more.
    EXPECT_NE(err.find("P_SetupLevel: lump SECTORS of " + file +
                       " (MAP01): sectors naming a flat no file holds, given the sky flat (sector 0, FLOOR, and 3 "
                       "more).\n"),
              std::string::npos)
        << err;
    // The text is matched only up to the count, which depends on how many sides the builder makes
    // for the walls.
    EXPECT_NE(err.find("P_SetupLevel: lump SIDEDEFS of " + file +
                       " (MAP01): sides naming a texture no texture lump defines, drawn without it (side 0, WALL, "
                       "and "),
              std::string::npos)
        << err;
    // Two line ends mean one line for each of the two lumps and no other message.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_EQ(sectors[0].floorpic, skyflatnum);

    ::testing::internal::CaptureStderr();
    // The world is not started again here, so the record of what has been told has to outlast a
    // level load.
    SetUpMirelLevel(1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(SetupTest, TablesFollowTheMapLumps)
{
    const mirel_map_t map = BuildMirelMap(TwoRooms());
    Load(map);

    ASSERT_EQ(numsectors, 2);
    const sector_t &west = sectors[0];
    const sector_t &east = sectors[1];
    EXPECT_EQ(west.floorheight, 0);
    EXPECT_EQ(west.ceilingheight, 128 * FRACUNIT);
    EXPECT_EQ(west.tag, 3);
    EXPECT_EQ(east.floorheight, 16 * FRACUNIT);
    EXPECT_EQ(east.lightlevel, 200);
    EXPECT_EQ(east.maplightlevel, 200);
    // The old and interpolated heights start out equal to the map's own, and oldgametic at -1, a
    // value no count of tics from 0 takes.
    EXPECT_EQ(east.oldgametic, -1);
    EXPECT_EQ(east.oldfloorheight, east.floorheight);
    EXPECT_EQ(east.interpceilingheight, east.ceilingheight);
    // The sound origin is the middle of the sector's bounding box: west spans 0 to 256 on both
    // axes, which gives 128.
    EXPECT_EQ(west.soundorg.x, 128 * FRACUNIT);
    EXPECT_EQ(west.soundorg.y, 128 * FRACUNIT);

    ASSERT_EQ(numvertexes, static_cast<int32_t>(map.vertexes.size()));
    // The lump holds whole map units and the table fixed-point values, hence the factor FRACUNIT.
    EXPECT_EQ(vertexes[0].x, map.vertexes[0].x * FRACUNIT);
    EXPECT_EQ(vertexes[0].rx, vertexes[0].x);

    ASSERT_EQ(numlines, static_cast<int32_t>(map.linedefs.size()));
    int shared = -1;
    for (int i = 0; i < numlines; ++i)
    {
        const line_t &line = lines[i];
        EXPECT_EQ(line.dx, line.vertex2->x - line.vertex1->x);
        // The rooms are rectangles along the axes, so a line that is not vertical has to be
        // horizontal.
        EXPECT_EQ(line.slopetype, line.dx == 0 ? ST_VERTICAL : ST_HORIZONTAL);
        EXPECT_EQ(line.bbox[BOXLEFT], std::min(line.vertex1->x, line.vertex2->x));
        EXPECT_EQ(line.bbox[BOXTOP], std::max(line.vertex1->y, line.vertex2->y));
        EXPECT_EQ(line.frontsector, sides[line.sidenum[0]].sector);
        if (line.sidenum[1] != NO_SIDE_NUM)
        {
            // The wall between the rooms is the one line with a second side, so this leaves its
            // index in shared.
            shared = i;
            EXPECT_EQ(line.backsector, sides[line.sidenum[1]].sector);
        }
        else
        {
            EXPECT_EQ(line.backsector, nullptr);
        }
    }
    // Stops the test if no two-sided line was found, since shared would still be -1 and is used as
    // an index from here on.
    ASSERT_GE(shared, 0);

    // The identification special is recorded and cleared; the scrolling
    // walls are listed in line order.
    ASSERT_EQ(TaggedLineCount, 1);
    EXPECT_EQ(TaggedLines[0].line, &lines[shared]);
    EXPECT_EQ(TaggedLines[0].lineTag, 7);
    EXPECT_EQ(lines[shared].special, 0);
    ASSERT_GT(numlinespecials, 0);
    for (int i = 0; i < numlinespecials; ++i)
    {
        EXPECT_EQ(linespeciallist[i]->special, 100);
        EXPECT_EQ(linespeciallist[i]->frontsector, &east);
        if (i > 0)
        {
            // Both pointers point into the lines array, so comparing them compares line numbers. A
            // strict order also rules out duplicates.
            EXPECT_LT(linespeciallist[i - 1], linespeciallist[i]);
        }
    }

    // Line groups: ascending line order, the shared wall in both sectors.
    int32_t references = 0;
    for (int s = 0; s < numsectors; ++s)
    {
        bool has_shared = false;
        for (int k = 0; k < sectors[s].linecount; ++k)
        {
            has_shared |= sectors[s].lines[k] == &lines[shared];
            if (k > 0)
            {
                EXPECT_LT(sectors[s].lines[k - 1], sectors[s].lines[k]);
            }
        }
        EXPECT_TRUE(has_shared) << s;
        references += sectors[s].linecount;
    }
    // A one-sided line belongs to one sector and the shared wall to two, so the groups together
    // hold one entry more than there are lines.
    EXPECT_EQ(references, numlines + 1);
    for (int i = 0; i < numsubsectors; ++i)
    {
        // A subsector has no sector of its own in the map data; it takes that of its first seg's
        // side.
        EXPECT_EQ(subsectors[i].sector, segs[subsectors[i].firstline].sidedef->sector);
    }
    // The rooms divide at x = 256, so 64 falls in the west room and 400 in the east. This walks
    // the node tree as well as the tables.
    EXPECT_EQ(R_PointInSubsector(64 * FRACUNIT, 64 * FRACUNIT)->sector, &west);
    EXPECT_EQ(R_PointInSubsector(400 * FRACUNIT, 64 * FRACUNIT)->sector, &east);
}

TEST_F(SetupTest, ClassicNodeChildrenWithoutANodeOrSubsector)
{
    mirel_map_t map = BuildMirelMap(TwoRooms());
    // A classic node record is 28 bytes: four 16-bit partition values, two boxes of four, then the
    // right child at byte 24 and the left at byte 26, low byte first. Bytes 0x05 and 0x80 thus
    // read as 0x8005, the subsector bit with number 5.
    ASSERT_GE(map.nodes.size(), 28u);
    // Right child 0xFFFF (none), left child subsector 5 of fewer.
    map.nodes[24] = map.nodes[25] = static_cast<char>(0xFF);
    map.nodes[26] = 0x05;
    map.nodes[27] = static_cast<char>(0x80);
    Load(map);
    ASSERT_GT(numnodes, 0);
    // Number 5 must lie outside the table, or the left child would be an ordinary valid one.
    ASSERT_LT(numsubsectors, 5);
    // 0xFFFF also has the subsector bit set, yet it has to become -1 and not a subsector number.
    // The out-of-range child falls back to subsector 0, which is the bare NF_SUBSECTOR flag.
    EXPECT_EQ(nodes[0].children[0], -1);
    EXPECT_EQ(static_cast<uint32_t>(nodes[0].children[1]), NF_SUBSECTOR);
}

// A map lump changed by a test case.
struct broken_map_t
{
    // Label printed when the case fails.
    const char *what;
    // Damages a well-formed map in one place before it is written to the wad.
    std::function<void(mirel_map_t &)> change;
    // Part of the expected error text; it is searched for in the error output, so it may stop
    // before the end of the message.
    const char *message;
};

TEST_F(SetupTest, MalformedMapsAreRefused)
{
    // Segs, subsectors and nodes are raw bytes, low byte first: 0xE7, 0x03 is 0x03E7, or 999. In a
    // seg, byte 0 begins the first vertex and byte 6 the linedef. Byte 2 of a subsector begins its
    // first seg. Sector 2 is the first number past the two rooms, and a child of 0 in node 0
    // points the node at itself.
    const broken_map_t cases[] = {
        {"line vertex", [](mirel_map_t &m) { m.linedefs[2].v2 = 999; },
         "P_LoadLineDefs: linedef 2 references a non-existent vertex 999 (LINEDEFS of MAP01"},
        {"line side", [](mirel_map_t &m) { m.linedefs[1].left = 999; },
         "P_LoadLineDefs: linedef 1 references a non-existent sidedef 999 (LINEDEFS of MAP01"},
        {"front side", [](mirel_map_t &m) { m.linedefs[0].right = 0xFFFF; },
         "P_LoadLineDefs: linedef 0 has no front sidedef (LINEDEFS of MAP01"},
        {"side sector", [](mirel_map_t &m) { m.sidedefs[3].sector = 2; },
         "P_LoadSideDefs: sidedef 3 references a non-existent sector 2 (SIDEDEFS of MAP01"},
        {"no sectors", [](mirel_map_t &m) { m.sectors.clear(); },
         "P_LoadSectors: No sectors in map! (SECTORS of MAP01"},
        {"no subsectors", [](mirel_map_t &m) { m.ssectors.clear(); },
         "P_LoadSubsectors: No subsectors in map! (SSECTORS of MAP01"},
        {"seg line", [](mirel_map_t &m) { m.segs[6] = static_cast<char>(0xE7), m.segs[7] = 0x03; },
         "P_LoadSegs: seg 0 references a non-existent linedef 999 (SEGS of MAP01"},
        {"seg vertex", [](mirel_map_t &m) { m.segs[0] = static_cast<char>(0xE7), m.segs[1] = 0x03; },
         "P_LoadSegs: seg 0 references a non-existent vertex 999"},
        {"subsector segs", [](mirel_map_t &m) { m.ssectors[2] = static_cast<char>(0xFF); },
         "P_LoadSubsectors: subsector 0 takes segs"},
        {"node child", [](mirel_map_t &m) { m.nodes[24] = 9, m.nodes[25] = 0; },
         "P_LoadNodes: node 0 references a non-existent node 9"},
        {"node loop", [](mirel_map_t &m) { m.nodes[24] = 0, m.nodes[25] = 0; },
         "P_LoadNodes: the node tree loops back to node 0"},
        {"player start", [](mirel_map_t &m) { m.things.clear(); },
         "P_LoadThings: Player 1 start missing (vanilla crashes here)"},
        {"tagged lines",
         [](mirel_map_t &m) {
             // One-sided lines with the identification special. The 65 copies exceed the limit of
             // 64 even without the wall the plan already marks.
             const mirel_linedef_t tagged{0, 1, 0, 121, {1, 0, 0, 0, 0}, 0, 0xFFFF};
             m.linedefs.insert(m.linedefs.end(), 65, tagged);
         },
         "P_SpawnSpecials: MAX_TAGGED_LINES (64) exceeded."},
    };
    for (const broken_map_t &c : cases)
    {
        // Each case starts from a newly built map, so the damage of one does not carry over to the
        // next.
        mirel_map_t map = BuildMirelMap(TwoRooms());
        c.change(map);
        Start(map);
        // The load runs in a child process, so its fatal exit does not end the test and the loop
        // can go on.
        EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal(c.message)) << c.what;
    }
}

TEST_F(SetupTest, MissingMapsAndLumpsAreRefused)
{
    const mirel_map_t map = BuildMirelMap(TwoRooms());
    Start(map);
    EXPECT_EXIT(SetUpMirelLevel(7), ::testing::ExitedWithCode(255), Literal("W_GetNumForName: MAP07 not found!"));

    // Maps whose lumps stop early, down to a marker that is the last entry
    // of the directory: the message names the map, its file and the count.
    for (const int kept : {0, 4, 8})
    {
        // The base wad is built without maps and the cut map is added last, so no later map's
        // lumps follow it in the directory.
        WadWriter cut = MirelWorldWad({});
        const std::vector<std::pair<std::string, std::string>> lumps = {
            {"THINGS", MakeMirelThings(map.things)}, {"LINEDEFS", MakeMirelLinedefs(map.linedefs)},
            {"SIDEDEFS", MakeSidedefs(map.sidedefs)}, {"VERTEXES", MakeVertexes(map.vertexes)},
            {"SEGS", map.segs},                       {"SSECTORS", map.ssectors},
            {"NODES", map.nodes},                     {"SECTORS", MakeSectors(map.sectors)}};
        cut.Add("MAP01");
        // The lumps go in in their fixed map order. Even with all 8 added the map is one short of
        // the 9 that the message counts.
        for (int i = 0; i < kept; ++i)
            cut.Add(lumps[i].first, lumps[i].second);
        StartMirelWorld(cut, dir.file("cut.wad"));
        const std::string message = "P_SetupLevel: map MAP01 in " + dir.file("cut.wad") + " is cut short: " +
                                    std::to_string(kept) + " of its 9 lumps follow its marker";
        EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal(message)) << kept;
    }
}

TEST_F(SetupTest, ThingIdsInThinkerOrder)
{
    mirel_map_t map = BuildMirelMap(TwoRooms());
    mirel_thing_t spot;
    spot.x = 100;
    spot.y = 100;
    spot.type = 5;  // a map spot
    spot.options = 0x7E7;  // every skill, mode and class
    for (int i = 0; i < 5; ++i)
    {
        // The ids run 0, 1, 2, 0, 1, so the list expected below is 1, 2, 1 and then the closing 0.
        spot.tid = static_cast<int16_t>(i % 3);  // 0 gives no entry
        map.things.push_back(spot);
    }
    Load(map);
    EXPECT_EQ(std::vector<int32_t>(TIDList, TIDList + 4), (std::vector<int32_t>{1, 2, 1, 0}));
    // TIDMobj runs parallel to TIDList: index 2 is the second spot with id 1, not the first.
    ASSERT_NE(TIDMobj[2], nullptr);
    EXPECT_EQ(TIDMobj[2]->tid, 1);
    EXPECT_EQ(TIDMobj[2]->x, 100 * FRACUNIT);

    // 2048 ids fill the list; one more is fatal.
    map.things.resize(1);
    spot.tid = 9;
    // With only the player's start kept, the 2048 spots fill indices 0 to 2047, and the closing 0
    // needs one more place at index 2048.
    map.things.insert(map.things.end(), MAX_TID_COUNT, spot);
    Load(map);
    EXPECT_EQ(TIDList[MAX_TID_COUNT - 1], 9);
    EXPECT_EQ(TIDList[MAX_TID_COUNT], 0);
    map.things.push_back(spot);
    // Start is used in place of Load because this set-up is fatal and has to run in the child
    // process below.
    Start(map);
    EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255),
                Literal("P_CreateTIDList: MAX_TID_COUNT (2048) exceeded."));
}

TEST_F(SetupTest, DeathmatchNeedsAStartPerPlayer)
{
    mirel_map_t map = BuildMirelMap(TwoRooms());
    mirel_thing_t spot;
    spot.x = 64;
    spot.y = 64;
    spot.type = 11;  // a deathmatch start
    map.things.push_back(spot);
    mirel_thing_t second = map.things[0];
    second.type = 2;  // player 2's start
    map.things.push_back(second);
    Start(map);
    // The first load sets the map up for one player. The flags change only after it, and calling
    // G_DoLoadLevel directly loads the same map again with two players in deathmatch.
    const auto two_players = [] {
        SetUpMirelLevel(1);  // player 1 alone first
        playeringame[1] = 1;
        deathmatch = 1;
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
    };
    EXPECT_EXIT(two_players(), ::testing::ExitedWithCode(255),
                Literal("P_LoadThings: Player count (2) exceeds deathmatch spots (1)"));
    // A second spot matches the two players, so the same steps now succeed and can run in the
    // test's own process.
    map.things.push_back(spot);
    Start(map);
    two_players();
    // deathmatch_p points just past the last start stored, so the distance from the array's
    // beginning is the number of starts.
    EXPECT_EQ(deathmatch_p - deathmatchstarts, 2);
    // This global outlives the fixture, and a later test in the same process would otherwise load
    // its map as deathmatch.
    deathmatch = 0;
}

// The starts a map holds are its own: a second map without player 1's
// start is refused even though the first map had one.
TEST_F(SetupTest, StartsOfAnEarlierMapDoNotCount)
{
    mirel_map_t bare = BuildMirelMap(TwoRooms());
    bare.things.clear();
    StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(TwoRooms())}, {"MAP02", bare}}), dir.file("two.wad"));
    // Both loads run in the same child process, so whatever the first map recorded about its
    // starts is still in memory when the second is loaded.
    const auto first_then_second = [] {
        SetUpMirelLevel(1);
        SetUpMirelLevel(2);
    };
    EXPECT_EXIT(first_then_second(), ::testing::ExitedWithCode(255),
                Literal("P_LoadThings: Player 1 start missing (vanilla crashes here)"));
}


// Players 5 to 8 take their starts from types 9100 to 9103 like players 1
// to 4 from types 1 to 4; the check before a network launch agrees with
// the one at level set-up.
TEST_F(SetupTest, EightPlayersTakeTheirOwnStarts)
{
    mirel_map_t map = BuildMirelMap(TwoRooms());
    map.things.resize(1);
    const mirel_thing_t first = map.things[0];
    for (int i = 1; i < 8; ++i)
    {
        mirel_thing_t start = first;
        // Gives each start its own place in the west room, so a player at the wrong start is
        // noticed. From 128, 128, player 2 (i = 1) gets 116, 104 and player 5 (i = 4) gets 92, 152
        // with type 9100.
        start.x = static_cast<int16_t>(first.x + 24 * (i % 4) - 36);
        start.y = static_cast<int16_t>(first.y + (i < 4 ? -24 : 24));
        start.type = static_cast<int16_t>(i < 4 ? i + 1 : 9100 + i - 4);
        map.things.push_back(start);
    }
    mirel_map_t without_six = map;
    // Starts were added in player order, so index 5 is player 6's, type 9101.
    without_six.things.erase(without_six.things.begin() + 5);
    StartMirelWorld(MirelWorldWad({{"MAP01", map}, {"MAP02", without_six}}), dir.file("eight.wad"));

    // The arguments are map number, deathmatch flag and player count, and nullptr means no
    // problem. No level has been set up yet, so the check works from the wad alone.
    EXPECT_EQ(P_MapStartsProblem(1, 0, 8), nullptr);
    EXPECT_STREQ(P_MapStartsProblem(2, 0, 8), "MAP02 has no start for player 6 of 8");
    // Five players need only starts 1 to 5, so the gap at player 6 does not matter.
    EXPECT_EQ(P_MapStartsProblem(2, 0, 5), nullptr);
    EXPECT_STREQ(P_MapStartsProblem(1, 1, 2), "MAP01 has 0 deathmatch starts for 2 players");
    // A map that is not there is returned as a message, where setting up the level would end the
    // program.
    EXPECT_STREQ(P_MapStartsProblem(9, 0, 1), "MAP09 is missing");

    // Loads the map once, puts all eight players in the game and loads it again, so that the
    // second load has to place each of them.
    const auto eight_players = [](int map_number) {
        SetUpMirelLevel(map_number);
        for (int i = 0; i < 8; ++i)
        {
            playeringame[i] = 1;
            players[i].player_state = PST_REBORN;
        }
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
    };
    eight_players(1);
    for (int i = 0; i < 8; ++i)
    {
        ASSERT_NE(players[i].mo, nullptr) << i;
        // things[i] is the start of player i + 1, so each body must stand exactly on its own
        // start.
        EXPECT_EQ(players[i].mo->x, IntToFixed(map.things[i].x)) << i;
        EXPECT_EQ(players[i].mo->y, IntToFixed(map.things[i].y)) << i;
    }
    EXPECT_EXIT(eight_players(2), ::testing::ExitedWithCode(255),
                Literal("P_LoadThings: Player 6 start missing (vanilla crashes here)"));
}

// The scrolling-wall list grows with the map: more lines than any fixed
// table held all scroll.
TEST_F(SetupTest, ManyScrollingWalls)
{
    mirel_map_t map = BuildMirelMap(TwoRooms());
    const size_t before = map.linedefs.size();
    const mirel_linedef_t scroller{map.linedefs[0].v1, map.linedefs[0].v2, 0, 100, {8, 0, 0, 0, 0},
                                   map.linedefs[0].right, 0xFFFF};
    map.linedefs.insert(map.linedefs.end(), 20000, scroller);
    Load(map);
    int32_t listed = 0;
    // Lines keep their lump order, so an address from index before onwards is an added line. The
    // plan's own scrolling wall lies below it and is not counted.
    for (int i = 0; i < numlinespecials; ++i)
        listed += linespeciallist[i] >= &lines[before];
    EXPECT_EQ(listed, 20000);
}

}  // namespace
