// Position checks and moves. See p_map.h.
// Depends on: the map utilities, the block map, the view geometry, the map
// objects, the line specials (P_ActivateLine), pickups
// (P_TouchSpecialThing), the terrain table, sound, the game's flags.

#include "p_map.h"

#include "m_random.h"
#include "p_blockmap.h"
#include "p_game.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_spec.h"
#include "p_terrain.h"
#include "r_geom.h"
#include "sounds.h"

// Decides whether a thing may stand at a point, and carries out the move if it may. P_TryMove
// calls P_CheckPosition, which resets the shared state below through StartCheck and then runs
// PIT_CheckThing over the nearby things and PIT_CheckLine over the nearby lines. What these leave
// in the globals feeds the height and step tests, the relinking and the line specials.
// P_TeleportMove uses the same start but asks PIT_StompThing and skips the lines. A check started
// inside another one overwrites the state, so results must be used before anything else can start
// a check.
mobj_t *tmthing;
// A copy of the flags as they were when the check began; changes that a contact makes to the
// thing's own flags do not show here.
int32_t tmflags;
fixed_t tmx;
fixed_t tmy;
fixed_t tmbbox[4];
fixed_t tmfloorz;
fixed_t tmceilingz;
// The lowest floor under the box. Its distance from tmfloorz is what P_TryMove tests to keep
// walkers off ledges.
fixed_t tmdropoffz;
int32_t tmfloorpic;
// The line that last lowered tmceilingz, or null when the ceiling of the centre's sector is still
// the limit.
line_t *ceilingline;
// The last thing whose box overlapped, noted even when it then let the mover pass. It is null
// after a failure in the line pass.
mobj_t *BlockingMobj;
// True once P_TryMove has found the opening tall enough, even if the move then fails because of
// the thing's present height.
bool floatok;

// Lines with specials that the box touches without being stopped by them, in the order they were
// met. Both users take them from the end.
line_t *spechit[MAXSPECIALCROSS];
int32_t numspechit;

fixed_t opentop;
fixed_t openbottom;
fixed_t openrange;
fixed_t lowfloor;

// The largest radius of any thing: things are linked by their centres.
constexpr fixed_t MAXRADIUS = 32 * FRACUNIT;
// The highest step a walker takes.
constexpr fixed_t MAXSTEP = 24 * FRACUNIT;

// Thing types with rules of their own.

static bool YelpingType(int32_t type)
{
    return type == MT_CENTAUR || type == MT_CENTAURLEADER || type == MT_ETTIN;
}

static bool Cooperative()
{
    return netgame && !deathmatch;
}

// A subtraction of two draws, first minus second.
static int32_t SubRandom()
{
    // The first draw has its own statement because C++ does not fix which operand of a minus is
    // evaluated first, and the sign of the result depends on it.
    const int32_t first = P_Random();
    return first - P_Random();
}

void P_LineOpening(const line_t *linedef)
{
    if (linedef->sidenum[1] == NO_SIDE_NUM)
    {
        // Only openrange is set for a one-sided line; the other opening values keep what an
        // earlier call left, so callers must look at openrange first or rule out such lines.
        openrange = 0;
        return;
    }
    const sector_t *front = linedef->frontsector;
    const sector_t *back = linedef->backsector;
    opentop = front->ceilingheight < back->ceilingheight ? front->ceilingheight : back->ceilingheight;
    if (front->floorheight > back->floorheight)
    {
        openbottom = front->floorheight;
        lowfloor = back->floorheight;
        // The flat of the higher floor goes into the check's own state, so calling this function
        // in the middle of a check changes tmfloorpic. On equal floors the back sector's flat is
        // taken.
        tmfloorpic = front->floorpic;
    }
    else
    {
        openbottom = back->floorheight;
        lowfloor = front->floorheight;
        tmfloorpic = back->floorpic;
    }
    // With floors at 0 and 24 and ceilings at 128 and 96, the opening runs from 24 to 96:
    // openrange is 72 and lowfloor 0.
    openrange = WrapSub(opentop, openbottom);
}

void P_SpawnBloodSplatter(fixed_t x, fixed_t y, fixed_t z, mobj_t *originator)
{
    mobj_t *mo = P_SpawnMobj(x, y, z, MT_BLOODSPLATTER);
    mo->target = originator;
    // The difference lies between -255 and 255, so the sideways speed stays just under 4 units a
    // tic either way.
    mo->momx = SubRandom() * 1024;
    mo->momy = SubRandom() * 1024;
    mo->momz = 3 * FRACUNIT;
}

static void SpawnRipperBlood(mobj_t *mo)
{
    // Scatters the blood by just under 16 units on each axis; it then drifts at half the missile's
    // speed.
    const fixed_t x = WrapAdd(mo->x, SubRandom() * 4096);
    const fixed_t y = WrapAdd(mo->y, SubRandom() * 4096);
    const fixed_t z = WrapAdd(mo->z, SubRandom() * 4096);
    mobj_t *th = P_SpawnMobj(x, y, z, MT_BLOOD);
    th->momx = mo->momx >> 1;
    th->momy = mo->momy >> 1;
    th->tics = WrapAdd(th->tics, P_Random() & 3);
}

// The holy spirit charging through O: it hurts and haunts what it meets
// and never blocks.
static bool SpiritContact(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE) || thing == tmthing->target)
    {
        return true;
    }
    if (Cooperative() && thing->player != nullptr)
    {
        return true;
    }
    if ((thing->flags2 & MF2_REFLECTIVE) && (thing->player != nullptr || (thing->flags2 & MF2_BOSS)))
    {
        // The old target must be saved before it is overwritten: the spirit now belongs to the
        // reflecting thing, and special1 points at its former owner.
        tmthing->special1 = MobjSpecial(tmthing->target);
        tmthing->target = thing;
        return true;
    }
    const int r = P_Random();
    if ((thing->flags & MF_COUNTKILL) || thing->player != nullptr)
    {
        tmthing->special1 = MobjSpecial(thing);
    }
    // Contact hurts on 96 of 256 draws. A player or boss takes 3 instead of 12 and costs the
    // spirit 6 health.
    if (r < 96)
    {
        int32_t damage = 12;
        if (thing->player != nullptr || (thing->flags2 & MF2_BOSS))
        {
            damage = 3;
            tmthing->health = WrapSub(tmthing->health, 6);
        }
        P_DamageMobj(thing, tmthing, tmthing->target, damage);
        if (P_Random() < 128)
        {
            P_SpawnMobj(tmthing->x, tmthing->y, tmthing->z, MT_HOLY_PUFF);
            S_StartSound(tmthing, sfx_SpiritAttack);
            if ((thing->flags & MF_COUNTKILL) && P_Random() < 128 &&
                !S_GetSoundPlayingInfo(thing, sfx_PuppyBeat) && YelpingType(thing->type))
            {
                S_StartSound(thing, sfx_PuppyBeat);
            }
        }
    }
    if (thing->health <= 0)
    {
        // A dead thing is dropped as the one to haunt, which undoes the assignment made above.
        tmthing->special1 = 0;
    }
    return true;
}

// The two lightning columns pass through what they shock.
static bool LightningContact(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE) || thing == tmthing->target)
    {
        return true;
    }
    // A mass of INT32_MAX marks a thing that lightning cannot shift.
    if (thing->info->mass != INT32_MAX)
    {
        thing->momx = WrapAdd(thing->momx, tmthing->momx >> 4);
        thing->momy = WrapAdd(thing->momy, tmthing->momy >> 4);
    }
    // Ordinary monsters are hurt at every contact, players and bosses only on even tics, which
    // halves the rate for them.
    if ((thing->player == nullptr && !(thing->flags2 & MF2_BOSS)) || !(leveltime & 1))
    {
        const bool yelping_pair = thing->type == MT_CENTAUR || thing->type == MT_CENTAURLEADER;
        P_DamageMobj(thing, tmthing, tmthing->target, yelping_pair ? 9 : 3);
    }
    if (!S_GetSoundPlayingInfo(tmthing, sfx_MageLightningZap))
    {
        S_StartSound(tmthing, sfx_MageLightningZap);
    }
    if ((thing->flags & MF_COUNTKILL) && P_Random() < 64 && !S_GetSoundPlayingInfo(thing, sfx_PuppyBeat) &&
        YelpingType(thing->type))
    {
        S_StartSound(thing, sfx_PuppyBeat);
    }
    // Each shock uses up one point of the column's own health, so the number of contacts limits
    // its life. False ends the missile's move once it or its victim is spent.
    tmthing->health--;
    if (tmthing->health <= 0 || thing->health <= 0)
    {
        return false;
    }
    // The floor column notes the victim on its partner, the other one on itself, so the pair
    // shares one special1. The test for 0 keeps the first victim.
    if (tmthing->type == MT_LIGHTNING_FLOOR)
    {
        mobj_t *partner = SpecialMobj(tmthing->special2);
        if (partner != nullptr && partner->special1 == 0)
        {
            partner->special1 = MobjSpecial(thing);
        }
    }
    else if (tmthing->special1 == 0)
    {
        tmthing->special1 = MobjSpecial(thing);
    }
    return true;
}

// A zap tells its lightning column what it touched.
static void ZapContact(mobj_t *thing)
{
    mobj_t *lmo = SpecialMobj(tmthing->special2);
    if (!(thing->flags & MF_SHOOTABLE) || thing == tmthing->target || lmo == nullptr)
    {
        return;
    }
    if (lmo->type == MT_LIGHTNING_FLOOR)
    {
        mobj_t *partner = SpecialMobj(lmo->special2);
        if (partner != nullptr && partner->special1 == 0)
        {
            partner->special1 = MobjSpecial(thing);
        }
    }
    else if (lmo->special1 == 0)
    {
        lmo->special1 = MobjSpecial(thing);
    }
    // Touching something wears down the column that sent the zap, on every fourth tic.
    if (!(leveltime & 3))
    {
        lmo->health--;
    }
}

// A missile against O.
static bool MissileContact(mobj_t *thing)
{
    // The order of the tests below counts: the special missiles are sorted out first, and what
    // falls through gets the common damage at the end. True lets the missile fly on and false
    // stops it.
    if (thing->flags2 & MF2_UNSHOOTABLE)
    {
        return true;
    }
    if (tmthing->z > WrapAdd(thing->z, thing->height) || WrapAdd(tmthing->z, tmthing->height) < thing->z)
    {
        return true;  // over or under
    }
    // A bouncing missile passes its owner and is stopped by solid things, but does no damage here.
    if (tmthing->flags2 & MF2_FLOORBOUNCE)
    {
        if (tmthing->target == thing)
        {
            return true;
        }
        return !(thing->flags & MF_SOLID);
    }
    if (tmthing->type == MT_LIGHTNING_CEILING || tmthing->type == MT_LIGHTNING_FLOOR)
    {
        return LightningContact(thing);
    }
    if (tmthing->type == MT_LIGHTNING_ZAP)
    {
        // No return follows, so a zap goes on through the ordinary missile rules after reporting
        // its contact.
        ZapContact(thing);
    }
    if (tmthing->type == MT_MSTAFF_FX2 && thing != tmthing->target)
    {
        // The range test relies on the order of the type numbers from MT_FIGHTER_BOSS to
        // MT_MAGE_BOSS. Those types, players and bosses take the normal hit below, while others
        // lose 10 health and are flown through.
        if (thing->player == nullptr && !(thing->flags2 & MF2_BOSS) &&
            (thing->type < MT_FIGHTER_BOSS || thing->type > MT_MAGE_BOSS))
        {
            P_DamageMobj(thing, tmthing, tmthing->target, 10);
            return true;
        }
    }
    // The owner has the same type as itself, so it is caught here as well and passed. A player of
    // the owner's type falls through and can be hurt.
    if (tmthing->target != nullptr && tmthing->target->type == thing->type)
    {
        // Monsters do not hurt their own kind.
        if (thing == tmthing->target)
        {
            return true;
        }
        if (thing->player == nullptr)
        {
            return false;
        }
    }
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return !(thing->flags & MF_SOLID);
    }
    if (tmthing->flags2 & MF2_RIPPER)
    {
        if (!(thing->flags & MF_NOBLOOD) && !(thing->flags2 & MF2_REFLECTIVE) &&
            !(thing->flags2 & MF2_INVULNERABLE))
        {
            SpawnRipperBlood(tmthing);
        }
        // The factor is 2 to 5, so a damage value of 4 gives 8 to 20 at each contact, and the
        // missile keeps going.
        const int32_t damage = WrapMul((P_Random() & 3) + 2, tmthing->damage);
        P_DamageMobj(thing, tmthing, tmthing->target, damage);
        if ((thing->flags2 & MF2_PUSHABLE) && !(tmthing->flags2 & MF2_CANNOTPUSH))
        {
            thing->momx = WrapAdd(thing->momx, tmthing->momx >> 2);
            thing->momy = WrapAdd(thing->momy, tmthing->momy >> 2);
        }
        numspechit = 0;
        return true;
    }
    const int32_t damage = WrapMul((P_Random() % 8) + 1, tmthing->damage);
    // A missile with no damage value stops here without blood and without a call to P_DamageMobj.
    if (damage == 0)
    {
        return false;
    }
    // The draw comes last, so it is used up only when the other tests pass; moving it would shift
    // the random sequence. Blood appears on 192 of 256 draws.
    if (!(thing->flags & MF_NOBLOOD) && !(thing->flags2 & MF2_REFLECTIVE) && !(thing->flags2 & MF2_INVULNERABLE) &&
        !(tmthing->type >= MT_TELOTHER_FX1 && tmthing->type <= MT_TELOTHER_FX5) && P_Random() < 192)
    {
        P_SpawnBloodSplatter(tmthing->x, tmthing->y, tmthing->z, thing);
    }
    P_DamageMobj(thing, tmthing, tmthing->target, damage);
    return false;
}

// Called for each thing in the cells near the target point: true goes on to the next thing, false
// ends the check as blocked.
bool PIT_CheckThing(mobj_t *thing)
{
    if (!(thing->flags & (MF_SOLID | MF_SPECIAL | MF_SHOOTABLE)))
    {
        return true;
    }
    // Both things are treated as squares, measured at the tested point and not where the mover
    // stands. Radii of 16 and 20 give 36, and a distance of exactly 36 on one axis is no contact.
    const fixed_t blockdist = WrapAdd(thing->radius, tmthing->radius);
    if (WrapAbs(WrapSub(thing->x, tmx)) >= blockdist || WrapAbs(WrapSub(thing->y, tmy)) >= blockdist ||
        thing == tmthing)
    {
        return true;
    }
    BlockingMobj = thing;

    if (tmthing->flags2 & MF2_PASSMOBJ)
    {
        if (tmthing->type == MT_BISHOP && thing->type == MT_BISHOP)
        {
            return false;
        }
        // Feet exactly on top count as over, but a head exactly at the other's base does not count
        // as under. Items are excluded from this exit so that the pickup test below still sees
        // them.
        const bool over = tmthing->z >= WrapAdd(thing->z, thing->height);
        const bool under = WrapAdd(tmthing->z, tmthing->height) < thing->z;
        if ((over || under) && !(thing->flags & MF_SPECIAL))
        {
            return true;
        }
    }

    if (tmthing->flags & MF_SKULLFLY)
    {
        if (tmthing->type == MT_MINOTAUR && !(thing->flags & MF_COUNTKILL))
        {
            return false;  // slams into a wall-like thing without hurting it
        }
        if (tmthing->type == MT_HOLY_FX)
        {
            return SpiritContact(thing);
        }
        const int32_t damage = WrapMul((P_Random() & 7) + 1, tmthing->damage);

        P_DamageMobj(thing, tmthing, tmthing, damage);
        // The impact ends the charge: the flag and the momentum go, and the thing returns to its
        // see state.
        tmthing->flags &= ~MF_SKULLFLY;
        tmthing->momx = tmthing->momy = tmthing->momz = 0;
        P_SetMobjState(tmthing, tmthing->info->see_state);
        return false;
    }

    if ((tmthing->flags2 & MF2_BLASTED) && (thing->flags & MF_SHOOTABLE) && !(thing->flags2 & MF2_BOSS) &&
        (thing->flags & MF_COUNTKILL))
    {
        // A body thrown by a blast hits what it flies into.
        thing->momx = WrapAdd(thing->momx, tmthing->momx);
        thing->momy = WrapAdd(thing->momy, tmthing->momy);
        if (WrapAdd(thing->momx, thing->momy) > 3 * FRACUNIT)
        {
            // The struck body takes damage by the flying one's mass, and the flying one a quarter
            // of the like sum: masses of 400 and 700 give 5 and 8 >> 2 = 2.
            P_DamageMobj(thing, tmthing, tmthing, tmthing->info->mass / 100 + 1);
            P_DamageMobj(tmthing, thing, thing, (thing->info->mass / 100 + 1) >> 2);
        }
        return false;
    }

    if (tmthing->flags & MF_MISSILE)
    {
        return MissileContact(thing);
    }

    if ((thing->flags2 & MF2_PUSHABLE) && !(tmthing->flags2 & MF2_CANNOTPUSH))
    {
        thing->momx = WrapAdd(thing->momx, tmthing->momx >> 2);
        thing->momy = WrapAdd(thing->momy, tmthing->momy >> 2);
    }
    // Read before the pickup, since touching the item may do away with it.
    const bool solid = (thing->flags & MF_SOLID) != 0;
    if ((thing->flags & MF_SPECIAL) && (tmflags & MF_PICKUP))
    {
        // Only items within reach of the feet, and only by the living.
        // Pickups are a player's: another thing with the pick-up flag
        // touches nothing.
        const fixed_t delta = WrapSub(thing->z, tmthing->z);
        // For a player 56 units high, the item's base may lie from 32 units below the feet up to
        // 56 above them.
        if (delta <= tmthing->height && delta >= -32 * FRACUNIT && tmthing->health > 0 &&
            tmthing->player != nullptr)
        {
            P_TouchSpecialThing(thing, tmthing);
        }
    }
    return !solid;
}

// A blocking line with a special: pushed by things that push walls, else
// hit by things that activate on impact.
static void CheckPushLine(line_t *ld, int side, mobj_t *thing)
{
    if (ld->special == 0)
    {
        return;
    }
    if (thing->flags2 & MF2_PUSHLINES)
    {
        P_ActivateLine(ld, thing, side, SPAC_PUSH);
    }
    else if (thing->flags2 & MF2_IMPACTLINES)
    {
        P_ActivateLine(ld, thing, side, SPAC_IMPACT);
    }
}

// A blasted body hurts itself on what stops it.
static void BlastedHit(mobj_t *thing)
{
    if (thing->flags2 & MF2_BLASTED)
    {
        // One point for every 32 of mass, so a mass of 100 costs 3. The null arguments mean that
        // nobody is named as the cause.
        P_DamageMobj(thing, nullptr, nullptr, thing->info->mass >> 5);
    }
}

bool PIT_CheckLine(line_t *ld)
{
    // The cheap test of bounding boxes comes first; edges that merely touch do not count as
    // contact.
    if (tmbbox[BOXRIGHT] <= ld->bbox[BOXLEFT] || tmbbox[BOXLEFT] >= ld->bbox[BOXRIGHT] ||
        tmbbox[BOXTOP] <= ld->bbox[BOXBOTTOM] || tmbbox[BOXBOTTOM] >= ld->bbox[BOXTOP])
    {
        return true;
    }
    // A result of -1 means that the box lies across the line; otherwise the whole box is on one
    // side and the line does not matter.
    if (P_BoxOnLineSide(tmbbox, ld) != -1)
    {
        return true;
    }
    if (ld->backsector == nullptr)
    {
        BlastedHit(tmthing);
        CheckPushLine(ld, 0, tmthing);
        return false;
    }
    // Missiles skip both blocking flags, so a two-sided line can hold them back only through its
    // opening.
    if (!(tmthing->flags & MF_MISSILE))
    {
        if (ld->flags & ML_BLOCKING)
        {
            BlastedHit(tmthing);
            CheckPushLine(ld, 0, tmthing);
            return false;
        }
        if (tmthing->player == nullptr && (ld->flags & ML_BLOCKMONSTERS))
        {
            BlastedHit(tmthing);
            return false;
        }
    }

    P_LineOpening(ld);
    // The limits only tighten from line to line, so the order in which lines are met does not
    // change the final heights.
    if (opentop < tmceilingz)
    {
        tmceilingz = opentop;
        ceilingline = ld;
    }
    if (openbottom > tmfloorz)
    {
        tmfloorz = openbottom;
    }
    if (lowfloor < tmdropoffz)
    {
        tmdropoffz = lowfloor;
    }
    // The first lines only: the list does not grow.
    if (ld->special != 0 && numspechit < MAXSPECIALCROSS)
    {
        spechit[numspechit++] = ld;
    }
    return true;
}

// The scratch state for a thing at (x, y), from the sector there.
static void StartCheck(mobj_t *thing, fixed_t x, fixed_t y)
{
    tmthing = thing;
    tmflags = thing->flags;
    tmx = x;
    tmy = y;
    tmbbox[BOXTOP] = WrapAdd(y, thing->radius);
    tmbbox[BOXBOTTOM] = WrapSub(y, thing->radius);
    tmbbox[BOXRIGHT] = WrapAdd(x, thing->radius);
    tmbbox[BOXLEFT] = WrapSub(x, thing->radius);
    const sector_t *sector = R_PointInSubsector(x, y)->sector;
    ceilingline = nullptr;
    // These start from the sector under the centre alone; the line pass then brings in the
    // neighbouring sectors that the box reaches.
    tmfloorz = tmdropoffz = sector->floorheight;
    tmceilingz = sector->ceilingheight;
    tmfloorpic = sector->floorpic;
    // Gives this check a new mark, so that a line lying in several cells is looked at once and
    // lines seen by earlier checks count again.
    ++validcount;
    numspechit = 0;
}

// Cell range of the box, widened by margin.
struct cellbox_t
{
    int32_t xl, xh, yl, yh;
};

static cellbox_t CellBox(fixed_t margin)
{
    // The shift rounds down, so a box just outside the origin gives cell -1 and not 0.
    return {WrapSub(WrapSub(tmbbox[BOXLEFT], bmaporgx), margin) >> MAPBLOCKSHIFT,
            WrapAdd(WrapSub(tmbbox[BOXRIGHT], bmaporgx), margin) >> MAPBLOCKSHIFT,
            WrapSub(WrapSub(tmbbox[BOXBOTTOM], bmaporgy), margin) >> MAPBLOCKSHIFT,
            WrapAdd(WrapSub(tmbbox[BOXTOP], bmaporgy), margin) >> MAPBLOCKSHIFT};
}

bool P_CheckPosition(mobj_t *thing, fixed_t x, fixed_t y)
{
    StartCheck(thing, x, y);
    // A thing without clipping leaves with the heights of the centre's sector. A charging one
    // still has to meet the things, because that is where its attack happens.
    if ((tmflags & MF_NOCLIP) && !(tmflags & MF_SKULLFLY))
    {
        return true;
    }

    BlockingMobj = nullptr;
    // The margin finds things whose centre lies in a cell outside the box while their radius
    // reaches into it. Lines are linked to the cells they cross and need no margin.
    cellbox_t box = CellBox(MAXRADIUS);
    for (int32_t bx = box.xl; bx <= box.xh; ++bx)
    {
        for (int32_t by = box.yl; by <= box.yh; ++by)
        {
            if (!P_BlockThingsIterator(bx, by, PIT_CheckThing))
            {
                return false;
            }
        }
    }
    if (tmflags & MF_NOCLIP)
    {
        return true;  // a charging thing that clips nothing
    }

    // Cleared between the passes so that a failure at a line is not put down to a thing that had
    // let the mover pass. MayStepOnBlocker relies on this.
    BlockingMobj = nullptr;
    box = CellBox(0);
    for (int32_t bx = box.xl; bx <= box.xh; ++bx)
    {
        for (int32_t by = box.yl; by <= box.yh; ++by)
        {
            if (!P_BlockLinesIterator(bx, by, PIT_CheckLine))
            {
                return false;
            }
        }
    }
    return true;
}

// A player blocked only by a monster low enough to step onto, with room
// above it, goes on with what the failed check left.
static bool MayStepOnBlocker(const mobj_t *thing)
{
    const mobj_t *blocker = BlockingMobj;
    // A null blocker means that a line stopped the move, so a wall can never be stepped onto this
    // way.
    if (blocker == nullptr || blocker->player != nullptr || thing->player == nullptr)
    {
        return false;
    }
    const fixed_t top = WrapAdd(blocker->z, blocker->height);
    // A player at height 0 and 64 units tall may step onto a blocker whose top is at 20, provided
    // both ceilings are at 84 or higher.
    return WrapSub(top, thing->z) <= MAXSTEP &&
           WrapSub(blocker->subsector->sector->ceilingheight, top) >= thing->height &&
           WrapSub(tmceilingz, top) >= thing->height;
}

// The move failed: lines with specials that the thing runs into are
// pushed or hit, from the last recorded to the first.
static bool PushLines(mobj_t *thing)
{
    if (!(thing->flags & (MF_TELEPORT | MF_NOCLIP)))
    {
        BlastedHit(tmthing);
        for (int32_t n = numspechit; n > 0;)
        {
            --n;
            line_t *ld = spechit[n];
            // The thing has not moved, so the side is taken from where it still stands.
            CheckPushLine(ld, P_PointOnLineSide(thing->x, thing->y, ld), thing);
        }
    }
    return false;
}

bool P_TryMove(mobj_t *thing, fixed_t x, fixed_t y)
{
    floatok = false;
    if (!P_CheckPosition(thing, x, y) && !MayStepOnBlocker(thing))
    {
        return PushLines(thing);
    }

    if (!(thing->flags & MF_NOCLIP))
    {
        if (WrapSub(tmceilingz, tmfloorz) < thing->height)
        {
            return PushLines(thing);  // does not fit
        }
        // From here on a failure is a matter of height and not of room, which is what the flag
        // tells the caller.
        floatok = true;
        if (!(thing->flags & MF_TELEPORT) && WrapSub(tmceilingz, thing->z) < thing->height &&
            thing->type != MT_LIGHTNING_CEILING && !(thing->flags2 & MF2_FLY))
        {
            return PushLines(thing);  // must lower itself to fit
        }
        if (thing->flags2 & MF2_FLY)
        {
            if (WrapAdd(thing->z, thing->height) > tmceilingz)
            {
                // The move still fails, but the flyer is sent down at 8 units a tic to get under
                // the ceiling; the case below sends it up over a high ledge in the same way.
                thing->momz = -8 * FRACUNIT;
                return PushLines(thing);
            }
            if (thing->z < tmfloorz && WrapSub(tmfloorz, tmdropoffz) > MAXSTEP)
            {
                thing->momz = 8 * FRACUNIT;
                return PushLines(thing);
            }
        }
        // The floor may be at most 24 units above the feet: from 0 to 24 is climbed, and anything
        // higher blocks. Teleporting things and the two named types are let off.
        if (!(thing->flags & MF_TELEPORT) && thing->type != MT_MNTRFX2 &&
            thing->type != MT_LIGHTNING_FLOOR && WrapSub(tmfloorz, thing->z) > MAXSTEP)
        {
            return PushLines(thing);  // too big a step up
        }
        if (!(thing->flags & (MF_DROPOFF | MF_FLOAT)) && !(thing->flags2 & MF2_BLASTED) &&
            WrapSub(tmfloorz, tmdropoffz) > MAXSTEP)
        {
            // This and the next refusal return plain false, so the lines touched are neither
            // pushed nor hit.
            return false;  // would fall off a ledge
        }
        // Such a thing is held to its kind of floor: the flat must match and the new floor must
        // lie exactly at its present height.
        if ((thing->flags2 & MF2_KEEPFLOORPIC) &&
            (tmfloorpic != thing->subsector->sector->floorpic || tmfloorz != thing->z))
        {
            return false;
        }
    }

    // The thing has to be unlinked while x and y still hold the old place, because the links are
    // found from the position; it is linked again after the change.
    P_UnsetThingPosition(thing);
    const fixed_t oldx = thing->x;
    const fixed_t oldy = thing->y;
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;
    thing->floor_flat = tmfloorpic;
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);

    if (thing->flags2 & MF2_FLOORCLIP)
    {
        // Feet sink by 10 units only when the thing stands exactly on the liquid floor, not while
        // it is above it.
        if (thing->z == thing->subsector->sector->floorheight && P_GetThingFloorType(thing) >= FLOOR_LIQUID)
        {
            thing->floor_clip = 10 * FRACUNIT;
        }
        else
        {
            thing->floor_clip = 0;
        }
    }

    // Special lines crossed. An activation may move the thing or start
    // another check, so the count and the position are read each time.
    if (!(thing->flags & (MF_TELEPORT | MF_NOCLIP)))
    {
        // Counts the shared numspechit down before each activation, so a check started from inside
        // one replaces the list and this loop goes on with what that leaves.
        while (numspechit > 0)
        {
            --numspechit;
            line_t *ld = spechit[numspechit];
            const int side = P_PointOnLineSide(thing->x, thing->y, ld);
            const int oldside = P_PointOnLineSide(oldx, oldy, ld);
            // The box may have touched the line without the centre crossing it; equal sides mean
            // no crossing and no activation.
            if (side == oldside || ld->special == 0)
            {
                continue;
            }
            if (thing->player != nullptr)
            {
                P_ActivateLine(ld, thing, oldside, SPAC_CROSS);
            }
            else if (thing->flags2 & MF2_MONSTERCROSS)
            {
                P_ActivateLine(ld, thing, oldside, SPAC_MCROSS);
            }
            else if (thing->flags2 & MF2_MISSILECROSS)
            {
                P_ActivateLine(ld, thing, oldside, SPAC_PCROSS);
            }
        }
    }
    return true;
}

// A shootable thing in the way of a teleport: killed when the teleporter
// may, else the teleport fails.
static bool PIT_StompThing(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return true;
    }
    const fixed_t blockdist = WrapAdd(thing->radius, tmthing->radius);
    // Height plays no part here: a shootable thing far above or below the spot is in the way as
    // well.
    if (WrapAbs(WrapSub(thing->x, tmx)) >= blockdist || WrapAbs(WrapSub(thing->y, tmy)) >= blockdist ||
        thing == tmthing)
    {
        return true;
    }
    if (!(tmthing->flags2 & MF2_TELEFRAG))
    {
        return false;
    }
    P_DamageMobj(thing, tmthing, tmthing, 10000);
    return true;
}

bool P_TeleportMove(mobj_t *thing, fixed_t x, fixed_t y)
{
    // No lines are checked, so the floor and ceiling stored below are those of the sector at the
    // centre of the new place.
    StartCheck(thing, x, y);
    const cellbox_t box = CellBox(MAXRADIUS);
    for (int32_t bx = box.xl; bx <= box.xh; ++bx)
    {
        for (int32_t by = box.yl; by <= box.yh; ++by)
        {
            if (!P_BlockThingsIterator(bx, by, PIT_StompThing))
            {
                return false;
            }
        }
    }
    // Nothing on the thing is changed before this point, so a refused teleport leaves it linked
    // where it was.
    P_UnsetThingPosition(thing);
    thing->floor_z = tmfloorz;
    thing->ceiling_z = tmceilingz;
    thing->interp = 0;  // the jump is not drawn in between
    thing->x = x;
    thing->y = y;
    P_SetThingPosition(thing);
    return true;
}
