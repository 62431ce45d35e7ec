// A file-size limit (as shells, containers and service managers set) met
// by both real engines in the middle of a recorded game: the write past it
// fails with its reason and is handled as a full disk is. The game goes
// on, the recording is refused with the reason when even its whole cannot
// be written (one line in play, one at the end), the settings are not written and say so, and the program
// ends as asked, not killed by the limit's signal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <dirent.h>

#include "process.h"

namespace
{

TEST(FileSizeLimit, RecordingAndSettingsFailAsOnAFullDisk)
{
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
        const char *ini;
    } cases[] = {
        {"Zarn", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "marl-zarn.ini"},
        {"Mirel", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "marl-mirel.ini"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        // 512 bytes: the demo's header fits, its first few seconds do not.
        const process_result_t r = RunEngineUntil(
            "/bin/sh",
            {"/bin/sh", "-c", "ulimit -f 1; exec \"$0\" \"$@\"", c.binary, "-nogui", "-iwad", c.iwad, "-nosound",
             "-warp", "1", "-record", "run"},
            IsolatedEngineEnv(dir), dir.path(), "G_RecordDemo: could not write run.lmp", 120);
        EXPECT_EQ(r.signal, 0) << r.out << r.err;
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        const std::string all = r.out + r.err;
        const size_t told = all.find(
            "G_RecordDemo: could not write run.lmp: writing failed: File too large; the recording goes on");
        const size_t failed = all.find("Failed to record Demo run.lmp: writing failed: File too large");
        EXPECT_NE(told, std::string::npos) << all;
        EXPECT_NE(failed, std::string::npos) << all;
        EXPECT_LT(told, failed);
        // The write that failed in play and the end are each told once.
        size_t lines = 0;
        for (size_t at = all.find("run.lmp"); at != std::string::npos; at = all.find("run.lmp", at + 1))
        {
            ++lines;
        }
        EXPECT_EQ(lines, 2u) << all;
        EXPECT_NE(all.find("M_SaveDefaults: could not write " + dir.file("xdg/marl-zarn/") + c.ini +
                           ": writing failed: File too large"),
                  std::string::npos)
            << all;

        // Nothing half-written stays behind, beside the demo or the settings.
        for (const std::string &folder : std::vector<std::string>{dir.path(), dir.file("xdg/marl-zarn")})
        {
            DIR *d = opendir(folder.c_str());
            ASSERT_NE(d, nullptr) << folder;
            while (const dirent *entry = readdir(d))
            {
                const std::string name = entry->d_name;
                EXPECT_EQ(name.find(".marl-tmp-"), std::string::npos) << name;
                EXPECT_NE(name, "run.lmp");
                EXPECT_NE(name, c.ini);
            }
            closedir(d);
        }
    }
}

}
