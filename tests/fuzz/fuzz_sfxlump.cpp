// Fuzzes effect lumps: parsing, conversion and playing.
//
// Each input is checked by the lump parser, whose samples must lie inside
// the lump. Inputs of a few kilobytes are then played for real: written as
// a one-lump file, added to the lump directory and started on a channel of
// the SDL effects module (SDL's dummy audio driver), with the first byte
// choosing one of libsamplerate's five converters and the second a pitch
// for a pitch-shifted copy. Every thousand inputs the module starts again
// with the other resampling road (SDL's converter and stepping, or
// libsamplerate), since starting the audio device per input is slow.
// Conversions that read or write outside their buffers show up under the
// sanitizers; everything is freed again before the next input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

#include "i_sdlsound.h"
#include "i_sound.h"
#include "m_argv.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

std::string lump_path;

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    // The file's name is the lump's.
    lump_path = FuzzPath("DSFUZZ.lmp");
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    snd_pitchshift = 1;
    if (!sound_sdl_module.InitSound(0))
    {
        abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }

    sfx_samples_t samples;
    if (I_SDL_ParseSfxLump(data, size, &samples))
    {
        if (samples.data < data || samples.data + samples.length > data + size ||
            samples.rate == 0 || (samples.bits != 8 && samples.bits != 16))
        {
            abort();
        }
    }
    if (size < 2 || size > 4096)
    {
        return 0;
    }
    FuzzWriteFile(lump_path, data, size);

    // The lump is the whole input; the first two bytes also steer the run.
    static unsigned runs = 0;
    const bool use_src = (runs++ / 1000) % 2 == 1;
    if (runs % 1000 == 1)
    {
        sound_sdl_module.ShutdownSound();
        use_libsamplerate = use_src ? 1 : 0;
        if (!sound_sdl_module.InitSound(0))
        {
            abort();
        }
    }
    if (use_src)
    {
        use_libsamplerate = 1 + data[0] % 5;
    }
    const int pitch = data[1];
    if (W_AddFile(lump_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();

    sfxinfo_t sfx = {};
    strcpy(sfx.name, "fuzz");
    sfx.lumpnum = sound_sdl_module.GetSfxLumpNum(&sfx);
    const int handle = sound_sdl_module.StartSound(&sfx, 0, 127, data[0] ^ data[1], pitch);
    if (handle != -1 && handle != 0)
    {
        abort();
    }
    sound_sdl_module.StopSound(0);
    sound_sdl_module.UpdateSound();
    I_SDL_FreeUnlockedSounds();
    if (I_SDL_CacheBytes() != 0)
    {
        abort();
    }
    W_Shutdown();
    return 0;
}
