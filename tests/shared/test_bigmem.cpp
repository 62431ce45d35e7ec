// Large blocks on huge-page boundaries, and SDL's memory functions that
// hand out such blocks for a megabyte or more.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "i_sdlalloc.h"
#include "m_bigmem.h"

namespace
{

bool Aligned(const void *p)
{
    return (reinterpret_cast<uintptr_t>(p) & (M_BIG_ALIGN - 1)) == 0;
}

bool AllZero(const unsigned char *p, size_t bytes)
{
    for (size_t i = 0; i < bytes; ++i)
    {
        if (p[i] != 0)
        {
            return false;
        }
    }
    return true;
}

TEST(BigBlocks, AlignedZeroFilledAndWritableToTheEnd)
{
    // Sizes below, at and above a huge page, and one not a page multiple.
    for (const size_t bytes : {size_t{1}, size_t{4096}, M_BIG_ALIGN, M_BIG_ALIGN + 1, size_t{9216000}})
    {
        auto *block = static_cast<unsigned char *>(M_AllocBig(bytes));
        ASSERT_NE(block, nullptr) << bytes;
        EXPECT_TRUE(Aligned(block)) << bytes;
        EXPECT_TRUE(AllZero(block, bytes)) << bytes;
        memset(block, 0xA5, bytes);
        EXPECT_EQ(block[bytes - 1], 0xA5);
        M_FreeBig(block, bytes);
    }
}

TEST(BigBlocks, NoBlockForNothingOrTheImpossible)
{
    EXPECT_EQ(M_AllocBig(0), nullptr);
    EXPECT_EQ(M_AllocBig(SIZE_MAX), nullptr);
    EXPECT_EQ(M_AllocBig(SIZE_MAX - M_BIG_ALIGN), nullptr);
    M_FreeBig(nullptr, 100); // allowed
}

// Work areas made as asked for, side by side in one aligned block, zero
// where their type leaves them alone, constructed where it does not, never
// more than the room holds, and kept where they are as more are made.
TEST(BigSlots, MadeInOrderInOneBlockAndKept)
{
    struct area_t
    {
        int rows[3000];
        std::vector<int> list;
    };
    static M_BigSlots<area_t, 4> slots;
    EXPECT_EQ(slots.size(), 0u);
    ASSERT_TRUE(slots.Grow(2));
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_TRUE(Aligned(&slots[0]));
    EXPECT_EQ(&slots[1], &slots[0] + 1);
    for (const area_t &a : slots)
    {
        EXPECT_TRUE(AllZero(reinterpret_cast<const unsigned char *>(a.rows), sizeof(a.rows)));
        EXPECT_TRUE(a.list.empty());
    }
    slots[1].rows[2999] = 7;
    slots[1].list.push_back(5);
    area_t *const first = &slots[0];
    ASSERT_TRUE(slots.Grow(9));
    EXPECT_EQ(slots.size(), 4u);
    EXPECT_EQ(&slots[0], first);
    EXPECT_EQ(slots[1].rows[2999], 7);
    EXPECT_EQ(slots[1].list.size(), 1u);
    EXPECT_TRUE(slots[3].list.empty());
    ASSERT_TRUE(slots.Grow(1));  // never fewer
    EXPECT_EQ(slots.size(), 4u);
}

TEST(SDLAllocator, BigBlocksAlignedSmallOnesFromTheLibrary)
{
    // A block from before the switch is still given back correctly.
    void *before = SDL_malloc(3 * 1024 * 1024);
    ASSERT_NE(before, nullptr);
    I_InstallSDLAllocator();
    SDL_free(before);

    void *small = SDL_malloc(1000);
    ASSERT_NE(small, nullptr);
    EXPECT_FALSE(Aligned(small));

    auto *big = static_cast<unsigned char *>(SDL_malloc(1228800));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(Aligned(big));
    for (size_t i = 0; i < 1228800; ++i)
    {
        big[i] = static_cast<unsigned char>(i * 7);
    }

    // Growing and shrinking keep the contents; the block moves between the
    // two kinds as its size crosses the threshold.
    big = static_cast<unsigned char *>(SDL_realloc(big, 5000000));
    ASSERT_NE(big, nullptr);
    EXPECT_TRUE(Aligned(big));
    bool same = true;
    for (size_t i = 0; i < 1228800; ++i)
    {
        same = same && big[i] == static_cast<unsigned char>(i * 7);
    }
    EXPECT_TRUE(same);
    big = static_cast<unsigned char *>(SDL_realloc(big, 100));
    ASSERT_NE(big, nullptr);
    EXPECT_FALSE(Aligned(big));
    for (size_t i = 0; i < 100; ++i)
    {
        EXPECT_EQ(big[i], static_cast<unsigned char>(i * 7));
    }
    small = SDL_realloc(small, 2000);
    ASSERT_NE(small, nullptr);

    auto *zeroed = static_cast<unsigned char *>(SDL_calloc(1024, 2048));
    ASSERT_NE(zeroed, nullptr);
    EXPECT_TRUE(Aligned(zeroed));
    EXPECT_TRUE(AllZero(zeroed, 1024 * 2048));

    // A count times size that does not fit is refused, not wrapped round.
    EXPECT_EQ(SDL_calloc(SIZE_MAX / 2, 4), nullptr);

    SDL_free(zeroed);
    SDL_free(big);
    SDL_free(small);
    SDL_free(nullptr);
}

TEST(SDLAllocator, SurfacesAndWindowsOnBigBlocks)
{
    I_InstallSDLAllocator();
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormat(0, 640, 480, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    const auto *pixels = static_cast<const unsigned char *>(surface->pixels);
    EXPECT_TRUE(AllZero(pixels, 640 * 480 * 4));
    SDL_FillRect(surface, nullptr, 0xFF102030u);
    EXPECT_EQ(static_cast<const uint32_t *>(surface->pixels)[640 * 480 - 1], 0xFF102030u);
    SDL_FreeSurface(surface);
}

} // namespace
