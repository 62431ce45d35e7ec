// The kit the sample maps are drawn with: sectors given as outlines (with
// holes for pillars and for the sectors inside them), things, and lines
// that can be given specials and textures afterwards. Build() turns that
// into the map lumps: lines from the outlines' shared and open edges, one
// sidedef per side, a BSP tree of convex subsectors with its segs, a
// blockmap and a reject table.
#pragma once

#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "wad_writer.h"

struct point_t
{
    int x, y;

    bool operator<(const point_t &o) const { return x != o.x ? x < o.x : y < o.y; }
    bool operator==(const point_t &o) const { return x == o.x && y == o.y; }
};

// Line flags and specials the maps use.
constexpr int ML_BLOCKING = 1, ML_BLOCKMONSTERS = 2, ML_TWOSIDED = 4, ML_DONTPEGTOP = 8,
              ML_DONTPEGBOTTOM = 16, ML_SECRET = 32, ML_SOUNDBLOCK = 64, ML_DONTDRAW = 128;

// What a sector is and how the lines around it look.
struct sector_def_t
{
    int floor = 0, ceiling = 128;
    std::string floor_flat = "FLRTILE", ceiling_flat = "CEILTILE";
    int light = 160, special = 0, tag = 0;
    // Texture of the sector's own walls, and of the upper and lower parts
    // of its side of two-sided lines.
    std::string wall = "METALPNL";
    int wall_flags = 0;  // flags of its one-sided walls (door tracks are lower-unpegged)
    // What the neighbours see on the lines they share with this sector
    // (empty: their own wall), and the special and tag those lines get
    // (doors and lifts), when the neighbour's order is lower.
    std::string face_upper, face_lower;
    int face_special = 0, face_tag = 0, face_flags = 0;
    // Two-sided lines face the sector of lower order (rooms 0, doors and
    // lifts higher), so their specials work from the rooms.
    int order = 0;
};

// Changes to the lines that lie on a segment of the map.
struct line_change_t
{
    int special = -1, tag = -1, flags_set = 0, flags_clear = 0;
    std::string front_upper, front_middle, front_lower;
    std::string back_upper, back_middle, back_lower;
    int front_y_offset = 0x7fff;
};

class MapKit
{
  public:
    // Adds a sector; returns its number.
    int Sector(const sector_def_t &def);
    // One outline of the sector's area, in either turning direction.
    // Several outlines of one sector join where their edges meet.
    void Area(int sector, std::vector<point_t> outline);
    // A hole in the sector's area: a pillar, or the place of an inner
    // sector (whose own outline then meets the hole's edges).
    void Hole(int sector, std::vector<point_t> outline);
    // Cuts every edge that passes through p there (to give a piece of a
    // wall its own line).
    void Split(point_t p) { marks_.push_back(p); }
    // Changes every line lying on the segment a-b (either direction).
    line_change_t &Line(point_t a, point_t b);
    void Thing(int x, int y, int angle, int type, int options = 7);

    // The map lumps. Throws std::logic_error on outlines that overlap or
    // leave an edge that no line can be made from.
    wad_map_t Build() const;

    const sector_def_t &sector(int i) const { return sectors_[static_cast<size_t>(i)]; }

  private:
    struct outline_t
    {
        int sector;
        std::vector<point_t> points;  // turned so that the sector lies to the right
    };
    std::vector<sector_def_t> sectors_;
    std::vector<outline_t> outlines_;
    std::vector<std::pair<std::pair<point_t, point_t>, line_change_t>> changes_;
    std::vector<wad_thing_t> things_;
    std::vector<point_t> marks_;
};

// An axis-aligned rectangle from (x0, y0) to (x1, y1).
std::vector<point_t> Rect(int x0, int y0, int x1, int y1);
// A rectangle with its corners cut by c units (an octagon when c is large).
std::vector<point_t> CutRect(int x0, int y0, int x1, int y1, int c);
