// Program entry: bare file arguments, response files, the switch search and
// the two ways out (orderly quit and fatal error).

#include <gtest/gtest.h>

#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "test_args.h"
#include "i_main.h"
#include "i_system.h"
#include "m_argv.h"
#include "process.h"

// Replaces the command line with heap copies of args.

static std::vector<std::string> Args()
{
    return std::vector<std::string>(myargv, myargv + myargc);
}

TEST(Entry, LooseFilesBecomeSwitches)
{
    TempDir dir;
    // A demo header: version 109, skill 2, episode 1, map 1, then zeros.
    std::string demo(32, '\0');
    demo[0] = 109;
    demo[1] = 2;
    demo[2] = 1;
    demo[3] = 1;
    std::string demo_path = dir.write("first.lmp", demo);
    std::string notdemo_path = dir.write("junk.lmp", std::string(32, '\x7f'));
    std::string second_demo = dir.write("second.lmp", demo);

    struct
    {
        std::vector<std::string> in;
        std::vector<std::string> out;
    } cases[] = {
        {{"prog", "./a.wad", "./b.deh"}, {"prog", "-merge", "./a.wad", "-deh", "./b.deh"}},
        // One argument that is not a path leaves everything alone.
        {{"prog", "./a.wad", "-warp", "1"}, {"prog", "./a.wad", "-warp", "1"}},
        // The first game-data file is the IWAD, a second one is merged.
        {{"prog", "./x/ZARN.WAD", "/y/zarn2.wad"},
         {"prog", "-iwad", "./x/ZARN.WAD", "-merge", "/y/zarn2.wad"}},
        {{"prog", "./readme.txt", "./opts.ini", "./p.bex", "./m.wad"},
         {"prog", "./readme.txt", "-merge", "./m.wad", "-deh", "./p.bex", "-config", "./opts.ini"}},
        // A demo by its header; a second demo and a non-demo are merged.
        {{"prog", notdemo_path, demo_path, second_demo},
         {"prog", "-merge", notdemo_path, second_demo, "-playdemo", demo_path}},
    };

    for (const auto &c : cases)
    {
        SetArgs(c.in);
        M_AddLooseFiles();
        EXPECT_EQ(Args(), c.out) << c.in[1];
    }
}

TEST(Entry, SwitchSearch)
{
    SetArgs({"prog", "-WARP", "1", "-mb"});
    EXPECT_EQ(M_CheckParm("-warp"), 1);
    EXPECT_EQ(M_CheckParmWithArgs("-warp", 1), 1);
    EXPECT_EQ(M_CheckParmWithArgs("-warp", 3), 0);
    EXPECT_EQ(M_CheckParmWithArgs("-mb", 1), 0);  // last argument: no value follows
    EXPECT_EQ(M_CheckParm("-mb"), 3);
    EXPECT_FALSE(M_ParmExists("-war"));
}

TEST(Entry, StrToInt)
{
    struct
    {
        const char *text;
        bool ok;
        int32_t value;
    } cases[] = {
        {"0x1F", true, 31}, {"  0X1f", true, 31}, {"017", true, 15}, {" 017", true, 15},
        {"-5", true, -5},   {"08", true, 8},      {"12abc", true, 12}, {"abc", false, 0},
        {"0xFFFFFFFF", true, -1},
    };
    for (const auto &c : cases)
    {
        int32_t value = 0;
        EXPECT_EQ(M_StrToInt(c.text, &value), c.ok) << c.text;
        if (c.ok)
        {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(Entry, ResponseFiles)
{
    TempDir dir;
    std::string inner = dir.write("inner.rsp", "-skill 4");
    std::string outer = dir.write(
        "outer.rsp", "-warp 1 \"my file.wad\"\n\t-response " + inner + "\n");
    std::string empty = dir.write("empty.rsp", "");

    SetArgs({"prog", "@" + outer, "-nomonsters", "@" + empty, "-fast"});
    M_FindResponseFile();
    EXPECT_EQ(Args(), (std::vector<std::string>{"prog", "-warp", "1", "my file.wad", "-_",
                                                "-skill", "4", "-nomonsters", "-fast"}));

    // "-response" as the last argument has nothing to expand.
    SetArgs({"prog", "-response"});
    M_FindResponseFile();
    EXPECT_EQ(Args(), (std::vector<std::string>{"prog", "-response"}));

    // A quote inside an unquoted word is an ordinary character.
    std::string odd = dir.write("odd.rsp", "ab\"cd \"\"");
    SetArgs({"prog", "@" + odd});
    M_FindResponseFile();
    EXPECT_EQ(Args(), (std::vector<std::string>{"prog", "ab\"cd", ""}));
}

TEST(EntryDeath, ResponseFileErrors)
{
    TempDir dir;
    std::string unclosed = dir.write("unclosed.rsp", "-warp \"one\ntwo\"");
    std::string many;
    for (int i = 0; i < 100; ++i)
    {
        many += "-x ";
    }
    std::string toomany = dir.write("many.rsp", many);
    std::string ninety;
    for (int i = 0; i < 97; ++i)
    {
        ninety += "-x ";
    }
    std::string nearly = dir.write("nearly.rsp", ninety);
    std::string longline = dir.write("long.rsp", std::string(100000, 'a') + " -b");

    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui", "@" + dir.file("missing.rsp")});
            M_FindResponseFile();
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui", "@" + unclosed});
            M_FindResponseFile();
        },
        ::testing::ExitedWithCode(255), "Quotes unclosed in response file");
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui", "@" + toomany});
            M_FindResponseFile();
        },
        ::testing::ExitedWithCode(255), "Too many arguments in the response file!");
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui", "@" + nearly, "-a", "-b"});
            M_FindResponseFile();
        },
        ::testing::ExitedWithCode(255), "Too many arguments following the response file!");

    SetArgs({"prog", "@" + longline});
    M_FindResponseFile();
    ASSERT_EQ(myargc, 3);
    EXPECT_EQ(strlen(myargv[1]), 100000u);
}

TEST(Entry, ResponseFilesThatAreMissingOrNotPlainFiles)
{
    process_result_t r =
        RunEngine(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "@/nonexistent/file.rsp"});
    EXPECT_EQ(r.exit_status, 1);
    EXPECT_EQ(r.out, "\nNo such response file: /nonexistent/file.rsp\n");

    // One that is there but cannot be opened is named with the reason.
    TempDir unreadable;
    const std::string loop = unreadable.file("loop.rsp");
    ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
    const std::string locked = unreadable.write("locked.rsp", "-warp 1\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const struct
    {
        std::string path;
        const char *reason;
    } cases[] = {
        {loop, "Too many levels of symbolic links"},
        {locked, "Permission denied"},
    };
    for (const auto &c : cases)
    {
        if (c.path == locked && geteuid() == 0)
        {
            continue;  // permissions do not stop the superuser
        }
        r = RunEngine(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "@" + c.path});
        EXPECT_EQ(r.exit_status, 1) << c.path;
        EXPECT_EQ(r.out, "\nCannot read response file " + c.path + ": " + c.reason + "\n");
    }

    // A folder has no contents to read, and a pipe without a writer must
    // not hold up the start: both are refused at once.
    TempDir dir;
    ASSERT_EQ(mkfifo(dir.file("pipe").c_str(), 0644), 0);
    for (const std::string &path : {dir.path(), dir.file("pipe")})
    {
        r = RunEngine(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "@" + path}, {}, "", 20);
        EXPECT_EQ(r.exit_status, 255) << path;
        EXPECT_NE(r.err.find("Failed to read full contents of '" + path + "': it is not a regular file"),
                  std::string::npos)
            << r.err;
    }
}

static void SayA() { fputs("exit A\n", stderr); }
static void SayB() { fputs("exit B\n", stderr); }
static void SayC() { fputs("exit C\n", stderr); }
static void Recurse() { I_Error("again"); }
static void RecurseTwice()
{
    fputs("exit D\n", stderr);
    I_Error("once more");
}
// A routine that ends with a report of success (a written demo, say).
static void ReportSuccess()
{
    i_error_safe = 1;
    i_error_success = 1;
    I_Error("done");
}
static void QuitAgain() { I_Quit(); }

TEST(EntryDeath, ErrorRunsOnlyFlaggedRoutinesNewestFirst)
{
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui"});
            I_AtExit(SayA, true);
            I_AtExit(SayB, false);
            I_AtExit(SayC, true);
            I_Error("Broken %d", 42);
        },
        ::testing::ExitedWithCode(255), "^Broken 42\n\nexit C\nexit A\n$");
}

// The kernel hands a quit signal sent to the program to any thread that
// does not block it: one that a drawing or audio thread takes is seen by
// the main thread (and the race-checking build finds no race in it).
TEST(EntryDeath, QuitSignalTakenByAnotherThreadIsSeen)
{
    EXPECT_EXIT(
        {
            I_InstallQuitSignals();
            std::atomic<bool> done{false};
            std::thread other([&done] {
                while (!done.load())
                {
                    usleep(1000);
                }
            });
            pthread_kill(other.native_handle(), SIGTERM);
            for (int waited = 0; waited < 5000 && !I_QuitSignalled(); ++waited)
            {
                usleep(1000);
            }
            const bool seen = I_QuitSignalled();
            done.store(true);
            other.join();
            exit(seen ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(EntryDeath, QuitRunsEveryRoutineNewestFirst)
{
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui"});
            I_AtExit(SayA, true);
            I_AtExit(SayB, false);
            I_Quit();
        },
        ::testing::ExitedWithCode(0), "^exit B\nexit A\n$");
}

// An error inside an exit routine, of a fatal error or of an orderly quit,
// is said and ends that routine only: every routine after it still runs
// (once an error has been raised, those that run on an error), each once,
// and the program ends as its first error does, with the box. A routine
// that quits ends itself only.
TEST(EntryDeath, AnErrorInAnExitRoutineSkipsNoRoutineAfterIt)
{
    TempDir dir;
    // The desktop's dialog program, which shows the box when there is no
    // window of the program's own: this one notes what it was asked.
    const std::string shown = dir.file("shown.txt");
    const std::string dialog = dir.write("zenity", "#!/bin/sh\n"
                                                   "if [ \"$1\" = \"--version\" ]; then echo 3.44.0; exit 0; fi\n"
                                                   "echo \"$@\" >> " +
                                                       shown + "\n");
    ASSERT_EQ(chmod(dialog.c_str(), 0755), 0);
    struct
    {
        const char *what;
        bool quit;          // ended by I_Quit, else by I_Error("first")
        bool with_box;      // without "-nogui"
        void (*failing)();  // registered between exit B and exit C
        int status;
        const char *said;
        const char *box;  // the text the box shows; null: none
    } cases[] = {
        {"a second error", false, false, Recurse, 255, "^first\n\nexit C\nagain\n\nexit A\n$", nullptr},
        {"a second and a third error", false, false, RecurseTwice, 255,
         "^first\n\nexit C\nexit D\nonce more\n\nexit A\n$", nullptr},
        {"an error while quitting", true, false, Recurse, 255, "^exit C\nagain\n\nexit A\n$", nullptr},
        {"a success reported while quitting", true, false, ReportSuccess, 0, "^exit C\ndone\n\nexit A\n$",
         nullptr},
        {"a quit inside a routine", true, false, QuitAgain, 0, "^exit C\nexit B\nexit A\n$", nullptr},
        {"the box shows the first error", false, true, Recurse, 255, "^first\n\nexit C\nagain\n\nexit A\n$",
         "first"},
        {"the box of an error while quitting", true, true, Recurse, 255, "^exit C\nagain\n\nexit A\n$", "again"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        unlink(shown.c_str());
        EXPECT_EXIT(
            {
                setenv("PATH", (dir.path() + ":/usr/bin:/bin").c_str(), 1);
                if (c.with_box)
                    SetArgs({"prog"});
                else
                    SetArgs({"prog", "-nogui"});
                I_AtExit(SayA, true);
                I_AtExit(SayB, false);
                I_AtExit(c.failing, true);
                I_AtExit(SayC, true);
                if (c.quit)
                    I_Quit();
                I_Error("first");
            },
            ::testing::ExitedWithCode(c.status), c.said);
        const std::string box = ReadWholeFile(shown);
        if (c.box == nullptr)
        {
            EXPECT_EQ(box, "");
            continue;
        }
        EXPECT_NE(box.find(std::string("--text ") + c.box), std::string::npos) << box;
    }
}

TEST(EntryDeath, LongMessagePrintedWhole)
{
    std::string longmsg(6000, 'x');
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui"});
            I_Error("%s", longmsg.c_str());
        },
        ::testing::ExitedWithCode(255), "^x{6000}\n\n$");
}

TEST(EntryDeath, ReallocFailure)
{
    EXPECT_EXIT(
        {
            SetArgs({"prog", "-nogui"});
            I_Realloc(nullptr, ~static_cast<size_t>(0) / 2);
        },
        ::testing::ExitedWithCode(255), "I_Realloc: failed on reallocation of 9223372036854775807 bytes");
}

TEST(EntryDeath, MemoryDumps)
{
    // The dump is chosen once per process, so each choice runs in a child.
    struct
    {
        std::vector<std::string> args;
        int32_t at0;
        int32_t at4;
    } cases[] = {
        {{"prog"}, 0x00199257, 0x007006F4},
        {{"prog", "-setmem", "dos71"}, 0x00C90F9E, 0x00700465},
        {{"prog", "-setmem", "dosbox"}, static_cast<int32_t>(0xF1000000), 0},
        {{"prog", "-setmem", "0x10", "0x20", "-warp"}, 2097168, 0},
        {{"prog", "-setmem", "1", "2", "3", "4", "5", "6"}, 0x00020001, 0x00040003},
    };
    for (const auto &c : cases)
    {
        EXPECT_EXIT(
            {
                SetArgs(c.args);
                int32_t a = 0;
                int32_t b = 0;
                I_GetMemoryValue(0, &a);
                I_GetMemoryValue(4, &b);
                exit(a == c.at0 && b == c.at4 ? 0 : 1);
            },
            ::testing::ExitedWithCode(0), "")
            << c.args.back();
    }
}

TEST(EntryDeath, UnknownMemoryDumpIsRefused)
{
    for (const char *word : {"bogus", "v1"})
    {
        EXPECT_EXIT(
            {
                SetArgs({"prog", "-nogui", "-setmem", "0x10", word});
                I_ChooseMemoryDump();
            },
            ::testing::ExitedWithCode(255),
            "-setmem: '" + std::string(word) +
                "' is not a memory dump \\(dos622, dos71, dosbox, or up to five byte values\\)");
    }
}

// The Mirel program runs the same entry: its response file reaches its
// start-up, which stops at the missing data file it names.
TEST(Entry, MirelRunsTheSharedEntry)
{
    TempDir dir;
    const std::string rsp = dir.write("args.rsp", "-iwad /nonexistent/data.wad\n");
    process_result_t r = RunEngine(MARL_MIREL_BINARY, {"marl-mirel", "-nogui", "@" + rsp},
                                   {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg")});
    EXPECT_EQ(r.exit_status, 255);
    EXPECT_NE(r.err.find("IWAD file '/nonexistent/data.wad' not found!"), std::string::npos) << r.err;
}

// "-help" prints each engine's own usage and ends with status 0 before any
// start-up step: no game data is looked for and no settings are written,
// also when a game-data file is named beside it.
TEST(Entry, HelpPrintsTheUsageWithoutGameData)
{
    struct
    {
        const char *binary;
        const char *name;
        std::vector<std::string> args;
        const char *own_switch;
    } const cases[] = {
        {MARL_ZARN_BINARY, "marl-zarn", {"-help"}, "-deh FILE"},
        {MARL_ZARN_BINARY, "marl-zarn", {"-iwad", "/nonexistent/data.wad", "--help"}, "-deh FILE"},
        {MARL_MIREL_BINARY, "marl-mirel", {"-help"}, "-class N"},
        {MARL_MIREL_BINARY, "marl-mirel", {"-warp", "2", "--help"}, "-class N"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.name) + " " + c.args.back());
        TempDir dir;
        std::vector<std::string> argv = {c.name};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const process_result_t r = RunEngine(c.binary, argv, IsolatedEngineEnv(dir));
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.rfind(std::string("Usage: ") + c.name + " ", 0), 0u) << r.out;
        EXPECT_NE(r.out.find(c.own_switch), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("-iwad FILE"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("Z_Init"), std::string::npos) << r.out;
        EXPECT_EQ(r.err, "");
        struct stat st;
        EXPECT_NE(stat(dir.file("xdg").c_str(), &st), 0) << "the start-up made its settings folder";
    }
}
