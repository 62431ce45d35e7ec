// Network play between real engine processes over UDP on 127.0.0.1: a
// host (server and player) and joiners, or a dedicated server and its
// players, each a headless marl-zarn run of this program with scripted
// input. Every peer writes the world checksum of every tic it runs; they
// must all agree, also when one peer loses and delays packets, when a
// player leaves mid-game (also while another records a demo, which ends
// there and plays back that game, as it does at a move no demo can hold
// and a full recording buffer), and with a watching drone. A fifth player is
// turned away. A start that cannot go ahead (a player leaving between the
// launch and the start, settings or a first map the host refuses) ends on
// every peer with the reason, and nobody plays. A joiner's window is open
// before the start; a quit signal leaves a start another player holds; a
// host quitting as its players leave waits for none of them; a port that
// is no port is refused.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

#include "child_process.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_video.h"
#include "m_menu.h"
#include "net_client.h"
#include "net_io.h"
#include "net_packet.h"
#include "net_sdl.h"
#include "netgame_peers.h"
#include "process.h"
#include "world_checksum.h"

namespace
{

constexpr netgame_engine_t ZARN = {"NetGameChild.Peer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, true};

// ---- Child side: one peer ----

// A transport that loses and holds back some of what this peer sends and
// receives, on a fixed pseudo-random course.
net_module_t udp;
uint32_t rng = 12345;
struct held_t
{
    net_addr_t *addr;
    net_packet_t *packet;
    int release;
};
std::deque<held_t> held;
int sends;

unsigned Roll()
{
    rng = rng * 1103515245u + 12345u;
    return (rng >> 16) % 100;
}

void LossySend(net_addr_t *addr, net_packet_t *packet)
{
    ++sends;
    while (!held.empty() && held.front().release <= sends)
    {
        udp.SendPacket(held.front().addr, held.front().packet);
        NET_FreePacket(held.front().packet);
        NET_ReleaseAddress(held.front().addr);
        held.pop_front();
    }
    const unsigned roll = Roll();
    if (roll < 10)
        return;
    if (roll < 20)
    {
        NET_ReferenceAddress(addr);
        held.push_back({addr, NET_PacketDup(packet), sends + 8});
        return;
    }
    udp.SendPacket(addr, packet);
}

bool LossyRecv(net_addr_t **addr, net_packet_t **packet)
{
    while (udp.RecvPacket(addr, packet))
    {
        if (Roll() >= 10)
            return true;
        NET_FreePacket(*packet);
        // An address nobody holds goes back to the module.
        NET_ReferenceAddress(*addr);
        NET_ReleaseAddress(*addr);
    }
    return false;
}

// Whether the window was open when the server's start arrived, printed
// once: a joiner's start comes over UDP.
bool (*unwatched_recv)(net_addr_t **addr, net_packet_t **packet);

bool WatchedRecv(net_addr_t **addr, net_packet_t **packet)
{
    static bool told = false;
    if (!unwatched_recv(addr, packet))
        return false;
    const net_packet_t *p = *packet;
    const unsigned type = p->len >= 2 ? ((p->data[0] << 8) | p->data[1]) & ~NET_RELIABLE_PACKET : 0;
    if (!told && type == NET_PACKET_TYPE_GAMESTART)
    {
        told = true;
        printf("window at the start: %d\n", initialized);
    }
    return true;
}

[[noreturn]] void RunPeer()
{
    const int quit_tic = NetPeerQuitTic();
    if (getenv("MARL_NET_LOSSY") != nullptr)
    {
        udp = netlib_module;
        netlib_module.SendPacket = LossySend;
        netlib_module.RecvPacket = LossyRecv;
    }
    unwatched_recv = netlib_module.RecvPacket;
    netlib_module.RecvPacket = WatchedRecv;
    // A recording buffer that may grow only so far.
    if (const char *largest = getenv("MARL_NET_DEMO_LARGEST"))
        demo_largest_buffer = strtoul(largest, nullptr, 10);
    script_build_hook = [](ticcmd_t *cmd, int maketic) {
        NetPeerInput(cmd, consoleplayer, maketic, lowres_turn != 0);
    };
    script_after_tic_hook = [] {
        if (gamestate == GS_LEVEL)
            NetPeerRecord(gametic, FullWorldChecksum());
    };
    // A demo played to its end quits before the leaving step.
    NetPeerKeepChecksumsAtQuit();

    // Who plays, every 300 tics.
    std::vector<script_step_t> steps;
    for (int tic = 300; tic < quit_tic; tic += 300)
    {
        steps.push_back({"tic " + std::to_string(tic), [tic] { return gametic >= tic; },
                         [tic] {
                             printf("players at %d:", tic);
                             for (int i = 0; i < MAXPLAYERS; ++i)
                                 printf(" %d", playeringame[i]);
                             printf("\n");
                         },
                         1});
    }
    steps.push_back(NetPeerLeaveStep());
    RunEngineScript(NetPeerArgs(), steps);
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartPeer(const std::string &args, int quit_tic, bool lossy = false)
{
    return StartNetPeer(ZARN, args, quit_tic, lossy ? std::vector<std::string>{"MARL_NET_LOSSY=1"}
                                                    : std::vector<std::string>{});
}

// How many players were in the game at a checkpoint, as the peer printed it.
int PlayersAt(const net_peer_t &peer, int tic)
{
    const std::optional<std::string> line = PrintedAfter(peer, "players at " + std::to_string(tic) + ":");
    if (!line)
        return -1;
    int count = 0;
    for (char c : *line)
        count += c == '1';
    return count;
}

std::string Port(int port)
{
    return std::to_string(port);
}

TEST(NetGameChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

TEST(NetGame, HostAndThreeJoinersStayInStep)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 3000;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 4 -warp 1 -skill 4", TICS + 70);
    std::vector<std::unique_ptr<net_peer_t>> joiners;
    for (int i = 0; i < 3; ++i)
        joiners.push_back(StartPeer("-connect 127.0.0.1:" + Port(port), TICS));

    FinishNetPeer(*host);
    for (auto &j : joiners)
        FinishNetPeer(*j);

    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    EXPECT_NE(host->result.out.find("  player 1 of 4 (4 nodes)"), std::string::npos);
    EXPECT_EQ(PlayersAt(*host, 2700), 4) << DescribeNetPeer(*host);
    for (auto &j : joiners)
    {
        ASSERT_EQ(j->result.exit_status, 0) << DescribeNetPeer(*j);
        EXPECT_NE(j->result.out.find("D_InitNetGame: Connected to 127.0.0.1:"), std::string::npos);
        // The window opened before the start, not at the first tics, where
        // everyone would wait for it.
        EXPECT_EQ(PrintedAfter(*j, "window at the start: "), "1") << DescribeNetPeer(*j);
        EXPECT_EQ(j->result.out.find("consistency failure"), std::string::npos);
        ExpectSameWorld(*host, *j, TICS, TICS - 5);
    }
}

TEST(NetGame, LostAndDelayedPacketsAreRecovered)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 2000;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 2 -skill 3", TICS + 70);
    // A joiner gives up when no server answers within seconds: the joiners
    // start once the host's server answers, however slow the host's start.
    ASSERT_TRUE(WaitForNetServer(*host, port)) << host->process->Errors();
    auto steady = StartPeer("-connect 127.0.0.1:" + Port(port), TICS);
    auto lossy = StartPeer("-connect 127.0.0.1:" + Port(port), TICS, true);
    FinishNetPeer(*host);
    FinishNetPeer(*steady);
    FinishNetPeer(*lossy);

    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    ASSERT_EQ(lossy->result.exit_status, 0) << DescribeNetPeer(*lossy);
    ASSERT_EQ(steady->result.exit_status, 0) << DescribeNetPeer(*steady);
    ExpectSameWorld(*host, *steady, TICS, TICS - 5);
    // A peer runs a tic once it has the others' commands, before the
    // server has its own. When the lossy peer quits, its last commands may
    // still be lost or held back: the others then run those tics without
    // it. Only the tics before its final stretch must agree.
    constexpr int LOSSY_TAIL = 100;
    ExpectSameWorld(*host, *lossy, TICS - LOSSY_TAIL, TICS - LOSSY_TAIL - 5);

    // The loss was mended by resends.
    const std::string log = ReadWholeFile(lossy->dir->file("net.log"));
    EXPECT_NE(log.find("client: request resend"), std::string::npos);
}

TEST(NetGame, APlayerWhoLeavesLeavesTheOthersRunning)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 1500;
    constexpr int LEAVE = 600;
    const std::string connect = "-connect 127.0.0.1:" + Port(port);
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 4 -warp 1", TICS + 70);
    auto stays = StartPeer(connect, TICS);
    auto leaves = StartPeer(connect, LEAVE);
    auto watches = StartPeer(connect + " -drone", TICS);
    FinishNetPeer(*leaves);
    FinishNetPeer(*stays);
    FinishNetPeer(*watches);
    FinishNetPeer(*host);

    ASSERT_EQ(leaves->result.exit_status, 0) << DescribeNetPeer(*leaves);
    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    ASSERT_EQ(stays->result.exit_status, 0) << DescribeNetPeer(*stays);
    ASSERT_EQ(watches->result.exit_status, 0) << DescribeNetPeer(*watches);
    // The one who left said goodbye in order, without waiting it out.
    EXPECT_EQ(leaves->result.err.find("Timeout while disconnecting"), std::string::npos)
        << DescribeNetPeer(*leaves);

    ExpectSameWorld(*host, *stays, TICS, TICS - 5);
    ExpectSameWorld(*host, *watches, TICS, TICS - 40);
    ExpectSameWorld(*host, *leaves, LEAVE, LEAVE - 5);
    EXPECT_EQ(PlayersAt(*host, 300), 3) << DescribeNetPeer(*host);
    EXPECT_EQ(PlayersAt(*host, 1200), 2) << DescribeNetPeer(*host);
    EXPECT_EQ(PlayersAt(*stays, 1200), 2) << DescribeNetPeer(*stays);
    EXPECT_EQ(PlayersAt(*watches, 1200), 2) << DescribeNetPeer(*watches);

    // The host leaves last: its server says so and lets nobody wait.
    EXPECT_NE(host->result.err.find("SV: Shutting down server...\n"), std::string::npos);
    EXPECT_EQ(host->result.err.find("SV: Timed out"), std::string::npos);
}

TEST(NetGame, ARecordingEndsAsAPlayerLeavesAndTheGameGoesOn)
{
    ExpectRecordingEndsLetTheGameGoOn(ZARN, DepartureRecordingEnds());
}

// A command that no demo can hold and a recording buffer that cannot grow
// end a demo: in a network game only the recording ends and everyone
// plays on; alone, the program ends with the demo, as a classic one does.
TEST(NetGame, EveryOtherEndOfARecordingLetsTheGameGoOn)
{
    std::vector<recording_end_case_t> cases(3);
    cases[0].what = "a player moves as no demo can hold while the host records";
    cases[0].env = {"MARL_NET_MARKER_MOVE=250 2"};
    cases[0].cause = "player 3 made a move that no demo can hold";
    cases[1].what = "the buffer of a player of a dedicated server who records is full";
    cases[1].dedicated = true;
    cases[1].recorder_args = "-maxdemo 1";
    cases[1].env = {"MARL_NET_DEMO_LARGEST=4096"};
    cases[1].cause = "the demo reached its largest size";
    cases[2].what = "the player who records alone moves as no demo can hold";
    cases[2].alone = true;
    cases[2].env = {"MARL_NET_MARKER_MOVE=250 0"};
    for (recording_end_case_t &c : cases)
        c.at = 250;
    ExpectRecordingEndsLetTheGameGoOn(ZARN, cases);
}

// Settings the server would refuse end the controller's start at once,
// with the reason, instead of leaving every player waiting.
TEST(NetGame, ControllerSettingsTheServerRefusesFailAtOnce)
{
    struct
    {
        std::vector<std::string> args;
        const char *reason;
    } cases[] = {
        {{"-warp", "33"}, "the episode or map does not exist in this game"},
        {{"-episode", "2"}, "the episode or map does not exist in this game"},
    };
    for (const auto &c : cases)
        ExpectSettingsRefused(ZARN, c.args, c.reason);
}

// A host's start map that its server would refuse, or that its data lacks,
// is refused before the server opens, not at the launch after players have
// joined.
TEST(NetGame, AHostsStartMapIsRefusedBeforeAnyoneJoins)
{
    const std::string port = std::to_string(FreeUdpPort());
    const std::string refused =
        "D_StartNetGame: the server would refuse these game settings: the episode or map does not exist in this game";
    struct start_case_t
    {
        std::vector<std::string> args;
        std::string message;
    };
    const start_case_t cases[] = {
        {{"-privateserver", "-port", port, "-warp", "33"}, refused + " (MAP33)."},
        {{"-privateserver", "-port", port, "-warp", "xyz"}, "-warp xyz: not a whole number"},
        {{"-privateserver", "-port", port, "-episode", "2"}, refused + " (MAP01)."},
        {{"-privateserver", "-port", port, "-warp", "9"}, "MAP09 is not in the game data"},
    };
    for (const start_case_t &c : cases)
    {
        SCOPED_TRACE(c.message);
        ExpectRefusedBeforeConnecting(ZARN, c.args, c.message);
    }
}

// A host that quits as its last player leaves has nobody left to wait for.
TEST(NetGame, AHostQuittingAsItsPlayerLeavesWaitsForNobody)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 140;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 1", TICS);
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), TICS);
    FinishNetPeer(*joiner);
    FinishNetPeer(*host);
    ASSERT_EQ(host->result.exit_status, 0) << DescribeNetPeer(*host);
    EXPECT_NE(host->result.err.find("SV: Shutting down server...\n"), std::string::npos);
    EXPECT_EQ(host->result.err.find("SV: Timed out"), std::string::npos) << DescribeNetPeer(*host);
}

TEST(NetGame, AQuitSignalLeavesAHeldStartAtOnce)
{
    ExpectQuitSignalLeavesTheHeldStart(ZARN);
}

TEST(NetGame, AQuitSignalLeavesAConnectAttemptAtOnce)
{
    ExpectQuitSignalLeavesAConnectAttempt(ZARN);
}

TEST(NetGame, NetworkSwitchesThatCannotBeUsedAreRefusedAtOnce)
{
    ExpectNetSwitchesRefused(ZARN);
}

// A port that is no port ends the start with the reason, for every switch
// that names one.
TEST(NetGame, PortsThatAreNoPortsAreRefused)
{
    struct
    {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-privateserver", "-port", "92700"}, "-port 92700: a port is a number from 1 to 65535"},
        {{"-privateserver", "-port", "0"}, "-port 0: a port is"},
        {{"-privateserver", "-port", "next"}, "-port next: a port is"},
        {{"-port", "65536", "-connect", "127.0.0.1"}, "-port 65536: a port is"},
        {{"-connect", "127.0.0.1:92700"}, "-connect 127.0.0.1:92700: a port is a number from 1 to 65535"},
        {{"-connect", "127.0.0.1:"}, "-connect 127.0.0.1:: a port is"},
        {{"-autojoin", "-connect", "localhost:-1"}, "-connect localhost:-1: a port is"},
        {{"-query", "127.0.0.1:70000"}, "-query 127.0.0.1:70000: a port is"},
    };
    for (const auto &c : cases)
    {
        const process_result_t r = RunEngineAlone(ZARN, c.args, c.message);
        if (r.stalled)
            return;  // reported
        EXPECT_EQ(r.exit_status, 255) << c.message << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// A dedicated server holds the players' "-nodes" to the same bounds.
TEST(NetGame, ADedicatedServerRefusesNodesOutOfBounds)
{
    struct
    {
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {{"-nodes", "17"}, "-nodes 17: the players to wait for are a number from 1 to 16"},
        {{"-nodes", "abc"}, "-nodes abc: the players to wait for are"},
        {{"-nodes", "0"}, "-nodes 0: the players to wait for are"},
        {{"-nodes"}, "-nodes: no value follows it"},
    };
    for (const auto &c : cases)
    {
        TempDir dir;
        std::vector<std::string> args = {MARL_ZARN_BINARY, "-nogui", "-dedicated", "-privateserver", "-port",
                                          std::to_string(FreeUdpPort())};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r =
            RunProcess(MARL_ZARN_BINARY, args, {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path()},
                       dir.path(), 20);
        EXPECT_EQ(r.exit_status, 255) << c.message << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

// ---- A dedicated server ----

// Waits up to a minute for the server to report that many players.
bool WaitForPlayers(int port, int players)
{
    return WaitForNetPlayers(port, players, 60);
}

TEST(NetGame, DedicatedServerWithFourPlayersAndADrone)
{
    const int port = FreeUdpPort();
    TempDir server_dir;
    ChildProcess server(MARL_ZARN_BINARY,
                        {MARL_ZARN_BINARY, "-dedicated", "-privateserver", "-port", Port(port),
                         "-netlog", server_dir.file("server.log")},
                        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + server_dir.path()},
                        server_dir.path());
    ASSERT_TRUE(WaitForPlayers(port, 0));

    constexpr int TICS = 700;
    const std::string connect = "-connect 127.0.0.1:" + Port(port);
    std::vector<std::unique_ptr<net_peer_t>> players;
    players.push_back(StartPeer(connect + " -nodes 5 -warp 3 -skill 2", TICS));
    ASSERT_TRUE(WaitForPlayers(port, 1));
    for (int i = 0; i < 3; ++i)
        players.push_back(StartPeer(connect, TICS));
    ASSERT_TRUE(WaitForPlayers(port, 4));

    // A fifth is turned away with the server's words.
    const std::string full = "D_InitNetGame: Failed to connect to 127.0.0.1:" + Port(port) + ":\nServer is full!";
    const process_result_t fifth = RunEngineAlone(ZARN, {"-connect", "127.0.0.1:" + Port(port)}, full);
    EXPECT_EQ(fifth.exit_status, 255);
    EXPECT_NE(fifth.err.find(full), std::string::npos) << fifth.err;

    // A side screen (a drone turned 90 degrees) makes the fifth node, and
    // the controller launches.
    auto drone = StartPeer(connect + " -left", TICS);
    for (auto &p : players)
        FinishNetPeer(*p);
    FinishNetPeer(*drone);
    server.Signal(SIGKILL);
    const process_result_t served = server.Wait(10);
    EXPECT_NE(served.out.find("Dedicated server mode."), std::string::npos);

    for (auto &p : players)
    {
        ASSERT_EQ(p->result.exit_status, 0) << DescribeNetPeer(*p);
        ExpectSameWorld(*players[0], *p, TICS, TICS - 40);
    }
    ASSERT_EQ(drone->result.exit_status, 0) << DescribeNetPeer(*drone);
    ExpectSameWorld(*players[0], *drone, TICS, TICS - 40);
    EXPECT_NE(players[0]->result.out.find("  player 1 of 4 (4 nodes)"), std::string::npos);
}

// ---- Starts that cannot go ahead ----

// Joins the server at port as the player "leaver", with the game the
// server runs, and leaves as soon as the game is launched, before it
// starts. True when it saw the launch.
bool JoinAndLeaveAtLaunch(int port)
{
    FakeNetPlayer leaver(port, "leaver");
    if (!leaver.WaitFor(NET_PACKET_TYPE_LAUNCH, 60))
        return false;
    leaver.Leave();
    return true;
}

// Expects a peer to have ended with the text, without starting a game.
void ExpectAbortedWith(const net_peer_t &peer, const std::string &text)
{
    EXPECT_NE(peer.result.exit_status, 0) << DescribeNetPeer(peer);
    EXPECT_NE(peer.result.out.find(text), std::string::npos) << DescribeNetPeer(peer);
    EXPECT_FALSE(PrintedAfter(peer, "  player ").has_value()) << DescribeNetPeer(peer);
    EXPECT_EQ(peer.result.err.find("invalid ticdup"), std::string::npos) << DescribeNetPeer(peer);
}

// A player who leaves after the launch, before the start, ends the start
// for everyone with the reason: nobody plays on alone.
TEST(NetGame, APlayerLeavingBetweenLaunchAndStartAbortsTheStart)
{
    const int port = FreeUdpPort();
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 3 -warp 1", 200);
    ASSERT_TRUE(WaitForPlayers(port, 1));
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port), 200);
    ASSERT_TRUE(WaitForPlayers(port, 2));
    // Without the launch the host would wait for a third player for good:
    // the peers are ended at once.
    ASSERT_TRUE(JoinAndLeaveAtLaunch(port));
    FinishNetPeer(*host);
    FinishNetPeer(*joiner);
    for (net_peer_t *p : {host.get(), joiner.get()})
        ExpectAbortedWith(*p, "Game startup aborted because player 'leaver' disconnected.");
}

// A controller whose settings a dedicated server refuses (a map this game
// has not) ends the start on every peer with the server's reason. (A
// listen host refuses such a start itself before its server opens.)
TEST(NetGame, ASettingTheServerRefusesEndsTheStartOnEveryPeer)
{
    const int port = FreeUdpPort();
    TempDir server_dir;
    ChildProcess server(MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-dedicated", "-privateserver", "-port", Port(port)},
                        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + server_dir.path()},
                        server_dir.path());
    ASSERT_TRUE(WaitForPlayers(port, 0));
    const std::string connect = "-connect 127.0.0.1:" + Port(port);
    const char *reason = "the episode or map does not exist in this game";
    auto controller = StartPeer(connect + " -nodes 2 -warp 33", 200);
    ASSERT_TRUE(WaitForPlayers(port, 1));
    auto joiner = StartPeer(connect, 200);
    FinishNetPeer(*controller);
    FinishNetPeer(*joiner);
    server.Signal(SIGKILL);
    server.Wait(10);
    for (net_peer_t *p : {controller.get(), joiner.get()})
    {
        ExpectAbortedWith(*p, std::string("Game startup aborted: the server refused the controller's game settings (") +
                                  reason);
        EXPECT_EQ(p->result.err.find("SV: Timed out"), std::string::npos) << DescribeNetPeer(*p);
    }
}

}  // namespace

// ---- A chat line under the menu ----

namespace
{

constexpr netgame_engine_t ZARN_CHAT = {"NetGameChild.ChatPeer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, true};
constexpr int CHAT_QUIT_TIC = 700;

bool ChatArrived()
{
    const player_t &p = players[consoleplayer];
    return p.message != nullptr && strstr(p.message, "HI THERE") != nullptr && p.message_tics > 0;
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
                             SCRIPT_CHECK(menuactive);
                             SCRIPT_CHECK(!D_MessageLineShown());
                             chat_arrived_at = gametic;
                         }, 1});
        steps.push_back({"three seconds on", [] { return gametic >= chat_arrived_at + 105; }, [] {
                             SCRIPT_CHECK(menuactive);
                             printf("under the menu: %d tics left\n", players[consoleplayer].message_tics);
                             PostKey(KEY_ESCAPE);
                             // What the line has left once the first tic with
                             // the menu closed has run (how many tics run in
                             // the next built ones depends on the machine's
                             // load and the other peer).
                             script_after_tic_hook = [] {
                                 if (!menuactive && first_tic_left < 0)
                                     first_tic_left = players[consoleplayer].message_tics;
                             };
                         }, 3});
        steps.push_back({"the menu closed and a tic run", [] { return first_tic_left >= 0; }, [] {
                             SCRIPT_CHECK(!menuactive);
                             SCRIPT_CHECK(ChatArrived());
                             SCRIPT_CHECK(D_MessageLineShown());
                             printf("after the menu's first tic: %d tics left\n", first_tic_left);
                         }, 1});
    }
    steps.push_back(NetPeerLeaveStep());
    RunEngineScript(NetPeerArgs(), steps);
}

}  // namespace

TEST(NetGameChild, ChatPeer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the chat game below";
    RunChatPeer(getenv("MARL_CHAT_HOST") != nullptr);
}

// A chat line that arrives while the main menu is open waits, hidden, with
// its full time, and is read in full once the menu closes.
TEST(NetGame, AChatLineThatComesUnderTheMenuShowsInFullAfterIt)
{
    const int port = FreeUdpPort();
    auto host = StartNetPeer(ZARN_CHAT, "-privateserver -port " + Port(port) + " -nodes 2 -warp 1 -skill 2",
                             CHAT_QUIT_TIC + 35, {"MARL_CHAT_HOST=1"});
    auto joiner = StartNetPeer(ZARN_CHAT, "-connect 127.0.0.1:" + Port(port), CHAT_QUIT_TIC);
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
