// Loopback transport (see net_loop.h).
// Every packet crosses as a copy, so the sender keeps and frees its own.
// Depends on: packets, the fatal-error path, the string helpers.

#include "net_loop.h"

#include "i_system.h"
#include "m_misc.h"
#include "net_packet.h"

static constexpr int MAX_QUEUE_SIZE = 16;

struct packet_queue_t
{
    net_packet_t *packets[MAX_QUEUE_SIZE];
    int head;  // next to read
    int tail;  // next to write
};

static packet_queue_t client_queue;  // server end to client end
static packet_queue_t server_queue;  // client end to server end

// What each end reports as the sender of what it receives.
static net_addr_t client_addr;
static net_addr_t server_addr;

static net_packet_t *QueuePop(packet_queue_t *queue);

// Forgets what still waits in the ring.
static void QueueInit(packet_queue_t *queue)
{
    while (net_packet_t *packet = QueuePop(queue))
    {
        NET_FreePacket(packet);
    }
    queue->head = 0;
    queue->tail = 0;
}

static void QueuePush(packet_queue_t *queue, net_packet_t *packet)
{
    const int next = (queue->tail + 1) % MAX_QUEUE_SIZE;
    if (next == queue->head)
    {
        // Full: dropped, as a lost datagram would be.
        NET_FreePacket(packet);
        return;
    }
    queue->packets[queue->tail] = packet;
    queue->tail = next;
}

static net_packet_t *QueuePop(packet_queue_t *queue)
{
    if (queue->head == queue->tail)
    {
        return nullptr;
    }
    net_packet_t *packet = queue->packets[queue->head];
    queue->head = (queue->head + 1) % MAX_QUEUE_SIZE;
    return packet;
}

// ---- Client end ----

static bool NET_CL_InitClient()
{
    QueueInit(&client_queue);
    return true;
}

static bool NET_CL_InitServer()
{
    I_Error("NET_CL_InitServer: attempted to initialize client pipe end as a server!");
}

static void NET_CL_SendPacket(net_addr_t *, net_packet_t *packet)
{
    QueuePush(&server_queue, NET_PacketDup(packet));
}

static bool NET_CL_RecvPacket(net_addr_t **addr, net_packet_t **packet)
{
    net_packet_t *popped = QueuePop(&client_queue);
    if (popped == nullptr)
    {
        return false;
    }
    *packet = popped;
    *addr = &client_addr;
    client_addr.module = &net_loop_client_module;
    return true;
}

static void NET_CL_AddrToString(net_addr_t *, char *buffer, int size)
{
    if (size > 0)
    {
        M_snprintf(buffer, static_cast<size_t>(size), "%s", "local server");
    }
}

static void NET_CL_FreeAddress(net_addr_t *)
{
}

static net_addr_t *NET_CL_ResolveAddress(const char *text)
{
    if (text != nullptr)
    {
        return nullptr;
    }
    client_addr.module = &net_loop_client_module;
    return &client_addr;
}

net_module_t net_loop_client_module = {
    NET_CL_InitClient,   NET_CL_InitServer,  NET_CL_SendPacket,     NET_CL_RecvPacket,
    NET_CL_AddrToString, NET_CL_FreeAddress, NET_CL_ResolveAddress,
};

// ---- Server end ----

static bool NET_SV_InitClient()
{
    I_Error("NET_SV_InitClient: attempted to initialize server pipe end as a client!");
}

static bool NET_SV_InitServer()
{
    QueueInit(&server_queue);
    return true;
}

static void NET_SV_SendPacket(net_addr_t *, net_packet_t *packet)
{
    QueuePush(&client_queue, NET_PacketDup(packet));
}

static bool NET_SV_RecvPacket(net_addr_t **addr, net_packet_t **packet)
{
    net_packet_t *popped = QueuePop(&server_queue);
    if (popped == nullptr)
    {
        return false;
    }
    *packet = popped;
    *addr = &server_addr;
    server_addr.module = &net_loop_server_module;
    return true;
}

static void NET_SV_AddrToString(net_addr_t *, char *buffer, int size)
{
    if (size > 0)
    {
        M_snprintf(buffer, static_cast<size_t>(size), "%s", "local client");
    }
}

static void NET_SV_FreeAddress(net_addr_t *)
{
}

static net_addr_t *NET_SV_ResolveAddress(const char *text)
{
    if (text != nullptr)
    {
        return nullptr;
    }
    server_addr.module = &net_loop_server_module;
    return &server_addr;
}

net_module_t net_loop_server_module = {
    NET_SV_InitClient,   NET_SV_InitServer,  NET_SV_SendPacket,     NET_SV_RecvPacket,
    NET_SV_AddrToString, NET_SV_FreeAddress, NET_SV_ResolveAddress,
};
