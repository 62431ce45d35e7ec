// Network starts between real marl-zarn processes over UDP on 127.0.0.1
// that must not go ahead, and what each player is told. A joiner whose
// data lacks the first map ends the start for everyone, with a listen
// host and with a dedicated server; every peer's fatal error (the text its
// message box shows) carries the server's reason, naming the player, as
// it does when a player leaves between the launch and the start. The
// joiner's data warning names its files. "-extratics" has one bound with
// or without a network.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "child_process.h"
#include "d_loop.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_game.h"
#include "net_io.h"
#include "net_packet.h"
#include "net_structrw.h"
#include "netgame_peers.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

constexpr netgame_engine_t ZARN = {"NetGameStartChild.Peer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, false};
constexpr const char *NAME_ENV = "MARL_NET_PLAYER_NAME";

// ---- Child side: one peer ----

[[noreturn]] void RunPeer()
{
    std::vector<script_step_t> steps;
    steps.push_back({"first tic", [] { return gametic >= 1; }, [] { printf("played a tic\n"); }, 1});
    steps.push_back(NetPeerLeaveStep());
    const char *name = getenv(NAME_ENV);
    RunEngineScript(NetPeerArgs(), steps,
                    name != nullptr ? std::string("player_name \"") + name + "\"\n" : std::string());
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartPeer(const std::string &args, const std::string &name,
                                      const std::string &iwad = "")
{
    std::vector<std::string> env = {std::string(NAME_ENV) + "=" + name};
    if (!iwad.empty())
        env.push_back(std::string(SCRIPT_IWAD_VARIABLE) + "=" + iwad);
    return StartNetPeer(ZARN, args, 200, env);
}

std::string Port(int port)
{
    return std::to_string(port);
}

// The sample IWAD without MAP02 (its marker and the lumps that follow it).
std::string SampleWithoutMap02(const TempDir &dir)
{
    const std::vector<WadWriter::lump_t> lumps = ReadWadLumps(MARL_SAMPLE_WAD);
    static const char *const map_lumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                            "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    WadWriter wad(true);
    bool in_map02 = false;
    for (const WadWriter::lump_t &lump : lumps)
    {
        if (lump.name == "MAP02")
        {
            in_map02 = true;
            continue;
        }
        bool map_lump = false;
        for (const char *name : map_lumps)
            map_lump = map_lump || lump.name == name;
        in_map02 = in_map02 && map_lump;
        if (!in_map02)
            wad.Add(lump.name, lump.data);
    }
    return wad.Write(dir.file("nomap02.wad"));
}

// What the server at port says of itself, or nothing when it does not
// answer within 300 ms.
std::optional<net_querydata_t> QueryOnce(int port)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(port));
    timeval tv{0, 300000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    const uint8_t query[2] = {0, NET_PACKET_TYPE_QUERY};
    sendto(fd, query, sizeof(query), 0, reinterpret_cast<sockaddr *>(&server), sizeof(server));
    uint8_t buf[1500];
    const ssize_t got = recv(fd, buf, sizeof(buf), 0);
    close(fd);
    if (got < 2)
        return std::nullopt;
    net_packet_t *packet = BytesPacket(bytes_t(buf + 2, buf + got));
    net_querydata_t data;
    const bool ok = NET_ReadQueryData(packet, &data);
    NET_FreePacket(packet);
    if (!ok)
        return std::nullopt;
    return data;
}

// A query answer can be lost, or held back by the server's limit on
// answers to one host: a few tries.
std::optional<net_querydata_t> QueryServer(int port)
{
    for (int i = 0; i < 10; ++i)
    {
        const std::optional<net_querydata_t> data = QueryOnce(port);
        if (data)
            return data;
        usleep(200000);
    }
    return std::nullopt;
}

int QueryPlayers(int port)
{
    const std::optional<net_querydata_t> data = QueryOnce(port);
    return data ? data->num_players : -1;
}

bool WaitForPlayers(int port, int players)
{
    for (int i = 0; i < 600; ++i)
    {
        if (QueryPlayers(port) == players)
            return true;
        usleep(100000);
    }
    return false;
}

// Expects a peer to have stopped with the text as its fatal error (what
// its message box shows) and on its output, without running a tic.
void ExpectAbortedWith(const net_peer_t &peer, const std::string &text)
{
    EXPECT_EQ(peer.result.exit_status, 255) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.out.find(text), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.err.find(text + "\n"), std::string::npos) << peer.result.err;
    EXPECT_EQ(peer.result.err.find("Lost connection to server"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.out.find("played a tic"), std::string::npos) << DescribeNetPeer(peer);
}

TEST(NetGameStartChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

// The host (or, with a dedicated server, the controller) starts on MAP02,
// which the joiner's data lacks: the joiner refuses the start and every
// peer ends with the reason naming it, instead of the others playing on.
// The joiner's data warning named its own files.
TEST(NetGameStart, AJoinerWithoutTheFirstMapAbortsTheStartForAll)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string reason = "Game startup aborted: player 'lacker' cannot start the game: MAP02 is not in "
                               "the game data.";
    for (const bool dedicated : {false, true})
    {
        SCOPED_TRACE(dedicated ? "dedicated server" : "listen host");
        const int port = FreeUdpPort();
        TempDir server_dir;
        std::unique_ptr<ChildProcess> server;
        std::string host_args = "-privateserver -port " + Port(port);
        if (dedicated)
        {
            server = std::make_unique<ChildProcess>(
                MARL_ZARN_BINARY, std::vector<std::string>{MARL_ZARN_BINARY, "-dedicated", "-privateserver", "-port", Port(port)},
                std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + server_dir.path()},
                server_dir.path());
            ASSERT_TRUE(WaitForPlayers(port, 0));
            host_args = "-connect 127.0.0.1:" + Port(port);
        }
        auto host = StartPeer(host_args + " -nodes 2 -warp 2", "hoster");
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "lacker", small);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        if (server)
        {
            // The server has gone back to waiting for players.
            EXPECT_TRUE(WaitForPlayers(port, 0));
            server->Signal(SIGKILL);
            server->Wait(10);
        }
        ExpectAbortedWith(*host, reason);
        ExpectAbortedWith(*joiner, reason);
        EXPECT_NE(joiner->result.out.find("Warning: WAD SHA1 does not match server:"), std::string::npos)
            << DescribeNetPeer(*joiner);
        EXPECT_NE(joiner->result.out.find("Your WAD files:\n  nomap02.wad\n"), std::string::npos)
            << DescribeNetPeer(*joiner);
    }
}

// Joins the server at port as the player "leaver" and leaves as soon as
// the game is launched, before it starts. True when it saw the launch.
bool JoinAndLeaveAtLaunch(int port)
{
    const std::optional<net_querydata_t> game = QueryServer(port);
    if (!game)
        return false;
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = game->gamemode;
    data.gamemission = game->gamemission;
    data.max_players = 4;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteConnectData(packet, &data);
    const bytes_t connect_data = PacketBytes(packet);
    NET_FreePacket(packet);

    bytes_t syn;
    Put16(syn, NET_PACKET_TYPE_SYN);
    Put32(syn, NET_MAGIC_NUMBER);
    PutText(syn, NET_VERSION);
    Put8(syn, 1);
    PutText(syn, "QUORBELLE_ZARN_0");
    syn.insert(syn.end(), connect_data.begin(), connect_data.end());
    PutText(syn, "leaver");

    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in server{};
    server.sin_family = AF_INET;
    server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    server.sin_port = htons(static_cast<uint16_t>(port));
    timeval tv{0, 300000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    const auto send = [&](const bytes_t &bytes) {
        sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&server), sizeof(server));
    };
    bool connected = false;
    bool launched = false;
    unsigned recv_seq = 0;
    // Three minutes of waits of at most 300 ms.
    for (int i = 0; i < 600 && !launched; ++i)
    {
        if (i % 3 == 0)
            send(connected ? bytes_t{0, NET_PACKET_TYPE_KEEPALIVE} : syn);
        uint8_t buf[1500];
        const ssize_t got = recv(fd, buf, sizeof(buf), 0);
        if (got < 3 || (buf[0] & 0x80) == 0)
            continue;
        const unsigned type = ((buf[0] << 8) | buf[1]) & ~NET_RELIABLE_PACKET;
        const bool fresh = buf[2] == recv_seq;
        if (fresh)
            recv_seq = (recv_seq + 1) & 0xFF;
        bytes_t ack;
        Put16(ack, NET_PACKET_TYPE_RELIABLE_ACK);
        Put8(ack, recv_seq);
        send(ack);
        connected = connected || (fresh && type == NET_PACKET_TYPE_SYN);
        if (fresh && type == NET_PACKET_TYPE_LAUNCH)
        {
            send({0, NET_PACKET_TYPE_DISCONNECT});
            launched = true;
        }
    }
    close(fd);
    return launched;
}

// The reason a start ended reaches every player's fatal error, not only
// its terminal: a player leaving between the launch and the start, and
// settings of the controller that the server refuses.
TEST(NetGameStart, TheFatalErrorCarriesTheServersReason)
{
    {
        SCOPED_TRACE("a player leaves");
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1", "hoster");
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "joiner");
        ASSERT_TRUE(WaitForPlayers(port, 2));
        EXPECT_TRUE(JoinAndLeaveAtLaunch(port));
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        for (net_peer_t *p : {host.get(), joiner.get()})
            ExpectAbortedWith(*p, "Game startup aborted because player 'leaver' disconnected.");
    }
    {
        SCOPED_TRACE("refused extra tics");
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -extratics 65", "hoster");
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "joiner");
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        ExpectAbortedWith(*joiner, "Game startup aborted: the server refused the controller's game settings (the "
                                   "extra tics lie outside 0 to 64 (repeats further back do not fit the 8-bit tic "
                                   "numbers)).");
    }
}

// "-extratics" takes 0 to 64 in every game; without a network a value
// beyond it is refused with the network's reason, not started or ended.
TEST(NetGameStart, ExtraticsHaveOneBound)
{
    struct
    {
        const char *value;
        bool starts;
    } cases[] = {{"64", true}, {"65", false}, {"127", false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.value);
        auto alone = StartNetPeer(ZARN, std::string("-warp 1 -extratics ") + c.value, 5);
        FinishNetPeer(*alone);
        if (c.starts)
        {
            EXPECT_EQ(alone->result.exit_status, 0) << DescribeNetPeer(*alone);
            continue;
        }
        EXPECT_EQ(alone->result.exit_status, 255) << DescribeNetPeer(*alone);
        EXPECT_NE(alone->result.err.find(std::string("D_StartNetGame: invalid extratics value (") + c.value +
                                         "): the extra tics lie outside 0 to 64"),
                  std::string::npos)
            << DescribeNetPeer(*alone);
    }
}

}  // namespace
