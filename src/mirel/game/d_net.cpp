// Mirel network-game set-up. The network client and server are not wired
// into this engine yet, so a request to host or join a game ends with the
// reason the connection cannot be made; "-solo-net" works.
// Depends on: the tic loop's network exit routine, the command line, the
// settings.

#include "d_net.h"

#include <cstdlib>

#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "i_system.h"
#include "m_argv.h"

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

[[noreturn]] static void FailToConnect(const char *address)
{
    I_Error("D_InitNetGame: Failed to connect to %s:\n%s\n", address,
            "Failed to initialize client module");
}

void D_ConnectNetGame()
{
    const int p = M_CheckParmWithArgs("-class", 1);
    player_class = PlayableClass(p > 0 ? atoi(myargv[p + 1]) : gp_default_class);

    I_AtExit(D_QuitNetGame, true);

    netgame = 0;
    if (M_CheckParm("-server") > 0 || M_CheckParm("-privateserver") > 0)
    {
        FailToConnect("localhost");
    }
    if (M_CheckParm("-autojoin") > 0)
    {
        i_error_safe = 1;
        I_Error("No server found on local LAN");
    }
    const int c = M_CheckParmWithArgs("-connect", 1);
    if (c > 0)
    {
        FailToConnect(myargv[c + 1]);
    }

    if (M_CheckParm("-solo-net") > 0)
    {
        netgame = 1;
        solonet = 1;
    }
}
