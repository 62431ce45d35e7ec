// The lump directory: every lump of every added WAD or single-lump file in
// load order, name lookup through a hash table, lump sizes and reads, and
// the lump cache that keeps one zone copy of each lump in use. Lookups give
// the newest lump of a name, so files added later override earlier ones.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sha1.h"
#include "w_file.h"

using lumpindex_t = int32_t;

// One directory entry. The records of one added file are one calloc'd
// array that never moves.
struct lumpinfo_t
{
    char name[8];          // NUL-filled after the name; no terminator at 8 characters
    wad_file_t *wad_file;  // the file that holds the bytes
    int32_t position;      // offset of the lump in its file
    int32_t size;          // bytes
    void *cache;           // cached data in the zone (the block's owner slot) or null
    int32_t png_size;      // bytes of the picture made from a PNG lump, else 0
    lumpindex_t next;      // next lump in the same hash bucket, -1 at the end
    bool number_only;      // passed over by every lookup by name (W_NumberOnly)
    bool read;             // its bytes have been read whole at least once
};

// The directory, in load order; lump numbers index it.
extern lumpinfo_t **lumpinfo;
extern int32_t numlumps;
// Bucket heads of the name hash (numlumps of them), null while not built.
extern lumpindex_t *lumphash;
// Paths of all added files, in order, ending with a null pointer.
extern char **wad_filenames;

// The one file marked with '~' for reloading at each level start: its name
// as given, its first lump (-1 when none is marked), its file and records.
extern char *reloadname;
extern lumpindex_t reloadlump;
extern wad_file_t *reloadhandle;
extern lumpinfo_t *reloadlumps;

// Lump bytes read so far; the loading-disk indicator reads and resets it.
extern uint32_t recent_bytes_read;

// The flat-name table that the renderer's data start-up builds over the
// flat section (hash_size slots of lump numbers, -1 empty, linear probing)
// and W_CheckNumForNameFromTo reads; null and 0 until it is built.
extern lumpindex_t *flat_hash;
extern int32_t hash_size;

// Name hash of at most 8 characters (stopping at a NUL), without case.
uint32_t W_LumpNameHash(const char *name);

// Opens path and appends its lumps; null (and a message) when it cannot be
// opened. A path beginning with '~' marks the file for reloading. Paths not
// ending in "wad" are one lump named after the file.
wad_file_t *W_AddFile(const char *path);
// The name of the one lump of a file that is no WAD, before it is cut to 8
// characters: the base name up to its first '.', in capitals (a new string),
// for messages that name the file's lump as its user named it.
char *W_SingleLumpFullName(const char *path);

lumpindex_t W_CheckNumForName(const char *name);
// As W_CheckNumForName, fatal when the name is absent.
lumpindex_t W_GetNumForName(const char *name);
// For lumps the game can go on without (pictures, songs, sounds, demos,
// texts): the lump number, or -1 after a warning naming the lump on the
// error stream, once per name for the life of the program.
lumpindex_t W_OptionalLump(const char *name);
// Number of lumps of that name in the whole directory.
int W_CheckMultipleLumps(const char *name);
// A flat between lump numbers from (the last) and to (the first): through
// the flat table when it exists, else by a scan downwards; -1 when absent.
lumpindex_t W_CheckNumForNameFromTo(const char *name, int from, int to);

// Keeps the lump out of every lookup by name: it is reached by its number
// only. A demo played from a file is such a lump, so that a file named
// after a game lump (map01.lmp) never stands in for that lump.
void W_NumberOnly(lumpindex_t lump);
// W_AddFile for such a file (a demo): its lumps are number-only, and a
// name cut to 8 characters is not warned about.
wad_file_t *W_AddNumberOnlyFile(const char *path);

int W_LumpLength(lumpindex_t lump);
// The path of the file that holds the lump, as it was added, for messages
// about the lump's contents; "?" for a number outside the directory.
const char *W_LumpFilePath(lumpindex_t lump);
// True the first time it is asked about lump and what (the kind of fault,
// such as "picture") since the files were loaded: a warning about a lump
// is given once, not again each time it is read or drawn (a map's lumps at
// each load of the map, a picture at each frame).
bool W_FirstWarning(lumpindex_t lump, const char *what);
// "lump NAME of FILE": how every message about a lump's contents names it.
std::string W_LumpLabel(lumpindex_t lump);
// The one warning about a lump's contents: on the first W_FirstWarning of
// lump and what, prints "Warning: lump NAME of FILE " and the formatted
// rest (which says what is wrong and what the game does instead) on the
// error stream. True when it printed.
bool W_WarnLump(lumpindex_t lump, const char *what, const char *format, ...)
    __attribute__((format(printf, 3, 4)));
// Reads the whole lump into dest (at least W_LumpLength bytes).
void W_ReadLump(lumpindex_t lump, void *dest);

// Builds the name hash over the whole directory; run once all files are in
// and again after each reload.
void W_GenerateHashTable();

// Base name of the file that supplies the maps (the first map lump outside
// the main data file that is in use), else of the main data file; null
// without lumps.
const char *W_MapsSourceWADName();
// The same when an add-on supplies the maps; null when the main data file
// does (or there are no lumps).
const char *W_MapsAddOnName();

// Reads the '~'-marked file anew; the level start calls it while one is marked.
void W_ReloadMarkedFile();

// ---- Lump cache ----

// The lump's data (or the picture made from a PNG lump) in the zone, read
// on first use and kept in the lump's cache slot with the given tag.
void *W_CacheLumpNum(lumpindex_t lump, int32_t tag);
void *W_CacheLumpName(const char *name, int32_t tag);
// The caller is done with the data: it becomes purgable (tag PU_CACHE).
// Nothing happens when the lump is not cached (it may have been purged),
// is -1 or, by name, is absent.
void W_ReleaseLumpNum(lumpindex_t lump);
void W_ReleaseLumpName(const char *name);

// The picture converter for lumps stored as PNG: returns a new picture
// allocated in the zone with the given tag and owner and stores its size
// in *out_size, or returns null when the bytes do not decode. The video
// layer installs it; without one, PNG lumps are cached as raw bytes.
using w_png_converter_t = void *(*)(const uint8_t *data, int length, int32_t tag,
                                    void **owner, int32_t *out_size);
void W_SetPNGConverter(w_png_converter_t converter);

// The digest of the lump directory that network peers compare: every
// lump's name (with a terminating zero), then its file's number in order
// of first appearance, its position and its size as 32-bit big-endian
// values.
void W_DirectoryDigest(sha1_digest_t digest);
// The names (without folders) of the files that hold the directory's
// lumps, in the order the directory first meets them.
std::vector<std::string> W_DirectoryFileNames();
// text with every added file's path (as messages name it, W_LumpFilePath)
// replaced by the file's base name: for what others see (the screen, other
// players), while the terminal keeps the whole path.
std::string W_NameFilesByBaseName(const char *text);

// ---- Used by the merge operations, tests and tools ----

// Reads the directory of an opened WAD file (path names it in messages) and
// checks every count, offset and size against the file's length. Returns a
// new calloc'd array of *count records (name, position and size filled in)
// or, when the file is malformed, null with the reason in error.
lumpinfo_t *W_ReadDirectory(wad_file_t *file, const char *path, int32_t *count,
                            char *error, size_t error_size);

// Closes a file added with W_AddFile, frees its records and forgets it.
// Its lumps must no longer be in the directory.
void W_DropAddedFile(wad_file_t *file);
// Frees the whole directory, closes every file and clears the reload mark
// and the file-name list, so that files can be added afresh.
void W_Shutdown();
