// Statistics dump of "-statdump". See statdump.h.
// Depends on: the intermission record, the command line, atomic file
// writing.

#include "statdump.h"

#include <cstdio>
#include <cstring>

#include "m_argv.h"
#include "m_atomic.h"

// Keeps a copy of the intermission record for finished levels and prints the copies as text when
// the program exits. StatCopy fills captured_stats from the front and num_captured_stats counts
// the used slots, so the loops here run to that count and not to the array size. StatDump settles
// the naming style first, because PrintLevelName reads discovered_gamemission for each level, and
// then passes the records one by one through PrintStats to the chosen stream.
wminfo_t captured_stats[MAX_CAPTURES];
int num_captured_stats = 0;
// Starts at the value of STYLE_UNKNOWN. StatDump searches for a style only while this value
// stands, so a style set before then is kept.
int32_t discovered_gamemission = 10;

static constexpr int32_t STYLE_EPISODE = 0;
static constexpr int32_t STYLE_MAP = 1;
static constexpr int32_t STYLE_UNKNOWN = 10;

// Par times (seconds) of the first maps of each naming style, which tell
// the styles apart when nothing else does.
static constexpr int zarn1_par_times[] = {30, 75, 120, 90, 165, 180, 180, 30, 165};
// Both tables are indexed by the level number counted from 0, so an index must lie in 0..8.
// Entries 0 and 2 are the same in both (30 and 120), so those levels cannot decide the style.
static constexpr int zarn2_par_times[] = {30, 90, 120, 120, 90, 150, 120, 120, 270};

// Indexed by player slot in loops that run to MAXPLAYERS, so each slot needs a name here.
static const char *const player_colors[] = {"Green", "Indigo", "Brown", "Red"};

void StatCopy(const wminfo_t *stats)
{
    if (M_ParmExists("-statdump") && num_captured_stats < MAX_CAPTURES)
    {
        // The count is also the index of the next free slot; once it reaches MAX_CAPTURES the test
        // above keeps the write inside the array.
        captured_stats[num_captured_stats] = *stats;
        ++num_captured_stats;
    }
}

// Takes the style from the first capture that settles it and leaves the style unknown when none
// does. An episode above 0 or a level index above 8 is proof by itself; otherwise the par time is
// compared with both tables.
static void DiscoverStyle()
{
    for (int i = 0; i < num_captured_stats; ++i)
    {
        const wminfo_t &s = captured_stats[i];
        if (s.epsd > 0)
        {
            discovered_gamemission = STYLE_EPISODE;
            return;
        }
        if (s.last > 8)
        {
            discovered_gamemission = STYLE_MAP;
            return;
        }
        // With the test for more than 8 above, this keeps the table index in range.
        if (s.last < 0)
        {
            continue;
        }
        // Records hold par times in tics, 35 to the second. Level index 1 with a par of 2625
        // equals 75 * 35 but not 90 * 35 = 3150, so it means episode style.
        const bool first = s.partime == zarn1_par_times[s.last] * 35;
        const bool second = s.partime == zarn2_par_times[s.last] * 35;
        // Equal answers mean that both tables match or neither does, so the next capture is tried.
        if (first != second)
        {
            discovered_gamemission = first ? STYLE_EPISODE : STYLE_MAP;
            return;
        }
    }
}

static void PrintLevelName(FILE *stream, int episode, int map)
{
    fprintf(stream, "===========================================\n");
    // Episode and level are stored from 0 and printed from 1: episode 0, level 4 gives E1M5,
    // MAP05, or both names while the style is unknown.
    switch (discovered_gamemission)
    {
    case STYLE_EPISODE:
        fprintf(stream, "E%iM%i\n", episode + 1, map + 1);
        break;
    case STYLE_MAP:
        fprintf(stream, "MAP%02i\n", map + 1);
        break;
    default:
        fprintf(stream, "E%iM%i / MAP%02i\n", episode + 1, map + 1, map + 1);
        break;
    }
    fprintf(stream, "===========================================\n");
}

// Tics as minutes and seconds; the seconds are held in 16 bits, as the
// classic screens hold them.
static void PrintTime(FILE *stream, int32_t tics)
{
    // Part seconds are dropped: 3535 tics give 101 seconds, printed as 1:41.
    const int16_t seconds = static_cast<int16_t>(tics / 35);
    fprintf(stream, "%i:%02i", seconds / 60, seconds % 60);
}

static void PrintFigure(FILE *stream, const char *label, int32_t count, int32_t total)
{
    fprintf(stream, "\t%s: ", label);
    // A level may have nothing of this kind to count, and the percentage below divides by the
    // total.
    if (total == 0)
    {
        fprintf(stream, "0");
    }
    else
    {
        // The product is held in 16 bits, as the classic screens hold it.
        const int16_t scaled = static_cast<int16_t>(static_cast<uint32_t>(count) * 100u);
        // The percentage is rounded towards zero: 7 of 9 gives 700 / 9, printed as 77%.
        fprintf(stream, "%i / %i (%i%%)", count, total, scaled / total);
    }
    fprintf(stream, "\n");
}

static void PrintFrags(FILE *stream, const wminfo_t &stats)
{
    fprintf(stream, "Frags:\n");
    fprintf(stream, "\t\t");
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (stats.plyr[i].in)
        {
            fprintf(stream, "%s\t", player_colors[i]);
        }
    }
    fprintf(stream, "\n");
    fprintf(stream, "\t\t-------------------------------- VICTIMS\n");
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (!stats.plyr[i].in)
        {
            continue;
        }
        fprintf(stream, "\t%s\t|", player_colors[i]);
        for (int j = 0; j < MAXPLAYERS; ++j)
        {
            if (stats.plyr[j].in)
            {
                // Row i is the killer and column j the victim. Absent slots are skipped in the
                // heading, the rows and the columns alike, which keeps the figures under their
                // colour names.
                fprintf(stream, "%i\t", stats.plyr[i].frags[j]);
            }
        }
        fprintf(stream, "\n");
    }
    fprintf(stream, "\t\t|\n");
    fprintf(stream, "\t     KILLERS\n");
}

static void PrintStats(FILE *stream, const wminfo_t &stats)
{
    PrintLevelName(stream, stats.epsd, stats.last);
    fprintf(stream, "\n");

    fprintf(stream, "Time: ");
    PrintTime(stream, stats.plyr[0].stime);
    fprintf(stream, " (par: ");
    PrintTime(stream, stats.partime);
    fprintf(stream, ")\n");
    fprintf(stream, "\n");

    int players = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        const wbplayerstruct_t &p = stats.plyr[i];
        if (!p.in)
        {
            continue;
        }
        ++players;
        fprintf(stream, "Player %i (%s):\n", i + 1, player_colors[i]);
        PrintFigure(stream, "Kills", p.skills, stats.maxkills);
        PrintFigure(stream, "Items", p.sitems, stats.maxitems);
        PrintFigure(stream, "Secrets", p.ssecret, stats.maxsecret);
    }
    // The frag table needs a second player to have any meaning, so a single-player level ends
    // after its figures.
    if (players >= 2)
    {
        PrintFrags(stream, stats);
    }
    fprintf(stream, "\n");
}

void StatDump()
{
    const int p = M_CheckParmWithArgs("-statdump", 1);
    if (p == 0)
    {
        return;
    }

    printf("Statistics captured for %i level(s)\n", num_captured_stats);

    if (discovered_gamemission == STYLE_UNKNOWN)
    {
        DiscoverStyle();
    }

    // p is the position of the option itself, so its argument is the next entry; the check above
    // made sure that there is one.
    const char *target = myargv[p + 1];
    if (strcmp(target, "-") == 0)
    {
        for (int i = 0; i < num_captured_stats; ++i)
        {
            PrintStats(stdout, captured_stats[i]);
        }
        return;
    }

    atomic_file_t file;
    // When the file cannot be opened the dump is given up, with no fallback to standard output.
    if (!M_AtomicOpen(&file, target, "StatDump"))
    {
        return;
    }
    for (int i = 0; i < num_captured_stats; ++i)
    {
        PrintStats(file.stream, captured_stats[i]);
    }
    // The commit comes after the last record, so that the finished file holds the whole dump.
    M_AtomicCommit(&file);
}
