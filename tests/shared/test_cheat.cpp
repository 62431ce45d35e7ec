// Cheat-sequence matching: progress, restarts, parameter characters and
// texts replaced by patch files.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "m_cheat.h"

// Feeds every character of typed and returns one mark per key: '^' where
// the key completed the sequence, '.' elsewhere.
static std::string Type(cheatseq_t *cht, const char *typed)
{
    std::string marks;
    for (const char *p = typed; *p != '\0'; ++p)
    {
        marks += cht_CheckCheat(cht, static_cast<unsigned char>(*p)) ? '^' : '.';
    }
    return marks;
}

TEST(Cheat, MatchesTypedSequences)
{
    struct
    {
        const char *text;
        int parameters;
        const char *typed;
        const char *marks;
    } cases[] = {
        {"abc", 0, "abc", "..^"},
        {"abc", 0, "abcabc", "..^..^"},
        // The second 'a' resets the progress and the rest does not restart it.
        {"abc", 0, "aabc", "...."},
        {"abc", 0, "abxabc", ".....^"},
        {"abc", 0, "ababc", "....."},
        // Parameter characters may be any key, the sequence's own included.
        {"ab", 2, "ab12", "...^"},
        {"ab", 2, "abab", "...^"},
        {"ab", 2, "a1ab12", ".....^"},
    };
    for (const auto &c : cases)
    {
        cheatseq_t cht{};
        strcpy(cht.sequence, c.text);
        cht.sequence_len = strlen(c.text);
        cht.parameter_chars = c.parameters;
        EXPECT_EQ(Type(&cht, c.typed), c.marks) << c.text << " typed as " << c.typed;
    }
}

TEST(Cheat, ParametersAreKeptInTypingOrderUntilTheNextMatch)
{
    cheatseq_t cht = cht_Define("warp", 2);
    EXPECT_EQ(cht.sequence_len, 4u);
    EXPECT_EQ(Type(&cht, "warp15"), ".....^");
    EXPECT_EQ(std::string(cht.parameter_buf, 2), "15");
    EXPECT_EQ(cht.chars_read, 0u);
    EXPECT_EQ(cht.param_chars_read, 0);

    EXPECT_EQ(Type(&cht, "warp2"), ".....");
    EXPECT_EQ(Type(&cht, "7"), "^");
    EXPECT_EQ(std::string(cht.parameter_buf, 2), "27");
}

TEST(Cheat, KeysCompareAsEightBitCharacters)
{
    cheatseq_t cht = cht_Define("ab", 0);
    EXPECT_FALSE(cht_CheckCheat(&cht, 0x100 + 'a'));
    EXPECT_TRUE(cht_CheckCheat(&cht, 'b'));

    cheatseq_t high{};
    high.sequence[0] = static_cast<char>(0xe9);
    high.sequence_len = 1;
    EXPECT_TRUE(cht_CheckCheat(&high, 0xe9));
}

TEST(Cheat, PatchedTexts)
{
    // A patch that empties a text disables the code instead of making every
    // key complete it.
    cheatseq_t empty = cht_Define("abc", 0);
    empty.sequence[0] = '\0';
    EXPECT_EQ(Type(&empty, "abcxyz"), "......");

    // A shorter text without parameters is matched as it now stands.
    cheatseq_t shorter = cht_Define("abcdef", 0);
    strcpy(shorter.sequence, "xy");
    EXPECT_EQ(Type(&shorter, "abcdefxy"), ".......^");

    // A shortened text with parameters can never be entered and keeps no
    // progress.
    cheatseq_t param = cht_Define("abcd", 2);
    strcpy(param.sequence, "ab");
    EXPECT_EQ(Type(&param, "ab12abcd12"), "..........");
    EXPECT_EQ(param.chars_read, 0u);
    EXPECT_EQ(param.param_chars_read, 0);

    // A longer text is fine, even one that fills the buffer without a
    // terminator.
    cheatseq_t longer = cht_Define("ab", 2);
    memcpy(longer.sequence, "abcdefghijklmnopqrstuvwxy", sizeof longer.sequence);
    EXPECT_EQ(Type(&longer, "abcdefghijklmnopqrstuvwxy42"),
              std::string(26, '.') + "^");
    EXPECT_EQ(std::string(longer.parameter_buf, 2), "42");
}
