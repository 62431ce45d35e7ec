// How a network game of real marl-zarn processes ends for a player when a
// message is lost or late, or when the others leave. Players join through
// a UDP relay of the test's own that drops or holds back their traffic at
// the moment chosen. A player whose data lacks the next map ends with the
// reason even when the server's verdict or its own word is lost for
// seconds, and the others play on. When two players on different data
// both lack it, the one who joined later leaves and the controller goes
// on, whichever word reaches the server first. A watcher is told why its
// game ended when the last player or the host quits.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "d_loop.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_game.h"
#include "net_defs.h"
#include "netgame_peers.h"
#include "p_game.h"
#include "process.h"
#include "udp_relay.h"
#include "wad_writer.h"

namespace
{

constexpr netgame_engine_t ZARN = {"NetGameEndsChild.Peer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, false};
constexpr const char *NAME_ENV = "MARL_NET_PLAYER_NAME";
constexpr const char *EXIT_ENV = "MARL_NET_EXIT_AT";
constexpr unsigned RELIABLE_REJECTED = NET_RELIABLE_PACKET | NET_PACKET_TYPE_REJECTED;
const std::string NO_MAP02 = "MAP02 is not in the game data";

// ---- Child side: one peer ----

[[noreturn]] void RunPeer()
{
    // Every peer leaves the level after the same tic, as when a player
    // crosses an exit line, and fires and uses on through the screens
    // between levels.
    if (const char *exit_at = getenv(EXIT_ENV))
    {
        const int tic = atoi(exit_at);
        script_build_hook = [](ticcmd_t *cmd, int maketic) { NetPeerInput(cmd, consoleplayer, maketic); };
        script_after_tic_hook = [tic] {
            if (gametic == tic)
            {
                secretexit = 0;
                gameaction = ga_completed;
            }
        };
    }
    std::vector<script_step_t> steps;
    steps.push_back({"first tic", [] { return gametic >= 1; }, [] { printf("played a tic\n"); }, 1});
    steps.push_back(NetPeerLeaveStep());
    const char *name = getenv(NAME_ENV);
    RunEngineScript(NetPeerArgs(), steps,
                    name != nullptr ? std::string("player_name \"") + name + "\"\n" : std::string());
}

TEST(NetGameEndsChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartPeer(const std::string &args, const std::string &name, const std::string &iwad,
                                      int quit_tic, int exit_tic = -1)
{
    std::vector<std::string> env = {std::string(NAME_ENV) + "=" + name};
    if (!iwad.empty())
        env.push_back(std::string(SCRIPT_IWAD_VARIABLE) + "=" + iwad);
    if (exit_tic >= 0)
        env.push_back(std::string(EXIT_ENV) + "=" + std::to_string(exit_tic));
    return StartNetPeer(ZARN, args, quit_tic, env);
}

std::string At(int port)
{
    return "-connect 127.0.0.1:" + std::to_string(port);
}

// The sample IWAD without MAP02 (its marker and the lumps that follow
// it), written as file; with a note lump added at the end, data that
// differs from the plain copy's and plays the same.
std::string SampleWithoutMap02(const TempDir &dir, const std::string &file, bool with_note = false)
{
    static const char *const map_lumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                            "SSECTORS", "NODES", "SECTORS", "REJECT", "BLOCKMAP"};
    WadWriter wad(true);
    bool in_map02 = false;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_SAMPLE_WAD))
    {
        bool map_lump = false;
        for (const char *name : map_lumps)
            map_lump = map_lump || lump.name == name;
        in_map02 = lump.name == "MAP02" || (in_map02 && map_lump);
        if (!in_map02)
            wad.Add(lump.name, lump.data);
    }
    if (with_note)
        wad.Add("TESTNOTE", std::string("a lump no game reads"));
    return wad.Write(dir.file(file));
}

// A dedicated server of its own on the port, headless, in dir.
std::unique_ptr<ChildProcess> StartDedicatedServer(int port, const TempDir &dir)
{
    return std::make_unique<ChildProcess>(
        MARL_ZARN_BINARY,
        std::vector<std::string>{MARL_ZARN_BINARY, "-dedicated", "-privateserver", "-port", std::to_string(port)},
        std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path()}, dir.path());
}

bool Holds(const bytes_t &bytes, const std::string &text)
{
    return std::string(bytes.begin(), bytes.end()).find(text) != std::string::npos;
}

// Expects a player whose data lacks MAP02 to have ended with the reason as
// its fatal error, not gone back to the title to play on alone.
void ExpectLeftForTheMissingMap(const net_peer_t &peer)
{
    EXPECT_EQ(peer.result.exit_status, 255) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.err.find(NO_MAP02 + "\n"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.err.find("back to the title"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "peer leaves at ").has_value()) << DescribeNetPeer(peer);
}

// The host and the lacker (through the relay) leave MAP01 together; the
// lacker's data has no MAP02. The server's verdict to it, or its own word
// to the server, is lost with everything else between them for 3.5 s:
// the lacker still ends with the reason as its fatal error, and the host
// is told who left and why and plays MAP02.
TEST(NetGameEnds, ALostVerdictOrWordStillEndsTheLackingPlayer)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data, "nomap02.wad");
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
        auto host = StartPeer("-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1", "hoster", "",
                              HOST_QUIT_TIC, 40);
        ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
        UdpRelay relay(port);
        relay.SetRule({RELIABLE_REJECTED, c.lost, 3500, 0, RELAY_BOTH});
        auto lacker = StartPeer(At(relay.Port()), "lacker", small, 500, 40);
        FinishNetPeer(*lacker);
        FinishNetPeer(*host);

        const relay_counts_t counts = relay.Counts();
        ASSERT_TRUE(counts.fired) << DescribeNetPeer(*lacker);
        EXPECT_TRUE(Holds(counts.trigger, NO_MAP02));
        EXPECT_GT(counts.dropped[RELAY_TO_SERVER] + counts.dropped[RELAY_TO_CLIENT], 1);
        ExpectLeftForTheMissingMap(*lacker);
        EXPECT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
        EXPECT_NE(host->result.out.find(told + "\n"), std::string::npos) << DescribeNetPeer(*host);
        EXPECT_NE(host->result.out.find("P_SetupLevel: MAP02"), std::string::npos) << DescribeNetPeer(*host);
        EXPECT_TRUE(PrintedAfter(*host, "peer leaves at ").has_value()) << DescribeNetPeer(*host);
    }
}

// Two players of a dedicated server, each through a relay of its own, on
// different data that both lack MAP02, leave MAP01 together. Whichever of
// their words reaches the server first (the other held back 800 ms), the
// outcome is one: the joiner, whose data differs from the controller's,
// leaves with the reason, and the controller goes on alone; the game
// ends for nobody.
TEST(NetGameEnds, TwoPlayersLackingTheNextMapOnDifferentDataEndAlikeInEitherOrder)
{
    TempDir data;
    const std::string first_wad = SampleWithoutMap02(data, "nomap02.wad");
    const std::string joiner_wad = SampleWithoutMap02(data, "noted.wad", true);
    const std::string told = "Player 'joiner' left the game: " + NO_MAP02 + ".";
    for (const bool joiner_late : {true, false})
    {
        SCOPED_TRACE(joiner_late ? "the controller's word first" : "the joiner's word first");
        const int port = FreeUdpPort();
        TempDir server_dir;
        auto server = StartDedicatedServer(port, server_dir);
        ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
        UdpRelay first_relay(port), joiner_relay(port);
        UdpRelay &late = joiner_late ? joiner_relay : first_relay;
        late.SetRule({RELIABLE_REJECTED, RELAY_TO_SERVER, 800, 800, RELAY_TO_SERVER});
        auto first = StartPeer(At(first_relay.Port()) + " -nodes 2 -warp 1", "first", first_wad, 200, 40);
        ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
        auto joiner = StartPeer(At(joiner_relay.Port()), "joiner", joiner_wad, 300, 40);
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

// A watcher is left alone when the last player of a dedicated server's
// game quits, or when the listen host does: it ends with a fatal error
// that says why, not only that it was disconnected.
TEST(NetGameEnds, AWatcherLeftAloneIsToldWhy)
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
            server = StartDedicatedServer(port, server_dir);
            ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
            player = StartPeer(At(port) + " -nodes 2 -warp 1", "player", "", 60);
            ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
        }
        else
        {
            player = StartPeer("-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1", "hoster", "",
                               60);
            ASSERT_TRUE(WaitForNetServer(*player, port)) << player->process->Errors();
        }
        auto watcher = StartPeer(At(port) + " -drone", "watcher", "", 400);
        FinishNetPeer(*player);
        FinishNetPeer(*watcher);
        if (server)
        {
            server->Signal(SIGTERM);
            server->Wait(10);
        }

        EXPECT_EQ(player->result.exit_status, 0) << DescribeNetPeer(*player);
        EXPECT_TRUE(PrintedAfter(*player, "peer leaves at ").has_value()) << DescribeNetPeer(*player);
        EXPECT_TRUE(PrintedAfter(*watcher, "played a tic").has_value()) << DescribeNetPeer(*watcher);
        EXPECT_EQ(watcher->result.exit_status, 255) << DescribeNetPeer(*watcher);
        EXPECT_NE(watcher->result.err.find(std::string(c.reason) + "\n"), std::string::npos)
            << DescribeNetPeer(*watcher);
    }
}

}  // namespace
