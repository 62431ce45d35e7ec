// Palette effects as colour panes, the colour adjustment shared with the
// renderers' palette build, and the nearest-colour tables of palette mode.
// Depends on: SDL2, i_video (frame-buffer surface, renderer, curpane),
// z_zone (tables), i_system (fatal errors), the game's demo-warp flag.

#include "i_pal.h"

#include <SDL.h>
#include <emmintrin.h>

#include <algorithm>
#include <array>
#include <cstdlib>

#include "i_system.h"
#include "z_zone.h"

pixel_t pal_color[256];

uint8_t *rgb_to_pal = nullptr;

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
static uint8_t diffR[32][256];
static uint8_t diffG[32][256];
// Blue differences by entry, then level: the search below takes all 32
// blue levels of one entry at once.
alignas(16) static int16_t diffB_of[256][32];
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

// The nearest entries of the 32 cells of one red and green level, blue 0
// to 31, by the sum of absolute channel differences. dRG holds each
// entry's red-green distance. Among equally near entries a cell keeps the
// one of the cell below it (entry 0 for the first cell), else takes the
// one of smallest dRG, the lowest index among those. limit bounds the best
// distance of each level from above (INT16_MAX: no bound).
static void NearestOfColumn(const int16_t *dRG, const int16_t limit[32], uint8_t *cell)
{
    // Only entries whose dRG plus a level's smallest blue difference stays
    // within the level's bound can be nearest (or tie, then losing to a
    // smaller dRG) at that level.
    int reach = 0;
    for (int b = 0; b < 32; ++b)
    {
        reach = std::max(reach, limit[b] - dB_min[b]);
    }
    uint8_t candidates[256];
    int count = 0;
    for (int c = 0; c < 256; ++c)
    {
        candidates[count] = static_cast<uint8_t>(c);
        count += dRG[c] <= reach;
    }

    // The candidates in palette order, the 32 levels eight to a register:
    // a level takes an entry that is nearer, or as near with a smaller dRG.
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

void I_InitPALTransMaps()
{
    const bool first = rgb_to_pal == nullptr;
    if (first)
    {
        rgb_to_pal = static_cast<uint8_t *>(Z_Malloc(32768, PU_STATIC, nullptr));
        for (int i = 0; i < 32; ++i)
        {
            step_val[i] = static_cast<uint8_t>((i * 255) / 31);
        }
    }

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
            diffR[i][c] = static_cast<uint8_t>(std::abs(step_val[i] - pal_r[c]));
            diffG[i][c] = static_cast<uint8_t>(std::abs(step_val[i] - pal_g[c]));
            diffB_of[c][i] = static_cast<int16_t>(std::abs(step_val[i] - pal_b[c]));
            lowest = std::min(lowest, diffB_of[c][i]);
        }
        dB_min[i] = lowest;
    }

    int16_t dRG[256];
    int16_t limit[32];
    for (int r5 = 0; r5 < 32; ++r5)
    {
        const uint8_t *above = nullptr;
        for (int g5 = 0; g5 < 32; ++g5)
        {
            for (int c = 0; c < 256; ++c)
            {
                dRG[c] = static_cast<int16_t>(diffR[r5][c] + diffG[g5][c]);
            }
            // The answers of the previous green level are entries too: their
            // distances here bound the best ones.
            for (int b = 0; b < 32; ++b)
            {
                limit[b] = above != nullptr ? static_cast<int16_t>(dRG[above[b]] + diffB_of[above[b]][b])
                                            : INT16_MAX;
            }
            uint8_t *cell = rgb_to_pal + r5 * 1024 + g5 * 32;
            NearestOfColumn(dRG, limit, cell);
            above = cell;
        }
    }
}

void V_PreparePaletteSearch(const uint8_t *palette, palette_search_t *search)
{
    // A counting sort by red keeps equal reds in index order.
    int count[257] = {};
    for (int i = 0; i < 256; ++i)
    {
        ++count[palette[3 * i] + 1];
    }
    for (int v = 0; v < 256; ++v)
    {
        count[v + 1] += count[v];
    }
    for (int i = 0; i < 256; ++i)
    {
        const int at = count[palette[3 * i]]++;
        search->red[at] = palette[3 * i];
        search->green[at] = palette[3 * i + 1];
        search->blue[at] = palette[3 * i + 2];
        search->index[at] = static_cast<uint8_t>(i);
    }
}

int V_SearchPalette(const palette_search_t *search, int r, int g, int b)
{
    // The nearest entry, the lowest index among equally near ones: the
    // same answer as the scan of V_GetPaletteIndex. From the first entry
    // whose red is not below r, walk up while the red difference alone
    // could still match the best distance, then down the same way.
    const int start = static_cast<int>(
        std::lower_bound(search->red, search->red + 256, std::clamp(r, 0, 256)) - search->red);
    int best = 256;
    int best_distance = INT32_MAX;
    const auto consider = [&](int k) {
        const int dr = r - search->red[k];
        if (dr * dr > best_distance)
        {
            return false;
        }
        const int dg = g - search->green[k];
        const int db = b - search->blue[k];
        const int distance = dr * dr + dg * dg + db * db;
        const int i = search->index[k];
        if (distance < best_distance || (distance == best_distance && i < best))
        {
            best_distance = distance;
            best = i;
        }
        return true;
    };
    for (int k = start; k < 256 && consider(k); ++k)
    {
    }
    for (int k = start - 1; k >= 0 && consider(k); --k)
    {
    }
    return best;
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
