// Map objects: creation, the state machine, removal with the item-respawn
// queue, missiles, puffs, blood, player bodies, editor numbers, and the
// object thinker that moves them every
// tic (momentum and friction, floating power-ups, corpses sliding off
// ledges, gravity and landing, state timing and respawning monsters).
// Depends on: the game tables (info), geometry and linking (p_maputl), the
// movement, aiming and weapon modules (p_map, p_local), the blockmap, game
// sound, zone memory, the random streams, the sky flat, the status bar's
// restart and the game core's globals.

#include "p_mobj.h"

#include <cstddef>
#include <cstring>

#include "d_iwad.h"
#include "d_loop.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_bsp.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_render.h"
#include "sounds.h"
#include "z_zone.h"

// Zero-tic chains longer than this are taken as a cycle.
static constexpr int32_t STATE_CYCLE_LIMIT = 1000001;

mapthing_t itemrespawnque[ITEMQUESIZE];
int32_t itemrespawntime[ITEMQUESIZE];
int32_t iquehead;
int32_t iquetail;

int32_t laststate = -1;
int32_t lastsafestate;

int compat_vertical_aiming = 0;
int vis_colored_blood = 0;

sound_origin_t muzzles[MAXPLAYERS];

// ---- States ----

// Row s of the state table. State numbers come from patchable tables, so
// one outside the table ends the program instead of reading past it.
static const state_t *StateRow(int32_t s, const char *caller)
{
    if (s < 0 || s >= NUMSTATES)
    {
        I_Error("%s: State %d is out of range", caller, s);
    }
    return &states[s];
}

int32_t P_SafeState(int32_t s)
{
    if (s == laststate)
    {
        return lastsafestate;
    }
    laststate = s;

    // A patched chain may cycle through several states without end; no
    // chain of distinct states is longer than the table.
    int32_t candidate = 0;
    for (int32_t steps = 0; s != 0 && steps < NUMSTATES; ++steps)
    {
        const state_t *st = StateRow(s, "P_SafeState");
        if (candidate == 0)
        {
            candidate = s;
        }
        if (st->action != nullptr)
        {
            candidate = 0;
        }
        if (st->tics == -1 || st->next_state == s)
        {
            break;
        }
        s = st->next_state;
    }

    lastsafestate = candidate;
    return candidate;
}

void P_SetMobjState(mobj_t *mobj, int32_t s)
{
    int32_t counter = STATE_CYCLE_LIMIT;
    bool first = true;

    do
    {
        if (s == 0)
        {
            mobj->state = nullptr;
            P_RemoveMobj(mobj);
            return;
        }

        const state_t *st = StateRow(s, "P_SetMobjState");
        mobj->state = st;
        mobj->tics = st->tics;
        mobj->sprite = st->sprite;
        mobj->frame = st->frame;

        if (st->action != nullptr)
        {
            st->action(mobj, nullptr, nullptr);
        }

        // The next state of the state just entered, whatever the action
        // did to the object's own state.
        s = st->next_state;

        if (!first && --counter == 0)
        {
            I_Error("P_SetMobjState: Infinite state cycle detected!");
        }
        first = false;
    } while (mobj->tics == 0);
}

// ---- Creation and removal ----

static bool IsFloatingPowerUp(int32_t type)
{
    return type == MT_SOULSPHERE || type == MT_INV ||
           type == MT_INS || type == MT_MEGA;
}

// One draw of the clock-seeded cosmetic generator.
static uint32_t CosmeticDraw()
{
    return MK_NextSeed() >> 17;
}

mobj_t *P_SpawnMobjSafe(fixed_t x, fixed_t y, fixed_t z, int32_t type, int32_t safe)
{
    if (type < 0 || type >= NUMMOBJTYPES)
    {
        I_Error("P_SpawnMobj: Object type %d is out of range", type);
    }

    auto *mobj = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
    memset(mobj, 0, sizeof(*mobj));

    const mobjinfo_t *info = &mobjinfo[type];
    mobj->type = type;
    mobj->info = info;
    mobj->x = x;
    mobj->y = y;
    mobj->radius = info->radius;
    mobj->height = info->height;
    mobj->flags = info->flags;
    mobj->health = info->spawn_health;
    if (gameskill != 4)
    {
        mobj->reaction_time = info->reaction_time;
    }
    mobj->block_cell = -1;

    // The only simulation draw of a creation.
    mobj->last_look = (safe ? MK_Random() : P_Random()) & 3;

    // No action runs at creation.
    const int32_t first = safe ? P_SafeState(info->spawn_state) : info->spawn_state;
    const state_t *st = StateRow(first, "P_SpawnMobj");
    mobj->state = st;
    mobj->tics = st->tics;
    mobj->sprite = st->sprite;
    mobj->frame = st->frame;

    P_SetThingPosition(mobj);
    mobj->floor_z = mobj->subsector->sector->floor_height;
    mobj->ceiling_z = mobj->subsector->sector->ceiling_height;

    if (z == ONFLOORZ)
    {
        mobj->z = mobj->floor_z;
    }
    else if (z == ONCEILINGZ)
    {
        mobj->z = WrapSub(mobj->ceiling_z, info->height);
    }
    else
    {
        mobj->z = z;
    }

    if ((mobj->flags & MF_MIRRORALLOWED) && !(mobj->flags & MF_SHOOTABLE))
    {
        mobj->mirror = static_cast<int32_t>(CosmeticDraw() & 1);
    }

    if (IsFloatingPowerUp(type))
    {
        mobj->old_bob_z = mobj->z;
        mobj->bob_phase = static_cast<int32_t>(CosmeticDraw() % 63);
        mobj->bob_z = mobj->z;
    }

    mobj->old_x = mobj->x;
    mobj->old_y = mobj->y;
    mobj->old_z = mobj->z;
    mobj->interp_state = 0;
    mobj->old_angle = 0;
    mobj->interp_tic = leveltime;

    mobj->thinker.think_fn = P_MobjThinker;
    P_LinkThinker(&mobj->thinker);

    return mobj;
}

void P_RemoveMobj(mobj_t *mobj)
{
    if ((mobj->flags & MF_SPECIAL) && !(mobj->flags & MF_DROPPED) &&
        mobj->type != MT_INV && mobj->type != MT_INS)
    {
        itemrespawnque[iquehead] = mobj->spawn_point;
        itemrespawntime[iquehead] = leveltime;
        iquehead = (iquehead + 1) & (ITEMQUESIZE - 1);

        // A full ring drops its oldest entry.
        if (iquehead == iquetail)
        {
            iquetail = (iquetail + 1) & (ITEMQUESIZE - 1);
        }
    }

    P_UnsetThingPosition(mobj);
    S_StopOriginSound(mobj);
    P_MarkThinkerRemoved(&mobj->thinker);
}

// ---- Missiles ----

void P_ExplodeMissileSafe(mobj_t *missile, int32_t safe)
{
    missile->mom_x = 0;
    missile->mom_y = 0;
    missile->mom_z = 0;

    const int32_t death_state = missile->info->death_state;
    P_SetMobjState(missile, safe ? P_SafeState(death_state) : death_state);

    missile->tics -= (safe ? MK_Random() : P_Random()) & 3;
    if (missile->tics < 1)
    {
        missile->tics = 1;
    }

    missile->flags &= ~MF_MISSILE;
    missile->flags |= MF_TRANSLUCENT;

    if (missile->info->death_sound != 0)
    {
        S_StartSound(missile, missile->info->death_sound);
    }
}

void P_CheckMissileSpawn(mobj_t *missile)
{
    const int r = P_Random();

    // Half a step ahead, so that a missile fired point blank still
    // explodes on what it was fired at.
    missile->z = WrapAdd(missile->z, missile->mom_z >> 1);
    missile->tics -= r & 3;
    missile->x = WrapAdd(missile->x, missile->mom_x >> 1);
    missile->y = WrapAdd(missile->y, missile->mom_y >> 1);
    if (missile->tics < 1)
    {
        missile->tics = 1;
    }

    if (!P_TryMove(missile, missile->x, missile->y))
    {
        P_ExplodeMissileSafe(missile, 0);
    }
}

// Horizontal momentum of speed along angle.
static void SetMomentumAlong(mobj_t *mobj, angle_t angle, fixed_t speed)
{
    mobj->mom_x = FixedMul(speed, finecosine[angle >> ANGLETOFINESHIFT]);
    mobj->mom_y = FixedMul(speed, finesine[angle >> ANGLETOFINESHIFT]);
}

mobj_t *P_SpawnMissile(mobj_t *source, mobj_t *dest, int32_t type)
{
    mobj_t *th = P_SpawnMobj(source->x, source->y, WrapAdd(source->z, MISSILEHEIGHT), type);
    if (th->info->see_sound != 0)
    {
        S_StartSound(th, th->info->see_sound);
    }
    th->target = source;

    angle_t an = P_AngleToMobj(source, dest);

    // A partly invisible target is hard to aim at.
    if (dest->flags & MF_SHADOW)
    {
        const int r1 = P_Random();
        const int r2 = P_Random();
        an += static_cast<angle_t>((r1 - r2) * (1 << 20));
    }

    const fixed_t speed = th->info->speed;
    th->angle = an;
    SetMomentumAlong(th, an, speed);

    // Vertical momentum that reaches the target's height in the time the
    // missile needs to get there. A patched speed of 0 never gets there.
    if (speed != 0)
    {
        const fixed_t distance =
            P_AproxDistance(WrapSub(dest->x, source->x), WrapSub(dest->y, source->y));
        int32_t dist = static_cast<int32_t>(static_cast<int64_t>(distance) / speed);
        if (dist < 1)
        {
            dist = 1;
        }
        th->mom_z = WrapSub(dest->z, source->z) / dist;
    }
    else
    {
        th->mom_z = 0;
    }

    P_CheckMissileSpawn(th);
    return th;
}

// Whether the player's own aim settings apply: never in recorded or
// network games, which always use the classic auto-aim.
static bool FreeAimAllowed()
{
    return !demorecording && !demoplayback && !netgame;
}

void P_SpawnPlayerMissile(mobj_t *source, int32_t type)
{
    angle_t an = source->angle;
    fixed_t slope = 0;
    const player_t *player = source->player;
    const fixed_t look_slope = player != nullptr ? P_PlayerLookSlope(player) : 0;

    if (FreeAimAllowed() && compat_vertical_aiming == 1)
    {
        slope = look_slope;
    }
    else
    {
        // Straight ahead, then a little to the left, then to the right.
        slope = P_AimLineAttack(source, an, AIMRANGE, 0);
        if (linetarget == nullptr)
        {
            an += 1 << 26;
            slope = P_AimLineAttack(source, an, AIMRANGE, 0);
            if (linetarget == nullptr)
            {
                an -= 2 << 26;
                slope = P_AimLineAttack(source, an, AIMRANGE, 0);
            }
            if (linetarget == nullptr)
            {
                an = source->angle;
                slope = FreeAimAllowed() && compat_vertical_aiming == 2 ? look_slope : 0;
            }
        }
    }

    mobj_t *th = P_SpawnMobj(source->x, source->y, WrapAdd(source->z, MISSILEHEIGHT), type);
    if (th->info->see_sound != 0)
    {
        S_StartSound(th, th->info->see_sound);
    }
    th->target = source;
    th->angle = an;
    th->interp_state = -1;
    SetMomentumAlong(th, an, th->info->speed);
    th->mom_z = FixedMul(th->info->speed, slope);

    P_CheckMissileSpawn(th);
}

// ---- Puffs and blood ----

void P_SpawnPuffSafe(fixed_t x, fixed_t y, fixed_t z, int32_t safe)
{
    auto draw = safe ? MK_Random : P_Random;

    const int r1 = draw();
    const int r2 = draw();
    z = WrapAdd(z, (r1 - r2) * (1 << 10));

    mobj_t *th = P_SpawnMobjSafe(x, y, z, MT_PUFF, safe);
    th->mom_z = FRACUNIT;
    th->tics -= draw() & 3;
    if (th->tics < 1)
    {
        th->tics = 1;
    }

    if (xom_freeze)
    {
        if (th->z < th->floor_z)
        {
            th->z = th->floor_z;
        }
        else if (th->z > th->ceiling_z)
        {
            th->z = th->ceiling_z;
        }
    }

    // A melee attack shows no spark.
    if (attackrange == MELEERANGE)
    {
        P_SetMobjState(th, safe ? P_SafeState(S_PUFF3) : S_PUFF3);
    }

    th->interp_state = -1;
}

void P_SpawnBloodSplat(fixed_t x, fixed_t y, fixed_t z, int32_t damage, mobj_t *victim)
{
    const int r1 = P_Random();
    const int r2 = P_Random();
    z = WrapAdd(z, (r1 - r2) * (1 << 10));

    mobj_t *th = P_SpawnMobj(x, y, z, MT_BLOOD);
    th->mom_z = 2 * FRACUNIT;
    th->tics -= P_Random() & 3;
    if (th->tics < 1)
    {
        th->tics = 1;
    }

    if (damage <= 12 && damage >= 9)
    {
        P_SetMobjState(th, S_BLOOD2);
    }
    else if (damage < 9)
    {
        P_SetMobjState(th, S_BLOOD3);
    }

    th->target = victim;
    if (vis_colored_blood == 2 && victim != nullptr)
    {
        th->flags |= victim->flags & MF_SHADOW;
    }
}

// ---- Player bodies ----

void P_SpawnPlayer(const mapthing_t *mthing)
{
    if (demo_gotonextlvl)
    {
        demo_gotonextlvl = 0;
        nodrawers = 0;
        if (!timingdemo)
        {
            singletics = 0;
        }
    }

    const int playernum = mthing->type - 1;
    if (playernum < 0 || playernum >= MAXPLAYERS || !playeringame[playernum])
    {
        return;
    }

    player_t *p = &players[playernum];
    if (p->player_state == PST_REBORN)
    {
        G_PlayerReborn(playernum);
    }

    mobj_t *mobj = P_SpawnMobj(IntToFixed(mthing->x), IntToFixed(mthing->y), ONFLOORZ,
                               MT_PLAYER);

    // Players 2 to 4 wear the other colours.
    if (playernum > 0)
    {
        mobj->flags |= playernum << MF_TRANSSHIFT;
    }

    mobj->player = p;
    ultimatemsg = 0;
    mobj->health = p->health;
    mobj->angle = static_cast<angle_t>(mthing->angle / 45) * ANG45;

    p->mobj = mobj;
    p->player_state = PST_LIVE;
    p->refire_count = 0;
    p->cheat_key_hold = 0;
    p->message = nullptr;
    p->damage_count = 0;
    p->bonus_count = 0;
    p->extra_light = 0;
    p->fixed_colormap = 0;
    p->view_height = VIEWHEIGHT;
    p->landing_dip = 0;
    p->landing_dip_start = 0;
    p->weapon_sound_origin =
        aud_full_sounds ? reinterpret_cast<mobj_t *>(&muzzles[playernum]) : mobj;

    if (p->cheat_flags & CF_NOCLIP)
    {
        mobj->flags |= MF_NOCLIP;
    }

    P_InitWeaponSprites(p);

    // Every key in deathmatch.
    if (deathmatch)
    {
        for (int32_t &card : p->cards)
        {
            card = 1;
        }
    }

    if (playernum == consoleplayer)
    {
        ST_ResetForPlayer();
    }
}

// ---- Editor numbers ----

static constexpr uint32_t ZARNED_BUCKETS = 250;

// Chains of mobjinfo rows by editor number, front-pushed so that later
// rows are found first. Rebuilt whenever the table's editor numbers differ
// from those it was built from (patches change them).
struct zarned_hash_t
{
    bool built;
    int32_t numbers[NUMMOBJTYPES];  // editor numbers it was built from
    int32_t head[ZARNED_BUCKETS];
    int32_t next[NUMMOBJTYPES];
};

static zarned_hash_t zarned_hash;

static void BuildZarnedHash()
{
    zarned_hash.built = true;
    for (int32_t &head : zarned_hash.head)
    {
        head = -1;
    }
    for (int32_t i = 0; i < NUMMOBJTYPES; ++i)
    {
        const int32_t number = mobjinfo[i].editor_number;
        zarned_hash.numbers[i] = number;
        zarned_hash.next[i] = -1;
        if (number != -1)
        {
            const uint32_t bucket = static_cast<uint32_t>(number) % ZARNED_BUCKETS;
            zarned_hash.next[i] = zarned_hash.head[bucket];
            zarned_hash.head[bucket] = i;
        }
    }
}

static bool ZarnedHashCurrent()
{
    if (!zarned_hash.built)
    {
        return false;
    }
    for (int32_t i = 0; i < NUMMOBJTYPES; ++i)
    {
        if (zarned_hash.numbers[i] != mobjinfo[i].editor_number)
        {
            return false;
        }
    }
    return true;
}

int32_t P_FindZarnedNum(uint32_t editor_number)
{
    if (!ZarnedHashCurrent())
    {
        BuildZarnedHash();
    }

    int32_t i = zarned_hash.head[editor_number % ZARNED_BUCKETS];
    while (i >= 0 && static_cast<uint32_t>(mobjinfo[i].editor_number) != editor_number)
    {
        i = zarned_hash.next[i];
    }
    return i >= 0 ? i : NUMMOBJTYPES;
}

// ---- The object thinker: movement, gravity and respawning ----

int phys_floating_powerups = 0;
int phys_torque = 0;

static constexpr fixed_t MAXMOVE = 30 * FRACUNIT;
static constexpr fixed_t FRICTION = 0xE800;
static constexpr fixed_t STOPSPEED = 0x1000;
static constexpr fixed_t CORPSE_SLIDE_SPEED = FRACUNIT / 4;
static constexpr fixed_t GRAVITY = FRACUNIT;
static constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
static constexpr fixed_t LANDING_GRUNT_SPEED = -8 * FRACUNIT;

// Corpse torque: the damping gear runs from 0 to this.
static constexpr int16_t MAXGEAR = 22;

// Dead monsters respawn after this many tics at the earliest.
static constexpr int32_t RESPAWN_TICS = 12 * 35;

// The body its player controls (not a second start's copy of it).
static bool IsPlayerBody(const mobj_t *mobj)
{
    return mobj->player != nullptr && mobj->player->mobj == mobj;
}

static void MissileBlocked(mobj_t *mo)
{
    // A missile that flies into the sky vanishes instead of exploding on
    // the sky's invisible wall.
    if (ceilingline != nullptr && ceilingline->back_sector != nullptr &&
        ceilingline->back_sector->ceiling_pic == skyflatnum)
    {
        if (mo->z > ceilingline->back_sector->ceiling_height)
        {
            P_RemoveMobj(mo);
        }
        else
        {
            P_ExplodeMissileSafe(mo, 1);
        }
        return;
    }
    P_ExplodeMissileSafe(mo, 0);
}

static void XYMovement(mobj_t *mo)
{
    player_t *player = mo->player;

    if (mo->mom_x > MAXMOVE)
    {
        mo->mom_x = MAXMOVE;
    }
    else if (mo->mom_x < -MAXMOVE)
    {
        mo->mom_x = -MAXMOVE;
    }
    if (mo->mom_y > MAXMOVE)
    {
        mo->mom_y = MAXMOVE;
    }
    else if (mo->mom_y < -MAXMOVE)
    {
        mo->mom_y = -MAXMOVE;
    }

    fixed_t xmove = mo->mom_x;
    fixed_t ymove = mo->mom_y;

    do
    {
        fixed_t ptryx;
        fixed_t ptryy;
        // Fast moves go in halves so that thin walls are not skipped. The
        // comparisons are signed: a fast move to the left or down is not
        // split.
        if (xmove > MAXMOVE / 2 || ymove > MAXMOVE / 2)
        {
            ptryx = WrapAdd(mo->x, xmove / 2);
            ptryy = WrapAdd(mo->y, ymove / 2);
            xmove >>= 1;
            ymove >>= 1;
        }
        else
        {
            ptryx = WrapAdd(mo->x, xmove);
            ptryy = WrapAdd(mo->y, ymove);
            xmove = 0;
            ymove = 0;
        }

        if (!P_TryMove(mo, ptryx, ptryy))
        {
            if (player != nullptr)
            {
                P_WallSlide(mo);
            }
            else if (mo->flags & MF_MISSILE)
            {
                MissileBlocked(mo);
                if (P_ThinkerRemoved(&mo->thinker))
                {
                    return;
                }
            }
            else
            {
                mo->mom_x = 0;
                mo->mom_y = 0;
            }
        }
    } while (xmove != 0 || ymove != 0);

    if (player != nullptr && (player->cheat_flags & CF_NOMOMENTUM))
    {
        mo->mom_x = 0;
        mo->mom_y = 0;
        return;
    }

    if (mo->flags & (MF_MISSILE | MF_SKULLFLY))
    {
        return;  // no friction for missiles, ever
    }
    if (mo->z > mo->floor_z)
    {
        return;  // no friction in the air
    }
    if (mo->flags & MF_CORPSE)
    {
        // A corpse hanging over a step edge keeps sliding off it.
        if ((mo->mom_x > CORPSE_SLIDE_SPEED || mo->mom_x < -CORPSE_SLIDE_SPEED ||
             mo->mom_y > CORPSE_SLIDE_SPEED || mo->mom_y < -CORPSE_SLIDE_SPEED) &&
            mo->floor_z != mo->subsector->sector->floor_height)
        {
            return;
        }
    }

    if (mo->mom_x > -STOPSPEED && mo->mom_x < STOPSPEED && mo->mom_y > -STOPSPEED &&
        mo->mom_y < STOPSPEED &&
        (player == nullptr || (player->cmd.forwardmove == 0 && player->cmd.sidemove == 0)))
    {
        // A player coming to rest stops the run animation.
        if (player != nullptr && player->mobj != nullptr && player->mobj->state != nullptr)
        {
            const ptrdiff_t st = player->mobj->state - states;
            if (st >= S_PLAY_RUN1 && st <= S_PLAY_RUN4)
            {
                P_SetMobjState(player->mobj, S_PLAY);
            }
        }
        mo->mom_x = 0;
        mo->mom_y = 0;
    }
    else
    {
        mo->mom_x = FixedMul(mo->mom_x, FRICTION);
        mo->mom_y = FixedMul(mo->mom_y, FRICTION);
    }
}

// ---- Corpse torque: bodies slide off the ledges they hang over ----

static mobj_t *torque_mo;

static void ApplyLineTorque(const line_t *ld)
{
    mobj_t *mo = torque_mo;

    if (ld->back_sector == nullptr)
    {
        return;
    }
    if (!(tmbbox[BOXRIGHT] > ld->bbox[BOXLEFT] && tmbbox[BOXLEFT] < ld->bbox[BOXRIGHT] &&
          tmbbox[BOXTOP] > ld->bbox[BOXBOTTOM] && tmbbox[BOXBOTTOM] < ld->bbox[BOXTOP]))
    {
        return;
    }
    if (P_BoxOnLineSide(tmbbox, ld) != -1)
    {
        return;
    }

    const fixed_t dx = ld->dx;
    const fixed_t dy = ld->dy;

    // Which side of the line the centre is on, in whole units.
    int32_t d = WrapSub(
        WrapMul(dx >> FRACBITS, WrapSub(mo->y >> FRACBITS, ld->v1->y >> FRACBITS)),
        WrapMul(dy >> FRACBITS, WrapSub(mo->x >> FRACBITS, ld->v1->x >> FRACBITS)));

    // The centre must be over the lower side, with the higher floor under
    // the rest of the body.
    const fixed_t front_floor = ld->front_sector->floor_height;
    const fixed_t back_floor = ld->back_sector->floor_height;
    if (d < 0 ? !(front_floor < mo->z && back_floor >= mo->z)
              : !(back_floor < mo->z && front_floor >= mo->z))
    {
        return;
    }

    const fixed_t adx = WrapAbs(dx);
    const fixed_t ady = WrapAbs(dy);
    const fixed_t a = adx > ady ? adx : ady;
    const fixed_t b = adx > ady ? ady : adx;
    if (a <= 0)
    {
        return;  // a line of no length has no direction
    }

    // The cosine of the line's angle to its major axis.
    const int32_t slope_index = FixedDiv(b, a) >> DBITS;
    if (slope_index < 0 || slope_index > SLOPERANGE)
    {
        return;  // coordinates too wide for the tables
    }
    fixed_t c = finesine[(tantoangle[slope_index] + ANG90) >> ANGLETOFINESHIFT];

    // Weaker with every gear.
    if (mo->torque_gear < 6)
    {
        c = static_cast<fixed_t>(static_cast<uint32_t>(c) << (6 - mo->torque_gear));
    }
    else
    {
        c >>= mo->torque_gear - 6;
    }

    d = FixedDiv(FixedMul(d, c), a);
    fixed_t px = FixedMul(d, dx);
    fixed_t py = FixedMul(d, dy);
    fixed_t e = WrapAdd(FixedMul(px, px), FixedMul(py, py));

    while (e > 4 * FRACUNIT && mo->torque_gear < MAXGEAR)
    {
        ++mo->torque_gear;
        px >>= 1;
        py >>= 1;
        e >>= 1;
    }

    mo->mom_x = WrapSub(mo->mom_x, py);
    mo->mom_y = WrapAdd(mo->mom_y, px);
}

static int32_t PIT_ApplyTorque(line_t *ld)
{
    ApplyLineTorque(ld);
    return 1;
}

static void ApplyTorque(mobj_t *mo)
{
    if (!(mo->flags & MF_CORPSE) || (mo->flags & MF_NOGRAVITY) || mo->torque_tics < 1)
    {
        mo->torque_gear = 0;
        mo->int_flags &= ~MIF_FALLING;
        return;
    }

    const int32_t was_falling = mo->int_flags & MIF_FALLING;

    torque_mo = mo;
    tmthing = mo;
    tmbbox[BOXLEFT] = WrapSub(mo->x, mo->radius);
    tmbbox[BOXRIGHT] = WrapAdd(mo->x, mo->radius);
    tmbbox[BOXBOTTOM] = WrapSub(mo->y, mo->radius);
    tmbbox[BOXTOP] = WrapAdd(mo->y, mo->radius);
    ++validcount;

    const int32_t xl = WrapSub(tmbbox[BOXLEFT], bmaporgx) >> MAPBLOCKSHIFT;
    const int32_t xh = WrapSub(tmbbox[BOXRIGHT], bmaporgx) >> MAPBLOCKSHIFT;
    const int32_t yl = WrapSub(tmbbox[BOXBOTTOM], bmaporgy) >> MAPBLOCKSHIFT;
    const int32_t yh = WrapSub(tmbbox[BOXTOP], bmaporgy) >> MAPBLOCKSHIFT;
    for (int32_t bx = xl; bx <= xh; ++bx)
    {
        for (int32_t by = yl; by <= yh; ++by)
        {
            P_BlockLinesIterator(bx, by, PIT_ApplyTorque);
        }
    }

    const bool moving = mo->mom_x != 0 || mo->mom_y != 0;
    if (moving)
    {
        mo->int_flags |= MIF_FALLING;
    }
    else
    {
        mo->int_flags &= ~MIF_FALLING;
    }

    // Damped ever more while it slides; ready to push hard again once it
    // rests.
    if (moving || was_falling)
    {
        if (mo->torque_gear < MAXGEAR)
        {
            ++mo->torque_gear;
        }
    }
    else
    {
        mo->torque_gear = 0;
    }
    if (moving)
    {
        --mo->torque_tics;
    }
}

// ---- Vertical movement ----

// Returns false when the object was removed.
static bool ZMovement(mobj_t *mo)
{
    // A player stepping up smooths the view up the step.
    if (mo->player != nullptr && mo->z < mo->floor_z)
    {
        player_t *p = mo->player;
        p->view_height = WrapSub(p->view_height, WrapSub(mo->floor_z, mo->z));
        p->delta_view_height = WrapSub(VIEWHEIGHT, p->view_height) >> 3;
    }

    mo->z = WrapAdd(mo->z, mo->mom_z);

    // Floating monsters keep to their target's height.
    if ((mo->flags & MF_FLOAT) && mo->target != nullptr &&
        !(mo->flags & (MF_SKULLFLY | MF_INFLOAT)))
    {
        const fixed_t dist = P_AproxDistance(WrapSub(mo->x, mo->target->x),
                                             WrapSub(mo->y, mo->target->y));
        const fixed_t delta = WrapSub(WrapAdd(mo->target->z, mo->height >> 1), mo->z);
        if (delta < 0 && dist < WrapMul(-3, delta))
        {
            mo->z = WrapSub(mo->z, FLOATSPEED);
        }
        else if (delta > 0 && dist < WrapMul(3, delta))
        {
            mo->z = WrapAdd(mo->z, FLOATSPEED);
        }
    }

    const bool missile_explodes =
        (mo->flags & MF_MISSILE) && !(mo->flags & (MF_NOCLIP | MF_BOUNCES));
    const bool bounces = (mo->flags & MF_MISSILE) && (mo->flags & MF_BOUNCES);

    if (mo->z <= mo->floor_z)
    {
        // Later executables bounce a charging skull off the floor.
        if (gameversion >= version_sovrane && (mo->flags & MF_SKULLFLY))
        {
            mo->mom_z = WrapSub(0, mo->mom_z);
        }

        if (mo->mom_z < 0)
        {
            if (mo->player != nullptr && mo->mom_z < LANDING_GRUNT_SPEED)
            {
                // A hard landing: the view squats and the player grunts.
                mo->player->landing_dip_start = mo->mom_z >> 2;
                mo->player->delta_view_height = mo->mom_z >> 3;
                if (mo->health > 0)
                {
                    S_StartSound(mo, sfx_oof);
                }
            }
            mo->mom_z = bounces ? WrapSub(0, mo->mom_z) : 0;
        }
        mo->z = mo->floor_z;

        if (gameversion <= version_zolt && (mo->flags & MF_SKULLFLY))
        {
            mo->mom_z = WrapSub(0, mo->mom_z);
        }

        if (missile_explodes)
        {
            P_ExplodeMissileSafe(mo, 0);
            if (P_ThinkerRemoved(&mo->thinker))
            {
                return false;
            }
        }
    }
    else if (!(mo->flags & MF_NOGRAVITY))
    {
        mo->mom_z = mo->mom_z == 0 ? -2 * GRAVITY : WrapSub(mo->mom_z, GRAVITY);
    }

    if (WrapAdd(mo->z, mo->height) > mo->ceiling_z)
    {
        if (mo->mom_z > 0)
        {
            mo->mom_z = (mo->flags & MF_MISSILE) && (mo->flags & MF_BOUNCES)
                            ? WrapSub(0, mo->mom_z)
                            : 0;
        }
        mo->z = WrapSub(mo->ceiling_z, mo->height);

        if (mo->flags & MF_SKULLFLY)
        {
            mo->mom_z = WrapSub(0, mo->mom_z);  // the skull slams into the ceiling
        }

        if ((mo->flags & MF_MISSILE) && !(mo->flags & (MF_NOCLIP | MF_BOUNCES)))
        {
            P_ExplodeMissileSafe(mo, 0);
            if (P_ThinkerRemoved(&mo->thinker))
            {
                return false;
            }
        }
    }
    return true;
}

// ---- Respawning monsters ----

void P_NightmareRespawn(mobj_t *mobj)
{
    const fixed_t x = IntToFixed(mobj->spawn_point.x);
    const fixed_t y = IntToFixed(mobj->spawn_point.y);

    // Something is standing on the spot.
    if (!P_CheckPosition(mobj, x, y))
    {
        return;
    }

    // Fog where the body lay and where the monster comes back.
    mobj_t *mo = P_SpawnMobj(mobj->x, mobj->y, mobj->subsector->sector->floor_height, MT_TFOG);
    S_StartSound(mo, sfx_telept);

    const subsector_t *ss = R_PointInSubsector(x, y);
    mo = P_SpawnMobj(x, y, ss->sector->floor_height, MT_TFOG);
    S_StartSound(mo, sfx_telept);

    const mapthing_t *mthing = &mobj->spawn_point;
    const fixed_t z = (mobjinfo[mobj->type].flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;

    mo = P_SpawnMobj(x, y, z, mobj->type);
    mo->spawn_point = mobj->spawn_point;
    mo->angle = static_cast<angle_t>(mthing->angle / 45) * ANG45;
    if (mthing->options & MTF_AMBUSH)
    {
        mo->flags |= MF_AMBUSH;
    }
    mo->reaction_time = 18;

    P_RemoveMobj(mobj);
}

void P_MobjThinker(thinker_t *thinker)
{
    auto *mobj = reinterpret_cast<mobj_t *>(thinker);

    // Where the renderer draws from between this tic and the next. The
    // tic driver does this for the player's own body.
    if (mobj->interp_state == -1)
    {
        mobj->interp_state = 0;
    }
    else if (!IsPlayerBody(mobj))
    {
        mobj->interp_state = 1;
        if (mobj->interp_tic != leveltime)
        {
            mobj->interp_tic = leveltime;
            mobj->old_x = mobj->x;
            mobj->old_y = mobj->y;
            mobj->old_z = mobj->z;
        }
        mobj->old_angle = mobj->angle;
        mobj->old_bob_z = mobj->bob_z;
    }

    if (mobj->mom_x != 0 || mobj->mom_y != 0)
    {
        XYMovement(mobj);
        if (P_ThinkerRemoved(&mobj->thinker))
        {
            return;
        }
    }
    else if (mobj->flags & MF_SKULLFLY)
    {
        // A charging skull that came to rest.
        mobj->flags &= ~MF_SKULLFLY;
        mobj->mom_z = 0;
        P_SetMobjState(mobj, mobj->info->spawn_state);
        if (P_ThinkerRemoved(&mobj->thinker))
        {
            return;
        }
    }

    if (phys_floating_powerups && IsFloatingPowerUp(mobj->type))
    {
        const fixed_t *table = phys_floating_powerups == 1   ? FloatBobOffsetsS
                               : phys_floating_powerups == 2 ? FloatBobOffsetsM
                                                             : FloatBobOffsetsB;
        mobj->bob_z = WrapAdd(mobj->floor_z, table[mobj->bob_phase & (FLOATBOB_STEPS - 1)]);
        ++mobj->bob_phase;
    }

    // Recorded and network games keep the classic physics.
    if (!demorecording && !demoplayback && !netgame && phys_torque)
    {
        ApplyTorque(mobj);
    }

    if (mobj->z != mobj->floor_z || mobj->mom_z != 0)
    {
        if (!ZMovement(mobj))
        {
            return;
        }
    }

    if (mobj->tics != -1)
    {
        if (WrapDecrement(mobj->tics) == 0)
        {
            P_SetMobjState(mobj, mobj->state->next_state);
        }
        return;
    }

    // A dead monster may come back, on some tics, after a while.
    if (!(mobj->flags & MF_COUNTKILL) || !respawnmonsters)
    {
        return;
    }
    ++mobj->move_count;
    if (mobj->move_count < RESPAWN_TICS)
    {
        return;
    }
    if (leveltime & 31)
    {
        return;
    }
    if (P_Random() > 4)
    {
        return;
    }
    P_NightmareRespawn(mobj);
}
