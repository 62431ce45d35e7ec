// The Mirel main loop on a fake clock: tics run at 35 per second of the
// clock, sound is updated once per pass in which tics ran (never in a pass
// without one), and with mute-when-unfocused the focus changes silence and
// restore the volumes at the next tic.

#include <gtest/gtest.h>

#include <cstring>

#include "d_loop.h"
#include "d_mirelloop.h"
#include "g_game.h"
#include "i_input.h"
#include "i_sound.h"
#include "i_timer.h"
#include "i_video.h"
#include "mirel_fixture.h"
#include "net_client.h"
#include "s_sound.h"
#include "test_args.h"

namespace
{

// A microsecond counter that moves on by step_us at every reading, standing
// in for the time a running program spends between its clock readings.
struct FakeClock
{
    uint64_t us = 1000000000;
    uint64_t step_us = 0;
};

FakeClock fake;

uint64_t FakeCounter()
{
    const uint64_t now = fake.us;
    fake.us += fake.step_us;
    return now;
}

uint64_t FakeFrequency()
{
    return 1000000;
}

uint32_t FakeTicks()
{
    return static_cast<uint32_t>(fake.us / 1000);
}

constexpr timer_source_t fake_source = {FakeCounter, FakeFrequency, FakeTicks};

// Back ends that count the main loop's calls.
int sound_updates;
int music_polls;
int music_volume = -1;

void CountSoundUpdate()
{
    ++sound_updates;
}

void CountMusicPoll()
{
    ++music_polls;
}

void KeepMusicVolume(int volume)
{
    music_volume = volume;
}

class MainLoop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        // The title sequence's song and the sound start-up's volume curve.
        WadWriter wad;
        wad.Add("MIREL", MakeMusLump(std::string(1, '\x60')));
        wad.Add("SNDCURVE", std::string(2025, '\x40'));
        LoadMirelWad(wad, dir_.file("loop.wad"));
        I_SetTimerSource(&fake_source);
        fake = FakeClock{};
        memset(ticdata, 0, sizeof(ticdata));
        maketic = gametic = 0;
        oldgametic = 0;
        ticdup = 1;
        lasttime = skiptics = oldentertics = 0;
        offsetms = recvtic = 0;
        singletics = 0;
        vid_uncapped_fps = menu_cap_fps = 0;
        game_speed = 100;
        net_client_connected = false;
        screenvisible = 1;
        window_focused = 1;
        volume_needs_update = 0;
        snd_mute_inactive = 0;
        sound_updates = music_polls = 0;
        music_volume = -1;

        saved_sound = sound_module;
        saved_active_music = active_music_module;
        saved_music = music_module;
        test_sound = *sound_module;
        test_sound.UpdateSound = CountSoundUpdate;
        test_music = music_null_module;
        test_music.PollMusic = CountMusicPoll;
        test_music.SetMusicVolume = KeepMusicVolume;
        sound_module = &test_sound;
        music_module = &test_music;
        active_music_module = &test_music;

        D_RegisterLoopCallbacks(&mirel_loop_interface);
        D_RegisterLoopHooks(&mirel_loop_hooks);
        net_gamesettings_t settings{};
        D_ReadLoopSettings(&settings);
        settings.num_players = 1;
        D_StartNetGame(&settings);
        D_StartGameLoop();
        start_us = fake.us;
    }

    void TearDown() override
    {
        sound_module = saved_sound;
        music_module = saved_music;
        active_music_module = saved_active_music;
        I_SetTimerSource(nullptr);
    }

    // Passes of the main loop, each after the clock moved on by tics; the
    // number of passes in which tics ran.
    int Passes(int count, int tics)
    {
        int ran = 0;
        for (int i = 0; i < count; ++i)
        {
            fake.us += static_cast<uint64_t>(tics) * 1000000 / 35 + 1;
            // While a pass waits for a tic, every clock reading moves time.
            fake.step_us = 200;
            const int before = gametic;
            QX_MainLoopPass();
            ran += gametic > before;
            fake.step_us = 0;
        }
        return ran;
    }

    TempDir dir_;
    sound_module_t *saved_sound = nullptr;
    music_module_t *saved_music = nullptr;
    music_module_t *saved_active_music = nullptr;
    sound_module_t test_sound{};
    music_module_t test_music{};
    uint64_t start_us = 0;
};

TEST_F(MainLoop, RunsTicsAtTheClockRateAndUpdatesSoundOncePerPass)
{
    const int ran = Passes(100, 2) + Passes(100, 1);
    const double seconds = static_cast<double>(fake.us - start_us) / 1e6;
    // A single player's commands lead the game by at most two tics.
    EXPECT_NEAR(gametic, seconds * 35, 3);
    EXPECT_GE(gametic, 290);
    EXPECT_EQ(sound_updates, ran);
    EXPECT_EQ(music_polls, ran);
    EXPECT_EQ(oldgametic, gametic);
}

TEST_F(MainLoop, NoSoundUpdateInAPassWithoutANewTic)
{
    vid_uncapped_fps = 1;
    Passes(1, 2);
    const int tics = gametic;
    ASSERT_GT(tics, 0);
    EXPECT_EQ(sound_updates, 1);

    // Uncapped frames between tics: the loop returns at once, no update.
    for (int i = 0; i < 5; ++i)
    {
        QX_MainLoopPass();
    }
    EXPECT_EQ(gametic, tics);
    EXPECT_EQ(sound_updates, 1);

    // However many tics the next pass runs, it updates once.
    Passes(1, 5);
    EXPECT_GE(gametic, tics + 2);
    EXPECT_EQ(sound_updates, 2);
}

TEST_F(MainLoop, MuteInactiveFollowsTheFocusAtTheNextTic)
{
    S_Init();
    snd_MaxVolume = 12;
    snd_MusicVolume = 9;
    sfxVolume = 12;

    // Without the option a focus change changes nothing.
    window_focused = 0;
    volume_needs_update = 1;
    Passes(1, 1);
    EXPECT_EQ(sfxVolume, 12);

    snd_mute_inactive = 1;
    volume_needs_update = 1;
    music_volume = -1;
    Passes(1, 1);
    EXPECT_EQ(sfxVolume, 0);
    EXPECT_EQ(music_volume, 0);
    EXPECT_EQ(volume_needs_update, 0);

    window_focused = 1;
    volume_needs_update = 1;
    Passes(1, 1);
    EXPECT_EQ(sfxVolume, 12);
    EXPECT_EQ(music_volume, 9 * 8);
    EXPECT_EQ(volume_needs_update, 0);
}

}  // namespace
