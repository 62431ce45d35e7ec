// Palette and colour tables: the current palette as 32-bit colours, the
// colour panes that show damage, pickup and power-up tints over the finished
// frame, the colour adjustment (intensity, saturation, contrast, colour-blind
// simulation) shared with the renderers' palette build, and the lookup tables
// of palette mode that force blended colours back onto the palette.
// Depends on: the video module (frame-buffer surface, renderer, curpane),
// zone memory.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>

#include "i_video.h"

// The current palette as 0xAARRGGBB (alpha 0xFF), indexed by palette index.
// The renderer's colour set-up rebuilds it.
extern pixel_t pal_color[256];

// Palette-mode tables. The nearest-colour table, I_PALTransMap():
// table[(r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3)] is the palette index
// nearest to the colour, for the palette of the last I_InitPALTransMaps;
// null before the first. It is filled at its first look-up after that
// call, by whichever thread looks first (others wait). rgb_to_pal holds it
// once filled and is null while a fill is pending. additive_lut_8, fixed
// and made at compile time: additive_lut_8[d * 256 + s] =
// min(255, d + 3 * s / 4).
extern std::atomic<uint8_t *> rgb_to_pal;
const uint8_t *I_FillPALTransMap();
inline const uint8_t *I_PALTransMap()
{
    const uint8_t *table = rgb_to_pal.load(std::memory_order_acquire);
    return table != nullptr ? table : I_FillPALTransMap();
}
extern const uint8_t *additive_lut_8;

// The seven pane textures: one opaque pixel each, stretched over the picture.
extern SDL_Texture *redpane;
extern SDL_Texture *yelpane;
extern SDL_Texture *grnpane;
extern SDL_Texture *grnspane;
extern SDL_Texture *bluepane;
extern SDL_Texture *graypane;
extern SDL_Texture *orngpane;

// Pane alphas the status bars compute for gradual palette effects, used
// while vis_smooth_palette is on (all 0 until a status bar writes them).
extern int red_pane_alpha;
extern int yel_pane_alpha;
extern int grn_pane_alpha;
extern int gray_pane_alpha;
extern int orng_pane_alpha;

// Saturation weight a by vid_saturation 0..99.
extern const std::array<float, 100> I_SaturationPercent;
// Colour-blind simulation matrices by a11y_colorblind; row k gives output
// channel k (red, green, blue) from the input red, green and blue.
extern const double colorblind_matrix[9][3][3];

// Darkening factors out of 256 by shading level 0..12 (menu background,
// automap overlay and minimap).
constexpr int NUM_SHADE_FACTORS = 13;
constexpr uint8_t I_ShadeFactor[NUM_SHADE_FACTORS] = {240, 224, 208, 192, 176, 160, 144,
                                                      112, 96,  80,  64,  48,  32};

// ---- Configuration ----

extern int vis_smooth_palette;
extern int a11y_pal_flash;    // 0..3, each step a weaker flash
extern int a11y_colorblind;   // 0..8, index of colorblind_matrix
extern int vid_saturation;    // percent; 100 unchanged, 0 grey, 200 strongest
extern float vid_contrast;
extern float vid_r_intensity;
extern float vid_g_intensity;
extern float vid_b_intensity;
extern int vid_truecolor;     // 0: palette mode
extern int vid_gamma;

// ---- Operations ----

// Selects the pane and alpha of palette effect 0..27 for the next frames;
// nothing while a demo warp runs. Any other number is fatal.
void I_SetPalette(int palette);
// Re-creates the seven pane textures from the current colour settings; with
// recreate_buffer the frame-buffer surface is made anew first. The frame
// buffer is used as scratch and holds the last pane's colour afterwards.
void I_SetColorPanes(bool recreate_buffer);
// The colour (0xAARRGGBB) the pane texture was made with: one of the seven
// textures of the last I_SetColorPanes fills its single pixel with it. False
// for any other texture (and null).
bool I_PaneColor(const SDL_Texture *pane, pixel_t *color);
// Drops the pane handles without destroying them (their renderer is gone
// or about to go); the pane in use is remembered and comes back with the
// next I_SetColorPanes.
void I_ForgetColorPanes();
// Takes pal_color as the palette of the nearest-colour table (filled at
// its next look-up). Asked for while a frame is drawn, it waits for the
// frame's end (V_WaitForFrameEnd).
void I_InitPALTransMaps();
// The column search the table's fill uses: 2 AVX2 (the default where the
// processor has it), 1 SSE2. Both fill the same table.
extern int pal_trans_path;
// Index of the entry of palette (768 bytes of red, green, blue) nearest to
// the colour; ties keep the lowest index.
int V_GetPaletteIndex(const uint8_t *palette, int r, int g, int b);

// A palette prepared for many nearest-colour searches: each entry's
// channels as 16-bit numbers in index order, red and green paired and blue
// paired with 0, so that one multiply-add gives the squared differences of
// a pair for several entries at once.
struct palette_search_t
{
    alignas(32) int16_t red_green[512];
    alignas(32) int16_t blue_zero[512];
};
void V_PreparePaletteSearch(const uint8_t *palette, palette_search_t *search);
// The same entry as V_GetPaletteIndex on the palette it was prepared from,
// for any colour (channels outside 0..255 too).
int V_SearchPalette(const palette_search_t *search, int r, int g, int b);

// The search by one way of computing it, for the tests: 0 the plain scan,
// 1 SSE2, 2 AVX2 (only where V_HaveAvx2()). Each answers as V_SearchPalette.
int V_SearchPaletteBy(int path, const palette_search_t *search, int r, int g, int b);
bool V_HaveAvx2();

// The saturation weights a and b of the current vid_saturation.
void I_SaturationWeights(float *a, float *b);
// Runs one colour through intensity, saturation (weights a, b), contrast and
// the colour-blind filter; the result has alpha 0xFF.
pixel_t I_AdjustColor(int r, int g, int b, float a, float b_weight);
