// Zarn start-up sequence: memory, configuration, the data files in their
// fixed order and game identification.
// Depends on: the shared platform core (zone, configuration, WAD files,
// patch files, IWAD search, timer, random numbers).

#include "d_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "d_iwad.h"
#include "deh_main.h"
#include "deh_str.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_misc.h"
#include "m_random.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

static constexpr const char *ZARN_BANNER = "Marlune Zarn 9.1";

bool D_AddFile(const char *path)
{
    printf("  adding %s\n", path);
    return W_AddFile(path) != nullptr;
}

void D_BindVariables()
{
    M_BindStringVariable("autoload_path", &autoload_path);
    M_BindStringVariable("screenshots_path", &ShotPathConfig);
    M_BindIntVariable("autoload_wad", &autoload_wad);
    M_BindIntVariable("autoload_deh", &autoload_deh);
}

// With "-playdemo" or "-timedemo" the demo file joins the lump directory, so
// that it can be played by its lump name.
static void AddDemoFile()
{
    int p = M_CheckParmWithArgs("-playdemo", 1);
    if (p == 0)
    {
        p = M_CheckParmWithArgs("-timedemo", 1);
    }
    if (p == 0)
    {
        return;
    }

    const char *name = myargv[p + 1];
    char *file = M_StringEndsWith(name, ".lmp") ? M_StringDuplicate(name)
                                                 : M_StringJoin(name, ".lmp", nullptr);
    char *found = D_TryFindWADByName(file);
    if (D_AddFile(found))
    {
        printf("Playing demo %s.\n", found);
    }
    free(file);
}

// The first row of the version table with the emulated version names it.
static void PrintEmulatedVersion()
{
    for (int i = 0; gameversions[i].description != nullptr; ++i)
    {
        if (gameversions[i].version == gameversion)
        {
            printf("Emulating the behavior of the '%s' executable.\n",
                   gameversions[i].description);
            return;
        }
    }
}

void D_ZarnMain()
{
    printf("%*s%s\n", 24, "", ZARN_BANNER);

    Z_Init();
    i_error_title = ZARN_BANNER;

    M_SetConfigDir(nullptr);
    DEH_printf("M_LoadDefaults: Load system defaults.\n");
    default_main_config = "marl-zarn.ini";
    D_BindVariables();
    M_LoadDefaults();
    I_AtExit(M_SaveDefaults, true);

    mk_rand_seed = static_cast<uint32_t>(time(nullptr));
    I_InitTimer();

    // The data files, in the order that decides which lump and which patch
    // value wins.
    DEH_Init();
    D_LocateIWAD();
    DEH_printf("W_Init: Init WADfiles.\n");
    D_AddFile(iwadfile);
    D_IdentifyGame();
    W_AutoLoadGameFolders();
    W_LoadDehFiles();
    modifiedgame = W_ParseCommandLine();
    W_AutoLoadAddOnWADs();
    AddDemoFile();
    D_SetAddOnFlags();
    W_GenerateHashTable();
    W_LoadAddOnDehackedLumps();
    W_AutoLoadAddOnPatches();
    D_DescribeGame();
    M_SetScreenshotDir(nullptr);

    PrintEmulatedVersion();

    printf("D_ZarnMain: the game loop is not part of this build yet.\n");
    I_Quit();
}
