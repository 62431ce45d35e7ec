// Mirel network play between real engine processes over UDP on 127.0.0.1:
// a host (server and player) and joiners of different classes, each a
// headless marl-mirel run of this program with scripted input that walks,
// turns, fires, looks up and down (by the look step and by the mouse
// look, which only the local view may follow in a network game) and jumps.
// Every peer writes the world checksum of every tic it runs; they must all
// agree, with three players and with eight. Bad input from a peer (a
// class outside the three, a save into the live game's slot) and refused
// settings end nobody's game; a game the first map cannot hold is refused
// before it starts, and a joiner whose data lacks the first map ends the
// start for everyone with the reason; a host whose data lacks the next map
// ends the game for everyone; once a dedicated server's first controller
// has left, the players still there decide. Every player plays the host's
// time limit. A player who records while another leaves ends the demo
// and plays on with the others, and so do a death and a map left with
// "-nodemoextend" and a move no demo can hold (alone, the program ends
// with the demo). A warp no map can answer is refused before anything
// connects. A quit signal leaves a start another player holds; the other
// engine's server switches are refused.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "d_display.h"
#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "mirel_checksum.h"
#include "mirel_wad.h"
#include "mn_menu.h"
#include "netgame_peers.h"
#include "p_game.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "wad_writer.h"

namespace
{

constexpr netgame_engine_t MIREL = {"MirelNetGameChild.Peer", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
                                    false};

// ---- Child side: one peer ----

// Input that differs by player and changes every few tics, with looking
// up and down and jumping.
void ScriptedInput(ticcmd_t *cmd, int player, int tic)
{
    const uint32_t h = NetPeerInput(cmd, player, tic, lowres_turn != 0);
    // Look up for a while, then down: by the step, and by the mouse look
    // with a different amount on every peer.
    const int look = (tic / 40) % 2 == 0 ? 2 : 14;  // +2, then -2
    cmd->lookfly = static_cast<uint8_t>(look);
    // A recording carries no mouse look (the game's own builder folds it
    // into the look step), which a player alone would run.
    cmd->lookdir = demorecording ? 0 : static_cast<int32_t>((h >> 17) & 7) - 3;
    if (tic % 150 == 75 + player)
        cmd->arti = AFLAG_JUMP;
}

[[noreturn]] void RunPeer()
{
    const bool save_special = getenv("MARL_NET_SAVE_LIVE_SLOT") != nullptr;
    script_build_hook = [save_special](ticcmd_t *cmd, int maketic) {
        ScriptedInput(cmd, consoleplayer, maketic);
        // Every 100 tics, a save into slot 6, the live game's own.
        if (save_special && maketic % 100 == 50)
            cmd->buttons = BT_SPECIAL | BTS_SAVEGAME | (6 << BTS_SAVESHIFT);
    };
    // Every peer leaves the map for MAP02 (or the map of MARL_NET_EXIT_TO,
    // -1 for the game's end) after the same tic, as when a player crosses
    // an exit line.
    const char *exit_at = getenv("MARL_NET_EXIT_AT");
    const int exit_tic = exit_at != nullptr ? atoi(exit_at) : -1;
    const char *exit_to = getenv("MARL_NET_EXIT_TO");
    const int exit_map = exit_to != nullptr ? atoi(exit_to) : 2;
    // And MARL_NET_KILL="TIC PLAYER" (0-based) kills that player after
    // that tic, as a monster's blow would.
    int kill_tic = -1;
    int kill_player = -1;
    if (const char *kill = getenv("MARL_NET_KILL"))
        std::istringstream(kill) >> kill_tic >> kill_player;
    // From the first tic in the level on (players who reach an exit go on
    // through the screens between levels and the next map).
    script_after_tic_hook = [exit_tic, exit_map, kill_tic, kill_player] {
        static bool started;
        // The deathmatch clock as the first tic in the level left it.
        if (!started && gamestate == GS_LEVEL)
            printf("time limit at tic %d: %d tics\n", gametic, TimerGame);
        started = started || gamestate == GS_LEVEL;
        if (started)
            NetPeerRecord(gametic, MirelWorldChecksum() ^ static_cast<uint64_t>(gamestate));
        if (gametic == exit_tic)
            G_Completed(exit_map, exit_map == -1 ? -1 : 0);
        if (gametic == kill_tic && players[kill_player].mo != nullptr)
            P_DamageMobj(players[kill_player].mo, nullptr, nullptr, 10000);
    };

    // A demo played to its end quits before the leaving step.
    NetPeerKeepChecksumsAtQuit();

    std::vector<script_step_t> steps;
    steps.push_back({"in the level", [] { return gamestate == GS_LEVEL; },
                     [] {
                         printf("classes:");
                         for (int i = 0; i < MAXPLAYERS; ++i)
                             if (playeringame[i])
                                 printf(" %d", static_cast<int>(players[i].player_class));
                         printf("\n");
                     },
                     1});
    // The way to the quit tic in stretches of 300 tics, so that a slow
    // build's long game is not taken for a step that never comes.
    for (int tic = 300; tic + 10 < NetPeerQuitTic(); tic += 300)
        steps.push_back({"tic " + std::to_string(tic), [tic] { return gametic >= tic; }, nullptr, 1});
    steps.push_back({"leaving", [] { return gametic + 10 >= NetPeerQuitTic(); },
                     [] { printf("left on map %d\n", static_cast<int>(gamemap)); }, 1});
    steps.push_back(NetPeerLeaveStep());
    const char *name = getenv("MARL_NET_PLAYER_NAME");
    RunEngineScript(NetPeerArgs(), steps,
                    name != nullptr ? std::string("player_name \"") + name + "\"\n" : std::string());
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartPeer(const std::string &args, int quit_tic, std::vector<std::string> env = {})
{
    return StartNetPeer(MIREL, args, quit_tic, std::move(env));
}

// The classes of the players in the game as a peer printed them ("012").
std::string Classes(const net_peer_t &peer)
{
    std::string classes;
    for (char c : PrintedAfter(peer, "classes:").value_or(""))
        if (c != ' ')
            classes += c;
    return classes;
}

std::string Port(int port)
{
    return std::to_string(port);
}

TEST(MirelNetGameChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

// Three classes in one game: everyone sees the others' classes, and every
// peer's world stays the same as the host's through 3000 tics of walking,
// firing, jumping and looking up and down.
TEST(MirelNetGame, ThreeClassesStayInStep)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 3000;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1 -skill 3 -class 0",
                          TICS + 70);
    auto cleric = StartPeer("-connect 127.0.0.1:" + Port(port) + " -class 1", TICS);
    auto mage = StartPeer("-connect 127.0.0.1:" + Port(port) + " -class 2", TICS);
    FinishNetPeer(*host);
    FinishNetPeer(*cleric);
    FinishNetPeer(*mage);

    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    const std::string host_classes = Classes(*host);
    std::string sorted = host_classes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "012") << DescribeNetPeer(*host);  // the joiners' order is theirs
    for (net_peer_t *p : {cleric.get(), mage.get()})
    {
        ASSERT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
        EXPECT_EQ(Classes(*p), host_classes) << DescribeNetPeer(*p);
        EXPECT_EQ(p->result.out.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
    }
    EXPECT_NE(cleric->result.out.find("D_InitNetGame: Connected to 127.0.0.1:"), std::string::npos);
    ExpectSameWorld(*host, *cleric, TICS, TICS - 5);
    ExpectSameWorld(*host, *mage, TICS, TICS - 5);
}

// A peer that keeps asking to save into the live game's slot saves
// nothing and the game runs on alike for both. (A class outside the three
// on the command line is refused at start-up, before any network.)
TEST(MirelNetGame, LiveSlotSaveChangesNothing)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 700;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 1", TICS + 70,
                          {"MARL_NET_SAVE_LIVE_SLOT=1"});
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port) + " -class 2", TICS);
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);

    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    ASSERT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
    EXPECT_EQ(Classes(*joiner), "02") << DescribeNetPeer(*joiner);
    EXPECT_EQ(Classes(*host), "02") << DescribeNetPeer(*host);
    ExpectSameWorld(*host, *joiner, TICS, TICS - 5);
    for (net_peer_t *p : {host.get(), joiner.get()})
    {
        const std::filesystem::path saves = p->dir->file("saves");
        int files = 0;
        if (std::filesystem::exists(saves))
            for (const auto &entry : std::filesystem::recursive_directory_iterator(saves))
                files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 0) << DescribeNetPeer(*p);
    }
}

// A map for eight players (MAP01: a room with the starts of players 1 to 8
// and eight deathmatch starts) and one that holds a single player (MAP02:
// one start of each kind), added to the sample by "-file".
std::string EightPlayerWad(const TempDir &dir)
{
    mirel_plan_t full;
    full.rooms.push_back({0, 0, 768, 768, 0, 128, "FLOOR1", "CEIL1", 176, 0, 0, "MWALL1"});
    for (int i = 0; i < 8; ++i)
    {
        mirel_thing_t start;
        start.x = static_cast<int16_t>(96 + (i % 4) * 160);
        start.y = static_cast<int16_t>(i < 4 ? 96 : 288);
        start.angle = 90;
        start.type = static_cast<int16_t>(i < 4 ? i + 1 : 9100 + i - 4);
        full.things.push_back(start);
        mirel_thing_t spot = start;
        spot.y = static_cast<int16_t>(start.y + 384);
        spot.type = 11;
        full.things.push_back(spot);
    }
    mirel_plan_t single = full;
    single.things.resize(2);  // player 1's start and one deathmatch start

    WadWriter wad;
    AddMirelMap(wad, "MAP01", BuildMirelMap(full));
    AddMirelMap(wad, "MAP02", BuildMirelMap(single));
    return wad.Write(dir.file("eight.wad"));
}

// Eight players in one game, co-operative and deathmatch: players 5 to 8
// come from their own starts, every peer sees all eight, and every world
// stays the same as the host's.
TEST(MirelNetGame, EightPlayersStayInStep)
{
    TempDir data;
    const std::string wad = EightPlayerWad(data);
    constexpr int TICS = 350;
    for (const char *mode : {"", "-deathmatch"})
    {
        SCOPED_TRACE(*mode != '\0' ? mode : "co-operative");
        const int port = FreeUdpPort();
        std::vector<std::unique_ptr<net_peer_t>> peers;
        peers.push_back(StartPeer("-privateserver -port " + Port(port) + " -nodes 8 -warp 1 -skill 2 -class 0 " +
                                      mode + " -file " + wad,
                                  TICS + 70));
        // A joiner gives up when no server answers within seconds: the
        // joiners start once the host's server answers.
        ASSERT_TRUE(WaitForNetServer(*peers[0], port)) << peers[0]->process->Errors();
        for (int i = 1; i < 8; ++i)
            peers.push_back(StartPeer("-connect 127.0.0.1:" + Port(port) + " -class " + std::to_string(i % 3) +
                                          " -file " + wad,
                                      TICS));
        for (auto &p : peers)
            FinishNetPeer(*p);

        for (auto &p : peers)
        {
            ASSERT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
            EXPECT_EQ(Classes(*p).size(), 8u) << DescribeNetPeer(*p);
            EXPECT_EQ(p->result.out.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
        }
        for (size_t i = 1; i < peers.size(); ++i)
            ExpectSameWorld(*peers[0], *peers[i], TICS, TICS - 5);
    }
}

// A game the first map cannot hold is refused by the server before the
// launch, with the reason on every peer, instead of every peer stopping
// when the level loads.
TEST(MirelNetGame, ServerRefusesGameTheMapCannotHold)
{
    TempDir data;
    const std::string wad = EightPlayerWad(data);
    struct refusal_case_t
    {
        const char *mode;
        const char *reason;
    };
    for (const refusal_case_t &c : {refusal_case_t{"", "MAP02 has no start for player 2 of 2"},
                                    refusal_case_t{"-deathmatch", "MAP02 has 1 deathmatch starts for 2 players"}})
    {
        SCOPED_TRACE(c.reason);
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 2 " + c.mode + " -file " + wad,
                              200);
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port) + " -file " + wad, 200);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        for (net_peer_t *p : {host.get(), joiner.get()})
        {
            EXPECT_NE(p->result.exit_status, 0) << DescribeNetPeer(*p);
            EXPECT_NE(p->result.err.find(c.reason), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_EQ(p->result.out.find("P_LoadThings"), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_FALSE(PrintedAfter(*p, "classes:").has_value()) << DescribeNetPeer(*p);
        }
        // The joiner is told; the host says it once, as its fatal error.
        EXPECT_NE(joiner->result.out.find("Message from server:\nGame startup aborted: the server refused the "
                                          "controller's game settings (" +
                                          std::string(c.reason)),
                  std::string::npos)
            << DescribeNetPeer(*joiner);
        const std::string both = host->result.out + host->result.err;
        EXPECT_EQ(both.find(c.reason), both.rfind(c.reason)) << DescribeNetPeer(*host);
    }
}

// The Mirel sample without MAP02.
std::string SampleWithoutMap02(const TempDir &dir)
{
    return WriteWadWithoutMap(MARL_MIREL_SAMPLE_WAD, "MAP02", dir.file("nomap02.wad"));
}

// The host starts on MAP02, which the joiner's data lacks: the joiner
// refuses the start once the server starts it, and every peer ends with
// the reason naming the player, instead of the host playing on alone.
TEST(MirelNetGame, AJoinerWithoutTheFirstMapAbortsTheStartForAll)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string reason = "Game startup aborted: player 'lacker' cannot start the game: MAP02 is missing.";
    const int port = FreeUdpPort();
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 2", 200,
                          {"MARL_NET_PLAYER_NAME=hoster"});
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), 200,
                            {"MARL_NET_PLAYER_NAME=lacker", std::string(SCRIPT_IWAD_VARIABLE) + "=" + small});
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);
    for (net_peer_t *p : {host.get(), joiner.get()})
    {
        EXPECT_EQ(p->result.exit_status, 255) << DescribeNetPeer(*p);
        EXPECT_NE(p->result.out.find(reason), std::string::npos) << DescribeNetPeer(*p);
        // The fatal error, which the message box shows, carries it too.
        EXPECT_NE(p->result.err.find(reason + "\n"), std::string::npos) << DescribeNetPeer(*p);
    }
    EXPECT_NE(joiner->result.out.find("Your WAD files:\n  nomap02.wad\n"), std::string::npos)
        << DescribeNetPeer(*joiner);
}

// Three players leave MAP01 together for MAP02, which one player's data
// lacks: that player says so and leaves, and the others are told who left
// and why and play on together in step.
TEST(MirelNetGame, APlayerWithoutTheNextMapLeavesAndTheOthersPlayOn)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string told = "Player 'lacker' left the game: MAP02 is not in the game data.";
    constexpr int TICS = 400;
    const int port = FreeUdpPort();
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1", TICS + 70,
                          {"MARL_NET_PLAYER_NAME=hoster", "MARL_NET_EXIT_AT=60"});
    ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), TICS,
                            {"MARL_NET_PLAYER_NAME=joiner", "MARL_NET_EXIT_AT=60"});
    auto lacker = StartPeer("-connect 127.0.0.1:" + Port(port), TICS,
                            {"MARL_NET_PLAYER_NAME=lacker", "MARL_NET_EXIT_AT=60",
                             std::string(SCRIPT_IWAD_VARIABLE) + "=" + small});
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);
    FinishNetPeer(*lacker);

    EXPECT_EQ(lacker->result.exit_status, 255) << DescribeNetPeer(*lacker);
    EXPECT_NE(lacker->result.err.find("MAP02 is not in the game data\n"), std::string::npos)
        << DescribeNetPeer(*lacker);
    for (net_peer_t *p : {host.get(), joiner.get(), lacker.get()})
        EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    ASSERT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
    EXPECT_NE(host->result.out.find(told + "\n"), std::string::npos) << DescribeNetPeer(*host);
    EXPECT_NE(joiner->result.out.find("Message from server:\n" + told + "\n"), std::string::npos)
        << DescribeNetPeer(*joiner);
    ExpectSameWorld(*host, *joiner, TICS, TICS - 5);
    for (net_peer_t *p : {host.get(), joiner.get()})
        EXPECT_EQ(PrintedAfter(*p, "left on map ").value_or(""), "2") << DescribeNetPeer(*p);
}

// Three players leave MAP01 together for MAP02. When the host's data lacks
// it and the joiners' holds it, the game cannot go on: it ends for every
// player with one reason naming the map and the host, instead of the host
// freezing and the joiners playing on untold. When every player's data
// lacks it alike, they all stay on MAP01 together, in step.
TEST(MirelNetGame, AHostWithoutTheNextMapEndsTheGameForAll)
{
    TempDir data;
    const std::string small = SampleWithoutMap02(data);
    const std::string ended = "Game ended: the controller 'hoster' cannot go on: MAP02 is not in the game data.";
    constexpr int TICS = 400;
    for (const bool joiners_lack : {false, true})
    {
        SCOPED_TRACE(joiners_lack ? "every player lacks it" : "the host lacks it");
        const std::string lacking = std::string(SCRIPT_IWAD_VARIABLE) + "=" + small;
        std::vector<std::string> joiner_env = {"MARL_NET_EXIT_AT=60"};
        if (joiners_lack)
            joiner_env.push_back(lacking);
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1", TICS + 70,
                              {"MARL_NET_PLAYER_NAME=hoster", "MARL_NET_EXIT_AT=60", lacking});
        ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), TICS, joiner_env);
        auto other = StartPeer("-connect 127.0.0.1:" + Port(port), TICS, joiner_env);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        FinishNetPeer(*other);

        for (net_peer_t *p : {host.get(), joiner.get(), other.get()})
        {
            EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
            if (joiners_lack)
            {
                EXPECT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
                EXPECT_EQ(PrintedAfter(*p, "left on map ").value_or(""), "1") << DescribeNetPeer(*p);
                continue;
            }
            EXPECT_EQ(p->result.exit_status, 255) << DescribeNetPeer(*p);
            EXPECT_NE(p->result.err.find(ended + "\n"), std::string::npos) << DescribeNetPeer(*p);
            // Said once, as its fatal error.
            EXPECT_EQ(p->result.out.find(ended), std::string::npos) << DescribeNetPeer(*p);
            EXPECT_FALSE(PrintedAfter(*p, "left on map ").has_value()) << DescribeNetPeer(*p);
        }
        if (joiners_lack)
        {
            ExpectSameWorld(*host, *joiner, TICS, TICS - 5);
            ExpectSameWorld(*host, *other, TICS, TICS - 5);
        }
    }
}

// A dedicated server (the other engine's program: the server is the same
// for both) with a game of Mirel players: once the first controller has
// left, the players still connected decide what the next map's absence
// means. The lacking player's data is the departed controller's and the
// new controller's holds the map: the lacking player leaves with its
// reason and the others are told and travel on, instead of it staying
// alone on MAP01.
TEST(MirelNetGame, AfterTheControllerLeavesThePlayersStillThereDecide)
{
    TempDir data, server_dir;
    const std::string small = SampleWithoutMap02(data);
    const std::string lacking = std::string(SCRIPT_IWAD_VARIABLE) + "=" + small;
    const std::string told = "Player 'lacker' left the game: MAP02 is not in the game data.";
    constexpr int TICS = 400;
    const int port = FreeUdpPort();
    auto server = StartDedicatedNetServer(port, server_dir);
    ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
    const std::string at = "-connect 127.0.0.1:" + Port(port);
    auto first =
        StartPeer(at + " -nodes 3 -warp 1", 30, {"MARL_NET_PLAYER_NAME=first", "MARL_NET_EXIT_AT=60", lacking});
    ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
    auto joiner = StartPeer(at, TICS, {"MARL_NET_PLAYER_NAME=joiner", "MARL_NET_EXIT_AT=60"});
    ASSERT_TRUE(WaitForNetPlayers(port, 2, 240, server.get()));
    auto lacker = StartPeer(at, TICS, {"MARL_NET_PLAYER_NAME=lacker", "MARL_NET_EXIT_AT=60", lacking});
    FinishNetPeer(*first);
    FinishNetPeer(*joiner);
    FinishNetPeer(*lacker);
    server->Signal(SIGTERM);
    const process_result_t served = server->Wait(10);

    EXPECT_NE(served.out.find(told + "\n"), std::string::npos) << served.out;
    EXPECT_EQ(first->result.exit_status, 0) << DescribeNetPeer(*first);
    EXPECT_EQ(lacker->result.exit_status, 255) << DescribeNetPeer(*lacker);
    EXPECT_NE(lacker->result.err.find("MAP02 is not in the game data\n"), std::string::npos)
        << DescribeNetPeer(*lacker);
    EXPECT_FALSE(PrintedAfter(*lacker, "left on map ").has_value()) << DescribeNetPeer(*lacker);
    EXPECT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
    EXPECT_NE(joiner->result.out.find("Message from server:\n" + told + "\n"), std::string::npos)
        << DescribeNetPeer(*joiner);
    EXPECT_EQ(PrintedAfter(*joiner, "left on map ").value_or(""), "2") << DescribeNetPeer(*joiner);
    for (net_peer_t *p : {first.get(), joiner.get(), lacker.get()})
        EXPECT_EQ(p->result.err.find("consistency failure"), std::string::npos) << DescribeNetPeer(*p);
}

// Every player of a deathmatch plays the controller's time limit, carried
// by the settings every player receives: a joiner without "-timer" gets
// the host's, and a joiner's own is ignored, as its other game switches
// are.
TEST(MirelNetGame, EveryPlayerPlaysTheHostsTimeLimit)
{
    TempDir data;
    const std::string wad = EightPlayerWad(data);
    struct timer_case_t
    {
        const char *host;
        const char *joiner;
        int minutes;
    };
    for (const timer_case_t &c : {timer_case_t{"-timer 1", "", 1}, timer_case_t{"", "-timer 1", 0},
                                  timer_case_t{"-timer 2", "-timer 5", 2}})
    {
        SCOPED_TRACE(std::string("host '") + c.host + "', joiner '" + c.joiner + "'");
        const int port = FreeUdpPort();
        auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 1 -deathmatch " + c.host +
                                  " -file " + wad,
                              60);
        ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
        auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port) + " " + c.joiner + " -file " + wad, 40);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);
        ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
        ASSERT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
        const std::string hosts = PrintedAfter(*host, "time limit at tic ").value_or("none");
        EXPECT_EQ(PrintedAfter(*joiner, "time limit at tic ").value_or("none"), hosts);
        int tic = -1;
        int tics = -1;
        ASSERT_EQ(sscanf(hosts.c_str(), "%d: %d tics", &tic, &tics), 2) << hosts;
        // The tic that printed it has counted down once.
        EXPECT_EQ(tics, c.minutes == 0 ? 0 : c.minutes * 35 * 60 - (tic + 1)) << hosts;
        for (net_peer_t *p : {host.get(), joiner.get()})
            EXPECT_EQ(p->result.out.find("Levels will end after 1 minute.") != std::string::npos, c.minutes == 1)
                << DescribeNetPeer(*p);
    }
}

// A warp number the game data has no map for would start everyone on the
// first map; in a network game, of one player too, it ends the start with
// the reason instead, and the host says nothing of a player leaving.
TEST(MirelNetGame, AWarpToNoMapIsRefused)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort()), "-warp", "40"},
             {"-solo-net", "-warp", "40"}})
    {
        SCOPED_TRACE(args[0]);
        const std::string refusal = "-WARP 40: no such map in the game data";
        const process_result_t r = RunEngineAlone(MIREL, args, refusal);
        if (r.stalled)
            return;  // reported
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("Invalid map number"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Game startup aborted"), std::string::npos) << r.out;
    }
}

// A host that refuses its own warp tells a joiner why its start ends.
TEST(MirelNetGame, AHostsRefusedWarpReachesTheJoiner)
{
    const int port = FreeUdpPort();
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 40", 200,
                          {"MARL_NET_PLAYER_NAME=hoster"});
    ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), 200, {"MARL_NET_PLAYER_NAME=joiner"});
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);
    const std::string reason = "Game startup aborted: the host 'hoster' quit (-WARP 40: no such map in the game data).";
    EXPECT_EQ(host->result.exit_status, 255) << DescribeNetPeer(*host);
    EXPECT_EQ(host->result.out.find("Game startup aborted because"), std::string::npos) << DescribeNetPeer(*host);
    EXPECT_EQ(joiner->result.exit_status, 255) << DescribeNetPeer(*joiner);
    EXPECT_NE(joiner->result.out.find("Message from server:\n" + reason + "\n"), std::string::npos)
        << DescribeNetPeer(*joiner);
    EXPECT_NE(joiner->result.err.find(reason + "\n"), std::string::npos) << DescribeNetPeer(*joiner);
}

// A host's warp that no map can answer (text that is no number, a number
// below 1) is refused before its server opens, not at the launch after
// players have joined; so is a joiner's, before it connects.
TEST(MirelNetGame, AWarpNoMapCanAnswerIsRefusedBeforeAnyoneJoins)
{
    const std::string port = std::to_string(FreeUdpPort());
    struct warp_case_t
    {
        std::vector<std::string> args;
        std::string message;
    };
    const warp_case_t cases[] = {
        {{"-privateserver", "-port", port, "-warp", "xyz"}, "-warp xyz: not a whole number"},
        {{"-privateserver", "-port", port, "-warp", "0"}, "-WARP 0: no such map in the game data"},
        {{"-privateserver", "-port", port, "-warp", "-3"}, "-WARP -3: no such map in the game data"},
        {{"-connect", "127.0.0.1:" + port, "-warp", "0"}, "-WARP 0: no such map in the game data"},
    };
    for (const warp_case_t &c : cases)
    {
        SCOPED_TRACE(c.message);
        ExpectRefusedBeforeConnecting(MIREL, c.args, c.message);
    }
}

TEST(MirelNetGame, ARecordingEndsAsAPlayerLeavesAndTheGameGoesOn)
{
    ExpectRecordingEndsLetTheGameGoOn(MIREL, DepartureRecordingEnds());
}

// With "-nodemoextend" a death and a map left (the last map too) end a
// demo, as they end classic demos, and so does a command that no demo can
// hold: in a network game only the recording ends and everyone plays on;
// alone, the program ends with the demo.
TEST(MirelNetGame, EveryOtherEndOfARecordingLetsTheGameGoOn)
{
    std::vector<recording_end_case_t> cases(5);
    cases[0].what = "a player dies while the host records";
    cases[0].env = {"MARL_NET_KILL=250 1"};
    cases[0].cause = "player 2 died";
    cases[1].what = "the map is left while a joiner records";
    cases[1].recorder = 1;
    cases[1].env = {"MARL_NET_EXIT_AT=250"};
    cases[1].cause = "the map was left";
    cases[2].what = "the last map is left while a player of a dedicated server records";
    cases[2].dedicated = true;
    cases[2].env = {"MARL_NET_EXIT_AT=250", "MARL_NET_EXIT_TO=-1"};
    cases[2].cause = "the last map was left";
    cases[3].what = "a player moves as no demo can hold while the host records";
    cases[3].env = {"MARL_NET_MARKER_MOVE=250 2"};
    cases[3].cause = "player 3 made a move that no demo can hold";
    cases[4].what = "the player who records alone dies";
    cases[4].alone = true;
    cases[4].env = {"MARL_NET_KILL=250 0"};
    for (recording_end_case_t &c : cases)
    {
        c.recorder_args = "-nodemoextend";
        c.at = 250;
    }
    ExpectRecordingEndsLetTheGameGoOn(MIREL, cases);
}

TEST(MirelNetGame, AQuitSignalLeavesAHeldStartAtOnce)
{
    ExpectQuitSignalLeavesTheHeldStart(MIREL);
}

TEST(MirelNetGame, AQuitSignalLeavesAConnectAttemptAtOnce)
{
    ExpectQuitSignalLeavesAConnectAttempt(MIREL);
}

TEST(MirelNetGame, NetworkSwitchesThatCannotBeUsedAreRefusedAtOnce)
{
    ExpectNetSwitchesRefused(MIREL);
}

// Server queries, searches and the dedicated server belong to the other
// engine: asked of this one, they end the start with a line that says so.
TEST(MirelNetGame, TheOtherEnginesServerSwitchesAreRefused)
{
    for (const std::vector<std::string> &args : std::vector<std::vector<std::string>>{
             {"-query", "127.0.0.1"}, {"-search"}, {"-localsearch"}, {"-dedicated"}})
    {
        const std::string refusal = args[0] + " is a switch of marl-zarn";
        const process_result_t r = RunEngineAlone(MIREL, args, refusal);
        if (r.stalled)
            return;  // reported
        EXPECT_EQ(r.exit_status, 255) << args[0] << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("W_Init"), std::string::npos) << r.out;
    }
}

}  // namespace

// ---- A chat line under the menu ----

namespace
{

constexpr netgame_engine_t MIREL_CHAT = {"MirelNetGameChild.ChatPeer", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
                                         MIREL.net_log};
constexpr int CHAT_QUIT_TIC = 700;

bool ChatArrived()
{
    const player_t &p = players[consoleplayer];
    return strstr(p.message, "HI THERE") != nullptr && p.message_tics > 0;
}

int chat_arrived_at;

// The host types a line to everyone; the joiner has the main menu open
// when it arrives, keeps it open for three seconds, then closes it.
// The chat line's time left after the first tic with the menu closed.
int first_tic_left = -1;

[[noreturn]] void RunChatPeer(bool host)
{
    // The players stand still: a pickup's message would take the chat
    // line's place on the message line.
    script_build_hook = nullptr;
    std::vector<script_step_t> steps = {
        {"in the level", [] { return gamestate == GS_LEVEL && gametic >= 70; }, nullptr, 1},
    };
    if (host)
    {
        steps.push_back({"the chat key", [] { return gametic >= 200; }, [] { PostKey('t', 't'); }, 2});
        for (const script_step_t &step : TypeText("hi there"))
            steps.push_back(step);
        steps.push_back({"sent", nullptr, [] { PostKey(KEY_ENTER); }, 2});
    }
    else
    {
        steps.push_back({"the main menu opens", [] { return gametic >= 120; }, [] { PostKey(KEY_ESCAPE); }, 2});
        steps.push_back({"the line arrives under it", ChatArrived, [] {
                             SCRIPT_CHECK(MenuActive);
                             SCRIPT_CHECK(!D_MessageLineShown());
                             chat_arrived_at = gametic;
                         }, 1});
        steps.push_back({"three seconds on", [] { return gametic >= chat_arrived_at + 105; }, [] {
                             SCRIPT_CHECK(MenuActive);
                             printf("under the menu: %d tics left\n", players[consoleplayer].message_tics);
                             PostKey(KEY_ESCAPE);
                             // What the line has left once the first tic with
                             // the menu closed has run (how many tics run in
                             // the next built ones depends on the machine's
                             // load and the other peer).
                             script_after_tic_hook = [] {
                                 if (!MenuActive && first_tic_left < 0)
                                     first_tic_left = players[consoleplayer].message_tics;
                             };
                         }, 3});
        steps.push_back({"the menu closed and a tic run", [] { return first_tic_left >= 0; }, [] {
                             SCRIPT_CHECK(!MenuActive);
                             SCRIPT_CHECK(ChatArrived());
                             SCRIPT_CHECK(D_MessageLineShown());
                             printf("after the menu's first tic: %d tics left\n", first_tic_left);
                         }, 1});
    }
    steps.push_back(NetPeerLeaveStep());
    RunEngineScript(NetPeerArgs(), steps);
}

}  // namespace

TEST(MirelNetGameChild, ChatPeer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the chat game below";
    RunChatPeer(getenv("MARL_CHAT_HOST") != nullptr);
}

// A chat line that arrives while the main menu is open waits, hidden, with
// its full time, and is read in full once the menu closes.
TEST(MirelNetGame, AChatLineThatComesUnderTheMenuShowsInFullAfterIt)
{
    const int port = FreeUdpPort();
    auto host = StartNetPeer(MIREL_CHAT, "-privateserver -port " + Port(port) + " -nodes 2 -warp 1 -skill 2",
                             CHAT_QUIT_TIC + 35, {"MARL_CHAT_HOST=1"});
    auto joiner = StartNetPeer(MIREL_CHAT, "-connect 127.0.0.1:" + Port(port), CHAT_QUIT_TIC);
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);
    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    ASSERT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
    EXPECT_EQ(host->result.out.find("check failed"), std::string::npos) << DescribeNetPeer(*host);
    EXPECT_EQ(joiner->result.out.find("check failed"), std::string::npos) << DescribeNetPeer(*joiner);
    EXPECT_EQ(PrintedAfter(*joiner, "under the menu: "), "140 tics left") << DescribeNetPeer(*joiner);
    // The first tic the line is shown in takes the first of its 140.
    EXPECT_EQ(PrintedAfter(*joiner, "after the menu's first tic: "), "139 tics left") << DescribeNetPeer(*joiner);
}
