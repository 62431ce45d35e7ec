// Sector light effects: random flicker, strobes, glow and fire flicker as
// thinkers that change a sector's light level every few tics, created for
// the light sector specials at level start, and the line actions that set
// tagged sectors' lights at once. Several draw from the simulation random
// stream, so their creation order and draws are part of demo sync.
// Depends on: the level data, the thinker list, the sector searches of the
// line specials, the random streams, zone memory.
#pragma once

#include <cstdint>

#include "d_think.h"
#include "p_world.h"

// Light levels are int16 in the sector and int32 in these records.

struct lightflash_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t count;     // tics left
    int32_t max_light;
    int32_t min_light;
    int32_t max_time;  // mask of the bright time
    int32_t min_time;  // mask of the dark time
};

struct strobe_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t count;
    int32_t min_light;
    int32_t max_light;
    int32_t dark_time;    // tics
    int32_t bright_time;  // tics
};

struct glow_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t min_light;
    int32_t max_light;
    int32_t direction;  // -1 dimming, 1 brightening
};

struct fireflicker_t
{
    thinker_t thinker;
    sector_t *sector;
    int32_t count;
    int32_t max_light;
    int32_t min_light;
};

constexpr int32_t STROBEBRIGHT = 5;  // tics
constexpr int32_t FASTDARK = 15;
constexpr int32_t SLOWDARK = 35;
constexpr int32_t GLOWSPEED = 8;     // light per tic

// Level-start creators for sector specials 1, 2/3/4/12/13, 8 and 17. Each
// sets the sector's special to 0; none claims the sector's special_data.
void P_StartRandomFlicker(sector_t *sector);
// in_step: count starts at 1 instead of a random 1..8, so that strobes
// created together flash together.
void P_SpawnStrobeFlash(sector_t *sector, int32_t dark_time, int32_t in_step);
void P_StartGlow(sector_t *sector);
void P_StartFireFlicker(sector_t *sector);

// Line actions. level 0 takes the brightest neighbouring light of the
// first tagged sector.
void EV_LightTurnOn(line_t *line, int32_t level);
// Slow strobe in the tagged sectors that have no mover (special 17).
void EV_StrobeTaggedLights(line_t *line);
// Each tagged sector takes the lowest light around it (special 104).
void EV_DimTaggedLights(line_t *line);

void T_LightFlash(thinker_t *thinker);
void T_StrobeFlash(thinker_t *thinker);
void T_Glow(thinker_t *thinker);
void T_FireFlicker(thinker_t *thinker);
