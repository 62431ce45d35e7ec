// The Mirel automap's state: start-up pictures and their errors, the
// level's bounds and scales (a level without vertexes included), the
// scale kept in proportion after a screen change, every line mapped in
// deathmatch, the colour animation cycles, and the window kept on the
// level by the key pan step.

#include <gtest/gtest.h>

#include <vector>

#include "am_map.h"
#include "d_loop.h"
#include "g_game.h"
#include "i_video.h"
#include "m_fixed.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "p_world.h"

namespace
{

class MirelAutomap : public ::testing::Test
{
protected:
    std::vector<vertex_t> verts;
    std::vector<line_t> level_lines;

    void SetUp() override { SetMirelScreen(1); }
    void TearDown() override
    {
        numvertexes = 0;
        vertexes = nullptr;
        numlines = 0;
        lines = nullptr;
        deathmatch = 0;
    }
    // A level whose vertexes span the world box (x0, y0) .. (x1, y1).
    void Level(int x0, int y0, int x1, int y1)
    {
        verts.assign(2, vertex_t{});
        verts[0].x = IntToFixed(x0);
        verts[0].y = IntToFixed(y0);
        verts[1].x = IntToFixed(x1);
        verts[1].y = IntToFixed(y1);
        vertexes = verts.data();
        numvertexes = 2;
        level_lines.assign(3, line_t{});
        lines = level_lines.data();
        numlines = 3;
    }
};

TEST_F(MirelAutomap, StartUpPicturesAndTheirErrors)
{
    TempDir dir;
    LoadMirelWad(MirelSample(), dir.file("sample.wad"));
    AM_Init();
    ASSERT_NE(maplump, nullptr);
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_GE(marknums[i], 0);
    }
    EXPECT_EXIT(
        {
            LoadMirelWad(MirelSample({}, {{"AUTOPAGE", std::string(50559, '\1')}}), dir.file("short.wad"));
            AM_Init();
        },
        ::testing::ExitedWithCode(255),
        Literal("AM_Init: the AUTOPAGE lump of " + dir.file("short.wad") +
                " holds 50559 bytes; the automap background needs 50560."));
    EXPECT_EXIT(
        {
            LoadMirelWad(MirelSample({"SMALLIN3"}), dir.file("nodigit.wad"));
            AM_Init();
            exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump SMALLIN3");
}

TEST_F(MirelAutomap, LevelBoundsAndScales)
{
    Level(-512, 0, 1536, 1024);  // 2048 x 1024 world units
    AM_LevelInit(0);
    EXPECT_EQ(f_w, 320);
    EXPECT_EQ(f_h, 161);
    EXPECT_EQ(min_x, -512 * 4096);
    EXPECT_EQ(max_x, 1536 * 4096);
    EXPECT_EQ(max_h, 1024 * 4096);
    // The width decides: 320 pixels for 2048 units.
    EXPECT_EQ(min_scale_mtof, FixedDiv(320 << 16, 2048 * 4096));
    EXPECT_EQ(max_scale_mtof, FixedDiv(161 << 16, 131072));
    EXPECT_EQ(scale_mtof, FixedDiv(min_scale_mtof, 45875));
    EXPECT_EQ(scale_ftom, FixedDiv(65536, scale_mtof));

    // A screen change keeps the zoom in proportion to the frame height.
    const int32_t before = scale_mtof;
    SetMirelScreen(2);
    AM_LevelInit(1);
    EXPECT_EQ(f_h, 400 - 78);
    EXPECT_EQ(scale_mtof, static_cast<int32_t>(int64_t(before) * 322 / 161));

    // A zoom past the closest limit falls back to the whole level.
    scale_mtof = max_scale_mtof + 1000;
    SetMirelScreen(4);
    AM_LevelInit(1);
    EXPECT_EQ(scale_mtof, min_scale_mtof);
}

TEST_F(MirelAutomap, LevelWithoutVertexesOrSizeKeepsAUsableScale)
{
    for (int kind = 0; kind < 2; ++kind)
    {
        if (kind == 0)
        {
            numvertexes = 0;
        }
        else
        {
            Level(64, 64, 64, 64);  // a single point
        }
        AM_LevelInit(0);
        EXPECT_GT(scale_mtof, 0) << kind;
        EXPECT_LE(min_scale_mtof, max_scale_mtof) << kind;
        EXPECT_GT(scale_ftom, 0) << kind;
    }
}

TEST_F(MirelAutomap, DeathmatchMapsEveryLine)
{
    Level(0, 0, 256, 256);
    AM_LevelInit(0);
    EXPECT_EQ(lines[1].flags & ML_MAPPED, 0);
    deathmatch = 1;
    AM_LevelInit(0);
    for (int i = 0; i < numlines; ++i)
    {
        EXPECT_NE(lines[i].flags & ML_MAPPED, 0) << i;
    }
}

TEST_F(MirelAutomap, ColourAnimationCycles)
{
    std::vector<int> reds, arrows;
    for (int t = 0; t < 40; ++t)
    {
        gametic = t;
        AM_Ticker();
        reds.push_back(qvgo_reds);
        arrows.push_back(arrow_color);
    }
    int lo = 999, hi = -1;
    for (size_t i = 0; i < reds.size(); ++i)
    {
        lo = std::min(lo, reds[i]);
        hi = std::max(hi, reds[i]);
        if (i > 0)
        {
            EXPECT_LE(std::abs(reds[i] - reds[i - 1]), 1);
            EXPECT_EQ(std::abs(arrows[i] - arrows[i - 1]), 1);
            if (i % 2 == 0)
            {
                EXPECT_EQ(reds[i], reds[i - 1]) << "the reds move on odd tics only";
            }
        }
        EXPECT_GE(arrows[i], 16);
        EXPECT_LE(arrows[i], 32);
    }
    EXPECT_EQ(lo, 175);
    EXPECT_EQ(hi, 182);
}

TEST_F(MirelAutomap, KeyPanKeepsTheCentreOnTheLevel)
{
    Level(0, 0, 1024, 1024);
    AM_LevelInit(0);
    m_w = FTOM(f_w);
    m_h = FTOM(f_h);
    m_x = max_x + 5000000;
    m_y = min_y - 5000000;
    am_followplayer = 1;
    AM_changeWindowLoc();
    EXPECT_EQ(m_x + m_w / 2, max_x);
    EXPECT_EQ(m_y + m_h / 2, min_y);
    EXPECT_EQ(m_x2, m_x + m_w);
    EXPECT_EQ(am_followplayer, 1) << "no pan speed: following stays";
}

} // namespace
