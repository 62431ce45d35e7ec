/*
 * Gives tests a hash of the running game state and a small playfield built by hand in memory.
 * Sectors and lines are first collected in the HandLevel object; Install then turns them into map
 * structures and a blockmap, and points the game's global map variables at the object's own
 * vectors. Those globals are shared, so one installed level at a time can be in use, and it must
 * outlive all play on it. WorldChecksum reads only the random index and the thinker list.
 */
#include "world_checksum.h"

#include <algorithm>
#include <cstring>

#include "info.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "z_zone.h"

namespace
{

struct fnv1a_t
{
    uint64_t hash = 0xcbf29ce484222325ull;

    // Bytes go in lowest first by shifting, so the host's byte order has no effect. A negative
    // value wraps: -1 adds eight 0xFF bytes.
    void Add(int64_t value)
    {
        const uint64_t bits = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    }
};

}  // namespace

uint64_t WorldChecksum()
{
    fnv1a_t sum;
    sum.Add(p_rndindex);
    // The walk ends only on coming back to thinkercap, so the list must already be linked as a
    // ring. List order counts towards the sum.
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // This test is what makes the cast below valid. Other thinkers add nothing, so a change of
        // sector heights alone leaves the sum as it was.
        if (t->think_fn != P_MobjThinker)
        {
            continue;
        }
        const auto *mo = reinterpret_cast<const mobj_t *>(t);
        sum.Add(mo->type);
        sum.Add(mo->x);
        sum.Add(mo->y);
        sum.Add(mo->z);
        sum.Add(mo->mom_x);
        sum.Add(mo->mom_y);
        sum.Add(mo->mom_z);
        sum.Add(mo->angle);
        // The index into states is the same in each run, where a raw address may not be; -1 keeps
        // a null state apart from index 0.
        sum.Add(mo->state != nullptr ? mo->state - states : -1);
        sum.Add(mo->health);
    }
    return sum.hash;
}

HandLevel::HandLevel(int32_t width, int32_t height, int32_t org_x, int32_t org_y)
    : width_(width), height_(height), org_x_(IntToFixed(org_x)), org_y_(IntToFixed(org_y))
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
}

HandLevel::~HandLevel()
{
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    P_ClearThinkers();

    // The vectors behind these pointers die with the object, so the globals must not keep them.
    vertexes = nullptr;
    numvertexes = 0;
    sectors = nullptr;
    numsectors = 0;
    lines = nullptr;
    numlines = 0;
    subsectors = nullptr;
    numsubsectors = 0;
    nodes = nullptr;
    numnodes = 0;
    blockmaplump = nullptr;
    blockmap = nullptr;
    blocklinks = nullptr;
    bmaporgx = 0;
    bmaporgy = 0;
    bmapwidth = 0;
    bmapheight = 0;
    blockmap_alloc_width = 0;
    blockmap_alloc_height = 0;
}

int HandLevel::AddSector(int32_t floor, int32_t ceiling)
{
    sector_t sector{};
    sector.floor_height = IntToFixed(floor);
    sector.ceiling_height = IntToFixed(ceiling);
    sector.light_level = 160;
    sectors_.push_back(sector);
    return static_cast<int>(sectors_.size()) - 1;
}

int HandLevel::AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int front, int back)
{
    // Sector indices are resolved in Install, so sectors may be added after the lines naming them.
    // A negative back makes the line one-sided.
    specs_.push_back({x1, y1, x2, y2, front, back});
    return static_cast<int>(specs_.size()) - 1;
}

void HandLevel::Install()
{
    // The subsector below needs a sector 0 to point at.
    if (sectors_.empty())
    {
        AddSector(0, 128);
    }

    vertexes_.assign(specs_.size() * 2, vertex_t{});
    lines_.assign(specs_.size(), line_t{});
    for (size_t i = 0; i < specs_.size(); ++i)
    {
        const line_spec_t &s = specs_[i];
        vertex_t *v1 = &vertexes_[2 * i];
        vertex_t *v2 = &vertexes_[2 * i + 1];
        v1->x = v1->draw_x = IntToFixed(s.x1);
        v1->y = v1->draw_y = IntToFixed(s.y1);
        v2->x = v2->draw_x = IntToFixed(s.x2);
        v2->y = v2->draw_y = IntToFixed(s.y2);

        line_t &ld = lines_[i];
        ld.v1 = v1;
        ld.v2 = v2;
        ld.dx = v2->x - v1->x;
        ld.dy = v2->y - v1->y;
        ld.side_num[0] = 0;
        ld.side_num[1] = s.back >= 0 ? 1 : NO_SIDE_NUM;
        ld.flags = s.back >= 0 ? ML_TWOSIDED : 0;
        ld.front_sector = &sectors_[static_cast<size_t>(s.front)];
        ld.back_sector = s.back >= 0 ? &sectors_[static_cast<size_t>(s.back)] : nullptr;
        ld.bbox[BOXLEFT] = std::min(v1->x, v2->x);
        ld.bbox[BOXRIGHT] = std::max(v1->x, v2->x);
        ld.bbox[BOXBOTTOM] = std::min(v1->y, v2->y);
        ld.bbox[BOXTOP] = std::max(v1->y, v2->y);
        // Testing dx first keeps zero out of the division; a line of no length counts as vertical.
        if (ld.dx == 0)
        {
            ld.slope_type = ST_VERTICAL;
        }
        else if (ld.dy == 0)
        {
            ld.slope_type = ST_HORIZONTAL;
        }
        else
        {
            ld.slope_type = FixedDiv(ld.dy, ld.dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
        }
    }

    subsectors_.assign(1, subsector_t{&sectors_[0], 0, 0});

    // Blockmap lump: origin and size, one offset per cell, then the lists.
    const size_t cells = static_cast<size_t>(width_) * static_cast<size_t>(height_);
    blockmap_lump_.assign(4 + cells, 0);
    blockmap_lump_[0] = org_x_ >> FRACBITS;
    blockmap_lump_[1] = org_y_ >> FRACBITS;
    blockmap_lump_[2] = width_;
    blockmap_lump_[3] = height_;
    for (int32_t cy = 0; cy < height_; ++cy)
    {
        for (int32_t cx = 0; cx < width_; ++cx)
        {
            // Offsets count from the lump's start, header included. For two cells without lines
            // the lists start at 6 and 7, or at 6 and 8 with the leading zero.
            blockmap_lump_[4 + static_cast<size_t>(cy * width_ + cx)] =
                static_cast<int32_t>(blockmap_lump_.size());
            if (leading_zero_)
            {
                blockmap_lump_.push_back(0);
            }
            const fixed_t left = org_x_ + cx * MAPBLOCKSIZE;
            const fixed_t bottom = org_y_ + cy * MAPBLOCKSIZE;
            for (size_t i = 0; i < lines_.size(); ++i)
            {
                const line_t &ld = lines_[i];
                // Boxes are compared, so a diagonal is also listed in cells that only its box
                // touches. A vertical line exactly on a cell's right edge belongs to the next
                // cell; on the grid's outer right edge it is in none.
                if (ld.bbox[BOXRIGHT] >= left && ld.bbox[BOXLEFT] < left + MAPBLOCKSIZE &&
                    ld.bbox[BOXTOP] >= bottom && ld.bbox[BOXBOTTOM] < bottom + MAPBLOCKSIZE)
                {
                    blockmap_lump_.push_back(static_cast<int32_t>(i));
                }
            }
            blockmap_lump_.push_back(-1);
        }
    }
    blocklinks_.assign(cells, nullptr);

    // Taken only now that the vectors have stopped growing. Adding a sector later may move them,
    // so Install must run again.
    vertexes = vertexes_.data();
    numvertexes = static_cast<int32_t>(vertexes_.size());
    sectors = sectors_.data();
    numsectors = static_cast<int32_t>(sectors_.size());
    lines = lines_.data();
    numlines = static_cast<int32_t>(lines_.size());
    subsectors = subsectors_.data();
    numsubsectors = 1;
    nodes = nullptr;
    numnodes = 0;

    blockmaplump = blockmap_lump_.data();
    blockmap = blockmap_lump_.data() + 4;
    blocklinks = blocklinks_.data();
    bmaporgx = org_x_;
    bmaporgy = org_y_;
    bmapwidth = width_;
    bmapheight = height_;
    blockmap_alloc_width = width_;
    blockmap_alloc_height = height_;

    // Empties the thinker list, so things must be spawned after Install.
    P_ClearThinkers();
}
