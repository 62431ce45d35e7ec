// Mirel hub saves: the slots and their files, the save stream with its
// little-endian primitives (a file, a growable memory buffer, or a memory
// read stream), the game file (description, version, map, skill, data-file
// name, world variables, deferred scripts, players, preview), and the map
// file of one hub map (world, polyobjects, map objects, thinkers, scripts,
// sound sequences, earthquakes, automap). The same writers and readers make
// and restore the in-memory images of rewind, where heights and texture
// offsets keep their fractions.
// Files are written to a temporary name and renamed when complete.
// Depends on: the world records and the level set-up, the actor and player
// records, the thinker list, the movers, lights and scripts, the automap
// state, the game flow (new level, map, skill), the save folder, the lump
// directory, zone memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "d_think.h"
#include "m_fixed.h"
#include "p_game.h"
#include "tables.h"

struct mobj_t;

// The live game and the reborn copy; the user's slots are page x 10 + 0..5.
constexpr int SAVE_SLOT_LIVE = 6;
constexpr int SAVE_SLOT_REBORN = 7;
// Map files 00..98 of a slot.
constexpr int SAVE_MAP_FILES = 99;
constexpr int SAVE_DESCRIPTION_LENGTH = 24;
constexpr int SAVE_VERSION_LENGTH = 16;
constexpr int SAVE_WADNAME_LENGTH = 260;
// The version text, padded with zero bytes to 16.
extern const char SAVE_VERSION_TEXT[SAVE_VERSION_LENGTH];
// Size in a map file of one map-object record.
constexpr int SAVE_MOBJ_RECORD_SIZE = 176;
// Places that held a player body which was not saved, at most.
constexpr int MAX_TARGET_PLAYERS = 512;

// Segment markers.
enum
{
    ASEG_GAME_HEADER = 101,
    ASEG_MAP_HEADER = 102,
    ASEG_WORLD = 103,
    ASEG_POLYOBJS = 104,
    ASEG_MOBJS = 105,
    ASEG_THINKERS = 106,
    ASEG_SCRIPTS = 107,
    ASEG_PLAYERS = 108,
    ASEG_SOUNDS = 109,
    ASEG_MISC = 110,
    ASEG_END = 111,
};

// ---- Files ----

std::string SV_GameFileName(int slot);
std::string SV_MapFileName(int slot, int map);
// Deletes every file of slot (map files 00 to 98, then the game file).
void SV_ClearSlot(int slot);
// Copies every existing map file and the game file of a slot to another.
void CopySaveSlot(int from, int to);
// Copies one file (through a temporary name).
void SV_CopyFile(const char *from, const char *to);
// SV_RebornSlotAvailable: declared with the simulation's needs (p_game.h).
// Formats "MAP%02d" into mapname and returns the base name of the data
// file that supplies it, or null when no file does.
const char *SV_GetMapWadName(int map, char mapname[9]);

// ---- Games and maps ----

// Saves the game in progress into slot (a user slot, or 7) with its
// description.
void SV_SaveGame(int slot, const char *description);
// Makes slot the live game and loads it; forced: even when made with
// other data files. Quietly does nothing for a foreign version or data.
void SV_LoadGame(int slot, bool forced);
// Writes the live slot's file of gamemap, with (1) or without (0) the
// players' bodies.
void SV_SaveMap(int save_players);
// Restarts gamemap and restores it from the live slot's map file.
void SV_LoadMap();

// The places (object pointers or special fields) that referred to a player
// body that was not saved, filled by SV_LoadMap for hub travel to point at
// the new body; SV_FreeTargetPlayers forgets them.
struct targetplayer_t
{
    mobj_t **mobj;   // a pointer field, or null
    intptr_t *slot;  // a general-purpose slot holding a pointer, or null
};
extern targetplayer_t TargetPlayerAddrs[MAX_TARGET_PLAYERS];
extern int32_t TargetPlayerCount;
void SV_FreeTargetPlayers();

// ---- Rewind images ----

// Builds the in-memory image of the game (players and map, bodies saved,
// full precision) and hands out an exact heap copy (free()); false when it
// is empty or the copy cannot be made.
bool SV_SaveRewind(void **data, size_t *length);
// Restores an image; false when its version text or data tag is foreign.
bool SV_LoadRewind(const void *data, size_t length);

// Closes a save stream that an operation ended by a fatal error left open
// (where the exit is trapped, as by the fuzzers): a file being read is
// closed, a file being written is closed and its temporary removed.
void SV_AbortStream();
