// Where the test run's temporary files go: the check that wraps each test
// run (marl-tmp-watch) fails on anything made in the watched shared folder,
// even when removed again, and on anything left in the run's own TMPDIR,
// but not on what was there before or on an X server's display files; and
// GoogleTest's capture files of a test program leave no name behind.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "process.h"

namespace
{

std::vector<std::string> Entries(const std::string &folder)
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto &entry : std::filesystem::directory_iterator(folder, ec))
    {
        names.push_back(entry.path().filename().string());
    }
    return names;
}

struct watch_case_t
{
    const char *what;
    const char *script;  // run by sh, with $WATCHED the watched folder
    int status;
    const char *named;  // a line the report must hold ("" for none)
};

const watch_case_t watch_cases[] = {
    {"a file made and removed again", "touch \"$WATCHED/made\" && rm \"$WATCHED/made\"", 1,
     "  made (removed again)\n"},
    {"a folder made and kept", "mkdir \"$WATCHED/kept\"", 1, "  kept\n"},
    {"a file left in the run's TMPDIR", "echo x > \"$TMPDIR/left\"", 1, "  left\n"},
    {"a file of the run's TMPDIR removed in time, an X server's display files and what was there before",
     "echo x > \"$TMPDIR/f\" && rm \"$TMPDIR/f\" && mkdir \"$WATCHED/.X11-unix\" && "
     "touch \"$WATCHED/.X7-lock\" \"$WATCHED/.tX7-lock\" \"$WATCHED/old\"",
     0, ""},
    {"a failing run", "exit 3", 3, ""},
};

TEST(TmpWatch, CountsWhatTheRunMadeInTheSharedFolderOrLeftInItsOwn)
{
    for (const watch_case_t &c : watch_cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string watched = dir.file("shared");
        const std::string base = dir.file("base");
        std::filesystem::create_directory(watched);
        std::filesystem::create_directory(base);
        dir.write("shared/old", "there before the run");
        const process_result_t r =
            RunProcess(MARL_TMP_WATCH, {"marl-tmp-watch", "-w", watched, "--", "sh", "-c", c.script},
                       {"TMPDIR=" + base, "WATCHED=" + watched});
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        if (c.named[0] != '\0')
        {
            EXPECT_NE(r.err.find(c.named), std::string::npos) << r.err;
        }
        else
        {
            EXPECT_EQ(r.err.find("marl-tmp-watch:"), std::string::npos) << r.err;
        }
        // The run's own folder goes, whatever was left in it.
        EXPECT_TRUE(Entries(base).empty());
    }
}

TEST(TmpWatch, GivesTheRunAFreshTmpdirOfItsOwn)
{
    TempDir dir;
    const process_result_t r =
        RunProcess(MARL_TMP_WATCH, {"marl-tmp-watch", "-w", dir.path(), "--", "sh", "-c", "echo \"$TMPDIR\""},
                   {"TMPDIR=" + dir.path()});
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out.rfind(dir.path() + "/marl-tmpcheck-", 0), 0u) << r.out;
}

// GoogleTest names its capture files /tmp/gtest_captured_stream.XXXXXX;
// the test programs' mkstemp makes them without a name, and the name it
// gives back reads the file and is removed by remove().
TEST(CaptureFiles, HaveNoNameInAnyFolder)
{
    TempDir dir;
    std::string templ = dir.file("gtest_captured_stream.XXXXXX");
    const int fd = mkstemp(templ.data());
    ASSERT_GE(fd, 0);
    const std::string name = templ.c_str();
    EXPECT_EQ(name.rfind("/proc/self/fd/", 0), 0u) << name;
    ASSERT_EQ(write(fd, "captured", 8), 8);
    close(fd);
    EXPECT_TRUE(Entries(dir.path()).empty());
    EXPECT_EQ(ReadWholeFile(name), "captured");
    EXPECT_EQ(remove(name.c_str()), 0);
    EXPECT_EQ(access(name.c_str(), F_OK), -1);

    // Any other template is the C library's.
    std::string plain = dir.file("plain-XXXXXX");
    const int plain_fd = mkstemp(plain.data());
    ASSERT_GE(plain_fd, 0);
    close(plain_fd);
    EXPECT_EQ(Entries(dir.path()), std::vector<std::string>{std::filesystem::path(plain).filename().string()});
    EXPECT_EQ(remove(plain.c_str()), 0);
}

// A capture and a death test, whose child ends without cleaning up, leave
// nothing in the program's temporary folder.
TEST(CaptureFiles, CapturesAndDeathTestsLeaveNothing)
{
    const char *tmpdir = getenv("TMPDIR");
    ASSERT_NE(tmpdir, nullptr);
    const std::vector<std::string> before = Entries(tmpdir);
    testing::internal::CaptureStderr();
    fprintf(stderr, "to the capture\n");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "to the capture\n");
    EXPECT_DEATH(
        {
            testing::internal::CaptureStdout();
            fprintf(stderr, "dying\n");
            _exit(1);
        },
        "dying");
    EXPECT_EQ(Entries(tmpdir), before);
}

}  // namespace
