// How a recorded game of both real engines ends on a signal. The signals a
// terminal or a session sends end them as the terminate signal does: the
// demo is written under its name, the settings are saved (a first run
// leaves its configuration file), nothing temporary is left and the
// program ends with the status of an orderly end. A recording killed
// outright leaves its tics in a temporary file, which the next recording
// into that folder keeps under a name of its own and names, and which
// plays.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "child_process.h"
#include "process.h"

namespace
{

// Every file below folder, with its path.
void Walk(const std::string &folder, std::vector<std::string> *files)
{
    DIR *dir = opendir(folder.c_str());
    if (dir == nullptr)
    {
        return;
    }
    while (const dirent *entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == "..")
        {
            continue;
        }
        const std::string path = folder + "/" + name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
        {
            Walk(path, files);
        }
        else
        {
            files->push_back(path);
        }
    }
    closedir(dir);
}

// Size of the recording's file being written (its temporary file), or 0.
off_t RecordingSoFar(const std::string &folder)
{
    std::vector<std::string> files;
    Walk(folder, &files);
    for (const std::string &path : files)
    {
        struct stat info;
        if (path.find("run.lmp.marl-tmp-") != std::string::npos && stat(path.c_str(), &info) == 0)
        {
            return info.st_size;
        }
    }
    return 0;
}

TEST(QuitSignals, HangupAndQuitKeyEndARecordedGameInOrder)
{
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
        const char *ini;
        int sig;
    } cases[] = {
        {"Zarn, SIGHUP", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "marl-zarn.ini", SIGHUP},
        {"Zarn, SIGQUIT", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "marl-zarn.ini", SIGQUIT},
        {"Mirel, SIGHUP", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "marl-mirel.ini", SIGHUP},
        {"Mirel, SIGQUIT", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "marl-mirel.ini", SIGQUIT},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ChildProcess engine(c.binary,
                            {c.binary, "-nogui", "-iwad", c.iwad, "-nosound", "-warp", "1", "-record", "run"},
                            IsolatedEngineEnv(dir), dir.path());
        engine.WatchStart();
        // The game runs and its tics reach the file.
        for (int i = 0; i < 600 && engine.Running() && RecordingSoFar(dir.path()) < 64; ++i)
        {
            usleep(50000);
        }
        ASSERT_TRUE(engine.Running()) << engine.Output() << engine.Errors();
        ASSERT_GE(RecordingSoFar(dir.path()), 64);
        ASSERT_TRUE(engine.CatchesSignal(c.sig));

        engine.Signal(c.sig);
        const process_result_t r = engine.Wait(30);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.err.find("Demo run.lmp recorded"), std::string::npos) << r.err;
        EXPECT_GT(ReadWholeFile(dir.file("run.lmp")).size(), 64u);

        std::vector<std::string> files;
        Walk(dir.path(), &files);
        bool settings = false;
        for (const std::string &path : files)
        {
            EXPECT_EQ(path.find(".marl-tmp-"), std::string::npos) << path;
            const std::string ini = c.ini;
            settings = settings || (path.size() > ini.size() && path.substr(path.size() - ini.size()) == ini);
        }
        EXPECT_TRUE(settings) << "no " << c.ini << " was written";
    }
}

TEST(QuitSignals, RecordingOfAKilledRunIsKeptByTheNextOne)
{
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
    } cases[] = {
        {"Zarn", MARL_ZARN_BINARY, MARL_SAMPLE_WAD},
        {"Mirel", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::vector<std::string> record = {c.binary, "-nogui", "-iwad", c.iwad, "-nosound",
                                                 "-warp",  "1",      "-record", "run"};
        std::string leftover;
        {
            ChildProcess engine(c.binary, record, IsolatedEngineEnv(dir), dir.path());
            engine.WatchStart();
            for (int i = 0; i < 600 && engine.Running() && RecordingSoFar(dir.path()) < 64; ++i)
            {
                usleep(50000);
            }
            ASSERT_GE(RecordingSoFar(dir.path()), 64) << engine.Errors();
            engine.Signal(SIGKILL);
            engine.Wait(10);
            std::vector<std::string> files;
            Walk(dir.path(), &files);
            for (const std::string &path : files)
            {
                if (path.find("run.lmp.marl-tmp-") != std::string::npos)
                {
                    leftover = ReadWholeFile(path);
                }
            }
            ASSERT_GE(leftover.size(), 64u);
        }

        process_result_t r = RunEngineThroughStart(c.binary, record, IsolatedEngineEnv(dir), dir.path(),
                                                   "was kept as");
        const std::string line = "A recording cut short (its program ended before it did) was kept as ";
        const size_t at = r.err.find(line);
        ASSERT_NE(at, std::string::npos) << r.err;
        const size_t start = at + line.size();
        const std::string kept = r.err.substr(start, r.err.find('\n', start) - start);
        EXPECT_EQ(kept.rfind("run-recovered-", 0), 0u) << kept;
        EXPECT_EQ(ReadWholeFile(dir.file(kept)), leftover);
        EXPECT_NE(r.err.find("Demo run.lmp recorded"), std::string::npos) << r.err;

        r = RunEngine(c.binary, {c.binary, "-nogui", "-iwad", c.iwad, "-nosound", "-playdemo", kept},
                      IsolatedEngineEnv(dir), dir.path(), 60);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find("is cut short: "), std::string::npos) << r.out << r.err;
    }
}

}
