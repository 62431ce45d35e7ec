// Drawing a full-screen 320x200 picture into a 1920x1080 frame buffer:
// opaque, translucent in true colour and in palette mode, with text
// shadows, and faded.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "i_pal.h"
#include "i_video.h"
#include "v_video.h"

namespace
{

// A 320x200 picture of varied indexes with a transparent gap in every
// column, so each column has two posts.
std::vector<uint64_t> MakePicture()
{
    const int width = 320;
    const int height = 200;
    // Eight header bytes and a 4-byte offset for each column, so the first column's data starts at
    // byte 1288.
    std::vector<uint8_t> bytes(8 + 4 * width);
    auto put16 = [&](size_t at, int v) {
        bytes[at] = static_cast<uint8_t>(v);
        bytes[at + 1] = static_cast<uint8_t>(v >> 8);
    };
    put16(0, width);
    put16(2, height);
    for (int x = 0; x < width; ++x)
    {
        // Taken before the column's bytes are appended, so it is where they start. The table entry
        // is looked up afresh each time because push_back can move the buffer.
        const uint32_t offset = static_cast<uint32_t>(bytes.size());
        std::memcpy(&bytes[8 + 4 * static_cast<size_t>(x)], &offset, 4);
        const int gap = 60 + x % 50;
        // Start row and length of each run. At x = 0 the gap is 60, giving rows 0 to 59 and 70 to
        // 199; the longest run is 130 rows, so both values fit in a byte.
        const int runs[2][2] = {{0, gap}, {gap + 10, height - gap - 10}};
        for (const auto &run : runs)
        {
            bytes.push_back(static_cast<uint8_t>(run[0]));
            bytes.push_back(static_cast<uint8_t>(run[1]));
            // A padding byte stands on either side of the pixels and is not counted in the run's
            // length.
            bytes.push_back(0);
            for (int y = 0; y < run[1]; ++y)
            {
                bytes.push_back(static_cast<uint8_t>(x * 3 + (run[0] + y) * 5));
            }
            bytes.push_back(0);
        }
        // Ends the column; no run starts at row 255, so it can't be taken for another post.
        bytes.push_back(0xFF);
    }
    // Rounded up to whole 64-bit words, which gives the picture 8-byte alignment for the cast in
    // patch().
    std::vector<uint64_t> storage((bytes.size() + 7) / 8);
    std::memcpy(storage.data(), bytes.data(), bytes.size());
    return storage;
}

struct bench_screen_t
{
    std::vector<pixel_t> frame;
    std::vector<uint8_t> to_pal;
    std::vector<uint64_t> picture;

    // Resets the shared drawing state, so a benchmark must set its own options after constructing
    // this object, or they are overwritten.
    bench_screen_t() : to_pal(32768), picture(MakePicture())
    {
        vid_resolution = 5;
        SCREENWIDTH = 1920;
        SCREENHEIGHT = 1080;
        NONWIDEWIDTH = 1440;
        SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
        // (1920 - 1440) / 5 / 2 = 48, the margin on one side in unscaled units.
        WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / vid_resolution) / 2;
        frame.assign(static_cast<size_t>(SCREENAREA), 0xFF202020u);
        I_VideoBuffer = frame.data();
        dest_screen = frame.data();
        V_Init();
        for (int i = 0; i < 256; ++i)
        {
            // From i = 254 the product spills past 24 bits, but the OR keeps the alpha byte at
            // 0xFF.
            pal_color[i] = 0xFF000000u | static_cast<pixel_t>(i * 0x010305);
        }
        for (size_t k = 0; k < to_pal.size(); ++k)
        {
            to_pal[k] = static_cast<uint8_t>(k * 7);
        }
        rgb_to_pal = to_pal.data();
        dp_translation = nullptr;
        dp_translucent = 0;
        msg_text_shadows = 0;
        vid_truecolor = 1;
    }

    // Points into this object's storage, so it is valid only while the object lives.
    const patch_t *patch() const { return reinterpret_cast<const patch_t *>(picture.data()); }
};

void BM_DrawPatchOpaque(benchmark::State &state)
{
    bench_screen_t screen;
    for (auto _ : state)
    {
        V_DrawPatch(0, 0, screen.patch());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPatchOpaque);

void BM_DrawPatchTranslucent(benchmark::State &state)
{
    bench_screen_t screen;
    dp_translucent = 1;
    // Replaces the 1 set by the constructor; with 0, translucency takes the palette path.
    vid_truecolor = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        V_DrawPatch(0, 0, screen.patch());
        benchmark::ClobberMemory();
    }
    dp_translucent = 0;
}
BENCHMARK(BM_DrawPatchTranslucent)->ArgName("truecolor")->Arg(1)->Arg(0);

void BM_DrawShadowedPatch(benchmark::State &state)
{
    bench_screen_t screen;
    msg_text_shadows = 1;
    for (auto _ : state)
    {
        V_DrawShadowedPatchOptional(0, 0, screen.patch());
        benchmark::ClobberMemory();
    }
    msg_text_shadows = 0;
}
BENCHMARK(BM_DrawShadowedPatch);

void BM_DrawFadePatch(benchmark::State &state)
{
    bench_screen_t screen;
    for (auto _ : state)
    {
        V_DrawFadePatch(0, 0, screen.patch(), 128);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawFadePatch);

void BM_DrawPatchFullScreen(benchmark::State &state)
{
    bench_screen_t screen;
    // V_DrawPatchFullScreen is given a non-const pointer, so patch() can't be used here.
    patch_t *patch = reinterpret_cast<patch_t *>(screen.picture.data());
    for (auto _ : state)
    {
        V_DrawPatchFullScreen(patch);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_DrawPatchFullScreen);

}  // namespace
