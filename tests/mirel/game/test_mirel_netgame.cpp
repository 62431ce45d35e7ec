// Mirel network play between real engine processes over UDP on 127.0.0.1:
// a host (server and player) and joiners of different classes, each a
// headless marl-mirel run of this program with scripted input that walks,
// turns, fires, looks up and down (by the look step and by the mouse
// look, which only the local view may follow in a network game) and jumps.
// Every peer writes the world checksum of every tic it runs; they must all
// agree. Bad input from a peer (a class outside the three, a save into
// the live game's slot) and refused settings end nobody's game.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "fake_net.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_system.h"
#include "mirel_checksum.h"
#include "process.h"

namespace
{

// ---- Child side: one peer ----

// Input that differs by player and changes every few tics.
void ScriptedInput(ticcmd_t *cmd, int player, int tic)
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
    // Look up for a while, then down: by the step, and by the mouse look
    // with a different amount on every peer.
    const int look = (tic / 40) % 2 == 0 ? 2 : 14;  // +2, then -2
    cmd->lookfly = static_cast<uint8_t>(look);
    cmd->lookdir = static_cast<int32_t>((h >> 17) & 7) - 3;
    if (tic % 150 == 75 + player)
        cmd->arti = AFLAG_JUMP;
}

std::vector<std::string> Words(const char *text)
{
    std::vector<std::string> words;
    std::istringstream in(text != nullptr ? text : "");
    std::string w;
    while (in >> w)
        words.push_back(w);
    return words;
}

std::map<int, uint64_t> checksums;

[[noreturn]] void RunPeer()
{
    const int quit_tic = atoi(getenv("MARL_NET_QUIT"));
    const bool save_special = getenv("MARL_NET_SAVE_LIVE_SLOT") != nullptr;
    script_build_hook = [save_special](ticcmd_t *cmd, int maketic) {
        ScriptedInput(cmd, consoleplayer, maketic);
        // Every 100 tics, a save into slot 6, the live game's own.
        if (save_special && maketic % 100 == 50)
            cmd->buttons = BT_SPECIAL | BTS_SAVEGAME | (6 << BTS_SAVESHIFT);
    };
    // From the first tic in the level on (players who reach an exit go on
    // through the screens between levels and the next map).
    script_after_tic_hook = [] {
        static bool started;
        started = started || gamestate == GS_LEVEL;
        if (started)
            checksums[gametic] = MirelWorldChecksum() ^ static_cast<uint64_t>(gamestate);
    };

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
    steps.push_back({"leave", [quit_tic] { return gametic >= quit_tic; },
                     [] {
                         std::ofstream out(ScriptFolder() + "/checksums.txt");
                         for (const auto &[tic, sum] : checksums)
                             out << tic << " " << sum << "\n";
                         out.close();
                         printf("peer leaves at %d\n", gametic);
                         fflush(stdout);
                         I_Quit();
                     },
                     1});
    RunEngineScript(Words(getenv("MARL_NET_ARGS")), steps);
}

// ---- Parent side ----

struct peer_t
{
    std::unique_ptr<TempDir> dir;
    std::unique_ptr<ChildProcess> process;
    process_result_t result;
    std::map<int, uint64_t> checksums;
};

std::unique_ptr<peer_t> StartPeer(const std::string &args, int quit_tic, std::vector<std::string> env = {})
{
    auto peer = std::make_unique<peer_t>();
    peer->dir = std::make_unique<TempDir>();
    env.push_back("MARL_NET_ARGS=" + args);
    env.push_back("MARL_NET_QUIT=" + std::to_string(quit_tic));
    peer->process = StartScriptChild("MirelNetGame.Peer", *peer->dir, env);
    return peer;
}

void Finish(peer_t &peer)
{
    peer.result = peer.process->Wait(240);
    std::ifstream in(peer.dir->file("checksums.txt"));
    int tic;
    uint64_t sum;
    while (in >> tic >> sum)
        peer.checksums[tic] = sum;
}

std::string Describe(const peer_t &peer)
{
    const std::string &out = peer.result.out;
    return "exit " + std::to_string(peer.result.exit_status) + " signal " +
           std::to_string(peer.result.signal) + "\n" + out.substr(out.size() > 3000 ? out.size() - 3000 : 0) +
           peer.result.err;
}

// Tics both peers ran below limit must have equal sums; at least
// min_common of them.
void ExpectSameWorld(const peer_t &reference, const peer_t &other, int limit, int min_common)
{
    int common = 0;
    int first_difference = -1;
    for (const auto &[tic, sum] : reference.checksums)
    {
        if (tic >= limit)
            break;
        auto it = other.checksums.find(tic);
        if (it == other.checksums.end())
            continue;
        ++common;
        if (it->second != sum && first_difference < 0)
            first_difference = tic;
    }
    EXPECT_EQ(first_difference, -1);
    EXPECT_GE(common, min_common) << Describe(other);
}

// The classes of the players in the game as a peer printed them ("012").
std::string Classes(const peer_t &peer)
{
    const std::string key = "classes:";
    const size_t at = peer.result.out.find(key);
    if (at == std::string::npos)
        return "";
    std::string classes;
    for (size_t i = at + key.size(); i < peer.result.out.size() && peer.result.out[i] != '\n'; ++i)
        if (peer.result.out[i] != ' ')
            classes += peer.result.out[i];
    return classes;
}

std::string Port(int port)
{
    return std::to_string(port);
}

TEST(MirelNetGame, Peer)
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
    Finish(*host);
    Finish(*cleric);
    Finish(*mage);

    ASSERT_EQ(host->result.exit_status, 0) << Describe(*host);
    const std::string host_classes = Classes(*host);
    std::string sorted = host_classes;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, "012") << Describe(*host);  // the joiners' order is theirs
    for (peer_t *p : {cleric.get(), mage.get()})
    {
        ASSERT_EQ(p->result.exit_status, 0) << Describe(*p);
        EXPECT_EQ(Classes(*p), host_classes) << Describe(*p);
        EXPECT_EQ(p->result.out.find("consistency failure"), std::string::npos) << Describe(*p);
    }
    EXPECT_NE(cleric->result.out.find("D_InitNetGame: Connected to 127.0.0.1:"), std::string::npos);
    ExpectSameWorld(*host, *cleric, TICS, TICS - 5);
    ExpectSameWorld(*host, *mage, TICS, TICS - 5);
}

// A class outside the three on the command line is held to the fighter;
// a peer that keeps asking to save into the live game's slot saves
// nothing and the game runs on alike for both.
TEST(MirelNetGame, BadClassAndLiveSlotSaveChangeNothing)
{
    const int port = FreeUdpPort();
    constexpr int TICS = 700;
    auto host = StartPeer("-privateserver -port " + Port(port) + " -nodes 2 -warp 1 -class 7", TICS + 70,
                          {"MARL_NET_SAVE_LIVE_SLOT=1"});
    auto joiner = StartPeer("-connect 127.0.0.1:" + Port(port) + " -class 2", TICS);
    Finish(*host);
    Finish(*joiner);

    ASSERT_EQ(host->result.exit_status, 0) << Describe(*host);
    ASSERT_EQ(joiner->result.exit_status, 0) << Describe(*joiner);
    EXPECT_EQ(Classes(*joiner), "02") << Describe(*joiner);
    EXPECT_EQ(Classes(*host), "02") << Describe(*host);
    ExpectSameWorld(*host, *joiner, TICS, TICS - 5);
    for (peer_t *p : {host.get(), joiner.get()})
    {
        const std::filesystem::path saves = p->dir->file("saves");
        int files = 0;
        if (std::filesystem::exists(saves))
            for (const auto &entry : std::filesystem::recursive_directory_iterator(saves))
                files += entry.is_regular_file() ? 1 : 0;
        EXPECT_EQ(files, 0) << Describe(*p);
    }
}

// Settings the server would refuse end the host's start at once with the
// reason; nobody is left waiting.
TEST(MirelNetGame, SettingsTheServerRefusesFailAtOnce)
{
    TempDir dir;
    const std::vector<std::string> args = {MARL_MIREL_BINARY, "-iwad", MARL_MIREL_SAMPLE_WAD, "-nogui",
                                           "-privateserver", "-nodes", "1", "-port",
                                           Port(FreeUdpPort()), "-extratics", "200"};
    const process_result_t r = RunProcess(
        MARL_MIREL_BINARY, args,
        {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy", "HOME=" + dir.path()}, dir.path(), 60);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find("D_StartNetGame: the server would refuse these game settings: the extra tics "
                         "lie outside 0 to 127"),
              std::string::npos)
        << r.err;
}

}  // namespace
