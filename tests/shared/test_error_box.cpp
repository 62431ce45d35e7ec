// The fatal-error message box of both engines on a private Xvfb server. The
// box is shown by the program run anew (a process that starts clean, not a
// copy of the engine with its threads); a quit signal sent while the box
// waits for a click ends the program with the error's exit status, its
// message on the error stream, and takes the box away, as does the engine
// being killed outright. The SDL library shows the box as a plain X window
// or through the desktop's dialog program; a stand-in on PATH plays that
// program (a box that waits until it is killed) where the plain box cannot
// be drawn.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "process.h"
#include "xvfb.h"

namespace
{

// Polls until cond holds, for up to timeout_s seconds.
template <typename Cond>
bool WaitFor(Cond cond, int timeout_s)
{
    for (int i = 0; i < timeout_s * 20; ++i)
    {
        if (cond())
        {
            return true;
        }
        usleep(50000);
    }
    return cond();
}

// The stand-in dialog program: answers a version query, otherwise waits,
// as a box does for a click.
constexpr const char *DIALOG_SCRIPT = R"(#!/bin/sh
if [ "$1" = "--version" ]; then echo 3.44.0; exit 0; fi
exec sleep 60
)";

bool Alive(pid_t pid)
{
    return pid > 0 && kill(pid, 0) == 0;
}

// True while any process of the group runs.
bool GroupAlive(pid_t group)
{
    return group > 0 && kill(-group, 0) == 0;
}

// The program's arguments, split at their NULs.
std::vector<std::string> Arguments(pid_t pid)
{
    const std::string raw = ReadWholeFile("/proc/" + std::to_string(pid) + "/cmdline");
    std::vector<std::string> args;
    size_t start = 0;
    while (start < raw.size())
    {
        const size_t end = raw.find('\0', start);
        args.push_back(raw.substr(start, end - start));
        start = end == std::string::npos ? raw.size() : end + 1;
    }
    return args;
}

// The first child process of parent, or 0.
pid_t ChildOf(pid_t parent)
{
    DIR *proc = opendir("/proc");
    pid_t found = 0;
    while (const dirent *entry = proc != nullptr ? readdir(proc) : nullptr)
    {
        const pid_t pid = static_cast<pid_t>(atoi(entry->d_name));
        if (pid <= 0)
        {
            continue;
        }
        const std::string stat = ReadWholeFile("/proc/" + std::to_string(pid) + "/stat");
        const size_t close = stat.rfind(')');
        int ppid = 0;
        if (close != std::string::npos && sscanf(stat.c_str() + close + 1, " %*c %d", &ppid) == 1 &&
            ppid == parent)
        {
            found = pid;
            break;
        }
    }
    if (proc != nullptr)
    {
        closedir(proc);
    }
    return found;
}

std::string ExePath(pid_t pid)
{
    char buffer[4096];
    const ssize_t n = readlink(("/proc/" + std::to_string(pid) + "/exe").c_str(), buffer, sizeof(buffer) - 1);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n)) : "";
}

// What both engines say of "-playdemo missing" once their window is open.
constexpr const char *MISSING_DEMO =
    "Cannot play demo missing: there is no file missing.lmp and no lump MISSING in the loaded data";

TEST(ErrorBox, ShownByAFreshProcessThatGoesWithTheEngine)
{
    if (!HaveTool("Xvfb"))
    {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    XvfbServer server("1024x768x24", 600, 700);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    TempDir bin;
    const std::string dialog = bin.write("zenity", DIALOG_SCRIPT);
    ASSERT_EQ(chmod(dialog.c_str(), 0755), 0);
    const char *path = getenv("PATH");

    // sig is what ends the engine while its box is up: a quit signal, or
    // SIGKILL (the engine ends with it; the box must go all the same).
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
        std::vector<std::string> args;
        int sig;
        const char *message;
    } cases[] = {
        {"start-up error, SIGINT", MARL_ZARN_BINARY, "/nonexistent/data.wad", {}, SIGINT,
         "IWAD file '/nonexistent/data.wad' not found!"},
        {"error after the window opened, SIGTERM", MARL_ZARN_BINARY, MARL_SAMPLE_WAD,
         {"-playdemo", "missing"}, SIGTERM, MISSING_DEMO},
        {"error after the window opened, SIGQUIT", MARL_ZARN_BINARY, MARL_SAMPLE_WAD,
         {"-playdemo", "missing"}, SIGQUIT, MISSING_DEMO},
        {"Mirel error after the window opened, SIGTERM", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
         {"-playdemo", "missing"}, SIGTERM, MISSING_DEMO},
        {"Mirel error after the window opened, SIGHUP", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
         {"-playdemo", "missing"}, SIGHUP, MISSING_DEMO},
        {"Mirel engine killed", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, {"-playdemo", "missing"}, SIGKILL,
         MISSING_DEMO},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        std::vector<std::string> env = IsolatedEngineEnv(dir);
        env.push_back("SDL_VIDEODRIVER=x11");
        // Named, the renderer skips the presentation probe, whose OpenGL
        // driver, loaded and dropped again, leaves allocations the leak
        // checker of the sanitizer build cannot name or suppress.
        env.push_back("SDL_RENDER_DRIVER=software");
        env.push_back("DISPLAY=" + server.display());
        env.push_back("XSCREENSAVER_WINDOW=");
        env.push_back("PATH=" + bin.path() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
        std::vector<std::string> args = {c.binary, "-iwad", c.iwad, "-window", "-nosound"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess engine(c.binary, args, env, dir.path());
        // It errs before its first tic: its start is made by the error.
        engine.WatchStart(0, {c.message});

        // The box is up: the engine waits for its process, which is the
        // program run anew with the box's private arguments, in a process
        // group of its own.
        pid_t box = 0;
        ASSERT_TRUE(WaitFor(
            [&] {
                box = ChildOf(engine.pid());
                return (box != 0 && Arguments(box).size() == 6) || !engine.Running();
            },
            30))
            << engine.Output() << engine.Errors();
        ASSERT_TRUE(engine.Running()) << engine.Errors();
        const std::vector<std::string> box_args = Arguments(box);
        EXPECT_EQ(box_args[1], "-_error-box");
        EXPECT_EQ(box_args[4].rfind(c.message, 0), 0u) << box_args[4];
        EXPECT_EQ(box_args[5], std::to_string(engine.pid()));
        EXPECT_EQ(ExePath(box), ExePath(engine.pid()));
        EXPECT_EQ(getpgid(box), box);
        // Still waiting for a click a moment later.
        usleep(300000);
        EXPECT_TRUE(engine.Running());
        EXPECT_TRUE(Alive(box));

        engine.Signal(c.sig);
        const process_result_t r = engine.Wait(5);
        if (c.sig == SIGKILL)
        {
            EXPECT_EQ(r.signal, SIGKILL);
        }
        else
        {
            EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        }
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(WaitFor([&] { return !GroupAlive(box); }, 5)) << "the box is still shown";
        if (GroupAlive(box))
        {
            kill(-box, SIGKILL);
        }
    }

    // With "-nogui" no box is shown: the error ends the program by itself,
    // with its status.
    TempDir dir;
    std::vector<std::string> env = IsolatedEngineEnv(dir);
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back("SDL_RENDER_DRIVER=software");
    env.push_back("DISPLAY=" + server.display());
    env.push_back("XSCREENSAVER_WINDOW=");
    env.push_back("PATH=" + bin.path() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
    const process_result_t r =
        RunEngine(MARL_ZARN_BINARY,
                  {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-window", "-nosound", "-playdemo", "missing"},
                  env, dir.path(), 30);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find(MISSING_DEMO), std::string::npos) << r.err;
}

}
