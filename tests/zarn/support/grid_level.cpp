/*
 * Turns a plan of square cells into a complete level in memory and points the engine's global map
 * arrays at it. Rooms, solid cells, free walls and reject pairs are only recorded at first;
 * Install derives lines, sides, segs, subsectors, nodes, blockmap and reject table from them, so
 * they have to be given before it runs. Cell (cx, cy) has the index cy * cols + cx throughout, and
 * its subsector has the same number, which is what the node builder relies on. The globals point
 * into vectors owned by the grid.
 */
#include "grid_level.h"

#include <algorithm>
#include <cmath>

#include "level_common.h"
#include "m_fixed.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_movers.h"
#include "p_setup.h"
#include "z_zone.h"

namespace
{

fixed_t Units(int32_t units)
{
    // Shifted as unsigned because a left shift of a negative signed value is not defined in older
    // C++: -8 units become 0xFFF80000, which reads back as -8 * 65536.
    return static_cast<fixed_t>(static_cast<uint32_t>(units) << FRACBITS);
}

}  // namespace

// Every cell starts solid (-1) until a room covers it.
GridLevel::GridLevel(int cols, int rows, int cell, int org_x, int org_y)
    : cols_(cols), rows_(rows), cell_(cell), org_x_(org_x), org_y_(org_y),
      cell_sector_(static_cast<size_t>(cols * rows), -1),
      cell_segs_(static_cast<size_t>(cols * rows))
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
}

// Install leaves the engine's globals pointing into this object's vectors, so the grid has to
// outlive every use of its level.
GridLevel::~GridLevel()
{
    EndTestLevel();
}

// Takes fractions of a cell, to place things inside one: with origin 0 and cells of 64, X(1.5) is
// 96 units.
fixed_t GridLevel::X(double cells) const
{
    return static_cast<fixed_t>(std::lround((org_x_ + cells * cell_) * FRACUNIT));
}

fixed_t GridLevel::Y(double cells) const
{
    return static_cast<fixed_t>(std::lround((org_y_ + cells * cell_) * FRACUNIT));
}

// The ranges are half open: (0, 0, 2, 1) covers cells (0,0) and (1,0). Rooms may overlap, and the
// later one takes the shared cells. The number returned counts up from 0 in order of creation.
// Cells are not checked against the grid, so the range has to lie within it.
int GridLevel::Room(int x0, int y0, int x1, int y1, int floor, int ceiling)
{
    sector_t sector{};
    sector.floor_height = Units(floor);
    sector.ceiling_height = Units(ceiling);
    sector.light_level = 160;
    sectors_.push_back(sector);
    const int number = static_cast<int>(sectors_.size()) - 1;
    for (int cy = y0; cy < y1; ++cy)
    {
        for (int cx = x0; cx < x1; ++cx)
        {
            cell_sector_[static_cast<size_t>(cy * cols_ + cx)] = number;
        }
    }
    return number;
}

// Has to follow the room it cuts into, since a later Room over the same cell would open it again.
void GridLevel::Solid(int cx, int cy)
{
    cell_sector_[static_cast<size_t>(cy * cols_ + cx)] = -1;
}

// End points are in map units, not in cells as for Room.
void GridLevel::Wall(int x1, int y1, int x2, int y2)
{
    walls_.push_back({x1, y1, x2, y2});
}

// Marks one direction only, s1 to s2; the opposite pair needs its own call.
void GridLevel::Reject(int s1, int s2)
{
    rejects_.emplace_back(s1, s2);
}

// Cells beyond the grid count as solid, which gives rooms on the rim their outer walls without a
// special case.
int GridLevel::CellSector(int cx, int cy) const
{
    if (cx < 0 || cy < 0 || cx >= cols_ || cy >= rows_)
    {
        return -1;
    }
    return cell_sector_[static_cast<size_t>(cy * cols_ + cx)];
}

int GridLevel::AddLine(const line_spec_t &spec)
{
    specs_.push_back(spec);
    return static_cast<int>(specs_.size()) - 1;
}

// Halves the range until one cell is left. Children are stored before their parent, so the root
// ends up last, where the engine's BSP walk starts. A grid of n cells gives n - 1 nodes: 3 by 2
// cells make 5, with the root at index 4.
int32_t GridLevel::BuildNode(int x0, int y0, int x1, int y1)
{
    if (x1 - x0 == 1 && y1 - y0 == 1)
    {
        // A leaf is the cell's index with the subsector flag set, so it holds only while Install
        // makes one subsector per cell in the same order.
        return static_cast<int32_t>(NF_SUBSECTOR | static_cast<uint32_t>(y0 * cols_ + x0));
    }

    auto box = [this](int bx0, int by0, int bx1, int by1, fixed_t *out) {
        out[BOXTOP] = Y(by1);
        out[BOXBOTTOM] = Y(by0);
        out[BOXLEFT] = X(bx0);
        out[BOXRIGHT] = X(bx1);
    };

    // Kept as a local until both halves are built: the recursion grows nodes_, and a reference
    // into it could be left dangling.
    node_t node{};
    // The longer side is split, so a side of one cell is never halved into an empty range.
    if (x1 - x0 >= y1 - y0)
    {
        // Upwards at the middle column boundary: the right half is in front.
        const int xm = (x0 + x1) / 2;
        node.x = X(xm);
        node.y = Y(y0);
        node.dx = 0;
        node.dy = Units((y1 - y0) * cell_);
        node.children[0] = BuildNode(xm, y0, x1, y1);
        node.children[1] = BuildNode(x0, y0, xm, y1);
        box(xm, y0, x1, y1, node.bbox[0]);
        box(x0, y0, xm, y1, node.bbox[1]);
    }
    else
    {
        // Eastwards at the middle row boundary: the lower half is in front.
        const int ym = (y0 + y1) / 2;
        node.x = X(x0);
        node.y = Y(ym);
        node.dx = Units((x1 - x0) * cell_);
        node.dy = 0;
        node.children[0] = BuildNode(x0, y0, x1, ym);
        node.children[1] = BuildNode(x0, ym, x1, y1);
        box(x0, y0, x1, ym, node.bbox[0]);
        box(x0, ym, x1, y1, node.bbox[1]);
    }
    nodes_.push_back(node);
    return static_cast<int32_t>(nodes_.size()) - 1;
}

// The order matters: all line specs are gathered first, then each array gets its final size before
// addresses into it are kept in others.
void GridLevel::Install()
{
    // Lines along every cell edge where the sector changes, each with the
    // cell of its front on its right.
    for (int cy = 0; cy < rows_; ++cy)
    {
        for (int cx = 0; cx < cols_; ++cx)
        {
            const int s = CellSector(cx, cy);
            if (s < 0)
            {
                continue;
            }
            const int32_t x0 = org_x_ + cx * cell_;
            const int32_t y0 = org_y_ + cy * cell_;
            const int32_t x1 = x0 + cell_;
            const int32_t y1 = y0 + cell_;
            // For a cell of 64 units at the origin, the east edge runs from (64,64) to (64,0):
            // heading south, its right side is the cell.
            const struct
            {
                edge_t edge;
                int nx, ny;
                line_spec_t spec;
            } edges[] = {
                {EAST, cx + 1, cy, {x1, y1, x1, y0, s, -1}},
                {NORTH, cx, cy + 1, {x0, y1, x1, y1, s, -1}},
                {WEST, cx - 1, cy, {x0, y0, x0, y1, s, -1}},
                {SOUTH, cx, cy - 1, {x1, y0, x0, y0, s, -1}},
            };
            for (const auto &e : edges)
            {
                const int other = CellSector(e.nx, e.ny);
                // Cells of one room get no line between them, so a cell in the middle of a room
                // has a subsector without segs.
                if (other == s)
                {
                    continue;
                }
                auto &my_segs = cell_segs_[static_cast<size_t>(cy * cols_ + cx)];
                if (other < 0)
                {
                    const int line = AddLine(e.spec);
                    edge_lines_[{cx, cy, e.edge}] = line;
                    my_segs.push_back({line, false});
                }
                else if (e.edge == EAST || e.edge == NORTH)
                {
                    // Made once, from the west or south cell, and shared.
                    line_spec_t spec = e.spec;
                    spec.back = other;
                    const int line = AddLine(spec);
                    edge_lines_[{cx, cy, e.edge}] = line;
                    // Filed under both cells' names for the edge, so EdgeLine finds the same line
                    // from either side.
                    edge_lines_[{e.nx, e.ny, e.edge == EAST ? WEST : SOUTH}] = line;
                    my_segs.push_back({line, false});
                    // The neighbour's seg runs the other way, so that its own cell lies in front.
                    cell_segs_[static_cast<size_t>(e.ny * cols_ + e.nx)].push_back({line, true});
                }
            }
        }
    }

    for (const wall_spec_t &w : walls_)
    {
        // Floor, not truncation: a start 8 units left of the origin gives -0.125 and column -1,
        // where a plain cast would give column 0. A start exactly on a boundary belongs to the
        // cell to its right or above.
        const int cx = static_cast<int>(std::floor(static_cast<double>(w.x1 - org_x_) / cell_));
        const int cy = static_cast<int>(std::floor(static_cast<double>(w.y1 - org_y_) / cell_));
        // A wall starting in a solid cell or off the grid takes sector 0 as its front.
        const int s = std::max(CellSector(cx, cy), 0);
        const int line = AddLine({w.x1, w.y1, w.x2, w.y2, s, -1});
        // The whole wall becomes one seg of the cell it starts in, even if it crosses others. One
        // that starts off the grid still gets a line, but no seg.
        if (cx >= 0 && cy >= 0 && cx < cols_ && cy < rows_)
        {
            cell_segs_[static_cast<size_t>(cy * cols_ + cx)].push_back({line, false});
        }
    }

    if (sectors_.empty())
    {
        // The empty range leaves every cell solid. It has to come before the lines, which keep
        // addresses into sectors_.
        Room(0, 0, 0, 0, 0, 128);  // a sector for the solid cells
    }

    // Vertexes, sides and lines.
    vertexes_.assign(specs_.size() * 2, vertex_t{});
    lines_.assign(specs_.size(), line_t{});
    sides_.clear();
    for (size_t i = 0; i < specs_.size(); ++i)
    {
        const line_spec_t &s = specs_[i];
        // Line i owns vertexes 2i and 2i + 1; lines that meet at a corner each have their own
        // copy.
        vertex_t *v1 = &vertexes_[2 * i];
        vertex_t *v2 = &vertexes_[2 * i + 1];
        v1->x = v1->draw_x = Units(s.x1);
        v1->y = v1->draw_y = Units(s.y1);
        v2->x = v2->draw_x = Units(s.x2);
        v2->y = v2->draw_y = Units(s.y2);

        line_t &ld = lines_[i];
        ld.v1 = v1;
        ld.v2 = v2;
        ld.front_sector = &sectors_[static_cast<size_t>(s.front)];
        ld.back_sector = s.back >= 0 ? &sectors_[static_cast<size_t>(s.back)] : nullptr;
        ld.flags = s.back >= 0 ? ML_TWOSIDED : ML_BLOCKING;

        side_t side{};
        side.sector = ld.front_sector;
        ld.side_num[0] = static_cast<uint16_t>(sides_.size());
        sides_.push_back(side);
        // Stays in place for one-sided lines; a two-sided line replaces it with its second side
        // below.
        ld.side_num[1] = NO_SIDE_NUM;
        if (s.back >= 0)
        {
            side.sector = ld.back_sector;
            ld.side_num[1] = static_cast<uint16_t>(sides_.size());
            sides_.push_back(side);
        }

        SetLineGeometry(&ld);
    }

    // One subsector per cell with the segs of its edges; solid cells have
    // none and stand in sector 0.
    segs_.clear();
    subsectors_.assign(cell_segs_.size(), subsector_t{});
    for (size_t c = 0; c < cell_segs_.size(); ++c)
    {
        subsector_t &ss = subsectors_[c];
        ss.first_seg = static_cast<int32_t>(segs_.size());
        ss.seg_count = static_cast<int32_t>(cell_segs_[c].size());
        ss.sector = &sectors_[static_cast<size_t>(std::max(cell_sector_[c], 0))];
        for (const seg_spec_t &spec : cell_segs_[c])
        {
            line_t &ld = lines_[static_cast<size_t>(spec.line)];
            seg_t seg{};
            seg.line_def = &ld;
            // Ends, side and sectors are swapped together. Reversed segs exist only for two-sided
            // lines, so side 1 and the back sector are present.
            seg.v1 = spec.reversed ? ld.v2 : ld.v1;
            seg.v2 = spec.reversed ? ld.v1 : ld.v2;
            seg.side_def = &sides_[ld.side_num[spec.reversed ? 1 : 0]];
            seg.front_sector = spec.reversed ? ld.back_sector : ld.front_sector;
            seg.back_sector = spec.reversed ? ld.front_sector : ld.back_sector;
            // The seg's direction as a map stores it (16-bit binary angle);
            // its offset stays 0 since every seg spans its whole line.
            const double turns = std::atan2(static_cast<double>(seg.v2->y) - seg.v1->y,
                                            static_cast<double>(seg.v2->x) - seg.v1->x)
                                 / (2.0 * M_PI);
            // atan2 gives negative turns for southward directions, so a full turn is added: due
            // south is -0.25, then 0.75, giving 0xC000 and the angle 0xC0000000. The mask below
            // wraps a value rounded up to 65536 back to 0.
            const auto bam16 = static_cast<uint32_t>(std::lround((turns < 0 ? turns + 1.0 : turns) * 65536.0));
            seg.angle = (bam16 & 0xFFFFu) << 16;
            segs_.push_back(seg);
        }
    }

    nodes_.clear();
    // A single cell needs no partition; nodes is then null and numnodes 0.
    if (cols_ * rows_ > 1)
    {
        BuildNode(0, 0, cols_, rows_);
    }

    // Blockmap of 128-unit cells from 8 units below the grid's corner.
    const int32_t bm_x = org_x_ - 8;
    const int32_t bm_y = org_y_ - 8;
    // The 16 is the 8-unit border on both sides, and the 1 makes up for the part block lost in the
    // division: 4 cells of 64 give 272 / 128 + 1 = 3 blocks.
    const int32_t width = (cols_ * cell_ + 16) / 128 + 1;
    const int32_t height = (rows_ * cell_ + 16) / 128 + 1;
    blockmap_lump_ = BuildBlockmapLump(lines_, bm_x, bm_y, width, height);

    // Block boxes: the cells the sector's lines reach, 32 units wider.
    for (size_t s = 0; s < sectors_.size(); ++s)
    {
        // Starts inside out, in the order top, bottom, left, right, so the first vertex replaces
        // all four values.
        fixed_t box[4] = {INT32_MIN, INT32_MAX, INT32_MAX, INT32_MIN};
        for (const line_t &ld : lines_)
        {
            if (ld.front_sector != &sectors_[s] && ld.back_sector != &sectors_[s])
            {
                continue;
            }
            for (const vertex_t *v : {ld.v1, ld.v2})
            {
                box[BOXTOP] = std::max(box[BOXTOP], v->y);
                box[BOXBOTTOM] = std::min(box[BOXBOTTOM], v->y);
                box[BOXLEFT] = std::min(box[BOXLEFT], v->x);
                box[BOXRIGHT] = std::max(box[BOXRIGHT], v->x);
            }
        }
        sector_t &sec = sectors_[s];
        // No line touches this sector. Its box is left alone, as arithmetic on the start values
        // could overflow.
        if (box[BOXTOP] == INT32_MIN)
        {
            continue;
        }
        const fixed_t margin = 32 * FRACUNIT;
        // The shift turns a fixed-point distance from the blockmap's corner into a block number,
        // clamped to the map. With origin 0 and 4 rows of 64, a top of 256 gives (256 + 8 + 32) /
        // 128 = 2, the last row; a bottom of 0 gives -24, so block -1, raised to 0.
        sec.block_box[BOXTOP] =
            std::min((box[BOXTOP] - Units(bm_y) + margin) >> MAPBLOCKSHIFT, height - 1);
        sec.block_box[BOXBOTTOM] =
            std::max((box[BOXBOTTOM] - Units(bm_y) - margin) >> MAPBLOCKSHIFT, 0);
        sec.block_box[BOXRIGHT] =
            std::min((box[BOXRIGHT] - Units(bm_x) + margin) >> MAPBLOCKSHIFT, width - 1);
        sec.block_box[BOXLEFT] =
            std::max((box[BOXLEFT] - Units(bm_x) - margin) >> MAPBLOCKSHIFT, 0);
    }

    // Each sector's lines, and its sound origin in the middle of their
    // bounding box; the movers and light effects walk these lists.
    BuildSectorLineLists(sectors_.data(), static_cast<int32_t>(sectors_.size()), lines_.data(),
                         static_cast<int32_t>(lines_.size()), line_lists_);
    for (sector_t &sec : sectors_)
    {
        if (sec.line_count == 0)
        {
            continue;
        }
        fixed_t left = INT32_MAX, right = INT32_MIN, bottom = INT32_MAX, top = INT32_MIN;
        for (int32_t i = 0; i < sec.line_count; ++i)
        {
            const line_t *ld = sec.lines[i];
            left = std::min(left, ld->bbox[BOXLEFT]);
            right = std::max(right, ld->bbox[BOXRIGHT]);
            bottom = std::min(bottom, ld->bbox[BOXBOTTOM]);
            top = std::max(top, ld->bbox[BOXTOP]);
        }
        // Summed in 64 bits: two edges at 20000 units already exceed 32 bits in fixed point.
        sec.sound_origin.x =
            static_cast<fixed_t>((static_cast<int64_t>(left) + static_cast<int64_t>(right)) / 2);
        sec.sound_origin.y =
            static_cast<fixed_t>((static_cast<int64_t>(bottom) + static_cast<int64_t>(top)) / 2);
    }

    const size_t n = sectors_.size();
    // One bit for each ordered pair of sectors, rounded up to whole bytes: 3 sectors need 9 bits,
    // so 2 bytes. The pair (2, 1) is bit 2 * 3 + 1 = 7, the top bit of byte 0.
    reject_.assign((n * n + 7) / 8, 0);
    for (const auto &[s1, s2] : rejects_)
    {
        const size_t bit = static_cast<size_t>(s1) * n + static_cast<size_t>(s2);
        reject_[bit >> 3] |= static_cast<uint8_t>(1 << (bit & 7));
    }

    // Published only now that the vectors have their final size; growing one later could move its
    // data and leave the global behind.
    vertexes = vertexes_.data();
    numvertexes = static_cast<int32_t>(vertexes_.size());
    sectors = sectors_.data();
    numsectors = static_cast<int32_t>(sectors_.size());
    sides = sides_.data();
    numsides = static_cast<int32_t>(sides_.size());
    lines = lines_.data();
    numlines = static_cast<int32_t>(lines_.size());
    segs = segs_.data();
    numsegs = static_cast<int32_t>(segs_.size());
    subsectors = subsectors_.data();
    numsubsectors = static_cast<int32_t>(subsectors_.size());
    nodes = nodes_.empty() ? nullptr : nodes_.data();
    numnodes = static_cast<int32_t>(nodes_.size());
    rejectmatrix = reject_.data();

    InstallBlockmap(blockmap_lump_, blocklinks_);

    // The level starts without thinkers, moving ceilings or plats carried over from an earlier
    // one.
    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();
}

// Answers only after Install. Null where both sides belong to the same sector, and for a solid
// cell, whose walls are filed under the open cell next to it. Lines added with Wall are not found
// here.
line_t *GridLevel::EdgeLine(int cx, int cy, edge_t edge)
{
    const auto it = edge_lines_.find({cx, cy, edge});
    return it == edge_lines_.end() ? nullptr : &lines_[static_cast<size_t>(it->second)];
}
