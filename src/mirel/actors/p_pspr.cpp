// The weapon framework: the class weapon tables, the weapon sprite state
// machine with its generic actions (ready, lower, raise, re-fire), firing
// and the mana check, the per-tic advance with the bob and the alignment
// options, and the routines the class weapons share.
// Depends on: the player record, the game tables, the map objects, the
// monster noise, the game core's clocks and controls.

#include "p_pspr.h"

#include <vector>

#include "d_player.h"
#include "info.h"
#include "p_action.h"
#include "p_game.h"
#include "p_trace.h"
#include "p_enemy.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_tick.h"

// Runs the weapon sprites as small state machines in the player record. P_MovePsprites counts down
// each slot's tics and enters the next state through P_SetPsprite, whose actions read the
// controls, fire, and lower or raise the weapon. A weapon change travels through pending_weapon:
// it is set first, A_WeaponReady or P_CheckMana starts the lowering, and A_Lower takes it over at
// the bottom and starts the raise. The sx and sy fields are the logical position; the draw fields
// are derived from them last, with the alignment mode applied. This scale carries the improved
// bob's size from one call to the next.
fixed_t bob_scale = FRACUNIT;

// Mana kind, raise, lower, ready, attack, hold-attack and flash states.
const weaponinfo_t WeaponInfo[NUMWEAPONS][NUMCLASSES] = {
    {
        {MANA_NONE, 988, 987, 986, 989, 989, 0},
        {MANA_NONE, 1149, 1148, 1147, 1150, 1150, 0},
        {MANA_NONE, 1349, 1348, 1347, 1350, 1350, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {0, 0, 0, 0, 0, 0, 0},
    },
    {
        {MANA_NONE, 1011, 1010, 1009, 1012, 1012, 0},
        {MANA_1, 1192, 1189, 1168, 1193, 1193, 0},
        {MANA_1, 1557, 1556, 1555, 1558, 1560, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {0, 0, 0, 0, 0, 0, 0},
    },
    {
        {MANA_NONE, 1062, 1061, 1060, 1063, 1063, 0},
        {MANA_2, 1234, 1233, 1221, 1235, 1235, 0},
        {MANA_2, 1398, 1397, 1373, 1399, 1399, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {0, 0, 0, 0, 0, 0, 0},
    },
    {
        {MANA_BOTH, 1111, 1110, 1098, 1112, 1112, 0},
        {MANA_BOTH, 1310, 1309, 1308, 1311, 1311, 0},
        {MANA_BOTH, 1505, 1504, 1469, 1506, 1506, 0},
        {MANA_NONE, 1549, 1548, 1547, 1550, 1550, 0},
        {0, 0, 0, 0, 0, 0, 0},
    },
};

// Indexed by class and then weapon, the reverse of WeaponInfo.
const int32_t WeaponManaUse[NUMCLASSES][NUMWEAPONS] = {
    {0, 2, 3, 14},
    {0, 1, 4, 18},
    {0, 3, 5, 15},
    {0, 0, 0, 0},
    {0, 0, 0, 0},
};

// The serpent staff's ready state does not bob.
constexpr int32_t S_CSTAFFREADY_STATE = 1168;

// The class column of the per-class tables (the empty column for a class
// out of range).
static int Cls(const player_t *player)
{
    // The fallback column 4 has no states and no mana use, so a bad class number reads valid
    // memory.
    return player->player_class >= 0 && player->player_class < NUMCLASSES ? player->player_class : 4;
}

static int Ready(const player_t *player)
{
    // Only the index is corrected; ready_weapon keeps its value.
    return player->ready_weapon >= 0 && player->ready_weapon < NUMWEAPONS ? player->ready_weapon : 0;
}

static const weaponinfo_t &Weapon(const player_t *player)
{
    return WeaponInfo[Ready(player)][Cls(player)];
}

static int32_t StateNum(const state_t *state)
{
    // The pointer must point into the states array.
    return static_cast<int32_t>(state - states);
}

static bool GlowingAxe(const player_t *player)
{
    // The table gives the fighter's weapon 1 no mana kind, so it can be used without mana; having
    // some only selects other states for raising, ready and attack.
    return player->player_class == PCLASS_FIGHTER && player->ready_weapon == 1 && player->mana[MANA_1] != 0;
}

// ---- Setting states ----

static void SetState(player_t *player, int position, int32_t state, bool actions)
{
    pspdef_t *psp = &player->psprites[position];
    int guard = 0;
    do
    {
        // S_NULL or a number outside the table empties the slot and ends the chain.
        if (state <= S_NULL || state >= NUMSTATES)
        {
            psp->state = nullptr;
            return;
        }
        const state_t *st = &states[state];
        psp->state = st;
        psp->tics = st->tics;
        // Zero means the state leaves that coordinate alone, so a position set by an earlier state
        // or action carries on.
        if (st->misc1)
        {
            psp->sx = st->misc1 << FRACBITS;
        }
        if (st->misc2)
        {
            psp->sy = st->misc2 << FRACBITS;
        }
        if (actions && st->action)
        {
            // An action may call P_SetPsprite on this same slot, as A_Lower does, so this function
            // can be re-entered before the call returns.
            st->action(nullptr, player, psp);
            // A nested change may have emptied the slot, and then there is no next state to read.
            if (!psp->state)
            {
                return;
            }
            // The action may have moved the slot on: go on from there.
            st = psp->state;
        }
        // States of zero tics are passed through within the same call. The guard ends a loop made
        // up of such states after NUMSTATES rounds.
        state = st->next_state;
    } while (!psp->tics && ++guard < NUMSTATES);
}

void P_SetPsprite(player_t *player, int position, int32_t state)
{
    SetState(player, position, state, true);
}

void P_SetPspriteNF(player_t *player, int position, int32_t state)
{
    SetState(player, position, state, false);
}

bool P_IsWeaponState(int32_t state)
{
    // The set is built once, on the first call, by following next_state from every starting point.
    static const std::vector<bool> weapon = [] {
        std::vector<bool> marked(NUMSTATES, false);
        // These starting points are added to the ones that WeaponInfo lists.
        std::vector<int32_t> pending = {S_PUNCHATK2_1, S_FAXEATK_5,   S_FAXEREADY_G1, S_FAXEUP_G, S_FAXEATK_G1,
                                        S_CSTAFFBLINK1, S_CSTAFFATK2, S_SNOUTREADY,   S_SNOUTATK2};
        for (const auto &row : WeaponInfo)
        {
            for (const weaponinfo_t &w : row)
            {
                pending.insert(pending.end(),
                               {w.upstate, w.downstate, w.readystate, w.atkstate, w.holdatkstate, w.flashstate});
            }
        }
        while (!pending.empty())
        {
            const int32_t s = pending.back();
            pending.pop_back();
            // Skipping marked states ends the walk on chains that loop back, and the range test
            // drops the table's zero entries.
            if (s > S_NULL && s < NUMSTATES && !marked[s])
            {
                marked[s] = true;
                pending.push_back(states[s].next_state);
            }
        }
        return marked;
    }();
    return state > S_NULL && state < NUMSTATES && weapon[state];
}

void P_SetupPsprites(player_t *player, int32_t raise_state)
{
    player->psprites[ps_flash].state = nullptr;
    player->pending_weapon = WP_NOCHANGE;
    pspdef_t *psp = &player->psprites[ps_weapon];
    // All three heights start together at the bottom, so the drawn position has no leftover from
    // the previous weapon.
    psp->sy = psp->draw_y = psp->old_draw_y = WEAPONBOTTOM;
    // A negative raise_state asks for the ready weapon's own raising state.
    P_SetPsprite(player, ps_weapon, raise_state >= 0 ? raise_state : Weapon(player).upstate);
}

// ---- Mana and firing ----

bool P_CheckMana(player_t *player)
{
    const int cls = Cls(player);
    const int32_t kind = Weapon(player).mana;
    // For a weapon that uses both kinds, the need applies to each: the cleric's weapon 3 takes 18
    // of one and 18 of the other.
    const int32_t need = WeaponManaUse[cls][Ready(player)];
    bool ok;
    if (kind == MANA_BOTH)
    {
        ok = player->mana[MANA_1] >= need && player->mana[MANA_2] >= need;
    }
    else if (kind == MANA_NONE)
    {
        ok = true;
    }
    else
    {
        ok = player->mana[kind] >= need;
    }
    if (ok)
    {
        return true;
    }
    // Replacements are tried in the order 2, 1, 3, and weapon 0 is the last resort. A fighter with
    // 10 of each mana fails the 14 that weapon 3 needs and changes to weapon 2 if it is owned.
    const int32_t *use = WeaponManaUse[cls];
    if (player->weapon_owned[2] && player->mana[MANA_2] >= use[2])
    {
        player->pending_weapon = 2;
    }
    else if (player->weapon_owned[1] && player->mana[MANA_1] >= use[1])
    {
        player->pending_weapon = 1;
    }
    else if (player->weapon_owned[3] && player->mana[MANA_1] >= use[3] && player->mana[MANA_2] >= use[3])
    {
        player->pending_weapon = 3;
    }
    else
    {
        player->pending_weapon = 0;
    }
    // The choice must be in pending_weapon before lowering starts, because A_Lower reads it at the
    // bottom.
    P_SetPsprite(player, ps_weapon, Weapon(player).downstate);
    return false;
}

void P_FireWeapon(player_t *player)
{
    // On failure P_CheckMana has already begun the weapon change, so nothing more may be set here.
    // Success takes no mana by itself.
    if (!P_CheckMana(player))
    {
        return;
    }
    mobj_t *mo = player->mo;
    P_SetMobjState(mo, PStateAttack[Cls(player)]);
    int32_t state;
    if (player->player_class == PCLASS_FIGHTER && player->ready_weapon == 1 && player->mana[MANA_1] > 0)
    {
        state = S_FAXEATK_G_STATE;
    }
    else
    {
        // A nonzero refire count selects the hold state. In the table this differs from the first
        // attack only for the mage's weapon 1, 1560 against 1558.
        state = player->refire ? Weapon(player).holdatkstate : Weapon(player).atkstate;
    }
    P_SetPsprite(player, ps_weapon, state);
    P_NoiseAlert(mo, mo);
}

// ---- The generic weapon actions ----

void A_WeaponReady(mobj_t *, player_t *player, pspdef_t *psp)
{
    mobj_t *mo = player->mo;
    const int cls = Cls(player);
    const int32_t body = StateNum(mo->state);
    // The body may still be in its attack pose when the weapon is ready again; the range test puts
    // it back to normal without disturbing running or other states.
    if (body >= PStateAttack[cls] && body <= PStateAttackEnd[cls])
    {
        P_SetMobjState(mo, PStateNormal[cls]);
    }
    // A waiting change or a dead player comes before the attack button, so no shot is fired on the
    // way down.
    if (player->pending_weapon != WP_NOCHANGE || !player->health)
    {
        P_SetPsprite(player, ps_weapon, Weapon(player).downstate);
        return;
    }
    if (player->cmd.buttons & BT_ATTACK)
    {
        // Set before firing, as AlignWeapon uses it to tell a held attack from an idle weapon.
        player->attack_down = 1;
        P_FireWeapon(player);
        return;
    }
    player->attack_down = 0;
    if (!player->morph_tics)
    {
        const uint32_t t = static_cast<uint32_t>(realleveltime);
        // The fine tables have 8192 entries to the circle, so x swings once in 64 tics. The height
        // uses only the first half of the sine in 32 tics, so with a positive bob the weapon dips
        // below its rest height and never rises above it. At tic 16 it is centred and lowest.
        psp->sx = FRACUNIT + FixedMul(player->bob, finecosine[(t % 64) * 128]);
        psp->sy = WEAPONTOP + FixedMul(player->bob, finesine[(t % 32) * 128]);
    }
}

void A_Lower(mobj_t *, player_t *player, pspdef_t *psp)
{
    if (player->morph_tics)
    {
        // A pig's weapon drops in a single step.
        psp->sy = WEAPONBOTTOM;
    }
    else
    {
        psp->sy += LOWERSPEED;
    }
    if (psp->sy < WEAPONBOTTOM)
    {
        return;
    }
    // A dead player's weapon stays below the view in its current state, with no new weapon raised.
    if (player->player_state == PST_DEAD)
    {
        psp->sy = WEAPONBOTTOM;
        return;
    }
    if (!player->health)
    {
        P_SetPsprite(player, ps_weapon, S_NULL);
        return;
    }
    // Taken over before the state is chosen, since GlowingAxe and Weapon both read ready_weapon.
    player->ready_weapon = player->pending_weapon;
    player->pending_weapon = WP_NOCHANGE;
    psp->sy = psp->draw_y = psp->old_draw_y = WEAPONBOTTOM;
    P_SetPsprite(player, ps_weapon, GlowingAxe(player) ? S_FAXEUP_G_STATE : Weapon(player).upstate);
}

void A_Raise(mobj_t *, player_t *player, pspdef_t *psp)
{
    // Smaller values are higher on the screen, so raising subtracts.
    psp->sy -= RAISESPEED;
    if (psp->sy > WEAPONTOP)
    {
        return;
    }
    // The last step may overshoot, so the height is set exactly before the ready state begins.
    psp->sy = WEAPONTOP;
    P_SetPsprite(player, ps_weapon, GlowingAxe(player) ? S_FAXEREADY_G_STATE : Weapon(player).readystate);
}

void A_ReFire(mobj_t *, player_t *player, pspdef_t *)
{
    if ((player->cmd.buttons & BT_ATTACK) && player->pending_weapon == WP_NOCHANGE && player->health)
    {
        // Counted up before firing so that P_FireWeapon chooses the hold state.
        player->refire = WrapAdd(player->refire, 1);
        P_FireWeapon(player);
    }
    else
    {
        player->refire = 0;
        // Called for its side effect: a weapon that can no longer pay for a shot starts changing
        // as soon as the attack ends.
        P_CheckMana(player);
    }
}

void A_Light0(mobj_t *, player_t *player, pspdef_t *)
{
    player->extra_light = 0;
}

// ---- Shared routines of the class weapons ----

void AdjustPlayerAngle(mobj_t *pmo)
{
    constexpr angle_t MAX_ANGLE_ADJUST = 59652320;  // 5 degrees
    // linetarget must not be null; callers check it first.
    const angle_t angle = P_PointToAngle(pmo->x, pmo->y, linetarget->x, linetarget->y);
    // Read as a signed number, the wrapped difference gives the shorter way round. Facing 350
    // degrees with the target at 2, it is +12, and the player turns by the 5 degree limit to 355.
    const int32_t difference = static_cast<int32_t>(angle - pmo->angle);
    if (difference >= -static_cast<int32_t>(MAX_ANGLE_ADJUST) &&
        difference <= static_cast<int32_t>(MAX_ANGLE_ADJUST))
    {
        pmo->angle = angle;
    }
    else if (difference > 0)
    {
        pmo->angle += MAX_ANGLE_ADJUST;
    }
    else
    {
        pmo->angle -= MAX_ANGLE_ADJUST;
    }
}

void P_PushAlong(mobj_t *thing, angle_t angle, fixed_t strength)
{
    if (xom_freeze)
    {
        return;
    }
    const int fine = angle >> ANGLETOFINESHIFT;
    // The push adds to the present momentum instead of replacing it, so repeated pushes build up.
    thing->momx = WrapAdd(thing->momx, FixedMul(strength, finecosine[fine]));
    thing->momy = WrapAdd(thing->momy, FixedMul(strength, finesine[fine]));
}

// Turns a missile towards its target and sets its horizontal speed along the new angle. Unlike the
// four-argument form, it leaves the vertical speed untouched when aim_height is false.
void P_SeekTurn(mobj_t *actor, mobj_t *target, angle_t thresh, angle_t turn_max, bool aim_height)
{
    const angle_t to = P_PointToAngle(actor->x, actor->y, target->x, target->y);
    angle_t delta;
    bool left;
    if (to > actor->angle)
    {
        const angle_t diff = to - actor->angle;
        left = diff <= ANG180;
        // More than half a circle means the other way is shorter, so the direction flips and the
        // complement is used, one unit short of exact.
        delta = left ? diff : 0xFFFFFFFFu - diff;
    }
    else
    {
        const angle_t diff = actor->angle - to;
        left = diff > ANG180;
        delta = left ? 0xFFFFFFFFu - diff : diff;
    }
    if (delta > thresh)
    {
        // Only an error above the threshold is halved and limited; a smaller one is closed in one
        // turn.
        delta >>= 1;
        if (delta > turn_max)
        {
            delta = turn_max;
        }
    }
    actor->angle = left ? actor->angle + delta : actor->angle - delta;
    const int fine = actor->angle >> ANGLETOFINESHIFT;
    actor->momx = FixedMul(actor->info->speed, finecosine[fine]);
    actor->momy = FixedMul(actor->info->speed, finesine[fine]);
    if (aim_height && (WrapAdd(actor->z, actor->height) < target->z || WrapAdd(target->z, target->height) < actor->z))
    {
        int32_t dist = P_AproxDistance(WrapSub(target->x, actor->x), WrapSub(target->y, actor->y));
        // Dividing two fixed-point values leaves a plain count of tics. At 640 units and speed 20
        // that is 32 tics, so a height difference of 64 units gives a climb of 2 units a tic.
        dist = actor->info->speed ? dist / actor->info->speed : 1;
        if (dist < 1)
        {
            dist = 1;
        }
        actor->momz = WrapSub(WrapAdd(target->z, target->height >> 1), WrapAdd(actor->z, actor->height >> 1)) / dist;

    }
}

// ---- The per-tic advance ----

static fixed_t BobX(fixed_t w)
{
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    return FRACUNIT + FixedMul(w, finecosine[(t % 64) * 128]);
}

static fixed_t BobY(fixed_t w)
{
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    return WEAPONTOP + FixedMul(w, finesine[(t % 32) * 128]);
}

// The improved bob, a figure of eight scaled down while walking.
static void ImprovedBob(fixed_t w, fixed_t *x, fixed_t *y)
{
    // The scale moves towards its target by a sixteenth a call, so going between full and half
    // size takes eight calls and the bob does not jump.
    const fixed_t target = speedkeydown() == always_run ? FRACUNIT / 2 : FRACUNIT;
    constexpr fixed_t step = 0x1000;
    if (bob_scale < target)
    {
        bob_scale = bob_scale + step > target ? target : bob_scale + step;
    }
    else if (bob_scale > target)
    {
        bob_scale = bob_scale - step < target ? target : bob_scale - step;
    }
    const fixed_t f = FixedMul(w, bob_scale);
    const uint32_t t = static_cast<uint32_t>(realleveltime);
    const fixed_t c1 = finecosine[(t % 64) * 128];
    // These run a full circle in 32 tics against 64 for c1, so the height goes through two cycles
    // for each sideways one, which draws the eight.
    const fixed_t s2 = finesine[(t % 32) * 256];
    const fixed_t c2 = finecosine[(t % 32) * 256];
    *x = FRACUNIT + FixedMul(f - (f >> 2), c1) + FixedMul(f >> 3, s2);
    *y = WEAPONTOP + FixedMul(f, (FRACUNIT - c2) >> 1) + FixedMul(f >> 3, (c1 + FRACUNIT) >> 1);
}

static bool MovesWeapon(const state_t *st)
{
    // Recognised by action instead of number, so raising and lowering states missing from
    // WeaponInfo count too.
    return st->action == A_Lower || st->action == A_Raise;
}

static void AlignWeapon(player_t *player, pspdef_t *psp)
{
    const int mode = phys_weapon_alignment;
    if (mode < 0 || mode > 5)
    {
        return;
    }
    // Modes 3 to 5 repeat 0 to 2 with the improved bob: mode 4 is base 1, improved.
    const int base = mode % 3;
    const bool improved = mode >= 3;
    const state_t *st = psp->state;
    const int32_t num = StateNum(st);
    const weaponinfo_t &wi = Weapon(player);
    const bool transition = num == wi.upstate || num == wi.downstate || MovesWeapon(st);
    bool steady = !transition && player->pending_weapon == WP_NOCHANGE && num != S_CSTAFFREADY_STATE;
    // Looks two states ahead, so the vertical bob stops before the weapon begins to move up or
    // down.
    if (steady && st->next_state)
    {
        const state_t *next = &states[st->next_state];
        if (MovesWeapon(next) || (next->next_state && MovesWeapon(&states[next->next_state])))
        {
            steady = false;
        }
    }
    const fixed_t w = player->weapon_bob;
    auto bob = [&](fixed_t *x, fixed_t *y) {
        if (improved)
        {
            ImprovedBob(w, x, y);
        }
        else
        {
            *x = BobX(w);
            *y = BobY(w);
        }
    };
    fixed_t bx;
    fixed_t by;
    if (base == 0)
    {
        // Base 0 replaces the drawn position only for an idle ready weapon; otherwise it stays at
        // the logical position copied in by P_MovePsprites.
        if (num == wi.readystate && num != S_CSTAFFREADY_STATE && !player->attack_down)
        {
            bob(&bx, &by);
            psp->draw_x = bx;
            psp->draw_y = by;
            if (st->misc1)
            {
                // The bob already includes the rest position, so misc1 counts from 1 and misc2
                // from 32: a misc1 of 5 shifts the weapon by 4.
                psp->draw_x += (st->misc1 - 1) << FRACBITS;
            }
            if (st->misc2)
            {
                psp->draw_y += (st->misc2 - 32) << FRACBITS;
            }
        }
        return;
    }
    // Base 2 holds a firing weapon still at the state's own offsets, or at the rest position where
    // the state has none.
    if (base == 2 && player->attack_down && steady)
    {
        psp->draw_x = st->misc1 ? st->misc1 << FRACBITS : FRACUNIT;
        psp->draw_y = st->misc2 ? st->misc2 << FRACBITS : WEAPONTOP;
        return;
    }
    bob(&bx, &by);
    psp->draw_x = bx;
    if (st->misc1)
    {
        psp->draw_x += (st->misc1 - 1) << FRACBITS;
    }
    // While the weapon is being raised or lowered, the drawn height must follow sy, so only the
    // sideways bob is applied.
    if (steady)
    {
        psp->draw_y = by;
        if (st->misc2)
        {
            psp->draw_y += (st->misc2 - 32) << FRACBITS;
        }
    }
}

void P_MovePsprites(player_t *player)
{
    pspdef_t *weapon = &player->psprites[ps_weapon];
    pspdef_t *flash = &player->psprites[ps_flash];
    // Saved before anything moves, so the old fields hold the position of the previous tic.
    weapon->old_draw_x = weapon->draw_x;
    weapon->old_draw_y = weapon->draw_y;
    for (int i = 0; i < NUMPSPRITES; ++i)
    {
        pspdef_t *psp = &player->psprites[i];
        // A count of -1 holds a state until something else changes it.
        if (psp->state && psp->tics != -1 && --psp->tics == 0)
        {
            P_SetPsprite(player, i, psp->state->next_state);
        }
    }
    // Copied after both slots have advanced, so the flash stays on the weapon even when an action
    // has just moved it.
    flash->sx = weapon->sx;
    flash->sy = weapon->sy;
    // AlignWeapon may leave either coordinate alone, so both start from the logical position.
    weapon->draw_x = weapon->sx;
    weapon->draw_y = weapon->sy;
    if (weapon->state)
    {
        AlignWeapon(player, weapon);
    }
    flash->draw_x = weapon->draw_x;
    flash->draw_y = weapon->draw_y;
    flash->old_draw_x = weapon->old_draw_x;
    flash->old_draw_y = weapon->old_draw_y;
}
