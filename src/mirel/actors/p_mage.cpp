// The mage's weapons and their missiles: the wand's fast missile, the
// frost shards (an ice blast at close range, else a shard that splits as
// it flies), the lightning columns running along floor and ceiling with
// their zaps, and the staff's three seeking missiles.
// Depends on: the weapon framework (p_pspr), the aim trace, map-object
// moves and the monster search, the missile spawners, damage, the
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

// The missiles keep their state in special1 and special2, read differently by each weapon. A frost
// shard holds direction bits and the generations left. A floor column holds its zigzag count and a
// ceiling column a target link, both with the partner in special2. A zap has its column in
// special2. A staff missile has its target in special1 and packed weave phases in special2. The
// attack routines fill in the starting links and counts, and the missile routines follow them
// later.
constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
// An angle of 2.8125 degrees; sixteen steps from 0 reach about 42 degrees.
constexpr angle_t AIM_STEP = ANG45 / 16;
constexpr angle_t SHARD_TURN = 59652323;  // 5 degrees
// Three angle units less than SHARD_TURN, so swapping the two would slightly change the missiles'
// paths.
constexpr angle_t STAFF_TURN = 59652320;  // 5 degrees
constexpr fixed_t ZAGSPEED = FRACUNIT;

constexpr int32_t S_LIGHTNING_ZAP_X1_STATE = 1461;

// Shard spawn directions.
constexpr int SHARDSPAWN_LEFT = 1;
// The directions are separate bits, so one shard can carry several; all four together make 15.
constexpr int SHARDSPAWN_RIGHT = 2;
constexpr int SHARDSPAWN_UP = 4;
constexpr int SHARDSPAWN_DOWN = 8;

// Changes the palette at once, but leaves it alone when smooth palettes are on or a demo is being
// skipped through.
static void SetPaletteNow(int palette)
{
    if (!vis_smooth_palette && !demowarp)
    {
        I_SetPalette(palette);
    }
}

// ---- Wand ----

void A_MWandAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    mobj_t *mo = P_SpawnPlayerMissile(pmo, 253);
    if (mo)
    {
        // Replaces the thinker the missile was spawned with, so P_BlasterMobjThinker moves it from
        // then on.
        mo->thinker.function = P_BlasterMobjThinker;
    }
    S_StartSound(pmo, sfx_MageWandFire);
}

// ---- Frost shards ----

void A_FireConePL1(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    // Mana is paid before the outcome is known, so the close blast and the shard cost the same.
    player->mana[MANA_1] -= WeaponManaUse[PCLASS_MAGE][1];
    S_StartSound(pmo, sfx_MageShardsFire);
    const int32_t damage = 90 + (P_Random() & 15);
    for (int i = 0; i < 16; ++i)
    {
        // The sweep starts straight ahead and turns only to the left. The first target found takes
        // 90 to 105 damage and ends the attack, so no shard is launched.
        const angle_t angle = pmo->angle + static_cast<angle_t>(i) * AIM_STEP;
        P_AimLineAttack(pmo, angle, MELEERANGE);
        if (linetarget)
        {
            // The player is passed as both inflictor and source, so the ice flag is put on the
            // player for this one call. It must be cleared again, or the player's later damage
            // would also carry it.
            pmo->flags2 |= MF2_ICEDAMAGE;
            P_DamageMobj(linetarget, pmo, pmo, damage);
            pmo->flags2 &= ~MF2_ICEDAMAGE;
            return;
        }
    }
    mobj_t *mo = P_SpawnPlayerMissile(pmo, 271);
    if (mo)
    {
        mo->special1 = SHARDSPAWN_LEFT | SHARDSPAWN_RIGHT | SHARDSPAWN_UP | SHARDSPAWN_DOWN;
        mo->special2 = 3;
        mo->args[0] = 3;
        mo->target = pmo;
    }
}

// Splits a shard into its marked directions. The count passed on falls by one each time, so a
// launched shard with 3 gives children with 2, then 1, then 0, which split no more. If every spawn
// succeeds, one shot makes 1 + 4 + 4 + 8 = 17 shards.
void A_ShedShard(mobj_t *actor, player_t *, pspdef_t *)
{
    const int dirs = static_cast<int>(actor->special1);
    int32_t generations = static_cast<int32_t>(actor->special2);
    if (generations <= 0)
    {
        return;
    }
    // Clearing the count before spawning means a shard splits only once, however often this runs
    // on it.
    actor->special2 = 0;
    const int32_t n = generations - 1;
    const uint8_t mark = n == 3 ? 2 : 0;
    auto shard = [&](angle_t angle, fixed_t speed, int32_t spawn) {
        mobj_t *mo = P_SpawnMissileAngleSpeed(actor, angle, speed);
        if (mo)
        {
            mo->special1 = spawn;
            mo->special2 = n;
            // Children keep the parent's climb and owner, so the spray follows the aimed slope and
            // hits are still credited to the player.
            mo->momz = actor->momz;
            mo->target = actor->target;
            mo->args[0] = mark;
        }
        return mo;
    };
    if (dirs & SHARDSPAWN_LEFT)
    {
        // Earlier generations fly faster: side shards get speed 24 at n = 2, 22 at n = 1 and 20 at
        // n = 0.
        shard(actor->angle + SHARD_TURN, (20 + 2 * n) << FRACBITS, SHARDSPAWN_LEFT);
    }
    if (dirs & SHARDSPAWN_RIGHT)
    {
        shard(actor->angle - SHARD_TURN, (20 + 2 * n) << FRACBITS, SHARDSPAWN_RIGHT);
    }
    if (dirs & SHARDSPAWN_UP)
    {
        // Upward and downward shards regain the side directions only when n is odd. From a launch
        // with 3 that is the second split (n = 1), so the third split fans out sideways again.
        mobj_t *mo = shard(actor->angle, (15 + 2 * n) << FRACBITS,
                           (n & 1) ? SHARDSPAWN_UP | SHARDSPAWN_LEFT | SHARDSPAWN_RIGHT : SHARDSPAWN_UP);
        if (mo)
        {
            mo->z = WrapAdd(mo->z, 8 * FRACUNIT);
        }
    }
    if (dirs & SHARDSPAWN_DOWN)
    {
        mobj_t *mo = shard(actor->angle, (15 + 2 * n) << FRACBITS,
                           (n & 1) ? SHARDSPAWN_DOWN | SHARDSPAWN_LEFT | SHARDSPAWN_RIGHT : SHARDSPAWN_DOWN);
        if (mo)
        {
            mo->z = WrapSub(mo->z, 4 * FRACUNIT);
        }
    }
}

// ---- Lightning ----

void A_LightningReady(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    A_WeaponReady(actor, player, psp);
    if (P_Random() < 160)
    {
        S_StartSound(player->mo, sfx_MageLightningReady);
    }
}

void A_MLightningAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    mobj_t *fmo = P_SpawnPlayerMissile(pmo, MT_LIGHTNING_FLOOR);
    mobj_t *cmo = P_SpawnPlayerMissile(pmo, MT_LIGHTNING_CEILING);
    if (fmo)
    {
        fmo->special1 = 0;
        fmo->special2 = MobjSpecial(cmo);
        // The first zap is made at once. A_LightningZap calls A_LightningClip, which reads the
        // column's own special1 and special2, so both are set beforehand.
        A_LightningZap(fmo, nullptr, nullptr);
    }
    if (cmo)
    {
        cmo->special1 = 0;
        cmo->special2 = MobjSpecial(fmo);
        A_LightningZap(cmo, nullptr, nullptr);
    }
    S_StartSound(pmo, sfx_MageLightningFire);
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_MAGE][2];
}

void A_LightningClip(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *partner = SpecialMobj(actor->special2);
    mobj_t *target;
    if (actor->type == MT_LIGHTNING_FLOOR)
    {
        actor->z = actor->floor_z;
        // The target link is kept only in the ceiling column; the floor column reads it through
        // its partner, because its own special1 is the zigzag count.
        target = partner ? SpecialMobj(partner->special1) : nullptr;
    }
    else if (actor->type == MT_LIGHTNING_CEILING)
    {
        actor->z = WrapSub(actor->ceiling_z, actor->height);
        target = SpecialMobj(actor->special1);
    }
    else
    {
        return;
    }
    if (actor->type == MT_LIGHTNING_FLOOR)
    {
        const int r = P_Random();
        // Keeps the count between -3 and 2. At 2 the next step must go down and at -3 it must go
        // up; in between, 127 of 256 draws go up. This holds the zigzag near the line of flight.
        // The partner is pushed too, so only the floor column makes the choice.
        if ((r > 128 && actor->special1 < 2) || actor->special1 < -2)
        {
            P_PushAlong(actor, actor->angle + ANG90, ZAGSPEED);
            if (partner)
            {
                P_PushAlong(partner, actor->angle + ANG90, ZAGSPEED);
            }
            ++actor->special1;
        }
        else
        {
            P_PushAlong(actor, actor->angle - ANG90, ZAGSPEED);
            if (partner)
            {
                P_PushAlong(partner, partner->angle - ANG90, ZAGSPEED);
            }
            --actor->special1;
        }
    }
    if (target)
    {
        if (target->health <= 0)
        {
            P_ExplodeMissile(actor);
        }
        else
        {
            actor->angle = P_PointToAngle(actor->x, actor->y, target->x, target->y);
            // Old momentum is cleared first, so the column closes on its target with only the
            // half-speed push given here.
            actor->momx = 0;
            actor->momy = 0;
            P_PushAlong(actor, actor->angle, actor->info->speed >> 1);
        }
    }
}

void A_LightningZap(mobj_t *actor, player_t *, pspdef_t *)
{
    A_LightningClip(actor, nullptr, nullptr);
    // Health is the column's lifetime: each call costs 8, so a column with 40 left makes four more
    // zaps and enters its death state on the fifth call.
    actor->health = WrapSub(actor->health, 8);
    if (actor->health <= 0)
    {
        P_SetMobjState(actor, actor->info->death_state);
        return;
    }
    const bool floor = actor->type == MT_LIGHTNING_FLOOR;
    const int r1 = P_Random();
    const int r2 = P_Random();
    // Scatters the zap around the column by up to half its radius: with radius 16, a draw of 0
    // gives -8 units and a draw of 128 gives 0.
    const fixed_t dy = static_cast<fixed_t>(static_cast<int64_t>(r1 - 128) * actor->radius / 256);
    const fixed_t dx = static_cast<fixed_t>(static_cast<int64_t>(r2 - 128) * actor->radius / 256);
    mobj_t *mo = P_SpawnMobj(WrapAdd(actor->x, dx), WrapAdd(actor->y, dy),
                             WrapAdd(actor->z, (floor ? 10 : -10) * FRACUNIT),
                             MT_LIGHTNING_ZAP);
    mo->special2 = MobjSpecial(actor);
    mo->momx = actor->momx;
    mo->momy = actor->momy;
    mo->target = actor->target;
    mo->momz = (floor ? 20 : -20) * FRACUNIT;
    // The floor test comes first, so a ceiling column draws no random number here and makes no
    // sound.
    if (floor && P_Random() < 160)
    {
        S_StartSound(actor, sfx_MageLightningContinuous);
    }
}

void A_ZapMimic(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *column = SpecialMobj(actor->special2);
    if (!column)
    {
        return;
    }
    // Compares places in the state table, so a column's death states must come after its live
    // ones. While the column lives, its zaps copy its momentum and stay beside it.
    if (column->state >= &states[column->info->death_state] || column->state == &states[S_FREETARGMOBJ])
    {
        P_ExplodeMissile(actor);
    }
    else
    {
        actor->momx = column->momx;
        actor->momy = column->momy;
    }
}

void A_LightningRemove(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *partner = SpecialMobj(actor->special2);
    if (partner)
    {
        // The link back is cut before the partner explodes, so if its end also runs this routine,
        // it finds no partner and the two do not call each other in turn.
        partner->special2 = 0;
        P_ExplodeMissile(partner);
    }
}

void A_LastZap(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_LIGHTNING_ZAP);
    P_SetMobjState(mo, S_LIGHTNING_ZAP_X1_STATE);
    mo->momz = 40 * FRACUNIT;
}

// ---- Staff ----

static void MStaffSpawn(mobj_t *pmo, angle_t angle)
{
    mobj_t *mo = P_SPMAngle(pmo, 259, angle);
    if (mo)
    {
        mo->target = pmo;
        // The search is made from the missile itself, so the three missiles may pick different
        // targets.
        mo->special1 = MobjSpecial(P_RoughMonsterSearch(mo, 10));
    }
}

void A_MStaffAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    player->mana[MANA_1] -= WeaponManaUse[PCLASS_MAGE][3];
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_MAGE][3];
    const angle_t angle = pmo->angle;
    MStaffSpawn(pmo, angle);
    MStaffSpawn(pmo, angle - STAFF_TURN);
    MStaffSpawn(pmo, angle + STAFF_TURN);
    S_StartSound(pmo, sfx_MageStaffFire);
    // Only the player at this screen sees the flash. The damage and bonus counts are cleared so
    // their tints do not compete with it.
    if (player == &players[consoleplayer])
    {
        player->damage_count = 0;
        player->bonus_count = 0;
        player->scourge_flash = 127;
        SetPaletteNow(25);
    }
}

void A_MStaffPalette(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (player != &players[consoleplayer])
    {
        return;
    }
    // The palette number comes from the state's place in the table: index 1507 gives 25, while
    // 1510 gives 28, which is turned into the normal palette 0. Moving these states changes the
    // colours.
    int palette = static_cast<int>(psp->state - states) - 1482;
    if (palette == 28)
    {
        palette = 0;
    }
    SetPaletteNow(palette);
}

void A_MStaffTrack(mobj_t *actor, player_t *, pspdef_t *)
{
    // Without a target, each call has a chance of 50 in 256 to search again.
    if (!actor->special1 && P_Random() < 50)
    {
        actor->special1 = MobjSpecial(P_RoughMonsterSearch(actor, 10));
    }
    mobj_t *target = SpecialMobj(actor->special1);
    if (!target)
    {
        return;
    }
    if (!(target->flags & MF_SHOOTABLE))
    {
        // A target that can no longer be shot is forgotten, so a later call may find another.
        actor->special1 = 0;
        return;
    }
    P_SeekTurn(actor, target, ANG1 * 2, ANG1 * 10);
}

// Uses the same remove-and-add method as the last boss's spirits, but with fixed steps of 6 and 3
// and no random draws. The sideways swing repeats after 32 calls and the vertical one after 64; a
// phase of 60 goes to 66 & 63 = 2.
void A_MStaffWeave(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t weave_xy = static_cast<int32_t>(actor->special2 >> 16) & 63;
    int32_t weave_z = static_cast<int32_t>(actor->special2 & 0xFFFF) & 63;
    const int an = (actor->angle + ANG90) >> ANGLETOFINESHIFT;
    fixed_t x = WrapSub(actor->x, FixedMul(finecosine[an], FloatBobOffsets[weave_xy] << 2));
    fixed_t y = WrapSub(actor->y, FixedMul(finesine[an], FloatBobOffsets[weave_xy] << 2));
    weave_xy = (weave_xy + 6) & 63;
    x = WrapAdd(x, FixedMul(finecosine[an], FloatBobOffsets[weave_xy] << 2));
    y = WrapAdd(y, FixedMul(finesine[an], FloatBobOffsets[weave_xy] << 2));
    P_TryMove(actor, x, y);
    actor->z = WrapSub(actor->z, FloatBobOffsets[weave_z] << 1);
    weave_z = (weave_z + 3) & 63;
    actor->z = WrapAdd(actor->z, FloatBobOffsets[weave_z] << 1);
    if (actor->z <= actor->floor_z)
    {
        // The vertical swing changes z directly, so a missile that dips to the floor is lifted one
        // unit above it.
        actor->z = WrapAdd(actor->floor_z, FRACUNIT);

    }
    actor->special2 = weave_z + (weave_xy << 16);
}
