// Records shared by the network client, the server, the transports and the
// tic loop: packets, addresses, the transport class, the game settings that
// the network start agrees on and the player limit of the protocol.
#pragma once

#include <cstddef>
#include <cstdint>

// Most players a game can hold (the protocol carries 8 command slots).
constexpr int NET_MAXPLAYERS = 8;

// The game settings that every node of a game shares. In-memory record:
// 17 signed 32-bit values, then one class per player.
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
