// The usage text of "-help", printed before any start-up step, so that it
// needs no game data, configuration or window, and the engine's own switch
// table, from which "-help" lists every switch and whose values are refused
// as early when they are missing, empty, another switch or unusable.
// Depends on: the command line, the shared switch table and its refusals.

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
    "The README lists the keys and says what every switch does.\n"
    "\n";

using enum switch_takes_t;

// The switches of this engine that the shared table (i_switches.h) does not
// hold: together they are every switch the engine takes.
static constexpr switch_t engine_switches[] = {
    {"-warp", number, "N", "a map number"},
    {"-class", number, "N", "0 (fighter), 1 (cleric) or 2 (mage)"},
    {"-randclass"},
    {"-scripts", word, "FOLDER/", "a folder"},
    {"-recordfrom", number, "SLOT NAME", "a save slot and a demo name", word},
    {"-nodemoextend"},
    {"-noshortticfix"},
    {"-v10override"},
    {"-artiskip"},
    {"-kelpic"},
    {"-cmdfrag"},
    {"-debug"},
    {"-debugfile"},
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
    I_PrintSwitchList(engine_switches);
}

void D_RefuseUnusableSwitches()
{
    I_RefuseUnusableSwitchValues(engine_switches);
    I_RefuseUnusableValues(number_switches, static_cast<int>(sizeof(number_switches) / sizeof(number_switches[0])));
}
