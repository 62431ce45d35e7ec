// Surfaces that change by themselves: texture and flat animations read
// from ANIMDEFS (missing pictures skipped, fixed and random frame
// durations), scrolling walls and the frames drawn between their tics,
// lightning flashes per tic with special 109, the swirl tables, freeze
// mode, and ANIMDEFS text with errors.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "d_player.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_anim.h"
#include "p_interp.h"
#include "p_mapinfo.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_world.h"
#include "r_data.h"
#include "r_main.h"
#include "tables.h"
#include "test_args.h"
#include "z_zone.h"

namespace
{

// Rooms west to east: a sky room (light 160), a room of special 198
// (light 200), a plain room (light 120).
mirel_plan_t Rooms()
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 256, 256, 0, 128, "FLOOR1", "F_SKY", 160, 0, 0, "MWALL1"},
        {256, 0, 512, 256, 0, 128, "FLOOR1", "CEIL1", 200, 198, 0, "MWALL1"},
        {512, 0, 768, 256, 0, 128, "FLOOR2", "CEIL1", 120, 0, 0, "MWALL1"},
    };
    mirel_thing_t start;
    start.x = 128;
    start.y = 128;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

class AnimTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        vis_swirling_liquids = 0;
    }
    void TearDown() override { vis_swirling_liquids = 0; }

    void Load(const std::string &animdefs, const mirel_plan_t &plan = Rooms(), bool lightning = false)
    {
        WadWriter wad = MirelWorldWad({{"MAP01", BuildMirelMap(plan)}});
        wad.Add("ANIMDEFS", animdefs);
        StartMirelWorld(wad, dir.file("anim.wad"));
        MapInfo[1].lightning = lightning ? 1 : 0;
        SetUpMirelLevel(1);
    }

    TempDir dir;
};

TEST_F(AnimTest, TextureFramesAlternateAndMissingPicturesAreSkipped)
{
    Load("texture NOSUCHTX pic 1 tics 3 pic 2 tics 3\n"
         "texture MWALL1 pic 1 tics 8 pic 2 tics 8 ; two frames\n"
         "flat NOFLAT pic 1 tics 2 pic 2 tics 2\n");
    ASSERT_EQ(AnimDefCount, 1);
    const int wall = R_TextureNumForName("MWALL1");
    std::vector<int> shown;
    for (int tic = 0; tic < 17; ++tic)
    {
        P_AnimateSurfaces();
        shown.push_back(texturetranslation[wall] - wall);
    }
    const std::vector<int> expected = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 0};
    EXPECT_EQ(shown, expected);
}

TEST_F(AnimTest, FramesPastTheLastPictureAreNotShown)
{
    Load("texture MWALL1 pic 1 tics 1 pic 500 tics 1 pic 2147483647 tics 1\n"
         "flat FLOOR1 pic 1 tics 1 pic 0 tics 1 pic -2147483648 tics 1\n");
    const int wall = R_TextureNumForName("MWALL1");
    const int flat = R_FlatNumForName("FLOOR1");
    for (int tic = 0; tic < 6; ++tic)
    {
        P_AnimateSurfaces();
        EXPECT_EQ(texturetranslation[wall], wall);
        EXPECT_EQ(flattranslation[flat], flat);
    }
}

TEST_F(AnimTest, RandomFrameDurationsStayInTheirRange)
{
    Load("flat FLOOR1 pic 1 rand 5 10 pic 2 tics 1\n");
    const int flat = R_FlatNumForName("FLOOR1");
    std::vector<int> runs;
    int run = 0;
    for (int tic = 0; tic < 2000; ++tic)
    {
        P_AnimateSurfaces();
        if (flattranslation[flat] == flat)
        {
            ++run;
        }
        else if (run > 0)
        {
            runs.push_back(run);
            run = 0;
        }
    }
    ASSERT_GT(runs.size(), 100u);
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), 5);
    EXPECT_EQ(*std::max_element(runs.begin(), runs.end()), 10);
}

TEST_F(AnimTest, SwirlTablesAndFlow)
{
    vis_swirling_liquids = 1;
    Load("");
    // Every entry a texel of the 64 x 64 flat; style 4 frame 0 entry
    // (0, 0) is moved one row by twice the cosine of angle 0 (just under
    // 1.0 in the fine table).
    const int32_t *tables[4] = {P_SwirlFrames(1), P_SwirlFrames(2), P_SwirlFrames(3), P_SwirlFrames(4)};
    ASSERT_EQ(tables[3], offset_frames3);
    for (const int32_t *table : tables)
    {
        for (int i = 0; i < SWIRL_FRAMES * SWIRL_TEXELS; i += 997)
        {
            ASSERT_GE(table[i], 0);
            ASSERT_LT(table[i], 4096);
        }
    }
    EXPECT_EQ(offset_frames3[0], 1 << 6);
    // The flow turns a radius of 4 units.
    P_AnimateSurfaces();
    EXPECT_NEAR(swirlCoord_x * 1.0 * swirlCoord_x + swirlCoord_y * 1.0 * swirlCoord_y, 262144.0 * 262144.0,
                262144.0 * 2);
}

// The sample's flooded yard (MAP03) swirls with swirling liquids on and
// shows the water's two frames with them off.
TEST_F(AnimTest, SampleWaterSwirlsWhenLiquidsSwirl)
{
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    SetUpMirelLevel(3);
    const int water = R_FlatNumForName("X_005");
    vis_swirling_liquids = 0;
    P_AnimateSurfaces();
    EXPECT_EQ(flattranslation[water], water);
    vis_swirling_liquids = 1;
    for (int tic = 0; tic < 8; ++tic)
    {
        P_AnimateSurfaces();
    }
    EXPECT_EQ(flattranslation[water], -1);
    // The style's table was built when the water first swirled.
    EXPECT_NE(offset_frames, nullptr);
    bool flooded = false;
    for (int i = 0; i < numsectors; ++i)
    {
        flooded = flooded || sectors[i].floorpic == water;
    }
    EXPECT_TRUE(flooded);
}

TEST_F(AnimTest, WallsScrollByTheirArgument)
{
    mirel_plan_t plan = Rooms();
    plan.specials = {
        {2, -1, 0, 100, {2, 0, 0, 0, 0}, ""},
    };
    Load("", plan);
    ASSERT_GE(numlinespecials, 1);
    struct case_t
    {
        int special;
        int arg;
        fixed_t dx, dy;
    };
    const std::vector<case_t> cases = {
        {100, 2, 2048, 0}, {101, 2, -2048, 0}, {102, 4, 0, 4096}, {103, 1, 0, -1024}, {102, 0, 0, 0},
    };
    line_t *line = linespeciallist[0];
    side_t *side = &sides[line->sidenum[0]];
    for (const case_t &c : cases)
    {
        line->special = static_cast<uint8_t>(c.special);
        line->args[0] = static_cast<uint8_t>(c.arg);
        const fixed_t x = side->textureoffset, y = side->rowoffset;
        P_AnimateSurfaces();
        P_AnimateSurfaces();
        EXPECT_EQ(side->textureoffset - x, 2 * c.dx) << c.special;
        EXPECT_EQ(side->rowoffset - y, 2 * c.dy) << c.special;
    }
}

// Frames between tics draw a scrolling wall part of the way to where the
// next tic puts it, in the scroller's fine units: speed 1 (1/64 unit a
// tic) moves too. The scroller's own offsets are left as they were.
TEST_F(AnimTest, FramesDrawScrollingWallsPartWayThroughTheStep)
{
    mirel_plan_t plan = Rooms();
    plan.specials = {
        {2, -1, 0, 100, {1, 0, 0, 0, 0}, ""},
    };
    Load("", plan);
    ASSERT_GE(numlinespecials, 1);
    struct case_t
    {
        int special;
        int arg;
        fixed_t fraction;
        fixed_t dx, dy;  // drawn offset from the scroller's
    };
    const std::vector<case_t> cases = {
        {100, 1, 0x8000, 512, 0},
        {101, 1, 0x4000, -256, 0},
        {102, 3, 0x8000, 0, 1536},
        {103, 1, 0x0100, 0, -4},
        {100, 255, 0xFFFF, static_cast<fixed_t>((255LL * 1024 * 0xFFFF) >> 16), 0},
        {101, 0, 0x8000, 0, 0},
    };
    line_t *line = linespeciallist[0];
    side_t *side = &sides[line->sidenum[0]];
    for (const case_t &c : cases)
    {
        line->special = static_cast<uint8_t>(c.special);
        line->args[0] = static_cast<uint8_t>(c.arg);
        P_AnimateSurfaces();
        const fixed_t sx = side->scrollx, sy = side->scrolly;
        ASSERT_EQ(side->textureoffset, sx) << c.special;  // a tic draws its own position
        P_InterpolateScrollingWalls(c.fraction);
        EXPECT_EQ(side->scrollx, sx) << c.special;
        EXPECT_EQ(side->scrolly, sy) << c.special;
        EXPECT_EQ(side->textureoffset - sx, c.dx) << c.special << " " << c.arg;
        EXPECT_EQ(side->rowoffset - sy, c.dy) << c.special << " " << c.arg;
        // The next tic lands on the whole step, beyond the drawn offset.
        P_AnimateSurfaces();
        EXPECT_EQ(side->textureoffset - sx, c.dx == 0 ? 0 : (c.dx > 0 ? 1 : -1) * (c.arg << 10)) << c.special;
        EXPECT_EQ(side->rowoffset - sy, c.dy == 0 ? 0 : (c.dy > 0 ? 1 : -1) * (c.arg << 10)) << c.special;
    }
}

TEST_F(AnimTest, LightningFlashesSkyAndSpecialSectorsPerTic)
{
    Load("", Rooms(), true);
    ASSERT_TRUE(LevelHasLightning);
    EXPECT_GE(NextLightningFlash, 5 * 35);
    EXPECT_LE(NextLightningFlash, 20 * 35);
    uint8_t args[5] = {};
    EXPECT_TRUE(P_ExecuteLineSpecial(109, args, nullptr, 0, nullptr));
    EXPECT_EQ(NextLightningFlash, 0);

    sector_t &sky = sectors[0], &special = sectors[1], &plain = sectors[2];
    P_AnimateSurfaces();
    const int flash = sky.lightlevel;
    EXPECT_GE(flash, 200);
    EXPECT_LE(flash, 231);
    EXPECT_EQ(special.lightlevel, std::max(200, std::min(200 + 64, flash)));
    EXPECT_EQ(plain.lightlevel, 120);
    EXPECT_EQ(Sky1Texture, MapInfo[1].sky2Texture);
    const int length = LightningFlash;
    EXPECT_GE(length, 8);
    EXPECT_LE(length, 15);
    EXPECT_GT(NextLightningFlash, 0);

    // The flash fades by 4 a tic while above the saved level, then the
    // saved levels come back exactly.
    P_AnimateSurfaces();
    EXPECT_EQ(sky.lightlevel, flash - 4);
    for (int tic = 2; tic < length; ++tic)
    {
        P_AnimateSurfaces();
    }
    EXPECT_EQ(LightningFlash, 1);
    P_AnimateSurfaces();
    EXPECT_EQ(LightningFlash, 0);
    EXPECT_EQ(sky.lightlevel, 160);
    EXPECT_EQ(special.lightlevel, 200);
    EXPECT_EQ(Sky1Texture, MapInfo[1].sky1Texture);
}

// A ceiling turned into sky after the level started flashes with the
// rest; no flash writes past the saved levels (the zone check finds the
// blocks whole) and every sector gets its own light back.
TEST_F(AnimTest, LightningCopesWithNewSky)
{
    mirel_plan_t plan = Rooms();
    plan.rooms.push_back({768, 0, 1024, 256, 0, 128, "FLOOR1", "CEIL1", 90, 0, 0, "MWALL1"});
    Load("", plan, true);
    ASSERT_TRUE(LevelHasLightning);
    sectors[2].ceilingpic = static_cast<int16_t>(skyflatnum);
    sectors[3].ceilingpic = static_cast<int16_t>(skyflatnum);
    for (int flash = 0; flash < 3; ++flash)
    {
        P_ForceLightning();
        P_AnimateSurfaces();
        EXPECT_GE(sectors[3].lightlevel, 200) << flash;
        while (LightningFlash > 0)
            P_AnimateSurfaces();
        EXPECT_EQ(sectors[0].lightlevel, 160) << flash;
        EXPECT_EQ(sectors[1].lightlevel, 200) << flash;
        EXPECT_EQ(sectors[2].lightlevel, 120) << flash;
        EXPECT_EQ(sectors[3].lightlevel, 90) << flash;
        Z_CheckHeap();
    }
}

TEST_F(AnimTest, LightningNeedsTheFlagAndASkyOrSpecialSector)
{
    mirel_plan_t noSky = Rooms();
    noSky.rooms[0].ceiling_flat = "CEIL1";
    noSky.rooms[1].special = 0;
    Load("", noSky, true);
    EXPECT_FALSE(LevelHasLightning);
    Load("", Rooms(), false);
    EXPECT_FALSE(LevelHasLightning);
    uint8_t args[5] = {};
    P_ExecuteLineSpecial(109, args, nullptr, 0, nullptr);
    P_AnimateSurfaces();
    EXPECT_EQ(sectors[0].lightlevel, 160);
}

TEST_F(AnimTest, FreezeStopsSurfacesAndTheLevelClock)
{
    Load("texture MWALL1 pic 1 tics 1 pic 2 tics 1\n");
    const int wall = R_TextureNumForName("MWALL1");
    P_Ticker();
    const int shown = texturetranslation[wall];
    const int32_t time = leveltime;
    xom_freeze = 1;
    P_Ticker();
    P_Ticker();
    xom_freeze = 0;
    EXPECT_EQ(texturetranslation[wall], shown);
    EXPECT_EQ(leveltime, time);
    P_Ticker();
    EXPECT_NE(texturetranslation[wall], shown);
    EXPECT_EQ(leveltime, time + 1);
}

TEST_F(AnimTest, AnimdefsErrorsNameTheScriptAndLine)
{
    struct case_t
    {
        const char *text;
        const char *message;
    };
    const std::vector<case_t> cases = {
        {"sprite MWALL1 pic 1 tics 2", "Script error, \"ANIMDEFS\" line 1: Bad syntax."},
        {"texture MWALL1\n pic 1 tics 2\n pic 2 wait 3", "Script error, \"ANIMDEFS\" line 3: Bad syntax."},
        {"texture MWALL1 pic 1 tics 2 pic 2 tics 2\ntexture", "Script error, \"ANIMDEFS\" line 2: Missing string."},
        {"flat FLOOR1 pic one tics 2", "SC_GetNumber: Bad numeric constant \"one\"."},
        {"texture MWALL1 pic 1 tics", "Script error, \"ANIMDEFS\" line 1: Missing integer."},
        {"texture MWALL1 pic 1 tics 8", "P_InitFTAnims: AnimDef has framecount < 2."},
        {"flat FLOOR1 pic 1 rand 10 5 pic 2 tics 1", "Script error, \"ANIMDEFS\" line 1: Bad rand range."},
        // Durations above 255 would be taken for random ranges.
        {"flat FLOOR1 pic 1 tics 1\n pic 2 tics 65536", "Script error, \"ANIMDEFS\" line 2: Bad tics."},
        {"flat FLOOR1 pic 1 tics -1 pic 2 tics 1", "Script error, \"ANIMDEFS\" line 1: Bad tics."},
    };
    for (const case_t &c : cases)
    {
        WadWriter wad = MirelWorldWad({});
        wad.Add("ANIMDEFS", c.text);
        EXPECT_EXIT(StartMirelWorld(wad, dir.file("bad.wad")), ::testing::ExitedWithCode(255), Literal(c.message))
            << c.text;
    }
}

}  // namespace
