// The contrast measure the sample legibility tests rest on: the ratio of
// known colour pairs, and words found as groups of changed pixels and
// measured against the pixels round them, a few stray pixels near a word
// not counting against it.

#include <gtest/gtest.h>

#include <vector>

#include "text_contrast.h"

namespace
{

TEST(TextContrast, RatiosOfKnownPairs)
{
    struct pair_case_t
    {
        pixel_t a, b;
        double ratio;
    };
    const pair_case_t cases[] = {
        {0xFF000000u, 0xFFFFFFFFu, 21.0},  // black on white
        {0xFF777777u, 0xFFFFFFFFu, 4.48},  // mid grey on white
        {0xFFAA0000u, 0xFF000000u, 2.71},  // red at two thirds on black
        {0xFF123456u, 0xFF123456u, 1.0},
    };
    for (const pair_case_t &c : cases)
    {
        EXPECT_NEAR(ContrastRatio(RelativeLuminance(c.a), RelativeLuminance(c.b)), c.ratio, 0.01)
            << std::hex << c.a << " " << c.b;
    }
}

// A 3 x 5 bar drawn on a 20 x 12 picture, at x 4 and x 12: one on black,
// one on a grey close to its own colour with a single light pixel next to
// the first.
TEST(TextContrast, GroupsAreMeasuredAgainstTheirSurroundings)
{
    constexpr int W = 20, H = 12;
    std::vector<pixel_t> picture(W * H, 0xFF000000u), frame;
    for (int x = 10; x < W; ++x)
    {
        for (int y = 0; y < H; ++y)
        {
            picture[x * H + y] = 0xFF606060u;
        }
    }
    picture[3 * H + 4] = 0xFFFFFFFFu;
    frame = picture;
    std::vector<bool> drawn(W * H);
    for (int x0 : {4, 12})
    {
        for (int x = x0; x < x0 + 3; ++x)
        {
            for (int y = 3; y < 8; ++y)
            {
                frame[x * H + y] = 0xFF808080u;
                drawn[x * H + y] = true;
            }
        }
    }
    const std::vector<text_group_t> groups = TextGroups(frame, drawn, W, H);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].x0, 4);
    EXPECT_EQ(groups[0].x1, 6);
    EXPECT_EQ(groups[0].y0, 3);
    EXPECT_EQ(groups[0].y1, 7);
    EXPECT_EQ(groups[0].pixels, 15);
    EXPECT_EQ(groups[0].colour, 0xFF808080u);
    EXPECT_NEAR(groups[0].ratio, ContrastRatio(RelativeLuminance(0xFF808080u), 0), 0.01);
    EXPECT_NEAR(groups[1].ratio,
                ContrastRatio(RelativeLuminance(0xFF808080u), RelativeLuminance(0xFF606060u)), 0.01);
}

}  // namespace
