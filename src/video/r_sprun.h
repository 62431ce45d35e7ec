// The run cache of masked picture columns, for the sprite and masked-wall
// drawing of both renderers. A magnified sprite shows one picture column in
// several neighbouring screen columns: the first of them stores the
// column's key, the second draws it again while recording the rows its
// posts cover, and each further one, when it has the same clip rows, light
// rows and brightmap and it and the column before are drawn with the plain
// opaque drawer, copies those rows from the screen column before instead of
// drawing them. The pixels are the same either way.
// A cache belongs to one band of columns drawn by one thread and is reset
// at the start of every band, so that a copy only ever reads a column that
// the same band has just drawn (never one of another thread, one not yet
// drawn, or one of an earlier frame).
// Depends on: i_video.h (pixel_t), m_fixed.h (fixed_t).
#pragma once

#include <climits>
#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"

// Nonzero: the cache is used (the default). Tests and benchmarks clear it
// to draw every column from its posts.
extern int r_masked_run_cache;

// What makes two screen columns show the same pixels of one picture column:
// the column's posts, the vertical mapping and the lowest row allowed
// (-1 none).
struct sprunkey_t
{
    const uint8_t *column;
    int64_t scale;
    fixed_t iscale;
    fixed_t texturemid;
    int64_t top;
    int baseclip;

    bool operator==(const sprunkey_t &) const = default;
};

// One post of the recorded column: its rows before clipping, texels and
// texture mid-line.
struct sprun_t
{
    int first;
    int last;
    const uint8_t *source;
    fixed_t texturemid;
};
constexpr int SPRUN_MAX = 256;

// Where a column is drawn and what it is drawn with, beyond its key: the
// rows up to ceil and from floor down are covered; plain is the plain
// opaque drawer of the detail level.
struct sprunlook_t
{
    int x;
    int ceil;
    int floor;
    const pixel_t *cm0;
    const pixel_t *cm1;
    const uint8_t *brightmap;
    bool plain;
};

struct sprun_cache_t
{
    sprunkey_t key{};
    int count = -1;  // -1 key stored, nothing recorded; -2 too many posts; else runs recorded
    sprun_t runs[SPRUN_MAX]{};
    sprunlook_t prev{INT_MIN, 0, 0, nullptr, nullptr, nullptr, false};  // the last column drawn
    uint64_t copied = 0;  // columns copied since the last R_SpRunFlush
};

// How a column is to be drawn.
enum class sprunuse_t
{
    draw,    // from its posts
    record,  // from its posts, each recorded with R_SpRunRecord
    replay,  // from the recorded runs (clipped by R_SpRunClip), without reading the picture
    copy,    // by R_SpRunCopy
};

// The frame a copy reads and writes: pixel (row y, view column x) is
// ylookup[y] + columnofs[flipviewwidth[x]], two screen columns a view
// column in low detail.
struct sprunframe_t
{
    pixel_t *const *ylookup;
    const int *columnofs;
    const int *flipviewwidth;
    int viewheight;
    int detailshift;
};

// Forgets everything: the start of a band.
void R_SpRunReset(sprun_cache_t &c);

// How the column of key at look is drawn; stores a new key.
inline sprunuse_t R_SpRunBegin(sprun_cache_t &c, const sprunkey_t &key, const sprunlook_t &look)
{
    if (r_masked_run_cache == 0)
    {
        c.key.column = nullptr;
        return sprunuse_t::draw;
    }
    if (!(key == c.key))
    {
        c.key = key;
        c.count = -1;
        return sprunuse_t::draw;
    }
    if (c.count == -1)
    {
        c.count = 0;
        return sprunuse_t::record;
    }
    if (c.count == -2)
    {
        return sprunuse_t::draw;
    }
    const sprunlook_t &p = c.prev;
    if (look.plain && p.plain && look.x == p.x + 1 && look.ceil == p.ceil && look.floor == p.floor &&
        look.cm0 == p.cm0 && look.cm1 == p.cm1 && look.brightmap == p.brightmap)
    {
        return sprunuse_t::copy;
    }
    return sprunuse_t::replay;
}

// Records a post of the column being recorded (its rows before clipping);
// past SPRUN_MAX posts the column is no longer recorded.
inline void R_SpRunRecord(sprun_cache_t &c, int64_t first, int64_t last, const uint8_t *source, fixed_t texturemid)
{
    if (c.count < 0)
    {
        return;
    }
    if (c.count == SPRUN_MAX)
    {
        c.count = -2;
        return;
    }
    // Rows far outside the view clip to nothing either way.
    const auto narrow = [](int64_t v) {
        return static_cast<int>(v < INT_MIN / 2 ? INT_MIN / 2 : v > INT_MAX / 2 ? INT_MAX / 2 : v);
    };
    c.runs[c.count++] = {narrow(first), narrow(last), source, texturemid};
}

// The rows of run r left by the clips (and baseclip, -1 none): false when
// none.
inline bool R_SpRunClip(const sprun_t &r, int ceil, int floor, int baseclip, int *first, int *last)
{
    int l = r.last < floor - 1 ? r.last : floor - 1;
    if (baseclip != -1 && l > baseclip)
    {
        l = baseclip;
    }
    const int f = r.first > ceil + 1 ? r.first : ceil + 1;
    *first = f;
    *last = l;
    return f <= l;
}

// Notes the column just drawn from its posts or runs.
inline void R_SpRunEnd(sprun_cache_t &c, const sprunlook_t &look)
{
    c.prev = look;
}

// Copies the recorded runs' rows, clipped and merged into blocks, from the
// screen column of the last column drawn into that of look.x (in low
// detail from the first of the two screen columns before into both of
// this one's); notes the column as drawn.
void R_SpRunCopy(sprun_cache_t &c, const sprunlook_t &look, const sprunframe_t &frame);

// Adds the columns c copied to the count of R_SpRunCopiedColumns: at the
// end of a band.
void R_SpRunFlush(sprun_cache_t &c);
// Columns copied by every band flushed since the program started.
uint64_t R_SpRunCopiedColumns();
