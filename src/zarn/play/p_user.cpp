// Player thinking: the live player's tic from its command, the death
// view, the view height and bob, and the floor specials under a player.
// The order of the steps and of the P_Random draws is part of what demos
// and network games replay.
// Depends on: map objects (p_mobj), the weapon sprites (p_pspr), use and
// damage (p_attack, p_inter), the plane geometry (p_geom), game sound and
// the sound modules, the renderer's colour translation (p_render), and the
// game core's globals and local view (p_game).

#include "p_user.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "i_sound.h"
#include "info.h"
#include "m_random.h"
#include "p_attack.h"
#include "p_game.h"
#include "p_geom.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_tick.h"
#include "sounds.h"
#include "w_faults.h"
#include "w_maplump.h"

// Look direction limits (the renderer's pitch table covers them).
static constexpr int32_t LOOKDIR_MIN = -880;
static constexpr int32_t LOOKDIR_MAX = 720;
static constexpr int32_t LOOK_STEP = 40;     // per tic of a look key
static constexpr int32_t CENTRE_STEP = 64;   // per tic of re-centring

static constexpr fixed_t MIN_VIEWHEIGHT = VIEWHEIGHT / 2;
static constexpr fixed_t DEATH_VIEWHEIGHT = 6 * FRACUNIT;
static constexpr fixed_t CEILING_GAP = 4 * FRACUNIT;  // eyes stay this far below

// Five degrees: the dead view turns this far a tic toward the killer.
static constexpr angle_t ANG5 = ANG90 / 18;

static constexpr int32_t THRUST_SCALE = 2048;

static constexpr int32_t SECRET_MESSAGE_TICS = 140;
static constexpr int32_t SECRET_CENTRE_TICS = 87;

int phys_breathing = 0;
int a11y_move_bob = 20;
int a11y_weapon_bob = 20;
int gp_death_use_action = 0;
int gp_revealed_secrets = 0;
static char default_secret_msg[] = "A secret is revealed!";
char *gp_revealed_secrets_msg = default_secret_msg;

int32_t onground;
static int32_t offgroundtics;

// Breathing phase: the value added to the view height each tic swings
// between about -1407 and 1407 in steps of 32.
static int32_t breathing_val;
static bool breathing_rising;

static int32_t ClampLook(int64_t look)
{
    if (look < LOOKDIR_MIN)
    {
        return LOOKDIR_MIN;
    }
    if (look > LOOKDIR_MAX)
    {
        return LOOKDIR_MAX;
    }
    return static_cast<int32_t>(look);
}

// A share of twentieths: 0 none, 1..19 that share, anything else all.
static int32_t ScaleBob(int setting, int32_t value)
{
    if (setting == 0)
    {
        return 0;
    }
    if (setting >= 1 && setting <= 19)
    {
        return static_cast<int32_t>(setting * 0.05 * value);
    }
    return value;
}

// ---- Movement ----

void P_Thrust(player_t *player, angle_t angle, fixed_t move)
{
    mobj_t *mobj = player->mobj;
    const int fine = static_cast<int>(angle >> ANGLETOFINESHIFT);
    mobj->mom_x = WrapAdd(mobj->mom_x, FixedMul(move, finecosine[fine]));
    mobj->mom_y = WrapAdd(mobj->mom_y, FixedMul(move, finesine[fine]));
}

// ---- View height ----

// Breathing: the value swings up and down and is added to the view height.
static void Breathe(player_t *player)
{
    if (breathing_rising)
    {
        breathing_val += 32;
        if (breathing_val > 1407)
        {
            breathing_rising = false;
        }
    }
    else
    {
        breathing_val -= 32;
        if (breathing_val < -1407)
        {
            breathing_rising = true;
        }
    }
    player->view_height = WrapAdd(player->view_height, breathing_val);
}

// The weapon's dip after a hard landing: down one unit a tic to the depth
// the landing started, then back up from one unit deeper.
static void StepLandingDip(player_t *player)
{
    if (player->landing_dip_start == 0)
    {
        return;
    }
    const fixed_t lowered = WrapSub(player->landing_dip, FRACUNIT);
    if (player->landing_dip_start > lowered)
    {
        player->landing_dip = WrapSub(FRACUNIT, player->landing_dip);
    }
    else
    {
        player->landing_dip = lowered;
    }
    if (player->landing_dip == 0)
    {
        player->landing_dip_start = 0;
    }
}

void P_CalcHeight(player_t *player)
{
    mobj_t *mobj = player->mobj;

    // Bob from the momentum: each square truncated to 32 bits as the
    // classic machines did.
    const int32_t sx = static_cast<int32_t>((static_cast<int64_t>(mobj->mom_x) * mobj->mom_x) >> 16);
    const int32_t sy = static_cast<int32_t>((static_cast<int64_t>(mobj->mom_y) * mobj->mom_y) >> 16);
    player->bob = WrapAdd(sx, sy) >> 2;
    if (player->bob > MAXBOB)
    {
        player->bob = MAXBOB;
    }
    player->weapon_bob = ScaleBob(a11y_weapon_bob, player->bob);

    if (onground)
    {
        offgroundtics = 0;
    }
    else
    {
        ++offgroundtics;
        if (offgroundtics > 4)
        {
            player->view_z = WrapAdd(mobj->z, player->view_height);
            return;
        }
    }

    const uint32_t angle = (409u * static_cast<uint32_t>(realleveltime)) & FINEMASK;
    int32_t bob = FixedMul(finesine[angle], player->bob / 2);
    bob = ScaleBob(a11y_move_bob, bob);

    if (!onground)
    {
        // The bob fades over the first tics in the air.
        bob = (5 - offgroundtics) * bob / 4;
    }
    else if (player->player_state == PST_LIVE)
    {
        player->view_height = WrapAdd(player->view_height, player->delta_view_height);
        if (phys_breathing)
        {
            Breathe(player);
        }

        if (player->view_height > VIEWHEIGHT)
        {
            player->view_height = VIEWHEIGHT;
            player->delta_view_height = 0;
        }
        else if (player->view_height < MIN_VIEWHEIGHT)
        {
            player->view_height = MIN_VIEWHEIGHT;
            player->delta_view_height = player->delta_view_height <= 0
                                            ? FRACUNIT / 4 + 1
                                            : WrapAdd(player->delta_view_height, FRACUNIT / 4);
        }
        else if (player->delta_view_height != 0)
        {
            player->delta_view_height = WrapAdd(player->delta_view_height, FRACUNIT / 4);
            if (player->delta_view_height == 0)
            {
                player->delta_view_height = 1;
            }
        }

        StepLandingDip(player);
    }

    player->view_z = WrapAdd(WrapAdd(mobj->z, player->view_height), bob);
    const fixed_t highest = WrapSub(mobj->ceiling_z, CEILING_GAP);
    if (player->view_z > highest)
    {
        player->view_z = highest;
    }
}

// ---- Floor specials ----

// The sound of a found secret: "secret" unless the sound module lacks it,
// then "getpow" when it has that, else none (0).
static int SecretSound()
{
    if (I_GetSfxLumpNum(&S_sfx[sfx_secret]) != -1)
    {
        return sfx_secret;
    }
    return I_GetSfxLumpNum(&S_sfx[sfx_getpow]) != -1 ? static_cast<int>(sfx_getpow) : 0;
}

static void RevealSecret(player_t *player)
{
    const int sound = SecretSound();
    const uint8_t *yellow = V_YellowTranslation();

    if (gp_revealed_secrets == 1)
    {
        player->message = gp_revealed_secrets_msg;
        player->message_tics = SECRET_MESSAGE_TICS;
        player->message_color = yellow;
        ultimatemsg = 1;
    }
    else if (gp_revealed_secrets == 2)
    {
        player->center_message = gp_revealed_secrets_msg;
        player->center_message_tics = SECRET_CENTRE_TICS;
        player->center_message_color = yellow;
    }

    if (sound != 0)
    {
        S_StartSound(nullptr, sound);
    }
}

// Damage every 32nd tic of the level unless the world is frozen.
static bool HurtTic()
{
    return (leveltime & 31) == 0 && !xom_freeze;
}

// The number of a sector of the level, -1 for one outside it.
static int64_t SectorNumber(const sector_t *sector)
{
    const auto at = reinterpret_cast<uintptr_t>(sector);
    const auto first = reinterpret_cast<uintptr_t>(sectors);
    const bool inside =
        sectors != nullptr && at >= first && at < first + sizeof(sector_t) * static_cast<size_t>(numsectors);
    return inside ? static_cast<int64_t>((at - first) / sizeof(sector_t)) : -1;
}

void P_PlayerInSpecialSector(player_t *player)
{
    mobj_t *mobj = player->mobj;
    sector_t *sector = mobj->subsector->sector;

    switch (sector->special)
    {
    case 4:
    case 16:
        // Strongest floors: the suit protects, mostly. The draw is made on
        // every tic on such a floor.
        if (player->powers[PW_IRONFEET] != 0 && P_Random() >= 5)
        {
            break;
        }
        if (HurtTic())
        {
            P_DamageMobj(mobj, nullptr, nullptr, 20);
        }
        break;

    case 5:
        if (HurtTic() && player->powers[PW_IRONFEET] == 0)
        {
            P_DamageMobj(mobj, nullptr, nullptr, 10);
        }
        break;

    case 7:
        if (HurtTic() && player->powers[PW_IRONFEET] == 0)
        {
            P_DamageMobj(mobj, nullptr, nullptr, 5);
        }
        break;

    case 9:
        // A secret counts once.
        ++player->secret_count;
        sector->old_special = 9;
        sector->special = 0;
        if (gp_revealed_secrets)
        {
            RevealSecret(player);
        }
        break;

    case 11:
        // The exit floor: no god mode, and the level ends at 10 health.
        player->cheat_flags &= ~CF_GODMODE;
        if ((leveltime & 31) == 0)
        {
            P_DamageMobj(mobj, nullptr, nullptr, 20);
        }
        if (player->health <= 10)
        {
            secretexit = 0;
            gameaction = ga_completed;
        }
        break;

    default:
        // A fault of the map's SECTORS lump, told once for the lump.
        W_WarnFault("P_PlayerInSpecialSector", maplumpnum + ML_SECTORS, mapmarkername, W_FAULT_UNKNOWN_SECTOR_SPECIAL,
                    "sector " + std::to_string(SectorNumber(sector)) + ", special " + std::to_string(sector->special));
        break;
    }
}

// ---- The dead player ----

static void DeathThink(player_t *player)
{
    mobj_t *mobj = player->mobj;

    P_MovePsprites(player);

    // The view sinks to the floor.
    if (player->view_height > DEATH_VIEWHEIGHT)
    {
        player->view_height -= FRACUNIT;
    }
    if (player->view_height < DEATH_VIEWHEIGHT)
    {
        player->view_height = DEATH_VIEWHEIGHT;
    }
    player->delta_view_height = 0;
    onground = mobj->z <= mobj->floor_z;
    P_CalcHeight(player);

    // ... and turns toward the killer.
    mobj_t *attacker = player->attacker;
    if (attacker != nullptr && attacker != mobj)
    {
        const angle_t angle = P_AngleToMobj(mobj, attacker);
        const angle_t delta = angle - mobj->angle;
        if (delta < ANG5 || delta > 0u - ANG5)
        {
            mobj->angle = angle;
            if (player->damage_count != 0)
            {
                WrapDecrement(player->damage_count);
            }
        }
        else if (delta < ANG180)
        {
            mobj->angle += ANG5;
        }
        else
        {
            mobj->angle -= ANG5;
        }
    }
    else if (player->damage_count != 0)
    {
        WrapDecrement(player->damage_count);
    }

    // A special command (pause, save) carries no buttons: the bit that
    // marks a save request must not read as use.
    const uint8_t buttons = player->cmd.buttons;
    if ((buttons & BT_USE) && !(buttons & BT_SPECIAL))
    {
        if (demorecording || demoplayback || netgame)
        {
            player->player_state = PST_REBORN;
        }
        else if (gp_death_use_action == 0)
        {
            savename[0] = '\0';
            gameaction = ga_loadlevel;
        }
        else if (gp_death_use_action == 1)
        {
            if (savename[0] != '\0')
            {
                gameaction = ga_loadgame;
            }
            else
            {
                player->player_state = PST_REBORN;
            }
        }
    }
}

// ---- The live player ----

static void MovePlayer(player_t *player)
{
    ticcmd_t *cmd = &player->cmd;
    mobj_t *mobj = player->mobj;

    mobj->angle += static_cast<angle_t>(static_cast<uint16_t>(cmd->angleturn)) << 16;

    onground = mobj->z <= mobj->floor_z;
    if (player == &players[consoleplayer])
    {
        localview.ticangle +=
            static_cast<angle_t>(static_cast<uint16_t>(localview.ticangleturn)) << 16;
        localview.ticangleturn = 0;
    }

    if (cmd->forwardmove != 0 && onground)
    {
        P_Thrust(player, mobj->angle, cmd->forwardmove * THRUST_SCALE);
    }
    if (cmd->sidemove != 0 && onground)
    {
        P_Thrust(player, mobj->angle - ANG90, cmd->sidemove * THRUST_SCALE);
    }

    if ((cmd->forwardmove != 0 || cmd->sidemove != 0) && mobj->state == &states[S_PLAY])
    {
        P_SetMobjState(mobj, S_PLAY_RUN1);
    }

    // Look keys: 1..7 up, 9..15 down, 8 centre.
    const int look = cmd->lookfly & 15;
    if (look & 8)
    {
        if (look == 8)
        {
            player->centering = 1;
        }
        else
        {
            cmd->lookdir = (look - 16) * LOOK_STEP;
        }
    }
    else if (look != 0)
    {
        cmd->lookdir = look * LOOK_STEP;
    }

    if (!menuactive && !demoplayback)
    {
        player->look_dir = ClampLook(static_cast<int64_t>(player->look_dir) + cmd->lookdir);
    }
}

// A weapon key: the fist and shotgun keys toggle between the two weapons
// of their slot.
static void ChangeWeapon(player_t *player, int slot)
{
    const int32_t *owned = player->weapons_owned;
    const int32_t ready = player->ready_weapon;

    if (slot == wp_fist && owned[wp_chainsaw])
    {
        if (ready != wp_chainsaw)
        {
            player->pending_weapon = wp_chainsaw;
        }
        else if (player->powers[PW_STRENGTH] != 0 && owned[wp_fist])
        {
            player->pending_weapon = wp_fist;
        }
    }
    else if (slot == wp_shotgun && havessg && owned[wp_supershotgun])
    {
        if (ready != wp_supershotgun)
        {
            player->pending_weapon = wp_supershotgun;
        }
        else if (owned[wp_shotgun])
        {
            player->pending_weapon = wp_shotgun;
        }
    }
    else if (owned[slot] && slot != ready)
    {
        player->pending_weapon = slot;
    }
}

static void Buttons(player_t *player)
{
    ticcmd_t *cmd = &player->cmd;

    // Special commands (pause, save) carry no buttons.
    if (cmd->buttons & BT_SPECIAL)
    {
        cmd->buttons = 0;
        player->use_held = 0;
        return;
    }

    if (cmd->buttons & BT_CHANGE)
    {
        ChangeWeapon(player, (cmd->buttons >> BT_WEAPONSHIFT) & 7);
    }

    // Use acts only on the tic the button goes down.
    if (cmd->buttons & BT_USE)
    {
        if (!player->use_held)
        {
            P_UseLinesAhead(player->mobj);
            player->use_held = 1;
        }
    }
    else
    {
        player->use_held = 0;
    }
}

static void CountDownPowers(player_t *player)
{
    int32_t *powers = player->powers;

    // Strength counts up: it lasts, and the count fades its red tint.
    if (powers[PW_STRENGTH] != 0)
    {
        powers[PW_STRENGTH] = WrapAdd(powers[PW_STRENGTH], 1);
    }
    if (powers[PW_INVULNERABILITY] != 0)
    {
        powers[PW_INVULNERABILITY] = WrapSub(powers[PW_INVULNERABILITY], 1);
    }
    if (powers[PW_INVISIBILITY] != 0)
    {
        powers[PW_INVISIBILITY] = WrapSub(powers[PW_INVISIBILITY], 1);
        if (powers[PW_INVISIBILITY] == 0)
        {
            player->mobj->flags &= ~MF_SHADOW;
        }
    }
    if (powers[PW_INFRARED] != 0)
    {
        powers[PW_INFRARED] = WrapSub(powers[PW_INFRARED], 1);
    }
    if (powers[PW_IRONFEET] != 0)
    {
        powers[PW_IRONFEET] = WrapSub(powers[PW_IRONFEET], 1);
    }
    if (player->damage_count != 0)
    {
        player->damage_count = WrapSub(player->damage_count, 1);
    }
    if (player->bonus_count != 0)
    {
        player->bonus_count = WrapSub(player->bonus_count, 1);
    }

    // A running-out power blinks in its last 128 tics.
    const auto shows = [](int32_t left) { return left > 128 || (left & 8) != 0; };
    if (powers[PW_INVULNERABILITY] != 0)
    {
        player->fixed_colormap =
            shows(powers[PW_INVULNERABILITY]) ? 32 : (powers[PW_INFRARED] != 0 ? 1 : 0);
    }
    else if (powers[PW_INFRARED] != 0)
    {
        player->fixed_colormap = shows(powers[PW_INFRARED]) ? 1 : 0;
    }
    else
    {
        player->fixed_colormap = 0;
    }
}

void P_PlayerThink(player_t *player)
{
    mobj_t *mobj = player->mobj;

    // What the renderer interpolates from during this tic.
    mobj->interp_state = 1;
    mobj->old_x = mobj->x;
    mobj->old_y = mobj->y;
    mobj->old_z = mobj->z;
    mobj->old_angle = mobj->angle;
    player->old_view_z = player->view_z;
    player->old_look_dir = player->look_dir;
    if (player == &players[consoleplayer])
    {
        localview.oldticangle = localview.ticangle;
    }

    // Weapon sounds follow the player.
    if (player->weapon_sound_origin != mobj)
    {
        auto *origin = reinterpret_cast<sound_origin_t *>(player->weapon_sound_origin);
        origin->thinker = mobj->thinker;
        origin->x = mobj->x;
        origin->y = mobj->y;
        origin->z = mobj->z;
    }

    if (!xom_spectating)
    {
        XOM_camera_x = mobj->x;
        XOM_camera_y = mobj->y;
        XOM_camera_z = WrapAdd(mobj->z, VIEWHEIGHT);
        XOM_camera_ang = mobj->angle;
    }

    // A chainsaw hit pulls the player forward for a tic.
    if (mobj->flags & MF_JUSTATTACKED)
    {
        player->cmd.angleturn = 0;
        player->cmd.forwardmove = 100;
        player->cmd.sidemove = 0;
        mobj->flags &= ~MF_JUSTATTACKED;
    }

    if (player->centering)
    {
        const int32_t was = player->look_dir;
        if (player->look_dir > 0)
        {
            player->look_dir -= CENTRE_STEP;
        }
        else if (player->look_dir < 0)
        {
            player->look_dir += CENTRE_STEP;
        }
        if (was == 0 || (player->look_dir > -CENTRE_STEP && player->look_dir < CENTRE_STEP))
        {
            player->look_dir = 0;
            player->centering = 0;
        }
    }

    if (xom_spectating)
    {
        XOM_camera_oldlookdir = XOM_camera_lookdir;
        XOM_camera_lookdir = ClampLook(XOM_camera_lookdir);
    }
    else
    {
        XOM_camera_lookdir = player->look_dir;
    }

    if (player->player_state == PST_DEAD)
    {
        DeathThink(player);
        return;
    }

    // Right after a teleport the body does not move or look.
    if (mobj->reaction_time != 0)
    {
        WrapDecrement(mobj->reaction_time);
    }
    else
    {
        MovePlayer(player);
    }

    P_CalcHeight(player);

    const sector_t *sector = mobj->subsector->sector;
    if (sector->special != 0 && mobj->z == sector->floor_height)
    {
        P_PlayerInSpecialSector(player);
    }

    Buttons(player);
    P_MovePsprites(player);
    CountDownPowers(player);
}
