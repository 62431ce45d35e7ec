// The steps both engines' colour translations are built from: the HSV to
// RGB conversion of the colour rules, the fixed tables that recolour red
// to blue and to green, and the text escape of a translation. A recoloured
// colour goes back onto the palette by V_GetPaletteIndex (i_pal.h); the
// rules' channels stay below 2.1 x 255, far inside its int distances.
// Each engine keeps its own rules (they differ in their hue arithmetic and
// single-precision factors) and its own range list; both fill their
// computed ranges at first use through the same once-per-range gate.
// Depends on: string helpers (the escapes).
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

struct crgb_t
{
    float r, g, b;
};

// Hue in degrees (below 720), saturation and value to RGB in single
// precision; a saturation below 0.0001 gives the gray of the value.
crgb_t V_HsvToRgb(float degrees, float s, float v);

// Fills the two fixed tables: every index stays except the red ramp and
// the few reds outside it, which move to blue or to green.
void V_BuildRedTables(uint8_t red2blue[256], uint8_t red2green[256]);

// A new allocated text escape of translation number: "~" and the
// character 48 + number.
char *V_TranslationEscape(int number);

// Ranges computed at their first use: after V_ArmRanges, the first
// V_FillRange of each range runs fill(range), once, under one lock, on
// whichever thread asks first; later calls return at once. Before the
// first V_ArmRanges nothing is filled.
constexpr int CR_MAX_COMPUTED = 64;
struct cr_fills_t
{
    std::atomic<bool> filled[CR_MAX_COMPUTED];
    std::mutex lock;
    bool armed;
};
void V_ArmRanges(cr_fills_t *fills);
void V_FillRange(cr_fills_t *fills, int range, void (*fill)(int range));
