// Menu drawing: the darkening of the frame behind an open menu, message
// boxes, the current page with its skull or asterisk cursor and the glow
// of its rows, slider thermometers and page-group footers; and the text
// routines of the HUD and menu font that messages and widgets use too.
// Depends on: the menu state, the HUD font, the 2D drawers, the palette
// and its reverse table, the colour translations, the lump cache, the
// timer, the status bar's redraw flag.

#include "m_local.h"

#include <algorithm>
#include <cstring>

#include "ct_chat.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_misc.h"
#include "m_tables.h"
#include "p_local.h"
#include "r_flatlump.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Longest line of a message box.
static constexpr int MESSAGE_LINE = 79;

// ---- Font ----

static const patch_t *Glyph(char ch)
{
    // Read as 0..255, so a byte above 127 gives the same index whether char is signed or not.
    // Lower-case letters use the capitals' glyphs, and a character outside the font gives null,
    // which the callers skip.
    int c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z')
    {
        c = c - 'a' + 'A';
    }
    c -= HU_FONTSTART;
    return c >= 0 && c < HU_FONTSIZE ? hu_font[c] : nullptr;
}

// A character without a glyph draws nothing but still takes 4 units. Measuring and drawing both go
// through this, so centred and right-aligned text lands where its width says.
static int Advance(const patch_t *glyph)
{
    return glyph != nullptr ? glyph->width : 4;
}

// The right edge of the frame in the 320x200 space, where drawing stops.
static int RightEdge()
{
    // With r = 2, a SCREENWIDTH of 852 and a WIDESCREENDELTA of 53, the edge is 852 / 2 - 53 =
    // 373, while the left edge is -53. A resolution below 1 counts as 1, which also keeps the
    // division from dividing by zero.
    const int r = vid_resolution < 1 ? 1 : vid_resolution;
    return SCREENWIDTH / r - WIDESCREENDELTA;
}

// Sums the advances of the whole string. A newline does not start a new count, so pass one line at
// a time; null gives 0.
int M_StringWidth(const char *text)
{
    int width = 0;
    for (const char *p = text; p != nullptr && *p != '\0'; ++p)
    {
        width += Advance(Glyph(*p));
    }
    return width;
}

// A newline goes back to the starting x and 12 units down. The translation reaches the patch
// drawer through the global dp_translation, which is cleared at the end so that it does not colour
// whatever is drawn next.
void M_WriteText(int x, int y, const char *text, const uint8_t *translation)
{
    if (text == nullptr)
    {
        return;
    }
    const int edge = RightEdge();
    int cx = x;
    int cy = y;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            cx = x;
            cy += 12;
            continue;
        }
        const patch_t *glyph = Glyph(*p);
        if (glyph != nullptr)
        {
            // The break leaves the whole text, not just this line: whatever follows a later
            // newline is not drawn either.
            if (cx + glyph->width > edge)
            {
                break;
            }
            dp_translation = translation;
            V_DrawShadowedPatchOptional(cx, cy, glyph);
        }
        cx += Advance(glyph);
    }
    dp_translation = nullptr;
}

// For a single line, since a newline gets no handling here. The line is centred on 160 and cut at
// 320, not at the widescreen edge: a text 100 wide starts at 110.
void M_WriteTextCentered(int y, const char *text, const uint8_t *translation)
{
    if (text == nullptr)
    {
        return;
    }
    int cx = 160 - M_StringWidth(text) / 2;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(*p);
        if (glyph != nullptr)
        {
            if (cx + glyph->width > 320)
            {
                break;
            }
            dp_translation = translation;
            V_DrawShadowedPatchOptional(cx, y, glyph);
        }
        cx += Advance(glyph);
    }
    dp_translation = nullptr;
}

// Draws each glyph twice: first in the base translation with its optional shadow, then in the glow
// translation on top without one. The opacity weighs only the second copy, so at 0 the plain text
// remains and at 255 or more the glow covers it.
void M_WriteTextGlow(int x, int y, const char *text, const uint8_t *base, const uint8_t *glow,
                     int opacity)
{
    if (text == nullptr)
    {
        return;
    }
    const int edge = RightEdge();
    int cx = x;
    int cy = y;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            cx = x;
            cy += 12;
            continue;
        }
        const patch_t *glyph = Glyph(*p);
        if (glyph != nullptr)
        {
            if (cx + glyph->width > edge)
            {
                break;
            }
            dp_translation = base;
            V_DrawShadowedPatchOptional(cx, cy, glyph);
            dp_translation = glow;
            if (opacity >= 255)
            {
                V_DrawPatch(cx, cy, glyph);
            }
            else if (opacity > 0)
            {
                V_DrawFadePatch(cx, cy, glyph, opacity);
            }
        }
        cx += Advance(glyph);
    }
    dp_translation = nullptr;
}

// ---- Faded text ----

static constexpr pixel_t OPAQUE = 0xFF000000u;

// A channel brought to five bits by the palette-mode rounding.
static unsigned FiveBits(unsigned c)
{
    // The top case matters: 255 would otherwise give 256 / 8 = 32, which needs a sixth bit and
    // would spill into the next channel of the table index. 254 still gives 31, and 1 to 6 give 0.
    return c == 0 ? 0 : c >= 255 ? 31 : (c + 1) / 8;
}

// Expects channels of 0..31. The reverse table is indexed with five bits each of red, green and
// blue, so 31, 0, 1 reads entry 31745. Without a table the five bits are moved to the top of each
// byte, so 31 becomes 248.
static pixel_t PaletteColour(unsigned r5, unsigned g5, unsigned b5)
{
    const uint8_t *to_pal = I_PALTransMap();
    if (to_pal == nullptr)
    {
        return OPAQUE | (r5 << 19) | (g5 << 11) | (b5 << 3);
    }
    return pal_color[to_pal[r5 * 1024 + g5 * 32 + b5]];
}

// The pixel darkened by factor f out of 256.
static pixel_t Shade(pixel_t pixel, unsigned f)
{
    if (vid_truecolor)
    {
        // Red and blue are scaled in one multiplication. With f at most 256 the blue product stays
        // below bit 16 and cannot run into red; the mask then drops the fraction that red leaves
        // between them.
        const pixel_t rb = ((pixel & 0xFF00FFu) * f >> 8) & 0xFF00FFu;
        const pixel_t g = ((pixel & 0x00FF00u) * f >> 8) & 0x00FF00u;
        return OPAQUE | rb | g;
    }
    auto channel = [f](unsigned c) { return FiveBits((f * c + 255) / 256); };
    return PaletteColour(channel((pixel >> 16) & 0xFF), channel((pixel >> 8) & 0xFF),
                         channel(pixel & 0xFF));
}

// colour over screen at opacity a (0..254).
static pixel_t Blend(pixel_t screen, pixel_t colour, unsigned a)
{
    // The weights add up to 255 but the sum is divided by 256, so results fall slightly short: 200
    // over 200 gives 199. The highest result is 254, so the division by 8 below stays within
    // 0..31.
    auto mix = [a](unsigned s, unsigned c) { return (s * (255 - a) + c * a) / 256; };
    const unsigned r = mix((screen >> 16) & 0xFF, (colour >> 16) & 0xFF);
    const unsigned g = mix((screen >> 8) & 0xFF, (colour >> 8) & 0xFF);
    const unsigned b = mix(screen & 0xFF, colour & 0xFF);
    if (vid_truecolor)
    {
        return OPAQUE | (r << 16) | (g << 8) | b;
    }
    return PaletteColour(r / 8, g / 8, b / 8);
}

// Calls visit(x, y, index) for every pixel of the glyph in the 320x200
// space, posts placed by the tall-picture rule.
template <typename Visit>
static void ForEachGlyphPixel(const patch_t *glyph, Visit visit)
{
    for (int c = 0; c < glyph->width; ++c)
    {
        const column_t *post = V_PatchColumn(glyph, c);
        int top = 0;
        for (bool first = true; post->topdelta != POST_END; first = false)
        {
            // A topdelta above the running top is absolute, otherwise it is added to it, which
            // lets a column go past what one byte can hold. Posts at 200, 250 and 10 start at rows
            // 200, 250 and 260.
            top = first || post->topdelta > top ? post->topdelta : top + post->topdelta;
            // The pixels start after the topdelta, the length and one padding byte.
            const uint8_t *source = reinterpret_cast<const uint8_t *>(post) + 3;
            for (int i = 0; i < post->length; ++i)
            {
                visit(c, top + i, source[i]);
            }
            // Four bytes besides the pixels: the three before them and one padding byte after.
            post = reinterpret_cast<const column_t *>(reinterpret_cast<const uint8_t *>(post) +
                                                      post->length + 4);
        }
    }
}

// Applies op to the scaled block of one 320x200 pixel, clipped.
template <typename Op>
static void ForEachScreenPixel(int x, int y, Op op)
{
    // With r = 2 and no widescreen margin, pixel (10, 5) covers columns 20 and 21 and rows 10 and
    // 11. The frame is stored column by column, so one step down is the next element and one step
    // right is SCREENHEIGHT elements away.
    const int r = vid_resolution < 1 ? 1 : vid_resolution;
    const int x0 = r * (x + WIDESCREENDELTA);
    const int y0 = r * y;
    for (int col = std::max(x0, 0); col < std::min(x0 + r, SCREENWIDTH); ++col)
    {
        pixel_t *column = dest_screen + static_cast<size_t>(col) * SCREENHEIGHT;
        for (int row = std::max(y0, 0); row < std::min(y0 + r, SCREENHEIGHT); ++row)
        {
            column[row] = op(column[row]);
        }
    }
}

// Darkens the shadow first, then blends the glyph over the result. Expects dest_screen to be set
// and a to be 1..254, which M_WriteTextFade checks; the colour translation comes from
// dp_translation.
static void DrawFadedGlyph(int x, int y, const patch_t *glyph, unsigned a)
{
    const int left = x - glyph->leftoffset;
    const int top = y - glyph->topoffset;
    const int r = vid_resolution < 1 ? 1 : vid_resolution;
    // The shadow lies one block of screen pixels below.
    V_MarkPatchWritten(static_cast<int64_t>(r) * top, glyph, r);
    if (msg_text_shadows)
    {
        // The shadow fades along with the text: the factor moves from 255 towards shadow_alpha as
        // a grows. With a shadow_alpha of 128 and a = 127 it is 255 - 127 * 127 / 255 = 192.
        const unsigned f = 255 - (255 - shadow_alpha) * a / 255;
        ForEachGlyphPixel(glyph, [&](int c, int row, uint8_t) {
            // One screen pixel right of and below each glyph pixel.
            const int x0 = r * (left + c + WIDESCREENDELTA) + r;
            // The shift is a whole block of r screen pixels on both axes, so the shadow falls on
            // the next 320x200 pixel diagonally.
            const int y0 = r * (top + row) + r;
            for (int col = std::max(x0, 0); col < std::min(x0 + r, SCREENWIDTH); ++col)
            {
                pixel_t *column = dest_screen + static_cast<size_t>(col) * SCREENHEIGHT;
                for (int sy = std::max(y0, 0); sy < std::min(y0 + r, SCREENHEIGHT); ++sy)
                {
                    column[sy] = Shade(column[sy], f);
                }
            }
        });
    }
    const uint8_t *translation = dp_translation;
    ForEachGlyphPixel(glyph, [&](int c, int row, uint8_t index) {
        const pixel_t colour = pal_color[translation != nullptr ? translation[index] : index];
        ForEachScreenPixel(left + c, top + row,
                           [&](pixel_t screen) { return Blend(screen, colour, a); });
    });
}

// Takes its translation from dp_translation, which the caller sets beforehand, rather than from a
// parameter. Full opacity goes to M_WriteText, as Blend works only below 255; at 0 or less,
// nothing is drawn.
void M_WriteTextFade(int x, int y, const char *text, int opacity)
{
    if (opacity >= 255)
    {
        M_WriteText(x, y, text, dp_translation);
        return;
    }
    if (text == nullptr || opacity <= 0 || dest_screen == nullptr)
    {
        dp_translation = nullptr;
        return;
    }
    const int edge = RightEdge();
    int cx = x;
    int cy = y;
    for (const char *p = text; *p != '\0'; ++p)
    {
        if (*p == '\n')
        {
            cx = x;
            cy += 12;
            continue;
        }
        const patch_t *glyph = Glyph(*p);
        if (glyph != nullptr)
        {
            if (cx + glyph->width > edge)
            {
                break;
            }
            DrawFadedGlyph(cx, cy, glyph, static_cast<unsigned>(opacity));
        }
        cx += Advance(glyph);
    }
    dp_translation = nullptr;
}

// ---- Thermometers and footers ----

static const patch_t *Picture(const char *name)
{
    return V_CacheOptionalPatchName(DEH_String(name), PU_CACHE);
}

// The pieces are 8 units apart: the left end at x, then the steps, then the right end. For x = 46
// and 15 steps the middles run from 54 to 166 and the right end is at 174. The bar is brightened
// when its row is the selected one and highlighting is on.
void M_DrawThermo(int x, int y, int steps, int value, int row)
{
    const uint8_t *translation = row == itemOn && menu_highlight ? V_Cr(CR_MENU_BRIGHT2) : nullptr;
    dp_translation = translation;
    V_DrawShadowedPatchOptional(x, y, Picture("M_THERML"));
    const patch_t *middle = Picture("M_THERMM");
    for (int i = 1; i <= steps; ++i)
    {
        dp_translation = translation;
        V_DrawShadowedPatchOptional(x + 8 * i, y, middle);
    }
    dp_translation = translation;
    V_DrawShadowedPatchOptional(x + 8 + 8 * steps, y, Picture("M_THERMR"));
    // A value beyond the scale leaves the knob on the last step: 255 on 15 steps gives 14, drawn
    // at 46 + 8 + 112 = 166. The inner max keeps the upper bound from going below 0, which
    // std::clamp does not allow.
    const int knob = std::clamp(value, 0, std::max(steps - 1, 0));
    dp_translation = translation;
    V_DrawPatch(x + 8 + 8 * knob, y, Picture("M_THERMO"));
    dp_translation = nullptr;
}

void M_DrawScrollPages(int x, int y, int row, const char *pages)
{
    // The footer glows with the given row. A row outside the page is never used as an index and
    // counts as fade 0.
    const int fade = row >= 0 && row < currentMenu->numitems ? currentMenu->menuitems[row].fade : 0;
    const int a = M_FadeOpacity(fade);
    M_WriteTextGlow(x, y, "< SCROLL PAGES >", V_Cr(CR_LIGHTGRAY), V_Cr(CR_LIGHTGRAY_BRIGHT), a);
    char text[32];
    M_snprintf(text, sizeof(text), "PAGE %s", pages);
    // Right-aligned, leaving the same margin on the right of the 320 space as the page has on its
    // left.
    M_WriteTextGlow(320 - currentMenu->x - M_StringWidth(text), y, text, V_Cr(CR_GRAY),
                    V_Cr(CR_GRAY_BRIGHT), a);
}

// ---- The layers ----

static void FillWithFlat(const char *name)
{
    // Data without the flat leaves the screen as it is.
    const int lump = W_OptionalLump(name);
    if (lump < 0)
    {
        return;
    }
    // A short lump still tiles, padded.
    uint8_t flat[R_FLAT_BYTES];
    R_CopyFlat(lump, W_CacheLumpNum(lump, PU_CACHE), flat);
    V_FillFlat(0, SCREENHEIGHT, SCREENWIDTH, flat, I_VideoBuffer);
}

void M_DrawFlatBackground()
{
    // The flat covers the full height of the screen, the status bar's area included, so the bar
    // has to be redrawn.
    st_fullupdate = 1;
    FillWithFlat(DEH_String("FLOOR4_8"));
}

static void DrawMessage()
{
    const int height = hu_font[0] != nullptr ? hu_font[0]->height : 8;
    const char *text = messageString != nullptr ? messageString : "";
    int lines = 1;
    for (const char *p = text; *p != '\0'; ++p)
    {
        lines += *p == '\n';
    }
    // Centres the block on row 100: three lines of height 8 start at 100 - 12 = 88.
    int y = 100 - height * lines / 2;

    // A line is cut at 79 characters; a last line without a newline goes
    // on in the next row.
    size_t start = 0;
    const size_t length = strlen(text);
    while (start < length)
    {
        char line[MESSAGE_LINE + 1];
        const char *newline = strchr(text + start, '\n');
        size_t count;
        if (newline != nullptr)
        {
            count = static_cast<size_t>(newline - (text + start));
            // The copy size includes the terminator, hence the + 1. An empty line copies nothing
            // but still takes a row.
            M_StringCopy(line, text + start, std::min(count, size_t{MESSAGE_LINE}) + 1);
            // Steps over the whole line and its newline, so characters past the 79th are dropped
            // here.
            start += count + 1;
        }
        else
        {
            M_StringCopy(line, text + start, sizeof(line));
            // Moves on only by what was copied, so the rest of a long last line comes in the next
            // pass. At least one character is left at this point, so the loop always advances.
            start += strlen(line);
        }
        M_WriteText(160 - M_StringWidth(line) / 2, y, line, nullptr);
        y += height;
    }
}

static void DrawPage()
{
    const menu_t *page = currentMenu;
    // The page's own drawing comes first, so the cursor and the item names lie on top of it.
    if (page->routine != nullptr)
    {
        page->routine();
    }

    // Small-font pages write their item names as text; on the others the names are those of
    // pictures. In both layouts an item with an empty name draws nothing but keeps its row, so the
    // cursor can be placed by the item's index alone.
    if (page->smallfont)
    {
        if (itemOn != -1)
        {
            // In mode 1 the glow follows cursor_tics and is solid from 15 on, as 15 * 17 = 255. In
            // the other modes it blinks between two strengths together with whichSkull.
            const int opacity = menu_highlight == 1   ? cursor_tics * 17
                                : menu_highlight == 0 ? (whichSkull ? 50 : 200)
                                                      : (whichSkull ? 100 : 200);
            M_WriteTextGlow(page->x - 10, page->y + SMALL_PITCH * itemOn, "*", V_Cr(CR_MENU_DARK4),
                            V_Cr(CR_MENU_BRIGHT5), opacity);
        }
        for (int i = 0; i < page->numitems; ++i)
        {
            const menuitem_t &item = page->menuitems[i];
            if (item.name != nullptr && item.name[0] != '\0')
            {
                M_WriteTextGlow(page->x, page->y + SMALL_PITCH * i, item.name, nullptr,
                                V_Cr(CR_MENU_BRIGHT5), M_FadeOpacity(item.fade));
            }
        }
        return;
    }

    if (itemOn != -1)
    {
        V_DrawShadowedPatchOptional(page->x - 32, page->y + LUMP_PITCH * itemOn - 5,
                                    Picture(skullName[whichSkull & 1]));
    }
    for (int i = 0; i < page->numitems; ++i)
    {
        const menuitem_t &item = page->menuitems[i];
        const char *name = DEH_String(item.name);
        if (name == nullptr || name[0] == '\0')
        {
            continue;
        }
        const patch_t *patch = V_CacheOptionalPatchName(name, PU_CACHE);
        const int y = page->y + LUMP_PITCH * i;
        V_DrawShadowedPatchOptional(page->x, y, patch);
        // A second copy goes over the plain picture at the row's fade opacity, recoloured only
        // while a fade is running.
        dp_translation = item.fade > 0 ? V_Cr(CR_MENU_BRIGHT5) : nullptr;
        V_DrawFadePatch(page->x, y, patch, M_FadeOpacity(item.fade));
        dp_translation = nullptr;
    }
}

// Works from back to front: shading, flat, then either the message or the page. A message ends the
// drawing, so the page is not drawn beneath it.
void M_Drawer()
{
    if (menuactive)
    {
        // shade_wait is a game-clock time that the display page sets 35 tics ahead when a colour
        // changes. Set at tic 1000, it holds the shading off through 1035.
        if (dp_menu_shading != 0 && I_GetTime() > shade_wait && I_VideoBuffer != nullptr)
        {
            V_ShadeRect(0, 0, SCREENWIDTH, SCREENHEIGHT,
                        I_ShadeFactor[std::clamp(dp_menu_shading, 0, NUM_SHADE_FACTORS - 1)]);
        }
        st_fullupdate = 1;
    }

    if (messageFillBG && I_VideoBuffer != nullptr)
    {
        FillWithFlat(DEH_String("FLOOR4_8"));
    }

    if (messageToPrint)
    {
        DrawMessage();
        return;
    }

    if (menuactive)
    {
        DrawPage();
    }
    else
    {
        // Reached only with neither a menu nor a message up; a message leaves the flag as it was.
        menu_mouse_allow = 0;
    }
}
