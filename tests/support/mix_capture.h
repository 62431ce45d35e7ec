// Holds the open SDL_mixer output and lets it run a counted number of
// frames at a time, keeping a copy of every frame it mixes. Tests of
// real-time sound render an amount of audio instead of sleeping for an
// amount of wall time: a loaded machine makes them slower, never wrong,
// and what the test does between two renders falls on a chunk boundary.
// One capture at a time.
// Depends on: SDL2 audio, SDL_mixer (signed 16-bit stereo output).
#pragma once

#include <cstdint>
#include <vector>

class MixCapture
{
  public:
    // Attaches to the open mixer as the last post-mix effect (create it
    // after the modules under test have registered theirs) and holds the
    // mixer: nothing is mixed until Render. ok() is false when no mixer or
    // no audio device is open.
    MixCapture();
    // Detaches and lets the mixer run freely again.
    ~MixCapture();
    MixCapture(const MixCapture &) = delete;
    MixCapture &operator=(const MixCapture &) = delete;

    bool ok() const { return device_ != 0; }
    int rate() const { return rate_; }
    // Lets the mixer render whole chunks until at least `frames` more
    // frames are mixed, then holds it again. False when that does not
    // happen within a minute (the output has stopped).
    bool Render(uint64_t frames);
    // Render of a length of audio in milliseconds.
    bool RenderMs(int ms) { return Render(static_cast<uint64_t>(rate_) * ms / 1000); }
    // Frames mixed since the capture attached.
    uint64_t Frames() const;
    // Everything mixed since the capture attached: left, right, left ...
    std::vector<int16_t> Samples() const;

  private:
    static void Effect(int channel, void *stream, int length, void *self);

    uint32_t device_ = 0;
    int rate_ = 0;
};
