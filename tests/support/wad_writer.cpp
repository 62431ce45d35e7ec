// WAD files and common lumps built in memory for tests.

#include "wad_writer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>

// Builds WAD files and their common lumps as byte strings for tests, and reads them back from
// disk. The small appenders turn integers into little-endian bytes and names into fixed 8-byte
// fields, and the lump makers are built on them. A test collects finished lumps in a WadWriter,
// whose Build lays out header, data and directory, while ReadWadLumps undoes that layout and
// WriteMapsAddOn joins the two to copy maps out of a sample. The 16-bit appender keeps just the
// low 16 bits, so 0xFFFF and -1 give the same two bytes, and callers with larger values must check
// the range themselves.
void AppendInt16(std::string &bytes, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    bytes.push_back(static_cast<char>(v & 0xff));
    bytes.push_back(static_cast<char>((v >> 8) & 0xff));
}

void AppendInt32(std::string &bytes, int32_t value)
{
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
    {
        bytes.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    }
}

// Overwrites four bytes that are already there and never grows the string, which suits header
// fields whose value is known only later, such as the directory offset in Build.
void PutInt32(std::string &bytes, size_t offset, int32_t value)
{
    if (offset + 4 > bytes.size())
    {
        throw std::out_of_range("PutInt32 past the end");
    }
    uint32_t v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
    {
        bytes[offset + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
}

void AppendName8(std::string &bytes, const std::string &name)
{
    // A longer name is refused rather than cut: the records built from these fields have a fixed
    // size, and one extra byte would shift every field after it. The check also keeps the
    // subtraction that works out the padding from wrapping below zero.
    if (name.size() > 8)
    {
        throw std::invalid_argument("name longer than 8 characters: " + name);
    }
    bytes += name;
    bytes.append(8 - name.size(), '\0');
}

// ---- WadWriter ----

WadWriter &WadWriter::Add(const std::string &name, const std::string &data)
{
    // Checked here, so that a bad name fails where the test adds it and not later in Build. An
    // empty name is refused too, although AppendName8 would accept one. Duplicate names are kept,
    // as maps repeat lump names such as THINGS.
    if (name.empty() || name.size() > 8)
    {
        throw std::invalid_argument("lump name must be 1 to 8 characters: " + name);
    }
    lumps_.push_back({name, data});
    return *this;
}

WadWriter &WadWriter::Add(const std::string &name, const std::vector<uint8_t> &data)
{
    return Add(name, std::string(data.begin(), data.end()));
}

std::string WadWriter::Build() const
{
    std::string out = iwad_ ? "IWAD" : "PWAD";
    AppendInt32(out, static_cast<int32_t>(lumps_.size()));
    AppendInt32(out, 0);  // directory offset, patched below

    std::string directory;
    for (const lump_t &lump : lumps_)
    {
        // The size of out before the data is appended is the lump's file position, so this must
        // come before the append below. Lumps of 5 and 3 bytes get positions 12 and 17, and the
        // directory then starts at 20. A marker gets the position of whatever comes next, with
        // size 0.
        AppendInt32(directory, static_cast<int32_t>(out.size()));
        AppendInt32(directory, static_cast<int32_t>(lump.data.size()));
        AppendName8(directory, lump.name);
        out += lump.data;
    }
    // Bytes 8 to 11 of the header hold the directory offset, known only now that all the data is
    // in place. The directory must not be joined to out before this line.
    PutInt32(out, 8, static_cast<int32_t>(out.size()));
    return out + directory;
}

std::vector<uint8_t> WadWriter::BuildBytes() const
{
    std::string bytes = Build();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string WadWriter::Write(const std::string &path) const
{
    // Binary mode keeps platforms that translate line ends from changing 0x0A bytes in the lumps,
    // which would put every later offset out.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    std::string bytes = Build();
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so this one test covers both
    // cases.
    if (!file)
    {
        throw std::runtime_error("cannot write " + path);
    }
    return path;
}

// Reads a little-endian value from its highest byte down. It makes no bounds check: the caller
// must know that offset + 4 lies within bytes. A set top bit comes back as a negative number,
// which ReadWadLumps tests for.
static int32_t ReadInt32(const std::string &bytes, size_t offset)
{
    uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
    {
        // The cast to uint8_t stops a char of 0x80 or above from being sign-extended over the
        // bytes already gathered.
        value = value << 8 | static_cast<uint8_t>(bytes[offset + static_cast<size_t>(i)]);
    }
    return static_cast<int32_t>(value);
}

std::vector<WadWriter::lump_t> ReadWadLumps(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A file that cannot be opened reads as an empty string, so it ends up here as well as one
    // shorter than the 12-byte header.
    if (bytes.size() < 12)
    {
        throw std::runtime_error("not a WAD file: " + path);
    }
    const int32_t count = ReadInt32(bytes, 4);
    const int32_t directory = ReadInt32(bytes, 8);
    // The signs are tested first because a negative value cast to size_t would become huge.
    // Passing this test is what lets the loop read each 16-byte entry without further checks.
    if (count < 0 || directory < 0 ||
        static_cast<size_t>(directory) + 16 * static_cast<size_t>(count) > bytes.size())
    {
        throw std::runtime_error("bad WAD directory: " + path);
    }
    std::vector<WadWriter::lump_t> lumps;
    for (int32_t i = 0; i < count; ++i)
    {
        const size_t entry = static_cast<size_t>(directory) + 16 * static_cast<size_t>(i);
        const int32_t position = ReadInt32(bytes, entry);
        const int32_t size = ReadInt32(bytes, entry + 4);
        // Empty lumps are held to this as well: a marker whose position lies beyond the end of the
        // file is refused.
        if (position < 0 || size < 0 ||
            static_cast<size_t>(position) + static_cast<size_t>(size) > bytes.size())
        {
            throw std::runtime_error("bad WAD lump: " + path);
        }
        const std::string name = bytes.substr(entry + 8, 8);
        // When all 8 bytes are used, find returns npos and substr keeps the whole name; otherwise
        // the name ends at its first NUL.
        lumps.push_back({name.substr(0, name.find('\0')),
                         bytes.substr(static_cast<size_t>(position), static_cast<size_t>(size))});
    }
    return lumps;
}

// Copies the maps in the order of the maps argument, not that of the sample. The file is written
// only after every map has been found, so a missing map throws and leaves path untouched.
std::string WriteMapsAddOn(const std::string &sample, const std::string &path, const std::vector<std::string> &maps,
                           const std::vector<std::string> &damaged)
{
    static const std::set<std::string> map_lumps = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                                    "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                                    "REJECT", "BLOCKMAP", "BEHAVIOR"};
    const std::vector<WadWriter::lump_t> lumps = ReadWadLumps(sample);
    WadWriter wad(false);
    for (const std::string &map : maps)
    {
        const bool damage = std::find(damaged.begin(), damaged.end(), map) != damaged.end();
        size_t i = 0;
        // The first lump of that name is taken when the sample holds several.
        while (i < lumps.size() && lumps[i].name != map)
        {
            ++i;
        }
        if (i == lumps.size())
        {
            throw std::runtime_error(map + " is not in " + sample);
        }
        wad.Add(lumps[i].name, lumps[i].data);
        // Takes the run of known map lumps after the marker and stops at the first other name,
        // normally the next map's marker. The test goes by name alone, so the lumps may come in
        // any order and some may be absent.
        for (++i; i < lumps.size() && map_lumps.count(lumps[i].name) != 0; ++i)
        {
            std::string data = lumps[i].data;
            // Only the first record is changed, and a SIDEDEFS lump too short to hold one is
            // copied as it is. The sector sits at byte 28 after two 16-bit offsets and three
            // 8-byte names (4 + 24), and overwriting it in place leaves the lump's size alone.
            if (damage && lumps[i].name == "SIDEDEFS" && data.size() >= 30)
            {
                // The sector field closes each 30-byte record.
                data[28] = '\xff';
                data[29] = '\xff';
            }
            wad.Add(lumps[i].name, data);
        }
    }
    return wad.Write(path);
}

// ---- Palette and colour maps ----

std::string MakeBasePalette()
{
    std::string pal;
    for (int i = 0; i < 256; ++i)
    {
        // Red alone is unique per index; green and blue spread the colours.
        pal.push_back(static_cast<char>(i));
        // Both products wrap at 256: index 2 becomes red 2, green 134 and blue 298 - 256 = 42.
        pal.push_back(static_cast<char>((i * 67) & 0xff));
        pal.push_back(static_cast<char>((i * 149) & 0xff));
    }
    pal[0] = pal[1] = pal[2] = 0;
    // The formula would give index 255 the colour (255, 189, 107). Making it white leaves its red
    // at 255, so red still tells all entries apart.
    pal[765] = pal[766] = pal[767] = static_cast<char>(255);
    return pal;
}

// Callers run this before indexing, since the loops below read up to byte 767 with no checks of
// their own.
static void CheckPalette(const std::string &base)
{
    if (base.size() != 768)
    {
        throw std::invalid_argument("a palette is 768 bytes");
    }
}

std::string MakePlaypal(const std::string &base)
{
    CheckPalette(base);
    struct
    {
        int r, g, b, steps, first_amount, step_amount;  // amount in 1/256
    } tints[] = {
        {255, 0, 0, 8, 28, 28},    // palettes 1-8: damage
        {215, 186, 69, 4, 32, 32}, // 9-12: pick-up
        {0, 255, 0, 1, 64, 0},     // 13: protective suit
    };

    std::string out = base;
    for (const auto &tint : tints)
    {
        // Each step blends from base again, not from the palette before it, so rounding does not
        // build up. The amounts run from 28 to 224 for the first tint, from 32 to 128 for the
        // second, and stay at 64 for the last.
        for (int step = 0; step < tint.steps; ++step)
        {
            int amount = tint.first_amount + step * tint.step_amount;
            for (int i = 0; i < 768; ++i)
            {
                int c = static_cast<uint8_t>(base[i]);
                int target = i % 3 == 0 ? tint.r : i % 3 == 1 ? tint.g : tint.b;
                // Integer division rounds towards zero, so the result never passes the target or
                // leaves 0 to 255. With amount 28, a component of 100 going to 255 gives 100 +
                // 4340 / 256 = 116, and going to 0 gives 100 - 10 = 90.
                out.push_back(static_cast<char>(c + (target - c) * amount / 256));
            }
        }
    }
    return out;
}

// Tries all 256 entries and returns the one with the least squared RGB distance. On a tie the
// lowest index wins, because only a strictly smaller distance replaces the best. A best_dist of -1
// means that nothing has been compared yet; pal must already be known to hold 768 bytes.
static int NearestIndex(const std::string &pal, int r, int g, int b)
{
    int best = 0;
    long best_dist = -1;
    for (int i = 0; i < 256; ++i)
    {
        long dr = static_cast<uint8_t>(pal[i * 3]) - r;
        long dg = static_cast<uint8_t>(pal[i * 3 + 1]) - g;
        long db = static_cast<uint8_t>(pal[i * 3 + 2]) - b;
        long dist = dr * dr + dg * dg + db * db;
        if (best_dist < 0 || dist < best_dist)
        {
            best = i;
            best_dist = dist;
        }
    }
    return best;
}

std::string MakeColormap(const std::string &base)
{
    CheckPalette(base);
    std::string out;
    for (int level = 0; level < 32; ++level)
    {
        for (int i = 0; i < 256; ++i)
        {
            // Level 0 keeps the full colour, so each index maps to itself unless the palette
            // repeats a colour, when the lowest such index is used. Level 16 halves 200 to 100,
            // and level 31 still leaves 255 at 7, not at 0.
            int r = static_cast<uint8_t>(base[i * 3]) * (32 - level) / 32;
            int g = static_cast<uint8_t>(base[i * 3 + 1]) * (32 - level) / 32;
            int b = static_cast<uint8_t>(base[i * 3 + 2]) * (32 - level) / 32;
            out.push_back(static_cast<char>(NearestIndex(base, r, g, b)));
        }
    }
    for (int i = 0; i < 256; ++i)
    {
        // The weights add up to 256, so the shift by 8 keeps grey within 0 to 255: white gives
        // exactly 255, and an inverse of 0.
        int grey = (static_cast<uint8_t>(base[i * 3]) * 77 +
                    static_cast<uint8_t>(base[i * 3 + 1]) * 151 +
                    static_cast<uint8_t>(base[i * 3 + 2]) * 28) >> 8;
        int inverse = 255 - grey;
        out.push_back(static_cast<char>(NearestIndex(base, inverse, inverse, inverse)));
    }
    out.append(256, static_cast<char>(NearestIndex(base, 0, 0, 0)));
    return out;
}

// ---- Pictures ----

std::string MakePatch(int width, int height, const std::vector<uint8_t> &pixels,
                      int transparent, int left_offset, int top_offset)
{
    // Width and height go into signed 16-bit header fields, hence the upper limit. The pixel count
    // must match exactly because the loops index pixels without checks.
    if (width < 1 || height < 1 || width > 32767 || height > 32767 ||
        pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height))
    {
        throw std::invalid_argument("MakePatch: bad size");
    }

    std::string header;
    AppendInt16(header, width);
    AppendInt16(header, height);
    AppendInt16(header, left_offset);
    AppendInt16(header, top_offset);

    std::string columns;
    std::vector<int32_t> column_offsets;
    // The column data starts after the 8-byte header and one 4-byte offset per column, at byte 40
    // for a picture 8 wide. The size is needed before the table is written, since the offsets
    // count from the start of the lump.
    const size_t table_end = 8 + 4 * static_cast<size_t>(width);
    for (int x = 0; x < width; ++x)
    {
        column_offsets.push_back(static_cast<int32_t>(table_end + columns.size()));
        // Posts of this column: top delta and pixels. Deltas are absolute
        // below row 254; from there a marker post every 254 rows makes each
        // later delta count from the previous post's top.
        std::string post;
        // The top of the open post, or -1 when none is open.
        int post_top = -1;
        // Rows since the point the next delta counts from: the top of the picture at first, later
        // the last marker or post top.
        int counter = 0;
        bool relative = false;
        // Writes the open post as top, length, a copy of the first pixel, the pixels, and a copy
        // of the last. The two copies are padding and are not counted in the length, so 3 pixels
        // take 7 bytes. With no post open it does nothing, which lets it be called at every gap.
        auto close_post = [&]() {
            if (post_top < 0)
            {
                return;
            }
            columns.push_back(static_cast<char>(post_top));
            columns.push_back(static_cast<char>(post.size()));
            columns.push_back(post.front());
            columns += post;
            columns.push_back(post.back());
            post.clear();
            post_top = -1;
        };
        for (int y = 0; y < height; ++y)
        {
            // Splitting here keeps post tops at 253 or less and lengths at 254 or less. Both fit a
            // byte, and no top can be mistaken for the 0xFF that ends a column.
            if (counter == 254)
            {
                close_post();
                // A marker post has top 254, length 0 and two padding bytes. The explicit length
                // of 4 is needed because a plain C string would end at the first NUL.
                columns += std::string("\xfe\0\0\0", 4);
                counter = 0;
                relative = true;
            }
            uint8_t pixel = pixels[static_cast<size_t>(y) * width + x];
            // The comparison is made as int, so a negative transparent drops no pixel, whatever
            // its index.
            bool opaque = transparent < 0 || pixel != transparent;
            if (opaque)
            {
                if (post_top < 0)
                {
                    post_top = counter;
                    if (relative)
                    {
                        // From the first marker on, each post's top becomes the new zero. If row
                        // 254 is the marker and the next opaque pixel is at row 300, that post
                        // gets delta 46; a further post starting at row 310 then gets delta 10.
                        counter = 0;
                    }
                }
                post.push_back(static_cast<char>(pixel));
            }
            else
            {
                close_post();
            }
            ++counter;
        }
        close_post();
        // This ends the column. In a picture of up to 254 rows, a column with no opaque pixel
        // consists of this byte alone.
        columns.push_back(static_cast<char>(0xff));
    }

    std::string out = header;
    for (int32_t offset : column_offsets)
    {
        AppendInt32(out, offset);
    }
    return out + columns;
}

std::string MakeFlat(const std::vector<uint8_t> &pixels)
{
    if (pixels.size() != 4096)
    {
        throw std::invalid_argument("a flat is 4096 bytes");
    }
    return std::string(pixels.begin(), pixels.end());
}

std::string MakeFlat(uint8_t colour)
{
    return std::string(4096, static_cast<char>(colour));
}

std::string MakeSolidPatch(int width, int height, uint8_t colour, int left_offset, int top_offset)
{
    // Checked before the pixel vector is made, because a negative size cast to size_t would ask
    // for a huge allocation before MakePatch could refuse it.
    if (width < 1 || height < 1 || width > 32767 || height > 32767)
    {
        throw std::invalid_argument("MakeSolidPatch: bad size");
    }
    return MakePatch(width, height, std::vector<uint8_t>(static_cast<size_t>(width) * height, colour), -1,
                     left_offset, top_offset);
}

// ---- Textures ----

std::string MakePnamesLump(const std::vector<std::string> &names)
{
    std::string lump;
    AppendInt32(lump, static_cast<int32_t>(names.size()));
    for (const std::string &name : names)
    {
        AppendName8(lump, name);
    }
    return lump;
}

std::string MakeTexturesLump(const std::vector<wad_texture_t> &textures)
{
    constexpr size_t ENTRY = 22 + 10;  // header and one patch record
    std::string lump;
    AppendInt32(lump, static_cast<int32_t>(textures.size()));
    for (size_t i = 0; i < textures.size(); ++i)
    {
        // Offsets count from the start of the lump, past the count and the table itself: two
        // textures start at 4 + 8 = 12 and at 12 + 32 = 44. ENTRY must match the bytes appended
        // per texture below.
        AppendInt32(lump, static_cast<int32_t>(4 + 4 * textures.size() + i * ENTRY));
    }
    for (const wad_texture_t &t : textures)
    {
        AppendName8(lump, t.name);
        AppendInt32(lump, 0);  // masked
        AppendInt16(lump, t.width);
        AppendInt16(lump, t.height);
        AppendInt32(lump, 0);  // column directory
        AppendInt16(lump, 1);  // one patch: x, y, number, step dir, colour map
        for (int32_t v : {0, 0, t.patch, 1, 0})
        {
            AppendInt16(lump, v);
        }
    }
    return lump;
}

void AddLevelPictures(WadWriter &wad, const std::vector<wad_texture_t> &textures,
                      const std::vector<WadWriter::lump_t> &sprites, const std::string &wall_patch)
{
    const std::string patch =
        wall_patch.empty() ? MakePatch(8, 8, std::vector<uint8_t>(64, 5)) : wall_patch;
    // PNAMES gets a single name here, so textures passed in should keep their patch number at 0.
    wad.Add("F_START")
        .Add("FLOOR", MakeFlat(1))
        .Add("CEIL", MakeFlat(2))
        .Add("F_SKY1", MakeFlat(3))
        .Add("F_END")
        .Add("WALLP", patch)
        .Add("PNAMES", MakePnamesLump({"WALLP"}))
        .Add("TEXTURE1", MakeTexturesLump(textures))
        .Add("S_START");
    for (const WadWriter::lump_t &sprite : sprites)
    {
        wad.Add(sprite.name, sprite.data.empty() ? patch : sprite.data);
    }
    wad.Add("S_END");
}

// ---- Map lumps ----

std::string MakeThings(const std::vector<wad_thing_t> &things)
{
    // Each record is 10 bytes, with no count in front: the number of things follows from the
    // lump's size. The other record tables below work the same way.
    std::string out;
    for (const wad_thing_t &t : things)
    {
        AppendInt16(out, t.x);
        AppendInt16(out, t.y);
        AppendInt16(out, t.angle);
        AppendInt16(out, t.type);
        AppendInt16(out, t.options);
    }
    return out;
}

std::string MakeLinedefs(const std::vector<wad_linedef_t> &lines)
{
    // 14 bytes a record. A missing side goes in as NO_SIDE, whose 16 bits pass through AppendInt16
    // unchanged.
    std::string out;
    for (const wad_linedef_t &l : lines)
    {
        AppendInt16(out, l.v1);
        AppendInt16(out, l.v2);
        AppendInt16(out, l.flags);
        AppendInt16(out, l.special);
        AppendInt16(out, l.tag);
        AppendInt16(out, l.right);
        AppendInt16(out, l.left);
    }
    return out;
}

std::string MakeSidedefs(const std::vector<wad_sidedef_t> &sides)
{
    // 30 bytes a record, with the names in the order upper, lower, middle and the sector last.
    // WriteMapsAddOn relies on this layout when it damages a record.
    std::string out;
    for (const wad_sidedef_t &s : sides)
    {
        AppendInt16(out, s.x_offset);
        AppendInt16(out, s.y_offset);
        AppendName8(out, s.upper);
        AppendName8(out, s.lower);
        AppendName8(out, s.middle);
        AppendInt16(out, s.sector);
    }
    return out;
}

std::string MakeVertexes(const std::vector<wad_vertex_t> &vertexes)
{
    std::string out;
    for (const wad_vertex_t &v : vertexes)
    {
        AppendInt16(out, v.x);
        AppendInt16(out, v.y);
    }
    return out;
}

std::string MakeSectors(const std::vector<wad_sector_t> &sectors)
{
    // 26 bytes a record: two heights, two 8-byte flat names, then light, special and tag.
    std::string out;
    for (const wad_sector_t &s : sectors)
    {
        AppendInt16(out, s.floor_height);
        AppendInt16(out, s.ceiling_height);
        AppendName8(out, s.floor_flat);
        AppendName8(out, s.ceiling_flat);
        AppendInt16(out, s.light_level);
        AppendInt16(out, s.special);
        AppendInt16(out, s.tag);
    }
    return out;
}

// True when the segment touches the closed box [x0, x1] x [y0, y1].
static bool LineTouchesBox(long ax, long ay, long bx, long by, long x0, long y0, long x1,
                           long y1)
{
    // The corner test below treats the segment as an endless line, so segments that stop short of
    // the box must be ruled out here. One from (0, 0) to (10, 10) points straight at a box
    // starting at (100, 100) but never reaches it.
    if (std::max(ax, bx) < x0 || std::min(ax, bx) > x1 || std::max(ay, by) < y0 ||
        std::min(ay, by) > y1)
    {
        return false;
    }
    const long corners[4][2] = {{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}};
    int below = 0;
    int above = 0;
    for (const auto &c : corners)
    {
        // The sign tells which side of the line the corner is on; 0 means exactly on it and counts
        // for neither side.
        long cross = (bx - ax) * (c[1] - ay) - (by - ay) * (c[0] - ax);
        below += cross < 0;
        above += cross > 0;
    }
    // The line misses the box only when all four corners lie strictly on one side. A segment of
    // zero length gives 0 for every corner, so the bounds test alone decides it.
    return below < 4 && above < 4;
}

std::string MakeBlockmap(const std::vector<wad_vertex_t> &vertexes,
                         const std::vector<wad_linedef_t> &lines)
{
    if (vertexes.empty())
    {
        throw std::invalid_argument("MakeBlockmap: no vertexes");
    }
    long min_x = vertexes[0].x, max_x = vertexes[0].x;
    long min_y = vertexes[0].y, max_y = vertexes[0].y;
    for (const wad_vertex_t &v : vertexes)
    {
        min_x = std::min<long>(min_x, v.x);
        max_x = std::max<long>(max_x, v.x);
        min_y = std::min<long>(min_y, v.y);
        max_y = std::max<long>(max_y, v.y);
    }
    // The extra block holds the far edge: a span of 256 gives 256 / 128 + 1 = 3 columns, and a
    // vertex at 256 falls in the third.
    const long columns = (max_x - min_x) / 128 + 1;
    const long rows = (max_y - min_y) / 128 + 1;

    std::vector<std::vector<uint16_t>> blocks(static_cast<size_t>(columns * rows));
    for (long row = 0; row < rows; ++row)
    {
        for (long col = 0; col < columns; ++col)
        {
            long x0 = min_x + col * 128;
            long y0 = min_y + row * 128;
            for (size_t i = 0; i < lines.size(); ++i)
            {
                // The at call throws std::out_of_range when a line names a vertex that does not
                // exist.
                const wad_vertex_t &a = vertexes.at(lines[i].v1);
                const wad_vertex_t &b = vertexes.at(lines[i].v2);
                // Boxes run from 0 to 127 inclusive, so a line lying along coordinate 128 belongs
                // to the next block only and not to both.
                if (LineTouchesBox(a.x, a.y, b.x, b.y, x0, y0, x0 + 127, y0 + 127))
                {
                    blocks[static_cast<size_t>(row * columns + col)].push_back(
                        static_cast<uint16_t>(i));
                }
            }
        }
    }

    std::string out;
    AppendInt16(out, static_cast<int32_t>(min_x));
    AppendInt16(out, static_cast<int32_t>(min_y));
    AppendInt16(out, static_cast<int32_t>(columns));
    AppendInt16(out, static_cast<int32_t>(rows));
    // Offsets count 16-bit words from the start of the lump; each list
    // begins with a 0 word and ends with 0xFFFF.
    long offset = 4 + columns * rows;
    std::string lists;
    for (const auto &block : blocks)
    {
        AppendInt16(out, static_cast<int32_t>(offset));
        AppendInt16(lists, 0);
        for (uint16_t line : block)
        {
            AppendInt16(lists, line);
        }
        AppendInt16(lists, 0xFFFF);
        offset += static_cast<long>(block.size()) + 2;
    }
    // AppendInt16 would have cut larger offsets without complaint, so the range is checked here,
    // before the result is returned.
    if (offset > 0xFFFF)
    {
        throw std::invalid_argument("MakeBlockmap: map too large for 16-bit offsets");
    }
    return out + lists;
}

void AddMap(WadWriter &wad, const std::string &marker, const wad_map_t &map)
{
    // Nothing checks that the tables agree with one another. The raw lumps go in as given, and an
    // empty one, such as the nodes of MakeSquareRoom, still gets its directory entry with size 0.
    wad.Add(marker)
        .Add("THINGS", MakeThings(map.things))
        .Add("LINEDEFS", MakeLinedefs(map.linedefs))
        .Add("SIDEDEFS", MakeSidedefs(map.sidedefs))
        .Add("VERTEXES", MakeVertexes(map.vertexes))
        .Add("SEGS", map.segs)
        .Add("SSECTORS", map.ssectors)
        .Add("NODES", map.nodes)
        .Add("SECTORS", MakeSectors(map.sectors))
        .Add("REJECT", map.reject)
        .Add("BLOCKMAP", map.blockmap);
}

wad_map_t MakeSquareRoom(int16_t size)
{
    if (size < 64 || size > 16384)
    {
        throw std::invalid_argument("MakeSquareRoom: size out of range");
    }
    wad_map_t map;
    map.vertexes = {{0, 0}, {0, size}, {size, size}, {size, 0}};
    // Clockwise, so the room lies on the right (front) side of every line.
    for (uint16_t i = 0; i < 4; ++i)
    {
        map.linedefs.push_back({i, static_cast<uint16_t>((i + 1) % 4), 1, 0, 0, i, NO_SIDE});
        map.sidedefs.push_back({0, 0, "-", "-", "WALL", 0});
    }
    map.sectors = {{0, 128, "FLOOR", "CEIL", 160, 0, 0}};
    map.things = {{static_cast<int16_t>(size / 2), static_cast<int16_t>(size / 2), 0, 1, 7}};

    // Segs: v1, v2, angle (binary angle >> 16), line, side, offset.
    const int16_t angles[4] = {0x4000, 0, -0x4000, -0x8000};
    for (int i = 0; i < 4; ++i)
    {
        AppendInt16(map.segs, map.linedefs[i].v1);
        AppendInt16(map.segs, map.linedefs[i].v2);
        // A full turn is 0x10000, so the four lines head north, east, south and west in the order
        // of the vertexes. The negative values are stored as 0xC000 and 0x8000.
        AppendInt16(map.segs, angles[i]);
        AppendInt16(map.segs, i);
        AppendInt16(map.segs, 0);
        AppendInt16(map.segs, 0);
    }
    // The one subsector: its seg count, then the number of its first seg.
    AppendInt16(map.ssectors, 4);
    AppendInt16(map.ssectors, 0);
    // The table has one bit for each pair of sectors; one sector needs 1 bit, rounded up to a
    // byte.
    map.reject = std::string(1, '\0');
    // This reads the vertexes and lines, so both must be filled in first.
    map.blockmap = MakeBlockmap(map.vertexes, map.linedefs);
    return map;
}

// ---- Sounds and music ----

std::string MakeSfxLump(int rate, const std::vector<uint8_t> &samples)
{
    std::string lump;
    AppendInt16(lump, 3);
    AppendInt16(lump, rate);
    AppendInt32(lump, static_cast<int32_t>(samples.size() + 32));
    // The padding repeats the first and last samples, so that the sound has no jump at either end.
    // With no samples it is 128, which is silence.
    const char lead = static_cast<char>(samples.empty() ? 128 : samples.front());
    const char tail = static_cast<char>(samples.empty() ? 128 : samples.back());
    lump.append(16, lead);
    lump.append(samples.begin(), samples.end());
    lump.append(16, tail);
    return lump;
}

std::string MakeWaveLump(int rate, int bits, const std::string &data, int channels, int format)
{
    std::string lump = "RIFF";
    // The RIFF size leaves out its own 8 bytes, so it is the 44-byte header less 8, plus the data.
    AppendInt32(lump, static_cast<int32_t>(36 + data.size()));
    lump += "WAVEfmt ";
    AppendInt32(lump, 16);
    AppendInt16(lump, format);
    AppendInt16(lump, channels);
    AppendInt32(lump, rate);
    // Bytes per second, then bytes per frame: 22050 Hz, 16 bits and 2 channels give 88200 and 4.
    AppendInt32(lump, rate * channels * bits / 8);
    AppendInt16(lump, channels * bits / 8);
    AppendInt16(lump, bits);
    lump += "data";
    AppendInt32(lump, static_cast<int32_t>(data.size()));
    lump += data;
    return lump;
}

std::string MakeMusLump(const std::string &score, const std::vector<uint16_t> &instruments)
{
    std::string lump = "MUS\x1a";
    // The score length is a 16-bit field, so score must not exceed 65535 bytes.
    AppendInt16(lump, static_cast<int32_t>(score.size()));
    // The score starts after the 16-byte header and the 2-byte instrument numbers: at byte 22 with
    // three instruments.
    AppendInt16(lump, static_cast<int32_t>(16 + 2 * instruments.size()));
    AppendInt16(lump, 1);  // primary channels
    AppendInt16(lump, 0);  // secondary channels
    AppendInt16(lump, static_cast<int32_t>(instruments.size()));
    AppendInt16(lump, 0);  // reserved
    for (uint16_t instrument : instruments)
    {
        AppendInt16(lump, instrument);
    }
    return lump + score;
}
