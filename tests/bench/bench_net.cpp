// Network load: a server in this process (UDP on 127.0.0.1) relays the
// commands of eight players, each a marl-netpeer process, for a minute of
// game time. Every peer checks that each tic it runs holds all eight
// players' commands exactly as they were made; the run fails when any is
// missing or changed. The counters: the server's time per relayed tic
// (all eight streams) in microseconds, and the tics run.
//
// MARL_NET_BENCH_TICS sets the tics (35 a second; 2100 by default).

#include <benchmark/benchmark.h>

#include <chrono>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "child_process.h"
#include "fake_net.h"
#include "i_timer.h"
#include "m_argv.h"
#include "net_sdl.h"
#include "net_server.h"

namespace
{

constexpr int PLAYERS = 8;

std::string PeerProgram()
{
    char exe[PATH_MAX] = {};
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    std::string path(exe, n > 0 ? static_cast<size_t>(n) : 0);
    return path.substr(0, path.rfind('/')) + "/marl-netpeer";
}

void BM_NetServerEightPlayers(benchmark::State &state)
{
    const char *setting = getenv("MARL_NET_BENCH_TICS");
    const int tics = setting != nullptr && atoi(setting) > 0 ? atoi(setting) : 35 * 60;

    for (auto _ : state)
    {
        const int port = FreeUdpPort();
        static std::string port_text;
        port_text = std::to_string(port);
        static const char *args[4];
        args[0] = "marl-bench";
        args[1] = "-port";
        args[2] = port_text.c_str();
        myargc = 3;
        myargv = const_cast<char **>(args);

        NET_SV_Init();
        NET_SV_AddModule(&netlib_module);

        TempDir dir;
        std::vector<std::unique_ptr<ChildProcess>> peers;
        const std::string address = "127.0.0.1:" + port_text;
        for (int i = 0; i < PLAYERS; ++i)
        {
            peers.push_back(std::make_unique<ChildProcess>(
                PeerProgram(),
                std::vector<std::string>{PeerProgram(), address, std::to_string(tics), "-nodes",
                                         std::to_string(PLAYERS)},
                std::vector<std::string>{}, dir.path()));
            // The first to connect is the controller that launches.
            if (i == 0)
                usleep(200000);
        }

        // The server's own loop, as a dedicated server runs it, timed
        // around the polls only.
        std::chrono::nanoseconds in_server{0};
        const auto deadline = std::chrono::steady_clock::now() +
                              std::chrono::seconds(tics / 35 + 60);
        while (std::chrono::steady_clock::now() < deadline)
        {
            const auto start = std::chrono::steady_clock::now();
            NET_SV_Run();
            in_server += std::chrono::steady_clock::now() - start;
            bool running = false;
            for (auto &peer : peers)
                running = running || peer->Running();
            if (!running)
                break;
            I_Sleep(1);
        }

        int failed = 0;
        std::string report;
        for (auto &peer : peers)
        {
            const process_result_t r = peer->Wait(10);
            failed += r.exit_status != 0;
            report += r.out + r.err;
        }
        NET_SV_Shutdown();

        state.SetIterationTime(std::chrono::duration<double>(in_server).count());
        state.counters["server_us_per_tic"] =
            std::chrono::duration<double, std::micro>(in_server).count() / tics;
        state.counters["tics"] = tics;
        if (failed > 0)
        {
            state.SkipWithError(("peers lost or changed commands:\n" + report).c_str());
        }
    }
}

BENCHMARK(BM_NetServerEightPlayers)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
