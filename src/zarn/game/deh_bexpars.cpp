// The [PARS] section: "par <episode> <map> <seconds>" and "par <map>
// <seconds>" set the par times that level completion shows.
// Depends on: the patch core, level completion (which owns the tables).

#include <cstdio>

#include "deh_zarn.h"
#include "g_complete.h"

static void *DEH_BEXParsStart(deh_context_t *context, char *line)
{
    return DEH_BracketSectionStart(context, line, "[PARS]");
}

static void DEH_BEXParsParseLine(deh_context_t *context, char *line, void *)
{
    int episode = 0;
    int map = 0;
    int seconds = 0;
    const int count = sscanf(line, "par %32d %32d %32d", &episode, &map, &seconds);
    if (count == 3)
    {
        if (episode >= 1 && episode <= 6 && map >= 1 && map <= 9)
        {
            bex_pars[episode][map] = seconds;
        }
        else
        {
            DEH_Warning(context, "Invalid episode or map: E%dM%d", episode, map);
        }
    }
    else if (count == 2)
    {
        // The two numbers are the map and its seconds.
        map = episode;
        seconds = 0;
        sscanf(line, "par %32d %32d", &map, &seconds);
        if (map >= 1 && map <= 32)
        {
            bex_cpars[map - 1] = seconds;
        }
        else
        {
            DEH_Warning(context, "Invalid map: MAP%02d", map);
        }
    }
    else
    {
        DEH_Warning(context, "Failed to parse assignment");
    }
}

const deh_section_t deh_section_bexpars = {
    "[PARS]", nullptr, DEH_BEXParsStart, DEH_BEXParsParseLine, nullptr, nullptr,
};
