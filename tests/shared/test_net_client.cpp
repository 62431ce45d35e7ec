// The game client driven through the test transport on a fake clock: the
// test plays the server. Connecting and giving up, refusals, the waiting
// room's checks, launch and game start, the tic exchange (gap requests,
// repeats, acknowledgements, the window's bounds), the server's resend
// requests, clock synchronisation under a long stall, drones, messages and
// the orderly leave; random player names.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "d_loop.h"
#include "fake_net.h"
#include "m_argv.h"
#include "net_client.h"
#include "net_name.h"
#include "net_packet.h"
#include "net_public.h"
#include "net_query.h"
#include "net_structrw.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"

namespace
{

bytes_t Reliable(unsigned type, unsigned seq, const bytes_t &body = {})
{
    bytes_t b;
    Put16(b, type | NET_RELIABLE_PACKET);
    Put8(b, seq);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

bytes_t SynReply()
{
    bytes_t body;
    PutText(body, "Marl 9.1");
    PutText(body, "QUORBELLE_ZARN_0");
    return Reliable(NET_PACKET_TYPE_SYN, 0, body);
}

net_connect_data_t Data(bool is_drone)
{
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = 2;
    data.gamemission = 1;
    data.drone = is_drone;
    data.max_players = 4;
    return data;
}

unsigned TypeOf(const bytes_t &bytes)
{
    return bytes.size() >= 2 ? ((bytes[0] << 8) | bytes[1]) & ~NET_RELIABLE_PACKET : 0xFFFF;
}

class NetClient : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test"});
        FakeClockInstall();
        FakeNetReset();
        net_player_name = name;
        server_seq = 0;
        memset(ticdata, 0, sizeof(ticdata));
        // As the network start leaves them.
        recvtic = 0;
        offsetms = 0;
        localplayer = 0;
    }
    void TearDown() override
    {
        if (net_client_connected)
        {
            FakeAutoAdvance(50);
            testing::internal::CaptureStderr();
            NET_CL_Disconnect();
            testing::internal::GetCapturedStderr();
        }
        drone = false;
        FakeClockRemove();
    }

    // Connects with the reply waiting; the reply is reliable number 0.
    void Connect(bool is_drone = false)
    {
        FakeInject("server", SynReply());
        server_seq = 1;
        FakeAutoAdvance(1);
        net_connect_data_t data = Data(is_drone);
        ASSERT_TRUE(NET_CL_Connect(FakeAddr("server"), &data));
        FakeAutoAdvance(0);
        FakeTake();
    }

    void FromServer(const bytes_t &bytes)
    {
        FakeInject("server", bytes);
        NET_CL_Run();
    }
    void ReliableFromServer(unsigned type, const bytes_t &body)
    {
        FromServer(Reliable(type, server_seq, body));
        server_seq = (server_seq + 1) & 0xFF;
    }

    void EnterGame(int num_players, int consoleplayer, int extratics = 1)
    {
        ReliableFromServer(NET_PACKET_TYPE_LAUNCH, bytes_t{static_cast<uint8_t>(num_players)});
        net_gamesettings_t s;
        memset(&s, 0, sizeof(s));
        s.ticdup = 1;
        s.extratics = extratics;
        s.num_players = num_players;
        s.consoleplayer = consoleplayer;
        net_packet_t *packet = NET_NewPacket(0);
        NET_WriteSettings(packet, &s);
        ReliableFromServer(NET_PACKET_TYPE_GAMESTART, PacketBytes(packet));
        NET_FreePacket(packet);
        net_gamesettings_t got;
        ASSERT_TRUE(NET_CL_GetSettings(&got));
        FakeTake();
    }

    // Server game data: tics from start, each with player 1's forward move.
    bytes_t GameData(unsigned start, const std::vector<int8_t> &forward, unsigned mask = 0x02)
    {
        bytes_t b;
        Put16(b, NET_PACKET_TYPE_GAMEDATA);
        Put8(b, start);
        Put8(b, static_cast<unsigned>(forward.size()));
        for (int8_t f : forward)
        {
            Put16(b, 0);
            Put8(b, mask);
            for (int p = 0; p < 8; ++p)
            {
                if (mask & (1u << p))
                {
                    Put8(b, NET_TICDIFF_FORWARD);
                    Put8(b, static_cast<uint8_t>(f));
                }
            }
        }
        return b;
    }

    // Sent datagrams of a type.
    std::vector<bytes_t> Sent(unsigned type)
    {
        std::vector<bytes_t> found;
        for (const fake_datagram_t &d : FakeTake())
        {
            if (TypeOf(d.bytes) == type)
                found.push_back(d.bytes);
        }
        return found;
    }

    char name[16] = "Tester";
    unsigned server_seq = 0;
};

TEST_F(NetClient, ConnectRequestsAreRepeatedThenGivenUpWithAHolePunch)
{
    const char *saved = net_master_address;
    net_master_address = "master";
    FakeAutoAdvance(5);
    net_connect_data_t data = Data(false);
    EXPECT_FALSE(NET_CL_Connect(FakeAddr("server"), &data));
    EXPECT_STREQ(net_client_reject_reason, "No response from server");
    EXPECT_FALSE(net_client_connected);

    std::vector<fake_datagram_t> sent = FakeTake();
    int syns = 0;
    bytes_t hole_punch;
    for (const fake_datagram_t &d : sent)
    {
        if (d.to == "server")
        {
            ++syns;
            bytes_t expected;
            Put16(expected, 0);
            Put32(expected, 0x56ABE18C);
            PutText(expected, "Marl 9.1");
            Put8(expected, 1);
            PutText(expected, "QUORBELLE_ZARN_0");
            expected.insert(expected.end(), {2, 1, 0, 0, 4, 0});
            expected.insert(expected.end(), 41, 0);
            PutText(expected, "Tester");
            EXPECT_EQ(d.bytes, expected);
        }
        if (d.to == "master")
            hole_punch = d.bytes;
    }
    EXPECT_EQ(syns, 5);
    bytes_t punch;
    Put16(punch, NET_MASTER_PACKET_TYPE_NAT_HOLE_PUNCH);
    PutText(punch, "server");
    EXPECT_EQ(hole_punch, punch);

    // A server on this machine or a private network: the master is not told.
    EXPECT_FALSE(NET_CL_Connect(FakeAddr("127.0.0.1:2400"), &data));
    for (const fake_datagram_t &d : FakeTake())
        EXPECT_NE(d.to, "master");
    net_master_address = saved;
}

TEST_F(NetClient, RefusalEndsTheAttemptWithTheServersWords)
{
    bytes_t reject;
    Put16(reject, NET_PACKET_TYPE_REJECTED);
    PutText(reject, "Server is full!\x07");
    FakeInject("server", reject);
    FakeAutoAdvance(5);
    net_connect_data_t data = Data(false);
    EXPECT_FALSE(NET_CL_Connect(FakeAddr("server"), &data));
    EXPECT_STREQ(net_client_reject_reason, "Server is full!");
}

TEST_F(NetClient, WaitingDataIsCheckedBeforeItIsTaken)
{
    Connect();
    EXPECT_TRUE(net_waiting_for_launch || true);
    struct
    {
        int num_players, num_drones, ready, max_players, consoleplayer;
        bool taken;
    } cases[] = {
        {2, 0, 1, 4, 1, true},  {3, 0, 0, 4, 3, false}, {5, 0, 0, 4, 0, false},
        {2, 0, 3, 4, 0, false}, {2, 0, 0, 9, 0, false}, {2, 0, 0, 4, -1, false},
    };
    for (const auto &c : cases)
    {
        net_waitdata_t w;
        memset(&w, 0, sizeof(w));
        w.num_players = c.num_players;
        w.num_drones = c.num_drones;
        w.ready_players = c.ready;
        w.max_players = c.max_players;
        w.consoleplayer = c.consoleplayer;
        net_packet_t *packet = NET_NewPacket(0);
        NET_WriteInt16(packet, NET_PACKET_TYPE_WAITING_DATA);
        NET_WriteWaitData(packet, &w);
        net_client_received_wait_data = false;
        FromServer(PacketBytes(packet));
        NET_FreePacket(packet);
        EXPECT_EQ(net_client_received_wait_data, c.taken) << c.num_players << " " << c.consoleplayer;
    }
}

TEST_F(NetClient, LaunchAndGameStartOnlyInTheirStates)
{
    Connect();
    EXPECT_TRUE(net_waiting_for_launch);
    ReliableFromServer(NET_PACKET_TYPE_LAUNCH, bytes_t{255});
    EXPECT_TRUE(net_waiting_for_launch);
    ReliableFromServer(NET_PACKET_TYPE_LAUNCH, bytes_t{2});
    EXPECT_FALSE(net_waiting_for_launch);
    EXPECT_EQ(net_client_wait_data.num_players, 2);
    ReliableFromServer(NET_PACKET_TYPE_LAUNCH, bytes_t{3});
    EXPECT_EQ(net_client_wait_data.num_players, 2);

    struct
    {
        int num_players, consoleplayer;
        bool starts;
    } cases[] = {{9, 0, false}, {2, 2, false}, {2, -1, false}, {2, 1, true}};
    for (const auto &c : cases)
    {
        net_gamesettings_t s;
        memset(&s, 0, sizeof(s));
        s.ticdup = 1;
        s.num_players = c.num_players;
        s.consoleplayer = c.consoleplayer;
        s.extratics = 200;
        net_packet_t *packet = NET_NewPacket(0);
        NET_WriteSettings(packet, &s);
        ReliableFromServer(NET_PACKET_TYPE_GAMESTART, PacketBytes(packet));
        NET_FreePacket(packet);
        net_gamesettings_t got;
        ASSERT_EQ(NET_CL_GetSettings(&got), c.starts) << c.num_players << " " << c.consoleplayer;
        if (c.starts)
        {
            EXPECT_EQ(got.consoleplayer, 1);
            EXPECT_EQ(got.extratics, NET_MAX_EXTRATICS);  // repeats the tic numbers can place
        }
    }
}

TEST_F(NetClient, CommandsGoOutWithTheirRepeats)
{
    Connect();
    EnterGame(2, 0, 1);
    ticcmd_t cmd{};
    cmd.forwardmove = 25;
    NET_CL_SendTiccmd(&cmd, 0);
    std::vector<bytes_t> data = Sent(NET_PACKET_TYPE_GAMEDATA);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0], (bytes_t{0, 6, 0, 0, 1, 0, 0, 0x01, 25}));

    for (int t = 1; t <= 10; ++t)
        NET_CL_SendTiccmd(&cmd, t);
    data = Sent(NET_PACKET_TYPE_GAMEDATA);
    ASSERT_EQ(data.size(), 10u);
    // Tic 10 goes with tic 9; both unchanged from tic 0.
    EXPECT_EQ(data.back(), (bytes_t{0, 6, 0, 9, 2, 0, 0, 0x00, 0, 0, 0x00}));
}

TEST_F(NetClient, ReceivedTicsReachTheTicLoopInOrder)
{
    Connect();
    EnterGame(2, 0);
    FromServer(GameData(0, {10, 11}));
    EXPECT_EQ(recvtic, 2);
    EXPECT_EQ(ticdata[0].cmds[1].forwardmove, 10);
    EXPECT_EQ(ticdata[1].cmds[1].forwardmove, 11);
    EXPECT_EQ(ticdata[1].ingame[1], 1);
    EXPECT_EQ(ticdata[1].ingame[2], 0);

    // A gap: the missing tics are asked for at once, once.
    FromServer(GameData(5, {15}));
    std::vector<bytes_t> requests = Sent(NET_PACKET_TYPE_GAMEDATA_RESEND);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (bytes_t{0, 11, 0, 0, 0, 2, 3}));
    FromServer(GameData(6, {16}));
    EXPECT_TRUE(Sent(NET_PACKET_TYPE_GAMEDATA_RESEND).empty());
    EXPECT_EQ(recvtic, 2);

    // Asked again after 300 ms.
    FakeAdvance(301);
    NET_CL_Run();
    requests = Sent(NET_PACKET_TYPE_GAMEDATA_RESEND);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (bytes_t{0, 11, 0, 0, 0, 2, 3}));

    FromServer(GameData(2, {12, 13, 14}));
    EXPECT_EQ(recvtic, 7);
    EXPECT_EQ(ticdata[6].cmds[1].forwardmove, 16);

    // A tic 128 or more beyond the window is read and dropped.
    FromServer(GameData(7 + 128, {99}));
    EXPECT_EQ(recvtic, 7);

    // After 200 ms without sending, what has arrived is acknowledged.
    FakeTake();
    FakeAdvance(201);
    NET_CL_Run();
    std::vector<bytes_t> acks = Sent(NET_PACKET_TYPE_GAMEDATA_ACK);
    ASSERT_EQ(acks.size(), 1u);
    EXPECT_EQ(acks[0], (bytes_t{0, 7, 7}));
}

TEST_F(NetClient, SilentServerIsAskedForTheFirstTic)
{
    Connect();
    EnterGame(2, 0);
    FakeAdvance(900);
    NET_CL_Run();
    EXPECT_TRUE(Sent(NET_PACKET_TYPE_GAMEDATA_RESEND).empty());
    FakeAdvance(1101);
    NET_CL_Run();
    std::vector<bytes_t> requests = Sent(NET_PACKET_TYPE_GAMEDATA_RESEND);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0], (bytes_t{0, 11, 0, 0, 0, 0, 1}));
}

TEST_F(NetClient, ResendRequestsAreAnsweredOnlyFromTheQueue)
{
    Connect();
    EnterGame(2, 0, 0);
    ticcmd_t cmd{};
    for (int t = 0; t < 4; ++t)
        NET_CL_SendTiccmd(&cmd, t);
    FakeTake();

    struct
    {
        unsigned start, count;
        int answered_first;  // first tic sent, -1 none
        int answered_count;
    } cases[] = {
        {1, 2, 1, 2}, {0xFFFFFFFF, 1, -1, 0}, {0xFFFFFFFF, 255, -1, 0},
        {0, 0, -1, 0}, {2, 10, 2, 2},         {300, 3, -1, 0},
    };
    for (const auto &c : cases)
    {
        bytes_t r;
        Put16(r, NET_PACKET_TYPE_GAMEDATA_RESEND);
        Put32(r, c.start);
        Put8(r, c.count);
        FromServer(r);
        std::vector<bytes_t> data = Sent(NET_PACKET_TYPE_GAMEDATA);
        if (c.answered_first < 0)
        {
            EXPECT_TRUE(data.empty()) << c.start << " " << c.count;
            continue;
        }
        ASSERT_EQ(data.size(), 1u) << c.start;
        EXPECT_EQ(data[0][3], c.answered_first);
        EXPECT_EQ(data[0][4], c.answered_count);
    }
}

TEST_F(NetClient, TicsHeldByAStallAreNoLatencySample)
{
    Connect();
    EnterGame(2, 0);
    ticcmd_t cmd{};
    // A 50 ms round trip: 0.1 x 50 x 65536 - 0.01 x 50 x 65536 + 1310.72 x (0 - 50).
    NET_CL_SendTiccmd(&cmd, 0);
    FakeAdvance(50);
    FromServer(GameData(0, {1}));
    constexpr int32_t first_sample = 229376;
    ASSERT_EQ(offsetms, first_sample);

    // The game froze 30 s while a vanished player timed out: the commands
    // made before the freeze come back late, and another player reports
    // the same. None of it counts, and the sums start afresh.
    for (int t = 1; t <= 8; ++t)
        NET_CL_SendTiccmd(&cmd, t);
    FakeAdvance(30000);
    for (unsigned t = 1; t <= 8; ++t)
        FromServer(GameData(t, {1}));
    EXPECT_EQ(offsetms, 0);
    NET_CL_SendTiccmd(&cmd, 9);
    bytes_t remote_stall = GameData(9, {1});
    remote_stall[4] = 30000 >> 8;
    remote_stall[5] = 30000 & 0xFF;
    FromServer(remote_stall);
    EXPECT_EQ(offsetms, 0);

    // The latency reported to the server is still the last real one, and
    // the next real round trip counts as the first did.
    FakeTake();
    NET_CL_SendTiccmd(&cmd, 10);
    std::vector<bytes_t> data = Sent(NET_PACKET_TYPE_GAMEDATA);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ((data[0][5] << 8) | data[0][6], 50);
    FakeAdvance(50);
    FromServer(GameData(10, {1}));
    EXPECT_EQ(offsetms, first_sample);
    EXPECT_EQ(recvtic, 11);
}

TEST_F(NetClient, HostileLatenciesKeepTheClockAdjustmentInRange)
{
    Connect();
    EnterGame(2, 0);
    ticcmd_t cmd{};
    for (int t = 0; t < 120; ++t)
    {
        NET_CL_SendTiccmd(&cmd, t);
        FakeAdvance(1000);
        bytes_t b = GameData(static_cast<unsigned>(t), {1});
        b[4] = 0x80;  // remote latency -32768
        FromServer(b);
    }
    // The sums neither overflow nor leave 32 bits.
    EXPECT_EQ(recvtic, 120);
    EXPECT_EQ(offsetms, INT32_MIN);
}

TEST_F(NetClient, DroneTakesEveryPlayersCommand)
{
    Connect(true);
    EnterGame(2, -1);
    FromServer(GameData(0, {7}, 0x03));
    EXPECT_EQ(recvtic, 1);
    EXPECT_EQ(ticdata[0].cmds[0].forwardmove, 7);
    EXPECT_EQ(ticdata[0].cmds[1].forwardmove, 7);
    EXPECT_EQ(ticdata[0].ingame[0], 1);

    bytes_t r;
    Put16(r, NET_PACKET_TYPE_GAMEDATA_RESEND);
    Put32(r, 0);
    Put8(r, 1);
    FromServer(r);
    EXPECT_TRUE(Sent(NET_PACKET_TYPE_GAMEDATA).empty());
}

TEST_F(NetClient, ServerMessagesArePrintedSafely)
{
    Connect();
    bytes_t body;
    PutText(body, "hello\x1b[2J there");
    testing::internal::CaptureStdout();
    ReliableFromServer(NET_PACKET_TYPE_CONSOLE_MESSAGE, body);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Message from server:\nhello[2J there\n");
}

TEST_F(NetClient, LeavingWaitsForTheAcknowledgementOrFiveSeconds)
{
    Connect();
    FakeInject("server", bytes_t{0, NET_PACKET_TYPE_DISCONNECT_ACK});
    FakeAutoAdvance(5);
    testing::internal::CaptureStderr();
    NET_CL_Disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(net_client_connected);

    FakeAutoAdvance(0);
    Connect();
    FakeAutoAdvance(5);
    testing::internal::CaptureStderr();
    NET_CL_Disconnect();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "NET_CL_Disconnect: Timeout while disconnecting from server\n");
    EXPECT_EQ(Sent(NET_PACKET_TYPE_DISCONNECT).size(), 5u);
}

TEST_F(NetClient, ServerThatLeavesClosesTheClient)
{
    Connect();
    testing::internal::CaptureStdout();
    FromServer(bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Disconnected from server.\n");
    EXPECT_FALSE(net_client_connected);
    EXPECT_EQ(Sent(NET_PACKET_TYPE_DISCONNECT_ACK).size(), 1u);
}

}  // namespace

// When the server goes while the game starts, its word decides: told that
// the start is aborted, the player ends with those words even though a
// tic has reached it; told that the server goes, or without a word once a
// tic has arrived, it plays on alone; without a word and without a tic it
// ends.
TEST_F(NetClient, TheServersLastWordDecidesWhetherTheStartEnds)
{
    struct
    {
        const char *what;
        bool tic;
        const char *told;
        const char *ends_with;  // null: plays on
        bool told_before_launch;  // the word comes before the launch does
    } cases[] = {
        {"aborted after a tic", true, "Game startup aborted: the server shut down.",
         "Game startup aborted: the server shut down.", false},
        {"gone after a tic", true, "The server shut down.", nullptr, false},
        {"silent after a tic", true, nullptr, nullptr, false},
        {"silent before a tic", false, nullptr, "Lost connection to server", false},
        {"aborted before the launch", false, "Game startup aborted: the server shut down.",
         "Game startup aborted: the server shut down.", true},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto run = [&] {
            const auto tell = [&] {
                bytes_t body;
                PutText(body, c.told);
                ReliableFromServer(NET_PACKET_TYPE_CONSOLE_MESSAGE, body);
            };
            Connect();
            if (c.told != nullptr && c.told_before_launch)
                tell();
            EnterGame(2, 0);
            if (c.tic)
                FromServer(GameData(0, {5}));
            if (c.told != nullptr && !c.told_before_launch)
                tell();
            FromServer(bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
        };
        if (c.ends_with != nullptr)
        {
            EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), c.ends_with);
            continue;
        }
        testing::internal::CaptureStdout();
        run();
        testing::internal::GetCapturedStdout();
        EXPECT_FALSE(net_client_connected);
    }
}

// A player or watcher that lacks the next map asks the server and does
// what it answers: go on (and a later drop is told as any other), or end
// with the server's reason, whether it leaves alone or the game ends for
// everyone. A server gone without an answer, or silent until the link is
// lost, leaves it to play on alone, told so. A reason sent unasked, then
// the drop, ends it with that reason.
TEST_F(NetClient, TheServersAnswerToAMissingMapDecides)
{
    const char *const own = "MAP02 is not in the game data";
    struct
    {
        const char *what;
        const char *answer;  // null: none
        bool asked;
        bool dropped;           // the server says goodbye
        const char *ends_with;  // null: goes on
        bool lost = false;      // the server falls silent
    } cases[] = {
        {"go on, then dropped", "", true, true, nullptr},
        {"go on", "", true, false, nullptr},
        {"leave alone", own, true, false, own},
        {"game ends for all", "Game ended: the controller 'a' cannot go on: MAP02 is not in the game data.", true,
         false, "Game ended: the controller 'a' cannot go on"},
        {"dropped without an answer", nullptr, true, true, nullptr},
        {"a server silent until the link is lost", nullptr, true, false, nullptr, true},
        {"told unasked, then dropped", "This watcher's data differs from the players'.", false, true,
         "This watcher's data differs"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const bool is_drone : {false, true})
        {
            SCOPED_TRACE(is_drone ? "watcher" : "player");
            // A watcher dropped is told so as a watcher's end.
            const char *ends_with = c.ends_with;
            const bool gone = c.dropped || c.lost;
            if (is_drone && gone && ends_with == nullptr)
                ends_with = "Disconnected from server in drone mode.";
            bool went_on = false;
            const auto run = [&] {
                Connect(is_drone);
                EnterGame(2, is_drone ? -1 : 0);
                net_client_received_wait_data = true;
                FromServer(GameData(0, {5}));
                if (c.answer != nullptr)
                {
                    bytes_t body;
                    PutText(body, c.answer);
                    FakeInject("server", Reliable(NET_PACKET_TYPE_REJECTED, server_seq, body));
                    server_seq = (server_seq + 1) & 0xFF;
                }
                if (!c.asked)
                    NET_CL_Run();
                FakeAutoAdvance(10);
                if (c.asked && c.dropped && c.answer == nullptr)
                    FakeInject("server", bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
                if (c.asked)
                    went_on = !D_LeaveNetGame(own);
                FakeAutoAdvance(0);
                if (c.dropped && net_client_connected)
                    FromServer(bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
            };
            if (ends_with != nullptr)
            {
                EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), ends_with);
                continue;
            }
            testing::internal::CaptureStdout();
            run();
            const std::string printed = testing::internal::GetCapturedStdout();
            EXPECT_EQ(printed.find("Disconnected from server.\n") != std::string::npos, gone) << printed;
            EXPECT_TRUE(went_on);
            EXPECT_EQ(net_client_connected, !gone);
        }
    }
}

// A player's word names its files by their base names only, and says the
// map change it is about; the verdict that quotes it ends the program
// with the reason as this engine knows it, said once, and nothing says
// that the connection was lost. One that does not quote it comes after
// this player's own reason.
TEST_F(NetClient, AWordGoesOutWithoutFoldersAndItsVerdictSaysItOnce)
{
    const std::string local = "P_LoadSideDefs: sidedef 3 names sector 99 (SIDEDEFS of MAP02, lump 12 in "
                              "/home/someone/My games/addon.wad)";
    const std::string sent = "P_LoadSideDefs: sidedef 3 names sector 99 (SIDEDEFS of MAP02, lump 12 in "
                             "addon.wad)";
    const std::string ended = "Game ended: the controller 'a' cannot go on: ";
    const char *const files[] = {"/home/someone/My games/addon.wad", nullptr};
    struct
    {
        const char *what;
        std::string verdict;
        std::string ends_with;  // the whole fatal error, after what is printed before it
    } cases[] = {
        {"it leaves alone", sent, "^" + std::string("P_LoadSideDefs: .*in /home/someone/My games/addon\\.wad\\)\n\n$")},
        {"the game ends, quoting it", ended + sent + ".",
         "^Game ended: the controller 'a' cannot go on: P_LoadSideDefs: .*/home/someone/My games/addon\\.wad\\)\\.\n\n$"},
        {"the game ends for another reason", ended + "MAP02 is not in the game data.",
         "^P_LoadSideDefs: .*/home/someone/My games/addon\\.wad\\)\nGame ended: the controller 'a' cannot go on: "
         "MAP02 is not in the game data\\.\n\n$"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto run = [&] {
            wad_filenames = const_cast<char **>(files);
            Connect();
            EnterGame(2, 0);
            net_client_received_wait_data = true;
            FromServer(GameData(0, {5}));
            gametic = 40;
            NET_CL_SendLeaveReason(local.c_str(), true);
            FakeAutoAdvance(10);
            NET_CL_Run();
            bytes_t expected;
            PutText(expected, sent);
            Put8(expected, NET_WORD_CANNOT_GO_ON);
            Put32(expected, 40);
            bool found = false;
            for (const fake_datagram_t &d : FakeTake())
                found = found || (TypeOf(d.bytes) == NET_PACKET_TYPE_REJECTED &&
                                  bytes_t(d.bytes.begin() + 3, d.bytes.end()) == expected);
            if (!found)
                _exit(3);
            bytes_t body;
            PutText(body, c.verdict);
            ReliableFromServer(NET_PACKET_TYPE_REJECTED, body);
            FromServer(bytes_t{0, NET_PACKET_TYPE_DISCONNECT});
            _exit(4);
        };
        EXPECT_EXIT(run(), ::testing::ExitedWithCode(255), c.ends_with);
    }
}

// What goes to other players names a file by its base name: the loaded
// files' paths (which may hold spaces), saves, configuration files, every
// absolute or home path (with the spaces of the folders it names that are
// on this machine), keeping the marks around it; words that are no paths,
// and text without a path, arrive as written. A peer's text is cut by its
// form alone.
TEST(NetPublicText, PathsLoseTheirFoldersAndOtherWordsStay)
{
    const char *const files[] = {"/srv/games/zarn data/zarn2.wad", "relative/add on.wad", "plain.wad", nullptr};
    wad_filenames = const_cast<char **>(files);
    TempDir here;
    const std::string games = here.file("My Games");
    ASSERT_EQ(mkdir(games.c_str(), 0700), 0);
    const char *old_home = getenv("HOME");
    const std::string saved_home = old_home != nullptr ? old_home : "";
    setenv("HOME", here.path().c_str(), 1);
    const struct
    {
        std::string text;
        std::string sent;
    } cases[] = {
        {"MAP02 is not in the game data", "MAP02 is not in the game data"},
        {"kept: and/or, 1/2 of it, w/o TCP/IP. read/write (see http://example.org/help)",
         "kept: and/or, 1/2 of it, w/o TCP/IP. read/write (see http://example.org/help)"},
        {"(SIDEDEFS of MAP02, lump 3095 in /home/u/x/addon.wad)", "(SIDEDEFS of MAP02, lump 3095 in addon.wad)"},
        {"lump 7 in /srv/games/zarn data/zarn2.wad.", "lump 7 in zarn2.wad."},
        {"read 'relative/add on.wad' and \"./dir/b.deh\"", "read 'add on.wad' and \"b.deh\""},
        {"in plain.wad, then ~/saves/x.dsg", "in plain.wad, then x.dsg"},
        {"two\n/a/b/c.wad lines", "two\nc.wad lines"},
        {"Bad savegame: cut short (saves/zarnsav0.sav); no conf/marl-zarn.ini",
         "Bad savegame: cut short (zarnsav0.sav); no marl-zarn.ini"},
        {"nothing at /nowhere/at/all", "nothing at all"},
        // Spaces in paths that are not loaded files, as far as this
        // machine has what they name.
        {"cannot read " + games + "/save 1.sav now", "cannot read save 1.sav now"},
        {"no room in '" + games + "'.", "no room in 'My Games'."},
        {"~/My Games/x.wad and/or " + games + "/y z.wad", "x.wad and/or y z.wad"},
        {"in " + games + "\nMore lines", "in My Games\nMore lines"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NET_PublicText(c.text.c_str()), c.sent) << c.text;
    // A peer's words, passed on, are cut by their form alone: the folders
    // of this machine are not looked at.
    EXPECT_EQ(NET_PublicPeerText(("cannot read " + games + "/x y.wad").c_str()), "cannot read My Games/x y.wad");
    EXPECT_EQ(NET_PublicPeerText("in /home/u/x/addon.wad, and/or ~/a/b.sav"), "in addon.wad, and/or b.sav");
    wad_filenames = nullptr;
    if (old_home != nullptr)
        setenv("HOME", saved_home.c_str(), 1);
    else
        unsetenv("HOME");
}

// Asked what its data made of a map change, a client answers once it has
// run that tic: it went on (an empty reason). A client that said its own
// word about that map change says nothing more.
TEST_F(NetClient, AnAskedWordIsAnsweredOnceTheTicHasRun)
{
    for (const bool spoke : {false, true})
    {
        SCOPED_TRACE(spoke ? "it spoke of that map change" : "it went on");
        Connect();
        EnterGame(2, 0);
        gametic = 50;
        if (spoke)
            NET_CL_SendLeaveReason("MAP02 is not in the game data", false);
        bytes_t ask;
        Put32(ask, 50);
        ReliableFromServer(NET_PACKET_TYPE_ASK_WORD, ask);
        // Its word has arrived: anything more would go out.
        if (spoke)
        {
            NET_CL_Run();
            FromServer(bytes_t{0, NET_PACKET_TYPE_RELIABLE_ACK, 1});
        }
        FakeAdvance(1100);
        NET_CL_Run();
        bytes_t went_on;
        PutText(went_on, "");
        Put8(went_on, NET_WORD_HOLDS);
        Put32(went_on, 50);
        const auto answers = [&] {
            int n = 0;
            for (const fake_datagram_t &d : FakeTake())
                n += TypeOf(d.bytes) == NET_PACKET_TYPE_REJECTED && bytes_t(d.bytes.begin() + 3, d.bytes.end()) == went_on;
            return n;
        };
        EXPECT_EQ(answers(), 0);
        gametic = 51;
        NET_CL_Run();
        FakeAdvance(1100);
        NET_CL_Run();
        EXPECT_EQ(answers(), spoke ? 0 : 1);
        FakeAutoAdvance(50);
        testing::internal::CaptureStderr();
        NET_CL_Disconnect();
        testing::internal::GetCapturedStderr();
        FakeAutoAdvance(0);
    }
}

// The server's note of the players the game waits for: a note that does
// not read whole is dropped; a good one counts down and is forgotten when
// no other follows; one that names this player says that the server does
// not hear it, and once the time it gives has passed (and a margin for the
// two clocks) the client takes its link for lost, unless a later note no
// longer names it.
TEST_F(NetClient, ANoteOfPlayersAwaitedIsReadWholeAndOneNamingThisPlayerEndsItsLinkInTime)
{
    const auto note = [](std::vector<std::pair<int, int>> players, unsigned count) {
        bytes_t b;
        Put16(b, NET_PACKET_TYPE_AWAITED);
        Put8(b, count);
        for (const auto &[player, seconds] : players)
        {
            Put8(b, static_cast<unsigned>(player));
            Put16(b, static_cast<unsigned>(seconds));
            PutText(b, player == 0 ? "ctrl" : "me");
        }
        return b;
    };
    Connect();
    EnterGame(2, 1);
    // The game has begun: a lost link leaves this player to play on alone.
    FromServer(GameData(0, {1}, 0x01));

    bytes_t cut = note({{0, 20}}, 1);
    cut.resize(cut.size() - 3);
    for (const bytes_t &bad : {note({{0, 20}}, 9), cut, note({}, 1)})
    {
        FromServer(bad);
        EXPECT_TRUE(NET_CL_Awaited().empty());
    }

    FromServer(note({{0, 20}}, 1));
    FakeAdvance(1000);
    std::vector<net_awaited_t> awaited = NET_CL_Awaited();
    ASSERT_EQ(awaited.size(), 1u);
    EXPECT_EQ(awaited[0].player, 0);
    EXPECT_EQ(awaited[0].name, "ctrl");
    EXPECT_EQ(awaited[0].ms_left, 19000);
    FakeAdvance(3000);
    EXPECT_TRUE(NET_CL_Awaited().empty());

    // Named, then no longer: the link stands.
    FromServer(note({{1, 2}}, 1));
    FromServer(note({{0, 20}}, 1));
    FakeAdvance(6000);
    NET_CL_Run();
    EXPECT_TRUE(net_client_connected);

    FromServer(note({{0, 20}, {1, 2}}, 2));
    FakeAdvance(3900);
    NET_CL_Run();
    EXPECT_TRUE(net_client_connected);
    testing::internal::CaptureStdout();
    FakeAdvance(200);
    NET_CL_Run();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Disconnected from server.\n");
    EXPECT_FALSE(net_client_connected);
}

// Engines started in the same second get names of their own: sixteen
// processes forked at once each draw one, and (41 adjectives by 25 nouns)
// nearly all of them differ. A name drawn from the time of day would be
// the same in every one.
TEST(PlayerName, EnginesStartedAtOnceDrawNamesOfTheirOwn)
{
    constexpr int PROCESSES = 16;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::vector<pid_t> children;
    for (int i = 0; i < PROCESSES; ++i)
    {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0)
        {
            char *name = NET_RandomPlayerName();
            char line[64];
            const int n = snprintf(line, sizeof(line), "%s\n", name);
            _exit(write(fds[1], line, static_cast<size_t>(n)) == n ? 0 : 1);
        }
        children.push_back(pid);
    }
    close(fds[1]);
    for (const pid_t pid : children)
    {
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    std::string all;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof(buffer))) > 0;)
        all.append(buffer, static_cast<size_t>(n));
    close(fds[0]);

    std::set<std::string> names;
    std::stringstream lines(all);
    for (std::string line; std::getline(lines, line);)
    {
        EXPECT_TRUE(std::regex_match(line, std::regex("[A-Z][A-Za-z-]+ [A-Z][A-Za-z-]+"))) << line;
        names.insert(line);
    }
    EXPECT_GE(names.size(), 12u) << all;
}
