// Drawing positions of moving polyobjects and scrolling walls between
// tics (see p_interp.h).
// Depends on: the world types, the polyobject list (po_man), the scroller
// list (p_anim), the fine sine and cosine tables.

#include "p_interp.h"

#include "p_anim.h"
#include "p_world.h"
#include "po_man.h"
#include "tables.h"

// Fraction and game tic of the previous call: the polyobjects advance by
// the time gone since then.
static fixed_t old_fractic;
static int32_t old_gametic;

// Moves the first vertex of each of the polyobject's segs by step along
// one axis; a vertex that starts an earlier seg too is moved only once.
static void MoveDrawnVertices(polyobj_t *po, fixed_t step, bool is_x)
{
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        vertex_t *v = po->segs[i]->vertex1;
        bool earlier = false;
        for (int32_t j = 0; j < i && !earlier; ++j)
        {
            earlier = po->segs[j]->vertex1 == v;
        }
        if (earlier)
        {
            continue;
        }
        fixed_t &drawn = is_x ? v->rx : v->ry;
        drawn = WrapAdd(drawn, step);
    }
}

// One axis of the remaining move: the step of d, no further than what is
// left.
static void MoveAxis(polyobj_t *po, int32_t &rem, int32_t speed, fixed_t d, bool is_x)
{
    if (rem == 0)
    {
        return;
    }
    int32_t step = static_cast<int32_t>((static_cast<int64_t>(speed) * d) >> FRACBITS);
    const int32_t left = WrapSub(rem, step);
    if ((left ^ rem) < 0)
    {
        step = rem;
        rem = 0;
    }
    else
    {
        rem = left;
    }
    MoveDrawnVertices(po, step, is_x);
}

static void TurnPolyobj(polyobj_t *po, fixed_t d)
{
    if (po->remang == 0)
    {
        return;
    }
    const angle_t speed = static_cast<angle_t>(po->ticang);
    const bool negative = speed >= 0xC0000000u;
    const double magnitude = negative ? static_cast<double>(0u - speed) : static_cast<double>(speed);
    angle_t step = static_cast<angle_t>(static_cast<int64_t>(magnitude * d / 65536.0));
    if (negative)
    {
        step = 0u - step;
    }
    const angle_t a = static_cast<angle_t>(po->remang);
    const bool reaches = negative ? static_cast<int32_t>(step) <= static_cast<int32_t>(a)
                                  : static_cast<int32_t>(step) >= static_cast<int32_t>(a);
    if (reaches)
    {
        step = a;
    }
    const angle_t drawangle = po->angle + step - a;
    const fixed_t c = finecosine[drawangle >> ANGLETOFINESHIFT];
    const fixed_t s = finesine[drawangle >> ANGLETOFINESHIFT];
    for (int32_t i = 0; i < po->numsegs; ++i)
    {
        seg_t *seg = po->segs[i];
        const vertex_t &base = po->originalPts[i];
        const fixed_t turned_x = static_cast<fixed_t>(((static_cast<int64_t>(base.x) * c) >> FRACBITS) -
                                                      ((static_cast<int64_t>(base.y) * s) >> FRACBITS));
        const fixed_t turned_y = static_cast<fixed_t>(((static_cast<int64_t>(base.y) * c) >> FRACBITS) +
                                                      ((static_cast<int64_t>(base.x) * s) >> FRACBITS));
        seg->vertex1->rx = WrapAdd(po->startSpot.x, turned_x);
        seg->vertex1->ry = WrapAdd(po->startSpot.y, turned_y);

        seg->renderangle += step;
    }
    po->remang = static_cast<int32_t>(a - step);
}

void P_InterpolatePolyobjs(fixed_t fraction, int32_t tic)
{
    fixed_t d;
    if (fraction < old_fractic)
    {
        d = fraction;  // a new tic began since the previous frame
    }
    else if (old_gametic < tic)
    {
        d = 0;
    }
    else
    {
        d = fraction - old_fractic;
    }
    old_fractic = fraction;
    old_gametic = tic;

    for (int32_t p = 0; p < po_NumPolyobjs; ++p)
    {
        polyobj_t *po = &polyobjs[p];
        MoveAxis(po, po->remx, po->ticx, d, true);
        MoveAxis(po, po->remy, po->ticy, d, false);
        TurnPolyobj(po, d);
    }
}

void P_InterpolateScrollingWalls(fixed_t fraction)
{
    for (int i = 0; i < numlinespecials; ++i)
    {
        const line_t *line = linespeciallist[i];
        if (line == nullptr || line->special < 100 || line->special > 103 || line->sidenum[0] == NO_SIDE_NUM ||
            line->sidenum[0] >= numsides)
        {
            continue;
        }
        side_t *side = &sides[line->sidenum[0]];
        // The scroller steps args[0] << 10 a tic: the fraction of that step
        // in 64 bits, so that speeds below one whole unit a tic move too.
        const fixed_t s = static_cast<fixed_t>(((static_cast<int64_t>(line->args[0]) << 10) * fraction) >> FRACBITS);
        switch (line->special)
        {
        case 100:
            side->textureoffset = WrapAdd(side->scrollx, s);
            break;
        case 101:
            side->textureoffset = WrapSub(side->scrollx, s);
            break;
        case 102:
            side->rowoffset = WrapAdd(side->scrolly, s);
            break;
        default:
            side->rowoffset = WrapSub(side->scrolly, s);
            break;
        }
    }
}
