// The world of a loaded Mirel level as the simulation, the renderer and the
// automap read it: vertexes, sectors, sides, lines and map things from the
// map lumps, the BSP tree (segs, subsectors, nodes), the polyobject records
// and their blockmap links. The level set-up fills these tables; each is one
// zone block with the level tag, freed by the next set-up.
// Depends on: fixed point and angles, the bounding boxes, the thinker header.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "m_bbox.h"
#include "m_fixed.h"
#include "tables.h"

struct mobj_t;
struct line_t;
struct polyobj_t;

// A point sounds and sound sequences come from when there is no map object
// there: laid out like the head of mobj_t so that it can be passed where a
// map object is expected.
struct degenmobj_t
{
    thinker_t thinker;  // unused
    fixed_t x;
    fixed_t y;
    fixed_t z;
};

struct vertex_t
{
    fixed_t x;   // map position
    fixed_t y;
    fixed_t rx;  // drawn position: the map position unless the slime-trail
    fixed_t ry;  // fix moved the vertex onto its line
    int32_t moved;  // 1 once the slime-trail fix looked at the vertex
};

struct sector_t
{
    fixed_t floorheight;
    fixed_t ceilingheight;
    int16_t floorpic;     // flat numbers
    int16_t ceilingpic;
    int16_t lightlevel;
    // The light level the map gives: a saved map restores it to sky and
    // lightning sectors, so that a flash caught in a save does not stay.
    int16_t maplightlevel;
    uint16_t special;
    int16_t tag;

    int32_t soundtraversed;  // noise propagation of the monster alert
    mobj_t *soundtarget;

    int32_t seqType;  // sound sequence of the movers here

    // Blockmap cells covering the sector plus 32 units: top, bottom, left,
    // right (BOXTOP ...).
    int32_t blockbox[4];

    degenmobj_t soundorg;  // centre of the bounding box

    int32_t validcount;
    mobj_t *thinglist;        // objects standing in the sector
    thinker_t *specialdata;   // the mover working on the sector, or null

    int32_t linecount;
    line_t **lines;  // a slice of one shared array, in line order

    int32_t cachedopening;  // renderer caches, 0 at load
    int32_t scaleindex;

    // Interpolation: plane heights before the last move and its tic (-1 at
    // load), and the heights drawn in the current frame.
    fixed_t oldfloorheight;
    fixed_t oldceilingheight;
    int32_t oldgametic;
    fixed_t interpfloorheight;
    fixed_t interpceilingheight;

    uint16_t colbank;  // coloured-light bank
};

struct side_t
{
    fixed_t textureoffset;
    fixed_t rowoffset;
    int16_t toptexture;  // texture numbers, 0 = none
    int16_t bottomtexture;
    int16_t midtexture;
    sector_t *sector;
    fixed_t scrollx;  // accumulators of the scrolling-wall specials
    fixed_t scrolly;
};

enum slopetype_t : int32_t
{
    ST_HORIZONTAL = 0,
    ST_VERTICAL = 1,
    ST_POSITIVE = 2,
    ST_NEGATIVE = 3,
};

// Line flags.
constexpr uint16_t ML_BLOCKING = 0x1;
constexpr uint16_t ML_BLOCKMONSTERS = 0x2;
constexpr uint16_t ML_TWOSIDED = 0x4;
constexpr uint16_t ML_DONTPEGTOP = 0x8;
constexpr uint16_t ML_DONTPEGBOTTOM = 0x10;
constexpr uint16_t ML_SECRET = 0x20;
constexpr uint16_t ML_SOUNDBLOCK = 0x40;
constexpr uint16_t ML_DONTDRAW = 0x80;
constexpr uint16_t ML_MAPPED = 0x100;
constexpr uint16_t ML_REPEAT_SPECIAL = 0x200;
// The activation kind of a line's special: bits 10 to 12.
constexpr uint16_t ML_SPAC_MASK = 0x1C00;
constexpr int ML_SPAC_SHIFT = 10;

// Side number of a missing side.
constexpr uint16_t NO_SIDE_NUM = 0xFFFF;

struct line_t
{
    vertex_t *vertex1;
    vertex_t *vertex2;
    fixed_t dx;  // vertex2 - vertex1
    fixed_t dy;
    uint16_t flags;
    uint8_t special;
    uint8_t args[5];
    uint16_t sidenum[2];  // front, back; NO_SIDE_NUM = none
    fixed_t bbox[4];      // BOXTOP ...
    int32_t slopetype;    // slopetype_t
    sector_t *frontsector;
    sector_t *backsector;  // null for a missing back side
    int32_t validcount;
    // Renderer-owned: the tic and the result of the BSP walk's last
    // classification of the line. 0 at load.
    int32_t rendertic;
    int32_t renderflags;
};

// The THINGS record, field for field; also the spawn record of a map
// object and the player and deathmatch starts.
struct mapthing_t
{
    int16_t tid;
    int16_t x;
    int16_t y;
    int16_t height;
    int16_t angle;
    int16_t type;
    int16_t options;
    uint8_t special;
    uint8_t args[5];
};

struct seg_t
{
    vertex_t *vertex1;
    vertex_t *vertex2;
    fixed_t offset;  // from the line's start on this side
    angle_t angle;
    angle_t renderangle;  // between the drawn vertex positions
    side_t *sidedef;
    line_t *linedef;
    sector_t *frontsector;
    sector_t *backsector;  // null unless the line is two-sided
    int32_t length;  // half the length, in fixed_t units
};

struct subsector_t
{
    sector_t *sector;
    int32_t numlines;
    int32_t firstline;
    polyobj_t *poly;  // the polyobject standing in it, or null
};

struct node_t
{
    fixed_t x, y, dx, dy;  // partition line
    fixed_t bbox[2][4];    // right box, left box
    // Right, left. Bit 31 set: subsector number in the low bits; -1: none
    // (taken as subsector 0).
    int32_t children[2];
};

// Node children with bit 31 set name a subsector.
constexpr uint32_t NF_SUBSECTOR = 0x80000000u;

// ---- Polyobjects ----

struct polyobj_t
{
    int32_t numsegs;
    seg_t **segs;
    degenmobj_t startSpot;  // rotation centre; a sound origin
    vertex_t *originalPts;  // per seg, relative to the start spot at angle 0
    vertex_t *prevPts;      // per seg, the start points before the last move
    angle_t angle;
    int32_t tag;            // the number specials and scripts use
    int32_t bbox[4];        // cells: top row, bottom row, left, right column
    int32_t validcount;
    int32_t crush;
    int32_t seqType;
    thinker_t *specialdata;  // the mover working on it, or null
    // Drawing between tics: what is left of the last move and rotation, and
    // the whole move and rotation of the tic.
    int32_t remx;
    int32_t remy;
    int32_t ticx;
    int32_t ticy;
    int32_t remang;
    int32_t ticang;
};

// One link of a blockmap cell's polyobject chain.
struct polyblock_t
{
    polyobj_t *polyobj;  // may be null
    polyblock_t *prev;
    polyblock_t *next;
};

// ---- The level's tables ----

extern int32_t numvertexes;
extern vertex_t *vertexes;
extern int32_t numsectors;
extern sector_t *sectors;
extern int32_t numsides;
extern side_t *sides;
extern int32_t numlines;
extern line_t *lines;
extern int32_t numsegs;
extern seg_t *segs;
extern int32_t numsubsectors;
extern subsector_t *subsectors;
extern int32_t numnodes;
extern node_t *nodes;

extern int32_t po_NumPolyobjs;
extern polyobj_t *polyobjs;
// One chain head per blockmap cell; null when the level has none.
extern polyblock_t **PolyBlockMap;

// The visit stamp shared by the world's searches and the renderer.
extern int32_t validcount;
