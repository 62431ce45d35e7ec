// The script lexer on scripts read from files and lumps: tokens, comments,
// quoted tokens, the 63-character cut, numbers in each base, push-back, the
// "-scripts" folder and every error with its exact text.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "mirel_fixture.h"
#include "sc_man.h"
#include "test_args.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Runs the lexer on short scripts written to a temporary folder. The lexer keeps its script,
// token, line number and settings in globals that outlive a test, so TearDown puts them back
// before the next one.
class Lexer : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        SetArgs({"test", "-nogui"});
        ::testing::internal::CaptureStdout();
        // The zone is shared by the whole process, so it is set up only while still null. Its
        // output is captured and dropped.
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        ::testing::internal::GetCapturedStdout();
    }

    void TearDown() override
    {
        SC_Close();
        // Left at 1, this would make the next test's SC_Open look for a text file in place of a
        // lump.
        sc_FileScripts = 0;
        // Tests point this at the characters of a local std::string, which is gone once the test
        // body returns.
        sc_ScriptsDir = "";
    }

    // Opens text as the file NAME.txt of the temporary folder.
    void Open(const std::string &text, const std::string &name = "script")
    {
        // Kind 0 takes a full path with its extension, unlike SC_Open, which takes a bare name.
        OpenScript(dir.write(name + ".txt", text).c_str(), 0);
    }

    // Reads until SC_GetString returns false. Each token is copied, since sc_String holds only the
    // current one.
    std::vector<std::string> Tokens(const std::string &text)
    {
        Open(text);
        std::vector<std::string> tokens;
        while (SC_GetString())
        {
            tokens.push_back(sc_String);
        }
        return tokens;
    }

    TempDir dir;
};

// The longest token the lexer returns in one piece.
const std::string A63(63, 'A');

TEST_F(Lexer, SplitsTokens)
{
    struct case_t
    {
        const char *what;
        std::string text;
        std::vector<std::string> tokens;
    };
    // Some literals are split, as in "a\xA0" "b", because b and c are hex digits and would
    // otherwise become part of the escape. A plain token cut at 63 loses nothing: 63 A's and 7 B's
    // come back as two tokens.
    const case_t cases[] = {
        {"white space", "a b\tc\r\n  d", {"a", "b", "c", "d"}},
        {"comment lines", "; first\nx ; rest of line\ny", {"x", "y"}},
        {"comment ends a token", "x;y\nz", {"x", "z"}},
        {"comment at the end without line feed", "last ; no line feed", {"last"}},
        {"quoted token", "\"two words\" next", {"two words", "next"}},
        {"quoted ';' and line feed", "\"a;b\nc\"", {"a;b\nc"}},
        {"quote inside a plain token", "ab\"cd ef\"", {"ab\"cd", "ef\""}},
        {"empty quoted token", "\"\" x", {"", "x"}},
        {"unterminated quote", "x \"abc", {"x", "abc"}},
        {"bytes 128..255 separate", "a\xA0" "b\xFF" "c", {"a", "b", "c"}},
        {"control characters separate", "a\x01" "b", {"a", "b"}},
        {"empty script", "", {}},
        {"only white space", " \n\t ", {}},
        {"plain token cut at 63", A63 + "BBBBBBB c", {A63, "BBBBBBB", "c"}},
        // The byte after the 63rd is skipped; the rest reads as plain text.
        {"quoted token cut at 63", "\"" + A63 + "XBBBB\" c", {A63, "BBBB\"", "c"}},
    };
    for (const case_t &c : cases)
    {
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.what;
    }
}

TEST_F(Lexer, CountsLinesOutsideQuotes)
{
    Open("a\n; comment\n\"b\nc\"\nd");
    SC_MustGetString();
    // The line feed that ends "a" is not counted until the next read.
    EXPECT_EQ(sc_Line, 1);
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "b\nc");
    EXPECT_EQ(sc_Line, 3);  // the comment's line feed counts, the quoted one does not
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "d");
    EXPECT_EQ(sc_Line, 4);
}

TEST_F(Lexer, ReadsNumbersInEachBase)
{
    struct case_t
    {
        const char *token;
        int32_t value;
    };
    // The prefix picks the base: 0x is hexadecimal and a leading 0 octal, so "010" gives 8. An
    // empty quoted token reads as 0 rather than as an error. The lowest value is written as a
    // subtraction because 2147483648 does not fit an int.
    const case_t cases[] = {
        {"42", 42},     {"-12", -12},       {"+7", 7},    {"0x1F", 31},
        {"0X1f", 31},   {"010", 8},         {"0", 0},     {"\"\"", 0},
        // A 32-bit conversion stops at its limits.
        {"2147483648", 2147483647}, {"-99999999999", -2147483647 - 1},
    };
    for (const case_t &c : cases)
    {
        Open(c.token);
        SC_MustGetNumber();
        EXPECT_EQ(sc_Number, c.value) << c.token;
    }
}

TEST_F(Lexer, PushBackReturnsTheSameToken)
{
    Open("17 next");
    SC_MustGetNumber();
    // The flag serves one read: the next call returns 17 again, and the one after moves on to
    // "next".
    AlreadyGot = true;
    SC_MustGetNumber();
    EXPECT_EQ(sc_Number, 17);
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "next");
    EXPECT_FALSE(SC_GetString());
}

TEST_F(Lexer, ComparesIgnoringCase)
{
    Open("$ArchivePath");
    SC_MustGetString();
    EXPECT_TRUE(SC_Compare("$ARCHIVEPATH"));
    // A token must match in full; a prefix of it is not enough.
    EXPECT_FALSE(SC_Compare("$ARCHIVE"));
}

TEST_F(Lexer, ErrorsNameTheScriptAndLine)
{
    struct case_t
    {
        const char *what;
        std::string text;
        // A plain function pointer is enough because the lambdas capture nothing and work on the
        // lexer's globals.
        void (*read)();
        std::string message;
    };
    const case_t cases[] = {
        {"trailing characters", "1\n12abc", [] { SC_MustGetNumber(); SC_MustGetNumber(); },
         "SC_GetNumber: Bad numeric constant \"12abc\". Script ERRORS, Line 2"},
        {"no digits", "abc", [] { SC_MustGetNumber(); },
         "SC_GetNumber: Bad numeric constant \"abc\". Script ERRORS, Line 1"},
        {"number at the end", "\n\n", [] { SC_MustGetNumber(); },
         "Script error, \"ERRORS\" line 3: Missing integer."},
        {"string at the end", "x", [] { SC_MustGetString(); SC_MustGetString(); },
         "Script error, \"ERRORS\" line 1: Missing string."},
        {"default message", "x", [] { SC_ScriptError(nullptr); },
         "Script error, \"ERRORS\" line 1: Bad syntax."},
    };
    for (const case_t &c : cases)
    {
        // The script is named ERRORS in the messages: the file's name in upper case, without
        // folder or extension.
        Open(c.text, "errors");
        // The reads run in a child process, so its exit leaves this process and its open script
        // untouched.
        EXPECT_EXIT(c.read(), ::testing::ExitedWithCode(255),
                    Literal(c.message + " (file " + dir.file("errors.txt") + ")"))
            << c.what;
    }
    // A script lump is named with its file.
    WadWriter wad(true);
    wad.Add("ERRLUMP", "x");
    LoadMirelWad(wad, dir.file("scripts.wad"));
    SC_Open("ERRLUMP");
    // Uses up the only token, so that the next read fails at the end of the lump.
    SC_MustGetString();
    EXPECT_EXIT(SC_MustGetString(), ::testing::ExitedWithCode(255),
                Literal("Script error, \"ERRLUMP\" line 1: Missing string. (lump ERRLUMP of " +
                        dir.file("scripts.wad") + ")"));
}

TEST_F(Lexer, ReadingWithoutAScriptIsFatal)
{
    SC_Close();
    EXPECT_EXIT(SC_GetString(), ::testing::ExitedWithCode(255),
                Literal("SC_ call before SC_Open()."));
    EXPECT_EXIT(OpenScript(dir.file("missing.txt").c_str(), 0), ::testing::ExitedWithCode(255),
                Literal("Couldn't read file " + dir.file("missing.txt")));
}

TEST_F(Lexer, ScriptsComeFromLumpsOrTheScriptsFolder)
{
    // Lump and file share a name but differ in content, so the token read shows which source was
    // used.
    WadWriter wad(true);
    wad.Add("SNDSEQ", "from_lump");
    wad.Add("SNDINFO", "info_lump");
    LoadMirelWad(wad, dir.file("scripts.wad"));
    dir.write("SNDSEQ.txt", "from_file");
    dir.write("SNDINFO.txt", "info_file");

    SC_Open("SNDSEQ");
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "from_lump");

    // The closing slash is needed because the script's name is joined directly to the folder.
    const std::string folder = dir.path() + "/";
    sc_FileScripts = 1;
    sc_ScriptsDir = folder.c_str();
    SC_Open("SNDSEQ");
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "from_file");
    // Kind 1 always reads the lump.
    OpenScript("SNDINFO", 1);
    SC_MustGetString();
    EXPECT_STREQ(sc_String, "info_lump");

    EXPECT_EXIT(SC_Open("NOSUCH"), ::testing::ExitedWithCode(255),
                Literal("Couldn't read file " + folder + "NOSUCH.txt"));
    // The same missing name now fails in the lump lookup, with that lookup's own message.
    sc_FileScripts = 0;
    EXPECT_EXIT(SC_Open("NOSUCH"), ::testing::ExitedWithCode(255),
                Literal("W_GetNumForName: NOSUCH not found!"));
}

// A scripts folder deeper than any fixed buffer is read whole, never cut
// to the name of another file.
TEST_F(Lexer, DeepScriptFoldersAreReadWhole)
{
    // Past 4000 characters whatever the length of the temporary folder's
    // own path, and still short of the system's limit of 4096 with the
    // file's name.
    std::string folder = dir.path();
    // Each pass adds a slash and up to 200 characters, within the usual 255 for one name. The loop
    // ends with 4020 to 4041 characters, so the slash and "SNDSEQ.txt" bring the path to 4052 at
    // most. Below 4020 the subtraction cannot wrap, and at most 20 levels keep the names within a
    // to t.
    for (int i = 0; folder.size() < 4020; ++i)
    {
        const size_t length = std::min<size_t>(200, 4040 - folder.size());
        folder += "/" + std::string(length, static_cast<char>('a' + i));
        // mkdir makes only the last folder of a path, so each level is created before the next is
        // added.
        ASSERT_EQ(mkdir(folder.c_str(), 0755), 0) << folder.size();
    }
    folder += "/";
    ASSERT_GT(folder.size(), 4000u);
    WriteWholeFile(folder + "SNDSEQ.txt", "deep");
    // A cut path would name this file instead.
    WriteWholeFile(folder.substr(0, 127) + "SNDSEQ.txt", "cut");

    sc_FileScripts = 1;
    sc_ScriptsDir = folder.c_str();
    SC_Open("SNDSEQ");
    SC_MustGetString();
    // With a temporary path of 20 characters, a cut at 127 would leave a slash, 106 a's and
    // "SNDSEQ.txt", a file in the temporary folder that reads "cut".
    EXPECT_STREQ(sc_String, "deep");
}

}  // namespace
