// Player artifacts and the inventory: using an artifact from a slot with
// the effect of each usable artifact (powers, healing, the healing radius,
// missiles, the porkalator's fan, flight, the blast, the thrown bomb or
// poison bag, mana, armour, the home teleport) and the puzzle items;
// taking artifacts out with the console player's cursor kept on its
// artifact; the banishment teleport to a random start.
// Depends on: the player record, the map objects and missile spawners,
// mana (p_inter), morphing, the puzzle trace, the status bar cursor and
// message slot, the starts of the level, teleporting, sound.

#include "p_artifacts.h"

#include <cstdio>

#include "d_player.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_inter.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_morph.h"
#include "p_setup.h"
#include "p_telept.h"
#include "p_tick.h"
#include "p_trace.h"
#include "sounds.h"

// Artifact numbers.
enum
{
    // Numbering starts at 1 because 0 stands for no artifact in the inventory slots and in
    // ready_artifact.
    arti_invulnerability = 1,
    arti_health,
    arti_superhealth,
    arti_healingradius,
    arti_summon,
    arti_torch,
    arti_egg,
    arti_fly,
    arti_blastradius,
    arti_poisonbag,
    arti_teleportother,
    arti_speed,
    arti_boostmana,
    arti_boostarmor,
    arti_teleport,
};

// Durations are in tics, 35 to the second: 30 seconds here, then 120, 60 and 45.
constexpr int32_t INVULNTICS = 1050;
constexpr int32_t INFRATICS = 4200;
constexpr int32_t FLIGHTTICS = 2100;
constexpr int32_t SPEEDTICS = 1575;
constexpr int32_t BLINKTHRESHOLD = 140;  // a power renews only below this
constexpr fixed_t HEAL_RADIUS_DIST = 255 * FRACUNIT;
constexpr fixed_t BLAST_RADIUS_DIST = 255 * FRACUNIT;
constexpr fixed_t BLAST_SPEED = 20 * FRACUNIT;
constexpr int32_t MAX_HEALTH = 100;

static bool IsConsole(const player_t *player);
static int32_t CursorType(const player_t *player);

// ---- Healing, armour and powers ----

// Raises health by amount up to the ceiling (lower for a pig); false when
// already there.
static bool Heal(player_t *player, int32_t amount)
{
    const int32_t max = player->morph_tics ? MAXMORPHHEALTH : MAX_HEALTH;
    if (player->health >= max)
    {
        return false;
    }
    // The addition may pass the ceiling and is then cut back: 90 plus 25 ends at 100, and still
    // counts as a success.
    player->health = WrapAdd(player->health, amount);
    if (player->health > max)
    {
        player->health = max;
    }
    // Health is held both in the player record and in the map object, and the two must agree.
    player->mo->health = player->health;
    return true;
}

// Adds the class's built-in armour to all worn pieces, in fixed point, so the result compares
// directly with the limits in BoostArmor and HealRadius.
static fixed_t ArmorTotal(const player_t *player, int cls)
{
    fixed_t total = AutoArmorSave[cls];
    for (fixed_t a : player->armor_points)
    {
        total += a;
    }
    return total;
}

// Any class number outside the regular ones uses column 4, so the armour tables are never indexed
// by an unchecked class.
static int ClassColumn(const player_t *player)
{
    return player->player_class >= 0 && player->player_class < NUMCLASSES ? player->player_class : 4;
}

static bool BoostArmor(player_t *player)
{
    const int cls = ClassColumn(player);
    const fixed_t total = ArmorTotal(player, cls);
    const fixed_t limit = ArmorMax[cls] * 5 * FRACUNIT;
    if (total >= limit)
    {
        return false;
    }
    player->armor_points[0] = WrapAdd(player->armor_points[0], 5 * FRACUNIT);
    // The total is not updated in the loop; 5 * i stands for what the earlier slots have just
    // received. With a limit of 100 and a total of 90, slot 0 makes it 95, slot 1 makes it 100,
    // and slot 2 gets nothing.
    for (int i = 1; i < NUMARMOR && total + 5 * i * FRACUNIT < limit; ++i)
    {
        player->armor_points[i] = WrapAdd(player->armor_points[i], 5 * FRACUNIT);
    }
    return true;
}

// A timed power: renewed only when little of it is left.
static bool GivePower(player_t *player, int power, int32_t tics)
{
    if (player->powers[power] > BLINKTHRESHOLD)
    {
        return false;
    }
    // Sets the full time rather than adding to what is left, so a power never runs longer than one
    // artifact's worth.
    player->powers[power] = tics;
    return true;
}

// Helps every living player within range, the user included. The kind of help follows the user's
// class, while limits follow the player being helped. Returns false if nobody gained anything, and
// the artifact is then kept.
static bool HealRadius(player_t *player)
{
    mobj_t *pmo = player->mo;
    bool effective = false;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The list holds thinkers of other kinds too, and the cast below is valid only for map
        // objects, so this test must come first.
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (!mo->player || mo->health <= 0)
        {
            continue;
        }
        if (P_AproxDistance(WrapSub(pmo->x, mo->x), WrapSub(pmo->y, mo->y)) > HEAL_RADIUS_DIST)
        {
            continue;
        }
        player_t *other = mo->player;
        bool helped = false;
        switch (player->player_class)
        {
        case PCLASS_FIGHTER:
        {
            const int cls = ClassColumn(other);
            if (ArmorTotal(other, cls) < ArmorMax[cls] * 5 * FRACUNIT)
            {
                other->armor_points[0] = WrapAdd(other->armor_points[0], 5 * FRACUNIT);
                helped = true;
            }
            break;
        }
        case PCLASS_CLERIC:
        {
            // Gives 50 to 99. The draw is made even for a player who turns out to need nothing, so
            // the random sequence does not depend on the outcome.
            const int32_t amount = 50 + (P_Random() % 50);
            helped = Heal(other, amount);
            break;
        }
        case PCLASS_MAGE:
        {
            const int32_t amount = 50 + (P_Random() % 50);
            // The second call runs only if the first is refused, so a player gets green mana here
            // only when no blue could be given.
            helped = P_GiveMana(other, MANA_BLUE, amount) || P_GiveMana(other, MANA_GREEN, amount);
            break;
        }
        default:
            break;
        }
        if (helped)
        {
            effective = true;
            S_StartSound(mo, sfx_MysticIncant);
        }
    }
    return effective;
}

// ---- The blast ----

static void BlastMobj(mobj_t *source, mobj_t *victim)
{
    // Missiles are thrown back like other things, except for the three ball types, which ignore
    // the blast altogether.
    if (victim->flags & MF_MISSILE)
    {
        if (victim->type >= MT_SORCBALL1 && victim->type <= MT_SORCBALL3)
        {
            return;
        }
        // Type 246 is turned only when it is tracking the one who blasts; type 259 is turned in
        // any case. Its old owner is read before being overwritten, and becomes the thing it
        // tracks.
        if (victim->type == 259 || (victim->type == 246 && SpecialMobj(victim->special1) == source))
        {
            // Turned back on whoever fired it.
            victim->special1 = MobjSpecial(victim->target);
            victim->target = source;
        }
    }
    // The victim flies straight away from the source. Its momentum is replaced, not added to, so
    // its earlier speed does not matter.
    const angle_t angle = P_PointToAngle(source->x, source->y, victim->x, victim->y);
    int an = angle >> ANGLETOFINESHIFT;
    victim->momx = FixedMul(BLAST_SPEED, finecosine[an]);
    victim->momy = FixedMul(BLAST_SPEED, finesine[an]);
    // The opposite direction, used to place the effect one unit outside the victim's radius on the
    // side facing the blast.
    an = P_PointToAngle(victim->x, victim->y, source->x, source->y) >> ANGLETOFINESHIFT;
    const fixed_t x = WrapAdd(victim->x, FixedMul(WrapAdd(victim->radius, FRACUNIT), finecosine[an]));
    const fixed_t y = WrapAdd(victim->y, FixedMul(WrapAdd(victim->radius, FRACUNIT), finesine[an]));
    const fixed_t z = WrapAdd(WrapSub(victim->z, victim->floor_clip), victim->height >> 1);
    mobj_t *effect = P_SpawnMobj(x, y, z, MT_BLASTEFFECT);
    effect->momx = victim->momx;
    effect->momy = victim->momy;
    if (victim->flags & MF_MISSILE)
    {
        victim->momz = 8 * FRACUNIT;
        effect->momz = victim->momz;
    }
    else
    {
        // A thing without mass is thrown as if it weighed 1.
        const int32_t mass = victim->info->mass > 0 ? victim->info->mass : 1;
        // Whole-number division: a mass of 100 rises at 10 units, 1000 at 1 unit, and anything
        // heavier is not lifted at all.
        victim->momz = (1000 / mass) << FRACBITS;
    }
    // Players are pushed but do not get the flags for a blasted slide.
    if (!victim->player)
    {
        victim->flags2 |= MF2_SLIDE | MF2_BLASTED;
    }
}

// Walks all map objects and throws back those that pass every filter. The user and bosses are left
// out first; the distance is tested last.
static void BlastRadius(player_t *player)
{
    mobj_t *pmo = player->mo;
    S_StartSound(pmo, sfx_BlastRadius);
    P_NoiseAlert(pmo, pmo);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mo = reinterpret_cast<mobj_t *>(t);
        if (mo == pmo || (mo->flags2 & MF2_BOSS))
        {
            continue;
        }
        // These skip only the next two tests, on life and kind. They can still be ruled out as
        // dormant, hidden or too far away.
        const bool always = mo->type == 79 || mo->type == 246 || (mo->flags & MF_FROZENCORPSE);
        if (!always)
        {
            if ((mo->flags & MF_COUNTKILL) && mo->health <= 0)
            {
                continue;
            }
            // Scenery goes untouched: what is neither a monster, a player nor a missile.
            if (!(mo->flags & MF_COUNTKILL) && !mo->player && !(mo->flags & MF_MISSILE))
            {
                continue;
            }
        }
        if (mo->flags2 & MF2_DORMANT)
        {
            continue;
        }
        if (mo->type == 302 && (mo->flags2 & MF2_DONTDRAW))
        {
            continue;
        }
        if (mo->type == 86 || mo->type == 87 || mo->type == 315 || mo->type == 316)
        {
            continue;
        }
        if (P_AproxDistance(WrapSub(pmo->x, mo->x), WrapSub(pmo->y, mo->y)) > BLAST_RADIUS_DIST)
        {
            continue;
        }
        BlastMobj(pmo, mo);
    }
}

// ---- Missiles and bombs ----

static void ThrowBomb(player_t *player)
{
    mobj_t *pmo = player->mo;
    mobj_t *mo = P_SpawnMobj(pmo->x, pmo->y, WrapAdd(WrapSub(pmo->z, pmo->floor_clip), 35 * FRACUNIT), 80);
    // Scatters the throw by -4 to 3 steps of about 1.4 degrees.
    mo->angle = pmo->angle + (static_cast<angle_t>((P_Random() & 7) - 4) << 24);
    // Each step of look_dir is worth a sixteenth of a unit, so looking up by 32 adds 2 units both
    // to the upward speed and to the starting height.
    mo->momz = WrapAdd(4 * FRACUNIT, WrapMul(player->look_dir, 4096));
    mo->z = WrapAdd(mo->z, WrapMul(player->look_dir, 4096));
    // While this freeze is on, the bomb gets no forward speed of its own, only its lift and half
    // the thrower's momentum.
    if (!xom_freeze)
    {
        const int an = mo->angle >> ANGLETOFINESHIFT;
        mo->momx = WrapAdd(mo->momx, FixedMul(mo->info->speed, finecosine[an]));
        mo->momy = WrapAdd(mo->momy, FixedMul(mo->info->speed, finesine[an]));
    }
    // Must come before the half-step below, which uses the finished momentum.
    mo->momx = WrapAdd(mo->momx, pmo->momx >> 1);
    mo->momy = WrapAdd(mo->momy, pmo->momy >> 1);
    mo->target = pmo;
    mo->tics -= P_Random() & 3;
    // The half-step launch check: a blocked bomb goes off at once.
    mo->x = WrapAdd(mo->x, mo->momx >> 1);
    mo->y = WrapAdd(mo->y, mo->momy >> 1);
    mo->z = WrapAdd(mo->z, mo->momz >> 1);
    if (!P_TryMove(mo, mo->x, mo->y))
    {
        P_ExplodeMissile(mo);
    }
}

static void DropPoison(player_t *player, int32_t type)
{
    mobj_t *pmo = player->mo;
    const int an = pmo->angle >> ANGLETOFINESHIFT;
    mobj_t *mo = P_SpawnMobj(WrapAdd(pmo->x, 16 * finecosine[an]), WrapAdd(pmo->y, 24 * finesine[an]),
                             WrapAdd(WrapSub(pmo->z, pmo->floor_clip), 8 * FRACUNIT), type);

    // Records the player as the owner; A_PoisonBagInit hands the target of its bag on to the cloud
    // in the same way.
    mo->target = pmo;
}

// Fires five shots: one straight ahead, and others 7.5 and 15 degrees to each side, since
// 0x5555555 is a 48th of the full circle.
static void Porkalator(mobj_t *pmo)
{
    P_SpawnPlayerMissile(pmo, MT_EGGFX);
    P_SPMAngle(pmo, MT_EGGFX, pmo->angle - 0x5555555);
    P_SPMAngle(pmo, MT_EGGFX, pmo->angle + 0x5555555);
    P_SPMAngle(pmo, MT_EGGFX, pmo->angle - 0xAAAAAAA);
    P_SPMAngle(pmo, MT_EGGFX, pmo->angle + 0xAAAAAAA);
}

// ---- Teleports ----

static void TeleportHome(player_t *player)
{
    // Without deathmatch, every player goes to the first player's start, whichever player used the
    // artifact.
    const mapthing_t *dest = &playerstarts[0][0];
    const int starts = static_cast<int>(deathmatch_p - deathmatchstarts);
    // A deathmatch level without deathmatch starts sends the player to
    // the first start rather than dividing by zero.
    if (deathmatch && starts > 0)
    {
        dest = &deathmatchstarts[P_Random() % starts];
    }
    // Start positions are whole map units and are shifted to fixed point. The angle is rounded
    // down to a multiple of 45 degrees: 100 becomes 90.
    P_Teleport(player->mo, dest->x << FRACBITS, dest->y << FRACBITS, ANG45 * static_cast<angle_t>(dest->angle / 45),
               true);
    // Done after the move, so the player changes back at the destination and not where the
    // artifact was used.
    if (player->morph_tics)
    {
        P_UndoPlayerMorph(player);
    }
}

// ---- Use ----

bool P_UseArtifact(player_t *player, int32_t type)
{
    // The return value says whether the artifact is spent: P_PlayerUseArtifact takes one out on
    // true and keeps it on false. A case must therefore not return false after it has had an
    // effect.
    mobj_t *pmo = player->mo;
    switch (type)
    {
    case arti_invulnerability:
        // A refusal returns before the flags are touched, so they are set only together with a
        // fresh timer.
        if (!GivePower(player, pw_invulnerability, INVULNTICS))
        {
            return false;
        }
        pmo->flags2 |= MF2_INVULNERABLE;
        if (player->player_class == PCLASS_MAGE)
        {
            pmo->flags2 |= MF2_REFLECTIVE;
        }
        return true;
    case arti_health:
        return Heal(player, 25);
    case arti_superhealth:
        return Heal(player, 100);
    case arti_healingradius:
        return HealRadius(player);
    case arti_summon:
    {
        mobj_t *mo = P_SpawnPlayerMissile(pmo, MT_SUMMON_FX);
        // The spawner may return null; the artifact is used up even then.
        if (mo)
        {
            mo->target = pmo;
            // A_Summon reads this reference to find the master of the minotaur.
            mo->special1 = MobjSpecial(pmo);
            mo->momz = 5 * FRACUNIT;
        }
        return true;
    }
    case arti_torch:
        return GivePower(player, pw_infrared, INFRATICS);
    case arti_egg:
        Porkalator(pmo);
        return true;
    case arti_fly:
        if (!GivePower(player, pw_flight, FLIGHTTICS))
        {
            return false;
        }
        pmo->flags |= MF_NOGRAVITY;
        pmo->flags2 |= MF2_FLY;
        // Gives an upward start only to a player on the floor; one already in the air keeps the
        // present height.
        if (pmo->z <= pmo->floor_z)
        {
            player->fly_height = 10;
        }
        if (pmo->momz <= -35 * FRACUNIT)
        {
            // Stops the falling scream.
            S_StopOriginSounds(pmo);
        }
        return true;
    case arti_blastradius:
        BlastRadius(player);
        return true;
    case arti_poisonbag:
        // Clerics and mages each drop their own type; every other class throws the bomb.
        if (player->player_class == PCLASS_CLERIC)
        {
            DropPoison(player, 78);
        }
        else if (player->player_class == PCLASS_MAGE)
        {
            DropPoison(player, 75);
        }
        else
        {
            ThrowBomb(player);
        }
        return true;
    case arti_teleportother:
    {
        mobj_t *mo = P_SpawnPlayerMissile(pmo, MT_TELOTHER_FX1);
        if (mo)
        {
            mo->target = pmo;
        }
        return true;
    }
    case arti_speed:
        return GivePower(player, pw_speed, SPEEDTICS);
    case arti_boostmana:
        // When blue is accepted, green is given as well and its result ignored. When blue is
        // refused, green alone decides, so the artifact is kept only if neither could be given.
        if (!P_GiveMana(player, MANA_BLUE, MAX_MANA))
        {
            return P_GiveMana(player, MANA_GREEN, MAX_MANA);
        }
        P_GiveMana(player, MANA_GREEN, MAX_MANA);
        return true;
    case arti_boostarmor:
        return BoostArmor(player);
    case arti_teleport:
        TeleportHome(player);
        return true;
    default:
        break;
    }
    if (type >= ARTI_FIRSTPUZZITEM && type < NUMARTIFACTS)
    {
        if (P_PuzzleItemTrace(player, type))
        {
            return true;
        }
        // The message appears only for a puzzle item that found nothing to act on, and not while
        // another message is locked.
        if (!player->message_lock && msg_show)
        {
            snprintf(player->message, MESSAGE_SIZE, "%s", "YOU CANNOT USE THIS HERE");
            player->message_tics = 700;
            player->message_style = 1;
        }
        return false;
    }
    return false;
}

// Looks up the first slot of this type, tries it once and returns. Going on with the loop would be
// wrong after a success, because removal can shift the slots.
void P_PlayerUseArtifact(player_t *player, int32_t type)
{
    for (int i = 0; i < player->inventory_slots; ++i)
    {
        if (player->inventory[i].type != type)
        {
            continue;
        }
        if (P_UseArtifact(player, type))
        {
            P_PlayerRemoveArtifact(player, i);
            if (IsConsole(player))
            {
                S_StartSound(nullptr, type < ARTI_FIRSTPUZZITEM ? sfx_UseArtifact : sfx_PuzzleSuccess);
                ArtifactFlash = 4;
            }
        }
        else if (type < ARTI_FIRSTPUZZITEM && IsConsole(player))
        {
            // A failed use moves the cursor one slot left.
            --inv_ptr;
            // inv_ptr is the slot and curpos its box on screen, 0 to 6. The box moves only when
            // the new slot is below 6: from slot 9 in box 6 the cursor goes to slot 8, still in
            // box 6, while slot 3 in box 3 becomes slot 2 in box 2.
            if (inv_ptr < 6 && --curpos < 0)
            {
                curpos = 0;
            }
            // Stepping left from slot 0 wraps to the last one; with ten slots that is slot 9 in
            // box 6.
            if (inv_ptr < 0)
            {
                inv_ptr = player->inventory_slots - 1;
                curpos = inv_ptr < 6 ? inv_ptr : 6;
            }
            player->ready_artifact = CursorType(player);
        }
        return;
    }
}

static bool IsConsole(const player_t *player)
{
    return player == &players[consoleplayer];
}

// Returns 0, no artifact, when the cursor is outside the slot array.
static int32_t CursorType(const player_t *player)
{
    return inv_ptr >= 0 && inv_ptr < NUMINVENTORYSLOTS ? player->inventory[inv_ptr].type : 0;
}

void P_PlayerRemoveArtifact(player_t *player, int slot)
{
    if (slot < 0 || slot >= player->inventory_slots)
    {
        return;
    }
    // Two counts fall together: the total carried, and the stack in this slot. The slot itself
    // goes only when its stack reaches zero.
    WrapDecrement(player->artifact_count);
    if (WrapDecrement(player->inventory[slot].count) == 0)
    {
        player->ready_artifact = 0;
        // Clearing the type matters when this was the last slot: the shift below then copies
        // nothing, and a cursor resting there must read 0.
        player->inventory[slot].type = 0;
        for (int i = slot + 1; i < player->inventory_slots; ++i)
        {
            player->inventory[i - 1] = player->inventory[i];
        }
        --player->inventory_slots;
        if (IsConsole(player))
        {
            // Everything right of the gap has moved one to the left, so the cursor follows: with
            // the cursor on slot 3 and slot 1 removed, slot 2 now holds the same artifact. If the
            // cursor's own slot went, it moves to the left neighbour.
            if (slot <= inv_ptr)
            {
                --inv_ptr;
                if (inv_ptr < 6 && --curpos < 0)
                {
                    curpos = 0;
                }
            }
            // An emptied inventory gives -1 here, which the next test turns into 0.
            if (inv_ptr >= player->inventory_slots)
            {
                inv_ptr = player->inventory_slots - 1;
            }
            if (inv_ptr < 0)
            {
                inv_ptr = 0;
            }
        }
    }
    if (IsConsole(player))
    {
        player->ready_artifact = CursorType(player);
    }
}

// The start a banished thing is sent to: a random deathmatch start, else
// one of the first starts of the players in the game. Null when there is
// none to choose from (the thing then stays where it is).
static const mapthing_t *RandomStart()
{
    const int dm = static_cast<int>(deathmatch_p - deathmatchstarts);
    if (dm > 0)
    {
        return &deathmatchstarts[P_Random() % dm];
    }
    // Only the number of players in the game counts, not which ones they are: with players 0 and 3
    // the choice is between starts 0 and 1.
    int n = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        n += playeringame[i] != 0;
    }
    if (n == 0)
    {
        return nullptr;
    }
    return &playerstarts[0][P_Random() % n];
}

// With no start to choose from, the victim is left alone. Otherwise it arrives with the start's
// angle rounded down to 45-degree steps, as in TeleportHome.
void P_TeleportToDeathmatchStarts(mobj_t *victim)
{
    const mapthing_t *start = RandomStart();
    if (start)
    {
        P_Teleport(victim, start->x << FRACBITS, start->y << FRACBITS,
                   ANG45 * static_cast<angle_t>(start->angle / 45), true);
    }
}
