// The behaviour all monsters share: the idle look, the chase with its
// melee and missile decisions, the eight-direction walk and the choice of a
// new direction, facing the target, and noise spreading through sectors.
// The order of the random draws here is part of demo and network sync.
// Depends on: the map-object routines, the world (moves, sight, line
// openings, specials), the player records, sounds and the game settings.

#include "p_enemy.h"

#include "d_player.h"
#include "i_system.h"
#include "m_random.h"
#include "p_action.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_sight.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_world.h"
#include "sounds.h"

// Monsters wait in A_Look until a noise or a visible player gives them a target, then run A_Chase,
// which on each call turns, attacks or takes one step. Noise is stored rather than delivered:
// P_NoiseAlert floods it through the sectors, and A_Look later reads the soundtarget of the
// monster's own sector. Steps go through P_Move, and P_NewChaseDir tries directions by really
// walking them. Results such as openrange, floatok, tmfloorz and spechit are globals left by the
// latest map call, so they must be read before another such call.
mobj_t *soundtarget;

static constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
// An axis gap of up to 10 units counts as aligned, so a monster does not sway around its target's
// line.
static constexpr fixed_t DEADZONE = 10 * FRACUNIT;
static constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
static constexpr int32_t SKILL_NIGHTMARE = 4;

// Indexed by direction, counterclockwise from east. 47000 is about 0.72 of FRACUNIT, which makes a
// diagonal step about as long as a straight one.
static const fixed_t xspeed[8] = {FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000, 0, 47000};
static const fixed_t yspeed[8] = {0, 47000, FRACUNIT, 47000, 0, -47000, -FRACUNIT, -47000};
// The ninth entry lets DI_NODIR be looked up too; its opposite is itself.
static const int32_t opposite[9] = {DI_WEST,      DI_SOUTHWEST, DI_SOUTH,     DI_SOUTHEAST, DI_EAST,
                                    DI_NORTHEAST, DI_NORTH,     DI_NORTHWEST, DI_NODIR};
// Indexed by (target to the south) * 2 + (target to the east).
static const int32_t diags[4] = {DI_NORTHWEST, DI_NORTHEAST, DI_SOUTHWEST, DI_SOUTHEAST};

// ---- Noise ----

void P_RecursiveSound(sector_t *sec, int blocks)
{
    // soundtraversed is 1 when the noise came freely and 2 when it crossed one blocking line. A
    // sector first reached at 2 is entered again if a free path turns up, but not the other way
    // round, which also ends the recursion.
    if (sec->validcount == validcount && sec->soundtraversed <= blocks + 1)
    {
        return;
    }
    sec->validcount = validcount;
    sec->soundtraversed = blocks + 1;
    sec->soundtarget = soundtarget;
    for (int32_t i = 0; i < sec->linecount; ++i)
    {
        line_t *check = sec->lines[i];
        if (!(check->flags & ML_TWOSIDED) || check->sidenum[1] == NO_SIDE_NUM || check->backsector == nullptr)
        {
            continue;
        }
        // Leaves the height of the gap in openrange; a closed door gives 0 or less and stops the
        // noise.
        P_LineOpening(check);
        if (openrange <= 0)
        {
            continue;
        }
        // The far side is whichever side does not belong to sec, since a line may face either way.
        sector_t *other = sides[check->sidenum[0]].sector == sec ? sides[check->sidenum[1]].sector
                                                                 : sides[check->sidenum[0]].sector;
        if (check->flags & ML_SOUNDBLOCK)
        {
            // The first blocking line lets the noise through and the second stops it: across two
            // such lines in a row, the middle sector hears it and the last does not.
            if (!blocks)
            {
                P_RecursiveSound(other, 1);
            }
        }
        else
        {
            P_RecursiveSound(other, blocks);
        }
    }
}

// target is whom the monsters will hunt, emitter is where the noise starts; both must be non-null.
void P_NoiseAlert(mobj_t *target, mobj_t *emitter)
{
    if (target->player && (target->player->cheats & CF_NOTARGET))
    {
        return;
    }
    soundtarget = target;
    // A new validcount makes the marks of earlier floods stale without clearing them, so it must
    // change before the recursion starts.
    ++validcount;
    P_RecursiveSound(emitter->subsector->sector, 0);
}

// ---- Range tests ----

bool P_CheckMeleeRange(mobj_t *actor)
{
    mobj_t *mo = actor->target;
    if (mo == nullptr)
    {
        return false;
    }
    // Positions from a damaged save may lie anywhere: the differences and
    // sums wrap round as the classic arithmetic does.
    const fixed_t dist = P_AproxDistance(WrapSub(mo->x, actor->x), WrapSub(mo->y, actor->y));
    // Measured from centre to centre with the approximate distance, the larger gap plus half the
    // smaller: 48 and 40 give 68, which is out of reach.
    if (dist >= MELEERANGE)
    {
        return false;
    }
    if (!P_CheckSight(actor, mo))
    {
        return false;
    }
    // The two bodies must overlap or touch in height, so a monster cannot strike a target far
    // above or below it.
    if (mo->z > WrapAdd(actor->z, actor->height))
    {
        return false;
    }
    if (actor->z > WrapAdd(mo->z, mo->height))
    {
        return false;
    }
    return true;
}

// The target must be non-null; A_Chase makes sure of that before it calls.
bool P_CheckMissileRange(mobj_t *actor)
{
    if (!P_CheckSight(actor, actor->target))
    {
        return false;
    }
    // A monster just hit may shoot back at once, one time, even while its reaction time is still
    // running.
    if (actor->flags & MF_JUSTHIT)
    {
        actor->flags &= ~MF_JUSTHIT;
        return true;
    }
    if (actor->reaction_time)
    {
        return false;
    }
    // From here dist is a threshold against a draw of 0 to 255, so nearer targets are shot at more
    // often. At 164 units it is 100, a chance of 156 in 256. Without a melee attack it drops to
    // -28, which always succeeds.
    fixed_t dist = (P_AproxDistance(WrapSub(actor->x, actor->target->x), WrapSub(actor->y, actor->target->y)) >> FRACBITS) - 64;
    if (!actor->info->melee_state)
    {
        dist -= 128;
    }
    // Keeps a chance of 56 in 256 at long range.
    if (dist > 200)
    {
        dist = 200;
    }
    return P_Random() >= dist;
}

// ---- Walking ----

bool P_Move(mobj_t *actor)
{
    // Reported as a successful step, so the chase does not pick a new direction while the blast
    // carries the monster.
    if (actor->flags2 & MF2_BLASTED)
    {
        return true;
    }
    if (actor->move_dir == DI_NODIR)
    {
        return false;
    }
    // move_dir indexes the speed tables below, so a value out of range must not get past this
    // point.
    if (actor->move_dir < 0 || actor->move_dir >= DI_NODIR)
    {
        I_Error("Weird actor->movedir!");
    }
    // A fast object (a missile put in a walking state) wraps as it always did.
    const fixed_t tryx = WrapAdd(actor->x, WrapMul(actor->info->speed, xspeed[actor->move_dir]));
    // speed is multiplied as a whole number: speed 8 on a diagonal moves 8 * 47000 = 376000, about
    // 5.7 units on each axis.
    const fixed_t tryy = WrapAdd(actor->y, WrapMul(actor->info->speed, yspeed[actor->move_dir]));
    if (!P_TryMove(actor, tryx, tryy))
    {
        // floatok means the spot would fit at another height. The flyer climbs or sinks 4 units
        // instead and keeps its direction for the next try.
        if ((actor->flags & MF_FLOAT) && floatok)
        {
            if (actor->z < tmfloorz)
            {
                actor->z = WrapAdd(actor->z, FLOATSPEED);
            }
            else
            {
                actor->z = WrapSub(actor->z, FLOATSPEED);
            }
            actor->flags |= MF_INFLOAT;
            return true;
        }
        if (!numspechit)
        {
            return false;
        }
        // Cleared so that, even if a line such as a door responds, the next call fails and a new
        // direction is chosen.
        actor->move_dir = DI_NODIR;
        bool good = false;
        // The lines touched by the failed move are tried from last to first. The loop leaves the
        // counter at -1, hence the reset below.
        while (numspechit-- > 0)
        {
            line_t *ld = spechit[numspechit];
            if (P_ActivateLine(ld, actor, 0, SPAC_USE))
            {
                good = true;
            }
        }
        numspechit = 0;
        return good;
    }
    actor->flags &= ~MF_INFLOAT;
    if (!(actor->flags & MF_FLOAT))
    {
        // Compared before z is set to the floor, since the drop is visible only in the old z.
        if (actor->z > actor->floor_z && actor->floor_z == actor->subsector->sector->floorheight &&
            actor->type != 86 && actor->type != 90 && actor->type != 182 && actor->type != 183)
        {
            P_HitFloor(actor);
        }
        actor->z = actor->floor_z;
    }
    return true;
}

// The caller sets move_dir first. On success the step has already been made and the direction
// holds for up to 15 more steps; the random draw is made on success alone.
static bool TryWalk(mobj_t *actor)
{
    if (!P_Move(actor))
    {
        return false;
    }
    actor->move_count = P_Random() & 15;
    return true;
}

// Tries the diagonal towards the target, then its two axes, the old direction, the remaining
// directions in sweep order, and turning back last. The first step that works ends the search.
void P_NewChaseDir(mobj_t *actor)
{
    if (actor->target == nullptr)
    {
        I_Error("P_NewChaseDir: called with no target");
    }
    const int32_t olddir = actor->move_dir;
    const int32_t turnaround = opposite[olddir >= 0 && olddir <= DI_NODIR ? olddir : DI_NODIR];
    const fixed_t deltax = WrapSub(actor->target->x, actor->x);
    const fixed_t deltay = WrapSub(actor->target->y, actor->y);
    int32_t d[3];

    if (deltax > DEADZONE)
    {
        d[1] = DI_EAST;
    }
    else if (deltax < -DEADZONE)
    {
        d[1] = DI_WEST;
    }
    else
    {
        d[1] = DI_NODIR;
    }
    if (deltay < -DEADZONE)
    {
        d[2] = DI_SOUTH;
    }
    else if (deltay > DEADZONE)
    {
        d[2] = DI_NORTH;
    }
    else
    {
        d[2] = DI_NODIR;
    }

    if (d[1] != DI_NODIR && d[2] != DI_NODIR)
    {
        // A target 100 units east and 50 south gives (1 << 1) + 1 = 3, which is DI_SOUTHEAST.
        actor->move_dir = diags[((deltay < 0) << 1) + (deltax > 0)];
        if (actor->move_dir != turnaround && TryWalk(actor))
        {
            return;
        }
    }

    const fixed_t absx = deltax < 0 ? -deltax : deltax;
    const fixed_t absy = deltay < 0 ? -deltay : deltay;
    // The axis with the larger gap normally goes first; in 55 of 256 draws y goes first
    // regardless, which varies the path. The draw comes first in the condition, so it is made
    // whatever the gaps are.
    if (P_Random() > 200 || absy > absx)
    {
        const int32_t tdir = d[1];
        d[1] = d[2];
        d[2] = tdir;
    }
    // Turning straight back is held for last, or a blocked monster would pace to and fro.
    if (d[1] == turnaround)
    {
        d[1] = DI_NODIR;
    }
    if (d[2] == turnaround)
    {
        d[2] = DI_NODIR;
    }
    if (d[1] != DI_NODIR)
    {
        actor->move_dir = d[1];
        if (TryWalk(actor))
        {
            return;
        }
    }
    if (d[2] != DI_NODIR)
    {
        actor->move_dir = d[2];
        if (TryWalk(actor))
        {
            return;
        }
    }
    if (olddir != DI_NODIR)
    {
        actor->move_dir = olddir;
        if (TryWalk(actor))
        {
            return;
        }
    }
    // The sweep runs either way at random, so monsters do not all round an obstacle on the same
    // side.
    if (P_Random() & 1)
    {
        for (int32_t tdir = DI_EAST; tdir <= DI_SOUTHEAST; ++tdir)
        {
            if (tdir != turnaround)
            {
                actor->move_dir = tdir;
                if (TryWalk(actor))
                {
                    return;
                }
            }
        }
    }
    else
    {
        for (int32_t tdir = DI_SOUTHEAST; tdir >= DI_EAST; --tdir)
        {
            if (tdir != turnaround)
            {
                actor->move_dir = tdir;
                if (TryWalk(actor))
                {
                    return;
                }
            }
        }
    }
    if (turnaround != DI_NODIR)
    {
        actor->move_dir = turnaround;
        if (TryWalk(actor))
        {
            return;
        }
    }
    // Boxed in: the next P_Move fails at once and brings the chase back here.
    actor->move_dir = DI_NODIR;
}

// ---- Looking ----

static bool LookForMonsters(mobj_t *actor)
{
    // Used once the single player is dead. It finds nothing unless that player's body has sight of
    // this monster.
    mobj_t *pmo = players[0].mo;
    if (pmo == nullptr || !P_CheckSight(pmo, actor))
    {
        return false;
    }
    int count = 0;
    for (thinker_t *think = thinkercap.next; think != &thinkercap; think = think->next)
    {
        if (think->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(think);
        if (!(mo->flags & MF_COUNTKILL) || mo == actor || mo->health <= 0)
        {
            continue;
        }
        // Beyond 1024 units a monster is not considered.
        if (P_AproxDistance(WrapSub(actor->x, mo->x), WrapSub(actor->y, mo->y)) > 64 * 16 * FRACUNIT)
        {
            continue;
        }
        if (P_Random() < 16)
        {
            continue;
        }
        // Gives up at the 66th candidate, which bounds the number of sight checks in a crowded
        // level.
        if (count++ > 64)
        {
            return false;
        }
        if (!P_CheckSight(actor, mo))
        {
            continue;
        }
        actor->target = mo;
        return true;
    }
    return false;
}

bool P_LookForPlayers(mobj_t *actor, bool all_around)
{
    if (!netgame && players[0].health <= 0)
    {
        return LookForMonsters(actor);
    }
    int c = 0;
    int absent = 0;
    // The slot before the starting one, where the round ends: from last_look 2 the order is 2, 3,
    // 0, and 1 stops it.
    const int32_t stop = (actor->last_look - 1) & 3;
    for (;; actor->last_look = (actor->last_look + 1) & 3)
    {
        const int32_t look = actor->last_look;
        if (look < 0 || look >= MAXPLAYERS || !playeringame[look])
        {
            // None of players 1 to 4 is in the game: there is nobody to
            // find; the monster stays where it is.
            if (++absent >= 5)
            {
                return false;
            }
            continue;
        }
        absent = 0;
        // Two players at most are examined per call. last_look stays where the search stopped, so
        // the next call goes on from there.
        if (c++ == 2 || look == stop)
        {
            return false;
        }
        player_t *player = &players[look];
        mobj_t *pmo = player->mo;
        if (pmo == nullptr || (player->cheats & CF_NOTARGET) || player->health <= 0 ||
            !P_CheckSight(actor, pmo))
        {
            continue;
        }
        if (!all_around)
        {
            const angle_t an = P_PointToAngle(actor->x, actor->y, pmo->x, pmo->y) - actor->angle;
            // Unsigned angles wrap, so this range is the half circle behind the monster. A player
            // there is noticed only within 64 units.
            if (an > ANG90 && an < ANG270)
            {
                if (P_AproxDistance(WrapSub(pmo->x, actor->x), WrapSub(pmo->y, actor->y)) > MELEERANGE)
                {
                    continue;
                }
            }
        }
        if (pmo->flags & MF_SHADOW)
        {
            // A shadowed player is missed when more than 128 units away and slower than 5 units
            // per tic. Otherwise 31 draws in 256 notice it. A miss ends the whole search, not just
            // this player's turn.
            if (P_AproxDistance(WrapSub(pmo->x, actor->x), WrapSub(pmo->y, actor->y)) > 2 * MELEERANGE &&
                P_AproxDistance(pmo->momx, pmo->momy) < 5 * FRACUNIT)
            {
                return false;
            }
            if (P_Random() < 225)
            {
                return false;
            }
        }
        actor->target = pmo;
        return true;
    }
}

void A_FaceTarget(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    actor->flags &= ~MF_AMBUSH;
    actor->angle = P_PointToAngle(actor->x, actor->y, actor->target->x, actor->target->y);
    if (actor->target->flags & MF_SHADOW)
    {
        // Shifts the aim by up to about 45 degrees either way; the unsigned cast lets a negative
        // draw wrap correctly.
        actor->angle += static_cast<angle_t>(P_SubRandom()) << 21;
    }
}

void A_Look(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->threshold = 0;
    mobj_t *targ = actor->subsector->sector->soundtarget;
    if (targ && targ->player && (targ->player->cheats & CF_NOTARGET))
    {
        return;
    }
    bool seen = false;
    if (targ && (targ->flags & MF_SHOOTABLE))
    {
        // Set even when an ambusher cannot see the noise maker. It stays idle then, unless
        // P_LookForPlayers finds somebody.
        actor->target = targ;
        if (!(actor->flags & MF_AMBUSH) || P_CheckSight(actor, targ))
        {
            seen = true;
        }
    }
    if (!seen && !P_LookForPlayers(actor, false))
    {
        return;
    }
    if (actor->info->see_sound)
    {
        S_StartSound((actor->flags2 & MF2_BOSS) ? nullptr : actor, actor->info->see_sound);
    }
    P_SetMobjState(actor, actor->info->see_state);
}

void A_Chase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->reaction_time)
    {
        WrapDecrement(actor->reaction_time);
    }
    if (actor->threshold)
    {
        WrapDecrement(actor->threshold);
    }
    // Halves the state's remaining time, rounding up, but not below 3 tics: 8 becomes 4, 5 becomes
    // 3, and 2 is raised to 3.
    if (gameskill == SKILL_NIGHTMARE)
    {
        actor->tics -= actor->tics >> 1;
        if (actor->tics < 3)
        {
            actor->tics = 3;
        }
    }
    if (actor->move_dir < DI_NODIR && actor->move_dir >= 0)
    {
        // The angle is cut to a multiple of 45 degrees, then turned one such step towards
        // move_dir. The signed difference picks the shorter way: facing east and walking north
        // takes two calls.
        actor->angle &= 7u << 29;
        const int32_t delta = static_cast<int32_t>(actor->angle - (static_cast<angle_t>(actor->move_dir) << 29));
        if (delta > 0)
        {
            actor->angle -= ANG90 / 2;
        }
        else if (delta < 0)
        {
            actor->angle += ANG90 / 2;
        }
    }
    if (actor->target == nullptr || !(actor->target->flags & MF_SHOOTABLE))
    {
        // A target found here is not acted on until the next call.
        if (!P_LookForPlayers(actor, true))
        {
            P_SetMobjState(actor, actor->info->spawn_state);
        }
        return;
    }
    // The call after a missile attack makes no new attack but, below nightmare skill, sidesteps in
    // a new direction.
    if (actor->flags & MF_JUSTATTACKED)
    {
        actor->flags &= ~MF_JUSTATTACKED;
        if (gameskill != SKILL_NIGHTMARE)
        {
            P_NewChaseDir(actor);
        }
        return;
    }
    if (actor->info->melee_state && P_CheckMeleeRange(actor))
    {
        if (actor->info->attack_sound)
        {
            S_StartSound(actor, actor->info->attack_sound);
        }
        P_SetMobjState(actor, actor->info->melee_state);
        return;
    }
    // Below nightmare skill a missile must wait until the steps of the current direction are used
    // up. The range test comes last because it draws a random number.
    if (actor->info->missile_state && (gameskill == SKILL_NIGHTMARE || !actor->move_count) &&
        P_CheckMissileRange(actor))
    {
        P_SetMobjState(actor, actor->info->missile_state);
        actor->flags |= MF_JUSTATTACKED;
        return;
    }
    // In a net game a monster that has lost sight of its target may switch to another player, but
    // not while threshold holds it to the current one.
    if (netgame && !actor->threshold && !P_CheckSight(actor, actor->target))
    {
        if (P_LookForPlayers(actor, true))
        {
            return;
        }
    }
    // When the count has run out no step is tried here, because P_NewChaseDir makes the step
    // itself.
    if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
    {
        P_NewChaseDir(actor);
    }
    // About one call in 85. The further draws below depend on the type, so reordering these tests
    // would shift the random sequence.
    if (actor->info->active_sound && P_Random() < 3)
    {
        if (actor->type == MT_BISHOP && P_Random() < 128)
        {
            S_StartSound(actor, actor->info->see_sound);
        }
        else if (actor->type == MT_PIG)
        {
            S_StartSound(actor, (P_Random() & 1) ? sfx_PigActive2 : sfx_PigActive1);
        }
        else
        {
            S_StartSound((actor->flags2 & MF2_BOSS) ? nullptr : actor, actor->info->active_sound);
        }
    }
}
