// The cleric's weapons and their missiles: the mace, the serpent staff
// (a life-draining strike, else two slithering missiles), the flame
// weapon whose missile rings its victim with flames, and the holy weapon
// whose missile releases four seeking spirits dragging three-part tails.
// Depends on: the weapon framework (p_pspr), the aim and hitscan traces,
// map-object moves and the monster search, the missile spawners, the
// palette, the player record, sound.

#include "d_player.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_random.h"
#include "p_action.h"
#include "p_game.h"
#include "p_trace.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "sounds.h"

constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
// One step is 2.8125 degrees, so the mace's 16 steps reach about 42 degrees to either side and the
// staff's 3 steps only 5.6 degrees.
constexpr angle_t AIM_STEP = ANG45 / 16;
constexpr fixed_t FLAMESPEED = 29491;  // 0.45 units
constexpr fixed_t FLAMEROTSPEED = 2 * FRACUNIT;

constexpr int32_t S_CSTAFFBLINK_STATE = 1178;
constexpr int32_t S_CSTAFFATK2_STATE = 1199;
constexpr int32_t S_CFLAMEPUFF_STATE = 1259;

// ---- Mace ----

void A_CMaceAttack(mobj_t *, player_t *player, pspdef_t *)
{
    // Sweeps outward from the view direction, trying left and then right at each step, and strikes
    // the first thing the aim trace finds at up to 128 units. The smaller angle wins, not the
    // nearer target. Damage is 25 to 40.
    mobj_t *pmo = player->mo;
    const int32_t damage = 25 + (P_Random() & 15);
    PuffType = 234;
    for (int i = 0; i < 16; ++i)
    {
        for (int side : {1, -1})
        {
            const angle_t angle = pmo->angle + static_cast<angle_t>(side * i) * AIM_STEP;
            const fixed_t slope = P_AimLineAttack(pmo, angle, 2 * MELEERANGE);
            if (linetarget)
            {
                P_LineAttack(pmo, angle, 2 * MELEERANGE, slope, damage);
                AdjustPlayerAngle(pmo);
                return;
            }
        }
    }
    pmo->special1 = 0;
    const angle_t angle = pmo->angle;
    const fixed_t slope = P_AimLineAttack(pmo, angle, MELEERANGE);
    P_LineAttack(pmo, angle, MELEERANGE, slope, damage);
}

// ---- Serpent staff ----

void A_CStaffCheck(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    const int32_t damage = 20 + (P_Random() & 15);
    PuffType = 239;
    for (int i = 0; i < 3; ++i)
    {
        for (int side : {1, -1})
        {
            const angle_t angle = pmo->angle + static_cast<angle_t>(side * i) * AIM_STEP;
            const fixed_t slope = P_AimLineAttack(pmo, angle, 3 * MELEERANGE / 2);
            if (!linetarget)
            {
                continue;
            }
            P_LineAttack(pmo, angle, 3 * MELEERANGE / 2, slope, damage);
            pmo->angle = P_PointToAngle(pmo->x, pmo->y, linetarget->x, linetarget->y);
            const bool living = linetarget->player || (linetarget->flags & MF_COUNTKILL);
            // Only the positive side spares the dormant and the invulnerable.
            if (living && (side < 0 || !(linetarget->flags2 & (MF2_DORMANT | MF2_INVULNERABLE))))
            {
                // Straight ahead is tried first with side 1, so it counts with the left side and
                // returns an eighth of the damage; the right side returns a sixteenth. At 35
                // damage that is 4 or 2 points, and 98 health plus 4 is cut to 100.
                int32_t life = player->health + (side > 0 ? damage >> 3 : damage >> 4);
                if (life > 100)
                {
                    life = 100;
                }
                pmo->health = player->health = life;
                P_SetPsprite(player, ps_weapon, S_CSTAFFATK2_STATE);
            }
            player->mana[MANA_1] -= WeaponManaUse[PCLASS_CLERIC][1];
            return;
        }
    }
}

// Fires two missiles 3 degrees to either side of the view. Their weave phases start at 32 and 0,
// half of the 64-step cycle apart, so they swing in opposition. A null from the spawner is
// skipped, but the mana is spent either way.
void A_CStaffAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    player->mana[MANA_1] -= WeaponManaUse[PCLASS_CLERIC][1];
    mobj_t *mo = P_SPMAngle(pmo, 238, pmo->angle - ANG45 / 15);
    if (mo)
    {
        mo->special2 = 32;
    }
    mo = P_SPMAngle(pmo, 238, pmo->angle + ANG45 / 15);
    if (mo)
    {
        mo->special2 = 0;
    }
    S_StartSound(pmo, sfx_ClericCStaffFire);
}

// Takes off the sideways offset of the stored phase, advances the phase by 3 and adds the new
// offset. Without the subtraction the offsets would pile up and carry the missile off its course.
// Phase 62 goes on to 65, which the mask turns into 1.
void A_CStaffMissileSlither(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t weave = static_cast<int32_t>(actor->special2) & 63;
    const int an = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    fixed_t x = WrapSub(actor->x, FixedMul(finecosine[an], FloatBobOffsets[weave]));
    fixed_t y = WrapSub(actor->y, FixedMul(finesine[an], FloatBobOffsets[weave]));
    weave = (weave + 3) & 63;
    x = WrapAdd(x, FixedMul(finecosine[an], FloatBobOffsets[weave]));
    y = WrapAdd(y, FixedMul(finesine[an], FloatBobOffsets[weave]));
    P_TryMove(actor, x, y);
    actor->special2 = weave;
}

// Loads the countdown with 20 to 147 calls. A_CStaffCheckBlink needs this first, because it
// decrements before testing: a counter at 0 would become -1 and miss the blink.
void A_CStaffInitBlink(mobj_t *, player_t *player, pspdef_t *)
{
    player->mo->special1 = (P_Random() >> 1) + 20;
}

void A_CStaffCheckBlink(mobj_t *, player_t *player, pspdef_t *)
{
    if (!--player->mo->special1)
    {
        P_SetPsprite(player, ps_weapon, S_CSTAFFBLINK_STATE);
        player->mo->special1 = (P_Random() + 50) >> 2;
    }
}

// ---- Flame weapon ----

void A_CFlameAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    mobj_t *mo = P_SpawnPlayerMissile(pmo, 245);
    if (mo)
    {
        // Under this thinker the missile is passed over by any walk of the thinker list that picks
        // out map objects by P_MobjThinker, as ActiveServant does.
        mo->thinker.function = P_BlasterMobjThinker;
        mo->special1 = 2;
    }
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_CLERIC][2];
    S_StartSound(pmo, sfx_ClericFlameFire);
}

void A_CFlamePuff(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_DONTDRAW;
    actor->momx = actor->momy = actor->momz = 0;
    S_StartSound(actor, sfx_ClericFlameExplode);
}

void A_CFlameMissile(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags2 &= ~MF2_DONTDRAW;
    S_StartSound(actor, sfx_ClericFlameExplode);
    // BlockingMobj is a global left by the move that was stopped, so it must be read before
    // another move can change it. Without a shootable victim the missile only shows itself and
    // sounds.
    mobj_t *victim = BlockingMobj;
    if (!victim || !(victim->flags & MF_SHOOTABLE))
    {
        return;
    }
    const fixed_t dist = WrapAdd(victim->radius, 18 * FRACUNIT);
    for (int i = 0; i < 4; ++i)
    {
        const angle_t angle = static_cast<angle_t>(i) * ANG45;
        const int an = angle >> ANGLETOFINESHIFT;
        // Each angle serves two opposite flames, so four angles place eight flames 45 degrees
        // apart. For i = 1 they stand at 45 and 225 degrees.
        for (int side : {1, -1})
        {
            mobj_t *mo = P_SpawnMobj(WrapAdd(victim->x, side * FixedMul(dist, finecosine[an])),
                                     WrapAdd(victim->y, side * FixedMul(dist, finesine[an])),
                                     WrapAdd(victim->z, 5 * FRACUNIT), 244);
            mo->angle = side > 0 ? angle : angle + ANG180;
            mo->target = actor->target;
            mo->momx = FixedMul(side * FLAMESPEED, finecosine[an]);
            mo->momy = FixedMul(side * FLAMESPEED, finesine[an]);
            mo->special1 = mo->momx;
            mo->special2 = mo->momy;
            mo->tics -= P_Random() & 3;
        }
    }
    P_SetMobjState(actor, S_CFLAMEPUFF_STATE);
}

void A_CFlameRotate(mobj_t *actor, player_t *, pspdef_t *)
{
    // Adds a 2-unit vector at right angles to the flame's angle to the base momentum
    // A_CFlameMissile stored, then turns the angle by 6 degrees, a full circle in 60 calls.
    // Assigning instead of accumulating keeps the speed within 2.45 units.
    const int an = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    actor->momx = static_cast<fixed_t>(actor->special1) + FixedMul(FLAMEROTSPEED, finecosine[an]);
    actor->momy = static_cast<fixed_t>(actor->special2) + FixedMul(FLAMEROTSPEED, finesine[an]);
    actor->angle += ANG90 / 15;
}

// ---- Holy weapon ----

static void SetPaletteNow(int palette)
{
    if (!vis_smooth_palette && !demowarp)
    {
        I_SetPalette(palette);
    }
}

void A_CHolyAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    player->mana[MANA_1] -= WeaponManaUse[PCLASS_CLERIC][3];
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_CLERIC][3];
    P_SpawnPlayerMissile(pmo, 249);
    if (player == &players[consoleplayer])
    {
        player->damage_count = 0;
        player->bonus_count = 0;
        player->holy_flash = 127;
        SetPaletteNow(22);
    }
    S_StartSound(pmo, sfx_HolySymbolFire);
}

void A_CHolyPalette(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (player != &players[consoleplayer])
    {
        return;
    }
    // The palette number is the distance of the weapon's state from state 1294: state 1316 gives
    // 22, the palette A_CHolyAttack starts with, and state 1319 gives 25, which maps to palette 0.
    // Renumbering these states breaks the mapping.
    int palette = static_cast<int>(psp->state - states) - 1294;
    if (palette == 25)
    {
        palette = 0;
    }
    SetPaletteNow(palette);
}

void A_CHolySpawnPuff(mobj_t *actor, player_t *, pspdef_t *)
{
    P_SpawnMobj(actor->x, actor->y, actor->z, 250);
}

// Switches a spirit between seeking flight (through walls, hitting what
// it tracks) and plain missile flight.
static void SeekingFlight(mobj_t *spirit, mobj_t *target)
{
    spirit->special1 = MobjSpecial(target);
    spirit->flags |= MF_NOCLIP | MF_SKULLFLY;
    spirit->flags &= ~MF_MISSILE;
}

static void FindHolyTarget(mobj_t *actor)
{
    mobj_t *target = P_RoughMonsterSearch(actor, 6);
    if (target)
    {
        SeekingFlight(actor, target);
    }
}

void A_CHolyAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    for (int j = 0; j < 4; ++j)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, 246);
        if (!mo)
        {
            continue;
        }
        // special2 packs two weave phases, sideways in the upper 16 bits and height in the lower.
        // The cases start each phase near 0 or near 32, half a cycle, in all four combinations, so
        // the spirits do not weave alike.
        switch (j)
        {
        case 0:
            mo->special2 = P_Random() & 7;
            break;
        case 1:
            mo->special2 = 32 + (P_Random() & 7);
            break;
        case 2:
            mo->special2 = (32 + (P_Random() & 7)) << 16;
            break;
        default:
        {
            const int high = 32 + (P_Random() & 7);
            const int low = 32 + (P_Random() & 7);
            mo->special2 = (high << 16) | low;
            break;
        }
        }
        mo->z = actor->z;
        mo->angle = actor->angle + (ANG45 + ANG45 / 2) - ANG45 * static_cast<angle_t>(j);
        P_PushAlong(mo, mo->angle, mo->info->speed);
        mo->target = actor->target;
        mo->args[0] = 10;
        mo->args[1] = 0;
        if (deathmatch)
        {
            // A_CHolySeek takes one off the health at each call, so in a deathmatch this sets the
            // spirit's lifetime.
            mo->health = 85;
        }
        if (linetarget)
        {
            SeekingFlight(mo, linetarget);
        }
        mobj_t *tail = P_SpawnMobj(mo->x, mo->y, mo->z, 247);
        // The first tail piece keeps its spirit in special2, and each piece keeps the next in
        // special1, with zero closing the chain. A_CHolyTail moves the whole chain from the first
        // piece.
        tail->special2 = MobjSpecial(mo);
        for (int i = 1; i < 3; ++i)
        {
            mobj_t *next = P_SpawnMobj(mo->x, mo->y, mo->z, 247);
            P_SetMobjState(next, next->info->spawn_state + 1);
            tail->special1 = MobjSpecial(next);
            tail = next;
        }
        tail->special1 = 0;
    }
}

// Undoes and reapplies offsets as A_CStaffMissileSlither does, but in two directions, four times
// the table's size sideways and twice in height, with random phase steps of 0 to 4. Only the
// sideways part can be blocked.
void CHolyWeave(mobj_t *actor)
{
    int32_t weave_xy = static_cast<int32_t>(actor->special2 >> 16) & 63;
    int32_t weave_z = static_cast<int32_t>(actor->special2 & 0xFFFF) & 63;
    const int an = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    fixed_t x = WrapSub(actor->x, FixedMul(finecosine[an], FloatBobOffsets[weave_xy] << 2));
    fixed_t y = WrapSub(actor->y, FixedMul(finesine[an], FloatBobOffsets[weave_xy] << 2));
    weave_xy = (weave_xy + (P_Random() % 5)) & 63;
    x = WrapAdd(x, FixedMul(finecosine[an], FloatBobOffsets[weave_xy] << 2));
    y = WrapAdd(y, FixedMul(finesine[an], FloatBobOffsets[weave_xy] << 2));
    P_TryMove(actor, x, y);
    actor->z = WrapSub(actor->z, FloatBobOffsets[weave_z] << 1);
    weave_z = (weave_z + (P_Random() % 5)) & 63;
    actor->z = WrapAdd(actor->z, FloatBobOffsets[weave_z] << 1);
    actor->special2 = weave_z + (weave_xy << 16);
}

// The spirit's pursuit of what it tracks: lost targets are dropped for a
// new search, kept ones are turned toward with a jittered height aim.
static void HolySeekerMissile(mobj_t *actor, angle_t thresh, angle_t turn_max)
{
    mobj_t *target = SpecialMobj(actor->special1);
    if (!(target->flags & MF_SHOOTABLE) || (!(target->flags & MF_COUNTKILL) && !target->player))
    {
        actor->special1 = 0;
        // Missile flight is restored before the search, since that may find nothing; on success
        // SeekingFlight changes the flags back.
        actor->flags &= ~(MF_NOCLIP | MF_SKULLFLY);
        actor->flags |= MF_MISSILE;
        FindHolyTarget(actor);
        return;
    }
    P_SeekTurn(actor, target, thresh, turn_max, false);
    if (!(leveltime & 15) || actor->z > WrapAdd(target->z, target->height) ||
        WrapAdd(actor->z, actor->height) < target->z)
    {
        const fixed_t new_z = WrapAdd(target->z, WrapMul(P_Random(), target->height) >> 8);
        fixed_t delta = WrapSub(new_z, actor->z);

        if (delta > 15 * FRACUNIT)
        {
            delta = 15 * FRACUNIT;
        }
        else if (delta < -15 * FRACUNIT)
        {
            delta = -15 * FRACUNIT;
        }
        int32_t dist = P_AproxDistance(WrapSub(target->x, actor->x), WrapSub(target->y, actor->y));
        // Distance over speed is the flight time in tics, held to at least 1 for the division
        // below. A climb of 15 units over 10 tics gives 1.5 units per tic.
        dist = actor->info->speed ? dist / actor->info->speed : 1;
        if (dist < 1)
        {
            dist = 1;
        }
        actor->momz = delta / dist;
    }
}

void A_CHolySeek(mobj_t *actor, player_t *, pspdef_t *)
{
    if (WrapDecrement(actor->health) <= 0)
    {
        actor->momx >>= 2;
        actor->momy >>= 2;
        actor->momz = 0;
        P_SetMobjState(actor, actor->info->death_state);
        actor->tics -= P_Random() & 3;
        return;
    }
    if (actor->special1)
    {
        HolySeekerMissile(actor, actor->args[0] * ANG1, actor->args[0] * ANG1 * 2);
        // Redraws the turn rate as 5 to 17 degrees, on a different tic from the periodic height
        // aim in HolySeekerMissile: leveltime 9 against 16, for example.
        if (!((leveltime + 7) & 15))
        {
            actor->args[0] = static_cast<uint8_t>(5 + P_Random() / 20);
        }
    }
    CHolyWeave(actor);
}

void A_CHolyCheckScream(mobj_t *actor, player_t *, pspdef_t *)
{
    A_CHolySeek(actor, nullptr, nullptr);
    if (P_Random() < 20)
    {
        S_StartSound(actor, sfx_SpiritActive);
    }
    // Tested after the seek, so a spirit that has just lost its target and found no other searches
    // again within the same call.
    if (!actor->special1)
    {
        FindHolyTarget(actor);
    }
}

// Removes the tail pieces from this one on, the last first.
static void CHolyTailRemove(mobj_t *actor)
{
    // The chain is collected before any piece is removed, because the links live in the pieces
    // themselves. The array bounds the walk at 16.
    mobj_t *pieces[16];
    int n = 0;
    for (mobj_t *p = actor; p && n < 16; p = SpecialMobj(p->special1))
    {
        pieces[n++] = p;
    }
    while (n > 0)
    {
        P_RemoveMobj(pieces[--n]);
    }
}

void A_CHolyTail(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *parent = SpecialMobj(actor->special2);
    if (!parent)
    {
        return;
    }
    // Compares positions in the state table, so the spirit's death states must come after its
    // flight states.
    if (parent->state >= &states[parent->info->death_state])
    {
        CHolyTailRemove(actor);
        return;
    }
    const int an = parent->angle >> ANGLETOFINESHIFT;
    if (P_TryMove(actor, WrapSub(parent->x, FixedMul(14 * FRACUNIT, finecosine[an])),
                  WrapSub(parent->y, FixedMul(14 * FRACUNIT, finesine[an]))))
    {
        actor->z = WrapSub(parent->z, 5 * FRACUNIT);
    }
    fixed_t dist = 10 * FRACUNIT;
    // Pulls each following piece along the line to the one before it, to 10 units for the second
    // piece and 9 for the third.
    for (mobj_t *a = actor, *c = SpecialMobj(actor->special1); c; a = c, c = SpecialMobj(c->special1))
    {
        const int can = P_PointToAngle(a->x, a->y, c->x, c->y) >> ANGLETOFINESHIFT;
        const fixed_t old_distance = P_AproxDistance(WrapSub(c->x, a->x), WrapSub(c->y, a->y));
        if (P_TryMove(c, WrapAdd(a->x, FixedMul(dist, finecosine[can])), WrapAdd(a->y, FixedMul(dist, finesine[can]))))
        {
            const fixed_t new_distance = P_AproxDistance(WrapSub(c->x, a->x), WrapSub(c->y, a->y)) - FRACUNIT;
            if (old_distance < FRACUNIT)
            {
                c->z = c->z < a->z ? WrapSub(a->z, dist) : WrapAdd(a->z, dist);
            }
            else
            {
                // Shrinks the height gap in proportion to the pull. A piece drawn from 20 units to
                // 10 has a ratio of 9/20 after the unit taken off above, so a gap of 8 units
                // becomes 3.6.
                c->z = WrapAdd(a->z, FixedMul(FixedDiv(new_distance, old_distance), WrapSub(c->z, a->z)));

            }
        }
        dist -= FRACUNIT;
    }
}
