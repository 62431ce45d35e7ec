// Movement and collision: the position check with its object and line
// tests, moves with their step, ceiling and drop-off limits and the
// crossing of special lines, the teleport move, wall sliding, sector height
// changes with crushing, and the emulation of the classic eight-entry
// table of touched special lines overflowing into the variables after it.
// Depends on: geometry, linking and traversal (p_maputl), the level and its
// blockmap (p_setup, p_bsp), map objects, damage and pickups (p_inter),
// line specials (p_spec), game sound, the random streams, the command
// line and the game core's globals.

#include "p_map.h"

#include <cstdio>
#include <cstdlib>

#include "d_iwad.h"
#include "i_system.h"
#include "info.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"

mobj_t *tmthing;
int32_t tmflags;
fixed_t tmx;
fixed_t tmy;
fixed_t tmbbox[4];
fixed_t tmfloorz;
fixed_t tmceilingz;
fixed_t tmdropoffz;
line_t *ceilingline;

int32_t floatok;

line_t **spechit;
int32_t numspechit;
int32_t spechit_max;

int32_t crushchange;
int32_t nofit;

mobj_t *slidemo;
line_t *bestslideline;
fixed_t bestslidefrac;
fixed_t tmxmove;
fixed_t tmymove;

int aud_crushed_corpse = 0;

// Sprite that crushed NOBLOOD objects show instead of gibs.
static constexpr int32_t SPRITE_CRUSHED_NOBLOOD = SPR_QRB1;

// ---- Special-line overflow emulation ----

// The classic table held 8 touched lines; entries 9 to 14 landed in the
// four box values, then crushchange and nofit. What was stored there was
// the address of the line record: an emulated base address plus the
// line's index times the classic record size.
static constexpr int32_t MAXSPECIALCROSS_ORIGINAL = 8;
static constexpr uint32_t SPECHIT_DEFAULT_BASE = 0x01C09C98;
static constexpr uint32_t LINE_RECORD_SIZE = 62;

// Chosen at the first overflow and kept for the run; 0 = not chosen yet.
static uint32_t spechit_base;

static uint32_t SpechitBase()
{
    if (spechit_base == 0)
    {
        const int p = M_CheckParmWithArgs("-spechit", 1);
        if (p > 0)
        {
            // Hexadecimal after "0x", octal after a leading 0, else decimal.
            spechit_base = static_cast<uint32_t>(strtoull(myargv[p + 1], nullptr, 0));
        }
        else
        {
            spechit_base = SPECHIT_DEFAULT_BASE;
        }
    }
    return spechit_base;
}

static void SpechitOverrun(const line_t *line)
{
    const uint32_t index = static_cast<uint32_t>(line - lines);
    const int32_t value = static_cast<int32_t>(SpechitBase() + index * LINE_RECORD_SIZE);

    switch (numspechit)
    {
    case 9:
    case 10:
    case 11:
    case 12:
        tmbbox[numspechit - 9] = value;
        break;
    case 13:
        crushchange = value;
        break;
    case 14:
        nofit = value;
        break;
    default:
        fprintf(stderr,
                "SpechitOverrun: Warning: unable to emulatean overrun where numspechit=%i\n",
                numspechit);
        break;
    }
}

static void AddSpecHit(line_t *line)
{
    if (numspechit >= spechit_max)
    {
        const int32_t capacity = spechit_max != 0 ? spechit_max * 2 : 20;
        spechit = static_cast<line_t **>(
            I_Realloc(spechit, static_cast<size_t>(capacity) * sizeof(*spechit)));
        spechit_max = capacity;
    }
    spechit[numspechit++] = line;

    if (numspechit > MAXSPECIALCROSS_ORIGINAL)
    {
        if (numspechit == MAXSPECIALCROSS_ORIGINAL + 1)
        {
            fprintf(stderr, "PIT_CheckLine: Triggered SPECHITS overflow!\n");
        }
        SpechitOverrun(line);
    }
}

// ---- Position check ----

// The globals of a new check of thing at (x, y), with the heights of the
// sector under the point.
static void BeginCheck(mobj_t *thing, fixed_t x, fixed_t y)
{
    tmthing = thing;
    tmflags = thing->flags;
    tmx = x;
    tmy = y;
    tmbbox[BOXTOP] = WrapAdd(y, thing->radius);
    tmbbox[BOXBOTTOM] = WrapSub(y, thing->radius);
    tmbbox[BOXRIGHT] = WrapAdd(x, thing->radius);
    tmbbox[BOXLEFT] = WrapSub(x, thing->radius);

    const subsector_t *ss = R_PointInSubsector(x, y);
    ceilingline = nullptr;
    tmfloorz = ss->sector->floor_height;
    tmdropoffz = tmfloorz;
    tmceilingz = ss->sector->ceiling_height;

    ++validcount;
    numspechit = 0;
}

// Blockmap cell range of the box widened by margin on every side.
struct cell_range_t
{
    int32_t xl, xh, yl, yh;
};

static cell_range_t BoxCells(fixed_t margin)
{
    return {WrapSub(WrapSub(tmbbox[BOXLEFT], bmaporgx), margin) >> MAPBLOCKSHIFT,
            WrapAdd(WrapSub(tmbbox[BOXRIGHT], bmaporgx), margin) >> MAPBLOCKSHIFT,
            WrapSub(WrapSub(tmbbox[BOXBOTTOM], bmaporgy), margin) >> MAPBLOCKSHIFT,
            WrapAdd(WrapSub(tmbbox[BOXTOP], bmaporgy), margin) >> MAPBLOCKSHIFT};
}

// Objects whose box can reach the checked box are at most MAXRADIUS beyond
// it, so the object search widens the box by that much.
static int32_t IterateThings(thing_iter_t func)
{
    const cell_range_t r = BoxCells(MAXRADIUS);
    for (int32_t bx = r.xl; bx <= r.xh; ++bx)
    {
        for (int32_t by = r.yl; by <= r.yh; ++by)
        {
            if (!P_BlockThingsIterator(bx, by, func))
            {
                return 0;
            }
        }
    }
    return 1;
}

int32_t PIT_CheckThing(mobj_t *thing)
{
    if (!(thing->flags & (MF_SOLID | MF_SPECIAL | MF_SHOOTABLE)))
    {
        return 1;
    }
    // A pickup may remove the thing; what it was decides the answer.
    const bool solid = (thing->flags & MF_SOLID) != 0;

    const fixed_t blockdist = WrapAdd(thing->radius, tmthing->radius);
    if (WrapAbs(WrapSub(thing->x, tmx)) >= blockdist ||
        WrapAbs(WrapSub(thing->y, tmy)) >= blockdist || thing == tmthing)
    {
        return 1;
    }

    if (tmthing->flags & MF_SKULLFLY)
    {
        const int32_t damage = WrapMul((P_Random() & 7) + 1, tmthing->info->damage);
        P_DamageMobj(thing, tmthing, tmthing, damage);
        tmthing->flags &= ~MF_SKULLFLY;
        tmthing->mom_x = 0;
        tmthing->mom_y = 0;
        tmthing->mom_z = 0;
        P_SetMobjState(tmthing, tmthing->info->spawn_state);
        return 0;
    }

    if (tmthing->flags & MF_MISSILE)
    {
        // Over or under it.
        if (tmthing->z > WrapAdd(thing->z, thing->height))
        {
            return 1;
        }
        if (WrapAdd(tmthing->z, tmthing->height) < thing->z)
        {
            return 1;
        }

        const mobj_t *shooter = tmthing->target;
        if (shooter != nullptr)
        {
            const bool same_kind =
                shooter->type == thing->type ||
                (shooter->type == MT_KNIGHT && thing->type == MT_BRUISER) ||
                (shooter->type == MT_BRUISER && thing->type == MT_KNIGHT);
            if (same_kind)
            {
                if (thing == shooter)
                {
                    return 1;
                }
                // Monsters do not hurt their own kind; players do.
                if (!deh_species_infighting && thing->type != MT_PLAYER)
                {
                    return 0;
                }
            }
        }

        if (!(thing->flags & MF_SHOOTABLE))
        {
            return !(thing->flags & MF_SOLID);
        }

        const int32_t damage = WrapMul((P_Random() & 7) + 1, tmthing->info->damage);
        P_DamageMobj(thing, tmthing, tmthing->target, damage);
        return 0;
    }

    if ((thing->flags & MF_SPECIAL) && (tmflags & MF_PICKUP))
    {
        P_TouchSpecialThing(thing, tmthing);
    }
    return !solid;
}

int32_t PIT_CheckLine(line_t *line)
{
    if (tmbbox[BOXRIGHT] <= line->bbox[BOXLEFT] || tmbbox[BOXLEFT] >= line->bbox[BOXRIGHT] ||
        tmbbox[BOXTOP] <= line->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] >= line->bbox[BOXTOP])
    {
        return 1;
    }
    if (P_BoxOnLineSide(tmbbox, line) != -1)
    {
        return 1;
    }

    // The box touches the line. A one-sided line blocks whichever way the
    // object moves, so one standing against it is not let through.
    if (line->back_sector == nullptr)
    {
        return 0;
    }
    if (!(tmthing->flags & MF_MISSILE))
    {
        if (line->flags & ML_BLOCKING)
        {
            return 0;
        }
        if ((line->flags & ML_BLOCKMONSTERS) && tmthing->player == nullptr)
        {
            return 0;
        }
    }

    P_CalcLineOpening(line);
    if (opentop < tmceilingz)
    {
        tmceilingz = opentop;
        ceilingline = line;
    }
    if (openbottom > tmfloorz)
    {
        tmfloorz = openbottom;
    }
    if (lowfloor < tmdropoffz)
    {
        tmdropoffz = lowfloor;
    }

    if (line->special != 0)
    {
        AddSpecHit(line);
    }
    return 1;
}

int32_t P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y)
{
    BeginCheck(thing, x, y);

    if (tmflags & MF_NOCLIP)
    {
        return 1;
    }

    if (!IterateThings(PIT_CheckThing))
    {
        return 0;
    }

    // The range is fixed before the walk: the overflow emulation may
    // rewrite tmbbox while the lines are checked.
    const cell_range_t r = BoxCells(0);
    for (int32_t bx = r.xl; bx <= r.xh; ++bx)
    {
        for (int32_t by = r.yl; by <= r.yh; ++by)
        {
            if (!P_BlockLinesIterator(bx, by, PIT_CheckLine))
            {
                return 0;
            }
        }
    }
    return 1;
}

// ---- Moves ----

int32_t P_TryMove(mobj_t *thing, fixed_t x, fixed_t y)
{
    floatok = 0;
    if (!P_CheckPosition(thing, x, y))
    {
        return 0;
    }

    if (!(thing->flags & MF_NOCLIP))
    {
        if (WrapSub(tmceilingz, tmfloorz) < thing->height)
        {
            return 0;  // does not fit
        }
        floatok = 1;

        if (!(thing->flags & MF_TELEPORT))
        {
            if (WrapSub(tmceilingz, thing->z) < thing->height)
            {
                return 0;  // would have to lower itself
            }
            if (WrapSub(tmfloorz, thing->z) > MAXSTEPHEIGHT)
            {
                return 0;  // step too high
            }
        }
        if (!(thing->flags & (MF_DROPOFF | MF_FLOAT)) &&
            WrapSub(tmfloorz, tmdropoffz) > MAXDROPOFF)
        {
            return 0;  // would stand over a drop
        }
    }

    const fixed_t oldx = thing->x;
    const fixed_t oldy = thing->y;

    P_UnsetThingPosition(thing);
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);

    // Last touched first. A crossed teleporter may run another check,
    // which changes numspechit and the object's position: both are read
    // again for every line.
    if (!(thing->flags & (MF_TELEPORT | MF_NOCLIP)))
    {
        while (numspechit > 0)
        {
            --numspechit;
            line_t *line = spechit[numspechit];
            if (line->special == 0)
            {
                continue;
            }
            const int32_t side = P_PointOnLineSide(thing->x, thing->y, line);
            const int32_t oldside = P_PointOnLineSide(oldx, oldy, line);
            if (side != oldside)
            {
                P_CrossSpecialLinePtr(line, oldside, thing);
            }
        }
    }
    return 1;
}

int32_t PIT_StompThing(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return 1;
    }
    const fixed_t blockdist = WrapAdd(thing->radius, tmthing->radius);
    if (WrapAbs(WrapSub(thing->x, tmx)) >= blockdist ||
        WrapAbs(WrapSub(thing->y, tmy)) >= blockdist || thing == tmthing)
    {
        return 1;
    }

    // Monsters only telefrag on the level of the boss spawner.
    if (tmthing->player == nullptr && gamemap != 30)
    {
        return 0;
    }
    P_DamageMobj(thing, tmthing, tmthing, 10000);
    return 1;
}

int32_t P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y)
{
    BeginCheck(thing, x, y);

    if (!IterateThings(PIT_StompThing))
    {
        return 0;
    }

    P_UnsetThingPosition(thing);
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;
    thing->interp_state = 0;  // the jump is not drawn in between
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);
    return 1;
}

// ---- Wall sliding ----

int32_t PTR_SlideTraverse(intercept_t *in)
{
    if (!in->isaline)
    {
        I_Error("PTR_SlideTraverse: not a line?");
    }
    line_t *line = in->d.line;

    if (!(line->flags & ML_TWOSIDED))
    {
        if (P_PointOnLineSide(slidemo->x, slidemo->y, line))
        {
            return 1;  // the back of a wall does not stop the slide
        }
    }
    else
    {
        P_CalcLineOpening(line);
        if (openrange >= slidemo->height && WrapSub(opentop, slidemo->z) >= slidemo->height &&
            WrapSub(openbottom, slidemo->z) <= MAXSTEPHEIGHT)
        {
            return 1;  // the object fits through
        }
    }

    // The nearest blocking line is the one to slide along.
    if (in->frac < bestslidefrac)
    {
        bestslidefrac = in->frac;
        bestslideline = line;
    }
    return 0;
}

// Angle of the vector (dx, dy).
static angle_t VectorAngle(fixed_t dx, fixed_t dy)
{
    viewx = 0;
    viewy = 0;
    return R_PointToAngleSlope(dx, dy);
}

// Turns the remaining move (tmxmove, tmymove) to run along the line.
static void HitSlideLine(const line_t *line)
{
    if (line->slope_type == ST_HORIZONTAL)
    {
        tmymove = 0;
        return;
    }
    if (line->slope_type == ST_VERTICAL)
    {
        tmxmove = 0;
        return;
    }

    angle_t lineangle = VectorAngle(line->dx, line->dy);
    if (P_PointOnLineSide(slidemo->x, slidemo->y, line) == 1)
    {
        lineangle += ANG180;
    }
    const angle_t moveangle = VectorAngle(tmxmove, tmymove);
    angle_t deltaangle = moveangle - lineangle;
    if (deltaangle > ANG180)
    {
        deltaangle += ANG180;
    }

    const fixed_t movelen = P_AproxDistance(tmxmove, tmymove);
    const fixed_t newlen = FixedMul(movelen, finecosine[deltaangle >> ANGLETOFINESHIFT]);
    tmxmove = FixedMul(newlen, finecosine[lineangle >> ANGLETOFINESHIFT]);
    tmymove = FixedMul(newlen, finesine[lineangle >> ANGLETOFINESHIFT]);
}

void P_WallSlide(mobj_t *mo)
{
    slidemo = mo;

    // At most two slides; then the stair-step.
    for (int pass = 0; pass < 2; ++pass)
    {
        // Trace from the leading corners of the box.
        fixed_t leadx;
        fixed_t leady;
        fixed_t trailx;
        fixed_t traily;
        if (mo->mom_x > 0)
        {
            leadx = WrapAdd(mo->x, mo->radius);
            trailx = WrapSub(mo->x, mo->radius);
        }
        else
        {
            leadx = WrapSub(mo->x, mo->radius);
            trailx = WrapAdd(mo->x, mo->radius);
        }
        if (mo->mom_y > 0)
        {
            leady = WrapAdd(mo->y, mo->radius);
            traily = WrapSub(mo->y, mo->radius);
        }
        else
        {
            leady = WrapSub(mo->y, mo->radius);
            traily = WrapAdd(mo->y, mo->radius);
        }

        bestslidefrac = FRACUNIT + 1;
        P_PathTraverse(leadx, leady, WrapAdd(leadx, mo->mom_x), WrapAdd(leady, mo->mom_y),
                       PT_ADDLINES, PTR_SlideTraverse);
        P_PathTraverse(trailx, leady, WrapAdd(trailx, mo->mom_x), WrapAdd(leady, mo->mom_y),
                       PT_ADDLINES, PTR_SlideTraverse);
        P_PathTraverse(leadx, traily, WrapAdd(leadx, mo->mom_x), WrapAdd(traily, mo->mom_y),
                       PT_ADDLINES, PTR_SlideTraverse);

        if (bestslidefrac == FRACUNIT + 1)
        {
            break;  // nothing found: move up to the wall
        }

        // Up to the wall, keeping a small gap.
        bestslidefrac -= 0x800;
        if (bestslidefrac > 0)
        {
            const fixed_t newx = FixedMul(mo->mom_x, bestslidefrac);
            const fixed_t newy = FixedMul(mo->mom_y, bestslidefrac);
            if (!P_TryMove(mo, WrapAdd(mo->x, newx), WrapAdd(mo->y, newy)))
            {
                break;
            }
        }

        // The rest of the move, along the wall.
        fixed_t frac = FRACUNIT - (bestslidefrac + 0x800);
        if (frac > FRACUNIT)
        {
            frac = FRACUNIT;
        }
        if (frac <= 0)
        {
            return;
        }

        tmxmove = FixedMul(mo->mom_x, frac);
        tmymove = FixedMul(mo->mom_y, frac);
        HitSlideLine(bestslideline);

        mo->mom_x = tmxmove;
        mo->mom_y = tmymove;
        if (P_TryMove(mo, WrapAdd(mo->x, tmxmove), WrapAdd(mo->y, tmymove)))
        {
            return;
        }
    }

    // Stair-step: try each axis on its own.
    if (!P_TryMove(mo, mo->x, WrapAdd(mo->y, mo->mom_y)))
    {
        P_TryMove(mo, WrapAdd(mo->x, mo->mom_x), mo->y);
    }
}

// ---- Sector height changes ----

int32_t P_FitThingHeight(mobj_t *thing)
{
    const bool onfloor = thing->z == thing->floor_z;

    P_CheckPosition(thing, thing->x, thing->y);
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;

    if (onfloor)
    {
        thing->z = thing->floor_z;
    }
    else if (WrapAdd(thing->z, thing->height) > thing->ceiling_z)
    {
        thing->z = WrapSub(thing->ceiling_z, thing->height);
    }

    return WrapSub(thing->ceiling_z, thing->floor_z) >= thing->height;
}

int32_t PIT_ChangeSector(mobj_t *thing)
{
    // A moving plane moves the object within the tic: keep where it was
    // drawn from. The player's body is handled by the tic driver.
    const bool player_body = thing->player != nullptr && thing->player->mobj == thing;
    if (!player_body && thing->interp_tic != leveltime)
    {
        thing->interp_tic = leveltime;
        thing->old_x = thing->x;
        thing->old_y = thing->y;
        thing->old_z = thing->z;
    }

    if (P_FitThingHeight(thing))
    {
        return 1;
    }

    if (thing->health <= 0)
    {
        // Crushed to gibs.
        P_SetMobjState(thing, S_GIBS);
        if (thing->flags & MF_NOBLOOD)
        {
            thing->sprite = SPRITE_CRUSHED_NOBLOOD;
        }
        if (gameversion != version_zarn_1_2)
        {
            thing->flags &= ~MF_SOLID;
        }
        thing->radius = 0;
        thing->height = 0;
        if (aud_crushed_corpse && thing->type != MT_BARREL)
        {
            S_StartSound(thing, sfx_slop);
        }
        thing->target = thing;  // the gibs take the blood colour of the body
        return 1;
    }

    if (thing->flags & MF_DROPPED)
    {
        P_RemoveMobj(thing);
        return 1;
    }

    if (!(thing->flags & MF_SHOOTABLE))
    {
        return 1;  // not a monster, player or barrel
    }

    nofit = 1;

    if (crushchange && !(leveltime & 3))
    {
        P_DamageMobj(thing, nullptr, nullptr, 10);

        int32_t type = MT_BLOOD;
        if ((thing->flags & MF_NOBLOOD) || (thing->type == MT_SKULL && vis_colored_blood == 2))
        {
            type = MT_PUFF;
        }
        mobj_t *mo = P_SpawnMobj(thing->x, thing->y, WrapAdd(thing->z, thing->height / 2), type);

        int r1 = P_Random();
        int r2 = P_Random();
        mo->mom_x = (r1 - r2) * (1 << 12);
        mo->target = thing;
        r1 = P_Random();
        r2 = P_Random();
        mo->mom_y = (r1 - r2) * (1 << 12);
        if (vis_colored_blood == 2)
        {
            mo->flags |= thing->flags & MF_SHADOW;
        }
    }

    return 1;
}

int32_t P_ChangeSector(sector_t *sector, int32_t crush)
{
    crushchange = crush;
    nofit = 0;

    for (int32_t x = sector->block_box[BOXLEFT]; x <= sector->block_box[BOXRIGHT]; ++x)
    {
        for (int32_t y = sector->block_box[BOXBOTTOM]; y <= sector->block_box[BOXTOP]; ++y)
        {
            const int32_t index = P_BlockCellIndex(x, y);
            if (index < 0)
            {
                continue;
            }
            // The next object is read after the rule ran: a removed object
            // keeps its own links.
            for (mobj_t *mo = blocklinks[index]; mo != nullptr; mo = mo->block_next)
            {
                PIT_ChangeSector(mo);
            }
        }
    }
    return nofit;
}
