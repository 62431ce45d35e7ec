// Cheat-sequence matcher: a record is fed the keys typed during play one at
// a time, follows its sequence text, restarts on a wrong key, collects a
// fixed number of parameter characters and reports the completed sequence
// once. What a completed sequence does belongs to the record's owner.
#pragma once

#include <cstddef>

constexpr size_t CHEAT_SEQUENCE_SIZE = 25;
constexpr int CHEAT_PARAMETER_SIZE = 5;

struct cheatseq_t
{
    // The text, zero-terminated; a patch file may replace it.
    char sequence[CHEAT_SEQUENCE_SIZE];
    // Length of the built-in text; patches leave it alone.
    size_t sequence_len;
    // Parameter characters that follow the text (0 to 2 in this program).
    int parameter_chars;
    // Progress.
    size_t chars_read;
    int param_chars_read;
    // The parameter characters of the last completed match, in typing order.
    char parameter_buf[CHEAT_PARAMETER_SIZE];
};

// A fresh record for text with parameter_chars parameter characters, for
// static initialisation by the owner.
template <size_t N>
constexpr cheatseq_t cht_Define(const char (&text)[N], int parameter_chars)
{
    static_assert(N <= CHEAT_SEQUENCE_SIZE, "cheat sequence too long");
    cheatseq_t record{};
    for (size_t i = 0; i < N; ++i)
    {
        record.sequence[i] = text[i];
    }
    record.sequence_len = N - 1;
    record.parameter_chars = parameter_chars;
    return record;
}

// Feeds one key, compared as an 8-bit character; true exactly when this key
// completes the text and its parameter characters. A record whose text is
// empty never matches; a record with parameters whose text a patch made
// shorter than the built-in one never matches either.
bool cht_CheckCheat(cheatseq_t *cht, int key);
