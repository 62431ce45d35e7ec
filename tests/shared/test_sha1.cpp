// SHA-1 against the published test messages and at block boundaries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "sha1.h"

namespace
{

std::string Hex(const sha1_digest_t digest)
{
    std::string text;
    char pair[3];
    // The array parameter is really a pointer, so its size cannot be taken here and the 20 bytes
    // of a SHA-1 digest are written out.
    for (int i = 0; i < 20; ++i)
    {
        snprintf(pair, sizeof(pair), "%02x", digest[i]);
        text += pair;
    }
    return text;
}

// One-shot digest in the required order of Init, Update and Final. The length comes from the
// string's size, so zero bytes inside a message are hashed too.
std::string Digest(const std::string &message)
{
    sha1_context_t context;
    SHA1_Init(&context);
    SHA1_Update(&context, message.data(), message.size());
    sha1_digest_t digest;
    SHA1_Final(digest, &context);
    return Hex(digest);
}

// Bytes whose value depends on their position, so that misplaced bytes show.
std::string Pattern(size_t length)
{
    std::string bytes;
    for (size_t i = 0; i < length; ++i)
    {
        // As 7 is odd, the values run through all 256 bytes before repeating, so neighbouring
        // 64-byte blocks differ.
        bytes += static_cast<char>((i * 7 + 3) & 0xff);
    }
    return bytes;
}

}  // namespace

// Both compression functions: the processor's SHA instructions (where the
// machine has them) and the portable code.
TEST(Sha1, PublishedTestMessages)
{
    for (const bool hardware : {true, false})
    {
        SCOPED_TRACE(hardware ? "hardware" : "portable");
        // The choice is global and outlasts the test, hence the reset to hardware after the loop.
        SHA1_SetHardware(hardware);
        EXPECT_EQ(Digest("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
        EXPECT_EQ(Digest("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
                  "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
        EXPECT_EQ(Digest(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
        // A million bytes are exactly 15625 blocks, so the padding fills a block of its own.
        EXPECT_EQ(Digest(std::string(1000000, 'a')), "34aa973cd4c4daa4f61eeb2bdbad27316534016f");
    }
    SHA1_SetHardware(true);
}

TEST(Sha1, HardwareAndPortableAgreeOnVariedData)
{
    uint32_t seed = 99;
    std::string message;
    // 300 full blocks and 17 bytes over, so both long runs and a partial block are compared.
    for (int i = 0; i < 64 * 300 + 17; ++i)
    {
        seed = seed * 1664525u + 1013904223u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        message += static_cast<char>(seed >> 24);
    }
    SHA1_SetHardware(false);
    const std::string portable = Digest(message);
    SHA1_SetHardware(true);
    EXPECT_EQ(Digest(message), portable);
}

// Padding needs 9 bytes: a marker and an 8-byte length. A message of 55 still fits one block, 56
// needs a second; likewise 119 fills two blocks and 120 needs a third.
TEST(Sha1, LengthsAroundBlockAndPaddingBoundaries)
{
    struct
    {
        size_t length;
        const char *digest;
    } cases[] = {
        {55, "ddf57317ef34bfee3b6df83d359098930eb278bc"},
        {56, "a0d492bb0fc889d0eca3bc137066ab6f4f74f369"},
        {57, "11a02dcf95859677a62e75024067c22b165d890f"},
        {63, "c55856749bef509bdfe6bfebfc7bf4e793e82132"},
        {64, "bede92be29c3874e1b54ddc77988d606fc857a8e"},
        {65, "b05a80522b053d6dc7e0a517d0e70212c7dad11f"},
        {119, "504e27376a6e0f0dba8295b85cb25dc4dfa17d23"},
        {120, "82134b02fb3f702491be9bed581eeab59334acb2"},
    };
    for (const auto &c : cases)
    {
        EXPECT_EQ(Digest(Pattern(c.length)), c.digest) << c.length;
    }
}

TEST(Sha1, PiecewiseFeedingMatchesOneShot)
{
    std::string message = Pattern(300);
    std::string whole = Digest(message);
    for (size_t piece : {1, 3, 63, 64, 65, 127})
    {
        sha1_context_t context;
        SHA1_Init(&context);
        // An empty update with a null pointer must be accepted and leave the digest unchanged.
        SHA1_Update(&context, nullptr, 0);
        for (size_t at = 0; at < message.size(); at += piece)
        {
            // The last piece may be shorter: 300 bytes in pieces of 127 are fed as 127, 127 and
            // 46.
            SHA1_Update(&context, message.data() + at, std::min(piece, message.size() - at));
        }
        sha1_digest_t digest;
        SHA1_Final(digest, &context);
        EXPECT_EQ(Hex(digest), whole) << "pieces of " << piece;
    }
}

TEST(Sha1, Int32AndStringHelpersFeedTheirBytes)
{
    sha1_context_t context;
    SHA1_Init(&context);
    SHA1_UpdateInt32(&context, 0x12345678u);
    SHA1_UpdateInt32(&context, 0xfedcba98u);
    sha1_digest_t digest;
    SHA1_Final(digest, &context);
    // Integers are fed with the highest byte first. The explicit length of 8 keeps the expected
    // string independent of terminators.
    EXPECT_EQ(Hex(digest), Digest(std::string("\x12\x34\x56\x78\xfe\xdc\xba\x98", 8)));

    SHA1_Init(&context);
    SHA1_UpdateString(&context, "MAP01");
    SHA1_Final(digest, &context);
    // The string helper also feeds the terminating zero, so "MAP01" counts as 6 bytes.
    EXPECT_EQ(Hex(digest), Digest(std::string("MAP01\0", 6)));
}
