// Fuzzes the game server's packet readers. Each input is a run of
// messages sent to a fresh server that already holds two players (in the
// waiting room, waiting for the start, or in a game, as the first byte
// chooses): records of one byte saying who sends (the first player, the
// second, a stranger, the master server) or how long the clock moves,
// one length byte and that many bytes. The server polls after every
// record. No message from a peer may end the program, crash it or read
// outside its packet.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fake_net.h"
#include "m_argv.h"
#include "net_packet.h"
#include "net_query.h"
#include "net_server.h"
#include "net_structrw.h"

namespace
{

bytes_t Syn(const char *name)
{
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = 2;
    data.gamemission = 1;
    data.max_players = 4;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteInt16(packet, NET_PACKET_TYPE_SYN);
    NET_WriteInt32(packet, NET_MAGIC_NUMBER);
    NET_WriteString(packet, NET_VERSION);
    NET_WriteProtocolList(packet);
    NET_WriteConnectData(packet, &data);
    NET_WriteString(packet, name);
    bytes_t bytes = PacketBytes(packet);
    NET_FreePacket(packet);
    return bytes;
}

bytes_t Reliable(unsigned type, unsigned seq, const bytes_t &body)
{
    bytes_t b;
    Put16(b, type | NET_RELIABLE_PACKET);
    Put8(b, seq);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

bytes_t GameStart(unsigned seq)
{
    net_gamesettings_t s;
    memset(&s, 0, sizeof(s));
    s.ticdup = 1;
    s.extratics = 1;
    s.episode = 1;
    s.map = 1;
    s.skill = 2;
    s.gameversion = 5;
    s.num_players = 2;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteSettings(packet, &s);
    bytes_t body = PacketBytes(packet);
    NET_FreePacket(packet);
    return Reliable(NET_PACKET_TYPE_GAMESTART, seq, body);
}

void Poll()
{
    NET_SV_Run();
    FakeTake();
    FakeAdvance(5);
}

void SetUpServer(unsigned state)
{
    FakeNetReset();
    NET_SV_Init();
    NET_SV_AddModule(&fake_net_module);
    NET_SV_RegisterWithMaster();
    FakeInject("a", Syn("first"));
    FakeInject("b", Syn("second"));
    Poll();
    if (state >= 1)
    {
        FakeInject("a", Reliable(NET_PACKET_TYPE_LAUNCH, 0, {}));
        Poll();
    }
    if (state >= 2)
    {
        FakeInject("a", GameStart(1));
        FakeInject("b", GameStart(0));
        Poll();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // The master server is a name of the test transport; "-servername"
    // gives the query answer a description.
    net_master_address = "master";
    static const char *args[] = {"fuzz", "-servername", "fuzzed"};
    myargc = 3;
    myargv = const_cast<char **>(args);
    FakeClockInstall();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
    {
        return 0;
    }
    SetUpServer(data[0] % 3);

    static const char *const senders[] = {"a", "b", "10.9.8.7", "master"};
    size_t pos = 1;
    while (pos + 2 <= size)
    {
        const unsigned who = data[pos];
        const size_t len = data[pos + 1];
        pos += 2;
        if (who >= 4)
        {
            FakeAdvance(static_cast<uint32_t>(len) * 50);
            Poll();
            continue;
        }
        const size_t take = len < size - pos ? len : size - pos;
        FakeInject(senders[who], bytes_t(data + pos, data + pos + take));
        pos += take;
        Poll();
    }
    return 0;
}
