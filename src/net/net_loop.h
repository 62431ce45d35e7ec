// The in-process loopback transport: a client end and a server end joined
// by two rings of 16 packets (at most 15 wait; a send into a full ring is
// lost). An engine that runs the server and plays on it talks to itself
// through these.
// Depends on: packets.
#pragma once

#include "net_defs.h"

extern net_module_t net_loop_client_module;
extern net_module_t net_loop_server_module;
