// The run cache of masked picture columns that both renderers share: which
// screen columns it draws, records, replays or copies, and what a copy
// writes (the recorded rows, clipped, in blocks, into both screen columns
// of a low-detail column, through the mirror table).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "r_sprun.h"

namespace
{

const uint8_t kColumn[2] = {0, 0xFF};
const uint8_t kOtherColumn[2] = {0, 0xFF};
const pixel_t kLit[256] = {};
const pixel_t kBright[256] = {};
const pixel_t kOtherRow[256] = {};
const uint8_t kBrightmap[256] = {};
const uint8_t kOtherBrightmap[256] = {};

sprunkey_t Key(const uint8_t *column = kColumn)
{
    return {column, 3 * 65536, 0x5555, 12 << 16, -(4 << 16), -1};
}

sprunlook_t Look(int x)
{
    return {x, -1, 100, kLit, kBright, kBrightmap, true};
}

// Draws a column of key at look as a renderer does: the posts recorded
// when asked; what the cache chose.
sprunuse_t Column(sprun_cache_t &c, const sprunkey_t &key, const sprunlook_t &look, int posts = 2)
{
    const sprunuse_t use = R_SpRunBegin(c, key, look);
    if (use == sprunuse_t::copy)
    {
        c.prev.x = look.x;  // as R_SpRunCopy notes it
        return use;
    }
    if (use == sprunuse_t::record)
    {
        for (int i = 0; i < posts; ++i)
        {
            R_SpRunRecord(c, 10 * i, 10 * i + 5, kColumn, 0);
        }
    }
    R_SpRunEnd(c, look);
    return use;
}

TEST(MaskedRunCache, ColumnsOfOneKeyAreDrawnRecordedThenCopied)
{
    sprun_cache_t c;
    R_SpRunReset(c);
    EXPECT_EQ(Column(c, Key(), Look(0)), sprunuse_t::draw);
    EXPECT_EQ(Column(c, Key(), Look(1)), sprunuse_t::record);
    EXPECT_EQ(c.count, 2);
    EXPECT_EQ(Column(c, Key(), Look(2)), sprunuse_t::copy);
    EXPECT_EQ(Column(c, Key(), Look(3)), sprunuse_t::copy);
    // Another picture column starts again; so does any change of the key.
    EXPECT_EQ(Column(c, Key(kOtherColumn), Look(4)), sprunuse_t::draw);
    EXPECT_EQ(Column(c, Key(kOtherColumn), Look(5)), sprunuse_t::record);
    sprunkey_t lower = Key(kOtherColumn);
    lower.baseclip = 50;
    EXPECT_EQ(Column(c, lower, Look(6)), sprunuse_t::draw);

    // A column of more posts than the cache holds is never recorded.
    EXPECT_EQ(Column(c, Key(), Look(7), SPRUN_MAX + 1), sprunuse_t::draw);
    EXPECT_EQ(Column(c, Key(), Look(8), SPRUN_MAX + 1), sprunuse_t::record);
    EXPECT_EQ(c.count, -2);
    EXPECT_EQ(Column(c, Key(), Look(9)), sprunuse_t::draw);
    // Exactly as many are.
    EXPECT_EQ(Column(c, Key(kOtherColumn), Look(10), SPRUN_MAX), sprunuse_t::draw);
    EXPECT_EQ(Column(c, Key(kOtherColumn), Look(11), SPRUN_MAX), sprunuse_t::record);
    EXPECT_EQ(c.count, SPRUN_MAX);
    EXPECT_EQ(Column(c, Key(kOtherColumn), Look(12)), sprunuse_t::copy);

    // Switched off, every column is drawn from its posts.
    r_masked_run_cache = 0;
    for (int x = 13; x < 16; ++x)
    {
        EXPECT_EQ(Column(c, Key(), Look(x)), sprunuse_t::draw);
    }
    r_masked_run_cache = 1;
}

// Once recorded, a column is copied only from the very column before it,
// with the same clips, light rows and brightmap, both drawn with the plain
// drawer; otherwise the recorded runs are drawn again.
TEST(MaskedRunCache, CopiesOnlyFromAColumnDrawnTheSameWay)
{
    const struct
    {
        const char *what;
        void (*change)(sprunlook_t &prev, sprunlook_t &now);
        sprunuse_t use;
    } cases[] = {
        {"the next column", [](sprunlook_t &, sprunlook_t &) {}, sprunuse_t::copy},
        {"a column further", [](sprunlook_t &, sprunlook_t &now) { now.x += 1; }, sprunuse_t::replay},
        {"the column itself again", [](sprunlook_t &, sprunlook_t &now) { now.x -= 1; }, sprunuse_t::replay},
        {"another ceiling clip", [](sprunlook_t &, sprunlook_t &now) { now.ceil = 3; }, sprunuse_t::replay},
        {"another floor clip", [](sprunlook_t &, sprunlook_t &now) { now.floor = 90; }, sprunuse_t::replay},
        {"another lit row", [](sprunlook_t &, sprunlook_t &now) { now.cm0 = kOtherRow; }, sprunuse_t::replay},
        {"another bright row", [](sprunlook_t &, sprunlook_t &now) { now.cm1 = kOtherRow; }, sprunuse_t::replay},
        {"another brightmap", [](sprunlook_t &, sprunlook_t &now) { now.brightmap = kOtherBrightmap; },
         sprunuse_t::replay},
        {"drawn translucent", [](sprunlook_t &, sprunlook_t &now) { now.plain = false; }, sprunuse_t::replay},
        {"after a translucent column", [](sprunlook_t &prev, sprunlook_t &) { prev.plain = false; },
         sprunuse_t::replay},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        sprun_cache_t cache;
        R_SpRunReset(cache);
        sprunlook_t prev = Look(1);
        sprunlook_t now = Look(2);
        c.change(prev, now);
        Column(cache, Key(), Look(0));
        Column(cache, Key(), prev);
        EXPECT_EQ(Column(cache, Key(), now), c.use);
    }
    // A band starts with nothing remembered.
    sprun_cache_t cache;
    R_SpRunReset(cache);
    Column(cache, Key(), Look(0));
    Column(cache, Key(), Look(1));
    R_SpRunReset(cache);
    EXPECT_EQ(Column(cache, Key(), Look(2)), sprunuse_t::draw);
}

constexpr int ROWS = 48;
constexpr int COLUMNS = 8;

// A column-major frame of COLUMNS x ROWS: pixel x, y holds 1000 x + y + 1
// in column 0 and 0 elsewhere.
struct frame_t
{
    std::vector<pixel_t> pixels = std::vector<pixel_t>(COLUMNS * ROWS, 0);
    pixel_t *ylookup[ROWS];
    int columnofs[COLUMNS];
    int flip[COLUMNS];

    explicit frame_t(bool mirrored)
    {
        for (int y = 0; y < ROWS; ++y)
        {
            ylookup[y] = &pixels[static_cast<size_t>(y)];
        }
        for (int x = 0; x < COLUMNS; ++x)
        {
            columnofs[x] = x * ROWS;
            flip[x] = mirrored ? COLUMNS - 1 - x : x;
        }
    }
    pixel_t &At(int x, int y) { return pixels[static_cast<size_t>(x * ROWS + y)]; }
};

// The recorded rows 2-5, 6-9 (one block with the first), 15-20 and 30-45,
// clipped below the ceiling clip 3, above the floor clip 40 and at the
// lowest row allowed 33, are copied; every other row keeps what it had.
TEST(MaskedRunCache, CopyWritesTheRecordedRowsClippedIntoEveryScreenColumn)
{
    const struct
    {
        const char *what;
        int detailshift;
        bool mirrored;
        int src;                 // screen column drawn
        std::vector<int> dests;  // screen columns copied to
    } cases[] = {
        {"high detail", 0, false, 0, {1}},
        {"low detail", 1, false, 0, {2, 3}},
        {"mirrored", 0, true, 7, {6}},
        {"low detail mirrored", 1, true, 7, {5, 4}},
    };
    const std::vector<std::pair<int, int>> copied = {{4, 9}, {15, 20}, {30, 33}};
    const auto is_copied = [&](int y) {
        for (const auto &[a, b] : copied)
        {
            if (y >= a && y <= b)
            {
                return true;
            }
        }
        return false;
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        frame_t frame(c.mirrored);
        for (int y = 0; y < ROWS; ++y)
        {
            frame.At(c.src, y) = static_cast<pixel_t>(1000 * c.src + y + 1);
        }
        sprun_cache_t cache;
        R_SpRunReset(cache);
        sprunkey_t key = Key();
        key.baseclip = 33;
        const sprunlook_t look{1, 3, 40, kLit, kBright, kBrightmap, true};
        sprunlook_t before = look;
        before.x = 0;
        R_SpRunBegin(cache, key, before);
        R_SpRunEnd(cache, before);
        ASSERT_EQ(R_SpRunBegin(cache, key, before), sprunuse_t::record);
        for (const auto &[first, last] : std::vector<std::pair<int, int>>{{2, 5}, {6, 9}, {15, 20}, {30, 45}})
        {
            R_SpRunRecord(cache, first, last, kColumn, 0);
        }
        R_SpRunEnd(cache, before);
        ASSERT_EQ(R_SpRunBegin(cache, key, look), sprunuse_t::copy);
        const uint64_t total = R_SpRunCopiedColumns();
        R_SpRunCopy(cache, look, {frame.ylookup, frame.columnofs, frame.flip, ROWS, c.detailshift});
        EXPECT_EQ(cache.prev.x, 1);
        R_SpRunFlush(cache);
        EXPECT_EQ(R_SpRunCopiedColumns(), total + 1);
        for (int x = 0; x < COLUMNS; ++x)
        {
            if (x == c.src)
            {
                continue;
            }
            const bool dest = std::find(c.dests.begin(), c.dests.end(), x) != c.dests.end();
            for (int y = 0; y < ROWS; ++y)
            {
                const pixel_t want = dest && is_copied(y) ? static_cast<pixel_t>(1000 * c.src + y + 1) : 0;
                ASSERT_EQ(frame.At(x, y), want) << "column " << x << " row " << y;
            }
        }
    }
}

}  // namespace
