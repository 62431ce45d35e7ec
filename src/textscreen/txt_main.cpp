// The text screen in an SDL window: start-up and shutdown, painting the
// cells with the chosen font, input as text-UI key codes, waiting for
// input, key names and the bounded formatted print.
// Depends on: SDL2, the fonts, the code page.

#include "txt_main.h"

#include <SDL.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "txt_font.h"
#include "txt_utf8.h"

// Runs a character screen on SDL. TXT_Init settles on a font, makes or borrows a window and
// renderer, and allocates the surface and the cell buffer; TXT_Shutdown releases them in reverse
// order, sparing what was borrowed. Callers write cells into screendata, and TXT_UpdateScreenArea
// has TXT_RenderCells turn them into palette indices before it uploads and presents the surface.
// On the input side TXT_Sleep waits without taking an event, and TXT_GetChar takes events and
// turns them into codes.
const uint8_t ega_colors[16][3] = {
    {0, 0, 0},       {0, 0, 168},     {0, 168, 0},     {0, 168, 168},
    {168, 0, 0},     {168, 0, 168},   {168, 84, 0},    {168, 168, 168},
    {84, 84, 84},    {84, 84, 254},   {84, 254, 84},   {84, 254, 254},
    {254, 84, 84},   {254, 84, 254},  {254, 254, 84},  {254, 254, 254},
};

uint8_t *screendata = nullptr;
SDL_Window *TXT_SDLWindow = nullptr;
SDL_Renderer *TXT_SDLRenderer = nullptr;
static bool ShowSDLWindow(SDL_Window *window)
{
    SDL_ShowWindow(window);
    return true;
}
bool (*TXT_ShowSDLWindow)(SDL_Window *window) = ShowSDLWindow;

// 8 bits per pixel: a pixel's value is the colour number itself, and the palette turns it into RGB
// only when the surface becomes a texture.
static SDL_Surface *screenbuffer = nullptr;
// &highdpi_font is a placeholder during start-up; TXT_Init replaces it by large_font or
// normal_font before any glyph is read.
static const txt_font_t *font = nullptr;
// In window units. The surface may have another size, as its pixels follow the final font; mouse
// positions are scaled by these two, not by the surface.
static int screen_image_w = 0;
static int screen_image_h = 0;
// Each flag is set right after the thing it stands for was made, so that TXT_Shutdown can be
// called from a failed step of TXT_Init and frees just what exists.
static bool owns_window = false;
static bool owns_renderer = false;
static bool owns_video_subsystem = false;
static bool saved_logical_size = false;
static int old_logical_w = 0;
static int old_logical_h = 0;

// The mouse cell of the last motion reported.
static int mouse_cell_x = -1;
static int mouse_cell_y = -1;

// ---- Key tables ----

// SDL scancode to key code; 0: none.
static constexpr int SCANCODE_COUNT = 104;
// Indexed by physical key position. Two positions may share a code: 40 and 88 both give 13, so
// Enter on the keypad acts like the main one. For TranslateKey the printable entries only mark a
// key as printable; it returns the layout's own symbol instead.
static constexpr int scancode_translate_table[SCANCODE_COUNT] = {
    0,   0,   0,   0,                                                     // 0-3
    'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l', 'm',      // 4-16
    'n', 'o', 'p', 'q', 'r', 's', 't', 'u', 'v', 'w', 'x', 'y', 'z',      // 17-29
    '1', '2', '3', '4', '5', '6', '7', '8', '9', '0',                     // 30-39
    13,  27,  127, 9,   ' ', '-', '=', '[', ']', '\\', 0,  ';', '\'',     // 40-52
    '`', ',', '.', '/', 186,                                              // 53-57
    187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 215, 216,           // 58-69
    217, 198, 255, 210, 199, 201, 211, 207, 209,                          // 70-78
    174, 172, 175, 173,                                                   // 79-82
    197, 250, 253, 252, 251, 13,                                          // 83-88
    241, 242, 243, 244, 245, 246, 247, 248, 249, 240, 254,                // 89-99
    '\\', 0,   0,   '=',                                                  // 100-103
};

struct key_name_t
{
    int key;
    const char *name;
};

static constexpr key_name_t key_names[] = {
    {127, "BACKSP"}, {9, "TAB"},     {210, "INS"},     {211, "DEL"},    {201, "PGUP"},
    {209, "PGDN"},   {13, "ENTER"},  {27, "ESC"},      {187, "F1"},     {188, "F2"},
    {189, "F3"},     {190, "F4"},    {191, "F5"},      {192, "F6"},     {193, "F7"},
    {194, "F8"},     {195, "F9"},    {196, "F10"},     {215, "F11"},    {216, "F12"},
    {199, "HOME"},   {207, "END"},   {45, "-"},        {61, "="},       {197, "NUMLCK"},
    {198, "SCRLCK"}, {255, "PAUSE"}, {217, "PRTSC"},   {173, "UP"},     {175, "DOWN"},
    {172, "LEFT"},   {174, "RIGHT"}, {184, "ALT"},     {184, "ALT"},    {182, "SHIFT"},
    {186, "CAPS"},   {157, "CTRL"},  {32, "SPACE"},    {240, "NUM0"},   {241, "NUM1"},
    {242, "NUM2"},   {243, "NUM3"},  {244, "NUM4"},    {245, "NUM5"},   {246, "NUM6"},
    {247, "NUM7"},   {248, "NUM8"},  {249, "NUM9"},    {250, "NUM/"},   {253, "NUM*"},
    {252, "NUM-"},   {251, "NUM+"},  {254, "NUM."},    {'a', "A"},      {'b', "B"},
    {'c', "C"},      {'d', "D"},     {'e', "E"},       {'f', "F"},      {'g', "G"},
    {'h', "H"},      {'i', "I"},     {'j', "J"},       {'k', "K"},      {'l', "L"},
    {'m', "M"},      {'n', "N"},     {'o', "O"},       {'p', "P"},      {'q', "Q"},
    {'r', "R"},      {'s', "S"},     {'t', "T"},       {'u', "U"},      {'v', "V"},
    {'w', "W"},      {'x', "X"},     {'y', "Y"},       {'z', "Z"},      {'0', "0"},
    {'1', "1"},      {'2', "2"},     {'3', "3"},       {'4', "4"},      {'5', "5"},
    {'6', "6"},      {'7', "7"},     {'8', "8"},       {'9', "9"},      {'[', "["},
    {']', "]"},      {';', ";"},     {'`', "TILDE"},   {',', ","},      {'.', "."},
    {'/', "/"},      {'\\', "\\"},   {'\'', "'"},      {'*', "*"},      {'+', "+"},
};
static_assert(sizeof(key_names) / sizeof(key_names[0]) == 100);

// ---- Start-up and shutdown ----

// The font the environment or the display asks for, and the window size
// it gives; *highdpi tells whether the window should allow
// high-resolution output.
static const txt_font_t *ChooseFont(int *w, int *h, bool *highdpi)
{
    static const txt_font_t *const fonts[] = {&small_font, &normal_font, &large_font,
                                              &highdpi_font};
    const char *env = getenv("TEXTSCREEN_FONT");
    if (env != nullptr)
    {
        for (const txt_font_t *candidate : fonts)
        {
            if (!strcmp(env, candidate->name))
            {
                *w = static_cast<int>(candidate->w) * TXT_SCREEN_W;
                *h = static_cast<int>(candidate->h) * TXT_SCREEN_H;
                *highdpi = candidate == &highdpi_font;
                return candidate;
            }
        }
    }

    *highdpi = true;
    *w = 640;
    *h = 400;
    SDL_DisplayMode mode;
    if (SDL_GetCurrentDisplayMode(0, &mode) != 0)
    {
        return &highdpi_font;
    }
    // One short side is enough: 800 x 400 also gets the small font in a 320 x 200 window.
    if (mode.w < 640 || mode.h < 480)
    {
        *highdpi = false;
        *w = 320;
        *h = 200;
        return &small_font;
    }
    return &highdpi_font;
}

// Works in the order video, font, window, renderer, surface, buffer: the font gives the window
// size, and the renderer's output can decide the final font and with it the surface size. A
// failure after the video start goes through TXT_Shutdown, which also nulls a window or renderer
// pointer set by the caller.
int TXT_Init()
{
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0)
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) < 0)
        {
            return 0;
        }
        owns_video_subsystem = true;
    }

    bool highdpi = false;
    font = ChooseFont(&screen_image_w, &screen_image_h, &highdpi);

    if (TXT_SDLWindow == nullptr)
    {
        // Shown once its renderer is made: an OpenGL renderer makes the
        // window anew, which SDL shows again when it was shown.
        const Uint32 flags = (highdpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) | SDL_WINDOW_HIDDEN;
        TXT_SDLWindow = SDL_CreateWindow("", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, screen_image_w,
                                         screen_image_h, flags);
        if (TXT_SDLWindow == nullptr)
        {
            TXT_Shutdown();
            return 0;
        }
        owns_window = true;
    }

    if (TXT_SDLRenderer != nullptr)
    {
        SDL_RenderGetLogicalSize(TXT_SDLRenderer, &old_logical_w, &old_logical_h);
        saved_logical_size = true;
    }
    else
    {
        TXT_SDLRenderer = SDL_CreateRenderer(TXT_SDLWindow, -1, SDL_RENDERER_PRESENTVSYNC);
        if (TXT_SDLRenderer == nullptr)
        {
            TXT_SDLRenderer = SDL_CreateRenderer(TXT_SDLWindow, -1, SDL_RENDERER_SOFTWARE);
        }
        if (TXT_SDLRenderer == nullptr)
        {
            TXT_Shutdown();
            return 0;
        }
        owns_renderer = true;
    }
    if (owns_window)
    {
        TXT_ShowSDLWindow(TXT_SDLWindow);
    }

    // The placeholder becomes a real font now, since the output size in pixels can be asked only
    // of a renderer. A 640 x 400 window with two pixels per unit gives 1280 x 800 and so the large
    // font; with one pixel per unit it gets the normal one.
    if (font == &highdpi_font)
    {
        int out_w = 0, out_h = 0;
        const bool allows = (SDL_GetWindowFlags(TXT_SDLWindow) & SDL_WINDOW_ALLOW_HIGHDPI) != 0;
        if (allows && SDL_GetRendererOutputSize(TXT_SDLRenderer, &out_w, &out_h) == 0 &&
            out_w >= 1280 && out_h >= 800)
        {
            font = &large_font;
        }
        else
        {
            font = &normal_font;
        }
    }

    const int surface_w = static_cast<int>(font->w) * TXT_SCREEN_W;
    const int surface_h = static_cast<int>(font->h) * TXT_SCREEN_H;
    // Depth 8 makes SDL attach a palette, which TXT_SetColor writes to; the colours can therefore
    // be set only after this.
    screenbuffer = SDL_CreateRGBSurface(0, surface_w, surface_h, 8, 0, 0, 0, 0);
    if (screenbuffer == nullptr)
    {
        TXT_Shutdown();
        return 0;
    }
    // From here on drawing is in surface pixels, and SDL scales and centres the picture in
    // whatever size the window has.
    SDL_RenderSetLogicalSize(TXT_SDLRenderer, surface_w, surface_h);
    for (int i = 0; i < 16; ++i)
    {
        TXT_SetColor(i, ega_colors[i][0], ega_colors[i][1], ega_colors[i][2]);
    }

    screendata = static_cast<uint8_t *>(calloc(TXT_SCREEN_BYTES, 1));
    if (screendata == nullptr)
    {
        TXT_Shutdown();
        return 0;
    }
    mouse_cell_x = -1;
    mouse_cell_y = -1;
    return 1;
}

// Can follow a half-done TXT_Init or an earlier shutdown: null pointers and cleared flags make
// each step pass over what is not there.
void TXT_Shutdown()
{
    free(screendata);
    screendata = nullptr;
    if (screenbuffer != nullptr)
    {
        SDL_FreeSurface(screenbuffer);
        screenbuffer = nullptr;
    }
    if (TXT_SDLRenderer != nullptr)
    {
        if (owns_renderer)
        {
            SDL_DestroyRenderer(TXT_SDLRenderer);
        }
        else if (saved_logical_size)
        {
            SDL_RenderSetLogicalSize(TXT_SDLRenderer, old_logical_w, old_logical_h);
        }
    }
    if (owns_window && TXT_SDLWindow != nullptr)
    {
        SDL_DestroyWindow(TXT_SDLWindow);
    }
    if (owns_video_subsystem)
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Borrowed pointers are dropped too, so a caller with its own window and renderer has to set
    // them again before the next TXT_Init.
    TXT_SDLWindow = nullptr;
    TXT_SDLRenderer = nullptr;
    owns_window = false;
    owns_renderer = false;
    owns_video_subsystem = false;
    saved_logical_size = false;
    font = nullptr;
}

void TXT_SetColor(int colour, int r, int g, int b)
{
    if (screenbuffer == nullptr || colour < 0 || colour > 15)
    {
        return;
    }
    SDL_Color c;
    c.r = static_cast<Uint8>(r);
    c.g = static_cast<Uint8>(g);
    c.b = static_cast<Uint8>(b);
    c.a = 0xFF;
    SDL_SetPaletteColors(screenbuffer->format->palette, &c, colour, 1);
}

int TXT_FontWidth()
{
    return font != nullptr ? static_cast<int>(font->w) : 0;
}

int TXT_FontHeight()
{
    return font != nullptr ? static_cast<int>(font->h) : 0;
}

int TXT_ScreenImageWidth()
{
    return screen_image_w;
}

int TXT_ScreenImageHeight()
{
    return screen_image_h;
}

// ---- Painting ----

void TXT_RenderCells(uint32_t now_ms)
{
    if (screenbuffer == nullptr || screendata == nullptr)
    {
        return;
    }
    // A blinking character shows during the odd quarter seconds.
    const bool blink_shown = (now_ms / 250) % 2 == 1;
    const int gw = static_cast<int>(font->w);
    const int gh = static_cast<int>(font->h);

    SDL_LockSurface(screenbuffer);
    uint8_t *pixels = static_cast<uint8_t *>(screenbuffer->pixels);
    const int pitch = screenbuffer->pitch;
    for (int cy = 0; cy < TXT_SCREEN_H; ++cy)
    {
        for (int cx = 0; cx < TXT_SCREEN_W; ++cx)
        {
            const uint8_t *cell = screendata + (cy * TXT_SCREEN_W + cx) * 2;
            const int c = cell[0];
            const int attr = cell[1];
            // Attribute 0x9F gives background 1 and foreground 15 and blinks. Bit 7 is masked out
            // here, as it is no colour bit.
            const uint8_t bg = static_cast<uint8_t>((attr >> 4) & 0x07);
            uint8_t fg = static_cast<uint8_t>(attr & 0x0F);
            if ((attr & 0x80) != 0 && !blink_shown)
            {
                // Hiding the character by colour still paints the background, so the cell turns
                // plain instead of black.
                fg = bg;
            }
            for (int y = 0; y < gh; ++y)
            {
                uint8_t *row = pixels + (cy * gh + y) * pitch + cx * gw;
                for (int x = 0; x < gw; ++x)
                {
                    row[x] = TXT_GlyphPixel(font, c, x, y) ? fg : bg;
                }
            }
        }
    }
    SDL_UnlockSurface(screenbuffer);
}

int TXT_SurfacePixel(int x, int y)
{
    if (screenbuffer == nullptr || x < 0 || y < 0 || x >= screenbuffer->w ||
        y >= screenbuffer->h)
    {
        return -1;
    }
    return static_cast<const uint8_t *>(screenbuffer->pixels)[y * screenbuffer->pitch + x];
}

void TXT_UpdateScreenArea()
{
    if (screenbuffer == nullptr || TXT_SDLRenderer == nullptr)
    {
        return;
    }
    TXT_RenderCells(SDL_GetTicks());

    // SDL reads this hint when a texture is created, so it has to be set before the next call.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Made anew for each frame: the conversion uses the palette of this moment, so a colour set
    // with TXT_SetColor shows on the next update.
    SDL_Texture *texture = SDL_CreateTextureFromSurface(TXT_SDLRenderer, screenbuffer);
    if (texture == nullptr)
    {
        return;
    }
    SDL_Rect rect = {0, 0, screenbuffer->w, screenbuffer->h};
    SDL_RenderClear(TXT_SDLRenderer);
    SDL_RenderCopy(TXT_SDLRenderer, texture, nullptr, &rect);
    SDL_RenderPresent(TXT_SDLRenderer);
    SDL_DestroyTexture(texture);
}

// ---- Input ----

void TXT_GetMousePosition(int *x, int *y)
{
    *x = 0;
    *y = 0;
    if (TXT_SDLWindow == nullptr || screen_image_w <= 0 || screen_image_h <= 0)
    {
        return;
    }
    int mx, my, window_w, window_h;
    SDL_GetMouseState(&mx, &my);
    SDL_GetWindowSize(TXT_SDLWindow, &window_w, &window_h);
    // The picture is taken to sit centred in the window at its first size.
    int cx = (mx - (window_w - screen_image_w) / 2) * TXT_SCREEN_W / screen_image_w;
    // With a 640 x 400 picture in an 800 x 500 window, y 250 gives (250 - 50) * 25 / 400 = 12. A
    // point outside the picture is clamped below.
    int cy = (my - (window_h - screen_image_h) / 2) * TXT_SCREEN_H / screen_image_h;
    *x = cx < 0 ? 0 : cx >= TXT_SCREEN_W ? TXT_SCREEN_W - 1 : cx;
    *y = cy < 0 ? 0 : cy >= TXT_SCREEN_H ? TXT_SCREEN_H - 1 : cy;
}

// Turns a key into a code, or 0 for none. Modifiers are settled by symbol first, left and right
// alike; other keys go through the table by position. On a layout with A where US keyboards have
// Q, position 20 gives 'q' in the table, which is printable, so the result is the symbol 'a'.
static int TranslateKey(const SDL_Keysym *sym)
{
    switch (sym->sym)
    {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
        return TXT_KEY_RSHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL:
        return TXT_KEY_RCTRL;
    case SDLK_LALT:
    case SDLK_RALT:
        return TXT_KEY_RALT;
    case SDLK_LGUI:
    case SDLK_RGUI:
        return 0;
    default:
        break;
    }
    const int scancode = sym->scancode;
    if (scancode < 0 || scancode >= SCANCODE_COUNT)
    {
        return 0;
    }
    const int result = scancode_translate_table[scancode];
    // Printable keys follow the keyboard layout.
    if (result >= 32 && result <= 126)
    {
        return sym->sym;
    }
    return result;
}

// Takes events until one yields a code, so events of no interest are dropped on the way and -1
// means the queue is empty. 0 is an answer too: a caller reading until -1 has to go on past it.
int TXT_GetChar()
{
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
    {
        switch (ev.type)
        {
        case SDL_QUIT:
            return TXT_KEY_ESCAPE;

        case SDL_KEYDOWN:
            return TranslateKey(&ev.key.keysym);

        case SDL_MOUSEMOTION: {
            int x, y;
            TXT_GetMousePosition(&x, &y);
            // Motion inside one cell is swallowed, so small movements do not flood the caller with
            // zeros.
            if (x != mouse_cell_x || y != mouse_cell_y)
            {
                mouse_cell_x = x;
                mouse_cell_y = y;
                return 0;
            }
            break;
        }

        case SDL_MOUSEBUTTONDOWN:
            // Buttons are numbered from 1; the codes of the other buttons
            // continue after the wheel codes and must stay within the
            // mouse range, so the last button numbers are left out.
            if (ev.button.button == SDL_BUTTON_LEFT)
            {
                return TXT_MOUSE_LEFT;
            }
            if (ev.button.button == SDL_BUTTON_RIGHT)
            {
                return TXT_MOUSE_RIGHT;
            }
            if (ev.button.button == SDL_BUTTON_MIDDLE)
            {
                return TXT_MOUSE_MIDDLE;
            }
            // Button 4 gives 261, the first code after the wheel's 260; button 14 gives 271, the
            // last that fits, and 15 is dropped.
            if (ev.button.button + 257 < TXT_MAX_MOUSE_BUTTONS)
            {
                return ev.button.button + 257;
            }
            break;

        case SDL_MOUSEWHEEL:
            return ev.wheel.y > 0 ? TXT_MOUSE_SCROLLUP : TXT_MOUSE_SCROLLDOWN;

        default:
            break;
        }
    }
    return -1;
}

// Looks at bit 7 of the attribute bytes, which sit at the odd offsets. The character is not looked
// at, so a blinking blank counts too.
static bool ScreenHasBlinkingChars()
{
    if (screendata == nullptr)
    {
        return false;
    }
    for (int i = 0; i < TXT_SCREEN_W * TXT_SCREEN_H; ++i)
    {
        if (screendata[i * 2 + 1] & 0x80)
        {
            return true;
        }
    }
    return false;
}

// Waits until timeout_ms have passed or an event is pending, looking every
// millisecond; takes no event.
static void PollWait(Uint32 timeout_ms)
{
    const Uint32 start = SDL_GetTicks();
    for (;;)
    {
        // SDL_HasEvents only looks at the queue, so events have to be gathered into it first.
        SDL_PumpEvents();
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT))
        {
            return;
        }
        // The unsigned difference stays right when the tick counter wraps: from 0xFFFFFFF0 to 0x10
        // is 32 ms.
        if (SDL_GetTicks() - start >= timeout_ms)
        {
            return;
        }
        SDL_Delay(1);
    }
}

// None of the paths takes the event, so TXT_GetChar still finds it. With timeout 0 a blinking
// screen wakes up even without input, because the picture has to change.
void TXT_Sleep(int timeout_ms)
{
    if (ScreenHasBlinkingChars())
    {
        // Wake up in time to draw the next blink step.
        const int into_step = static_cast<int>(SDL_GetTicks() % 250);
        // At tick 1100 the step is 100 ms old: a timeout of 0 or above 150 becomes 151, which ends
        // at 1251, just inside the next step. Other timeouts are kept.
        if (timeout_ms == 0 || timeout_ms > 250 - into_step)
        {
            timeout_ms = 251 - into_step;
        }
        PollWait(static_cast<Uint32>(timeout_ms));
    }
    else if (timeout_ms <= 0)
    {
        SDL_WaitEvent(nullptr);
    }
    else
    {
        PollWait(static_cast<Uint32>(timeout_ms));
    }
}

// True when every character of the UTF-8 name exists in the code page and
// there are at most max_chars of them.
static bool PrintableName(const char *name, unsigned int max_chars)
{
    const char *p = name;
    unsigned int count = 0;
    unsigned int c;
    while ((c = TXT_DecodeUTF8(&p)) != 0)
    {
        if (TXT_CodePageByte(c) < 0 || ++count > max_chars)
        {
            return false;
        }
    }
    return *p == '\0';
}

// Looks for a name in three steps: the two fixed names, SDL's name for the first table position
// with this code, then key_names. Backspace (127) needs the last step: SDL's name for it has 9
// characters, more than 6, so the list gives BACKSP. Codes that are not in the table, such as 157,
// also end at the list.
void TXT_GetKeyDescription(int key, char *buffer, size_t buffer_len)
{
    if (buffer_len == 0)
    {
        return;
    }
    buffer[0] = '\0';
    const char *name = nullptr;
    // Without these two cases SDL's own names would win, as Return and Escape both have 6
    // characters and fit.
    if (key == TXT_KEY_ENTER)
    {
        name = "ENTER";
    }
    else if (key == TXT_KEY_ESCAPE)
    {
        name = "ESC";
    }
    else
    {
        for (int scancode = 0; scancode < SCANCODE_COUNT; ++scancode)
        {
            if (scancode_translate_table[scancode] == key && key != 0)
            {
                const char *sdl_name = SDL_GetKeyName(
                    SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(scancode)));
                if (sdl_name[0] == '\0')
                {
                    // A key without an SDL name gives an empty text, not the list's name.
                    return;
                }
                if (PrintableName(sdl_name, 6))
                {
                    name = sdl_name;
                }
                break;
            }
        }
        if (name == nullptr)
        {
            for (const key_name_t &entry : key_names)
            {
                if (entry.key == key)
                {
                    name = entry.name;
                    break;
                }
            }
        }
    }
    if (name == nullptr)
    {
        TXT_snprintf(buffer, buffer_len, "??%i", key);
        return;
    }

    // At most 9 bytes, cut back to the start of a character.
    size_t limit = buffer_len - 1 < 9 ? buffer_len - 1 : 9;
    size_t length = strlen(name);
    if (length > limit)
    {
        length = limit;
        // name[length] is the first byte left out. If it continues a character, that character was
        // split and has to go whole: five 2-byte characters make 10 bytes, are cut at 9 and end at
        // 8.
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
        {
            --length;
        }
    }
    for (size_t i = 0; i < length; ++i)
    {
        buffer[i] = static_cast<char>(toupper(static_cast<unsigned char>(name[i])));
    }
    buffer[length] = '\0';
}

// ---- Formatted print ----

int TXT_vsnprintf(char *buffer, size_t size, const char *format, va_list args)
{
    if (size == 0)
    {
        return 0;
    }
    const int result = vsnprintf(buffer, size, format, args);
    // A failed format leaves the buffer's contents undefined: give an empty
    // text rather than count characters that were never stored.
    if (result < 0)
    {
        buffer[0] = '\0';
        return 0;
    }
    // vsnprintf returns the length the whole text needs: 5 characters do not fit a buffer of 5
    // with their terminator, so the result is 4.
    if (static_cast<size_t>(result) >= size)
    {
        buffer[size - 1] = '\0';
        return static_cast<int>(size - 1);
    }
    return result;
}

int TXT_snprintf(char *buffer, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = TXT_vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}
