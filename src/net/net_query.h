// Server queries: asking game servers (one by address, every server that
// answers a broadcast, or those a master server lists) to describe
// themselves without joining them, and the search for the first server on
// the local network that "-autojoin" uses.
// Depends on: packets, contexts and addresses, the protocol records, the
// UDP transport, the timer.
#pragma once

#include "net_defs.h"

// The master server, host and port: servers register with it, and clients
// ask it for the server list and for hole punches.
extern const char *net_master_address;
// The transport queries use: the UDP module (tests put their own here
// before the first NET_Query_Init).
extern net_module_t *net_query_module;

enum net_query_target_type_t : int32_t
{
    QUERY_TARGET_SERVER = 0,
    QUERY_TARGET_MASTER = 1,
    QUERY_TARGET_BROADCAST = 2,
};

enum net_query_target_state_t : int32_t
{
    QUERY_TARGET_QUEUED = 0,
    QUERY_TARGET_QUERIED = 1,
    QUERY_TARGET_RESPONDED = 2,
    QUERY_TARGET_NO_RESPONSE = 3,
};

// One party being asked. The texts of the answer are owned by the target.
struct net_query_target_t
{
    int32_t type;
    int32_t state;
    net_addr_t *addr;  // one reference held; null for the broadcast target
    net_querydata_t data;
    uint32_t ping;
    uint32_t query_time;
    uint32_t query_attempts;
    bool printed;
};

// Called for each server that answers: its address, its answer, the ping
// in milliseconds and a user pointer.
using net_query_callback_t = void (*)(net_addr_t *addr, net_querydata_t *data, unsigned int ping,
                                      void *user_data);

extern net_query_target_t *targets;
extern int num_targets;

// Starts the query context (once) and forgets the target list.
void NET_Query_Init();
// The target of an address (null: the broadcast target); a new server
// target when none matches and create is set.
net_query_target_t *GetTargetForAddr(net_addr_t *addr, bool create);
// Releases every target's address and empties the list.
void FreeTargets();
// Queries every target until each has answered or given up, or the
// callback ends the loop.
void NET_Query_QueryLoop(net_query_callback_t callback, void *user_data);
// A callback that ends the loop at the first answer.
void NET_Query_ExitCallback(net_addr_t *addr, net_querydata_t *data, unsigned int ping,
                            void *user_data);
// The master server's address (one reference), or null after printing the
// warning.
net_addr_t *NET_Query_ResolveMaster();
// The first server that answers a broadcast on the local network (one
// reference held), or null.
net_addr_t *NET_LANServerSearch();
