// The refusal of a value switch that ends the command line, or whose value
// cannot be used (see i_switches.h).
// Depends on: the command line, i_system (fatal errors).

#include "i_switches.h"

#include "i_system.h"

// The switches that the shared modules read with a value after them. A
// switch whose value is optional ("-turbo") is not here; a list ("-file")
// is, since with nothing after it there is nothing to load.
static constexpr switch_value_t shared_switches[] = {
    {"-iwad", "the game-data file"},
    {"-file", "one or more files"},
    {"-merge", "one or more files"},
    {"-nwtmerge", "one or more files"},
    {"-af", "one or more files"},
    {"-as", "one or more files"},
    {"-aa", "one or more files"},
    {"-deh", "one or more patch files"},
    {"-gameversion", "a version"},
    {"-complevel", "a level"},
    {"-pack", "a pack name"},
    {"-config", "a file name"},
    {"-savedir", "a folder"},
    {"-shotdir", "a folder"},
    {"-mb", "the zone's size in MiB"},
    {"-setmem", "a memory size"},
    {"-width", "a number of pixels"},
    {"-height", "a number of pixels"},
    {"-geometry", "a size such as 640x400"},
    {"-display", "a display number"},
    {"-dumpsubstconfig", "a file name"},
    {"-netlog", "a file name"},
    {"-port", "a port number"},
    {"-connect", "a server's address"},
    {"-nodes", "the number of players"},
    {"-servername", "a name"},
    {"-dup", "the tic duplication"},
    {"-extratics", "the extra tics"},
    {"-response", "a response file"},
};

// The window's sides, as the video module takes them.
static constexpr int MAX_WINDOW_SIDE = 16384;

// The shared switches whose value is a whole number in a range.
static constexpr switch_number_t shared_numbers[] = {
    {"-width", 1, MAX_WINDOW_SIDE, "a window side is"},
    {"-height", 1, MAX_WINDOW_SIDE, "a window side is"},
    {"-display", 0, 63, "a display is"},
};

// "WxH", each side a whole number from 1 to MAX_WINDOW_SIDE, with "f"
// (full screen) or "w" (a window) after it or nothing.
static bool WindowGeometry(const char *text)
{
    const char *at = text;
    for (int side = 0; side < 2; ++side)
    {
        long value = 0;
        const char *digits = at;
        while (*at >= '0' && *at <= '9' && value <= MAX_WINDOW_SIDE)
        {
            value = value * 10 + (*at - '0');
            ++at;
        }
        if (at == digits || value < 1 || value > MAX_WINDOW_SIDE)
        {
            return false;
        }
        if (side == 0 && *at++ != 'x')
        {
            return false;
        }
    }
    return at[0] == '\0' || ((at[0] == 'f' || at[0] == 'w') && at[1] == '\0');
}

void I_RefuseUnusableValues(const switch_number_t *engine_numbers, int count)
{
    M_RefuseNumbersOutOfRange(shared_numbers, static_cast<int>(sizeof(shared_numbers) / sizeof(shared_numbers[0])));
    M_RefuseNumbersOutOfRange(engine_numbers, count);
    const int p = M_CheckParmWithArgs("-geometry", 1);
    if (p > 0 && !WindowGeometry(myargv[p + 1]))
    {
        I_Error("-geometry %s: give a window size such as 640x400 (sides from 1 to %d), with f after it for "
                "full screen or w for a window",
                myargv[p + 1], MAX_WINDOW_SIDE);
    }
}

void I_RefuseSwitchesWithoutValue(const switch_value_t *engine_switches, int count)
{
    const switch_value_t *missing = M_SwitchWithoutValue(
        shared_switches, static_cast<int>(sizeof(shared_switches) / sizeof(shared_switches[0])));
    if (missing == nullptr)
    {
        missing = M_SwitchWithoutValue(engine_switches, count);
    }
    if (missing != nullptr)
    {
        I_Error("%s: no value follows it; give %s.", missing->name, missing->value);
    }
}
