// The class bosses (player-like bodies that strafe and fire the classes'
// fourth weapons) and the sorcerer boss with its three orbiting balls:
// their speeds and modes, the spells each ball casts (bouncing heads or
// rapid sparks, a reflective shield, bishop-summoning missiles), the
// balls popping when the sorcerer dies; a few small effects of the
// servant and the sorcerer.
// Depends on: the monster core, the world (searches, position tests),
// map objects and missiles, the game settings, sounds, the random stream.

#include <initializer_list>

#include "i_system.h"
#include "m_random.h"
#include "p_action.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_monsters.h"
#include "p_sight.h"
#include "sounds.h"

// Drives two kinds of boss through state actions. A class boss walks, sidesteps or enters its
// missile state in A_FastChase, and its attack action spawns the shots. The sorcerer keeps the
// shared orbit in its own fields: args[0] shield time, args[1] passes counted, args[2] wanted
// speed, args[3] mode, args[4] current speed, special1 base angle, special2 the type of the
// casting ball. A_SorcSpinBalls must fill in the orbit before the balls, which find the sorcerer
// through target, run A_SorcBallOrbit. There the balls themselves move the mode on, from speeding
// up through stopping and firing to stopped.
static constexpr fixed_t U = FRACUNIT;
static constexpr int32_t SKILL_NIGHTMARE = 4;

// ---- Class bosses ----

void A_ClassBossHealth(mobj_t *actor, player_t *, pspdef_t *)
{
    // Cooperative net games only. special1 marks the boss as done, so a repeated call can't
    // multiply again: 800 becomes 4000, not 20000.
    if (netgame && !deathmatch && actor->special1 == 0)
    {
        actor->health = WrapMul(actor->health, 5);

        actor->special1 = 1;
    }
}

void A_FastChase(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->reaction_time)
    {
        WrapDecrement(actor->reaction_time);
    }
    if (actor->threshold)
    {
        WrapDecrement(actor->threshold);
    }
    if (gameskill == SKILL_NIGHTMARE)
    {
        // Halves the state's time, rounding up, but never leaves less than 3: 8 and 7 both become
        // 4, while 4 ends at 3.
        actor->tics -= actor->tics / 2;
        if (actor->tics < 3)
        {
            actor->tics = 3;
        }
    }
    if (actor->move_dir >= 0 && actor->move_dir < DI_NODIR)
    {
        // Snaps the angle to eight directions, then turns one 45 degree step a call towards
        // move_dir. The signed difference picks the shorter way: facing 7 with move_dir 0 gives 7
        // << 29, negative as int32_t, so the angle steps up and wraps to 0.
        actor->angle &= 7u << 29;
        const int32_t delta = static_cast<int32_t>(actor->angle - (static_cast<angle_t>(actor->move_dir) << 29));
        if (delta > 0)
        {
            actor->angle -= ANG45;
        }
        else if (delta < 0)
        {
            actor->angle += ANG45;
        }
    }
    mobj_t *target = actor->target;
    if (target == nullptr || !(target->flags & MF_SHOOTABLE))
    {
        if (!P_LookForPlayers(actor, true))
        {
            P_SetMobjState(actor, actor->info->spawn_state);
        }
        return;
    }
    if (actor->flags & MF_JUSTATTACKED)
    {
        // The call after an attack only clears the flag and, outside nightmare, picks a new
        // direction; the next attack has to wait for a later call.
        actor->flags &= ~MF_JUSTATTACKED;
        if (gameskill != SKILL_NIGHTMARE)
        {
            P_NewChaseDir(actor);
        }
        return;
    }
    // Strafing.
    if (actor->special2 > 0)
    {
        // special2 counts the sidestep: from 3 it goes 2, 1, 0 over the next three calls while
        // momentum carries the boss. Walking resumes on the call that reaches 0, and the call
        // after that clears the momentum and may roll for a new sidestep.
        --actor->special2;
    }
    else
    {
        actor->special2 = 0;
        actor->momx = 0;
        actor->momy = 0;
        const fixed_t dist = P_AproxDistance(WrapSub(actor->x, target->x), WrapSub(actor->y, target->y));
        // Within 640 units, a roll below 100 of 256 starts a sidestep at right angles to the line
        // to the target, to a random side.
        if (dist < 640 * U && P_Random() < 100)
        {
            angle_t angle = P_PointToAngle(actor->x, actor->y, target->x, target->y);
            if (P_Random() < 128)
            {
                angle += ANG90;
            }
            else
            {
                angle -= ANG90;
            }
            const int fine = angle >> ANGLETOFINESHIFT;
            actor->momx = FixedMul(13 * U, finecosine[fine]);
            actor->momy = FixedMul(13 * U, finesine[fine]);
            actor->special2 = 3;
        }
    }
    // Outside nightmare a missile has to wait until move_count is 0; in nightmare it may come on
    // any call that gets this far.
    if (actor->info->missile_state && (gameskill == SKILL_NIGHTMARE || !actor->move_count) &&
        P_CheckMissileRange(actor))
    {
        P_SetMobjState(actor, actor->info->missile_state);
        actor->flags |= MF_JUSTATTACKED;
        return;
    }
    if (netgame && !actor->threshold && !P_CheckSight(actor, actor->target))
    {
        if (P_LookForPlayers(actor, true))
        {
            return;
        }
    }
    if (actor->special2 == 0)
    {
        if (WrapDecrement(actor->move_count) < 0 || !P_Move(actor))
        {
            P_NewChaseDir(actor);
        }
    }
}

void A_FighterAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    for (uint32_t i = 0; i < 5; ++i)
    {
        // Five missiles centred on the facing, 5.625 degrees apart: i from 0 to 4 gives 11.25,
        // 5.625, 0, -5.625 and -11.25 degrees.
        P_SpawnMissileAngle(actor, MT_FSWORD_MISSILE, actor->angle + ANG45 / 4 - i * (ANG45 / 8), 0);
    }
    S_StartSound(actor, sfx_FighterSwordFire);
}

void A_ClericAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    P_SpawnMissile(actor, actor->target, MT_HOLY_MISSILE);
    S_StartSound(actor, sfx_HolySymbolFire);
}

void A_MageAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    const angle_t five = 5 * ANG1;
    for (angle_t angle : {actor->angle, actor->angle - five, actor->angle + five})
    {
        mobj_t *mo = P_SpawnMissileAngle(actor, MT_MSTAFF_FX2, angle, 0);
        if (mo != nullptr)
        {
            mo->target = actor;
            // The search starts from each missile and not from the boss, so the three may choose
            // different targets.
            mo->special1 = MobjSpecial(P_RoughMonsterSearch(mo, 10));
        }
    }
    S_StartSound(actor, sfx_MageStaffFire);
}

// ---- Sorcerer ----

// Ball modes (the sorcerer's args[3]).
enum
{
    SORC_DECELERATE,
    SORC_ACCELERATE,
    SORC_STOPPING,
    SORC_FIRESPELL,
    // The base angle stands still until A_SpeedBalls or A_SorcBossAttack sets SORC_ACCELERATE
    // again.
    SORC_STOPPED,
    SORC_NORMAL,
    SORC_FIRING_SPELL
};

static constexpr uint8_t SORCBALL_INITIAL_SPEED = 7;
static constexpr uint8_t SORCBALL_TERMINAL_SPEED = 25;
static constexpr uint8_t SORCFX4_RAPIDFIRE_TIME = 18;
static constexpr int32_t SORCFX4_SPARK_LIFE = 87;
static constexpr uint8_t BOUNCE_CHECKS = 17;
static constexpr angle_t THIRD_TURN = 1431655765;
static constexpr angle_t BALL_ANGLE_70 = 835132480;
static constexpr int32_t FACING_WINDOW = 960;  // fine steps

// Resets the orbit and spawns the balls at the sorcerer's top. Each ball needs the sorcerer as its
// target; without it A_SorcBallOrbit sends the ball to its pain state.
void A_SorcSpinBalls(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->args[0] = 0;
    actor->args[2] = SORCBALL_INITIAL_SPEED;
    actor->args[3] = SORC_NORMAL;
    actor->args[4] = SORCBALL_INITIAL_SPEED;
    actor->special1 = ANG1;
    const fixed_t z = WrapAdd(WrapSub(actor->z, actor->floor_clip), actor->info->height);
    for (int32_t type : {MT_SORCBALL1, MT_SORCBALL2, MT_SORCBALL3})
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, z, type);
        mo->target = actor;
        if (type == MT_SORCBALL1)
        {
            mo->special2 = SORCFX4_RAPIDFIRE_TIME;
        }
    }
}

// Asking for the terminal speed is what leads to a spell: A_SorcBallOrbit calls PrepareStop once
// args[4] gets there.
void A_SpeedBalls(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->args[3] = SORC_ACCELERATE;
    actor->args[2] = SORCBALL_TERMINAL_SPEED;
}

void A_SorcBossAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->args[3] = SORC_ACCELERATE;
    actor->args[2] = SORCBALL_INITIAL_SPEED;
}

void A_SpawnFizzle(mobj_t *actor, player_t *, pspdef_t *)
{
    const int32_t speed = actor->info->speed;
    const int fine = actor->angle >> ANGLETOFINESHIFT;
    const fixed_t x = WrapAdd(actor->x, FixedMul(5 * U, finecosine[fine]));
    const fixed_t y = WrapAdd(actor->y, FixedMul(5 * U, finesine[fine]));
    const fixed_t z = WrapAdd(WrapSub(actor->z, actor->floor_clip), actor->height >> 1);
    for (int i = 0; i < 5; ++i)
    {
        mobj_t *mo = P_SpawnMobj(x, y, z, MT_SORCSPARK1);
        const int spread = (fine + ((P_Random() % 5) << 1)) & FINEMASK;
        const int32_t rx = P_Random();
        // The guard keeps % from dividing by zero. The random numbers are drawn outside it, so the
        // random stream advances equally whatever the speed.
        mo->momx = speed > 0 ? FixedMul(rx % speed, finecosine[spread]) : 0;
        const int32_t ry = P_Random();
        mo->momy = speed > 0 ? FixedMul(ry % speed, finesine[spread]) : 0;
        mo->momz = 2 * U;
    }
}

// The base angle's offset of each ball.
static angle_t BallOffset(int32_t type)
{
    switch (type)
    {
    case MT_SORCBALL1:
        return 0;
    case MT_SORCBALL2:
        return THIRD_TURN;
    case MT_SORCBALL3:
        // 0 - 0x55555556 is 0xAAAAAAAA, two thirds of a turn, which leaves the three balls 120
        // degrees apart.
        return 0u - (THIRD_TURN + 1);
    default:
        I_Error("corrupted sorcerer");
        return 0;
    }
}

// The ball that will cast: blue for a shield when none is up, green to
// summon when the sorcerer is badly hurt, else yellow.
static void PrepareStop(mobj_t *parent)
{
    const int32_t chance = P_Random();
    parent->args[3] = SORC_STOPPING;
    parent->args[1] = 0;
    // One roll serves both tests. At 200 or more neither passes and MT_SORCBALL1 casts. Below 200
    // the shield comes first; with a shield up, summoning needs health under half, so below 2500
    // for a spawn health of 5000.
    if (parent->args[0] == 0 && chance < 200)
    {
        parent->special2 = MT_SORCBALL2;
    }
    else if (parent->health < (parent->info->spawn_health >> 1) && chance < 200)
    {
        parent->special2 = MT_SORCBALL3;
    }
    else
    {
        parent->special2 = MT_SORCBALL1;
    }
}

static void CastSpell(mobj_t *ball, mobj_t *parent)
{
    S_StartSound(nullptr, sfx_SorcererSpellCast);
    if (parent->health > 0)
    {
        P_SetMobjStateNF(parent, S_SORC_SPELLDONE1);
    }
    switch (ball->type)
    {
    case MT_SORCBALL1:
        for (angle_t angle : {ball->angle + BALL_ANGLE_70, ball->angle - BALL_ANGLE_70})
        {
            mobj_t *mo = P_SpawnMissileAngle(parent, MT_SORCFX1, angle, 0);
            if (mo != nullptr)
            {
                mo->target = parent;
                mo->special1 = MobjSpecial(parent->target);
                mo->args[4] = BOUNCE_CHECKS;
                mo->args[3] = 15;
            }
        }
        break;
    case MT_SORCBALL2:
    {
        mobj_t *mo = P_SpawnMobj(ball->x, ball->y, WrapAdd(WrapSub(parent->z, parent->floor_clip), 45 * U), MT_SORCFX2);
        mo->target = parent;
        // Flags and time belong together: A_SorcFX2Orbit counts args[0] down and clears the flags
        // at its end. A nonzero args[0] also keeps PrepareStop from choosing a second shield.
        parent->flags2 |= MF2_REFLECTIVE | MF2_INVULNERABLE;
        parent->args[0] = 255;  // shield time
        break;
    }
    case MT_SORCBALL3:
    {
        const angle_t left = ball->angle - ANG45;
        const angle_t right = ball->angle + ANG45;
        if (ball->health < ball->info->spawn_health / 3)
        {
            for (angle_t angle : {left, right})
            {
                mobj_t *mo = P_SpawnMissileAngle(parent, MT_SORCFX3, angle, 4 * U);
                if (mo != nullptr)
                {
                    mo->target = parent;
                }
            }
        }
        else
        {
            const angle_t angle = P_Random() < 128 ? right : left;
            mobj_t *mo = P_SpawnMissileAngle(parent, MT_SORCFX3, angle, 4 * U);
            if (mo != nullptr)
            {
                mo->target = parent;
            }
        }
        break;
    }
    default:
        break;
    }
}

static void RapidFire(mobj_t *ball, mobj_t *parent)
{
    // Set to 18, special2 allows 18 sparks; the 19th call finds 0 and stops the balls.
    if (ball->special2-- <= 0)
    {
        parent->args[3] = SORC_STOPPED;
        if (parent->health > 0)
        {
            P_SetMobjStateNF(parent, S_SORC_SPELLDONE1);
        }
        return;
    }
    // Sweeps the sparks from side to side. args[4] is a phase with 256 steps to a turn, so its
    // byte wraps without a jump; each shot adds 15, about 21 degrees of the sine. k runs from -20
    // to 19 degrees, and a negative k works because the unsigned product wraps.
    const int32_t k = (finesine[(ball->args[4] << 5) & FINEMASK] * 20) >> 16;
    ball->args[4] = static_cast<uint8_t>(ball->args[4] + 15);
    mobj_t *mo = P_SpawnMissileAngle(parent, MT_SORCFX4, ball->angle + static_cast<angle_t>(k) * ANG1, 0);
    if (mo != nullptr)
    {
        mo->special2 = SORCFX4_SPARK_LIFE;
        mobj_t *dest = parent->target;
        if (dest != nullptr)
        {
            const fixed_t speed = mo->info->speed;
            // Flight time to the target, over which the height difference is then shared: 400
            // units at speed 20 gives 20, so a target 40 units higher needs a momz of 2 units. The
            // minimum of 1 keeps the later division valid at close range.
            int32_t dist = speed ? P_AproxDistance(WrapSub(dest->x, mo->x), WrapSub(dest->y, mo->y)) / speed : 1;
            if (dist < 1)
            {
                dist = 1;
            }
            mo->momz = WrapSub(dest->z, mo->z) / dist;
        }
    }
}

// Runs for each ball: finds its angle from the shared base, lets the mode act, then moves it. The
// ball's own special1 is its last fine angle and its own args[4] the spark phase, unlike the same
// fields of the sorcerer.
void A_SorcBallOrbit(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *parent = actor->target;
    if (parent == nullptr)
    {
        P_SetMobjState(actor, actor->info->pain_state);
        return;
    }
    if (parent->health <= 0)
    {
        P_SetMobjState(actor, actor->info->pain_state);
    }
    const angle_t offset = BallOffset(actor->type);
    const angle_t base = static_cast<angle_t>(parent->special1);
    actor->angle = base + offset;
    const int32_t fine = actor->angle >> ANGLETOFINESHIFT;
    const bool yellow = actor->type == MT_SORCBALL1;
    const bool caster = actor->type == parent->special2;
    switch (parent->args[3])
    {
    case SORC_DECELERATE:
    case SORC_ACCELERATE:
    case SORC_NORMAL:
        if (parent->args[3] == SORC_DECELERATE)
        {
            if (parent->args[4] > parent->args[2])
            {
                --parent->args[4];
            }
            else
            {
                parent->args[3] = SORC_NORMAL;
            }
        }
        else if (parent->args[3] == SORC_ACCELERATE)
        {
            if (parent->args[4] < parent->args[2])
            {
                // Each ball adds one, so a round of three raises the speed by 3; from 7 to 25
                // takes six rounds.
                ++parent->args[4];
            }
            else
            {
                parent->args[3] = SORC_NORMAL;
                if (parent->args[4] >= SORCBALL_TERMINAL_SPEED)
                {
                    PrepareStop(parent);
                }
            }
        }
        if (yellow)
        {
            // Only this ball turns the base; if all three did, it would move three times as far a
            // round. args[4] counts degrees.
            parent->special1 = static_cast<angle_t>(base + ANG1 * parent->args[4]);
        }
        break;
    case SORC_STOPPING:
    {
        const int32_t facing = parent->angle >> ANGLETOFINESHIFT;
        const int32_t apart = fine > facing ? fine - facing : facing - fine;
        // args[1] goes up whenever one of the balls passes angle 0 at terminal speed, so needing
        // more than 5 makes the balls circle about twice before a spell.
        if (caster && parent->args[1] > 5 && apart < FACING_WINDOW)
        {
            parent->args[3] = SORC_FIRESPELL;
            parent->args[4] = 0;
            // Puts the caster straight ahead: with an offset of 120 degrees the base becomes the
            // facing minus 120, and the next call adds the 120 back.
            parent->special1 = static_cast<angle_t>(parent->angle - offset);
        }
        else if (yellow)
        {
            parent->special1 = static_cast<angle_t>(base + ANG1 * parent->args[4]);
        }
        break;
    }
    case SORC_FIRESPELL:
        if (caster)
        {
            if (parent->health > 0)
            {
                P_SetMobjStateNF(parent, S_SORC_SPELL1);
            }
            if (yellow && P_Random() < 200)
            {
                S_StartSound(nullptr, sfx_SorcererSpellCast);
                actor->special2 = SORCFX4_RAPIDFIRE_TIME;
                actor->args[4] = 128;
                parent->args[3] = SORC_FIRING_SPELL;
            }
            else
            {
                CastSpell(actor, parent);
                parent->args[3] = SORC_STOPPED;
            }
        }
        break;
    case SORC_FIRING_SPELL:
        if (caster)
        {
            RapidFire(actor, parent);
        }
        break;
    default:
        break;
    }
    // A fine angle below the last one means the ball has passed 0, as from 8000 to 377 at 25
    // degrees a call. special1 must be updated after this test.
    if (fine < actor->special1 && parent->args[4] == SORCBALL_TERMINAL_SPEED)
    {
        ++parent->args[1];
        S_StartSound(actor, sfx_SorcererBallWoosh);
    }
    actor->special1 = fine;
    const fixed_t dist = WrapSub(parent->radius, WrapMul(actor->radius, 2));
    // The thing has to be unlinked while x and y still hold its old place, then linked again at
    // the new one.
    P_UnsetThingPosition(actor);
    actor->x = WrapAdd(parent->x, FixedMul(dist, finecosine[fine]));
    actor->y = WrapAdd(parent->y, FixedMul(dist, finesine[fine]));
    P_SetThingPosition(actor);
    actor->z = WrapAdd(WrapSub(parent->z, parent->floor_clip), parent->info->height);
}

void A_SorcBallPop(mobj_t *actor, player_t *, pspdef_t *)
{
    S_StartSound(nullptr, sfx_SorcererBallPop);
    actor->flags &= ~MF_NOGRAVITY;
    actor->flags2 |= MF2_LOWGRAVITY;
    actor->momx = ((P_Random() % 10) - 5) << FRACBITS;
    actor->momy = ((P_Random() % 10) - 5) << FRACBITS;
    actor->momz = (2 + (P_Random() % 3)) << FRACBITS;
    actor->special2 = 4 * U;
    actor->args[3] = 5;
    actor->args[4] = BOUNCE_CHECKS;
}

// The bounce countdown: args[4] checks a period, args[3] periods.
static void BounceCheck(mobj_t *actor)
{
    // The old value is tested, so 17 lasts 18 calls and an args[3] of 15 lasts 16 periods, 288
    // calls for a head. The decrement at 0 wraps args[4], so each new period has to set it again.
    if (actor->args[4]-- != 0)
    {
        return;
    }
    if (actor->args[3]-- == 0)
    {
        P_SetMobjState(actor, actor->info->death_state);
        const bool ball = actor->type >= MT_SORCBALL1 && actor->type <= MT_SORCBALL3;
        S_StartSound(nullptr, ball ? sfx_SorcererBigBallExplode : sfx_SorcererHeadScream);
    }
    else
    {
        actor->args[4] = BOUNCE_CHECKS;
    }
}

void A_SorcFX1Seek(mobj_t *actor, player_t *, pspdef_t *)
{
    // Comes before the target tests, so a head without a target still times out.
    BounceCheck(actor);
    mobj_t *target = SpecialMobj(actor->special1);
    if (target == nullptr)
    {
        return;
    }
    if (!(target->flags & MF_SHOOTABLE))
    {
        actor->special1 = 0;
        return;
    }
    P_SeekTurn(actor, target, 2 * ANG1, 6 * ANG1);
}

void A_SorcFX2Split(mobj_t *actor, player_t *, pspdef_t *)
{
    // Both halves start at the same angle and inherit the sorcerer as target, which A_SorcFX2Orbit
    // needs. The old orb is read here, so its removal comes last.
    for (uint8_t direction : {0, 1})
    {
        mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_SORCFX2);
        mo->target = actor->target;
        mo->args[0] = direction;  // 0 clockwise, 1 counter-clockwise
        mo->special1 = actor->angle;
        P_SetMobjStateNF(mo, S_SORCFX2_ORBIT1);
    }
    P_RemoveMobj(actor);
}

void A_SorcFX2Orbit(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *parent = actor->target;
    if (parent == nullptr)
    {
        P_SetMobjStateNF(actor, actor->info->death_state);
        return;
    }
    const fixed_t dist = parent->info->radius;
    // Forcing args[0] to 0 makes the other orb end too on its next call, even when the sorcerer
    // died with shield time left.
    if (parent->health <= 0 || parent->args[0] == 0)
    {
        P_SetMobjStateNF(actor, actor->info->death_state);
        parent->args[0] = 0;
        parent->flags2 &= ~(MF2_REFLECTIVE | MF2_INVULNERABLE);
    }
    // Only the orb with args[0] of 1 counts; if both did, the shield would last half as long. When
    // the parent's args[0] is already 0 the decrement wraps it, and the block puts it back to 0.
    if (actor->args[0] && parent->args[0]-- == 0)
    {
        P_SetMobjStateNF(actor, actor->info->death_state);
        parent->args[0] = 0;
        parent->flags2 &= ~MF2_REFLECTIVE;
    }
    const fixed_t base = WrapAdd(WrapSub(parent->z, parent->floor_clip), 45 * U);
    angle_t angle;
    fixed_t z;
    if (actor->args[0])
    {
        angle = static_cast<angle_t>(actor->special1) + 10 * ANG1;
        // This orb swings between 30 and 60 units above the sorcerer's base, the other between 25
        // and 65. At 10 degrees a call, a turn takes 36 calls.
        z = WrapAdd(base, 15 * finecosine[angle >> ANGLETOFINESHIFT]);
    }
    else
    {
        angle = static_cast<angle_t>(actor->special1) - 10 * ANG1;
        z = WrapAdd(base, 20 * finesine[angle >> ANGLETOFINESHIFT]);
    }
    actor->special1 = angle;
    const int fine = angle >> ANGLETOFINESHIFT;
    const fixed_t x = WrapAdd(parent->x, FixedMul(dist, finecosine[fine]));
    const fixed_t y = WrapAdd(parent->y, FixedMul(dist, finesine[fine]));
    mobj_t *trail = P_SpawnMobj(x, y, z, MT_SORCFX2_T1);
    trail->angle = angle;
    P_UnsetThingPosition(actor);
    actor->x = x;
    actor->y = y;
    P_SetThingPosition(actor);
    actor->z = z;
}

void A_SorcFX4Check(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->special2-- <= 0)
    {
        P_SetMobjStateNF(actor, actor->info->death_state);
    }
}

void A_SorcererBishopEntry(mobj_t *actor, player_t *, pspdef_t *)
{
    P_SpawnMobj(actor->x, actor->y, actor->z, MT_SORCFX3_EXPLOSION);
    S_StartSound(actor, actor->info->see_sound);
}

void A_SpawnBishop(mobj_t *actor, player_t *, pspdef_t *)
{
    mobj_t *mo = P_SpawnMobj(actor->x, actor->y, actor->z, MT_BISHOP);
    const uint32_t flags = mo->flags;
    // Without MF_PICKUP the position test can't make the bishop collect an item it merely
    // overlaps.
    mo->flags &= ~MF_PICKUP;
    const bool fits = P_CheckPosition(mo, mo->x, mo->y);
    mo->flags = flags;
    // The bishop's height is tested against floor and ceiling separately from the position. One
    // that doesn't fit is removed, and the missile goes in either case.
    if (!fits || mo->z < mo->floor_z || WrapAdd(mo->z, mo->height) > mo->ceiling_z)

    {
        P_RemoveMobj(mo);
    }
    P_RemoveMobj(actor);
}

void A_SmokePuffExit(mobj_t *actor, player_t *, pspdef_t *)
{
    P_SpawnMobj(actor->x, actor->y, actor->z, MT_MNTRSMOKEEXIT);
}
