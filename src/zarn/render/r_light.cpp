// Colormap rows and distance light tables.
// The colormaps hold finished 32-bit colours: in palette mode 32 light rows
// of palette colours (their low two bits cleared, as the palette hardware
// had only six bits a channel); in the two true-colour modes 256 rows that
// blend between the COLORMAP lump's rows, so light falls off smoothly.
// Depends on: the lump directory and cache, zone memory, the palette module
// (pal_color, the colour settings and filter), the gamma curves, the
// coloured-light banks, the renderer's data flags (original_colormap), the
// view-size request (r_main) and the frame being drawn (v_frame).

#include "r_light.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "i_gamma.h"
#include "i_pal.h"
#include "i_system.h"
#include "m_bigmem.h"
#include "m_fixed.h"
#include "r_data.h"
#include "r_main.h"
#include "v_frame.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Globals ----

int32_t LIGHTLEVELS = 16;
int32_t LIGHTSEGSHIFT = 4;
int32_t LIGHTBRIGHT = 1;
int32_t MAXLIGHTSCALE = 48;
int32_t LIGHTSCALESHIFT = 12;
int32_t MAXLIGHTZ = 128;
int32_t LIGHTZSHIFT = 20;
int32_t BMAPMAXDIMINDEX = 47;
int32_t BMAPANIMSHIFT = 0;

lighttable_t ***scalelight;
lighttable_t **scalelightfixed;
lighttable_t ***zlight;

uint8_t *colormaps_idx;
int32_t *argb2pal_keys;
uint8_t *argb2pal_vals;
uint32_t argb2pal_mask;

uint8_t fuzz_alpha;

int a11y_invul = 0;

// Rows of the colormaps block: the light rows of true colour plus the
// invulnerability row.
static constexpr int COLORMAP_ROWS = 257;
// Light rows of the COLORMAP lump, and its invulnerability row.
static constexpr int LUMP_LIGHT_ROWS = 32;
static constexpr int LUMP_INVUL_ROW = 32;

// The scalelight and zlight rows each live in one block.
static lighttable_t **scalelight_rows;
static size_t scalelight_bytes;
static lighttable_t **zlight_rows;
// Per zlight column, the scale that the depth of the column gives; kept
// for the rows made later.
static int32_t *zlight_scale;

// Size of colormaps_idx, and slots of the reverse table, as allocated.
static size_t colormaps_idx_size;
static uint32_t argb2pal_slots;

// ---- Colour helpers ----

struct rgb_t
{
    int r, g, b;
};

// Truncates toward zero and limits to a channel; NaN counts as 0.
static int ClampChannel(double value)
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

static pixel_t PackColor(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<pixel_t>(r) << 16) | (static_cast<pixel_t>(g) << 8) |
           static_cast<pixel_t>(b);
}

static const std::array<uint8_t, 256> &GammaCurve()
{
    return I_GammaCurve(vid_gamma);
}

// The full filter of palette mode, the invulnerability row and pal_color:
// intensity, saturation, contrast and colour-blind filter (shared with the
// colour panes), then gamma.
static pixel_t FilterColor(rgb_t c, float sat_a, float sat_b)
{
    const pixel_t adjusted = I_AdjustColor(c.r, c.g, c.b, sat_a, sat_b);
    const std::array<uint8_t, 256> &gamma = GammaCurve();
    return PackColor(gamma[(adjusted >> 16) & 0xFF], gamma[(adjusted >> 8) & 0xFF],
                     gamma[adjusted & 0xFF]);
}

static pixel_t CutTo6Bits(pixel_t colour)
{
    return colour & 0xFFFCFCFCu;
}

// Size of what the cache holds for a lump (the converted picture when the
// lump was a PNG).
static int CachedSize(lumpindex_t lump)
{
    const lumpinfo_t *info = lumpinfo[lump];
    return info->png_size > 0 ? info->png_size : info->size;
}

// ---- Palette-mode reverse table ----

static uint32_t ReverseSlot(pixel_t colour)
{
    return (colour * 0x9E3779B1u) & argb2pal_mask;
}

static void ReverseInsert(pixel_t colour, uint8_t index)
{
    uint32_t slot = ReverseSlot(colour);
    while (argb2pal_keys[slot] != 0 && static_cast<pixel_t>(argb2pal_keys[slot]) != colour)
    {
        slot = (slot + 1) & argb2pal_mask;
    }
    argb2pal_keys[slot] = static_cast<int32_t>(colour);
    argb2pal_vals[slot] = index;
}

// The reverse table is filled when a colour is first looked up, not at
// start-up (where its 160 KiB of fresh pages cost more than the rest of the
// colormaps): R_InitColormaps only marks it pending. Look-ups come from the
// drawing threads too, hence the lock around the filling.
static std::atomic<bool> reverse_pending{false};
static std::mutex reverse_lock;

static void FillReverseTable()
{
    const uint32_t wanted = 2 * 8192 + 512;
    uint32_t slots = 1;
    while (slots < wanted)
    {
        slots <<= 1;
    }
    if (slots == argb2pal_slots && argb2pal_keys != nullptr)
    {
        memset(argb2pal_keys, 0, sizeof(int32_t) * slots);
    }
    else
    {
        free(argb2pal_keys);
        free(argb2pal_vals);
        argb2pal_keys = static_cast<int32_t *>(calloc(slots, sizeof(int32_t)));
        argb2pal_vals = static_cast<uint8_t *>(malloc(slots));
        if (argb2pal_keys == nullptr || argb2pal_vals == nullptr)
        {
            I_Error("R_InitColormaps: out of memory");
        }
        argb2pal_slots = slots;
    }
    argb2pal_mask = slots - 1;

    for (size_t n = 0; n < colormaps_idx_size; ++n)
    {
        ReverseInsert(colormaps[n], colormaps_idx[n]);
    }
    for (int j = 0; j < 256; ++j)
    {
        ReverseInsert(pal_color[j], static_cast<uint8_t>(j));
    }
}

// Fills the pending table from the colormaps, colormaps_idx and pal_color
// of the last palette-mode R_InitColormaps, which stay as they are until
// the next R_InitColormaps.
static void FinishReverseTable()
{
    if (!reverse_pending.load(std::memory_order_acquire))
    {
        return;
    }
    const std::lock_guard<std::mutex> hold(reverse_lock);
    if (reverse_pending.load(std::memory_order_relaxed))
    {
        FillReverseTable();
        reverse_pending.store(false, std::memory_order_release);
    }
}

int R_ColormapIndexOfColor(pixel_t colour)
{
    if (colour == 0)
    {
        return -1;
    }
    FinishReverseTable();
    if (argb2pal_keys == nullptr)
    {
        return -1;
    }
    uint32_t slot = ReverseSlot(colour);
    for (uint32_t probes = 0; probes <= argb2pal_mask; ++probes)
    {
        if (argb2pal_keys[slot] == 0)
        {
            return -1;
        }
        if (static_cast<pixel_t>(argb2pal_keys[slot]) == colour)
        {
            return argb2pal_vals[slot];
        }
        slot = (slot + 1) & argb2pal_mask;
    }
    return -1;
}

// colormaps_idx from the lump; the reverse table is left pending.
static void BuildReverseTable(const uint8_t *colormap)
{
    const size_t idx_size = static_cast<size_t>(NUMCOLORMAPS) * 256;
    if (colormaps_idx_size != idx_size)
    {
        free(colormaps_idx);
        colormaps_idx = static_cast<uint8_t *>(malloc(idx_size));
        if (colormaps_idx == nullptr)
        {
            I_Error("R_InitColormaps: out of memory");
        }
        colormaps_idx_size = idx_size;
    }
    memcpy(colormaps_idx, colormap, idx_size);
    reverse_pending.store(true, std::memory_order_release);
}

// ---- Colormaps ----

// The palette filtered for the true-colour rows: intensities and the
// saturation mix without clamping in between, then gamma.
static void TrueColorPalette(const uint8_t *playpal, float sat_a, float sat_b, rgb_t out[256])
{
    const float keep = 1.0f - sat_a;
    const std::array<uint8_t, 256> &gamma = GammaCurve();
    auto through_gamma = [&gamma](float value) {
        // Truncated first; values outside the curve use its ends.
        const double t = std::trunc(static_cast<double>(value));
        if (!(t > 0.0))
        {
            return static_cast<int>(gamma[0]);
        }
        if (t > 255.0)
        {
            return static_cast<int>(gamma[255]);
        }
        return static_cast<int>(gamma[static_cast<int>(t)]);
    };
    for (int j = 0; j < 256; ++j)
    {
        const float r = playpal[3 * j] * vid_r_intensity;
        const float g = playpal[3 * j + 1] * vid_g_intensity;
        const float b = playpal[3 * j + 2] * vid_b_intensity;
        out[j].r = through_gamma(r * keep + (g + b) * sat_b);
        out[j].g = through_gamma(g * keep + (r + b) * sat_b);
        out[j].b = through_gamma(b * keep + (r + g) * sat_b);
    }
}

static void BuildTrueColorRows(const uint8_t *playpal, const uint8_t *colormap, float sat_a,
                               float sat_b)
{
    rgb_t pal[256];
    TrueColorPalette(playpal, sat_a, sat_b, pal);

    const double contrast = vid_contrast;
    const double k_offset = (1.0 - contrast) * 128.0;
    const double(*m)[3] = colorblind_matrix[std::clamp(a11y_colorblind, 0, 8)];

    for (int i = 0; i < 256; ++i)
    {
        int row_a;  // weight 1 - f
        int row_b;  // weight f
        double f;
        if (vid_truecolor == 1)
        {
            const double p = i * 31.0 / 255.0;
            row_a = static_cast<int>(p);
            f = p - row_a;
            row_b = row_a >= 31 ? row_a : row_a + 1;
        }
        else
        {
            row_a = 0;
            row_b = 31;
            f = i / 255.0;
        }
        pixel_t *dest = colormaps + static_cast<size_t>(i) * 256;
        for (int j = 0; j < 256; ++j)
        {
            const rgb_t &ca = pal[colormap[row_a * 256 + j]];
            const rgb_t &cb = pal[colormap[row_b * 256 + j]];
            double c[3] = {cb.r * f + ca.r * (1.0 - f), cb.g * f + ca.g * (1.0 - f),
                           cb.b * f + ca.b * (1.0 - f)};
            for (double &v : c)
            {
                v = v * contrast + k_offset;
            }
            const int r = ClampChannel(m[0][0] * c[0] + m[0][1] * c[1] + m[0][2] * c[2]);
            const int g = ClampChannel(m[1][0] * c[0] + m[1][1] * c[1] + m[1][2] * c[2]);
            const int b = ClampChannel(m[2][0] * c[0] + m[2][1] * c[1] + m[2][2] * c[2]);
            dest[j] = PackColor(r, g, b);
        }
    }
}

// filtered: the palette through FilterColor, by index.
static void BuildPaletteRows(const pixel_t filtered[256], const uint8_t *colormap)
{
    for (int i = 0; i < LUMP_LIGHT_ROWS; ++i)
    {
        pixel_t *dest = colormaps + static_cast<size_t>(i) * 256;
        for (int j = 0; j < 256; ++j)
        {
            dest[j] = CutTo6Bits(filtered[colormap[i * 256 + j]]);
        }
    }
}

static void BuildInvulnerabilityRow(const uint8_t *playpal, const uint8_t *colormap, float sat_a,
                                    float sat_b)
{
    pixel_t *dest = colormaps + static_cast<size_t>(NUMCOLORMAPS) * 256;
    for (int j = 0; j < 256; ++j)
    {
        const int r = playpal[3 * j];
        const int g = playpal[3 * j + 1];
        const int b = playpal[3 * j + 2];
        rgb_t source;
        if (a11y_invul)
        {
            const int gray = (r + g + b) / 3;
            source = {gray, gray, gray};
        }
        else if (original_colormap)
        {
            const int gray = 255 - static_cast<int>(0.299 * r + 0.587 * g + 0.114 * b);
            source = {gray, gray, gray};
        }
        else
        {
            const uint8_t *c = playpal + 3 * colormap[LUMP_INVUL_ROW * 256 + j];
            source = {c[0], c[1], c[2]};
        }
        const pixel_t colour = FilterColor(source, sat_a, sat_b);
        dest[j] = vid_truecolor ? colour : CutTo6Bits(colour);
    }
}

// Blend strength limit / contrast, capped at cap and never negative; a
// contrast of 0 counts as the strongest value the cap allows.
static uint8_t ContrastAlpha(float contrast, float limit, float cap)
{
    if (contrast == 0.0f)
    {
        return static_cast<uint8_t>(std::clamp(cap, 0.0f, 255.0f));
    }
    const float value = limit / contrast;
    if (value < 0.0f)
    {
        return 0;
    }
    if (value > cap)
    {
        return static_cast<uint8_t>(std::clamp(std::trunc(cap), 0.0f, 255.0f));
    }
    return static_cast<uint8_t>(std::clamp(std::trunc(value), 0.0f, 255.0f));
}

void R_InitColormaps()
{
    // The frame's phases still to come read the rows it began with (and
    // hold pointers into the coloured-light banks, which this reallocates).
    if (V_WaitForFrameEnd(R_InitColormaps))
    {
        return;
    }
    const lumpindex_t playpal_lump = W_GetNumForName("PLAYPAL");
    const lumpindex_t colormap_lump = W_GetNumForName("COLORMAP");
    if (CachedSize(playpal_lump) < 256 * 3)
    {
        I_Error("R_InitColormaps: lump PLAYPAL of %s holds %d bytes, less than one palette",
                W_LumpFilePath(playpal_lump), CachedSize(playpal_lump));
    }
    if (CachedSize(colormap_lump) < (LUMP_INVUL_ROW + 1) * 256)
    {
        I_Error("R_InitColormaps: lump COLORMAP of %s holds fewer than %d maps", W_LumpFilePath(colormap_lump),
                LUMP_INVUL_ROW + 1);
    }
    const uint8_t *playpal = static_cast<const uint8_t *>(W_CacheLumpNum(playpal_lump, PU_STATIC));
    const uint8_t *colormap =
        static_cast<const uint8_t *>(W_CacheLumpNum(colormap_lump, PU_STATIC));

    if (colormaps == nullptr)
    {
        colormaps = static_cast<pixel_t *>(
            Z_Malloc(sizeof(pixel_t) * COLORMAP_ROWS * 256, PU_STATIC, nullptr));
    }

    // True colour keeps the last palette-mode table: a pending one is
    // filled before the rows and pal_color it comes from change.
    if (vid_truecolor)
    {
        FinishReverseTable();
    }

    float sat_a = 0.0f;
    float sat_b = 0.0f;
    I_SaturationWeights(&sat_a, &sat_b);

    // The filter depends on the colour alone: each palette entry is
    // filtered once, for pal_color and the palette-mode rows.
    for (int j = 0; j < 256; ++j)
    {
        const uint8_t *c = playpal + 3 * j;
        pal_color[j] = FilterColor({c[0], c[1], c[2]}, sat_a, sat_b);
    }

    if (vid_truecolor)
    {
        NUMCOLORMAPS = 256;
        BuildTrueColorRows(playpal, colormap, sat_a, sat_b);
    }
    else
    {
        NUMCOLORMAPS = 32;
        BuildPaletteRows(pal_color, colormap);
    }
    BuildInvulnerabilityRow(playpal, colormap, sat_a, sat_b);

    if (!vid_truecolor)
    {
        BuildReverseTable(colormap);
    }
    W_ReleaseLumpNum(colormap_lump);
    W_ReleaseLumpNum(playpal_lump);

    R_ColLight_RebuildBanks();

    shadow_alpha = ContrastAlpha(vid_contrast, 128.0f, 255.0f - 32.0f * vid_contrast);
    fuzz_alpha = ContrastAlpha(vid_contrast, 211.0f, 255.0f - 8.0f * vid_contrast);
}

// ---- Distance light tables ----

static void FreeLightTables()
{
    M_FreeBig(scalelight_rows, scalelight_bytes);
    free(zlight_rows);
    free(zlight_scale);
    free(scalelight);
    free(zlight);
    free(scalelightfixed);
    scalelight_rows = nullptr;
    zlight_rows = nullptr;
    zlight_scale = nullptr;
    scalelight = nullptr;
    zlight = nullptr;
    scalelightfixed = nullptr;
}

static void SetLightConstants()
{
    if (vid_truecolor)
    {
        LIGHTLEVELS = 256;
        LIGHTSEGSHIFT = 0;
        LIGHTBRIGHT = 16;
        MAXLIGHTSCALE = 384;
        LIGHTSCALESHIFT = 9;
        MAXLIGHTZ = 8192;
        LIGHTZSHIFT = 14;
        BMAPMAXDIMINDEX = 376;
        BMAPANIMSHIFT = 3;
    }
    else
    {
        LIGHTLEVELS = 16;
        LIGHTSEGSHIFT = 4;
        LIGHTBRIGHT = 1;
        MAXLIGHTSCALE = 48;
        LIGHTSCALESHIFT = 12;
        MAXLIGHTZ = 128;
        LIGHTZSHIFT = 20;
        BMAPMAXDIMINDEX = 47;
        BMAPANIMSHIFT = 0;
    }
}

template <typename T>
static T *AllocTable(size_t count)
{
    T *table = static_cast<T *>(calloc(count, sizeof(T)));
    if (table == nullptr)
    {
        I_Error("R_InitLightTables: out of memory");
    }
    return table;
}

void R_InitLightTables()
{
    // The frame's phases still to come read the tables it began with. The
    // rebuild leaves scalelight to the view-size set-up, which is asked for
    // too, for the next frame's start.
    if (V_WaitForFrameEnd(R_InitLightTables))
    {
        setsizeneeded = 1;
        return;
    }
    if (colormaps == nullptr || NUMCOLORMAPS <= 0)
    {
        I_Error("R_InitLightTables: the colormaps are not built");
    }

    FreeLightTables();
    SetLightConstants();

    const size_t levels = static_cast<size_t>(LIGHTLEVELS);
    const size_t scale_count = static_cast<size_t>(MAXLIGHTSCALE);
    const size_t z_count = static_cast<size_t>(MAXLIGHTZ);
    scalelight = AllocTable<lighttable_t **>(levels);
    zlight = AllocTable<lighttable_t **>(levels);
    scalelightfixed = AllocTable<lighttable_t *>(scale_count);
    // Written whole at every view size: in one block on a huge-page boundary
    // the rows cost one first-touch fault instead of about two hundred (true
    // colour), a noticeable part of the start-up.
    scalelight_bytes = levels * scale_count * sizeof(lighttable_t *);
    scalelight_rows = static_cast<lighttable_t **>(M_AllocBig(scalelight_bytes));
    if (scalelight_rows == nullptr)
    {
        I_Error("R_InitLightTables: out of memory");
    }
    zlight_rows = AllocTable<lighttable_t *>(levels * z_count);

    // The zlight rows are filled when a plane first needs its light level
    // (R_ZLightRow): in true colour they would take 16 MiB, written at
    // every start and colour-mode change, and a level uses only a few.
    // Until then the block is untouched memory and each row pointer null.
    zlight_scale = AllocTable<int32_t>(z_count);
    for (int32_t j = 0; j < MAXLIGHTZ; ++j)
    {
        const fixed_t depth = static_cast<fixed_t>((j + 1) << LIGHTZSHIFT);
        zlight_scale[j] = FixedDiv(160 * FRACUNIT, depth) >> LIGHTSCALESHIFT;
    }
    for (int32_t i = 0; i < LIGHTLEVELS; ++i)
    {
        scalelight[i] = scalelight_rows + static_cast<size_t>(i) * scale_count;
    }
}

lighttable_t **R_ZLightRow(int light)
{
    lighttable_t **&row = zlight[light];
    if (row == nullptr)
    {
        lighttable_t **const fill = zlight_rows + static_cast<size_t>(light) * static_cast<size_t>(MAXLIGHTZ);
        const int32_t startmap = ((LIGHTLEVELS - LIGHTBRIGHT - light) * 2) * NUMCOLORMAPS / LIGHTLEVELS;
        for (int32_t j = 0; j < MAXLIGHTZ; ++j)
        {
            const int32_t level = std::clamp(startmap - (zlight_scale[j] >> 1), 0, NUMCOLORMAPS - 1);
            fill[j] = colormaps + static_cast<size_t>(level) * 256;
        }
        row = fill;
    }
    return row;
}

void R_ShutdownLight()
{
    FreeLightTables();
    reverse_pending.store(false);
    free(colormaps_idx);
    free(argb2pal_keys);
    free(argb2pal_vals);
    colormaps_idx = nullptr;
    argb2pal_keys = nullptr;
    argb2pal_vals = nullptr;
    colormaps_idx_size = 0;
    argb2pal_slots = 0;
    argb2pal_mask = 0;
    if (colormaps != nullptr)
    {
        Z_Free(colormaps);
        colormaps = nullptr;
    }
    NUMCOLORMAPS = 0;
    R_ColLight_RebuildBanks();
}
