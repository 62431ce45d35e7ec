// The usage text of "-help", printed before any start-up step, so that it
// needs no game data, configuration or window, and the engine's own switch
// table, from which "-help" lists every switch and whose values are refused
// as early when they are missing, empty, another switch or unusable.
// Depends on: the command line, the shared switch table and its refusals.

#include "d_usage.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "i_switches.h"
#include "i_system.h"
#include "m_argv.h"

static constexpr const char usage[] =
    "Usage: marl-zarn [switches] [files]\n"
    "\n"
    "Game data:\n"
    "  -iwad FILE              the main game-data file (else found in ZARNWADDIR,\n"
    "                          ZARNWADPATH and the usual data folders)\n"
    "  -file FILE...           add-on WADs; -merge FILE... merges them\n"
    "  -deh FILE...            patch files\n"
    "  -noautoload             skip the autoload folders\n"
    "  -config FILE            another configuration file\n"
    "  -savedir DIR, -shotdir DIR   folders for saves and screenshots\n"
    "\n"
    "Starting a game:\n"
    "  -warp N                 start on level N (-warp E M for episode E)\n"
    "  -skill N                skill 1 to 5\n"
    "  -loadgame N             start in save slot N\n"
    "  -nomonsters, -fast, -respawn\n"
    "\n"
    "Window and sound:\n"
    "  -window, -fullscreen    a window or the whole screen (Alt+Enter switches)\n"
    "  -geometry WxH, -width N, -height N, -1 .. -6   window size\n"
    "  -nograbmouse            never hold the mouse in the window\n"
    "  -nosound, -nosfx, -nomusic\n"
    "\n"
    "Demos:\n"
    "  -record NAME, -playdemo NAME, -timedemo NAME\n"
    "\n"
    "Network games:\n"
    "  -server, -privateserver, -connect HOST[:PORT], -autojoin, -port N\n"
    "  -deathmatch, -dedicated, -query HOST, -localsearch, -search\n"
    "\n"
    "  -help                   this text\n"
    "\n"
    "The README lists the keys and says what every switch does.\n"
    "\n";

using enum switch_takes_t;

// The switches of this engine that the shared table (i_switches.h) does not
// hold: together they are every switch the engine takes.
static constexpr switch_t engine_switches[] = {
    // Patch files and the emulated game.
    {"-deh", words, "FILE...", "one or more patch files"},
    {"-nodeh"},
    {"-nodehlump"},
    {"-nocheats"},
    {"-gameversion", word, "VERSION", "a version"},
    {"-complevel", word, "LEVEL", "a level"},
    {"-pack", word, "NAME", "a pack name"},
    // The game to start.
    {"-warp", number, "N [M]", "a map number, or an episode and a map"},
    {"-episode", number, "N", "an episode number"},
    {"-fast"},
    {"-turbo", maybe_number, "[PERCENT]"},
    {"-altdeath"},
    {"-dm3"},
    {"-avg"},
    {"-coop_spawns"},
    {"-devparm"},
    {"-wart"},
    {"-left"},
    {"-right"},
    // Statistics.
    {"-statdump", word, "FILE", "a file name (- for standard output)"},
    {"-levelstat"},
    // The emulated overruns.
    {"-spechit", number, "ADDRESS", "an address"},
    {"-donut", number, "X Y", "two numbers", number},
    // Servers.
    {"-dedicated"},
    {"-search"},
    {"-localsearch"},
    {"-query", word, "HOST[:PORT]", "a server's address"},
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

// The emulated overruns' switches take numbers as C writes them (31,
// 0x1F, 037), which their readers take from the first one that fails.
static void RefuseOverrunNumbers()
{
    static constexpr struct
    {
        const char *name;
        int count;
    } overruns[] = {{"-spechit", 1}, {"-donut", 2}};
    for (const auto &overrun : overruns)
    {
        const int p = M_CheckParmWithArgs(overrun.name, overrun.count);
        for (int i = 1; p > 0 && i <= overrun.count; ++i)
        {
            const char *text = myargv[p + i];
            char *end = nullptr;
            errno = 0;
            const long long value = strtoll(text, &end, 0);
            if (end == text || *end != '\0' || errno != 0 || value < INT32_MIN || value > UINT32_MAX)
            {
                I_Error("%s %s: not a number (31, 0x1F or 037)", overrun.name, text);
            }
        }
    }
}

void D_RefuseUnusableSwitches()
{
    I_RefuseUnusableSwitchValues(engine_switches);
    I_RefuseUnusableValues(number_switches, static_cast<int>(sizeof(number_switches) / sizeof(number_switches[0])));
    RefuseOverrunNumbers();
}
