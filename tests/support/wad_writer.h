// Builds WAD files for tests, in memory or on disk, from named lumps in
// order, plus makers for the lumps that tests commonly need: palettes,
// colour maps, column-post pictures, flats and the lumps of a simple map.
// Every lump is a byte string (std::string); nothing here touches the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Little-endian appenders and patchers for hand-made bytes.
void AppendInt16(std::string &bytes, int32_t value);
void AppendInt32(std::string &bytes, int32_t value);
void PutInt32(std::string &bytes, size_t offset, int32_t value);
// A name as 8 bytes, NUL-padded (no terminator when all 8 are used).
void AppendName8(std::string &bytes, const std::string &name);

class WadWriter
{
  public:
    struct lump_t
    {
        std::string name;
        std::string data;
    };

    explicit WadWriter(bool iwad = false) : iwad_(iwad) {}

    // Appends a lump; empty data makes a marker lump. Names are kept as
    // given (case included) and must be 1 to 8 characters long.
    WadWriter &Add(const std::string &name, const std::string &data = {});
    WadWriter &Add(const std::string &name, const std::vector<uint8_t> &data);

    // The whole file: 12-byte header, lump data in order, directory last.
    std::string Build() const;
    std::vector<uint8_t> BuildBytes() const;
    // Writes Build() to path and returns path.
    std::string Write(const std::string &path) const;

    const std::vector<lump_t> &lumps() const { return lumps_; }

  private:
    bool iwad_;
    std::vector<lump_t> lumps_;
};

// The lumps of a WAD file on disk, in directory order (for copies of the
// sample data with some lumps left out). Throws when the file cannot be
// read or is malformed.
std::vector<WadWriter::lump_t> ReadWadLumps(const std::string &path);

// An add-on of maps copied from a sample IWAD (each marker with the map
// lumps that follow it), for tests of maps refused as they load: the maps
// also named in damaged have their first sidedef name sector 65535, which
// no map holds. The same maps give the same file layout damaged or not, so
// that the file can be damaged in place under a running engine. Returns
// path.
std::string WriteMapsAddOn(const std::string &sample, const std::string &path, const std::vector<std::string> &maps,
                           const std::vector<std::string> &damaged = {});

// ---- Palette and colour maps ----

// 768 bytes: 256 RGB triples. The default is a fixed, varied palette with
// index 0 black and index 255 white and no two entries equal.
std::string MakeBasePalette();
// PLAYPAL: 14 palettes of 256 RGB. Palette 0 is base (768 bytes); 1-8 blend
// ever more towards red, 9-12 towards gold, 13 towards green.
std::string MakePlaypal(const std::string &base = MakeBasePalette());
// COLORMAP: 34 maps of 256 indexes: 32 light levels from full to near
// black (nearest colour of the darkened base palette), one grey-scale
// inverse map and one all-black map.
std::string MakeColormap(const std::string &base = MakeBasePalette());

// ---- Pictures ----

// A column-post picture from width x height palette indexes, row-major.
// Pixels equal to transparent (-1: none) are left out. Pictures taller than
// 254 rows use relative post offsets with marker posts every 254 rows.
std::string MakePatch(int width, int height, const std::vector<uint8_t> &pixels,
                      int transparent = -1, int left_offset = 0, int top_offset = 0);
// A picture of width x height in one colour throughout.
std::string MakeSolidPatch(int width, int height, uint8_t colour, int left_offset = 0, int top_offset = 0);
// A 64 x 64 flat: 4096 indexes, or one colour throughout.
std::string MakeFlat(const std::vector<uint8_t> &pixels);
std::string MakeFlat(uint8_t colour);

// ---- Textures ----

// PNAMES: the count, then each patch name as 8 bytes.
std::string MakePnamesLump(const std::vector<std::string> &names);

// A TEXTURE1 entry made of one patch, PNAMES number patch, at (0, 0).
struct wad_texture_t
{
    std::string name;
    int width, height;
    int patch = 0;
};

// TEXTURE1 (or TEXTURE2): the count, the offsets, then the 32-byte
// entries of the textures in order.
std::string MakeTexturesLump(const std::vector<wad_texture_t> &textures);

// The picture lumps of a test level, in order: the flats FLOOR, CEIL and
// F_SKY1 (colours 1, 2 and 3) between F_START and F_END; the wall patch
// WALLP (wall_patch, or an 8 x 8 picture of colour 5 when that is empty);
// PNAMES naming WALLP; TEXTURE1 with the textures, each made of WALLP; and
// the sprites between S_START and S_END (a sprite with no data is WALLP).
void AddLevelPictures(WadWriter &wad, const std::vector<wad_texture_t> &textures,
                      const std::vector<WadWriter::lump_t> &sprites = {},
                      const std::string &wall_patch = {});

// ---- Map lumps ----

struct wad_thing_t
{
    int16_t x, y, angle, type, options;
};

struct wad_linedef_t
{
    uint16_t v1, v2;
    int16_t flags, special, tag;
    uint16_t right, left;  // 0xFFFF: no side
};

struct wad_sidedef_t
{
    int16_t x_offset, y_offset;
    std::string upper, lower, middle;  // texture names, "-" for none
    uint16_t sector;
};

struct wad_vertex_t
{
    int16_t x, y;
};

struct wad_sector_t
{
    int16_t floor_height, ceiling_height;
    std::string floor_flat, ceiling_flat;
    int16_t light_level, special, tag;
};

constexpr uint16_t NO_SIDE = 0xFFFF;

std::string MakeThings(const std::vector<wad_thing_t> &things);
std::string MakeLinedefs(const std::vector<wad_linedef_t> &lines);
std::string MakeSidedefs(const std::vector<wad_sidedef_t> &sides);
std::string MakeVertexes(const std::vector<wad_vertex_t> &vertexes);
std::string MakeSectors(const std::vector<wad_sector_t> &sectors);

// A blockmap of 128-unit blocks covering the vertexes, listing in each block
// every line that touches it.
std::string MakeBlockmap(const std::vector<wad_vertex_t> &vertexes,
                         const std::vector<wad_linedef_t> &lines);

// One map: the record tables plus the lumps given as raw bytes.
struct wad_map_t
{
    std::vector<wad_thing_t> things;
    std::vector<wad_linedef_t> linedefs;
    std::vector<wad_sidedef_t> sidedefs;
    std::vector<wad_vertex_t> vertexes;
    std::vector<wad_sector_t> sectors;
    std::string segs, ssectors, nodes, reject, blockmap;
};

// Appends the marker (e.g. "MAP01", "E1M1") and the ten map lumps THINGS,
// LINEDEFS, SIDEDEFS, VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT,
// BLOCKMAP in that order.
void AddMap(WadWriter &wad, const std::string &marker, const wad_map_t &map);

// A complete square room from (0, 0) to (size, size): one sector (floor 0,
// ceiling 128, flats FLOOR and CEIL, light 160), four one-sided lines
// facing inwards with middle texture WALL, player 1 start in the middle
// facing east, one subsector of four segs and no nodes, a zero reject
// table and a blockmap.
wad_map_t MakeSquareRoom(int16_t size = 256);

// ---- Sounds and music ----

// A format-3 effect lump: format 3, rate, the declared sample count, then
// 16 lead-in bytes, the samples that play (8-bit unsigned, 128 silence) and
// 16 tail bytes. The declared count is samples + 32.
std::string MakeSfxLump(int rate, const std::vector<uint8_t> &samples);
// A RIFF/WAVE file: the 44-byte header with the given fields and the data
// bytes as they stand (8-bit unsigned or 16-bit signed little-endian).
std::string MakeWaveLump(int rate, int bits, const std::string &data, int channels = 1,
                         int format = 1);
// A MUS lump: the header (score length and start, one primary channel,
// the instrument list) followed by the score bytes as given.
std::string MakeMusLump(const std::string &score, const std::vector<uint16_t> &instruments = {});
