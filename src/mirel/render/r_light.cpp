// Colormaps, distance light tables, the additive table, the shadow
// strengths and the player colour translations of the Mirel view.
// Depends on: w_wad (PLAYPAL, the fade tables, trantbl lumps), z_zone,
// i_pal (pal_color, colour settings, colour-blind matrices), i_gamma,
// r_collight (colormaps, NUMCOLORMAPS, the banks), v_video (shadow_alpha),
// r_main (view width and detail for the scale light, the view-size
// request), v_frame (the frame being drawn).

#include "r_light.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "i_gamma.h"
#include "i_pal.h"
#include "i_system.h"
#include "m_bigmem.h"
#include "r_main.h"
#include "v_frame.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t LIGHTLEVELS;
int32_t LIGHTSEGSHIFT;
int32_t LIGHTBRIGHT;
int32_t MAXLIGHTSCALE;
int32_t LIGHTSCALESHIFT;
int32_t MAXLIGHTZ;
int32_t LIGHTZSHIFT;

lighttable_t ***scalelight;
lighttable_t **scalelightfixed;
lighttable_t ***zlight;
// Per zlight column, the scale that the depth of the column gives; kept
// for the rows made later.
static int32_t *zlight_scale;
// Every light level's scalelight row in one block (see R_InitLightTables).
static lighttable_t **scalelight_rows;
static size_t scalelight_bytes;

int LevelUseFullBright = 1;

int sprite_shadow_alpha = 128;
uint8_t additive_lut_32[511];
uint8_t *translationtables;

// Rows the colormaps block holds: 256 light rows and one spare.
static constexpr int COLORMAP_ROWS = 257;
// Fade tables hold at least this many rows of 256 palette indexes.
static constexpr int FADE_ROWS = 32;

// ---- Colormaps ----

// Fatal, naming the lump and its file, when it holds fewer than need bytes.
static void CheckLumpAtLeast(int lump, int need)
{
    if (W_LumpLength(lump) < need)
    {
        I_Error("R_InitTrueColormaps: lump %.8s of %s holds %d bytes, fewer than %d", lumpinfo[lump]->name,
                W_LumpFilePath(lump), W_LumpLength(lump), need);
    }
}

// The bytes of a lump that must hold at least `need` of them, cached.
static const uint8_t *CacheLumpAtLeast(const char *name, int need, int *lump)
{
    *lump = W_GetNumForName(name);
    CheckLumpAtLeast(*lump, need);
    return static_cast<const uint8_t *>(W_CacheLumpNum(*lump, PU_STATIC));
}

void R_CheckFogTable()
{
    CheckLumpAtLeast(W_GetNumForName("FOGMAP"), FADE_ROWS * 256);
}

static int ClampChannel(double v)
{
    // Truncation toward zero, then the channel range; NaN counts as 0.
    if (!(v > 0.0))
    {
        return 0;
    }
    return v >= 255.0 ? 255 : static_cast<int>(v);
}

// The palette-mode pipeline: intensity, saturation, contrast and the
// colour-blind filter, then the gamma curve.
static pixel_t FilterColour(const uint8_t *rgb, float sat_a, float sat_b)
{
    const pixel_t adjusted = I_AdjustColor(rgb[0], rgb[1], rgb[2], sat_a, sat_b);
    const auto &gamma = I_GammaCurve(vid_gamma);
    return 0xFF000000u | (static_cast<pixel_t>(gamma[(adjusted >> 16) & 0xFF]) << 16) |
           (static_cast<pixel_t>(gamma[(adjusted >> 8) & 0xFF]) << 8) | gamma[adjusted & 0xFF];
}

struct rgb_t
{
    double r, g, b;
};

// The true-colour palette: intensities and saturation unclamped, then each
// channel truncated, clamped and through the gamma curve.
static void AdjustedPalette(const uint8_t *playpal, float sat_a, float sat_b, rgb_t *out)
{
    const auto &gamma = I_GammaCurve(vid_gamma);
    const float keep = 1.0f - sat_a;
    for (int j = 0; j < 256; ++j)
    {
        const float r = static_cast<float>(playpal[j * 3]) * vid_r_intensity;
        const float g = static_cast<float>(playpal[j * 3 + 1]) * vid_g_intensity;
        const float b = static_cast<float>(playpal[j * 3 + 2]) * vid_b_intensity;
        const float rs = r * keep + (g + b) * sat_b;
        const float gs = g * keep + (r + b) * sat_b;
        const float bs = b * keep + (r + g) * sat_b;
        out[j] = {static_cast<double>(gamma[static_cast<size_t>(ClampChannel(rs))]),
                  static_cast<double>(gamma[static_cast<size_t>(ClampChannel(gs))]),
                  static_cast<double>(gamma[static_cast<size_t>(ClampChannel(bs))])};
    }
}

// Everything the true-colour rows are made from. The level set-up asks
// again for the rows the start-up made, and a level mostly for those of the
// level before: they are made again only when something here changed.
struct true_rows_key_t
{
    const pixel_t *rows;
    uint8_t playpal[256 * 3];
    uint8_t fade[FADE_ROWS * 256];
    float sat_a, sat_b, intensity[3], contrast;
    int truecolor, gamma, colorblind;
};
static true_rows_key_t true_rows_made;  // rows null: none made

static void ForgetTrueColourRows()
{
    true_rows_made.rows = nullptr;
}

static void TrueColourRows(const uint8_t *playpal, const uint8_t *fade, float sat_a, float sat_b)
{
    true_rows_key_t key;
    memset(&key, 0, sizeof(key));
    key.rows = colormaps;
    memcpy(key.playpal, playpal, sizeof(key.playpal));
    memcpy(key.fade, fade, sizeof(key.fade));
    key.sat_a = sat_a;
    key.sat_b = sat_b;
    key.intensity[0] = vid_r_intensity;
    key.intensity[1] = vid_g_intensity;
    key.intensity[2] = vid_b_intensity;
    key.contrast = vid_contrast;
    key.truecolor = vid_truecolor;
    key.gamma = vid_gamma;
    key.colorblind = a11y_colorblind;
    if (memcmp(&key, &true_rows_made, sizeof(key)) == 0)
    {
        return;
    }
    memcpy(&true_rows_made, &key, sizeof(key));

    rgb_t palette[256];
    AdjustedPalette(playpal, sat_a, sat_b, palette);
    const double k = vid_contrast;
    const double off = (1.0 - k) * 128.0;
    const double(*m)[3] = colorblind_matrix[std::clamp(a11y_colorblind, 0, 8)];
    for (int i = 0; i < 256; ++i)
    {
        int lo;
        int hi;
        double t;
        if (vid_truecolor == 2)
        {
            lo = 0;
            hi = FADE_ROWS - 1;
            t = i / 255.0;
        }
        else
        {
            const double f = i * 31 / 255.0;
            lo = static_cast<int>(f);
            hi = lo < 31 ? lo + 1 : lo;
            t = f - lo;
        }
        pixel_t *row = colormaps + static_cast<size_t>(i) * 256;
        for (int j = 0; j < 256; ++j)
        {
            const rgb_t &a = palette[fade[hi * 256 + j]];
            const rgb_t &b = palette[fade[lo * 256 + j]];
            const double xr = (a.r * t + b.r * (1.0 - t)) * k + off;
            const double xg = (a.g * t + b.g * (1.0 - t)) * k + off;
            const double xb = (a.b * t + b.b * (1.0 - t)) * k + off;
            const int r = ClampChannel(m[0][0] * xr + m[0][1] * xg + m[0][2] * xb);
            const int g = ClampChannel(m[1][0] * xr + m[1][1] * xg + m[1][2] * xb);
            const int bl = ClampChannel(m[2][0] * xr + m[2][1] * xg + m[2][2] * xb);
            row[j] = 0xFF000000u | (static_cast<pixel_t>(r) << 16) | (static_cast<pixel_t>(g) << 8) |
                     static_cast<pixel_t>(bl);
        }
    }
}

// Strength of a darkening by factor 160 or 128 over the contrast, kept
// below the limit so that a strong contrast does not blacken everything.
static int ShadowStrength(float base, float contrast)
{
    const float limit = 255.0f - 32.0f * contrast;
    if (contrast == 0.0f)
    {
        return ClampChannel(limit);
    }
    const float v = base / contrast;
    if (v < 0.0f)
    {
        return 0;
    }
    return static_cast<int>(std::min(v, limit));
}

// The fade table of a rebuild asked for while a frame was drawn.
static std::string waiting_fade;

static void RebuildWaitingColormaps()
{
    R_InitTrueColormaps(waiting_fade.c_str());
}

void R_InitTrueColormaps(const char *fadename)
{
    // The frame's phases still to come read the rows it began with (and
    // hold pointers into the coloured-light banks, which this reallocates).
    if (V_WaitForFrameEnd(RebuildWaitingColormaps))
    {
        waiting_fade = fadename;
        return;
    }
    int playpal_lump;
    int fade_lump;
    const uint8_t *playpal = CacheLumpAtLeast("PLAYPAL", 256 * 3, &playpal_lump);
    const uint8_t *fade = CacheLumpAtLeast(fadename, FADE_ROWS * 256, &fade_lump);

    if (colormaps == nullptr)
    {
        colormaps = static_cast<pixel_t *>(
            Z_Malloc(sizeof(pixel_t) * 256 * COLORMAP_ROWS, PU_STATIC, nullptr));
        memset(colormaps, 0, sizeof(pixel_t) * 256 * COLORMAP_ROWS);
    }

    float sat_a;
    float sat_b;
    I_SaturationWeights(&sat_a, &sat_b);

    // The filter depends on the colour alone: each palette entry is
    // filtered once, for pal_color and the palette-mode rows.
    for (int j = 0; j < 256; ++j)
    {
        pal_color[j] = FilterColour(playpal + 3 * j, sat_a, sat_b);
    }

    if (vid_truecolor != 0)
    {
        NUMCOLORMAPS = 256;
        TrueColourRows(playpal, fade, sat_a, sat_b);
    }
    else
    {
        // The two low bits are cleared so that every row colour is exactly
        // a key of the 15-bit blend table.
        NUMCOLORMAPS = FADE_ROWS;
        ForgetTrueColourRows();
        for (int i = 0; i < FADE_ROWS * 256; ++i)
        {
            colormaps[i] = pal_color[fade[i]] & 0xFFFCFCFCu;
        }
    }
    W_ReleaseLumpNum(fade_lump);
    W_ReleaseLumpNum(playpal_lump);

    shadow_alpha = static_cast<uint8_t>(ShadowStrength(160.0f, vid_contrast));
    sprite_shadow_alpha = ShadowStrength(128.0f, vid_contrast);

    R_ColLight_RebuildBanks();
}

// ---- Light tables ----

static void FreeLightTables()
{
    free(scalelight);
    scalelight = nullptr;
    M_FreeBig(scalelight_rows, scalelight_bytes);
    scalelight_rows = nullptr;
    if (zlight != nullptr)
    {
        for (int i = 0; i < LIGHTLEVELS; ++i)
        {
            free(zlight[i]);
        }
        free(zlight);
        zlight = nullptr;
    }
    free(scalelightfixed);
    scalelightfixed = nullptr;
    free(zlight_scale);
    zlight_scale = nullptr;
}

static void *Allocate(size_t count, size_t size)
{
    void *block = calloc(count > 0 ? count : 1, size);
    if (block == nullptr)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes",
                static_cast<unsigned long long>(count * size));
    }
    return block;
}

int R_StartMap(int level)
{
    return ((LIGHTLEVELS - LIGHTBRIGHT - level) * 2) * NUMCOLORMAPS / LIGHTLEVELS;
}

static lighttable_t *Row(int row)
{
    return colormaps + static_cast<size_t>(std::clamp(row, 0, std::max(NUMCOLORMAPS - 1, 0))) * 256;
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
    FreeLightTables();

    if (vid_truecolor != 0)
    {
        LIGHTLEVELS = 256;
        LIGHTSEGSHIFT = 0;
        LIGHTBRIGHT = 16;
        MAXLIGHTSCALE = 384;
        LIGHTSCALESHIFT = 9;
        MAXLIGHTZ = 8192;
        LIGHTZSHIFT = 14;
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
    }

    scalelight = static_cast<lighttable_t ***>(Allocate(static_cast<size_t>(LIGHTLEVELS), sizeof(lighttable_t **)));
    zlight = static_cast<lighttable_t ***>(Allocate(static_cast<size_t>(LIGHTLEVELS), sizeof(lighttable_t **)));
    scalelightfixed =
        static_cast<lighttable_t **>(Allocate(static_cast<size_t>(MAXLIGHTSCALE), sizeof(lighttable_t *)));

    // The zlight rows are made when a plane first needs its light level
    // (R_ZLightRow): in true colour they would take 16 MiB, written at
    // every start, and a level uses only a few.
    zlight_scale = static_cast<int32_t *>(Allocate(static_cast<size_t>(MAXLIGHTZ), sizeof(int32_t)));
    for (int j = 0; j < MAXLIGHTZ; ++j)
    {
        zlight_scale[j] = FixedDiv(160 * FRACUNIT, (j + 1) << LIGHTZSHIFT) >> LIGHTSCALESHIFT;
    }
    // The rows are written whole at every view size: in one block on a
    // huge-page boundary they cost one first-touch fault instead of about
    // two hundred (true colour), a noticeable part of the start-up.
    scalelight_bytes = static_cast<size_t>(LIGHTLEVELS) * static_cast<size_t>(MAXLIGHTSCALE) * sizeof(lighttable_t *);
    scalelight_rows = static_cast<lighttable_t **>(M_AllocBig(scalelight_bytes));
    if (scalelight_rows == nullptr)
    {
        I_Error("I_Realloc: failed on reallocation of %llu bytes", static_cast<unsigned long long>(scalelight_bytes));
    }
    for (int i = 0; i < LIGHTLEVELS; ++i)
    {
        scalelight[i] = scalelight_rows + static_cast<size_t>(i) * static_cast<size_t>(MAXLIGHTSCALE);
        const int startmap = R_StartMap(i);
        for (int j = 0; j < MAXLIGHTSCALE; ++j)
        {
            scalelight[i][j] = Row(startmap);
        }
    }
}

lighttable_t **R_ZLightRow(int light)
{
    lighttable_t **&row = zlight[light];
    if (row == nullptr)
    {
        row = static_cast<lighttable_t **>(Allocate(static_cast<size_t>(MAXLIGHTZ), sizeof(lighttable_t *)));
        const int startmap = R_StartMap(light);
        for (int j = 0; j < MAXLIGHTZ; ++j)
        {
            row[j] = Row(startmap - (zlight_scale[j] >> 1));
        }
    }
    return row;
}

void R_FillScaleLight()
{
    if (scalelight == nullptr)
    {
        return;
    }
    const int width = std::max(viewwidth_nonwide << detailshift, 1);
    for (int i = 0; i < LIGHTLEVELS; ++i)
    {
        const int startmap = R_StartMap(i);
        for (int j = 0; j < MAXLIGHTSCALE; ++j)
        {
            const int level = (j * NONWIDEWIDTH / width) >> 1;
            scalelight[i][j] = Row(startmap - level);
        }
    }
}

// ---- Additive table and player colours ----

void R_InitAdditiveTable()
{
    for (int i = 0; i < 511; ++i)
    {
        additive_lut_32[i] = static_cast<uint8_t>(std::min(i, 255));
    }
}

void R_InitTranslationTables()
{
    if (translationtables == nullptr)
    {
        translationtables = static_cast<uint8_t *>(
            Z_Malloc(256 * NUM_TRANSLATION_TABLES, PU_STATIC, nullptr));
    }
    const int first = W_GetNumForName("trantbl0");
    for (int j = 0; j < NUM_TRANSLATION_TABLES; ++j)
    {
        const int lump = first + j;
        if (lump >= numlumps)
        {
            I_Error("R_InitTranslationTables: colour table %d after trantbl0 of %s is missing", j,
                    W_LumpFilePath(first));
        }
        if (W_LumpLength(lump) < 256)
        {
            I_Error("R_InitTranslationTables: colour table %d after trantbl0, lump %.8s of %s, holds %d bytes, "
                    "fewer than 256",
                    j, lumpinfo[lump]->name, W_LumpFilePath(lump), W_LumpLength(lump));
        }
        const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        memcpy(translationtables + 256 * j, data, 256);
        W_ReleaseLumpNum(lump);
    }
}

void R_ShutdownLight()
{
    FreeLightTables();
    LIGHTLEVELS = 0;
    if (colormaps != nullptr)
    {
        Z_Free(colormaps);
        colormaps = nullptr;
    }
    ForgetTrueColourRows();
    NUMCOLORMAPS = 0;
    if (translationtables != nullptr)
    {
        Z_Free(translationtables);
        translationtables = nullptr;
    }
}
