// The UDP transport over SDL2_net: one socket per process, shared by the
// client, the server and the queries; one address record per remote host
// and port, so that addresses compare by pointer.
// Depends on: SDL2_net, packets, addresses, the command line.
#pragma once

#include "net_defs.h"

extern net_module_t netlib_module;
// Sending a packet to this address broadcasts it on the module's port.
extern net_addr_t net_broadcast_addr;

// Whether text is a dotted IPv4 address, optionally with a colon and a
// port number from 1 to 65535: what can be resolved without a name lookup.
bool NET_IsNumericAddress(const char *text);

// Reads a port number: decimal digits only, 1 to 65535. False (and *port
// untouched) for anything else.
bool NET_ParsePort(const char *text, int *port);
// Ends the start with the reason when the address text of a switch
// ("host" or "host:port") names a port that is none, or is an IPv6
// address, which the IPv4 transport cannot reach.
void NET_CheckAddressSwitch(const char *name, const char *text);
