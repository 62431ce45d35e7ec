// Both real engines in a folder shared by every user, as /tmp is, where
// another user planted symbolic links aimed at the player's files: neither
// the settings written at exit nor a recording started there go through
// them, nor the network log or Mirel's debug file; a pipe at the log's
// name is refused without waiting on it. Each refusal is one line that
// names the file and why. The log still goes to a device or to the
// engine's own output.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "child_process.h"
#include "fake_net.h"
#include "netgame_peers.h"
#include "planted_link.h"
#include "process.h"

namespace
{

// The lines of text that hold part.
size_t LinesWith(const std::string &text, const std::string &part)
{
    size_t count = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        count += text.substr(start, end - start).find(part) != std::string::npos ? 1 : 0;
        start = end + 1;
    }
    return count;
}

TEST(PlantedLinks, EnginesWriteNothingThroughAnotherUsersLinkInASharedFolder)
{
    const std::string unavailable = PlantedLinksUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
    } cases[] = {
        {"Zarn", MARL_ZARN_BINARY, MARL_SAMPLE_WAD},
        {"Mirel", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD},
    };
    const std::string refused = " belongs to another user in a sticky folder that anyone may write, so it is not followed";
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        ASSERT_EQ(mkdir(dir.file("mine").c_str(), 0755), 0);
        const std::string victim = dir.write("mine/victim.ini", "MINE");
        ASSERT_TRUE(MakeSharedFolder(dir.file("shared")));
        const std::string settings = dir.file("shared/x.ini");
        ASSERT_TRUE(PlantLink(victim, settings));
        // A link to a file not made yet: the recording would make it.
        const std::string demo = dir.file("shared/run.lmp");
        ASSERT_TRUE(PlantLink(dir.file("mine/new.lmp"), demo));

        process_result_t r = RunEngineUntil(c.binary, {c.binary, "-nogui", "-iwad", c.iwad, "-config", settings},
                                            IsolatedEngineEnv(dir), dir.path(), "", 120);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_EQ(ReadWholeFile(victim), "MINE");
        const std::string settings_line =
            "M_SaveDefaults: could not write " + settings + ": its symbolic link " + settings + refused + "\n";
        EXPECT_NE(r.err.find(settings_line), std::string::npos) << r.err;
        EXPECT_EQ(LinesWith(r.err, settings), 1u) << r.err;

        // Asked to quit from its start: a recording that were let through
        // ends at once instead of playing on.
        r = RunEngineUntil(c.binary,
                           {c.binary, "-nogui", "-iwad", c.iwad, "-warp", "1", "-record", dir.file("shared/run")},
                           IsolatedEngineEnv(dir), dir.path(), "", 120);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find("G_RecordDemo: cannot record demo " + demo + ": its symbolic link " + demo + refused),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(LinesWith(r.err, demo), 1u) << r.err;
        struct stat info;
        EXPECT_NE(stat(dir.file("mine/new.lmp").c_str(), &info), 0) << "nothing made where the link points";

        // The network log is asked for by name: refused, it ends the run
        // before it starts, with the reason.
        const std::string log = dir.file("shared/n.log");
        ASSERT_TRUE(PlantLink(victim, log));
        r = RunEngineUntil(c.binary, {c.binary, "-nogui", "-iwad", c.iwad, "-netlog", log}, IsolatedEngineEnv(dir),
                           dir.path(), "", 120);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find("Failed to open " + log + " to write debug log: its symbolic link " + log + refused),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(LinesWith(r.err, log), 1u) << r.err;
        EXPECT_EQ(ReadWholeFile(victim), "MINE");
    }
}

// Mirel's "-debugfile" writes debug0.txt in the current folder: started in
// the shared folder, it goes through no planted link there; nothing is
// written to that file, so the run goes on after its one line.
TEST(PlantedLinks, MirelDebugFileGoesThroughNoPlantedLink)
{
    const std::string unavailable = PlantedLinksUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("mine").c_str(), 0755), 0);
    const std::string victim = dir.write("mine/victim.txt", "MINE");
    const std::string shared = dir.file("shared");
    ASSERT_TRUE(MakeSharedFolder(shared));
    ASSERT_TRUE(PlantLink(victim, shared + "/debug0.txt"));

    const process_result_t r = RunEngineUntil(
        MARL_MIREL_BINARY, {MARL_MIREL_BINARY, "-nogui", "-iwad", MARL_MIREL_SAMPLE_WAD, "-debugfile"},
        IsolatedEngineEnv(dir), shared, FIRST_TIC_LINE, 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.err.find("QX_GameLoop: could not write debug0.txt: its symbolic link debug0.txt belongs to another "
                         "user in a sticky folder that anyone may write, so it is not followed\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(LinesWith(r.err, "debug0.txt"), 1u) << r.err;
    EXPECT_EQ(ReadWholeFile(victim), "MINE");
}

// A pipe at the network log's name has no reader: both engines refuse it
// at once with the reason instead of waiting in its opening, where no quit
// request reaches them.
TEST(NetworkLog, APipeIsRefusedAtOnce)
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
        const std::string fifo = dir.file("n.log");
        ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
        const process_result_t r = RunEngineUntil(
            c.binary, {c.binary, "-nogui", "-iwad", c.iwad, "-netlog", fifo}, IsolatedEngineEnv(dir), dir.path(), "",
            10);
        EXPECT_FALSE(r.timed_out) << DescribeEnd(r);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE(r.err.find("Failed to open " + fifo +
                             " to write debug log: it is a named pipe, not this program's own output or error stream\n"),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(LinesWith(r.err, fifo), 1u) << r.err;
    }
}

// A pipe with a reader is refused as well, at once: the log would go to
// whoever holds the other end.
TEST(NetworkLog, APipeWithAReaderIsRefused)
{
    TempDir dir;
    const std::string fifo = dir.file("n.log");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const int reader = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const process_result_t r = RunEngineUntil(
        MARL_ZARN_BINARY, {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-netlog", fifo},
        IsolatedEngineEnv(dir), dir.path(), "", 10);
    close(reader);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_NE(r.err.find(" to write debug log: it is a named pipe, not this program's own output or error stream\n"),
              std::string::npos)
        << r.err;
}

// The log goes to a character device (/dev/null, a terminal) and to the
// engine's own error stream by its name, whether that stream is a pipe or
// a file, which is written on after what the engine printed before, not
// emptied. The host's own player joining its server is logged.
TEST(NetworkLog, DevicesAndTheProgramsOwnStreamsTakeTheLog)
{
    const std::string joined = "server: processing SYN packet\n";
    const int terminal = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    ASSERT_EQ(grantpt(terminal), 0);
    ASSERT_EQ(unlockpt(terminal), 0);
    const std::string terminal_name = ptsname(terminal);
    const struct
    {
        const char *name;
        const char *binary;
        const char *iwad;
        std::string log;
    } cases[] = {
        {"Zarn, /dev/null", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "/dev/null"},
        {"Zarn, its error stream, a pipe", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, "/dev/stderr"},
        {"Zarn, a terminal", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, terminal_name},
        {"Mirel, /dev/null", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "/dev/null"},
        {"Mirel, its error stream, a pipe", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, "/dev/stderr"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const process_result_t r = RunEngineThroughStart(
            c.binary,
            {c.binary, "-nogui", "-iwad", c.iwad, "-privateserver", "-nodes", "1", "-port",
             std::to_string(FreeUdpPort()), "-netlog", c.log},
            IsolatedEngineEnv(dir), dir.path(), "P_SetupLevel: MAP01");
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_EQ(r.err.find("to write debug log"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find(joined) != std::string::npos, c.log == "/dev/stderr") << r.err;
    }
    // What the terminal got, without waiting for more.
    std::string shown;
    char buffer[4096];
    fcntl(terminal, F_SETFL, O_NONBLOCK);
    for (ssize_t n; (n = read(terminal, buffer, sizeof(buffer))) > 0;)
    {
        shown.append(buffer, static_cast<size_t>(n));
    }
    close(terminal);
    EXPECT_NE(shown.find("server: processing SYN packet"), std::string::npos) << shown;

    // A dedicated server under a supervisor that keeps its error stream in
    // a file and has written there first: the server starts, logs a query
    // after the supervisor's line as it answers it, and stops at a signal.
    TempDir dir;
    const int port = FreeUdpPort();
    ChildProcess server("/bin/sh",
                        {"/bin/sh", "-c", "echo started by the supervisor >&2; exec \"$0\" \"$@\"", MARL_ZARN_BINARY,
                         "-nogui", "-dedicated", "-privateserver", "-port", std::to_string(port), "-netlog",
                         "/dev/stderr"},
                        IsolatedEngineEnv(dir), dir.path());
    bool answered = false;
    for (int i = 0; i < 100 && !answered && server.Running(); ++i)
    {
        answered = QueryNetServer(port).has_value();
    }
    EXPECT_TRUE(answered) << server.Output() << server.Errors();
    // The log goes out line by line, while the server runs.
    const std::string logged = "server: sending query response to 127.0.0.1";
    for (int i = 0; i < 100 && server.Errors().find(logged) == std::string::npos; ++i)
    {
        usleep(20000);
    }
    EXPECT_NE(server.Errors().find(logged), std::string::npos) << server.Errors();
    server.Signal(SIGTERM);
    const process_result_t r = server.Wait(20);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.err.rfind("started by the supervisor\n", 0), 0u) << r.err;
    EXPECT_EQ(r.err.find("to write debug log"), std::string::npos) << r.err;
}

}  // namespace
