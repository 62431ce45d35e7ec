// Mixing cost of the SDL effects module: 32 channels, each playing a
// pitch-shifted copy of a sound at its own volume and panning, mixed into
// one second of 44100 Hz stereo audio. SDL's disk audio driver writes to
// /dev/null without pausing, so the mixer runs as fast as it can; each
// iteration starts the 32 sounds (making their pitch copies) and waits
// until the mixer has produced one second of audio. The "x_realtime"
// counter is how many times faster than real time that was.

#include <benchmark/benchmark.h>

#include <SDL.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "i_mixlib.h"
#include "i_sdlsound.h"
#include "i_sound.h"
#include "m_argv.h"
#include "process.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::atomic<uint64_t> mixed_frames{0};

void CountFrames(void *, Uint8 *, int len)
{
    mixed_frames += static_cast<uint64_t>(len) / 4;
}

// Two seconds of a buzzing tone at 11025 Hz.
std::string LongSound()
{
    std::vector<uint8_t> samples(22050);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        const double t = static_cast<double>(i) / 11025;
        samples[i] = static_cast<uint8_t>(128 + 60 * std::sin(2 * M_PI * 220 * t) +
                                          30 * std::sin(2 * M_PI * 331 * t));
    }
    return MakeSfxLump(11025, samples);
}

void BM_Mix32ChannelsWithPitch(benchmark::State &state)
{
    static char *args[] = {const_cast<char *>("bench"), nullptr};
    myargc = 1;
    myargv = args;
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);
    snd_samplerate = 44100;
    snd_pitchshift = 1;
    use_libsamplerate = 1;

    TempDir dir;
    WadWriter wad;
    wad.Add("DSBUZZ", LongSound());
    W_AddFile(wad.Write(dir.file("mix.wad")).c_str());
    W_GenerateHashTable();
    if (!sound_sdl_module.InitSound(0))
    {
        state.SkipWithError("the mixer did not open");
        return;
    }
    mixlib.Mix_SetPostMix(CountFrames, nullptr);

    sfxinfo_t sfx = {};
    strcpy(sfx.name, "buzz");
    sfx.lumpnum = sound_sdl_module.GetSfxLumpNum(&sfx);
    uint32_t seed = 1;
    double total = 0;
    for (auto _ : state)
    {
        const auto began = std::chrono::steady_clock::now();
        mixed_frames = 0;
        for (int c = 0; c < NUM_SDL_CHANNELS; ++c)
        {
            seed = seed * 1664525u + 1013904223u;
            const int pitch = 111 + static_cast<int>((seed >> 24) % 33);
            sound_sdl_module.StartSound(&sfx, c, 64 + c * 2, c * 8, pitch);
        }
        while (mixed_frames < 44100)
        {
            std::this_thread::yield();
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
        state.SetIterationTime(seconds);
        total += seconds;
    }
    state.counters["x_realtime"] = total > 0 ? state.iterations() / total : 0;

    mixlib.Mix_SetPostMix(nullptr, nullptr);
    sound_sdl_module.ShutdownSound();
    I_SDL_FreeUnlockedSounds();
    W_Shutdown();
    unsetenv("SDL_DISKAUDIODELAY");
    unsetenv("SDL_DISKAUDIOFILE");
}

BENCHMARK(BM_Mix32ChannelsWithPitch)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
