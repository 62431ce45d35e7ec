// A transport and a clock that exist only inside a test: the code under
// test sends and receives through a module whose packets the test injects
// and collects, named by plain texts, while a millisecond clock moves only
// when the test says so. Nothing leaves the process.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "net_defs.h"

using bytes_t = std::vector<uint8_t>;

struct fake_datagram_t
{
    std::string to;  // the address's name; "broadcast" for a broadcast
    bytes_t bytes;
};

// The module; its address records are named by text and never freed.
extern net_module_t fake_net_module;

// The address of a name (the same record every time).
net_addr_t *FakeAddr(const std::string &name);
// Queues a datagram from the named sender for the module to receive.
void FakeInject(const std::string &from, const bytes_t &bytes);
// What the module has sent since the last call, oldest first.
std::vector<fake_datagram_t> FakeTake();
// Forgets queued and sent datagrams.
void FakeNetReset();

// Installs a millisecond clock that reads 0 now (I_GetTimeMS) and moves
// only through FakeAdvance; FakeClockRemove puts SDL's clock back.
void FakeClockInstall();
void FakeAdvance(uint32_t ms);
// Moves the clock by ms after every millisecond reading, so that code
// which waits for time to pass (connecting, leaving) gets there.
void FakeAutoAdvance(uint32_t ms);
void FakeClockRemove();

// The bytes of a packet's written part.
bytes_t PacketBytes(const net_packet_t *packet);
// A packet holding bytes, read position 0.
net_packet_t *BytesPacket(const bytes_t &bytes);
// Big-endian pieces for building expected messages.
void Put8(bytes_t &b, unsigned v);
void Put16(bytes_t &b, unsigned v);
void Put32(bytes_t &b, unsigned v);
void PutText(bytes_t &b, const std::string &text);

// A UDP port on 127.0.0.1 that nothing uses at the moment of the call.
int FreeUdpPort();
