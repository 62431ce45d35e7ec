// Map lumps read as tables of fixed-size records, for the level loaders of
// both engines, and the order of a map's lumps. A table's record count comes from the lump's length; every
// count that sizes an allocation or a read (a count stored inside a lump
// included) is checked first, and every error names the lump, its map and
// the file it came from.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

// Lumps of a map, by their distance from the marker lump.
enum maplump_t : int32_t
{
    ML_LABEL = 0,  // the marker ("E1M1", "MAP01")
    ML_THINGS = 1,
    ML_LINEDEFS = 2,
    ML_SIDEDEFS = 3,
    ML_VERTEXES = 4,
    ML_SEGS = 5,
    ML_SSECTORS = 6,
    ML_NODES = 7,
    ML_SECTORS = 8,
    ML_REJECT = 9,
    ML_BLOCKMAP = 10,
    ML_BEHAVIOR = 11,  // the scripts of the maps that have them
};

// One map lump, read whole: header bytes, then count whole records (a
// partial record at the end is ignored, as the classic loaders did).
struct maptable_t
{
    uint8_t *data = nullptr;  // the lump's bytes, a level-tagged zone block
    size_t length = 0;        // bytes in the lump
    size_t header = 0;        // bytes before the first record
    size_t record_size = 1;
    int32_t count = 0;
    int32_t lump = -1;
};

// Faults of map records both engines' loaders note (W_NoteFault), so that
// both tell them alike: of LINEDEFS (instance "line N, special S") and of
// THINGS (instance "type T at (X, Y)");
constexpr const char *W_FAULT_UNKNOWN_SPECIAL = "lines with an unknown special, which does nothing";
constexpr const char *W_FAULT_UNKNOWN_THING = "things of an unknown type, not spawned";
// Of SIDEDEFS (instance "side N, NAME") and of SECTORS ("sector N, NAME").
constexpr const char *W_FAULT_UNKNOWN_TEXTURE = "sides naming a texture no texture lump defines, drawn without it";
constexpr const char *W_FAULT_UNKNOWN_FLAT = "sectors naming a flat no file holds, given the sky flat";
// Of NODES, for a map of one subsector ("0 nodes").
constexpr const char *W_FAULT_NO_NODES = "no nodes, which a map of one subsector does without";
// Of SECTORS, met when a player stands in the sector ("sector N, special S").
constexpr const char *W_FAULT_UNKNOWN_SECTOR_SPECIAL = "sectors of an unknown special, which does nothing";

// "NAME of MAP, lump N in FILE", for messages about a map lump (one static
// buffer, valid until the next call).
const char *W_MapLumpLabel(int32_t lump, const char *map);

// Reads lump, a lump of map, as header bytes and records of record_size
// bytes. The raw bytes are read, never a picture converted from PNG. A lump
// number past the directory is fatal, with who as the message's prefix.
maptable_t W_ReadMapTable(const char *who, int32_t lump, const char *map, size_t header,
                          size_t record_size);
// Frees the table's bytes now rather than with the level.
void W_FreeMapTable(maptable_t *table);

// Record i of the table, copied out of the (unaligned, little-endian) lump.
template <typename T>
T W_MapRecord(const maptable_t &table, int32_t i)
{
    T record;
    memcpy(static_cast<void *>(&record), table.data + table.header + static_cast<size_t>(i) * sizeof(T),
           sizeof(T));
    return record;
}

// Fatal unless count records of size bytes fit in the left bytes of lump:
// for counts that a lump states about the records that follow.
void W_CheckMapRecords(const char *who, uint64_t count, size_t size, size_t left, int32_t lump,
                       const char *map);

// A zeroed level-tagged table of count records of size bytes, made from
// lump; a size that overflows or that no allocation can hold is fatal.
void *W_NewMapTable(const char *who, uint64_t count, size_t size, int32_t lump, const char *map);

template <typename T>
T *W_NewMapTableOf(const char *who, uint64_t count, int32_t lump, const char *map)
{
    return static_cast<T *>(W_NewMapTable(who, count, sizeof(T), lump, map));
}
