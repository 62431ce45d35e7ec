// 2D drawing in bands of screen columns on the drawing threads: every
// picture mode, rectangle copy and flat fill drawn with 2, 3 and 8 threads
// must give the frame drawn on the calling thread alone, pixel for pixel,
// with bands forced onto small fixtures (v_band_min_pixels 0). The band
// runner itself must visit every column once, and keep small jobs whole on
// the calling thread.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "i_pal.h"
#include "i_video.h"
#include "m_workers.h"
#include "screen_geometry.h"
#include "test_args.h"
#include "v_video.h"
#include "wad_writer.h"

namespace
{

pixel_t TestColor(int i)
{
    return 0xFF000000u | (static_cast<pixel_t>(i) << 16) | (static_cast<pixel_t>(255 - i) << 8) |
           static_cast<pixel_t>((i * 37) & 0xFF);
}

// A picture lump in storage aligned like a zone block.
struct Picture
{
    explicit Picture(const std::string &bytes) : storage((bytes.size() + 7) / 8)
    {
        std::memcpy(storage.data(), bytes.data(), bytes.size());
    }
    const patch_t *get() const { return reinterpret_cast<const patch_t *>(storage.data()); }
    std::vector<uint64_t> storage;
};

// width x height indexes with holes (index 0 is left out), offsets set.
Picture Holey(int width, int height, int left, int top)
{
    std::vector<uint8_t> pixels;
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels.push_back(static_cast<uint8_t>((x * 7 + y * 13 + (x * y) % 5) % 61));
        }
    }
    return Picture(MakePatch(width, height, pixels, 0, left, top));
}

class BandDrawTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (int i = 0; i < 256; ++i)
        {
            pal_color[i] = TestColor(i);
        }
        for (size_t k = 0; k < to_pal.size(); ++k)
        {
            to_pal[k] = static_cast<uint8_t>((k * 2654435761u) >> 24);
        }
        saved_to_pal = rgb_to_pal;
        rgb_to_pal = to_pal.data();
        saved_threads = vid_render_threads;
        saved_min = v_band_min_pixels;
        v_band_min_pixels = 0;
    }
    void TearDown() override
    {
        rgb_to_pal = saved_to_pal;
        vid_render_threads = saved_threads;
        v_band_min_pixels = saved_min;
        dp_translation = nullptr;
        dp_translucent = 0;
        msg_text_shadows = 0;
        vid_truecolor = 1;
        dest_screen = nullptr;
        I_VideoBuffer = nullptr;
    }

    // A screen of 200 * res rows and the given width, filled with a pattern
    // that blending and shadows show through.
    void Screen(int res, int width)
    {
        SetScreenGeometry(res, width);
        buffer.resize(static_cast<size_t>(SCREENAREA));
        for (size_t i = 0; i < buffer.size(); ++i)
        {
            buffer[i] = 0xFF000000u | static_cast<pixel_t>((i * 2246822519u) >> 8);
        }
        I_VideoBuffer = buffer.data();
        dest_screen = buffer.data();
        V_Init();
    }

    // The screen after draw with each thread count, against one thread.
    void ExpectSameAtEveryThreadCount(int res, int width, const std::function<void()> &draw)
    {
        vid_render_threads = 1;
        Screen(res, width);
        const std::vector<pixel_t> before = buffer;
        draw();
        const std::vector<pixel_t> single = buffer;
        ASSERT_NE(single, before) << "the case draws nothing";
        for (int threads : {2, 3, 8})
        {
            vid_render_threads = threads;
            Screen(res, width);
            draw();
            EXPECT_EQ(FirstDifference(single), "") << threads << " threads";
        }
    }

    std::string FirstDifference(const std::vector<pixel_t> &expect)
    {
        for (size_t i = 0; i < buffer.size(); ++i)
        {
            if (buffer[i] != expect[i])
            {
                return "column " + std::to_string(i / SCREENHEIGHT) + " row " +
                       std::to_string(i % SCREENHEIGHT);
            }
        }
        return "";
    }

    std::vector<pixel_t> buffer;
    std::vector<uint8_t> to_pal = std::vector<uint8_t>(32768);
    uint8_t *saved_to_pal = nullptr;
    int saved_threads = 0;
    int saved_min = 0;
};

enum class how_t
{
    plain,
    translated,
    translucent,
    shadowed,
    flipped,
};

struct picture_case_t
{
    const char *name;
    int res;
    int width;  // screen columns
    int x, y;
    how_t how;
    int truecolor;
};

// Inside, and clipped at each edge; shadows cross band edges at res 3.
const picture_case_t kPictureCases[] = {
    {"plain inside", 1, 320, 100, 50, how_t::plain, 1},
    {"plain clipped left and top", 2, 640, -20, -10, how_t::plain, 1},
    {"plain clipped right and bottom, wide", 3, 1280, 330, 190, how_t::plain, 1},
    {"translated", 2, 854, 60, 60, how_t::translated, 1},
    {"translucent", 3, 960, 10, 40, how_t::translucent, 1},
    {"translucent, palette", 2, 640, 200, 150, how_t::translucent, 0},
    {"shadowed", 3, 960, 40, 20, how_t::shadowed, 1},
    {"shadowed, palette, clipped right", 3, 960, 300, 180, how_t::shadowed, 0},
    {"shadowed at the left edge", 1, 320, -5, 0, how_t::shadowed, 1},
    {"flipped", 2, 640, 250, 10, how_t::flipped, 1},
    {"flipped clipped left", 1, 426, -60, 100, how_t::flipped, 1},
};

TEST_F(BandDrawTest, PicturesMatchTheSingleThreadedDrawing)
{
    const Picture picture = Holey(97, 41, 3, 5);
    uint8_t translation[256];
    for (int i = 0; i < 256; ++i)
    {
        translation[i] = static_cast<uint8_t>(255 - i);
    }
    for (const picture_case_t &c : kPictureCases)
    {
        SCOPED_TRACE(c.name);
        vid_truecolor = c.truecolor;
        dp_translation = c.how == how_t::translated ? translation : nullptr;
        dp_translucent = c.how == how_t::translucent ? 1 : 0;
        msg_text_shadows = c.how == how_t::shadowed ? 1 : 0;
        shadow_alpha = 90;
        ExpectSameAtEveryThreadCount(c.res, c.width, [&] {
            if (c.how == how_t::flipped)
            {
                V_DrawPatchFlipped(c.x, c.y, picture.get());
            }
            else if (c.how == how_t::shadowed)
            {
                V_DrawShadowedPatchOptional(c.x, c.y, picture.get());
            }
            else
            {
                V_DrawPatch(c.x, c.y, picture.get());
            }
        });
    }
}

// A status bar's worth of pictures in every mode, with the drawing state
// changed between them (a translation table rewritten after use) and other
// drawers in between, drawn as a batch: the same screen as drawn one by one
// on one thread, and nothing on the screen until the batch is flushed.
TEST_F(BandDrawTest, PictureBatchMatchesPicturesDrawnOneByOne)
{
    const Picture big = Holey(97, 41, 3, 5);
    const Picture small = Holey(9, 12, 0, 0);
    uint8_t translation[256];
    auto draw_all = [&](bool batched) {
        for (int i = 0; i < 256; ++i)
        {
            translation[i] = static_cast<uint8_t>(255 - i);
        }
        shadow_alpha = 90;
        if (batched)
        {
            V_StartPictureBatch();
        }
        V_DrawPatch(-10, 150, big.get());
        for (int x = 0; x < 300; x += 7)
        {
            V_DrawPatch(x, 160 + x % 30, small.get());
        }
        dp_translation = translation;
        V_DrawPatch(40, 140, big.get());
        translation[7] = 200;  // after use: the picture above keeps its colours
        V_DrawPatch(44, 146, small.get());
        dp_translation = nullptr;
        dp_translucent = 1;
        V_DrawPatch(60, 120, big.get());
        dp_translucent = 0;
        msg_text_shadows = 1;
        V_DrawShadowedPatchOptional(30, 170, big.get());
        msg_text_shadows = 0;
        V_DrawFilledBox(5 * SCREENWIDTH / 320, SCREENHEIGHT / 2, SCREENWIDTH / 3, 20, TestColor(3));
        V_DrawPatchFlipped(100, 90, big.get());
        V_DrawPatch(120, 95, small.get());
        if (batched)
        {
            V_FinishPictureBatch();
        }
    };

    for (int truecolor : {1, 0})
    {
        SCOPED_TRACE(truecolor);
        vid_truecolor = truecolor;
        vid_render_threads = 1;
        Screen(3, 1280);
        draw_all(false);
        const std::vector<pixel_t> expect = buffer;
        for (int threads : {1, 2, 3, 8})
        {
            SCOPED_TRACE(threads);
            vid_render_threads = threads;
            Screen(3, 1280);
            draw_all(true);
            EXPECT_EQ(FirstDifference(expect), "");
        }

        Screen(3, 1280);
        const std::vector<pixel_t> before = buffer;
        V_StartPictureBatch();
        V_DrawPatch(100, 100, big.get());
        EXPECT_EQ(buffer, before) << "a batched picture is drawn at once";
        V_FlushPictures();
        EXPECT_NE(buffer, before);
        V_FinishPictureBatch();
    }
}

TEST_F(BandDrawTest, CopiesAndFillsMatchTheSingleThreadedDrawing)
{
    std::vector<pixel_t> other;
    auto source = [&] {
        other.resize(static_cast<size_t>(SCREENAREA));
        for (size_t i = 0; i < other.size(); ++i)
        {
            other[i] = 0xFF000000u | static_cast<pixel_t>(i * 40503u);
        }
        return other.data();
    };

    // From another buffer, whole and clipped at the right and bottom.
    for (const v_rect_t &r : {v_rect_t{5, 7, 300, 90, 11, 3}, v_rect_t{0, 0, 500, 400, 700, 500}})
    {
        SCOPED_TRACE(r.destx);
        ExpectSameAtEveryThreadCount(3, 960, [&] {
            V_CopyRect(r.srcx, r.srcy, source(), r.width, r.height, r.destx, r.desty);
        });
    }
    // Within the frame buffer, overlapping to the right and to the left.
    for (int destx : {40, 3})
    {
        SCOPED_TRACE(destx);
        ExpectSameAtEveryThreadCount(2, 640, [&] { V_CopyRect(20, 10, buffer.data(), 200, 120, destx, 30); });
    }

    // Several rectangles as one job: later ones cover earlier ones where
    // they overlap, one outside the source is skipped, and the same list
    // drawn within the frame buffer goes one rectangle after another.
    const v_rect_t rects[] = {
        {0, 0, 120, 60, 10, 10}, {50, 20, 100, 80, 60, 40}, {900, 0, 200, 10, 0, 0}, {30, 300, 40, 90, 500, 500},
    };
    ExpectSameAtEveryThreadCount(3, 960, [&] { V_CopyRects(source(), rects, 4); });
    ExpectSameAtEveryThreadCount(3, 960, [&] { V_CopyRects(buffer.data(), rects, 4); });

    // Flat fills from a row that is not a multiple of the scale, and from
    // above the screen.
    std::vector<uint8_t> flat(4096);
    for (size_t i = 0; i < flat.size(); ++i)
    {
        flat[i] = static_cast<uint8_t>(i * 31 + i / 64);
    }
    for (int y0 : {7, -5})
    {
        SCOPED_TRACE(y0);
        ExpectSameAtEveryThreadCount(3, 1000, [&] {
            V_FillFlat(y0, 400, SCREENWIDTH - 1, flat.data(), buffer.data() + (y0 > 0 ? y0 : 0));
        });
    }
}

TEST_F(BandDrawTest, BandsCoverEveryColumnOnceAndSmallJobsStayWhole)
{
    struct visits_t
    {
        std::vector<int> count;
        std::vector<std::thread::id> thread;
        int calls = 0;
    };
    auto visit = [](int lo, int hi, void *ctx) {
        auto &v = *static_cast<visits_t *>(ctx);
        for (int c = lo; c < hi; ++c)
        {
            ++v.count[static_cast<size_t>(c)];
            v.thread[static_cast<size_t>(c)] = std::this_thread::get_id();
        }
    };
    auto count_calls = [](int lo, int hi, void *ctx) {
        auto &v = *static_cast<visits_t *>(ctx);
        ++v.calls;
        EXPECT_EQ(lo, 4);
        EXPECT_EQ(hi, 104);
        EXPECT_EQ(v.thread[0], std::this_thread::get_id());
    };

    for (int threads : {1, 2, 3, 8})
    {
        SCOPED_TRACE(threads);
        vid_render_threads = threads;
        for (int columns : {1, 2, 7, 1000})
        {
            visits_t v;
            v.count.assign(static_cast<size_t>(columns) + 10, 0);
            v.thread.resize(v.count.size());
            V_ColumnBands(10, columns, 1000000, visit, &v);
            for (size_t c = 0; c < v.count.size(); ++c)
            {
                EXPECT_EQ(v.count[c], c >= 10 && c < 10 + static_cast<size_t>(columns) ? 1 : 0) << c;
            }
        }

        v_band_min_pixels = 5000;
        visits_t v;
        v.thread.assign(1, std::this_thread::get_id());
        V_ColumnBands(4, 100, 4999, count_calls, &v);
        EXPECT_EQ(v.calls, 1);
        v_band_min_pixels = 0;
    }
}

}  // namespace
