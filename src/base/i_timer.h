// Clocks: game time in tics (35 per second) that follows the game-speed
// setting, and wall-clock milliseconds and microseconds that do not.
// The game speed scales the high-resolution counter here, in one place, so
// everything measured in tics speeds up or slows down together.
#pragma once

#include <cstdint>

constexpr int TICRATE = 35;

// Where the clocks come from: SDL's counters unless a test installs its own.
struct timer_source_t
{
    uint64_t (*GetCounter)();    // high-resolution counter
    uint64_t (*GetFrequency)();  // its ticks per second
    uint32_t (*GetTicks)();      // wall-clock milliseconds
};

// Installs a clock source (null: SDL's) and starts every clock afresh at
// game speed 100.
void I_SetTimerSource(const timer_source_t *source);

// Machine set-up: reads the counter rate (SDL's timer subsystem, for
// callbacks no part of the engines uses, is left to start when first needed).
void I_InitTimer();

// Game time in tics; 0 at the first call (or the first I_SetTimeScale).
int32_t I_GetTime();
// Scaled game time in whole milliseconds, on the same base as I_GetTime.
uint64_t I_GetTimeScaledMS();
// Wall-clock milliseconds since the first call; not scaled.
int32_t I_GetTimeMS();
// Wall-clock microseconds since the first call; not scaled.
uint64_t I_GetTimeUS();

// Sets the game speed in percent (clamped to 3..10000) without a jump in
// game time.
void I_SetTimeScale(int32_t percent);
int32_t I_GetTimeScale();

// The program's only way to wait.
void I_Sleep(uint32_t ms);
