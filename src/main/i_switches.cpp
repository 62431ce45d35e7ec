// The shared switch table, the refusal of values a switch cannot use, the
// list of "-help" and the notes on words of the start switches that the game
// does not use (see i_switches.h).
// Depends on: the command line, i_system (fatal errors).

#include "i_switches.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include <strings.h>

#include "i_system.h"

using enum switch_takes_t;

// The switches both engines take. Each engine's table adds its own; the two
// together are every switch of the engine, so a switch read anywhere must
// be in one of them (the tests hold the sources, the tables and the README
// to that).
static constexpr switch_t shared_switches[] = {
    {"-help"},
    {"-nogui"},
    response_switch,
    // Game data and the files an engine writes.
    {"-iwad", word, "FILE", "the game-data file"},
    {"-file", words, "FILE...", "one or more files"},
    {"-merge", words, "FILE...", "one or more files"},
    {"-nwtmerge", words, "FILE...", "one or more files"},
    {"-af", words, "FILE...", "one or more files"},
    {"-as", words, "FILE...", "one or more files"},
    {"-aa", words, "FILE...", "one or more files"},
    {"-noautoload"},
    {"-config", word, "FILE", "a file name"},
    {"-savedir", word, "FOLDER", "a folder"},
    {"-shotdir", word, "FOLDER", "a folder"},
    {"-cdrom"},
    // Memory.
    {"-mb", number, "MIB", "the zone's size in MiB"},
    {"-zonezero"},
    {"-zonescan"},
    {"-setmem", number, "CONTENTS", "a memory dump (dos622, dos71, dosbox) or up to five byte values"},
    // The game to start.
    {"-skill", number, "N", "a number from 1 to 5"},
    {"-loadgame", number, "SLOT", "a save slot"},
    {"-timer", number, "MINUTES", "the minutes"},
    {"-nomonsters"},
    {"-respawn"},
    {"-deathmatch"},
    {"-testcontrols"},
    {"-blockmap"},
    {"-reject_pad_with_ff"},
    // Demos.
    {"-record", word, "NAME", "a demo name"},
    {"-playdemo", word, "NAME", "a demo name"},
    {"-timedemo", word, "NAME", "a demo name"},
    {"-nodraw"},
    {"-longtics"},
    {"-strictdemos"},
    {"-maxdemo", number, "KIB", "a size in KiB"},
    {"-netdemo"},
    // The window.
    {"-window"},
    {"-fullscreen"},
    {"-nofullscreen"},
    {"-width", number, "N", "a number of pixels"},
    {"-height", number, "N", "a number of pixels"},
    {"-geometry", number, "WxH", "a size such as 640x400"},
    {"-display", number, "N", "a display number"},
    {"-1"},
    {"-2"},
    {"-3"},
    {"-4"},
    {"-5"},
    {"-6"},
    {"-noblit"},
    {"-nograbmouse"},
    {"-nomouse"},
    // Sound.
    {"-nosound"},
    {"-nosfx"},
    {"-nomusic"},
    {"-nomusicpacks"},
    {"-dumpsubstconfig", word, "FILE", "a file name"},
    // Network games.
    {"-server"},
    {"-privateserver"},
    {"-connect", word, "HOST[:PORT]", "a server's address"},
    {"-autojoin"},
    {"-port", number, "N", "a port number"},
    {"-nodes", number, "N", "the number of players"},
    {"-drone"},
    {"-servername", text, "NAME", "a name"},
    {"-dup", number, "N", "the tic duplication"},
    {"-extratics", number, "N", "the extra tics"},
    {"-oldsync"},
    {"-shorttics"},
    {"-solo-net"},
    {"-netlog", word, "FILE", "a file name"},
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

void I_RefuseUnusableSwitchValues(std::span<const switch_t> engine_switches)
{
    M_RefuseUnusableSwitchValues({std::span<const switch_t>(shared_switches), engine_switches});
}

// ---- The list of "-help" ----

void I_PrintSwitchList(std::span<const switch_t> engine_switches)
{
    std::vector<const switch_t *> all;
    for (std::span<const switch_t> table : {std::span<const switch_t>(shared_switches), engine_switches})
    {
        for (const switch_t &entry : table)
        {
            all.push_back(&entry);
        }
    }
    std::sort(all.begin(), all.end(),
              [](const switch_t *a, const switch_t *b) { return strcasecmp(a->name, b->name) < 0; });

    static constexpr size_t WIDTH = 78;
    puts("Every switch (the README says what each does):");
    std::string line = " ";
    for (size_t i = 0; i < all.size(); ++i)
    {
        std::string item = all[i]->name;
        if (all[i]->shown != nullptr)
        {
            item += std::string(" ") + all[i]->shown;
        }
        if (i + 1 < all.size())
        {
            item += ",";
        }
        if (line.size() > 1 && line.size() + 1 + item.size() > WIDTH)
        {
            puts(line.c_str());
            line = " ";
        }
        line += " " + item;
    }
    puts(line.c_str());
}

// ---- Words the game does not use ----

// A player who joins takes the host's start map, whatever its own says.
static bool JoiningNetGame()
{
    return M_ParmExists("-autojoin") || M_CheckParmWithArgs("-connect", 1) > 0;
}

void I_NoteUnusedWarpWord(int p, const char *map)
{
    if (p + 2 >= myargc || myargv[p + 2][0] == '-' || JoiningNetGame())
    {
        return;
    }
    fprintf(stderr, "-warp %s %s warps to %s; the second number (%s) is not used: this game's maps have one "
                    "number each.\n",
            myargv[p + 1], myargv[p + 2], map, myargv[p + 2]);
}

void I_NoteWarpUnusedByTimeDemo(int p, bool two_words)
{
    const bool second = two_words && p + 2 < myargc && myargv[p + 2][0] != '-';
    fprintf(stderr, "-warp %s%s%s is not used with -timedemo: the timing run plays the whole demo from its start.\n",
            myargv[p + 1], second ? " " : "", second ? myargv[p + 2] : "");
}

void I_NoteUnusedEpisode(int p, const char *map)
{
    if (JoiningNetGame())
    {
        return;
    }
    fprintf(stderr, "-episode %s is not used: this game's maps are not in episodes; the start map is %s.\n",
            myargv[p + 1], map);
}
