// The UDP transport (see net_sdl.h).
// The socket listens on every interface; a server binds the game port
// (2342 or "-port"), a client an ephemeral one. A send error is logged and
// the packet dropped: a peer's unusable address must not end the program.
// Depends on: SDL2_net, packets, addresses and the debug log, the command
// line, the fatal-error path.

#include "net_sdl.h"

#include <SDL_net.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "net_io.h"
#include "net_packet.h"

// Longest datagram received; longer ones are cut.
static constexpr int MAX_DATAGRAM = 1500;

// An address record followed by its host and port (network byte order).
struct udp_addr_t
{
    // Callers hold a pointer to this member. NETLIB_FreeAddress finds the whole record by it, and
    // handle points at the ip beside it.
    net_addr_t addr;
    IPaddress ip;
};

// The port a server binds, the port broadcasts go to, and the port assumed for an address text
// that names none. "-port" changes all three.
static int port = DEFAULT_PORT;
// Shared by the client and server starts: whichever comes first opens the one socket, and a later
// start of either kind keeps it.
static bool initted = false;
static UDPsocket udpsocket = nullptr;
static UDPpacket *recvpacket = nullptr;
static udp_addr_t **addr_table = nullptr;
// Negative until FindAddress makes the table on its first call.
static int addr_table_size = -1;
static char errorbuf[1024];

// Known by its own place in memory, not by its contents: sending and printing compare pointers
// with it.
net_addr_t net_broadcast_addr;

// Returns the one record for a host and port, making it when there is none. Since equal addresses
// give the same pointer, other code can compare addresses by pointer.
static net_addr_t *FindAddress(const IPaddress *ip)
{
    if (addr_table_size < 0)
    {
        addr_table_size = 16;
        addr_table = static_cast<udp_addr_t **>(calloc(static_cast<size_t>(addr_table_size),
                                                       sizeof(udp_addr_t *)));
        if (addr_table == nullptr)
        {
            I_Error("NETLIB_FindAddress: out of memory");
        }
    }

    // The first free slot is only remembered; the search goes on, because a match may lie behind a
    // slot that was freed.
    int empty = -1;
    for (int i = 0; i < addr_table_size; ++i)
    {
        udp_addr_t *entry = addr_table[i];
        if (entry != nullptr && entry->ip.host == ip->host && entry->ip.port == ip->port)
        {
            return &entry->addr;
        }
        if (entry == nullptr && empty < 0)
        {
            empty = i;
        }
    }

    if (empty < 0)
    {
        const int new_size = addr_table_size * 2;
        auto **table = static_cast<udp_addr_t **>(
            calloc(static_cast<size_t>(new_size), sizeof(udp_addr_t *)));
        if (table == nullptr)
        {
            I_Error("NETLIB_FindAddress: out of memory");
        }
        memcpy(table, addr_table, static_cast<size_t>(addr_table_size) * sizeof(udp_addr_t *));
        free(addr_table);
        addr_table = table;
        // The first slot of the new half: a full table of 16 grows to 32 and slot 16 is used. Only
        // the pointers move, so records already handed out stay where they are.
        empty = addr_table_size;
        addr_table_size = new_size;
    }

    auto *entry = static_cast<udp_addr_t *>(malloc(sizeof(udp_addr_t)));
    if (entry == nullptr)
    {
        I_Error("NETLIB_FindAddress: out of memory");
    }
    entry->addr.module = &netlib_module;
    // A new record counts no holders yet; references are taken by those who keep it.
    entry->addr.refcount = 0;
    entry->addr.handle = &entry->ip;
    entry->ip = *ip;
    addr_table[empty] = entry;
    return &entry->addr;
}

static void NETLIB_FreeAddress(net_addr_t *addr)
{
    for (int i = 0; i < addr_table_size; ++i)
    {
        if (addr_table[i] != nullptr && &addr_table[i]->addr == addr)
        {
            free(addr_table[i]);
            // The empty slot is used again by a later FindAddress.
            addr_table[i] = nullptr;
            return;
        }
    }
    I_Error("NETLIB_FreeAddress: Attempted to remove an unused address!");
}

// The socket, the receive buffer and "-port"; false when SDL2_net or the
// socket cannot start.
static bool OpenSocket(bool server)
{
    // Read before the socket opens, because a server binds this port. A client still keeps it for
    // broadcasts and for addresses without a port.
    const int p = M_CheckParmWithArgs("-port", 1);
    if (p > 0 && !NET_ParsePort(myargv[p + 1], &port))
    {
        I_Error("-port %s: a port is a number from 1 to 65535", myargv[p + 1]);
    }

    // Kept apart from initted, so that a new try after a failed socket does not start SDL2_net
    // twice.
    static bool sdlnet_started = false;
    if (!sdlnet_started)
    {
        if (SDLNet_Init() < 0)
        {
            return false;
        }
        sdlnet_started = true;
    }

    // Port 0 lets the system choose a free one.
    udpsocket = SDLNet_UDP_Open(server ? static_cast<Uint16>(port) : 0);
    if (udpsocket == nullptr)
    {
        return false;
    }
    recvpacket = SDLNet_AllocPacket(MAX_DATAGRAM);
    if (recvpacket == nullptr)
    {
        I_Error("NETLIB: out of memory");
    }
    initted = true;
    return true;
}

static bool NETLIB_InitClient()
{
    if (initted)
    {
        return true;
    }
    if (!OpenSocket(false))
    {
        I_Error("NETLIB_InitClient: Unable to open a socket!");
    }
    return true;
}

static bool NETLIB_InitServer()
{
    if (initted)
    {
        return true;
    }
    if (!OpenSocket(true))
    {
        I_Error("NETLIB_InitServer: Unable to bind to port %i", port);
    }
    return true;
}

static void NETLIB_SendPacket(net_addr_t *addr, net_packet_t *packet)
{
    IPaddress ip;
    if (addr == &net_broadcast_addr)
    {
        // All bits are set, so the byte order does not matter here; the port does need network
        // order.
        ip.host = INADDR_BROADCAST;
        SDLNet_Write16(static_cast<Uint16>(port), &ip.port);
    }
    else
    {
        ip = *static_cast<IPaddress *>(addr->handle);
    }

    UDPpacket datagram;
    // Channel -1 makes SDL2_net send to the address in the datagram. The datagram only borrows the
    // packet's bytes for the call, so the caller still owns the packet.
    datagram.channel = -1;
    datagram.data = packet->data;
    datagram.len = static_cast<int>(packet->len);
    datagram.maxlen = static_cast<int>(packet->capacity);
    datagram.status = 0;
    datagram.address = ip;

    if (udpsocket == nullptr)
    {
        M_snprintf(errorbuf, sizeof(errorbuf), "%s", "Passed a NULL socket");
    }
    else if (SDLNet_UDP_Send(udpsocket, -1, &datagram) > 0)
    {
        return;
    }
    else
    {
        M_snprintf(errorbuf, sizeof(errorbuf), "%s", SDLNet_GetError());
    }
    NET_Log("NETLIB_SendPacket: Error transmitting packet: %s", errorbuf);
}

// Takes at most one waiting datagram and does not block. False covers both nothing waiting and a
// receive error, and leaves the outputs unset. On success the caller owns the new packet.
static bool NETLIB_RecvPacket(net_addr_t **addr, net_packet_t **packet)
{
    if (udpsocket == nullptr)
    {
        return false;
    }
    if (SDLNet_UDP_Recv(udpsocket, recvpacket) <= 0)
    {
        return false;
    }

    // The bytes are copied because recvpacket is used again for the next datagram. An empty
    // datagram still gives a packet, with len 0.
    net_packet_t *received = NET_NewPacket(recvpacket->len);
    if (recvpacket->len > 0)
    {
        memcpy(received->data, recvpacket->data, static_cast<size_t>(recvpacket->len));
    }
    received->len = static_cast<size_t>(recvpacket->len);

    *packet = received;
    *addr = FindAddress(&recvpacket->address);
    return true;
}

static void NETLIB_AddrToString(net_addr_t *addr, char *buffer, int size)
{
    if (size <= 0)
    {
        return;
    }
    const IPaddress *ip = static_cast<const IPaddress *>(addr->handle);
    if (addr == &net_broadcast_addr || ip == nullptr)
    {
        M_snprintf(buffer, static_cast<size_t>(size), "%s", "broadcast");
        return;
    }
    const uint32_t host = SDLNet_Read32(&ip->host);
    const int p = SDLNet_Read16(&ip->port);

    char portbuf[10] = "";
    if (p != DEFAULT_PORT)
    {
        M_snprintf(portbuf, sizeof(portbuf), ":%i", p);
    }
    M_snprintf(buffer, static_cast<size_t>(size), "%i.%i.%i.%i%s", (host >> 24) & 0xFF,
               (host >> 16) & 0xFF, (host >> 8) & 0xFF, host & 0xFF, portbuf);
}

static net_addr_t *NETLIB_ResolveAddress(const char *text)
{
    if (text == nullptr)
    {
        return nullptr;
    }
    char *host = M_StringDuplicate(text);
    int addr_port = port;
    char *colon = strchr(host, ':');
    if (colon != nullptr)
    {
        *colon = '\0';
        if (!NET_ParsePort(colon + 1, &addr_port))
        {
            M_snprintf(errorbuf, sizeof(errorbuf), "'%s' is not a port from 1 to 65535", colon + 1);
            free(host);
            return nullptr;
        }
    }

    IPaddress ip;
    // Takes the port in host order and fills ip in network order, the form in which received
    // addresses arrive, so both find the same record.
    const int result = SDLNet_ResolveHost(&ip, host, static_cast<Uint16>(addr_port));
    if (result != 0)
    {
        M_snprintf(errorbuf, sizeof(errorbuf), "failed to get host from '%s'", host);
        free(host);
        return nullptr;
    }
    free(host);
    return FindAddress(&ip);
}

// Filled by position, so the order must match the members of net_module_t.
net_module_t netlib_module = {
    NETLIB_InitClient,    NETLIB_InitServer,  NETLIB_SendPacket,     NETLIB_RecvPacket,
    NETLIB_AddrToString,  NETLIB_FreeAddress, NETLIB_ResolveAddress,
};

// Accepts four decimal groups of 0 to 255, with an optional port, and looks nothing up.
bool NET_IsNumericAddress(const char *text)
{
    int octets = 0;
    const char *p = text;
    while (true)
    {
        int value = 0;
        int digits = 0;
        // Reading a fourth digit lets the test below refuse a group such as "1234", while the
        // limit keeps value small.
        while (*p >= '0' && *p <= '9' && digits < 4)
        {
            value = value * 10 + (*p - '0');
            ++digits;
            ++p;
        }
        if (digits == 0 || digits > 3 || value > 255)
        {
            return false;
        }
        ++octets;
        // Leaves before a dot is looked for, so for "1.2.3.4.5" the tests below meet the
        // second-last dot's successor and refuse the text.
        if (octets == 4)
        {
            break;
        }
        if (*p != '.')
        {
            return false;
        }
        ++p;
    }
    if (*p == '\0')
    {
        return true;
    }
    if (*p != ':')
    {
        return false;
    }
    ++p;
    int value = 0;
    int digits = 0;
    // Six digits cannot overflow. With a seventh, p stops on a digit instead of the end and the
    // text is refused.
    while (*p >= '0' && *p <= '9' && digits < 6)
    {
        value = value * 10 + (*p - '0');
        ++digits;
        ++p;
    }
    return *p == '\0' && digits > 0 && value >= 1 && value <= 65535;
}

// The parameter hides the file's own port; it is written only on success, so a caller's default
// survives a bad text.
bool NET_ParsePort(const char *text, int *port)
{
    int value = 0;
    const char *p = text;
    // Six digits already lie beyond the last port; no overflow to fear.
    while (*p >= '0' && *p <= '9' && p - text < 6)
    {
        value = value * 10 + (*p - '0');
        ++p;
    }
    // Refuses an empty text, anything after the digits, and values out of range: "", "80x", "0"
    // and "65536" all fail.
    if (p == text || *p != '\0' || value < 1 || value > 65535)
    {
        return false;
    }
    *port = value;
    return true;
}

// Returns only when the form is acceptable; otherwise it ends the program with a message naming
// the switch. Host names are not looked up here.
void NET_CheckAddressSwitch(const char *name, const char *text)
{
    // The transport is IPv4 only: an IPv6 address (in brackets, or more
    // than one colon after a first group of hex digits, never a dotted
    // address or a host name) is refused for what it is, not read as a
    // bad port.
    const char *colon = strchr(text, ':');
    // For "2001:db8::1" the first group is 4 long and ends at the first colon, so it is refused as
    // IPv6; "::1" matches with a group of length 0. "cafe:2342" has one colon and stays a host
    // with a port.
    const size_t first_group = strspn(text, "0123456789abcdefABCDEF");
    if (text[0] == '[' || (colon != nullptr && strchr(colon + 1, ':') != nullptr &&
                           text + first_group == colon && first_group <= 4))
    {
        I_Error("%s %s: IPv6 addresses cannot be used; give an IPv4 address or a host name", name, text);
    }
    // Only the port's validity matters here; its value is dropped.
    int unused;
    if (colon != nullptr && !NET_ParsePort(colon + 1, &unused))
    {
        I_Error("%s %s: a port is a number from 1 to 65535", name, text);
    }
}
