// Records shared by the network client, the server and the tic loop.
// Only what single play needs exists yet: the game settings that the
// network start agrees on and the player limit of the protocol.
#pragma once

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
