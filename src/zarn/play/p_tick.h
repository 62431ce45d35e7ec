// The play tic driver: one tic of the Zarn world. Every player in the game
// thinks, then every thinker of the level runs once in list order, then the
// surface animations, the renderer's per-tic phases, the deathmatch item
// respawn and the level clocks advance. Also the thinker list itself
// (declared in p_local.h), the spectator camera and the swirling-liquid
// flow that the renderer reads.
// Depends on: the player thinker (p_user), map objects, surface
// animations, the renderer's fuzz phase, game sound, zone memory, the
// cosmetic random stream and the game core's globals.
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "tables.h"

// One tic of the world (called by the game flow once per tic while a level
// is played, after every player's cmd holds the tic's command).
void P_Ticker();

// Runs every thinker once, in list order, and frees the ones marked
// removed (none while the freeze mode is on, when only player bodies run).
void P_RunThinkers();

// ---- Spectator camera ----

// The free camera of the spectator mode: the tic command builder moves and
// turns it, the renderer looks through it.
extern fixed_t XOM_camera_x;
extern fixed_t XOM_camera_y;
extern fixed_t XOM_camera_z;
extern angle_t XOM_camera_ang;
extern int XOM_camera_lookdir;     // -880..720
extern int XOM_camera_oldlookdir;

// ---- Swirling liquids ----

// Offsets of the swirl flow, advanced every unfrozen tic while
// vis_swirling_liquids is on; the flat drawer adds them to its texture
// coordinates.
extern fixed_t swirlCoord_x;
extern fixed_t swirlCoord_y;

// One turn of the flow in 256 steps, 4 map units either way (p_tables.cpp):
// x from the sine, y from the cosine, which is the sine a quarter turn on.
constexpr int SWIRL_FLOW_STEPS = 256;
extern const fixed_t SwirlFlowSine[SWIRL_FLOW_STEPS];

// ---- Brightmap flicker ----

// Configuration "vis_brightmaps": brightmaps on walls, flats and sprites;
// also makes the tic driver animate the flicker of light sources.
extern int vis_brightmaps;

// Counts 0, 1, 2, 3 with every tic; flicker values change on tics when it
// is 1.
extern int32_t bmap_count_common;
