// Block map and reject table: a built block map word for word against a
// hand-checked grid walk, the sizes of a BLOCKMAP lump worth loading and
// the widening of its words, a corrupt lump replaced by a built one, and
// the padding of a short REJECT lump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "m_argv.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_blockmap.h"
#include "p_bsp.h"
#include "p_setup.h"
#include "test_args.h"
#include "w_wad.h"

namespace
{

class BlockMapTest : public ::testing::Test
{
  protected:
    void SetUp() override { SetArgs({"test", "-nogui"}); }

    // The sample's lumps plus extra lumps, loaded; the map being set up is
    // called MAP01 for messages.
    void LoadLumps(const std::vector<std::pair<std::string, std::string>> &extra)
    {
        WadWriter wad = MirelWorldWad({});
        for (const auto &[name, data] : extra)
        {
            wad.Add(name, data);
        }
        LoadMirelWad(wad, dir.file("lumps.wad"));
        strcpy(mapmarkername, "MAP01");
        maplumpnum = 0;
    }

    TempDir dir;
};

std::string Words(const std::vector<uint16_t> &words)
{
    std::string out;
    for (uint16_t w : words)
    {
        out.push_back(static_cast<char>(w & 0xFF));
        out.push_back(static_cast<char>(w >> 8));
    }
    return out;
}

TEST_F(BlockMapTest, BuiltBlockMapMatchesTheGridWalk)
{
    LoadLumps({});
    // A horizontal, a vertical and a diagonal line over a 3 x 2 grid:
    // (0,0)-(300,0), (300,0)-(300,200), (300,200)-(0,0).
    vertex_t v[3] = {};
    const int xy[3][2] = {{0, 0}, {300, 0}, {300, 200}};
    for (int i = 0; i < 3; ++i)
    {
        v[i].x = xy[i][0] * FRACUNIT;
        v[i].y = xy[i][1] * FRACUNIT;
    }
    line_t l[3] = {};
    const int ends[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int i = 0; i < 3; ++i)
    {
        l[i].vertex1 = &v[ends[i][0]];
        l[i].vertex2 = &v[ends[i][1]];
        l[i].dx = l[i].vertex2->x - l[i].vertex1->x;
        l[i].dy = l[i].vertex2->y - l[i].vertex1->y;
    }
    numvertexes = 3;
    vertexes = v;
    numlines = 3;
    lines = l;

    P_CreateBlockMap();
    EXPECT_EQ(bmaporgx, 0);
    EXPECT_EQ(bmaporgy, 0);
    ASSERT_EQ(bmapwidth, 3);
    ASSERT_EQ(bmapheight, 2);
    // Cells 0..5 from the bottom row: lines {0,2} {0,2} {0,1} {} {2} {1,2};
    // the empty cell shares the list at word 10; each list starts with 0
    // and lists its lines in descending order.
    const std::vector<int32_t> expected = {0,  0,  0, 0, 12, 16, 20, 10, 24, 27, 0,  -1, 0, 2, 0, -1,
                                           0,  2,  0, -1, 0, 1,  0,  -1, 0,  2, -1, 0,  2, 1, -1};
    const std::vector<int32_t> built(blockmaplump, blockmaplump + expected.size());
    EXPECT_EQ(built, expected);
    EXPECT_EQ(blockmap, blockmaplump + 4);
    for (int i = 0; i < 6; ++i)
    {
        EXPECT_EQ(blocklinks[i], nullptr);
    }
    vertexes = nullptr;
    lines = nullptr;
    numvertexes = numlines = 0;
}

TEST_F(BlockMapTest, LumpSizesWorthLoadingAndTheirWords)
{
    const std::string header = Words({static_cast<uint16_t>(-64), 32, 1, 1});
    LoadLumps({
        {"BM7", std::string(7, '\0')},
        {"BM8", Words({0, 0, 0, 0})},
        {"BMWORDS", header + Words({5, 0, 0x8000, 0xFFFF})},
        {"BMBIG", header + std::string(131071 - 8, '\0')},
        {"BMHUGE", header + std::string(131072 - 8, '\0')},
    });
    EXPECT_FALSE(P_LoadBlockMap(W_GetNumForName("BM7")));
    EXPECT_TRUE(P_LoadBlockMap(W_GetNumForName("BM8")));
    EXPECT_TRUE(P_LoadBlockMap(W_GetNumForName("BMBIG")));
    EXPECT_FALSE(P_LoadBlockMap(W_GetNumForName("BMHUGE")));
    EXPECT_FALSE(P_LoadBlockMap(numlumps));

    ASSERT_TRUE(P_LoadBlockMap(W_GetNumForName("BMWORDS")));
    EXPECT_EQ(bmaporgx, -64 * FRACUNIT);
    EXPECT_EQ(bmaporgy, 32 * FRACUNIT);
    EXPECT_EQ(bmapwidth, 1);
    EXPECT_EQ(bmapheight, 1);
    EXPECT_EQ(blockmap[0], 5);
    EXPECT_EQ(blockmaplump[6], 32768);
    EXPECT_EQ(blockmaplump[7], -1);

    SetArgs({"test", "-blockmap"});
    EXPECT_FALSE(P_LoadBlockMap(W_GetNumForName("BMWORDS")));
}

TEST_F(BlockMapTest, CorruptLumpIsReplacedByABuiltOne)
{
    mirel_map_t map = BuildMirelMap(MirelSquareRoomPlan());
    const std::string good = MakeBlockmap(map.vertexes, {});
    struct
    {
        const char *what;
        std::string lump;
        const char *warning;
    } cases[] = {
        {"offset", good.substr(0, 8) + Words({60000}) + good.substr(10), "outside the lump"},
        {"no end", good.substr(0, good.size() - 2) + Words({0}), "has no end"},
        {"line", good.substr(0, good.size() - 2) + Words({9, 0xFFFF}), "non-existent linedef 9"},
    };
    for (const auto &c : cases)
    {
        map.blockmap = c.lump;
        StartMirelWorld(MirelWorldWad({{"MAP01", map}}), dir.file("corrupt.wad"));
        ::testing::internal::CaptureStderr();
        SetUpMirelLevel(1);
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("P_LoadBlockMap: the blockmap is unusable: "), std::string::npos) << c.what << err;
        EXPECT_NE(err.find(c.warning), std::string::npos) << c.what << err;
        // The built one lists every wall of the room.
        std::vector<bool> seen(static_cast<size_t>(numlines));
        for (int cell = 0; cell < bmapwidth * bmapheight; ++cell)
        {
            for (const int32_t *word = blockmaplump + blockmap[cell]; *word != -1; ++word)
            {
                seen[static_cast<size_t>(*word)] = true;
            }
        }
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), numlines) << c.what;
    }
}

TEST_F(BlockMapTest, ShortRejectIsPadded)
{
    LoadLumps({{"REJ10", std::string(10, '\x11')}, {"REJ12", std::string(12, '\x22')}});
    totallines = 5;  // pattern: 44, 0, 50, 0x1D4A11
    const uint8_t pattern[16] = {44, 0, 0, 0, 0, 0, 0, 0, 50, 0, 0, 0, 0x11, 0x4A, 0x1D, 0};

    // 10 sectors need 13 bytes: 3 from the pattern, no warning.
    numsectors = 10;
    ::testing::internal::CaptureStderr();
    P_LoadReject(W_GetNumForName("REJ10"));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(rejectmatrix[9], 0x11);
    EXPECT_EQ(std::vector<uint8_t>(rejectmatrix + 10, rejectmatrix + 13), std::vector<uint8_t>(pattern, pattern + 3));

    // 16 sectors need 32 bytes: 20 missing, the pattern and 4 fill bytes.
    numsectors = 16;
    for (const bool ff : {false, true})
    {
        SetArgs(ff ? std::vector<std::string>{"test", "-reject_pad_with_ff"} : std::vector<std::string>{"test"});
        ::testing::internal::CaptureStderr();
        P_LoadReject(W_GetNumForName("REJ12"));
        // The warning names the lump and its file, the first time only: a
        // map loaded again is not warned about again.
        const std::string said = ::testing::internal::GetCapturedStderr();
        if (!ff)
        {
            EXPECT_EQ(said.rfind("PadRejectArray: REJECT lump too short to pad! (20 > 16) (REJ12 of ", 0), 0u)
                << said;
            EXPECT_NE(said.find(".wad)\n"), std::string::npos) << said;
        }
        else
        {
            EXPECT_EQ(said, "");
        }
        EXPECT_EQ(std::vector<uint8_t>(rejectmatrix + 12, rejectmatrix + 28), std::vector<uint8_t>(pattern, pattern + 16));
        EXPECT_EQ(std::vector<uint8_t>(rejectmatrix + 28, rejectmatrix + 32), std::vector<uint8_t>(4, ff ? 0xFF : 0));
    }
    numsectors = 0;
}

}  // namespace
