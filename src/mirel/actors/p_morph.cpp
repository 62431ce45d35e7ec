// Morphing into the pig: players turned into a pig body with the snout
// as weapon and back into their class body when there is room, monsters
// turned into a pig monster, and the snout's bite.
// Depends on: the map objects, the weapon framework (p_pspr), the aim
// and hitscan traces, position checks, the thing-id list, the player
// record, sound.

#include "p_morph.h"

#include <cstring>

#include "d_player.h"
#include "i_system.h"
#include "m_random.h"
#include "p_action.h"
#include "p_game.h"
#include "p_trace.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_tid.h"
#include "sounds.h"

// Swaps one map object for another while carrying over what must survive the change. Each morph
// copies the old body's values into locals, puts that body into S_FREETARGMOBJ, and spawns the
// replacement at the same spot with a teleport fog. The pig's special fields hold the way back: a
// player's pig keeps the weapon number in special1, a monster's pig keeps its old type in special2
// and a time in special1. For players, the player record and the body point at each other, so both
// links are renewed with each swap.
constexpr fixed_t TELEFOGHEIGHT = 32 * FRACUNIT;
constexpr int32_t S_SNOUTREADY_STATE = 1547;
constexpr fixed_t MELEERANGE = 64 * FRACUNIT;

// Whether a freshly spawned thing fits where it stands (items ignored).
static bool TestMobjLocation(mobj_t *mobj)
{
    // The pickup flag is off during the check so that testing a spot cannot collect what lies
    // there; the full flags return whatever the result.
    const uint32_t flags = mobj->flags;
    mobj->flags &= ~MF_PICKUP;
    const bool fits = P_CheckPosition(mobj, mobj->x, mobj->y);
    mobj->flags = flags;
    // The position check alone does not settle the height, so the thing must also stand between
    // its floor and ceiling.
    return fits && mobj->z >= mobj->floor_z && WrapAdd(mobj->z, mobj->height) <= mobj->ceiling_z;

}

static void Fog(fixed_t x, fixed_t y, fixed_t z)
{
    mobj_t *fog = P_SpawnMobj(x, y, z, MT_TFOG);
    S_StartSound(fog, sfx_Teleport);
}

bool P_MorphPlayer(player_t *player)
{
    // A nonzero morph_tics marks a player who is already a pig; morphing again would overwrite the
    // stored weapon with the snout's number.
    if (player->powers[pw_invulnerability] || player->morph_tics)
    {
        return false;
    }
    mobj_t *pmo = player->mo;
    const fixed_t x = pmo->x;
    const fixed_t y = pmo->y;
    const fixed_t z = pmo->z;
    const angle_t angle = pmo->angle;
    const uint32_t old_flags2 = pmo->flags2;
    // The position, angle and flags were read above because the old body is given up from here on.
    P_SetMobjState(pmo, S_FREETARGMOBJ);
    Fog(x, y, z + TELEFOGHEIGHT);
    mobj_t *beast = P_SpawnMobj(x, y, z, MT_PIGPLAYER);
    // P_UndoPlayerMorph reads the weapon back from here, since ready_weapon is reset to 0 below.
    beast->special1 = player->ready_weapon;
    beast->angle = angle;
    beast->player = player;
    // Health is held both in the player record and in the body, and the two must agree.
    player->health = beast->health = MAXMORPHHEALTH;
    player->mo = beast;
    player->player_class = PCLASS_PIG;
    for (fixed_t &armor : player->armor_points)
    {
        armor = 0;
    }
    if (old_flags2 & MF2_FLY)
    {
        beast->flags2 |= MF2_FLY;
    }
    player->morph_tics = MORPHTICS;
    player->pending_weapon = WP_NOCHANGE;
    // The snout starts at full height in its ready state, with no raising. P_SetPsprite runs state
    // actions at once, so the class, body and weapon are set before it is called.
    player->psprites[ps_weapon].sy = WEAPONTOP;
    player->ready_weapon = 0;
    P_SetPsprite(player, ps_weapon, S_SNOUTREADY_STATE);
    return true;
}

bool P_UndoPlayerMorph(player_t *player)
{
    mobj_t *pmo = player->mo;
    const fixed_t x = pmo->x;
    const fixed_t y = pmo->y;
    const fixed_t z = pmo->z;
    const angle_t angle = pmo->angle;
    const intptr_t weapon = pmo->special1;
    const uint32_t old_flags = pmo->flags;
    const uint32_t old_flags2 = pmo->flags2;
    const int32_t old_beast = pmo->type;
    P_SetMobjState(pmo, S_FREETARGMOBJ);
    // The player's number comes from its place in the players array, so the pointer must be an
    // element of that array.
    const int n = static_cast<int>(player - players);
    int32_t type;
    // PlayerClass still holds the class from before the morph, while player_class says pig until
    // the return succeeds.
    switch (PlayerClass[n])
    {
    case PCLASS_FIGHTER:
        type = MT_PLAYER_FIGHTER;
        break;
    case PCLASS_CLERIC:
        type = MT_PLAYER_CLERIC;
        break;
    case PCLASS_MAGE:
        type = MT_PLAYER_MAGE;
        break;
    default:
        I_Error("P_UndoPlayerMorph:  Unknown player class %d\n", player->player_class);
    }
    // The class body has to exist before its fit can be tested; the pig has already left its
    // normal state by then.
    mobj_t *mo = P_SpawnMobj(x, y, z, type);
    if (!TestMobjLocation(mo))
    {
        // No room: the pig comes back and tries again later.
        P_RemoveMobj(mo);
        mo = P_SpawnMobj(x, y, z, old_beast);
        mo->angle = angle;
        mo->health = player->health;
        mo->special1 = weapon;
        mo->player = player;
        // Both flag words are restored whole, so flight and other flags of the former pig survive
        // a failed return. The weapon number goes back into special1 for the next try.
        mo->flags = old_flags;
        mo->flags2 = old_flags2;
        player->mo = mo;
        player->morph_tics = MORPH_RETRY_TICS;
        return false;
    }
    if (PlayerClass[n] == PCLASS_FIGHTER)
    {
        // The fighter's colours swap with those of the third player.
        if (n == 0)
        {
            // For fighters, player 0 gets translation 2, player 2 gets none, and players 1 and 3
            // keep their own number. Other classes use the player number directly.
            mo->flags |= 2u << MF_TRANSSHIFT;
        }
        else if (n != 2)
        {
            mo->flags |= static_cast<uint32_t>(n) << MF_TRANSSHIFT;
        }
    }
    else if (n != 0)
    {
        mo->flags |= static_cast<uint32_t>(n) << MF_TRANSSHIFT;
    }
    mo->angle = angle;
    mo->player = player;
    mo->reaction_time = 18;
    if (old_flags2 & MF2_FLY)
    {
        mo->flags2 |= MF2_FLY;
        mo->flags |= MF_NOGRAVITY;
    }
    player->morph_tics = 0;
    player->health = mo->health = 100;
    player->mo = mo;
    player->player_class = PlayerClass[n];
    const int an = angle >> ANGLETOFINESHIFT;
    // The sine tables hold fixed-point fractions, so twenty times an entry puts the fog 20 map
    // units ahead of the player.
    Fog(x + 20 * finecosine[an], y + 20 * finesine[an], z + TELEFOGHEIGHT);
    player->pending_weapon = WP_NOCHANGE;
    // The stored number came through a general-purpose field, so one outside the weapon table
    // falls back to weapon 0 before it is used as an index.
    player->ready_weapon = weapon >= 0 && weapon < NUMWEAPONS ? static_cast<int32_t>(weapon) : 0;
    pspdef_t *psp = &player->psprites[ps_weapon];
    psp->sy = WEAPONBOTTOM;
    // The column is picked by player_class, which must already be the restored class here;
    // otherwise the snout would be raised.
    P_SetPsprite(player, ps_weapon, WeaponInfo[player->ready_weapon][player->player_class].upstate);
    return true;
}

bool P_MorphMonster(mobj_t *actor)
{
    // Player bodies, things that do not count as kills and bosses stay as they are; the switch
    // below also refuses pigs and the three class bosses.
    if (actor->player || !(actor->flags & MF_COUNTKILL) || (actor->flags2 & MF2_BOSS))
    {
        return false;
    }
    switch (actor->type)
    {
    case MT_PIG:
    case MT_FIGHTER_BOSS:
    case MT_CLERIC_BOSS:
    case MT_MAGE_BOSS:
        return false;
    default:
        break;
    }
    const fixed_t x = actor->x;
    const fixed_t y = actor->y;
    const fixed_t z = actor->z;
    const angle_t angle = actor->angle;
    mobj_t *target = actor->target;
    const int16_t tid = actor->tid;
    const uint8_t special = actor->special;
    uint8_t args[5];
    for (int i = 0; i < 5; ++i)
    {
        args[i] = actor->args[i];
    }
    const uint32_t ghost = actor->flags & MF_SHADOW;
    const int32_t old_type = actor->type;
    mobj_t *master = SpecialMobj(actor->special1);

    // The old body leaves the thing-id list before the pig enters it under the same number, so
    // scripts that look up the id find the pig.
    P_TakeMobjOutOfTIDList(actor);
    P_SetMobjState(actor, S_FREETARGMOBJ);
    Fog(x, y, z + TELEFOGHEIGHT);
    mobj_t *pig = P_SpawnMobj(x, y, z, MT_PIG);
    pig->special2 = old_type;
    // The time is 1400 plus a random draw, so monsters morphed together need not share the same
    // value.
    pig->special1 = MORPHTICS + P_Random();
    pig->flags |= ghost;
    pig->target = target;
    pig->angle = angle;
    pig->tid = tid;
    pig->special = special;
    if (tid != 0)
    {
        P_InsertMobjIntoTIDList(pig, tid);
    }
    for (int i = 0; i < 5; ++i)
    {
        pig->args[i] = args[i];
    }
    if (old_type == MT_MINOTAUR && master && master->health > 0 && master->player)
    {
        // The servant's master loses the power unless another servant of
        // theirs is still about.
        bool other = false;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            // The thinker list mixes several kinds of object; only those run by P_MobjThinker may
            // be read as map objects.
            if (t->function != P_MobjThinker)
            {
                continue;
            }
            const mobj_t *mo = reinterpret_cast<const mobj_t *>(t);
            int32_t start;
            // The servant's starting tic is packed into its first four argument bytes, and copying
            // them avoids a misaligned read.
            std::memcpy(&start, mo->args, sizeof start);
            // Another servant counts only while it is alive, has the same master and is younger
            // than 875 tics. At level time 1000, one started at 200 counts and one started at 100
            // does not. The actor itself is skipped because it may still be in the list.
            if (mo->type == MT_MINOTAUR && mo != actor && mo->health > 0 && (mo->flags & MF_COUNTKILL) &&
                !(mo->flags & MF_CORPSE) && SpecialMobj(mo->special1) == master &&
                static_cast<uint32_t>(leveltime) - static_cast<uint32_t>(start) < 875)
            {
                other = true;
                break;
            }
        }
        if (!other)
        {
            master->player->powers[pw_minotaur] = 0;
        }
    }
    return true;
}

void A_SnoutAttack(mobj_t *, player_t *player, pspdef_t *)
{
    mobj_t *pmo = player->mo;
    // Damage is 3 to 6.
    const int32_t damage = 3 + (P_Random() & 3);
    const angle_t angle = pmo->angle;
    PuffType = 269;
    // Cleared first, so that a value found after the attack must come from this bite.
    PuffSpawned = nullptr;
    const fixed_t slope = P_AimLineAttack(pmo, angle, MELEERANGE);
    P_LineAttack(pmo, angle, MELEERANGE, slope, damage);
    const bool hit = linetarget != nullptr;
    S_StartSound(pmo, (P_Random() & 1) ? sfx_PigActive2 : sfx_PigActive1);
    if (hit)
    {
        // AdjustPlayerAngle reads linetarget without a check, so it is called only when there is a
        // target.
        AdjustPlayerAngle(pmo);
        if (PuffSpawned)
        {
            S_StartSound(pmo, sfx_PigAttack);
        }
    }
}
