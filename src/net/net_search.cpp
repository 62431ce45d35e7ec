// Server searches from the command line (see net_search.h).
// Depends on: the query layer, addresses, the fatal-error path, the
// game-mode tables.

#include "net_search.h"

#include <cstdarg>
#include <cstdio>

#include "d_iwad.h"
#include "i_system.h"
#include "net_io.h"
#include "net_query.h"
#include "net_sdl.h"

// The listing's header has been printed.
static bool printed_header = false;

// Short names of the games by mission; the first mission is named by its
// game mode.
static constexpr const char *mission_short_names[] = {
    nullptr, "zarn2", "qrb", "gravelon", "frux", "zolt", "velmoor", "mirel", "brevok",
};

const char *NET_GameShortName(int gamemode, int gamemission)
{
    if (gamemission == 0)
    {
        switch (gamemode)
        {
        case mode_shareware:
            return "swzarn";
        case mode_registered:
            return "regzarn";
        case mode_retail:
            return "sovzarn";
        default:
            return "zarn";
        }
    }
    if (gamemission < 0 ||
        gamemission >= static_cast<int>(sizeof(mission_short_names) / sizeof(mission_short_names[0])))
    {
        return "?";
    }
    return mission_short_names[gamemission];
}

// Prints and pads with spaces to the given width; wider text is left as it
// is.
static void FormattedPrintf(int columns, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

static void FormattedPrintf(int columns, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    int printed = vprintf(format, args);
    va_end(args);
    while (printed < columns)
    {
        putchar(' ');
        ++printed;
    }
}

static void PrintHeader()
{
    putchar('\n');
    FormattedPrintf(5, "Ping");
    FormattedPrintf(18, "Address");
    FormattedPrintf(8, "Players");
    puts("Description");
    for (int i = 0; i < 70; ++i)
    {
        putchar('=');
    }
    putchar('\n');
}

void NET_QueryPrintCallback(net_addr_t *addr, net_querydata_t *data, unsigned int ping, void *)
{
    if (!printed_header)
    {
        PrintHeader();
        printed_header = true;
    }
    FormattedPrintf(5, "%4i", static_cast<int>(ping));
    FormattedPrintf(22, "%s", NET_AddrToString(addr));
    // A server whose first player has not come yet takes as many players
    // as that player's game holds (four or eight): it cannot say how many.
    if (data->gamemode != mode_indetermined)
    {
        FormattedPrintf(4, "%i/%i ", data->num_players, data->max_players);
        printf("(%s) ", NET_GameShortName(data->gamemode, data->gamemission));
    }
    else
    {
        FormattedPrintf(4, "%i/? ", data->num_players);
        printf("(game not chosen yet) ");
    }
    if (data->server_state != 0)
    {
        printf("(game running) ");
    }
    printf("%s\n", data->description);
}

static int RespondedServers()
{
    int count = 0;
    for (int i = 0; i < num_targets; ++i)
    {
        count += targets[i].type == QUERY_TARGET_SERVER && targets[i].state == QUERY_TARGET_RESPONDED;
    }
    return count;
}

int NET_MasterQuery()
{
    NET_Query_Init();
    printed_header = false;
    net_addr_t *master = NET_Query_ResolveMaster();
    if (master == nullptr)
    {
        return -1;
    }
    net_query_target_t *target = GetTargetForAddr(master, true);
    target->type = QUERY_TARGET_MASTER;
    NET_ReleaseAddress(master);

    printf("\nSearching for servers on Internet ...");
    NET_Query_QueryLoop(NET_QueryPrintCallback, nullptr);
    const int found = RespondedServers();
    printf("\n%i server(s) found.\n", found);
    FreeTargets();
    return found;
}

int NET_LANQuery()
{
    NET_Query_Init();
    printed_header = false;
    net_query_target_t *broadcast = GetTargetForAddr(nullptr, true);
    broadcast->type = QUERY_TARGET_BROADCAST;

    printf("\nSearching for servers on local LAN ...");
    NET_Query_QueryLoop(NET_QueryPrintCallback, nullptr);
    const int found = RespondedServers();
    printf("\n%i server(s) found.\n", found);
    FreeTargets();
    return found;
}

int NET_QueryAddress(const char *address)
{
    NET_CheckAddressSwitch("-query", address);
    NET_Query_Init();
    printed_header = false;
    // The query context holds only this transport.
    net_addr_t *addr = net_query_module->ResolveAddress(address);
    if (addr == nullptr)
    {
        I_Error("NET_QueryAddress: Host '%s' not found!", address);
    }
    NET_ReferenceAddress(addr);
    // The target holds its own reference from here on.
    net_query_target_t *target = GetTargetForAddr(addr, true);
    NET_ReleaseAddress(addr);

    printf("\nQuerying '%s'...\n", address);
    NET_Query_QueryLoop(NET_Query_ExitCallback, nullptr);

    target = GetTargetForAddr(addr, false);
    if (target == nullptr || target->state != QUERY_TARGET_RESPONDED)
    {
        I_Error("No response from '%s'", address);
    }
    NET_QueryPrintCallback(addr, &target->data, target->ping, nullptr);
    FreeTargets();
    return 1;
}
