// PC speaker sound effects: lumps of tone numbers, one tone every 7 ms,
// played one effect at a time through the PC speaker tone library. A new
// effect replaces the one playing. The game starts and stops effects on
// the main thread; the tone library asks for the next tone on the audio
// thread, so the sequencer state is shared under a mutex.
// Depends on: i_sound (module record, snd_samplerate), pcsound, the lump
// directory, the game mission numbers, deh_str, m_misc.

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "d_iwad.h"
#include "deh_str.h"
#include "i_pcsound_tables.h"
#include "i_sound.h"
#include "m_misc.h"
#include "pcsound/pcsound.h"
#include "w_wad.h"
#include "z_zone.h"

// Each tone lasts this long.
static constexpr int TONE_MS = 7;

static bool pcs_initialized = false;
static int pcs_mission = 0;

// Guards the sequencer below between the main thread (start, stop, the
// playing check) and the tone source on the audio thread.
static std::mutex sound_lock;
static const uint8_t *current_sound_lump = nullptr;
static lumpindex_t current_sound_lump_num = -1;
static const uint8_t *current_sound_pos = nullptr;
static unsigned current_sound_remaining = 0;
static std::atomic<int> current_sound_handle{0};

// The tone source: the next tone of the current effect, silence when none.
static void PCSCallbackFunc(int *duration, int *freq)
{
    *duration = TONE_MS;
    *freq = 0;
    std::lock_guard<std::mutex> guard(sound_lock);
    if (current_sound_lump != nullptr && current_sound_remaining > 0)
    {
        const unsigned tone = *current_sound_pos;
        if (tone < 128 && pcs_divisors[tone] != 0)
        {
            *freq = static_cast<int>(PCS_TIMER_CLOCK / pcs_divisors[tone]);
        }
        ++current_sound_pos;
        --current_sound_remaining;
    }
}

static bool I_PCS_InitSound(int mission)
{
    pcs_mission = mission;
    pcsound_sample_rate = snd_samplerate;
    pcsound_volume = 127;
    if (!PCSound_Init(PCSCallbackFunc))
    {
        return false;
    }
    pcs_initialized = true;
    return true;
}

// Drops the current effect; its lump becomes purgeable once the tone
// source can no longer reach it.
static void DropCurrentSound()
{
    lumpindex_t lump = -1;
    {
        std::lock_guard<std::mutex> guard(sound_lock);
        if (current_sound_lump != nullptr)
        {
            lump = current_sound_lump_num;
        }
        current_sound_lump = nullptr;
        current_sound_pos = nullptr;
        current_sound_remaining = 0;
    }
    if (lump >= 0 && lump < numlumps)
    {
        W_ReleaseLumpNum(lump);
    }
}

static void I_PCS_ShutdownSound()
{
    if (!pcs_initialized)
    {
        return;
    }
    PCSound_Shutdown();
    DropCurrentSound();
    pcs_initialized = false;
}

static int I_PCS_GetSfxLumpNum(sfxinfo_t *sfx)
{
    char name[9];
    if (pcs_mission == mission_zarn || pcs_mission == mission_brevok)
    {
        M_snprintf(name, sizeof(name), "dp%s", DEH_String(sfx->name));
        if (pcs_mission == mission_brevok && W_CheckNumForName(name) < 0)
        {
            M_snprintf(name, sizeof(name), "dp%s", DEH_String("rifle"));
        }
    }
    else
    {
        M_StringCopy(name, DEH_String(sfx->name), sizeof(name));
    }
    return W_CheckNumForName(name);
}

static void I_PCS_UpdateSound()
{
}

static int ClampVolume(int volume)
{
    return volume < 0 ? 0 : volume > 127 ? 127 : volume;
}

// Sounds that the speaker versions of the games never played.
static bool IsDisabledSound(const sfxinfo_t *sfx)
{
    static constexpr const char *disabled[] = {"posact", "bgact", "dmact", "dmpain",
                                               "popain", "sawidl", "rifle"};
    for (const char *name : disabled)
    {
        if (strcmp(sfx->name, name) == 0)
        {
            return true;
        }
    }
    return false;
}

// Why a lump is no PC speaker effect, or null when it is one.
static const char *CheckToneLump(const uint8_t *data, int length, unsigned *count)
{
    if (length < 4)
    {
        return "shorter than its 4-byte header";
    }
    if (data[0] != 0 || data[1] != 0)
    {
        return "format is not 0";
    }
    *count = data[2] | (data[3] << 8);
    if (*count > static_cast<unsigned>(length - 4))
    {
        return "tone count runs past the end of the lump";
    }
    return nullptr;
}

static int I_PCS_StartSound(sfxinfo_t *sfx, int channel, int volume, int, int)
{
    if (!pcs_initialized || IsDisabledSound(sfx))
    {
        return -1;
    }

    // The old effect stops first, also when the new one cannot play.
    DropCurrentSound();
    pcsound_volume = ClampVolume(volume);

    const lumpindex_t lump = sfx->lumpnum;
    if (lump < 0 || lump >= numlumps)
    {
        return -1;
    }
    const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    const int length = W_LumpLength(lump);
    unsigned count = 0;
    if (const char *fault = CheckToneLump(data, length, &count))
    {
        W_ReleaseLumpNum(lump);
        // A sound started every tic is named once.
        W_WarnLump(lump, "sound", "is not a valid PC speaker sound (%d bytes, %s); it is not played.", length, fault);
        return -1;
    }

    std::lock_guard<std::mutex> guard(sound_lock);
    current_sound_lump = data;
    current_sound_lump_num = lump;
    current_sound_pos = data + 4;
    current_sound_remaining = count;
    current_sound_handle = channel;
    return channel;
}

static void I_PCS_StopSound(int handle)
{
    if (!pcs_initialized)
    {
        return;
    }
    // The tone being rendered still finishes its 7 ms.
    std::lock_guard<std::mutex> guard(sound_lock);
    if (handle == current_sound_handle)
    {
        current_sound_remaining = 0;
    }
}

static bool I_PCS_SoundIsPlaying(int handle)
{
    if (!pcs_initialized || handle != current_sound_handle)
    {
        return false;
    }
    std::lock_guard<std::mutex> guard(sound_lock);
    return current_sound_lump != nullptr && current_sound_remaining > 0;
}

static void I_PCS_UpdateSoundParams(int handle, int volume, int)
{
    if (pcs_initialized && handle == current_sound_handle)
    {
        pcsound_volume = ClampVolume(volume);
    }
}

static const snddevice_t sound_pcsound_devices[] = {SNDDEVICE_PCSPEAKER};

sound_module_t sound_pcsound_module = {
    sound_pcsound_devices,
    1,
    I_PCS_InitSound,
    I_PCS_ShutdownSound,
    I_PCS_GetSfxLumpNum,
    I_PCS_UpdateSound,
    I_PCS_UpdateSoundParams,
    I_PCS_StartSound,
    I_PCS_StopSound,
    I_PCS_SoundIsPlaying,
    nullptr,
};
