// OPL music through SDL's real audio path: the SDL OPL driver opens the
// mixer on SDL's "disk" audio driver, detects the emulated chip, and the
// song's notes appear in the written audio when its events say.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "i_oplmusic.h"
#include "i_sound.h"
#include "midi_writer.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

long FileSize(const std::string &path)
{
    struct stat st = {};
    return stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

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

// First frame at or after from whose left or right sample is loud.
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

// An organ-like instrument: instant attack, held, quick release.
std::string Bank()
{
    std::vector<genmidi_instr_spec_t> bank(GENMIDI_INSTRUMENTS);
    for (genmidi_instr_spec_t &in : bank)
    {
        in.voices[0].modulator = {0x21, 0xF0, 0x0F, 0, 0, 0x20};
        in.voices[0].carrier = {0x21, 0xF0, 0x0F, 0, 0, 0};
        in.voices[0].feedback = 0x06;
        in.voices[0].base_note_offset = -12;
    }
    return GenmidiLump(bank);
}

}  // namespace

TEST(OplDisk, SongNotesAppearInTheWrittenAudioAtTheirTimes)
{
    TempDir dir;
    const std::string out = dir.file("audio.raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", out.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);
    unsetenv("DMXOPTION");
    SetArgs({"test", "-nogui"});
    Z_Init();
    W_AddFile(WadWriter(true).Add("GENMIDI", Bank()).Write(dir.file("bank.wad")).c_str());
    W_GenerateHashTable();

    snd_samplerate = 44100;
    ::testing::internal::CaptureStdout();
    const bool started = music_opl_module.InitMusic();
    const std::string said = ::testing::internal::GetCapturedStdout();
    ASSERT_TRUE(started) << said;
    EXPECT_EQ(said, "OPL_Init: Using driver 'SDL'.\n");
    music_opl_module.SetMusicVolume(64);

    // 480 ticks a beat at 500000 us: a note at 0.25 s for 0.25 s, another
    // at 0.75 s.
    MidiTrack t;
    t.NoteOn(240, 0, 69, 127).NoteOff(240, 0, 69).NoteOn(240, 0, 76, 127).NoteOff(480, 0, 76).End();
    const std::string midi = MidiFile(0, 480, {t});
    void *song = music_opl_module.RegisterSong(const_cast<char *>(midi.data()),
                                               static_cast<int>(midi.size()));
    ASSERT_NE(song, nullptr);

    const long before = FileSize(out) / 4;
    music_opl_module.PlaySong(song, false);
    const long want = (before + 2 * 44100) * 4;
    for (int i = 0; i < 1000 && FileSize(out) < want; ++i)
    {
        SDL_Delay(10);
    }
    music_opl_module.StopSong();
    music_opl_module.UnRegisterSong(song);
    music_opl_module.ShutdownMusic();

    const std::vector<int16_t> audio = ReadSamples(out);
    ASSERT_GE(static_cast<long>(audio.size()), want / 2);
    // Nothing sounds before the song's first event.
    const long first = Onset(audio, 0);
    ASSERT_GT(first, 0) << "the audio is silent";
    // The first note comes 0.25 s of audio after the song started, which
    // lies between what was written when it started and one mixer buffer
    // (4096 frames) later; the chip's write delay adds a few samples.
    EXPECT_GE(first, before + 11025);
    EXPECT_LE(first, before + 11025 + 4096 + 8);
    // The second note exactly 0.5 s of audio after the first.
    long silent = first + 11025 + 2000;  // the first note has died away by then
    const long second = Onset(audio, silent);
    EXPECT_NEAR(second - first, 22050, 3);
}
