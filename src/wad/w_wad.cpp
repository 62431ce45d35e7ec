// The lump directory and the lump cache.
// Depends on: w_file (file access), z_zone (file records, hash table and
// cached data), i_system (fatal errors), m_misc (base names).
//
// Directories come from files that anyone may hand the engine, so every
// count, offset and size in a header is checked against the file's length
// before it sizes an allocation or a read.

#include "w_wad.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <strings.h>
#include <vector>

#include "i_system.h"
#include "m_misc.h"
#include "z_zone.h"

lumpinfo_t **lumpinfo = nullptr;
int32_t numlumps = 0;
lumpindex_t *lumphash = nullptr;
char **wad_filenames = nullptr;

char *reloadname = nullptr;
lumpindex_t reloadlump = -1;
wad_file_t *reloadhandle = nullptr;
lumpinfo_t *reloadlumps = nullptr;

uint32_t recent_bytes_read = 0;

lumpindex_t *flat_hash = nullptr;
int32_t hash_size = 0;

// Bucket count the current hash table was built with.
static int32_t lumphash_size = 0;
static int32_t num_wad_filenames = 0;
static w_png_converter_t png_converter = nullptr;

// Every file added and not yet closed, with its record array, so that a
// shutdown can free them all.
struct added_file_t
{
    wad_file_t *file;
    lumpinfo_t *records;
    int32_t count;
};
// Never destroyed: files stay open until exit, after static destructors
// have run, and the records of merged files are only held here.
static std::vector<added_file_t> &added_files = *new std::vector<added_file_t>;

static const uint8_t png_signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// Directory entry as stored in the file.
static constexpr int64_t WAD_HEADER_SIZE = 12;
static constexpr int64_t WAD_ENTRY_SIZE = 16;

static int32_t ReadInt32(const uint8_t *p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

uint32_t W_LumpNameHash(const char *name)
{
    uint32_t hash = 5381;
    for (int i = 0; i < 8 && name[i] != '\0'; ++i)
    {
        hash = ((hash << 5) ^ hash) ^ static_cast<uint32_t>(toupper(static_cast<unsigned char>(name[i])));
    }
    return hash;
}

static bool NamesMatch(const char *a, const char *b)
{
    return strncasecmp(a, b, 8) == 0;
}

// Lump i answers to name in a lookup by name.
static bool LumpNamed(lumpindex_t i, const char *name)
{
    return !lumpinfo[i]->number_only && NamesMatch(lumpinfo[i]->name, name);
}

static void FreeHashTable()
{
    if (lumphash != nullptr)
    {
        Z_Free(lumphash);
        lumphash = nullptr;
    }
    lumphash_size = 0;
}

static void ClearReloadMark()
{
    free(reloadname);
    reloadname = nullptr;
    reloadlump = -1;
    reloadhandle = nullptr;
    reloadlumps = nullptr;
}

// Set while a file whose lumps answer no lookup by name is added: their
// names are never looked up, so cutting them is worth no warning.
static bool adding_number_only = false;

// Fills name with the single-lump name of a file: its base name upper-cased,
// up to the first '.', at most 8 characters.
static void LumpNameFromPath(const char *path, char name[8])
{
    const char *base = M_BaseName(path);
    memset(name, 0, 8);
    size_t i = 0;
    for (; base[i] != '\0' && base[i] != '.'; ++i)
    {
        if (i == 8)
        {
            if (!adding_number_only)
            {
                printf("Warning: Truncated '%s' lump name to '%.8s'.\n", base, name);
            }
            break;
        }
        name[i] = static_cast<char>(toupper(static_cast<unsigned char>(base[i])));
    }
}

char *W_SingleLumpFullName(const char *path)
{
    char *name = M_StringDuplicate(M_BaseName(path));
    char *dot = strchr(name, '.');
    if (dot != nullptr)
    {
        *dot = '\0';
    }
    M_ForceUppercase(name);
    return name;
}

static bool EndsInWad(const char *path)
{
    size_t length = strlen(path);
    return length >= 3 && strcasecmp(path + length - 3, "wad") == 0;
}

lumpinfo_t *W_ReadDirectory(wad_file_t *file, const char *path, int32_t *count_out,
                            char *error, size_t error_size)
{
    *count_out = 0;
    uint8_t header[WAD_HEADER_SIZE];
    if (file->length < static_cast<int32_t>(WAD_HEADER_SIZE) ||
        W_Read(file, 0, header, sizeof(header)) != sizeof(header))
    {
        snprintf(error, error_size, "W_AddFile: %s is too short for a WAD header", path);
        return nullptr;
    }
    if (memcmp(header, "IWAD", 4) != 0 && memcmp(header, "PWAD", 4) != 0)
    {
        snprintf(error, error_size, "Wad file %s doesn't have IWAD or PWAD id\n", path);
        return nullptr;
    }

    const int32_t count = ReadInt32(header + 4);
    const int32_t dir_offset = ReadInt32(header + 8);
    const int64_t length = file->length;
    if (count < 0 || static_cast<int64_t>(count) * WAD_ENTRY_SIZE > length)
    {
        snprintf(error, error_size, "W_AddFile: %s has a bad lump count (%d)", path, count);
        return nullptr;
    }
    if (count > 0 &&
        (dir_offset < 0 ||
         static_cast<int64_t>(dir_offset) + static_cast<int64_t>(count) * WAD_ENTRY_SIZE > length))
    {
        snprintf(error, error_size,
                 "W_AddFile: the directory of %s (%d entries at offset %d) lies outside the "
                 "file of %d bytes",
                 path, count, dir_offset, file->length);
        return nullptr;
    }
    if (count > INT32_MAX - numlumps)
    {
        snprintf(error, error_size, "W_AddFile: too many lumps when adding %s", path);
        return nullptr;
    }

    // At least one record, so that null always means failure.
    lumpinfo_t *records =
        static_cast<lumpinfo_t *>(calloc(count > 0 ? static_cast<size_t>(count) : 1, sizeof(lumpinfo_t)));
    if (records == nullptr)
    {
        snprintf(error, error_size, "Failed to allocate array for lumps from new file.");
        return nullptr;
    }
    if (count == 0)
    {
        return records;
    }

    const size_t dir_bytes = static_cast<size_t>(count) * static_cast<size_t>(WAD_ENTRY_SIZE);
    uint8_t *directory = static_cast<uint8_t *>(malloc(dir_bytes));
    if (directory == nullptr ||
        W_Read(file, static_cast<unsigned int>(dir_offset), directory, dir_bytes) != dir_bytes)
    {
        snprintf(error, error_size, "W_AddFile: failed to read the directory of %s", path);
        free(directory);
        free(records);
        return nullptr;
    }

    for (int32_t i = 0; i < count; ++i)
    {
        const uint8_t *entry = directory + static_cast<size_t>(i) * static_cast<size_t>(WAD_ENTRY_SIZE);
        lumpinfo_t *lump = &records[i];
        lump->position = ReadInt32(entry);
        lump->size = ReadInt32(entry + 4);
        // Copies up to the first NUL and zero-fills the rest; a name of 8
        // characters has no terminator.
        strncpy(lump->name, reinterpret_cast<const char *>(entry + 8), 8);
        // Empty lumps (markers) are never read, so their position does not
        // matter; every other lump must lie wholly inside the file.
        if (lump->size < 0 ||
            (lump->size > 0 &&
             (lump->position < 0 ||
              static_cast<int64_t>(lump->position) + lump->size > length)))
        {
            snprintf(error, error_size,
                     "W_AddFile: lump %d (%.8s) of %s lies outside the file "
                     "(offset %d, size %d, file length %d)",
                     i, lump->name, path, lump->position, lump->size, file->length);
            free(records);
            free(directory);
            return nullptr;
        }
    }
    free(directory);
    *count_out = count;
    return records;
}

wad_file_t *W_AddFile(const char *path)
{
    if (path[0] == '~')
    {
        if (reloadname != nullptr)
        {
            I_Error("Prefixing a WAD filename with '~' indicates that the WAD should be reloaded\n"
                    "on each level restart, for use by level authors for rapid development. You\n"
                    "can only reload one WAD file, and it must be the last file in the -file list.");
        }
        reloadname = M_StringDuplicate(path);
        reloadlump = numlumps;
        ++path;
    }

    wad_file_t *file = W_OpenFile(path);
    if (file == nullptr)
    {
        if (const char *why = W_OpenFailure())
        {
            printf(" couldn't open %s: %s\n", path, why);
        }
        else
        {
            printf(" couldn't open %s\n", path);
        }
        // A mark without a file would make the next level start reload
        // nothing through a null handle.
        if (reloadname != nullptr && reloadhandle == nullptr)
        {
            ClearReloadMark();
        }
        return nullptr;
    }

    int32_t count = 0;
    lumpinfo_t *records = nullptr;
    if (!EndsInWad(path))
    {
        records = static_cast<lumpinfo_t *>(calloc(1, sizeof(lumpinfo_t)));
        if (records == nullptr)
        {
            W_CloseFile(file);
            I_Error("Failed to allocate array for lumps from new file.");
        }
        LumpNameFromPath(path, records[0].name);
        records[0].position = 0;
        records[0].size = file->length;
        count = 1;
        if (numlumps == INT32_MAX)
        {
            I_Error("W_AddFile: too many lumps when adding %s", path);
        }
    }
    else
    {
        char error[4096];
        records = W_ReadDirectory(file, path, &count, error, sizeof(error));
        if (records == nullptr)
        {
            W_CloseFile(file);
            I_Error("%s", error);
        }
    }

    lumpinfo = static_cast<lumpinfo_t **>(
        I_Realloc(lumpinfo, (static_cast<size_t>(numlumps) + count) * sizeof(lumpinfo_t *)));
    for (int32_t i = 0; i < count; ++i)
    {
        records[i].wad_file = file;
        records[i].cache = nullptr;
        records[i].png_size = 0;
        records[i].next = -1;
        lumpinfo[numlumps + i] = &records[i];
    }
    numlumps += count;
    added_files.push_back({file, records, count});

    FreeHashTable();

    if (reloadname != nullptr)
    {
        reloadhandle = file;
        reloadlumps = records;
    }

    wad_filenames = static_cast<char **>(
        I_Realloc(wad_filenames, (static_cast<size_t>(num_wad_filenames) + 2) * sizeof(char *)));
    wad_filenames[num_wad_filenames++] = M_StringDuplicate(path);
    wad_filenames[num_wad_filenames] = nullptr;
    return file;
}

lumpindex_t W_CheckNumForName(const char *name)
{
    if (lumphash != nullptr)
    {
        uint32_t bucket = W_LumpNameHash(name) % static_cast<uint32_t>(lumphash_size);
        for (lumpindex_t i = lumphash[bucket]; i != -1; i = lumpinfo[i]->next)
        {
            if (LumpNamed(i, name))
            {
                return i;
            }
        }
        return -1;
    }
    for (lumpindex_t i = numlumps - 1; i >= 0; --i)
    {
        if (LumpNamed(i, name))
        {
            return i;
        }
    }
    return -1;
}

lumpindex_t W_GetNumForName(const char *name)
{
    lumpindex_t lump = W_CheckNumForName(name);
    if (lump < 0)
    {
        I_Error("W_GetNumForName: %.8s not found!", name);
    }
    return lump;
}

// Names already reported missing, upper-cased, so each is named once.
static std::set<std::string> missing_reported;

lumpindex_t W_OptionalLump(const char *name)
{
    const lumpindex_t lump = W_CheckNumForName(name);
    if (lump < 0)
    {
        std::string key(name, strnlen(name, 8));
        for (char &c : key)
        {
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        }
        if (missing_reported.insert(key).second)
        {
            fprintf(stderr, "Warning: the game data has no lump %s; going on without it.\n",
                    key.c_str());
        }
    }
    return lump;
}

int W_CheckMultipleLumps(const char *name)
{
    int count = 0;
    for (lumpindex_t i = 0; i < numlumps; ++i)
    {
        if (LumpNamed(i, name))
        {
            ++count;
        }
    }
    return count;
}

lumpindex_t W_CheckNumForNameFromTo(const char *name, int from, int to)
{
    if (flat_hash != nullptr && hash_size > 0)
    {
        uint32_t slot = W_LumpNameHash(name) % static_cast<uint32_t>(hash_size);
        for (int32_t probes = 0; probes < hash_size; ++probes)
        {
            lumpindex_t lump = flat_hash[slot];
            if (lump < 0)
            {
                break;
            }
            if (lump < numlumps && LumpNamed(lump, name))
            {
                return lump;
            }
            slot = (slot + 1) % static_cast<uint32_t>(hash_size);
        }
    }
    if (from >= numlumps)
    {
        from = numlumps - 1;
    }
    if (to < 0)
    {
        to = 0;
    }
    for (int i = from; i >= to; --i)
    {
        if (LumpNamed(i, name))
        {
            return i;
        }
    }
    return -1;
}

wad_file_t *W_AddNumberOnlyFile(const char *path)
{
    const lumpindex_t first = numlumps;
    adding_number_only = true;
    wad_file_t *file = W_AddFile(path);
    adding_number_only = false;
    for (lumpindex_t lump = first; file != nullptr && lump < numlumps; ++lump)
    {
        W_NumberOnly(lump);
    }
    return file;
}

void W_NumberOnly(lumpindex_t lump)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        I_Error("W_NumberOnly: %i >= numlumps", lump);
    }
    lumpinfo[lump]->number_only = true;
    // A built hash still holds the lump.
    if (lumphash != nullptr)
    {
        W_GenerateHashTable();
    }
}

int W_LumpLength(lumpindex_t lump)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        I_Error("W_LumpLength: %i >= numlumps", lump);
    }
    return lumpinfo[lump]->size;
}

// The lumps warned about since the files were loaded, with what of each.
static std::set<std::pair<lumpindex_t, std::string>> warned_lumps;

bool W_FirstWarning(lumpindex_t lump, const char *what)
{
    return warned_lumps.emplace(lump, what).second;
}

std::string W_LumpLabel(lumpindex_t lump)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        return "lump " + std::to_string(lump) + " of ?";
    }
    return "lump " + std::string(lumpinfo[lump]->name, strnlen(lumpinfo[lump]->name, 8)) + " of " +
           W_LumpFilePath(lump);
}

bool W_WarnLump(lumpindex_t lump, const char *what, const char *format, ...)
{
    if (!W_FirstWarning(lump, what))
    {
        return false;
    }
    char rest[512];
    va_list args;
    va_start(args, format);
    vsnprintf(rest, sizeof(rest), format, args);
    va_end(args);
    fprintf(stderr, "Warning: %s %s\n", W_LumpLabel(lump).c_str(), rest);
    return true;
}

const char *W_LumpFilePath(lumpindex_t lump)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        return "?";
    }
    const wad_file_t *file = lumpinfo[lump]->wad_file;
    return file != nullptr && file->path != nullptr ? file->path : "?";
}

void W_ReadLump(lumpindex_t lump, void *dest)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        I_Error("W_ReadLump: %i >= numlumps", lump);
    }
    lumpinfo_t *info = lumpinfo[lump];
    info->read = true;
    recent_bytes_read += static_cast<uint32_t>(info->size);
    size_t got = W_Read(info->wad_file, static_cast<unsigned int>(info->position), dest,
                        static_cast<size_t>(info->size));
    if (got < static_cast<size_t>(info->size))
    {
        I_Error("W_ReadLump: only read %i of %i on lump %i (%.8s of %s)", static_cast<int>(got), info->size,
                lump, info->name, W_LumpFilePath(lump));
    }
}

void W_GenerateHashTable()
{
    FreeHashTable();
    if (numlumps <= 0)
    {
        return;
    }
    lumphash = static_cast<lumpindex_t *>(
        Z_Malloc(sizeof(lumpindex_t) * static_cast<size_t>(numlumps), PU_STATIC, nullptr));
    lumphash_size = numlumps;
    for (int32_t i = 0; i < numlumps; ++i)
    {
        lumphash[i] = -1;
    }
    for (lumpindex_t i = 0; i < numlumps; ++i)
    {
        if (lumpinfo[i]->number_only)
        {
            lumpinfo[i]->next = -1;
            continue;
        }
        uint32_t bucket = W_LumpNameHash(lumpinfo[i]->name) % static_cast<uint32_t>(lumphash_size);
        lumpinfo[i]->next = lumphash[bucket];
        lumphash[bucket] = i;
    }
}

// "MAPxy" or "ExMy" (letters without case, x and y digits): the length of
// the map name, or 0.
static int MapNameLength(const char *name)
{
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (strncasecmp(name, "MAP", 3) == 0 && digit(name[3]) && digit(name[4]))
    {
        return 5;
    }
    if (toupper(static_cast<unsigned char>(name[0])) == 'E' && digit(name[1]) &&
        toupper(static_cast<unsigned char>(name[2])) == 'M' && digit(name[3]))
    {
        return 4;
    }
    return 0;
}

const char *W_MapsAddOnName()
{
    if (numlumps <= 0)
    {
        return nullptr;
    }
    wad_file_t *main_file = lumpinfo[0]->wad_file;
    for (lumpindex_t i = 0; i + 1 < numlumps; ++i)
    {
        const lumpinfo_t *lump = lumpinfo[i];
        int length = MapNameLength(lump->name);
        if (length == 0 || !NamesMatch(lumpinfo[i + 1]->name, "THINGS") ||
            lump->wad_file == main_file)
        {
            continue;
        }
        char map_name[6] = {};
        memcpy(map_name, lump->name, static_cast<size_t>(length));
        if (W_CheckNumForName(map_name) == i)
        {
            return M_BaseName(lump->wad_file->path);
        }
    }
    return nullptr;
}

const char *W_MapsSourceWADName()
{
    if (numlumps <= 0)
    {
        return nullptr;
    }
    const char *add_on = W_MapsAddOnName();
    return add_on != nullptr ? add_on : M_BaseName(lumpinfo[0]->wad_file->path);
}

// Frees the cached data and the records of an added file, then closes it.
static void ReleaseAddedFile(added_file_t &added)
{
    for (int32_t i = 0; i < added.count; ++i)
    {
        if (added.records[i].cache != nullptr)
        {
            Z_Free(added.records[i].cache);
        }
    }
    free(added.records);
    W_CloseFile(added.file);
}

void W_DropAddedFile(wad_file_t *file)
{
    if (reloadhandle == file)
    {
        ClearReloadMark();
    }
    for (size_t i = 0; i < added_files.size(); ++i)
    {
        if (added_files[i].file == file)
        {
            ReleaseAddedFile(added_files[i]);
            added_files.erase(added_files.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
    W_CloseFile(file);
}

void W_ReloadMarkedFile()
{
    if (reloadname == nullptr || reloadhandle == nullptr)
    {
        return;
    }
    // Released data goes. Data still held (a status bar picture, a
    // texture's patch cached for good) stays for its holders, who would
    // otherwise read freed memory: they keep the old contents, the
    // directory reads the file afresh.
    for (lumpindex_t i = reloadlump; i < numlumps; ++i)
    {
        if (lumpinfo[i]->cache != nullptr)
        {
            Z_FreeUnlessHeld(lumpinfo[i]->cache);
        }
    }
    numlumps = reloadlump;

    // A merged file may have lumps woven into the sections before its own
    // lumps; those keep reading the old records and the open file.
    wad_file_t *old_file = reloadhandle;
    bool still_used = false;
    for (lumpindex_t i = 0; i < numlumps && !still_used; ++i)
    {
        still_used = lumpinfo[i]->wad_file == old_file;
    }

    char *filename = reloadname;
    reloadname = nullptr;
    reloadlump = -1;
    reloadhandle = nullptr;
    reloadlumps = nullptr;
    if (!still_used)
    {
        W_DropAddedFile(old_file);
    }
    W_AddFile(filename);
    free(filename);
    W_GenerateHashTable();
}

// ---- Lump cache ----

void W_SetPNGConverter(w_png_converter_t converter)
{
    png_converter = converter;
}

void *W_CacheLumpNum(lumpindex_t lump, int32_t tag)
{
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        I_Error("W_CacheLumpNum: %i >= numlumps", lump);
    }
    lumpinfo_t *info = lumpinfo[lump];
    if (info->cache != nullptr)
    {
        Z_ChangeTag(info->cache, tag, "w_wad.cpp", __LINE__);
        return info->cache;
    }

    uint8_t probe[8];
    if (info->size >= 8 &&
        W_Read(info->wad_file, static_cast<unsigned int>(info->position), probe, 8) == 8 &&
        memcmp(probe, png_signature, 8) == 0)
    {
        void *raw = Z_Malloc(static_cast<size_t>(info->size), PU_STATIC, nullptr);
        W_ReadLump(lump, raw);
        int32_t picture_size = 0;
        void *picture = nullptr;
        if (png_converter != nullptr)
        {
            picture = png_converter(static_cast<const uint8_t *>(raw), info->size, tag,
                                    &info->cache, &picture_size);
        }
        if (picture != nullptr)
        {
            info->cache = picture;
            info->png_size = picture_size;
            Z_Free(raw);
            return picture;
        }
        // Not a picture after all: cache the bytes as they are. A fresh
        // block gets the cache slot as its owner, which the zone needs for
        // purgable tags and to clear the slot when it frees the block.
        Z_Malloc(static_cast<size_t>(info->size), tag, &info->cache);
        memcpy(info->cache, raw, static_cast<size_t>(info->size));
        Z_Free(raw);
        info->png_size = 0;
        return info->cache;
    }

    Z_Malloc(static_cast<size_t>(info->size), tag, &info->cache);
    W_ReadLump(lump, info->cache);
    info->png_size = 0;
    return info->cache;
}

void *W_CacheLumpName(const char *name, int32_t tag)
{
    return W_CacheLumpNum(W_GetNumForName(name), tag);
}

void W_ReleaseLumpNum(lumpindex_t lump)
{
    // -1 is a lump the data lacks (W_OptionalLump): nothing was cached.
    if (lump == -1)
    {
        return;
    }
    if (static_cast<uint32_t>(lump) >= static_cast<uint32_t>(numlumps))
    {
        I_Error("W_ReleaseLumpNum: %i >= numlumps", lump);
    }
    if (lumpinfo[lump]->cache != nullptr)
    {
        Z_ChangeTag(lumpinfo[lump]->cache, PU_CACHE, "w_wad.cpp", __LINE__);
    }
}

void W_ReleaseLumpName(const char *name)
{
    // A name the data lacks was never cached (the picture and text lookups
    // go on without it), so there is nothing to release.
    W_ReleaseLumpNum(W_CheckNumForName(name));
}

void W_Shutdown()
{
    warned_lumps.clear();
    FreeHashTable();
    for (added_file_t &added : added_files)
    {
        ReleaseAddedFile(added);
    }
    added_files.clear();
    free(lumpinfo);
    lumpinfo = nullptr;
    numlumps = 0;
    for (int i = 0; i < num_wad_filenames; ++i)
    {
        free(wad_filenames[i]);
    }
    free(wad_filenames);
    wad_filenames = nullptr;
    num_wad_filenames = 0;
    ClearReloadMark();
    missing_reported.clear();
}

std::vector<std::string> W_DirectoryFileNames()
{
    std::vector<const wad_file_t *> files;
    std::vector<std::string> names;
    for (int i = 0; i < numlumps; ++i)
    {
        const wad_file_t *file = lumpinfo[i]->wad_file;
        if (file == nullptr || std::find(files.begin(), files.end(), file) != files.end())
        {
            continue;
        }
        files.push_back(file);
        const char *path = file->path != nullptr ? file->path : "";
        const char *slash = strrchr(path, '/');
        names.emplace_back(slash != nullptr ? slash + 1 : path);
    }
    return names;
}

std::string W_NameFilesByBaseName(const char *text)
{
    std::vector<std::string> paths;
    for (const added_file_t &added : added_files)
    {
        if (added.file->path != nullptr && strchr(added.file->path, '/') != nullptr)
        {
            paths.emplace_back(added.file->path);
        }
    }
    // A path that holds another one (a folder named like a file) goes first.
    std::sort(paths.begin(), paths.end(),
              [](const std::string &a, const std::string &b) { return a.size() > b.size(); });
    std::string out = text;
    for (const std::string &path : paths)
    {
        const std::string base = path.substr(path.rfind('/') + 1);
        for (size_t at = out.find(path); at != std::string::npos; at = out.find(path, at + base.size()))
        {
            out.replace(at, path.size(), base);
        }
    }
    return out;
}

void W_DirectoryDigest(sha1_digest_t digest)
{
    // The bytes of every lump's entry are gathered and hashed in one pass.
    std::vector<uint8_t> bytes;
    bytes.reserve(static_cast<size_t>(std::max(numlumps, 0)) * 21);
    const auto put32 = [&bytes](uint32_t value) {
        const uint8_t be[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                               static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
        bytes.insert(bytes.end(), be, be + 4);
    };

    // Files are numbered in the order this walk meets them.
    std::vector<const wad_file_t *> files;
    for (int i = 0; i < numlumps; ++i)
    {
        const lumpinfo_t *lump = lumpinfo[i];

        // The name up to its end (at most 8 characters) and the NUL.
        const size_t length = strnlen(lump->name, 8);
        bytes.insert(bytes.end(), lump->name, lump->name + length);
        bytes.push_back(0);

        size_t index = 0;
        while (index < files.size() && files[index] != lump->wad_file)
        {
            ++index;
        }
        if (index == files.size())
        {
            files.push_back(lump->wad_file);
        }
        put32(static_cast<uint32_t>(index));
        put32(static_cast<uint32_t>(lump->position));
        put32(static_cast<uint32_t>(lump->size));
    }
    sha1_context_t context;
    SHA1_Init(&context);
    SHA1_Update(&context, bytes.data(), bytes.size());
    SHA1_Final(digest, &context);
}
