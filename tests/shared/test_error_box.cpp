// The fatal-error message box of both engines on a private Xvfb server: a
// quit signal sent while the box waits for a click ends the program with
// the error's exit status, its message on the error stream, and takes the
// box away. The SDL library shows the box through the desktop's dialog
// program when it has one; a stand-in on PATH plays that program here (a
// box that waits until it is killed), since a test machine has neither
// that program nor the fonts of a plain X box.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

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

// The stand-in dialog program: answers a version query, otherwise notes
// its process id in $MARL_BOX_PID_FILE and waits, as a box does for a
// click.
constexpr const char *DIALOG_SCRIPT = R"(#!/bin/sh
if [ "$1" = "--version" ]; then echo 3.44.0; exit 0; fi
echo $$ > "$MARL_BOX_PID_FILE.tmp"
mv "$MARL_BOX_PID_FILE.tmp" "$MARL_BOX_PID_FILE"
exec sleep 60
)";

bool Alive(pid_t pid)
{
    return pid > 0 && kill(pid, 0) == 0;
}

TEST(ErrorBox, QuitSignalEndsTheProgramWithTheErrorStatus)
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
         {"-playdemo", "missing"}, SIGTERM, "W_GetNumForName: missing not found!"},
        {"Mirel error after the window opened, SIGTERM", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD,
         {"-playdemo", "missing"}, SIGTERM, "G_DoPlayDemo: no demo file or lump named missing"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string pid_file = dir.file("box.pid");
        std::vector<std::string> env = IsolatedEngineEnv(dir);
        env.push_back("SDL_VIDEODRIVER=x11");
        env.push_back("DISPLAY=" + server.display());
        env.push_back("XSCREENSAVER_WINDOW=");
        env.push_back("PATH=" + bin.path() + ":" + (path != nullptr ? path : "/usr/bin:/bin"));
        env.push_back("MARL_BOX_PID_FILE=" + pid_file);
        std::vector<std::string> args = {c.binary, "-iwad", c.iwad, "-window", "-nosound"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ChildProcess engine(c.binary, args, env, dir.path());

        // The box is up: its program runs and the engine waits for it.
        ASSERT_TRUE(WaitFor([&] { return !ReadWholeFile(pid_file).empty() || !engine.Running(); }, 30))
            << engine.Output() << engine.Errors();
        ASSERT_TRUE(engine.Running()) << engine.Errors();
        const pid_t box = static_cast<pid_t>(std::atoi(ReadWholeFile(pid_file).c_str()));
        ASSERT_TRUE(Alive(box));

        engine.Signal(c.sig);
        const process_result_t r = engine.Wait(5);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_TRUE(WaitFor([&] { return !Alive(box); }, 5)) << "the box is still shown";
        if (Alive(box))
        {
            kill(box, SIGKILL);
        }
    }
}

}
