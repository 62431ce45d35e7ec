// Pieces shared by the tests of the screens between levels: a sound module
// that records which effects start, a lump directory made of one test WAD
// (or the sample IWAD with a test WAD over it), a frame buffer in memory
// at a chosen resolution with a palette whose entry i is the grey i, and
// the frame's checksum and PNG dump.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "i_video.h"

class WadWriter;

// Effects started since the last ClearSounds, by sound number, in order.
extern std::vector<int> started_sounds;
// Installs the recording module and enough channel and volume state for
// effects to reach it; RemoveSoundRecorder puts the module back to none.
void InstallSoundRecorder();
void RemoveSoundRecorder();
void ClearSounds();
// How often sound number sfx started since the last ClearSounds.
int CountSound(int sfx);

// Replaces the lump directory with these files (the first is the main
// file); the zone starts when needed. False when a file cannot be added.
bool LoadLumps(const std::vector<std::string> &paths);

// A frame buffer of the 320x200 space at multiple r (wide with wide set)
// that the 2D drawer writes into, and the grey palette: entry i is the
// colour 0xFFiiiiii, so the low byte of a pixel names its palette index.
// ReleaseScreen lets go of it.
class ScreenBuffer
{
  public:
    ScreenBuffer(int r = 1, bool wide = false);
    ~ScreenBuffer();
    ScreenBuffer(const ScreenBuffer &) = delete;
    ScreenBuffer &operator=(const ScreenBuffer &) = delete;

    // Fills the frame with one pixel value.
    void Clear(pixel_t value = 0);
    // The palette index at x, y of the frame (real pixels).
    int IndexAt(int x, int y) const;
    uint64_t Checksum() const;
    // The checksum of rows y0..y1-1 of every column only.
    uint64_t ChecksumRows(int y0, int y1) const;
    // Writes the frame as <name>.png into the folder SCREENS_TEST_DUMP
    // names, when it names one.
    void Dump(const std::string &name) const;

    std::vector<pixel_t> frame;
};
