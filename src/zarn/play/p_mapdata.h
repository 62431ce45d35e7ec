// The map lumps of a Zarn level as they are stored in a WAD file: the
// position of each lump after the map's marker lump, the byte layout of
// every record, the line flags and the map thing, which is also kept in
// memory (player starts, spawn points, the item-respawn queue).
// All numbers in map lumps are little-endian; the records are read with
// memcpy from the lump bytes on this little-endian target.
#pragma once

#include <bit>
#include <cstdint>

#include "w_maplump.h"
#include "w_nodes.h"

static_assert(std::endian::native == std::endian::little,
              "map records are read in place as little-endian");

// The order of a map's lumps (ML_THINGS ...): w_maplump.h, included above.

#pragma pack(push, 1)

// A thing of the THINGS lump, also the in-memory spawn record.
struct mapthing_t
{
    int16_t x;
    int16_t y;
    int16_t angle;    // degrees
    int16_t type;     // editor number
    int16_t options;  // MTF_ bits
};
static_assert(sizeof(mapthing_t) == 10);

// Thing option bits.
constexpr int16_t MTF_EASY = 1;         // skill levels 0 and 1
constexpr int16_t MTF_NORMAL = 2;       // skill 2
constexpr int16_t MTF_HARD = 4;         // skills 3 and 4
constexpr int16_t MTF_AMBUSH = 8;       // deaf monster
constexpr int16_t MTF_NOTSINGLE = 16;   // only in network games

struct mapvertex_t
{
    int16_t x;
    int16_t y;
};
static_assert(sizeof(mapvertex_t) == 4);

struct mapsidedef_t
{
    int16_t texture_offset;
    int16_t row_offset;
    char top_texture[8];
    char bottom_texture[8];
    char mid_texture[8];
    uint16_t sector;
};
static_assert(sizeof(mapsidedef_t) == 30);

// Lines of the Zarn format.
struct maplinedef_t
{
    uint16_t v1;
    uint16_t v2;
    int16_t flags;
    int16_t special;
    int16_t tag;
    uint16_t side_num[2];  // right, left; NO_SIDE_NUM for none
};
static_assert(sizeof(maplinedef_t) == 14);

// Lines of the Mirel format (maps that carry a BEHAVIOR lump).
struct maplinedef_mirel_t
{
    uint16_t v1;
    uint16_t v2;
    uint16_t flags;
    uint8_t special;
    uint8_t args[5];  // not read
    uint16_t side_num[2];
};
static_assert(sizeof(maplinedef_mirel_t) == 16);

constexpr uint16_t NO_SIDE_NUM = 0xFFFF;

struct mapsector_t
{
    int16_t floor_height;
    int16_t ceiling_height;
    char floor_pic[8];
    char ceiling_pic[8];
    int16_t light_level;
    int16_t special;
    int16_t tag;
};
static_assert(sizeof(mapsector_t) == 26);

// ---- Node-builder output: classic format ----

struct mapseg_t
{
    uint16_t v1;
    uint16_t v2;
    int16_t angle;    // binary angle >> 16
    uint16_t line;
    int16_t side;     // 0 right, 1 left
    int16_t offset;   // not read
};
static_assert(sizeof(mapseg_t) == 12);

struct mapsubsector_t
{
    uint16_t seg_count;
    uint16_t first_seg;
};
static_assert(sizeof(mapsubsector_t) == 4);

struct mapnode_t
{
    int16_t x, y, dx, dy;  // partition line
    int16_t bbox[2][4];    // right box, left box: top, bottom, left, right
    uint16_t children[2];  // bit 15: subsector
};
static_assert(sizeof(mapnode_t) == 28);

// The DeePBSP and VORNIX records are the shared ones of w_nodes.h.

#pragma pack(pop)

// Line flags (line_t flags and the flags field of both line formats).
constexpr uint16_t ML_BLOCKING = 1;
constexpr uint16_t ML_BLOCKMONSTERS = 2;
constexpr uint16_t ML_TWOSIDED = 4;
constexpr uint16_t ML_DONTPEGTOP = 8;
constexpr uint16_t ML_DONTPEGBOTTOM = 16;
constexpr uint16_t ML_SECRET = 32;
constexpr uint16_t ML_SOUNDBLOCK = 64;
constexpr uint16_t ML_DONTDRAW = 128;
constexpr uint16_t ML_MAPPED = 256;

// Node children: a set bit 31 marks a subsector number in the low bits;
// -1 is no child.
constexpr uint32_t NF_SUBSECTOR = NODE_SUBSECTOR;
