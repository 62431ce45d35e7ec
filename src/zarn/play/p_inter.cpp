// Pickups, damage and death.
// Depends on: map objects, line of sight, weapon sprites, the renderer's
// angle routine, game sound, patch strings, player messages, the automap
// and the game core's globals.

#include "p_inter.h"

#include <cstdint>

#include "d_iwad.h"
#include "deh_str.h"
#include "i_pal.h"
#include "i_system.h"
#include "info.h"
#include "m_random.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_local.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_sight.h"
#include "sounds.h"

int32_t deh_green_armor_class = 1;
int32_t deh_blue_armor_class = 2;
int32_t deh_max_health = 200;
int32_t deh_max_armor = 200;
int32_t deh_soulsphere_health = 100;
int32_t deh_max_soulsphere = 200;
int32_t deh_megasphere_health = 200;

int phys_ssg_tear_monsters = 0;
int phys_toss_drop = 0;

// How long the timed powers last, in tics.
static constexpr int32_t INVULNTICS = 30 * 35;
static constexpr int32_t INVISTICS = 60 * 35;
static constexpr int32_t IRONTICS = 60 * 35;
static constexpr int32_t INFRATICS = 120 * 35;

// Flash strength a pickup adds, and its cap.
static constexpr int32_t BONUSADD = 6;
static constexpr int32_t BONUSMAX = 140;

// Sector special that never lets damage kill a player.
static constexpr int16_t SECTOR_NO_KILL = 11;

// Damage of this much or more gets through god mode and invulnerability
// (telefrags).
static constexpr int32_t GODMODE_LIMIT = 1000;

// ---- Data: pickup messages ----

static constexpr const char *GOTARMOR = "Picked up the armor.";
static constexpr const char *GOTMEGA = "Picked up the MegaArmor!";
static constexpr const char *GOTHTHBONUS = "Picked up a health bonus.";
static constexpr const char *GOTARMBONUS = "Picked up an armor bonus.";
static constexpr const char *GOTSTIM = "Picked up a stimpack.";
static constexpr const char *GOTMEDINEED = "Picked up a medikit that you REALLY need!";
static constexpr const char *GOTMEDIKIT = "Picked up a medikit.";
static constexpr const char *GOTSUPER = "Supercharge!";
static constexpr const char *GOTINVUL = "Invulnerability!";
static constexpr const char *GOTBERSERK = "Berserk!";
static constexpr const char *GOTINVIS = "Partial Invisibility";
static constexpr const char *GOTMSPHERE = "MegaSphere!";
static constexpr const char *GOTSUIT = "Radiation Shielding Suit";
static constexpr const char *GOTMAP = "Computer Area Map";
static constexpr const char *GOTVISOR = "Light Amplification Visor";
static constexpr const char *GOTBACKPACK = "Picked up a backpack full of ammo!";
static constexpr const char *GOTSCEPTRE = "Picked up an evil sceptre.";
static constexpr const char *GOTBIBLE = "Picked up an unholy bible.";

// Keys by card number: blue, yellow, red card; blue, yellow, red skull.
static constexpr const char *key_messages[NUMCARDS] = {
    "Picked up a blue keycard.",   "Picked up a yellow keycard.",
    "Picked up a red keycard.",    "Picked up a blue skull key.",
    "Picked up a yellow skull key.", "Picked up a red skull key.",
};

// Ammunition pickups: type, clip-loads and message.
struct ammo_pickup_t
{
    int32_t sprite;
    int32_t type;
    int32_t clips;
    const char *message;
};

static constexpr ammo_pickup_t ammo_pickups[] = {
    {SPR_CLIP, am_clip, 1, "Picked up a clip."},
    {SPR_AMMO, am_clip, 5, "Picked up a box of bullets."},
    {SPR_ROCK, am_misl, 1, "Picked up a rocket."},
    {SPR_BROK, am_misl, 5, "Picked up a box of rockets."},
    {SPR_CELL, am_cell, 1, "Picked up an energy cell."},
    {SPR_CELP, am_cell, 5, "Picked up an energy cell pack."},
    {SPR_SHEL, am_shell, 1, "Picked up 4 shotgun shells."},
    {SPR_SBOX, am_shell, 5, "Picked up a box of shotgun shells."},
};

// Weapon pickups by sprite.
struct weapon_pickup_t
{
    int32_t sprite;
    int32_t weapon;
};

static constexpr weapon_pickup_t weapon_pickups[] = {
    {SPR_BFUG, wp_bfg},      {SPR_MGUN, wp_chaingun}, {SPR_CSAW, wp_chainsaw},
    {SPR_LAUN, wp_missile},  {SPR_PLAS, wp_plasma},   {SPR_SHOT, wp_shotgun},
    {SPR_SGN2, wp_supershotgun},
};

// Pickup message of each weapon; the fist and the pistol are never picked
// up.
static constexpr const char *WeaponPickupMessages[NUMWEAPONS] = {
    nullptr,
    nullptr,
    "You got the shotgun!",
    "You got the chaingun!",
    "You got the rocket launcher!",
    "You got the plasma gun!",
    "You got the BFG9000!  Oh, yes.",
    "A chainsaw!  Find some meat!",
    "You got the super shotgun!",
};

// ---- Helpers ----

static int32_t ClampedSum(int32_t value, int32_t add, int32_t limit)
{
    const int64_t sum = static_cast<int64_t>(value) + add;
    return sum < limit ? static_cast<int32_t>(sum) : limit;
}

static bool IsDisplayPlayer(const player_t *player)
{
    return player == &players[displayplayer];
}

// A pickup sound is heard only by the player whose view is shown: from
// everywhere, or from the body while a spectator watches it.
static void PickupSound(const player_t *player, int sound)
{
    if (IsDisplayPlayer(player))
    {
        S_StartSound(xom_spectating ? player->mobj : nullptr, sound);
    }
}

static void Message(player_t *player, const char *text)
{
    CT_SetMessage(player, DEH_String(text));
}

// Sets the player's health and its body's.
static void SetHealth(player_t *player, int32_t health)
{
    player->health = health;
    player->mobj->health = health;
}

// ---- Ammunition and weapons ----

bool P_GiveAmmo(player_t *player, int32_t ammo_type, int32_t clips, int32_t dropped)
{
    if (ammo_type == am_noammo)
    {
        return false;
    }
    if (ammo_type < 0 || ammo_type >= NUMAMMO)
    {
        I_Error("P_GiveAmmo: bad type %i", ammo_type);
    }

    const int32_t old = player->ammo[ammo_type];
    if (old == player->max_ammo[ammo_type])
    {
        return false;
    }

    int32_t n = WrapMul(clips, clipammo[ammo_type]);
    if (gameskill == 0 || gameskill == 4)
    {
        n = WrapMul(n, 2);
    }
    if (dropped)
    {
        n >>= 1;
        if (n == 0)
        {
            n = 1;
        }
    }

    player->ammo[ammo_type] = ClampedSum(old, n, player->max_ammo[ammo_type]);

    if (old != 0)
    {
        return true;
    }

    // The pouch was empty: leave the weakest weapons for one that uses the
    // new ammunition.
    const int32_t ready = player->ready_weapon;
    switch (ammo_type)
    {
    case am_clip:
        if (ready == wp_fist)
        {
            player->pending_weapon = player->weapons_owned[wp_chaingun] ? wp_chaingun : wp_pistol;
        }
        break;
    case am_shell:
        if ((ready == wp_fist || ready == wp_pistol) && player->weapons_owned[wp_shotgun])
        {
            player->pending_weapon = wp_shotgun;
        }
        break;
    case am_cell:
        if ((ready == wp_fist || ready == wp_pistol) && player->weapons_owned[wp_plasma])
        {
            player->pending_weapon = wp_plasma;
        }
        break;
    case am_misl:
        if (ready == wp_fist && player->weapons_owned[wp_missile])
        {
            player->pending_weapon = wp_missile;
        }
        break;
    default:
        break;
    }
    return true;
}

bool P_GiveWeapon(player_t *player, int32_t weapon, int32_t dropped)
{
    if (weapon < 0 || weapon >= NUMWEAPONS)
    {
        I_Error("P_GiveWeapon: bad weapon %i", weapon);
    }
    const int32_t ammo_type = weaponinfo[weapon].ammo_type;

    if (netgame && !dropped && deathmatch != 2)
    {
        // A placed weapon stays for the other players.
        if (player->weapons_owned[weapon])
        {
            return false;
        }
        player->bonus_count += BONUSADD;
        player->weapons_owned[weapon] = 1;
        P_GiveAmmo(player, ammo_type, deathmatch ? 5 : 2, 0);
        player->pending_weapon = weapon;
        if (WeaponPickupMessages[weapon] != nullptr)
        {
            Message(player, WeaponPickupMessages[weapon]);
        }
        PickupSound(player, sfx_wpnup);
        return false;
    }

    const bool gave = ammo_type != am_noammo && P_GiveAmmo(player, ammo_type, 2, dropped);
    if (!player->weapons_owned[weapon])
    {
        player->weapons_owned[weapon] = 1;
        player->pending_weapon = weapon;
        return true;
    }
    return gave;
}

// ---- Pickups ----

// Gives the pickup of sprite to player. Returns false when it is refused
// (the pickup stays), and sets *sound and, for a key in a network game,
// *keep (the key stays for the others, nothing more happens).
static bool GivePickup(player_t *player, int32_t sprite, int32_t dropped, int *sound,
                       bool *keep)
{
    const int power_sound = gameversion == version_zarn_1_2 ? sfx_itemup : sfx_getpow;

    for (const ammo_pickup_t &pickup : ammo_pickups)
    {
        if (pickup.sprite == sprite)
        {
            if (!P_GiveAmmo(player, pickup.type, pickup.clips, dropped))
            {
                return false;
            }
            Message(player, pickup.message);
            return true;
        }
    }

    for (const weapon_pickup_t &pickup : weapon_pickups)
    {
        if (pickup.sprite == sprite)
        {
            if (!P_GiveWeapon(player, pickup.weapon, dropped))
            {
                return false;
            }
            Message(player, WeaponPickupMessages[pickup.weapon]);
            *sound = sfx_wpnup;
            return true;
        }
    }

    int card = -1;
    switch (sprite)
    {
    case SPR_ARM1:
    case SPR_ARM2:
    {
        const int32_t armor_class =
            sprite == SPR_ARM1 ? deh_green_armor_class : deh_blue_armor_class;
        const int32_t points = WrapMul(armor_class, 100);
        if (player->armor_points >= points)
        {
            return false;
        }
        player->armor_points = points;
        player->armor_type = armor_class;
        Message(player, sprite == SPR_ARM1 ? GOTARMOR : GOTMEGA);
        return true;
    }

    case SPR_BON1:
        SetHealth(player, ClampedSum(player->health, 1, deh_max_health));
        Message(player, GOTHTHBONUS);
        return true;

    case SPR_BON2:
        player->armor_points = ClampedSum(player->armor_points, 1, deh_max_armor);
        if (player->armor_type == 0)
        {
            player->armor_type = 1;
        }
        Message(player, GOTARMBONUS);
        return true;

    case SPR_BKEY: card = 0; break;
    case SPR_YKEY: card = 1; break;
    case SPR_RKEY: card = 2; break;
    case SPR_BSKU: card = 3; break;
    case SPR_YSKU: card = 4; break;
    case SPR_RSKU: card = 5; break;

    case SPR_STIM:
        if (player->health >= 100)
        {
            return false;
        }
        SetHealth(player, ClampedSum(player->health, 10, 100));
        Message(player, GOTSTIM);
        return true;

    case SPR_MEDI:
        if (player->health >= 100)
        {
            return false;
        }
        SetHealth(player, ClampedSum(player->health, 25, 100));
        Message(player, player->health < 50 ? GOTMEDINEED : GOTMEDIKIT);
        return true;

    case SPR_SOUL:
        SetHealth(player, ClampedSum(player->health, deh_soulsphere_health, deh_max_soulsphere));
        Message(player, GOTSUPER);
        *sound = power_sound;
        return true;

    case SPR_PINV:
        player->powers[PW_INVULNERABILITY] = INVULNTICS;
        Message(player, GOTINVUL);
        *sound = power_sound;
        return true;

    case SPR_PSTR:
        if (player->health < 100)
        {
            SetHealth(player, ClampedSum(player->health, 100, 100));
        }
        player->powers[PW_STRENGTH] = 1;
        Message(player, GOTBERSERK);
        if (player->ready_weapon != wp_fist)
        {
            player->pending_weapon = wp_fist;
        }
        *sound = power_sound;
        return true;

    case SPR_PINS:
        player->powers[PW_INVISIBILITY] = INVISTICS;
        player->mobj->flags |= MF_SHADOW;
        Message(player, GOTINVIS);
        *sound = power_sound;
        return true;

    case SPR_MEGA:
        if (gamemode != mode_commercial)
        {
            return false;
        }
        SetHealth(player, deh_megasphere_health);
        if (player->armor_points < 200)
        {
            player->armor_points = 200;
            player->armor_type = 2;
        }
        Message(player, GOTMSPHERE);
        *sound = power_sound;
        return true;

    case SPR_SUIT:
        player->powers[PW_IRONFEET] = IRONTICS;
        Message(player, GOTSUIT);
        *sound = power_sound;
        return true;

    case SPR_PMAP:
        if (player->powers[PW_ALLMAP])
        {
            return false;
        }
        player->powers[PW_ALLMAP] = 1;
        Message(player, GOTMAP);
        *sound = power_sound;
        return true;

    case SPR_PVIS:
        player->powers[PW_INFRARED] = INFRATICS;
        Message(player, GOTVISOR);
        *sound = power_sound;
        return true;

    case SPR_BPAK:
        if (!player->backpack)
        {
            for (int32_t &max : player->max_ammo)
            {
                max = WrapMul(max, 2);
            }
            player->backpack = 1;
        }
        for (int32_t t = 0; t < NUMAMMO; ++t)
        {
            P_GiveAmmo(player, t, 1, 0);
        }
        Message(player, GOTBACKPACK);
        return true;

    case SPR_BON3:
    case SPR_BON4:
        // Straight into the message line: no timer, no priority rules.
        player->message = DEH_String(sprite == SPR_BON3 ? GOTSCEPTRE : GOTBIBLE);
        return true;

    default:
        I_Error("P_SpecialThing: Unknown gettable thing");
    }

    // Keys.
    if (!player->cards[card])
    {
        Message(player, key_messages[card]);
        player->cards[card] = 1;
        if (netgame)
        {
            player->bonus_count += BONUSADD;
        }
    }
    if (netgame)
    {
        *keep = true;
    }
    return true;
}

void P_TouchSpecialThing(mobj_t *special, mobj_t *toucher)
{
    const fixed_t delta = WrapSub(special->z, toucher->z);
    if (delta > toucher->height || delta < -8 * FRACUNIT)
    {
        return;  // out of reach
    }

    // Only players pick things up; a patched type with the pickup flag
    // gets nothing.
    player_t *player = toucher->player;
    if (player == nullptr || toucher->health <= 0)
    {
        return;
    }

    const int32_t dropped = (special->flags & MF_DROPPED) ? 1 : 0;
    int sound = sfx_itemup;
    bool keep = false;
    if (!GivePickup(player, special->sprite, dropped, &sound, &keep) || keep)
    {
        return;
    }

    if (special->flags & MF_COUNTITEM)
    {
        ++player->item_count;
    }
    P_RemoveMobj(special);
    player->bonus_count = ClampedSum(player->bonus_count, BONUSADD, BONUSMAX);
    PickupSound(player, sound);
}

// ---- Death ----

// The double-barrelled shotgun's point-blank kill: the victim stands within
// melee reach of its own target and sees it.
static bool TornApart(const mobj_t *source, mobj_t *target, int32_t damage)
{
    if (!phys_ssg_tear_monsters || demorecording || demoplayback || netgame)
    {
        return false;
    }
    if (source == nullptr || source->player == nullptr ||
        source->player->ready_weapon != wp_supershotgun)
    {
        return false;
    }
    mobj_t *t = target->target;
    if (target->info->xdeath_state == 0 || t == nullptr || damage < 10)
    {
        return false;
    }
    const fixed_t dist = P_AproxDistance(WrapSub(t->x, target->x), WrapSub(t->y, target->y));
    const fixed_t reach = gameversion == version_zarn_1_2
                              ? MELEERANGE
                              : WrapAdd(t->radius, MELEERANGE - 20 * FRACUNIT);
    return dist < reach && P_CheckSight(target, t);
}

void P_KillMobj(mobj_t *source, mobj_t *target, int32_t damage)
{
    const mobjinfo_t *info = target->info;

    if (TornApart(source, target, damage))
    {
        target->health = WrapSub(target->health, info->spawn_health);
    }

    target->flags &= ~(MF_SHOOTABLE | MF_FLOAT | MF_SKULLFLY);
    if (target->type != MT_SKULL)
    {
        target->flags &= ~MF_NOGRAVITY;
    }
    target->flags |= MF_CORPSE | MF_DROPOFF;
    target->height >>= 2;
    target->torque_tics = 525;

    // Kills and frags.
    if (source != nullptr && source->player != nullptr)
    {
        if (target->flags & MF_COUNTKILL)
        {
            ++source->player->kill_count;
            ++totalkilled;
        }
        if (target->player != nullptr)
        {
            ++source->player->frags[target->player - players];
        }
    }
    else
    {
        if (!netgame && (target->flags & MF_COUNTKILL))
        {
            // Kills by monsters and the world count for the first player.
            ++players[0].kill_count;
            ++totalkilled;
        }
        if (target->player != nullptr && source == nullptr)
        {
            ++target->player->frags[target->player - players];
        }
    }

    if (player_t *player = target->player)
    {
        target->flags &= ~MF_SOLID;
        player->player_state = PST_DEAD;
        P_LowerWeaponOnDeath(player);
        player->centering = 1;
        player->bonus_count = 0;
        player->fixed_colormap = player->powers[PW_INFRARED] ? 1 : 0;

        if (player == &players[consoleplayer] && automapactive && !demoplayback)
        {
            AM_Close();
        }
    }

    const int64_t health = target->health;
    const bool gibbed =
        info->xdeath_state != 0 &&
        (health < -static_cast<int64_t>(info->spawn_health) ||
         (info->gib_health < 0 && health < info->gib_health));
    P_SetMobjState(target, gibbed ? info->xdeath_state : info->death_state);

    target->tics -= P_Random() & 3;

    if (target->flags & MF_MIRRORALLOWED)
    {
        // Cosmetic: the corpse's mirroring, kept out of its health.
        target->mirror = static_cast<int32_t>((MK_NextSeed() >> 17) & 1);
    }

    if (target->tics < 1)
    {
        target->tics = 1;
    }

    // The dropped item.
    if (gameversion == version_frux || info->dropped_item == -1)
    {
        return;
    }
    mobj_t *mo;
    if (phys_toss_drop && !demorecording && !demoplayback && !netgame)
    {
        const int64_t z = static_cast<int64_t>(target->floor_z) +
                          static_cast<int64_t>(target->height) * 3 / 2 - 3 * FRACUNIT;
        mo = P_SpawnMobj(target->x, target->y, static_cast<fixed_t>(static_cast<uint32_t>(z)),
                         info->dropped_item);
        // Cosmetic draws: the toss never changes the simulation stream.
        mo->mom_x = WrapAdd(target->mom_x >> 1, MK_Random() << 8);
        mo->mom_y = WrapAdd(target->mom_y >> 1, MK_Random() << 8);
        mo->mom_z = (MK_Random() << 9) + 2 * FRACUNIT;
    }
    else
    {
        mo = P_SpawnMobj(target->x, target->y, ONFLOORZ, info->dropped_item);
    }
    mo->flags |= MF_DROPPED;
}

// ---- Damage ----

// Pushes the target away from the inflictor.
static void Thrust(mobj_t *target, const mobj_t *inflictor, int32_t damage)
{
    angle_t angle = P_AngleToMobj(inflictor, target);

    // The product wraps at 32 bits as on the classic machines; a patched
    // mass of 0 makes the target immovable rather than dividing by zero.
    const int32_t mass = target->info->mass;
    const int32_t product = WrapMul(damage, 100 * FRACUNIT / 8);
    int32_t thrust = mass != 0 ? static_cast<int32_t>(static_cast<uint32_t>(
                                     static_cast<int64_t>(product) / mass))
                               : 0;

    // A weak hit from far below that kills may throw the body forward off
    // a ledge, as if falling.
    if (damage < 40 && damage > target->health &&
        WrapSub(target->z, inflictor->z) > 64 * FRACUNIT && (P_Random() & 1))
    {
        angle += ANG180;
        thrust = WrapMul(thrust, 4);
    }

    const unsigned fine = angle >> ANGLETOFINESHIFT;
    target->mom_x = WrapAdd(target->mom_x, FixedMul(thrust, finecosine[fine]));
    target->mom_y = WrapAdd(target->mom_y, FixedMul(thrust, finesine[fine]));
}

// Damage to a player: the no-kill sector, god mode, armour and the health
// counters. Returns false when the damage is ignored; otherwise the damage
// the body takes is left in *damage.
static bool DamagePlayer(player_t *player, mobj_t *target, mobj_t *source, int32_t *damage)
{
    int32_t d = *damage;

    if (target->subsector->sector->special == SECTOR_NO_KILL && d >= target->health)
    {
        d = target->health - 1;
    }

    if (d < GODMODE_LIMIT &&
        ((player->cheat_flags & CF_GODMODE) || player->powers[PW_INVULNERABILITY]))
    {
        return false;
    }

    if (player->armor_type != 0)
    {
        int32_t saved = player->armor_type == 1 ? d / 3 : d / 2;
        if (player->armor_points <= saved)
        {
            // The armour is used up.
            saved = player->armor_points;
            player->armor_type = 0;
        }
        player->armor_points -= saved;
        d -= saved;
    }

    player->health = WrapSub(player->health, d);
    player->display_health = player->health;
    if (player->cheat_flags & CF_BUDDHA)
    {
        if (player->health <= 0)
        {
            player->health = 1;
        }
    }
    else if (player->health < 0)
    {
        player->health = 0;
    }

    player->attacker = source;
    player->damage_count = WrapAdd(player->damage_count, d);
    if (vis_smooth_palette && player->damage_count <= 15)
    {
        // The smooth red tint needs a visible minimum.
        player->damage_count = 16;
    }
    if (player->damage_count > 100)
    {
        player->damage_count = 100;
    }

    *damage = d;
    return true;
}

void P_DamageMobj(mobj_t *target, mobj_t *inflictor, mobj_t *source, int32_t damage)
{
    if (!(target->flags & MF_SHOOTABLE) || target->health <= 0)
    {
        return;
    }

    if (target->flags & MF_SKULLFLY)
    {
        target->mom_x = 0;
        target->mom_y = 0;
        target->mom_z = 0;
    }

    player_t *player = target->player;
    if (player != nullptr && gameskill == 0)
    {
        damage >>= 1;  // the easiest skill halves damage to players
    }

    // Chainsaw victims are not pushed away, so the saw keeps biting.
    const bool sawing = source != nullptr && source->player != nullptr &&
                        source->player->ready_weapon == wp_chainsaw;
    if (inflictor != nullptr && !(target->flags & MF_NOCLIP) && !sawing)
    {
        Thrust(target, inflictor, damage);
    }

    if (player != nullptr)
    {
        if (!DamagePlayer(player, target, source, &damage))
        {
            return;
        }
        target->health = WrapSub(target->health, damage);
        if ((player->cheat_flags & CF_BUDDHA) && target->health <= 0)
        {
            target->health = 1;
        }
    }
    else
    {
        target->health = WrapSub(target->health, damage);
    }

    if (target->health <= 0)
    {
        P_KillMobj(source, target, damage);
        return;
    }

    if (P_Random() < target->info->pain_chance && !(target->flags & MF_SKULLFLY))
    {
        target->flags |= MF_JUSTHIT;  // fight back at once
        P_SetMobjState(target, target->info->pain_state);
    }

    target->reaction_time = 0;

    // Infighting: the target turns on whoever hurt it, unless it is busy
    // with another target (the arch-vile never is) or the culprit is an
    // arch-vile.
    if (target->target_hold != 0 && target->type != MT_VILE)
    {
        return;
    }
    if (source == nullptr)
    {
        return;
    }
    if (source == target && gameversion != version_zarn_1_2)
    {
        return;
    }
    if (source->type == MT_VILE)
    {
        return;
    }

    target->target = source;
    target->target_hold = 100;
    if (target->state == &states[target->info->spawn_state] && target->info->see_state != 0)
    {
        P_SetMobjState(target, target->info->see_state);
    }
}
