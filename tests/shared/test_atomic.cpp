// Atomic file writing: the new file replaces the old only when complete,
// keeps the old file's permissions and a link's target, refuses files that
// are not plain writable files, leaves nothing behind on failure, and the
// leftovers of a killed writer are removed at the next start.

#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "m_atomic.h"
#include "m_logfile.h"
#include "planted_link.h"
#include "process.h"

namespace
{

std::vector<std::string> Names(const std::string &folder)
{
    std::vector<std::string> names;
    if (DIR *dir = opendir(folder.c_str()))
    {
        while (const dirent *entry = readdir(dir))
        {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
            {
                names.push_back(name);
            }
        }
        closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

mode_t Mode(const std::string &path)
{
    struct stat info{};
    stat(path.c_str(), &info);
    return info.st_mode & 07777;
}

// A process number that no process has: one of a child that has ended.
pid_t DeadPid()
{
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    return child;
}

}  // namespace

TEST(AtomicFile, WritesNewFilesAndReplacesOldOnesKeepingTheirMode)
{
    TempDir dir;
    const std::string path = dir.file("a.txt");
    ASSERT_TRUE(M_WriteFileAtomic(path.c_str(), "first", 5, "test"));
    EXPECT_EQ(ReadWholeFile(path), "first");
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(Mode(path), 0666 & ~mask);

    chmod(path.c_str(), 0640);
    ASSERT_TRUE(M_WriteFileAtomic(path.c_str(), "second", 6, "test"));
    EXPECT_EQ(ReadWholeFile(path), "second");
    EXPECT_EQ(Mode(path), 0640u);

    // Through a link, the link stays and the file it names is replaced.
    const std::string link = dir.file("link.txt");
    ASSERT_EQ(symlink(path.c_str(), link.c_str()), 0);
    ASSERT_TRUE(M_WriteFileAtomic(link.c_str(), "third", 5, "test"));
    struct stat info{};
    ASSERT_EQ(lstat(link.c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    EXPECT_EQ(ReadWholeFile(path), "third");

    // Empty contents are a file too.
    ASSERT_TRUE(M_WriteFileAtomic(path.c_str(), nullptr, 0, "test"));
    EXPECT_EQ(ReadWholeFile(path), "");
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"a.txt", "link.txt"}));
}

TEST(AtomicFile, RefusesWhatItMustNotReplaceAndSaysWhy)
{
    TempDir dir;
    const std::string kept = dir.write("readonly.txt", "KEEP");
    chmod(kept.c_str(), 0444);
    ASSERT_EQ(mkdir(dir.file("folder").c_str(), 0755), 0);
    ASSERT_EQ(mkfifo(dir.file("fifo").c_str(), 0644), 0);
    ASSERT_EQ(symlink("loop", dir.file("loop").c_str()), 0);

    // A log written as it grows is refused alike, in the same words but
    // where it has no temporary file to make; a pipe without a reader is
    // refused at once, not waited on; a device takes a log ("-" for the
    // log's reason: it opens).
    struct
    {
        std::string path;
        std::string reason;
        std::string log_reason;  // when the log's differs
    } cases[] = {
        {kept, "it is read-only", ""},
        {dir.file("folder"), "it is not a regular file", ""},
        {dir.file("fifo"), "it is not a regular file", "it is a named pipe, not this program's own output or error stream"},
        {"/dev/null", "it is not a regular file", "-"},
        {dir.file("missing/x.txt"),
         "cannot create a temporary file in " + dir.file("missing") + ": No such file or directory",
         "it cannot be opened: No such file or directory"},
        {dir.file("loop"), "its symbolic links loop: Too many levels of symbolic links", ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(M_WriteFileAtomic(c.path.c_str(), "new", 3, "Writer"));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Writer: could not write " + c.path + ": " + c.reason + "\n");
        std::string why;
        FILE *log = M_OpenLogFile(c.path.c_str(), &why);
        EXPECT_EQ(log != nullptr, c.log_reason == "-");
        if (log != nullptr)
        {
            fclose(log);
        }
        EXPECT_EQ(why, c.log_reason == "-" ? "" : c.log_reason.empty() ? c.reason : c.log_reason);
    }
    EXPECT_EQ(ReadWholeFile(kept), "KEEP");
    struct stat info{};
    ASSERT_EQ(stat("/dev/null", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
    EXPECT_EQ(Names(dir.path()), (std::vector<std::string>{"fifo", "folder", "loop", "readonly.txt"}));
}

// A link is followed only where the kernel's protection of shared folders
// would follow it, at every link of the way: a link that another user
// planted in a sticky folder everyone may write is refused with one line,
// and nothing is written where it points.
TEST(AtomicFile, LinksPlantedInASharedFolderAreNotFollowed)
{
    const std::string unavailable = PlantedLinksUnavailable();
    if (!unavailable.empty())
    {
        GTEST_SKIP() << unavailable;
    }
    TempDir dir;
    const std::string mine = dir.file("mine");
    ASSERT_EQ(mkdir(mine.c_str(), 0755), 0);
    const std::string victim = dir.write("mine/victim.ini", "MINE");
    const std::string shared = dir.file("shared");
    ASSERT_TRUE(MakeSharedFolder(shared));
    // Folders where another user's link is followed: not sticky, not
    // writable by everyone, or the link's owner owns the folder too.
    const std::string open_folder = dir.file("open");
    const std::string sticky_folder = dir.file("sticky");
    const std::string planters_folder = dir.file("planters");
    ASSERT_EQ(mkdir(open_folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(open_folder.c_str(), 0777), 0);
    ASSERT_EQ(mkdir(sticky_folder.c_str(), 0755), 0);
    ASSERT_EQ(chmod(sticky_folder.c_str(), 01755), 0);
    ASSERT_TRUE(MakeSharedFolder(planters_folder));
    ASSERT_EQ(chown(planters_folder.c_str(), PLANTER_UID, PLANTER_UID), 0);

    ASSERT_TRUE(PlantLink(victim, shared + "/x.ini"));
    ASSERT_TRUE(PlantLink(dir.file("mine/new.ini"), shared + "/dangling.ini"));
    ASSERT_TRUE(PlantLink(mine, shared + "/folder"));
    ASSERT_EQ(symlink((shared + "/x.ini").c_str(), dir.file("mine/chain.ini").c_str()), 0);
    ASSERT_TRUE(PlantLink(victim, shared + "/own.ini", geteuid()));
    ASSERT_TRUE(PlantLink(victim, open_folder + "/x.ini"));
    ASSERT_TRUE(PlantLink(victim, sticky_folder + "/x.ini"));
    ASSERT_TRUE(PlantLink(victim, planters_folder + "/x.ini"));

    const std::string refused = " belongs to another user in a sticky folder that anyone may write, so it is not followed";
    const struct
    {
        std::string path;
        std::string link;  // the link refused; empty when the write goes through
    } cases[] = {
        {shared + "/x.ini", shared + "/x.ini"},
        {shared + "/dangling.ini", shared + "/dangling.ini"},
        {shared + "/folder/victim.ini", shared + "/folder"},
        {dir.file("mine/chain.ini"), shared + "/x.ini"},
        {shared + "/own.ini", ""},
        {open_folder + "/x.ini", ""},
        {sticky_folder + "/x.ini", ""},
        {planters_folder + "/x.ini", ""},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        WriteWholeFile(victim, "MINE");
        ::testing::internal::CaptureStderr();
        const bool written = M_WriteFileAtomic(c.path.c_str(), "SETTINGS", 8, "M_SaveDefaults");
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (c.link.empty())
        {
            EXPECT_TRUE(written) << err;
            EXPECT_EQ(ReadWholeFile(victim), "SETTINGS");
            continue;
        }
        EXPECT_FALSE(written);
        EXPECT_EQ(err, "M_SaveDefaults: could not write " + c.path + ": its symbolic link " + c.link + refused + "\n");
        EXPECT_EQ(ReadWholeFile(victim), "MINE");
    }
    // A log written as it grows follows the same links and no others.
    for (const auto &c : cases)
    {
        SCOPED_TRACE("log " + c.path);
        WriteWholeFile(victim, "MINE");
        std::string why;
        FILE *log = M_OpenLogFile(c.path.c_str(), &why);
        if (c.link.empty())
        {
            ASSERT_NE(log, nullptr) << why;
            fputs("LOG", log);
            fclose(log);
            EXPECT_EQ(ReadWholeFile(victim), "LOG");
            continue;
        }
        EXPECT_EQ(log, nullptr);
        if (log != nullptr)
        {
            fclose(log);
        }
        EXPECT_EQ(why, "its symbolic link " + c.link + refused);
        EXPECT_EQ(ReadWholeFile(victim), "MINE");
    }
    EXPECT_EQ(Names(mine), (std::vector<std::string>{"chain.ini", "victim.ini"}));
    EXPECT_EQ(Names(shared), (std::vector<std::string>{"dangling.ini", "folder", "own.ini", "x.ini"}));
}

TEST(AtomicFile, FailedOrAbandonedWritesKeepTheOldFile)
{
    TempDir dir;
    const std::string path = dir.write("data.bin", "OLD");

    // A write that fails half-way (here a file-size limit, as a full disk).
    // The limit holds for the captured error stream too: it leaves room
    // for the message with the path of any temporary folder.
    rlimit old_limit;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    rlimit small = old_limit;
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    void (*old_handler)(int) = signal(SIGXFSZ, SIG_IGN);
    const std::string big(10000, 'x');
    ::testing::internal::CaptureStderr();
    const bool written = M_WriteFileAtomic(path.c_str(), big.data(), big.size(), "test");
    const std::string err = ::testing::internal::GetCapturedStderr();
    signal(SIGXFSZ, old_handler);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &old_limit), 0);
    EXPECT_FALSE(written);
    EXPECT_NE(err.find("test: could not write " + path + ": writing failed: File too large"),
              std::string::npos)
        << err;

    // A writer that reports its own failure, and one that never commits.
    {
        atomic_file_t file;
        ASSERT_TRUE(M_AtomicOpen(&file, path.c_str(), "test"));
        fputs("NEW", file.stream);
        file.failed = true;
        ::testing::internal::CaptureStderr();
        EXPECT_FALSE(M_AtomicCommit(&file));
        ::testing::internal::GetCapturedStderr();
    }
    {
        atomic_file_t file;
        ASSERT_TRUE(M_AtomicOpen(&file, path.c_str(), "test"));
        fputs("NEW", file.stream);
    }
    EXPECT_EQ(ReadWholeFile(path), "OLD");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"data.bin"});
}

TEST(AtomicFile, StaleTemporaryFilesOfEndedWritersAreRemoved)
{
    TempDir dir;
    const std::string path = dir.write("marl-zarn.ini", "OLD");

    // A writer killed before its commit leaves its temporary file.
    const pid_t child = fork();
    if (child == 0)
    {
        atomic_file_t file;
        if (M_AtomicOpen(&file, path.c_str(), "test"))
        {
            fputs("HALF", file.stream);
            fflush(file.stream);
        }
        _exit(0);  // no destructors: as if killed
    }
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::vector<std::string> left = Names(dir.path());
    ASSERT_EQ(left.size(), 2u);
    const std::string temp = left[0] == "marl-zarn.ini" ? left[1] : left[0];
    EXPECT_TRUE(M_IsAtomicTempName(temp.c_str())) << temp;

    // Files that are not the leftovers of an ended writer stay: one of a
    // live process, look-alikes, another user's file, a folder.
    const std::string live = "x.ini.marl-tmp-" + std::to_string(getppid()) + "-abcDEF";
    const std::string dead = "x.ini.marl-tmp-" + std::to_string(DeadPid()) + "-";
    const std::vector<std::string> kept = {live,
                                           "plain.txt",
                                           dead + "abcde",
                                           dead + "abcdefg",
                                           dead + "abc-ef",
                                           "x.ini.marl-tmp--abcdef",
                                           dead + "other1",
                                           dead + "folder"};
    for (size_t i = 0; i + 2 < kept.size(); ++i)
    {
        dir.write(kept[i], "x");
    }
    // Only the superuser can give a file away; others test it as their own
    // file of a dead writer, which goes.
    const bool root = geteuid() == 0;
    dir.write(kept[kept.size() - 2], "x");
    if (root)
    {
        ASSERT_EQ(chown(dir.file(kept[kept.size() - 2]).c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(mkdir(dir.file(kept.back()).c_str(), 0755), 0);
    dir.write(dead + "gone12", "x");

    EXPECT_EQ(M_RemoveStaleTemporaryFiles(dir.path().c_str()), root ? 2 : 3);
    std::vector<std::string> expected = kept;
    if (!root)
    {
        expected.erase(expected.end() - 2);
    }
    expected.push_back("marl-zarn.ini");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(ReadWholeFile(path), "OLD");

    // Writing any file into a folder, as a demo or a log is written into
    // whatever folder was named, clears the leftovers there too.
    TempDir other;
    other.write(dead + "demo12", "x");
    other.write(live, "x");
    ASSERT_TRUE(M_WriteFileAtomic(other.file("levelstat.txt").c_str(), "L", 1, "test"));
    EXPECT_EQ(Names(other.path()), (std::vector<std::string>{"levelstat.txt", live}));
}

// A demo's leftover holds tics that play: it is kept under a name of its
// own in its folder and named in one line, never removed and never put over
// another file (a taken name gives way to the next free one, so that it is
// not met again at every start); an empty one (not even a header) goes as
// other leftovers.
TEST(AtomicFile, LeftoverOfARecordingIsKeptUnderAName)
{
    TempDir dir;
    const std::string dead = std::to_string(DeadPid());
    const struct
    {
        const char *leftover;  // written with its own name as contents
        const char *kept;      // the name it has afterwards; "" when gone
    } cases[] = {
        {"run.lmp.marl-tmp-%s-abcDEF", "run-recovered-abcDEF.lmp"},
        {"E1.LMP.marl-tmp-%s-xyz123", "E1-recovered-xyz123.LMP"},
        {"taken.lmp.marl-tmp-%s-aaaaaa", "taken-recovered-aaaaaa-3.lmp"},
        {"empty.lmp.marl-tmp-%s-bbbbbb", ""},
        {"save.sav.marl-tmp-%s-cccccc", ""},
    };
    dir.write("taken-recovered-aaaaaa.lmp", "OTHER");
    dir.write("taken-recovered-aaaaaa-2.lmp", "OTHER");
    auto name = [&](const char *pattern) {
        std::string text = pattern;
        const size_t at = text.find("%s");
        return at == std::string::npos ? text : text.replace(at, 2, dead);
    };
    for (const auto &c : cases)
    {
        dir.write(name(c.leftover), std::string(c.leftover).find("empty") == 0 ? "" : name(c.leftover));
    }

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(M_RemoveStaleTemporaryFiles(dir.path().c_str()), 2);
    const std::string err = ::testing::internal::GetCapturedStderr();

    std::vector<std::string> expected = {"taken-recovered-aaaaaa.lmp", "taken-recovered-aaaaaa-2.lmp"};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.leftover);
        if (c.kept[0] == '\0')
        {
            continue;
        }
        expected.push_back(name(c.kept));
        EXPECT_EQ(ReadWholeFile(dir.file(name(c.kept))), name(c.leftover));
    }
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Names(dir.path()), expected);
    EXPECT_EQ(ReadWholeFile(dir.file("taken-recovered-aaaaaa.lmp")), "OTHER");
    EXPECT_NE(err.find("was kept as " + dir.file("run-recovered-abcDEF.lmp") + "\n"), std::string::npos) << err;
    EXPECT_NE(err.find("was kept as " + dir.file("E1-recovered-xyz123.LMP") + "\n"), std::string::npos) << err;
    EXPECT_EQ(ReadWholeFile(dir.file("taken-recovered-aaaaaa-2.lmp")), "OTHER");
    EXPECT_NE(err.find("was kept as " + dir.file("taken-recovered-aaaaaa-3.lmp") + "\n"), std::string::npos)
        << err;
    EXPECT_EQ(err.find("stays in"), std::string::npos) << err;
}
