// The Mirel start-up as a child process on the Mirel sample IWAD and on
// fixtures made from it: the progress lines in their order up to the main
// loop, the IWAD checks with their messages and exit statuses, warps (and
// the refusal of a warp to a map the data lacks), the configuration file,
// the scripts folder, the note a short-tic recording prints, and the
// refusals of bad switches.

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <string>
#include <vector>

#include "fake_net.h"
#include "mirel_fixture.h"
#include "process.h"
#include "wad_writer.h"
#include "walk_demo.h"

namespace
{

namespace fs = std::filesystem;

std::string Sample()
{
    return MARL_MIREL_SAMPLE_WAD;
}

// A WAD with a lump that only another game's data holds.
std::string OtherGameWad(const TempDir &dir, const std::string &lump)
{
    WadWriter wad(true);
    wad.Add(lump, MakeSolidPatch(8, 8, 4));
    return wad.Write(dir.file("other.wad"));
}

// The value written for key in a configuration file's text.
std::string ConfigValue(const std::string &text, const std::string &key)
{
    size_t at = text.find("\n" + key + " ");
    if (at == std::string::npos)
    {
        return "(missing)";
    }
    at = text.find_first_not_of(' ', at + key.size() + 1);
    return text.substr(at, text.find('\n', at) - at);
}

TEST(MirelStartup, SampleIwadPrintsItsStepsInOrderAndReachesTheMainLoop)
{
    TempDir dir;
    const process_result_t r = RunMirel(dir, {"-iwad", Sample()});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;

    const std::string lines[] = {
        std::string(24, ' ') + "Marlune Mirel 9.1\n",
        "Z_Init: Init zone memory allocation daemon.",
        "M_LoadDefaults: Load system defaults.\n",
        "  saving config in " + dir.file("xdg/marl-zarn/marl-mirel.ini") + "\n",
        "W_Init: Init WADfiles.\n",
        "  adding " + Sample() + "\n",
        "MN_Init: Init menu system.\n",
        "CT_Init: Init chat mode data.\n",
        "S_InitScript: Registering sound lumps info.\n",
        "SN_InitSequenceScript: Registering sound sequences.\n",
        "I_Init: Setting up machine state.\n",
        "NET_Init: Init networking subsystem.\n",
        "ST_Init: Init startup screen.\n",
        "R_Init: Init Mirel refresh daemon - [",
        "P_Init: Init Playloop state.\n",
        "D_CheckNetGame: Checking network game status.\n",
        "SB_Init: Loading patches.\n",
        "AM_Init: Loading automap data.\n",
        // The closing line comes from the exit routines of an orderly quit,
        // which the main loop's event pump started: the sample's own name.
        "\nMarlune Mirel: The Sample Game\n",
    };
    size_t at = 0;
    for (const std::string &line : lines)
    {
        at = FindText(r.out, line, at);
        if (at == std::string::npos)
        {
            break;
        }
        at += line.size();
    }
    // The optional music files are absent, which is no error.
    EXPECT_EQ(r.out.find("mirel_mus_"), std::string::npos) << r.out;
    // The sample has the instrument bank: the music device stays.
    EXPECT_EQ(r.out.find("** Note:"), std::string::npos);
    // Without -warp and -skill the title sequence runs: no warp line.
    EXPECT_EQ(r.out.find("Warp to Map"), std::string::npos);
    // The sample's saves and add-ons have folders of their own, apart from
    // the real game's.
    for (const char *kind : {"savegames", "autoload"})
    {
        const std::string folder = dir.file("xdg/marl-zarn/") + kind;
        EXPECT_TRUE(fs::is_directory(folder + "/marl-mirel-sample.wad")) << kind;
        EXPECT_FALSE(fs::exists(folder + "/mirel.wad")) << kind;
    }
}

// "organize_savefiles 1" in the configuration holds from the start: the
// saves go to the folder of the add-on that brings the maps.
TEST(MirelStartup, OrganizedSavesFollowTheMapsAddOnFromTheStart)
{
    TempDir dir;
    const std::string maps = WadWriter().Add("MAP01", "").Add("THINGS", "").Write(dir.file("maps.wad"));
    fs::create_directories(dir.file("xdg/marl-zarn"));
    dir.write("xdg/marl-zarn/marl-mirel.ini", "organize_savefiles 1\n");
    const process_result_t r = RunMirel(dir, {"-iwad", Sample(), "-file", maps});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_TRUE(fs::is_directory(dir.file("xdg/marl-zarn/savegames/marl-mirel-sample.wad/maps.wad")));
}

// Data without the sample's marker is taken for the real game, whatever
// its file is called: its folders are the real game's.
TEST(MirelStartup, RealDataKeepsTheGamesFolders)
{
    TempDir dir;
    const std::string iwad = MirelSample({"MARLSMPL"}).Write(dir.file("marl-mirel-sample.wad"));
    const process_result_t r = RunMirel(dir, {"-iwad", iwad});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("\nMirel: Beyond Velmoor\n"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("Sample Game"), std::string::npos) << r.out;
    for (const char *kind : {"savegames", "autoload"})
    {
        const std::string folder = dir.file("xdg/marl-zarn/") + kind;
        EXPECT_TRUE(fs::is_directory(folder + "/mirel.wad")) << kind;
        EXPECT_FALSE(fs::exists(folder + "/marl-mirel-sample.wad")) << kind;
    }
}

TEST(MirelStartup, IwadChecksRefuseWithTheirMessages)
{
    TempDir dir;
    struct case_t
    {
        const char *what;
        std::vector<std::string> args;
        std::string message;
    };
    const case_t cases[] = {
        {"missing file", {"-iwad", dir.file("none.wad")},
         "IWAD file '" + dir.file("none.wad") + "' not found!"},
        {"no IWAD anywhere", {},
         "Game mode indeterminate. No IWAD was found. Try specifying\n"
         "one with the '-iwad' command line parameter."},
        {"data of the first game", {"-iwad", OtherGameWad(dir, "POSSA1")},
         "\nYou are trying to use a Zarn Shareware IWAD file with the marl-mirel binary.\n"
         "This isn't going to work.\nYou probably want to use the marl-zarn binary."},
        {"the other engine's sample", {"-iwad", MARL_SAMPLE_WAD},
         "IWAD file with the marl-mirel binary.\nThis isn't going to work.\n"
         "You probably want to use the marl-zarn binary."},
        {"data of the old version",
         {"-iwad", MirelSample({"CLUS1MSG"}).Write(dir.file("old.wad"))},
         "You are trying to use the unsupported Mirel v1.0 IWAD.\n"
         "Please upgrade to the v1.1 IWAD file. See here for more information:\n"},
        {"no SNDINFO", {"-iwad", MirelSample({"SNDINFO"}).Write(dir.file("nosnd.wad"))},
         "W_GetNumForName: sndinfo not found!"},
        {"no MAPINFO", {"-iwad", MirelSample({"MAPINFO"}).Write(dir.file("nomapinfo.wad"))},
         "W_GetNumForName: MAPINFO not found!"},
        {"no TEXTURE1", {"-iwad", MirelSample({"TEXTURE1"}).Write(dir.file("notex.wad"))},
         "W_GetNumForName: TEXTURE1 not found!"},
        {"no PLAYPAL", {"-iwad", MirelSample({"PLAYPAL"}).Write(dir.file("nopal.wad"))},
         "W_GetNumForName: PLAYPAL not found!"},
        {"no COLORMAP", {"-iwad", MirelSample({"COLORMAP"}).Write(dir.file("nocmap.wad"))},
         "W_GetNumForName: COLORMAP not found!"},
    };
    for (const case_t &c : cases)
    {
        const process_result_t r = RunMirel(dir, c.args);
        EXPECT_EQ(r.exit_status, 255) << c.what << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << "\n" << r.err;
        // A fatal error does not print the closing line.
        EXPECT_EQ(r.out.find("Mirel: Beyond Velmoor"), std::string::npos) << c.what;
        EXPECT_EQ(r.out.find("Mirel: The Sample Game"), std::string::npos) << c.what;
    }
}

TEST(MirelStartup, OtherGamesAreNamed)
{
    TempDir dir;
    const struct
    {
        const char *lump;
        const char *binary;
    } games[] = {{"IMPXA1", "marl-velmoor"}, {"AGRDA1", "marl-brevok"}};
    for (const auto &g : games)
    {
        const process_result_t r = RunMirel(dir, {"-iwad", OtherGameWad(dir, g.lump)});
        EXPECT_EQ(r.exit_status, 255) << g.lump;
        EXPECT_NE(r.err.find(std::string("You probably want to use the ") + g.binary + " binary."),
                  std::string::npos)
            << r.err;
    }
}

TEST(MirelStartup, OldVersionPassesWithTheOverride)
{
    TempDir dir;
    const std::string old = MirelSample({"CLUS1MSG"}).Write(dir.file("old.wad"));
    const process_result_t r = RunMirel(dir, {"-iwad", old, "-v10override"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    FindText(r.out, "AM_Init: Loading automap data.\n");
}

TEST(MirelStartup, WarpsByWarpNumber)
{
    TempDir dir;
    process_result_t r = RunMirel(dir, {"-iwad", Sample(), "-warp", "2", "-skill", "4"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    FindText(r.out, "AM_Init: Loading automap data.\nWarp to Map 2 (\"Sample Yard\":2), Skill 4\n");

    // No map has a warp number below 1 (maps the map information leaves
    // out carry 0).
    for (const char *number : {"9", "0", "-3"})
    {
        SCOPED_TRACE(number);
        r = RunMirel(dir, {"-iwad", Sample(), "-warp", number});
        EXPECT_EQ(r.exit_status, 0) << r.err;
        // The line says where warp numbers come from.
        FindText(r.out, std::string("P_Init: Init Playloop state.\n-WARP: Invalid map number: no map has the warp "
                                    "number ") +
                            number + " in lump MAPINFO of " + Sample() + ".\n");
        EXPECT_EQ(r.out.find("Warp to Map"), std::string::npos);
        EXPECT_EQ(r.err.find("is not in the game data"), std::string::npos) << r.err;
    }

    // Text that is no number is refused, not read as map 0.
    r = RunMirel(dir, {"-iwad", Sample(), "-warp", "xyz"});
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find("-warp xyz: not a whole number\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Warp to Map"), std::string::npos);

    // "-warp" as the last argument is refused, not ignored.
    r = RunMirel(dir, {"-iwad", Sample(), "-warp"});
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find("-warp: no value follows it; give a map number.\n"), std::string::npos) << r.err;
    EXPECT_EQ(r.out.find("Warp to Map"), std::string::npos);
}

// Data shaped as the real game's is: every map its map information names
// is there, and warp numbers are not map numbers (maps 13 and 40 warp as 5
// and 6). A warp is looked up as typed by its warp number, alone, recorded,
// hosted and with a demo; a number no map warps with (a map number that is
// no warp number, the next one past the last) is refused with the lines of
// the refusal, and nothing else starts. A second number keeps the classic
// reading (unused) and says so; a demo that never reaches its warp ends
// the run with a failure.
TEST(MirelStartup, WarpsAreLookedUpAsTypedOnDataShapedAsTheGames)
{
    TempDir data;
    WadWriter wad(true);
    for (const WadWriter::lump_t &lump : ReadWadLumps(Sample()))
    {
        if (lump.name == "MAPINFO")
        {
            std::string info;
            for (const auto &[map, warp] : std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}, {4, 4}, {13, 5}, {40, 6}})
            {
                info += "map " + std::to_string(map) + " \"Map " + std::to_string(map) + "\"\nwarptrans " +
                        std::to_string(warp) + "\nnext 1\ncluster 1\nsky1 SKY1 0\n\n";
            }
            wad.Add(lump.name, info);
        }
        else
        {
            wad.Add(lump.name == "MAP05" ? "MAP13" : lump.name == "MAP06" ? "MAP40" : lump.name, lump.data);
        }
    }
    const std::string iwad = wad.Write(data.file("mirel.wad"));
    const std::string demo = data.write("walk.lmp", MirelWalkDemo(35));
    const std::string refused = "-WARP: Invalid map number: no map has the warp number ";
    const struct
    {
        std::vector<std::string> args;
        int exit_status;
        std::string output;  // on standard output or the error stream
        bool starts;         // the warp's level is set up
        bool plays_out = false;  // the run ends by itself, after its first tic
    } cases[] = {
        {{"-warp", "6"}, 0, "Warp to Map 6 (\"Map 40\":40), Skill ", true},
        {{"-warp", "5", "-record", "made"}, 0, "Warp to Map 5 (\"Map 13\":13), Skill ", true},
        {{"-warp", "1"}, 0, "Warp to Map 1 (\"Map 1\":1), Skill ", true},
        {{"-warp", "7"}, 0, refused, false},
        {{"-warp", "13"}, 0, refused, false},
        {{"-warp", "40"}, 0, refused, false},
        {{"-warp", "0"}, 0, refused, false},
        {{"-warp", "7", "-record", "refused"}, 0, refused, false},
        {{"-playdemo", demo, "-warp", "13"}, 0, refused, false},
        {{"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort()), "-warp", "6"}, 0,
         "Warp to Map 6 (\"Map 40\":40), Skill ", true},
        {{"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort()), "-warp", "13"}, 255,
         "-WARP 13: no such map in the game data", false},
        {{"-solo-net", "-warp", "7"}, 255, "-WARP 7: no such map in the game data", false},
        {{"-warp", "5", "3"}, 0,
         "-warp 5 3 warps to MAP13; the second number (3) is not used: this game's maps have one number each.\n",
         true},
        {{"-privateserver", "-nodes", "1", "-port", std::to_string(FreeUdpPort()), "-warp", "2", "3"}, 0,
         "-warp 2 3 warps to MAP02; the second number (3) is not used", true},
        {{"-playdemo", demo, "-warp", "2"}, 255, demo + " never reaches MAP02\n", true, true},
        // A timing run times the whole demo, and says that the warp goes unused.
        {{"-timedemo", demo, "-warp", "2"}, 0,
         "-warp 2 is not used with -timedemo: the timing run plays the whole demo from its start.\n", true, true},
    };
    for (const auto &c : cases)
    {
        std::string named;
        for (const std::string &arg : c.args)
        {
            named += arg + " ";
        }
        SCOPED_TRACE(named);
        TempDir dir;
        std::vector<std::string> args = {"-iwad", iwad};
        args.insert(args.end(), c.args.begin(), c.args.end());
        process_result_t r;
        if (c.plays_out)
        {
            args.insert(args.begin(), {MARL_MIREL_BINARY, "-nogui"});
            r = RunEngineUntil(MARL_MIREL_BINARY, args, IsolatedEngineEnv(dir), dir.path(), c.output, 120);
        }
        else
        {
            r = RunMirel(dir, args, c.output);
        }
        EXPECT_EQ(r.exit_status, c.exit_status) << r.out << r.err;
        const std::string both = r.out + r.err;
        EXPECT_NE(both.find(c.output), std::string::npos) << both;
        EXPECT_EQ(both.find(c.output), both.rfind(c.output)) << "said once\n" << both;
        if (c.output.find("is not used") == std::string::npos)
        {
            EXPECT_EQ(both.find("is not used"), std::string::npos) << both;
        }
        if (c.starts)
        {
            EXPECT_EQ(both.find("Invalid map number"), std::string::npos) << both;
        }
        else
        {
            EXPECT_EQ(r.out.find("Warp to Map"), std::string::npos) << r.out;
            for (const char *map : {"MAP13", "MAP40"})
            {
                EXPECT_EQ(r.out.find(std::string("P_SetupLevel: ") + map), std::string::npos) << r.out;
            }
        }
        EXPECT_FALSE(fs::exists(dir.file("refused.lmp")));
    }
}

// A map the map information knows but the data lacks is refused at
// start-up with the menus' message, once, and the title sequence runs; a
// recording asked for is not made.
TEST(MirelStartup, WarpToAMapTheDataLacksIsRefused)
{
    TempDir dir;
    std::string mapinfo;
    for (const WadWriter::lump_t &lump : ReadWadLumps(Sample()))
    {
        if (lump.name == "MAPINFO")
        {
            mapinfo = lump.data;
        }
    }
    ASSERT_FALSE(mapinfo.empty());
    mapinfo += "\nmap 7 \"Lost Hall\"\nwarptrans 7\nnext 1\ncluster 1\n";
    const std::string iwad = MirelSample({}, {{"MAPINFO", mapinfo}}).Write(dir.file("lost.wad"));

    for (const std::vector<std::string> &extra :
         {std::vector<std::string>{"-warp", "7"}, std::vector<std::string>{"-warp", "7", "-record", "refused"}})
    {
        std::vector<std::string> args = {"-iwad", iwad};
        args.insert(args.end(), extra.begin(), extra.end());
        const process_result_t r = RunMirel(dir, args, "MAP07 is not in the game data");
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        FindText(r.out, "Warp to Map 7 (\"Lost Hall\":7), Skill ");
        const size_t at = FindText(r.err, "MAP07 is not in the game data\n");
        EXPECT_EQ(r.err.find("MAP07 is not", at + 1), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("not found"), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("P_SetupLevel: MAP07"), std::string::npos) << r.out;
        EXPECT_FALSE(fs::exists(dir.file("refused.lmp")));
    }
}

// A named pipe (or any other file that is not a regular file) is refused
// with a message wherever the engine reads a file, and never holds up the
// start waiting for a writer: given to a file switch, in an autoload
// folder, or in place of the note the engine keeps in the music-pack folder.
TEST(MirelStartup, NamedPipesAreRefusedWithoutWaiting)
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
        {"-iwad", {"-iwad", "@"}, "mirel.wad", 255,
         "W_Init: the IWAD @ cannot be read: it is not a regular file"},
        {"-playdemo", {"-playdemo", "@"}, "demo.lmp", 255,
         "Cannot play demo file @: it is not a regular file"},
        {"autoload folder", {}, "xdg/marl-zarn/autoload/marl-mirel-sample.wad/x.wad", 0,
         " couldn't open @: it is not a regular file\n"},
        {"music-pack note", {}, "xdg/marl-zarn/music-packs/README.txt", 0,
         "M_SetMusicPackDir: could not write @: it is not a regular file\n"},
    };
    for (const pipe_case_t &c : cases)
    {
        TempDir dir;
        const std::string pipe = dir.file(c.pipe);
        fs::create_directories(fs::path(pipe).parent_path());
        ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0) << pipe;
        // The pipe given to "-iwad" takes the sample's place.
        std::vector<std::string> args;
        if (c.args.empty() || c.args[0] != "-iwad")
        {
            args = {"-iwad", Sample()};
        }
        for (const std::string &arg : c.args)
        {
            args.push_back(arg == "@" ? pipe : arg);
        }
        std::string expected = c.output;
        expected.replace(expected.find('@'), 1, pipe);
        const process_result_t r = RunMirel(dir, args);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.what << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(expected), std::string::npos) << c.what << "\n" << r.out << r.err;
    }
}

// A symbolic link whose file is missing is named with the file it links
// to and the system's reason wherever the engine reads a file.
TEST(MirelStartup, DanglingLinksAreNamedWithTheirReason)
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
        {{"-playdemo", "@"}, "demo.lmp", 255, "Cannot play demo file @" + reason},
        {{}, "xdg/marl-zarn/autoload/marl-mirel-sample.wad/x.wad", 0, " couldn't open @" + reason + "\n"},
    };
    for (const link_case_t &c : cases)
    {
        TempDir dir;
        const std::string link = dir.file(c.link);
        fs::create_directories(fs::path(link).parent_path());
        ASSERT_EQ(symlink("nowhere", link.c_str()), 0) << link;
        std::vector<std::string> args = {"-iwad", Sample()};
        for (const std::string &arg : c.args)
        {
            args.push_back(arg == "@" ? link : arg);
        }
        std::string expected = c.output;
        expected.replace(expected.find('@'), 1, link);
        const process_result_t r = RunMirel(dir, args);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.link << "\n" << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(expected), std::string::npos) << c.link << "\n" << r.out << r.err;
    }
}

TEST(MirelStartup, BadSwitchesAreRefused)
{
    TempDir dir;
    struct case_t
    {
        std::vector<std::string> args;
        std::string message;
    };
    const case_t cases[] = {
        {{"-skill", "9"}, "-skill: '9' is not a skill; give a number from 1 to 5."},
        {{"-skill", "0"}, "-skill: '0' is not a skill; give a number from 1 to 5."},
        {{"-skill", "10"}, "-skill: '10' is not a skill; give a number from 1 to 5."},
        {{"-timer", "5m"}, "-timer 5m: not a whole number"},
        // Values a switch cannot use, which its reader would take as some
        // other value or skip.
        {{"-timer", "-1"}, "-timer -1: the minutes (0: no limit) are a number from 0 to 1000000\n"},
        {{"-maxdemo", "x"}, "-maxdemo x: not a whole number\n"},
        {{"-setmem", "x"}, "-setmem: 'x' is not a memory dump"},
        {{"-geometry", "640"}, "-geometry 640: give a window size such as 640x400"},
        {{"-display", "x"}, "-display x: not a whole number\n"},
        {{"-width", "x"}, "-width x: not a whole number\n"},
        {{"-recordfrom", "0"}, "-recordfrom: no second value follows it; give a save slot and a demo name."},
        // A switch that needs a value and ends the command line, the
        // game's own or the shared layer's.
        {{"-skill"}, "-skill: no value follows it; give a number from 1 to 5."},
        {{"-class"}, "-class: no value follows it; give 0 (fighter), 1 (cleric) or 2 (mage)."},
        {{"-record"}, "-record: no value follows it; give a demo name."},
        {{"-playdemo"}, "-playdemo: no value follows it; give a demo name."},
        {{"-loadgame"}, "-loadgame: no value follows it; give a save slot."},
        {{"-nosound", "-config"}, "-config: no value follows it; give a file name."},
        {{"-netlog"}, "-netlog: no value follows it; give a file name."},
    };
    for (const case_t &c : cases)
    {
        std::vector<std::string> args = {"-iwad", Sample()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunMirel(dir, args);
        EXPECT_EQ(r.exit_status, 255) << c.args[0] << "\n" << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.args[0] << "\n" << r.err;
        EXPECT_EQ(r.signal, 0);
    }
}

// "-loadgame" of a slot whose file is missing, empty or of another kind
// goes on to the title loop, but says why, naming the file; a slot
// argument that is no slot number (a Mirel page holds slots 0 to 5) is
// refused, never read as slot 0, and so is the slot of "-recordfrom",
// which records nothing from a save that does not load.
TEST(MirelStartup, LoadGameOfAnUnusableSaveSaysWhy)
{
    TempDir dir;
    const std::string saves = dir.file("saves");
    fs::create_directories(saves);
    WriteWholeFile(saves + "/mrl1.sav", "");
    WriteWholeFile(saves + "/mrl2.sav", std::string(400, 'x'));
    // A folder whose save paths are longer than any path the system opens.
    std::string deep = dir.path();
    while (deep.size() < 4200)
    {
        deep += "/" + std::string(200, 'd');
    }
    const struct
    {
        std::vector<std::string> args;
        int exit_status;
        std::string message;
        std::string folder = "";  // empty: saves
    } cases[] = {
        {{"-loadgame", "0"}, 0, "Could not load savegame " + saves + "/mrl0.sav: No such file or directory\n"},
        {{"-loadgame", "1"}, 0, "Could not load savegame " + deep + "/mrl1.sav: File name too long\n", deep},
        {{"-loadgame", "1"}, 0, "Could not load savegame " + saves + "/mrl1.sav: too short to be a saved game\n"},
        {{"-loadgame", "2"}, 0,
         "Could not load savegame " + saves + "/mrl2.sav: saved by another version of the game, or damaged\n"},
        {{"-loadgame", "155"}, 0, "Could not load savegame " + saves + "/mrl155.sav: No such file or directory\n"},
        {{"-loadgame", "-1"}, 255, "-loadgame: '-1' is not a save slot (0 to 5, or page x 10 + 0 to 5)"},
        {{"-loadgame", "6"}, 255, "-loadgame: '6' is not a save slot"},
        {{"-loadgame", "8"}, 255, "-loadgame: '8' is not a save slot"},
        {{"-loadgame", "156"}, 255, "-loadgame: '156' is not a save slot"},
        {{"-loadgame", "160"}, 255, "-loadgame: '160' is not a save slot"},
        {{"-loadgame", "abc"}, 255, "-loadgame: 'abc' is not a save slot"},
        {{"-loadgame", "1x"}, 255, "-loadgame: '1x' is not a save slot"},
        // Nothing is recorded from a save that does not load.
        {{"-recordfrom", "0", "refused"}, 255,
         "Could not load savegame " + saves + "/mrl0.sav: No such file or directory\n"
         "-recordfrom: the game in save slot 0 was not loaded, so no demo is recorded"},
        {{"-recordfrom", "2", "refused"}, 255,
         "/mrl2.sav: saved by another version of the game, or damaged\n"
         "-recordfrom: the game in save slot 2 was not loaded, so no demo is recorded"},
        {{"-recordfrom", "7", "refused"}, 255, "-recordfrom: '7' is not a save slot"},
        {{"-recordfrom", "x", "refused"}, 255, "-recordfrom: 'x' is not a save slot"},
        // A demo starts the game it holds: beside a recording "-loadgame" is
        // refused for the switch that records from a save, beside a
        // playback it goes unused, and says so.
        {{"-loadgame", "0", "-record", "x"}, 255,
         "-loadgame 0 with -record x: a recording from a save is made with -recordfrom 0 x"},
        {{"-recordfrom", "0", "x", "-loadgame", "2"}, 255,
         "-loadgame 2 with -recordfrom: the save to record from is the slot given to -recordfrom"},
        {{"-loadgame", "0", "-playdemo", "demo1"}, 0,
         "-loadgame 0 is not used with -playdemo: a demo starts the game it holds.\n"},
        {{"-timedemo", "demo1", "-loadgame", "3"}, 0,
         "-loadgame 3 is not used with -timedemo: a demo starts the game it holds.\n"},
    };
    for (const auto &c : cases)
    {
        std::vector<std::string> args = {"-iwad", Sample(), "-savedir", c.folder.empty() ? saves : c.folder};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // The run is stopped once its refusal is out; a refused slot argument
        // ends the run by itself.
        const process_result_t r = RunMirel(dir, args, c.message);
        EXPECT_EQ(r.exit_status, c.exit_status) << c.args[1] << "\n" << r.out << r.err;
        FindText(r.err, c.message);
        EXPECT_FALSE(fs::exists(dir.file("refused.lmp"))) << c.args[1];
    }
}

// With an add-on's maps, "-loadgame" reads a slot from the folder of the
// other organize setting when the folder in use has none for it: a save
// made before the option was turned on or off. Nothing is moved.
TEST(MirelStartup, LoadGameFindsASaveMadeBeforeTheOrganizeOptionChanged)
{
    TempDir dir;
    static const std::set<std::string> map_lumps = {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES",
                                                    "SEGS",   "SSECTORS", "NODES",    "SECTORS",
                                                    "REJECT", "BLOCKMAP", "BEHAVIOR"};
    WadWriter add_on(false);
    bool in_map = false;
    for (const WadWriter::lump_t &lump : ReadWadLumps(Sample()))
    {
        in_map = lump.name == "MAP01" || (in_map && map_lumps.count(lump.name) != 0);
        if (in_map)
        {
            add_on.Add(lump.name, lump.data);
        }
    }
    const std::string maps = add_on.Write(dir.file("x.wad"));
    const std::string saves = dir.file("saves");
    fs::create_directories(saves + "/x.wad");
    const struct
    {
        int organize;
        std::string made_in;  // the folder of the other setting
    } cases[] = {{1, saves + "/"}, {0, saves + "/x.wad/"}};
    for (const auto &c : cases)
    {
        const std::string save = c.made_in + "mrl2.sav";
        WriteWholeFile(save, std::string(400, 'x'));
        const std::string config = dir.write("organize.ini", "organize_savefiles " + std::to_string(c.organize) + "\n");
        const process_result_t r =
            RunMirel(dir, {"-iwad", Sample(), "-file", maps, "-config", config, "-savedir", saves, "-loadgame", "2"},
                     "Could not load savegame ");
        EXPECT_EQ(r.exit_status, 0) << c.organize << "\n" << r.out << r.err;
        FindText(r.err, "Could not load savegame " + save + ": saved by another version of the game, or damaged\n");
        EXPECT_TRUE(fs::exists(save)) << c.organize;
        fs::remove(save);
    }
}

TEST(MirelStartup, ScriptsFolderReplacesTheMapInformation)
{
    TempDir dir;
    dir.write("MAPINFO.txt", "map 1 \"From The Folder\"\nwarptrans 7\n");
    dir.write("SNDSEQ.txt", ":DoorNormal\n play DoorOpen\nend\n");
    const process_result_t r =
        RunMirel(dir, {"-iwad", Sample(), "-scripts", dir.path() + "/", "-warp", "7"});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    FindText(r.out, "Warp to Map 7 (\"From The Folder\":1), Skill 3\n");
}

TEST(MirelStartup, ConfigurationHoldsTheMirelKeysOnly)
{
    TempDir dir;
    const std::string config = dir.write("given.ini", "vid_enzarn 2\n"
                                                      "key_multi_msgplayer1 20\n"
                                                      "gp_default_skill 4\n");
    process_result_t r = RunMirel(dir, {"-iwad", Sample(), "-config", config});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    FindText(r.out, "\tdefault file: " + config + "\n  saving config in " + config + "\n");
    const std::string text = ReadWholeFile(config);
    for (const char *key : {"key_arti_health", "key_lookup", "joybtn_jump", "mouseb_arti_morph2",
                            "a11y_quake_intensity", "gp_default_class", "key_multi_msgplayer8",
                            "chatmacro9", "joystick_physical_button10", "autoload_path",
                            "savegames_path", "sfx_volume", "rewind_timeout"})
    {
        EXPECT_NE(text.find(std::string("\n") + key + " "), std::string::npos) << key;
    }
    for (const char *key : {"vid_enzarn", "vid_diskicon", "autoload_deh", "st_ammo_widget",
                            "key_menu_del", "key_message_refresh_hr", "widget_kis_items"})
    {
        EXPECT_EQ(text.find(std::string("\n") + key + " "), std::string::npos) << key;
    }
    EXPECT_EQ(ConfigValue(text, "key_multi_msgplayer1"), "20");
    EXPECT_EQ(ConfigValue(text, "gp_default_skill"), "4");
    EXPECT_EQ(ConfigValue(text, "key_multi_msgplayer5"), "36");  // 'j'

    // Without "-config" the file is in the configuration folder.
    r = RunMirel(dir, {"-iwad", Sample(), "-warp", "1"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(fs::exists(MirelConfigPath(dir)));
    FindText(r.out, "Warp to Map 1 (\"Sample Hall\":1), Skill 3\n");
}

// Settings that no window could be made with fall back with a message
// naming the setting, and the engine starts; the temporary files that a
// configuration or save write killed half-way left behind are removed.
TEST(MirelStartup, UnusableVideoSettingsFallBackAndStaleTemporaryFilesGo)
{
    TempDir dir;
    const std::string saves = dir.file("xdg/marl-zarn/savegames/marl-mirel-sample.wad");
    fs::create_directories(saves);
    const std::string config = dir.write("xdg/marl-zarn/marl-mirel.ini",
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
    const std::string stale[] = {config + suffix, saves + "/mrl3.sav" + suffix};
    for (const std::string &file : stale)
    {
        WriteWholeFile(file, "half a file");
    }

    const process_result_t r = RunMirel(dir, {"-iwad", Sample()});
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    FindText(r.err, "M_LoadDefaults: vid_window_width 100000 is out of range, using 16384\n");
    FindText(r.err, "I_InitGraphics: vid_video_driver \"nosuch\" does not start");
    for (const std::string &file : stale)
    {
        EXPECT_FALSE(fs::exists(file)) << file;
    }
    EXPECT_EQ(ConfigValue(ReadWholeFile(config), "vid_window_width"), "16384");
}

// Data without the FM or GUS instrument banks moves the music to the
// general MIDI device before the back ends start.
TEST(MirelStartup, MusicDeviceWithoutItsBankIsAdjusted)
{
    TempDir dir;
    const std::string no_banks = MirelSample({"GENMIDI"}).Write(dir.file("nobanks.wad"));
    const std::string note = "** Note: You appear to be using the Mac version of the Mirel\n"
                             "** IWAD file. This is missing the lumps required for OPL or\n"
                             "** GUS emulation. Your music configuration is being adjusted\n"
                             "** to a different setting that won't cause the game to crash.\n";
    for (const char *device : {"2", "3", "5"})
    {
        const std::string config = dir.write("music.ini", std::string("snd_musicdevice ") + device + "\n");
        const process_result_t r = RunMirel(dir, {"-iwad", no_banks, "-config", config});
        ASSERT_EQ(r.exit_status, 0) << r.err;
        const std::string lines = "  adding " + no_banks + "\n" + note;
        const size_t at = FindText(r.out, lines);
        EXPECT_EQ(r.out.find("** Note:", at + lines.size()), std::string::npos) << "printed twice";
        EXPECT_EQ(ConfigValue(ReadWholeFile(config), "snd_musicdevice"), "8") << device;
    }
    // The general MIDI device needs no bank.
    const std::string config = dir.write("music.ini", "snd_musicdevice 8\n");
    const process_result_t r = RunMirel(dir, {"-iwad", no_banks, "-config", config});
    EXPECT_EQ(r.out.find("** Note:"), std::string::npos);
}

// "-debugfile" opens debug0.txt (player 0) in the current folder.
TEST(MirelStartup, DebugFileIsCreated)
{
    TempDir dir;
    const process_result_t r = RunMirel(dir, {"-iwad", Sample(), "-debugfile"});
    ASSERT_EQ(r.exit_status, 0) << r.err;
    EXPECT_TRUE(fs::exists(dir.file("debug0.txt")));
}

// A recording in short tics reduces the turning resolution, and the note
// about it names the Mirel engine's own demos; a recording in long tics
// keeps the full resolution and prints no note.
TEST(MirelStartup, ReducedTurningNoteNamesMirelDemos)
{
    const char *const NOTE = "NOTE: Turning resolution is reduced; this is probably because there is a "
                             "client recording a classic Mirel demo.\n";
    const struct
    {
        bool longtics;
        bool note;
    } cases[] = {{false, true}, {true, false}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.longtics ? "long tics" : "short tics");
        TempDir dir;
        std::vector<std::string> args = {"-iwad", Sample(), "-warp", "1", "-record", dir.file("turns")};
        if (c.longtics)
        {
            args.push_back("-longtics");
        }
        const process_result_t r = RunMirel(dir, args, "SB_Init: Loading patches.\n");
        EXPECT_EQ(r.out.find(NOTE) != std::string::npos, c.note) << r.out;
        EXPECT_EQ(r.out.find("Vanilla"), std::string::npos) << r.out;
    }
}

TEST(MirelStartup, ConfigurationIsWrittenAfterAFatalError)
{
    TempDir dir;
    const process_result_t r = RunMirel(dir, {"-iwad", Sample(), "-skill", "7"});
    EXPECT_EQ(r.exit_status, 255);
    EXPECT_NE(ReadWholeFile(MirelConfigPath(dir)).find("\nkey_flyup "), std::string::npos);
}

}  // namespace
