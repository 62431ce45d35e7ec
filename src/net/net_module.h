// Network transports as drivers: the table of named transports, in the
// order they are tried, ending in the null transport that always starts
// (nothing is sent, nothing arrives, no name resolves), so a caller always
// holds a module and never tests for none.
// Depends on: the network records (net_defs.h).
#pragma once

#include "net_defs.h"

// One row of the transport table: a module under its name.
struct net_driver_t
{
    const char *name;
    net_module_t *module;
};

// Tried in order; ends with the null transport, then a row with a null name.
extern const net_driver_t net_modules[];

extern net_module_t net_null_module;

// The first transport of the table whose client (or, with server set,
// server) start succeeds; the null transport when no other does.
net_module_t *NET_ChooseModule(bool server);
