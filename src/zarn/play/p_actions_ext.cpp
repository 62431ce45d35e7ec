// Extended action routines for patched state tables: stopping, turning
// and facing, sounds, dying on cue, spawning, scratching, random branches,
// running a line special, configurable blasts, a debris cloud of
// fireballs and a biting skull. Most read their two parameters from the
// spare values of the state being entered, so one routine serves many
// states. The weapon action of the early plasma weapon lives with the
// other weapon actions.
// Depends on: monster actions (p_enemy), map objects, weapon sprites,
// explosions, damage, line specials, game sound, the random streams and
// the level's lines.

#include <cstdint>

#include "d_player.h"
#include "info.h"
#include "m_random.h"
#include "p_action.h"
#include "p_attack.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_spec.h"
#include "sounds.h"

// The largest blast damage whose debris cloud A_Mushroom fires in full:
// 64 x 64 fireballs. A patched damage beyond it would spawn millions.
static constexpr int32_t MUSHROOM_MAX_REACH = 255;

void A_Stop(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->mom_x = 0;
    actor->mom_y = 0;
    actor->mom_z = 0;
}

// spare1 degrees as an angle: 90 is 0x40000000. A negative value is taken
// as a huge unsigned number, so it does not mirror the positive one.
static angle_t DegreesToAngle(int32_t degrees)
{
    const uint64_t scaled = static_cast<uint64_t>(static_cast<int64_t>(degrees)) << 32;
    return static_cast<angle_t>(scaled / 360);
}

void A_Turn(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->angle += DegreesToAngle(actor->state->spare1);
}

void A_Face(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->angle = DegreesToAngle(actor->state->spare1);
}

void A_PlaySound(mobj_t *actor, player_t *, pspdef_t *)
{
    // spare2 set: heard everywhere at full volume.
    S_StartSound(actor->state->spare2 != 0 ? nullptr : actor, actor->state->spare1);
}

void A_Die(mobj_t *actor, player_t *, pspdef_t *)
{
    P_DamageMobj(actor, nullptr, nullptr, actor->health);
}

void A_Detonate(mobj_t *actor, player_t *, pspdef_t *)
{
    P_RadiusAttack(actor, actor->target, actor->info->damage);
}

void A_Spawn(mobj_t *actor, player_t *, pspdef_t *)
{
    // spare1 is the type plus one (0: nothing); a number that names no
    // type row spawns nothing.
    const int32_t code = actor->state->spare1;
    if (code < 1 || code > NUMMOBJTYPES)
    {
        return;
    }
    P_SpawnMobj(actor->x, actor->y, WrapAdd(actor->z, IntToFixed(actor->state->spare2)),
                code - 1);
}

void A_Scratch(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr)
    {
        return;
    }
    const int32_t damage = actor->state->spare1;
    const int32_t sound = actor->state->spare2;
    A_FaceTarget(actor, nullptr, nullptr);
    if (P_CheckMeleeRange(actor))
    {
        if (sound != 0)
        {
            S_StartSound(actor, sound);
        }
        P_DamageMobj(actor->target, actor, actor, damage);
    }
}

// A draw below spare2 enters state spare1 (the weapon sprite's own state
// for a weapon). The draw comes from the simulation stream: the branch
// decides what the simulation does next, so every replay and every peer
// must take the same one.
void A_RandomJump(mobj_t *actor, player_t *player, pspdef_t *psp)
{
    if (player != nullptr && psp != nullptr)
    {
        const state_t *st = psp->state;
        if (P_Random() < st->spare2)
        {
            P_SetPsprite(player, static_cast<int>(psp - player->weapon_sprites), st->spare1);
        }
        return;
    }
    if (P_Random() < actor->state->spare2)
    {
        P_SetMobjState(actor, actor->state->spare1);
    }
}

// The line a special runs on: a copy of the level's first line with the
// state's special and tag. It lives as long as the program, because a
// repeatable switch keeps a pointer to its line until the switch resets.
static line_t effect_line;
// The player record the actor acts as while the special runs, so that it
// may use what only players can.
static player_t effect_player;

void A_LineEffect(mobj_t *actor, player_t *, pspdef_t *)
{
    if (numlines == 0)
    {
        return;  // no line to copy
    }
    effect_line = lines[0];
    effect_line.special = static_cast<int16_t>(actor->state->spare1);
    if (effect_line.special == 0)
    {
        return;
    }

    player_t *oldplayer = actor->player;
    actor->player = &effect_player;
    effect_player.health = 100;
    effect_line.tag = static_cast<int16_t>(actor->state->spare2);
    if (!P_UseSpecialLine(actor, &effect_line))
    {
        P_CrossSpecialLinePtr(&effect_line, 0, actor);
    }
    actor->player = oldplayer;
}

void A_Mushroom(mobj_t *actor, player_t *, pspdef_t *)
{
    int32_t n = actor->info->damage;
    if (n > MUSHROOM_MAX_REACH)
    {
        n = MUSHROOM_MAX_REACH;
    }
    else if (n < -MUSHROOM_MAX_REACH)
    {
        n = -MUSHROOM_MAX_REACH;  // fires nothing, like any negative damage
    }
    const fixed_t height = actor->state->spare1 != 0 ? actor->state->spare1 : 4 * FRACUNIT;
    const fixed_t speed = actor->state->spare2 != 0 ? actor->state->spare2 : FRACUNIT / 2;

    A_Explode(actor, nullptr, nullptr);

    // A square of fireballs, each aimed at a point above the actor that
    // rises with its distance from the centre.
    for (int32_t i = -n; i <= n; i += 8)
    {
        for (int32_t j = -n; j <= n; j += 8)
        {
            mobj_t aim = *actor;
            aim.x = WrapAdd(aim.x, IntToFixed(i));
            aim.y = WrapAdd(aim.y, IntToFixed(j));
            aim.z = WrapAdd(aim.z, WrapMul(P_AproxDistance(i, j), height));
            mobj_t *mo = P_SpawnMissile(actor, &aim, MT_FATSHOT);
            mo->mom_x = FixedMul(mo->mom_x, speed);
            mo->mom_y = FixedMul(mo->mom_y, speed);
            mo->mom_z = FixedMul(mo->mom_z, speed);
            mo->flags &= ~MF_NOGRAVITY;
        }
    }
}

void A_BetaSkullAttack(mobj_t *actor, player_t *, pspdef_t *)
{
    if (actor->target == nullptr || actor->target->type == MT_SKULL)
    {
        return;
    }
    S_StartSound(actor, actor->info->attack_sound);
    A_FaceTarget(actor, nullptr, nullptr);
    const int32_t damage = WrapMul(P_Random() % 8 + 1, actor->info->damage);
    P_DamageMobj(actor->target, actor, actor, damage);
}
