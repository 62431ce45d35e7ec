// Game server: the entry points the tic loop and its shutdown call. No
// server can be started yet, so there is nothing to poll or shut down.

#include "net_server.h"

bool server_initialized = false;

void NET_SV_Run()
{
}

void NET_SV_Shutdown()
{
    server_initialized = false;
}
