/*
 * Derives, from lines and sectors a test has filled in, the data a map loader would normally
 * supply, and later takes the level down again. Lines must go through SetLineGeometry first,
 * because the blockmap builder reads their bounding boxes. The lump it returns then goes to
 * InstallBlockmap, which aims the globals straight into the caller's vectors. Those vectors must
 * therefore stay alive and keep their size until EndTestLevel has cleared the globals.
 */
#include "level_common.h"

#include <algorithm>

#include "m_fixed.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_movers.h"
#include "p_setup.h"
#include "z_zone.h"

// Both vertexes must be set. For v1 (64, 0) and v2 (0, 32), dx is -64 and dy is 32, the box runs
// from 0 to 64 and from 0 to 32 whichever end comes first, and the negative quotient gives
// ST_NEGATIVE.
void SetLineGeometry(line_t *ld)
{
    const vertex_t *v1 = ld->v1;
    const vertex_t *v2 = ld->v2;
    ld->dx = v2->x - v1->x;
    ld->dy = v2->y - v1->y;
    ld->bbox[BOXLEFT] = std::min(v1->x, v2->x);
    ld->bbox[BOXRIGHT] = std::max(v1->x, v2->x);
    ld->bbox[BOXBOTTOM] = std::min(v1->y, v2->y);
    ld->bbox[BOXTOP] = std::max(v1->y, v2->y);
    // The vertical case comes first so that FixedDiv never gets a zero dx.
    if (ld->dx == 0)
    {
        ld->slope_type = ST_VERTICAL;
    }
    else if (ld->dy == 0)
    {
        ld->slope_type = ST_HORIZONTAL;
    }
    else
    {
        ld->slope_type = FixedDiv(ld->dy, ld->dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
    }
}

std::vector<int32_t> BuildBlockmapLump(const std::vector<line_t> &lines, int32_t org_x,
                                       int32_t org_y, int32_t width, int32_t height,
                                       bool leading_zero)
{
    const size_t cells = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<int32_t> lump(4 + cells, 0);
    lump[0] = org_x;
    lump[1] = org_y;
    lump[2] = width;
    lump[3] = height;
    for (int32_t cy = 0; cy < height; ++cy)
    {
        for (int32_t cx = 0; cx < width; ++cx)
        {
            // Offsets count from the start of the lump, header included. For a 2 x 1 map without
            // lines or leading zeros, the lists start at 6 and 7, each holding just -1.
            lump[4 + static_cast<size_t>(cy) * static_cast<size_t>(width) +
                 static_cast<size_t>(cx)] = static_cast<int32_t>(lump.size());
            if (leading_zero)
            {
                lump.push_back(0);
            }
            const fixed_t left = IntToFixed(org_x + cx * 128);
            const fixed_t bottom = IntToFixed(org_y + cy * 128);
            for (size_t i = 0; i < lines.size(); ++i)
            {
                const line_t &ld = lines[i];
                // The low edges are inclusive and the high edges exclusive, so a vertical line on
                // the border of two cells goes to the right one alone. At x = 128 with origin 0 it
                // fails 128 < 128 for cell 0 and passes for cell 1.
                if (ld.bbox[BOXRIGHT] >= left && ld.bbox[BOXLEFT] < left + MAPBLOCKSIZE &&
                    ld.bbox[BOXTOP] >= bottom && ld.bbox[BOXBOTTOM] < bottom + MAPBLOCKSIZE)
                {
                    lump.push_back(static_cast<int32_t>(i));
                }
            }
            lump.push_back(-1);
        }
    }
    return lump;
}

void InstallBlockmap(std::vector<int32_t> &lump, std::vector<mobj_t *> &links)
{
    const int32_t width = lump[2];
    const int32_t height = lump[3];
    links.assign(static_cast<size_t>(width) * static_cast<size_t>(height), nullptr);
    blockmaplump = lump.data();
    // blockmap skips the four header entries, so it is indexed by cell, while the offsets found
    // there apply to blockmaplump.
    blockmap = lump.data() + 4;
    blocklinks = links.data();
    bmaporgx = IntToFixed(lump[0]);
    bmaporgy = IntToFixed(lump[1]);
    bmapwidth = width;
    bmapheight = height;
    blockmap_alloc_width = width;
    blockmap_alloc_height = height;
}

// Each line needs a front sector inside the sectors array, since its list is found by pointer
// subtraction.
void BuildSectorLineLists(sector_t *sectors, int32_t numsectors, line_t *lines, int32_t numlines,
                          std::vector<line_t *> &storage)
{
    std::vector<std::vector<line_t *>> lists(static_cast<size_t>(numsectors));
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t *ld = &lines[i];
        lists[static_cast<size_t>(ld->front_sector - sectors)].push_back(ld);
        // A line with the same sector on both sides is listed once.
        if (ld->back_sector != nullptr && ld->back_sector != ld->front_sector)
        {
            lists[static_cast<size_t>(ld->back_sector - sectors)].push_back(ld);
        }
    }
    storage.clear();
    for (const auto &list : lists)
    {
        storage.insert(storage.end(), list.begin(), list.end());
    }
    // Filling and shrinking can both move the storage, so pointers into it are taken only
    // afterwards. With 3, 0 and 2 lines, the slices start at 0, nowhere (null) and 3.
    storage.shrink_to_fit();
    size_t next = 0;
    for (int32_t s = 0; s < numsectors; ++s)
    {
        const size_t count = lists[static_cast<size_t>(s)].size();
        sectors[s].line_count = static_cast<int32_t>(count);
        sectors[s].lines = count != 0 ? storage.data() + next : nullptr;
        next += count;
    }
}

void EndTestLevel()
{
    // The lists are emptied after the zone blocks go, so they do not keep links to freed thinkers
    // and movers.
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    P_ClearThinkers();
    P_ClearActiveCeilings();
    P_ClearActivePlats();

    vertexes = nullptr;
    numvertexes = 0;
    sectors = nullptr;
    numsectors = 0;
    sides = nullptr;
    numsides = 0;
    lines = nullptr;
    numlines = 0;
    segs = nullptr;
    numsegs = 0;
    subsectors = nullptr;
    numsubsectors = 0;
    nodes = nullptr;
    numnodes = 0;
    rejectmatrix = nullptr;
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
