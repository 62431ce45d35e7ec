// Network game client. This is the part single play needs: the flags the
// tic loop reads and the entry points it calls. No connection can be opened
// yet, so there is nothing to poll and no game start ever arrives.

#include "net_client.h"

#include <cstring>

bool net_client_connected = false;
bool drone = false;

// Client states: waiting for launch, waiting for game start, in game.
enum
{
    CLIENT_WAITING_LAUNCH,
    CLIENT_WAITING_START,
    CLIENT_IN_GAME,
};

static int client_state = CLIENT_WAITING_LAUNCH;
// The settings the server started the game with.
static net_gamesettings_t settings;
// The last command sent: the base of the next command's difference.
static ticcmd_t last_ticcmd;

void NET_CL_Run()
{
}

void NET_CL_StartGame(const net_gamesettings_t *)
{
    memset(&last_ticcmd, 0, sizeof(last_ticcmd));
}

void NET_CL_SendTiccmd(const ticcmd_t *ticcmd, int)
{
    last_ticcmd = *ticcmd;
}

bool NET_CL_GetSettings(net_gamesettings_t *out)
{
    if (client_state != CLIENT_IN_GAME)
        return false;
    *out = settings;
    return true;
}

void NET_CL_Disconnect()
{
    net_client_connected = false;
}
