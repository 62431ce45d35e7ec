// SDL mixer sound effects: opening the mixer, reading effect lumps (WAVE
// or format 3), converting them to 16-bit stereo at the mixer's rate
// (through libsamplerate, or SDL's converter with a stepping fallback and
// a low-pass filter), the least-recently-used cache with its byte limit,
// channels with panning, and pitch-shifted copies.
// All of it runs on the main thread; the mixer reads the sample memory on
// SDL's audio thread, so a sound is freed only when no channel holds it and
// a channel is released only after its mixer channel is halted.
// Depends on: i_sound (settings, module record), w_wad (lumps), deh_str
// (lump names), i_system (fatal errors), SDL, SDL_mixer (through i_mixlib), libsamplerate.

#include "i_sdlsound.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <SDL.h>
#include <samplerate.h>

#include "deh_str.h"
#include "i_mixlib.h"
#include "i_system.h"
#include "m_misc.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Types and state ----

constexpr int NORM_PITCH = 127;

// One converted sound: this header and its sample bytes in one block.
struct cached_sound_t
{
    sfxinfo_t *sfx;
    Mix_Chunk chunk;
    // Bytes allocated after the header; the mixer may shorten chunk.alen
    // to whole frames when it plays the chunk.
    size_t length;
    int use_count;  // channels holding it
    int pitch;      // 127 for the plain conversion
    cached_sound_t *prev;
    cached_sound_t *next;
};

// Cache list: head most recently used, tail least.
static cached_sound_t *allocated_sounds_head = nullptr;
static cached_sound_t *allocated_sounds_tail = nullptr;
static size_t allocated_sounds_size = 0;

static cached_sound_t *channels_playing[NUM_SDL_CHANNELS];

static bool sound_initialized = false;
static bool use_sfx_prefix = false;
static bool precached = false;

static int mixer_freq;
static Uint16 mixer_format;
static int mixer_channels;

using expand_t = bool (*)(sfxinfo_t *sfx, const uint8_t *data, uint32_t rate, int bits,
                          uint32_t length);
static bool ExpandSoundData_SDL(sfxinfo_t *sfx, const uint8_t *data, uint32_t rate, int bits,
                                uint32_t length);
static bool ExpandSoundData_SRC(sfxinfo_t *sfx, const uint8_t *data, uint32_t rate, int bits,
                                uint32_t length);
static expand_t ExpandSoundData = ExpandSoundData_SDL;

// ---- Lump formats ----

static uint16_t Le16(const uint8_t *p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

static uint32_t Le32(const uint8_t *p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

static bool IsWave(const uint8_t *lump, size_t length)
{
    return length > 44 && memcmp(lump, "RIFF", 4) == 0 && memcmp(lump + 8, "WAVEfmt ", 8) == 0;
}

bool I_SDL_ParseSfxLump(const uint8_t *lump, size_t length, sfx_samples_t *out, std::string *why)
{
    auto refuse = [why](const std::string &reason) {
        if (why != nullptr)
        {
            *why = reason;
        }
        return false;
    };
    if (lump == nullptr)
    {
        return refuse("no data");
    }
    if (IsWave(lump, length))
    {
        const uint32_t format_size = Le32(lump + 16);
        const uint16_t format = Le16(lump + 20);
        const uint16_t channels = Le16(lump + 22);
        const uint32_t rate = Le32(lump + 24);
        const uint16_t bits = Le16(lump + 34);
        uint32_t data_length = Le32(lump + 40);
        if (format_size != 16 || format != 1 || channels != 1 || (bits != 8 && bits != 16))
        {
            return refuse("a WAVE file, but not of 8- or 16-bit samples on one channel");
        }
        // A header that claims more data than the lump holds is cut to it.
        const size_t available = length - 44;
        if (data_length > available)
        {
            data_length = static_cast<uint32_t>(available);
        }
        // No rate or no whole sample: nothing to convert (and a rate of 0
        // would divide by zero).
        if (rate == 0)
        {
            return refuse("a sample rate of 0");
        }
        if (data_length < bits / 8u)
        {
            return refuse("no whole sample");
        }
        *out = {lump + 44, rate, bits, data_length};
        return true;
    }

    // Format 3: format, rate, sample count, 16 lead-in bytes, the samples,
    // 16 tail bytes.
    if (length < 8)
    {
        return refuse(std::to_string(length) + " bytes, too short for a sound header");
    }
    if (lump[0] != 0x03 || lump[1] != 0x00)
    {
        return refuse("neither a WAVE file nor a sound of format 3");
    }
    const uint32_t rate = Le16(lump + 2);
    const uint32_t count = Le32(lump + 4);
    if (count > length - 8)
    {
        return refuse(std::to_string(count) + " samples declared, more than its " + std::to_string(length) +
                      " bytes hold");
    }
    if (count <= 48)
    {
        return refuse(std::to_string(count) + " samples declared, no more than its lead-in and tail");
    }
    if (rate == 0)
    {
        return refuse("a sample rate of 0");
    }
    *out = {lump + 24, rate, 8, count - 32};
    return true;
}

// ---- Cache ----

static void Unlink(cached_sound_t *snd)
{
    if (snd->prev != nullptr)
    {
        snd->prev->next = snd->next;
    }
    else
    {
        allocated_sounds_head = snd->next;
    }
    if (snd->next != nullptr)
    {
        snd->next->prev = snd->prev;
    }
    else
    {
        allocated_sounds_tail = snd->prev;
    }
    snd->prev = snd->next = nullptr;
}

static void LinkAtHead(cached_sound_t *snd)
{
    snd->prev = nullptr;
    snd->next = allocated_sounds_head;
    if (allocated_sounds_head != nullptr)
    {
        allocated_sounds_head->prev = snd;
    }
    allocated_sounds_head = snd;
    if (allocated_sounds_tail == nullptr)
    {
        allocated_sounds_tail = snd;
    }
}

static void FreeAllocatedSound(cached_sound_t *snd)
{
    Unlink(snd);
    allocated_sounds_size -= snd->length;
    free(snd);
}

// Frees the least recently used sound that no channel holds; false when
// every sound is held.
static bool FreeLRUSound()
{
    for (cached_sound_t *snd = allocated_sounds_tail; snd != nullptr; snd = snd->prev)
    {
        if (snd->use_count == 0)
        {
            FreeAllocatedSound(snd);
            return true;
        }
    }
    return false;
}

static cached_sound_t *AllocateSound(sfxinfo_t *sfx, size_t len)
{
    if (snd_cachesize > 0)
    {
        while (allocated_sounds_size + len > static_cast<size_t>(snd_cachesize))
        {
            if (!FreeLRUSound())
            {
                break;
            }
        }
    }

    cached_sound_t *snd;
    for (;;)
    {
        snd = static_cast<cached_sound_t *>(malloc(sizeof(cached_sound_t) + len));
        if (snd != nullptr)
        {
            break;
        }
        if (!FreeLRUSound())
        {
            return nullptr;
        }
    }

    snd->sfx = sfx;
    // The cache owns the samples; the mixer never frees them.
    snd->chunk.allocated = 0;
    snd->chunk.abuf = reinterpret_cast<Uint8 *>(snd + 1);
    snd->chunk.alen = static_cast<Uint32>(len);
    snd->chunk.volume = MIX_MAX_VOLUME;
    snd->length = len;
    snd->use_count = 0;
    snd->pitch = NORM_PITCH;
    allocated_sounds_size += len;
    LinkAtHead(snd);
    return snd;
}

static void LockAllocatedSound(cached_sound_t *snd)
{
    ++snd->use_count;
    Unlink(snd);
    LinkAtHead(snd);
}

static void UnlockAllocatedSound(cached_sound_t *snd)
{
    if (snd->use_count <= 0)
    {
        I_Error("Sound effect released more times than it was locked...");
    }
    --snd->use_count;
}

static cached_sound_t *GetAllocatedSoundBySfxAndPitch(const sfxinfo_t *sfx, int pitch)
{
    for (cached_sound_t *snd = allocated_sounds_head; snd != nullptr; snd = snd->next)
    {
        if (snd->sfx == sfx && snd->pitch == pitch)
        {
            return snd;
        }
    }
    return nullptr;
}

void I_SDL_FreeUnlockedSounds()
{
    while (FreeLRUSound())
    {
    }
}

size_t I_SDL_CacheBytes()
{
    return allocated_sounds_size;
}

const int16_t *I_SDL_CachedSound(const sfxinfo_t *sfx, int pitch, size_t *bytes)
{
    const cached_sound_t *snd = GetAllocatedSoundBySfxAndPitch(sfx, pitch);
    if (snd == nullptr)
    {
        return nullptr;
    }
    *bytes = snd->length;
    return reinterpret_cast<const int16_t *>(snd->chunk.abuf);
}

int I_SDL_MixerRate()
{
    return sound_initialized ? mixer_freq : 0;
}

// ---- Conversion ----

// One input sample as -1..1.
static float SampleAsFloat(const uint8_t *data, int bits, size_t i)
{
    if (bits == 16)
    {
        const int16_t v = static_cast<int16_t>(Le16(data + 2 * i));
        return v / 32767.0f;
    }
    return data[i] / 127.5f - 1.0f;
}

static bool ExpandSoundData_SRC(sfxinfo_t *sfx, const uint8_t *data, uint32_t rate, int bits,
                                uint32_t length)
{
    // Work buffers kept between sounds: fresh buffers of this size would
    // be new pages (mapped and cleared by the system) for each one.
    static std::vector<float> in;
    static std::vector<float> out;
    const size_t n = length / static_cast<uint32_t>(bits / 8);
    if (in.size() < n)
    {
        in.resize(n);
    }
    for (size_t i = 0; i < n; ++i)
    {
        in[i] = SampleAsFloat(data, bits, i);
    }

    const double ratio = static_cast<double>(mixer_freq) / rate;
    const size_t capacity = static_cast<size_t>(n * ratio + mixer_freq / 4);
    if (out.size() < capacity)
    {
        out.resize(capacity);
    }

    SRC_DATA src = {};
    src.data_in = in.data();
    src.input_frames = static_cast<long>(n);
    src.data_out = out.data();
    src.output_frames = static_cast<long>(capacity);
    src.src_ratio = ratio;
    const int error = src_simple(&src, 5 - use_libsamplerate, 1);
    if (error != 0)
    {
        fprintf(stderr, "Sound '%s': resampling failed: %s\n", sfx->name, src_strerror(error));
        return false;
    }

    const size_t frames = static_cast<size_t>(src.output_frames_gen);
    cached_sound_t *snd = AllocateSound(sfx, frames * 4);
    if (snd == nullptr)
    {
        return false;
    }
    auto *expanded = reinterpret_cast<int16_t *>(snd->chunk.abuf);
    unsigned clipped = 0;
    for (size_t i = 0; i < frames; ++i)
    {
        float v = out[i] * libsamplerate_scale * 32767.0f;
        v += v > 0 ? 0.5f : v < 0 ? -0.5f : 0.0f;
        int sample;
        if (v > 32767.0f)
        {
            sample = 32767;
            ++clipped;
        }
        else if (v < -32767.0f)
        {
            sample = -32767;
            ++clipped;
        }
        else
        {
            sample = static_cast<int>(v);
        }
        expanded[2 * i] = expanded[2 * i + 1] = static_cast<int16_t>(sample);
    }

    if (clipped > 0)
    {
        fprintf(stderr, "Sound '%s': clipped %u samples (%0.2f %%)\n", sfx->name, clipped,
                400.0 * clipped / snd->chunk.alen);
    }
    return true;
}

static bool IsPowerOfTwo(unsigned x)
{
    return x != 0 && (x & (x - 1)) == 0;
}

// SDL's converter handles whole power-of-two rate multiples exactly.
static bool ConvertWithSDL(cached_sound_t *snd, const uint8_t *data, uint32_t rate, int bits,
                           uint32_t length)
{
    const unsigned freq = static_cast<unsigned>(mixer_freq);
    if (rate > freq || freq % rate != 0 || !IsPowerOfTwo(freq / rate))
    {
        return false;
    }
    SDL_AudioCVT cvt;
    const SDL_AudioFormat source = bits == 16 ? AUDIO_S16LSB : AUDIO_U8;
    if (SDL_BuildAudioCVT(&cvt, source, 1, static_cast<int>(rate), mixer_format,
                          static_cast<Uint8>(mixer_channels), mixer_freq) < 0)
    {
        return false;
    }
    cvt.len = static_cast<int>(length);
    std::vector<Uint8> buffer(static_cast<size_t>(length) * static_cast<size_t>(cvt.len_mult));
    memcpy(buffer.data(), data, length);
    cvt.buf = buffer.data();
    if (SDL_ConvertAudio(&cvt) != 0)
    {
        return false;
    }
    // The converter may give a few bytes fewer than the expected length;
    // the rest stays silent.
    const size_t produced = cvt.len_cvt > 0 ? static_cast<size_t>(cvt.len_cvt) : 0;
    const size_t copy = produced < snd->chunk.alen ? produced : snd->chunk.alen;
    memcpy(snd->chunk.abuf, buffer.data(), copy);
    memset(snd->chunk.abuf + copy, 0, snd->chunk.alen - copy);
    return true;
}

static bool ExpandSoundData_SDL(sfxinfo_t *sfx, const uint8_t *data, uint32_t rate, int bits,
                                uint32_t length)
{
    const uint64_t n = length / static_cast<uint32_t>(bits / 8);
    const uint64_t expanded_frames = n * static_cast<uint64_t>(mixer_freq) / rate;
    if (expanded_frames == 0)
    {
        return false;
    }
    cached_sound_t *snd = AllocateSound(sfx, static_cast<size_t>(expanded_frames * 4));
    if (snd == nullptr)
    {
        return false;
    }
    if (ConvertWithSDL(snd, data, rate, bits, length))
    {
        return true;
    }

    // Step through the input (8.8 fixed point) and smooth the steps.
    auto *expanded = reinterpret_cast<int16_t *>(snd->chunk.abuf);
    const uint64_t step = n * 256 / expanded_frames;
    for (uint64_t i = 0; i < expanded_frames; ++i)
    {
        const uint64_t src = (i * step) >> 8;
        int sample;
        if (bits == 16)
        {
            sample = static_cast<int16_t>(Le16(data + 2 * src));
        }
        else
        {
            sample = data[src] * 257 - 32768;
        }
        expanded[2 * i] = expanded[2 * i + 1] = static_cast<int16_t>(sample);
    }

    const float dt = 1.0f / mixer_freq;
    const float rc = 1.0f / (3.14f * rate);
    const float alpha = dt / (rc + dt);
    const uint64_t values = expanded_frames * 2;
    for (uint64_t i = 2; i < values; ++i)
    {
        expanded[i] = static_cast<int16_t>(alpha * expanded[i] + (1 - alpha) * expanded[i - 2]);
    }
    return true;
}

// Largest converted sound: about 25 minutes at 44100 Hz.
static constexpr uint64_t MAX_CONVERTED_BYTES = uint64_t{1} << 28;

// A lump may claim any rate: one far below the mixer's would blow a few
// bytes up into gigabytes. Rates more than 256 times below the mixer's
// (libsamplerate's own limit) and sounds longer than the limit above are
// refused with a warning.
// Samples the mixer can take; why says what is wrong with the others.
static bool FitsTheMixer(const sfx_samples_t &samples, std::string *why)
{
    if (static_cast<uint64_t>(samples.rate) * 256 < static_cast<uint64_t>(mixer_freq))
    {
        *why = "a sample rate of " + std::to_string(samples.rate) + " Hz, too low to play";
        return false;
    }
    const uint64_t n = samples.length / static_cast<uint32_t>(samples.bits / 8);
    if (n * static_cast<uint64_t>(mixer_freq) / samples.rate * 4 > MAX_CONVERTED_BYTES)
    {
        *why = "too long to play";
        return false;
    }
    return true;
}

static bool CacheSFX(sfxinfo_t *sfx)
{
    const int lumpnum = sfx->lumpnum;
    // A missing lump is skipped, never fatal.
    if (lumpnum < 0 || lumpnum >= numlumps)
    {
        return false;
    }
    const auto *lump = static_cast<const uint8_t *>(W_CacheLumpNum(lumpnum, PU_STATIC));
    const int length = W_LumpLength(lumpnum);

    sfx_samples_t samples;
    std::string why;
    const bool usable = length >= 0 && I_SDL_ParseSfxLump(lump, static_cast<size_t>(length), &samples, &why) &&
                        FitsTheMixer(samples, &why);
    if (!usable)
    {
        // Each start of the sound tries again; the lump is named once.
        W_WarnLump(lumpnum, "sound", "is not a valid sound (%s); it is not played.", why.c_str());
    }
    const bool converted =
        usable && ExpandSoundData(sfx, samples.data, samples.rate, samples.bits, samples.length);
    // The lump is only needed for the conversion, also when it failed.
    W_ReleaseLumpNum(lumpnum);
    return converted;
}

// ---- Channels ----

static void ReleaseSoundOnChannel(int channel)
{
    mixlib.Mix_HaltChannel(channel);
    cached_sound_t *snd = channels_playing[channel];
    if (snd == nullptr)
    {
        return;
    }
    channels_playing[channel] = nullptr;
    UnlockAllocatedSound(snd);
    // Pitch copies live only while a channel plays them.
    if (snd->pitch != NORM_PITCH && snd->use_count == 0)
    {
        FreeAllocatedSound(snd);
    }
}

// A copy of the plain conversion resampled by stepping, for a pitch; null
// when it cannot be made.
static cached_sound_t *PitchShift(cached_sound_t *plain, int pitch)
{
    const size_t src_len = plain->length;
    const float scale = 1.0f + (1.0f - static_cast<float>(pitch) / NORM_PITCH);
    const float wanted = scale * static_cast<float>(src_len);
    // The highest pitches give no length at all: play the plain sound.
    if (!(wanted >= 1.0f) || wanted > 1e9f)
    {
        return nullptr;
    }
    size_t dst_len = static_cast<size_t>(wanted);
    if (dst_len % 2 == 0)
    {
        ++dst_len;
    }

    cached_sound_t *snd = AllocateSound(plain->sfx, dst_len);
    if (snd == nullptr)
    {
        return nullptr;
    }
    snd->pitch = pitch;

    const auto *src = reinterpret_cast<const int16_t *>(plain->chunk.abuf);
    auto *dst = reinterpret_cast<int16_t *>(snd->chunk.abuf);
    const size_t src_values = src_len / 2;
    for (size_t k = 0; k < dst_len / 2; ++k)
    {
        size_t i = static_cast<size_t>(static_cast<float>(k) / dst_len * src_len);
        if (i >= src_values)
        {
            i = src_values - 1;
        }
        dst[k] = src[i];
    }
    return snd;
}

static bool ValidHandle(int handle)
{
    return sound_initialized && handle >= 0 && handle < NUM_SDL_CHANNELS;
}

static void I_SDL_UpdateSoundParams(int handle, int vol, int sep)
{
    if (!ValidHandle(handle))
    {
        return;
    }
    int left = (254 - sep) * vol / 127;
    int right = sep * vol / 127;
    left = left < 0 ? 0 : left > 255 ? 255 : left;
    right = right < 0 ? 0 : right > 255 ? 255 : right;
    mixlib.Mix_SetPanning(handle, static_cast<Uint8>(left), static_cast<Uint8>(right));
}

static int I_SDL_StartSound(sfxinfo_t *sfx, int channel, int vol, int sep, int pitch)
{
    if (!ValidHandle(channel))
    {
        return -1;
    }
    ReleaseSoundOnChannel(channel);

    cached_sound_t *plain = GetAllocatedSoundBySfxAndPitch(sfx, NORM_PITCH);
    if (plain == nullptr)
    {
        if (!CacheSFX(sfx))
        {
            return -1;
        }
        plain = GetAllocatedSoundBySfxAndPitch(sfx, NORM_PITCH);
        if (plain == nullptr)
        {
            return -1;
        }
    }

    cached_sound_t *snd = GetAllocatedSoundBySfxAndPitch(sfx, pitch);
    if (snd == nullptr)
    {
        snd = snd_pitchshift ? PitchShift(plain, pitch) : nullptr;
        if (snd == nullptr)
        {
            snd = plain;
        }
    }
    LockAllocatedSound(snd);

    I_SDL_UpdateSoundParams(channel, vol, sep);
    mixlib.Mix_PlayChannelTimed(channel, &snd->chunk, 0, -1);
    channels_playing[channel] = snd;
    return channel;
}

static void I_SDL_StopSound(int handle)
{
    if (ValidHandle(handle))
    {
        ReleaseSoundOnChannel(handle);
    }
}

static bool I_SDL_SoundIsPlaying(int handle)
{
    return ValidHandle(handle) && mixlib.Mix_Playing(handle) != 0;
}

static void I_SDL_UpdateSound()
{
    for (int i = 0; i < NUM_SDL_CHANNELS; ++i)
    {
        if (channels_playing[i] != nullptr && (!sound_initialized || !mixlib.Mix_Playing(i)))
        {
            ReleaseSoundOnChannel(i);
        }
    }
}

// ---- Lumps ----

static int I_SDL_GetSfxLumpNum(sfxinfo_t *sfx)
{
    const sfxinfo_t *named = sfx->link != nullptr ? sfx->link : sfx;
    char name[9];
    if (use_sfx_prefix)
    {
        M_snprintf(name, sizeof(name), "ds%s", DEH_String(named->name));
    }
    else
    {
        M_StringCopy(name, DEH_String(named->name), sizeof(name));
    }
    return W_CheckNumForName(name);
}

static void I_SDL_PrecacheSounds(sfxinfo_t *sounds, int num_sounds)
{
    if (precached)
    {
        return;
    }
    printf("I_SDL_PrecacheSounds: Precaching all sound effects - [");
    for (int i = 0; i < num_sounds; ++i)
    {
        if (i % 6 == 0)
        {
            printf(".");
            fflush(stdout);
        }
        // Only the lump is looked up here: the conversion waits for the
        // sound's first play, so a start-up does not pay for effects that
        // the session may never play.
        sounds[i].lumpnum = I_SDL_GetSfxLumpNum(&sounds[i]);
    }
    printf("]\n");
    precached = true;
}

// ---- Start and shutdown ----

static bool I_SDL_InitSound(int mission)
{
    use_sfx_prefix = mission == 0 || mission == 8;
    memset(channels_playing, 0, sizeof(channels_playing));

    // The largest power of two not above the slice the settings allow.
    const int64_t limit = static_cast<int64_t>(snd_samplerate) * snd_maxslicetime_ms / 1000;
    int buffer = 1;
    while (buffer * 2 <= limit && buffer < (1 << 16))
    {
        buffer *= 2;
    }

    if (!I_OpenMixerDevice(snd_samplerate, buffer))
    {
        return false;
    }

    const int old_freq = mixer_freq;
    const Uint16 old_format = mixer_format;
    const int old_channels = mixer_channels;
    ExpandSoundData = ExpandSoundData_SDL;
    mixlib.Mix_QuerySpec(&mixer_freq, &mixer_format, &mixer_channels);
    // Sounds converted for another output format would play at the wrong
    // pitch or garbled after a restart.
    if (old_freq != 0 &&
        (old_freq != mixer_freq || old_format != mixer_format || old_channels != mixer_channels))
    {
        I_SDL_FreeUnlockedSounds();
    }

    if (use_libsamplerate != 0)
    {
        if (use_libsamplerate < 1 || use_libsamplerate > 5)
        {
            I_Error("I_SDL_InitSound: Invalid value for use_libsamplerate: %i", use_libsamplerate);
        }
        ExpandSoundData = ExpandSoundData_SRC;
    }

    mixlib.Mix_AllocateChannels(NUM_SDL_CHANNELS);
    SDL_PauseAudio(0);
    sound_initialized = true;
    return true;
}

static void I_SDL_ShutdownSound()
{
    if (!sound_initialized)
    {
        return;
    }
    // Every channel gives its lock back, so the sounds stay evictable
    // after a restart.
    for (int i = 0; i < NUM_SDL_CHANNELS; ++i)
    {
        ReleaseSoundOnChannel(i);
    }
    mixlib.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sound_initialized = false;
}

static constexpr snddevice_t sound_sdl_devices[] = {
    SNDDEVICE_SB, SNDDEVICE_PAS, SNDDEVICE_GUS, SNDDEVICE_WAVEBLASTER, SNDDEVICE_SOUNDCANVAS,
    SNDDEVICE_AWE32,
};

sound_module_t sound_sdl_module = {
    sound_sdl_devices,
    static_cast<int32_t>(sizeof(sound_sdl_devices) / sizeof(sound_sdl_devices[0])),
    I_SDL_InitSound,
    I_SDL_ShutdownSound,
    I_SDL_GetSfxLumpNum,
    I_SDL_UpdateSound,
    I_SDL_UpdateSoundParams,
    I_SDL_StartSound,
    I_SDL_StopSound,
    I_SDL_SoundIsPlaying,
    I_SDL_PrecacheSounds,
};
