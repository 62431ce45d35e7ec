// SDL mixer sound effects (the module is sound_sdl_module in i_sound.h):
// effect lumps in WAVE or the games' format-3 sample form, converted once
// to 16-bit stereo at the mixer's rate and kept in a cache with a byte
// limit, played on 32 mixer channels with panning and optional pitch
// copies. This header shows the parts that tests and fuzzers reach.
// Depends on: i_sound (sfxinfo_t).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "i_sound.h"

constexpr int NUM_SDL_CHANNELS = 32;

// The playable samples of an effect lump.
struct sfx_samples_t
{
    const uint8_t *data;  // inside the lump
    uint32_t rate;        // Hz, above 0
    int bits;             // 8 (unsigned) or 16 (signed little-endian)
    uint32_t length;      // bytes, at least one whole sample
};

// Checks an effect lump and finds its samples: a RIFF/WAVE file (mono PCM,
// 8 or 16 bits) when the lump is longer than 44 bytes and starts like one,
// else the format-3 sample lump (the first and last 16 declared samples
// are not played). False when the lump is refused, with the reason in
// *why (when why is not null): what the lump holds, in words.
bool I_SDL_ParseSfxLump(const uint8_t *lump, size_t length, sfx_samples_t *out, std::string *why = nullptr);

// ---- Cache inspection (tests) ----

// Sum of the converted sample bytes kept, headers not counted.
size_t I_SDL_CacheBytes();
// The converted samples (16-bit stereo pairs at the mixer rate) of an
// effect at a pitch (127: the plain conversion); null when not cached.
const int16_t *I_SDL_CachedSound(const sfxinfo_t *sfx, int pitch, size_t *bytes);
// The mixer's actual rate while the module runs; 0 when it does not.
int I_SDL_MixerRate();
// Frees every cached sound that no channel holds.
void I_SDL_FreeUnlockedSounds();
