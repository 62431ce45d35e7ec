// BSP tree readers for the four node formats, the blockmap (loaded and
// checked, or built from the lines), the reject table with its padding,
// line grouping by sector, the slime-trail fix and the seg drawing values.
// Every index read from a lump is checked before it is used, and a node
// tree must be free of cycles, so that malformed maps stop with a message
// instead of reading outside the tables or walking the tree forever.
// Depends on: the lump directory and its checked map-lump tables
// (w_maplump), the shared extended-node reader (w_nodes), zone memory, the
// level tables (p_setup), the plane geometry's origin and angle routines
// (p_geom), the renderer's contrast settings (p_render).

#include "p_bsp.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "i_pal.h"
#include "i_system.h"
#include "m_argv.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_render.h"
#include "p_setup.h"
#include "w_faults.h"
#include "w_maplump.h"
#include "w_nodes.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t *blockmaplump;
int32_t *blockmap;
fixed_t bmaporgx;
fixed_t bmaporgy;
int32_t bmapwidth;
int32_t bmapheight;
mobj_t **blocklinks;
int32_t blockmap_alloc_width;
int32_t blockmap_alloc_height;

uint8_t *rejectmatrix;
int32_t totallines;

// Entries of blockmaplump.
static int32_t blockmap_words;

// ---- Helpers ----

const char *P_MapLumpLabel(int32_t lump)
{
    return W_MapLumpLabel(lump, mapmarkername);
}

// A level-tagged table of count zeroed records, made for lump.
template <typename T>
static T *LevelTable(size_t count, int32_t lump)
{
    return W_NewMapTableOf<T>("P_SetupLevel", count, lump, mapmarkername);
}

// ---- Blockmap ----

// For every entry of blockmaplump, the index of the first -1 at or after
// it, or blockmap_words when there is none (malloc'd).
static int32_t *ListEnds()
{
    int32_t *ends = static_cast<int32_t *>(malloc((static_cast<size_t>(blockmap_words) + 1) * sizeof(int32_t)));
    if (ends == nullptr)
    {
        I_Error("P_LoadBlockMap: out of memory (%s)", mapmarkername);
    }
    ends[blockmap_words] = blockmap_words;
    for (int32_t i = blockmap_words - 1; i >= 0; --i)
    {
        ends[i] = blockmaplump[i] == -1 ? i : ends[i + 1];
    }
    return ends;
}

bool P_LoadBlockMap(int32_t lump)
{
    const int32_t length = W_LumpLength(lump);
    if (M_CheckParm("-blockmap") || length < 8 || length / 2 > 65535)
    {
        return false;
    }

    maptable_t table = W_ReadMapTable("P_LoadBlockMap", lump, mapmarkername, 0, 2);
    const int32_t count = table.count;
    blockmap_words = count;
    blockmaplump = LevelTable<int32_t>(static_cast<size_t>(count), lump);
    for (int32_t i = 0; i < count; ++i)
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

    // The offset table must fit, and every offset must start a list that
    // ends inside the lump.
    const int64_t cells = static_cast<int64_t>(bmapwidth) * bmapheight;
    if (4 + cells > count)
    {
        I_Error("P_LoadBlockMap: %d x %d cells need more words than the %d there are (%s)",
                bmapwidth, bmapheight, count, P_MapLumpLabel(lump));
    }
    int32_t *ends = ListEnds();
    for (int64_t b = 0; b < cells; ++b)
    {
        const int32_t offset = blockmap[b];
        if (offset < 0 || offset >= count)
        {
            free(ends);
            I_Error("P_LoadBlockMap: cell %d has the list offset %d outside the lump (%s)",
                    static_cast<int>(b), offset, P_MapLumpLabel(lump));
        }
        if (ends[offset] == count)
        {
            free(ends);
            I_Error("P_LoadBlockMap: the list of cell %d has no end (%s)", static_cast<int>(b),
                    P_MapLumpLabel(lump));
        }
    }
    free(ends);

    blockmap_alloc_width = bmapwidth;
    blockmap_alloc_height = bmapheight;
    blocklinks = LevelTable<mobj_t *>(static_cast<size_t>(cells), maplumpnum + ML_BLOCKMAP);
    return true;
}

void P_CheckBlockMapLines()
{
    // Every entry inside a cell's list names a line: mark the spans that
    // lists cover (a difference array) and check each covered entry once.
    const int64_t cells = static_cast<int64_t>(blockmap_alloc_width) * blockmap_alloc_height;
    int32_t *cover = static_cast<int32_t *>(calloc(static_cast<size_t>(blockmap_words) + 1, sizeof(int32_t)));
    if (cover == nullptr)
    {
        I_Error("P_LoadBlockMap: out of memory");
    }
    int32_t *ends = ListEnds();
    for (int64_t b = 0; b < cells; ++b)
    {
        cover[blockmap[b]] += 1;
        cover[ends[blockmap[b]]] -= 1;
    }
    free(ends);
    int32_t depth = 0;
    for (int32_t i = 0; i < blockmap_words; ++i)
    {
        depth += cover[i];
        if (depth > 0 && blockmaplump[i] >= numlines)
        {
            const int32_t line = blockmaplump[i];
            free(cover);
            I_Error("P_LoadBlockMap: a cell list names the non-existent linedef %d (%s)", line,
                    P_MapLumpLabel(maplumpnum + ML_BLOCKMAP));
        }
    }
    free(cover);
}

// Most words a built blockmap may have: it is one zone block.
static constexpr uint64_t MAX_BLOCKMAP_WORDS = INT32_MAX / sizeof(int32_t);

// Calls visit(b) for every cell b that the line crosses, from its first
// vertex on, stepping a cell at a time along whichever axis the error term
// says the line leaves the cell by, until the cell of its second vertex or
// the edge of the map. A line of 32768 units or more has a length that the
// 32-bit dx and dy cannot hold (their sign would turn and the walk go the
// wrong way, across every cell of the map), so the length is taken in 64
// bits, which gives the same value for every shorter line.
template <typename Visit>
static void WalkLine(const line_t *line, int32_t minx, int32_t miny, int32_t cells, Visit visit)
{
    const int32_t x = (line->v1->x >> FRACBITS) - minx;
    const int32_t y = (line->v1->y >> FRACBITS) - miny;
    const int64_t ax = (static_cast<int64_t>(line->v2->x) - line->v1->x) >> FRACBITS;
    const int64_t ay = (static_cast<int64_t>(line->v2->y) - line->v1->y) >> FRACBITS;
    const int32_t sx = ax < 0 ? -1 : 1;
    const int32_t sy = ay < 0 ? -1 : 1;
    const int64_t adx = ax < 0 ? -ax : ax;
    const int64_t ady = ay < 0 ? -ay : ay;

    int64_t e;
    if (ax == 0)
    {
        e = 1;
    }
    else if (ay == 0)
    {
        e = -1;
    }
    else
    {
        e = (((x >> 7) << 7) + (sx > 0 ? 127 : 0) - x) * ady * sx -
            (((y >> 7) << 7) + (sy > 0 ? 127 : 0) - y) * adx * sy;
    }

    int64_t b = static_cast<int64_t>(y >> 7) * bmapwidth + (x >> 7);
    const int32_t ex = (line->v2->x >> FRACBITS) - minx;
    const int32_t ey = (line->v2->y >> FRACBITS) - miny;
    const int64_t bend = static_cast<int64_t>(ey >> 7) * bmapwidth + (ex >> 7);

    while (b >= 0 && b < cells)
    {
        visit(static_cast<int32_t>(b));
        if (b == bend)
        {
            break;
        }
        if (e < 0)
        {
            e += ady * 128;
            b += sx;
        }
        else
        {
            e -= adx * 128;
            b += static_cast<int64_t>(sy) * bmapwidth;
        }
    }
}

void P_CreateBlockMap()
{
    int32_t minx = INT32_MAX;
    int32_t miny = INT32_MAX;
    int32_t maxx = INT32_MIN;
    int32_t maxy = INT32_MIN;
    for (int32_t i = 0; i < numvertexes; ++i)
    {
        const int32_t x = vertexes[i].x >> FRACBITS;
        const int32_t y = vertexes[i].y >> FRACBITS;
        minx = x < minx ? x : minx;
        miny = y < miny ? y : miny;
        maxx = x > maxx ? x : maxx;
        maxy = y > maxy ? y : maxy;
    }
    if (numvertexes == 0)
    {
        minx = miny = maxx = maxy = 0;
    }

    bmaporgx = IntToFixed(minx);
    bmaporgy = IntToFixed(miny);
    bmapwidth = ((maxx - minx) >> 7) + 1;
    bmapheight = ((maxy - miny) >> 7) + 1;
    const int32_t cells = bmapwidth * bmapheight;

    // First pass: the length of every cell's list, and so the size of the
    // lump (4 header words, the offsets, the shared empty list, then the
    // lists with their 0 and -1), checked before anything is built.
    std::vector<int32_t> counts(static_cast<size_t>(cells), 0);
    uint64_t total = 4 + static_cast<uint64_t>(cells) + 2;
    for (int32_t i = 0; i < numlines; ++i)
    {
        WalkLine(&lines[i], minx, miny, cells, [&](int32_t b) {
            total += counts[static_cast<size_t>(b)] == 0 ? 3 : 1;
            ++counts[static_cast<size_t>(b)];
            if (total > MAX_BLOCKMAP_WORDS)
            {
                I_Error("P_CreateBlockMap: the blockmap of %s is too large", mapmarkername);
            }
        });
    }

    blockmaplump = static_cast<int32_t *>(Z_Malloc(static_cast<size_t>(total) * sizeof(int32_t), PU_LEVEL, nullptr));
    blockmap_words = static_cast<int32_t>(total);
    blockmaplump[0] = blockmaplump[1] = blockmaplump[2] = blockmaplump[3] = 0;
    const int32_t empty = cells + 4;
    blockmaplump[empty] = 0;
    blockmaplump[empty + 1] = -1;

    // Each cell's list in block order; fill[b] is the last free slot of
    // its list, filled backwards so that the lines come out in reverse
    // order of their numbers.
    std::vector<int32_t> fill(static_cast<size_t>(cells), 0);
    int32_t next = empty + 2;
    for (int32_t b = 0; b < cells; ++b)
    {
        const int32_t count = counts[static_cast<size_t>(b)];
        if (count == 0)
        {
            blockmaplump[4 + b] = empty;
            continue;
        }
        blockmaplump[4 + b] = next;
        blockmaplump[next] = 0;
        blockmaplump[next + count + 1] = -1;
        fill[static_cast<size_t>(b)] = next + count;
        next += count + 2;
    }

    // Second pass: the same walks write the lines.
    for (int32_t i = 0; i < numlines; ++i)
    {
        WalkLine(&lines[i], minx, miny, cells, [&](int32_t b) { blockmaplump[fill[static_cast<size_t>(b)]--] = i; });
    }

    blockmap = blockmaplump + 4;
    blockmap_alloc_width = bmapwidth;
    blockmap_alloc_height = bmapheight;
    blocklinks = LevelTable<mobj_t *>(static_cast<size_t>(cells), maplumpnum + ML_BLOCKMAP);
}

// ---- Segs ----

// The back sector of two-sided lines that lack their second side and whose
// seg side has no middle texture: heights from the emulated memory past the
// classic side table.
static sector_t *NullSector()
{
    static sector_t null_sector;
    static bool built = false;
    if (!built)
    {
        built = true;
        memset(static_cast<void *>(&null_sector), 0, sizeof(null_sector));
        I_GetMemoryValue(0, &null_sector.floor_height);
        I_GetMemoryValue(4, &null_sector.ceiling_height);
    }
    return &null_sector;
}

// Fills seg i from its record fields, checking every index.
static void LoadSeg(int32_t i, int64_t v1, int64_t v2, angle_t angle, int32_t linenum, int32_t side,
                    int32_t lump)
{
    seg_t *seg = &segs[i];
    if (v1 < 0 || v1 >= numvertexes || v2 < 0 || v2 >= numvertexes)
    {
        I_Error("P_LoadSegs: seg %d references a non-existent vertex %lld (%s)", i,
                static_cast<long long>(v1 < 0 || v1 >= numvertexes ? v1 : v2), P_MapLumpLabel(lump));
    }
    seg->v1 = &vertexes[v1];
    seg->v2 = &vertexes[v2];
    seg->angle = angle;

    if (linenum >= numlines)
    {
        I_Error("P_LoadSegs: seg %d references a non-existent linedef %d (%s)", i, linenum,
                P_MapLumpLabel(lump));
    }
    line_t *line = &lines[linenum];
    seg->line_def = line;

    if (side != 0 && side != 1)
    {
        I_Error("P_LoadSegs: seg %d has side %d, not 0 or 1 (%s)", i, side, P_MapLumpLabel(lump));
    }
    const uint16_t sidenum = line->side_num[side];
    if (sidenum >= numsides)
    {
        I_Error("P_LoadSegs: linedef %d for seg %d references a non-existent sidedef %d (%s)", linenum, i,
                sidenum, P_MapLumpLabel(lump));
    }
    seg->side_def = &sides[sidenum];
    seg->front_sector = seg->side_def->sector;

    // Distance from the line's start on this side, from whole map units.
    const vertex_t *start = side ? line->v2 : line->v1;
    const double dx = WrapSub(seg->v1->x, start->x) >> FRACBITS;
    const double dy = WrapSub(seg->v1->y, start->y) >> FRACBITS;
    seg->offset = TruncToInt32(sqrt(dx * dx + dy * dy) * 65536.0);

    seg->back_sector = nullptr;
    if (line->flags & ML_TWOSIDED)
    {
        const uint16_t other = line->side_num[side ^ 1];
        if (other < numsides)
        {
            seg->back_sector = sides[other].sector;
        }
        else if (seg->side_def->mid_texture != 0)
        {
            W_NoteFault(maplumpnum + ML_LINEDEFS, "two-sided lines without a second side, drawn one-sided",
                        "line " + std::to_string(linenum));
        }
        else
        {
            seg->back_sector = NullSector();
        }
    }
}

// Every subsector's seg range must lie inside the seg table.
static void CheckSubsectorRanges(int32_t lump)
{
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        const subsector_t &ss = subsectors[i];
        if (ss.first_seg < 0 || static_cast<int64_t>(ss.first_seg) + ss.seg_count > numsegs)
        {
            I_Error("P_LoadSubsectors: subsector %d takes segs %d to %lld, but there are %d (%s)", i,
                    ss.first_seg, static_cast<long long>(ss.first_seg) + ss.seg_count - 1, numsegs,
                    P_MapLumpLabel(lump));
        }
    }
}

// ---- Nodes ----

// Children must name existing nodes or subsectors, and the tree under the
// root must have no cycle: the point lookup and the renderer walk it.
static void CheckNodes(int32_t lump)
{
    W_CheckNodeTree(
        numnodes, numsubsectors, [](int32_t node, int side) { return nodes[node].children[side]; },
        "P_LoadNodes", P_MapLumpLabel(lump));
}

// No nodes at all: tolerated for a map of one subsector.
static bool NoNodes(int32_t count)
{
    if (count > 0)
    {
        return false;
    }
    if (numsubsectors > 1)
    {
        I_Error("P_LoadNodes: No nodes in map! (%s)", P_MapLumpLabel(maplumpnum + ML_NODES));
    }
    W_NoteFault(maplumpnum + ML_NODES, W_FAULT_NO_NODES, "0 nodes");
    numnodes = 0;
    nodes = nullptr;
    return true;
}

// Classic 16-bit children against this level's subsector count.
static int32_t ClassicChild(uint16_t child)
{
    return W_ClassicNodeChild(child, numsubsectors);
}

// ---- Classic and DeePBSP formats ----

// The two formats differ only in their record layouts (and the nodes'
// signature); each step below reads either.

// SSECTORS: seg count and first seg of every subsector.
template <typename T>
static void LoadSubsectorTable(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSubsectors", lump, mapmarkername, 0, sizeof(T));
    numsubsectors = table.count;
    if (numsubsectors == 0)
    {
        W_FreeMapTable(&table);
        I_Error("P_LoadSubsectors: No subsectors in map! (%s)", P_MapLumpLabel(lump));
    }
    subsectors = LevelTable<subsector_t>(static_cast<size_t>(numsubsectors), lump);
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        const T ms = W_MapRecord<T>(table, i);
        subsectors[i].seg_count = ms.seg_count;
        subsectors[i].first_seg = ms.first_seg;
    }
    W_FreeMapTable(&table);
}

// NODES: header bytes (the DeePBSP signature), then the node records.
template <typename T, typename ChildRule>
static void LoadNodeTable(int32_t lump, size_t header, ChildRule child)
{
    maptable_t table = W_ReadMapTable("P_LoadNodes", lump, mapmarkername, header, sizeof(T));
    if (NoNodes(table.count))
    {
        W_FreeMapTable(&table);
        return;
    }
    numnodes = table.count;
    nodes = LevelTable<node_t>(static_cast<size_t>(numnodes), lump);
    for (int32_t i = 0; i < numnodes; ++i)
    {
        W_SetNode(&nodes[i], W_MapRecord<T>(table, i), child);
    }
    W_FreeMapTable(&table);
    CheckNodes(lump);
}

// SEGS: the common seg step for every record.
template <typename T>
static void LoadSegTable(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSegs", lump, mapmarkername, 0, sizeof(T));
    numsegs = table.count;
    segs = LevelTable<seg_t>(static_cast<size_t>(numsegs), lump);
    for (int32_t i = 0; i < numsegs; ++i)
    {
        const T ms = W_MapRecord<T>(table, i);
        const angle_t angle = static_cast<angle_t>(static_cast<uint16_t>(ms.angle)) << 16;
        LoadSeg(i, ms.v1, ms.v2, angle, ms.line, ms.side, lump);
    }
    W_FreeMapTable(&table);
    CheckSubsectorRanges(maplumpnum + ML_SSECTORS);
}

void P_LoadSubsectors(int32_t lump)
{
    LoadSubsectorTable<mapsubsector_t>(lump);
}

void P_LoadNodes(int32_t lump)
{
    LoadNodeTable<mapnode_t>(lump, 0, ClassicChild);
}

void P_LoadSegs(int32_t lump)
{
    LoadSegTable<mapseg_t>(lump);
}

void P_LoadSubsectors_DeePBSP(int32_t lump)
{
    LoadSubsectorTable<mapsubsector_deep_t>(lump);
}

void P_LoadNodes_DeePBSP(int32_t lump)
{
    LoadNodeTable<mapnode_deep_t>(lump, sizeof(DEEPBSP_SIGNATURE), W_WideNodeChild);
}

void P_LoadSegs_DeePBSP(int32_t lump)
{
    LoadSegTable<mapseg_deep_t>(lump);
}

// ---- VORNIX ----

// The vertex table grows by the stream's new vertexes; lines are moved to
// the new table when it has to be reallocated.
static void LoadVORNIXVertexes(const nodestream_t &stream, int32_t lump)
{
    const uint32_t original = stream.kept_vertexes;
    const uint32_t added = stream.new_vertexes;
    const int64_t total = static_cast<int64_t>(original) + added;

    if (total != numvertexes)
    {
        vertex_t *table = LevelTable<vertex_t>(static_cast<size_t>(total), lump);
        memcpy(table, vertexes, sizeof(vertex_t) * original);
        for (int32_t i = 0; i < numlines; ++i)
        {
            const int64_t v1 = lines[i].v1 - vertexes;
            const int64_t v2 = lines[i].v2 - vertexes;
            if (v1 >= total || v2 >= total)
            {
                I_Error("P_LoadNodes: linedef %d uses vertex %lld, which the VORNIX nodes drop (%s)", i,
                        static_cast<long long>(v1 >= total ? v1 : v2), P_MapLumpLabel(lump));
            }
            lines[i].v1 = &table[v1];
            lines[i].v2 = &table[v2];
        }
        Z_Free(vertexes);
        vertexes = table;
        numvertexes = static_cast<int32_t>(total);
    }

    for (uint32_t i = 0; i < added; ++i)
    {
        const mapvertex_vornix_t mv = W_NodeStreamRecord<mapvertex_vornix_t>(stream.vertex_data, i);
        vertex_t &v = vertexes[original + i];
        v.x = v.draw_x = mv.x;
        v.y = v.draw_y = mv.y;
        v.moved = 0;
    }
}

void P_LoadNodes_VORNIX(int32_t lump, bool compressed)
{
    nodestream_t stream = W_ReadNodeStream(lump, mapmarkername, compressed, numvertexes, "VORNIX");

    LoadVORNIXVertexes(stream, lump);

    // Subsectors: their first segs are the running sum of the seg counts.
    numsubsectors = static_cast<int32_t>(stream.numsubsectors);
    subsectors = LevelTable<subsector_t>(stream.numsubsectors, lump);
    uint64_t first = 0;
    for (uint32_t i = 0; i < stream.numsubsectors; ++i)
    {
        const uint32_t count = W_NodeStreamRecord<uint32_t>(stream.subsector_data, i);
        subsectors[i].first_seg = static_cast<int32_t>(first);
        subsectors[i].seg_count = static_cast<int32_t>(count);
        first += count;
    }

    numsegs = static_cast<int32_t>(stream.numsegs);
    segs = LevelTable<seg_t>(stream.numsegs, lump);
    for (uint32_t i = 0; i < stream.numsegs; ++i)
    {
        const mapseg_vornix_t ms = W_NodeStreamRecord<mapseg_vornix_t>(stream.seg_data, i);
        LoadSeg(static_cast<int32_t>(i), ms.v1, ms.v2, 0, ms.line, ms.side, lump);
        seg_t *seg = &segs[i];
        viewx = seg->v1->x;
        viewy = seg->v1->y;
        seg->angle = R_PointToAngleSlope(seg->v2->x, seg->v2->y);
    }

    numnodes = static_cast<int32_t>(stream.numnodes);
    nodes = LevelTable<node_t>(stream.numnodes, lump);
    for (uint32_t i = 0; i < stream.numnodes; ++i)
    {
        W_SetNode(&nodes[i], W_NodeStreamRecord<mapnode_vornix_t>(stream.node_data, i), W_WideNodeChild);
    }

    W_FreeNodeStream(&stream);
    CheckNodes(lump);
}

// ---- Grouping lines by sector ----

void P_GroupLines()
{
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        subsector_t *ss = &subsectors[i];
        ss->sector = nullptr;
        for (int32_t j = 0; j < ss->seg_count; ++j)
        {
            const seg_t *seg = &segs[ss->first_seg + j];
            if (seg->side_def != nullptr)
            {
                ss->sector = seg->side_def->sector;
                break;
            }
        }
        if (ss->sector == nullptr)
        {
            I_Error("P_GroupLines: Subsector %d is not part of any sector! (%s)", i,
                    P_MapLumpLabel(maplumpnum + ML_SSECTORS));
        }
    }

    totallines = 0;
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t *line = &lines[i];
        ++line->front_sector->line_count;
        ++totallines;
        if (line->back_sector != nullptr && line->back_sector != line->front_sector)
        {
            ++line->back_sector->line_count;
            ++totallines;
        }
    }

    line_t **buffer = LevelTable<line_t *>(static_cast<size_t>(totallines), maplumpnum + ML_LINEDEFS);
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sectors[i].lines = buffer;
        buffer += sectors[i].line_count;
        sectors[i].line_count = 0;
    }
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t *line = &lines[i];
        sector_t *front = line->front_sector;
        front->lines[front->line_count++] = line;
        sector_t *back = line->back_sector;
        if (back != nullptr && back != front)
        {
            back->lines[back->line_count++] = line;
        }
    }

    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sector = &sectors[i];
        fixed_t box[4];
        M_ClearBox(box);
        for (int32_t j = 0; j < sector->line_count; ++j)
        {
            const line_t *line = sector->lines[j];
            M_AddToBox(box, line->v1->x, line->v1->y);
            M_AddToBox(box, line->v2->x, line->v2->y);
        }

        sector->sound_origin.x = WrapAdd(box[BOXRIGHT], box[BOXLEFT]) >> 1;
        sector->sound_origin.y = WrapAdd(box[BOXTOP], box[BOXBOTTOM]) >> 1;

        constexpr fixed_t margin = 32 * FRACUNIT;
        int32_t block = WrapAdd(WrapSub(box[BOXTOP], bmaporgy), margin) >> MAPBLOCKSHIFT;
        sector->block_box[BOXTOP] = block >= bmapheight ? bmapheight - 1 : block;
        block = WrapSub(WrapSub(box[BOXBOTTOM], bmaporgy), margin) >> MAPBLOCKSHIFT;
        sector->block_box[BOXBOTTOM] = block < 0 ? 0 : block;
        block = WrapAdd(WrapSub(box[BOXRIGHT], bmaporgx), margin) >> MAPBLOCKSHIFT;
        sector->block_box[BOXRIGHT] = block >= bmapwidth ? bmapwidth - 1 : block;
        block = WrapSub(WrapSub(box[BOXLEFT], bmaporgx), margin) >> MAPBLOCKSHIFT;
        sector->block_box[BOXLEFT] = block < 0 ? 0 : block;
    }
}

// ---- Reject ----

// Fills the missing tail of a short REJECT lump with what the classic
// program found in memory after it.
static void PadRejectArray(uint8_t *array, size_t length, int32_t lump)
{
    const uint32_t rejectpad[4] = {
        static_cast<uint32_t>(totallines) * 4 + 24,  // size of the line-pointer block
        0,                                           // zone block owner
        50,                                          // zone block tag
        0x1d4a11,                                    // zone block identity
    };
    uint8_t bytes[16];
    for (int i = 0; i < 4; ++i)
    {
        for (int j = 0; j < 4; ++j)
        {
            bytes[i * 4 + j] = static_cast<uint8_t>(rejectpad[i] >> (8 * j));
        }
    }

    if (length <= sizeof(bytes))
    {
        memcpy(array, bytes, length);
        return;
    }
    memcpy(array, bytes, sizeof(bytes));
    if (W_FirstWarning(lump, "reject"))
    {
        fprintf(stderr, "PadRejectArray: REJECT lump too short to pad! (%u > %zu) (%s)\n",
                static_cast<unsigned>(length), sizeof(bytes), P_MapLumpLabel(lump));
    }
    memset(array + sizeof(bytes), M_CheckParm("-reject_pad_with_ff") ? 0xFF : 0x00,
           length - sizeof(bytes));
}

void P_LoadReject(int32_t lump)
{
    const uint64_t needed = (static_cast<uint64_t>(numsectors) * static_cast<uint64_t>(numsectors) + 7) >> 3;
    const int32_t length = W_LumpLength(lump);
    if (static_cast<uint64_t>(length) >= needed)
    {
        rejectmatrix = static_cast<uint8_t *>(Z_Malloc(length > 0 ? static_cast<size_t>(length) : 1, PU_LEVEL, nullptr));
        if (length > 0)
        {
            W_ReadLump(lump, rejectmatrix);
        }
        return;
    }
    rejectmatrix = static_cast<uint8_t *>(Z_Malloc(static_cast<size_t>(needed), PU_LEVEL, nullptr));
    if (length > 0)
    {
        W_ReadLump(lump, rejectmatrix);
    }
    PadRejectArray(rejectmatrix + length, static_cast<size_t>(needed) - static_cast<size_t>(length), lump);
}

// ---- Slime trails ----

void P_RemoveSlimeTrails()
{
    for (int32_t i = 0; i < numsegs; ++i)
    {
        const line_t *line = segs[i].line_def;
        if (line->dx == 0 || line->dy == 0)
        {
            continue;
        }
        for (vertex_t *v : {segs[i].v1, segs[i].v2})
        {
            if (v->moved)
            {
                continue;
            }
            v->moved = 1;
            if (v == line->v1 || v == line->v2)
            {
                continue;
            }
            // Project onto the line in 128-bit integers: the products of
            // map-unit squares and 16.16 coordinates exceed 64 bits.
            const __int128 a = line->dx >> FRACBITS;
            const __int128 b = line->dy >> FRACBITS;
            const __int128 s = a * a + b * b;
            if (s == 0)
            {
                continue;  // a line shorter than a unit on both axes
            }
            const __int128 x0 = line->v1->x;
            const __int128 y0 = line->v1->y;
            const __int128 x = v->x;
            const __int128 y = v->y;
            const __int128 px = (a * a * x + b * b * x0 + a * b * (y - y0)) / s;
            const __int128 py = (b * b * y + a * a * y0 + a * b * (x - x0)) / s;
            const __int128 limit = 8 * FRACUNIT;
            const __int128 mx = px - x;
            const __int128 my = py - y;
            if (mx > limit || mx < -limit || my > limit || my < -limit)
            {
                v->draw_x = v->x;
                v->draw_y = v->y;
            }
            else
            {
                v->draw_x = static_cast<fixed_t>(px);
                v->draw_y = static_cast<fixed_t>(py);
            }
        }
    }
}

// ---- Seg drawing values ----

void P_SegLengths(bool contrast_only)
{
    const int32_t c = vis_fake_contrast ? LIGHTBRIGHT : 0;
    const int32_t k = vid_truecolor ? c : 0;

    for (int32_t i = 0; i < numsegs; ++i)
    {
        seg_t *seg = &segs[i];
        const int32_t ddx = WrapSub(seg->v2->draw_x, seg->v1->draw_x);
        const int32_t ddy = WrapSub(seg->v2->draw_y, seg->v1->draw_y);

        if (!contrast_only)
        {
            const double fdx = ddx;
            const double fdy = ddy;
            seg->length = TruncToInt32(sqrt(fdx * fdx + fdy * fdy) * 0.5);

            viewx = seg->v1->draw_x;
            viewy = seg->v1->draw_y;
            angle_t a = R_PointToAngleBrisko(seg->v2->draw_x, seg->v2->draw_y);
            // Keep the map's angle when the drawn one strays 30 degrees or
            // more (the shorter way round).
            const angle_t diff = a - seg->angle;
            const angle_t shorter = diff > ANG180 ? 0u - diff : diff;
            if (shorter >= 0x15555556u)
            {
                a = seg->angle;
            }
            seg->render_angle = a;
        }

        if (ddy == 0)
        {
            seg->fake_contrast = -c;
            continue;
        }
        const int32_t fine = static_cast<int32_t>(seg->render_angle >> ANGLETOFINESHIFT);
        const int32_t s = finesine[fine] < 0 ? -finesine[fine] : finesine[fine];
        if (s <= 32759)
        {
            seg->fake_contrast = static_cast<int32_t>(static_cast<int64_t>(s) * k / 32760) - k;
        }
        else if (ddx == 0)
        {
            seg->fake_contrast = c;
        }
        else
        {
            const int32_t t = finecosine[fine] < 0 ? -finecosine[fine] : finecosine[fine];
            seg->fake_contrast = t > 32759 ? 0 : k - static_cast<int32_t>(static_cast<int64_t>(t) * k / 32760);
        }
    }
}
