// BSP walk: front-to-back traversal with bounding-box occlusion against
// solidcol, per-frame sector height interpolation and seg clipping to the
// field of view.
// Depends on: r_main (view values, angle routines, view tables), r_segs,
// the level data.

#include "r_bsp.h"

#include <cstring>
#include <vector>

#include "d_display.h"
#include "d_loop.h"
#include "i_system.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"

// Walks the BSP tree from the eye outwards and turns the segs it reaches into column ranges for
// the wall code. R_RenderBSPNode descends to the nearest leaf, Subsector prepares that leaf's
// sector and planes, and AddLine clips each of its segs to the view. Far subtrees are dropped when
// CheckBBox finds their box out of view or all its columns marked in solidcol, which this code
// only reads. Data passes between the steps through the globals below, so sector heights and
// planes must be set before the segs are added.
uint8_t solidcol[MAXWIDTH];

sector_t *frontsector;
sector_t *backsector;
seg_t *curline;
line_t *linedef;
side_t *sidedef;

visplane_t *floorplane;
visplane_t *ceilingplane;

// Box corner indexes (top, bottom, left, right) of the two corners that
// bound a box seen from each of the nine eye positions around it.
static constexpr int checkcoord[12][4] = {
    {3, 0, 2, 1}, {3, 0, 2, 0}, {3, 1, 2, 0}, {0, 0, 0, 0},
    {2, 0, 2, 1}, {0, 0, 0, 0}, {3, 1, 3, 0}, {0, 0, 0, 0},
    {2, 0, 3, 1}, {2, 1, 3, 1}, {2, 1, 3, 0}, {0, 0, 0, 0},
};

// Widens the difference to 64 bits, since two fixed_t values can lie further apart than 32 bits
// hold. With fractionaltic 0x8000, going from 0 to 0x80000 gives 0x40000, half way.
static fixed_t Lerp16(fixed_t from, fixed_t to)
{
    if (from == to)
    {
        return to;
    }
    const int64_t d = static_cast<int64_t>(to) - from;
    return static_cast<fixed_t>(from + ((d * fractionaltic) >> 16));
}

fixed_t R_InterpolatedFloorHeight(const sector_t *sector)
{
    // The old heights count only when they were stored for the tic just before gametic; older ones
    // would make a sector jump.
    if (R_InterpolateFrames() && sector->old_gametic == gametic - 1 && sector->special_data != nullptr)
    {
        return Lerp16(sector->old_floor_height, sector->floor_height);
    }
    return sector->floor_height;
}

void R_InterpolateSectorHeights(sector_t *sector)
{
    // This test must match the one in R_InterpolatedFloorHeight, or the two would disagree about
    // the same floor.
    if (R_InterpolateFrames() && sector->old_gametic == gametic - 1 && sector->special_data != nullptr)
    {
        sector->interp_floor_height = Lerp16(sector->old_floor_height, sector->floor_height);
        sector->interp_ceiling_height = Lerp16(sector->old_ceiling_height, sector->ceiling_height);
    }
    else
    {
        sector->interp_floor_height = sector->floor_height;
        sector->interp_ceiling_height = sector->ceiling_height;
    }
}

// True when some column of sx1 .. sx2 - 1 is still open.
static bool AnyOpen(int sx1, int sx2)
{
    // The order test comes first because a negative difference cast to size_t would become a huge
    // length.
    return sx1 < sx2 && std::memchr(solidcol + sx1, 0, static_cast<size_t>(sx2 - sx1)) != nullptr;
}

static bool CheckBBox(const fixed_t *bspcoord)
{
    // Adds in unsigned arithmetic, so a box near the edge of the coordinate range wraps instead of
    // causing signed overflow. 0x200000 is 32 map units.
    const auto grow = [](fixed_t v, int32_t d) {
        return static_cast<fixed_t>(static_cast<uint32_t>(v) + static_cast<uint32_t>(d));
    };
    fixed_t box[4];
    box[BOXTOP] = grow(bspcoord[BOXTOP], 0x200000);
    box[BOXBOTTOM] = grow(bspcoord[BOXBOTTOM], -0x200000);
    box[BOXLEFT] = grow(bspcoord[BOXLEFT], -0x200000);
    box[BOXRIGHT] = grow(bspcoord[BOXRIGHT], 0x200000);

    const int boxx = viewx <= box[BOXLEFT] ? 0 : viewx < box[BOXRIGHT] ? 1 : 2;
    const int boxy = viewy >= box[BOXTOP] ? 0 : viewy > box[BOXBOTTOM] ? 1 : 2;
    // Row times four plus column: an eye above and to the right gives 2, whose corners are
    // right-bottom and left-top. Position 5 is inside the box, where no pair of corners bounds it.
    const int boxpos = (boxy << 2) + boxx;
    if (boxpos == 5)
    {
        return true;
    }

    const int *c = checkcoord[boxpos];
    // As signed values relative to the view direction, angles left of centre are positive and
    // those right of it negative.
    const int32_t a1 = static_cast<int32_t>(R_PointToAngleBrisko(box[c[0]], box[c[1]]) - viewangle);
    const int32_t a2 = static_cast<int32_t>(R_PointToAngleBrisko(box[c[2]], box[c[3]]) - viewangle);
    int32_t left;
    int32_t right;
    // The left corner normally has the larger angle; the reverse means the box reaches round
    // behind the eye and one angle has wrapped. If a1 is -170 degrees and a2 is 20, a1 really
    // stands for 190, so left becomes the maximum and is clamped to clipangle below. Otherwise the
    // right corner wrapped and gets the minimum.
    if (a1 < a2)
    {
        if (static_cast<uint32_t>(a1) + 0x80000000u < 0x40000000u)
        {
            left = INT32_MAX;
            right = a2;
        }
        else
        {
            left = a1;
            right = INT32_MIN;
        }
    }
    else
    {
        left = a1;
        right = a2;
    }
    const int32_t clip = static_cast<int32_t>(clipangle);
    if (right >= clip || left <= -clip)
    {
        return false;
    }
    if (left > clip)
    {
        left = clip;
    }
    if (right < -clip)
    {
        right = -clip;
    }
    // Adding ANG90 makes the clamped angle a non-negative table index.
    const int sx1 = viewangletox[(static_cast<uint32_t>(left) + ANG90) >> ANGLETOFINESHIFT];
    const int sx2 = viewangletox[(static_cast<uint32_t>(right) + ANG90) >> ANGLETOFINESHIFT];
    return AnyOpen(sx1, sx2);
}

// Reads linedef, frontsector and backsector, so the caller must have set them, with a non-null
// back sector and both sectors' interpolated heights up to date.
static int32_t ClassifyLine(const seg_t *seg)
{
    const sector_t *f = frontsector;
    const sector_t *b = backsector;
    const side_t *side = seg->side_def;
    if ((linedef->flags & ML_TWOSIDED) == 0)
    {
        return RL_CLOSED;
    }
    if (f->interp_floor_height >= b->interp_ceiling_height || f->interp_ceiling_height <= b->interp_floor_height)
    {
        return RL_CLOSED;
    }
    // A back sector with no height closes the view only if textures cover it: an upper one, and a
    // lower one where its floor is above the front floor. Without them the columns stay open, as
    // they do between two sky ceilings.
    if (b->interp_ceiling_height <= b->interp_floor_height && side->top_texture != 0
        && (f->interp_floor_height >= b->interp_floor_height || side->bottom_texture != 0)
        && !(f->ceiling_pic == skyflatnum && b->ceiling_pic == skyflatnum))
    {
        return RL_CLOSED;
    }
    // With equal heights, flats, light and colour and no middle texture, the line leaves no
    // visible edge.
    if (f->interp_floor_height == b->interp_floor_height && f->interp_ceiling_height == b->interp_ceiling_height
        && f->floor_pic == b->floor_pic && f->ceiling_pic == b->ceiling_pic && f->light_level == b->light_level
        && f->color_bank == b->color_bank && side->mid_texture == 0)
    {
        return RL_EMPTY;
    }
    return 0;
}

static void AddLine(seg_t *line)
{
    curline = line;
    angle_t angle1 = R_PointToAngleBrisko(line->v1->draw_x, line->v1->draw_y);
    angle_t angle2 = R_PointToAngleBrisko(line->v2->draw_x, line->v2->draw_y);
    const angle_t span = angle1 - angle2;
    // Unsigned subtraction wraps for a seg seen from behind: ends at 80 and 100 degrees give 340,
    // not -20.
    if (span >= ANG180)
    {
        return;
    }
    angle1 -= viewangle;
    angle2 -= viewangle;
    const angle_t clip2 = 2 * clipangle;
    angle_t tspan = angle1 + clipangle;
    // One unsigned comparison catches an end outside either edge. With clipangle 45 and ends at 60
    // and 30, tspan is 105, 15 past the edge; the span of 30 is larger, so the seg is cut to 45.
    // Ends at 60 and 50 span only 10 and are dropped.
    if (tspan > clip2)
    {
        tspan -= clip2;
        if (tspan >= span)
        {
            return;
        }
        angle1 = clipangle;
    }
    tspan = clipangle - angle2;
    if (tspan > clip2)
    {
        tspan -= clip2;
        if (tspan >= span)
        {
            return;
        }
        angle2 = 0u - clipangle;
    }
    const int x1 = viewangletox[(angle1 + ANG90) >> ANGLETOFINESHIFT];
    const int x2 = viewangletox[(angle2 + ANG90) >> ANGLETOFINESHIFT];
    // The range excludes x2, so equal values cover no column.
    if (x1 >= x2)
    {
        return;
    }

    backsector = line->back_sector;
    linedef = line->line_def;
    sidedef = line->side_def;
    if (backsector == nullptr)
    {
        R_ClipWallSegment(x1, x2, 1);
        return;
    }
    // The walk may not have reached the back sector yet, so its heights are brought up to date
    // before the line is classified.
    R_InterpolateSectorHeights(backsector);
    if (linedef->r_validcount != gametic)
    {
        linedef->r_flags = ClassifyLine(line);
        linedef->r_validcount = gametic;
    }
    if (linedef->r_flags & RL_EMPTY)
    {
        return;
    }
    R_ClipWallSegment(x1, x2, linedef->r_flags & RL_CLOSED);
}

static void Subsector(int num)
{
    if (num < 0 || num >= numsubsectors)
    {
        I_Error("R_Subsector: ss %i with numss = %i", num, numsubsectors);
    }
    const subsector_t *sub = &subsectors[num];
    frontsector = sub->sector;
    R_InterpolateSectorHeights(frontsector);

    // A sky flat may be replaced by the sector's sky-transfer line.
    const auto planeflat = [](const sector_t *sec, int16_t pic) -> int32_t {
        return pic == skyflatnum && sec->sky < 0 ? sec->sky : pic;
    };
    // A floor level with or above the eye cannot be seen, so it gets no plane.
    if (frontsector->interp_floor_height < viewz)
    {
        floorplane = R_FindPlane(frontsector->interp_floor_height, planeflat(frontsector, frontsector->floor_pic),
                                 frontsector->light_level, frontsector->color_bank);
    }
    else
    {
        floorplane = nullptr;
    }
    // A sky ceiling keeps its plane even at or below eye level.
    if (frontsector->interp_ceiling_height > viewz || frontsector->ceiling_pic == skyflatnum)
    {
        ceilingplane = R_FindPlane(frontsector->interp_ceiling_height,
                                   planeflat(frontsector, frontsector->ceiling_pic), frontsector->light_level,
                                   frontsector->color_bank);
    }
    else
    {
        ceilingplane = nullptr;
    }

    R_AddSprites(frontsector);

    for (int i = 0; i < sub->seg_count; i++)
    {
        AddLine(&segs[sub->first_seg + i]);
    }
}

void R_RenderBSPNode(int bspnum)
{
    // Front to back: the child on the viewer's side first, then the other
    // one when its box can still be seen. The nodes whose far child is
    // still to be decided wait on an explicit stack, not the call stack,
    // so that a degenerate tree as deep as it has nodes cannot overflow it.
    struct pending_t
    {
        int node;
        int side;
    };
    // Static so that its storage is reused between calls; a nested call would clear the outer
    // walk's entries.
    static std::vector<pending_t> pending;
    pending.clear();

    for (;;)
    {
        while (bspnum >= 0)
        {
            const int side = R_PointOnSide(viewx, viewy, &nodes[bspnum]);
            pending.push_back({bspnum, side});
            bspnum = nodes[bspnum].children[side];
        }
        // -1 needs its own case: clearing its flag bit would leave a huge number that Subsector
        // rejects.
        Subsector(bspnum == -1 ? 0 : static_cast<int>(static_cast<uint32_t>(bspnum) & ~NF_SUBSECTOR));

        for (;;)
        {
            if (pending.empty())
            {
                return;
            }
            const pending_t next = pending.back();
            pending.pop_back();
            const node_t *bsp = &nodes[next.node];
            // Tested only after the whole near subtree is done, so that columns its walls have
            // closed can hide the far child.
            if (CheckBBox(bsp->bbox[next.side ^ 1]))
            {
                bspnum = bsp->children[next.side ^ 1];
                break;
            }
        }
    }
}
