// Server queries (see net_query.h).
// A master server's list is only taken in as numeric addresses, and only
// up to a bound: a list never makes this program look up names or grow
// without end.
// Depends on: packets, contexts and addresses, the protocol records, the
// UDP transport, the timer, the fatal-error path.

#include "net_query.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "i_timer.h"
#include "m_misc.h"
#include "net_io.h"
#include "net_packet.h"
#include "net_sdl.h"
#include "net_structrw.h"

// Asks remote parties to describe themselves and collects their answers in one growing array of
// targets. Each target goes from queued to queried, then to responded or no response.
// NET_Query_QueryLoop drives this: a pass sends at most one query and takes in at most one packet,
// which HandleResponse matches to a target by its sender. A master's list adds targets to the same
// array, so the running loop goes on to query them too. NET_Query_Init must come first, because
// sending, receiving and resolving go through query_context.
const char *net_master_address = "master.marlune.net:2342";
net_module_t *net_query_module = &netlib_module;

net_query_target_t *targets = nullptr;
int num_targets = 0;

// Milliseconds between queries of one target, and between any two
// queries; queries of a target before it counts as silent.
static constexpr uint32_t QUERY_RESEND_TIME = 2000;
static constexpr uint32_t QUERY_SPACING = 50;
static constexpr uint32_t QUERY_MAX_ATTEMPTS = 3;
// Most targets a master's list may add.
static constexpr int MAX_LISTED_SERVERS = 256;

static net_context_t *query_context = nullptr;
// Shared by all targets, unlike a target's own query_time: it spaces the queries of the whole
// list.
static uint32_t last_query_time = 0;
static bool query_loop_running = false;

static uint32_t Now()
{
    // Times are unsigned so that a difference stays right when the counter wraps: 10 - 4294967290
    // gives 16.
    return static_cast<uint32_t>(I_GetTimeMS());
}

// The answer's texts, copied out of the packet.
static void FreeAnswer(net_query_target_t *target)
{
    free(const_cast<char *>(target->data.version));
    free(const_cast<char *>(target->data.description));
    target->data.version = nullptr;
    target->data.description = nullptr;
}

void NET_Query_Init()
{
    // The context and the transport's client start are made once; later calls only empty the list.
    if (query_context == nullptr)
    {
        query_context = NET_NewContext();
        NET_AddModule(query_context, net_query_module);
        net_query_module->InitClient();
    }
    for (int i = 0; i < num_targets; ++i)
    {
        FreeAnswer(&targets[i]);
    }
    free(targets);
    targets = nullptr;
    num_targets = 0;
}

// The result points into the array and holds only until the next call that adds a target, since
// growing may move the array.
net_query_target_t *GetTargetForAddr(net_addr_t *addr, bool create)
{
    for (int i = 0; i < num_targets; ++i)
    {
        // Comparing pointers is enough because the UDP transport keeps one record for each host
        // and port.
        if (targets[i].addr == addr)
        {
            return &targets[i];
        }
    }
    if (!create)
    {
        return nullptr;
    }

    targets = static_cast<net_query_target_t *>(
        I_Realloc(targets, sizeof(net_query_target_t) * static_cast<size_t>(num_targets + 1)));
    net_query_target_t *target = &targets[num_targets];
    // Zeroing leaves the answer's texts null, so FreeAnswer may run on a target that never got an
    // answer, and starts query_attempts at 0.
    memset(target, 0, sizeof(*target));
    target->type = QUERY_TARGET_SERVER;
    target->state = QUERY_TARGET_QUEUED;
    target->addr = addr;
    NET_ReferenceAddress(addr);
    ++num_targets;
    return target;
}

void FreeTargets()
{
    for (int i = 0; i < num_targets; ++i)
    {
        NET_ReleaseAddress(targets[i].addr);
        FreeAnswer(&targets[i]);
    }
    free(targets);
    targets = nullptr;
    num_targets = 0;
}

// Needs the context that NET_Query_Init makes.
net_addr_t *NET_Query_ResolveMaster()
{
    net_addr_t *addr = NET_ResolveAddress(query_context, net_master_address);
    if (addr == nullptr)
    {
        fprintf(stderr, "Warning: Failed to resolve address for master server: %s\n",
                net_master_address);
    }
    return addr;
}

// Sends one query and records it. The time and the attempt count set here decide in the loop when
// the target is asked again or given up.
static void SendQuery(net_query_target_t *target)
{
    if (target->type == QUERY_TARGET_MASTER)
    {
        net_packet_t *packet = NET_NewPacket(4);
        NET_WriteInt16(packet, NET_MASTER_PACKET_TYPE_QUERY);
        NET_SendPacket(target->addr, packet);
        NET_FreePacket(packet);

        packet = NET_NewPacket(4);
        NET_WriteInt16(packet, NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH_ALL);
        NET_SendPacket(target->addr, packet);
        NET_FreePacket(packet);
    }
    else
    {
        net_packet_t *packet = NET_NewPacket(10);
        NET_WriteInt16(packet, NET_PACKET_TYPE_QUERY);
        // The target that NET_LANServerSearch makes has no address, so its query goes out as a
        // broadcast.
        if (target->addr == nullptr || target->type == QUERY_TARGET_BROADCAST)
        {
            NET_SendBroadcast(query_context, packet);
        }
        else
        {
            NET_SendPacket(target->addr, packet);
        }
        NET_FreePacket(packet);
    }

    const uint32_t now = Now();
    target->state = QUERY_TARGET_QUERIED;
    target->query_time = now;
    ++target->query_attempts;
    last_query_time = now;
}

// The servers of a master's list, numeric addresses only.
static void ParseMasterList(net_packet_t *packet)
{
    int added = 0;
    while (const char *text = NET_ReadString(packet))
    {
        // Entries past the bound are still read but skipped, so the loop ends at the packet's end.
        // Host names are dropped here, before resolving could look them up.
        if (added >= MAX_LISTED_SERVERS || !NET_IsNumericAddress(text))
        {
            continue;
        }
        net_addr_t *addr = NET_ResolveAddress(query_context, text);
        if (addr == nullptr)
        {
            continue;
        }
        GetTargetForAddr(addr, true);
        // Gives back the reference that resolving took; a new target holds its own from
        // GetTargetForAddr.
        NET_ReleaseAddress(addr);
        ++added;
    }
}

// Packets that are too short, of the wrong type or from a sender nobody asked are dropped without
// changing a target.
static void HandleResponse(net_addr_t *addr, net_packet_t *packet,
                           net_query_callback_t callback, void *user_data)
{
    net_query_target_t *known = GetTargetForAddr(addr, false);
    unsigned int type;
    if (!NET_ReadInt16(packet, &type))
    {
        return;
    }

    // A known master may only send a list; a server's answer from its address is ignored.
    if (known != nullptr && known->type == QUERY_TARGET_MASTER)
    {
        if (type != NET_MASTER_PACKET_TYPE_QUERY_RESPONSE)
        {
            return;
        }
        // The list may move the array; find the master again afterwards.
        ParseMasterList(packet);
        GetTargetForAddr(addr, false)->state = QUERY_TARGET_RESPONDED;
        return;
    }

    if (type != NET_PACKET_TYPE_QUERY_RESPONSE)
    {
        return;
    }
    net_querydata_t data;
    if (!NET_ReadQueryData(packet, &data))
    {
        return;
    }

    net_query_target_t *target = known;
    if (target == nullptr)
    {
        // An answer to the broadcast: a new server target.
        net_query_target_t *broadcast = GetTargetForAddr(nullptr, false);
        // Unknown senders count only while a broadcast is waiting. Once it has been given up,
        // their answers are dropped.
        if (broadcast == nullptr || broadcast->state != QUERY_TARGET_QUERIED)
        {
            return;
        }
        // Copied before the new target is added, since growing the array may leave broadcast
        // pointing at freed memory. The ping then counts from the latest broadcast: sent at 5000,
        // answered at 5040, it is 40.
        const uint32_t query_time = broadcast->query_time;
        target = GetTargetForAddr(addr, true);
        target->state = QUERY_TARGET_QUERIED;
        target->query_time = query_time;
    }

    // A server asked more than once may answer more than once; only the first answer is stored and
    // reported. One that comes after the target was given up is still taken.
    if (target->state == QUERY_TARGET_RESPONDED)
    {
        return;
    }
    target->state = QUERY_TARGET_RESPONDED;
    FreeAnswer(target);
    target->data = data;
    // The target needs its own copies because the loop frees the packet after this returns, and
    // FreeAnswer later frees these.
    target->data.version = M_StringDuplicate(data.version);
    target->data.description = M_StringDuplicate(data.description);
    target->ping = Now() - target->query_time;

    if (callback != nullptr)
    {
        callback(addr, &target->data, target->ping, user_data);
    }
}

// True for an empty list as well, so a loop without targets ends after one pass.
static bool AllTargetsSettled()
{
    for (int i = 0; i < num_targets; ++i)
    {
        if (targets[i].state != QUERY_TARGET_RESPONDED &&
            targets[i].state != QUERY_TARGET_NO_RESPONSE)
        {
            return false;
        }
    }
    return true;
}

void NET_Query_QueryLoop(net_query_callback_t callback, void *user_data)
{
    // Set anew on each call, because NET_Query_ExitCallback leaves it false. Clearing it ends the
    // loop only at the next test, after the current pass is done.
    query_loop_running = true;

    while (query_loop_running)
    {
        const uint32_t now = Now();

        for (int i = 0; i < num_targets; ++i)
        {
            net_query_target_t *target = &targets[i];
            // The last query gets the same wait as the earlier ones. A silent target is asked at
            // about 0, 2001 and 4002 ms and given up at about 6003 ms.
            if (target->state == QUERY_TARGET_QUERIED &&
                target->query_attempts >= QUERY_MAX_ATTEMPTS &&
                now - target->query_time > QUERY_RESEND_TIME)
            {
                target->state = QUERY_TARGET_NO_RESPONSE;
                if (target->type == QUERY_TARGET_MASTER)
                {
                    fprintf(stderr, "NET_MasterQuery: no response from master server.\n");
                }
            }
        }

        // True from 50 ms after the last query to any target.
        if (now - last_query_time > QUERY_SPACING - 1)
        {
            for (int i = 0; i < num_targets; ++i)
            {
                net_query_target_t *target = &targets[i];
                if (target->state == QUERY_TARGET_QUEUED ||
                    (target->state == QUERY_TARGET_QUERIED &&
                     target->query_attempts < QUERY_MAX_ATTEMPTS &&
                     now - target->query_time > QUERY_RESEND_TIME))
                {
                    SendQuery(target);
                    // One query per pass: the next target waits until the spacing has passed
                    // again, so a long list goes out as a slow stream, in array order.
                    break;
                }
            }
        }

        net_addr_t *addr;
        net_packet_t *packet;
        if (NET_RecvPacket(query_context, &addr, &packet))
        {
            HandleResponse(addr, packet, callback, user_data);
            NET_ReleaseAddress(addr);
            NET_FreePacket(packet);
        }

        // A master's answer leaves its new servers queued, which keeps the loop running until they
        // are settled too.
        if (AllTargetsSettled())
        {
            break;
        }
        I_Sleep(1);
    }
}

void NET_Query_ExitCallback(net_addr_t *, net_querydata_t *, unsigned int, void *)
{
    query_loop_running = false;
}

net_addr_t *NET_LANServerSearch()
{
    NET_Query_Init();

    net_query_target_t *broadcast = GetTargetForAddr(nullptr, true);
    // GetTargetForAddr makes server targets, so the type is changed before the loop sends
    // anything.
    broadcast->type = QUERY_TARGET_BROADCAST;

    NET_Query_QueryLoop(NET_Query_ExitCallback, nullptr);

    net_addr_t *result = nullptr;
    for (int i = 0; i < num_targets; ++i)
    {
        if (targets[i].type == QUERY_TARGET_SERVER && targets[i].state == QUERY_TARGET_RESPONDED &&
            targets[i].addr != nullptr)
        {
            result = targets[i].addr;
            // Taken before FreeTargets drops the target's own reference, so the address outlives
            // the list.
            NET_ReferenceAddress(result);
            break;
        }
    }
    FreeTargets();
    return result;
}
