// The refusal of a value switch that ends the command line (see
// i_switches.h).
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
