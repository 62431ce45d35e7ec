// Network starts between real marl-zarn processes over UDP on 127.0.0.1
// that must not go ahead, and what each player is told. A joiner whose
// data lacks the first map ends the start for everyone, with a listen
// host and with a dedicated server; every peer's fatal error (the text its
// message box shows) carries the server's reason, naming the player, as
// it does when a player leaves between the launch and the start. A player
// whose data lacks the next map leaves; when it is the controller's data
// that lacks it, the game ends for everyone; once the first controller has
// left, the players still there decide, and a watcher's data never ends
// the players' game. A player joining as the last ones quit is let in.
// The joiner's data warning names its files. Every player plays the
// controller's time limit. "-extratics" has one bound with or without a
// network.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "d_loop.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_game.h"
#include "p_game.h"
#include "netgame_peers.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

constexpr netgame_engine_t ZARN = {"NetGameStartChild.Peer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, false};
constexpr const char *NAME_ENV = "MARL_NET_PLAYER_NAME";

// ---- Child side: one peer ----

constexpr const char *EXIT_ENV = "MARL_NET_EXIT_AT";

[[noreturn]] void RunPeer()
{
    // Every peer leaves the level after the same tic, as when a player
    // crosses an exit line.
    if (const char *exit_at = getenv(EXIT_ENV))
    {
        const int tic = atoi(exit_at);
        // Fire and use, which also move the screens between levels on.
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
    steps.push_back({"first tic", [] { return gametic >= 1; },
                     [] { printf("played a tic with a time limit of %d minutes\n", timelimit); }, 1});
    steps.push_back(NetPeerLeaveStep());
    const char *name = getenv(NAME_ENV);
    RunEngineScript(NetPeerArgs(), steps,
                    name != nullptr ? std::string("player_name \"") + name + "\"\n" : std::string());
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartPeer(const std::string &args, const std::string &name,
                                      const std::string &iwad = "", int quit_tic = 200,
                                      std::vector<std::string> env = {})
{
    env.push_back(std::string(NAME_ENV) + "=" + name);
    if (!iwad.empty())
        env.push_back(std::string(SCRIPT_IWAD_VARIABLE) + "=" + iwad);
    return StartNetPeer(ZARN, args, quit_tic, env);
}

std::string Port(int port)
{
    return std::to_string(port);
}

// The sample IWAD without MAP02.
std::string SampleWithoutMap02(const TempDir &dir)
{
    return WriteWadWithoutMap(MARL_SAMPLE_WAD, "MAP02", dir.file("nomap02.wad"));
}

// Waits (four minutes at the most) until the server at port reports that
// many players.
bool WaitForPlayers(int port, int players)
{
    return WaitForNetPlayers(port, players, 240);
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
            server = StartDedicatedNetServer(port, server_dir);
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

// Three players leave MAP01 together for MAP02, which one player's data
// lacks: that player says so and leaves, the others are told who left and
// why and play on together in MAP02, with a listen host and with a
// dedicated server; nobody's game ends with a consistency failure.
TEST(NetGameStart, APlayerWithoutTheNextMapLeavesAndTheOthersPlayOn)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string told = "Player 'lacker' left the game: MAP02 is not in the game data.";
    const std::vector<std::string> exit_env = {std::string(EXIT_ENV) + "=40"};
    constexpr int QUIT_TIC = 700;
    for (const bool dedicated : {false, true})
    {
        SCOPED_TRACE(dedicated ? "dedicated server" : "listen host");
        const int port = FreeUdpPort();
        TempDir server_dir;
        std::unique_ptr<ChildProcess> server;
        std::string host_args = "-privateserver -port " + Port(port);
        if (dedicated)
        {
            server = StartDedicatedNetServer(port, server_dir);
            ASSERT_TRUE(WaitForPlayers(port, 0));
            host_args = "-connect 127.0.0.1:" + Port(port);
        }
        auto host = StartPeer(host_args + " -nodes 3 -warp 1", "hoster", "", QUIT_TIC + 20, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "joiner", "", QUIT_TIC, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 2));
        auto lacker = StartPeer("-connect 127.0.0.1:" + Port(port), "lacker", small, QUIT_TIC, exit_env);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        FinishNetPeer(*lacker);
        process_result_t served;
        if (server)
        {
            server->Signal(SIGTERM);
            served = server->Wait(10);
            EXPECT_NE(served.out.find(told + "\n"), std::string::npos) << served.out;
        }

        EXPECT_EQ(lacker->result.exit_status, 255) << DescribeNetPeer(*lacker);
        EXPECT_NE(lacker->result.err.find("MAP02 is not in the game data\n"), std::string::npos)
            << DescribeNetPeer(*lacker);
        for (net_peer_t *p : {host.get(), joiner.get(), lacker.get()})
            EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
        for (net_peer_t *p : {host.get(), joiner.get()})
        {
            EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
            EXPECT_NE(p->result.out.find("P_SetupLevel: MAP02"), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_TRUE(PrintedAfter(*p, "peer leaves at ").has_value()) << DescribeNetPeer(*p);
        }
        // A listen host's server prints the line itself; a player of
        // another server gets it as the server's message.
        EXPECT_NE(joiner->result.out.find("Message from server:\n" + told + "\n"), std::string::npos)
            << DescribeNetPeer(*joiner);
        EXPECT_NE(host->result.out.find(told + "\n"), std::string::npos) << DescribeNetPeer(*host);
    }
}

// Three players leave MAP01 together for MAP02. When the controller's data
// lacks it and the joiners' holds it, the game cannot go on: it ends for
// every player with one reason naming the map and the controller, with a
// listen host and with a dedicated server, and never with a consistency
// failure. When every player's data lacks it alike, they all go on
// together to the end of the set; when the host then quits, the others are
// told that it did and that they are disconnected, and play on alone.
TEST(NetGameStart, TheControllerWithoutTheNextMapEndsTheGameForAll)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string ended = "Game ended: the controller 'hoster' cannot go on: MAP02 is not in the game data.";
    const std::vector<std::string> exit_env = {std::string(EXIT_ENV) + "=40"};
    constexpr int QUIT_TIC = 700;
    struct lack_case_t
    {
        const char *what;
        bool dedicated;
        bool joiners_lack;
    };
    for (const lack_case_t &c : {lack_case_t{"listen host", false, false}, lack_case_t{"dedicated server", true, false},
                                 lack_case_t{"every player lacks it", false, true}})
    {
        SCOPED_TRACE(c.what);
        const int port = FreeUdpPort();
        TempDir server_dir;
        std::unique_ptr<ChildProcess> server;
        std::string host_args = "-privateserver -port " + Port(port);
        if (c.dedicated)
        {
            server = StartDedicatedNetServer(port, server_dir);
            ASSERT_TRUE(WaitForPlayers(port, 0));
            host_args = "-connect 127.0.0.1:" + Port(port);
        }
        const std::string joiner_iwad = c.joiners_lack ? small : "";
        auto host = StartPeer(host_args + " -nodes 3 -warp 1", "hoster", small,
                              c.joiners_lack ? QUIT_TIC - 200 : QUIT_TIC + 20, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "joiner", joiner_iwad, QUIT_TIC, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 2));
        auto other = StartPeer("-connect 127.0.0.1:" + Port(port), "other", joiner_iwad, QUIT_TIC, exit_env);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        FinishNetPeer(*other);
        if (server)
        {
            // The server has ended the game and waits for players again.
            EXPECT_TRUE(WaitForPlayers(port, 0));
            server->Signal(SIGTERM);
            const process_result_t served = server->Wait(10);
            EXPECT_NE(served.out.find(ended + "\n"), std::string::npos) << served.out;
        }

        for (net_peer_t *p : {host.get(), joiner.get(), other.get()})
        {
            EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
            if (c.joiners_lack)
            {
                EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
                EXPECT_TRUE(PrintedAfter(*p, "peer leaves at ").has_value()) << DescribeNetPeer(*p);
                EXPECT_EQ(p->result.out.find("Game ended"), std::string::npos) << DescribeNetPeer(*p);
                if (p != host.get())
                {
                    EXPECT_NE(p->result.out.find("Message from server:\nThe host 'hoster' quit.\n"),
                              std::string::npos)
                        << DescribeNetPeer(*p);
                    EXPECT_NE(p->result.out.find("Disconnected from server.\n"), std::string::npos)
                        << DescribeNetPeer(*p);
                }
                continue;
            }
            EXPECT_EQ(p->result.exit_status, 255) << DescribeNetPeer(*p);
            EXPECT_NE(p->result.err.find(ended + "\n"), std::string::npos) << DescribeNetPeer(*p);
            // Said once, as its fatal error.
            EXPECT_EQ(p->result.out.find(ended), std::string::npos) << DescribeNetPeer(*p);
            // The one line, not a second story of a host who quit.
            EXPECT_EQ(p->result.out.find("The host 'hoster' quit"), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_FALSE(PrintedAfter(*p, "peer leaves at ").has_value()) << DescribeNetPeer(*p);
        }
    }
}

// Once the first controller has left a running game, its data no longer
// decides what the next map's absence means: the server compares the
// players still connected. Three players of a dedicated server leave MAP01
// together for MAP02, after the controller (quitting early) has gone.
// When the new controller's data holds the map and the lacking player's is
// the departed controller's, the lacking player leaves with its reason,
// the others are told and play MAP02; when the two who remain lack it
// alike, they go on together. Nobody's game ends with a consistency
// failure.
TEST(NetGameStart, AfterTheControllerLeavesThePlayersStillThereDecide)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string told = "Player 'lacker' left the game: MAP02 is not in the game data.";
    const std::vector<std::string> exit_env = {std::string(EXIT_ENV) + "=40"};
    constexpr int QUIT_TIC = 400;
    struct
    {
        const char *what;
        bool controller_lacks;  // else the joiner lacks it, the controller does not
    } cases[] = {{"the new controller holds it", true}, {"those left lack it alike", false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const int port = FreeUdpPort();
        TempDir server_dir;
        auto server = StartDedicatedNetServer(port, server_dir);
        ASSERT_TRUE(WaitForPlayers(port, 0));
        const std::string at = "-connect 127.0.0.1:" + Port(port);
        auto first = StartPeer(at + " -nodes 3 -warp 1", "first", c.controller_lacks ? small : "", 20, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer(at, "joiner", c.controller_lacks ? "" : small, QUIT_TIC, exit_env);
        ASSERT_TRUE(WaitForPlayers(port, 2));
        auto lacker = StartPeer(at, "lacker", small, QUIT_TIC, exit_env);
        FinishNetPeer(*first);
        FinishNetPeer(*joiner);
        FinishNetPeer(*lacker);
        server->Signal(SIGTERM);
        const process_result_t served = server->Wait(10);

        EXPECT_EQ(first->result.exit_status, 0) << DescribeNetPeer(*first);
        for (net_peer_t *p : {first.get(), joiner.get(), lacker.get()})
        {
            EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_EQ(p->result.out.find("Game ended"), std::string::npos) << DescribeNetPeer(*p);
        }
        if (c.controller_lacks)
        {
            EXPECT_NE(served.out.find(told + "\n"), std::string::npos) << served.out;
            EXPECT_EQ(lacker->result.exit_status, 255) << DescribeNetPeer(*lacker);
            EXPECT_NE(lacker->result.err.find("MAP02 is not in the game data\n"), std::string::npos)
                << DescribeNetPeer(*lacker);
            EXPECT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
            EXPECT_NE(joiner->result.out.find("Message from server:\n" + told + "\n"), std::string::npos)
                << DescribeNetPeer(*joiner);
            EXPECT_NE(joiner->result.out.find("P_SetupLevel: MAP02"), std::string::npos) << DescribeNetPeer(*joiner);
            EXPECT_TRUE(PrintedAfter(*joiner, "peer leaves at ").has_value()) << DescribeNetPeer(*joiner);
            continue;
        }
        EXPECT_EQ(served.out.find("left the game"), std::string::npos) << served.out;
        for (net_peer_t *p : {joiner.get(), lacker.get()})
        {
            EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
            EXPECT_TRUE(PrintedAfter(*p, "peer leaves at ").has_value()) << DescribeNetPeer(*p);
        }
    }
}

// A watcher's data never decides the players' game: the host and the
// player, both lacking MAP02, go on together past MAP01, and the watcher,
// whose data holds it, leaves alone, told why.
TEST(NetGameStart, AWatchersDataNeverEndsThePlayersGame)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::vector<std::string> exit_env = {std::string(EXIT_ENV) + "=40"};
    constexpr int QUIT_TIC = 400;
    const int port = FreeUdpPort();
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1", "hoster", small, QUIT_TIC + 20,
                          exit_env);
    ASSERT_TRUE(WaitForPlayers(port, 1));
    auto player = StartPeer("-connect 127.0.0.1:" + Port(port), "player", small, QUIT_TIC, exit_env);
    ASSERT_TRUE(WaitForPlayers(port, 2));
    auto watcher = StartPeer("-connect 127.0.0.1:" + Port(port) + " -drone", "watcher", "", QUIT_TIC, exit_env);
    FinishNetPeer(*host);
    FinishNetPeer(*player);
    FinishNetPeer(*watcher);

    for (net_peer_t *p : {host.get(), player.get()})
    {
        EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
        EXPECT_TRUE(PrintedAfter(*p, "peer leaves at ").has_value()) << DescribeNetPeer(*p);
        EXPECT_EQ(p->result.out.find("Game ended"), std::string::npos) << DescribeNetPeer(*p);
    }
    EXPECT_NE(host->result.out.find("Watcher 'watcher' left the game: its data differs from the players' (theirs: "
                                    "MAP02 is not in the game data).\n"),
              std::string::npos)
        << DescribeNetPeer(*host);
    EXPECT_EQ(watcher->result.exit_status, 255) << DescribeNetPeer(*watcher);
    EXPECT_NE(watcher->result.err.find("This watcher's data differs from the players' (theirs: MAP02 is not in the "
                                       "game data).\n"),
              std::string::npos)
        << DescribeNetPeer(*watcher);
}

// Once both players of a dedicated server's game have quit, a player who
// joins at once is let in and plays, instead of being turned away while
// the leavers' connections linger.
TEST(NetGameStart, APlayerJoiningAsTheLastOnesQuitIsLetIn)
{
    const int port = FreeUdpPort();
    TempDir server_dir;
    auto server = StartDedicatedNetServer(port, server_dir);
    ASSERT_TRUE(WaitForPlayers(port, 0));
    const std::string at = "-connect 127.0.0.1:" + Port(port);
    auto first = StartPeer(at + " -nodes 2 -warp 1", "first", "", 30);
    ASSERT_TRUE(WaitForPlayers(port, 1));
    auto second = StartPeer(at, "second", "", 30);
    FinishNetPeer(*first);
    FinishNetPeer(*second);
    auto again = StartPeer(at + " -nodes 1 -warp 1", "again", "", 10);
    FinishNetPeer(*again);
    server->Signal(SIGTERM);
    server->Wait(10);
    for (net_peer_t *p : {first.get(), second.get(), again.get()})
    {
        EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
        EXPECT_TRUE(PrintedAfter(*p, "played a tic").has_value()) << DescribeNetPeer(*p);
    }
}

// Every player of a deathmatch plays the controller's time limit: a joiner
// without "-timer" gets it, and a joiner's own is ignored.
TEST(NetGameStart, EveryPlayerPlaysTheControllersTimeLimit)
{
    struct timer_case_t
    {
        const char *host;
        const char *joiner;
        const char *minutes;
    };
    for (const timer_case_t &c : {timer_case_t{"-timer 1", "", "1"}, timer_case_t{"", "-timer 1", "0"},
                                  timer_case_t{"-timer 2", "-timer 5", "2"}})
    {
        SCOPED_TRACE(std::string("host '") + c.host + "', joiner '" + c.joiner + "'");
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 1 -deathmatch " + c.host,
                              "hoster", "", 40);
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port) + " " + c.joiner, "joiner", "", 30);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        for (net_peer_t *p : {host.get(), joiner.get()})
        {
            EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
            EXPECT_EQ(PrintedAfter(*p, "played a tic with a time limit of ").value_or("none"),
                      std::string(c.minutes) + " minutes")
                << DescribeNetPeer(*p);
        }
    }
}

// A player's engine on the sample data, headless, in dir (outside the
// script runner, so that what it prints is seen as it prints it).
std::unique_ptr<ChildProcess> StartPlayer(const TempDir &dir, const std::string &args)
{
    std::vector<std::string> argv = {MARL_ZARN_BINARY, "-iwad", MARL_SAMPLE_WAD, "-nogui"};
    std::stringstream words(args);
    for (std::string word; words >> word;)
        argv.push_back(word);
    auto player = std::make_unique<ChildProcess>(
        MARL_ZARN_BINARY, argv,
        std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(), "ZARNWADDIR=",
                                 "ZARNWADPATH="},
        dir.path());
    // The test may hold it before its first tic: its start is made once it
    // has joined.
    player->WatchStart(0, {NET_CONNECTED_LINE});
    return player;
}

// A dedicated server stopped at several moments of a start (during the
// launch, as the level loads, as the first tics go out, in the game): every
// player is told, and what it is told is what becomes of it. Told that the
// start is aborted, it ends with those words as its fatal error; told that
// the server goes, it plays on alone (and quits normally when asked).
TEST(NetGameStart, AServerStoppingAsTheGameStartsTellsEachPlayerWhatBecomesOfIt)
{
    const std::string aborted = "Game startup aborted: the server shut down.";
    const std::string gone = "The server shut down.";
    struct
    {
        const char *after;  // printed by both players before the wait; null: the second has joined
        int delay_ms;
    } moments[] = {{nullptr, 0},          {nullptr, 150},        {nullptr, 300},        {"P_SetupLevel", 0},
                   {"P_SetupLevel", 20},  {"P_SetupLevel", 60},  {"P_SetupLevel", 150}, {"P_SetupLevel", 1000}};
    for (const auto &m : moments)
    {
        SCOPED_TRACE(std::string("stopped ") + std::to_string(m.delay_ms) + " ms after " +
                     (m.after != nullptr ? m.after : "the second player joined"));
        const int port = FreeUdpPort();
        TempDir server_dir, first_dir, second_dir;
        auto server = StartDedicatedNetServer(port, server_dir);
        ASSERT_TRUE(WaitForPlayers(port, 0));
        const std::string at = "-connect 127.0.0.1:" + Port(port);
        auto first = StartPlayer(first_dir, at + " -nodes 2 -warp 1");
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto second = StartPlayer(second_dir, at);
        ASSERT_TRUE(WaitForPlayers(port, 2));
        if (m.after != nullptr)
        {
            for (ChildProcess *p : {first.get(), second.get()})
                EXPECT_TRUE(WaitForOutput(*p, m.after, 60)) << p->Output() << p->Errors();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(m.delay_ms));
        server->Signal(SIGTERM);
        const process_result_t served = server->Wait(20);
        EXPECT_EQ(served.exit_status, 0) << served.out << served.err;
        for (ChildProcess *p : {first.get(), second.get()})
        {
            ASSERT_TRUE(WaitForOutput(*p, "server shut down.\n", 40)) << p->Output() << p->Errors();
            const bool told_aborted = p->Output().find("Message from server:\n" + aborted + "\n") != std::string::npos;
            const bool told_gone = p->Output().find("Message from server:\n" + gone + "\n") != std::string::npos;
            EXPECT_NE(told_aborted, told_gone) << p->Output();
            if (!told_aborted)
            {
                // Still playing a while after its server went (which it
                // says when the goodbye comes).
                EXPECT_TRUE(WaitForOutput(*p, "Disconnected from server.", 40)) << p->Output() << p->Errors();
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                EXPECT_TRUE(p->Running()) << p->Output() << p->Errors();
                p->Signal(SIGTERM);
            }
            const process_result_t r = p->Wait(20);
            EXPECT_EQ(r.exit_status, told_aborted ? 255 : 0) << r.out << r.err;
            if (told_aborted)
            {
                // The reason is all it says.
                EXPECT_NE(r.err.find(aborted + "\n"), std::string::npos) << r.out << r.err;
                EXPECT_EQ(r.out.find("Disconnected from server."), std::string::npos) << r.out;
            }
        }
    }
}

// Joins the server at port as the player "leaver" and leaves as soon as
// the game is launched, before it starts. True when it saw the launch.
bool JoinAndLeaveAtLaunch(int port)
{
    FakeNetPlayer leaver(port, "leaver", 4);
    if (!leaver.WaitFor(NET_PACKET_TYPE_LAUNCH, 180))
        return false;
    leaver.Leave();
    return true;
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
        SCOPED_TRACE("a refused map");
        // A dedicated server's refusal: a listen host refuses such a start
        // itself before its server opens.
        const int port = FreeUdpPort();
        TempDir server_dir;
        auto server = StartDedicatedNetServer(port, server_dir);
        ASSERT_TRUE(WaitForPlayers(port, 0));
        auto host = StartPeer("-connect 127.0.0.1:" + Port(port) + " -nodes 2 -warp 33", "hoster");
        ASSERT_TRUE(WaitForPlayers(port, 1));
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), "joiner");
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        server->Signal(SIGKILL);
        server->Wait(10);
        ExpectAbortedWith(*joiner, "Game startup aborted: the server refused the controller's game settings (the "
                                   "episode or map does not exist in this game).");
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
