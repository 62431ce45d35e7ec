// Where the test run's temporary files go. The check that wraps each test
// run (marl-tmp-watch) gives the run a /tmp of its own and fails on
// anything the run made there, even when removed again, and on anything
// left in the run's TMPDIR, but not on an X server's own files, and never
// on what other programs, of this user or another, make in the machine's
// /tmp meanwhile; where no namespace can be had it says so and counts only
// what is left in the TMPDIR. The tests' X servers take display numbers
// that no other server and no other test holds, whatever /tmp each run
// sees. GoogleTest's capture files of a test program leave no name behind.

#include <gtest/gtest.h>

#include <csignal>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "child_process.h"
#include "process.h"
#include "tmp_entry.h"
#include "xvfb.h"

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

bool Has(const std::string &text, const std::string &part)
{
    return text.find(part) != std::string::npos;
}

// Runs the check on sh -c script with TMPDIR at a fresh folder of the
// test's; that folder must be empty again afterwards.
process_result_t Watch(const std::string &script, const std::vector<std::string> &options = {})
{
    TempDir base;
    std::vector<std::string> args = {"marl-tmp-watch"};
    args.insert(args.end(), options.begin(), options.end());
    args.insert(args.end(), {"--", "sh", "-c", script});
    const process_result_t r = RunProcess(MARL_TMP_WATCH, args, {"TMPDIR=" + base.path()});
    EXPECT_TRUE(Entries(base.path()).empty()) << "the check left its folder";
    return r;
}

constexpr const char *NO_PRIVATE_TMP = "marl-tmp-watch: no /tmp of its own for the run here";

// Empty when the check gives runs a /tmp of their own here, else why not.
std::string PrivateTmpUnavailable()
{
    const process_result_t r = Watch("true");
    return Has(r.err, NO_PRIVATE_TMP) ? r.err : "";
}

struct watch_case_t
{
    const char *what;
    const char *script;  // run by sh inside the check
    int status;
    const char *named;  // a line the report must hold ("" for no report)
};

const watch_case_t watch_cases[] = {
    {"a file made in /tmp and removed again", "touch /tmp/made && rm /tmp/made", 1, "  made (removed again)\n"},
    {"a folder made in /tmp and kept", "mkdir /tmp/kept", 1, "  kept\n"},
    {"a file left in the run's TMPDIR", "echo x > \"$TMPDIR/left\"", 1, "  left\n"},
    {"a file of the run's TMPDIR removed in time, and an X server's own files",
     "echo x > \"$TMPDIR/f\" && rm \"$TMPDIR/f\" && touch /tmp/.X7-lock /tmp/.tX7-lock /tmp/server-7.xkm", 0, ""},
    {"a failing run", "exit 3", 3, ""},
};

TEST(TmpWatch, CountsWhatTheRunMadeInItsTmpOrLeftInItsTmpdir)
{
    const std::string unavailable = PrivateTmpUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    for (const watch_case_t &c : watch_cases)
    {
        SCOPED_TRACE(c.what);
        const process_result_t r = Watch(c.script);
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        if (c.named[0] != '\0')
        {
            EXPECT_TRUE(Has(r.err, c.named)) << r.err;
        }
        else
        {
            EXPECT_FALSE(Has(r.err, "marl-tmp-watch:")) << r.err;
        }
    }
}

// The run's /tmp holds its TMPDIR alone (and the X socket folder, bound in
// read-only); its programs see the user they run as outside.
TEST(TmpWatch, GivesTheRunATmpOfItsOwnAsTheSameUser)
{
    const std::string unavailable = PrivateTmpUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    // The working folder's entry, bound in when the build lies in /tmp.
    const std::string working = WorkingEntryInTmp();
    const process_result_t r = Watch(
        "id -u; echo \"$TMPDIR\"; ls -A /tmp | grep -v '^\\.X11-unix$'" +
        (working.empty() ? std::string() : " | grep -vx '" + working + "'") + "; "
        "if [ -d /tmp/.X11-unix ] && touch /tmp/.X11-unix/marl-test 2>/dev/null; then "
        "rm -f /tmp/.X11-unix/marl-test; echo writable; fi");
    EXPECT_EQ(r.exit_status, 0) << r.err;
    EXPECT_EQ(r.out, std::to_string(getuid()) + "\n/tmp/marl-tmpdir\nmarl-tmpdir\n");
}

// Run by TmpWatch.AnXServerAndItsClientMakeNothingThatCounts only, inside
// the check: an X server of the tests, a client that talks to it.
TEST(TmpWatchChild, XServerAndClient)
{
    if (getenv("MARL_TMP_WATCH_CHILD") == nullptr)
    {
        GTEST_SKIP() << "run by TmpWatch.AnXServerAndItsClientMakeNothingThatCounts";
    }
    XvfbServer server("640x480x24", 4300, 4400);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";
    EXPECT_TRUE(RunXTool("xwininfo -root -display " + server.display()));
}

TEST(TmpWatch, AnXServerAndItsClientMakeNothingThatCounts)
{
    const std::string unavailable = PrivateTmpUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    }
    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());
    TempDir base;
    const process_result_t r =
        RunProcess(MARL_TMP_WATCH,
                   {"marl-tmp-watch", "--", self, "--gtest_filter=TmpWatchChild.XServerAndClient"},
                   {"TMPDIR=" + base.path(), "MARL_TMP_WATCH_CHILD=1"}, "", 60);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_TRUE(Has(r.out, "[  PASSED  ] 1 test")) << r.out;
    EXPECT_FALSE(Has(r.err, "marl-tmp-watch:")) << r.err;
    EXPECT_TRUE(Entries(base.path()).empty());
}

// A quit key (the interrupt signal to the whole process group) and a
// terminate request to the check alone both end the run in order; the
// check reports the run's status and leaves nothing.
TEST(TmpWatch, AQuitKeyOrAKillEndsTheRunInOrder)
{
    const struct
    {
        const char *what;
        bool group;
        int sig;
        int status;
    } cases[] = {
        {"interrupt to the group", true, SIGINT, 130},
        {"terminate to the check", false, SIGTERM, 143},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir base;
        ChildProcess watch(MARL_TMP_WATCH,
                           {"marl-tmp-watch", "--", "sh", "-c",
                            "trap 'rm -f \"$TMPDIR/f\"; exit 130' INT; trap 'rm -f \"$TMPDIR/f\"; exit 143' TERM; "
                            "touch \"$TMPDIR/f\"; echo started; while :; do sleep 0.1; done"},
                           {"TMPDIR=" + base.path()}, base.path());
        ASSERT_TRUE(WaitForOutput(watch, "started", 30)) << watch.Errors();
        if (c.group)
        {
            kill(-watch.pid(), c.sig);
        }
        else
        {
            watch.Signal(c.sig);
        }
        const process_result_t r = watch.Wait(10);
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        EXPECT_FALSE(Has(r.err, "marl-tmp-watch: the run")) << r.err;
        for (const std::string &name : Entries(base.path()))
        {
            EXPECT_TRUE(name.rfind("marl-tmpcheck-", 0) != 0) << name;
        }
    }
}

// ---- The check on a machine whose /tmp others write ----

// A case runs in a mount namespace whose /tmp is a fresh file system: the
// machine's /tmp as the check sees it, written by this test alone. There,
// programs of the same user make and remove files in /tmp all the time and
// leave one, and with root another user's too, before the check starts and
// until it ends; the check runs sh -c run with TMPDIR at /tmp, and the
// output ends with what the check left in that /tmp.
struct machine_case_t
{
    const char *what;
    // Run in a user namespace of its own in which neither a user nor a
    // mount namespace may be made, as some containers refuse them.
    bool no_namespaces;
    const char *options;  // of the check
    const char *run;
    int status;
    std::vector<const char *> named;      // texts the report holds
    std::vector<const char *> not_named;  // texts it must not hold
};

constexpr const char *OTHERS_WRITE =
    "(i=0; while :; do touch /tmp/other-$i; rm -f /tmp/other-$i; i=$((i+1)); done) & mine=$!; "
    "touch /tmp/stays; "
    "if [ -n \"$ANOTHER_USER\" ]; then "
    "  setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "
    "    'touch /tmp/theirs; i=0; while :; do touch /tmp/their-$i; rm -f /tmp/their-$i; i=$((i+1)); done' & "
    "  theirs=$!; "
    "fi; sleep 0.2; ";

constexpr const char *NO_NAMESPACES =
    "echo 0 > /proc/sys/user/max_user_namespaces && echo 0 > /proc/sys/user/max_mnt_namespaces || exit 125; ";

const machine_case_t machine_cases[] = {
    {"a run that makes nothing, and an X server's own files", false, "",
     "sleep 1; touch /tmp/.X5-lock /tmp/server-5.xkm", 0, {}, {"marl-tmp-watch:"}},
    {"a run that makes a file in its /tmp", false, "", "sleep 0.5; touch /tmp/by-run; rm /tmp/by-run", 1,
     {"  by-run (removed again)\n"}, {"other-", "stays", "their"}},
    {"shared /tmp by request: only what the run leaves in its TMPDIR counts", false, "-n",
     "touch /tmp/by-run; echo x > \"$TMPDIR/left\"", 1,
     {"marl-tmp-watch: the run shares the machine's /tmp (-n)", "  left\n"}, {"by-run", "other-", "stays"}},
    {"no namespace to be had: said in one line, and only the TMPDIR counts", true, "",
     "touch /tmp/by-run; rm /tmp/by-run; echo x > \"$TMPDIR/left\"", 1,
     {"marl-tmp-watch: no /tmp of its own for the run here (no user and mount namespace: ", "  left\n"},
     {"by-run", "other-", "stays"}},
    {"no namespace to be had, and a run that leaves nothing", true, "", "touch \"$TMPDIR/f\"; rm \"$TMPDIR/f\"", 0,
     {NO_PRIVATE_TMP}, {"marl-tmp-watch: the run"}},
};

TEST(TmpWatch, OnlyWhatTheRunMakesCountsWhateverElseWritesTmp)
{
    if (!HaveTool("unshare"))
    {
        GTEST_SKIP() << "unshare is not installed";
    }
    // Each case mounts an empty /tmp of its own before it starts the check,
    // which would hide a build that lies in the machine's /tmp.
    if (!WorkingEntryInTmp().empty())
    {
        GTEST_SKIP() << "the build lies in /tmp, which each case covers with a /tmp of its own";
    }
    const std::string unshare = XToolOutput("command -v unshare");
    for (const machine_case_t &c : machine_cases)
    {
        SCOPED_TRACE(c.what);
        // Root keeps the machine's users, so that another one writes too,
        // except where the case sets limits, which only a user namespace of
        // its own may hold.
        const bool another_user = geteuid() == 0 && !c.no_namespaces && HaveTool("setpriv");
        std::vector<std::string> args = {"unshare", another_user ? "-m" : "-Urm", "sh", "-c"};
        args.push_back(std::string("mount -t tmpfs -o mode=1777 marl-test-tmp /tmp || exit 125; ") + OTHERS_WRITE +
                       (c.no_namespaces ? NO_NAMESPACES : "") + "TMPDIR=/tmp \"$WATCH\" " + c.options +
                       " -- sh -c \"$RUN\"; status=$?; kill $mine $theirs 2>/dev/null; wait; "
                       "echo \"check left: $(ls -A /tmp | grep marl-tmpcheck)\"; exit $status");
        std::vector<std::string> env = {std::string("WATCH=") + MARL_TMP_WATCH, std::string("RUN=") + c.run};
        if (another_user)
        {
            env.push_back("ANOTHER_USER=1");
        }
        const process_result_t r = RunProcess(unshare, args, env, "", 60);
        if (r.exit_status == 125 || (r.exit_status == 1 && Has(r.err, "unshare: ")))
        {
            GTEST_SKIP() << "no namespace here to give the test a /tmp of its own: " << r.err;
        }
        EXPECT_EQ(r.exit_status, c.status) << r.err;
        for (const char *text : c.named)
        {
            EXPECT_TRUE(Has(r.err, text)) << text << "\n" << r.err;
        }
        for (const char *text : c.not_named)
        {
            EXPECT_FALSE(Has(r.err, text)) << text << "\n" << r.err;
        }
        EXPECT_TRUE(Has(r.out, "check left: \n")) << r.out;
    }
}

// ---- Display numbers ----

// An abstract unix socket held under name, as an X server or a test's
// claim holds one; -1 when it cannot be bound.
int HoldAbstract(const std::string &name)
{
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    memcpy(address.sun_path + 1, name.data(), name.size());
    if (fd >= 0 && bind(fd, reinterpret_cast<const sockaddr *>(&address),
                        static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + name.size())) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

// Numbers held each in one way (in a folder standing for /tmp), and one
// that is free: a claim takes that one, or none when it is held too.
TEST(XDisplays, AClaimTakesOnlyANumberNoServerAndNoTestHolds)
{
    TempDir tmp;
    std::filesystem::create_directory(tmp.file(".X11-unix"));
    // Five numbers that no server and no test holds now, in a range the
    // project's tests do not use.
    int first = 4500;
    for (;; first += 5)
    {
        ASSERT_LT(first, 4900) << "no five free display numbers";
        bool free = true;
        for (int n = first; n < first + 5 && free; ++n)
        {
            XDisplayClaim probe(n, n + 1);
            free = probe.number() == n;
        }
        if (free)
        {
            break;
        }
    }
    tmp.write(".X11-unix/X" + std::to_string(first), "");
    tmp.write(".X" + std::to_string(first + 1) + "-lock", "");
    const int server = HoldAbstract("/tmp/.X11-unix/X" + std::to_string(first + 2));
    ASSERT_GE(server, 0);
    {
        XDisplayClaim other(first + 3, first + 4, tmp.path());
        ASSERT_EQ(other.number(), first + 3);
        for (int n = first; n < first + 4; ++n)
        {
            EXPECT_EQ(XDisplayFree(n, tmp.path()), n == first + 3) << n;
        }
        XDisplayClaim claim(first, first + 5, tmp.path());
        EXPECT_EQ(claim.number(), first + 4);
        XDisplayClaim none(first, first + 4, tmp.path());
        EXPECT_EQ(none.number(), -1);
    }
    // A claim ends with its holder.
    XDisplayClaim again(first + 3, first + 5, tmp.path());
    EXPECT_EQ(again.number(), first + 3);
    close(server);
}

// A server of another test run, which has a /tmp of its own and so a lock
// file this run cannot see, keeps its number and keeps answering when this
// run starts servers on the same numbers; no server of the tests makes a
// socket file in the machine's socket folder.
TEST(XDisplays, AServerOfARunWithItsOwnTmpKeepsItsNumber)
{
    if (!HaveTool("Xvfb") || !HaveTool("xwininfo"))
    {
        GTEST_SKIP() << "Xvfb or xwininfo is not installed";
    }
    const std::string unavailable = PrivateTmpUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    int number = -1;
    TempDir base;
    std::unique_ptr<ChildProcess> other;
    {
        XDisplayClaim claim(4400, 4500);
        ASSERT_GE(claim.number(), 0);
        number = claim.number();
        const std::string name = ":" + std::to_string(number);
        other = std::make_unique<ChildProcess>(
            MARL_TMP_WATCH,
            std::vector<std::string>{"marl-tmp-watch", "--", "sh", "-c",
                                     "exec Xvfb " + name + " -nolisten tcp -nolisten unix -displayfd 1"},
            std::vector<std::string>{"TMPDIR=" + base.path()}, base.path());
        ASSERT_TRUE(WaitForOutput(*other, std::to_string(number), 30)) << other->Errors();
    }
    const std::string theirs = ":" + std::to_string(number);
    XvfbServer ours("640x480x24", number, number + 10);
    ASSERT_TRUE(ours.running());
    EXPECT_NE(ours.display(), theirs);
    EXPECT_TRUE(RunXTool("xwininfo -root -display " + ours.display()));
    EXPECT_TRUE(RunXTool("xwininfo -root -display " + theirs)) << "the other run's server no longer answers";
    struct stat info;
    EXPECT_NE(lstat(("/tmp/.X11-unix/X" + ours.display().substr(1)).c_str(), &info), 0);
    other->Signal(SIGTERM);
    other->Wait(10);
}

// ---- GoogleTest's capture files ----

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
