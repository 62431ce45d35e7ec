// The Mirel intermission between maps: the story text of the cluster of
// maps being left, typed out on "INTERPIC"; the frag tally of a deathmatch
// game; otherwise a screen that passes at once. It ends by requesting the
// game flow's leave-map action.
// Depends on: the game flow (state, action, target map), the player
// records, the map information (clusters), the automap, the status bar,
// sound and music, the lump directory, font-A text.
#pragma once

#include <cstdint>

constexpr int CLUSTER_MESSAGE_SIZE = 1024;

extern int intermission;  // the intermission runs
extern int interstate;    // 0 while it shows, 1 while it ends
extern int intertime;     // tics since the start; -1 before the first
extern int HubAllowSkip;  // the single-player key rules apply
// Set by the menus' previous-level and next-level keys: the next
// intermission shows no cluster text.
extern int SuppressNextHubText;
// Story text being shown (cluster text or finale text), NUL-terminated;
// shared with the finale.
extern char ClusterMessage[CLUSTER_MESSAGE_SIZE];

// Starts the intermission (game state 1) on leaving the current map for
// the game flow's target map.
void IN_Start();
void IN_Ticker();
void IN_Drawer();

// ---- For the finale and the tests ----

// Reads a story text lump into ClusterMessage and returns its length. A
// lump of CLUSTER_MESSAGE_SIZE bytes or more is cut to the first
// CLUSTER_MESSAGE_SIZE - 1, after one warning naming it and its file.
int IN_ReadStoryText(const char *name);
// Total frags of each player slot and the mask of leaders (0 when every
// player in the game shares the lead).
extern int totalFrags[8];
extern unsigned slaughterboy;
