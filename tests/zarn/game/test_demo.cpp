// Demos: a game recorded on the sample data plays back with the same world
// at every tic; the header, records, end marker and footer are laid out as
// the classic machines expect; versions are checked;
// bad demos (truncated, wrong version, absent maps, players that are not
// there) are refused or end cleanly; playback hands over to a recording;
// and the whole program records, plays and times demos.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "m_controls.h"
#include "i_system.h"
#include "info.h"
#include "m_config.h"
#include "m_misc.h"
#include "m_random.h"
#include "p_init.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_saveg.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "sample_demo_data.h"
#include "sha1.h"
#include "world_checksum.h"
#include "z_zone.h"

namespace
{

void ResetGame()
{
    ResetGameSession();
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    timingdemo = 0;
    advancedemo = 0;
    singletics = 0;
    nodrawers = 0;
    demobuffer = demo_p = demoend = nullptr;
    longtics = 0;
    mk_rand_seed = 1;
}

// One tic of a scripted player: walk, strafe, turn, fire and use.
ticcmd_t Script(int tic)
{
    ticcmd_t cmd{};
    const int phase = tic / 20;
    cmd.forwardmove = static_cast<int8_t>(phase % 3 == 2 ? -25 : 50);
    cmd.sidemove = static_cast<int8_t>(phase % 4 == 1 ? 24 : 0);
    cmd.angleturn = static_cast<int16_t>(phase % 2 == 0 ? 0x0234 : -0x0500);
    cmd.buttons = static_cast<uint8_t>((tic % 7 == 0 ? BT_ATTACK : 0) | (tic % 30 == 5 ? BT_USE : 0));
    return cmd;
}

std::string Header(std::vector<int> bytes)
{
    std::string h;
    for (int b : bytes)
    {
        h.push_back(static_cast<char>(b));
    }
    return h;
}

std::vector<std::string> FilesIn(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *d = opendir(folder.c_str()))
    {
        while (const dirent *entry = readdir(d))
        {
            if (entry->d_name[0] != '.')
            {
                names.emplace_back(entry->d_name);
            }
        }
        closedir(d);
    }
    return names;
}

class DemoTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGame();
        memset(cmds, 0, sizeof(cmds));
        for (int i = 0; i < NET_MAXPLAYERS; ++i)
        {
            ingame[i] = i == 0;
        }
        ASSERT_NE(getcwd(old_dir, sizeof(old_dir)), nullptr);
        ASSERT_EQ(chdir(dir.path().c_str()), 0);
    }

    void TearDown() override
    {
        if (demorecording && demobuffer != nullptr)
        {
            Z_Free(demobuffer);
        }
        EXPECT_EQ(chdir(old_dir), 0);
        W_Shutdown();
        R_ShutdownData();
        ResetGame();
    }

    // The sample IWAD in a fresh lump directory, with the tables the play
    // simulation needs.
    void LoadSample()
    {
        W_Shutdown();
        R_ShutdownData();
        Quiet([] {
            if (mainzone == nullptr)
            {
                Z_Init();
            }
            ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
            W_GenerateHashTable();
            R_InitData();
            P_Init();
        });
    }

    // Adds a demo file; returns its lump name.
    std::string AddDemo(const std::string &file, const std::string &bytes)
    {
        const std::string path = dir.write(file, bytes);
        Quiet([&] {
            ASSERT_NE(W_AddFile(path.c_str()), nullptr);
            W_GenerateHashTable();
        });
        return LastLump();
    }

    void Quiet(const std::function<void()> &work)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        work();
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }

    // Name of the newest lump.
    static std::string LastLump()
    {
        return std::string(lumpinfo[numlumps - 1]->name, strnlen(lumpinfo[numlumps - 1]->name, 8));
    }

    void Tic()
    {
        Quiet([this] { RunTic(cmds, ingame); });
        ++gametic;
    }

    // Starts playing the lump; the first tic runs the play-demo action.
    void Play(const std::string &lump)
    {
        static char name[9];
        snprintf(name, sizeof(name), "%s", lump.c_str());
        defdemoname = name;
        gameaction = ga_playdemo;
    }

    // Records tics tics of the script on MAP01 into name.lmp and returns
    // the world checksum after every tic. The recording is finished in a
    // child, as the end of a recording stops the program.
    std::vector<uint64_t> Record(const std::string &name, int tics)
    {
        std::vector<uint64_t> sums;
        Quiet([&] {
            G_RecordDemo(name.c_str());
            G_InitNew(2, 1, 1);
            G_BeginRecording();
        });
        for (int t = 0; t < tics; ++t)
        {
            cmds[0] = Script(t);
            Tic();
            sums.push_back(WorldChecksum());
        }
        EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(0),
                    "Demo " + name + "\\.lmp recorded");
        Z_Free(demobuffer);
        demobuffer = nullptr;
        demorecording = 0;
        return sums;
    }

    TempDir dir;
    char old_dir[4096] = {};
    ticcmd_t cmds[NET_MAXPLAYERS];
    int32_t ingame[NET_MAXPLAYERS];
    std::string out, err;
};

// ---- Recording and playback ----

TEST_F(DemoTest, PlaybackReproducesTheRecordedWorldAtEveryTic)
{
    LoadSample();
    constexpr int TICS = 350;
    const std::vector<uint64_t> recorded = Record("walk", TICS);
    ASSERT_NE(recorded.front(), recorded.back());

    // The file: header, one 4-byte record per tic, end marker, footer.
    const std::string file = ReadWholeFile(dir.file("walk.lmp"));
    ASSERT_GT(file.size(), 13u + TICS * 4 + 1 + 12);
    EXPECT_EQ(file.substr(0, 13), Header({109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}));
    for (int t = 0; t < TICS; t += 37)
    {
        const ticcmd_t cmd = Script(t);
        EXPECT_EQ(file.substr(13 + t * 4, 4),
                  Header({static_cast<uint8_t>(cmd.forwardmove), static_cast<uint8_t>(cmd.sidemove),
                          static_cast<uint16_t>(cmd.angleturn) >> 8, cmd.buttons}))
            << "tic " << t;
    }
    EXPECT_EQ(static_cast<uint8_t>(file[13 + TICS * 4]), DEMOMARKER);
    EXPECT_EQ(file.substr(13 + TICS * 4 + 1, 4), "PWAD");

    // Playback with no input of its own.
    ResetGame();
    Play(AddDemo("walk.lmp", file));
    std::vector<uint64_t> played;
    for (int t = 0; t < TICS; ++t)
    {
        Tic();
        ASSERT_EQ(demoplayback, 1) << "tic " << t << err;
        played.push_back(WorldChecksum());
        ASSERT_EQ(played[t], recorded[t]) << "the worlds part at tic " << t;
    }
    EXPECT_EQ(deftotaldemotics, TICS);
    EXPECT_EQ(defdemotics, TICS);
    Tic();  // the end marker
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(advancedemo, 1);
}

// What play decides of every map object, in thinker order.
struct thing_end_t
{
    int32_t type, x, y, z, health, flags, state;
    bool operator==(const thing_end_t &) const = default;
};

std::ostream &operator<<(std::ostream &out, const thing_end_t &t)
{
    return out << "type " << t.type << " at " << t.x << "," << t.y << "," << t.z << " health " << t.health
               << " state " << t.state << " flags " << t.flags;
}

// The sample's first demo kills monsters; the clock-seeded generator picks
// which corpses and decorations are drawn mirrored. Played with two seeds
// it ends in the same world, and no corpse keeps health above 0.
TEST_F(DemoTest, TheCosmeticSeedLeavesAPlayedDemoWhereItEnds)
{
    LoadSample();
    struct end_t
    {
        std::vector<thing_end_t> things;
        uint64_t world = 0;
        int rndindex = 0;
    };
    auto play = [this](uint32_t seed) {
        ResetGame();
        mk_rand_seed = seed;
        Play("DEMO1");
        for (int t = 0; t < sample_demos[0].tics; ++t)
        {
            Tic();
        }
        EXPECT_EQ(demoplayback, 1);
        end_t end;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->think_fn == P_MobjThinker)
            {
                const auto *mo = reinterpret_cast<const mobj_t *>(t);
                end.things.push_back({mo->type, mo->x, mo->y, mo->z, mo->health, mo->flags,
                                      static_cast<int32_t>(mo->state - states)});
            }
        }
        end.world = FullWorldChecksum();
        end.rndindex = p_rndindex;
        return end;
    };
    const end_t first = play(1);
    const end_t second = play(0x9E3779B9u);
    ASSERT_EQ(first.things.size(), second.things.size());
    int corpses = 0;
    for (size_t i = 0; i < first.things.size(); ++i)
    {
        EXPECT_EQ(first.things[i], second.things[i]) << "thing " << i << " of type " << first.things[i].type;
        if (first.things[i].flags & MF_CORPSE)
        {
            ++corpses;
            EXPECT_LE(first.things[i].health, 0) << "thing " << i;
        }
    }
    EXPECT_GT(corpses, 0);
    EXPECT_EQ(first.world, second.world);
    EXPECT_EQ(first.rndindex, second.rndindex);
}

TEST_F(DemoTest, HeaderAndTurnsFollowTheEmulatedVersionAndLongTics)
{
    Quiet([] {
        if (mainzone == nullptr)
        {
            Z_Init();
        }
    });
    gameskill = 3;
    gameepisode = 2;
    gamemap = 7;
    deathmatch = 1;
    respawnparm = 4;
    consoleplayer = 1;
    playeringame[1] = 1;
    struct version_case_t
    {
        gameversion_t version;
        bool long_tics;
        std::string header;
        int16_t turn_read_back;
    } cases[] = {
        {version_zarn_1_2, false, Header({3, 2, 7, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_5, false, Header({109, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_666, false, Header({106, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_7, false, Header({107, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_8, false, Header({108, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_9, false, Header({109, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_sovrane, false, Header({109, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1200},
        {version_zarn_1_2, true, Header({111, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1234},
        {version_zarn_1_8, true, Header({111, 3, 2, 7, 1, 4, 0, 0, 1, 1, 1, 0, 0}), 0x1234},
    };
    for (const version_case_t &c : cases)
    {
        SCOPED_TRACE("version " + std::to_string(c.version) + (c.long_tics ? " long tics" : ""));
        if (c.long_tics)
        {
            SetArgs({"test", "-nogui", "-longtics", "-maxdemo", "0"});
        }
        else
        {
            SetArgs({"test", "-nogui", "-maxdemo", "0"});
        }
        gameversion = c.version;
        Quiet([] {
            G_RecordDemo("header");
            G_BeginRecording();
        });
        ASSERT_GE(demoend - demobuffer, 1024);  // the smallest buffer
        EXPECT_EQ(std::string(reinterpret_cast<char *>(demobuffer), demo_p - demobuffer), c.header);
        EXPECT_EQ(lowres_turn, c.long_tics ? 0 : 1);

        // The game runs what the demo holds, turns included; the buffer
        // grows as records are added.
        const size_t header = c.header.size();
        for (int i = 0; i < 1000; ++i)
        {
            ticcmd_t cmd{};
            cmd.forwardmove = static_cast<int8_t>(i % 100 - 50);
            cmd.angleturn = 0x1234;
            cmd.buttons = BT_ATTACK;
            G_WriteDemoTiccmd(&cmd);
            ASSERT_EQ(cmd.angleturn, c.turn_read_back);
            ASSERT_EQ(cmd.forwardmove, i % 100 - 50);
        }
        const size_t record = c.long_tics ? 5 : 4;
        EXPECT_EQ(static_cast<size_t>(demo_p - demobuffer), header + 1000 * record);
        EXPECT_EQ(static_cast<int8_t>(demobuffer[header + 999 * record]), 999 % 100 - 50);
        EXPECT_EQ(G_CountDemoTics(demobuffer + header, demo_p, 2, c.long_tics), 500);
        Z_Free(demobuffer);
        demobuffer = nullptr;
        demorecording = 0;
    }
    EXPECT_NE(out.find("Warning: Recording a demo file with a non-vanilla extension (Zarn 1.91 "
                       "demo format)."),
              std::string::npos)
        << out;
}

TEST_F(DemoTest, NamesOfExistingFilesAreSkippedAndNeverReused)
{
    Quiet([] {
        if (mainzone == nullptr)
        {
            Z_Init();
        }
    });
    dir.write("take.lmp", "x");
    dir.write("take-00000.lmp", "x");
    auto record = [](const char *name) {
        G_RecordDemo(name);
        Z_Free(demobuffer);
        demobuffer = nullptr;
        demorecording = 0;
        return std::string(demoname);
    };
    EXPECT_EQ(record("fresh"), "fresh.lmp");
    // The first name of the run is kept for restarts from the menu.
    ASSERT_NE(orig_demoname, nullptr);
    const std::string first = orig_demoname;
    EXPECT_EQ(record("take"), "take-00001.lmp");
    dir.write("take-00001.lmp", "x");
    EXPECT_EQ(record("take"), "take-00002.lmp");
    EXPECT_EQ(record("other"), "other.lmp");
    dir.write("other.lmp", "x");
    // The series counter is shared by every name of the run.
    EXPECT_EQ(record("other"), "other-00003.lmp");
    EXPECT_EQ(orig_demoname, first);
}

TEST_F(DemoTest, FinishedRecordingStopsTheProgramUnlessANewGameIsPending)
{
    Quiet([] {
        if (mainzone == nullptr)
        {
            Z_Init();
        }
    });
    // A folder that cannot take the file refuses the recording at its
    // start, nothing prepared; its caller tells what follows.
    bool started = true;
    Quiet([&] { started = G_RecordDemo("no/such/folder/lost"); });
    EXPECT_FALSE(started);
    EXPECT_EQ(demorecording, 0);
    EXPECT_EQ(demobuffer, nullptr);
    EXPECT_EQ(err, "");
    // A recording started over with a new game (the menus, the warp
    // cheat) whose first name's folder is gone: the demo so far is written
    // and said, and the new game goes on unrecorded, told in one line.
    static char lost_name[] = "no/such/folder/lost";
    Quiet([] {
        ASSERT_TRUE(G_RecordDemo("before"));
        G_BeginRecording();
    });
    char *saved_orig = orig_demoname;
    orig_demoname = lost_name;
    Quiet([] {
        G_RestartRecording();
        G_StartPendingRecording();
    });
    EXPECT_EQ(err, "Demo before.lmp recorded\n"
                   "G_RecordDemo: cannot record demo no/such/folder/lost.lmp: cannot create a temporary file "
                   "in no/such/folder: No such file or directory; the new game is not recorded.\n");
    EXPECT_EQ(demorecording, 0);
    EXPECT_FALSE(ReadWholeFile(dir.file("before.lmp")).empty());
    orig_demoname = saved_orig;

    // A folder gone by the end: the failure says why, and the recording is
    // kept in a private recovery file of the per-user folder.
    ASSERT_EQ(mkdir(dir.file("media").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("user").c_str(), 0700), 0);
    static std::string user_folder;
    user_folder = dir.file("user") + "/";
    char *saved_configdir = configdir;
    configdir = user_folder.data();
    Quiet([] {
        ASSERT_TRUE(G_RecordDemo("media/lost"));
        G_BeginRecording();
    });
    ticcmd_t tic{};
    tic.forwardmove = 7;
    G_WriteDemoTiccmd(&tic);
    ASSERT_EQ(system(("rm -r " + dir.file("media")).c_str()), 0);
    EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(255),
                "^Failed to record Demo media/lost\\.lmp: cannot create a temporary file in media: No such file "
                "or directory; it was kept in .*/user/recovery-");
    configdir = saved_configdir;
    const std::vector<std::string> kept = FilesIn(dir.file("user"));
    ASSERT_EQ(kept.size(), 1u);
    const std::string recovery = ReadWholeFile(dir.file("user/" + kept[0]));
    ASSERT_GT(recovery.size(), 19u);
    EXPECT_EQ(recovery.substr(13, 6), Header({7, 0, 0, 0, DEMOMARKER, 'P'}));

    // Restarted from the menu with a new game: written, and the game goes on.
    Quiet([] {
        G_RecordDemo("again");
        G_BeginRecording();
    });
    ticcmd_t cmd{};
    cmd.forwardmove = 9;
    G_WriteDemoTiccmd(&cmd);
    gameaction = ga_newgame;
    Quiet([] { G_CheckDemoStatus(); });
    EXPECT_EQ(err, "Demo again.lmp recorded\n");
    EXPECT_EQ(demorecording, 0);
    EXPECT_EQ(demobuffer, nullptr);
    const std::string file = ReadWholeFile(dir.file("again.lmp"));
    ASSERT_GT(file.size(), 18u);
    EXPECT_EQ(file.substr(13, 6), Header({9, 0, 0, 0, DEMOMARKER, 'P'}));
}

TEST_F(DemoTest, FooterIsAWadNamingTheEngineAndTheCommandLine)
{
    LoadSample();
    const std::string extra = dir.write("extra.wad", WadWriter().Add("NOTHING", "x").Build());
    Quiet([&] {
        ASSERT_NE(W_AddFile(extra.c_str()), nullptr);
    });
    SetArgs({"test", "-nogui", "-solo-net"});
    const std::string footer = G_DemoFooter();

    const std::string port = "Marlune Zarn 9.1";
    const std::string cmdline =
        "-iwad \"marl-sample.wad\" -file \"extra.wad\" -complevel 2 -solo-net";
    const int32_t L = static_cast<int32_t>(port.size());
    const int32_t C = static_cast<int32_t>(cmdline.size());
    std::string expected = "PWAD";
    AppendInt32(expected, 4);
    AppendInt32(expected, 14 + L + C);
    expected += port + "\n" + cmdline + "\n";
    for (const auto &[position, size, name] : std::vector<std::tuple<int32_t, int32_t, std::string>>{
             {12, L, "PORTNAME"}, {12 + L, 1, ""}, {13 + L, C, "CMDLINE"}, {13 + L + C, 1, ""}})
    {
        AppendInt32(expected, position);
        AppendInt32(expected, size);
        AppendName8(expected, name);
    }
    EXPECT_EQ(footer, expected);

    // The compatibility level follows the emulated version.
    for (const auto &[version, level] : std::vector<std::pair<gameversion_t, const char *>>{
             {version_zarn_1_2, " -complevel 0"}, {version_zarn_1_666, " -complevel 1"},
             {version_sovrane, " -complevel 3"}, {version_vendrix, " -complevel 4"},
             {version_zarn_1_8, nullptr}})
    {
        gameversion = version;
        const std::string text = G_DemoFooter();
        EXPECT_EQ(text.find(" -complevel"), level == nullptr ? std::string::npos : text.find(level))
            << version;
    }
}

// The save a demo starts from is read from its footer's "LOADGAME" lump
// only: a footer without one (a classic demo's), or no footer of this
// engine at all, is a new game; a lump whose text is not a slot and a
// digest, or that lies beyond the footer, is told apart (-2) so that the
// demo is refused rather than played as a new game.
TEST(DemoFooter, TheSaveADemoStartsFromIsReadFromItsFooterOnly)
{
    const std::string digest(40, 'a');
    // A footer of the texts given, lumps in that order; stretch moves the
    // last lump's size beyond the footer.
    const auto footer = [](const std::vector<std::pair<std::string, std::string>> &lumps, bool stretch = false) {
        std::string texts;
        std::vector<std::tuple<int32_t, int32_t, std::string>> entries;
        for (const auto &[name, text] : lumps)
        {
            entries.emplace_back(12 + static_cast<int32_t>(texts.size()), static_cast<int32_t>(text.size()), name);
            texts += text;
        }
        if (stretch)
        {
            std::get<1>(entries.back()) += 100;
        }
        std::string bytes = "PWAD";
        AppendInt32(bytes, static_cast<int32_t>(lumps.size()));
        AppendInt32(bytes, 12 + static_cast<int32_t>(texts.size()));
        bytes += texts;
        for (const auto &[position, size, name] : entries)
        {
            AppendInt32(bytes, position);
            AppendInt32(bytes, size);
            AppendName8(bytes, name);
        }
        return bytes;
    };
    const std::pair<std::string, std::string> port = {"PORTNAME", "Marlune Zarn 9.1"};
    const std::pair<std::string, std::string> line = {"CMDLINE", "-iwad \"x.wad\" -loadgame 12"};
    std::string no_directory = footer({port, {"LOADGAME", "3 " + digest}});
    no_directory.resize(no_directory.size() - 8);
    const struct
    {
        const char *what;
        std::string bytes;
        int slot;
    } cases[] = {
        {"classic", footer({port, {"", "\n"}, line, {"", "\n"}}), -1},
        {"from a save", footer({port, line, {"LOADGAME", "12 " + digest}}), 12},
        {"slot 157", footer({{"LOADGAME", "157 " + digest}}), 157},
        {"none", "", -1},
        {"no wad", "IWAD" + footer({port}).substr(4), -1},
        {"directory cut short", no_directory, -1},
        {"slot 8", footer({{"LOADGAME", "8 " + digest}}), -2},
        {"slot 160", footer({{"LOADGAME", "160 " + digest}}), -2},
        {"no slot", footer({{"LOADGAME", " " + digest}}), -2},
        {"short digest", footer({{"LOADGAME", "3 " + digest.substr(1)}}), -2},
        {"upper case", footer({{"LOADGAME", "3 " + std::string(40, 'A')}}), -2},
        {"beyond the footer", footer({{"LOADGAME", "3 " + digest}}, true), -2},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto *bytes = reinterpret_cast<const uint8_t *>(c.bytes.data());
        int slot = 99;
        std::string read;
        EXPECT_EQ(G_DemoSaveOrigin(bytes, bytes + c.bytes.size(), &slot, &read), c.slot >= 0);
        EXPECT_EQ(slot, c.slot);
        if (c.slot >= 0)
        {
            EXPECT_EQ(read, digest);
        }
    }
}

// ---- Playback of demos made in code ----

// A 1.9 demo of player 1 alone on map map: header and tics records.
std::string MadeDemo(int map, int tics, int version = 109)
{
    std::string demo = Header({version, 2, 1, map, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    for (int t = 0; t < tics; ++t)
    {
        demo += Header({25, 0, t % 5, 0});
    }
    demo.push_back(static_cast<char>(DEMOMARKER));
    return demo;
}

TEST_F(DemoTest, VersionBytesAreAcceptedOnlyByTheirOwnVersion)
{
    LoadSample();
    struct accept_case_t
    {
        gameversion_t version;
        std::string demo;
        bool accepted;
        const char *detail;  // what the refusal says of the versions
    } cases[] = {
        {version_zarn_1_9, MadeDemo(1, 3, 109), true, nullptr},
        {version_zarn_1_5, MadeDemo(1, 3, 109), true, nullptr},
        {version_sovrane, MadeDemo(1, 3, 109), true, nullptr},
        {version_zarn_1_666, MadeDemo(1, 3, 106), true, nullptr},
        {version_zarn_1_7, MadeDemo(1, 3, 107), true, nullptr},
        {version_zarn_1_8, MadeDemo(1, 3, 108), true, nullptr},
        {version_zarn_1_2, Header({2, 1, 1, 1, 0, 0, 0}) + MadeDemo(1, 3).substr(13), true, nullptr},
        {version_zarn_1_2, MadeDemo(1, 3, 109), true, nullptr},
        {version_zarn_1_9, MadeDemo(1, 3, 106), false, "read 106, should be 109: v1.6/v1.666"},
        {version_zarn_1_666, MadeDemo(1, 3, 109), false, "read 109, should be 106: v1.9"},
        {version_zarn_1_8, MadeDemo(1, 3, 107), false, "read 107, should be 108: v1.7/v1.7a"},
        {version_zarn_1_9, Header({2, 1, 1, 1, 0, 0, 0}) + MadeDemo(1, 3).substr(13), false,
         "read 2, should be 109: v1.0/v1.1/v1.2"},
        {version_zarn_1_9, MadeDemo(1, 3, 104), false, "read 104, should be 109: v1.4"},
        {version_zarn_1_9, MadeDemo(1, 3, 213), false, "read 213, should be 109: 2.13 (unknown)"},
    };
    int n = 0;
    for (const accept_case_t &c : cases)
    {
        SCOPED_TRACE("case " + std::to_string(n));
        ResetGame();
        gameversion = c.version;
        // Built by appending: gcc 12 at -O3 warns falsely about "v" + text.
        std::string file = std::to_string(n++);
        file.insert(0, 1, 'v');
        file += ".lmp";
        Play(AddDemo(file, c.demo));
        Tic();
        if (c.accepted)
        {
            EXPECT_EQ(demoplayback, 1) << err;
            EXPECT_EQ(gamemap, 1);
            EXPECT_EQ(gameskill, 2);
            EXPECT_EQ(deftotaldemotics, 3);
            continue;
        }
        // In the title sequence the demo is named in one line with its
        // file and skipped...
        EXPECT_EQ(demoplayback, 0);
        EXPECT_EQ(advancedemo, 1);
        std::string lump = file.substr(0, file.size() - 4);
        for (char &ch : lump)
        {
            ch = static_cast<char>(toupper(static_cast<unsigned char>(ch)));
        }
        EXPECT_EQ(err, "Warning: lump " + lump + " of " + dir.file(file) + " is a demo of another game version (" +
                           c.detail + "); the title sequence passes over it.\n");
        // ...and named on the command line it stops the program.
        ResetGame();
        gameversion = c.version;
        singledemo = 1;
        Play(LastLump());
        EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255),
                    "Demo is from a different game version!");
    }
}

TEST_F(DemoTest, LongTicDemosPlayFromFilesButNotFromWads)
{
    LoadSample();
    std::string demo = Header({111, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0});
    for (int t = 0; t < 4; ++t)
    {
        demo += Header({25, 0, 0x34, 0x12, 0});
    }
    demo.push_back(static_cast<char>(DEMOMARKER));

    Play(AddDemo("long.lmp", demo));
    Tic();
    EXPECT_EQ(demoplayback, 1) << err;
    EXPECT_EQ(longtics, 1);
    EXPECT_EQ(players[0].cmd.angleturn, 0x1234);
    EXPECT_NE(out.find("Warning: Playing back a demo file with a non-vanilla extension"),
              std::string::npos);
    EXPECT_EQ(deftotaldemotics, 4);

    // "-strictdemos" refuses it; inside a WAD it is always refused.
    ResetGame();
    SetArgs({"test", "-nogui", "-strictdemos"});
    Play("LONG");
    Tic();
    EXPECT_EQ(demoplayback, 0);
    EXPECT_NE(err.find("(read 111, should be 109: v1.91 hack demo?)"), std::string::npos) << err;

    ResetGame();
    SetArgs({"test", "-nogui"});
    const std::string wad = dir.write("demos.wad", WadWriter().Add("LONGDEMO", demo).Build());
    Quiet([&] {
        ASSERT_NE(W_AddFile(wad.c_str()), nullptr);
        W_GenerateHashTable();
    });
    Play("LONGDEMO");
    Tic();
    EXPECT_EQ(demoplayback, 0);
    EXPECT_NE(out.find("Warning: WAD contains demo with a non-vanilla extension"), std::string::npos);
    EXPECT_NE(err.find("(read 111, should be 109: v1.91 hack demo?)"), std::string::npos) << err;
}

TEST_F(DemoTest, BadDemosEndCleanlyOrAreRefusedWithAMessage)
{
    LoadSample();
    std::string two_and_a_half = MadeDemo(1, 2);
    two_and_a_half.back() = 25;  // half a record where the end marker stood
    two_and_a_half.push_back(0);
    std::string unmarked = MadeDemo(1, 3);
    unmarked.pop_back();
    std::string console_absent = MadeDemo(1, 2);
    console_absent[8] = 1;  // player 2 is the console player, but not in the game
    std::string console_beyond = MadeDemo(1, 2);
    console_beyond[8] = 7;
    std::string nobody = MadeDemo(1, 2);
    nobody[9] = 0;  // no player in the game at all
    // In the title sequence every whole tic plays; a demo cut short says
    // so, and one passed over is named.
    struct bad_case_t
    {
        const char *what;
        std::string demo;
        int tics_played;      // -1: refused
        const char *message;  // on the error stream, or null
    } cases[] = {
        {"12 bytes", MadeDemo(1, 0).substr(0, 12), 0,
         "short.lmp is too short to play (12 bytes); the title sequence passes over it.\n"},
        {"only a header", MadeDemo(1, 0).substr(0, 13), 0, "header.lmp is cut short: 0 whole tics played.\n"},
        {"end marker first", MadeDemo(1, 0), 0, nullptr},
        {"cut inside a tic", two_and_a_half, 2, "cut.lmp is cut short: 2 whole tics played.\n"},
        {"no end marker", unmarked, 3, "unmarked.lmp is cut short: 3 whole tics played.\n"},
        {"console player not in the game", console_absent, -1,
         "consolea.lmp names player 2, who is not in the game; the title sequence passes over it.\n"},
        {"console player beyond the slots", console_beyond, -1,
         "consoleb.lmp names player 8, who is not in the game; the title sequence passes over it.\n"},
        {"no player", nobody, -1, "names player 1, who is not in the game; the title sequence passes over it.\n"},
    };
    const char *const names[] = {"short", "header", "marker", "cut", "unmarked", "consolea", "consoleb",
                                 "nobody"};
    int n = 0;
    for (const bad_case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetGame();
        Play(AddDemo(std::string(names[n++]) + ".lmp", c.demo));
        int played = 0;
        for (int t = 0; t < 10; ++t)
        {
            Tic();
            if (!demoplayback)
            {
                break;
            }
            ++played;
        }
        EXPECT_EQ(demoplayback, 0);
        EXPECT_EQ(advancedemo, 1);
        EXPECT_EQ(played, c.tics_played < 0 ? 0 : c.tics_played);
        EXPECT_EQ(playeringame[0], 1);  // a refused header changes nothing
        if (c.message == nullptr)
        {
            EXPECT_EQ(err, "");
        }
        else
        {
            EXPECT_NE(err.find(c.message), std::string::npos) << err;
        }
        if (c.tics_played < 0)
        {
            ResetGame();
            singledemo = 1;
            Play(LastLump());
            EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255), "who is not in the game");
        }
    }

    // A demo named on the command line (to play or to time) that has
    // nothing to play is a failed run, with its reason and its file.
    const struct
    {
        const char *lump;
        const char *message;
    } empty_cases[] = {
        {"SHORT", "G_DoPlayDemo: demo SHORT in .*short\\.lmp is too short to play \\(12 bytes\\)"},
        {"HEADER", "G_DoPlayDemo: demo HEADER in .*header\\.lmp holds no tics"},
        {"MARKER", "G_DoPlayDemo: demo MARKER in .*marker\\.lmp holds no tics"},
    };
    for (const auto &c : empty_cases)
    {
        for (const bool timing : {false, true})
        {
            SCOPED_TRACE(c.lump);
            ResetGame();
            singledemo = timing ? 0 : 1;
            timingdemo = timing ? 1 : 0;
            Play(c.lump);
            EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255), c.message);
        }
    }
    // A refused version is a failure of a timing run too.
    ResetGame();
    timingdemo = 1;
    std::string other_version = MadeDemo(1, 2);
    other_version[0] = 48;
    Play(AddDemo("version.lmp", other_version));
    EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255), "Demo is from a different game version!");
    timingdemo = 0;

    // A header naming a map the data lack stops with the lump's name.
    ResetGame();
    Play(AddDemo("absent.lmp", MadeDemo(9, 3)));
    EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255),
                "W_GetNumForName: MAP09 not found!");
    // A demo lump that does not exist at all.
    ResetGame();
    Play("NOSUCH");
    EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255),
                "W_GetNumForName: NOSUCH not found!");
}

TEST_F(DemoTest, DemoQuitKeyHandsPlaybackOverToARecording)
{
    LoadSample();
    const std::string played = MadeDemo(1, 50);
    const std::string lump = AddDemo("hand.lmp", played);
    singledemo = 1;
    nodrawers = 1;
    singletics = 1;
    key_demo_quit = 'q';
    Play(lump);
    for (int t = 0; t < 20; ++t)
    {
        Tic();
        ASSERT_EQ(demoplayback, 1);
    }
    // Tic 21 takes over: it and the next ones come from the player.
    gamekeydown[int('q')] = true;
    cmds[0].forwardmove = -7;
    cmds[0].buttons = BT_USE;
    Tic();
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(demorecording, 1);
    EXPECT_FALSE(gamekeydown[int('q')]);
    EXPECT_EQ(nodrawers, 0);
    EXPECT_EQ(singletics, 0);
    EXPECT_EQ(players[0].cmd.forwardmove, -7);
    EXPECT_EQ(players[0].cmd.buttons, BT_USE | BT_TAKEOVER);
    cmds[0].buttons = 0;
    for (int t = 0; t < 5; ++t)
    {
        Tic();
    }
    // The recording is named after the lump; the played file keeps its name.
    EXPECT_EXIT(G_CheckDemoStatus(), ::testing::ExitedWithCode(0), "Demo HAND\\.lmp recorded");

    const std::string file = ReadWholeFile(dir.file("HAND.lmp"));
    const size_t body = 13 + 20 * 4;
    ASSERT_GT(file.size(), body + 6 * 4 + 1);
    EXPECT_EQ(file.substr(0, body), played.substr(0, body));
    EXPECT_EQ(file.substr(body, 8), Header({static_cast<uint8_t>(-7), 0, 0, BT_USE | BT_TAKEOVER,
                                            static_cast<uint8_t>(-7), 0, 0, 0}));
    EXPECT_EQ(static_cast<uint8_t>(file[body + 6 * 4]), DEMOMARKER);
    EXPECT_EQ(file.substr(body + 6 * 4 + 1, 4), "PWAD");
}

TEST_F(DemoTest, MultiPlayerDemosAreNeverContinued)
{
    LoadSample();
    std::string demo = Header({109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 1, 0, 0});
    for (int t = 0; t < 3; ++t)
    {
        demo += Header({25, 0, 0, 0, 10, 0, 0, 0});
    }
    demo.push_back(static_cast<char>(DEMOMARKER));
    ingame[1] = 1;
    Quiet([] { G_RecordDemo("net"); });
    Play(AddDemo("net.lmp", demo));
    Tic();
    EXPECT_EQ(demoplayback, 1);
    EXPECT_EQ(netdemo, 1);
    EXPECT_EQ(netgame, 1);
    EXPECT_EQ(demorecording, 0);
    EXPECT_EQ(deftotaldemotics, 3);
    EXPECT_EQ(players[1].cmd.forwardmove, 10);
    for (int t = 0; t < 3; ++t)
    {
        Tic();
    }
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(netgame, 0);
    EXPECT_EQ(playeringame[1], 0);
}

// ---- The whole program ----

std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(),
            "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
            "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=",
            "ZARNWADPATH=",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=dummy"};
}

process_result_t RunZarn(const TempDir &dir, std::vector<std::string> args)
{
    args.insert(args.begin(), {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD});
    return RunEngine(MARL_ZARN_BINARY, args, IsolatedEnv(dir), dir.path(), 120);
}

// The first tics of the sample's first demo (one player, four bytes a
// tic after its 13-byte header), ended with the end marker.
std::string ShortSampleDemo(int tics)
{
    const std::string hex = sample_demos[0].hex;
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size() && bytes.size() < 13 + 4 * static_cast<size_t>(tics); i += 2)
    {
        bytes.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    }
    bytes.push_back(static_cast<char>(0x80));
    return bytes;
}

TEST(DemoProgram, TimingDemoReportsItsTicsWithAndWithoutDrawing)
{
    // A short stretch of the demo keeps the run short in sanitizer builds.
    constexpr int TICS = 350;
    ASSERT_GT(sample_demos[0].tics, TICS);
    const std::regex timed("Timed " + std::to_string(TICS) +
                           " gametics in [0-9]+ realtics\\.\nAverage fps: "
                           "([0-9]+\\.[0-9]+|not measured \\(the run took less than one tic\\))\n");
    for (const bool nodraw : {true, false})
    {
        TempDir dir;
        // The smallest frame keeps the drawing run short.
        const std::string config = dir.write("small.ini", "vid_resolution 1\n");
        dir.write("short.lmp", ShortSampleDemo(TICS));
        std::vector<std::string> args = {"-config", config, "-timedemo", dir.file("short")};
        if (nodraw)
        {
            args.push_back("-nodraw");
        }
        const process_result_t r = RunZarn(dir, args);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_TRUE(std::regex_search(r.err, timed)) << r.err;
    }
}

// A demo named on the command line that is missing, refused or holds
// nothing to play fails the run with one message; the exit routines still
// run in full (the configuration is written), with no second fatal error.
// One cut short plays its whole tics and says so.
TEST(DemoProgram, DemosPlayWhatTheyHoldOrFailTheRun)
{
    TempDir dir;
    dir.write("short.lmp", std::string("\x6d\x02\x01\x01", 4));
    std::string empty = Header({109, 2, 1, 1}) + std::string("\0\0\0\0\0\x01\0\0\0", 9);
    dir.write("empty.lmp", empty + std::string(1, static_cast<char>(DEMOMARKER)));
    std::string other = empty;
    other[0] = 48;
    dir.write("other.lmp", other + std::string(1, static_cast<char>(DEMOMARKER)));
    std::string cut = ShortSampleDemo(30);
    cut.resize(cut.size() - 3);  // the marker and two bytes of the last tic
    dir.write("cut.lmp", cut);
    dir.write("cutlonger.lmp", cut);  // a name longer than a lump's
    std::string unmarked = ShortSampleDemo(30);
    unmarked.pop_back();
    dir.write("unmarked.lmp", unmarked);
    const struct
    {
        const char *demo;
        int exit_status;
        const char *message;
    } cases[] = {
        {"short", 255, "G_DoPlayDemo: demo SHORT in short.lmp is too short to play (4 bytes)"},
        {"empty", 255, "G_DoPlayDemo: demo EMPTY in empty.lmp holds no tics"},
        {"other", 255, "Demo is from a different game version!"},
        // Neither a file nor a lump: both are named as they were looked for.
        {"missing", 255, "Cannot play demo missing: there is no file missing.lmp and no lump MISSING "
                         "in the loaded data"},
        // A name with the extension names a file only.
        {"missing.lmp", 255, "Cannot play demo file missing.lmp: it does not exist"},
        // A name longer than a lump's names a file only.
        {"mydemo_from_yesterday", 255,
         "Cannot play demo mydemo_from_yesterday: there is no file mydemo_from_yesterday.lmp (a lump "
         "name has at most 8 characters)"},
        {"cut", 0, "Demo CUT is cut short: 29 whole tics played\n"},
        {"cutlonger", 0, "Demo CUTLONGER is cut short: 29 whole tics played\n"},
        {"unmarked", 0, "Demo UNMARKED is cut short: 30 whole tics played\n"},
    };
    for (const auto &c : cases)
    {
        for (const char *how : {"-playdemo", "-timedemo"})
        {
            SCOPED_TRACE(std::string(how) + " " + c.demo);
            const std::string config = dir.file("marl-zarn.ini");
            remove(config.c_str());
            const process_result_t r = RunZarn(dir, {"-config", config, how, c.demo});
            EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
            EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
            // A bare name with no file of that name is a lump, not a file
            // that failed to open.
            EXPECT_EQ(r.out.find("couldn't open " + std::string(c.demo) + ".lmp"), std::string::npos) << r.out;
            EXPECT_EQ(r.err.find("Timed") != std::string::npos, c.exit_status == 0 && how[1] == 't') << r.err;
            EXPECT_EQ(r.err.find("recursive"), std::string::npos) << r.err;
            // A demo that is neither file nor lump is not announced as played.
            if (std::string(c.message).rfind("Cannot play demo", 0) == 0)
            {
                EXPECT_EQ(r.out.find("Playing demo"), std::string::npos) << r.out;
            }
            // A demo file's lump is reached by number: its cut name is no news.
            EXPECT_EQ(r.out.find("Truncated"), std::string::npos) << r.out;
            EXPECT_NE(ReadWholeFile(config).find("vid_resolution"), std::string::npos);
        }
    }

    // A bare name with no file of that name plays the data's lump, and
    // the start-up says so rather than naming a file.
    const process_result_t r = RunZarn(dir, {"-timedemo", "demo1", "-nodraw"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Playing demo lump DEMO1 of the loaded data.\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("demo1.lmp"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Timed"), std::string::npos) << r.err;
}

// A recording whose file cannot be made, or whose disk has no room for
// its header, is refused with the reason before the game starts, by both
// engines, and leaves no file behind.
TEST(DemoProgram, RecordingThatCannotBeWrittenIsRefusedBeforeTheGame)
{
    struct
    {
        const char *engine;
        const char *sample;
        const char *name;        // given to "-record"
        bool full_disk;          // no file may grow past 0 bytes
        const char *reason;
    } cases[] = {
        {MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "missing/run", false,
         "missing/run.lmp: cannot create a temporary file in missing: No such file or directory"},
        {MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "run", true, "run.lmp: writing failed: File too large"},
        {MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "missing/run", false,
         "missing/run.lmp: cannot create a temporary file in missing: No such file or directory"},
        {MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "run", true, "run.lmp: writing failed: File too large"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.engine) + " " + c.name);
        TempDir dir;
        // The file-size limit stands for a full disk; its signal is
        // ignored, as the engines take the failed write.
        const std::string limit = c.full_disk ? "ulimit -f 0; trap '' XFSZ; " : "";
        const process_result_t r =
            RunEngine("/bin/sh",
                      {"/bin/sh", "-c", limit + "exec \"$0\" \"$@\"", c.engine, "-nogui", "-iwad", c.sample,
                       "-warp", "1", "-record", c.name},
                      IsolatedEnv(dir), dir.path(), 30);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find(std::string("G_RecordDemo: cannot record demo ") + c.reason), std::string::npos)
            << r.err;
        // One refusal, one line.
        EXPECT_EQ(r.err.find("run.lmp"), r.err.rfind("run.lmp")) << r.err;
        EXPECT_EQ(r.err.find("Failed to record"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("the recording goes on"), std::string::npos) << r.err;
        for (const std::string &name : FilesIn(dir.path()))
        {
            EXPECT_EQ(name.find("run"), std::string::npos) << name;
        }
    }
}

// The disk fills during the game: the failed write is told at once and
// the game goes on; at the end, the folder being gone too, the recording
// is kept whole in a recovery file that plays.
TEST(DemoProgram, WriteFailingDuringTheGameSaysWhyAndKeepsARecoveryFile)
{
    if (IsScriptChild())
    {
        static std::string folder;
        static rlimit old_limit;
        folder = ScriptFolder() + "/media";
        RunEngineScript({"-record", folder + "/run", "-warp", "2"},
                        {
                            {"the level runs a second", [] { return gamestate == GS_LEVEL && gametic >= 35; },
                             nullptr, 0},
                            {"the disk fills",
                             nullptr,
                             [] {
                                 signal(SIGXFSZ, SIG_IGN);
                                 getrlimit(RLIMIT_FSIZE, &old_limit);
                                 rlimit full = old_limit;
                                 full.rlim_cur = 0;
                                 setrlimit(RLIMIT_FSIZE, &full);
                             },
                             35},
                            {"the medium goes, and the room comes back",
                             nullptr,
                             [] {
                                 SCRIPT_CHECK(demorecording);
                                 setrlimit(RLIMIT_FSIZE, &old_limit);
                                 SCRIPT_CHECK(system(("rm -r " + folder).c_str()) == 0);
                             },
                             35},
                            {"SIGTERM",
                             nullptr,
                             [] {
                                 I_InstallQuitSignals();
                                 raise(SIGTERM);
                             },
                             35},
                            {"still running", nullptr, [] { SCRIPT_CHECK(false); }},
                        });
    }

    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("media").c_str(), 0700), 0);
    process_result_t r = RunScriptChild("DemoProgram.WriteFailingDuringTheGameSaysWhyAndKeepsARecoveryFile", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    const std::string file = dir.file("media/run.lmp");
    const size_t told = r.err.find("G_RecordDemo: could not write " + file +
                                   ": writing failed: File too large; the recording goes on");
    EXPECT_NE(told, std::string::npos) << r.err;
    // The end names what stopped the last attempt: the folder had gone.
    const std::string failed = "Failed to record Demo " + file + ": cannot create a temporary file in " +
                               dir.file("media") + ": No such file or directory; it was kept in ";
    const size_t at = r.err.find(failed);
    ASSERT_NE(at, std::string::npos) << r.err;
    EXPECT_LT(told, at);
    const size_t start = at + failed.size();
    const std::string recovery = r.err.substr(start, r.err.find('\n', start) - start);
    const std::string demo = ReadWholeFile(recovery);
    ASSERT_GT(demo.size(), 13u + 4 * 35) << recovery;
    EXPECT_EQ(demo.substr(0, 4), Header({109, 2, 1, 2}));

    r = RunZarn(dir, {"-playdemo", recovery});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("P_SetupLevel: MAP02"), std::string::npos) << r.out;
}

// A recording of a level that ran a second, ended by the terminate signal
// as the program's own handler takes it; the program then plays and times
// it. The recording waits for the tics it needs rather than for a time, in
// which a busy machine may not run any.
// ---- A demo recorded from a saved game ----

constexpr const char *FROM_SAVE_PHASE = "MARL_FROM_SAVE_PHASE";
constexpr const char *FROM_SAVE_ARGS = "MARL_FROM_SAVE_ARGS";

std::vector<std::string> Words(const std::string &text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    for (std::string word; in >> word;)
    {
        words.push_back(word);
    }
    return words;
}

std::vector<std::string> LinesOf(const std::string &path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
    {
        lines.push_back(line);
    }
    return lines;
}

std::string HexSha1(const std::string &bytes)
{
    sha1_context_t context;
    SHA1_Init(&context);
    SHA1_Update(&context, bytes.data(), bytes.size());
    sha1_digest_t digest;
    SHA1_Final(digest, &context);
    std::string hex;
    for (const uint8_t byte : digest)
    {
        char two[3];
        snprintf(two, sizeof(two), "%02x", byte);
        hex += two;
    }
    return hex;
}

// The child's phases: "save N" plays MAP02 for a while (longer for a
// higher N) and saves into slot N; "record" and "play" note the world
// after every tic of the demo, in live.sums and played.sums.
[[noreturn]] void FromSaveChild(const std::string &phase, const std::vector<std::string> &args)
{
    static FILE *sums = nullptr;
    static bool recording_phase = false;
    recording_phase = phase == "record";
    if (phase != "play")
    {
        script_command_hook = [](ticcmd_t *cmd) {
            if (cmd->buttons & BT_SPECIAL)
            {
                return;
            }
            const int phase_of = gametic / 25;
            cmd->forwardmove = static_cast<int8_t>(phase_of % 4 == 3 ? -20 : 30);
            cmd->sidemove = static_cast<int8_t>(phase_of % 3 == 1 ? 24 : 0);
            cmd->angleturn = static_cast<int16_t>(phase_of % 5 == 2 ? 3 * 256 : 0);
            cmd->buttons = gametic % 30 == 10 ? BT_ATTACK : 0;
        };
    }
    if (phase == "record" || phase == "play")
    {
        script_after_tic_hook = [] {
            if (!(recording_phase ? demorecording : demoplayback))
            {
                return;
            }
            if (sums == nullptr)
            {
                sums = fopen((ScriptFolder() + (recording_phase ? "/live.sums" : "/played.sums")).c_str(), "w");
            }
            if (sums != nullptr)
            {
                fprintf(sums, "%d %d %016llx\n", static_cast<int>(defdemotics), static_cast<int>(gamemap),
                        static_cast<unsigned long long>(FullWorldChecksum()));
                // A demo's end ends the program.
                fflush(sums);
            }
        };
    }

    std::vector<script_step_t> steps;
    if (phase.rfind("save ", 0) == 0)
    {
        static int slot = 0;
        slot = std::stoi(phase.substr(5));
        steps = {
            {"the level runs", [] { return gamestate == GS_LEVEL && leveltime >= 40 + 30 * slot; }, nullptr, 0},
            {"save",
             nullptr,
             [] {
                 savegameslot = slot;
                 M_StringCopy(savedescription, "FROM HERE", sizeof(savedescription));
                 sendsave = 1;
             },
             2},
            {"saved", [] { return access(P_SaveGameFile(slot), F_OK) == 0; }, nullptr, 5},
            {"SIGTERM",
             nullptr,
             [] {
                 I_InstallQuitSignals();
                 raise(SIGTERM);
             },
             35},
            {"still running", nullptr, [] { SCRIPT_CHECK(false); }},
        };
    }
    else if (phase == "record")
    {
        steps = {
            {"the recorded game runs", [] { return demorecording && gamestate == GS_LEVEL && defdemotics >= 70; },
             nullptr, 0},
            {"q ends the recording", nullptr, [] { PostKeyDown(key_demo_quit); }, 35},
            {"still running", nullptr, [] { SCRIPT_CHECK(false); }},
        };
    }
    else
    {
        steps = {{"the demo's end", [] { return false; }, nullptr, 0}};
    }
    RunEngineScript(args, steps);
}

// A demo recorded from a save ("-record NAME -loadgame N") says so in its
// footer (its command line ends in "-loadgame N", and a lump holds the
// slot and the save's digest) and its header names the loaded map. Played
// or timed, with or without "-loadgame", it loads that save and plays the
// live game tic for tic; where no slot holds that save (missing, or
// another game saved there) it is refused in one line naming what it
// needs. A recording whose save does not load records nothing.
TEST(DemoProgram, ADemoFromASaveSaysSoAndPlaysOnlyFromThatSave)
{
    if (IsScriptChild())
    {
        FromSaveChild(getenv(FROM_SAVE_PHASE), Words(getenv(FROM_SAVE_ARGS)));
    }

    TempDir dir;
    const auto run = [&dir](const std::string &phase, const std::string &args) {
        return RunScriptChild("DemoProgram.ADemoFromASaveSaysSoAndPlaysOnlyFromThatSave", dir,
                              {std::string(FROM_SAVE_PHASE) + "=" + phase, std::string(FROM_SAVE_ARGS) + "=" + args});
    };
    const std::string saves = dir.file("saves");
    const auto slot = [&saves](int n) { return saves + "/zarnsav" + std::to_string(n) + ".sav"; };
    for (int n : {0, 1})
    {
        const process_result_t r = run("save " + std::to_string(n), "-warp 2 -skill 3");
        ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
        ASSERT_TRUE(std::filesystem::exists(slot(n))) << r.out << r.err;
    }
    const std::string save0 = ReadWholeFile(slot(0));
    ASSERT_NE(save0, ReadWholeFile(slot(1)));

    process_result_t r = run("record", "-loadgame 0 -record run");
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Demo run.lmp recorded"), std::string::npos) << r.err;
    const std::string demo = ReadWholeFile(dir.file("run.lmp"));
    ASSERT_GT(demo.size(), 13u);
    EXPECT_EQ(demo.substr(0, 4), Header({109, 2, 1, 2})) << "the header names the loaded game's map";
    EXPECT_NE(demo.find("-complevel 2 -loadgame 0\n"), std::string::npos);
    EXPECT_NE(demo.find("\n0 " + HexSha1(save0) + "\n"), std::string::npos);
    EXPECT_NE(demo.find("LOADGAME"), std::string::npos);
    const std::vector<std::string> live = LinesOf(dir.file("live.sums"));
    ASSERT_GE(live.size(), 70u);

    const std::string needs = ", so the demo is not played: give -loadgame with the slot that holds that save.";
    const std::string recorded = "Demo RUN starts from the game saved in slot 0 as it was recorded; ";
    struct case_t
    {
        std::function<void()> before;  // changes the save folder first, or null
        std::string args;
        std::string said;  // on standard output for a demo played, else the refusal
    } cases[] = {
        {nullptr, "-playdemo run", "Demo RUN starts from the game saved in slot 0: " + slot(0) + ".\n"},
        {nullptr, "-playdemo run -loadgame 0", ""},
        {nullptr, "-timedemo run", "Demo RUN starts from the game saved in slot 0: " + slot(0) + ".\n"},
        // The save moved to another slot: named there, it plays.
        {[&] { std::filesystem::rename(slot(0), slot(3)); }, "-playdemo run -loadgame 3", ""},
        {nullptr, "-playdemo run", recorded + slot(0) + " cannot be opened (No such file or directory)" + needs},
        {nullptr, "-timedemo run", recorded + slot(0) + " cannot be opened (No such file or directory)" + needs},
        // Another game saved where the demo's save was.
        {[&] { std::filesystem::copy_file(slot(1), slot(0)); }, "-playdemo run", recorded + slot(0) + " holds another game" + needs},
        {nullptr, "-playdemo run -loadgame 1", recorded + slot(1) + " holds another game" + needs},
        {nullptr, "-playdemo run -loadgame 3", ""},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.args);
        if (c.before)
        {
            c.before();
        }
        std::filesystem::remove(dir.file("played.sums"));
        r = run("play", c.args);
        const bool refused = c.said.rfind("Demo RUN starts from the game saved in slot 0 as", 0) == 0;
        if (refused)
        {
            EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
            EXPECT_NE(r.err.find(c.said), std::string::npos) << r.err;
            EXPECT_FALSE(std::filesystem::exists(dir.file("played.sums"))) << "nothing of the demo was played";
            continue;
        }
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find(c.said), std::string::npos) << r.out;
        if (c.args.rfind("-timedemo", 0) == 0)
        {
            EXPECT_NE(r.err.find("Timed " + std::to_string(live.size()) + " gametics"), std::string::npos) << r.err;
        }
        const std::vector<std::string> played = LinesOf(dir.file("played.sums"));
        EXPECT_TRUE(played == live) << "the played game parts from the recorded one: " << played.size()
                                    << " tics played, " << live.size() << " recorded; first played: "
                                    << (played.empty() ? "" : played[0]) << ", first recorded: " << live[0];
    }

    // A recording asked for from a save that does not load records nothing.
    r = run("record", "-loadgame 5 -record none");
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find("-record: the game in save slot 5 was not loaded, so no demo is recorded"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("none.lmp")));
}

TEST(DemoProgram, RecordedDemoPlaysAndTimesThroughTheProgram)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-record", "run", "-warp", "2"},
                        {
                            {"the level runs a second", [] { return gamestate == GS_LEVEL && gametic >= 35; },
                             nullptr, 0},
                            {"SIGTERM",
                             nullptr,
                             [] {
                                 I_InstallQuitSignals();
                                 raise(SIGTERM);
                             },
                             35},
                            {"still running", nullptr, [] { SCRIPT_CHECK(false); }},
                        });
    }

    TempDir dir;
    process_result_t r = RunScriptChild("DemoProgram.RecordedDemoPlaysAndTimesThroughTheProgram", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("Demo run.lmp recorded"), std::string::npos) << r.err;
    // The logs are text: no byte 0 ends the message.
    EXPECT_EQ(r.err.find('\0'), std::string::npos) << r.err;
    const std::string file = ReadWholeFile(dir.file("run.lmp"));
    ASSERT_GT(file.size(), 13u);
    EXPECT_EQ(file.substr(0, 4), Header({109, 2, 1, 2}));
    const size_t marker = file.find("PWAD");
    ASSERT_NE(marker, std::string::npos);
    ASSERT_EQ(static_cast<uint8_t>(file[marker - 1]), DEMOMARKER);
    const int tics = static_cast<int>((marker - 1 - 13) / 4);
    ASSERT_GT(tics, 0);
    EXPECT_NE(file.find("-iwad \"marl-sample.wad\""), std::string::npos);

    r = RunZarn(dir, {"-playdemo", "run"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Playing demo run.lmp.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("P_SetupLevel: MAP02"), std::string::npos) << r.out;

    // From a folder whose path is longer than a file name.
    std::string folder = dir.path();
    for (char part : {'a', 'b'})
    {
        folder += "/" + std::string(200, part);
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    }
    ASSERT_TRUE(WriteWholeFile(folder + "/run.lmp", file));
    r = RunZarn(dir, {"-playdemo", folder + "/run"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("P_SetupLevel: MAP02"), std::string::npos) << r.out;

    // Named after the map it plays: the file is no map marker.
    ASSERT_TRUE(WriteWholeFile(dir.file("map02.lmp"), file));
    r = RunZarn(dir, {"-playdemo", "map02"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("P_SetupLevel: MAP02"), std::string::npos) << r.out;

    r = RunZarn(dir, {"-timedemo", "run.lmp", "-nodraw"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("Timed " + std::to_string(tics) + " gametics in "), std::string::npos)
        << r.err;
}

}  // namespace
