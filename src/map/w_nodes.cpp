// Extended node streams: inflating a compressed stream and reading the
// parts of a plain one with every count checked. See w_nodes.h.
// Depends on: the checked map-lump tables, zlib, fatal errors.

#include "w_nodes.h"

#include <cstdio>
#include <zlib.h>

// Turns the bytes of an extended NODES lump into checked record arrays for an engine to convert.
// W_ReadNodeStream skips the four-byte magic, inflates the rest through W_InflateNodeStream when
// asked, then walks it with a stream_reader_t in a fixed order: vertexes, subsectors, segs, nodes.
// The returned pointers alias the lump table or the inflated buffer, so W_FreeNodeStream comes
// only after the records are used. The static last_inflated also holds that buffer, and the next
// read frees it, so an inflated stream must be finished with before another read starts. The error
// paths count on I_Error not returning.
uint8_t *W_InflateNodeStream(const uint8_t *data, size_t size, size_t *out_size, const char *format,
                             const char *what)
{
    z_stream zs;
    memset(&zs, 0, sizeof(zs));
    zs.next_in = const_cast<Bytef *>(data);
    zs.avail_in = static_cast<uInt>(size);
    if (inflateInit(&zs) != Z_OK)
    {
        I_Error("P_LoadNodes: Error during %s nodes decompression initialization! (%s)", format, what);
    }

    // Start at 2.5 times the lump (magic included) and double as needed.
    size_t capacity = static_cast<size_t>(static_cast<double>(size + 4) * 2.5);
    // An empty input gives (0 + 4) * 2.5 = 10 bytes, which is raised to 16, so doubling always
    // starts from a useful size.
    if (capacity < 16)
    {
        capacity = 16;
    }
    // The cap also keeps capacity within the range of zlib's 32-bit uInt counters, to which it is
    // cast below.
    if (capacity > VORNIX_MAX_INFLATED)
    {
        capacity = VORNIX_MAX_INFLATED;
    }
    uint8_t *output = static_cast<uint8_t *>(I_Realloc(nullptr, capacity));
    zs.next_out = output;
    zs.avail_out = static_cast<uInt>(capacity);

    for (;;)
    {
        const int result = inflate(&zs, Z_SYNC_FLUSH);
        if (result == Z_STREAM_END)
        {
            break;
        }
        // A full output buffer is not a failure: zlib reports Z_OK or Z_BUF_ERROR and can go on
        // once it has room. A 100-byte input starts with 260 bytes and grows to 520, then 1040.
        if ((result == Z_OK || result == Z_BUF_ERROR) && zs.avail_out == 0)
        {
            if (capacity >= VORNIX_MAX_INFLATED)
            {
                // Both are released before the fatal error because this buffer is not yet recorded
                // in last_inflated, so no later read could free it.
                inflateEnd(&zs);
                free(output);
                I_Error("P_LoadNodes: %s nodes inflate to more than %zu bytes (%s)", format,
                        VORNIX_MAX_INFLATED, what);
            }
            // With avail_out at zero the whole old capacity is filled, so it is also the offset
            // where output resumes. The reallocation may move the block, hence next_out is rebuilt
            // from the new pointer.
            const size_t used = capacity;
            capacity = capacity * 2 > VORNIX_MAX_INFLATED ? VORNIX_MAX_INFLATED : capacity * 2;
            output = static_cast<uint8_t *>(I_Realloc(output, capacity));
            zs.next_out = output + used;
            zs.avail_out = static_cast<uInt>(capacity - used);
            continue;
        }
        // Progress was made and input remains, so inflate is simply called again. With output room
        // left but no input, the stream was cut short and falls through to the fatal error, as
        // corrupt data does.
        if (result == Z_OK && zs.avail_in > 0)
        {
            continue;
        }
        inflateEnd(&zs);
        free(output);
        I_Error("P_LoadNodes: Error during %s nodes decompression! (%s)", format, what);
    }

    // The ratio is output over input, so 100 bytes inflating to 250 print 2.500.
    const float ratio = zs.total_in > 0 ? static_cast<float>(zs.total_out) / static_cast<float>(zs.total_in) : 0.0f;
    fprintf(stderr, "P_LoadNodes: %s nodes compression ratio %.3f\n", format, static_cast<double>(ratio));
    *out_size = zs.total_out;
    inflateEnd(&zs);
    return output;
}

namespace
{
// Reads a stream front to back; running out of bytes is fatal.
struct stream_reader_t
{
    // Borrowed position in the lump or the inflated buffer; the reader never frees it. It moves
    // together with left, which must stay the exact number of bytes from p to the end.
    const uint8_t *p;
    size_t left;
    int32_t lump;
    const char *map;
    const char *format;

    void Need(size_t bytes)
    {
        // Compared before anything is subtracted, since left is unsigned and would wrap to a huge
        // value.
        if (bytes > left)
        {
            I_Error("P_LoadNodes: %s nodes end early: %zu more bytes needed, %zu left (%s)", format, bytes,
                    left, W_MapLumpLabel(lump, map));
        }
    }

    uint32_t U32()
    {
        Need(4);
        uint32_t v;
        // Copied rather than dereferenced because a count may sit at an odd address: three 11-byte
        // seg records take 33 bytes.
        memcpy(&v, p, 4);
        p += 4;
        left -= 4;
        return v;
    }

    // Room for count records of size bytes, checked before they are
    // skipped; returns where they start.
    const uint8_t *Records(uint32_t count, size_t size)
    {
        char who[64];
        snprintf(who, sizeof(who), "P_LoadNodes: %s nodes", format);
        // The check must come before the pointer moves: count is taken straight from the stream,
        // and the advance below trusts that count * size fits in left.
        W_CheckMapRecords(who, count, size, left, lump, map);
        const uint8_t *start = p;
        p += static_cast<size_t>(count) * size;
        left -= static_cast<size_t>(count) * size;
        return start;
    }
};
}  // namespace

// The inflated stream of the last read. Kept here rather than only in the
// caller's record so that one abandoned by a fatal error (which a fuzzer
// survives) is freed by the next read instead of leaking.
static uint8_t *last_inflated;

nodestream_t W_ReadNodeStream(int32_t lump, const char *map, bool compressed, int32_t numvertexes,
                              const char *format)
{
    // Invalidates the record pointers of an earlier compressed stream that was not yet released.
    free(last_inflated);
    last_inflated = nullptr;

    nodestream_t stream{};
    // The magic, then the stream.
    stream.table = W_ReadMapTable("P_LoadNodes", lump, map, 4, 1);
    // Guards the unsigned length - 4 below, which would wrap for a shorter lump.
    if (stream.table.length < 4)
    {
        I_Error("P_LoadNodes: %s nodes without their magic (%s)", format, W_MapLumpLabel(lump, map));
    }
    stream_reader_t reader{stream.table.data + 4, stream.table.length - 4, lump, map, format};
    if (compressed)
    {
        size_t size = 0;
        // Stored in the static before any count is checked, so a fatal error in the checks below
        // still leaves the buffer reachable for the next read.
        last_inflated = W_InflateNodeStream(stream.table.data + 4, stream.table.length - 4, &size, format,
                                            W_MapLumpLabel(lump, map));
        stream.inflated = last_inflated;
        // The compressed lump is no longer needed once inflated. The reader still points into it,
        // so both its position and its remaining size are switched to the new buffer before the
        // first count is read.
        W_FreeMapTable(&stream.table);
        reader.p = stream.inflated;
        reader.left = size;
    }

    stream.kept_vertexes = reader.U32();
    stream.new_vertexes = reader.U32();
    // A negative vertex count is treated as 0; cast directly, -1 would become 4294967295 and let
    // any kept count pass.
    if (stream.kept_vertexes > static_cast<uint32_t>(numvertexes < 0 ? 0 : numvertexes))
    {
        I_Error("P_LoadNodes: %s nodes expect %u original vertexes, the map has %d (%s)", format,
                stream.kept_vertexes, numvertexes, W_MapLumpLabel(lump, map));
    }
    stream.vertex_data = reader.Records(stream.new_vertexes, sizeof(mapvertex_vornix_t));

    stream.numsubsectors = reader.U32();
    // Only the subsector count is refused when zero; a stream with zero new vertexes or zero nodes
    // passes here.
    if (stream.numsubsectors == 0)
    {
        I_Error("P_LoadNodes: No subsectors in map! (%s)", W_MapLumpLabel(lump, map));
    }
    stream.subsector_data = reader.Records(stream.numsubsectors, 4);
    // Summed in 64 bits so that the total cannot wrap: two counts of 0x80000000 would add up to 0
    // in 32 bits and match a stream stating no segs.
    uint64_t sum = 0;
    for (uint32_t i = 0; i < stream.numsubsectors; ++i)
    {
        sum += W_NodeStreamRecord<uint32_t>(stream.subsector_data, i);
    }

    stream.numsegs = reader.U32();
    // Segs carry no owner of their own; the subsector counts divide the seg array into consecutive
    // runs, so the total has to match exactly. Counts 3, 4 and 5 need numsegs 12.
    if (stream.numsegs != sum)
    {
        I_Error("P_LoadNodes: Incorrect number of segs in %s nodes! (%s)", format, W_MapLumpLabel(lump, map));
    }
    stream.seg_data = reader.Records(stream.numsegs, sizeof(mapseg_vornix_t));

    stream.numnodes = reader.U32();
    // Bytes left after the node records are ignored. The children inside the records are not
    // checked here; that is the task of W_CheckNodeTree.
    stream.node_data = reader.Records(stream.numnodes, sizeof(mapnode_vornix_t));
    return stream;
}

void W_FreeNodeStream(nodestream_t *stream)
{
    // Forgetting the static copy first keeps the next W_ReadNodeStream from freeing the same
    // buffer again. A plain stream has a null inflated pointer and leaves the static alone.
    if (stream->inflated != nullptr && stream->inflated == last_inflated)
    {
        last_inflated = nullptr;
    }
    free(stream->inflated);
    stream->inflated = nullptr;
    // For a plain stream this releases the memory the record pointers refer to. For a compressed
    // one the table was already released during the read, so this relies on W_FreeMapTable
    // accepting it a second time.
    W_FreeMapTable(&stream->table);
}
