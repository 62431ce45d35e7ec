// The Mirel start-up sequence.
// Depends on: the shared platform core (zone, configuration, WAD files,
// IWAD search, timer, random numbers, tic loop), video and input, the
// sound back ends, and the Mirel subsystems' start-up routines.

#include "d_main.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <cstring>
#include <initializer_list>
#include <ctime>
#include <sys/stat.h>

#include <SDL.h>

#include "am_map.h"
#include "ct_chat.h"
#include "d_args.h"
#include "d_bind.h"
#include "d_engine.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_mirelloop.h"
#include "d_net.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "g_ticcmd.h"
#include "i_joystick.h"
#include "i_sound.h"
#include "i_switches.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_config.h"
#include "m_misc.h"
#include "m_random.h"
#include "m_rndtable.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "net_client.h"
#include "net_io.h"
#include "net_name.h"
#include "p_mapinfo.h"
#include "r_data.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "sn_sonix.h"
#include "st_start.h"
#include "v_draw.h"
#include "v_png.h"
#include "w_file.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

int32_t startepisode;
int32_t startmap;
int32_t startskill;
int32_t autostart;
int32_t WarpMap;
int32_t maxplayers = MAXPLAYERS;

// Where the data-version message sends the player.
static constexpr const char *DATA_UPDATE_PAGE = "https://www.marlune.net/mirel-data-updates";

// ---- The engine on the shared layer ----

// Patch files are not part of this engine.
static const deh_section_t *const no_patch_sections[] = {nullptr};

static const engine_settings_t mirel_engine = {
    MIREL_BANNER,
    "marl-mirel.ini",
    1,
    mirel_data,
    128,
    128,
    &mirel_loop_interface,
    &mirel_loop_hooks,
    &mirel_input_hooks,
    D_GrabMouseCallback,
    no_patch_sections,
    nullptr,
    &mirel_refusal_hooks,
};

// ---- Configuration ----

static void LoadConfiguration()
{
    M_SetConfigDir(nullptr);
    ST_Message("M_LoadDefaults: Load system defaults.\n");
    default_main_config = "marl-mirel.ini";
    D_BindVariables();
    M_BindStringVariable("autoload_path", &autoload_path);
    M_LoadDefaults();
}

// ---- The IWAD ----

// The IWAD of "-iwad" (under its own name, then in the IWAD folders), or
// the first IWAD folder's Mirel data file.
static char *FindIWAD()
{
    const int p = M_CheckParmWithArgs("-iwad", 1);
    if (p > 0)
    {
        return D_FindIWADArgument(myargv[p + 1]);
    }

    std::string names;
    for (int i = 0; i < num_iwads; ++i)
    {
        if (iwads[i].mission != mission_mirel)
        {
            continue;
        }
        char *found = D_FindWADByName(iwads[i].name);
        if (found != nullptr)
        {
            return found;
        }
        names += (names.empty() ? "" : " or ") + std::string(iwads[i].name);
    }
    const std::string advice = D_DroppedWadAdvice(names.c_str());
    I_Error("Game mode indeterminate. No IWAD was found. Try specifying\n"
            "one with the '-iwad' command line parameter.%s%s",
            advice.empty() ? "" : "\n\n", advice.c_str());
}

static const char *MissionDescription(gamemission_t mission)
{
    for (int i = 0; i < num_iwads; ++i)
    {
        if (iwads[i].mission == mission)
        {
            return iwads[i].description;
        }
    }
    return "Unknown game?";
}

// Data of another game: a sprite only that game has gives it away.
static void CheckWrongGame()
{
    static constexpr struct
    {
        const char *lump;
        gamemission_t mission;
    } others[] = {
        {"POSSA1", mission_zarn},
        {"IMPXA1", mission_velmoor},
        {"AGRDA1", mission_brevok},
    };
    for (const auto &other : others)
    {
        if (W_CheckNumForName(other.lump) >= 0)
        {
            I_Error("\nYou are trying to use a %s IWAD file with the %s%s binary.\n"
                    "This isn't going to work.\n"
                    "You probably want to use the %s%s binary.",
                    MissionDescription(other.mission), "marl-", "mirel", "marl-",
                    D_GameMissionString(other.mission));
        }
    }
}

// The first release of the data lacks the cluster texts.
static void CheckDataVersion()
{
    if (!M_ParmExists("-v10override") && W_CheckNumForName("CLUS1MSG") < 0)
    {
        I_Error("You are trying to use the unsupported Mirel v1.0 IWAD.\n"
                "Please upgrade to the v1.1 IWAD file. See here for more information:\n%s",
                DATA_UPDATE_PAGE);
    }
    free(gamedescription);
    gamedescription = M_StringDuplicate(D_IsSampleIWAD() ? D_SampleGameName(mission_mirel) : "Mirel");
}

// Data without the instrument banks of the FM and GUS music devices would
// leave those devices without instruments.
static void CheckMusicDevice()
{
    const bool no_genmidi = (snd_musicdevice == SNDDEVICE_ADLIB || snd_musicdevice == SNDDEVICE_SB) &&
                            W_CheckNumForName("GENMIDI") < 0;
    const bool no_dmxgus = snd_musicdevice == SNDDEVICE_GUS && W_CheckNumForName("DMXGUS") < 0;
    if (no_genmidi || no_dmxgus)
    {
        puts("** Note: You appear to be using the Mac version of the Mirel\n"
             "** IWAD file. This is missing the lumps required for OPL or\n"
             "** GUS emulation. Your music configuration is being adjusted\n"
             "** to a different setting that won't cause the game to crash.");
        snd_musicdevice = SNDDEVICE_GENMIDI;
    }
}

static void AddWAD(const char *path)
{
    ST_Message("  adding %s\n", path);
    W_AddFile(path);
}

static void AutoLoad()
{
    if (M_ParmExists("-noautoload") || autoload_wad == 0)
    {
        return;
    }
    // The music files are optional: when absent they are not mentioned.
    for (const char *name : {"mirel_mus_remix.wad", "mirel_mus_orig.wad"})
    {
        char *path = M_FileCaseExists(name);
        if (path == nullptr)
        {
            path = D_FindWADByName(name);
        }
        if (path != nullptr)
        {
            AddWAD(path);
            free(path);
        }
    }
    // The sample IWAD has a folder of its own: add-ons for the real game
    // are not meant for it.
    char *folder = M_GetAutoloadDir(D_GameFolderName(mission_mirel, variant_none));
    if (folder != nullptr)
    {
        W_AutoLoadWADs(folder);
        free(folder);
    }
}

static bool LumpsExist(const char *a, const char *b, const char *c)
{
    return W_CheckNumForName(a) >= 0 && W_CheckNumForName(b) >= 0 && W_CheckNumForName(c) >= 0;
}

static void LoadDataFiles()
{
    // Lumps stored as PNG become pictures when they are cached.
    W_SetPNGConverter(V_PNGToPatch);

    ST_Message("W_Init: Init WADfiles.\n");
    char *iwad = FindIWAD();
    ST_Message("  adding %s\n", iwad);
    if (W_AddFile(iwad) == nullptr)
    {
        const char *why = W_OpenFailure();
        I_Error("W_Init: the IWAD %s cannot be read: %s", iwad, why != nullptr ? why : "it does not exist");
    }
    free(iwadfile);
    iwadfile = iwad;
    gamemission = mission_mirel;
    gameversion = version_mirel;

    CheckWrongGame();
    CheckDataVersion();
    CheckMusicDevice();
    AutoLoad();
    HandleArgs();

    remaster_ost_r = LumpsExist("R_BLANK", "R_BLECH", "R_WUTZIT");
    remaster_ost_o = LumpsExist("O_BLANK", "O_BLECH", "O_WUTZIT");
    W_GenerateHashTable();

    // The save folder is chosen once every data file is in: the IWAD names
    // it (the sample's is its own), and with organize_savefiles the add-on
    // that brings the maps names its subfolder.
    D_SetSavegameDirectory();
    mkdir(SavePath, 0755);
    // Temporary files of a save that a kill interrupted.
    M_RemoveStaleTemporaryFiles(SavePath);
}

// ---- Machine, network and video ----

static void MachineState()
{
    ST_Message("I_Init: Setting up machine state.\n");
    screensaver_mode = getenv("XSCREENSAVER_WINDOW") != nullptr;
    SDL_SetHint("SDL_WINDOWS_DISABLE_THREAD_NAMING", "1");
    I_InitTimer();
    I_InitJoystick();
    I_InitSound(mission_mirel);
}

// The number after "-warp", in number; false when the switch is absent
// or ends the command line. Text that is no whole number is refused, not
// read as map 0.
static bool WarpNumber(int32_t *number)
{
    const int p = M_CheckParmWithArgs("-warp", 1);
    if (p == 0)
    {
        return false;
    }
    const char *text = myargv[p + 1];
    char *end = nullptr;
    errno = 0;
    const long value = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
    {
        I_Error("-warp %s: not a whole number", text);
    }
    *number = static_cast<int32_t>(value);
    return true;
}

static void Network()
{
    ST_Message("NET_Init: Init networking subsystem.\n");
    NET_OpenLog();
    if (net_player_name == nullptr || net_player_name[0] == '\0')
    {
        char *name = NET_RandomPlayerName();
        M_SetStringVariable(&net_player_name, name);
        free(name);
    }
    // A warp no map can answer is refused before anything connects: the
    // map table is read only after the wait for the launch, and a host
    // would otherwise hold the players who join until then.
    int32_t warp;
    if (D_NetGameRequested() && WarpNumber(&warp) && warp < 1)
    {
        I_Error("-WARP %d: no such map in the game data", warp);
    }
    D_ConnectNetGame();
}

static void StartupScreen()
{
    ST_Message("ST_Init: Init startup screen.\n");
    if (vid_graphical_startup && !debugmode && !testcontrols)
    {
        ST_Init();
        S_StartSongName("orb", true);
    }
}

// ---- Warp and network settings ----

// A warp that no map answers: no game starts in its place, on the first map
// or any other, whatever else ("-skill", "-record") asks for a game.
static bool warp_refused;

static void Warp()
{
    if (!WarpNumber(&WarpMap))
    {
        WarpMap = 1;
        startmap = P_TranslateMap(1);
        if (startmap == -1)
        {
            startmap = 1;
        }
        return;
    }
    // No map is numbered below 1 (maps the map information leaves out
    // carry warp number 0).
    startmap = WarpMap >= 1 ? P_TranslateMap(WarpMap) : -1;
    if (startmap == -1)
    {
        // The other players of a network game would start on the first map
        // without a word; the warp is refused for all of them instead, and
        // in a network game of one alike.
        if (netgame)
        {
            I_Error("-WARP %d: no such map in the game data", WarpMap);
        }
        startmap = 1;
        warp_refused = true;
        ST_Message("-WARP: Invalid map number: no map has the warp number %d in %s.\n", WarpMap, P_MapInfoSource());
        // The title pages that follow draw no player messages.
        char notice[64];
        snprintf(notice, sizeof(notice), "-WARP %d: NO SUCH MAP IN THE GAME DATA", WarpMap);
        MN_ShowNotice(notice);
        return;
    }
    autostart = 1;
    demowarp = startmap;
    // A second number is the other engine's episode reading; it is said to
    // go unused rather than passed over.
    char map[16];
    snprintf(map, sizeof(map), "MAP%02d", startmap);
    I_NoteUnusedWarpWord(M_CheckParmWithArgs("-warp", 1), map);
}

static int32_t PlayableClass(int32_t cls)
{
    return cls >= 0 && cls < NUMCLASSES_PLAYABLE ? cls : PCLASS_FIGHTER;
}

static void CheckNetGame()
{
    ST_Message("D_CheckNetGame: Checking network game status.\n");
    if (netgame)
    {
        autostart = 1;
    }

    net_gamesettings_t settings;
    memset(&settings, 0, sizeof(settings));
    D_ReadLoopSettings(&settings);
    settings.deathmatch = deathmatch;
    settings.episode = startepisode;
    settings.nomonsters = nomonsters;
    settings.respawn_monsters = respawnparm;
    settings.map = startmap;
    settings.skill = startskill;
    settings.timelimit = timelimit;
    settings.gameversion = version_mirel;
    settings.lowres_turn = M_ParmExists("-record") && !M_ParmExists("-longtics");
    settings.num_players = 1;
    settings.consoleplayer = 0;
    settings.player_classes[0] = player_class;

    D_StartNetGame(&settings);

    // Settings from a server are checked before they index anything.
    if (settings.skill < 0 || settings.skill > 4)
    {
        I_Error("D_StartNetGame: invalid skill value (%d)", settings.skill);
    }
    if (settings.num_players < 1 || settings.num_players > maxplayers)
    {
        I_Error("D_StartNetGame: invalid number of players (%d)", settings.num_players);
    }

    consoleplayer = settings.consoleplayer;
    displayplayer = consoleplayer;
    deathmatch = settings.deathmatch;
    startepisode = settings.episode;
    startmap = settings.map;
    startskill = settings.skill;
    lowres_turn = settings.lowres_turn;
    nomonsters = settings.nomonsters;
    respawnparm = settings.respawn_monsters;
    // Every player plays the controller's limit, whatever its own "-timer".
    timelimit = settings.timelimit;
    if (netgame && deathmatch && timelimit > 0)
    {
        printf("Levels will end after %d minute%s.\n", timelimit, timelimit > 1 ? "s" : "");
    }
    if (lowres_turn)
    {
        printf("NOTE: Turning resolution is reduced; this is probably because there is a "
               "client recording a classic Mirel demo.\n");
    }

    for (int i = 0; i < maxplayers; ++i)
    {
        playeringame[i] = i < settings.num_players;
        PlayerClass[i] = static_cast<playerclass_t>(PlayableClass(settings.player_classes[i]));
    }

    if (netgame)
    {
        ST_NetProgress(settings.num_players);
        printf("\n");
    }
}

// ---- What runs first ----

static void StartNewGame()
{
    G_StartNewInit();
    G_InitNew(startskill, startepisode, startmap);
}

// The save slot given to a switch: page x 10 + 0..5 (pages 0 to 15); any
// other text is refused, not read as slot 0.
static int SlotArgument(const char *option, const char *text)
{
    char *end = nullptr;
    errno = 0;
    const long slot = strtol(text, &end, 10);
    if (end == text || *end != '\0' || errno != 0 || slot < 0 || slot > 155 || slot % 10 > 5)
    {
        I_Error("%s: '%s' is not a save slot (0 to 5, or page x 10 + 0 to 5)", option, text);
    }
    return static_cast<int>(slot);
}

// Records demo name of a new game of skill, episode and map and plays it.
// A demo holds no more of a game than its map, skill and classes, and its
// playback starts them as a new game, so the recording starts them so too:
// the hub maps, world variables, deferred scripts and reborn copy of an
// earlier run or of a loaded save would lead the game recorded away from
// the game played back.
[[noreturn]] static void RecordNewGame(int skill, int episode, int map, const char *name)
{
    G_StartNewInit();
    if (!G_RecordDemo(skill, episode, map, name))
    {
        G_RefuseRecording();
    }
    QX_GameLoop();
}

[[noreturn]] static void RecordFrom(int p)
{
    // The slot and the demo name both follow the switch.
    if (p + 2 >= myargc)
    {
        I_Error("-recordfrom: give a save slot and a demo name.");
    }
    GameLoadSlot = SlotArgument("-recordfrom", myargv[p + 1]);
    gameaction = ga_loadgame;
    // A recording of another game than the one asked for is worth nothing:
    // a save that does not load (the reason is printed) ends the start, and
    // so does one of other data files, whose question on the menu nobody
    // answers before the recording would start.
    if (!G_DoLoadGame())
    {
        if (MN_ForceLoadAsked())
        {
            I_Error("-recordfrom: save slot %d was made with other data files, so no demo is recorded",
                    GameLoadSlot);
        }
        I_Error("-recordfrom: the game in save slot %d was not loaded, so no demo is recorded", GameLoadSlot);
    }
    RecordNewGame(gameskill, gameepisode, gamemap, myargv[p + 2]);
}

// A start map that the data lacks (its warp number is known to the map
// information, its lumps are not there) is refused with the message the
// menus give, and the title sequence runs instead, without the recording
// asked for, since no game starts; so it does after a refused warp. Peers
// of a network game would all wait on a game that cannot begin, so there
// the refusal is fatal.
static bool StartMapPresent()
{
    if (warp_refused)
    {
        return false;
    }
    if (netgame)
    {
        char name[16];
        snprintf(name, sizeof(name), "MAP%02d", startmap);
        if (W_CheckNumForName(name) < 0)
        {
            I_Error("%s is not in the game data", name);
        }
        return true;
    }
    if (!G_MapMissing(startmap))
    {
        return true;
    }
    char notice[64];
    snprintf(notice, sizeof(notice), "MAP%02d IS NOT IN THE GAME DATA", startmap);
    MN_ShowNotice(notice);
    return false;
}

// The title page of a start that shows the title sequence first: one that
// is neither a picture nor a raw block is refused here, before the first
// tic. A start that shows something else first (a map, a demo, a saved
// game) needs no title page: there it is drawn black when damaged, with one
// warning, as every other page.
static void CheckTitlePage()
{
    const int lump = W_CheckNumForName("TITLE");
    if (lump >= 0 && !V_IsFullscreenPage(lump))
    {
        I_Error("Invalid fullscreen graphic: lump %.8s of %s is neither a picture nor a block of 200 rows.",
                lumpinfo[lump]->name, W_LumpFilePath(lump));
    }
}

// A demo starts the game it holds (a recording from a save takes the
// save's skill and map: "-recordfrom"), so a "-loadgame" beside a demo
// switch would go unused: a recording refuses it, naming the switch that
// records from a save, and a playback says in one line that it is not used.
static void CheckLoadGameWithDemos()
{
    const int l = M_CheckParmWithArgs("-loadgame", 1);
    if (l == 0)
    {
        return;
    }
    const char *slot = myargv[l + 1];
    const int r = M_CheckParmWithArgs("-record", 1);
    if (r > 0)
    {
        I_Error("-loadgame %s with -record %s: a recording from a save is made with -recordfrom %s %s", slot,
                myargv[r + 1], slot, myargv[r + 1]);
    }
    if (M_CheckParm("-recordfrom") > 0)
    {
        I_Error("-loadgame %s with -recordfrom: the save to record from is the slot given to -recordfrom", slot);
    }
    for (const char *demo : {"-playdemo", "-timedemo"})
    {
        if (M_CheckParmWithArgs(demo, 1) > 0)
        {
            fprintf(stderr, "-loadgame %s is not used with %s: a demo starts the game it holds.\n", slot, demo);
            return;
        }
    }
}

static void ChooseFirst()
{
    CheckLoadGameWithDemos();
    const int p = M_CheckParm("-recordfrom");
    if (p > 0)
    {
        RecordFrom(p);
    }

    // Checked once, so that the refusal is printed once.
    int start_present = -1;
    const auto present = [&start_present] {
        if (start_present < 0)
        {
            start_present = StartMapPresent() ? 1 : 0;
        }
        return start_present == 1;
    };

    const int r = M_CheckParmWithArgs("-record", 1);
    if (r > 0 && present())
    {
        RecordNewGame(startskill, startepisode, startmap, myargv[r + 1]);
    }

    if (M_CheckParmWithArgs("-playdemo", 1) > 0)
    {
        singledemo = 1;
        defdemoname = demolumpname;
        defdemolump = demofilelump;
        gameaction = ga_playdemo;
        if (demowarp)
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
            I_NoteWarpUnusedByTimeDemo(warp, false);
        }
        gameaction = ga_playdemo;
        defdemoname = demolumpname;
        defdemolump = demofilelump;
        timingdemo = 1;
        singletics = 1;
        starttime = I_GetTime();
        nodrawers = M_ParmExists("-nodraw");
        return;
    }

    // Strafing as fast as walking only where no classic recording or real
    // network game depends on the classic side thrust.
    const bool classic = netgame ? !solonet : (demorecording || demoplayback);
    sidemove = compat_auto_sr50 && !classic ? forwardmove : sidemove_original;

    const int l = M_CheckParmWithArgs("-loadgame", 1);
    if (l > 0)
    {
        GameLoadSlot = SlotArgument("-loadgame", myargv[l + 1]);
        gameaction = ga_loadgame;
    }
    else if (gameaction == ga_loadgame)
    {
        return;
    }
    else if ((netgame || autostart) && present())
    {
        StartNewGame();
    }
    else
    {
        // The title sequence, whose first page is the first thing shown.
        CheckTitlePage();
        gameaction = ga_nothing;
        demosequence = -1;
        advancedemo = 1;
    }
}

// ---- The sequence ----

// Server queries, searches and the dedicated server are the other engine's:
// asked of this one, they end the start with a line that says so instead
// of a search for game data that has nothing to do with them.
static void RefuseServerModes()
{
    for (const char *name : {"-dedicated", "-search", "-query", "-localsearch"})
    {
        if (M_ParmExists(name))
        {
            I_Error("%s is a switch of marl-zarn: marl-mirel has no server queries or dedicated server", name);
        }
    }
}

void D_MirelMain()
{
    D_SetEngine(&mirel_engine);
    RefuseServerModes();

    I_AtExit(D_MirelQuitMessage, false);
    startepisode = 1;
    autostart = 0;
    startmap = 1;
    gamemode = mode_commercial;

    printf("%*s%s\n", 24, "", MIREL_BANNER);

    Z_Init();
    // This game reads no memory past its arrays, but "-setmem" is a shared
    // switch: a word that names no memory contents is refused as in Zarn.
    I_ChooseMemoryDump();
    I_AtExit(I_ShutdownGraphics, true);

    LoadConfiguration();

    rndtable = rndtable_mirel;
    mk_rand_seed = static_cast<uint32_t>(time(nullptr));

    M_SetScreenshotDir(W_MapsSourceWADName());
    I_AtExit(M_SaveDefaults, true);
    startskill = gp_default_skill;

    LoadDataFiles();

    ST_Message("MN_Init: Init menu system.\n");
    MN_Init();
    ST_Message("CT_Init: Init chat mode data.\n");
    CT_Init();
    MK_InitWidgetFont();

    for (mapinfo_t &info : MapInfo)
    {
        M_StringCopy(info.songLump, "DEFSONG", sizeof(info.songLump));
    }
    MapCount = MAX_MAPS - 1;

    ST_Message("S_InitScript: Registering sound lumps info.\n");
    S_InitScript();
    ST_Message("SN_InitSequenceScript: Registering sound sequences.\n");
    SN_InitSequenceScript();

    MachineState();
    Network();
    S_Init();

    I_InitGraphics();
    StartupScreen();

    ST_Message("R_Init: Init Mirel refresh daemon - [");
    R_Init();
    ST_Message("\n");

    ST_Message("P_Init: Init Playloop state.\n");
    P_Init();
    // The play start-up ends with the sprite frame tables of the game's
    // sprite names.
    R_InitSprites(sprnames);

    Warp();
    CheckNetGame();

    ST_Message("SB_Init: Loading patches.\n");
    SB_Init();
    ST_Message("AM_Init: Loading automap data.\n");
    AM_Init();

    if (autostart)
    {
        ST_Message("Warp to Map %d (\"%s\":%d), Skill %d\n", WarpMap, P_MapInfo(startmap)->name,
                   startmap, startskill + 1);
    }

    ChooseFirst();
    QX_GameLoop();
}
