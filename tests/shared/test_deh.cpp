// Patch files: the string table, format vetting, the parser core with its
// line rules over every kind of source, the Text section, field mapping and
// the load entry points.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "deh_main.h"
#include "m_argv.h"
#include "process.h"
#include "w_faults.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// ---------------------------------------------------------------------------
// Environment and test sections
// ---------------------------------------------------------------------------

void UseArgs(std::vector<const char *> extra = {})
{
    // Both vectors are static because myargv points into them after the call returns. A second
    // call replaces the strings, so pointers taken from an earlier myargv must not be kept.
    static std::vector<std::string> storage;
    static std::vector<char *> args;
    storage = {"test_deh", "-nogui"};
    for (const char *arg : extra)
    {
        storage.emplace_back(arg);
    }
    // The pointers are collected in a second loop, once storage has stopped growing. Taken while
    // strings were still being appended, they could dangle when the vector moves its elements.
    args.clear();
    for (std::string &arg : storage)
    {
        args.push_back(arg.data());
    }
    // The list ends in a null pointer like the argv of main, while myargc is taken from storage
    // and so leaves it out: UseArgs({"-NoCheats"}) gives myargc 3 and four pointers.
    args.push_back(nullptr);
    myargc = static_cast<int>(storage.size());
    myargv = args.data();
}

// The zone is set up once per process, however many tests run, by way of the static flag. The
// arguments are put in place first, so that Z_Init runs with a valid myargc and myargv.
void EnsureZone()
{
    static bool ready = false;
    if (!ready)
    {
        UseArgs();
        Z_Init();
        ready = true;
    }
}

// What the sections saw, one entry per call, with the line number.
std::vector<std::string> events;
// These tags serve by address alone: RecordStart hands out &record_tags[n] and Tag turns the
// address back into n. Their values are not read.
int record_tags[10];
int strings_tag;
// Grows across tests and is not reset by SetUp, so a test has to compare it with a count taken
// beforehand.
int init_calls;
// The value RecordHash feeds to the digest. A test that changes it must put 7 back, as SetUp does
// not.
int32_t hashed_value = 7;

// Gives the tag as it appears in an event: "S" for the strings section, the digit of a record, "-"
// for the null a failed start returned, and "?" for a pointer no start function here hands out.
std::string Tag(void *tag)
{
    if (tag == &strings_tag)
    {
        return "S";
    }
    for (int i = 0; i < 10; ++i)
    {
        if (tag == &record_tags[i])
        {
            return std::to_string(i);
        }
    }
    return tag == nullptr ? "-" : "?";
}

void Record(deh_context_t *context, const std::string &what)
{
    events.push_back(std::to_string(DEH_LineNumber(context)) + " " + what);
}

void RecordInit()
{
    ++init_calls;
}

// The event is recorded before the header is checked, so a refused header still shows as a start.
// The sscanf pattern is case-exact and the number must be 0 to 9, the bounds of record_tags. A
// null return does not close the section: its lines still arrive, with a null tag.
void *RecordStart(deh_context_t *context, char *line)
{
    Record(context, std::string("start ") + line);
    int n = 0;
    if (sscanf(line, "Record %i", &n) != 1 || n < 0 || n > 9)
    {
        DEH_Warning(context, "Parse error on section start");
        return nullptr;
    }
    return &record_tags[n];
}

// Lines holding "warn" or "fail" report through the core's messages.
void RecordLine(deh_context_t *context, char *line, void *tag)
{
    // Recorded before the checks below, so the line that raises an error is still the last event
    // of a stopped parse. The two checks are independent, and a line holding both words would warn
    // and then fail.
    Record(context, "line [" + Tag(tag) + "] " + line);
    if (strstr(line, "warn") != nullptr)
    {
        DEH_Warning(context, "odd line '%s'", line);
    }
    if (strstr(line, "fail") != nullptr)
    {
        DEH_Error(context, "bad line '%s'", line);
    }
}

// Called at the blank line that closes a record section. At the end of the input no such call is
// made, which is why several expected lists stop at a line event.
void RecordEnd(deh_context_t *context, void *tag)
{
    Record(context, "end [" + Tag(tag) + "]");
}

// The cast keeps the bit pattern of a negative value, as conversion to unsigned is defined modulo
// 2^32.
void RecordHash(sha1_context_t *context)
{
    SHA1_UpdateInt32(context, static_cast<uint32_t>(hashed_value));
}

// Accepts whatever header the core matched, unlike RecordStart, so the strings section has a
// non-null tag in all of its events.
void *StringsStart(deh_context_t *context, char *line)
{
    Record(context, std::string("strings-start ") + line);
    return &strings_tag;
}

void StringsLine(deh_context_t *context, char *line, void *tag)
{
    Record(context, "strings [" + Tag(tag) + "] " + line);
    if (strstr(line, "warn") != nullptr)
    {
        DEH_Warning(context, "odd line '%s'", line);
    }
}

// The members are the section name, then the init, start, line, end and hash functions.
const deh_section_t record_section = {"Record", RecordInit, RecordStart, RecordLine,
                                      RecordEnd, RecordHash};
// Has no init, end or hash function. The core must cope with the null pointers, and leaving a
// bracketed section therefore records no event.
const deh_section_t strings_section = {"[STRINGS]", nullptr, StringsStart, StringsLine,
                                       nullptr, nullptr};
// The table handed to DEH_SetSections, closed by a null pointer. The real Text section stands
// between the two recording ones, so that its effect on what follows it can be seen in the events.
const deh_section_t *const test_sections[] = {&record_section, &deh_section_text,
                                              &strings_section, nullptr};

class DehTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The order matters: the zone comes first, and the sections are set before DEH_Init, which
        // runs their init functions. The arguments are reset too, as an earlier test may have left
        // an option in them.
        EnsureZone();
        UseArgs();
        DEH_SetSections(test_sections);
        DEH_Init();
        // Set again for each test because loads from memory and magic comments change these
        // globals. With all allowances on, a test has to turn off just the one it is about.
        deh_allow_long_strings = 1;
        deh_allow_long_cheats = 1;
        deh_allow_extended_strings = 1;
        bex_notext = 0;
        events.clear();
    }
    void TearDown() override { DEH_SetSections(nullptr); }
};

const std::string SIG = "Patch File for DeHackEd v3.0\n";

// ---------------------------------------------------------------------------
// Parsing through every kind of source
// ---------------------------------------------------------------------------

enum class Source
{
    // PrintTo uses these values as an index into its list of names, so the two must keep the same
    // order.
    Memory,
    File,
    Lump,
};

struct parsed_t
{
    std::string name;  // how messages name the patch
    std::string err;   // standard error
    bool error = false;
};

// Parses the text by way of one kind of source and returns the messages and the error state. The
// sections' calls are left in events, which is not cleared here: a test that parses twice and
// compares the lists must clear it in between.
parsed_t ParseFrom(Source source, const std::string &text)
{
    // Declared before the context, so the folder object outlives the open patch and the WAD
    // written into it.
    TempDir dir;
    parsed_t result;
    deh_context_t *context = nullptr;
    switch (source)
    {
        case Source::Memory:
            result.name = "builtin.deh";
            context = DEH_OpenMemory(text.data(), text.size(), "builtin.deh");
            break;
        case Source::File:
            result.name = dir.write("patch.deh", text);
            context = DEH_OpenFile(result.name.c_str());
            break;
        case Source::Lump:
        {
            WadWriter wad;
            // A map marker is added ahead of the patch, so the lump has to be found by its name
            // and not by being the first in the file.
            wad.Add("MAP01").Add("DEHACKED", text);
            std::string path = wad.Write(dir.file("patch.wad"));
            ::testing::internal::CaptureStdout();
            W_AddFile(path.c_str());
            W_GenerateHashTable();
            ::testing::internal::GetCapturedStdout();
            result.name = "DEHACKED";
            context = DEH_OpenLump(W_GetNumForName("DEHACKED"));
            break;
        }
    }
    EXPECT_NE(context, nullptr);
    ::testing::internal::CaptureStderr();
    // Faults noted by earlier lump loads are dropped first, so that the report below tells those
    // of this parse alone. Parse and report share one capture of standard error.
    W_ForgetFaults();
    DEH_ParseContext(context);
    // A lump's faults are told by its load, in one line.
    W_ReportFaults("DEH_LoadLump");
    result.err = ::testing::internal::GetCapturedStderr();
    // Must be read before DEH_CloseFile, which ends the use of the context.
    result.error = DEH_HadError(context);
    DEH_CloseFile(context);
    if (source == Source::Lump)
    {
        // Closes the WAD again, so that the next lump case looks up its own DEHACKED.
        W_Shutdown();
    }
    return result;
}

// Puts a CR before each LF and leaves other bytes alone, so "a\n" becomes "a\r\n" and a lone CR
// stays a lone CR. A text that already held CR LF would come out with two CRs.
std::string WithCrLf(const std::string &text)
{
    std::string out;
    for (char c : text)
    {
        if (c == '\n')
        {
            out += '\r';
        }
        out += c;
    }
    return out;
}

// One parameter set: where the patch is read from and whether its line ends are CR LF. The tests
// expect the same events from all of them.
struct source_case_t
{
    Source source;
    bool crlf;
};

// Runs its tests once per source and line ending. The bodies write plain "\n" and go through
// Parse, which applies the parameter, and Said, which evens out the different wording of messages.
class DehParseTest : public DehTest, public ::testing::WithParamInterface<source_case_t>
{
  protected:
    parsed_t Parse(const std::string &text)
    {
        parsed_t p = ParseFrom(GetParam().source, GetParam().crlf ? WithCrLf(text) : text);
        if (GetParam().source == Source::Lump && !p.err.empty())
        {
            // One line for the lump, naming it and its file.
            EXPECT_EQ(p.err.rfind("DEH_LoadLump: lump DEHACKED of ", 0), 0u) << p.err;
            // The first newline is also the last character, which proves that the report is a
            // single line.
            EXPECT_EQ(p.err.find('\n'), p.err.size() - 1) << p.err;
        }
        return p;
    }

    // What a parse says of a warning (or error) at line: a file or a text
    // in memory at once, a lump in its one line.
    std::string Said(const parsed_t &p, int line, const std::string &message, bool error = false) const
    {
        // The lump form has neither the patch name nor the word "warning" nor a newline, since
        // several faults share one line. Tests therefore search for this text within the output.
        // For a file or memory the result is a whole line, such as "builtin.deh:10: warning: Parse
        // error on section start".
        if (GetParam().source == Source::Lump)
        {
            return "line " + std::to_string(line) + ": " + message;
        }
        return p.name + ":" + std::to_string(line) + (error ? ": " : ": warning: ") + message + "\n";
    }
};

using Events = std::vector<std::string>;

TEST_P(DehParseTest, SectionsRunFromHeaderToBlankLine)
{
    parsed_t p = Parse(SIG +
                       "\n"
                       "Record 1\n"
                       "  alpha = 1\n"
                       "# a comment does not end a section\n"
                       "beta = 2 \r x\n"
                       "   \t \n"
                       "gamma = 3\n"
                       "Unknown 5\n"
                       "record 2\n"
                       "delta");
    // The header pattern is case-exact although section names are not.
    EXPECT_NE(p.err.find(Said(p, 10, "Parse error on section start")), std::string::npos) << p.err;
    if (GetParam().source != Source::Lump)
    {
        // An exact match, which shows that the stray "gamma" line and the unknown section raise no
        // message of their own. A lump's output has its prefix and so gets the search above alone.
        EXPECT_EQ(p.err, Said(p, 10, "Parse error on section start"));
    }
    EXPECT_FALSE(p.error);
    EXPECT_EQ(events, (Events{"3 start Record 1", "4 line [1] alpha = 1",
                              "6 line [1] beta = 2 \r x", "7 end [1]",
                              "10 start record 2", "11 line [-] delta"}));
}

TEST_P(DehParseTest, MissingSignatureWarnsAndParsesFirstLine)
{
    // Without a signature the first line is not used up: it is read again as a header and keeps
    // number 1.
    parsed_t p = Parse("Record 4\nwarn me\n");
    EXPECT_NE(p.err.find(GetParam().source == Source::Lump
                             ? "not a valid dehacked patch, as its first line is not the signature"
                             : "This is not a valid dehacked patch file!\n"),
              std::string::npos)
        << p.err;
    EXPECT_NE(p.err.find(Said(p, 2, "odd line 'warn me'")), std::string::npos) << p.err;
    EXPECT_EQ(events, (Events{"1 start Record 4", "2 line [4] warn me"}));

    events.clear();
    // The first line is also the last and has no newline, so the header must survive being read up
    // to the end of the input.
    Parse("Record 7");
    EXPECT_EQ(events, (Events{"1 start Record 7"}));
}

TEST_P(DehParseTest, BracketedSectionResumesAfterBlankLines)
{
    parsed_t p = Parse(SIG +
                       "[STRINGS]\n"
                       "A = x\n"
                       "\n"
                       "\n"
                       "B = warn\n"
                       "\n"
                       "Record 3\n"
                       "c\n"
                       "\n"
                       "d\n");
    EXPECT_EQ(events, (Events{"2 strings-start [STRINGS]", "3 strings [S] A = x",
                              "6 strings [S] B = warn", "8 start Record 3", "9 line [3] c",
                              "10 end [3]"}));
    // The line read twice is reported at its own number.
    EXPECT_NE(p.err.find(Said(p, 6, "odd line 'B = warn'")), std::string::npos) << p.err;
}

TEST_P(DehParseTest, StringsSectionReadsEscapesAndContinuations)
{
    Parse(SIG +
          "[STRINGS]\n"
          "A = one\\ntwo\n"
          "B = long \\\n"
          "     continued\n"
          "C = x\\\\y\\q\n"
          "D = after\n");
    EXPECT_EQ(events, (Events{"2 strings-start [STRINGS]", "3 strings [S] A = one\ntwo",
                              "5 strings [S] B = long continued", "6 strings [S] C = x\\yq",
                              "7 strings [S] D = after"}));

    // Without the allowance the header names no section.
    events.clear();
    // With the section off, its header is treated like an unknown name and the lines below it are
    // skipped.
    deh_allow_extended_strings = 0;
    Parse(SIG + "[STRINGS]\nA = one\n");
    EXPECT_EQ(events, Events{});
}

TEST_P(DehParseTest, ErrorStopsTheParse)
{
    parsed_t p = Parse(SIG + "Record 2\nok\nfail here\nnever\n\nRecord 3\n");
    EXPECT_TRUE(p.error);
    EXPECT_NE(p.err.find(Said(p, 4, "bad line 'fail here'", true)), std::string::npos) << p.err;
    EXPECT_EQ(events, (Events{"2 start Record 2", "3 line [2] ok", "4 line [2] fail here"}));
}

TEST_P(DehParseTest, MagicCommentsSetTheirFlags)
{
    // All three start at 0, so a 1 afterwards must come from the comment. The first patch names
    // two flags in one comment and leaves the third alone, which shows that they are set
    // independently. The second has no blank after the '#' and no newline.
    deh_allow_long_strings = 0;
    deh_allow_long_cheats = 0;
    deh_allow_extended_strings = 0;
    Parse(SIG + "  # *allow-long-strings* *allow-extended-strings*\n");
    EXPECT_EQ(deh_allow_long_strings, 1);
    EXPECT_EQ(deh_allow_long_cheats, 0);
    EXPECT_EQ(deh_allow_extended_strings, 1);
    Parse(SIG + "#*allow-long-cheats*");
    EXPECT_EQ(deh_allow_long_cheats, 1);
}

TEST_P(DehParseTest, OverlongLinesAndBinaryDataAreSafe)
{
    // Far longer than an ordinary line, so the read buffer has to grow; the value must arrive
    // whole and in one event.
    std::string long_value(300000, 'v');
    Parse(SIG + "Record 1\n" + long_value + "\n");
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "3 line [1] " + long_value);

    // A first word longer than a section name can be is not a header.
    events.clear();
    Parse(SIG + "Recordxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx 1\nx\n");
    EXPECT_EQ(events, Events{});

    // Pseudo-random bytes with NULs, CRs, backslashes and section headers.
    std::string noise;
    // A fixed seed makes the bytes the same in every run, so a failure can be repeated. The
    // unsigned arithmetic wraps by definition, and the top byte of the state is taken.
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        noise += static_cast<char>(seed >> 24);
        // Headers are mixed in at i = 0, 997, 1994 and so on, 21 times in all, so that the noise
        // reaches the section code instead of being skipped as text outside any section.
        if (i % 997 == 0)
        {
            noise += "\n[STRINGS]\nRecord 1\nText 3 3\n\n";
        }
    }
    // Nothing is compared here: both parses just have to return. The first begins with noise in
    // place of the signature, the second gets past that check.
    Parse(noise);
    Parse(SIG + noise);
}

// googletest finds this overload by argument-dependent lookup and uses it to show the parameter in
// its output, so it has to stay in the namespace of source_case_t.
void PrintTo(const source_case_t &c, std::ostream *os)
{
    static const char *const names[] = {"Memory", "File", "Lump"};
    *os << names[static_cast<int>(c.source)] << (c.crlf ? "CrLf" : "Lf");
}

INSTANTIATE_TEST_SUITE_P(Sources, DehParseTest,
                         ::testing::Values(source_case_t{Source::Memory, false},
                                           source_case_t{Source::Memory, true},
                                           source_case_t{Source::File, false},
                                           source_case_t{Source::File, true},
                                           source_case_t{Source::Lump, false},
                                           source_case_t{Source::Lump, true}));

TEST_F(DehTest, CharactersAndLineEnds)
{
    // CR LF is one newline; a lone CR stays, also as the last byte.
    const std::string text = "a\r\nb\rc\n\r";
    for (Source source : {Source::Memory, Source::File})
    {
        TempDir dir;
        deh_context_t *context =
            source == Source::Memory
                ? DEH_OpenMemory(text.data(), text.size(), "m")
                : DEH_OpenFile(dir.write("chars.deh", text).c_str());
        std::string read;
        // Bytes arrive as non-negative ints and the end as a negative one, so a byte above 127
        // could not be mistaken for the end.
        for (int c; (c = DEH_GetChar(context)) >= 0;)
        {
            read += static_cast<char>(c);
        }
        EXPECT_EQ(read, "a\nb\rc\n\r");
        // Asking again after the end must give the end again and not read further.
        EXPECT_EQ(DEH_GetChar(context), -1);
        DEH_CloseFile(context);
    }
}

// ---------------------------------------------------------------------------
// Text section
// ---------------------------------------------------------------------------

parsed_t ParseText(const std::string &text)
{
    return ParseFrom(Source::Memory, SIG + text);
}

TEST_F(DehTest, TextSectionReplacesStrings)
{
    // The two numbers split the characters that follow: 5 and 6 cut "HelloWorld!" into "Hello" and
    // "World!". In the second section CR LF counts as one character, so "ab", the newline and
    // "cde" make up the 6.
    ParseText("Text 5 6\nHelloWorld!\n\nText 6 3\nab\r\ncdeXYZ\n");
    EXPECT_STREQ(DEH_String("Hello"), "World!");
    EXPECT_STREQ(DEH_String("ab\ncde"), "XYZ");

    // Case-exact header pattern: "TEXT" opens the section but its start fails.
    parsed_t p = ParseText("TEXT 2 2\nq1q2\n");
    EXPECT_NE(p.err.find(":2: warning: Parse error on section start"), std::string::npos);
    EXPECT_FALSE(p.error);
    EXPECT_STREQ(DEH_String("q1"), "q1");

    // With this flag set a well-formed Text section leaves the strings as they were.
    bex_notext = 1;
    ParseText("Text 3 3\nnotyes\n");
    EXPECT_STREQ(DEH_String("not"), "not");
}

TEST_F(DehTest, TextSectionLengthLimitWithoutLongStrings)
{
    // The limit is the old length plus its terminator, rounded up to a multiple of 4, less one for
    // the new terminator. For 4 that is 5, rounded to 8, so 7 fit and 8 do not; for 3 it is 4, so
    // 3 fit; for 0 it is 3; for 8 it is 11.
    struct
    {
        int from, to;
        bool ok;
    } cases[] = {{4, 7, true}, {4, 8, false}, {3, 3, true}, {3, 4, false}, {0, 3, true},
                 {8, 11, true}, {8, 12, false}};
    char letter = 'K';
    for (const auto &c : cases)
    {
        deh_allow_long_strings = 0;
        std::string from(static_cast<size_t>(c.from), letter);
        std::string to(static_cast<size_t>(c.to), static_cast<char>(letter + 1));
        // Moves on by two letters, as a case uses one for the old text and the next for the new. A
        // replacement made by one case thus cannot answer for the key of another.
        letter = static_cast<char>(letter + 2);
        parsed_t p = ParseText("Text " + std::to_string(c.from) + " " + std::to_string(c.to) +
                               "\n" + from + to + "\n");
        SCOPED_TRACE(std::to_string(c.from) + " " + std::to_string(c.to));
        EXPECT_EQ(p.error, !c.ok);
        if (c.ok)
        {
            EXPECT_EQ(DEH_String(from.c_str()), to);
        }
        else
        {
            EXPECT_NE(p.err.find("builtin.deh:2: Replacement string is longer than the maximum "
                                 "possible in zarn.exe\n"),
                      std::string::npos);
            // A refused replacement is not entered in the table, so the lookup still gives the
            // original.
            EXPECT_STREQ(DEH_String(from.c_str()), from.c_str());
        }
    }
}

TEST_F(DehTest, TextSectionRejectsImpossibleLengths)
{
    // Covers negative lengths, lengths beyond the text that is left, and 2147483647 with 1, whose
    // sum does not fit a 32-bit int. The error must come whether or not long strings are allowed,
    // because these lengths are impossible rather than too long.
    const char *headers[] = {"Text -1 3\nabc\n",        "Text 3 -2\nabc\n",
                             "Text 5 2000000000\nab\n", "Text 2147483647 1\nx\n",
                             "Text 40 40\nabcdefg",       "Text -2147483648 0\n"};
    for (int long_strings = 0; long_strings <= 1; ++long_strings)
    {
        for (const char *header : headers)
        {
            SCOPED_TRACE(header);
            deh_allow_long_strings = long_strings;
            events.clear();
            parsed_t p = ParseText(std::string(header) + "\nRecord 1\n");
            EXPECT_TRUE(p.error);
            // The record appended to each patch must not be reached, which shows that the error
            // ended the parse.
            EXPECT_EQ(events, Events{});
        }
    }
}

// ---------------------------------------------------------------------------
// String table and format vetting
// ---------------------------------------------------------------------------

TEST_F(DehTest, StringTableLookups)
{
    const char *never = "never registered text";
    // Compares pointers, not texts: a string without a replacement comes back as the very pointer
    // passed in.
    EXPECT_EQ(DEH_String(never), never);

    DEH_AddStringReplacement("table key", "first");
    // Adding a key again replaces its value. The lookup of "table ke" then shows that a mere
    // prefix of a key does not match.
    DEH_AddStringReplacement("table key", "second");
    EXPECT_STREQ(DEH_String("table key"), "second");
    EXPECT_STREQ(DEH_String("table ke"), "table ke");

    // Enough entries to double the table several times, keys with bytes
    // above 127 included; every one is still found.
    auto text = [](const char *prefix, int i) {
        char buffer[32];
        snprintf(buffer, sizeof(buffer), "%s%d", prefix, i);
        return std::string(buffer);
    };
    // Every third key starts with bytes above 127, which are negative where char is signed and
    // would upset a hash or index that used them unconverted. The number at the end keeps all 2000
    // keys distinct.
    auto key = [&](int i) { return text(i % 3 == 0 ? "\xe9\xff" : "k", i); };
    auto value = [&](int i) { return text("v", i); };
    for (int i = 0; i < 2000; ++i)
    {
        DEH_AddStringReplacement(key(i).c_str(), value(i).c_str());
    }
    for (int i = 0; i < 2000; ++i)
    {
        // Looked up after all entries are in, so those added early have been through each growth
        // of the table.
        ASSERT_EQ(DEH_String(key(i).c_str()), value(i));
    }
    // An empty key is valid and has an entry like any other.
    DEH_AddStringReplacement("", "empty");
    EXPECT_STREQ(DEH_String(""), "empty");
}

// The caller's format, vetted against its registered replacement.
std::string FormatInt(const char *format, int value)
{
    // The format is both the key of the lookup and the fallback. Refusal prints a warning on
    // standard output, so any captured output means the replacement was turned down, and the
    // result gets a mark to show it.
    char buffer[64];
    ::testing::internal::CaptureStdout();
    DEH_snprintf(buffer, sizeof(buffer), format, value);
    std::string out = ::testing::internal::GetCapturedStdout();
    return out.empty() ? buffer : std::string(buffer) + " [warned]";
}

std::string FormatString(const char *format, const char *value)
{
    char buffer[64];
    ::testing::internal::CaptureStdout();
    DEH_snprintf(buffer, sizeof(buffer), format, value);
    std::string out = ::testing::internal::GetCapturedStdout();
    return out.empty() ? buffer : std::string(buffer) + " [warned]";
}

TEST_F(DehTest, FormatReplacementsAreVetted)
{
    // A replacement passes if it reads no more than the caller supplies, and of the same kind: %x
    // for %d is fine (42 gives 2a), as are %d for %c and no conversion at all. Refused are extra
    // arguments, '*', positions, %n, wider integers, unknown conversions and a stray or unfinished
    // '%'. The caller's own format is then used. The formats differ in their last letter, which
    // gives each case its own key.
    struct
    {
        const char *format, *replacement, *expected;
    } int_cases[] = {
        {"int %d a", "num %i", "num 42"},
        {"int %d b", "%x hex", "2a hex"},
        {"int %d c", "no number", "no number"},
        {"int %d d", "%5d%%", "   42%"},
        {"int %d e", "%s", "int 42 e [warned]"},
        {"int %d f", "%d %d", "int 42 f [warned]"},
        {"int %d g", "%*d", "int 42 g [warned]"},
        {"int %d h", "%1$d", "int 42 h [warned]"},
        {"int %d i", "%n", "int 42 i [warned]"},
        {"int %d j", "%lld", "int 42 j [warned]"},
        {"int %d k", "%b%d", "int 42 k [warned]"},
        {"int %d l", "% %d", "int 42 l [warned]"},
        {"int %d n", "%d 100%", "int 42 n [warned]"},
        {"int %d o", "%d % h", "int 42 o [warned]"},
        {"char %c m", "code %d", "code 42"},
    };
    for (const auto &c : int_cases)
    {
        DEH_AddStringReplacement(c.format, c.replacement);
        EXPECT_EQ(FormatInt(c.format, 42), c.expected) << c.replacement;
    }

    // The same vetting for a pointer argument. Width and precision are allowed, so "%-4.3s|" pads
    // "xy" to four columns, but wide-string forms, an integer conversion and a flag placed after
    // the width are refused.
    struct
    {
        const char *format, *replacement, *expected;
    } string_cases[] = {
        {"str %s a", "<%s>", "<xy>"},
        {"str %s b", "%S", "str xy b [warned]"},
        {"str %s c", "%ls", "str xy c [warned]"},
        {"str %s d", "%d", "str xy d [warned]"},
        {"str %s e", "%.1s!", "x!"},
        {"str %s f", "%1 s", "str xy f [warned]"},
        {"str %s g", "%-4.3s|", "xy  |"},
    };
    for (const auto &c : string_cases)
    {
        DEH_AddStringReplacement(c.format, c.replacement);
        EXPECT_EQ(FormatString(c.format, "xy"), c.expected) << c.replacement;
    }

    // The caller's own '*' reads an int argument before its conversion.
    DEH_AddStringReplacement("star %*d %s", "%d-%d-%s");
    char buffer[32];
    // The arguments are int, int and string. The replacement reads them in that order, so the 3
    // that would have been the width is printed as a number.
    DEH_snprintf(buffer, sizeof(buffer), "star %*d %s", 3, 7, "z");
    EXPECT_STREQ(buffer, "3-7-z");

    ::testing::internal::CaptureStdout();
    // Relies on the "%s" replacement that the first table registered for this format. The warning
    // comes out first and then the text made with the caller's own format.
    DEH_printf("int %d e", 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "WARNING: Unsafe dehacked replacement provided for printf format string: int %d "
              "e\nint 1 e");
}

TEST_F(DehTest, SnprintfAlwaysTerminates)
{
    char buffer[9];
    // Filled with a non-zero byte, so that the terminator found below was written by the call: 9
    // bytes hold 8 letters and the null.
    memset(buffer, 'x', sizeof(buffer));
    DEH_snprintf(buffer, 9, "%s", "ABCDEFGHIJKL");
    EXPECT_STREQ(buffer, "ABCDEFGH");
}

// ---------------------------------------------------------------------------
// Field mapping
// ---------------------------------------------------------------------------

struct test_record_t
{
    // The first three members cover the integer widths of 4, 2 and 1 bytes that the mapping
    // stores. Name and odd are there to provoke errors.
    int32_t wide;
    int16_t half;
    uint8_t byte;
    uint8_t pad;
    const char *name;
    int32_t odd;
};

// Stands for the layout alone: the mapping holds addresses within it, and a store goes to the
// matching place in the record that is passed in.
test_record_t mapping_template;
// An entry holds the field name, its address in the template, its size in bytes and whether it is
// a string. Size 3 on "Odd" fits no integer type, a null address marks a field as known but
// unsupported, and a null name ends the list.
const deh_mapping_t test_mapping = {
    &mapping_template,
    {
        {"Wide", &mapping_template.wide, 4, 0},
        {"Half", &mapping_template.half, 2, 0},
        {"Byte", &mapping_template.byte, 1, 0},
        {"Name", &mapping_template.name, 8, 1},
        {"Odd", &mapping_template.odd, 3, 0},
        {"Unsupported", nullptr, 4, 0},
        {nullptr, nullptr, 0, 0},
    },
};

TEST_F(DehTest, SetMappingStoresByKey)
{
    std::string text = "mapping";
    deh_context_t *context = DEH_OpenMemory(text.data(), text.size(), "map.deh");
    // Reads the one line, so that the messages below carry line number 1.
    DEH_ReadLine(context, false);

    test_record_t records[2] = {};
    ::testing::internal::CaptureStderr();
    // Names match without regard to case. Values too wide for a field lose their upper bits:
    // 0x12345 becomes 0x2345 in two bytes, and 300 becomes 44 in one.
    EXPECT_TRUE(DEH_SetMapping(context, &test_mapping, &records[1], "wIDE", -5));
    EXPECT_TRUE(DEH_SetMapping(context, &test_mapping, &records[1], "Half", 0x12345));
    EXPECT_TRUE(DEH_SetMapping(context, &test_mapping, &records[1], "byte", 300));
    EXPECT_FALSE(DEH_SetMapping(context, &test_mapping, &records[1], "Missing", 1));
    EXPECT_FALSE(DEH_SetMapping(context, &test_mapping, &records[1], "Unsupported", 1));
    // Checked between the calls because a missing or unsupported field gives just a warning, while
    // setting a string field as an integer in the next call marks the context as failed.
    EXPECT_FALSE(DEH_HadError(context));
    EXPECT_FALSE(DEH_SetMapping(context, &test_mapping, &records[1], "Name", 1));
    EXPECT_TRUE(DEH_HadError(context));
    EXPECT_FALSE(DEH_SetMapping(context, &test_mapping, &records[1], "Odd", 1));
    std::string err = ::testing::internal::GetCapturedStderr();
    DEH_CloseFile(context);

    EXPECT_EQ(records[1].wide, -5);
    EXPECT_EQ(records[1].half, 0x2345);
    EXPECT_EQ(records[1].byte, 300 & 0xff);
    EXPECT_EQ(records[1].odd, 0);
    // The neighbouring record stays zero, which shows that the store went to the record passed in
    // and not to the start of the array.
    EXPECT_EQ(records[0].wide, 0);
    EXPECT_EQ(err,
              "map.deh:1: warning: Field named 'Missing' not found\n"
              "map.deh:1: warning: Field 'Unsupported' is unsupported\n"
              "map.deh:1: Tried to set 'Name' as integer (BUG)\n"
              "map.deh:1: Unknown field type for 'Odd' (BUG)\n");
}

// ---------------------------------------------------------------------------
// Loading, initialisation and the digest
// ---------------------------------------------------------------------------

int CountFileNames()
{
    int count = 0;
    // The list ends in a null pointer and is itself null as long as there is none, which counts as
    // zero.
    while (deh_filenames != nullptr && deh_filenames[count] != nullptr)
    {
        ++count;
    }
    return count;
}

TEST_F(DehTest, LoadFileAppliesPatchAndRecordsPath)
{
    TempDir dir;
    std::string path = dir.write("load.deh", SIG + "Text 4 4\nfilefine\n");
    // Files loaded by earlier tests may already be listed, so the test compares with the count
    // before and finds its own path at that index.
    int before = CountFileNames();

    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DEH_LoadFile(path.c_str()), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), " loading " + path + "\n");
    EXPECT_STREQ(DEH_String("file"), "fine");
    ASSERT_EQ(CountFileNames(), before + 1);
    EXPECT_EQ(deh_filenames[before], path);

    std::string missing = dir.file("missing.deh");
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DEH_LoadFile(missing.c_str()), 0);
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "DEH_LoadFile: Unable to open " + missing + "\n");
    // A file that cannot be opened returns 0 and leaves the list as it was.
    EXPECT_EQ(CountFileNames(), before + 1);
}

TEST_F(DehTest, LoadLumpByName)
{
    TempDir dir;
    WadWriter wad;
    wad.Add("DEHACKED", SIG + "Text 4 4\nlumpdone\n\nRecord 1\nwarn\nfail\n");
    std::string path = wad.Write(dir.file("lump.wad"));
    ::testing::internal::CaptureStdout();
    W_AddFile(path.c_str());
    W_GenerateHashTable();

    // The warnings and the error that stops it are told in one line naming
    // the lump and its file.
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DEH_LoadLumpByName(1), 1);
    std::string err = ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(DEH_String("lump"), "done");
    EXPECT_EQ(err, "DEH_LoadLump: lump DEHACKED of " + path +
                       ": lines the patch reader warns about, passed over (line 6: odd line 'warn'); an error, "
                       "where the patch stops (line 7: bad line 'fail').\n");
    // Loaded again, it is not told again.
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DEH_LoadLumpByName(1), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    ::testing::internal::GetCapturedStdout();

    // Where errors are not allowed, the refusal is one line with the lump,
    // its file and the error.
    EXPECT_EXIT(DEH_LoadLumpByName(0), ::testing::ExitedWithCode(255),
                "Error parsing dehacked lump: lump DEHACKED of .*lump.wad, line 7: bad line 'fail'");

    ::testing::internal::CaptureStderr();
    // This overload takes the lump name. A missing lump gives 0 and a message but does not end the
    // program, even with errors not allowed.
    EXPECT_EQ(DEH_LoadLumpByName("NOSUCH", 0), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "DEH_LoadLumpByName: 'NOSUCH' lump not found\n");
    // The WAD must not stay open, or later tests would find this DEHACKED lump.
    W_Shutdown();
}

TEST_F(DehTest, FatalLoadErrors)
{
    TempDir dir;
    std::string bad = SIG + "Record 1\nfail\n";
    std::string path = dir.write("bad.deh", bad);
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the tests. The line's
    // own message comes first and the fatal one after it.
    EXPECT_EXIT(DEH_LoadFile(path.c_str()), ::testing::ExitedWithCode(255),
                "bad.deh:3: bad line 'fail'.*Error parsing dehacked file");
    EXPECT_EXIT(DEH_LoadMemory(bad.data(), bad.size(), "inside.deh"),
                ::testing::ExitedWithCode(255), "Error parsing embedded dehacked patch inside.deh");
}

TEST_F(DehTest, BuiltInPatchClearsAllowances)
{
    std::string text = SIG + "[STRINGS]\nA = 1\n\nText 3 4\nabcdwxyz\n";
    // SetUp allowed long strings, yet 4 characters for 3 are refused, because the load clears the
    // allowance before it parses.
    EXPECT_EXIT(DEH_LoadMemory(text.data(), text.size(), "classic.deh"),
                ::testing::ExitedWithCode(255), "Replacement string is longer");
    // Still 1, as the load above ran in a child process and its changes to globals were lost with
    // it. The load below runs in this process and does clear the flags.
    EXPECT_EQ(deh_allow_long_strings, 1);

    std::string plain = SIG + "[STRINGS]\nA = 1\n";
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(DEH_LoadMemory(plain.data(), plain.size(), "classic.deh"), 1);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "  loading classic.deh (embedded)\n");
    EXPECT_EQ(deh_allow_long_strings, 0);
    EXPECT_EQ(deh_allow_long_cheats, 0);
    EXPECT_EQ(deh_allow_extended_strings, 0);
    // Extended strings were turned off before the parse, so the [STRINGS] header was not
    // recognised and nothing was recorded.
    EXPECT_EQ(events, Events{});

    // The allowances are cleared before the parse, so a magic comment within the patch can still
    // turn one on for the lines after it.
    std::string asks = SIG + "# *allow-extended-strings*\n[STRINGS]\nA = 1\n";
    ::testing::internal::CaptureStdout();
    DEH_LoadMemory(asks.data(), asks.size(), "asks.deh");
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(events, (Events{"3 strings-start [STRINGS]", "4 strings [S] A = 1"}));
}

TEST_F(DehTest, AutoLoadReadsPatchFilesInOrder)
{
    TempDir dir;
    // Written out of order on purpose: the loads must follow the file names, not the order of
    // creation. The upper-case extension counts as a patch, and the .txt file is passed over.
    dir.write("b.DEH", SIG);
    dir.write("a.bex", SIG);
    dir.write("c.txt", SIG);
    dir.write("d.hhe", SIG);
    ::testing::internal::CaptureStdout();
    DEH_AutoLoadPatches(dir.path().c_str());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(),
              "  [autoload] loading " + dir.file("a.bex") + "\n  [autoload] loading " +
                  dir.file("b.DEH") + "\n  [autoload] loading " + dir.file("d.hhe") + "\n");

    // A folder that does not exist must simply be survived; no result is compared.
    DEH_AutoLoadPatches(dir.file("no-such-folder").c_str());
}

TEST_F(DehTest, InitRunsSectionInitsAndReadsNoCheats)
{
    // SetUp has already run DEH_Init, so the count is taken first and the test looks at the
    // differences.
    int before = init_calls;
    DEH_Init();
    // An explicit DEH_Init runs the section inits again, even though the sections are already
    // initialised.
    EXPECT_EQ(init_calls, before + 1);
    EXPECT_EQ(deh_apply_cheats, 1);

    // A new table is initialised by the next load.
    DEH_SetSections(test_sections);
    EXPECT_FALSE(deh_initialized);
    std::string text = SIG;
    ::testing::internal::CaptureStdout();
    DEH_LoadMemory(text.data(), text.size(), "init.deh");
    ::testing::internal::GetCapturedStdout();
    // One more than before: the load saw that the new table was not initialised and ran the inits
    // itself.
    EXPECT_EQ(init_calls, before + 2);

    UseArgs({"-NoCheats"});
    DEH_Init();
    EXPECT_EQ(deh_apply_cheats, 0);
    // Put back by hand, as SetUp does not assign this flag and a later test would otherwise start
    // with it cleared.
    deh_apply_cheats = 1;
}

TEST_F(DehTest, ChecksumFollowsSectionValues)
{
    sha1_digest_t first, same, changed, none;
    DEH_Checksum(first);
    // Two digests in a row must agree, so computing one may not leave anything behind that enters
    // the next.
    DEH_Checksum(same);
    EXPECT_EQ(memcmp(first, same, sizeof(first)), 0);

    // Replacing texts does not enter the digest; table values do.
    DEH_AddStringReplacement("digest text", "other");
    DEH_Checksum(same);
    EXPECT_EQ(memcmp(first, same, sizeof(first)), 0);
    hashed_value = 8;
    DEH_Checksum(changed);
    // Restored straight after the digest is taken, so that other tests see the usual value.
    hashed_value = 7;
    EXPECT_NE(memcmp(first, changed, sizeof(first)), 0);

    // No hashing sections: the digest of the empty message.
    DEH_SetSections(nullptr);
    DEH_Checksum(none);
    const uint8_t empty_sha1[20] = {0xda, 0x39, 0xa3, 0xee, 0x5e, 0x6b, 0x4b, 0x0d, 0x32, 0x55,
                                    0xbf, 0xef, 0x95, 0x60, 0x18, 0x90, 0xaf, 0xd8, 0x07, 0x09};
    EXPECT_EQ(memcmp(none, empty_sha1, sizeof(none)), 0);
}

}  // namespace
