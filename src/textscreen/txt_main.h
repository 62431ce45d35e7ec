// The text screen: an 80 x 25 colour text display emulated in an SDL
// window. A 4000-byte buffer holds one character byte (code page 437) and
// one attribute byte per cell; presenting paints every cell with a bitmap
// font into an 8-bit surface and shows it scaled to the window. Input comes
// back as text-UI key codes (the engine's key codes plus mouse codes).
// Depends on: SDL2, the fonts (txt_font.h).
#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdint>

struct SDL_Window;
struct SDL_Renderer;

constexpr int TXT_SCREEN_W = 80;
constexpr int TXT_SCREEN_H = 25;
constexpr int TXT_SCREEN_BYTES = TXT_SCREEN_W * TXT_SCREEN_H * 2;

// Colours of the text screen's palette (attribute bits 0-3 foreground,
// 4-6 background, bit 7 blink).
enum txt_color_t
{
    TXT_COLOR_BLACK,
    TXT_COLOR_BLUE,
    TXT_COLOR_GREEN,
    TXT_COLOR_CYAN,
    TXT_COLOR_RED,
    TXT_COLOR_MAGENTA,
    TXT_COLOR_BROWN,
    TXT_COLOR_GREY,
    TXT_COLOR_DARK_GREY,
    TXT_COLOR_BRIGHT_BLUE,
    TXT_COLOR_BRIGHT_GREEN,
    TXT_COLOR_BRIGHT_CYAN,
    TXT_COLOR_BRIGHT_RED,
    TXT_COLOR_BRIGHT_MAGENTA,
    TXT_COLOR_YELLOW,
    TXT_COLOR_BRIGHT_WHITE,
    // Added to a background colour: the cell blinks.
    TXT_COLOR_BLINKING = 8,
};

// The sixteen palette colours as r, g, b.
extern const uint8_t ega_colors[16][3];

// ---- Key codes ----

constexpr int TXT_KEY_TAB = 9;
constexpr int TXT_KEY_ENTER = 13;
constexpr int TXT_KEY_ESCAPE = 27;
constexpr int TXT_KEY_SPACE = 32;
constexpr int TXT_KEY_BACKSPACE = 127;
constexpr int TXT_KEY_LEFTARROW = 172;
constexpr int TXT_KEY_UPARROW = 173;
constexpr int TXT_KEY_RIGHTARROW = 174;
constexpr int TXT_KEY_DOWNARROW = 175;
constexpr int TXT_KEY_RCTRL = 157;
constexpr int TXT_KEY_RSHIFT = 182;
constexpr int TXT_KEY_RALT = 184;
constexpr int TXT_KEY_F1 = 187;

// Mouse codes: the buttons and the wheel. Every mouse code lies in
// TXT_MOUSE_BASE .. TXT_MAX_MOUSE_BUTTONS - 1.
constexpr int TXT_MOUSE_BASE = 256;
constexpr int TXT_MOUSE_LEFT = 256;
constexpr int TXT_MOUSE_RIGHT = 257;
constexpr int TXT_MOUSE_MIDDLE = 258;
constexpr int TXT_MOUSE_SCROLLUP = 259;
constexpr int TXT_MOUSE_SCROLLDOWN = 260;
constexpr int TXT_MAX_MOUSE_BUTTONS = 272;

constexpr bool TXT_IsMouseCode(int key)
{
    return key >= TXT_MOUSE_BASE && key < TXT_MAX_MOUSE_BUTTONS;
}

// ---- The screen ----

// The character buffer, TXT_SCREEN_BYTES long: null outside TXT_Init ..
// TXT_Shutdown. Callers may read and write it.
extern uint8_t *screendata;

// A window and renderer to show the text screen in, set before TXT_Init
// by a caller that has its own (they are then not owned and survive
// TXT_Shutdown); TXT_Init sets them to its own otherwise.
extern SDL_Window *TXT_SDLWindow;
extern SDL_Renderer *TXT_SDLRenderer;
// How TXT_Init shows a window of its own, made hidden and given its
// renderer first: SDL_ShowWindow unless the program names another before
// (the engines name theirs, which waits for the window manager a few
// seconds at the most).
extern bool (*TXT_ShowSDLWindow)(SDL_Window *window);

// Starts the text screen; 1 on success, 0 on failure (nothing printed).
int TXT_Init();
// Frees the buffer and what TXT_Init made; the next TXT_Init starts afresh.
void TXT_Shutdown();
// Sets palette entry colour (0-15) of the screen.
void TXT_SetColor(int colour, int r, int g, int b);
// Renders every cell and presents the screen.
void TXT_UpdateScreenArea();
// The next input as a key code: -1 when no event waits, 0 for an event
// that gives nothing (a mouse move to another cell, an unmapped key).
int TXT_GetChar();
// The mouse position as a cell, clamped to the screen.
void TXT_GetMousePosition(int *x, int *y);
// Waits for input: up to timeout_ms (0: until an event arrives), less
// while a blinking cell needs its next step drawn. Takes no event.
void TXT_Sleep(int timeout_ms);
// The name of a key code, at most 9 characters, into a 10-byte buffer.
void TXT_GetKeyDescription(int key, char *buffer, size_t buffer_len);

// The glyph width and height of the font TXT_Init chose (0 before).
int TXT_FontWidth();
int TXT_FontHeight();
// The window size the chosen font gives (the size a window of the text
// screen's own is made with).
int TXT_ScreenImageWidth();
int TXT_ScreenImageHeight();
// Pixel colour index of the rendered surface at x, y (for tests of the
// painting); -1 outside the surface or before TXT_Init.
int TXT_SurfacePixel(int x, int y);
// Paints every cell into the surface without presenting it; the time
// decides the blink step.
void TXT_RenderCells(uint32_t now_ms);

// Bounded formatted print: always terminates a buffer of size > 0 and
// returns the characters stored (size - 1 when the text was cut; 0 and an
// empty text when formatting fails). Size 0 writes nothing and gives 0.
int TXT_snprintf(char *buffer, size_t size, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
int TXT_vsnprintf(char *buffer, size_t size, const char *format, va_list args)
    __attribute__((format(printf, 3, 0)));
