// Reliable connections: one end of a client-server link over an unreliable
// transport. Keeps the link alive, notices a dead peer, delivers reliable
// messages exactly once and in order (stop-and-wait, one in flight), and
// runs the two-way disconnect handshake.
// Depends on: packets, addresses, the timer.
#pragma once

#include "net_defs.h"

// Milliseconds: a keepalive goes out after this long without sending; the
// link dies after the longer silence; an unacknowledged reliable message
// or DISCONNECT is repeated after the resend time.
constexpr int KEEPALIVE_PERIOD = 1000;
constexpr int CONNECTION_TIMEOUT_LEN = NET_CONNECTION_TIMEOUT;
constexpr int RELIABLE_RESEND_TIME = 1000;
constexpr int MAX_DISCONNECT_TRIES = 5;
constexpr int DISCONNECT_SLEEP_LEN = 5000;

// A client end: connecting, protocol as given (unknown until agreed).
void NET_Conn_InitClient(net_connection_t *conn, net_addr_t *addr, int protocol);
// A server end: connected at once.
void NET_Conn_InitServer(net_connection_t *conn, net_addr_t *addr, int protocol);
// Sends a packet to the peer and notes the time for the keepalive.
void NET_Conn_SendPacket(net_connection_t *conn, net_packet_t *packet);
// A new reliable message of the type, queued; the caller appends the body.
// It leaves on a later NET_Conn_Run, so the body is complete by then.
net_packet_t *NET_Conn_NewReliable(net_connection_t *conn, int packet_type);
// Offered every packet from the peer after its type has been read. True:
// consumed here (or to be dropped). False: the caller handles *type, from
// which the reliable flag has been removed.
bool NET_Conn_Packet(net_connection_t *conn, net_packet_t *packet, unsigned int *type);
// Keepalives, timeout, reliable resends and the disconnect handshake; run
// on every poll of the owner.
void NET_Conn_Run(net_connection_t *conn);
// Starts an orderly disconnect (nothing when already leaving or gone).
void NET_Conn_Disconnect(net_connection_t *conn);
// Takes a connected link for lost (reason timeout) and tells the peer so
// once, with a goodbye that is not waited for. NET_Conn_Run does this
// after the silence of NET_CONNECTION_TIMEOUT; an owner that finds the
// peer silent in its own way does it too.
void NET_Conn_GiveUp(net_connection_t *conn);
// Frees the queued reliable messages.
void NET_Conn_FreeQueue(net_connection_t *conn);
