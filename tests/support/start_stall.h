// The stall that the stalled-start tests inject into the engines they start
// (start_stall.cpp, built as a library of its own): the library is
// preloaded through LD_PRELOAD, and the variable says where an engine's
// main thread blocks for good.
#pragma once

constexpr const char *START_STALL_VARIABLE = "MARL_TEST_STALL_START";
// Its values. Any other value (a start stall of old, "1") is "init".
// In its start: the first SDL_Init or SDL_InitSubSystem never returns.
constexpr const char *STALL_AT_INIT = "init";
// After its start: once the first tic's line is printed, the next call
// into SDL's clock, delay or event queue never returns.
constexpr const char *STALL_AFTER_FIRST_TIC = "tic";
// Set to a window manager's process id, the same library stops that
// manager as an engine's first SDL_CreateRenderer for other than the
// software renderer is entered (a manager starved just then), and says so
// on the standard error stream (STOPPED_AT_RENDERER_LINE).
constexpr const char *STOP_MANAGER_AT_RENDERER_VARIABLE = "MARL_TEST_STOP_MANAGER_AT_RENDERER";
constexpr const char *STOPPED_AT_RENDERER_LINE = "test: the window manager is stopped as the renderer is made";
