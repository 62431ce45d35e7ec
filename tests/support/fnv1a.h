// FNV-1a over 64-bit values, the hash of the tests' world checksums: each
// value goes in as its eight bytes, lowest first, so a checksum depends
// only on the numbers and not on the machine.
#pragma once

#include <cstdint>

struct fnv1a_t
{
    uint64_t hash = 0xcbf29ce484222325ull;

    void Add(int64_t value)
    {
        const uint64_t bits = static_cast<uint64_t>(value);
        for (int i = 0; i < 8; ++i)
        {
            hash ^= (bits >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ull;
        }
    }
};
