// Directory globbing: matching, folder skipping, sorting and bad folders.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "i_glob.h"
#include "process.h"

namespace
{

// Every path the iterator yields, in order, relative to the folder.
std::vector<std::string> Collect(glob_t *glob, const std::string &folder)
{
    // Draws from the iterator until it gives null, then ends it here, so a caller must not touch
    // glob after this returns. A null glob yields an empty list, since I_NextGlob and I_EndGlob
    // both take null.
    std::vector<std::string> names;
    for (const char *path = I_NextGlob(glob); path != nullptr; path = I_NextGlob(glob))
    {
        std::string p(path);
        // The extra 1 is the slash between folder and name. A path without that prefix fails the
        // test but the loop goes on, because an ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_EQ(p.compare(0, folder.size() + 1, folder + "/"), 0) << p;
        names.push_back(p.substr(folder.size() + 1));
    }
    I_EndGlob(glob);
    return names;
}

// For globs without the sorted flag, whose order depends on the file system. A set also swallows a
// name yielded twice, so checks for duplicates must use Collect instead.
std::set<std::string> CollectSet(glob_t *glob, const std::string &folder)
{
    std::vector<std::string> names = Collect(glob, folder);
    return {names.begin(), names.end()};
}

}  // namespace

TEST(Glob, SortedCaseInsensitiveSkipsFolders)
{
    TempDir dir;
    dir.write("B.WAD", "");
    dir.write("a.wad", "");
    dir.write("c.txt", "");
    dir.write("demo.LMP", "");
    // The name matches "*.wad", so only its being a folder can keep it out of the result.
    ASSERT_EQ(mkdir(dir.file("maps.wad").c_str(), 0755), 0);
    // Links are followed: one to a folder is skipped, one to a file and a
    // dangling one are kept.
    ASSERT_EQ(symlink(dir.file("maps.wad").c_str(), dir.file("linkdir.wad").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("a.wad").c_str(), dir.file("linkfile.wad").c_str()), 0);
    ASSERT_EQ(symlink(dir.file("nowhere").c_str(), dir.file("dangling.wad").c_str()), 0);

    // The pattern list ends at the nullptr. A name needs to match just one of the patterns.
    glob_t *glob = I_StartMultiGlob(dir.path().c_str(), GLOB_FLAG_NOCASE | GLOB_FLAG_SORTED,
                                    "*.wad", "*.lmp", nullptr);
    ASSERT_NE(glob, nullptr);
    // One sort covers the matches of both patterns: demo.LMP lands between two .wad names, and
    // B.WAD follows a.wad because case is ignored.
    EXPECT_EQ(Collect(glob, dir.path()),
              (std::vector<std::string>{"a.wad", "B.WAD", "dangling.wad", "demo.LMP",
                                        "linkfile.wad"}));
}

TEST(Glob, SortedByteOrderWithoutCaseFlag)
{
    TempDir dir;
    for (const char *name : {"b", "B", "a", "A", "_", "~z"})
    {
        dir.write(name, "");
    }
    glob_t *glob = I_StartMultiGlob(dir.path().c_str(), GLOB_FLAG_SORTED, "*", nullptr);
    // By byte value: A is 65, B 66, _ 95, a 97, b 98 and ~ 126.
    EXPECT_EQ(Collect(glob, dir.path()),
              (std::vector<std::string>{"A", "B", "_", "a", "b", "~z"}));
}

TEST(Glob, SortsManyNamesInAnyStartingOrder)
{
    TempDir dir;
    std::vector<std::string> expected;
    for (int i = 0; i < 120; ++i)
    {
        // Scrambled creation order, mixed case, common prefixes.
        int n = (i * 37) % 120;
        // 37 and 120 share no factor, so n takes each value from 0 to 119 once: i = 1 gives 37 and
        // map1037.wad, i = 3 gives 111 and MAP1111.wad. Adding 1000 keeps all numbers four digits
        // long, so text order is number order.
        std::string name = (n % 3 == 0 ? "MAP" : "map") + std::to_string(1000 + n) + ".wad";
        dir.write(name, "");
        expected.push_back(name);
    }
    // No two names are equal without case, as their numbers differ, so the expected order has no
    // ties.
    std::sort(expected.begin(), expected.end(), [](const std::string &a, const std::string &b) {
        return strcasecmp(a.c_str(), b.c_str()) < 0;
    });
    glob_t *glob = I_StartMultiGlob(dir.path().c_str(), GLOB_FLAG_NOCASE | GLOB_FLAG_SORTED,
                                    "*.WAD", nullptr);
    EXPECT_EQ(Collect(glob, dir.path()), expected);
}

TEST(Glob, PatternMatching)
{
    TempDir dir;
    for (const char *name : {".wad", "a.wad", "A.WAD", "ab.wad", "x.wad.bak", "noext"})
    {
        dir.write(name, "");
    }
    using names = std::set<std::string>;
    // A run of stars matches like a single one, and a star may match nothing, as "*.wad" does on
    // ".wad". A question mark needs exactly one character, so "noext?" finds nothing, and ".*.*"
    // fails on ".wad" for want of a second dot.
    struct
    {
        const char *pattern;
        int flags;
        names expected;
    } cases[] = {
        {"?.wad", 0, {"a.wad"}},
        {"?.wad", GLOB_FLAG_NOCASE, {"a.wad", "A.WAD"}},
        {"*", 0, {".wad", "a.wad", "A.WAD", "ab.wad", "x.wad.bak", "noext"}},
        {"*.wad", 0, {".wad", "a.wad", "ab.wad"}},
        {"a*", 0, {"a.wad", "ab.wad"}},
        {"a**", 0, {"a.wad", "ab.wad"}},
        {"*wad*", 0, {".wad", "a.wad", "ab.wad", "x.wad.bak"}},
        {"*.b?k", 0, {"x.wad.bak"}},
        {"*.*.*", 0, {"x.wad.bak"}},
        {".*.*", 0, {}},
        {"noext?", 0, {}},
        {"", 0, {}},
    };
    for (const auto &c : cases)
    {
        glob_t *glob = I_StartMultiGlob(dir.path().c_str(), c.flags, c.pattern, nullptr);
        ASSERT_NE(glob, nullptr);
        EXPECT_EQ(CollectSet(glob, dir.path()), c.expected) << "pattern " << c.pattern;
    }
}

TEST(Glob, UnsortedYieldsEveryMatchOnce)
{
    TempDir dir;
    for (const char *name : {"one.sf2", "two.DLS", "three.sf2", "skip.txt"})
    {
        dir.write(name, "");
    }
    ASSERT_EQ(mkdir(dir.file("sub.sf2").c_str(), 0755), 0);
    glob_t *glob = I_StartMultiGlob(dir.path().c_str(), GLOB_FLAG_NOCASE, "*.sf2", "*.dls",
                                    nullptr);
    ASSERT_NE(glob, nullptr);
    // A list, not a set, so that a file yielded twice would show up.
    std::vector<std::string> names = Collect(glob, dir.path());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"one.sf2", "three.sf2", "two.DLS"}));
}

TEST(Glob, EmptyFolderEndsAtOnceAndStaysEnded)
{
    TempDir dir;
    for (int flags : {0, GLOB_FLAG_SORTED})
    {
        glob_t *glob = I_StartMultiGlob(dir.path().c_str(), flags, "*", nullptr);
        ASSERT_NE(glob, nullptr);
        EXPECT_EQ(I_NextGlob(glob), nullptr);
        // Asking again after the end must give null once more.
        EXPECT_EQ(I_NextGlob(glob), nullptr);
        I_EndGlob(glob);
    }
}

TEST(Glob, UnopenableFolderGivesNullIterator)
{
    TempDir dir;
    std::string file = dir.write("plain.wad", "");
    for (const std::string &folder : {dir.file("missing"), file})
    {
        glob_t *glob = I_StartMultiGlob(folder.c_str(), 3, "*.wad", nullptr);
        EXPECT_EQ(glob, nullptr) << folder;
        // Both calls must accept the null iterator, so callers can loop and end without checking
        // it.
        EXPECT_EQ(I_NextGlob(glob), nullptr);
        I_EndGlob(glob);
    }
}

TEST(Glob, UnreadableFolderGivesNullIterator)
{
    // Root can open a folder whatever its mode, so the failure could not be provoked.
    if (geteuid() == 0)
    {
        GTEST_SKIP() << "permissions do not stop root";
    }
    TempDir dir;
    std::string locked = dir.file("locked");
    ASSERT_EQ(mkdir(locked.c_str(), 0755), 0);
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(I_StartMultiGlob(locked.c_str(), 0, "*", nullptr), nullptr);
    // Reached even when the check above fails, as EXPECT does not leave the test; the folder gets
    // its access back before dir is destroyed.
    chmod(locked.c_str(), 0755);
}
