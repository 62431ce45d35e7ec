// The engine's start-up: run as a child process on the sample IWAD and on
// fixtures made from it, it prints its progress lines in their fixed order,
// loads the data files in order, identifies the game, refuses bad input with
// clear messages and, on an orderly quit, writes the configuration. The
// start-up's own services (warp arguments, game name, save folder, end
// screen, network settings) are checked in process.

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "d_builtin.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "deh_main.h"
#include "deh_str.h"
#include "fake_net.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_menu.h"
#include "p_saveg.h"
#include "process.h"
#include "sha1.h"
#include "test_args.h"
#include "w_file.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "walk_demo.h"

namespace
{

// Runs the engine until it ends by itself or, once it has printed until
// (empty: from its start), until the terminate signal asks it to quit.
// Something the engine does in its main loop (a "-loadgame", a level
// started by "-warp") needs its line as until: a quit request that comes
// first is handled first. An engine that runs its first tic without
// printing until fails the test at once.
process_result_t RunEngine(const TempDir &dir, std::vector<std::string> args, const std::string &until = "")
{
    args.insert(args.begin(), {MARL_ZARN_BINARY, "-nogui"});
    return RunEngineThroughStart(MARL_ZARN_BINARY, args, IsolatedEngineEnv(dir), dir.path(), until);
}

// The lumps of a WAD file, in order.
std::vector<WadWriter::lump_t> ReadWad(const std::string &path)
{
    std::string bytes = ReadWholeFile(path);
    auto i32 = [&bytes](size_t at) {
        uint32_t v = 0;
        memcpy(&v, bytes.data() + at, 4);
        return static_cast<size_t>(v);
    };
    std::vector<WadWriter::lump_t> lumps;
    size_t count = i32(4), directory = i32(8);
    for (size_t i = 0; i < count; ++i)
    {
        size_t entry = directory + i * 16;
        std::string name(bytes.data() + entry + 8, 8);
        name = name.substr(0, name.find('\0'));
        lumps.push_back({name, bytes.substr(i32(entry), i32(entry + 4))});
    }
    return lumps;
}

bool IsMapOrDemo(const std::string &name)
{
    static const char *const map_lumps[] = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS",
                                            "SSECTORS", "NODES", "SECTORS", "REJECT",
                                            "BLOCKMAP"};
    for (const char *m : map_lumps)
    {
        if (name == m)
        {
            return true;
        }
    }
    return name.rfind("MAP", 0) == 0 || name.rfind("DEMO", 0) == 0;
}

// The sample IWAD's lumps without those named in drop.
WadWriter SampleWithout(const std::vector<std::string> &drop, bool keep_maps = true)
{
    WadWriter wad(true);
    for (const WadWriter::lump_t &lump : ReadWad(MARL_SAMPLE_WAD))
    {
        bool dropped = !keep_maps && IsMapOrDemo(lump.name);
        for (const std::string &d : drop)
        {
            dropped = dropped || lump.name == d;
        }
        if (!dropped)
        {
            wad.Add(lump.name, lump.data);
        }
    }
    return wad;
}

// A four-episode data file shaped as real data is: the sample's pictures
// with every map of every episode, E1M1 to E4M9, without the marker that
// tells the sample apart.
std::string MakeEpisodeIwad(const TempDir &dir, const std::string &name)
{
    WadWriter wad = SampleWithout({"MARLSMPL"}, false);
    for (int episode = 1; episode <= 4; ++episode)
    {
        for (int map = 1; map <= 9; ++map)
        {
            AddMap(wad, "E" + std::to_string(episode) + "M" + std::to_string(map), MakeSquareRoom());
        }
    }
    return wad.Write(dir.file(name));
}

// A 32-map data file shaped as real data is: MAP01 to MAP32.
std::string MakeMapSetIwad(const TempDir &dir, const std::string &name)
{
    WadWriter wad = SampleWithout({"MARLSMPL"}, false);
    for (int map = 1; map <= 32; ++map)
    {
        AddMap(wad, (map < 10 ? "MAP0" : "MAP") + std::to_string(map), MakeSquareRoom());
    }
    return wad.Write(dir.file(name));
}

std::string MakePwad(const TempDir &dir, const std::string &name)
{
    WadWriter wad(false);
    wad.Add("F_START").Add("FLOOR", MakeFlat(7)).Add("F_END");
    return wad.Write(dir.file(name));
}

size_t Find(const std::string &text, const std::string &what, size_t from = 0)
{
    size_t at = text.find(what, from);
    EXPECT_NE(at, std::string::npos) << "missing: " << what << "\nin:\n" << text;
    return at;
}

size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
}

}  // namespace

// ---------------------------------------------------------------------------
// The start-up as a whole
// ---------------------------------------------------------------------------

TEST(Startup, SampleIwadPrintsTheStartupLinesInOrder)
{
    TempDir dir;
    process_result_t r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD, "-skill", "4"}, "P_SetupLevel: MAP01");
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;

    const std::string lines[] = {
        std::string(24, ' ') + "Marlune Zarn 9.1\n",
        "Z_Init: Init zone memory allocation daemon. \n",
        "Using " + dir.file("xdg/marl-zarn/") + " for configuration and saves\n",
        "M_LoadDefaults: Load system defaults.\n",
        "  saving config in " + dir.file("xdg/marl-zarn/marl-zarn.ini") + "\n",
        "W_Init: Init WADfiles.\n",
        std::string("  adding ") + MARL_SAMPLE_WAD + "\n",
        "  loaded 0 DEHACKED lumps from PWAD files.\n",
        "I_Init: Setting up machine state.\n",
        "NET_Init: Init network subsystem.\n",
        "M_Init: Init miscellaneous info.\n",
        "R_Init: Init ZARN refresh daemon - [",
        "]\nP_Init: Init Playloop state.\n",
        "S_Init: Setting up sound.\n",
        "D_CheckNetGame: Checking network game status.\n",
        "  episode: 1  level: 1  skill: 4\n",
        "  player 1 of 1 (1 nodes)\n",
        "Emulating the behavior of the 'Zarn 1.9' executable.\n",
        "CT_Init: Setting up messages system.\n",
        "ST_Init: Init status bar.\n",
        "P_SetupLevel: MAP01",
    };
    size_t at = 0;
    for (const std::string &line : lines)
    {
        at = Find(r.out, line, at);
        if (at == std::string::npos)
        {
            break;
        }
    }
    EXPECT_EQ(Count(r.out, "Emulating the behavior"), 1u);
    EXPECT_EQ(r.err.find("could not add"), std::string::npos) << r.err;
    // The optional extras file is absent, which is no error.
    EXPECT_EQ(r.out.find("extras.wad"), std::string::npos) << r.out;
    // The sample's saves and add-ons have folders of their own, apart from
    // those of the real game it is identified as.
    for (const char *kind : {"savegames", "autoload"})
    {
        const std::string folder = dir.file("xdg/marl-zarn/") + kind;
        EXPECT_TRUE(std::filesystem::is_directory(folder + "/marl-sample.wad")) << kind;
        EXPECT_FALSE(std::filesystem::exists(folder + "/zarn2.wad")) << kind;
    }
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/marl-zarn/autoload/zarn-all")));
}

TEST(Startup, LoadsFilesInOrderAndIdentifiesTheGame)
{
    TempDir dir;
    std::string iwad = MakeEpisodeIwad(dir, "zarn.wad");
    std::string a = MakePwad(dir, "a.wad");
    std::string b = MakePwad(dir, "b.wad");
    std::string c = dir.write("c.deh", "Patch File for DeHackEd v3.0\n\n[STRINGS]\n");

    process_result_t r =
        RunEngine(dir, {"-iwad", iwad, "-file", a, "-merge", b, "-deh", c, "-warp", "2", "1"},
                  "P_SetupLevel: E2M1");
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;

    // Patches come before add-ons; "-merge" before "-file".
    size_t added = Find(r.out, "  adding " + iwad + "\n");
    size_t deh = Find(r.out, " loading " + c + "\n", added);
    size_t merged_b = Find(r.out, "  merging " + b + "\n", deh);
    size_t merged_a = Find(r.out, "  merging " + a + "\n", merged_b);
    size_t lumps = Find(r.out, "  loaded 0 DEHACKED lumps from PWAD files.\n", merged_a);
    size_t version =
        Find(r.out, "Emulating the behavior of the 'Sovrane Zarn' executable.\n", lumps);
    Find(r.out, "P_SetupLevel: E2M1", version);
    // Real data keeps the folders named after its file.
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/marl-zarn/savegames/zarn.wad")));
    EXPECT_TRUE(std::filesystem::is_directory(dir.file("xdg/marl-zarn/autoload/zarn.wad")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("xdg/marl-zarn/savegames/marl-sample.wad")));
}

TEST(Startup, NoIwadAnywhere)
{
    TempDir dir;
    process_result_t r = RunEngine(dir, {});
    EXPECT_EQ(r.exit_status, 255);
    EXPECT_EQ(r.err.rfind("Game mode indeterminate, no IWAD file was found.", 0), 0u) << r.err;
}

// A data file that is not there, or that holds another game, is refused
// with the message that names it, before anything else starts.
TEST(Startup, IwadChecksRefuseWithTheirMessages)
{
    TempDir dir;
    WadWriter other(true);
    other.Add("IMPXA1", MakeSolidPatch(8, 8, 4));
    const struct
    {
        const char *what;
        std::string iwad;
        std::string message;
    } cases[] = {
        {"missing file", dir.file("none.wad"), "IWAD file '" + dir.file("none.wad") + "' not found!"},
        {"the other engine's data", MARL_MIREL_SAMPLE_WAD,
         "\nYou are trying to use a Mirel: Beyond Velmoor IWAD file with the marl-zarn binary.\n"
         "This isn't going to work.\nYou probably want to use the marl-mirel binary."},
        {"data of a third game", other.Write(dir.file("other.wad")),
         "IWAD file with the marl-zarn binary.\nThis isn't going to work.\n"
         "You probably want to use the marl-velmoor binary."},
    };
    for (const auto &c : cases)
    {
        const process_result_t r = RunEngine(dir, {"-iwad", c.iwad});
        EXPECT_EQ(r.exit_status, 255) << c.what << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        EXPECT_EQ(r.out.find("R_Init:"), std::string::npos) << c.what;
    }
}

TEST(Startup, QuitWritesTheConfigurationThatTheNextStartReads)
{
    TempDir dir;
    const std::string config = dir.file("xdg/marl-zarn/marl-zarn.ini");
    MakePwad(dir, "extras.wad");

    process_result_t r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    std::string text = ReadWholeFile(config);
    ASSERT_NE(text.find("autoload_wad"), std::string::npos) << text;
    EXPECT_NE(r.out.find("  adding extras.wad"), std::string::npos);
    // The random player name made at start-up is kept.
    size_t name = text.find("player_name");
    ASSERT_NE(name, std::string::npos);
    std::string line = text.substr(name, text.find('\n', name) - name);
    EXPECT_EQ(line.find("\"\""), std::string::npos) << line;

    // Switching the extras off in the file is honoured at the next start.
    size_t at = text.find("autoload_wad");
    size_t end = text.find('\n', at);
    text.replace(at, end - at, "autoload_wad                  0");
    dir.write("xdg/marl-zarn/marl-zarn.ini", text);
    r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("  adding extras.wad"), std::string::npos) << r.out;

    // "-config" puts the file elsewhere; "-statdump" writes at exit too.
    const std::string other = dir.file("other.ini");
    const std::string stats = dir.file("stats.txt");
    r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD, "-config", other, "-statdump", stats});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(ReadWholeFile(other).find("autoload_wad"), std::string::npos);
    Find(r.out, "External statistics registered.\n");
    Find(r.out, "Statistics captured for 0 level(s)\n");
    EXPECT_TRUE(std::filesystem::exists(stats));
}

// Settings that no window could be made with fall back with a message
// naming the setting, and the engine starts; the temporary files that a
// configuration or save write killed half-way left behind are removed.
TEST(Startup, UnusableVideoSettingsFallBackAndStaleTemporaryFilesGo)
{
    TempDir dir;
    const std::string config = dir.write("xdg/marl-zarn/marl-zarn.ini",
                                         "vid_fullscreen 0\nvid_window_width 100000\n"
                                         "vid_video_driver \"nosuch\"\n");
    // A writer that no longer runs: a child that has ended.
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    const std::string suffix = ".marl-tmp-" + std::to_string(child) + "-AbCd12";
    const std::string saves = dir.file("xdg/marl-zarn/savegames/marl-sample.wad");
    std::filesystem::create_directories(saves);
    const std::string stale[] = {config + suffix, saves + "/zarnsav3.sav" + suffix};
    for (const std::string &file : stale)
    {
        WriteWholeFile(file, "half a file");
    }

    const process_result_t r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    Find(r.err, "M_LoadDefaults: vid_window_width 100000 is out of range, using 16384\n");
    Find(r.err, "I_InitGraphics: vid_video_driver \"nosuch\" does not start");
    for (const std::string &file : stale)
    {
        EXPECT_FALSE(std::filesystem::exists(file)) << file;
    }
    EXPECT_NE(ReadWholeFile(config).find("vid_window_width              16384"), std::string::npos);
}

// "-loadgame" of a slot whose file is missing, empty or of another kind
// starts the title loop as before, but says why, naming the file; a slot
// argument that is no slot number is refused, never read as slot 0.
TEST(Startup, LoadGameOfAnUnusableSaveSaysWhy)
{
    TempDir dir;
    const std::string saves = dir.file("saves");
    std::filesystem::create_directories(saves);
    WriteWholeFile(saves + "/zarnsav1.sav", "");
    WriteWholeFile(saves + "/zarnsav2.sav", std::string(200, 'x'));
    // A folder whose save paths are longer than any path the system opens.
    std::string deep = dir.path();
    while (deep.size() < 4200)
    {
        deep += "/" + std::string(200, 'd');
    }
    const struct
    {
        const char *slot;
        int exit_status;
        std::string message;
        std::string folder = "";  // empty: saves
    } cases[] = {
        {"0", 0, "G_DoLoadGame: cannot open " + saves + "/zarnsav0.sav: No such file or directory\n"},
        {"1", 255, "-loadgame: cannot open " + deep + "/zarnsav1.sav: File name too long", deep},
        {"1", 0, "G_DoLoadGame: " + saves + "/zarnsav1.sav is too short to be a saved game; not loaded.\n"},
        {"2", 0, "G_DoLoadGame: " + saves + "/zarnsav2.sav was saved by another version of the game, or is damaged; not loaded.\n"},
        {"-1", 255, "-loadgame: '-1' is not a save slot (page x 10 + slot: pages 0 to 15, slots 0 to 7)"},
        {"8", 255, "-loadgame: '8' is not a save slot"},
        {"159", 255, "-loadgame: '159' is not a save slot"},
        {"abc", 255, "-loadgame: 'abc' is not a save slot"},
        {"1x", 255, "-loadgame: '1x' is not a save slot"},
        {"160", 255, "-loadgame: '160' is not a save slot"},
    };
    for (const auto &c : cases)
    {
        // The run is stopped once its refusal is out; a refused slot argument
        // ends the run by itself.
        const process_result_t r = RunEngine(
            dir, {"-iwad", MARL_SAMPLE_WAD, "-savedir", c.folder.empty() ? saves : c.folder, "-loadgame", c.slot},
            c.message);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.slot << "\n" << r.out << r.err;
        Find(r.err, c.message);
    }
}

// With an add-on's maps, "-loadgame" reads a slot from the folder of the
// other organize setting when the folder in use has none for it: a save
// made before the option was turned on or off. Nothing is moved.
TEST(Startup, LoadGameFindsASaveMadeBeforeTheOrganizeOptionChanged)
{
    TempDir dir;
    WadWriter add_on(false);
    bool in_map = false;
    for (const WadWriter::lump_t &lump : ReadWad(MARL_SAMPLE_WAD))
    {
        // MAP01's marker and the map lumps that follow it.
        const bool map_lump = IsMapOrDemo(lump.name) && lump.name.rfind("MAP", 0) != 0 &&
                              lump.name.rfind("DEMO", 0) != 0;
        if (lump.name == "MAP01" || (in_map && map_lump))
        {
            in_map = true;
            add_on.Add(lump.name, lump.data);
        }
        else
        {
            in_map = false;
        }
    }
    add_on.Write(dir.file("x.wad"));
    const std::string saves = dir.file("saves");
    std::filesystem::create_directories(saves + "/x.wad");
    const struct
    {
        int organize;
        std::string made_in;  // the folder of the other setting
    } cases[] = {{1, saves + "/"}, {0, saves + "/x.wad/"}};
    for (const auto &c : cases)
    {
        const std::string save = c.made_in + "zarnsav2.sav";
        WriteWholeFile(save, std::string(200, 'x'));
        const std::string config = dir.file("organize.cfg");
        WriteWholeFile(config, "organize_savefiles " + std::to_string(c.organize) + "\n");
        const std::string message = "G_DoLoadGame: " + save + " was saved by another version";
        const process_result_t r = RunEngine(dir, {"-iwad", MARL_SAMPLE_WAD, "-file", dir.file("x.wad"), "-config",
                                                   config, "-savedir", saves, "-loadgame", "2"},
                                             "G_DoLoadGame: ");
        EXPECT_EQ(r.exit_status, 0) << c.organize << "\n" << r.out << r.err;
        Find(r.err, message);
        EXPECT_TRUE(std::filesystem::exists(save)) << c.organize;
        std::filesystem::remove(save);
    }
}

TEST(Startup, CommandLineChoicesAndBadInput)
{
    struct startup_case_t
    {
        std::vector<std::string> args;
        int exit_status;
        const char *output;  // expected on standard output, or null
        const char *error;   // expected on the error stream, or null
        bool with_iwad = true;
    } cases[] = {
        {{"-warp", "3"}, 0, "P_SetupLevel: MAP03", nullptr},
        {{"-skill", "5"}, 0, "skill: 5\n", nullptr},
        // A skill that is not one of the five is refused, not held to the
        // nearest one.
        {{"-skill", "9"}, 255, nullptr, "-skill: '9' is not a skill; give a number from 1 to 5."},
        {{"-skill", "0"}, 255, nullptr, "-skill: '0' is not a skill; give a number from 1 to 5."},
        {{"-skill", "x"}, 255, nullptr, "-skill: 'x' is not a skill; give a number from 1 to 5."},
        {{"-skill", "10"}, 255, nullptr, "-skill: '10' is not a skill; give a number from 1 to 5."},
        {{"-warp", "xyz"}, 255, nullptr, "-warp xyz: not a whole number"},
        {{"-episode", "x"}, 255, nullptr, "-episode x: not a whole number"},
        {{"-timer", "x"}, 255, nullptr, "-timer x: not a whole number"},
        // A switch that needs a value and ends the command line, the
        // game's own or the shared layer's.
        {{"-skill"}, 255, nullptr, "-skill: no value follows it; give a number from 1 to 5."},
        {{"-warp"}, 255, nullptr, "-warp: no value follows it; give a map number, or an episode and a map."},
        {{"-record"}, 255, nullptr, "-record: no value follows it; give a demo name."},
        {{"-playdemo"}, 255, nullptr, "-playdemo: no value follows it; give a demo name."},
        {{"-loadgame"}, 255, nullptr, "-loadgame: no value follows it; give a save slot."},
        {{"-config"}, 255, nullptr, "-config: no value follows it; give a file name."},
        {{"-nosound", "-file"}, 255, nullptr, "-file: no value follows it; give one or more files."},
        {{"-frobnicate", "-warp", "2"}, 0, "P_SetupLevel: MAP02", nullptr},
        // "-turbo" alone or before another switch doubles the speed; a
        // number is held to 10 to 400; any other word is refused.
        {{"-turbo", "1000"}, 0, "turbo scale: 400%\n", nullptr},
        {{"-turbo"}, 0, "turbo scale: 200%\n", nullptr},
        {{"-turbo", "-warp", "1"}, 0, "turbo scale: 200%\n", nullptr},
        {{"-turbo", "x"}, 255, nullptr, "-turbo x: not a whole number\n"},
        // Values a switch cannot use are refused in one line, never taken
        // as some other value or skipped.
        {{"-timer", "-1"}, 255, nullptr, "-timer -1: the minutes (0: no limit) are a number from 0 to 1000000\n"},
        {{"-maxdemo", "x"}, 255, nullptr, "-maxdemo x: not a whole number\n"},
        {{"-maxdemo", "0"}, 255, nullptr,
         "-maxdemo 0: the first recording buffer's size in KiB is a number from 1 to 1048576\n"},
        {{"-geometry", "x"}, 255, nullptr, "-geometry x: give a window size such as 640x400 (sides from 1 to 16384)"},
        {{"-geometry", "640"}, 255, nullptr, "-geometry 640: give a window size"},
        {{"-geometry", "640x400q"}, 255, nullptr, "-geometry 640x400q: give a window size"},
        {{"-geometry", "640x99999"}, 255, nullptr, "-geometry 640x99999: give a window size"},
        {{"-geometry", "640x400w", "-warp", "1"}, 0, "P_SetupLevel: MAP01", nullptr},
        {{"-display", "x"}, 255, nullptr, "-display x: not a whole number\n"},
        {{"-display", "-1"}, 255, nullptr, "-display -1: a display is a number from 0 to 63\n"},
        {{"-width", "0"}, 255, nullptr, "-width 0: a window side is a number from 1 to 16384\n"},
        {{"-height", "480x"}, 255, nullptr, "-height 480x: not a whole number\n"},
        {{"-setmem", "x"}, 255, nullptr, "-setmem: 'x' is not a memory dump"},
        {{"-spechit", "x"}, 255, nullptr, "-spechit x: not a number (31, 0x1F or 037)\n"},
        {{"-donut", "0x10", "9z"}, 255, nullptr, "-donut 9z: not a number (31, 0x1F or 037)\n"},
        {{"-donut", "0x10", "037", "-warp", "1"}, 0, "P_SetupLevel: MAP01", nullptr},
        {{"-devparm"}, 0, "Development mode ON.\n", nullptr},
        {{"-solo-net"}, 0, "  episode: 1  level: 1  skill: 3\n", nullptr},
        {{"-dup", "0"}, 255, nullptr, "D_StartNetGame: invalid ticdup value (0)"},
        {{"-dedicated", "-file", "x.wad"}, 255, "Dedicated server mode.",
         "The command line parameter '-file' was specified to a dedicated server.", false},
        {{"-connect", "127.0.0.1:" + std::to_string(FreeUdpPort())}, 255, nullptr,
         "No response from server"},
    };
    for (const startup_case_t &c : cases)
    {
        TempDir dir;
        std::vector<std::string> args;
        if (c.with_iwad)
        {
            args = {"-iwad", MARL_SAMPLE_WAD};
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        // A run that should fail is let run until its error is out: a quit
        // signal sent before would end it first (in order, with status 0).
        process_result_t r = RunEngine(dir, args, c.output != nullptr ? c.output : c.error != nullptr ? c.error : "");
        std::string what = c.args.empty() ? "" : c.args[0];
        EXPECT_EQ(r.exit_status, c.exit_status) << what << "\n" << r.out << r.err;
        if (c.output != nullptr)
        {
            EXPECT_NE(r.out.find(c.output), std::string::npos) << what << "\n" << r.out;
        }
        if (c.error != nullptr)
        {
            EXPECT_NE(r.err.find(c.error), std::string::npos) << what << "\n" << r.err;
        }
    }
}

// A dedicated server refuses every switch that chooses the game or its
// data, as the README lists them, in either case of letters: they belong
// to the first player who joins.
TEST(Startup, ADedicatedServerRefusesEveryGameOption)
{
    static const char *const options[] = {
        "-iwad", "-file", "-merge", "-deh", "-af", "-as", "-aa", "-cdrom", "-gameversion",
        "-warp", "-wart", "-episode", "-skill", "-nomonsters", "-respawn", "-fast", "-turbo",
        "-deathmatch", "-altdeath", "-timer", "-avg", "-loadgame", "-longtics", "-shorttics",
        "-extratics", "-dup",
    };
    for (const char *option : options)
    {
        for (const bool upper : {false, true})
        {
            std::string given = option;
            if (upper)
                std::transform(given.begin(), given.end(), given.begin(), ::toupper);
            TempDir dir;
            const std::string refusal =
                std::string("The command line parameter '") + option + "' was specified to a dedicated server.";
            const process_result_t r = RunEngine(dir, {"-dedicated", given, "1"}, refusal);
            EXPECT_EQ(r.exit_status, 255) << given << "\n" << r.out << r.err;
            EXPECT_NE(r.err.find(refusal), std::string::npos) << given << "\n" << r.err;
        }
    }
}

// A search of the local network and a query of a name that does not
// resolve find nothing. Both run in a network of their own holding only a
// loopback: the broadcast reaches no server that may be running nearby, and
// the lookup reaches no name server.
TEST(Startup, ServerSearchesInANetworkOfTheirOwn)
{
    const std::string unavailable = OwnNetworkUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << "no network namespace for the engine: " << unavailable;
    }
    const struct
    {
        std::vector<std::string> args;
        int exit_status;
        const char *output;  // on standard output or error
    } cases[] = {
        {{"-localsearch"}, 0, "\n0 server(s) found.\n"},
        {{"-query", "example.invalid"}, 255, "NET_QueryAddress: Host 'example.invalid' not found!"},
    };
    for (const auto &c : cases)
    {
        TempDir dir;
        std::vector<std::string> args = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r =
            RunEngineThroughStart(MARL_ZARN_BINARY, args, IsolatedEngineEnv(dir), dir.path(), c.output, 120, true);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.args[0] << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.output), std::string::npos) << c.args[0] << "\n" << r.out << r.err;
    }
}

// A named pipe (or any other file that is not a regular file) is refused
// with a message wherever the engine reads a file, and never holds up the
// start waiting for a writer: given to a file switch, in an autoload
// folder, or in place of the note the engine keeps in the music-pack folder.
TEST(Startup, NamedPipesAreRefusedWithoutWaiting)
{
    struct pipe_case_t
    {
        const char *what;
        std::vector<std::string> args;  // '@' stands for the pipe's path
        std::string pipe;               // below the run's folder
        int exit_status;
        std::string output;             // on standard output or error; '@' as above
    } cases[] = {
        {"-file", {"-file", "@"}, "x.wad", 0, " couldn't open @: it is not a regular file\n"},
        {"-iwad", {"-iwad", "@"}, "zarn2.wad", 255,
         "W_Init: the IWAD @ cannot be read: it is not a regular file"},
        {"-playdemo", {"-playdemo", "@"}, "demo.lmp", 255,
         "Cannot play demo file @: it is not a regular file"},
        {"-deh", {"-deh", "@"}, "patch.deh", 0, "DEH_LoadFile: Unable to open @: it is not a regular file\n"},
        {"autoload folder", {}, "xdg/marl-zarn/autoload/marl-sample.wad/x.wad", 0,
         " couldn't open @: it is not a regular file\n"},
        {"music-pack note", {}, "xdg/marl-zarn/music-packs/README.txt", 0,
         "M_SetMusicPackDir: could not write @: it is not a regular file\n"},
    };
    for (const pipe_case_t &c : cases)
    {
        TempDir dir;
        const std::string pipe = dir.file(c.pipe);
        std::filesystem::create_directories(std::filesystem::path(pipe).parent_path());
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0) << pipe;
        // The pipe given to "-iwad" takes the sample's place.
        std::vector<std::string> args;
        if (c.args.empty() || c.args[0] != "-iwad")
        {
            args = {"-iwad", MARL_SAMPLE_WAD};
        }
        for (std::string arg : c.args)
        {
            args.push_back(arg == "@" ? pipe : arg);
        }
        std::string expected = c.output;
        if (const size_t at = expected.find('@'); at != std::string::npos)
        {
            expected.replace(at, 1, pipe);
        }
        const process_result_t r = RunEngine(dir, args);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(expected), std::string::npos) << c.what << "\n" << r.out << r.err;
    }
}

// A symbolic link whose file is missing (a dotfile manager's, a moved
// collection) is named with the file it links to and the system's reason
// wherever the engine reads a file.
TEST(Startup, DanglingLinksAreNamedWithTheirReason)
{
    const std::string reason = ": it is a symbolic link to nowhere: No such file or directory";
    struct link_case_t
    {
        std::vector<std::string> args;  // '@' stands for the link's path
        std::string link;               // below the run's folder
        int exit_status;
        std::string output;             // '@' as above
    } cases[] = {
        {{"-file", "@"}, "x.wad", 0, " couldn't open @" + reason + "\n"},
        {{"-merge", "@"}, "x.wad", 0, " couldn't open @" + reason + "\n"},
        {{"-deh", "@"}, "patch.deh", 0, "DEH_LoadFile: Unable to open @" + reason + "\n"},
        {{"-playdemo", "@"}, "demo.lmp", 255, "Cannot play demo file @" + reason},
        {{}, "xdg/marl-zarn/autoload/marl-sample.wad/x.wad", 0, " couldn't open @" + reason + "\n"},
        {{}, "xdg/marl-zarn/autoload/marl-sample.wad/x.deh", 0, "DEH_LoadFile: Unable to open @" + reason + "\n"},
    };
    for (const link_case_t &c : cases)
    {
        TempDir dir;
        const std::string link = dir.file(c.link);
        std::filesystem::create_directories(std::filesystem::path(link).parent_path());
        ASSERT_EQ(symlink("nowhere", link.c_str()), 0) << link;
        std::vector<std::string> args = {"-iwad", MARL_SAMPLE_WAD};
        for (const std::string &arg : c.args)
        {
            args.push_back(arg == "@" ? link : arg);
        }
        std::string expected = c.output;
        expected.replace(expected.find('@'), 1, link);
        const process_result_t r = RunEngine(dir, args);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.link << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(expected), std::string::npos) << c.link << "\n" << r.out << r.err;
    }
}

// Pictures, fonts and songs are not among them: the game goes on without
// those (MissingLumps in test_missing_lumps.cpp).
// A start map the data lacks is refused with the menus' message and the
// title sequence runs; a recording asked for is not made. The map is looked
// up as typed, on data that holds its neighbours (every map of every
// episode, or MAP01 to MAP32), so that no map the new game would hold it
// to (map 10 to map 9, map 0 to map 1, episode 0 to episode 4) can stand in.
TEST(Startup, MissingStartMapIsRefusedAndTheTitleRuns)
{
    TempDir data;
    const std::string episodes = MakeEpisodeIwad(data, "zarn.wad");
    const std::string maps = MakeMapSetIwad(data, "zarn2.wad");
    struct refusal_case_t
    {
        bool episodes;
        std::vector<std::string> args;
        const char *message;
    } cases[] = {
        {false, {"-warp", "33"}, "MAP33 is not in the game data\n"},
        {false, {"-warp", "0"}, "MAP00 is not in the game data\n"},
        {false, {"-warp", "-5"}, "MAP-5 is not in the game data\n"},
        // Named whole, not by the lump name's first eight letters.
        {false, {"-warp", "123456789"}, "MAP123456789 is not in the game data\n"},
        {false, {"-warp", "33", "-record", "refused"}, "MAP33 is not in the game data\n"},
        // Both words are read whole: "10" is not map 1.
        {true, {"-warp", "1", "10"}, "E1M10 is not in the game data\n"},
        {true, {"-warp", "1", "99"}, "E1M99 is not in the game data\n"},
        {true, {"-warp", "1", "0"}, "E1M0 is not in the game data\n"},
        {true, {"-warp", "10"}, "E1M0 is not in the game data\n"},
        {true, {"-warp", "0", "3"}, "E0M3 is not in the game data\n"},
        {true, {"-episode", "0"}, "E0M1 is not in the game data\n"},
        {true, {"-episode", "5"}, "E5M1 is not in the game data\n"},
        {true, {"-warp", "1", "10", "-record", "refused"}, "E1M10 is not in the game data\n"},
    };
    for (const refusal_case_t &c : cases)
    {
        SCOPED_TRACE(c.message);
        TempDir dir;
        std::vector<std::string> args = {"-iwad", c.episodes ? episodes : maps};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngine(dir, args, c.message);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(c.message), r.err.rfind(c.message)) << "refused once\n" << r.err;
        EXPECT_EQ(r.out.find("P_SetupLevel:"), std::string::npos) << r.out;
        EXPECT_FALSE(std::filesystem::exists(dir.file("refused.lmp")));
    }
}

// The maps next to those refused above start as typed, alone, recorded and
// hosted; a host's own map the data lacks ends its start before its server
// opens; a warp of a demo's playback to a missing map is refused and the
// demo plays from its start, and one to a map the demo never reaches ends
// the run with a failure. On data of 32 maps a second warp number and an
// episode keep the classic reading (unused), and each says so in a line.
TEST(Startup, StartMapsAreTakenAsTypedInEveryStartPath)
{
    TempDir data;
    const std::string episodes = MakeEpisodeIwad(data, "zarn.wad");
    const std::string maps = MakeMapSetIwad(data, "zarn2.wad");
    const std::string demo = data.write("walk.lmp", ZarnWalkDemo(35));
    // The same walk on E2M3: a demo of episode 2 never reaches a map of
    // episode 1 of the same number.
    std::string on_e2m3 = ZarnWalkDemo(35);
    on_e2m3[2] = 2;
    on_e2m3[3] = 3;
    const std::string e2m3 = data.write("e2m3.lmp", on_e2m3);
    const std::string timed = " is not used with -timedemo: the timing run plays the whole demo from its start.\n";
    const std::string port = std::to_string(FreeUdpPort());
    const std::vector<std::string> host = {"-privateserver", "-nodes", "1", "-port", port};
    const std::string unused = "the second number (5) is not used: this game's maps have one number each.\n";
    struct start_case_t
    {
        bool episodes;
        std::vector<std::string> args;
        int exit_status;
        std::string output;  // on standard output, or ""
        std::string error;   // a refusal on the error stream, or ""
        std::string note;    // a line on the error stream of a start that goes on, or ""
        bool plays_out = false;  // the run ends by itself, after its first tic
    } cases[] = {
        {false, {"-warp", "32"}, 0, "P_SetupLevel: MAP32", "", ""},
        {false, {"-warp", "1", "-record", "made"}, 0, "P_SetupLevel: MAP01", "", ""},
        {true, {"-warp", "1", "9"}, 0, "P_SetupLevel: E1M9", "", ""},
        {true, {"-warp", "4", "9", "-record", "made"}, 0, "P_SetupLevel: E4M9", "", ""},
        // One word of two digits is an episode and a map.
        {true, {"-warp", "13"}, 0, "P_SetupLevel: E1M3", "", ""},
        {true, {"-warp", "49"}, 0, "P_SetupLevel: E4M9", "", ""},
        {true, {"-episode", "4"}, 0, "P_SetupLevel: E4M1", "", ""},
        {true, {"@host", "-warp", "4", "9"}, 0, "P_SetupLevel: E4M9", "", ""},
        {true, {"@host", "-warp", "1", "10"}, 255, "", "does not exist in this game (E1M10).\n", ""},
        {true, {"@host", "-warp", "0", "3"}, 255, "", "does not exist in this game (E0M3).\n", ""},
        {false, {"@host", "-warp", "32"}, 0, "P_SetupLevel: MAP32", "", ""},
        {false, {"@host", "-warp", "0"}, 255, "", "does not exist in this game (MAP00).\n", ""},
        {true, {"-solo-net", "-warp", "1", "10"}, 255, "", "E1M10 is not in the game data\n", ""},
        {true, {"-solo-net", "-warp", "1", "9"}, 0, "P_SetupLevel: E1M9", "", ""},
        {true, {"-playdemo", demo, "-warp", "1", "10"}, 0, "P_SetupLevel: E1M1", "E1M10 is not in the game data\n", ""},
        {false, {"-playdemo", demo, "-warp", "33"}, 0, "P_SetupLevel: MAP01", "MAP33 is not in the game data\n", ""},
        {true, {"-playdemo", demo, "-warp", "1", "9"}, 255, "", demo + " never reaches E1M9\n", "", true},
        {false, {"-playdemo", demo, "-warp", "3"}, 255, "", demo + " never reaches MAP03\n", "", true},
        {true, {"-playdemo", e2m3, "-warp", "1", "3"}, 255, "", e2m3 + " never reaches E1M3\n", "", true},
        {true, {"-playdemo", e2m3, "-warp", "23"}, 0, "P_SetupLevel: E2M3", "", ""},
        // A timing run times the whole demo, and says that the warp goes unused.
        {true, {"-timedemo", e2m3, "-warp", "1", "3"}, 0, "P_SetupLevel: E2M3", "", "-warp 1 3" + timed, true},
        {false, {"-timedemo", demo, "-warp", "3"}, 0, "P_SetupLevel: MAP01", "", "-warp 3" + timed, true},
        // The classic reading of 32-map data, said in one line.
        {false, {"-warp", "1", "5"}, 0, "P_SetupLevel: MAP01", "", "-warp 1 5 warps to MAP01; " + unused},
        {false, {"-warp", "2", "5", "-record", "two"}, 0, "P_SetupLevel: MAP02", "", "-warp 2 5 warps to MAP02; " + unused},
        {false, {"@host", "-warp", "1", "5"}, 0, "P_SetupLevel: MAP01", "", "-warp 1 5 warps to MAP01; " + unused},
        {false, {"-episode", "3"}, 0, "P_SetupLevel: MAP01", "",
         "-episode 3 is not used: this game's maps are not in episodes; the start map is MAP01.\n"},
    };
    for (const start_case_t &c : cases)
    {
        std::string named;
        for (const std::string &arg : c.args)
        {
            named += arg + " ";
        }
        SCOPED_TRACE(named);
        TempDir dir;
        std::vector<std::string> args = {"-iwad", c.episodes ? episodes : maps};
        for (const std::string &arg : c.args)
        {
            if (arg == "@host")
            {
                args.insert(args.end(), host.begin(), host.end());
            }
            else
            {
                args.push_back(arg);
            }
        }
        const std::string until = !c.error.empty() ? c.error : c.output;
        process_result_t r;
        if (c.plays_out)
        {
            args.insert(args.begin(), {MARL_ZARN_BINARY, "-nogui"});
            r = RunEngineUntil(MARL_ZARN_BINARY, args, IsolatedEngineEnv(dir), dir.path(), until, 120);
        }
        else
        {
            r = RunEngine(dir, args, until);
        }
        EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
        if (!c.output.empty())
        {
            EXPECT_NE(r.out.find(c.output), std::string::npos) << r.out;
        }
        if (!c.error.empty())
        {
            EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(c.error), r.err.rfind(c.error)) << "refused once\n" << r.err;
        }
        else
        {
            EXPECT_EQ(r.err.find("is not in the game data"), std::string::npos) << r.err;
        }
        if (!c.note.empty())
        {
            EXPECT_NE(r.err.find(c.note), std::string::npos) << r.err;
            EXPECT_EQ(r.err.find(c.note), r.err.rfind(c.note)) << "said once\n" << r.err;
        }
        else
        {
            EXPECT_EQ(r.err.find("is not used"), std::string::npos) << r.err;
        }
    }
}

// On episode data "-warp" takes an episode and a map, as two words or as
// the two digits of one; anything else is refused with the reason rather
// than read as some other map. A switch left without its value at the end
// of a response file is refused as on the command line.
TEST(Startup, EpisodeWarpsAndValuesFromAResponseFile)
{
    TempDir dir;
    const std::string iwad = MakeEpisodeIwad(dir, "zarn.wad");
    const std::string response = dir.write("args.txt", "-nomonsters -skill\n");
    struct warp_case_t
    {
        std::vector<std::string> args;
        int exit_status;
        const char *text;  // on standard output for a start, else on the error stream
    } cases[] = {
        {{"-warp", "21"}, 0, "P_SetupLevel: E2M1"},
        {{"-warp", "3", "1", "-skill", "2"}, 0, "P_SetupLevel: E3M1"},
        {{"-warp", "1", "x"}, 255, "-warp x: not a whole number"},
        {{"-warp", "1"}, 255, "-warp 1: give an episode and a map, as 1 3 or 13"},
        {{"-warp", "123"}, 255, "-warp 123: give an episode and a map, as 1 3 or 13"},
        {{"@" + response}, 255, "-skill: no value follows it; give a number from 1 to 5."},
    };
    for (const warp_case_t &c : cases)
    {
        SCOPED_TRACE(c.args[0] + (c.args.size() > 1 ? " " + c.args[1] : ""));
        std::vector<std::string> args = {"-iwad", iwad};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngine(dir, args, c.text);
        EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
        Find(c.exit_status == 0 ? r.out : r.err, c.text);
    }
}

TEST(Startup, DataWithoutTheLumpsTheStartupNeeds)
{
    struct missing_case_t
    {
        std::vector<std::string> drop;
        const char *error;
    } cases[] = {
        {{"TEXTURE1"}, "W_GetNumForName: TEXTURE1 not found!"},
        {{"COLORMAP"}, "COLORMAP"},
        {{"PLAYPAL"}, "PLAYPAL"},
        {{"MAP01", "MAP02", "MAP03"}, "Unknown or invalid IWAD file.\n@ has neither a MAP01 nor an E1M1 map."},
    };
    for (const missing_case_t &c : cases)
    {
        TempDir dir;
        std::string iwad = SampleWithout(c.drop).Write(dir.file("data.wad"));
        process_result_t r = RunEngine(dir, {"-iwad", iwad});
        EXPECT_EQ(r.exit_status, 255) << c.drop[0] << "\n" << r.out << r.err;
        // '@' stands for the data file's path.
        std::string error = c.error;
        if (const size_t at = error.find('@'); at != std::string::npos)
        {
            error.replace(at, 1, iwad);
        }
        EXPECT_NE(r.err.find(error), std::string::npos) << c.drop[0] << "\n" << r.err;
    }
}

// ---------------------------------------------------------------------------
// Services of the start-up, in process
// ---------------------------------------------------------------------------

TEST(StartupServices, WarpArguments)
{
    struct warp_case_t
    {
        gamemode_t mode;
        std::vector<std::string> args;
        int episode, map;
    } cases[] = {
        {mode_retail, {"-warp", "1", "3"}, 1, 3},
        {mode_retail, {"-warp", "13"}, 1, 3},
        {mode_retail, {"-warp", "24", "-skill", "2"}, 2, 4},
        {mode_commercial, {"-warp", "13"}, 1, 13},
        {mode_commercial, {"-warp", "7", "5"}, 1, 7},
    };
    const gamemode_t saved = gamemode;
    for (const warp_case_t &c : cases)
    {
        std::vector<std::string> args = {"marl-zarn"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        gamemode = c.mode;
        int episode = 1, map = 1;
        D_ParseWarp(M_CheckParm("-warp"), &episode, &map);
        EXPECT_EQ(episode, c.episode) << c.args[1];
        EXPECT_EQ(map, c.map) << c.args[1];
    }
    gamemode = saved;
}

TEST(StartupServices, GameNamePrefersAPatchedBanner)
{
    const gameversion_t saved = gameversion;
    gameversion = version_zarn_1_9;
    char *name = GetGameName("ZARN Registered");
    EXPECT_STREQ(name, "ZARN Registered");
    free(name);

    // The key is the banner with the blanks it was centred with.
    DEH_AddStringReplacement(
        "                          ZARN System Startup v%i.%i                          ",
        "   Patched Zarn v%i.%i   ");
    name = GetGameName("ZARN Registered");
    EXPECT_STREQ(name, "Patched Zarn v1.9");
    free(name);

    gameversion = version_zarn_1_666;
    name = GetGameName("ZARN Registered");
    EXPECT_STREQ(name, "Patched Zarn v1.6");
    free(name);
    gameversion = saved;
}

TEST(StartupServices, SaveFolder)
{
    TempDir dir;
    char *saved_configdir = configdir;
    char *saved_exedir = exedir;
    const gamemission_t saved_mission = gamemission;
    gamemission = mission_zarn2;
    std::string config = dir.path() + "/config/";
    std::string exe = dir.path() + "/bin/";
    configdir = config.data();
    exedir = exe.data();
    std::filesystem::create_directories(config);

    SetArgs({"marl-zarn"});
    D_SetSavegameDirectory();
    EXPECT_EQ(std::string(savegamedir), config + "savegames/zarn2.wad/");
    EXPECT_TRUE(std::filesystem::is_directory(savegamedir));
    EXPECT_STREQ(SavePathConfig, savegamedir);
    EXPECT_EQ(std::string(P_SaveGameFile(3)), config + "savegames/zarn2.wad/zarnsav3.sav");
    savepage = 1;
    EXPECT_EQ(std::string(P_SaveGameFile(3)), config + "savegames/zarn2.wad/zarnsav13.sav");
    savepage = 0;

    // "-savedir" as the last argument counts as absent for the folder but
    // still keeps the recorded folder unchanged.
    char before[] = "recorded";
    SavePathConfig = before;
    SetArgs({"marl-zarn", "-savedir"});
    D_SetSavegameDirectory();
    EXPECT_EQ(std::string(savegamedir), config + "savegames/zarn2.wad/");
    EXPECT_STREQ(SavePathConfig, "recorded");

    std::string chosen = dir.file("mine");
    SetArgs({"marl-zarn", "-savedir", chosen});
    D_SetSavegameDirectory();
    EXPECT_EQ(std::string(savegamedir), chosen + "/");
    EXPECT_TRUE(std::filesystem::is_directory(chosen));

    // Configuration kept with the program: saves go to the current folder.
    configdir = exe.data();
    SetArgs({"marl-zarn"});
    D_SetSavegameDirectory();
    EXPECT_STREQ(savegamedir, "");

    configdir = saved_configdir;
    exedir = saved_exedir;
    gamemission = saved_mission;
}

TEST(StartupServices, EndScreenIsBuiltFromTheLumpsBytesOnly)
{
    uint8_t screen[ENZARN_BYTES];
    const uint8_t short_lump[3] = {'H', 0x1e, 'i'};
    D_EnzarnScreen(short_lump, 3, screen);
    EXPECT_EQ(screen[0], 'H');
    EXPECT_EQ(screen[1], 0x1e);
    EXPECT_EQ(screen[2], 'i');
    EXPECT_EQ(screen[3], 0x07);  // the cell the lump ends in
    EXPECT_EQ(screen[ENZARN_BYTES - 2], ' ');
    EXPECT_EQ(screen[ENZARN_BYTES - 1], 0x07);

    std::vector<uint8_t> long_lump(ENZARN_BYTES + 100, 'x');
    D_EnzarnScreen(long_lump.data(), static_cast<int>(long_lump.size()), screen);
    EXPECT_EQ(screen[ENZARN_BYTES - 1], 'x');
}

TEST(StartupServices, MissingEndScreenLumpDoesNotEndTheQuitAsAFault)
{
    W_Shutdown();
    SetArgs({"marl-zarn", "-nogui"});
    vid_enzarn = 1;
    main_loop_started = 1;
    // The quit goes on to a normal exit, with the one warning that names
    // the lump.
    EXPECT_EXIT(
        {
            D_Enzarn();
            exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump ENZARN; going on without it");
    vid_enzarn = 0;
    main_loop_started = 0;
}

TEST(StartupServices, NetworkSettingsTheGameCannotUseAreRefused)
{
    struct settings_case_t
    {
        int consoleplayer, num_players, skill;
        const char *error;
    } cases[] = {
        {4, 4, 2, "invalid consoleplayer value \\(4\\)"},
        {-1, 1, 2, "invalid consoleplayer value \\(-1\\)"},
        {0, 5, 2, "invalid number of players \\(5\\)"},
        {0, 0, 2, "invalid number of players \\(0\\)"},
        {0, 1, 5, "invalid skill value \\(5\\)"},
        {0, 1, -1, "invalid skill value \\(-1\\)"},
    };
    SetArgs({"marl-zarn", "-nogui"});
    for (const settings_case_t &c : cases)
    {
        net_gamesettings_t s{};
        s.ticdup = 1;
        s.consoleplayer = c.consoleplayer;
        s.num_players = c.num_players;
        s.skill = c.skill;
        EXPECT_EXIT(D_CheckGameSettings(&s), ::testing::ExitedWithCode(255), c.error);
    }
    net_gamesettings_t good{};
    good.consoleplayer = 3;
    good.num_players = 4;
    good.skill = 4;
    D_CheckGameSettings(&good);
}

TEST(StartupServices, WadDirectoryDigest)
{
    // Two files, the second met first by no lump: numbered by first meeting.
    wad_file_t file_a{}, file_b{};
    lumpinfo_t l1{}, l2{}, l3{};
    memcpy(l1.name, "PLAYPAL", 7);
    l1.wad_file = &file_b;
    l1.position = 12;
    l1.size = 10752;
    memcpy(l2.name, "ABCDEFGH", 8);  // 8 characters: no terminator in the entry
    l2.wad_file = &file_a;
    l2.position = 0x01020304;
    l2.size = 7;
    l3 = l1;
    lumpinfo_t *directory[3] = {&l1, &l2, &l3};

    lumpinfo_t **saved = lumpinfo;
    int32_t saved_count = numlumps;
    lumpinfo = directory;
    numlumps = 3;
    sha1_digest_t got;
    W_DirectoryDigest(got);
    lumpinfo = saved;
    numlumps = saved_count;

    const uint8_t stream[] = {
        'P', 'L', 'A', 'Y', 'P', 'A', 'L', 0,   0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0x2a, 0,
        'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 0, 0, 0, 0, 1, 1, 2, 3,  4, 0, 0, 0,   7,
        'P', 'L', 'A', 'Y', 'P', 'A', 'L', 0,   0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0x2a, 0,
    };
    sha1_context_t context;
    SHA1_Init(&context);
    SHA1_Update(&context, stream, sizeof(stream));
    sha1_digest_t want;
    SHA1_Final(want, &context);
    EXPECT_EQ(memcmp(got, want, sizeof(want)), 0);
}

TEST(StartupServices, BuiltInPatchesParse)
{
    SetArgs({"marl-zarn", "-nogui"});
    for (const d_builtin_patch_t *patch = zarn_builtin_patches; patch->name != nullptr; ++patch)
    {
        ASSERT_GT(patch->length, 0u) << patch->name;
        EXPECT_EQ(std::string(patch->text, 28), "Patch File for DeHackEd v3.0") << patch->name;
        EXPECT_TRUE(DEH_LoadMemory(patch->text, patch->length, patch->name)) << patch->name;
    }
}
