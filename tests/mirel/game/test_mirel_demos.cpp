// Mirel demos: recording names and sizes, the long-tics and strict
// variants, a recorded hub trip played back tic for tic, damaged demos
// ending without harm (a cut one playing its whole tics and saying so), a
// recording written when its game ends under it, the engine's "-playdemo"
// and "-timedemo" runs to their ends, and a summoning beside a wall that
// leaves the blockmap chains sound (a run that never ended before).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "d_args.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "d_think.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "g_rewind.h"
#include "i_system.h"
#include "mirel_checksum.h"
#include "m_config.h"
#include "mirel_walk.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "mn_menu.h"
#include "p_blockmap.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "m_random.h"
#include "process.h"
#include "r_main.h"
#include "sv_save.h"
#include "test_args.h"
#include "w_wad.h"

namespace
{

std::string ReadFile(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string &path, const std::string &bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs of tics of the summoning demo: count, forward move, turn (the high
// byte of the angle change: 64 a quarter turn left), artifact.
struct walk_step_t
{
    int tics, forward, turn, arti;
};
constexpr walk_step_t SUMMON_WALK[] = {
    {1, 0, 64, 0},    // north
    {20, 25, 0, 0},
    {30, 0, 0, 0},    // stop
    {1, 0, -64, 0},   // east
    {120, 25, 0, 0},  // to the wall, x 943
    {20, 0, 0, 0},
    {1, 0, -64, 0},   // south
    {5, 0, 0, 0},
    {1, 0, 0, 5},     // the summoning artifact
    {40, 0, 0, 0},
    {10, -25, 0, 0},  // step back
    {20, 0, 0, 0},
};

// A single-player demo of map 1 at skill 2: the header and tics records
// of 6 bytes, walking forward and turning, with the end marker.
std::string HandMadeDemo(int tics, bool marker = true)
{
    std::string demo = {2, 1, 1, 1, 0};
    demo.append(14, '\0');
    for (int t = 0; t < tics; ++t)
    {
        demo += static_cast<char>(25);
        demo += static_cast<char>(0);
        demo += static_cast<char>(t % 20 < 10 ? 2 : -2);
        demo.append(3, '\0');
    }
    if (marker)
    {
        demo += static_cast<char>(0x80);
    }
    return demo;
}

// A fighter's demo of map 6 at skill 2: from the start it turns north,
// walks to the artifact row (near y 391), turns east and walks the row to
// the east wall picking the artifacts up, turns south and uses the
// summoning artifact there, waits and steps back. The summoning
// missile does not fit beside the wall and bursts at once, half a step
// south, in the cell below the one it was linked in.
std::string SummonAtTheWallDemo()
{
    std::string demo = {2, 1, 6, 1, 0};
    demo.append(14, '\0');
    auto tic = [&demo](int forward, int turn, int arti) {
        demo += static_cast<char>(forward);
        demo += static_cast<char>(0);
        demo += static_cast<char>(turn);
        demo += static_cast<char>(0);
        demo += static_cast<char>(0);
        demo += static_cast<char>(arti);
    };
    for (const auto &[tics, forward, turn, arti] : SUMMON_WALK)
    {
        for (int t = 0; t < tics; ++t)
        {
            tic(forward, turn, arti);
        }
    }
    demo += static_cast<char>(0x80);
    return demo;
}

class Demos : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        old_save_path = SavePath;
        demoextend = 1;  // the engine's default: demos go on over level ends
        Start({});
    }

    void TearDown() override
    {
        SavePath = old_save_path;
        singledemo = 0;
        // A playback the test left running ends as the game ends one: its
        // lump is let go, and no later recording takes it for its buffer.
        if (demoplayback)
        {
            G_CheckDemoStatus();
        }
        demorecording = 0;
        netgame = 0;
        G_RewindDiscard();
    }

    // The sample IWAD with extra lumps, and a single player of class 0.
    void Start(const std::vector<WadWriter::lump_t> &extra)
    {
        WadWriter wad = MirelSample();
        for (const WadWriter::lump_t &lump : extra)
        {
            wad.Add(lump.name, lump.data);
        }
        StartMirelWorld(wad, dir.file("sample.wad"));
        save_path = dir.file("") + "/";
        SavePath = save_path.data();
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i == 0;
            PlayerClass[i] = PCLASS_FIGHTER;
            players[i] = player_t{};
        }
        consoleplayer = displayplayer = 0;
        maxplayers = MAXPLAYERS;
        netgame = deathmatch = 0;
        singledemo = 0;
        setsizeneeded = 0;
        gametic = 0;
    }

    // One tic of a recording or playback as the game tic runs it.
    static void Tic(int tic)
    {
        ticcmd_t cmd = MirelWalkCommand(tic);
        if (demorecording)
        {
            G_WriteDemoTiccmd(&cmd);
        }
        if (demoplayback)
        {
            G_ReadDemoTiccmd(&cmd);
        }
        players[0].cmd = cmd;
        P_Ticker();
        ++gametic;
    }

    // The hub trip of the recorded game: out to map 2 at tic 80, back at
    // tic 120.
    static void Trip(int tic)
    {
        if (tic == 80)
        {
            SV_MapTeleport(2, 0);
        }
        if (tic == 120)
        {
            SV_MapTeleport(1, 1);
        }
    }

    TempDir dir;
    std::string save_path;
    char *old_save_path = nullptr;
};

TEST_F(Demos, RecordingNamesAvoidExistingFiles)
{
    const std::string name = dir.file("test");
    WriteFile(name + ".lmp", "");
    ::testing::internal::CaptureStdout();
    G_RecordDemo(2, 1, 1, name.c_str());
    EXPECT_EQ(G_DemoFileName(), name + "-00000.lmp");
    // A second recording of the run goes on from the last number.
    G_RecordDemo(2, 1, 1, name.c_str());
    EXPECT_EQ(G_DemoFileName(), name + "-00001.lmp");
    // Ended as the program ends one, so that no recording buffer is left
    // for a later test's playback to drop.
    G_FinishRecording();
    ::testing::internal::GetCapturedStdout();
}

TEST_F(Demos, RecordedSizesAndHeaderFlags)
{
    struct case_t
    {
        std::vector<std::string> args;
        const char *file;
        size_t size;
        char first;
    };
    const std::vector<case_t> cases = {
        {{"test"}, "plain", 19 + 100 * 6 + 1, 0x01},
        {{"test", "-longtics"}, "long", 19 + 100 * 7 + 1, 0x11},
        {{"test", "-longtics", "-strictdemos"}, "strict", 19 + 100 * 6 + 1, 0x01},
    };
    for (const case_t &c : cases)
    {
        const std::string name = dir.file(c.file);
        EXPECT_EXIT(
            {
                SetArgs(c.args);
                G_RecordDemo(2, 1, 1, name.c_str());
                for (int t = 0; t < 100; ++t)
                {
                    Tic(t);
                }
                G_CheckDemoStatus();
            },
            ::testing::ExitedWithCode(0), "Demo .*" + std::string(c.file) + ".lmp recorded")
            << c.file;
        const std::string demo = ReadFile(name + ".lmp");
        ASSERT_EQ(demo.size(), c.size) << c.file;
        EXPECT_EQ(demo.substr(0, 3), std::string("\2\1\1", 3));
        EXPECT_EQ(demo[3], c.first) << c.file;
        EXPECT_EQ(static_cast<uint8_t>(demo.back()), 0x80);
    }
}

TEST_F(Demos, HubTripPlaysBackInStep)
{
    const std::string name = dir.file("trip");
    const std::string sums_file = dir.file("sums");
    EXPECT_EXIT(
        {
            ::testing::internal::CaptureStdout();
            G_RecordDemo(2, 1, 1, name.c_str());
            std::vector<uint64_t> sums;
            for (int t = 0; t < 160; ++t)
            {
                Tic(t);
                Trip(t);
                sums.push_back(MirelHubChecksum());
            }
            WriteFile(sums_file, std::string(reinterpret_cast<const char *>(sums.data()), sums.size() * 8));
            G_CheckDemoStatus();
        },
        ::testing::ExitedWithCode(0), "recorded");
    const std::string bytes = ReadFile(sums_file);
    ASSERT_EQ(bytes.size(), 160u * 8);
    std::vector<uint64_t> recorded(160);
    memcpy(recorded.data(), bytes.data(), bytes.size());

    const std::string demo = ReadFile(name + ".lmp");
    ASSERT_EQ(demo.size(), 19u + 160 * 6 + 1);
    Start({{"TRIPDEMO", demo}});
    defdemoname = "TRIPDEMO";
    ::testing::internal::CaptureStdout();
    G_DoPlayDemo();
    EXPECT_EQ(demoplayback, 1);
    EXPECT_EQ(deftotaldemotics, 160);
    std::vector<uint64_t> played;
    for (int t = 0; t < 160; ++t)
    {
        Tic(t);
        Trip(t);
        played.push_back(MirelHubChecksum());
    }
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(FirstChecksumDifference(played, recorded), -1);
    EXPECT_EQ(gamemap, 1);
    // The marker ends the playback; the title sequence goes on.
    advancedemo = 0;
    ticcmd_t cmd{};
    G_ReadDemoTiccmd(&cmd);
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(advancedemo, 1);
}

TEST_F(Demos, ShortAndTruncatedDemosEndWithoutHarm)
{
    // Twelve bytes: the playback ends at once (the title goes on), naming
    // the demo passed over.
    Start({{"SHORTDMO", std::string(12, '\0')}});
    defdemoname = "SHORTDMO";
    advancedemo = 0;
    ::testing::internal::CaptureStderr();
    G_DoPlayDemo();
    const std::string told = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(told, "Warning: " + W_LumpLabel(W_GetNumForName("SHORTDMO")) +
                        " is too short to play (12 bytes); the title sequence passes over it.\n");
    EXPECT_EQ(demoplayback, 0);
    EXPECT_EQ(advancedemo, 1);
    // Asked for on the command line, it is refused with the reason.
    singledemo = 1;
    EXPECT_EXIT(G_DoPlayDemo(), ::testing::ExitedWithCode(255), "SHORTDMO is too short to play \\(12 bytes\\)");
    singledemo = 0;

    // A demo cut inside a record, without its marker: the whole tics
    // play, then the demo ends saying so.
    std::string cut = HandMadeDemo(10, false);
    cut.resize(cut.size() - 3);
    Start({{"CUTDEMO", cut}});
    defdemoname = "CUTDEMO";
    ::testing::internal::CaptureStdout();
    G_DoPlayDemo();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(deftotaldemotics, 9);
    int played = 0;
    ::testing::internal::CaptureStderr();
    while (demoplayback && played < 20)
    {
        Tic(played++);
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "Warning: " + W_LumpLabel(W_GetNumForName("CUTDEMO")) + " is cut short: 9 whole tics played.\n");
    EXPECT_EQ(played, 10);  // nine tics, and the one that found the end
}

// A recording whose game ends under it (here a load whose map file fails
// its checks, with no game to return to) is written whole; the title
// sequence then plays its demos without writing into them.
TEST_F(Demos, RecordingEndsWithItsGame)
{
    ::testing::internal::CaptureStdout();
    G_InitNew(2, 1, 1);
    SV_SaveGame(0, "SLOT");
    ::testing::internal::GetCapturedStdout();
    std::vector<uint8_t> map;
    std::string why;
    ASSERT_TRUE(SV_ReadSlotFile(0, 1, &map, &why));
    // The map objects' segment's first record with a type far out of range.
    const uint8_t mobjs[4] = {105, 0, 0, 0};
    const auto at = std::search(map.begin(), map.end(), mobjs, mobjs + 4);
    ASSERT_NE(at, map.end());
    const size_t type_at = static_cast<size_t>(at - map.begin()) + 8 + 23 * 4;
    map[type_at + 2] = 0x7F;
    WriteFile(SV_MapFileName(0, 1), std::string(map.begin(), map.end()));

    const std::string name = dir.file("lost");
    ::testing::internal::CaptureStdout();
    G_RecordDemo(2, 1, 1, name.c_str());
    ::testing::internal::GetCapturedStdout();
    for (int t = 0; t < 30; ++t)
    {
        Tic(t);
    }
    GameLoadSlot = 0;
    savepage = 0;
    force_loadgame = 0;
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    G_DoLoadGame();
    const std::string said = ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(demorecording, 0);
    EXPECT_EQ(gamestate, GS_DEMOSCREEN);
    EXPECT_NE(said.find("Demo " + name + ".lmp recorded"), std::string::npos) << said;
    const std::string demo = ReadFile(name + ".lmp");
    ASSERT_EQ(demo.size(), 19u + 30 * 6 + 1);
    EXPECT_EQ(static_cast<uint8_t>(demo.back()), 0x80);

    // The title sequence's demo plays to its end.
    const std::string title = HandMadeDemo(20);
    Start({{"TITLEDMO", title}});
    defdemoname = "TITLEDMO";
    ::testing::internal::CaptureStdout();
    G_DoPlayDemo();
    ::testing::internal::GetCapturedStdout();
    int played = 0;
    while (demoplayback && played < 40)
    {
        Tic(played++);
    }
    EXPECT_EQ(played, 21);
    EXPECT_EQ(ReadFile(name + ".lmp"), demo);
}

// Demos named on the command line that cannot be played end the run with
// the reason (exit 255), not as a finished run of nothing; one cut short
// plays its whole tics and says so. A recording that cannot be written
// says so and fails.
TEST_F(Demos, DemosPlayWhatTheyHoldOrFailTheRun)
{
    std::string cut = HandMadeDemo(10, false);
    cut.resize(cut.size() - 3);
    std::string other_game = HandMadeDemo(10);
    other_game.insert(0, 1, static_cast<char>(109));  // a version byte first
    std::string bad_class = HandMadeDemo(10);
    bad_class[4] = 7;
    std::string nobody = HandMadeDemo(10);
    nobody[3] = 0;
    struct case_t
    {
        const char *file;
        std::string bytes;
        int exit_status;
        const char *reason;
    };
    const std::vector<case_t> cases = {
        {"empty.lmp", "", 255, "is too short to play (0 bytes)"},
        {"cut.lmp", cut, 0, "Demo CUT is cut short: 9 whole tics played\n"},
        {"cutlonger.lmp", cut, 0, "Demo CUTLONGER is cut short: 9 whole tics played\n"},
        {"unmarked.lmp", HandMadeDemo(10, false), 0, "Demo UNMARKED is cut short: 10 whole tics played\n"},
        {"other.lmp", other_game, 255, "is not a demo of this game (skill 109"},
        {"class.lmp", bad_class, 255, "gives player 1 the unknown class 7"},
        {"nobody.lmp", nobody, 255, "has no player in the game"},
        {"notics.lmp", HandMadeDemo(0), 255, "G_DoPlayDemo: demo NOTICS in notics.lmp holds no tics"},
        {"missing.lmp", "", 255, "Cannot play demo file missing.lmp: it does not exist"},
        {"nosuch", "", 255,
         "Cannot play demo nosuch: there is no file nosuch.lmp and no lump NOSUCH in the loaded data"},
        // A name longer than a lump's names a file only.
        {"mydemo_from_yesterday", "", 255,
         "Cannot play demo mydemo_from_yesterday: there is no file mydemo_from_yesterday.lmp (a lump "
         "name has at most 8 characters)"},
    };
    const std::vector<std::string> base = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD};
    for (const case_t &c : cases)
    {
        // The demos that cannot be played for want of a file have none.
        if (std::string(c.reason).rfind("Cannot play demo", 0) != 0)
        {
            WriteFile(dir.file(c.file), c.bytes);
        }
        for (const char *how : {"-playdemo", "-timedemo"})
        {
            std::vector<std::string> args = base;
            args.push_back(how);
            args.push_back(c.file);
            const process_result_t r =
                RunEngine(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir), dir.path(), 120);
            EXPECT_EQ(r.exit_status, c.exit_status) << c.file << " " << how << r.out << r.err;
            EXPECT_NE((r.out + r.err).find(c.reason), std::string::npos) << c.file << " " << how << r.err;
            // A demo that is neither file nor lump is not announced as played.
            if (std::string(c.reason).rfind("Cannot play demo", 0) == 0)
            {
                EXPECT_EQ(r.out.find("Playing demo"), std::string::npos) << c.file << " " << how << r.out;
            }
            EXPECT_EQ((r.out + r.err).find("Timed ") != std::string::npos,
                      c.exit_status == 0 && how == std::string("-timedemo"))
                << c.file << " " << how;
        }
    }

    // A recording into a folder that is not there is refused at its
    // start, before any game is set up, in the one line of the refusal.
    const std::string name = dir.file("no-such-folder/rec");
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(G_RecordDemo(2, 1, 1, name.c_str()));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(demorecording, 0);
    EXPECT_EQ(err, "");
    EXPECT_EXIT(G_RefuseRecording(), ::testing::ExitedWithCode(255),
                "G_RecordDemo: cannot record demo .*no-such-folder/rec\\.lmp: cannot create a temporary file in " +
                    dir.file("no-such-folder") + ": No such file or directory");

    // Every name of the numbered series taken: the recording is refused
    // rather than written over the last of them.
    {
        TempDir full;
        const std::string base = full.file("taken");
        for (int n = -1; n <= 99999; ++n)
        {
            char numbered[32];
            snprintf(numbered, sizeof(numbered), n < 0 ? ".lmp" : "-%05d.lmp", n);
            const int fd = open((base + numbered).c_str(), O_CREAT | O_WRONLY, 0600);
            ASSERT_GE(fd, 0);
            close(fd);
        }
        EXPECT_EXIT(G_RecordDemo(2, 1, 1, base.c_str()), ::testing::ExitedWithCode(255),
                    "no free demo file name for .*taken");
        char last[32];
        snprintf(last, sizeof(last), "-%05d.lmp", 99999);
        EXPECT_EQ(ReadFile(base + last), "");
    }

    // A fatal error in the middle of a recording still writes the demo
    // recorded so far, ending in its marker.
    const std::string broken = dir.file("broken");
    EXPECT_EXIT(
        {
            ::testing::internal::CaptureStdout();
            G_RecordDemo(2, 1, 1, broken.c_str());
            for (int t = 0; t < 10; ++t)
            {
                Tic(t);
            }
            I_Error("a fault in the middle of the game");
        },
        ::testing::ExitedWithCode(255), "a fault in the middle of the game");
    const std::string kept_demo = ReadFile(broken + ".lmp");
    ASSERT_GT(kept_demo.size(), 10u);
    EXPECT_EQ(kept_demo.substr(0, 3), std::string("\x02\x01\x01"));
    EXPECT_EQ(static_cast<uint8_t>(kept_demo.back()), 0x80) << "ends with the end marker";

    // A folder gone by the end: the failure says why, and the recording is
    // kept whole in a private recovery file of the per-user folder.
    ASSERT_EQ(mkdir(dir.file("media").c_str(), 0700), 0);
    ASSERT_EQ(mkdir(dir.file("user").c_str(), 0700), 0);
    const std::string user_folder = dir.file("user") + "/";
    const std::string media = dir.file("media/rec");
    EXPECT_EXIT(
        {
            configdir = const_cast<char *>(user_folder.c_str());
            ::testing::internal::CaptureStdout();
            G_RecordDemo(2, 1, 1, media.c_str());
            for (int t = 0; t < 10; ++t)
            {
                Tic(t);
            }
            if (system(("rm -r " + dir.file("media")).c_str()) != 0)
            {
                exit(3);
            }
            G_CheckDemoStatus();
        },
        ::testing::ExitedWithCode(255),
        "^Failed to record Demo .*media/rec.lmp: cannot create a temporary file in .*media: No such file or "
        "directory; it was kept in .*/user/recovery-");
    std::vector<std::string> kept;
    if (DIR *d = opendir(user_folder.c_str()))
    {
        while (const dirent *entry = readdir(d))
        {
            if (entry->d_name[0] != '.')
            {
                kept.emplace_back(entry->d_name);
            }
        }
        closedir(d);
    }
    ASSERT_EQ(kept.size(), 1u);
    const std::string recovery = ReadFile(user_folder + kept[0]);
    ASSERT_GT(recovery.size(), 10u);
    EXPECT_EQ(recovery.substr(0, 3), std::string("\x02\x01\x01"));
    EXPECT_EQ(static_cast<uint8_t>(recovery.back()), 0x80) << "ends with the end marker";
}

// What play decides of a map object.
struct thing_end_t
{
    int32_t type, x, y, z, health, state;
    uint32_t flags, flags2;
    bool operator==(const thing_end_t &) const = default;
};

std::ostream &operator<<(std::ostream &out, const thing_end_t &t)
{
    return out << "type " << t.type << " at " << t.x << "," << t.y << "," << t.z << " health " << t.health
               << " state " << t.state << " flags " << t.flags << "/" << t.flags2;
}

// The world a played demo ends in, with every monster left standing then
// killed by exactly its health and a second of tics run after.
struct demo_end_t
{
    std::vector<thing_end_t> things;
    uint64_t world = 0;
    int rndindex = 0;
};

// The sample's second demo (the mage meeting the monsters of map 5),
// played with the clock-seeded generator started at seed.
demo_end_t PlayDemo2(uint32_t seed)
{
    mk_rand_seed = seed;
    defdemoname = "DEMO2";
    ::testing::internal::CaptureStdout();
    G_DoPlayDemo();
    const int tics = deftotaldemotics;
    for (int t = 0; t < tics; ++t)
    {
        ticcmd_t cmd{};
        G_ReadDemoTiccmd(&cmd);
        players[0].cmd = cmd;
        P_Ticker();
        ++gametic;
    }
    std::vector<mobj_t *> standing;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        auto *mo = reinterpret_cast<mobj_t *>(t);
        if (t->function == P_MobjThinker && (mo->flags & MF_COUNTKILL) && mo->health > 0)
        {
            standing.push_back(mo);
        }
    }
    for (mobj_t *mo : standing)
    {
        P_DamageMobj(mo, nullptr, nullptr, mo->health);
    }
    for (int t = 0; t < 35; ++t)
    {
        players[0].cmd = ticcmd_t{};
        P_Ticker();
        ++gametic;
    }
    ::testing::internal::GetCapturedStdout();

    demo_end_t end;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker)
        {
            const auto *mo = reinterpret_cast<const mobj_t *>(t);
            end.things.push_back({mo->type, mo->x, mo->y, mo->z, mo->health,
                                  mo->state != nullptr ? static_cast<int32_t>(mo->state - states) : -1,
                                  mo->flags, mo->flags2});
        }
    }
    end.world = MirelWorldChecksum();
    end.rndindex = p_rndindex;
    return end;
}

// The clock-seeded generator picks which corpses and decorations are drawn
// mirrored, and nothing else: a demo played with two seeds ends in the same
// world, and every corpse, even one killed by exactly its health, has none
// left (scripts count things with health as present).
TEST_F(Demos, TheCosmeticSeedLeavesAPlayedDemoWhereItEnds)
{
    const demo_end_t first = PlayDemo2(1);
    Start({});
    const demo_end_t second = PlayDemo2(0x9E3779B9u);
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

// Live folders left in the save folders under dir.
std::vector<std::string> LiveFolders(const std::string &dir)
{
    std::vector<std::string> found;
    for (const auto &entry : std::filesystem::recursive_directory_iterator(dir))
    {
        if (entry.is_directory() && entry.path().filename().string().rfind("live-", 0) == 0)
        {
            found.push_back(entry.path().string());
        }
    }
    return found;
}

// Timing runs and plays end at the demo's end and leave no live folder
// behind; a demo file is played whatever its folder's depth or its name,
// even that of the map it plays.
TEST_F(Demos, EngineRunsDemosToTheirEnds)
{
    const std::string demo = HandMadeDemo(20);
    WriteFile(dir.file("walk.lmp"), demo);
    WriteFile(dir.file("map01.lmp"), demo);
    std::string deep = dir.path();
    for (char part : {'a', 'b', 'c'})
    {
        deep += "/" + std::string(200, part);
        ASSERT_EQ(mkdir(deep.c_str(), 0700), 0);
    }
    WriteFile(deep + "/walk.lmp", demo);

    struct case_t
    {
        std::vector<std::string> args;
        std::string output;
    };
    const case_t cases[] = {
        {{"-timedemo", "walk", "-nodraw"}, "Timed 20 gametics in "},
        {{"-timedemo", "walk"}, "Timed 20 gametics in "},
        {{"-playdemo", "walk.lmp"}, "P_SetupLevel: MAP01"},
        {{"-playdemo", deep + "/walk"}, "P_SetupLevel: MAP01"},
        {{"-playdemo", "map01"}, "P_SetupLevel: MAP01"},
        {{"-timedemo", "map01.lmp", "-nodraw"}, "Timed 20 gametics in "},
    };
    for (const case_t &c : cases)
    {
        std::vector<std::string> args = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngine(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir), dir.path(), 120);
        const std::string what = c.args[0] + " " + c.args[1].substr(0, 40);
        EXPECT_EQ(r.exit_status, 0) << what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.output), std::string::npos) << what << "\n" << r.out << r.err;
        // A run of a few tics may take no whole tic: no infinite rate then.
        EXPECT_EQ((r.out + r.err).find("Average fps: inf"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(LiveFolders(dir.path()), std::vector<std::string>{}) << what;
    }
}

// "-recordfrom" loads the slot and records a game of the loaded one's
// skill and map (map 2 here, not the first map a new game would take).
TEST_F(Demos, RecordingFromASaveStartsWithTheSavedGame)
{
    ::testing::internal::CaptureStdout();
    G_InitNew(3, 1, 1);
    SV_MapTeleport(2, 0);
    SV_SaveGame(0, "FROM HERE");
    ::testing::internal::GetCapturedStdout();

    // The slot names the data file the fixture wrote; the run uses the same.
    // Asked to quit once the game is set up, the run writes what it recorded.
    const process_result_t r =
        RunMirel(dir, {"-iwad", dir.file("sample.wad"), "-savedir", dir.path(), "-recordfrom", "0", "from"},
                 "P_SetupLevel: MAP02");
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.err.find("Could not load"), std::string::npos) << r.err;
    const std::string demo = ReadFile(dir.file("from.lmp"));
    ASSERT_GE(demo.size(), 3u);
    EXPECT_EQ(demo[0], 3);  // skill
    EXPECT_EQ(demo[1], 1);  // episode
    EXPECT_EQ(demo[2], 2);  // map

    // A save of other data files (its file name differs) waits for the
    // menu's question: nothing is recorded.
    const process_result_t other =
        RunMirel(dir, {"-iwad", MARL_MIREL_SAMPLE_WAD, "-savedir", dir.path(), "-recordfrom", "0", "other"},
                 "-recordfrom: ");
    EXPECT_EQ(other.exit_status, 255) << other.out << other.err;
    EXPECT_NE(other.err.find("-recordfrom: save slot 0 was made with other data files, so no demo is recorded"),
              std::string::npos)
        << other.err;
    EXPECT_FALSE(std::filesystem::exists(dir.file("other.lmp")));
}

// A player who saved while recording left the save special in the demo.
// Playing it saves nothing: the viewer's slot keeps its bytes and gains
// no map files, and the demo plays to its end.
TEST_F(Demos, PlayingASavedGameDemoLeavesTheSaveSlotsAlone)
{
    std::string demo = HandMadeDemo(80, false);
    constexpr size_t HEADER = 19, RECORD = 6, BUTTONS = 3;
    demo[HEADER + 10 * RECORD + BUTTONS] = static_cast<char>(0x82);  // save to slot 0
    demo += static_cast<char>(0x80);
    WriteFile(dir.file("saved.lmp"), demo);
    const std::string saves = dir.file("saves");
    std::filesystem::create_directories(saves);
    const std::string old_save = "the viewer's own save, not to be touched";
    WriteFile(saves + "/mrl0.sav", old_save);

    const std::vector<std::string> args = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD,
                                           "-savedir", saves, "-playdemo", "saved.lmp"};
    const process_result_t r = RunEngine(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir), dir.path(), 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("GAME SAVED"), std::string::npos) << r.out;
    EXPECT_TRUE(ReadFile(saves + "/mrl0.sav") == old_save) << "slot 0 was overwritten";
    for (const auto &entry : std::filesystem::directory_iterator(saves))
    {
        const std::string name = entry.path().filename().string();
        EXPECT_FALSE(name.size() > 8 && name.rfind("mrl0", 0) == 0) << name << " was written";
    }
}

int CountType(int type)
{
    int count = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        count += t->function == P_MobjThinker && reinterpret_cast<const mobj_t *>(t)->type == type;
    }
    return count;
}

// Every blockmap cell's chain holds live map objects only, each once,
// with back links that match: a chain that names a removed object loops.
::testing::AssertionResult BlockChainsSound()
{
    std::vector<const mobj_t *> live;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker)
        {
            live.push_back(reinterpret_cast<const mobj_t *>(t));
        }
    }
    size_t seen = 0;
    for (int cell = 0; cell < bmapwidth * bmapheight; ++cell)
    {
        const mobj_t *prev = nullptr;
        for (const mobj_t *mo = blocklinks[cell]; mo != nullptr; mo = mo->block_next)
        {
            if (std::find(live.begin(), live.end(), mo) == live.end())
            {
                return ::testing::AssertionFailure() << "cell " << cell << " names a removed object";
            }
            if (mo->block_prev != prev)
            {
                return ::testing::AssertionFailure() << "cell " << cell << ": a back link does not match";
            }
            if (++seen > live.size())
            {
                return ::testing::AssertionFailure() << "the chains hold more objects than live";
            }
            prev = mo;
        }
    }
    return ::testing::AssertionSuccess();
}

// A missile that bursts as it is launched, half a step from where it was
// linked, leaves no chain naming it: played here, the chains stay sound
// tic for tic; played by the engine, the timing run ends (the run that
// never ended spun on a chain that came back on itself).
TEST_F(Demos, SummoningBesideAWallLeavesTheBlockChainsSound)
{
    const std::string demo = SummonAtTheWallDemo();
    // Played here, in a child that an alarm ends should a tic never end.
    EXPECT_EXIT(
        {
            alarm(60);
            Start({{"SUMMDEMO", demo}});
            defdemoname = "SUMMDEMO";
            G_DoPlayDemo();
            int summoned = 0;
            for (int t = 0; demoplayback && t < deftotaldemotics; ++t)
            {
                Tic(t);
                summoned = std::max(summoned, CountType(MT_SUMMON_FX));
                const ::testing::AssertionResult sound = BlockChainsSound();
                if (!sound)
                {
                    fprintf(stderr, "tic %d: %s\n", t, sound.message());
                    exit(1);
                }
            }
            fprintf(stderr, "played %d tics, %d summoned\n", deftotaldemotics, summoned);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "played [0-9]+ tics, 1 summoned");

    // Played by the engine: the timing run ends.
    WriteFile(dir.file("summon.lmp"), demo);
    const std::vector<std::string> args = {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD,
                                           "-timedemo", "summon",  "-nodraw"};
    const process_result_t r = RunEngine(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir), dir.path(), 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    const std::string timed = "Timed " + std::to_string((demo.size() - 20) / 6) + " gametics in ";
    EXPECT_NE((r.out + r.err).find(timed), std::string::npos) << r.out << r.err;
}

}  // namespace
