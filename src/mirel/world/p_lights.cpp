// Sector lights. See p_lights.h.
// Depends on: the world records, zone memory, the thinker list, FixedDiv,
// P_Random.

#include "p_lights.h"

#include <cstring>

#include "m_fixed.h"
#include "m_random.h"
#include "p_world.h"
#include "z_zone.h"

// Changes the light levels of sectors, either at once or tic by tic through thinkers.
// EV_SpawnLight writes the level itself for the plain effects and hangs a light_t on the sector
// for the running ones, which T_Light then drives. P_SpawnPhasedLights serves level set-up and
// gives sectors a phase_t, whose place in the table below T_Phase moves on by one a call. Both
// kinds write straight into the sector's lightlevel, so two effects on one sector work on the same
// number.
const int32_t PhaseTable[64] = {
    128, 112, 96, 80, 64, 48, 32, 32, 16, 16, 16, 0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,   0,   0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,  0,
    0,   0,   0,  0,  0,  0,  0,  0,  0,  16, 16, 16, 32, 32, 48, 64, 80, 96, 112, 128,
};

template <typename T>
static T *NewLightThinker(think_t function)
{
    T *record = static_cast<T *>(Z_Malloc(sizeof(T), PU_LEVSPEC, nullptr));
    // The zeroing matters: fade and glow do not set count, and T_Light would sit out a leftover
    // value there before the first step.
    memset(static_cast<void *>(record), 0, sizeof(T));
    record->thinker.function = function;
    P_AddThinker(&record->thinker);
    return record;
}

// The light level after adding a 16.16 step: the sum's whole part (an
// arithmetic shift), kept as the int16 the sector holds.
static int16_t StepLight(int16_t light, int32_t step)
{
    // Since the sector keeps no fraction, a step of 1.5 takes 100 to 101, while a step of -1.5
    // takes it to 98, because the shift rounds down.
    return static_cast<int16_t>(WrapAdd(static_cast<int32_t>(static_cast<uint32_t>(light) << 16), step) >> 16);
}

bool EV_SpawnLight(const uint8_t *args, int type)
{
    bool found = false;
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t *sec = &sectors[i];
        if (sec->tag != args[0])
        {
            continue;
        }
        // Set before the type is looked at, so a matching tag gives true even for a type that the
        // switch does not know.
        found = true;
        light_t *light = nullptr;
        switch (type)
        {
        case LITE_RAISEBYVALUE:
            // The sum is made and capped as an int before it is narrowed: 250 plus 20 is 270 and
            // is stored as 255.
            sec->lightlevel = static_cast<int16_t>(sec->lightlevel + args[1] > 255 ? 255 : sec->lightlevel + args[1]);
            break;
        case LITE_LOWERBYVALUE:
            sec->lightlevel = static_cast<int16_t>(sec->lightlevel - args[1] < 0 ? 0 : sec->lightlevel - args[1]);
            break;
        case LITE_CHANGETOVALUE:
            sec->lightlevel = args[1];
            break;
        case LITE_FADE:
            light = NewLightThinker<light_t>(T_Light);
            light->value1 = args[1];
            // The 16.16 step per tic: from 100 to 200 in 50 tics gives 2.0. It is signed, so a
            // darker goal gives a negative step.
            light->value2 = FixedDiv(IntToFixed(args[1] - sec->lightlevel), IntToFixed(args[2]));
            // The direction, which tells T_Light whether the goal is reached from below or from
            // above. An equal level counts as upward, so such a fade ends on its first run.
            light->tics2 = args[1] >= sec->lightlevel ? 1 : -1;
            break;
        case LITE_GLOW:
            light = NewLightThinker<light_t>(T_Light);
            light->value1 = args[1];
            light->value2 = args[2];
            // For a glow the step lives in tics1, because value2 already holds the level at which
            // the downward leg turns.
            light->tics1 = FixedDiv(IntToFixed(args[1] - sec->lightlevel), IntToFixed(args[3]));
            light->tics2 = args[1] >= sec->lightlevel ? 1 : -1;
            break;
        case LITE_FLICKER:
            light = NewLightThinker<light_t>(T_Light);
            light->value1 = args[1];
            light->value2 = args[2];
            sec->lightlevel = args[1];
            // The mask leaves a single bit, so the first wait is either 1 or 65.
            light->count = (P_Random() & 64) + 1;
            break;
        case LITE_STROBE:
            light = NewLightThinker<light_t>(T_Light);
            light->value1 = args[1];
            light->value2 = args[2];
            light->tics1 = args[3];
            light->tics2 = args[4];
            // The first wait is loaded here because the sector starts at value1; T_Light reloads
            // count from tics1 or tics2 at every later change.
            light->count = args[3];
            sec->lightlevel = args[1];
            break;
        default:
            break;
        }
        if (light != nullptr)
        {
            // Reached with a record only for the running effects; the plain ones left light null
            // and are finished.
            light->sector = sec;
            light->type = type;
        }
    }
    return found;
}

void T_Light(thinker_t *thinker)
{
    // The cast holds only while thinker stays the first member of light_t; the same goes for
    // phase_t in T_Phase.
    light_t *light = reinterpret_cast<light_t *>(thinker);
    sector_t *sec = light->sector;
    if (light->count != 0)
    {
        // A count of 5 uses up five calls in waiting, and the sixth makes the change.
        WrapDecrement(light->count);
        return;
    }
    switch (light->type)
    {
    case LITE_FADE:
        sec->lightlevel = StepLight(sec->lightlevel, light->value2);
        if (light->tics2 == 1 ? sec->lightlevel >= light->value1 : sec->lightlevel <= light->value1)
        {
            // Overshoot is cut back to the goal: 199 with a step of 3 gives 202 and is stored as
            // 200. The thinker then has nothing left to do and is removed.
            sec->lightlevel = static_cast<int16_t>(light->value1);
            P_RemoveThinker(&light->thinker);
        }
        break;
    case LITE_GLOW:
        sec->lightlevel = StepLight(sec->lightlevel, light->tics1);
        if (light->tics2 == 1)
        {
            if (sec->lightlevel >= light->value1)
            {
                sec->lightlevel = static_cast<int16_t>(light->value1);
                // Turning round negates the step and flips the direction together. If one changed
                // without the other, the level would run away from the bound it is tested against.
                light->tics1 = WrapSub(0, light->tics1);
                light->tics2 = -1;
            }
        }
        else if (sec->lightlevel <= light->value2)
        {
            sec->lightlevel = static_cast<int16_t>(light->value2);
            light->tics1 = WrapSub(0, light->tics1);
            light->tics2 = 1;
        }
        break;
    case LITE_FLICKER:
        // The current level itself tells which half of the flicker is on. A level that some other
        // effect has changed counts as the second half and returns to value1.
        if (sec->lightlevel == light->value1)
        {
            sec->lightlevel = static_cast<int16_t>(light->value2);
            // Waits of 1 to 8 at value2 against 1 to 32 at value1, so the light spends more of its
            // time at value1.
            light->count = (P_Random() & 7) + 1;
        }
        else
        {
            sec->lightlevel = static_cast<int16_t>(light->value1);
            light->count = (P_Random() & 31) + 1;
        }
        break;
    case LITE_STROBE:
        if (sec->lightlevel == light->value1)
        {
            sec->lightlevel = static_cast<int16_t>(light->value2);
            light->count = light->tics2;
        }
        else
        {
            sec->lightlevel = static_cast<int16_t>(light->value1);
            light->count = light->tics1;
        }
        break;
    default:
        break;
    }
}

void T_Phase(thinker_t *thinker)
{
    phase_t *phase = reinterpret_cast<phase_t *>(thinker);
    // The mask wraps 63 back to 0, which keeps the index inside the 64 entries without a test.
    phase->index = (phase->index + 1) & 63;
    phase->sector->lightlevel = static_cast<int16_t>(PhaseTable[phase->index] + phase->base);
}

static void SpawnPhase(sector_t *sec, int32_t index, int32_t base)
{
    phase_t *phase = NewLightThinker<phase_t>(T_Phase);
    phase->sector = sec;
    phase->index = index;
    phase->base = base;
    sec->lightlevel = static_cast<int16_t>(base + PhaseTable[index]);
    // Clearing the special keeps P_SpawnPhasedLights from starting this sector again, and it stops
    // the second walk of SpawnLightSequence from turning back.
    sec->special = 0;
}

// The other sector of a two-sided line of sec, or null.
static sector_t *OtherSector(const line_t *line, const sector_t *sec)
{
    if ((line->flags & ML_TWOSIDED) == 0)
    {
        return nullptr;
    }
    return line->frontsector == sec ? line->backsector : line->frontsector;
}

// A light sequence: the chain of sectors marked 3 and 4 alternately after
// the start sector (marked 2) gets the pulse table spread over it.
static void SpawnLightSequence(sector_t *start)
{
    int32_t nextSpecial = 3;
    int32_t count = 1;
    sector_t *sec = start;
    do
    {
        sector_t *next = nullptr;
        // The first walk marks the whole chain with 2, which is how the second walk finds its way
        // along it.
        sec->special = 2;
        for (int i = 0; i < sec->linecount; ++i)
        {
            sector_t *other = OtherSector(sec->lines[i], sec);
            if (other != nullptr && other->special == nextSpecial)
            {
                nextSpecial = nextSpecial == 3 ? 4 : 3;
                ++count;
                next = other;
            }
        }
        sec = next;
    } while (sec != nullptr);

    // The 16.16 distance in the table between neighbours: 4 sectors give 16.0 and the indexes 0,
    // 16, 32 and 48, while 3 give 21.33 and 0, 21 and 42. count starts at 1, so there is no
    // division by zero.
    const int64_t delta = (int64_t{64} << 32) / (static_cast<int64_t>(count) << 16);
    int64_t position = 0;
    int32_t base = start->lightlevel;
    sec = start;
    do
    {
        if (sec->lightlevel != 0)
        {
            // A sector with light level 0 takes over the base of the last lit one before it in the
            // chain.
            base = sec->lightlevel;
        }
        SpawnPhase(sec, static_cast<int32_t>((position >> 16) & 63), base & 255);
        position += delta;
        sector_t *next = nullptr;
        for (int i = 0; i < sec->linecount; ++i)
        {
            sector_t *other = OtherSector(sec->lines[i], sec);
            if (other != nullptr && other->special == 2)
            {
                next = other;
            }
        }
        sec = next;
    } while (sec != nullptr);
}

void P_SpawnPhasedLights()
{
    for (int i = 0; i < numsectors; ++i)
    {
        sector_t *sec = &sectors[i];
        if (sec->special == 1)
        {
            // The sector's own level picks the starting phase: 70 & 63 is 6, and entry 6 is 32, so
            // the sector starts at 80 + 32 = 112.
            SpawnPhase(sec, sec->lightlevel & 63, 80);
        }
        else if (sec->special == 2)
        {
            SpawnLightSequence(sec);
        }
    }
}
