// The walking fighters: the ettin, the centaurs and the chaos serpents:
// their melee and missile attacks, the centaurs' shield, and the pieces
// they drop in an extreme death.
// Depends on: the monster core (range tests, facing), map objects and
// missiles, damage, sounds, the random stream.

#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "sounds.h"

static constexpr fixed_t U = FRACUNIT;

void A_EttinAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(2));
    }
}

void A_DemonAttack1(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(2));
    }
}

void A_CentaurAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, 3 + P_Random() % 7);
    }
}

void A_CentaurAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_CENTAUR_FX);
    // Heard whether or not the missile survived its launch.
    S_StartSound(actor, sfx_CentaurLeaderAttack);
}

void A_DemonAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    // Every serpent but the green one (the summoned green one too) throws
    // the brown serpent's fireball.
    const int32_t type = actor->type == MT_DEMON ? MT_DEMONFX1 : MT_DEMON2FX1;
    mobj_t *mo = P_SpawnMissile(actor, actor->target, type);
    if (mo != nullptr)
    {
        mo->z = WrapAdd(mo->z, 30 * U);
        S_StartSound(actor, sfx_DemonMissileFire);
    }
}

void A_CentaurDefend(mobj_t *actor, player_t *, pspdef_t *)
{
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor) && P_Random() < 32)
    {
        // Strikes out of the shield: hurtable again, still reflecting.
        actor->flags2 &= ~MF2_INVULNERABLE;
        P_SetMobjState(actor, actor->info->melee_state);
    }
}

void A_DropMace(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, actor->height >> 1), MT_ETTIN_MACE);
    mo->momx = (P_Random() - 128) << 11;
    mo->momy = (P_Random() - 128) << 11;
    mo->momz = 10 * U + (P_Random() << 10);
    mo->target = actor;
}

void A_CentaurDropStuff(mobj_t *actor, player_t *, pspdef_t *)
{
    const struct
    {
        int32_t type;
        angle_t angle;
    } pieces[2] = {{MT_CENTAUR_SHIELD, actor->angle + ANG90}, {MT_CENTAUR_SWORD, actor->angle - ANG90}};
    for (const auto &piece : pieces)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 45 * U),
 piece.type);
        const int fine = piece.angle >> ANGLETOFINESHIFT;
        mo->momz = 8 * U + (P_Random() << 10);
        mo->momx = FixedMul(((P_Random() - 128) << 11) + U, finecosine[fine]);
        mo->momy = FixedMul(((P_Random() - 128) << 11) + U, finesine[fine]);
        mo->target = actor;
    }
}

// Five pieces from first on: the first flies to the left, the rest to the
// right.
static void DropSerpentPieces(mobj_t *actor, int32_t first)
{
    for (int32_t i = 0; i < 5; ++i)
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, 45 * U),
 first + i);
        const angle_t angle = i == 0 ? actor->angle + ANG90 : actor->angle - ANG90;
        const int fine = angle >> ANGLETOFINESHIFT;
        mo->momz = 8 * U;
        mo->momx = FixedMul((P_Random() << 10) + U, finecosine[fine]);
        mo->momy = FixedMul((P_Random() << 10) + U, finesine[fine]);
        mo->target = actor;
    }
}

void A_DemonDeath(mobj_t *actor, player_t *, pspdef_t *)
{
    DropSerpentPieces(actor, MT_DEMONCHUNK1);
}

void A_Demon2Death(mobj_t *actor, player_t *, pspdef_t *)
{
    DropSerpentPieces(actor, MT_DEMON2CHUNK1);
}

void A_CheckFloor(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->z <= actor->floor_z)
    {
        actor->z = actor->floor_z;
        actor->flags2 &= ~MF2_LOWGRAVITY;
        P_SetMobjState(actor, actor->info->death_state);
    }
}
