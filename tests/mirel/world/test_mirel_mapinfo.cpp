// Map information from MAPINFO: entries copy the defaults and keep their
// SNDINFO song, keywords fill their fields, warp numbers translate to the
// lowest map, and malformed entries stop with the lexer's errors.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mirel_fixture.h"
#include "p_mapinfo.h"
#include "test_args.h"
#include "w_wad.h"

namespace
{

class MapInfoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (mapinfo_t &info : MapInfo)
        {
            info = mapinfo_t{};
            strcpy(info.songLump, "DEFSONG");
        }
        MapCount = MAX_MAPS - 1;
    }

    void Read(const std::string &text, size_t fogmap_size = 32 * 256)
    {
        WadWriter wad(true);
        wad.Add("COLORMAP", std::string(256, '\0'));
        wad.Add("FOGMAP", std::string(fogmap_size, '\0'));
        wad.Add("MAPINFO", text);
        LoadMirelWad(wad, dir.file("mapinfo.wad"));
        P_Init();
    }

    TempDir dir;
};

TEST_F(MapInfoTest, EntriesCopyTheDefaultsAndKeepTheirSong)
{
    strcpy(MapInfo[2].songLump, "hub");
    Read("map 1 \"First Map\"\n"
         "MAP 2 Second\n"
         "  warptrans 5 next 7 cluster 3 cdtrack 4\n"
         "  sky1 SKY1 2 sky2 SKY2 -1 doublesky lightning\n"
         "  fadetable FOGMAP cd_start_track 9\n");
    EXPECT_EQ(MapCount, 2);
    const mapinfo_t &first = MapInfo[1];
    EXPECT_STREQ(first.name, "First Map");
    EXPECT_EQ(first.warpTrans, 1);
    EXPECT_EQ(first.nextMap, 1);
    EXPECT_EQ(first.cluster, 0);
    EXPECT_EQ(first.cdTrack, 1);
    EXPECT_EQ(first.fadetable, W_GetNumForName("COLORMAP"));

    const mapinfo_t &second = MapInfo[2];
    EXPECT_STREQ(second.name, "Second");
    EXPECT_EQ(second.warpTrans, 5);
    EXPECT_EQ(second.nextMap, 7);
    EXPECT_EQ(second.cluster, 3);
    EXPECT_EQ(second.cdTrack, 4);
    EXPECT_EQ(second.sky1ScrollDelta, 512);
    EXPECT_EQ(second.sky2ScrollDelta, -256);
    EXPECT_EQ(second.doubleSky, 1);
    EXPECT_EQ(second.lightning, 1);
    EXPECT_EQ(second.fadetable, W_GetNumForName("FOGMAP"));
    EXPECT_STREQ(second.songLump, "hub");

    EXPECT_STREQ(MapInfo[0].name, "DEVELOPMENT MAP");
    EXPECT_STREQ(P_MapInfo(3)->name, "DEVELOPMENT MAP");
    EXPECT_EQ(P_GetMapNextMap(0), 1);
    EXPECT_EQ(P_GetMapNextMap(2), 7);
    EXPECT_EQ(P_GetMapNextMap(MapCount + 1), 1);
}

// A sky no texture has is a fault of the MAPINFO lump: texture 0, and
// one line for the lump naming it and its file, the first such sky and
// how many more.
TEST_F(MapInfoTest, SkiesNoTextureHasAreToldInOneLine)
{
    ::testing::internal::CaptureStderr();
    Read("map 1 \"One\"\nsky1 NOSKY 0\nmap 2 \"Two\"\nsky2 NOSKY2 1\n");
    const std::string err = ::testing::internal::GetCapturedStderr();
    const std::string line = "P_InitMapInfo: lump MAPINFO of " + dir.file("mapinfo.wad") +
                             ": skies no texture lump defines, given texture 0 (map 1, NOSKY on line 2, and 1 more).\n";
    EXPECT_NE(err.find(line), std::string::npos) << err;
    // Named once, in that line alone.
    EXPECT_EQ(err.find("NOSKY"), err.rfind("NOSKY")) << err;
    EXPECT_EQ(MapInfo[1].sky1Texture, 0);
    EXPECT_EQ(MapInfo[2].sky2Texture, 0);
}

TEST_F(MapInfoTest, WarpNumbersTranslateToTheLowestMap)
{
    Read("map 3 c warptrans 9\nmap 4 d warptrans 9\nmap 5 e\nmap 5 again\n");
    EXPECT_EQ(P_TranslateMap(9), 3);
    EXPECT_EQ(P_TranslateMap(5), 5);
    EXPECT_STREQ(MapInfo[5].name, "again");
    EXPECT_EQ(P_TranslateMap(6), -1);
    EXPECT_EQ(MapCount, 5);
}

TEST_F(MapInfoTest, MalformedEntriesAreFatal)
{
    const struct
    {
        const char *text;
        const char *message;
    } cases[] = {
        {"nomap 1 x", "Script error, \"MAPINFO\" line 1: Bad syntax."},
        {"map 99 x", "Script error, \"MAPINFO\" line 1: Bad syntax."},
        {"map 0 x", "Script error, \"MAPINFO\" line 1: Bad syntax."},
        {"map 1", "Script error, \"MAPINFO\" line 1: Missing string."},
        {"map 1 x\n  bogus 3", "Script error, \"MAPINFO\" line 2: Bad syntax."},
        {"map 1 x next", "Script error, \"MAPINFO\" line 1: Missing integer."},
        {"map 1 x\nmap 3 y fadetable NOSUCH",
         "Script error, \"MAPINFO\" line 2: map 3 names the fade table NOSUCH, which is not in the game data"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EXIT(Read(c.text), ::testing::ExitedWithCode(255), Literal(c.message)) << c.text;
    }
}

// The fog table a map with a fade table of its own starts with is checked
// with the map information, before any map starts; data whose maps all use
// the colour map goes on with a short one.
TEST_F(MapInfoTest, AShortFogTableIsRefusedAtStartWhenAMapUsesIt)
{
    EXPECT_EXIT(Read("map 1 x\nmap 2 y fadetable FOGMAP\n", 8000), ::testing::ExitedWithCode(255),
                Literal("R_InitTrueColormaps: lump FOGMAP of " + dir.file("mapinfo.wad") +
                        " holds 8000 bytes, fewer than 8192"));
    Read("map 1 x\nmap 2 y\n", 8000);
    EXPECT_EQ(MapCount, 2);
}

}  // namespace
