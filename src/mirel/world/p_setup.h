// Level set-up of the Mirel engine: G_DoLoadLevel builds the world of the
// current map from its lumps (vertexes, sectors, sides, lines, the BSP,
// block map and reject table), spawns its things, loads its scripts,
// starts the specials that come with the map, installs the fade table,
// starts the music and prints the load report. Also the map's marker and
// lump positions, the thing-id list, the lines tagged by identification
// specials and the player and deathmatch starts.
// Every failure is fatal with a message that names the map and lump.
// Depends on: the lump directory and the checked map-lump tables, zone
// memory, the BSP, block map and reject readers, the map information,
// the actors (thing spawning), the renderer's data look-ups, sound.
#pragma once

#include <cstdint>

#include "p_world.h"
#include "w_maplump.h"
#include "w_wad.h"

// The order of a map's lumps (ML_THINGS ...): w_maplump.h, included above.

// The map being set up: its marker's directory entry and number, and the
// marker's name ("MAP01").
extern lumpinfo_t *maplumpinfo;
extern int32_t maplumpnum;
extern char mapmarkername[9];

// "NAME of MAPnn, lump N in FILE" for messages about a lump of the map
// being set up.
const char *P_MapLumpLabel(int32_t lump);

// A zeroed level-tagged table of count records, made for lump (a size
// that no table can hold is fatal).
void *P_LevelTable(uint64_t count, size_t size, int32_t lump);
template <typename T>
T *P_LevelTableOf(uint64_t count, int32_t lump)
{
    return static_cast<T *>(P_LevelTable(count, sizeof(T), lump));
}

// ---- Identification numbers ----

constexpr int MAX_TAGGED_LINES = 64;
struct taggedline_t
{
    line_t *line;
    int32_t lineTag;
};
// Lines given an identification number by special 121 at set-up.
extern taggedline_t TaggedLines[MAX_TAGGED_LINES];
extern int32_t TaggedLineCount;

// Thing ids of the level's map objects, in thinker order, ending with 0;
// a removed thing's entry becomes -1.
constexpr int MAX_TID_COUNT = 2048;
extern int32_t TIDList[MAX_TID_COUNT + 1];
extern mobj_t *TIDMobj[MAX_TID_COUNT];
// Rebuilds the list from the map objects of the thinker list (level
// set-up and saved maps); more than MAX_TID_COUNT is fatal.
void P_CreateTIDList();

// ---- Starts and queues ----

constexpr int MAX_PLAYER_STARTS = 10;
constexpr int MAX_DEATHMATCH_STARTS = 16;
constexpr int MAX_START_PLAYERS = 8;
// Player starts by start number and player; a player whose start was
// recorded (on any map since the program started) is marked.
extern mapthing_t playerstarts[MAX_PLAYER_STARTS][MAX_START_PLAYERS];
extern int32_t playerstartsingame[MAX_START_PLAYERS];
extern mapthing_t deathmatchstarts[MAX_DEATHMATCH_STARTS];
extern mapthing_t *deathmatch_p;  // one past the last recorded

constexpr int CORPSEQUEUESIZE = 64;
extern mobj_t *corpseQueue[CORPSEQUEUESIZE];
extern int32_t corpseQueueSlot;
extern int32_t bodyqueslot;

// Tics left of a timed deathmatch (timelimit minutes), 0 for none.
extern int32_t TimerGame;

// ---- The set-up ----

// Layout of the map's BSP, found from the start of its NODES lump.
enum
{
    MAPNODES_CLASSIC = 0,
    MAPNODES_NONE = 1,  // the lump is missing or empty
    MAPNODES_DEEPBSP = 2,
    MAPNODES_XNOD = 3,
    MAPNODES_ZNOD = 4,
};
extern int32_t mapnodeformat;
// The name the load report gives a node layout.
const char *P_NodeFormatName(int32_t format);

// Builds the level of gamemap for gameskill, deathmatch, playeringame and
// the player classes. Returns with gamestate level, gameaction none.
void G_DoLoadLevel();

// Why map cannot start a game of players (in deathmatch when deathmatch
// is set), or null when it can: every player needs a start of their own,
// or in deathmatch a deathmatch start each. Reads only the map's THINGS
// lump, so a network server can refuse a game before anyone loads the
// level. The text stays valid until the next call.
const char *P_MapStartsProblem(int map, int deathmatch, int players);

// Steps of the set-up, for tests: the four map-lump readers.
void P_LoadVertexes(int32_t lump);
void P_LoadSectors(int32_t lump);
void P_LoadSideDefs(int32_t lump);
void P_LoadLineDefs(int32_t lump);
