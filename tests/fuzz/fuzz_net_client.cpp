// Fuzzes the game client's packet readers. Each input is a run of
// messages from the server to a connected client that waits for the
// launch, waits for the start or plays (as the first byte chooses):
// records of one byte saying who sends (the server or a stranger) or how
// long the clock moves, one length byte and that many bytes. The client
// polls after every record. No message may crash the client or read
// outside its packet; a client that the messages close reconnects for the
// next input. A start that ends before its first tic is a fatal error of
// the client, caught here so that the run goes on.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "d_loop.h"
#include "exit_trap.h"
#include "fake_net.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_packet.h"
#include "net_structrw.h"

namespace
{

unsigned server_seq;
unsigned state;  // what the client was brought to: 0 waiting, 1 launched, 2 in game

bytes_t Reliable(unsigned type, const bytes_t &body)
{
    bytes_t b;
    Put16(b, type | NET_RELIABLE_PACKET);
    Put8(b, server_seq);
    server_seq = (server_seq + 1) & 0xFF;
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

void FromServer(const bytes_t &bytes)
{
    FakeInject("server", bytes);
    NET_CL_Run();
    FakeTake();
}

void Connect()
{
    FakeNetReset();
    server_seq = 0;
    bytes_t reply;
    PutText(reply, NET_VERSION);
    PutText(reply, "QUORBELLE_ZARN_0");
    FakeInject("server", Reliable(NET_PACKET_TYPE_SYN, reply));
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = 2;
    data.gamemission = 1;
    data.max_players = 4;
    NET_CL_Connect(FakeAddr("server"), &data);
    FakeTake();
    state = 0;
}

void Bring(unsigned wanted)
{
    if (!net_client_connected || state > wanted)
    {
        Connect();
    }
    if (wanted >= 1 && state < 1)
    {
        FromServer(Reliable(NET_PACKET_TYPE_LAUNCH, bytes_t{2}));
        state = 1;
    }
    if (wanted >= 2 && state < 2)
    {
        net_gamesettings_t s;
        memset(&s, 0, sizeof(s));
        s.ticdup = 1;
        s.extratics = 1;
        s.num_players = 2;
        s.consoleplayer = 1;
        net_packet_t *packet = NET_NewPacket(0);
        NET_WriteSettings(packet, &s);
        FromServer(Reliable(NET_PACKET_TYPE_GAMESTART, PacketBytes(packet)));
        NET_FreePacket(packet);
        localplayer = 1;
        recvtic = 0;
        state = 2;
    }
}

// One input: the client brought to the state the first byte chooses,
// then the records.
void Run(const uint8_t *data, size_t size)
{
    Bring(data[0] % 3);

    size_t pos = 1;
    while (pos + 2 <= size && net_client_connected)
    {
        const unsigned who = data[pos];
        const size_t len = data[pos + 1];
        pos += 2;
        if (who >= 2)
        {
            FakeAdvance(static_cast<uint32_t>(len) * 50);
            NET_CL_Run();
            FakeTake();
            continue;
        }
        const size_t take = len < size - pos ? len : size - pos;
        FakeInject(who == 0 ? "server" : "10.9.8.7", bytes_t(data + pos, data + pos + take));
        pos += take;
        NET_CL_Run();
        FakeTake();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    static const char *args[] = {"fuzz"};
    myargc = 1;
    myargv = const_cast<char **>(args);
    static char name[] = "fuzzer";
    net_player_name = name;
    FakeClockInstall();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        Run(data, size);
        exit_trap_armed = false;
    }
    return 0;
}
