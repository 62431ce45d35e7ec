// Pain, death and what follows: cries, passable corpses, the two queues
// that keep a level's corpses few, the frozen statue that shatters into
// ice chunks, the player's flying head and burned remains, the hidden
// state that waits for removal, the radius explosion with its per-type
// damage, a few flag switches, the bounce countdown of the sorcerer's
// balls, and the life of a monster turned into a pig.
// Depends on: the map-object and player records, the block map, sight,
// position checks, the thing-id list, line specials, the terrain table,
// the monster behaviour core, damage, sound.

#include "p_death.h"

#include <cstdlib>
#include <cstring>

#include "d_player.h"
#include "m_random.h"
#include "p_action.h"
#include "p_blockmap.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_spec.h"
#include "p_terrain.h"
#include "p_tid.h"
#include "p_world.h"
#include "sounds.h"

// State actions here take a thing from its cry to its remains: flags are cleared first, then the
// body is queued, frozen and shattered, or hidden. Where a head flies off, the player record moves
// to it, and the body keeps nothing but its shell. The remains then wait for the value 666 in
// special2 before they go. Explosions pass their settings to the block-map callback through
// variables shared in the file, so these must be set before the walk over the blocks starts. Pigs
// share one countdown in special1, which the look, chase and attack actions all reduce.
mobj_t *bodyque[BODYQUESIZE];

namespace
{

// The mark the death think leaves on remains when their player is reborn.
constexpr intptr_t RESPAWN_MARK = 666;
// Tics of one bounce period of the sorcerer's balls.
constexpr uint8_t BOUNCE_TIME_UNIT = 17;

// The radius attack in progress.
mobj_t *bombspot;
// The thing credited with the damage. PIT_RadiusAttack skips it when DamageSource is false.
mobj_t *bombsource;
int32_t bombdamage;
int32_t bombdistance;
bool DamageSource;

// Callback of the block-map walk. It returns true on all paths, even for a thing it skips, because
// false would end the walk early.
bool PIT_RadiusAttack(mobj_t *thing)
{
    if (!(thing->flags & MF_SHOOTABLE))
    {
        return true;
    }
    if (!DamageSource && thing == bombsource)
    {
        return true;
    }
    // Height is a plain cut-off at twice the blast distance and does not weaken the damage: with
    // distance 128, a thing 256 units higher can still be hit, one 257 units higher cannot.
    if (std::abs(WrapSub(thing->z, bombspot->z) >> FRACBITS) > 2 * bombdistance)
    {
        return true;
    }
    const fixed_t dx = WrapAbs(WrapSub(thing->x, bombspot->x));
    const fixed_t dy = WrapAbs(WrapSub(thing->y, bombspot->y));
    // The larger axis gap counts, less the thing's radius, so the blast is measured to the edge of
    // its box: gaps of 100 and 40 with radius 20 give 80.
    int32_t dist = WrapSub(dx > dy ? dx : dy, thing->radius) >> FRACBITS;
    // Negative when the spot lies inside the thing's box; without the clamp the damage would
    // exceed its full value.
    if (dist < 0)
    {
        dist = 0;
    }
    // Since dist is at least 0 here, this also turns away a bombdistance of 0 before the division
    // below.
    if (dist >= bombdistance)
    {
        return true;
    }
    if (P_CheckSight(thing, bombspot))
    {
        // Falls off linearly and ends at 1 near the rim: damage 128, distance 128 and dist 80 give
        // 128 * 48 / 128 + 1 = 49. A player then takes a quarter of that, 12.
        int32_t damage = (bombdamage * (bombdistance - dist) / bombdistance) + 1;
        if (thing->player)
        {
            damage >>= 2;
        }
        P_DamageMobj(thing, bombspot, bombsource, damage);
    }
    return true;
}

// Hurts every shootable thing within distance of spot, by distance and
// only through open sight lines.
void RadiusAttack(mobj_t *spot, mobj_t *source, int32_t damage, int32_t distance, bool damage_source)
{
    // The square of side twice the distance around the spot is turned into a range of block-map
    // cells, both ends included. The exact distance test is left to the callback.
    const fixed_t dist = distance << FRACBITS;
    const int32_t yh = WrapSub(WrapAdd(spot->y, dist), bmaporgy) >> MAPBLOCKSHIFT;
    const int32_t yl = WrapSub(WrapSub(spot->y, dist), bmaporgy) >> MAPBLOCKSHIFT;
    const int32_t xh = WrapSub(WrapAdd(spot->x, dist), bmaporgx) >> MAPBLOCKSHIFT;
    const int32_t xl = WrapSub(WrapSub(spot->x, dist), bmaporgx) >> MAPBLOCKSHIFT;
    // The callback receives nothing but the thing, so all five values must be in place before the
    // first block is walked.
    bombspot = spot;
    bombsource = source;
    bombdamage = damage;
    bombdistance = distance;
    DamageSource = damage_source;
    for (int32_t y = yl; y <= yh; ++y)
    {
        for (int32_t x = xl; x <= xh; ++x)
        {
            P_BlockThingsIterator(x, y, PIT_RadiusAttack);
        }
    }
}

// On its sector's real floor and of a type that splashes.
bool CanSplash(const mobj_t *mo)
{
    // floor_z can differ from the sector's own floor when the thing rests on a neighbouring ledge;
    // there is no splash in that case.
    return mo->floor_z == mo->subsector->sector->floorheight && mo->type != MT_SPLASH &&
           mo->type != MT_SLUDGECHUNK && mo->type != MT_LEAF1 && mo->type != MT_LEAF2;
}

// Takes the player from its body to a head (its flying skull or ice head).
void MovePlayerToHead(mobj_t *body, mobj_t *head)
{
    // Afterwards the player record and the head point at each other and the body has no player.
    // Health and angle go along so that the player carries on from the head as it was, with the
    // view levelled.
    player_t *player = body->player;
    head->player = player;
    head->health = body->health;
    head->angle = body->angle;
    body->player = nullptr;
    player->mo = head;
    player->look_dir = 0;
    player->look_dir_fine = 0;
}

// A queue of the last n corpses: the slot's old occupant is removed once
// the queue has wrapped.
void QueueCorpse(mobj_t **queue, int32_t size, int32_t &count, mobj_t *actor)
{
    // count is the total ever queued, not an index. With size 32 and count 33 the slot is 1, and
    // its occupant, the oldest in the queue, makes way. A null slot belongs to a corpse already
    // freed.
    const uint32_t slot = static_cast<uint32_t>(count) % static_cast<uint32_t>(size);
    if (count >= size && queue[slot] != nullptr)
    {
        P_RemoveMobj(queue[slot]);
    }
    queue[slot] = actor;
    count++;
}

// The spot fits the thing: no blocking thing or line, floor and ceiling
// clear of it.
bool TestMobjLocation(mobj_t *mobj)
{
    const uint32_t flags = mobj->flags;
    // The position check would otherwise collect items the thing touches. The saved flags are put
    // back whatever the result.
    mobj->flags &= ~MF_PICKUP;
    const bool fits = P_CheckPosition(mobj, mobj->x, mobj->y);
    mobj->flags = flags;
    // The position check covers the horizontal fit, so the height is compared here: feet not below
    // the floor, head not above the ceiling.
    return fits && mobj->z >= mobj->floor_z && WrapAdd(mobj->z, mobj->height) <= mobj->ceiling_z;
}

// Counts a pig's time down; true when it turned back this call.
bool PigCountDown(mobj_t *pig, int32_t tics)
{
    // tics is what the calling action charges: 10 for looking, 3 for chasing, 18 for attacking.
    // The change back is tried only once the count has reached 0 or less.
    pig->special1 -= tics;
    return pig->special1 <= 0 && P_UpdateMorphedMonster(pig, static_cast<int32_t>(tics));
}

}  // namespace

// Slots are emptied in place and the running counts stay as they are, so the order of the queues
// is kept. The scan does not stop at a match, which also clears a thing queued twice.
void P_ForgetQueuedCorpse(const mobj_t *mobj)
{
    for (mobj_t *&slot : corpseQueue)
    {
        if (slot == mobj)
        {
            slot = nullptr;
        }
    }
    for (mobj_t *&slot : bodyque)
    {
        if (slot == mobj)
        {
            slot = nullptr;
        }
    }
}

void P_RadiusAttack(mobj_t *spot, mobj_t *source, int32_t damage, int32_t distance, bool damage_source)
{
    RadiusAttack(spot, source, damage, distance, damage_source);
}

// ---- Cries ----

void A_Pain(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->info->pain_sound)
    {
        S_StartSound(actor, actor->info->pain_sound);
    }
}

void A_Scream(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StopOriginSounds(actor);
    const player_t *player = actor->player;
    // A morphed player cries with its current body's death sound, like a monster, and not with the
    // sound of its class.
    if (player == nullptr || player->morph_tics)
    {
        if (actor->info->death_sound)
        {
            S_StartSound(actor, actor->info->death_sound);
        }
        return;
    }
    // A fall of 39 units per tic or faster takes precedence over the choice by health.
    if (actor->momz <= -39 * FRACUNIT)
    {
        S_StartSound(actor, sfx_PlayerFallingSplat);
        return;
    }
    // A class outside the playable range falls back to 0, so the index below stays within the
    // class sounds.
    const int cls = player->player_class >= 0 && player->player_class < NUMCLASSES_PLAYABLE ? player->player_class : 0;
    int sound;
    // Health above -50 gives the normal cry, -50 to -99 the crazy one, -100 and below one of three
    // extreme ones. The sounds of a class lie 6 entries apart in the sound list, so class 1 at
    // health -60 plays the entry 6 after sfx_PlayerFighterCrazyDeath; reordering that list would
    // break this.
    if (actor->health > -50)
    {
        sound = 6 * cls + sfx_PlayerFighterNormalDeath;
    }
    else if (actor->health > -100)
    {
        sound = 6 * cls + sfx_PlayerFighterCrazyDeath;
    }
    else
    {
        sound = 6 * cls + sfx_PlayerFighterExtreme1Death + P_Random() % 3;
    }
    S_StartSound(actor, sound);
}

// ---- Corpses ----

void A_NoBlocking(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_SOLID;
}

void A_QueueCorpse(mobj_t *actor, player_t *, pspdef_t *)
{
    QueueCorpse(corpseQueue, CORPSEQUEUESIZE, corpseQueueSlot, actor);
}

void A_AddPlayerCorpse(mobj_t *actor, player_t *, pspdef_t *)
{
    QueueCorpse(bodyque, BODYQUESIZE, bodyqueslot, actor);
}

// Hides the thing without removing it, so pointers to it held elsewhere stay valid meanwhile. It
// is parked 4 units above the ceiling, and MF_NOGRAVITY keeps it from dropping back into view.
void A_FreeTargMobj(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->momx = actor->momy = actor->momz = 0;
    actor->z = WrapAdd(actor->ceiling_z, 4 * FRACUNIT);
    actor->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY | MF_SOLID | MF_COUNTKILL);
    actor->flags |= MF_CORPSE | MF_DROPOFF | MF_NOGRAVITY;
    actor->flags2 &= ~(MF2_PASSMOBJ | MF2_LOWGRAVITY);
    actor->flags2 |= MF2_DONTDRAW;
    actor->player = nullptr;
    actor->health = -1000;  // never raised again
}

// ---- A player's remains ----

void A_SkullPop(mobj_t *actor, player_t *, pspdef_t *)
{
    player_t *player = actor->player;
    if (player == nullptr)
    {
        return;
    }
    // Cleared before the skull appears inside the body's column, so that the body does not block
    // it.
    actor->flags &= ~MF_SOLID;
    mobj_t *head = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 48 * FRACUNIT), MT_BLOODYSKULL);

    // Sideways speed stays just under 2 units per tic in either direction (255 << 9 = 130560); the
    // upward speed lies between 2 and about 2.25.
    head->momx = P_SubRandom() << 9;
    head->momy = P_SubRandom() << 9;
    head->momz = 2 * FRACUNIT + (P_Random() << 6);
    // The body keeps the class number here because it loses its player pointer in the next call.
    actor->special1 = player->player_class;
    MovePlayerToHead(actor, head);
    player->damage_count = 32;
}

void A_CheckSkullFloor(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->z <= actor->floor_z)
    {
        P_SetMobjState(actor, S_BLOODYSKULLX);
        S_StartSound(actor, sfx_Drip);
    }
}

// The mark means the player has been reborn and no longer looks out of this skull. Until then the
// thing stays, since the player's mo still points at it.
void A_CheckSkullDone(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special2 == RESPAWN_MARK)
    {
        P_SetMobjState(actor, S_BLOODYSKULLX_GONE);
    }
}

void A_CheckBurnGone(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special2 == RESPAWN_MARK)
    {
        P_SetMobjState(actor, S_PLAY_FDTH_X);
    }
}

void A_IceCheckHeadDone(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special2 == RESPAWN_MARK)
    {
        P_SetMobjState(actor, S_ICECHUNK_HEAD_GONE);
    }
}

// ---- Freezing ----

void A_FreezeDeath(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t first = P_Random();
    // Between 75 and 585 tics before the statue's next state.
    actor->tics = 75 + first + P_Random();
    // Death had made the body passable; as a statue it blocks again and can be hit, pushed and
    // slid.
    actor->flags |= MF_SOLID | MF_SHOOTABLE | MF_NOBLOOD;
    actor->flags2 |= MF2_PUSHABLE | MF2_TELEFRAG | MF2_PASSMOBJ | MF2_SLIDE;
    // Four times the height, so 16 becomes 64. A second run on the same thing would multiply it
    // again.
    actor->height <<= 2;
    S_StartSound(actor, sfx_FreezeDeath);
    if (player_t *player = actor->player)
    {
        player->damage_count = 0;
        player->poison_count = 0;
        player->bonus_count = 0;
    }
    else if ((actor->flags & MF_COUNTKILL) && actor->special)
    {
        // A counted monster's special runs here, with the monster itself as activator and no line.
        P_ExecuteLineSpecial(actor->special, actor->args, nullptr, 0, actor);
    }
}

void A_FreezeDeathChunks(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->momx || actor->momy || actor->momz)
    {
        actor->tics = 105;  // shatters once it stands still
        return;
    }
    S_StartSound(actor, sfx_FreezeShatter);

    for (int batch = 0; batch < 2; ++batch)
    {
        // 13 to 28 chunks a batch, so 26 to 56 in all.
        const int count = 13 + (P_Random() & 15);
        for (int i = 0; i < count; ++i)
        {
            // Drawn one by one into variables because C++ leaves the evaluation order of arguments
            // open, and the order of draws must stay fixed.
            const int32_t r1 = P_Random();
            const int32_t r2 = P_Random();
            const int32_t r3 = P_Random();
            // 32-bit products as recorded games expect: tall statues wrap.
            const int32_t rise =
                static_cast<int32_t>(static_cast<uint32_t>(r1) * static_cast<uint32_t>(actor->height)) / 255;
            // r3 and r2 spread the chunks over the statue's width: 0 lands a full radius to one
            // side, 128 in the centre, 192 half a radius to the other.
            mobj_t *mo = P_SpawnMobj(WrapAdd(actor->x, WrapMul(r3 - 128, actor->radius) >> 7),
                                     WrapAdd(actor->y, WrapMul(r2 - 128, actor->radius) >> 7),
                                     WrapAdd(actor->z, rise), MT_ICECHUNK);
            P_SetMobjState(mo, mo->info->spawn_state + P_Random() % 3);
            // Higher chunks rise faster: one from half the statue's height gets 0.5 * 4 = 2 units
            // per tic.
            mo->momz = WrapMul(FixedDiv(WrapSub(mo->z, actor->z), actor->height), 4);
            mo->momx = P_SubRandom() << 9;
            mo->momy = P_SubRandom() << 9;
            // Must follow the state change above, which sets tics from the state and would
            // overwrite the value.
            A_IceSetTics(mo, nullptr, nullptr);
        }
    }
    if (actor->player)
    {
        mobj_t *head = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 48 * FRACUNIT), MT_ICECHUNK);
        P_SetMobjState(head, S_ICECHUNK_HEAD);
        head->momz = WrapMul(FixedDiv(WrapSub(head->z, actor->z), actor->height), 4);
        head->momx = P_SubRandom() << 9;
        head->momy = P_SubRandom() << 9;
        head->flags2 &= ~MF2_FLOORCLIP;
        head->flags2 |= MF2_ICEDAMAGE;  // the player's view turns blue
        MovePlayerToHead(actor, head);
    }
    // Scripts and specials that look for the thing id no longer find the shattered body.
    P_TakeMobjOutOfTIDList(actor);
    P_SetMobjState(actor, S_FREETARGMOBJ);
    actor->flags2 |= MF2_DONTDRAW;
}

void A_IceSetTics(mobj_t *actor, player_t *, pspdef_t *)
{
    // 70 to 133 tics on ordinary ground, 17 to 33 on lava, 140 to 266 on ice.
    actor->tics = 70 + (P_Random() & 63);
    const int32_t floor = P_GetThingFloorType(actor);
    if (floor == FLOOR_LAVA)
    {
        actor->tics >>= 2;
    }
    else if (floor == FLOOR_ICE)
    {
        actor->tics <<= 1;
    }
}

// ---- Explosions ----

void A_Explode(mobj_t *actor, player_t *, pspdef_t *)
{
    // These values hold for any type whose case leaves them alone, so MT_ZTREEDESTRUCTIBLE, for
    // example, does 10 damage within 128 units.
    int32_t damage = 128;
    int32_t distance = 128;
    bool damage_self = true;
    switch (actor->type)
    {
    case MT_FIREBOMB:
        // Raised before the blast, so height and sight are measured from the new position.
        actor->z = WrapAdd(actor->z, 32 * FRACUNIT);
        actor->flags &= ~MF_SHADOW;
        break;
    case MT_POISONCLOUD:
        damage = 4;
        distance = 40;
        break;
    case MT_ZTREEDESTRUCTIBLE:
        damage = 10;
        break;
    case MT_ZSHRUB2:
    case MT_ZXMAS_TREE:
        damage = 30;
        distance = 64;
        break;
    case MT_HAMMER_MISSILE:
        damage_self = false;
        break;
    case MT_FSWORD_MISSILE:
        damage = 64;
        damage_self = false;
        break;
    case MT_CIRCLEFLAME:
        damage = 20;
        damage_self = false;
        break;
    case MT_MSTAFF_FX:
        damage = 64;
        distance = 192;
        damage_self = false;
        break;
    case MT_MSTAFF_FX2:
        damage = 80;
        distance = 192;
        damage_self = false;
        break;
    case MT_MNTRFX2:
        damage = 24;
        break;
    case MT_BISHOP:
        damage = 25 + (P_Random() & 15);
        break;
    case MT_DRAGON_FX2:
        damage = 80;
        damage_self = false;
        break;
    case MT_SORCBALL1:
    case MT_SORCBALL2:
    case MT_SORCBALL3:
        damage = 255;
        distance = 255;
        actor->args[0] = 1;  // the ball's see sound plays once from now on
        break;
    case MT_SORCFX1:
        damage = 30;
        break;
    case MT_SORCFX4:
        damage = 20;
        break;
    default:
        break;
    }
    // The source is the actor's target, which for a missile is its shooter; damage_self false
    // therefore spares the shooter.
    RadiusAttack(actor, actor->target, damage, distance, damage_self);
    // A blast splashes when its centre is no higher above the floor than its own reach.
    if (actor->z <= WrapAdd(actor->floor_z, distance << FRACBITS) &&
 actor->type != MT_POISONCLOUD &&
        CanSplash(actor))
    {
        P_HitFloor(actor);
    }
}

// ---- Flag switches ----

void A_SetReflective(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 |= MF2_REFLECTIVE;
    // Centaurs cannot be hurt while they reflect. A_UnSetReflective takes back both flags for the
    // same two types.
    if (actor->type == MT_CENTAUR || actor->type == MT_CENTAURLEADER)
    {
        actor->flags2 |= MF2_INVULNERABLE;
    }
}

void A_UnSetReflective(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_REFLECTIVE;
    if (actor->type == MT_CENTAUR || actor->type == MT_CENTAURLEADER)
    {
        actor->flags2 &= ~MF2_INVULNERABLE;
    }
}

void A_UnSetInvulnerable(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_INVULNERABLE;
}

void A_BounceCheck(mobj_t *actor, player_t *, pspdef_t *)
{
    // The test reads the value before the decrement, so a count of 17 takes 18 calls to run out.
    // With args[3] at 2 and args[4] at 17, the ball bursts on call 3 * 18 = 54.
    if (actor->args[4]-- != 0)
    {
        return;
    }
    if (actor->args[3]-- != 0)
    {
        actor->args[4] = BOUNCE_TIME_UNIT;
        return;
    }
    P_SetMobjState(actor, actor->info->death_state);
    switch (actor->type)
    {
    case MT_SORCBALL1:
    case MT_SORCBALL2:
    case MT_SORCBALL3:
        // A null origin makes the sound heard at full volume across the level.
        S_StartSound(nullptr, sfx_SorcererBigBallExplode);
        break;
    case MT_SORCFX1:
        S_StartSound(nullptr, sfx_SorcererHeadScream);
        break;
    default:
        break;
    }
}

// ---- Morphed monsters ----

void A_PigLook(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    // After a successful change the actor is the hidden old pig, so it must not go on to look for
    // a target.
    if (PigCountDown(actor, 10))
    {
        return;
    }
    A_Look(actor, player, psp);
}

void A_PigChase(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (PigCountDown(actor, 3))
    {
        return;
    }
    A_Chase(actor, player, psp);
}

void A_PigAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (PigCountDown(actor, 18))
    {
        return;
    }
    if (actor->target == nullptr)
    {
        return;
    }
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, 2 + (P_Random() & 1));
        S_StartSound(actor, sfx_PigAttack);
    }
}

void A_PigPain(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_Pain(actor, player, psp);
    // Hops from the ground alone, at 3.5 units per tic, so repeated hits in the air do not lift it
    // further.
    if (actor->z <= actor->floor_z)
    {
        actor->momz = 0x38000;  // the pig hops
    }
}

bool P_UpdateMorphedMonster(mobj_t *actor, int32_t)
{
    const int32_t mo_type = static_cast<int32_t>(actor->special2);
    if (mo_type == MT_WRAITHB || mo_type == MT_MINOTAUR || mo_type == MT_SERPENT || mo_type == MT_SERPENTLEADER)
    {
        return false;  // these never come back
    }
    // All this is read before the pig is retired, because hiding a thing overwrites its position,
    // flags and health.
    const fixed_t x = actor->x;
    const fixed_t y = actor->y;
    const fixed_t z = actor->z;
    const angle_t angle = actor->angle;
    const uint32_t old_flags = actor->flags;
    const int32_t health = actor->health;
    mobj_t *target = actor->target;
    const uint8_t special = actor->special;
    uint8_t args[5];
    std::memcpy(args, actor->args, sizeof args);
    const int32_t tid = actor->tid;
    const int32_t old_type = actor->type;

    // The pig gives up its id and its place first; a pig still solid on the same spot would make
    // the fit test fail.
    P_TakeMobjOutOfTIDList(actor);
    P_SetMobjState(actor, S_FREETARGMOBJ);

    mobj_t *mo = P_SpawnMobj(x, y, z, mo_type);
    if (!TestMobjLocation(mo))
    {
        // No room: a new pig tries again in five seconds.
        P_RemoveMobj(mo);
        mo = P_SpawnMobj(x, y, z, old_type);
        mo->angle = angle;
        // The replacement pig keeps the old flags and health, so a failed attempt does not heal
        // it.
        mo->flags = old_flags;
        mo->health = health;
        mo->target = target;
        mo->special = special;
        std::memcpy(mo->args, args, sizeof args);
        mo->special1 = 5 * 35;
        mo->special2 = mo_type;
        if (tid != 0)
        {
            P_InsertMobjIntoTIDList(mo, tid);
        }
        return false;
    }
    // Unlike the replacement pig, the restored monster keeps the health and flags it was spawned
    // with.
    mo->angle = angle;
    mo->target = target;
    mo->special = special;
    std::memcpy(mo->args, args, sizeof args);
    if (tid != 0)
    {
        P_InsertMobjIntoTIDList(mo, tid);
    }
    mobj_t *fog = P_SpawnMobj(x, y, z + 32 * FRACUNIT, MT_TFOG);
    S_StartSound(fog, sfx_Teleport);
    return true;
}
