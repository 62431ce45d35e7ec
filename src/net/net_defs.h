// Records shared by the network client, the server, the transports and the
// tic loop: packets, addresses, the transport class, contexts, reliable
// connections, the wire protocol's numbers and records, and the game
// settings that the network start agrees on.
// Depends on: the tic command record and the SHA-1 digest type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "d_ticcmd.h"
#include "sha1.h"

// Most players a game can hold (the protocol carries 8 command slots).
constexpr int NET_MAXPLAYERS = 8;
// Client slots of a server: players and watching drones together.
constexpr int MAXNETNODES = 16;
// Slots of every tic window and queue; tic t lives in slot t modulo this.
constexpr int BACKUPTICS = 128;
// Most repeats of earlier tics a game-data packet may carry. A packet names
// its first tic by the low 8 bits, which the receiver widens against the
// start of its receive window (NET_ExpandTicNum). When everything before
// the newest tic has arrived, the first repeat lies extratics tics below
// that start; the widening places such a tic correctly for every window
// start only while it lies at most 64 tics below it (with the start's low
// byte at 0x40, one tic further back reads as 256 tics ahead).
constexpr int NET_MAX_EXTRATICS = 64;
// Modules one context can poll.
constexpr int MAX_MODULES = 16;
// The default UDP port of the game and of the master server.
constexpr int DEFAULT_PORT = 2342;
// Milliseconds of silence after which either end of a connection takes
// the link for lost.
constexpr int NET_CONNECTION_TIMEOUT = 30000;
// Milliseconds a client told why its game ends keeps its connection while
// the words are not yet acknowledged: the server repeats them meanwhile,
// so a link that loses some seconds of packets still brings them before
// the goodbye. The game itself is over at once; the server takes new
// players meanwhile.
constexpr int NET_TOLD_GRACE = 12000;
// Milliseconds a client that has said what its data makes of a map change
// (the next map is missing or refused) waits for the server's verdict. The
// server waits for the word of every player still connected, each at most
// until that player's link is taken for lost, and then repeats the verdict
// for the grace above.
constexpr int NET_VERDICT_WAIT = NET_CONNECTION_TIMEOUT + NET_TOLD_GRACE;
// Longest player name or address text that the waiting data carries,
// without its terminator.
constexpr int MAXPLAYERNAME = 29;

// The protocol version text both engines send in the connection request
// and its reply.
constexpr const char NET_VERSION[] = "Marl 9.1";

// The running program's name and version ("Marlune Zarn 9.1"): the version
// text of query answers and the title of the waiting screen. The engine
// sets it at start-up.
extern const char *net_game_name;

// First field of a connection request; the older value only earns a
// rejection that names this version.
constexpr uint32_t NET_MAGIC_NUMBER = 0x56ABE18Cu;
constexpr uint32_t NET_OLD_MAGIC_NUMBER = 0xCCD974D4u;

// Bit of the type field that marks a reliable message (a sequence byte
// follows the type).
constexpr unsigned NET_RELIABLE_PACKET = 0x8000;

// Game protocol message types.
enum net_packet_type_t : int
{
    NET_PACKET_TYPE_SYN = 0,
    NET_PACKET_TYPE_REJECTED = 2,
    NET_PACKET_TYPE_KEEPALIVE = 3,
    NET_PACKET_TYPE_WAITING_DATA = 4,
    NET_PACKET_TYPE_GAMESTART = 5,
    NET_PACKET_TYPE_GAMEDATA = 6,
    NET_PACKET_TYPE_GAMEDATA_ACK = 7,
    NET_PACKET_TYPE_DISCONNECT = 8,
    NET_PACKET_TYPE_DISCONNECT_ACK = 9,
    NET_PACKET_TYPE_RELIABLE_ACK = 10,
    NET_PACKET_TYPE_GAMEDATA_RESEND = 11,
    NET_PACKET_TYPE_CONSOLE_MESSAGE = 12,
    NET_PACKET_TYPE_QUERY = 13,
    NET_PACKET_TYPE_QUERY_RESPONSE = 14,
    NET_PACKET_TYPE_LAUNCH = 15,
    NET_PACKET_TYPE_NAT_HOLE_PUNCH = 16,
    // Server to client, reliable, u32 tic: what does this client's data
    // make of the map change the game made at that tic? Answered once the
    // client has run the tic (a word, below).
    NET_PACKET_TYPE_ASK_WORD = 17,
    // Server to client, plain, once a second while the game stands still
    // for some player (its commands, or its word on a map change, have not
    // come for a while), and once more, empty, when it moves again: u8 the
    // number of players awaited, then for each u8 its player number, u16
    // the seconds until the server takes its link for lost, and its name.
    NET_PACKET_TYPE_AWAITED = 18,
};

// Most players one note of those awaited names.
constexpr int NET_MAX_AWAITED = 8;

// A client's word about a map change, sent as a reliable REJECTED in a
// running game: the reason (empty for NET_WORD_HOLDS), u8 one of these,
// then u32 the tic at which the game made the map change.
enum net_word_t : unsigned
{
    // The data lacks what the game needs next; this player can go on
    // without it (to the game's end, or staying where it is) when every
    // player lacks it alike.
    NET_WORD_LACKS = 0,
    // The data cannot go on with the game at all (the next level is
    // missing or refused, and the game would stand at the title).
    NET_WORD_CANNOT_GO_ON = 1,
    // The data holds what the game needed: this player went on.
    NET_WORD_HOLDS = 2,
};

// Master protocol message types (never reliable).
enum net_master_packet_type_t : int
{
    NET_MASTER_PACKET_TYPE_ADD = 0,
    NET_MASTER_PACKET_TYPE_ADD_RESPONSE = 1,
    NET_MASTER_PACKET_TYPE_QUERY = 2,
    NET_MASTER_PACKET_TYPE_QUERY_RESPONSE = 3,
    NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH = 10,
    NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH_ALL = 11,
};

// Protocols by number; only the first has a name on the wire.
enum net_protocol_t : int32_t
{
    NET_PROTOCOL_QUORBELLE_ZARN_0 = 0,
    NET_NUM_PROTOCOLS = 1,
    NET_PROTOCOL_UNKNOWN = 2,
};

// States of the client and of the server.
enum net_game_state_t : int32_t
{
    NET_STATE_WAITING_LAUNCH = 0,
    NET_STATE_WAITING_START = 1,
    NET_STATE_IN_GAME = 2,
};

// The game settings that every node of a game shares. In-memory record:
// 17 signed 32-bit values, then one class per player. (On the wire the
// episode travels after the three monster flags.)
struct net_gamesettings_t
{
    int32_t ticdup;            // game tics run per built command, 1 or more
    int32_t extratics;         // earlier commands repeated in every packet
    int32_t deathmatch;        // 0 co-operative, 1..3 deathmatch kinds
    int32_t episode;
    int32_t nomonsters;
    int32_t fast_monsters;
    int32_t respawn_monsters;
    int32_t map;
    int32_t skill;
    int32_t gameversion;       // emulated executable version
    int32_t lowres_turn;       // turning travels in steps of 256
    int32_t new_sync;          // 1: latency-driven clock adjustment; 0: the older scheme
    int32_t timelimit;         // deathmatch time limit in minutes, 0 none
    int32_t loadgame;          // save slot to load at start, -1 none
    int32_t spare;
    int32_t num_players;
    int32_t consoleplayer;     // -1 for a drone in the server's messages
    int32_t player_classes[NET_MAXPLAYERS];
};

static_assert(sizeof(net_gamesettings_t) == (17 + NET_MAXPLAYERS) * 4);

// What a client tells the server about its game in the connection request.
struct net_connect_data_t
{
    int32_t gamemode;
    int32_t gamemission;
    int32_t lowres_turn;   // the client's game needs 8-bit turning
    int32_t drone;         // a watching client without a player
    int32_t max_players;   // players the client's game supports
    int32_t is_opalix;     // the client runs the free replacement data
    sha1_digest_t wad_sha1sum;
    sha1_digest_t deh_sha1sum;
    int32_t player_class;
};

// The waiting room as the server describes it to one client.
struct net_waitdata_t
{
    int32_t num_players;
    int32_t num_drones;
    int32_t ready_players;
    int32_t max_players;
    int32_t is_controller;   // the receiving client may launch the game
    int32_t consoleplayer;   // the receiving client's number, -1 for a drone
    char player_names[NET_MAXPLAYERS][MAXPLAYERNAME + 1];
    char player_addrs[NET_MAXPLAYERS][MAXPLAYERNAME + 1];
    sha1_digest_t wad_sha1sum;  // the controller's
    sha1_digest_t deh_sha1sum;
    int32_t is_opalix;
};

// Flags of a tic command difference: which fields follow.
enum : uint32_t
{
    NET_TICDIFF_FORWARD = 1 << 0,
    NET_TICDIFF_STRAFE = 1 << 1,
    NET_TICDIFF_TURN = 1 << 2,
    NET_TICDIFF_BUTTONS = 1 << 3,
    NET_TICDIFF_CONSISTANCY = 1 << 4,
    NET_TICDIFF_CHATCHAR = 1 << 5,
    NET_TICDIFF_LOOKFLY = 1 << 6,   // look/fly byte and artifact byte
    NET_TICDIFF_INVENTORY = 1 << 7, // second buttons byte and inventory value
};

// A tic command as a difference from the same player's previous one.
struct net_ticdiff_t
{
    uint32_t diff;  // NET_TICDIFF_* flags
    ticcmd_t cmd;   // the fields named by diff; the rest unused
};

// One merged tic as the server sends it to a client: the commands of the
// players whose in-game flag is set.
struct net_tic_t
{
    int32_t latency;  // largest latency reported by those players, ms
    int32_t seq;      // the tic number; -1 for an unused queue entry
    int32_t ingame[NET_MAXPLAYERS];
    net_ticdiff_t cmds[NET_MAXPLAYERS];
};

// A server's answer to a query. The texts point into the packet that was
// read (or the caller's strings when writing).
struct net_querydata_t
{
    const char *version;
    int32_t server_state;
    int32_t num_players;
    int32_t max_players;
    int32_t gamemode;
    int32_t gamemission;
    const char *description;
    int32_t protocol;
};

// A message being built or parsed: a growable byte buffer with a write
// length and a separate read position. Fields are big-endian on the wire.
struct net_packet_t
{
    uint8_t *data;
    size_t len;       // bytes written: the message length on the wire
    size_t capacity;  // bytes allocated for data
    uint32_t pos;     // index of the next byte to read
};

struct net_module_t;

// A peer, created and freed by its module and shared by reference
// counting. Modules keep one record per peer, so addresses compare by
// pointer.
struct net_addr_t
{
    net_module_t *module;
    int32_t refcount;
    void *handle;  // the module's own data for the address
};

// A transport (UDP, the in-process loopback pair, or the null transport).
struct net_module_t
{
    // Prepare the module for client or server use; false when it cannot.
    bool (*InitClient)();
    bool (*InitServer)();
    // Sends bytes 0..len-1 of the packet to the address.
    void (*SendPacket)(net_addr_t *addr, net_packet_t *packet);
    // When a datagram waits: a new packet holding it and its sender; false
    // when nothing waits. Never blocks.
    bool (*RecvPacket)(net_addr_t **addr, net_packet_t **packet);
    // The address as text, within size bytes.
    void (*AddrToString)(net_addr_t *addr, char *buffer, int size);
    void (*FreeAddress)(net_addr_t *addr);
    // This module's address record for a text, or null.
    net_addr_t *(*ResolveAddress)(const char *text);
};

// The modules that one party (client, server, query) polls together.
struct net_context_t
{
    net_module_t *modules[MAX_MODULES];
    int32_t num_modules;
};

// States of a reliable connection.
enum net_connstate_t : int32_t
{
    NET_CONN_STATE_CONNECTING = 0,
    NET_CONN_STATE_CONNECTED = 1,
    NET_CONN_STATE_DISCONNECTING = 2,
    NET_CONN_STATE_DISCONNECTED = 3,
    // The peer asked to disconnect; this end lingers to answer repeats.
    NET_CONN_STATE_DISCONNECTED_SLEEP = 4,
};

enum net_disconnect_reason_t : int32_t
{
    NET_DISCONNECT_LOCAL = 0,
    NET_DISCONNECT_REMOTE = 1,
    NET_DISCONNECT_TIMEOUT = 2,
};

// A reliable message waiting for its acknowledgement.
struct net_reliable_entry_t
{
    net_packet_t *packet;  // the whole message, header included
    int32_t sent_time;     // -1: never sent
    int32_t seq;
    net_reliable_entry_t *next;
};

// One end of a link between the game client and the game server.
struct net_connection_t
{
    int32_t state;              // net_connstate_t
    int32_t disconnect_reason;  // net_disconnect_reason_t
    net_addr_t *addr;
    int32_t protocol;           // net_protocol_t
    int32_t disconnect_send_time;
    int32_t disconnect_tries;
    int32_t keepalive_sent;
    int32_t keepalive_received;
    net_reliable_entry_t *reliable_queue;
    int32_t send_seq;           // 0..255, for the next reliable message
    int32_t recv_seq;           // 0..255, expected next from the peer
};
