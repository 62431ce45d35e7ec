// Network games between real engine processes over UDP on 127.0.0.1, for
// either engine's tests. A test program runs itself again once per peer
// through the script runner (engine_script.h); every peer records the
// world checksum of every tic it runs and writes them out when it leaves,
// and the parent compares them between peers and reads what each printed.
//
// Child side: the peer test's body builds its steps (with NetPeerLeaveStep
// last) and hands NetPeerArgs() to RunEngineScript. Parent side:
// StartNetPeer, FinishNetPeer, then the checks below.
// Depends on: the script runner, child processes, the shared tic loop.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "child_process.h"
#include "d_ticcmd.h"
#include "engine_script.h"
#include "fake_net.h"
#include "net_defs.h"
#include "process.h"

// What differs between the engines' network tests.
struct netgame_engine_t
{
    const char *peer_test;   // the gtest filter of the program's peer test
    const char *program;     // the engine itself, for runs outside the script runner
    const char *sample_wad;  // the IWAD those runs play
    bool net_log;            // every peer writes its network log to net.log in its folder
};

// What an engine prints as it begins its network start (the start of
// both engines' lines), and once it has joined its server (its own too):
// the lines that make the start of an engine the test holds before its
// first tic ("Stalled starts" in process.h).
constexpr const char *NET_INIT_LINE = "NET_Init: Init network";
constexpr const char *NET_CONNECTED_LINE = "D_InitNetGame: Connected to ";

// ---- Child side: one peer ----

// The engine arguments the parent gave this peer.
std::vector<std::string> NetPeerArgs();
// The tic at which the parent asked this peer to leave.
int NetPeerQuitTic();
// Whether the parent has asked this peer to quit now (AskNetPeerToQuit),
// whatever its tic: a player who quits while the game stands.
bool NetPeerQuitAsked();
// Records the world checksum after a tic (a later record of the same tic
// replaces the earlier).
void NetPeerRecord(int tic, uint64_t sum);
// Records when, in wall-clock milliseconds, the peer ran a tic (the first
// time it ran it), so that the parent sees how long the game stood.
void NetPeerNoteTic(int tic);
// The last step: at the quit tic (or once asked to quit), writes the
// recorded checksums to the script folder, prints "peer leaves at <tic>"
// and quits. The steps before it wait for NetPeerQuitAsked() too.
script_step_t NetPeerLeaveStep();
// Input that differs by player and changes every few tics: moving,
// turning, firing and using, so that monsters, doors and shots all take
// part. Other fields are left as they are. Returns the draw the input
// came from, for an engine that scripts more fields from it. With
// coarse_turns (the game turns in steps of 256, as when a player records)
// the turn is rounded to such a step, as the game's own command builder
// rounds it: every peer then runs the turn that the network carries.
// MARL_NET_MARKER_MOVE="TIC PLAYER" in the environment (player 0-based)
// makes that player's command of that tic one a demo cannot hold, a
// forward move of -128.
uint32_t NetPeerInput(ticcmd_t *cmd, int player, int tic, bool coarse_turns = false);
// Has the recorded checksums written out also when the peer quits before
// its leaving step (a demo played to its end quits the program) or ends
// with a fatal error (a recording alone ends the program so).
void NetPeerKeepChecksumsAtQuit();

// ---- Parent side ----

struct net_peer_t
{
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<ChildProcess> process;
    process_result_t result;           // after FinishNetPeer
    std::map<int, uint64_t> checksums;  // tic -> world checksum, after FinishNetPeer
    std::map<int, int64_t> tic_times;   // tic -> when it ran (ms), after FinishNetPeer (NetPeerNoteTic)
};

// Starts a peer in the background with the engine arguments, asked to
// leave at quit_tic, with extra environment entries for the peer test.
std::unique_ptr<net_peer_t> StartNetPeer(const netgame_engine_t &engine, const std::string &args,
                                         int quit_tic, std::vector<std::string> env = {});
// A server answers at most four queries a second from one host: every
// query a test sends waits here first, so that no two go out within
// 300 ms of each other.
void PaceNetQuery();
// What the server at port on 127.0.0.1 says of itself, or nothing when it
// answers none of ten queries (each waited for 300 ms, paced as above).
// The texts of the answer are not kept (null). Like every wait of these
// helpers (the ones below and the players' waits), it gives up once a
// start of the test has stalled (AStartStalled in child_process.h).
std::optional<net_querydata_t> QueryNetServer(int port);
// Queries the server at port until it reports count players; false when
// timeout_s passes first, or when server (if given) ends first.
bool WaitForNetPlayers(int port, int count, int timeout_s, ChildProcess *server = nullptr);

// A player of the test's own on a UDP socket: it joins the server at port
// on 127.0.0.1 as "name", with the game the server runs, acknowledges all
// that the server sends reliably and keeps the connection alive, but
// never starts a game: after a launch it holds the start for everyone.
// It asks for a game of max_players players, or (0) of the server's most.
class FakeNetPlayer
{
  public:
    FakeNetPlayer(int port, const std::string &name, int max_players = 0);
    ~FakeNetPlayer();
    FakeNetPlayer(const FakeNetPlayer &) = delete;
    FakeNetPlayer &operator=(const FakeNetPlayer &) = delete;

    // Polls (joining, acknowledging, keeping alive) until the server has
    // sent a packet of that type (NET_PACKET_TYPE_SYN once joined) or
    // timeout_s passes; false then, or when the server never answered a
    // query.
    bool WaitFor(unsigned type, int timeout_s);
    // Says goodbye once.
    void Leave();
    // From now on it answers a launch as a player ready to start (a
    // reliable GAMESTART), yet still never sends a command: once the
    // server starts the game, it holds every stream before the first tic.
    void StartWhenLaunched() { start_ = true; }

  private:
    int fd_ = -1;
    int port_;
    bytes_t syn_;
    bool connected_ = false;
    unsigned recv_seq_ = 0;
    int polls_ = 0;
    bool start_ = false;
    bool start_acked_ = false;
    std::vector<unsigned> seen_;
    void Send(const bytes_t &bytes);
    void Poll();
};

// A quit signal ends an engine that waits for the start of a network
// game that another player holds, at once and as any quit does (status
// 0, no error): run on a joiner (whose leaving the server reports) and on
// a host, in the waiting room, in a held start and in the first tics of a
// game that a player holds before its first command. Every time the host
// quits, the joiner's start ends with one message saying that the host
// quit, as its fatal error; the host says nothing of players leaving.
// Extra engine arguments in args.
void ExpectQuitSignalLeavesTheHeldStart(const netgame_engine_t &engine,
                                        const std::vector<std::string> &args = {});
// A quit signal while the engine is still trying to reach a server (one
// that never answers) ends it at once with status 0, not when the attempt
// gives up seconds later with a failure.
void ExpectQuitSignalLeavesAConnectAttempt(const netgame_engine_t &engine);
// Network switches that cannot be used ("-nodes" beyond the clients a
// server admits or no number, "-extratics" or "-dup" that are no numbers
// or, for a host or a joiner, out of bounds, an IPv6 "-connect" address,
// an address with a port that is no port, a switch without its value,
// "-nodes" and "-port" out of bounds without a network game) end the
// start at once with what is wrong, in one line, before anything waits.
void ExpectNetSwitchesRefused(const netgame_engine_t &engine);
// Waits until the server at port on 127.0.0.1 answers a query; false when
// the peer that runs it ends first or timeout_s passes. Joiners started
// after it find the server there, however long the host took to start.
bool WaitForNetServer(net_peer_t &host, int port, int timeout_s = 600);
// Asks the peer to quit at once, as a player does from the menu, also
// while its game stands (a quit signal to a peer ends only the engine's
// own start: the script's engine leaves the signals to SDL).
void AskNetPeerToQuit(const net_peer_t &peer);
// Waits for the peer's end (a limit far above any real game's length) and
// reads its checksums.
void FinishNetPeer(net_peer_t &peer);
// How the peer ended and the last of what it printed, for failure messages.
std::string DescribeNetPeer(const net_peer_t &peer);
// The longest time in milliseconds between two tics one after the other
// that the peer noted (NetPeerNoteTic): how long its game stood at most.
int64_t LongestStandMs(const net_peer_t &peer);

// The first tic below limit at which both peers ran and their worlds
// differ; -1 when they agree throughout. The count of tics both ran below
// limit goes to *common.
int FirstWorldDifference(const net_peer_t &a, const net_peer_t &b, int limit, int *common);
// Expects the worlds equal on every tic both ran below limit, and at least
// min_common such tics.
void ExpectSameWorld(const net_peer_t &reference, const net_peer_t &other, int limit, int min_common);

// One way a recording ends, for ExpectRecordingEndsLetTheGameGoOn: three
// players join one after the other (so that the third is player 3), or the
// recorder plays alone, and one of them records.
struct recording_end_case_t
{
    std::string what;
    bool dedicated = false;     // the players join a dedicated server, else the first one's
    int recorder = 0;           // the peer that records: 0 the first player, 1 the one who joined next
    bool alone = false;         // the recorder plays alone, under the classic rule
    bool third_leaves = false;  // player 3 leaves at tic at
    std::string recorder_args;  // beside "-record", for the demo's playback too ("-nodemoextend")
    std::vector<std::string> env;  // for every peer and the playback: what the peer test scripts
    std::string cause;          // why the recording ended, as its line says it
    int at = 0;                 // the recording ends at this tic or a little later
    int tics = 700;             // the game's length
};
// The recording ends as player 3 leaves, recorded by the listen host, by a
// joiner of it and by a player of a dedicated server.
std::vector<recording_end_case_t> DepartureRecordingEnds();
// Plays each case. In a network game the recording ends in the tic of its
// case, written and said in one line ("Demo NAME.lmp recorded: CAUSE; the
// game goes on unrecorded"), and the game goes on for everyone, the
// recorder too, in step to the end. Alone, the recording ends the program
// with "Demo NAME.lmp recorded", as classic demos do. Either way nothing
// more is said of the demo, and the demo, played back alone, gives the
// recorder's world tic for tic up to its end.
void ExpectRecordingEndsLetTheGameGoOn(const netgame_engine_t &engine, const std::vector<recording_end_case_t> &cases);

// The rest of the first line the peer printed after key; nothing when it
// never printed key.
std::optional<std::string> PrintedAfter(const net_peer_t &peer, const std::string &key);

// Writes a copy of the WAD at source without the map (its marker and the
// map lumps that follow it) to path and returns path; with_note adds a
// lump that no game reads, so the copy's digest differs from the plain
// copy's while it plays the same.
std::string WriteWadWithoutMap(const std::string &source, const std::string &map, const std::string &path,
                               bool with_note = false);
// A dedicated server (marl-zarn's "-dedicated"; the server is the same for
// both engines) of its own on the port, headless, in dir.
std::unique_ptr<ChildProcess> StartDedicatedNetServer(int port, const TempDir &dir);

// Runs the engine once outside the script runner (with the sample IWAD,
// "-nogui", dummy video and sound and a fresh home folder) with the
// arguments, for a minute at the most, for a start that ends with the
// refusal (on either stream): the line its start awaits. One that plays on
// instead is asked to quit at its first tic.
process_result_t RunEngineAlone(const netgame_engine_t &engine, const std::vector<std::string> &args,
                                const std::string &refusal);
// Expects a host with these extra settings to end at once with the
// server's refusal and reason, leaving nobody waiting.
void ExpectSettingsRefused(const netgame_engine_t &engine, const std::vector<std::string> &settings,
                           const std::string &reason);
// Expects the engine run alone with args (a host's or a joiner's start) to
// end with status 255 and message, said once, before its server opens or
// it connects; a start that gets that far is stopped and fails the test.
void ExpectRefusedBeforeConnecting(const netgame_engine_t &engine, const std::vector<std::string> &args,
                                   const std::string &message);
