// Network games that end through a lost or late message (see
// netgame_ends.h).

#include "netgame_ends.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "child_process.h"
#include "engine_script.h"
#include "i_system.h"
#include "i_video.h"
#include "m_argv.h"
#include "net_defs.h"
#include "process.h"
#include "udp_relay.h"
#include "wad_writer.h"
#include "xvfb.h"

namespace
{

constexpr unsigned RELIABLE_REJECTED = NET_RELIABLE_PACKET | NET_PACKET_TYPE_REJECTED;
const std::string NO_MAP02 = "MAP02 is not in the game data";

std::unique_ptr<net_peer_t> StartPeer(const netgame_ends_engine_t &e, const std::string &args,
                                      const std::string &name, const std::string &iwad, int quit_tic,
                                      bool leaves_map01 = true, std::vector<std::string> env = {})
{
    env.push_back("MARL_NET_PLAYER_NAME=" + name);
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

// How often text stands in what the peer printed on both streams.
int Count(const std::string &in, const std::string &text)
{
    int n = 0;
    for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1))
        ++n;
    return n;
}

// Expects a peer told why its game ends to have ended with the reason (or
// a line that begins so) as its fatal error, with nothing that reads as a
// lost link, and not to have played on alone (left behind, or on the next
// map) to its quit tic.
void ExpectEndedWith(const net_peer_t &peer, const std::string &reason)
{
    EXPECT_EQ(peer.result.exit_status, 255) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.err.find(reason), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.out.find("Disconnected from server"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.err.find("recursive call"), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "left on map ").has_value()) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "peer leaves at ").has_value()) << DescribeNetPeer(peer);
}

// Expects a player whose data lacks MAP02 to have ended with the reason as
// its fatal error, not gone on alone (back to the title, or left behind on
// MAP01) to its quit tic.
void ExpectLeftForTheMissingMap(const net_peer_t &peer)
{
    EXPECT_EQ(peer.result.exit_status, 255) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.err.find(NO_MAP02 + "\n"), std::string::npos) << DescribeNetPeer(peer);
    // The reason is all it says.
    EXPECT_EQ(peer.result.out.find("Disconnected from server"), std::string::npos) << DescribeNetPeer(peer);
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

void ExpectAHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo(const netgame_ends_engine_t &e)
{
    TempDir data;
    const std::string small = WithoutMap02(e, data, "nomap02.wad");
    const std::string ended = "Game ended: the controller 'hoster' cannot go on: " + NO_MAP02 + ".";
    const int port = FreeUdpPort();
    TempDir record;
    const std::string demo = record.file("host");
    auto host = StartPeer(e, "-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1 -record " + demo,
                          "hoster", small, 700);
    ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
    UdpRelay relay(port);
    relay.SetRule({RELIABLE_REJECTED, RELAY_TO_CLIENT, 9500, 0, RELAY_TO_CLIENT});
    // Neither reaches its quit tic: the game stands from the map change on.
    auto joiner = StartPeer(e, At(relay.Port()), "joiner", "", 700);
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);

    const relay_counts_t counts = relay.Counts();
    ASSERT_TRUE(counts.fired) << DescribeNetPeer(*joiner);
    EXPECT_TRUE(Holds(counts.trigger, ended));
    EXPECT_GT(counts.dropped[RELAY_TO_CLIENT], 5);
    // Each ends once, with the reason; the host with its demo.
    ExpectEndedWith(*host, ended + "\n");
    EXPECT_EQ(Count(host->result.out + host->result.err, ended), 1) << DescribeNetPeer(*host);
    EXPECT_GT(ReadWholeFile(demo + ".lmp").size(), 64u) << DescribeNetPeer(*host);
    ExpectEndedWith(*joiner, ended + "\n");
    EXPECT_EQ(Count(joiner->result.err, ended), 1) << DescribeNetPeer(*joiner);
}

void ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(const netgame_ends_engine_t &e)
{
    TempDir data;
    const std::string first_wad = WithoutMap02(e, data, "nomap02.wad");
    const std::string joiner_wad = WithoutMap02(e, data, "noted.wad", true);
    const std::string told = "Player 'joiner' left the game: " + NO_MAP02 + ".";
    for (const int delay_ms : {800, 3000})
    {
        for (const bool joiner_late : {true, false})
        {
            SCOPED_TRACE(std::string(joiner_late ? "the controller's word first" : "the joiner's word first") +
                         ", the other " + std::to_string(delay_ms) + " ms late");
            const int port = FreeUdpPort();
            TempDir server_dir;
            auto server = StartDedicatedNetServer(port, server_dir);
            ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
            UdpRelay first_relay(port), joiner_relay(port);
            UdpRelay &late = joiner_late ? joiner_relay : first_relay;
            late.SetRule({RELIABLE_REJECTED, RELAY_TO_SERVER, delay_ms, delay_ms, RELAY_TO_SERVER});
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
}

namespace
{

// An add-on holding MAP02 of the source as it is, or damaged: its first
// sidedef names sector 99, which the map does not have. Both are the same
// in every lump size, so their directory digests are equal.
std::string WriteMap02AddOn(const std::string &source, bool damaged, const std::string &path)
{
    static const char *const map_lumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",    "SSECTORS",
                                            "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR"};
    WadWriter wad(false);
    bool in_map = false;
    for (WadWriter::lump_t lump : ReadWadLumps(source))
    {
        bool map_lump = false;
        for (const char *name : map_lumps)
            map_lump = map_lump || lump.name == name;
        in_map = lump.name == "MAP02" || (in_map && map_lump);
        if (!in_map)
            continue;
        if (damaged && lump.name == "SIDEDEFS" && lump.data.size() >= 30)
        {
            lump.data[28] = 99;
            lump.data[29] = 0;
        }
        wad.Add(lump.name, lump.data);
    }
    return wad.Write(path);
}

}  // namespace

void ExpectARefusedLevelEndsTheGameForEveryPeer(const netgame_ends_engine_t &e)
{
    const std::string refusal = "P_LoadSideDefs: sidedef 0 references a non-existent sector 99";
    const std::string ended = "Game ended: the controller 'hoster' cannot go on: " + refusal;
    for (const bool joiner_damaged : {true, false})
    {
        SCOPED_TRACE(joiner_damaged ? "the same damaged add-on" : "only the host's copy damaged, of equal sizes");
        TempDir host_data, joiner_data;
        const std::string host_addon = WriteMap02AddOn(e.engine.sample_wad, true, host_data.file("addon.wad"));
        const std::string joiner_addon =
            WriteMap02AddOn(e.engine.sample_wad, joiner_damaged, joiner_data.file("addon.wad"));
        const int port = FreeUdpPort();
        auto host = StartPeer(e, "-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1 -file " +
                                     host_addon,
                              "hoster", "", 700);
        ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
        auto joiner = StartPeer(e, At(port) + " -file " + joiner_addon, "joiner", "", 700);
        FinishNetPeer(*host);
        FinishNetPeer(*joiner);

        // Neither copy's digest differs from the other's.
        EXPECT_EQ(joiner->result.out.find("does not match server"), std::string::npos) << DescribeNetPeer(*joiner);
        for (net_peer_t *p : {host.get(), joiner.get()})
        {
            SCOPED_TRACE(p == host.get() ? "host" : "joiner");
            ExpectEndedWith(*p, ended);
            const std::string said = p->result.out + p->result.err;
            EXPECT_EQ(said.find("back to the title"), std::string::npos) << DescribeNetPeer(*p);
            // The refusal is said once, as part of the reason.
            EXPECT_EQ(Count(said, refusal), 1) << DescribeNetPeer(*p);
        }
        // A refusing peer names its own file with its path; the words that
        // came over the network name the host's by its base name only.
        EXPECT_NE(host->result.err.find(host_addon + ")."), std::string::npos) << DescribeNetPeer(*host);
        const std::string joiner_said = joiner->result.out + joiner->result.err;
        EXPECT_EQ(joiner_said.find(host_data.path()), std::string::npos) << DescribeNetPeer(*joiner);
        EXPECT_NE(joiner->result.err.find(joiner_damaged ? joiner_addon + ")." : " in addon.wad)."),
                  std::string::npos)
            << DescribeNetPeer(*joiner);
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

void ExpectAWatcherLeftInTheWaitingRoomKeepsWaiting(const netgame_ends_engine_t &e)
{
    const int port = FreeUdpPort();
    TempDir server_dir;
    auto server = StartDedicatedNetServer(port, server_dir);
    ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
    auto leaver = StartPeer(e, At(port) + " -nodes 3 -warp 1", "leaver", "", 60, false);
    ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
    auto watcher = StartPeer(e, At(port) + " -drone", "watcher", "", 400, false);
    ASSERT_TRUE(WaitForOutput(*watcher->process, "D_InitNetGame: Connected", 240)) << watcher->process->Errors();
    // The waiting data reaches the watcher, then its only player quits.
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    leaver->process->Signal(SIGTERM);
    FinishNetPeer(*leaver);
    EXPECT_EQ(leaver->result.exit_status, 0) << DescribeNetPeer(*leaver);
    ASSERT_TRUE(WaitForNetPlayers(port, 0, 60, server.get()));
    // The server frees the leaver's slot once its goodbye has lingered
    // out, some seconds on: the watcher is still there after that.
    std::this_thread::sleep_for(std::chrono::milliseconds(6500));
    EXPECT_TRUE(watcher->process->Running()) << watcher->process->Output() << watcher->process->Errors();

    auto player = StartPeer(e, At(port) + " -nodes 2 -warp 1", "player", "", 60, false);
    FinishNetPeer(*player);
    FinishNetPeer(*watcher);
    server->Signal(SIGTERM);
    server->Wait(10);

    EXPECT_EQ(player->result.exit_status, 0) << DescribeNetPeer(*player);
    EXPECT_TRUE(PrintedAfter(*player, "peer leaves at ").has_value()) << DescribeNetPeer(*player);
    EXPECT_TRUE(PrintedAfter(*watcher, "in the level").has_value()) << DescribeNetPeer(*watcher);
    EXPECT_EQ(watcher->result.out.find("Disconnected from server"), std::string::npos) << DescribeNetPeer(*watcher);
    EXPECT_EQ(watcher->result.exit_status, 255) << DescribeNetPeer(*watcher);
    EXPECT_NE(watcher->result.err.find("The game ended: the players left.\n"), std::string::npos)
        << DescribeNetPeer(*watcher);
}


namespace
{

constexpr unsigned RELIABLE_ASK_WORD = NET_RELIABLE_PACKET | NET_PACKET_TYPE_ASK_WORD;
// A player's link is taken for lost after this much silence, and a player
// the server does not hear is told so in time to know it to a second or two.
constexpr double LINK_LOSS_S = NET_CONNECTION_TIMEOUT / 1000.0;

using steady = std::chrono::steady_clock;

double SecondsSince(steady::time_point start)
{
    return std::chrono::duration<double>(steady::now() - start).count();
}

// A text to look for in what a peer prints, and when it first stood there
// (seconds from its game's server's question; -1 never).
struct printed_watch_t
{
    net_peer_t *peer;
    std::string text;
    double at = -1;
};

// Watches each game's peers from the moment its first relay fires (the
// server's question passes it) until every text of every game has stood
// there, every watched peer has ended, or timeout_s has passed for each
// game; a game whose question never comes within 240 s is given up.
template <typename game_t>
void WatchPrinted(std::span<game_t> games, int timeout_s)
{
    const steady::time_point begun = steady::now();
    std::vector<steady::time_point> fired(games.size());
    std::vector<bool> asked(games.size());
    for (;;)
    {
        bool waiting = false;
        bool running = false;
        for (size_t i = 0; i < games.size(); ++i)
        {
            game_t &g = games[i];
            if (!asked[i] && g.relays[0]->Counts().fired)
            {
                asked[i] = true;
                fired[i] = steady::now();
            }
            for (printed_watch_t &w : g.watches)
            {
                running = running || w.peer->process->Running();
                if (!asked[i])
                {
                    waiting = waiting || SecondsSince(begun) < 240;
                    continue;
                }
                if (w.at < 0 && w.peer->process->Output().find(w.text) != std::string::npos)
                    w.at = SecondsSince(fired[i]);
                waiting = waiting || (w.at < 0 && SecondsSince(fired[i]) <= timeout_s);
            }
        }
        if (!waiting || !running || AStartStalled())
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

// The link-loss time: an end that hears nothing for it gives the link up.
constexpr int64_t LINK_LOSS_MS = NET_CONNECTION_TIMEOUT;
// What a game may stand beyond it: the goodbye crossing, the server's
// next poll, the players' tic loops going on.
constexpr int64_t STAND_MARGIN_MS = 4000;
// Every loss starts this long into the game and lasts a second longer
// than the link-loss time, so that it is the giving up that ends it.
constexpr int LOSS_AFTER_MS = 2000;
constexpr int LOSS_MS = NET_CONNECTION_TIMEOUT + 1000;
// Tics the players run in all: some hundreds before the loss, as many after.
constexpr int PLAY_TICS = 800;

relay_rule_t LinkLoss(relay_direction_t way)
{
    return {NET_PACKET_TYPE_GAMEDATA, RELAY_TO_CLIENT, LOSS_MS, 0, way, LOSS_AFTER_MS};
}

// Expects a player whose game stood on a lost link to have stood about
// the link-loss time, no longer, and then played to its end.
void ExpectStoodTheLinkLossAtMost(const net_peer_t &peer)
{
    EXPECT_EQ(peer.result.exit_status, 0) << DescribeNetPeer(peer);
    EXPECT_TRUE(PrintedAfter(peer, "peer leaves at ").has_value()) << DescribeNetPeer(peer);
    const int64_t stood = LongestStandMs(peer);
    EXPECT_LE(stood, LINK_LOSS_MS + STAND_MARGIN_MS) << DescribeNetPeer(peer);
    EXPECT_GE(stood, LINK_LOSS_MS - STAND_MARGIN_MS) << DescribeNetPeer(peer);
}

// A game whose server asks a word of its players at the map change, the
// awaited players' link lost from the question on.
struct word_game_t
{
    const char *what;
    bool dedicated;
    relay_direction_t lost;  // the awaited players' link that is lost from the server's question on
    int silent;              // players awaited, each through a relay of its own
    int port = 0;
    std::unique_ptr<TempDir> server_dir = nullptr;
    std::unique_ptr<ChildProcess> server = nullptr;
    std::unique_ptr<net_peer_t> controller = nullptr;
    std::vector<std::unique_ptr<UdpRelay>> relays = {};
    std::vector<std::unique_ptr<net_peer_t>> awaited = {};
    std::vector<printed_watch_t> watches = {};
};

// Starts the game's server and players through their relays (false when
// a start failed, which has been reported).
bool StartWordGame(const netgame_ends_engine_t &e, const std::string &iwad, word_game_t &g)
{
    const char *const names[] = {"other", "third"};
    g.port = FreeUdpPort();
    const std::string nodes = " -nodes " + std::to_string(g.silent + 1) + " -warp 1";
    if (g.dedicated)
    {
        g.server_dir = std::make_unique<TempDir>();
        g.server = StartDedicatedNetServer(g.port, *g.server_dir);
        if (!WaitForNetPlayers(g.port, 0, 240, g.server.get()))
        {
            ADD_FAILURE() << g.what << ": the server did not start";
            return false;
        }
        g.controller = StartPeer(e, At(g.port) + nodes, "ctrl", iwad, 600);
        if (!WaitForNetPlayers(g.port, 1, 240, g.server.get()))
        {
            ADD_FAILURE() << g.what << ": the controller did not join";
            return false;
        }
    }
    else
    {
        g.controller = StartPeer(e, "-privateserver -port " + std::to_string(g.port) + nodes, "ctrl", iwad, 600);
        if (!WaitForNetServer(*g.controller, g.port))
        {
            ADD_FAILURE() << g.what << ": the host did not start\n" << g.controller->process->Errors();
            return false;
        }
    }
    for (int i = 0; i < g.silent; ++i)
    {
        g.relays.push_back(std::make_unique<UdpRelay>(g.port));
        g.relays.back()->SetRule({RELIABLE_ASK_WORD, RELAY_TO_CLIENT, 120000, 0, g.lost});
        g.awaited.push_back(StartPeer(e, At(g.relays.back()->Port()), names[i], "", 700));
        if (i + 1 < g.silent && !WaitForNetPlayers(g.port, i + 2, 240, g.server.get()))
        {
            ADD_FAILURE() << g.what << ": player " << names[i] << " did not join";
            return false;
        }
    }
    // The waiting player names whom it waits for; each awaited player
    // learns that the server does not hear it (or that it does not hear
    // the server), and takes its link for lost within the link-loss time:
    // it then plays on alone.
    g.watches.push_back({g.controller.get(),
                         g.silent == 2 ? "Waiting for 'other' and 'third'" : "Waiting for 'other'"});
    for (auto &peer : g.awaited)
    {
        g.watches.push_back({peer.get(), g.lost == RELAY_TO_SERVER ? "The server does not hear this player: "
                                                                   : "Waiting for the server: "});
        g.watches.push_back({peer.get(), "Disconnected from server.\n"});
    }
    return true;
}

// Runs the games side by side, each timed from its own server's question.
void RunWordGames(const netgame_ends_engine_t &e, const std::string &iwad, std::span<word_game_t> games)
{
    for (word_game_t &g : games)
    {
        if (!StartWordGame(e, iwad, g))
            return;
    }
    WatchPrinted(games, static_cast<int>(LINK_LOSS_S) + 10);

    for (word_game_t &g : games)
    {
        FinishNetPeer(*g.controller);
        for (auto &peer : g.awaited)
            FinishNetPeer(*peer);
        if (g.server)
        {
            g.server->Signal(SIGTERM);
            g.server->Wait(10);
        }
    }
    for (word_game_t &g : games)
    {
        SCOPED_TRACE(g.what);
        for (const printed_watch_t &w : g.watches)
            EXPECT_GE(w.at, 0) << "never printed: " << w.text << "\n" << DescribeNetPeer(*w.peer);
        for (size_t i = 2; i < g.watches.size(); i += 2)
            EXPECT_LE(g.watches[i].at, LINK_LOSS_S + 5) << DescribeNetPeer(*g.watches[i].peer);
        for (auto &relay : g.relays)
            EXPECT_TRUE(relay->Counts().fired);
        for (auto &peer : g.awaited)
        {
            EXPECT_EQ(peer->result.exit_status, 0) << DescribeNetPeer(*peer);
            EXPECT_EQ(PrintedAfter(*peer, "left on map ").value_or(""), "2") << DescribeNetPeer(*peer);
        }
        // However the awaited players' link failed, they are taken for lost
        // within the link-loss time (the server no longer hears them, or
        // they no longer hear it and say goodbye), and then no longer count:
        // the controller goes on with its data.
        ExpectStoodTheLinkLossAtMost(*g.controller);
    }
}

}  // namespace

void ExpectAWaitForAWordSaysWhomAndEndsInTime(const netgame_ends_engine_t &e)
{
    TempDir data;
    const std::string small = WithoutMap02(e, data, "nomap02.wad");
    word_game_t games[] = {
        {"a dedicated server, the awaited player's uplink lost", true, RELAY_TO_SERVER, 1},
        {"a listen host, the awaited player's uplink lost", false, RELAY_TO_SERVER, 1},
        {"a dedicated server, the awaited player's downlink lost", true, RELAY_TO_CLIENT, 1},
        {"a dedicated server, two awaited players' uplinks lost", true, RELAY_TO_SERVER, 2},
    };
    // Each game waits for its word about the link-loss time, so they run
    // side by side; the checking build's engines take about a processor
    // each, and run one game at a time.
    const size_t together = CHECKING_BUILD ? 1 : std::size(games);
    for (size_t first = 0; first < std::size(games); first += together)
        RunWordGames(e, small, std::span<word_game_t>(games + first, std::min(together, std::size(games) - first)));
}

void ExpectTheScreenLivesWhileAWordIsAwaited(const netgame_ends_engine_t &e, int first_display, int last_display)
{
    if (const char *missing = MissingWindowManagerTool())
        GTEST_SKIP() << missing << " is not installed";
    XvfbServer xvfb("1024x768x24", first_display, last_display);
    ASSERT_TRUE(xvfb.running());
    WindowManager wm(xvfb.display());
    ASSERT_TRUE(wm.running());
    // The X tools of this process go to the same display.
    const char *old_display = getenv("DISPLAY");
    const std::string saved_display = old_display != nullptr ? old_display : "";
    setenv("DISPLAY", xvfb.display().c_str(), 1);
    struct restore_t
    {
        std::string value;
        bool had;
        ~restore_t()
        {
            if (had)
                setenv("DISPLAY", value.c_str(), 1);
            else
                unsetenv("DISPLAY");
        }
    } restore{saved_display, old_display != nullptr};

    TempDir data, shots;
    const std::string small = WithoutMap02(e, data, "nomap02.wad");
    const int port = FreeUdpPort();
    TempDir server_dir;
    auto server = StartDedicatedNetServer(port, server_dir);
    ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, server.get()));
    UdpRelay relay(port);
    relay.SetRule({RELIABLE_ASK_WORD, RELAY_TO_CLIENT, 120000, 0, RELAY_TO_SERVER});
    auto controller = StartPeer(e, At(port) + " -nodes 2 -warp 1", "ctrl", small, 3000, true,
                                {"DISPLAY=" + xvfb.display(), "SDL_VIDEODRIVER=x11", "SDL_RENDER_DRIVER=software",
                                 XWINDOW_CHILD_ASAN_OPTIONS});
    ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, server.get()));
    auto other = StartPeer(e, At(relay.Port()), "other", "", 700);
    ASSERT_TRUE(WaitForOutput(*controller->process, "Waiting for 'other'", 240)) << DescribeNetPeer(*controller);
    const steady::time_point waiting = steady::now();

    // A picture of the screen's upper part (the line stands lower down)
    // and of the whole.
    const char *dump = getenv("MARL_NETWAIT_SHOTS");
    int shot_number = 0;
    auto shoot = [&](std::vector<uint8_t> *upper) {
        std::string error;
        const x_shot_t shot = XScreenshot(shots.path(), &error);
        EXPECT_GT(shot.width, 0) << error;
        if (dump != nullptr)
        {
            std::error_code ignored;
            std::filesystem::copy_file(shots.file("root.ppm"),
                                       std::string(dump) + "/shot" + std::to_string(++shot_number) + ".ppm",
                                       std::filesystem::copy_options::overwrite_existing, ignored);
        }
        upper->assign(shot.rgb.begin(), shot.rgb.begin() + static_cast<long>(shot.rgb.size() * 2 / 5));
        return shot.rgb;
    };
    std::vector<uint8_t> upper1, upper2, upper3;
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const std::vector<uint8_t> first = shoot(&upper1);
    std::this_thread::sleep_for(std::chrono::seconds(3));
    const std::vector<uint8_t> second = shoot(&upper2);
    // The count goes down on the line; nothing else moves.
    EXPECT_NE(first, second);
    EXPECT_EQ(upper1, upper2);

    // Escape opens the menu over the waiting screen.
    // The engine's is the only window on this display.
    const std::string window = "xdotool search --sync --onlyvisible --name Marlune windowactivate --sync";
    EXPECT_TRUE(RunXTool(window + " key Escape"));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    shoot(&upper3);
    EXPECT_NE(upper2, upper3);
    EXPECT_TRUE(controller->process->Running()) << DescribeNetPeer(*controller);

    // The quit key and its prompt's "y" end the program at once, as a quit
    // does, long before the wait would end.
    EXPECT_TRUE(RunXTool(window + " key Escape"));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(RunXTool(window + " key F10"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(RunXTool(window + " key y"));
    const process_result_t quit = controller->process->Wait(20);
    const double quit_at = SecondsSince(waiting);
    FinishNetPeer(*other);
    server->Signal(SIGTERM);
    const process_result_t served = server->Wait(10);

    EXPECT_EQ(quit.exit_status, 0) << quit.out << quit.err;
    EXPECT_LT(quit_at, LINK_LOSS_S - 5) << quit.out;
    // The player it waited for, whom the server never heard, plays on alone.
    EXPECT_NE(other->result.out.find("Disconnected from server.\n"), std::string::npos) << DescribeNetPeer(*other);
    EXPECT_FALSE(PrintedAfter(*other, "left on map ").value_or("").empty()) << DescribeNetPeer(*other);
    EXPECT_NE(served.out.find("Client 'other' timed out"), std::string::npos) << served.out;
}

void ExpectAJoinerToldOnScreenThatTheHostQuit(const netgame_ends_engine_t &e)
{
    const int port = FreeUdpPort();
    auto host = StartPeer(e, "-privateserver -port " + std::to_string(port) + " -nodes 2 -warp 1", "hoster", "", 120,
                          false);
    ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
    auto joiner = StartPeer(e, At(port), "joiner", "", 400, false, {"MARL_NET_SHOW_MESSAGES=1"});
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);

    EXPECT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    // The terminal and the screen both say it; the screen has the last word
    // of the tic in which the host's player left.
    EXPECT_NE(joiner->result.out.find("Message from server:\nThe host 'hoster' quit.\n"), std::string::npos)
        << DescribeNetPeer(*joiner);
    const std::string shown = "message: The host 'hoster' quit. You play on alone.\n";
    const size_t at = joiner->result.out.find(shown);
    EXPECT_NE(at, std::string::npos) << DescribeNetPeer(*joiner);
    EXPECT_EQ(joiner->result.out.find("message: ", at + shown.size()), std::string::npos) << DescribeNetPeer(*joiner);
    // It plays on alone to its own end.
    EXPECT_EQ(joiner->result.exit_status, 0) << DescribeNetPeer(*joiner);
    EXPECT_TRUE(PrintedAfter(*joiner, "peer leaves at ").has_value()) << DescribeNetPeer(*joiner);
}

void ExpectALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss(const netgame_ends_engine_t &e)
{
    struct game_t
    {
        const char *what;
        relay_direction_t lost;
        int port = 0;
        std::unique_ptr<net_peer_t> host = nullptr;
        std::unique_ptr<UdpRelay> relay = nullptr;
        std::unique_ptr<net_peer_t> joiner = nullptr;
    } games[] = {{"the host's way lost", RELAY_TO_CLIENT},
                 {"the joiner's way lost", RELAY_TO_SERVER},
                 {"both ways lost", RELAY_BOTH}};
    // The games run side by side: each stands for the link-loss time.
    for (game_t &g : games)
    {
        g.port = FreeUdpPort();
        g.host = StartPeer(e, "-privateserver -port " + std::to_string(g.port) + " -nodes 2 -warp 1",
                           "hoster", "", PLAY_TICS, false);
        ASSERT_TRUE(WaitForNetServer(*g.host, g.port)) << g.what << g.host->process->Errors();
        g.relay = std::make_unique<UdpRelay>(g.port);
        g.relay->SetRule(LinkLoss(g.lost));
        g.joiner = StartPeer(e, At(g.relay->Port()), "joiner", "", PLAY_TICS, false);
    }
    for (game_t &g : games)
    {
        FinishNetPeer(*g.joiner);
        FinishNetPeer(*g.host);
    }
    for (game_t &g : games)
    {
        SCOPED_TRACE(g.what);
        const relay_counts_t counts = g.relay->Counts();
        EXPECT_TRUE(counts.fired);
        EXPECT_EQ(counts.dropped[RELAY_TO_CLIENT] > 0, g.lost != RELAY_TO_SERVER);
        EXPECT_EQ(counts.dropped[RELAY_TO_SERVER] > 0, g.lost != RELAY_TO_CLIENT);
        ExpectStoodTheLinkLossAtMost(*g.host);
        ExpectStoodTheLinkLossAtMost(*g.joiner);
        // The joiner plays on alone once the link is given up.
        EXPECT_NE(g.joiner->result.out.find("Disconnected from server."), std::string::npos)
            << DescribeNetPeer(*g.joiner);
    }
}

void ExpectPlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger(const netgame_ends_engine_t &e)
{
    struct game_t
    {
        const char *what;
        bool third_cut;  // else it quits while the game stands on the second
        int port = 0;
        std::unique_ptr<TempDir> dir = nullptr;
        std::unique_ptr<ChildProcess> server = nullptr;
        std::unique_ptr<UdpRelay> second_relay = nullptr, third_relay = nullptr;
        std::unique_ptr<net_peer_t> first = nullptr, second = nullptr, third = nullptr;
    } games[] = {{"two players cut off at once", true}, {"one cut off, another quitting meanwhile", false}};
    for (game_t &g : games)
    {
        g.port = FreeUdpPort();
        g.dir = std::make_unique<TempDir>();
        g.server = StartDedicatedNetServer(g.port, *g.dir);
        ASSERT_TRUE(WaitForNetPlayers(g.port, 0, 240, g.server.get())) << g.what;
        g.second_relay = std::make_unique<UdpRelay>(g.port);
        g.second_relay->SetRule(LinkLoss(RELAY_TO_CLIENT));
        g.third_relay = std::make_unique<UdpRelay>(g.port);
        if (g.third_cut)
            g.third_relay->SetRule(LinkLoss(RELAY_TO_CLIENT));
        g.first = StartPeer(e, At(g.port) + " -nodes 3 -warp 1", "first", "", PLAY_TICS, false);
        ASSERT_TRUE(WaitForNetPlayers(g.port, 1, 240, g.server.get())) << g.what;
        g.second = StartPeer(e, At(g.second_relay->Port()), "second", "", PLAY_TICS, false);
        ASSERT_TRUE(WaitForNetPlayers(g.port, 2, 240, g.server.get())) << g.what;
        g.third = StartPeer(e, At(g.third_relay->Port()), "third", "", PLAY_TICS, false);
    }
    // The third player of the second game quits some seconds into the
    // second's loss, while the game stands.
    game_t &quitting = games[1];
    for (int i = 0; i < 2400 && !quitting.second_relay->Counts().fired && !AStartStalled(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    std::this_thread::sleep_for(std::chrono::milliseconds(LOSS_AFTER_MS + 8000));
    AskNetPeerToQuit(*quitting.third);
    for (game_t &g : games)
    {
        for (net_peer_t *p : {g.first.get(), g.second.get(), g.third.get()})
            FinishNetPeer(*p);
        g.server->Signal(SIGTERM);
        g.server->Wait(10);
    }
    for (game_t &g : games)
    {
        SCOPED_TRACE(g.what);
        EXPECT_GT(g.second_relay->Counts().dropped[RELAY_TO_CLIENT], 0);
        ExpectStoodTheLinkLossAtMost(*g.first);
        ExpectStoodTheLinkLossAtMost(*g.second);
        if (g.third_cut)
        {
            EXPECT_GT(g.third_relay->Counts().dropped[RELAY_TO_CLIENT], 0);
            ExpectStoodTheLinkLossAtMost(*g.third);
        }
        else
        {
            // It quit while the game stood, long before its last tic.
            EXPECT_EQ(g.third->result.exit_status, 0) << DescribeNetPeer(*g.third);
            EXPECT_LT(std::stoi(PrintedAfter(*g.third, "peer leaves at ").value_or("9999")), PLAY_TICS / 2)
                << DescribeNetPeer(*g.third);
        }
    }
}
