// Polyobject movers: the line specials that slide and turn polyobjects and
// open their doors, the thinkers that carry the motion on tic by tic, the
// sound sequences they start and stop, and the wake-up of the scripts that
// wait for a polyobject. Mirrored polyobjects follow the one they mirror,
// each moving or turning opposite to the one before it in the chain.
// Depends on: the polyobjects, the thinker list, zone memory, sound
// sequences, the script waits.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "m_fixed.h"

// A move or rotation (save classes 10 and 11). The save code stores the
// fields after the header in this order.
struct polyevent_t
{
    thinker_t thinker;
    int32_t polyobj;
    int32_t speed;      // 16.16 units per tic, or angle per tic (negative: clockwise)
    uint32_t dist;      // still to go; 0xFFFFFFFF: a rotation that never ends
    int32_t angle;      // fine-angle index of the move direction
    fixed_t xSpeed;
    fixed_t ySpeed;
};

enum podoortype_t : int32_t
{
    PODOOR_NONE = 0,
    PODOOR_SLIDE = 1,
    PODOOR_SWING = 2,
};

// A sliding or swinging door (save class 12), fields in save order.
struct polydoor_t
{
    thinker_t thinker;
    int32_t polyobj;
    int32_t speed;
    int32_t dist;       // still to go in the current direction
    int32_t totalDist;
    int32_t direction;  // slide: fine-angle index; swing: 1 or -1
    fixed_t xSpeed;
    fixed_t ySpeed;
    int32_t tics;       // wait count-down
    int32_t waitTics;
    int32_t type;       // podoortype_t
    int32_t close;      // closing
};

// Starters: args are the special's five argument bytes (a0 the polyobject
// number). True when the motion of that polyobject started; false when it
// already had a mover and no override was asked. An unknown polyobject is
// fatal.
bool EV_MovePoly(const uint8_t *args, bool timesEight, bool overRide);
bool EV_RotatePoly(const uint8_t *args, int direction, bool overRide);
bool EV_OpenPolyDoor(const uint8_t *args, podoortype_t type);

void T_MovePoly(thinker_t *thinker);
void T_RotatePoly(thinker_t *thinker);
void T_PolyDoor(thinker_t *thinker);
