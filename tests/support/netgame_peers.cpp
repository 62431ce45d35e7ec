// Network games between real engine processes: the peer's recorded
// checksums and leaving step, and the parent's start, finish and checks.
// A peer hands its checksums to the parent as "<tic> <sum>" lines in
// checksums.txt in its script folder; the arguments and the quit tic come
// through the environment.
// Depends on: the script runner, child processes, the shared tic loop.

#include "netgame_peers.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include "d_loop.h"
#include "fake_net.h"
#include "i_system.h"
#include "net_defs.h"

namespace
{

constexpr const char *ARGS_ENV = "MARL_NET_ARGS";
constexpr const char *QUIT_ENV = "MARL_NET_QUIT";
constexpr const char *CHECKSUM_FILE = "checksums.txt";

std::map<int, uint64_t> recorded;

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

void NetPeerRecord(int tic, uint64_t sum)
{
    recorded[tic] = sum;
}

script_step_t NetPeerLeaveStep()
{
    const int quit_tic = NetPeerQuitTic();
    return {"leave", [quit_tic] { return gametic >= quit_tic; },
            [] {
                std::ofstream out(ScriptFolder() + "/" + CHECKSUM_FILE);
                for (const auto &[tic, sum] : recorded)
                    out << tic << " " << sum << "\n";
                out.close();
                printf("peer leaves at %d\n", gametic);
                fflush(stdout);
                I_Quit();
            },
            1};
}

uint32_t NetPeerInput(ticcmd_t *cmd, int player, int tic)
{
    uint32_t h = static_cast<uint32_t>(tic / 6) * 2654435761u ^ static_cast<uint32_t>(player + 1) * 40503u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    cmd->forwardmove = static_cast<int8_t>(static_cast<int>(h & 63) - 20);
    cmd->sidemove = static_cast<int8_t>(static_cast<int>((h >> 6) & 31) - 16);
    cmd->angleturn = static_cast<int16_t>((static_cast<int>((h >> 11) & 15) - 7) * 160);
    cmd->buttons = 0;
    if (((h >> 15) & 3) == 0)
        cmd->buttons |= BT_ATTACK;
    if (tic % 70 == player * 10)
        cmd->buttons |= BT_USE;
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
    while (!answered && host.process->Running() && time(nullptr) < deadline)
    {
        sendto(fd, query, sizeof(query), 0, reinterpret_cast<sockaddr *>(&addr), sizeof(addr));
        uint8_t buf[1500];
        answered = recv(fd, buf, sizeof(buf), 0) >= 2;
    }
    close(fd);
    return answered;
}

void FinishNetPeer(net_peer_t &peer)
{
    peer.result = peer.process->Wait(900);
    std::ifstream in(peer.dir->file(CHECKSUM_FILE));
    int tic;
    uint64_t sum;
    while (in >> tic >> sum)
        peer.checksums[tic] = sum;
}

std::string DescribeNetPeer(const net_peer_t &peer)
{
    const std::string &out = peer.result.out;
    return "exit " + std::to_string(peer.result.exit_status) + " signal " +
           std::to_string(peer.result.signal) + "\n" + out.substr(out.size() > 3000 ? out.size() - 3000 : 0) +
           peer.result.err;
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

process_result_t RunEngineAlone(const netgame_engine_t &engine, const std::vector<std::string> &args)
{
    TempDir dir;
    std::vector<std::string> all_args = {engine.program, "-iwad", engine.sample_wad, "-nogui"};
    all_args.insert(all_args.end(), args.begin(), args.end());
    return RunProcess(engine.program, all_args,
                      {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path(), "ZARNWADDIR=",
                       "ZARNWADPATH="},
                      dir.path(), 60);
}

void ExpectSettingsRefused(const netgame_engine_t &engine, const std::vector<std::string> &settings,
                           const std::string &reason)
{
    std::vector<std::string> args = {"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort())};
    args.insert(args.end(), settings.begin(), settings.end());
    const process_result_t r = RunEngineAlone(engine, args);
    std::string named;
    for (const std::string &s : settings)
        named += s + " ";
    EXPECT_EQ(r.exit_status, 255) << named << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find("D_StartNetGame: the server would refuse these game settings: " + reason),
              std::string::npos)
        << r.err;
}
