// Palette effects as colour panes, the colour adjustment shared with the
// renderers' palette build, and the nearest-colour tables of palette mode.
// Depends on: SDL2, i_video (frame-buffer surface, renderer, curpane),
// z_zone (tables), i_system (fatal errors), the game's demo-warp flag,
// v_frame (the frame being drawn).

#include "i_pal.h"

#include <SDL.h>
#include <immintrin.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <mutex>

#include "i_system.h"
#include "v_frame.h"
#include "z_zone.h"

pixel_t pal_color[256];

std::atomic<uint8_t *> rgb_to_pal{nullptr};

SDL_Texture *redpane = nullptr;
SDL_Texture *yelpane = nullptr;
SDL_Texture *grnpane = nullptr;
SDL_Texture *grnspane = nullptr;
SDL_Texture *bluepane = nullptr;
SDL_Texture *graypane = nullptr;
SDL_Texture *orngpane = nullptr;

int red_pane_alpha = 0;
int yel_pane_alpha = 0;
int grn_pane_alpha = 0;
int gray_pane_alpha = 0;
int orng_pane_alpha = 0;

int vis_smooth_palette = 0;
int a11y_pal_flash = 0;
int a11y_colorblind = 0;
int vid_saturation = 100;
float vid_contrast = 1.0f;
float vid_r_intensity = 1.0f;
float vid_g_intensity = 1.0f;
float vid_b_intensity = 1.0f;
int vid_truecolor = 0;
int vid_gamma = 10;

// ---- Tables ----

static constexpr std::array<float, 100> MakeSaturationPercent()
{
    std::array<float, 100> table{};
    for (int i = 0; i < 99; ++i)
    {
        table[i] = static_cast<float>(0.0066 * (100 - i));
    }
    table[99] = 0.0f;
    return table;
}

constinit const std::array<float, 100> I_SaturationPercent = MakeSaturationPercent();

const double colorblind_matrix[9][3][3] = {
    {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}},                    // off
    {{0.56667, 0.43333, 0.0}, {0.55833, 0.44167, 0.0}, {0.0, 0.24167, 0.75833}},  // red-blind
    {{0.81667, 0.18333, 0.0}, {0.33333, 0.66667, 0.0}, {0.0, 0.125, 0.875}},      // red-weak
    {{0.625, 0.375, 0.0}, {0.7, 0.3, 0.0}, {0.0, 0.3, 0.7}},                      // green-blind
    {{0.8, 0.2, 0.0}, {0.25833, 0.74167, 0.0}, {0.0, 0.14167, 0.85833}},          // green-weak
    {{0.95, 0.05, 0.0}, {0.0, 0.43333, 0.56667}, {0.0, 0.475, 0.525}},            // blue-blind
    {{0.96667, 0.03333, 0.0}, {0.0, 0.73333, 0.26667}, {0.0, 0.18333, 0.81667}},  // blue-weak
    {{0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}, {0.299, 0.587, 0.114}},        // monochromacy
    {{0.618, 0.32, 0.062}, {0.163, 0.775, 0.062}, {0.163, 0.32, 0.516}},  // blue cone monochromacy
};

struct pane_t
{
    SDL_Texture **texture;
    uint8_t r, g, b;
};

static constexpr int NUM_PANES = 7;

static const pane_t panes[NUM_PANES] = {
    {&redpane, 255, 0, 0},      {&yelpane, 215, 186, 69}, {&grnpane, 0, 255, 0},
    {&grnspane, 44, 92, 36},    {&bluepane, 0, 0, 224},   {&graypane, 130, 130, 130},
    {&orngpane, 150, 110, 0},
};

enum pane_row_t
{
    PANE_RED,
    PANE_YELLOW,
    PANE_GREEN,
    PANE_GREEN_SUIT,
    PANE_BLUE,
    PANE_GRAY,
    PANE_ORANGE,
};

// Pane alphas of palette effects 13 to 27 by a11y_pal_flash 0..3.
static constexpr uint8_t alpha_values[15][4] = {
    {31, 16, 8, 4},    {51, 26, 12, 10},  {76, 38, 19, 11}, {102, 51, 26, 12},
    {127, 64, 32, 13}, {153, 77, 38, 14}, {178, 89, 45, 15}, {204, 102, 51, 16},
    {128, 64, 32, 16}, {127, 64, 32, 0},  {106, 53, 27, 0},  {52, 26, 13, 0},
    {127, 64, 32, 0},  {96, 48, 24, 0},   {72, 36, 18, 0},
};

// The colour each pane texture was made with (0xAARRGGBB, alpha 0xFF), for
// presenting code that blends the pane itself.
static pixel_t pane_colors[NUM_PANES];

// Row of panes[] that curpane shows, -1 for none; survives the re-creation
// of the pane textures so that the effect stays on screen.
static int curpane_row = -1;

// ---- Palette effects ----

static void SelectPane(int row, int alpha)
{
    curpane_row = row;
    curpane = row >= 0 ? *panes[row].texture : nullptr;
    pane_alpha = std::clamp(alpha, 0, 255);
}

static int FixedAlpha(int palette)
{
    const int flash = std::clamp(a11y_pal_flash, 0, 3);
    return alpha_values[palette - 13][flash];
}

void I_SetPalette(int palette)
{
    if (demowarp)
    {
        return;
    }
    if (palette == 0)
    {
        SelectPane(-1, 0);
    }
    else if (palette >= 1 && palette <= 8)
    {
        SelectPane(PANE_RED, vis_smooth_palette && palette == 1 ? red_pane_alpha
                                                                : palette * 255 / 9);
    }
    else if (palette >= 9 && palette <= 12)
    {
        SelectPane(PANE_YELLOW, vis_smooth_palette && palette == 9
                                    ? yel_pane_alpha
                                    : ((palette - 8) * 255) >> 3);
    }
    else if (palette == 13)
    {
        SelectPane(PANE_GREEN, FixedAlpha(palette));
    }
    else if (palette >= 14 && palette <= 20)
    {
        SelectPane(PANE_GREEN_SUIT, vis_smooth_palette ? grn_pane_alpha : FixedAlpha(palette));
    }
    else if (palette == 21)
    {
        SelectPane(PANE_BLUE, FixedAlpha(palette));
    }
    else if (palette >= 22 && palette <= 24)
    {
        SelectPane(PANE_GRAY, vis_smooth_palette && palette == 22 ? gray_pane_alpha
                                                                  : FixedAlpha(palette));
    }
    else if (palette >= 25 && palette <= 27)
    {
        SelectPane(PANE_ORANGE, vis_smooth_palette ? orng_pane_alpha : FixedAlpha(palette));
    }
    else
    {
        I_Error("Unknown palette: %d!\n", palette);
    }
}

// ---- Colour adjustment ----

// Truncates towards zero and limits to a channel; NaN counts as 0.
static int ToChannel(double value)
{
    if (!(value > 0.0))
    {
        return 0;
    }
    if (value >= 255.0)
    {
        return 255;
    }
    return static_cast<int>(value);
}

void I_SaturationWeights(float *a, float *b)
{
    if (vid_saturation < 0)
    {
        *a = 0.66f;
        *b = 0.33f;
        return;
    }
    const int s = std::min(vid_saturation, 200);
    *a = s < 100 ? I_SaturationPercent[s] : static_cast<float>(-(s - 100) * 0.0066);
    *b = *a * 0.5f;
}

pixel_t I_AdjustColor(int r, int g, int b, float a, float b_weight)
{
    // Intensity, in single precision.
    const int ri = ToChannel(static_cast<float>(r) * vid_r_intensity);
    const int gi = ToChannel(static_cast<float>(g) * vid_g_intensity);
    const int bi = ToChannel(static_cast<float>(b) * vid_b_intensity);

    // Saturation: each channel moves towards or away from the other two.
    const float keep = 1.0f - a;
    int rs = ToChannel(static_cast<float>(ri) * keep + static_cast<float>(gi + bi) * b_weight);
    int gs = ToChannel(static_cast<float>(gi) * keep + static_cast<float>(ri + bi) * b_weight);
    int bs = ToChannel(static_cast<float>(bi) * keep + static_cast<float>(ri + gi) * b_weight);

    // Contrast about the middle grey.
    const float c = vid_contrast;
    const float k = (1.0f - c) * 128.0f;
    rs = ToChannel(static_cast<float>(rs) * c + k);
    gs = ToChannel(static_cast<float>(gs) * c + k);
    bs = ToChannel(static_cast<float>(bs) * c + k);

    // Colour-blind simulation, in double precision.
    const double(*m)[3] = colorblind_matrix[std::clamp(a11y_colorblind, 0, 8)];
    const int ro = ToChannel(m[0][0] * rs + m[0][1] * gs + m[0][2] * bs);
    const int go = ToChannel(m[1][0] * rs + m[1][1] * gs + m[1][2] * bs);
    const int bo = ToChannel(m[2][0] * rs + m[2][1] * gs + m[2][2] * bs);

    return 0xff000000u | (static_cast<pixel_t>(ro) << 16) | (static_cast<pixel_t>(go) << 8) |
           static_cast<pixel_t>(bo);
}

// ---- Pane textures ----

void I_ForgetColorPanes()
{
    for (const pane_t &pane : panes)
    {
        *pane.texture = nullptr;
    }
    curpane = nullptr;
}

bool I_PaneColor(const SDL_Texture *pane, pixel_t *color)
{
    for (int row = 0; row < NUM_PANES; ++row)
    {
        if (pane != nullptr && *panes[row].texture == pane)
        {
            *color = pane_colors[row];
            return true;
        }
    }
    return false;
}

void I_SetColorPanes(bool recreate_buffer)
{
    float a = 0.0f;
    float b = 0.0f;
    I_SaturationWeights(&a, &b);

    if (recreate_buffer)
    {
        I_CreateFrameBuffer();
    }

    // A pane is one colour stretched over the whole picture: a single pixel
    // sampled without filtering gives every window pixel that colour, at no
    // memory cost.
    SDL_Surface *colour = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    if (colour == nullptr)
    {
        I_Error("I_SetColorPanes: Failed to create pane surface: %s", SDL_GetError());
    }
    for (int row = 0; row < NUM_PANES; ++row)
    {
        const pane_t &pane = panes[row];
        if (*pane.texture != nullptr)
        {
            SDL_DestroyTexture(*pane.texture);
            *pane.texture = nullptr;
        }
        pane_colors[row] = I_AdjustColor(pane.r, pane.g, pane.b, a, b);
        SDL_FillRect(colour, nullptr, pane_colors[row]);
        SDL_Texture *created = SDL_CreateTextureFromSurface(renderer, colour);
        if (created == nullptr)
        {
            I_Error("I_SetColorPanes: Failed to create pane texture: %s", SDL_GetError());
        }
        SDL_SetTextureBlendMode(created, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(created, SDL_ScaleModeNearest);
        *pane.texture = created;
    }
    SDL_FreeSurface(colour);

    // The old handle of the pane in use is gone: show the new one.
    curpane = curpane_row >= 0 ? *panes[curpane_row].texture : nullptr;
}

// ---- Palette-mode tables ----

static uint8_t step_val[32];
static uint8_t pal_r[256];
static uint8_t pal_g[256];
static uint8_t pal_b[256];
// Blue differences by entry, then level: the search below takes all 32
// blue levels of one entry at once.
alignas(32) static int16_t diffB_of[256][32];
alignas(16) static int16_t dB_min[32];

// The additive blend of palette mode, a fixed formula: made by the compiler.
static constexpr std::array<uint8_t, 65536> MakeAdditiveTable()
{
    std::array<uint8_t, 65536> table{};
    for (int d = 0; d < 256; ++d)
    {
        for (int s = 0; s < 256; ++s)
        {
            table[static_cast<size_t>(d * 256 + s)] = static_cast<uint8_t>(std::min(255, d + (3 * s) / 4));
        }
    }
    return table;
}
static constexpr std::array<uint8_t, 65536> additive_table = MakeAdditiveTable();
const uint8_t *additive_lut_8 = additive_table.data();

// The column search: the nearest entries of the 32 cells of one red and
// green level, blue 0 to 31, by the sum of absolute channel differences.
// dRG holds each entry's red-green distance. Among equally near entries a
// cell keeps the one of the cell below it (entry 0 for the first cell),
// else takes the one of smallest dRG, the lowest index among those. limit
// bounds the best distance of each level from above (INT16_MAX: no bound).

// Only entries whose dRG plus a level's smallest blue difference stays
// within the level's bound can be nearest (or tie, then losing to a
// smaller dRG) at that level: those, in palette order.
static int ColumnCandidates(const int16_t *dRG, const int16_t limit[32], uint8_t candidates[256])
{
    int reach = 0;
    for (int b = 0; b < 32; ++b)
    {
        reach = std::max(reach, limit[b] - dB_min[b]);
    }
    int count = 0;
    for (int c = 0; c < 256; ++c)
    {
        candidates[count] = static_cast<uint8_t>(c);
        count += dRG[c] <= reach;
    }
    return count;
}

// Walks up the column: a cell keeps the entry below it while that is as
// near as the best, else takes the level's first best entry.
static void KeepBelow(const int16_t *dRG, const int16_t best_of[32], const int16_t first_of[32],
                      uint8_t *cell)
{
    int kept = 0;
    for (int b = 0; b < 32; ++b)
    {
        if (dRG[kept] + diffB_of[kept][b] != best_of[b])
        {
            kept = first_of[b];
        }
        cell[b] = static_cast<uint8_t>(kept);
    }
}

// The candidates in palette order, the 32 levels eight to a register: a
// level takes an entry that is nearer, or as near with a smaller dRG.
static void NearestOfColumn(const int16_t *dRG, const int16_t limit[32], uint8_t *cell)
{
    uint8_t candidates[256];
    const int count = ColumnCandidates(dRG, limit, candidates);

    constexpr int REGS = 4;
    __m128i best[REGS];
    __m128i best_rg[REGS];
    __m128i first[REGS];
    for (int i = 0; i < REGS; ++i)
    {
        best[i] = _mm_set1_epi16(INT16_MAX);
        best_rg[i] = _mm_set1_epi16(INT16_MAX);
        first[i] = _mm_setzero_si128();
    }
    for (int k = 0; k < count; ++k)
    {
        const int c = candidates[k];
        const __m128i d = _mm_set1_epi16(dRG[c]);
        const __m128i entry = _mm_set1_epi16(static_cast<int16_t>(c));
#pragma GCC unroll 4
        for (int i = 0; i < REGS; ++i)
        {
            const __m128i diff = _mm_load_si128(reinterpret_cast<const __m128i *>(diffB_of[c] + 8 * i));
            const __m128i distance = _mm_add_epi16(d, diff);
            const __m128i take = _mm_or_si128(
                _mm_cmplt_epi16(distance, best[i]),
                _mm_and_si128(_mm_cmpeq_epi16(distance, best[i]), _mm_cmplt_epi16(d, best_rg[i])));
            best[i] = _mm_min_epi16(distance, best[i]);
            best_rg[i] = _mm_or_si128(_mm_and_si128(take, d), _mm_andnot_si128(take, best_rg[i]));
            first[i] = _mm_or_si128(_mm_and_si128(take, entry), _mm_andnot_si128(take, first[i]));
        }
    }

    alignas(16) int16_t best_of[32];
    alignas(16) int16_t first_of[32];
    for (int i = 0; i < REGS; ++i)
    {
        _mm_store_si128(reinterpret_cast<__m128i *>(best_of + 8 * i), best[i]);
        _mm_store_si128(reinterpret_cast<__m128i *>(first_of + 8 * i), first[i]);
    }
    KeepBelow(dRG, best_of, first_of, cell);
}

// The same, sixteen levels to a register.
__attribute__((target("avx2"))) static void NearestOfColumnAvx2(const int16_t *dRG, const int16_t limit[32],
                                                                uint8_t *cell)
{
    uint8_t candidates[256];
    const int count = ColumnCandidates(dRG, limit, candidates);

    __m256i best0 = _mm256_set1_epi16(INT16_MAX);
    __m256i best1 = best0;
    __m256i best_rg0 = best0;
    __m256i best_rg1 = best0;
    __m256i first0 = _mm256_setzero_si256();
    __m256i first1 = first0;
    for (int k = 0; k < count; ++k)
    {
        const int c = candidates[k];
        const __m256i d = _mm256_set1_epi16(dRG[c]);
        const __m256i entry = _mm256_set1_epi16(static_cast<int16_t>(c));
        const __m256i *diff = reinterpret_cast<const __m256i *>(diffB_of[c]);
        const __m256i distance0 = _mm256_add_epi16(d, _mm256_load_si256(diff));
        const __m256i distance1 = _mm256_add_epi16(d, _mm256_load_si256(diff + 1));
        const __m256i take0 = _mm256_or_si256(
            _mm256_cmpgt_epi16(best0, distance0),
            _mm256_and_si256(_mm256_cmpeq_epi16(distance0, best0), _mm256_cmpgt_epi16(best_rg0, d)));
        const __m256i take1 = _mm256_or_si256(
            _mm256_cmpgt_epi16(best1, distance1),
            _mm256_and_si256(_mm256_cmpeq_epi16(distance1, best1), _mm256_cmpgt_epi16(best_rg1, d)));
        best0 = _mm256_min_epi16(distance0, best0);
        best1 = _mm256_min_epi16(distance1, best1);
        best_rg0 = _mm256_blendv_epi8(best_rg0, d, take0);
        best_rg1 = _mm256_blendv_epi8(best_rg1, d, take1);
        first0 = _mm256_blendv_epi8(first0, entry, take0);
        first1 = _mm256_blendv_epi8(first1, entry, take1);
    }

    alignas(32) int16_t best_of[32];
    alignas(32) int16_t first_of[32];
    _mm256_store_si256(reinterpret_cast<__m256i *>(best_of), best0);
    _mm256_store_si256(reinterpret_cast<__m256i *>(best_of + 16), best1);
    _mm256_store_si256(reinterpret_cast<__m256i *>(first_of), first0);
    _mm256_store_si256(reinterpret_cast<__m256i *>(first_of + 16), first1);
    KeepBelow(dRG, best_of, first_of, cell);
}

// Which column search the table's fill uses: 2 AVX2 where the processor
// has it, 1 SSE2.
int pal_trans_path = V_HaveAvx2() ? 2 : 1;

// The table's storage, allocated by the first I_InitPALTransMaps and kept;
// rgb_to_pal points at it once it is filled for the current palette.
static uint8_t *pal_table = nullptr;
static std::mutex pal_fill_mutex;

// Fills the cells of one red level: a chain of green levels, each bounded
// by the answers of the one before.
static void FillRedLevel(int r5)
{
    const bool wide = pal_trans_path == 2;
    int16_t dRG[256];
    int16_t limit[32];
    const uint8_t *above = nullptr;
    for (int g5 = 0; g5 < 32; ++g5)
    {
        const int red = step_val[r5];
        const int green = step_val[g5];
        for (int c = 0; c < 256; ++c)
        {
            dRG[c] = static_cast<int16_t>(std::abs(red - pal_r[c]) + std::abs(green - pal_g[c]));
        }
        // The answers of the previous green level are entries too: their
        // distances here bound the best ones.
        for (int b = 0; b < 32; ++b)
        {
            limit[b] = above != nullptr ? static_cast<int16_t>(dRG[above[b]] + diffB_of[above[b]][b])
                                        : INT16_MAX;
        }
        uint8_t *cell = pal_table + r5 * 1024 + g5 * 32;
        if (wide)
        {
            NearestOfColumnAvx2(dRG, limit, cell);
        }
        else
        {
            NearestOfColumn(dRG, limit, cell);
        }
        above = cell;
    }
}

// Only the palette's channels are taken here: the table itself (32,768
// searches) is filled at its first look-up, so that a start in true colour,
// which may never need it, does not pay for it.
void I_InitPALTransMaps()
{
    // Palette-mode drawers of the frame's phases still to come look colours
    // up in the table of the palette the frame began with.
    if (V_WaitForFrameEnd(I_InitPALTransMaps))
    {
        return;
    }
    std::lock_guard<std::mutex> lock(pal_fill_mutex);
    if (pal_table == nullptr)
    {
        pal_table = static_cast<uint8_t *>(Z_Malloc(32768, PU_STATIC, nullptr));
        for (int i = 0; i < 32; ++i)
        {
            step_val[i] = static_cast<uint8_t>((i * 255) / 31);
        }
    }
    rgb_to_pal.store(nullptr, std::memory_order_release);

    for (int c = 0; c < 256; ++c)
    {
        pal_r[c] = static_cast<uint8_t>(pal_color[c] >> 16);
        pal_g[c] = static_cast<uint8_t>(pal_color[c] >> 8);
        pal_b[c] = static_cast<uint8_t>(pal_color[c]);
    }
    for (int i = 0; i < 32; ++i)
    {
        int16_t lowest = 255;
        for (int c = 0; c < 256; ++c)
        {
            diffB_of[c][i] = static_cast<int16_t>(std::abs(step_val[i] - pal_b[c]));
            lowest = std::min(lowest, diffB_of[c][i]);
        }
        dB_min[i] = lowest;
    }
}

const uint8_t *I_FillPALTransMap()
{
    std::lock_guard<std::mutex> lock(pal_fill_mutex);
    uint8_t *table = rgb_to_pal.load(std::memory_order_acquire);
    if (table != nullptr || pal_table == nullptr)
    {
        return table;
    }
    for (int r5 = 0; r5 < 32; ++r5)
    {
        FillRedLevel(r5);
    }
    rgb_to_pal.store(pal_table, std::memory_order_release);
    return pal_table;
}

void V_PreparePaletteSearch(const uint8_t *palette, palette_search_t *search)
{
    for (int i = 0; i < 256; ++i)
    {
        search->red_green[2 * i] = palette[3 * i];
        search->red_green[2 * i + 1] = palette[3 * i + 1];
        search->blue_zero[2 * i] = palette[3 * i + 2];
        search->blue_zero[2 * i + 1] = 0;
    }
}

// Channels in this range differ from an entry by at most 1279, which fits
// 16 bits, and three squares of that stay below 2^23: the distance shifted
// left by 8 with the index below it still fits a signed 32-bit key, and the
// smallest key is the nearest entry, the lowest index among equally near.
static constexpr int SEARCH_LOW = -1024;
static constexpr int SEARCH_HIGH = 1279;

static bool InVectorRange(int r, int g, int b)
{
    return r >= SEARCH_LOW && r <= SEARCH_HIGH && g >= SEARCH_LOW && g <= SEARCH_HIGH &&
           b >= SEARCH_LOW && b <= SEARCH_HIGH;
}

static int SearchScalar(const palette_search_t *search, int r, int g, int b)
{
    // 64-bit distances: any int channel is measured without overflow.
    int best = 0;
    int64_t best_distance = INT64_MAX;
    for (int i = 0; i < 256; ++i)
    {
        const int64_t dr = static_cast<int64_t>(r) - search->red_green[2 * i];
        const int64_t dg = static_cast<int64_t>(g) - search->red_green[2 * i + 1];
        const int64_t db = static_cast<int64_t>(b) - search->blue_zero[2 * i];
        const int64_t distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance)
        {
            best_distance = distance;
            best = i;
        }
    }
    return best;
}

// The pair (r, g) and (b, 0) of the colour, each in one 32-bit lane.
static int32_t PairOf(int low, int high)
{
    return static_cast<int32_t>((static_cast<uint32_t>(high) << 16) | (static_cast<uint32_t>(low) & 0xffff));
}

static int SearchSse2(const palette_search_t *search, int r, int g, int b)
{
    const __m128i colour_rg = _mm_set1_epi32(PairOf(r, g));
    const __m128i colour_b = _mm_set1_epi32(PairOf(b, 0));
    const __m128i step = _mm_set1_epi32(4);
    __m128i index = _mm_setr_epi32(0, 1, 2, 3);
    __m128i best = _mm_set1_epi32(INT32_MAX);
    for (int i = 0; i < 256; i += 4)
    {
        const __m128i drg = _mm_sub_epi16(
            _mm_load_si128(reinterpret_cast<const __m128i *>(search->red_green + 2 * i)), colour_rg);
        const __m128i db = _mm_sub_epi16(
            _mm_load_si128(reinterpret_cast<const __m128i *>(search->blue_zero + 2 * i)), colour_b);
        const __m128i distance = _mm_add_epi32(_mm_madd_epi16(drg, drg), _mm_madd_epi16(db, db));
        const __m128i key = _mm_or_si128(_mm_slli_epi32(distance, 8), index);
        const __m128i less = _mm_cmplt_epi32(key, best);
        best = _mm_or_si128(_mm_and_si128(less, key), _mm_andnot_si128(less, best));
        index = _mm_add_epi32(index, step);
    }
    alignas(16) int32_t lanes[4];
    _mm_store_si128(reinterpret_cast<__m128i *>(lanes), best);
    return std::min(std::min(lanes[0], lanes[1]), std::min(lanes[2], lanes[3])) & 0xff;
}

__attribute__((target("avx2"))) static int SearchAvx2(const palette_search_t *search, int r, int g, int b)
{
    const __m256i colour_rg = _mm256_set1_epi32(PairOf(r, g));
    const __m256i colour_b = _mm256_set1_epi32(PairOf(b, 0));
    const __m256i step = _mm256_set1_epi32(16);
    // Two chains of keys, entries 16k .. 16k + 7 and 16k + 8 .. 16k + 15.
    __m256i index0 = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i index1 = _mm256_setr_epi32(8, 9, 10, 11, 12, 13, 14, 15);
    __m256i best0 = _mm256_set1_epi32(INT32_MAX);
    __m256i best1 = best0;
    for (int i = 0; i < 256; i += 16)
    {
        const __m256i *rg = reinterpret_cast<const __m256i *>(search->red_green + 2 * i);
        const __m256i *bz = reinterpret_cast<const __m256i *>(search->blue_zero + 2 * i);
        const __m256i drg0 = _mm256_sub_epi16(_mm256_load_si256(rg), colour_rg);
        const __m256i drg1 = _mm256_sub_epi16(_mm256_load_si256(rg + 1), colour_rg);
        const __m256i db0 = _mm256_sub_epi16(_mm256_load_si256(bz), colour_b);
        const __m256i db1 = _mm256_sub_epi16(_mm256_load_si256(bz + 1), colour_b);
        const __m256i distance0 = _mm256_add_epi32(_mm256_madd_epi16(drg0, drg0), _mm256_madd_epi16(db0, db0));
        const __m256i distance1 = _mm256_add_epi32(_mm256_madd_epi16(drg1, drg1), _mm256_madd_epi16(db1, db1));
        best0 = _mm256_min_epi32(best0, _mm256_or_si256(_mm256_slli_epi32(distance0, 8), index0));
        best1 = _mm256_min_epi32(best1, _mm256_or_si256(_mm256_slli_epi32(distance1, 8), index1));
        index0 = _mm256_add_epi32(index0, step);
        index1 = _mm256_add_epi32(index1, step);
    }
    const __m256i best = _mm256_min_epi32(best0, best1);
    __m128i m = _mm_min_epi32(_mm256_castsi256_si128(best), _mm256_extracti128_si256(best, 1));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(1, 0, 3, 2)));
    m = _mm_min_epi32(m, _mm_shuffle_epi32(m, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(m) & 0xff;
}

bool V_HaveAvx2()
{
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return have;
}

int V_SearchPaletteBy(int path, const palette_search_t *search, int r, int g, int b)
{
    if (path == 0 || !InVectorRange(r, g, b))
    {
        return SearchScalar(search, r, g, b);
    }
    return path == 2 ? SearchAvx2(search, r, g, b) : SearchSse2(search, r, g, b);
}

int V_SearchPalette(const palette_search_t *search, int r, int g, int b)
{
    if (!InVectorRange(r, g, b))
    {
        return SearchScalar(search, r, g, b);
    }
    return V_HaveAvx2() ? SearchAvx2(search, r, g, b) : SearchSse2(search, r, g, b);
}

int V_GetPaletteIndex(const uint8_t *palette, int r, int g, int b)
{
    int best = 0;
    int best_distance = INT32_MAX;
    for (int i = 0; i < 256; ++i)
    {
        const int dr = r - palette[3 * i];
        const int dg = g - palette[3 * i + 1];
        const int db = b - palette[3 * i + 2];
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance)
        {
            if (distance == 0)
            {
                return i;
            }
            best_distance = distance;
            best = i;
        }
    }
    return best;
}
