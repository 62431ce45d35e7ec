// The player think: one tic of a player's movement, view, jumping, flying,
// artifacts, weapon change, use, special floors and power-ups; the death
// think; thrust and view height; the speed boots' afterimage.
// Depends on: the player and map-object records, the game tables, the
// random streams, the world (terrain, sectors), sounds, the weapon
// sprites, artifacts, morphing, damage and the game flow's settings.

#include "p_user.h"

#include <cstdint>
#include <cstdio>
#include <string>

#include "d_player.h"
#include "i_pal.h"
#include "m_random.h"
#include "p_action.h"
#include "p_artifacts.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_maputl.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_mobj.h"
#include "p_morph.h"
#include "p_pspr.h"
#include "p_terrain.h"
#include "p_tick.h"
#include "p_trace.h"
#include "p_world.h"
#include "sounds.h"
#include "w_faults.h"
#include "w_maplump.h"

// P_PlayerThink drives the rest: it saves the old position and view for smooth drawing, hands a
// dead player to DeathThink, and otherwise moves the body, works out the eye height, applies the
// floor, and then reads the artifact and button commands. The weapon sprites and the power
// countdown come last. MovePlayer and DeathThink set onground before P_CalcHeight reads it, so the
// move must stay ahead of the view. The torch and breathing variables carry over from tic to tic.
bool onground;
// The brightness the local player's torch is drifting to, with 0 for none chosen; newtorchdelta is
// the step toward it. CountDownPowers moves both along.
int32_t newtorch;
int32_t newtorchdelta;

static constexpr fixed_t VIEWHEIGHT = 48 * FRACUNIT;
static constexpr int32_t S_SNOUTATK2_STATE = 1551;

// Look and fly steps are signed nibbles: 8..15 mean -8..-1.
static int32_t SignedNibble(int32_t v)
{
    return v > 7 ? v - 16 : v;
}

void P_Thrust(player_t *player, angle_t angle, fixed_t move)
{
    mobj_t *mo = player->mo;
    const int fine = angle >> ANGLETOFINESHIFT;
    // In flight above the floor the full push applies, so ice below does not matter. On ice the
    // push is halved, which makes starting and stopping slow.
    if (player->powers[pw_flight] && mo->z > mo->floor_z)
    {
        mo->momx = WrapAdd(mo->momx, FixedMul(move, finecosine[fine]));
        mo->momy = WrapAdd(mo->momy, FixedMul(move, finesine[fine]));
        return;
    }
    if (P_GetThingFloorType(mo) == FLOOR_ICE)
    {
        move >>= 1;
    }
    mo->momx = WrapAdd(mo->momx, FixedMul(move, finecosine[fine]));
    mo->momy = WrapAdd(mo->momy, FixedMul(move, finesine[fine]));
}

// A setting of 0..19 scales a bob to that many twentieths; other values
// leave it whole.
static fixed_t ScaleBob(fixed_t bob, int setting)
{
    if (setting == 0)
    {
        return 0;
    }
    if (setting >= 1 && setting <= 19)
    {
        // A bob of 16 units with a setting of 10 gives 16 * 10 * 0.05 = 8 units.
        return static_cast<fixed_t>(bob * setting * 0.05);
    }
    return bob;
}

// The breathing offset, shared by all players.
static int32_t breathing;
// The offset moves by 32 per call and turns round just past 1407: from 0 it takes 44 calls to
// reach -1408, then 88 to reach 1408.
static int32_t breathing_step = -32;

void P_CalcHeight(player_t *player)
{
    mobj_t *mo = player->mo;
    // The bob is a quarter of the squared speed, capped at 16 units: a speed of 4 gives 4 units,
    // and 8 already reaches the cap.
    player->bob = WrapAdd(FixedMul(mo->momx, mo->momx), FixedMul(mo->momy, mo->momy));
    player->bob >>= 2;
    if (player->bob > 16 * FRACUNIT)
    {
        player->bob = 16 * FRACUNIT;
    }
    // The weapon's bob is taken before the hover value below replaces the view's bob, so flying
    // does not flatten the weapon's motion.
    player->weapon_bob = ScaleBob(player->bob, a11y_weapon_bob);
    if ((mo->flags2 & MF2_FLY) && !onground)
    {
        player->bob = FRACUNIT / 2;
    }

    // Without momentum the eyes simply sit at the view height, with no bob and no recovery from a
    // landing.
    if (player->cheats & CF_NOMOMENTUM)
    {
        player->view_z = WrapAdd(mo->z, player->view_height);
    }
    else
    {
        // The level clock comes from saves too: the product wraps.
        const int fine = static_cast<int>((FINEANGLES / 20 * static_cast<uint32_t>(realleveltime)) & FINEMASK);
        // The angle advances 409 of 8192 steps per tic, so one swing takes about 20 tics. Half the
        // bob times the sine swings the view by half the bob up and down.
        const fixed_t bob = ScaleBob(FixedMul(player->bob / 2, finesine[fine]), a11y_move_bob);
        if (player->player_state == PST_LIVE)
        {
            // The delta is the speed of the eye height: a hard landing or a blow makes it
            // negative, and the code below turns it back until full height is reached.
            player->view_height = WrapAdd(player->view_height, player->view_height_delta);
            if (phys_breathing)
            {
                breathing += breathing_step;
                if (breathing > 1407)
                {
                    breathing_step = -32;
                }
                else if (breathing < -1407)
                {
                    breathing_step = 32;
                }
                // The offset is added to the height itself and so builds up. With one player the
                // negative half of the cycle lowers the eyes by about 0.95 units, and the positive
                // half lifts them again up to the clamp.
                player->view_height = WrapAdd(player->view_height, breathing);
            }
            // Reaching full height ends the recovery; a delta of 0 means at rest.
            if (player->view_height > VIEWHEIGHT)
            {
                player->view_height = VIEWHEIGHT;
                player->view_height_delta = 0;
            }
            if (player->view_height < VIEWHEIGHT / 2)
            {
                player->view_height = VIEWHEIGHT / 2;
                if (player->view_height_delta <= 0)
                {
                    // These values already contain the quarter unit that the branch below would
                    // add, since that branch is skipped here: 0x4001 is 0x4000 + 1. The eyes start
                    // rising on the next tic.
                    player->view_height_delta = 0x4001;
                }
                else
                {
                    player->view_height_delta = WrapAdd(player->view_height_delta, 0x4000);
                }
            }
            else if (player->view_height_delta)
            {
                player->view_height_delta = WrapAdd(player->view_height_delta, FRACUNIT / 4);
                // A delta that lands exactly on 0 on its way up would count as at rest and leave
                // the eyes low, so it becomes 1 and the recovery goes on.
                if (!player->view_height_delta)
                {
                    player->view_height_delta = 1;
                }
            }
        }
        if (player->morph_tics)
        {
            // A morphed player looks from 20 units lower, without the bob.
            player->view_z = WrapSub(WrapAdd(mo->z, player->view_height), 20 * FRACUNIT);
        }
        else
        {
            player->view_z = WrapAdd(WrapAdd(mo->z, player->view_height), bob);
        }
    }
    // On a floor that swallows the feet the view sinks by the same amount as the body. The dead
    // are left out, as their view is already low.
    if (player->player_state != PST_DEAD && mo->floor_clip && mo->floor_z >= mo->z)
    {
        player->view_z = WrapSub(player->view_z, mo->floor_clip);
    }
    // The eyes keep 4 units from ceiling and floor. The floor is tested last, so it wins where the
    // gap is under 8 units.
    if (player->view_z > WrapSub(mo->ceiling_z, 4 * FRACUNIT))
    {
        player->view_z = WrapSub(mo->ceiling_z, 4 * FRACUNIT);
    }
    if (player->view_z < WrapAdd(mo->floor_z, 4 * FRACUNIT))
    {
        player->view_z = WrapAdd(mo->floor_z, 4 * FRACUNIT);
    }
}

void A_SpeedFade(mobj_t *actor, player_t *, pspdef_t *)
{
    actor->flags &= ~MF_ALTTRANSLUCENT;
    actor->flags |= MF_SHADOW;
    if (actor->target)
    {
        // The body may have changed its frame set since the image was made; SpeedAfterimage stored
        // it as the target.
        actor->sprite = actor->target->sprite;
    }
}

// ---- Movement ----

static void SpeedAfterimage(player_t *player)
{
    mobj_t *pmo = player->mo;
    fixed_t ax = WrapAbs(pmo->momx);
    fixed_t ay = WrapAbs(pmo->momy);
    // An estimate of the length without a square root: the sum less half the smaller part. Speeds
    // of 12 and 8 give 20 - 4 = 16.
    const fixed_t speed = WrapSub(WrapAdd(ax, ay), (ax < ay ? ax : ay) >> 1);

    // An image is left on even tics, while the boots last and the speed is above 12 units a tic.
    if (!player->powers[pw_speed] || (leveltime & 1) || speed <= 12 * FRACUNIT)
    {
        return;
    }
    mobj_t *speedmo = P_SpawnMobj(pmo->x, pmo->y, pmo->z, MT_PLAYER_SPEED);
    const int playernum = static_cast<int>(player - players);
    speedmo->angle = pmo->angle;
    // For the fighter, player 0 takes colour table 2 and player 2 takes none; the others use their
    // own number. The other classes use the player number directly, with none for player 0.
    if (player->player_class == PCLASS_FIGHTER)
    {
        if (playernum == 0)
        {
            speedmo->flags |= 2u << MF_TRANSSHIFT;
        }
        else if (playernum != 2)
        {
            speedmo->flags |= static_cast<uint32_t>(playernum) << MF_TRANSSHIFT;
        }
    }
    else if (playernum)
    {
        speedmo->flags |= static_cast<uint32_t>(playernum) << MF_TRANSSHIFT;
    }
    speedmo->target = pmo;
    // Class numbers above 2, such as the pig's, are stored as 0.
    speedmo->special1 = player->player_class > 2 ? 0 : player->player_class;
    speedmo->sprite = pmo->sprite;
    speedmo->floor_clip = pmo->floor_clip;
    if (player == &players[consoleplayer])
    {
        // Players do not see their own trail. The object is still spawned, so that the game runs
        // alike on all machines of a network game.
        speedmo->flags2 |= MF2_DONTDRAW;
    }
}

static void MovePlayer(player_t *player)
{
    mobj_t *mo = player->mo;
    ticcmd_t *cmd = &player->cmd;
    // The turn is signed and fills the upper half of the angle: 0x4000 is a quarter turn left, and
    // a negative turn wraps round to the right.
    mo->angle += static_cast<angle_t>(static_cast<uint32_t>(static_cast<int32_t>(cmd->angleturn)) << 16);

    // Standing on another object counts as ground, for thrust as well as for jumping.
    onground = mo->z <= mo->floor_z || (mo->flags2 & MF2_ONMOBJ);
    const bool flying = mo->flags2 & MF2_FLY;
    if (cmd->forwardmove)
    {
        if (onground || flying)
        {
            // A forward command of 50 gives 50 * 2048 = 102400, about 1.56 units of speed per tic;
            // negative commands push backward.
            P_Thrust(player, mo->angle, cmd->forwardmove * 2048);
        }
        else
        {
            // In the air the push is a fixed 1/256 unit, whatever the size of the command.
            P_Thrust(player, mo->angle, FRACUNIT >> 8);
        }
    }
    if (cmd->sidemove)
    {
        if (onground || flying)
        {
            P_Thrust(player, mo->angle - ANG90, cmd->sidemove * 2048);
        }
        else
        {
            P_Thrust(player, mo->angle, FRACUNIT >> 8);
        }
    }
    // The run begins only from the standing state, so walking does not cut off an attack or pain
    // animation.
    if ((cmd->forwardmove || cmd->sidemove) && mo->state == &states[PStateNormal[player->player_class]])
    {
        P_SetMobjState(mo, PStateRun[player->player_class]);
    }

    // Look.
    const int32_t look = SignedNibble(cmd->lookfly & 15);
    // The value -8 is no step but the order to centre the view, which the block further down
    // carries out over several tics.
    if (look == -8)
    {
        player->centering = 1;
    }
    else if (look)
    {
        const int32_t next = WrapAdd(player->look_dir, 5 * look);
        // A step that would leave the range is dropped and not shortened: from 88 a step of 5
        // would reach 93, so the view stays at 88.
        if (next >= -110 && next <= 90)
        {
            player->look_dir = next;
        }
        // The fine pitch counts eighths, so 5 per step becomes 40, and the limits below are 90 * 8
        // and -110 * 8. It is written into the command so that the additions below pick it up.
        cmd->lookdir_fine = 40 * look;
    }
    if (!demoplayback)
    {
        // The 32-bit look deltas of the mouse never travel between peers:
        // in a network game only the look step above may turn the pitch,
        // or each machine would aim differently.
        if (!netgame)
        {
            player->look_dir = WrapAdd(player->look_dir, cmd->lookdir);
            player->look_dir_fine = WrapAdd(player->look_dir_fine, cmd->lookdir_fine);
        }
        else if (look && look != -8)
        {
            player->look_dir_fine = WrapAdd(player->look_dir_fine, cmd->lookdir_fine);
        }

        if (player->look_dir > 90)
        {
            player->look_dir = 90;
        }
        else if (player->look_dir < -110)
        {
            player->look_dir = -110;
        }
        if (player->look_dir_fine > 720)
        {
            player->look_dir_fine = 720;
        }
        else if (player->look_dir_fine < -880)
        {
            player->look_dir_fine = -880;
        }
    }
    if (player->centering)
    {
        if (player->look_dir == 0)
        {
            player->look_dir_fine = 0;
            player->centering = 0;
        }
        else
        {
            // Centring goes 8 a tic, or 64 in the fine pitch. When either value is within one step
            // of 0 both are set to 0, so neither can swing past it: 20, 12, 4, 0.
            if (player->look_dir > 0)
            {
                player->look_dir -= 8;
                player->look_dir_fine -= 64;
            }
            else
            {
                player->look_dir += 8;
                player->look_dir_fine += 64;
            }
            if ((player->look_dir > -8 && player->look_dir < 8) ||
                (player->look_dir_fine > -64 && player->look_dir_fine < 64))
            {
                player->look_dir = 0;
                player->look_dir_fine = 0;
                player->centering = 0;
            }
        }
    }

    // Fly.
    const int32_t fly = SignedNibble(cmd->lookfly >> 4);
    if (player->powers[pw_flight])
    {
        if (fly == -8)
        {
            // The order to land drops the flight and gives gravity back, but leaves the power
            // itself in place.
            mo->flags2 &= ~MF2_FLY;
            mo->flags &= ~MF_NOGRAVITY;
        }
        else if (fly)
        {
            player->fly_height = fly * 2;
            if (!(mo->flags2 & MF2_FLY))
            {
                mo->flags2 |= MF2_FLY;
                mo->flags |= MF_NOGRAVITY;
                // A fall this fast may have set off the falling scream in P_PlayerThink; taking
                // wing silences it.
                if (mo->momz <= -39 * FRACUNIT)
                {
                    S_StopOriginSounds(mo);
                }
            }
        }
    }
    else if (fly > 0)
    {
        // Asking to rise without the power uses a flight artifact.
        P_PlayerUseArtifact(player, ARTI_FLY);
    }
    if (mo->flags2 & MF2_FLY)
    {
        // The climb fades by halves after the key is let go: a step of 7 gives 14, 7, 3, 1 and
        // then 0 units a tic. Integer division rounds toward 0, so sinking dies out too.
        mo->momz = player->fly_height * FRACUNIT;
        if (player->fly_height)
        {
            player->fly_height /= 2;
        }
    }
    SpeedAfterimage(player);
}

// ---- Special floors ----

// The number of a sector of the level, -1 for one outside it.
static int64_t SectorNumber(const sector_t *sector)
{
    // The addresses are compared as integers, because ordering pointers that may not belong to the
    // same array has no defined result.
    const auto at = reinterpret_cast<uintptr_t>(sector);
    const auto first = reinterpret_cast<uintptr_t>(sectors);
    const bool inside =
        sectors != nullptr && at >= first && at < first + sizeof(sector_t) * static_cast<size_t>(numsectors);
    return inside ? static_cast<int64_t>((at - first) / sizeof(sector_t)) : -1;
}

static void PlayerInSpecialSector(player_t *player)
{
    mobj_t *mo = player->mo;
    sector_t *sector = mo->subsector->sector;
    // The sector acts on bodies at its own floor height; one that flies, jumps or stands on a
    // higher object is left alone.
    if (mo->z != sector->floorheight)
    {
        return;
    }
    static const angle_t wind_dirs[8] = {ANG90,        0,         ANG270,       ANG180,
                                         ANG90 + ANG45, ANG45,    ANG270 + ANG45, ANG180 + ANG45};
    const int special = sector->special;
    if (special == 9)
    {
        ++player->secret_count;
        // Clearing the special makes the secret count once, for the first player to reach it.
        sector->special = 0;
    }
    else if (special == 26 || special == 27 || (special >= 40 && special <= 51) ||
             (special >= 198 && special <= 200))
    {
        // Handled by the movement and the world.
    }
    else if (special >= 201 && special <= 224)
    {
        if (!xom_freeze)
        {
            // The 24 wind specials are eight directions with three strengths each: 206 gives index
            // 5, so direction 5 / 3 = 1 and strength 5 % 3 = 2.
            const int index = special - 201;
            P_Thrust(player, wind_dirs[index / 3], windTab[index % 3]);
        }
    }
    else
    {
        // A fault of the map's SECTORS lump, told once for the lump.
        W_WarnFault("P_PlayerInSpecialSector", maplumpnum + ML_SECTORS, mapmarkername, W_FAULT_UNKNOWN_SECTOR_SPECIAL,
                    "sector " + std::to_string(SectorNumber(sector)) + ", special " + std::to_string(special));
    }
}

// ---- Powers ----

static void ClericInvulnerabilityBlink(mobj_t *mo)
{
    // The two tests make a cycle of 96 tics. From plain flags at tic 0 the body turns to a shadow,
    // vanishes and cannot be hit from tic 8, reappears faint at 64, is less faint at 72 and starts
    // over at 96. The 8-tic test must come first, or the shadow set at tic 0 would be taken away
    // in the same call.
    if (!(leveltime & 7) && (mo->flags & MF_SHADOW) && !(mo->flags2 & MF2_DONTDRAW))
    {
        mo->flags &= ~MF_SHADOW;
        if (!(mo->flags & MF_ALTTRANSLUCENT))
        {
            mo->flags2 |= MF2_DONTDRAW | MF2_UNSHOOTABLE;
        }
    }
    if (!(leveltime & 31))
    {
        if (mo->flags2 & MF2_DONTDRAW)
        {
            if (!(mo->flags & MF_SHADOW))
            {
                mo->flags |= MF_SHADOW | MF_ALTTRANSLUCENT;
            }
            else
            {
                mo->flags2 &= ~(MF2_DONTDRAW | MF2_UNSHOOTABLE);
            }
        }
        else
        {
            mo->flags |= MF_SHADOW;
            mo->flags &= ~MF_ALTTRANSLUCENT;
        }
    }
}

static void CountDownPowers(player_t *player)
{
    mobj_t *mo = player->mo;
    if (player->powers[pw_invulnerability])
    {
        if (player->player_class == PCLASS_CLERIC)
        {
            ClericInvulnerabilityBlink(mo);
        }
        // WrapDecrement returns the new value, so this runs on the tic the power ends. The
        // cleric's blink may stop at a hidden stage, so its flags are cleared as well.
        if (!WrapDecrement(player->powers[pw_invulnerability]))
        {
            mo->flags2 &= ~(MF2_INVULNERABLE | MF2_REFLECTIVE);
            if (player->player_class == PCLASS_CLERIC)
            {
                mo->flags2 &= ~(MF2_DONTDRAW | MF2_UNSHOOTABLE);
                mo->flags &= ~(MF_SHADOW | MF_ALTTRANSLUCENT);
            }
        }
    }
    if (player->powers[pw_minotaur])
    {
        WrapDecrement(player->powers[pw_minotaur]);
    }
    if (player->powers[pw_infrared])
    {
        WrapDecrement(player->powers[pw_infrared]);
    }
    // Flight runs out here in network games; otherwise this countdown leaves it alone.
    if (player->powers[pw_flight] && netgame)
    {
        if (!WrapDecrement(player->powers[pw_flight]))
        {
            if (mo->z != mo->floor_z)
            {
                // Losing flight in the air also levels the view, as the player is about to fall.
                player->centering = 1;
            }
            mo->flags2 &= ~MF2_FLY;
            mo->flags &= ~MF_NOGRAVITY;
        }
    }
    if (player->powers[pw_speed])
    {
        WrapDecrement(player->powers[pw_speed]);
    }
    if (player->damage_count)
    {
        WrapDecrement(player->damage_count);
    }
    if (player->bonus_count)
    {
        WrapDecrement(player->bonus_count);
    }
    if (player->poison_count && !(leveltime & 15))
    {
        // Every 16 tics the poison drops by 5 and deals 1 damage: a count of 12 goes to 7, 2 and
        // 0, which makes three hits.
        player->poison_count = WrapSub(player->poison_count, 5);
        if (player->poison_count < 0)
        {
            player->poison_count = 0;
        }
        P_PoisonDamage(player, player->poisoner, 1, true);
    }
    // Both flashes lose 12 a tic and stop at 0: 30, 18, 6, 0.
    player->holy_flash = player->holy_flash > 12 ? player->holy_flash - 12 : 0;
    player->scourge_flash = player->scourge_flash > 12 ? player->scourge_flash - 12 : 0;

    if (!player->powers[pw_infrared])
    {
        player->fixed_colormap = 0;
    }
    else if (player->powers[pw_infrared] <= 140)
    {
        // In its last 140 tics, 4 seconds, the torch goes off and on every 8 tics as a warning.
        player->fixed_colormap = (player->powers[pw_infrared] & 8) ? 0 : 1;
    }
    else if (!(leveltime & 16) && player == &players[consoleplayer])
    {
        if (newtorch)
        {
            // The drift ends when the goal is reached or the next step would leave 1..7; a goal of
            // 8 therefore ends at 7.
            if (player->fixed_colormap + newtorchdelta > 7 || player->fixed_colormap + newtorchdelta < 1 ||
                newtorch == player->fixed_colormap)
            {
                newtorch = 0;
            }
            else
            {
                player->fixed_colormap += newtorchdelta;
            }
        }
        else
        {
            // M_Random keeps the flicker out of the play's own random stream, which has to match
            // on all machines.
            newtorch = (M_Random() & 7) + 1;
            newtorchdelta = newtorch == player->fixed_colormap ? 0
                            : newtorch > player->fixed_colormap ? 1
                                                                 : -1;
        }
    }
}

// ---- The dead ----

static void DeathThink(player_t *player)
{
    mobj_t *mo = player->mo;
    P_MovePsprites(player);
    onground = mo->z <= mo->floor_z;
    if (mo->type == 276 || mo->type == 278)
    {
        // The flying head: the view sits low and tips up.
        player->view_height = 6 * FRACUNIT;
        player->view_height_delta = 0;
        if (onground && player->look_dir < 60)
        {
            // The view tips up to 60 by an eighth of the way, at most 6 a tic: from 0 it would be
            // 7 and is cut to 6. Near the end the eighth is 0, and a step of 1 on odd tics
            // finishes the move.
            int32_t lookdelta = (60 - player->look_dir) >> 3;
            if (lookdelta < 1 && (leveltime & 1))
            {
                lookdelta = 1;
            }
            else if (lookdelta > 6)
            {
                lookdelta = 6;
            }
            player->look_dir += lookdelta;
        }
    }
    else if (!(mo->flags2 & MF2_ICEDAMAGE))
    {
        player->view_height_delta = 0;
        if (player->view_height > 6 * FRACUNIT)
        {
            // The eyes sink one unit a tic, 42 tics from full height to 6. P_CalcHeight leaves the
            // view height of a dead player alone, so its lower limit of 24 does not interfere.
            player->view_height = WrapSub(player->view_height, FRACUNIT);
        }
        if (player->view_height < 6 * FRACUNIT)
        {
            player->view_height = 6 * FRACUNIT;
        }
        if (player->look_dir > 0)
        {
            player->look_dir -= 6;
        }
        else if (player->look_dir < 0)
        {
            player->look_dir += 6;
        }
        // The pitch goes in steps of 6, so anything closer to 0 than one step is set level to
        // avoid swinging back and forth.
        if (player->look_dir > -6 && player->look_dir < 6)
        {
            player->look_dir = 0;
        }
    }
    P_CalcHeight(player);

    if (player->attacker && player->attacker != mo)
    {
        const angle_t angle = P_PointToAngle(mo->x, mo->y, player->attacker->x, player->attacker->y);
        // The unsigned difference is the turn to the left; above half a circle it is shorter to go
        // right, and the amount is turned round to match.
        angle_t delta = angle - mo->angle;
        const bool positive = delta <= ANG180;
        if (!positive)
        {
            delta = ANG_MAX - delta;
        }
        // The screen tint fades once the view is within about 10 degrees of the killer.
        if (delta < 0x071C71C0u)
        {
            if (player->damage_count)
            {
                WrapDecrement(player->damage_count);
            }
            if (player->poison_count)
            {
                WrapDecrement(player->poison_count);
            }
        }
        // The turn covers an eighth of the angle left, at most about 5 degrees a tic: 90 degrees
        // off would be 11.25 and is cut to 5, while 8 degrees off gives 1.
        delta /= 8;
        if (delta > 0x038E38E0u)
        {
            delta = 0x038E38E0u;
        }
        if (positive)
        {
            mo->angle += delta;
        }
        else
        {
            mo->angle -= delta;
        }
    }
    else if (player->damage_count)
    {
        WrapDecrement(player->damage_count);
    }
    else if (player->poison_count)
    {
        WrapDecrement(player->poison_count);
    }

    if (player->cmd.buttons & BT_USE)
    {
        if (!demorecording && !demoplayback && !netgame && gp_death_use_action)
        {
            // 1 reloads: the slot chosen for it, else the hub's reborn
            // save, else a new game; other values ignore the button.
            if (gp_death_use_action == 1)
            {
                if (OnDeathLoadSlot == -1)
                {
                    gameaction = SV_RebornSlotAvailable() ? ga_singlereborn : ga_newgame;
                }
                else
                {
                    gameaction = ga_loadgame;
                    GameLoadSlot = OnDeathLoadSlot;
                }
            }
            // The player stays dead while the chosen game action takes over; the normal rebirth
            // below is skipped.
            return;
        }
        // These belong to this machine's screen and inventory bar, so another player's rebirth
        // must not reset them.
        if (player == &players[consoleplayer])
        {
            I_SetPalette(0);  // the tint goes (kept while a demo warp runs)
            inv_ptr = 0;
            curpos = 0;
            newtorch = 0;
            newtorchdelta = 0;
        }
        player->player_state = PST_REBORN;
        mo->special1 = player->player_class > 2 ? 0 : player->player_class;
        mo->special2 = 666;
    }
}

// ---- The think ----

void P_PlayerThink(player_t *player)
{
    mobj_t *mo = player->mo;
    // The body pointer is cleared when the thinker pass frees the object, so a player can be
    // without one for a time.
    if (mo == nullptr)
    {
        return;
    }
    ticcmd_t *cmd = &player->cmd;

    // Everything is saved before the first change of this tic, so the drawing can blend between
    // the old and the new place.
    mo->interp = 1;
    mo->old_x = mo->x;
    mo->old_y = mo->y;
    mo->old_z = mo->z;
    mo->old_angle = mo->angle;
    player->old_view_z = player->view_z;
    player->old_look_dir = player->look_dir;
    player->old_look_dir_fine = player->look_dir_fine;
    if (player == &players[consoleplayer])
    {
        localview.oldangle = localview.angle;
    }
    // The free camera follows the body unless the spectator flies it.
    if (!xom_spectating)
    {
        XOM_camera_x = mo->x;
        XOM_camera_y = mo->y;
        XOM_camera_z = WrapAdd(mo->z, 48 * FRACUNIT);

        XOM_camera_ang = mo->angle;
    }

    // The flag is set anew from the cheat every tic, so turning the cheat off takes effect at
    // once.
    if (player->cheats & CF_NOCLIP)
    {
        mo->flags |= MF_NOCLIP;
    }
    else
    {
        mo->flags &= ~MF_NOCLIP;
    }
    // On a player this flag forces one tic straight ahead at a command of 100, in place of the
    // player's own input. It is cleared here so that the lunge does not go on.
    if (mo->flags & MF_JUSTATTACKED)
    {
        cmd->angleturn = 0;
        cmd->forwardmove = 100;
        cmd->sidemove = 0;
        mo->flags &= ~MF_JUSTATTACKED;
    }
    player->world_timer = WrapAdd(player->world_timer, 1);
    if (player->player_state == PST_DEAD)
    {
        DeathThink(player);
        // Nothing below runs for the dead, so their powers stop counting and their other commands
        // are ignored.
        return;
    }
    if (player->jump_tics)
    {
        WrapDecrement(player->jump_tics);
    }
    if (player->morph_tics && !(player->morph_tics & 15))
    {
        // Every 16 tics a morphed player who stands still may root about with the snout, 64 times
        // in 256. If not, a second roll may let out a grunt.
        if (!WrapAdd(mo->momx, mo->momy) && P_Random() < 64)

        {
            P_SetPspriteNF(player, ps_weapon, S_SNOUTATK2_STATE);
            S_StartSound(mo, sfx_PigActive1);
        }
        else if (P_Random() < 48)
        {
            S_StartSound(mo, P_Random() < 128 ? sfx_PigActive1 : sfx_PigActive2);
        }
    }

    // While the reaction time runs the player can neither turn, look, fly nor walk; the view
    // height and the rest of the tic go on.
    if (mo->reaction_time)
    {
        WrapDecrement(mo->reaction_time);
    }
    else
    {
        MovePlayer(player);
    }
    P_CalcHeight(player);
    if (mo->subsector->sector->special)
    {
        PlayerInSpecialSector(player);
    }
    // Lava burns once in 32 tics. Freeze mode is excluded because the level clock then stands
    // still, and stopped on a multiple of 32 it would burn on every tic.
    if (P_GetThingFloorType(mo) == FLOOR_LAVA && mo->z == mo->floor_z && !xom_freeze && !(leveltime & 31))
    {
        P_DamageMobj(mo, &LavaInflictor, nullptr, 10);
        S_StartSound(mo, sfx_LavaSizzle);
    }
    if (player->player_class <= PCLASS_MAGE && mo->momz <= -35 * FRACUNIT && mo->momz >= -40 * FRACUNIT &&
        !player->morph_tics)
    {
        // The three screams must keep the order of the classes in the sound list. The test below
        // keeps the scream from starting over while the speed stays in this range.
        const int scream = sfx_PlayerFighterFallingScream + player->player_class;
        if (!S_GetSoundPlayingInfo(mo, scream))
        {
            S_StartSound(mo, scream);
        }
    }

    const int32_t arti = cmd->arti;
    if (arti)
    {
        // The byte carries three things: 0x80 asks for a jump, 0x40 for the player's own death,
        // and the low six bits name an artifact.
        if ((arti & 0x80) && onground && !player->jump_tics)
        {
            // Leaving the object it stood on lets the jump lift the body off. The 18 jump tics
            // keep the next jump from following at once.
            mo->flags2 &= ~MF2_ONMOBJ;
            mo->momz = player->morph_tics ? 6 * FRACUNIT : 9 * FRACUNIT;
            player->jump_tics = 18;
        }
        else if (arti & 0x40)
        {
            // God mode has to go first, or it would stop the fatal damage.
            player->cheats &= ~CF_GODMODE;
            P_DamageMobj(mo, nullptr, nullptr, 10000);
            if (!demorecording && !demoplayback && !netgame)
            {
                for (fixed_t &armor : player->armor_points)
                {
                    armor = 0;
                }
            }
        }
        // The whole byte is compared here, so this value means one of each artifact below the
        // puzzle items. Otherwise the mask takes off the two upper bits.
        if (arti == ARTI_ALL)
        {
            for (int type = 1; type < ARTI_FIRSTPUZZITEM; ++type)
            {
                P_PlayerUseArtifact(player, type);
            }
        }
        else
        {
            P_PlayerUseArtifact(player, arti & 0x3F);
        }
    }

    // With this bit set the other bits hold a game command, so they are cleared before they can be
    // read as a weapon or a use.
    if (cmd->buttons & BT_SPECIAL)
    {
        cmd->buttons = 0;
        player->use_down = 0;
    }
    else
    {
        if ((cmd->buttons & BT_CHANGE) && !player->morph_tics)
        {
            const int32_t weapon = (cmd->buttons >> BT_WEAPONSHIFT) & 7;
            // The three bits can name 0..7, so the range is tested before the weapon is looked up.
            // The choice is only noted as pending; the weapon sprites make the change.
            if (weapon < NUMWEAPONS && player->weapon_owned[weapon] && weapon != player->ready_weapon)
            {
                player->pending_weapon = weapon;
            }
        }
        if (cmd->buttons & BT_USE)
        {
            // Holding the button counts as one use; it must be let go before the next.
            if (!player->use_down)
            {
                P_UseTrace(player);
                player->use_down = 1;
            }
        }
        else
        {
            player->use_down = 0;
        }
    }

    // The undo runs on the tic the count reaches 0, ahead of the weapon sprites, so they already
    // see its result.
    if (player->morph_tics && !WrapDecrement(player->morph_tics))
    {
        P_UndoPlayerMorph(player);
    }
    P_MovePsprites(player);
    // The countdown comes last, so a power still works in full during the tic that ends it.
    CountDownPowers(player);
}
