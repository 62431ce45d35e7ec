// Monster action routines: the attacks that monster states run (melee
// blows, hitscan volleys, missiles and their spreads, the homing missile,
// the charging skull and the skull-spitting pain elemental), pain, death
// screams and falls, the boss deaths that open doors or end the level, the
// boss brain with its cube spawner, and the arch-vile's resurrection and
// fire attack. Each runs when the state machine enters a state that names
// it; demos depend on the number and order of their simulation draws,
// spawns and state changes.
// Depends on: monster awareness and walking (p_enemy), map objects,
// movement and collision, aiming, hitscan and explosions, line of sight,
// damage, the sector movers, game sound and the game core's globals.

#include <cstdio>

#include "d_iwad.h"
#include "d_loop.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_action.h"
#include "p_attack.h"
#include "p_bsp.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_sight.h"
#include "sounds.h"

static_assert(S_VILE_HEAL1 == 266, "the arch-vile's healing pose is state 266");
static_assert(S_BRAINEXPLODE1 == 799, "the brain-explosion rocket starts at state 799");

// Horizontal spread of the mancubus fireballs.
static constexpr angle_t FATSPREAD = ANG90 / 8;
// Per-tic turn of the homing missile.
static constexpr angle_t TRACEANGLE = 0xC000000;
static constexpr fixed_t SKULLSPEED = 20 * FRACUNIT;

static constexpr int32_t SKILL_EASY = 1;
static constexpr int32_t MAX_SKULLS = 20;

// ---- Shared helpers ----

// Stands in as the target of an attack that has none: a point at the map
// origin. Its subsector is set so that a sight check from it works.
static mobj_t dummy_mobj;

static mobj_t *DummyAtOrigin()
{
    dummy_mobj.x = 0;
    dummy_mobj.y = 0;
    dummy_mobj.z = 0;
    dummy_mobj.flags = 0;
    dummy_mobj.subsector = R_PointInSubsector(0, 0);
    return &dummy_mobj;
}

static mobj_t *TargetOrDummy(mobj_t *actor)
{
    return actor->target != nullptr ? actor->target : DummyAtOrigin();
}

// Horizontal momentum of the missile's speed along its angle.
static void Respeed(mobj_t *mo)
{
    const angle_t an = mo->angle >> ANGLETOFINESHIFT;
    mo->mom_x = FixedMul(mo->info->speed, finecosine[an]);
    mo->mom_y = FixedMul(mo->info->speed, finesine[an]);
}

// a / b truncating toward zero, with the one quotient that does not fit
// (INT32_MIN / -1) wrapping as the classic machines do. b is not 0.
static int32_t WrapDiv(int32_t a, int32_t b)
{
    return b == -1 ? WrapSub(0, a) : a / b;
}

// Whether any other live object of the type exists.
static bool OtherAlive(const mobj_t *actor)
{
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->think_fn != P_MobjThinker)
        {
            continue;
        }
        const auto *mo = reinterpret_cast<const mobj_t *>(th);
        if (mo != actor && mo->type == actor->type && mo->health > 0)
        {
            return true;
        }
    }
    return false;
}

// The line record of a boss death: nothing but the tag.
static line_t *TagLine(int16_t tag)
{
    static line_t junk;
    junk = line_t{};
    junk.tag = tag;
    return &junk;
}

// Angle + (r1 - r2) << shift, r1 and r2 two successive simulation draws.
static angle_t Spread(angle_t angle, int shift)
{
    const int r1 = P_Random();
    const int r2 = P_Random();
    return angle + (static_cast<angle_t>(r1 - r2) << shift);
}

// ---- Hitscan and melee attacks ----

void A_PosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    const angle_t base = actor->angle;
    const fixed_t slope = P_AimLineAttack(actor, base, MISSILERANGE, 0);
    S_StartSound(actor, sfx_pistol);
    const angle_t angle = Spread(base, 20);
    const int32_t damage = (P_Random() % 5 + 1) * 3;
    P_LineAttack(actor, angle, MISSILERANGE, slope, damage);
}

// count shots from the aim of the face, each with its own spread.
static void ShotgunVolley(mobj_t *actor, int count)
{
    S_StartSound(actor, sfx_shotgn);
    A_FaceTarget(actor, nullptr, nullptr);
    const angle_t base = actor->angle;
    const fixed_t slope = P_AimLineAttack(actor, base, MISSILERANGE, 0);
    for (int i = 0; i < count; ++i)
    {
        const angle_t angle = Spread(base, 20);
        const int32_t damage = (P_Random() % 5 + 1) * 3;
        P_LineAttack(actor, angle, MISSILERANGE, slope, damage);
    }
}

void A_SPosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target != nullptr)
    {
        ShotgunVolley(actor, 3);
    }
}

void A_CPosAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target != nullptr)
    {
        ShotgunVolley(actor, 1);
    }
}

// Keep firing unless a draw below chance says so; stop when the target is
// gone, dead or out of sight.
static void Refire(mobj_t *actor, int chance)
{
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_Random() < chance)
    {
        return;
    }
    if (actor->target == nullptr || actor->target->health <= 0 ||
        !P_CheckSight(actor, actor->target))
    {
        P_SetMobjState(actor, actor->info->see_state);
    }
}

void A_CPosRefire(mobj_t *actor, player_t *, pspdef_t *)
{
    Refire(actor, 40);
}

void A_SpidRefire(mobj_t *actor, player_t *, pspdef_t *)
{
    Refire(actor, 10);
}

void A_TroopAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        S_StartSound(actor, sfx_claw);
        const int32_t damage = (P_Random() % 8 + 1) * 3;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_TROOPSHOT);
}

void A_SargAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    if (gameversion > version_zarn_1_2)
    {
        if (P_CheckMeleeRange(actor))
        {
            const int32_t damage = (P_Random() % 10 + 1) * 4;
            P_DamageMobj(actor->target, actor, actor, damage);
        }
    }
    else
    {
        // Version 1.2 bites with a short hitscan, without a reach test.
        const int32_t damage = (P_Random() % 10 + 1) * 4;
        P_LineAttack(actor, actor->angle, MELEERANGE, 0, damage);
    }
}

void A_HeadAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        const int32_t damage = (P_Random() % 6 + 1) * 10;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_HEADSHOT);
}

void A_CyberAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    P_SpawnMissile(actor, actor->target, MT_ROCKET);
}

void A_BruisAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    if (P_CheckMeleeRange(actor))
    {
        S_StartSound(actor, sfx_claw);
        const int32_t damage = (P_Random() % 8 + 1) * 10;
        P_DamageMobj(actor->target, actor, actor, damage);
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_BRUISERSHOT);
}

void A_BspiAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    P_SpawnMissile(actor, actor->target, MT_ARACHPLAZ);
}

void A_SkelWhoosh(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    S_StartSound(actor, sfx_skeswg);
}

void A_SkelFist(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        const int32_t damage = (P_Random() % 10 + 1) * 6;
        S_StartSound(actor, sfx_skepch);
        P_DamageMobj(actor->target, actor, actor, damage);
    }
}

// ---- The revenant's homing missile ----

void A_SkelMissile(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    actor->z = WrapAdd(actor->z, 16 * FRACUNIT);  // launched from higher up
    mobj_t *mo = P_SpawnMissile(actor, actor->target, MT_TRACER);
    actor->z = WrapSub(actor->z, 16 * FRACUNIT);

    // One step ahead, without relinking: the next move relinks it from the
    // cell it is listed in.
    mo->x = WrapAdd(mo->x, mo->mom_x);
    mo->y = WrapAdd(mo->y, mo->mom_y);
    mo->tracer_target = actor->target;
}

void A_Tracer(mobj_t *actor, player_t *, pspdef_t *)
{
    // Steers every fourth tic counted from the start of a demo, so that a
    // demo started at any tic steers as when it was recorded.
    if (WrapSub(gametic, demostarttic) & 3)
    {
        return;
    }

    // Smoke trail.
    P_SpawnPuffSafe(actor->x, actor->y, actor->z, 0);
    mobj_t *th = P_SpawnMobj(WrapSub(actor->x, actor->mom_x), WrapSub(actor->y, actor->mom_y),
                             actor->z, MT_SMOKE);
    th->mom_z = FRACUNIT;
    th->tics -= P_Random() & 3;
    if (th->tics < 1)
    {
        th->tics = 1;
    }

    mobj_t *dest = actor->tracer_target;
    if (dest == nullptr || dest->health <= 0)
    {
        return;
    }

    // Turn toward the target by at most TRACEANGLE.
    const angle_t exact = P_AngleToMobj(actor, dest);
    if (exact != actor->angle)
    {
        if (exact - actor->angle > 0x80000000u)
        {
            actor->angle -= TRACEANGLE;
            if (exact - actor->angle < 0x80000000u)
            {
                actor->angle = exact;
            }
        }
        else
        {
            actor->angle += TRACEANGLE;
            if (exact - actor->angle > 0x80000000u)
            {
                actor->angle = exact;
            }
        }
    }
    const fixed_t speed = actor->info->speed;
    Respeed(actor);

    // Climb or dive toward the target's chest. A patched speed of 0 takes
    // forever to arrive: the distance itself stands for the time.
    int32_t dist = P_AproxDistance(WrapSub(dest->x, actor->x), WrapSub(dest->y, actor->y));
    if (speed != 0)
    {
        dist = WrapDiv(dist, speed);
    }
    if (dist < 1)
    {
        dist = 1;
    }
    const fixed_t slope = WrapDiv(WrapSub(WrapAdd(dest->z, 40 * FRACUNIT), actor->z), dist);
    if (slope < actor->mom_z)
    {
        actor->mom_z = WrapSub(actor->mom_z, FRACUNIT / 8);
    }
    else
    {
        actor->mom_z = WrapAdd(actor->mom_z, FRACUNIT / 8);
    }
}

// ---- The mancubus ----

void A_FatRaise(mobj_t *actor, player_t *, pspdef_t *)
{
    A_FaceTarget(actor, nullptr, nullptr);
    S_StartSound(actor, sfx_manatk);
}

void A_FatAttack1(mobj_t *actor, player_t *, pspdef_t *)
{
    A_FaceTarget(actor, nullptr, nullptr);
    actor->angle += FATSPREAD;
    mobj_t *target = TargetOrDummy(actor);
    P_SpawnMissile(actor, target, MT_FATSHOT);
    mobj_t *mo = P_SpawnMissile(actor, target, MT_FATSHOT);
    mo->angle += FATSPREAD;
    Respeed(mo);
}

void A_FatAttack2(mobj_t *actor, player_t *, pspdef_t *)
{
    A_FaceTarget(actor, nullptr, nullptr);
    actor->angle -= FATSPREAD;
    mobj_t *target = TargetOrDummy(actor);
    P_SpawnMissile(actor, target, MT_FATSHOT);
    mobj_t *mo = P_SpawnMissile(actor, target, MT_FATSHOT);
    mo->angle -= FATSPREAD * 2;
    Respeed(mo);
}

void A_FatAttack3(mobj_t *actor, player_t *, pspdef_t *)
{
    A_FaceTarget(actor, nullptr, nullptr);
    mobj_t *target = TargetOrDummy(actor);
    mobj_t *mo = P_SpawnMissile(actor, target, MT_FATSHOT);
    mo->angle -= FATSPREAD / 2;
    Respeed(mo);
    mo = P_SpawnMissile(actor, target, MT_FATSHOT);
    mo->angle += FATSPREAD / 2;
    Respeed(mo);
}

// ---- Lost souls and the pain elemental ----

void A_SkullAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    mobj_t *dest = actor->target;
    actor->flags |= MF_SKULLFLY;
    S_StartSound(actor, actor->info->attack_sound);
    A_FaceTarget(actor, nullptr, nullptr);

    const angle_t an = actor->angle >> ANGLETOFINESHIFT;
    actor->mom_x = FixedMul(SKULLSPEED, finecosine[an]);
    actor->mom_y = FixedMul(SKULLSPEED, finesine[an]);
    int32_t dist = P_AproxDistance(WrapSub(dest->x, actor->x), WrapSub(dest->y, actor->y));
    dist /= SKULLSPEED;
    if (dist < 1)
    {
        dist = 1;
    }
    actor->mom_z = WrapSub(WrapAdd(dest->z, dest->height >> 1), actor->z) / dist;
}

// Spits a lost soul along angle, unless the level already has 20 or more
// (recorded demos depend on the exact limit: a 21st soul changes every later
// random draw).
static void A_PainShootSkull(mobj_t *actor, angle_t angle)
{
    int count = 0;
    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(th)->type == MT_SKULL)
        {
            ++count;
        }
    }
    if (count >= MAX_SKULLS)
    {
        return;
    }

    // Far enough ahead that the two do not overlap.
    const angle_t an = angle >> ANGLETOFINESHIFT;
    const auto prestep = static_cast<fixed_t>(
        4 * FRACUNIT +
        3 * (static_cast<int64_t>(actor->info->radius) + mobjinfo[MT_SKULL].radius) / 2);
    const fixed_t x = WrapAdd(actor->x, FixedMul(prestep, finecosine[an]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(prestep, finesine[an]));
    const fixed_t z = WrapAdd(actor->z, 8 * FRACUNIT);
    mobj_t *skull = P_SpawnMobj(x, y, z, MT_SKULL);

    // A skull spat into a wall dies at once.
    floatok = 0;
    if (!P_TryMove(skull, skull->x, skull->y))
    {
        P_DamageMobj(skull, actor, actor, 10000);
        return;
    }
    skull->target = actor->target;
    A_SkullAttack(skull, nullptr, nullptr);
}

void A_PainAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    A_PainShootSkull(actor, actor->angle);
}

void A_PainDie(mobj_t *actor, player_t *, pspdef_t *)
{
    A_Fall(actor, nullptr, nullptr);
    A_PainShootSkull(actor, actor->angle + ANG90);
    A_PainShootSkull(actor, actor->angle + ANG180);
    A_PainShootSkull(actor, actor->angle + ANG270);
}

// ---- Pain, death and the corpse ----

void A_Scream(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t sound = actor->info->death_sound;
    switch (sound)
    {
    case 0:
        return;
    case sfx_podth1:
    case sfx_podth2:
    case sfx_podth3:
        sound = sfx_podth1 + P_Random() % 3;
        break;
    case sfx_bgdth1:
    case sfx_bgdth2:
        sound = sfx_bgdth1 + P_Random() % 2;
        break;
    default:
        break;
    }
    P_StartMonsterSound(actor, sound);
}

void A_XScream(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_slop);
}

void A_Pain(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->info->pain_sound != 0)
    {
        S_StartSound(actor, actor->info->pain_sound);
    }
}

void A_Fall(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_SOLID;  // the corpse can be walked over
}

void A_Explode(mobj_t *actor, player_t *, pspdef_t *)
{
    P_RadiusAttack(actor, actor->target, 128);
}

void A_PlayerScream(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t sound = sfx_pldeth;
    if (gamemode == mode_commercial && actor->health < -50)
    {
        sound = sfx_pdiehi;  // a gory death
    }
    S_StartSound(actor, sound);
}

// ---- Boss deaths ----

void A_VuskDie(mobj_t *actor, player_t *, pspdef_t *)
{
    A_Fall(actor, nullptr, nullptr);
    if (OtherAlive(actor))
    {
        return;
    }
    EV_DoDoor(TagLine(666), DOOR_OPEN);
}

// Whether this boss's death may trigger the map's special.
static bool BossDeathApplies(const mobj_t *mo)
{
    if (gamemode == mode_commercial)
    {
        return gamemap == 7 && (mo->type == MT_FATSO || mo->type == MT_BABY);
    }
    if (gameversion > version_zolt)
    {
        switch (gameepisode)
        {
        case 1:
            return gamemap == 8 && mo->type == MT_BRUISER;
        case 2:
            return gamemap == 8 && mo->type == MT_CYBORG;
        case 3:
            return gamemap == 8 && mo->type == MT_SPIDER;
        case 4:
            return (gamemap == 6 && mo->type == MT_CYBORG) ||
                   (gamemap == 8 && mo->type == MT_SPIDER);
        case 5:
            return gamemap == 8 && !kovas;
        case 6:
            return gamemap == 8 && !kovas2;
        default:
            return gamemap == 8;
        }
    }
    return gamemap == 8 && (mo->type != MT_BRUISER || gameepisode == 1);
}

void A_BossDeath(mobj_t *actor, player_t *, pspdef_t *)
{
    if (!BossDeathApplies(actor))
    {
        return;
    }

    // Someone must be alive to see it.
    bool alive = false;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].health > 0)
        {
            alive = true;
            break;
        }
    }
    if (!alive)
    {
        return;
    }

    // Only the last of its kind.
    if (OtherAlive(actor))
    {
        return;
    }

    if (gamemode == mode_commercial)
    {
        if (actor->type == MT_FATSO)
        {
            EV_DoFloor(TagLine(666), FLOOR_LOWER_TO_LOWEST);
            return;
        }
        if (actor->type == MT_BABY)
        {
            EV_DoFloor(TagLine(667), FLOOR_RAISE_BY_TEXTURE);
            return;
        }
    }
    else if (gameepisode == 1)
    {
        EV_DoFloor(TagLine(666), FLOOR_LOWER_TO_LOWEST);
        return;
    }
    else if (gameepisode == 4 && gamemap == 6)
    {
        EV_DoDoor(TagLine(666), DOOR_BLAZE_OPEN);
        return;
    }
    else if (gameepisode == 4 && gamemap == 8)
    {
        EV_DoFloor(TagLine(666), FLOOR_LOWER_TO_LOWEST);
        return;
    }

    secretexit = 0;
    gameaction = ga_completed;
}

void A_Hoof(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_hoof);
    A_Chase(actor, nullptr, nullptr);
}

void A_Metal(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_metal);
    A_Chase(actor, nullptr, nullptr);
}

void A_BabyMetal(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_bspwlk);
    A_Chase(actor, nullptr, nullptr);
}

// ---- The boss brain and its spawner ----

// The spawn targets of the current level (-1 in numbraintargets: none
// exist), and the next one to spit at.
static mobj_t **braintargets;
static int32_t maxbraintargets;
static int32_t numbraintargets;
static int32_t braintargeton;

// Toggled by every spit; on the two easiest skills only every second spit
// throws a cube. It runs across levels for the whole program.
static int32_t easy;

void P_ClearBrainTargets()
{
    numbraintargets = 0;
    braintargeton = 0;
}

void A_BrainAwake(mobj_t *, player_t *, pspdef_t *)
{
    numbraintargets = 0;
    braintargeton = 0;

    for (thinker_t *th = thinkercap.next; th != &thinkercap; th = th->next)
    {
        if (th->think_fn != P_MobjThinker)
        {
            continue;
        }
        auto *mo = reinterpret_cast<mobj_t *>(th);
        if (mo->type != MT_BOSSTARGET)
        {
            continue;
        }
        if (numbraintargets == maxbraintargets)
        {
            const int32_t grown = maxbraintargets != 0 ? maxbraintargets * 2 : 32;
            braintargets = static_cast<mobj_t **>(
                I_Realloc(braintargets, static_cast<size_t>(grown) * sizeof(*braintargets)));
            maxbraintargets = grown;
            if (grown > 32)
            {
                fprintf(stderr, "R_BrainAwake: Raised braintargets limit to %d.", grown);
            }
        }
        braintargets[numbraintargets++] = mo;
    }

    S_StartSound(nullptr, sfx_bossit);
    if (numbraintargets == 0)
    {
        numbraintargets = -1;
    }
}

void A_BrainPain(mobj_t *, player_t *, pspdef_t *)
{
    S_StartSound(nullptr, sfx_bospn);
}

void A_BrainScream(mobj_t *actor, player_t *, pspdef_t *)
{
    // A row of explosions in front of the brain. The bounds are taken in 64
    // bits so that a brain at the edge of the map cannot make the loop run
    // past the end of the coordinate range.
    const int64_t first = static_cast<int64_t>(actor->x) - 196 * FRACUNIT;
    const int64_t end = static_cast<int64_t>(actor->x) + 320 * FRACUNIT;
    const fixed_t y = WrapSub(actor->y, 320 * FRACUNIT);
    for (int64_t x = first; x < end; x += 8 * FRACUNIT)
    {
        const fixed_t z = WrapAdd(128, P_Random() * 2 * FRACUNIT);
        mobj_t *th = P_SpawnMobj(static_cast<fixed_t>(x), y, z, MT_ROCKET);
        th->mom_z = P_Random() * 512;
        P_SetMobjState(th, S_BRAINEXPLODE1);
        th->tics -= P_Random() & 7;
        if (th->tics < 1)
        {
            th->tics = 1;
        }
    }
    S_StartSound(nullptr, sfx_bosdth);
}

void A_BrainExplode(mobj_t *actor, player_t *, pspdef_t *)
{
    const int r1 = P_Random();
    const int r2 = P_Random();
    const fixed_t x = WrapAdd(actor->x, (r1 - r2) * 2048);
    const fixed_t z = WrapAdd(128, P_Random() * 2 * FRACUNIT);
    mobj_t *th = P_SpawnMobj(x, actor->y, z, MT_ROCKET);
    th->mom_z = P_Random() * 512;
    P_SetMobjState(th, S_BRAINEXPLODE1);
    th->tics -= P_Random() & 7;
    if (th->tics < 1)
    {
        th->tics = 1;
    }
    th->flags |= MF_TRANSLUCENT;
}

void A_BrainDie(mobj_t *, player_t *, pspdef_t *)
{
    secretexit = 0;
    gameaction = ga_completed;
}

// Flights of the cube (in runs of its state) before it reaches the target:
// the y distance over the y momentum, in state durations. A target
// straight east or west of the spawner (no y momentum) is timed along x
// instead, and a zero-tic state counts as one tic.
static int32_t CubeFlights(const mobj_t *cube, const mobj_t *spawner, const mobj_t *target)
{
    int32_t flight = 0;
    if (cube->mom_y != 0)
    {
        flight = WrapDiv(WrapSub(target->y, spawner->y), cube->mom_y);
    }
    else if (cube->mom_x != 0)
    {
        flight = WrapDiv(WrapSub(target->x, spawner->x), cube->mom_x);
    }
    const int32_t tics = cube->state->tics != 0 ? cube->state->tics : 1;
    return WrapDiv(flight, tics);
}

void A_BrainSpit(mobj_t *actor, player_t *, pspdef_t *)
{
    easy ^= 1;
    if (gameskill <= SKILL_EASY && !easy)
    {
        return;
    }

    if (numbraintargets == 0)
    {
        A_BrainAwake(actor, nullptr, nullptr);
    }
    if (numbraintargets == -1)
    {
        return;
    }

    mobj_t *targ = braintargets[braintargeton];
    braintargeton = (braintargeton + 1) % numbraintargets;

    // Spit a cube that opens where the target stands.
    mobj_t *cube = P_SpawnMissile(actor, targ, MT_SPAWNSHOT);
    cube->target = targ;
    if (cube->state != nullptr)
    {
        cube->reaction_time = CubeFlights(cube, actor, targ);
    }
    S_StartSound(nullptr, sfx_bospit);
}

void A_SpawnFly(mobj_t *mo, player_t *, pspdef_t *)
{
    mo->reaction_time = WrapSub(mo->reaction_time, 1);
    if (mo->reaction_time != 0)
    {
        return;  // still flying
    }

    mobj_t *targ = TargetOrDummy(mo);

    mobj_t *fog = P_SpawnMobj(targ->x, targ->y, targ->z, MT_SPAWNFIRE);
    S_StartSound(fog, sfx_telept);

    // A random monster, the weaker ones more often.
    const int r = P_Random();
    int32_t type;
    if (r < 50)
    {
        type = MT_TROOP;
    }
    else if (r < 90)
    {
        type = MT_SERGEANT;
    }
    else if (r < 120)
    {
        type = MT_SHADOWS;
    }
    else if (r < 130)
    {
        type = MT_PAIN;
    }
    else if (r < 160)
    {
        type = MT_HEAD;
    }
    else if (r < 162)
    {
        type = MT_VILE;
    }
    else if (r < 172)
    {
        type = MT_UNDEAD;
    }
    else if (r < 192)
    {
        type = MT_BABY;
    }
    else if (r < 222)
    {
        type = MT_FATSO;
    }
    else if (r < 246)
    {
        type = MT_KNIGHT;
    }
    else
    {
        type = MT_BRUISER;
    }

    mobj_t *newmobj = P_SpawnMobj(targ->x, targ->y, targ->z, type);
    if (P_LookForPlayers(newmobj, true))
    {
        P_SetMobjState(newmobj, newmobj->info->see_state);
    }
    // Telefrag what stands there. A patched see state of 0 has removed the
    // monster already; moving it then would link it again.
    if (!P_ThinkerRemoved(&newmobj->thinker))
    {
        P_TeleportMove(newmobj, newmobj->x, newmobj->y);
    }

    P_RemoveMobj(mo);
}

void A_SpawnSound(mobj_t *mo, player_t *, pspdef_t *)
{
    S_StartSound(mo, sfx_boscub);
    A_SpawnFly(mo, nullptr, nullptr);
}

// ---- The arch-vile ----

// Scratch of the corpse search.
static mobj_t *corpsehit;
static fixed_t viletryx;
static fixed_t viletryy;

// Blockmap callback: 0 stops the search at a raisable corpse next to the
// arch-vile's next step that has room to stand up.
static int32_t PIT_VileCheck(mobj_t *thing)
{
    if (!(thing->flags & MF_CORPSE))
    {
        return 1;  // not a monster
    }
    if (thing->tics != -1)
    {
        return 1;  // not lying still yet
    }
    if (thing->info->raise_state == S_NULL)
    {
        return 1;  // cannot be raised
    }

    const fixed_t maxdist = WrapAdd(thing->info->radius, mobjinfo[MT_VILE].radius);
    if (WrapAbs(WrapSub(thing->x, viletryx)) > maxdist ||
        WrapAbs(WrapSub(thing->y, viletryy)) > maxdist)
    {
        return 1;  // not actually touching
    }

    corpsehit = thing;
    corpsehit->mom_x = 0;
    corpsehit->mom_y = 0;
    // Checked at full height: the corpse would stand up there.
    corpsehit->height = WrapMul(corpsehit->height, 4);
    const int32_t fits = P_CheckPosition(corpsehit, corpsehit->x, corpsehit->y);
    corpsehit->height >>= 2;
    return fits ? 0 : 1;
}

void A_VileChase(mobj_t *actor, player_t *, pspdef_t *)
{
    // Only a direction of the table has a next step to search around; any
    // other walks into the movedir error of the chase.
    if (static_cast<uint32_t>(actor->movedir) < DI_NODIR)
    {
        const fixed_t speed = actor->info->speed;
        viletryx = WrapAdd(actor->x, WrapMul(speed, xspeed[actor->movedir]));
        viletryy = WrapAdd(actor->y, WrapMul(speed, yspeed[actor->movedir]));

        const int32_t xl = WrapSub(WrapSub(viletryx, bmaporgx), MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        const int32_t xh = WrapAdd(WrapSub(viletryx, bmaporgx), MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        const int32_t yl = WrapSub(WrapSub(viletryy, bmaporgy), MAXRADIUS * 2) >> MAPBLOCKSHIFT;
        const int32_t yh = WrapAdd(WrapSub(viletryy, bmaporgy), MAXRADIUS * 2) >> MAPBLOCKSHIFT;

        for (int32_t bx = xl; bx <= xh; ++bx)
        {
            for (int32_t by = yl; by <= yh; ++by)
            {
                if (P_BlockThingsIterator(bx, by, PIT_VileCheck))
                {
                    continue;
                }

                // Raise the corpse found, facing it for the spell.
                mobj_t *temp = actor->target;
                actor->target = corpsehit;
                A_FaceTarget(actor, nullptr, nullptr);
                actor->target = temp;

                P_SetMobjState(actor, S_VILE_HEAL1);
                S_StartSound(corpsehit, sfx_slop);
                const mobjinfo_t *info = corpsehit->info;
                P_SetMobjState(corpsehit, info->raise_state);
                --totalkilled;
                corpsehit->height = WrapMul(corpsehit->height, 4);
                corpsehit->flags = info->flags;
                corpsehit->health = info->spawn_health;
                corpsehit->target = nullptr;

                if (corpsehit->radius == 0 && corpsehit->height == 0)
                {
                    // Crushed flat before it was raised: it comes back as
                    // a ghost that nothing can touch.
                    corpsehit->flags |= MF_TRANSLUCENT;
                    fprintf(stderr, "A_VileChase: Resurrected ghost monster (%d) at (%d/%d)!\n",
                            corpsehit->type, corpsehit->x >> FRACBITS, corpsehit->y >> FRACBITS);
                }
                return;
            }
        }
    }

    A_Chase(actor, nullptr, nullptr);
}

void A_VileStart(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_vilatk);
}

// Keeps the fire in front of its victim while the arch-vile sees it.
void A_Fire(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *dest = actor->tracer_target;
    if (dest == nullptr)
    {
        return;
    }
    mobj_t *vile = TargetOrDummy(actor);
    if (!P_CheckSight(vile, dest))
    {
        return;
    }

    const angle_t an = dest->angle >> ANGLETOFINESHIFT;
    P_UnsetThingPosition(actor);
    actor->x = WrapAdd(dest->x, FixedMul(24 * FRACUNIT, finecosine[an]));
    actor->y = WrapAdd(dest->y, FixedMul(24 * FRACUNIT, finesine[an]));
    actor->z = dest->z;
    P_SetThingPosition(actor);
    actor->interp_state = -actor->tics;
}

void A_StartFire(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_flamst);
    A_Fire(actor, nullptr, nullptr);
}

void A_FireCrackle(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(actor, sfx_flame);
    A_Fire(actor, nullptr, nullptr);
}

void A_VileTarget(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);

    // The target's x serves as both coordinates; the fire moves to the
    // victim once the arch-vile sees it.
    mobj_t *fog = P_SpawnMobj(actor->target->x, actor->target->x, actor->target->z, MT_FIRE);
    actor->tracer_target = fog;
    fog->target = actor;
    fog->tracer_target = actor->target;
    A_Fire(fog, nullptr, nullptr);
}

void A_VileAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    A_FaceTarget(actor, nullptr, nullptr);
    if (!P_CheckSight(actor, actor->target))
    {
        return;
    }

    mobj_t *target = actor->target;
    S_StartSound(actor, sfx_barexp);
    P_DamageMobj(target, actor, actor, 20);
    // Thrown up by the blast. A patched mass of 0 makes the target
    // immovable, as damage thrust treats it, instead of dividing by zero.
    const int32_t mass = target->info->mass;
    if (mass != 0)
    {
        target->mom_z = WrapDiv(1000 * FRACUNIT, mass);
    }

    mobj_t *fire = actor->tracer_target;
    if (fire == nullptr)
    {
        return;
    }
    // The fire goes off between the arch-vile and its victim; it is moved
    // without relinking, and its next unlink uses the cell it is listed in.
    const angle_t an = actor->angle >> ANGLETOFINESHIFT;
    fire->x = WrapSub(target->x, FixedMul(24 * FRACUNIT, finecosine[an]));
    fire->y = WrapSub(target->y, FixedMul(24 * FRACUNIT, finesine[an]));
    P_RadiusAttack(fire, actor, 70);
}
