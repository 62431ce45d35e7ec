// The usage text of "-help", printed before any start-up step, so that it
// needs no game data, configuration or window; and the engine's switches
// that need a value, refused as early when the command line ends at one or
// gives one a value it cannot use.
// Depends on: the command line, the refusal of switches without a value.

#include "d_usage.h"

#include <cstdio>

#include "i_switches.h"
#include "m_argv.h"

static constexpr const char usage[] =
    "Usage: marl-mirel [switches] [files]\n"
    "\n"
    "Game data:\n"
    "  -iwad FILE              the main game-data file (else found in ZARNWADDIR,\n"
    "                          ZARNWADPATH and the usual data folders)\n"
    "  -file FILE...           add-on WADs; -merge FILE... merges them\n"
    "  -noautoload             skip the autoload folders\n"
    "  -config FILE            another configuration file\n"
    "  -savedir DIR, -shotdir DIR   folders for saves and screenshots\n"
    "\n"
    "Starting a game:\n"
    "  -warp N                 start on map N\n"
    "  -skill N                skill 1 to 5\n"
    "  -class N                0, 1 or 2 (-randclass for any)\n"
    "  -loadgame N             start in save slot N\n"
    "  -nomonsters, -respawn\n"
    "\n"
    "Window and sound:\n"
    "  -window, -fullscreen    a window or the whole screen (Alt+Enter switches)\n"
    "  -geometry WxH, -width N, -height N   window size\n"
    "  -nograbmouse            never hold the mouse in the window\n"
    "  -nosound, -nosfx, -nomusic\n"
    "\n"
    "Demos:\n"
    "  -record NAME, -playdemo NAME, -timedemo NAME\n"
    "\n"
    "Network games:\n"
    "  -server, -privateserver, -connect HOST[:PORT], -autojoin, -port N\n"
    "  -deathmatch, -timer MINUTES\n"
    "\n"
    "  -help                   this text\n"
    "\n"
    "The README lists every switch and the keys.\n";

// The engine's own switches that need a value (the shared layer's are
// checked as well); "-recordfrom" says itself what it lacks.
static constexpr switch_value_t value_switches[] = {
    {"-warp", "a map number"},
    {"-skill", "a number from 1 to 5"},
    {"-class", "0 (fighter), 1 (cleric) or 2 (mage)"},
    {"-loadgame", "a save slot"},
    {"-timer", "the minutes"},
    {"-record", "a demo name"},
    {"-playdemo", "a demo name"},
    {"-timedemo", "a demo name"},
    {"-maxdemo", "a size in KiB"},
    {"-scripts", "a folder"},
};

// The engine's own switches that take a whole number in a range.
static constexpr switch_number_t number_switches[] = {
    {"-timer", 0, 1000000, "the minutes (0: no limit) are"},
    {"-maxdemo", 1, 1024 * 1024, "the first recording buffer's size in KiB is"},
};

bool D_UsageRequested()
{
    return M_CheckParm("-help") > 0 || M_CheckParm("--help") > 0;
}

void D_PrintUsage()
{
    fputs(usage, stdout);
}

void D_RefuseUnusableSwitches()
{
    I_RefuseSwitchesWithoutValue(value_switches, static_cast<int>(sizeof(value_switches) / sizeof(value_switches[0])));
    I_RefuseUnusableValues(number_switches, static_cast<int>(sizeof(number_switches) / sizeof(number_switches[0])));
}
