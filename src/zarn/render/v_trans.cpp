// Colour translation ranges: each built once, at its first use, from the
// game palette by fixed colour rules, each colour recoloured and brought
// back onto the palette by the shared nearest-colour search.
// Depends on: the lump directory and cache, patch strings, the shared
// translation steps.

#include "v_trans.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "deh_str.h"
#include "i_pal.h"
#include "i_system.h"
#include "v_crtable.h"
#include "w_wad.h"

uint8_t *cr[CRMAX];
char *crstr[CRMAX];

const uint8_t *V_YellowTranslation()
{
    return V_Cr(CR_YELLOW);
}

// ---- Tables ----

static uint8_t generated[CR_GENERATED][256];
static uint8_t red2blue[256];
static uint8_t red2green[256];
// Copies of the data's blood translations. The raw lump bytes are read, so
// a lump that merely looks like a PNG picture is not converted first.
static uint8_t data_blue[256];
static uint8_t data_green[256];

// ---- Colour rules ----

using rgbf_t = crgb_t;

// Single-precision factors that the rules use where the nearest value of
// the decimal number would give other tables.
static constexpr float F0_2 = 0.19999993f;
static constexpr float F0_6625 = 0.66249996f;
static constexpr float F0_4_BLUE = 0.39999986f;
static constexpr float F0_1 = 0.10000014f;
static constexpr float F0_45 = 0.45000005f;
static constexpr float F0_7 = 0.70000005f;
static constexpr float F0_9_PURPLE = 0.9000001f;

static rgbf_t Gray(float x)
{
    return {x, x, x};
}

// The recoloured channels of one palette colour (r, g, b in 0..1) in range.
static rgbf_t ApplyRange(int range, float r, float g, float b)
{
    // RGB to HSV; the hue is kept as a fraction of a turn.
    const float v = std::max(r, std::max(g, b));
    const float m = std::min(r, std::min(g, b));
    float s = 0.0f;
    float hue = 0.0f;
    if (v > 0.0001f)
    {
        const float d = v - m;
        s = d / v;
        if (s >= 0.0001f)
        {
            float h;
            if (r == v)
            {
                h = (g - b) / d;
            }
            else if (g == v)
            {
                h = 2.0f + (b - r) / d;
            }
            else
            {
                h = 4.0f + (r - g) / d;
            }
            h *= 60.0f;
            if (h < 0.0f)
            {
                h += 360.0f;
            }
            hue = h / 360.0f;
        }
    }
    const float deg = hue * 360.0f;

    switch (range)
    {
    case CR_MENU_BRIGHT5: return V_HsvToRgb(deg, s, 1.5f * v);
    case CR_MENU_BRIGHT4: return V_HsvToRgb(deg, s, 1.4f * v);
    case CR_MENU_BRIGHT3: return V_HsvToRgb(deg, s, 1.3f * v);
    case CR_MENU_BRIGHT2: return V_HsvToRgb(deg, s, 1.2f * v);
    case CR_MENU_BRIGHT1: return V_HsvToRgb(deg, s, 1.1f * v);
    case CR_MENU_DARK1: return V_HsvToRgb(deg, s, 0.9f * v);
    case CR_MENU_DARK2: return V_HsvToRgb(deg, s, 0.8f * v);
    case CR_MENU_DARK3: return V_HsvToRgb(deg, s, F0_7 * v);
    case CR_MENU_DARK4: return V_HsvToRgb(deg, s, 0.6f * v);
    case CR_RED: return {v, 0.0f, 0.0f};
    case CR_RED_BRIGHT: return {1.5f * v, 0.0f, 0.0f};
    case CR_DARKRED: return {0.666f * v, 0.0f, 0.0f};
    case CR_GREEN: return V_HsvToRgb((1.0f - v) * 140.0f + 144.0f * v, 1.0f, v);
    case CR_GREEN_BRIGHT:
    {
        const float x = 1.5f * v;
        return {F0_2 * x, x, 0.0f};
    }
    case CR_GREEN_HX:
    {
        const float x = 0.8f * v;
        return {0.25f * x, x, F0_6625 * x};
    }
    case CR_GREEN_HX_BRIGHT:
    {
        const float x = 1.15f * v;
        return {0.25f * x, x, F0_6625 * x};
    }
    case CR_DARKGREEN:
    {
        const float x = 0.666f * v;
        return {F0_2 * x, x, 0.0f};
    }
    case CR_DARKGREEN_BRIGHT:
    {
        const float x = 0.888f * v;
        return {F0_2 * x, x, 0.0f};
    }
    case CR_OLIVE:
    {
        const float x = 0.5f * v;
        return {0.75f * x, x, 0.5f * x};
    }
    case CR_OLIVE_BRIGHT:
    {
        const float x = 0.65f * v;
        return {0.75f * x, x, 0.5f * x};
    }
    case CR_BLUE:
    {
        const float x = 2.1f * v;
        return {0.0f, F0_4_BLUE * x, x};
    }
    case CR_BLUE2:
    {
        const float x = 1.2f * v;
        return {0.0f, F0_1 * x, x};
    }
    case CR_BLUE2_BRIGHT:
    {
        const float x = 1.55f * v;
        return {0.0f, F0_1 * x, x};
    }
    case CR_YELLOW: return V_HsvToRgb(53.0f * v + 7.0f, 1.0f - 0.4f * v, 0.8f * v + F0_2);
    case CR_YELLOW_BRIGHT: return V_HsvToRgb(53.0f * v + 7.0f, 1.0f - 0.4f * v, 1.05f * v + F0_2);
    case CR_ORANGE:
    {
        const float x = 1.15f * v;
        return {x, F0_45 * x, 0.0f};
    }
    case CR_ORANGE_BRIGHT:
    {
        const float x = 1.4f * v;
        return {x, F0_45 * x, 0.0f};
    }
    case CR_ORANGE_HR:
    {
        const float x = 1.15f * v;
        return {x, 0.4662f * x, 0.0f};
    }
    case CR_ORANGE_HR_BRIGHT:
    {
        const float x = 1.4f * v;
        return {x, 0.4662f * x, 0.0f};
    }
    case CR_WHITE: return Gray(v);
    case CR_GRAY: return Gray(0.5f * v);
    case CR_GRAY_BRIGHT: return Gray(0.75f * v);
    case CR_LIGHTGRAY: return Gray(0.8f * v);
    case CR_LIGHTGRAY_BRIGHT: return Gray(1.05f * v);
    case CR_LIGHTGRAY_DARK: return Gray(0.6f * v);
    case CR_BROWN:
    {
        const float x = 0.65f * v;
        return {x, F0_7 * x, 0.25f * x};
    }
    case CR_FLAME:
    {
        const float x = 1.75f * v;
        return {x, 0.75f * x, 0.0f};
    }
    default:  // CR_PURPLE
        return {v, 0.0f, F0_9_PURPLE * v};
    }
}

// What the computed ranges are made from, kept from V_InitColorTranslation
// until each range is first used.
struct ranges_job_t
{
    uint8_t palette[768];
    bool keep_109;
    palette_search_t search;
};
static ranges_job_t job;
static cr_fills_t fills;

// Fills generated[range] from the palette.
static void BuildRange(int range)
{
    const uint8_t *palette = job.palette;
    for (int j = 0; j < 256; ++j)
    {
        if (job.keep_109 && j == 109)
        {
            generated[range][j] = 109;
            continue;
        }
        const float r = static_cast<float>(palette[3 * j] / 255.0);
        const float g = static_cast<float>(palette[3 * j + 1] / 255.0);
        const float b = static_cast<float>(palette[3 * j + 2] / 255.0);
        const rgbf_t c = ApplyRange(range, r, g, b);
        generated[range][j] = static_cast<uint8_t>(V_SearchPalette(&job.search, static_cast<int>(c.r * 255.0f),
                                                                     static_cast<int>(c.g * 255.0f),
                                                                     static_cast<int>(c.b * 255.0f)));
    }
}

// Keeps the palette and its search for the computed ranges.
static void PrepareRanges()
{
    const lumpindex_t lump = W_GetNumForName(DEH_String("PLAYPAL"));
    const int length = W_LumpLength(lump);
    if (length < 768)
    {
        I_Error("V_InitColorTranslation: lump PLAYPAL of %s is shorter than a palette (%i bytes)",
                W_LumpFilePath(lump), length);
    }
    std::vector<uint8_t> lump_data(static_cast<size_t>(length));
    W_ReadLump(lump, lump_data.data());
    std::copy(lump_data.begin(), lump_data.begin() + 768, job.palette);

    // With the data's own status-bar digits, index 109 is a gray they
    // depend on: it keeps its colour in every range.
    job.keep_109 = W_CheckMultipleLumps("sttnum0") <= 1;
    V_PreparePaletteSearch(job.palette, &job.search);
    V_ArmRanges(&fills);
    for (int i = 0; i < CR_GENERATED; ++i)
    {
        cr[i] = generated[i];
    }
}

uint8_t *V_Cr(int range)
{
    if (range < CR_GENERATED)
    {
        V_FillRange(&fills, range, BuildRange);
    }
    return cr[range];
}

// Copies the first 256 bytes of the named lump into table; false when the
// lump is missing or too short.
static bool DataTranslation(const char *name, uint8_t table[256])
{
    const lumpindex_t lump = W_CheckNumForName(DEH_String(name));
    if (lump < 0)
    {
        return false;
    }
    const int length = W_LumpLength(lump);
    if (length < 256)
    {
        fprintf(stderr, "V_InitColorTranslation: lump %s of %s is shorter than 256 bytes, ignored\n",
                DEH_String(name), W_LumpFilePath(lump));
        return false;
    }
    std::vector<uint8_t> data(static_cast<size_t>(length));
    W_ReadLump(lump, data.data());
    std::copy(data.begin(), data.begin() + 256, table);
    return true;
}

void V_InitColorTranslation()
{
    V_BuildRedTables(red2blue, red2green);
    PrepareRanges();

    cr[CR_RED2BLUE] = red2blue;
    cr[CR_RED2GREEN] = red2green;
    if (DataTranslation("CRGREEN", data_green))
    {
        cr[CR_RED2GREEN] = data_green;
    }
    if (DataTranslation("CRBLUE2", data_blue) || DataTranslation("CRBLUE", data_blue))
    {
        cr[CR_RED2BLUE] = data_blue;
    }

    // The escapes are made once; the blood tables get theirs by the same
    // rule so that every entry is a valid text.
    for (int i = 0; i < CRMAX; ++i)
    {
        if (crstr[i] == nullptr)
        {
            crstr[i] = V_TranslationEscape(i);
        }
    }
}
