// Reliable connections on a fake clock and a test transport: keepalives,
// the timeout and the goodbye it sends, the disconnect handshake with its
// five tries, and reliable messages delivered exactly once and in order
// across lost packets and the wrap of the sequence numbers.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_net.h"
#include "i_timer.h"
#include "net_common.h"
#include "net_packet.h"

namespace
{

class NetConn : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        FakeClockInstall();
        FakeNetReset();
    }
    void TearDown() override
    {
        NET_Conn_FreeQueue(&a);
        NET_Conn_FreeQueue(&b);
        FakeClockRemove();
    }

    // Types of what one end has sent since the last look.
    std::vector<unsigned> SentTypes(const std::string &to)
    {
        std::vector<unsigned> types;
        for (const fake_datagram_t &d : FakeTake())
        {
            if (d.to == to && d.bytes.size() >= 2)
                types.push_back((d.bytes[0] << 8) | d.bytes[1]);
        }
        return types;
    }

    // Offers bytes to a connection as the transport would; the body of a
    // message the connection leaves to its owner is returned.
    bool Deliver(net_connection_t *conn, const bytes_t &bytes, std::vector<unsigned> *bodies)
    {
        net_packet_t *packet = BytesPacket(bytes);
        unsigned type = 0;
        bool consumed = true;
        if (NET_ReadInt16(packet, &type))
        {
            consumed = NET_Conn_Packet(conn, packet, &type);
            unsigned body;
            if (!consumed && bodies != nullptr && NET_ReadInt32(packet, &body))
                bodies->push_back(body);
        }
        NET_FreePacket(packet);
        return consumed;
    }

    net_connection_t a{};  // sends to "b"
    net_connection_t b{};  // sends to "a"
};

TEST_F(NetConn, SilentPeerGetsKeepalivesThenTimesOut)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);
    int keepalives = 0;
    for (int ms = 0; ms <= 30000; ms += 100)
    {
        NET_Conn_Run(&a);
        for (unsigned t : SentTypes("b"))
            keepalives += t == NET_PACKET_TYPE_KEEPALIVE;
        ASSERT_EQ(a.state, NET_CONN_STATE_CONNECTED) << ms;
        FakeAdvance(100);
    }
    // Polled every 100 ms: one keepalive each 1100 ms.
    EXPECT_EQ(keepalives, 27);
    FakeAdvance(100);
    NET_Conn_Run(&a);
    EXPECT_EQ(a.state, NET_CONN_STATE_DISCONNECTED);
    EXPECT_EQ(a.disconnect_reason, NET_DISCONNECT_TIMEOUT);
    // The peer is told once, in case only this way of the link failed;
    // nothing follows it.
    EXPECT_EQ(SentTypes("b"), std::vector<unsigned>{NET_PACKET_TYPE_DISCONNECT});
    for (int s = 0; s < 10; ++s)
    {
        FakeAdvance(1000);
        NET_Conn_Run(&a);
    }
    EXPECT_TRUE(SentTypes("b").empty());

    // Anything from the peer keeps the link alive.
    NET_Conn_InitServer(&b, FakeAddr("a"), 0);
    for (int s = 0; s < 60; ++s)
    {
        FakeAdvance(1000);
        Deliver(&b, bytes_t{0, NET_PACKET_TYPE_KEEPALIVE}, nullptr);
        NET_Conn_Run(&b);
    }
    EXPECT_EQ(b.state, NET_CONN_STATE_CONNECTED);
}

TEST_F(NetConn, DisconnectTowardASilentPeerTriesFiveTimes)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);
    NET_Conn_Disconnect(&a);
    std::vector<int> sent_at;
    for (int ms = 0; ms <= 6000; ms += 50)
    {
        NET_Conn_Run(&a);
        for (unsigned t : SentTypes("b"))
        {
            if (t == NET_PACKET_TYPE_DISCONNECT)
                sent_at.push_back(ms);
        }
        if (a.state == NET_CONN_STATE_DISCONNECTED)
        {
            EXPECT_GE(ms, 5000);
            EXPECT_LE(ms, 5300);
            break;
        }
        FakeAdvance(50);
    }
    EXPECT_EQ(a.state, NET_CONN_STATE_DISCONNECTED);
    EXPECT_EQ(a.disconnect_reason, NET_DISCONNECT_LOCAL);
    ASSERT_EQ(sent_at.size(), 5u);
    EXPECT_EQ(sent_at[0], 0);
    for (size_t i = 1; i < sent_at.size(); ++i)
        EXPECT_EQ(sent_at[i] - sent_at[i - 1], 1050);
}

TEST_F(NetConn, ReceivedDisconnectIsAnsweredAndLingers)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);

    // An acknowledgement nobody asked for changes nothing.
    EXPECT_TRUE(Deliver(&a, bytes_t{0, NET_PACKET_TYPE_DISCONNECT_ACK}, nullptr));
    EXPECT_EQ(a.state, NET_CONN_STATE_CONNECTED);

    EXPECT_TRUE(Deliver(&a, bytes_t{0, NET_PACKET_TYPE_DISCONNECT}, nullptr));
    EXPECT_EQ(SentTypes("b"), std::vector<unsigned>{NET_PACKET_TYPE_DISCONNECT_ACK});
    EXPECT_EQ(a.state, NET_CONN_STATE_DISCONNECTED_SLEEP);

    // A repeat is answered again and starts the five seconds afresh.
    FakeAdvance(4000);
    NET_Conn_Run(&a);
    Deliver(&a, bytes_t{0, NET_PACKET_TYPE_DISCONNECT}, nullptr);
    EXPECT_EQ(SentTypes("b"), std::vector<unsigned>{NET_PACKET_TYPE_DISCONNECT_ACK});
    FakeAdvance(4000);
    NET_Conn_Run(&a);
    EXPECT_EQ(a.state, NET_CONN_STATE_DISCONNECTED_SLEEP);
    FakeAdvance(1001);
    NET_Conn_Run(&a);
    EXPECT_EQ(a.state, NET_CONN_STATE_DISCONNECTED);
    EXPECT_EQ(a.disconnect_reason, NET_DISCONNECT_REMOTE);

    // The handshake seen from the end that asked.
    NET_Conn_InitServer(&b, FakeAddr("a"), 0);
    NET_Conn_Disconnect(&b);
    NET_Conn_Run(&b);
    Deliver(&b, bytes_t{0, NET_PACKET_TYPE_DISCONNECT_ACK}, nullptr);
    EXPECT_EQ(b.state, NET_CONN_STATE_DISCONNECTED);
    EXPECT_EQ(b.disconnect_reason, NET_DISCONNECT_LOCAL);
}

TEST_F(NetConn, ReliableMessageLayoutAndRepeats)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);
    a.send_seq = 5;
    net_packet_t *start = NET_Conn_NewReliable(&a, NET_PACKET_TYPE_GAMESTART);
    NET_WriteInt8(start, 1);
    EXPECT_TRUE(FakeTake().empty());  // leaves on the next run
    NET_Conn_Run(&a);
    std::vector<fake_datagram_t> sent = FakeTake();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes, (bytes_t{0x80, 0x05, 0x05, 0x01}));

    // Received twice: handled once, acknowledged twice with the same number.
    NET_Conn_InitServer(&b, FakeAddr("a"), 0);
    b.recv_seq = 5;
    std::vector<unsigned> bodies;
    const bytes_t message{0x80, 0x0C, 0x05, 0, 0, 0, 7};
    EXPECT_FALSE(Deliver(&b, message, &bodies));
    EXPECT_TRUE(Deliver(&b, message, &bodies));
    EXPECT_EQ(bodies, std::vector<unsigned>{7});
    sent = FakeTake();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].bytes, (bytes_t{0x00, 0x0A, 0x06}));
    EXPECT_EQ(sent[1].bytes, (bytes_t{0x00, 0x0A, 0x06}));

    // One from further ahead is dropped and acknowledged with the number
    // expected; a message without its number is dropped.
    EXPECT_TRUE(Deliver(&b, bytes_t{0x80, 0x0C, 0x09, 0, 0, 0, 8}, &bodies));
    EXPECT_TRUE(Deliver(&b, bytes_t{0x80, 0x0C}, &bodies));
    EXPECT_EQ(bodies.size(), 1u);
    EXPECT_EQ(FakeTake()[0].bytes, (bytes_t{0x00, 0x0A, 0x06}));
}

TEST_F(NetConn, AcknowledgementZeroRemovesSequence255)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);
    a.send_seq = 255;
    NET_Conn_NewReliable(&a, NET_PACKET_TYPE_CONSOLE_MESSAGE);
    EXPECT_EQ(a.send_seq, 0);
    Deliver(&a, bytes_t{0x00, 0x0A, 0xFF}, nullptr);
    EXPECT_NE(a.reliable_queue, nullptr);
    Deliver(&a, bytes_t{0x00, 0x0A, 0x00}, nullptr);
    EXPECT_EQ(a.reliable_queue, nullptr);
}

// 600 messages cross a link that loses a third of the packets and doubles
// some in either direction: each arrives once, in order, across two wraps
// of the sequence numbers.
TEST_F(NetConn, ExactlyOnceInOrderAcrossTheWrapWithLoss)
{
    NET_Conn_InitServer(&a, FakeAddr("b"), 0);
    NET_Conn_InitServer(&b, FakeAddr("a"), 0);
    a.send_seq = 250;
    b.recv_seq = 250;

    constexpr unsigned COUNT = 600;
    for (unsigned i = 0; i < COUNT; ++i)
    {
        net_packet_t *packet = NET_Conn_NewReliable(&a, NET_PACKET_TYPE_CONSOLE_MESSAGE);
        NET_WriteInt32(packet, i);
    }

    std::vector<unsigned> received;
    unsigned counter = 0;
    for (int step = 0; step < 200000 && a.reliable_queue != nullptr; ++step)
    {
        NET_Conn_Run(&a);
        NET_Conn_Run(&b);
        for (const fake_datagram_t &d : FakeTake())
        {
            // A fixed pseudo-random course: a third lost, a tenth doubled.
            counter = counter * 1103515245u + 12345u;
            const unsigned roll = (counter >> 16) % 30;
            if (roll < 10)
                continue;
            const int copies = roll < 13 ? 2 : 1;
            for (int c = 0; c < copies; ++c)
                Deliver(d.to == "b" ? &b : &a, d.bytes, d.to == "b" ? &received : nullptr);
        }
        FakeAdvance(250);
    }
    ASSERT_EQ(received.size(), COUNT);
    for (unsigned i = 0; i < COUNT; ++i)
        ASSERT_EQ(received[i], i);
    EXPECT_EQ(a.state, NET_CONN_STATE_CONNECTED);
    EXPECT_EQ(b.state, NET_CONN_STATE_CONNECTED);
}

}  // namespace
