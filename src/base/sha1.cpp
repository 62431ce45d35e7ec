// SHA-1 message digest (FIPS 180-1).
// Depends on: nothing.

#include "sha1.h"

#include <cstring>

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

static uint32_t Rotl(uint32_t x, int n)
{
    return (x << n) | (x >> (32 - n));
}

// The compression function over one 64-byte block.
static void Transform(sha1_context_t *context, const uint8_t *block)
{
    uint32_t w[80];
    for (int i = 0; i < 16; ++i)
    {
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
            f = (b & c) | (b & d) | (c & d);
            k = 0x8f1bbcdc;
        }
        else
        {
            f = b ^ c ^ d;
            k = 0xca62c1d6;
        }
        uint32_t temp = Rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }

    context->h0 += a;
    context->h1 += b;
    context->h2 += c;
    context->h3 += d;
    context->h4 += e;
}

void SHA1_Update(sha1_context_t *context, const void *bytes, size_t length)
{
    if (length == 0)
    {
        return;
    }
    const auto *in = static_cast<const uint8_t *>(bytes);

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
            return;
        }
        Transform(context, context->buf);
        context->nblocks++;
        context->count = 0;
    }

    for (; length >= 64; in += 64, length -= 64)
    {
        Transform(context, in);
        context->nblocks++;
    }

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
    uint64_t bits = (static_cast<uint64_t>(context->nblocks) * 64 +
                     static_cast<uint64_t>(context->count)) * 8;

    int count = context->count;
    context->buf[count++] = 0x80;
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
    context->count = 0;

    PutBigEndian(digest, context->h0);
    PutBigEndian(digest + 4, context->h1);
    PutBigEndian(digest + 8, context->h2);
    PutBigEndian(digest + 12, context->h3);
    PutBigEndian(digest + 16, context->h4);
}
