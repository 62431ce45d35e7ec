// Mirel picture drawing: the two-unit drop shadow and its bottom clip, the
// half blend that draws only when the picture fits, the fading message glyph
// with its fading shadow, scaled blocks, full-screen pages as pictures or
// raw blocks (placement, wide-screen bars, the bad size), and the quick
// picture test on malformed lumps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "i_pal.h"
#include "i_video.h"
#include "mirel_fixture.h"
#include "process.h"
#include "screen_geometry.h"
#include "test_args.h"
#include "v_draw.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"

namespace
{

constexpr pixel_t BACKGROUND = 0xFF808080u;

pixel_t TestColor(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) | (static_cast<pixel_t>(255 - i) << 8) |
           static_cast<pixel_t>((i * 37) & 0xFF);
}

// A picture lump copied into storage aligned like a zone block.
struct Picture
{
    explicit Picture(const std::string &bytes) : storage((bytes.size() + 7) / 8)
    {
        memcpy(storage.data(), bytes.data(), bytes.size());
    }
    const patch_t *get() const { return reinterpret_cast<const patch_t *>(storage.data()); }
    std::vector<uint64_t> storage;
};

pixel_t Darkened(pixel_t c, unsigned a)
{
    const unsigned r = ((c >> 16) & 0xFF) * a >> 8;
    const unsigned g = ((c >> 8) & 0xFF) * a >> 8;
    const unsigned b = (c & 0xFF) * a >> 8;
    return 0xFF000000u | (r << 16) | (g << 8) | b;
}

class PicDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = TestColor(i);
        }
        dp_translation = nullptr;
        dp_translucent = 0;
        msg_text_shadows = 1;
        shadow_alpha = 128;
        vid_truecolor = 1;
        Screen(1, 320);
    }
    void TearDown() override
    {
        dest_screen = nullptr;
        I_VideoBuffer = nullptr;
    }

    void Screen(int res, int width)
    {
        SetScreenGeometry(res, width);
        buffer.assign(static_cast<size_t>(SCREENAREA), BACKGROUND);
        I_VideoBuffer = buffer.data();
        dest_screen = buffer.data();
        V_Init();
    }

    pixel_t At(int x, int y) const { return buffer[static_cast<size_t>(x) * SCREENHEIGHT + y]; }
    bool Untouched() const
    {
        for (pixel_t p : buffer)
        {
            if (p != BACKGROUND)
            {
                return false;
            }
        }
        return true;
    }

    std::vector<pixel_t> buffer;
};

TEST_F(PicDrawTest, ShadowLiesTwoUnitsRightAndBelowAtEveryScale)
{
    const Picture pic(MakeSolidPatch(3, 3, 40));
    for (int res : {1, 2, 3})
    {
        Screen(res, 320 * res);
        V_DrawShadowedPatch(10, 20, pic.get());
        for (int x = 9 * res; x < 16 * res; ++x)
        {
            for (int y = 19 * res; y < 26 * res; ++y)
            {
                const int vx = x / res;
                const int vy = y / res;
                const bool picture = vx >= 10 && vx < 13 && vy >= 20 && vy < 23;
                const bool shadow = vx >= 12 && vx < 15 && vy >= 22 && vy < 25;
                const pixel_t want = picture  ? TestColor(40)
                                     : shadow ? Darkened(BACKGROUND, 128)
                                              : BACKGROUND;
                ASSERT_EQ(At(x, y), want) << "res " << res << " at " << x << "," << y;
            }
        }
    }
}

TEST_F(PicDrawTest, ShadowedPostNearTheBottomIsDroppedWhole)
{
    // Rows 196 and 197: the shadow would start at 198, its limit.
    const Picture pic(MakeSolidPatch(2, 2, 40));
    V_DrawShadowedPatch(100, 196, pic.get());
    EXPECT_TRUE(Untouched());
    // One row higher the shadow keeps its first row and the picture shows.
    V_DrawShadowedPatch(100, 195, pic.get());
    EXPECT_EQ(At(100, 195), TestColor(40));
    EXPECT_EQ(At(102, 197), Darkened(BACKGROUND, 128));
    EXPECT_EQ(At(102, 198), BACKGROUND);
}

TEST_F(PicDrawTest, ShadowedPatchClipsAtTheLeftAndTranslates)
{
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
    {
        table[i] = static_cast<uint8_t>(255 - i);
    }
    dp_translation = table;
    const Picture pic(MakeSolidPatch(4, 2, 40));
    V_DrawShadowedPatch(-2, 0, pic.get());
    dp_translation = nullptr;
    EXPECT_EQ(At(0, 0), TestColor(215));
    EXPECT_EQ(At(1, 1), TestColor(215));
    EXPECT_EQ(At(2, 1), BACKGROUND);
    // The shadow's first column is 2 when the picture starts left of the screen.
    EXPECT_EQ(At(2, 2), Darkened(BACKGROUND, 128));
    EXPECT_EQ(At(3, 3), Darkened(BACKGROUND, 128));
}

TEST_F(PicDrawTest, AltTranslucentDrawsOnlyWhenTheWholePictureFits)
{
    const Picture pic(MakeSolidPatch(10, 5, 40));
    V_DrawAltTLPatch(311, 50, pic.get());
    EXPECT_TRUE(Untouched()) << "one column past the right edge";
    V_DrawAltTLPatch(310, 50, pic.get());
    EXPECT_EQ(At(319, 54), V_BlendHalf(BACKGROUND, TestColor(40)));
    V_DrawAltTLPatch(0, 196, pic.get());
    EXPECT_EQ(At(0, 199), BACKGROUND) << "one row past the bottom";
}

TEST_F(PicDrawTest, FadingGlyphAndItsShadowFadeTogether)
{
    shadow_alpha = 160;
    const Picture pic(MakeSolidPatch(2, 2, 40));
    // alpha 128: the shadow's factor is 255 - 95 * 128 / 255 = 208.
    V_DrawShadowedPatchOptionalFade(50, pic.get(), 128);
    const pixel_t c = TestColor(40);
    auto over = [c](pixel_t d) {
        auto mix = [](unsigned s, unsigned t) { return (s * 128 + t * 127) >> 8; };
        return 0xFF000000u | (mix((c >> 16) & 0xFF, (d >> 16) & 0xFF) << 16) |
               (mix((c >> 8) & 0xFF, (d >> 8) & 0xFF) << 8) | mix(c & 0xFF, d & 0xFF);
    };
    const pixel_t blended = over(BACKGROUND);
    EXPECT_EQ(At(50, 1), blended);
    // The first column's shadow lies under the second column's glyph.
    EXPECT_EQ(At(51, 2), over(Darkened(BACKGROUND, 208)));
    EXPECT_EQ(At(52, 3), Darkened(BACKGROUND, 208));
    EXPECT_EQ(At(52, 1), BACKGROUND);

    // Opacity 255 is the plain shadowed draw; 0 draws nothing.
    Screen(1, 320);
    V_DrawShadowedPatchOptionalFade(50, pic.get(), 0);
    EXPECT_TRUE(Untouched());
    V_DrawShadowedPatchOptionalFade(50, pic.get(), 255);
    EXPECT_EQ(At(50, 1), c);
    EXPECT_EQ(At(52, 3), Darkened(BACKGROUND, 160));

    // Without text shadows only the glyph fades in.
    Screen(1, 320);
    msg_text_shadows = 0;
    V_DrawShadowedPatchOptionalFade(50, pic.get(), 128);
    EXPECT_EQ(At(50, 1), blended);
    EXPECT_EQ(At(52, 3), BACKGROUND);
}

TEST_F(PicDrawTest, ScaledBlockCoversResolutionSquaresAndClips)
{
    Screen(2, 640);
    const std::vector<uint8_t> block = {1, 2, 3, 4, 5, 6};  // 3 x 2
    V_DrawScaledBlock(318, 199, 3, 2, block.data());
    EXPECT_EQ(At(636, 398), pal_color[1]);
    EXPECT_EQ(At(639, 399), pal_color[2]);
    EXPECT_EQ(At(635, 399), BACKGROUND);
}

class FullscreenTest : public PicDrawTest
{
  protected:
    void Load(const std::string &data)
    {
        WadWriter wad;
        wad.Add("PAGE", data);
        LoadMirelWad(wad, dir.file("page.wad"));
    }
    // The first screen column the picture's colour shows in, on row 100.
    int FirstColumn(pixel_t colour) const
    {
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            if (At(x, 100) == colour)
            {
                return x;
            }
        }
        return -1;
    }
    TempDir dir;
};

TEST_F(FullscreenTest, PicturesAreCentredRoundingHalvesAway)
{
    const struct
    {
        int width;
        int x;
    } cases[] = {{320, 0}, {301, 10}, {299, 11}, {100, 110}};
    for (const auto &c : cases)
    {
        Screen(1, 320);
        Load(MakeSolidPatch(c.width, 200, 40, 7, 0));
        V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
        EXPECT_EQ(FirstColumn(TestColor(40)), c.x) << c.width << " wide";
    }
}

TEST_F(FullscreenTest, WideScreenGetsBlackBarsAndRawBlocksAreCentred)
{
    Screen(1, 426);  // WIDESCREENDELTA 53
    Load(MakeSolidPatch(320, 200, 40));
    V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
    EXPECT_EQ(At(0, 100), 0xFF000000u);
    EXPECT_EQ(At(53, 100), TestColor(40));
    EXPECT_EQ(At(372, 100), TestColor(40));
    EXPECT_EQ(At(373, 100), 0xFF000000u);

    Screen(1, 426);
    Load(std::string(64000, '\x09'));
    V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
    EXPECT_EQ(At(52, 100), 0xFF000000u);
    EXPECT_EQ(At(53, 0), pal_color[9]);
    EXPECT_EQ(At(372, 199), pal_color[9]);

    // A narrow raw page is centred too: 100 columns at x 110 of the 4:3 area.
    Screen(1, 320);
    Load(std::string(20000, '\x0b'));
    V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
    EXPECT_EQ(FirstColumn(pal_color[11]), 110);
}

TEST_F(FullscreenTest, ABadLumpNumberIsFatal)
{
    Load(std::string(64000, '\x09'));
    EXPECT_EXIT(V_DrawFullscreenRawOrPatch(numlumps), ::testing::ExitedWithCode(255),
                "W_LumpLength: 1 >= numlumps");
}

// A raw block of the wrong size, an empty lump or a picture whose posts run
// past the lump (its column offsets pass the quick test) is no page: the
// start-up check says so, and drawing it gives a black page and one
// warning naming the lump and its file, a later frame drawing the same
// without a second warning.
TEST_F(FullscreenTest, PageThatIsNeitherIsBlackWithOneWarning)
{
    std::string broken = MakeSolidPatch(4, 50, 40);
    broken.resize(broken.size() - 20);
    const struct
    {
        std::string data;
        const char *file;
    } cases[] = {{std::string(64001, '\x09'), "raw.wad"}, {broken, "posts.wad"}, {std::string(), "empty.wad"}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.file);
        Screen(1, 320);
        WadWriter wad;
        wad.Add("PAGE", c.data);
        LoadMirelWad(wad, dir.file(c.file));
        EXPECT_FALSE(V_IsFullscreenPage(W_GetNumForName("PAGE")));
        ::testing::internal::CaptureStderr();
        V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
        V_DrawFullscreenRawOrPatch(W_GetNumForName("PAGE"));
        const std::string err = ::testing::internal::GetCapturedStderr();
        const std::string warning =
            "Warning: lump PAGE of " + dir.file(c.file) + " is not a valid picture; going on without it.";
        EXPECT_NE(err.find(warning), std::string::npos) << err;
        EXPECT_EQ(err.find(warning), err.rfind(warning)) << err;
        EXPECT_EQ(At(160, 100), V_MakeColor(0, 0, 0));
    }
    // Pictures and raw blocks of 200 rows pass the start-up check.
    for (const std::string &good : {MakeSolidPatch(320, 200, 40, 7, 0), std::string(64000, '\x09')})
    {
        Load(good);
        EXPECT_TRUE(V_IsFullscreenPage(W_GetNumForName("PAGE")));
    }
}

TEST_F(FullscreenTest, QuickPictureTest)
{
    const std::string good = MakeSolidPatch(4, 8, 40);
    auto with = [&](size_t offset, std::string bytes) {
        std::string s = good;
        s.replace(offset, bytes.size(), bytes);
        return s;
    };
    std::string png = good;
    png.replace(0, 8, std::string("\x89PNG\r\n\x1a\n", 8));
    std::string table_outside = std::string("\x05\x00\x08\x00\x00\x00\x00\x00", 8) + std::string(20, 'x');
    const struct
    {
        const char *what;
        std::string lump;
        int want;
    } cases[] = {
        {"a picture", good, 1},
        {"12 bytes", good.substr(0, 12), 0},
        {"PNG signature", png, 0},
        {"height 0", with(2, std::string("\x00\x00", 2)), 0},
        {"height 16385", with(2, std::string("\x01\x40", 2)), 0},
        {"width 0", with(0, std::string("\x00\x00", 2)), 0},
        {"width not below size / 4", with(0, std::string("\x20\x00", 2)), 0},
        {"offset into the table", with(8, std::string("\x0c\x00\x00\x00", 4)), 0},
        {"offset past the end", with(12, std::string("\xff\x00\x00\x00", 4)), 0},
        {"table past the end", table_outside, 0},
    };
    for (const auto &c : cases)
    {
        Load(c.lump);
        EXPECT_EQ(V_IsPatchLump(W_GetNumForName("PAGE")), c.want) << c.what;
    }
    EXPECT_EQ(V_IsPatchLump(-1), 0);
}

}  // namespace
