// Driver tables and the engine's settings record: every table ends in a
// null driver that starts and answers safely, start-up always leaves a
// module in place, and one record registers everything an engine gives
// the shared layer.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "d_engine.h"
#include "i_sound.h"
#include "i_system.h"
#include "m_config.h"
#include "net_module.h"
#include "process.h"
#include "test_args.h"

namespace
{

// ---- Sound and music ----

class SoundDrivers : public ::testing::Test
{
  protected:
    // Every driver pointer starts at a null module, so a test that never calls I_InitSound still
    // has complete tables to call through and inherits no choice from an earlier test.
    void SetUp() override
    {
        // A configured music-pack folder: start-up then leaves the per-user
        // folder alone.
        pack_dir_ = dir_.path();
        // This stores a pointer into pack_dir_, not a copy. The string is a fixture member so that
        // the characters outlive SetUp and stay valid while the test body runs.
        music_pack_path = pack_dir_.data();
        M_BindStringVariable("music_pack_path", &music_pack_path);
        sound_module = &sound_null_module;
        music_module = &music_null_module;
        active_music_module = &music_null_module;
        music_packs_active = false;
    }

    // The device numbers are globals, and one test sets them to values such as 42 and -3. Putting
    // them back keeps those values out of later tests.
    void TearDown() override
    {
        snd_sfxdevice = SNDDEVICE_SB;
        snd_musicdevice = SNDDEVICE_SB;
    }

    TempDir dir_;
    std::string pack_dir_;
};

TEST_F(SoundDrivers, TablesEndInTheirNullDrivers)
{
    const sound_driver_t *s = sound_modules;
    // The table is closed by an entry with a null name. Looking one entry ahead stops s on the
    // last real driver: with A, null driver, terminator, it steps once and stays on the null
    // driver. The table must hold at least one real entry.
    while (s[1].name != nullptr)
    {
        ++s;
    }
    EXPECT_STREQ(s->name, "null");
    EXPECT_EQ(s->module, &sound_null_module);

    const music_driver_t *m = music_modules;
    while (m[1].name != nullptr)
    {
        ++m;
    }
    EXPECT_STREQ(m->name, "null");
    EXPECT_EQ(m->module, &music_null_module);
}

TEST_F(SoundDrivers, EveryDeviceAndSwitchLeavesAModule)
{
    struct case_t
    {
        std::vector<std::string> args;
        int sfxdevice;
        int musicdevice;
    };
    const case_t cases[] = {
        {{"test"}, SNDDEVICE_NONE, SNDDEVICE_NONE},
        {{"test"}, SNDDEVICE_SB, SNDDEVICE_SB},
        {{"test"}, 42, -3},  // numbers no module claims
        {{"test", "-nosound"}, SNDDEVICE_SB, SNDDEVICE_SB},
        {{"test", "-NOSFX", "-nomusic"}, SNDDEVICE_SB, SNDDEVICE_SB},
    };
    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.args.back());
        SetArgs(c.args);
        // Both numbers are set before I_InitSound, so the modules are chosen from this case's
        // values.
        snd_sfxdevice = c.sfxdevice;
        snd_musicdevice = c.musicdevice;
        testing::internal::CaptureStderr();
        I_InitSound(0);
        // The capture is ended before the assertions below, because a failing ASSERT returns at
        // once and googletest allows only one stderr capture at a time.
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("I_InitSound: SDL audio driver is "), std::string::npos);

        ASSERT_NE(sound_module, nullptr);
        ASSERT_NE(music_module, nullptr);
        ASSERT_NE(active_music_module, nullptr);
        ASSERT_NE(sound_module->PrecacheSounds, nullptr);
        ASSERT_NE(active_music_module->PollMusic, nullptr);
    }
}

TEST_F(SoundDrivers, NullDriversPlayNothingAndAnswerSafely)
{
    sfxinfo_t sfx = {};
    EXPECT_TRUE(sound_null_module.InitSound(0));
    EXPECT_EQ(sound_null_module.GetSfxLumpNum(&sfx), 0);
    EXPECT_EQ(sound_null_module.StartSound(&sfx, 3, 127, 128, 127), 0);
    EXPECT_FALSE(sound_null_module.SoundIsPlaying(0));
    sound_null_module.PrecacheSounds(&sfx, 1);
    sound_null_module.UpdateSound();
    sound_null_module.ShutdownSound();

    // The length 8 passed with this buffer counts "MUS", the byte 0x1a and four dots, without the
    // closing zero.
    char song[] = "MUS\x1a....";
    EXPECT_TRUE(music_null_module.InitMusic());
    EXPECT_EQ(music_null_module.RegisterSong(song, 8), nullptr);
    // Null is the handle RegisterSong has just returned, so PlaySong has to accept it.
    music_null_module.PlaySong(nullptr, true);
    EXPECT_FALSE(music_null_module.MusicIsPlaying());
    music_null_module.PollMusic();
    music_null_module.ShutdownMusic();

    // The routings reach the null drivers without a special case.
    EXPECT_EQ(I_GetSfxLumpNum(&sfx), 0);
    EXPECT_EQ(I_RegisterSong(song, 8), nullptr);
    EXPECT_EQ(active_music_module, &music_null_module);
    I_SetMusicVolume(64);
    EXPECT_FALSE(I_MusicDeviceActive());
}

TEST_F(SoundDrivers, OptionalOperationsLeftOutBecomeNoOps)
{
    // Start-up fills the gap in music_pack_module itself, which is shared by the whole program, so
    // the table is copied here and put back at the end.
    music_module_t saved = music_pack_module;
    music_pack_module.PollMusic = nullptr;
    // The missing entry must be filled even when sound is switched off.
    SetArgs({"test", "-nosound"});
    testing::internal::CaptureStderr();
    I_InitSound(0);
    testing::internal::GetCapturedStderr();
    ASSERT_NE(music_pack_module.PollMusic, nullptr);
    music_pack_module.PollMusic();
    music_pack_module = saved;
}

// ---- Network ----

TEST(NetDrivers, NullTransportStartsAndCarriesNothing)
{
    const net_driver_t *d = net_modules;
    while (d[1].name != nullptr)
    {
        ++d;
    }
    EXPECT_STREQ(d->name, "null");
    EXPECT_EQ(d->module, &net_null_module);

    // Which module is chosen is left open; both roles only have to get one.
    net_module_t *client = NET_ChooseModule(false);
    net_module_t *server = NET_ChooseModule(true);
    ASSERT_NE(client, nullptr);
    ASSERT_NE(server, nullptr);

    net_addr_t *from = nullptr;
    net_packet_t *packet = nullptr;
    EXPECT_FALSE(net_null_module.RecvPacket(&from, &packet));
    EXPECT_EQ(packet, nullptr);
    EXPECT_EQ(net_null_module.ResolveAddress("127.0.0.1"), nullptr);
    // Room for three characters and the terminator. A length of 3 proves the cut only because the
    // driver's text for a null address is at least that long.
    char text[4];
    net_null_module.AddrToString(nullptr, text, sizeof(text));
    EXPECT_EQ(strlen(text), 3u);  // cut to the buffer, terminated
}

// ---- Engine settings ----

int menu_runs;
void CountMenu()
{
    ++menu_runs;
}

const uint32_t test_icon[4] = {0xff0000ffu, 0x00ff00ffu, 0x0000ffffu, 0xffffffffu};
// Only RunMenu is given. The table is const, so no-ops cannot be written into it, and calls must
// go through loop_interface instead.
const loop_interface_t test_loop = {nullptr, nullptr, nullptr, CountMenu};

TEST(EngineSettings, OneRecordRegistersEverything)
{
    const engine_settings_t settings = {
        "Test Engine 1.0", "test-engine.ini", 1, test_icon, 2, 2,
        &test_loop, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    };
    D_SetEngine(&settings);

    // The record's address is kept, not a copy, so a record must live as long as engine_settings
    // is used.
    EXPECT_EQ(engine_settings, &settings);
    EXPECT_STREQ(i_error_title, "Test Engine 1.0");
    EXPECT_STREQ(video_package_string, "Test Engine 1.0");
    EXPECT_STREQ(default_main_config, "test-engine.ini");
    EXPECT_EQ(video_mirel_engine, 1);
    EXPECT_EQ(icon_data, test_icon);
    EXPECT_EQ(icon_w, 2);

    // Registered callbacks run; the ones left out are harmless no-ops.
    menu_runs = 0;
    loop_interface->RunMenu();
    loop_interface->ProcessEvents();
    ticcmd_t cmd = {};
    loop_interface->BuildTiccmd(&cmd, 0);
    // A count of exactly 1 also shows that neither left-out callback was routed to CountMenu.
    EXPECT_EQ(menu_runs, 1);
    // Unlike the loop callbacks, a left-out grab callback stays null, so its users must test for
    // that.
    EXPECT_EQ(mouse_grab_callback, nullptr);

    // These globals outlast the test and are reset for the ones that follow.
    video_mirel_engine = 0;
    icon_data = nullptr;
}

}  // namespace
