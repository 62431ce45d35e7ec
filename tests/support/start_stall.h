// The stall that the stalled-start tests inject into the engines they start
// (start_stall.cpp, built as a library of its own): the library is
// preloaded through LD_PRELOAD, and the variable, set to anything, makes the
// first SDL_Init or SDL_InitSubSystem of an engine block for good.
#pragma once

constexpr const char *START_STALL_VARIABLE = "MARL_TEST_STALL_START";
