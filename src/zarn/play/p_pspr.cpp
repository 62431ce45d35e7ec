// Player weapons and weapon sprites: the weapon and flash state machines,
// their per-tic advance with bob and alignment, the weapon cycle, the
// automatic switch on empty ammunition, hitscan aiming and every weapon
// action routine with its damage, spread, ammunition use and sounds.
// The order of the P_Random draws and state changes here is part of what
// demos and network games replay.
// Depends on: the game tables (info), map objects (p_mobj), aiming,
// hitscan, damage and monster hearing (p_local), the plane geometry
// (p_geom), the renderer's field of view (p_render), game sound and the
// game core's globals and controls (p_game).

#include "p_pspr.h"

#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_action.h"
#include "p_attack.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_render.h"
#include "sounds.h"
#include "tables.h"

// States entered by number.
static constexpr int32_t STATE_PLAY = S_PLAY;            // standing pose
static constexpr int32_t STATE_PLAY_ATK1 = S_PLAY_ATK1;  // firing pose
static constexpr int32_t STATE_PLAY_ATK2 = S_PLAY_ATK2;  // muzzle-flash pose
static constexpr int32_t STATE_CHAIN1 = S_CHAIN1;        // first chaingun firing state
static constexpr int32_t STATE_SAW = S_SAW;              // first chainsaw ready state

// Zero-tic chains longer than this are taken as a cycle.
static constexpr int32_t PSPRITE_CYCLE_LIMIT = 1000001;

static constexpr fixed_t SAW_RANGE = MELEERANGE + 1;

// Chainsaw pull toward its target.
static constexpr angle_t SAW_TURN_STEP = ANG90 / 20;
static constexpr angle_t SAW_TURN_SNAP = ANG90 / 21;

// Spread of the auto-aim: a second and third try this far left and right.
static constexpr angle_t AIM_SPREAD = 1u << 26;

// Cells the BFG must hold to be picked by the automatic switch, whatever a
// patch says a shot takes.
static constexpr int32_t BFG_SWITCH_CELLS = 40;

int phys_weapon_alignment = 0;
fixed_t bob_scale = FRACUNIT;
fixed_t bulletslope;

// ---- Helpers ----

// Recorded and network games always use the classic aim; the player's own
// aim settings act only outside them.
static bool FreeAimAllowed()
{
    return !demorecording && !demoplayback && !netgame;
}

static const weaponinfo_t &WeaponRow(int32_t weapon)
{
    if (weapon < 0 || weapon >= NUMWEAPONS)
    {
        I_Error("Player weapon %d is out of range", weapon);
    }
    return weaponinfo[weapon];
}

static const weaponinfo_t &ReadyWeapon(const player_t *player)
{
    return WeaponRow(player->ready_weapon);
}

static int32_t StateNumber(const state_t *state)
{
    return static_cast<int32_t>(state - states);
}

static bool AttackDown(const player_t *player)
{
    return (player->cmd.buttons & BT_ATTACK) != 0;
}

int32_t *P_AmmoCounter(player_t *player, int32_t ammo_type)
{
    if (ammo_type >= 0 && ammo_type < NUMAMMOSLOTS)
    {
        return &player->ammo[ammo_type];
    }
    if (ammo_type >= NUMAMMOSLOTS && ammo_type < 2 * NUMAMMOSLOTS)
    {
        return &player->max_ammo[ammo_type - NUMAMMOSLOTS];
    }
    return nullptr;
}

// Takes amount units of the ready weapon's ammunition. The four real
// counts stop at 0; the maxima that patched ammunition types reach do not.
static void UseAmmo(player_t *player, int32_t amount)
{
    const int32_t type = ReadyWeapon(player).ammo_type;
    int32_t *counter = P_AmmoCounter(player, type);
    if (counter == nullptr)
    {
        return;
    }
    *counter = WrapSub(*counter, amount);
    if (type < NUMAMMOSLOTS && *counter < 0)
    {
        *counter = 0;
    }
}

// The classic bob, from the bob amplitude and the level clock.
static fixed_t BobX(fixed_t bob)
{
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    return WrapAdd(WEAPONCENTRE, FixedMul(bob, finecosine[(t * 128u) & FINEMASK]));
}

static fixed_t BobY(fixed_t bob)
{
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    return WrapAdd(WEAPONTOP, FixedMul(bob, finesine[(t * 128u) & (FINEMASK >> 1)]));
}

// ---- Weapon sprite states ----

void P_SetPsprite(player_t *player, int position, int32_t n)
{
    pspdef_t *psp = &player->weapon_sprites[position];
    int32_t counter = PSPRITE_CYCLE_LIMIT;
    bool first = true;

    do
    {
        if (n == 0)
        {
            psp->state = nullptr;
            return;
        }
        if (n < 0 || n >= NUMSTATES)
        {
            I_Error("P_SetPsprite: State %d is out of range", n);
        }

        const state_t *st = &states[n];
        psp->state = st;
        psp->tics = st->tics;

        // Some states place the sprite at a fixed spot.
        if (st->spare1 != 0)
        {
            psp->x_offset = static_cast<fixed_t>(static_cast<uint32_t>(st->spare1) << FRACBITS);
            psp->y_offset = static_cast<fixed_t>(static_cast<uint32_t>(st->spare2) << FRACBITS);
        }

        if (st->action != nullptr)
        {
            st->action(player->mobj, player, psp);
            if (psp->state == nullptr)
            {
                return;
            }
        }

        // The action may have moved the sprite to another state.
        n = psp->state->next_state;

        if (!first && --counter == 0)
        {
            I_Error("P_SetPsprite: Infinite state cycle detected!");
        }
        first = false;
    } while (psp->tics == 0);
}

void P_RaisePendingWeapon(player_t *player)
{
    if (player->pending_weapon == wp_nochange)
    {
        player->pending_weapon = player->ready_weapon;
    }
    if (player->pending_weapon == wp_chainsaw)
    {
        S_StartSound(player->weapon_sound_origin, sfx_sawup);
    }

    const int32_t raise_state = WeaponRow(player->pending_weapon).raise_state;
    player->pending_weapon = wp_nochange;

    pspdef_t *weapon = &player->weapon_sprites[PS_WEAPON];
    weapon->y_offset = WEAPONBOTTOM;
    weapon->draw_y = WEAPONBOTTOM;
    weapon->prev_draw_y = WEAPONBOTTOM;
    P_SetPsprite(player, PS_WEAPON, raise_state);
}

void P_InitWeaponSprites(player_t *player)
{
    for (pspdef_t &psp : player->weapon_sprites)
    {
        psp.state = nullptr;
    }
    player->pending_weapon = player->ready_weapon;
    P_RaisePendingWeapon(player);
}

void P_LowerWeaponOnDeath(player_t *player)
{
    P_SetPsprite(player, PS_WEAPON, ReadyWeapon(player).lower_state);
}

bool P_CheckAmmo(player_t *player)
{
    const int32_t type = ReadyWeapon(player).ammo_type;

    int32_t need = 1;
    if (player->ready_weapon == wp_bfg)
    {
        need = deh_bfg_cells_per_shot;
    }
    else if (player->ready_weapon == wp_supershotgun)
    {
        need = 2;
    }

    const int32_t *counter = P_AmmoCounter(player, type);
    if (type == am_noammo || counter == nullptr || *counter >= need)
    {
        return true;
    }

    // Out of ammunition: the first weapon of this list that can fire.
    const int32_t *owned = player->weapons_owned;
    const int32_t *ammo = player->ammo;
    if (owned[wp_plasma] && ammo[am_cell] > 0)
    {
        player->pending_weapon = wp_plasma;
    }
    else if (owned[wp_supershotgun] && ammo[am_shell] > 2 && havessg)
    {
        player->pending_weapon = wp_supershotgun;
    }
    else if (owned[wp_chaingun] && ammo[am_clip] > 0)
    {
        player->pending_weapon = wp_chaingun;
    }
    else if (owned[wp_shotgun] && ammo[am_shell] > 0)
    {
        player->pending_weapon = wp_shotgun;
    }
    else if (ammo[am_clip] > 0)
    {
        player->pending_weapon = wp_pistol;
    }
    else if (owned[wp_chainsaw])
    {
        player->pending_weapon = wp_chainsaw;
    }
    else if (owned[wp_missile] && ammo[am_misl] > 0)
    {
        player->pending_weapon = wp_missile;
    }
    else if (owned[wp_bfg] && ammo[am_cell] > BFG_SWITCH_CELLS)
    {
        player->pending_weapon = wp_bfg;
    }
    else
    {
        player->pending_weapon = wp_fist;
    }

    P_SetPsprite(player, PS_WEAPON, ReadyWeapon(player).lower_state);
    return false;
}

void P_FireReadyWeapon(player_t *player)
{
    if (!P_CheckAmmo(player))
    {
        return;
    }

    mobj_t *mobj = player->mobj;
    P_SetMobjState(mobj, STATE_PLAY_ATK1);
    P_SetPsprite(player, PS_WEAPON, ReadyWeapon(player).attack_state);
    if (!(player->cheat_flags & CF_NOTARGET))
    {
        P_NoiseAlert(mobj, mobj);
    }
}

// ---- Per-tic advance ----

// Steps bob_scale toward the walking or running target, never past it.
static void StepBobScale()
{
    const fixed_t target = static_cast<int>(speedkeydown()) == always_run ? FRACUNIT / 2 : FRACUNIT;
    constexpr fixed_t step = 0x1000;
    if (bob_scale < target)
    {
        bob_scale = bob_scale + step > target ? target : bob_scale + step;
    }
    else if (bob_scale > target)
    {
        bob_scale = bob_scale - step < target ? target : bob_scale - step;
    }
}

// The improved bob, a figure of eight.
static void ImprovedBob(fixed_t weapon_bob, fixed_t *x, fixed_t *y)
{
    StepBobScale();

    const int64_t b = (static_cast<int64_t>(weapon_bob) * bob_scale) >> 16;
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    const int64_t c1 = finecosine[(t % 64) * 128];
    const int64_t c2 = finecosine[(t % 32) * 256];
    const int64_t s2 = finesine[(t % 32) * 256];

    const int64_t bx = ((b - (b >> 2)) * c1 >> 16) + ((s2 * (b >> 3)) >> 16);
    const int64_t by = ((b * ((FRACUNIT - c2) >> 1)) >> 16) + ((((c1 + FRACUNIT) >> 1) * (b >> 3)) >> 16);
    *x = WrapAdd(WEAPONCENTRE, static_cast<int32_t>(bx));
    *y = WrapAdd(WEAPONTOP, static_cast<int32_t>(by));
}

static bool IsReadyState(const state_t *state)
{
    return state->spare1 == 0 && state->action != A_Lower && state->action != A_Raise;
}

// Where the weapon is drawn this tic: the alignment option rewrites the
// draw position from the bob, the landing dip and whether fire is held.
static void AlignWeapon(player_t *player, pspdef_t *weapon)
{
    const int mode = phys_weapon_alignment;
    if (mode < 0 || mode > 5)
    {
        return;
    }
    const bool improved = mode >= 3;
    const int column = mode % 3;  // 0 original, 1 bobbing, 2 centred
    const bool ready = IsReadyState(weapon->state);
    const bool held = player->attack_held != 0;
    const fixed_t dip = WrapAbs(player->landing_dip);

    // Unchanged cells leave the draw position at the offsets.
    if (column == 0 && (!ready || held))
    {
        return;
    }
    if (column == 2 && ready && held)
    {
        weapon->draw_x = WEAPONCENTRE;
        weapon->draw_y = WrapAdd(WEAPONTOP, dip);
        return;
    }

    fixed_t bx;
    fixed_t by;
    if (improved)
    {
        ImprovedBob(player->weapon_bob, &bx, &by);
    }
    else
    {
        bx = BobX(player->weapon_bob);
        by = BobY(player->weapon_bob);
    }

    weapon->draw_x = bx;
    if (column == 0)
    {
        weapon->draw_y = by;
    }
    else if (ready)
    {
        weapon->draw_y = WrapAdd(by, dip);
    }
    else
    {
        weapon->draw_y = WrapAdd(weapon->y_offset, dip);
    }
}

void P_MovePsprites(player_t *player)
{
    pspdef_t *weapon = &player->weapon_sprites[PS_WEAPON];
    pspdef_t *flash = &player->weapon_sprites[PS_FLASH];

    weapon->prev_draw_x = weapon->draw_x;
    weapon->prev_draw_y = weapon->draw_y;

    for (int position = 0; position < NUMPSPRITES; ++position)
    {
        pspdef_t *psp = &player->weapon_sprites[position];
        if (psp->state != nullptr && psp->tics != -1)
        {
            if (WrapDecrement(psp->tics) == 0)
            {
                P_SetPsprite(player, position, psp->state->next_state);
            }
        }
    }

    flash->x_offset = weapon->x_offset;
    flash->y_offset = weapon->y_offset;
    weapon->draw_x = weapon->x_offset;
    weapon->draw_y = weapon->y_offset;

    if (weapon->state != nullptr)
    {
        AlignWeapon(player, weapon);
    }

    flash->draw_x = weapon->draw_x;
    flash->draw_y = weapon->draw_y;
    flash->prev_draw_x = weapon->prev_draw_x;
    flash->prev_draw_y = weapon->prev_draw_y;
}

// ---- Aiming and hitscan ----

void P_BulletSlope(mobj_t *mobj)
{
    const bool free_aim = FreeAimAllowed();
    const fixed_t look_slope = mobj->player != nullptr ? P_PlayerLookSlope(mobj->player) : 0;

    if (free_aim && compat_vertical_aiming == 1)
    {
        bulletslope = look_slope;
        return;
    }

    // Straight ahead, then a little to the left, then to the right.
    angle_t an = mobj->angle;
    bulletslope = P_AimLineAttack(mobj, an, AIMRANGE, 0);
    if (linetarget != nullptr)
    {
        return;
    }
    an += AIM_SPREAD;
    bulletslope = P_AimLineAttack(mobj, an, AIMRANGE, 0);
    if (linetarget != nullptr)
    {
        return;
    }
    an -= 2 * AIM_SPREAD;
    bulletslope = P_AimLineAttack(mobj, an, AIMRANGE, 0);
    if (linetarget == nullptr && free_aim && compat_vertical_aiming == 2)
    {
        bulletslope = look_slope;
    }
}

// A random horizontal spread of (r1 - r2) << shift, the two draws in order.
static angle_t Spread(int shift)
{
    const int r1 = P_Random();
    const int r2 = P_Random();
    return static_cast<angle_t>((r1 - r2) * (1 << shift));
}

// One bullet of the pistol, shotgun or chaingun.
static void GunShot(mobj_t *mobj, bool accurate)
{
    const int32_t damage = 5 * (P_Random() % 3 + 1);
    angle_t angle = mobj->angle;
    if (!accurate)
    {
        angle += Spread(18);
    }
    P_LineAttack(mobj, angle, MISSILERANGE, bulletslope, damage);
}

// The firing pose of the player's body.
static void AttackPose(mobj_t *mobj)
{
    P_SetMobjState(mobj, STATE_PLAY_ATK2);
}

static void Flash(player_t *player, int32_t offset = 0)
{
    P_SetPsprite(player, PS_FLASH, WrapAdd(ReadyWeapon(player).flash_state, offset));
}

// ---- Weapon actions ----

void A_WeaponReady(mobj_t *mobj, player_t *player, pspdef_t *psp)
{
    if (player == nullptr)
    {
        return;
    }

    if (mobj->state == &states[STATE_PLAY_ATK1] || mobj->state == &states[STATE_PLAY_ATK2])
    {
        P_SetMobjState(mobj, STATE_PLAY);
    }

    if (player->ready_weapon == wp_chainsaw && psp->state == &states[STATE_SAW])
    {
        S_StartSound(player->weapon_sound_origin, sfx_sawidl);
    }

    if (player->pending_weapon != wp_nochange || player->health == 0)
    {
        P_SetPsprite(player, PS_WEAPON, ReadyWeapon(player).lower_state);
        return;
    }

    if (AttackDown(player))
    {
        // A press still held from before does not start the rocket
        // launcher or the BFG; their attack states refire through A_ReFire.
        const bool one_shot =
            player->ready_weapon == wp_missile || player->ready_weapon == wp_bfg;
        if (!player->attack_held || !one_shot)
        {
            player->attack_held = 1;
            P_FireReadyWeapon(player);
            return;
        }
    }
    else
    {
        player->attack_held = 0;
    }

    psp->x_offset = BobX(player->bob);
    psp->y_offset = BobY(player->bob);
}

void A_ReFire(mobj_t *, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }

    if (AttackDown(player) && player->pending_weapon == wp_nochange && player->health != 0)
    {
        ++player->refire_count;
        P_FireReadyWeapon(player);
    }
    else
    {
        player->refire_count = 0;
        P_CheckAmmo(player);
    }
}

void A_CheckReload(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        P_CheckAmmo(player);
    }
}

void A_Lower(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (player == nullptr)
    {
        return;
    }

    psp->y_offset = WrapAdd(psp->y_offset, WEAPONSPEED);
    if (psp->y_offset < WEAPONBOTTOM)
    {
        return;
    }

    // A dead player's weapon stays down.
    if (player->player_state == PST_DEAD)
    {
        psp->y_offset = WEAPONBOTTOM;
        return;
    }

    if (player->health == 0)
    {
        P_SetPsprite(player, PS_WEAPON, 0);
        return;
    }

    // With no change pending (only reachable through patched states) the
    // ready weapon comes back up.
    if (player->pending_weapon != wp_nochange)
    {
        player->ready_weapon = player->pending_weapon;
    }
    P_RaisePendingWeapon(player);
}

void A_Raise(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (player == nullptr)
    {
        return;
    }

    psp->y_offset = WrapSub(psp->y_offset, WEAPONSPEED);
    if (psp->y_offset > WEAPONTOP)
    {
        return;
    }
    psp->y_offset = WEAPONTOP;
    P_SetPsprite(player, PS_WEAPON, ReadyWeapon(player).ready_state);
}

void A_GunFlash(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    AttackPose(mobj);
    Flash(player);
}

void A_Light0(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        player->extra_light = 0;
    }
}

void A_Light1(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        player->extra_light = 1;
    }
}

void A_Light2(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        player->extra_light = 2;
    }
}

void A_Punch(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }

    int32_t damage = (P_Random() % 10 + 1) * 2;
    if (player->powers[PW_STRENGTH] != 0)
    {
        damage *= 10;
    }
    const angle_t angle = mobj->angle + Spread(18);
    const fixed_t slope = P_AimLineAttack(mobj, angle, MELEERANGE, 0);
    P_LineAttack(mobj, angle, MELEERANGE, slope, damage);

    if (linetarget != nullptr)
    {
        S_StartSound(player->weapon_sound_origin, sfx_punch);
        mobj->angle = P_AngleToMobj(mobj, linetarget);
    }
}

void A_Saw(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }

    const int32_t damage = (P_Random() % 10 + 1) * 2;
    const angle_t angle = mobj->angle + Spread(18);
    const fixed_t slope = P_AimLineAttack(mobj, angle, SAW_RANGE, 0);
    P_LineAttack(mobj, angle, SAW_RANGE, slope, damage);

    if (linetarget == nullptr)
    {
        S_StartSound(player->weapon_sound_origin, sfx_sawful);
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_sawhit);

    // Pull toward the target.
    const angle_t a = P_AngleToMobj(mobj, linetarget);
    const angle_t delta = a - mobj->angle;
    if (delta > ANG180)
    {
        if (static_cast<int32_t>(delta) < -static_cast<int32_t>(SAW_TURN_STEP))
        {
            mobj->angle = a + SAW_TURN_SNAP;
        }
        else
        {
            mobj->angle -= SAW_TURN_STEP;
        }
    }
    else
    {
        if (delta > SAW_TURN_STEP)
        {
            mobj->angle = a - SAW_TURN_SNAP;
        }
        else
        {
            mobj->angle += SAW_TURN_STEP;
        }
    }
    mobj->flags |= MF_JUSTATTACKED;
}

void A_FirePistol(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_pistol);
    AttackPose(mobj);
    UseAmmo(player, 1);
    Flash(player);
    P_BulletSlope(mobj);
    GunShot(mobj, player->refire_count == 0);
}

void A_FireShotgun(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_shotgn);
    AttackPose(mobj);
    UseAmmo(player, 1);
    Flash(player);
    P_BulletSlope(mobj);
    for (int i = 0; i < 7; ++i)
    {
        GunShot(mobj, false);
    }
}

void A_FireShotgun2(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_dshtgn);
    AttackPose(mobj);
    UseAmmo(player, 2);
    Flash(player);
    P_BulletSlope(mobj);
    for (int i = 0; i < 20; ++i)
    {
        const int32_t damage = 5 * (P_Random() % 3 + 1);
        const angle_t angle = mobj->angle + Spread(19);
        const int r3 = P_Random();
        const int r4 = P_Random();
        const fixed_t slope = WrapAdd(bulletslope, (r3 - r4) * 32);
        P_LineAttack(mobj, angle, MISSILERANGE, slope, damage);
    }
}

void A_FireCGun(mobj_t *mobj, player_t *player, pspdef_t *psp)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_pistol);

    const int32_t *counter = P_AmmoCounter(player, ReadyWeapon(player).ammo_type);
    if (counter != nullptr && *counter == 0)
    {
        return;
    }

    AttackPose(mobj);
    UseAmmo(player, 1);
    // The flash follows the firing state: two firing states, two flashes.
    Flash(player, WrapSub(StateNumber(psp->state), STATE_CHAIN1));
    P_BulletSlope(mobj);
    GunShot(mobj, player->refire_count == 0);
}

void A_FireMissile(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    UseAmmo(player, 1);
    P_SpawnPlayerMissile(mobj, MT_ROCKET);
}

void A_FireBFG(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    UseAmmo(player, deh_bfg_cells_per_shot);
    P_SpawnPlayerMissile(mobj, MT_BFG);
}

void A_FirePlasma(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    UseAmmo(player, 1);
    Flash(player, P_Random() & 1);
    P_SpawnPlayerMissile(mobj, MT_PLASMA);
}

void A_BFGsound(mobj_t *mobj, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(mobj, sfx_bfg);
}

void A_OpenShotgun2(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        S_StartSound(player->weapon_sound_origin, sfx_dbopn);
    }
}

void A_LoadShotgun2(mobj_t *, player_t *player, pspdef_t *)
{
    if (player != nullptr)
    {
        S_StartSound(player->weapon_sound_origin, sfx_dbload);
    }
}

void A_CloseShotgun2(mobj_t *mobj, player_t *player, pspdef_t *psp)
{
    if (player == nullptr)
    {
        return;
    }
    S_StartSound(player->weapon_sound_origin, sfx_dbcls);
    A_ReFire(mobj, player, psp);
}

// The BFG ball's burst: 40 tracer rays from its shooter across a quarter
// turn, each hurting the first thing it finds.
void A_BFGSpray(mobj_t *ball, player_t *, pspdef_t *)
{
    mobj_t *shooter = ball->target;
    for (uint32_t i = 0; i < 40; ++i)
    {
        const angle_t an = ball->angle - ANG45 + (ANG90 / 40) * i;
        P_AimLineAttack(shooter, an, AIMRANGE, 0);
        mobj_t *target = linetarget;
        if (target == nullptr)
        {
            continue;
        }

        P_SpawnMobj(target->x, target->y, WrapAdd(target->z, target->height >> 2), MT_EXTRABFG);

        int32_t damage = 0;
        for (int j = 0; j < 15; ++j)
        {
            damage += (P_Random() & 7) + 1;
        }
        P_DamageMobj(target, shooter, shooter, damage);
    }
}

// ---- The two-ball plasma weapon of patched tables ----

// The look slope before the field-of-view correction.
static fixed_t RawLookSlope(const player_t *player)
{
    return (player->look_dir / 8) * FRACUNIT / 160;
}

// Divides a slope by the field-of-view factor of the view.
static fixed_t FovCorrect(fixed_t slope)
{
    if (vid_fov == 90)
    {
        return slope;
    }
    const double factor =
        vid_fov > 90 ? static_cast<double>(fovdiff * fovdiff) : static_cast<double>(fovdiff);
    if (!(factor > 0.0))
    {
        return slope;
    }
    const double corrected = static_cast<double>(slope) / factor;
    // Far beyond any reachable tangent: keep the conversion defined.
    if (corrected >= 1e9 || corrected <= -1e9)
    {
        return corrected > 0 ? 1000000000 : -1000000000;
    }
    return static_cast<fixed_t>(corrected);
}

// The vertical angle of a slope, capped at 45 degrees either way.
static angle_t SlopeAngle(fixed_t slope)
{
    const int64_t magnitude = slope < 0 ? -static_cast<int64_t>(slope) : slope;
    int64_t index = magnitude >> DBITS;
    if (index > SLOPERANGE)
    {
        index = SLOPERANGE;
    }
    const angle_t a = tantoangle[index];
    return slope >= 0 ? a : 0u - a;
}

void A_FireOldBFG(mobj_t *, player_t *player, pspdef_t *)
{
    if (player == nullptr)
    {
        return;
    }

    // One unit, without a floor.
    int32_t *counter = P_AmmoCounter(player, ReadyWeapon(player).ammo_type);
    if (counter != nullptr)
    {
        *counter = WrapSub(*counter, 1);
    }
    player->extra_light = 2;

    // The player's own aim settings and the field of view are local
    // choices: recorded and network games keep to the classic auto-aim so
    // that every machine computes the same shot.
    const bool free_aim = FreeAimAllowed();

    static constexpr int32_t balls[2] = {MT_PLASMA1, MT_PLASMA2};
    for (const int32_t type : balls)
    {
        mobj_t *mo = player->mobj;
        const angle_t a = mo->angle;

        const int r1 = P_Random();
        const int r2 = P_Random();
        const angle_t off1 = static_cast<angle_t>(((r1 & 127) - 64) * 1398101);
        angle_t an2 = static_cast<angle_t>(((r2 & 127) - 64) * 1677721) + ANG90;

        fixed_t slope;
        angle_t aim = a;
        if (free_aim && compat_vertical_aiming == 1)
        {
            slope = RawLookSlope(player);
        }
        else
        {
            slope = P_AimLineAttack(mo, a, AIMRANGE, 0);
            if (linetarget == nullptr)
            {
                aim = a + AIM_SPREAD;
                slope = P_AimLineAttack(mo, aim, AIMRANGE, 0);
            }
            if (linetarget == nullptr)
            {
                aim = a - AIM_SPREAD;
                slope = P_AimLineAttack(mo, aim, AIMRANGE, 0);
            }
            if (linetarget == nullptr)
            {
                aim = a;
                slope = free_aim && compat_vertical_aiming == 2 ? RawLookSlope(player) : 0;
            }
        }
        if (free_aim)
        {
            slope = FovCorrect(slope);
        }

        const angle_t an1 = aim + off1;
        an2 += SlopeAngle(slope);

        const fixed_t z = WrapSub(WrapAdd(mo->z, 62 * FRACUNIT),
                                  player->weapon_sprites[PS_WEAPON].y_offset);
        mobj_t *th = P_SpawnMobj(mo->x, mo->y, z, type);
        if (th->info->see_sound != 0)
        {
            S_StartSound(th, th->info->see_sound);
        }
        th->angle = an1;
        th->target = mo;
        th->interp_state = -1;
        const fixed_t speed = th->info->speed;
        th->mom_x = FixedMul(speed, finecosine[an1 >> ANGLETOFINESHIFT]);
        th->mom_y = FixedMul(speed, finesine[an1 >> ANGLETOFINESHIFT]);
        th->mom_z = FixedMul(speed, finetangent[(an2 >> ANGLETOFINESHIFT) & (FINEANGLES / 2 - 1)]);
        P_CheckMissileSpawn(th);
    }
}
