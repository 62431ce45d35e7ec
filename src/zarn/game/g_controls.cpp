// The Zarn engine's own controls with their default bindings.
// Depends on: the engine's key codes.

#include "g_controls.h"

#include "i_input.h"

int key_multi_msgplayer[NUM_MSGPLAYER_KEYS] = {'g', 'i', 'b', 'r'};
int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];
int key_message_refresh = KEY_ENTER, key_message_refresh2 = 0;

int always_run = 1;
