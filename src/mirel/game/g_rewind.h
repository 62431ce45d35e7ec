// Mirel rewind: while a single player plays a level, a queue of key frames
// in memory (full in-memory save images, and between them the console
// player's commands since the last frame, replayed over the full frame
// below), and the rewind action that returns to the newest frame and
// drops it.
// Depends on: the hub saves' in-memory images, the game flow, the tic
// driver, the rewind settings, sound, the player message slot, the menus.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d_ticcmd.h"
#include "p_game.h"

enum keyframekind_t : int32_t
{
    KEYFRAME_FULL = 0,
    KEYFRAME_COMMANDS = 1,
};

// One key frame; a command frame's commands follow the node in the same
// allocation.
struct keyframe_t
{
    int32_t kind;  // keyframekind_t
    void *data;    // a full frame's own image, or the commands after the node
    int64_t length;
    int32_t gametic;
    int32_t count;  // commands
    int32_t rndindex;  // a full frame: the simulation's random index
    keyframe_t *older;
    keyframe_t *newer;
};

extern keyframe_t *queue_top;   // newest
extern keyframe_t *queue_tail;  // oldest
extern int32_t queue_count;

extern int32_t disable_rewind;
extern int32_t rewind_save_cooldown_tics;
extern int32_t rewind_frames_since_full;
// rewind_restoring (a restore runs), which the level set-up reads:
// p_game.h, included above.

// The console player's commands since the last key frame.
extern ticcmd_t *rewind_cmd_history;
extern int32_t rewind_cmd_history_size;
extern int32_t rewind_cmd_history_head;
extern int32_t rewind_cmd_history_count;

// Drops every key frame (a new game), unless a restore runs.
void G_RewindDiscard();
// Rewinding allowed again, its cool-down cleared.
void G_RewindEnable();
// Per-tic key framing in the level state.
void G_RewindTicker();
// The rewind action: back to the last key frame.
void G_DoRewind();
// A new full key frame, or null.
keyframe_t *SaveFullKeyframe();
