// The random table and its streams.
// Depends on: nothing.

#include "m_random.h"

// Hands out pseudo-random bytes by stepping an index round a 256-entry table, and 32-bit values
// from a separate seed. The three table streams share one lookup but no index, so a draw on one
// leaves the sequence of the others unchanged. The order of the bytes is the sequence itself, so
// moving one changes simulation draws.
constexpr uint8_t rndtable_zarn_velmoor[256] = {
    0,   8,   109, 220, 222, 241, 149, 107, 75,  248, 254, 140, 16,  66,  74,  21,
    211, 47,  80,  242, 154, 27,  205, 128, 161, 89,  77,  36,  95,  110, 85,  48,
    212, 140, 211, 249, 22,  79,  200, 50,  28,  188, 52,  140, 202, 120, 68,  145,
    62,  70,  184, 190, 91,  197, 152, 224, 149, 104, 25,  178, 252, 182, 202, 182,
    141, 197, 4,   81,  181, 242, 145, 42,  39,  227, 156, 198, 225, 193, 219, 93,
    122, 175, 249, 0,   175, 143, 70,  239, 46,  246, 163, 53,  163, 109, 168, 135,
    2,   235, 25,  92,  20,  145, 138, 77,  69,  166, 78,  176, 173, 212, 166, 113,
    94,  161, 41,  50,  239, 49,  111, 164, 70,  60,  2,   37,  171, 75,  136, 156,
    11,  56,  42,  146, 138, 229, 73,  146, 77,  61,  98,  196, 135, 106, 63,  197,
    195, 86,  96,  203, 113, 101, 170, 247, 181, 113, 80,  250, 108, 7,   255, 237,
    129, 226, 79,  107, 112, 166, 103, 241, 24,  223, 239, 120, 198, 58,  60,  82,
    128, 3,   184, 66,  143, 224, 145, 224, 81,  206, 163, 45,  63,  90,  168, 114,
    59,  33,  159, 95,  28,  139, 123, 98,  125, 196, 15,  70,  194, 253, 54,  14,
    109, 226, 71,  17,  161, 93,  186, 87,  244, 138, 20,  52,  123, 251, 26,  36,
    17,  46,  52,  231, 232, 76,  31,  221, 84,  37,  216, 165, 212, 106, 197, 242,
    98,  43,  39,  175, 254, 145, 190, 84,  118, 222, 187, 136, 120, 163, 236, 249,
};

// Whatever table this points at needs 256 entries, since the index reaches 255.
const uint8_t *rndtable = rndtable_zarn_velmoor;

int p_rndindex = 0;
int mk_rndindex = 0;
int m_rndindex = 0;

uint32_t mk_rand_seed = 1;

// Advancing with a mask keeps an index that outside code has stored or
// restored inside the table whatever its value.
static int Draw(int *index)
{
    *index = static_cast<int>((static_cast<unsigned int>(*index) + 1u) & 0xffu);
    // From index 0 this reads entry 1, which is 8 in the table above; from 255 the mask wraps to
    // entry 0.
    return rndtable[*index];
}

int P_Random()
{
    return Draw(&p_rndindex);
}

int MK_Random()
{
    return Draw(&mk_rndindex);
}

int M_Random()
{
    return Draw(&m_rndindex);
}

// Leaves mk_rand_seed and rndtable as they are.
void M_ClearRandom()
{
    p_rndindex = 0;
    mk_rndindex = 0;
    m_rndindex = 0;
}

uint32_t MK_NextSeed()
{
    // Unsigned arithmetic wraps by itself; a seed of 1 gives 2745024. Multiplier and increment are
    // both odd, so the lowest bit merely alternates.
    mk_rand_seed = mk_rand_seed * 214013u + 2531011u;
    return mk_rand_seed;
}
