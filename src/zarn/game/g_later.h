// Game-core services as the game flow, the main loop and the tic function
// call them: demo recording and playback, rewind, saving and loading, level
// completion, and game sound and music control. Each lives in its own
// module now; this header only gathers their headers for older callers.
// Depends on: the tic command, map objects.
#pragma once

#include <cstdint>

#include "d_ticcmd.h"

struct mobj_t;

// Demos and level completion have their own modules; their headers stay
// included here for the callers that reach them through this header.
#include "g_complete.h"
#include "g_demo.h"

// Rewind and saves have their own modules; included here for the callers
// that reach them through this header.
#include "g_rewind.h"
#include "g_save.h"

// ---- Game sound and music ----
// Its own module; included here for the callers that reach it through
// this header.
#include "s_sound.h"
