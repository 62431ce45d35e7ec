// The room of a level's wall-texture composites. See r_compbudget.h.

#include "r_compbudget.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "z_zone.h"

int64_t r_composite_budget = int64_t{512} * 1024 * 1024;

// Bytes counted for each texture's composites (0: not built, or a
// stand-in), and their sum as last counted; a sum that would pass the
// budget is counted again from the tables, since the level's end freed the
// composites without telling.
static std::vector<int64_t> counted;
static int64_t counted_total;

// A texture drawn as missing has its own column offsets kept here while
// the stand-in's (all columns at the same place) are in the tables.
struct standin_t
{
    uint32_t *masked_ofs = nullptr;  // the texture's own
    uint32_t *opaque_ofs = nullptr;
    std::vector<uint32_t> standin_masked;  // all 3: one empty post list
    std::vector<uint32_t> standin_opaque;  // all 0: one column
};
static std::vector<standin_t> standins;
static std::vector<bool> reported;

static void Size(const composite_tables_t &tables)
{
    const size_t count = tables.count > 0 ? static_cast<size_t>(tables.count) : 0;
    if (counted.size() != count)
    {
        counted.assign(count, 0);
        counted_total = 0;
        standins.resize(count);
        reported.assign(count, false);
    }
}

static void PutBackOffsets(const composite_tables_t &tables, int texnum)
{
    standin_t &s = standins[static_cast<size_t>(texnum)];
    if (s.masked_ofs != nullptr)
    {
        tables.masked_ofs[texnum] = s.masked_ofs;
        tables.opaque_ofs[texnum] = s.opaque_ofs;
        s.masked_ofs = nullptr;
        s.opaque_ofs = nullptr;
    }
    s.standin_masked = {};
    s.standin_opaque = {};
}

static int64_t CountLive(const composite_tables_t &tables)
{
    int64_t total = 0;
    for (int32_t i = 0; i < tables.count; ++i)
    {
        if (tables.opaque[i] == nullptr && tables.masked[i] == nullptr)
        {
            counted[static_cast<size_t>(i)] = 0;
        }
        total += counted[static_cast<size_t>(i)];
    }
    return total;
}

static void BuildStandIn(const composite_tables_t &tables, int texnum, int width, int height)
{
    standin_t &s = standins[static_cast<size_t>(texnum)];
    s.masked_ofs = tables.masked_ofs[texnum];
    s.opaque_ofs = tables.opaque_ofs[texnum];
    const size_t columns = width > 0 ? static_cast<size_t>(width) : 1;
    s.standin_masked.assign(columns, 3);
    s.standin_opaque.assign(columns, 0);
    tables.masked_ofs[texnum] = s.standin_masked.data();
    tables.opaque_ofs[texnum] = s.standin_opaque.data();

    // The masked form: a post list that ends at once, after the three
    // bytes the column pointer steps back over.
    Z_Malloc(8, PU_LEVEL, &tables.masked[texnum]);
    memset(tables.masked[texnum], 255, 8);
    const size_t rows = height > 0 ? static_cast<size_t>(height) : 1;
    Z_Malloc(rows, PU_LEVEL, &tables.opaque[texnum]);
    memset(tables.opaque[texnum], 0, rows);
}

// Frees the texture's composites (built or stand-in) of this level.
static void DropComposites(const composite_tables_t &tables, int texnum)
{
    for (uint8_t **block : {&tables.masked[texnum], &tables.opaque[texnum]})
    {
        if (*block != nullptr)
        {
            Z_Free(*block);
            *block = nullptr;
        }
    }
}

bool R_AdmitComposite(const composite_tables_t &tables, int texnum, int width, int height, const char *name,
                      const char *wad)
{
    Size(tables);
    if (standins[static_cast<size_t>(texnum)].masked_ofs != nullptr)
    {
        // The stand-in's blocks are too small for the texture's own.
        DropComposites(tables, texnum);
    }
    PutBackOffsets(tables, texnum);
    counted_total -= counted[static_cast<size_t>(texnum)];
    counted[static_cast<size_t>(texnum)] = 0;

    const int64_t bytes = static_cast<int64_t>(width) * height + tables.masked_size[texnum];
    if (counted_total + bytes > r_composite_budget)
    {
        counted_total = CountLive(tables);
    }
    if (counted_total + bytes > r_composite_budget)
    {
        if (!reported[static_cast<size_t>(texnum)])
        {
            reported[static_cast<size_t>(texnum)] = true;
            fprintf(stderr,
                    "R_GenerateComposite: texture %.8s of %s (%d x %d) does not fit in the %lld MiB that the "
                    "textures of one level may take; it is drawn as missing there.\n",
                    name, wad != nullptr ? wad : "?", width, height,
                    static_cast<long long>(r_composite_budget >> 20));
        }
        DropComposites(tables, texnum);
        BuildStandIn(tables, texnum, width, height);
        return false;
    }
    counted[static_cast<size_t>(texnum)] = bytes;
    counted_total += bytes;
    return true;
}

void R_ResetCompositeBudget(const composite_tables_t &tables)
{
    for (size_t i = 0; i < standins.size() && static_cast<int64_t>(i) < tables.count; ++i)
    {
        PutBackOffsets(tables, static_cast<int>(i));
    }
    counted.clear();
    counted_total = 0;
    standins.clear();
    reported.clear();
}
