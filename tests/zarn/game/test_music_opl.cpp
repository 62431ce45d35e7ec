// OPL music in the running engine: with music device 3 and SDL's "disk"
// audio driver, marl-zarn starts the OPL driver, plays the level's song
// from a fixture PWAD during a short demo, and the notes reach the written
// audio at the song's times.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

std::vector<int16_t> ReadSamples(const std::string &path)
{
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i)
    {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

// First frame at or after from with a loud sample, or -1.
long Onset(const std::vector<int16_t> &stereo, long from)
{
    for (size_t i = static_cast<size_t>(from) * 2; i < stereo.size(); ++i)
    {
        if (std::abs(static_cast<int>(stereo[i])) > 400)
        {
            return static_cast<long>(i / 2);
        }
    }
    return -1;
}

// The first onset after from that follows 10 ms of quiet, or -1.
long NextOnset(const std::vector<int16_t> &stereo, long from)
{
    long quiet = 0;
    for (size_t i = static_cast<size_t>(from); 2 * i + 1 < stereo.size(); ++i)
    {
        const bool loud = std::abs(static_cast<int>(stereo[2 * i])) > 400 ||
                          std::abs(static_cast<int>(stereo[2 * i + 1])) > 400;
        if (loud && quiet >= 441)
        {
            return static_cast<long>(i);
        }
        quiet = loud ? 0 : quiet + 1;
    }
    return -1;
}

// A version 1.9 demo of map 1 standing still for the given tics.
std::string StillDemo(int tics)
{
    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo.push_back(static_cast<char>(b));
    }
    demo.append(static_cast<size_t>(tics) * 4, '\0');
    demo.push_back(static_cast<char>(0x80));
    return demo;
}

}  // namespace

TEST(OplMusicGame, LevelSongPlaysThroughTheDiskAudioDriver)
{
    TempDir dir;
    // Map 1's song: a note 0.25 s in for 0.25 s, another at 0.75 s.
    MidiTrack t;
    t.NoteOn(240, 0, 69, 127).NoteOff(240, 0, 69).NoteOn(240, 0, 76, 127).NoteOff(480, 0, 76).End();
    const std::string pwad = WadWriter(false)
                                 .Add("D_RUNNIN", MidiFile(0, 480, {t}))
                                 .Add("OPLDEMO", StillDemo(3 * 35))
                                 .Write(dir.file("song.wad"));
    const std::string audio_file = dir.file("audio.raw");
    const std::vector<std::string> env = {
        "HOME=" + dir.path(),          "XDG_DATA_HOME=" + dir.file("xdg"),
        "XDG_DATA_DIRS=" + dir.file("xdgdirs"), "ZARNWADDIR=", "ZARNWADPATH=",
        "XSCREENSAVER_WINDOW=",        "DMXOPTION=", "OPL_DRIVER=",
        "SDL_VIDEODRIVER=dummy",       "SDL_AUDIODRIVER=disk",
        "SDL_DISKAUDIOFILE=" + audio_file};
    const process_result_t r =
        RunEngine(MARL_ZARN_BINARY,
                  {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-file", pwad,
                   "-playdemo", "OPLDEMO"},
                  env, dir.path(), 120);
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("OPL_Init: Using driver 'SDL'.\n"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("I_InitSound: SDL audio driver is disk"), std::string::npos) << r.err;

    const std::vector<int16_t> audio = ReadSamples(audio_file);
    ASSERT_GT(audio.size(), 44100u * 2 * 2) << "at least two seconds were written";
    const long first = Onset(audio, 0);
    ASSERT_GT(first, 11025) << "the song's first note comes 0.25 s after it starts";
    // The second note 0.5 s of audio after the first, and the level's song
    // loops: 1200 ticks (1.25 s) and 5 ms later it starts over. The clock
    // drops the fraction of a microsecond of every mixed chunk, so later
    // notes may come a few frames late.
    const long second = NextOnset(audio, first);
    EXPECT_NEAR(second - first, 22050, 3);
    const long again = NextOnset(audio, second);
    EXPECT_NEAR(again - first, 55125 + 221, 8);
}
