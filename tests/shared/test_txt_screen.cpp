// The text screen: fonts and the painting of cells, blinking, writing and
// scrolling, UTF-8 and the code page, clipped strings, key codes from SDL
// events, key names, waiting for input and the bounded formatted print.

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>
#include <set>
#include <string>
#include <vector>

#include "text_screen.h"
#include "textscreen/txt_font.h"

namespace
{

// ---- Fonts ----

struct font_case_t
{
    const char *env;
    const txt_font_t *font;
    int image_w, image_h;
};

void PrintTo(const font_case_t &c, std::ostream *os)
{
    *os << c.env;
}

class FontChoice : public ::testing::TestWithParam<font_case_t>
{
};

// Each font paints a cell with its own glyph bits: set pixels in the
// foreground colour, clear ones in the background colour.
TEST_P(FontChoice, PaintsCellsWithTheChosenFont)
{
    const font_case_t &c = GetParam();
    setenv("TEXTSCREEN_FONT", c.env, 1);
    ASSERT_EQ(TXT_Init(), 1) << SDL_GetError();
    unsetenv("TEXTSCREEN_FONT");

    EXPECT_EQ(TXT_ScreenImageWidth(), c.image_w);
    EXPECT_EQ(TXT_ScreenImageHeight(), c.image_h);
    ASSERT_EQ(TXT_FontWidth(), static_cast<int>(c.font->w));
    ASSERT_EQ(TXT_FontHeight(), static_cast<int>(c.font->h));

    // Yellow on blue at cell 3, 2; a full block and a line elsewhere.
    const int glyphs[][3] = {{'A', 3, 2}, {0xDB, 10, 5}, {0xC4, 79, 24}, {0xB1, 0, 0}};
    for (const auto &g : glyphs)
    {
        screendata[(g[2] * 80 + g[1]) * 2] = static_cast<uint8_t>(g[0]);
        screendata[(g[2] * 80 + g[1]) * 2 + 1] = 0x1E;
    }
    TXT_RenderCells(0);

    const int w = TXT_FontWidth();
    const int h = TXT_FontHeight();
    for (const auto &g : glyphs)
    {
        int set = 0;
        for (int y = 0; y < h; ++y)
        {
            for (int x = 0; x < w; ++x)
            {
                const bool on = TXT_GlyphPixel(c.font, g[0], x, y);
                set += on;
                ASSERT_EQ(TXT_SurfacePixel(g[1] * w + x, g[2] * h + y), on ? 14 : 1)
                    << "glyph " << g[0] << " pixel " << x << "," << y;
            }
        }
        if (g[0] == 0xDB)
        {
            EXPECT_EQ(set, w * h);
        }
        if (g[0] == 0xB1)
        {
            EXPECT_EQ(set, w * h / 2);
        }
    }
    // A cleared cell (character 0, attribute 0) is all black.
    EXPECT_EQ(TXT_SurfacePixel(40 * w + 1, 12 * h + 1), 0);
    TXT_Shutdown();
}

INSTANTIATE_TEST_SUITE_P(
    TextScreen, FontChoice,
    ::testing::Values(font_case_t{"small", &small_font, 320, 200},
                      font_case_t{"normal", &normal_font, 640, 400},
                      font_case_t{"large", &large_font, 1280, 800},
                      // Unknown names follow the display: the dummy display
                      // is large enough for the normal font.
                      font_case_t{"huge", &normal_font, 640, 400}));

// Every printable character is drawn, and no two look the same.
TEST(TextFonts, PrintableGlyphsAreDrawnAndDistinct)
{
    for (const txt_font_t *font : {&small_font, &normal_font, &large_font})
    {
        std::set<std::vector<bool>> seen;
        for (int c = 0x21; c <= 0x7E; ++c)
        {
            std::vector<bool> bits;
            for (unsigned int y = 0; y < font->h; ++y)
            {
                for (unsigned int x = 0; x < font->w; ++x)
                {
                    bits.push_back(TXT_GlyphPixel(font, c, static_cast<int>(x),
                                                  static_cast<int>(y)));
                }
            }
            EXPECT_NE(std::count(bits.begin(), bits.end(), true), 0)
                << font->name << " glyph " << c;
            EXPECT_TRUE(seen.insert(bits).second) << font->name << " glyph " << c;
        }
    }
}

// Box-drawing characters reach the cell edge on every side where they have
// an arm (with one or two lines), and nowhere else, so that frames join up.
TEST(TextFonts, BoxDrawingArmsMeetTheCellEdges)
{
    struct arms_t
    {
        int c;
        int up, down, left, right;
    };
    const arms_t cases[] = {
        {0xB3, 1, 1, 0, 0}, {0xBA, 2, 2, 0, 0}, {0xC4, 0, 0, 1, 1}, {0xCD, 0, 0, 2, 2},
        {0xDA, 0, 1, 0, 1}, {0xBF, 0, 1, 1, 0}, {0xC0, 1, 0, 0, 1}, {0xD9, 1, 0, 1, 0},
        {0xC3, 1, 1, 0, 1}, {0xB4, 1, 1, 1, 0}, {0xC5, 1, 1, 1, 1}, {0xCE, 2, 2, 2, 2},
        {0xC9, 0, 2, 0, 2}, {0xBC, 2, 0, 2, 0}, {0xD8, 1, 1, 2, 2}, {0xD7, 2, 2, 1, 1},
        {0xB5, 1, 1, 2, 0}, {0xD6, 0, 2, 0, 1},
    };
    for (const txt_font_t *font : {&small_font, &normal_font, &large_font})
    {
        const int w = static_cast<int>(font->w);
        const int h = static_cast<int>(font->h);
        for (const arms_t &a : cases)
        {
            int top = 0, bottom = 0, left = 0, right = 0;
            for (int x = 0; x < w; ++x)
            {
                top += TXT_GlyphPixel(font, a.c, x, 0);
                bottom += TXT_GlyphPixel(font, a.c, x, h - 1);
            }
            for (int y = 0; y < h; ++y)
            {
                left += TXT_GlyphPixel(font, a.c, 0, y);
                right += TXT_GlyphPixel(font, a.c, w - 1, y);
            }
            // The large font doubles every line.
            const int k = font == &large_font ? 2 : 1;
            EXPECT_EQ(top, a.up * k) << font->name << " " << a.c;
            EXPECT_EQ(bottom, a.down * k) << font->name << " " << a.c;
            // Four pixels leave no room for a double vertical line away
            // from the cell's sides.
            if (font != &small_font)
            {
                EXPECT_EQ(left, a.left * k) << font->name << " " << a.c;
                EXPECT_EQ(right, a.right * k) << font->name << " " << a.c;
            }
        }
    }
    // The corner of a double frame is closed: the outer lines meet.
    // Normal font: double lines at columns 2 and 4, rows 6 and 8.
    for (const auto &p : {std::pair{2, 6}, {3, 6}, {2, 7}, {4, 8}, {5, 8}})
    {
        EXPECT_TRUE(TXT_GlyphPixel(&normal_font, 0xC9, p.first, p.second));
    }
    for (const auto &p : {std::pair{3, 7}, {4, 7}, {3, 8}, {1, 6}, {2, 5}})
    {
        EXPECT_FALSE(TXT_GlyphPixel(&normal_font, 0xC9, p.first, p.second));
    }
}

// ---- Painting and writing ----

class TextScreen : public TextScreenTest
{
};

// A blinking cell shows its character in the odd quarter seconds only.
TEST_F(TextScreen, BlinkingCellsShowEveryOtherQuarterSecond)
{
    screendata[0] = 0xDB;
    screendata[1] = 0x9E;  // blinking yellow on blue
    const struct
    {
        uint32_t ms;
        int colour;
    } steps[] = {{0, 1}, {249, 1}, {250, 14}, {499, 14}, {500, 1}, {750, 14}};
    for (const auto &s : steps)
    {
        TXT_RenderCells(s.ms);
        EXPECT_EQ(TXT_SurfacePixel(3, 3), s.colour) << s.ms;
    }
}

TEST_F(TextScreen, WritingPastTheLastCellScrollsUp)
{
    TXT_FGColor(TXT_COLOR_YELLOW);
    TXT_BGColor(TXT_COLOR_BLUE);
    TXT_GotoXY(5, 1);
    TXT_PutSymbol('Q');
    TXT_GotoXY(79, 24);
    TXT_PutSymbol('Z');

    int x, y;
    TXT_GetXY(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 24);
    EXPECT_EQ(CellChar(5, 0), 'Q');
    EXPECT_EQ(CellChar(79, 23), 'Z');
    EXPECT_EQ(CellAttr(79, 23), 0x1E);
    for (int column = 0; column < 80; ++column)
    {
        ASSERT_EQ(CellChar(column, 24), ' ');
        ASSERT_EQ(CellAttr(column, 24), 0x1E);
    }
}

TEST_F(TextScreen, BlinkingBackgroundSetsTheTopAttributeBit)
{
    TXT_FGColor(TXT_COLOR_YELLOW);
    TXT_BGColor(TXT_COLOR_BLUE | TXT_COLOR_BLINKING);
    TXT_GotoXY(0, 0);
    TXT_PutSymbol('x');
    EXPECT_EQ(CellAttr(0, 0), 0x9E);
}

// Code points become code-page bytes; those the code page lacks become the
// inverted question mark; backspace and newline move the cursor.
TEST_F(TextScreen, UnicodeCharactersMapToTheCodePage)
{
    TXT_GotoXY(0, 3);
    TXT_DrawString("\xC3\xA9\xE2\x82\xAC\xE2\x95\x94\xCF\x80");  // é € ╔ π
    EXPECT_EQ(CellChar(0, 3), 0x82);
    EXPECT_EQ(CellChar(1, 3), 168);
    EXPECT_EQ(CellChar(2, 3), 0xC9);
    EXPECT_EQ(CellChar(3, 3), 0xE3);

    TXT_GotoXY(4, 6);
    TXT_PutUnicodeChar('\b');
    TXT_PutUnicodeChar('a');
    TXT_GotoXY(0, 7);
    TXT_PutUnicodeChar('\b');
    int x, y;
    TXT_GetXY(&x, &y);
    EXPECT_EQ(x, 0);
    TXT_PutUnicodeChar('\n');
    TXT_GetXY(&x, &y);
    EXPECT_EQ(y, 8);
    EXPECT_EQ(CellChar(3, 6), 'a');
}

// Drawing stops at the first invalid sequence; the cursor moves by the
// characters decoded, drawn or clipped.
TEST_F(TextScreen, DrawStringStopsAtInvalidUtf8AndClips)
{
    TXT_GotoXY(10, 4);
    TXT_DrawString("ab\xFF" "cd");
    EXPECT_EQ(RowText(10, 4, 4), std::string("ab\0\0", 4));
    int x, y;
    TXT_GetXY(&x, &y);
    EXPECT_EQ(x, 12);
    EXPECT_EQ(y, 4);

    // Past the right edge nothing wraps; off the screen nothing is drawn.
    TXT_GotoXY(78, 5);
    TXT_DrawString("wxyz");
    EXPECT_EQ(RowText(78, 5, 2), "wx");
    EXPECT_EQ(CellChar(0, 6), 0);
    TXT_GetXY(&x, &y);
    EXPECT_EQ(x, 82);
    TXT_GotoXY(0, 30);
    TXT_DrawString("nothing");
    TXT_GotoXY(-3, 7);
    TXT_DrawString("abcd");
    EXPECT_EQ(CellChar(0, 7), 'd');
}

TEST(TextUtf8, DecodesValidAndRefusesInvalidSequences)
{
    const struct
    {
        const char *text;
        unsigned int value;
        int advance;
    } cases[] = {
        {"A", 'A', 1},
        {"\xC3\xA9", 0xE9, 2},
        {"\xE2\x95\x94", 0x2554, 3},
        {"\xF0\x9F\x98\x80", 0x1F600, 4},
        {"\xC1\x81", 'A', 2},         // overlong, taken as it comes
        {"\x80", 0, 0},               // continuation byte as lead
        {"\xF8\x88\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xC3", 0, 0},               // cut short by the terminator
        {"\xE2\x95", 0, 0},
        {"\xE2(\xA1", 0, 0},          // bad continuation
        {"", 0, 0},
    };
    for (const auto &c : cases)
    {
        const char *cursor = c.text;
        EXPECT_EQ(TXT_DecodeUTF8(&cursor), c.value) << c.text;
        EXPECT_EQ(cursor - c.text, c.advance) << c.text;
    }
    EXPECT_EQ(TXT_UTF8_Strlen("a\xC3\xA9z"), 3u);
    EXPECT_EQ(TXT_UTF8_Strlen("ab\xC3"), 2u);
}

// The code page maps every byte to a distinct code point, and back.
TEST(TextUtf8, CodePageIsOneToOne)
{
    std::set<unsigned int> seen;
    for (int i = 0; i < 256; ++i)
    {
        EXPECT_TRUE(seen.insert(code_page_to_unicode[i]).second) << i;
        EXPECT_EQ(TXT_CodePageByte(code_page_to_unicode[i]), i);
    }
    EXPECT_EQ(TXT_CodePageByte(0x20AC), -1);
}

// ---- Input ----

TEST_F(TextScreen, KeyAndMouseEventsBecomeKeyCodes)
{
    struct
    {
        void (*push)();
        int expected;
    } const cases[] = {
        {[] { PushKeyDown(SDL_SCANCODE_A, SDLK_a); }, 'a'},
        // Printable keys follow the layout: the key where A is on a US board.
        {[] { PushKeyDown(SDL_SCANCODE_Q, SDLK_a); }, 'a'},
        {[] { PushKeyDown(SDL_SCANCODE_RETURN, SDLK_RETURN); }, 13},
        {[] { PushKeyDown(SDL_SCANCODE_F1, SDLK_F1); }, 187},
        {[] { PushKeyDown(SDL_SCANCODE_UP, SDLK_UP); }, 173},
        {[] { PushKeyDown(SDL_SCANCODE_KP_0, SDLK_KP_0); }, 240},
        {[] { PushKeyDown(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT); }, 182},
        {[] { PushKeyDown(SDL_SCANCODE_RCTRL, SDLK_RCTRL); }, 157},
        {[] { PushKeyDown(SDL_SCANCODE_LALT, SDLK_LALT); }, 184},
        {[] { PushKeyDown(SDL_SCANCODE_LGUI, SDLK_LGUI); }, 0},
        {[] { PushKeyDown(SDL_SCANCODE_MUTE, SDLK_MUTE); }, 0},
        {[] { PushMouseButton(SDL_BUTTON_LEFT); }, 256},
        {[] { PushMouseButton(SDL_BUTTON_RIGHT); }, 257},
        {[] { PushMouseButton(SDL_BUTTON_MIDDLE); }, 258},
        {[] { PushMouseButton(SDL_BUTTON_X1); }, 261},
        {[] { PushMouseButton(14); }, 271},
        // Button 15 would give 272, outside the mouse codes: ignored.
        {[] { PushMouseButton(15); }, -1},
        {[] { PushMouseButton(16); }, -1},
        {[] {
             SDL_Event ev{};
             ev.type = SDL_MOUSEWHEEL;
             ev.wheel.y = 2;
             SDL_PushEvent(&ev);
         },
         259},
        {[] {
             SDL_Event ev{};
             ev.type = SDL_MOUSEWHEEL;
             ev.wheel.y = -1;
             SDL_PushEvent(&ev);
         },
         260},
        {[] {
             SDL_Event ev{};
             ev.type = SDL_QUIT;
             SDL_PushEvent(&ev);
         },
         27},
        {[] {}, -1},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
    {
        cases[i].push();
        EXPECT_EQ(TXT_GetChar(), cases[i].expected) << "case " << i;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }
}

// A mouse move reports 0 once per new cell; moves within a cell are skipped.
TEST_F(TextScreen, MouseMovesReportNewCellsOnly)
{
    SDL_WarpMouseInWindow(TXT_SDLWindow, 8 * 10 + 1, 16 * 5 + 1);
    EXPECT_EQ(TXT_GetChar(), 0);
    int x, y;
    TXT_GetMousePosition(&x, &y);
    EXPECT_EQ(x, 10);
    EXPECT_EQ(y, 5);
    SDL_WarpMouseInWindow(TXT_SDLWindow, 8 * 10 + 6, 16 * 5 + 9);
    EXPECT_EQ(TXT_GetChar(), -1);
    SDL_WarpMouseInWindow(TXT_SDLWindow, 8 * 11, 16 * 5);
    EXPECT_EQ(TXT_GetChar(), 0);
}

TEST_F(TextScreen, KeyNames)
{
    const struct
    {
        int key;
        const char *name;
    } cases[] = {
        {13, "ENTER"}, {27, "ESC"},    {187, "F1"},   {196, "F10"},    {32, "SPACE"},
        {9, "TAB"},    {174, "RIGHT"}, {97, "A"},     {'-', "-"},      {'\\', "\\"},
        // SDL's names too long for the hint come from the table.
        {127, "BACKSP"}, {240, "NUM0"}, {201, "PAGEUP"},
        {300, "?\?300"}, {-5, "?\?-5"},
    };
    for (const auto &c : cases)
    {
        char buffer[10];
        memset(buffer, 'x', sizeof(buffer));
        TXT_GetKeyDescription(c.key, buffer, sizeof(buffer));
        EXPECT_STREQ(buffer, c.name) << c.key;
    }
}

// With a blinking cell on screen a wait without a timeout still ends in
// time for the next blink step; a pending event ends any wait at once.
TEST_F(TextScreen, SleepWakesForBlinkingAndForEvents)
{
    screendata[1] = 0x9E;
    const Uint32 start = SDL_GetTicks();
    TXT_Sleep(0);
    EXPECT_LT(SDL_GetTicks() - start, 2000u);

    screendata[1] = 0x1E;
    PushKeyDown(SDL_SCANCODE_A, SDLK_a);
    const Uint32 again = SDL_GetTicks();
    TXT_Sleep(0);
    EXPECT_LT(SDL_GetTicks() - again, 2000u);
    EXPECT_EQ(TXT_GetChar(), 'a');
}

// ---- Start-up and shutdown with a caller's window ----

// A window and renderer given by the caller are used, left alive, and the
// renderer gets its logical size back.
TEST(TextScreenOwnWindow, CallersWindowSurvivesShutdown)
{
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0);
    SDL_Window *window = SDL_CreateWindow("game", 0, 0, 320, 240, 0);
    ASSERT_NE(window, nullptr);
    SDL_Renderer *renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer, nullptr);
    SDL_RenderSetLogicalSize(renderer, 320, 200);

    TXT_SDLWindow = window;
    TXT_SDLRenderer = renderer;
    ASSERT_EQ(TXT_Init(), 1);
    int w, h;
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    EXPECT_EQ(w, 80 * TXT_FontWidth());
    EXPECT_EQ(h, 25 * TXT_FontHeight());
    TXT_UpdateScreenArea();
    TXT_Shutdown();

    EXPECT_EQ(TXT_SDLWindow, nullptr);
    EXPECT_EQ(screendata, nullptr);
    SDL_RenderGetLogicalSize(renderer, &w, &h);
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 200);
    // Still usable.
    EXPECT_EQ(SDL_RenderClear(renderer), 0);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

// ---- Formatted print ----

TEST(TextPrint, SnprintfAlwaysTerminates)
{
    char buffer[8];
    EXPECT_EQ(TXT_snprintf(buffer, 4, "%s", "abcde"), 3);
    EXPECT_STREQ(buffer, "abc");
    EXPECT_EQ(TXT_snprintf(buffer, sizeof(buffer), "%d-%s", 12, "ab"), 5);
    EXPECT_STREQ(buffer, "12-ab");
    memset(buffer, 'x', sizeof(buffer));
    EXPECT_EQ(TXT_snprintf(buffer, 0, "%s", "abc"), 0);
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_EQ(TXT_snprintf(buffer, 1, "%s", "abc"), 0);
    EXPECT_EQ(buffer[0], '\0');
}

}  // namespace
