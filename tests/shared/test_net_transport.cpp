// The transports: the UDP module over real sockets on 127.0.0.1 (one
// address record per host and port, truncation, the address table's
// growth, port texts, numeric addresses, a failed send), the loopback
// pair (its ring of fifteen, copies), and the contexts that poll them with
// the reference counting of addresses. And the tests' UDP relay: it passes
// one client's datagrams both ways, and its rule drops or holds back
// (in order) what goes by in a window that the chosen message opens. No
// datagram goes anywhere but 127.0.0.1.

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include "fake_net.h"
#include "i_system.h"
#include "m_argv.h"
#include "net_io.h"
#include "net_loop.h"
#include "net_packet.h"
#include "net_sdl.h"
#include "test_args.h"
#include "udp_relay.h"

namespace
{

int port = 0;

// A plain socket of the test's own, on 127.0.0.1.
struct TestSocket
{
    int fd;
    int local_port = 0;
    TestSocket()
    {
        fd = socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        socklen_t len = sizeof(addr);
        getsockname(fd, reinterpret_cast<sockaddr *>(&addr), &len);
        local_port = ntohs(addr.sin_port);
    }
    ~TestSocket() { close(fd); }
    void SendTo(int to_port, const bytes_t &bytes)
    {
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(to_port));
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&addr),
               sizeof(addr));
    }
};

// Waits a little for the module to have a datagram.
bool Receive(net_addr_t **addr, net_packet_t **packet)
{
    for (int i = 0; i < 2000; ++i)
    {
        if (netlib_module.RecvPacket(addr, packet))
            return true;
        usleep(500);
    }
    return false;
}

class UdpModule : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        port = FreeUdpPort();
        ASSERT_NE(port, 0);
        SetArgs({"test", "-port", std::to_string(port)});
        ASSERT_TRUE(netlib_module.InitServer());
        // The socket is open: a second start changes nothing.
        EXPECT_TRUE(netlib_module.InitClient());
    }
};

TEST_F(UdpModule, OneAddressPerHostAndPort)
{
    TestSocket a, b;
    a.SendTo(port, {1, 2, 3});
    a.SendTo(port, {4});
    b.SendTo(port, {5});

    net_addr_t *first, *second, *third;
    net_packet_t *p1, *p2, *p3;
    ASSERT_TRUE(Receive(&first, &p1));
    ASSERT_TRUE(Receive(&second, &p2));
    ASSERT_TRUE(Receive(&third, &p3));
    EXPECT_EQ(first, second);
    EXPECT_NE(first, third);
    EXPECT_EQ(PacketBytes(p1), (bytes_t{1, 2, 3}));
    char text[64];
    netlib_module.AddrToString(first, text, sizeof(text));
    EXPECT_EQ(std::string(text), "127.0.0.1:" + std::to_string(a.local_port));
    for (net_packet_t *p : {p1, p2, p3})
        NET_FreePacket(p);

    // Sent back through the module, it arrives at the test's socket.
    net_packet_t *reply = BytesPacket({9, 8, 7});
    netlib_module.SendPacket(first, reply);
    NET_FreePacket(reply);
    uint8_t buf[16];
    timeval tv{2, 0};
    setsockopt(a.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    EXPECT_EQ(recv(a.fd, buf, sizeof(buf), 0), 3);
    EXPECT_EQ(buf[0], 9);

    netlib_module.FreeAddress(first);
    netlib_module.FreeAddress(third);
}

TEST_F(UdpModule, LongDatagramsAreCutAndEmptyOnesArrive)
{
    TestSocket s;
    s.SendTo(port, bytes_t(2000, 0xAB));
    s.SendTo(port, bytes_t{});
    net_addr_t *addr;
    net_packet_t *packet;
    ASSERT_TRUE(Receive(&addr, &packet));
    EXPECT_EQ(packet->len, 1500u);
    EXPECT_EQ(packet->data[1499], 0xAB);
    NET_FreePacket(packet);
    ASSERT_TRUE(Receive(&addr, &packet));
    EXPECT_EQ(packet->len, 0u);
    EXPECT_EQ(packet->capacity, 256u);
    NET_FreePacket(packet);
    netlib_module.FreeAddress(addr);
}

TEST_F(UdpModule, AddressTextsAndTheTable)
{
    // Resolving numeric texts sends nothing.
    net_addr_t *plain = netlib_module.ResolveAddress("10.0.0.1");
    const std::string with_port = "10.0.0.1:" + std::to_string(port);
    net_addr_t *same = netlib_module.ResolveAddress(with_port.c_str());
    net_addr_t *standard = netlib_module.ResolveAddress("10.0.0.1:2342");
    EXPECT_EQ(plain, same);
    char text[64];
    netlib_module.AddrToString(plain, text, sizeof(text));
    EXPECT_EQ(std::string(text), "10.0.0.1:" + std::to_string(port));
    netlib_module.AddrToString(standard, text, sizeof(text));
    EXPECT_STREQ(text, "10.0.0.1");
    netlib_module.AddrToString(standard, text, 5);
    EXPECT_STREQ(text, "10.0");

    // Beyond sixteen the table grows; earlier records keep their places.
    std::vector<net_addr_t *> many;
    for (int i = 0; i < 40; ++i)
        many.push_back(netlib_module.ResolveAddress(("10.1.0." + std::to_string(i)).c_str()));
    for (int i = 0; i < 40; ++i)
        EXPECT_EQ(netlib_module.ResolveAddress(("10.1.0." + std::to_string(i)).c_str()), many[i]);
    for (net_addr_t *a : many)
        netlib_module.FreeAddress(a);
    netlib_module.FreeAddress(plain);
    netlib_module.FreeAddress(standard);

    EXPECT_EXIT(netlib_module.FreeAddress(plain), ::testing::ExitedWithCode(255),
                "NETLIB_FreeAddress: Attempted to remove an unused address!");
}

TEST_F(UdpModule, AFailedSendLeavesTheSocketWorking)
{
    TestSocket s;
    const std::string text = "127.0.0.1:" + std::to_string(s.local_port);
    net_addr_t *to = netlib_module.ResolveAddress(text.c_str());
    ASSERT_NE(to, nullptr);
    // Beyond what one datagram can carry: the send fails.
    net_packet_t *huge = BytesPacket(bytes_t(70000, 1));
    netlib_module.SendPacket(to, huge);
    NET_FreePacket(huge);
    net_packet_t *small = BytesPacket({7});
    netlib_module.SendPacket(to, small);
    NET_FreePacket(small);

    uint8_t buf[16];
    timeval tv{2, 0};
    setsockopt(s.fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    EXPECT_EQ(recv(s.fd, buf, sizeof(buf), 0), 1);
    EXPECT_EQ(buf[0], 7);
    netlib_module.FreeAddress(to);
}

TEST_F(UdpModule, PortTexts)
{
    struct
    {
        const char *text;
        int port;  // 0: not a port
    } cases[] = {
        {"1", 1},   {"2342", 2342}, {"65535", 65535}, {"0", 0},    {"65536", 0}, {"92700", 0},
        {"", 0},    {"-5", 0},      {"+5", 0},        {"80x", 0},  {" 80", 0},   {"9999999999999", 0},
        {"abc", 0},
    };
    for (const auto &c : cases)
    {
        int got = -1;
        EXPECT_EQ(NET_ParsePort(c.text, &got), c.port != 0) << c.text;
        EXPECT_EQ(got, c.port != 0 ? c.port : -1) << c.text;
        // An address whose port is none resolves to nothing.
        const std::string address = std::string("10.2.0.1:") + c.text;
        net_addr_t *addr = netlib_module.ResolveAddress(address.c_str());
        EXPECT_EQ(addr != nullptr, c.port != 0) << address;
        if (addr != nullptr)
            netlib_module.FreeAddress(addr);
    }
}

TEST(NetAddressText, NumericAddresses)
{
    struct
    {
        const char *text;
        bool numeric;
    } cases[] = {
        {"127.0.0.1", true},    {"10.0.0.1:2342", true}, {"255.255.255.255:65535", true},
        {"1.2.3", false},       {"1.2.3.4.5", false},   {"256.1.1.1", false},
        {"1.2.3.4:", false},    {"1.2.3.4:0", false},   {"1.2.3.4:65536", false},
        {"example.com", false}, {"1.2.3.4x", false},    {"", false},
        {"0001.2.3.4", false},  {"1.2.3.4:80:80", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(NET_IsNumericAddress(c.text), c.numeric) << c.text;
}

// ---- Loopback ----

TEST(Loopback, FifteenWaitAndTheSixteenthIsLost)
{
    net_loop_client_module.InitClient();
    net_loop_server_module.InitServer();
    net_addr_t *server = net_loop_client_module.ResolveAddress(nullptr);
    ASSERT_NE(server, nullptr);
    EXPECT_EQ(net_loop_client_module.ResolveAddress("127.0.0.1"), nullptr);
    EXPECT_EQ(net_loop_server_module.ResolveAddress("somewhere"), nullptr);

    for (unsigned i = 0; i < 16; ++i)
    {
        net_packet_t *packet = BytesPacket({static_cast<uint8_t>(i)});
        net_loop_client_module.SendPacket(server, packet);
        packet->data[0] = 0xEE;  // the copy in the ring is the sender's no more
        NET_FreePacket(packet);
    }
    net_addr_t *from;
    net_packet_t *packet;
    for (unsigned i = 0; i < 15; ++i)
    {
        ASSERT_TRUE(net_loop_server_module.RecvPacket(&from, &packet));
        EXPECT_EQ(PacketBytes(packet), bytes_t{static_cast<uint8_t>(i)});
        NET_FreePacket(packet);
    }
    EXPECT_FALSE(net_loop_server_module.RecvPacket(&from, &packet));

    char text[32];
    net_loop_server_module.AddrToString(nullptr, text, sizeof(text));
    EXPECT_STREQ(text, "local client");
    net_loop_client_module.AddrToString(nullptr, text, sizeof(text));
    EXPECT_STREQ(text, "local server");

    EXPECT_EXIT(net_loop_server_module.InitClient(), ::testing::ExitedWithCode(255),
                "attempted to initialize server pipe end as a client");
}

// ---- Contexts ----

TEST(NetContext, ModulesAreAskedInOrderAndAddressesCounted)
{
    FakeNetReset();
    net_loop_client_module.InitClient();
    net_loop_server_module.InitServer();

    net_context_t *context = NET_NewContext();
    NET_AddModule(context, &net_loop_client_module);
    NET_AddModule(context, &fake_net_module);

    net_packet_t *packet = BytesPacket({1});
    net_loop_server_module.SendPacket(nullptr, packet);
    NET_FreePacket(packet);
    FakeInject("other", {2});

    net_addr_t *addr;
    ASSERT_TRUE(NET_RecvPacket(context, &addr, &packet));
    EXPECT_EQ(addr->module, &net_loop_client_module);
    NET_FreePacket(packet);
    NET_ReleaseAddress(addr);
    ASSERT_TRUE(NET_RecvPacket(context, &addr, &packet));
    EXPECT_EQ(addr, FakeAddr("other"));
    EXPECT_EQ(addr->refcount, 1);
    NET_FreePacket(packet);
    NET_ReleaseAddress(addr);
    EXPECT_FALSE(NET_RecvPacket(context, &addr, &packet));
    NET_ReleaseAddress(nullptr);

    // Names go to the first module that knows them.
    net_addr_t *resolved = NET_ResolveAddress(context, "named");
    EXPECT_EQ(resolved, FakeAddr("named"));
    NET_ReleaseAddress(resolved);

    // The address text lives in one buffer.
    const char *first = NET_AddrToString(FakeAddr("one"));
    const char *second = NET_AddrToString(FakeAddr("two"));
    EXPECT_EQ(first, second);
    EXPECT_STREQ(first, "two");

    for (int i = 2; i < MAX_MODULES; ++i)
        NET_AddModule(context, &fake_net_module);
    EXPECT_EXIT(NET_AddModule(context, &fake_net_module), ::testing::ExitedWithCode(255),
                "NET_AddModule: No more modules for context");
}

// ---- The tests' relay ----

// A datagram of that message type with one byte of its own after it.
bytes_t Message(unsigned type, uint8_t tag)
{
    bytes_t b;
    Put16(b, type);
    Put8(b, tag);
    return b;
}

// The next datagram on the socket within timeout_ms, with the sender's
// port in *from (when given).
std::optional<bytes_t> ReceiveWithin(const TestSocket &s, int timeout_ms, int *from = nullptr)
{
    pollfd p = {s.fd, POLLIN, 0};
    if (poll(&p, 1, timeout_ms) <= 0)
        return std::nullopt;
    uint8_t buf[1500];
    sockaddr_in addr{};
    socklen_t len = sizeof(addr);
    const ssize_t n = recvfrom(s.fd, buf, sizeof(buf), 0, reinterpret_cast<sockaddr *>(&addr), &len);
    if (n < 0)
        return std::nullopt;
    if (from != nullptr)
        *from = ntohs(addr.sin_port);
    return bytes_t(buf, buf + n);
}

// The first sender is the client: what it sends reaches the server from one
// address, the server's answers to that address reach it from the relay's
// port, and another sender's datagrams go nowhere.
TEST(UdpRelay, PassesOneClientsDatagramsBothWays)
{
    TestSocket server, client, stranger;
    UdpRelay relay(server.local_port);
    ASSERT_NE(relay.Port(), 0);
    int relay_side = 0;
    client.SendTo(relay.Port(), Message(0, 1));
    ASSERT_EQ(ReceiveWithin(server, 2000, &relay_side), Message(0, 1));
    stranger.SendTo(relay.Port(), Message(0, 2));
    client.SendTo(relay.Port(), Message(6, 3));
    int second_side = 0;
    EXPECT_EQ(ReceiveWithin(server, 2000, &second_side), Message(6, 3));
    EXPECT_EQ(second_side, relay_side);
    int answer_side = 0;
    server.SendTo(relay_side, Message(0x8002, 4));
    EXPECT_EQ(ReceiveWithin(client, 2000, &answer_side), Message(0x8002, 4));
    EXPECT_EQ(answer_side, relay.Port());
    EXPECT_FALSE(ReceiveWithin(stranger, 100).has_value());
    const relay_counts_t counts = relay.Counts();
    EXPECT_FALSE(counts.fired);
    EXPECT_EQ(counts.passed[RELAY_TO_SERVER], 2);
    EXPECT_EQ(counts.passed[RELAY_TO_CLIENT], 1);
}

// The rule fires on the first message of its type going its way (not the
// same type going the other way), and drops it and everything both ways
// until its window closes; then all passes again.
TEST(UdpRelay, ADropWindowLosesBothWaysFromTheTrigger)
{
    TestSocket server, client;
    UdpRelay relay(server.local_port);
    relay.SetRule({0x8002, RELAY_TO_CLIENT, 1000, 0, RELAY_BOTH});
    int relay_side = 0;
    client.SendTo(relay.Port(), Message(0x8002, 1));
    ASSERT_EQ(ReceiveWithin(server, 2000, &relay_side), Message(0x8002, 1));
    server.SendTo(relay_side, Message(0x0002, 2));
    ASSERT_EQ(ReceiveWithin(client, 2000), Message(0x0002, 2));
    EXPECT_FALSE(relay.Counts().fired);

    const auto opened = std::chrono::steady_clock::now();
    server.SendTo(relay_side, Message(0x8002, 3));
    // Both ways are lost once the relay has seen the trigger.
    for (int i = 0; i < 200 && !relay.Counts().fired; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    client.SendTo(relay.Port(), Message(6, 4));
    server.SendTo(relay_side, Message(6, 5));
    EXPECT_FALSE(ReceiveWithin(client, 300).has_value());
    EXPECT_FALSE(ReceiveWithin(server, 10).has_value());
    relay_counts_t counts = relay.Counts();
    ASSERT_TRUE(counts.fired);
    EXPECT_EQ(counts.trigger, Message(0x8002, 3));
    EXPECT_EQ(counts.dropped[RELAY_TO_CLIENT], 2);
    EXPECT_EQ(counts.dropped[RELAY_TO_SERVER], 1);

    std::this_thread::sleep_until(opened + std::chrono::milliseconds(1100));
    server.SendTo(relay_side, Message(0x8002, 6));
    EXPECT_EQ(ReceiveWithin(client, 2000), Message(0x8002, 6));
    client.SendTo(relay.Port(), Message(6, 7));
    EXPECT_EQ(ReceiveWithin(server, 2000), Message(6, 7));
    counts = relay.Counts();
    EXPECT_EQ(counts.dropped[RELAY_TO_CLIENT], 2);
    EXPECT_EQ(counts.dropped[RELAY_TO_SERVER], 1);
}

// A window that opens some time after the trigger passes everything
// until then, the trigger too, and then loses its way only.
TEST(UdpRelay, ADropWindowCanOpenAfterTheTrigger)
{
    TestSocket server, client;
    UdpRelay relay(server.local_port);
    relay.SetRule({6, RELAY_TO_CLIENT, 500, 0, RELAY_TO_CLIENT, 300});
    int relay_side = 0;
    client.SendTo(relay.Port(), Message(0, 0));
    ASSERT_EQ(ReceiveWithin(server, 2000, &relay_side), Message(0, 0));
    const auto sent = std::chrono::steady_clock::now();
    server.SendTo(relay_side, Message(6, 1));
    EXPECT_EQ(ReceiveWithin(client, 2000), Message(6, 1));
    EXPECT_TRUE(relay.Counts().fired);
    std::this_thread::sleep_until(sent + std::chrono::milliseconds(400));
    server.SendTo(relay_side, Message(6, 2));
    EXPECT_FALSE(ReceiveWithin(client, 200).has_value());
    client.SendTo(relay.Port(), Message(6, 3));
    EXPECT_EQ(ReceiveWithin(server, 2000), Message(6, 3));
    std::this_thread::sleep_until(sent + std::chrono::milliseconds(900));
    server.SendTo(relay_side, Message(6, 4));
    EXPECT_EQ(ReceiveWithin(client, 2000), Message(6, 4));
    const relay_counts_t counts = relay.Counts();
    EXPECT_EQ(counts.dropped[RELAY_TO_CLIENT], 1);
    EXPECT_EQ(counts.dropped[RELAY_TO_SERVER], 0);
}

// A delay rule holds back the affected way's datagrams in its window by
// its delay, the trigger first; what comes after the window waits behind
// them, so the server gets all in the order sent, while the other way
// passes at once.
TEST(UdpRelay, ADelayKeepsTheOrder)
{
    TestSocket server, client;
    UdpRelay relay(server.local_port);
    relay.SetRule({0x8002, RELAY_TO_SERVER, 100, 600, RELAY_TO_SERVER});
    int relay_side = 0;
    client.SendTo(relay.Port(), Message(0, 0));
    ASSERT_EQ(ReceiveWithin(server, 2000, &relay_side), Message(0, 0));

    const auto sent = std::chrono::steady_clock::now();
    client.SendTo(relay.Port(), Message(0x8002, 1));
    client.SendTo(relay.Port(), Message(6, 2));
    server.SendTo(relay_side, Message(6, 3));
    EXPECT_EQ(ReceiveWithin(client, 300), Message(6, 3));
    std::this_thread::sleep_until(sent + std::chrono::milliseconds(200));
    client.SendTo(relay.Port(), Message(6, 4));
    EXPECT_FALSE(ReceiveWithin(server, 250).has_value());
    for (uint8_t tag : {1, 2, 4})
        EXPECT_EQ(ReceiveWithin(server, 2000), Message(tag == 1 ? 0x8002 : 6, tag));
    EXPECT_GE(std::chrono::steady_clock::now() - sent, std::chrono::milliseconds(600));
    const relay_counts_t counts = relay.Counts();
    EXPECT_TRUE(counts.fired);
    EXPECT_EQ(counts.delayed[RELAY_TO_SERVER], 2);
    EXPECT_EQ(counts.dropped[RELAY_TO_SERVER] + counts.dropped[RELAY_TO_CLIENT], 0);
}

}  // namespace
