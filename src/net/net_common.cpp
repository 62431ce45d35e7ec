// Reliable connections (see net_common.h).
// Time differences are taken in wrapping 32-bit arithmetic, so the
// millisecond clock may wrap without a false timeout.
// Depends on: packets, addresses (sending), the timer, the debug log.

#include "net_common.h"

#include <cstdlib>

#include "i_system.h"
#include "i_timer.h"
#include "net_io.h"
#include "net_packet.h"

// now - then in wrapping 32-bit arithmetic.
static int32_t Elapsed(int32_t now, int32_t then)
{
    return static_cast<int32_t>(static_cast<uint32_t>(now) - static_cast<uint32_t>(then));
}

static void InitConn(net_connection_t *conn, net_addr_t *addr, int protocol, int32_t state)
{
    conn->state = state;
    conn->disconnect_reason = NET_DISCONNECT_LOCAL;
    conn->addr = addr;
    conn->protocol = protocol;
    conn->disconnect_send_time = -1;
    conn->disconnect_tries = 0;
    conn->keepalive_sent = I_GetTimeMS();
    conn->keepalive_received = I_GetTimeMS();
    conn->reliable_queue = nullptr;
    conn->send_seq = 0;
    conn->recv_seq = 0;
}

void NET_Conn_InitClient(net_connection_t *conn, net_addr_t *addr, int protocol)
{
    InitConn(conn, addr, protocol, NET_CONN_STATE_CONNECTING);
}

void NET_Conn_InitServer(net_connection_t *conn, net_addr_t *addr, int protocol)
{
    InitConn(conn, addr, protocol, NET_CONN_STATE_CONNECTED);
}

void NET_Conn_SendPacket(net_connection_t *conn, net_packet_t *packet)
{
    conn->keepalive_sent = I_GetTimeMS();
    NET_SendPacket(conn->addr, packet);
}

// Sends a message that is only a type.
static void SendBare(net_connection_t *conn, int type)
{
    net_packet_t *packet = NET_NewPacket(10);
    NET_WriteInt16(packet, static_cast<unsigned>(type));
    NET_Conn_SendPacket(conn, packet);
    NET_FreePacket(packet);
}

net_packet_t *NET_Conn_NewReliable(net_connection_t *conn, int packet_type)
{
    net_packet_t *packet = NET_NewPacket(100);
    NET_WriteInt16(packet, static_cast<unsigned>(packet_type) | NET_RELIABLE_PACKET);
    NET_WriteInt8(packet, static_cast<unsigned>(conn->send_seq));

    auto *entry = static_cast<net_reliable_entry_t *>(malloc(sizeof(net_reliable_entry_t)));
    if (entry == nullptr)
    {
        I_Error("NET_Conn_NewReliable: out of memory");
    }
    entry->packet = packet;
    entry->sent_time = -1;
    entry->seq = conn->send_seq;
    entry->next = nullptr;

    net_reliable_entry_t **tail = &conn->reliable_queue;
    while (*tail != nullptr)
    {
        tail = &(*tail)->next;
    }
    *tail = entry;

    conn->send_seq = (conn->send_seq + 1) & 0xFF;
    return packet;
}

static void PopReliable(net_connection_t *conn)
{
    net_reliable_entry_t *head = conn->reliable_queue;
    conn->reliable_queue = head->next;
    NET_FreePacket(head->packet);
    free(head);
}

void NET_Conn_FreeQueue(net_connection_t *conn)
{
    while (conn->reliable_queue != nullptr)
    {
        PopReliable(conn);
    }
}

// A reliable message: true when it is to be dropped (a repeat, one from
// further ahead, or no sequence byte). Every numbered one is acknowledged
// with the number expected next, so a lost acknowledgement is mended by
// the peer's resend.
static bool ReliableDropped(net_connection_t *conn, net_packet_t *packet)
{
    unsigned int seq;
    if (!NET_ReadInt8(packet, &seq))
    {
        return true;
    }

    const bool fresh = static_cast<int32_t>(seq) == conn->recv_seq;
    if (fresh)
    {
        conn->recv_seq = (conn->recv_seq + 1) & 0xFF;
    }

    net_packet_t *reply = NET_NewPacket(10);
    NET_WriteInt16(reply, NET_PACKET_TYPE_RELIABLE_ACK);
    NET_WriteInt8(reply, static_cast<unsigned>(conn->recv_seq));
    NET_Conn_SendPacket(conn, reply);
    NET_FreePacket(reply);

    return !fresh;
}

bool NET_Conn_Packet(net_connection_t *conn, net_packet_t *packet, unsigned int *type)
{
    conn->keepalive_received = I_GetTimeMS();

    if (*type & NET_RELIABLE_PACKET)
    {
        if (ReliableDropped(conn, packet))
        {
            return true;
        }
        *type &= ~NET_RELIABLE_PACKET;
    }

    switch (*type)
    {
    case NET_PACKET_TYPE_RELIABLE_ACK:
    {
        unsigned int seq;
        if (NET_ReadInt8(packet, &seq) && conn->reliable_queue != nullptr &&
            static_cast<int32_t>(seq) == ((conn->reliable_queue->seq + 1) & 0xFF))
        {
            PopReliable(conn);
        }
        return true;
    }

    case NET_PACKET_TYPE_KEEPALIVE:
        return true;

    case NET_PACKET_TYPE_DISCONNECT:
        SendBare(conn, NET_PACKET_TYPE_DISCONNECT_ACK);
        conn->state = NET_CONN_STATE_DISCONNECTED_SLEEP;
        conn->disconnect_reason = NET_DISCONNECT_REMOTE;
        conn->disconnect_send_time = I_GetTimeMS();
        return true;

    case NET_PACKET_TYPE_DISCONNECT_ACK:
        if (conn->state == NET_CONN_STATE_DISCONNECTING)
        {
            conn->state = NET_CONN_STATE_DISCONNECTED;
            conn->disconnect_reason = NET_DISCONNECT_LOCAL;
            conn->disconnect_send_time = -1;
        }
        return true;

    default:
        return false;
    }
}

void NET_Conn_GiveUp(net_connection_t *conn)
{
    if (conn->state != NET_CONN_STATE_CONNECTED)
    {
        return;
    }
    conn->state = NET_CONN_STATE_DISCONNECTED;
    conn->disconnect_reason = NET_DISCONNECT_TIMEOUT;
    // A link that fails one way only still carries this the other way:
    // the peer then lets go at once instead of waiting out a silence of
    // its own, which could start only now that this end stops sending.
    // Nothing is sent after it.
    SendBare(conn, NET_PACKET_TYPE_DISCONNECT);
}

static void RunConnected(net_connection_t *conn, int32_t now)
{
    if (Elapsed(now, conn->keepalive_received) > CONNECTION_TIMEOUT_LEN)
    {
        NET_Conn_GiveUp(conn);
        return;
    }

    if (Elapsed(now, conn->keepalive_sent) > KEEPALIVE_PERIOD)
    {
        SendBare(conn, NET_PACKET_TYPE_KEEPALIVE);
    }

    // Only the head is ever in flight, so the peer gets them in order.
    net_reliable_entry_t *head = conn->reliable_queue;
    if (head != nullptr &&
        (head->sent_time < 0 || Elapsed(now, head->sent_time) > RELIABLE_RESEND_TIME))
    {
        NET_Conn_SendPacket(conn, head->packet);
        head->sent_time = now;
    }
}

void NET_Conn_Run(net_connection_t *conn)
{
    const int32_t now = I_GetTimeMS();

    switch (conn->state)
    {
    case NET_CONN_STATE_CONNECTED:
        RunConnected(conn, now);
        break;

    case NET_CONN_STATE_DISCONNECTING:
        if (conn->disconnect_send_time < 0 ||
            Elapsed(now, conn->disconnect_send_time) > RELIABLE_RESEND_TIME)
        {
            if (conn->disconnect_tries < MAX_DISCONNECT_TRIES)
            {
                SendBare(conn, NET_PACKET_TYPE_DISCONNECT);
                conn->disconnect_send_time = now;
                ++conn->disconnect_tries;
            }
            else
            {
                // The peer never answered.
                conn->state = NET_CONN_STATE_DISCONNECTED;
                conn->disconnect_reason = NET_DISCONNECT_LOCAL;
            }
        }
        break;

    case NET_CONN_STATE_DISCONNECTED_SLEEP:
        if (Elapsed(now, conn->disconnect_send_time) > DISCONNECT_SLEEP_LEN)
        {
            conn->state = NET_CONN_STATE_DISCONNECTED;
            conn->disconnect_reason = NET_DISCONNECT_REMOTE;
        }
        break;

    default:
        break;
    }
}

void NET_Conn_Disconnect(net_connection_t *conn)
{
    if (conn->state != NET_CONN_STATE_DISCONNECTING &&
        conn->state != NET_CONN_STATE_DISCONNECTED &&
        conn->state != NET_CONN_STATE_DISCONNECTED_SLEEP)
    {
        conn->state = NET_CONN_STATE_DISCONNECTING;
        conn->disconnect_reason = NET_DISCONNECT_LOCAL;
        conn->disconnect_send_time = -1;
        conn->disconnect_tries = 0;
    }
}
