// Extended node formats: the BSP of a room map rewritten as DeePBSP, as a
// Vornix stream and as a compressed Vornix stream loads into the same
// segs, subsectors and nodes as the classic lumps; Vornix vertexes extend
// or overwrite the vertex table; and short, inconsistent or undecodable
// node data is refused.

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_setup.h"
#include "test_args.h"

namespace
{

uint16_t U16(const std::string &s, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

void Put16(std::string &out, uint32_t v)
{
    AppendInt16(out, static_cast<int16_t>(static_cast<uint16_t>(v)));
}

// A node record's 24 bytes of partition and boxes, then both children
// widened to 32 bits.
std::string WideNodes(const std::string &classic)
{
    std::string out;
    for (size_t at = 0; at + 28 <= classic.size(); at += 28)
    {
        out += classic.substr(at, 24);
        for (int side = 0; side < 2; ++side)
        {
            const uint16_t child = U16(classic, at + 24 + 2 * side);
            const uint32_t wide = child & 0x8000 ? (child & 0x7FFFu) | 0x80000000u : child;
            AppendInt32(out, static_cast<int32_t>(wide));
        }
    }
    return out;
}

mirel_map_t DeepMap(mirel_map_t map)
{
    std::string ss, segs;
    for (size_t at = 0; at + 4 <= map.ssectors.size(); at += 4)
    {
        Put16(ss, U16(map.ssectors, at));
        AppendInt32(ss, U16(map.ssectors, at + 2));
    }
    for (size_t at = 0; at + 12 <= map.segs.size(); at += 12)
    {
        AppendInt32(segs, U16(map.segs, at));
        AppendInt32(segs, U16(map.segs, at + 2));
        segs += map.segs.substr(at + 4, 8);  // angle, line, side, offset
    }
    map.nodes = std::string("xNd4\0\0\0\0", 8) + WideNodes(map.nodes);
    map.ssectors = ss;
    map.segs = segs;
    return map;
}

// The Vornix stream of a classic map, with extra vertexes appended and
// kept vertexes taken from VERTEXES.
std::string VornixStream(const mirel_map_t &map, uint32_t kept, const std::vector<std::pair<int, int>> &extra)
{
    std::string out;
    AppendInt32(out, static_cast<int32_t>(kept));
    AppendInt32(out, static_cast<int32_t>(extra.size()));
    for (const auto &[x, y] : extra)
    {
        AppendInt32(out, x * 65536);
        AppendInt32(out, y * 65536);
    }
    AppendInt32(out, static_cast<int32_t>(map.ssectors.size() / 4));
    for (size_t at = 0; at + 4 <= map.ssectors.size(); at += 4)
    {
        AppendInt32(out, U16(map.ssectors, at));
    }
    AppendInt32(out, static_cast<int32_t>(map.segs.size() / 12));
    for (size_t at = 0; at + 12 <= map.segs.size(); at += 12)
    {
        AppendInt32(out, U16(map.segs, at));
        AppendInt32(out, U16(map.segs, at + 2));
        Put16(out, U16(map.segs, at + 6));
        out.push_back(static_cast<char>(U16(map.segs, at + 8)));
    }
    AppendInt32(out, static_cast<int32_t>(map.nodes.size() / 28));
    out += WideNodes(map.nodes);
    return out;
}

std::string Deflate(const std::string &data)
{
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

mirel_plan_t Rooms()
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {256, 0, 512, 128, 8, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
        {256, 128, 512, 256, 16, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
    };
    mirel_thing_t start;
    start.x = 128;
    start.y = 128;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

// What a loaded BSP is, by indexes and positions rather than pointers.
struct bsp_t
{
    std::vector<std::vector<int64_t>> segs, subsectors, nodes;
    bool operator==(const bsp_t &) const = default;
};

bsp_t Snapshot()
{
    bsp_t b;
    for (int i = 0; i < numsegs; ++i)
    {
        const seg_t &s = segs[i];
        b.segs.push_back({s.vertex1->x, s.vertex1->y, s.vertex2->x, s.vertex2->y, s.linedef - lines,
                          s.sidedef - sides, s.frontsector - sectors, s.backsector ? s.backsector - sectors : -1,
                          static_cast<int64_t>(s.angle), s.offset, s.length});
    }
    for (int i = 0; i < numsubsectors; ++i)
    {
        b.subsectors.push_back({subsectors[i].firstline, subsectors[i].numlines, subsectors[i].sector - sectors});
    }
    for (int i = 0; i < numnodes; ++i)
    {
        const node_t &n = nodes[i];
        b.nodes.push_back({n.x, n.y, n.dx, n.dy, n.bbox[0][0], n.bbox[1][3], n.children[0], n.children[1]});
    }
    return b;
}

class NodesTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetArgs({"test", "-nogui"}); }

    void Start(const mirel_map_t &map) { StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("nodes.wad")); }

    std::string Load(const mirel_map_t &map)
    {
        Start(map);
        return SetUpMirelLevel(1);
    }

    TempDir dir;
};

TEST_F(NodesTest, ExtendedFormatsLoadLikeTheClassicLumps)
{
    const mirel_map_t classic = BuildMirelMap(Rooms());
    Load(classic);
    const bsp_t expected = Snapshot();
    ASSERT_GT(numnodes, 0);

    const uint32_t kept = static_cast<uint32_t>(classic.vertexes.size());
    mirel_map_t xnod = classic, znod = classic;
    xnod.nodes = "XNOD" + VornixStream(classic, kept, {});
    znod.nodes = "ZNOD" + Deflate(VornixStream(classic, kept, {}));
    const struct
    {
        const char *format;
        mirel_map_t map;
    } cases[] = {{"DeePBSP", DeepMap(classic)}, {"Vornix", xnod}, {"compressed Vornix", znod}};
    for (const auto &c : cases)
    {
        ::testing::internal::CaptureStderr();
        const std::string out = Load(c.map);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(out.find(std::string("Mirel format (") + c.format + ")"), std::string::npos) << out;
        bsp_t got = Snapshot();
        if (c.map.nodes[0] != 'x')
        {
            // Vornix seg angles come from the vertexes by the classic
            // point-to-angle routine, one short of the map's for west and
            // north.
            for (size_t i = 0; i < got.segs.size(); ++i)
            {
                int64_t &angle = got.segs[i][8];
                const int64_t map_angle = expected.segs[i][8];
                EXPECT_EQ(angle, map_angle == 0x80000000 || map_angle == 0x40000000 ? map_angle - 1 : map_angle)
                    << c.format << " seg " << i;
                angle = map_angle;
            }
        }
        EXPECT_EQ(got.segs, expected.segs) << c.format;
        EXPECT_EQ(got.subsectors, expected.subsectors) << c.format;
        EXPECT_EQ(got.nodes, expected.nodes) << c.format;
        if (strcmp(c.format, "compressed Vornix") == 0)
        {
            EXPECT_NE(err.find("P_LoadNodes: Vornix nodes compression ratio "), std::string::npos) << err;
        }
    }
}

TEST_F(NodesTest, VornixVertexesExtendOrOverwriteTheTable)
{
    const mirel_map_t classic = BuildMirelMap(Rooms());
    const int32_t count = static_cast<int32_t>(classic.vertexes.size());

    // One vertex more than VERTEXES: a new table, the lines moved to it.
    mirel_map_t more = classic;
    more.nodes = "XNOD" + VornixStream(classic, static_cast<uint32_t>(count), {{700, -20}});
    Load(more);
    ASSERT_EQ(numvertexes, count + 1);
    EXPECT_EQ(vertexes[count].x, 700 * FRACUNIT);
    EXPECT_EQ(vertexes[count].ry, -20 * FRACUNIT);
    for (int i = 0; i < numlines; ++i)
    {
        EXPECT_TRUE(lines[i].vertex1 >= vertexes && lines[i].vertex1 < vertexes + numvertexes) << i;
        EXPECT_EQ(lines[i].vertex1->x, classic.vertexes[classic.linedefs[static_cast<size_t>(i)].v1].x * FRACUNIT);
    }

    // The same total as VERTEXES: the table stays, its last entry replaced.
    mirel_map_t same = classic;
    const wad_vertex_t last = classic.vertexes.back();
    same.nodes = "XNOD" + VornixStream(classic, static_cast<uint32_t>(count - 1), {{last.x, last.y + 1}});
    Load(same);
    ASSERT_EQ(numvertexes, count);
    EXPECT_EQ(vertexes[count - 1].y, (last.y + 1) * FRACUNIT);
}

TEST_F(NodesTest, DeePBSPWithoutNodes)
{
    mirel_map_t one = DeepMap(BuildMirelMap(MirelSquareRoomPlan()));
    one.nodes = std::string("xNd4\0\0\0\0", 8);
    ASSERT_EQ(one.ssectors.size(), 6u);
    ::testing::internal::CaptureStderr();
    Load(one);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("P_LoadNodes: No nodes in map, but only one subsector.\n"),
              std::string::npos);
    EXPECT_EQ(numnodes, 0);

    mirel_map_t two = DeepMap(BuildMirelMap(Rooms()));
    two.nodes = std::string("xNd4\0\0\0\0", 8);
    Start(two);
    EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal("P_LoadNodes: No nodes in map!"));
}

TEST_F(NodesTest, BrokenNodeDataIsRefused)
{
    const mirel_map_t classic = BuildMirelMap(Rooms());
    const uint32_t kept = static_cast<uint32_t>(classic.vertexes.size());
    const std::string stream = VornixStream(classic, kept, {});
    // The seg count sits after the vertex counts and the subsector counts.
    const size_t seg_count_at = 8 + 4 + classic.ssectors.size();
    std::string more_segs = stream, fewer_segs = stream;
    PutInt32(more_segs, seg_count_at, static_cast<int32_t>(classic.segs.size() / 12 + 1));
    PutInt32(fewer_segs, seg_count_at, static_cast<int32_t>(classic.segs.size() / 12 - 1));
    std::string bad_vertex = stream;
    PutInt32(bad_vertex, seg_count_at + 4, 5000);
    std::string bad_line = stream;
    bad_line[seg_count_at + 12] = static_cast<char>(0xE7);
    bad_line[seg_count_at + 13] = 0x03;
    std::string too_many_kept = stream;
    PutInt32(too_many_kept, 0, static_cast<int32_t>(kept + 1));

    const struct
    {
        const char *what;
        std::string nodes;
        const char *message;
    } cases[] = {
        {"cut", "XNOD" + stream.substr(0, stream.size() - 40), "announced, but only"},
        {"more segs", "XNOD" + more_segs, "P_LoadNodes: Incorrect number of segs in Vornix nodes!"},
        {"fewer segs", "XNOD" + fewer_segs, "P_LoadNodes: Incorrect number of segs in Vornix nodes!"},
        {"seg vertex", "XNOD" + bad_vertex, "P_LoadSegs: seg 0 references a non-existent vertex 5000"},
        {"seg line", "XNOD" + bad_line, "P_LoadSegs: seg 0 references a non-existent linedef 999"},
        {"kept", "XNOD" + too_many_kept, "original vertexes, the map has"},
        {"inflate", "ZNOD" + std::string(64, 'x'), "P_LoadNodes: Error during Vornix nodes decompression!"},
        {"inflate cut", "ZNOD" + Deflate(stream).substr(0, 20), "P_LoadNodes: Error during Vornix nodes decompression!"},
    };
    for (const auto &c : cases)
    {
        mirel_map_t map = classic;
        map.nodes = c.nodes;
        Start(map);
        EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal(c.message)) << c.what;
    }
}

}  // namespace
