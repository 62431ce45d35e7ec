// Sector light effects: the flicker, strobe, glow and fire-flicker
// thinkers and the line actions that switch tagged lights.
// Depends on: the level data, the thinker list, the sector searches of the
// line specials, the random streams, zone memory.

#include "p_lights.h"

#include <cstring>

#include "m_random.h"
#include "p_local.h"
#include "p_setup.h"
#include "p_spec.h"
#include "z_zone.h"

// A new light effect of the sector.
template <typename T>
static T *NewLight(sector_t *sector, think_t think)
{
    // The effect knows its sector, but the sector's special_data is left alone.
    // P_NextIdleTaggedSector therefore still counts a sector with a running light as idle, and a
    // mover can share it.
    T *light = P_NewSpecialThinker<T>(think);
    light->sector = sector;
    return light;
}

// ---- Creation ----

void P_StartRandomFlicker(sector_t *sector)
{
    sector->special = 0;
    auto *flash = NewLight<lightflash_t>(sector, T_LightFlash);
    // The level at creation is the bright end for the thinker's whole life. If a line action
    // changes the light later, the effect writes its own levels over it.
    flash->max_light = sector->light_level;
    flash->min_light = P_DimmestLightAround(sector, sector->light_level);
    flash->max_time = 64;
    flash->min_time = 7;
    // The mask 64 is a single bit, so the count is either 1 or 65: a draw of 100 gives 65, a draw
    // of 30 gives 1. The dark mask 7 gives 1 to 8.
    flash->count = (P_Random() & flash->max_time) + 1;
}

void P_SpawnStrobeFlash(sector_t *sector, int32_t dark_time, int32_t in_step)
{
    auto *strobe = NewLight<strobe_t>(sector, T_StrobeFlash);
    strobe->dark_time = dark_time;
    strobe->bright_time = STROBEBRIGHT;
    strobe->max_light = sector->light_level;
    strobe->min_light = P_DimmestLightAround(sector, sector->light_level);
    // With no darker neighbour both ends would be equal and nothing would flash, so the dark end
    // becomes 0. A sector at 160 beside 160 and 192 gets 0; beside 96 it keeps 96.
    if (strobe->min_light == strobe->max_light)
    {
        strobe->min_light = 0;
    }
    sector->special = 0;
    // The random stream is drawn from only when the strobe is not in step, so changing in_step
    // also shifts every later draw.
    strobe->count = in_step ? 1 : (P_Random() & 7) + 1;
}

void P_StartGlow(sector_t *sector)
{
    auto *glow = NewLight<glow_t>(sector, T_Glow);
    glow->min_light = P_DimmestLightAround(sector, sector->light_level);
    glow->max_light = sector->light_level;
    glow->direction = -1;
    sector->special = 0;
}

void P_StartFireFlicker(sector_t *sector)
{
    sector->special = 0;
    auto *flick = NewLight<fireflicker_t>(sector, T_FireFlicker);
    flick->max_light = sector->light_level;
    // The low end stays 16 above the darkest neighbour: a sector at 160 beside one at 96 flickers
    // no lower than 112.
    flick->min_light = P_DimmestLightAround(sector, sector->light_level) + 16;
    flick->count = 4;
}

// ---- Think routines ----

void T_LightFlash(thinker_t *thinker)
{
    // The cast relies on the thinker being the first member of the record, as it is in all four
    // effects.
    auto *flash = reinterpret_cast<lightflash_t *>(thinker);
    if (WrapDecrement(flash->count) != 0)
    {
        return;
    }
    sector_t *sector = flash->sector;
    // Any level other than max_light, including one set by a line action, takes the other branch
    // and goes bright.
    if (sector->light_level == flash->max_light)
    {
        sector->light_level = static_cast<int16_t>(flash->min_light);
        flash->count = (P_Random() & flash->min_time) + 1;
    }
    else
    {
        sector->light_level = static_cast<int16_t>(flash->max_light);
        flash->count = (P_Random() & flash->max_time) + 1;
    }
}

void T_StrobeFlash(thinker_t *thinker)
{
    auto *strobe = reinterpret_cast<strobe_t *>(thinker);
    if (WrapDecrement(strobe->count) != 0)
    {
        return;
    }
    sector_t *sector = strobe->sector;
    // The test is against the dark end here, so a level changed from outside sends the strobe dark
    // first.
    if (sector->light_level == strobe->min_light)
    {
        sector->light_level = static_cast<int16_t>(strobe->max_light);
        strobe->count = strobe->bright_time;
    }
    else
    {
        sector->light_level = static_cast<int16_t>(strobe->min_light);
        strobe->count = strobe->dark_time;
    }
}

void T_Glow(thinker_t *thinker)
{
    auto *glow = reinterpret_cast<glow_t *>(thinker);
    sector_t *sector = glow->sector;
    switch (glow->direction)
    {
    case -1:
        // A step that reaches an end is taken back and the direction turns. Between 96 and 160 the
        // light moves from 104 to 152 and holds each turning level for one extra tic.
        sector->light_level = static_cast<int16_t>(sector->light_level - GLOWSPEED);
        if (sector->light_level <= glow->min_light)
        {
            sector->light_level = static_cast<int16_t>(sector->light_level + GLOWSPEED);
            glow->direction = 1;
        }
        break;
    case 1:
        sector->light_level = static_cast<int16_t>(sector->light_level + GLOWSPEED);
        if (sector->light_level >= glow->max_light)
        {
            sector->light_level = static_cast<int16_t>(sector->light_level - GLOWSPEED);
            glow->direction = -1;
        }
        break;
    default:
        break;
    }
}

void T_FireFlicker(thinker_t *thinker)
{
    auto *flick = reinterpret_cast<fireflicker_t *>(thinker);
    if (WrapDecrement(flick->count) != 0)
    {
        return;
    }
    sector_t *sector = flick->sector;
    const int32_t amount = (P_Random() & 3) * 16;
    // The test uses the current level but the result starts from max_light. With limits 112 and
    // 160, a light at 112 stays there for any amount but 0, which returns it to 160.
    if (sector->light_level - amount < flick->min_light)
    {
        sector->light_level = static_cast<int16_t>(flick->min_light);
    }
    else
    {
        sector->light_level = static_cast<int16_t>(flick->max_light - amount);
    }
    flick->count = 4;
}

// ---- Line actions ----

void EV_LightTurnOn(line_t *line, int32_t level)
{
    // Tags are compared directly, so a line with tag 0 changes every untagged sector and prints no
    // warning.
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sector = &sectors[i];
        if (sector->tag != line->tag)
        {
            continue;
        }
        // The brightest neighbour of the first tagged sector serves the
        // rest of the call too.
        if (level == 0)
        {
            level = P_BrightestLightAround(sector);
        }
        sector->light_level = static_cast<int16_t>(level);
    }
}

void EV_StrobeTaggedLights(line_t *line)
{
    int32_t secnum = -1;
    while (sector_t *sector = P_NextIdleTaggedSector(line, &secnum))
    {
        P_SpawnStrobeFlash(sector, SLOWDARK, 0);
    }
}

void EV_DimTaggedLights(line_t *line)
{
    // Levels change while the loop runs, so a later tagged sector sees neighbours already dimmed.
    // If the first drops from 160 to 96, a second one touching it drops to 96 as well.
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sector = &sectors[i];
        if (sector->tag == line->tag)
        {
            sector->light_level =
                static_cast<int16_t>(P_DimmestLightAround(sector, sector->light_level));
        }
    }
}
