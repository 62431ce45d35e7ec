// marl-mirel: program entry.

#include "d_main.h"
#include "d_usage.h"
#include "i_main.h"

// Answers a usage request and exits with 0 before any switch is refused or the game starts.
int main(int argc, char **argv)
{
    I_ProgramEntry(argc, argv);
    if (D_UsageRequested())
    {
        D_PrintUsage();
        return 0;
    }
    D_RefuseUnusableSwitches();
    D_MirelMain();
}
