// The Mirel start-up sequence: brings the shared layer and every Mirel
// subsystem up in a fixed order with a progress line per step, finds and
// checks the Mirel IWAD, chooses what runs first (a recorded demo, a demo
// to play or time, a saved game, a warp or network game, or the title
// sequence) and enters the main loop.
// Depends on: the shared platform core, video, input, sound and the tic
// loop, and every Mirel subsystem's start-up routine.
#pragma once

#include <cstdint>

#include "p_game.h"

// Program name and version: banner, window and error-box title.
constexpr const char *MIREL_BANNER = "Marlune Mirel 9.1";

// ---- What the start-up chooses ----

extern int32_t startepisode;
extern int32_t startmap;     // map number to start (after warp translation)
extern int32_t startskill;   // 0-based: gp_default_skill, then "-skill"
extern int32_t autostart;    // start a game at once instead of the title sequence
extern int32_t WarpMap;      // the warp number asked for with "-warp"
// The most players a Mirel game holds (maxplayers): p_game.h, included
// above.

// The whole start-up; never returns.
[[noreturn]] void D_MirelMain();
