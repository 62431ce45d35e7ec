// The Mirel engine's game switches, save folder, mouse-grab rule and
// closing line.
// Depends on: the command line, the WAD loader and autoload folders, the
// configuration folder, the lexer, the start-up state, the game state, the
// menus, the automap and the renderer's spectator flag.

#include "d_args.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>

#include "am_map.h"
#include "d_demoarg.h"
#include "d_iwad.h"
#include "d_savedir.h"
#include "d_main.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_misc.h"
#include "mn_menu.h"
#include "r_main.h"
#include "sc_man.h"
#include "st_start.h"
#include "sv_save.h"
#include "w_file.h"
#include "w_main.h"
#include "w_wad.h"

int32_t nomonsters;
int32_t respawnparm;
int32_t randomclass;
int32_t kelpic;
int32_t artiskip;
int32_t debugmode;
int32_t demoextend;
int32_t testcontrols;
char demolumpname[9];
int32_t demofilelump = -1;
// The message when the demo's lump is not in the data, for G_DoPlayDemo.
static std::string demomissing_storage;
// What demoshownname points to for a demo given as a file.
static std::string demoshown_storage;

static char default_save_path[] = "mrlndata/";
char *SavePath = default_save_path;
std::string SavePathOther;
// What SavePath points to once the folder has been chosen.
static std::string save_path_storage;
static char no_text[] = "";
char *SavePathConfig = no_text;
int organize_savefiles;

// The expansion's file; its title replaces the game's.
static constexpr const char *EXPANSION_FILE = "qorvn.wad";
static constexpr const char *EXPANSION_TITLE = "Mirel: Sepulvane of the Dark Citadel";

// ---- HandleArgs ----

static void PresenceSwitches()
{
    nomonsters = M_ParmExists("-nomonsters");
    respawnparm = M_ParmExists("-respawn");
    randomclass = M_ParmExists("-randclass");
    kelpic = M_ParmExists("-kelpic");
    artiskip = M_ParmExists("-artiskip");
    debugmode = M_ParmExists("-debug");
    deathmatch = M_ParmExists("-deathmatch");
    // "-cmdfrag" is accepted and changes nothing.
    const int timer = M_CheckParmWithArgs("-timer", 1);
    timelimit = timer > 0 ? M_WholeNumberArgument("-timer", myargv[timer + 1]) : 0;
}

static void Scripts()
{
    const int p = M_CheckParmWithArgs("-scripts", 1);
    if (p > 0)
    {
        sc_FileScripts = 1;
        sc_ScriptsDir = myargv[p + 1];
    }
}

// The skill is given 1-based, as one digit; only the five skills exist,
// and any other value would index the skill tables out of range, so it
// is refused (so is "10" or "3x": a typo does not start another skill).
static void Skill()
{
    const int p = M_CheckParmWithArgs("-skill", 1);
    if (p == 0)
    {
        return;
    }
    const char *arg = myargv[p + 1];
    if (arg[0] < '1' || arg[0] > '5' || arg[1] != '\0')
    {
        I_Error("-skill: '%s' is not a skill; give a number from 1 to 5.", arg);
    }
    startskill = arg[0] - '1';
    autostart = 1;
}

static void LoadAutoloadFolder(const char *file)
{
    char *folder = M_GetAutoloadDir(M_BaseName(file));
    if (folder != nullptr)
    {
        W_AutoLoadWADs(folder);
        free(folder);
    }
}

// The autoload folders named after the files of "-file", then "-merge".
static void AddOnFolders()
{
    if (M_ParmExists("-noautoload"))
    {
        return;
    }
    for (const char *option : {"-file", "-merge"})
    {
        const int p = M_CheckParmWithArgs(option, 1);
        for (int i = p + 1; p > 0 && i < myargc && myargv[i][0] != '-'; ++i)
        {
            const bool expansion = M_StrCaseStr(myargv[i], EXPANSION_FILE) != nullptr;
            if (expansion)
            {
                free(gamedescription);
                gamedescription = M_StringDuplicate(EXPANSION_TITLE);
            }
            if (autoload_wad == 2 || expansion)
            {
                LoadAutoloadFolder(myargv[i]);
            }
        }
    }
}

static void DemoFile()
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

    demo_argument_t demo;
    D_ReadDemoArgument(myargv[p + 1], &demo);
    const char *file = demo.file.c_str();

    // A bare name with no such file names a lump: no failure to open a
    // file that was never meant is printed. The file's lump answers no
    // lookup by name, so that a demo named after a game lump never stands
    // in for that lump.
    if (demo.file_meant || M_NameTaken(file))
    {
        if (W_AddNumberOnlyFile(file) == nullptr)
        {
            // A path, or a name with the extension, is a file that cannot be read.
            const char *why = W_OpenFailure();
            I_Error("Cannot play demo file %s: %s", file, why != nullptr ? why : "it does not exist");
        }
        memcpy(demolumpname, lumpinfo[numlumps - 1]->name, 8);
        demolumpname[8] = '\0';
        char *shown = W_SingleLumpFullName(file);
        demoshown_storage = shown;
        free(shown);
        demoshownname = demoshown_storage.c_str();
        demofilelump = numlumps - 1;
        ST_Message("Playing demo %s.\n", file);
    }
    else if (demo.lump[0] == '\0' || W_CheckNumForName(demo.lump) < 0)
    {
        // Every data file is loaded by now: a lump that is not there is
        // refused at once, not announced as played.
        I_Error("%s", demo.missing.c_str());
    }
    else
    {
        memcpy(demolumpname, demo.lump, sizeof(demolumpname));
        demomissing_storage = demo.missing;
        demomissingtext = demomissing_storage.c_str();
        ST_Message("Playing demo lump %s of the loaded data.\n", demo.lump);
    }
}

void HandleArgs()
{
    PresenceSwitches();
    W_ParseCommandLine();
    Scripts();
    Skill();
    AddOnFolders();
    DemoFile();
    demoextend = !M_ParmExists("-nodemoextend");
    if (M_ParmExists("-testcontrols"))
    {
        autostart = 1;
        testcontrols = 1;
    }
}

// ---- Save folder ----

void D_SetSavegameDirectory()
{
    // The sample IWAD's saves go to a folder of their own, apart from the
    // real game's.
    char *base = D_ChooseSaveFolder(D_GameFolderName(mission_mirel, variant_none), &SavePathConfig,
                                    organize_savefiles, &SavePathOther);
    SV_SaveFolderMoved(SavePath != nullptr ? SavePath : "", base);
    save_path_storage = base;
    free(base);
    SavePath = save_path_storage.data();
}

// ---- Mouse grab and closing line ----

int D_GrabMouseCallback()
{
    if (xom_spectating)
    {
        return !MenuActive;
    }
    if (MenuActive)
    {
        return false;
    }
    if (automapactive && !am_followplayer && automap_mouse_pan)
    {
        return true;
    }
    if (paused)
    {
        return false;
    }
    if (gamestate == GS_LEVEL || gamestate == GS_INTERMISSION || gamestate == GS_FINALE)
    {
        return !advancedemo && !demoplayback;
    }
    return false;
}

void D_MirelQuitMessage()
{
    printf("\n%s\n", D_IsSampleIWAD() ? D_SampleGameName(mission_mirel) : "Mirel: Beyond Velmoor");
}
