// Mirel network-game set-up: what this engine tells a server about its
// game, data and class, the connection through the shared network
// start-up (hosting, LAN search, "-connect", the waiting room), and
// "-solo-net".
// Depends on: the lump directory digest, the network client (connect
// data, network start-up), the tic loop's network exit routine, the
// command line, the settings, the map starts check of the level set-up.

#include "d_net.h"

#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "d_settings.h"
#include "i_system.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_server.h"
#include "p_setup.h"
#include "w_wad.h"

int32_t netgame;
int32_t solonet;
int32_t player_class;

// A class number from outside (the command line, the configuration, a
// peer) is held to the playable classes: any other value would index the
// per-class tables out of range.
static int32_t PlayableClass(int32_t cls)
{
    return cls >= 0 && cls < NUMCLASSES_PLAYABLE ? cls : PCLASS_FIGHTER;
}

// The class "-class" names: one digit of a playable class, as "-skill"
// takes one of a skill. Anything else is refused rather than played as
// the fighter.
static int32_t ClassArgument(const char *arg)
{
    if (arg[0] < '0' || arg[0] >= '0' + NUMCLASSES_PLAYABLE || arg[1] != '\0')
    {
        I_Error("-class: '%s' is not a class; give 0 (fighter), 1 (cleric) or 2 (mage).", arg);
    }
    return arg[0] - '0';
}

// A game whose first map is missing from this engine's data or lacks a
// start for a player is refused, with the reason on every peer (by the
// server in this process before the start, by this player's client once
// the server starts it), rather than this peer stopping once the level
// loads and the others playing on without it.
static const char *LaunchProblem(const net_gamesettings_t *settings, int num_players)
{
    return P_MapStartsProblem(settings->map, settings->deathmatch, num_players);
}

void D_ConnectNetGame()
{
    net_connect_data_t connect_data;
    memset(&connect_data, 0, sizeof(connect_data));

    const int p = M_CheckParmWithArgs("-class", 1);
    player_class = p > 0 ? ClassArgument(myargv[p + 1]) : PlayableClass(gp_default_class);

    connect_data.gamemode = gamemode;
    connect_data.gamemission = mission_mirel;
    // Turning travels in whole bytes while a recording for the classic
    // executables is made.
    connect_data.lowres_turn = M_ParmExists("-record") && !M_ParmExists("-longtics");
    connect_data.drone = M_ParmExists("-drone");
    connect_data.max_players = maxplayers;
    connect_data.is_opalix = 0;
    connect_data.player_class = player_class;
    // Only a server reads the lump directory's digest, which takes a few
    // milliseconds of the start-up: a game without one leaves it zero.
    if (D_NetGameRequested())
    {
        W_DirectoryDigest(connect_data.wad_sha1sum);
        net_local_wad_files = W_DirectoryFileNames();
    }
    // This engine loads no patch files: their digest is all zero.

    memcpy(net_local_wad_sha1sum, connect_data.wad_sha1sum, sizeof(sha1_digest_t));
    memset(net_local_deh_sha1sum, 0, sizeof(sha1_digest_t));
    net_local_is_opalix = 0;

    I_AtExit(D_QuitNetGame, true);
    net_launch_check = LaunchProblem;

    netgame = D_InitNetGame(&connect_data) ? 1 : 0;

    if (M_ParmExists("-solo-net"))
    {
        netgame = 1;
        solonet = 1;
    }
}
