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
#include "p_blockmap.h"
#include "p_bsp.h"
#include "p_setup.h"
#include "test_args.h"

namespace
{

// Reads a little-endian 16-bit value; at + 1 must lie inside s. Each char passes through uint8_t
// first, since a signed char of 0x80 or more would otherwise sign-extend and spoil the other byte.
// Bytes FF 80 give 0x80FF.
uint16_t U16(const std::string &s, size_t at)
{
    return static_cast<uint16_t>(static_cast<uint8_t>(s[at]) | static_cast<uint8_t>(s[at + 1]) << 8);
}

// Keeps only the low 16 bits of v. Going through uint16_t preserves the bit pattern of values from
// 0x8000 up when they reach the signed parameter of AppendInt16.
void Put16(std::string &out, uint32_t v)
{
    AppendInt16(out, static_cast<int16_t>(static_cast<uint16_t>(v)));
}

// A node record's 24 bytes of partition and boxes, then both children
// widened to 32 bits.
std::string WideNodes(const std::string &classic)
{
    std::string out;
    // A classic record is 28 bytes: 24 copied unchanged, then two 16-bit children. The result has
    // 32 bytes per node, and an incomplete record at the end is dropped.
    for (size_t at = 0; at + 28 <= classic.size(); at += 28)
    {
        out += classic.substr(at, 24);
        for (int side = 0; side < 2; ++side)
        {
            const uint16_t child = U16(classic, at + 24 + 2 * side);
            // Bit 15 marks a child that is a subsector, and in the wide form that mark sits in bit
            // 31. So 0x8003 becomes 0x80000003, while node 5 stays 5.
            const uint32_t wide = child & 0x8000 ? (child & 0x7FFFu) | 0x80000000u : child;
            AppendInt32(out, static_cast<int32_t>(wide));
        }
    }
    return out;
}

// Works on its own copy of the map, so the caller's classic lumps stay usable. Subsectors grow
// from 4 to 6 bytes (16-bit seg count, 32-bit first seg) and segs from 12 to 16 (both vertexes
// widened). The new lumps are built aside and assigned at the end, because the loops still read
// the classic ones.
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
    // The explicit length of 8 keeps the four zero bytes of the header; a plain literal would end
    // at the first of them.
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
        // Stream coordinates are 16.16 fixed point, so -20 is written as -1310720.
        AppendInt32(out, x * 65536);
        AppendInt32(out, y * 65536);
    }
    AppendInt32(out, static_cast<int32_t>(map.ssectors.size() / 4));
    for (size_t at = 0; at + 4 <= map.ssectors.size(); at += 4)
    {
        // Only the seg count is written, not the first seg at offset 2. A reader has to add up the
        // counts, so the segs must follow in subsector order.
        AppendInt32(out, U16(map.ssectors, at));
    }
    AppendInt32(out, static_cast<int32_t>(map.segs.size() / 12));
    for (size_t at = 0; at + 12 <= map.segs.size(); at += 12)
    {
        // A stream seg takes 11 bytes: two 32-bit vertexes, a 16-bit line and one byte of side.
        // The classic angle (offset 4) and offset (offset 10) are left out, so the loader must
        // work them out from the geometry.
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
    // compressBound gives the worst-case size for the buffer. compress2 then replaces size with
    // the length really written, and the resize cuts off the unused zero bytes.
    uLongf size = compressBound(static_cast<uLong>(data.size()));
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(data.data()),
              static_cast<uLong>(data.size()), 9);
    out.resize(size);
    return out;
}

// One room to the west and two stacked to the east, split at y 128, with floors at 0, 8 and 16.
// Several rooms are needed so that the BSP has nodes and more than one subsector; the tests of
// missing nodes depend on that.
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
    // 64-bit values hold an unsigned angle such as 0x80000000 without turning it negative, and
    // leave -1 free to mean no back sector.
    std::vector<std::vector<int64_t>> segs, subsectors, nodes;
    bool operator==(const bsp_t &) const = default;
};

// Reads the level globals, so it must run after a load and before the next one replaces them.
bsp_t Snapshot()
{
    bsp_t b;
    for (int i = 0; i < numsegs; ++i)
    {
        const seg_t &s = segs[i];
        // Subtracting the array bases turns pointers into indexes, which stay comparable when
        // another load places the arrays elsewhere. The angle is entry 8 of the row, a position
        // the format test relies on.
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
        // Samples one edge from each child's box rather than all eight.
        b.nodes.push_back({n.x, n.y, n.dx, n.dy, n.bbox[0][0], n.bbox[1][3], n.children[0], n.children[1]});
    }
    return b;
}

class NodesTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetArgs({"test", "-nogui"}); }

    // Stops short of loading the level, so that a test expecting a fatal error can run the load
    // itself inside EXPECT_EXIT.
    void Start(const mirel_map_t &map) { StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("nodes.wad")); }

    // Returns the text from the level setup, in which the format test looks for the name of the
    // detected node format.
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

    // Keeping the whole vertex table and adding nothing leaves vertex numbers as they were, so the
    // seg records need no renumbering.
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
        // Of the three signatures only DeePBSP's starts with a small x, and its segs carry the
        // map's own angles. The two Vornix forms need the angle check below.
        if (c.map.nodes[0] != 'x')
        {
            // Vornix seg angles come from the vertexes by the classic
            // point-to-angle routine, one short of the map's for west and
            // north.
            for (size_t i = 0; i < got.segs.size(); ++i)
            {
                int64_t &angle = got.segs[i][8];
                const int64_t map_angle = expected.segs[i][8];
                // Classic 0x80000000 (west) is expected as 0x7FFFFFFF and 0x40000000 (north) as
                // 0x3FFFFFFF; other angles must match exactly.
                EXPECT_EQ(angle, map_angle == 0x80000000 || map_angle == 0x40000000 ? map_angle - 1 : map_angle)
                    << c.format << " seg " << i;
                // With the angle already checked, the map's value is put in its place so that the
                // comparison of whole rows below tests the remaining fields.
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
        // Lines point into the vertex table, so one still pointing at the table from before the
        // extension would fall outside this range.
        EXPECT_TRUE(lines[i].vertex1 >= vertexes && lines[i].vertex1 < vertexes + numvertexes) << i;
        EXPECT_EQ(lines[i].vertex1->x, classic.vertexes[classic.linedefs[static_cast<size_t>(i)].v1].x * FRACUNIT);
    }

    // The same total as VERTEXES: the table stays, its last entry replaced.
    mirel_map_t same = classic;
    const wad_vertex_t last = classic.vertexes.back();
    // Keeping count - 1 vertexes and adding one gives count again. The added vertex is the old
    // last one moved up by a unit, which makes the replacement visible.
    same.nodes = "XNOD" + VornixStream(classic, static_cast<uint32_t>(count - 1), {{last.x, last.y + 1}});
    Load(same);
    ASSERT_EQ(numvertexes, count);
    EXPECT_EQ(vertexes[count - 1].y, (last.y + 1) * FRACUNIT);
}

TEST_F(NodesTest, DeePBSPWithoutNodesOrSubsectors)
{
    mirel_map_t one = DeepMap(BuildMirelMap(MirelSquareRoomPlan()));
    one.nodes = std::string("xNd4\0\0\0\0", 8);
    // One DeePBSP subsector is 2 + 4 = 6 bytes, so this confirms that the map has exactly one.
    ASSERT_EQ(one.ssectors.size(), 6u);
    ::testing::internal::CaptureStderr();
    Load(one);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find(
                  " (MAP01): no nodes, which a map of one subsector does without (0 nodes).\n"),
              std::string::npos);
    EXPECT_EQ(numnodes, 0);

    mirel_map_t two = DeepMap(BuildMirelMap(Rooms()));
    // The same empty NODES, a header with no records, is fatal here because this map has more than
    // one subsector.
    two.nodes = std::string("xNd4\0\0\0\0", 8);
    Start(two);
    // EXPECT_EXIT runs the load in a child process, so the exit with 255 does not end the test
    // run. The message is a regular expression, hence the escaped parenthesis.
    EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255),
                "P_LoadNodes: No nodes in map! \\(NODES of MAP01");

    // Nor subsectors: the line names the map's lump too.
    mirel_map_t none = DeepMap(BuildMirelMap(Rooms()));
    none.ssectors.clear();
    Start(none);
    EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255),
                "P_LoadSubsectors: No subsectors in map! \\(SSECTORS of MAP01");
}

TEST_F(NodesTest, BrokenNodeDataIsRefused)
{
    const mirel_map_t classic = BuildMirelMap(Rooms());
    const uint32_t kept = static_cast<uint32_t>(classic.vertexes.size());
    const std::string stream = VornixStream(classic, kept, {});
    // The seg count sits after the vertex counts and the subsector counts.
    const size_t seg_count_at = 8 + 4 + classic.ssectors.size();
    // A classic subsector record and a stream seg count are both 4 bytes, so the classic lump's
    // size serves as the offset. Moving the total one up or down makes it disagree with the sum of
    // the subsectors' counts, which stay unchanged.
    std::string more_segs = stream, fewer_segs = stream;
    PutInt32(more_segs, seg_count_at, static_cast<int32_t>(classic.segs.size() / 12 + 1));
    PutInt32(fewer_segs, seg_count_at, static_cast<int32_t>(classic.segs.size() / 12 - 1));
    std::string bad_vertex = stream;
    // Four bytes past the seg count begins seg 0, with its first vertex.
    PutInt32(bad_vertex, seg_count_at + 4, 5000);
    std::string bad_line = stream;
    // Skipping the count (4) and two vertexes (8) reaches the line number of seg 0. Low byte E7
    // and high byte 03 make 999.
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
        {"seg line", "XNOD" + bad_line, "P_LoadSegs: seg 0 references a non-existent linedef 999 (NODES of MAP01"},
        {"kept", "XNOD" + too_many_kept, "original vertexes, the map has"},
        {"inflate", "ZNOD" + std::string(64, 'x'), "P_LoadNodes: Error during Vornix nodes decompression!"},
        {"inflate cut", "ZNOD" + Deflate(stream).substr(0, 20), "P_LoadNodes: Error during Vornix nodes decompression!"},
    };
    for (const auto &c : cases)
    {
        // Each case starts from a fresh classic map, so NODES is the only lump that differs.
        mirel_map_t map = classic;
        map.nodes = c.nodes;
        Start(map);
        EXPECT_EXIT(SetUpMirelLevel(1), ::testing::ExitedWithCode(255), Literal(c.message)) << c.what;
    }
}

TEST_F(NodesTest, SlimeTrailsAndSegLengths)
{
    // Line 0 runs diagonally (0,0)-(100,50); its segs end at C (60,31),
    // just off it, and D (60,50), 16 units off. Line 1 is horizontal
    // through (0,31); line 2 is another diagonal, (60,0)-(100,50), whose
    // seg reaches C after line 0's seg corrected it.
    StartMirelWorld(MirelWorldWad({}), dir.file("slime.wad"));
    const int xy[6][2] = {{0, 0}, {100, 50}, {60, 31}, {60, 50}, {0, 31}, {60, 0}};
    vertex_t v[6] = {};
    for (int i = 0; i < 6; ++i)
    {
        // The drawn position starts equal to the real one, so a vertex whose correction is dropped
        // can be recognised by rx == x.
        v[i].x = v[i].rx = xy[i][0] * FRACUNIT;
        v[i].y = v[i].ry = xy[i][1] * FRACUNIT;
    }
    line_t l[3] = {};
    const int ends[3][2] = {{0, 1}, {4, 2}, {5, 1}};
    for (int i = 0; i < 3; ++i)
    {
        l[i].vertex1 = &v[ends[i][0]];
        l[i].vertex2 = &v[ends[i][1]];
        l[i].dx = l[i].vertex2->x - l[i].vertex1->x;
        l[i].dy = l[i].vertex2->y - l[i].vertex1->y;
    }
    seg_t s[4] = {};
    const int seg_ends[4][3] = {{0, 0, 2}, {0, 2, 3}, {1, 4, 2}, {2, 2, 5}};  // line, first, second vertex
    for (int i = 0; i < 4; ++i)
    {
        s[i].linedef = &l[seg_ends[i][0]];
        s[i].vertex1 = &v[seg_ends[i][1]];
        s[i].vertex2 = &v[seg_ends[i][2]];
    }
    // The globals borrow arrays from this test's stack, so they are cleared at the end, before
    // those arrays go away.
    segs = s;
    numsegs = 4;

    P_RemoveSlimeTrails();
    // C projects onto (100,50) at t = (6000 + 1550) / 12500 = 0.604, which is (60.4, 30.2), or
    // 3958374 and 1979187 in 16.16.
    EXPECT_EQ(v[2].rx, 3958374);  // projected onto line 0 only
    EXPECT_EQ(v[2].ry, 1979187);
    // D projects to (68, 34), a shift of 8 in x and 16 in y. The shift is discarded, yet the
    // vertex still counts as handled.
    EXPECT_EQ(v[3].rx, v[3].x);  // 16 units away: dropped
    EXPECT_EQ(v[3].ry, v[3].y);
    EXPECT_EQ(v[3].moved, 1);
    EXPECT_EQ(v[0].rx, 0);  // a line's own vertex stays
    EXPECT_EQ(v[0].moved, 1);
    EXPECT_EQ(v[4].moved, 0);  // horizontal lines move nothing
    EXPECT_EQ(v[5].moved, 1);
    EXPECT_EQ(v[5].rx, v[5].x);

    P_SegLengths();
    // Measured from x and y, not from the corrected rx and ry: sqrt(3600 + 961) / 2 is 33.7676
    // units. The corrected point would give about 2212799.
    EXPECT_EQ(s[0].length, 2212992);  // half of |(60,31)|
    segs = nullptr;
    numsegs = 0;
}

TEST_F(NodesTest, LineGroupsAndSectorBoxes)
{
    // Sector 0's lines give the x values 10, 5, 7, 5 in list order: the
    // box takes left 5 and right 7 (a point that lowers left is not
    // compared with right). Line 1 faces sector 0 on both sides and is
    // listed once; sector 1 has no lines.
    StartMirelWorld(MirelWorldWad({}), dir.file("groups.wad"));
    vertex_t v[3] = {};
    const int xs[3] = {10, 5, 7};
    for (int i = 0; i < 3; ++i)
    {
        v[i].x = xs[i] * FRACUNIT;
    }
    sector_t sec[2] = {};
    line_t l[2] = {};
    l[0].vertex1 = &v[0];
    l[0].vertex2 = &v[1];
    l[0].frontsector = &sec[0];
    l[1].vertex1 = &v[2];
    l[1].vertex2 = &v[1];
    // Counting this line once per side would make totallines 3 instead of 2.
    l[1].frontsector = l[1].backsector = &sec[0];
    sectors = sec;
    numsectors = 2;
    lines = l;
    numlines = 2;
    numsubsectors = 0;
    bmaporgx = bmaporgy = 0;
    // With a single cell at the origin, 0 is the only valid block index, so the four blockbox
    // edges must all come out as 0.
    bmapwidth = bmapheight = 1;

    P_GroupLines();
    EXPECT_EQ(totallines, 2);
    ASSERT_EQ(sec[0].linecount, 2);
    EXPECT_EQ(sec[0].lines[0], &l[0]);
    EXPECT_EQ(sec[0].lines[1], &l[1]);
    // Had the first x, 10, been taken as the right edge, the centre would be 7.5 rather than 6.
    EXPECT_EQ(sec[0].soundorg.x, 6 * FRACUNIT);  // 7/2 + 5/2
    EXPECT_EQ(sec[0].soundorg.y, 0);
    EXPECT_EQ(sec[1].linecount, 0);
    // A sector without lines has no box to take a centre from; its sound origin is the raw value
    // -1, not one map unit.
    EXPECT_EQ(sec[1].soundorg.x, -1);
    EXPECT_EQ(sec[1].soundorg.y, -1);
    for (int k = 0; k < 4; ++k)
    {
        EXPECT_EQ(sec[0].blockbox[k], 0) << k;
    }
    // The sectors and lines live on this test's stack, so the globals must not keep pointing at
    // them.
    sectors = nullptr;
    lines = nullptr;
    numsectors = numlines = 0;
}

}  // namespace
