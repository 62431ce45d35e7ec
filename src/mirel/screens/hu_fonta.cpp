// Font-A text of the Mirel screens: glyph lookup with its range check, the
// plain text line and the typed-out story text.
// Depends on: the lump directory, the picture cache and drawer, the
// screen size.

#include "hu_fonta.h"

#include <cctype>

#include "i_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Glyphs run from '!' to '[': the characters the screens' texts are made
// of. Codes past that would reach lumps after the font.
constexpr int GLYPH_COUNT = '[' - '!' + 1;

int HU_FontAGlyph(int base, int c)
{
    if (base < 0 || c < '!' || c - '!' >= GLYPH_COUNT || base + (c - '!') >= numlumps)
    {
        return -1;
    }
    return base + (c - '!');
}

// The first glyph's lump, or -1 for data without the font: its text is
// then blank.
static int FontBase(const char *marker)
{
    const int lump = W_OptionalLump(marker);
    return lump < 0 ? -1 : lump + 1;
}

int HU_FontABase()
{
    return FontBase("FONTA_S");
}

int HU_FontAYellowBase()
{
    return FontBase("FONTAY_S");
}

// The glyph's picture, or null where the data lacks it or holds it damaged.
static const patch_t *Glyph(int lump)
{
    const patch_t *glyph = V_CacheOptionalPatchNum(lump, PU_CACHE);
    return V_IsEmptyPatch(glyph) ? nullptr : glyph;
}

static int Upper(int c)
{
    return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c;
}

int HU_TextAWidth(int base, const char *text)
{
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(HU_FontAGlyph(base, Upper(static_cast<unsigned char>(*p))));
        width += glyph == nullptr ? 5 : glyph->width - 1;
    }
    return width;
}

int HU_DrawTextA(int base, const char *text, int x, int y)
{
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(HU_FontAGlyph(base, Upper(static_cast<unsigned char>(*p))));
        if (glyph == nullptr)
        {
            x += 5;
            continue;
        }
        V_DrawShadowedPatchOptional(x, y, glyph);
        x += glyph->width - 1;
    }
    return x;
}

void HU_TypeText(int base, const char *text, int count, int x0, int y)
{
    // The right edge in 320 x 200 units, counted from the 4:3 area's left
    // edge as the drawing positions are.
    const int right = SCREENWIDTH / (vid_resolution > 0 ? vid_resolution : 1) - WIDESCREENDELTA;
    int x = x0;
    for (int i = 0; i < count && text[i] != '\0'; ++i)
    {
        const int c = static_cast<unsigned char>(text[i]);
        if (c == '\n')
        {
            x = x0;
            y += 9;
            continue;
        }
        if (c < 32)
        {
            continue;
        }
        const patch_t *glyph = Glyph(HU_FontAGlyph(base, Upper(c)));
        if (glyph == nullptr)
        {
            x += 5;
            continue;
        }
        if (x + glyph->width > right)
        {
            return;
        }
        V_DrawShadowedPatchOptional(x, y, glyph);
        x += glyph->width;
    }
}
