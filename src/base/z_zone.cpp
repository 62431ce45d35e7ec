// Zone memory allocator.
// Depends on: i_system (fatal errors), m_argv ("-mb", "-zonezero",
// "-zonescan"), m_bigmem (the zones' memory, on huge-page boundaries).
//
// Each zone is one mapped block: a zone_t header followed by blocks that tile
// the rest without gaps, linked in address order through the zone's
// sentinel. Allocation is first fit from the zone's rover, purging
// purgable blocks in the way. When the newest zone is exhausted the older
// zones are tried, then a new zone of twice the size is added. Zones are
// kept in a list so that level frees, purging and heap checks reach blocks
// in every zone, not only the newest.

#include "z_zone.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "m_argv.h"
#include "m_bigmem.h"

using byte = unsigned char;

zone_t *mainzone = nullptr;
int32_t zero_on_free = 0;
int32_t scan_on_free = 0;

// A free block larger than the request by more than this is split.
static constexpr int32_t MINFRAGMENT = 64;
static constexpr size_t HEADER = sizeof(zoneblock_t);
static constexpr size_t MIB = 1048576;
// The zone size is an int32 count of bytes.
static constexpr int64_t MAX_ZONE_MB = INT32_MAX / MIB;
// The first zone and at most four growths; a fifth growth always fails.
static constexpr int MAX_ZONES = 5;

static zone_t *zones[MAX_ZONES];
static int numzones = 0;
static int32_t zone_multiplier = 1;

static zoneblock_t *HeaderOf(void *data)
{
    return reinterpret_cast<zoneblock_t *>(static_cast<byte *>(data) - HEADER);
}

static void *DataOf(zoneblock_t *block)
{
    return reinterpret_cast<byte *>(block) + HEADER;
}

// The zone whose block area could hold a block with this data address, or
// null. Keeps a stray pointer from making us read a header outside the
// zones.
static zone_t *ZoneOf(const void *data)
{
    const byte *p = static_cast<const byte *>(data);
    for (int i = 0; i < numzones; ++i)
    {
        const byte *first = reinterpret_cast<const byte *>(zones[i]) + sizeof(zone_t) + HEADER;
        const byte *end = reinterpret_cast<const byte *>(zones[i]) + zones[i]->size;
        if (p >= first && p <= end && (p - first) % 8 == 0)
        {
            return zones[i];
        }
    }
    return nullptr;
}

void Z_Init()
{
    if (numzones == 0)
    {
        printf("Z_Init: Init zone memory allocation daemon. \n");
    }

    int64_t wanted = 32;
    int64_t smallest = 16;
    int p = M_CheckParmWithArgs("-mb", 1);
    if (p > 0)
    {
        // A zone of 0 MiB would have no room for its own header, and sizes
        // from 2048 MiB on do not fit the zone's byte count.
        const char *text = myargv[p + 1];
        char *end = nullptr;
        errno = 0;
        const long mb = strtol(text, &end, 10);
        if (end == text || *end != '\0' || errno != 0 || mb < 1 || mb > MAX_ZONE_MB)
        {
            I_Error("-mb: '%s' is not a zone size (1 to %i MiB)", text,
                    static_cast<int>(MAX_ZONE_MB));
        }
        wanted = smallest = mb;
    }

    int64_t size = wanted * zone_multiplier;
    int64_t least = zone_multiplier <= 16 ? zone_multiplier * smallest
                                          : zone_multiplier * (wanted + 1);
    byte *memory = nullptr;
    for (;;)
    {
        if (size < least || numzones >= MAX_ZONES)
        {
            I_Error("Unable to allocate %i MiB of RAM for zone", static_cast<int>(size));
        }
        if (size <= MAX_ZONE_MB)
        {
            memory = static_cast<byte *>(M_AllocBig(static_cast<size_t>(size) * MIB));
            if (memory != nullptr)
            {
                break;
            }
        }
        --size;
    }
    zone_multiplier *= 2;

    printf("  zone memory: %p, %x MiB allocated for zone.\n", static_cast<void *>(memory),
           static_cast<unsigned>(size));

    zone_t *zone = reinterpret_cast<zone_t *>(memory);
    zone->size = static_cast<int32_t>(size * static_cast<int64_t>(MIB));

    zoneblock_t *block = reinterpret_cast<zoneblock_t *>(memory + sizeof(zone_t));
    zone->sentinel.size = 0;
    zone->sentinel.owner = reinterpret_cast<void **>(zone);
    zone->sentinel.tag = PU_STATIC;
    zone->sentinel.id = 0;
    zone->sentinel.next = block;
    zone->sentinel.prev = block;

    block->size = zone->size - static_cast<int32_t>(sizeof(zone_t));
    block->owner = nullptr;
    block->tag = PU_FREE;
    block->id = 0;
    block->next = &zone->sentinel;
    block->prev = &zone->sentinel;

    zone->rover = block;

    zones[numzones++] = zone;
    mainzone = zone;

    zero_on_free = M_ParmExists("-zonezero");
    scan_on_free = M_ParmExists("-zonescan");
}

// Reports every word in a static or level block that points into the data
// of a block being freed.
static void ScanForDangling(void *data, size_t length)
{
    uintptr_t low = reinterpret_cast<uintptr_t>(data);
    uintptr_t high = low + length;
    for (int i = 0; i < numzones; ++i)
    {
        zoneblock_t *sentinel = &zones[i]->sentinel;
        for (zoneblock_t *block = sentinel->next; block != sentinel; block = block->next)
        {
            if (block->tag != PU_STATIC && block->tag != PU_LEVEL && block->tag != PU_LEVSPEC)
            {
                continue;
            }
            byte *words = static_cast<byte *>(DataOf(block));
            size_t count = (static_cast<size_t>(block->size) - HEADER) / 8;
            for (size_t w = 0; w < count; ++w)
            {
                uintptr_t value;
                memcpy(&value, words + w * 8, sizeof(value));
                if (value >= low && value <= high)
                {
                    fprintf(stderr, "%p has dangling pointer into freed block %p (%p -> %p)\n",
                            DataOf(block), data, static_cast<void *>(words + w * 8),
                            reinterpret_cast<void *>(value));
                }
            }
        }
    }
}

void Z_Free(void *data)
{
    zone_t *zone = ZoneOf(data);
    zoneblock_t *block = zone != nullptr ? HeaderOf(data) : nullptr;
    if (block == nullptr || block->id != ZONEID)
    {
        I_Error("Z_Free: freed a pointer without ZONEID");
    }

    if (block->tag != PU_FREE && block->owner != nullptr)
    {
        *block->owner = nullptr;
    }
    block->owner = nullptr;
    block->tag = PU_FREE;
    block->id = 0;

    size_t length = static_cast<size_t>(block->size) - HEADER;
    if (zero_on_free)
    {
        memset(data, 0, length);
    }
    if (scan_on_free)
    {
        ScanForDangling(data, length);
    }

    zoneblock_t *other = block->prev;
    if (other->tag == PU_FREE)
    {
        other->size += block->size;
        other->next = block->next;
        other->next->prev = other;
        if (zone->rover == block)
        {
            zone->rover = other;
        }
        block = other;
    }

    other = block->next;
    if (other->tag == PU_FREE)
    {
        block->size += other->size;
        block->next = other->next;
        block->next->prev = block;
        if (zone->rover == other)
        {
            zone->rover = block;
        }
    }
}

// First fit from the zone's rover, purging purgable blocks on the way.
// Null when the search comes round to where it started.
static zoneblock_t *FindFreeBlock(zone_t *zone, size_t needed)
{
    zoneblock_t *base = zone->rover;
    if (base->prev->tag == PU_FREE)
    {
        base = base->prev;
    }
    zoneblock_t *rover = base;
    zoneblock_t *start = base->prev;

    do
    {
        if (rover == start)
        {
            return nullptr;
        }
        if (rover->tag == PU_FREE)
        {
            rover = rover->next;
        }
        else if (rover->tag >= PU_PURGELEVEL)
        {
            // Freeing may merge rover into base, so find base again from
            // the block before it.
            zoneblock_t *before = base->prev;
            Z_Free(DataOf(rover));
            base = before->next;
            rover = base->next;
        }
        else
        {
            base = rover = rover->next;
        }
    } while (base->tag != PU_FREE || static_cast<size_t>(base->size) < needed);

    return base;
}

void *Z_Malloc(size_t size, int32_t tag, void *owner)
{
    // Larger requests can never fit a zone; they end with the zone message
    // once growing gives up.
    constexpr size_t limit = static_cast<size_t>(INT32_MAX) - 2 * HEADER;
    size_t needed = ((size < limit ? size : limit) + 7) & ~static_cast<size_t>(7);
    needed += HEADER;

    if (mainzone == nullptr)
    {
        Z_Init();
    }

    zone_t *zone = mainzone;
    zoneblock_t *base = FindFreeBlock(zone, needed);
    for (int i = numzones - 2; base == nullptr && i >= 0; --i)
    {
        zone = zones[i];
        base = FindFreeBlock(zone, needed);
    }
    while (base == nullptr)
    {
        Z_Init();
        zone = mainzone;
        base = FindFreeBlock(zone, needed);
    }

    int32_t extra = base->size - static_cast<int32_t>(needed);
    if (extra > MINFRAGMENT)
    {
        zoneblock_t *split = reinterpret_cast<zoneblock_t *>(reinterpret_cast<byte *>(base) + needed);
        split->size = extra;
        split->owner = nullptr;
        split->tag = PU_FREE;
        split->id = 0;
        split->prev = base;
        split->next = base->next;
        split->next->prev = split;
        base->next = split;
        base->size = static_cast<int32_t>(needed);
    }

    if (owner == nullptr && tag >= PU_PURGELEVEL)
    {
        I_Error("Z_Malloc: an owner is required for purgable blocks");
    }

    base->owner = static_cast<void **>(owner);
    base->tag = tag;
    void *data = DataOf(base);
    if (owner != nullptr)
    {
        *base->owner = data;
    }

    zone->rover = base->next;
    base->id = ZONEID;
    return data;
}

bool Z_FreeUnlessHeld(void *data)
{
    zoneblock_t *block = ZoneOf(data) != nullptr ? HeaderOf(data) : nullptr;
    if (block == nullptr || block->id != ZONEID)
    {
        I_Error("Z_FreeUnlessHeld: a pointer without ZONEID");
    }
    if (block->tag >= PU_PURGELEVEL)
    {
        Z_Free(data);
        return true;
    }
    if (block->owner != nullptr)
    {
        *block->owner = nullptr;
        block->owner = nullptr;
    }
    return false;
}

void Z_ChangeTag(void *data, int32_t tag, const char *file, int line)
{
    zoneblock_t *block = ZoneOf(data) != nullptr ? HeaderOf(data) : nullptr;
    if (block == nullptr || block->id != ZONEID)
    {
        I_Error("%s:%i: Z_ChangeTag: block without a ZONEID!", file, line);
    }
    if (tag >= PU_PURGELEVEL && block->owner == nullptr)
    {
        I_Error("%s:%i: Z_ChangeTag: an owner is required for purgable blocks", file, line);
    }
    block->tag = tag;
}

void Z_FreeTagRange(int32_t low, int32_t high)
{
    for (int i = 0; i < numzones; ++i)
    {
        zoneblock_t *sentinel = &zones[i]->sentinel;
        zoneblock_t *next;
        for (zoneblock_t *block = sentinel->next; block != sentinel; block = next)
        {
            next = block->next;
            if (block->tag == PU_FREE || block->tag < low || block->tag > high)
            {
                continue;
            }
            // Freeing merges with free neighbours; continue after whatever
            // block now holds this one, never from a header merged away.
            zoneblock_t *before = block->prev;
            bool merges_back = before->tag == PU_FREE;
            Z_Free(DataOf(block));
            next = (merges_back ? before : block)->next;
        }
    }
}

void Z_CheckHeap()
{
    for (int i = 0; i < numzones; ++i)
    {
        zoneblock_t *sentinel = &zones[i]->sentinel;
        for (zoneblock_t *block = sentinel->next; block->next != sentinel; block = block->next)
        {
            if (reinterpret_cast<byte *>(block) + block->size !=
                reinterpret_cast<byte *>(block->next))
            {
                I_Error("Z_CheckHeap: block size does not touch the next block\n");
            }
            if (block->next->prev != block)
            {
                I_Error("Z_CheckHeap: next block doesn't have proper back link\n");
            }
            if (block->tag == PU_FREE && block->next->tag == PU_FREE)
            {
                I_Error("Z_CheckHeap: two consecutive free blocks\n");
            }
        }
    }
}

void Z_Shutdown()
{
    for (int i = 0; i < numzones; ++i)
    {
        M_FreeBig(zones[i], static_cast<size_t>(zones[i]->size));
        zones[i] = nullptr;
    }
    numzones = 0;
    mainzone = nullptr;
    zone_multiplier = 1;
}
