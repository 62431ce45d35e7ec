// Pickups: what a player's body gets from touching a pick-up item, chosen
// by the item's sprite (mana, the crystal vial, armour, keys, artifacts,
// puzzle items, class weapons and the pieces of the fourth weapon), the
// mana grant, and the actions that bring back items hidden for respawning
// in deathmatch.
// Depends on: the player and map-object records, the weapon table and
// weapon sprites, the line specials, the message slot, the status bar's
// inventory cursor, sound, the game mode and skill.

#include "p_inter.h"

#include "d_player.h"
#include "i_system.h"
#include "p_action.h"
#include "p_game.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_render.h"
#include "p_spec.h"
#include "sounds.h"

namespace
{

// The bonus flash a pickup adds, and the cap a weapon pickup keeps to.
constexpr int32_t BONUSADD = 6;
constexpr int32_t MAX_WEAPON_BONUS = 140;

// Health limits of the crystal vial: whole and morphed.
constexpr int32_t MAXHEALTH = 100;
constexpr int32_t MAXMORPHHEALTH = 30;

// Status bar cursor: the last visible position.
constexpr int INV_LAST_POS = 6;

constexpr const char *weaponPieceText[NUMCLASSES_PLAYABLE] = {
    "SEGMENT OF QUIETUS",
    "SEGMENT OF WRAITHVERGE",
    "SEGMENT OF BLOODSCOURGE",
};
constexpr const char *fourthWeaponText[NUMCLASSES_PLAYABLE] = {
    "QUIETUS ASSEMBLED",
    "WRAITHVERGE ASSEMBLED",
    "BLOODSCOURGE ASSEMBLED",
};

// The piece bits a piece gives in co-operative play, where the weapon
// stays in the world: the first piece completes the set.
int32_t PieceValueTrans(int32_t piece)
{
    switch (piece)
    {
    case 1:
        return 7;
    case 2:
        return 6;
    default:
        return 4;
    }
}

bool Cooperative()
{
    return netgame && !deathmatch;
}

int ClassColumn(const player_t *player)
{
    return player->player_class >= 0 && player->player_class < NUMCLASSES ? player->player_class : NUMCLASSES - 1;
}

// A pickup sound for the player: no origin, or the body while the
// spectator camera is on (its view is elsewhere).
void PickupSound(player_t *player, int sound)
{
    S_StartSound(xom_spectating ? player->mo : nullptr, sound);
}

void ConsolePickupSound(player_t *player, int sound)
{
    if (player == &players[consoleplayer])
    {
        PickupSound(player, sound);
    }
}

// Runs the item's line special, once.
void RunItemSpecial(mobj_t *item, mobj_t *activator)
{
    if (item->special)
    {
        P_ExecuteLineSpecial(item->special, item->args, nullptr, 0, activator);
        item->special = 0;
    }
}

// In deathmatch a placed item waits hidden and comes back; a dropped one,
// or any item outside deathmatch, is gone.
void HideOrRemove(mobj_t *item)
{
    if (deathmatch && !(item->flags2 & MF2_DROPPED))
    {
        item->flags &= ~MF_SPECIAL;
        item->flags2 |= MF2_DONTDRAW;
        P_SetMobjState(item, S_HIDESPECIAL1);
    }
    else
    {
        P_RemoveMobj(item);
    }
}

// The ending of items, armour, mana and single-player keys.
void ItemTaken(player_t *player, mobj_t *item, mobj_t *toucher, int sound)
{
    RunItemSpecial(item, toucher);
    HideOrRemove(item);
    player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);
    ConsolePickupSound(player, sound);
}

void TryPickupWeapon(player_t *player, int32_t cls, int32_t weapon, mobj_t *thing, const char *message)
{
    const int kind = weapon == 1 ? MANA_BLUE : MANA_GREEN;
    bool remove = true;
    if (player->player_class != cls)
    {
        // Another class's weapon is only its mana, and none in co-operative
        // play, where the weapon waits for its own class.
        if (Cooperative() || !P_GiveMana(player, kind, 25))
        {
            return;
        }
    }
    else if (Cooperative())
    {
        // Each player takes the weapon once; it stays for the others.
        if (player->weapon_owned[weapon])
        {
            return;
        }
        player->weapon_owned[weapon] = 1;
        P_GiveMana(player, kind, 25);
        player->pending_weapon = weapon;
        remove = false;
    }
    else
    {
        const bool gave_mana = P_GiveMana(player, kind, 25);
        bool gave_weapon = false;
        if (!player->weapon_owned[weapon])
        {
            gave_weapon = true;
            player->weapon_owned[weapon] = 1;
            if (weapon > player->ready_weapon)
            {
                player->pending_weapon = weapon;
            }
        }
        if (!gave_mana && !gave_weapon)
        {
            return;
        }
    }

    CT_SetMessage(player, message);
    RunItemSpecial(thing, player->mo);
    if (remove)
    {
        HideOrRemove(thing);
    }
    player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);
    if (player->bonus_count > MAX_WEAPON_BONUS)
    {
        player->bonus_count = MAX_WEAPON_BONUS;
    }
    ConsolePickupSound(player, sfx_PickupWeapon);
}

void TryPickupWeaponPiece(player_t *player, int32_t cls, int32_t piece, mobj_t *thing)
{
    bool remove = true;
    bool record = true;
    if (player->player_class != cls)
    {
        // Another class's piece gives mana only.
        if (Cooperative())
        {
            return;
        }
        record = false;
        const bool blue = P_GiveMana(player, MANA_BLUE, 20);
        const bool green = P_GiveMana(player, MANA_GREEN, 20);
        if (!blue && !green)
        {
            return;
        }
    }
    else if (Cooperative())
    {
        if (player->pieces & piece)
        {
            return;
        }
        piece = PieceValueTrans(piece);
        P_GiveMana(player, MANA_BLUE, 20);
        P_GiveMana(player, MANA_GREEN, 20);
        remove = false;
    }
    else
    {
        const bool blue = P_GiveMana(player, MANA_BLUE, 20);
        const bool green = P_GiveMana(player, MANA_GREEN, 20);
        if (player->pieces & piece)
        {
            if (!blue && !green)
            {
                return;
            }
            record = false;
        }
    }

    RunItemSpecial(thing, player->mo);
    if (remove)
    {
        HideOrRemove(thing);
    }
    player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);
    if (record)
    {
        player->pieces |= piece;
        if (player->pieces == 7)
        {
            player->weapon_owned[3] = 1;
            player->pending_weapon = 3;
            CT_SetMessage(player, fourthWeaponText[cls]);
            PickupSound(player, sfx_WeaponBuild);
            return;
        }
    }
    CT_SetMessage(player, weaponPieceText[cls]);
    ConsolePickupSound(player, sfx_PickupWeapon);
}

// Keys: each key is taken once; in a network game it stays for the others.
void TouchKey(player_t *player, mobj_t *item, mobj_t *toucher, int key)
{
    if (player->keys & (1 << key))
    {
        return;
    }
    player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);
    player->keys |= 1 << key;
    CT_SetPriorityMessage(player, TextKeyMessages[key], MESSAGETICS, false);
    RunItemSpecial(item, toucher);
    if (netgame)
    {
        player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);
        ConsolePickupSound(player, sfx_PickupKey);
        return;
    }
    ItemTaken(player, item, toucher, sfx_PickupKey);
}

// The artifact number of an artifact or puzzle-item sprite, 0 for others.
int32_t ArtifactOfSprite(int32_t sprite)
{
    switch (sprite)
    {
    case SPR_PTN2:
        return 2;
    case SPR_SOAR:
        return 8;
    case SPR_INVU:
        return 1;
    case SPR_SUMN:
        return 5;
    case SPR_TELO:
        return 11;
    case SPR_PORK:
        return 7;
    case SPR_SPHL:
        return 3;
    case SPR_TRCH:
        return 6;
    case SPR_PSBG:
        return 10;
    case SPR_ATLP:
        return 15;
    case SPR_SPED:
        return 12;
    case SPR_BMAN:
        return 13;
    case SPR_BRAC:
        return 14;
    case SPR_BLST:
        return 9;
    case SPR_HRAD:
        return 4;
    default:
        if (sprite >= SPR_ASKU && sprite <= SPR_AGR4)
        {
            return ARTI_FIRSTPUZZITEM + (sprite - SPR_ASKU);
        }
        return 0;
    }
}

}  // namespace

bool P_GiveMana(player_t *player, int kind, int32_t amount)
{
    if (kind != MANA_BLUE && kind != MANA_GREEN)
    {
        return false;
    }
    if (player->mana[kind] == MAX_MANA)
    {
        return false;
    }
    if (gameskill == 0 || gameskill == 4)
    {
        amount += amount / 2;
    }
    const bool axe_lights = player->player_class == PCLASS_FIGHTER && player->ready_weapon == 1 &&
                            kind == MANA_BLUE && player->mana[MANA_BLUE] <= 0;
    player->mana[kind] = WrapAdd(player->mana[kind], amount);
    if (player->mana[kind] > MAX_MANA)
    {
        player->mana[kind] = MAX_MANA;
    }
    if (axe_lights)
    {
        P_SetPsprite(player, ps_weapon, S_FAXEREADY_G1);
    }
    return true;
}

bool TryPickupArtifact(player_t *player, int32_t artifact, mobj_t *thing)
{
    const int used = player->inventory_slots;
    int slot = 0;
    while (slot < used && player->inventory[slot].type != artifact)
    {
        ++slot;
    }
    bool shifted = false;
    if (slot == used)
    {
        if (used >= NUMINVENTORYSLOTS)
        {
            return false;
        }
        if (artifact < ARTI_FIRSTPUZZITEM)
        {
            // Usable artifacts come before every puzzle item.
            slot = 0;
            while (slot < used && player->inventory[slot].type < ARTI_FIRSTPUZZITEM)
            {
                ++slot;
            }
            for (int i = used; i > slot; --i)
            {
                player->inventory[i] = player->inventory[i - 1];
            }
            shifted = slot < used;
        }
        player->inventory[slot].type = artifact;
        player->inventory[slot].count = 1;
        player->inventory_slots++;
    }
    else
    {
        if (artifact >= ARTI_FIRSTPUZZITEM && Cooperative())
        {
            return false;  // one of each puzzle item
        }
        if (player->inventory[slot].count >= MAX_ARTIFACT_COUNT)
        {
            return false;
        }
        player->inventory[slot].count++;
    }

    if (player->artifact_count == 0)
    {
        player->ready_artifact = artifact;
    }
    else if (player == &players[consoleplayer] && shifted && inv_ptr >= slot)
    {
        // The cursor stays on the artifact it was on.
        inv_ptr++;
        if (++curpos > INV_LAST_POS)
        {
            curpos = INV_LAST_POS;
        }
    }
    player->artifact_count++;

    RunItemSpecial(thing, nullptr);
    player->bonus_count = WrapAdd(player->bonus_count, BONUSADD);

    if (artifact < ARTI_FIRSTPUZZITEM)
    {
        thing->flags &= ~MF_SPECIAL;
        if (deathmatch && !(thing->flags2 & MF2_DROPPED))
        {
            int32_t state = S_DORMANTARTI1_1;
            if (thing->type == MT_ARTIINVULNERABILITY)
            {
                state = S_DORMANTARTI3_1;
            }
            else if (thing->type == MT_ARTIFLY || thing->type == MT_SUMMONMAULATOR)
            {
                state = S_DORMANTARTI2_1;
            }
            P_SetMobjState(thing, state);
        }
        else
        {
            P_SetMobjState(thing, S_DEADARTI1);
        }
        S_StartSound(thing, sfx_PickupArtifact);
        CT_SetMessage(player, artifactMessages[artifact]);
    }
    else
    {
        PickupSound(player, sfx_PickupItem);
        CT_SetPriorityMessage(player, artifactMessages[artifact], MESSAGETICS, false);
        if (!Cooperative())
        {
            P_RemoveMobj(thing);
        }
    }
    return true;
}

void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher)
{
    const fixed_t delta = WrapSub(special->z, toucher->z);

    if (delta > toucher->height || delta < -32 * FRACUNIT || toucher->health <= 0)
    {
        return;
    }
    player_t *player = toucher->player;
    if (player == nullptr)
    {
        return;
    }

    const char *message = nullptr;
    int sound = sfx_PickupItem;
    const int sprite = special->sprite;
    switch (sprite)
    {
    case SPR_MAN1:
        if (!P_GiveMana(player, MANA_BLUE, 15))
        {
            return;
        }
        message = "BLUE MANA";
        break;
    case SPR_MAN2:
        if (!P_GiveMana(player, MANA_GREEN, 15))
        {
            return;
        }
        message = "GREEN MANA";
        break;
    case SPR_MAN3:
    {
        // Both grants are tried: one kind full still takes the other.
        const bool blue = P_GiveMana(player, MANA_BLUE, 20);
        const bool green = P_GiveMana(player, MANA_GREEN, 20);
        if (!blue && !green)
        {
            return;
        }
        message = "COMBINED MANA";
        break;
    }
    case SPR_PTN1:
    {
        const int32_t limit = player->morph_tics ? MAXMORPHHEALTH : MAXHEALTH;
        if (player->health >= limit)
        {
            return;
        }
        player->health = WrapAdd(player->health, 10);
        if (player->health > limit)
        {
            player->health = limit;
        }
        toucher->health = player->health;
        message = "CRYSTAL VIAL";
        break;
    }
    case SPR_ARM1:
    case SPR_ARM2:
    case SPR_ARM3:
    case SPR_ARM4:
    {
        static constexpr const char *armor_text[NUMARMOR] = {"MESH ARMOR", "FALCON SHIELD", "PLATINUM HELMET",
                                                             "AMULET OF WARDING"};
        const int slot = sprite - SPR_ARM1;
        const fixed_t value = ArmorIncrement[ClassColumn(player)][slot];
        if (player->armor_points[slot] >= value)
        {
            return;
        }
        player->armor_points[slot] = value;
        message = armor_text[slot];
        break;
    }
    case SPR_WFAX:
        TryPickupWeapon(player, PCLASS_FIGHTER, 1, special, "TIMON'S AXE");
        return;
    case SPR_WFHM:
        TryPickupWeapon(player, PCLASS_FIGHTER, 2, special, "HAMMER OF RETRIBUTION");
        return;
    case SPR_WCSS:
        TryPickupWeapon(player, PCLASS_CLERIC, 1, special, "SERPENT STAFF");
        return;
    case SPR_WCFM:
        TryPickupWeapon(player, PCLASS_CLERIC, 2, special, "FIRESTORM");
        return;
    case SPR_WMLG:
        TryPickupWeapon(player, PCLASS_MAGE, 2, special, "ARC OF DEATH");
        return;
    case SPR_WMCS:
        TryPickupWeapon(player, PCLASS_MAGE, 1, special, "FROST SHARDS");
        return;
    case SPR_WFR1:
    case SPR_WFR2:
    case SPR_WFR3:
        TryPickupWeaponPiece(player, PCLASS_FIGHTER, 1 << (sprite - SPR_WFR1), special);
        return;
    case SPR_WCH1:
    case SPR_WCH2:
    case SPR_WCH3:
        TryPickupWeaponPiece(player, PCLASS_CLERIC, 1 << (sprite - SPR_WCH1), special);
        return;
    case SPR_WMS1:
    case SPR_WMS2:
    case SPR_WMS3:
        TryPickupWeaponPiece(player, PCLASS_MAGE, 1 << (sprite - SPR_WMS1), special);
        return;
    default:
        if (sprite >= SPR_KEY1 && sprite <= SPR_KEYB)
        {
            TouchKey(player, special, toucher, sprite - SPR_KEY1);
            return;
        }
        if (const int32_t artifact = ArtifactOfSprite(sprite))
        {
            TryPickupArtifact(player, artifact, special);
            return;
        }
        I_Error("P_SpecialThing: Unknown gettable thing");
    }
    CT_SetMessage(player, message);
    ItemTaken(player, special, toucher, sound);
}

// ---- Respawn of hidden items ----

void A_RestoreSpecialThing1(mobj_t *thing, player_t *, pspdef_t *)
{
    thing->flags2 &= ~MF2_DONTDRAW;
    S_StartSound(thing, sfx_Respawn);
}

void A_RestoreSpecialThing2(mobj_t *thing, player_t *, pspdef_t *)
{
    thing->flags |= MF_SPECIAL;
    P_SetMobjState(thing, thing->info->spawn_state);
}

void A_RestoreArtifact(mobj_t *thing, player_t *, pspdef_t *)
{
    thing->flags |= MF_SPECIAL;
    P_SetMobjState(thing, thing->info->spawn_state);
    S_StartSound(thing, sfx_Respawn);
}
