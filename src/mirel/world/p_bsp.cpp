// BSP readers of the classic layout, DeePBSP and the Vornix streams; line
// grouping by sector with boxes, sound origins and block boxes; the
// slime-trail fix and the seg drawing values.
// Every index is checked before it is used, and a node tree must be free
// of cycles, so that a malformed map stops with a message instead of
// reading outside a table or walking the tree forever.
// Depends on: the checked map-lump tables and the shared extended-node
// reader, zone memory, the level's tables and labels (p_setup), the view
// geometry (r_geom), the block map (p_blockmap).

#include "p_bsp.h"

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "i_system.h"
#include "p_blockmap.h"
#include "p_setup.h"
#include "r_geom.h"
#include "w_faults.h"
#include "w_maplump.h"
#include "w_nodes.h"
#include "z_zone.h"

// Turns a level's node-builder lumps into subsectors, nodes and segs, then derives sector and
// drawing data from them. Vertexes, sides and lines must already be loaded, because segs become
// pointers into those tables. The classic and DeePBSP readers depend on their order: node children
// are checked against numsubsectors, and subsector ranges can only be checked once numsegs is
// known, so the seg readers do that last. One Vornix stream does all of this in a single call and
// may replace the vertex table first. P_GroupLines then needs the segs and the block map's origin
// and size, and P_SegLengths reads the drawn positions that P_RemoveSlimeTrails adjusts, so it
// belongs after it.
int32_t totallines;

#pragma pack(push, 1)
struct mapsubsector_t
{
    uint16_t numsegs;
    uint16_t firstseg;
};
// The struct size is passed on as the record size, so any padding would shift every record after
// the first.
static_assert(sizeof(mapsubsector_t) == 4);

struct mapnode_t
{
    int16_t x, y, dx, dy;
    int16_t bbox[2][4];
    // With bit 15 set, the low bits are a subsector number: 0x8005 means subsector 5, 0x0005 node
    // 5.
    uint16_t children[2];  // bit 15: subsector
};
static_assert(sizeof(mapnode_t) == 28);

struct mapseg_t
{
    uint16_t v1;
    uint16_t v2;
    int16_t angle;
    uint16_t linedef;
    int16_t side;
    int16_t offset;
};
static_assert(sizeof(mapseg_t) == 12);
#pragma pack(pop)

// ---- Helpers ----

static maptable_t ReadTable(const char *who, int32_t lump, size_t header, size_t record_size)
{
    return W_ReadMapTable(who, lump, mapmarkername, header, record_size);
}

// The index is 64 bits wide so that both 16-bit and 32-bit file indexes compare with numvertexes
// without changing sign. The result points into the current vertex table, so that table must have
// its final place before segs are read.
static vertex_t *SegVertex(int32_t seg, int64_t index, int32_t lump)
{
    if (index < 0 || index >= numvertexes)
    {
        I_Error("P_LoadSegs: seg %d references a non-existent vertex %lld (%s)", seg,
                static_cast<long long>(index), P_MapLumpLabel(lump));
    }
    return &vertexes[index];
}

// The line, side and sectors of seg i; back is the line's side this seg is
// on (0 front, 1 back). The back sector is that of the line's other side
// when the line is two-sided and has one. lump holds the seg records.
static void SetSegSides(int32_t i, int32_t linenum, int back, int32_t lump)
{
    // back indexes sidenum and is flipped with an exclusive or, so callers must pass exactly 0 or
    // 1.
    seg_t *seg = &segs[i];
    if (linenum < 0 || linenum >= numlines)
    {
        I_Error("P_LoadSegs: seg %d references a non-existent linedef %d (%s)", i, linenum, P_MapLumpLabel(lump));
    }
    line_t *line = &lines[linenum];
    seg->linedef = line;
    const uint16_t sidenum = line->sidenum[back];
    // The usual "no side" mark, 65535, is also refused here as long as numsides is at most 65535,
    // so a seg cannot lie on a missing side.
    if (sidenum >= numsides)
    {
        I_Error("P_LoadSegs: linedef %d for seg %d references a non-existent sidedef %d (%s)", linenum, i,
                sidenum, P_MapLumpLabel(lump));
    }
    seg->sidedef = &sides[sidenum];
    seg->frontsector = seg->sidedef->sector;
    seg->backsector = nullptr;
    if (line->flags & ML_TWOSIDED)
    {
        const uint16_t other = line->sidenum[back ^ 1];
        // A two-sided line without a usable second side is tolerated: backsector stays null, so
        // ML_TWOSIDED alone does not promise that a seg has a back sector.
        if (other < numsides)
        {
            seg->backsector = sides[other].sector;
        }
    }
}

// Distance from the line's start on the seg's side to the seg's start,
// from whole map units, truncated to whole units.
static fixed_t ComputedOffset(const seg_t *seg, int back)
{
    // A back seg runs against its line, so its offset counts from vertex2. The seg's linedef must
    // be set before this is called.
    const vertex_t *start = back ? seg->linedef->vertex2 : seg->linedef->vertex1;
    // The subtraction is done in 64 bits because two far-apart fixed-point coordinates can differ
    // by more than 32 bits hold. The shift drops the fraction: differences of 3.5 and 4.25 units
    // become 3 and 4, giving an offset of 5 units.
    const double ddx = static_cast<double>((static_cast<int64_t>(seg->vertex1->x) - start->x) >> FRACBITS);
    const double ddy = static_cast<double>((static_cast<int64_t>(seg->vertex1->y) - start->y) >> FRACBITS);
    return IntToFixed(TruncToInt32(std::sqrt(ddx * ddx + ddy * ddy)));
}

// Every subsector's segs must lie in the seg table, the first one
// included (the line grouping reads it even for an empty subsector).
static void CheckSubsectorRanges(int32_t lump)
{
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        const subsector_t &ss = subsectors[i];
        // The end is exclusive and summed in 64 bits so that it cannot wrap: first seg 10 with 5
        // segs ends at 15, which is accepted when numsegs is 15, and the message would name 14 as
        // the last seg.
        const int64_t end = static_cast<int64_t>(ss.firstline) + ss.numlines;
        if (ss.firstline < 0 || ss.firstline >= numsegs || end > numsegs)
        {
            I_Error("P_LoadSubsectors: subsector %d takes segs %d to %lld, but there are %d (%s)", i,
                    ss.firstline, static_cast<long long>(end) - 1, numsegs, P_MapLumpLabel(lump));
        }
    }
}

static void CheckNodes(int32_t lump)
{
    // The check reads the children after conversion, through the filled nodes table, so it must
    // follow the loading loop. numsubsectors must be set by then as well.
    W_CheckNodeTree(
        numnodes, numsubsectors, [](int32_t node, int side) { return nodes[node].children[side]; },
        "P_LoadNodes", P_MapLumpLabel(lump));
}

// Classic 16-bit children against this level's subsector count.
static int32_t ClassicChild(uint16_t child)
{
    // W_SetNode takes a converter with the child as its only argument, so the subsector count
    // comes from the global; the subsectors must therefore be loaded before the nodes.
    return W_ClassicNodeChild(child, numsubsectors);
}

static void NoSubsectors(int32_t lump)
{
    I_Error("P_LoadSubsectors: No subsectors in map! (%s)", P_MapLumpLabel(lump));
}

// ---- Classic layout ----

void P_LoadSubsectors(int32_t lump)
{
    maptable_t table = ReadTable("P_LoadSubsectors", lump, 0, sizeof(mapsubsector_t));
    numsubsectors = table.count;
    if (numsubsectors == 0)
    {
        NoSubsectors(lump);
    }
    subsectors = P_LevelTableOf<subsector_t>(static_cast<uint64_t>(numsubsectors), lump);
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        const mapsubsector_t ms = W_MapRecord<mapsubsector_t>(table, i);
        // The range is stored unchecked, since numsegs still belongs to a lump that is read later;
        // P_LoadSegs checks it at its end.
        subsectors[i].numlines = ms.numsegs;
        subsectors[i].firstline = ms.firstseg;
    }
    W_FreeMapTable(&table);
}

void P_LoadNodes(int32_t lump)
{
    maptable_t table = ReadTable("P_LoadNodes", lump, 0, sizeof(mapnode_t));
    numnodes = table.count;
    nodes = P_LevelTableOf<node_t>(static_cast<uint64_t>(numnodes), lump);
    for (int32_t i = 0; i < numnodes; ++i)
    {
        W_SetNode(&nodes[i], W_MapRecord<mapnode_t>(table, i), ClassicChild);
    }
    W_FreeMapTable(&table);
    CheckNodes(lump);
}

void P_LoadSegs(int32_t lump)
{
    maptable_t table = ReadTable("P_LoadSegs", lump, 0, sizeof(mapseg_t));
    numsegs = table.count;
    segs = P_LevelTableOf<seg_t>(static_cast<uint64_t>(numsegs), lump);
    for (int32_t i = 0; i < numsegs; ++i)
    {
        const mapseg_t ms = W_MapRecord<mapseg_t>(table, i);
        seg_t *seg = &segs[i];
        seg->vertex1 = SegVertex(i, ms.v1, lump);
        seg->vertex2 = SegVertex(i, ms.v2, lump);
        // The file holds the top 16 bits of the angle: 0x4000 becomes 0x40000000, which is 90
        // degrees. Going through uint16_t first keeps a negative value from spreading its sign
        // into the upper bits.
        seg->angle = static_cast<angle_t>(static_cast<uint16_t>(ms.angle)) << 16;
        seg->offset = IntToFixed(ms.offset);
        // The side becomes an index into the line's two side numbers, so another value would read
        // past them. The DeePBSP and Vornix readers instead take any nonzero side as the back.
        if (ms.side != 0 && ms.side != 1)
        {
            I_Error("P_LoadSegs: seg %d has side %d, not 0 or 1 (%s)", i, ms.side, P_MapLumpLabel(lump));
        }
        SetSegSides(i, ms.linedef, ms.side, lump);
    }
    W_FreeMapTable(&table);
    // The range check waits until numsegs is known. It is given the subsector lump, not the seg
    // lump, so that an error names the lump holding the bad range.
    CheckSubsectorRanges(maplumpnum + ML_SSECTORS);
}

// ---- DeePBSP ----

void P_LoadSubsectors_DeePBSP(int32_t lump)
{
    maptable_t table = ReadTable("P_LoadSubsectors", lump, 0, sizeof(mapsubsector_deep_t));
    numsubsectors = table.count;
    if (numsubsectors == 0)
    {
        W_FreeMapTable(&table);
        NoSubsectors(lump);
    }
    subsectors = P_LevelTableOf<subsector_t>(static_cast<uint64_t>(numsubsectors), lump);
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        const mapsubsector_deep_t ms = W_MapRecord<mapsubsector_deep_t>(table, i);
        subsectors[i].numlines = ms.seg_count;
        subsectors[i].firstline = ms.first_seg;
    }
    W_FreeMapTable(&table);
}

void P_LoadNodes_DeePBSP(int32_t lump)
{
    // The node records start after the signature, so its size is given as the header to skip.
    maptable_t table = ReadTable("P_LoadNodes", lump, sizeof(DEEPBSP_SIGNATURE), sizeof(mapnode_deep_t));
    if (table.count == 0)
    {
        W_FreeMapTable(&table);
        // A level that is one single subsector needs no partition, so an empty node table is
        // accepted there and only noted. With more subsectors, nothing would connect them.
        if (numsubsectors != 1)
        {
            I_Error("P_LoadNodes: No nodes in map! (%s)", P_MapLumpLabel(lump));
        }
        W_NoteFault(lump, W_FAULT_NO_NODES, "0 nodes");
        numnodes = 0;
        // Code that walks the tree must test numnodes before touching nodes, which is null in this
        // case.
        nodes = nullptr;
        return;
    }
    numnodes = table.count;
    nodes = P_LevelTableOf<node_t>(static_cast<uint64_t>(numnodes), lump);
    for (int32_t i = 0; i < numnodes; ++i)
    {
        W_SetNode(&nodes[i], W_MapRecord<mapnode_deep_t>(table, i), W_WideNodeChild);
    }
    W_FreeMapTable(&table);
    CheckNodes(lump);
}

void P_LoadSegs_DeePBSP(int32_t lump)
{
    maptable_t table = ReadTable("P_LoadSegs", lump, 0, sizeof(mapseg_deep_t));
    numsegs = table.count;
    segs = P_LevelTableOf<seg_t>(static_cast<uint64_t>(numsegs), lump);
    for (int32_t i = 0; i < numsegs; ++i)
    {
        const mapseg_deep_t ms = W_MapRecord<mapseg_deep_t>(table, i);
        seg_t *seg = &segs[i];
        seg->vertex1 = SegVertex(i, ms.v1, lump);
        seg->vertex2 = SegVertex(i, ms.v2, lump);
        seg->angle = static_cast<angle_t>(static_cast<uint16_t>(ms.angle)) << 16;
        const int back = ms.side != 0;
        SetSegSides(i, ms.line, back, lump);
        // The offset is computed from the vertexes, not taken from the record, and needs the
        // linedef that SetSegSides has just stored.
        seg->offset = ComputedOffset(seg, back);
    }
    W_FreeMapTable(&table);
    CheckSubsectorRanges(maplumpnum + ML_SSECTORS);
}

// ---- Vornix ----

// The vertex table grows by the stream's new vertexes: kept in place when
// the total is the table's size, else copied into a new table to which
// the lines move.
static void LoadVornixVertexes(const nodestream_t &stream, int32_t lump)
{
    const uint32_t kept = stream.kept_vertexes;
    // New vertexes are numbered directly after the kept ones: 100 kept and 20 new give a total of
    // 120, with the new ones at 100 to 119.
    const int64_t total = static_cast<int64_t>(kept) + stream.new_vertexes;
    if (total != numvertexes)
    {
        vertex_t *table = P_LevelTableOf<vertex_t>(static_cast<uint64_t>(total), lump);
        // Only the kept entries are copied, so kept must not exceed the size of the old table.
        memcpy(static_cast<void *>(table), vertexes, sizeof(vertex_t) * kept);
        for (int32_t i = 0; i < numlines; ++i)
        {
            // The line pointers are turned back into indexes by subtracting the old base, which
            // works only while they still point into the old table.
            const int64_t v1 = lines[i].vertex1 - vertexes;
            const int64_t v2 = lines[i].vertex2 - vertexes;
            if (v1 >= total || v2 >= total)
            {
                I_Error("P_LoadNodes: linedef %d uses vertex %lld, which the Vornix nodes drop (%s)", i,
                        static_cast<long long>(v1 >= total ? v1 : v2), P_MapLumpLabel(lump));
            }
            lines[i].vertex1 = &table[v1];
            lines[i].vertex2 = &table[v2];
        }
        // The old table may go only now that every line has moved to the new one. Segs also point
        // at vertexes, which is why they are built after this function has run.
        Z_Free(vertexes);
        vertexes = table;
        numvertexes = static_cast<int32_t>(total);
    }
    for (uint32_t i = 0; i < stream.new_vertexes; ++i)
    {
        const mapvertex_vornix_t mv = W_NodeStreamRecord<mapvertex_vornix_t>(stream.vertex_data, i);
        vertex_t &v = vertexes[kept + i];
        // The drawn position starts equal to the real one, and the cleared mark lets
        // P_RemoveSlimeTrails consider this vertex.
        v.x = v.rx = mv.x;
        v.y = v.ry = mv.y;
        v.moved = 0;
    }
}

void P_LoadNodes_Vornix(int32_t lump, bool compressed)
{
    nodestream_t stream = W_ReadNodeStream(lump, mapmarkername, compressed, numvertexes, "Vornix");
    // This must come before the segs, which may refer to the added vertexes and keep pointers into
    // the final table.
    LoadVornixVertexes(stream, lump);

    numsubsectors = static_cast<int32_t>(stream.numsubsectors);
    subsectors = P_LevelTableOf<subsector_t>(stream.numsubsectors, lump);
    // The stream stores only a seg count per subsector, so each first seg is the sum of the counts
    // before it: counts 4, 3 and 5 give first segs 0, 4 and 7.
    uint64_t first = 0;
    for (uint32_t i = 0; i < stream.numsubsectors; ++i)
    {
        const uint32_t count = W_NodeStreamRecord<uint32_t>(stream.subsector_data, i);
        subsectors[i].firstline = static_cast<int32_t>(first);
        subsectors[i].numlines = static_cast<int32_t>(count);
        first += count;
    }

    numsegs = static_cast<int32_t>(stream.numsegs);
    segs = P_LevelTableOf<seg_t>(stream.numsegs, lump);
    for (uint32_t n = 0; n < stream.numsegs; ++n)
    {
        const int32_t i = static_cast<int32_t>(n);
        const mapseg_vornix_t ms = W_NodeStreamRecord<mapseg_vornix_t>(stream.seg_data, n);
        seg_t *seg = &segs[i];
        seg->vertex1 = SegVertex(i, ms.v1, lump);
        seg->vertex2 = SegVertex(i, ms.v2, lump);
        const int back = ms.side != 0;
        SetSegSides(i, ms.line, back, lump);
        // The angle is measured from the global view position, so each seg's start is put there
        // first. This overwrites the view, and nothing here restores it.
        viewx = seg->vertex1->x;
        viewy = seg->vertex1->y;
        seg->angle = R_PointToAngleSlope(seg->vertex2->x, seg->vertex2->y);
        seg->offset = ComputedOffset(seg, back);
    }

    numnodes = static_cast<int32_t>(stream.numnodes);
    nodes = P_LevelTableOf<node_t>(stream.numnodes, lump);
    for (uint32_t i = 0; i < stream.numnodes; ++i)
    {
        W_SetNode(&nodes[i], W_NodeStreamRecord<mapnode_vornix_t>(stream.node_data, i), W_WideNodeChild);
    }
    // The stream is released only after the last node record has been read from it; the two checks
    // below use just the level's own tables.
    W_FreeNodeStream(&stream);
    CheckSubsectorRanges(lump);
    CheckNodes(lump);
}

// ---- Line groups ----

// A block-box edge: the coordinate relative to the origin, widened by the
// largest thing radius, in cells. Sums wrap as the classic ones did (for
// a sector no line borders).
static int32_t BlockEdge(fixed_t edge, fixed_t origin, fixed_t widen)
{
    // The shift by 23 drops 16 fraction bits and divides by 128 units. An edge at 300 units from
    // the origin widened by 32 gives 332, cell 2; one at 20 widened by -32 gives -12, cell -1,
    // which the caller raises to 0.
    return WrapAdd(WrapSub(edge, origin), widen) >> 23;
}

void P_GroupLines()
{
    for (int32_t i = 0; i < numsubsectors; ++i)
    {
        // The first seg's side decides the sector for the whole subsector. This relies on the
        // range check made while loading, which guarantees that firstline is a valid seg.
        subsectors[i].sector = segs[subsectors[i].firstline].sidedef->sector;
    }

    // Count, then give each sector its slice of one array.
    totallines = 0;
    // The counts are added to linecount, so it must be zero for every sector on entry.
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t *li = &lines[i];
        if (li->frontsector != nullptr)
        {
            ++li->frontsector->linecount;
            ++totallines;
        }
        // A line with the same sector on both sides is counted once. The filling loop below must
        // use the same conditions, or a sector would write into its neighbour's slice.
        if (li->backsector != nullptr && li->backsector != li->frontsector)
        {
            ++li->backsector->linecount;
            ++totallines;
        }
    }
    line_t **buffer = P_LevelTableOf<line_t *>(static_cast<uint64_t>(totallines), maplumpnum + ML_LINEDEFS);
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sectors[i].lines = buffer;
        buffer += sectors[i].linecount;
        // The count is reset to serve as the write position while filling, and ends at its old
        // value. With counts 3 and 2, the slices start at entries 0 and 3 of five.
        sectors[i].linecount = 0;
    }
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t *li = &lines[i];
        if (li->frontsector != nullptr)
        {
            sector_t *s = li->frontsector;
            s->lines[s->linecount++] = li;
        }
        if (li->backsector != nullptr && li->backsector != li->frontsector)
        {
            sector_t *s = li->backsector;
            s->lines[s->linecount++] = li;
        }
    }

    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sector = &sectors[i];
        fixed_t box[4];
        M_ClearBox(box);
        for (int32_t j = 0; j < sector->linecount; ++j)
        {
            const line_t *li = sector->lines[j];
            M_AddToBox(box, li->vertex1->x, li->vertex1->y);
            M_AddToBox(box, li->vertex2->x, li->vertex2->y);
        }
        // Each edge is halved before adding because the full sum may not fit: edges at 30000 and
        // 20000 units would add up to 50000, beyond the fixed-point limit of 32768.
        sector->soundorg.x = box[BOXRIGHT] / 2 + box[BOXLEFT] / 2;
        sector->soundorg.y = box[BOXTOP] / 2 + box[BOXBOTTOM] / 2;

        constexpr fixed_t MAXRADIUS = 32 * FRACUNIT;
        // The box grows by the thing radius so that it also covers cells holding the centres of
        // things that stand outside the sector but reach into it.
        int32_t block = BlockEdge(box[BOXTOP], bmaporgy, MAXRADIUS);
        sector->blockbox[BOXTOP] = block >= bmapheight ? bmapheight - 1 : block;
        block = BlockEdge(box[BOXBOTTOM], bmaporgy, -MAXRADIUS);
        sector->blockbox[BOXBOTTOM] = block < 0 ? 0 : block;
        block = BlockEdge(box[BOXRIGHT], bmaporgx, MAXRADIUS);
        sector->blockbox[BOXRIGHT] = block >= bmapwidth ? bmapwidth - 1 : block;
        block = BlockEdge(box[BOXLEFT], bmaporgx, -MAXRADIUS);
        sector->blockbox[BOXLEFT] = block < 0 ? 0 : block;
    }
}

// ---- Slime trails ----

void P_RemoveSlimeTrails()
{
    for (int32_t i = 0; i < numsegs; ++i)
    {
        const line_t *line = segs[i].linedef;
        if (line->dx == 0 || line->dy == 0)
        {
            continue;
        }
        // The squares of long lines do not fit 32 bits, and their products
        // with coordinates not 64: the projection is taken in 128 bits.
        const int64_t dx = line->dx >> FRACBITS;
        const int64_t dy = line->dy >> FRACBITS;
        const __int128 dx2 = dx * dx;
        const __int128 dy2 = dy * dy;
        const __int128 dxy = dx * dy;
        const __int128 s = dx2 + dy2;
        // A line shorter than one unit both ways can have both whole-unit parts at zero; s is the
        // divisor below, so such a line is skipped.
        if (s == 0)
        {
            continue;
        }
        vertex_t *v = segs[i].vertex1;
        for (int k = 0; k < 2; ++k)
        {
            // The mark means "already considered", not "shifted". A vertex shared by several segs
            // is handled by the first diagonal one only, so later lines cannot pull it elsewhere.
            if (!v->moved)
            {
                v->moved = 1;
                // The line's own end points define the line, so they stay where they are, yet they
                // have been marked and later segs leave them alone.
                if (v != line->vertex1 && v != line->vertex2)
                {
                    const __int128 x0 = v->x, y0 = v->y;
                    const __int128 x1 = line->vertex1->x, y1 = line->vertex1->y;
                    // This is the foot of the perpendicular from the vertex to the line. For a
                    // line from (0,0) with dx and dy of 10, the vertex (4,6) gives (400 + 600) /
                    // 200 = 5 for both rx and ry. Only the drawn position changes; x and y keep
                    // their values for everything else.
                    const __int128 rx = (dx2 * x0 + dy2 * x1 + dxy * (y0 - y1)) / s;
                    const __int128 ry = (dy2 * y0 + dx2 * y1 + dxy * (x0 - x1)) / s;
                    // This is 8 map units in fixed point. A projection farther away than that on
                    // either axis is dropped and the vertex is drawn at its real position.
                    const __int128 far = 0x80000;
                    if (rx - x0 > far || x0 - rx > far || ry - y0 > far || y0 - ry > far)
                    {
                        v->rx = v->x;
                        v->ry = v->y;
                    }
                    else
                    {
                        v->rx = static_cast<fixed_t>(rx);
                        v->ry = static_cast<fixed_t>(ry);
                    }
                }
            }
            // Ends the loop after the second vertex, or after the first when both ends of the seg
            // are the same vertex.
            if (segs[i].vertex2 == v)
            {
                break;
            }
            v = segs[i].vertex2;
        }
    }
}

// ---- Seg drawing values ----

void P_SegLengths()
{
    constexpr angle_t MAX_RENDER_TURN = 0x15555555u;  // 30 degrees
    for (int32_t i = 0; i < numsegs; ++i)
    {
        seg_t *seg = &segs[i];
        const double ddx = static_cast<double>(static_cast<int64_t>(seg->vertex2->x) - seg->vertex1->x);
        const double ddy = static_cast<double>(static_cast<int64_t>(seg->vertex2->y) - seg->vertex1->y);
        // Half the length is stored so that long segs fit the fixed-point range: 40000 units would
        // not, 20000 does. Users must double it. It is measured between the real positions, not
        // the drawn ones.
        seg->length = TruncToInt32(std::sqrt(ddx * ddx + ddy * ddy) * 0.5);

        // As in the Vornix reader, the global view position is overwritten to serve as the
        // starting point, this time with the drawn position.
        viewx = seg->vertex1->rx;
        viewy = seg->vertex1->ry;
        seg->renderangle = R_PointToAngleBrisko(seg->vertex2->rx, seg->vertex2->ry);
        angle_t turn = seg->renderangle - seg->angle;
        // The unsigned difference wraps, so a small turn the other way looks huge. Negating it
        // gives its size: 0xF0000000, or -22.5 degrees, becomes 0x10000000, which is within the
        // limit.
        if (turn > 0x80000000u)
        {
            turn = 0u - turn;
        }
        if (turn > MAX_RENDER_TURN)
        {
            // On a very short seg even a small vertex shift can swing the direction widely; past
            // the limit the loaded angle is used for drawing instead.
            seg->renderangle = seg->angle;
        }
    }
}
