// The engine with the other sound back ends, heard through SDL's disk
// audio driver on a fixture level: a music pack made here replaces the
// level's song and keeps its tagged loop while the game runs; PC speaker
// effects play the level's tone lumps; "-dumpsubstconfig" writes the
// example configuration of the loaded data and exits.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "ogg_writer.h"
#include "process.h"
#include "sha1.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(),
            "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_CONFIG_HOME=" + dir.file("xdgconfig"),
            "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=",
            "ZARNWADPATH=",
            "PCSOUND_DRIVER=",
            "SDL_VIDEODRIVER=dummy",
            "SDL_AUDIODRIVER=disk",
            "SDL_DISKAUDIOFILE=" + dir.file("out.raw")};
}

std::string Sha1Hex(const void *data, size_t length)
{
    sha1_context_t context;
    sha1_digest_t digest;
    SHA1_Init(&context);
    SHA1_Update(&context, data, length);
    SHA1_Final(digest, &context);
    std::string text;
    for (uint8_t byte : digest)
    {
        char pair[3];
        snprintf(pair, sizeof(pair), "%02x", byte);
        text += pair;
    }
    return text;
}

// The level's song: a few held notes.
std::string LevelSong()
{
    std::string score = {'\x40', '\x00', '\x00'};
    for (int bar = 0; bar < 4; ++bar)
    {
        score += std::string("\x90\x30\x81\x0c\x00\x30", 6);
    }
    score += '\x60';
    return MakeMusLump(score, {0});
}

std::string ToneLump(const std::vector<uint8_t> &tones)
{
    std::string lump;
    AppendInt16(lump, 0);
    AppendInt16(lump, static_cast<int32_t>(tones.size()));
    lump.append(tones.begin(), tones.end());
    return lump;
}

constexpr int SIGHT_TONES = 20;

// Map 1 replaced by a room where a monster stands near the player, with
// the level's song, PC speaker lumps for the monster's sight sounds and a
// demo of `seconds` standing still.
std::string FixtureWad(int seconds)
{
    wad_map_t map = MakeSquareRoom(768);
    for (wad_sidedef_t &side : map.sidedefs)
    {
        side.middle = "MWALL1";
    }
    map.sectors[0].floor_flat = "FLOOR1";
    map.sectors[0].ceiling_flat = "CEIL1";
    map.things = {{384, 384, 0, 1, 7}, {384, 640, 270, 3004, 7}};

    std::string demo;
    for (int b : {109, 2, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0})
    {
        demo += static_cast<char>(b);
    }
    demo.append(static_cast<size_t>(seconds) * 35 * 4, '\0');
    demo += static_cast<char>(0x80);

    WadWriter wad;
    AddMap(wad, "MAP01", map);
    const std::string sight = ToneLump(std::vector<uint8_t>(SIGHT_TONES, 60));
    wad.Add("DPPOSIT1", sight).Add("DPPOSIT2", sight).Add("DPPOSIT3", sight);
    wad.Add("D_RUNNIN", LevelSong());
    wad.Add("SNDDEMO", demo);
    return wad.Build();
}

struct run_t
{
    process_result_t result;
    std::vector<int16_t> samples;  // left, right, left, right ...
};

run_t RunSoundEngine(const TempDir &dir, int seconds, const std::string &config,
          const std::vector<std::string> &extra)
{
    remove(dir.file("out.raw").c_str());
    WriteWholeFile(dir.file("fixture.wad"), FixtureWad(seconds));
    WriteWholeFile(dir.file("test.ini"), config);
    std::vector<std::string> args = {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD,
                                     "-file", dir.file("fixture.wad"), "-config",
                                     dir.file("test.ini")};
    args.insert(args.end(), extra.begin(), extra.end());
    run_t run;
    run.result = RunEngine(MARL_ZARN_BINARY, args, IsolatedEnv(dir), dir.path(), 120);
    const std::string raw = ReadWholeFile(dir.file("out.raw"));
    run.samples.resize(raw.size() / 2);
    if (!run.samples.empty())
    {
        memcpy(run.samples.data(), raw.data(), run.samples.size() * 2);
    }
    return run;
}

size_t FirstLoudFrame(const std::vector<int16_t> &samples, int limit)
{
    for (size_t i = 0; 2 * i < samples.size(); ++i)
    {
        if (std::abs(samples[2 * i]) > limit)
        {
            return i;
        }
    }
    return SIZE_MAX;
}

// Frequency of the left channel by its rising zero crossings.
double Frequency(const std::vector<int16_t> &samples, size_t from, size_t count)
{
    int crossings = 0;
    for (size_t i = from + 1; i < from + count && 2 * i < samples.size(); ++i)
    {
        crossings += samples[2 * (i - 1)] < 0 && samples[2 * i] >= 0;
    }
    return crossings * 44100.0 / count;
}

TEST(SoundBackends, AMusicPackReplacesTheLevelSongAndKeepsItsLoop)
{
    TempDir dir;
    // 1.5 s at 400 Hz, 1.5 s at 800 Hz (the loop), 1 s at 1600 Hz.
    std::vector<float> track;
    for (auto [seconds, freq] : {std::pair{1.5, 400.0}, {1.5, 800.0}, {1.0, 1600.0}})
    {
        const std::vector<float> part = SineWave(22050, seconds, freq);
        track.insert(track.end(), part.begin(), part.end());
    }
    ASSERT_EQ(mkdir(dir.file("packs").c_str(), 0755), 0);
    dir.write("packs/level.ogg",
              MakeOggVorbis(22050, track, {"LOOP_START=0:01.5", "LOOP_END=66150"}));
    const std::string song = LevelSong();
    dir.write("packs/tracks.cfg",
              "# The fixture's level\n" + Sha1Hex(song.data(), song.size()).substr(0, 16) +
                  " = level.ogg\n");

    const run_t run = RunSoundEngine(dir, 6,
                          "snd_sfxdevice 0\nsnd_musicdevice 3\nsnd_samplerate 44100\n"
                          "music_volume 15\nmusic_pack_path \"" + dir.file("packs") + "\"\n",
                          {"-playdemo", "SNDDEMO"});
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_NE(run.result.out.find("Loaded 1 music substitutions from config files.\n"),
              std::string::npos)
        << run.result.out;

    const size_t start = FirstLoudFrame(run.samples, 1000);
    ASSERT_NE(start, SIZE_MAX);
    ASSERT_GT(run.samples.size() / 2, start + 5 * 44100);
    auto at = [&](double seconds) {
        return Frequency(run.samples, start + static_cast<size_t>(seconds * 44100) - 2205, 4410);
    };
    EXPECT_NEAR(at(0.75), 400, 50);
    EXPECT_NEAR(at(2.25), 800, 50);
    // The game's tics keep the loop: past the loop's end the tagged middle
    // part comes again. Of the last part only what plays before the next
    // tic's poll is heard: a few 50 ms windows on an idle machine, up to the
    // whole part when a loaded machine holds the game back; never the loop
    // lost.
    const size_t step = 2205;
    const size_t loop_end = start + 3 * 44100;
    size_t tail_end = SIZE_MAX;
    int late_run = 0;
    int longest_late_run = 0;
    for (size_t f = loop_end - step; f + step < run.samples.size() / 2; f += step)
    {
        const double freq = Frequency(run.samples, f, step);
        late_run = freq > 1200 ? late_run + 1 : 0;
        longest_late_run = std::max(longest_late_run, late_run);
        if (f > loop_end && std::abs(freq - 800) < 50 && tail_end == SIZE_MAX)
        {
            tail_end = f;
        }
        // The song must not start over from its beginning instead.
        if (f > loop_end && tail_end == SIZE_MAX && std::abs(freq - 400) < 50)
        {
            ADD_FAILURE() << "the song started over at " << (f - start) / 44100.0 << " s";
            break;
        }
    }
    EXPECT_LE(longest_late_run, 20) << "more than the last part played";
    ASSERT_NE(tail_end, SIZE_MAX) << "the loop did not come back";
    const double back = (tail_end - start) / 44100.0;
    EXPECT_NEAR(Frequency(run.samples, tail_end, 2 * step), 800, 50) << "at " << back << " s";
}

TEST(SoundBackends, PcSpeakerEffectsPlayTheLevelsToneLumps)
{
    TempDir dir;
    const run_t run = RunSoundEngine(dir, 2, "snd_sfxdevice 1\nsnd_musicdevice 0\nsnd_samplerate 44100\n",
                          {"-playdemo", "SNDDEMO"});
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_NE(run.result.out.find("Using PC sound driver: 'SDL'.\n"), std::string::npos)
        << run.result.out;

    // The speaker is one voice: both sides alike everywhere.
    size_t sided = 0;
    for (size_t i = 0; i + 1 < run.samples.size(); i += 2)
    {
        sided += run.samples[i] != run.samples[i + 1];
    }
    EXPECT_EQ(sided, 0u);

    // The monster's sight sound: its tones of 7 ms (308 frames at
    // 44100 Hz), without a break, at 960 Hz.
    const size_t onset = FirstLoudFrame(run.samples, 0);
    ASSERT_NE(onset, SIZE_MAX);
    size_t end = onset;
    while (2 * end < run.samples.size() && run.samples[2 * end] != 0)
    {
        ++end;
    }
    EXPECT_EQ(end - onset, SIGHT_TONES * 308u);
    EXPECT_NEAR(Frequency(run.samples, onset, end - onset), 960, 30);
}

TEST(SoundBackends, DumpSubstConfigWritesTheSongsOfTheLoadedDataAndExits)
{
    TempDir dir;
    const std::string out = dir.file("example.cfg");
    const run_t run = RunSoundEngine(dir, 1, "snd_sfxdevice 0\nsnd_musicdevice 3\n",
                          {"-dumpsubstconfig", out});
    ASSERT_EQ(run.result.exit_status, 0) << run.result.err;
    EXPECT_NE(run.result.out.find("Substitute MIDI config file written to " + out + ".\n"),
              std::string::npos)
        << run.result.out;
    const std::string written = ReadWholeFile(out);

    // The file needs no sound: switches and settings that keep music from
    // starting still write it, and the program ends before the demo that
    // would otherwise play.
    const struct
    {
        const char *config;
        const char *arg;
    } quiet[] = {
        {"snd_sfxdevice 0\nsnd_musicdevice 3\n", "-nosound"},
        {"snd_sfxdevice 0\nsnd_musicdevice 3\n", "-nomusic"},
        {"snd_sfxdevice 0\nsnd_musicdevice 3\n", "-nomusicpacks"},
        {"snd_sfxdevice 0\nsnd_musicdevice 0\n", nullptr},
    };
    for (const auto &q : quiet)
    {
        const std::string quiet_out = dir.file("quiet.cfg");
        std::vector<std::string> args = {"-dumpsubstconfig", quiet_out, "-timedemo", "SNDDEMO"};
        if (q.arg != nullptr)
        {
            args.push_back(q.arg);
        }
        remove(quiet_out.c_str());
        const run_t r = RunSoundEngine(dir, 1, q.config, args);
        const std::string what = q.arg != nullptr ? q.arg : q.config;
        EXPECT_EQ(r.result.exit_status, 0) << what << "\n" << r.result.err;
        EXPECT_NE(r.result.out.find("Substitute MIDI config file written to " + quiet_out + ".\n"),
                  std::string::npos)
            << what << "\n" << r.result.out;
        EXPECT_EQ(ReadWholeFile(quiet_out), written) << what;
        EXPECT_EQ(r.result.err.find("gametics in"), std::string::npos) << what << "\n" << r.result.err;
    }

    // Every MUS or MIDI lump of the IWAD and the fixture, in directory
    // order, by the SHA-1 of its data.
    Z_Init();
    ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
    ASSERT_NE(W_AddFile(dir.file("fixture.wad").c_str()), nullptr);
    std::string expected =
        "# Example Marl substitute MIDI file.\n\n"
        "# SHA1 hash                              = filename\n";
    int songs = 0;
    for (lumpindex_t lump = 0; lump < numlumps; ++lump)
    {
        const int length = W_LumpLength(lump);
        const auto *data = static_cast<const char *>(W_CacheLumpNum(lump, PU_STATIC));
        if (length > 3 && (memcmp(data, "MUS\x1a", 4) == 0 || memcmp(data, "MThd", 4) == 0))
        {
            char name[9] = {};
            memcpy(name, lumpinfo[lump]->name, 8);
            expected += Sha1Hex(data, static_cast<size_t>(length)) + " = " + name + ".ogg\n";
            ++songs;
        }
        W_ReleaseLumpNum(lump);
    }
    expected += "\n";
    EXPECT_GE(songs, 7);
    EXPECT_EQ(written, expected);

    // A file that cannot be written is fatal, told in one line with the
    // reason.
    const run_t bad = RunSoundEngine(dir, 1, "snd_sfxdevice 0\nsnd_musicdevice 3\n",
                          {"-dumpsubstconfig", dir.file("no/such/folder/x.cfg")});
    EXPECT_NE(bad.result.exit_status, 0);
    EXPECT_NE(bad.result.err.find("Failed to open " + dir.file("no/such/folder/x.cfg") +
                                  " for writing: cannot create a temporary file in " + dir.file("no/such/folder") +
                                  ": No such file or directory\n"),
              std::string::npos)
        << bad.result.err;
    EXPECT_EQ(bad.result.err.find("x.cfg"), bad.result.err.rfind("x.cfg")) << bad.result.err;
}

// The mixer library is loaded when sound starts, not linked: a broken
// install (here a file in its place that is no library) leaves the game
// silent with one warning instead of stopping it.
TEST(SoundBackends, AMixerLibraryThatDoesNotLoadLeavesTheGameSilent)
{
    TempDir dir;
    ASSERT_EQ(mkdir(dir.file("lib").c_str(), 0755), 0);
    dir.write(std::string("lib/") + MARL_MIXER_SONAME, "not a library\n");
    WriteWholeFile(dir.file("fixture.wad"), FixtureWad(1));
    WriteWholeFile(dir.file("test.ini"), "snd_sfxdevice 3\nsnd_musicdevice 3\n");
    std::vector<std::string> env = IsolatedEnv(dir);
    env.push_back("LD_LIBRARY_PATH=" + dir.file("lib"));
    const process_result_t result =
        RunEngine(MARL_ZARN_BINARY,
                  {MARL_ZARN_BINARY, "-nogui", "-iwad", MARL_SAMPLE_WAD, "-file",
                   dir.file("fixture.wad"), "-config", dir.file("test.ini"), "-playdemo",
                   "SNDDEMO"},
                  env, dir.path(), 120);
    ASSERT_EQ(result.exit_status, 0) << result.err;
    const std::string warning = std::string("Cannot load ") + MARL_MIXER_SONAME + " (";
    const size_t first = result.err.find(warning);
    ASSERT_NE(first, std::string::npos) << result.err;
    EXPECT_EQ(result.err.find(warning, first + 1), std::string::npos) << result.err;
    EXPECT_TRUE(ReadWholeFile(dir.file("out.raw")).empty());
}

}  // namespace
