// The automap's line drawers on a small frame: the Bresenham drawer's
// pixels for shallow and steep lines and its refusal of lines that leave
// the frame; the anti-aliased drawer's straight lines, blend weights and
// end points; round thickness clipped at the frame's edges; map lines
// rejected outside the window and clipped at every edge of the frame to its
// last row or column; the screen-wide and the in-frame mirror; and random
// lines of every size that never write outside the frame.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "am_lines.h"
#include "i_pal.h"
#include "i_video.h"

namespace
{

using pixel_set = std::set<std::pair<int, int>>;

constexpr pixel_t kBack = 0xFF000000u;
constexpr pixel_t kWhite = 0xFFFFFFFFu;
constexpr int kColour = 7;  // pal_color[7] is white
constexpr pixel_t kCanary = 0xFF123456u;

class LineTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        saved_ = {SCREENWIDTH, SCREENHEIGHT, I_VideoBuffer};
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = 0xFF000000u | static_cast<pixel_t>(i * 0x010203);
        }
        pal_color[kColour] = kWhite;
        Screen(16, 12);
        Frame(0, 0, 16, 12);
        am_line_radius = 0;
        am_column_table = nullptr;
        am_mirror_in_frame = 0;
        AM_drawFline = AM_drawFline_Vanilla;
        yuck = 0;
    }

    void TearDown() override
    {
        SCREENWIDTH = saved_.w;
        SCREENHEIGHT = saved_.h;
        I_VideoBuffer = saved_.buffer;
        am_column_table = nullptr;
        am_mirror_in_frame = 0;
        am_line_radius = 0;
        AM_drawFline = AM_drawFline_Vanilla;
    }

    void Screen(int w, int h)
    {
        SCREENWIDTH = w;
        SCREENHEIGHT = h;
        buffer_.assign(static_cast<size_t>(w * h), kBack);
        I_VideoBuffer = buffer_.data();
    }

    // A frame with a window of one pixel per 65536 map units, whose lower
    // left corner is map (0, 0).
    static void Frame(int x, int y, int w, int h)
    {
        f_x = x;
        f_y = y;
        f_w = w;
        f_h = h;
        scale_mtof = scale_ftom = 65536;
        m_x = m_y = 0;
        m_w = FTOM(w);
        m_h = FTOM(h);
        m_x2 = m_w;
        m_y2 = m_h;
    }

    // A map point that lands on frame pixel (x, y), frame-relative.
    static mappoint_t Pixel(int x, int y)
    {
        return {static_cast<int64_t>(x) * 65536 + 32768, static_cast<int64_t>(f_h - y) * 65536 + 32768};
    }

    pixel_t At(int x, int y) const { return buffer_[static_cast<size_t>(x) * SCREENHEIGHT + y]; }

    pixel_set Painted() const
    {
        pixel_set s;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                if (At(x, y) != kBack && At(x, y) != kCanary)
                {
                    s.insert({x, y});
                }
            }
        }
        return s;
    }

    struct
    {
        int w, h;
        pixel_t *buffer;
    } saved_;
    std::vector<pixel_t> buffer_;
};

// ---- Bresenham drawer ----

TEST_F(LineTest, VanillaDrawsShallowAndSteepLinesPixelByPixel)
{
    const struct
    {
        frameline_t line;
        pixel_set pixels;
    } cases[] = {
        {{0, 0, 7, 3}, {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}}},
        {{7, 3, 0, 0}, {{7, 3}, {6, 3}, {5, 2}, {4, 2}, {3, 1}, {2, 1}, {1, 0}, {0, 0}}},
        {{0, 0, 2, 5}, {{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}}},
        {{3, 3, 3, 3}, {{3, 3}}},
        {{15, 0, 12, 3}, {{15, 0}, {14, 1}, {13, 2}, {12, 3}}},
        {{2, 11, 6, 11}, {{2, 11}, {3, 11}, {4, 11}, {5, 11}, {6, 11}}},
    };
    for (const auto &c : cases)
    {
        buffer_.assign(buffer_.size(), kBack);
        AM_drawFline_Vanilla(c.line, kColour);
        EXPECT_EQ(Painted(), c.pixels) << c.line.x1 << "," << c.line.y1 << " " << c.line.x2 << "," << c.line.y2;
        for (const auto &[x, y] : c.pixels)
        {
            EXPECT_EQ(At(x, y), kWhite);
        }
    }
    EXPECT_EQ(yuck, 0);
}

TEST_F(LineTest, VanillaRefusesALineThatLeavesTheFrame)
{
    const frameline_t bad[] = {{-1, 0, 3, 3}, {0, 0, 16, 3}, {0, 12, 3, 3}, {0, 0, 3, -5}};
    ::testing::internal::CaptureStderr();
    for (const frameline_t &l : bad)
    {
        AM_drawFline_Vanilla(l, kColour);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Painted().empty());
    EXPECT_EQ(yuck, 4);
    EXPECT_EQ(err, "yuck 0\nyuck 1\nyuck 2\nyuck 3\n");
}

// ---- Anti-aliased drawer ----

TEST_F(LineTest, SmoothDrawsStraightLinesSolid)
{
    const struct
    {
        frameline_t line;
        pixel_set pixels;
    } cases[] = {
        {{1, 2, 5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {{5, 2, 1, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}}},
        {{4, 6, 4, 2}, {{4, 2}, {4, 3}, {4, 4}, {4, 5}, {4, 6}}},
        {{1, 1, 4, 4}, {{1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {{6, 1, 3, 4}, {{6, 1}, {5, 2}, {4, 3}, {3, 4}}},
        {{9, 9, 9, 9}, {{9, 9}}},
    };
    for (const auto &c : cases)
    {
        buffer_.assign(buffer_.size(), kBack);
        AM_drawFline_Smooth(c.line, kColour);
        EXPECT_EQ(Painted(), c.pixels) << c.line.x1 << "," << c.line.y1;
        for (const auto &[x, y] : c.pixels)
        {
            EXPECT_EQ(At(x, y), kWhite);
        }
    }
}

// White over black at weight a gives a - 1 in every channel.
constexpr pixel_t Grey(int v)
{
    return 0xFF000000u | static_cast<pixel_t>(v * 0x010101);
}

TEST_F(LineTest, SmoothBlendsEachStepOverTwoPixelsWithFixedWeights)
{
    // x-major: the main pixel and the one below.
    AM_drawFline_Smooth({0, 0, 4, 1}, kColour);
    const std::vector<std::tuple<int, int, pixel_t>> shallow = {
        {0, 0, kWhite},    {1, 0, Grey(223)}, {1, 1, Grey(175)}, {2, 0, Grey(191)},
        {2, 1, Grey(207)}, {3, 0, Grey(159)}, {3, 1, Grey(239)}, {4, 1, kWhite},
    };
    for (const auto &[x, y, v] : shallow)
    {
        EXPECT_EQ(At(x, y), v) << x << "," << y;
    }
    EXPECT_EQ(Painted().size(), shallow.size());

    // y-major, drawn upwards and leaning left: the ends are swapped so that
    // it runs down, the neighbour lies on the side it leans to.
    buffer_.assign(buffer_.size(), kBack);
    AM_drawFline_Smooth({9, 4, 10, 0}, kColour);
    const std::vector<std::tuple<int, int, pixel_t>> steep = {
        {10, 0, kWhite},    {10, 1, Grey(223)}, {9, 1, Grey(175)}, {10, 2, Grey(191)},
        {9, 2, Grey(207)},  {10, 3, Grey(159)}, {9, 3, Grey(239)}, {9, 4, kWhite},
    };
    for (const auto &[x, y, v] : steep)
    {
        EXPECT_EQ(At(x, y), v) << x << "," << y;
    }
    EXPECT_EQ(Painted().size(), steep.size());
}

TEST_F(LineTest, SmoothStepsOverWhenTheAccumulatorWraps)
{
    // Three columns over eight rows: the column changes where the 16-bit
    // sum of 3/8 wraps, at rows 3 and 6.
    AM_drawFline_Smooth({0, 0, 3, 8}, kColour);
    const int main_column[] = {0, 0, 0, 1, 1, 1, 2, 2};
    for (int y = 1; y < 8; ++y)
    {
        EXPECT_NE(At(main_column[y], y), kBack) << y;
        EXPECT_NE(At(main_column[y] + 1, y), kBack) << y;
    }
    // Row 2 holds 6/8 of a step: weight 160 on the main pixel, 240 beside.
    EXPECT_EQ(At(0, 2), Grey(159));
    EXPECT_EQ(At(1, 2), Grey(239));
    EXPECT_EQ(At(3, 8), kWhite);
}

TEST_F(LineTest, SmoothSkipsPixelsOutsideTheFrame)
{
    Frame(4, 2, 8, 6);
    AM_drawFline_Smooth({-3, -1, 12, 9}, kColour);
    for (const auto &[x, y] : Painted())
    {
        EXPECT_GE(x, 4);
        EXPECT_LT(x, 12);
        EXPECT_GE(y, 2);
        EXPECT_LT(y, 8);
    }
    EXPECT_FALSE(Painted().empty());
}

// ---- Thickness ----

TEST_F(LineTest, ThickPointsAreDiscsClippedToTheFrame)
{
    const struct
    {
        int radius;
        frameline_t line;
        size_t count;
    } cases[] = {
        {1, {5, 5, 5, 5}, 5},   // plus sign
        {2, {5, 5, 5, 5}, 13},  // 13 pixels within distance 2
        {2, {0, 0, 0, 0}, 6},   // a quarter of it in the corner
        {3, {15, 11, 15, 11}, 11},
    };
    for (auto drawer : {AM_drawFline_Vanilla, AM_drawFline_Smooth})
    {
        for (const auto &c : cases)
        {
            buffer_.assign(buffer_.size(), kBack);
            am_line_radius = c.radius;
            drawer(c.line, kColour);
            const pixel_set painted = Painted();
            EXPECT_EQ(painted.size(), c.count) << c.radius;
            for (const auto &[x, y] : painted)
            {
                const int dx = x - c.line.x1, dy = y - c.line.y1;
                EXPECT_LE(dx * dx + dy * dy, c.radius * c.radius);
            }
        }
    }
    // A thick line is the union of its points' discs.
    buffer_.assign(buffer_.size(), kBack);
    am_line_radius = 1;
    AM_drawFline_Vanilla({2, 5, 8, 5}, kColour);
    EXPECT_EQ(Painted().size(), 7u * 3u + 2u);
}

// ---- Map lines: rejection and clipping ----

TEST_F(LineTest, MapLinesOutsideTheWindowAreRejected)
{
    const mapline_t outside[] = {
        {Pixel(-9, 3), Pixel(-2, 8)},      // left
        {Pixel(17, 3), Pixel(30, -20)},    // right
        {Pixel(3, -4), Pixel(12, -1)},     // above
        {Pixel(3, 13), Pixel(12, 40)},     // below
        {{-(int64_t{1} << 40), 0}, {-(int64_t{1} << 40) + 5, int64_t{1} << 40}},
    };
    for (auto drawer : {AM_drawFline_Vanilla, AM_drawFline_Smooth})
    {
        AM_drawFline = drawer;
        for (const mapline_t &l : outside)
        {
            AM_drawMline(l, kColour);
        }
    }
    EXPECT_TRUE(Painted().empty());
    EXPECT_EQ(yuck, 0);
}

TEST_F(LineTest, MapLinesAreClippedToTheLastRowAndColumnAtEveryEdge)
{
    const struct
    {
        mapline_t line;
        std::pair<int, int> first, last;  // painted extremes, frame pixels
    } cases[] = {
        {{Pixel(-5, 4), Pixel(20, 4)}, {0, 4}, {15, 4}},     // left and right
        {{Pixel(7, -6), Pixel(7, 30)}, {7, 0}, {7, 11}},     // top and bottom
        {{Pixel(-4, -4), Pixel(6, 6)}, {0, 0}, {6, 6}},      // the top left corner
        {{Pixel(10, 6), Pixel(25, 21)}, {10, 6}, {15, 11}},  // the bottom right corner
    };
    for (auto drawer : {AM_drawFline_Vanilla, AM_drawFline_Smooth})
    {
        AM_drawFline = drawer;
        for (const auto &c : cases)
        {
            buffer_.assign(buffer_.size(), kBack);
            AM_drawMline(c.line, kColour);
            const pixel_set p = Painted();
            ASSERT_FALSE(p.empty());
            EXPECT_EQ(At(c.first.first, c.first.second), kWhite);
            EXPECT_EQ(At(c.last.first, c.last.second), kWhite);
            for (const auto &[x, y] : p)
            {
                EXPECT_GE(x, std::min(c.first.first, c.last.first));
                EXPECT_LE(x, std::max(c.first.first, c.last.first));
                EXPECT_GE(y, std::min(c.first.second, c.last.second));
                EXPECT_LE(y, std::max(c.first.second, c.last.second));
            }
        }
    }
    EXPECT_EQ(yuck, 0);
}

// ---- Mirrors ----

TEST_F(LineTest, FullMapUsesTheScreenMirrorAndTheMinimapMirrorsInsideItsFrame)
{
    std::vector<int> mirror(16);
    for (int x = 0; x < 16; ++x)
    {
        mirror[static_cast<size_t>(x)] = 15 - x;
    }
    am_column_table = mirror.data();
    AM_drawFline_Vanilla({0, 1, 3, 1}, kColour);
    EXPECT_EQ(Painted(), (pixel_set{{15, 1}, {14, 1}, {13, 1}, {12, 1}}));

    // A minimap from column 4, 8 wide, mirrored inside: frame x 0 is column 11.
    buffer_.assign(buffer_.size(), kBack);
    am_column_table = nullptr;
    am_mirror_in_frame = 1;
    Frame(4, 2, 8, 6);
    AM_drawFline_Vanilla({0, 0, 2, 0}, kColour);
    EXPECT_EQ(Painted(), (pixel_set{{11, 2}, {10, 2}, {9, 2}}));

    buffer_.assign(buffer_.size(), kBack);
    am_mirror_in_frame = 0;
    AM_drawFline_Vanilla({0, 0, 2, 0}, kColour);
    EXPECT_EQ(Painted(), (pixel_set{{4, 2}, {5, 2}, {6, 2}}));
}

// ---- Nothing outside the frame ----

TEST_F(LineTest, RandomLinesNeverWriteOutsideTheFrame)
{
    // A frame inside a larger screen whose other pixels are canaries.
    Screen(40, 30);
    std::mt19937_64 rng(12345);
    const int64_t spans[] = {int64_t{1} << 18, int64_t{1} << 24, int64_t{1} << 34, int64_t{1} << 50};
    const int32_t scales[] = {65536, 13107, 1 << 24, INT32_MAX, -40000};
    int drawn_rounds = 0;
    for (int round = 0; round < 4000; ++round)
    {
        Frame(7, 5, 20, 14);
        scale_mtof = scales[round % 5];
        scale_ftom = 65536;
        buffer_.assign(buffer_.size(), kCanary);
        for (int x = f_x; x < f_x + f_w; ++x)
        {
            for (int y = f_y; y < f_y + f_h; ++y)
            {
                buffer_[static_cast<size_t>(x) * SCREENHEIGHT + y] = kBack;
            }
        }
        const int64_t span = spans[round % 4];
        std::uniform_int_distribution<int64_t> coord(-span, span);
        AM_drawFline = round % 2 ? AM_drawFline_Smooth : AM_drawFline_Vanilla;
        am_line_radius = round % 7 == 0 ? 3 : 0;
        for (int i = 0; i < 20; ++i)
        {
            AM_drawMline({{coord(rng), coord(rng)}, {coord(rng), coord(rng)}}, kColour);
        }
        bool drawn = false;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                const bool inside = x >= f_x && x < f_x + f_w && y >= f_y && y < f_y + f_h;
                if (!inside)
                {
                    ASSERT_EQ(At(x, y), kCanary) << "round " << round << " at " << x << "," << y;
                }
                drawn = drawn || (inside && At(x, y) != kBack);
            }
        }
        drawn_rounds += drawn ? 1 : 0;
    }
    EXPECT_EQ(yuck, 0);
    // The lines that cross the frame are drawn in it: a clipping that
    // dropped them all would keep the canaries too. (About a fifth of the
    // rounds draw in the frame; most lines of the wider spans miss it.)
    EXPECT_GT(drawn_rounds, 400);
}

}  // namespace
