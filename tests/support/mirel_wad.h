// Mirel maps for tests and the Mirel sample IWAD: the records of the Mirel
// map format (things with an id, height and a special with five
// arguments; lines with a special and five arguments instead of a tag),
// the map's twelve lumps (the classic eleven plus the script lump
// BEHAVIOR), and a builder that makes a whole map from axis-aligned
// rectangular rooms, with a BSP that follows them, line specials between
// rooms and polyobjects.
// Depends on: the WAD writer (sides, sectors, vertexes, blockmap).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "wad_writer.h"

struct mirel_thing_t
{
    int16_t tid = 0;
    int16_t x = 0, y = 0;
    int16_t height = 0;
    int16_t angle = 0;
    int16_t type = 0;
    int16_t options = 7;  // on every skill
    uint8_t special = 0;
    std::array<uint8_t, 5> args{};
};

// Line flags as the map stores them: activation kinds in bits 10 to 12,
// the repeat bit, blocking and two-sided. Named apart from the engine's own
// constants so that a test can include both.
constexpr uint16_t LINE_SPAC_CROSS = 0 << 10;
constexpr uint16_t LINE_SPAC_USE = 1 << 10;
constexpr uint16_t LINE_SPAC_IMPACT = 3 << 10;
constexpr uint16_t LINE_SPAC_PUSH = 4 << 10;
constexpr uint16_t LINE_REPEAT = 0x200;
constexpr uint16_t LINE_BLOCKING = 0x1;
constexpr uint16_t LINE_TWOSIDED = 0x4;

struct mirel_linedef_t
{
    uint16_t v1, v2;
    uint16_t flags;
    uint8_t special;
    std::array<uint8_t, 5> args;
    uint16_t right, left;  // NO_SIDE: none
};

std::string MakeMirelThings(const std::vector<mirel_thing_t> &things);
std::string MakeMirelLinedefs(const std::vector<mirel_linedef_t> &lines);

struct mirel_map_t
{
    std::vector<mirel_thing_t> things;
    std::vector<mirel_linedef_t> linedefs;
    std::vector<wad_sidedef_t> sidedefs;
    std::vector<wad_vertex_t> vertexes;
    std::vector<wad_sector_t> sectors;
    std::string segs, ssectors, nodes, reject, blockmap;
    std::string behavior;  // the script lump; empty: a lump without scripts
};

// An empty script lump: the header and a directory with no scripts.
std::string EmptyBehavior();

// Appends the marker (e.g. "MAP01") and THINGS, LINEDEFS, SIDEDEFS,
// VERTEXES, SEGS, SSECTORS, NODES, SECTORS, REJECT, BLOCKMAP and BEHAVIOR.
void AddMirelMap(WadWriter &wad, const std::string &marker, const mirel_map_t &map);

// ---- Maps from rooms ----

// One rectangular sector. The rooms tile the map's bounding box without
// gaps or overlaps; a room whose floor equals its ceiling is solid.
struct mirel_room_t
{
    int x0, y0, x1, y1;
    int floor, ceiling;
    std::string floor_flat, ceiling_flat;
    int light = 160;
    int special = 0;
    int tag = 0;
    std::string wall;  // texture of the walls seen from inside
};

// The special of the lines between room a and room b (b = -1: the map's
// outer wall of room a). The lines are made facing a (their front side in
// room a) when a comes first in the room list, else facing b.
struct mirel_room_special_t
{
    int room_a, room_b;
    uint16_t flags;  // activation kind and repeat bit
    uint8_t special;
    std::array<uint8_t, 5> args;
    std::string texture;  // on the wall facing room a; empty: unchanged
};

// A polyobject: a rectangle of outward-facing walls built inside room
// host (a solid room out of the way) around its anchor point, placed at
// the start spot when the level starts. Its first wall carries the start
// line special 1 with the number, mirror and sound-sequence type.
struct mirel_poly_t
{
    int host;
    int x0, y0, x1, y1;  // the walls, inside the host room
    int number;
    int spot_x, spot_y;  // where it appears; it keeps its shape around the centre
    bool crush = false;
    int mirror = 0;
    int sound = 0;
    std::string wall;
};

struct mirel_plan_t
{
    std::vector<mirel_room_t> rooms;
    std::vector<mirel_room_special_t> specials;
    std::vector<mirel_poly_t> polys;
    std::vector<mirel_thing_t> things;
    std::string behavior;
};

mirel_map_t BuildMirelMap(const mirel_plan_t &plan);

// A square room from (0, 0) to (size, size) (floor 0, ceiling 128, flats
// FLOOR and CEIL, wall WALL) with player 1's start in the middle, as a
// plan to add to.
mirel_plan_t MirelSquareRoomPlan(int size = 256);
