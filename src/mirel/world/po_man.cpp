// Polyobjects: building them at level set-up, their block links, and the
// move and rotation primitives with the blocking test and the push they
// give to the things in the way. See po_man.h.
// Depends on: the world's tables, the block map and its thing chains, the
// map utilities (box against line), the position check and damage of map
// objects, the polyobject movers (thrust strength), the view geometry,
// zone memory, the lump cache.

#include "po_man.h"

#include <algorithm>
#include <cstring>

#include "d_loop.h"
#include "i_system.h"
#include "p_blockmap.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "po_move.h"
#include "r_geom.h"
#include "w_wad.h"
#include "z_zone.h"

// Polyobjects are built here from the level's segs and map things, kept in per-cell chains for
// lookup, and moved or turned as a whole. PO_Init collects the walls of each start spot, shifts
// them from their anchor to the spot and links them; it needs the segs, lines, BSP tree, block map
// size and po_NumPolyobjs in place. A move or turn unlinks the polyobject, changes its points,
// tests its segs against nearby things, then keeps the change or undoes it, and links again. The
// global validcount is raised before a pass over the lines so that a line with several segs is
// handled once.
int32_t po_NumPolyobjs;
polyobj_t *polyobjs;
polyblock_t **PolyBlockMap;

// The seg search of a start line: the chain's start point and its length.
static int32_t PolySegCount;
static fixed_t PolyStartX;
static fixed_t PolyStartY;

// Linear search in table order; the first record with the number wins, and null means there is
// none.
polyobj_t *PO_FindByNumber(int32_t number)
{
    for (int32_t i = 0; i < po_NumPolyobjs; ++i)
    {
        if (polyobjs[i].tag == number)
        {
            return &polyobjs[i];
        }
    }
    return nullptr;
}

// Both building paths of SpawnPolyobj leave the mirror's number in args[1] of the first seg's
// line. The 0 returned for an unknown or wall-less polyobject looks the same as a line that names
// no mirror.
int32_t PO_MirrorOf(int32_t number)
{
    const polyobj_t *po = PO_FindByNumber(number);
    if (po == nullptr || po->numsegs == 0)
    {
        return 0;
    }
    return po->segs[0]->linedef->args[1];
}

// ---- Block links ----

static polyblock_t *NewLink(polyobj_t *po)
{
    // Links carry the level tag and are not freed one by one: UnLinkPolyobj empties them and
    // LinkPolyobj fills them again.
    polyblock_t *link = static_cast<polyblock_t *>(Z_Malloc(sizeof(polyblock_t), PU_LEVEL, nullptr));
    link->polyobj = po;
    link->prev = nullptr;
    link->next = nullptr;
    return link;
}

// A moving polyobject may reach past the edge of the map, so each cell is checked before the table
// is indexed.
static bool CellInMap(int32_t x, int32_t y)
{
    return x >= 0 && y >= 0 && x < bmapwidth && y < bmapheight;
}

// Takes the bounding box of the segs' start points, which covers a closed outline because each
// corner starts a seg. At least one seg is required.
static void LinkPolyobj(polyobj_t *po)
{
    fixed_t top = po->segs[0]->vertex1->y;
    fixed_t bottom = top;
    fixed_t left = po->segs[0]->vertex1->x;
    fixed_t right = left;
    for (int32_t i = 1; i < po->numsegs; ++i)
    {
        const vertex_t *v = po->segs[i]->vertex1;
        top = std::max(top, v->y);
        bottom = std::min(bottom, v->y);
        left = std::min(left, v->x);
        right = std::max(right, v->x);
    }
    // Stores the covered cells in po->bbox, where UnLinkPolyobj finds them later. With cells of
    // 128 units, a top 300 units above the origin is row 2, and one 10 units below it is row -1,
    // which CellInMap rejects.
    po->bbox[BOXTOP] = WrapSub(top, bmaporgy) >> MAPBLOCKSHIFT;
    po->bbox[BOXBOTTOM] = WrapSub(bottom, bmaporgy) >> MAPBLOCKSHIFT;
    po->bbox[BOXLEFT] = WrapSub(left, bmaporgx) >> MAPBLOCKSHIFT;
    po->bbox[BOXRIGHT] = WrapSub(right, bmaporgx) >> MAPBLOCKSHIFT;

    for (int32_t j = po->bbox[BOXBOTTOM]; j <= po->bbox[BOXTOP]; ++j)
    {
        for (int32_t i = po->bbox[BOXLEFT]; i <= po->bbox[BOXRIGHT]; ++i)
        {
            if (!CellInMap(i, j))
            {
                continue;
            }
            polyblock_t **head = &PolyBlockMap[j * bmapwidth + i];
            if (*head == nullptr)
            {
                *head = NewLink(po);
                continue;
            }
            polyblock_t *link = *head;
            // Stops at the first emptied link or at the end of the chain, so free links are used
            // up before the chain grows.
            while (link->next != nullptr && link->polyobj != nullptr)
            {
                link = link->next;
            }
            if (link->polyobj == nullptr)
            {
                link->polyobj = po;
            }
            else
            {
                polyblock_t *added = NewLink(po);
                added->prev = link;
                link->next = added;
            }
        }
    }
}

// Works from the cells stored by the last LinkPolyobj, not from the present points, so it must run
// before the next LinkPolyobj overwrites them.
static void UnLinkPolyobj(polyobj_t *po)
{
    for (int32_t j = po->bbox[BOXBOTTOM]; j <= po->bbox[BOXTOP]; ++j)
    {
        for (int32_t i = po->bbox[BOXLEFT]; i <= po->bbox[BOXRIGHT]; ++i)
        {
            if (!CellInMap(i, j))
            {
                continue;
            }
            for (polyblock_t *link = PolyBlockMap[j * bmapwidth + i]; link != nullptr; link = link->next)
            {
                if (link->polyobj == po)
                {
                    // The link stays in the chain with a null polyobject, so whoever walks the
                    // chain has to skip such links. One match is enough, since linking enters a
                    // polyobject once per cell.
                    link->polyobj = nullptr;
                    break;
                }
            }
        }
    }
}

// ---- Geometry helpers ----

// Segs may share start vertices: each vertex is moved once, at its first
// seg in list order.
static bool VertexSeenBefore(const polyobj_t *po, int32_t i)
{
    // Compares pointers, not positions: two separate vertexes at the same place are both moved.
    const vertex_t *v = po->segs[i]->vertex1;
    for (int32_t k = 0; k < i; ++k)
    {
        if (po->segs[k]->vertex1 == v)
        {
            return true;
        }
    }
    return false;
}

// Rebuilds what a turn changes in a line: its box, its direction and its slope type. A plain move
// needs only ShiftLineBoxes, because direction and slope type stay the same.
static void UpdateSegBBox(seg_t *seg)
{
    line_t *line = seg->linedef;
    const vertex_t *a = seg->vertex1;
    const vertex_t *b = seg->vertex2;
    line->bbox[BOXLEFT] = std::min(a->x, b->x);
    line->bbox[BOXRIGHT] = std::max(a->x, b->x);
    line->bbox[BOXBOTTOM] = std::min(a->y, b->y);
    line->bbox[BOXTOP] = std::max(a->y, b->y);
    line->dx = WrapSub(line->vertex2->x, line->vertex1->x);
    line->dy = WrapSub(line->vertex2->y, line->vertex1->y);
    // The zero tests come first so that the division below never has a zero divisor. After them
    // the sign decides: dy -32 over dx 64 is -0.5, a negative slope.
    if (line->dx == 0)
    {
        line->slopetype = ST_VERTICAL;
    }
    else if (line->dy == 0)
    {
        line->slopetype = ST_HORIZONTAL;
    }
    else
    {
        line->slopetype = FixedDiv(line->dy, line->dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
    }
}

// Moves the box of every line of the polyobject once by (dx, dy).
static void ShiftLineBoxes(polyobj_t *po, fixed_t dx, fixed_t dy)
{
    // A new stamp makes every line count as not yet shifted; without it, a line split into two
    // segs would move twice as far.
    ++validcount;
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        line_t *line = po->segs[i]->linedef;
        if (line->validcount == validcount)
        {
            continue;
        }
        line->bbox[BOXTOP] = WrapAdd(line->bbox[BOXTOP], dy);
        line->bbox[BOXBOTTOM] = WrapAdd(line->bbox[BOXBOTTOM], dy);
        line->bbox[BOXLEFT] = WrapAdd(line->bbox[BOXLEFT], dx);
        line->bbox[BOXRIGHT] = WrapAdd(line->bbox[BOXRIGHT], dx);
        line->validcount = validcount;
    }
}

// ---- Blocking ----

static void ThrustThing(mobj_t *thing, const seg_t *seg, const polyobj_t *po)
{
    // A quarter turn clockwise from the seg's direction points out of its right side: a seg
    // running east pushes south.
    const int direction = static_cast<int>((seg->angle - ANG90) >> ANGLETOFINESHIFT);
    fixed_t force = FRACUNIT;
    if (po->specialdata != nullptr)
    {
        // Every mover record keeps its speed right after the polyobject
        // number.
        const int32_t speed = reinterpret_cast<const polyevent_t *>(po->specialdata)->speed;
        // A turning mover's speed is an angle and a sliding one's a distance, hence the two
        // scales. Sliding at 16 units gives a force of 2 units. Turning at one degree gives
        // 11930464 >> 8 = 46603, which the clamp raises to 65536, or 1 unit. A negative speed also
        // ends at 1 unit, as the direction comes from the seg alone.
        force = po->specialdata->function == T_RotatePoly ? speed >> 8 : speed >> 3;
        force = std::clamp(force, FRACUNIT, 4 * FRACUNIT);
    }
    const fixed_t thrustX = FixedMul(force, finecosine[direction]);
    const fixed_t thrustY = FixedMul(force, finesine[direction]);
    // Adds to the momentum, so a thing touched by several segs in one test is pushed by each of
    // them.
    thing->momx = WrapAdd(thing->momx, thrustX);
    thing->momy = WrapAdd(thing->momy, thrustY);
    // Damage is done only when the thing could not stand where this push would take it, as when it
    // is caught against a wall. The position is only tested here; the thing is not moved.
    if (po->crush && !P_CheckPosition(thing, WrapAdd(thing->x, thrustX), WrapAdd(thing->y, thrustY)))

    {
        P_DamageMobj(thing, nullptr, nullptr, 3);
    }
}

// The cell range of a line box widened by 32 units, clipped to the map.
static void CellRange(fixed_t lo, fixed_t hi, fixed_t origin, int32_t count, int32_t *first, int32_t *last)
{
    // The 32 units of margin are there because a thing is linked in the cell of its centre but may
    // reach into the next one. A line from 100 to 200 units past the origin widens to 68 to 232,
    // which is cells 0 to 1.
    const auto cell = [&](fixed_t offset) {
        if (offset < 0)
        {
            offset = 0;
        }
        return std::min(offset >> MAPBLOCKSHIFT, count - 1);
    };
    *first = cell(WrapSub(WrapSub(lo, origin), 32 * FRACUNIT));
    *last = cell(WrapAdd(WrapSub(hi, origin), 32 * FRACUNIT));
}

// Reports whether a thing stands across the seg's line, and pushes things as it finds them. It
// does not stop at the first one, so everything in the way gets its thrust.
static bool CheckMobjBlocking(const seg_t *seg, const polyobj_t *po)
{
    const line_t *ld = seg->linedef;
    int32_t bottom, top, left, right;
    CellRange(ld->bbox[BOXBOTTOM], ld->bbox[BOXTOP], bmaporgy, bmapheight, &bottom, &top);
    CellRange(ld->bbox[BOXLEFT], ld->bbox[BOXRIGHT], bmaporgx, bmapwidth, &left, &right);
    bool blocked = false;
    for (int32_t j = bottom; j <= top; ++j)
    {
        for (int32_t i = left; i <= right; ++i)
        {
            for (mobj_t *mo = blocklinks[j * bmapwidth + i]; mo != nullptr; mo = mo->block_next)
            {
                // Players count even when they are not solid.
                if (!(mo->flags & MF_SOLID) && mo->player == nullptr)
                {
                    continue;
                }
                fixed_t box[4];
                box[BOXTOP] = WrapAdd(mo->y, mo->radius);
                box[BOXBOTTOM] = WrapSub(mo->y, mo->radius);
                box[BOXLEFT] = WrapSub(mo->x, mo->radius);
                box[BOXRIGHT] = WrapAdd(mo->x, mo->radius);
                // Boxes that only touch at an edge do not overlap, so a thing resting exactly
                // against the wall does not block.
                if (box[BOXRIGHT] <= ld->bbox[BOXLEFT] || box[BOXLEFT] >= ld->bbox[BOXRIGHT] ||
                    box[BOXTOP] <= ld->bbox[BOXBOTTOM] || box[BOXBOTTOM] >= ld->bbox[BOXTOP])
                {
                    continue;
                }
                // The value -1 means that the line cuts the box; any other result puts the whole
                // box on one side.
                if (P_BoxOnLineSide(box, ld) != -1)
                {
                    continue;
                }
                // A solid thing that cannot be shot, such as a decoration, blocks the polyobject
                // without being pushed.
                if ((mo->flags & MF_SHOOTABLE) || mo->player != nullptr)
                {
                    ThrustThing(mo, seg, po);
                }
                blocked = true;
            }
        }
    }
    return blocked;
}

// ---- Moving and turning ----

bool PO_MovePolyobj(int32_t number, fixed_t dx, fixed_t dy, bool interpolate)
{
    // The move is carried out first, tested in the new place and taken back if blocked. Things in
    // the way keep the push, and any damage, of a failed move.
    polyobj_t *po = PO_FindByNumber(number);
    if (po == nullptr)
    {
        // A bad number has to end the program here, as po is used unchecked from now on.
        I_Error("PO_MovePolyobj:  Invalid polyobj number: %d\n", number);
    }
    UnLinkPolyobj(po);

    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        if (!VertexSeenBefore(po, i))
        {
            vertex_t *v = po->segs[i]->vertex1;
            v->x = WrapAdd(v->x, dx);
            v->y = WrapAdd(v->y, dy);
            // The drawn point jumps to the new place, which drops whatever was left to draw of the
            // move before.
            v->rx = v->x;
            v->ry = v->y;
        }
    }
    po->remx = 0;
    po->remy = 0;

    // Must come before the blocking test, which reads these boxes.
    ShiftLineBoxes(po, dx, dy);
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        // These points are stored per seg and not shared, so each one is shifted without the check
        // for seen vertexes.
        po->prevPts[i].x = WrapAdd(po->prevPts[i].x, dx);
        po->prevPts[i].y = WrapAdd(po->prevPts[i].y, dy);
    }

    bool blocked = false;
    // All segs are tested even after one is blocked, so that things along the other walls are
    // pushed too.
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        if (CheckMobjBlocking(po->segs[i], po))
        {
            blocked = true;
        }
    }

    if (blocked)
    {
        // Shifts by the opposite amount under a new stamp; wrapping arithmetic brings back the
        // exact old values.
        ShiftLineBoxes(po, WrapSub(0, dx), WrapSub(0, dy));
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            po->prevPts[i].x = WrapSub(po->prevPts[i].x, dx);
            po->prevPts[i].y = WrapSub(po->prevPts[i].y, dy);
        }
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            if (!VertexSeenBefore(po, i))
            {
                vertex_t *v = po->segs[i]->vertex1;
                v->x = WrapSub(v->x, dx);
                v->y = WrapSub(v->y, dy);
                v->rx = v->x;
                v->ry = v->y;
            }
        }
        // It was unlinked at the start, so it must be linked again even though it stays where it
        // was.
        LinkPolyobj(po);
        return false;
    }

    // The rotation centre follows only a move that succeeded; later turns are computed around it.
    po->startSpot.x = WrapAdd(po->startSpot.x, dx);
    po->startSpot.y = WrapAdd(po->startSpot.y, dy);
    LinkPolyobj(po);
    // The play position is already final, and only the drawn points go back to where the move
    // began. A vertex moved by 8 from x 100 has x 108 and rx 100, with remx 8 still to be drawn.
    if (vid_uncapped_fps && interpolate)
    {
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            if (!VertexSeenBefore(po, i))
            {
                vertex_t *v = po->segs[i]->vertex1;
                v->rx = WrapSub(v->rx, dx);
                v->ry = WrapSub(v->ry, dy);
            }
        }
        po->remx = po->ticx = dx;
        po->remy = po->ticy = dy;
    }
    return true;
}

bool PO_RotatePolyobj(int32_t number, angle_t delta, bool interpolate)
{
    // Same scheme as the move: turn, test, then keep or restore from prevPts.
    polyobj_t *po = PO_FindByNumber(number);
    if (po == nullptr)
    {
        I_Error("PO_RotatePolyobj:  Invalid polyobj number: %d\n", number);
    }
    UnLinkPolyobj(po);
    po->remang = 0;
    po->ticang = 0;
    // The angle is the full one since the start, not just this step. Each turn is computed afresh
    // from originalPts, so rounding errors do not add up over many turns.
    const int an = static_cast<int>((po->angle + delta) >> ANGLETOFINESHIFT);

    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        vertex_t *v = po->segs[i]->vertex1;
        po->prevPts[i].x = v->x;
        po->prevPts[i].y = v->y;
        const fixed_t ox = po->originalPts[i].x;
        const fixed_t oy = po->originalPts[i].y;
        // Ordinary rotation about the start spot: at a quarter turn, a point 64 units east of it
        // lands about 64 units north of it.
        v->x = WrapAdd(WrapSub(FixedMul(ox, finecosine[an]), FixedMul(oy, finesine[an])), po->startSpot.x);
        v->y = WrapAdd(WrapAdd(FixedMul(oy, finecosine[an]), FixedMul(ox, finesine[an])), po->startSpot.y);

        v->rx = v->x;
        v->ry = v->y;
    }

    ++validcount;
    bool blocked = false;
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        seg_t *seg = po->segs[i];
        // Runs before the line's box is rebuilt and before the seg's angle changes. For a line not
        // yet updated, the test thus uses the box from before the turn, and the push uses the old
        // angle. Changing the order would change which things are hit and which way they go.
        if (CheckMobjBlocking(seg, po))
        {
            blocked = true;
        }
        if (seg->linedef->validcount != validcount)
        {
            UpdateSegBBox(seg);
            seg->linedef->validcount = validcount;
        }
        // Binary angles are unsigned and wrap round, so adding and later subtracting delta gives
        // back the exact old angle.
        seg->angle += delta;
        seg->renderangle += delta;
    }

    if (blocked)
    {
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            vertex_t *v = po->segs[i]->vertex1;
            v->x = v->rx = po->prevPts[i].x;
            v->y = v->ry = po->prevPts[i].y;
        }
        // The boxes were rebuilt for the turned points under the last stamp; a new one is needed
        // so that they are rebuilt from the restored points.
        ++validcount;
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            seg_t *seg = po->segs[i];
            if (seg->linedef->validcount != validcount)
            {
                UpdateSegBBox(seg);
                seg->linedef->validcount = validcount;
            }
            seg->angle -= delta;
            seg->renderangle -= delta;
        }
        LinkPolyobj(po);
        return false;
    }

    // Changes only after success, so a blocked turn starts again from the same angle next time.
    po->angle += delta;
    LinkPolyobj(po);
    // A delta of exactly half a turn is not interpolated; the polyobject is drawn at its new angle
    // at once.
    if (vid_uncapped_fps && interpolate && delta != ANG180)
    {
        for (int32_t i = 0; i < po->numsegs; ++i)
        {
            seg_t *seg = po->segs[i];
            seg->vertex1->rx = po->prevPts[i].x;
            seg->vertex1->ry = po->prevPts[i].y;
            // The drawn angle goes back together with the drawn points, so that the two agree
            // until the turn is drawn.
            seg->renderangle -= delta;
        }
        // Read as signed, a turn of more than 180 degrees becomes the shorter one the other way:
        // 0xC0000000, or 270 degrees, is stored as -90.
        po->remang = po->ticang = static_cast<int32_t>(delta);
    }
    return true;
}

// ---- Building ----

// Follows the chain of segs from (x, y) back to the start point, counting
// them or storing them from list on. A chain longer than the level's segs
// never closes.
static void IterFindPolySegs(fixed_t x, fixed_t y, seg_t **list)
{
    int32_t steps = 0;
    while (x != PolyStartX || y != PolyStartY)
    {
        seg_t *found = nullptr;
        // Once as many steps have been taken as the level has segs, the search is skipped; found
        // stays null and the error below ends the endless chain.
        if (steps++ < numsegs)
        {
            for (int32_t i = 0; i < numsegs; ++i)
            {
                // Neighbours are matched by position, and the first such seg in the level's list
                // is taken. Both passes search the same way and so find the same chain.
                if (segs[i].vertex1->x == x && segs[i].vertex1->y == y)
                {
                    found = &segs[i];
                    break;
                }
            }
        }
        if (found == nullptr)
        {
            I_Error("IterFindPolySegs:  Non-closed Polyobj located. (%s)\n",
                    P_MapLumpLabel(maplumpnum + ML_LINEDEFS));
        }
        // Without a list only the count goes up; with one, the caller must have made room for
        // everything the first pass counted.
        if (list == nullptr)
        {
            ++PolySegCount;
        }
        else
        {
            *list++ = found;
        }
        x = found->vertex2->x;
        y = found->vertex2->y;
    }
}

// Sound-sequence types above the table's polyobject range fall back to 0.
static int32_t SequenceType(uint8_t value)
{
    return value > 9 ? 0 : value;
}

// Finds the walls of one polyobject in either of two ways. A start line gives the first seg and
// the rest is followed round the outline; if there is none, the walls are the lines that carry the
// number and an order of their own.
static void SpawnPolyobj(int32_t index, int32_t number, bool crush)
{
    polyobj_t *po = &polyobjs[index];
    for (int32_t i = 0; i < numsegs; ++i)
    {
        line_t *line = segs[i].linedef;
        if (line->special != PO_LINE_START || line->args[0] != number)
        {
            continue;
        }
        if (po->segs != nullptr)
        {
            I_Error("SpawnPolyobj:  Polyobj %d already spawned. (%s)\n",
                    number, P_MapLumpLabel(maplumpnum + ML_THINGS));
        }
        // The marker has done its work; clearing it keeps the line from being taken for a start
        // line, or for a special, later.
        line->special = 0;
        line->args[0] = 0;
        // Starts at 1 for the start seg itself, which the chain search does not visit. For a
        // square, the search adds 3 and the total is 4.
        PolySegCount = 1;
        PolyStartX = segs[i].vertex1->x;
        PolyStartY = segs[i].vertex1->y;
        IterFindPolySegs(segs[i].vertex2->x, segs[i].vertex2->y, nullptr);
        po->numsegs = PolySegCount;
        po->segs = static_cast<seg_t **>(Z_Malloc(sizeof(seg_t *) * static_cast<size_t>(PolySegCount), PU_LEVEL, nullptr));
        po->segs[0] = &segs[i];
        IterFindPolySegs(segs[i].vertex2->x, segs[i].vertex2->y, po->segs + 1);
        po->tag = number;
        po->crush = crush;
        po->seqType = SequenceType(line->args[2]);
        return;
    }

    seg_t *found[PO_MAXPOLYSEGS];
    int32_t count = 0;
    // One round per order number, so the segs end up sorted by it. Segs of the same number stay in
    // the order of the level's list.
    for (int j = 1; j < PO_MAXPOLYSEGS; ++j)
    {
        const int32_t before = count;
        for (int32_t i = 0; i < numsegs; ++i)
        {
            const line_t *line = segs[i].linedef;
            if (line->special != PO_LINE_EXPLICIT || line->args[0] != number)
            {
                continue;
            }
            // Order numbers begin at 1, so a 0 means that the mapper left it out.
            if (line->args[1] == 0)
            {
                I_Error("SpawnPolyobj:  Explicit line missing order number (probably %d) in poly %d. (%s)\n", j + 1,
                        number, P_MapLumpLabel(maplumpnum + ML_LINEDEFS));
            }
            if (line->args[1] == j)
            {
                if (count >= PO_MAXPOLYSEGS)
                {
                    I_Error("SpawnPolyobj:  psIndex > PO_MAXPOLYSEGS (%s)\n",
                            P_MapLumpLabel(maplumpnum + ML_LINEDEFS));
                }
                found[count++] = &segs[i];
            }
        }
        // The markers are cleared in a second loop because a line may have several segs: clearing
        // it at the first one would hide the others from the collecting loop.
        bool left = false;
        for (int32_t i = 0; i < numsegs; ++i)
        {
            line_t *line = segs[i].linedef;
            if (line->special != PO_LINE_EXPLICIT || line->args[0] != number)
            {
                continue;
            }
            if (line->args[1] == j)
            {
                line->special = 0;
                line->args[0] = 0;
            }
            else
            {
                left = true;
            }
        }
        if (count == before && left)
        {
            I_Error("SpawnPolyobj:  Missing explicit line %d for poly %d (%s)\n",
                    j, number, P_MapLumpLabel(maplumpnum + ML_LINEDEFS));
        }
    }
    if (count == 0)
    {
        return;  // no walls: the anchor checks report it
    }
    po->numsegs = count;
    po->crush = crush;
    po->tag = number;
    po->segs = static_cast<seg_t **>(Z_Malloc(sizeof(seg_t *) * static_cast<size_t>(count), PU_LEVEL, nullptr));
    std::copy(found, found + count, po->segs);
    line_t *first = po->segs[0]->linedef;
    // The order number takes up args[1] on these lines, so the mirror and the sound sequence sit
    // one place later than on a start line. Copying the mirror back to args[1] puts it where
    // PO_MirrorOf reads it.
    po->seqType = SequenceType(first->args[3]);
    first->args[1] = first->args[2];
}

static void TranslateToStartSpot(int32_t number, fixed_t anchorX, fixed_t anchorY)
{
    polyobj_t *po = PO_FindByNumber(number);
    if (po == nullptr)
    {
        I_Error("TranslateToStartSpot:  Unable to match polyobj tag: %d (%s)\n",
                number, P_MapLumpLabel(maplumpnum + ML_THINGS));
    }
    // Without walls there is no point to shift, and the average further down would divide by zero.
    if (po->segs == nullptr)
    {
        I_Error("TranslateToStartSpot:  Anchor point located without a StartSpot point: %d (%s)\n",
                number, P_MapLumpLabel(maplumpnum + ML_THINGS));
    }
    const size_t bytes = sizeof(vertex_t) * static_cast<size_t>(po->numsegs);
    po->originalPts = static_cast<vertex_t *>(Z_Malloc(bytes, PU_LEVEL, nullptr));
    po->prevPts = static_cast<vertex_t *>(Z_Malloc(bytes, PU_LEVEL, nullptr));
    memset(static_cast<void *>(po->originalPts), 0, bytes);
    memset(static_cast<void *>(po->prevPts), 0, bytes);
    // The walls are drawn around the anchor and belong at the start spot. With the anchor at x 512
    // and the spot at 128, the delta is 384; a vertex at 520 goes to 136 and is stored as 8 in
    // originalPts.
    const fixed_t deltaX = anchorX - po->startSpot.x;
    const fixed_t deltaY = anchorY - po->startSpot.y;

    ++validcount;
    int64_t sumX = 0;
    int64_t sumY = 0;
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        seg_t *seg = po->segs[i];
        line_t *line = seg->linedef;
        if (line->validcount != validcount)
        {
            line->bbox[BOXTOP] -= deltaY;
            line->bbox[BOXBOTTOM] -= deltaY;
            line->bbox[BOXLEFT] -= deltaX;
            line->bbox[BOXRIGHT] -= deltaX;
            line->validcount = validcount;
        }
        vertex_t *v = seg->vertex1;
        // Shared vertexes are shifted at their first seg only, but every seg still records its own
        // relative point below.
        if (!VertexSeenBefore(po, i))
        {
            v->x -= deltaX;
            v->y -= deltaY;
            v->rx -= deltaX;
            v->ry -= deltaY;
        }
        // Summed in whole map units and 64 bits, so that large coordinates cannot overflow the
        // total.
        sumX += v->x >> FRACBITS;
        sumY += v->y >> FRACBITS;
        po->originalPts[i].x = v->x - po->startSpot.x;
        po->originalPts[i].y = v->y - po->startSpot.y;
    }
    const fixed_t centreX = static_cast<fixed_t>(sumX / po->numsegs) << FRACBITS;
    const fixed_t centreY = static_cast<fixed_t>(sumY / po->numsegs) << FRACBITS;
    // The average of the start points, after the shift, picks the subsector that holds the
    // polyobject. A subsector has a single poly pointer, so a second polyobject there is fatal.
    subsector_t *sub = R_PointInSubsector(centreX, centreY);
    if (sub->poly != nullptr)
    {
        I_Error("PO_TranslateToStartSpot:  Multiple polyobjs in a single subsector. (%s)\n",
                P_MapLumpLabel(maplumpnum + ML_THINGS));
    }
    sub->poly = po;
}

// Puts a little-endian 16-bit field together byte by byte, whatever the machine's own byte order;
// the cast restores the sign, so 0xFF 0xFF is -1.
static int16_t ThingField(const uint8_t *record, int offset)
{
    return static_cast<int16_t>(static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8)));
}

void PO_Init(int32_t lump)
{
    // The null checks on segs and originalPts, here and in the functions above, count on records
    // that start out zeroed.
    polyobjs = P_LevelTableOf<polyobj_t>(static_cast<uint64_t>(std::max(po_NumPolyobjs, 0)), lump);

    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    // A map thing record takes 20 bytes. The offsets used below are 2 and 4 for x and y, 8 for the
    // angle, which holds the polyobject number here, and 10 for the type.
    const int32_t count = W_LumpLength(lump) / 20;
    int32_t index = 0;
    for (int32_t t = 0; t < count; ++t)
    {
        const uint8_t *thing = data + t * 20;
        const int type = ThingField(thing, 10);
        // Start spots beyond the announced count are passed over, so the table cannot overrun.
        if ((type == PO_SPAWN_TYPE || type == PO_SPAWNCRUSH_TYPE) && index < po_NumPolyobjs)
        {
            polyobj_t *po = &polyobjs[index];
            po->startSpot.x = ThingField(thing, 2) * FRACUNIT;
            po->startSpot.y = ThingField(thing, 4) * FRACUNIT;
            SpawnPolyobj(index, ThingField(thing, 8), type == PO_SPAWNCRUSH_TYPE);
            ++index;
        }
    }
    // Anchors need a pass of their own, since an anchor may stand before its start spot in the
    // lump.
    for (int32_t t = 0; t < count; ++t)
    {
        const uint8_t *thing = data + t * 20;
        if (ThingField(thing, 10) == PO_ANCHOR_TYPE)
        {
            TranslateToStartSpot(ThingField(thing, 8), ThingField(thing, 2) * FRACUNIT,
                                 ThingField(thing, 4) * FRACUNIT);
        }
    }
    W_ReleaseLumpNum(lump);
    for (int32_t i = 0; i < po_NumPolyobjs; ++i)
    {
        // Only TranslateToStartSpot allocates these points, so a null here means that no anchor
        // named this polyobject.
        if (polyobjs[i].originalPts == nullptr)
        {
            I_Error("PO_Init:  StartSpot located without an Anchor point: %d (%s)\n",
                    polyobjs[i].tag, P_MapLumpLabel(maplumpnum + ML_THINGS));
        }
    }

    PolyBlockMap = P_LevelTableOf<polyblock_t *>(
        static_cast<uint64_t>(bmapwidth > 0 && bmapheight > 0 ? static_cast<int64_t>(bmapwidth) * bmapheight : 0),
        lump);
    // Linking comes last: it needs both the cell table and the walls at their final places.
    for (int32_t i = 0; i < po_NumPolyobjs; ++i)
    {
        LinkPolyobj(&polyobjs[i]);
    }
}
