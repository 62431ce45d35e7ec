// Writes small Ogg Vorbis files for tests of music packs: mono sound at a
// chosen rate with chosen comments (such as loop tags).
#pragma once

#include <string>
#include <vector>

// The Ogg Vorbis file of samples (-1..1) at rate Hz, with comments given
// as "KEY=value".
std::string MakeOggVorbis(int rate, const std::vector<float> &samples,
                          const std::vector<std::string> &comments = {});

// A sine of freq Hz at half the full scale, for seconds at rate Hz.
std::vector<float> SineWave(int rate, double seconds, double freq);
