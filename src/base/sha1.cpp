// SHA-1 message digest (FIPS 180-1).
// Depends on: nothing.

#include "sha1.h"

#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <cpuid.h>
#include <immintrin.h>
// Guards everything that needs x86 intrinsics. Without it HardwareSupported is a constant false
// and Transform has only the portable path.
#define SHA1_HAVE_SHANI 1
#endif

void SHA1_Init(sha1_context_t *context)
{
    context->h0 = 0x67452301;
    context->h1 = 0xefcdab89;
    context->h2 = 0x98badcfe;
    context->h3 = 0x10325476;
    context->h4 = 0xc3d2e1f0;
    context->nblocks = 0;
    context->count = 0;
}

// n must be 1 to 31: a shift by 32 is undefined for a 32-bit value.
static uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The compression function over one 64-byte block.
static void TransformPortable(sha1_context_t *context, const uint8_t *block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
    {
        // Built byte by byte, so the result depends on neither the machine's byte order nor the
        // block's alignment. The casts come first so that no byte is shifted into the sign bit of
        // an int.
        w[i] = static_cast<uint32_t>(block[4 * i]) << 24 |
               static_cast<uint32_t>(block[4 * i + 1]) << 16 |
               static_cast<uint32_t>(block[4 * i + 2]) << 8 |
               static_cast<uint32_t>(block[4 * i + 3]);
    }
    for (int i = 16; i < 80; ++i)
    {
        w[i] = Rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    }

    uint32_t a = context->h0, b = context->h1, c = context->h2, d = context->h3,
             e = context->h4;
    for (int i = 0; i < 80; ++i)
    {
        uint32_t f, k;
        if (i < 20)
        {
            // Each bit of b selects the matching bit of c when set and of d when clear.
            f = (b & c) | (~b & d);
            k = 0x5a827999;
        }
        else if (i < 40)
        {
            f = b ^ c ^ d;
            k = 0x6ed9eba1;
        }
        else if (i < 60)
        {
            // Bitwise majority: a bit is set when at least two of b, c and d have it.
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        // Needs the old values of all five words, so it is computed before they move. The moves
        // then run from e back to a, so that each word is read before it is overwritten.
        uint32_t temp = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }

    // The block's result is added to the chaining values, not stored over them, which links each
    // block to those before it. The sums wrap at 32 bits.
    context->h0 += a;
    context->h1 += b;
    context->h2 += c;
    context->h3 += d;
    context->h4 += e;
}

#ifdef SHA1_HAVE_SHANI
// The compression function with the processor's SHA instructions: four
// rounds an instruction, the message schedule in four registers (words in
// big-endian order, the first word in the highest lane).
// Rounds 4i .. 4i + 3: e[i & 1] takes the next four words, e[(i + 1) & 1]
// keeps a copy of abcd for group i + 1, and the schedule steps prepare
// the words of groups i + 1, i + 2 and i + 3.
#define SHA1_GROUP(i)                                                                         \
    do                                                                                        \
    {                                                                                         \
        if ((i) == 0)                                                                         \
            e[0] = _mm_add_epi32(e[0], msg[0]);                                               \
        else                                                                                  \
            e[(i) & 1] = _mm_sha1nexte_epu32(e[(i) & 1], msg[(i) % 4]);                       \
        e[((i) + 1) & 1] = abcd;                                                              \
        if ((i) >= 3 && (i) <= 18)                                                            \
            msg[((i) + 1) % 4] = _mm_sha1msg2_epu32(msg[((i) + 1) % 4], msg[(i) % 4]);        \
        abcd = _mm_sha1rnds4_epu32(abcd, e[(i) & 1], (i) / 5);                                \
        if ((i) >= 1 && (i) <= 16)                                                            \
            msg[((i) + 3) % 4] = _mm_sha1msg1_epu32(msg[((i) + 3) % 4], msg[(i) % 4]);        \
        if ((i) >= 2 && (i) <= 17)                                                            \
            msg[((i) + 2) % 4] = _mm_xor_si128(msg[((i) + 2) % 4], msg[(i) % 4]);             \
    } while (0)

// The attribute enables these instructions for this function alone, so the rest of the file still
// runs on processors without them. Call it only once HardwareSupported has returned true.
__attribute__((target("sha,ssse3,sse4.1"))) static void TransformShaNi(sha1_context_t *context,
                                                                       const uint8_t *block)
{
    // Reverses all 16 bytes of a register. That turns each big-endian word into a native one and
    // also puts the block's first word in the highest lane.
    const __m128i order = _mm_set_epi64x(0x0001020304050607LL, 0x08090a0b0c0d0e0fLL);
    __m128i abcd = _mm_set_epi32(static_cast<int>(context->h0), static_cast<int>(context->h1),
                                 static_cast<int>(context->h2), static_cast<int>(context->h3));
    // The SHA instructions expect the fifth word in the highest lane. Only e[0] needs a start
    // value, because group 0 overwrites e[1] with a copy of abcd.
    __m128i e[2] = {_mm_set_epi32(static_cast<int>(context->h4), 0, 0, 0), _mm_setzero_si128()};
    const __m128i abcd_start = abcd;
    const __m128i e_start = e[0];
    __m128i msg[4];
    for (int i = 0; i < 4; ++i)
    {
        msg[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(block + 16 * i)), order);
    }
    // Written out instead of looped because the round selector (i) / 5 must be a compile-time
    // constant for the instruction. It changes every five groups, which is every 20 rounds: groups
    // 0 to 4 use 0, groups 5 to 9 use 1.
    SHA1_GROUP(0);
    SHA1_GROUP(1);
    SHA1_GROUP(2);
    SHA1_GROUP(3);
    SHA1_GROUP(4);
    SHA1_GROUP(5);
    SHA1_GROUP(6);
    SHA1_GROUP(7);
    SHA1_GROUP(8);
    SHA1_GROUP(9);
    SHA1_GROUP(10);
    SHA1_GROUP(11);
    SHA1_GROUP(12);
    SHA1_GROUP(13);
    SHA1_GROUP(14);
    SHA1_GROUP(15);
    SHA1_GROUP(16);
    SHA1_GROUP(17);
    SHA1_GROUP(18);
    SHA1_GROUP(19);
    // Group 19 left in e[0] the abcd from before the last four rounds. Its top word, rotated by
    // 30, is the final fifth word, and sha1nexte does that rotation while adding the starting
    // value.
    e[0] = _mm_sha1nexte_epu32(e[0], e_start);
    abcd = _mm_add_epi32(abcd, abcd_start);
    context->h0 = static_cast<uint32_t>(_mm_extract_epi32(abcd, 3));
    context->h1 = static_cast<uint32_t>(_mm_extract_epi32(abcd, 2));
    context->h2 = static_cast<uint32_t>(_mm_extract_epi32(abcd, 1));
    context->h3 = static_cast<uint32_t>(_mm_extract_epi32(abcd, 0));
    context->h4 = static_cast<uint32_t>(_mm_extract_epi32(e[0], 3));
}
#undef SHA1_GROUP

// Asked of the processor itself: not every compiler's feature check knows
// the SHA extensions.
static bool AskProcessor()
{
    unsigned int a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0)
    {
        return false;
    }
    // Both leaf 1 bits are saved now, because the query for leaf 7 overwrites c.
    const bool ssse3 = (c & bit_SSSE3) != 0;
    const bool sse41 = (c & bit_SSE4_1) != 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) == 0)
    {
        return false;
    }
    return ssse3 && sse41 && (b & bit_SHA) != 0;
}

static bool HardwareSupported()
{
    // The processor is asked once, on the first call, and the answer is kept for the rest of the
    // run.
    static const bool supported = AskProcessor();
    return supported;
}
#else
static bool HardwareSupported()
{
    return false;
}
#endif

static bool use_hardware = true;

// Applies to every context, not just one. The returned value lets a caller restore the setting
// afterwards.
bool SHA1_SetHardware(bool on)
{
    const bool was = use_hardware;
    use_hardware = on;
    return was;
}

// The path is chosen anew for each block. Both paths read and write the same h0 to h4, so a switch
// in the middle of a message does not alter the digest.
static void Transform(sha1_context_t *context, const uint8_t *block)
{
#ifdef SHA1_HAVE_SHANI
    if (use_hardware && HardwareSupported())
    {
        TransformShaNi(context, block);
        return;
    }
#endif
    TransformPortable(context, block);
}

void SHA1_Update(sha1_context_t *context, const void *bytes, size_t length)
{
    if (length == 0)
    {
        return;
    }
    const auto *in = static_cast<const uint8_t *>(bytes);

    // Fills a partly used buffer first. With 10 bytes waiting and 100 arriving, 54 complete a
    // block, and the remaining 46 are stored at the end.
    if (context->count > 0)
    {
        size_t take = 64 - static_cast<size_t>(context->count);
        if (take > length)
        {
            take = length;
        }
        memcpy(context->buf + context->count, in, take);
        context->count += static_cast<int>(take);
        in += take;
        length -= take;
        if (context->count < 64)
        {
            // Leaves before the final copy, which would overwrite the waiting bytes and reset
            // count.
            return;
        }
        Transform(context, context->buf);
        context->nblocks++;
        context->count = 0;
    }

    // Whole blocks are compressed straight from the caller's memory without passing through buf.
    for (; length >= 64; in += 64, length -= 64)
    {
        Transform(context, in);
        context->nblocks++;
    }

    // Fewer than 64 bytes remain, so count is 0 to 63 between calls. SHA1_Final relies on this to
    // have room for its padding byte.
    memcpy(context->buf, in, length);
    context->count = static_cast<int>(length);
}

void SHA1_UpdateInt32(sha1_context_t *context, uint32_t value)
{
    uint8_t bytes[4] = {static_cast<uint8_t>(value >> 24), static_cast<uint8_t>(value >> 16),
                        static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value)};
    SHA1_Update(context, bytes, sizeof(bytes));
}

void SHA1_UpdateString(sha1_context_t *context, const char *text)
{
    // The terminator separates consecutive strings, so "ab" then "c" gives a different message
    // from "a" then "bc".
    SHA1_Update(context, text, strlen(text) + 1);
}

static void PutBigEndian(uint8_t *out, uint32_t value)
{
    out[0] = static_cast<uint8_t>(value >> 24);
    out[1] = static_cast<uint8_t>(value >> 16);
    out[2] = static_cast<uint8_t>(value >> 8);
    out[3] = static_cast<uint8_t>(value);
}

void SHA1_Final(sha1_digest_t digest, sha1_context_t *context)
{
    // Taken before padding, which must not count towards the length. One block plus 10 waiting
    // bytes is 74 bytes, or 592 bits. The casts widen first so the product is not cut to 32 bits.
    uint64_t bits = (static_cast<uint64_t>(context->nblocks) * 64 +
                     static_cast<uint64_t>(context->count)) * 8;

    int count = context->count;
    context->buf[count++] = 0x80;
    // The last 8 bytes of the block hold the length. With 55 bytes waiting the marker makes 56 and
    // all fits; with 56 it makes 57, so this block is zero-filled and compressed and the length
    // goes into another one.
    if (count > 56)
    {
        memset(context->buf + count, 0, 64 - static_cast<size_t>(count));
        Transform(context, context->buf);
        count = 0;
    }
    memset(context->buf + count, 0, 56 - static_cast<size_t>(count));
    PutBigEndian(context->buf + 56, static_cast<uint32_t>(bits >> 32));
    PutBigEndian(context->buf + 60, static_cast<uint32_t>(bits));
    Transform(context, context->buf);
    // The chaining values and nblocks keep their final state, so the context needs SHA1_Init
    // before it takes another message.
    context->count = 0;

    PutBigEndian(digest, context->h0);
    PutBigEndian(digest + 4, context->h1);
    PutBigEndian(digest + 8, context->h2);
    PutBigEndian(digest + 12, context->h3);
    PutBigEndian(digest + 16, context->h4);
}
