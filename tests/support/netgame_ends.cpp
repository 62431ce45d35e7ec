// Network games that end through a lost or late message (see
// netgame_ends.h).

#include "netgame_ends.h"

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "net_defs.h"
#include "process.h"
#include "udp_relay.h"

namespace
{

constexpr unsigned RELIABLE_REJECTED = NET_RELIABLE_PACKET | NET_PACKET_TYPE_REJECTED;
const std::string NO_MAP02 = "MAP02 is not in the game data";

std::unique_ptr<net_peer_t> StartPeer(const netgame_ends_engine_t &e, const std::string &args,
                                      const std::string &name, const std::string &iwad, int quit_tic,
                                      bool leaves_map01 = true)
{
    std::vector<std::string> env = {"MARL_NET_PLAYER_NAME=" + name};
    if (!iwad.empty())
        env.push_back(std::string(SCRIPT_IWAD_VARIABLE) + "=" + iwad);
    if (leaves_map01)
        env.push_back("MARL_NET_EXIT_AT=" + std::to_string(e.exit_tic));
    return StartNetPeer(e.engine, args, quit_tic, env);
}

std::string At(int port)
{
    return "-connect 127.0.0.1:" + std::to_string(port);
}

std::string WithoutMap02(const netgame_ends_engine_t &e, const TempDir &dir, const std::string &file,
                         bool with_note = false)
{
    return WriteWadWithoutMap(e.engine.sample_wad, "MAP02", dir.file(file), with_note);
}

bool Holds(const bytes_t &bytes, const std::string &text)
{
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

// Expects a player whose data lacks MAP02 to have ended with the reason as
// its fatal error, not gone on alone (back to the title, or left behind on
// MAP01) to its quit tic.
void ExpectLeftForTheMissingMap(const net_peer_t &peer)
{
    EXPECT_EQ(peer.result.exit_status, 255) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.err.find(NO_MAP02 + "\n"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.err.find("back to the title"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "left on map ").has_value()) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "peer leaves at ").has_value()) << DescribeNetPeer(peer);
}

}  // namespace

void ExpectALostVerdictOrWordStillEndsTheLacker(const netgame_ends_engine_t &e)
{
    TempDir data;
    const std::string small = WithoutMap02(e, data, "nomap02.wad");
    const std::string told = "Player 'lacker' left the game: " + NO_MAP02 + ".";
    struct
    {
        const char *what;
        relay_direction_t lost;
    } cases[] = {{"the server's verdict lost", RELAY_TO_CLIENT}, {"the lacker's word lost", RELAY_TO_SERVER}};
    // The game clock runs faster than the network's: the host stays on
    // well past the lacker's verdict (3.5 s lost, then resent within a
    // second), so that it never quits first.
    constexpr int HOST_QUIT_TIC = 1000;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const int port = FreeUdpPort();
        auto host =
            StartPeer(e, "-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1", "hoster", "",
                      HOST_QUIT_TIC);
        ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
        UdpRelay relay(port);
        relay.SetRule({RELIABLE_REJECTED, c.lost, 3500, 0, RELAY_BOTH});
        auto lacker = StartPeer(e, At(relay.Port()), "lacker", small, 500);
        FinishNetPeer(*lacker);
        FinishNetPeer(*host);

        const relay_counts_t counts = relay.Counts();
        ASSERT_TRUE(counts.fired) << DescribeNetPeer(*lacker);
        EXPECT_TRUE(Holds(counts.trigger, NO_MAP02));
        EXPECT_GT(counts.dropped[RELAY_TO_SERVER] + counts.dropped[RELAY_TO_CLIENT], 1);
        ExpectLeftForTheMissingMap(*lacker);
        EXPECT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
        EXPECT_NE(host->result.out.find(told + "\n"), std::string::npos) << DescribeNetPeer(*host);
        EXPECT_EQ(PrintedAfter(*host, "left on map ").value_or(""), "2") << DescribeNetPeer(*host);
    }
}

void ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(const netgame_ends_engine_t &e)
{
    TempDir data;
    const std::string first_wad = WithoutMap02(e, data, "nomap02.wad");
    const std::string joiner_wad = WithoutMap02(e, data, "noted.wad", true);
    const std::string told = "Player 'joiner' left the game: " + NO_MAP02 + ".";
    for (const bool joiner_late : {true, false})
    {
        SCOPED_TRACE(joiner_late ? "the controller's word first" : "the joiner's word first");
        const int port = FreeUdpPort();
        TempDir server_dir;
        auto server = StartDedicatedNetServer(port, server_dir);
        ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
        UdpRelay first_relay(port), joiner_relay(port);
        UdpRelay &late = joiner_late ? joiner_relay : first_relay;
        late.SetRule({RELIABLE_REJECTED, RELAY_TO_SERVER, 800, 800, RELAY_TO_SERVER});
        auto first = StartPeer(e, At(first_relay.Port()) + " -nodes 2 -warp 1", "first", first_wad, 200);
        ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
        auto joiner = StartPeer(e, At(joiner_relay.Port()), "joiner", joiner_wad, 300);
        FinishNetPeer(*first);
        FinishNetPeer(*joiner);
        server->Signal(SIGTERM);
        const process_result_t served = server->Wait(10);

        const relay_counts_t counts = late.Counts();
        EXPECT_TRUE(counts.fired);
        EXPECT_GE(counts.delayed[RELAY_TO_SERVER], 1);
        EXPECT_NE(served.out.find(told + "\n"), std::string::npos) << served.out;
        // The two lack the map on data that differs.
        EXPECT_NE(joiner->result.out.find("Warning: WAD SHA1 does not match server:"), std::string::npos)
            << DescribeNetPeer(*joiner);
        ExpectLeftForTheMissingMap(*joiner);
        EXPECT_EQ(first->result.exit_status, 0) << DescribeNetPeer(*first);
        EXPECT_TRUE(PrintedAfter(*first, "peer leaves at ").has_value()) << DescribeNetPeer(*first);
        EXPECT_EQ(served.out.find("Game ended"), std::string::npos) << served.out;
        for (net_peer_t *p : {first.get(), joiner.get()})
            EXPECT_EQ(p->result.out.find("Game ended"), std::string::npos) << DescribeNetPeer(*p);
    }
}

void ExpectAWatcherLeftAloneToldWhy(const netgame_ends_engine_t &e)
{
    struct
    {
        const char *what;
        bool dedicated;
        const char *reason;
    } cases[] = {{"the last player quits", true, "The game ended: the players left."},
                 {"the host quits", false, "The host 'hoster' quit."}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const int port = FreeUdpPort();
        TempDir server_dir;
        std::unique_ptr<ChildProcess> server;
        std::unique_ptr<net_peer_t> player;
        if (c.dedicated)
        {
            server = StartDedicatedNetServer(port, server_dir);
            ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
            player = StartPeer(e, At(port) + " -nodes 2 -warp 1", "player", "", 60, false);
            ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
        }
        else
        {
            player = StartPeer(e, "-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1", "hoster",
                               "", 60, false);
            ASSERT_TRUE(WaitForNetServer(*player, port)) << player->process->Errors();
        }
        auto watcher = StartPeer(e, At(port) + " -drone", "watcher", "", 400, false);
        FinishNetPeer(*player);
        FinishNetPeer(*watcher);
        if (server)
        {
            server->Signal(SIGTERM);
            server->Wait(10);
        }

        EXPECT_EQ(player->result.exit_status, 0) << DescribeNetPeer(*player);
        EXPECT_TRUE(PrintedAfter(*player, "peer leaves at ").has_value()) << DescribeNetPeer(*player);
        EXPECT_TRUE(PrintedAfter(*watcher, "in the level").has_value()) << DescribeNetPeer(*watcher);
        EXPECT_EQ(watcher->result.exit_status, 255) << DescribeNetPeer(*watcher);
        EXPECT_NE(watcher->result.err.find(std::string(c.reason) + "\n"), std::string::npos)
            << DescribeNetPeer(*watcher);
    }
}
