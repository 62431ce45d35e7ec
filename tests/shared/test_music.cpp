// Module choice by device number and switch, the song routing with real
// modules, SDL mixer music (volume, pause, loading), FluidSynth (SoundFont
// search, messages, pipes, gain, the mixer's real rate) and the Timidity
// configuration written for devices 5 and 8.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "i_flmusic.h"
#include "i_mixlib.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_config.h"
#include "midi_writer.h"
#include "pipe_guard.h"
#include "process.h"
#include "test_args.h"
#include "test_tmpdir.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

const char *const timgm = "/usr/share/sounds/sf2/TimGM6mb.sf2";
char empty_text[] = "";

// A short WAVE file that SDL_mixer plays as music.
std::string WaveSong()
{
    std::string data;
    for (int i = 0; i < 22050; ++i)
    {
        AppendInt16(data, (i / 50) % 2 ? 8000 : -8000);
    }
    return MakeWaveLump(22050, 16, data);
}

// One held note.
std::string MusSong()
{
    return MakeMusLump(std::string("\x90\x3c\x81\x00\x00\x3c\x60", 7), {0});
}

class Music : public ::testing::Test
{
  protected:
    static void SetUpTestSuite() { Z_Init(); }

    void SetUp() override
    {
        SetArgs({"test"});
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        pack_dir_ = dir_.path();
        music_pack_path = pack_dir_.data();
        M_BindStringVariable("music_pack_path", &music_pack_path);
        fsynth_sf_path = empty_text;
        fsynth_gain = 1.0f;
        snd_samplerate = 44100;
        screensaver_mode = 0;
    }

    void TearDown() override
    {
        ShutdownAll();
        music_fl_module.ShutdownMusic();
        fl_system_soundfont_dirs = saved_dirs_;
        fsynth_sf_path = empty_text;
        snd_sfxdevice = SNDDEVICE_SB;
        snd_musicdevice = SNDDEVICE_SB;
        snd_musiccmd = empty_text;
        timidity_cfg_path = empty_text;
        unsetenv("TIMIDITY_CFG");
        unsetenv("SDL_MIXER_DISABLE_FLUIDSYNTH");
        unsetenv("XDG_DATA_HOME");
    }

    // The game's shutdown order, then no module at all.
    static void ShutdownAll()
    {
        sound_module->ShutdownSound();
        music_sdl_module.ShutdownMusic();
        if (music_module != &music_sdl_module)
        {
            music_module->ShutdownMusic();
        }
        sound_module = &sound_null_module;
        music_module = &music_null_module;
        active_music_module = &music_null_module;
        music_packs_active = false;
    }

    // I_InitSound with its messages captured.
    void Init(std::string *out = nullptr, std::string *err = nullptr)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        I_InitSound(0);
        const std::string o = testing::internal::GetCapturedStdout();
        const std::string e = testing::internal::GetCapturedStderr();
        if (out != nullptr)
        {
            *out = o;
        }
        if (err != nullptr)
        {
            *err = e;
        }
    }

    // No SoundFont anywhere but in folder.
    void OnlySoundFontsIn(const std::string &folder)
    {
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
        fl_system_soundfont_dirs = no_dirs_;
    }

    TempDir dir_;
    std::string pack_dir_;
    const char *const *saved_dirs_ = fl_system_soundfont_dirs;
    const char *const no_dirs_[1] = {nullptr};
};

// ---- Choice ----

TEST_F(Music, DevicesAndSwitchesChooseTheModules)
{
    struct case_t
    {
        const char *what;
        int sfx;
        int music;
        std::vector<std::string> args;
        sound_module_t *sound;
        music_module_t *chosen;
        bool sdl_music_runs;
    };
    const case_t cases[] = {
        // Songs that are neither MUS nor MIDI still reach the SDL music
        // module when no music device is chosen.
        {"none", SNDDEVICE_NONE, SNDDEVICE_NONE, {}, &sound_null_module, &music_null_module, true},
        {"digital", SNDDEVICE_PAS, SNDDEVICE_PAS, {}, &sound_sdl_module, &music_sdl_module, true},
        {"effects devices 2 and 8 have no module", SNDDEVICE_ADLIB, SNDDEVICE_CD, {},
         &sound_null_module, &music_null_module, true},
        {"FluidSynth brings the SDL music module along", SNDDEVICE_AWE32, SNDDEVICE_FSYNTH, {},
         &sound_sdl_module, &music_fl_module, true},
        {"GUS without an instrument map in the data", SNDDEVICE_SB, SNDDEVICE_GUS, {},
         &sound_sdl_module, &music_null_module, true},
        {"-nosfx", SNDDEVICE_SB, SNDDEVICE_GENMIDI, {"-nosfx"}, &sound_null_module,
         &music_sdl_module, true},
        {"-nomusic", SNDDEVICE_SB, SNDDEVICE_PAS, {"-nomusic"}, &sound_sdl_module,
         &music_null_module, false},
        {"-nosound", SNDDEVICE_SB, SNDDEVICE_PAS, {"-NoSound"}, &sound_null_module,
         &music_null_module, false},
    };
    fsynth_sf_path = const_cast<char *>(timgm);
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        std::vector<std::string> args = {"test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        snd_sfxdevice = c.sfx;
        snd_musicdevice = c.music;
        std::string err;
        Init(nullptr, &err);
        EXPECT_NE(err.find("I_InitSound: SDL audio driver is "), std::string::npos);
        EXPECT_EQ(sound_module, c.sound);
        EXPECT_EQ(music_module, c.chosen);
        EXPECT_EQ(active_music_module, c.chosen);
        EXPECT_FALSE(music_packs_active);

        std::string wave = WaveSong();
        void *handle = music_sdl_module.RegisterSong(wave.data(), static_cast<int>(wave.size()));
        EXPECT_EQ(handle != nullptr, c.sdl_music_runs);
        music_sdl_module.UnRegisterSong(handle);
        ShutdownAll();
    }
}

TEST_F(Music, AsAScreenSaverNothingStarts)
{
    screensaver_mode = 1;
    snd_musicdevice = SNDDEVICE_PAS;
    Init();
    EXPECT_EQ(sound_module, &sound_null_module);
    EXPECT_EQ(music_module, &music_null_module);
}

TEST_F(Music, SongsGoToTheModuleThatSuitsTheirData)
{
    snd_sfxdevice = SNDDEVICE_NONE;
    snd_musicdevice = SNDDEVICE_FSYNTH;
    fsynth_sf_path = const_cast<char *>(timgm);
    Init();
    ASSERT_EQ(music_module, &music_fl_module);

    std::string mus = MusSong();
    void *song = I_RegisterSong(mus.data(), static_cast<int>(mus.size()));
    EXPECT_NE(song, nullptr);
    EXPECT_EQ(active_music_module, &music_fl_module);
    active_music_module->PlaySong(song, true);
    EXPECT_TRUE(active_music_module->MusicIsPlaying());
    active_music_module->StopSong();
    active_music_module->UnRegisterSong(song);

    std::string wave = WaveSong();
    song = I_RegisterSong(wave.data(), static_cast<int>(wave.size()));
    EXPECT_NE(song, nullptr);
    EXPECT_EQ(active_music_module, &music_sdl_module);
    active_music_module->UnRegisterSong(song);

    // Four bytes of "MUS" are no MUS song: the SDL module gets them.
    char tiny[] = "MUS\x1a";
    testing::internal::CaptureStderr();
    EXPECT_EQ(I_RegisterSong(tiny, 4), nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(active_music_module, &music_sdl_module);
}

// A damaged song is told in one line naming its lump, its file and the
// reason, whatever music device plays MIDI (none, OPL, the SDL mixer,
// FluidSynth), once however often the song starts; a sound song is told
// of by none. A device that takes a song it reads only as it plays (the
// SDL mixer, FluidSynth) gets it, and the game's own reader names it.
TEST_F(Music, DamagedSongsAreNamedOnceWithTheirFileOnEveryDevice)
{
    const std::string midi_cut = std::string("MThd\0\0\0\6\0\0\0\1\0\x46MTrk\0\0\x10\0", 22);
    const std::string mus_cut = MusSong().substr(0, 10);
    std::string mus_far = MusSong();
    mus_far[6] = '\xf0';  // the score starts past the lump
    mus_far[7] = '\xff';
    WadWriter wad;
    wad.Add("GENMIDI", GenmidiLump({}));
    wad.Add("D_GOOD", MusSong()).Add("D_MIDCUT", midi_cut).Add("D_MUSCUT", mus_cut).Add("D_FAR", mus_far);
    wad.Add("D_3BYTES", "MUS");
    const std::string file = wad.Write(dir_.file("songs.wad"));
    const struct
    {
        const char *what;
        int device;
        bool plays;  // a good song gets a handle
    } devices[] = {
        {"no device", SNDDEVICE_NONE, false},
        {"OPL", SNDDEVICE_ADLIB, true},
        {"SDL mixer", SNDDEVICE_PAS, true},
        {"FluidSynth", SNDDEVICE_FSYNTH, true},
    };
    // What the line gives for each song: the start of the reason and the
    // end, by the song and the device.
    const auto expected = [&](const std::string &name, int device, std::string *reason, std::string *end) {
        *end = "; it is not played.\n";
        if (name == "D_3BYTES")
        {
            // Three bytes are no MIDI or MUS song: the SDL mixer reads them.
            *reason = "SDL mixer music: ";
        }
        else if (device == SNDDEVICE_NONE)
        {
            *reason = "not a MIDI or MUS song the game can read";
        }
        else if (device == SNDDEVICE_ADLIB)
        {
            *reason = "OPL music: not a MIDI or MUS song it can read";
        }
        else if (name == "D_MIDCUT")
        {
            *reason = "not a MIDI or MUS song the game can read (ReadByte: Unexpected end of file; ";
            *end = "; it is played as far as the music device reads it.\n";
        }
        else
        {
            *reason = device == SNDDEVICE_PAS ? "SDL mixer music: the MUS data does not convert to MIDI"
                                              : "FluidSynth: it fails to load as MUS";
        }
    };
    fsynth_sf_path = const_cast<char *>(timgm);
    for (const auto &d : devices)
    {
        SCOPED_TRACE(d.what);
        // The files anew: each device's first warnings.
        W_Shutdown();
        ASSERT_NE(W_AddFile(file.c_str()), nullptr);
        W_GenerateHashTable();
        snd_sfxdevice = SNDDEVICE_NONE;
        snd_musicdevice = d.device;
        Init();
        if (d.device == SNDDEVICE_PAS && !mixlib.Mix_HasMusicDecoder("MIDI"))
        {
            ShutdownAll();
            continue;
        }
        for (const char *name : {"D_GOOD", "D_MIDCUT", "D_MUSCUT", "D_FAR", "D_3BYTES"})
        {
            SCOPED_TRACE(name);
            const int lump = W_GetNumForName(name);
            std::string data(static_cast<const char *>(W_CacheLumpNum(lump, PU_STATIC)),
                             static_cast<size_t>(W_LumpLength(lump)));
            for (int attempt = 0; attempt < 2; ++attempt)
            {
                testing::internal::CaptureStderr();
                void *song = I_RegisterSongLump(lump, data.data(), static_cast<int>(data.size()));
                const std::string err = testing::internal::GetCapturedStderr();
                if (strcmp(name, "D_GOOD") == 0)
                {
                    EXPECT_EQ(song != nullptr, d.plays);
                    EXPECT_EQ(err, "");
                    active_music_module->UnRegisterSong(song);
                    continue;
                }
                std::string reason, end;
                expected(name, d.device, &reason, &end);
                EXPECT_EQ(song != nullptr, end.find("as far as") != std::string::npos);
                active_music_module->UnRegisterSong(song);
                const std::string start =
                    std::string("Warning: lump ") + name + " of " + file + " is not a valid song (" + reason;
                if (attempt == 0)
                {
                    EXPECT_EQ(err.rfind(start, 0), 0u) << err;
                    EXPECT_EQ(err.find('\n'), err.size() - 1) << err;
                    EXPECT_EQ(err.size() - err.rfind(end), end.size()) << err;
                }
                else
                {
                    EXPECT_EQ(err, "");
                }
            }
        }
        ShutdownAll();
    }
    W_Shutdown();
}

// ---- SDL mixer music ----

TEST_F(Music, SdlMusicVolumePauseAndLoading)
{
    snd_sfxdevice = SNDDEVICE_SB;
    snd_musicdevice = SNDDEVICE_PAS;
    Init();
    ASSERT_EQ(music_module, &music_sdl_module);

    for (auto [volume, mixer] : {std::pair{127, 128}, {64, 64}, {0, 0}})
    {
        music_sdl_module.SetMusicVolume(volume);
        EXPECT_EQ(mixlib.Mix_VolumeMusic(-1), mixer);
    }
    music_sdl_module.SetMusicVolume(100);
    music_sdl_module.PauseSong();
    EXPECT_EQ(mixlib.Mix_VolumeMusic(-1), 0);
    music_sdl_module.SetMusicVolume(127);
    EXPECT_EQ(mixlib.Mix_VolumeMusic(-1), 0);
    music_sdl_module.ResumeSong();
    EXPECT_EQ(mixlib.Mix_VolumeMusic(-1), 128);

    std::string wave = WaveSong();
    void *song = music_sdl_module.RegisterSong(wave.data(), static_cast<int>(wave.size()));
    ASSERT_NE(song, nullptr);
    music_sdl_module.PlaySong(song, true);
    EXPECT_TRUE(music_sdl_module.MusicIsPlaying());
    music_sdl_module.StopSong();
    EXPECT_FALSE(music_sdl_module.MusicIsPlaying());
    music_sdl_module.UnRegisterSong(song);

    if (mixlib.Mix_HasMusicDecoder("MIDI"))
    {
        std::string mus = MusSong();
        song = music_sdl_module.RegisterSong(mus.data(), static_cast<int>(mus.size()));
        EXPECT_NE(song, nullptr);
        music_sdl_module.UnRegisterSong(song);
    }

    // Refused data: the module gives the reason, which the game tells
    // with the song's lump.
    struct bad_t
    {
        std::string data;
        const char *reason;
    };
    const bad_t bad[] = {
        {MakeMusLump(std::string("\x50\x60", 2)), "SDL mixer music: the MUS data does not convert to MIDI"},
        {"This is not music at all, in any format.", "SDL mixer music: "},
    };
    for (const bad_t &b : bad)
    {
        SCOPED_TRACE(b.reason);
        std::string data = b.data;
        I_SetSongError("");
        testing::internal::CaptureStderr();
        EXPECT_EQ(music_sdl_module.RegisterSong(data.data(), static_cast<int>(data.size())), nullptr);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(std::string(I_SongError()).rfind(b.reason, 0), 0u) << I_SongError();
    }
}

TEST_F(Music, MusicCommandIsOnlyTakenFromTheUsersOwnConfiguration)
{
    char command[] = "/bin/false";
    snd_musiccmd = command;
    snd_musicdevice = SNDDEVICE_PAS;
    SetArgs({"test", "-config", dir_.file("downloaded.ini")});
    std::string err;
    Init(nullptr, &err);
    EXPECT_NE(err.find("snd_musiccmd ignored"), std::string::npos) << err;
}

// ---- FluidSynth ----

TEST_F(Music, FluidSynthFindsTheSoundFontInSearchOrder)
{
    // The user's folder comes first, the four names before any other.
    const std::string fonts = dir_.file("xdg/soundfonts");
    ASSERT_EQ(system(("mkdir -p " + fonts).c_str()), 0);
    ASSERT_EQ(symlink(timgm, (fonts + "/other.sf2").c_str()), 0);
    ASSERT_EQ(symlink(timgm, (fonts + "/TimGM6mb.sf2").c_str()), 0);
    setenv("XDG_DATA_HOME", dir_.file("xdg").c_str(), 1);

    testing::internal::CaptureStdout();
    ASSERT_TRUE(music_fl_module.InitMusic());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "I_FL_InitMusic: Using '" + fonts + "/TimGM6mb.sf2' (auto-detected).\n");
    music_fl_module.ShutdownMusic();
    // A found path is not kept for the configuration.
    EXPECT_STREQ(fsynth_sf_path, "");

    // Only other names: the first entry that matches, whatever its case,
    // and ahead of the usual names in the system's folders.
    ASSERT_EQ(unlink((fonts + "/TimGM6mb.sf2").c_str()), 0);
    ASSERT_EQ(rename((fonts + "/other.sf2").c_str(), (fonts + "/Mine.SF2").c_str()), 0);
    for (const bool system_fonts : {true, false})
    {
        SCOPED_TRACE(system_fonts ? "system SoundFonts installed" : "none in the system");
        if (!system_fonts)
        {
            OnlySoundFontsIn(dir_.file("xdg"));
        }
        testing::internal::CaptureStdout();
        ASSERT_TRUE(music_fl_module.InitMusic());
        EXPECT_EQ(testing::internal::GetCapturedStdout(),
                  "I_FL_InitMusic: Using '" + fonts + "/Mine.SF2' (auto-detected).\n");
        music_fl_module.ShutdownMusic();
    }
}

TEST_F(Music, FluidSynthUsesTheSoundFontDebianInstalls)
{
    // An empty user folder: the search goes on to the system folders.
    setenv("XDG_DATA_HOME", dir_.path().c_str(), 1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(music_fl_module.InitMusic());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "I_FL_InitMusic: Using '/usr/share/sounds/sf2/FluidR3_GM.sf2' (auto-detected).\n");
}

TEST_F(Music, WithoutASoundFontFluidSynthGivesWay)
{
    OnlySoundFontsIn(dir_.path());
    snd_sfxdevice = SNDDEVICE_NONE;
    snd_musicdevice = SNDDEVICE_FSYNTH;
    std::string err;
    Init(nullptr, &err);
    EXPECT_NE(err.find("I_FL_InitMusic: No FluidSynth soundfont file specified.\n"),
              std::string::npos);
    EXPECT_EQ(music_module, &music_null_module);

    // Songs of other formats still play, at the music volume.
    std::string wave = WaveSong();
    void *song = I_RegisterSong(wave.data(), static_cast<int>(wave.size()));
    ASSERT_NE(song, nullptr);
    EXPECT_EQ(active_music_module, &music_sdl_module);
    I_SetMusicVolume(64);
    EXPECT_EQ(mixlib.Mix_VolumeMusic(-1), 64);
    active_music_module->PlaySong(song, true);
    EXPECT_TRUE(active_music_module->MusicIsPlaying());
    active_music_module->StopSong();
    active_music_module->UnRegisterSong(song);

    // A configured file that is no SoundFont: named in the error, kept.
    const std::string fake = dir_.write("fake.sf2", "not a soundfont");
    std::string path = fake;
    fsynth_sf_path = path.data();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(music_fl_module.InitMusic());
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "I_FL_InitMusic: Error loading FluidSynth soundfont: '" + fake + "'.\n"),
              std::string::npos);
    EXPECT_EQ(fsynth_sf_path, path.data());
    EXPECT_EQ(I_FL_SynthRate(), 0.0);
}

// A pipe would hold the synthesiser's file open for ever: the search passes
// over one, and a configured one is refused with the reason.
TEST_F(Music, FluidSynthNeverOpensAPipe)
{
    const std::string fonts = dir_.file("xdg/soundfonts");
    ASSERT_EQ(system(("mkdir -p " + fonts).c_str()), 0);
    PipeGuard searched(fonts + "/a.sf2");
    ASSERT_TRUE(searched.made());
    ASSERT_EQ(symlink(timgm, (fonts + "/b.sf2").c_str()), 0);
    OnlySoundFontsIn(dir_.file("xdg"));
    testing::internal::CaptureStdout();
    ASSERT_TRUE(music_fl_module.InitMusic());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "I_FL_InitMusic: Using '" + fonts + "/b.sf2' (auto-detected).\n");
    music_fl_module.ShutdownMusic();

    PipeGuard configured(dir_.file("pipe.sf2"));
    ASSERT_TRUE(configured.made());
    std::string path = dir_.file("pipe.sf2");
    fsynth_sf_path = path.data();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(music_fl_module.InitMusic());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "I_FL_InitMusic: Error loading FluidSynth soundfont: '" + path +
                  "': it is not a regular file.\n");
    EXPECT_EQ(I_FL_SynthRate(), 0.0);
    EXPECT_FALSE(searched.released());
    EXPECT_FALSE(configured.released());
}

TEST_F(Music, FluidSynthRunsAtTheMixersRealRateWithItsGainLimited)
{
    // The mixer was opened at 48000 Hz although the setting says 44100.
    ASSERT_TRUE(I_LoadMixerLibrary());
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0);
    ASSERT_EQ(mixlib.Mix_OpenAudioDevice(48000, AUDIO_S16LSB, 2, 1024, nullptr, 0), 0);
    fsynth_sf_path = const_cast<char *>(timgm);
    for (auto [configured, limited] : {std::pair{25.0f, 10.0f}, {-1.0f, 0.0f}, {0.5f, 0.5f}})
    {
        fsynth_gain = configured;
        testing::internal::CaptureStdout();
        ASSERT_TRUE(music_fl_module.InitMusic());
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(fsynth_gain, limited);
        EXPECT_EQ(I_FL_SynthRate(), 48000.0);
        music_fl_module.ShutdownMusic();
    }
    mixlib.Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

TEST_F(Music, FluidSynthRefusesDataThatIsNeitherMidiNorMus)
{
    fsynth_sf_path = const_cast<char *>(timgm);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(music_fl_module.InitMusic());
    testing::internal::GetCapturedStdout();
    char junk[] = "OggS and more";
    I_SetSongError("");
    testing::internal::CaptureStderr();
    EXPECT_EQ(music_fl_module.RegisterSong(junk, sizeof(junk)), nullptr);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_STREQ(I_SongError(), "FluidSynth: it fails to load as MUS");
    EXPECT_FALSE(music_fl_module.MusicIsPlaying());
    music_fl_module.PauseSong();  // without a song: nothing
    music_fl_module.ShutdownMusic();
}

// ---- Timidity configuration ----

TEST_F(Music, NativeMidiConfigurationIsWrittenPrivatelyAndRemoved)
{
    setenv("TMPDIR", dir_.path().c_str(), 1);
    // Someone planted a link where a predictable name would have been.
    const std::string victim = dir_.write("victim", "untouched");
    ASSERT_EQ(symlink(victim.c_str(), dir_.file("timidity.cfg").c_str()), 0);

    snd_musicdevice = SNDDEVICE_GENMIDI;
    ASSERT_EQ(mkdir(dir_.file("mine").c_str(), 0700), 0);
    std::string user_cfg = dir_.write("mine/my.cfg", "soundfont x.sf2\n");
    timidity_cfg_path = user_cfg.data();
    I_PrepareTimidityConfig();
    ASSERT_NE(temp_timidity_cfg, nullptr);
    const std::string path = temp_timidity_cfg;
    const std::string folder = path.substr(0, path.rfind('/'));
    EXPECT_EQ(folder.rfind(dir_.path() + "/marl-timidity-" + std::to_string(getpid()) + "-", 0), 0u) << folder;
    struct stat info;
    ASSERT_EQ(stat(folder.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    EXPECT_EQ(ReadWholeFile(path), "dir " + dir_.file("mine") + "\nsource " + user_cfg + "\n");
    EXPECT_STREQ(getenv("TIMIDITY_CFG"), path.c_str());
    EXPECT_STREQ(getenv("SDL_MIXER_DISABLE_FLUIDSYNTH"), "1");
    EXPECT_EQ(ReadWholeFile(victim), "untouched");

    // The SDL music module removes it once the mixer has read it.
    ASSERT_TRUE(music_sdl_module.InitMusic());
    EXPECT_EQ(temp_timidity_cfg, nullptr);
    EXPECT_NE(access(path.c_str(), F_OK), 0);
    EXPECT_NE(access(folder.c_str(), F_OK), 0);
    TestTmpdirRestore();
}

// The mixer would wait for ever on a pipe and name only the wrapper for a
// file it cannot read: such a configuration is skipped with its reason,
// naming the player's file, and nothing is made in the temporary folder.
TEST_F(Music, UnreadableTimidityConfigurationIsSkippedWithItsReason)
{
    TempDir mine;
    setenv("TMPDIR", dir_.path().c_str(), 1);
    const std::string fifo = mine.file("fifo.cfg");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string locked = mine.write("locked.cfg", "dir x\n");
    ASSERT_EQ(chmod(locked.c_str(), 0), 0);
    const std::string dangling = mine.file("dangling.cfg");
    ASSERT_EQ(symlink(mine.file("gone.cfg").c_str(), dangling.c_str()), 0);
    const bool root = geteuid() == 0;
    const struct
    {
        std::string path;
        std::string why;
    } cases[] = {
        {fifo, "it is not a regular file"},
        {mine.path(), "it is not a regular file"},
        {dangling, "it is a symbolic link to " + mine.file("gone.cfg") + ": No such file or directory"},
        {locked, "Permission denied"},
    };
    snd_musicdevice = SNDDEVICE_GENMIDI;
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.path);
        if (root && c.path == locked)
        {
            continue;  // the superuser reads it all the same
        }
        std::string path = c.path;
        timidity_cfg_path = path.data();
        ::testing::internal::CaptureStderr();
        I_PrepareTimidityConfig();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "Timidity configuration " + c.path + " is skipped: " + c.why + ".\n");
        EXPECT_EQ(temp_timidity_cfg, nullptr);
        EXPECT_EQ(getenv("TIMIDITY_CFG"), nullptr);
    }
    EXPECT_EQ(system(("test -z \"$(ls -A " + dir_.path() + ")\"").c_str()), 0);
    TestTmpdirRestore();
}

// The private folder of a run that was killed before it removed it goes
// at the next start; one of a run still going stays.
TEST_F(Music, TimidityFoldersOfKilledRunsAreRemoved)
{
    setenv("TMPDIR", dir_.path().c_str(), 1);
    const pid_t child = fork();
    if (child == 0)
    {
        _exit(0);
    }
    waitpid(child, nullptr, 0);
    const std::string dead = "marl-timidity-" + std::to_string(child) + "-Ab12Cd";
    const std::string live = "marl-timidity-" + std::to_string(getppid()) + "-Ab12Cd";
    for (const std::string &name : {dead, live})
    {
        ASSERT_EQ(mkdir(dir_.file(name).c_str(), 0700), 0);
        dir_.write(name + "/timidity.cfg", "source x\n");
    }
    std::string user_cfg = dir_.write("my.cfg", "");
    timidity_cfg_path = user_cfg.data();
    snd_musicdevice = SNDDEVICE_GENMIDI;
    I_PrepareTimidityConfig();
    ASSERT_NE(temp_timidity_cfg, nullptr);
    I_RemoveTempTimidityConfig();
    EXPECT_NE(access(dir_.file(dead).c_str(), F_OK), 0);
    EXPECT_EQ(ReadWholeFile(dir_.file(live + "/timidity.cfg")), "source x\n");
    TestTmpdirRestore();
}

TEST_F(Music, NoTimidityConfigurationWithoutSomethingToWrite)
{
    setenv("TMPDIR", dir_.path().c_str(), 1);
    for (int device : {SNDDEVICE_GENMIDI, SNDDEVICE_GUS, SNDDEVICE_PAS})
    {
        SCOPED_TRACE(device);
        snd_musicdevice = device;
        timidity_cfg_path = empty_text;
        I_PrepareTimidityConfig();
        EXPECT_EQ(temp_timidity_cfg, nullptr);
        EXPECT_EQ(getenv("TIMIDITY_CFG"), nullptr);
    }
    // Nothing is left behind in the temporary folder.
    EXPECT_EQ(system(("test -z \"$(ls -A " + dir_.path() + ")\"").c_str()), 0);
    TestTmpdirRestore();
}

}  // namespace
