// Mirel rewind: stand-ins until it is built (no key frames are kept).
// Depends on: nothing yet.
#pragma once

// Drops every key frame (a new game), unless a restore runs.
void G_RewindDiscard();
// Rewinding allowed again, its cool-down cleared.
void G_RewindEnable();
// Per-tic key framing in the level state.
void G_RewindTicker();
// The rewind action: back to the last key frame.
void G_DoRewind();
