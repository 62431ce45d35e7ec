// Line activation and the special dispatcher, with the specials it
// performs itself. See p_spec.h.
// Depends on: the world records, the movers, lights, teleporters, scripts,
// switches, polyobject movers, the actors, the game flow, sound.

#include "p_spec.h"

#include <cstdio>

#include "d_player.h"
#include "info.h"
#include "p_acs.h"
#include "p_artifacts.h"
#include "p_anim.h"
#include "p_game.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_switch.h"
#include "p_telept.h"
#include "po_move.h"
#include "p_tick.h"
#include "sounds.h"
#include "tables.h"

// Thing-type rows and states named by the specials on things.
constexpr int ROW_QUAKE_FOCUS = 41;
constexpr int ROW_SPIKE_UP = 19;
constexpr int ROW_SPIKE_DOWN = 20;
constexpr int ROW_ZAPPER = 201;
constexpr int ROW_BELL_OR_WALL = 186;

// ---- Locks ----

// True when the activator holds the key of lock (0: no lock). A player
// without it gets the key message held on screen and the locked sound;
// locks beyond the key table refuse without a message.
static bool CheckLock(mobj_t *mo, int lock)
{
    // Lock 0 must be answered here, since the shift below would otherwise be by -1.
    if (lock == 0)
    {
        return true;
    }
    // Locks count from 1 and keys from bit 0, so lock 1 tests bit 0 and reads message 0. A number
    // above NUMKEYS is refused before it reaches the shift or the message table.
    if (lock > NUMKEYS)
    {
        return false;
    }
    // The player is not tested for null here. Specials 13 and 83 do that before calling, and a new
    // caller must do the same.
    player_t *player = mo->player;
    if ((player->keys & (1 << (lock - 1))) != 0)
    {
        return true;
    }
    snprintf(player->message, sizeof(player->message), "YOU NEED THE %s\n", TextKeyMessages[lock - 1]);
    player->message_tics = 140;
    player->message_state[0] = 0;
    player->message_state[1] = 0;
    player->message_lock = 1;
    player->message_style = 0;
    S_StartSoundAtVolume(mo, sfx_DoorLocked, 127);
    return false;
}

// ---- Specials performed here ----

// Things with a thing id in list order, to the first one that is gone;
// true when action returned true for one.
template <typename F>
static bool ForTID(int tid, F action)
{
    // One success is enough: a later thing for which action returns false does not clear the
    // result.
    bool result = false;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] == tid)
        {
            mobj_t *mobj = TIDMobj[i];
            if (mobj == nullptr)
            {
                break;
            }
            if (action(mobj))
            {
                result = true;
            }
        }
    }
    return result;
}

// The level is set at once, with no light thinker started. Tag 0 is not refused here, so it
// reaches the sectors whose tag is 0. The result tells whether a sector matched, not whether its
// light changed.
static bool SetLight(const uint8_t *args)
{
    bool result = false;
    for (int i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag == args[0])
        {
            sectors[i].lightlevel = args[1];
            result = true;
        }
    }
    return result;
}

// Tag 0 is refused, so sectors that carry no tag keep their sound type.
static bool ChangeSectorSound(const uint8_t *args)
{
    if (args[0] == 0)
    {
        return false;
    }
    bool result = false;
    for (int i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag == args[0])
        {
            sectors[i].seqType = args[1];
            result = true;
        }
    }
    return result;
}

static bool Thrust(const uint8_t *args, int side, mobj_t *mo)
{
    if (side != 0 || mo == nullptr)
    {
        return false;
    }
    // Frozen, nothing moves.
    if (xom_freeze)
    {
        // This still counts as success, so a one-shot line crossed during the freeze loses its
        // special although nothing was pushed.
        return true;
    }
    // The angle byte divides a full turn into 256 steps, and the shift scales it to the 8192 steps
    // of the sine tables. With args 64 and 10, fine is 2048, a quarter turn, so momy gains about
    // 10 units a tic and momx almost nothing.
    const int fine = args[0] << 5;
    mo->momx = WrapAdd(mo->momx, WrapMul(args[1], finecosine[fine]));
    mo->momy = WrapAdd(mo->momy, WrapMul(args[1], finesine[fine]));
    return true;
}

// A null activator or a thing without a player counts as not dead, so a script that runs without
// an activator can still end the level.
static bool PlayerIsDead(const mobj_t *mo)
{
    return mo != nullptr && mo->player != nullptr && mo->player->player_state == PST_DEAD;
}

static bool Earthquake(const uint8_t *args)
{
    bool result = false;
    // The walk starts at the second entry of the thing-id list.
    if (TIDList[0] == 0)
    {
        // In an empty list the end mark is entry 0 itself, and a walk from entry 1 would start
        // beyond it.
        return false;
    }
    for (int i = 1; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] != args[4])
        {
            continue;
        }
        mobj_t *spot = TIDMobj[i];
        if (spot == nullptr)
        {
            break;
        }
        // Each matching spot gets its own focus thing, which takes over the arguments. Only
        // args[1] is changed on the way: it is halved and rounded down, so 35 becomes 17 and 1
        // becomes 0.
        mobj_t *focus = P_SpawnMobj(spot->x, spot->y, spot->z, ROW_QUAKE_FOCUS);
        focus->args[0] = args[0];
        focus->args[1] = static_cast<uint8_t>(args[1] >> 1);
        focus->args[2] = args[2];
        focus->args[3] = args[3];
        focus->args[4] = args[4];
        result = true;
    }
    return result;
}

// Special 129: the activator's first puzzle item of number args[0] that
// the spot in front of it accepts is used up. The slot count is read again
// after each failed try.
static bool UsePuzzleItem(const uint8_t *args, mobj_t *mo)
{
    if (mo == nullptr || mo->player == nullptr)
    {
        return false;
    }
    player_t *player = mo->player;
    for (int slot = 0; slot < player->inventory_slots; ++slot)
    {
        const int32_t type = player->inventory[slot].type;
        // Puzzle items are the inventory types from 16 up, while args[0] counts them from 0: an
        // argument of 3 matches type 19.
        if (type < 16 || type - 16 != args[0])
        {
            continue;
        }
        if (P_UseArtifact(player, type))
        {
            // The item is removed only once its use has succeeded, and the function returns
            // straight after, so one activation spends one item and the loop never goes on over a
            // changed inventory.
            P_PlayerRemoveArtifact(player, slot);
            // The sound has no origin and the flash is part of the local display, so both are kept
            // to the player at this console.
            if (player == &players[consoleplayer])
            {
                S_StartSound(nullptr, sfx_PuzzleSuccess);
                ArtifactFlash = 4;
            }
            return true;
        }
    }
    return false;
}

namespace
{
// What activation or deactivation does to a thing of a row: a state to
// enter, and the ignition sound before it (1), after it (2) or none (0).
struct thingswitch_t
{
    int32_t row;
    int32_t state;
    int32_t sound;
};
}  // namespace

// Rows are matched against the thing's type. Type 11, for example, plays the sound and then enters
// state 60, while type 184 enters state 764 first and plays it afterwards.
constexpr thingswitch_t ActivateRows[] = {
    {11, 60, 1},   {12, 72, 1},   {55, 407, 0},  {56, 409, 0},  {184, 764, 2}, {185, 764, 2},
    {188, 780, 2}, {189, 780, 2}, {195, 819, 2}, {196, 819, 2}, {205, 921, 2}, {206, 921, 2},
    {396, 2838, 0},
};

// Types 55 and 56 have a row for activation but none here, so deactivating them reports false and
// leaves them as they are.
constexpr thingswitch_t DeactivateRows[] = {
    {11, 57, 0},   {12, 67, 0},   {184, 772, 0}, {185, 772, 0}, {188, 788, 0},
    {189, 788, 0}, {195, 816, 0}, {196, 816, 0}, {205, 928, 0}, {206, 928, 0}, {396, 2841, 0},
};

// The table's length is deduced from the array, so rows can be added without keeping a count. The
// thing's present state is not looked at: switching it twice enters the state again and reports
// success again.
template <size_t N>
static bool SwitchThing(mobj_t *mobj, const thingswitch_t (&rows)[N])
{
    for (const thingswitch_t &row : rows)
    {
        if (row.row == mobj->type)
        {
            if (row.sound == 1)
            {
                S_StartSoundAtVolume(mobj, sfx_Ignite, 127);
            }
            P_SetMobjState(mobj, row.state);
            if (row.sound == 2)
            {
                S_StartSoundAtVolume(mobj, sfx_Ignite, 127);
            }
            return true;
        }
    }
    return false;
}

// Things that count as kills are handled first, by their dormant flag and not by their type. The
// others go by type, with the table as the last resort. DeactivateThing follows the same order, so
// a change to one usually needs its counterpart in the other.
static bool ActivateThing(mobj_t *mobj)
{
    if ((mobj->flags & MF_COUNTKILL) != 0)
    {
        if ((mobj->flags2 & MF2_DORMANT) == 0)
        {
            return false;
        }
        mobj->flags2 &= ~MF2_DORMANT;
        // Deactivation leaves tics at -1, which holds a state for ever. Setting 1 lets the state
        // run out on the next tic, so the thing starts moving through its states again.
        mobj->tics = 1;
        return true;
    }
    if (mobj->type == ROW_SPIKE_UP || mobj->type == ROW_SPIKE_DOWN)
    {
        // For the spikes args[0] tells the present position: activation acts only at 0 and
        // deactivation only at 1. Neither function changes it. A spike already in the wanted
        // position is left alone but still reports success.
        if (mobj->args[0] == 0)
        {
            S_StartSoundAtVolume(mobj, sfx_ThrustSpikeLower, 127);
            // The spike may be hidden while it is down, so it is made drawable before its new
            // states begin.
            mobj->flags2 &= ~MF2_DONTDRAW;
            P_SetMobjState(mobj, mobj->args[1] != 0 ? 205 : 201);
        }
        return true;
    }
    if (mobj->type == ROW_ZAPPER)
    {
        // Activating this type means 10 points of damage with no source. Once its health is gone
        // nothing more is done, yet the result stays true.
        if (mobj->health > 0)
        {
            P_DamageMobj(mobj, nullptr, nullptr, 10);
        }
        return true;
    }
    return SwitchThing(mobj, ActivateRows);
}

static bool DeactivateThing(mobj_t *mobj)
{
    if ((mobj->flags & MF_COUNTKILL) != 0)
    {
        if ((mobj->flags2 & MF2_DORMANT) != 0)
        {
            return false;
        }
        mobj->flags2 |= MF2_DORMANT;
        // A tic count of -1 never runs out, so the thing stays frozen in its current state until
        // ActivateThing sets the count to 1.
        mobj->tics = -1;
        return true;
    }
    if (mobj->type == ROW_SPIKE_UP || mobj->type == ROW_SPIKE_DOWN)
    {
        if (mobj->args[0] == 1)
        {
            S_StartSoundAtVolume(mobj, sfx_ThrustSpikeRaise, 127);
            P_SetMobjState(mobj, mobj->args[1] != 0 ? 216 : 215);
        }
        return true;
    }
    return SwitchThing(mobj, DeactivateRows);
}

static bool RemoveThings(int tid)
{
    bool result = false;
    for (int i = 0; TIDList[i] != 0; ++i)
    {
        if (TIDList[i] != tid)
        {
            continue;
        }
        mobj_t *mobj = TIDMobj[i];
        if (mobj == nullptr)
        {
            break;
        }
        // This type is not removed. It is marked through special1, made passable and sent to state
        // 776. The walk then ends at once, so matching things earlier in the list are already gone
        // while later ones stay.
        if (mobj->type == ROW_BELL_OR_WALL)
        {
            mobj->special1 = 1;
            mobj->flags &= ~MF_SOLID;
            P_SetMobjState(mobj, 776);
            return true;
        }
        P_RemoveMobj(mobj);
        result = true;
    }
    return result;
}

// Only the front side and a living activator may end the level. The map and position arguments
// count only when endGame is false; special 75 passes 0 for both.
static bool LeaveLevel(int side, mobj_t *mo, int map, int position, bool endGame)
{
    if (side != 0 || PlayerIsDead(mo))
    {
        return false;
    }
    if (!endGame)
    {
        G_Completed(map, position);
        return true;
    }
    // This route skips G_Completed and fills in the leaving values itself: map 1 at position 0 in
    // deathmatch, and -1 for both in other games.
    gameaction = ga_completed;
    if (deathmatch)
    {
        LeaveMap = 1;
        LeavePosition = 0;
    }
    else
    {
        LeaveMap = -1;
        LeavePosition = -1;
    }
    return true;
}

// ---- The dispatcher ----

bool P_ExecuteLineSpecial(int special, uint8_t *args, line_t *line, int side, mobj_t *mo)
{
    // The result matters to P_ActivateLine: true uses up a one-shot line, false leaves it armed.
    // Each case therefore passes on what its mover reports, or picks a result itself where the
    // called function gives none.
    switch (special)
    {
    case 2:
        return EV_RotatePoly(args, 1, false);
    case 3:
        return EV_RotatePoly(args, -1, false);
    case 4:
        return EV_MovePoly(args, false, false);
    case 6:
        return EV_MovePoly(args, true, false);
    case 7:
        return EV_OpenPolyDoor(args, PODOOR_SWING);
    case 8:
        return EV_OpenPolyDoor(args, PODOOR_SLIDE);
    case 10:
        return EV_DoDoor(args, DREV_CLOSE);
    case 11:
        // With an args[0] of 0 there is no tag to search for, so the door has to be found through
        // the line itself. Specials 12 and 13 make the same choice.
        return args[0] == 0 ? EV_VerticalDoor(line) : EV_DoDoor(args, DREV_OPEN);
    case 12:
        return args[0] == 0 ? EV_VerticalDoor(line) : EV_DoDoor(args, DREV_NORMAL);
    case 13:
        // A lock needs a player to hold the key.
        if (mo == nullptr || mo->player == nullptr || !CheckLock(mo, args[3]))
        {
            return false;
        }
        return args[0] == 0 ? EV_VerticalDoor(line) : EV_DoDoor(args, DREV_NORMAL);
    case 20:
        return EV_DoFloor(args, FLEV_LOWERFLOORBYVALUE);
    case 21:
        return EV_DoFloor(args, FLEV_LOWERFLOORTOLOWEST);
    case 22:
        return EV_DoFloor(args, FLEV_LOWERFLOORTOHIGHEST);
    case 23:
        return EV_DoFloor(args, FLEV_RAISEFLOORBYVALUE);
    case 24:
        return EV_DoFloor(args, FLEV_RAISEFLOORTOCEILING);
    case 25:
        return EV_DoFloor(args, FLEV_RAISEFLOORTONEXT);
    case 26:
        return EV_BuildStairs(args, -1, 0);
    case 27:
        return EV_BuildStairs(args, 1, 0);
    case 28:
        return EV_DoFloor(args, FLEV_RAISEFLOORCRUSH);
    case 29:
        return EV_BuildPillar(args, 0);
    case 30:
        return EV_OpenPillar(args);
    case 31:
        return EV_BuildStairs(args, -1, 1);
    case 32:
        return EV_BuildStairs(args, 1, 1);
    case 35:
        return EV_DoFloor(args, FLEV_RAISEBYVALUETIMES8);
    case 36:
        return EV_DoFloor(args, FLEV_LOWERBYVALUETIMES8);
    case 40:
        return EV_DoCeiling(args, CLEV_LOWERBYVALUE);
    case 41:
        return EV_DoCeiling(args, CLEV_RAISEBYVALUE);
    case 42:
        return EV_DoCeiling(args, CLEV_CRUSHRAISEANDSTAY);
    case 43:
        return EV_DoCeiling(args, CLEV_LOWERANDCRUSH);
    case 44:
        return EV_CeilingCrushStop(args);
    case 45:
        return EV_DoCeiling(args, CLEV_CRUSHANDRAISE);
    case 46:
        return EV_FloorCrushStop();
    case 60:
        return EV_DoPlat(args, PLAT_PERPETUALRAISE);
    case 61:
        return EV_StopPlat(args);
    case 62:
        return EV_DoPlat(args, PLAT_DOWNWAITUPSTAY);
    case 63:
        return EV_DoPlat(args, PLAT_DOWNBYVALUEWAITUPSTAY);
    case 64:
        return EV_DoPlat(args, PLAT_UPWAITDOWNSTAY);
    case 65:
        return EV_DoPlat(args, PLAT_UPBYVALUEWAITDOWNSTAY);
    case 66:
        return EV_DoFloor(args, FLEV_LOWERTIMES8INSTANT);
    case 67:
        return EV_DoFloor(args, FLEV_RAISETIMES8INSTANT);
    case 68:
        return EV_DoFloor(args, FLEV_MOVETOVALUETIMES8);
    case 69:
        return EV_DoCeiling(args, CLEV_MOVETOVALUETIMES8);
    case 70:
        // The side is tested first, so crossing from the back never teleports. That lets a thing
        // walk off a teleporter pad over its own line.
        return side == 0 && EV_Teleport(args[0], mo, true);
    case 71:
        return side == 0 && EV_Teleport(args[0], mo, false);
    case 72:
        return Thrust(args, side, mo);
    case 73:
        // Damage needs a thing to damage.
        if (mo == nullptr)
        {
            return false;
        }
        // An argument of 0 stands for 10000 points, far above the 255 a byte can ask for, so it
        // serves as a kill.
        P_DamageMobj(mo, nullptr, nullptr, args[0] != 0 ? args[0] : 10000);
        return true;
    case 74:
        return LeaveLevel(side, mo, args[0], args[1], false);
    case 75:
        return LeaveLevel(side, mo, 0, 0, true);
    case 80:
        // The last three argument bytes, from args[2] on, become the script's own arguments.
        return P_StartACS(args[0], args[1], &args[2], mo, line, side);
    case 81:
        return P_SuspendACS(args[0]);
    case 82:
        return P_TerminateACS(args[0]);
    case 83:
    {
        if (mo == nullptr || mo->player == nullptr || !CheckLock(mo, args[4]))
        {
            return false;
        }
        // The lock takes up args[4], which leaves two bytes for the script, so its third argument
        // is fixed at 0.
        const uint8_t scriptArgs[3] = {args[2], args[3], 0};
        return P_StartACS(args[0], args[1], scriptArgs, mo, line, side);
    }
    // Specials 90 to 93 are 2, 3, 4 and 6 again with the last parameter true.
    case 90:
        return EV_RotatePoly(args, 1, true);
    case 91:
        return EV_RotatePoly(args, -1, true);
    case 92:
        return EV_MovePoly(args, false, true);
    case 93:
        return EV_MovePoly(args, true, true);
    case 94:
        return EV_BuildPillar(args, 1);
    case 95:
    case 96:
    {
        // The two results are stored before they are combined. Joining the calls directly with ||
        // would skip the ceiling whenever the floor had started.
        const bool floor = EV_DoFloor(args, special == 95 ? FLEV_LOWERFLOORBYVALUE : FLEV_RAISEFLOORBYVALUE);
        for (int i = 0; i < numsectors; ++i)
        {
            if (sectors[i].tag == args[0])
            {
                // A sector with specialdata set counts as busy. The floor mover has just claimed
                // it, so the claim is dropped to let the ceiling mover start in the same sectors.
                sectors[i].specialdata = nullptr;
            }
        }
        const bool ceiling = EV_DoCeiling(args, special == 95 ? CLEV_LOWERBYVALUE : CLEV_RAISEBYVALUE);
        return floor || ceiling;
    }
    case 109:
        P_ForceLightning();
        return true;
    case 110:
        return EV_SpawnLight(args, LITE_RAISEBYVALUE);
    case 111:
        return EV_SpawnLight(args, LITE_LOWERBYVALUE);
    case 112:
        return SetLight(args);
    case 113:
        return EV_SpawnLight(args, LITE_FADE);
    case 114:
        return EV_SpawnLight(args, LITE_GLOW);
    case 115:
        return EV_SpawnLight(args, LITE_FLICKER);
    case 116:
        return EV_SpawnLight(args, LITE_STROBE);
    case 120:
        return Earthquake(args);
    case 129:
        return UsePuzzleItem(args, mo);
    case 130:
        return ForTID(args[0], ActivateThing);
    case 131:
        return ForTID(args[0], DeactivateThing);
    case 132:
        return RemoveThings(args[0]);
    case 133:
        // Things that cannot be shot are passed over and do not count towards success.
        return ForTID(args[0], [](mobj_t *mobj) {
            if ((mobj->flags & MF_SHOOTABLE) == 0)
            {
                return false;
            }
            P_DamageMobj(mobj, nullptr, nullptr, 10000);
            return true;
        });
    case 134:
        return EV_ThingProjectile(args, false);
    case 135:
        return EV_ThingSpawn(args, true);
    case 136:
        return EV_ThingProjectile(args, true);
    case 137:
        return EV_ThingSpawn(args, false);
    case 138:
        return EV_StartFloorWaggle(args);
    case 140:
        return ChangeSectorSound(args);
    default:
        // Unknown numbers, 0 among them, report false, so a line carrying one is never treated as
        // used.
        return false;
    }
}

// ---- Activation ----

bool P_ActivateLine(line_t *line, mobj_t *mo, int side, int activationType)
{
    // The flags hold the activation kind as a single number, not as separate bits, so a line
    // answers to exactly one kind.
    const int kind = (line->flags & ML_SPAC_MASK) >> ML_SPAC_SHIFT;
    if (kind != activationType)
    {
        return false;
    }
    // Players and missiles pass with whatever kind the line has. Other things may only set off
    // SPAC_MCROSS lines that are not marked ML_SECRET, so a monster is refused at a use line.
    // Unlike in P_ExecuteLineSpecial, mo must not be null here.
    if (mo->player == nullptr && (mo->flags & MF_MISSILE) == 0)
    {
        if (activationType != SPAC_MCROSS || (line->flags & ML_SECRET) != 0)
        {
            return false;
        }
    }
    const bool repeat = (line->flags & ML_REPEAT_SPECIAL) != 0;
    uint8_t args[5];
    for (int i = 0; i < 5; ++i)
    {
        // The dispatcher gets a copy because its parameter is writable, and a repeatable line
        // needs its own arguments intact for the next time.
        args[i] = line->args[i];
    }
    const bool success = P_ExecuteLineSpecial(line->special, args, line, side, mo);
    if (success && !repeat)
    {
        // Only success uses up the line: a door refused for want of a key can be tried again.
        // Later activations of a used line reach the dispatcher with special 0 and do nothing.
        line->special = 0;
    }
    if (success && (activationType == SPAC_USE || activationType == SPAC_IMPACT))
    {
        P_ChangeSwitchTexture(line, repeat);
    }
    return true;
}
