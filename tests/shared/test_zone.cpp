// Zone memory: block layout, owners, purging, level frees, growth into new
// zones and the fatal messages.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_args.h"
#include "m_argv.h"
#include "z_zone.h"

namespace
{

// Sizes stay in int32_t here; calls that pass the product to Z_Malloc convert it to size_t.
constexpr int32_t KiB = 1024;
constexpr int32_t MiB = 1024 * 1024;



// Steps back from the address Z_Malloc returned to the block header, which takes the 40 bytes just
// before the data. The tests read size, tag, id and owner through it, also after a free: the
// memory still belongs to the zone, so the header can be read until a later allocation writes over
// it.
zoneblock_t *Block(void *data)
{
    return reinterpret_cast<zoneblock_t *>(static_cast<unsigned char *>(data) - 40);
}

// Tells which zone an address lies in. The bounds run from the zone header to its size, which
// counts that header too; the comparison on p > z leaves out the zone's own start address.
bool InZone(const zone_t *zone, const void *data)
{
    const char *p = static_cast<const char *>(data);
    const char *z = reinterpret_cast<const char *>(zone);
    return p > z && p < z + zone->size;
}

// Every test starts with one fresh 1 MiB zone.
class Zone : public ::testing::Test
{
  protected:
    // The -mb 1 zone keeps the sums below small: 1048576 bytes, less the 56-byte zone header,
    // leaves 1048520 for blocks.
    void SetUp() override { Start({"-mb", "1"}); }
    void TearDown() override { Z_Shutdown(); }

    // Replaces the current zones with ones built from the given arguments, so a test can call it
    // again to get an empty heap or other switches. Addresses from the earlier zones must not be
    // used afterwards. The arguments have to be set before Z_Init, which reads them.
    void Start(std::vector<std::string> extra)
    {
        // Runs before each Z_Init, also right after a TearDown has shut the zones down already, so
        // Z_Shutdown has to accept being called with nothing to free.
        Z_Shutdown();
        std::vector<std::string> args = {"test", "-nogui"};
        args.insert(args.end(), extra.begin(), extra.end());
        SetArgs(args);
        ::testing::internal::CaptureStdout();
        Z_Init();
        // Kept for the test of the startup line; the capture also keeps the text out of the test
        // log.
        startup_output = ::testing::internal::GetCapturedStdout();
    }

    std::string startup_output;
};

using ZoneDeathTest = Zone;

TEST_F(Zone, BlocksAreLaidOutOneAfterAnother)
{
    zone_t *zone = mainzone;
    char *first = static_cast<char *>(Z_Malloc(1, PU_STATIC, nullptr));
    // 56 bytes of zone header and 40 of block header come before the first data byte.
    EXPECT_EQ(first, reinterpret_cast<char *>(zone) + 56 + 40);
    // One byte is rounded up to 8, and the 40-byte header makes 48.
    EXPECT_EQ(Block(first)->size, 48);
    EXPECT_EQ(Block(first)->tag, PU_STATIC);
    EXPECT_EQ(Block(first)->id, ZONEID);
    EXPECT_EQ(Block(first)->owner, nullptr);

    // The rover makes the next block follow directly.
    char *second = static_cast<char *>(Z_Malloc(13, PU_LEVEL, nullptr));
    EXPECT_EQ(second, first + 48);
    // 13 bytes round up to 16; with the header that is 56.
    EXPECT_EQ(Block(second)->size, 56);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % 8, 0u);

    zoneblock_t *rest = Block(second)->next;
    EXPECT_EQ(rest->tag, PU_FREE);
    EXPECT_EQ(rest->id, 0);
    // The free rest is the zone less its header (56) and both blocks (48 and 56): 1048416 bytes.
    // Its next link leads to the sentinel, which closes the ring of blocks.
    EXPECT_EQ(rest->size, 1 * MiB - 56 - 48 - 56);
    EXPECT_EQ(rest->next, &zone->sentinel);
    Z_CheckHeap();
}

// Pins the limit at which a free block is cut in two. Sizes move in steps of 8, so 64 and 72 are
// the neighbouring values on either side of it.
TEST_F(Zone, SmallRemainderStaysInsideTheBlock)
{
    const int32_t free_size = 1 * MiB - 56;
    struct
    {
        int32_t spare;
        int32_t block_size;
    } cases[] = {
        {64, free_size},       // 64 spare bytes are not worth a free block
        {72, free_size - 72},  // 72 are split off
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.spare);
        // Each case needs a zone that is one free block, so the block taken by the case before has
        // to go.
        Start({"-mb", "1"});
        // Taking off the spare bytes and the 40-byte header makes the whole block end exactly that
        // far before the end of the zone. With 64 spare, 1048416 bytes are asked for and the block
        // still reports all 1048520.
        void *data = Z_Malloc(static_cast<size_t>(free_size - c.spare - 40), PU_STATIC, nullptr);
        EXPECT_EQ(Block(data)->size, c.block_size);
        Z_CheckHeap();
    }
}

TEST_F(Zone, OwnerReceivesAddressAndIsClearedOnFree)
{
    void *owned = nullptr;
    // The allocator writes the data address into owned and keeps the address of owned in the
    // header; that back link lets a later free or purge set the pointer to null. The variable must
    // therefore outlive the block or be cut loose from it.
    void *data = Z_Malloc(100, PU_STATIC, &owned);
    EXPECT_EQ(owned, data);
    EXPECT_EQ(Block(data)->owner, &owned);

    // A purgable tag is accepted here because the block has an owner to clear.
    Z_ChangeTag(data, PU_CACHE);
    EXPECT_EQ(Block(data)->tag, PU_CACHE);

    Z_Free(data);
    EXPECT_EQ(owned, nullptr);
    EXPECT_EQ(Block(data)->id, 0);
    Z_CheckHeap();
}

// A block whose owner record is about to go: purgable ones are freed, held
// ones stay allocated for their holders, cut loose from the owner.
TEST_F(Zone, FreeUnlessHeldKeepsWhatIsStillHeld)
{
    void *held_owner = nullptr;
    void *released_owner = nullptr;
    void *held = Z_Malloc(100, PU_STATIC, &held_owner);
    void *released = Z_Malloc(100, PU_STATIC, &released_owner);
    // The tag decides between the two outcomes: the static block counts as held, the cached one as
    // released.
    Z_ChangeTag(released, PU_CACHE);
    std::memset(held, 'h', 100);

    // False means the block lives on. Its owner is cleared on both sides, the variable and the
    // header field, so a later free cannot write through the old address.
    EXPECT_FALSE(Z_FreeUnlessHeld(held));
    EXPECT_EQ(held_owner, nullptr);
    EXPECT_EQ(Block(held)->owner, nullptr);
    EXPECT_EQ(Block(held)->id, ZONEID);
    EXPECT_TRUE(Z_FreeUnlessHeld(released));
    EXPECT_EQ(released_owner, nullptr);
    EXPECT_EQ(Block(released)->id, 0);

    // Nothing takes the held block's room or clears a forgotten owner.
    Z_FreeTagRange(PU_PURGELEVEL, PU_CACHE);
    // If the held block had been given back, one of these allocations could land on it and replace
    // the h bytes with x.
    for (int i = 0; i < 8; ++i)
        std::memset(Z_Malloc(100, PU_STATIC, nullptr), 'x', 100);
    EXPECT_EQ(std::string(static_cast<char *>(held), 100), std::string(100, 'h'));
    Z_CheckHeap();
}

// Frees three neighbours in an order that meets each kind of merge. Block a has the sentinel
// before it and b, still in use, after it, so its free joins nothing; c joins the rest behind it;
// b then closes the gap between the two free blocks.
TEST_F(Zone, FreedNeighboursMerge)
{
    void *a = Z_Malloc(1000, PU_STATIC, nullptr);
    void *b = Z_Malloc(1000, PU_STATIC, nullptr);
    void *c = Z_Malloc(1000, PU_STATIC, nullptr);
    Z_Free(a);
    Z_Free(c);  // merges with the free rest of the zone
    Z_Free(b);  // merges both ways: the zone is one free block again
    zoneblock_t *first = mainzone->sentinel.next;
    EXPECT_EQ(first->tag, PU_FREE);
    EXPECT_EQ(first->size, 1 * MiB - 56);
    EXPECT_EQ(first->next, &mainzone->sentinel);
    Z_CheckHeap();

    // The whole zone can be taken again.
    EXPECT_EQ(Z_Malloc(1 * MiB - 56 - 40, PU_STATIC, nullptr), static_cast<char *>(a));
}

// Ten blocks of 102440 bytes each, header included, leave 24120 of the 1048520 bytes. The request
// needs 512040: four purged blocks would give 409760, five give 512200.
TEST_F(Zone, PurgableBlocksMakeRoomWithoutANewZone)
{
    zone_t *zone = mainzone;
    void *keep = Z_Malloc(100 * KiB, PU_STATIC, nullptr);
    void *level = Z_Malloc(100 * KiB, PU_LEVEL, nullptr);
    void *cached[8] = {};
    for (void *&owner : cached)
    {
        // A purgable block needs an owner, and the slot also shows the purge: it turns null when
        // its block is taken.
        Z_Malloc(100 * KiB, PU_CACHE, &owner);
    }
    // About 24 KiB are left; this needs 500 KiB. The search runs on from
    // the end of the zone, passes the static and level blocks and purges
    // the first five cached blocks, whose room is then enough.
    void *big = Z_Malloc(500 * KiB, PU_STATIC, nullptr);

    // An unchanged mainzone shows that purging was enough and no growth took place.
    EXPECT_EQ(mainzone, zone);
    EXPECT_TRUE(InZone(zone, big));
    for (int i = 0; i < 8; ++i)
    {
        SCOPED_TRACE(i);
        if (i < 5)
        {
            EXPECT_EQ(cached[i], nullptr);
        }
        else
        {
            // ASSERT stops the test here, since the next lines read the header in front of this
            // pointer.
            ASSERT_NE(cached[i], nullptr);
            EXPECT_EQ(Block(cached[i])->id, ZONEID);
            EXPECT_EQ(Block(cached[i])->tag, PU_CACHE);
        }
    }
    EXPECT_EQ(Block(keep)->id, ZONEID);
    EXPECT_EQ(Block(level)->id, ZONEID);
    Z_CheckHeap();
}

// The same 500 KiB request as in the purging test, but with nine level blocks in the way. They
// leave 126560 bytes and none may be purged, so the zone has to grow to twice its size.
TEST_F(Zone, BlocksThatMayNotBePurgedForceANewZone)
{
    zone_t *first = mainzone;
    void *blocks[9];
    for (void *&block : blocks)
    {
        block = Z_Malloc(100 * KiB, PU_LEVEL, nullptr);
        // A known pattern in the old blocks shows later that growing neither moved nor overwrote
        // them.
        memset(block, 0x5a, 100 * KiB);
    }

    ::testing::internal::CaptureStdout();
    void *big = Z_Malloc(500 * KiB, PU_STATIC, nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();

    EXPECT_NE(mainzone, first);
    EXPECT_EQ(mainzone->size, 2 * MiB);
    EXPECT_TRUE(InZone(mainzone, big));
    EXPECT_NE(out.find(", 2 MiB allocated for zone.\n"), std::string::npos) << out;
    // The heading belongs to startup; a growth prints just its own size line.
    EXPECT_EQ(out.find("Z_Init:"), std::string::npos) << out;

    for (void *block : blocks)
    {
        // The header, the first byte and the last byte together cover both ends of each block.
        ASSERT_EQ(Block(block)->id, ZONEID);
        const unsigned char *bytes = static_cast<const unsigned char *>(block);
        EXPECT_TRUE(bytes[0] == 0x5a && bytes[100 * KiB - 1] == 0x5a);
    }
    Z_CheckHeap();
}

TEST_F(Zone, RequestLargerThanTheZoneGrowsUntilItFits)
{
    void *data = Z_Malloc(3 * MiB, PU_STATIC, nullptr);
    // 2 MiB is still too small; 4 MiB fits.
    EXPECT_EQ(mainzone->size, 4 * MiB);
    EXPECT_TRUE(InZone(mainzone, data));
    Z_CheckHeap();
}

// The size is printed in base 16: the default of 32 MiB appears as 20, as 32 is 2 * 16.
TEST_F(Zone, StartupLinePrintsTheSizeInHexadecimal)
{
    Start({});
    // Searching backwards from position 0 can match at the very start alone, so this is a test for
    // a prefix.
    EXPECT_EQ(startup_output.rfind("Z_Init: Init zone memory allocation daemon. \n  zone memory: ", 0),
              0u)
        << startup_output;
    EXPECT_NE(startup_output.find(", 20 MiB allocated for zone.\n"), std::string::npos)
        << startup_output;
    EXPECT_EQ(mainzone->size, 32 * MiB);
}

// Blocks to free and blocks to keep alternate in memory, so the walk has to go on correctly after
// a freed block has merged with its neighbour, as level and specials do. Both ends of the range
// are included.
TEST_F(Zone, FreeTagRangeFreesLevelBlocksOnly)
{
    void *level_owner = nullptr;
    void *cache_owner = nullptr;
    void *statics = Z_Malloc(64, PU_STATIC, nullptr);
    void *level = Z_Malloc(64, PU_LEVEL, &level_owner);
    void *specials = Z_Malloc(64, PU_LEVSPEC, nullptr);
    void *cached = Z_Malloc(64, PU_CACHE, &cache_owner);
    void *music = Z_Malloc(64, PU_MUSIC, nullptr);
    void *level2 = Z_Malloc(64, PU_LEVEL, nullptr);

    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);

    for (void *gone : {level, specials, level2})
    {
        EXPECT_EQ(Block(gone)->id, 0);
    }
    for (void *kept : {statics, cached, music})
    {
        EXPECT_EQ(Block(kept)->id, ZONEID);
    }
    EXPECT_EQ(level_owner, nullptr);
    EXPECT_EQ(cache_owner, cached);
    Z_CheckHeap();
}

// Checks that zones before the newest still take part in freeing and in the search for room.
TEST_F(Zone, OlderZonesAreFreedAndReused)
{
    zone_t *first = mainzone;
    void *level_owner = nullptr;
    void *old_level = Z_Malloc(900 * KiB, PU_LEVEL, &level_owner);
    Z_Malloc(900 * KiB, PU_STATIC, nullptr);  // grows to a 2 MiB zone
    zone_t *second = mainzone;
    ASSERT_NE(second, first);

    // Level set-up frees the level block of the older zone too.
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    EXPECT_EQ(level_owner, nullptr);
    EXPECT_EQ(Block(old_level)->id, 0);

    // With the newest zone full, the room freed in the older one is used
    // before another zone is added.
    Z_Malloc(1100 * KiB, PU_STATIC, nullptr);
    // The newest zone has 2097096 bytes for blocks; 921640 and 1126440 are taken, which leaves
    // 49016. The 972840 needed here fit the emptied first zone with its 1048520.
    void *reused = Z_Malloc(950 * KiB, PU_STATIC, nullptr);
    EXPECT_EQ(mainzone, second);
    EXPECT_TRUE(InZone(first, reused));
    Z_CheckHeap();
}

TEST_F(Zone, DebugSwitchesClearAndScanFreedBlocks)
{
    Start({"-mb", "1", "-zonezero", "-zonescan"});
    EXPECT_EQ(zero_on_free, 1);
    EXPECT_EQ(scan_on_free, 1);

    void **holder = static_cast<void **>(Z_Malloc(4 * sizeof(void *), PU_STATIC, nullptr));
    // Cleared so that the one slot set below is the single pointer into the target, and the scan
    // reports exactly one line.
    memset(holder, 0, 4 * sizeof(void *));
    unsigned char *target = static_cast<unsigned char *>(Z_Malloc(64, PU_LEVEL, nullptr));
    memset(target, 0xff, 64);
    // Points 8 bytes into the block, not at its start: the scan has to catch addresses anywhere
    // inside.
    holder[2] = target + 8;
    // A neighbour keeps the freed block from merging, so its data stays put.
    memset(Z_Malloc(64, PU_STATIC, nullptr), 0, 64);

    ::testing::internal::CaptureStderr();
    Z_Free(target);
    std::string err = ::testing::internal::GetCapturedStderr();

    char expected[200];
    // The message names the block that holds the pointer, the freed block, the slot and the value
    // found in it.
    snprintf(expected, sizeof(expected),
             "%p has dangling pointer into freed block %p (%p -> %p)\n",
             static_cast<void *>(holder), static_cast<void *>(target),
             static_cast<void *>(&holder[2]), static_cast<void *>(target + 8));
    EXPECT_EQ(err, expected);
    for (int i = 0; i < 64; ++i)
    {
        ASSERT_EQ(target[i], 0) << i;
    }
}

// EXPECT_EXIT runs its statement in a child process, so the fatal exit and the frees made there do
// not touch this process: data is still allocated for the checks that follow.
TEST_F(ZoneDeathTest, FatalMisuse)
{
    void *data = Z_Malloc(64, PU_STATIC, nullptr);
    // 16 ints are 64 bytes. The pointer used below is 48 bytes in, so the 40 bytes read as its
    // header stay inside the array and are all zero, giving an id that is not ZONEID.
    int on_stack[16] = {};

    EXPECT_EXIT(
        {
            Z_Free(data);
            Z_Free(data);
        },
        ::testing::ExitedWithCode(255), "Z_Free: freed a pointer without ZONEID");
    EXPECT_EXIT(Z_Free(on_stack + 12), ::testing::ExitedWithCode(255),
                "Z_Free: freed a pointer without ZONEID");
    // Header fields read 16 bytes too far on straddle the real header and the data, so the id does
    // not match.
    EXPECT_EXIT(Z_Free(static_cast<char *>(data) + 16), ::testing::ExitedWithCode(255),
                "Z_Free: freed a pointer without ZONEID");
    EXPECT_EXIT(Z_Malloc(8, PU_CACHE, nullptr), ::testing::ExitedWithCode(255),
                "Z_Malloc: an owner is required for purgable blocks");
    // The long form takes the file and line for the message from its caller.
    EXPECT_EXIT(Z_ChangeTag(on_stack + 12, PU_STATIC, "w_wad.cpp", 42),
                ::testing::ExitedWithCode(255), "w_wad.cpp:42: Z_ChangeTag: block without a ZONEID!");
    // The short form names its caller.
    EXPECT_EXIT(Z_ChangeTag(data, PU_CACHE), ::testing::ExitedWithCode(255),
                "test_zone.cpp:[0-9]+: Z_ChangeTag: an owner is required for purgable blocks");
}

TEST_F(ZoneDeathTest, ExhaustedZone)
{
    // 1, 2, 4, 8 and 16 MiB zones; the fifth growth gives up.
    EXPECT_EXIT(Z_Malloc(20 * MiB, PU_STATIC, nullptr), ::testing::ExitedWithCode(255),
                "Unable to allocate 32 MiB of RAM for zone");
    // Adding the 40-byte header to SIZE_MAX would wrap round to 39, which any zone could serve.
    // The request has to be treated as too large, with the same end as the 20 MiB one.
    EXPECT_EXIT(Z_Malloc(SIZE_MAX, PU_STATIC, nullptr), ::testing::ExitedWithCode(255),
                "Unable to allocate 32 MiB of RAM for zone");
}

// Covers values below the range, above it, not numeric, with trailing text, and too large for a
// 32-bit int. 2048 MiB is 2147483648 bytes, one more than an int32_t holds.
TEST_F(ZoneDeathTest, UnusableZoneSizes)
{
    struct
    {
        const char *mb;
        // Matched as a regular expression, hence the escaped brackets in the first case.
        const char *message;
    } cases[] = {
        {"0", "-mb: '0' is not a zone size \\(1 to 2047 MiB\\)"},
        {"-4", "-mb: '-4' is not a zone size"},
        {"many", "-mb: 'many' is not a zone size"},
        {"12x", "-mb: '12x' is not a zone size"},
        {"2048", "-mb: '2048' is not a zone size"},
        {"99999999999", "-mb: '99999999999' is not a zone size"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.mb);
        // Start shuts down and rebuilds the zone in the child process, so the next case finds this
        // one's zone as it was.
        EXPECT_EXIT(Start({"-mb", c.mb}), ::testing::ExitedWithCode(255), c.message);
    }
}

// Each case breaks one rule of the block list: a size must reach exactly to the next block, the
// next block must link back, and two free blocks may not stand side by side. The last case works
// because b has been freed before a is marked free.
TEST_F(ZoneDeathTest, HeapCheckSpotsCorruption)
{
    struct
    {
        void (*damage)(zoneblock_t *a, zoneblock_t *b);
        const char *message;
    } cases[] = {
        {[](zoneblock_t *a, zoneblock_t *) { a->size += 8; },
         "Z_CheckHeap: block size does not touch the next block"},
        {[](zoneblock_t *, zoneblock_t *b) { b->prev = b; },
         "Z_CheckHeap: next block doesn't have proper back link"},
        {[](zoneblock_t *a, zoneblock_t *) { a->tag = PU_FREE; },
         "Z_CheckHeap: two consecutive free blocks"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.message);
        // The blocks are made and damaged in the child process, so no case sees the damage of
        // another.
        EXPECT_EXIT(
            {
                void *a = Z_Malloc(64, PU_STATIC, nullptr);
                void *b = Z_Malloc(64, PU_STATIC, nullptr);
                Z_Free(b);
                c.damage(Block(a), Block(b));
                Z_CheckHeap();
            },
            ::testing::ExitedWithCode(255), c.message);
    }

    // Damage in an older zone is found too.
    EXPECT_EXIT(
        {
            void *old_block = Z_Malloc(64, PU_STATIC, nullptr);
            Z_Malloc(2 * MiB, PU_STATIC, nullptr);
            Block(old_block)->size -= 8;
            Z_CheckHeap();
        },
        ::testing::ExitedWithCode(255), "Z_CheckHeap: block size does not touch the next block");
}

}  // namespace
