// Polyobject movers: the starters of the polyobject line specials with
// their mirror chains, and the move, rotation and door thinkers. See
// po_move.h.
// Depends on: the polyobjects (find, move, turn, mirror), the thinker list,
// zone memory, sound sequences, the script waits.

#include "po_move.h"

#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "p_acs.h"
#include "p_game.h"
#include "p_tick.h"
#include "p_world.h"
#include "po_man.h"
#include "tables.h"
#include "z_zone.h"

// A polyobject's sound sequences follow the sector ones in the table.
static void StartSequence(polyobj_t *po)
{
    SN_BeginSequence(&po->startSpot, 10 + po->seqType);
}

// The block is zeroed before the function pointer is set, so fields a starter leaves alone, such
// as a door's tics and close, begin at 0. T needs its thinker as the first member, because the T_
// functions cast the thinker pointer straight back to the mover.
template <typename T>
static T *NewPolyThinker(think_t function)
{
    T *mover = static_cast<T *>(Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr));
    memset(static_cast<void *>(mover), 0, sizeof(T));
    mover->thinker.function = function;
    P_AddThinker(&mover->thinker);
    return mover;
}

// The starters use the result without a null check, so an unknown number has to end in I_Error
// here.
static polyobj_t *FindOrDie(int32_t number, const char *who)
{
    polyobj_t *po = PO_FindByNumber(number);
    if (po == nullptr)
    {
        I_Error("%s:  Invalid polyobj num: %d\n", who, number);
    }
    return po;
}

// The next polyobject of a mirror chain, or null when the chain ends: no
// mirror, a mirror that names no polyobject, or a chain that has visited
// as many links as there are polyobjects (it came back on itself).
static polyobj_t *NextMirror(int32_t number, int *links)
{
    const int32_t mirror = PO_MirrorOf(number);
    // The count rises by one for each mirror number that is not 0. With 3 polyobjects, the fourth
    // such call makes it 4 and ends the chain. Callers must keep one counter, started at 0, for
    // the whole chain.
    if (mirror == 0 || ++*links > po_NumPolyobjs)
    {
        return nullptr;
    }
    return PO_FindByNumber(mirror);
}

// The byte lands in the top eight bits of an angle, takes the sign of direction (1 or -1) and is
// divided by eight. A byte of 8 gives 0x01000000 a step, 1/256 of a turn; with direction -1 it
// gives -0x01000000.
static int32_t RotationSpeed(uint8_t byte, int direction)
{
    return static_cast<int32_t>(static_cast<uint32_t>(byte) * static_cast<uint32_t>(direction) * 0x1000000u) >> 3;
}

// Other bytes count 256ths of a turn, so 64 gives 0x40000000, a quarter. The value for 0 must
// differ from the one for 255, which T_RotatePoly tests for and never counts down.
static uint32_t RotationDistance(uint8_t byte)
{
    if (byte == 0)
    {
        return 0xFFFFFFFEu;  // just short of a full turn
    }
    if (byte == 255)
    {
        return 0xFFFFFFFFu;  // forever
    }
    return static_cast<uint32_t>(byte) * 0x1000000u;
}

// Splits speed along the fine-angle index in angle. It must run again after either changes, since
// T_MovePoly moves by xSpeed and ySpeed.
static void SetMoveSpeeds(polyevent_t *pe)
{
    pe->xSpeed = FixedMul(pe->speed, finecosine[pe->angle]);
    pe->ySpeed = FixedMul(pe->speed, finesine[pe->angle]);
}

// Returns false when the first polyobject is busy and overRide is off. A busy mirror merely cuts
// the chain short, and the result is still true.
bool EV_MovePoly(const uint8_t *args, bool timesEight, bool overRide)
{
    polyobj_t *po = FindOrDie(args[0], "EV_MovePoly");
    if (po->specialdata != nullptr && !overRide)
    {
        return false;
    }
    const uint32_t dist = timesEight ? static_cast<uint32_t>(args[3]) * 8 * FRACUNIT
                                     : static_cast<uint32_t>(args[3]) * FRACUNIT;
    // Speed comes in eighths of a map unit per step: 8 gives FRACUNIT, so a distance argument of
    // 32 without timesEight takes 32 unblocked steps.
    const int32_t speed = args[1] * (FRACUNIT / 8);
    angle_t an = static_cast<angle_t>(args[2]) << 24;

    polyevent_t *pe = NewPolyThinker<polyevent_t>(T_MovePoly);
    pe->polyobj = args[0];
    pe->dist = dist;
    pe->speed = speed;
    // With overRide this may replace the reference to an earlier mover. FinishPoly compares
    // pointers before clearing, so the earlier one ending does not release the polyobject from
    // this one.
    po->specialdata = &pe->thinker;
    pe->angle = static_cast<int32_t>(an >> ANGLETOFINESHIFT);
    SetMoveSpeeds(pe);
    StartSequence(po);

    int links = 0;
    int32_t n = args[0];
    while (polyobj_t *mirror = NextMirror(n, &links))
    {
        // The chain stops here instead of skipping ahead. Without overRide this also ends a pair
        // that mirror each other, as the first is already marked busy.
        if (mirror->specialdata != nullptr && !overRide)
        {
            break;
        }
        pe = NewPolyThinker<polyevent_t>(T_MovePoly);
        pe->polyobj = mirror->tag;
        pe->dist = dist;
        pe->speed = speed;
        mirror->specialdata = &pe->thinker;
        // Each mirror moves opposite to the one before it. The angle accumulates and wraps:
        // 0x40000000 becomes 0xC0000000, then 0x40000000 again for the second mirror.
        an += ANG180;
        pe->angle = static_cast<int32_t>(an >> ANGLETOFINESHIFT);
        SetMoveSpeeds(pe);
        StartSequence(mirror);
        n = mirror->tag;
    }
    return true;
}

// Every mover of the chain gets the same distance and speed byte, while direction flips at each
// mirror, so neighbours turn opposite ways.
bool EV_RotatePoly(const uint8_t *args, int direction, bool overRide)
{
    polyobj_t *po = FindOrDie(args[0], "EV_RotatePoly");
    if (po->specialdata != nullptr && !overRide)
    {
        return false;
    }
    polyevent_t *pe = NewPolyThinker<polyevent_t>(T_RotatePoly);
    pe->polyobj = args[0];
    pe->dist = RotationDistance(args[2]);
    pe->speed = RotationSpeed(args[1], direction);
    po->specialdata = &pe->thinker;
    StartSequence(po);

    int links = 0;
    int32_t n = args[0];
    while (polyobj_t *mirror = NextMirror(n, &links))
    {
        if (mirror->specialdata != nullptr && !overRide)
        {
            break;
        }
        pe = NewPolyThinker<polyevent_t>(T_RotatePoly);
        mirror->specialdata = &pe->thinker;
        pe->polyobj = mirror->tag;
        pe->dist = RotationDistance(args[2]);
        // The polyobject before the mirror is handed this thinker too: it
        // stays busy, and its waiting scripts asleep, until the mirror
        // stops. Its sequence starts again; the mirror's own stays silent.
        polyobj_t *before = PO_FindByNumber(n);
        // In a chain A, B, C, the thinker made for B ends up in A, and the one made for C in both
        // B and C.
        before->specialdata = &pe->thinker;
        direction = -direction;
        pe->speed = RotationSpeed(args[1], direction);
        StartSequence(before);
        n = mirror->tag;
    }
    return true;
}

static void SetDoorSpeeds(polydoor_t *pd)
{
    pd->xSpeed = FixedMul(pd->speed, finecosine[pd->direction]);
    pd->ySpeed = FixedMul(pd->speed, finesine[pd->direction]);
}

// The meaning of args depends on type: a slide door reads direction, distance and wait from 2, 3
// and 4, a swing door reads angle and wait from 2 and 3. Doors have no override, so a busy
// polyobject is refused.
bool EV_OpenPolyDoor(const uint8_t *args, podoortype_t type)
{
    polyobj_t *po = FindOrDie(args[0], "EV_OpenPolyDoor");
    if (po->specialdata != nullptr)
    {
        return false;
    }
    polydoor_t *pd = NewPolyThinker<polydoor_t>(T_PolyDoor);
    pd->type = type;
    pd->polyobj = args[0];
    angle_t an = 0;
    if (type == PODOOR_SLIDE)
    {
        pd->waitTics = args[4];
        pd->speed = args[1] * (FRACUNIT / 8);
        // dist counts down while totalDist keeps the full path, which the way back and a blocked
        // closing both need.
        pd->totalDist = pd->dist = args[3] * FRACUNIT;
        an = static_cast<angle_t>(args[2]) << 24;
        pd->direction = static_cast<int32_t>(an >> ANGLETOFINESHIFT);
        SetDoorSpeeds(pd);
    }
    else if (type == PODOOR_SWING)
    {
        pd->waitTics = args[3];
        pd->direction = 1;
        pd->speed = RotationSpeed(args[1], 1);
        pd->totalDist = pd->dist = static_cast<int32_t>(static_cast<uint32_t>(args[2]) << 24);
    }
    StartSequence(po);
    po->specialdata = &pd->thinker;

    int links = 0;
    int32_t n = args[0];
    while (polyobj_t *mirror = NextMirror(n, &links))
    {
        if (mirror->specialdata != nullptr)
        {
            break;
        }
        pd = NewPolyThinker<polydoor_t>(T_PolyDoor);
        pd->type = type;
        pd->polyobj = mirror->tag;
        mirror->specialdata = &pd->thinker;
        if (type == PODOOR_SLIDE)
        {
            pd->waitTics = args[4];
            pd->speed = args[1] * (FRACUNIT / 8);
            pd->totalDist = pd->dist = args[3] * FRACUNIT;
            an += ANG180;
            pd->direction = static_cast<int32_t>(an >> ANGLETOFINESHIFT);
            SetDoorSpeeds(pd);
        }
        else if (type == PODOOR_SWING)
        {
            pd->waitTics = args[3];
            pd->direction = -1;
            // Every mirror of a swing door turns with -1, whatever its place in the chain, unlike
            // EV_RotatePoly, where the sign alternates. The sign of speed is what T_PolyDoor turns
            // by.
            pd->speed = RotationSpeed(args[1], -1);
            pd->totalDist = pd->dist = static_cast<int32_t>(static_cast<uint32_t>(args[2]) << 24);
        }
        StartSequence(mirror);
        n = mirror->tag;
    }
    return true;
}

// ---- Thinkers ----

// The end of a motion: the polyobject is free again (unless a later mover
// took it over) and the scripts waiting for it go on. A mirrored rotation
// also made the polyobject before the mirror name this thinker: it is
// freed with it, and the scripts waiting for that polyobject go on too,
// so that no reference outlives the thinker it names.
static void FinishPoly(thinker_t *thinker, int32_t number, bool stopSequence)
{
    polyobj_t *po = PO_FindByNumber(number);
    if (po != nullptr)
    {
        if (po->specialdata == thinker)
        {
            po->specialdata = nullptr;
        }
        if (stopSequence)
        {
            SN_StopSequence(&po->startSpot);
        }
    }
    P_PolyFinished(number);
    // The mover's own polyobject was cleared above, so this catches others that still name the
    // thinker, such as the one before a rotating mirror. It must come before the thinker is
    // removed.
    for (int i = 0; i < po_NumPolyobjs; ++i)
    {
        if (polyobjs[i].specialdata == thinker)
        {
            polyobjs[i].specialdata = nullptr;
            P_PolyFinished(polyobjs[i].tag);
        }
    }
    P_RemoveThinker(thinker);
}

static int32_t WithSign(uint32_t magnitude, int32_t sign)
{
    const int32_t value = static_cast<int32_t>(magnitude);
    return sign < 0 ? WrapSub(0, value) : value;
}

void T_MovePoly(thinker_t *thinker)
{
    polyevent_t *pe = reinterpret_cast<polyevent_t *>(thinker);
    // A blocked step leaves dist untouched, so the same step is tried again on the next call.
    if (!PO_MovePolyobj(pe->polyobj, pe->xSpeed, pe->ySpeed, true))
    {
        return;
    }
    const uint32_t s = static_cast<uint32_t>(WrapAbs(pe->speed));
    pe->dist -= s;
    if (pe->dist == 0)
    {
        FinishPoly(thinker, pe->polyobj, true);
        return;
    }
    // The last step is shortened so that dist lands on exactly 0, the value tested above. With 10
    // units at speed 3, three steps leave 1; speed becomes 1 and the fourth step finishes.
    if (s > pe->dist)
    {
        pe->speed = WithSign(pe->dist, pe->speed);
        SetMoveSpeeds(pe);
    }
}

void T_RotatePoly(thinker_t *thinker)
{
    polyevent_t *pe = reinterpret_cast<polyevent_t *>(thinker);
    if (!PO_RotatePolyobj(pe->polyobj, static_cast<angle_t>(pe->speed), true))
    {
        return;
    }
    const uint32_t s = static_cast<uint32_t>(WrapAbs(pe->speed));
    // An endless rotation leaves here before any counting, so it does not finish by itself and its
    // polyobject stays busy.
    if (pe->dist == 0xFFFFFFFFu)
    {
        return;
    }
    pe->dist -= s;
    if (pe->dist == 0)
    {
        FinishPoly(thinker, pe->polyobj, true);
        return;
    }
    if (s > pe->dist)
    {
        // For a distance of 0xFFFFFFFE at 0x01000000 a step, 255 steps leave 0x00FFFFFE, which
        // becomes the final step. The speed is passed to PO_RotatePolyobj directly, so nothing
        // else needs recomputing.
        pe->speed = WithSign(pe->dist, pe->speed);
    }
}

// A slide door's reverse direction as a fine-angle index.
constexpr int32_t REVERSE_FINE = 0x1FFF;

// Turns a blocked closing into an opening. What has been closed so far is what must be reopened:
// with 64 in total and 40 left, dist becomes 24. Clearing close makes the door wait and close
// again once it is back. The caller reverses the speeds.
static void DoorTurnsBack(polydoor_t *pd)
{
    pd->dist = WrapSub(pd->totalDist, pd->dist);
    pd->close = 0;
    StartSequence(PO_FindByNumber(pd->polyobj));
}

void T_PolyDoor(thinker_t *thinker)
{
    polydoor_t *pd = reinterpret_cast<polydoor_t *>(thinker);
    polyobj_t *po = PO_FindByNumber(pd->polyobj);
    // A waiting door only counts. The sequence restarts as the wait runs out, but this call still
    // returns, so movement begins on a later one.
    if (pd->tics != 0)
    {
        if (WrapDecrement(pd->tics) == 0 && po != nullptr)
        {
            StartSequence(po);
        }
        return;
    }
    switch (pd->type)
    {
    case PODOOR_SLIDE:
        if (PO_MovePolyobj(pd->polyobj, pd->xSpeed, pd->ySpeed, true))
        {
            // Unlike T_MovePoly, the last step is not shortened. With 10 units at speed 3, dist
            // runs 7, 4, 1, -2, so the door travels 12; starting again from totalDist makes the
            // way back four steps too.
            pd->dist = WrapSub(pd->dist, WrapAbs(pd->speed));
            if (pd->dist > 0)
            {
                return;
            }
            SN_StopSequence(&po->startSpot);
            if (!pd->close)
            {
                pd->close = 1;
                pd->dist = pd->totalDist;
                pd->direction = REVERSE_FINE - pd->direction;
                // The way back runs on these negated components; direction is not converted to
                // speeds again.
                pd->xSpeed = WrapSub(0, pd->xSpeed);
                pd->ySpeed = WrapSub(0, pd->ySpeed);
                pd->tics = pd->waitTics;
            }
            else
            {
                // The sequence was already stopped above, hence false.
                FinishPoly(thinker, pd->polyobj, false);
            }
        }
        else if (!po->crush && pd->close)
        {
            // Reached when a closing door that does not crush is blocked. A door that is opening,
            // or that crushes, changes nothing and tries the same step again on the next call.
            pd->ySpeed = WrapSub(0, pd->ySpeed);
            pd->xSpeed = WrapSub(0, pd->xSpeed);
            pd->direction = REVERSE_FINE - pd->direction;
            DoorTurnsBack(pd);
        }
        break;
    case PODOOR_SWING:
        if (PO_RotatePolyobj(pd->polyobj, static_cast<angle_t>(pd->speed), true))
        {
            if (pd->dist == -1)
            {
                return;
            }
            // A quarter turn, 0x40000000, at 0x01000000 a step takes 64 steps each way.
            pd->dist = WrapSub(pd->dist, WrapAbs(pd->speed));
            if (pd->dist > 0)
            {
                return;
            }
            SN_StopSequence(&po->startSpot);
            if (!pd->close)
            {
                pd->close = 1;
                pd->tics = pd->waitTics;
                pd->speed = WrapSub(0, pd->speed);
                pd->dist = pd->totalDist;
            }
            else
            {
                FinishPoly(thinker, pd->polyobj, false);
            }
        }
        else if (!po->crush && pd->close)
        {
            pd->speed = WrapSub(0, pd->speed);
            DoorTurnsBack(pd);
        }
        break;
    default:
        break;
    }
}
