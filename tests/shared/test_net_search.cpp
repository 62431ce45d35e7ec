// The command-line server searches over a test transport and clock: the
// listing's columns and game names, a local search with two servers (one
// answering twice, a third sending an answer with fields missing), the
// master server's list, and one server asked by address.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <regex>
#include <string>
#include <vector>

#include "fake_net.h"
#include "net_packet.h"
#include "net_query.h"
#include "net_search.h"
#include "net_structrw.h"

namespace
{

class NetSearch : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The query context takes its transport once, at the first search.
        net_query_module = &fake_net_module;
        FakeNetReset();
        FakeClockInstall();
        // Well past any earlier query, so the first one goes out at once.
        FakeAdvance(100000);
        // Each clock reading moves the clock on, so the silent parties'
        // time-outs pass without waiting.
        FakeAutoAdvance(20);
        net_master_address = "master";
    }

    void TearDown() override
    {
        FakeClockRemove();
        FakeNetReset();
    }

    static std::string Capture(const std::function<void()> &run)
    {
        fflush(stdout);
        testing::internal::CaptureStdout();
        run();
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }
};

bytes_t Answer(const char *description, int players, int max_players, int mode, int mission,
               int state = 0)
{
    net_querydata_t data{};
    data.version = "Marlune Zarn 9.1";
    data.server_state = state;
    data.num_players = players;
    data.max_players = max_players;
    data.gamemode = mode;
    data.gamemission = mission;
    data.description = description;
    net_packet_t *packet = NET_NewPacket(64);
    NET_WriteInt16(packet, NET_PACKET_TYPE_QUERY_RESPONSE);
    NET_WriteQueryData(packet, &data);
    bytes_t bytes = PacketBytes(packet);
    NET_FreePacket(packet);
    return bytes;
}

TEST_F(NetSearch, ListingColumnsAndGameNames)
{
    // A search that finds nothing starts a fresh listing.
    EXPECT_EQ(NET_LANQuery(), 0);

    const struct
    {
        int mode, mission, state;
        const char *line;
    } cases[] = {
        {0, 0, 0, "  12 10.0.0.1:2342         3/4 (swzarn) Friday"},
        {1, 0, 0, "  12 10.0.0.1:2342         3/4 (regzarn) Friday"},
        {3, 0, 1, "  12 10.0.0.1:2342         3/4 (sovzarn) (game running) Friday"},
        {2, 0, 0, "  12 10.0.0.1:2342         3/4 (zarn) Friday"},
        {2, 1, 0, "  12 10.0.0.1:2342         3/4 (zarn2) Friday"},
        {2, 8, 0, "  12 10.0.0.1:2342         3/4 (brevok) Friday"},
        {2, 9, 0, "  12 10.0.0.1:2342         3/4 (?) Friday"},
        // No game chosen yet: the limit is that of the game to come.
        {4, 1, 0, "  12 10.0.0.1:2342         3/? (game not chosen yet) Friday"},
    };
    bool first = true;
    for (const auto &c : cases)
    {
        net_querydata_t data{};
        data.num_players = 3;
        data.max_players = 4;
        data.gamemode = c.mode;
        data.gamemission = c.mission;
        data.server_state = c.state;
        data.description = "Friday";
        const std::string out = Capture(
            [&] { NET_QueryPrintCallback(FakeAddr("10.0.0.1:2342"), &data, 12, nullptr); });
        std::string expected = std::string(c.line) + "\n";
        if (first)
        {
            expected = "\nPing Address           Players Description\n" + std::string(70, '=') +
                       "\n" + expected;
            first = false;
        }
        EXPECT_EQ(out, expected);
    }
    EXPECT_STREQ(NET_GameShortName(0, 7), "mirel");
    EXPECT_STREQ(NET_GameShortName(2, -1), "?");
}

// Two servers answer the broadcast, one of them twice; a third answer
// lacks its description and is dropped.
TEST_F(NetSearch, LocalSearchListsEachServerOnce)
{
    FakeInject("10.0.0.1:2342", Answer("First", 1, 4, 2, 1));
    // Version and numbers, but the description cut off before its end.
    bytes_t cut;
    Put16(cut, NET_PACKET_TYPE_QUERY_RESPONSE);
    PutText(cut, "Marlune Zarn 9.1");
    for (int v : {0, 1, 4, 2, 1})
    {
        Put8(cut, static_cast<unsigned>(v));
    }
    cut.push_back('B');
    FakeInject("10.0.0.3:2342", cut);
    FakeInject("10.0.0.2:2342", Answer("Second", 2, 4, 2, 1, 1));
    FakeInject("10.0.0.1:2342", Answer("First again", 1, 4, 2, 1));

    int found = -1;
    const std::string out = Capture([&] { found = NET_LANQuery(); });
    EXPECT_EQ(found, 2);
    const std::regex expected(
        "\nSearching for servers on local LAN ...\n"
        "Ping Address           Players Description\n=+\n"
        " +[0-9]+ 10\\.0\\.0\\.1:2342         1/4 \\(zarn2\\) First\n"
        " +[0-9]+ 10\\.0\\.0\\.2:2342         2/4 \\(zarn2\\) \\(game running\\) Second\n"
        "\n2 server\\(s\\) found\\.\n$");
    EXPECT_TRUE(std::regex_search(out, expected)) << out;

    // The broadcast went out three times before the search gave up.
    int broadcasts = 0;
    for (const fake_datagram_t &d : FakeTake())
    {
        broadcasts += d.to == "broadcast";
    }
    EXPECT_EQ(broadcasts, 3);
}

// The master lists two servers; only the numeric one is asked (a name in a
// master's list is never looked up), three times before it counts as
// silent.
TEST_F(NetSearch, MasterSearchQueriesTheListedServers)
{
    bytes_t list;
    Put16(list, NET_MASTER_PACKET_TYPE_QUERY_RESPONSE);
    PutText(list, "10.0.0.7:2342");
    PutText(list, "evil.example:2342");
    FakeInject("master", list);

    int found = -1;
    const std::string out = Capture([&] { found = NET_MasterQuery(); });
    EXPECT_EQ(found, 0);
    // (The first search may start zone memory, which prints its lines first.)
    const std::string listing = "\nSearching for servers on Internet ...\n0 server(s) found.\n";
    ASSERT_GE(out.size(), listing.size());
    EXPECT_EQ(out.substr(out.size() - listing.size()), listing);

    std::vector<std::string> asked;
    for (const fake_datagram_t &d : FakeTake())
    {
        asked.push_back(d.to);
    }
    // The master's list query and hole-punch request, then the server.
    EXPECT_EQ(asked, (std::vector<std::string>{"master", "master", "10.0.0.7:2342",
                                               "10.0.0.7:2342", "10.0.0.7:2342"}));
}

TEST_F(NetSearch, QueryByAddressPrintsOneLine)
{
    FakeInject("10.0.0.9:2342", Answer("Alone", 2, 4, 1, 0));
    int found = -1;
    const std::string out = Capture([&] { found = NET_QueryAddress("10.0.0.9:2342"); });
    EXPECT_EQ(found, 1);
    const std::regex expected("\nQuerying '10\\.0\\.0\\.9:2342'\\.\\.\\.\n\n"
                              "Ping Address           Players Description\n=+\n"
                              " +[0-9]+ 10\\.0\\.0\\.9:2342         2/4 \\(regzarn\\) Alone\n$");
    EXPECT_TRUE(std::regex_search(out, expected)) << out;
}

}  // namespace
