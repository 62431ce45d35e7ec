// The world of a loaded level as the play simulation, the renderer and the
// automap read it: vertexes, sectors, sides, lines and the BSP tree (segs,
// subsectors, nodes). The level loader fills these records from the map
// lumps; every table is one zone block with the level tag.
// Depends on: fixed point and angles, the bounding boxes, the thinker header.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "m_bbox.h"
#include "m_fixed.h"
#include "tables.h"

struct mobj_t;
struct line_t;

// A point sounds can come from when there is no map object there. It is
// laid out like the head of mobj_t so that it can be passed where a map
// object is expected.
struct sound_origin_t
{
    thinker_t thinker;  // unused
    fixed_t x;
    fixed_t y;
    fixed_t z;
};

struct vertex_t
{
    fixed_t x;       // map position
    fixed_t y;
    fixed_t draw_x;  // drawn position: the map position unless the
    fixed_t draw_y;  // slime-trail fix moved the vertex onto its line
    int32_t moved;   // 1 once the slime-trail fix looked at the vertex
};

struct sector_t
{
    fixed_t floor_height;
    fixed_t ceiling_height;
    int16_t floor_pic;    // flat numbers (lump - firstflat)
    int16_t ceiling_pic;
    int16_t light_level;  // 0..255
    int16_t special;
    int16_t tag;

    int32_t sound_traversed;  // sound-propagation visit count
    mobj_t *sound_target;     // last object heard here

    // Blockmap cells covering the sector plus 32 units: top, bottom,
    // left, right (BOXTOP ...).
    int32_t block_box[4];

    // Centre of the bounding box; z between floor and ceiling at load.
    sound_origin_t sound_origin;

    int32_t validcount;
    mobj_t *thing_list;        // objects standing in the sector
    thinker_t *special_data;   // the mover acting on the sector, or null

    int32_t line_count;
    line_t **lines;            // slice of one shared array

    int32_t cached_height;     // renderer caches, 0 at load
    int32_t scale_index;

    // 0, or 0x80000000 plus the number of a sky-transfer line whose tag
    // matches.
    int32_t sky;

    // Interpolation: plane heights at the start of the tic and the tic they
    // were recorded (-1 at load), and the heights the renderer draws.
    fixed_t old_floor_height;
    fixed_t old_ceiling_height;
    int32_t old_gametic;
    fixed_t interp_floor_height;
    fixed_t interp_ceiling_height;

    int16_t old_special;   // 9 once a secret sector was found, else 0
    uint16_t color_bank;   // coloured-light bank
};

struct side_t
{
    fixed_t texture_offset;  // x offset drawn
    fixed_t row_offset;      // y offset
    int16_t top_texture;     // texture numbers, 0 = none
    int16_t bottom_texture;
    int16_t mid_texture;
    sector_t *sector;
    fixed_t scroll_offset;   // base that scrolling walls advance
};

enum slopetype_t : int32_t
{
    ST_HORIZONTAL = 0,
    ST_VERTICAL = 1,
    ST_POSITIVE = 2,
    ST_NEGATIVE = 3,
};

struct line_t
{
    vertex_t *v1;
    vertex_t *v2;
    fixed_t dx;  // v2 - v1
    fixed_t dy;
    uint16_t flags;
    int16_t special;
    int16_t tag;
    uint16_t side_num[2];  // right, left; 0xFFFF = none
    fixed_t bbox[4];       // BOXTOP ...
    int32_t slope_type;    // slopetype_t
    sector_t *front_sector;
    sector_t *back_sector;  // null for a one-sided line
    int32_t validcount;
    sound_origin_t sound_origin;  // centre of the bounding box

    // Renderer-owned: the tic of the last visibility classification and
    // its bits (8 empty, 16 closed). Zero at load.
    int32_t r_validcount;
    int32_t r_flags;
};

struct seg_t
{
    vertex_t *v1;
    vertex_t *v2;
    fixed_t offset;  // distance along the line from its start on that side
    angle_t angle;
    side_t *side_def;
    line_t *line_def;
    sector_t *front_sector;
    sector_t *back_sector;  // may be null

    // Drawing values (the level loader's seg lengths step): half the length
    // between the drawn vertex positions, the angle between them and the
    // wall's light adjustment.
    int32_t length;
    angle_t render_angle;
    int32_t fake_contrast;
};

struct subsector_t
{
    sector_t *sector;
    int32_t seg_count;
    int32_t first_seg;
};

struct node_t
{
    fixed_t x, y, dx, dy;  // partition line
    fixed_t bbox[2][4];    // right box, left box
    // Right, left. Bit 31 set: subsector number in the low bits; -1: none.
    int32_t children[2];
};
