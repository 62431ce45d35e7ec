// Level loading: fixture maps in each node format load into the tables the
// play code and the renderer read, things spawn by the placement rules,
// specials start, blockmaps are loaded or built, and malformed maps stop
// with a message naming what is wrong instead of reading outside a table.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include <zlib.h>

#include "d_iwad.h"
#include "d_think.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_user.h"
#include "process.h"
#include "r_data.h"
#include "r_main.h"
#include "test_args.h"
#include "w_wad.h"
#include "w_nodes.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// ---- Node-builder output in the four formats ----

struct seg_def_t
{
    uint32_t v1, v2;
    int16_t angle;  // binary angle >> 16
    uint16_t line;
    int16_t side;
};

struct subsector_def_t
{
    uint32_t seg_count, first_seg;
};

struct node_def_t
{
    int16_t x, y, dx, dy;
    int16_t bbox[2][4];
    uint32_t children[2];  // bit 31: subsector
};

constexpr uint32_t LEAF = 0x80000000u;

struct bsp_def_t
{
    std::vector<seg_def_t> segs;
    std::vector<subsector_def_t> subsectors;
    std::vector<node_def_t> nodes;
};

enum class nodes_t
{
    classic,
    deep,
    xnod,
    znod,
};

void Append8(std::string &out, uint32_t v)
{
    out.push_back(static_cast<char>(v & 0xFF));
}

void AppendNodeGeometry(std::string &out, const node_def_t &n)
{
    for (int16_t v : {n.x, n.y, n.dx, n.dy})
    {
        AppendInt16(out, v);
    }
    for (const auto &box : n.bbox)
    {
        for (int16_t v : box)
        {
            AppendInt16(out, v);
        }
    }
}

std::string Deflate(const std::string &bytes)
{
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size,
              reinterpret_cast<const Bytef *>(bytes.data()), bytes.size(), 9);
    out.resize(size);
    return out;
}

std::string VornixStream(const bsp_def_t &bsp, uint32_t original, const std::vector<int32_t> &extra)
{
    std::string out;
    AppendInt32(out, static_cast<int32_t>(original));
    AppendInt32(out, static_cast<int32_t>(extra.size() / 2));
    for (int32_t v : extra)
    {
        AppendInt32(out, v);
    }
    AppendInt32(out, static_cast<int32_t>(bsp.subsectors.size()));
    for (const subsector_def_t &ss : bsp.subsectors)
    {
        AppendInt32(out, static_cast<int32_t>(ss.seg_count));
    }
    AppendInt32(out, static_cast<int32_t>(bsp.segs.size()));
    for (const seg_def_t &s : bsp.segs)
    {
        AppendInt32(out, static_cast<int32_t>(s.v1));
        AppendInt32(out, static_cast<int32_t>(s.v2));
        AppendInt16(out, s.line);
        Append8(out, static_cast<uint32_t>(s.side));
    }
    AppendInt32(out, static_cast<int32_t>(bsp.nodes.size()));
    for (const node_def_t &n : bsp.nodes)
    {
        AppendNodeGeometry(out, n);
        AppendInt32(out, static_cast<int32_t>(n.children[0]));
        AppendInt32(out, static_cast<int32_t>(n.children[1]));
    }
    return out;
}

// Writes the BSP into the map's SEGS, SSECTORS and NODES lumps.
void PutBsp(wad_map_t &map, const bsp_def_t &bsp, nodes_t format, uint32_t original = 0,
            const std::vector<int32_t> &extra = {})
{
    map.segs.clear();
    map.ssectors.clear();
    map.nodes.clear();
    switch (format)
    {
    case nodes_t::classic:
        for (const seg_def_t &s : bsp.segs)
        {
            AppendInt16(map.segs, static_cast<int32_t>(s.v1));
            AppendInt16(map.segs, static_cast<int32_t>(s.v2));
            AppendInt16(map.segs, s.angle);
            AppendInt16(map.segs, s.line);
            AppendInt16(map.segs, s.side);
            AppendInt16(map.segs, 0);
        }
        for (const subsector_def_t &ss : bsp.subsectors)
        {
            AppendInt16(map.ssectors, static_cast<int32_t>(ss.seg_count));
            AppendInt16(map.ssectors, static_cast<int32_t>(ss.first_seg));
        }
        for (const node_def_t &n : bsp.nodes)
        {
            AppendNodeGeometry(map.nodes, n);
            for (uint32_t child : n.children)
            {
                const uint32_t c16 = (child & LEAF) ? (0x8000 | (child & 0x7FFF)) : child;
                AppendInt16(map.nodes, static_cast<int32_t>(c16));
            }
        }
        break;
    case nodes_t::deep:
        for (const seg_def_t &s : bsp.segs)
        {
            AppendInt32(map.segs, static_cast<int32_t>(s.v1));
            AppendInt32(map.segs, static_cast<int32_t>(s.v2));
            AppendInt16(map.segs, s.angle);
            AppendInt16(map.segs, s.line);
            AppendInt16(map.segs, s.side);
            AppendInt16(map.segs, 0);
        }
        for (const subsector_def_t &ss : bsp.subsectors)
        {
            AppendInt16(map.ssectors, static_cast<int32_t>(ss.seg_count));
            AppendInt32(map.ssectors, static_cast<int32_t>(ss.first_seg));
        }
        map.nodes = std::string("xNd4\0\0\0\0", 8);
        for (const node_def_t &n : bsp.nodes)
        {
            AppendNodeGeometry(map.nodes, n);
            AppendInt32(map.nodes, static_cast<int32_t>(n.children[0]));
            AppendInt32(map.nodes, static_cast<int32_t>(n.children[1]));
        }
        break;
    case nodes_t::xnod:
        map.nodes = "XNOD" + VornixStream(bsp, original, extra);
        break;
    case nodes_t::znod:
        map.nodes = "ZNOD" + Deflate(VornixStream(bsp, original, extra));
        break;
    }
}

// Two rooms of 256 units side by side, joined by the two-sided line 3:
//
//   1 ---L1--- 2 ---L4--- 4
//   |          |          |
//   L0  room0  L3  room1  L5
//   |          |          |
//   0 ---L2--- 3 ---L6--- 5
//
// Lines run clockwise around each room so the room is on the right.
struct two_rooms_t
{
    wad_map_t map;
    bsp_def_t bsp;
};

two_rooms_t MakeTwoRooms()
{
    two_rooms_t r;
    r.map.vertexes = {{0, 0}, {0, 256}, {256, 256}, {256, 0}, {512, 256}, {512, 0}};
    r.map.linedefs = {
        {0, 1, 1, 0, 0, 0, NO_SIDE}, {1, 2, 1, 0, 0, 1, NO_SIDE}, {3, 0, 1, 0, 0, 2, NO_SIDE},
        {2, 3, 4, 0, 0, 3, 4},       {2, 4, 1, 0, 0, 5, NO_SIDE}, {4, 5, 1, 0, 0, 6, NO_SIDE},
        {5, 3, 1, 0, 0, 7, NO_SIDE},
    };
    for (uint16_t sector : {0, 0, 0, 0, 1, 1, 1, 1})
    {
        r.map.sidedefs.push_back({0, 0, "-", "-", "WALL", sector});
    }
    r.map.sidedefs[3].middle = "-";
    r.map.sidedefs[4].middle = "-";
    r.map.sectors = {{0, 128, "FLOOR", "CEIL", 160, 0, 0}, {0, 128, "FLOOR", "CEIL", 160, 0, 0}};
    r.map.things = {{128, 128, 0, 1, 7}};
    r.map.reject = std::string(1, '\0');
    r.map.blockmap = MakeBlockmap(r.map.vertexes, r.map.linedefs);

    const int16_t up = 0x4000, east = 0, down = -0x4000, west = -0x8000;
    r.bsp.segs = {
        {0, 1, up, 0, 0}, {1, 2, east, 1, 0}, {2, 3, down, 3, 0}, {3, 0, west, 2, 0},
        {3, 2, up, 3, 1}, {2, 4, east, 4, 0}, {4, 5, down, 5, 0}, {5, 3, west, 6, 0},
    };
    r.bsp.subsectors = {{4, 0}, {4, 4}};
    // The partition runs up the shared wall: room 1 lies on its right.
    r.bsp.nodes = {{256, 0, 0, 256, {{256, 0, 256, 512}, {256, 0, 0, 256}}, {LEAF | 1, LEAF | 0}}};
    return r;
}

// Flats, one patch, the texture lumps ("NOTEX" = 0, "WALL" = 1) and empty
// sprite markers.
void AddResources(WadWriter &wad)
{
    std::string pnames;
    AppendInt32(pnames, 1);
    AppendName8(pnames, "WALLP");

    std::string textures;
    AppendInt32(textures, 2);
    AppendInt32(textures, 12);
    AppendInt32(textures, 44);
    for (const char *name : {"NOTEX", "WALL"})
    {
        AppendName8(textures, name);
        AppendInt32(textures, 0);   // masked
        AppendInt16(textures, 64);  // width
        AppendInt16(textures, strcmp(name, "WALL") == 0 ? 128 : 64);
        AppendInt32(textures, 0);   // column directory
        AppendInt16(textures, 1);   // patches
        for (int16_t v : {0, 0, 0, 1, 0})
        {
            AppendInt16(textures, v);
        }
    }

    wad.Add("F_START")
        .Add("FLOOR", MakeFlat(1))
        .Add("CEIL", MakeFlat(2))
        .Add("F_SKY1", MakeFlat(3))
        .Add("F_END")
        .Add("WALLP", MakePatch(8, 8, std::vector<uint8_t>(64, 5)))
        .Add("PNAMES", pnames)
        .Add("TEXTURE1", textures)
        .Add("S_START")
        .Add("S_END")
        .Add("PLAYPAL", MakePlaypal())
        .Add("COLORMAP", MakeColormap());
}

// The map lumps in their order, with the line lump given as raw bytes.
void AddMapLumps(WadWriter &wad, const std::string &marker, const wad_map_t &map,
                 const std::string &linedefs)
{
    wad.Add(marker)
        .Add("THINGS", MakeThings(map.things))
        .Add("LINEDEFS", linedefs)
        .Add("SIDEDEFS", MakeSidedefs(map.sidedefs))
        .Add("VERTEXES", MakeVertexes(map.vertexes))
        .Add("SEGS", map.segs)
        .Add("SSECTORS", map.ssectors)
        .Add("NODES", map.nodes)
        .Add("SECTORS", MakeSectors(map.sectors))
        .Add("REJECT", map.reject)
        .Add("BLOCKMAP", map.blockmap);
}

void SetSinglePlayerGame()
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    gameskill = 2;
    deathmatch = 0;
    netgame = 0;
    nomonsters = 0;
    coop_spawns = 0;
    timelimit = 0;
    demoplayback = 0;
    precache = 1;
    rewind_restoring = 0;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
}

class LevelTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetSinglePlayerGame();
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
    }

    // A fresh lump directory holding the resources and the maps that
    // add_maps appends. The zone stays: other modules keep purgable blocks
    // in it between levels.
    void LoadWad(const std::function<void(WadWriter &)> &add_maps)
    {
        WadWriter wad;
        AddResources(wad);
        add_maps(wad);
        W_Shutdown();
        R_ShutdownData();
        const std::string path = wad.Write(dir.file("level.wad"));
        // Start-up chatter of the zone and the renderer data is not checked.
        ::testing::internal::CaptureStdout();
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        const bool added = W_AddFile(path.c_str()) != nullptr;
        W_GenerateHashTable();
        R_InitData();
        ::testing::internal::GetCapturedStdout();
        ASSERT_TRUE(added);
    }

    void LoadMap(const wad_map_t &map, const std::string &marker = "E1M1")
    {
        LoadWad([&](WadWriter &wad) { AddMap(wad, marker, map); });
    }

    // Runs the level setup; what it printed lands in out and err.
    void SetupLevel(int episode = 1, int map = 1)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        P_SetupLevel(episode, map);
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }

    // The one line of the faults of a map lump of level.wad.
    std::string Line(const char *lump, const char *map, const std::string &faults,
                     const char *who = "P_SetupLevel")
    {
        return std::string(who) + ": lump " + lump + " of " + dir.file("level.wad") + " (" + map + "): " + faults +
               ".\n";
    }

    TempDir dir;
    std::string out;
    std::string err;
};

// Map objects in the thinker list, in order.
std::vector<mobj_t *> MapObjects()
{
    std::vector<mobj_t *> found;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker)
        {
            found.push_back(reinterpret_cast<mobj_t *>(t));
        }
    }
    return found;
}

// ---- Loading in each node format ----

struct format_case_t
{
    nodes_t format;
    const char *label;
};

class NodeFormatTest : public LevelTest, public ::testing::WithParamInterface<format_case_t>
{
};

TEST_P(NodeFormatTest, TwoRoomsLoadAsBuilt)
{
    two_rooms_t rooms = MakeTwoRooms();
    PutBsp(rooms.map, rooms.bsp, GetParam().format, 6);
    LoadMap(rooms.map);
    SetupLevel();

    EXPECT_EQ(numvertexes, 6);
    EXPECT_EQ(numsectors, 2);
    EXPECT_EQ(numsides, 8);
    EXPECT_EQ(numlines, 7);
    EXPECT_EQ(numsegs, 8);
    EXPECT_EQ(numsubsectors, 2);
    EXPECT_EQ(numnodes, 1);

    EXPECT_EQ(R_PointInSubsector(100 << FRACBITS, 100 << FRACBITS)->sector, &sectors[0]);
    EXPECT_EQ(R_PointInSubsector(400 << FRACBITS, 100 << FRACBITS)->sector, &sectors[1]);

    // Seg 4 is the far side of the shared wall: room 1 in front, room 0
    // behind; its angle points up the wall.
    EXPECT_EQ(segs[4].front_sector, &sectors[1]);
    EXPECT_EQ(segs[4].back_sector, &sectors[0]);
    // VORNIX segs get their angle from the vertexes: one less on the axes.
    EXPECT_NEAR(static_cast<double>(segs[4].angle), static_cast<double>(ANG90), 1.0);
    EXPECT_NEAR(static_cast<double>(segs[2].angle), static_cast<double>(ANG270), 1.0);
    EXPECT_EQ(segs[3].offset, 0);
    EXPECT_EQ(segs[0].length, 128 << FRACBITS);

    // Both rooms list their four lines, the shared one in each.
    EXPECT_EQ(totallines, 8);
    ASSERT_EQ(sectors[1].line_count, 4);
    EXPECT_EQ(sectors[1].lines[0], &lines[3]);
    EXPECT_EQ(sectors[0].sound_origin.x, 128 << FRACBITS);
    EXPECT_EQ(sectors[1].sound_origin.x, 384 << FRACBITS);

    if (GetParam().format == nodes_t::znod)
    {
        EXPECT_NE(err.find("P_LoadNodes: VORNIX nodes compression ratio "), std::string::npos) << err;
    }

    ASSERT_NE(players[0].mobj, nullptr);
    EXPECT_EQ(players[0].mobj->x, 128 << FRACBITS);
    EXPECT_EQ(players[0].mobj->y, 128 << FRACBITS);

    EXPECT_TRUE(std::regex_match(out, std::regex(std::string("P_SetupLevel: E1M1, Zarn format \\(") +
                                                 GetParam().label + "\\), loaded in [0-9]+ ms\\.\n")))
        << out;
}

void PrintTo(const format_case_t &c, std::ostream *os)
{
    static const char *const names[] = {"Classic", "DeePBSP", "XNOD", "ZNOD"};
    *os << names[static_cast<int>(c.format)];
}

INSTANTIATE_TEST_SUITE_P(Formats, NodeFormatTest,
                         ::testing::Values(format_case_t{nodes_t::classic, "BSP"},
                                           format_case_t{nodes_t::deep, "DeePBSP"},
                                           format_case_t{nodes_t::xnod, "VORNIX"},
                                           format_case_t{nodes_t::znod, "compressed VORNIX"}));

TEST_F(LevelTest, MapWithoutNodesAndOneSubsectorLoads)
{
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    LoadMap(MakeSquareRoom(), "MAP01");
    SetupLevel(1, 1);

    EXPECT_EQ(numnodes, 0);
    EXPECT_EQ(R_PointInSubsector(5 << FRACBITS, 5 << FRACBITS), &subsectors[0]);
    EXPECT_NE(err.find(Line("NODES", "MAP01", "no nodes, which a map of one subsector does without (0 nodes)")),
              std::string::npos)
        << err;
    EXPECT_EQ(out.rfind("P_SetupLevel: MAP01, Zarn format (no nodes), loaded in ", 0), 0u) << out;
}

TEST_F(LevelTest, VornixExtraVertexesExtendOrReplaceTheTable)
{
    two_rooms_t rooms = MakeTwoRooms();

    // Original 6 plus one: a new, longer table; lines follow it.
    PutBsp(rooms.map, rooms.bsp, nodes_t::xnod, 6, {100 << FRACBITS, 7 << FRACBITS});
    LoadMap(rooms.map);
    SetupLevel();
    ASSERT_EQ(numvertexes, 7);
    EXPECT_EQ(vertexes[6].x, 100 << FRACBITS);
    EXPECT_EQ(vertexes[6].draw_y, 7 << FRACBITS);
    for (int i = 0; i < numlines; ++i)
    {
        EXPECT_TRUE(lines[i].v1 >= vertexes && lines[i].v1 < vertexes + numvertexes);
        EXPECT_TRUE(lines[i].v2 >= vertexes && lines[i].v2 < vertexes + numvertexes);
    }
    EXPECT_EQ(lines[5].v2->x, 512 << FRACBITS);

    // Original 5 plus one equals the VERTEXES count: written in place, so
    // the lines that use vertex 5 now end at the stream's vertex.
    PutBsp(rooms.map, rooms.bsp, nodes_t::znod, 5, {500 << FRACBITS, 10 << FRACBITS});
    LoadMap(rooms.map);
    SetupLevel();
    ASSERT_EQ(numvertexes, 6);
    EXPECT_EQ(lines[5].v2, &vertexes[5]);
    EXPECT_EQ(lines[5].v2->x, 500 << FRACBITS);
    EXPECT_EQ(lines[5].v2->y, 10 << FRACBITS);
}

TEST_F(LevelTest, ClassicNodeChildrenPastTheSubsectorsBecomeSubsectorZero)
{
    two_rooms_t rooms = MakeTwoRooms();
    rooms.bsp.nodes[0].children[0] = LEAF | 5;   // written as 0x8005
    rooms.bsp.nodes[0].children[1] = 0xFFFF;     // no child
    PutBsp(rooms.map, rooms.bsp, nodes_t::classic);
    LoadMap(rooms.map);
    SetupLevel();

    EXPECT_EQ(nodes[0].children[0], static_cast<int32_t>(LEAF));
    EXPECT_EQ(nodes[0].children[1], -1);
    EXPECT_EQ(R_PointInSubsector(100 << FRACBITS, 100 << FRACBITS), &subsectors[0]);
}

TEST_F(LevelTest, MirelFormatLinesAreReadWhenTheMapHasBehavior)
{
    two_rooms_t rooms = MakeTwoRooms();
    PutBsp(rooms.map, rooms.bsp, nodes_t::classic);

    // 16-byte lines: v1, v2, flags, special byte, five argument bytes,
    // right side, left side.
    std::string lines16;
    for (size_t i = 0; i < rooms.map.linedefs.size(); ++i)
    {
        const wad_linedef_t &l = rooms.map.linedefs[i];
        AppendInt16(lines16, l.v1);
        AppendInt16(lines16, l.v2);
        AppendInt16(lines16, l.flags);
        lines16.push_back(static_cast<char>(i == 5 ? 200 : i == 4 ? 11 : 0));
        lines16.append("\x09\x00\x00\x00\x00", 5);  // the first argument looks like a tag
        AppendInt16(lines16, l.right);
        AppendInt16(lines16, l.left);
    }
    LoadWad([&](WadWriter &wad) {
        AddMapLumps(wad, "E1M1", rooms.map, lines16);
        wad.Add("BEHAVIOR", std::string(16, '\0'));
    });
    SetupLevel();

    EXPECT_EQ(numlines, 7);
    EXPECT_EQ(lines[4].special, 11);
    EXPECT_EQ(lines[4].tag, 0);
    EXPECT_EQ(lines[3].back_sector, &sectors[1]);
    EXPECT_EQ(lines[4].sound_origin.z, 0);
    EXPECT_NE(err.find(Line("LINEDEFS", "E1M1",
                            "lines with an unknown special, which does nothing (line 5, special 200)")),
              std::string::npos)
        << err;
    EXPECT_EQ(out.rfind("P_SetupLevel: E1M1, Mirel format (BSP), loaded in ", 0), 0u) << out;
}

TEST_F(LevelTest, LineDefsReportOddSpecialsAndSetScrollersAndSkies)
{
    two_rooms_t rooms = MakeTwoRooms();
    PutBsp(rooms.map, rooms.bsp, nodes_t::classic);
    rooms.map.linedefs[0].special = 48;   // scrolling wall, needs no tag
    rooms.map.linedefs[1].special = 200;  // unknown, and untagged
    rooms.map.linedefs[5].special = 271;  // sky transfer to tag 7
    rooms.map.linedefs[5].tag = 7;
    rooms.map.sectors[1].tag = 7;
    rooms.map.linedefs[6].right = NO_SIDE;  // replaced by side 0
    LoadMap(rooms.map);
    SetupLevel();

    // Every fault of the lump in one line naming it, its file and its map.
    EXPECT_EQ(err, Line("LINEDEFS", "E1M1",
                        "lines with an unknown special, which does nothing (line 1, special 200); special lines "
                        "without a tag, which reach no sector (line 1); lines without a first side, given side 0 "
                        "(line 6)"));
    // The map loaded again (the title loop comes round): not told again.
    SetupLevel();
    EXPECT_EQ(err, "");
    EXPECT_EQ(lines[6].side_num[0], 0);
    EXPECT_EQ(lines[6].front_sector, &sectors[0]);

    ASSERT_EQ(numlinespecials, 1);
    EXPECT_EQ(linespeciallist[0], &lines[0]);
    EXPECT_EQ(sectors[0].sky, 0);
    EXPECT_EQ(static_cast<uint32_t>(sectors[1].sky), 0x80000005u);

    // Slope types and boxes of a vertical and a horizontal line.
    EXPECT_EQ(lines[0].slope_type, ST_VERTICAL);
    EXPECT_EQ(lines[1].slope_type, ST_HORIZONTAL);
    EXPECT_EQ(lines[2].bbox[BOXLEFT], 0);
    EXPECT_EQ(lines[2].bbox[BOXRIGHT], 256 << FRACBITS);
    EXPECT_EQ(lines[0].sound_origin.y, 128 << FRACBITS);
    EXPECT_EQ(lines[0].sound_origin.z, 64 << FRACBITS);
}

TEST_F(LevelTest, SectorSpecialsAtLevelStart)
{
    struct special_case_t
    {
        int16_t special;
        int32_t version;
        int16_t after;
        int32_t secrets;
    };
    const special_case_t cases[] = {
        {1, version_zarn_1_9, 0, 0},  {2, version_zarn_1_9, 0, 0},  {3, version_zarn_1_9, 0, 0},
        {4, version_zarn_1_9, 4, 0},  {8, version_zarn_1_9, 0, 0},  {9, version_zarn_1_9, 9, 1},
        {10, version_zarn_1_9, 0, 0}, {12, version_zarn_1_9, 0, 0}, {13, version_zarn_1_9, 0, 0},
        {14, version_zarn_1_9, 0, 0}, {17, version_zarn_1_9, 0, 0}, {17, version_zarn_1_2, 17, 0},
        {5, version_zarn_1_9, 5, 0},
    };
    for (const special_case_t &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "special " << c.special << " version " << c.version);
        gameversion = static_cast<gameversion_t>(c.version);
        two_rooms_t rooms = MakeTwoRooms();
        PutBsp(rooms.map, rooms.bsp, nodes_t::classic);
        rooms.map.sectors[1].special = c.special;
        LoadMap(rooms.map);
        SetupLevel();
        EXPECT_EQ(sectors[1].special, c.after);
        EXPECT_EQ(totalsecret, c.secrets);
    }
}

// A floor special the game does not know is a fault of the map's SECTORS
// lump, met when a player stands on it: told once for the lump, and not
// at all when the load told of the lump already.
TEST_F(LevelTest, UnknownFloorSpecialsAreToldOnceForTheSectorsLump)
{
    wad_map_t room = MakeSquareRoom();
    LoadMap(room);
    SetupLevel();
    ASSERT_NE(players[0].mobj, nullptr);
    sectors[0].special = 98;
    ::testing::internal::CaptureStderr();
    P_PlayerInSpecialSector(&players[0]);
    P_PlayerInSpecialSector(&players[0]);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              Line("SECTORS", "E1M1", "sectors of an unknown special, which does nothing (sector 0, special 98)",
                   "P_PlayerInSpecialSector"));

    room.sectors[0].floor_flat = "NOSUCH";
    LoadMap(room);
    SetupLevel();
    EXPECT_NE(err.find(Line("SECTORS", "E1M1",
                            "sectors naming a flat no file holds, given the sky flat (sector 0, NOSUCH)")),
              std::string::npos)
        << err;
    sectors[0].special = 98;
    ::testing::internal::CaptureStderr();
    P_PlayerInSpecialSector(&players[0]);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(LevelTest, TwoSidedLineWithoutLeftSideGetsTheNullSectorOrNone)
{
    // Line 0 of the square room says two-sided but has no left side.
    wad_map_t room = MakeSquareRoom();
    room.linedefs[0].flags = 4;
    LoadMap(room);
    SetupLevel();
    EXPECT_EQ(segs[0].back_sector, nullptr);
    EXPECT_NE(err.find(Line("LINEDEFS", "E1M1", "two-sided lines without a second side, drawn one-sided (line 0)")),
              std::string::npos)
        << err;

    // Without a middle texture the seg gets the null sector, whose heights
    // come from the emulated memory.
    room.sidedefs[0].middle = "-";
    LoadMap(room);
    SetupLevel();
    ASSERT_NE(segs[0].back_sector, nullptr);
    int32_t floor = 0;
    int32_t ceiling = 0;
    I_GetMemoryValue(0, &floor);
    I_GetMemoryValue(4, &ceiling);
    EXPECT_EQ(segs[0].back_sector->floor_height, floor);
    EXPECT_EQ(segs[0].back_sector->ceiling_height, ceiling);
    EXPECT_EQ(err.find("two-sided lines"), std::string::npos);
}

TEST_F(LevelTest, SectorsAndSidesTakeTheirFlatsAndTextures)
{
    wad_map_t room = MakeSquareRoom();
    room.sectors[0].ceiling_flat = "NOSUCH";
    room.sidedefs[1].upper = "MISSING";
    room.sidedefs[2].lower = "-";
    room.sidedefs[3].x_offset = 12;
    LoadMap(room);
    SetupLevel();

    EXPECT_EQ(sectors[0].floor_pic, 0);                 // FLOOR is the first flat
    EXPECT_EQ(sectors[0].ceiling_pic, skyflatnum);      // unknown: the sky flat
    EXPECT_EQ(skyflatnum, 2);
    EXPECT_NE(err.find(Line("SECTORS", "E1M1",
                            "sectors naming a flat no file holds, given the sky flat (sector 0, NOSUCH)")),
              std::string::npos)
        << err;
    EXPECT_NE(err.find(Line("SIDEDEFS", "E1M1",
                            "sides naming a texture no texture lump defines, drawn without it (side 1, MISSING)")),
              std::string::npos)
        << err;
    EXPECT_EQ(sides[0].mid_texture, 1);
    EXPECT_EQ(sides[1].top_texture, 0);
    EXPECT_EQ(sides[2].bottom_texture, 0);
    EXPECT_EQ(sides[3].texture_offset, 12 << FRACBITS);
    EXPECT_EQ(sides[3].scroll_offset, 12 << FRACBITS);
    EXPECT_EQ(textureheight[1], 128 << FRACBITS);
    EXPECT_EQ(sectors[0].sound_origin.z, 64 << FRACBITS);
    EXPECT_EQ(sectors[0].old_gametic, -1);
    EXPECT_EQ(sectors[0].interp_ceiling_height, 128 << FRACBITS);
}

// ---- Blockmap ----

TEST_F(LevelTest, BlockmapIsLoadedAndWidened)
{
    // Origin (-128, 0), 3 x 2 cells that all share the list at word
    // 0x8000: the offset stays positive and the 0xFFFF end reads as -1.
    std::string lump;
    AppendInt16(lump, -128);
    AppendInt16(lump, 0);
    AppendInt16(lump, 3);
    AppendInt16(lump, 2);
    for (int i = 0; i < 6; ++i)
    {
        AppendInt16(lump, 0x8000);
    }
    lump.resize(0x8000 * 2, '\0');
    AppendInt16(lump, 0);
    AppendInt16(lump, 2);
    AppendInt16(lump, 0xFFFF);

    wad_map_t room = MakeSquareRoom();
    room.blockmap = lump;
    LoadMap(room);
    SetupLevel();

    EXPECT_EQ(bmaporgx, -128 * FRACUNIT);
    EXPECT_EQ(bmaporgy, 0);
    EXPECT_EQ(bmapwidth, 3);
    EXPECT_EQ(bmapheight, 2);
    EXPECT_EQ(blockmap[5], 0x8000);
    EXPECT_EQ(blockmaplump[0x8000 + 1], 2);
    EXPECT_EQ(blockmaplump[0x8000 + 2], -1);
    // The player at (128, 128) is linked into cell (2, 1).
    EXPECT_EQ(blocklinks[5], players[0].mobj);
}

TEST_F(LevelTest, BlockmapIsBuiltWhenMissingOrAskedFor)
{
    // A 64-unit room: one cell holding the four lines, newest first, after
    // the shared empty list.
    wad_map_t room = MakeSquareRoom(64);
    const std::vector<int32_t> expected = {7, 0, -1, 0, 3, 2, 1, 0, -1};
    for (const std::string &lump : {std::string("1234567"), std::string(), std::string(131072, '\0')})
    {
        room.blockmap = lump;
        LoadMap(room);
        SetupLevel();
        EXPECT_EQ(bmapwidth, 1);
        EXPECT_EQ(bmapheight, 1);
        EXPECT_EQ(std::vector<int32_t>(blockmaplump + 4, blockmaplump + 4 + expected.size()), expected);
    }

    // "-blockmap" builds even when the map has a good one. The two rooms
    // span 5 x 3 cells; cell (1, 1) lies inside room 0, crossed by no line,
    // and points at the shared empty list after the 15 offsets.
    SetArgs({"test", "-nogui", "-blockmap"});
    two_rooms_t rooms = MakeTwoRooms();
    PutBsp(rooms.map, rooms.bsp, nodes_t::classic);
    LoadMap(rooms.map);
    SetupLevel();
    EXPECT_EQ(bmapwidth, 5);
    EXPECT_EQ(bmapheight, 3);
    EXPECT_EQ(blockmap[1 * 5 + 1], 15 + 4);
    EXPECT_EQ(blockmaplump[19], 0);
    EXPECT_EQ(blockmaplump[20], -1);
    // Cell (2, 0) holds the shared wall (line 3) and the bottom walls of
    // both rooms that run through it, in reverse line order after the 0.
    const int32_t *list = blockmaplump + blockmap[2];
    EXPECT_EQ(std::vector<int32_t>(list, list + 5), (std::vector<int32_t>{0, 6, 3, 2, -1}));
    // The rooms' blockmap boxes widen by 32 units and stay on the map.
    EXPECT_EQ(sectors[0].block_box[BOXLEFT], 0);
    EXPECT_EQ(sectors[0].block_box[BOXRIGHT], 2);
    EXPECT_EQ(sectors[1].block_box[BOXLEFT], 1);
    EXPECT_EQ(sectors[1].block_box[BOXRIGHT], 4);
    EXPECT_EQ(sectors[1].block_box[BOXTOP], 2);
}

// Lines of 32768 units and more, whose 16.16 lengths do not fit 32 bits:
// the built blockmap lists each only in cells its bounding box touches,
// and the four walls of a 40000-unit room fill exactly the 313 cells
// along each side.
TEST_F(LevelTest, BuiltBlockmapFollowsLinesTooLongForTheirFixedPointLength)
{
    wad_map_t map;
    map.vertexes = {{-20000, -20000}, {-20000, 20000}, {20000, 20000}, {20000, -20000}};
    for (uint16_t i = 0; i < 4; ++i)
    {
        map.linedefs.push_back({i, static_cast<uint16_t>((i + 1) % 4), 1, 0, 0, i, NO_SIDE});
        map.sidedefs.push_back({0, 0, "-", "-", "WALL", 0});
    }
    // The diagonals, both ways: every length component wraps.
    map.linedefs.push_back({3, 1, 1, 0, 0, 4, NO_SIDE});
    map.linedefs.push_back({2, 0, 1, 0, 0, 5, NO_SIDE});
    map.sidedefs.push_back({0, 0, "-", "-", "WALL", 0});
    map.sidedefs.push_back({0, 0, "-", "-", "WALL", 0});
    map.sectors = {{0, 128, "FLOOR", "CEIL", 160, 0, 0}};
    map.things = {{0, 0, 0, 1, 7}};
    const int16_t angles[4] = {0x4000, 0, -0x4000, -0x8000};
    for (int i = 0; i < 4; ++i)
    {
        for (int32_t v : {static_cast<int32_t>(map.linedefs[i].v1), static_cast<int32_t>(map.linedefs[i].v2),
                          static_cast<int32_t>(angles[i]), i, 0, 0})
        {
            AppendInt16(map.segs, v);
        }
    }
    AppendInt16(map.ssectors, 4);
    AppendInt16(map.ssectors, 0);
    map.reject = std::string(1, '\0');
    LoadMap(map);
    SetupLevel();

    ASSERT_EQ(bmapwidth, 313);
    ASSERT_EQ(bmapheight, 313);
    std::vector<int> cells_of(map.linedefs.size(), 0);
    for (int32_t b = 0; b < bmapwidth * bmapheight; ++b)
    {
        const int32_t cx = b % bmapwidth, cy = b / bmapwidth;
        for (const int32_t *entry = blockmaplump + blockmap[b] + 1; *entry != -1; ++entry)
        {
            ASSERT_GE(*entry, 0);
            ASSERT_LT(*entry, numlines);
            ++cells_of[static_cast<size_t>(*entry)];
            // The cell touches the line's bounding box.
            const line_t *line = &lines[*entry];
            auto cell = [](fixed_t v, fixed_t origin) {
                return static_cast<int32_t>((static_cast<int64_t>(v) - origin) >> 23);
            };
            const int32_t left = cell(line->bbox[BOXLEFT], bmaporgx);
            const int32_t right = cell(line->bbox[BOXRIGHT], bmaporgx);
            const int32_t bottom = cell(line->bbox[BOXBOTTOM], bmaporgy);
            const int32_t top = cell(line->bbox[BOXTOP], bmaporgy);
            EXPECT_TRUE(cx >= left && cx <= right && cy >= bottom && cy <= top)
                << "line " << *entry << " in cell (" << cx << ", " << cy << ")";
        }
    }
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cells_of[static_cast<size_t>(i)], 313) << "wall " << i;
    }
    for (int i = 4; i < 6; ++i)
    {
        // A diagonal crosses each column and row once, and through corners.
        EXPECT_GE(cells_of[static_cast<size_t>(i)], 313) << "diagonal " << i;
        EXPECT_LE(cells_of[static_cast<size_t>(i)], 2 * 313) << "diagonal " << i;
    }
}

// ---- Reject ----

TEST_F(LevelTest, ShortRejectIsPadded)
{
    // Two sectors need one byte; with none, the first pad byte is the low
    // byte of totallines x 4 + 24.
    two_rooms_t rooms = MakeTwoRooms();
    PutBsp(rooms.map, rooms.bsp, nodes_t::classic);
    rooms.map.reject.clear();
    LoadMap(rooms.map);
    SetupLevel();
    EXPECT_EQ(rejectmatrix[0], 8 * 4 + 24);
}

// ---- Things ----

TEST_F(LevelTest, ThingsSpawnByTheirPlacementRules)
{
    wad_map_t room = MakeSquareRoom(1024);
    room.things = {
        {512, 512, 0, 1, 0},        // player start with no skill bits: still taken
        {100, 100, 0, 3004, 2},     // monster on skill 2
        {110, 100, 0, 3004, 1},     // easy only: skipped on skill 2
        {120, 100, 0, 3004, 4},     // hard only: skipped
        {130, 100, 50, 3004, 2 | 8}, // 45 degrees, deaf
        {140, 100, -50, 3004, 2},    // -45 degrees
        {150, 100, 0, 2014, 7},      // an item
        {160, 100, 0, 2014, 7 | 16}, // network only: skipped
        {170, 100, 0, 40, 7},        // blue skull key
        {180, 100, 0, 12345, 7},     // unknown type
        {190, 100, 0, 0, 7},         // type 0: skipped
    };
    for (int i = 0; i < 11; ++i)
    {
        room.things.push_back({static_cast<int16_t>(200 + i), 300, 0, 11, 0});  // deathmatch starts
    }
    LoadMap(room);
    SetupLevel();

    std::vector<mobj_t *> objects = MapObjects();
    ASSERT_EQ(objects.size(), 6u);
    EXPECT_EQ(objects[0]->player, &players[0]);
    EXPECT_EQ(objects[0]->x, 512 << FRACBITS);
    EXPECT_EQ(objects[1]->type, MT_POSSESSED);
    EXPECT_EQ(objects[1]->spawn_point.x, 100);
    EXPECT_EQ(objects[2]->angle, ANG45);
    EXPECT_NE(objects[2]->flags & MF_AMBUSH, 0);
    EXPECT_EQ(objects[3]->angle, 0u - ANG45);
    EXPECT_EQ(objects[3]->flags & MF_AMBUSH, 0);
    EXPECT_EQ(objects[4]->spawn_point.type, 2014);
    EXPECT_EQ(objects[5]->sprite, SPR_BSKU);

    EXPECT_EQ(totalkills, 3);
    EXPECT_EQ(totalitems, 1);
    EXPECT_EQ(st_keyorskull[0], 3);
    EXPECT_EQ(deathmatch_p - deathmatchstarts, 10);
    EXPECT_EQ(playerstarts[0].x, 512);
    EXPECT_NE(err.find(Line("THINGS", "E1M1", "things of an unknown type, not spawned (type 12345 at (180, 100))")),
              std::string::npos)
        << err;

    // Monsters start somewhere within their spawn state's duration.
    const int32_t spawn_tics = states[mobjinfo[MT_POSSESSED].spawn_state].tics;
    ASSERT_GT(spawn_tics, 0);
    EXPECT_GE(objects[1]->tics, 1);
    EXPECT_LE(objects[1]->tics, spawn_tics);
}

TEST_F(LevelTest, SkillLevelsSelectThingsByTheirBits)
{
    // Things carrying only bit 1, 2 or 4; which of them each skill spawns.
    wad_map_t room = MakeSquareRoom(1024);
    room.things = {{512, 512, 0, 1, 7}, {100, 100, 0, 2014, 1}, {200, 100, 0, 2014, 2},
                   {300, 100, 0, 2014, 4}};
    const int16_t expected_x[5] = {100, 100, 200, 300, 300};
    for (int skill = 0; skill <= 4; ++skill)
    {
        SCOPED_TRACE(skill);
        gameskill = skill;
        LoadMap(room);
        SetupLevel();
        std::vector<mobj_t *> objects = MapObjects();
        ASSERT_EQ(objects.size(), 2u);
        EXPECT_EQ(objects[1]->spawn_point.x, expected_x[skill]);
    }
}

TEST_F(LevelTest, MonstersAndDeathmatchFilterThings)
{
    // Without monsters: countable monsters and the lost soul stay out.
    nomonsters = 1;
    wad_map_t room = MakeSquareRoom(1024);
    room.things = {{512, 512, 0, 1, 7}, {100, 100, 0, 3004, 7}, {200, 100, 0, 3006, 7},
                   {300, 100, 0, 2014, 7}};
    LoadMap(room);
    SetupLevel();
    std::vector<mobj_t *> objects = MapObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[1]->spawn_point.type, 2014);
    EXPECT_EQ(totalkills, 0);

    // Deathmatch: things marked not-in-deathmatch (the blue key) stay out,
    // and the player comes in at a deathmatch start after the things.
    nomonsters = 0;
    deathmatch = 1;
    room.things = {{512, 512, 0, 1, 7}, {100, 100, 0, 5, 7}, {300, 100, 0, 2014, 7}};
    for (int16_t i = 0; i < 4; ++i)
    {
        room.things.push_back({static_cast<int16_t>(600 + 50 * i), 600, 0, 11, 7});
    }
    LoadMap(room);
    SetupLevel();
    objects = MapObjects();
    ASSERT_EQ(objects.size(), 2u);
    EXPECT_EQ(objects[0]->spawn_point.type, 2014);
    EXPECT_EQ(objects[1]->player, &players[0]);
    EXPECT_EQ(objects[1]->y, 600 << FRACBITS);
    EXPECT_EQ(playerstarts[0].x, 512);
}

TEST_F(LevelTest, ThingTicsDrawOneSimulationNumberEach)
{
    // A thing whose spawn state lasts some tics against one whose spawn
    // state lasts forever: the first costs exactly one more draw.
    int16_t forever = 0;
    for (int i = 0; i < NUMMOBJTYPES && forever == 0; ++i)
    {
        const mobjinfo_t &info = mobjinfo[i];
        if (info.editor_number > 4 && info.editor_number != 11 && states[info.spawn_state].tics == -1)
        {
            forever = static_cast<int16_t>(info.editor_number);
        }
    }
    ASSERT_NE(forever, 0);
    ASSERT_GT(states[mobjinfo[MT_POSSESSED].spawn_state].tics, 0);

    auto draws = [&](int16_t type) {
        wad_map_t room = MakeSquareRoom(1024);
        room.things = {{512, 512, 0, 1, 7}, {100, 100, 0, type, 7}};
        LoadMap(room);
        const int before = p_rndindex;
        SetupLevel();
        return (p_rndindex - before + 256) % 256;
    };
    EXPECT_EQ(draws(3004) - draws(forever), 1);
}

TEST_F(LevelTest, LevelNamesOutsideTheTablesAreUnknown)
{
    wad_map_t room = MakeSquareRoom();
    LoadMap(room, "E9M9");
    SetupLevel(9, 9);
    EXPECT_STREQ(level_name, "UNKNOWN LEVEL");
    EXPECT_EQ(out.rfind("P_SetupLevel: E9M9, ", 0), 0u) << out;

    LoadMap(room, "E1M1");
    SetupLevel(1, 1);
    EXPECT_STRNE(level_name, "UNKNOWN LEVEL");

    gamemode = mode_commercial;
    gamemission = mission_qrb;
    LoadMap(room, "MAP33");
    SetupLevel(1, 33);
    EXPECT_STREQ(level_name, "UNKNOWN LEVEL");
}

TEST_F(LevelTest, RewindRestoreLoadsSilently)
{
    LoadMap(MakeSquareRoom());
    rewind_restoring = 1;
    SetupLevel();
    EXPECT_EQ(out, "");
}

// ---- Malformed maps ----

struct bad_map_t
{
    const char *name;
    nodes_t format;
    // Changes to the map records and BSP before the lumps are written, and
    // to the written lumps.
    std::function<void(two_rooms_t &)> edit;
    std::function<void(wad_map_t &)> edit_lumps;
    const char *message;  // regular expression
};

void PrintTo(const bad_map_t &c, std::ostream *os)
{
    *os << c.name;
}

class BadMapTest : public LevelTest, public ::testing::WithParamInterface<bad_map_t>
{
};

TEST_P(BadMapTest, StopsWithAMessage)
{
    const bad_map_t &c = GetParam();
    two_rooms_t rooms = MakeTwoRooms();
    if (c.edit)
    {
        c.edit(rooms);
    }
    PutBsp(rooms.map, rooms.bsp, c.format, 6);
    if (c.edit_lumps)
    {
        c.edit_lumps(rooms.map);
    }
    LoadMap(rooms.map);
    EXPECT_EXIT(P_SetupLevel(1, 1), ::testing::ExitedWithCode(255), c.message);
}

std::string BlockmapLump(std::vector<int32_t> words)
{
    std::string out;
    for (int32_t w : words)
    {
        AppendInt16(out, w);
    }
    return out;
}

const bad_map_t bad_maps[] = {
    {"LineVertex", nodes_t::classic, [](two_rooms_t &r) { r.map.linedefs[1].v2 = 99; }, nullptr,
     "P_LoadLineDefs: linedef 1 references a non-existent vertex 99 \\(LINEDEFS of E1M1, lump [0-9]+ in .+\\.wad\\)"},
    {"LineSide", nodes_t::classic, [](two_rooms_t &r) { r.map.linedefs[4].left = 50; }, nullptr,
     "P_LoadLineDefs: linedef 4 references a non-existent sidedef 50"},
    {"SideSector", nodes_t::classic, [](two_rooms_t &r) { r.map.sidedefs[2].sector = 7; }, nullptr,
     "P_LoadSideDefs: sidedef 2 references a non-existent sector 7 \\(SIDEDEFS of E1M1"},
    {"NoSectors", nodes_t::classic, [](two_rooms_t &r) { r.map.sectors.clear(); }, nullptr,
     "P_LoadSectors: No sectors in map! \\(SECTORS of E1M1, lump [0-9]+ in .+\\.wad\\)"},
    {"SegVertex", nodes_t::classic, [](two_rooms_t &r) { r.bsp.segs[1].v2 = 40; }, nullptr,
     "P_LoadSegs: seg 1 references a non-existent vertex 40"},
    {"DeepSegVertex", nodes_t::deep, [](two_rooms_t &r) { r.bsp.segs[1].v1 = 0xFFFFFFFFu; }, nullptr,
     "P_LoadSegs: seg 1 references a non-existent vertex -1"},
    {"SegLine", nodes_t::classic, [](two_rooms_t &r) { r.bsp.segs[0].line = 9; }, nullptr,
     "P_LoadSegs: seg 0 references a non-existent linedef 9"},
    {"SegSideMissing", nodes_t::classic, [](two_rooms_t &r) { r.bsp.segs[5].side = 1; }, nullptr,
     "P_LoadSegs: linedef 4 for seg 5 references a non-existent sidedef 65535"},
    {"SegSideValue", nodes_t::xnod, [](two_rooms_t &r) { r.bsp.segs[5].side = 2; }, nullptr,
     "P_LoadSegs: seg 5 has side 2"},
    {"SubsectorRange", nodes_t::classic, [](two_rooms_t &r) { r.bsp.subsectors[1].first_seg = 6; },
     nullptr, "P_LoadSubsectors: subsector 1 takes segs 6 to 9, but there are 8"},
    {"EmptySubsector", nodes_t::classic, [](two_rooms_t &r) { r.bsp.subsectors[1].seg_count = 0; },
     nullptr, "P_GroupLines: Subsector 1 is not part of any sector!"},
    {"NoSubsectors", nodes_t::classic, nullptr, [](wad_map_t &m) { m.ssectors.clear(); },
     "P_LoadSubsectors: No subsectors in map! \\(SSECTORS of E1M1, lump [0-9]+ in .+\\.wad\\)"},
    {"DeepNoSubsectors", nodes_t::deep, nullptr, [](wad_map_t &m) { m.ssectors.resize(5); },
     "P_LoadSubsectors: No subsectors in map!"},
    {"NoNodes", nodes_t::classic, nullptr, [](wad_map_t &m) { m.nodes.clear(); },
     "P_LoadNodes: No nodes in map!"},
    {"DeepShortNodes", nodes_t::deep, nullptr, [](wad_map_t &m) { m.nodes.resize(31); },
     "P_LoadNodes: No nodes in map!"},
    {"NodeChild", nodes_t::classic, [](two_rooms_t &r) { r.bsp.nodes[0].children[0] = 3; }, nullptr,
     "P_LoadNodes: node 0 references a non-existent node 3"},
    {"NodeCycle", nodes_t::deep, [](two_rooms_t &r) { r.bsp.nodes[0].children[1] = 0; }, nullptr,
     "P_LoadNodes: the node tree loops back to node 0"},
    {"DeepNodeLeaf", nodes_t::deep, [](two_rooms_t &r) { r.bsp.nodes[0].children[1] = LEAF | 7; },
     nullptr, "P_LoadNodes: node 0 references a non-existent subsector 7"},
    {"VornixTruncated", nodes_t::xnod, nullptr, [](wad_map_t &m) { m.nodes.resize(m.nodes.size() - 3); },
     "P_LoadNodes: VORNIX nodes: 1 records of 32 bytes announced, but only 29 bytes left \\(NODES of E1M1"},
    {"VornixCountCut", nodes_t::xnod, nullptr, [](wad_map_t &m) { m.nodes.resize(14); },
     "P_LoadNodes: VORNIX nodes end early: 4 more bytes needed, 2 left \\(NODES of E1M1"},
    {"VornixHugeCount", nodes_t::xnod, nullptr, [](wad_map_t &m) { PutInt32(m.nodes, 12, 0x10000000); },
     "P_LoadNodes: VORNIX nodes: 268435456 records of 4 bytes announced"},
    {"VornixSegCount", nodes_t::xnod, nullptr, [](wad_map_t &m) { PutInt32(m.nodes, 4 + 8 + 4 + 4, 5); },
     "P_LoadNodes: Incorrect number of segs in VORNIX nodes!"},
    {"VornixOriginalVertexes", nodes_t::znod, nullptr,
     [](wad_map_t &m) { m.nodes = "ZNOD" + Deflate(std::string("\x63\0\0\0\0\0\0\0", 8)); },
     "P_LoadNodes: VORNIX nodes expect 99 original vertexes, the map has 6"},
    {"VornixNoSubsectors", nodes_t::xnod, nullptr,
     [](wad_map_t &m) { m.nodes = "XNOD" + std::string("\x06\0\0\0", 4) + std::string(8, '\0'); },
     "P_LoadNodes: No subsectors in map!"},
    {"ZnodGarbage", nodes_t::znod, nullptr, [](wad_map_t &m) { m.nodes = "ZNOD not a zlib stream"; },
     "P_LoadNodes: Error during VORNIX nodes decompression!"},
    {"ZnodCutShort", nodes_t::znod, nullptr, [](wad_map_t &m) { m.nodes.resize(m.nodes.size() / 2); },
     "P_LoadNodes: Error during VORNIX nodes decompression!"},
    {"BlockmapCells", nodes_t::classic, nullptr,
     [](wad_map_t &m) { m.blockmap = BlockmapLump({0, 0, 100, 100, 6, 0, -1}); },
     "P_LoadBlockMap: 100 x 100 cells need more words"},
    {"BlockmapOffset", nodes_t::classic, nullptr,
     [](wad_map_t &m) { m.blockmap = BlockmapLump({0, 0, 1, 1, 60, 0, 0xFFFF}); },
     "P_LoadBlockMap: cell 0 has the list offset 60 outside the lump"},
    {"BlockmapUnended", nodes_t::classic, nullptr,
     [](wad_map_t &m) { m.blockmap = BlockmapLump({0, 0, 1, 1, 5, 0, 1}); },
     "P_LoadBlockMap: the list of cell 0 has no end"},
    {"BlockmapLine", nodes_t::classic, nullptr,
     [](wad_map_t &m) { m.blockmap = BlockmapLump({0, 0, 1, 1, 5, 0, 50, 0xFFFF}); },
     "P_LoadBlockMap: a cell list names the non-existent linedef 50 \\(BLOCKMAP of E1M1"},
    {"PlayerStartMissing", nodes_t::classic, [](two_rooms_t &r) { r.map.things.clear(); }, nullptr,
     "P_LoadThings: Player 1 start missing \\(vanilla crashes here\\)"},
};

INSTANTIATE_TEST_SUITE_P(Maps, BadMapTest, ::testing::ValuesIn(bad_maps));

TEST_F(LevelTest, MissingMapLumpsAreFatal)
{
    LoadMap(MakeSquareRoom());
    EXPECT_EXIT(P_SetupLevel(1, 9), ::testing::ExitedWithCode(255), "W_GetNumForName: E1M9 not found!");

    // A marker near the end of the directory: its lumps are cut short.
    LoadWad([](WadWriter &wad) { wad.Add("E1M1").Add("THINGS", MakeThings({{64, 64, 0, 1, 7}})); });
    EXPECT_EXIT(P_SetupLevel(1, 1), ::testing::ExitedWithCode(255),
                "P_SetupLevel: map E1M1 in .+\\.wad is cut short: 1 of its 10 lumps follow its marker");
    LoadWad([](WadWriter &wad) { wad.Add("E1M1"); });
    EXPECT_EXIT(P_SetupLevel(1, 1), ::testing::ExitedWithCode(255),
                "P_SetupLevel: map E1M1 in .+\\.wad is cut short: 0 of its 10 lumps follow its marker");
}

TEST_F(LevelTest, DeathmatchNeedsFourStarts)
{
    deathmatch = 1;
    wad_map_t room = MakeSquareRoom(1024);
    room.things.push_back({100, 100, 0, 11, 7});
    LoadMap(room);
    EXPECT_EXIT(P_SetupLevel(1, 1), ::testing::ExitedWithCode(255), "Only 1 deathmatch spots, 4 required");
}

// ---- Steps on hand-made tables ----

TEST_F(LevelTest, RejectPaddingFollowsTheClassicMemory)
{
    LoadWad([](WadWriter &wad) { wad.Add("REJECT", std::string(5, '\x5A')); });
    const int32_t lump = W_GetNumForName("REJECT");

    // 10 sectors need 13 bytes: 8 are padded with totallines x 4 + 24 and
    // four zeros.
    numsectors = 10;
    totallines = 3;
    P_LoadReject(lump);
    EXPECT_EQ(std::vector<uint8_t>(rejectmatrix, rejectmatrix + 13),
              (std::vector<uint8_t>{0x5A, 0x5A, 0x5A, 0x5A, 0x5A, 36, 0, 0, 0, 0, 0, 0, 0}));

    // 20 sectors need 50: after the 16 known bytes the rest is 0, or 0xFF
    // with "-reject_pad_with_ff", and a warning says so.
    numsectors = 20;
    for (const bool ff : {false, true})
    {
        SetArgs(ff ? std::vector<std::string>{"test", "-nogui", "-reject_pad_with_ff"}
                   : std::vector<std::string>{"test", "-nogui"});
        ::testing::internal::CaptureStderr();
        P_LoadReject(lump);
        // The warning names the lump and its file, the first time only: a
        // map loaded again is not warned about again.
        const std::string warning = ::testing::internal::GetCapturedStderr();
        if (!ff)
        {
            EXPECT_EQ(warning.rfind("PadRejectArray: REJECT lump too short to pad! (45 > 16) (", 0), 0u) << warning;
            EXPECT_NE(warning.find(".wad)\n"), std::string::npos) << warning;
        }
        else
        {
            EXPECT_EQ(warning, "");
        }
        const std::vector<uint8_t> known(rejectmatrix + 5, rejectmatrix + 21);
        EXPECT_EQ(known, (std::vector<uint8_t>{36, 0, 0, 0, 0, 0, 0, 0, 0x32, 0, 0, 0, 0x11, 0x4A, 0x1D, 0}));
        EXPECT_EQ(rejectmatrix[21], ff ? 0xFF : 0x00);
        EXPECT_EQ(rejectmatrix[49], ff ? 0xFF : 0x00);
    }

    // A long enough lump is used as it is.
    numsectors = 4;
    P_LoadReject(lump);
    EXPECT_EQ(rejectmatrix[1], 0x5A);
}

TEST(LevelSteps, SlimeTrailFixMovesSegVertexesOntoDiagonalLines)
{
    auto at = [](int x, int y) {
        vertex_t v{};
        v.x = v.draw_x = x << FRACBITS;
        v.y = v.draw_y = y << FRACBITS;
        return v;
    };
    // Line 0 runs from (0, 0) to (256, 128); vertex 2 lies just off it,
    // vertex 3 far off. Line 1 is horizontal with vertex 5 just off it.
    vertex_t v[6] = {at(0, 0), at(256, 128), at(128, 65), at(128, 100), at(300, 0), at(400, 1)};
    line_t l[2] = {};
    l[0].v1 = &v[0];
    l[0].v2 = &v[1];
    l[0].dx = 256 << FRACBITS;
    l[0].dy = 128 << FRACBITS;
    l[1].v1 = &v[4];
    l[1].v2 = &v[0];
    l[1].dx = -300 << FRACBITS;
    seg_t s[3] = {};
    s[0].v1 = &v[2];
    s[0].v2 = &v[1];
    s[0].line_def = &l[0];
    s[1].v1 = &v[3];
    s[1].v2 = &v[0];
    s[1].line_def = &l[0];
    s[2].v1 = &v[5];
    s[2].v2 = &v[0];
    s[2].line_def = &l[1];
    numsegs = 3;
    segs = s;

    P_RemoveSlimeTrails();

    // Projected onto y = x / 2, a fraction of a unit away.
    EXPECT_EQ(v[2].moved, 1);
    EXPECT_EQ(v[2].x, 128 << FRACBITS);
    EXPECT_NE(v[2].draw_x, v[2].x);
    EXPECT_NEAR(static_cast<double>(v[2].draw_y), v[2].draw_x / 2.0, 2.0);
    EXPECT_NEAR(v[2].draw_x / 65536.0, 128.4, 0.001);
    // More than 8 units: stays where the map has it.
    EXPECT_EQ(v[3].moved, 1);
    EXPECT_EQ(v[3].draw_x, v[3].x);
    EXPECT_EQ(v[3].draw_y, v[3].y);
    // The line's own ends are marked but never moved.
    EXPECT_EQ(v[1].moved, 1);
    EXPECT_EQ(v[1].draw_x, v[1].x);
    // A horizontal line leaves its segs' vertexes alone.
    EXPECT_EQ(v[5].moved, 0);
    EXPECT_EQ(v[5].draw_y, v[5].y);

    numsegs = 0;
    segs = nullptr;
}

TEST(LevelSteps, SegLengthsAnglesAndFakeContrast)
{
    auto at = [](int x, int y) {
        vertex_t v{};
        v.x = v.draw_x = x << FRACBITS;
        v.y = v.draw_y = y << FRACBITS;
        return v;
    };
    vertex_t v[5] = {at(0, 0), at(100, 0), at(0, 100), at(100, 36), at(100, 100)};
    seg_t s[5] = {};
    auto seg = [&](int i, int a, int b, angle_t angle) {
        s[i].v1 = &v[a];
        s[i].v2 = &v[b];
        s[i].angle = angle;
    };
    seg(0, 0, 1, 0);                // along x
    seg(1, 0, 2, ANG90);            // along y
    seg(2, 0, 3, 0);                // about 20 degrees, map angle 0
    seg(3, 0, 4, ANG45);            // diagonal
    seg(4, 0, 2, 0);                // drawn up the y axis, map angle 0
    numsegs = 5;
    segs = s;

    const int saved_contrast = vis_fake_contrast;
    const int saved_truecolor = vid_truecolor;
    const int32_t saved_bright = LIGHTBRIGHT;

    vis_fake_contrast = 1;
    vid_truecolor = 1;
    LIGHTBRIGHT = 16;
    P_SegLengths(false);

    EXPECT_EQ(s[0].length, 50 << FRACBITS);
    EXPECT_EQ(s[0].render_angle, 0u);
    EXPECT_EQ(s[0].fake_contrast, -16);
    EXPECT_EQ(s[1].fake_contrast, 16);
    // Within 30 degrees of the map angle the drawn angle is used.
    EXPECT_NEAR(s[2].render_angle / 4294967296.0 * 360.0, 19.8, 0.1);
    EXPECT_EQ(s[2].fake_contrast, -6);
    EXPECT_EQ(s[3].fake_contrast, 0);
    // 90 degrees off: the map angle wins.
    EXPECT_EQ(s[4].render_angle, 0u);

    // Palette mode: only the two axis-aligned extremes.
    vid_truecolor = 0;
    LIGHTBRIGHT = 1;
    P_SegLengths(true);
    EXPECT_EQ(s[0].fake_contrast, -1);
    EXPECT_EQ(s[1].fake_contrast, 1);
    EXPECT_EQ(s[2].fake_contrast, 0);
    EXPECT_EQ(s[0].length, 50 << FRACBITS);

    vis_fake_contrast = 0;
    P_SegLengths(true);
    EXPECT_EQ(s[0].fake_contrast, 0);
    EXPECT_EQ(s[1].fake_contrast, 0);

    vis_fake_contrast = saved_contrast;
    vid_truecolor = saved_truecolor;
    LIGHTBRIGHT = saved_bright;
    numsegs = 0;
    segs = nullptr;
}

TEST(LevelSteps, PointToAngleByOctant)
{
    viewx = 1000 << FRACBITS;
    viewy = -2000 << FRACBITS;
    EXPECT_EQ(R_PointToAngleSlope(viewx, viewy), 0u);
    for (const double degrees : {0.0, 10.0, 45.0, 80.0, 90.0, 100.0, 135.0, 170.0, 180.0, 190.0,
                                 225.0, 260.0, 270.0, 280.0, 315.0, 350.0})
    {
        SCOPED_TRACE(degrees);
        const double radians = degrees * M_PI / 180.0;
        const fixed_t x = viewx + static_cast<fixed_t>(lround(cos(radians) * 500 * FRACUNIT));
        const fixed_t y = viewy + static_cast<fixed_t>(lround(sin(radians) * 500 * FRACUNIT));
        const double got = R_PointToAngleSlope(x, y) / 4294967296.0 * 360.0;
        double diff = fabs(got - degrees);
        diff = diff > 180.0 ? 360.0 - diff : diff;
        EXPECT_LT(diff, 0.05);
        EXPECT_EQ(R_PointToAngleBrisko(x, y), R_PointToAngleSlope(x, y));
    }

    // Differences beyond 32 bits: the wrapped difference points the other
    // way, the halved one keeps the direction.
    viewx = -0x7FFF0000;
    viewy = 0;
    EXPECT_EQ(R_PointToAngleBrisko(0x7FFF0000, 0), 0u);
    EXPECT_EQ(R_PointToAngleSlope(0x7FFF0000, 0), ANG180 - 1);
}

TEST(LevelSteps, PointOnSideOfADiagonalPartition)
{
    node_t node{};
    node.dx = 64 << FRACBITS;  // partition from the origin to the north-east
    node.dy = 64 << FRACBITS;
    EXPECT_EQ(R_PointOnSide(10 << FRACBITS, -10 << FRACBITS, &node), 0);
    EXPECT_EQ(R_PointOnSide(-10 << FRACBITS, 10 << FRACBITS, &node), 1);
    EXPECT_EQ(R_PointOnSide(20 << FRACBITS, 20 << FRACBITS, &node), 1);  // on the line
    EXPECT_EQ(R_PointOnSide(30 << FRACBITS, 29 << FRACBITS, &node), 0);
    // Vertical and horizontal partitions by their direction.
    node_t up{};
    up.dy = FRACUNIT;
    EXPECT_EQ(R_PointOnSide(-1, 5, &up), 1);
    EXPECT_EQ(R_PointOnSide(1, 5, &up), 0);
    node_t west{};
    west.dx = -FRACUNIT;
    EXPECT_EQ(R_PointOnSide(5, -1, &west), 1);
    EXPECT_EQ(R_PointOnSide(5, 1, &west), 0);
}

// A zlib stream of count zero bytes, made without holding them all.
std::string DeflatedZeros(size_t count)
{
    z_stream zs{};
    deflateInit(&zs, 9);
    const std::string chunk(1 << 20, '\0');
    std::string out;
    char buffer[1 << 16];
    size_t left = count;
    for (;;)
    {
        const size_t take = left < chunk.size() ? left : chunk.size();
        left -= take;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(chunk.data()));
        zs.avail_in = static_cast<uInt>(take);
        int result;
        do
        {
            zs.next_out = reinterpret_cast<Bytef *>(buffer);
            zs.avail_out = sizeof(buffer);
            result = deflate(&zs, flush);
            out.append(buffer, sizeof(buffer) - zs.avail_out);
        } while (zs.avail_out == 0);
        if (result == Z_STREAM_END)
        {
            break;
        }
    }
    deflateEnd(&zs);
    return out;
}

TEST(LevelSteps, InflateGrowsAsNeededButNotWithoutLimit)
{
    SetArgs({"test", "-nogui"});
    // 300 kB from a few hundred bytes: far beyond 2.5 times the input.
    const std::string small = DeflatedZeros(300000);
    ASSERT_LT(small.size(), 1000u);
    size_t size = 0;
    ::testing::internal::CaptureStderr();
    uint8_t *out =
        W_InflateNodeStream(reinterpret_cast<const uint8_t *>(small.data()), small.size(), &size, "VORNIX", "test");
    const std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(size, 300000u);
    EXPECT_EQ(std::count(out, out + size, 0), 300000);
    EXPECT_EQ(err.rfind("P_LoadNodes: VORNIX nodes compression ratio ", 0), 0u);
    free(out);

    const std::string bomb = DeflatedZeros(VORNIX_MAX_INFLATED + 1);
    EXPECT_EXIT(W_InflateNodeStream(reinterpret_cast<const uint8_t *>(bomb.data()), bomb.size(), &size, "VORNIX",
                                    "NODES of E1M1"),
                ::testing::ExitedWithCode(255),
                "P_LoadNodes: VORNIX nodes inflate to more than 268435456 bytes \\(NODES of E1M1\\)");
}

}  // namespace
