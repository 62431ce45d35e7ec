// The test transport and clock (see fake_net.h).

#include "fake_net.h"

#include <cstring>
#include <deque>
#include <map>
#include <memory>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "i_timer.h"
#include "net_packet.h"
#include "net_sdl.h"

namespace
{

// The handle of addr points back at the record that holds it, so a callback that is given only a
// net_addr_t can reach the name.
struct fake_addr_t
{
    net_addr_t addr;
    std::string name;
};

std::map<std::string, std::unique_ptr<fake_addr_t>> &Addresses()
{
    // Entries are added and none is erased, so a pointer handed out by FakeAddr stays good until
    // static objects are destroyed, and a name keeps its one record across tests.
    static std::map<std::string, std::unique_ptr<fake_addr_t>> table;
    return table;
}

struct inbound_t
{
    net_addr_t *from;
    bytes_t bytes;
};

std::deque<inbound_t> inbox;
std::vector<fake_datagram_t> outbox;

bool FakeInit()
{
    return true;
}

void FakeSend(net_addr_t *addr, net_packet_t *packet)
{
    // The broadcast address is recognised by its identity before its handle is touched: it is no
    // record of this table, so the cast below would not hold for it.
    std::string to = addr == &net_broadcast_addr
                         ? "broadcast"
                         : static_cast<fake_addr_t *>(addr->handle)->name;
    outbox.push_back({to, PacketBytes(packet)});
}

bool FakeRecv(net_addr_t **addr, net_packet_t **packet)
{
    if (inbox.empty())
    {
        return false;
    }
    // Copied out first, because pop_front destroys the queue's own entry.
    inbound_t next = inbox.front();
    inbox.pop_front();
    *addr = next.from;
    *packet = BytesPacket(next.bytes);
    return true;
}

void FakeAddrToString(net_addr_t *addr, char *buffer, int size)
{
    snprintf(buffer, static_cast<size_t>(size), "%s",
             static_cast<fake_addr_t *>(addr->handle)->name.c_str());
}

void FakeFree(net_addr_t *)
{
}

net_addr_t *FakeResolve(const char *text)
{
    return text != nullptr ? FakeAddr(text) : nullptr;
}

uint32_t fake_ms = 100000;
uint32_t auto_step = 0;

// Microseconds, to match the frequency of 1000000 a second. Unlike ClockTicks, a reading here does
// not move the clock.
uint64_t ClockCounter()
{
    return static_cast<uint64_t>(fake_ms) * 1000;
}

uint64_t ClockFrequency()
{
    return 1000000;
}

uint32_t ClockTicks()
{
    // The step is applied after the reading: with a step of 10, two calls in a row give 100000 and
    // 100010.
    const uint32_t now = fake_ms;
    fake_ms += auto_step;
    return now;
}

constexpr timer_source_t fake_clock = {ClockCounter, ClockFrequency, ClockTicks};

}  // namespace

net_module_t fake_net_module = {FakeInit, FakeInit, FakeSend,  FakeRecv,
                                FakeAddrToString, FakeFree, FakeResolve};

net_addr_t *FakeAddr(const std::string &name)
{
    auto &table = Addresses();
    auto it = table.find(name);
    if (it == table.end())
    {
        auto entry = std::make_unique<fake_addr_t>();
        entry->addr.module = &fake_net_module;
        entry->addr.refcount = 0;
        entry->addr.handle = entry.get();
        entry->name = name;
        it = table.emplace(name, std::move(entry)).first;
    }
    return &it->second->addr;
}

void FakeInject(const std::string &from, const bytes_t &bytes)
{
    inbox.push_back({FakeAddr(from), bytes});
}

std::vector<fake_datagram_t> FakeTake()
{
    std::vector<fake_datagram_t> sent;
    // The swap hands over the datagrams and empties the outbox in one step, so the next call gets
    // only what is sent after this one.
    sent.swap(outbox);
    return sent;
}

// The address records stay, so pointers still held elsewhere keep their meaning.
void FakeNetReset()
{
    inbox.clear();
    outbox.clear();
}

void FakeClockInstall()
{
    // Time and step are set back before the first readings below; a step left over from an earlier
    // test would move the clock while they are taken.
    fake_ms = 100000;
    auto_step = 0;
    I_SetTimerSource(&fake_clock);
    // The clocks count from their first reading: take it now.
    I_GetTimeMS();
    I_GetTime();
}

void FakeAdvance(uint32_t ms)
{
    fake_ms += ms;
}

void FakeAutoAdvance(uint32_t ms)
{
    auto_step = ms;
}

void FakeClockRemove()
{
    auto_step = 0;
    I_SetTimerSource(nullptr);
}

bytes_t PacketBytes(const net_packet_t *packet)
{
    return bytes_t(packet->data, packet->data + packet->len);
}

net_packet_t *BytesPacket(const bytes_t &bytes)
{
    net_packet_t *packet = NET_NewPacket(static_cast<int>(bytes.size()));
    // An empty vector's data() may be null, which memcpy must not be given even for zero bytes.
    if (!bytes.empty())
    {
        memcpy(packet->data, bytes.data(), bytes.size());
    }
    // The bytes were copied straight into data, so the length is set by hand; PacketBytes reads up
    // to it.
    packet->len = bytes.size();
    return packet;
}

void Put8(bytes_t &b, unsigned v)
{
    b.push_back(static_cast<uint8_t>(v));
}

// The high byte goes first: 0x1234 becomes 0x12, 0x34. Put8 drops the higher bits, so no mask is
// needed.
void Put16(bytes_t &b, unsigned v)
{
    Put8(b, v >> 8);
    Put8(b, v);
}

void Put32(bytes_t &b, unsigned v)
{
    Put16(b, v >> 16);
    Put16(b, v);
}

void PutText(bytes_t &b, const std::string &text)
{
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
}

int FreeUdpPort()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then tells which port it was. The result is 0
    // when a step fails.
    addr.sin_port = 0;
    socklen_t len = sizeof(addr);
    int port = 0;
    if (fd >= 0 && bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0 &&
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len) == 0)
    {
        port = ntohs(addr.sin_port);
    }
    if (fd >= 0)
        close(fd);
    return port;
}
