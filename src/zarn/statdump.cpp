// Statistics dump (stand-in until level completion captures statistics).
// Depends on: the command line.

#include "statdump.h"

#include <cstdio>
#include <cstring>

#include "m_argv.h"

// Levels captured so far; nothing captures them yet.
static int num_captured_stats = 0;

void StatDump()
{
    int p = M_CheckParmWithArgs("-statdump", 1);
    if (p == 0)
    {
        return;
    }

    printf("Statistics captured for %i level(s)\n", num_captured_stats);

    const char *target = myargv[p + 1];
    bool to_stdout = strcmp(target, "-") == 0;
    FILE *dumpfile = to_stdout ? stdout : fopen(target, "w");
    if (dumpfile == nullptr)
    {
        fprintf(stderr, "StatDump: Unable to open %s for writing\n", target);
        return;
    }
    if (!to_stdout)
    {
        fclose(dumpfile);
    }
}
