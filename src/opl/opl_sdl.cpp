// The SDL OPL driver. See opl_sdl.h.
// Depends on: opl_queue, opl3, SDL, SDL_mixer (through i_mixlib).

#include "opl_sdl.h"

#include <atomic>
#include <cstdio>
#include <memory>

#include <SDL.h>

#include "i_mixlib.h"
#include "opl3.h"
#include "opl_queue.h"

struct opl_timer_t
{
    uint32_t rate;  // counts per second
    bool enabled;
    uint32_t value;       // start value
    uint64_t expire_time;  // on the current_time clock
};

// Guarded by queue_mutex.
static opl_callback_queue_t callback_queue;
static uint64_t current_time;  // microseconds of audio generated
static uint64_t pause_offset;  // of which generated while paused

static std::atomic<bool> opl_sdl_paused{false};

static SDL_mutex *callback_mutex = nullptr;
static SDL_mutex *queue_mutex = nullptr;
static SDL_mutex *chip_mutex = nullptr;

// Guarded by chip_mutex (with the chip itself).
static uint32_t register_num;
static opl_timer_t timer1 = {12500, false, 0, 0};
static opl_timer_t timer2 = {3125, false, 0, 0};

static int mixing_freq;
// One second of stereo samples. Each piece is written before it is read, so
// the buffer is left uninitialised: its pages are touched only as far as the
// pieces reach.
static std::unique_ptr<int16_t[]> mix_buffer;
static uint64_t mix_buffer_frames = 0;
static bool opened_mixer = false;

// True from the start until the first write that reaches the chip (timer
// registers do not): until then the chip's output is silence. Guarded by
// chip_mutex.
static bool chip_silent = false;

// ---- Clock ----

static uint64_t CurrentTime()
{
    SDL_LockMutex(queue_mutex);
    const uint64_t now = current_time;
    SDL_UnlockMutex(queue_mutex);
    return now;
}

static bool CallbackDue()
{
    return !OPL_Queue_IsEmpty(&callback_queue) && OPL_Queue_Peek(&callback_queue) + pause_offset <= current_time;
}

// Runs every callback that is due. Called and returns with queue_mutex held.
// A callback is taken off the queue only while callback_mutex is held: the
// music code holds that lock while it clears the queue and frees what the
// callbacks point at (a song stopped), so no callback taken before that can
// run after it on freed data. callback_mutex is always taken before
// queue_mutex, as OPL_Lock and then OPL_ClearCallbacks take them.
static void RunDueCallbacks()
{
    while (CallbackDue())
    {
        SDL_UnlockMutex(queue_mutex);
        SDL_LockMutex(callback_mutex);
        SDL_LockMutex(queue_mutex);
        if (!CallbackDue())
        {
            // Cleared (or run) meanwhile.
            SDL_UnlockMutex(callback_mutex);
            break;
        }
        opl_callback_t callback;
        void *data;
        OPL_Queue_Pop(&callback_queue, &callback, &data);
        // A callback may queue new callbacks, so the queue is not held.
        SDL_UnlockMutex(queue_mutex);
        callback(data);
        SDL_UnlockMutex(callback_mutex);

        SDL_LockMutex(queue_mutex);
    }
}

// Generates total frames, in pieces that end where a queued callback falls
// due, running the callbacks as the clock reaches them; each piece is
// rendered into buffer and added to out unless out is null.
static void Generate(Uint8 *out, uint64_t total, int16_t *buffer, uint64_t buffer_frames)
{
    uint64_t filled = 0;

    while (filled < total)
    {
        SDL_LockMutex(queue_mutex);
        uint64_t chunk = total - filled;
        if (!opl_sdl_paused.load() && !OPL_Queue_IsEmpty(&callback_queue))
        {
            const uint64_t due = OPL_Queue_Peek(&callback_queue) + pause_offset;
            if (due <= current_time)
            {
                chunk = 0;  // run it first
            }
            else
            {
                const uint64_t wait = ((due - current_time) * static_cast<uint64_t>(mixing_freq) +
                                       999999) / 1000000;
                if (wait < chunk)
                {
                    chunk = wait;
                }
            }
        }
        SDL_UnlockMutex(queue_mutex);
        if (chunk > buffer_frames)
        {
            chunk = buffer_frames;
        }

        if (chunk > 0)
        {
            SDL_LockMutex(chip_mutex);
            OPL3_GenerateStream(&opl_chip, buffer, static_cast<uint32_t>(chunk));
            SDL_UnlockMutex(chip_mutex);
            if (out != nullptr)
            {
                SDL_MixAudioFormat(out + filled * 4, reinterpret_cast<const Uint8 *>(buffer),
                                   AUDIO_S16LSB, static_cast<Uint32>(chunk * 4), SDL_MIX_MAXVOLUME);
            }
        }

        SDL_LockMutex(queue_mutex);
        const uint64_t elapsed = chunk * 1000000 / static_cast<uint64_t>(mixing_freq);
        current_time += elapsed;
        if (opl_sdl_paused.load())
        {
            pause_offset += elapsed;
        }
        RunDueCallbacks();
        SDL_UnlockMutex(queue_mutex);

        filled += chunk;
    }
}

void OPL_Mix_Callback(int, void *stream, int len, void *)
{
    if (len <= 0 || mixing_freq <= 0)
    {
        return;
    }
    Generate(static_cast<Uint8 *>(stream), static_cast<uint64_t>(len) / 4, mix_buffer.get(), mix_buffer_frames);
}

// ---- Driver slots ----

static void OPL_SDL_Shutdown()
{
    mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, OPL_Mix_Callback);
    if (opened_mixer)
    {
        mixlib.Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        opened_mixer = false;
    }
    OPL_Queue_Clear(&callback_queue);
    mix_buffer.reset();
    mix_buffer_frames = 0;
    mixing_freq = 0;
    SDL_DestroyMutex(callback_mutex);
    SDL_DestroyMutex(queue_mutex);
    SDL_DestroyMutex(chip_mutex);
    callback_mutex = queue_mutex = chip_mutex = nullptr;
}

// Largest power of two not above the samples of 100 ms.
static int ChunkSize(uint32_t rate)
{
    const uint32_t limit = rate * 100 / 1000;
    int size = 1;
    while (static_cast<uint32_t>(size) * 2 <= limit)
    {
        size *= 2;
    }
    return size;
}

static bool OPL_SDL_Init(uint32_t)
{
    if (!I_LoadMixerLibrary())
    {
        return false;
    }
    if (mixlib.Mix_QuerySpec(nullptr, nullptr, nullptr) == 0)
    {
        if (!I_OpenMixerDevice(static_cast<int>(opl_sample_rate), ChunkSize(opl_sample_rate)))
        {
            return false;
        }
        opened_mixer = true;
    }

    opl_sdl_paused = false;
    pause_offset = 0;
    OPL_Queue_Clear(&callback_queue);
    current_time = 0;
    register_num = 0;
    timer1.enabled = timer2.enabled = false;

    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    mixlib.Mix_QuerySpec(&freq, &format, &channels);
    if (format != AUDIO_S16LSB || channels != 2 || freq < 49)
    {
        fprintf(stderr, "OPL_SDL only supports native signed 16-bit LSB, stereo format!\n");
        if (opened_mixer)
        {
            mixlib.Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            opened_mixer = false;
        }
        return false;
    }
    mixing_freq = freq;
    mix_buffer_frames = static_cast<uint64_t>(freq);
    mix_buffer = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(freq) * 2);
    OPL3_ResetForRate(&opl_chip, static_cast<uint32_t>(freq));
    chip_silent = true;

    callback_mutex = SDL_CreateMutex();
    queue_mutex = SDL_CreateMutex();
    chip_mutex = SDL_CreateMutex();
    mixlib.Mix_RegisterEffect(MIX_CHANNEL_POST, OPL_Mix_Callback, nullptr, nullptr);
    return true;
}

static uint32_t OPL_SDL_PortRead(opl_port_t port)
{
    if (port == OPL_REGISTER_PORT_OPL3)
    {
        return 0xFF;
    }
    const uint64_t now = CurrentTime();
    uint32_t result = 0;
    SDL_LockMutex(chip_mutex);
    if (timer1.enabled && now > timer1.expire_time)
    {
        result |= 0x80 | 0x40;
    }
    if (timer2.enabled && now > timer2.expire_time)
    {
        result |= 0x80 | 0x20;
    }
    SDL_UnlockMutex(chip_mutex);
    return result;
}

static void StartTimer(opl_timer_t *timer)
{
    timer->expire_time = CurrentTime() + (256 - uint64_t{timer->value}) * 1000000 / timer->rate;
}

// Called with chip_mutex held.
static void WriteRegister(uint32_t reg, uint32_t value)
{
    switch (reg)
    {
    case OPL_REG_TIMER1:
        timer1.value = value;
        if (timer1.enabled)
        {
            StartTimer(&timer1);
        }
        break;
    case OPL_REG_TIMER2:
        timer2.value = value;
        if (timer2.enabled)
        {
            StartTimer(&timer2);
        }
        break;
    case OPL_REG_TIMER_CTRL:
        if (value & 0x80)
        {
            timer1.enabled = false;
            timer2.enabled = false;
            break;
        }
        if ((value & 0x40) == 0)
        {
            timer1.enabled = (value & 0x01) != 0;
            if (timer1.enabled)
            {
                StartTimer(&timer1);
            }
        }
        if ((value & 0x20) == 0)
        {
            timer2.enabled = (value & 0x02) != 0;
            if (timer2.enabled)
            {
                StartTimer(&timer2);
            }
        }
        break;
    default:
        chip_silent = false;
        OPL3_BufferWrite(&opl_chip, static_cast<uint16_t>(reg), static_cast<uint8_t>(value));
        break;
    }
}

static void OPL_SDL_PortWrite(opl_port_t port, uint32_t value)
{
    SDL_LockMutex(chip_mutex);
    if (port == OPL_REGISTER_PORT)
    {
        register_num = value & 0xFF;
    }
    else if (port == OPL_REGISTER_PORT_OPL3)
    {
        register_num = (value & 0xFF) | 0x100;
    }
    else
    {
        WriteRegister(register_num, value & 0xFF);
    }
    SDL_UnlockMutex(chip_mutex);
}

static void OPL_SDL_SetCallback(uint64_t us, opl_callback_t callback, void *data)
{
    SDL_LockMutex(queue_mutex);
    OPL_Queue_Push(&callback_queue, callback, data, current_time - pause_offset + us);
    SDL_UnlockMutex(queue_mutex);
}

static void OPL_SDL_ClearCallbacks()
{
    SDL_LockMutex(queue_mutex);
    OPL_Queue_Clear(&callback_queue);
    SDL_UnlockMutex(queue_mutex);
}

static void OPL_SDL_Lock()
{
    SDL_LockMutex(callback_mutex);
}

static void OPL_SDL_Unlock()
{
    SDL_UnlockMutex(callback_mutex);
}

static void OPL_SDL_SetPaused(int paused)
{
    opl_sdl_paused = paused != 0;
}

static void OPL_SDL_AdjustCallbacks(float factor)
{
    SDL_LockMutex(queue_mutex);
    OPL_Queue_AdjustCallbacks(&callback_queue, current_time - pause_offset, factor);
    SDL_UnlockMutex(queue_mutex);
}

// The chip detection waits for a little audio before it reads the timer
// status; on the audio thread that can take a whole buffer period of the
// device. While the chip is silent that audio is made here instead: the
// chip and the clock advance as the audio thread would advance them, and
// the samples, all zero, need not be mixed.
static bool OPL_SDL_GenerateSilence(uint64_t us)
{
    if (mixing_freq <= 0 || opl_sdl_paused.load())
    {
        return false;
    }
    SDL_LockMutex(chip_mutex);
    const bool silent = chip_silent;
    SDL_UnlockMutex(chip_mutex);
    if (!silent)
    {
        return false;
    }
    const uint64_t frames = (us * static_cast<uint64_t>(mixing_freq) + 999999) / 1000000;
    const auto buffer = std::make_unique_for_overwrite<int16_t[]>(static_cast<size_t>(frames) * 2);
    Generate(nullptr, frames, buffer.get(), frames);
    return true;
}

const opl_driver_t opl_sdl_driver = {
    "SDL",
    OPL_SDL_Init,
    OPL_SDL_Shutdown,
    OPL_SDL_PortRead,
    OPL_SDL_PortWrite,
    OPL_SDL_SetCallback,
    OPL_SDL_ClearCallbacks,
    OPL_SDL_Lock,
    OPL_SDL_Unlock,
    OPL_SDL_SetPaused,
    OPL_SDL_AdjustCallbacks,
    OPL_SDL_GenerateSilence,
    true,
};
