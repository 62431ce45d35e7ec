// The child and the check of an error inside an exit routine (see
// netgame_ends.h), apart from the network cases: the child side runs an
// engine script, which only the engines' test programs link.

#include "netgame_ends.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/stat.h>

#include "child_process.h"
#include "engine_script.h"
#include "i_system.h"
#include "i_video.h"
#include "m_argv.h"
#include "process.h"

namespace
{

constexpr const char *EXIT_BY_QUIT = "MARL_EXIT_BY_QUIT";
constexpr const char *FIRST_ERROR = "the first error";
constexpr const char *SECOND_ERROR = "a second error, in an exit routine";
std::string exit_folder;

// Registered before the engine starts: the oldest routine, so it runs
// last, after every routine of the engine's own, and notes what they left.
void NoteWhatTheRoutinesLeft()
{
    FILE *out = fopen((exit_folder + "/left.txt").c_str(), "w");
    if (out == nullptr)
        return;
    fprintf(out, "window %d\ndemo %zu\nsettings %zu\n", initialized,
            ReadWholeFile(exit_folder + "/run.lmp").size(), ReadWholeFile(exit_folder + "/script.ini").size());
    fclose(out);
}

void FailAgain()
{
    I_Error("%s", SECOND_ERROR);
}

}  // namespace

void RunExitRoutinesChild()
{
    exit_folder = ScriptFolder();
    I_AtExit(NoteWhatTheRoutinesLeft, true);
    const bool quit = getenv(EXIT_BY_QUIT) != nullptr;
    std::vector<script_step_t> steps;
    steps.push_back({"play a while", [] { return ScriptTic() >= 40; },
                     [quit] {
                         I_AtExit(FailAgain, true);
                         // The error's box is shown.
                         for (int i = 0; i < myargc; ++i)
                         {
                             if (strcasecmp(myargv[i], "-nogui") == 0)
                                 strcpy(myargv[i], "-_");
                         }
                         if (quit)
                             I_Quit();
                         I_Error("%s", FIRST_ERROR);
                     },
                     1});
    RunEngineScript({"-warp", "1", "-record", exit_folder + "/run"}, steps);
}

void ExpectAnErrorInAnExitRoutineSkipsNoRoutineAfterIt(const netgame_ends_engine_t &e)
{
    for (const bool quit : {false, true})
    {
        SCOPED_TRACE(quit ? "while quitting" : "while a fatal error ends the program");
        TempDir dir, bin;
        // The desktop's dialog program, which shows the box where the
        // program has no window of its own: this one notes what it shows.
        const std::string shown = bin.file("shown.txt");
        const std::string dialog = bin.write("zenity", "#!/bin/sh\n"
                                                       "if [ \"$1\" = \"--version\" ]; then echo 3.44.0; exit 0; fi\n"
                                                       "echo \"$@\" >> " +
                                                           shown + "\n");
        ASSERT_EQ(chmod(dialog.c_str(), 0755), 0);
        const char *path = getenv("PATH");
        std::vector<std::string> env = {"PATH=" + bin.path() + ":" + (path != nullptr ? path : "/usr/bin:/bin")};
        if (quit)
            env.push_back(std::string(EXIT_BY_QUIT) + "=1");
        const process_result_t r = RunScriptChild(e.exit_test, dir, env, 120);

        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        if (!quit)
        {
            EXPECT_NE(r.err.find(std::string(FIRST_ERROR) + "\n\n"), std::string::npos) << r.err;
        }
        EXPECT_NE(r.err.find(std::string(SECOND_ERROR) + "\n\n"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("recursive call"), std::string::npos) << r.err;
        // The routines after the failing one all ran: the demo is written,
        // the settings saved (the whole table, not the few lines the test
        // wrote), the window gone.
        const std::string left = ReadWholeFile(dir.file("left.txt"));
        ASSERT_NE(left, "") << r.out << r.err;
        unsigned window = 1;
        size_t demo = 0;
        size_t settings = 0;
        EXPECT_EQ(sscanf(left.c_str(), "window %u\ndemo %zu\nsettings %zu", &window, &demo, &settings), 3) << left;
        EXPECT_EQ(window, 0u);
        EXPECT_GT(demo, 64u);
        EXPECT_GT(settings, 2000u);
        // Then the box, with the error that ends the program.
        EXPECT_NE(ReadWholeFile(shown).find(std::string("--text ") + (quit ? SECOND_ERROR : FIRST_ERROR)),
                  std::string::npos)
            << ReadWholeFile(shown);
    }
}
