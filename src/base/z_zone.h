// Zone memory: large blocks taken from the heap and carved into tagged
// blocks. The tag says how long a block lives; an owner variable, when
// given, receives the block's address and is cleared when the block is
// freed or purged. A full zone never makes an allocation fail: purgable
// blocks are reclaimed first, then a new zone twice as large is added.
#pragma once

#include <cstddef>
#include <cstdint>

// Purge tags. Blocks tagged above PU_LEVSPEC may be reclaimed by the
// allocator whenever it needs their room, and must have an owner.
enum zonetag_t : int32_t
{
    PU_STATIC = 1,      // freed only explicitly
    PU_MUSIC = 3,       // music lump of the second game
    PU_FREE = 4,        // a free block (used by the zone itself)
    PU_LEVEL = 5,       // level data, freed when the next level is set up
    PU_LEVSPEC = 6,     // level specials (thinkers), freed with level data
    PU_PURGELEVEL = 7,  // first purgable tag
    PU_CACHE = 8,       // a cached lump its user has released
};

constexpr int32_t ZONEID = 0x1d4a11;

// Header in front of every block's data; the data follows directly and is
// 8-byte aligned.
struct zoneblock_t
{
    int32_t size;         // bytes of the block, header included
    void **owner;         // variable that holds the data address, or null
    int32_t tag;          // zonetag_t
    int32_t id;           // ZONEID while allocated, 0 when free
    zoneblock_t *next;    // neighbours in address order, circular
    zoneblock_t *prev;    // through the zone's sentinel
};
static_assert(sizeof(zoneblock_t) == 40, "zone block header is 40 bytes");

// Header at the start of each zone.
struct zone_t
{
    int32_t size;          // bytes of the zone, header included
    zoneblock_t sentinel;  // list head; never looks free
    zoneblock_t *rover;    // where the next allocation search starts
};
static_assert(sizeof(zone_t) == 56, "zone header is 56 bytes");

// The zone new blocks come from (the newest one).
extern zone_t *mainzone;
// "-zonezero": freed data is cleared. "-zonescan": freeing reports pointers
// into the freed block held by static and level blocks.
extern int32_t zero_on_free;
extern int32_t scan_on_free;

// Adds a zone and makes it current; "-mb" sets its size in MiB. The first
// call prints the start-up line; later calls (growth) only print the size.
void Z_Init();

// Data address of a new block of at least size bytes; stored in *owner too
// when owner (the address of the caller's pointer variable) is not null.
// Never returns null.
void *Z_Malloc(size_t size, int32_t tag, void *owner);

void Z_Free(void *data);

// Frees a purgable block (a released cached lump) and returns true. A block
// with a lower tag is still held by someone: it keeps its data for its
// holders, and its owner variable, which is about to go, is no longer
// tied to it (nothing frees it later).
bool Z_FreeUnlessHeld(void *data);

// file and line name the caller in the messages of a bad tag change; left
// out, they are filled in with the call site.
void Z_ChangeTag(void *data, int32_t tag, const char *file = __builtin_FILE(),
                 int line = __builtin_LINE());

// Frees every allocated block whose tag lies in low..high, in every zone.
void Z_FreeTagRange(int32_t low, int32_t high);

// Walks every zone and ends the program on the first inconsistency.
void Z_CheckHeap();

// Returns every zone to the heap and forgets them, so that the next Z_Init
// starts afresh. Only for tests and tools: every block becomes invalid.
void Z_Shutdown();
