// The save preview brought down from a frame of the test's own: one-pixel
// lines keep their colour in every block they cross over a plain and over a
// mottled background, at each frame size and in wide screen; a view's block
// takes its average colour.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "i_video.h"
#include "preview_lines.h"
#include "v_preview.h"

namespace
{

constexpr int OUT_W = 72;
constexpr int OUT_H = 45;
constexpr pixel_t LINE = 0xffc02020u;

class Preview : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        saved_ = {SCREENWIDTH, SCREENHEIGHT, NONWIDEWIDTH, SCREENAREA};
    }

    void TearDown() override
    {
        SCREENWIDTH = saved_[0];
        SCREENHEIGHT = saved_[1];
        NONWIDEWIDTH = saved_[2];
        SCREENAREA = saved_[3];
        I_VideoBuffer = nullptr;
    }

    void UseFrame(int width, int height, int nonwide)
    {
        SCREENWIDTH = width;
        SCREENHEIGHT = height;
        NONWIDEWIDTH = nonwide;
        SCREENAREA = width * height;
        frame_.assign(static_cast<size_t>(SCREENAREA), 0);
        I_VideoBuffer = frame_.data();
    }

    std::vector<int> saved_;
    std::vector<pixel_t> frame_;
};

// The map the tests draw: a background (plain black or mottled brown) and,
// while line_count is not 0, one-pixel lines across, down and aslant.
int32_t line_count = 1;
bool mottled = false;

void DrawMap()
{
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            const uint32_t n = static_cast<uint32_t>(x * 7 + y * 13) % 23;
            I_VideoBuffer[static_cast<size_t>(x) * SCREENHEIGHT + y] =
                mottled ? 0xff000000u | (0x60 + n) << 16 | (0x40 + n) << 8 | 0x20 : 0xff000000u;
        }
    }
    if (line_count == 0)
    {
        return;
    }
    const auto plot = [](int x, int y) { I_VideoBuffer[static_cast<size_t>(x) * SCREENHEIGHT + y] = LINE; };
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        plot(x, SCREENHEIGHT / 3);
    }
    for (int y = 0; y < SCREENHEIGHT; ++y)
    {
        plot(SCREENWIDTH / 2 + 1, y);
        plot(y * SCREENWIDTH / SCREENHEIGHT / 2, y);
    }
}

// 1 for the line's colour, 0 for any other.
uint8_t LineOrNot(uint32_t argb)
{
    return argb == LINE ? 1 : 0;
}

TEST_F(Preview, StandoutKeepsOnePixelLinesInEveryBlockTheyCross)
{
    const struct
    {
        int width, height, nonwide;
    } sizes[] = {{320, 200, 320}, {640, 400, 640}, {1920, 1200, 1920}, {2560, 1200, 1920}};
    for (const auto &size : sizes)
    {
        for (const bool background_mottled : {false, true})
        {
            SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height) +
                         (background_mottled ? ", mottled" : ", plain"));
            UseFrame(size.width, size.height, size.nonwide);
            mottled = background_mottled;
            DrawMap();
            const preview_lines_t lines = FindPreviewLines(DrawMap, &line_count, 0, 0, SCREENWIDTH, SCREENHEIGHT,
                                                           OUT_W, OUT_H, LineOrNot);
            uint8_t picture[OUT_W * OUT_H];
            ASSERT_TRUE(V_CapturePreview(0, 0, SCREENWIDTH, SCREENHEIGHT, picture, OUT_W, OUT_H, LineOrNot,
                                         PREVIEW_STANDOUT));
            const preview_line_count_t count = CountPreviewLines(lines, picture);
            EXPECT_GT(count.blocks, OUT_W + OUT_H);
            EXPECT_EQ(count.shown, count.blocks);
            int lined = 0;
            for (const uint8_t p : picture)
            {
                lined += p;
            }
            EXPECT_EQ(lined, count.blocks) << "line colour in blocks no line crosses";
        }
    }
}

// Columns of red 0 and 248 by turns: every block is their mix, never one of
// them (a sample of one pixel would give one or the other).
TEST_F(Preview, AverageMixesTheWholeBlock)
{
    UseFrame(640, 400, 640);
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            frame_[static_cast<size_t>(x) * SCREENHEIGHT + y] = 0xff000000u | static_cast<pixel_t>(x % 2 * 248) << 16;
        }
    }
    uint8_t picture[OUT_W * OUT_H];
    ASSERT_TRUE(V_CapturePreview(0, 0, SCREENWIDTH, SCREENHEIGHT, picture, OUT_W, OUT_H,
                                 [](uint32_t argb) { return static_cast<uint8_t>((argb >> 16 & 0xff) >> 3); },
                                 PREVIEW_AVERAGE));
    for (const uint8_t p : picture)
    {
        ASSERT_GE(p, 13);
        ASSERT_LE(p, 17);
    }
}

}  // namespace
