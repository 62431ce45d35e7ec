// The sample's songs and its distance-volume curve: short looping tunes in
// the MUS format for the maps, the title, the start-up screen, the
// intermission and the finale, composed here from a few arpeggio patterns,
// and the SNDCURVE lump, one volume byte per map unit of distance.

#include <cstdint>
#include <string>
#include <vector>

#include "mirel_sample.h"

namespace
{

// A MUS score: events of one time step are written together, the last of
// them marked, then the wait in ticks (140 per second).
class Score
{
  public:
    void Program(int channel, int program)
    {
        Event(4, channel, {0, program});
    }
    void NoteOn(int channel, int note, int volume)
    {
        Event(1, channel, {0x80 | note, volume});
    }
    void NoteOff(int channel, int note)
    {
        Event(0, channel, {note});
    }
    void Wait(uint32_t ticks)
    {
        if (last_ == std::string::npos || ticks == 0)
        {
            return;
        }
        bytes_[last_] = static_cast<char>(bytes_[last_] | 0x80);
        last_ = std::string::npos;
        std::string delay;
        delay += static_cast<char>(ticks & 0x7f);
        for (ticks >>= 7; ticks != 0; ticks >>= 7)
        {
            delay.insert(delay.begin(), static_cast<char>(0x80 | (ticks & 0x7f)));
        }
        bytes_ += delay;
    }
    std::string Finish()
    {
        Event(6, 0, {});
        return bytes_;
    }

  private:
    void Event(int type, int channel, std::initializer_list<int> data)
    {
        last_ = bytes_.size();
        bytes_ += static_cast<char>((type << 4) | channel);
        for (int b : data)
        {
            bytes_ += static_cast<char>(b);
        }
    }

    std::string bytes_;
    size_t last_ = std::string::npos;
};

struct tune_t
{
    const char *lump;
    int root;                 // MIDI note of the key
    int step;                 // MUS ticks per note
    int lead, bass;           // General MIDI programs
    std::vector<int> chords;  // scale degrees of the bars' roots
};

int Minor(int root, int degree)
{
    static constexpr int scale[7] = {0, 2, 3, 5, 7, 8, 10};
    return root + 12 * (degree / 7) + scale[degree % 7];
}

// Each bar: the bass holds the chord's root while the lead climbs and
// falls through the chord's notes.
std::string Tune(const tune_t &t)
{
    Score score;
    score.Program(0, t.lead);
    score.Program(1, t.bass);
    static constexpr int pattern[8] = {0, 2, 4, 7, 4, 2, 0, 4};
    for (int repeat = 0; repeat < 2; ++repeat)
    {
        for (int chord : t.chords)
        {
            const int bass = Minor(t.root - 24, chord);
            score.NoteOn(1, bass, 100);
            for (int i = 0; i < 8; ++i)
            {
                const int note = Minor(t.root, chord + pattern[i]);
                score.NoteOn(0, note, 90);
                score.Wait(static_cast<uint32_t>(t.step));
                score.NoteOff(0, note);
            }
            score.NoteOff(1, bass);
        }
    }
    score.Wait(static_cast<uint32_t>(t.step));
    return MakeMusLump(score.Finish(), {static_cast<uint16_t>(t.lead), static_cast<uint16_t>(t.bass)});
}

}  // namespace

void AddMirelMusic(WadWriter &wad)
{
    const tune_t tunes[] = {
        {"MIREL", 57, 24, 48, 32, {0, 5, 3, 4}},   // title
        {"ORB", 52, 36, 88, 32, {0, 3, 0, 4}},     // start-up screen
        {"HUB", 55, 30, 46, 33, {0, 2, 5, 4}},     // maps 1 and 2, intermission
        {"KEEP", 50, 20, 19, 38, {0, 5, 6, 4}},    // maps 3 and 4
        {"HALL", 60, 28, 52, 32, {0, 3, 5, 4}},    // finale
        {"CHESS", 53, 26, 11, 33, {0, 4, 3, 5}},   // finale's last page
        {"DEN", 48, 18, 30, 34, {0, 6, 5, 4}},     // map 5
        {"ARMS", 62, 22, 57, 35, {0, 2, 4, 3}},    // map 6
    };
    for (const tune_t &t : tunes)
    {
        wad.Add(t.lump, Tune(t));
    }
}

// Full volume up to 160 units, then falling to silence at the edge of
// hearing (2025 units), more steeply at first.
std::string MirelSoundCurve()
{
    std::string curve;
    for (int d = 0; d < 2025; ++d)
    {
        int v = 127;
        if (d > 160)
        {
            const double left = (2025.0 - d) / (2025.0 - 160.0);
            v = static_cast<int>(127.0 * left * left + 0.5);
        }
        curve += static_cast<char>(v);
    }
    return curve;
}
