// Map objects: creation, state changes and removal, map things and player
// bodies, and the per-tic think with its horizontal and vertical movement,
// floor splashes and missile explosions.
// Depends on: zone memory, the game tables, the random streams, the world
// (links, moves, terrain, slides), sounds, the player records and the
// monster noise alert.

#include "p_mobj.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "d_loop.h"
#include "d_player.h"
#include "i_system.h"
#include "m_controls.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_map.h"
#include "p_mapmove.h"
#include "p_maputl.h"
#include "p_pspr.h"
#include "p_render.h"
#include "p_setup.h"
#include "p_terrain.h"
#include "p_tick.h"
#include "p_user.h"
#include "p_world.h"
#include "po_man.h"
#include "r_geom.h"
#include "sounds.h"
#include "w_faults.h"
#include "w_maplump.h"
#include "z_zone.h"

// Largest momentum per axis, and the step above which a move is split.
static constexpr fixed_t MAXMOVE = 30 * FRACUNIT;
static constexpr fixed_t HALFMOVE = 15 * FRACUNIT;
// One sixteenth of a unit per tic. Below this on both axes, friction would only shrink the
// momentum slowly, so P_XYMovement sets it to zero.
static constexpr fixed_t STOPSPEED = 0x1000;
// Friction values are factors applied to the momentum once per tic: 0xE800 / 0x10000 keeps about
// 0.906 of it, the ice value 0.973 and the flying value 0.918. A larger value therefore means a
// longer slide.
static constexpr fixed_t FRICTION_NORMAL = 0xE800;
static constexpr fixed_t FRICTION_LOW = 0xF900;
static constexpr fixed_t FRICTION_FLY = 0xEB00;
static constexpr fixed_t GRAVITY = FRACUNIT;
static constexpr fixed_t FLOATSPEED = 4 * FRACUNIT;
static constexpr fixed_t VIEWHEIGHT = 48 * FRACUNIT;
static constexpr int32_t MAXHEALTH = 100;

// A sine of amplitude 8 units over 64 steps: the height of bobbing items.
const fixed_t FloatBobOffsets[64] = {
    0,       51389,   102283,  152192,  200636,  247147,  291278,  332604,  370727,  405280,  435929,
    462380,  484378,  501712,  514213,  521763,  524287,  521763,  514213,  501712,  484378,  462380,
    435929,  405280,  370727,  332604,  291278,  247147,  200636,  152192,  102283,  51389,   -1,
    -51390,  -102284, -152193, -200637, -247148, -291279, -332605, -370728, -405281, -435930, -462381,
    -484380, -501713, -514215, -521764, -524288, -521764, -514214, -501713, -484379, -462381, -435930,
    -405280, -370728, -332605, -291279, -247148, -200637, -152193, -102284, -51389,
};

// Wind push per tic in fixed point: about 0.16, 0.31 and 0.78 units. The index is the sector
// special minus the first special of its direction, so each direction needs three consecutive
// specials from weak to strong.
const fixed_t windTab[3] = {0x2800, 0x5000, 0xC800};

// Types named by number: the holy spirit, the radius blast effect, and the
// impaled corpse that stands in a pool of blood.
static constexpr int32_t MT_HOLY_SPIRIT = 246;
static constexpr int32_t MT_RADIUSBLAST = 382;
static constexpr int32_t MT_IMPALED_CORPSE = 175;

static constexpr int32_t S_ICEGUY_DORMANT_STATE = 2469;
static constexpr int32_t S_FAXEUP_GLOW = 1032;

// ---- Small helpers ----

static bool IsPlayerBodyOf(const mobj_t *mo)
{
    // An object can carry a player pointer while that player's mo is another object, so the link
    // is tested in both directions.
    return mo->player != nullptr && mo->player->mo == mo;
}

// The floor of the object is its sector's real floor and its type may splash.
static bool CanSplash(const mobj_t *mo)
{
    // When floor_z differs from the sector's floor, the object rests on some other height, and the
    // terrain of its sector is not what it touched.
    if (mo->floor_z != mo->subsector->sector->floorheight)
    {
        return false;
    }
    // P_HitFloor itself spawns splashes and sludge chunks. Without this exclusion a chunk falling
    // back into the liquid would spawn the next one, and so on without end.
    return mo->type != MT_SPLASH && mo->type != MT_SLUDGECHUNK && mo->type != MT_LEAF1 &&
           mo->type != MT_LEAF2;
}

// Objects that may not splash report solid ground, and for them P_HitFloor is not called, so they
// spawn nothing, make no sound and take no lava damage.
static int32_t HitFloorChecked(mobj_t *mo)
{
    return CanSplash(mo) ? P_HitFloor(mo) : FLOOR_SOLID;
}

// Under a sky ceiling: the line that lowered the ceiling last has a back
// sector whose ceiling is the sky.
static bool HitSkyCeilingLine()
{
    // The tests run left to right: there may be no ceiling line at all, and a one-sided line has
    // no back sector to read.
    return ceilingline != nullptr && ceilingline->backsector != nullptr &&
           ceilingline->backsector->ceilingpic == skyflatnum;
}

// Gives the angle from the first point to the second. The first point is handed over through the
// globals viewx and viewy, which keep it after the return, so code relying on an earlier view
// position must set it again.
angle_t P_PointToAngle(fixed_t x1, fixed_t y1, fixed_t x2, fixed_t y2)
{
    viewx = x1;
    viewy = y1;
    return R_PointToAngleSlope(x2, y2);
}

// Difference of two draws: with draws of 0 to 255 it lies between -255 and 255 and gathers around
// zero.
int32_t P_SubRandom()
{
    // The first draw has its own statement because C++ leaves the order of two calls within one
    // subtraction open. Swapped draws would flip the sign and break repeatable play.
    const int32_t first = P_Random();
    return first - P_Random();
}

// ---- Creation, state changes, removal ----

mobj_t *P_SpawnMobj(fixed_t x, fixed_t y, fixed_t z, int32_t type)
{
    // The type indexes mobjinfo below, so a number outside the table has to stop here.
    if (type < 0 || type >= NUMMOBJTYPES)
    {
        I_Error("P_SpawnMobj: bad type %d", type);
    }
    mobj_t *mobj = static_cast<mobj_t *>(Z_Malloc(sizeof(mobj_t), PU_LEVEL, nullptr));
    // Every field not assigned below starts as zero or null, among them momentum, target, player
    // and tid. block_cell has to be set after this clear, since its starting value is -1.
    std::memset(static_cast<void *>(mobj), 0, sizeof(mobj_t));
    mobj->block_cell = -1;
    P_NoteNewMobj(mobj);
    const mobjinfo_t *info = &mobjinfo[type];
    mobj->type = type;
    mobj->info = info;
    mobj->x = x;
    mobj->y = y;
    mobj->radius = info->radius;
    mobj->height = info->height;
    mobj->flags = info->flags;
    mobj->flags2 = info->flags2;
    mobj->damage = info->damage;
    mobj->health = info->spawn_health;
    // On skill 4 monsters get no reaction delay at all.
    mobj->reaction_time = gameskill != 4 ? info->reaction_time : 0;
    // The guard avoids a division by zero when maxplayers is not set. Each spawn takes one draw
    // here, so an added or dropped spawn shifts all later results of P_Random.
    mobj->last_look = P_Random() % (maxplayers > 0 ? maxplayers : 1);

    // The spawn state is entered by hand and its action is not called: the object is not yet
    // linked into the world and has no height or thinker.
    const state_t *st = &states[info->spawn_state];
    mobj->state = st;
    mobj->tics = st->tics;
    mobj->sprite = st->sprite;
    mobj->frame = st->frame;
    mobj->torque_budget = TORQUE_BUDGET;

    // Linking comes before the heights, because it fills in the subsector that the next lines
    // read. After the clear above that pointer is still null.
    P_SetThingPosition(mobj);
    const sector_t *sector = mobj->subsector->sector;
    mobj->floor_z = sector->floorheight;
    mobj->ceiling_z = sector->ceilingheight;
    // z may be one of three marker values instead of a height. They are resolved here, once the
    // sector's floor and ceiling are known.
    if (z == ONFLOORZ)
    {
        mobj->z = mobj->floor_z;
    }
    else if (z == ONCEILINGZ)
    {
        mobj->z = WrapSub(mobj->ceiling_z, info->height);
    }
    else if (z == FLOATRANDZ)
    {
        // Free room between floor and ceiling for the object's body. With more than 48 units of
        // it, the object floats at least 40 units up. For example, 88 units of room give a span of
        // 48, a draw of 128 lifts by half of that, 24 units, and the object hangs 64 units above
        // the floor.
        const fixed_t space = WrapSub(WrapSub(mobj->ceiling_z, info->height), mobj->floor_z);
        if (space > 48 * FRACUNIT)
        {
            const uint32_t span = static_cast<uint32_t>(space - 40 * FRACUNIT);
            const int32_t lift = static_cast<int32_t>(static_cast<uint32_t>(P_Random()) * span) >> 8;
            mobj->z = WrapAdd(WrapAdd(mobj->floor_z, 40 * FRACUNIT), lift);
        }
        else
        {
            // Too little room to float: the object is put on the floor.
            mobj->z = mobj->floor_z;
        }
    }
    else if (mobj->flags2 & MF2_FLOATBOB)
    {
        // For bobbing types z is a height above the floor, not a world height. P_SpawnMapThing
        // passes the map thing's own height this way.
        mobj->z = WrapAdd(z, mobj->floor_z);

    }
    else
    {
        mobj->z = z;
    }

    // Types with floor clipping sink 10 units, but only when they start exactly on a liquid floor.
    // One spawned in the air above it stays unclipped.
    if ((mobj->flags2 & MF2_FLOORCLIP) && mobj->z == mobj->floor_z && P_GetThingFloorType(mobj) >= FLOOR_LIQUID)
    {
        mobj->floor_clip = 10 * FRACUNIT;
    }

    // Mirroring is limited to objects that cannot be shot and do not count as kills. The choice
    // takes its bit from MK_NextSeed and not from P_Random, so it leaves the sequence of game
    // draws unchanged.
    if ((mobj->flags & MF_MIRRORABLE) && !(mobj->flags & (MF_SHOOTABLE | MF_COUNTKILL)))
    {
        mobj->mirror = static_cast<int32_t>((MK_NextSeed() >> 17) & 1);
    }

    // The old position starts equal to the current one. Left at the cleared zero, it would make
    // the new object appear to come from the map origin.
    mobj->old_x = mobj->x;
    mobj->old_y = mobj->y;
    mobj->old_z = mobj->z;
    mobj->old_angle = 0;
    mobj->interp = 0;
    mobj->old_tic = leveltime;

    // The thinker is added last, when all the fields it works on are filled in.
    mobj->thinker.function = P_MobjThinker;
    P_AddThinker(&mobj->thinker);
    return mobj;
}

// Enters a state and runs its action. False means the state was S_NULL and the object has been
// removed. True says no more than that the state was a real one, since the action may meanwhile
// have done anything to the object, even removed it; callers that go on with it test
// P_ThinkerRemoved.
bool P_SetMobjState(mobj_t *mobj, int32_t state)
{
    if (state == S_NULL)
    {
        mobj->state = nullptr;
        P_RemoveMobj(mobj);
        return false;
    }
    const state_t *st = &states[state];
    mobj->state = st;
    mobj->tics = st->tics;
    mobj->sprite = st->sprite;
    mobj->frame = st->frame;
    // The action comes last, after all fields are written. An action that sets another state thus
    // nests cleanly: the inner state's tics and frame stay and are not overwritten on the way out.
    if (st->action)
    {
        st->action(mobj, nullptr, nullptr);
    }
    return true;
}

// State change without the action (used where a rule enters a state "without
// its action").
bool P_SetMobjStateNF(mobj_t *mobj, int32_t state)
{
    // Skipping the action does not spare the object here: S_NULL still removes it, and the caller
    // gets false just as from P_SetMobjState.
    if (state == S_NULL)
    {
        mobj->state = nullptr;
        P_RemoveMobj(mobj);
        return false;
    }
    const state_t *st = &states[state];
    mobj->state = st;
    mobj->tics = st->tics;
    mobj->sprite = st->sprite;
    mobj->frame = st->frame;
    return true;
}

// Takes an object out of the game: first the tables that point to it, then the world links and
// sounds, then the thinker. Movement code here still reads the object's thinker after the call to
// learn of the removal, so the memory must remain readable until that code has returned.
void P_RemoveMobj(mobj_t *mobj)
{
    if (P_ThinkerRemoved(&mobj->thinker))
    {
        return;  // already retired this tic
    }
    // The corpse queue keeps plain pointers. A slot left filled would later lead to an object that
    // is gone.
    if ((mobj->flags & MF_CORPSE) && (mobj->flags & MF_COUNTKILL))
    {
        for (mobj_t *&slot : corpseQueue)
        {
            if (slot == mobj)
            {
                slot = nullptr;
                break;
            }
        }
    }
    // The id list ends at the first 0, so the freed entry becomes -1 instead. A 0 in the middle
    // would hide all entries behind it from searches that stop there, as this loop does.
    if (mobj->tid != 0)
    {
        for (int i = 0; i < MAX_TID_COUNT && TIDList[i] != 0; ++i)
        {
            if (TIDMobj[i] == mobj)
            {
                TIDList[i] = -1;
                TIDMobj[i] = nullptr;
                break;
            }
        }
        // Cleared even when no list entry was found, so the object no longer claims an id.
        mobj->tid = 0;
    }
    P_UnsetThingPosition(mobj);
    S_StopOriginSounds(mobj);
    P_RemoveThinker(&mobj->thinker);
    P_NoteRemovedMobj(mobj);
}

// ---- Map things ----

// Option bits of map things.
constexpr int16_t MTF_EASY = 1;
constexpr int16_t MTF_NORMAL = 2;
constexpr int16_t MTF_HARD = 4;
constexpr int16_t MTF_AMBUSH = 8;
constexpr int16_t MTF_DORMANT = 16;
constexpr int16_t MTF_GSINGLE = 0x100;
constexpr int16_t MTF_GCOOP = 0x200;
constexpr int16_t MTF_GDEATHMATCH = 0x400;

// A thing must pass three tests in turn: game mode, skill and player class. Deathmatch has no
// class test. The option bits state where a thing may appear, so a missing bit refuses it.
static bool PassesFilters(const mapthing_t *mthing)
{
    if (!netgame)
    {
        if (!(mthing->options & MTF_GSINGLE))
        {
            return false;
        }
    }
    else if (deathmatch)
    {
        if (!(mthing->options & MTF_GDEATHMATCH))
        {
            return false;
        }
    }
    else if (!(mthing->options & MTF_GCOOP))
    {
        return false;
    }

    int16_t skill_bit;
    // The skill numbers share three bits: 0 and 1 are easy, 2 is normal, 3 and up are hard.
    if (gameskill <= 1)
    {
        skill_bit = MTF_EASY;
    }
    else if (gameskill == 2)
    {
        skill_bit = MTF_NORMAL;
    }
    else
    {
        skill_bit = MTF_HARD;
    }
    if (!(mthing->options & skill_bit))
    {
        return false;
    }

    if (!netgame)
    {
        const int32_t cls = PlayerClass[0];
        // The range is checked before classFlags is indexed with the class.
        if (cls < 0 || cls >= NUMCLASSES_PLAYABLE || !(mthing->options & classFlags[cls]))
        {
            return false;
        }
    }
    else if (!deathmatch)
    {
        // In cooperative play a thing appears when it is meant for at least one class present.
        // With two classes in the game the mask holds both flags, and either one lets the thing
        // through. With no valid class the mask stays 0 and the thing is refused.
        int32_t mask = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (playeringame[i] && PlayerClass[i] >= 0 && PlayerClass[i] < NUMCLASSES_PLAYABLE)
            {
                mask |= classFlags[PlayerClass[i]];
            }
        }
        if (!(mthing->options & mask))
        {
            return false;
        }
    }
    return true;
}

// Turns one map thing into a start, a count, a sound sequence or an object. The special numbers
// come first and return before the filters, so player starts, polyobject spots and sound sequences
// apply whatever their option bits say.
void P_SpawnMapThing(mapthing_t *mthing)
{
    const int32_t type = mthing->type;
    if (type == 11)
    {
        // Once the array is full, further deathmatch starts are dropped and the pointer stays at
        // the end.
        if (deathmatch_p < &deathmatchstarts[MAX_DEATHMATCH_STARTS])
        {
            *deathmatch_p++ = *mthing;
        }
        return;
    }
    if (type == 3000)
    {
        return;  // a polyobject anchor
    }
    if (type == 3001 || type == 3002)
    {
        // Polyobject spots are only counted at this point; no object is spawned for them.
        ++po_NumPolyobjs;
        return;
    }
    if ((type >= 1 && type <= 4) || (type >= 9100 && type <= 9103))
    {
        // Start groups come from map data: one outside 0..9 has no row and
        // is ignored with a warning.
        const int start = mthing->args[0];
        if (start >= MAX_PLAYER_STARTS)
        {
            W_NoteFault(maplumpnum + ML_THINGS, "player starts of a group past 9, ignored",
                        "group " + std::to_string(start) + " at (" + std::to_string(mthing->x) + ", " +
                            std::to_string(mthing->y) + ")");
            return;
        }
        // Types 1 to 4 are the first four players and fill columns 0 to 3 of their start group.
        if (type <= 4)
        {
            playerstarts[start][type - 1] = *mthing;
            playerstartsingame[type - 1] = 1;
            // Only starts of group 0 create a body while the map loads. Starts of other groups,
            // and all of them in deathmatch, are just stored.
            if (!deathmatch && start == 0)
            {
                P_SpawnPlayer(mthing);
            }
        }
        else
        {
            // Types 9100 to 9103 are players five to eight. For example, 9100 goes to column 9100
            // - 9096 = 4.
            mapthing_t *copy = &playerstarts[start][type - 9096];
            *copy = *mthing;
            playerstartsingame[type - 9096] = 1;
            // The stored copy gets a plain player number, 9100 becoming 5, because P_SpawnPlayer
            // derives the player from the type.
            copy->type = static_cast<int16_t>(type - 9095);
            if (!deathmatch && start == 0)
            {
                P_SpawnPlayer(copy);
            }
        }
        return;
    }
    if (type >= 1400 && type < 1410)
    {
        // Types 1400 to 1409 give the sector around their point the sequence type 0 to 9.
        R_PointInSubsector(IntToFixed(mthing->x), IntToFixed(mthing->y))->sector->seqType = type - 1400;
        return;
    }

    if (!PassesFilters(mthing))
    {
        return;
    }

    int32_t i = 0;
    // The first entry with this editor number wins. Reaching the end of the table means the map
    // asks for an unknown thing, which is reported and skipped while the map goes on loading.
    while (i < NUMMOBJTYPES && mobjinfo[i].editor_number != type)
    {
        ++i;
    }
    if (i == NUMMOBJTYPES)
    {
        W_NoteFault(maplumpnum + ML_THINGS, W_FAULT_UNKNOWN_THING,
                    "type " + std::to_string(type) + " at (" + std::to_string(mthing->x) + ", " +
                        std::to_string(mthing->y) + ")");
        return;
    }
    if (deathmatch && (mobjinfo[i].flags & MF_NOTDMATCH))
    {
        return;
    }
    if (nomonsters && (mobjinfo[i].flags & MF_COUNTKILL))
    {
        return;
    }

    const fixed_t x = IntToFixed(mthing->x);
    const fixed_t y = IntToFixed(mthing->y);
    const fixed_t height = IntToFixed(mthing->height);
    fixed_t z;
    // The order matters for a type with several flags: the ceiling goes before floating, and
    // floating before bobbing.
    if (mobjinfo[i].flags & MF_SPAWNCEILING)
    {
        z = ONCEILINGZ;
    }
    else if (mobjinfo[i].flags2 & MF2_SPAWNFLOAT)
    {
        z = FLOATRANDZ;
    }
    else if (mobjinfo[i].flags2 & MF2_FLOATBOB)
    {
        z = height;
    }
    else
    {
        z = ONFLOORZ;
    }
    if (i == MT_IMPALED_CORPSE)
    {
        // The pool is spawned first and directly on the floor, without the map thing's height.
        P_SpawnMobj(x, y, ONFLOORZ, MT_BLOODPOOL);
    }
    mobj_t *mobj = P_SpawnMobj(x, y, z, i);
    // Heights near the ends of the fixed-point range wrap, as the 32-bit
    // sums always have.
    if (z == ONFLOORZ)
    {
        // The map height counts upward from the floor here and downward from the ceiling below.
        // Bobbing things have already received it through z, and randomly floating ones take no
        // account of it.
        mobj->z = static_cast<fixed_t>(static_cast<uint32_t>(mobj->z) + static_cast<uint32_t>(height));
    }
    else if (z == ONCEILINGZ)
    {
        mobj->z = static_cast<fixed_t>(static_cast<uint32_t>(mobj->z) - static_cast<uint32_t>(height));
    }
    mobj->tid = mthing->tid;
    mobj->special = mthing->special;
    std::memcpy(mobj->args, mthing->args, sizeof(mobj->args));
    // Bobbing objects use two fields in their own way: health is the position in the bob table and
    // special1 the height above the floor. The random start keeps neighbours from bobbing in step.
    // Code that reads health as hit points does not fit these objects.
    if (mobj->flags2 & MF2_FLOATBOB)
    {
        mobj->health = P_Random();
        mobj->special1 = height;
    }
    // Starts the object somewhere within its first state, so that equal things do not animate in
    // unison. With 8 tics and a draw of 21 the remainder is 5 and the state lasts 6 more tics.
    // Zero would divide by zero, and -1 means no countdown, so both are left alone.
    if (mobj->tics > 0)
    {
        mobj->tics = 1 + (P_Random() % mobj->tics);
    }
    if (mobj->flags & MF_COUNTKILL)
    {
        // Counted monsters face one of eight directions. The integer division rounds down: a map
        // angle of 100 gives 2 steps, which is 90 degrees.
        mobj->angle = ANG45 * static_cast<angle_t>(mthing->angle / 45);
    }
    else
    {
        // Other things get 256 directions: 90 degrees becomes 23040 / 360 = 64, and 64 in the top
        // byte is a quarter turn.
        mobj->angle = static_cast<angle_t>((mthing->angle << 8) / 360) << 24;
    }
    if (mthing->options & MTF_AMBUSH)
    {
        mobj->flags |= MF_AMBUSH;
    }
    if (mthing->options & MTF_DORMANT)
    {
        mobj->flags2 |= MF2_DORMANT;
        if (mobj->type == MT_ICEGUY)
        {
            P_SetMobjState(mobj, S_ICEGUY_DORMANT_STATE);
        }
        // A count of -1 stops StateCountdown, so the thing stays in its state. It must follow the
        // state change above, which writes tics itself.
        mobj->tics = -1;
    }
}

// ---- Player bodies ----

void P_SpawnPlayer(mapthing_t *mthing)
{
    // A demo skipping to its next level has arrived there.
    if (demo_gotonextlvl)
    {
        demo_gotonextlvl = 0;
        nodrawers = 0;
        if (!timingdemo)
        {
            singletics = 0;
        }
    }
    // The thing's type is the player number counted from 1. Numbers beyond maxplayers or the
    // player array, and players not in the game, get no body.
    const int p = mthing->type - 1;
    if (mthing->type > maxplayers || p < 0 || p >= MAXPLAYERS || !playeringame[p])
    {
        return;
    }
    player_t *player = &players[p];

    // A reborn player starts from an empty record. What must outlive the death, the frags, the
    // three counts and the world timer, is copied out before the reset and put back after it. A
    // new field that should survive needs the same treatment.
    if (player->player_state == PST_REBORN)
    {
        int32_t frags[MAXPLAYERS];
        std::memcpy(frags, player->frags, sizeof(frags));
        const int32_t kills = player->kill_count;
        const int32_t items = player->item_count;
        const int32_t secrets = player->secret_count;
        const int32_t world_timer = player->world_timer;
        *player = player_t{};
        std::memcpy(player->frags, frags, sizeof(frags));
        player->kill_count = kills;
        player->item_count = items;
        player->secret_count = secrets;
        player->world_timer = world_timer;
        player->player_class = PlayerClass[p];
        // Both buttons are marked as already held, so a key still pressed from before the rebirth
        // does not count as a new press.
        player->attack_down = player->use_down = 1;
        player->player_state = PST_LIVE;
        player->health = MAXHEALTH;
        player->ready_weapon = player->pending_weapon = 0;
        player->weapon_owned[0] = 1;
        player->message_tics = 0;
        player->aimed_target.tics = 0;
        player->look_dir = player->look_dir_fine = 0;
        // A quake felt before dying or leaving the map ends with the body.
        localQuakeHappening[p] = 0;
        // The status bar and the inventory cursor belong to the local player alone, so another
        // player's rebirth must leave them untouched.
        if (p == consoleplayer)
        {
            SB_state = -1;
            inv_ptr = 0;
            curpos = 0;
        }
    }

    // With random classes, each deathmatch spawn changes the class. A draw equal to the current
    // class moves on by one: current class 2 and a draw of 2 give 0. The same class thus cannot
    // come up twice in a row.
    if (deathmatch && randomclass)
    {
        int32_t cls = P_Random() % 3;
        if (cls == PlayerClass[p])
        {
            cls = (cls + 1) % 3;
        }
        PlayerClass[p] = static_cast<playerclass_t>(cls);
        player->player_class = cls;
        SB_SetClassData();
    }
    else
    {
        // Also reached by players who are not reborn, so the record follows a class chosen in
        // PlayerClass since the last map.
        player->player_class = PlayerClass[p];
    }

    int32_t body_type;
    switch (player->player_class)
    {
    case PCLASS_FIGHTER:
        body_type = MT_PLAYER_FIGHTER;
        break;
    case PCLASS_CLERIC:
        body_type = MT_PLAYER_CLERIC;
        break;
    case PCLASS_MAGE:
        body_type = MT_PLAYER_MAGE;
        break;
    default:
        // body_type has no value on this path, so the code relies on I_Error not returning.
        I_Error("P_SpawnPlayer: Unknown class type");
    }

    mobj_t *mobj = P_SpawnMobj(IntToFixed(mthing->x), IntToFixed(mthing->y), ONFLOORZ, body_type);
    // The colour number sits in the flags from bit MF_TRANSSHIFT upward, and 0 means no
    // translation. Player n normally gets n - 1. For fighters, player one gets 2 and player three
    // gets 0, while two and four keep 1 and 3.
    if (player->player_class == PCLASS_FIGHTER && (mthing->type == 1 || mthing->type == 3))
    {
        // The fighter's colours swap with those of the third player.
        if (mthing->type == 1)
        {
            mobj->flags |= 2u << MF_TRANSSHIFT;
        }
    }
    else if (mthing->type > 1)
    {
        mobj->flags |= static_cast<uint32_t>(mthing->type - 1) << MF_TRANSSHIFT;
    }
    mobj->angle = ANG45 * static_cast<angle_t>(mthing->angle / 45);
    // The body and the record must point at each other. IsPlayerBodyOf and the landing code treat
    // an object as the player's body only when both links agree.
    mobj->player = player;
    // The record's health replaces the type's spawn health, so a player who arrives alive keeps
    // the health carried over.
    mobj->health = player->health;
    player->mo = mobj;
    player->player_state = PST_LIVE;
    // These short-lived values are cleared for each new body, including that of a player whose
    // record was not reset above. Otherwise flashes, poison or a morph would carry over into it.
    player->refire = 0;
    player->cheat_hold_tics = 0;
    player->message_tics = 0;
    player->message_lock = 0;
    player->damage_count = 0;
    player->bonus_count = 0;
    player->poison_count = 0;
    player->holy_flash = 0;
    player->scourge_flash = 0;
    player->morph_tics = 0;
    player->extra_light = 0;
    player->fixed_colormap = 0;
    player->view_height = VIEWHEIGHT;
    // A fighter who holds weapon 1 and has some of the first mana starts with the glowing raise
    // state. With -1 no particular state is asked for.
    P_SetupPsprites(player, player->player_class == PCLASS_FIGHTER && player->ready_weapon == 1 &&
                                        player->mana[0] > 0
                                    ? S_FAXEUP_GLOW
                                    : -1);
    if (deathmatch)
    {
        // 2047 sets the lowest eleven bits, so all those keys are held from the start.
        player->keys = 2047;
    }
}

// ---- Splashes and explosions ----

int32_t P_HitFloor(mobj_t *thing)
{
    // Mass splits each liquid into two cases. Below 10 there is one small splash, set 12 units
    // deeper. From 10 up a moving piece is thrown as well, and a player who lands makes a noise
    // that can alert monsters.
    const int32_t mass = thing->info->mass;
    mobj_t *mo;
    switch (P_GetThingFloorType(thing))
    {
    case FLOOR_WATER:
        if (mass < 10)
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SPLASHBASE);
            mo->floor_clip = WrapAdd(mo->floor_clip, 12 * FRACUNIT);
            S_StartSound(mo, sfx_Ambient10);
        }
        else
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SPLASH);
            mo->target = thing;
            mo->momx = P_SubRandom() << 8;
            mo->momy = P_SubRandom() << 8;
            // Upward speed of 2 to just under 3 units per tic. The drops thus rise first and then
            // fall back under gravity.
            mo->momz = 2 * FRACUNIT + (P_Random() << 8);
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SPLASHBASE);
            if (thing->player)
            {
                P_NoiseAlert(thing, thing);
            }
            S_StartSound(mo, sfx_WaterSplash);
        }
        return FLOOR_WATER;
    case FLOOR_LAVA:
        if (mass < 10)
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_LAVASPLASH);
            mo->floor_clip = WrapAdd(mo->floor_clip, 12 * FRACUNIT);
        }
        else
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_LAVASMOKE);
            mo->momz = FRACUNIT + (P_Random() << 7);
            // mo is reused for the second object on purpose: the sound after the branch then comes
            // from the splash in both cases, not from the smoke.
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_LAVASPLASH);
            if (thing->player)
            {
                P_NoiseAlert(thing, thing);
            }
        }
        S_StartSound(mo, sfx_LavaSizzle);
        // Touching lava costs a player 5 points at once, except on tics divisible by 32 and while
        // xom_freeze is set.
        if (thing->player && (leveltime & 31) && !xom_freeze)
        {
            P_DamageMobj(thing, &LavaInflictor, nullptr, 5);
        }
        return FLOOR_LAVA;
    case FLOOR_SLUDGE:
        if (mass < 10)
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SLUDGESPLASH);
            mo->floor_clip = WrapAdd(mo->floor_clip, 12 * FRACUNIT);
        }
        else
        {
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SLUDGECHUNK);
            mo->target = thing;
            mo->momx = P_SubRandom() << 8;
            mo->momy = P_SubRandom() << 8;
            mo->momz = FRACUNIT + (P_Random() << 8);
            mo = P_SpawnMobj(thing->x, thing->y, ONFLOORZ, MT_SLUDGESPLASH);
            if (thing->player)
            {
                P_NoiseAlert(thing, thing);
            }
        }
        S_StartSound(mo, sfx_SludgeGloop);
        return FLOOR_SLUDGE;
    default:
        return FLOOR_SOLID;
    }
}

// Stops a missile and puts it into its death state. The object may be gone afterwards, because a
// type can have the null state there, so callers that continue must test for removal.
void P_ExplodeMissile(mobj_t *mo)
{
    // The momentum is cleared before the state change, so an action of the death state may give
    // the object a new one.
    mo->momx = mo->momy = mo->momz = 0;
    const bool alive = P_SetMobjState(mo, mo->info->death_state);
    // The missile flag goes after the state change, which means the death state's action still
    // sees the object as a missile.
    mo->flags &= ~MF_MISSILE;
    if (mo->type >= MT_SORCBALL1 && mo->type <= MT_SORCBALL3)
    {
        // A null origin ties the sound to no place on the map.
        S_StartSound(nullptr, sfx_SorcererBigBallExplode);
    }
    else if (mo->type == MT_SORCFX1)
    {
        S_StartSound(nullptr, sfx_SorcererHeadScream);
    }
    else if (mo->info->death_sound && alive)
    {
        // A missile whose death state is the null state has left the world
        // and its sounds were stopped: it makes no sound.
        S_StartSound(mo, mo->info->death_sound);
    }
}

// ---- Horizontal movement ----

static void ReflectMissile(mobj_t *mo, mobj_t *blocker, bool *exploded)
{
    // This angle points from the blocker to the missile, so a missile sent along it flies away
    // from the blocker.
    angle_t angle = P_PointToAngle(blocker->x, blocker->y, mo->x, mo->y);
    if (blocker->type == MT_CENTAUR || blocker->type == MT_CENTAURLEADER)
    {
        // Read as signed, the difference of two angles is the shorter turn between them, even
        // across the zero direction.
        const int32_t diff = static_cast<int32_t>(angle - blocker->angle);
        // Negated in 64 bits because the most negative 32-bit value has no positive counterpart.
        const uint32_t absdiff = diff < 0 ? static_cast<uint32_t>(-static_cast<int64_t>(diff)) : diff;
        // The limit is 0x2E000000 of a full turn of 2^32, about 64.7 degrees to either side of
        // where the blocker faces. A hit outside that arc explodes; inside it the missile leaves
        // turned by 45 degrees to one side.
        if (absdiff >= 0x2E000000u || mo->type == MT_HOLY_SPIRIT)
        {
            *exploded = true;
            return;
        }
        angle += P_Random() < 128 ? ANG45 : static_cast<angle_t>(0) - ANG45;
    }
    else if (blocker->type == MT_SORCBOSS)
    {
        angle += P_Random() < 128 ? ANG45 : static_cast<angle_t>(0) - ANG45;
    }
    else
    {
        // Other reflectors scatter the missile by -8 to 7 degrees.
        angle += static_cast<angle_t>((P_Random() & 15) - 8) * ANG1;
    }
    mo->angle = angle;
    // Half the type's speed, not half the current speed, so a second reflection does not slow the
    // missile further.
    const fixed_t speed = mo->info->speed >> 1;
    const int fine = angle >> ANGLETOFINESHIFT;
    mo->momx = FixedMul(speed, finecosine[fine]);
    mo->momy = FixedMul(speed, finesine[fine]);
    if (mo->flags2 & MF2_SEEKER)
    {
        // The old target, the one who fired, must be saved before the next line replaces it with
        // the blocker. A seeker thereby turns on its own shooter.
        mo->special1 = MobjSpecial(mo->target);
    }
    mo->target = blocker;
}

// Moves an object by its horizontal momentum for one tic, settles what happens when the move is
// blocked, then applies friction. Missiles may be removed on the way, so the caller has to test
// for that before touching the object again.
static void P_XYMovement(mobj_t *mo)
{
    if (!mo->momx && !mo->momy)
    {
        // A charging object without horizontal speed has been stopped by something. It drops the
        // charge and returns to its see state.
        if (mo->flags & MF_SKULLFLY)
        {
            mo->flags &= ~MF_SKULLFLY;
            mo->momx = mo->momy = mo->momz = 0;
            P_SetMobjState(mo, mo->info->see_state);
        }
        return;
    }

    // Wind adds to the momentum before the clamp below, so it cannot push an object past the
    // limit. Specials come in threes for east, north, south and west. For example, 44 has base 43
    // and takes windTab[1] northward.
    if ((mo->flags2 & MF2_WINDPUSHED) && !xom_freeze)
    {
        const int special = mo->subsector->sector->special;
        int dir = -1;
        int base = 0;
        if (special >= 40 && special <= 42)
        {
            dir = 0;
            base = 40;
        }
        else if (special >= 43 && special <= 45)
        {
            dir = ANG90 >> ANGLETOFINESHIFT;
            base = 43;
        }
        else if (special >= 46 && special <= 48)
        {
            dir = ANG270 >> ANGLETOFINESHIFT;
            base = 46;
        }
        else if (special >= 49 && special <= 51)
        {
            dir = ANG180 >> ANGLETOFINESHIFT;
            base = 49;
        }
        if (dir >= 0)
        {
            mo->momx = WrapAdd(mo->momx, FixedMul(windTab[special - base], finecosine[dir]));
            mo->momy = WrapAdd(mo->momy, FixedMul(windTab[special - base], finesine[dir]));
        }
    }

    player_t *player = mo->player;
    // Each axis is limited by itself, so a diagonal move can be longer than MAXMOVE.
    if (mo->momx > MAXMOVE)
    {
        mo->momx = MAXMOVE;
    }
    else if (mo->momx < -MAXMOVE)
    {
        mo->momx = -MAXMOVE;
    }
    if (mo->momy > MAXMOVE)
    {
        mo->momy = MAXMOVE;
    }
    else if (mo->momy < -MAXMOVE)
    {
        mo->momy = -MAXMOVE;
    }

    fixed_t xmove = mo->momx;
    fixed_t ymove = mo->momy;
    do
    {
        fixed_t ptryx;
        fixed_t ptryy;
        // A fast step is tried in halves so that it does not jump over thin obstacles. Moving 20
        // units east tries 10, and the remaining 10 fall below the limit and are done in the
        // second round.
        if (xmove > HALFMOVE || ymove > HALFMOVE)
        {
            ptryx = WrapAdd(mo->x, xmove / 2);
            ptryy = WrapAdd(mo->y, ymove / 2);
            xmove >>= 1;
            ymove >>= 1;
        }
        else
        {
            ptryx = WrapAdd(mo->x, xmove);
            ptryy = WrapAdd(mo->y, ymove);

            xmove = ymove = 0;
        }
        if (P_TryMove(mo, ptryx, ptryy))
        {
            // Within do-while this jumps to the loop condition, so a successful half step goes on
            // with the rest.
            continue;
        }
        if (mo->flags2 & MF2_SLIDE)
        {
            // Without a blocking object it was a wall, and the slide code handles it. Against an
            // object the move is tried along y alone, then along x alone, and the axis that is
            // blocked loses its momentum.
            if (BlockingMobj == nullptr)
            {
                P_SlideAlongWall(mo);
            }
            else if (P_TryMove(mo, mo->x, ptryy))
            {
                mo->momx = 0;
            }
            else if (P_TryMove(mo, ptryx, mo->y))
            {
                mo->momy = 0;
            }
            else
            {
                mo->momx = mo->momy = 0;
            }
        }
        else if (mo->flags & MF_MISSILE)
        {
            bool explode = true;
            if (mo->flags2 & MF2_FLOORBOUNCE)
            {
                if (BlockingMobj != nullptr)
                {
                    // Bouncing missiles rebound from reflective objects and from scenery, which
                    // here means neither a player nor a monster that counts as a kill.
                    if ((BlockingMobj->flags2 & MF2_REFLECTIVE) ||
                        (!BlockingMobj->player && !(BlockingMobj->flags & MF_COUNTKILL)))
                    {
                        const angle_t angle =
                            P_PointToAngle(BlockingMobj->x, BlockingMobj->y, mo->x, mo->y) +
                            static_cast<angle_t>((P_Random() & 15) - 8) * ANG1;
                        // The rebound keeps three quarters of the horizontal speed: 16 units
                        // become 12.
                        const fixed_t speed = FixedMul(P_AproxDistance(mo->momx, mo->momy), (FRACUNIT * 3) / 4);
                        mo->angle = angle;
                        const int fine = angle >> ANGLETOFINESHIFT;
                        mo->momx = FixedMul(speed, finecosine[fine]);
                        mo->momy = FixedMul(speed, finesine[fine]);
                        if (mo->info->see_sound)
                        {
                            S_StartSound(mo, mo->info->see_sound);
                        }
                        return;
                    }
                    // A monster or player: explode, then the general rule.
                    P_ExplodeMissile(mo);
                    // The death state can be the null state, and then the object must not go
                    // through the rules below.
                    if (P_ThinkerRemoved(&mo->thinker))
                    {
                        return;
                    }
                }
                else
                {
                    P_BounceWall(mo);
                    if (mo->info->see_sound && !(mo->type >= MT_SORCBALL1 && mo->type <= MT_SORCFX1))
                    {
                        S_StartSound(mo, mo->info->see_sound);
                    }
                    return;
                }
            }
            if (BlockingMobj != nullptr && (BlockingMobj->flags2 & MF2_REFLECTIVE))
            {
                bool refused = false;
                ReflectMissile(mo, BlockingMobj, &refused);
                // A refused reflection falls through to the explosion.
                explode = refused;
                if (!explode)
                {
                    return;
                }
            }
            if (explode)
            {
                // A missile that meets the sky leaves the map without an explosion. Two types
                // differ: one drops straight down at one unit per tic, the other explodes.
                if (HitSkyCeilingLine())
                {
                    if (mo->type == MT_BLOODYSKULL)
                    {
                        mo->momx = mo->momy = 0;
                        mo->momz = -FRACUNIT;
                    }
                    else if (mo->type == MT_HOLY_SPIRIT)
                    {
                        P_ExplodeMissile(mo);
                    }
                    else
                    {
                        P_RemoveMobj(mo);
                    }
                    return;
                }
                P_ExplodeMissile(mo);
            }
            return;
        }
        else
        {
            mo->momx = mo->momy = 0;
        }
    } while (xmove || ymove);

    // Friction.
    if (player && (player->cheats & CF_NOMOMENTUM))
    {
        mo->momx = mo->momy = 0;
        return;
    }
    // Missiles and charging objects keep their full speed.
    if (mo->flags & (MF_MISSILE | MF_SKULLFLY))
    {
        return;
    }
    // No friction in the air, unless the object flies or stands on another one. MT_RADIUSBLAST is
    // slowed even there.
    if (mo->z > mo->floor_z && !(mo->flags2 & MF2_FLY) && !(mo->flags2 & MF2_ONMOBJ))
    {
        if (mo->type != MT_RADIUSBLAST)
        {
            return;
        }
    }
    // A corpse that hangs over a ledge, its floor_z differing from its sector's floor, goes on
    // sliding while it moves faster than a quarter unit per tic, so it can slip off the edge.
    if ((mo->flags & MF_CORPSE) &&
        (mo->momx > FRACUNIT / 4 || mo->momx < -FRACUNIT / 4 || mo->momy > FRACUNIT / 4 ||
         mo->momy < -FRACUNIT / 4) &&
        mo->floor_z != mo->subsector->sector->floorheight)
    {
        return;
    }
    // A player with a movement key down is not stopped here, as the start of a walk can be slower
    // than this limit.
    if (mo->momx > -STOPSPEED && mo->momx < STOPSPEED && mo->momy > -STOPSPEED && mo->momy < STOPSPEED &&
        (!player || (player->cmd.forwardmove == 0 && player->cmd.sidemove == 0)))
    {
        if (player && player->mo == mo)
        {
            const int32_t run = PStateRun[player->player_class];
            const int32_t statenum = static_cast<int32_t>(mo->state - states);
            // The run animation has four consecutive states. A body in one of them is put back to
            // standing; other states, such as an attack, play on.
            if (statenum >= run && statenum < run + 4)
            {
                P_SetMobjState(mo, PStateNormal[player->player_class]);
            }
        }
        mo->momx = mo->momy = 0;
        return;
    }
    fixed_t friction;
    if ((mo->flags2 & MF2_FLY) && mo->z > mo->floor_z && !(mo->flags2 & MF2_ONMOBJ))
    {
        friction = FRICTION_FLY;
    }
    else if (P_GetThingFloorType(mo) == FLOOR_ICE)
    {
        friction = FRICTION_LOW;
    }
    else
    {
        friction = FRICTION_NORMAL;
    }
    // Ten units per tic on normal ground become about 9.06, then 8.2, until the stop rule above
    // takes over.
    mo->momx = FixedMul(mo->momx, friction);
    mo->momy = FixedMul(mo->momy, friction);
}

// ---- Vertical movement ----

static void FloorBounceMissile(mobj_t *mo)
{
    // Liquid swallows a bouncing missile after the splash. The range from MT_SORCBALL1 to
    // MT_SORCFX1 bounces on.
    if (CanSplash(mo) && P_HitFloor(mo) >= FLOOR_LIQUID)
    {
        if (mo->type < MT_SORCBALL1 || mo->type > MT_SORCFX1)
        {
            P_RemoveMobj(mo);
            return;
        }
    }
    if (mo->type >= 42 && mo->type <= 51)
    {
        // Types 42 to 51 keep about 0.3 of their falling speed, reversed, and vanish once their
        // whole speed is below half a unit per tic.
        mo->momz = FixedMul(mo->momz, -19660);
        if (P_AproxDistance(P_AproxDistance(mo->momx, mo->momy), mo->momz) < 0x8000)
        {
            P_SetMobjState(mo, S_NULL);
            return;
        }
    }
    else if (mo->type == MT_SORCFX1)
    {
        mo->momz = -mo->momz;
    }
    else
    {
        // -45875 / 65536 is about -0.7: a fall of 10 units per tic becomes a rise of 7. The
        // horizontal speed then drops to two thirds.
        mo->momz = FixedMul(mo->momz, -45875);
    }
    mo->momx = WrapMul(2, mo->momx) / 3;
    mo->momy = WrapMul(2, mo->momy) / 3;

    if (mo->info->see_sound)
    {
        if (mo->type >= MT_SORCBALL1 && mo->type <= MT_SORCBALL3 && mo->args[0])
        {
            S_StartSound(mo, mo->info->see_sound);
        }
        else
        {
            S_StartSound(mo, mo->info->see_sound);
            S_StartSound(mo, mo->info->see_sound);
        }
    }
}

// Landing recentres the view except with mouse look in a local game. Demos and net games leave the
// setting out, since it is a local choice and the result has to be the same everywhere.
static bool CenteringAfterLanding()
{
    return !(mouse_look && !demorecording && !demoplayback && !netgame);
}

void P_ZMovement(mobj_t *mo)
{
    player_t *player = mo->player;
    // The body was lifted by a step, so the eye is lowered by the same amount and then climbs
    // back. For a 16-unit step the view height falls from 48 to 32 and recovers by 16 / 8 = 2
    // units per tic at first.
    if (player && player->mo == mo && mo->z < mo->floor_z)
    {
        player->view_height = WrapSub(player->view_height, WrapSub(mo->floor_z, mo->z));
        player->view_height_delta = WrapSub(VIEWHEIGHT, player->view_height) >> 3;
    }
    mo->z = WrapAdd(mo->z, mo->momz);

    // A floating monster drifts 4 units per tic toward its target's height, but only when the
    // target is nearer than three times the height difference. At a difference of 50 units that is
    // within 150.
    if ((mo->flags & MF_FLOAT) && mo->target && !(mo->flags & (MF_SKULLFLY | MF_INFLOAT)))
    {
        const fixed_t dist = P_AproxDistance(WrapSub(mo->x, mo->target->x), WrapSub(mo->y, mo->target->y));
        const fixed_t delta = WrapSub(WrapAdd(mo->target->z, mo->height >> 1), mo->z);
        // Heights from a damaged save may be anywhere: wrapped, as the
        // classic arithmetic does.
        if (delta < 0 && dist < WrapSub(0, WrapMul(delta, 3)))
        {
            mo->z = WrapSub(mo->z, FLOATSPEED);
        }
        else if (delta > 0 && dist < WrapMul(delta, 3))
        {
            mo->z = WrapAdd(mo->z, FLOATSPEED);
        }
    }
    if (player && player->mo == mo && (mo->flags2 & MF2_FLY) && mo->z > mo->floor_z && (leveltime & 2))
    {
        // The level clock comes from saves too: the product wraps.
        mo->z = WrapAdd(mo->z, finesine[(FINEANGLES / 20 * static_cast<uint32_t>(leveltime) >> 2) & FINEMASK]);
    }

    if (mo->z <= mo->floor_z)
    {
        if (mo->flags & MF_MISSILE)
        {
            mo->z = mo->floor_z;
            // Bouncing is decided first, so such missiles reach none of the explosion rules that
            // follow.
            if (mo->flags2 & MF2_FLOORBOUNCE)
            {
                FloorBounceMissile(mo);
                return;
            }
            if (mo->type == MT_HOLY_SPIRIT)
            {
                mo->momz = 0;
                HitFloorChecked(mo);
                return;
            }
            // These two types are spawned at ONFLOORZ and travel along the ground. Touching the
            // floor would otherwise end them on their first tic.
            if (mo->type == 256 || mo->type == 311)
            {
                return;
            }
            HitFloorChecked(mo);
            P_ExplodeMissile(mo);
            return;
        }
        // A monster that hits the ground faster than 23 units per tic takes 10000 damage.
        if ((mo->flags & MF_COUNTKILL) && mo->momz < -23 * FRACUNIT)
        {
            P_DamageMobj(mo, nullptr, nullptr, 10000);
            if (P_ThinkerRemoved(&mo->thinker))
            {
                return;
            }
        }
        // z minus momz is the height before this tic's fall, so the splash comes only on arrival.
        // At floor 0, z -3 and momz -5 the object was at 2 and splashes; one at rest does not.
        if (WrapSub(mo->z, mo->momz) > mo->floor_z)
        {
            HitFloorChecked(mo);
        }
        mo->z = mo->floor_z;
        if (mo->momz < 0)
        {
            if ((mo->flags2 & MF2_ICEDAMAGE) && mo->momz < -8 * FRACUNIT)
            {
                // The one remaining tic runs out in the StateCountdown that follows in the same
                // think, so a hard landing moves an ice object to its next state at once.
                mo->tics = 1;
                mo->momx = mo->momy = mo->momz = 0;
                return;
            }
            if (player && player->mo == mo)
            {
                player->jump_tics = 7;
                if (mo->momz < -8 * FRACUNIT && !(mo->flags2 & MF2_FLY))
                {
                    // The view dips in proportion to the fall: 16 units per tic give a change of
                    // -2.
                    player->view_height_delta = mo->momz >> 3;
                }
                // Three grades of landing: above 23 units per tic it hurts and makes a noise,
                // above 12 it brings a grunt, and below that there is just a thud, which liquid
                // floors leave out.
                if (mo->momz < -23 * FRACUNIT)
                {
                    P_FallingDamage(player);
                    P_NoiseAlert(mo, mo);
                }
                else if (mo->momz < -12 * FRACUNIT && !player->morph_tics)
                {
                    S_StartSound(mo, sfx_PlayerLand);
                    S_StartSound(mo, sfx_PlayerFighterGrunt + (player->player_class < 3 ? player->player_class : 0));
                }
                else if (!player->morph_tics && P_GetThingFloorType(mo) < FLOOR_LIQUID)
                {
                    S_StartSound(mo, sfx_PlayerLand);
                }
                if (CenteringAfterLanding())
                {
                    player->centering = 1;
                }
            }
            else if (mo->type >= 170 && mo->type <= 172)
            {
                // Types 170 to 172 lose 25 health whenever they come down on the floor.
                P_DamageMobj(mo, nullptr, nullptr, 25);
                if (P_ThinkerRemoved(&mo->thinker))
                {
                    return;
                }
            }
            mo->momz = 0;
        }
        if (mo->flags & MF_SKULLFLY)
        {
            mo->momz = -mo->momz;
        }
        if ((mo->flags & MF_CORPSE) && !(mo->flags2 & MF2_ICEDAMAGE) && mo->info->crash_state)
        {
            P_SetMobjState(mo, mo->info->crash_state);
            return;
        }
    }
    else if (mo->flags2 & MF2_LOWGRAVITY)
    {
        // From rest the first tic gives double the pull, here a quarter unit, and each later one
        // an eighth. Normal gravity below does the same with 2 and then 1, so a fall runs -2, -3,
        // -4. The object has already moved this tic, so the new speed counts from the next one.
        if (mo->momz == 0)
        {
            mo->momz = -(GRAVITY >> 3) * 2;
        }
        else
        {
            mo->momz = WrapSub(mo->momz, GRAVITY >> 3);
        }
    }
    else if (!(mo->flags & MF_NOGRAVITY))
    {
        if (mo->momz == 0)
        {
            mo->momz = -GRAVITY * 2;
        }
        else
        {
            mo->momz = WrapSub(mo->momz, GRAVITY);
        }
    }

    if (WrapAdd(mo->z, mo->height) > mo->ceiling_z)
    {
        if (mo->momz > 0)
        {
            mo->momz = 0;
        }
        mo->z = WrapSub(mo->ceiling_z, mo->height);
        // A ceiling does not end a bouncing missile; it loses its upward speed and falls again.
        if (mo->flags2 & MF2_FLOORBOUNCE)
        {
            if (mo->info->see_sound)
            {
                S_StartSound(mo, mo->info->see_sound);
            }
            return;
        }
        if (mo->flags & MF_SKULLFLY)
        {
            mo->momz = -mo->momz;
        }
        if (mo->flags & MF_MISSILE)
        {
            // Type 255 is spawned at ONCEILINGZ and travels along the ceiling, so contact with it
            // must not explode it.
            if (mo->type == 255)
            {
                return;
            }
            if (mo->subsector->sector->ceilingpic == skyflatnum)
            {
                if (mo->type == MT_BLOODYSKULL)
                {
                    mo->momx = mo->momy = 0;
                    mo->momz = -FRACUNIT;
                }
                else if (mo->type == MT_HOLY_SPIRIT)
                {
                    P_ExplodeMissile(mo);
                }
                else
                {
                    P_RemoveMobj(mo);
                }
                return;
            }
            P_ExplodeMissile(mo);
        }
    }
}

// A player's body lands on top of another object.
static void LandOnMobj(mobj_t *mo, mobj_t *onmo)
{
    // Needs an object with a player pointer, which the caller checks. That player's body may still
    // be another object, hence the tests of player->mo.
    player_t *player = mo->player;
    if (player->mo == mo)
    {
        if (mo->momz < -8 * FRACUNIT && !(mo->flags2 & MF2_FLY))
        {
            player->view_height_delta = mo->momz >> 3;
        }
        if (mo->momz < -23 * FRACUNIT)
        {
            P_FallingDamage(player);
            P_NoiseAlert(mo, mo);
        }
        else if (mo->momz < -12 * FRACUNIT && !player->morph_tics)
        {
            S_StartSound(mo, sfx_PlayerLand);
            S_StartSound(mo, sfx_PlayerFighterGrunt + (player->player_class < 3 ? player->player_class : 0));
        }
        else if (!player->morph_tics)
        {
            S_StartSound(mo, sfx_PlayerLand);
        }
        if (CenteringAfterLanding())
        {
            player->centering = 1;
        }
    }
    const fixed_t top = WrapAdd(onmo->z, onmo->height);
    // Up to 24 units, the player is set on top and the eye lowered by the same amount, as for a
    // step. With a top at 56 and feet at 40 the lift is 16. A higher top merely stops the fall.
    if (WrapSub(top, mo->z) <= 24 * FRACUNIT)
    {
        if (player->mo == mo)
        {
            player->view_height = WrapSub(player->view_height, WrapSub(top, mo->z));
            player->view_height_delta = WrapSub(VIEWHEIGHT, player->view_height) >> 3;
        }
        mo->z = top;
        // This flag lets friction act although z is above floor_z. P_MobjThinker clears it once
        // nothing is underneath.
        mo->flags2 |= MF2_ONMOBJ;
        mo->momz = 0;
    }
    else
    {
        mo->momz = 0;
    }
}

static void TorqueRule(mobj_t *mo)
{
    // Torque depends on a local setting, so demos and net games run without it. The reset keeps
    // old tipping state from carrying on when it is enabled again.
    if (phys_torque && !demorecording && !demoplayback && !netgame)
    {
        P_TorqueStep(mo);
    }
    else
    {
        mo->torque_flags &= ~1u;
        mo->torque_gear = 0;
    }
}

// Counts the state down; false when the object was removed.
static bool StateCountdown(mobj_t *mo)
{
    // -1 marks a state without end.
    if (mo->tics == -1)
    {
        return true;
    }
    --mo->tics;
    // A chain of zero-tic states in the tables would loop forever; a
    // bounded number of changes per tic keeps a faulty chain from hanging.
    int guard = 0;
    while (mo->tics == 0)
    {
        if (!P_SetMobjState(mo, mo->state->next_state))
        {
            return false;
        }
        if (++guard > NUMSTATES)
        {
            // One tic is left, so the chain resumes on the next think instead of blocking this
            // one.
            mo->tics = 1;
            break;
        }
    }
    return true;
}

// One tic of an object: remember the old position, move sideways, move vertically, then count down
// the state. Each movement can remove the object, and the checks between the steps keep the later
// ones away from it.
void P_MobjThinker(thinker_t *thinker)
{
    // The cast requires the thinker to be the first member of mobj_t.
    mobj_t *mo = reinterpret_cast<mobj_t *>(thinker);

    // P_SpawnPlayerMissile sets -1 after the spawn has recorded the starting position. The first
    // think leaves that position alone, and recording starts with the second.
    if (mo->interp == -1)
    {
        mo->interp = 0;
    }
    else if (!IsPlayerBodyOf(mo))
    {
        mo->interp = 1;
        // Saved at most once per tic. An object spawned during this tic already has the current
        // leveltime and keeps its spawn position.
        if (mo->old_tic != leveltime)
        {
            mo->old_tic = leveltime;
            mo->old_x = mo->x;
            mo->old_y = mo->y;
            mo->old_z = mo->z;
        }
        mo->old_angle = mo->angle;
    }

    // Cleared for each object, as a blocker left over from another one's move would start vertical
    // movement below.
    BlockingMobj = nullptr;
    if (mo->momx || mo->momy || (mo->flags & MF_SKULLFLY))
    {
        P_XYMovement(mo);
        if (P_ThinkerRemoved(&mo->thinker))
        {
            return;
        }
    }
    else if (mo->flags2 & MF2_BLASTED)
    {
        // The blast is over once the horizontal momentum is gone. Sliding ends with it, except for
        // frozen corpses, which go on sliding when pushed.
        mo->flags2 &= ~MF2_BLASTED;
        if (!(mo->flags & MF_FROZENCORPSE))
        {
            mo->flags2 &= ~MF2_SLIDE;
        }
    }

    if (mo->flags2 & MF2_FLOATBOB)
    {
        // Height is set directly, without gravity or momentum. With special1 at 10 units and
        // health at 16 the object hangs almost 18 above the floor. The mask keeps the index within
        // the 64 steps however far health has counted.
        mo->z = WrapAdd(WrapAdd(mo->floor_z, static_cast<fixed_t>(mo->special1)), FloatBobOffsets[mo->health & 63]);
        mo->health = WrapAdd(mo->health, 1);
    }
    else if (mo->z != mo->floor_z || mo->momz || BlockingMobj)
    {
        if (!(mo->flags2 & MF2_PASSMOBJ))
        {
            P_ZMovement(mo);
        }
        else
        {
            mobj_t *onmo = P_CheckOnmobj(mo);
            // With nothing underneath, the normal vertical move applies. An object without a
            // player that has something beneath it makes no vertical move this tic.
            if (onmo == nullptr)
            {
                P_ZMovement(mo);
                if (!P_ThinkerRemoved(&mo->thinker) && mo->player && (mo->flags & MF_PICKUP))
                {
                    mo->flags2 &= ~MF2_ONMOBJ;
                }
            }
            else if (mo->player)
            {
                LandOnMobj(mo, onmo);
            }
        }
        if (P_ThinkerRemoved(&mo->thinker))
        {
            return;
        }
    }

    TorqueRule(mo);
    StateCountdown(mo);
}

// Thinker for very fast missiles: the tic's movement is made in eight equal steps, with a
// collision test at each, so that nothing thin is jumped over. It applies no gravity, friction or
// speed limit.
void P_BlasterMobjThinker(thinker_t *thinker)
{
    mobj_t *mo = reinterpret_cast<mobj_t *>(thinker);
    if (mo->momx || mo->momy || mo->z != mo->floor_z || mo->momz)
    {
        // At 64 units per tic each step covers 8. P_SpawnPlayerMissile uses the same shift of 3
        // for the launch of types 245 and 253.
        const fixed_t xfrac = mo->momx >> 3;
        const fixed_t yfrac = mo->momy >> 3;
        const fixed_t zfrac = mo->momz >> 3;
        const bool changexy = xfrac || yfrac;
        for (int i = 0; i < 8; ++i)
        {
            if (changexy && !P_TryMove(mo, WrapAdd(mo->x, xfrac), WrapAdd(mo->y, yfrac)))

            {
                P_ExplodeMissile(mo);
                // An exploded missile may already be removed, so these exits skip the state
                // countdown.
                return;
            }
            mo->z = WrapAdd(mo->z, zfrac);
            if (mo->z <= mo->floor_z)
            {
                mo->z = mo->floor_z;
                HitFloorChecked(mo);
                P_ExplodeMissile(mo);
                return;
            }
            if (WrapAdd(mo->z, mo->height) > mo->ceiling_z)
            {
                mo->z = WrapSub(mo->ceiling_z, mo->height);
                P_ExplodeMissile(mo);
                return;
            }
            if (changexy)
            {
                if (mo->type == 253)
                {
                    if (P_Random() < 128)
                    {
                        fixed_t z = WrapSub(mo->z, 8 * FRACUNIT);
                        // The trail starts lower than the missile but is kept from going below the
                        // floor.
                        if (z < mo->floor_z)
                        {
                            z = mo->floor_z;
                        }
                        P_SpawnMobj(mo->x, mo->y, z, 252);
                    }
                }
                else if (--mo->special1 <= 0)
                {
                    mo->special1 = 4;
                    fixed_t z = WrapSub(mo->z, 12 * FRACUNIT);

                    if (z < mo->floor_z)
                    {
                        z = mo->floor_z;
                    }
                    mobj_t *trail = P_SpawnMobj(mo->x, mo->y, z, 241);
                    trail->angle = mo->angle;
                }
            }
        }
    }
    StateCountdown(mo);
}
