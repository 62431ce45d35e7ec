// The graphical start-up screen: the STARTUP lump's bit planes decoded
// into the picture, the fade-in ending on the lump's own colours, the
// renderer and network notches, the scaled copy with 4:3 kept on wide and
// narrow frames, the sample's picture by frame hash, and short or missing
// lumps refused with their names.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "i_timer.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "st_start.h"
#include "wad_writer.h"

namespace
{

// A clock that jumps 300 ms at every reading, so the two-second fade ends
// after a few steps.
uint32_t fake_ms;
uint64_t FakeCounter()
{
    return fake_ms;
}
uint64_t FakeFrequency()
{
    return 1000;
}
uint32_t FakeTicks()
{
    fake_ms += 300;
    return fake_ms;
}
constexpr timer_source_t fast_clock = {FakeCounter, FakeFrequency, FakeTicks};

// Test picture: colour index of pixel (x, y).
int Pattern(int x, int y)
{
    return (x / 40 + y / 30 * 3 + (x ^ y)) & 15;
}

// Palette entry k's 6-bit value of the test picture.
int PaletteByte(int k)
{
    return (k * 5 + 3) & 63;
}

std::string StartupLump(size_t length = HR_LUMP_SIZE)
{
    std::string lump(HR_LUMP_SIZE, '\0');
    for (int k = 0; k < 48; ++k)
    {
        lump[size_t(k)] = static_cast<char>(PaletteByte(k));
    }
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            for (int p = 0; p < 4; ++p)
            {
                if (Pattern(x, y) & (1 << p))
                {
                    lump[48 + p * HR_PLANE_SIZE + size_t(y * 80 + x / 8)] |= static_cast<char>(0x80 >> (x & 7));
                }
            }
        }
    }
    lump.resize(length);
    return lump;
}

class MirelStartScreen : public ::testing::Test
{
protected:
    TempDir dir;

    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        I_SetTimerSource(&fast_clock);
        vid_graphical_startup = 1;
        notchPosition = 0;
        netnotchPosition = 0;
    }
    void TearDown() override
    {
        ST_Done();
        I_SetTimerSource(nullptr);
        vid_graphical_startup = 0;
    }

    void Open(const std::string &lump)
    {
        WadWriter wad(true);
        wad.Add("STARTUP", lump);
        LoadMirelWad(wad, dir.file("startup.wad"));
        ST_Init();
    }
};

TEST_F(MirelStartScreen, PlanesDecodeIntoThePictureAndTheFadeEndsOnTheLumpColours)
{
    Open(StartupLump());
    ASSERT_TRUE(ST_ScreenExists());
    EXPECT_EQ(using_graphical_startup, 1);
    for (int y = 0; y < 480; ++y)
    {
        for (int x = 0; x < 640; ++x)
        {
            ASSERT_EQ(ST_PicturePixel(x, y), Pattern(x, y)) << x << "," << y;
        }
    }

    // One frame pixel per picture pixel on a 640 x 480 frame: the colours
    // are the lump's 6-bit values times 4.
    std::vector<pixel_t> frame(640 * 480);
    ST_ScaleToFrame(frame.data(), 640, 480);
    for (int x = 0; x < 640; x += 7)
    {
        for (int y = 0; y < 480; y += 5)
        {
            const int c = Pattern(x, y);
            const pixel_t want = 0xff000000u | uint32_t(PaletteByte(c * 3) * 4) << 16 |
                                 uint32_t(PaletteByte(c * 3 + 1) * 4) << 8 | uint32_t(PaletteByte(c * 3 + 2) * 4);
            ASSERT_EQ(frame[size_t(x * 480 + y)], want) << x << "," << y;
        }
    }

    ST_Done();
    EXPECT_FALSE(ST_ScreenExists());
    EXPECT_EQ(using_graphical_startup, 1) << "stays set after closing";
}

TEST_F(MirelStartScreen, ScaledCopyKeepsFourByThreeWithBlackBars)
{
    Open(StartupLump());
    struct
    {
        int width, height;
        int left, top, w, h;
    } cases[] = {
        {1280, 720, 160, 0, 960, 720},  // 16:9: side bars
        {640, 600, 0, 60, 640, 480},    // narrower than 4:3: bars above and below
        {640, 480, 0, 0, 640, 480},
        {320, 200, 27, 0, 266, 200},
    };
    for (const auto &c : cases)
    {
        std::vector<pixel_t> frame(size_t(c.width * c.height), 0x12345678u);
        ST_ScaleToFrame(frame.data(), c.width, c.height);
        std::vector<pixel_t> want(frame.size(), 0xff000000u);
        std::vector<pixel_t> colours(16);
        for (int i = 0; i < 16; ++i)
        {
            colours[size_t(i)] = 0xff000000u | uint32_t(PaletteByte(i * 3) * 4) << 16 |
                                 uint32_t(PaletteByte(i * 3 + 1) * 4) << 8 | uint32_t(PaletteByte(i * 3 + 2) * 4);
        }
        for (int x = 0; x < c.w; ++x)
        {
            for (int y = 0; y < c.h; ++y)
            {
                want[size_t((c.left + x) * c.height + c.top + y)] =
                    colours[size_t(Pattern(x * 640 / c.w, y * 480 / c.h))];
            }
        }
        EXPECT_TRUE(frame == want) << c.width << "x" << c.height;
    }
}

TEST_F(MirelStartScreen, NotchesFillTheirTracksAndStopAtTheirLimits)
{
    Open(std::string(HR_LUMP_SIZE, '\0'));
    for (int i = 0; i < 40; ++i)
    {
        ST_RendererNotch();
    }
    EXPECT_EQ(notchPosition, 32);
    // Every notch is the same picture: compare each against the first, and
    // the first against its known colour count per row.
    int row_colours[23] = {};
    for (int n = 0; n < 32; ++n)
    {
        for (int y = 0; y < 23; ++y)
        {
            for (int x = 0; x < 16; ++x)
            {
                ASSERT_EQ(ST_PicturePixel((n + 4) * 16 + x, 441 + y), ST_PicturePixel(64 + x, 441 + y));
                if (n == 0)
                {
                    row_colours[y] += ST_PicturePixel(64 + x, 441 + y);
                }
            }
        }
    }
    // Top row: only the pixel at x 8 is set, in planes 0 to 2 (colour 7).
    EXPECT_EQ(ST_PicturePixel(64 + 8, 441), 7);
    EXPECT_EQ(row_colours[0], 7);
    EXPECT_EQ(ST_PicturePixel(63, 450), 0) << "nothing left of the track";
    EXPECT_EQ(ST_PicturePixel(576, 450), 0) << "nothing right of the track";

    ::testing::internal::CaptureStdout();
    ST_NetProgress(4);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "****");
    EXPECT_EQ(netnotchPosition, 4);
    // Network notch top row 0x80 | 0x60 | 0x80: x 0 colour 5, x 1 and 2 colour 2.
    EXPECT_EQ(ST_PicturePixel(288, 32), 5);
    EXPECT_EQ(ST_PicturePixel(289, 32), 2);
    EXPECT_EQ(ST_PicturePixel(288 + 3 * 8, 32), 5);
    EXPECT_EQ(ST_PicturePixel(288 + 4 * 8, 32), 0);
    ::testing::internal::CaptureStdout();
    ST_NetProgress(8);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "********");
    EXPECT_EQ(netnotchPosition, 8);
}

TEST_F(MirelStartScreen, SettingOffShowsNothing)
{
    vid_graphical_startup = 0;
    Open(StartupLump());
    EXPECT_FALSE(ST_ScreenExists());
    EXPECT_EQ(using_graphical_startup, 0);
    ST_RendererNotch();
    EXPECT_EQ(notchPosition, 0);

    // Turned on, the same data shows the screen and its notches.
    ST_Done();
    vid_graphical_startup = 1;
    Open(StartupLump());
    EXPECT_TRUE(ST_ScreenExists());
    EXPECT_NE(using_graphical_startup, 0);
    ST_RendererNotch();
    EXPECT_EQ(notchPosition, 1);
}

// A start-up picture cut short is fatal with its sizes; data without one
// starts without the graphical screen, naming the lump.
TEST_F(MirelStartScreen, ShortLumpIsFatalMissingLumpIsSkipped)
{
    EXPECT_EXIT(Open(StartupLump(HR_LUMP_SIZE - 1)), ::testing::ExitedWithCode(255),
                Literal("ST_Init: the STARTUP lump of " + dir.file("startup.wad") +
                        " holds 153647 bytes; the start-up picture needs 153648."));
    WadWriter wad(true);
    wad.Add("OTHER", std::string(10, 'x'));
    EXPECT_EXIT(
        {
            LoadMirelWad(wad, dir.file("none.wad"));
            ST_Init();
            exit(!ST_ScreenExists() && using_graphical_startup == 0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "no lump STARTUP");
}

TEST_F(MirelStartScreen, SamplePictureOnAWideFrame)
{
    LoadMirelWad(MirelSample(), dir.file("sample.wad"));
    ST_Init();
    ASSERT_TRUE(ST_ScreenExists());
    for (int i = 0; i < 32; ++i)
    {
        ST_RendererNotch();
    }
    std::vector<pixel_t> frame(1280 * 720);
    ST_ScaleToFrame(frame.data(), 1280, 720);
    SetMirelScreen(1);
    SCREENWIDTH = 1280;
    SCREENHEIGHT = 720;
    EXPECT_TRUE(DumpFrame("startup_1280x720", frame));
    EXPECT_EQ(FrameHash(frame), 340000659040318771u);
}

} // namespace
