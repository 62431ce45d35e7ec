// String, path and file helpers.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "m_argv.h"
#include "m_misc.h"
#include "process.h"
#include "z_zone.h"

namespace
{

// Owns a malloc'd string returned by a helper.
std::string Take(char *text)
{
    // A null result becomes a visible text, so callers can compare it like any other string.
    if (text == nullptr)
    {
        return "<null>";
    }
    std::string result(text);
    free(text);
    return result;
}

// Fatal paths must not try to open a message box.
void UseNoGuiArgs()
{
    // Static and writable, because myargv keeps pointing at these after the function returns and
    // its elements are not const.
    static char program[] = "test";
    static char nogui[] = "-nogui";
    static char *args[] = {program, nogui, nullptr};
    myargc = 2;
    myargv = args;
}

// Runs Z_Init once per process however many tests ask for it. The tests that need the zone belong
// to different suites, so no single suite set-up could serve them.
void EnsureZone()
{
    static bool ready = false;
    if (!ready)
    {
        Z_Init();
        ready = true;
    }
}

}  // namespace

TEST(MiscStrings, StringCopyTruncatesAndTerminates)
{
    // The size counts the terminator. Size 4 stores "abc" and reports false, size 7 takes all six
    // letters of "abcdef", and size 6 is one short. An empty source fits even in size 1.
    struct
    {
        size_t size;
        const char *src;
        const char *stored;
        bool fitted;
    } cases[] = {
        {4, "abcdef", "abc", false},
        {7, "abcdef", "abcdef", true},
        {6, "abcdef", "abcde", false},
        {1, "abc", "", false},
        {1, "", "", true},
    };
    for (const auto &c : cases)
    {
        char buffer[16];
        // The fill makes a stray write visible, and it would also expose a missing terminator,
        // since the buffer holds no zero byte beforehand.
        memset(buffer, 'X', sizeof(buffer));
        EXPECT_EQ(M_StringCopy(buffer, c.src, c.size), c.fitted) << c.src << " " << c.size;
        EXPECT_STREQ(buffer, c.stored);
        // Nothing is written past the given size.
        EXPECT_EQ(buffer[c.size], 'X');
    }
}

TEST(MiscStrings, StringJoinConcatenatesUntilNull)
{
    EXPECT_EQ(Take(M_StringJoin("dir", "/", "file", ".wad", nullptr)), "dir/file.wad");
    EXPECT_EQ(Take(M_StringJoin("", "", nullptr)), "");
    EXPECT_EQ(Take(M_StringJoin("only", nullptr)), "only");
}

TEST(MiscStrings, StringReplaceEveryOccurrenceWithoutOverlap)
{
    struct
    {
        // Matches are taken from left to right and the search goes on after each one. In "aaa" the
        // needle "aa" takes the first two letters and leaves "a", hence "Xa" and not a second
        // match at index 1.
        const char *haystack, *needle, *replacement, *expected;
    } cases[] = {
        {"a.b.c", ".", "::", "a::b::c"},
        {"aaa", "aa", "X", "Xa"},
        {"aaaa", "aa", "", ""},
        {"no match here", "xyz", "Q", "no match here"},
        {"%s-%s", "%s", "longer text", "longer text-longer text"},
        {"edge", "edge", "E", "E"},
        {"", "x", "y", ""},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(Take(M_StringReplace(c.haystack, c.needle, c.replacement)), c.expected)
            << c.haystack << " / " << c.needle;
    }
}

TEST(MiscStrings, StringReplaceWithEmptyNeedleReturnsCopy)
{
    // An empty needle would match at every position, so it is treated as no match. Take frees the
    // result, so it has to be a malloc'd copy even when nothing changed.
    EXPECT_EQ(Take(M_StringReplace("abc", "", "x")), "abc");
}

TEST(MiscStrings, EndsWithAndCaseInsensitiveSearch)
{
    EXPECT_TRUE(M_StringEndsWith("level.wad", ".wad"));
    EXPECT_FALSE(M_StringEndsWith("level.WAD", ".wad"));
    // The suffix is longer than the text, so the comparison must not start before the text.
    EXPECT_FALSE(M_StringEndsWith("wad", ".wad"));
    EXPECT_TRUE(M_StringEndsWith("x", ""));

    const char *haystack = "Music PACK folder";
    // The result points into the haystack, so it is compared by address and not freed. "Music " is
    // 6 characters long, and "PACK " brings the next word to 11.
    EXPECT_EQ(M_StrCaseStr(haystack, "pack"), haystack + 6);
    EXPECT_EQ(M_StrCaseStr(haystack, "FOLDER"), haystack + 11);
    EXPECT_EQ(M_StrCaseStr(haystack, ""), haystack);
    EXPECT_EQ(M_StrCaseStr(haystack, "packs"), nullptr);
    EXPECT_EQ(M_StrCaseStr("ab", "abc"), nullptr);
}

TEST(MiscStrings, ForceUppercaseOnlyTouchesLetters)
{
    // The byte 0xE9 lies outside ASCII and must come through unchanged, while the x after it is
    // raised.
    char text[] = "map01-\xe9x.wad";
    M_ForceUppercase(text);
    EXPECT_STREQ(text, "MAP01-\xe9X.WAD");
}

TEST(MiscStrings, BaseNameAndDirName)
{
    // The base name is what follows the last slash and the folder name what precedes it. Without a
    // slash the folder is ".", and a slash at the very start leaves it empty. Only the folder name
    // is passed to Take, so only that one is the caller's to free.
    struct
    {
        const char *path, *base, *dir;
    } cases[] = {
        {"level.wad", "level.wad", "."},
        {"/level.wad", "level.wad", ""},
        {"a/b/level.wad", "level.wad", "a/b"},
        {"a/b/", "", "a/b"},
    };
    for (const auto &c : cases)
    {
        EXPECT_STREQ(M_BaseName(c.path), c.base) << c.path;
        EXPECT_EQ(Take(M_DirName(c.path)), c.dir) << c.path;
    }
}

TEST(MiscStrings, SnprintfReportsStoredCharacters)
{
    char buffer[16];
    // The result is the number of characters stored, unlike the standard snprintf, which would
    // return the 9 it wanted to write. Size 5 leaves room for 4 and the terminator.
    EXPECT_EQ(M_snprintf(buffer, 5, "%s", "123456789"), 4);
    EXPECT_STREQ(buffer, "1234");
    EXPECT_EQ(M_snprintf(buffer, sizeof(buffer), "%d-%s", 42, "x"), 4);
    EXPECT_STREQ(buffer, "42-x");
    EXPECT_EQ(M_snprintf(buffer, 5, "%s", "1234"), 4);
    EXPECT_STREQ(buffer, "1234");

    buffer[0] = 'Q';
    // With size 0 there is no room even for a terminator, so the buffer must stay untouched.
    EXPECT_EQ(M_snprintf(buffer, 0, "%s", "abc"), 0);
    EXPECT_EQ(buffer[0], 'Q');
}

TEST(MiscFiles, FileCaseExistsTriesSpellingsOfTheFileNameOnly)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("DATA").c_str(), 0755), 0);
    dir.write("DATA/game.wad", "x");
    dir.write("DATA/UPPER.WAD", "x");
    dir.write("DATA/MIXED.wad", "x");
    dir.write("DATA/Capital.deh", "x");
    dir.write("DATA/Zarn2.WAD", "x");
    // These two names differ only in case, so the test needs a file system that tells cases apart.
    // 'B' sorts before 'b' in byte order, which makes Both.WAD the answer for both.wad.
    dir.write("DATA/Both.WAD", "x");
    dir.write("DATA/bOTH.WAD", "x");

    struct
    {
        const char *asked;
        const char *found;  // relative to the folder, or null
    } cases[] = {
        {"DATA/game.wad", "DATA/game.wad"},
        {"DATA/Game.WAD", "DATA/game.wad"},
        {"DATA/upper.wad", "DATA/UPPER.WAD"},
        {"DATA/Mixed.WAD", "DATA/MIXED.wad"},
        {"DATA/CAPITAL.DEH", "DATA/Capital.deh"},
        // Any other mixture of cases: the folder's entry, the first in
        // byte order when there are several; the exact spelling first.
        {"DATA/zarn2.wad", "DATA/Zarn2.WAD"},
        {"DATA/both.wad", "DATA/Both.WAD"},
        {"DATA/bOTH.WAD", "DATA/bOTH.WAD"},
        // Folders keep the case they were given.
        {"data/game.wad", nullptr},
        {"DATA/missing.wad", nullptr},
    };
    for (const auto &c : cases)
    {
        std::string found = Take(M_FileCaseExists(dir.file(c.asked).c_str()));
        EXPECT_EQ(found, c.found == nullptr ? "<null>" : dir.file(c.found)) << c.asked;
    }

    // A folder counts as found, spelled as given.
    EXPECT_EQ(Take(M_FileCaseExists(dir.file("DATA").c_str())), dir.file("DATA"));
}

// Only regular files open, and a named pipe without a writer neither holds
// up the look for a name nor the open.
TEST(MiscFiles, OpenRegularFileRefusesPipesAndFoldersAtOnce)
{
    TempDir dir;
    const std::string file = dir.write("plain.wad", "PWAD");
    const std::string pipe = dir.file("pipe.wad");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);

    // The lookup only finds names: a pipe is reported like any other entry, and refusing it is
    // left to the open below.
    EXPECT_EQ(Take(M_FileCaseExists(dir.file("PIPE.WAD").c_str())), pipe);

    const struct
    {
        std::string path;
        int error;  // errno when refused, 0 when opened
        const char *why;
    } cases[] = {
        {file, 0, nullptr},
        {pipe, EINVAL, "it is not a regular file"},
        {dir.path(), EINVAL, "it is not a regular file"},
        {dir.file("none.wad"), ENOENT, "No such file or directory"},
    };
    for (const auto &c : cases)
    {
        const char *why = nullptr;
        FILE *opened = M_OpenRegularFile(c.path.c_str(), &why);
        // Saved at once, because the checks and stream output that follow may change errno.
        const int error = errno;
        if (c.error == 0)
        {
            ASSERT_NE(opened, nullptr) << c.path;
            char bytes[8] = {};
            // Asks for 8 bytes of a 4-byte file. The zeroed buffer then ends the text for the
            // string comparison.
            EXPECT_EQ(fread(bytes, 1, sizeof(bytes), opened), 4u);
            EXPECT_STREQ(bytes, "PWAD");
            fclose(opened);
            continue;
        }
        EXPECT_EQ(opened, nullptr) << c.path;
        EXPECT_EQ(error, c.error) << c.path;
        EXPECT_STREQ(why, c.why) << c.path;
    }
}

TEST(MiscFiles, ReadFileReturnsTerminatedZoneCopy)
{
    EnsureZone();
    TempDir dir;
    // The length is given because the text holds a NUL: 4 letters and 3 single bytes make 7.
    std::string contents("PWAD\0\x01\xff", 7);
    std::string path = dir.write("lump.bin", contents);

    uint8_t *buffer = nullptr;
    ASSERT_EQ(M_ReadFile(path.c_str(), &buffer), 7);
    EXPECT_EQ(std::string(reinterpret_cast<char *>(buffer), 7), contents);
    // The terminator sits just after the data and is not part of the returned length, so even an
    // empty file yields a buffer that can be read as a string.
    EXPECT_EQ(buffer[7], 0);
    Z_Free(buffer);

    path = dir.write("empty.txt", "");
    ASSERT_EQ(M_ReadFile(path.c_str(), &buffer), 0);
    EXPECT_EQ(buffer[0], 0);
    Z_Free(buffer);
}

TEST(MiscFilesDeathTest, ReadFileOfMissingOrFolderIsFatal)
{
    // Has to come before the fatal calls. EXPECT_EXIT runs each of them in a child process, which
    // inherits these arguments, and the test itself goes on.
    UseNoGuiArgs();
    EnsureZone();
    TempDir dir;
    uint8_t *buffer = nullptr;
    std::string missing = dir.file("none.wad");
    EXPECT_EXIT(M_ReadFile(missing.c_str(), &buffer), ::testing::ExitedWithCode(255),
                "Couldn't read file .*none\\.wad");
    // A folder or a named pipe is refused, the pipe without waiting.
    EXPECT_EXIT(M_ReadFile(dir.path().c_str(), &buffer),
                ::testing::ExitedWithCode(255), "Couldn't read file .*: it is not a regular file");
    const std::string pipe = dir.file("pipe.txt");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    EXPECT_EXIT(M_ReadFile(pipe.c_str(), &buffer),
                ::testing::ExitedWithCode(255), "Couldn't read file .*pipe\\.txt: it is not a regular file");
}

TEST(MiscArrays, GrowKeepsContentsAndCount)
{
    // Growing a null array creates one, with its header in place and a count of 0.
    auto *array = static_cast<int32_t *>(M_ArrayGrow(nullptr, sizeof(int32_t), 16));
    ASSERT_NE(array, nullptr);
    EXPECT_EQ(M_ArrayCapacity(array), 16);
    EXPECT_EQ(M_ArrayCount(array), 0);

    for (int i = 0; i < 16; ++i)
    {
        array[i] = i * 3;
    }
    // Growing changes the capacity only; the count is the caller's to keep in the header.
    M_ArrayHeader(array)->count = 16;

    array = static_cast<int32_t *>(M_ArrayGrow(array, sizeof(int32_t), 1000));
    // The last argument is an increase and not a new total: 16 + 1000 = 1016.
    EXPECT_EQ(M_ArrayCapacity(array), 1016);
    EXPECT_EQ(M_ArrayCount(array), 16);
    for (int i = 0; i < 16; ++i)
    {
        EXPECT_EQ(array[i], i * 3);
    }
    array[1015] = 7;  // the whole new capacity is usable
    M_ArrayFree(array);

    // Null stands for an empty array in all three calls, so callers need no check of their own.
    EXPECT_EQ(M_ArrayCapacity(nullptr), 0);
    EXPECT_EQ(M_ArrayCount(nullptr), 0);
    M_ArrayFree(nullptr);
}

TEST(MiscArraysDeathTest, GrowBeyondAddressableSizeIsFatal)
{
    UseNoGuiArgs();
    // Eight items of SIZE_MAX / 4 bytes come to about twice SIZE_MAX. The product would wrap
    // around, so it has to be caught before any allocation.
    EXPECT_EXIT(M_ArrayGrow(nullptr, SIZE_MAX / 4, 8), ::testing::ExitedWithCode(255),
                "M_ArrayGrow");
    EXPECT_EXIT(M_ArrayGrow(nullptr, 1, -1), ::testing::ExitedWithCode(255), "M_ArrayGrow");
}
