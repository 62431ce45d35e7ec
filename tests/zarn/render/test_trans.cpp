// Colour translation ranges: a few entries of the generated ranges over a
// small hand-made palette (value, gray and hue rules, over-bright requests,
// the kept gray 109), the blood tables and the data lumps that replace them
// (short lumps refused), the text escapes, and the fatal missing palette.

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "process.h"
#include "test_args.h"
#include "v_trans.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Eight colours that the cases below pick from; every other entry is black,
// so a colour nearest to black maps to index 0 (the lowest index wins).
std::string SmallPalette()
{
    std::string pal(768, '\0');
    const uint8_t colours[8][3] = {
        {0, 0, 0},       {255, 0, 0},     {127, 0, 0},   {0, 255, 0},
        {255, 255, 255}, {127, 127, 127}, {0, 0, 255},   {255, 127, 0},
    };
    for (int i = 0; i < 8; ++i)
    {
        for (int c = 0; c < 3; ++c)
        {
            pal[static_cast<size_t>(3 * i + c)] = static_cast<char>(colours[i][c]);
        }
    }
    return pal;
}

class TransTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        W_Shutdown();
    }

    void TearDown() override { W_Shutdown(); }

    // Adds each WAD in order and builds the ranges; warnings land in err.
    void Build(const std::vector<WadWriter> &wads)
    {
        int n = 0;
        for (const WadWriter &wad : wads)
        {
            char name[32];
            snprintf(name, sizeof(name), "t%d.wad", n++);
            ASSERT_NE(W_AddFile(wad.Write(dir.file(name)).c_str()), nullptr);
        }
        W_GenerateHashTable();
        ::testing::internal::CaptureStderr();
        V_InitColorTranslation();
        err = ::testing::internal::GetCapturedStderr();
    }

    static WadWriter Base()
    {
        WadWriter wad(true);
        wad.Add("PLAYPAL", SmallPalette());
        return wad;
    }

    TempDir dir;
    std::string err;
};

TEST_F(TransTest, RangeEntriesFollowTheirColourRules)
{
    Build({Base()});
    struct
    {
        int range;
        int index;
        int expect;
        const char *why;
    } const cases[] = {
        {CR_RED, 4, 1, "white becomes full red"},
        {CR_RED, 5, 2, "mid gray becomes half red (127)"},
        {CR_RED, 0, 0, "black stays black"},
        {CR_RED_BRIGHT, 4, 1, "red 382 is still nearest to the brightest red"},
        {CR_WHITE, 1, 4, "full red has value 1: white"},
        {CR_GRAY, 4, 5, "half of white is 127"},
        {CR_MENU_DARK4, 4, 5, "a gray stays gray at 0.6 of its value"},
        {CR_MENU_BRIGHT5, 1, 1, "a saturated colour keeps its hue"},
        {CR_GREEN, 4, 3, "hue 144 degrees, full saturation"},
        {CR_BLUE, 5, 6, "blue at 2.1 times the value"},
        {CR_YELLOW, 4, 4, "hue 60, saturation 0.6, value 1: pale yellow"},
        {CR_ORANGE, 1, 7, "orange at 1.15 times the value"},
        {CR_PURPLE, 0, 0, "black stays black"},
    };
    for (const auto &c : cases)
    {
        ASSERT_NE(V_Cr(c.range), nullptr);
        EXPECT_EQ(V_Cr(c.range)[c.index], c.expect) << c.why;
    }
}

TEST_F(TransTest, RangesAreFilledAtFirstUseFromTheLastPaletteGiven)
{
    Build({Base()});
    EXPECT_EQ(V_Cr(CR_RED)[4], 1);  // white: full red is entry 1

    // A new palette with full red moved to entry 6: a range used before is
    // filled again, and threads that ask at once get one answer.
    std::string moved = SmallPalette();
    moved.replace(3 * 6, 3, std::string("\xff\0\0", 3));
    moved.replace(3 * 1, 3, std::string("\0\0\xff", 3));
    WadWriter wad(true);
    wad.Add("PLAYPAL", moved);
    W_Shutdown();
    Build({wad});
    std::vector<std::vector<uint8_t>> seen(6);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < seen.size(); ++t)
    {
        threads.emplace_back([&seen, t] { seen[t].assign(V_Cr(CR_RED), V_Cr(CR_RED) + 256); });
    }
    for (std::thread &t : threads)
    {
        t.join();
    }
    EXPECT_EQ(seen[0][4], 6);
    for (const std::vector<uint8_t> &table : seen)
    {
        EXPECT_EQ(table, seen[0]);
    }
}

TEST_F(TransTest, Gray109KeepsItsColourOnlyWithTheOriginalDigits)
{
    // Index 109 is black here: any range would map it to 0.
    WadWriter with_digits = Base();
    with_digits.Add("STTNUM0", std::string(16, '\0'));
    Build({with_digits});
    for (int range = 0; range < CR_GENERATED; ++range)
    {
        EXPECT_EQ(V_Cr(range)[109], 109) << range;
    }

    W_Shutdown();
    WadWriter pwad;
    pwad.Add("sttnum0", std::string(16, '\0'));
    Build({with_digits, pwad});
    EXPECT_EQ(V_Cr(CR_RED)[109], 0);
    EXPECT_EQ(V_Cr(CR_WHITE)[109], 0);
}

TEST_F(TransTest, BloodTablesAndTheirLumps)
{
    Build({Base()});
    struct
    {
        int index, blue, green;
    } const fixed[] = {
        {44, 207, 127}, {67, 207, 127}, {176, 200, 114}, {179, 201, 117}, {188, 206, 126},
        {189, 206, 126}, {190, 207, 127}, {191, 207, 127}, {100, 100, 100}, {46, 46, 46},
    };
    for (const auto &f : fixed)
    {
        EXPECT_EQ(V_Cr(CR_RED2BLUE)[f.index], f.blue) << f.index;
        EXPECT_EQ(V_Cr(CR_RED2GREEN)[f.index], f.green) << f.index;
    }
    EXPECT_TRUE(err.empty()) << err;

    // Lumps replace the tables; CRBLUE2 wins over CRBLUE.
    W_Shutdown();
    WadWriter wad = Base();
    wad.Add("CRGREEN", std::string(256, '\x11'))
        .Add("CRBLUE", std::string(256, '\x22'))
        .Add("CRBLUE2", std::string(256, '\x33'));
    Build({wad});
    EXPECT_EQ(V_Cr(CR_RED2GREEN)[176], 0x11);
    EXPECT_EQ(V_Cr(CR_RED2BLUE)[176], 0x33);

    // Lumps shorter than a table are refused with a warning: CRGREEN leaves
    // the fixed table, a short CRBLUE2 leaves the choice to CRBLUE.
    W_Shutdown();
    WadWriter short_lumps = Base();
    short_lumps.Add("CRGREEN", std::string(255, '\x11'))
        .Add("CRBLUE", std::string(256, '\x22'))
        .Add("CRBLUE2", std::string(10, '\x33'));
    Build({short_lumps});
    EXPECT_EQ(V_Cr(CR_RED2GREEN)[176], 114);
    EXPECT_EQ(V_Cr(CR_RED2BLUE)[176], 0x22);
    for (const char *lump : {"CRGREEN", "CRBLUE2"})
    {
        const std::string warning =
            std::string("lump ") + lump + " of " + dir.file("t0.wad") + " is shorter than 256 bytes, ignored";
        EXPECT_NE(err.find(warning), std::string::npos) << err;
    }
}

TEST_F(TransTest, TextEscapes)
{
    Build({Base()});
    EXPECT_STREQ(crstr[CR_MENU_BRIGHT5], "~0");
    EXPECT_STREQ(crstr[CR_RED], "~9");
    EXPECT_STREQ(crstr[CR_RED_BRIGHT], "~:");
    EXPECT_STREQ(crstr[CR_PURPLE], "~U");
    for (int i = 0; i < CRMAX; ++i)
    {
        ASSERT_NE(crstr[i], nullptr) << i;
        EXPECT_EQ(strlen(crstr[i]), 2u) << i;
    }
}

TEST_F(TransTest, MissingOrShortPaletteIsFatal)
{
    WadWriter none(true);
    none.Add("COLORMAP", std::string(256, '\0'));
    ASSERT_NE(W_AddFile(none.Write(dir.file("none.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    EXPECT_EXIT(V_InitColorTranslation(), ::testing::ExitedWithCode(255),
                "W_GetNumForName: PLAYPAL not found!");

    W_Shutdown();
    WadWriter short_pal(true);
    short_pal.Add("PLAYPAL", std::string(700, '\0'));
    ASSERT_NE(W_AddFile(short_pal.Write(dir.file("short.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    EXPECT_EXIT(V_InitColorTranslation(), ::testing::ExitedWithCode(255),
                "lump PLAYPAL of " + dir.file("short.wad") + " is shorter than a palette");
}

}  // namespace
