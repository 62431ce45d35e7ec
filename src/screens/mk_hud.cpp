// The widget font and the clock texts of the widgets.
// Depends on: the lump directory and cache, the 2D drawer, string helpers.

#include "mk_hud.h"

#include <cctype>
#include <ctime>
#include <vector>

#include "m_misc.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Built-in glyphs ----

static constexpr int FONT_FIRST = 33;
// Covers codes 33 to 126, so glyph_rows needs exactly one entry per code, in code order.
static constexpr int FONT_COUNT = 94;
// One column wider than the drawn 4, which leaves room for the shadow of the rightmost pixels.
static constexpr int GLYPH_WIDTH = 5;
static constexpr int GLYPH_HEIGHT = 7;
// Advance for codes without a glyph, the space (32) among them.
static constexpr int NO_GLYPH_ADVANCE = 4;
static constexpr uint8_t GLYPH_COLOUR = 176;
// Must differ from GLYPH_COLOUR, since GlyphPixels tells letter pixels from shadow by value.
static constexpr uint8_t GLYPH_SHADOW = 0;

// Each glyph is 5 rows of 4 columns, '#' set, read top to bottom; it is
// drawn at rows 1..5 of the 5 x 7 picture with a shadow one pixel to the
// right and below.
static constexpr const char *glyph_rows[FONT_COUNT] = {
    ".#.. .#.. .#.. .... .#..",  // !
    "#.#. #.#. .... .... ....",  // "
    "#.#. #### #.#. #### #.#.",  // #
    ".### ##.. .##. ..## ###.",  // $
    "#..# ..#. .#.. #... #..#",  // %
    ".#.. #.#. .#.. #.#. .#.#",  // &
    ".#.. .#.. .... .... ....",  // '
    "..#. .#.. .#.. .#.. ..#.",  // (
    ".#.. ..#. ..#. ..#. .#..",  // )
    ".... #.#. .#.. #.#. ....",  // *
    ".... .#.. ###. .#.. ....",  // +
    ".... .... .... .#.. #...",  // ,
    ".... .... ###. .... ....",  // -
    ".... .... .... .... .#..",  // .
    "...# ..#. .#.. .#.. #...",  // /
    "###. #.#. #.#. #.#. ###.",  // 0
    ".#.. ##.. .#.. .#.. ###.",  // 1
    "###. ..#. ###. #... ###.",  // 2
    "###. ..#. .##. ..#. ###.",  // 3
    "#.#. #.#. ###. ..#. ..#.",  // 4
    "###. #... ###. ..#. ###.",  // 5
    "###. #... ###. #.#. ###.",  // 6
    "###. ..#. ..#. .#.. .#..",  // 7
    "###. #.#. ###. #.#. ###.",  // 8
    "###. #.#. ###. ..#. ###.",  // 9
    ".... .#.. .... .#.. ....",  // :
    ".... .#.. .... .#.. #...",  // ;
    "..#. .#.. #... .#.. ..#.",  // <
    ".... ###. .... ###. ....",  // =
    "#... .#.. ..#. .#.. #...",  // >
    "###. ..#. .##. .... .#..",  // ?
    ".##. #..# #.## #... .##.",  // @
    ".#.. #.#. ###. #.#. #.#.",  // A
    "##.. #.#. ##.. #.#. ##..",  // B
    ".##. #... #... #... .##.",  // C
    "##.. #.#. #.#. #.#. ##..",  // D
    "###. #... ##.. #... ###.",  // E
    "###. #... ##.. #... #...",  // F
    ".##. #... #.#. #.#. .##.",  // G
    "#.#. #.#. ###. #.#. #.#.",  // H
    "###. .#.. .#.. .#.. ###.",  // I
    "..#. ..#. ..#. #.#. .#..",  // J
    "#..# #.#. ##.. #.#. #..#",  // K
    "#... #... #... #... ###.",  // L
    "#..# #### #..# #..# #..#",  // M
    "#..# ##.# #.## #..# #..#",  // N
    ".##. #..# #..# #..# .##.",  // O
    "##.. #.#. ##.. #... #...",  // P
    ".##. #..# #..# #.#. .#.#",  // Q
    "##.. #.#. ##.. #.#. #.#.",  // R
    ".##. #... .#.. ..#. ##..",  // S
    "###. .#.. .#.. .#.. .#..",  // T
    "#.#. #.#. #.#. #.#. ###.",  // U
    "#.#. #.#. #.#. #.#. .#..",  // V
    "#..# #..# #..# #### #..#",  // W
    "#.#. #.#. .#.. #.#. #.#.",  // X
    "#.#. #.#. .#.. .#.. .#..",  // Y
    "###. ..#. .#.. #... ###.",  // Z
    ".##. .#.. .#.. .#.. .##.",  // [
    "#... .#.. .#.. ..#. ...#",  // backslash
    ".##. ..#. ..#. ..#. .##.",  // ]
    ".#.. #.#. .... .... ....",  // ^
    ".... .... .... .... ####",  // _
    "#... .#.. .... .... ....",  // `
    // Lower case is drawn upper-cased; these glyphs repeat the capitals
    // so that the set is complete without lumps.
    ".#.. #.#. ###. #.#. #.#.",  // a
    "##.. #.#. ##.. #.#. ##..",  // b
    ".##. #... #... #... .##.",  // c
    "##.. #.#. #.#. #.#. ##..",  // d
    "###. #... ##.. #... ###.",  // e
    "###. #... ##.. #... #...",  // f
    ".##. #... #.#. #.#. .##.",  // g
    "#.#. #.#. ###. #.#. #.#.",  // h
    "###. .#.. .#.. .#.. ###.",  // i
    "..#. ..#. ..#. #.#. .#..",  // j
    "#..# #.#. ##.. #.#. #..#",  // k
    "#... #... #... #... ###.",  // l
    "#..# #### #..# #..# #..#",  // m
    "#..# ##.# #.## #..# #..#",  // n
    ".##. #..# #..# #..# .##.",  // o
    "##.. #.#. ##.. #... #...",  // p
    ".##. #..# #..# #.#. .#.#",  // q
    "##.. #.#. ##.. #.#. #.#.",  // r
    ".##. #... .#.. ..#. ##..",  // s
    "###. .#.. .#.. .#.. .#..",  // t
    "#.#. #.#. #.#. #.#. ###.",  // u
    "#.#. #.#. #.#. #.#. .#..",  // v
    "#..# #..# #..# #### #..#",  // w
    "#.#. #.#. .#.. #.#. #.#.",  // x
    "#.#. #.#. .#.. .#.. .#..",  // y
    "###. ..#. .#.. #... ###.",  // z
    "..#. .#.. ##.. .#.. ..#.",  // {
    ".#.. .#.. .#.. .#.. .#..",  // |
    "#... .#.. .##. .#.. #...",  // }
    ".... .#.# #.#. .... ....",  // ~
};

// Built-in pictures in the picture format, made from glyph_rows on first
// use.
static std::vector<uint8_t> builtin_glyphs[FONT_COUNT];
// The glyph of each code 33..126: a lump of the data or the built-in one.
static const patch_t *nyxo_font[FONT_COUNT];

// Appends the low byte first, the byte order of the picture format whatever the host's own order
// is.
static void AppendInt16LE(std::vector<uint8_t> &bytes, int value)
{
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

// Overwrites four bytes that must already exist at that position; the vector is not grown here.
static void PutInt32LE(std::vector<uint8_t> &bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
    {
        bytes[at + static_cast<size_t>(i)] = static_cast<uint8_t>(value >> (8 * i));
    }
}

// The 5 x 7 picture of glyph n: palette index per pixel, -1 transparent.
static void GlyphPixels(int n, int pixels[GLYPH_HEIGHT][GLYPH_WIDTH])
{
    for (int r = 0; r < GLYPH_HEIGHT; ++r)
    {
        for (int c = 0; c < GLYPH_WIDTH; ++c)
        {
            pixels[r][c] = -1;
        }
    }
    const char *rows = glyph_rows[n];
    for (int r = 0; r < 5; ++r)
    {
        for (int c = 0; c < 4; ++c)
        {
            // The stride is 5 because a space follows each group of 4 columns: row 2, column 1 is
            // character 11.
            if (rows[r * 5 + c] == '#')
            {
                pixels[r + 1][c] = GLYPH_COLOUR;
            }
        }
    }
    // Shadow pass. Only letter pixels cast a shadow, because the test asks for GLYPH_COLOUR and
    // not for any opaque pixel, and a letter pixel is never overwritten. For the full stop, the
    // pixel at row 5, column 1 puts a shadow at row 6, column 2.
    for (int r = GLYPH_HEIGHT - 1; r >= 1; --r)
    {
        for (int c = GLYPH_WIDTH - 1; c >= 1; --c)
        {
            if (pixels[r][c] != GLYPH_COLOUR && pixels[r - 1][c - 1] == GLYPH_COLOUR)
            {
                pixels[r][c] = GLYPH_SHADOW;
            }
        }
    }
}

// Encodes glyph n as a picture on the first call and returns the same bytes afterwards; a
// non-empty vector marks it as built. The layout is four 16-bit header values (width, height and
// two zero offsets), a table with one 32-bit offset per column, then the posts of each column.
static const patch_t *BuiltinGlyph(int n)
{
    std::vector<uint8_t> &bytes = builtin_glyphs[n];
    if (bytes.empty())
    {
        int pixels[GLYPH_HEIGHT][GLYPH_WIDTH];
        GlyphPixels(n, pixels);
        AppendInt16LE(bytes, GLYPH_WIDTH);
        AppendInt16LE(bytes, GLYPH_HEIGHT);
        AppendInt16LE(bytes, 0);
        AppendInt16LE(bytes, 0);
        // Makes room for the column table now; each entry is filled in below, once the start of
        // its column is known.
        bytes.resize(PATCH_HEADER_SIZE + 4 * GLYPH_WIDTH);
        for (int c = 0; c < GLYPH_WIDTH; ++c)
        {
            // The current size is where this column's first byte will go, counted from the start
            // of the picture.
            PutInt32LE(bytes, PATCH_HEADER_SIZE + 4 * static_cast<size_t>(c),
                       static_cast<uint32_t>(bytes.size()));
            int r = 0;
            while (r < GLYPH_HEIGHT)
            {
                if (pixels[r][c] < 0)
                {
                    ++r;
                    continue;
                }
                const int top = r;
                // Letter and shadow pixels that touch vertically share one post, as both have
                // values of 0 or more.
                while (r < GLYPH_HEIGHT && pixels[r][c] >= 0)
                {
                    ++r;
                }
                // A post is its top row, its length, a padding byte, the pixels and another
                // padding byte. Column 1 of the full stop becomes 5, 1, 0, 176, 0, followed by the
                // end mark.
                bytes.push_back(static_cast<uint8_t>(top));
                bytes.push_back(static_cast<uint8_t>(r - top));
                bytes.push_back(0);
                for (int k = top; k < r; ++k)
                {
                    bytes.push_back(static_cast<uint8_t>(pixels[k][c]));
                }
                bytes.push_back(0);
            }
            // Written for blank columns too, whose table entry then points straight at this mark.
            bytes.push_back(POST_END);
        }
    }
    // The pointer stays good because the vector is static and is not touched again once filled.
    return reinterpret_cast<const patch_t *>(bytes.data());
}

// The glyph of a character code, or null when the code has none.
static const patch_t *Glyph(int code)
{
    const int n = code - FONT_FIRST;
    if (n < 0 || n >= FONT_COUNT)
    {
        return nullptr;
    }
    // Falls back to the built-in glyph, so text can be measured and drawn even before
    // MK_LoadWidgetFont has run.
    if (nyxo_font[n] == nullptr)
    {
        nyxo_font[n] = BuiltinGlyph(n);
    }
    return nyxo_font[n];
}

static int UpperCode(char c)
{
    // The cast matters: toupper is undefined for negative values, which a signed char gives for
    // bytes above 127.
    return toupper(static_cast<unsigned char>(c));
}

// ---- Drawing and measuring ----

int MK_FontWidth(const char *text)
{
    int width = 0;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(UpperCode(*p));
        // Has to advance exactly as MK_FontDraw does, or centred text would be off. With the
        // built-in glyphs "A B" measures 5 + 4 + 5 = 14.
        width += glyph != nullptr ? glyph->width : NO_GLYPH_ADVANCE;
    }
    return width;
}

void MK_FontDraw(int x, int y, const char *text, const uint8_t *translation)
{
    // The translation is a global of the patch drawer, so it is set once for the whole string.
    dp_translation = translation;
    for (const char *p = text; *p != '\0'; ++p)
    {
        const patch_t *glyph = Glyph(UpperCode(*p));
        if (glyph == nullptr)
        {
            x += NO_GLYPH_ADVANCE;
            continue;
        }
        V_DrawPatch(x, y, glyph);
        x += glyph->width;
    }
    // Reset so that patches drawn later are not recoloured.
    dp_translation = nullptr;
}

void MK_FontDrawCentered(int y, const char *text, const uint8_t *translation)
{
    if (text[0] == '\0')
    {
        return;
    }
    // Centres on a 320 unit wide screen: a width of 14 starts at 153. Text wider than 320 gets a
    // negative start.
    MK_FontDraw((320 - MK_FontWidth(text)) / 2, y, text, translation);
}

// Fills the whole glyph table from lumps named by decimal code, DIG033 for the exclamation mark up
// to DIG126. Calling it again replaces entries that Glyph had filled with built-in pictures.
void MK_LoadWidgetFont()
{
    for (int n = 0; n < FONT_COUNT; ++n)
    {
        // Eight characters of a lump name and the terminator.
        char name[9];
        M_snprintf(name, sizeof(name), "DIG%03d", n + FONT_FIRST);
        const int lump = W_CheckNumForName(name);
        // A glyph the data lacks or holds damaged is drawn from the built-in font.
        patch_t *glyph = V_CacheOptionalPatchNum(lump, PU_STATIC);
        // The table keeps this pointer, which is why the lump is cached as PU_STATIC and not at a
        // purgeable level.
        nyxo_font[n] = V_IsEmptyPatch(glyph) ? BuiltinGlyph(n) : glyph;
    }
}

// ---- Clock texts ----

void MK_FormatClock(char *buffer, size_t size, int tics, bool fraction)
{
    // At 35 tics per second a minute is 2100 tics and an hour 126000. For 129500 tics this gives 1
    // hour, 1 minute and 40 seconds, shown without fraction as 01:01:40.
    const int hours = tics / 126000;
    const int minutes = (tics / 2100) % 60;
    const int seconds = (tics / 35) % 60;
    const int hundredths = ((tics % 35) * 100 + 35) / 70;
    if (fraction)
    {
        if (hours != 0)
        {
            M_snprintf(buffer, size, "%02i:%02i:%02i.%02i", hours, minutes, seconds, hundredths);
        }
        else
        {
            M_snprintf(buffer, size, "%02i:%02i.%02i", minutes, seconds, hundredths);
        }
    }
    else if (hours != 0)
    {
        M_snprintf(buffer, size, "%02i:%02i:%02i", hours, minutes, seconds);
    }
    else
    {
        M_snprintf(buffer, size, "%02i:%02i", minutes, seconds);
    }
}

// Writes the time with decimal seconds and returns the whole hours, which tells the caller whether
// the longer layout with an hours field was used.
int MK_FormatDemoClock(char *buffer, size_t size, int tics)
{
    const int hours = tics / 126000;
    // Seconds within the current minute. The largest remainder, 2099, gives 59.97, so rounding to
    // two places never shows 60.00.
    const float seconds = static_cast<float>(tics % 2100) / 35.0f;
    if (hours != 0)
    {
        // The width 5 counts the point and both decimals, so 5 seconds prints as 05.00. The
        // minutes have the full hours taken off.
        M_snprintf(buffer, size, "%02i:%02i:%05.02f", hours, tics / 2100 - 60 * hours,
                   static_cast<double>(seconds));
    }
    else
    {
        // Below one hour the total minutes stay under 60 and need no reduction: 2170 tics print as
        // 01:02.00.
        M_snprintf(buffer, size, "%02i:%05.02f", tics / 2100, static_cast<double>(seconds));
    }
    return hours;
}

void MK_FormatLocalTime(char *buffer, size_t size, int style)
{
    const time_t now = time(nullptr);
    struct tm local = {};
    // Fills the local struct, unlike localtime, which returns a shared static one.
    localtime_r(&now, &local);
    if (style == 1)
    {
        // Hours 0 and 12 both show as 12, and 15 shows as 3. Any style other than 1 takes the
        // 24-hour branch.
        const int hour12 = local.tm_hour % 12 == 0 ? 12 : local.tm_hour % 12;
        M_snprintf(buffer, size, "%d:%02d %s", hour12, local.tm_min,
                   local.tm_hour < 12 ? "AM" : "PM");
    }
    else
    {
        M_snprintf(buffer, size, "%d:%02d", local.tm_hour, local.tm_min);
    }
}

// ---- Crosshairs: 7 x 7 pictures ----

static constexpr int XHAIR_SIZE = 7;
static constexpr uint8_t XHAIR_COLOUR = 176;

// '#' marks a drawn pixel; rows from the top.
static constexpr const char *xhair_masks[MK_NUM_XHAIRS][XHAIR_SIZE] = {
    {"   #   ", "   #   ", "       ", "##   ##", "       ", "   #   ", "   #   "},  // cross
    {"   #   ", "   #   ", "   #   ", "### ###", "   #   ", "   #   ", "   #   "},  // second cross
    {"#     #", " #   # ", "       ", "       ", "       ", " #   # ", "#     #"},  // x
    {"  ###  ", " #   # ", "#     #", "#     #", "#     #", " #   # ", "  ###  "},  // circle
    {"       ", "       ", "       ", "   ####", "   #   ", "   #   ", "   #   "},  // angle
    {"       ", "       ", "   #   ", "  # #  ", " #   # ", "#######", "       "},  // triangle
    {"       ", "       ", "       ", "   #   ", "       ", "       ", "       "},  // dot
};

// Column-post pictures made from the masks, one post per run of pixels.
static std::vector<uint8_t> xhair_pictures[MK_NUM_XHAIRS];

// Encodes mask n in the same column layout as BuiltinGlyph, but with a single colour and no
// shadow.
static void BuildXhair(int n)
{
    std::vector<uint8_t> &pic = xhair_pictures[n];
    pic.clear();
    const int16_t header[4] = {XHAIR_SIZE, XHAIR_SIZE, 0, 0};
    for (int16_t v : header)
    {
        pic.push_back(static_cast<uint8_t>(v));
        pic.push_back(static_cast<uint8_t>(v >> 8));
    }
    const size_t table = pic.size();
    // Reserves the column table behind the 8 header bytes; with 7 columns the first post data
    // starts at offset 36.
    pic.resize(table + 4 * XHAIR_SIZE);
    for (int x = 0; x < XHAIR_SIZE; ++x)
    {
        const uint32_t offset = static_cast<uint32_t>(pic.size());
        for (int i = 0; i < 4; ++i)
        {
            pic[table + 4 * x + i] = static_cast<uint8_t>(offset >> (8 * i));
        }
        int y = 0;
        while (y < XHAIR_SIZE)
        {
            if (xhair_masks[n][y][x] != '#')
            {
                ++y;
                continue;
            }
            int length = 0;
            // Measures one vertical run, which becomes one post. The middle column of the first
            // cross has two: top 0, length 2 and top 5, length 2.
            while (y + length < XHAIR_SIZE && xhair_masks[n][y + length][x] == '#')
            {
                ++length;
            }
            pic.push_back(static_cast<uint8_t>(y));
            pic.push_back(static_cast<uint8_t>(length));
            pic.push_back(0);
            pic.insert(pic.end(), length, XHAIR_COLOUR);
            pic.push_back(0);
            y += length;
        }
        // Ends the column; for a blank one this is its only byte.
        pic.push_back(0xff);
    }
}

// Builds the picture on first use and keeps it, so the returned pointer stays usable. The index is
// not checked: n must be from 0 to MK_NUM_XHAIRS - 1.
const patch_t *MK_Crosshair(int n)
{
    if (xhair_pictures[n].empty())
    {
        BuildXhair(n);
    }
    return reinterpret_cast<const patch_t *>(xhair_pictures[n].data());
}
