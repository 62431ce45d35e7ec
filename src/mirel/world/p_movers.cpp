// Sector movers: the plane step, floors, stairs, pillars, waggles,
// ceilings, doors and platforms. See p_movers.h.
// Depends on: the world records, zone memory, the thinker list,
// P_ChangeSector, sound sequences, the script waits, P_Random, FixedDiv.

#include "p_movers.h"

#include <cstring>
#include <initializer_list>

#include "d_loop.h"
#include "i_system.h"
#include "m_random.h"
#include "p_acs.h"
#include "p_game.h"
#include "p_mapmove.h"
#include "p_mobj.h"
#include "p_world.h"
#include "z_zone.h"

// Moves sector floors and ceilings a step per tic. The EV_ starters pick sectors, mostly by tag,
// and give each free one a mover through NewMover; the matching T_ routine then runs as its
// thinker, steps the plane with T_MovePlane and acts on the result. A sector's specialdata serves
// as the lock: while it is set no second mover is started, and ending a mover clears it, removes
// the thinker and reports the tag to P_TagFinished. Ceilings and platforms are also entered in the
// two lists here, through which they are stopped by tag, so their slots have to be emptied when
// they end.
ceiling_t *activeceilings[MAXCEILINGS];
plat_t *activeplats[MAXPLATS];

// Speed bytes are eighths of a unit per tic.
static fixed_t SpeedOf(uint8_t byte)
{
    // 8192 is an eighth of 65536: byte 16 becomes 2.0 units per tic, and the largest, 255, becomes
    // 31.875.
    return static_cast<fixed_t>(byte) * 8192;
}

// A zeroed mover in level-special memory, appended to the thinker list and
// made its sector's mover.
template <typename T>
static T *NewMover(sector_t *sector, think_t function)
{
    T *mover = static_cast<T *>(Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr));
    // The starters rely on the zeroing, since they set only the fields their type needs. A crush,
    // returnCount, pauseCount or direction left alone means no damage, no return, no pause and no
    // movement.
    memset(static_cast<void *>(mover), 0, sizeof(T));
    // The T_ routines cast the thinker pointer back to the mover type, so thinker has to be the
    // first member of T.
    mover->thinker.function = function;
    P_AddThinker(&mover->thinker);
    mover->sector = sector;
    sector->specialdata = &mover->thinker;
    return mover;
}

// Ends a mover: the sector is free again, waiting scripts may go on.
static void FinishMover(thinker_t *thinker, sector_t *sector)
{
    // The sector is released before its tag is reported, so anything P_TagFinished looks at or
    // sets going finds it free.
    sector->specialdata = nullptr;
    P_TagFinished(sector->tag);
    P_RemoveThinker(thinker);
}

static void *Origin(sector_t *sector)
{
    return &sector->soundorg;
}

// ---- Neighbours ----

static sector_t *NextSector(const line_t *line, const sector_t *sector)
{
    // A one-sided line has nothing behind it. A line with the same sector on both sides yields
    // that sector itself.
    if ((line->flags & ML_TWOSIDED) == 0)
    {
        return nullptr;
    }
    return line->frontsector == sector ? line->backsector : line->frontsector;
}

template <typename F>
static void ForNeighbours(sector_t *sector, F visit)
{
    // A neighbour is visited once for each line it shares with the sector. The searches below take
    // a minimum or maximum, so repeats do not change their result.
    for (int i = 0; i < sector->linecount; ++i)
    {
        sector_t *other = NextSector(sector->lines[i], sector);
        if (other != nullptr)
        {
            visit(other);
        }
    }
}

static fixed_t HighestFloorSurrounding(sector_t *sector)
{
    // The search starts at -500 units, which is also the answer when there is no neighbour or when
    // all neighbouring floors lie lower than that.
    fixed_t height = IntToFixed(-500);
    ForNeighbours(sector, [&](sector_t *other) {
        if (other->floorheight > height)
        {
            height = other->floorheight;
        }
    });
    return height;
}

static fixed_t LowestFloorSurrounding(sector_t *sector)
{
    // Starting from the sector's own floor keeps the result from ever being above it.
    fixed_t height = sector->floorheight;
    ForNeighbours(sector, [&](sector_t *other) {
        if (other->floorheight < height)
        {
            height = other->floorheight;
        }
    });
    return height;
}

static fixed_t NextHighestFloor(sector_t *sector, fixed_t current)
{
    // Finds the lowest of the floors strictly above current: with current 0 and neighbours at 24,
    // 16 and -8 it gives 16. The found flag is needed because 0 is itself a possible height.
    bool found = false;
    fixed_t height = 0;
    ForNeighbours(sector, [&](sector_t *other) {
        if (other->floorheight > current && (!found || other->floorheight < height))
        {
            height = other->floorheight;
            found = true;
        }
    });
    return found ? height : 0;
}

static fixed_t LowestCeilingSurrounding(sector_t *sector)
{
    // Without a neighbour the result stays INT32_MAX, which is why FLEV_RAISEFLOORTOCEILING
    // compares it with the sector's own ceiling.
    fixed_t height = INT32_MAX;
    ForNeighbours(sector, [&](sector_t *other) {
        if (other->ceilingheight < height)
        {
            height = other->ceilingheight;
        }
    });
    return height;
}

static fixed_t HighestCeilingSurrounding(sector_t *sector)
{
    // The search starts at 0, so ceilings below 0 are not reported as such.
    fixed_t height = 0;
    ForNeighbours(sector, [&](sector_t *other) {
        if (other->ceilingheight > height)
        {
            height = other->ceilingheight;
        }
    });
    return height;
}

template <typename F>
static void ForTagged(int tag, F visit)
{
    // Goes by sector index. That fixes the order in which new movers join the thinker list and,
    // for perpetual platforms, the order of the random draws.
    for (int i = 0; i < numsectors; ++i)
    {
        if (sectors[i].tag == tag)
        {
            visit(&sectors[i]);
        }
    }
}

// ---- The plane step ----

result_e T_MovePlane(sector_t *sector, fixed_t speed, fixed_t dest, int32_t crush, int floorOrCeiling,
                     int direction)
{
    // The heights the frames of this tic are drawn from: kept from the
    // first step of the tic, so that a mover stepping both planes (a
    // pillar, a floor and a ceiling mover together) draws both gliding.
    if (sector->oldgametic != gametic)
    {
        sector->oldfloorheight = sector->floorheight;
        sector->oldceilingheight = sector->ceilingheight;
        sector->oldgametic = gametic;
    }
    // An idle mover ends up here: its heights for drawing are recorded, but nothing moves and
    // nothing is re-fitted.
    if (direction != 1 && direction != -1)
    {
        return RES_OK;
    }
    fixed_t *height = floorOrCeiling == 0 ? &sector->floorheight : &sector->ceilingheight;
    const fixed_t last = *height;
    bool arrived;
    // 64-bit comparisons: a step past the limits of fixed_t arrives
    // instead of wrapping.
    if (direction == -1)
    {
        // The comparison is strict, so landing exactly on dest is not yet arrival. Going down from
        // 10 at speed 2 to dest 8, the first step sets 8 and returns RES_OK; the next would reach
        // 6, so it sets 8 and returns RES_PASTDEST.
        arrived = int64_t{last} - speed < dest;
    }
    else
    {
        arrived = int64_t{last} + speed > dest;
    }
    *height = arrived ? dest : WrapAdd(last, direction == 1 ? speed : WrapSub(0, speed));
    // True means that some shootable thing no longer fits at the new height.
    if (P_ChangeSector(sector, crush))
    {
        // A ceiling going up keeps its height; anything else is pushed back.
        if (arrived || floorOrCeiling == 0 || direction == -1)
        {
            *height = last;
            // With the old height back, the things are fitted again, since the first call adjusted
            // them to the height just given up.
            P_ChangeSector(sector, crush);
            // A blocked step short of the goal is RES_CRUSHED, and the mover may try again next
            // tic. A blocked last step is undone as well but still reported as RES_PASTDEST, so
            // the caller treats the movement as complete with the plane at its previous height.
            if (!arrived)
            {
                return RES_CRUSHED;
            }
        }
    }
    return arrived ? RES_PASTDEST : RES_OK;
}

// ---- Floors ----

bool EV_DoFloor(const uint8_t *args, int type)
{
    bool result = false;
    floormove_t *floor = nullptr;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr)
        {
            return;
        }
        result = true;
        floor = NewMover<floormove_t>(sec, T_MoveFloor);
        floor->type = type;
        // 0x7D00000 is 2000 units per tic, so any distance below 2000 units is covered by the
        // mover's first step.
        floor->speed = (type == FLEV_LOWERTIMES8INSTANT || type == FLEV_RAISETIMES8INSTANT) ? 0x7D00000
                                                                                             : SpeedOf(args[1]);
        const fixed_t f = sec->floorheight;
        const fixed_t a = IntToFixed(args[2]);
        // The argument byte counts in steps of eight units here: 32 stands for 256 units.
        const fixed_t a8 = IntToFixed(args[2] * 8);
        switch (type)
        {
        case FLEV_LOWERFLOORTOHIGHEST:
            floor->direction = -1;
            floor->destHeight = HighestFloorSurrounding(sec);
            break;
        case FLEV_LOWERFLOORTOLOWEST:
            floor->direction = -1;
            floor->destHeight = LowestFloorSurrounding(sec);
            break;
        case FLEV_LOWERFLOORBYVALUE:
            floor->direction = -1;
            floor->destHeight = WrapSub(f, a);
            break;
        case FLEV_RAISEFLOORTOCEILING:
        {
            floor->direction = 1;
            const fixed_t lowest = LowestCeilingSurrounding(sec);
            // The floor stops at its own ceiling even if all the neighbouring ones are higher.
            floor->destHeight = lowest < sec->ceilingheight ? lowest : sec->ceilingheight;
            break;
        }
        case FLEV_RAISEFLOORTONEXT:
            floor->direction = 1;
            floor->destHeight = NextHighestFloor(sec, f);
            break;
        case FLEV_RAISEFLOORBYVALUE:
            floor->direction = 1;
            floor->destHeight = WrapAdd(f, a);
            break;
        case FLEV_RAISEFLOORCRUSH:
            floor->direction = 1;
            // Stops 8 units short of the ceiling. In this type args[2] is the crush damage and not
            // a distance.
            floor->destHeight = WrapSub(sec->ceilingheight, IntToFixed(8));
            floor->crush = args[2];
            break;
        case FLEV_RAISEBYVALUETIMES8:
        case FLEV_RAISETIMES8INSTANT:
            floor->direction = 1;
            floor->destHeight = WrapAdd(f, a8);
            break;
        case FLEV_LOWERBYVALUETIMES8:
        case FLEV_LOWERTIMES8INSTANT:
            floor->direction = -1;
            floor->destHeight = WrapSub(f, a8);
            break;
        case FLEV_MOVETOVALUETIMES8:
            // An absolute height and not a distance: args[2] of 16 means 128 units, or -128 when
            // args[3] is not 0. The direction then follows from where the floor stands now.
            floor->destHeight = args[3] != 0 ? WrapSub(0, a8) : a8;
            if (floor->destHeight > f)
            {
                floor->direction = 1;
            }
            else if (floor->destHeight < f)
            {
                floor->direction = -1;
            }
            else
            {
                // Already there: the idle mover holds the sector.
                result = false;
            }
            break;
        default:
            break;
        }
    });
    // result is set together with floor, so floor is not null here. It points to the last mover
    // made, and only that sector starts its sound sequence.
    if (result)
    {
        SN_BeginSequence(Origin(floor->sector), floor->sector->seqType);
    }
    return result;
}

void T_MoveFloor(thinker_t *thinker)
{
    floormove_t *floor = reinterpret_cast<floormove_t *>(thinker);
    sector_t *sec = floor->sector;
    bool returning = false;
    // The countdown to the return runs from the start of the movement and goes on during pauses.
    // When it expires, the floor heads for returnHeight, and the cleared returnDelay lets its next
    // arrival end the mover.
    if (floor->returnCount != 0)
    {
        floor->returnCount--;
        if (floor->returnCount == 0)
        {
            floor->destHeight = floor->returnHeight;
            floor->direction = -floor->direction;
            floor->returnDelay = 0;
            floor->pauseCount = 0;
            floor->pauseTics = 0;
            returning = true;
        }
    }
    // A paused floor skips the move entirely. The tic in which the return begins ignores a pause,
    // since that has just been cancelled.
    if (!returning && floor->pauseCount != 0)
    {
        WrapDecrement(floor->pauseCount);
        if (floor->pauseCount == 0 && floor->flatStep != 0)
        {
            sec->floorpic = static_cast<int16_t>(sec->floorpic + floor->flatStep);
        }
        return;
    }
    const result_e res = T_MovePlane(sec, floor->speed, floor->destHeight, floor->crush, 0, floor->direction);
    // Direction 0 is a floor that was already at its destination when started. It stays in place
    // and keeps its sector locked.
    if (floor->direction != 1 && floor->direction != -1)
    {
        return;
    }
    if (floor->type == FLEV_RAISEBUILDSTEP)
    {
        // Makes a stair climb in stages. With a step of 8 units from floor 0, it pauses on
        // reaching 8 and the next pause height becomes 16. For stairs going down pauseStep is
        // negative, so the same addition works. With pauseTics 0 the pause is empty.
        if ((floor->direction == 1 && sec->floorheight >= floor->pauseHeight) ||
            (floor->direction == -1 && sec->floorheight <= floor->pauseHeight))
        {
            floor->pauseCount = floor->pauseTics;
            floor->pauseHeight = WrapAdd(floor->pauseHeight, floor->pauseStep);
        }
    }
    if (res == RES_PASTDEST)
    {
        SN_StopSequence(Origin(sec));
        floor->pauseTics = 0;
        // With a return still due the mover stays in place and arrives anew each tic until
        // returnCount runs out; otherwise it ends here.
        if (floor->returnDelay == 0)
        {
            sec->specialdata = nullptr;
            if (floor->flatStep != 0)
            {
                sec->floorpic = static_cast<int16_t>(sec->floorpic - floor->flatStep);
            }
            P_TagFinished(sec->tag);
            P_RemoveThinker(&floor->thinker);
        }
    }
}

// Goes through the whole thinker list and ends every crushing floor in the level, whatever its
// tag. The loop reads think->next after FinishMover, so it depends on P_RemoveThinker leaving that
// link in place.
bool EV_FloorCrushStop()
{
    bool result = false;
    for (thinker_t *think = thinkercap.next; think != &thinkercap; think = think->next)
    {
        if (think->function != T_MoveFloor)
        {
            continue;
        }
        floormove_t *floor = reinterpret_cast<floormove_t *>(think);
        if (floor->type != FLEV_RAISEFLOORCRUSH)
        {
            continue;
        }
        SN_StopSequence(Origin(floor->sector));
        FinishMover(think, floor->sector);
        result = true;
    }
    return result;
}

// ---- Stairs ----

namespace
{
// One stair still to be built. height is the destination of the step before it, or the sector's
// own floor for the first, and type alternates between 0 and 1 from step to step.
struct stairqueue_t
{
    sector_t *sector;
    int32_t type;
    fixed_t height;
};
}  // namespace

// A ring buffer that is empty when head and tail are equal. One slot therefore stays unused, and
// the queue holds at most STAIR_QUEUE_SIZE - 1 sectors.
static stairqueue_t StairQueue[STAIR_QUEUE_SIZE];
static int QueueHead;
static int QueueTail;

// The settings of the staircase being built, written by EV_BuildStairs and read by
// ProcessStairSector for each step.
static int32_t Direction;
static fixed_t Speed;
static fixed_t StepDelta;
static fixed_t StartHeight;
static int32_t Texture;

static void QueueStairSector(sector_t *sec, int32_t type, fixed_t height)
{
    // Adding to a full ring would make the tail meet the head and the queue look empty, so this is
    // treated as a fatal error.
    if ((QueueTail + 1) % STAIR_QUEUE_SIZE == QueueHead)
    {
        I_Error("BuildStairs:  Too many branches located.\n");
    }
    StairQueue[QueueTail] = {sec, type, height};
    QueueTail = (QueueTail + 1) % STAIR_QUEUE_SIZE;
}

static stairqueue_t DequeueStairSector()
{
    const stairqueue_t entry = StairQueue[QueueHead];
    QueueHead = (QueueHead + 1) % STAIR_QUEUE_SIZE;
    return entry;
}

// Starts the mover of one step and queues the sectors that continue the stairs from it. The height
// handed on is this step's destination and not its present floor, so each step ends one StepDelta
// beyond the last.
static void ProcessStairSector(const stairqueue_t &entry, const uint8_t *args, int sync)
{
    sector_t *sec = entry.sector;
    floormove_t *floor = NewMover<floormove_t>(sec, T_MoveFloor);
    floor->type = FLEV_RAISEBUILDSTEP;
    floor->direction = Direction;
    floor->destHeight = WrapAdd(entry.height, StepDelta);
    if (sync == 0)
    {
        floor->speed = Speed;
        if (args[3] != 0)
        {
            floor->pauseTics = args[3];
            // The first pause comes one StepDelta from the sector's present floor, so a step with
            // a long way to go stops once per stair height.
            floor->pauseHeight = WrapAdd(sec->floorheight, StepDelta);
            floor->pauseStep = StepDelta;
        }
        floor->returnDelay = args[4];
        floor->returnCount = args[4];
    }
    else
    {
        // Synchronised steps get a speed in proportion to their rise, so that from a level start
        // they arrive together. With Speed 1.0, StepDelta 8 and a destination 24 above
        // StartHeight, the ratio is 3.0 and the speed 3.0: 24 units take as many tics as 8 units
        // at 1.0.
        floor->speed = static_cast<fixed_t>(
            (int64_t{Speed} * FixedDiv(WrapSub(floor->destHeight, StartHeight), StepDelta)) >> 16);
        floor->returnDelay = args[3];
        floor->returnCount = args[3];
    }
    floor->returnHeight = sec->floorheight;
    SN_BeginSequence(Origin(sec), sec->seqType);

    for (int i = 0; i < sec->linecount; ++i)
    {
        line_t *line = sec->lines[i];
        if ((line->flags & ML_TWOSIDED) == 0)
        {
            continue;
        }
        for (sector_t *other : {line->frontsector, line->backsector})
        {
            // The next step has to carry special 26 after a type 0 step and 27 after a type 1
            // step, have no mover, show the starting floor picture and not be marked yet. The
            // alternation keeps the stairs from running back or skipping a step.
            if (other != nullptr && other->special == entry.type + 26 && other->specialdata == nullptr &&
                other->floorpic == Texture && other->validcount != validcount)
            {
                QueueStairSector(other, entry.type ^ 1, floor->destHeight);
                // Marks the sector as queued. It gets its mover only when taken from the queue, so
                // until then this is what stops a second shared line from queueing it again.
                other->validcount = validcount;
            }
        }
    }
}

bool EV_BuildStairs(const uint8_t *args, int direction, int sync)
{
    Direction = direction;
    Speed = SpeedOf(args[1]);
    // Signed, so with direction -1 every destination, pause height and pause step built on it goes
    // downwards.
    StepDelta = direction * IntToFixed(args[2]);
    validcount++;
    ForTagged(args[0], [&](sector_t *sec) {
        StartHeight = sec->floorheight;
        Texture = sec->floorpic;
        if (sec->specialdata == nullptr)
        {
            QueueStairSector(sec, 0, sec->floorheight);
            // A cleared special can no longer match 26 or 27, so a starting sector is not picked
            // up again as the neighbour of another step.
            sec->special = 0;
        }
    });
    // Each processed step may add more, so the stairs spread breadth first until no fitting
    // neighbour is left.
    while (QueueHead != QueueTail)
    {
        ProcessStairSector(DequeueStairSector(), args, sync);
    }
    return true;
}

// ---- Pillars ----

bool EV_BuildPillar(const uint8_t *args, int crushing)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr || sec->floorheight == sec->ceilingheight)
        {
            return;
        }
        const fixed_t f = sec->floorheight;
        const fixed_t c = sec->ceilingheight;
        // The height where floor and ceiling meet: args[2] units above the floor, or halfway when
        // args[2] is 0. For a floor at 0 and a ceiling at 128, args[2] of 32 gives 32 and 0 gives
        // 64.
        const fixed_t meet = args[2] != 0 ? WrapAdd(f, IntToFixed(args[2])) : WrapAdd(f, WrapSub(c, f) / 2);
        pillar_t *pillar = NewMover<pillar_t>(sec, T_BuildPillar);
        pillar->floorDest = meet;
        pillar->ceilingDest = meet;
        const fixed_t v = SpeedOf(args[1]);
        if (args[2] == 0)
        {
            pillar->floorSpeed = v;
            pillar->ceilingSpeed = v;
        }
        else
        {
            // The plane with the longer way gets the full speed and the other a share of it, so
            // both close at nearly the same time. With 32 units for the floor, 96 for the ceiling
            // and a speed of 2.0, the floor gets about 0.67.
            const fixed_t a = WrapSub(meet, f);
            const fixed_t b = WrapSub(c, meet);
            if (a > b)
            {
                pillar->floorSpeed = v;
                pillar->ceilingSpeed = static_cast<fixed_t>((int64_t{FixedDiv(v, a)} * b) >> 16);
            }
            else
            {
                pillar->ceilingSpeed = v;
                pillar->floorSpeed = static_cast<fixed_t>((int64_t{FixedDiv(v, b)} * a) >> 16);
            }
        }
        pillar->direction = 1;
        pillar->crush = crushing == 1 ? args[3] : 0;
        SN_BeginSequence(Origin(sec), sec->seqType);
        result = true;
    });
    return result;
}

bool EV_OpenPillar(const uint8_t *args)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        // The opposite condition to EV_BuildPillar: only a sector whose floor and ceiling touch
        // can be opened.
        if (sec->specialdata != nullptr || sec->floorheight != sec->ceilingheight)
        {
            return;
        }
        pillar_t *pillar = NewMover<pillar_t>(sec, T_BuildPillar);
        // A zero argument takes the goal from the surroundings: the lowest neighbouring floor
        // here, the highest neighbouring ceiling for the other plane.
        pillar->floorDest = args[2] != 0 ? WrapSub(sec->floorheight, IntToFixed(args[2])) : LowestFloorSurrounding(sec);
        pillar->ceilingDest =
            args[3] != 0 ? WrapAdd(sec->ceilingheight, IntToFixed(args[3])) : HighestCeilingSurrounding(sec);
        const fixed_t speed = SpeedOf(args[1]);
        const fixed_t floorTravel = WrapSub(sec->floorheight, pillar->floorDest);
        const fixed_t ceilingTravel = WrapSub(pillar->ceilingDest, sec->ceilingheight);
        // As when closing, the longer way sets the pace and the shorter one is slowed to match.
        if (floorTravel < ceilingTravel)
        {
            pillar->ceilingSpeed = speed;
            pillar->floorSpeed = static_cast<fixed_t>((int64_t{floorTravel} * FixedDiv(speed, ceilingTravel)) >> 16);
        }
        else
        {
            pillar->floorSpeed = speed;
            pillar->ceilingSpeed = static_cast<fixed_t>((int64_t{ceilingTravel} * FixedDiv(speed, floorTravel)) >> 16);
        }
        pillar->direction = -1;
        SN_BeginSequence(Origin(sec), sec->seqType);
        result = true;
    });
    return result;
}

// direction is that of the floor and the ceiling gets its negative, so 1 closes the pillar and -1
// opens it. Both planes are stepped in the same tic.
void T_BuildPillar(thinker_t *thinker)
{
    pillar_t *pillar = reinterpret_cast<pillar_t *>(thinker);
    sector_t *sec = pillar->sector;
    const result_e floorRes =
        T_MovePlane(sec, pillar->floorSpeed, pillar->floorDest, pillar->crush, 0, pillar->direction);
    if (pillar->direction != 1 && pillar->direction != -1)
    {
        return;
    }
    const result_e ceilingRes =
        T_MovePlane(sec, pillar->ceilingSpeed, pillar->ceilingDest, pillar->crush, 1, -pillar->direction);
    // Rounded speeds can let one plane arrive before the other. The early one reports RES_PASTDEST
    // again on each later step, so the mover ends once the slower one gets there too.
    if (floorRes == RES_PASTDEST && ceilingRes == RES_PASTDEST)
    {
        sec->specialdata = nullptr;
        SN_StopSequence(Origin(sec));
        P_TagFinished(sec->tag);
        P_RemoveThinker(&pillar->thinker);
    }
}

// ---- Floor waggles ----

bool EV_StartFloorWaggle(const uint8_t *args)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr)
        {
            return;
        }
        floorWaggle_t *waggle = NewMover<floorWaggle_t>(sec, T_FloorWaggle);
        waggle->baseHeight = sec->floorheight;
        waggle->phase = IntToFixed(args[3]);
        // The upper 16 bits of phase pick the table entry, so args[2] of 64 adds 65536 and moves
        // on one entry per tic, a full cycle in 64 tics.
        waggle->phaseStep = args[2] * 1024;
        waggle->targetScale = args[1] * 1024;
        waggle->scale = 0;
        // Spreads the swelling over 35 to 140 tics, longer for larger waggles. With args[1] of 64
        // the target is 65536, the divisor 35 + 26 = 61 and the step 1074 per tic.
        waggle->scaleStep = (args[1] * 1024) / (35 + (args[1] * 105) / 255);
        // args[4] counts seconds of 35 tics. The value -1 marks a waggle that does not end by
        // itself.
        waggle->remainingTics = args[4] != 0 ? args[4] * 35 : -1;
        waggle->state = 1;
        result = true;
    });
    return result;
}

void T_FloorWaggle(thinker_t *thinker)
{
    floorWaggle_t *waggle = reinterpret_cast<floorWaggle_t *>(thinker);
    sector_t *sec = waggle->sector;
    // State 1 lets the scale grow to its target, state 2 holds it for the remaining tics and state
    // 3 shrinks it to nothing.
    switch (waggle->state)
    {
    case 1:
        waggle->scale = WrapAdd(waggle->scale, waggle->scaleStep);
        if (waggle->scale >= waggle->targetScale)
        {
            waggle->scale = waggle->targetScale;
            waggle->state = 2;
        }
        break;
    case 2:
        if (waggle->remainingTics != -1)
        {
            WrapDecrement(waggle->remainingTics);
            if (waggle->remainingTics == 0)
            {
                waggle->state = 3;
            }
        }
        break;
    case 3:
        waggle->scale = WrapSub(waggle->scale, waggle->scaleStep);
        if (waggle->scale <= 0)
        {
            // The exact starting height is restored and the things are fitted to it before the
            // sector is released, so no remainder of the swing stays behind.
            sec->floorheight = waggle->baseHeight;
            P_ChangeSector(sec, 1);
            FinishMover(thinker, sec);
            return;
        }
        break;
    default:
        break;
    }
    waggle->phase = WrapAdd(waggle->phase, waggle->phaseStep);
    // The height is worked out from baseHeight each tic, not from the previous height, so rounding
    // does not add up. The mask keeps the table index within 0 to 63 while the phase runs on.
    sec->floorheight = WrapAdd(
        waggle->baseHeight,
        static_cast<fixed_t>((int64_t{waggle->scale} * FloatBobOffsets[(waggle->phase >> 16) & 63]) >> 16));
    // The result is not used: a floor that meets an obstacle keeps its height, and what does not
    // fit is dealt a crush of 1 instead.
    P_ChangeSector(sec, 1);
}

// ---- Ceilings ----

void P_ClearActiveMovers()
{
    // Only the pointers are dropped, the movers being level memory. Left in place, they would
    // point into a level that has been freed.
    for (ceiling_t *&slot : activeceilings)
    {
        slot = nullptr;
    }
    for (plat_t *&slot : activeplats)
    {
        slot = nullptr;
    }
}

bool EV_DoCeiling(const uint8_t *args, int type)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr)
        {
            return;
        }
        ceiling_t *ceiling = NewMover<ceiling_t>(sec, T_MoveCeiling);
        ceiling->speed = SpeedOf(args[1]);
        const fixed_t f = sec->floorheight;
        const fixed_t c = sec->ceilingheight;
        bool moves = true;
        switch (type)
        {
        case CLEV_LOWERANDCRUSH:
            ceiling->direction = -1;
            ceiling->bottomHeight = WrapAdd(f, IntToFixed(8));
            ceiling->crush = args[2];
            break;
        case CLEV_CRUSHRAISEANDSTAY:
        case CLEV_CRUSHANDRAISE:
            ceiling->direction = -1;
            // The present height is kept as the place to rise to after the downward stroke.
            ceiling->topHeight = c;
            ceiling->bottomHeight = WrapAdd(f, IntToFixed(8));
            ceiling->crush = args[2];
            break;
        case CLEV_LOWERBYVALUE:
            ceiling->direction = -1;
            ceiling->bottomHeight = WrapSub(c, IntToFixed(args[2]));
            break;
        case CLEV_RAISEBYVALUE:
            ceiling->direction = 1;
            ceiling->topHeight = WrapAdd(c, IntToFixed(args[2]));
            break;
        case CLEV_MOVETOVALUETIMES8:
        {
            // An absolute height, as in the floor version: args[2] times 8, negated when args[3]
            // is set.
            fixed_t v = IntToFixed(args[2] * 8);
            if (args[3] != 0)
            {
                v = WrapSub(0, v);
            }
            if (v < c)
            {
                ceiling->direction = -1;
                ceiling->bottomHeight = v;
            }
            else
            {
                ceiling->direction = 1;
                ceiling->topHeight = v;
            }
            // A ceiling already at the height still gets a mover, but no sound sequence. With a
            // speed above 0 that mover ends on its first tic.
            moves = v != c;
            break;
        }
        default:
            break;
        }
        ceiling->type = type;
        ceiling->tag = sec->tag;
        for (ceiling_t *&slot : activeceilings)
        {
            if (slot == nullptr)
            {
                slot = ceiling;
                break;
            }
        }
        if (moves)
        {
            SN_BeginSequence(Origin(sec), sec->seqType);
        }
        result = moves;
    });
    return result;
}

// Releases the sector and empties the slot, so that a later EV_CeilingCrushStop does not come
// across a removed mover.
static void EndCeiling(ceiling_t *ceiling)
{
    for (ceiling_t *&slot : activeceilings)
    {
        if (slot == ceiling)
        {
            ceiling->sector->specialdata = nullptr;
            P_RemoveThinker(&ceiling->thinker);
            P_TagFinished(ceiling->sector->tag);
            slot = nullptr;
            return;
        }
    }
}

void T_MoveCeiling(thinker_t *thinker)
{
    ceiling_t *ceiling = reinterpret_cast<ceiling_t *>(thinker);
    sector_t *sec = ceiling->sector;
    if (ceiling->direction == 1)
    {
        if (T_MovePlane(sec, ceiling->speed, ceiling->topHeight, 0, 1, 1) == RES_PASTDEST)
        {
            SN_StopSequence(Origin(sec));
            // This type turns round at the top and goes on until it is stopped, while
            // CLEV_CRUSHANDRAISE ends here. The doubling undoes the halving made at the bottom:
            // 2.0 going down, 1.0 going up, then 2.0 again.
            if (ceiling->type == CLEV_CRUSHRAISEANDSTAY)
            {
                ceiling->direction = -1;
                ceiling->speed = WrapMul(ceiling->speed, 2);
            }
            else
            {
                EndCeiling(ceiling);
            }
        }
    }
    else if (ceiling->direction == -1)
    {
        // RES_CRUSHED is not acted on: a blocked ceiling keeps its direction and tries the same
        // step again next tic.
        if (T_MovePlane(sec, ceiling->speed, ceiling->bottomHeight, ceiling->crush, 1, -1) == RES_PASTDEST)
        {
            SN_StopSequence(Origin(sec));
            if (ceiling->type == CLEV_CRUSHRAISEANDSTAY || ceiling->type == CLEV_CRUSHANDRAISE)
            {
                ceiling->direction = 1;
                ceiling->speed /= 2;
            }
            else
            {
                EndCeiling(ceiling);
            }
        }
    }
}

// Stops one ceiling per call, the first listed with the tag, and leaves it at the height it has
// reached.
bool EV_CeilingCrushStop(const uint8_t *args)
{
    for (ceiling_t *&slot : activeceilings)
    {
        if (slot != nullptr && slot->tag == args[0])
        {
            sector_t *sec = slot->sector;
            SN_StopSequence(Origin(sec));
            sec->specialdata = nullptr;
            P_RemoveThinker(&slot->thinker);
            P_TagFinished(sec->tag);
            slot = nullptr;
            return true;
        }
    }
    return false;
}

// ---- Doors ----

static fixed_t DoorTop(sector_t *sec)
{
    // An open door stops 4 units below the lowest neighbouring ceiling: with neighbours at 128 and
    // 96 it opens to 92.
    return WrapSub(LowestCeilingSurrounding(sec), IntToFixed(4));
}

bool EV_DoDoor(const uint8_t *args, int type)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr)
        {
            return;
        }
        vldoor_t *door = NewMover<vldoor_t>(sec, T_VerticalDoor);
        door->type = type;
        door->speed = SpeedOf(args[1]);
        door->topWait = args[2];
        // A closing door needs no stored goal, since T_VerticalDoor lowers it to the sector's
        // floor.
        if (type == DREV_CLOSE)
        {
            door->direction = -1;
        }
        else
        {
            door->direction = 1;
            door->topHeight = DoorTop(sec);
        }
        // Doors use the sequence ten above the sector's seqType, where floors and platforms use
        // seqType itself.
        SN_BeginSequence(Origin(sec), sec->seqType + 10);
        result = true;
    });
    return result;
}

bool EV_VerticalDoor(line_t *line)
{
    // Without a line or a back side there is no door to open.
    if (line == nullptr || line->sidenum[1] == NO_SIDE_NUM || line->sidenum[1] >= numsides)
    {
        return false;
    }
    // The door is the sector behind the line, so no tag is needed.
    sector_t *sec = sides[line->sidenum[1]].sector;
    if (sec == nullptr || sec->specialdata != nullptr)
    {
        return false;
    }
    vldoor_t *door = NewMover<vldoor_t>(sec, T_VerticalDoor);
    door->direction = 1;
    // With special 11 the door opens and stays, and clearing the special keeps the line from
    // starting it again. Any other special gives a door that closes by itself after args[2] tics.
    if (line->special == 11)
    {
        door->type = DREV_OPEN;
        line->special = 0;
    }
    else
    {
        door->type = DREV_NORMAL;
    }
    door->speed = SpeedOf(line->args[1]);
    door->topWait = line->args[2];
    door->topHeight = DoorTop(sec);
    SN_BeginSequence(Origin(sec), sec->seqType + 10);
    return true;
}

void T_VerticalDoor(thinker_t *thinker)
{
    vldoor_t *door = reinterpret_cast<vldoor_t *>(thinker);
    sector_t *sec = door->sector;
    switch (door->direction)
    {
    case 0:
        WrapDecrement(door->topCount);
        // Only a DREV_NORMAL door comes down again after its wait at the top.
        if (door->topCount == 0 && door->type == DREV_NORMAL)
        {
            door->direction = -1;
            SN_BeginSequence(Origin(sec), sec->seqType + 10);
        }
        break;
    case -1:
    {
        // The goal is the floor height read anew each tic. Crush is 0, so a closing door does no
        // damage.
        const result_e res = T_MovePlane(sec, door->speed, sec->floorheight, 0, 1, -1);
        if (res == RES_PASTDEST)
        {
            SN_StopSequence(Origin(sec));
            if (door->type == DREV_NORMAL || door->type == DREV_CLOSE)
            {
                FinishMover(thinker, sec);
            }
        }
        else if (res == RES_CRUSHED && door->type == DREV_NORMAL)
        {
            // Something is in the way, so a normal door opens again. A DREV_CLOSE door keeps its
            // direction and tries again next tic.
            door->direction = 1;
        }
        break;
    }
    case 1:
        if (T_MovePlane(sec, door->speed, door->topHeight, 0, 1, 1) == RES_PASTDEST)
        {
            SN_StopSequence(Origin(sec));
            if (door->type == DREV_OPEN)
            {
                FinishMover(thinker, sec);
            }
            else if (door->type == DREV_NORMAL)
            {
                // Direction 0 is the wait at the top, counted down from topWait by the first case.
                door->direction = 0;
                door->topCount = door->topWait;
            }
        }
        break;
    default:
        break;
    }
}

// ---- Platforms ----

bool EV_DoPlat(const uint8_t *args, int type)
{
    bool result = false;
    ForTagged(args[0], [&](sector_t *sec) {
        if (sec->specialdata != nullptr)
        {
            return;
        }
        plat_t *plat = NewMover<plat_t>(sec, T_PlatRaise);
        plat->type = type;
        plat->tag = args[0];
        plat->speed = SpeedOf(args[1]);
        plat->wait = args[2];
        const fixed_t f = sec->floorheight;
        const fixed_t d = IntToFixed(args[3] * 8);
        // The low stop lies 8 units above the lowest neighbouring floor but not above the
        // platform's own: with a floor at 64 and a lowest neighbour at 0 it is 8, and with both at
        // 0 it is 0.
        auto low = [&] {
            const fixed_t lowest = WrapAdd(LowestFloorSurrounding(sec), IntToFixed(8));
            return lowest < f ? lowest : f;
        };
        auto high = [&] {
            const fixed_t highest = HighestFloorSurrounding(sec);
            return highest > f ? highest : f;
        };
        switch (type)
        {
        case PLAT_PERPETUALRAISE:
            plat->low = low();
            plat->high = high();
            // One random draw for each perpetual platform decides how it sets off. An added or
            // missing draw would shift the random sequence that demos rely on.
            plat->status = P_Random() & 1;
            break;
        case PLAT_DOWNWAITUPSTAY:
            plat->low = low();
            plat->high = f;
            plat->status = PLAT_DOWN;
            break;
        case PLAT_DOWNBYVALUEWAITUPSTAY:
            plat->low = WrapSub(f, d);
            plat->high = f;
            plat->status = PLAT_DOWN;
            break;
        case PLAT_UPWAITDOWNSTAY:
            plat->low = f;
            plat->high = high();
            plat->status = PLAT_UP;
            break;
        case PLAT_UPBYVALUEWAITDOWNSTAY:
            plat->low = f;
            plat->high = WrapAdd(f, d);
            plat->status = PLAT_UP;
            break;
        default:
            break;
        }
        bool listed = false;
        for (plat_t *&slot : activeplats)
        {
            if (slot == nullptr)
            {
                slot = plat;
                listed = true;
                break;
            }
        }
        // A platform outside the list could not be stopped by tag, and RemoveActivePlat would fail
        // on it at the end of its ride, so a full list is a fatal error.
        if (!listed)
        {
            I_Error("P_AddActivePlat: no more plats!");
        }
        SN_BeginSequence(Origin(sec), sec->seqType);
        result = true;
    });
    return result;
}

static void RemoveActivePlat(plat_t *plat)
{
    for (plat_t *&slot : activeplats)
    {
        if (slot == plat)
        {
            FinishMover(&plat->thinker, plat->sector);
            slot = nullptr;
            return;
        }
    }
    I_Error("P_RemoveActivePlat: can't find plat!");
}

void T_PlatRaise(thinker_t *thinker)
{
    plat_t *plat = reinterpret_cast<plat_t *>(thinker);
    sector_t *sec = plat->sector;
    switch (plat->status)
    {
    case PLAT_UP:
    {
        const result_e res = T_MovePlane(sec, plat->speed, plat->high, plat->crush, 0, 1);
        // A rising platform without crush damage turns back when something blocks it. With damage
        // set it keeps pressing upwards.
        if (res == RES_CRUSHED && plat->crush == 0)
        {
            plat->count = plat->wait;
            plat->status = PLAT_DOWN;
            SN_BeginSequence(Origin(sec), sec->seqType);
        }
        else if (res == RES_PASTDEST)
        {
            plat->count = plat->wait;
            plat->status = PLAT_WAITING;
            SN_StopSequence(Origin(sec));
            // The types that began by going down are finished once back at the top. The types that
            // began by going up end at the bottom in the same way, and a perpetual one only waits
            // at either end.
            if (plat->type == PLAT_DOWNWAITUPSTAY || plat->type == PLAT_DOWNBYVALUEWAITUPSTAY)
            {
                RemoveActivePlat(plat);
            }
        }
        break;
    }
    case PLAT_DOWN:
        if (T_MovePlane(sec, plat->speed, plat->low, 0, 0, -1) == RES_PASTDEST)
        {
            plat->count = plat->wait;
            plat->status = PLAT_WAITING;
            if (plat->type == PLAT_UPWAITDOWNSTAY || plat->type == PLAT_UPBYVALUEWAITDOWNSTAY)
            {
                RemoveActivePlat(plat);
            }
            SN_StopSequence(Origin(sec));
        }
        break;
    case PLAT_WAITING:
        WrapDecrement(plat->count);
        if (plat->count == 0)
        {
            // The next direction comes from the height and not from the last one. If the final
            // step down was blocked and undone, the floor is still above low and the platform
            // tries going down again.
            plat->status = sec->floorheight == plat->low ? PLAT_UP : PLAT_DOWN;
            SN_BeginSequence(Origin(sec), sec->seqType);
        }
        break;
    default:
        break;
    }
}

// Ends the first listed platform with the tag where it stands. The slot is emptied last, because
// the sector and the thinker are reached through it.
bool EV_StopPlat(const uint8_t *args)
{
    for (plat_t *&slot : activeplats)
    {
        if (slot != nullptr && slot->tag == args[0])
        {
            sector_t *sec = slot->sector;
            sec->specialdata = nullptr;
            P_TagFinished(sec->tag);
            P_RemoveThinker(&slot->thinker);
            slot = nullptr;
            break;
        }
    }
    return false;
}
