// The wait for the launch, without a window (see net_gui.h).
// Depends on: the client, the server, the timer, the command line, the
// fatal-error path.

#include "net_gui.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_server.h"

// Milliseconds between polls.
static constexpr int WAIT_STEP = 100;

// Each byte prints as two zero-padded hex digits, so the 20 bytes always give 40 characters: 0x0a
// appears as "0a".
static void PrintDigest(const char *label, const sha1_digest_t digest)
{
    printf("%s: ", label);
    for (int i = 0; i < 20; ++i)
    {
        printf("%02x", digest[i]);
    }
    printf("\n");
}

// Warns once when this client's data differs from the controller's.
static void CheckData(bool *had_warning)
{
    const net_waitdata_t &wait = net_client_wait_data;
    const bool wad_differs = memcmp(net_local_wad_sha1sum, wait.wad_sha1sum, 20) != 0;
    const bool deh_differs = memcmp(net_local_deh_sha1sum, wait.deh_sha1sum, 20) != 0;
    // Both flags are reduced to true or false first, so two different nonzero values still count
    // as equal.
    const bool opalix_differs = (net_local_is_opalix != 0) != (wait.is_opalix != 0);
    // Returning here leaves had_warning false, so the caller compares again on its next pass and
    // still notices wait data that changes later.
    if (!wad_differs && !deh_differs && !opalix_differs)
    {
        return;
    }
    if (wad_differs)
    {
        printf("Warning: WAD SHA1 does not match server:\n");
        PrintDigest("Local", net_local_wad_sha1sum);
        PrintDigest("Server", wait.wad_sha1sum);
    }
    if (opalix_differs)
    {
        printf("Warning: Mixing Opalix with non-Opalix\n");
        printf("Local: %u  Server: %i\n", static_cast<unsigned>(net_local_is_opalix),
               wait.is_opalix);
    }
    if (deh_differs)
    {
        printf("Warning: Dehacked SHA1 does not match server:\n");
        PrintDigest("Local", net_local_deh_sha1sum);
        PrintDigest("Server", wait.deh_sha1sum);
    }
    *had_warning = true;
}

void NET_WaitForLaunch()
{
    int expected_nodes = 0;
    const int p = M_CheckParmWithArgs("-nodes", 1);
    if (p > 0)
    {
        // Text that is not a number gives 0, which the launch test below treats like a missing
        // "-nodes".
        expected_nodes = atoi(myargv[p + 1]);
    }
    bool launched = false;
    bool had_warning = false;

    while (net_waiting_for_launch)
    {
        if (net_client_received_wait_data)
        {
            const net_waitdata_t &wait = net_client_wait_data;
            // Watchers count too: with "-nodes 4", three players and one drone are enough. The
            // launched flag keeps later passes from repeating the request while the wait goes on.
            if (wait.is_controller && !launched &&
                (expected_nodes <= 0 || wait.num_players + wait.num_drones >= expected_nodes))
            {
                NET_CL_LaunchGame();
                launched = true;
            }
            if (!had_warning)
            {
                CheckData(&had_warning);
            }
        }

        if (net_client_connected)
        {
            NET_CL_Run();
        }
        else if (!server_initialized)
        {
            // With a server in this process the error is held back until that server has been
            // polled once more below.
            I_Error("Lost connection to server");
        }
        NET_SV_Run();
        // Also catches a connection that dropped during this pass's own polls.
        if (!net_client_connected)
        {
            I_Error("Lost connection to server");
        }
        // The polls above may have ended the wait; testing again avoids a last 100 ms sleep.
        if (net_waiting_for_launch)
        {
            I_Sleep(WAIT_STEP);
        }
    }
}
