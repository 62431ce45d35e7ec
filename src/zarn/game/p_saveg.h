// The save-game byte stream: the primitive writers and readers over the
// three targets (the save file, a growable memory buffer for writing, a
// memory stream), the header, the archive routines of every section (the
// players, the world, the map objects, the specials, the automap, the
// preview) and their readers, the fix-up that turns saved object numbers
// back into links, and the slot file names. Save files, the rewind key
// frames and the save menus all go through it.
//
// Besides the classic sections the engine writes a resume block (magic
// "MKRS") after the sector secret marks: the random indexes and the
// cosmetic seed, the exact plane heights, the sectors' heard sounds, the original order of
// the thinkers and a few object and player fields the classic records
// lack. A game loaded with it continues exactly as the saved one would
// have; a file without it still loads the classic way. In files it stands
// between the secret marks and the preview, which readers find from the
// end, so readers of the classic layout never see it.
//
// Malformed numbers read from a save (a state, type, sprite, player,
// sector, line or texture outside its table, an impossible count) are
// faults: never used to index a table, they end the reading. Under
// P_ReadCatchingFaults the caller gets the fault's text and decides; read
// elsewhere (a rewind key frame the game made itself), they are fatal.
// Depends on: the level data, map objects, players, movers, light effects,
// switches, the thinker list, the automap, the display's preview cache,
// the lump directory, memory streams, patch strings, zone memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct memfile_t;

// ---- Layout constants ----

constexpr int SAVESTRINGSIZE = 24;    // description field
constexpr int VERSIONSIZE = 16;       // version text field
constexpr int SAVEWADNAMESIZE = 260;  // WAD file name field
constexpr int SAVEGAME_HEADER_SIZE = 315;
constexpr uint8_t SAVEGAME_EOF = 0x1d;
constexpr int SAVEPREVIEW_BYTES = 72 * 45;
constexpr int SAVEPREVIEW_TRAILER = 12;
// The preview and its trailer end every save file.
constexpr int SAVEPREVIEW_TOTAL = SAVEPREVIEW_BYTES + SAVEPREVIEW_TRAILER;
constexpr int PLAYER_RECORD_SIZE = 288;
constexpr int MOBJ_RECORD_SIZE = 154;

// ---- Targets ----

// The open save file while a save or load runs (used when neither memory
// target is active).
extern FILE *save_stream;
// Growable write buffer of the rewind key frames: active while
// save_memwrite_active is set; it starts at 128 KiB and doubles as needed.
extern uint8_t *save_membuf;
extern size_t save_membuf_size;
extern size_t save_membuf_pos;
extern int32_t save_memwrite_active;
// A memory stream used as the target when set (and no write buffer is
// active).
extern memfile_t *save_memstream;
// Set by a failed write or a read past the end.
extern int32_t savegame_error;
// The file being read, named in the fatal "Bad savegame" messages; null
// for a key frame in memory.
extern const char *save_stream_name;
// WAD file name recorded in the last header read (terminated).
extern char savegame_wadname[SAVEWADNAMESIZE];

// Sector heights and side offsets are stored with 32 bits in memory and
// with their integer parts (16 bits) in files.
bool P_SaveMemoryForm();

// ---- Primitives ----

void saveg_write8(uint8_t value);
void saveg_write16(int16_t value);
void saveg_write32(int32_t value);
void saveg_write64(int64_t value);
void saveg_write_data(const void *data, size_t size);
// A read past the end gives 0xFF for each missing byte and sets
// savegame_error.
uint8_t saveg_read8();
int16_t saveg_read16();
int32_t saveg_read32();
int64_t saveg_read64();
// Bytes from the read position to the end of the current read target
// (0 for a write target).
size_t saveg_bytes_left();

// ---- Header ----

// The header fields as read, before anything of the running game changes.
struct savegame_header_t
{
    char description[SAVESTRINGSIZE + 1];
    int32_t skill;
    int32_t episode;
    int32_t map;
    int32_t music;  // qvtabnum; -1 none
    int32_t ingame[4];
    int32_t leveltime;
    char wadname[SAVEWADNAMESIZE];
};

// The version text of this executable version ("version %i").
void P_SaveGameVersionText(char out[VERSIONSIZE]);

void P_WriteSaveGameHeader(const char *description);
// Reads and checks the header: 0 for another version text or a missing
// "PWAD" tag, 1 otherwise. Fills header and savegame_wadname only; the
// game changes with P_ApplySaveGameHeader once the load goes ahead.
int P_ReadSaveGameHeader(savegame_header_t *header);
// The fault "Bad savegame: " + what (fatal with the file's name unless
// caught).
[[noreturn]] void P_BadSaveGame(const char *what);
// The fault of a save whose level's map was refused as it loaded: text as
// the map loader gave it (it names the lump and its file).
[[noreturn]] void P_SaveGameLevelRefused(const char *text);

// Room for the text of a fault.
constexpr size_t SAVEGAME_FAULT_SIZE = 4352;
// Runs read; a fault of the data it reads ends read early and is returned
// here instead of ending the program: false, with the fault's text (such
// as "Bad savegame: side 21 has texture -1 of 29", without the file's
// name) in why. What read changed before the fault stays changed.
bool P_ReadCatchingFaults(void (*read)(), char why[SAVEGAME_FAULT_SIZE]);
// Skill, episode, map, music override, players in game, level time.
void P_ApplySaveGameHeader(const savegame_header_t *header);

// ---- Sections ----

void P_ArchivePlayers();
void P_UnArchivePlayers();
void P_ArchiveWorld();
void P_UnArchiveWorld();
void P_ArchiveThinkers();
void P_UnArchiveThinkers();
void P_ArchiveSpecials();
void P_UnArchiveSpecials();
void P_ArchiveAutomap();
void P_UnArchiveAutomap();
// The 72 x 45 preview from the display's cache and its 12-byte trailer.
void P_ArchiveSavePreview();
// Every sector's secret mark as 16 bits (9 for a secret sector).
void P_ArchiveSecretMarks();
void P_UnArchiveSecretMarks();
// Total time of the finished levels, 24 bits, most significant first.
void P_ArchiveTotalTime();
void P_UnArchiveTotalTime();

// The start that save files and rewind key frames share: the header with
// description, the fast, respawn and co-op-spawn switches (a byte each, 1
// when set), the players, the world, the thinkers, the specials and the
// byte SAVEGAME_EOF. Each caller writes its own sections after it.
void P_ArchiveGameImage(const char *description);

// The resume block (see above). P_ArchiveResume must follow
// P_ArchiveThinkers and P_ArchiveSpecials of the same save.
void P_ArchiveResume();
// Reads the block when the read target holds exactly the block followed
// by trailing more bytes (the preview of a file, 0 in memory); otherwise
// reads nothing and the load goes on the classic way. True when read.
bool P_UnArchiveResume(size_t trailing);

// Turns the target and tracer numbers of the loaded objects into links
// (after the specials and the resume block were read). With a resume
// block the numbers resolve against the saved order of the thinkers,
// which is also put back; without one, against the rebuilt list. Links
// that resolve to no map object become null and are counted in the
// message "P_RestoreTargets: Failed to restore %d target thinkers.".
void P_RestoreTargets();

// ---- Slot files ----

// Path of a save slot's file: the save folder and "zarnsav%d.sav" with the
// slot plus 10 per save-menu page (the format may be replaced by a patch).
// The buffer belongs to this routine and is reused by the next call.
const char *P_SaveGameFile(int slot);
// The file a load of the slot reads: P_SaveGameFile's, else the slot's
// file in the folder the other setting of organize_savefiles chooses when
// only that one exists (the save pages list it, a load or delete takes
// it). A buffer of its own, reused by the next call.
const char *P_FoundSaveGameFile(int slot);
