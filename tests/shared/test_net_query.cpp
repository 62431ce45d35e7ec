// Server queries through the test transport on a fake clock: the LAN
// search that "-autojoin" runs (the first answer to a broadcast, or
// nothing after three tries), duplicate and malformed answers, and a
// master server's list taken as numeric addresses only.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_net.h"
#include "net_packet.h"
#include "net_query.h"
#include "net_structrw.h"

namespace
{

bytes_t Answer(const std::string &description, int players = 1)
{
    net_querydata_t q;
    q.version = "Marlune Zarn 9.1";
    q.server_state = 0;
    q.num_players = players;
    q.max_players = 4;
    q.gamemode = 2;
    q.gamemission = 1;
    q.description = description.c_str();
    q.protocol = 0;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteInt16(packet, NET_PACKET_TYPE_QUERY_RESPONSE);
    NET_WriteQueryData(packet, &q);
    bytes_t bytes = PacketBytes(packet);
    NET_FreePacket(packet);
    return bytes;
}

class NetQuery : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        net_query_module = &fake_net_module;
        FakeClockInstall();
        // Queries are spaced from the program's start as from each other.
        FakeAdvance(1000);
        FakeNetReset();
    }
    void TearDown() override { FakeClockRemove(); }
};

TEST_F(NetQuery, LanSearchTakesTheFirstServerThatAnswers)
{
    bytes_t garbled = Answer("x");
    garbled.resize(8);
    FakeInject("10.0.0.9", garbled);
    FakeInject("10.0.0.5", Answer("first"));
    FakeInject("10.0.0.6", Answer("second"));
    FakeAutoAdvance(1);
    net_addr_t *found = NET_LANServerSearch();
    FakeAutoAdvance(0);
    EXPECT_EQ(found, FakeAddr("10.0.0.5"));

    std::vector<fake_datagram_t> sent = FakeTake();
    ASSERT_GE(sent.size(), 1u);
    EXPECT_EQ(sent[0].to, "broadcast");
    EXPECT_EQ(sent[0].bytes, (bytes_t{0, NET_PACKET_TYPE_QUERY}));
}

TEST_F(NetQuery, LanSearchGivesUpAfterThreeQueries)
{
    FakeAutoAdvance(5);
    EXPECT_EQ(NET_LANServerSearch(), nullptr);
    FakeAutoAdvance(0);
    int queries = 0;
    for (const fake_datagram_t &d : FakeTake())
        queries += d.to == "broadcast";
    EXPECT_EQ(queries, 3);
}

TEST_F(NetQuery, AnswersAreTakenOnceAndMastersListOnlyNumbers)
{
    NET_Query_Init();
    net_query_target_t *master = GetTargetForAddr(FakeAddr("master"), true);
    master->type = QUERY_TARGET_MASTER;

    bytes_t list;
    Put16(list, NET_MASTER_PACKET_TYPE_QUERY_RESPONSE);
    PutText(list, "10.0.0.7:2342");
    PutText(list, "server.example:2342");
    PutText(list, "10.0.0.8");
    list.push_back('x');  // a last text without its end
    FakeInject("master", list);
    FakeInject("10.0.0.7:2342", Answer("seven"));
    FakeInject("10.0.0.7:2342", Answer("seven again", 3));

    std::vector<std::string> seen;
    FakeAutoAdvance(5);
    NET_Query_QueryLoop(
        [](net_addr_t *, net_querydata_t *data, unsigned int, void *user) {
            static_cast<std::vector<std::string> *>(user)->push_back(data->description);
        },
        &seen);
    FakeAutoAdvance(0);

    // The master, then the two numeric servers of its list; the name is
    // never looked up.
    ASSERT_EQ(num_targets, 3);
    EXPECT_EQ(targets[1].addr, FakeAddr("10.0.0.7:2342"));
    EXPECT_EQ(targets[2].addr, FakeAddr("10.0.0.8"));
    EXPECT_EQ(targets[0].state, QUERY_TARGET_RESPONDED);
    EXPECT_EQ(targets[1].state, QUERY_TARGET_RESPONDED);
    EXPECT_EQ(targets[2].state, QUERY_TARGET_NO_RESPONSE);
    EXPECT_EQ(seen, std::vector<std::string>{"seven"});

    std::vector<std::string> destinations;
    for (const fake_datagram_t &d : FakeTake())
        destinations.push_back(d.to);
    for (const std::string &to : destinations)
        EXPECT_NE(to, "server.example:2342");
    FreeTargets();
}

}  // namespace
