// Sector lights: the phased lights that sector specials 1 and 2 start at
// level set-up (one pulsing sector, or a chain of sectors pulsing one after
// another), and the light specials that lines and scripts start on every
// sector with a tag (raise, lower, set, fade, glow, flicker, strobe).
// Running effects are thinkers; the hub save stores them as light_t and
// phase_t.
// Depends on: the world records, the thinker list, P_Random.
#pragma once

#include <cstdint>

#include "d_think.h"

struct sector_t;

enum lighttype_t : int32_t
{
    LITE_RAISEBYVALUE = 0,
    LITE_LOWERBYVALUE = 1,
    LITE_CHANGETOVALUE = 2,
    LITE_FADE = 3,
    LITE_GLOW = 4,
    LITE_FLICKER = 5,
    LITE_STROBE = 6,
};

struct light_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t type;  // lighttype_t
    int32_t value1;
    int32_t value2;
    int32_t tics1;
    int32_t tics2;
    int32_t count;
};

struct phase_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t index;
    int32_t base;
};

extern const int32_t PhaseTable[64];

// Applies light effect type to every sector tagged args[0]; true when one
// has the tag.
bool EV_SpawnLight(const uint8_t *args, int type);
void T_Light(thinker_t *thinker);
void T_Phase(thinker_t *thinker);
// Level set-up: the phased lights of sector specials 1 and 2.
void P_SpawnPhasedLights();
