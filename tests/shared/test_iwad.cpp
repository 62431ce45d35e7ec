// IWAD search and game identification: the folder list and its environment
// variables, finding data files and the IWAD, identifying mission, mode,
// version and variant from the lumps and switches, the add-on flags, the
// description, and the name and validity tables.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "test_args.h"
#include "d_iwad.h"
#include "deh_main.h"
#include "i_main.h"
#include "i_system.h"
#include "m_argv.h"
#include "process.h"
#include "w_main.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{



// Empties the folder list that the search keeps in globals. The entries are heap strings owned by
// the list, so they are freed before the count drops.
void ResetDirList()
{
    for (int i = 0; i < num_iwad_dirs; ++i)
    {
        free(iwad_dirs[i]);
        iwad_dirs[i] = nullptr;
    }
    num_iwad_dirs = 0;
    // The flag must fall together with the count. Lookups build the list on demand, so with the
    // flag still up an emptied list would pass for a finished one and nothing would be found.
    iwad_dirs_built = false;
}

// Builds the list afresh from the arguments and variables of this moment and copies it into
// std::string, so the result stays usable after a later ResetDirList has freed the C strings.
std::vector<std::string> DirList()
{
    ResetDirList();
    BuildIWADDirList();
    return std::vector<std::string>(iwad_dirs, iwad_dirs + num_iwad_dirs);
}

// The folder-list variables, set (or unset with nullopt) for one scope.
class ScopedEnv
{
  public:
    // Notes the old state of a variable before changing it. A nullopt in saved_ means the variable
    // was unset, which is kept apart from set but empty. Name a variable once per list: a second
    // entry would save the value the first one had just set, and that value would be restored
    // last.
    ScopedEnv(std::initializer_list<std::pair<const char *, std::optional<std::string>>> vars)
    {
        for (const auto &[name, value] : vars)
        {
            const char *old = getenv(name);
            // The pointer from getenv may go stale once setenv or unsetenv runs, so the text is
            // copied before the variable is touched.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value)
            {
                // The final 1 makes setenv replace an inherited value; with 0 the value from the
                // caller's shell would win and the expected lists would depend on the machine.
                setenv(name, value->c_str(), 1);
            }
            else
            {
                unsetenv(name);
            }
        }
    }
    // Puts back what the constructor found, so scopes can be nested: the inner one ends first and
    // restores the values the outer one had set.
    ~ScopedEnv()
    {
        for (const auto &[name, value] : saved_)
        {
            if (value)
            {
                setenv(name.c_str(), value->c_str(), 1);
            }
            else
            {
                unsetenv(name.c_str());
            }
        }
        // A list built inside the scope holds folders from variables that no longer apply, so it
        // is dropped and the next lookup starts from the restored ones.
        ResetDirList();
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Runs a scope in another current folder.
class ScopedChdir
{
  public:
    // The old folder is taken in the initialiser, before the body changes it. current_path() gives
    // an absolute path, so the way back does not depend on where the scope ends up.
    explicit ScopedChdir(const std::string &dir) : old_(std::filesystem::current_path())
    {
        std::filesystem::current_path(dir);
    }
    ~ScopedChdir() { std::filesystem::current_path(old_); }

  private:
    std::filesystem::path old_;
};

// Creates missing parents too and accepts a folder that is already there. Returning the path lets
// it serve as a member initialiser in EmptyWorld and inside expressions.
std::string MakeDir(const std::string &path)
{
    std::filesystem::create_directories(path);
    return path;
}

// A search world with nothing in it: every folder variable points into root,
// the program lives in root/bin, and the current folder is root/cwd.
struct EmptyWorld
{
    // The member order matters. root comes first because the initialisers below build on it, and
    // destruction runs backwards: the current folder is left, the variables are restored, and root
    // goes last.
    TempDir root;
    std::string cwd = MakeDir(root.file("cwd"));
    std::string bin = MakeDir(root.file("bin"));
    // The two ZARNWAD variables are unset so that a test can lay its own ScopedEnv over this one.
    // The folders datahome, datadirs and home are named but not created, so they add entries to
    // the list without holding files until a test makes them.
    ScopedEnv env{{"ZARNWADDIR", std::nullopt},
                  {"ZARNWADPATH", std::nullopt},
                  {"XDG_DATA_HOME", root.file("datahome")},
                  {"XDG_DATA_DIRS", root.file("datadirs")},
                  {"HOME", root.file("home")}};
    ScopedChdir here{cwd};

    // Drops a list left by an earlier test, which would still name that test's folders.
    EmptyWorld() { ResetDirList(); }
};

// Returns the state shared by the identification tests to one known start: no data files open, no
// mission or mode, no add-on flags. It runs around each Iwad test and again between the rows of
// tables that identify several games in one process.
void ResetGame()
{
    W_Shutdown();
    gamemission = mission_none;
    gamemode = mode_indetermined;
    // No row of the mission table expects this version, so a case in which identification forgot
    // to set one would show up as a mismatch.
    gameversion = version_vendrix_alt;
    gamevariant = variant_none;
    kovas = kovas2 = kovas_compat = vexhold = remaster_ost = false;
    // Empty hooks take away the built-in patches, the deathmatch pointer and the name callback. A
    // test that needs them has to set them again after each reset.
    D_SetGameHooks({});
}

class Iwad : public ::testing::Test
{
  protected:
    // The zone is set up once per process. The null test lets this suite share it with other
    // suites that may have created it already, in whatever order they run.
    static void SetUpTestSuite()
    {
        if (mainzone == nullptr)
        {
            Z_Init();
        }
    }
    // Leaves a command line with no switches, so a test that does not call SetArgs gets plain
    // identification.
    void SetUp() override
    {
        SetArgs({"prog"});
        ResetGame();
    }
    // Closes the data files while dir_ still exists, since the fixture's members are destroyed
    // after TearDown.
    void TearDown() override { ResetGame(); }

    // Adds a data file of these lumps under name and identifies it as the
    // start-up would, starting from the mission its name suggested.
    void Identify(const std::string &name, const std::vector<WadWriter::lump_t> &lumps,
                  gamemission_t mission = mission_none)
    {
        // The argument true makes the file an IWAD. Tests that want an add-on use the default
        // instead, and the sample test depends on that difference.
        WadWriter wad(true);
        for (const auto &lump : lumps)
        {
            wad.Add(lump.name, lump.data);
        }
        // A failing ASSERT leaves this helper but not the test that called it, so the caller's
        // expectations would still run, against a game that was not identified.
        ASSERT_NE(W_AddFile(wad.Write(dir_.file(name)).c_str()), nullptr);
        // The mission has to be in place before identification, which starts from it. With
        // mission_none the lumps decide: E1M1 leads to zarn and MAP01 to zarn2.
        gamemission = mission;
        D_IdentifyGame();
    }

    TempDir dir_;
};

}  // namespace

// ---- Folder list ----

TEST(IwadDirs, EnvironmentInOrder)
{
    // The folder part of the program's name becomes the second entry, /opt/marl/bin, right after
    // the current folder.
    SetArgs({"/opt/marl/bin/marl-zarn"});
    ScopedEnv env{{"ZARNWADDIR", "/w/dir"},
                  {"ZARNWADPATH", "/p/one:/p/two/zarn2.wad"},
                  {"XDG_DATA_HOME", "/xdg/home"},
                  {"XDG_DATA_DIRS", "/d1:/d2"},
                  {"HOME", "/h"}};
    std::vector<std::string> dirs = DirList();

    // The colon-separated variables are split in order, and a path entry that names a file stays
    // whole. XDG_DATA_DIRS is walked once per suffix, so both games/zarn folders come before the
    // first plain zarn folder: /d2/games/zarn stands ahead of /d1/zarn.
    std::vector<std::string> expected = {
        ".",
        "/opt/marl/bin",
        "/w/dir",
        "/p/one",
        "/p/two/zarn2.wad",
        "/xdg/home/games/zarn",
        "/d1/games/zarn",
        "/d2/games/zarn",
        "/d1/zarn",
        "/d2/zarn",
    };
    // Ten leading entries, two re-release folders and fifteen store folders make 27. Asserting the
    // length first keeps the iterator range and the indexes below inside the vector.
    ASSERT_GE(dirs.size(), expected.size() + 2 + 15);
    EXPECT_EQ(std::vector<std::string>(dirs.begin(), dirs.begin() + expected.size()), expected);

    // Then the re-release folder under each data folder, then the store.
    size_t n = expected.size();
    // rfind with position 0 can only match at the start, so this tests the prefix and leaves the
    // rest of the folder name open.
    EXPECT_EQ(dirs[n].rfind("/d1/", 0), 0u) << dirs[n];
    EXPECT_EQ(dirs[n + 1].rfind("/d2/", 0), 0u) << dirs[n + 1];
    const std::string store = "/h/.steam/root/steamapps/common";
    EXPECT_EQ(dirs[n + 2], store + "/Zarn 2/base");
    EXPECT_EQ(dirs[n + 3], store + "/Zarn 2/vendrixzarnbase");
    EXPECT_EQ(dirs.back(), store + "/Brevok");
    EXPECT_EQ(dirs.size(), n + 2 + 15);
}

TEST(IwadDirs, DefaultsWhenUnset)
{
    // With HOME unset the home folder is taken as "/", and joining it to "/.local/share" gives the
    // doubled slash of the second row. The kernel reads such a path like one with a single slash.
    struct
    {
        std::optional<std::string> home;
        std::string data_home;
        std::string store_first;
    } cases[] = {
        {"/h", "/h/.local/share/games/zarn", "/h/.steam/root/steamapps/common/Zarn 2/base"},
        {std::nullopt, "//.local/share/games/zarn", "//.steam/root/steamapps/common/Zarn 2/base"},
    };
    for (const auto &c : cases)
    {
        SetArgs({"marl-zarn"});  // no folder in the program's name
        ScopedEnv env{{"ZARNWADDIR", std::nullopt},
                      {"ZARNWADPATH", std::nullopt},
                      {"XDG_DATA_HOME", std::nullopt},
                      {"XDG_DATA_DIRS", std::nullopt},
                      {"HOME", c.home}};
        std::vector<std::string> dirs = DirList();
        ASSERT_GE(dirs.size(), 8u);
        EXPECT_EQ(dirs[0], ".");
        EXPECT_EQ(dirs[1], ".");
        EXPECT_EQ(dirs[2], c.data_home);
        EXPECT_EQ(dirs[3], "/usr/local/share/games/zarn");
        EXPECT_EQ(dirs[4], "/usr/share/games/zarn");
        EXPECT_EQ(dirs[5], "/usr/local/share/zarn");
        EXPECT_EQ(dirs[6], "/usr/share/zarn");
        // Index 9 follows from the order: two "." entries, one data home, two default data folders
        // with two suffixes each (3 to 6), and one re-release folder for each of the two (7 and
        // 8).
        EXPECT_EQ(dirs[9], c.store_first);
    }
}

// The current folder and the program's folder take the first two of the 128 places, which leaves
// 126 for the path. Entries /many/0 to /many/125 fit and the other 74 are dropped without an
// error.
TEST(IwadDirs, ListStopsAt128)
{
    std::string many;
    for (int i = 0; i < 200; ++i)
    {
        many += (i ? ":/many/" : "/many/") + std::to_string(i);
    }
    SetArgs({"prog"});
    // XDG_DATA_HOME and the rest can keep their inherited values here, because the path entries
    // come before them and already fill the list.
    ScopedEnv env{{"ZARNWADDIR", std::nullopt}, {"ZARNWADPATH", many}};
    std::vector<std::string> dirs = DirList();
    ASSERT_EQ(dirs.size(), 128u);
    EXPECT_EQ(dirs[2], "/many/0");
    EXPECT_EQ(dirs[127], "/many/125");
}

// ---- Finding files ----

TEST(IwadFind, FolderOrderAndCase)
{
    // The data files are empty, since looking a file up by name depends on its path and not on its
    // contents.
    EmptyWorld world;
    std::string env_dir = MakeDir(world.root.file("envdir"));
    std::string data_home = MakeDir(world.root.file("datahome/games/zarn"));
    std::string direct = MakeDir(world.root.file("direct"));
    // The entry says Special.WAD while the disk holds special.wad. The match ignores case and the
    // result carries the spelling on the disk.
    ScopedEnv env{{"ZARNWADDIR", env_dir}, {"ZARNWADPATH", direct + "/Special.WAD"}};
    ResetDirList();

    world.root.write("datahome/games/zarn/both.wad", "");
    // both.wad lies in two folders, so its row can only pass if the list is searched in order.
    world.root.write("envdir/both.wad", "");
    world.root.write("datahome/games/zarn/LATE.WAD", "");
    world.root.write("direct/special.wad", "");
    world.root.write("bin/prog.wad", "");
    MakeDir(world.bin + "/no-such-folder");
    // Gluing "/no-such-folder/prog.wad" onto the program's folder would hit this file. It is here
    // so that the last row fails if absolute names are joined to the search folders.
    world.root.write("bin/no-such-folder/prog.wad", "");
    // This has to come before the first lookup, because the program's folder is read from the
    // arguments when the list is built, and that happens on demand.
    SetArgs({world.bin + "/marl-zarn"});

    struct
    {
        const char *name;
        std::string found;  // empty: not found
    } cases[] = {
        {"both.wad", env_dir + "/both.wad"},             // ZARNWADDIR comes before the data home
        {"late.wad", data_home + "/LATE.WAD"},           // any case spelling of the name
        {"special.wad", direct + "/special.wad"},        // a path entry naming the file itself
        {"prog.wad", world.bin + "/prog.wad"},           // the program's folder
        {"missing.wad", ""},
        // An absolute path is never looked for below the folders.
        {"/no-such-folder/prog.wad", ""},
    };
    for (const auto &c : cases)
    {
        // The result is a heap string that the caller frees, or null when nothing was found. The
        // null is turned into an empty string below because std::string cannot be built from a
        // null pointer.
        char *found = D_FindWADByName(c.name);
        EXPECT_EQ(found ? std::string(found) : std::string(), c.found) << c.name;
        free(found);
    }

    // The name itself first, then the search, then the name unchanged.
    world.root.write("cwd/both.wad", "");
    // The copy in the current folder wins over the one in ZARNWADDIR. It comes back as the bare
    // name in the disk's spelling, with no "./" in front.
    char *here = D_TryFindWADByName("BOTH.WAD");
    EXPECT_STREQ(here, "both.wad");
    free(here);
    char *searched = D_TryFindWADByName("late.wad");
    EXPECT_EQ(std::string(searched), data_home + "/LATE.WAD");
    free(searched);
    // Even the unchanged name is a fresh string, so callers can free the result in each of the
    // three outcomes.
    char *unchanged = D_TryFindWADByName("nowhere/missing.wad");
    EXPECT_STREQ(unchanged, "nowhere/missing.wad");
    free(unchanged);
}

// The folder decides first, and the priority of the names counts only inside one folder. With
// zarn.wad and zarn2.wad in envdir and zarn1.wad in bin, bin comes earlier in the list, so
// zarn1.wad is chosen although envdir holds zarn2.wad.
TEST(IwadFind, ChoosesIwadByFolderThenPriority)
{
    struct file_t
    {
        const char *folder;  // below the world's root
        const char *name;
        char kind = 'f';     // 'f' a file, 'd' a folder, 'p' a named pipe
    };
    struct
    {
        std::vector<file_t> files;
        std::string found;  // relative to the root
        gamemission_t mission;
    } cases[] = {
        // zarn2.wad (priority 0) beats zarn.wad (2) in one folder.
        {{{"envdir", "zarn.wad"}, {"envdir", "zarn2.wad"}}, "envdir/zarn2.wad", mission_zarn2},
        // An earlier folder with only zarn1.wad wins over both.
        {{{"envdir", "zarn.wad"}, {"envdir", "zarn2.wad"}, {"bin", "zarn1.wad"}},
         "bin/zarn1.wad", mission_zarn},
        {{{"datahome/games/zarn", "QRB.WAD"}, {"datahome/games/zarn", "frux.wad"}},
         "datahome/games/zarn/QRB.WAD", mission_qrb},
        // Files of the other games are never chosen.
        {{{"bin", "velmoor.wad"}, {"envdir", "zolt.wad"}}, "envdir/zolt.wad", mission_zolt},
        // Names in any mixture of cases; the exact spelling when both are there.
        {{{"envdir", "Zarn2.WAD"}}, "envdir/Zarn2.WAD", mission_zarn2},
        {{{"envdir", "ZaRn2.wad"}, {"envdir", "zarn2.wad"}}, "envdir/zarn2.wad", mission_zarn2},
        // The current folder gives the bare name.
        {{{"cwd", "opalix2.wad"}, {"bin", "zarn2.wad"}}, "opalix2.wad", mission_zarn2},
        // What is not a regular file is passed over: the search goes on in
        // the same folder and then in the next.
        {{{"cwd", "zarn2.wad", 'd'}, {"envdir", "zarn2.wad"}}, "envdir/zarn2.wad", mission_zarn2},
        {{{"cwd", "zarn2.wad", 'p'}, {"cwd", "zarn.wad"}}, "zarn.wad", mission_zarn},
        {{{"envdir", "ZARN2.WAD", 'd'}, {"envdir", "zolt.wad"}}, "envdir/zolt.wad", mission_zolt},
    };
    for (const auto &c : cases)
    {
        // A new world for each row keeps files of one case from being found in the next.
        EmptyWorld world;
        std::string env_dir = MakeDir(world.root.file("envdir"));
        // Laid over the world's own ScopedEnv, which had unset ZARNWADDIR. It ends before the
        // world does, so the variables are restored in the right order.
        ScopedEnv env{{"ZARNWADDIR", env_dir}};
        for (const file_t &f : c.files)
        {
            MakeDir(world.root.file(f.folder));
            const std::string path = world.root.file(std::string(f.folder) + "/" + f.name);
            if (f.kind == 'd')
            {
                MakeDir(path);
            }
            else if (f.kind == 'p')
            {
                // A plain open for reading blocks on a pipe that has no writer, so a search that
                // opened this candidate to test it would hang instead of moving on to zarn.wad.
                ASSERT_EQ(mkfifo(path.c_str(), 0644), 0);
            }
            else
            {
                world.root.write(std::string(f.folder) + "/" + f.name, "");
            }
        }
        SetArgs({world.bin + "/marl-zarn"});
        // The variables and the program's name have both changed since the world was built, so the
        // list must be made again.
        ResetDirList();

        // No row expects velmoor, so the value also shows whether D_FindIWAD wrote the mission at
        // all.
        gamemission_t mission = mission_velmoor;
        char *found = D_FindIWAD(&mission);
        // An expected name without a slash stands for a hit in the current folder, which is
        // reported bare; the others are completed with the world's root.
        std::string expected = c.found.find('/') == std::string::npos
                                   ? c.found
                                   : world.root.file(c.found);
        EXPECT_EQ(std::string(found), expected);
        EXPECT_EQ(mission, c.mission) << c.found;
        free(found);
    }
}

// D_LocateIWAD reports through three channels that must agree: the returned path, the global
// iwadfile and gamemission. A name outside the table is still accepted with "-iwad", but leaves
// mission_none so that the lumps settle the mission later.
TEST(IwadFind, IwadSwitch)
{
    EmptyWorld world;
    std::string env_dir = MakeDir(world.root.file("envdir"));
    ScopedEnv env{{"ZARNWADDIR", env_dir}};
    ResetDirList();
    std::string mine = world.root.write("mydata.wad", "");
    world.root.write("envdir/QRB.wad", "");

    struct
    {
        std::string arg;
        std::string found;
        gamemission_t mission;
    } cases[] = {
        {mine, mine, mission_none},  // a name the table does not know
        {"qrb.wad", env_dir + "/QRB.wad", mission_qrb},
    };
    for (const auto &c : cases)
    {
        SetArgs({world.bin + "/marl-zarn", "-iwad", c.arg});
        char *path = D_LocateIWAD();
        EXPECT_EQ(std::string(path), c.found);
        EXPECT_EQ(std::string(iwadfile), c.found);
        EXPECT_EQ(gamemission, c.mission);
    }
    // iwadfile is a global that outlives this test, so it is cleared as well as freed; a dangling
    // pointer would reach whatever runs next.
    free(iwadfile);
    iwadfile = nullptr;

    // The statement runs in a child process, so its arguments and its exit leave the test itself
    // untouched. The last argument is a regular expression looked for in the child's standard
    // error.
    EXPECT_EXIT(
        {
            SetArgs({world.bin + "/marl-zarn", "-nogui", "-iwad", "nothere.wad"});
            D_LocateIWAD();
        },
        ::testing::ExitedWithCode(255), "IWAD file 'nothere.wad' not found!");
    // An absolute path that is not there, though the data folders hold a
    // file under the same tail.
    MakeDir(env_dir + "/no-such-folder");
    world.root.write("envdir/no-such-folder/mine.wad", "");
    EXPECT_EXIT(
        {
            SetArgs({world.bin + "/marl-zarn", "-nogui", "-iwad", "/no-such-folder/mine.wad"});
            D_LocateIWAD();
        },
        ::testing::ExitedWithCode(255), "IWAD file '/no-such-folder/mine.wad' not found!");

    // A file that is there but cannot be opened is named with the reason.
    const std::string loop = world.root.file("loop.wad");
    // A link that points to itself exists as a directory entry, yet opening it fails for any user,
    // root included. That makes this case work where the permission case below has to be skipped.
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    EXPECT_EXIT(
        {
            SetArgs({world.bin + "/marl-zarn", "-nogui", "-iwad", loop});
            D_LocateIWAD();
        },
        ::testing::ExitedWithCode(255),
        "IWAD file '.*loop\\.wad' cannot be read: Too many levels of symbolic links");
    if (geteuid() != 0)  // permissions do not stop the superuser
    {
        const std::string locked = world.root.write("locked.wad", "IWAD");
        // Mode 0 takes away the owner's read right as well. The file can still be deleted
        // afterwards, since that depends on the rights of its folder.
        ASSERT_EQ(chmod(locked.c_str(), 0), 0);
        EXPECT_EXIT(
            {
                SetArgs({world.bin + "/marl-zarn", "-nogui", "-iwad", locked});
                D_LocateIWAD();
            },
            ::testing::ExitedWithCode(255), "IWAD file '.*locked\\.wad' cannot be read: Permission denied");
    }
}

// Runs as an exit handler in the child process and prints the flag to standard error, the one
// stream that EXPECT_EXIT compares.
static void ReportSafe()
{
    fprintf(stderr, "[safe=%d]\n", i_error_safe);
}

TEST(IwadFind, NoIwadAnywhereIsAnOrdinaryEnd)
{
    EmptyWorld world;
    world.root.write("bin/velmoor.wad", "");  // not this engine's
    SetArgs({world.bin + "/marl-zarn", "-nogui"});
    // The handler is registered before the search, so it runs on the way out and its line follows
    // the message. The pattern is anchored at both ends: the text must be the whole of the error
    // output.
    EXPECT_EXIT(
        {
            I_AtExit(ReportSafe, true);
            gamemission_t mission;
            D_FindIWAD(&mission);
        },
        ::testing::ExitedWithCode(255),
        "^Game mode indeterminate, no IWAD file was found\\.\n"
        "Try to do following:\n"
        "- Copy IWAD file into the folder with executable file\\.\n"
        "- Drag and drop IWAD file onto executable file\\.\n"
        "- Specifying one with the '-iwad' command line parameter\\.\n"
        "\n"
        "Valid IWAD files are:\n"
        "zarn1\\.wad, zarn\\.wad, zarn2\\.wad, zarn2f\\.wad, gravelon\\.wad,\n"
        "qrb\\.wad, opalix1\\.wad, opalix2\\.wad, opaldm\\.wad, frux\\.wad,\n"
        "zolt\\.wad, tryxasa\\.wad or tryxabd\\.wad\n\n"
        "\\[safe=1\\]\n$");
}

// Files dropped onto the program whose names are no IWAD's are added as
// add-ons; when then no IWAD is found, the end names them, the naming rule
// and "-iwad" (the usual advice follows as before). With "-iwad" given, or
// nothing dropped, it says nothing of drops.
TEST(IwadFind, DroppedFilesThatAreNoIwadAreNamedWithTheRule)
{
    EmptyWorld world;
    const std::string game = world.root.write("mine/mygame.wad", "");
    const std::string more = world.root.write("mine/extra.wad", "");
    SetArgs({world.bin + "/marl-zarn", game});
    // Records the loose argument as a dropped file. Without this step the search below would end
    // with the plain message, as in the test before.
    M_AddLooseFiles();
    ASSERT_EQ(M_DroppedWads(), std::vector<std::string>{game});
    gamemission_t mission;
    EXPECT_EXIT(D_FindIWAD(&mission), ::testing::ExitedWithCode(255),
                "^Game mode indeterminate, no IWAD file was found\\.\n"
                "The file dropped, " + game + ", was added as an add-on, not as the IWAD:\n"
                "a dropped file is the IWAD only when named as one of the valid IWAD files below\\.\n"
                "Rename it so, or start with -iwad " + game + "\n\n"
                "Try to do following:\n");
    // A second drop changes the wording: the plural is used, the files are joined by a comma, and
    // the advice says "-iwad FILE" because there is no longer a single name to suggest.
    M_NoteDroppedWad(more.c_str());
    EXPECT_EQ(D_DroppedWadAdvice("x.wad"), "The files dropped, " + game + ", " + more +
                                               ", were added as add-ons, not as the IWAD:\n"
                                               "a dropped file is the IWAD only when named as x.wad.\n"
                                               "Rename it so, or start with -iwad FILE\n\n");
    // The drop is still on record at this point; the switch alone is enough to silence the advice.
    SetArgs({world.bin + "/marl-zarn", "-iwad", game});
    EXPECT_EQ(D_DroppedWadAdvice("x.wad"), "");
    // A command line with a switch guesses nothing, and forgets the drops.
    M_AddLooseFiles();
    EXPECT_TRUE(M_DroppedWads().empty());
}

// ---- Identification ----

TEST_F(Iwad, MissionModeAndVersion)
{
    // Makes a demo lump whose first byte is the version. With an empty DEMO1, 200 in DEMO2 and 108
    // in DEMO3, the first has no byte to read and the second is unknown, so the third decides and
    // the version is 1.8. The cast keeps the bit pattern of 200 even where char is signed.
    auto demo = [](int byte) { return std::string(1, static_cast<char>(byte)) + "rest"; };
    struct
    {
        const char *name;
        // The order here gives the lump numbers. PLAYPAL stands first in most rows as a filler, so
        // that the map or demo behind it does not get number 0.
        std::vector<WadWriter::lump_t> lumps;
        // The mission that the file name would have suggested, or mission_none for a name that
        // suggests nothing.
        gamemission_t start;
        std::vector<std::string> args;
        gamemission_t mission;
        gamemode_t mode;
        gameversion_t version;
    } cases[] = {
        // An unknown name with an episode map: one-episode set, version 1.9.
        {"mydata.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_none, {},
         mission_zarn, mode_shareware, version_zarn_1_9},
        {"mydata.wad", {{"PLAYPAL", "x"}, {"MAP01", ""}}, mission_none, {},
         mission_zarn2, mode_commercial, version_zarn_1_9},
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}, {"E3M1", ""}}, mission_zarn, {},
         mission_zarn, mode_registered, version_zarn_1_9},
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E3M1", ""}, {"E4M1", ""}}, mission_zarn, {},
         mission_zarn, mode_retail, version_sovrane},
        // A map lump at number 0 does not count.
        {"zarn.wad", {{"E4M1", ""}, {"E1M1", ""}}, mission_zarn, {},
         mission_zarn, mode_shareware, version_zarn_1_9},
        // Demo lumps: the first one with a known version byte decides.
        {"zarn2.wad", {{"PLAYPAL", "x"}, {"DEMO1", demo(106)}}, mission_zarn2, {},
         mission_zarn2, mode_commercial, version_zarn_1_666},
        {"zarn2.wad", {{"PLAYPAL", "x"}, {"DEMO1", ""}, {"DEMO2", demo(200)}, {"DEMO3", demo(108)}},
         mission_zarn2, {}, mission_zarn2, mode_commercial, version_zarn_1_8},
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}, {"DEMO2", demo(107)}}, mission_zarn, {},
         mission_zarn, mode_shareware, version_zarn_1_7},
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}, {"DEMO3", demo(4)}}, mission_zarn, {"-nodeh"},
         mission_zarn, mode_shareware, version_zarn_1_2},
        // Switches override the demos.
        {"zarn2.wad", {{"PLAYPAL", "x"}, {"DEMO1", demo(106)}}, mission_zarn2,
         {"-gameversion", "1.9"}, mission_zarn2, mode_commercial, version_zarn_1_9},
        {"zarn2.wad", {{"PLAYPAL", "x"}}, mission_zarn2, {"-complevel", "QRB"},
         mission_zarn2, mode_commercial, version_vendrix},
        // An older version turns the expansion missions into zarn2 ...
        {"qrb.wad", {{"PLAYPAL", "x"}}, mission_qrb, {"-complevel", "1"},
         mission_zarn2, mode_commercial, version_zarn_1_666},
        {"gravelon.wad", {{"PLAYPAL", "x"}}, mission_gravelon, {"-complevel", "sovrane"},
         mission_zarn2, mode_commercial, version_sovrane},
        {"qrb.wad", {{"PLAYPAL", "x"}}, mission_qrb, {}, mission_qrb, mode_commercial,
         version_vendrix},
        // ... and the four-episode set into three episodes.
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E4M1", ""}}, mission_zarn, {"-gameversion", "1.9"},
         mission_zarn, mode_registered, version_zarn_1_9},
        {"zarn2.wad", {{"PLAYPAL", "x"}}, mission_zarn2, {"-pack", "Gravelon"},
         mission_gravelon, mode_commercial, version_vendrix},
        // "-pack" only applies to the numbered-map sets.
        {"zarn.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_zarn, {"-pack", "qrb"},
         mission_zarn, mode_shareware, version_zarn_1_9},
        {"zolt.wad", {{"PLAYPAL", "x"}}, mission_zolt, {"-nodeh"}, mission_zolt,
         mode_commercial, version_zolt},
    };
    for (const auto &c : cases)
    {
        // SetUp runs once for the whole table, so each row has to clear the previous one. This
        // also closes the data file before another row writes the same name again.
        ResetGame();
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        Identify(c.name, c.lumps, c.start);
        // Several rows share a file name, so the index, taken as the distance from the start of
        // the array, tells which row failed.
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(&c - cases));
        EXPECT_EQ(gamemission, c.mission);
        EXPECT_EQ(gamemode, c.mode);
        EXPECT_EQ(gameversion, c.version);
        // No row carries a lump that marks a variant, so this holds even where the mission was
        // changed by a switch.
        EXPECT_EQ(gamevariant, variant_none);
    }
}

TEST_F(Iwad, FatalIdentifications)
{
    struct
    {
        std::vector<WadWriter::lump_t> lumps;
        gamemission_t start;
        // "-gameversion" compares in exact case: VENDRIX is refused although vendrix is a known
        // version, while "-complevel" and "-pack" accept names in other cases.
        std::vector<std::string> args;
        // A regular expression. Those that begin with ^ require the message to open the output.
        // The rows about embedded patches rely on the empty hooks that ResetGame left.
        const char *message;
    } cases[] = {
        {{{"IMPXA1", "x"}, {"E1M1", ""}}, mission_none, {},
         "^\nYou are trying to use a Velmoor Shareware IWAD file with the marl-zarn binary\\.\n"
         "This isn't going to work\\.\nYou probably want to use the marl-velmoor binary\\.\n"},
        {{{"AGRDA1", "x"}}, mission_zarn2, {},
         "use a Unknown game\\? IWAD file with the marl-zarn binary.*marl-brevok binary"},
        {{{"PLAYPAL", "x"}, {"E2M1", ""}}, mission_none, {},
         "^Unknown or invalid IWAD file\\.\n.+ has neither a MAP01 nor an E1M1 map\\.\n"},
        {{{"PLAYPAL", "x"}}, mission_zarn2, {"-pack", "tnt"},
         "^Unknown mission pack name: tnt\n"},
        {{{"PLAYPAL", "x"}}, mission_zarn2, {"-gameversion", "VENDRIX"},
         "^Unknown game version 'VENDRIX'\n"},
        {{{"PLAYPAL", "x"}}, mission_zarn2, {"-complevel", "vanilla"},
         "^Invalid parameter 'vanilla' for -complevel\\.\nValid parameters are:\n"
         "0 - Zarn v1\\.2\n1 - Zarn v1\\.666\n2 - Zarn v1\\.9\n3 - Sovrane Zarn\n"
         "4 - Vendrix Zarn\n"},
        {{{"PLAYPAL", "x"}}, mission_zolt, {},
         "DEHACKED lump not found\\.  Please check that this is the Zolt v1\\.2 IWAD\\.\n"},
        // Built-in patches that the game did not hand over.
        {{{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_frux, {},
         "^Failed to load embedded frux\\.deh needed for emulating frux\\.exe\\.\n"},
        {{{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_zarn, {"-gameversion", "1.2"},
         "^Failed to load embedded zarn12\\.deh needed for emulating v1\\.2\\.\n"},
        {{{"PLAYPAL", "x"}, {"WIOBJ", "x"}}, mission_zarn2, {},
         "^Failed to load embedded french\\.deh needed for emulating French zarn2\\.exe\\.\n"},
    };
    // No reset is needed between rows: each identification happens in its own child process, and
    // the parent's globals stay as SetUp left them.
    for (const auto &c : cases)
    {
        std::vector<std::string> args = {"prog", "-nogui"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EXIT(
            {
                SetArgs(args);
                Identify("data.wad", c.lumps, c.start);
            },
            ::testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(Iwad, UsageListsBeforeFatalSwitchErrors)
{
    struct
    {
        std::vector<std::string> args;
        // Matches the list and the error as one text, so the list must come first and hold these
        // names in this order.
        const char *output;
    } cases[] = {
        {{"-gameversion", "2.0"},
         "^Supported game versions:\n\t1\\.2 \\(Zarn 1\\.2\\)\n\t1\\.5 \\(Zarn 1\\.5\\)\n"
         "\t1\\.666 \\(Zarn 1\\.666\\)\n\t1\\.7 \\(Zarn 1\\.7/1\\.7a\\)\n\t1\\.8 \\(Zarn 1\\.8\\)\n"
         "\t1\\.9 \\(Zarn 1\\.9\\)\n\tzolt \\(Zolt\\)\n\tsovrane \\(Sovrane Zarn\\)\n"
         "\tvendrix \\(Vendrix Zarn\\)\n\tvendrix2 \\(Vendrix Zarn \\(alt\\)\\)\n"
         "\tfrux \\(Frux Quest\\)\nUnknown game version '2\\.0'\n"},
        {{"-pack", "x"}, "^Valid mission packs are:\n\tzarn2\n\tqrb\n\tgravelon\n"
                         "Unknown mission pack name: x\n"},
    };
    for (const auto &c : cases)
    {
        std::vector<std::string> args = {"prog", "-nogui"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        // EXPECT_EXIT sees standard error and nothing else, hence the dup2. Buffering is turned
        // off because a buffered list would be written at exit, after the error message, and the
        // order in the pattern would not hold.
        EXPECT_EXIT(
            {
                // The lists go to standard output: show them with the error.
                dup2(STDERR_FILENO, STDOUT_FILENO);
                setvbuf(stdout, nullptr, _IONBF, 0);
                SetArgs(args);
                Identify("zarn2.wad", {{"PLAYPAL", "x"}}, mission_zarn2);
            },
            ::testing::ExitedWithCode(255), c.output);
    }
}

// A one-entry Text patch that replaces old by new (both 4 characters).
static std::string TextPatch(const char *old_text, const char *new_text)
{
    // The two numbers are the lengths of the old and the new text, which follow with no separator
    // between them. A text of another length would shift the split between the two, so both
    // arguments must have exactly four characters.
    return std::string("Patch File for DeHackEd v3.0\n\nText 4 4\n") + old_text + new_text + "\n";
}

TEST_F(Iwad, VariantsAndTheirPatches)
{
    // A patch with an error after its replacement: tolerated in the data's
    // own lump of the Opalix sets.
    std::string faulty = TextPatch("OPX1", "opx1") + "\nText 1 9\nabcdefghij\n";
    struct
    {
        std::vector<WadWriter::lump_t> lumps;
        gamemission_t mission;
        std::vector<std::string> args;
        gamevariant_t variant;
        // Each row has its own probe, so a replacement left by an earlier row can neither satisfy
        // nor spoil a later one.
        const char *probe;        // a text the data's patches may replace
        const char *replacement;  // null: left alone
    } cases[] = {
        {{{"OPALIX", "x"}, {"MAP01", ""}, {"DEHACKED", faulty}}, mission_zarn2, {},
         variant_opalix, "OPX1", "opx1"},
        {{{"OPALIX", "x"}, {"OPALDM", "x"}, {"DEHACKED", TextPatch("ODM1", "odm1")}},
         mission_zarn2, {}, variant_opaldm, "ODM1", "odm1"},
        {{{"OPALIX", "x"}, {"DEHACKED", TextPatch("OPX2", "opx2")}}, mission_zarn2, {"-nodeh"},
         variant_opalix, "OPX2", nullptr},
        {{{"PLAYPAL", "x"}, {"DEHACKED", TextPatch("ZLT1", "zlt1")}}, mission_zolt, {},
         variant_none, "ZLT1", "zlt1"},
        // Other data keeps its DEHACKED lump for the add-on step.
        {{{"PLAYPAL", "x"}, {"DEHACKED", TextPatch("ZN21", "zn21")}}, mission_zarn2, {},
         variant_none, "ZN21", nullptr},
        // The re-release's renamed pictures are mapped back, even with "-nodeh".
        {{{"DMENUPIC", "x"}, {"MAP01", ""}}, mission_zarn2, {"-nodeh"}, variant_rerelease,
         "M_GDHIGH", "M_MSGON"},
    };
    for (const auto &c : cases)
    {
        ResetGame();
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        Identify("data.wad", c.lumps, c.mission);
        SCOPED_TRACE(c.probe);
        EXPECT_EQ(gamevariant, c.variant);
        if (c.replacement != nullptr)
        {
            EXPECT_STREQ(DEH_String(c.probe), c.replacement);
        }
        else
        {
            // Compares pointers, not text: with no replacement DEH_String hands back the very
            // pointer it was given.
            EXPECT_EQ(DEH_String(c.probe), c.probe);
        }
    }
    // The re-release row is the last in the table and no reset follows it, so its mapping is still
    // in force here. It covers texts as well as picture names.
    EXPECT_STREQ(DEH_String("level 1: congo"), "level 33: betray");
    EXPECT_STREQ(DEH_String("M_SCRNSZ"), "M_DISP");
}

// All three patches are on offer in each part, and the version or the lumps pick one. Each patch
// replaces a text of its own, so the probes show which patch was applied.
TEST_F(Iwad, BuiltinPatchesComeFromTheGame)
{
    // The table below holds bare pointers into these strings, and the hooks hold a pointer to the
    // table. Static storage keeps them valid until ResetGame clears the hooks.
    static const std::string frux = TextPatch("FRX1", "frx1");
    static const std::string v12 = TextPatch("V121", "v121");
    static const std::string french = TextPatch("FRE1", "fre1");
    // The list carries no count; the entry with a null name ends it.
    static const d_builtin_patch_t patches[] = {
        {"frux.deh", frux.data(), frux.size()},
        {"zarn12.deh", v12.data(), v12.size()},
        {"french.deh", french.data(), french.size()},
        {nullptr, nullptr, 0},
    };
    static int deathmatch;
    d_game_hooks_t hooks;
    hooks.builtin_patches = patches;
    hooks.deathmatch = &deathmatch;

    D_SetGameHooks(hooks);
    Identify("frux.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_frux);
    EXPECT_EQ(gameversion, version_frux);
    EXPECT_STREQ(DEH_String("FRX1"), "frx1");
    // The version 1.2 patch was in the table too but must not have been applied. Wrapping the
    // literal in std::string makes this a comparison of text.
    EXPECT_EQ(DEH_String("V121"), std::string("V121"));

    // Version 1.2 has its own patch and no second deathmatch mode.
    ResetGame();
    // ResetGame has just emptied the hooks. Without this line the identification would end with
    // the "Failed to load embedded" error.
    D_SetGameHooks(hooks);
    // Starts at the second mode so that the drop to 1 can be seen; identification writes it
    // through the pointer given in the hooks.
    deathmatch = 2;
    SetArgs({"prog", "-complevel", "0"});
    Identify("zarn.wad", {{"PLAYPAL", "x"}, {"E1M1", ""}}, mission_zarn);
    EXPECT_EQ(gameversion, version_zarn_1_2);
    EXPECT_EQ(deathmatch, 1);
    EXPECT_STREQ(DEH_String("V121"), "v121");

    // The French edition: WIOBJ but none of the pictures the others have.
    ResetGame();
    D_SetGameHooks(hooks);
    SetArgs({"prog"});
    Identify("zarn2f.wad", {{"PLAYPAL", "x"}, {"WIOBJ", "x"}}, mission_zarn2);
    EXPECT_STREQ(DEH_String("FRE1"), "fre1");
}

TEST_F(Iwad, AddOnFlags)
{
    // Version and variant are set by hand and D_SetAddOnFlags is called without D_IdentifyGame, so
    // a row can combine lumps with a version that identification would not give them.
    struct
    {
        std::vector<std::string> args;
        std::vector<std::string> lumps;
        gameversion_t version;
        gamevariant_t variant;
        // The same lumps can give different flags. M_EPI5, E5M1 and WILV40 set kovas under
        // version_sovrane but not under 1.9, M_EPI6 and E6M1 without WILV50 set nothing, and the
        // four H_ and O_ lumps count for variant_rerelease but not for variant_opalix.
        bool kovas_compat, vexhold, kovas, kovas2, remaster_ost;
    } cases[] = {
        {{"-file", "/x/my_kovas_compat_V1_21.WAD", "vexhold.wad"}, {}, version_zarn_1_9,
         variant_none, true, true, false, false, false},
        // Files named after another option do not count.
        {{"-merge", "VEXHOLD.wad"}, {}, version_zarn_1_9, variant_none, false, false, false,
         false, false},
        {{}, {"M_EPI5", "E5M1", "WILV40", "M_EPI6", "E6M1", "WILV50"}, version_sovrane,
         variant_none, false, false, true, true, false},
        {{}, {"M_EPI5", "E5M1", "WILV40"}, version_zarn_1_9, variant_none, false, false, false,
         false, false},
        {{}, {"M_EPI6", "E6M1"}, version_sovrane, variant_none, false, false, false, false, false},
        {{}, {"H_INTRO", "H_ZN2TTL", "O_INTRO", "O_ZN2TTL"}, version_zarn_1_9, variant_rerelease,
         false, false, false, false, true},
        {{}, {"H_INTRO", "H_ZN2TTL", "O_INTRO", "O_ZN2TTL"}, version_frux, variant_none, false,
         false, false, false, false},
        {{}, {"H_INTRO", "H_ZN2TTL", "O_INTRO", "O_ZN2TTL"}, version_zarn_1_9, variant_opalix,
         false, false, false, false, false},
    };
    for (const auto &c : cases)
    {
        ResetGame();
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        WadWriter wad(true);
        wad.Add("PLAYPAL", "x");
        for (const std::string &lump : c.lumps)
        {
            wad.Add(lump);
        }
        ASSERT_NE(W_AddFile(wad.Write(dir_.file("flags.wad")).c_str()), nullptr);
        // Set after the file is added and right before the call, replacing the values that
        // ResetGame left.
        gameversion = c.version;
        gamevariant = c.variant;
        D_SetAddOnFlags();
        SCOPED_TRACE(&c - cases);
        EXPECT_EQ(kovas_compat, c.kovas_compat);
        EXPECT_EQ(vexhold, c.vexhold);
        EXPECT_EQ(kovas, c.kovas);
        EXPECT_EQ(kovas2, c.kovas2);
        EXPECT_EQ(remaster_ost, c.remaster_ost);
    }
}

static char *Bracketed(const char *description)
{
    std::string text = std::string("[") + description + "]";
    return strdup(text.c_str());
}

TEST_F(Iwad, Description)
{
    struct
    {
        gamemission_t mission;
        gamemode_t mode;
        gamevariant_t variant;
        // kovas2 alone does not choose a name in this table; together with kovas_compat it turns
        // "KOVAS" into "KOVAS II".
        bool kovas_compat, kovas2, vexhold;
        // KOVAS, KOVAS II, Ulvenreach and Unknown appear without brackets: these names are not
        // passed to the hook.
        const char *description;
    } cases[] = {
        {mission_zarn, mode_retail, variant_none, false, false, false, "[The Sovrane ZARN]"},
        {mission_zarn, mode_registered, variant_none, false, false, false, "[ZARN Registered]"},
        {mission_frux, mode_shareware, variant_none, false, false, false, "[ZARN Shareware]"},
        {mission_zarn, mode_retail, variant_opalix, false, false, false, "[Opalix: Phase 1]"},
        {mission_zarn, mode_retail, variant_none, true, false, false, "KOVAS"},
        {mission_zarn, mode_retail, variant_none, true, true, false, "KOVAS II"},
        {mission_zarn2, mode_commercial, variant_opaldm, false, false, false, "[OpalDM]"},
        {mission_zarn2, mode_commercial, variant_opalix, false, false, false,
         "[Opalix: Phase 2]"},
        {mission_zolt, mode_commercial, variant_none, false, false, false, "[ZARN 2: Karsombre]"},
        {mission_gravelon, mode_commercial, variant_none, false, false, false,
         "[ZARN 2: Gravelon Experiment]"},
        {mission_qrb, mode_commercial, variant_none, false, false, false,
         "[ZARN 2: QRB - Murkspire]"},
        {mission_zarn2, mode_commercial, variant_none, false, false, true, "Ulvenreach"},
        {mission_none, mode_indetermined, variant_none, false, false, false, "Unknown"},
    };
    d_game_hooks_t hooks;
    hooks.get_game_name = Bracketed;
    for (const auto &c : cases)
    {
        ResetGame();
        // Has to follow ResetGame, which clears the hooks.
        D_SetGameHooks(hooks);
        gamemission = c.mission;
        gamemode = c.mode;
        gamevariant = c.variant;
        kovas_compat = c.kovas_compat;
        kovas2 = c.kovas2;
        vexhold = c.vexhold;
        D_DescribeGame();
        EXPECT_STREQ(gamedescription, c.description);
    }

    // Without a hook the descriptions stand as they are.
    ResetGame();
    gamemission = mission_zarn;
    gamemode = mode_retail;
    D_DescribeGame();
    EXPECT_STREQ(gamedescription, "The Sovrane ZARN");
}

TEST_F(Iwad, NonStandardDemoFeatures)
{
    WadWriter wad;
    wad.Add("DEMO1", "x");
    ASSERT_NE(W_AddFile(wad.Write(dir_.file("demos.wad")).c_str()), nullptr);
    ASSERT_NE(W_AddFile(dir_.write("longdemo.LMP", "demo").c_str()), nullptr);
    // Lump numbers follow the order of adding: the one lump of demos.wad is 0, and the loose .LMP
    // file becomes lump 1.
    const int in_wad = 0;
    const int loose = 1;
    const char *feature = "Zarn 1.91 demo format";

    testing::internal::CaptureStdout();
    // Three of these six calls print. Playing the loose demo warns and is accepted, the demo
    // inside a WAD warns and is refused, and recording warns and is accepted. A false condition or
    // the lump number 99, which does not exist, gives false without a word.
    EXPECT_TRUE(D_NonVanillaPlayback(true, loose, feature));
    EXPECT_FALSE(D_NonVanillaPlayback(true, in_wad, feature));
    EXPECT_FALSE(D_NonVanillaPlayback(false, loose, feature));
    EXPECT_FALSE(D_NonVanillaPlayback(true, 99, feature));
    EXPECT_TRUE(D_NonStandardRecord(true, feature));
    EXPECT_FALSE(D_NonStandardRecord(false, feature));
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Warning: Playing back a demo file with a non-vanilla extension (Zarn 1.91 demo "
              "format). Use -strictdemos to disable this extension.\n"
              "Warning: WAD contains demo with a non-vanilla extension (Zarn 1.91 demo format)\n"
              "Warning: Recording a demo file with a non-vanilla extension (Zarn 1.91 demo "
              "format). Use -strictdemos to disable this extension.\n");

    SetArgs({"prog", "-strictdemos"});
    // The same arguments were accepted above; the switch alone turns both answers to false.
    EXPECT_FALSE(D_NonVanillaPlayback(true, loose, feature));
    EXPECT_FALSE(D_NonStandardRecord(true, feature));
}

// The sample is told apart by the marker its IWAD carries, not by its file
// name; the marker in an add-on does not make real data the sample. The
// sample's name is its own, not the name of the game its data imitates.
TEST_F(Iwad, SampleFoldersFollowTheMarkerInTheIwad)
{
    EXPECT_FALSE(D_IsSampleIWAD());  // nothing loaded

    // The file name claims to be the sample but no marker lump is present, so the folder and the
    // description stay those of the real game.
    Identify("marl-sample.wad", {{"MAP01", ""}, {"THINGS", "x"}}, mission_zarn2);
    EXPECT_FALSE(D_IsSampleIWAD());
    EXPECT_STREQ(D_GameFolderName(mission_zarn2, variant_none), "zarn2.wad");
    D_DescribeGame();
    EXPECT_STREQ(gamedescription, "ZARN 2: Karsombre");
    WadWriter addon;
    addon.Add(SAMPLE_MARKER_LUMP, "x");
    ASSERT_NE(W_AddFile(addon.Write(dir_.file("addon.wad")).c_str()), nullptr);
    // The loaded files now do contain the marker, but in a file that is not the IWAD, so the
    // answer does not change.
    EXPECT_FALSE(D_IsSampleIWAD());
    EXPECT_STREQ(D_GameFolderName(mission_zarn2, variant_none), "zarn2.wad");

    ResetGame();
    Identify("zarn2.wad", {{"MAP01", ""}, {"THINGS", "x"}, {"marlsmpl", "x"}}, mission_zarn2);
    EXPECT_TRUE(D_IsSampleIWAD());
    D_DescribeGame();
    EXPECT_STREQ(gamedescription, "Marlune: The Sample Game");
    // Same arguments as before, different answer: the function also looks at the loaded IWAD. The
    // mission passed in then picks which sample name is returned, as the next line shows with
    // mission_mirel while zarn2 is loaded.
    EXPECT_STREQ(D_GameFolderName(mission_zarn2, variant_none), "marl-sample.wad");
    EXPECT_STREQ(D_GameFolderName(mission_mirel, variant_none), "marl-mirel-sample.wad");
    // The table's names stay those the real data's stored saves use.
    EXPECT_STREQ(D_SaveGameIWADName(mission_zarn2, variant_none), "zarn2.wad");
}

// ---- Names and validity tables ----

TEST(IwadTables, Names)
{
    // The variant changes the save name only where that edition exists for the mission: opalix
    // gives zarn and zarn2 names of their own, opaldm does so for zarn2 but not for zarn, and qrb
    // ignores it. The mission name does not depend on the variant.
    struct
    {
        gamemission_t mission;
        gamevariant_t variant;
        const char *save_name;
        const char *mission_name;
    } cases[] = {
        {mission_zarn, variant_none, "zarn.wad", "zarn"},
        {mission_zarn, variant_opalix, "opalix1.wad", "zarn"},
        {mission_zarn, variant_opaldm, "zarn.wad", "zarn"},
        {mission_zarn2, variant_opalix, "opalix2.wad", "zarn2"},
        {mission_zarn2, variant_opaldm, "opaldm.wad", "zarn2"},
        {mission_zarn2, variant_rerelease, "zarn2.wad", "zarn2"},
        {mission_qrb, variant_opalix, "qrb.wad", "qrb"},
        {mission_gravelon, variant_none, "gravelon.wad", "gravelon"},
        {mission_frux, variant_none, "frux.wad", "frux"},
        {mission_zolt, variant_none, "zolt.wad", "zolt"},
        {mission_velmoor, variant_none, "velmoor.wad", "velmoor"},
        {mission_mirel, variant_none, "mirel.wad", "mirel"},
        {mission_brevok, variant_none, "unknown.wad", "brevok"},
        {static_cast<gamemission_t>(9), variant_none, "unknown.wad", "none"},
        {mission_none, variant_none, "unknown.wad", "none"},
    };
    for (const auto &c : cases)
    {
        EXPECT_STREQ(D_SaveGameIWADName(c.mission, c.variant), c.save_name) << c.mission;
        EXPECT_STREQ(D_GameMissionString(c.mission), c.mission_name);
    }

    EXPECT_TRUE(D_IsIWADName("ZARN2F.WAD"));
    // The name table is wider than the search: mirel.wad counts as an IWAD name here.
    EXPECT_TRUE(D_IsIWADName("mirel.wad"));
    EXPECT_FALSE(D_IsIWADName("zarn3.wad"));
}

TEST(IwadTables, NetworkValidity)
{
    // frux follows the rules of the episode sets and brevok those of the numbered maps. A mode of
    // the other kind makes the pair invalid, as with zarn and commercial.
    EXPECT_TRUE(D_ModeMissionValid(mission_frux, mode_retail));
    EXPECT_TRUE(D_ModeMissionValid(mission_brevok, mode_commercial));
    EXPECT_FALSE(D_ModeMissionValid(mission_zarn, mode_commercial));
    EXPECT_FALSE(D_ModeMissionValid(mission_zarn2, mode_retail));

    // The zarn family shares its versions, so zolt with version_frux is valid. velmoor, mirel and
    // brevok accept their own versions, brevok_alt included, and mission_none accepts none.
    struct
    {
        gamemission_t mission;
        gameversion_t version;
        bool valid;
    } versions[] = {
        {mission_zarn, version_zarn_1_2, true},   {mission_zolt, version_frux, true},
        {mission_qrb, version_velmoor, false},    {mission_velmoor, version_velmoor, true},
        {mission_velmoor, version_zarn_1_9, false}, {mission_mirel, version_mirel, true},
        {mission_brevok, version_brevok_alt, true}, {mission_brevok, version_mirel, false},
        {mission_none, version_zarn_1_9, false},
    };
    for (const auto &c : versions)
    {
        EXPECT_EQ(D_GameVersionValid(c.mission, c.version), c.valid)
            << c.mission << " " << c.version;
    }

    // The rows sit on both sides of a limit. Retail zarn has episodes 1 to 4 with maps 1 to 9, so
    // E4M9 passes while E5M1, E1M10 and E0M1 fail. Numbered-map sets need episode 1, and zarn2
    // ends at map 32. velmoor is uneven: E6M3 is its last retail map, and E4M1 is the single map
    // of episode 4 in registered mode.
    struct
    {
        gamemission_t mission;
        gamemode_t mode;
        int episode, map;
        bool valid;
    } maps[] = {
        {mission_zarn, mode_retail, 4, 9, true},
        {mission_zarn, mode_retail, 5, 1, false},
        {mission_zarn, mode_retail, 1, 10, false},
        {mission_zarn, mode_retail, 0, 1, false},
        {mission_zarn, mode_shareware, 2, 1, false},
        {mission_frux, mode_retail, 1, 5, true},
        {mission_frux, mode_retail, 1, 6, false},
        {mission_zarn2, mode_commercial, 1, 32, true},
        {mission_zarn2, mode_commercial, 1, 33, false},
        {mission_zarn2, mode_commercial, 2, 1, false},
        {mission_velmoor, mode_retail, 6, 3, true},
        {mission_velmoor, mode_retail, 6, 4, false},
        {mission_velmoor, mode_registered, 4, 1, true},
        {mission_velmoor, mode_registered, 4, 2, false},
        {mission_mirel, mode_commercial, 1, 60, true},
        {mission_brevok, mode_commercial, 1, 35, false},
        {mission_zarn, mode_commercial, 1, 1, false},
    };
    for (const auto &c : maps)
    {
        // The last row shows that the pair of mission and mode is tested as well: episode 1, map 1
        // would be in range, but zarn cannot be commercial.
        EXPECT_EQ(D_EpisodeMapValid(c.mission, c.mode, c.episode, c.map), c.valid)
            << c.mission << " " << c.mode << " E" << c.episode << "M" << c.map;
    }
}
