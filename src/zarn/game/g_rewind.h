// Rewind: while a level is played the game keeps a queue of key frames,
// every few seconds either a full frame (a save image in memory) or a
// delta (the console player's tic commands since the previous frame). The
// rewind action restores the newest frame, rebuilding a delta from the
// nearest older full frame by running the play simulation again, and takes
// it off the queue, so each further rewind goes one frame further back.
// Only in local games that are neither recorded nor played back.
// Depends on: the save-game stream, the game flow and level start, the
// play tic driver, messages, game sound, the renderer's view size and
// border, the clock.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d_ticcmd.h"

// ---- Configuration ----

extern int rewind_enable;    // "rewind_enable"
extern int rewind_interval;  // "rewind_interval": seconds between frames, 1..600
extern int rewind_depth;     // "rewind_depth": frames kept, 10..600
extern int rewind_timeout;   // "rewind_timeout": ms a full frame may take, 0 off, at most 25

// ---- State ----

enum : int32_t
{
    KEYFRAME_FULL = 0,
    KEYFRAME_DELTA = 1,
};

struct keyframe_t
{
    int32_t kind;      // KEYFRAME_*
    void *data;        // full: the save image; delta: commands behind the node
    uint64_t size;     // bytes of data
    int32_t gametic;   // when the frame was taken
    int32_t count;     // delta: commands in data
    keyframe_t *older;
    keyframe_t *newer;
};

// Rewinding switched itself off after a failure.
extern int32_t disable_rewind;
// Deltas taken since the last full frame.
extern int32_t rewind_frames_since_full;
// Tics before the next frame may be taken.
extern int32_t rewind_save_cooldown_tics;
// Size the next full frame's image is expected to have.
extern size_t save_memstream_hint;

// The newest frame (null when the queue is empty) and the frame count.
const keyframe_t *G_RewindNewest();
int G_RewindFrameCount();

// ---- Operations ----

// Key framing of one level tic (after the level's tickers).
void G_RewindKeyframe();
// The rewind action: restore the newest key frame.
void G_DoRewind();
// Clears the failure flag and the key-framing cool-down; the next frame
// is a full one (the commands since the last frame may belong to another
// level or game).
void G_RewindReenable();
// Frees every key frame and empties the command history (skipped while a
// restore runs).
void G_RewindClearQueue();

// How a change of level that keeps the game in progress went.
enum class kept_change_t
{
    done,  // the change ran to its end
    kept,  // a map was refused: the game in progress is back as it was
    lost,  // a map was refused and nothing could be put back: the title
};
// Runs change, which replaces the level being played (a rewind restore, a
// new game the warp cheat asks for). A map refused during it puts the game
// in progress back exactly as it was (from a full frame taken first) and
// tells the player, once on the error stream and on screen each time;
// without a level to put back, or when its own map is refused now too,
// the refusal takes the common road to the title (D_LevelRefused).
kept_change_t G_ChangeKeepingGame(void (*change)());

// A full frame of the current game, or null when it could not be written.
keyframe_t *G_RewindSaveFullKeyframe();
// Restores the world from a full frame's image: 1 when restored, 0 when
// the image's header was refused.
int G_RewindLoadFullKeyframe(const void *data, size_t size);
