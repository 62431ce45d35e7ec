// Zarn network game start: what this engine tells a server about its
// game and data, the connection (through the shared network start-up),
// the check that this engine's data holds the first map (asked by the
// server in this process and by the client of every player), and the settings
// the game takes from the server.
// Depends on: the lump directory, the patch digests, the network client
// (connect data, network start-up), the server's launch check, the new
// game's map names, the tic loop (settings, start, loop
// interface, network exit routine), the game core's globals and start-up
// state, the tic commands (turning resolution).

#include "d_net.h"

#include <cstdio>
#include <cstring>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "deh_main.h"
#include "deh_str.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "net_client.h"
#include "net_server.h"
#include "w_wad.h"

angle_t viewangleoffset = 0;
int32_t solonet = 0;

// Turning travels in whole bytes while a recording for the classic
// executables is made ("-record" without "-longtics") or on request.
static bool LowResTurn()
{
    return M_CheckParm("-shorttics") > 0 ||
           (M_CheckParm("-record") > 0 && M_CheckParm("-longtics") == 0);
}

// A new game whose first map is not in this engine's data is refused,
// with the reason on every peer (by the server in this process before the
// start, by this player's client once the server starts it), rather than
// this peer stopping once the game starts and the others playing on
// without it. A saved game brings its own map.
static const char *LaunchProblem(const net_gamesettings_t *settings, int)
{
    if (settings->loadgame >= 0 || G_StartMapExists(settings->episode, settings->map))
    {
        return nullptr;
    }
    static char problem[64];
    M_snprintf(problem, sizeof(problem), "%s is not in the game data",
               G_MapLumpName(settings->episode, settings->map));
    return problem;
}

void D_ConnectNetGame()
{
    net_connect_data_t connect_data;
    memset(&connect_data, 0, sizeof(connect_data));

    // Side screens watch a game as drones, turned 90 degrees either way.
    if (M_CheckParm("-left") > 0)
    {
        viewangleoffset = ANG90;
        connect_data.drone = 1;
    }
    if (M_CheckParm("-right") > 0)
    {
        viewangleoffset = ANG270;
        connect_data.drone = 1;
    }

    connect_data.gamemode = gamemode;
    connect_data.gamemission = gamemission;
    connect_data.lowres_turn = LowResTurn();
    connect_data.max_players = MAXPLAYERS;
    connect_data.is_opalix = W_CheckNumForName("OPALIX") >= 0;
    connect_data.player_class = 0;
    // The digests of the lump directory and of the patchable tables take a
    // few milliseconds of the start-up; only a server reads them, so a game
    // without one leaves them zero.
    if (D_NetGameRequested())
    {
        W_DirectoryDigest(connect_data.wad_sha1sum);
        DEH_Checksum(connect_data.deh_sha1sum);
        net_local_wad_files = W_DirectoryFileNames();
        net_local_deh_files.clear();
        for (int i = 0; deh_filenames != nullptr && deh_filenames[i] != nullptr; ++i)
        {
            const char *slash = strrchr(deh_filenames[i], '/');
            net_local_deh_files.emplace_back(slash != nullptr ? slash + 1 : deh_filenames[i]);
        }
    }

    // What a server would be told.
    memcpy(net_local_wad_sha1sum, connect_data.wad_sha1sum, sizeof(sha1_digest_t));
    memcpy(net_local_deh_sha1sum, connect_data.deh_sha1sum, sizeof(sha1_digest_t));
    net_local_is_opalix = connect_data.is_opalix;

    I_AtExit(D_QuitNetGame, true);
    net_launch_check = LaunchProblem;

    netgame = D_InitNetGame(&connect_data) ? 1 : 0;

    if (M_CheckParm("-solo-net") > 0)
    {
        netgame = 1;
        solonet = 1;
    }
}

void D_CheckGameSettings(const net_gamesettings_t *settings)
{
    if (settings->consoleplayer < 0 || settings->consoleplayer >= MAXPLAYERS)
    {
        I_Error("D_StartNetGame: invalid consoleplayer value (%d)", settings->consoleplayer);
    }
    if (settings->num_players < 1 || settings->num_players > MAXPLAYERS)
    {
        I_Error("D_StartNetGame: invalid number of players (%d)", settings->num_players);
    }
    if (settings->skill < 0 || settings->skill > 4)
    {
        I_Error("D_StartNetGame: invalid skill value (%d)", settings->skill);
    }
}

void D_CheckNetGame()
{
    DEH_printf("D_CheckNetGame: Checking network game status.\n");
    if (netgame)
    {
        autostart = 1;
    }

    net_gamesettings_t settings;
    memset(&settings, 0, sizeof(settings));
    D_ReadLoopSettings(&settings);
    settings.deathmatch = deathmatch;
    settings.episode = startepisode;
    settings.map = startmap;
    settings.skill = startskill;
    settings.loadgame = startloadgame;
    settings.gameversion = gameversion;
    settings.nomonsters = nomonsters;
    settings.fast_monsters = fastparm;
    settings.respawn_monsters = respawnparm;
    settings.timelimit = timelimit;
    settings.num_players = 1;
    settings.consoleplayer = 0;

    D_StartNetGame(&settings);
    D_CheckGameSettings(&settings);

    consoleplayer = settings.consoleplayer;
    displayplayer = consoleplayer;
    startepisode = settings.episode;
    startmap = settings.map;
    startskill = settings.skill;
    startloadgame = settings.loadgame;
    deathmatch = settings.deathmatch;
    lowres_turn = settings.lowres_turn;
    nomonsters = settings.nomonsters;
    fastparm = settings.fast_monsters;
    respawnparm = settings.respawn_monsters;
    timelimit = settings.timelimit;

    if (lowres_turn)
    {
        printf("NOTE: Turning resolution is reduced; this is probably because there is a "
               "client recording a Vanilla demo.\n");
    }

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i < settings.num_players;
    }

    DEH_printf("  episode: %i  level: %i  skill: %i\n", startepisode, startmap, startskill + 1);
    DEH_printf("  player %i of %i (%i nodes)\n", consoleplayer + 1, settings.num_players,
               settings.num_players);

    if (timelimit > 0 && deathmatch)
    {
        if (timelimit == 20 && M_CheckParm("-avg") > 0)
        {
            DEH_printf("Levels will end after 20 minutes: the tournament limit of -avg.\n");
        }
        else
        {
            DEH_printf("Levels will end after %d minute", timelimit);
            if (timelimit > 1)
            {
                printf("s");
            }
            printf(".\n");
        }
    }
}
