/*
 * Gives screen tests a sound module that only takes notes, a loader for several WAD files and a
 * frame buffer with a grey palette. The recorder callbacks append to started_sounds, which
 * CountSound searches and ClearSounds empties. ScreenBuffer points the video globals at its own
 * pixels for as long as it lives, so only one should exist at a time.
 */
#include "screen_fixture.h"

#include <cstring>

#include "i_pal.h"
#include "i_sound.h"
#include "render_fixture.h"
#include "s_sound.h"
#include "sounds.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

std::vector<int> started_sounds;

static int RecorderLump(sfxinfo_t *)
{
    return 1;
}

// The position in S_sfx is the number that CountSound compares with, so sfx must point into that
// table.
static int RecorderStart(sfxinfo_t *sfx, int channel, int, int, int)
{
    started_sounds.push_back(static_cast<int>(sfx - S_sfx));
    return channel;
}

static bool RecorderIsPlaying(int)
{
    return false;
}

static bool RecorderInit(int)
{
    return true;
}

static void Nothing()
{
}

static void NothingParams(int, int, int)
{
}

static void NothingHandle(int)
{
}

// Matched to sound_module_t by position, so the order matters.
static sound_module_t recorder = {
    nullptr,     0,           RecorderInit,  Nothing,           RecorderLump,
    Nothing,     NothingParams, RecorderStart, NothingHandle,   RecorderIsPlaying,
    nullptr,
};

void InstallSoundRecorder()
{
    sound_module = &recorder;
    snd_SfxVolume = 120;
    snd_channels = 8;
    // The channels may not be allocated yet when the recorder is installed.
    if (channels != nullptr)
    {
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
    }
    started_sounds.clear();
}

// Leaves no sound module at all; the volume and channel count keep the recorder's values.
void RemoveSoundRecorder()
{
    if (channels != nullptr)
    {
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
    }
    sound_module = nullptr;
    started_sounds.clear();
}

void ClearSounds()
{
    started_sounds.clear();
}

int CountSound(int sfx)
{
    int count = 0;
    for (int s : started_sounds)
    {
        count += s == sfx;
    }
    return count;
}

// Stops at the first file that cannot be added, leaving the earlier ones loaded but without a new
// hash table. Picture tables are not built here.
bool LoadLumps(const std::vector<std::string> &paths)
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    W_Shutdown();
    for (const std::string &path : paths)
    {
        if (W_AddFile(path.c_str()) == nullptr)
        {
            return false;
        }
    }
    W_GenerateHashTable();
    return true;
}

// The size must be set first, because SCREENAREA decides how many pixels are allocated. The frame
// must not be resized later, as the globals hold its address.
ScreenBuffer::ScreenBuffer(int r, bool wide)
{
    SetScreenSize(r, wide);
    V_Init();
    frame.assign(static_cast<size_t>(SCREENAREA), 0);
    I_VideoBuffer = frame.data();
    dest_screen = frame.data();
    for (int i = 0; i < 256; ++i)
    {
        // Each index becomes a grey with that value in every colour byte: 18 gives 0xff121212,
        // from which IndexAt reads 18 back.
        pal_color[i] = 0xff000000u | static_cast<pixel_t>(i) * 0x010101u;
    }
    dp_translation = nullptr;
    dp_translucent = 0;
    msg_text_shadows = 0;
}

ScreenBuffer::~ScreenBuffer()
{
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
}

void ScreenBuffer::Clear(pixel_t value)
{
    std::fill(frame.begin(), frame.end(), value);
}

// Pixels are stored column by column: at height 200, (2, 5) is entry 405. The result is a palette
// index only where a palette colour was drawn unblended.
int ScreenBuffer::IndexAt(int x, int y) const
{
    return static_cast<int>(frame[static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + y] & 0xff);
}

// Each pixel is mixed in by xor and then a multiply that wraps at 64 bits, so the order of the
// pixels counts as well as their values.
uint64_t ScreenBuffer::Checksum() const
{
    uint64_t h = 1469598103934665603ull;
    for (pixel_t p : frame)
    {
        h = (h ^ p) * 1099511628211ull;
    }
    return h;
}

// Covers rows y0 up to but not including y1, in the same column order as Checksum, so the full
// height gives the same result. Both bounds must lie within the screen height.
uint64_t ScreenBuffer::ChecksumRows(int y0, int y1) const
{
    uint64_t h = 1469598103934665603ull;
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        for (int y = y0; y < y1; ++y)
        {
            h = (h ^ frame[static_cast<size_t>(x) * static_cast<size_t>(SCREENHEIGHT) + y]) * 1099511628211ull;
        }
    }
    return h;
}

void ScreenBuffer::Dump(const std::string &name) const
{
    DumpFramePNG("SCREENS_TEST_DUMP", name, frame);
}
