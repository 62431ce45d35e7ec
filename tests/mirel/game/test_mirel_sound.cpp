// Game sound control and sound sequences against a recording effects
// module: channel choice and stealing by priority and distance, the volume
// curve and the edge of hearing, stereo separation with flipped levels,
// pitch from the menu random stream, the per-tic update; SNDSEQ compiled to
// its words, its errors, and sequences run tic by tic.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "d_player.h"
#include "d_settings.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_sound.h"
#include "m_random.h"
#include "m_rndtable.h"
#include "mirel_fixture.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_main.h"
#include "s_sound.h"
#include "sn_sonix.h"
#include "sounds.h"
#include "test_args.h"
#include "wad_writer.h"

namespace
{

// ---- A recording effects module ----

struct started_t
{
    int tic;
    int sound;
    int channel;
    int vol;
    int sep;
    int pitch;
};

struct fake_t
{
    int tic = 0;          // advanced by the test once per update
    int length = 3;       // tics every sound plays
    int end[MAX_SND_CHANNELS]{};  // tic at which the sound of a handle has ended
    std::vector<started_t> started;
    std::vector<int> stopped;  // handles
    int last_vol = -1, last_sep = -1;
};
fake_t fake;

int FakeStart(sfxinfo_t *sfx, int channel, int vol, int sep, int pitch)
{
    fake.started.push_back({fake.tic, static_cast<int>(sfx - S_sfx), channel, vol, sep, pitch});
    fake.end[channel] = fake.tic + fake.length;
    return channel;
}

void FakeStop(int handle)
{
    fake.stopped.push_back(handle);
    fake.end[handle] = 0;
}

bool FakePlaying(int handle)
{
    return handle >= 0 && handle < MAX_SND_CHANNELS && fake.tic < fake.end[handle];
}

void FakeParams(int, int vol, int sep)
{
    fake.last_vol = vol;
    fake.last_sep = sep;
}

int FakeLump(sfxinfo_t *)
{
    return 1;
}

void Nothing()
{
}

sound_module_t fake_module = {nullptr, 0, nullptr, Nothing, FakeLump, Nothing, FakeParams,
                              FakeStart, FakeStop, FakePlaying, nullptr};

// A curve that falls by one every 16 units, so each distance has its own
// volume.
std::string Curve()
{
    std::string curve;
    for (int d = 0; d < MAX_SND_DIST; ++d)
    {
        curve += static_cast<char>(127 - d / 16);
    }
    return curve;
}

const char *const test_sndseq =
    ":DoorHeavy\n"
    "  playuntildone DoorOpen\n"
    "  playrepeat DoorCreak\n"
    "  stopsound DoorCloseHeavy\n"
    "end\n"
    ":Platform\n"
    "  playuntildone platformstart ; letter case does not count\n"
    "  delay 2\n"
    "  volume 50\n"
    "  playrepeat StoneMove\n"
    "  stopsound PlatformStop\n"
    "end\n"
    ":DoorNormal\n"
    "  delayrand 10 20\n"
    "  playtime DoorOpen 4\n"
    "  play Switch1\n"
    "end\n"
    ":Unknown\n"
    "  whatever tokens\n"
    "end\n"
    ":Wind\n"
    "  volume 60\n"
    "  playrepeat Wind\n"
    "end\n";

class MirelSound : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        WadWriter wad(true);
        wad.Add("SNDCURVE", Curve());
        wad.Add("SNDSEQ", test_sndseq);
        LoadMirelWad(wad, dir.file("sound.wad"));
        SN_StopAllSequences();
        SN_InitSequenceScript();

        fake = fake_t{};
        saved_module = sound_module;
        sound_module = &fake_module;
        snd_channels = 8;
        sfxVolume = 15;
        snd_monosfx = 0;
        aud_z_axis_sfx = 0;
        gp_flip_levels = 0;
        xom_spectating = 0;
        nodrawers = 0;
        paused = 0;
        sndcount = 0;
        m_rndindex = 0;
        rndtable = rndtable_mirel;
        viewangle = 0;  // facing east
        for (sfxinfo_t &sfx : S_sfx)
        {
            sfx.usefulness = -1;
        }
        memset(Channel, 0, sizeof(Channel));
        const std::string curve = Curve();
        memcpy(SoundCurve, curve.data(), sizeof(SoundCurve));

        memset(players, 0, sizeof(players));
        displayplayer = 0;
        body = Mobj(0, 0);
        body.player = &players[0];
        players[0].mo = &body;
    }

    void TearDown() override
    {
        SN_StopAllSequences();
        S_StopAllSound();
        players[0].mo = nullptr;
        sound_module = saved_module;
    }

    static mobj_t Mobj(int x, int y)
    {
        mobj_t mo{};
        mo.thinker.function = P_MobjThinker;
        mo.x = x * FRACUNIT;
        mo.y = y * FRACUNIT;
        return mo;
    }

    static degenmobj_t Spot(int x, int y)
    {
        degenmobj_t spot{};
        spot.x = x * FRACUNIT;
        spot.y = y * FRACUNIT;
        return spot;
    }

    // One tic of the sound update.
    void Tic()
    {
        ++fake.tic;
        S_UpdateSounds(players[0].mo);
    }

    static int ExpectedVolume(int units, int volume)
    {
        return std::min(127, ((127 - units / 16) * 15 * volume * 8) >> 14);
    }

    TempDir dir;
    sound_module_t *saved_module = nullptr;
    mobj_t body{};
};

// ---- Channels ----

TEST_F(MirelSound, StealingTakesTheNextWeakerChannelInRotation)
{
    // Every channel busy with a priority-256 sound at 1900 units:
    // 256 x (10 - 1900 / 202) = 256.
    std::vector<degenmobj_t> spots(8, Spot(1900, 0));
    for (degenmobj_t &spot : spots)
    {
        S_StartSound(&spot, sfx_Teleport);
    }
    ASSERT_EQ(fake.started.size(), 8u);
    for (int i = 0; i < 8; ++i)
    {
        EXPECT_EQ(Channel[i].priority, 256) << i;
    }

    // Priority 32 at 1900 units (32) gives way to all of them.
    degenmobj_t far = Spot(1900, 0);
    S_StartSound(&far, sfx_PlayerLand);
    EXPECT_EQ(fake.started.size(), 8u);
    EXPECT_EQ(sndcount, 1);

    // At distance 0 it weighs 320 and takes the channel after the rotating
    // start, whose sound is stopped.
    degenmobj_t near = Spot(0, 0);
    S_StartSound(&near, sfx_PlayerLand);
    ASSERT_EQ(fake.started.size(), 9u);
    EXPECT_EQ(sndcount, 2);
    EXPECT_EQ(fake.started.back().channel, 2);
    EXPECT_EQ(fake.stopped, std::vector<int>({2}));
    EXPECT_EQ(Channel[2].origin, &near);
    EXPECT_EQ(Channel[2].priority, 320);
    EXPECT_EQ(S_sfx[sfx_Teleport].usefulness, 7);
}

TEST_F(MirelSound, OneSoundPerSourceExceptPlayerBodies)
{
    mobj_t monster = Mobj(100, 0);
    S_StartSound(&monster, sfx_EttinSight);
    S_StartSound(&monster, sfx_EttinPain);
    EXPECT_EQ(fake.stopped, std::vector<int>({0}));
    EXPECT_EQ(Channel[0].sound, sfx_EttinPain);
    EXPECT_EQ(Channel[1].origin, nullptr);

    // The listener's own body keeps its first sound going.
    S_StartSound(&body, sfx_FighterPunchMiss);
    S_StartSound(&body, sfx_PlayerFighterPain);
    EXPECT_EQ(Channel[1].sound, sfx_FighterPunchMiss);
    EXPECT_EQ(Channel[2].sound, sfx_PlayerFighterPain);
    EXPECT_TRUE(S_GetSoundPlayingInfo(&body, sfx_FighterPunchMiss));
    EXPECT_FALSE(S_GetSoundPlayingInfo(&monster, sfx_EttinSight));

    S_StopOriginSounds(&body);
    EXPECT_EQ(Channel[1].origin, nullptr);
    EXPECT_EQ(Channel[2].origin, nullptr);
    EXPECT_EQ(Channel[0].origin, &monster);
}

TEST_F(MirelSound, VolumeFollowsTheCurveToTheEdgeOfHearing)
{
    struct case_t
    {
        int dx, dy;
        int units;  // -1: not heard
        int volume;
    };
    const case_t cases[] = {
        {0, 0, 0, 127},     {100, 0, 100, 127},      {0, -700, 700, 127},
        {1000, 1000, 1500, 127},  // octagonal: the long axis plus half the short
        {2024, 0, 2024, 127},     {2024, 0, 2024, 64},
        {2025, 0, -1, 127},       {1400, 1300, -1, 127},
    };
    for (const case_t &c : cases)
    {
        S_StopAllSound();
        fake.started.clear();
        degenmobj_t spot = Spot(c.dx, c.dy);
        S_StartSoundAtVolume(&spot, sfx_DoorOpen, c.volume);
        if (c.units < 0)
        {
            EXPECT_TRUE(fake.started.empty()) << c.dx << "," << c.dy;
            continue;
        }
        ASSERT_EQ(fake.started.size(), 1u) << c.dx << "," << c.dy;
        EXPECT_EQ(fake.started[0].vol, ExpectedVolume(c.units, c.volume)) << c.dx << "," << c.dy;
        EXPECT_EQ(Channel[0].volume, c.volume);
        EXPECT_EQ(Channel[0].priority, 36 * (10 - c.units / 202));
    }

    // Nothing starts at effects volume 0, while drawing is off or at
    // volume 0; none of them takes a channel.
    S_StopAllSound();
    fake.started.clear();
    degenmobj_t spot = Spot(10, 0);
    sfxVolume = 0;
    S_StartSound(&spot, sfx_DoorOpen);
    sfxVolume = 15;
    nodrawers = 1;
    S_StartSound(&spot, sfx_DoorOpen);
    nodrawers = 0;
    S_StartSoundAtVolume(&spot, sfx_DoorOpen, 0);
    EXPECT_TRUE(fake.started.empty());
    EXPECT_EQ(Channel[0].origin, nullptr);
}

TEST_F(MirelSound, SeparationBySideAndFlippedLevels)
{
    struct case_t
    {
        int dx, dy;
        int flip;
        int sep;
    };
    // The angle routine puts due north and due west one step short of 90
    // and 180 degrees, so they come out one step of separation (2) off.
    const case_t cases[] = {
        {-10, 300, 0, 0},   // left of a listener facing east
        {0, 300, 0, 2},     // due north
        {0, -300, 0, 254},  // right
        {300, 0, 0, 128},   // ahead
        {-300, 0, 0, 126},  // behind
        {-10, 300, 1, 254}, {0, -300, 1, 2},
    };
    for (const case_t &c : cases)
    {
        S_StopAllSound();
        fake.started.clear();
        gp_flip_levels = c.flip;
        degenmobj_t spot = Spot(c.dx, c.dy);
        S_StartSound(&spot, sfx_DoorOpen);
        ASSERT_EQ(fake.started.size(), 1u);
        EXPECT_EQ(fake.started[0].sep, c.sep) << c.dx << "," << c.dy << " flip " << c.flip;
    }

    // Mono, the listener's own sounds and sounds from nowhere are centred.
    gp_flip_levels = 0;
    snd_monosfx = 1;
    degenmobj_t left = Spot(0, 300);
    S_StartSound(&left, sfx_DoorOpen);
    snd_monosfx = 0;
    S_StartSound(&body, sfx_PlayerLand);
    S_StartSound(nullptr, sfx_MenuMove);
    ASSERT_GE(fake.started.size(), 3u);
    for (size_t i = fake.started.size() - 3; i < fake.started.size(); ++i)
    {
        EXPECT_EQ(fake.started[i].sep, 128);
        EXPECT_EQ(fake.started[i].vol, ExpectedVolume(i + 3 == fake.started.size() ? 300 : 0, 127));
    }
}

TEST_F(MirelSound, PitchFromTwoMenuDraws)
{
    degenmobj_t spot = Spot(10, 0);
    m_rndindex = 40;
    S_StartSound(&spot, sfx_DoorOpen);  // pitched
    const int expected = 127 + (rndtable_mirel[41] & 7) - (rndtable_mirel[42] & 7);
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].pitch, expected);
    EXPECT_EQ(m_rndindex, 42);

    S_StartSound(&spot, sfx_PickupWeapon);  // not pitched: no draw
    EXPECT_EQ(fake.started[1].pitch, 127);
    EXPECT_EQ(m_rndindex, 42);

    for (int i = 0; i < 300; ++i)
    {
        S_StartSound(&spot, sfx_DoorOpen);
        EXPECT_GE(fake.started.back().pitch, 120);
        EXPECT_LE(fake.started.back().pitch, 134);
    }
}

TEST_F(MirelSound, UpdateMovesFreesAndStopsSounds)
{
    fake.length = 100;
    degenmobj_t spot = Spot(0, 300);
    S_StartSoundAtVolume(&spot, sfx_DoorOpen, 100);
    S_StartSound(&body, sfx_PlayerLand);

    // The listener moves north past the source: it is now on the right.
    body.y = 600 * FRACUNIT;
    Tic();
    EXPECT_EQ(fake.last_sep, 254);
    EXPECT_EQ(fake.last_vol, ExpectedVolume(300, 100));
    EXPECT_EQ(Channel[0].priority, 36 * (10 - 300 / 202));

    // Out of hearing: stopped.
    body.y = 3000 * FRACUNIT;
    Tic();
    EXPECT_EQ(Channel[0].origin, nullptr);
    EXPECT_EQ(Channel[1].origin, &body);

    // A finished sound frees its channel at the next update.
    fake.end[1] = 0;
    Tic();
    EXPECT_EQ(Channel[1].origin, nullptr);
    EXPECT_EQ(Channel[1].sound, 0);
    EXPECT_EQ(S_sfx[sfx_PlayerLand].usefulness, 0);
}

// ---- Sound sequences ----

TEST_F(MirelSound, SequencesCompileToTheirWords)
{
    struct case_t
    {
        int row;
        std::vector<int32_t> words;
        int stop;
    };
    const case_t cases[] = {
        {11, {1, sfx_DoorOpen, 2, 4, sfx_DoorCreak, 8, 9}, sfx_DoorCloseHeavy},
        {0, {1, sfx_PlatformStart, 2, 5, 2, 7, 50, 4, sfx_StoneMove, 8, 9}, sfx_PlatformStop},
        {10, {6, 10, 20, 1, sfx_DoorOpen, 5, 4, 1, sfx_Switch1, 9}, 0},
        {20, {7, 60, 4, sfx_Wind, 9}, 0},
    };
    for (const case_t &c : cases)
    {
        const int slot = SequenceTranslate[c.row].slot;
        ASSERT_NE(SequenceData[slot], nullptr) << c.row;
        EXPECT_EQ(std::vector<int32_t>(SequenceData[slot], SequenceData[slot] + SequenceLength[slot]),
                  c.words)
            << c.row;
        EXPECT_EQ(SequenceTranslate[c.row].stopSound, c.stop) << c.row;
    }
    // The unknown name was skipped without taking a slot: slots 0..3 hold
    // the four known sequences.
    EXPECT_EQ(SequenceTranslate[11].slot, 0);
    EXPECT_EQ(SequenceTranslate[0].slot, 1);
    EXPECT_EQ(SequenceTranslate[10].slot, 2);
    EXPECT_EQ(SequenceTranslate[20].slot, 3);
    EXPECT_EQ(SequenceData[4], nullptr);
    // The later rows named Platform play the first block compiled (slot 0).
    EXPECT_EQ(SequenceTranslate[1].slot, 0);
    EXPECT_EQ(SequenceTranslate[3].slot, 0);
    EXPECT_EQ(SequenceTranslate[1].stopSound, 0);
}

TEST_F(MirelSound, BadSequenceScriptsAreFatal)
{
    const std::string long_sequence = [] {
        std::string text = ":Wind\n";
        for (int i = 0; i < 128; ++i)
        {
            text += "delay 1\n";
        }
        return text + "end\n";
    }();
    struct case_t
    {
        std::string text;
        std::string message;
    };
    const case_t cases[] = {
        {":Wind\n jump\nend\n", "Script error, \"SNDSEQ\" line 2: SN_InitSequenceScript:  Unknown commmand."},
        {":Wind\n play NoSuchSound\nend\n", "line 2: GetSoundOffset:  Unknown sound name"},
        {":Wind\n play Wind\n:Lava\nend\n", "line 3: SN_InitSequenceScript:  Nested Script Error"},
        {":Wind\n delay\n", "Missing integer."},
        {long_sequence, "Script error, \"SNDSEQ\" line 130: sound sequence Wind is longer than 256 words "
                        "(1024 bytes), the most one sequence may hold"},
    };
    // Each refusal is one line that names the lump and its file.
    for (const case_t &c : cases)
    {
        WadWriter wad(true);
        wad.Add("SNDSEQ", c.text);
        LoadMirelWad(wad, dir.file("bad.wad"));
        EXPECT_EXIT(SN_InitSequenceScript(), ::testing::ExitedWithCode(255),
                    Literal(c.message + " (lump SNDSEQ of " + dir.file("bad.wad") + ")"))
            << c.text;
    }
}

TEST_F(MirelSound, SequenceRunsTicByTic)
{
    // Platform: playuntildone PlatformStart, delay 2, volume 50,
    // playrepeat StoneMove, stopsound PlatformStop. Sounds play 3 tics.
    degenmobj_t spot = Spot(0, 0);
    SN_BeginSequence(&spot, 0);
    EXPECT_EQ(ActiveSequences, 1);
    for (int i = 0; i < 14; ++i)
    {
        Tic();
    }
    struct start_t
    {
        int tic;
        int sound;
        int vol;
    };
    const start_t expected[] = {
        {1, sfx_PlatformStart, ExpectedVolume(0, 127)},
        // Tic 4 sees it ended, 5 sets the delay, 6 and 7 wait, 8 sets the
        // volume; the repeat starts at 9 and again each time it ends.
        {9, sfx_StoneMove, ExpectedVolume(0, 63)},
        {12, sfx_StoneMove, ExpectedVolume(0, 63)},
    };
    ASSERT_EQ(fake.started.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        EXPECT_EQ(fake.started[i].tic, expected[i].tic) << i;
        EXPECT_EQ(fake.started[i].sound, expected[i].sound) << i;
        EXPECT_EQ(fake.started[i].vol, expected[i].vol) << i;
    }
    EXPECT_EQ(Channel[0].volume, 63);

    // Stopping ends the repeat and plays the stop sound at the sequence's
    // volume.
    fake.started.clear();
    SN_StopSequence(&spot);
    EXPECT_EQ(ActiveSequences, 0);
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].sound, sfx_PlatformStop);
    EXPECT_EQ(Channel[0].volume, 63);
    Tic();
    EXPECT_EQ(fake.started.size(), 1u);
}

TEST_F(MirelSound, DelayRandDrawsTheMenuStreamAndEndStopsTheSequence)
{
    // DoorNormal: delayrand 10 20, playtime DoorOpen 4, play Switch1, end.
    m_rndindex = 7;
    const int delay = 10 + rndtable_mirel[8] % 10;
    degenmobj_t spot = Spot(0, 0);
    SN_BeginSequence(&spot, 10);
    for (int i = 0; i < 1 + delay; ++i)
    {
        Tic();
    }
    EXPECT_TRUE(fake.started.empty());
    Tic();
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].sound, sfx_DoorOpen);
    // playtime sets its 4 tics, waits them, then Switch1 and the end.
    for (int i = 0; i < 6; ++i)
    {
        Tic();
    }
    ASSERT_EQ(fake.started.size(), 2u);
    EXPECT_EQ(fake.started[1].sound, sfx_Switch1);
    EXPECT_EQ(ActiveSequences, 1);
    Tic();
    EXPECT_EQ(ActiveSequences, 0);
    EXPECT_EQ(SequenceListHead, nullptr);
}

TEST_F(MirelSound, DelayRandTakesBoundsOfAnySize)
{
    // Bounds a whole int range apart: the delay is the lower bound plus the
    // draw, and the sequence goes on at the next tic.
    WadWriter wad(true);
    wad.Add("SNDCURVE", Curve());
    wad.Add("SNDSEQ", ":Wind\n delayrand -2147483648 2147483647\n play Wind\n"
                      " delayrand 2147483647 -2147483648\n play Wind\nend\n");
    LoadMirelWad(wad, dir.file("wide.wad"));
    SN_InitSequenceScript();
    degenmobj_t spot = Spot(0, 0);
    SN_BeginSequence(&spot, 20);
    Tic();
    Tic();
    ASSERT_EQ(fake.started.size(), 1u);
    // The second delay, past the int range, is held at its end.
    Tic();
    ASSERT_NE(SequenceListHead, nullptr);
    EXPECT_EQ(SequenceListHead->delay, INT32_MAX);
}

TEST_F(MirelSound, SequencesPerOriginReplaceStopAndRestore)
{
    degenmobj_t a = Spot(0, 0);
    degenmobj_t b = Spot(50, 0);
    SN_BeginSequence(&a, 11);  // DoorHeavy
    SN_BeginSequence(&b, 20);  // Wind
    Tic();
    EXPECT_EQ(ActiveSequences, 2);

    // A new sequence on a's origin replaces the old one, whose stop sound
    // plays.
    fake.started.clear();
    SN_BeginSequenceNamed(&a, "Wind");
    EXPECT_EQ(ActiveSequences, 2);
    ASSERT_EQ(fake.started.size(), 1u);
    EXPECT_EQ(fake.started[0].sound, sfx_DoorCloseHeavy);
    // Names match exactly: a wrong letter case starts nothing.
    SN_BeginSequenceNamed(&b, "wind");
    EXPECT_EQ(ActiveSequences, 2);

    // Stopping one leaves the other.
    SN_StopSequence(&a);
    EXPECT_EQ(ActiveSequences, 1);
    ASSERT_NE(SequenceListHead, nullptr);
    EXPECT_EQ(SequenceListHead->origin, &b);
    EXPECT_EQ(SN_PositionOf(SequenceListHead), 2);

    // A saved sequence comes back at its position; impossible records are
    // refused and start nothing.
    EXPECT_TRUE(SN_RestoreSequence(&a, 0, 7, 3, 63, sfx_StoneMove));
    EXPECT_EQ(SequenceListHead->origin, &a);
    EXPECT_EQ(SN_PositionOf(SequenceListHead), 7);
    EXPECT_EQ(SequenceListHead->delay, 3);
    EXPECT_EQ(SequenceListHead->volume, 63);
    EXPECT_EQ(SequenceListHead->stopSound, sfx_PlatformStop);
    EXPECT_FALSE(SN_RestoreSequence(&a, 0, 11, 0, 127, 0));
    EXPECT_FALSE(SN_RestoreSequence(&a, 21, 0, 0, 127, 0));
    EXPECT_FALSE(SN_RestoreSequence(&a, 0, -1, 0, 127, 0));
    EXPECT_EQ(ActiveSequences, 2);

    // Stopping them all plays no stop sound.
    fake.started.clear();
    SN_StopAllSequences();
    EXPECT_EQ(ActiveSequences, 0);
    EXPECT_TRUE(fake.started.empty());

    // Paused: no sequence moves.
    SN_BeginSequence(&a, 20);
    paused = 1;
    Tic();
    EXPECT_TRUE(fake.started.empty());
    paused = 0;
    Tic();  // the volume command
    Tic();
    EXPECT_EQ(fake.started.size(), 1u);
}

}  // namespace
