// The dark servant a player summons: fading in and out, hunting its
// owner's enemies (players in deathmatch, monsters otherwise), roaming when
// there are none, the hammer swing, the fan of fireballs, the ground fire
// and the charge, and its death when its 25 seconds are up.
// Depends on: the monster core, the world (searches), map objects and
// missiles, damage, the game settings, sounds, the random stream.

#include <initializer_list>

#include "d_player.h"
#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "sounds.h"

// Control passes between these actions through the states they set. Looking picks a target and
// sends the servant walking or roaming; both of those check its time first and look again on a
// random share of tics, and the walk leads on to the attack states of its info record. The actions
// share a few fields of the object: special1 leads to the owner, args 0..3 hold the start time,
// args[4] counts a charge down, and special2 marks a ground attack as already repeated.
static constexpr fixed_t U = FRACUNIT;
static constexpr uint32_t SERVANT_TICS = 875;
static constexpr fixed_t LOOK_DIST = 864 * U;

// Whether the servant's time, counted from the level time of its
// summoning (args 0..3, low byte first), is up.
static bool TimeIsUp(const mobj_t *actor)
{
    // A start at tic 1000 is kept as 232, 3, 0, 0, since 3 * 256 + 232 = 1000; the time is then up
    // at level time 1875.
    const uint32_t start = static_cast<uint32_t>(actor->args[0]) | (static_cast<uint32_t>(actor->args[1]) << 8) |
                           (static_cast<uint32_t>(actor->args[2]) << 16) |
                           (static_cast<uint32_t>(actor->args[3]) << 24);
    // Unsigned subtraction keeps the age right even when the level clock has wrapped since the
    // summoning.
    return static_cast<uint32_t>(leveltime) - start >= SERVANT_TICS;
}

static void FaceMoveDir(mobj_t *actor)
{
    // A direction 0..7 becomes the top three bits of the angle, so 2 gives 0x40000000, a quarter
    // turn. DI_NODIR has no angle and leaves the facing as it was.
    if (actor->move_dir >= 0 && actor->move_dir < DI_NODIR)
    {
        actor->angle = static_cast<angle_t>(actor->move_dir) << 29;
    }
}

void A_MinotaurFade0(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_ALTTRANSLUCENT;
    actor->flags |= MF_SHADOW;
}

void A_MinotaurFade1(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_SHADOW;
    actor->flags |= MF_ALTTRANSLUCENT;
}

void A_MinotaurFade2(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~(MF_SHADOW | MF_ALTTRANSLUCENT);
}

void A_MinotaurLook(mobj_t *actor, player_t *, pspdef_t *)
{
    // The old target is dropped first because the later searches run only while target is null. In
    // deathmatch players are tried before monsters.
    actor->target = nullptr;
    mobj_t *master = SpecialMobj(actor->special1);
    if (deathmatch)
    {
        for (int32_t i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
        {
            // The first living player in range wins, in slot order and not by distance; the owner
            // is passed over.
            mobj_t *mo = players[i].mo;
            if (!playeringame[i] || mo == nullptr || mo == master || mo->health <= 0)
            {
                continue;
            }
            if (P_AproxDistance(WrapSub(actor->x, mo->x), WrapSub(actor->y, mo->y)) > LOOK_DIST)
            {
                continue;
            }
            actor->target = mo;
            break;
        }
    }
    if (actor->target == nullptr)
    {
        // Around its living owner, or around itself.
        mobj_t *centre = master != nullptr && master->health > 0 && master->player != nullptr ? master : actor;
        actor->target = P_RoughMonsterSearch(centre, 20);
    }
    if (actor->target == nullptr)
    {
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            // The cast below is valid for map objects alone. This test also skips removed ones,
            // whose function P_RemoveThinker has replaced.
            if (t->function != P_MobjThinker)
            {
                continue;
            }
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (!(mo->flags & MF_COUNTKILL) || mo->health <= 0 || !(mo->flags & MF_SHOOTABLE))
            {
                continue;
            }
            if (P_AproxDistance(WrapSub(actor->x, mo->x), WrapSub(actor->y, mo->y)) > LOOK_DIST)
            {
                continue;
            }
            if (mo == master || mo == actor)
            {
                continue;
            }
            if (mo->type == MT_MINOTAUR && mo->special1 == actor->special1)
            {
                continue;  // a fellow servant of the same owner
            }
            actor->target = mo;
            break;
        }
    }
    // The state is set without running its action, because the walk and the roam call this
    // function in the middle of their own tic.
    P_SetMobjStateNF(actor, actor->target != nullptr ? S_MNTR_WALK1 : S_MNTR_ROAM1);
}

void A_MinotaurChase(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~(MF_SHADOW | MF_ALTTRANSLUCENT);
    if (TimeIsUp(actor))
    {
        // Damage far above its health ends the servant through the normal death path. The return
        // keeps the rest of the tic from replacing the death state.
        P_DamageMobj(actor, nullptr, nullptr, 10000);
        return;
    }
    // About 30 tics in 256 look again. The look may change or lose the target, so the target is
    // read after it.
    if (P_Random() < 30)
    {
        A_MinotaurLook(actor, nullptr, nullptr);
    }
    mobj_t *target = actor->target;
    if (target == nullptr || target->health <= 0 || !(target->flags & MF_SHOOTABLE))
    {
        P_SetMobjState(actor, S_MNTR_LOOK1);
        return;
    }
    FaceMoveDir(actor);
    // A non-zero reaction time would make P_CheckMissileRange refuse the attack.
    actor->reaction_time = 0;
    if (actor->info->melee_state && P_CheckMeleeRange(actor))
    {
        if (actor->info->attack_sound)
        {
            S_StartSound(actor, actor->info->attack_sound);
        }
        P_SetMobjState(actor, actor->info->melee_state);
        return;
    }
    if (actor->info->missile_state && P_CheckMissileRange(actor))
    {
        P_SetMobjState(actor, actor->info->missile_state);
        return;
    }
    if (!P_Move(actor))
    {
        P_NewChaseDir(actor);
    }
    if (actor->info->active_sound && P_Random() < 6)
    {
        S_StartSound(actor, actor->info->active_sound);
    }
}

void A_MinotaurRoam(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~(MF_SHADOW | MF_ALTTRANSLUCENT);
    if (TimeIsUp(actor))
    {
        P_DamageMobj(actor, nullptr, nullptr, 10000);
        return;
    }
    if (P_Random() < 30)
    {
        A_MinotaurLook(actor, nullptr, nullptr);
    }
    if (P_Random() < 6)
    {
        actor->move_dir = P_Random() % 8;
        FaceMoveDir(actor);
    }
    // A blocked servant turns 45 degrees to one side at random. Adding 7 modulo 8 steps back by
    // one without going negative: 0 becomes 7.
    if (!P_Move(actor))
    {
        if (P_Random() & 1)
        {
            actor->move_dir = (actor->move_dir + 1) % 8;
        }
        else
        {
            actor->move_dir = (actor->move_dir + 7) % 8;
        }
        FaceMoveDir(actor);
    }
}

void A_MinotaurDecide(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *target = actor->target;
    if (target == nullptr)
    {
        return;
    }
    const fixed_t dist = P_AproxDistance(WrapSub(actor->x, target->x), WrapSub(actor->y, target->y));
    const fixed_t top = WrapAdd(target->z, target->height);
    // A charge needs the target's top between the servant's feet and head, and a distance between
    // 64 and 1024 units. The roll comes last, so it is drawn only when the rest holds; moving it
    // would shift the random stream that demos and network games rely on.
    if (top > actor->z && top < WrapAdd(actor->z, actor->height) && dist < 1024 * U && dist > 64 * U &&
        P_Random() < 230)
    {
        P_SetMobjStateNF(actor, S_MNTR_ATK4);
        actor->flags |= MF_SKULLFLY;
        // The turn must come before the angle is read, or the charge would run along the old
        // facing.
        A_FaceTarget(actor, nullptr, nullptr);
        const int fine = actor->angle >> ANGLETOFINESHIFT;
        actor->momx = FixedMul(23 * U, finecosine[fine]);
        actor->momy = FixedMul(23 * U, finesine[fine]);
        actor->args[4] = 17;  // charge tics
    }
    else if (target->z == target->floor_z && dist < 576 * U && P_Random() < 100)
    {
        P_SetMobjState(actor, S_MNTR_ATK3_1);
        // Allows the one repeat that A_MinotaurAtk3 grants per attack.
        actor->special2 = 0;
    }
    else
    {
        A_FaceTarget(actor, nullptr, nullptr);
    }
}

void A_MinotaurCharge(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    // With a count of 17, seventeen calls leave a puff and the eighteenth ends the charge and
    // returns to the chase.
    if (actor->args[4] != 0)
    {
        mobj_t *puff = P_SpawnMobj(actor->x, actor->y, actor->z, MT_PUNCHPUFF);
        puff->momz = 2 * U;
        --actor->args[4];
    }
    else
    {
        actor->flags &= ~MF_SKULLFLY;
        P_SetMobjState(actor, actor->info->see_state);
    }
}

void A_MinotaurAtk1(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    S_StartSound(actor, sfx_MaulatorHamSwing);
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(4));
    }
}

void A_MinotaurAtk2(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    S_StartSound(actor, sfx_MaulatorHamSwing);
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(actor->target, actor, actor, P_Dice(3));
        return;
    }
    // This middle fireball is aimed at the target and lends its angle and vertical speed to the
    // fan. If it could not be launched, the fan is left out.
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_MNTRFX1);
    if (mo == nullptr)
    {
        return;
    }
    const fixed_t momz = mo->momz;
    const angle_t angle = mo->angle;
    // Four more fireballs go 5.6 and 2.8 degrees to either side; 0u minus an angle wraps round to
    // the same turn the other way.
    for (angle_t spread : {0u - ANG45 / 8, ANG45 / 8, 0u - ANG45 / 16, ANG45 / 16})
    {
        P_SpawnMissileAngle(actor, MT_MNTRFX1, angle + spread, momz);
    }
}

void A_MinotaurAtk3(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *target = actor->target;
    if (target == nullptr)
    {
        return;
    }
    if (P_CheckMeleeRange(actor))
    {
        P_DamageMobj(target, actor, actor, P_Dice(3));
        if (target->player != nullptr)
        {
            // P_CalcHeight adds this to the eye height: 48 drops to 32 on the first tic, then to
            // the lower limit of 24, and rises again from there.
            target->player->view_height_delta = -16 * U;  // squashed
        }
    }
    else
    {
        mobj_t *mo = P_SpawnMissile(actor, target, MT_MNTRFX2);
        if (mo != nullptr)
        {
            S_StartSound(mo, sfx_MaulatorHamHit);
        }
    }
    // Three times in four the attack runs once more. The roll is drawn even when the repeat is
    // already spent, which keeps the random stream in step.
    if (P_Random() < 192 && actor->special2 == 0)
    {
        P_SetMobjState(actor, S_MNTR_ATK3_4);
        actor->special2 = 1;
    }
}

void A_MntrFloorFire(mobj_t *actor, player_t *, pspdef_t *)
{
    // Both offsets are drawn into variables first, since the order in which call arguments are
    // evaluated is not fixed. The first goes to y, the second to x; each is below 4 units.
    const int32_t s1 = P_SubRandom();
    const int32_t s2 = P_SubRandom();
    // Setting the height to the floor makes the fire follow steps up and down.
    actor->z = actor->floor_z;
    mobj_t *mo = P_SpawnMobj(WrapAdd(actor->x, s2 << 10), WrapAdd(actor->y, s1 << 10), ONFLOORZ, MT_MNTRFX3);

    // A missile's target is its shooter, so the flames keep the credit of the servant that
    // launched the fire.
    mo->target = actor->target;
    mo->momx = 1;  // forces a collision test
    P_LaunchCheck(mo);
}
