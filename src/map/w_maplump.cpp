// Checked reading of map lumps as record tables. See w_maplump.h.
// Depends on: the lump directory (w_wad), zone memory (level tag), fatal
// errors.

#include "w_maplump.h"

#include <cinttypes>
#include <cstdio>

#include "i_system.h"
#include "w_wad.h"
#include "z_zone.h"

// Zone blocks cannot be larger than this.
static constexpr uint64_t MAX_TABLE_BYTES = INT32_MAX - 64;

const char *W_MapLumpLabel(int32_t lump, const char *map)
{
    static char label[320];
    // The ninth byte stays zero, so a name that fills all 8 bytes is still terminated.
    char name[9] = {};
    const char *file = "?";
    // A lump outside the directory gets an empty name and "?" as its file, so an error message can
    // be built for a bad number too.
    if (lump >= 0 && lump < numlumps)
    {
        memcpy(name, lumpinfo[lump]->name, 8);
        if (lumpinfo[lump]->wad_file != nullptr && lumpinfo[lump]->wad_file->path != nullptr)
        {
            file = lumpinfo[lump]->wad_file->path;
        }
    }
    snprintf(label, sizeof(label), "%s of %s, lump %d in %s", name, map != nullptr ? map : "?", lump,
             file);
    return label;
}

maptable_t W_ReadMapTable(const char *who, int32_t lump, const char *map, size_t header,
                          size_t record_size)
{
    if (lump < 0 || lump >= numlumps)
    {
        I_Error("%s: map %s has no lump %d: the directory ends at lump %d", who, map, lump,
                numlumps - 1);
    }
    maptable_t table;
    table.lump = lump;
    table.header = header;
    // A record size of 0 would divide by zero in the count below.
    table.record_size = record_size > 0 ? record_size : 1;
    const int32_t length = W_LumpLength(lump);
    table.length = length > 0 ? static_cast<size_t>(length) : 0;
    // Level tag: a read abandoned by a fatal error goes with the next level.
    table.data = static_cast<uint8_t *>(Z_Malloc(table.length > 0 ? table.length : 1, PU_LEVEL, nullptr));
    if (table.length > 0)
    {
        W_ReadLump(lump, table.data);
    }
    // At most INT32_MAX bytes, so the count fits.
    table.count = table.length > header ? static_cast<int32_t>((table.length - header) / table.record_size) : 0;
    return table;
}

void W_FreeMapTable(maptable_t *table)
{
    if (table->data != nullptr)
    {
        Z_Free(table->data);
        // Clearing the pointer makes a second call harmless, and the zero count stops loops over
        // the freed records.
        table->data = nullptr;
    }
    table->count = 0;
}

void W_CheckMapRecords(const char *who, uint64_t count, size_t size, size_t left, int32_t lump,
                       const char *map)
{
    // Dividing avoids the overflow that count * size could hit: with 100 bytes left and records of
    // 30, a count of 4 exceeds 3 and is fatal.
    if (size != 0 && count > left / size)
    {
        I_Error("%s: %" PRIu64 " records of %zu bytes announced, but only %zu bytes left (%s)", who,
                count, size, left, W_MapLumpLabel(lump, map));
    }
}

void *W_NewMapTable(const char *who, uint64_t count, size_t size, int32_t lump, const char *map)
{
    if (size != 0 && count > MAX_TABLE_BYTES / size)
    {
        I_Error("%s: %" PRIu64 " records of %zu bytes are more than a table can hold (%s)", who, count,
                size, W_MapLumpLabel(lump, map));
    }
    // The check above keeps this product within MAX_TABLE_BYTES, so neither the cast nor the
    // multiplication loses bits.
    const size_t bytes = static_cast<size_t>(count) * size;
    void *table = Z_Malloc(bytes > 0 ? bytes : 1, PU_LEVEL, nullptr);
    memset(table, 0, bytes);
    return table;
}
