// The block map (loaded, checked, or built from the lines) and the reject
// table with its padding.
// Depends on: the checked map-lump tables, zone memory, the command line,
// the level's tables and labels (p_setup), the line groups' reference
// count (p_bsp).

#include "p_blockmap.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <vector>

#include "i_system.h"
#include "m_argv.h"
#include "p_bsp.h"
#include "p_setup.h"
#include "w_maplump.h"
#include "z_zone.h"

int32_t *blockmaplump;
int32_t *blockmap;
fixed_t bmaporgx;
fixed_t bmaporgy;
int32_t bmapwidth;
int32_t bmapheight;
mobj_t **blocklinks;
uint8_t *rejectmatrix;

// Words in blockmaplump.
static int32_t blockmap_words;

// Sizes of a BLOCKMAP lump worth loading.
constexpr int32_t MIN_BLOCKMAP_BYTES = 8;
constexpr int32_t MAX_BLOCKMAP_BYTES = 0x1FFFF;

// Most words a built block map may have: it is one zone block.
constexpr uint64_t MAX_BLOCKMAP_WORDS = (INT32_MAX - 64) / sizeof(int32_t);

static void NewBlockLinks(int64_t cells)
{
    blocklinks = P_LevelTableOf<mobj_t *>(static_cast<uint64_t>(cells > 0 ? cells : 0),
                                          maplumpnum + ML_BLOCKMAP);
}

bool P_LoadBlockMap(int32_t lump)
{
    blockmaplump = nullptr;
    blockmap = nullptr;
    blockmap_words = 0;
    if (M_CheckParm("-blockmap") || lump >= numlumps)
    {
        return false;
    }
    const int32_t length = W_LumpLength(lump);
    if (length < MIN_BLOCKMAP_BYTES || length > MAX_BLOCKMAP_BYTES)
    {
        return false;
    }

    maptable_t table = W_ReadMapTable("P_LoadBlockMap", lump, mapmarkername, 0, 2);
    blockmap_words = table.count;
    blockmaplump = P_LevelTableOf<int32_t>(static_cast<uint64_t>(blockmap_words), lump);
    for (int32_t i = 0; i < blockmap_words; ++i)
    {
        const uint16_t word = W_MapRecord<uint16_t>(table, i);
        if (i < 2)
        {
            blockmaplump[i] = static_cast<int16_t>(word);
        }
        else if (i < 4)
        {
            blockmaplump[i] = word;
        }
        else
        {
            blockmaplump[i] = word == 0xFFFF ? -1 : word;
        }
    }
    W_FreeMapTable(&table);

    blockmap = blockmaplump + 4;
    bmaporgx = IntToFixed(blockmaplump[0]);
    bmaporgy = IntToFixed(blockmaplump[1]);
    bmapwidth = blockmaplump[2];
    bmapheight = blockmaplump[3];
    NewBlockLinks(static_cast<int64_t>(bmapwidth) * bmapheight);
    return true;
}

// What is wrong with the loaded block map, or null when nothing is.
static const char *BlockMapFault(char *text, size_t size)
{
    const int64_t cells = static_cast<int64_t>(bmapwidth) * bmapheight;
    if (cells == 0 && numlines > 0)
    {
        return "it has no cells";
    }
    if (4 + cells > blockmap_words)
    {
        snprintf(text, size, "its %lld cells need more words than the %d there are",
                 static_cast<long long>(cells), blockmap_words);
        return text;
    }
    // Each list must end inside the lump and name existing lines. Lists
    // are shared and overlap, so each word is looked at once: ends[i] is
    // the first -1 at or after word i.
    std::vector<int32_t> ends(static_cast<size_t>(blockmap_words) + 1);
    ends[static_cast<size_t>(blockmap_words)] = blockmap_words;
    for (int32_t i = blockmap_words - 1; i >= 0; --i)
    {
        ends[static_cast<size_t>(i)] = blockmaplump[i] == -1 ? i : ends[static_cast<size_t>(i) + 1];
    }
    std::vector<int32_t> cover(static_cast<size_t>(blockmap_words) + 1, 0);
    for (int64_t b = 0; b < cells; ++b)
    {
        const int32_t offset = blockmap[b];
        if (offset < 0 || offset >= blockmap_words)
        {
            snprintf(text, size, "cell %lld has the list offset %d outside the lump", static_cast<long long>(b),
                     offset);
            return text;
        }
        if (ends[static_cast<size_t>(offset)] == blockmap_words)
        {
            snprintf(text, size, "the list of cell %lld has no end", static_cast<long long>(b));
            return text;
        }
        cover[static_cast<size_t>(offset)] += 1;
        cover[static_cast<size_t>(ends[static_cast<size_t>(offset)])] -= 1;
    }
    int32_t depth = 0;
    for (int32_t i = 0; i < blockmap_words; ++i)
    {
        depth += cover[static_cast<size_t>(i)];
        if (depth > 0 && blockmaplump[i] >= numlines)
        {
            snprintf(text, size, "a cell list names the non-existent linedef %d", blockmaplump[i]);
            return text;
        }
    }
    return nullptr;
}

bool P_CheckBlockMap()
{
    char text[128];
    const char *fault = BlockMapFault(text, sizeof(text));
    if (fault == nullptr)
    {
        return true;
    }
    if (W_FirstWarning(maplumpnum + ML_BLOCKMAP, "blockmap"))
    {
        fprintf(stderr, "P_LoadBlockMap: the blockmap is unusable: %s; building one instead (%s)\n", fault,
                P_MapLumpLabel(maplumpnum + ML_BLOCKMAP));
    }
    return false;
}

// Calls visit(b) for every cell b the line crosses, from its first vertex
// until the cell of its second or the edge of the grid, stepping along
// whichever axis the decision term says the line leaves the cell by. The
// length is taken in 64 bits: the 32-bit dx and dy of a line of 32768
// units or more would have turned sign and sent the walk the wrong way.
template <typename Visit>
static void WalkLine(const line_t *line, int32_t minx, int32_t miny, int64_t cells, Visit visit)
{
    const int64_t x = (line->vertex1->x >> FRACBITS) - static_cast<int64_t>(minx);
    const int64_t y = (line->vertex1->y >> FRACBITS) - static_cast<int64_t>(miny);
    const int64_t adx = (static_cast<int64_t>(line->vertex2->x) - line->vertex1->x) >> FRACBITS;
    const int64_t ady = (static_cast<int64_t>(line->vertex2->y) - line->vertex1->y) >> FRACBITS;
    const int64_t sx = adx < 0 ? -1 : 1;
    const int64_t sy = ady < 0 ? -bmapwidth : bmapwidth;
    const int64_t absx = adx < 0 ? -adx : adx;
    const int64_t absy = ady < 0 ? -ady : ady;

    int64_t d;
    if (adx == 0)
    {
        d = 1;
    }
    else if (ady == 0)
    {
        d = -1;
    }
    else
    {
        d = (((x >> 7) << 7) + (adx > 0 ? 127 : 0) - x) * absy * (adx > 0 ? 1 : -1) -
            (((y >> 7) << 7) + (ady > 0 ? 127 : 0) - y) * absx * (ady > 0 ? 1 : -1);
    }

    int64_t b = (y >> 7) * bmapwidth + (x >> 7);
    const int64_t ex = (line->vertex2->x >> FRACBITS) - static_cast<int64_t>(minx);
    const int64_t ey = (line->vertex2->y >> FRACBITS) - static_cast<int64_t>(miny);
    const int64_t end = (ey >> 7) * bmapwidth + (ex >> 7);
    while (b >= 0 && b < cells)
    {
        visit(b);
        if (b == end)
        {
            break;
        }
        if (d < 0)
        {
            d += absy * 128;
            b += sx;
        }
        else
        {
            d -= absx * 128;
            b += sy;
        }
    }
}

void P_CreateBlockMap()
{
    // The map's limits; a value that lowers the minimum is not compared
    // with the maximum, so the maximum can miss an extreme vertex.
    int32_t minx = INT_MAX, miny = INT_MAX, maxx = INT_MIN, maxy = INT_MIN;
    for (int32_t i = 0; i < numvertexes; ++i)
    {
        const int32_t x = vertexes[i].x >> FRACBITS;
        const int32_t y = vertexes[i].y >> FRACBITS;
        if (x < minx)
        {
            minx = x;
        }
        else if (x > maxx)
        {
            maxx = x;
        }
        if (y < miny)
        {
            miny = y;
        }
        else if (y > maxy)
        {
            maxy = y;
        }
    }
    if (numvertexes == 0)
    {
        minx = miny = maxx = maxy = 0;
    }
    // A maximum that no vertex raised (every vertex lowered the minimum)
    // would give a negative size: one column or row then.
    if (maxx < minx)
    {
        maxx = minx;
    }
    if (maxy < miny)
    {
        maxy = miny;
    }

    bmaporgx = IntToFixed(minx);
    bmaporgy = IntToFixed(miny);
    const int64_t width = ((static_cast<int64_t>(maxx) - minx) >> 7) + 1;
    const int64_t height = ((static_cast<int64_t>(maxy) - miny) >> 7) + 1;
    const int64_t cells = width * height;
    if (4 + static_cast<uint64_t>(cells) + 2 > MAX_BLOCKMAP_WORDS)
    {
        I_Error("P_CreateBlockMap: the blockmap of %s would be too large", mapmarkername);
    }
    bmapwidth = static_cast<int32_t>(width);
    bmapheight = static_cast<int32_t>(height);

    // Each cell's lines in the order they were appended.
    std::vector<std::vector<int32_t>> lists(static_cast<size_t>(cells));
    uint64_t total = 4 + static_cast<uint64_t>(cells) + 2;
    for (int32_t i = 0; i < numlines; ++i)
    {
        WalkLine(&lines[i], minx, miny, cells, [&](int64_t b) {
            std::vector<int32_t> &list = lists[static_cast<size_t>(b)];
            total += list.empty() ? 3 : 1;
            if (total > MAX_BLOCKMAP_WORDS)
            {
                I_Error("P_CreateBlockMap: the blockmap of %s would be too large", mapmarkername);
            }
            list.push_back(i);
        });
    }

    blockmap_words = static_cast<int32_t>(total);
    blockmaplump = P_LevelTableOf<int32_t>(total, maplumpnum + ML_BLOCKMAP);
    // All empty cells share one list.
    const int32_t empty = static_cast<int32_t>(cells) + 4;
    blockmaplump[empty] = 0;
    blockmaplump[empty + 1] = -1;
    int32_t next = empty + 2;
    for (int64_t c = 0; c < cells; ++c)
    {
        const std::vector<int32_t> &list = lists[static_cast<size_t>(c)];
        if (list.empty())
        {
            blockmaplump[4 + c] = empty;
            continue;
        }
        blockmaplump[4 + c] = next;
        blockmaplump[next++] = 0;
        for (auto line = list.rbegin(); line != list.rend(); ++line)
        {
            blockmaplump[next++] = *line;
        }
        blockmaplump[next++] = -1;
    }
    blockmap = blockmaplump + 4;
    NewBlockLinks(cells);
}

void P_LoadReject(int32_t lump)
{
    if (lump >= numlumps)
    {
        I_Error("W_LumpLength: %i >= numlumps", lump);
    }
    // Computed in 64 bits: the square of 46341 sectors or more does not
    // fit 32.
    const uint64_t needed = (static_cast<uint64_t>(numsectors) * static_cast<uint64_t>(numsectors) + 7) >> 3;
    const uint64_t length = static_cast<uint64_t>(W_LumpLength(lump));
    rejectmatrix = P_LevelTableOf<uint8_t>(needed > length ? needed : length, lump);
    if (length > 0)
    {
        W_ReadLump(lump, rejectmatrix);
    }
    if (length >= needed)
    {
        return;
    }

    // The bytes the classic engine read past a short table: the zone block
    // header that followed it, then whatever came after.
    const uint64_t missing = needed - length;
    uint8_t pattern[16];
    const int32_t words[4] = {WrapAdd(WrapMul(totallines, 4), 24), 0, 50, 0x1D4A11};
    for (int i = 0; i < 4; ++i)
    {
        const uint32_t w = static_cast<uint32_t>(words[i]);
        for (int k = 0; k < 4; ++k)
        {
            pattern[i * 4 + k] = static_cast<uint8_t>(w >> (8 * k));
        }
    }
    const uint64_t from_pattern = missing < sizeof(pattern) ? missing : sizeof(pattern);
    memcpy(rejectmatrix + length, pattern, static_cast<size_t>(from_pattern));
    if (missing > sizeof(pattern))
    {
        if (W_FirstWarning(lump, "reject"))
        {
            fprintf(stderr, "PadRejectArray: REJECT lump too short to pad! (%u > %zu) (%s)\n",
                    static_cast<unsigned>(missing), sizeof(pattern), P_MapLumpLabel(lump));
        }
        memset(rejectmatrix + length + sizeof(pattern), M_CheckParm("-reject_pad_with_ff") ? 0xFF : 0,
               static_cast<size_t>(missing - sizeof(pattern)));
    }
}
