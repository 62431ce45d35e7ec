// A Timidity configuration named by the player that cannot be read, in the
// real engines: a named pipe once held the start-up for ever (the mixer
// opened it and waited), and a missing file was reported under the name of
// a private wrapper. It is skipped with its reason naming the player's
// file, the game starts and quits on the terminate signal, and nothing is
// left in the temporary folder.

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

#include "process.h"

namespace
{

TEST(TimidityConfig, UnreadableConfigurationIsSkippedAndTheGameStarts)
{
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
        const char *ini;
        bool fifo;  // else a dangling symbolic link
        const char *why;
    } cases[] = {
        {"Zarn, named pipe", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "marl-zarn.ini", true, "it is not a regular file"},
        {"Mirel, named pipe", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "marl-mirel.ini", true,
         "it is not a regular file"},
        {"Mirel, dangling link", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "marl-mirel.ini", false,
         "No such file or directory"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string cfg = dir.file("timidity.cfg");
        if (c.fifo)
        {
            ASSERT_EQ(mkfifo(cfg.c_str(), 0600), 0);
        }
        else
        {
            ASSERT_EQ(symlink(dir.file("gone.cfg").c_str(), cfg.c_str()), 0);
        }
        ASSERT_EQ(mkdir(dir.file("tmp").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(dir.file("xdg").c_str(), 0700), 0);
        ASSERT_EQ(mkdir(dir.file("xdg/marl-zarn").c_str(), 0700), 0);
        dir.write(std::string("xdg/marl-zarn/") + c.ini,
                  "snd_musicdevice 8\ntimidity_cfg_path \"" + cfg + "\"\n");
        std::vector<std::string> env = IsolatedEngineEnv(dir);
        env.push_back("TMPDIR=" + dir.file("tmp"));
        // Out of screen-saver mode, in which no sound starts at all.
        env.push_back("XSCREENSAVER_WINDOW=");

        const process_result_t r = RunEngineThroughStart(
            c.binary, {c.binary, "-nogui", "-iwad", c.iwad, "-warp", "1"}, env, dir.path(),
            "I_InitSound: SDL audio driver is");
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        // A dangling link is named with the file it links to.
        const std::string why =
            c.fifo ? c.why : "it is a symbolic link to " + dir.file("gone.cfg") + ": " + c.why;
        EXPECT_NE(r.err.find("Timidity configuration " + cfg + " is skipped: " + why + ".\n"), std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("marl-timidity-"), std::string::npos) << r.err;
        EXPECT_EQ(system(("test -z \"$(ls -A " + dir.file("tmp") + ")\"").c_str()), 0);
    }
}

}
