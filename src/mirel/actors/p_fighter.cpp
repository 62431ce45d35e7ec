// The fighter's weapons: fists with the third-punch big blow, the axe
// that glows and hits harder while blue mana lasts, the hammer that is
// thrown when a blow hits nothing, and the three-piece sword's fan of
// missiles with their flames.
// Depends on: the weapon framework (p_pspr), the aim and hitscan traces,
// the missile spawners, the player record, sound.

#include "d_player.h"
#include "m_random.h"
#include "p_action.h"
#include "p_game.h"
#include "p_trace.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "sounds.h"

constexpr fixed_t MELEERANGE = 64 * FRACUNIT;
constexpr fixed_t PUNCHRANGE = 128 * FRACUNIT;
constexpr fixed_t HAMMER_RANGE = 96 * FRACUNIT;
constexpr fixed_t AXERANGE = 144 * FRACUNIT;
constexpr angle_t AIM_STEP = ANG45 / 16;
constexpr angle_t HAMMER_AIM_STEP = ANG45 / 32;

constexpr int32_t S_PUNCHATK2_STATE = 994;  // the big punch
constexpr int32_t S_FAXEATK_5_STATE = 1016;  // the plain axe's swing after the blow

// The melee search: the angles player angle + i * step, then - i * step,
// for i = 0 .. count - 1, until the aim finds a target. Returns the side
// (1 positive, -1 negative, 0 none) with the angle and slope found.
static int MeleeSearch(mobj_t *pmo, int count, angle_t step, fixed_t range, angle_t *angle, fixed_t *slope)
{
    for (int i = 0; i < count; ++i)
    {
        *angle = pmo->angle + static_cast<angle_t>(i) * step;
        *slope = P_AimLineAttack(pmo, *angle, range);
        if (linetarget)
        {
            return 1;
        }
        *angle = pmo->angle - static_cast<angle_t>(i) * step;
        *slope = P_AimLineAttack(pmo, *angle, range);
        if (linetarget)
        {
            return -1;
        }
    }
    return 0;
}

// A blow that found nothing still strikes walls straight ahead.
static void StrikeWalls(mobj_t *pmo, int32_t damage)
{
    const angle_t angle = pmo->angle;
    const fixed_t slope = P_AimLineAttack(pmo, angle, MELEERANGE);
    P_LineAttack(pmo, angle, MELEERANGE, slope, damage);
}

static bool Pushable(const mobj_t *target)
{
    return (target->flags & MF_COUNTKILL) || target->player;
}

void A_FPunchAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    int32_t damage = 40 + (P_Random() & 15);
    fixed_t power = 2 * FRACUNIT;
    PuffType = 227;
    angle_t angle;
    fixed_t slope;
    if (!MeleeSearch(pmo, 16, AIM_STEP, PUNCHRANGE, &angle, &slope))
    {
        pmo->special1 = 0;
        StrikeWalls(pmo, damage);
        return;
    }
    ++pmo->special1;
    if (pmo->special1 == 3)
    {
        damage <<= 1;
        power = 6 * FRACUNIT;
        PuffType = 234;
    }
    P_LineAttack(pmo, angle, PUNCHRANGE, slope, damage);
    if (Pushable(linetarget))
    {
        P_PushAlong(linetarget, angle, power);
    }
    AdjustPlayerAngle(pmo);
    if (pmo->special1 == 3)
    {
        pmo->special1 = 0;
        P_SetPsprite(player, ps_weapon, S_PUNCHATK2_STATE);
        S_StartSound(pmo, sfx_FighterGrunt);
    }
}

void A_FAxeAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    int32_t damage = 40 + (P_Random() & 15);
    damage += P_Random() & 7;
    fixed_t power;
    const bool glowing = player->mana[MANA_1] > 0;
    if (glowing)
    {
        damage <<= 1;
        power = 6 * FRACUNIT;
        PuffType = 230;
    }
    else
    {
        power = 0;
        PuffType = 229;
    }
    angle_t angle;
    fixed_t slope;
    const int side = MeleeSearch(pmo, 16, AIM_STEP, AXERANGE, &angle, &slope);
    if (!side)
    {
        pmo->special1 = 0;
        StrikeWalls(pmo, damage);
        return;
    }
    P_LineAttack(pmo, angle, AXERANGE, slope, damage);
    // The negative side pushes monsters only, not players.
    if ((linetarget->flags & MF_COUNTKILL) || (side > 0 && linetarget->player))
    {
        P_PushAlong(linetarget, angle, power);
    }
    AdjustPlayerAngle(pmo);
    if (glowing)
    {
        player->mana[MANA_1] -= WeaponManaUse[PCLASS_FIGHTER][1];
        if (player->mana[MANA_1] <= 0)
        {
            P_SetPsprite(player, ps_weapon, S_FAXEATK_5_STATE);
        }
    }
}

void A_FHammerAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    const int32_t damage = 60 + (P_Random() & 63);
    PuffType = 234;
    angle_t angle;
    fixed_t slope;
    if (MeleeSearch(pmo, 16, HAMMER_AIM_STEP, HAMMER_RANGE, &angle, &slope))
    {
        P_LineAttack(pmo, angle, HAMMER_RANGE, slope, damage);
        AdjustPlayerAngle(pmo);
        if (Pushable(linetarget))
        {
            P_PushAlong(linetarget, angle, 10 * FRACUNIT);
        }
        pmo->special1 = 0;
    }
    else
    {
        PuffSpawned = nullptr;
        angle = pmo->angle;
        slope = P_AimLineAttack(pmo, angle, HAMMER_RANGE);
        P_LineAttack(pmo, angle, HAMMER_RANGE, slope, damage);
        pmo->special1 = PuffSpawned ? 0 : 1;
    }
    if (player->mana[MANA_2] < WeaponManaUse[PCLASS_FIGHTER][2])
    {
        pmo->special1 = 0;
    }
}

void A_FHammerThrow(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    if (!pmo->special1)
    {
        return;
    }
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_FIGHTER][2];
    mobj_t *mo = P_SpawnPlayerMissile(pmo, 233);
    if (mo)
    {
        mo->special1 = 0;
    }
}

void A_FSwordAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    player->mana[MANA_1] -= WeaponManaUse[PCLASS_FIGHTER][3];
    player->mana[MANA_2] -= WeaponManaUse[PCLASS_FIGHTER][3];
    const struct
    {
        int dz;
        angle_t turn;
    } shots[] = {
        {-10, ANG45 / 4}, {-5, ANG45 / 8}, {0, 0}, {5, 0u - ANG45 / 8}, {10, 0u - ANG45 / 4},
    };
    for (const auto &shot : shots)
    {
        P_SPMAngleXYZ(pmo, pmo->x, pmo->y, WrapAdd(pmo->z, shot.dz * FRACUNIT), pmo->angle + shot.turn);
    }
    S_StartSound(pmo, sfx_FighterSwordFire);
}

void A_FSwordFlames(mobj_t *actor, player_t *, pspdef_t *)
{
    const int count = 1 + (P_Random() & 3);
    for (int i = 0; i < count; ++i)
    {
        const fixed_t dz = (P_Random() - 128) << 11;
        const fixed_t dy = (P_Random() - 128) << 12;
        const fixed_t dx = (P_Random() - 128) << 12;
        P_SpawnMobj(WrapAdd(actor->x, dx), WrapAdd(actor->y, dy), WrapAdd(actor->z, dz), 236);

    }
}
