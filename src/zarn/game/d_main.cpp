// Zarn start-up sequence: brings every subsystem up in its fixed order,
// printing a progress line per step, chooses what runs first (a demo, a
// saved game, a new game or the title sequence) and enters the main loop.
// Depends on: the shared platform core (zone, configuration, WAD files,
// patch files, IWAD identification, timer, random numbers, tic loop), video
// and input, the sound layer, and every Zarn subsystem's start-up routine.

#include "d_main.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <initializer_list>
#include <string>
#include <vector>
#include <strings.h>

#include <SDL.h>

#include "am_map.h"
#include "ct_chat.h"
#include "d_builtin.h"
#include "d_demoarg.h"
#include "d_display.h"
#include "d_engine.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "deh_main.h"
#include "deh_str.h"
#include "deh_zarn.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_sound.h"
#include "i_switches.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_menu.h"
#include "m_misc.h"
#include "m_random.h"
#include "net_io.h"
#include "net_query.h"
#include "net_search.h"
#include "net_server.h"
#include "mk_widgets.h"
#include "net_name.h"
#include "p_init.h"
#include "p_saveg.h"
#include "r_data.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "st_draw.h"
#include "st_stuff.h"
#include "statdump.h"
#include "v_png.h"
#include "w_file.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

static constexpr const char *ZARN_BANNER = "Marlune Zarn 9.1";

int32_t respawnparm;
int32_t devparm;
int32_t startskill;
int32_t startepisode;
int32_t startmap;
int32_t autostart;
int32_t startloadgame = -1;
int32_t testcontrols;


// ---- Tables ----

// Switches a dedicated server refuses: game parameters belong to the first
// player who joins.
static constexpr const char *not_dedicated_options[] = {
    "-deh",     "-iwad",     "-cdrom",    "-gameversion", "-nomonsters", "-respawn",
    "-fast",    "-altdeath", "-deathmatch", "-turbo",     "-merge",      "-af",
    "-as",      "-aa",       "-file",     "-wart",        "-skill",      "-episode",
    "-timer",   "-avg",      "-warp",     "-loadgame",    "-longtics",   "-extratics",
    "-dup",     "-shorttics",
};


// ---- Server and query modes ----

static void DedicatedServer()
{
    printf("Dedicated server mode.\n");
    for (const char *option : not_dedicated_options)
    {
        for (int i = 1; i < myargc; ++i)
        {
            if (!strcasecmp(myargv[i], option))
            {
                I_Error("The command line parameter '%s' was specified to a dedicated "
                        "server.\nGame parameters should be specified to the first player "
                        "to join a server, \nnot to the server itself. ",
                        option);
            }
        }
    }
    // The network switches it keeps are held to their bounds as a
    // player's are.
    D_CheckNetSwitches(false);
    NET_SV_RunDedicated();
}

static void ServerModes()
{
    if (M_CheckParm("-dedicated") > 0)
    {
        DedicatedServer();
    }
    if (M_CheckParm("-search") > 0)
    {
        NET_MasterQuery();
        exit(0);
    }
    int p = M_CheckParmWithArgs("-query", 1);
    if (p > 0)
    {
        NET_QueryAddress(myargv[p + 1]);
        exit(0);
    }
    if (M_CheckParm("-localsearch") > 0)
    {
        NET_LANQuery();
        exit(0);
    }
}

// ---- Options and configuration ----

static void PlaySwitches()
{
    nomonsters = M_CheckParm("-nomonsters");
    respawnparm = M_CheckParm("-respawn");
    fastparm = M_CheckParm("-fast");
    devparm = M_CheckParm("-devparm");

    deathmatch = 0;
    if (M_CheckParm("-deathmatch") > 0)
    {
        deathmatch = 1;
    }
    if (M_CheckParm("-altdeath") > 0)
    {
        deathmatch = 2;
    }
    if (M_CheckParm("-dm3") > 0)
    {
        deathmatch = 3;
    }

    if (devparm)
    {
        DEH_printf("Development mode ON.\n");
    }
    coop_spawns = M_CheckParm("-coop_spawns");
}

static void Turbo()
{
    int p = M_CheckParm("-turbo");
    if (p == 0)
    {
        return;
    }
    // Alone, or followed by another switch, it doubles the speed; a
    // number is held to 10 to 400 (the line below says what is used), and
    // any other word is refused rather than read as the slowest speed.
    int scale = 200;
    if (p < myargc - 1 && myargv[p + 1][0] != '-')
    {
        scale = M_WholeNumberArgument("-turbo", myargv[p + 1]);
        scale = scale < 10 ? 10 : scale > 400 ? 400 : scale;
    }
    DEH_printf("turbo scale: %i%%\n", scale);
    for (int i = 0; i < 2; ++i)
    {
        forwardmove[i] = forwardmove[i] * scale / 100;
        sidemove[i] = sidemove[i] * scale / 100;
    }
}

static void LoadConfiguration()
{
    DEH_printf("M_LoadDefaults: Load system defaults.\n");
    D_BindVariables();
    M_BindStringVariable("autoload_path", &autoload_path);
    M_LoadDefaults();
}

// ---- Data files ----

// The lump name of a demo given to "-playdemo" or "-timedemo": the demo
// file joins the lump directory and its last lump is the demo; a name that
// is no file names a lump of the loaded data.
static char demolumpname[9];
// Its lump when it came from a file, else -1.
static int32_t demofilelump = -1;

// What demoshownname points to for a demo given as a file.
static std::string demoshown_storage;

// The message when the demo's lump is not in the data, for G_DoPlayDemo.
static std::string demomissing_storage;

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

    demo_argument_t demo;
    D_ReadDemoArgument(myargv[p + 1], &demo);
    const char *file = demo.file.c_str();

    // A bare name with no such file names a lump: no failure to open a
    // file that was never meant is printed. The file's lump answers no
    // lookup by name, so that a demo named after a game lump never stands
    // in for that lump.
    if (demo.file_meant || M_NameTaken(file))
    {
        printf("  adding %s\n", file);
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
        printf("Playing demo %s.\n", file);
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
        printf("Playing demo lump %s of the loaded data.\n", demo.lump);
    }
}

static void LoadDataFiles()
{
    // Lumps stored as PNG become pictures when they are cached.
    W_SetPNGConverter(V_PNGToPatch);

    D_LocateIWAD();
    DEH_printf("W_Init: Init WADfiles.\n");
    if (!D_AddFile(iwadfile))
    {
        const char *why = W_OpenFailure();
        I_Error("W_Init: the IWAD %s cannot be read: %s", iwadfile,
                why != nullptr ? why : "it does not exist");
    }
    D_IdentifyGame();
    W_AutoLoadGameFolders();
    W_LoadDehFiles();
    modifiedgame = W_ParseCommandLine();
    W_AutoLoadAddOnWADs();
    AddDemoFile();

    I_AtExit(G_CheckDemoStatusAtExit, true);

    D_SetAddOnFlags();
    W_GenerateHashTable();
    W_LoadAddOnDehackedLumps();
    W_AutoLoadAddOnPatches();

    D_DescribeGame();
    D_SetSavegameDirectory();
    M_SetScreenshotDir(W_MapsSourceWADName());
}

// ---- Machine, sound and network ----

static void MachineState()
{
    DEH_printf("I_Init: Setting up machine state.\n");
    screensaver_mode = getenv("XSCREENSAVER_WINDOW") != nullptr;
    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    I_InitTimer();
}

// The double-barrelled shotgun needs its sprite and its four sounds.
static bool HaveSuperShotgun()
{
    if (gamemode == mode_commercial)
    {
        return true;
    }
    if (W_CheckNumForName("sht2a0") < 0)
    {
        return false;
    }
    for (int sfx : {sfx_dshtgn, sfx_dbopn, sfx_dbload, sfx_dbcls})
    {
        if (I_GetSfxLumpNum(&S_sfx[sfx]) == -1)
        {
            return false;
        }
    }
    return true;
}

static void ChoosePlayerName()
{
    if (net_player_name == nullptr || net_player_name[0] == '\0')
    {
        char *name = NET_RandomPlayerName();
        M_SetStringVariable(&net_player_name, name);
        free(name);
    }
}

// ---- Start options ----

void D_ParseWarp(int p, int *episode, int *map)
{
    const char *arg = myargv[p + 1];
    if (gamemode == mode_commercial)
    {
        *map = M_WholeNumberArgument("-warp", arg);
        return;
    }
    if (p + 2 < myargc && myargv[p + 2][0] != '-')
    {
        *episode = M_WholeNumberArgument("-warp", arg);
        *map = M_WholeNumberArgument("-warp", myargv[p + 2]);
        return;
    }
    // One word of two digits, as "13": episode 1, map 3.
    if (strlen(arg) != 2 || !isdigit(static_cast<unsigned char>(arg[0])) ||
        !isdigit(static_cast<unsigned char>(arg[1])))
    {
        I_Error("-warp %s: give an episode and a map, as 1 3 or 13", arg);
    }
    *episode = arg[0] - '0';
    *map = arg[1] - '0';
}

// The save slot given to "-loadgame": the file number of a slot, page x 10
// + slot (sixteen pages of eight slots, so 8 and 9 of each ten are never
// written). Any other text is refused, not read as slot 0.
static int SlotArgument(const char *text)
{
    char *end = nullptr;
    errno = 0;
    const long slot = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || slot < 0 || slot > 159 || slot % 10 > 7)
    {
        I_Error("-loadgame: '%s' is not a save slot (page x 10 + slot: pages 0 to 15, slots 0 to 7)",
                text);
    }
    return static_cast<int>(slot);
}

static void StartOptions()
{
    startepisode = 1;
    startmap = 1;
    startskill = gp_default_skill;
    autostart = 0;

    // The argument is 1-based. Anything but one of the five skills is
    // refused: a typo must not start the hardest (or the easiest) game.
    int p = M_CheckParmWithArgs("-skill", 1);
    if (p > 0)
    {
        const char *arg = myargv[p + 1];
        if (arg[0] < '1' || arg[0] > '5' || arg[1] != '\0')
        {
            I_Error("-skill: '%s' is not a skill; give a number from 1 to 5.", arg);
        }
        startskill = arg[0] - '1';
        autostart = 1;
    }

    // An episode the data lacks is refused with the start map.
    p = M_CheckParmWithArgs("-episode", 1);
    if (p > 0)
    {
        startepisode = M_WholeNumberArgument("-episode", myargv[p + 1]);
        autostart = 1;
    }

    timelimit = 0;
    p = M_CheckParmWithArgs("-timer", 1);
    if (p > 0)
    {
        timelimit = M_WholeNumberArgument("-timer", myargv[p + 1]);
    }
    if (M_CheckParm("-avg") > 0)
    {
        timelimit = 20;
    }

    const int warp = M_CheckParmWithArgs("-warp", 1);
    if (warp > 0)
    {
        D_ParseWarp(warp, &startepisode, &startmap);
        demowarp = startmap;
        demowarp_episode = gamemode == mode_commercial ? 0 : startepisode;
        autostart = 1;
    }

    if (M_CheckParm("-testcontrols") > 0)
    {
        startepisode = 1;
        startmap = 1;
        autostart = 1;
        testcontrols = 1;
    }

    // The 32-map set keeps the classic reading (a second warp number and
    // the episode go unused), which is said rather than passed over.
    if (gamemode == mode_commercial)
    {
        if (warp > 0)
        {
            I_NoteUnusedWarpWord(warp, G_MapLumpName(1, startmap));
        }
        const int episode = M_CheckParmWithArgs("-episode", 1);
        if (episode > 0)
        {
            I_NoteUnusedEpisode(episode, G_MapLumpName(1, startmap));
        }
    }

    startloadgame = -1;
    p = M_CheckParmWithArgs("-loadgame", 1);
    if (p > 0)
    {
        startloadgame = SlotArgument(myargv[p + 1]);
    }
}

// ---- What runs first ----

// A start map that the data lacks ("-warp", "-episode", or a network
// game's settings), looked up as typed rather than as the new game would
// hold it (map 10 of an episode is not map 9), is refused with the message
// the menus give, and the title sequence runs instead; a recording asked
// for is dropped, since no game starts. Peers of a network game would all
// wait on a game that cannot begin, so there the refusal is fatal.
static bool StartMapPresent()
{
    if (G_StartMapExists(startepisode, startmap))
    {
        return true;
    }
    const char *name = G_MapLumpName(startepisode, startmap);
    if (netgame)
    {
        I_Error("%s is not in the game data", name);
    }
    G_RefuseMissingMap(name);
    // The title pages that follow draw no player messages.
    char notice[64];
    M_snprintf(notice, sizeof(notice), "%s is not in the game data.", name);
    M_ShowNotice(notice);
    demorecording = 0;
    return false;
}

static void ChooseFirst()
{
    int p = M_CheckParmWithArgs("-record", 1);
    if (p > 0)
    {
        if (!G_RecordDemo(myargv[p + 1]))
        {
            G_RefuseRecording();
        }
        autostart = 1;
    }

    if (M_CheckParmWithArgs("-playdemo", 1) > 0)
    {
        singledemo = 1;
        defdemoname = demolumpname;
        defdemolump = demofilelump;
        gameaction = ga_playdemo;
        // A warp to a map the data lacks would fast-forward through the
        // whole demo: it is refused, and the demo plays from its start.
        if (demowarp && !G_StartMapExists(startepisode, startmap))
        {
            G_RefuseMissingMap(G_MapLumpName(startepisode, startmap));
            demowarp = 0;
        }
        if (demowarp || demorecording)
        {
            nodrawers = 1;
            singletics = 1;
        }
        return;
    }

    demowarp = 0;
    if (M_CheckParmWithArgs("-timedemo", 1) > 0)
    {
        const int warp = M_CheckParmWithArgs("-warp", 1);
        if (warp > 0)
        {
            I_NoteWarpUnusedByTimeDemo(warp, gamemode != mode_commercial);
        }
        nodrawers = M_CheckParm("-nodraw") > 0;
        timingdemo = 1;
        singletics = 1;
        defdemoname = demolumpname;
        defdemolump = demofilelump;
        gameaction = ga_playdemo;
        return;
    }

    // Same speed in every direction only where no classic recording or
    // real network game depends on the classic side thrust.
    bool classic_side = ((demorecording || demoplayback) && !netgame) || (netgame && !solonet);
    sidemove = !classic_side && compat_auto_sr50 ? forwardmove : sidemove_original;

    if (startloadgame >= 0)
    {
        const char *path = P_FoundSaveGameFile(startloadgame);
        if (!G_NameLoadFile(path))
        {
            I_Error("-loadgame: cannot open %s: %s", path, strerror(ENAMETOOLONG));
        }
        gameaction = ga_loadgame;
    }
    else if (gameaction != ga_loadgame)
    {
        if ((netgame || autostart) && StartMapPresent())
        {
            G_InitNew(startskill, startepisode, startmap);
        }
        else
        {
            // The title sequence: its first step runs at the first tic,
            // and its first page is the first thing shown.
            D_CheckTitlePage();
            gameaction = ga_nothing;
            automapactive = 0;
            demosequence = -1;
            advancedemo = 1;
        }
    }
}

// ---- The sequence ----

// What this engine sets on the shared layer.
static const d_game_hooks_t zarn_game_hooks = {zarn_builtin_patches, GetGameName, &deathmatch};

static const engine_settings_t zarn_engine = {
    ZARN_BANNER,
    "marl-zarn.ini",
    0,
    zarn_data,
    128,
    128,
    &zarn_loop_interface,
    &zarn_loop_hooks,
    &zarn_input_hooks,
    D_GrabMouseCallback,
    zarn_deh_section_types,
    &zarn_game_hooks,
    &zarn_refusal_hooks,
};

void D_ZarnMain()
{
    D_SetEngine(&zarn_engine);
    DEH_Init();
    printf("%*s%s\n", 24, "", ZARN_BANNER);

    Z_Init();
    I_ChooseMemoryDump();
    I_AtExit(I_ShutdownGraphics, true);
    I_AtExit(D_Enzarn, false);

    ServerModes();

    PlaySwitches();
    M_SetConfigDir(nullptr);
    Turbo();
    LoadConfiguration();

    rndtable = rndtable_zarn_velmoor;
    diskicon_enabled = 1;
    mk_rand_seed = static_cast<uint32_t>(time(nullptr));
    I_AtExit(M_SaveDefaults, true);

    LoadDataFiles();

    MachineState();
    I_InitJoystick();
    I_InitSound(mission_zarn);
    havessg = HaveSuperShotgun();

    // The start options come before the network: a host whose own start
    // map its server would refuse (a warp or episode this game has not) or
    // its data lacks is refused before the server opens, not at the launch
    // after players have joined. A saved game to load needs no start map.
    StartOptions();
    if ((M_ParmExists("-server") || M_ParmExists("-privateserver")) && startloadgame < 0)
    {
        if (!D_EpisodeMapValid(gamemission, gamemode, startepisode, startmap))
        {
            I_Error("D_StartNetGame: the server would refuse these game settings: the episode or map does "
                    "not exist in this game (%s).",
                    G_MapLumpName(startepisode, startmap));
        }
        if (!G_StartMapExists(startepisode, startmap))
        {
            I_Error("%s is not in the game data", G_MapLumpName(startepisode, startmap));
        }
    }

    printf("NET_Init: Init network subsystem.\n");
    NET_OpenLog();
    ChoosePlayerName();
    D_ConnectNetGame();

    DEH_printf("M_Init: Init miscellaneous info.\n");
    M_Init();

    R_Init();

    DEH_printf("\nP_Init: Init Playloop state.\n");
    P_Init();

    S_Init();

    // Opening the window (and choosing how to present) takes a while; in a
    // network game it is done before the start, where the others wait for
    // this engine anyway, not at the first tics, where they would stall.
    if (netgame)
    {
        D_OpenWindow();
    }
    D_CheckNetGame();

    for (int i = 0; gameversions[i].description != nullptr; ++i)
    {
        if (gameversions[i].version == gameversion)
        {
            DEH_printf("Emulating the behavior of the '%s' executable.\n",
                       gameversions[i].description);
            break;
        }
    }

    CT_Init();
    MK_InitWidgetFont();

    DEH_printf("ST_Init: Init status bar.\n");
    ST_Init();
    AM_Init();

    int p = M_CheckParmWithArgs("-statdump", 1);
    if (p > 0)
    {
        I_AtExit(StatDump, true);
        DEH_printf("External statistics registered.\n");
    }

    ChooseFirst();

    D_ZarnLoop();
}
