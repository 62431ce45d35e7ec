// Scenery and effects of the Mirel world: one-line flag switches,
// countdowns, continuous sounds, falling leaves, exploding pottery and
// corpses, the breaking suit of armour, orbiting bridge lights, drifting
// fog, bat swarms, thrust spikes, poison clouds and thrown bombs, the
// teleport-other trail, burning trees, earthquakes and the minotaur
// summoning. Every random value is drawn in the order given; it is part of
// demo and network synchronisation.
// Depends on: the map objects, position checks, sight, the block map,
// damage and explosions, the thing-type table of scripts, the player
// records, sound.

#include "p_ambient.h"

#include <cstdlib>
#include <initializer_list>

#include "d_player.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_action.h"
#include "p_blockmap.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_sight.h"
#include "p_tick.h"
#include "sounds.h"

// Action functions, each run on one map thing; the player and weapon-sprite arguments go unused.
// Progress between calls is kept in the thing's own special1, special2 and args bytes, whose
// meaning differs from one kind of thing to the next. Spawning functions fill those fields and the
// target of what they create, and moving functions read them back, as A_FogSpawn does for
// A_FogMove and A_BridgeInit for A_BridgeOrbit. A call that removes the acting thing comes last or
// is followed by a return, because nothing may touch the thing after it.
constexpr fixed_t MAXRADIUS = 32 * FRACUNIT;

// ---- Flag and value switches ----

void A_HideThing(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 |= MF2_DONTDRAW;
}

void A_UnHideThing(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_DONTDRAW;
}

// The two bits say opposite things in two different flag words, so this function and
// A_UnSetShootable change both together; changing one alone would leave the thing marked both
// ways.
void A_SetShootable(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_UNSHOOTABLE;
    actor->flags |= MF_SHOOTABLE;
}

void A_UnSetShootable(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 |= MF2_UNSHOOTABLE;
    actor->flags &= ~MF_SHOOTABLE;
}

// Clears one see-through style before setting the other, so the thing does not carry both.
void A_SetAltShadow(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_SHADOW;
    actor->flags |= MF_ALTTRANSLUCENT;
}

void A_ThrustBlock(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags |= MF_SOLID;
}

void A_NoGravity(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags |= MF_NOGRAVITY;
}

// Multiplies the current height by four, so it may run only once per reset; a second run would
// make the thing sixteen times as tall.
void A_BellReset1(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags |= MF_NOGRAVITY;
    actor->height <<= 2;
}

// Turns a corpse back into something that can be hit, with 5 health to lose before it falls again.
void A_BellReset2(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags |= MF_SHOOTABLE;
    actor->flags &= ~MF_CORPSE;
    actor->health = 5;
}

// A zero countdown makes the first call of A_BatSpawn release a bat at once.
void A_BatSpawnInit(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->special1 = 0;
}

void A_PoisonShroom(mobj_t *actor, player_t *, pspdef_t *)
{
    // Gives a wait of 128 to 638 tics, in even steps, so neighbouring things fall out of step.
    actor->tics = 128 + (P_Random() << 1);
}

// ---- Countdowns ----

void A_CheckTeleRing(mobj_t *actor, player_t *, pspdef_t *)
{
    // Tests the old value and then decrements: a count of 3 lets three calls pass and changes
    // state on the fourth.
    if (actor->special1-- <= 0)
    {
        P_SetMobjState(actor, actor->info->death_state);
    }
}

void A_FlameCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    // The old value is tested here too, so an argument of 2 removes the flame on the third call.
    if (!actor->args[0]--)
    {
        P_RemoveMobj(actor);
    }
}

void A_PoisonBagCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    // This one decrements first: a count of 24 ends on the 24th call, not the 25th.
    if (!--actor->special1)
    {
        P_SetMobjState(actor, 496);
    }
}

// ---- Continuous sounds ----

void A_ContMobjSound(mobj_t *actor, player_t *, pspdef_t *)
{
    switch (actor->type)
    {
    case 233:
        S_StartSound(actor, sfx_FighterHammerContinuous);
        break;
    case 317:
        S_StartSound(actor, sfx_SerpentFXContinuous);
        break;
    case 41:
        S_StartSound(actor, sfx_Earthquake);
        break;
    default:
        break;
    }
}

void A_ESound(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->type == 348)
    {
        S_StartSound(actor, sfx_Wind);
    }
}

// ---- Leaves ----

static int32_t RandomDifference()
{
    // The draws go into named values because C++ does not fix the order in which the operands of a
    // subtraction are evaluated. The result lies between -255 and 255, with small values the
    // likeliest.
    const int a = P_Random();
    const int b = P_Random();
    return a - b;
}

void A_LeafSpawn(mobj_t *actor, player_t *, pspdef_t *)
{
    // One to four leaves per call.
    const int count = (P_Random() & 3) + 1;
    for (int i = 0; i < count; ++i)
    {
        // Height is drawn before the sideways offsets, and y before x. Drawing inside the argument
        // list of P_SpawnMobj would leave that order to the compiler. Offsets reach just under 64
        // units either way, and the height lies 0 to just under 64 units above the spawner.
        const int t = P_Random();
        const int zr = P_Random();
        const fixed_t dy = RandomDifference() << 14;
        const fixed_t dx = RandomDifference() << 14;
        mobj_t *mo = P_SpawnMobj(WrapAdd(actor->x, dx), WrapAdd(actor->y, dy), WrapAdd(actor->z, zr << 14),
                                 182 + (t & 1));
        const int r = P_Random();
        // The push is 3 to just under 5 units, along the spawner's angle.
        P_PushAlong(mo, actor->angle, (r << 9) + 3 * FRACUNIT);
        // A_LeafCheck takes its drift direction from this target and counts the leaf's age in
        // special1.
        mo->target = actor;
        mo->special1 = 0;
    }
}

void A_LeafThrust(mobj_t *actor, player_t *, pspdef_t *)
{
    // Goes on for 97 of the 256 possible draws; the lift then added is 1 to just under 3 units.
    if (P_Random() > 96)
    {
        return;
    }
    actor->momz = WrapAdd(actor->momz, (P_Random() << 9) + FRACUNIT);
}

void A_LeafCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    // The age goes up on each call, and the 20th call removes the leaf whatever it is doing.
    if (++actor->special1 >= 20)
    {
        P_RemoveMobj(actor);
        return;
    }
    // A leaf without a spawner drifts along its own angle.
    const angle_t drift = actor->target ? actor->target->angle : actor->angle;
    // In 191 of 256 cases the leaf keeps its motion, and is pushed only if it has come to rest.
    // The other cases lift it again.
    if (P_Random() > 64)
    {
        if (!actor->momx && !actor->momy)
        {
            const int d = P_Random();
            P_PushAlong(actor, drift, (d << 9) + FRACUNIT);
        }
        return;
    }
    // A false result means that the leaf did not survive the state change, so its fields must not
    // be written.
    if (!P_SetMobjState(actor, 734))
    {
        return;
    }
    actor->momz = (P_Random() << 9) + FRACUNIT;
    const int p = P_Random();
    P_PushAlong(actor, drift, (p << 9) + 2 * FRACUNIT);
    actor->flags |= MF_MISSILE;
}

// ---- Pottery, corpses and the suit of armour ----

// Throws a bit: up by (random & 7) + 5 steps of step, and sideways.
static void ThrowBit(mobj_t *mo, fixed_t step)
{
    // With a step of 3/4 unit the upward speed runs from 3.75 units (5 steps) to 9 units (12
    // steps). Sideways speed stays just under 4 units either way.
    mo->momz = ((P_Random() & 7) + 5) * step;
    mo->momx = RandomDifference() << 10;
    mo->momy = RandomDifference() << 10;
}

// The thing a broken container holds (its first argument), if any.
static void SpawnContents(const mobj_t *actor, bool monsters_allowed)
{
    // Zero means an empty container. The range check comes before the table lookup, and the type
    // found there is checked again before it indexes mobjinfo.
    const int a = actor->args[0];
    if (a <= 0 || a >= ACS_THING_TYPES)
    {
        return;
    }
    const int32_t type = TranslateThingType[a];
    if (type <= 0 || type >= NUMMOBJTYPES)
    {
        return;
    }
    // Only callers that pass false respect the no-monsters setting; A_SoAExplode passes true, so
    // its contents appear regardless.
    if (!monsters_allowed && nomonsters && (mobjinfo[type].flags & MF_COUNTKILL))
    {
        return;
    }
    P_SpawnMobj(actor->x, actor->y, actor->z, type);
}

void A_PotteryExplode(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = nullptr;
    // Three to five shards, each starting in one of five successive states.
    const int count = (P_Random() & 3) + 3;
    for (int i = 0; i < count; ++i)
    {
        mo = P_SpawnMobj(actor->x, actor->y, actor->z, 173);
        if (P_SetMobjState(mo, mo->info->spawn_state + (P_Random() % 5)))
        {
            ThrowBit(mo, 3 * FRACUNIT / 4);
        }
    }
    // Played from the last shard, because the pot itself is removed below. The contents must also
    // be spawned before that, since they use the pot's position and argument.
    S_StartSound(mo, sfx_PotteryExplode);
    SpawnContents(actor, false);
    P_RemoveMobj(actor);
}

void A_PotteryChooseBit(mobj_t *actor, player_t *, pspdef_t *)
{
    // Picks one of the five states after the death state, then replaces its duration with 256 to
    // 766 tics.
    if (P_SetMobjState(actor, actor->info->death_state + (P_Random() % 5) + 1))
    {
        actor->tics = 256 + (P_Random() << 1);
    }
}

void A_PotteryCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        // Outside a net game the loop runs once, for the console player; in a net game it checks
        // every player slot.
        const int n = netgame ? i : consoleplayer;
        if (!netgame && i > 0)
        {
            break;
        }
        if (!playeringame[n] || !players[n].mo)
        {
            continue;
        }
        mobj_t *pmo = players[n].mo;
        const angle_t to = P_PointToAngle(pmo->x, pmo->y, actor->x, actor->y);
        // Subtracting unsigned angles and reading the result as signed gives the shortest turn, so
        // a pot at 350 degrees seen by a player facing 10 gives -20, not 340. The limit 0x20000000
        // is 45 degrees to either side. Widening to 64 bits keeps std::abs defined for the most
        // negative value.
        const int32_t diff = static_cast<int32_t>(to - pmo->angle);
        if (P_CheckSight(pmo, actor) && std::abs(static_cast<int64_t>(diff)) <= 0x20000000)
        {
            // While some player can see the pot it goes back one entry in the state table, which
            // postpones whatever follows this state.
            P_SetMobjState(actor, static_cast<int32_t>(actor->state - states) - 1);
            return;
        }
    }
}

void A_CorpseBloodDrip(mobj_t *actor, player_t *, pspdef_t *)
{
    // A drop falls for 129 of the 256 draws, about every second call, from half the corpse's
    // height.
    if (P_Random() > 128)
    {
        return;
    }
    P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, actor->height / 2), 178);
}

void A_CorpseExplode(mobj_t *actor, player_t *, pspdef_t *)
{
    // Three to five pieces of flesh, and then a separate skull of the same type put into its own
    // state.
    const int count = (P_Random() & 3) + 3;
    for (int i = 0; i < count; ++i)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, 177);
        if (P_SetMobjState(mo, mo->info->spawn_state + (P_Random() % 3)))
        {
            ThrowBit(mo, 3 * FRACUNIT / 4);
        }
    }
    mobj_t *skull = P_SpawnMobj(actor->x, actor->y, actor->z, 177);
    if (P_SetMobjState(skull, 716))
    {
        ThrowBit(skull, 3 * FRACUNIT / 4);
        // From the skull: the corpse's own sounds stop with it.
        S_StartSound(skull, sfx_FireDemonDeath);
    }
    P_RemoveMobj(actor);
}

void A_SoAExplode(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = nullptr;
    for (int i = 0; i < 10; ++i)
    {
        // Drawn as z, y, x in separate statements to fix the order. Pieces start within 8 units
        // sideways and anywhere up the suit's height; for a draw of 128 that is the middle. The
        // 64-bit product keeps a tall thing from overflowing.
        const int zr = P_Random();
        const int yr = P_Random();
        const int xr = P_Random();
        mo = P_SpawnMobj(WrapAdd(actor->x, (xr - 128) << 12), WrapAdd(actor->y, (yr - 128) << 12),
                         WrapAdd(actor->z, static_cast<fixed_t>(static_cast<int64_t>(zr) * actor->height / 256)), 200);
        // Each of the ten pieces gets its own state, so no two start alike.
        if (P_SetMobjState(mo, mo->info->spawn_state + i))
        {
            ThrowBit(mo, FRACUNIT);
        }
    }
    SpawnContents(actor, true);
    S_StartSound(mo, sfx_SuitofArmorBreak);
    P_RemoveMobj(actor);
}

// ---- Bridge lights ----

void A_BridgeOrbit(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *bridge = actor->target;
    if (!bridge)
    {
        return;
    }
    // Read before the move and acted on last: a bridge with a nonzero special1 takes its lights
    // away, each light removing itself on its next call.
    const bool gone = bridge->special1 != 0;
    // The angle is a byte that steps by 3 and wraps at 256, so it is always a valid index into the
    // 256-entry tables.
    actor->args[0] = static_cast<uint8_t>(actor->args[0] + 3);
    actor->x = WrapAdd(bridge->x, orbitTableX[actor->args[0]]);
    actor->y = WrapAdd(bridge->y, orbitTableY[actor->args[0]]);
    actor->z = bridge->z;
    if (gone)
    {
        P_RemoveMobj(actor);
    }
}

void A_BridgeInit(mobj_t *actor, player_t *, pspdef_t *)
{
    const int start = P_Random();
    actor->special1 = 0;
    // 85 and 170 are about a third and two thirds of the 256-step circle, which spaces the three
    // lights evenly from a random start.
    for (int k : {0, 85, 170})
    {
        mobj_t *ball = P_SpawnMobj(actor->x, actor->y, actor->z, 187);
        ball->args[0] = static_cast<uint8_t>(start + k);
        ball->target = actor;
        // Called directly so that the light is already on the orbit when it first appears, rather
        // than at the bridge's centre.
        A_BridgeOrbit(ball, nullptr, nullptr);
    }
}

// ---- Fog ----

// An angle spread of the spawner's second argument in whole 2^24 steps.
static angle_t Spread(const mobj_t *spawner)
{
    // With a second argument of 10 the result runs from -5 to 4 steps of about 1.4 degrees. An
    // argument of 0 would divide by zero, so it counts as 1 and gives no spread; the draw is still
    // made, which keeps the random sequence the same.
    const int delta = spawner->args[1] ? spawner->args[1] : 1;
    return static_cast<angle_t>((P_Random() % delta) - (spawner->args[1] >> 1)) << 24;
}

void A_FogSpawn(mobj_t *actor, player_t *, pspdef_t *)
{
    // The countdown restarts from the third argument: with 3 there, three calls pass and the
    // fourth spawns.
    if (actor->special1-- > 0)
    {
        return;
    }
    actor->special1 = actor->args[2];
    const int32_t type = 38 + P_Random() % 3;
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, type);
    mo->angle = actor->angle + Spread(actor);
    mo->target = actor;
    // Raised to 1 and stored back in the spawner, since the remainder below must not divide by
    // zero. The fog's speed is then 1 up to this argument.
    if (actor->args[0] < 1)
    {
        actor->args[0] = 1;
    }
    mo->args[0] = static_cast<uint8_t>((P_Random() % actor->args[0]) + 1);
    // The fog's remaining fields are set up for A_FogMove: args[3] is its lifetime in calls,
    // args[4] switches movement on, and special2 is a random place in the 64-step bobbing cycle.
    mo->args[3] = actor->args[3];
    mo->args[4] = 1;
    mo->special2 = P_Random() & 63;
}

void A_FogMove(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!actor->args[4])
    {
        return;
    }
    // A lifetime of 5 gives five moves, and the sixth call starts the death state.
    if (actor->args[3]-- == 0)
    {
        P_SetMobjStateNF(actor, actor->info->death_state);
        return;
    }
    // The height changes only on every fourth call, and the mask keeps the index within the 64
    // bobbing offsets.
    if (actor->args[3] % 4 == 0)
    {
        const int weave = static_cast<int>(actor->special2) & 63;
        actor->z = WrapAdd(actor->z, FloatBobOffsets[weave] >> 1);
        actor->special2 = (weave + 1) & 63;
    }
    // Momentum is set afresh rather than added to, so the speed stays constant however long the
    // fog lives.
    const fixed_t speed = actor->args[0] << FRACBITS;
    const int an = actor->angle >> ANGLETOFINESHIFT;
    actor->momx = FixedMul(speed, finecosine[an]);
    actor->momy = FixedMul(speed, finesine[an]);
}

// ---- Bats ----

void A_BatSpawn(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special1-- > 0)
    {
        return;
    }
    // Restarted before the spawn, so a bat that could not be placed still uses up its turn.
    actor->special1 = actor->args[0];
    const angle_t angle = actor->angle + Spread(actor);
    mobj_t *mo = P_SpawnMissileAngle(actor, MT_BAT, angle, 0);
    if (mo)
    {
        // Fields for A_BatMove: args[0] is the bobbing phase, args[4] the turn in degrees, and
        // special2 the lifetime. The target makes the bat keep to the spawner's height.
        mo->args[0] = static_cast<uint8_t>(P_Random() & 63);
        mo->args[4] = actor->args[4];
        mo->special2 = actor->args[3] << 3;
        mo->target = actor;
    }
}

void A_BatMove(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special2 < 0)
    {
        P_SetMobjState(actor, actor->info->death_state);
    }
    // The lifetime is eight times the spawner's fourth argument and falls by 2 a call. An argument
    // of 10 gives 80, which first reads as negative on the 42nd call.
    actor->special2 -= 2;
    const angle_t turn = ANG1 * actor->args[4];
    // The turn left or right applies to this move only; the bat's own angle is left as it is, so
    // it flutters around a steady course.
    const angle_t dir = P_Random() < 128 ? actor->angle + turn : actor->angle - turn;
    // Between zero and almost four times the base speed, since the draw of 0 to 255 is divided by
    // 64. The product is taken in 64 bits so that it cannot overflow.
    const fixed_t speed = static_cast<fixed_t>(static_cast<int64_t>(actor->info->speed) * P_Random() >> 6);
    const int an = dir >> ANGLETOFINESHIFT;
    actor->momx = FixedMul(speed, finecosine[an]);
    actor->momy = FixedMul(speed, finesine[an]);
    if (P_Random() < 15)
    {
        S_StartSound(actor, sfx_BatScream);
    }
    if (actor->target)
    {
        actor->z = WrapAdd(actor->target->z, 2 * FloatBobOffsets[actor->args[0] & 63]);
    }
    actor->args[0] = static_cast<uint8_t>((actor->args[0] + 3) & 63);
}

// ---- Thrust spikes ----

constexpr int32_t S_THRUSTRAISE_STATE = 193;
// Used instead of the plain state once args[1] is set, which ThrustStompThing does when the spike
// has hit something.
constexpr int32_t S_BTHRUSTRAISE_STATE = 195;
constexpr int32_t S_THRUSTLOWER_STATE = 197;
constexpr int32_t S_BTHRUSTLOWER_STATE = 199;

static bool IsSpike(const mobj_t *actor)
{
    return actor->type == MT_THRUSTFLOOR_UP || actor->type == MT_THRUSTFLOOR_DOWN;
}

void A_ThrustInitUp(mobj_t *actor, player_t *, pspdef_t *)
{
    // The starting speed in units per call for A_ThrustRaise.
    actor->special2 = 5;
    actor->args[0] = 1;
    actor->floor_clip = 0;
    actor->flags = MF_SOLID;
    actor->flags2 = MF2_NOTELEPORT | MF2_FLOORCLIP;
    actor->special1 = 0;
}

void A_ThrustInitDn(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->special2 = 5;
    actor->args[0] = 0;
    // Floor clip is how far the thing is sunk. A full height of it puts the spike entirely below
    // the floor, and there it is also not drawn and not solid.
    actor->floor_clip = actor->info->height;
    actor->flags = 0;
    actor->flags2 = MF2_NOTELEPORT | MF2_FLOORCLIP | MF2_DONTDRAW;
    // Keeps a reference to the dirt clump that covers the hole, for A_ThrustRaise to remove.
    actor->special1 = MobjSpecial(P_SpawnMobj(actor->x, actor->y, actor->z, MT_DIRTCLUMP));
}

// Dirt thrown up by a rising spike.
static void SpawnDirt(const mobj_t *actor)
{
    // A draw times 32 covers the whole fine-angle table in 256 steps, so dirt rises from anywhere
    // on the spike's edge.
    const int an = P_Random() << 5;
    const fixed_t x = WrapAdd(actor->x, FixedMul(actor->radius, finecosine[an]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(actor->radius, finesine[an]));
    const fixed_t z = WrapAdd(WrapAdd(actor->z, P_Random() << 9), FRACUNIT);
    const int32_t type = MT_DIRT1 + P_Random() % 6;
    mobj_t *mo = P_SpawnMobj(x, y, z, type);
    mo->momz = P_Random() << 10;
}

void A_ThrustRaise(mobj_t *actor, player_t *, pspdef_t *)
{
    bool raised = true;
    if (actor->floor_clip > 0)
    {
        // A spike speeds up, because special2 grows by one at each call: sunk by 11 units, it
        // rises 5, then 6, and is out on the second call. Other things rise a steady 2 units.
        actor->floor_clip = WrapSub(actor->floor_clip,
                                    IsSpike(actor) ? static_cast<fixed_t>(actor->special2) << FRACBITS : 2 * FRACUNIT);

        if (actor->floor_clip <= 0)
        {
            actor->floor_clip = 0;
        }
        else
        {
            raised = false;
        }
    }
    if (raised)
    {
        actor->args[0] = 1;
        P_SetMobjStateNF(actor, actor->args[1] ? S_BTHRUSTRAISE_STATE : S_THRUSTRAISE_STATE);
    }
    // The dirt clump goes once the spike shows.
    if (actor->floor_clip < actor->info->height && actor->special1)
    {
        // The reference is cleared right after the removal, so that later calls do not remove the
        // same clump twice.
        P_RemoveMobj(SpecialMobj(actor->special1));
        actor->special1 = 0;
    }
    if (P_Random() < 40)
    {
        SpawnDirt(actor);
    }
    ++actor->special2;
}

void A_ThrustLower(mobj_t *actor, player_t *, pspdef_t *)
{
    // Sinks by a fixed amount until a full height is below the floor; the state changes on the
    // call after that.
    if (actor->floor_clip < actor->info->height)
    {
        actor->floor_clip = WrapAdd(actor->floor_clip, IsSpike(actor) ? 6 * FRACUNIT : FRACUNIT);
        return;
    }
    actor->args[0] = 0;
    P_SetMobjStateNF(actor, actor->args[1] ? S_BTHRUSTLOWER_STATE : S_THRUSTLOWER_STATE);
}

// The spike being tested. It is passed in a static because the block iterator's callback receives
// only the thing found, so A_ThrustImpale must set it before iterating.
static mobj_t *tsthing;

static bool ThrustStompThing(mobj_t *thing)
{
    const fixed_t blockdist = WrapAdd(thing->radius, tsthing->radius);
    // A square overlap test on the two radii, which also drops things standing above the spike's
    // top. Every path returns true, so the iterator goes on and one call can hit several things.
    if (WrapAbs(WrapSub(thing->x, tsthing->x)) >= blockdist || WrapAbs(WrapSub(thing->y, tsthing->y)) >= blockdist ||
        thing->z > WrapAdd(tsthing->z, tsthing->height))
    {
        return true;
    }
    if (thing == tsthing || !(thing->flags & MF_SHOOTABLE))
    {
        return true;
    }
    P_DamageMobj(thing, tsthing, tsthing, 10001);
    tsthing->args[1] = 1;  // bloody now
    return true;
}

void A_ThrustImpale(mobj_t *actor, player_t *, pspdef_t *)
{
    tsthing = actor;
    // Things are listed in the block of their centre, so the search widens by the largest radius
    // allowed for; otherwise a victim centred in the next block would be missed.
    const fixed_t reach = actor->info->radius + MAXRADIUS;
    const int xl = WrapSub(WrapSub(actor->x, reach), bmaporgx) >> MAPBLOCKSHIFT;
    const int xh = WrapSub(WrapAdd(actor->x, reach), bmaporgx) >> MAPBLOCKSHIFT;
    const int yl = WrapSub(WrapSub(actor->y, reach), bmaporgy) >> MAPBLOCKSHIFT;
    const int yh = WrapSub(WrapAdd(actor->y, reach), bmaporgy) >> MAPBLOCKSHIFT;
    for (int bx = xl; bx <= xh; ++bx)
    {
        for (int by = yl; by <= yh; ++by)
        {
            P_BlockThingsIterator(bx, by, ThrustStompThing);
        }
    }
}

// ---- Poison and bombs ----

void A_PoisonBagInit(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 28 * FRACUNIT), 79);
    mo->momx = 1;  // so that it touches things
    // 24 to 31, the field that A_PoisonBagCheck counts down.
    mo->special1 = 24 + (P_Random() & 7);
    mo->special2 = 0;
    // The cloud inherits the bag's owner rather than naming the bag itself.
    mo->target = actor->target;
    mo->radius = 20 * FRACUNIT;
    mo->height = 30 * FRACUNIT;
    mo->flags &= ~MF_NOCLIP;
}

void A_PoisonBagDamage(mobj_t *actor, player_t *, pspdef_t *)
{
    A_Explode(actor, nullptr, nullptr);
    // Damage is dealt first, at the height before the bob. The masked index then walks the 64
    // offsets in a loop.
    const int bob = static_cast<int>(actor->special2) & 63;
    actor->z = WrapAdd(actor->z, FloatBobOffsets[bob] >> 4);
    actor->special2 = (bob + 1) & 63;
}

void A_CheckThrowBomb(mobj_t *actor, player_t *, pspdef_t *)
{
    // Counts as settled below 1.5 units of sideways speed on each axis; any falling speed passes
    // the vertical test. The state test keeps this from running again once state 506 is entered.
    if (std::abs(actor->momx) < 0x18000 && std::abs(actor->momy) < 0x18000 && actor->momz < 2 * FRACUNIT &&
        actor->state == &states[505])
    {
        P_SetMobjState(actor, 506);
        actor->z = actor->floor_z;
        actor->momz = 0;
        actor->flags2 &= ~MF2_FLOORBOUNCE;
        actor->flags &= ~MF_MISSILE;
    }
    // Health serves as the fuse, and burns whether or not the bomb has settled.
    if (!WrapDecrement(actor->health))
    {
        P_SetMobjState(actor, actor->info->death_state);
    }
}

// ---- The teleport-other trail ----

static void TeloSpawn(mobj_t *actor, int32_t type)
{
    // Each trail piece leaves at half its parent's speed and so falls behind it, with the same
    // facing and owner.
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, type);
    mo->special1 = 1;
    mo->angle = actor->angle;
    mo->target = actor->target;
    mo->momx = actor->momx >> 1;
    mo->momy = actor->momy >> 1;
    mo->momz = actor->momz >> 1;
}

void A_TeloSpawnA(mobj_t *actor, player_t *, pspdef_t *)
{
    TeloSpawn(actor, MT_TELOTHER_FX2);
}

void A_TeloSpawnB(mobj_t *actor, player_t *, pspdef_t *)
{
    TeloSpawn(actor, MT_TELOTHER_FX3);
}

void A_TeloSpawnC(mobj_t *actor, player_t *, pspdef_t *)
{
    TeloSpawn(actor, MT_TELOTHER_FX4);
}

void A_TeloSpawnD(mobj_t *actor, player_t *, pspdef_t *)
{
    TeloSpawn(actor, MT_TELOTHER_FX5);
}

// ---- Trees, earthquakes and the summoning ----

void A_TreeDeath(mobj_t *actor, player_t *, pspdef_t *)
{
    // Unless the death came by fire, the tree stands up again with 35 health and four times its
    // present height, ready to be hit once more. Fire sends it to the melee state instead.
    if (!(actor->flags2 & MF2_FIREDAMAGE))
    {
        actor->height <<= 2;
        actor->flags |= MF_SHOOTABLE;
        actor->flags &= ~(MF_CORPSE | MF_DROPOFF);
        actor->health = 35;
        return;
    }
    P_SetMobjState(actor, actor->info->melee_state);
}

void A_Quake(mobj_t *actor, player_t *, pspdef_t *)
{
    const int intensity = actor->args[0];
    // The second argument is the number of calls the quake lasts; once it is used up, the call
    // ends the quake.
    if (actor->args[1]-- > 0)
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i] || !players[i].mo)
            {
                continue;
            }
            mobj_t *victim = players[i].mo;
            // Distance in cells of 64 units, rounded down: 200 units gives 3, which is inside a
            // radius argument of 4.
            const int dist = P_AproxDistance(WrapSub(actor->x, victim->x), WrapSub(actor->y, victim->y)) >> (FRACBITS + 6);
            if (dist < actor->args[3])
            {
                localQuakeHappening[i] = intensity;
            }
            // Damage and pushing have a radius of their own and spare anyone off the ground.
            if (dist < actor->args[2] && victim->z <= victim->floor_z)
            {
                if (P_Random() < 50)
                {
                    P_DamageMobj(victim, nullptr, nullptr, (P_Random() & 7) + 1);
                }
                // Up to 255 degrees from the way the victim faces, pushed by half a unit for each
                // step of intensity.
                const angle_t an = victim->angle + ANG1 * static_cast<angle_t>(P_Random());
                P_PushAlong(victim, an, intensity << (FRACBITS - 1));
            }
        }
        return;
    }
    for (int32_t &quake : localQuakeHappening)
    {
        quake = 0;
    }
    P_RemoveMobj(actor);
}

void A_Summon(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_MINOTAUR);
    const uint32_t flags = mo->flags;
    // The pickup bit is off only while the spot is tested, so the test cannot collect items for
    // the servant.
    mo->flags &= ~MF_PICKUP;
    const bool fits = P_CheckPosition(mo, mo->x, mo->y) && mo->z >= mo->floor_z &&
                      WrapAdd(mo->z, mo->height) <= mo->ceiling_z;

    mo->flags = flags;
    mobj_t *master = SpecialMobj(actor->special1);
    // A summoner that no longer exists is treated like a lack of room, so the artifact comes back
    // in both cases.
    if (!fits || !master)
    {
        // No room: the artifact drops back where the servant would stand.
        P_RemoveMobj(mo);
        mobj_t *arti = P_SpawnMobj(actor->x, actor->y, actor->z, MT_SUMMONMAULATOR);
        arti->flags2 |= MF2_DROPPED;
        return;
    }
    const uint32_t when = static_cast<uint32_t>(leveltime);
    for (int i = 0; i < 4; ++i)
    {
        // Stores the birth time in four bytes, lowest first: 1000 becomes 232, 3, 0, 0. A reader
        // must put them together in the same order.
        mo->args[i] = static_cast<uint8_t>(when >> (8 * i));
    }
    // A dead summoner leaves the servant without a master, and no power is granted.
    if (master->flags & MF_CORPSE)
    {
        mo->special1 = 0;
    }
    else
    {
        mo->special1 = MobjSpecial(master);
        if (master->player)
        {
            master->player->powers[pw_minotaur] = 875;
        }
    }
    P_SpawnMobj(actor->x, actor->y, actor->z, 313);
    S_StartSound(actor, sfx_MaulatorActive);
}
