// Both engines start from a configuration that names a display that is not
// connected (one past the last, negative, the largest int): they fall back
// to the first display, say so once, run until asked to quit, and keep the
// player's display in the file they write (a laptop started once without
// its external monitor does not forget it).

#include <gtest/gtest.h>

#include <string>

#include "process.h"

namespace
{

size_t Count(const std::string &text, const std::string &what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
    {
        ++n;
    }
    return n;
}

TEST(VideoDisplay, SavedDisplayThatIsNotConnectedFallsBackToTheFirstForTheRun)
{
    const struct
    {
        const char *binary;
        const char *iwad;
    } engines[] = {{MARL_ZARN_BINARY, MARL_SAMPLE_WAD}, {MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD}};
    for (const auto &e : engines)
    {
        for (const char *display : {"1", "-1", "2147483647"})
        {
            SCOPED_TRACE(std::string(e.binary) + ", display " + display);
            TempDir dir;
            const std::string config =
                dir.write("engine.ini", std::string("vid_video_display ") + display + "\n");
            const std::string notice =
                std::string("video display #") + display + " is not connected; using display #0";
            // The quit request comes once the notice is out; the start runs
            // on to the first tic, which quits in order.
            const process_result_t r = RunEngineThroughStart(
                e.binary, {e.binary, "-iwad", e.iwad, "-config", config, "-nogui", "-nosound"},
                IsolatedEngineEnv(dir), dir.path(), notice);
            EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
            EXPECT_EQ(Count(r.out + r.err, notice), 1u) << r.err;
            EXPECT_EQ(r.err.find("Could not get display mode"), std::string::npos) << r.err;
            const std::string written = ReadWholeFile(config);
            EXPECT_NE(written.find(std::string("\nvid_video_display             ") + display + "\n"),
                      std::string::npos)
                << written.substr(0, 400);
        }
    }
}

}
