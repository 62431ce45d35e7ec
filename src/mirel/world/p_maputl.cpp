// Map utilities: side tests, cell walkers, the path traversal, the rough
// monster search and thing linking. See p_maputl.h.
// Depends on: fixed point, the world's tables, the block map, the view
// geometry, sight, the map objects, the game's network flags.

#include "p_maputl.h"

#include "i_system.h"
#include "p_blockmap.h"
#include "p_game.h"
#include "p_mobj.h"
#include "p_sight.h"
#include "r_geom.h"

// Answers which side of a line a point or box lies on, walks the lines and things of block map
// cells, and hands out what a trace crosses in order of distance. P_PathTraverse ties these
// together: it raises validcount, empties the intercept array, lets the block walk feed each cell
// to the two gatherers, then passes the result to TraverseIntercepts. validcount, trace and the
// intercept array are globals shared by every traversal, so a callback that starts another one
// works on the same storage. The linking routines at the end keep the chains that the cell walkers
// and the monster search read.
int32_t validcount = 1;

divline_t trace;
intercept_t *intercepts;
intercept_t *intercept_p;
static size_t numintercepts;  // capacity

// Thing types the monster search treats apart.

int P_PointOnLineSide(fixed_t x, fixed_t y, const line_t *line)
{
    // The answer is 0 for the front and 1 for the back. A vertical line needs no product: for one
    // running upwards (dy above 0) a point with x at or left of lx gives 1, a point to the right
    // gives 0. A point exactly on the line counts as left.
    const fixed_t lx = line->vertex1->x;
    const fixed_t ly = line->vertex1->y;
    if (line->dx == 0)
    {
        return x <= lx ? line->dy > 0 : line->dy < 0;
    }
    if (line->dy == 0)
    {
        // A point level with the line counts as below it, so for a line running east it is in
        // front (0).
        return y <= ly ? line->dx < 0 : line->dx > 0;
    }
    // The line's deltas are cut to whole units before the cross product, and that rounding decides
    // close cases. For a line from (0,0) with dx and dy of 64 units, the point (64,0) gives left
    // 4096 and right 0, so front; the point (0,64) gives 0 and 4096, so back. Equal products count
    // as back.
    const fixed_t left = FixedMul(line->dy >> FRACBITS, WrapSub(x, lx));
    const fixed_t right = FixedMul(WrapSub(y, ly), line->dx >> FRACBITS);
    return right >= left;
}

// Tests only two corners: the pair at opposite ends across the line's slope. If both are on one
// side, so is the whole box. The line is taken as endless through its vertices, so -1 does not
// mean that the segment itself reaches the box.
int P_BoxOnLineSide(const fixed_t *box, const line_t *line)
{
    const fixed_t lx = line->vertex1->x;
    const fixed_t ly = line->vertex1->y;
    int p1, p2;
    switch (line->slopetype)
    {
    case ST_HORIZONTAL:
        // The comparisons are strict, so touching is not symmetrical. For an eastward line, a box
        // whose top equals ly gives 0 and 0, wholly in front, while a box whose bottom equals ly
        // gives 1 and 0, a crossing.
        p1 = box[BOXTOP] > ly;
        p2 = box[BOXBOTTOM] > ly;
        if (line->dx < 0)
        {
            p1 ^= 1;
            p2 ^= 1;
        }
        break;
    case ST_VERTICAL:
        p1 = box[BOXRIGHT] < lx;
        p2 = box[BOXLEFT] < lx;
        if (line->dy < 0)
        {
            p1 ^= 1;
            p2 ^= 1;
        }
        break;
    case ST_POSITIVE:
        p1 = P_PointOnLineSide(box[BOXLEFT], box[BOXTOP], line);
        p2 = P_PointOnLineSide(box[BOXRIGHT], box[BOXBOTTOM], line);
        break;
    case ST_NEGATIVE:
        p1 = P_PointOnLineSide(box[BOXRIGHT], box[BOXTOP], line);
        p2 = P_PointOnLineSide(box[BOXLEFT], box[BOXBOTTOM], line);
        break;
    default:
        return 0;
    }
    return p1 == p2 ? p1 : -1;
}

void P_MakeDivline(const line_t *li, divline_t *dl)
{
    dl->x = li->vertex1->x;
    dl->y = li->vertex1->y;
    dl->dx = li->dx;
    dl->dy = li->dy;
}

// Has to run before each write through intercept_p. The fill level is kept as an index because
// I_Realloc may move the array; intercept_p is then rebuilt from it. The first call finds no array
// and makes room for 128 entries, and the 129th entry doubles that to 256.
void P_CheckIntercepts()
{
    const size_t used = intercepts != nullptr ? static_cast<size_t>(intercept_p - intercepts) : 0;
    if (used < numintercepts)
    {
        return;
    }
    numintercepts = numintercepts != 0 ? numintercepts * 2 : 128;
    intercepts = static_cast<intercept_t *>(I_Realloc(intercepts, sizeof(intercept_t) * numintercepts));
    intercept_p = intercepts + used;
}

bool PIT_AddLineIntercepts(line_t *ld)
{
    int s1, s2;
    // Long traces: which side of the trace the line's ends lie on; short
    // ones: which side of the line the trace's ends lie on (more precise).
    if (trace.dx > 16 * FRACUNIT || trace.dy > 16 * FRACUNIT || trace.dx < -16 * FRACUNIT ||
        trace.dy < -16 * FRACUNIT)
    {
        s1 = P_PointOnDivlineSide(ld->vertex1->x, ld->vertex1->y, &trace);
        s2 = P_PointOnDivlineSide(ld->vertex2->x, ld->vertex2->y, &trace);
    }
    else
    {
        s1 = P_PointOnLineSide(trace.x, trace.y, ld);
        s2 = P_PointOnLineSide(WrapAdd(trace.x, trace.dx), WrapAdd(trace.y, trace.dy), ld);
    }
    // In the long case the trace counts as endless, so a line beyond its end can still pass this
    // test. It is gathered with a fraction above 1.0 and dropped later by the maxfrac limit of
    // TraverseIntercepts.
    if (s1 == s2)
    {
        return true;
    }
    divline_t dl;
    P_MakeDivline(ld, &dl);
    const fixed_t frac = P_InterceptVector(&trace, &dl);
    // A negative fraction is a crossing behind the start of the trace.
    if (frac < 0)
    {
        return true;
    }
    P_CheckIntercepts();
    intercept_p->frac = frac;
    intercept_p->isaline = 1;
    intercept_p->d.line = ld;
    ++intercept_p;
    return true;
}

bool PIT_AddThingIntercepts(mobj_t *thing)
{
    // The thing is the diagonal of its square that crosses the trace.
    const bool tracepositive = (trace.dx ^ trace.dy) > 0;
    const fixed_t r = thing->radius;
    fixed_t x1, y1, x2, y2;
    if (tracepositive)
    {
        // The diagonal is chosen to lie across the trace. With trace.dx of 64 units and trace.dy
        // of 32 the trace climbs to the right, so a thing at (100,100) with radius 16 is tested as
        // the segment from (84,116) to (116,84).
        x1 = WrapSub(thing->x, r);
        y1 = WrapAdd(thing->y, r);
        x2 = WrapAdd(thing->x, r);
        y2 = WrapSub(thing->y, r);
    }
    else
    {
        x1 = WrapSub(thing->x, r);
        y1 = WrapSub(thing->y, r);
        x2 = WrapAdd(thing->x, r);
        y2 = WrapAdd(thing->y, r);
    }
    const int s1 = P_PointOnDivlineSide(x1, y1, &trace);
    const int s2 = P_PointOnDivlineSide(x2, y2, &trace);
    if (s1 == s2)
    {
        return true;
    }
    const divline_t dl = {x1, y1, WrapSub(x2, x1), WrapSub(y2, y1)};
    const fixed_t frac = P_InterceptVector(&trace, &dl);
    if (frac < 0)
    {
        return true;
    }
    P_CheckIntercepts();
    intercept_p->frac = frac;
    intercept_p->isaline = 0;
    intercept_p->d.thing = thing;
    ++intercept_p;
    return true;
}

// Takes cell numbers, not map coordinates. The cell arrays are indexed without further checks, so
// an index made from an x and y has to pass here or be clamped first. With an empty block map no
// cell is inside.
static bool InsideMap(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < bmapwidth && y < bmapheight;
}

// A line can be listed in several cells, and validcount is what makes it reach func once per pass.
// The caller has to raise validcount before a new pass, or lines marked by the previous one are
// silently skipped.
bool P_BlockLinesIterator(int32_t x, int32_t y, bool (*func)(line_t *))
{
    if (!InsideMap(x, y))
    {
        return true;
    }
    const int32_t cell = y * bmapwidth + x;
    if (PolyBlockMap != nullptr)
    {
        for (polyblock_t *link = PolyBlockMap[cell]; link != nullptr; link = link->next)
        {
            polyobj_t *po = link->polyobj;
            if (po == nullptr || po->validcount == validcount)
            {
                continue;
            }
            // Marking the polyobject as well as its lines saves going through its segs again in
            // the next cell it is linked to.
            po->validcount = validcount;
            // The count is read again after every line: a callback may
            // change the polyobject.
            for (int32_t i = 0; i < po->numsegs; ++i)
            {
                line_t *line = po->segs[i]->linedef;
                if (line->validcount == validcount)
                {
                    continue;
                }
                // Marked before the call, so the line is not offered again even when func walks
                // cells itself under the same count.
                line->validcount = validcount;
                if (!func(line))
                {
                    return false;
                }
            }
        }
    }
    // blockmap holds offsets into blockmaplump, where each cell's list of line numbers runs up to
    // a -1.
    for (const int32_t *list = blockmaplump + blockmap[cell]; *list != -1; ++list)
    {
        line_t *line = &lines[*list];
        if (line->validcount == validcount)
        {
            continue;
        }
        line->validcount = validcount;
        if (!func(line))
        {
            return false;
        }
    }
    return true;
}

// Needs no validcount, since a thing is chained in one cell only, that of its centre. A wide thing
// reaching into a neighbouring cell is therefore not found from that neighbour.
bool P_BlockThingsIterator(int32_t x, int32_t y, bool (*func)(mobj_t *))
{
    if (!InsideMap(x, y))
    {
        return true;
    }
    // The next thing is read after the callback, which may move or remove
    // the current one (removal keeps its links readable).
    for (mobj_t *mobj = blocklinks[y * bmapwidth + x]; mobj != nullptr; mobj = mobj->block_next)
    {
        if (!func(mobj))
        {
            return false;
        }
    }
    return true;
}

// Hands the gathered intercepts to func nearest first (equal fractions in
// gathering order) up to maxfrac. Entries are kept by index: a callback
// that gathers may move the array.
static bool TraverseIntercepts(traverser_t func, fixed_t maxfrac)
{
    // The count is taken once, so entries added by a callback are not handed out in this run.
    const int64_t count = intercept_p - intercepts;
    for (int64_t n = 0; n < count; ++n)
    {
        // A selection pass: used entries carry INT32_MAX and cannot beat the starting dist. The
        // strict comparison keeps the earliest gathered entry on a tie, so fractions 0.5, 0.25,
        // 0.5 come out as entries 1, 0, 2.
        fixed_t dist = INT32_MAX;
        int64_t best = -1;
        for (int64_t i = 0; i < count; ++i)
        {
            if (intercepts[i].frac < dist)
            {
                dist = intercepts[i].frac;
                best = i;
            }
        }
        // The nearest remaining entry being past maxfrac means that the others are too, so the run
        // ends as completed. An entry exactly at maxfrac is still handed out.
        if (dist > maxfrac || best < 0)
        {
            return true;
        }
        if (!func(&intercepts[best]))
        {
            return false;
        }
        intercepts[best].frac = INT32_MAX;
    }
    return true;
}

bool P_PathTraverse(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2, int flags, traverser_t trav)
{
    // A fresh count makes every line eligible again for this trace.
    ++validcount;
    // Called for its first-use allocation: the array has to exist before intercept_p is set to its
    // start.
    P_CheckIntercepts();
    intercept_p = intercepts;

    blockwalk_t walk;
    P_StartBlockTrace(&walk, &trace, x1, y1, x2, y2, bmaporgx, bmaporgy);
    const bool walked = P_WalkBlocks(walk, [flags](int32_t mapx, int32_t mapy) {
        // Within a cell, lines are gathered before things, so a line and a thing of the same cell
        // at equal fractions reach the callback with the line first.
        return (!(flags & PT_ADDLINES) || P_BlockLinesIterator(mapx, mapy, PIT_AddLineIntercepts)) &&
               (!(flags & PT_ADDTHINGS) || P_BlockThingsIterator(mapx, mapy, PIT_AddThingIntercepts));
    });
    if (!walked)
    {
        return false;
    }
    return TraverseIntercepts(trav, FRACUNIT);
}

// ---- Rough monster search ----

static bool CooperativePlayer(const mobj_t *link)
{
    return netgame && !deathmatch && link->player != nullptr;
}

// The first thing of the cell that the searcher may go for and sees.
static mobj_t *RoughBlockCheck(mobj_t *mo, int32_t index)
{
    // The rules depend on the searcher, with one branch each for a player, a summoned minotaur,
    // the MT_MSTAFF_FX2 missile and everything else. Chain order decides between several fitting
    // things, so the result is the first match and not the closest.
    for (mobj_t *link = blocklinks[index]; link != nullptr; link = link->block_next)
    {
        const bool kill = (link->flags & MF_COUNTKILL) != 0;
        if (mo->player != nullptr)
        {
            if (!(kill || (link->player != nullptr && link != mo)))
            {
                continue;
            }
            if (!(link->flags & MF_SHOOTABLE) || (link->flags2 & MF2_DORMANT))
            {
                continue;
            }
            if (link->type == MT_MINOTAUR && SpecialMobj(link->special1) == mo)
            {
                continue;
            }
            if (CooperativePlayer(link))
            {
                continue;
            }
            if (P_CheckSight(mo, link))
            {
                return link;
            }
        }
        else if (mo->type == MT_MINOTAUR)
        {
            // special1 leads to the minotaur's master, who is spared when a player. Comparing
            // special1 further down spares other minotaurs of the same master and also keeps the
            // searcher from finding itself.
            mobj_t *master = SpecialMobj(mo->special1);
            if (!(kill || (link->player != nullptr && link != master)))
            {
                continue;
            }
            if (!(link->flags & MF_SHOOTABLE) || (link->flags2 & MF2_DORMANT))
            {
                continue;
            }
            if (link->type == MT_MINOTAUR && link->special1 == mo->special1)
            {
                continue;
            }
            if (CooperativePlayer(link))
            {
                continue;
            }
            if (P_CheckSight(mo, link))
            {
                return link;
            }
        }
        else if (mo->type == MT_MSTAFF_FX2)
        {
            if (!(kill || (link->player != nullptr && link != mo->target)) || (link->flags2 & MF2_DORMANT))
            {
                continue;
            }
            if (!(link->flags & MF_SHOOTABLE) || CooperativePlayer(link))
            {
                continue;
            }
            if (P_CheckSight(mo, link))
            {
                // Only within a cone before the shooter.
                const mobj_t *master = mo->target;
                // R_PointToAngleSlope is given only the far point and measures from viewx and
                // viewy, so these are set to the shooter's place first. They are left changed, and
                // mo->target has to be set for this searcher.
                viewx = master->x;
                viewy = master->y;
                // The unsigned difference wraps, and its top byte splits the circle into 256
                // steps. Values 0 to 29 and 227 to 255 are accepted, which is about 42 degrees to
                // either side of the shooter's facing. A thing outside the cone does not end the
                // search of the cell.
                const angle_t angle = (R_PointToAngleSlope(link->x, link->y) - master->angle) >> 24;
                if (angle > 226 || angle < 30)
                {
                    return link;
                }
            }
        }
        else
        {
            if (!(kill || link->player != nullptr) || (link->flags2 & MF2_DORMANT))
            {
                continue;
            }
            if (!(link->flags & MF_SHOOTABLE) || CooperativePlayer(link) || link == mo->target)
            {
                // mo->target is left out here; for a missile that is the one who fired it.
                continue;
            }
            if (P_CheckSight(mo, link))
            {
                return link;
            }
        }
    }
    return nullptr;
}

mobj_t *P_RoughMonsterSearch(mobj_t *mo, int32_t distance)
{
    const int32_t startX = WrapSub(mo->x, bmaporgx) >> MAPBLOCKSHIFT;
    const int32_t startY = WrapSub(mo->y, bmaporgy) >> MAPBLOCKSHIFT;
    // The clamping below uses bmapwidth - 1 and bmapheight - 1, which are valid cells only in a
    // map that is not empty.
    if (bmapwidth <= 0 || bmapheight <= 0)
    {
        return nullptr;
    }
    if (InsideMap(startX, startY))
    {
        if (mobj_t *target = RoughBlockCheck(mo, startY * bmapwidth + startX))
        {
            return target;
        }
    }
    for (int32_t count = 1; count <= distance; ++count)
    {
        int32_t blockX = startX - count;
        int32_t blockY = startY - count;
        blockY = blockY < 0 ? 0 : blockY >= bmapheight ? bmapheight - 1 : blockY;
        blockX = blockX < 0 ? 0 : blockX >= bmapwidth ? bmapwidth - 1 : blockX;
        int32_t blockIndex = blockY * bmapwidth + blockX;
        int32_t firstStop = startX + count;
        // A ring whose far side is still left of the map, or below it in the next test, has no
        // cells inside; a larger ring may reach in.
        if (firstStop < 0)
        {
            continue;
        }
        if (firstStop >= bmapwidth)
        {
            firstStop = bmapwidth - 1;
        }
        int32_t secondStop = startY + count;
        if (secondStop < 0)
        {
            continue;
        }
        if (secondStop >= bmapheight)
        {
            secondStop = bmapheight - 1;
        }
        // From here on the stops are cell indexes instead of columns and rows. In a map 10 cells
        // wide, ring 1 around cell (5,5) starts at 44 and has the stops 46, 66 and 64, with 44
        // again as the final one.
        const int32_t thirdStop = secondStop * bmapwidth + blockX;
        secondStop = secondStop * bmapwidth + firstStop;
        firstStop += blockY * bmapwidth;
        const int32_t finalStop = blockIndex;

        // Near row, far column, far row, then the corner column.
        for (; blockIndex <= firstStop; ++blockIndex)
        {
            if (mobj_t *target = RoughBlockCheck(mo, blockIndex))
            {
                return target;
            }
        }
        // Steps back onto the corner just checked before turning, as the next two loops do too.
        // The example ring is visited as 44 45 46, 46 56 66, 66 65 64, 64 54. As the first match
        // wins, this order is part of the result.
        for (--blockIndex; blockIndex <= secondStop; blockIndex += bmapwidth)
        {
            if (mobj_t *target = RoughBlockCheck(mo, blockIndex))
            {
                return target;
            }
        }
        for (blockIndex -= bmapwidth; blockIndex >= thirdStop; --blockIndex)
        {
            if (mobj_t *target = RoughBlockCheck(mo, blockIndex))
            {
                return target;
            }
        }
        for (++blockIndex; blockIndex > finalStop; blockIndex -= bmapwidth)
        {
            if (mobj_t *target = RoughBlockCheck(mo, blockIndex))
            {
                return target;
            }
        }
    }
    return nullptr;
}

// ---- Linking ----

// The cell of a position, or -1 outside the map.
static int32_t CellOf(fixed_t x, fixed_t y)
{
    const int32_t bx = WrapSub(x, bmaporgx) >> MAPBLOCKSHIFT;
    const int32_t by = WrapSub(y, bmaporgy) >> MAPBLOCKSHIFT;
    return InsideMap(bx, by) ? by * bmapwidth + bx : -1;
}

void P_SetThingPosition(mobj_t *thing)
{
    subsector_t *ss = R_PointInSubsector(thing->x, thing->y);
    thing->subsector = ss;
    // MF_NOSECTOR and MF_NOBLOCKMAP must be the same when the thing is unlinked as they were here,
    // since P_UnsetThingPosition reads them again to decide which chains to leave. New things go
    // to the head of a chain and so are met first.
    if (!(thing->flags & MF_NOSECTOR))
    {
        sector_t *sec = ss->sector;
        thing->sector_prev = nullptr;
        thing->sector_next = sec->thinglist;
        if (sec->thinglist != nullptr)
        {
            sec->thinglist->sector_prev = thing;
        }
        sec->thinglist = thing;
    }
    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        const int32_t cell = CellOf(thing->x, thing->y);
        // The cell is remembered so that unlinking still finds the right chain head after x and y
        // have changed.
        thing->block_cell = cell;
        if (cell >= 0)
        {
            mobj_t **link = &blocklinks[cell];
            thing->block_prev = nullptr;
            thing->block_next = *link;
            if (*link != nullptr)
            {
                (*link)->block_prev = thing;
            }
            *link = thing;
        }
        else
        {
            thing->block_next = thing->block_prev = nullptr;
        }
    }
    else
    {
        thing->block_cell = -1;
    }
}

// Has to run while thing->subsector still names the sector it was linked into. The thing's own
// next pointers are not cleared, which lets P_BlockThingsIterator carry on from a thing its
// callback has unlinked.
void P_UnsetThingPosition(mobj_t *thing)
{
    if (!(thing->flags & MF_NOSECTOR))
    {
        if (thing->sector_next != nullptr)
        {
            thing->sector_next->sector_prev = thing->sector_prev;
        }
        if (thing->sector_prev != nullptr)
        {
            thing->sector_prev->sector_next = thing->sector_next;
        }
        else if (thing->subsector->sector->thinglist == thing)
        {
            thing->subsector->sector->thinglist = thing->sector_next;
        }
    }
    if (!(thing->flags & MF_NOBLOCKMAP))
    {
        if (thing->block_next != nullptr)
        {
            thing->block_next->block_prev = thing->block_prev;
        }
        if (thing->block_prev != nullptr)
        {
            thing->block_prev->block_next = thing->block_next;
        }
        else if (thing->block_cell >= 0 && blocklinks[thing->block_cell] == thing)
        {
            // The head of the cell it was linked in, not of the one its
            // position falls in now: a new missile is moved half a step
            // before its first relink, and may be removed before it.
            blocklinks[thing->block_cell] = thing->block_next;
        }
        thing->block_cell = -1;
    }
}
