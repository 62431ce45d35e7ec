// The game server (see net_server.h).
//
// Slots are polled in order; player numbers follow the slot order of the
// clients present whenever they are assigned (before waiting data, at
// admission, launch and game start), and stay fixed once the game runs.
// The receive window holds every player's command for BACKUPTICS tics; a
// client's stream stops at the first tic for which another connected
// player's command is missing, so the whole game waits for it.
//
// Every peer's packet is checked before it is used; a bad one is logged
// and dropped. Answers to strangers (query answers and rejections) are
// limited in rate, so the server cannot be used to flood a third party.
// Depends on: packets, contexts and addresses, the debug log, reliable
// connections, the protocol records, the game tables, the UDP transport,
// the client (polled at shutdown), the query layer (master address), the
// timer, the command line.

#include "net_server.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "d_iwad.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_misc.h"
#include "net_client.h"
#include "net_common.h"
#include "net_io.h"
#include "net_loop.h"
#include "net_packet.h"
#include "net_public.h"
#include "net_query.h"
#include "net_sdl.h"
#include "net_structrw.h"

bool server_initialized = false;
bool registered_with_master = false;
bool got_master_response = false;

// Milliseconds: waiting data is repeated, lost commands asked for again,
// a silent player's stall broken, the registration refreshed, the master
// resolved afresh, and the shutdown given up after these.
const char *net_game_name = "Marlune Zarn 9.1";

static constexpr int WAITDATA_PERIOD = 1000;
static constexpr int RESEND_TIMEOUT = 300;
static constexpr int DEADLOCK_TIME = 1000;
static constexpr int MASTER_REFRESH_PERIOD = 30000;
static constexpr int MASTER_RESOLVE_PERIOD = 8 * 60 * 60 * 1000;
static constexpr int SHUTDOWN_TIMEOUT = 5000;
// How far a client's stream may run beyond the lowest acknowledged tic,
// and a lone player beyond the window.
static constexpr int MAX_ACK_LEAD = 40;
static constexpr int MAX_SOLO_LEAD = 10;
// Tics asked for at once when a player has gone silent.
static constexpr int DEADLOCK_RESEND_SPAN = 5;
// Answers to strangers per second, in all and to any one host: a flood
// from one host uses up its own share only, and the others still get
// their answers.
static constexpr int MAX_STRANGER_ANSWERS = 20;
static constexpr int MAX_ANSWERS_PER_HOST = 4;
// How long a client told why its game ends keeps its connection while the
// words are not yet acknowledged (in the background: the game is over).
static constexpr int TOLD_GRACE = NET_TOLD_GRACE;
// The player who runs this server in its own process is let go after the
// others it told, or this much later than its own grace: its process takes
// the server with it.
static constexpr int HOST_LAST_MARGIN = 1000;
// How long a shutting-down server waits for its players to have its
// reason before it says goodbye.
static constexpr int SHUTDOWN_NOTICE_GRACE = 1000;

struct net_client_t
{
    bool active;
    int32_t player_number;  // 0..7 for a player, -1 for a drone
    net_addr_t *addr;       // one reference held
    net_connection_t connection;
    int32_t waitdata_send_time;  // -1: never
    char *name;
    bool ready;                  // has sent GAMESTART
    bool launched;               // was connected at the launch, and has not left since
    bool played;                 // has sent a command of the game
    int32_t dropped_time;        // -1, or when it was told to leave (below)
    int32_t word_kind;           // -1, or its last word about a map change (net_word_t)
    int64_t word_tic;            // the tic of that map change, -1 none
    char word[256];              // the reason it gave (none for NET_WORD_HOLDS)
    int32_t connect_time;        // decides the controller
    int32_t gamedata_time;
    bool standing;               // the game stands on it (CheckSilentClients) ...
    int32_t standing_since;      // ... since then, with nothing it needs from it
    bool lowres_turn;
    int32_t send_tic;            // next tic to put into tic_queue
    net_tic_t tic_queue[BACKUPTICS];
    uint32_t acked_tic;          // every tic before it has reached the client
    int32_t max_players;
    bool drone;
    sha1_digest_t wad_sha1sum;
    sha1_digest_t deh_sha1sum;
    bool is_opalix;
    int32_t player_class;
};

// One player's command for one tic of the receive window.
struct recv_entry_t
{
    bool active;
    int32_t latency;
    int32_t resend_time;  // 0: never asked for again
    net_ticdiff_t diff;
};

static net_context_t *server_context = nullptr;
static net_client_t clients[MAXNETNODES];
static net_client_t *sv_players[NET_MAXPLAYERS];
static int server_state = NET_STATE_WAITING_LAUNCH;
static int sv_gamemode = mode_indetermined;
static int sv_gamemission = mission_none;
// The player limit of the game chosen (that of its first player's engine).
static int sv_max_players = NET_MAXPLAYERS;
static net_gamesettings_t sv_settings;
// The controller's valid settings have arrived since the launch.
static bool sv_settings_received;

static recv_entry_t recvwindow[BACKUPTICS][NET_MAXPLAYERS];
static uint32_t recvwindow_start;

static net_addr_t *master_server = nullptr;
static int32_t master_refresh_time;
static int32_t master_resolve_time;

// The tic of the map change whose words are being gathered, or -1; the
// last one decided, and whether every player lacked what it needed there
// and went on with the controller's data.
static int64_t round_tic = -1;
static int64_t decided_tic = -1;
static bool decided_all_lacked = false;

// Whom the game waits for (SendAwaitedNotes): the oldest tic still held
// and since when, and the last note sent to the clients.
static uint32_t awaited_window_start;
static int32_t awaited_window_time;
static int32_t awaited_note_time;
static bool awaited_noted;

static void ForgetAwaited()
{
    awaited_window_start = 0;
    awaited_window_time = I_GetTimeMS();
    awaited_noted = false;
}
// NET_SV_Shutdown has begun: the players are leaving because the server
// goes, not of their own accord, and nothing more is started or aborted.
static bool shutting_down = false;

const char *(*net_launch_check)(const net_gamesettings_t *settings, int num_players);

static int32_t stranger_window_start;
static int stranger_answers;
// The hosts answered in the current second and how often; no more hosts
// than answers fit.
struct stranger_host_t
{
    std::string host;
    int answers;
};
static stranger_host_t stranger_hosts[MAX_STRANGER_ANSWERS];
static int num_stranger_hosts;

static int32_t Elapsed(int32_t now, int32_t then)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

static int32_t Stamp(int32_t now)
{
    return now != 0 ? now : 1;
}

// ---- Derived values ----

// A client told to leave the game keeps its connection only until it has
// the reason: it no longer counts, and nobody's stream waits for it.
static bool ClientConnected(const net_client_t *client)
{
    return client->active && client->connection.state == NET_CONN_STATE_CONNECTED &&
           client->dropped_time < 0;
}

static int NumPlayers()
{
    int count = 0;
    for (const net_client_t *player : sv_players)
    {
        if (player != nullptr && ClientConnected(player))
            ++count;
    }
    return count;
}

static int NumDrones()
{
    int count = 0;
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client) && client.drone)
            ++count;
    }
    return count;
}

static int NumReadyPlayers()
{
    int count = 0;
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client) && !client.drone && client.ready)
            ++count;
    }
    return count;
}

static int NumClients()
{
    int count = 0;
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client))
            ++count;
    }
    return count;
}

// The first client's, else that of the game chosen (its last player's
// slot may still linger after its goodbye), else the most any game holds.
static int MaxPlayers()
{
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client))
            return client.max_players;
    }
    return sv_gamemode != mode_indetermined ? sv_max_players : NET_MAXPLAYERS;
}

static net_client_t *Controller()
{
    net_client_t *best = nullptr;
    for (net_client_t &client : clients)
    {
        if (ClientConnected(&client) && !client.drone &&
            (best == nullptr || Elapsed(client.connect_time, best->connect_time) < 0))
        {
            best = &client;
        }
    }
    return best;
}

static uint32_t LowestAck()
{
    bool any = false;
    uint32_t lowest = 0;
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client) && (!any || client.acked_tic < lowest))
        {
            lowest = client.acked_tic;
            any = true;
        }
    }
    return lowest;
}

static void AssignPlayers()
{
    int pl = 0;
    for (net_client_t &client : clients)
    {
        if (!ClientConnected(&client))
        {
            continue;
        }
        if (!client.drone && pl < NET_MAXPLAYERS)
        {
            sv_players[pl] = &client;
            client.player_number = pl;
            ++pl;
        }
        else
        {
            client.player_number = -1;
        }
    }
    for (; pl < NET_MAXPLAYERS; ++pl)
    {
        sv_players[pl] = nullptr;
    }
}

// ---- Sending ----

// The host part of an address text: every port of one host shares its
// budget.
static std::string HostOf(net_addr_t *addr)
{
    const std::string text = NET_AddrToString(addr);
    return text.substr(0, text.find(':'));
}

// Whether another answer may go to an address that has no connection.
static bool MayAnswerStranger(net_addr_t *addr)
{
    const int32_t now = I_GetTimeMS();
    if (Elapsed(now, stranger_window_start) >= 1000)
    {
        stranger_window_start = now;
        stranger_answers = 0;
        num_stranger_hosts = 0;
    }
    if (stranger_answers >= MAX_STRANGER_ANSWERS)
    {
        return false;
    }
    const std::string host = HostOf(addr);
    stranger_host_t *entry = nullptr;
    for (int i = 0; i < num_stranger_hosts; ++i)
    {
        if (stranger_hosts[i].host == host)
        {
            entry = &stranger_hosts[i];
            break;
        }
    }
    if (entry == nullptr)
    {
        // Never full: every entry stands for at least one answer.
        entry = &stranger_hosts[num_stranger_hosts++];
        entry->host = host;
        entry->answers = 0;
    }
    if (entry->answers >= MAX_ANSWERS_PER_HOST)
    {
        return false;
    }
    ++entry->answers;
    ++stranger_answers;
    return true;
}

static void SendReject(net_addr_t *addr, const char *reason)
{
    if (!MayAnswerStranger(addr))
    {
        return;
    }
    NET_Log("server: sending reject to %s", NET_AddrToString(addr));
    net_packet_t *packet = NET_NewPacket(10);
    NET_WriteInt16(packet, NET_PACKET_TYPE_REJECTED);
    NET_WriteString(packet, reason);
    NET_SendPacket(addr, packet);
    NET_FreePacket(packet);
}

static void SendConsoleMessage(net_client_t *client, const char *format, ...)
    __attribute__((format(printf, 2, 3)));

static void SendConsoleMessage(net_client_t *client, const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    net_packet_t *packet = NET_Conn_NewReliable(&client->connection,
                                                NET_PACKET_TYPE_CONSOLE_MESSAGE);
    NET_WriteString(packet, text);
}

static void TellEveryone(const char *text)
{
    for (net_client_t &client : clients)
    {
        if (ClientConnected(&client))
        {
            SendConsoleMessage(&client, "%s", text);
        }
    }
}

static void BroadcastMessage(const char *format, ...) __attribute__((format(printf, 1, 2)));

static void BroadcastMessage(const char *format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    vsnprintf(text, sizeof(text), format, args);
    va_end(args);

    TellEveryone(text);
    printf("%s\n", text);
}

// Where an address text lies, for what the waiting room shows of it.
enum addr_locality_t
{
    ADDR_LOCAL,
    ADDR_LAN,
    ADDR_REMOTE,
};

static addr_locality_t Locality(const char *text)
{
    if (strcmp(text, "local client") == 0 || strncmp(text, "127.", 4) == 0)
        return ADDR_LOCAL;
    if (strncmp(text, "10.", 3) == 0 || strncmp(text, "192.168.", 8) == 0)
        return ADDR_LAN;
    return ADDR_REMOTE;
}

static void SendWaitingData(net_client_t *client)
{
    AssignPlayers();

    net_waitdata_t wait;
    memset(&wait, 0, sizeof(wait));
    wait.num_players = NumPlayers();
    wait.num_drones = NumDrones();
    wait.ready_players = NumReadyPlayers();
    wait.max_players = MaxPlayers();
    net_client_t *controller = Controller();
    wait.is_controller = client == controller;
    wait.consoleplayer = client->player_number;

    const net_client_t *source = controller != nullptr ? controller : client;
    memcpy(wait.wad_sha1sum, source->wad_sha1sum, sizeof(sha1_digest_t));
    memcpy(wait.deh_sha1sum, source->deh_sha1sum, sizeof(sha1_digest_t));
    wait.is_opalix = source->is_opalix;

    char receiver_text[128];
    M_snprintf(receiver_text, sizeof(receiver_text), "%s", NET_AddrToString(client->addr));
    const bool receiver_remote = Locality(receiver_text) == ADDR_REMOTE;

    for (int i = 0; i < wait.num_players && i < NET_MAXPLAYERS; ++i)
    {
        const net_client_t *player = sv_players[i];
        if (player == nullptr)
        {
            continue;
        }
        M_snprintf(wait.player_names[i], sizeof(wait.player_names[i]), "%s", player->name);

        const char *shown = NET_AddrToString(player->addr);
        if (receiver_remote && player != client)
        {
            const addr_locality_t locality = Locality(shown);
            if (locality == ADDR_LAN)
                shown = "[LAN player]";
            else if (locality == ADDR_REMOTE)
                shown = "[address hidden]";
        }
        M_snprintf(wait.player_addrs[i], sizeof(wait.player_addrs[i]), "%s", shown);
    }

    net_packet_t *packet = NET_NewPacket(10);
    NET_WriteInt16(packet, NET_PACKET_TYPE_WAITING_DATA);
    NET_WriteWaitData(packet, &wait);
    NET_Conn_SendPacket(&client->connection, packet);
    NET_FreePacket(packet);
}

static net_client_t *HostSlot();

// ---- Admission ----

// The program that plays a mission, as its players start it.
static const char *ProgramName(int mission)
{
    switch (mission)
    {
    case mission_zarn:
    case mission_zarn2:
    case mission_qrb:
    case mission_gravelon:
    case mission_frux:
    case mission_zolt:
        return "marl-zarn";
    case mission_mirel:
        return "marl-mirel";
    default:
        return "another program";
    }
}

// The game a mission and mode stand for, by the name its players know.
static const char *GameName(int mission, int mode)
{
    switch (mission)
    {
    case mission_zarn:
        return mode == mode_shareware ? "Zarn (shareware)" : mode == mode_registered ? "Zarn (registered)" : "Zarn";
    case mission_zarn2:
        return "Zarn 2";
    case mission_qrb:
        return "QRB";
    case mission_gravelon:
        return "Gravelon Experiment";
    case mission_frux:
        return "Frux Quest";
    case mission_zolt:
        return "Zolt";
    case mission_velmoor:
        return "Velmoor";
    case mission_mirel:
        return "Mirel";
    case mission_brevok:
        return "Brevok";
    default:
        return "an unknown game";
    }
}

// Why a newcomer with another game than the server's is refused: the
// programs when they differ, else the games.
static void MismatchText(char *text, size_t size, int server_mission, int server_mode, int mission, int mode)
{
    const char *server_program = ProgramName(server_mission);
    const char *program = ProgramName(mission);
    if (strcmp(server_program, program) != 0)
    {
        M_snprintf(text, size, "Game mismatch: the server runs %s; this is %s.", server_program, program);
        return;
    }
    M_snprintf(text, size, "Game mismatch: the server plays %s; this plays %s.", GameName(server_mission, server_mode),
               GameName(mission, mode));
}

// A slot that is given up: its name, address and queued messages go.
static void ReleaseSlot(net_client_t *client)
{
    client->active = false;
    free(client->name);
    client->name = nullptr;
    NET_Conn_FreeQueue(&client->connection);
    NET_ReleaseAddress(client->addr);
    client->addr = nullptr;
}

static void InitClientSlot(net_client_t *client, net_addr_t *addr, int protocol,
                           const net_connect_data_t *data, const char *name)
{
    client->active = true;
    client->connect_time = I_GetTimeMS();
    NET_Conn_InitServer(&client->connection, addr, protocol);
    client->addr = addr;
    NET_ReferenceAddress(addr);
    client->waitdata_send_time = -1;
    client->send_tic = 0;
    client->acked_tic = 0;
    client->ready = false;
    client->launched = false;
    client->played = false;
    client->dropped_time = -1;
    client->word_kind = -1;
    client->word_tic = -1;
    client->word[0] = '\0';
    client->gamedata_time = 0;
    client->standing = false;
    memset(client->tic_queue, 0, sizeof(client->tic_queue));
    for (net_tic_t &tic : client->tic_queue)
    {
        tic.seq = -1;
    }
    NET_Log("server: initialized new client from %s", NET_AddrToString(addr));

    memcpy(client->wad_sha1sum, data->wad_sha1sum, sizeof(sha1_digest_t));
    memcpy(client->deh_sha1sum, data->deh_sha1sum, sizeof(sha1_digest_t));
    client->is_opalix = data->is_opalix != 0;
    client->max_players = data->max_players;
    client->name = M_StringDuplicate(name);
    client->lowres_turn = data->lowres_turn != 0;
    client->drone = data->drone != 0;
    client->player_class = data->player_class;
    client->player_number = -1;
}

static void ParseSYN(net_packet_t *packet, net_client_t *client, net_addr_t *addr)
{
    NET_Log("server: processing SYN packet");

    unsigned int magic;
    if (!NET_ReadInt32(packet, &magic))
    {
        NET_Log("server: error: no magic number for SYN");
        return;
    }
    if (magic == NET_OLD_MAGIC_NUMBER)
    {
        NET_Log("server: error: client using old magic number: %u", magic);
        char reason[256];
        M_snprintf(reason, sizeof(reason),
                   "You are using an old client version that is not supported by this "
                   "server. This server is running %s.",
                   NET_VERSION);
        SendReject(addr, reason);
        return;
    }
    if (magic != NET_MAGIC_NUMBER)
    {
        NET_Log("server: error: wrong magic number: %u", magic);
        return;
    }

    const char *client_version = NET_ReadSafeString(packet);
    if (client_version == nullptr)
    {
        NET_Log("server: error: no version from client");
        return;
    }
    const int protocol = NET_ReadProtocolList(packet);
    if (protocol == NET_PROTOCOL_UNKNOWN)
    {
        char reason[256];
        M_snprintf(reason, sizeof(reason),
                   "Version mismatch: server version is: %s; client is: %s. No common "
                   "compatible protocol could be negotiated.",
                   NET_VERSION, client_version);
        SendReject(addr, reason);
        NET_Log("server: error: no common protocol");
        return;
    }

    net_connect_data_t data;
    if (!NET_ReadConnectData(packet, &data))
    {
        NET_Log("server: error: failed to read connect data");
        return;
    }
    // The player class indexes the game's class tables: only its three.
    if (!D_ModeMissionValid(static_cast<gamemission_t>(data.gamemission),
                            static_cast<gamemode_t>(data.gamemode)) ||
        data.max_players > NET_MAXPLAYERS || data.player_class < 0 || data.player_class > 2)
    {
        NET_Log("server: error: invalid connect data, max_players=%d, gamemission=%d, "
                "gamemode=%d",
                data.max_players, data.gamemission, data.gamemode);
        return;
    }

    const char *name = NET_ReadSafeString(packet);
    if (name == nullptr)
    {
        NET_Log("server: error: failed to read player name");
        return;
    }

    // A client admitted already repeats its request while the reply is on
    // its way: it must not be refused (as full, or as late) for it.
    if (client != nullptr && client->active &&
        client->connection.state != NET_CONN_STATE_DISCONNECTED)
    {
        NET_Log("server: client is already initialized (duplicate SYN?)");
        return;
    }

    // A host whose game has ended is leaving, and its server with it.
    const net_client_t *host = HostSlot();
    if (server_state != NET_STATE_WAITING_LAUNCH || (host != nullptr && host->dropped_time >= 0))
    {
        NET_Log("server: error: not in waiting launch state, server_state=%d", server_state);
        SendReject(addr, "Server is not currently accepting connections");
        return;
    }

    AssignPlayers();
    const int num_players = NumPlayers();
    const int max_players = MaxPlayers();
    if ((!data.drone && num_players >= max_players) || NumClients() >= MAXNETNODES)
    {
        NET_Log("server: no more players, num_players=%d, max=%d", num_players, max_players);
        SendReject(addr, "Server is full!");
        return;
    }

    // Watchers left waiting keep the game they came for.
    if (sv_gamemode == mode_indetermined && !data.drone)
    {
        sv_gamemode = data.gamemode;
        sv_gamemission = data.gamemission;
        sv_max_players = data.max_players;
        NET_Log("server: new game, mode=%d, mission=%d", sv_gamemode, sv_gamemission);
    }

    if (data.gamemode != sv_gamemode || data.gamemission != sv_gamemission)
    {
        char reason[128];
        NET_Log("server: wrong mode/mission, %d != %d || %d != %d", data.gamemode, sv_gamemode,
                data.gamemission, sv_gamemission);
        MismatchText(reason, sizeof(reason), sv_gamemission, sv_gamemode, data.gamemission, data.gamemode);
        SendReject(addr, reason);
        return;
    }

    if (client != nullptr)
    {
        // Its earlier connection has closed: the slot is taken afresh.
        ReleaseSlot(client);
        client = nullptr;
    }
    for (net_client_t &slot : clients)
    {
        if (!slot.active)
        {
            client = &slot;
            break;
        }
    }
    if (client == nullptr)
    {
        return;
    }

    InitClientSlot(client, addr, protocol, &data, name);

    net_packet_t *reply = NET_Conn_NewReliable(&client->connection, NET_PACKET_TYPE_SYN);
    NET_WriteString(reply, NET_VERSION);
    NET_WriteProtocol(reply, protocol);
}

static void SendQueryResponse(net_addr_t *addr)
{
    if (!MayAnswerStranger(addr))
    {
        return;
    }
    NET_Log("server: sending query response to %s", NET_AddrToString(addr));

    // Player numbers are fixed once a game is launched: a query must not
    // move the players still in it onto the numbers of those who left.
    if (server_state == NET_STATE_WAITING_LAUNCH)
    {
        AssignPlayers();
    }
    net_querydata_t query;
    query.version = net_game_name;
    query.server_state = server_state;
    query.num_players = NumPlayers();
    // Before the first player has chosen the game the answer says so
    // (game mode 4), and the limit is the most any game holds: the game
    // chosen sets the one that counts (four or eight).
    query.max_players = MaxPlayers();
    query.gamemode = sv_gamemode;
    query.gamemission = sv_gamemission;
    const int p = M_CheckParmWithArgs("-servername", 1);
    query.description = p > 0 ? myargv[p + 1] : "Unnamed server";
    query.protocol = NET_PROTOCOL_QUORBELLE_ZARN_0;

    net_packet_t *packet = NET_NewPacket(64);
    NET_WriteInt16(packet, NET_PACKET_TYPE_QUERY_RESPONSE);
    NET_WriteQueryData(packet, &query);
    NET_SendPacket(addr, packet);
    NET_FreePacket(packet);
}

// ---- Game start ----

const char *NET_ExtraticsProblem(int extratics)
{
    static_assert(NET_MAX_EXTRATICS == 64, "the text below names the bound");
    if (extratics < 0 || extratics > NET_MAX_EXTRATICS)
        return "the extra tics lie outside 0 to 64 (repeats further back do not fit the "
               "8-bit tic numbers)";
    return nullptr;
}

const char *NET_SV_CheckSettings(int gamemode, int gamemission, const net_gamesettings_t *s)
{
    if (s->ticdup < 1)
        return "the tic duplication is below 1";
    if (NET_ExtraticsProblem(s->extratics) != nullptr)
        return NET_ExtraticsProblem(s->extratics);
    if (s->deathmatch < 0 || s->deathmatch > 3)
        return "the deathmatch mode lies outside 0 to 3";
    if (s->skill < -1 || s->skill > 4)
        return "the skill lies outside the game's skills";
    if (!D_GameVersionValid(static_cast<gamemission_t>(gamemission),
                            static_cast<gameversion_t>(s->gameversion)))
        return "the emulated version does not belong to this game";
    if (!D_EpisodeMapValid(static_cast<gamemission_t>(gamemission),
                           static_cast<gamemode_t>(gamemode), s->episode, s->map))
        return "the episode or map does not exist in this game";
    return nullptr;
}

bool NET_StartAbortedText(const char *text)
{
    // Every message that ends a start begins so (see the broadcasts below).
    static constexpr char ABORTED[] = "Game startup aborted";
    return strncmp(text, ABORTED, sizeof(ABORTED) - 1) == 0;
}

bool NET_ServerGoneText(const char *text)
{
    // The words AnnounceShutdown sends to a player whose game has begun.
    static constexpr char HOST[] = "The host '";
    static constexpr char SERVER[] = "The server shut down";
    return strncmp(text, HOST, sizeof(HOST) - 1) == 0 || strncmp(text, SERVER, sizeof(SERVER) - 1) == 0;
}

static void ForgetWord(net_client_t *client)
{
    client->word_kind = -1;
    client->word_tic = -1;
    client->word[0] = '\0';
}

static void ForgetWords()
{
    round_tic = -1;
    decided_tic = -1;
    decided_all_lacked = false;
    for (net_client_t &client : clients)
    {
        ForgetWord(&client);
    }
}

// Clients told why they leave are let go once they have the words (see
// RunClient); the others are sent their goodbye at once.
static void EndGame()
{
    server_state = NET_STATE_WAITING_LAUNCH;
    sv_gamemode = mode_indetermined;
    sv_settings_received = false;
    ForgetWords();
    for (net_client_t &client : clients)
    {
        if (client.active && client.dropped_time < 0)
        {
            NET_Conn_Disconnect(&client.connection);
        }
    }
}

// Ends the start, or the game, for everyone: each client still in it has
// been told why, and is let go once it has the words (or after its
// grace), in the background. The server is open for new players at once.
static void EndForEveryone()
{
    const int32_t now = Stamp(I_GetTimeMS());
    for (net_client_t &client : clients)
    {
        if (ClientConnected(&client))
        {
            client.dropped_time = now;
        }
    }
    EndGame();
}

// A player who was launched and is no longer connected, whichever way it
// left (a clean disconnect, a time-out, its engine giving up), aborts the
// start: the game would otherwise start without it, or without the
// controller's settings. Its connection lingers some seconds before the
// slot is freed, so the leaving is seen here, not when the slot goes.
// True when the start has been aborted.
static bool StartAbandoned()
{
    for (net_client_t &client : clients)
    {
        if (server_state == NET_STATE_WAITING_START && client.active && client.launched && !client.drone &&
            !ClientConnected(&client))
        {
            client.launched = false;
            BroadcastMessage("Game startup aborted because player '%s' disconnected.", client.name);
            EndForEveryone();
            return true;
        }
    }
    return false;
}

static void CheckStartGame()
{
    if (StartAbandoned())
    {
        return;
    }
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client) && !client.ready)
        {
            NET_Log("server: not all clients ready to start yet");
            return;
        }
    }
    if (!sv_settings_received)
    {
        NET_Log("server: no settings from the controller yet");
        return;
    }
    NET_Log("server: all clients ready, starting game");

    AssignPlayers();

    sv_settings.lowres_turn = 0;
    for (const net_client_t *player : sv_players)
    {
        if (player != nullptr && player->lowres_turn)
            sv_settings.lowres_turn = 1;
    }
    sv_settings.num_players = NumPlayers();
    for (int i = 0; i < NET_MAXPLAYERS; ++i)
    {
        sv_settings.player_classes[i] = sv_players[i] != nullptr ? sv_players[i]->player_class : 0;
    }

    const int32_t now = I_GetTimeMS();
    for (net_client_t &client : clients)
    {
        if (!ClientConnected(&client))
        {
            continue;
        }
        client.gamedata_time = now;
        client.standing = false;
        net_gamesettings_t settings = sv_settings;
        settings.consoleplayer = client.player_number;
        net_packet_t *packet = NET_Conn_NewReliable(&client.connection, NET_PACKET_TYPE_GAMESTART);
        NET_WriteSettings(packet, &settings);
    }

    NET_Log("server: beginning game state");
    server_state = NET_STATE_IN_GAME;
    memset(recvwindow, 0, sizeof(recvwindow));
    recvwindow_start = 0;
    ForgetWords();
    ForgetAwaited();
}

static void ParseGameStart(net_packet_t *packet, net_client_t *client)
{
    NET_Log("server: processing game start packet");
    if (server_state != NET_STATE_WAITING_START)
    {
        NET_Log("server: error: not in waiting start state, server_state=%d", server_state);
        return;
    }

    if (client == Controller())
    {
        net_gamesettings_t settings;
        memset(&settings, 0, sizeof(settings));
        if (!NET_ReadSettings(packet, &settings))
        {
            NET_Log("server: error: no settings from controller");
            return;
        }
        const char *refusal = NET_SV_CheckSettings(sv_gamemode, sv_gamemission, &settings);
        if (refusal == nullptr && net_launch_check != nullptr)
        {
            // No admissions while waiting for the start: the players
            // counted now are the players of the game.
            AssignPlayers();
            refusal = net_launch_check(&settings, NumPlayers());
        }
        if (refusal != nullptr)
        {
            // Nobody could start: tell everyone why, then end the start
            // once the message has had time to arrive. The host whose own
            // settings are refused ends with the reason as its fatal
            // error: this process does not print it a second time.
            NET_Log("server: error: invalid game settings");
            char text[400];
            M_snprintf(text, sizeof(text),
                       "Game startup aborted: the server refused the controller's game settings (%s).",
                       refusal);
            TellEveryone(text);
            if (client != HostSlot())
            {
                printf("%s\n", text);
            }
            EndForEveryone();
            return;
        }
        sv_settings = settings;
        sv_settings_received = true;
    }

    client->ready = true;
    CheckStartGame();

    for (net_client_t &other : clients)
    {
        if (ClientConnected(&other) && other.ready)
        {
            SendWaitingData(&other);
        }
    }
}

// The answer to a client that lacks what the game needs next: an empty
// text lets it go on; any other is the reason it ends with.
static void Answer(net_client_t *client, const char *text)
{
    net_packet_t *answer = NET_Conn_NewReliable(&client->connection, NET_PACKET_TYPE_REJECTED);
    NET_WriteString(answer, text);
}

// Takes a client out of the game with its reason, said to it first: the
// others' streams stop waiting for it at once, and its connection closes
// once it has the reason (or after a grace period).
static void DropFromGame(net_client_t *client, const char *reason)
{
    Answer(client, reason);
    client->dropped_time = Stamp(I_GetTimeMS());
}

// Tells the others and the operator that a client has left the game.
static void TellLeft(net_client_t *client, const char *reason)
{
    char text[300];
    M_snprintf(text, sizeof(text), "%s '%s' left the game: %.200s.", client->drone ? "Watcher" : "Player",
               client->name, reason);
    for (net_client_t &other : clients)
    {
        if (&other != client && ClientConnected(&other))
        {
            SendConsoleMessage(&other, "%s", text);
        }
    }
    printf("%s\n", text);
}

static bool SameData(const net_client_t *a, const net_client_t *b)
{
    return memcmp(a->wad_sha1sum, b->wad_sha1sum, sizeof(sha1_digest_t)) == 0;
}

// Whether the client has said what its data made of the map change at
// tic: it said so there, or it has said a word of a later one (it went
// on past this one).
static bool HasSpoken(const net_client_t *client, int64_t tic)
{
    return client->word_kind >= 0 && client->word_tic >= tic;
}

// Whether the client said at that map change that its data lacks what
// the game needed there.
static bool Lacks(const net_client_t *client, int64_t tic)
{
    return client->word_kind >= 0 && client->word_kind != NET_WORD_HOLDS && client->word_tic == tic;
}

// Whether some player still in the game has not yet said its word about
// the map change being decided. Its word is waited for until its link is
// taken for lost (the connection's time-out), when it no longer counts,
// as a player who left. Watchers are asked too, but never waited for: a
// watcher never decides the players' game.
static bool WordsAwaited()
{
    for (const net_client_t &client : clients)
    {
        if (ClientConnected(&client) && !client.drone && !HasSpoken(&client, round_tic))
        {
            return true;
        }
    }
    return false;
}

// Gathers the words of the map change at tic: every client still in the
// game that has not said its own is asked for it.
static void OpenRound(int64_t tic)
{
    round_tic = tic;
    for (net_client_t &client : clients)
    {
        if (ClientConnected(&client) && !HasSpoken(&client, tic))
        {
            net_packet_t *ask = NET_Conn_NewReliable(&client.connection, NET_PACKET_TYPE_ASK_WORD);
            NET_WriteInt32(ask, static_cast<uint32_t>(tic));
        }
    }
}

// Takes a client out of the game with its reason, and tells the others.
static void Leaves(net_client_t *client, const char *reason)
{
    TellLeft(client, reason);
    DropFromGame(client, reason);
}

// The game ends for everyone, with one reason that names the controller:
// each is told it as its verdict, which ends its game with those words
// (so they come once, not also as a message). The operator reads them
// here, unless the host who plays here reads them as its own fatal error.
static void ControllerCannotGoOn(const net_client_t *controller, const char *word)
{
    char text[400];
    M_snprintf(text, sizeof(text), "Game ended: the controller '%s' cannot go on: %.200s.", controller->name, word);
    if (HostSlot() == nullptr)
    {
        printf("%s\n", text);
    }
    for (net_client_t &other : clients)
    {
        if (ClientConnected(&other))
        {
            Answer(&other, text);
        }
    }
    EndForEveryone();
}

// Every player still in the game has said what its data made of the map
// change at tic (players who did not answer until their links were lost
// no longer count); a watcher that said nothing held what it needed. The
// server decides for everyone at once, so that the same data always gives
// the same outcome whichever word came first or late, and watchers never
// decide the players' game:
// - some players hold it: when the controller lacks it, the players who
//   hold it would go on without the controller, in another game than the
//   rest; the game ends for everyone with one reason naming the
//   controller. Otherwise each client that lacks it leaves with its
//   reason, and the others play on;
// - every player lacks it: when the controller's data cannot go on with
//   the game at all, no player can (those of other data would play on
//   without the controller): the game ends for everyone. Otherwise those
//   whose data is the controller's go on together (a speaker among them is
//   told so); each other player leaves with its reason, and so does each
//   watcher whose data is not theirs (one that said nothing because its
//   data holds it is told that its data differs from the players');
// - only watchers lack it: each of them leaves with its reason.
static void DecideWords(int64_t tic)
{
    // Who lacks it, and why, as the clients stand before anyone is taken
    // out.
    const char *words[MAXNETNODES] = {};
    bool player_lacks = false;
    bool player_holds = false;
    for (int i = 0; i < MAXNETNODES; ++i)
    {
        const net_client_t &client = clients[i];
        if (!ClientConnected(&client))
        {
            continue;
        }
        const bool lacks = Lacks(&client, tic);
        words[i] = lacks ? client.word : nullptr;
        if (!client.drone)
        {
            player_lacks = player_lacks || lacks;
            player_holds = player_holds || !lacks;
        }
    }
    net_client_t *controller = Controller();
    const char *controller_word = controller != nullptr ? words[controller - clients] : nullptr;
    decided_all_lacked = false;

    if (player_lacks && player_holds && controller_word != nullptr)
    {
        ControllerCannotGoOn(controller, controller_word);
        return;
    }

    if (!player_lacks || player_holds)
    {
        for (int i = 0; i < MAXNETNODES; ++i)
        {
            if (words[i] != nullptr)
            {
                Leaves(&clients[i], words[i]);
            }
        }
        return;
    }

    // Every player lacks it.
    if (controller->word_kind == NET_WORD_CANNOT_GO_ON)
    {
        ControllerCannotGoOn(controller, controller_word);
        return;
    }
    const char *theirs = controller_word;
    NET_Log("server: every player lacks it: %s", theirs);
    decided_all_lacked = true;
    for (int i = 0; i < MAXNETNODES; ++i)
    {
        net_client_t &client = clients[i];
        if (!ClientConnected(&client))
        {
            continue;
        }
        const bool theirs_too = SameData(&client, controller);
        if (words[i] != nullptr)
        {
            if (theirs_too && client.word_kind == NET_WORD_LACKS)
            {
                Answer(&client, "");
            }
            else
            {
                Leaves(&client, words[i]);
            }
        }
        else if (!theirs_too)
        {
            char left[400];
            char told[400];
            M_snprintf(left, sizeof(left), "its data differs from the players' (theirs: %.200s)", theirs);
            M_snprintf(told, sizeof(told), "This watcher's data differs from the players' (theirs: %.200s).",
                       theirs);
            // Told its own account; the others hear why it left.
            TellLeft(&client, left);
            DropFromGame(&client, told);
        }
    }
}

// Once every player's word of the map change being decided is in, the
// server decides, forgets those words and goes on to a later map change
// that some word is already about.
static void CheckWords()
{
    while (server_state == NET_STATE_IN_GAME && round_tic >= 0 && !WordsAwaited())
    {
        const int64_t tic = round_tic;
        DecideWords(tic);
        if (server_state != NET_STATE_IN_GAME)
        {
            return;
        }
        decided_tic = tic;
        round_tic = -1;
        int64_t next = -1;
        for (net_client_t &client : clients)
        {
            if (client.word_tic <= tic)
            {
                ForgetWord(&client);
            }
            else if (ClientConnected(&client) && Lacks(&client, client.word_tic) &&
                     (next < 0 || client.word_tic < next))
            {
                next = client.word_tic;
            }
        }
        if (next >= 0)
        {
            OpenRound(next);
        }
    }
}

// A word of a map change already decided without it (a watcher's, which
// was not waited for): the watcher goes on when the players lacked the
// same there and went on with its data, and leaves otherwise.
static void LateWord(net_client_t *client, const char *reason, unsigned kind, int64_t tic)
{
    const net_client_t *controller = Controller();
    if (tic == decided_tic && decided_all_lacked && kind == NET_WORD_LACKS && controller != nullptr &&
        SameData(client, controller))
    {
        Answer(client, "");
        return;
    }
    Leaves(client, reason);
}

// A client in a game says what its data made of the map change at tic: it
// lacks what the game needed there (the next map), or (asked) it went on.
// The words of one map change are decided together.
static void NoteWord(net_client_t *client, const char *reason, unsigned kind, int64_t tic)
{
    NET_Log("server: %s, map change at tic %d: %s", NET_AddrToString(client->addr), static_cast<int>(tic),
            kind == NET_WORD_HOLDS ? "went on" : reason);
    if (kind == NET_WORD_HOLDS)
    {
        // Only the answer to what is being asked counts.
        if (round_tic >= 0 && tic >= round_tic && !HasSpoken(client, round_tic))
        {
            client->word_kind = static_cast<int32_t>(kind);
            client->word_tic = tic;
            client->word[0] = '\0';
            CheckWords();
        }
        return;
    }
    // What goes to the others names no folder of this player's.
    const std::string said = NET_PublicPeerText(reason);
    if (tic <= decided_tic || (round_tic >= 0 && tic < round_tic))
    {
        LateWord(client, said.c_str(), kind, tic);
        return;
    }
    client->word_kind = static_cast<int32_t>(kind);
    client->word_tic = tic;
    M_snprintf(client->word, sizeof(client->word), "%s", said.c_str());
    if (round_tic < 0)
    {
        OpenRound(tic);
    }
    CheckWords();
}

// A player whose own data cannot start the game the server has started
// (its first map is missing) says why before it sends any command, and
// leaves. Nobody can have played yet: every stream waits for its first
// command. The start ends for everyone with the reason, naming the player.
// A drone's refusal is not one: the game goes on without the watcher. Once
// the player has played, the same message is its word about a map change.
static void ParseStartRefusal(net_packet_t *packet, net_client_t *client)
{
    NET_Log("server: processing start refusal");
    const char *text = NET_ReadSafeString(packet);
    if (text == nullptr)
    {
        NET_Log("server: error: start refusal without a reason");
        return;
    }
    const std::string reason = text;
    unsigned kind = NET_WORD_LACKS;
    unsigned tic = 0;
    const bool placed = NET_ReadInt8(packet, &kind) && NET_ReadInt32(packet, &tic) && kind <= NET_WORD_HOLDS;
    // One told to leave has had its answer.
    if (client->dropped_time >= 0)
    {
        return;
    }
    if (server_state == NET_STATE_IN_GAME && (client->played || client->drone || kind == NET_WORD_HOLDS))
    {
        // A word that names no map change cannot be weighed with the others.
        if (!placed)
        {
            NET_Log("server: error: a word without its map change");
            return;
        }
        NoteWord(client, reason.c_str(), kind, tic);
        return;
    }
    const bool starting = server_state == NET_STATE_WAITING_START ||
                          (server_state == NET_STATE_IN_GAME && !client->played);
    if (!starting || client->drone || !client->launched || kind == NET_WORD_HOLDS)
    {
        NET_Log("server: error: start refusal out of place, server_state=%d", server_state);
        return;
    }
    client->launched = false;
    BroadcastMessage("Game startup aborted: player '%s' cannot start the game: %.200s.", client->name,
                     NET_PublicPeerText(reason.c_str()).c_str());
    EndForEveryone();
}

static void ParseLaunch(net_client_t *client)
{
    NET_Log("server: processing launch packet");
    net_client_t *controller = Controller();
    if (client != controller)
    {
        NET_Log("server: error: this client isn't the controller, %d != %d",
                client->player_number, controller != nullptr ? controller->player_number : -1);
        return;
    }
    if (server_state != NET_STATE_WAITING_LAUNCH)
    {
        NET_Log("server: error: not in waiting launch state, state=%d", server_state);
        return;
    }

    NET_Log("server: sending launch to all clients");
    AssignPlayers();
    const int num_players = NumPlayers();
    sv_settings_received = false;
    for (net_client_t &other : clients)
    {
        other.launched = ClientConnected(&other);
        if (other.launched)
        {
            net_packet_t *packet = NET_Conn_NewReliable(&other.connection, NET_PACKET_TYPE_LAUNCH);
            NET_WriteInt8(packet, static_cast<unsigned>(num_players));
        }
    }
    server_state = NET_STATE_WAITING_START;
}

// ---- Tic exchange ----

static void SendTics(net_client_t *client, uint32_t start, uint32_t end)
{
    const int64_t first = start;
    const int64_t last = end;
    if (last < first || last - first >= BACKUPTICS)
    {
        return;
    }
    // Every range asked for is checked against the queue first; this is
    // the last guard against sending another tic in a tic's place.
    for (int64_t tic = first; tic <= last; ++tic)
    {
        if (client->tic_queue[tic % BACKUPTICS].seq != tic)
        {
            NET_Log("server: error: wanted to send %d, but %d is in its place",
                    static_cast<int>(tic), client->tic_queue[tic % BACKUPTICS].seq);
            return;
        }
    }

    net_packet_t *packet = NET_NewPacket(500);
    NET_WriteInt16(packet, NET_PACKET_TYPE_GAMEDATA);
    NET_WriteInt8(packet, start & 0xFF);
    NET_WriteInt8(packet, static_cast<unsigned>(last - first + 1));
    for (int64_t tic = first; tic <= last; ++tic)
    {
        NET_WriteFullTiccmd(packet, &client->tic_queue[tic % BACKUPTICS],
                            sv_settings.lowres_turn != 0);
    }
    NET_Conn_SendPacket(&client->connection, packet);
    NET_FreePacket(packet);
}

static void SendResendRequest(net_client_t *client, uint32_t start, uint32_t end)
{
    NET_Log("server: send resend to %s for tics %u-%u", NET_AddrToString(client->addr), start, end);

    net_packet_t *packet = NET_NewPacket(20);
    NET_WriteInt16(packet, NET_PACKET_TYPE_GAMEDATA_RESEND);
    NET_WriteInt32(packet, start);
    NET_WriteInt8(packet, (end - start + 1) & 0xFF);
    NET_Conn_SendPacket(&client->connection, packet);
    NET_FreePacket(packet);

    const int32_t now = Stamp(I_GetTimeMS());
    const int player = client->player_number;
    if (player < 0 || player >= NET_MAXPLAYERS)
    {
        return;
    }
    for (int64_t tic = start; tic <= static_cast<int64_t>(end); ++tic)
    {
        const int64_t row = tic - recvwindow_start;
        if (row >= 0 && row < BACKUPTICS)
        {
            recvwindow[row][player].resend_time = now;
        }
    }
}

static void RaiseAck(net_client_t *client, int ack)
{
    if (ack > 0 && static_cast<uint32_t>(ack) > client->acked_tic)
    {
        NET_Log("server: acknowledged up to %d", ack);
        client->acked_tic = static_cast<uint32_t>(ack);
        client->standing = false;
    }
}

static void ParseGameData(net_packet_t *packet, net_client_t *client)
{
    if (server_state != NET_STATE_IN_GAME)
    {
        NET_Log("server: error: not in game state: server_state=%d", server_state);
        return;
    }
    const int player = client->player_number;
    if (client->drone || player < 0 || player >= NET_MAXPLAYERS)
    {
        NET_Log("server: error: game data from a drone?");
        return;
    }

    unsigned int low_ack;
    unsigned int low_seq;
    unsigned int num_tics;
    if (!NET_ReadInt8(packet, &low_ack) || !NET_ReadInt8(packet, &low_seq) ||
        !NET_ReadInt8(packet, &num_tics))
    {
        NET_Log("server: error: failed to read header");
        return;
    }
    NET_Log("server: got game data, seq=%u, num_tics=%u, ackseq=%u", low_seq, num_tics, low_ack);

    const int ack = NET_ExpandTicNum(static_cast<int>(recvwindow_start), low_ack);
    const int seq = NET_ExpandTicNum(static_cast<int>(recvwindow_start), low_seq);

    for (unsigned int i = 0; i < num_tics; ++i)
    {
        int latency;
        net_ticdiff_t diff;
        if (!NET_ReadSInt16(packet, &latency) ||
            !NET_ReadTiccmdDiff(packet, &diff, sv_settings.lowres_turn != 0))
        {
            return;
        }
        const int64_t row = static_cast<int64_t>(seq) + i - recvwindow_start;
        if (row < 0 || row >= BACKUPTICS)
        {
            continue;
        }
        recv_entry_t &entry = recvwindow[row][player];
        if (!entry.active)
        {
            client->standing = false;
        }
        entry.active = true;
        entry.latency = latency;
        entry.diff = diff;
        client->gamedata_time = I_GetTimeMS();
        client->played = true;
        NET_Log("server: stored tic %u for player %d", static_cast<unsigned>(seq + i), player);
    }

    RaiseAck(client, ack);

    // Commands from further ahead: those missing before them were lost.
    int64_t resend_end = static_cast<int64_t>(seq) - recvwindow_start;
    if (resend_end <= 0)
    {
        return;
    }
    if (resend_end > BACKUPTICS - 1)
    {
        resend_end = BACKUPTICS - 1;
    }
    int64_t resend_start = resend_end - 1;
    while (resend_start >= 0 && !recvwindow[resend_start][player].active &&
           recvwindow[resend_start][player].resend_time == 0)
    {
        --resend_start;
    }
    ++resend_start;
    if (resend_start < resend_end)
    {
        NET_Log("server: request resend for %u-%u before %d",
                recvwindow_start + static_cast<uint32_t>(resend_start),
                recvwindow_start + static_cast<uint32_t>(resend_end - 1), seq);
        SendResendRequest(client, recvwindow_start + static_cast<uint32_t>(resend_start),
                          recvwindow_start + static_cast<uint32_t>(resend_end - 1));
    }
}

static void ParseGameDataAck(net_packet_t *packet, net_client_t *client)
{
    NET_Log("server: processing game data ack packet");
    if (server_state != NET_STATE_IN_GAME)
    {
        NET_Log("server: error: not in game state, server_state=%d", server_state);
        return;
    }
    unsigned int low_ack;
    if (!NET_ReadInt8(packet, &low_ack))
    {
        NET_Log("server: error: missing acknowledgement field");
        return;
    }
    RaiseAck(client, NET_ExpandTicNum(static_cast<int>(recvwindow_start), low_ack));
}

static void ParseResendRequest(net_packet_t *packet, net_client_t *client)
{
    NET_Log("server: processing resend request");
    unsigned int start;
    unsigned int count;
    if (!NET_ReadInt32(packet, &start) || !NET_ReadInt8(packet, &count))
    {
        NET_Log("server: error: missing fields for resend");
        return;
    }
    // Only tics already built for this client: never past send_tic, never
    // an unused queue entry, and a count of 0 asks for nothing.
    const int64_t first = start;
    const int64_t last = first + count - 1;
    if (count == 0 || last >= client->send_tic)
    {
        NET_Log("server: error: don't have tic %u any more, can't resend", start);
        return;
    }
    for (int64_t tic = first; tic <= last; ++tic)
    {
        if (client->tic_queue[tic % BACKUPTICS].seq != tic)
        {
            NET_Log("server: error: don't have tic %d any more, can't resend",
                    static_cast<int>(tic));
            return;
        }
    }
    NET_Log("server: resending tics %u-%u", start, static_cast<unsigned>(last));
    SendTics(client, start, static_cast<uint32_t>(last));
}

static void PumpSendQueue(net_client_t *client)
{
    const uint32_t lowest_ack = LowestAck();
    if (static_cast<int32_t>(static_cast<uint32_t>(client->send_tic) - lowest_ack) > MAX_ACK_LEAD)
    {
        return;
    }

    const int64_t row = static_cast<int64_t>(client->send_tic) - recvwindow_start;
    if (row < 0 || row >= BACKUPTICS)
    {
        return;
    }

    int others = 0;
    for (int p = 0; p < NET_MAXPLAYERS; ++p)
    {
        if (p == client->player_number || sv_players[p] == nullptr ||
            !ClientConnected(sv_players[p]))
        {
            continue;
        }
        if (!recvwindow[row][p].active)
        {
            return;
        }
        ++others;
    }

    if (others == 0 && row > MAX_SOLO_LEAD)
    {
        return;
    }

    net_tic_t &tic = client->tic_queue[client->send_tic % BACKUPTICS];
    memset(&tic, 0, sizeof(tic));
    tic.seq = client->send_tic;
    for (int p = 0; p < NET_MAXPLAYERS; ++p)
    {
        if (p == client->player_number || sv_players[p] == nullptr || !recvwindow[row][p].active)
        {
            continue;
        }
        tic.ingame[p] = 1;
        tic.cmds[p] = recvwindow[row][p].diff;
        if (recvwindow[row][p].latency > tic.latency)
        {
            tic.latency = recvwindow[row][p].latency;
        }
    }

    int32_t start = client->send_tic - sv_settings.extratics;
    if (start < 0)
        start = 0;
    NET_Log("server: send tics %d-%d to %s", start, client->send_tic,
            NET_AddrToString(client->addr));
    SendTics(client, static_cast<uint32_t>(start), static_cast<uint32_t>(client->send_tic));
    ++client->send_tic;
}

static void CheckDeadlock(net_client_t *client)
{
    const int32_t now = I_GetTimeMS();
    if (Elapsed(now, client->gamedata_time) <= DEADLOCK_TIME)
    {
        return;
    }
    NET_Log("server: no gamedata from %s since %d - deadlock?", NET_AddrToString(client->addr),
            client->gamedata_time);

    const int player = client->player_number;
    if (player < 0 || player >= NET_MAXPLAYERS)
    {
        return;
    }
    int row = 0;
    while (row < BACKUPTICS && recvwindow[row][player].active)
    {
        ++row;
    }
    if (row == BACKUPTICS)
    {
        return;
    }

    const uint32_t first = recvwindow_start + static_cast<uint32_t>(row);
    NET_Log("server: deadlock: sending resend request for %u-%u", first,
            first + DEADLOCK_RESEND_SPAN);
    SendResendRequest(client, first, first + DEADLOCK_RESEND_SPAN);
    client->gamedata_time = now;

    if (static_cast<int64_t>(client->acked_tic) < client->send_tic)
    {
        NET_Log("server: also resending tics %u-%d to break deadlock", client->acked_tic,
                client->send_tic - 1);
        SendTics(client, client->acked_tic, static_cast<uint32_t>(client->send_tic - 1));
    }
}

static void AdvanceWindow()
{
    if (NumPlayers() == 0)
    {
        return;
    }
    const uint32_t lowest = LowestAck();
    while (recvwindow_start < lowest)
    {
        for (int p = 0; p < NET_MAXPLAYERS; ++p)
        {
            if (sv_players[p] != nullptr && ClientConnected(sv_players[p]) &&
                !recvwindow[0][p].active)
            {
                return;
            }
        }
        memmove(&recvwindow[0], &recvwindow[1], sizeof(recvwindow[0]) * (BACKUPTICS - 1));
        memset(&recvwindow[BACKUPTICS - 1], 0, sizeof(recvwindow[0]));
        ++recvwindow_start;
        NET_Log("server: advanced receive window to %u", recvwindow_start);
    }
}

static void CheckResends()
{
    const int32_t now = I_GetTimeMS();
    for (int p = 0; p < NET_MAXPLAYERS; ++p)
    {
        net_client_t *client = sv_players[p];
        if (client == nullptr || !ClientConnected(client))
        {
            continue;
        }
        int run_start = -1;
        int32_t run_time = 0;
        for (int row = 0; row <= BACKUPTICS; ++row)
        {
            bool needs = false;
            if (row < BACKUPTICS)
            {
                const recv_entry_t &entry = recvwindow[row][p];
                needs = !entry.active && entry.resend_time != 0 &&
                        Elapsed(now, entry.resend_time) > RESEND_TIMEOUT;
            }
            if (needs && run_start < 0)
            {
                run_start = row;
                run_time = recvwindow[row][p].resend_time;
            }
            else if (!needs && run_start >= 0)
            {
                NET_Log("server: resend request to %s timed out for %u-%u (%d)",
                        NET_AddrToString(client->addr),
                        recvwindow_start + static_cast<uint32_t>(run_start),
                        recvwindow_start + static_cast<uint32_t>(row - 1), run_time);
                SendResendRequest(client, recvwindow_start + static_cast<uint32_t>(run_start),
                                  recvwindow_start + static_cast<uint32_t>(row - 1));
                run_start = -1;
            }
        }
    }
}

// The first row of the receive window that lacks the player's command;
// BACKUPTICS when it has them all.
static int FirstMissingRow(int player)
{
    int row = 0;
    while (row < BACKUPTICS && recvwindow[row][player].active)
    {
        ++row;
    }
    return row;
}

// Whether the game stands on the client: the streams cannot go on without
// something only it gives. A player's command: its command is missing at
// the first row that lacks anyone's, and the server has sent it every tic
// before that row, all it needs to have made that command. (A player held
// back by another's missing command has made its own for that row and
// more.) Any client's acknowledgement: it is the lowest, and a stream has
// run as far beyond it as a stream may.
static bool GameStandsOn(const net_client_t *client, int stand_row)
{
    const int player = client->player_number;
    if (!client->drone && player >= 0 && player < NET_MAXPLAYERS && stand_row < BACKUPTICS &&
        FirstMissingRow(player) == stand_row &&
        static_cast<int64_t>(client->send_tic) >= static_cast<int64_t>(recvwindow_start) + stand_row)
    {
        return true;
    }
    const uint32_t lowest = LowestAck();
    if (client->acked_tic != lowest)
    {
        return false;
    }
    for (const net_client_t &other : clients)
    {
        if (ClientConnected(&other) &&
            static_cast<int32_t>(static_cast<uint32_t>(other.send_tic) - lowest) > MAX_ACK_LEAD)
        {
            return true;
        }
    }
    return false;
}

// A client whose link has failed toward it hears nothing, so it makes no
// commands and acknowledges nothing, yet its keep-alives and resend
// requests keep its connection from timing out: the game would stand on
// it until its own end of the link timed out, and the server's only then.
// So a client on which the game has stood for the link-loss time without
// sending one command or acknowledgement the game lacked counts as silent
// and is given up as a timed-out link. While the words of a map change
// are gathered, players legitimately send no commands: the words decide,
// and a silent player there is given up when its link times out.
static void CheckSilentClients()
{
    const int32_t now = I_GetTimeMS();
    int stand_row = BACKUPTICS;
    for (int p = 0; p < NET_MAXPLAYERS; ++p)
    {
        if (sv_players[p] != nullptr && ClientConnected(sv_players[p]))
        {
            const int row = FirstMissingRow(p);
            stand_row = row < stand_row ? row : stand_row;
        }
    }
    for (net_client_t &client : clients)
    {
        if (!ClientConnected(&client))
        {
            continue;
        }
        if (round_tic >= 0 || client.word_kind >= 0 || !GameStandsOn(&client, stand_row))
        {
            client.standing = false;
            continue;
        }
        if (!client.standing)
        {
            client.standing = true;
            client.standing_since = now;
        }
        else if (Elapsed(now, client.standing_since) > NET_CONNECTION_TIMEOUT)
        {
            NET_Log("server: the game has stood on %s for %d ms without anything it needs from it",
                    NET_AddrToString(client.addr), Elapsed(now, client.standing_since));
            NET_Conn_GiveUp(&client.connection);
        }
    }
}

// ---- Polling ----

// The last player has left: the game is over, and new players may come
// at once. Watchers of a running game are told why their game ends, and
// let go once they have the words. Watchers in the waiting room keep
// waiting for players of the game they came for; once nobody waits, the
// next player chooses the game.
static void NoPlayersLeft()
{
    static constexpr char PLAYERS_LEFT[] = "The game ended: the players left.";
    if (server_state == NET_STATE_WAITING_LAUNCH)
    {
        if (NumClients() == 0)
        {
            sv_gamemode = mode_indetermined;
        }
        return;
    }
    NET_Log("server: no player clients left, game ended");
    bool told = false;
    if (server_state == NET_STATE_IN_GAME && !shutting_down)
    {
        for (net_client_t &client : clients)
        {
            if (ClientConnected(&client))
            {
                DropFromGame(&client, PLAYERS_LEFT);
                told = true;
            }
        }
    }
    if (told)
    {
        printf("%s\n", PLAYERS_LEFT);
    }
    EndGame();
}

// A client told why its game ends is let go once it has the words, or
// after its grace. The player who runs this server in its own process is
// let go last: its process ends with its game, and takes the server and
// the words still on their way to the others with it.
static bool MayLetGo(const net_client_t *client)
{
    const int32_t held = Elapsed(I_GetTimeMS(), client->dropped_time);
    if (client->connection.reliable_queue != nullptr && held <= TOLD_GRACE)
    {
        return false;
    }
    if (client != HostSlot() || held > TOLD_GRACE + HOST_LAST_MARGIN)
    {
        return true;
    }
    for (const net_client_t &other : clients)
    {
        if (&other != client && other.active && other.dropped_time >= 0 &&
            other.connection.state == NET_CONN_STATE_CONNECTED)
        {
            return false;
        }
    }
    return true;
}

static void RunClient(net_client_t *client)
{
    NET_Conn_Run(&client->connection);

    if (client->connection.state == NET_CONN_STATE_DISCONNECTED &&
        client->connection.disconnect_reason == NET_DISCONNECT_TIMEOUT)
    {
        NET_Log("server: client at %s timed out", NET_AddrToString(client->addr));
        BroadcastMessage("Client '%s' timed out and disconnected", client->name);
    }

    if (server_state == NET_STATE_WAITING_START && !shutting_down)
    {
        StartAbandoned();
    }

    if (client->connection.state == NET_CONN_STATE_DISCONNECTED)
    {
        client->active = false;
        ReleaseSlot(client);

        if (NumPlayers() == 0)
        {
            NoPlayersLeft();
        }
        return;
    }

    if (client->active && client->dropped_time >= 0 &&
        client->connection.state == NET_CONN_STATE_CONNECTED && MayLetGo(client))
    {
        NET_Conn_Disconnect(&client->connection);
    }

    if (!ClientConnected(client))
    {
        return;
    }

    if (server_state == NET_STATE_WAITING_LAUNCH)
    {
        const int32_t now = I_GetTimeMS();
        if (client->waitdata_send_time < 0 ||
            Elapsed(now, client->waitdata_send_time) > WAITDATA_PERIOD)
        {
            SendWaitingData(client);
            client->waitdata_send_time = Stamp(now);
        }
    }
    else if (server_state == NET_STATE_IN_GAME && !shutting_down)
    {
        PumpSendQueue(client);
        if (!client->drone)
        {
            CheckDeadlock(client);
        }
    }
}

static void ParseMasterPacket(net_packet_t *packet)
{
    unsigned int type;
    if (!NET_ReadInt16(packet, &type))
    {
        NET_Log("server: error: no packet type in master server message");
        return;
    }
    NET_Log("server: packet from master server; type %u", type);
    NET_LogPacket(packet);

    switch (type)
    {
    case NET_MASTER_PACKET_TYPE_ADD_RESPONSE:
    {
        unsigned int result;
        if (!NET_ReadInt16(packet, &result))
        {
            return;
        }
        if (result == 0)
        {
            printf("Failed to register with master server at %s\n", net_master_address);
        }
        else if (!registered_with_master)
        {
            printf("Registered with master server at %s\n", net_master_address);
            registered_with_master = true;
        }
        got_master_response = true;
        break;
    }

    case NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH:
    {
        const char *text = NET_ReadString(packet);
        if (text == nullptr)
        {
            NET_Log("server: error: hole punch request but no address provided");
            return;
        }
        // A numeric address only: no name lookup on behalf of a packet.
        net_addr_t *addr = NET_IsNumericAddress(text) ? NET_ResolveAddress(server_context, text)
                                                      : nullptr;
        if (addr == nullptr)
        {
            NET_Log("server: error: failed to resolve address: %s", text);
            return;
        }
        if (MayAnswerStranger(addr))
        {
            net_packet_t *punch = NET_NewPacket(16);
            NET_WriteInt16(punch, NET_PACKET_TYPE_NAT_HOLE_PUNCH);
            NET_SendPacket(addr, punch);
            NET_FreePacket(punch);
            NET_Log("server: sent hole punch to %s", text);
        }
        NET_ReleaseAddress(addr);
        break;
    }

    default:
        break;
    }
}

static void HandlePacket(net_packet_t *packet, net_addr_t *addr)
{
    if (master_server != nullptr && addr == master_server)
    {
        ParseMasterPacket(packet);
        return;
    }

    net_client_t *client = nullptr;
    for (net_client_t &slot : clients)
    {
        if (slot.active && slot.addr == addr)
        {
            client = &slot;
            break;
        }
    }

    unsigned int type;
    if (!NET_ReadInt16(packet, &type))
    {
        return;
    }
    NET_Log("server: packet from %s; type %u", NET_AddrToString(addr), type & ~NET_RELIABLE_PACKET);
    NET_LogPacket(packet);

    if (type == NET_PACKET_TYPE_SYN)
    {
        ParseSYN(packet, client, addr);
        return;
    }
    if (type == NET_PACKET_TYPE_QUERY)
    {
        SendQueryResponse(addr);
        return;
    }
    if (client == nullptr)
    {
        return;
    }
    if (NET_Conn_Packet(&client->connection, packet, &type))
    {
        return;
    }

    switch (type)
    {
    case NET_PACKET_TYPE_GAMESTART:
        ParseGameStart(packet, client);
        break;
    case NET_PACKET_TYPE_LAUNCH:
        ParseLaunch(client);
        break;
    case NET_PACKET_TYPE_GAMEDATA:
        ParseGameData(packet, client);
        break;
    case NET_PACKET_TYPE_GAMEDATA_ACK:
        ParseGameDataAck(packet, client);
        break;
    case NET_PACKET_TYPE_GAMEDATA_RESEND:
        ParseResendRequest(packet, client);
        break;
    case NET_PACKET_TYPE_REJECTED:
        ParseStartRefusal(packet, client);
        break;
    default:
        break;
    }
}

static void UpdateMasterServer()
{
    const int32_t now = I_GetTimeMS();
    if (Elapsed(now, master_resolve_time) > MASTER_RESOLVE_PERIOD)
    {
        net_addr_t *fresh = NET_ResolveAddress(server_context, net_master_address);
        NET_ReleaseAddress(master_server);
        master_server = fresh;
        master_resolve_time = now;
        if (fresh == nullptr)
        {
            fprintf(stderr, "Warning: Failed to resolve address for master server: %s\n",
                    net_master_address);
            return;
        }
    }
    if (Elapsed(now, master_refresh_time) > MASTER_REFRESH_PERIOD)
    {
        net_packet_t *packet = NET_NewPacket(10);
        NET_WriteInt16(packet, NET_MASTER_PACKET_TYPE_ADD);
        NET_SendPacket(master_server, packet);
        NET_FreePacket(packet);
        master_refresh_time = now;
    }
}

// ---- Whom the game waits for ----

// A game that has not moved for this long waits for somebody, and every
// client is told whom once a second meanwhile.
static constexpr int AWAITED_AFTER = 1000;
static constexpr int AWAITED_INTERVAL = 1000;

// Whether the game waits for this player: its word on the map change
// being decided has not come, or (no word gathered) its command for the
// oldest tic still held is missing while the game has not moved for a
// while. A watcher never holds the game.
static bool AwaitedPlayer(const net_client_t *client, bool game_held)
{
    if (!ClientConnected(client) || client->drone)
    {
        return false;
    }
    if (round_tic >= 0)
    {
        return !HasSpoken(client, round_tic);
    }
    const int player = client->player_number;
    return game_held && player >= 0 && player < NET_MAXPLAYERS && !recvwindow[0][player].active;
}

// Tells every client whom the game waits for and how long each has until
// its link is taken for lost (an empty note once nobody is awaited), so
// that their screens can say what they wait for; a player that finds
// itself named learns that the server does not hear it.
static void SendAwaitedNotes()
{
    const int32_t now = I_GetTimeMS();
    if (recvwindow_start != awaited_window_start)
    {
        awaited_window_start = recvwindow_start;
        awaited_window_time = now;
    }
    const bool game_held = Elapsed(now, awaited_window_time) > AWAITED_AFTER;

    const net_client_t *awaited[NET_MAX_AWAITED];
    int count = 0;
    for (const net_client_t &client : clients)
    {
        if (count < NET_MAX_AWAITED && AwaitedPlayer(&client, game_held))
        {
            awaited[count++] = &client;
        }
    }
    // Once a second while somebody is awaited, and once when nobody is.
    const bool due = count > 0 ? !awaited_noted || Elapsed(now, awaited_note_time) >= AWAITED_INTERVAL
                               : awaited_noted;
    if (!due)
    {
        return;
    }
    awaited_noted = count > 0;
    awaited_note_time = now;
    for (net_client_t &client : clients)
    {
        if (!ClientConnected(&client))
        {
            continue;
        }
        net_packet_t *packet = NET_NewPacket(64);
        NET_WriteInt16(packet, NET_PACKET_TYPE_AWAITED);
        NET_WriteInt8(packet, static_cast<unsigned>(count));
        for (int i = 0; i < count; ++i)
        {
            const int32_t silent = Elapsed(now, awaited[i]->connection.keepalive_received);
            const int32_t left =
                silent >= NET_CONNECTION_TIMEOUT ? 0 : (NET_CONNECTION_TIMEOUT - silent + 999) / 1000;
            NET_WriteInt8(packet, static_cast<unsigned>(awaited[i]->player_number));
            NET_WriteInt16(packet, static_cast<unsigned>(left));
            NET_WriteString(packet, awaited[i]->name != nullptr ? awaited[i]->name : "");
        }
        NET_Conn_SendPacket(&client.connection, packet);
        NET_FreePacket(packet);
    }
}

void NET_SV_Run()
{
    if (!server_initialized)
    {
        return;
    }

    net_addr_t *addr;
    net_packet_t *packet;
    while (NET_RecvPacket(server_context, &addr, &packet))
    {
        HandlePacket(packet, addr);
        NET_FreePacket(packet);
        NET_ReleaseAddress(addr);
    }

    if (master_server != nullptr)
    {
        UpdateMasterServer();
    }

    for (net_client_t &client : clients)
    {
        if (client.active)
        {
            RunClient(&client);
        }
    }

    if (shutting_down)
    {
        // Only the goodbyes are run.
    }
    else if (server_state == NET_STATE_WAITING_START)
    {
        CheckStartGame();
    }
    else if (server_state == NET_STATE_IN_GAME)
    {
        CheckWords();
        AdvanceWindow();
        CheckResends();
        CheckSilentClients();
        SendAwaitedNotes();
    }

    // Once the last player of a game has gone, the game is over: new
    // players are let in at once, not when the leavers' connections have
    // lingered out.
    if (!shutting_down && server_state != NET_STATE_WAITING_LAUNCH && NumPlayers() == 0)
    {
        NoPlayersLeft();
    }
}

// ---- Set-up, registration, dedicated mode and shutdown ----

void NET_SV_Init()
{
    // Contexts are never freed: a server started again keeps its own,
    // emptied.
    if (server_context == nullptr)
    {
        server_context = NET_NewContext();
    }
    server_context->num_modules = 0;
    for (net_client_t &client : clients)
    {
        if (client.active)
        {
            ReleaseSlot(&client);
        }
    }
    AssignPlayers();
    server_state = NET_STATE_WAITING_LAUNCH;
    sv_gamemode = mode_indetermined;
    sv_gamemission = mission_none;
    memset(&sv_settings, 0, sizeof(sv_settings));
    sv_settings_received = false;
    memset(recvwindow, 0, sizeof(recvwindow));
    recvwindow_start = 0;
    NET_ReleaseAddress(master_server);
    master_server = nullptr;
    registered_with_master = false;
    got_master_response = false;
    ForgetWords();
    shutting_down = false;
    stranger_window_start = I_GetTimeMS();
    stranger_answers = 0;
    num_stranger_hosts = 0;
    server_initialized = true;
}

void NET_SV_AddModule(net_module_t *module)
{
    module->InitServer();
    NET_AddModule(server_context, module);
}

void NET_SV_RegisterWithMaster()
{
    if (M_ParmExists("-privateserver"))
    {
        return;
    }
    master_server = NET_ResolveAddress(server_context, net_master_address);
    if (master_server == nullptr)
    {
        fprintf(stderr, "Warning: Failed to resolve address for master server: %s\n",
                net_master_address);
        return;
    }
    net_packet_t *packet = NET_NewPacket(10);
    NET_WriteInt16(packet, NET_MASTER_PACKET_TYPE_ADD);
    NET_SendPacket(master_server, packet);
    NET_FreePacket(packet);
    master_refresh_time = I_GetTimeMS();
    master_resolve_time = master_refresh_time;
}

void NET_SV_RunDedicated()
{
    NET_OpenLog();
    NET_SV_Init();
    NET_SV_AddModule(&netlib_module);
    NET_SV_RegisterWithMaster();

    // Its messages are the operator's log: out at once, not when a
    // buffer fills.
    // A termination signal shuts the server down in order, so its players
    // are told instead of waiting for a time-out.
    while (!I_QuitSignalled())
    {
        NET_SV_Run();
        fflush(stdout);
        I_Sleep(1);
    }
    NET_SV_Shutdown();
    I_Quit();
}

bool NET_SV_ShuttingDown()
{
    return server_initialized && shutting_down;
}

// The slot of the player who runs this server in its own process, if any.
static net_client_t *HostSlot()
{
    for (net_client_t &client : clients)
    {
        if (client.active && client.addr != nullptr && client.addr->module == &net_loop_server_module)
        {
            return &client;
        }
    }
    return nullptr;
}

// Polls this process's client (when it plays here) and the server once.
static void ShutdownPoll()
{
    if (net_client_connected)
    {
        NET_CL_Run();
    }
    NET_SV_Run();
    I_Sleep(1);
}

// Tells every other player why the server goes, and waits until they all
// have the message (or a grace period passes): the goodbye that follows
// is not ordered with it. A player who has not yet acknowledged a tic of
// the game is told that its start is aborted, and a client told so ends
// with these words whatever has reached it since; one that has is told
// the server goes, and plays on alone (a watcher's game ends with those
// words). No tic is sent after the words, so the two never cross.
static void AnnounceShutdown()
{
    const net_client_t *host = HostSlot();
    // A fatal error that ends this process is the reason, in its first line.
    char why[200] = "";
    if (const char *text = I_ErrorText())
    {
        // Told to strangers: no folder of this machine's goes with it.
        const std::string error = NET_PublicText(text);
        M_snprintf(why, sizeof(why), " (%.*s)", static_cast<int>(strcspn(error.c_str(), "\n")), error.c_str());
        const size_t len = strlen(why);
        if (len >= 3 && why[len - 2] == '.')
        {
            memmove(why + len - 2, why + len - 1, 2);
        }
        if (strcmp(why, " ()") == 0)
        {
            why[0] = '\0';
        }
    }
    char aborted[400];
    char gone[400];
    if (host != nullptr)
    {
        M_snprintf(aborted, sizeof(aborted), "Game startup aborted: the host '%s' quit%s.", host->name, why);
        M_snprintf(gone, sizeof(gone), "The host '%s' quit%s.", host->name, why);
    }
    else
    {
        M_snprintf(aborted, sizeof(aborted), "Game startup aborted: the server shut down%s.", why);
        M_snprintf(gone, sizeof(gone), "The server shut down%s.", why);
    }

    const char *printed = nullptr;
    for (net_client_t &client : clients)
    {
        if (&client != host && ClientConnected(&client))
        {
            const bool begun = server_state == NET_STATE_IN_GAME && client.acked_tic > 0;
            SendConsoleMessage(&client, "%s", begun ? gone : aborted);
            // A watcher cannot play on alone: its game ends, and these
            // words are why.
            if (begun && client.drone)
            {
                Answer(&client, gone);
            }
            printed = printed == aborted || !begun ? aborted : gone;
        }
    }
    if (printed == nullptr)
    {
        return;
    }
    printf("%s\n", printed);

    const int32_t start = I_GetTimeMS();
    bool waiting = true;
    while (waiting && Elapsed(I_GetTimeMS(), start) <= SHUTDOWN_NOTICE_GRACE)
    {
        ShutdownPoll();
        waiting = false;
        for (const net_client_t &client : clients)
        {
            waiting = waiting || (&client != host && ClientConnected(&client) &&
                                  client.connection.reliable_queue != nullptr);
        }
    }
}

void NET_SV_Shutdown()
{
    if (!server_initialized)
    {
        return;
    }
    fprintf(stderr, "SV: Shutting down server...\n");
    shutting_down = true;
    AnnounceShutdown();

    for (net_client_t &client : clients)
    {
        if (client.active)
        {
            NET_Conn_Disconnect(&client.connection);
        }
    }

    const int32_t start = I_GetTimeMS();
    bool running = true;
    while (running)
    {
        // A client that said goodbye first keeps its slot a while to
        // answer a repeated goodbye; it has left and is not waited for.
        running = false;
        for (const net_client_t &client : clients)
        {
            running = running ||
                      (client.active && client.connection.state != NET_CONN_STATE_DISCONNECTED_SLEEP);
        }
        if (Elapsed(I_GetTimeMS(), start) > SHUTDOWN_TIMEOUT)
        {
            fprintf(stderr, "SV: Timed out waiting for clients to disconnect.\n");
            running = false;
        }
        ShutdownPoll();
    }
    server_initialized = false;
}
