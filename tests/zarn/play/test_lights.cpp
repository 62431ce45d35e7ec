// Sector light effects: glow, strobes, random flicker and fire flicker
// change the light on the tics they should, with their random draws in
// order; the line actions that set tagged lights at once.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "m_random.h"
#include "p_lights.h"
#include "p_local.h"
#include "p_setup.h"
#include "p_spec.h"
#include "special_level.h"
#include "test_args.h"

namespace
{

// Shared by the tagged sectors and by the line copies that trigger them. The value only has to
// differ from 0, the tag that untagged lines carry.
constexpr int16_t TAG = 4;

class LightsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
    }

    // The next n simulation draws, without using them up.
    static std::vector<int> PeekRandom(int n)
    {
        // P_Random advances p_rndindex, so the index is saved here and put back after the draws.
        // The code under test then receives the same numbers again. Call this right before the
        // code whose draws are being predicted, since any draw in between shifts the sequence.
        const int index = p_rndindex;
        std::vector<int> draws;
        for (int i = 0; i < n; ++i)
        {
            draws.push_back(P_Random());
        }
        p_rndindex = index;
        return draws;
    }

    // The light of the sector after each of n tics.
    static std::vector<int> Trace(const sector_t *sector, int n)
    {
        std::vector<int> lights;
        for (int i = 0; i < n; ++i)
        {
            RunTics(1);
            lights.push_back(sector->light_level);
        }
        return lights;
    }

    // Built with the fixture, before SetUp runs, and gtest makes a new fixture for each test, so
    // no test sees the world of another.
    SpecialsWorld world_;
};

// A lit sector S (light `light`) between two neighbours.
struct Lit
{
    SpecialLevel level;
    int left = 0, s = 0, right = 0;

    Lit(int16_t light, int16_t left_light, int16_t right_light)
    {
        left = level.AddSector(0, 128);
        s = level.AddSector(0, 128, TAG);
        right = level.AddSector(0, 128);
        level.AddLine(left, s);
        level.AddLine(s, right);
        level.Install();
        // Lights are set after Install and before an effect is started, because the effects take
        // their limits from the lights at the moment they start.
        level.sector(left)->light_level = left_light;
        level.sector(s)->light_level = light;
        level.sector(right)->light_level = right_light;
    }

    sector_t *sector() { return level.sector(s); }
};

TEST_F(LightsTest, GlowSwingsBetweenItsLimitsWithoutReachingThem)
{
    Lit lit(160, 100, 200);
    // Set to a non-zero value so that the check below can show that starting the effect clears it.
    lit.sector()->special = 8;
    P_StartGlow(lit.sector());
    EXPECT_EQ(lit.sector()->special, 0);
    // The glow does not occupy special_data, so it does not mark the sector as busy for floor or
    // ceiling movers.
    EXPECT_EQ(lit.sector()->special_data, nullptr);
    const glow_t *glow = FindThinker<glow_t>(T_Glow, lit.sector());
    ASSERT_NE(glow, nullptr);
    EXPECT_EQ(glow->min_light, 100);
    EXPECT_EQ(glow->max_light, 160);

    // The light moves by 8 a tic. A step that would reach or pass a limit is undone and only the
    // direction changes, so the last value shows twice: 104 - 8 = 96 is below 100, so the light
    // stays at 104 and then rises to 112. At the top 152 + 8 = 160 meets the maximum, so 152
    // repeats too.
    const std::vector<int> expected = {152, 144, 136, 128, 120, 112, 104, 104, 112, 120,
                                       128, 136, 144, 152, 152, 144, 136};
    EXPECT_EQ(Trace(lit.sector(), static_cast<int>(expected.size())), expected);
}

TEST_F(LightsTest, GlowTurnsBeforeTouchingALimitItWouldReachExactly)
{
    Lit lit(160, 96, 200);
    P_StartGlow(lit.sector());
    // Here 104 - 8 lands exactly on the minimum of 96. Equality already counts as reaching the
    // limit, so 96 never shows.
    const std::vector<int> expected = {152, 144, 136, 128, 120, 112, 104, 104, 112};
    EXPECT_EQ(Trace(lit.sector(), static_cast<int>(expected.size())), expected);
}

TEST_F(LightsTest, StrobeInStepAlternatesDarkAndBrightTimes)
{
    // Neighbours at least as bright: the strobe goes fully dark.
    Lit lit(160, 160, 200);
    lit.sector()->special = 13;
    const int index = p_rndindex;
    P_SpawnStrobeFlash(lit.sector(), FASTDARK, 1);
    EXPECT_EQ(p_rndindex, index) << "no draw in step";
    EXPECT_EQ(lit.sector()->special, 0);
    const strobe_t *strobe = FindThinker<strobe_t>(T_StrobeFlash, lit.sector());
    ASSERT_NE(strobe, nullptr);
    EXPECT_EQ(strobe->min_light, 0);
    EXPECT_EQ(strobe->max_light, 160);
    // With a count of 1 the first tic already switches the light, which is why the expected trace
    // has no bright tic in front.
    EXPECT_EQ(strobe->count, 1);

    std::vector<int> expected;
    expected.insert(expected.end(), 15, 0);    // dark from the first tic
    expected.insert(expected.end(), 5, 160);   // bright time
    expected.insert(expected.end(), 15, 0);
    expected.push_back(160);
    EXPECT_EQ(Trace(lit.sector(), static_cast<int>(expected.size())), expected);
}

TEST_F(LightsTest, StrobesOutOfStepDrawTheirStartInSectorOrder)
{
    SpecialLevel level;
    for (int i = 0; i < 4; ++i)
    {
        level.AddSector(0, 128);
    }
    level.AddLine(0, 1);
    level.AddLine(1, 2);
    level.AddLine(2, 3);
    level.Install();
    level.sector(0)->light_level = 100;
    for (int i = 1; i < 4; ++i)
    {
        level.sector(i)->light_level = 200;
    }

    // Must come before the spawns, which use up these draws. Each strobe takes one, so sector i
    // gets draws[i - 1].
    const std::vector<int> draws = PeekRandom(3);
    for (int i = 1; i < 4; ++i)
    {
        P_SpawnStrobeFlash(level.sector(i), SLOWDARK, 0);
    }
    for (int i = 1; i < 4; ++i)
    {
        const strobe_t *strobe = FindThinker<strobe_t>(T_StrobeFlash, level.sector(i));
        ASSERT_NE(strobe, nullptr);
        // The mask gives a start delay of 1 to 8 tics; a draw of 13, for example, gives (13 & 7) +
        // 1 = 6.
        EXPECT_EQ(strobe->count, (draws[static_cast<size_t>(i - 1)] & 7) + 1);
        EXPECT_EQ(strobe->dark_time, SLOWDARK);
        EXPECT_EQ(strobe->bright_time, STROBEBRIGHT);
    }
    // Sector 1 borders sector 0, so its dark level is 100. Sector 3 only borders a sector as
    // bright as itself, so its dark level falls to 0.
    EXPECT_EQ(FindThinker<strobe_t>(T_StrobeFlash, level.sector(1))->min_light, 100);
    EXPECT_EQ(FindThinker<strobe_t>(T_StrobeFlash, level.sector(3))->min_light, 0);
}

TEST_F(LightsTest, RandomFlickerSwitchesAfterRandomTimes)
{
    Lit lit(200, 90, 150);
    lit.sector()->special = 1;
    // Taken before the start, because draws[0] sets the first count and each later switch uses one
    // more.
    const std::vector<int> draws = PeekRandom(40);
    P_StartRandomFlicker(lit.sector());
    EXPECT_EQ(lit.sector()->special, 0);
    const lightflash_t *flash = FindThinker<lightflash_t>(T_LightFlash, lit.sector());
    ASSERT_NE(flash, nullptr);
    EXPECT_EQ(flash->max_light, 200);
    EXPECT_EQ(flash->min_light, 90);
    EXPECT_EQ(flash->count, (draws[0] & 64) + 1);

    // Each switch comes when the count runs out: dark for 1..8 tics
    // (mask 7), bright for 1 or 65 (mask 64).
    std::vector<int> expected;
    int light = 200;
    int count = (draws[0] & 64) + 1;
    size_t next = 1;
    // The length is only tested between switches, so the trace may run past 600. The second
    // condition keeps next inside the peeked draws.
    while (expected.size() < 600 && next < draws.size())
    {
        // Starts at 1 because the tic on which the count runs out already shows the new light. A
        // count of 65 gives 64 tics of the old light and then the switch.
        for (int i = 1; i < count; ++i)
        {
            expected.push_back(light);
        }
        const bool to_dark = light == 200;
        light = to_dark ? 90 : 200;
        count = (draws[next++] & (to_dark ? 7 : 64)) + 1;
        expected.push_back(light);
    }
    EXPECT_EQ(Trace(lit.sector(), static_cast<int>(expected.size())), expected);
}

TEST_F(LightsTest, FireFlickerDropsByRandomStepsEveryFourTics)
{
    Lit lit(200, 120, 180);
    lit.sector()->special = 17;
    P_StartFireFlicker(lit.sector());
    EXPECT_EQ(lit.sector()->special, 0);
    const fireflicker_t *flick = FindThinker<fireflicker_t>(T_FireFlicker, lit.sector());
    ASSERT_NE(flick, nullptr);
    EXPECT_EQ(flick->min_light, 136) << "16 above the dimmest neighbour";
    EXPECT_EQ(flick->max_light, 200);

    // Peeked after the start, so draws[0] belongs to the first change, on the fourth tic.
    const std::vector<int> draws = PeekRandom(10);
    std::vector<int> expected;
    int light = 200;
    for (const int r : draws)
    {
        expected.insert(expected.end(), 3, light);
        const int drop = (r & 3) * 16;
        // The test uses the current light, but the new value is taken from the maximum. From 152 a
        // drop of 32 would give 120, so the light becomes 136; a drop of 16 gives exactly 136,
        // which passes, so the light becomes 200 - 16 = 184.
        light = light - drop < 136 ? 136 : 200 - drop;
        expected.push_back(light);
    }
    EXPECT_EQ(Trace(lit.sector(), static_cast<int>(expected.size())), expected);
}

TEST_F(LightsTest, FireFlickerNeverGoesBelowItsMinimum)
{
    // Dimmest neighbour 170: the minimum (186) lies above some of the
    // drops from 200.
    Lit lit(200, 170, 250);
    P_StartFireFlicker(lit.sector());
    bool at_minimum = false, back_at_maximum = false;
    for (int i = 0; i < 400; ++i)
    {
        RunTics(1);
        const int light = lit.sector()->light_level;
        EXPECT_GE(light, 186);
        EXPECT_LE(light, 200);
        // Evaluated before at_minimum is updated, so it needs a 200 seen on a later tic than a
        // 186. The light starts at 200, and that alone must not count.
        back_at_maximum = back_at_maximum || (at_minimum && light == 200);
        at_minimum = at_minimum || light == 186;
    }
    // It does flicker: down to the minimum that holds the drops, and up again.
    EXPECT_TRUE(at_minimum);
    EXPECT_TRUE(back_at_maximum);
}

TEST_F(LightsTest, TurnOnTakesTheFirstTaggedSectorsBrightestNeighbourForAll)
{
    SpecialLevel level;
    const int dark = level.AddSector(0, 128);     // 0: neighbour of nothing tagged
    const int a = level.AddSector(0, 128, TAG);   // 1: alone, no neighbours
    const int b = level.AddSector(0, 128, TAG);   // 2: neighbours 220 and 240
    const int c = level.AddSector(0, 128);        // 3: 220
    const int d = level.AddSector(0, 128, TAG);   // 4: next to c and e
    const int e = level.AddSector(0, 128);        // 5: 240
    level.AddLine(b, c);
    level.AddLine(c, d);
    level.AddLine(d, e);
    level.AddLine(b, e);
    level.Install();
    level.sector(dark)->light_level = 10;
    level.sector(c)->light_level = 220;
    level.sector(e)->light_level = 240;

    // A copy gets the tag, so the line in the level stays untagged.
    line_t line = *level.line(0);
    line.tag = TAG;
    EV_LightTurnOn(&line, 0);
    // a has no neighbours (0), so b searches again (240), and d keeps it.
    EXPECT_EQ(level.sector(a)->light_level, 0);
    EXPECT_EQ(level.sector(b)->light_level, 240);
    EXPECT_EQ(level.sector(d)->light_level, 240);
    EXPECT_EQ(level.sector(c)->light_level, 220);

    // A non-zero light is used as given, with no search among the neighbours.
    EV_LightTurnOn(&line, 35);
    for (const int s : {a, b, d})
    {
        EXPECT_EQ(level.sector(s)->light_level, 35);
    }
}

TEST_F(LightsTest, DimAndStrobeLineActionsOnTaggedSectors)
{
    Lit lit(180, 120, 60);
    line_t line = *lit.level.line(0);
    line.tag = TAG;
    // Without its two-sided flag the line no longer links S to the sector with light 60, so 120 is
    // the lowest neighbour left.
    lit.level.line(1)->flags = 0;  // the darker side no longer counts

    EV_DimTaggedLights(&line);
    EXPECT_EQ(lit.sector()->light_level, 120);

    // A running effect keeps running after a line sets the light.
    EV_StrobeTaggedLights(&line);
    const strobe_t *strobe = FindThinker<strobe_t>(T_StrobeFlash, lit.sector());
    ASSERT_NE(strobe, nullptr);
    EXPECT_EQ(strobe->dark_time, SLOWDARK);
    EXPECT_EQ(strobe->max_light, 120);
    EXPECT_EQ(lit.sector()->special_data, nullptr);
    EV_LightTurnOn(&line, 255);
    EXPECT_EQ(lit.sector()->light_level, 255);
    // The strobe starts out of step with a count of 1 to 8, so it must switch within 8 tics. Its
    // levels are 0 and 120, and neither is 255.
    RunTics(8);
    EXPECT_NE(lit.sector()->light_level, 255);
}

TEST_F(LightsTest, StrobeLineSkipsSectorsWithAMoverAndWarnsWithoutATag)
{
    Lit lit(180, 120, 60);
    // Tag 0 on the line matches every sector whose tag is 0, so all three sectors are now
    // candidates.
    lit.sector()->tag = 0;
    lit.level.sector(lit.left)->special_data = &thinkercap;  // busy
    // Points at the level's own line and not at a copy, since the expected warning gives its
    // number, 0.
    line_t *line = lit.level.line(0);  // untagged

    testing::internal::CaptureStderr();
    EV_StrobeTaggedLights(line);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("P_FindSectorFromLineTag: Linedef 0 without tag"), std::string::npos);
    EXPECT_EQ(FindThinker<strobe_t>(T_StrobeFlash, lit.level.sector(lit.left)), nullptr);
    EXPECT_NE(FindThinker<strobe_t>(T_StrobeFlash, lit.sector()), nullptr);
    EXPECT_NE(FindThinker<strobe_t>(T_StrobeFlash, lit.level.sector(lit.right)), nullptr);
    lit.level.sector(lit.left)->special_data = nullptr;

    // The direct scans of the other actions do not warn.
    testing::internal::CaptureStderr();
    EV_LightTurnOn(line, 35);
    EV_DimTaggedLights(line);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

}  // namespace
