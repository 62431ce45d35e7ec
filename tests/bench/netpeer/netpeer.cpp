// One player of the network load benchmark: the shared network client and
// tic loop without a game. It connects to the server named on its command
// line, waits for the launch (the controller launches at "-nodes"), makes
// a command for every tic from its player number and the tic, and checks
// every tic it runs: each of the game's players in game with exactly the
// command that player made. It prints what it ran and found and exits 0
// only when nothing was lost or changed.
//
// Usage: marl-netpeer <server address> <tics> [-nodes N]

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "d_loop.h"
#include "i_system.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_io.h"
#include "net_gui.h"
#include "net_sdl.h"

namespace
{

int players;
int tics_run;
long missing;
long wrong;

// The command player p makes for tic t.
ticcmd_t Expected(int p, int t)
{
    uint32_t h = static_cast<uint32_t>(t) * 2654435761u ^ static_cast<uint32_t>(p + 1) * 40503u;
    h ^= h >> 15;
    ticcmd_t cmd{};
    cmd.forwardmove = static_cast<int8_t>(h);
    cmd.sidemove = static_cast<int8_t>(h >> 8);
    cmd.angleturn = static_cast<int16_t>(h >> 16);
    cmd.buttons = static_cast<uint8_t>((h >> 3) & 0x7F);
    return cmd;
}

void NoEvents()
{
}

void Build(ticcmd_t *cmd, int maketic)
{
    *cmd = Expected(localplayer, maketic);
}

int tics;

void Run(ticcmd_t *cmds, int32_t *ingame)
{
    // Past the measured tics the others may already have left.
    if (gametic >= tics)
    {
        return;
    }
    for (int p = 0; p < players; ++p)
    {
        if (!ingame[p])
        {
            ++missing;
            continue;
        }
        const ticcmd_t expected = Expected(p, gametic);
        if (cmds[p].forwardmove != expected.forwardmove || cmds[p].sidemove != expected.sidemove ||
            cmds[p].angleturn != expected.angleturn || cmds[p].buttons != expected.buttons)
        {
            ++wrong;
        }
    }
    ++tics_run;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc < 3)
    {
        fprintf(stderr, "usage: marl-netpeer <server address> <tics> [-nodes N]\n");
        return 2;
    }
    myargc = argc;
    myargv = argv;
    tics = atoi(argv[2]);

    static char name[] = "bench peer";
    net_player_name = name;
    // A game of eight players: the Mirel game's mode and version.
    gamemode = mode_commercial;
    gamemission = mission_mirel;

    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = gamemode;
    data.gamemission = gamemission;
    data.max_players = NET_MAXPLAYERS;

    netlib_module.InitClient();
    net_addr_t *addr = netlib_module.ResolveAddress(argv[1]);
    if (addr == nullptr || !NET_CL_Connect(addr, &data))
    {
        fprintf(stderr, "cannot connect to %s\n", argv[1]);
        return 2;
    }
    NET_WaitForLaunch();

    static const loop_interface_t loop = {NoEvents, Build, Run, NoEvents};
    D_RegisterLoopCallbacks(&loop);

    net_gamesettings_t settings;
    memset(&settings, 0, sizeof(settings));
    settings.ticdup = 1;
    settings.extratics = 1;
    settings.new_sync = 1;
    settings.episode = 1;
    settings.map = 1;
    settings.skill = 2;
    settings.gameversion = version_mirel;
    settings.loadgame = -1;
    settings.num_players = 1;
    D_StartNetGame(&settings);
    players = settings.num_players;

    D_StartGameLoop();
    while (gametic < tics && net_client_connected)
    {
        TryRunTics();
    }

    printf("player %d ran %d tics of %d players: %ld missing, %ld wrong\n", localplayer, tics_run,
           players, missing, wrong);
    fflush(stdout);
    const bool ok = tics_run >= tics && missing == 0 && wrong == 0;
    D_QuitNetGame();
    return ok ? 0 : 1;
}
