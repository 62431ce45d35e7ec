// Extended node formats of map lumps, the part both engines read alike:
// the DeePBSP records (32-bit indexes in the classic three lumps), the
// VORNIX node stream that keeps the whole BSP in the NODES lump (plain
// after "XNOD", deflated after "ZNOD"), and the check that a node tree's
// children name existing nodes and subsectors without a cycle. Each engine
// turns the records into its own world types.
// Every count a stream states is checked against the bytes that follow it
// before it sizes anything; errors name the lump and its map.
// Depends on: the checked map-lump tables (w_maplump), zlib, fatal errors.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "m_fixed.h"
#include "w_maplump.h"

#pragma pack(push, 1)

// ---- DeePBSP ----

// The NODES lump starts with this signature: "xNd4" and four zero bytes.
constexpr char DEEPBSP_SIGNATURE[8] = {'x', 'N', 'd', '4', 0, 0, 0, 0};

struct mapseg_deep_t
{
    int32_t v1;
    int32_t v2;
    int16_t angle;
    uint16_t line;
    int16_t side;
    int16_t offset;  // not read
};
static_assert(sizeof(mapseg_deep_t) == 16);

struct mapsubsector_deep_t
{
    uint16_t seg_count;
    int32_t first_seg;
};
static_assert(sizeof(mapsubsector_deep_t) == 6);

struct mapnode_deep_t
{
    int16_t x, y, dx, dy;
    int16_t bbox[2][4];
    uint32_t children[2];  // bit 31: subsector
};
static_assert(sizeof(mapnode_deep_t) == 32);

// ---- VORNIX node streams ----

struct mapvertex_vornix_t
{
    int32_t x;  // already 16.16
    int32_t y;
};
static_assert(sizeof(mapvertex_vornix_t) == 8);

struct mapseg_vornix_t
{
    uint32_t v1;
    uint32_t v2;
    uint16_t line;
    uint8_t side;
};
static_assert(sizeof(mapseg_vornix_t) == 11);

using mapnode_vornix_t = mapnode_deep_t;

#pragma pack(pop)

// Most bytes a compressed node stream may inflate to.
constexpr size_t VORNIX_MAX_INFLATED = 256u << 20;

// Inflates a zlib stream (the part of a "ZNOD" lump after the magic) into
// a new malloc'd buffer of *out_size bytes, starting at 2.5 times the lump
// and doubling, and prints the compression ratio. A broken, truncated or
// overlong stream is fatal. format is the format's name as the engine's
// messages give it ("VORNIX", "Vornix"); what names the lump.
uint8_t *W_InflateNodeStream(const uint8_t *data, size_t size, size_t *out_size, const char *format,
                             const char *what);

// A node stream read and checked: every count fits the bytes after it, the
// kept vertexes are at most the map's, there is a subsector, and the seg
// count is the sum of the subsectors' seg counts. The record pointers
// point into the (inflated) stream, which lives until W_FreeNodeStream.
struct nodestream_t
{
    uint32_t kept_vertexes;  // taken from VERTEXES
    uint32_t new_vertexes;
    uint32_t numsubsectors;
    uint32_t numsegs;
    uint32_t numnodes;
    const uint8_t *vertex_data;     // new_vertexes mapvertex_vornix_t
    const uint8_t *subsector_data;  // numsubsectors uint32 seg counts
    const uint8_t *seg_data;        // numsegs mapseg_vornix_t
    const uint8_t *node_data;       // numnodes mapnode_vornix_t
    maptable_t table;               // the lump
    uint8_t *inflated;              // the inflated stream (malloc'd), or null
};

// Reads the NODES lump of map (magic included), inflating it when
// compressed. numvertexes is the size of the map's VERTEXES table. Messages
// are prefixed "P_LoadNodes: " and name the format as format.
nodestream_t W_ReadNodeStream(int32_t lump, const char *map, bool compressed, int32_t numvertexes,
                              const char *format);
void W_FreeNodeStream(nodestream_t *stream);

// Record i of one of the stream's arrays (unaligned, little-endian).
template <typename T>
T W_NodeStreamRecord(const uint8_t *data, uint32_t i)
{
    T record;
    memcpy(static_cast<void *>(&record), data + static_cast<size_t>(i) * sizeof(T), sizeof(T));
    return record;
}

// ---- Node trees ----

// Node children: a set bit 31 marks a subsector number in the low bits;
// -1 is no child.
constexpr uint32_t NODE_SUBSECTOR = 0x80000000u;

// Classic 16-bit children: 0xFFFF is none, bit 15 a subsector; a
// subsector number past the table becomes subsector 0.
inline int32_t W_ClassicNodeChild(uint16_t child, int32_t numsubsectors)
{
    if (child == 0xFFFF)
    {
        return -1;
    }
    if (child & 0x8000)
    {
        uint32_t number = child & 0x7FFFu;
        if (number >= static_cast<uint32_t>(numsubsectors))
        {
            number = 0;
        }
        return static_cast<int32_t>(number | NODE_SUBSECTOR);
    }
    return child;
}

// 32-bit children (DeePBSP and VORNIX) are stored as they are.
inline int32_t W_WideNodeChild(uint32_t child)
{
    return static_cast<int32_t>(child);
}

// Fills an engine's node from a node record of any format: the partition
// and boxes from map units to 16.16, the children converted by the
// format's rule (child(record child) -> int32 child).
template <typename Node, typename Record, typename Child>
void W_SetNode(Node *node, const Record &record, Child child)
{
    node->x = IntToFixed(record.x);
    node->y = IntToFixed(record.y);
    node->dx = IntToFixed(record.dx);
    node->dy = IntToFixed(record.dy);
    for (int j = 0; j < 2; ++j)
    {
        for (int k = 0; k < 4; ++k)
        {
            node->bbox[j][k] = IntToFixed(record.bbox[j][k]);
        }
        node->children[j] = child(record.children[j]);
    }
}

// Checks a node tree given by child(node, side) -> int32 child: every
// child names an existing node or subsector (or is -1), and the tree under
// the root (the last node) has no cycle, so that the point lookup and the
// BSP walk end. A fault is fatal; who prefixes the message, what names
// the lump.
template <typename Child>
void W_CheckNodeTree(int32_t numnodes, int32_t numsubsectors, Child child, const char *who,
                     const char *what)
{
    for (int32_t i = 0; i < numnodes; ++i)
    {
        for (int side = 0; side < 2; ++side)
        {
            const int32_t c = child(i, side);
            if (c == -1)
            {
                continue;
            }
            const uint32_t bits = static_cast<uint32_t>(c);
            if (bits & NODE_SUBSECTOR)
            {
                if ((bits & ~NODE_SUBSECTOR) >= static_cast<uint32_t>(numsubsectors))
                {
                    I_Error("%s: node %d references a non-existent subsector %u (%s)", who, i,
                            bits & ~NODE_SUBSECTOR, what);
                }
            }
            else if (c >= numnodes)
            {
                I_Error("%s: node %d references a non-existent node %d (%s)", who, i, c, what);
            }
        }
    }
    if (numnodes == 0)
    {
        return;
    }

    // Depth-first walk from the root with an explicit stack; a node met
    // again while it is on the stack closes a cycle.
    enum : uint8_t { UNSEEN, OPEN, DONE };
    uint8_t *state = static_cast<uint8_t *>(calloc(static_cast<size_t>(numnodes), 1));
    struct frame_t
    {
        int32_t node;
        int32_t side;
    };
    frame_t *stack = static_cast<frame_t *>(malloc(static_cast<size_t>(numnodes) * sizeof(frame_t)));
    if (state == nullptr || stack == nullptr)
    {
        free(state);
        free(stack);
        I_Error("%s: out of memory (%s)", who, what);
    }
    int32_t depth = 0;
    stack[depth++] = {numnodes - 1, 0};
    state[numnodes - 1] = OPEN;
    while (depth > 0)
    {
        frame_t &top = stack[depth - 1];
        if (top.side == 2)
        {
            state[top.node] = DONE;
            --depth;
            continue;
        }
        const int32_t c = child(top.node, top.side++);
        if (static_cast<uint32_t>(c) & NODE_SUBSECTOR)
        {
            continue;
        }
        if (state[c] == OPEN)
        {
            free(state);
            free(stack);
            I_Error("%s: the node tree loops back to node %d (%s)", who, c, what);
        }
        if (state[c] == UNSEEN)
        {
            state[c] = OPEN;
            stack[depth++] = {c, 0};
        }
    }
    free(state);
    free(stack);
}
