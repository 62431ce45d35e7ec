// The in-memory world of the specials and script tests.

#include "mirel_sector_fixture.h"

#include <cstring>

#include "d_loop.h"
#include "d_think.h"
#include "p_acs.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_switch.h"
#include "z_zone.h"

// Builds a world of sectors joined by two-sided lines, without drawing data, and runs its thinkers
// without the game loop. The constructor fills its own vectors, points the engine's level globals
// at them and clears thinkers, movers and scripts; the destructor undoes this. Since the globals
// are shared, only one such world can be in use at a time.
SectorWorld::SectorWorld(const std::vector<test_sector_t> &specs, const std::vector<test_link_t> &links)
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    sector_.resize(specs.size());
    for (size_t i = 0; i < specs.size(); ++i)
    {
        sector_t &sec = sector_[i];
        // Also sets linecount to 0, from which the counting below starts.
        memset(static_cast<void *>(&sec), 0, sizeof(sec));
        sec.floorheight = Units(specs[i].floor);
        sec.ceilingheight = Units(specs[i].ceiling);
        sec.tag = static_cast<int16_t>(specs[i].tag);
        sec.lightlevel = static_cast<int16_t>(specs[i].light);
        sec.special = static_cast<uint16_t>(specs[i].special);
        sec.floorpic = static_cast<int16_t>(specs[i].floorpic);
        sec.oldgametic = -1;
    }
    // Each line has a front side (and a back side) of its own.
    line_.resize(links.size());
    // Link i owns sides 2i and 2i + 1, so link 3 has 6 and 7.
    side_.resize(links.size() * 2);
    vertex_.resize(2);
    for (size_t i = 0; i < links.size(); ++i)
    {
        line_t &line = line_[i];
        memset(static_cast<void *>(&line), 0, sizeof(line));
        // All lines share the same two vertexes, so their geometry tells nothing about the layout.
        line.vertex1 = &vertex_[0];
        line.vertex2 = &vertex_[1];
        line.flags = ML_TWOSIDED;
        line.sidenum[0] = static_cast<uint16_t>(2 * i);
        line.sidenum[1] = static_cast<uint16_t>(2 * i + 1);
        line.frontsector = &sector_[static_cast<size_t>(links[i].front)];
        line.backsector = &sector_[static_cast<size_t>(links[i].back)];
        for (int s = 0; s < 2; ++s)
        {
            side_t &side = side_[2 * i + static_cast<size_t>(s)];
            memset(static_cast<void *>(&side), 0, sizeof(side));
            side.sector = s == 0 ? line.frontsector : line.backsector;
        }
    }
    // Line lists in line order, one slice per sector.
    for (size_t s = 0; s < sector_.size(); ++s)
    {
        for (line_t &line : line_)
        {
            if (line.frontsector == &sector_[s] || line.backsector == &sector_[s])
            {
                // The list is filled completely before any sector points into it, since growth
                // could move it.
                sectorLines_.push_back(&line);
            }
        }
    }
    size_t at = 0;
    for (size_t s = 0; s < sector_.size(); ++s)
    {
        sector_[s].lines = sectorLines_.data() + at;
        for (line_t &line : line_)
        {
            // Must match the test above, or the slices drift. With links 0-1 and 1-2 the list is
            // L0, L0, L1, L1, and sector 1 starts at offset 1 with 2 lines. A line with the same
            // sector on both sides counts once.
            if (line.frontsector == &sector_[s] || line.backsector == &sector_[s])
            {
                ++sector_[s].linecount;
                ++at;
            }
        }
    }
    sectors = sector_.data();
    numsectors = static_cast<int32_t>(sector_.size());
    lines = line_.data();
    numlines = static_cast<int32_t>(line_.size());
    sides = side_.data();
    numsides = static_cast<int32_t>(side_.size());
    po_NumPolyobjs = 0;
    TIDList[0] = 0;
    TaggedLineCount = 0;
    P_InitThinkers();
    P_ClearActiveMovers();
    ACScriptCount = 0;
}

SectorWorld::~SectorWorld()
{
    // Thinkers are unlinked before the level's zone memory is freed, so the list never points at
    // freed blocks.
    P_InitThinkers();
    numsectors = 0;
    numlines = 0;
    numsides = 0;
    sectors = nullptr;
    lines = nullptr;
    sides = nullptr;
    Z_FreeTagRange(PU_LEVEL, PU_PURGELEVEL - 1);
}

sector_t &SectorWorld::Sector(int i)
{
    return sector_[static_cast<size_t>(i)];
}

line_t &SectorWorld::Line(int i)
{
    return line_[static_cast<size_t>(i)];
}

side_t &SectorWorld::Side(int i)
{
    return side_[static_cast<size_t>(i)];
}

void SectorWorld::Tic(int tics)
{
    for (int t = 0; t < tics; ++t)
    {
        thinker_t *think = thinkercap.next;
        while (think != &thinkercap)
        {
            // Read before the thinker runs, as the call may change the links.
            thinker_t *next = think->next;
            // A removed thinker stays linked until a tic reaches it; here it is unlinked, not
            // freed or run.
            if (P_ThinkerRemoved(think))
            {
                think->prev->next = think->next;
                think->next->prev = think->prev;
            }
            else if (think->function != nullptr)
            {
                think->function(think);
            }
            think = next;
        }
        P_UpdateButtons();
        // Goes up last, so all thinkers of one tic see the same gametic.
        ++gametic;
    }
}

int SectorWorld::CountThinkers(think_t function)
{
    int count = 0;
    for (thinker_t *think = thinkercap.next; think != &thinkercap; think = think->next)
    {
        // The comparison adds 1 for a match and 0 otherwise.
        count += think->function == function;
    }
    return count;
}
