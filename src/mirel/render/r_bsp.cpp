// BSP walk and line clipping of the Mirel view.
// Depends on: the world records, view geometry (point-to-angle, the side rule),
// the planes (r_plane), sprite collection (r_things), wall ranges (r_segs), the
// frame clock and the automap state, the options as the frame being drawn sees
// them (r_drawopts).

#include "r_bsp.h"

#include <cstring>

#include "am_map.h"
#include "d_loop.h"
#include "d_view.h"
#include "i_system.h"
#include "r_data.h"
#include "r_drawopts.h"
#include "r_geom.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"

// Walls are drawn nearest first, and this array carries what they hide from one step of the walk
// to the next. R_ClipWallSegment marks columns behind solid walls, R_CheckBBox reads the marks to
// drop whole subtrees, and later segments are cut to the columns still open. Subsector() sets the
// front sector and planes before its segments are added, and R_AddLine sets the current segment
// before its visible runs are stored.
uint8_t solidcol[SOLIDCOLS];

seg_t *curline;
sector_t *frontsector;
sector_t *backsector;
line_t *linedef;
visplane_t *floorplane;
visplane_t *ceilingplane;

// A tree deeper than this is malformed (a cycle); balanced trees of the
// largest maps stay far below it.
constexpr int MAX_BSP_DEPTH = 4096;

// Box corners by view position ((row << 2) + column): x1, y1, x2, y2 as
// indexes into top 0, bottom 1, left 2, right 3.
static constexpr int checkcoord[12][4] = {
    {3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0}, {2, 0, 2, 1}, {0, 0, 0, 0},
    {3, 1, 3, 0}, {0, 0, 0, 0}, {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}, {0, 0, 0, 0},
};

// True when the automap covers the view. Subsector() then collects no sprites, though it still
// processes the walls.
static bool MapWithoutOverlay()
{
    return automapactive && !automap_overlay;
}

// Has to run before each frame's walk; marks left from the last frame would hide everything behind
// its walls.
void R_ClearClipSegs()
{
    memset(solidcol, 0, sizeof(solidcol));
}

void R_SectorDrawHeights(sector_t *sector)
{
    // Interpolates only if the old heights were saved for the tic just before this one; older
    // values would make the sector jump. The sector must also have a mover attached.
    if (frame_uncapped_fps() && sector->oldgametic == gametic - 1 && sector->specialdata != nullptr)
    {
        sector->interpfloorheight = sector->floorheight;
        sector->interpceilingheight = sector->ceilingheight;
        if (sector->floorheight != sector->oldfloorheight)
        {
            // Moves from the old height towards the new one by the elapsed part of the tic. From
            // floor 0 to 8 units with fractionaltic at half of FRACUNIT, the result is 4 units.
            // The product needs 64 bits before the shift.
            sector->interpfloorheight =
                sector->oldfloorheight +
                static_cast<fixed_t>((static_cast<int64_t>(sector->floorheight - sector->oldfloorheight) *
                                      fractionaltic) >> FRACBITS);
        }
        if (sector->ceilingheight != sector->oldceilingheight)
        {
            sector->interpceilingheight =
                sector->oldceilingheight +
                static_cast<fixed_t>((static_cast<int64_t>(sector->ceilingheight - sector->oldceilingheight) *
                                      fractionaltic) >> FRACBITS);
        }
    }
    else
    {
        sector->interpfloorheight = sector->floorheight;
        sector->interpceilingheight = sector->ceilingheight;
    }
}

// Alternates between skipping closed columns and storing open runs; last itself is excluded. For
// columns 10 to 20 with 13 to 15 closed, it stores 10 to 12, then 16 to 19. An empty range does
// nothing.
void R_ClipWallSegment(int first, int last, int solid)
{
    while (first < last)
    {
        if (solidcol[first])
        {
            const void *open = memchr(solidcol + first, 0, static_cast<size_t>(last - first));
            if (open == nullptr)
            {
                return;
            }
            first = static_cast<int>(static_cast<const uint8_t *>(open) - solidcol);
        }
        else
        {
            const void *closed = memchr(solidcol + first, 1, static_cast<size_t>(last - first));
            const int to = closed == nullptr ? last : static_cast<int>(static_cast<const uint8_t *>(closed) - solidcol);
            R_StoreWallRange(first, to - 1);
            if (solid)
            {
                // Marks the run only after it has been stored. A portal or masked line leaves its
                // columns open, so that farther walls still show through it.
                memset(solidcol + first, 1, static_cast<size_t>(to - first));
            }
            first = to;
        }
    }
}

// The classification of a two-sided line with the current drawing heights.
static int32_t ClassifyLine(const line_t *line, const sector_t *front, const sector_t *back, const side_t *side)
{
    if (!(line->flags & ML_TWOSIDED))
    {
        return RF_SOLID;
    }
    const fixed_t f = front->interpfloorheight;
    const fixed_t c = front->interpceilingheight;
    const fixed_t bf = back->interpfloorheight;
    const fixed_t bc = back->interpceilingheight;
    // No gap is left between the two sectors: the back ceiling is at or below the front floor, or
    // the back floor is at or above the front ceiling.
    if (bc <= f || bf >= c)
    {
        return RF_SOLID;
    }
    // The back sector is shut at a height inside the front opening. It counts as solid only if the
    // textures needed to cover it exist: with f = 0, c = 128 and bf = bc = 64, both the upper and
    // the lower one. Two sky ceilings also keep the line open.
    if (bc <= bf && side->toptexture != 0 && !(f < bf && side->bottomtexture == 0) &&
        !(front->ceilingpic == skyflatnum && back->ceilingpic == skyflatnum))
    {
        return RF_SOLID;
    }
    // Nothing changes across the line and it has no middle texture, so there is nothing to draw. A
    // difference in light, colbank or special alone is enough to keep it, since the planes on the
    // two sides then differ.
    if (bf == f && bc == c && side->midtexture == 0 && back->floorpic == front->floorpic &&
        back->ceilingpic == front->ceilingpic && back->lightlevel == front->lightlevel &&
        back->colbank == front->colbank && back->special == front->special)
    {
        return RF_SKIP;
    }
    return RF_PORTAL;
}

void R_AddLine(seg_t *seg)
{
    curline = seg;
    angle_t angle1 = R_PointToAngleBrisko(seg->vertex1->rx, seg->vertex1->ry);
    angle_t angle2 = R_PointToAngleBrisko(seg->vertex2->rx, seg->vertex2->ry);
    const angle_t span = angle1 - angle2;
    // The span is unsigned and wraps, so a half turn or more reads as negative: the end points run
    // the wrong way round for a front view.
    if (static_cast<int32_t>(span) < 0)
    {
        return;  // seen from behind
    }

    angle_t a = angle1 - viewangle;
    angle_t b = angle2 - viewangle;
    const angle_t c = clipangle;
    angle_t t = a + c;
    // The unsigned sum tests both sides of the view at once. With clipangle at 45 degrees and ends
    // at 60 and 20, t is 105, above 90; the excess of 15 is less than the span of 40, so the
    // segment is partly visible and its left end moves to 45. An excess of at least the span means
    // it is wholly outside.
    if (t > 2 * c)
    {
        t -= 2 * c;
        if (t >= span)
        {
            return;
        }
        a = c;
    }
    t = c - b;
    if (t > 2 * c)
    {
        t -= 2 * c;
        if (t >= span)
        {
            return;
        }
        b = 0u - c;
    }

    const int x1 = viewangletox[(a + ANG90) >> ANGLETOFINESHIFT];
    const int x2 = viewangletox[(b + ANG90) >> ANGLETOFINESHIFT];
    // A segment that falls between two column edges covers no column.
    if (x1 >= x2)
    {
        return;
    }

    backsector = seg->backsector;
    if (backsector == nullptr)
    {
        R_ClipWallSegment(x1, x2, 1);
        return;
    }
    // Must come before the classification, which compares the drawing heights of both sectors; the
    // front ones were set in Subsector().
    R_SectorDrawHeights(backsector);

    linedef = seg->linedef;
    // The result is kept in the line for the rest of the tic, so its other segments reuse it
    // without classifying again.
    if (linedef->rendertic != gametic)
    {
        linedef->renderflags = ClassifyLine(linedef, frontsector, backsector, seg->sidedef);
        linedef->rendertic = gametic;
    }
    if (linedef->renderflags == RF_SKIP)
    {
        return;
    }
    R_ClipWallSegment(x1, x2, linedef->renderflags == RF_SOLID);
}

int R_CheckBBox(const fixed_t *box)
{
    int boxx;
    int boxy;
    if (viewx <= box[BOXLEFT])
    {
        boxx = 0;
    }
    else if (viewx < box[BOXRIGHT])
    {
        boxx = 1;
    }
    else
    {
        boxx = 2;
    }
    if (viewy >= box[BOXTOP])
    {
        boxy = 0;
    }
    else if (viewy > box[BOXBOTTOM])
    {
        boxy = 1;
    }
    else
    {
        boxy = 2;
    }
    const int boxpos = (boxy << 2) + boxx;
    // Position 5 is the middle row and column, so the view point is inside the box and the box
    // cannot be ruled out.
    if (boxpos == 5)
    {
        return 1;
    }

    // Picks the two corners that bound the box as seen from here. From above and to the left,
    // position 0, they are right/top and left/bottom.
    const int *corner = checkcoord[boxpos];
    angle_t angle1 = R_PointToAngleBrisko(box[corner[0]], box[corner[1]]) - viewangle;
    angle_t angle2 = R_PointToAngleBrisko(box[corner[2]], box[corner[3]]) - viewangle;

    // The box reaches across the direction straight behind the viewer, where signed angles jump
    // from 180 to -180. The end that wrapped is moved to the near side of the jump: -170 and 60
    // become just under 180 and 60, while 20 and 170 become 20 and -180.
    if (static_cast<int32_t>(angle1) < static_cast<int32_t>(angle2))
    {
        if (angle1 >= 0x80000000u && angle1 < 0xC0000000u)
        {
            angle1 = 0x7FFFFFFFu;
        }
        else
        {
            angle2 = 0x80000000u;
        }
    }
    const int32_t clip = static_cast<int32_t>(clipangle);
    // The whole box lies to the left or to the right of the view.
    if (static_cast<int32_t>(angle2) >= clip || static_cast<int32_t>(angle1) <= -clip)
    {
        return 0;
    }
    if (static_cast<int32_t>(angle1) > clip)
    {
        angle1 = clipangle;
    }
    if (static_cast<int32_t>(angle2) < -clip)
    {
        angle2 = 0u - clipangle;
    }

    const int sx1 = viewangletox[(angle1 + ANG90) >> ANGLETOFINESHIFT];
    const int sx2 = viewangletox[(angle2 + ANG90) >> ANGLETOFINESHIFT];
    if (sx1 == sx2)
    {
        return 0;
    }
    if (sx2 < sx1)
    {
        return 0;
    }
    // One open column is enough. The range excludes sx2, and the tests above ensure that it is not
    // empty.
    return memchr(solidcol + sx1, 0, static_cast<size_t>(sx2 - sx1)) != nullptr;
}

// A leaf: its planes, its sector's sprites and its segments.
static void Subsector(int32_t number, int draw)
{
    if (number < 0 || number >= numsubsectors)
    {
        I_Error("R_Subsector: ss %i with numss = %i", number, numsubsectors);
    }
    subsector_t *sub = &subsectors[number];
    frontsector = sub->sector;
    R_SectorDrawHeights(frontsector);

    if (draw)
    {
        // A floor at or above the eye cannot be seen from above, so it gets no plane; the same
        // holds for a ceiling at or below the eye, except for sky, which is always given one.
        floorplane = frontsector->interpfloorheight < viewz
                         ? R_FindPlane(frontsector->interpfloorheight, frontsector->floorpic,
                                       frontsector->lightlevel, frontsector->colbank, frontsector->special)
                         : nullptr;
        ceilingplane = frontsector->interpceilingheight > viewz || frontsector->ceilingpic == skyflatnum
                           ? R_FindPlane(frontsector->interpceilingheight, frontsector->ceilingpic,
                                         frontsector->lightlevel, frontsector->colbank, 0)
                           : nullptr;
    }
    else
    {
        floorplane = nullptr;
        ceilingplane = nullptr;
        // In a sprites-only visit, a sector already handled in this walk has nothing more to give.
        if (frontsector->validcount == validcount)
        {
            return;
        }
    }

    // One sector may be split over many leaves; the validcount mark makes its sprites be added
    // once only.
    if (frontsector->validcount != validcount && !MapWithoutOverlay())
    {
        frontsector->validcount = validcount;
        R_AddSprites(frontsector);
    }
    if (!draw)
    {
        return;
    }

    // Polyobject segments go before the leaf's own walls because they stand inside the leaf and
    // can hide those walls.
    if (sub->poly != nullptr)
    {
        for (int32_t i = 0; i < sub->poly->numsegs; ++i)
        {
            R_AddLine(sub->poly->segs[i]);
        }
    }
    // The level set-up checks that every subsector's segs lie in the table;
    // the bound here keeps a table built by other means from being overread.
    const int64_t first = sub->firstline;
    // Held in 64 bits so that the sum in the check below cannot overflow.
    const int64_t count = sub->numlines;
    if (first < 0 || count < 0 || first + count > numsegs)
    {
        I_Error("R_Subsector: ss %i has segs %lli to %lli of %i", number, static_cast<long long>(first),
                static_cast<long long>(first + count - 1), numsegs);
    }
    for (int64_t i = 0; i < count; ++i)
    {
        R_AddLine(&segs[first + i]);
    }
}

int R_PointOnSide(fixed_t x, fixed_t y, fixed_t lx, fixed_t ly, fixed_t ldx, fixed_t ldy)
{
    // For a vertical line the side follows from x alone. With ldy > 0, a point to the left or
    // exactly on the line is on side 1.
    if (ldx == 0)
    {
        return x <= lx ? ldy > 0 : ldy < 0;
    }
    if (ldy == 0)
    {
        return y <= ly ? ldx < 0 : ldx > 0;
    }
    // Subtracting as unsigned lets far-apart coordinates wrap instead of overflowing a signed
    // value.
    const fixed_t dx = static_cast<fixed_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(lx));
    const fixed_t dy = static_cast<fixed_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(ly));
    // When the two cross products would have opposite signs, the signs alone decide and no
    // multiplication is needed.
    if ((static_cast<uint32_t>(ldy) ^ static_cast<uint32_t>(ldx) ^ static_cast<uint32_t>(dx) ^
         static_cast<uint32_t>(dy)) &
        0x80000000u)
    {
        return ((static_cast<uint32_t>(ldy) ^ static_cast<uint32_t>(dx)) & 0x80000000u) != 0;
    }
    const int64_t left = (static_cast<int64_t>(ldy >> FRACBITS) * dx) >> FRACBITS;
    const int64_t right = (static_cast<int64_t>(dy) * (ldx >> FRACBITS)) >> FRACBITS;
    // A tie counts as side 1. For a line from (0, 0) with direction (64, 64), the point (10, 20)
    // gives left 640 and right 1280, so side 1; (20, 10) gives side 0.
    return right >= left;
}

// The side of the node's partition the view point is on.
static int ViewSide(const node_t *node)
{
    return R_PointOnSide(viewx, viewy, node->x, node->y, node->dx, node->dy);
}

// Recurses into the near child and loops on to the far one. Both steps add to depth, so a cycle
// through either child reaches the limit instead of running forever.
static void Walk(int32_t number, int draw, int depth)
{
    if (depth > MAX_BSP_DEPTH)
    {
        I_Error("R_RenderBSPNode: the node tree is deeper than %i (a cycle?)", MAX_BSP_DEPTH);
    }
    while (number >= 0)
    {
        if (number >= numnodes)
        {
            I_Error("R_RenderBSPNode: node %i with numnodes = %i", number, numnodes);
        }
        const node_t *node = &nodes[number];
        const int side = ViewSide(node);
        // The near side must be finished first, because the box test below relies on the columns
        // its walls have closed.
        Walk(node->children[side], draw, depth + 1);

        const fixed_t *box = node->bbox[side ^ 1];
        if (!R_CheckBBox(box))
        {
            // The values follow the index order top, bottom, left, right that R_CheckBBox expects.
            // The margin is for sprites that reach out of their sector's box into view.
            const fixed_t grown[4] = {box[BOXTOP] + 32 * FRACUNIT, box[BOXBOTTOM] - 32 * FRACUNIT,
                                      box[BOXLEFT] - 32 * FRACUNIT, box[BOXRIGHT] + 32 * FRACUNIT};
            if (!R_CheckBBox(grown))
            {
                return;
            }
            // Stays 0 for the rest of this far subtree, including the near children reached from
            // it, so no walls or planes are added there.
            draw = 0;
        }
        number = node->children[side ^ 1];
        if (++depth > MAX_BSP_DEPTH)
        {
            I_Error("R_RenderBSPNode: the node tree is deeper than %i (a cycle?)", MAX_BSP_DEPTH);
        }
    }
    // The loop ends on a negative number, which marks a leaf. Clearing the flag leaves the
    // subsector index, and Subsector() checks its range.
    Subsector(number == -1 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(number) & ~NF_SUBSECTOR), draw);
}

// Call after R_ClearClipSegs and with validcount advanced for the new walk, or sectors marked by
// an earlier one lose their sprites.
void R_RenderBSPNodeRecursive(int32_t number, int draw)
{
    Walk(number, draw, 0);
}
