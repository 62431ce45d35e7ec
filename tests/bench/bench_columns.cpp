// Column drawer speed on a 2560 x 1200 frame (6x wide): every column of
// the frame drawn top to bottom by one drawer from a 128-row texture
// (or 96 rows, the wrapping path) magnified six times, as walls near the
// viewer are. Reports pixels a second. The palette tables are a grey ramp,
// enough for the palette blending paths to do their real work.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "i_pal.h"
#include "i_video.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"

namespace
{

constexpr int W = 2560;
constexpr int H = 1200;

// Holds the frame and tables that the constructor and BM_DrawColumns hand to the drawers through
// global pointers, so it must stay alive until the last draw call.
struct column_setup_t
{
    std::vector<pixel_t> frame = std::vector<pixel_t>(static_cast<size_t>(W) * H, 0xFF203040u);
    std::vector<int> flip = std::vector<int>(MAXWIDTH);
    std::vector<uint8_t> rgb = std::vector<uint8_t>(32768);
    std::vector<uint8_t> add8 = std::vector<uint8_t>(65536);
    pixel_t lit[256];
    pixel_t bright[256];
    uint8_t source[256];
    uint8_t brightmap[256] = {};
    uint8_t translation[256];

    column_setup_t(int truecolor)
    {
        SCREENWIDTH = W;
        SCREENHEIGHT = H;
        SCREENAREA = W * H;
        I_VideoBuffer = frame.data();
        for (int x = 0; x < W; ++x)
        {
            // The frame is stored column by column: with ylookup below, x = 2, y = 5 is pixel 2 *
            // 1200 + 5 = 2405, and one row down is the next pixel in memory.
            columnofs[x] = x * H;
            flip[static_cast<size_t>(x)] = x;
        }
        for (int y = 0; y < H; ++y)
        {
            ylookup[y] = frame.data() + y;
        }
        flipviewwidth = flip.data();
        viewwidth = scaledviewwidth = W;
        viewheight = H;
        centery = H / 2;
        vid_resolution = 6;
        vid_truecolor = truecolor;
        for (int i = 0; i < 256; ++i)
        {
            const uint32_t g = static_cast<uint32_t>(i);
            pal_color[i] = 0xFF000000u | g << 16 | g << 8 | g;
            lit[i] = pal_color[i];
            bright[i] = 0xFF000000u | g << 8;
            // 7 is odd, so the products cut to a byte take each of the 256 values once.
            source[i] = static_cast<uint8_t>(i * 7);
            translation[i] = static_cast<uint8_t>(255 - i);
            brightmap[i] = (i % 16) == 0;
        }
        for (int i = 0; i < 32768; ++i)
        {
            // Grey has equal channels, so the top five bits of the 15-bit index are enough: index
            // 32767 gives 31 * 8 = 248.
            rgb[static_cast<size_t>(i)] = static_cast<uint8_t>(((i >> 10) & 31) * 8);
        }
        for (int i = 0; i < 65536; ++i)
        {
            // The high byte plus three quarters of the low byte, capped: 0x80FF gives 128 + 191 =
            // 319, stored as 255.
            add8[static_cast<size_t>(i)] = static_cast<uint8_t>(std::min(255, (i >> 8) + 3 * (i & 255) / 4));
        }
        rgb_to_pal = rgb.data();
        additive_lut_8 = add8.data();
        for (int i = 0; i < 511; ++i)
        {
            // Two 8-bit channels add up to at most 510, hence 511 entries; sums above 255
            // saturate.
            additive_lut_32[i] = static_cast<uint8_t>(std::min(i, 255));
        }
    }

    ~column_setup_t()
    {
        I_VideoBuffer = nullptr;
        rgb_to_pal = nullptr;
        additive_lut_8 = nullptr;
        // dc_brightmap may point at this object's own array, which ends with it.
        dc_brightmap = no_brightmap;
    }
};

struct drawer_case_t
{
    drawfunc_t draw;
    int texheight;
    bool brightmap;
};

const drawer_case_t kCases[] = {
    {R_DrawColumn, 128, false},          {R_DrawColumn, 128, true},  {R_DrawColumn, 96, false},
    {R_DrawColumnLow, 128, false},       {R_DrawTranslatedColumn, 0, false},
    {R_DrawTLColumn, 0, false},          {R_DrawTLAddColumn, 0, false},
    {R_DrawFuzzColumn, 0, false},        {R_DrawShadowColumn, 0, false},
};

void BM_DrawColumns(benchmark::State &state)
{
    const drawer_case_t &c = kCases[state.range(0)];
    column_setup_t setup(static_cast<int>(state.range(1)));
    dc_colormap[0] = setup.lit;
    // Without a brightmap both tables are the same, so the choice between them can't change a
    // pixel.
    dc_colormap[1] = c.brightmap ? setup.bright : setup.lit;
    dc_brightmap = c.brightmap ? setup.brightmap : no_brightmap;
    dc_source = setup.source;
    dc_translation = setup.translation;
    dc_texheight = c.texheight;
    // One row steps a sixth of a texel, so 1199 rows cover about 200 texels, more than either
    // texture height, and the texture has to repeat.
    dc_iscale = FRACUNIT / 6;
    dc_texturemid = 0;
    const bool low = c.draw == R_DrawColumnLow;
    // Half the columns in low detail, yet the pixel counter uses the full W, counting each as two
    // pixels wide.
    const int columns = low ? W / 2 : W;
    for (auto _ : state)
    {
        for (int x = 0; x < columns; ++x)
        {
            dc_x = x;
            dc_yl = 0;
            // Short of the last row: the fuzz drawers treat that row apart.
            dc_yh = H - 2;
            c.draw();
        }
        benchmark::ClobberMemory();
    }
    // Rows 0 to H - 2 make H - 1 = 1199 rows, or 3,069,440 pixels an iteration.
    state.counters["pixels"] = benchmark::Counter(static_cast<double>(W) * (H - 1) * static_cast<double>(state.iterations()),
                                                  benchmark::Counter::kIsRate);
}
// The case numbers index kCases, so a new entry there needs its number added here.
BENCHMARK(BM_DrawColumns)
    ->ArgNames({"case", "truecolor"})
    ->ArgsProduct({{0, 1, 2, 3, 4, 5, 6, 7, 8}, {1, 0}})
    ->Unit(benchmark::kMillisecond);

}  // namespace
