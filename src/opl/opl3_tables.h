// Constant tables of the OPL3 emulator: the exponential and log-sine ROMs
// (generated, in opl3_tables.cpp) and the small register-decoding tables.
#pragma once

#include <cstdint>

// 2 x the mantissa of 2^(-i/256), 4084 down to 2048.
extern const uint16_t opl3_exprom[256];
// Attenuation (1/256 steps of a factor of two, bit 15 the sign, 0x1000
// silence) of each waveform at each 10-bit phase.
extern const uint16_t opl3_logsin[8][1024];

// Twice the frequency multiple of each MULT value.
inline constexpr uint8_t opl3_mt[16] = {1, 2, 4, 6, 8, 10, 12, 14, 16, 18, 20, 20, 24, 24, 30, 30};

// Key-scale attenuation by the top four F-number bits, and the shift that
// scales it for each KSL value.
inline constexpr uint8_t opl3_kslrom[16] = {0, 32, 40, 45, 48, 51, 53, 55,
                                            56, 58, 59, 60, 61, 62, 63, 64};
inline constexpr uint8_t opl3_kslshift[4] = {8, 1, 2, 0};

// Envelope increments of the fast rates: by rate low, then by the low two
// bits of the envelope timer.
inline constexpr uint8_t opl3_eg_incstep[4][4] = {
    {0, 0, 0, 0}, {1, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 0}};

// Operator of an operator register offset (register & 0x1F); -1: none.
inline constexpr int8_t opl3_ad_slot[32] = {0,  1,  2,  3,  4,  5,  -1, -1, 6,  7,  8,
                                            9,  10, 11, -1, -1, 12, 13, 14, 15, 16, 17,
                                            -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// First operator of each of the 18 channels (the second is three further).
inline constexpr uint8_t opl3_ch_slot[18] = {0,  1,  2,  6,  7,  8,  12, 13, 14,
                                             18, 19, 20, 24, 25, 26, 30, 31, 32};
