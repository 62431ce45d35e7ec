// Network game client (see net_client.h).
//
// Every tic window and queue holds BACKUPTICS entries indexed by tic
// modulo BACKUPTICS; tic numbers travel as their low byte and are widened
// against the receive window's start. The clock adjustment is a
// proportional, integral and derivative filter on the difference between
// this client's round trip and the latency the server reports, computed
// in 64 bits and clamped, so a long stall cannot overflow it.
// Depends on: packets, contexts and addresses, the debug log, reliable
// connections, the protocol records, the tic loop, the server, the
// loopback and UDP transports, the query layer (LAN search), the waiting
// dialog, the timer, the command line.

#include "net_client.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d_loop.h"
#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_misc.h"
#include "net_common.h"
#include "net_gui.h"
#include "net_io.h"
#include "net_loop.h"
#include "net_packet.h"
#include "net_public.h"
#include "net_query.h"
#include "net_sdl.h"
#include "net_server.h"
#include "net_structrw.h"

bool net_client_connected = false;
bool drone = false;
net_waitdata_t net_client_wait_data;
bool net_client_received_wait_data = false;
bool net_waiting_for_launch = false;
char *net_client_reject_reason = nullptr;
sha1_digest_t net_local_wad_sha1sum;
sha1_digest_t net_local_deh_sha1sum;
int32_t net_local_is_opalix = 0;
std::vector<std::string> net_local_wad_files;
std::vector<std::string> net_local_deh_files;
static char no_name[] = "";
char *net_player_name = no_name;

// Milliseconds: connection requests are repeated after the first, given
// up after the second; the master is asked for a hole punch after the
// third. Lost tics are asked for again after the fourth; a silent server
// is asked for the first missing tic after the fifth; game data is
// acknowledged after the sixth.
static constexpr int SYN_RESEND_TIME = 1000;
static constexpr int CONNECT_TIMEOUT = 5000;
static constexpr int HOLE_PUNCH_TIME = 2000;
static constexpr int RESEND_TIMEOUT = 300;
static constexpr int GAMEDATA_SILENCE = 1000;
static constexpr int ACK_DELAY = 200;
// Round trips longer than this are a stalled game, not the network.
static constexpr int CLOCK_STALL_MS = 2000;
static constexpr int DISCONNECT_TIMEOUT = 5000;

static int client_state = NET_STATE_WAITING_LAUNCH;
static net_connection_t client_connection;
static net_addr_t *server_addr = nullptr;
static net_context_t *client_context = nullptr;
static net_gamesettings_t settings;
// Set while NET_CL_Connect runs: a refusal then ends the attempt, not a game.
static bool connecting = false;
// The server's last message since the launch: when the connection ends
// before the game has begun, it says why (a player left, settings or data
// were refused), and the fatal error carries it.
static char *start_message = nullptr;
// The server has sent a tic of the started game: from then on a lost
// connection leaves this player to play on alone.
static bool game_data_arrived = false;
// This player has refused the start (NET_CL_RefuseStart): whatever has
// arrived, the game does not begin here.
static bool start_refused = false;
// The server's answer to this player's word that its data lacks what the
// game needs next (NET_CL_SendLeaveReason): nothing stands against going
// on, or the reason this player's game ends (it leaves alone, or the game
// ends for everyone). The server also sends a reason unasked when it
// takes this client out of the game; the connection's end, which follows,
// ends this program with it.
static bool may_go_on = false;
static char game_end_reason[512];
// The reason this player gave last, as this engine knows it (with the
// paths that do not go to the others), and the tic of its word; the
// server's verdict quotes the reason as it went out.
static char local_reason[1024];
static int64_t word_tic = -1;
// The server asks what this client's data made of the map change at this
// tic (-1: nothing asked); the client answers once it has run the tic.
static int64_t asked_tic = -1;
// The server has said that the start is aborted: the server decides, so
// this player ends with its words even when a tic has reached it.
static bool start_aborted = false;
// The server's words in the game that it goes (its host quit, or it shut
// down): this player then plays on alone, and is told so.
static char server_gone_text[512];
// Whom the server last said the game waits for, and when. A note naming
// this player says that the server does not hear it: by unheard_deadline
// the server has taken its link for lost and goes on without it.
static std::vector<net_awaited_t> awaited;
static int32_t awaited_time;
static bool unheard = false;
static int32_t unheard_deadline;
// A note older than this says nothing any more: the server sends one every
// second while somebody is awaited.
static constexpr int AWAITED_NOTE_LIFE = 3000;
// How long past the time the server gave this player's link this client
// waits before it takes the link for lost too: the server's clock and
// this one's count the time from different packets.
static constexpr int UNHEARD_MARGIN = 2000;

// This client's commands as sent, by tic.
struct send_entry_t
{
    bool active;
    uint32_t seq;
    int32_t time;
    net_ticdiff_t diff;
};

// The server's merged tics as received; entry k holds recvwindow_start + k.
struct recv_entry_t
{
    bool active;
    int32_t resend_time;  // 0: never asked for again
    net_tic_t cmd;
};

static send_entry_t send_queue[BACKUPTICS];
static ticcmd_t last_ticcmd;
static recv_entry_t recvwindow[BACKUPTICS];
static uint32_t recvwindow_start;
static ticcmd_t recvwindow_cmd_base[NET_MAXPLAYERS];
static bool need_to_acknowledge;
static int32_t gamedata_recv_time;

// Clock synchronisation, in milliseconds.
static int32_t last_latency;
static int64_t last_error;
static int64_t cumul_error;

static int32_t Elapsed(int32_t now, int32_t then)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

// A resend time that never reads as "never asked".
static int32_t Stamp(int32_t now)
{
    return now != 0 ? now : 1;
}

static void SetRejectReason(const char *text)
{
    free(net_client_reject_reason);
    net_client_reject_reason = text != nullptr ? M_StringDuplicate(text) : nullptr;
}

static void SetStartMessage(const char *text)
{
    free(start_message);
    start_message = text != nullptr ? M_StringDuplicate(text) : nullptr;
}

const char *NET_CL_LostConnectionReason()
{
    return start_message != nullptr ? start_message : "Lost connection to server";
}

static void CloseClient()
{
    net_client_connected = false;
    net_waiting_for_launch = false;
    NET_Conn_FreeQueue(&client_connection);
    NET_ReleaseAddress(server_addr);
    server_addr = nullptr;
}

// ---- Connecting ----

// Everything a game leaves in the client, as it is when the program starts:
// an attempt to connect polls the client, and nothing of an earlier game in
// the same process (the tests play many) may run or be sent meanwhile.
static void ForgetEarlierGame()
{
    client_state = NET_STATE_WAITING_LAUNCH;
    memset(&settings, 0, sizeof(settings));
    SetStartMessage(nullptr);
    game_data_arrived = false;
    start_refused = false;
    may_go_on = false;
    game_end_reason[0] = '\0';
    start_aborted = false;
    server_gone_text[0] = '\0';
    awaited.clear();
    unheard = false;
    memset(send_queue, 0, sizeof(send_queue));
    memset(&last_ticcmd, 0, sizeof(last_ticcmd));
    memset(recvwindow, 0, sizeof(recvwindow));
    recvwindow_start = 0;
    memset(recvwindow_cmd_base, 0, sizeof(recvwindow_cmd_base));
    need_to_acknowledge = false;
    gamedata_recv_time = 0;
    last_latency = 0;
    last_error = 0;
    cumul_error = 0;
}

static void SendSYN(const net_connect_data_t *data)
{
    net_packet_t *packet = NET_NewPacket(10);
    NET_WriteInt16(packet, NET_PACKET_TYPE_SYN);
    NET_WriteInt32(packet, NET_MAGIC_NUMBER);
    NET_WriteString(packet, NET_VERSION);
    NET_WriteProtocolList(packet);
    NET_WriteConnectData(packet, data);
    NET_WriteString(packet, net_player_name != nullptr ? net_player_name : "");
    NET_Conn_SendPacket(&client_connection, packet);
    NET_FreePacket(packet);
}

// Whether an address text names this machine or a private network, where
// no address-translating router stands between client and server.
static bool PrivateAddressText(const char *text)
{
    if (strcmp(text, "local server") == 0 || strncmp(text, "127.", 4) == 0 ||
        strncmp(text, "10.", 3) == 0 || strncmp(text, "192.168.", 8) == 0 ||
        strncmp(text, "169.254.", 8) == 0)
    {
        return true;
    }
    int second = -1;
    return sscanf(text, "172.%d.", &second) == 1 && second >= 16 && second <= 31;
}

// Asks the master server to make the server open a path through its
// router toward this client. Only for a server on the public internet:
// the master is told nothing about games on this machine or its network.
static void RequestHolePunch()
{
    const char *server_text = NET_AddrToString(server_addr);
    if (PrivateAddressText(server_text))
    {
        return;
    }
    char target[128];
    M_snprintf(target, sizeof(target), "%s", server_text);

    net_addr_t *master = NET_ResolveAddress(client_context, net_master_address);
    if (master == nullptr)
    {
        NET_Query_ResolveMaster();
        return;
    }
    net_packet_t *packet = NET_NewPacket(100);
    NET_WriteInt16(packet, NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH);
    NET_WriteString(packet, target);
    NET_SendPacket(master, packet);
    NET_FreePacket(packet);
    NET_ReleaseAddress(master);
}

bool NET_CL_Connect(net_addr_t *addr, const net_connect_data_t *data)
{
    server_addr = addr;
    NET_ReferenceAddress(addr);

    memcpy(net_local_wad_sha1sum, data->wad_sha1sum, sizeof(sha1_digest_t));
    memcpy(net_local_deh_sha1sum, data->deh_sha1sum, sizeof(sha1_digest_t));
    net_local_is_opalix = data->is_opalix;

    // Contexts are never freed: a new attempt empties the client's own.
    if (client_context == nullptr)
    {
        client_context = NET_NewContext();
    }
    client_context->num_modules = 0;
    if (!addr->module->InitClient())
    {
        SetRejectReason("Failed to initialize client module");
        NET_ReleaseAddress(server_addr);
        server_addr = nullptr;
        return false;
    }
    NET_AddModule(client_context, addr->module);

    net_client_connected = true;
    net_client_received_wait_data = false;
    ForgetEarlierGame();
    NET_Conn_FreeQueue(&client_connection);
    NET_Conn_InitClient(&client_connection, addr, NET_PROTOCOL_UNKNOWN);
    SetRejectReason("Unknown reason");

    const int32_t start = I_GetTimeMS();
    int32_t last_send = 0;
    bool sent = false;
    bool asked_hole_punch = false;
    connecting = true;

    while (client_connection.state == NET_CONN_STATE_CONNECTING)
    {
        // A quit signal leaves at once, as in every later phase; so do
        // Esc and the close button of the connect window.
        if (I_QuitSignalled() || NET_ConnectDialogCancelled())
        {
            connecting = false;
            CloseClient();
            NET_ConnectDialogClose(false);
            I_Quit();
        }
        const int32_t now = I_GetTimeMS();
        if (!sent || Elapsed(now, last_send) > SYN_RESEND_TIME)
        {
            NET_Log("client: sending SYN");
            SendSYN(data);
            last_send = now;
            sent = true;
        }
        if (Elapsed(now, start) > CONNECT_TIMEOUT)
        {
            SetRejectReason("No response from server");
            break;
        }
        if (!asked_hole_punch && Elapsed(now, start) > HOLE_PUNCH_TIME)
        {
            NET_Log("client: no response to SYN, requesting hole punch");
            RequestHolePunch();
            asked_hole_punch = true;
        }
        NET_CL_Run();
        NET_SV_Run();
        I_Sleep(1);
    }
    connecting = false;

    if (client_connection.state == NET_CONN_STATE_CONNECTED)
    {
        NET_Log("client: connected successfully");
        SetRejectReason(nullptr);
        SetStartMessage(nullptr);
        game_data_arrived = false;
        start_aborted = false;
        client_state = NET_STATE_WAITING_LAUNCH;
        drone = data->drone != 0;
        net_waiting_for_launch = true;
        return true;
    }

    NET_Log("client: failed to connect");
    CloseClient();
    return false;
}

// ---- Messages from the server ----

static void ParseSYN(net_packet_t *packet)
{
    NET_Log("client: processing SYN response");
    const char *server_version = NET_ReadSafeString(packet);
    if (server_version == nullptr)
    {
        NET_Log("client: error: failed to read server version");
        return;
    }
    const int protocol = NET_ReadProtocol(packet);
    if (protocol == NET_PROTOCOL_UNKNOWN)
    {
        NET_Log("client: error: can't find a common protocol");
        return;
    }
    if (client_connection.state != NET_CONN_STATE_CONNECTING)
    {
        return;
    }
    NET_Log("client: connected to server");
    client_connection.state = NET_CONN_STATE_CONNECTED;
    client_connection.protocol = protocol;

    if (strcmp(server_version, NET_VERSION) != 0)
    {
        fprintf(stderr,
                "NET_CL_ParseSYN: This is '%s', but the server is '%s'. It is possible that "
                "this mismatch may cause the game to desync.\n",
                NET_VERSION, server_version);
    }
}

static void ParseReject(net_packet_t *packet)
{
    const char *reason = NET_ReadSafeString(packet);
    if (reason == nullptr)
    {
        return;
    }
    if (client_connection.state == NET_CONN_STATE_CONNECTING)
    {
        client_connection.state = NET_CONN_STATE_DISCONNECTED;
        client_connection.disconnect_reason = NET_DISCONNECT_REMOTE;
        SetRejectReason(reason);
    }
    // In a game, the server's verdict on a player's missing data: an empty
    // text lets it go on, any other is why its game ends.
    else if (client_state == NET_STATE_IN_GAME)
    {
        if (reason[0] == '\0')
        {
            may_go_on = true;
        }
        else
        {
            M_snprintf(game_end_reason, sizeof(game_end_reason), "%s", reason);
        }
    }
}

void NET_CL_ParseWaitingData(net_packet_t *packet)
{
    net_waitdata_t data;
    if (!NET_ReadWaitData(packet, &data))
    {
        return;
    }
    if (data.num_players > data.max_players || data.ready_players > data.num_players ||
        data.max_players > NET_MAXPLAYERS)
    {
        return;
    }
    if ((drone && data.consoleplayer >= 0) || (!drone && data.consoleplayer < 0) ||
        data.consoleplayer >= data.num_players)
    {
        return;
    }
    net_client_wait_data = data;
    net_client_received_wait_data = true;
}

static void ParseGameStart(net_packet_t *packet)
{
    NET_Log("client: processing game start packet");

    net_gamesettings_t received;
    memset(&received, 0, sizeof(received));
    if (!NET_ReadSettings(packet, &received))
    {
        NET_Log("client: error: failed to read settings");
        return;
    }
    if (client_state != NET_STATE_WAITING_START)
    {
        NET_Log("client: error: not in waiting start state, client_state=%d", client_state);
        return;
    }
    if (received.num_players > NET_MAXPLAYERS || received.consoleplayer >= received.num_players)
    {
        NET_Log("client: error: bad settings, num_players=%d, consoleplayer=%d",
                received.num_players, received.consoleplayer);
        return;
    }
    if ((drone && received.consoleplayer >= 0) || (!drone && received.consoleplayer < 0))
    {
        NET_Log("client: error: mismatch: drone=%d, consoleplayer=%d", drone ? 1 : 0,
                received.consoleplayer);
        return;
    }
    // Repeats further back than the 8-bit tic numbers can place would be
    // read as later tics.
    if (received.extratics > NET_MAX_EXTRATICS)
    {
        received.extratics = NET_MAX_EXTRATICS;
    }

    NET_Log("client: beginning game state");
    settings = received;
    client_state = NET_STATE_IN_GAME;

    memset(recvwindow, 0, sizeof(recvwindow));
    recvwindow_start = 0;
    memset(recvwindow_cmd_base, 0, sizeof(recvwindow_cmd_base));
    memset(send_queue, 0, sizeof(send_queue));
    need_to_acknowledge = false;
    game_data_arrived = false;
    start_refused = false;
    may_go_on = false;
    game_end_reason[0] = '\0';
    local_reason[0] = '\0';
    word_tic = -1;
    asked_tic = -1;
    server_gone_text[0] = '\0';
    awaited.clear();
    unheard = false;
}

void NET_CL_SendTics(int start, int end)
{
    if (server_addr == nullptr)
    {
        return;
    }
    if (start < 0)
    {
        start = 0;
    }
    if (end < start)
    {
        return;
    }
    net_packet_t *packet = NET_NewPacket(512);
    NET_WriteInt16(packet, NET_PACKET_TYPE_GAMEDATA);
    NET_WriteInt8(packet, recvwindow_start & 0xFF);
    NET_WriteInt8(packet, static_cast<unsigned>(start) & 0xFF);
    NET_WriteInt8(packet, static_cast<unsigned>(end - start + 1));

    for (int tic = start; tic <= end; ++tic)
    {
        const send_entry_t &entry = send_queue[tic % BACKUPTICS];
        NET_WriteInt16(packet, static_cast<uint16_t>(last_latency));
        NET_WriteTiccmdDiff(packet, &entry.diff, settings.lowres_turn != 0);
    }

    NET_Conn_SendPacket(&client_connection, packet);
    NET_FreePacket(packet);

    // The packet's first byte acknowledges what has arrived.
    need_to_acknowledge = false;
}

static void ParseResendRequest(net_packet_t *packet)
{
    NET_Log("client: processing resend request");
    if (drone)
    {
        NET_Log("client: error: resend request but we're a drone?");
        return;
    }
    unsigned int start;
    unsigned int count;
    if (!NET_ReadInt32(packet, &start) || !NET_ReadInt8(packet, &count))
    {
        NET_Log("client: error: couldn't read start and num_tics");
        return;
    }
    NET_Log("client: resend request: start=%u, num_tics=%u", start, count);

    // In 64 bits: a start near the top of the range must not wrap.
    int64_t first = start;
    int64_t last = static_cast<int64_t>(start) + count - 1;
    const auto have = [](int64_t tic) {
        const send_entry_t &entry = send_queue[tic % BACKUPTICS];
        return entry.active && static_cast<int64_t>(entry.seq) == tic;
    };
    while (first <= last && !have(first))
    {
        ++first;
    }
    while (first <= last && !have(last))
    {
        --last;
    }
    if (first <= last)
    {
        NET_Log("client: resending %d-%d", static_cast<int>(first), static_cast<int>(last));
        NET_CL_SendTics(static_cast<int>(first), static_cast<int>(last));
    }
    else
    {
        NET_Log("client: don't have the tics to resend");
    }
}

static void ParseConsoleMessage(net_packet_t *packet)
{
    const char *text = NET_ReadSafeString(packet);
    if (text != nullptr)
    {
        // A server in this process has printed its message itself.
        if (server_addr == nullptr || server_addr->module != &net_loop_client_module)
        {
            printf("Message from server:\n%s\n", text);
        }
        // The server's last word before the connection ends says why (the
        // host quit, a player left during the start).
        SetStartMessage(text);
        if (NET_StartAbortedText(text))
        {
            start_aborted = true;
        }
        if (client_state == NET_STATE_IN_GAME && NET_ServerGoneText(text))
        {
            M_snprintf(server_gone_text, sizeof(server_gone_text), "%s", text);
        }
    }
}

static void ParseLaunch(net_packet_t *packet)
{
    NET_Log("client: processing launch packet");
    if (client_state != NET_STATE_WAITING_LAUNCH)
    {
        NET_Log("client: error: not in waiting launch state, client_state=%d", client_state);
        return;
    }
    unsigned int num_players;
    if (!NET_ReadInt8(packet, &num_players))
    {
        NET_Log("client: error: failed to read number of players");
        return;
    }
    // The count sizes the waiting room's rows.
    if (num_players > static_cast<unsigned>(NET_MAXPLAYERS))
    {
        NET_Log("client: error: bad number of players, %u", num_players);
        return;
    }
    client_state = NET_STATE_WAITING_START;
    // A launch resent from before the server's word that the start is
    // aborted can arrive after it: that word stays the reason.
    if (!start_aborted)
    {
        SetStartMessage(nullptr);
    }
    net_client_wait_data.num_players = static_cast<int32_t>(num_players);
    NET_Log("client: now waiting for game start");
}

// The server asks what this client's data made of a map change; a word
// already said for that tic is the answer.
static void ParseAskWord(net_packet_t *packet)
{
    unsigned int tic;
    if (client_state != NET_STATE_IN_GAME || !NET_ReadInt32(packet, &tic))
    {
        NET_Log("client: error: a word asked for out of place");
        return;
    }
    asked_tic = tic;
}

// The server says whom the game waits for (net_defs.h). A note it cannot
// read is dropped whole.
static void ParseAwaited(net_packet_t *packet)
{
    unsigned int count;
    if (client_state != NET_STATE_IN_GAME || !NET_ReadInt8(packet, &count) ||
        count > static_cast<unsigned>(NET_MAX_AWAITED))
    {
        NET_Log("client: error: a note of players awaited out of place");
        return;
    }
    std::vector<net_awaited_t> list;
    bool self = false;
    int self_left = 0;
    for (unsigned int i = 0; i < count; ++i)
    {
        unsigned int player;
        unsigned int seconds;
        const char *name = nullptr;
        if (!NET_ReadInt8(packet, &player) || !NET_ReadInt16(packet, &seconds) ||
            (name = NET_ReadSafeString(packet)) == nullptr)
        {
            NET_Log("client: error: a note of players awaited cut short");
            return;
        }
        const int left = static_cast<int>(seconds > 60 ? 60 : seconds) * 1000;
        list.push_back({static_cast<int>(player), left, name});
        if (!drone && static_cast<int>(player) == settings.consoleplayer)
        {
            self = true;
            self_left = left;
        }
    }
    const int32_t now = I_GetTimeMS();
    awaited = list;
    awaited_time = now;
    if (self && !unheard)
    {
        NET_Log("client: the server does not hear this player; it takes the link for lost in %d ms", self_left);
    }
    unheard = self;
    unheard_deadline = now + self_left + UNHEARD_MARGIN;
}

std::vector<net_awaited_t> NET_CL_Awaited()
{
    std::vector<net_awaited_t> list;
    if (!net_client_connected)
    {
        return list;
    }
    const int32_t since = Elapsed(I_GetTimeMS(), awaited_time);
    if (since > AWAITED_NOTE_LIFE)
    {
        return list;
    }
    for (net_awaited_t entry : awaited)
    {
        entry.ms_left = entry.ms_left > since ? entry.ms_left - since : 0;
        list.push_back(entry);
    }
    return list;
}

int NET_CL_ServerSilence()
{
    if (!net_client_connected)
    {
        return 0;
    }
    const int32_t silence = Elapsed(I_GetTimeMS(), client_connection.keepalive_received);
    return silence > 0 ? silence : 0;
}

const char *NET_CL_ServerGoneText()
{
    return !net_client_connected && server_gone_text[0] != '\0' ? server_gone_text : nullptr;
}

// Writes a word about the map change at tic (net_defs.h).
static void SendWord(const char *reason, unsigned kind, int64_t tic)
{
    net_packet_t *packet = NET_Conn_NewReliable(&client_connection, NET_PACKET_TYPE_REJECTED);
    NET_WriteString(packet, NET_PublicText(reason).c_str());
    NET_WriteInt8(packet, kind);
    NET_WriteInt32(packet, static_cast<uint32_t>(tic));
    word_tic = tic;
}

// Once this client has run the tic it was asked about and said nothing
// of it, its data held what the game needed there: it went on.
static void AnswerAskedWord()
{
    if (asked_tic < 0 || gametic <= asked_tic)
    {
        return;
    }
    if (word_tic != asked_tic)
    {
        NET_Log("client: went on past the map change at tic %d", static_cast<int>(asked_tic));
        SendWord("", NET_WORD_HOLDS, asked_tic);
    }
    asked_tic = -1;
}

// ---- Clock synchronisation ----

static void UpdateClockSync(uint32_t tic, int remote_latency)
{
    const send_entry_t &entry = send_queue[tic % BACKUPTICS];
    int32_t latency;
    if (entry.active && entry.seq == tic)
    {
        latency = Elapsed(I_GetTimeMS(), entry.time);
    }
    else if (!entry.active || tic > entry.seq)
    {
        // The server's tic came before this client made its own command.
        latency = 0;
    }
    else
    {
        return;
    }

    // A command held this long waited on a stalled game (the others froze
    // while a vanished player's connection timed out), not on the network.
    // Taken as a round trip it would swing the clock far off and freeze
    // play again once it resumes: such samples are left out and the sums
    // start afresh. The same holds for another player's stalled figure.
    if (latency > CLOCK_STALL_MS || remote_latency > CLOCK_STALL_MS)
    {
        NET_Log("client: latency %d, remote %d: held by a stall, left out", latency,
                remote_latency);
        cumul_error = 0;
        last_error = 0;
        offsetms = 0;
        return;
    }

    // Bounds that keep every product below inside 64 bits and the result
    // inside the tic loop's 32-bit offset.
    constexpr int64_t ERROR_LIMIT = 1000000000;
    const int64_t error = static_cast<int64_t>(latency) - remote_latency;
    cumul_error += error;
    if (cumul_error > ERROR_LIMIT)
        cumul_error = ERROR_LIMIT;
    if (cumul_error < -ERROR_LIMIT)
        cumul_error = -ERROR_LIMIT;

    double offset = 0.1 * static_cast<double>(error * 65536) -
                    0.01 * static_cast<double>(cumul_error * 65536) +
                    1310.72 * static_cast<double>(last_error - error);
    if (offset > INT32_MAX)
        offset = INT32_MAX;
    if (offset < INT32_MIN)
        offset = INT32_MIN;
    offsetms = static_cast<int32_t>(offset);

    last_error = error;
    last_latency = latency;

    NET_Log("client: latency %d, remote %d -> offset=%dms, cumul_error=%d", latency,
            remote_latency, offsetms / 65536, static_cast<int>(cumul_error));
}

// ---- Game data ----

void NET_CL_SendResendRequest(int start, int end)
{
    net_packet_t *packet = NET_NewPacket(64);
    NET_WriteInt16(packet, NET_PACKET_TYPE_GAMEDATA_RESEND);
    NET_WriteInt32(packet, static_cast<unsigned>(start));
    NET_WriteInt8(packet, static_cast<unsigned>(end - start + 1));
    NET_Conn_SendPacket(&client_connection, packet);
    NET_FreePacket(packet);

    const int32_t now = Stamp(I_GetTimeMS());
    for (int64_t tic = start; tic <= end; ++tic)
    {
        const int64_t index = tic - recvwindow_start;
        if (index >= 0 && index < BACKUPTICS)
        {
            recvwindow[index].resend_time = now;
        }
    }
}

void NET_CL_ParseGameData(net_packet_t *packet)
{
    NET_Log("client: processing game data packet");

    unsigned int low_seq;
    unsigned int num_tics;
    if (!NET_ReadInt8(packet, &low_seq) || !NET_ReadInt8(packet, &num_tics))
    {
        NET_Log("client: error: failed to read header");
        return;
    }

    const int32_t now = I_GetTimeMS();
    if (!need_to_acknowledge)
    {
        need_to_acknowledge = true;
        gamedata_recv_time = now;
    }

    const int seq = NET_ExpandTicNum(static_cast<int>(recvwindow_start), low_seq);
    NET_Log("client: got game data, seq=%d, num_tics=%u", seq, num_tics);

    for (unsigned int i = 0; i < num_tics; ++i)
    {
        net_tic_t tic;
        memset(&tic, 0, sizeof(tic));
        if (!NET_ReadFullTiccmd(packet, &tic, settings.lowres_turn != 0))
        {
            NET_Log("client: error: failed to read ticcmd %u", i);
            return;
        }

        const int64_t index = static_cast<int64_t>(seq) + i - recvwindow_start;
        if (index < 0 || index >= BACKUPTICS)
        {
            continue;
        }
        recv_entry_t &entry = recvwindow[index];
        entry.active = true;
        entry.cmd = tic;
        NET_Log("client: stored tic %u in receive window", static_cast<unsigned>(seq + i));
        game_data_arrived = true;

        if (i == num_tics - 1)
        {
            UpdateClockSync(static_cast<uint32_t>(seq) + i, tic.latency);
        }
    }

    // A packet from further ahead means the tics before it were lost: ask
    // for those not already asked for.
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
    while (resend_start >= 0 && !recvwindow[resend_start].active &&
           recvwindow[resend_start].resend_time == 0)
    {
        --resend_start;
    }
    ++resend_start;
    if (resend_start < resend_end)
    {
        NET_Log("client: request resend for %d-%d before %d",
                static_cast<int>(recvwindow_start + resend_start),
                static_cast<int>(recvwindow_start + resend_end - 1), seq);
        NET_CL_SendResendRequest(static_cast<int>(recvwindow_start + resend_start),
                                 static_cast<int>(recvwindow_start + resend_end - 1));
    }
}

// Hands every complete tic at the front of the window to the tic loop.
static void AdvanceWindow()
{
    while (recvwindow[0].active)
    {
        const net_tic_t &tic = recvwindow[0].cmd;
        ticcmd_t commands[NET_MAXPLAYERS];
        memset(commands, 0, sizeof(commands));

        for (int p = 0; p < NET_MAXPLAYERS; ++p)
        {
            if ((!drone && p == settings.consoleplayer) || !tic.ingame[p])
            {
                continue;
            }
            NET_TiccmdPatch(&recvwindow_cmd_base[p], &tic.cmds[p], &commands[p]);
            recvwindow_cmd_base[p] = commands[p];
        }

        // The own player's slot is the tic loop's; its number is the one
        // the server gave, since tics can arrive before the tic loop has
        // taken it over as its local player.
        ticdata_t *set = &ticdata[recvtic % BACKUPTICS];
        for (int p = 0; p < NET_MAXPLAYERS; ++p)
        {
            if (!drone && p == settings.consoleplayer)
            {
                continue;
            }
            set->cmds[p] = commands[p];
            set->ingame[p] = tic.ingame[p];
        }
        ++recvtic;

        memmove(&recvwindow[0], &recvwindow[1], sizeof(recv_entry_t) * (BACKUPTICS - 1));
        memset(&recvwindow[BACKUPTICS - 1], 0, sizeof(recv_entry_t));
        ++recvwindow_start;
        NET_Log("client: advanced receive window to %u", recvwindow_start);
    }
}

static void CheckResends()
{
    const int32_t now = I_GetTimeMS();
    int run_start = -1;
    int32_t run_time = 0;

    for (int i = 0; i <= BACKUPTICS; ++i)
    {
        bool needs = false;
        if (i < BACKUPTICS)
        {
            const recv_entry_t &entry = recvwindow[i];
            needs = !entry.active && entry.resend_time != 0 &&
                    Elapsed(now, entry.resend_time) > RESEND_TIMEOUT;
            // A silent server is asked for the first missing tic.
            if (i == 0 && !entry.active && entry.resend_time == 0 &&
                Elapsed(now, gamedata_recv_time) > GAMEDATA_SILENCE)
            {
                needs = true;
            }
        }

        if (needs && run_start < 0)
        {
            run_start = i;
            run_time = recvwindow[i].resend_time;
        }
        else if (!needs && run_start >= 0)
        {
            NET_Log("client: resend request timed out for %u-%u (%d)",
                    recvwindow_start + static_cast<uint32_t>(run_start),
                    recvwindow_start + static_cast<uint32_t>(i - 1), run_time);
            NET_CL_SendResendRequest(static_cast<int>(recvwindow_start + run_start),
                                     static_cast<int>(recvwindow_start + i - 1));
            run_start = -1;
        }
    }

    if (need_to_acknowledge && Elapsed(now, gamedata_recv_time) > ACK_DELAY)
    {
        NET_Log("client: no game data received since %d: triggering ack", gamedata_recv_time);
        net_packet_t *packet = NET_NewPacket(10);
        NET_WriteInt16(packet, NET_PACKET_TYPE_GAMEDATA_ACK);
        NET_WriteInt8(packet, recvwindow_start & 0xFF);
        NET_Conn_SendPacket(&client_connection, packet);
        NET_FreePacket(packet);
        need_to_acknowledge = false;
    }
}

// ---- Polling ----

static void ParsePacket(net_packet_t *packet)
{
    unsigned int type;
    if (!NET_ReadInt16(packet, &type))
    {
        return;
    }
    NET_Log("client: packet from server, type %u", type & ~NET_RELIABLE_PACKET);
    NET_LogPacket(packet);

    if (NET_Conn_Packet(&client_connection, packet, &type))
    {
        return;
    }

    switch (type)
    {
    case NET_PACKET_TYPE_SYN:
        ParseSYN(packet);
        break;
    case NET_PACKET_TYPE_REJECTED:
        ParseReject(packet);
        break;
    case NET_PACKET_TYPE_WAITING_DATA:
        NET_CL_ParseWaitingData(packet);
        break;
    case NET_PACKET_TYPE_GAMESTART:
        ParseGameStart(packet);
        break;
    case NET_PACKET_TYPE_GAMEDATA:
        if (client_state == NET_STATE_IN_GAME)
        {
            NET_CL_ParseGameData(packet);
        }
        break;
    case NET_PACKET_TYPE_GAMEDATA_RESEND:
        if (client_state == NET_STATE_IN_GAME)
        {
            ParseResendRequest(packet);
        }
        break;
    case NET_PACKET_TYPE_CONSOLE_MESSAGE:
        ParseConsoleMessage(packet);
        break;
    case NET_PACKET_TYPE_LAUNCH:
        ParseLaunch(packet);
        break;
    case NET_PACKET_TYPE_ASK_WORD:
        ParseAskWord(packet);
        break;
    case NET_PACKET_TYPE_AWAITED:
        ParseAwaited(packet);
        break;
    default:
        break;
    }
}

void NET_CL_Run()
{
    // Only a connection that NET_CL_Connect made has a context to poll.
    if (!net_client_connected || client_context == nullptr)
    {
        return;
    }

    net_addr_t *addr;
    net_packet_t *packet;
    while (NET_RecvPacket(client_context, &addr, &packet))
    {
        if (addr == server_addr)
        {
            ParsePacket(packet);
        }
        NET_FreePacket(packet);
        NET_ReleaseAddress(addr);
    }

    NET_Conn_Run(&client_connection);

    // The server has said for its whole link-loss time that it does not
    // hear this player: it has gone on without it, and this player's link
    // is lost as surely as if nothing came back either.
    if (client_state == NET_STATE_IN_GAME && unheard && client_connection.state == NET_CONN_STATE_CONNECTED &&
        Elapsed(I_GetTimeMS(), unheard_deadline) > 0)
    {
        NET_Log("client: the server has not heard this player for its link-loss time");
        client_connection.state = NET_CONN_STATE_DISCONNECTED;
        client_connection.disconnect_reason = NET_DISCONNECT_TIMEOUT;
    }

    if (!connecting && (client_connection.state == NET_CONN_STATE_DISCONNECTED ||
                        client_connection.state == NET_CONN_STATE_DISCONNECTED_SLEEP))
    {
        // This process ends already (its own server shuts down because
        // this player quits, or a fatal error runs the exit routines):
        // the connection's end is no news.
        if (NET_SV_ShuttingDown() || I_ErrorInProgress())
        {
            CloseClient();
            return;
        }
        // The server ended this player's game and said why: it does not
        // play on alone, and the reason is all it says.
        if (client_state == NET_STATE_IN_GAME && game_end_reason[0] != '\0')
        {
            CloseClient();
            NET_CL_EndWithVerdict();
        }
        // A server that fell silent, or took this client's link for lost
        // and said only goodbye, said nothing about it: a message of the
        // waiting room from long before is no reason. Only a start that
        // ends has one.
        if (client_state == NET_STATE_WAITING_LAUNCH &&
            (client_connection.disconnect_reason == NET_DISCONNECT_TIMEOUT ||
             (start_message != nullptr && !NET_StartAbortedText(start_message))))
        {
            SetStartMessage(nullptr);
        }
        // A game started but not yet begun has ended for everyone: this
        // player must not play on alone. The server's word that the start
        // is aborted holds over what has arrived; without a word, a tic of
        // the game means it has begun.
        if (client_state == NET_STATE_IN_GAME && (!game_data_arrived || start_refused || start_aborted))
        {
            // Without the server's reason, the loss is what there is to say.
            if (start_message == nullptr)
            {
                printf("Disconnected from server.\n");
            }
            CloseClient();
            I_Error("%s", NET_CL_LostConnectionReason());
        }
        if (drone)
        {
            i_error_safe = 1;
            // A watcher whose start the server ended was told why.
            I_Error("%s", client_state != NET_STATE_IN_GAME && start_message != nullptr
                              ? start_message
                              : "Disconnected from server in drone mode.");
        }
        // Before the game, the start's wait ends this program with the
        // server's reason when there is one: that is all it says.
        if (client_state == NET_STATE_IN_GAME || start_message == nullptr)
        {
            printf("Disconnected from server.\n");
        }
        CloseClient();
        return;
    }

    net_waiting_for_launch = client_connection.state == NET_CONN_STATE_CONNECTED &&
                             client_state == NET_STATE_WAITING_LAUNCH;

    if (client_state == NET_STATE_IN_GAME)
    {
        AdvanceWindow();
        CheckResends();
        AnswerAskedWord();
    }
}

// ---- Game start, commands and leaving ----

void NET_CL_StartGame(const net_gamesettings_t *start_settings)
{
    memset(&last_ticcmd, 0, sizeof(last_ticcmd));
    net_packet_t *packet = NET_Conn_NewReliable(&client_connection, NET_PACKET_TYPE_GAMESTART);
    NET_WriteSettings(packet, start_settings);
}

void NET_CL_RefuseStart(const char *reason)
{
    start_refused = true;
    NET_CL_SendLeaveReason(reason, true);
}

void NET_CL_SendLeaveReason(const char *reason, bool cannot_go_on)
{
    may_go_on = false;
    M_snprintf(local_reason, sizeof(local_reason), "%s", reason);
    SendWord(reason, cannot_go_on ? NET_WORD_CANNOT_GO_ON : NET_WORD_LACKS, gametic);
}

void NET_CL_EndWithVerdict()
{
    // A watcher's game ends so whenever the players' game ends or goes on
    // without it: news, not a fault.
    if (drone)
    {
        i_error_safe = 1;
    }
    // The verdict quotes this player's reason as it went to the others: on
    // its own terminal the reason reads as this engine knows it, once.
    const std::string said = NET_PublicText(local_reason);
    std::string verdict = game_end_reason;
    const size_t at = local_reason[0] != '\0' ? verdict.find(said) : std::string::npos;
    if (at != std::string::npos)
    {
        verdict.replace(at, said.size(), local_reason);
    }
    else if (local_reason[0] != '\0')
    {
        fprintf(stderr, "%s\n", local_reason);
    }
    I_Error("%s", verdict.c_str());
}

bool NET_CL_MayGoOn()
{
    return may_go_on;
}

const char *NET_CL_GameEndReason()
{
    return game_end_reason[0] != '\0' ? game_end_reason : nullptr;
}

void NET_CL_LaunchGame()
{
    NET_Conn_NewReliable(&client_connection, NET_PACKET_TYPE_LAUNCH);
}

void NET_CL_SendTiccmd(const ticcmd_t *ticcmd, int maketic)
{
    send_entry_t &entry = send_queue[maketic % BACKUPTICS];
    NET_TiccmdDiff(&last_ticcmd, ticcmd, &entry.diff);
    entry.active = true;
    entry.seq = static_cast<uint32_t>(maketic);
    entry.time = I_GetTimeMS();
    last_ticcmd = *ticcmd;

    int extratics = settings.extratics;
    if (extratics < 0)
        extratics = 0;
    if (extratics > NET_MAX_EXTRATICS)
        extratics = NET_MAX_EXTRATICS;
    int start = maketic - extratics;
    if (start < 0)
        start = 0;

    NET_Log("client: generated tic %d, sending %d-%d", maketic, start, maketic);
    NET_CL_SendTics(start, maketic);
}

bool NET_CL_GetSettings(net_gamesettings_t *out)
{
    if (client_state != NET_STATE_IN_GAME)
    {
        return false;
    }
    *out = settings;
    return true;
}

void NET_CL_Disconnect()
{
    if (!net_client_connected)
    {
        return;
    }
    NET_Log("client: beginning disconnect");
    NET_Conn_Disconnect(&client_connection);

    const int32_t start = I_GetTimeMS();
    while (client_connection.state != NET_CONN_STATE_DISCONNECTED &&
           client_connection.state != NET_CONN_STATE_DISCONNECTED_SLEEP)
    {
        if (Elapsed(I_GetTimeMS(), start) > DISCONNECT_TIMEOUT)
        {
            NET_Log("client: no acknowledgement of disconnect received");
            fprintf(stderr, "NET_CL_Disconnect: Timeout while disconnecting from server\n");
            break;
        }
        // Polled here rather than through NET_CL_Run, which would close
        // the client (and, for a drone, end the program) on disconnection.
        net_addr_t *addr;
        net_packet_t *packet;
        while (NET_RecvPacket(client_context, &addr, &packet))
        {
            if (addr == server_addr)
            {
                unsigned int type;
                if (NET_ReadInt16(packet, &type))
                {
                    NET_Conn_Packet(&client_connection, packet, &type);
                }
            }
            NET_FreePacket(packet);
            NET_ReleaseAddress(addr);
        }
        NET_Conn_Run(&client_connection);
        NET_SV_Run();
        I_Sleep(1);
    }

    NET_Log("client: disconnect complete");
    CloseClient();
}

// ---- Start-up ----

bool D_NetGameRequested()
{
    return M_ParmExists("-server") || M_ParmExists("-privateserver") || M_ParmExists("-autojoin") ||
           M_CheckParmWithArgs("-connect", 1) > 0;
}

bool D_InitNetGame(net_connect_data_t *connect_data)
{
    D_CheckNetSwitches(D_NetGameRequested());
    if (!D_NetGameRequested())
    {
        return false;
    }
    const int connect = M_CheckParmWithArgs("-connect", 1);
    if (connect > 0)
    {
        NET_CheckAddressSwitch("-connect", myargv[connect + 1]);
    }
    net_addr_t *addr = nullptr;

    if (M_ParmExists("-server") || M_ParmExists("-privateserver"))
    {
        NET_SV_Init();
        NET_SV_AddModule(&net_loop_server_module);
        NET_SV_AddModule(&netlib_module);
        NET_SV_RegisterWithMaster();

        net_loop_client_module.InitClient();
        addr = net_loop_client_module.ResolveAddress(nullptr);
        NET_ReferenceAddress(addr);
    }
    else
    {
        if (M_ParmExists("-autojoin"))
        {
            addr = NET_LANServerSearch();
            if (addr == nullptr)
            {
                i_error_safe = 1;
                I_Error("No server found on local LAN");
            }
        }

        const int p = M_CheckParmWithArgs("-connect", 1);
        if (p > 0)
        {
            NET_ReleaseAddress(addr);
            netlib_module.InitClient();
            addr = netlib_module.ResolveAddress(myargv[p + 1]);
            if (addr == nullptr)
            {
                I_Error("Unable to resolve '%s'\n", myargv[p + 1]);
            }
            NET_ReferenceAddress(addr);
        }
    }

    if (addr == nullptr)
    {
        return false;
    }

    if (M_ParmExists("-drone"))
    {
        connect_data->drone = 1;
    }

    // Another engine's server may take its time, or never answer: the
    // player sees what is awaited and can give up.
    if (addr->module != &net_loop_client_module)
    {
        NET_ConnectDialogOpen(NET_AddrToString(addr));
    }
    if (!NET_CL_Connect(addr, connect_data))
    {
        NET_ConnectDialogClose(false);
        I_Error("D_InitNetGame: Failed to connect to %s:\n%s\n", NET_AddrToString(addr),
                net_client_reject_reason != nullptr ? net_client_reject_reason : "");
    }

    // Out at once: whoever started the engine learns that it has joined,
    // however long the waiting room lasts.
    printf("D_InitNetGame: Connected to %s\n", NET_AddrToString(addr));
    fflush(stdout);
    NET_ReleaseAddress(addr);

    NET_WaitForLaunch();
    return true;
}
