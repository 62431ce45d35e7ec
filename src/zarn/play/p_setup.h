// Level loading: turns the map lumps that follow a map's marker lump into
// the in-memory level (vertexes, sectors, sides, lines, the BSP tree, the
// blockmap and the reject table), spawns the map things, starts the sector
// and line specials and prints the load line. Every table is allocated with
// the level tag, so the next level start frees the previous level at once.
// Depends on: the lump directory, zone memory, patch strings, the timer,
// the renderer's texture, flat and precache services, coloured sector
// lighting, map objects and the game core's globals.
#pragma once

#include <cstdint>

#include "p_bsp.h"
#include "p_mapdata.h"
#include "p_world.h"

// ---- The level ----

extern int32_t numvertexes;
extern vertex_t *vertexes;
extern int32_t numsectors;
extern sector_t *sectors;
extern int32_t numsides;
extern side_t *sides;
extern int32_t numlines;
extern line_t *lines;
extern int32_t numsegs;
extern seg_t *segs;
extern int32_t numsubsectors;
extern subsector_t *subsectors;
extern int32_t numnodes;
extern node_t *nodes;

// Format flags of the loaded map (loadedmapformat).
constexpr int32_t MFMT_DEEPBSP = 1;
constexpr int32_t MFMT_XNOD = 2;
constexpr int32_t MFMT_ZNOD = 4;
constexpr int32_t MFMT_NONODES = 8;
constexpr int32_t MFMT_MIREL = 0x100;
extern int32_t loadedmapformat;

// Marker lump of the loaded map and its name ("E1M1", "MAP01").
extern int32_t maplumpnum;
extern char mapmarkername[9];

// ---- Starts and counters ----

constexpr int MAXPLAYERSTARTS = 4;
constexpr int MAX_DEATHMATCH_STARTS = 10;

extern mapthing_t playerstarts[MAXPLAYERSTARTS];
extern int32_t playerstartsingame[MAXPLAYERSTARTS];
extern mapthing_t deathmatchstarts[MAX_DEATHMATCH_STARTS];
extern mapthing_t *deathmatch_p;  // next free deathmatch start

extern int32_t totalkills;
extern int32_t totalitems;
extern int32_t totalsecret;

// Lines with scrolling-wall specials (48 and 85), in line order.
constexpr int MAXLINESPECIALS = 16384;
extern line_t *linespeciallist[MAXLINESPECIALS];
extern int32_t numlinespecials;

// Deathmatch time limit: levelTimer is 1 while levelTimeCount (tics)
// counts down.
extern int32_t levelTimer;
extern int32_t levelTimeCount;

// Name of the loaded level for the automap and widgets.
extern const char *level_name;

// Set while a rewind restores a level: no load line is printed.
extern int32_t rewind_restoring;

// Spectator mode of the player's view; a level start ends it.
extern int32_t xom_spectating;

// ---- Loading ----

// Loads and starts the level of episode and map (gameskill and the other
// game settings already set). Every failure is fatal.
void P_SetupLevel(int32_t episode, int32_t map);

// Spawns the things of a THINGS lump.
void P_LoadThings(int32_t lump);
// Loads Zarn-format lines (14-byte records).
void P_LoadLineDefs(int32_t lump);

// ---- Services of other modules that the level start uses ----

// Light thinkers for sector specials 1, 2/3/4/12/13, 8 and 17; each sets
// the sector's special to 0.
void P_StartRandomFlicker(sector_t *sector);
void P_SpawnStrobeFlash(sector_t *sector, int32_t dark_time, int32_t in_step);
void P_StartGlow(sector_t *sector);
void P_StartFireFlicker(sector_t *sector);
// Doors of sector specials 10 (closes after 30 seconds) and 14 (opens
// after 5 minutes); each sets the sector's special to 0.
void P_SpawnDoorCloseIn30(sector_t *sector);
void P_SpawnDoorRaiseIn5Mins(sector_t *sector);
// Empty the active ceiling and platform lists.
void P_ClearActiveCeilings();
void P_ClearActivePlats();
// Spawns a player at a deathmatch start.
void G_DeathMatchSpawnPlayer(int player);

// Status bar: 3 when a skull key of that colour (blue, yellow, red) is in
// the level.
extern int32_t st_keyorskull[3];

