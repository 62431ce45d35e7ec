// The steps both engines' colour translations are built from: the HSV to
// RGB conversion of the colour rules, the nearest-colour search that
// brings a recoloured colour back onto the palette, the fixed tables that
// recolour red to blue and to green, and the text escape of a
// translation. Each engine keeps its own rules (they differ in their hue
// arithmetic and single-precision factors) and its own range list.
// Depends on: string helpers (the escapes).
#pragma once

#include <cstdint>

struct crgb_t
{
    float r, g, b;
};

// Hue in degrees (below 720), saturation and value to RGB in single
// precision; a saturation below 0.0001 gives the gray of the value.
crgb_t V_HsvToRgb(float degrees, float s, float v);

// Index of the colour of palette (256 RGB triples) nearest to (r, g, b) by
// squared distance; the lowest index wins ties and an exact match ends the
// search.
uint8_t V_NearestPaletteIndex(const uint8_t *palette, int r, int g, int b);

// Fills the two fixed tables: every index stays except the red ramp and
// the few reds outside it, which move to blue or to green.
void V_BuildRedTables(uint8_t red2blue[256], uint8_t red2green[256]);

// A new allocated text escape of translation number: "~" and the
// character 48 + number.
char *V_TranslationEscape(int number);
