// The last boss: heavy steps, volleys of six missiles from its arms,
// commands that start the level's scripts, teleports between marked spots
// when badly hurt, and the spirits it releases when it dies, which swarm
// around its body and weave.
// Depends on: the monster core, the thing-id list, teleports, scripts,
// map objects and missiles, sounds, the bob table, the random stream.

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "p_setup.h"
#include "p_tid.h"
#include "p_telept.h"
#include "sounds.h"

// The routines keep their memory in general map-object fields whose meaning depends on the owner.
// On the boss, special2 marks that the half-health event has run and special1 is the list index
// where the last teleport search ended. On a bolt, special1 counts down its life. On a spirit,
// special1 links to the boss's body and special2 packs two weave phases. Reusing one of these
// fields breaks the routine that reads it.
static constexpr fixed_t U = FRACUNIT;

// Thing ids of the teleport spots and the scripts the boss starts.
static constexpr int32_t FIRST_TELEPORT_TID = 248;
static constexpr int32_t TELEPORT_TID = 249;
static constexpr int32_t HALF_HEALTH_SCRIPT = 249;
static constexpr int32_t COMMAND_SCRIPT = 250;
static constexpr int32_t DEATH_SCRIPT = 255;

static constexpr angle_t ARM_ANGLE = 1014089440;  // 85 degrees

struct volley_t
{
    int32_t type;
    int32_t sound;
};

// A_KoraxMissile indexes this with P_Random() % 6, so a change in the number of entries needs the
// same change there.
static constexpr volley_t volleys[6] = {
    {MT_WRAITHFX1, sfx_WraithMissileFire},       {MT_DEMONFX1, sfx_DemonMissileFire},
    {MT_DEMON2FX1, sfx_DemonMissileFire},        {MT_FIREDEMON_FX6, sfx_FireDemonAttack},
    {MT_CENTAUR_FX, sfx_CentaurLeaderAttack},    {MT_SERPENTFX, sfx_CentaurLeaderAttack},
};

struct arm_t
{
    angle_t angle;  // from the boss's angle
    int32_t distance;
    int32_t height;
};

// Angles wrap round the full circle: 0u - ARM_ANGLE is 275 degrees, so the first three arms lie 85
// degrees to the boss's right and the last three 85 degrees to its left. Distances and heights are
// whole map units, scaled by U at use.
static constexpr arm_t arms[6] = {
    {0u - ARM_ANGLE, 40, 108}, {0u - ARM_ANGLE, 55, 82}, {0u - ARM_ANGLE, 55, 54},
    {ARM_ANGLE, 40, 104},      {ARM_ANGLE, 55, 86},      {ARM_ANGLE, 55, 53},
};

void A_KoraxStep(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Chase(actor, player, psp);
}

void A_KoraxStep2(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    // With a null origin the sound belongs to no map object, so it is not placed at the boss.
    S_StartSound(nullptr, sfx_KoraxStep);
    A_Chase(actor, player, psp);
}

static void TeleportToSpot(mobj_t *actor, mobj_t *spot)
{
    if (spot != nullptr)
    {
        P_Teleport(actor, spot->x, spot->y, spot->angle, true);
    }
}

void A_KoraxChase(mobj_t *actor, player_t *, pspdef_t *)
{
    // This runs before the target check, so the half-health script starts even when the boss has
    // no target. special2 makes it happen once, and it is set whether or not a spot was found.
    if (actor->special2 == 0 && actor->health <= actor->info->spawn_health / 2)
    {
        // The first entry of the list is not examined.
        int32_t search = 0;
        mobj_t *spot = TIDList[0] != 0 ? P_FindMobjFromTID(FIRST_TELEPORT_TID, &search) : nullptr;
        TeleportToSpot(actor, spot);
        P_StartRequiredScript(HALF_HEALTH_SCRIPT, actor);
        actor->special2 = 1;
        return;
    }
    if (actor->target == nullptr)
    {
        return;
    }
    // Each draw below 30 is a chance of 30 in 256, about 12 percent; the second draw is made only
    // when the first fails. Setting the attack state does not end the routine, so the teleport
    // below can still follow in the same call.
    if (P_Random() < 30)
    {
        P_SetMobjState(actor, actor->info->missile_state);
    }
    else if (P_Random() < 30)
    {
        S_StartSound(nullptr, sfx_KoraxActive);
    }
    // The health test comes first, so no random number is drawn while the boss has half its health
    // or more. Below that, each call has a chance of 10 in 256.
    if (actor->health < (actor->info->spawn_health >> 1) && P_Random() < 10)
    {
        // A remembered index past the list's end (a list rebuilt since)
        // starts the search from the beginning.
        int32_t end = 0;
        while (end < MAX_TID_COUNT && TIDList[end] != 0)
        {
            ++end;
        }
        int32_t search = static_cast<int32_t>(actor->special1);
        if (search < -1 || search >= end)
        {
            search = -1;
        }
        mobj_t *spot = P_FindMobjFromTID(TELEPORT_TID, &search);
        actor->special1 = search;
        // An index of -1 means no spot was found. It has already been stored in special1, so this
        // call moves nothing and the next attempt searches from the start of the list.
        if (search != -1)
        {
            TeleportToSpot(actor, spot);
        }
    }
}

void A_KoraxDecide(mobj_t *actor, player_t *, pspdef_t *)
{
    // 220 of 256 draws, about 86 percent, choose the missile volley; the rest choose a command.
    if (P_Random() < 220)
    {
        P_SetMobjState(actor, S_KORAX_ATTACK3);
    }
    else
    {
        P_SetMobjState(actor, S_KORAX_COMMAND1);
    }
}

// Launches one missile from the given point at dest, with source as its owner. Returns null when
// P_LaunchCheck refuses the launch.
static mobj_t *SpawnKoraxMissile(fixed_t x, fixed_t y, fixed_t z, mobj_t *source, mobj_t *dest, int32_t type)
{
    z = WrapSub(z, source->floor_clip);
    mobj_t *th = P_SpawnMobj(x, y, z, type);
    if (th->info->see_sound)
    {
        S_StartSound(th, th->info->see_sound);
    }
    th->target = source;
    angle_t angle = P_PointToAngle(x, y, dest->x, dest->y);
    if (dest->flags & MF_SHADOW)
    {
        // The cast to unsigned before the shift lets a negative difference wrap as an angle. One
        // step of the random difference turns the aim by about 0.18 degrees.
        angle += static_cast<angle_t>(P_SubRandom()) << 21;
    }
    th->angle = angle;
    const int fine = angle >> ANGLETOFINESHIFT;
    const fixed_t speed = th->info->speed;
    th->momx = FixedMul(speed, finecosine[fine]);
    th->momy = FixedMul(speed, finesine[fine]);
    // Both values are fixed point, so the quotient is a plain number of tics. A speed of zero
    // skips the division, and a near target is raised to one tic because dist divides below. At
    // 400 units and speed 20 it is 20 tics; with equal heights momz is then 30 / 20, or 1.5 units
    // a tic.
    int32_t dist = speed ? P_AproxDistance(WrapSub(dest->x, x), WrapSub(dest->y, y)) / speed : 1;
    if (dist < 1)
    {
        dist = 1;
    }
    th->momz = WrapAdd(WrapSub(dest->z, z), 30 * U) / dist;
    return P_LaunchCheck(th) ? th : nullptr;
}

void A_KoraxMissile(mobj_t *actor, player_t *, pspdef_t *)
{
    // One volley type is drawn for all six arms. The draw and both sounds come before the target
    // check, so they happen even without a target.
    const volley_t &volley = volleys[P_Random() % 6];
    S_StartSound(actor, sfx_KoraxAttack);
    S_StartSound(nullptr, volley.sound);
    if (actor->target == nullptr)
    {
        return;
    }
    for (const arm_t &arm : arms)
    {
        const int fine = (actor->angle + arm.angle) >> ANGLETOFINESHIFT;
        const fixed_t x = WrapAdd(actor->x, FixedMul(arm.distance * U, finecosine[fine]));
        const fixed_t y = WrapAdd(actor->y, FixedMul(arm.distance * U, finesine[fine]));
        const fixed_t z = WrapAdd(WrapSub(actor->z, actor->floor_clip), arm.height * U);
        SpawnKoraxMissile(x, y, z, actor, actor->target, volley.type);
    }
}

void A_KoraxCommand(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_KoraxCommand);
    const int fine = (actor->angle - ANG90) >> ANGLETOFINESHIFT;
    const fixed_t x = WrapAdd(actor->x, FixedMul(27 * U, finecosine[fine]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(27 * U, finesine[fine]));
    P_SpawnMobj(x, y, WrapAdd(actor->z, 120 * U), MT_KORAX_BOLT);
    // Above half health the fifth command is never given.
    const int32_t command =
        actor->health > (actor->info->spawn_health >> 1) ? P_Random() & 3 : P_Random() % 5;
    P_StartRequiredScript(COMMAND_SCRIPT + command, actor);
}

void A_KBoltRaise(mobj_t *actor, player_t *, pspdef_t *)
{
    // Builds a column upwards, one bolt per call, while more than 96 units remain above this
    // bolt's base. From z 0 under a ceiling at 128 a bolt is added at 48; from there 144 is over
    // the ceiling and the column stops.
    if (WrapAdd(actor->z, 96 * U) < actor->ceiling_z)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 48 * U), MT_KORAX_BOLT);
        mo->special1 = 3;
    }
}

void A_KBolt(mobj_t *actor, player_t *, pspdef_t *)
{
    // The old value is tested, so a bolt given 3 by A_KBoltRaise survives three calls and is
    // removed on the fourth.
    if (actor->special1-- <= 0)
    {
        P_SetMobjState(actor, S_NULL);
    }
}

static void KSpiritInit(mobj_t *spirit, mobj_t *korax)
{
    spirit->health = 35;
    spirit->special1 = MobjSpecial(korax);
    // The low half, the vertical phase, starts at 32 to 39; the high half, the sideways phase,
    // starts at 0.
    spirit->special2 = 32 + (P_Random() & 7);
    spirit->args[0] = 10;
    spirit->args[1] = 0;
    // Its tail of three pieces, each linked from the one before.
    mobj_t *tail = P_SpawnMobj(spirit->x, spirit->y, spirit->z, MT_HOLY_TAIL);
    tail->special2 = MobjSpecial(spirit);
    for (int i = 1; i < 3; ++i)
    {
        mobj_t *next = P_SpawnMobj(spirit->x, spirit->y, spirit->z, MT_HOLY_TAIL);
        // Pieces after the first start one state past the spawn state, so that state must follow
        // it directly in the table.
        P_SetMobjState(next, next->info->spawn_state + 1);
        tail->special1 = MobjSpecial(next);
        tail = next;
    }
    tail->special1 = 0;
}

void A_KoraxBonePop(mobj_t *actor, player_t *, pspdef_t *)
{
    for (uint32_t i = 0; i < 6; ++i)
    {
        // The six spirit types must be consecutive. 0x2AAAAAAA is a sixth of the full circle, so
        // they leave 60 degrees apart.
        mobj_t *mo = P_SpawnMissileAngle(actor, MT_KORAX_SPIRIT1 + static_cast<int32_t>(i), i * 0x2AAAAAAAu,
                                         5 * U);
        if (mo != nullptr)
        {
            KSpiritInit(mo, actor);
        }
    }
    P_StartRequiredScript(DEATH_SCRIPT, actor);
}

// Swings the spirit sideways and up and down around its path: the offset of the old phase is taken
// out, then that of the new phase is put in, so the swings do not add up to drift. A phase is an
// index from 0 to 63 and advances by 0 to 4 a call.
void A_KSpiritWeave(mobj_t *actor)
{
    const int32_t w = static_cast<int32_t>(actor->special2 >> 16) & 63;
    const int32_t v = static_cast<int32_t>(actor->special2 & 0xFFFF) & 63;
    const int fine = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    const int32_t w2 = (w + P_Random() % 5) & 63;
    fixed_t x = WrapSub(actor->x, FixedMul(finecosine[fine], FloatBobOffsets[w] << 2));
    fixed_t y = WrapSub(actor->y, FixedMul(finesine[fine], FloatBobOffsets[w] << 2));
    x = WrapAdd(x, FixedMul(finecosine[fine], FloatBobOffsets[w2] << 2));
    y = WrapAdd(y, FixedMul(finesine[fine], FloatBobOffsets[w2] << 2));
    P_TryMove(actor, x, y);
    const int32_t v2 = (v + P_Random() % 5) & 63;
    actor->z = WrapSub(actor->z, FloatBobOffsets[v] << 1);
    actor->z = WrapAdd(actor->z, FloatBobOffsets[v2] << 1);
    // Sideways phase 3 and vertical phase 35 are stored as 35 + 196608 = 196643, which the masks
    // at the top split again.
    actor->special2 = v2 + (w2 << 16);
}

void A_KSpiritRoam(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t health = actor->health;
    WrapDecrement(actor->health);
    // Health doubles as a timer. Starting from 35, a spirit that takes no damage flies for 35
    // calls and dies on the 36th, when the old value is 0.
    if (health <= 0)
    {
        S_StartSound(actor, sfx_SpiritDie);
        P_SetMobjState(actor, S_KSPIRIT_DEATH1);
        return;
    }
    mobj_t *centre = SpecialMobj(actor->special1);
    if (centre != nullptr)
    {
        const angle_t limit = static_cast<angle_t>(actor->args[0]) * ANG1;
        P_TurnTowards(actor, P_PointToAngle(actor->x, actor->y, centre->x, centre->y), limit, limit * 2);
        const int fine = actor->angle >> ANGLETOFINESHIFT;
        const fixed_t speed = actor->info->speed;
        actor->momx = FixedMul(speed, finecosine[fine]);
        actor->momy = FixedMul(speed, finesine[fine]);
        const fixed_t centre_height = centre->info->height;
        // The climb rate is chosen anew on every 16th tic, or at once when the spirit is wholly
        // above or below the body. Otherwise the earlier momz stays.
        if (!(leveltime & 15) || actor->z > WrapAdd(centre->z, centre_height) ||
            WrapAdd(actor->z, actor->height) < centre->z)
        {
            // Picks a random height within the body. The product is formed in 64 bits, as a body
            // taller than about 128 units would overflow 32.
            const fixed_t t =
                WrapAdd(centre->z, static_cast<fixed_t>((static_cast<int64_t>(centre_height) * P_Random()) >> 8));
            fixed_t delta = WrapSub(t, actor->z);

            if (delta > 15 * U)
            {
                delta = 15 * U;
            }
            else if (delta < -15 * U)
            {
                delta = -15 * U;
            }
            int32_t dist = speed ? P_AproxDistance(WrapSub(centre->x, actor->x), WrapSub(centre->y, actor->y)) / speed : 1;
            if (dist < 1)
            {
                dist = 1;
            }
            // Spreads the height change over the tics needed to reach the body: 15 units at a
            // distance of 100 and speed 20 gives 3 units a tic.
            actor->momz = delta / dist;
        }
    }
    A_KSpiritWeave(actor);
    if (P_Random() < 50)
    {
        S_StartSound(nullptr, sfx_SpiritActive);
    }
}
