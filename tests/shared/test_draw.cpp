// 2D drawing into the frame buffer: pictures at several resolutions and
// wide-screen widths against a reference painted pixel by pixel, clipping at
// every edge, the tall-picture rule, translation, translucency, shadows,
// fades, full-screen pictures, blocks, rectangle copies, flats, boxes, the
// mouse-speed overlay and the refusal of malformed picture lumps.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "i_input.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_argv.h"
#include "process.h"
#include "screen_geometry.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Its red and green add up to 48, while those of each TestColor add up to 255, so no palette
// colour equals it and a pixel painted in a palette colour can be told from an untouched one. The
// three channels differ (16, 32, 48), which shows up swapped channels in the blending tests.
constexpr pixel_t BACKGROUND = 0xFF102030u;

// Red is the index itself, so all 256 colours differ. TestColor(7) has red 7, green 248 and blue 7
// * 37 & 255 = 3, giving 0xFF07F803.
pixel_t TestColor(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) |
           (static_cast<pixel_t>(255 - i) << 8) | static_cast<pixel_t>((i * 37) & 0xFF);
}


// A picture lump copied into storage aligned like a zone block.
class Picture
{
  public:
    // Rounds the storage up to whole 8-byte words, so a 13-byte lump gets 16 bytes and the tail
    // stays zero. size_ keeps the exact byte count, which is the limit the validation tests depend
    // on.
    explicit Picture(const std::string &bytes) : size_(bytes.size()), storage_((bytes.size() + 7) / 8)
    {
        std::memcpy(storage_.data(), bytes.data(), bytes.size());
    }
    // The pointer is into this object's own copy: it is good only while the Picture lives, and a
    // drawer that edits the header changes this copy, not the string it came from.
    patch_t *get() { return reinterpret_cast<patch_t *>(storage_.data()); }
    size_t size() const { return size_; }

  private:
    size_t size_;
    std::vector<uint64_t> storage_;
};

// A picture given as a grid of palette indexes, with its lump.
struct grid_t
{
    int width;
    int height;
    // Row by row: the pixel at (px, py) is at py * width + px, unlike the frame buffer, which is
    // stored column by column.
    std::vector<uint8_t> pixels;
    // The index left undrawn. With -1 nothing is left out, since a uint8_t compared as an int
    // cannot equal -1.
    int transparent;
    // Subtracted from the x the picture is drawn at, as top is from y: a left of 20 drawn at x 5
    // starts at -15.
    int left;
    int top;

    std::string Lump() const { return MakePatch(width, height, pixels, transparent, left, top); }
};

// Builds a picture whose neighbouring pixels differ, so that a shift by one pixel shows. Pixel (0,
// 0) has index 0 and pixel (1, 0) has 7 + 101 = 108.
grid_t MakeGrid(int width, int height, int transparent = -1, int left = 0, int top = 0)
{
    grid_t grid{width, height, {}, transparent, left, top};
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // Varied indexes with a few holes where the transparent index is 0.
            grid.pixels.push_back(static_cast<uint8_t>((x * 7 + y * 3 + ((x ^ y) & 1) * 101) % 256));
        }
    }
    return grid;
}

// Fixture for the drawing tests. The drawers work through globals, so SetUp resets the colour
// settings and each test calls Screen, often several times, to get a fresh buffer in the size it
// needs. Expected images come from Reference or from hand-worked pixels.
class DrawTest : public ::testing::Test
{
  protected:
    // These globals outlive a test, so a test may leave them changed. rgb_to_pal is not among
    // them: a test that points it at a local table has to put the old pointer back itself.
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = TestColor(i);
        }
        dp_translation = nullptr;
        dp_translucent = 0;
        msg_text_shadows = 0;
        shadow_alpha = 128;
        vid_truecolor = 1;
    }

    // A frame buffer of 200 * res rows and the given width, filled with the
    // background; widescreen widths follow the video module's formulas.
    void Screen(int res, int width)
    {
        // The geometry comes first because SCREENAREA sizes the buffer. assign may move the
        // storage, so both screen pointers are taken again on every call, before V_Init runs.
        SetScreenGeometry(res, width);
        buffer.assign(static_cast<size_t>(SCREENAREA), BACKGROUND);
        I_VideoBuffer = buffer.data();
        dest_screen = buffer.data();
        V_Init();
    }

    pixel_t &At(std::vector<pixel_t> &b, int x, int y)
    {
        // Columns are contiguous: in a 320 x 200 buffer pixel (2, 4) is element 2 * 200 + 4 = 404.
        // Stepping one element on goes down a row, and from the last row into the next column.
        return b[static_cast<size_t>(x) * SCREENHEIGHT + y];
    }

    // What drawing the grid at (x, y) must give: every opaque picture pixel
    // covers vid_resolution x vid_resolution screen pixels, clipped.
    std::vector<pixel_t> Reference(const grid_t &grid, int x, int y,
                                   const std::vector<pixel_t> &before)
    {
        // Starts from the image before drawing, so pixels the picture does not reach are also
        // checked to be unchanged.
        std::vector<pixel_t> expect = before;
        const int res = vid_resolution;
        for (int py = 0; py < grid.height; ++py)
        {
            for (int px = 0; px < grid.width; ++px)
            {
                const uint8_t index = grid.pixels[static_cast<size_t>(py) * grid.width + px];
                if (index == grid.transparent)
                {
                    continue;
                }
                // Positions are in unscaled units, with x 0 at the left edge of the 4:3 area.
                // WIDESCREENDELTA moves that to the buffer's own left edge, so a negative x can
                // still be visible on a wide screen.
                const int vx = x + WIDESCREENDELTA - grid.left + px;
                const int vy = y - grid.top + py;
                // One picture pixel becomes a square block: unscaled position (37, 11) at 3x
                // covers columns 111 to 113 and rows 33 to 35.
                for (int i = 0; i < res; ++i)
                {
                    for (int j = 0; j < res; ++j)
                    {
                        const int sx = vx * res + i;
                        const int sy = vy * res + j;
                        // Clipping is decided per screen pixel, so this stays right for a picture
                        // hanging over several edges at once.
                        if (sx >= 0 && sx < SCREENWIDTH && sy >= 0 && sy < SCREENHEIGHT)
                        {
                            At(expect, sx, sy) = pal_color[index];
                        }
                    }
                }
            }
        }
        return expect;
    }

    // Returns a count rather than stopping at the first mismatch, which keeps the failure output
    // to one number. Both images must have the same size, as only the length of a is looked at.
    size_t CountDifferences(const std::vector<pixel_t> &a, const std::vector<pixel_t> &b)
    {
        size_t n = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            n += a[i] != b[i];
        }
        return n;
    }

    std::vector<pixel_t> buffer;
};

// ---- Placement, scaling and clipping ----

struct placement_case_t
{
    // Labels failures through SCOPED_TRACE, and is also compared below to pick the large grid for
    // one case, so renaming that case changes what it tests.
    const char *name;
    int res;
    int width;  // frame-buffer width
    // Unscaled units, so the same numbers mean the same place at every resolution.
    int x, y;
    int left, top;  // picture offsets
};

TEST_F(DrawTest, PatchMatchesReferenceAtEveryResolutionAndEdge)
{
    // The grid is 23 x 17, so "left edge" at x -9 keeps 14 columns, "left edge via offset" starts
    // at 5 - 20 = -15 and keeps 8, and "top edge" at y -11 keeps 6 rows.
    const placement_case_t cases[] = {
        {"inside, 1x", 1, 320, 100, 50, 0, 0},
        {"inside, 2x", 2, 640, 100, 50, 0, 0},
        {"inside, 3x", 3, 960, 37, 11, 0, 0},
        {"offsets", 2, 640, 100, 50, 13, -7},
        {"left edge", 2, 640, -9, 40, 0, 0},
        {"left edge via offset", 3, 960, 5, 40, 20, 0},
        {"right edge", 2, 640, 300, 40, 0, 0},
        {"top edge", 2, 640, 60, -11, 0, 0},
        {"bottom edge", 3, 960, 60, 190, 0, 0},
        {"all four corners", 1, 320, -5, -5, 0, 0},
        {"wide 16:9, 2x", 2, 852, 0, 0, 0, 0},
        {"wide 16:9, 2x, past the 4:3 area", 2, 852, -60, 180, 0, 0},
        {"wide 21:9, 1x", 1, 560, 330, 20, 0, 0},
        {"wide 32:9, 4x", 4, 2848, -170, 100, 0, 0},
        {"entirely off the right", 1, 320, 400, 10, 0, 0},
        {"entirely above", 2, 640, 10, -100, 0, 0},
    };
    for (const placement_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        Screen(c.res, c.width);
        grid_t grid = MakeGrid(23, 17, 0, c.left, c.top);
        if (std::string(c.name) == "all four corners")
        {
            // Drawn at (-5, -5), 330 x 210 reaches 324 across and 204 down, so it hangs over each
            // of the four edges by five pixels.
            grid = MakeGrid(330, 210, 0);
        }
        Picture picture(grid.Lump());
        // Has to be worked out before the draw call, which changes the buffer it starts from.
        const std::vector<pixel_t> expect = Reference(grid, c.x, c.y, buffer);
        V_DrawPatch(c.x, c.y, picture.get());
        EXPECT_EQ(CountDifferences(buffer, expect), 0u);
    }
}

TEST_F(DrawTest, TallPicturesFollowTheRunningTop)
{
    // 300 rows: marker posts every 254 rows and relative deltas after them.
    Screen(2, 640);
    grid_t grid = MakeGrid(5, 300, 0);
    for (int y = 260; y < 280; ++y)
    {
        grid.pixels[static_cast<size_t>(y) * 5 + 2] = 0;
    }
    Picture tall(grid.Lump());
    std::vector<pixel_t> expect = Reference(grid, 10, -20, buffer);
    V_DrawPatch(10, -20, tall.get());
    EXPECT_EQ(CountDifferences(buffer, expect), 0u);

    // A second post whose delta is not above the first is placed below the
    // running top: deltas 150 then 40 put the second post at row 190.
    Screen(1, 320);
    std::string lump;
    // Header by hand: width 1, height 200, both offsets 0, then the only column offset. It is 12
    // because the 8-byte header and one 4-byte table entry come before the post.
    AppendInt16(lump, 1);
    AppendInt16(lump, 200);
    AppendInt16(lump, 0);
    AppendInt16(lump, 0);
    AppendInt32(lump, 12);
    // A post is its delta (0x96 = 150), its length, a pad byte, the pixels and another pad byte.
    // The explicit length 6 is needed because the literal holds zero bytes that would otherwise
    // end the string early.
    lump += std::string("\x96\x02\x00\x05\x06\x00", 6);  // delta 150: indexes 5, 6
    lump += std::string("\x28\x01\x00\x09\x00", 5);      // delta 40: index 9
    lump += '\xff';
    Picture hand(lump);
    V_DrawPatch(0, 0, hand.get());
    EXPECT_EQ(At(buffer, 0, 150), pal_color[5]);
    EXPECT_EQ(At(buffer, 0, 151), pal_color[6]);
    EXPECT_EQ(At(buffer, 0, 190), pal_color[9]);
    // Row 40 is where the second post would land if its delta were taken as an absolute row.
    EXPECT_EQ(At(buffer, 0, 40), BACKGROUND);
}

TEST_F(DrawTest, FrameBuffersOfOddHeightsAreNeverWrittenOutside)
{
    // 1920 x 1080 is no multiple of 200 rows: the scaled rows and columns
    // round differently, and every run must still stay inside the buffer
    // (the sanitizers see any write past either end).
    vid_resolution = 5;
    // The geometry globals are set by hand in place of a call to Screen, so everything Screen
    // derives has to be set here too, before V_Init.
    SCREENWIDTH = 1920;
    SCREENHEIGHT = 1080;
    NONWIDEWIDTH = 1440;
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    // (1920 - 1440) / 5 / 2 = 48 unscaled columns on each side.
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / 5) / 2;
    buffer.assign(static_cast<size_t>(SCREENAREA), BACKGROUND);
    I_VideoBuffer = dest_screen = buffer.data();
    V_Init();
    msg_text_shadows = 1;
    const grid_t grid = MakeGrid(40, 300, 0);
    Picture picture(grid.Lump());
    // The extremes leave a sliver visible: for the 40-column picture x -87 puts only its last
    // column at the left edge, and for its 300 rows y -299 puts only the last one at the top.
    for (int x : {-WIDESCREENDELTA - 39, -WIDESCREENDELTA - 1, 150, 320 + WIDESCREENDELTA - 1})
    {
        for (int y : {-299, -1, 100, 215})
        {
            V_DrawPatch(x, y, picture.get());
            V_DrawShadowedPatchOptional(x, y, picture.get());
        }
    }
    // Two opposite corners must have changed, which proves the calls really reached the ends of
    // the buffer and were not simply clipped away.
    EXPECT_NE(At(buffer, 0, 0), BACKGROUND);
    EXPECT_NE(At(buffer, 1919, 1079), BACKGROUND);
}

// ---- Colour rules ----

TEST_F(DrawTest, TranslationAndTranslucency)
{
    Screen(2, 640);
    const grid_t grid = MakeGrid(9, 6);
    Picture picture(grid.Lump());

    // Translation: index i is drawn as pal_color[table[i]].
    uint8_t table[256];
    for (int i = 0; i < 256; ++i)
    {
        table[i] = static_cast<uint8_t>(255 - i);
    }
    // Points at a local array, so it is cleared right after the draw, before the table goes out of
    // scope.
    dp_translation = table;
    V_DrawPatch(0, 0, picture.get());
    dp_translation = nullptr;
    EXPECT_EQ(At(buffer, 0, 0), pal_color[255 - grid.pixels[0]]);
    // At 2x screen pixel (17, 11) belongs to picture pixel (8, 5), the last one of the 9 x 6 grid.
    EXPECT_EQ(At(buffer, 17, 11), pal_color[255 - grid.pixels[5 * 9 + 8]]);

    // True colour: each channel the floor of the mean, alpha opaque.
    Screen(1, 320);
    // Zero alpha shows that the result is made opaque, and odd channels show the rounding. Column
    // 0 has colour (0, 255, 0), so it becomes (255 + 0) >> 1 = 127, (3 + 255) >> 1 = 129 and (129
    // + 0) >> 1 = 64.
    std::fill(buffer.begin(), buffer.end(), 0x00FF0381u);
    dp_translucent = 1;
    V_DrawPatch(0, 0, picture.get());
    for (int x = 0; x < 9; ++x)
    {
        const pixel_t c = pal_color[grid.pixels[static_cast<size_t>(x)]];
        const pixel_t s = 0x00FF0381u;
        const pixel_t expect = 0xFF000000u |
                               (((((s >> 16) & 0xFF) + ((c >> 16) & 0xFF)) >> 1) << 16) |
                               (((((s >> 8) & 0xFF) + ((c >> 8) & 0xFF)) >> 1) << 8) |
                               (((s & 0xFF) + (c & 0xFF)) >> 1);
        EXPECT_EQ(At(buffer, x, 0), expect) << "column " << x;
    }

    // Palette mode: the channel sums keep their top five bits and the result
    // comes back through rgb_to_pal, so it is always a palette colour.
    std::vector<uint8_t> to_pal(32768);
    for (size_t k = 0; k < to_pal.size(); ++k)
    {
        // Takes bits 24 to 31 of the product, which move on by 158 or 159 (modulo 256) for each
        // key, so a key that is off by one finds a different index.
        to_pal[k] = static_cast<uint8_t>((k * 2654435761u) >> 24);
    }
    uint8_t *saved = rgb_to_pal;
    rgb_to_pal = to_pal.data();
    vid_truecolor = 0;
    // dp_translucent is still 1 from the true-colour part; only the buffer goes back to
    // BACKGROUND.
    Screen(1, 320);
    V_DrawPatch(0, 0, picture.get());
    for (int x = 0; x < 9; ++x)
    {
        const pixel_t c = pal_color[grid.pixels[static_cast<size_t>(x)]];
        const unsigned sr = ((BACKGROUND >> 16) & 0xFF) + ((c >> 16) & 0xFF);
        const unsigned sg = ((BACKGROUND >> 8) & 0xFF) + ((c >> 8) & 0xFF);
        const unsigned sb = (BACKGROUND & 0xFF) + (c & 0xFF);
        // The sum of two channels needs nine bits, so a shift by 4 leaves five. For column 0 the
        // sums are 16, 287 and 48, giving 1, 17 and 3 and the key 1024 + 544 + 3 = 1571.
        const unsigned key = ((sr >> 4) << 10) | ((sg >> 4) << 5) | (sb >> 4);
        EXPECT_EQ(At(buffer, x, 0), pal_color[to_pal[key]]) << "column " << x;
    }
    rgb_to_pal = saved;
}

TEST_F(DrawTest, ShadowsDarkenBelowAndRightThenThePictureCoversThem)
{
    const pixel_t colour = pal_color[7];
    // Each channel is multiplied by a / 256 and rounded down. BACKGROUND at 100 goes from 16, 32,
    // 48 to 6, 12, 18, that is 0xFF060C12.
    auto darken = [](pixel_t p, unsigned a) {
        return 0xFF000000u | ((((p >> 16) & 0xFF) * a >> 8) << 16) |
               ((((p >> 8) & 0xFF) * a >> 8) << 8) | ((p & 0xFF) * a >> 8);
    };
    Picture square(MakePatch(2, 2, {7, 7, 7, 7}));

    for (int res : {1, 2})
    {
        SCOPED_TRACE(res);
        Screen(res, 320 * res);
        msg_text_shadows = 1;
        shadow_alpha = 100;
        V_DrawShadowedPatchOptional(10, 20, square.get());
        // The scan covers the picture, its shadow and a margin of one screen pixel around both, so
        // a shadow that is too large or misplaced is caught as well.
        for (int sx = 10 * res - 1; sx < 13 * res + 1; ++sx)
        {
            for (int sy = 20 * res - 1; sy < 23 * res + 1; ++sy)
            {
                const bool in_picture = sx >= 10 * res && sx < 12 * res && sy >= 20 * res &&
                                        sy < 22 * res;
                const bool in_shadow = sx >= 10 * res + res && sx < 12 * res + res &&
                                       sy >= 20 * res + res && sy < 22 * res + res;
                // The picture is asked first because it overlaps its shadow: at 1x pixel (11, 21)
                // lies in both and must show the picture's colour.
                const pixel_t expect =
                    in_picture ? colour : in_shadow ? darken(BACKGROUND, 100) : BACKGROUND;
                EXPECT_EQ(At(buffer, sx, sy), expect) << sx << "," << sy;
            }
        }
    }

    // Shadows off: the same picture as V_DrawPatch, except that posts
    // starting in the last vid_resolution rows are left out.
    Screen(2, 640);
    msg_text_shadows = 0;
    V_DrawShadowedPatchOptional(0, 50, square.get());
    std::vector<pixel_t> plain(buffer.size(), BACKGROUND);
    // plain now holds the image just drawn and buffer is blank. Swapping vectors swaps their
    // storage, so dest_screen must be pointed at the new buffer before the next draw.
    std::swap(plain, buffer);
    dest_screen = buffer.data();
    V_DrawPatch(0, 50, square.get());
    EXPECT_EQ(CountDifferences(buffer, plain), 0u);

    Screen(2, 640);
    V_DrawShadowedPatchOptional(0, 199, square.get());
    // At 2x y 199 starts at row 398, inside the last two rows, so the shadow drawer skips the
    // post; V_DrawPatch then paints the same place.
    EXPECT_EQ(At(buffer, 0, 398), BACKGROUND);
    V_DrawPatch(0, 199, square.get());
    EXPECT_EQ(At(buffer, 0, 398), colour);

    // Palette mode rounds each darkened channel up before looking it up.
    std::vector<uint8_t> to_pal(32768);
    for (size_t k = 0; k < to_pal.size(); ++k)
    {
        // A key that is one level off in blue, green or red differs by 1, 32 or 1024, none a
        // multiple of 251, so it gives another index.
        to_pal[k] = static_cast<uint8_t>(k % 251);
    }
    uint8_t *saved = rgb_to_pal;
    rgb_to_pal = to_pal.data();
    vid_truecolor = 0;
    Screen(1, 320);
    msg_text_shadows = 1;
    shadow_alpha = 100;
    V_DrawShadowedPatchOptional(10, 20, square.get());
    auto level = [](unsigned c) {
        unsigned s = (c * 100 + 255) >> 8;
        // Values strictly between 0 and 255 go up by one more; 0 stays black and 255 cannot
        // overflow. For BACKGROUND, 16, 32 and 48 become 8, 14 and 20, then levels 1, 1 and 2, so
        // the key is 1058 and the table gives 1058 % 251 = 54.
        s += (s > 0 && s < 255) ? 1 : 0;
        return s >> 3;
    };
    const unsigned key = (level((BACKGROUND >> 16) & 0xFF) << 10) |
                         (level((BACKGROUND >> 8) & 0xFF) << 5) | level(BACKGROUND & 0xFF);
    // The square covers columns 10 and 11 and its shadow 11 and 12, so (12, 22) is shadow that the
    // picture does not cover.
    EXPECT_EQ(At(buffer, 12, 22), pal_color[to_pal[key]]);
    rgb_to_pal = saved;
}

TEST_F(DrawTest, FadePatchBlendsOnlyWhenItFits)
{
    Screen(2, 640);
    Picture picture(MakePatch(4, 3, std::vector<uint8_t>(12, 40)));
    const pixel_t c = pal_color[40];

    V_DrawFadePatch(10, 10, picture.get(), 0);
    EXPECT_EQ(CountDifferences(buffer, std::vector<pixel_t>(buffer.size(), BACKGROUND)), 0u);

    // One unit too far right: nothing at all.
    V_DrawFadePatch(317, 10, picture.get(), 255);
    EXPECT_EQ(CountDifferences(buffer, std::vector<pixel_t>(buffer.size(), BACKGROUND)), 0u);
    V_DrawFadePatch(316, 10, picture.get(), 300);
    // An alpha above 255 counts as full strength and must give exactly c. The weighted formula
    // alone would not: a red of 40 would become 40 * 255 >> 8 = 39.
    EXPECT_EQ(At(buffer, 639, 20), c);

    V_DrawFadePatch(10, 10, picture.get(), 128);
    // The weights are 255 - 128 = 127 and 128, which add up to 255, not 256. Red: (16 * 127 + 40 *
    // 128) >> 8 = 27.
    auto mix = [](unsigned s, unsigned p) { return (s * 127 + p * 128) >> 8; };
    const pixel_t expect = 0xFF000000u | (mix((BACKGROUND >> 16) & 0xFF, (c >> 16) & 0xFF) << 16) |
                           (mix((BACKGROUND >> 8) & 0xFF, (c >> 8) & 0xFF) << 8) |
                           mix(BACKGROUND & 0xFF, c & 0xFF);
    EXPECT_EQ(At(buffer, 20, 20), expect);
    // Four by three picture pixels at 2x fill columns 20 to 27 and rows 20 to 25, so this is the
    // last blended pixel and column 28 is the first one outside.
    EXPECT_EQ(At(buffer, 27, 25), expect);
    EXPECT_EQ(At(buffer, 28, 20), BACKGROUND);

    // Deltas are taken as stored (no running top): 150 then 40.
    Screen(1, 320);
    std::string lump;
    AppendInt16(lump, 1);
    AppendInt16(lump, 151);
    AppendInt16(lump, 0);
    AppendInt16(lump, 0);
    AppendInt32(lump, 12);
    lump += std::string("\x96\x01\x00\x05\x00", 5);
    lump += std::string("\x28\x01\x00\x09\x00", 5);
    lump += '\xff';
    Picture hand(lump);
    V_DrawFadePatch(0, 0, hand.get(), 255);
    EXPECT_EQ(At(buffer, 0, 150), pal_color[5]);
    // V_DrawPatch would put this post at 150 + 40 = 190, as the tall-picture test shows; the two
    // drawers read the same bytes differently.
    EXPECT_EQ(At(buffer, 0, 40), pal_color[9]);
}

// A picture one column wide whose header claims one row and whose single
// post holds rows of index 3.
std::string PostPastItsHeight(int rows)
{
    std::string lump;
    AppendInt16(lump, 1);
    AppendInt16(lump, 1);
    AppendInt16(lump, 0);
    AppendInt16(lump, 0);
    AppendInt32(lump, 12);
    // Delta 0, then the length as one byte, so rows must not exceed 255. The cast to char is what
    // appends a byte here.
    lump += std::string("\x00", 1) + static_cast<char>(rows) + '\0';
    lump += std::string(static_cast<size_t>(rows), '\x03') + '\0';
    lump += '\xff';
    return lump;
}

TEST_F(DrawTest, FadePatchWithPostsBelowItsHeightStaysInsideTheBuffer)
{
    // The header claims one row, the post holds 200: the fit test passes at
    // the bottom-right corner, the post must still stop at the last row.
    Screen(1, 320);
    Picture picture(PostPastItsHeight(200));
    V_DrawFadePatch(319, 199, picture.get(), 255);
    EXPECT_EQ(At(buffer, 319, 199), pal_color[3]);
    // In the last column one row too many would run past the end of the buffer, so the post's 199
    // extra rows have to be cut off, and must not be moved upwards either.
    EXPECT_EQ(At(buffer, 319, 198), BACKGROUND);
}

// Every drawer marks how far down it wrote (what lets a status bar keep
// the rows below): the mark lies below the lowest row it changed, a
// picture's mark follows its posts rather than its header's height, and a
// small picture at the top leaves the rows far below it unmarked.
TEST_F(DrawTest, EveryDrawerMarksTheLowestRowItWrote)
{
    // Static, so that the lambdas below can use them without capturing; a lambda with captures
    // would not convert to the plain function pointer in the table.
    static Picture tall(PostPastItsHeight(40));
    static Picture square(MakePatch(2, 2, {7, 7, 7, 7}));
    static std::vector<uint8_t> flat(4096, 9);
    static std::vector<pixel_t> source;

    const struct
    {
        const char *drawer;
        void (*draw)();
        bool small;  // leaves the bottom half unmarked
    } drawers[] = {
        {"picture with shadow",
         [] {
             msg_text_shadows = 1;
             V_DrawShadowedPatchOptional(10, 20, square.get());
         },
         true},
        {"posts past the height", [] { V_DrawPatch(30, 10, tall.get()); }, true},
        {"posts past the height, faded", [] { V_DrawFadePatch(30, 10, tall.get(), 200); }, true},
        {"box", [] { V_DrawFilledBox(0, 100, 10, 30, pal_color[4]); }, false},
        {"shade", [] { V_ShadeRect(0, 50, 20, 70, 128); }, false},
        {"copy", [] { V_CopyRect(0, 0, source.data(), 20, 20, 0, 300); }, false},
        {"block", [] { V_DrawBlock(10, 150, source.data()); }, false},
        {"flat", [] { V_FillFlat(0, 40, 20, flat.data(), I_VideoBuffer + 100); }, false},
        {"mouse-speed box", [] { V_DrawMouseSpeedBox(5); }, false},
    };
    for (const auto &d : drawers)
    {
        SCOPED_TRACE(d.drawer);
        Screen(2, 640);
        // Filled with a colour other than the background, as copied pixels could not be noticed
        // otherwise. It is as large as the buffer, so the copy and block drawers can read it with
        // the buffer's own layout.
        source.assign(buffer.size(), pal_color[5]);
        // Comes after Screen and right before the draw, so that the mark tells about this one
        // drawer only.
        V_ForgetWritten();
        d.draw();
        // The first drawer switches shadows on; without this the setting would carry over to the
        // ones after it.
        msg_text_shadows = 0;
        int lowest = -1;
        for (size_t i = 0; i < buffer.size(); ++i)
        {
            if (buffer[i] != BACKGROUND)
            {
                // Columns are contiguous, so the remainder by SCREENHEIGHT is the row.
                lowest = std::max(lowest, static_cast<int>(i % static_cast<size_t>(SCREENHEIGHT)));
            }
        }
        // A drawer that changed nothing would make the comparison below pass without proving
        // anything.
        ASSERT_GE(lowest, 0);
        // The mark is one past the last row written or further down, hence strictly greater.
        EXPECT_GT(V_WrittenBottom(), lowest);
        if (d.small)
        {
            // The 40-row post from y 10 ends at screen row 99 at 2x, well above 200, although its
            // header claims a single row.
            EXPECT_LT(V_WrittenBottom(), SCREENHEIGHT / 2);
        }
    }
}

TEST_F(DrawTest, FullScreenPictureIsCentredAndWideScreensAreCleared)
{
    struct
    {
        int width;
        int screen_width;
        int expect_x;  // virtual x of the picture's left edge
    } cases[] = {{320, 320, 0}, {319, 320, 1}, {321, 320, -1}, {301, 320, 10}, {320, 852 / 2, 0}};
    // Half units round away from zero: (320 - 319) / 2 = 0.5 gives 1, -0.5 for width 321 gives -1,
    // and 9.5 for width 301 gives 10.
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.width);
        Screen(1, c.screen_width);
        grid_t grid = MakeGrid(c.width, 200);
        grid.left = 5;
        grid.top = 9;
        Picture picture(grid.Lump());
        // The lump keeps offsets 5 and 9 while the reference uses none, because the full-screen
        // drawer must ignore them. The Picture therefore has to be built before these two lines.
        grid.left = 0;
        grid.top = 0;
        std::vector<pixel_t> before = buffer;
        if (SCREENWIDTH != NONWIDEWIDTH)
        {
            std::fill(before.begin(), before.end(), 0xFF000000u);
        }
        const std::vector<pixel_t> expect = Reference(grid, c.expect_x, 0, before);
        V_DrawPatchFullScreen(picture.get());
        // The drawer writes zeros into the picture's own header, so later draws of the same
        // picture have no offsets either.
        EXPECT_EQ(picture.get()->leftoffset, 0);
        EXPECT_EQ(picture.get()->topoffset, 0);
        EXPECT_EQ(CountDifferences(buffer, expect), 0u);
    }
}

// ---- Blocks, copies, flats and boxes ----

TEST_F(DrawTest, DrawBlockCopiesColumnsAndRefusesOversizedBlocks)
{
    Screen(1, 320);
    std::vector<pixel_t> source(static_cast<size_t>(SCREENAREA));
    for (size_t i = 0; i < source.size(); ++i)
    {
        // Each pixel carries its own index, so a wrong stride shows up at once; the largest index,
        // 63999, fits below the alpha byte.
        source[i] = 0xFF000000u | static_cast<pixel_t>(i);
    }
    V_DrawBlock(3, 5, source.data());
    EXPECT_EQ(At(buffer, 2, 4), source[2 * 200 + 4]);
    EXPECT_EQ(At(buffer, 2, 5), BACKGROUND);
    EXPECT_EQ(At(buffer, 3, 0), BACKGROUND);

    // A zero width and a null source are accepted and draw nothing. The full 320 x 200 block after
    // them is the largest one allowed.
    V_DrawBlock(0, 5, source.data());
    V_DrawBlock(4, 5, nullptr);
    V_DrawBlock(320, 200, source.data());
    EXPECT_EQ(buffer, source);

    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
    EXPECT_EXIT(V_DrawBlock(321, 1, source.data()), ::testing::ExitedWithCode(255),
                "Bad V_DrawBlock");
    EXPECT_EXIT(V_DrawBlock(1, 201, source.data()), ::testing::ExitedWithCode(255),
                "Bad V_DrawBlock");
}

TEST_F(DrawTest, CopyRectWithinOneBufferActsLikeACopyThroughATemporary)
{
    Screen(1, 320);
    for (size_t i = 0; i < buffer.size(); ++i)
    {
        buffer[i] = 0xFF000000u | static_cast<pixel_t>(i * 2654435761u >> 8);
    }
    struct
    {
        // The first two moves overlap their source, once towards higher and once towards lower
        // columns and rows, so a fixed copying order would overwrite pixels it still has to read
        // in one of them. The last is cut to 10 x 10 at the bottom-right corner.
        int sx, sy, w, h, dx, dy;
    } moves[] = {{10, 10, 50, 40, 30, 20}, {40, 30, 50, 40, 25, 15}, {0, 0, 320, 200, 0, 0},
                 {5, 5, 20, 20, 310, 190}};
    for (const auto &m : moves)
    {
        // A snapshot from before the move, so the expected pixels come from unchanged source data.
        const std::vector<pixel_t> copy = buffer;
        std::vector<pixel_t> expect = buffer;
        const int w = std::min(m.w, 320 - m.dx);
        const int h = std::min(m.h, 200 - m.dy);
        for (int x = 0; x < w; ++x)
        {
            for (int y = 0; y < h; ++y)
            {
                At(expect, m.dx + x, m.dy + y) = copy[static_cast<size_t>(m.sx + x) * 200 + m.sy + y];
            }
        }
        V_CopyRect(m.sx, m.sy, dest_screen, m.w, m.h, m.dx, m.dy);
        EXPECT_EQ(CountDifferences(buffer, expect), 0u) << m.sx << "->" << m.dx;
    }

    // Out-of-range rectangles copy nothing.
    const std::vector<pixel_t> before = buffer;
    // A source that leaves the screen cancels the whole copy (315 + 10 = 325), whereas a
    // destination that starts inside is only clipped, as in the last move above.
    V_CopyRect(-1, 0, dest_screen, 10, 10, 0, 0);
    V_CopyRect(315, 0, dest_screen, 10, 10, 0, 0);
    V_CopyRect(0, 195, dest_screen, 10, 10, 0, 0);
    V_CopyRect(0, 0, dest_screen, 10, 10, 321, 0);
    V_CopyRect(0, 0, dest_screen, 10, 10, 0, -1);
    V_CopyRect(0, 0, dest_screen, 10, 10, 320, 0);
    EXPECT_EQ(buffer, before);
}

TEST_F(DrawTest, FillFlatScalesAndWrapsTheFlat)
{
    Screen(3, 960);
    std::vector<uint8_t> flat(4096);
    for (int i = 0; i < 4096; ++i)
    {
        // Going one flat row down adds 4 and one column right adds 1, so mixing up rows and
        // columns gives a different colour at the points checked.
        flat[static_cast<size_t>(i)] = static_cast<uint8_t>((i / 64) * 4 + (i % 64));
    }
    // From row 5 at 3x: flat row 1 with one screen row left, then row 2.
    V_FillFlat(5, 400, 200, flat.data(), &At(buffer, 0, 5));
    EXPECT_EQ(At(buffer, 0, 4), BACKGROUND);
    EXPECT_EQ(At(buffer, 0, 5), pal_color[flat[64 * 1 + 0]]);
    EXPECT_EQ(At(buffer, 0, 6), pal_color[flat[64 * 2 + 0]]);
    EXPECT_EQ(At(buffer, 0, 8), pal_color[flat[64 * 2 + 0]]);
    EXPECT_EQ(At(buffer, 0, 9), pal_color[flat[64 * 3 + 0]]);
    EXPECT_EQ(At(buffer, 5, 5), pal_color[flat[64 * 1 + 1]]);
    // Column 192 is flat column 64, which wraps to 0; row 5 + 189 is flat
    // row (194 / 3) = 64, which wraps to 0.
    EXPECT_EQ(At(buffer, 192, 5), pal_color[flat[64 * 1 + 0]]);
    EXPECT_EQ(At(buffer, 0, 194), pal_color[flat[0]]);
    // The width of 200 ends the fill before column 200, and the stop row 400 is itself left out.
    EXPECT_EQ(At(buffer, 200, 5), BACKGROUND);
    EXPECT_EQ(At(buffer, 0, 400), BACKGROUND);

    const std::vector<pixel_t> before = buffer;
    // An empty row range and a zero width both draw nothing.
    V_FillFlat(10, 10, 5, flat.data(), &At(buffer, 0, 10));
    V_FillFlat(10, 20, 0, flat.data(), &At(buffer, 0, 10));
    EXPECT_EQ(buffer, before);
}

TEST_F(DrawTest, FilledBoxMustLieInsideTheScreen)
{
    Screen(1, 320);
    // 300 + 20 = 320 and 190 + 10 = 200: touching the right and bottom edges exactly is still
    // inside.
    V_DrawFilledBox(300, 190, 20, 10, 0xFF00FF00u);
    EXPECT_EQ(At(buffer, 300, 190), 0xFF00FF00u);
    EXPECT_EQ(At(buffer, 319, 199), 0xFF00FF00u);
    EXPECT_EQ(At(buffer, 299, 199), BACKGROUND);

    const std::vector<pixel_t> before = buffer;
    V_DrawFilledBox(10, 10, 0, 10, 0xFF0000FFu);
    EXPECT_EQ(buffer, before);

    // Unlike the rectangle copy, a box outside the screen ends the program: 300 + 21 = 321 is one
    // column too many, and further down 195 + 6 = 201 is one row too many.
    EXPECT_EXIT(V_DrawFilledBox(300, 0, 21, 1, 0), ::testing::ExitedWithCode(255),
                "Bad V_DrawFilledBox");
    EXPECT_EXIT(V_DrawFilledBox(-1, 0, 1, 1, 0), ::testing::ExitedWithCode(255),
                "Bad V_DrawFilledBox");
    EXPECT_EXIT(V_DrawFilledBox(0, 195, 1, 6, 0), ::testing::ExitedWithCode(255),
                "Bad V_DrawFilledBox");
}

TEST_F(DrawTest, ShadeRectDarkensInsideTheScreenInBothColourModes)
{
    // True colour: each channel times the factor out of 256.
    Screen(1, 320);
    vid_truecolor = 1;
    std::fill(buffer.begin(), buffer.end(), 0xFF8040C0u);
    // Half of 0x80, 0x40 and 0xC0 is 0x40, 0x20 and 0x60. The part from -5 to -1 is clipped, so
    // columns and rows 0 to 4 are darkened.
    V_ShadeRect(-5, -5, 10, 10, 128);
    EXPECT_EQ(At(buffer, 0, 0), 0xFF402060u);
    EXPECT_EQ(At(buffer, 4, 4), 0xFF402060u);
    EXPECT_EQ(At(buffer, 5, 4), 0xFF8040C0u);
    EXPECT_EQ(At(buffer, 4, 5), 0xFF8040C0u);
    // Clipped to the 2 x 2 pixels in the corner. The expected channels are an eighth of the old
    // ones: 0x80 to 0x10, 0x40 to 0x08, 0xC0 to 0x18.
    V_ShadeRect(318, 198, 50, 50, I_ShadeFactor[12]);
    EXPECT_EQ(At(buffer, 319, 199), 0xFF100818u);
    EXPECT_EQ(At(buffer, 317, 199), 0xFF8040C0u);
    const std::vector<pixel_t> before = buffer;
    V_ShadeRect(320, 0, 5, 5, 32);
    V_ShadeRect(0, -20, 5, 5, 32);
    EXPECT_EQ(buffer, before);

    // Palette mode: each channel rounded up, cut to five bits (255 gives
    // 31) and looked up in rgb_to_pal.
    std::vector<uint8_t> to_pal(32768);
    for (size_t k = 0; k < to_pal.size(); ++k)
    {
        to_pal[k] = static_cast<uint8_t>(k % 251);
    }
    uint8_t *saved = rgb_to_pal;
    rgb_to_pal = to_pal.data();
    vid_truecolor = 0;
    std::fill(buffer.begin(), buffer.end(), 0xFFFFFF00u);
    V_ShadeRect(0, 0, 2, 1, 32);
    // 255 -> 32 -> 4; 0 -> 0.
    EXPECT_EQ(At(buffer, 1, 0), pal_color[((4 << 10) | (4 << 5) | 0) % 251]);
    std::fill(buffer.begin(), buffer.end(), 0xFFFF0000u);
    V_ShadeRect(0, 0, 1, 1, 256);
    EXPECT_EQ(At(buffer, 0, 0), pal_color[(31 << 10) % 251]);
    rgb_to_pal = saved;
}

TEST_F(DrawTest, MouseSpeedBox)
{
    const pixel_t white = 0xFFFFFFFFu;
    const pixel_t yellow = 0xFFFFFF00u;
    const pixel_t black = 0xFF000000u;
    // Builds the expected row of 119 pixels just right of column b: black, with a grey border
    // pixel last. Yellow is applied after white and wins where they meet, and either one may cover
    // the border.
    auto bar = [&](int length_white, int yellow_from, int length_yellow) {
        std::vector<pixel_t> row;
        const int b = SCREENWIDTH - 130;
        for (int x = b + 1; x <= b + 119; ++x)
        {
            pixel_t p = x == b + 119 ? 0xFF555555u : black;
            if (x < b + 1 + length_white)
            {
                p = white;
            }
            if (x >= yellow_from && x < yellow_from + length_yellow)
            {
                p = yellow;
            }
            row.push_back(p);
        }
        return row;
    };
    // Reads the same 119 columns from screen row 19, which the bar crosses.
    auto drawn = [&]() {
        std::vector<pixel_t> row;
        const int b = SCREENWIDTH - 130;
        for (int x = b + 1; x <= b + 119; ++x)
        {
            row.push_back(At(buffer, x, 19));
        }
        return row;
    };

    Screen(1, 320);
    mouse_threshold = 0;
    mouse_acceleration = 2.0f;
    max_seen_speed = 0;
    V_DrawMouseSpeedBox(0);  // no motion yet: no bar, no division by zero
    EXPECT_EQ(drawn(), bar(0, 0, 0));
    EXPECT_EQ(At(buffer, 190, 15), 0xFF555555u);
    EXPECT_EQ(At(buffer, 309, 23), 0xFF555555u);
    EXPECT_EQ(At(buffer, 200, 17), 0xFF777777u);
    // With no threshold the bar is relative to the fastest speed seen: 50 is a new maximum and
    // fills it, then 25 gives 119 * 25 / 50 = 59.
    V_DrawMouseSpeedBox(50);
    EXPECT_EQ(max_seen_speed, 50);
    EXPECT_EQ(drawn(), bar(119, 0, 0));
    V_DrawMouseSpeedBox(25);
    EXPECT_EQ(drawn(), bar(59, 0, 0));

    // Accelerated: the speed is taken back before acceleration and shown
    // against the threshold: 30 -> (30 - 10) / 2 + 10 = 20 -> 80 pixels.
    mouse_threshold = 10;
    mouse_acceleration = 2.0f;
    V_DrawMouseSpeedBox(5);
    // Speeds up to the threshold share 40 white pixels: 5 of 10 gives 20.
    EXPECT_EQ(drawn(), bar(20, 0, 0));
    V_DrawMouseSpeedBox(30);
    // Of the 80 pixels the first 40 are white. Yellow begins at b + 40, the column of the last
    // white pixel, and covers it.
    EXPECT_EQ(drawn(), bar(40, SCREENWIDTH - 90, 40));
    V_DrawMouseSpeedBox(1000);
    // (1000 - 10) / 2 + 10 = 505 is far past the end of the bar, so yellow is cut to 79 pixels and
    // stops just before the border.
    EXPECT_EQ(drawn(), bar(40, SCREENWIDTH - 90, 79));
    // A zero acceleration makes the taken-back speed infinite: a full bar.
    mouse_acceleration = 0.0f;
    V_DrawMouseSpeedBox(30);
    EXPECT_EQ(drawn(), bar(40, SCREENWIDTH - 90, 79));
}

// ---- Malformed pictures ----

TEST_F(DrawTest, PicturesThatPointPastTheirLumpAreRefused)
{
    const std::string good = MakePatch(3, 4, std::vector<uint8_t>(12, 1), -1);
    Picture ok(good);
    EXPECT_TRUE(V_ValidatePatch(ok.get(), ok.size()));

    // Each case edits its own copy of the good lump, so exactly one thing is wrong in it.
    auto with = [&](auto change) {
        std::string bytes = good;
        change(bytes);
        return bytes;
    };
    // The 8-byte header and three 4-byte column offsets put the first post at byte 20, and its
    // length at byte 21.
    const size_t first_post = 8 + 3 * 4;
    const struct
    {
        const char *name;
        std::string bytes;
    } bad[] = {
        {"shorter than the header", good.substr(0, 7)},
        {"column table past the end", good.substr(0, 12)},
        {"negative width", with([](std::string &b) { b[1] = '\x80'; })},
        {"column offset past the end", with([&](std::string &b) {
             // The first column's offset becomes the lump's size, the smallest value that is
             // already outside.
             PutInt32(b, 8, static_cast<int32_t>(good.size()));
         })},
        {"negative column offset", with([](std::string &b) { PutInt32(b, 12, -4); })},
        {"post longer than the lump", with([&](std::string &b) { b[first_post + 1] = '\xf0'; })},
        {"column without an end", good.substr(0, good.size() - 1)},
    };
    for (const auto &c : bad)
    {
        SCOPED_TRACE(c.name);
        Picture picture(c.bytes);
        EXPECT_FALSE(V_ValidatePatch(picture.get(), picture.size()));
    }

    // Columns may share their posts.
    std::string shared = good;
    // Bytes 12 and 16 hold the offsets of the second and third columns; all three columns now
    // start at byte 20.
    PutInt32(shared, 12, static_cast<int32_t>(first_post));
    PutInt32(shared, 16, static_cast<int32_t>(first_post));
    Picture sharing(shared);
    EXPECT_TRUE(V_ValidatePatch(sharing.get(), sharing.size()));
    EXPECT_FALSE(V_ValidatePatch(nullptr, 100));

    // 200 columns that all walk one chain of 100 empty posts take far more
    // steps than the lump has bytes: still answered, both ways (the last
    // column, pointed past the end, is reached only after that many).
    std::string chain(8 + 4 * 200, '\0');
    // Only the low byte of the width is set, giving 200 columns; the height stays 0.
    chain[0] = static_cast<char>(200);
    for (int c = 0; c < 200; ++c)
    {
        PutInt32(chain, 8 + 4 * static_cast<size_t>(c), static_cast<int32_t>(8 + 4 * 200));
    }
    for (int p = 0; p < 100; ++p)
    {
        // A post without pixels is four bytes: delta, length 0 and two pad bytes. The deltas stop
        // at 99, so none is taken for the 0xff that ends a column.
        chain += std::string{static_cast<char>(p), '\0', '\0', '\0'};
    }
    Picture long_chain(chain + '\xff');
    EXPECT_TRUE(V_ValidatePatch(long_chain.get(), long_chain.size()));
    chain += '\xff';
    // The last table entry now points just past the end: 8 + 800 + 400 + 1 = 1209. The 199 columns
    // before it are good and take about 19900 steps.
    PutInt32(chain, 8 + 4 * 199, static_cast<int32_t>(chain.size()));
    Picture broken_chain(chain);
    EXPECT_FALSE(V_ValidatePatch(broken_chain.get(), broken_chain.size()));
}

TEST_F(DrawTest, CachingAMalformedPictureNamesTheLump)
{
    TempDir dir;
    std::string bad = MakePatch(2, 2, {1, 2, 3, 4});
    // Byte 12 is the second column's offset, and 4000 lies far beyond this small lump.
    PutInt32(bad, 12, 4000);
    const std::string path = dir.file("pics.wad");
    WadWriter().Add("GOODPIC", MakePatch(2, 2, {1, 2, 3, 4})).Add("BADPIC", bad).Write(path);

    // Static, so the zone is set up once per process even if this test is run repeatedly.
    static bool zone_ready = false;
    if (!zone_ready)
    {
        Z_Init();
        zone_ready = true;
    }
    // Closes what an earlier test may have left open. The hash table is built after the file is
    // added, so that it covers the new lumps before they are looked up by name.
    W_Shutdown();
    ASSERT_NE(W_AddFile(path.c_str()), nullptr);
    W_GenerateHashTable();

    patch_t *good = V_CachePatchName("GOODPIC", PU_STATIC);
    ASSERT_NE(good, nullptr);
    EXPECT_EQ(good->width, 2);
    Screen(1, 320);
    V_DrawPatch(0, 0, good);
    // Pixel (1, 1) is the fourth of the 2 x 2 picture, index 4, so the cached lump can really be
    // drawn and has not merely passed the check.
    EXPECT_EQ(At(buffer, 1, 1), pal_color[4]);

    EXPECT_EXIT(V_CachePatchName("BADPIC", PU_STATIC), ::testing::ExitedWithCode(255),
                "V_CachePatchNum: lump BADPIC of " + path + " is not a valid picture");
    W_Shutdown();
}

}  // namespace
