// The transport table and the null transport.
// Depends on: the network records, the UDP transport.

#include "net_module.h"

#include "net_sdl.h"

#include <cstdio>

static bool NullInit()
{
    return true;
}

static void NullSend(net_addr_t *, net_packet_t *)
{
}

static bool NullRecv(net_addr_t **, net_packet_t **)
{
    return false;
}

static void NullAddrToString(net_addr_t *, char *buffer, int size)
{
    if (buffer != nullptr && size > 0)
    {
        snprintf(buffer, static_cast<size_t>(size), "%s", "nowhere");
    }
}

static void NullFree(net_addr_t *)
{
}

static net_addr_t *NullResolve(const char *)
{
    return nullptr;
}

net_module_t net_null_module = {
    NullInit, NullInit, NullSend, NullRecv, NullAddrToString, NullFree, NullResolve,
};

const net_driver_t net_modules[] = {
    {"udp", &netlib_module},
    {"null", &net_null_module},
    {nullptr, nullptr},
};

net_module_t *NET_ChooseModule(bool server)
{
    for (const net_driver_t *d = net_modules; d->name != nullptr; ++d)
    {
        if (server ? d->module->InitServer() : d->module->InitClient())
        {
            return d->module;
        }
    }
    return &net_null_module;
}
