// Game time, wall-clock time and the game-speed scale.
// Depends on: SDL (performance counter, tick count, delay), m_workers (the
// drawing threads rest while the game sleeps).
//
// Products of counter values are taken in 128 bits: the counter counts
// nanoseconds on Linux, so a 64-bit product of it with the speed, or of a
// long elapsed count with 1000 or 1000000, would wrap within days (hours at
// high game speeds) and make the clocks jump.

#include "i_timer.h"

#include <SDL.h>

#include "m_workers.h"

using uint128_t = unsigned __int128;

static uint64_t SDLCounter()
{
    return SDL_GetPerformanceCounter();
}

static uint64_t SDLFrequency()
{
    return SDL_GetPerformanceFrequency();
}

static uint32_t SDLTicks()
{
    return SDL_GetTicks();
}

static constexpr timer_source_t sdl_source = {SDLCounter, SDLFrequency, SDLTicks};
static const timer_source_t *source = &sdl_source;

// A value of 0 in the bases means "not taken yet".
static uint64_t basefreq = 0;
static int32_t time_scale = 100;
static uint64_t basecounter_scaled = 0;
static uint32_t basetime = 0;
static uint64_t basecounter = 0;

static uint64_t Frequency()
{
    if (basefreq == 0)
    {
        basefreq = source->GetFrequency();
    }
    return basefreq;
}

static uint64_t Scaled(uint64_t counter, int32_t scale)
{
    return static_cast<uint64_t>(static_cast<uint128_t>(counter) * static_cast<uint32_t>(scale) /
                                 100);
}

void I_SetTimerSource(const timer_source_t *new_source)
{
    source = new_source != nullptr ? new_source : &sdl_source;
    basefreq = 0;
    time_scale = 100;
    basecounter_scaled = 0;
    basetime = 0;
    basecounter = 0;
}

void I_InitTimer()
{
    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    // SDL's timer subsystem is not started here: it only serves SDL's timer
    // callbacks, which the engines do not use (SDL starts it by itself for
    // the first one), and starting it makes its thread, about a millisecond
    // of every start. The counters and the tick count need no
    // subsystem.
    basefreq = source->GetFrequency();
}

uint64_t I_GetTimeScaledMS()
{
    uint64_t now = Scaled(source->GetCounter(), time_scale);
    if (basecounter_scaled == 0)
    {
        basecounter_scaled = now;
        return 0;
    }
    uint64_t elapsed = now - basecounter_scaled;
    return static_cast<uint64_t>(static_cast<uint128_t>(elapsed) * 1000 / Frequency());
}

int32_t I_GetTime()
{
    // Wraps only after 2^31 tics (about 700 days of game time).
    return static_cast<int32_t>(I_GetTimeScaledMS() * TICRATE / 1000);
}

int32_t I_GetTimeMS()
{
    uint32_t ticks = source->GetTicks();
    if (basetime == 0)
    {
        basetime = ticks;
    }
    return static_cast<int32_t>(ticks - basetime);
}

uint64_t I_GetTimeUS()
{
    uint64_t counter = source->GetCounter();
    if (basecounter == 0)
    {
        basecounter = counter;
        return 0;
    }
    return static_cast<uint64_t>(static_cast<uint128_t>(counter - basecounter) * 1000000 /
                                 Frequency());
}

void I_SetTimeScale(int32_t percent)
{
    uint64_t a = source->GetCounter();
    int32_t old_scale = time_scale;
    if (basecounter_scaled == 0)
    {
        basecounter_scaled = Scaled(a, old_scale);
    }

    time_scale = percent < 3 ? 3 : percent > 10000 ? 10000 : percent;

    // Rebase so that the scaled time elapsed at this moment is the same under
    // the old and the new scale.
    uint64_t b = source->GetCounter();
    basecounter_scaled = basecounter_scaled + Scaled(b, time_scale) - Scaled(a, old_scale);
}

int32_t I_GetTimeScale()
{
    return time_scale;
}

void I_Sleep(uint32_t ms)
{
    // The drawing threads need not linger for a job while the game sleeps.
    M_RestHelpers();
    SDL_Delay(ms);
}
