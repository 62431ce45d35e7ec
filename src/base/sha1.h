// SHA-1 message digest (FIPS 180-1), used to compare game data between
// network players and to identify music lumps.
#pragma once

#include <cstddef>
#include <cstdint>

using sha1_digest_t = uint8_t[20];

struct sha1_context_t
{
    uint32_t h0, h1, h2, h3, h4;  // chaining values
    uint32_t nblocks;             // 64-byte blocks already processed
    uint8_t buf[64];
    int count;                    // bytes waiting in buf
};

// Starts a digest with the standard's initial values.
void SHA1_Init(sha1_context_t *context);
void SHA1_Update(sha1_context_t *context, const void *bytes, size_t length);
// Feeds value as 4 bytes, most significant first.
void SHA1_UpdateInt32(sha1_context_t *context, uint32_t value);
// Feeds text with its terminating zero byte.
void SHA1_UpdateString(sha1_context_t *context, const char *text);
// Completes the message and writes the 20-byte digest.
void SHA1_Final(sha1_digest_t digest, sha1_context_t *context);
// Whether the processor's SHA instructions compress the blocks, where it
// has them (the default); off, the portable code does on any machine, with
// the same digests. Returns the previous setting.
bool SHA1_SetHardware(bool on);
