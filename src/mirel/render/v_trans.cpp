// Text colour translations: each palette colour recoloured by a fixed
// rule in single precision and brought back onto the palette by the
// shared nearest-colour search, each translation when it is first used.
// Depends on: w_wad (PLAYPAL), the shared translation steps, i_system.

#include "v_trans.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "i_pal.h"
#include "i_system.h"
#include "v_crtable.h"
#include "w_wad.h"

// Each generated table maps a palette index to the index drawn in its place, by way of
// RecolourRange, Recolour and a nearest-colour search. V_InitColorTranslation has to run first: it
// stores the palette and prepared search in job, arms fills and publishes the table addresses in
// cr. V_Cr then has a generated table filled on demand before returning it. Code that reads cr
// directly skips that step and may see a table still holding zeros.
uint8_t *cr[CRMAX];
char *crstr[CR_GENERATED];

static uint8_t computed[CR_GENERATED][256];
static uint8_t red2blue[256];
static uint8_t red2green[256];

using rgbf_t = crgb_t;

static rgbf_t Scaled(float x, float fr, float fg, float fb)
{
    return {fr * x, fg * x, fb * x};
}

// The recoloured channels (0..1, more allowed) of one palette colour.
static rgbf_t Recolour(int range, float r, float g, float b)
{
    // Hue, saturation and value: (0.2, 0.6, 0.4) gives v 0.6, delta 0.4, s about 0.67 and h = 60 *
    // (2 + 0.2 / 0.4) = 150.
    const float v = std::max(r, std::max(g, b));
    const float mn = std::min(r, std::min(g, b));
    float s = 0.0f;
    float h = 0.0f;
    // Near-black keeps h and s at 0, which avoids dividing by a zero v; the test on s below does
    // the same for delta when the colour is grey.
    if (v > 0.0001f)
    {
        const float delta = v - mn;
        s = delta / v;
        if (s >= 0.0001f)
        {
            // Exact comparison works because v is a copy of one of the channels. On a tie red wins
            // over green, and green over blue.
            if (r == v)
            {
                h = 60.0f * (g - b) / delta;
            }
            else if (g == v)
            {
                h = 60.0f * (2.0f + (b - r) / delta);
            }
            else
            {
                h = 60.0f * (4.0f + (r - g) / delta);
            }
            // Red largest with blue above green gives a negative angle: (1, 0, 0.5) yields -30,
            // stored as 330.
            if (h < 0.0f)
            {
                h += 360.0f;
            }
        }
        else
        {
            s = 0.0f;
        }
    }

    // The menu steps keep hue and saturation and scale the value. The other rules use v alone, so
    // source colours with the same largest channel, such as pure red and white, end up on the same
    // entry.
    switch (range)
    {
    case CR_MENU_BRIGHT5: return V_HsvToRgb(h, s, 1.5f * v);
    case CR_MENU_BRIGHT4: return V_HsvToRgb(h, s, 1.4f * v);
    case CR_MENU_BRIGHT3: return V_HsvToRgb(h, s, 1.3f * v);
    case CR_MENU_BRIGHT2: return V_HsvToRgb(h, s, 1.2f * v);
    case CR_MENU_BRIGHT1: return V_HsvToRgb(h, s, 1.1f * v);
    case CR_MENU_DARK1: return V_HsvToRgb(h, s, 0.9f * v);
    case CR_MENU_DARK2: return V_HsvToRgb(h, s, 0.8f * v);
    case CR_MENU_DARK3: return V_HsvToRgb(h, s, 0.7f * v);
    case CR_MENU_DARK4: return V_HsvToRgb(h, s, 0.6f * v);
    case CR_RED: return {v, 0.0f, 0.0f};
    case CR_RED_BRIGHT: return {1.5f * v, 0.0f, 0.0f};
    case CR_DARKRED: return {0.666f * v, 0.0f, 0.0f};
    case CR_GREEN: return V_HsvToRgb(144.0f * v + 140.0f * (1.0f - v), 1.0f, v);
    case CR_GREEN_BRIGHT: return Scaled(1.5f * v, 0.19999993f, 1.0f, 0.0f);
    case CR_GREEN_MR: return Scaled(0.8f * v, 0.25f, 1.0f, 0.66249996f);
    case CR_GREEN_MR_BRIGHT: return Scaled(1.15f * v, 0.25f, 1.0f, 0.66249996f);
    case CR_DARKGREEN: return Scaled(0.666f * v, 0.19999993f, 1.0f, 0.0f);
    case CR_DARKGREEN_BRIGHT: return Scaled(0.888f * v, 0.19999993f, 1.0f, 0.0f);
    case CR_OLIVE: return Scaled(0.5f * v, 0.75f, 1.0f, 0.5f);
    case CR_OLIVE_BRIGHT: return Scaled(0.65f * v, 0.75f, 1.0f, 0.5f);
    case CR_BLUE: return Scaled(2.1f * v, 0.0f, 0.39999986f, 1.0f);
    case CR_BLUE2: return Scaled(1.2f * v, 0.0f, 0.10000014f, 1.0f);
    case CR_BLUE2_BRIGHT: return Scaled(1.55f * v, 0.0f, 0.10000014f, 1.0f);
    // Black does not stay black here: v = 0 gives hue 7, full saturation and value 0.2, while v =
    // 1 gives hue 60, saturation 0.6 and value 1.
    case CR_YELLOW: return V_HsvToRgb(53.0f * v + 7.0f, 1.0f - 0.4f * v, 0.8f * v + 0.2f);
    case CR_YELLOW_BRIGHT: return V_HsvToRgb(53.0f * v + 7.0f, 1.0f - 0.4f * v, 1.05f * v + 0.2f);
    case CR_ORANGE: return Scaled(1.15f * v, 1.0f, 0.45000005f, 0.0f);
    case CR_ORANGE_BRIGHT: return Scaled(1.4f * v, 1.0f, 0.45000005f, 0.0f);
    case CR_ORANGE_VL: return Scaled(1.15f * v, 1.0f, 0.4662f, 0.0f);
    case CR_ORANGE_VL_BRIGHT: return Scaled(1.4f * v, 1.0f, 0.4662f, 0.0f);
    case CR_WHITE: return {v, v, v};
    case CR_GRAY: return Scaled(0.5f * v, 1.0f, 1.0f, 1.0f);
    case CR_GRAY_BRIGHT: return Scaled(0.75f * v, 1.0f, 1.0f, 1.0f);
    case CR_LIGHTGRAY: return Scaled(0.8f * v, 1.0f, 1.0f, 1.0f);
    case CR_LIGHTGRAY_BRIGHT: return Scaled(1.05f * v, 1.0f, 1.0f, 1.0f);
    case CR_LIGHTGRAY_DARK: return Scaled(0.6f * v, 1.0f, 1.0f, 1.0f);
    case CR_BROWN: return Scaled(0.65f * v, 1.0f, 0.70000005f, 0.25f);
    case CR_FLAME: return Scaled(1.75f * v, 1.0f, 0.75f, 0.0f);
    default: return {v, 0.0f, 0.9000001f * v};  // CR_PURPLE
    }
}

// What the computed translations are made from, kept from
// V_InitColorTranslation until each is first used.
struct recolour_job_t
{
    uint8_t palette[768];
    palette_search_t search;
};
static recolour_job_t job;
static cr_fills_t fills;

// Fills computed[range] from the palette.
static void RecolourRange(int range)
{
    const uint8_t *palette = job.palette;
    for (int j = 0; j < 256; ++j)
    {
        const float r = static_cast<float>(palette[3 * j]) / 255.0f;
        const float g = static_cast<float>(palette[3 * j + 1]) / 255.0f;
        const float b = static_cast<float>(palette[3 * j + 2]) / 255.0f;
        const rgbf_t c = Recolour(range, r, g, b);
        // The casts drop the fraction, so white under CR_GRAY searches for 127, not 127.5. Nothing
        // is clamped before the search: white under CR_RED_BRIGHT asks for red 382.
        computed[range][j] = static_cast<uint8_t>(V_SearchPalette(&job.search, static_cast<int>(c.r * 255.0f),
                                                                    static_cast<int>(c.g * 255.0f),
                                                                    static_cast<int>(c.b * 255.0f)));
    }
}

void V_InitColorTranslation()
{
    const int lump = W_GetNumForName("PLAYPAL");
    const int length = W_LumpLength(lump);
    if (length < 768)
    {
        I_Error("V_InitColorTranslation: lump PLAYPAL of %s holds %d bytes, fewer than one palette",
                W_LumpFilePath(lump), length);
    }
    // The buffer takes the whole lump because W_ReadLump is given no length; only the first 768
    // bytes, 256 RGB triples, are kept.
    std::vector<uint8_t> palette(static_cast<size_t>(length));
    W_ReadLump(lump, palette.data());
    std::copy(palette.begin(), palette.begin() + 768, job.palette);
    V_PreparePaletteSearch(job.palette, &job.search);
    V_ArmRanges(&fills);
    for (int i = 0; i < CR_GENERATED; ++i)
    {
        cr[i] = computed[i];
        // A repeated call keeps the escapes already made.
        if (crstr[i] == nullptr)
        {
            crstr[i] = V_TranslationEscape(i);
        }
    }
    V_BuildRedTables(red2blue, red2green);
    cr[CR_RED2BLUE] = red2blue;
    cr[CR_RED2GREEN] = red2green;
}

uint8_t *V_Cr(int range)
{
    // The two fixed tables were built at initialisation and need no fill.
    if (range < CR_GENERATED)
    {
        V_FillRange(&fills, range, RecolourRange);
    }
    // Answering through cr honours an entry pointed elsewhere, although the fill itself writes to
    // computed.
    return cr[range];
}
