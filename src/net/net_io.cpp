// Net contexts, addresses and the network debug log (see net_io.h).
// Depends on: packets, zone memory, the timer, the command line, the exit
// routines, the fatal-error path, the log opener.

#include "net_io.h"

#include <cstdarg>
#include <string>

#include "i_system.h"
#include "i_timer.h"
#include "m_argv.h"
#include "m_logfile.h"
#include "z_zone.h"

FILE *net_debug = nullptr;

// Used by the UDP module for a broadcast: only its identity matters.
extern net_addr_t net_broadcast_addr;

net_context_t *NET_NewContext()
{
    auto *context = static_cast<net_context_t *>(Z_Malloc(sizeof(net_context_t), PU_STATIC, nullptr));
    context->num_modules = 0;
    return context;
}

void NET_AddModule(net_context_t *context, net_module_t *module)
{
    if (context->num_modules >= MAX_MODULES)
    {
        I_Error("NET_AddModule: No more modules for context");
    }
    context->modules[context->num_modules] = module;
    ++context->num_modules;
}

bool NET_RecvPacket(net_context_t *context, net_addr_t **addr, net_packet_t **packet)
{
    for (int i = 0; i < context->num_modules; ++i)
    {
        if (context->modules[i]->RecvPacket(addr, packet))
        {
            if (*addr != nullptr)
            {
                NET_ReferenceAddress(*addr);
            }
            return true;
        }
    }
    return false;
}

void NET_SendPacket(net_addr_t *addr, net_packet_t *packet)
{
    addr->module->SendPacket(addr, packet);
}

void NET_SendBroadcast(net_context_t *context, net_packet_t *packet)
{
    for (int i = 0; i < context->num_modules; ++i)
    {
        context->modules[i]->SendPacket(&net_broadcast_addr, packet);
    }
}

net_addr_t *NET_ResolveAddress(net_context_t *context, const char *text)
{
    for (int i = 0; i < context->num_modules; ++i)
    {
        net_addr_t *addr = context->modules[i]->ResolveAddress(text);
        if (addr != nullptr)
        {
            NET_ReferenceAddress(addr);
            return addr;
        }
    }
    return nullptr;
}

void NET_ReferenceAddress(net_addr_t *addr)
{
    if (addr != nullptr)
    {
        ++addr->refcount;
    }
}

void NET_ReleaseAddress(net_addr_t *addr)
{
    if (addr == nullptr)
    {
        return;
    }
    --addr->refcount;
    if (addr->refcount <= 0)
    {
        addr->module->FreeAddress(addr);
    }
}

const char *NET_AddrToString(net_addr_t *addr)
{
    static char buf[128];
    addr->module->AddrToString(addr, buf, sizeof(buf) - 1);
    buf[sizeof(buf) - 1] = '\0';
    return buf;
}

static void CloseLog()
{
    if (net_debug != nullptr)
    {
        fclose(net_debug);
        net_debug = nullptr;
    }
}

void NET_OpenLog()
{
    const int p = M_CheckParmWithArgs("-netlog", 1);
    if (p == 0)
    {
        return;
    }
    // Asked for by name, the log is part of the run: one that cannot be
    // written ends it with the reason, before any network traffic.
    std::string why;
    net_debug = M_OpenLogFile(myargv[p + 1], &why);
    if (net_debug == nullptr)
    {
        I_Error("Failed to open %s to write debug log: %s", myargv[p + 1], why.c_str());
    }
    I_AtExit(CloseLog, true);
}

void NET_Log(const char *format, ...)
{
    if (net_debug == nullptr)
    {
        return;
    }
    fprintf(net_debug, "%8d: ", I_GetTimeMS());
    va_list args;
    va_start(args, format);
    vfprintf(net_debug, format, args);
    va_end(args);
    fprintf(net_debug, "\n");
}

void NET_LogPacket(const net_packet_t *packet)
{
    if (net_debug == nullptr || packet->pos >= packet->len)
    {
        return;
    }
    const size_t count = packet->len - packet->pos;
    for (size_t i = 0; i < count; ++i)
    {
        if (i == 0)
        {
            fprintf(net_debug, "\t");
        }
        else if (i % 16 == 0)
        {
            fprintf(net_debug, "\n\t");
        }
        else
        {
            fprintf(net_debug, " ");
        }
        fprintf(net_debug, "%02x", packet->data[packet->pos + i]);
    }
    fprintf(net_debug, "\n");
}
