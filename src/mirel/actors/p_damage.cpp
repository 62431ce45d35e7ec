// Damage, death and poison: every blow goes through P_DamageMobj, which
// applies immunities, the special rules of some missiles (poison, morph,
// banishment, damage multipliers, the servant's charge), the push, a
// player's class armour and the auto-use of health, pain and the victim's
// new target; P_KillMobj picks the death (normal, extreme, burning,
// frozen), counts kills and frags and runs the victim's death special.
// Poison, falling damage and the health auto-use live here too.
// Depends on: the map-object and player records, the weapon table, the
// artifacts and morphing, line specials and scripts, the thing-id list,
// sound, the game mode and skill, the cosmetic random generator.

#include <cstdint>
#include <cstdlib>

#include "d_player.h"
#include "i_pal.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_artifacts.h"
#include "p_game.h"
#include "p_inter.h"
#include "p_mobj.h"
#include "p_morph.h"
#include "p_pspr.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_tid.h"
#include "sounds.h"

namespace
{

// Damage at and above which invulnerability and god mode do not help.
constexpr int32_t TELEFRAG_DAMAGE = 10000;
// Given to a victim that turns on its attacker; while its threshold is not zero, P_DamageMobj
// leaves its target alone, so it does not switch at every blow.
constexpr int32_t BASETHRESHOLD = 100;
// Tics a summoned servant stays active.
constexpr int32_t SERVANT_LIFE = 875;

// Maps a class number out of range to the last column, so that the per-class tables are never read
// outside their bounds.
int ClassColumn(const player_t *player)
{
    return player->player_class >= 0 && player->player_class < NUMCLASSES ? player->player_class : NUMCLASSES - 1;
}

bool Invulnerable(const player_t *player)
{
    return (player->cheats & CF_GODMODE) || player->powers[pw_invulnerability];
}

// Poison adds up but stops at 100, so 90 plus 20 gives 100. The latest poisoner replaces the
// earlier one.
void PoisonPlayer(player_t *player, mobj_t *poisoner, int32_t poison)
{
    if (Invulnerable(player))
    {
        return;
    }
    player->poison_count = WrapAdd(player->poison_count, poison);
    player->poisoner = poisoner;
    if (player->poison_count > 100)
    {
        player->poison_count = 100;
    }
}

// The leap of a charging dark servant into what it hit.
void ServantSlam(mobj_t *servant, mobj_t *target)
{
    const angle_t angle = P_PointToAngle(servant->x, servant->y, target->x, target->y) >> ANGLETOFINESHIFT;
    const fixed_t thrust = 16 * FRACUNIT + (P_Random() << 10);
    target->momx = WrapAdd(target->momx, FixedMul(thrust, finecosine[angle]));
    target->momy = WrapAdd(target->momy, FixedMul(thrust, finesine[angle]));
    // The servant is passed as source only. As inflictor, still flying with MF_SKULLFLY, it would
    // bring P_DamageMobj straight back into this function without end. The null inflictor also
    // means that no second push is added to the one above. Damage is 4 to 32.
    P_DamageMobj(target, nullptr, servant, ((P_Random() & 7) + 1) * 4);
    if (target->player)
    {
        // Set after the blow because P_DamageMobj clears the reaction time of a survivor at its
        // end.
        target->reaction_time = 14 + (P_Random() & 7);
    }
    servant->args[0] = 0;
}

// The banishment device's missile sends a monster to a deathmatch start.
void Banish(mobj_t *target)
{
    if (!(target->flags & MF_COUNTKILL) || target->type == MT_SERPENT || target->type == MT_SERPENTLEADER ||
        (target->flags2 & MF2_BOSS))
    {
        return;
    }
    if (target->special)
    {
        P_TakeMobjOutOfTIDList(target);
        P_ExecuteLineSpecial(target->special, target->args, nullptr, 0, target);
        // The death special runs at the banishment and is then cleared, so P_KillMobj cannot run
        // it a second time.
        target->special = 0;
    }
    P_TeleportToDeathmatchStarts(target);
}

void PuppyBeat(mobj_t *target)
{
    if ((target->type == MT_CENTAUR || target->type == MT_CENTAURLEADER || target->type == MT_ETTIN) &&
        !S_GetSoundPlayingInfo(target, sfx_PuppyBeat))
    {
        S_StartSound(target, sfx_PuppyBeat);
    }
}

// The servant's start time lies in its first four argument bytes.
int32_t ServantStartTime(const mobj_t *servant)
{
    // The lowest byte comes first: arguments 16, 39, 0, 0 give 16 + 39 * 256 = 10000.
    return static_cast<int32_t>(servant->args[0] | (servant->args[1] << 8) | (servant->args[2] << 16) |
                                (static_cast<uint32_t>(servant->args[3]) << 24));
}

// Another servant of the player is still alive and within its time.
bool ActiveServant(const player_t *master)
{
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The list is circular and mixes kinds of thinkers, so the function must be checked before
        // the cast to a map object.
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
        if (mo->type != MT_MINOTAUR || mo->health <= 0 || !(mo->flags & MF_COUNTKILL) || (mo->flags & MF_CORPSE))
        {
            continue;
        }
        // A servant of age 874 still counts and one of 875 does not. The unsigned comparison also
        // rejects a start time later than the current tic.
        if (static_cast<uint32_t>(leveltime - ServantStartTime(mo)) >= static_cast<uint32_t>(SERVANT_LIFE))
        {
            continue;
        }
        const mobj_t *owner = SpecialMobj(mo->special1);
        if (owner != nullptr && owner->player == master)
        {
            return true;
        }
    }
    return false;
}

// The burning deaths of the three classes (players and their bosses).
bool BurnDeath(mobj_t *target, int cls)
{
    static constexpr int32_t burn_state[NUMCLASSES_PLAYABLE] = {S_PLAY_FDTH_F1, S_PLAY_FDTH_C1, S_PLAY_FDTH_M1};
    static constexpr int burn_sound[NUMCLASSES_PLAYABLE] = {
        sfx_PlayerFighterBurnDeath, sfx_PlayerClericBurnDeath, sfx_PlayerMageBurnDeath};
    // A class without a burning death returns false, and P_KillMobj then goes on to its other
    // deaths.
    if (cls < 0 || cls >= NUMCLASSES_PLAYABLE)
    {
        return false;
    }
    S_StartSound(target, burn_sound[cls]);
    P_SetMobjState(target, burn_state[cls]);
    return true;
}

// The frozen-statue state of a monster type, 0 for types that cannot
// freeze.
int32_t FreezeState(int32_t type)
{
    switch (type)
    {
    case MT_PIG:
        return S_PIG_ICE1;
    case MT_CENTAUR:
    case MT_CENTAURLEADER:
        return S_CENTAUR_ICE1;
    case MT_DEMON:
    case MT_DEMON2:
        return S_DEMN_ICE1;
    case MT_WRAITH:
    case MT_WRAITHB:
        return S_WRAITH_ICE1;
    case MT_SERPENT:
    case MT_SERPENTLEADER:
        return S_SERPENT_ICE1;
    case MT_BISHOP:
        return S_BISHOP_ICE1;
    case MT_ETTIN:
        return S_ETTIN_ICE1;
    case MT_FIREDEMON:
        return S_FIRED_ICE1;
    case MT_FIGHTER_BOSS:
        return S_FBOSS_ICE1;
    case MT_CLERIC_BOSS:
        return S_CBOSS_ICE1;
    case MT_MAGE_BOSS:
        return S_MBOSS_ICE1;
    default:
        return 0;
    }
}

}  // namespace

// Turns the target into a corpse, runs its special and books the kill before choosing the death
// state. The fire and ice flags it tests on the target are marks left by P_DamageMobj or
// P_PoisonDamage. Burning and frozen deaths return early, so they skip the servant bookkeeping and
// the random shortening at the end.
void P_KillMobj(mobj_t *source, mobj_t *target)
{
    target->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY | MF_NOGRAVITY);
    target->flags |= MF_CORPSE | MF_DROPOFF;
    target->flags2 &= ~MF2_PASSMOBJ;
    target->height >>= 2;

    if (((target->flags & MF_COUNTKILL) || target->type == MT_ZBELL) && target->special)
    {
        // For this boss the special is a script number, started with the corpse as activator, not
        // a line special.
        if (target->type == MT_SORCBOSS)
        {
            const uint8_t args[3] = {0, 0, 0};
            P_StartACS(target->special, 0, args, target, nullptr, 0);
        }
        else
        {
            P_ExecuteLineSpecial(target->special, target->args, nullptr, 0, target);
        }
    }

    if (source && source->player)
    {
        if (target->flags & MF_COUNTKILL)
        {
            source->player->kill_count++;
        }
        if (target->player)
        {
            const auto victim = target->player - players;
            // Killing oneself takes one off the player's own entry, and killing another player
            // adds one to the entry for that victim.
            if (target->player == source->player)
            {
                WrapDecrement(source->player->frags[victim]);
            }
            else
            {
                source->player->frags[victim] = WrapAdd(source->player->frags[victim], 1);
            }
        }
    }
    else if (!netgame && (target->flags & MF_COUNTKILL))
    {
        // Outside a netgame, a monster that dies without a player as source still counts for the
        // first player.
        players[0].kill_count++;
    }
    if (source == nullptr && target->player)
    {
        WrapDecrement(target->player->frags[target->player - players]);
    }

    if (player_t *player = target->player)
    {
        target->flags &= ~MF_SOLID;
        target->flags2 &= ~MF2_FLY;
        player->powers[pw_flight] = 0;
        player->player_state = PST_DEAD;
        if (player->ready_weapon >= 0 && player->ready_weapon < NUMWEAPONS)
        {
            // The weapon is lowered through its own down state, looked up by weapon and class; the
            // range check keeps a player without a valid weapon out of the table.
            P_SetPsprite(player, ps_weapon, WeaponInfo[player->ready_weapon][ClassColumn(player)].downstate);
        }
        player->bonus_count = 0;
        player->fixed_colormap = 0;
        if ((target->flags2 & MF2_FIREDAMAGE) && BurnDeath(target, player->player_class))
        {
            return;
        }
        if (target->flags2 & MF2_ICEDAMAGE)
        {
            static constexpr int32_t ice_state[4] = {S_FPLAY_ICE1, S_CPLAY_ICE1, S_MPLAY_ICE1, S_PIG_ICE1};
            const int cls = ClassColumn(player);
            // The table covers the three classes and the pig. A column beyond them falls through
            // to the general deaths below.
            if (cls < 4)
            {
                target->flags &= ~MF_TRANSLATION;
                target->flags |= MF_FROZENCORPSE;
                P_SetMobjState(target, ice_state[cls]);
                return;
            }
        }
    }

    if (target->flags2 & MF2_FIREDAMAGE)
    {
        switch (target->type)
        {
        case MT_FIGHTER_BOSS:
            BurnDeath(target, PCLASS_FIGHTER);
            return;
        case MT_CLERIC_BOSS:
            BurnDeath(target, PCLASS_CLERIC);
            return;
        case MT_MAGE_BOSS:
            BurnDeath(target, PCLASS_MAGE);
            return;
        case MT_ZTREEDESTRUCTIBLE:
            P_SetMobjState(target, S_ZTREEDES_X1);
            target->height = 24 * FRACUNIT;
            S_StartSound(target, sfx_TreeExplode);
            return;
        default:
            break;
        }
    }
    if (target->flags2 & MF2_ICEDAMAGE)
    {
        // The flag is set before the state change, so that an action run by the frozen state
        // already sees it. Types for which FreezeState returns 0 lose it again and die in the
        // ordinary way.
        target->flags |= MF_FROZENCORPSE;
        if (const int32_t state = FreezeState(target->type))
        {
            P_SetMobjState(target, state);
            return;
        }
        target->flags &= ~MF_FROZENCORPSE;
    }

    if (target->type == MT_MINOTAUR)
    {
        const mobj_t *master = SpecialMobj(target->special1);
        // The summoner's power ends only with the last servant. The dying one already carries
        // MF_CORPSE, so ActiveServant does not count it.
        if (master != nullptr && master->health > 0 && master->player && !ActiveServant(master->player))
        {
            master->player->powers[pw_minotaur] = 0;
        }
    }
    else if (target->type == MT_ZTREEDESTRUCTIBLE)
    {
        target->height = 24 * FRACUNIT;
    }

    const mobjinfo_t *info = target->info;
    // The extreme death needs health below minus half the spawn health: with 100 at spawn, -50
    // still gives the normal death and -51 the extreme one.
    if (target->health < -(info->spawn_health >> 1) && info->xdeath_state)
    {
        P_SetMobjState(target, info->xdeath_state);
    }
    else if (target->type == MT_FIREDEMON && target->z <= WrapAdd(target->floor_z, 2 * FRACUNIT) && info->xdeath_state)
    {
        P_SetMobjState(target, info->xdeath_state);
    }
    else
    {
        P_SetMobjState(target, info->death_state);
    }
    // Takes 0 to 3 tics off the first death state, so that things killed together do not fall in
    // step.
    target->tics -= P_Random() & 3;

    if (target->flags & MF_MIRRORABLE)
    {
        // Cosmetic: the corpse's mirroring, kept out of its health, which
        // scripts, crushers and attacks read.
        target->mirror = static_cast<int32_t>((MK_NextSeed() >> 17) & 1);
    }
}

// The inflictor is the thing that touches the target and the source is the one held responsible;
// either may be null, as both are for a fall. Checks that refuse the blow come first, then the
// missile rules, several of which replace the damage and return. What is left of the damage is
// pushed, reduced by armour and subtracted, and the result leads to death or to pain and
// retaliation.
void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int32_t damage)
{
    if (!(target->flags & MF_SHOOTABLE))
    {
        return;
    }
    if (target->health <= 0)
    {
        // A frozen corpse shatters on its next state when hit by anything
        // that does not freeze.
        if (inflictor && (inflictor->flags2 & MF2_ICEDAMAGE))
        {
            return;
        }
        if (target->flags & MF_FROZENCORPSE)
        {
            target->tics = 1;
            target->momx = target->momy = 0;
        }
        return;
    }
    // Below 10000 damage the flag protects a player from everything, but other targets can still
    // be hurt by the three inflictor types listed. A blow without inflictor is refused.
    if ((target->flags2 & MF2_INVULNERABLE) && damage < TELEFRAG_DAMAGE)
    {
        if (target->player || inflictor == nullptr)
        {
            return;
        }
        if (inflictor->type != MT_HOLY_FX && inflictor->type != MT_FIREBOMB && inflictor->type != MT_POISONCLOUD)
        {
            return;
        }
    }
    player_t *player = target->player;
    // This limit is lower than the one above: 1000 damage gets past god mode and the power, while
    // the map-object flag holds up to 10000.
    if (player && damage < 1000 && Invulnerable(player))
    {
        return;
    }
    if (target->flags & MF_SKULLFLY)
    {
        target->momx = target->momy = target->momz = 0;
    }
    if (target->flags2 & MF2_DORMANT)
    {
        return;
    }
    if (player && gameskill == 0)
    {
        damage >>= 1;
    }

    if (inflictor)
    {
        switch (inflictor->type)
        {
        case MT_CSTAFF_MISSILE:
        case MT_POISONDART:
            if (player)
            {
                PoisonPlayer(player, source, 20);
                damage >>= 1;
            }
            break;
        case MT_EGGFX:
            if (player)
            {
                if (!player->powers[pw_invulnerability] && !player->morph_tics)
                {
                    P_MorphPlayer(player);
                }
            }
            else
            {
                P_MorphMonster(target);
            }
            return;
        case MT_TELOTHER_FX1:
        case MT_TELOTHER_FX2:
        case MT_TELOTHER_FX3:
        case MT_TELOTHER_FX4:
        case MT_TELOTHER_FX5:
            Banish(target);
            return;
        case MT_POISONCLOUD:
            if (player)
            {
                // The cloud hurts a player only while the poison count is below 4. It deals 15 to
                // 30 points and adds 50 to the count, so further contact does nothing until the
                // count has run down.
                if (player->poison_count < 4)
                {
                    P_PoisonDamage(player, source, 15 + (P_Random() & 15), false);
                    PoisonPlayer(player, source, 50);
                    S_StartSound(target, sfx_PlayerPoisonCough);
                }
                return;
            }
            if (!(target->flags & MF_COUNTKILL))
            {
                return;
            }
            break;
        case MT_FSWORD_MISSILE:
            if (player)
            {
                damage -= damage >> 2;
            }
            break;
        case MT_SHARDFX1:
            // The shard's special2 sets the multiplier: 3, 2 and 1 give 8, 4 and 2 times, so 5
            // damage with special2 at 3 becomes 40.
            switch (inflictor->special2)
            {
            case 3:
                damage <<= 3;
                break;
            case 2:
                damage <<= 2;
                break;
            case 1:
                damage <<= 1;
                break;
            default:
                break;
            }
            break;
        case MT_MINOTAUR:
            if (inflictor->flags & MF_SKULLFLY)
            {
                ServantSlam(inflictor, target);
                return;
            }
            break;
        case MT_BISH_FX:
        case MT_ICEGUY_FX2:
            damage >>= 1;
            break;
        default:
            break;
        }
    }

    // The push away from the inflictor (not for a player's own blows).
    if (inflictor && !(inflictor->flags2 & MF2_NODAMAGETHRUST) && (source == nullptr || source->player == nullptr) &&
        target->info->mass != 0)
    {
        // The push grows with damage and falls with mass: 10 damage on a mass of 100 gives
        // 12288000 / 100 = 122880, or 1.875 units per tic. The product wraps from 1748 damage on.
        angle_t angle = P_PointToAngle(inflictor->x, inflictor->y, target->x, target->y);
        // 32-bit arithmetic as recorded games expect: large blows wrap.
        int32_t thrust =
            static_cast<int32_t>(static_cast<uint32_t>(damage) * static_cast<uint32_t>((FRACUNIT >> 3) * 150)) /
            target->info->mass;
        // A light but deadly blow to something more than 64 units above the inflictor has an even
        // chance of pulling it towards the inflictor at four times the thrust, so that it topples
        // off its ledge.
        if (damage < 40 && damage > target->health && WrapSub(target->z, inflictor->z) > 64 * FRACUNIT
 && (P_Random() & 1))
        {
            angle += ANG180;
            thrust = static_cast<int32_t>(static_cast<uint32_t>(thrust) * 4u);
        }
        angle >>= ANGLETOFINESHIFT;
        target->momx = WrapAdd(target->momx, FixedMul(thrust, finecosine[angle]));
        target->momy = WrapAdd(target->momy, FixedMul(thrust, finesine[angle]));
    }

    if (player)
    {
        const int cls = ClassColumn(player);
        // The class's own protection and all armour points add up to the percentage of the damage
        // absorbed. With 40 in all, 30 damage loses 12 and 18 get through.
        fixed_t save = AutoArmorSave[cls];
        for (const fixed_t points : player->armor_points)
        {
            save = WrapAdd(save, points);
        }
        if (save)
        {
            if (save > 100 * FRACUNIT)
            {
                save = 100 * FRACUNIT;
            }
            for (int i = 0; i < NUMARMOR; ++i)
            {
                if (player->armor_points[i])
                {
                    // Wear follows the damage before absorption: 30 damage with an increment of 20
                    // costs 30 * 20 / 300 = 2 points. The protection was summed beforehand, so a
                    // piece destroyed here still counts for this blow.
                    player->armor_points[i] =
                        WrapSub(player->armor_points[i],
                                FixedDiv(FixedMul(damage << FRACBITS, ArmorIncrement[cls][i]), 300 * FRACUNIT));
                    if (player->armor_points[i] < 2 * FRACUNIT)
                    {
                        player->armor_points[i] = 0;
                    }
                }
            }
            fixed_t saved = FixedDiv(FixedMul(damage << FRACBITS, save), 100 * FRACUNIT);
            // The limit of twice the protection takes effect above 200 damage. With 40, a blow of
            // 300 would lose 120 but loses only 80.
            if (saved > WrapMul(save, 2))
            {
                saved = WrapMul(save, 2);

            }
            damage -= saved >> FRACBITS;
        }
        if (damage >= player->health && (gameskill == 0 || deathmatch) && !player->morph_tics)
        {
            // Asks for just enough to survive with one point: 45 damage at 20 health needs 26.
            // P_AutoUseHealth raises both copies of the health, so the two subtractions below
            // still agree.
            P_AutoUseHealth(player, WrapAdd(WrapSub(damage, player->health), 1));
        }
        player->health = WrapSub(player->health, damage);
        const int32_t floor = (player->cheats & CF_BUDDHA) ? 1 : 0;
        if (player->health < floor)
        {
            player->health = floor;
        }
        player->attacker = source;
        player->damage_count = WrapAdd(player->damage_count, damage);
        if (player->damage_count > 100)
        {
            player->damage_count = 100;
        }
        if (vis_smooth_palette && player->damage_count < 16)
        {
            player->damage_count = 16;
        }
    }

    target->health = WrapSub(target->health, damage);
    // Skips the whole death branch, so the player goes on to the pain and target handling with one
    // point of health.
    const bool kept_alive = player && (player->cheats & CF_BUDDHA) && target->health < 1;
    if (kept_alive)
    {
        target->health = 1;
    }
    else if (target->health <= 0)
    {
        if (inflictor)
        {
            if (inflictor->flags2 & MF2_FIREDAMAGE)
            {
                // An unmorphed player burns only from a blow of more than 25 that leaves health
                // above -50, while anything else killed by fire is marked. A blow of 30 that
                // leaves -10 burns the player.
                if (!player || player->morph_tics || (target->health > -50 && damage > 25))
                {
                    target->flags2 |= MF2_FIREDAMAGE;
                }
            }
            else if (inflictor->flags2 & MF2_ICEDAMAGE)
            {
                target->flags2 |= MF2_ICEDAMAGE;
            }
        }
        if (source && source->type == MT_MINOTAUR)
        {
            // A servant's kill is its summoner's.
            mobj_t *master = SpecialMobj(source->special1);
            // The last test makes sure that the summoner's body is still the one the player
            // controls.
            if (master != nullptr && master->player && master->player->mo == master)
            {
                source = master;
            }
        }
        // The source may by now be the summoner, so a servant's kill goes by the weapon its
        // summoner holds.
        if (source && source->player && source->player->ready_weapon == 3)
        {
            target->health = -5000;  // the fourth weapon always gives the extreme death
        }
        P_KillMobj(source, target);
        return;
    }

    // The random number is drawn before the flag is tested, so every survivor uses one. Swapping
    // the tests would change the random sequence that recorded games rely on.
    if (P_Random() < target->info->pain_chance && !(target->flags & MF_SKULLFLY))
    {
        if (inflictor && (inflictor->type == MT_LIGHTNING_FLOOR || inflictor->type == MT_LIGHTNING_ZAP))
        {
            if (P_Random() < 96)
            {
                target->flags |= MF_JUSTHIT;
                P_SetMobjState(target, target->info->pain_state);
            }
            else
            {
                target->frame |= FF_FULLBRIGHT;
                if ((target->flags & MF_COUNTKILL) && P_Random() < 128)
                {
                    PuppyBeat(target);
                }
            }
        }
        else
        {
            target->flags |= MF_JUSTHIT;
            P_SetMobjState(target, target->info->pain_state);
            if (inflictor && inflictor->type == MT_POISONCLOUD && (target->flags & MF_COUNTKILL) &&
                P_Random() < 128)
            {
                PuppyBeat(target);
            }
        }
    }

    target->reaction_time = 0;
    const bool centaur_pair =
        source && ((target->type == MT_CENTAUR && source->type == MT_CENTAURLEADER) ||
                   (target->type == MT_CENTAURLEADER && source->type == MT_CENTAUR));
    // The victim turns on its attacker only when its threshold has run out, and never on a boss. A
    // victim still in its spawn state is also woken into its see state.
    if (!target->threshold && source && !(source->flags2 & MF2_BOSS) && target->type != MT_MINOTAUR &&
        target->type != MT_BISHOP && !centaur_pair)
    {
        target->target = source;
        target->threshold = BASETHRESHOLD;
        if (target->state == &states[target->info->spawn_state] && target->info->see_state != S_NULL)
        {
            P_SetMobjState(target, target->info->see_state);
        }
    }
}

// Takes poison straight from the health, past armour, push and retaliation. It repeats the checks
// for invulnerability, the easiest skill and automatic healing because it does not pass through
// P_DamageMobj, and calls P_KillMobj itself.
void P_PoisonDamage(player_t *player, mobj_t *source, int32_t damage, bool play_pain_sound)
{
    mobj_t *target = player->mo;
    if (target == nullptr || target->health <= 0 || (target->flags2 & MF2_INVULNERABLE) || Invulnerable(player))
    {
        return;
    }
    if (gameskill == 0)
    {
        damage >>= 1;
    }
    if (damage >= player->health && (gameskill == 0 || deathmatch) && !player->morph_tics)
    {
        P_AutoUseHealth(player, damage - player->health + 1);
    }
    player->health = WrapSub(player->health, damage);
    if (player->health < 0)
    {
        player->health = 0;
    }
    player->attacker = source;
    target->health = WrapSub(target->health, damage);
    if (target->health <= 0)
    {
        target->special1 = damage;
        if (source && !player->morph_tics)
        {
            if ((source->flags2 & MF2_FIREDAMAGE) && damage > 25 && target->health > -50)
            {
                target->flags2 |= MF2_FIREDAMAGE;
            }
            if (source->flags2 & MF2_ICEDAMAGE)
            {
                target->flags2 |= MF2_ICEDAMAGE;
            }
        }
        P_KillMobj(source, target);
        return;
    }
    // The pain state is shown at most once in 64 tics, and only when the caller asks for it.
    if (!(leveltime & 63) && play_pain_sound)
    {
        P_SetMobjState(target, target->info->pain_state);
    }
}

void P_FallingDamage(player_t *player)
{
    mobj_t *mo = player->mo;
    if (mo == nullptr)
    {
        return;
    }
    const fixed_t mom = std::abs(mo->momz);
    if (mom >= 63 * FRACUNIT)
    {
        P_DamageMobj(mo, nullptr, nullptr, TELEFRAG_DAMAGE);
        return;
    }
    // Damage grows with the square of the speed. At 35 units per tic dist is about 24.3, its
    // square over ten is 59, and 59 - 24 leaves 35. At 23 the result is 1 and slower landings give
    // zero or less, so this is meant for fast falls.
    const fixed_t dist = FixedMul(mom, 16 * FRACUNIT / 23);
    int32_t damage = ((FixedMul(dist, dist) / 10) >> FRACBITS) - 24;
    // Below 39 units per tic a fall of 35 damage at 30 health is cut to 29. A player with exactly
    // 1 health is exempt and can die.
    if (mo->momz > -39 * FRACUNIT && damage > mo->health && mo->health != 1)
    {
        damage = mo->health - 1;  // a moderate fall never kills
    }
    S_StartSound(mo, sfx_PlayerLand);
    P_DamageMobj(mo, nullptr, nullptr, damage);
}

// Finds the two healing artifacts and spends them only if the stock covers the need; otherwise
// nothing is used. Type 2 is worth 25 points and serves only on the easiest skill, where it is
// tried first. Type 3 is worth 100.
void P_AutoUseHealth(player_t *player, int32_t need)
{
    int flask_slot = 0;
    int flasks = 0;
    int urn_slot = 0;
    int urns = 0;
    for (int i = 0; i < player->inventory_slots; ++i)
    {
        if (player->inventory[i].type == 2)
        {
            flask_slot = i;
            flasks = player->inventory[i].count;
        }
        else if (player->inventory[i].type == 3)
        {
            urn_slot = i;
            urns = player->inventory[i].count;
        }
    }
    if (gameskill == 0 && flasks * 25 >= need)
    {
        // Rounds up to whole flasks: a need of 26 gives (26 + 24) / 25 = 2, and exactly 25 gives
        // 1.
        for (int n = (need + 24) / 25; n > 0; --n)
        {
            player->health = WrapAdd(player->health, 25);
            P_PlayerRemoveArtifact(player, flask_slot);
        }
    }
    else if (urns * 100 >= need)
    {
        for (int n = (need + 99) / 100; n > 0; --n)
        {
            player->health = WrapAdd(player->health, 100);
            P_PlayerRemoveArtifact(player, urn_slot);
        }
    }
    else if (gameskill == 0 && urns * 100 + flasks * 25 >= need)
    {
        for (int n = (need + 24) / 25; n > 0; --n)
        {
            player->health = WrapAdd(player->health, 25);
            P_PlayerRemoveArtifact(player, flask_slot);
        }
    }
    if (player->mo)
    {
        // The callers subtract the damage from both copies of the health next, so the two must be
        // equal here.
        player->mo->health = player->health;
    }
}
