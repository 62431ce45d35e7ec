// Network games between real engine processes: the peer's recorded
// checksums and leaving step, and the parent's start, finish and checks.
// A peer hands its checksums to the parent as "<tic> <sum>" lines in
// checksums.txt in its script folder; the arguments and the quit tic come
// through the environment.
// Depends on: the script runner, child processes, the shared tic loop.

#include "netgame_peers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>
#include <tuple>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "d_loop.h"
#include "fake_net.h"
#include "i_system.h"
#include "net_defs.h"
#include "net_packet.h"
#include "net_structrw.h"
#include "wad_writer.h"

namespace
{

constexpr const char *ARGS_ENV = "MARL_NET_ARGS";
constexpr const char *QUIT_ENV = "MARL_NET_QUIT";
constexpr const char *CHECKSUM_FILE = "checksums.txt";
constexpr const char *TIC_TIME_FILE = "tic_times.txt";
constexpr const char *QUIT_FILE = "quit-now";

std::map<int, uint64_t> recorded;
std::map<int, int64_t> tic_times;

}  // namespace

// ---- Child side ----

std::vector<std::string> NetPeerArgs()
{
    const char *text = getenv(ARGS_ENV);
    std::vector<std::string> words;
    std::istringstream in(text != nullptr ? text : "");
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

int NetPeerQuitTic()
{
    const char *text = getenv(QUIT_ENV);
    return text != nullptr ? atoi(text) : 0;
}

bool NetPeerQuitAsked()
{
    return access((ScriptFolder() + "/" + QUIT_FILE).c_str(), F_OK) == 0;
}

void NetPeerRecord(int tic, uint64_t sum)
{
    recorded[tic] = sum;
}

void NetPeerNoteTic(int tic)
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    tic_times.emplace(tic, std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

namespace
{

// The checksums of the tics run, and when each tic ran.
void WriteChecksums()
{
    std::ofstream out(ScriptFolder() + "/" + CHECKSUM_FILE);
    for (const auto &[tic, sum] : recorded)
        out << tic << " " << sum << "\n";
    out.close();
    std::ofstream times(ScriptFolder() + "/" + TIC_TIME_FILE);
    for (const auto &[tic, ms] : tic_times)
        times << tic << " " << ms << "\n";
}

}  // namespace

void NetPeerKeepChecksumsAtQuit()
{
    static bool kept = false;
    if (!kept)
        I_AtExit(WriteChecksums, true);
    kept = true;
}

script_step_t NetPeerLeaveStep()
{
    const int quit_tic = NetPeerQuitTic();
    return {"leave", [quit_tic] { return gametic >= quit_tic || NetPeerQuitAsked(); },
            [] {
                WriteChecksums();
                printf("peer leaves at %d\n", gametic);
                fflush(stdout);
                I_Quit();
            },
            1};
}

uint32_t NetPeerInput(ticcmd_t *cmd, int player, int tic, bool coarse_turns)
{
    uint32_t h = static_cast<uint32_t>(tic / 6) * 2654435761u ^ static_cast<uint32_t>(player + 1) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    cmd->forwardmove = static_cast<int8_t>(static_cast<int>(h & 63) - 20);
    cmd->sidemove = static_cast<int8_t>(static_cast<int>((h >> 6) & 31) - 16);
    int turn = (static_cast<int>((h >> 11) & 15) - 7) * 160;
    if (coarse_turns)
        turn = (turn + 128) & ~0xFF;
    cmd->angleturn = static_cast<int16_t>(turn);
    cmd->buttons = 0;
    if (((h >> 15) & 3) == 0)
        cmd->buttons |= BT_ATTACK;
    if (tic % 70 == player * 10)
        cmd->buttons |= BT_USE;
    static const std::pair<int, int> marker_move = [] {
        std::pair<int, int> at{-1, -1};
        if (const char *text = getenv("MARL_NET_MARKER_MOVE"))
            std::istringstream(text) >> at.first >> at.second;
        return at;
    }();
    if (tic == marker_move.first && player == marker_move.second)
        cmd->forwardmove = -128;
    return h;
}

// ---- Parent side ----

std::unique_ptr<net_peer_t> StartNetPeer(const netgame_engine_t &engine, const std::string &args,
                                         int quit_tic, std::vector<std::string> env)
{
    auto peer = std::make_unique<net_peer_t>();
    peer->dir = std::make_unique<TempDir>();
    std::string all_args = args;
    if (engine.net_log)
        all_args += " -netlog " + peer->dir->file("net.log");
    env.push_back(std::string(ARGS_ENV) + "=" + all_args);
    env.push_back(std::string(QUIT_ENV) + "=" + std::to_string(quit_tic));
    peer->process = StartScriptChild(engine.peer_test, *peer->dir, env);
    return peer;
}

void PaceNetQuery()
{
    static std::chrono::steady_clock::time_point last;
    const std::chrono::steady_clock::time_point next = last + std::chrono::milliseconds(300);
    if (std::chrono::steady_clock::now() < next)
        std::this_thread::sleep_until(next);
    last = std::chrono::steady_clock::now();
}

bool WaitForNetServer(net_peer_t &host, int port, int timeout_s)
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return false;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    timeval tv{0, 200000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    const uint8_t query[2] = {0, NET_PACKET_TYPE_QUERY};
    const time_t deadline = time(nullptr) + timeout_s;
    bool answered = false;
    while (!answered && host.process->Running() && !AStartStalled() && time(nullptr) < deadline)
    {
        PaceNetQuery();
        sendto(fd, query, sizeof(query), 0, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        uint8_t buf[1500];
        answered = recv(fd, buf, sizeof(buf), 0) >= 2;
    }
    close(fd);
    return answered;
}

void AskNetPeerToQuit(const net_peer_t &peer)
{
    std::ofstream(peer.dir->file(QUIT_FILE)) << "now\n";
}

void FinishNetPeer(net_peer_t &peer)
{
    peer.result = peer.process->Wait(900);
    std::ifstream in(peer.dir->file(CHECKSUM_FILE));
    int tic;
    uint64_t sum;
    while (in >> tic >> sum)
        peer.checksums[tic] = sum;
    std::ifstream times(peer.dir->file(TIC_TIME_FILE));
    int64_t ms;
    while (times >> tic >> ms)
        peer.tic_times[tic] = ms;
}

std::string DescribeNetPeer(const net_peer_t &peer)
{
    const std::string &out = peer.result.out;
    return "exit " + std::to_string(peer.result.exit_status) + " signal " +
           std::to_string(peer.result.signal) + "\n" + out.substr(out.size() > 3000 ? out.size() - 3000 : 0) +
           peer.result.err;
}

int64_t LongestStandMs(const net_peer_t &peer)
{
    int64_t longest = 0;
    for (auto it = peer.tic_times.begin(); it != peer.tic_times.end(); ++it)
    {
        const auto next = std::next(it);
        if (next != peer.tic_times.end() && next->first == it->first + 1)
            longest = std::max(longest, next->second - it->second);
    }
    return longest;
}

int FirstWorldDifference(const net_peer_t &a, const net_peer_t &b, int limit, int *common)
{
    *common = 0;
    int first = -1;
    for (const auto &[tic, sum] : a.checksums)
    {
        if (tic >= limit)
            break;
        auto it = b.checksums.find(tic);
        if (it == b.checksums.end())
            continue;
        ++*common;
        if (it->second != sum && first < 0)
            first = tic;
    }
    return first;
}

void ExpectSameWorld(const net_peer_t &reference, const net_peer_t &other, int limit, int min_common)
{
    int common = 0;
    EXPECT_EQ(FirstWorldDifference(reference, other, limit, &common), -1);
    EXPECT_GE(common, min_common) << DescribeNetPeer(other);
}

std::optional<std::string> PrintedAfter(const net_peer_t &peer, const std::string &key)
{
    const std::string &out = peer.result.out;
    const size_t at = out.find(key);
    if (at == std::string::npos)
        return std::nullopt;
    const size_t start = at + key.size();
    const size_t end = out.find('\n', start);
    return out.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

process_result_t RunEngineAlone(const netgame_engine_t &engine, const std::vector<std::string> &args,
                                const std::string &refusal)
{
    TempDir dir;
    std::vector<std::string> all_args = {engine.program, "-iwad", engine.sample_wad, "-nogui"};
    all_args.insert(all_args.end(), args.begin(), args.end());
    // An engine that plays on instead is asked to quit at its first tic.
    return RunEngineUntilAny(engine.program, all_args,
                             {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(), "ZARNWADDIR=",
                              "ZARNWADPATH="},
                             dir.path(), {FIRST_TIC_LINE}, 60, false, {refusal});
}

void ExpectSettingsRefused(const netgame_engine_t &engine, const std::vector<std::string> &settings,
                           const std::string &reason)
{
    std::vector<std::string> args = {"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort())};
    args.insert(args.end(), settings.begin(), settings.end());
    const std::string refusal = "D_StartNetGame: the server would refuse these game settings: " + reason;
    const process_result_t r = RunEngineAlone(engine, args, refusal);
    if (r.stalled)
        return;  // reported
    std::string named;
    for (const std::string &s : settings)
        named += s + " ";
    EXPECT_EQ(r.exit_status, 255) << named << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(refusal), std::string::npos) << r.err;
    // The host's own server does not say it a second time.
    EXPECT_EQ((r.out + r.err).find(reason), (r.out + r.err).rfind(reason)) << r.out << r.err;
}

void ExpectRefusedBeforeConnecting(const netgame_engine_t &engine, const std::vector<std::string> &args,
                                   const std::string &message)
{
    TempDir dir;
    std::vector<std::string> all = {engine.program, "-iwad", engine.sample_wad, "-nogui"};
    all.insert(all.end(), args.begin(), args.end());
    ChildProcess child(engine.program, all,
                       {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(), "ZARNWADDIR=",
                        "ZARNWADPATH="},
                       dir.path());
    // The refusal makes the start, and so does the host's server opening.
    child.WatchStart(0, {message, "D_InitNetGame:"});
    // A host that has taken its start opens its server and waits.
    if (WaitForOutput(child, "D_InitNetGame:", 60))
    {
        ADD_FAILURE() << "the start was taken: " << child.Output();
        child.Signal(SIGTERM);
    }
    const process_result_t r = child.Wait(10);
    if (r.stalled)
        return;  // reported
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find(message + "\n"), std::string::npos) << r.err;
    const std::string both = r.out + r.err;
    EXPECT_EQ(both.find(message), both.rfind(message)) << r.out << r.err;
}

// ---- Queries and a player of the test's own ----

namespace
{

// A UDP socket on 127.0.0.1 whose reads wait at most 300 ms.
int OpenTestSocket()
{
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    timeval tv{0, 300000};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof(tv));
    return fd;
}

void SendToPort(int fd, int port, const bytes_t &bytes)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(static_cast<uint16_t>(port));
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
}

// The next datagram, empty after the wait.
bytes_t ReceiveFrom(int fd)
{
    uint8_t buf[1500];
    const ssize_t got = recv(fd, buf, sizeof(buf), 0);
    return got > 0 ? bytes_t(buf, buf + got) : bytes_t();
}

}  // namespace

std::optional<net_querydata_t> QueryNetServer(int port)
{
    const int fd = OpenTestSocket();
    std::optional<net_querydata_t> answer;
    for (int attempt = 0; attempt < 10 && !answer && !AStartStalled(); ++attempt)
    {
        PaceNetQuery();
        SendToPort(fd, port, {0, NET_PACKET_TYPE_QUERY});
        const bytes_t got = ReceiveFrom(fd);
        if (got.size() < 2)
            continue;
        net_packet_t *packet = BytesPacket(bytes_t(got.begin() + 2, got.end()));
        net_querydata_t data;
        if (NET_ReadQueryData(packet, &data))
        {
            data.version = nullptr;  // both pointed into the packet
            data.description = nullptr;
            answer = data;
        }
        NET_FreePacket(packet);
    }
    close(fd);
    return answer;
}

bool WaitForNetPlayers(int port, int count, int timeout_s, ChildProcess *server)
{
    const time_t deadline = time(nullptr) + timeout_s;
    while (time(nullptr) < deadline && (server == nullptr || server->Running()) && !AStartStalled())
    {
        const std::optional<net_querydata_t> data = QueryNetServer(port);
        if (data && data->num_players == count)
            return true;
    }
    return false;
}

FakeNetPlayer::FakeNetPlayer(int port, const std::string &name, int max_players)
    : fd_(OpenTestSocket()), port_(port)
{
    const std::optional<net_querydata_t> game = QueryNetServer(port);
    if (!game)
        return;
    net_connect_data_t data;
    memset(&data, 0, sizeof(data));
    data.gamemode = game->gamemode;
    data.gamemission = game->gamemission;
    data.max_players = max_players != 0 ? max_players : game->max_players;
    net_packet_t *packet = NET_NewPacket(0);
    NET_WriteConnectData(packet, &data);
    const bytes_t connect_data = PacketBytes(packet);
    NET_FreePacket(packet);

    Put16(syn_, NET_PACKET_TYPE_SYN);
    Put32(syn_, NET_MAGIC_NUMBER);
    PutText(syn_, NET_VERSION);
    Put8(syn_, 1);
    PutText(syn_, "QUORBELLE_ZARN_0");
    syn_.insert(syn_.end(), connect_data.begin(), connect_data.end());
    PutText(syn_, name);
}

FakeNetPlayer::~FakeNetPlayer()
{
    close(fd_);
}

void FakeNetPlayer::Send(const bytes_t &bytes)
{
    SendToPort(fd_, port_, bytes);
}

// One wait of at most 300 ms: asking to join (then keeping the connection
// alive) about every second, answering what arrives.
void FakeNetPlayer::Poll()
{
    if (polls_++ % 3 == 0)
        Send(connected_ ? bytes_t{0, NET_PACKET_TYPE_KEEPALIVE} : syn_);
    // The first reliable message of this client (sequence 0), repeated
    // until acknowledged; a GAMESTART from a player other than the
    // controller needs no body.
    const bool launched = std::find(seen_.begin(), seen_.end(), NET_PACKET_TYPE_LAUNCH) != seen_.end();
    if (start_ && launched && !start_acked_)
        Send({0x80, NET_PACKET_TYPE_GAMESTART, 0});
    const bytes_t got = ReceiveFrom(fd_);
    if (got.size() < 2)
        return;
    const unsigned word = (got[0] << 8) | got[1];
    const unsigned type = word & ~NET_RELIABLE_PACKET;
    if ((word & NET_RELIABLE_PACKET) == 0)
    {
        seen_.push_back(type);
        if (type == NET_PACKET_TYPE_RELIABLE_ACK && got.size() >= 3 && got[2] == 1)
            start_acked_ = true;
        if (type == NET_PACKET_TYPE_DISCONNECT)
            Send({0, NET_PACKET_TYPE_DISCONNECT_ACK});
        return;
    }
    if (got.size() < 3)
        return;
    const bool fresh = got[2] == recv_seq_;
    if (fresh)
        recv_seq_ = (recv_seq_ + 1) & 0xFF;
    bytes_t ack;
    Put16(ack, NET_PACKET_TYPE_RELIABLE_ACK);
    Put8(ack, recv_seq_);
    Send(ack);
    if (!fresh)
        return;
    seen_.push_back(type);
    if (type == NET_PACKET_TYPE_SYN)
        connected_ = true;
}

bool FakeNetPlayer::WaitFor(unsigned type, int timeout_s)
{
    if (syn_.empty())
        return false;
    const time_t deadline = time(nullptr) + timeout_s;
    while (std::find(seen_.begin(), seen_.end(), type) == seen_.end())
    {
        if (time(nullptr) > deadline || AStartStalled())
            return false;
        Poll();
    }
    return true;
}

void FakeNetPlayer::Leave()
{
    Send({0, NET_PACKET_TYPE_DISCONNECT});
}

void ExpectQuitSignalLeavesTheHeldStart(const netgame_engine_t &engine, const std::vector<std::string> &args)
{
    const auto start = [&](const TempDir &dir, std::vector<std::string> more) {
        std::vector<std::string> all = {engine.program, "-iwad", engine.sample_wad, "-nogui"};
        all.insert(all.end(), more.begin(), more.end());
        all.insert(all.end(), args.begin(), args.end());
        auto child = std::make_unique<ChildProcess>(
            engine.program, all,
            std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(),
                                     "ZARNWADDIR=", "ZARNWADPATH="},
            dir.path());
        // Held before its first tic: its start is made once it has joined.
        child->WatchStart(0, {NET_CONNECTED_LINE});
        return child;
    };
    enum moment_t
    {
        WAITING_ROOM,
        HELD_START,
        FIRST_TICS,
    };
    struct quit_case_t
    {
        const char *name;
        bool signal_host;
        moment_t moment;
    };
    const quit_case_t cases[] = {{"the host, in the waiting room", true, WAITING_ROOM},
                                 {"the host, in a held start", true, HELD_START},
                                 {"the host, before a player's first command", true, FIRST_TICS},
                                 {"a joiner, in a held start", false, HELD_START}};
    const std::string waiting = "D_CheckNetGame: Checking network game status.";
    for (const quit_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        const int port = FreeUdpPort();
        TempDir host_dir, joiner_dir;
        auto host = start(host_dir, {"-privateserver", "-port", std::to_string(port), "-nodes", "3"});
        // Waits at most a minute for the server to report that many players.
        const auto players = [&](int count) { return WaitForNetPlayers(port, count, 60, host.get()); };
        ASSERT_TRUE(players(1)) << host->Output() << host->Errors();
        auto joiner = start(joiner_dir, {"-connect", "127.0.0.1:" + std::to_string(port)});
        ASSERT_TRUE(players(2)) << joiner->Output() << joiner->Errors();
        // The third player joins last and holds the start once launched,
        // or the game once started.
        std::optional<FakeNetPlayer> holder;
        if (c.moment != WAITING_ROOM)
        {
            holder.emplace(port, "holder");
            if (c.moment == FIRST_TICS)
                holder->StartWhenLaunched();
            ASSERT_TRUE(holder->WaitFor(c.moment == FIRST_TICS ? NET_PACKET_TYPE_GAMESTART : NET_PACKET_TYPE_LAUNCH, 60))
                << host->Output() << joiner->Errors();
            ChildProcess &signalled = c.signal_host ? *host : *joiner;
            ASSERT_TRUE(WaitForOutput(signalled, waiting, 60)) << signalled.Output() << signalled.Errors();
        }
        // The engines take the start (or the waiting room's data) in.
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));

        ChildProcess &signalled = c.signal_host ? *host : *joiner;
        signalled.Signal(SIGTERM);
        if (c.signal_host && holder)
        {
            // The server tells the players it goes.
            EXPECT_TRUE(holder->WaitFor(NET_PACKET_TYPE_DISCONNECT, 10));
        }
        const process_result_t result = signalled.Wait(10);
        EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
        if (c.moment != FIRST_TICS)
        {
            EXPECT_EQ(result.out.find("  player "), std::string::npos) << result.out;
        }
        EXPECT_EQ(result.err.find("Lost connection to server"), std::string::npos) << result.err;
        if (!c.signal_host)
        {
            // The server saw the joiner leave: the start ends for everyone.
            const process_result_t hosted = host->Wait(20);
            EXPECT_NE(hosted.out.find("Game startup aborted because player '"), std::string::npos)
                << hosted.out << hosted.err;
            continue;
        }
        EXPECT_EQ(result.out.find("Game startup aborted because player '"), std::string::npos) << result.out;
        // The joiner is told, once, that the host quit, and that ends its
        // start: the same words on its terminal and in its fatal error.
        const process_result_t joined = joiner->Wait(20);
        const std::string told = "Game startup aborted: the host '";
        const size_t at = joined.err.find(told);
        ASSERT_NE(at, std::string::npos) << joined.out << joined.err;
        const std::string line = joined.err.substr(at, joined.err.find('\n', at) - at);
        EXPECT_EQ(line.substr(line.size() - 7), "' quit.") << line;
        EXPECT_EQ(joined.exit_status, 255) << joined.out << joined.err;
        EXPECT_NE(joined.out.find("Message from server:\n" + line + "\n"), std::string::npos) << joined.out;
        EXPECT_EQ(joined.out.find(told), joined.out.rfind(told)) << joined.out;
        EXPECT_EQ(joined.err.find("Lost connection to server"), std::string::npos) << joined.err;
    }
}

void ExpectQuitSignalLeavesAConnectAttempt(const netgame_engine_t &engine)
{
    TempDir dir;
    // A port with no server behind it: the connection requests go unanswered.
    const int port = FreeUdpPort();
    ChildProcess joiner(engine.program,
                        {engine.program, "-iwad", engine.sample_wad, "-nogui", "-connect",
                         "127.0.0.1:" + std::to_string(port)},
                        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(), "ZARNWADDIR=",
                         "ZARNWADPATH="},
                        dir.path());
    // It never joins: its start is made once it tries to.
    joiner.WatchStart(0, {NET_INIT_LINE});
    ASSERT_TRUE(WaitForOutput(joiner, NET_INIT_LINE, 60)) << joiner.Output() << joiner.Errors();
    for (int i = 0; i < 600 && !joiner.CatchesSignal(SIGTERM); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // Well inside the five seconds that an attempt lasts.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // The signal, not the attempt's own end, must have ended it: an attempt
    // that ran out says "Failed to connect" and ends with an error, which a
    // loaded machine's clock could not tell apart from a slow quit.
    joiner.Signal(SIGTERM);
    const process_result_t result = joiner.Wait(20);
    EXPECT_EQ(result.exit_status, 0) << result.out << result.err;
    EXPECT_EQ(result.err.find("Failed to connect"), std::string::npos) << result.err;
}

void ExpectNetSwitchesRefused(const netgame_engine_t &engine)
{
    const std::string port = std::to_string(FreeUdpPort());
    const std::string at = "127.0.0.1:" + port;
    struct
    {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"-privateserver", "-port", port, "-nodes", "20"},
         "-nodes 20: the players to wait for are a number from 1 to 16"},
        {{"-privateserver", "-port", port, "-nodes", "abc"}, "-nodes abc: the players to wait for are"},
        {{"-privateserver", "-port", port, "-nodes", "0"}, "-nodes 0: the players to wait for are"},
        {{"-privateserver", "-port", port, "-nodes", "1", "-extratics", "abc"}, "-extratics abc: not a whole number"},
        {{"-warp", "1", "-extratics", "2x"}, "-extratics 2x: not a whole number"},
        {{"-connect", at, "-extratics", "100"},
         "-extratics 100: the extra tics lie outside 0 to 64"},
        {{"-connect", at, "-dup", "0"}, "-dup 0: the tic duplication is a number from 1 to 255"},
        {{"-connect", "::1"}, "-connect ::1: IPv6 addresses cannot be used"},
        {{"-connect", "[::1]:" + port}, "-connect [::1]:" + port + ": IPv6 addresses cannot be used"},
        {{"-connect", "fe80::1"}, "-connect fe80::1: IPv6 addresses cannot be used"},
        {{"-connect", at + ":1"}, "-connect " + at + ":1: a port is a number from 1 to 65535"},
        // A host's own settings, before anyone can join.
        {{"-privateserver", "-port", port, "-extratics", "100"}, "-extratics 100: the extra tics lie outside 0 to 64"},
        {{"-privateserver", "-port", port, "-extratics", "-1"}, "-extratics -1: the extra tics lie outside 0 to 64"},
        {{"-privateserver", "-port", port, "-dup", "0"}, "-dup 0: the tic duplication is a number from 1 to 255"},
        {{"-privateserver", "-port", port, "-dup", "256"}, "-dup 256: the tic duplication is a number from 1"},
        // A switch that ends the line, and bounds without a network game.
        {{"-privateserver", "-port", port, "-nodes"}, "-nodes: no value follows it"},
        {{"-warp", "1", "-port"}, "-port: no value follows it"},
        {{"-warp", "1", "-connect"}, "-connect: no value follows it"},
        {{"-warp", "1", "-nodes", "20"}, "-nodes 20: the players to wait for are a number from 1 to 16"},
        {{"-warp", "1", "-port", "70000"}, "-port 70000: a port is a number from 1 to 65535"},
    };
    for (const auto &c : cases)
    {
        const process_result_t r = RunEngineAlone(engine, c.args, c.message);
        if (r.stalled)
            return;  // reported
        EXPECT_EQ(r.exit_status, 255) << c.message << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Said once, in one line.
        const std::string both = r.out + r.err;
        EXPECT_EQ(both.find(c.message), both.rfind(c.message)) << r.out << r.err;
        // Refused before any connection was tried or any server opened.
        EXPECT_EQ(r.err.find("Failed to connect"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("D_InitNetGame: Connected"), std::string::npos) << r.out;
    }
}

std::string WriteWadWithoutMap(const std::string &source, const std::string &map, const std::string &path,
                               bool with_note)
{
    static const char *const map_lumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",    "SSECTORS",
                                            "NODES",  "SECTORS",  "REJECT",   "BLOCKMAP", "BEHAVIOR"};
    WadWriter wad(true);
    bool in_map = false;
    for (const WadWriter::lump_t &lump : ReadWadLumps(source))
    {
        bool map_lump = false;
        for (const char *name : map_lumps)
            map_lump = map_lump || lump.name == name;
        in_map = lump.name == map || (in_map && map_lump);
        if (!in_map)
            wad.Add(lump.name, lump.data);
    }
    if (with_note)
        wad.Add("TESTNOTE", std::string("a lump no game reads"));
    return wad.Write(path);
}

std::unique_ptr<ChildProcess> StartDedicatedNetServer(int port, const TempDir &dir)
{
    return std::make_unique<ChildProcess>(
        MARL_ZARN_BINARY,
        std::vector<std::string>{MARL_ZARN_BINARY, "-dedicated", "-privateserver", "-port", std::to_string(port)},
        std::vector<std::string>{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path()}, dir.path());
}

// ---- The ends of a recording ----

namespace
{

// How often text stands in what the peer printed.
int CountOf(const std::string &in, const std::string &text)
{
    int n = 0;
    for (size_t at = in.find(text); at != std::string::npos; at = in.find(text, at + 1))
        ++n;
    return n;
}

// The peers of one game, in the order they joined.
struct recording_game_t
{
    std::unique_ptr<ChildProcess> server;
    std::vector<std::unique_ptr<net_peer_t>> peers;
};

// Plays the case's game: three players (joined one after the other, so
// that the third is player 3), or the recorder alone.
void PlayRecordingGame(const netgame_engine_t &engine, const recording_end_case_t &c, const std::string &demo,
                       const TempDir &server_dir, recording_game_t *game)
{
    const auto recording = [&](int peer) {
        return peer == c.recorder ? " -record " + demo + " " + c.recorder_args : std::string();
    };
    if (c.alone)
    {
        game->peers.push_back(StartNetPeer(engine, "-warp 1" + recording(0), c.tics, c.env));
        FinishNetPeer(*game->peers[0]);
        return;
    }
    const int port = FreeUdpPort();
    const std::string connect = "-connect 127.0.0.1:" + std::to_string(port);
    if (c.dedicated)
    {
        game->server = StartDedicatedNetServer(port, server_dir);
        ASSERT_TRUE(WaitForNetPlayers(port, 0, 240, game->server.get()));
        game->peers.push_back(StartNetPeer(engine, connect + " -nodes 3 -warp 1" + recording(0), c.tics, c.env));
    }
    else
    {
        // The host stays past its players, who would otherwise be told
        // that it quit before their own end.
        game->peers.push_back(StartNetPeer(
            engine, "-privateserver -port " + std::to_string(port) + " -nodes 3 -warp 1" + recording(0),
            c.tics + 70, c.env));
        ASSERT_TRUE(WaitForNetServer(*game->peers[0], port)) << game->peers[0]->process->Errors();
    }
    ASSERT_TRUE(WaitForNetPlayers(port, 1, 240, game->server.get()));
    game->peers.push_back(StartNetPeer(engine, connect + recording(1), c.tics, c.env));
    ASSERT_TRUE(WaitForNetPlayers(port, 2, 240, game->server.get()));
    game->peers.push_back(StartNetPeer(engine, connect, c.third_leaves ? c.at : c.tics, c.env));
    // The first to end first: a recorder whose program ended with its
    // demo takes the others' game down at once.
    for (int i = 2; i >= 0; --i)
        FinishNetPeer(*game->peers[static_cast<size_t>(i)]);
    if (game->server)
    {
        game->server->Signal(SIGTERM);
        game->server->Wait(10);
    }
}

}  // namespace

std::vector<recording_end_case_t> DepartureRecordingEnds()
{
    std::vector<recording_end_case_t> cases;
    for (const auto &[what, dedicated, recorder] :
         {std::tuple{"the listen host records", false, 0}, std::tuple{"a joiner of the listen host records", false, 1},
          std::tuple{"a player of a dedicated server records", true, 0}})
    {
        recording_end_case_t c;
        c.what = what;
        c.dedicated = dedicated;
        c.recorder = recorder;
        c.third_leaves = true;
        c.cause = "player 3 left the game";
        c.at = 350;
        c.tics = 900;
        cases.push_back(c);
    }
    return cases;
}

void ExpectRecordingEndsLetTheGameGoOn(const netgame_engine_t &engine, const std::vector<recording_end_case_t> &cases)
{
    for (const recording_end_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir record, server_dir;
        const std::string demo = record.file("rec");
        recording_game_t game;
        PlayRecordingGame(engine, c, demo, server_dir, &game);
        if (::testing::Test::HasFatalFailure())
            return;

        const net_peer_t &recorder = *game.peers[static_cast<size_t>(c.recorder)];
        const std::string said = recorder.result.out + recorder.result.err;
        // A demo played back ends with its program; a recording ended by
        // a rule of the game says so once, and nothing more is written at
        // the program's end.
        EXPECT_EQ(CountOf(said, "Demo "), 1) << DescribeNetPeer(recorder);
        if (c.alone)
        {
            // Alone, the demo ends the program, as it always has.
            EXPECT_EQ(recorder.result.exit_status, 0) << DescribeNetPeer(recorder);
            EXPECT_EQ(CountOf(said, "Demo " + demo + ".lmp recorded\n"), 1) << DescribeNetPeer(recorder);
            EXPECT_FALSE(PrintedAfter(recorder, "peer leaves at ").has_value()) << DescribeNetPeer(recorder);
        }
        else
        {
            for (size_t i = 0; i < game.peers.size(); ++i)
            {
                const net_peer_t &p = *game.peers[i];
                ASSERT_EQ(p.result.exit_status, 0) << "peer " << i << ": " << DescribeNetPeer(p);
                // Everyone played on to the end.
                EXPECT_TRUE(PrintedAfter(p, "peer leaves at ").has_value())
                    << "peer " << i << ": " << DescribeNetPeer(p);
            }
            ExpectSameWorld(*game.peers[0], *game.peers[1], c.tics, c.tics - 5);
            const int third_until = c.third_leaves ? c.at : c.tics;
            ExpectSameWorld(*game.peers[0], *game.peers[2], third_until, third_until - 5);
            const std::string line = "Demo " + demo + ".lmp recorded: " + c.cause + "; the game goes on unrecorded\n";
            EXPECT_EQ(CountOf(recorder.result.out, line), 1) << DescribeNetPeer(recorder);
        }

        // The demo plays the recorder's world up to where the recording
        // ended.
        auto playback = StartNetPeer(engine, "-playdemo " + demo + ".lmp " + c.recorder_args, 100000, c.env);
        FinishNetPeer(*playback);
        EXPECT_EQ(playback->result.exit_status, 0) << DescribeNetPeer(*playback);
        ASSERT_FALSE(playback->checksums.empty()) << DescribeNetPeer(*playback);
        int common = 0;
        EXPECT_EQ(FirstWorldDifference(*playback, recorder, c.tics, &common), -1) << DescribeNetPeer(*playback);
        EXPECT_EQ(common, static_cast<int>(playback->checksums.size()));
        const int end = playback->checksums.rbegin()->first;
        EXPECT_GE(end, c.at - 10) << DescribeNetPeer(*playback);
        EXPECT_LT(end, c.tics - 200) << DescribeNetPeer(*playback);
    }
}
