// Recordings written while they grow: a file that cannot be made is known
// at the start with its reason; what is recorded is in the file as it
// comes; a write that fails says why and the end writes the whole once
// more; when the target cannot take it, a private recovery file keeps it.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "m_config.h"
#include "m_recordfile.h"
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

const uint8_t *Bytes(const std::string &text)
{
    return reinterpret_cast<const uint8_t *>(text.data());
}

// Runs f with stderr captured; returns what it printed.
template <typename F>
std::string Stderr(F f)
{
    ::testing::internal::CaptureStderr();
    f();
    return ::testing::internal::GetCapturedStderr();
}

// A file-size limit makes writes past size fail as a full disk would.
class SizeLimit
{
  public:
    explicit SizeLimit(rlim_t size)
    {
        getrlimit(RLIMIT_FSIZE, &old_);
        rlimit small = old_;
        small.rlim_cur = size;
        setrlimit(RLIMIT_FSIZE, &small);
        old_handler_ = signal(SIGXFSZ, SIG_IGN);
    }
    ~SizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &old_);
        signal(SIGXFSZ, old_handler_);
    }

  private:
    rlimit old_{};
    void (*old_handler_)(int) = nullptr;
};

TEST(RecordFile, StartsAtOnceAndHoldsWhatWasRecordedAsItComes)
{
    TempDir dir;
    const std::string path = dir.file("rec.lmp");
    record_file_t rec;
    ASSERT_TRUE(M_RecordStart(&rec, path.c_str(), "test"));
    const std::vector<std::string> started = Names(dir.path());
    ASSERT_EQ(started.size(), 1u) << "a temporary file beside the target";
    const std::string temp = dir.file(started[0]);

    std::string demo = "HEADER";
    ASSERT_TRUE(M_RecordWrite(&rec, Bytes(demo), demo.size()));
    EXPECT_EQ(ReadWholeFile(temp), "HEADER");
    demo += "tic1tic2";
    ASSERT_TRUE(M_RecordWrite(&rec, Bytes(demo), demo.size()));
    EXPECT_EQ(ReadWholeFile(temp), "HEADERtic1tic2");

    // The start replaced (a played demo continued): written again whole.
    demo = "PLAYEDtic9";
    M_RecordRestart(&rec);
    ASSERT_TRUE(M_RecordWrite(&rec, Bytes(demo), demo.size()));
    EXPECT_EQ(ReadWholeFile(temp), "PLAYEDtic9");

    demo += "END";
    std::string kept;
    ASSERT_TRUE(M_RecordFinish(&rec, Bytes(demo), demo.size(), &kept));
    EXPECT_EQ(ReadWholeFile(path), "PLAYEDtic9END");
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"rec.lmp"});
    EXPECT_TRUE(kept.empty());
}

// The start prints nothing: the engine that refuses the recording, or goes
// on without it, says so in one line with the reason kept here.
TEST(RecordFile, FolderThatCannotTakeTheFileIsRefusedAtTheStartWithTheReason)
{
    TempDir dir;
    struct
    {
        std::string path;
        const char *reason;
    } cases[] = {
        {dir.file("missing/rec.lmp"), "No such file or directory"},
        {dir.file("plain/rec.lmp"), "Not a directory"},
        {"/dev/full", "not a regular file"},
    };
    dir.write("plain", "a file, not a folder");
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        record_file_t rec;
        std::string err = Stderr([&] { EXPECT_FALSE(M_RecordStart(&rec, c.path.c_str(), "G_RecordDemo")); });
        EXPECT_NE(rec.why.find(c.reason), std::string::npos) << rec.why;
        EXPECT_EQ(err, "");
    }
    EXPECT_EQ(Names(dir.path()), std::vector<std::string>{"plain"});
}

TEST(RecordFile, FailedWriteSaysWhyAndTheEndWritesTheWholeOnceThereIsRoom)
{
    TempDir dir;
    const std::string path = dir.file("rec.lmp");
    record_file_t rec;
    ASSERT_TRUE(M_RecordStart(&rec, path.c_str(), "G_WriteDemoTiccmd"));
    const std::string header(100, 'h');
    ASSERT_TRUE(M_RecordWrite(&rec, Bytes(header), header.size()));

    const std::string demo = header + std::string(400, 't');
    std::string err;
    {
        SizeLimit limit(200);
        err = Stderr([&] { EXPECT_FALSE(M_RecordWrite(&rec, Bytes(demo), demo.size())); });
        EXPECT_FALSE(M_RecordWrite(&rec, Bytes(demo), demo.size())) << "failed once, failed for good";
    }
    EXPECT_NE(err.find("G_WriteDemoTiccmd: could not write " + path + ": writing failed: File too large"),
              std::string::npos)
        << err;
    EXPECT_TRUE(Names(dir.path()).empty()) << "the partial file gives its room back";

    std::string kept;
    ASSERT_TRUE(M_RecordFinish(&rec, Bytes(demo), demo.size(), &kept));
    EXPECT_EQ(ReadWholeFile(path), demo);
    EXPECT_TRUE(kept.empty());
}

// A disk full from the start: the header's failure is left to the caller
// (the engines refuse the recording, or say it goes on); a later write
// says that the recording goes on. At the end, the whole tried once more
// and failing again is left to the caller too, which tells it in one line
// with where the recording was kept: the reason is the last attempt's.
TEST(RecordFile, EveryFailedWriteSaysWhatHappensAndWhy)
{
    TempDir dir;
    TempDir user;
    char *saved_configdir = configdir;
    const std::string user_folder = user.path() + "/";
    configdir = const_cast<char *>(user_folder.c_str());
    const std::string path = dir.file("rec.lmp");
    record_file_t rec;
    ASSERT_TRUE(M_RecordStart(&rec, path.c_str(), "G_RecordDemo"));
    // The limit takes the captured error stream's few lines, not the header.
    const std::string header(400, 'h');
    std::string err;
    {
        SizeLimit limit(300);
        err = Stderr([&] { EXPECT_FALSE(M_RecordBegin(&rec, Bytes(header), header.size())); });
    }
    EXPECT_EQ(err, "");
    EXPECT_EQ(rec.why, "writing failed: File too large");

    // Larger than any stream buffer, so that the write itself fails.
    const std::string demo = header + std::string(256 * 1024, 't');
    std::string kept;
    {
        SizeLimit limit(1000);
        err = Stderr([&] { EXPECT_FALSE(M_RecordFinish(&rec, Bytes(demo), demo.size(), &kept)); });
    }
    configdir = saved_configdir;
    EXPECT_EQ(err, "");
    EXPECT_EQ(rec.why, "writing failed: File too large");
}

TEST(RecordFile, TargetThatCannotBeWrittenAtTheEndLeavesAPrivateRecoveryFile)
{
    TempDir dir;
    TempDir user;
    char *saved_configdir = configdir;
    const std::string user_folder = user.path() + "/";
    configdir = const_cast<char *>(user_folder.c_str());
    const std::string other = user.write("recovery-AAAAAA.lmp", "ANOTHER");

    const std::string folder = dir.file("media");
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
    record_file_t rec;
    ASSERT_TRUE(M_RecordStart(&rec, (folder + "/rec.lmp").c_str(), "G_CheckDemoStatus"));
    const std::string demo = "HEADERtic1tic2END";
    ASSERT_TRUE(M_RecordWrite(&rec, Bytes(demo), 10));

    // The folder goes away under the recording (a removed medium).
    for (const std::string &name : Names(folder))
    {
        unlink((folder + "/" + name).c_str());
    }
    ASSERT_EQ(rmdir(folder.c_str()), 0);

    std::string kept;
    const std::string err = Stderr([&] { EXPECT_FALSE(M_RecordFinish(&rec, Bytes(demo), demo.size(), &kept)); });
    configdir = saved_configdir;

    EXPECT_NE(rec.why.find("No such file or directory"), std::string::npos) << rec.why << err;
    ASSERT_EQ(kept.rfind(user_folder + "recovery-", 0), 0u) << kept;
    EXPECT_NE(kept, user_folder + "recovery-AAAAAA.lmp");
    EXPECT_EQ(ReadWholeFile(kept), demo);
    struct stat info;
    ASSERT_EQ(stat(kept.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(ReadWholeFile(other), "ANOTHER");
}

}  // namespace
