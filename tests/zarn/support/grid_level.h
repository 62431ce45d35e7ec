// A level built in memory from a grid of square cells, for tests of the
// play simulation that need real sector boundaries: every open cell belongs
// to a room (a sector with its own floor and ceiling), cells outside every
// room are solid. Install() makes the lines (one-sided against solid cells
// and the grid's edge, two-sided between different rooms, one per cell
// edge), one subsector per cell with its segs, a BSP tree that splits the
// grid along cell boundaries, a blockmap, sector block boxes, line lists and
// sound origins, and a reject table, points the level globals at them and
// empties the thinker and mover lists as a level start does. The destructor
// frees the level's zone memory, empties the thinker and mover lists and
// clears the globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <tuple>
#include <vector>

#include "p_world.h"

class GridLevel
{
  public:
    // Edges of a cell.
    enum edge_t
    {
        EAST,
        NORTH,
        WEST,
        SOUTH,
    };

    // cols x rows cells of cell units; the grid's lower left corner at
    // (org_x, org_y) whole units.
    GridLevel(int cols, int rows, int cell = 64, int org_x = 0, int org_y = 0);
    ~GridLevel();
    GridLevel(const GridLevel &) = delete;
    GridLevel &operator=(const GridLevel &) = delete;

    // Cells [x0, x1) x [y0, y1) become one new room; heights in whole
    // units. Returns the sector number.
    int Room(int x0, int y0, int x1, int y1, int floor, int ceiling);
    // Makes a cell solid again (a pillar inside a room).
    void Solid(int cx, int cy);
    // A thin one-sided wall from (x1, y1) to (x2, y2) in whole units inside
    // the open cell that holds its first point; its front is on the right
    // of its direction.
    void Wall(int x1, int y1, int x2, int y2);
    // Sector s2 can never be seen from sector s1.
    void Reject(int s1, int s2);

    void Install();

    // After Install: the line on that edge of the cell (null when the edge
    // has none, e.g. inside a room).
    line_t *EdgeLine(int cx, int cy, edge_t edge);
    line_t *line(int i) { return &lines_[static_cast<size_t>(i)]; }
    sector_t *sector(int i) { return &sectors_[static_cast<size_t>(i)]; }
    int num_lines() const { return static_cast<int>(lines_.size()); }

    // Map units of a grid position (cells, may be fractional).
    fixed_t X(double cells) const;
    fixed_t Y(double cells) const;

  private:
    struct line_spec_t
    {
        int32_t x1, y1, x2, y2;  // whole units
        int front, back;         // sectors; back -1: one-sided
    };
    struct wall_spec_t
    {
        int32_t x1, y1, x2, y2;
    };
    struct seg_spec_t
    {
        int line;
        bool reversed;  // runs against the line, on its back side
    };

    int CellSector(int cx, int cy) const;
    int AddLine(const line_spec_t &spec);
    int32_t BuildNode(int x0, int y0, int x1, int y1);

    int cols_, rows_, cell_;
    int32_t org_x_, org_y_;
    std::vector<int> cell_sector_;  // -1: solid
    std::vector<line_spec_t> specs_;
    std::vector<wall_spec_t> walls_;
    std::vector<std::vector<seg_spec_t>> cell_segs_;
    std::map<std::tuple<int, int, int>, int> edge_lines_;
    std::vector<std::pair<int, int>> rejects_;

    std::vector<vertex_t> vertexes_;
    std::vector<sector_t> sectors_;
    std::vector<side_t> sides_;
    std::vector<line_t> lines_;
    std::vector<seg_t> segs_;
    std::vector<subsector_t> subsectors_;
    std::vector<node_t> nodes_;
    std::vector<uint8_t> reject_;
    std::vector<line_t *> line_lists_;
    std::vector<int32_t> blockmap_lump_;
    std::vector<mobj_t *> blocklinks_;
};
