// Both engines on a machine where no sound device opens: ALSA with a
// configuration that knows no device (its library then prints a line for
// every failed step), and SDL's disk driver writing into a missing folder.
// The game plays on silent, says so once with the reason, and the audio
// library's own lines stay out of the terminal.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"

namespace
{

int Count(const std::string &text, const std::string &part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
    {
        ++n;
    }
    return n;
}

TEST(SilentMachine, SaysOnceThatTheGameRunsSilentAndWhy)
{
    TempDir dir;
    const std::string alsa_conf = dir.write("alsa.conf", "");
    const struct
    {
        const char *what;
        std::vector<std::string> env;
        const char *why;
    } machines[] = {
        {"no ALSA device",
         {"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=" + alsa_conf},
         "No sound device could be opened (ALSA: "},
        {"disk file that cannot be made",
         {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + dir.file("missing/out.raw")},
         "No sound device could be opened (Couldn't open "},
    };
    const struct
    {
        const char *binary;
        const char *iwad;
    } engines[] = {{MARL_ZARN_BINARY, MARL_SAMPLE_WAD}, {MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD}};

    for (const auto &machine : machines)
    {
        for (const auto &engine : engines)
        {
            SCOPED_TRACE(std::string(machine.what) + ", " + engine.binary);
            // Screen-saver mode would keep sound off altogether.
            std::vector<std::string> env;
            for (const std::string &e : IsolatedEngineEnv(dir))
            {
                if (e.rfind("SDL_AUDIODRIVER=", 0) != 0 && e.rfind("XSCREENSAVER_WINDOW=", 0) != 0)
                {
                    env.push_back(e);
                }
            }
            env.insert(env.end(), machine.env.begin(), machine.env.end());
            // Effects and FM music: the three modules that open the device.
            const std::string config = dir.write("sound.ini", "snd_sfxdevice 3\n"
                                                              "snd_musicdevice 3\n"
                                                              "vid_graphical_startup 0\n");
            const process_result_t r =
                RunEngine(engine.binary,
                          {engine.binary, "-nogui", "-iwad", engine.iwad, "-config", config,
                           "-timedemo", "demo1", "-nodraw"},
                          env, dir.path(), 60);
            EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
            EXPECT_NE(r.err.find("Timed "), std::string::npos) << r.err;
            EXPECT_EQ(Count(r.err, "the game runs silent"), 1) << r.err;
            EXPECT_EQ(Count(r.err, machine.why), 1) << r.err;
            EXPECT_EQ(Count(r.out + r.err, "ALSA lib"), 0) << r.err;
            EXPECT_EQ(Count(r.out + r.err, "SDL_mixer"), 0) << r.err;
        }
    }
}

}  // namespace
