// The game server driven through the test transport on a fake clock: each
// test plays the clients itself, byte by byte. Admission and its refusals,
// the waiting room, launch and game start with the settings check, the
// tic relay with resends, stall breaking and its bounds, leaving players,
// queries and their rate, and the master server's messages.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_net.h"
#include "i_timer.h"
#include "m_argv.h"
#include "net_packet.h"
#include "net_query.h"
#include "net_server.h"
#include "net_structrw.h"
#include "test_args.h"

namespace
{

// A message the server sent to one client, the reliable header taken off.
struct message_t
{
    unsigned type;
    bytes_t body;
};

// One client as the test plays it.
struct TestClient
{
    std::string name;
    unsigned send_seq = 0;
    unsigned recv_seq = 0;
    std::vector<message_t> inbox;
    // Its link loses everything the server sends it: only the types are
    // noted, nothing is taken or acknowledged.
    bool losing = false;
    std::vector<unsigned> lost;

    // The latest message of a type, or null.
    const message_t *Last(unsigned type) const
    {
        for (auto it = inbox.rbegin(); it != inbox.rend(); ++it)
        {
            if (it->type == type)
                return &*it;
        }
        return nullptr;
    }
    int Count(unsigned type) const
    {
        int n = 0;
        for (const message_t &m : inbox)
            n += m.type == type;
        return n;
    }
};

// data stands for the client's game data: its WAD digest's first byte.
bytes_t ConnectData(int mode, int mission, bool drone, int max_players = 4, int player_class = 0, uint8_t data_id = 0)
{
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.wad_sha1sum[0] = data_id;
    data.gamemode = mode;
    data.gamemission = mission;
    data.drone = drone;
    data.max_players = max_players;
    data.player_class = player_class;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteConnectData(packet, &data);
    bytes_t bytes = PacketBytes(packet);
    NET_FreePacket(packet);
    return bytes;
}

bytes_t Syn(const std::string &player, const bytes_t &connect_data,
            unsigned magic = NET_MAGIC_NUMBER, const std::string &protocol = "QUORBELLE_ZARN_0")
{
    bytes_t b;
    Put16(b, NET_PACKET_TYPE_SYN);
    Put32(b, magic);
    PutText(b, "Marl 9.1");
    Put8(b, 1);
    PutText(b, protocol);
    b.insert(b.end(), connect_data.begin(), connect_data.end());
    PutText(b, player);
    return b;
}

bytes_t SettingsBytes(const net_gamesettings_t &s)
{
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteSettings(packet, &s);
    bytes_t bytes = PacketBytes(packet);
    NET_FreePacket(packet);
    return bytes;
}

net_gamesettings_t GoodSettings()
{
    net_gamesettings_t s;
    memset(&s, 0, sizeof(s));
    s.ticdup = 1;
    s.extratics = 1;
    s.episode = 1;
    s.map = 1;
    s.skill = 2;
    s.gameversion = 5;
    s.new_sync = 1;
    s.loadgame = -1;
    s.num_players = 1;
    return s;
}

class NetServer : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-privateserver"});
        FakeClockInstall();
        FakeNetReset();
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        NET_SV_RegisterWithMaster();
    }
    void TearDown() override
    {
        NET_SV_Init();  // frees the slots
        server_initialized = false;
        FakeClockRemove();
    }

    TestClient &Client(const std::string &name)
    {
        TestClient &c = clients[name];
        c.name = name;
        return c;
    }

    // A reliable message from a client.
    void SendReliable(TestClient &c, unsigned type, const bytes_t &body)
    {
        bytes_t b;
        Put16(b, type | NET_RELIABLE_PACKET);
        Put8(b, c.send_seq);
        c.send_seq = (c.send_seq + 1) & 0xFF;
        b.insert(b.end(), body.begin(), body.end());
        FakeInject(c.name, b);
    }

    // One poll of the server, then Sort.
    void Poll(int advance_ms = 10)
    {
        NET_SV_Run();
        Sort();
        FakeAdvance(static_cast<uint32_t>(advance_ms));
    }

    // What the server sent is sorted to the clients, whose reliable
    // messages are acknowledged (and taken once).
    void Sort()
    {
        for (fake_datagram_t &d : FakeTake())
        {
            sent_to.push_back(d.to);
            auto it = clients.find(d.to);
            if (it == clients.end())
            {
                strangers.push_back(d);
                continue;
            }
            TestClient &c = it->second;
            if (d.bytes.size() < 2)
                continue;
            unsigned type = (d.bytes[0] << 8) | d.bytes[1];
            if (c.losing)
            {
                c.lost.push_back(type & ~NET_RELIABLE_PACKET);
                continue;
            }
            bytes_t body(d.bytes.begin() + 2, d.bytes.end());
            if (type & NET_RELIABLE_PACKET)
            {
                type &= ~NET_RELIABLE_PACKET;
                const unsigned seq = body.at(0);
                body.erase(body.begin());
                if (seq == c.recv_seq)
                {
                    c.recv_seq = (c.recv_seq + 1) & 0xFF;
                    c.inbox.push_back({type, body});
                }
                bytes_t ack;
                Put16(ack, NET_PACKET_TYPE_RELIABLE_ACK);
                Put8(ack, c.recv_seq);
                FakeInject(c.name, ack);
            }
            else
            {
                c.inbox.push_back({type, body});
            }
        }
    }

    void PollFor(int ms)
    {
        for (int t = 0; t < ms; t += 10)
            Poll();
    }

    TestClient &Join(const std::string &name, bool drone = false, uint8_t data_id = 0)
    {
        TestClient &c = Client(name);
        FakeInject(name, Syn("Player " + name, ConnectData(2, 1, drone, 4, 0, data_id)));
        Poll();
        return c;
    }

    // Every message type one client received, in order.
    std::vector<unsigned> Types(const TestClient &c)
    {
        std::vector<unsigned> types;
        for (const message_t &m : c.inbox)
            types.push_back(m.type);
        return types;
    }

    net_waitdata_t WaitData(const TestClient &c)
    {
        const message_t *m = c.Last(NET_PACKET_TYPE_WAITING_DATA);
        net_waitdata_t wait;
        memset(&wait, 0, sizeof(wait));
        if (m != nullptr)
        {
            net_packet_t *packet = BytesPacket(m->body);
            EXPECT_TRUE(NET_ReadWaitData(packet, &wait));
            NET_FreePacket(packet);
        }
        return wait;
    }

    // Launch by the first client and game start by everyone.
    void StartGame(const std::vector<std::string> &names, net_gamesettings_t s = GoodSettings())
    {
        SendReliable(clients[names[0]], NET_PACKET_TYPE_LAUNCH, {});
        PollFor(50);
        for (const std::string &name : names)
            SendReliable(clients[name], NET_PACKET_TYPE_GAMESTART, SettingsBytes(s));
        PollFor(50);
    }

    // A client's word about the map change at tic: its data lacks the next
    // map (the reason, and whether it can go on without it), or it went on.
    void SendWord(TestClient &c, unsigned kind, unsigned tic = 100,
                  const std::string &reason = "MAP02 is not in the game data")
    {
        bytes_t body;
        PutText(body, kind == NET_WORD_HOLDS ? "" : reason);
        Put8(body, kind);
        Put32(body, tic);
        SendReliable(c, NET_PACKET_TYPE_REJECTED, body);
    }

    // GAMEDATA from a player: ack, first tic, then one command per tic.
    void SendGameData(TestClient &c, unsigned ack, unsigned start,
                      const std::vector<int8_t> &forward)
    {
        bytes_t b;
        Put16(b, NET_PACKET_TYPE_GAMEDATA);
        Put8(b, ack);
        Put8(b, start);
        Put8(b, static_cast<unsigned>(forward.size()));
        for (int8_t f : forward)
        {
            Put16(b, 5);  // latency
            Put8(b, NET_TICDIFF_FORWARD);
            Put8(b, static_cast<uint8_t>(f));
        }
        FakeInject(c.name, b);
    }

    // The tics a client received in game data, by tic number: the mask.
    std::map<unsigned, unsigned> TicsReceived(const TestClient &c)
    {
        std::map<unsigned, unsigned> tics;
        for (const message_t &m : c.inbox)
        {
            if (m.type != NET_PACKET_TYPE_GAMEDATA)
                continue;
            net_packet_t *packet = BytesPacket(m.body);
            unsigned start, count;
            NET_ReadInt8(packet, &start);
            NET_ReadInt8(packet, &count);
            for (unsigned i = 0; i < count; ++i)
            {
                net_tic_t tic;
                if (!NET_ReadFullTiccmd(packet, &tic, false))
                    break;
                unsigned mask = 0;
                for (int p = 0; p < 8; ++p)
                    mask |= tic.ingame[p] ? 1u << p : 0;
                tics[start + i] = mask;
            }
            NET_FreePacket(packet);
        }
        return tics;
    }

    std::map<std::string, TestClient> clients;
    std::vector<fake_datagram_t> strangers;
    std::vector<std::string> sent_to;
};

std::string RejectText(const fake_datagram_t &d)
{
    if (d.bytes.size() < 3 || d.bytes[1] != NET_PACKET_TYPE_REJECTED)
        return "";
    return std::string(d.bytes.begin() + 2, d.bytes.end() - 1);
}

TEST_F(NetServer, AdmitsAClientWithTheReplyAndWaitingData)
{
    TestClient &a = Join("10.0.0.1");
    ASSERT_FALSE(a.inbox.empty());
    bytes_t reply;
    PutText(reply, "Marl 9.1");
    PutText(reply, "QUORBELLE_ZARN_0");
    EXPECT_EQ(a.inbox[0].type, NET_PACKET_TYPE_SYN);
    EXPECT_EQ(a.inbox[0].body, reply);

    PollFor(2100);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_WAITING_DATA), 3);
    net_waitdata_t wait = WaitData(a);
    EXPECT_EQ(wait.num_players, 1);
    EXPECT_EQ(wait.max_players, 4);
    EXPECT_EQ(wait.is_controller, 1);
    EXPECT_EQ(wait.consoleplayer, 0);
    EXPECT_STREQ(wait.player_names[0], "Player 10.0.0.1");

    // A repeated request changes nothing.
    FakeInject("10.0.0.1", Syn("again", ConnectData(2, 1, false)));
    PollFor(100);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_SYN), 1);
    EXPECT_TRUE(strangers.empty());
}

TEST_F(NetServer, RefusesWithTheRightWords)
{
    struct
    {
        bytes_t syn;
        const char *reject;  // null: no answer at all
    } cases[] = {
        {Syn("x", ConnectData(2, 1, false), NET_OLD_MAGIC_NUMBER),
         "You are using an old client version that is not supported by this server. This "
         "server is running Marl 9.1."},
        {Syn("x", ConnectData(2, 1, false), 0x12345678), nullptr},
        {Syn("x", ConnectData(2, 1, false), NET_MAGIC_NUMBER, "OTHER_PROTOCOL"),
         "Version mismatch: server version is: Marl 9.1; client is: Marl 9.1. No common "
         "compatible protocol could be negotiated."},
        {Syn("x", ConnectData(2, 9, false)), nullptr},        // no such mission
        {Syn("x", ConnectData(2, 1, false, 9)), nullptr},     // nine players
        {Syn("x", ConnectData(2, 1, false, 4, 3)), nullptr},  // class 3
        {Syn("x", ConnectData(2, 7, false, 8)), "Game mismatch: the server runs marl-zarn; this is marl-mirel."},
        {Syn("x", ConnectData(0, 0, false)), "Game mismatch: the server plays Zarn 2; this plays Zarn (shareware)."},
    };
    Join("first");
    for (const auto &c : cases)
    {
        strangers.clear();
        FakeInject("stranger", c.syn);
        Poll();
        if (c.reject == nullptr)
        {
            EXPECT_TRUE(strangers.empty());
        }
        else
        {
            ASSERT_EQ(strangers.size(), 1u) << c.reject;
            EXPECT_EQ(RejectText(strangers[0]), c.reject);
        }
    }

    // No prefix of a good request is admitted; one cut inside the protocol
    // list names no protocol and is told so.
    const bytes_t good = Syn("x", ConnectData(2, 1, false));
    strangers.clear();
    for (size_t n = 0; n < good.size(); ++n)
    {
        FakeAdvance(1000);
        FakeInject("prefix", bytes_t(good.begin(), good.begin() + static_cast<long>(n)));
        Poll();
    }
    for (const fake_datagram_t &d : strangers)
        EXPECT_EQ(RejectText(d).substr(0, 17), "Version mismatch:");
    PollFor(1000);
    EXPECT_EQ(WaitData(clients["first"]).num_players, 1);
}

TEST_F(NetServer, FullForAFifthPlayerNotForADrone)
{
    for (const char *name : {"p1", "p2", "p3", "p4"})
        Join(name);
    FakeInject("p5", Syn("fifth", ConnectData(2, 1, false)));
    Poll();
    ASSERT_EQ(strangers.size(), 1u);
    EXPECT_EQ(RejectText(strangers[0]), "Server is full!");

    TestClient &drone = Join("drone", true);
    EXPECT_EQ(drone.Count(NET_PACKET_TYPE_SYN), 1);
    PollFor(1100);
    net_waitdata_t wait = WaitData(drone);
    EXPECT_EQ(wait.num_players, 4);
    EXPECT_EQ(wait.num_drones, 1);
    EXPECT_EQ(wait.consoleplayer, -1);

    // Sixteen clients in all, then nobody, not even a drone.
    for (int i = 0; i < 11; ++i)
        Join("d" + std::to_string(i), true);
    strangers.clear();
    FakeInject("late", Syn("late", ConnectData(2, 1, true)));
    Poll();
    ASSERT_EQ(strangers.size(), 1u);
    EXPECT_EQ(RejectText(strangers[0]), "Server is full!");
}

TEST_F(NetServer, WaitingRoomHidesRemoteAddresses)
{
    Join("127.0.0.1:5000");
    Join("192.168.1.7");
    Join("203.0.113.9");
    PollFor(1100);

    const net_waitdata_t remote = WaitData(clients["203.0.113.9"]);
    EXPECT_STREQ(remote.player_addrs[0], "127.0.0.1:5000");
    EXPECT_STREQ(remote.player_addrs[1], "[LAN player]");
    EXPECT_STREQ(remote.player_addrs[2], "203.0.113.9");
    EXPECT_EQ(remote.consoleplayer, 2);
    EXPECT_EQ(remote.is_controller, 0);

    const net_waitdata_t lan = WaitData(clients["192.168.1.7"]);
    EXPECT_STREQ(lan.player_addrs[2], "203.0.113.9");

    // The first leaves: the others move up and the controller passes on.
    SendReliable(clients["127.0.0.1:5000"], NET_PACKET_TYPE_DISCONNECT, {});
    FakeInject("127.0.0.1:5000", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    PollFor(7000);
    const net_waitdata_t after = WaitData(clients["192.168.1.7"]);
    EXPECT_EQ(after.num_players, 2);
    EXPECT_EQ(after.consoleplayer, 0);
    EXPECT_EQ(after.is_controller, 1);
}

TEST_F(NetServer, OnlyTheControllerLaunchesAndStartsWithValidSettings)
{
    TestClient &a = Join("a");
    TestClient &b = Join("b");
    SendReliable(b, NET_PACKET_TYPE_LAUNCH, {});
    PollFor(50);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_LAUNCH), 0);

    SendReliable(a, NET_PACKET_TYPE_LAUNCH, {});
    PollFor(50);
    ASSERT_EQ(b.Count(NET_PACKET_TYPE_LAUNCH), 1);
    EXPECT_EQ(b.Last(NET_PACKET_TYPE_LAUNCH)->body, bytes_t{2});

    // No more admissions.
    FakeInject("c", Syn("c", ConnectData(2, 1, false)));
    Poll();
    ASSERT_EQ(strangers.size(), 1u);
    EXPECT_EQ(RejectText(strangers[0]), "Server is not currently accepting connections");

    // The other player's settings count for nothing; it is only ready.
    net_gamesettings_t other = GoodSettings();
    other.map = 5;
    SendReliable(b, NET_PACKET_TYPE_GAMESTART, SettingsBytes(other));
    PollFor(50);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_GAMESTART), 0);

    net_gamesettings_t s = GoodSettings();
    s.map = 3;
    SendReliable(a, NET_PACKET_TYPE_GAMESTART, SettingsBytes(s));
    PollFor(50);
    for (TestClient *c : {&a, &b})
    {
        ASSERT_EQ(c->Count(NET_PACKET_TYPE_GAMESTART), 1);
        net_packet_t *packet = BytesPacket(c->Last(NET_PACKET_TYPE_GAMESTART)->body);
        net_gamesettings_t got;
        ASSERT_TRUE(NET_ReadSettings(packet, &got));
        NET_FreePacket(packet);
        EXPECT_EQ(got.map, 3);
        EXPECT_EQ(got.num_players, 2);
        EXPECT_EQ(got.consoleplayer, c == &a ? 0 : 1);
    }
}

TEST_F(NetServer, RefusedSettingsAreToldAndEndTheStart)
{
    struct
    {
        const char *what;
        void (*change)(net_gamesettings_t &);
    } cases[] = {
        {"ticdup 0", [](net_gamesettings_t &s) { s.ticdup = 0; }},
        {"extratics 200", [](net_gamesettings_t &s) { s.extratics = 200; }},
        {"deathmatch 4", [](net_gamesettings_t &s) { s.deathmatch = 4; }},
        {"skill 5", [](net_gamesettings_t &s) { s.skill = 5; }},
        {"map 33", [](net_gamesettings_t &s) { s.map = 33; }},
        {"version 11", [](net_gamesettings_t &s) { s.gameversion = 11; }},
    };
    for (const auto &c : cases)
    {
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        clients.clear();
        TestClient &a = Join("a");
        TestClient &b = Join("b");
        net_gamesettings_t s = GoodSettings();
        c.change(s);
        SendReliable(a, NET_PACKET_TYPE_LAUNCH, {});
        PollFor(50);
        SendReliable(b, NET_PACKET_TYPE_GAMESTART, SettingsBytes(GoodSettings()));
        SendReliable(a, NET_PACKET_TYPE_GAMESTART, SettingsBytes(s));
        PollFor(3000);
        EXPECT_EQ(b.Count(NET_PACKET_TYPE_GAMESTART), 0) << c.what;
        const message_t *told = a.Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
        ASSERT_NE(told, nullptr) << c.what;
        EXPECT_EQ(std::string(told->body.begin(), told->body.begin() + 32),
                  "Game startup aborted: the server") << c.what;
        EXPECT_EQ(b.Count(NET_PACKET_TYPE_CONSOLE_MESSAGE), 1) << c.what;
        EXPECT_EQ(Types(b).back(), static_cast<unsigned>(NET_PACKET_TYPE_DISCONNECT)) << c.what;
    }
}

// A player who leaves between the launch and the start, whichever way,
// aborts the start for the others at once (its connection lingers five
// seconds, in which the others' readiness must not start the game), and
// no game ever starts without the controller's settings.
TEST_F(NetServer, APlayerLeavingBetweenLaunchAndStartAbortsIt)
{
    struct
    {
        const char *what;
        const char *leaver;
        bool times_out;  // says nothing instead of leaving in order
    } cases[] = {
        {"a player leaves", "c", false},
        {"the controller leaves before its settings", "a", false},
        {"a player times out", "c", true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        clients.clear();
        for (const char *name : {"a", "b", "c"})
            Join(name);
        // A drone that leaves changes nothing.
        Join("drone", true);
        SendReliable(clients["a"], NET_PACKET_TYPE_LAUNCH, {});
        PollFor(50);
        FakeInject("drone", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
        PollFor(50);

        std::vector<std::string> stay;
        for (const char *name : {"a", "b", "c"})
        {
            if (name != std::string(c.leaver))
                stay.push_back(name);
        }
        if (c.times_out)
        {
            // The others keep their connections alive past the time-out.
            for (int t = 0; t < 32000; t += 500)
            {
                for (const std::string &name : stay)
                    FakeInject(name, bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
                PollFor(500);
            }
        }
        else
        {
            // The others' readiness arrives in the same poll as the leaving.
            FakeInject(c.leaver, bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
        }
        for (const std::string &name : stay)
            SendReliable(clients[name], NET_PACKET_TYPE_GAMESTART, SettingsBytes(GoodSettings()));
        PollFor(300);

        const std::string text = std::string("Game startup aborted because player 'Player ") + c.leaver +
                                 "' disconnected.";
        for (const std::string &name : stay)
        {
            const TestClient &t = clients[name];
            EXPECT_EQ(t.Count(NET_PACKET_TYPE_GAMESTART), 0) << name;
            const message_t *told = t.Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
            ASSERT_NE(told, nullptr) << name;
            EXPECT_EQ(std::string(told->body.begin(), told->body.end() - 1), text) << name;
            EXPECT_GE(t.Count(NET_PACKET_TYPE_DISCONNECT), 1) << name;
        }
    }
}

TEST(NetServerSettings, ExtraTicsOnlyAsFarBackAsTheTicNumbersReach)
{
    struct
    {
        int extratics;
        bool valid;
    } cases[] = {{-1, false}, {0, true}, {1, true}, {NET_MAX_EXTRATICS, true}, {NET_MAX_EXTRATICS + 1, false},
                 {127, false}, {200, false}};
    EXPECT_EQ(NET_MAX_EXTRATICS, 64);
    for (const auto &c : cases)
    {
        net_gamesettings_t s = GoodSettings();
        s.extratics = c.extratics;
        const char *refusal = NET_SV_CheckSettings(2, 1, &s);
        EXPECT_EQ(refusal == nullptr, c.valid) << c.extratics;
        if (refusal != nullptr)
        {
            EXPECT_STREQ(refusal, "the extra tics lie outside 0 to 64 (repeats further back do not fit the 8-bit "
                                  "tic numbers)");
        }
    }
}

TEST_F(NetServer, RelaysEachPlayersCommandsToTheOthers)
{
    TestClient &a = Join("a");
    TestClient &b = Join("b");
    StartGame({"a", "b"});

    // Tic 0 from a alone reaches b only, and only once b's own is there
    // does a get tic 0.
    SendGameData(a, 0, 0, {10});
    PollFor(30);
    EXPECT_EQ(TicsReceived(b).count(0), 1u);
    EXPECT_EQ(TicsReceived(a).count(0), 0u);
    SendGameData(b, 0, 0, {20});
    PollFor(30);
    ASSERT_EQ(TicsReceived(a).count(0), 1u);
    EXPECT_EQ(TicsReceived(a)[0], 0x02u);
    EXPECT_EQ(TicsReceived(b)[0], 0x01u);

    // The bytes of b's tic 0: start, count, latency 5, mask 1, a's diff.
    const message_t *first = nullptr;
    for (const message_t &m : b.inbox)
    {
        if (m.type == NET_PACKET_TYPE_GAMEDATA && first == nullptr)
            first = &m;
    }
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->body, (bytes_t{0, 1, 0, 5, 0x01, 0x01, 10}));

    // With extratics 1, tic 1 goes out with tic 0 repeated.
    SendGameData(a, 1, 1, {11});
    PollFor(30);
    const message_t *last = b.Last(NET_PACKET_TYPE_GAMEDATA);
    EXPECT_EQ(last->body[0], 0);
    EXPECT_EQ(last->body[1], 2);
}

TEST_F(NetServer, ResendRequestsOnlyForTicsItHas)
{
    TestClient &a = Join("a");
    Join("b");
    StartGame({"a", "b"});
    for (unsigned t = 0; t < 4; ++t)
    {
        SendGameData(clients["b"], 0, t, {static_cast<int8_t>(t)});
        PollFor(20);
    }
    ASSERT_EQ(TicsReceived(a).size(), 4u);

    struct
    {
        unsigned start;
        unsigned count;
        bool answered;
    } cases[] = {
        {1, 2, true}, {0xFFFFFFFF, 1, false}, {0xFFFFFFFF, 255, false}, {0, 0, false},
        {3, 1, true}, {3, 2, false},          {200, 5, false},
    };
    for (const auto &c : cases)
    {
        const int before = a.Count(NET_PACKET_TYPE_GAMEDATA);
        bytes_t r;
        Put16(r, NET_PACKET_TYPE_GAMEDATA_RESEND);
        Put32(r, c.start);
        Put8(r, c.count);
        FakeInject("a", r);
        Poll(1);
        EXPECT_EQ(a.Count(NET_PACKET_TYPE_GAMEDATA) - before, c.answered ? 1 : 0)
            << c.start << " " << c.count;
    }
}

TEST_F(NetServer, AGapIsAskedForAtOnceAndAgainEvery300ms)
{
    TestClient &a = Join("a");
    Join("b");
    StartGame({"a", "b"});
    SendGameData(a, 0, 3, {1});
    Poll(1);
    const message_t *request = a.Last(NET_PACKET_TYPE_GAMEDATA_RESEND);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->body, (bytes_t{0, 0, 0, 0, 3}));

    SendGameData(a, 0, 4, {1});
    PollFor(250);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_GAMEDATA_RESEND), 1);
    PollFor(100);
    EXPECT_EQ(a.Count(NET_PACKET_TYPE_GAMEDATA_RESEND), 2);
}

TEST_F(NetServer, SilentPlayerIsAskedForSixTicsAndGetsItsTicsAgain)
{
    TestClient &a = Join("a");
    TestClient &b = Join("b");
    StartGame({"a", "b"});
    SendGameData(b, 0, 0, {1, 2});
    SendGameData(a, 0, 0, {1});
    PollFor(50);
    const int got = a.Count(NET_PACKET_TYPE_GAMEDATA);
    ASSERT_GE(got, 1);

    // a says nothing more: after a second it is asked for tics 1..6 and
    // sent what it has not acknowledged.
    for (int i = 0; i < 105; ++i)
    {
        SendGameData(b, 0, 2, {3});
        Poll();
    }
    const message_t *request = a.Last(NET_PACKET_TYPE_GAMEDATA_RESEND);
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->body, (bytes_t{0, 0, 0, 1, 6}));
    EXPECT_GT(a.Count(NET_PACKET_TYPE_GAMEDATA), got);
}

TEST_F(NetServer, AClientThatStopsAcknowledgingHoldsTheStream)
{
    TestClient &a = Join("a");
    TestClient &b = Join("b");
    StartGame({"a", "b"});
    // b keeps sending commands but never acknowledges a tic; a acknowledges
    // everything it gets.
    for (unsigned t = 0; t < 100; ++t)
    {
        SendGameData(b, 0, t & 0xFF, {1});
        SendGameData(a, t, t & 0xFF, {1});
        Poll(1);
        Poll(1);
    }
    const auto tics = TicsReceived(a);
    ASSERT_FALSE(tics.empty());
    EXPECT_EQ(tics.rbegin()->first, 40u);
}

TEST_F(NetServer, OnePlayerRunsAtMostTenTicsAhead)
{
    TestClient &a = Join("a");
    StartGame({"a"});
    for (unsigned t = 0; t < 30; ++t)
    {
        SendGameData(a, 0, t, {1});
        Poll(1);
    }
    EXPECT_EQ(TicsReceived(a).rbegin()->first, 10u);
    SendGameData(a, 5, 30, {1});
    PollFor(100);
    EXPECT_EQ(TicsReceived(a).rbegin()->first, 15u);
}

TEST_F(NetServer, PlayerLeavingMidGameLeavesTheOthersRunning)
{
    TestClient &a = Join("a");
    Join("b");
    TestClient &c = Join("c");
    StartGame({"a", "b", "c"});
    for (unsigned t = 0; t < 5; ++t)
    {
        for (const char *n : {"a", "b", "c"})
            SendGameData(clients[n], t, t, {1});
        Poll(1);
    }
    EXPECT_EQ(TicsReceived(a)[4], 0x06u);

    FakeInject("b", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    PollFor(5100);
    // A query meanwhile leaves every player on its number.
    FakeInject("querier", bytes_t{0, NET_PACKET_TYPE_QUERY});
    Poll();
    for (unsigned t = 5; t < 10; ++t)
    {
        SendGameData(a, t, t, {1});
        SendGameData(c, t, t, {1});
        Poll(1);
    }
    EXPECT_EQ(TicsReceived(a)[9], 0x04u);
    EXPECT_EQ(TicsReceived(c)[9], 0x01u);
    EXPECT_EQ(c.Count(NET_PACKET_TYPE_DISCONNECT), 0);
}

// A client whose link fails toward it hears nothing more: a player makes
// no more commands once it is eight tics beyond what reached it, a watcher
// acknowledges nothing, yet the keep-alives and resend requests of either
// keep its connection up. Once the game has stood on it for the link-loss
// time it is given up as a timed-out link, and the others play on; the
// players held back with it meanwhile, as silent as it, stay.
TEST_F(NetServer, AClientTheGameStandsOnIsGivenUpAfterTheLinkLossTime)
{
    for (const bool watcher : {false, true})
    {
        SCOPED_TRACE(watcher ? "a watcher cut off" : "a player cut off");
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        clients.clear();
        TestClient &a = Join("a");
        TestClient &cut = Join("cut", watcher);
        TestClient &c = Join("c");
        StartGame({"a", "cut", "c"});
        std::map<std::string, unsigned> made;
        int ms = 0;
        // Each client as an engine plays it: it acknowledges the tics that
        // reached it (a player in its commands, made at most eight tics
        // beyond them), asks for the next one every 300 ms and keeps its
        // link alive every second.
        const auto play = [&](int for_ms) {
            for (const int end = ms + for_ms; ms < end; ms += 10)
            {
                for (TestClient *client : {&a, &cut, &c})
                {
                    unsigned have = 0;
                    for (const auto tics = TicsReceived(*client); tics.count(have) != 0;)
                        ++have;
                    if (client == &cut && watcher)
                    {
                        bytes_t ack;
                        Put16(ack, NET_PACKET_TYPE_GAMEDATA_ACK);
                        Put8(ack, have & 0xFF);
                        FakeInject(client->name, ack);
                    }
                    for (unsigned &next = made[client->name]; !(client == &cut && watcher) && next <= have + 8;
                         ++next)
                        SendGameData(*client, have & 0xFF, next & 0xFF, {1});
                    if (ms % 300 == 0)
                    {
                        bytes_t resend;
                        Put16(resend, NET_PACKET_TYPE_GAMEDATA_RESEND);
                        Put32(resend, have);
                        Put8(resend, 1);
                        FakeInject(client->name, resend);
                    }
                    if (ms % 1000 == 0)
                        FakeInject(client->name, bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
                }
                Poll();
            }
        };
        const auto tics_of_a = [&] { return static_cast<unsigned>(TicsReceived(a).size()); };
        const auto given_up = [&] {
            const message_t *told = a.Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
            return told != nullptr && std::string(told->body.begin(), told->body.end() - 1) ==
                                          "Client 'Player cut' timed out and disconnected";
        };
        play(300);
        ASSERT_GT(tics_of_a(), 20u);
        cut.losing = true;
        play(500);
        const unsigned stood_at = tics_of_a();
        play(28900);
        EXPECT_EQ(tics_of_a(), stood_at);
        EXPECT_FALSE(given_up());
        play(1200);
        EXPECT_TRUE(given_up());
        play(300);
        EXPECT_GT(tics_of_a(), stood_at + 20);
        // a's latest tic holds c's command alone.
        EXPECT_EQ(TicsReceived(a).rbegin()->second, watcher ? 0x02u : 0x04u);
        for (TestClient *player : {&a, &c})
            EXPECT_EQ(player->Count(NET_PACKET_TYPE_DISCONNECT), 0) << player->name;
    }
}

// A player whose data cannot start the started game refuses it before its
// first command: the start ends for everyone with the reason naming the
// player. Once the player (whose data is not the controller's) has sent a
// command, or from a drone, the same message says that it leaves the
// game: the others are told who and why, and their game goes on.
TEST_F(NetServer, APlayersStartRefusalEndsTheStartBeforeItsFirstCommand)
{
    struct
    {
        const char *what;
        bool played_first;
        bool from_drone;
        bool ends;
        const char *told;
    } cases[] = {
        {"before its first command", false, false, true,
         "Game startup aborted: player 'Player b' cannot start the game: MAP02 is not in the game data."},
        {"after a command", true, false, false, "Player 'Player b' left the game: MAP02 is not in the game data."},
        {"from a drone", false, true, false, "Watcher 'Player drone' left the game: MAP02 is not in the game data."},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        clients.clear();
        TestClient &a = Join("a");
        Join("b", false, 1);
        Join("drone", true);
        StartGame({"a", "b", "drone"});
        ASSERT_EQ(a.Count(NET_PACKET_TYPE_GAMESTART), 1);
        if (c.played_first)
        {
            SendGameData(clients["b"], 0, 0, {1});
            Poll(1);
        }
        TestClient &sender = clients[c.from_drone ? "drone" : "b"];
        // Before a command it refuses the start; after, it is a word about
        // a map change, which the server weighs once the other players
        // have said theirs: they went on.
        SendWord(sender, NET_WORD_LACKS, c.played_first || c.from_drone ? 100 : 0);
        PollFor(100);
        if (!c.ends)
        {
            EXPECT_EQ(a.Count(NET_PACKET_TYPE_ASK_WORD), 1);
            SendWord(a, NET_WORD_HOLDS);
            if (c.from_drone)
                SendWord(clients["b"], NET_WORD_HOLDS);
        }
        PollFor(300);

        EXPECT_EQ(a.Count(NET_PACKET_TYPE_DISCONNECT) > 0, c.ends);
        const message_t *told = a.Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(std::string(told->body.begin(), told->body.end() - 1), c.told);
        // The one who leaves is dropped; it is answered with its own
        // reason, not told it as news.
        EXPECT_GT(sender.Count(NET_PACKET_TYPE_DISCONNECT), 0);
        if (c.ends)
        {
            continue;
        }
        EXPECT_EQ(sender.Count(NET_PACKET_TYPE_CONSOLE_MESSAGE), 0);
        const message_t *answer = sender.Last(NET_PACKET_TYPE_REJECTED);
        ASSERT_NE(answer, nullptr);
        EXPECT_EQ(std::string(answer->body.begin(), answer->body.end() - 1), "MAP02 is not in the game data");
        if (c.from_drone)
        {
            continue;
        }
        // The others' game goes on without waiting for its commands.
        for (unsigned t = 0; t < 4; ++t)
        {
            SendGameData(a, t, t, {1});
            Poll(1);
        }
        EXPECT_EQ(TicsReceived(a).count(3), 1u);
    }
}

// A server that shuts down as its game starts tells each player what then
// happens to it: a player that has acknowledged a tic plays on alone, one
// that has not (though a tic may be on its way) has its start aborted, and
// no tic follows the words to either.
TEST_F(NetServer, ShutdownTellsEachPlayerWhatBecomesOfItsGame)
{
    TestClient &a = Join("a");
    TestClient &b = Join("b");
    StartGame({"a", "b"});
    SendGameData(a, 0, 0, {1});
    SendGameData(b, 0, 0, {1});
    Poll(1);
    ASSERT_EQ(TicsReceived(a).count(0), 1u);
    ASSERT_EQ(TicsReceived(b).count(0), 1u);
    // Only a acknowledges tic 0; both commands for tic 1 are already in.
    bytes_t ack;
    Put16(ack, NET_PACKET_TYPE_GAMEDATA_ACK);
    Put8(ack, 1);
    FakeInject("a", ack);
    Poll(1);
    SendGameData(a, 1, 1, {1});
    SendGameData(b, 0, 1, {1});

    FakeAutoAdvance(10);
    NET_SV_Shutdown();
    FakeAutoAdvance(0);
    Sort();

    const struct
    {
        TestClient *client;
        const char *told;
    } cases[] = {{&a, "The server shut down."}, {&b, "Game startup aborted: the server shut down."}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.client->name);
        const message_t *told = c.client->Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(std::string(told->body.begin(), told->body.end() - 1), c.told);
        EXPECT_EQ(TicsReceived(*c.client).count(1), 0u);
        EXPECT_GT(c.client->Count(NET_PACKET_TYPE_DISCONNECT), 0);
    }
}

// Clients say what their data makes of a map change in a game: it lacks
// the next map (and can go on without it, or cannot go on at all), or,
// asked by the server, that it went on. The server asks every client that
// has said nothing and decides once every player still connected has
// spoken, for everyone at once; a watcher is never waited for, and one
// that says nothing held the map. Some players hold it: when the
// controller lacks it the game ends for everyone (the verdict to each,
// then the end); otherwise each client that lacks it
// leaves alone with its reason. Every player lacks it: when the
// controller cannot go on at all, the game ends for everyone; otherwise
// those with the controller's data go on (an empty verdict to a speaker),
// each other player leaves with its reason, and so does a watcher whose
// data is not theirs. Only watchers lack it: they leave. A watcher's word
// that comes after the decision is weighed against it. A controller who
// has left no longer counts, and a watcher's data never ends the players'
// game.
TEST_F(NetServer, TheServerDecidesWhatAMissingMapMeansForEveryone)
{
    const unsigned LACKS = NET_WORD_LACKS;
    const unsigned CANNOT = NET_WORD_CANNOT_GO_ON;
    const unsigned HOLDS = NET_WORD_HOLDS;
    const std::string lack = "MAP02 is not in the game data";
    const std::string ended_a = "Game ended: the controller 'Player a' cannot go on: MAP02 is not in the game data.";
    const std::string b_left = "Player 'Player b' left the game: MAP02 is not in the game data.";
    const std::string c_left = "Player 'Player c' left the game: MAP02 is not in the game data.";
    const std::string w_left = "Watcher 'Player w' left the game: MAP02 is not in the game data.";
    const std::string w_differs =
        "Watcher 'Player w' left the game: its data differs from the players' (theirs: MAP02 is not in the game "
        "data).";
    struct member_t
    {
        const char *name;
        bool drone;
        uint8_t data;
        bool departs;  // leaves the game before the map change
    };
    struct word_t
    {
        const char *name;
        unsigned kind;
    };
    // What a client gets: its verdict (null: none), whether it is told by
    // a console message (which), and whether its connection is closed.
    struct outcome_t
    {
        const char *verdict;
        const char *told;
        bool closed;
    };
    struct
    {
        const char *what;
        std::vector<member_t> members;
        std::vector<word_t> words;  // in the order they arrive, half a second apart
        std::map<std::string, outcome_t> outcomes;  // clients not named get nothing
    } cases[] = {
        {"the controller lacks it, a player with its data too, a player differs and holds it",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"c", false, 1, false}},
         {{"a", LACKS}, {"c", HOLDS}, {"b", LACKS}},
         {{"a", {ended_a.c_str(), nullptr, true}},
          {"b", {ended_a.c_str(), nullptr, true}},
          {"c", {ended_a.c_str(), nullptr, true}}}},
        {"a player whose data differs from the controller's",
         {{"a", false, 0, false}, {"b", false, 1, false}, {"c", false, 0, false}},
         {{"b", LACKS}, {"c", HOLDS}, {"a", HOLDS}},
         {{"a", {nullptr, b_left.c_str(), false}},
          {"b", {lack.c_str(), nullptr, true}},
          {"c", {nullptr, b_left.c_str(), false}}}},
        {"two players of other data both lack it, the controller's word first",
         {{"a", false, 0, false}, {"b", false, 1, false}},
         {{"a", LACKS}, {"b", LACKS}},
         {{"a", {"", b_left.c_str(), false}}, {"b", {lack.c_str(), nullptr, true}}}},
        {"two players of other data both lack it, the other's word first",
         {{"a", false, 0, false}, {"b", false, 1, false}},
         {{"b", LACKS}, {"a", LACKS}},
         {{"a", {"", b_left.c_str(), false}}, {"b", {lack.c_str(), nullptr, true}}}},
        {"three data, all lack it",
         {{"a", false, 0, false}, {"b", false, 1, false}, {"c", false, 2, false}, {"d", false, 0, false}},
         {{"c", LACKS}, {"b", LACKS}, {"d", LACKS}, {"a", LACKS}},
         {{"a", {"", c_left.c_str(), false}},
          {"b", {lack.c_str(), nullptr, true}},
          {"c", {lack.c_str(), b_left.c_str(), true}},
          {"d", {"", c_left.c_str(), false}}}},
        {"every player alike, the watcher too",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"w", true, 0, false}},
         {{"b", LACKS}, {"a", LACKS}},
         {{"a", {"", nullptr, false}}, {"b", {"", nullptr, false}}}},
        {"every player alike, a watcher differs",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"w", true, 1, false}},
         {{"b", LACKS}, {"a", LACKS}},
         {{"a", {"", w_differs.c_str(), false}},
          {"b", {"", w_differs.c_str(), false}},
          {"w", {"This watcher's data differs from the players' (theirs: MAP02 is not in the game data).", nullptr,
                 true}}}},
        {"a watcher that differs lacks it",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"w", true, 1, false}},
         {{"w", LACKS}, {"a", HOLDS}, {"b", HOLDS}},
         {{"a", {nullptr, w_left.c_str(), false}},
          {"b", {nullptr, w_left.c_str(), false}},
          {"w", {lack.c_str(), nullptr, true}}}},
        {"a watcher's word after the players', who held it",
         {{"a", false, 0, false}, {"b", false, 1, false}, {"w", true, 1, false}},
         {{"b", LACKS}, {"a", HOLDS}, {"w", LACKS}},
         {{"a", {nullptr, w_left.c_str(), false}},
          {"b", {lack.c_str(), nullptr, true}},
          {"w", {lack.c_str(), b_left.c_str(), true}}}},
        {"a watcher's word after the players', who lacked it alike",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"w", true, 0, false}},
         {{"b", LACKS}, {"a", LACKS}, {"w", LACKS}},
         {{"a", {"", nullptr, false}}, {"b", {"", nullptr, false}}, {"w", {"", nullptr, false}}}},
        {"the controller has left, the rest alike",
         {{"a", false, 1, true}, {"b", false, 0, false}, {"c", false, 0, false}},
         {{"c", LACKS}, {"b", LACKS}},
         {{"b", {"", nullptr, false}}, {"c", {"", nullptr, false}}}},
        {"the controller has left, the new one differs and holds it",
         {{"a", false, 0, true}, {"b", false, 1, false}, {"c", false, 0, false}},
         {{"c", LACKS}, {"b", HOLDS}},
         {{"b", {nullptr, c_left.c_str(), false}}, {"c", {lack.c_str(), nullptr, true}}}},
        {"the controller has left, the new one lacks it, another holds it",
         {{"a", false, 1, true}, {"b", false, 0, false}, {"c", false, 0, false}, {"d", false, 1, false}},
         {{"c", LACKS}, {"d", HOLDS}, {"b", LACKS}},
         {{"b", {"Game ended: the controller 'Player b' cannot go on: MAP02 is not in the game data.", nullptr, true}},
          {"c", {"Game ended: the controller 'Player b' cannot go on: MAP02 is not in the game data.", nullptr, true}},
          {"d", {"Game ended: the controller 'Player b' cannot go on: MAP02 is not in the game data.", nullptr,
                 true}}}},
        // Data that cannot go on at all (the level is refused, and the
        // game would stand at the title).
        {"every player's level refused alike",
         {{"a", false, 0, false}, {"b", false, 0, false}, {"w", true, 0, false}},
         {{"b", CANNOT}, {"a", CANNOT}},
         {{"a", {ended_a.c_str(), nullptr, true}},
          {"b", {ended_a.c_str(), nullptr, true}},
          {"w", {ended_a.c_str(), nullptr, true}}}},
        {"the controller's level refused, a player of its digest loads it",
         {{"a", false, 0, false}, {"b", false, 0, false}},
         {{"a", CANNOT}, {"b", HOLDS}},
         {{"a", {ended_a.c_str(), nullptr, true}}, {"b", {ended_a.c_str(), nullptr, true}}}},
        {"the controller cannot go on, the other lacks it and could",
         {{"a", false, 0, false}, {"b", false, 1, false}},
         {{"b", LACKS}, {"a", CANNOT}},
         {{"a", {ended_a.c_str(), nullptr, true}}, {"b", {ended_a.c_str(), nullptr, true}}}},
        {"a player cannot go on, the controller holds it",
         {{"a", false, 0, false}, {"b", false, 0, false}},
         {{"b", CANNOT}, {"a", HOLDS}},
         {{"a", {nullptr, b_left.c_str(), false}}, {"b", {lack.c_str(), nullptr, true}}}},
        {"every player lacks it, one of the controller's data cannot go on",
         {{"a", false, 0, false}, {"b", false, 0, false}},
         {{"b", CANNOT}, {"a", LACKS}},
         {{"a", {"", b_left.c_str(), false}}, {"b", {lack.c_str(), nullptr, true}}}},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        NET_SV_Init();
        NET_SV_AddModule(&fake_net_module);
        clients.clear();
        std::vector<std::string> names;
        for (const member_t &m : c.members)
        {
            Join(m.name, m.drone, m.data);
            names.push_back(m.name);
        }
        StartGame(names);
        for (const member_t &m : c.members)
        {
            if (!m.drone)
                SendGameData(clients[m.name], 0, 0, {1});
        }
        Poll(1);
        for (const member_t &m : c.members)
        {
            if (m.departs)
                FakeInject(m.name, bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
        }
        PollFor(100);
        for (auto &[name, client] : clients)
            client.inbox.clear();

        std::set<std::string> spoken;
        for (size_t i = 0; i < c.words.size(); ++i)
        {
            if (i > 0)
                PollFor(500);
            // Nothing is decided while a player's word is still awaited.
            bool awaited = false;
            for (const member_t &m : c.members)
                awaited = awaited || (!m.drone && !m.departs && spoken.count(m.name) == 0);
            if (awaited)
            {
                for (const auto &[name, client] : clients)
                    EXPECT_EQ(client.Count(NET_PACKET_TYPE_REJECTED), 0) << name << " before word " << i;
            }
            SendWord(clients[c.words[i].name], c.words[i].kind, 100, lack);
            spoken.insert(c.words[i].name);
            // Whoever has not spoken is asked, once, about that map change.
            if (i == 0)
            {
                PollFor(20);
                for (const member_t &m : c.members)
                {
                    if (m.departs || m.name == std::string(c.words[0].name))
                        continue;
                    const message_t *asked = clients[m.name].Last(NET_PACKET_TYPE_ASK_WORD);
                    ASSERT_NE(asked, nullptr) << m.name;
                    EXPECT_EQ(asked->body, (bytes_t{0, 0, 0, 100})) << m.name;
                }
            }
        }
        PollFor(2000);

        for (const member_t &m : c.members)
        {
            if (m.departs)
                continue;
            SCOPED_TRACE(m.name);
            const TestClient &client = clients[m.name];
            const auto found = c.outcomes.find(m.name);
            const outcome_t expected = found != c.outcomes.end() ? found->second : outcome_t{nullptr, nullptr, false};
            EXPECT_LE(client.Count(NET_PACKET_TYPE_ASK_WORD), 1);
            EXPECT_LE(client.Count(NET_PACKET_TYPE_REJECTED), 1);
            const message_t *verdict = client.Last(NET_PACKET_TYPE_REJECTED);
            ASSERT_EQ(verdict != nullptr, expected.verdict != nullptr);
            if (verdict != nullptr)
            {
                EXPECT_EQ(std::string(verdict->body.begin(), verdict->body.end() - 1), expected.verdict);
            }
            const message_t *told = client.Last(NET_PACKET_TYPE_CONSOLE_MESSAGE);
            ASSERT_EQ(told != nullptr, expected.told != nullptr);
            if (told != nullptr)
            {
                EXPECT_EQ(std::string(told->body.begin(), told->body.end() - 1), expected.told);
            }
            EXPECT_EQ(client.Count(NET_PACKET_TYPE_DISCONNECT) > 0, expected.closed);
        }
    }
}

// The outcome of a map change depends on the data, never on when the
// words arrive: with every word held back in turn, from a moment to many
// seconds, the same clients leave with the same words and the same go
// on. A player that says nothing is waited for until its link is taken
// for lost; then it counts as one who left.
TEST_F(NetServer, LateWordsChangeNothing)
{
    const std::string lack = "MAP02 is not in the game data";
    struct
    {
        const char *what;
        uint8_t b_data;
        unsigned a_kind;
        unsigned b_kind;
        const char *a_verdict;  // null: none
        const char *b_verdict;
    } cases[] = {
        {"both lack it on other data", 1, NET_WORD_LACKS, NET_WORD_LACKS, "", lack.c_str()},
        {"the controller lacks it, the other holds it", 1, NET_WORD_LACKS, NET_WORD_HOLDS,
         "Game ended: the controller 'Player a' cannot go on: MAP02 is not in the game data.",
         "Game ended: the controller 'Player a' cannot go on: MAP02 is not in the game data."},
        {"the other lacks it, the controller holds it", 1, NET_WORD_HOLDS, NET_WORD_LACKS, nullptr, lack.c_str()},
    };
    for (const auto &c : cases)
    {
        for (const bool a_first : {true, false})
        {
            for (const int delay_ms : {0, 600, 1600, 2600, 6000, 20000})
            {
                SCOPED_TRACE(std::string(c.what) + (a_first ? ", a first" : ", b first") + ", the other " +
                             std::to_string(delay_ms) + " ms later");
                NET_SV_Init();
                NET_SV_AddModule(&fake_net_module);
                clients.clear();
                TestClient &a = Join("a");
                TestClient &b = Join("b", false, c.b_data);
                StartGame({"a", "b"});
                SendGameData(a, 0, 0, {1});
                SendGameData(b, 0, 0, {1});
                PollFor(20);
                TestClient &first = a_first ? a : b;
                TestClient &second = a_first ? b : a;
                // A word that is an answer waits for the question.
                const unsigned first_kind = a_first ? c.a_kind : c.b_kind;
                TestClient &opener = first_kind == NET_WORD_HOLDS ? second : first;
                TestClient &answerer = first_kind == NET_WORD_HOLDS ? first : second;
                SendWord(opener, &opener == &a ? c.a_kind : c.b_kind);
                for (int t = 0; t < delay_ms; t += 500)
                {
                    // Both keep their links alive meanwhile.
                    FakeInject("a", bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
                    FakeInject("b", bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
                    PollFor(500);
                }
                EXPECT_EQ(a.Count(NET_PACKET_TYPE_REJECTED) + b.Count(NET_PACKET_TYPE_REJECTED), 0);
                SendWord(answerer, &answerer == &a ? c.a_kind : c.b_kind);
                PollFor(500);
                for (const auto &[client, verdict] : {std::pair<TestClient *, const char *>{&a, c.a_verdict},
                                                      std::pair<TestClient *, const char *>{&b, c.b_verdict}})
                {
                    SCOPED_TRACE(client->name);
                    const message_t *got = client->Last(NET_PACKET_TYPE_REJECTED);
                    ASSERT_EQ(got != nullptr, verdict != nullptr);
                    if (got != nullptr)
                    {
                        EXPECT_EQ(std::string(got->body.begin(), got->body.end() - 1), verdict);
                    }
                }
            }
        }
    }

    // A player that never answers is waited for until its link is lost.
    NET_SV_Init();
    NET_SV_AddModule(&fake_net_module);
    clients.clear();
    TestClient &a = Join("a");
    TestClient &b = Join("b", false, 1);
    StartGame({"a", "b"});
    SendGameData(a, 0, 0, {1});
    SendGameData(b, 0, 0, {1});
    PollFor(20);
    SendWord(a, NET_WORD_LACKS);
    uint32_t decided_at = 0;
    const uint32_t start = I_GetTimeMS();
    for (int t = 0; t < 40000 && decided_at == 0; t += 100)
    {
        FakeInject("a", bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
        PollFor(100);
        if (a.Last(NET_PACKET_TYPE_REJECTED) != nullptr)
            decided_at = I_GetTimeMS();
    }
    ASSERT_NE(decided_at, 0u);
    EXPECT_GE(decided_at - start, static_cast<uint32_t>(NET_CONNECTION_TIMEOUT));
    EXPECT_EQ(std::string(a.Last(NET_PACKET_TYPE_REJECTED)->body.begin(),
                          a.Last(NET_PACKET_TYPE_REJECTED)->body.end() - 1),
              "");
}

// A client told why its game ends keeps its connection until it has the
// words: its verdict is repeated through a link that loses everything for
// 3.5 seconds and arrives before the goodbye, whether it leaves alone, the
// game ends for everyone, or (a watcher) the last player has left. One that
// never acknowledges is let go only after its grace. Meanwhile the game is
// over for the server: a newcomer is taken at once, and a query says that
// the server waits for players.
TEST_F(NetServer, AClientToldWhyItsGameEndsHasTheWordsBeforeTheGoodbye)
{
    struct
    {
        const char *what;
        bool watcher;         // the losing client "b" watches
        const char *speaker;  // says its data lacks MAP02; null: player "a" leaves instead
        const char *verdict;  // what "b" is told
        bool game_over;       // the game has ended for everyone
    } cases[] = {
        {"it leaves alone", false, "b", "MAP02 is not in the game data", false},
        {"the game ends for everyone", false, "a",
         "Game ended: the controller 'Player a' cannot go on: MAP02 is not in the game data.", true},
        {"the last player leaves its watcher", true, nullptr, "The game ended: the players left.", true},
    };
    for (const auto &c : cases)
    {
        for (const int loss_ms : {3500, -1})
        {
            SCOPED_TRACE(std::string(c.what) + (loss_ms < 0 ? ", never acknowledged" : ", 3.5 s lost"));
            NET_SV_Init();
            NET_SV_AddModule(&fake_net_module);
            clients.clear();
            TestClient &a = Join("a");
            TestClient &b = Join("b", c.watcher, 1);
            StartGame({"a", "b"});
            SendGameData(a, 0, 0, {1});
            if (!c.watcher)
                SendGameData(b, 0, 0, {1});
            PollFor(20);

            b.losing = true;
            if (c.speaker != nullptr)
            {
                SendWord(clients[c.speaker], NET_WORD_LACKS);
                // The other went on past the map change.
                SendWord(clients[c.speaker == std::string("a") ? "b" : "a"], NET_WORD_HOLDS);
            }
            else
            {
                FakeInject("a", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
            }
            const uint32_t start = I_GetTimeMS();
            uint32_t told_at = 0;
            uint32_t goodbye_at = 0;
            bool newcomer_checked = false;
            for (int t = 0; t < 20000 && goodbye_at == 0; t += 10)
            {
                if (loss_ms >= 0 && I_GetTimeMS() - start >= static_cast<uint32_t>(loss_ms))
                    b.losing = false;
                Poll();
                if (c.game_over && !newcomer_checked && I_GetTimeMS() - start >= 1000)
                {
                    // One second on, with b still untold: the server is
                    // open and says that it waits for players (the query
                    // is answered before the newcomer is taken).
                    newcomer_checked = true;
                    strangers.clear();
                    FakeInject("querier", bytes_t{0, NET_PACKET_TYPE_QUERY});
                    TestClient &fresh = Join("fresh");
                    PollFor(20);
                    EXPECT_EQ(fresh.Count(NET_PACKET_TYPE_SYN), 1);
                    ASSERT_EQ(strangers.size(), 1u);
                    net_packet_t *packet = BytesPacket(bytes_t(strangers[0].bytes.begin() + 2, strangers[0].bytes.end()));
                    net_querydata_t query;
                    EXPECT_TRUE(NET_ReadQueryData(packet, &query));
                    EXPECT_EQ(query.server_state, NET_STATE_WAITING_LAUNCH);
                    EXPECT_EQ(query.num_players, 0);
                    NET_FreePacket(packet);
                }
                if (told_at == 0 && b.Last(NET_PACKET_TYPE_REJECTED) != nullptr)
                    told_at = I_GetTimeMS();
                const bool gone = b.Count(NET_PACKET_TYPE_DISCONNECT) > 0 ||
                                  std::count(b.lost.begin(), b.lost.end(), NET_PACKET_TYPE_DISCONNECT) > 0;
                if (gone)
                    goodbye_at = I_GetTimeMS();
            }
            EXPECT_EQ(newcomer_checked, c.game_over);
            ASSERT_NE(goodbye_at, 0u);
            if (loss_ms < 0)
            {
                EXPECT_EQ(b.Count(NET_PACKET_TYPE_REJECTED), 0);
                EXPECT_GT(goodbye_at - start, static_cast<uint32_t>(NET_TOLD_GRACE));
                continue;
            }
            const message_t *verdict = b.Last(NET_PACKET_TYPE_REJECTED);
            ASSERT_NE(verdict, nullptr);
            EXPECT_EQ(std::string(verdict->body.begin(), verdict->body.end() - 1), c.verdict);
            EXPECT_GT(told_at, 0u);
            EXPECT_LT(told_at, goodbye_at);
            EXPECT_LT(goodbye_at - start, static_cast<uint32_t>(NET_TOLD_GRACE));
        }
    }
}

// Once the last player of a running game has gone, new players are let in
// at once (the leavers' connections still linger).
TEST_F(NetServer, TheLastPlayerGoneTheServerTakesNewPlayersAtOnce)
{
    TestClient &a = Join("a");
    Join("b");
    StartGame({"a", "b"});
    SendGameData(a, 0, 0, {1});
    SendGameData(clients["b"], 0, 0, {1});
    Poll(1);
    FakeInject("a", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    FakeInject("b", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    PollFor(20);
    strangers.clear();
    TestClient &fresh = Join("fresh");
    PollFor(20);
    EXPECT_TRUE(strangers.empty());
    EXPECT_EQ(fresh.Count(NET_PACKET_TYPE_SYN), 1);
    EXPECT_EQ(WaitData(fresh).num_players, 1);
}

// A watcher waiting for the launch stays when the only player leaves: it
// keeps waiting for players of its game, a newcomer of another game is
// refused, and one of its game joins, controls and launches.
TEST_F(NetServer, AWatcherLeftInTheWaitingRoomKeepsWaiting)
{
    Join("p0");
    TestClient &w = Join("w", true);
    PollFor(50);
    // Its slot goes once its goodbye has lingered out.
    FakeInject("p0", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    for (int t = 0; t < 7000; t += 500)
    {
        FakeInject("w", bytes_t{0, NET_PACKET_TYPE_KEEPALIVE});
        PollFor(500);
    }
    EXPECT_EQ(w.Count(NET_PACKET_TYPE_DISCONNECT), 0);
    EXPECT_EQ(WaitData(w).num_players, 0);

    strangers.clear();
    FakeInject("other", Syn("other", ConnectData(3, 0, false)));
    Poll();
    ASSERT_EQ(strangers.size(), 1u);
    EXPECT_EQ(RejectText(strangers[0]).rfind("Game mismatch", 0), 0u) << RejectText(strangers[0]);

    TestClient &p1 = Join("p1");
    PollFor(1100);
    EXPECT_EQ(p1.Count(NET_PACKET_TYPE_SYN), 1);
    EXPECT_EQ(WaitData(p1).is_controller, 1);
    EXPECT_EQ(WaitData(w).num_players, 1);
    StartGame({"p1", "w"});
    EXPECT_EQ(w.Count(NET_PACKET_TYPE_GAMESTART), 1);
}

// A query answer says that no game is chosen (game mode 4) until the
// first player has joined; then it gives that player's game and limit,
// also while its slot lingers after its goodbye, until nobody is left.
TEST_F(NetServer, AQueryGivesTheGameChosenAndItsLimit)
{
    // Players, limit and game mode, after the version text and the state.
    const auto query = [&] {
        FakeAdvance(1000);
        strangers.clear();
        FakeInject("querier", bytes_t{0, NET_PACKET_TYPE_QUERY});
        Poll();
        EXPECT_EQ(strangers.size(), 1u);
        const bytes_t &b = strangers.at(0).bytes;
        const size_t at = 2 + strlen("Marlune Zarn 9.1") + 2;
        return std::vector<unsigned>{b.at(at), b.at(at + 1), b.at(at + 2)};
    };
    EXPECT_EQ(query(), (std::vector<unsigned>{0, 8, 4}));
    TestClient &a = Join("a");
    ASSERT_EQ(a.Count(NET_PACKET_TYPE_SYN), 1);
    EXPECT_EQ(query(), (std::vector<unsigned>{1, 4, 2}));
    FakeInject("a", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    Poll();
    EXPECT_EQ(query(), (std::vector<unsigned>{0, 4, 2}));
    PollFor(5000);
    EXPECT_EQ(query(), (std::vector<unsigned>{0, 8, 4}));
}

TEST_F(NetServer, QueriesAreAnsweredAtALimitedRate)
{
    Join("a");
    strangers.clear();
    for (int i = 0; i < 100; ++i)
    {
        FakeInject("q" + std::to_string(i), bytes_t{0, NET_PACKET_TYPE_QUERY});
    }
    Poll(0);
    EXPECT_EQ(strangers.size(), 20u);

    bytes_t expected;
    Put16(expected, NET_PACKET_TYPE_QUERY_RESPONSE);
    PutText(expected, "Marlune Zarn 9.1");
    expected.insert(expected.end(), {0, 1, 4, 2, 1});
    PutText(expected, "Unnamed server");
    Put8(expected, 1);
    PutText(expected, "QUORBELLE_ZARN_0");
    EXPECT_EQ(strangers[0].bytes, expected);

    FakeAdvance(1000);
    strangers.clear();
    FakeInject("later", bytes_t{0, NET_PACKET_TYPE_QUERY});
    Poll();
    EXPECT_EQ(strangers.size(), 1u);

    // One host's flood, from many ports, uses up its own share only: a
    // real query from elsewhere is still answered.
    FakeAdvance(1000);
    strangers.clear();
    for (int i = 0; i < 100; ++i)
    {
        FakeInject("flood:" + std::to_string(1000 + i), bytes_t{0, NET_PACKET_TYPE_QUERY});
    }
    FakeInject("real", bytes_t{0, NET_PACKET_TYPE_QUERY});
    Poll(0);
    ASSERT_EQ(strangers.size(), 5u);
    EXPECT_EQ(strangers.back().to, "real");
}

TEST(NetServerMaster, RegistersUnlessPrivateAndPunchesOnlyNumericAddresses)
{
    FakeClockInstall();
    FakeNetReset();
    const char *saved = net_master_address;
    net_master_address = "master";

    SetArgs({"test", "-privateserver"});
    NET_SV_Init();
    NET_SV_AddModule(&fake_net_module);
    NET_SV_RegisterWithMaster();
    NET_SV_Run();
    EXPECT_TRUE(FakeTake().empty());

    SetArgs({"test"});
    NET_SV_Init();
    NET_SV_AddModule(&fake_net_module);
    NET_SV_RegisterWithMaster();
    std::vector<fake_datagram_t> sent = FakeTake();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, "master");
    EXPECT_EQ(sent[0].bytes, (bytes_t{0, NET_MASTER_PACKET_TYPE_ADD}));

    testing::internal::CaptureStdout();
    for (int i = 0; i < 3; ++i)
    {
        FakeInject("master", bytes_t{0, NET_MASTER_PACKET_TYPE_ADD_RESPONSE, 0, 1});
        NET_SV_Run();
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Registered with master server at master\n");
    EXPECT_TRUE(registered_with_master);

    // The refresh every 30 seconds.
    FakeAdvance(30001);
    NET_SV_Run();
    sent = FakeTake();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (bytes_t{0, NET_MASTER_PACKET_TYPE_ADD}));

    // A hole punch is sent to a numeric address only; no name is looked up.
    bytes_t punch{0, NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH};
    PutText(punch, "10.1.2.3:4000");
    FakeInject("master", punch);
    bytes_t named{0, NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH};
    PutText(named, "victim.example");
    FakeInject("master", named);
    // Not from the master: a hole punch request is a game message, ignored.
    FakeInject("other", punch);
    NET_SV_Run();
    sent = FakeTake();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, "10.1.2.3:4000");
    EXPECT_EQ(sent[0].bytes, (bytes_t{0, NET_PACKET_TYPE_NAT_HOLE_PUNCH}));

    NET_SV_Init();
    server_initialized = false;
    net_master_address = saved;
    FakeClockRemove();
}

}  // namespace
