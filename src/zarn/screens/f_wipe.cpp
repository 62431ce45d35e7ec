// Screen wipes: the buffers, the decision to wipe, the blocking loop with
// its timing, and the melt (columns sliding down, each after a short random
// wait), the crossfade (32 steps of blending) and the fizzle (pixels
// switching in a random order of squares).
// Depends on: the frame buffer and palette, the timer, the cosmetic random
// generator, the display's wipe state and frame fraction, the game state.

#include "f_wipe.h"

#include <algorithm>
#include <cstring>

#include "d_display.h"
#include "d_loop.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_random.h"
#include "v_video.h"

pixel_t *wipe_scr_start;
pixel_t *wipe_scr_end;
pixel_t *wipe_scr;
int *wipe_y;
int *wipe_y_prev;
int wipe_columns;
int fade_counter;
int wipe_go;

static size_t wipe_capacity;
static size_t wipe_columns_capacity;

// Wipe kinds of "vid_screenwipe".
enum : int
{
    WIPE_NONE = 0,
    WIPE_MELT = 1,
    WIPE_FASTMELT = 2,
    WIPE_CROSSFADE = 3,
    WIPE_FIZZLE = 4,
};

// Melt offsets are in the 200-line height.
static constexpr int MELT_DONE = 200;
static constexpr int CROSSFADE_STEPS = 32;
static constexpr int FIZZLE_STEP = 8;
static constexpr int FIZZLE_DONE = 256;

// Opacity of the old screen at each crossfade step.
static constexpr uint8_t AlphaAt(int step)
{
    return static_cast<uint8_t>(8 * step);
}

// A value of the cosmetic generator, 0..32767.
static int WipeRandom()
{
    return static_cast<int>(MK_NextSeed() >> 17);
}

static size_t Area()
{
    return static_cast<size_t>(SCREENAREA);
}

// ---- Buffers ----

void wipe_EnsureBuffers()
{
    if (Area() > wipe_capacity)
    {
        const size_t bytes = Area() * sizeof(pixel_t);
        wipe_scr_start = static_cast<pixel_t *>(I_Realloc(wipe_scr_start, bytes));
        wipe_scr_end = static_cast<pixel_t *>(I_Realloc(wipe_scr_end, bytes));
        wipe_y = static_cast<int *>(I_Realloc(wipe_y, Area() * sizeof(int)));
        wipe_capacity = Area();
    }
    if (static_cast<size_t>(SCREENWIDTH) > wipe_columns_capacity)
    {
        wipe_y_prev = static_cast<int *>(
            I_Realloc(wipe_y_prev, static_cast<size_t>(SCREENWIDTH) * sizeof(int)));
        wipe_columns_capacity = static_cast<size_t>(SCREENWIDTH);
    }
}

// ---- Melt ----

void wipe_initMelt()
{
    wipe_columns = std::max(1, SCREENWIDTH / (2 * std::max(vid_resolution, 1)));
    memcpy(wipe_scr, wipe_scr_start, Area() * sizeof(pixel_t));

    // Each column waits up to 15 steps; neighbours differ by at most one.
    wipe_y[0] = -(WipeRandom() % 16);
    for (int i = 1; i < wipe_columns; ++i)
    {
        const int b = wipe_y[i - 1] + WipeRandom() % 3 - 1;
        wipe_y[i] = b > 0 ? 0 : b == -16 ? -15 : b;
    }
    memcpy(wipe_y_prev, wipe_y, static_cast<size_t>(wipe_columns) * sizeof(int));
}

static int MeltStep(int h)
{
    if (h < 0)
    {
        return h + 1;
    }
    if (h < 16)
    {
        return std::min(2 * h + 1, MELT_DONE);
    }
    if (h < MELT_DONE)
    {
        return std::min(h + 8 * vid_screenwipe, MELT_DONE);
    }
    return MELT_DONE;
}

static bool MeltFinished()
{
    for (int i = 0; i < wipe_columns; ++i)
    {
        if (wipe_y[i] < MELT_DONE)
        {
            return false;
        }
    }
    return true;
}

// The offset column i shows this frame: between tics, with an uncapped
// frame rate, the way from its previous offset.
static int MeltOffset(int i)
{
    if (!vid_uncapped_fps)
    {
        return wipe_y[i];
    }
    const int64_t delta = wipe_y[i] - wipe_y_prev[i];
    return wipe_y_prev[i] + static_cast<int>(static_cast<int64_t>(fractionaltic) * delta / FRACUNIT);
}

// One pixel column of the melt at offset h: the old screen where the
// column still waits, shifted down while it melts, the new one once gone.
static void DrawMeltColumn(int x, int h)
{
    const size_t column_bytes = static_cast<size_t>(SCREENHEIGHT) * sizeof(pixel_t);
    const size_t base = static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT);
    if (h < 0)
    {
        memcpy(wipe_scr + base, wipe_scr_start + base, column_bytes);
    }
    else if (h < MELT_DONE)
    {
        const int d = static_cast<int>(static_cast<int64_t>(SCREENHEIGHT / 2) * h / 100);
        memcpy(wipe_scr + base + d, wipe_scr_start + base,
               static_cast<size_t>(SCREENHEIGHT - d) * sizeof(pixel_t));
    }
}

static void DrawMelt()
{
    memcpy(wipe_scr, wipe_scr_end, Area() * sizeof(pixel_t));
    // Column i covers the pixel columns from i * cw / 100 up to, not
    // including, (i + 1) * cw / 100; pixel columns left at the right edge
    // take the last column's offset.
    const int64_t cw = static_cast<int64_t>(SCREENWIDTH) * 100 / wipe_columns;
    for (int i = 0; i < wipe_columns; ++i)
    {
        const int h = MeltOffset(i);
        const int first = static_cast<int>(i * cw / 100);
        const int end = i == wipe_columns - 1 ? SCREENWIDTH : static_cast<int>((i + 1) * cw / 100);
        for (int x = first; x < end; ++x)
        {
            DrawMeltColumn(x, h);
        }
    }
}

bool wipe_doMelt(int tics)
{
    // Finished only once every column was down before this pass's steps,
    // so the last melted frame is shown.
    const bool done = MeltFinished();
    if (tics > 0)
    {
        while (tics-- > 0)
        {
            memcpy(wipe_y_prev, wipe_y, static_cast<size_t>(wipe_columns) * sizeof(int));
            for (int i = 0; i < wipe_columns; ++i)
            {
                wipe_y[i] = MeltStep(wipe_y[i]);
            }
        }
    }
    if (done)
    {
        memcpy(wipe_y_prev, wipe_y, static_cast<size_t>(wipe_columns) * sizeof(int));
        memcpy(wipe_scr, wipe_scr_end, Area() * sizeof(pixel_t));
        return true;
    }
    DrawMelt();
    return false;
}

// ---- Crossfade ----

void wipe_initCrossfade()
{
    memcpy(wipe_scr, wipe_scr_start, Area() * sizeof(pixel_t));
    fade_counter = CROSSFADE_STEPS;
}

static pixel_t Blend(pixel_t start, pixel_t end, unsigned a)
{
    const unsigned b = 255 - a;
    const unsigned r = (((start >> 16) & 0xff) * a + ((end >> 16) & 0xff) * b) >> 8;
    const unsigned g = (((start >> 8) & 0xff) * a + ((end >> 8) & 0xff) * b) >> 8;
    const unsigned bl = ((start & 0xff) * a + (end & 0xff) * b) >> 8;
    const uint8_t *to_pal = vid_truecolor ? nullptr : I_PALTransMap();
    if (to_pal != nullptr)
    {
        return pal_color[to_pal[(r >> 3) << 10 | (g >> 3) << 5 | (bl >> 3)]];
    }
    return 0xff000000u | r << 16 | g << 8 | bl;
}

bool wipe_doCrossfade(int)
{
    if (--fade_counter <= 0)
    {
        memcpy(wipe_scr, wipe_scr_end, Area() * sizeof(pixel_t));
        return true;
    }
    memcpy(wipe_scr, wipe_scr_start, Area() * sizeof(pixel_t));
    const unsigned a = AlphaAt(fade_counter);
    bool differed = false;
    for (size_t i = 0; i < Area(); ++i)
    {
        if (wipe_scr[i] != wipe_scr_end[i])
        {
            wipe_scr[i] = Blend(wipe_scr[i], wipe_scr_end[i], a);
            differed = true;
        }
    }
    if (!differed)
    {
        memcpy(wipe_scr, wipe_scr_end, Area() * sizeof(pixel_t));
        return true;
    }
    return false;
}

// ---- Fizzle ----

void wipe_initFizzle()
{
    memcpy(wipe_scr, wipe_scr_start, Area() * sizeof(pixel_t));
    const int res = std::max(vid_resolution, 1);
    for (int sy = 0; sy < SCREENHEIGHT; sy += res)
    {
        for (int sx = 0; sx < SCREENWIDTH; sx += res)
        {
            const int threshold = WipeRandom() % 256;
            for (int x = sx; x < std::min(sx + res, SCREENWIDTH); ++x)
            {
                for (int y = sy; y < std::min(sy + res, SCREENHEIGHT); ++y)
                {
                    wipe_y[static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + y] = threshold;
                }
            }
        }
    }
    fade_counter = 0;
}

bool wipe_doFizzle(int)
{
    fade_counter += FIZZLE_STEP;
    const int c = fade_counter;
    for (size_t i = 0; i < Area(); ++i)
    {
        if (wipe_y[i] <= c)
        {
            wipe_scr[i] = wipe_scr_end[i];
        }
    }
    return c >= FIZZLE_DONE;
}

// ---- The loop ----

static bool WipeChosen()
{
    return vid_screenwipe >= WIPE_MELT && vid_screenwipe <= WIPE_FIZZLE;
}

bool wipe_CaptureStart(int drawn_state)
{
    if (drawn_state == wipegamestate || !WipeChosen() || I_VideoBuffer == nullptr)
    {
        return false;
    }
    wipe_EnsureBuffers();
    memcpy(wipe_scr_start, I_VideoBuffer, Area() * sizeof(pixel_t));
    return true;
}

// The tics since the last pass. The melt at an uncapped frame rate draws
// between tics; everything else waits for the next tic.
static int WaitForPass(int32_t *last)
{
    int32_t now;
    int tics;
    if (vid_uncapped_fps && (vid_screenwipe == WIPE_MELT || vid_screenwipe == WIPE_FASTMELT))
    {
        now = I_GetTime();
        tics = std::max(now - *last, 0);
        fractionaltic = static_cast<fixed_t>(((I_GetTimeScaledMS() * 35) % 1000) * 65536 / 1000);
    }
    else
    {
        do
        {
            now = I_GetTime();
            tics = now - *last;
            I_Sleep(1);
        } while (tics <= 0);
    }
    *last = now;
    return tics;
}

void wipe_RunLoop(void (*overlay)(), void (*present)())
{
    wipe_EnsureBuffers();
    memcpy(wipe_scr_end, I_VideoBuffer, Area() * sizeof(pixel_t));
    memcpy(I_VideoBuffer, wipe_scr_start, Area() * sizeof(pixel_t));

    int32_t last = I_GetTime() - 1;
    wipe_go = 0;
    for (;;)
    {
        const int tics = WaitForPass(&last);

        // The kind is read on every pass; a setting switched off meanwhile
        // ends the wipe on the new frame.
        void (*init)() = nullptr;
        bool (*step)(int) = nullptr;
        switch (vid_screenwipe)
        {
        case WIPE_MELT:
        case WIPE_FASTMELT:
            init = wipe_initMelt;
            step = wipe_doMelt;
            break;
        case WIPE_CROSSFADE:
            init = wipe_initCrossfade;
            step = wipe_doCrossfade;
            break;
        case WIPE_FIZZLE:
            init = wipe_initFizzle;
            step = wipe_doFizzle;
            break;
        default:
            break;
        }

        bool done;
        if (step == nullptr)
        {
            memcpy(I_VideoBuffer, wipe_scr_end, Area() * sizeof(pixel_t));
            done = true;
        }
        else
        {
            if (!wipe_go)
            {
                wipe_go = 1;
                wipe_scr = I_VideoBuffer;
                init();
            }
            done = step(tics);
        }
        // Every pass may change any pixel, and the last leaves the new
        // frame: marked at each pass, as each is shown.
        V_MarkWritten(V_EVERY_ROW);

        if (overlay != nullptr)
        {
            overlay();
        }
        if (present != nullptr)
        {
            present();
        }
        if (done)
        {
            wipe_go = 0;
            return;
        }
    }
}
