// The mixer hold and copy of mix_capture.h: a post-mix effect that copies
// each mixed chunk and pauses the audio device once the frames asked for
// are in. A paused device plays silence without calling the mixer, so the
// copy holds exactly what the mixer produced, without gaps.
// Depends on: SDL2 audio, SDL_mixer.
#include "i_mixlib.h"
#include "mix_capture.h"

#include <SDL.h>

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace
{

std::mutex lock;
std::condition_variable rendered;
std::vector<int16_t> samples;
uint64_t frames = 0;
uint64_t target = 0;

// SDL_mixer does not tell which device it opened; the tests open no other,
// and devices opened by SDL_OpenAudioDevice are numbered from 2.
SDL_AudioDeviceID MixerDevice()
{
    for (SDL_AudioDeviceID id = 2; id < 16; ++id)
    {
        if (SDL_GetAudioDeviceStatus(id) != SDL_AUDIO_STOPPED)
        {
            return id;
        }
    }
    return 0;
}

}  // namespace

MixCapture::MixCapture()
{
    int freq = 0;
    Uint16 format = 0;
    int channels = 0;
    if (mixlib.Mix_QuerySpec(&freq, &format, &channels) == 0 || format != AUDIO_S16LSB ||
        channels != 2)
    {
        return;
    }
    const SDL_AudioDeviceID device = MixerDevice();
    if (device == 0)
    {
        return;
    }
    // Pausing takes the device's lock, so no chunk is half mixed when the
    // copy starts.
    SDL_PauseAudioDevice(device, 1);
    {
        std::lock_guard<std::mutex> hold(lock);
        samples.clear();
        frames = 0;
        target = 0;
    }
    rate_ = freq;
    device_ = device;
    mixlib.Mix_RegisterEffect(MIX_CHANNEL_POST, Effect, nullptr, this);
}

MixCapture::~MixCapture()
{
    if (device_ != 0)
    {
        mixlib.Mix_UnregisterEffect(MIX_CHANNEL_POST, Effect);
        if (mixlib.Mix_QuerySpec(nullptr, nullptr, nullptr) != 0)
        {
            SDL_PauseAudioDevice(device_, 0);
        }
    }
}

void MixCapture::Effect(int, void *stream, int length, void *self)
{
    const auto *in = static_cast<const int16_t *>(stream);
    std::lock_guard<std::mutex> hold(lock);
    samples.insert(samples.end(), in, in + length / 2);
    frames += static_cast<uint64_t>(length / 4);
    if (frames >= target)
    {
        // Called on the audio thread inside the device's (recursive) lock.
        SDL_PauseAudioDevice(static_cast<MixCapture *>(self)->device_, 1);
        rendered.notify_all();
    }
}

bool MixCapture::Render(uint64_t count)
{
    if (device_ == 0)
    {
        return false;
    }
    if (count == 0)
    {
        return true;
    }
    std::unique_lock<std::mutex> hold(lock);
    target = frames + count;
    const uint64_t want = target;
    hold.unlock();
    SDL_PauseAudioDevice(device_, 0);
    hold.lock();
    return rendered.wait_for(hold, std::chrono::minutes(1), [&] { return frames >= want; });
}

uint64_t MixCapture::Frames() const
{
    std::lock_guard<std::mutex> hold(lock);
    return frames;
}

std::vector<int16_t> MixCapture::Samples() const
{
    std::lock_guard<std::mutex> hold(lock);
    return samples;
}
