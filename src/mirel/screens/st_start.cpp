// Start-up progress lines and the graphical start-up screen: the STARTUP
// picture decoded from its bit planes into an 8-bit surface, the fade-in,
// the renderer's and the network game's progress notches, and the scaled
// copy into the main window's frame buffer.
// Depends on: video (main window, frame buffer, window title), the lump
// directory, zone memory, the clocks, SDL.

#include "st_start.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "i_system.h"
#include "i_timer.h"
#include "i_xwm.h"
#include "s_sound.h"
#include "v_video.h"
#include "w_wad.h"

// ST_Init opens the start-up screen when it is enabled and the STARTUP lump exists: it takes the
// main window or creates its own, decodes the picture into an 8-bit surface and fades it in
// through the palette. Until ST_Done closes it, the notch functions draw into that surface and
// ShowRect brings the result to the window. The surface is the master copy; the main window
// receives it scaled through the frame buffer, the own window as plain rectangles. The text output
// works without any of this.
int vid_graphical_startup = 0;

// Set by ST_Init once window and surface exist. ST_Done leaves it set, so drawing code tests
// hr_surface as well.
int using_graphical_startup;
// Number of renderer notches drawn so far, which is also the place of the next one.
int notchPosition;
int netnotchPosition;

// Owned here; null whenever the screen is closed.
static SDL_Surface *hr_surface;
// Either the main window, which is only borrowed, or a window created here; use_main_window tells
// which, and so whether closing may destroy it.
static SDL_Window *hr_screen;
static int use_main_window;
static const char *const STARTUP_TITLE = "Mirel startup";

// Sounds of the progress: a renderer notch, a network notch, all players in.
constexpr int SFX_STARTUP_TICK = 226;
constexpr int SFX_DRIP = 95;
constexpr int SFX_PICKUP_WEAPON = 46;

// ---- Notch pictures: four bit planes each, in the lump's bit order ----

constexpr int NOTCH_W = 16, NOTCH_H = 23;
// Each plane has 23 rows of two bytes, 46 in all, and the planes follow one another directly, so
// the table can be passed as one block with the plane size as step.
static constexpr uint8_t notchTable[4][NOTCH_H * 2] = {
    {0x00, 0x80, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40,
     0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x03, 0xc0, 0x0f, 0x90, 0x1b, 0x68, 0x3d, 0xbc, 0x3f, 0xfc,
     0x20, 0x08, 0x20, 0x08, 0x2f, 0xd8, 0x37, 0xd8, 0x37, 0xf8, 0x1f, 0xf8, 0x1c, 0x50},
    {0x00, 0x80, 0x01, 0x80, 0x00, 0x00, 0x00, 0x00, 0x02, 0x40, 0x02, 0x40, 0x00, 0x00, 0x00, 0x00,
     0x00, 0x00, 0x00, 0x00, 0x00, 0x40, 0x01, 0xa0, 0x30, 0x6c, 0x24, 0x94, 0x42, 0x4a, 0x60, 0x0e,
     0x60, 0x06, 0x7f, 0xf6, 0x7f, 0xf6, 0x7f, 0xf6, 0x5e, 0xf6, 0x38, 0x16, 0x23, 0xac},
    {0x00, 0x80, 0x01, 0x80, 0x01, 0x80, 0x00, 0x00, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x02, 0x40,
     0x02, 0x40, 0x02, 0x40, 0x02, 0x40, 0x03, 0xe0, 0x30, 0x6c, 0x24, 0x94, 0x52, 0x6a, 0x7f, 0xfe,
     0x60, 0x0e, 0x60, 0x0e, 0x6f, 0xd6, 0x77, 0xd6, 0x56, 0xf6, 0x38, 0x36, 0x23, 0xac},
    {0x00, 0x00, 0x00, 0x00, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x01, 0x80, 0x03, 0xc0, 0x03, 0xc0,
     0x03, 0xc0, 0x03, 0xc0, 0x03, 0x80, 0x02, 0x40, 0x0f, 0x90, 0x1b, 0x68, 0x3d, 0xb4, 0x1f, 0xf0,
     0x1f, 0xf8, 0x1f, 0xf8, 0x10, 0x28, 0x08, 0x28, 0x29, 0x08, 0x07, 0xe8, 0x1c, 0x50},
};

constexpr int NETNOTCH_W = 8, NETNOTCH_H = 16;
// One byte per row here. The fourth plane is empty, so the highest bit of each pixel is 0 and only
// colours 0 to 7 occur.
static constexpr uint8_t netnotchTable[4][NETNOTCH_H] = {
    {0x80, 0x50, 0xd0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xf0, 0xd0, 0xf0, 0xc0, 0x70, 0x50, 0x80, 0x60},
    {0x60, 0xe0, 0xe0, 0xa0, 0xa0, 0xa0, 0xe0, 0xa0, 0xa0, 0xa0, 0xe0, 0xa0, 0xa0, 0xe0, 0x60, 0x00},
    {0x80, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x00, 0x10, 0x10, 0x80, 0x60},
    {},
};

// ---- Progress lines ----

void ST_Message(const char *format, ...)
{
    va_list args;
    va_start(args, format);
    vprintf(format, args);
    va_end(args);
    // Progress is often printed without a line end, so it is flushed to show at once.
    fflush(stdout);
}

// ---- The picture ----

uint8_t ST_PlanePixel(const uint8_t *planes, size_t plane_size, int row_bytes, int x, int y)
{
    // Eight pixels share a byte, the leftmost in the highest bit. With 80 bytes per row, pixel
    // (10, 2) is in byte 2 * 80 + 1 = 161 of each plane, at bit 7 - 2 = 5.
    const size_t at = static_cast<size_t>(y) * static_cast<size_t>(row_bytes) + static_cast<size_t>(x >> 3);
    const int bit = 7 - (x & 7);
    uint8_t index = 0;
    for (int p = 0; p < 4; ++p)
    {
        // Plane p supplies bit p of the colour number: a pixel set in planes 0 and 2 gets 1 + 4 =
        // 5.
        index |= static_cast<uint8_t>(((planes[p * plane_size + at] >> bit) & 1) << p);
    }
    return index;
}

uint8_t ST_PicturePixel(int x, int y)
{
    if (hr_surface == nullptr || x < 0 || y < 0 || x >= HR_WIDTH || y >= HR_HEIGHT)
    {
        return 0;
    }
    // Rows are pitch bytes apart, which SDL may make larger than the width.
    return static_cast<const uint8_t *>(hr_surface->pixels)[y * hr_surface->pitch + x];
}

void ST_ScaleToFrame(pixel_t *frame, int width, int height)
{
    if (hr_surface == nullptr || frame == nullptr || width <= 0 || height <= 0)
    {
        return;
    }
    const SDL_Palette *palette = hr_surface->format->palette;
    // Colours are converted once, so the loop over the frame needs only a lookup per pixel.
    pixel_t colours[256] = {};
    for (int i = 0; i < palette->ncolors && i < 256; ++i)
    {
        const SDL_Color &c = palette->colors[i];
        colours[i] = 0xff000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
    }
    // The whole frame is blackened first, because the picture may leave bars at the sides or at
    // top and bottom.
    for (size_t i = 0; i < static_cast<size_t>(width) * static_cast<size_t>(height); ++i)
    {
        frame[i] = 0xff000000u;
    }

    // 4:3 kept: the full width when the frame is narrower than 4:3, else
    // the full height.
    int w, h, left = 0, top = 0;
    // In a 1920 x 1080 frame the 4:3 width is 1440, which fits, so the picture is 1440 x 1080 with
    // 240 columns left free on each side.
    if (width < height * HR_WIDTH / HR_HEIGHT)
    {
        w = width;
        h = width * HR_HEIGHT / HR_WIDTH;
        top = (height - h) / 2;
    }
    else
    {
        w = height * HR_WIDTH / HR_HEIGHT;
        h = height;
        left = (width - w) / 2;
    }
    // In a very narrow or flat frame the division can round a side to 0, which would then be
    // divided by below.
    if (w <= 0 || h <= 0)
    {
        return;
    }
    const uint8_t *pixels = static_cast<const uint8_t *>(hr_surface->pixels);
    for (int x = 0; x < w; ++x)
    {
        const int sx = x * HR_WIDTH / w;
        // The frame is stored column by column: one step in x is height pixels, one step in y is
        // one.
        pixel_t *column = frame + static_cast<size_t>(left + x) * static_cast<size_t>(height) + top;
        for (int y = 0; y < h; ++y)
        {
            column[y] = colours[pixels[(y * HR_HEIGHT / h) * hr_surface->pitch + sx]];
        }
    }
}

static void I_PresentHRToMainWindow()
{
    // The palette is tested here because ST_ScaleToFrame reads it without asking.
    if (!use_main_window || hr_surface == nullptr || hr_surface->format->palette == nullptr ||
        I_VideoBuffer == nullptr)
    {
        return;
    }
    ST_ScaleToFrame(I_VideoBuffer, SCREENWIDTH, SCREENHEIGHT);
    V_MarkWritten(V_EVERY_ROW);
    // The frame buffer is filled in any case, but shown only when video is running and output is
    // not switched off.
    if (initialized && !noblit)
    {
        I_FinishUpdate();
    }
}

// Shows a rectangle of the surface: the whole frame through the main
// window, or that rectangle copied to the own window.
static void ShowRect(int x, int y, int w, int h)
{
    if (use_main_window)
    {
        // The rectangle is given in picture coordinates, which do not fit the scaled copy, so the
        // whole frame is renewed.
        I_PresentHRToMainWindow();
        return;
    }
    // Asked for each time, because SDL replaces a window's surface when the window changes size.
    SDL_Surface *window_surface = hr_screen != nullptr ? SDL_GetWindowSurface(hr_screen) : nullptr;
    if (window_surface == nullptr || hr_surface == nullptr)
    {
        return;
    }
    SDL_Rect rect = {x, y, w, h};
    SDL_BlitSurface(hr_surface, &rect, window_surface, &rect);
    SDL_UpdateWindowSurfaceRects(hr_screen, &rect, 1);
}

// Sets the 16 colours from 48 bytes of 6-bit values and shows the picture.
static void I_SetPaletteHR(const uint8_t *palette48)
{
    if (hr_surface == nullptr)
    {
        return;
    }
    SDL_Color colours[16];
    for (int i = 0; i < 16; ++i)
    {
        // Six-bit values reach 63, and times 4 that is 252, the brightest level used.
        colours[i].r = static_cast<uint8_t>(palette48[i * 3] * 4);
        colours[i].g = static_cast<uint8_t>(palette48[i * 3 + 1] * 4);
        colours[i].b = static_cast<uint8_t>(palette48[i * 3 + 2] * 4);
        colours[i].a = 255;
    }
    SDL_SetPaletteColors(hr_surface->format->palette, colours, 0, 16);
    // The pixels hold only colour numbers, so a new palette becomes visible when the picture is
    // copied out again.
    ShowRect(0, 0, HR_WIDTH, HR_HEIGHT);
}

static void I_ClearScreenHR()
{
    if (hr_surface != nullptr)
    {
        SDL_FillRect(hr_surface, nullptr, 0);
    }
}

static void I_UnsetVideoModeHR()
{
    if (hr_surface != nullptr)
    {
        SDL_FreeSurface(hr_surface);
        hr_surface = nullptr;
    }
    // Undoes just what ST_Init did for its own window, including its start of the SDL video
    // subsystem. The main window and its video stay as they are.
    if (!use_main_window && hr_screen != nullptr)
    {
        SDL_DestroyWindow(hr_screen);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    // Reset even for the borrowed window, so that another call finds nothing left to close.
    hr_screen = nullptr;
    use_main_window = 0;
}

// Draws a four-plane picture of row_bytes bytes per row into the surface
// at (x, y), every pixel written.
static void DrawPlanes(const uint8_t *planes, size_t plane_size, int row_bytes, int x, int y, int w,
                       int h)
{
    if (hr_surface == nullptr || SDL_LockSurface(hr_surface) != 0)
    {
        return;
    }
    uint8_t *pixels = static_cast<uint8_t *>(hr_surface->pixels);
    for (int row = 0; row < h; ++row)
    {
        for (int col = 0; col < w; ++col)
        {
            // There is no clipping: the caller must choose a position where the whole picture fits
            // in the surface.
            pixels[(y + row) * hr_surface->pitch + x + col] =
                ST_PlanePixel(planes, plane_size, row_bytes, col, row);
        }
    }
    SDL_UnlockSurface(hr_surface);
}

// ---- Opening and closing ----

void ST_Init()
{
    // Cleared before the first test, so that each early return leaves the graphical screen marked
    // as off.
    using_graphical_startup = 0;
    // Data without the start-up picture starts without the graphical screen.
    if (!vid_graphical_startup || W_OptionalLump("STARTUP") < 0)
    {
        return;
    }

    if (hr_surface != nullptr)
    {
        I_UnsetVideoModeHR();
    }
    hr_screen = screen;
    // Must be settled before anything can fail, since I_UnsetVideoModeHR relies on it to decide
    // about the window.
    use_main_window = hr_screen != nullptr;
    if (hr_screen != nullptr)
    {
        SDL_SetWindowTitle(hr_screen, STARTUP_TITLE);
    }
    else
    {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        {
            return;
        }
        int x = 0, y = 0;
        CenterWindow(&x, &y, HR_WIDTH, HR_HEIGHT);
        hr_screen = I_CreateWindowBounded(STARTUP_TITLE, x, y, HR_WIDTH, HR_HEIGHT, 0);
        if (hr_screen == nullptr)
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            return;
        }
    }

    hr_surface = SDL_CreateRGBSurfaceWithFormat(0, HR_WIDTH, HR_HEIGHT, 8, SDL_PIXELFORMAT_INDEX8);
    if (hr_surface == nullptr)
    {
        I_UnsetVideoModeHR();
        return;
    }

    using_graphical_startup = 1;
    I_ClearScreenHR();
    // All colours are black while the picture is drawn, so it first becomes visible in the fade.
    const uint8_t black[48] = {};
    I_SetPaletteHR(black);

    const int lump = W_GetNumForName("STARTUP");
    const size_t length = static_cast<size_t>(W_LumpLength(lump));
    // A shorter lump would make the plane decoding read past the end of the data, so start-up
    // stops with an error.
    if (length < HR_LUMP_SIZE)
    {
        I_Error("ST_Init: the STARTUP lump of %s holds %zu bytes; the start-up picture needs %zu.",
                W_LumpFilePath(lump), length, HR_LUMP_SIZE);
    }
    std::vector<uint8_t> data(length);
    W_ReadLump(lump, data.data());
    // The lump begins with 48 palette bytes, 16 colours of three values, and the four planes
    // follow.
    DrawPlanes(data.data() + 48, HR_PLANE_SIZE, HR_WIDTH / 8, 0, 0, HR_WIDTH, HR_HEIGHT);
    ShowRect(0, 0, HR_WIDTH, HR_HEIGHT);

    // Fade-in over two seconds of wall-clock time.
    const int32_t t0 = I_GetTimeMS();
    for (;;)
    {
        const int32_t elapsed = I_GetTimeMS() - t0;
        if (elapsed >= 2000)
        {
            break;
        }
        uint8_t faded[48];
        for (int k = 0; k < 48; ++k)
        {
            // Each value grows with the time passed: 63 after 500 ms is 63 * 500 / 2000 = 15.
            // Measuring time instead of counting steps keeps the length the same on slow machines.
            faded[k] = static_cast<uint8_t>(data[k] * elapsed / 2000);
        }
        I_SetPaletteHR(faded);
        if (!use_main_window)
        {
            SDL_UpdateWindowSurface(hr_screen);
        }
        I_Sleep(10);
    }
    // The loop ends without having shown the full values, so the exact palette is set once more.
    I_SetPaletteHR(data.data());
}

void ST_Done()
{
    if (!using_graphical_startup)
    {
        return;
    }
    I_ClearScreenHR();
    I_UnsetVideoModeHR();
    if (screen != nullptr)
    {
        // ST_Init gave the main window the start-up title, and this puts the usual one back.
        I_InitWindowTitle();
    }
}

bool ST_ScreenExists()
{
    return hr_surface != nullptr;
}

// ---- Progress notches ----

void ST_RendererNotch()
{
    // At most 32 notches fit the row; further calls do nothing.
    if (!using_graphical_startup || hr_surface == nullptr || notchPosition >= 32)
    {
        return;
    }
    // The row begins four notch widths in: the first notch is at x = 64, the last at (31 + 4) * 16
    // = 560.
    const int x = (notchPosition + 4) * NOTCH_W;
    DrawPlanes(&notchTable[0][0], sizeof(notchTable[0]), 2, x, 441, NOTCH_W, NOTCH_H);
    ShowRect(x, 441, NOTCH_W, NOTCH_H);
    S_StartSound(nullptr, SFX_STARTUP_TICK);
    if (vid_graphical_startup == 2)
    {
        // Setting 2 slows the progress so it can be watched; 32 notches add 1.6 seconds.
        I_Sleep(50);
    }
    ++notchPosition;
}

void ST_NetProgress(int players)
{
    for (int i = 0; i < players; ++i)
    {
        // The star is printed for every player, even when there is no graphical screen or its
        // eight places are taken.
        putchar('*');
        fflush(stdout);
        if (using_graphical_startup && hr_surface != nullptr && netnotchPosition < 8)
        {
            // Notches stand side by side from x = 288, the eighth at 288 + 8 * 7 = 344.
            const int x = 288 + NETNOTCH_W * netnotchPosition;
            DrawPlanes(&netnotchTable[0][0], sizeof(netnotchTable[0]), 1, x, 32, NETNOTCH_W,
                       NETNOTCH_H);
            ShowRect(x, 32, NETNOTCH_W, NETNOTCH_H);
            S_StartSound(nullptr, SFX_DRIP);
            ++netnotchPosition;
        }
    }
    if (hr_surface != nullptr)
    {
        SDL_Event event;
        // Emptying the queue keeps the window responsive while waiting for players; the events
        // themselves are dropped.
        while (SDL_PollEvent(&event))
        {
        }
    }
    if (using_graphical_startup)
    {
        S_StartSound(nullptr, SFX_PICKUP_WEAPON);
    }
}
