// Mirel hub saves: the slots and their files, the save stream with its
// little-endian primitives (a file, a growable memory buffer, or a memory
// read stream), the game file (description, version, map, skill, data-file
// name, world variables, deferred scripts, players, preview), and the map
// file of one hub map (world, polyobjects, map objects, thinkers, scripts,
// sound sequences, earthquakes, automap). The same writers and readers make
// and restore the in-memory images of rewind, where heights and texture
// offsets keep their fractions.
// Files are built in memory and written to temporary names that are
// renamed into place when complete; files read are checked whole before
// the game in progress changes.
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

// The map number that names a slot's game file where a map file's number
// is asked for.
constexpr int SAVE_GAME_FILE = -1;

// The live and reborn slots' files are this process's own: they are kept
// in a folder of the save folder that no other running game reads or
// removes (made, and the folders of ended games removed, on first use).
std::string SV_LiveFolder();
// The save folder moved (the options) from one folder to another: the
// game in progress keeps its live and reborn slots where they are.
void SV_SaveFolderMoved(const std::string &from, const std::string &to);
std::string SV_GameFileName(int slot);
std::string SV_MapFileName(int slot, int map);
// The game file a load of the slot reads: SV_GameFileName's, or the one in
// the folder of the other organize_savefiles setting when only that folder
// holds the slot (its map files are read from the same folder).
std::string SV_FoundGameFileName(int slot);
// Deletes every file of slot (map files 00 to 98, then the game file).
void SV_ClearSlot(int slot);
// Makes slot `to` a copy of slot `from`, keeping its old files until the
// new ones are complete. The files of a user or reborn slot are marked as
// one save (sv_identity.h). False when the source cannot be read or a user
// slot cannot be written (the live and reborn slots keep in memory what the
// save folder does not take, with a warning).
bool CopySaveSlot(int from, int to);
// The whole of a slot's file (map 0..98 or SAVE_GAME_FILE); false with the
// reason when it cannot be read or is not a regular file.
bool SV_ReadSlotFile(int slot, int map, std::vector<uint8_t> *bytes, std::string *why);
// True when the slot holds a file of map.
bool SV_SlotHasMap(int slot, int map);
// SV_RebornSlotAvailable: declared with the simulation's needs (p_game.h).
// Formats "MAP%02d" into mapname and returns the base name of the data
// file that supplies it, or null when no file does.
const char *SV_GetMapWadName(int map, char mapname[9]);

// ---- Games and maps ----

// Saves the game in progress into slot (a user slot, or 7) with its
// description. False, with the reason on the error stream, when the slot
// could not be written; it then keeps its old save.
bool SV_SaveGame(int slot, const char *description);

enum loadresult_t
{
    LOAD_DONE,     // the slot is the game now
    LOAD_REFUSED,  // refused (reason on the error stream); the game goes on
    LOAD_LOST,     // the map failed its checks with no game to return to
};
// Makes slot the live game and loads it; forced: even when made with other
// data files. The whole slot is checked first: a foreign, damaged or
// incomplete one, or one holding files of two saves, is refused with a
// message naming the file and the fault. Map files that are not of the
// save the game file names (left by a save cut short after its game file
// was in place) are left out. A map file that fails its checks as it is
// read, or a map the data refuses (also before the first tic), puts the
// game in progress back as it was (LOAD_REFUSED), or leaves none
// (LOAD_LOST). reason, when given, receives the refusal's words for the
// screen (files named without their folders).
loadresult_t SV_LoadGame(int slot, bool forced, std::string *reason = nullptr);

// The game in progress while something that replaces its level runs (a
// save load, a rewind), to come back to when that fails: an image of it
// and what the image does not hold (random indexes, pause, inventory
// cursor, sky scroll).
struct sv_kept_game_t
{
    std::vector<uint8_t> image;  // empty: nothing was kept
    int32_t rndindex = 0;
    int cosmetic_rndindex = 0;
    int32_t paused = 0;
    int32_t realleveltime = 0;
    int inv_ptr = 0;
    int curpos = 0;
    fixed_t sky1_offset = 0;
    fixed_t sky2_offset = 0;
};
// Keeps the game being played: a level of a user game that is neither
// played back nor recorded. False when there is none (or it could not be
// written, which is said on the error stream).
bool SV_KeepGame(sv_kept_game_t *kept);
// Puts the kept game back exactly as it was; false when nothing was kept
// or it cannot come back (its own map refused now too).
bool SV_PutBackGame(const sv_kept_game_t &kept);
// Writes the live slot's file of gamemap, with (1) or without (0) the
// players' bodies.
void SV_SaveMap(int save_players);
// Restarts gamemap and restores it from the live slot's map file. A file
// that cannot be read or fails its checks is named in a warning and the
// map starts afresh (false).
bool SV_LoadMap();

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

// Called, when set, after each file that writing a slot renames into place
// or removes, with the count so far: lets tests stop a save at any point.
extern void (*SV_SlotStepHook)(int step);

// Forgets a save stream that an operation ended by a fatal error left open
// (where the exit is trapped, as by the fuzzers).
void SV_AbortStream();
