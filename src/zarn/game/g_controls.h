// The player's controls of the Zarn engine beyond the shared ones
// (m_controls.h, included here): the per-player chat keys and the message
// refresh key. Each is a plain variable bound by name to the configuration
// file; the initial values are the defaults.
// Depends on: the shared controls, the simulation's view of the game core
// (always_run, run unless the speed control is held).
#pragma once

#include "m_controls.h"
#include "p_game.h"

// Message to one player; entries 0..3 are this engine's players 1..4 (the
// rest belong to the other engine's eight players and stay unbound here).
constexpr int NUM_MSGPLAYER_KEYS = 8;
extern int key_multi_msgplayer[NUM_MSGPLAYER_KEYS];
extern int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];
extern int key_message_refresh, key_message_refresh2;
