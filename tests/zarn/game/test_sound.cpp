// Game sound and music control: channel choice by priority and origin,
// distance attenuation and stereo separation, pitch variation, the per-tic
// update, stopping sounds of removed objects, the music for each situation,
// song lookup and routing, music volume and pausing, and the start-up.
// Recording fakes stand in for the effects and music modules, so each test
// sees exactly which channel, volume, separation and pitch a start gets and
// which songs reach which module.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "grid_level.h"
#include "i_sound.h"
#include "i_video.h"
#include "info.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "process.h"
#include "r_main.h"
#include "s_sound.h"
#include "sounds.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// One whole map unit in fixed point, so positions below can be written as plain integers and
// scaled once.
constexpr fixed_t U = FRACUNIT;

// ---- Recording effects module ----

struct start_t
{
    // Index into S_sfx, worked out from the row pointer the game passes, so a test can compare it
    // with the sfx_ constants.
    int sfx;
    int channel;
    int vol;
    int sep;
    int pitch;
};

struct update_t
{
    int handle;
    int vol;
    int sep;
};

// Everything the effects module is told, plus the answers it gives back. Assigning a fresh
// sound_log_t clears the log and restores the answers, which tests also do between table cases.
struct sound_log_t
{
    std::vector<start_t> starts;
    std::vector<int> stops;  // handles
    std::vector<update_t> updates;
    // Indexed by handle, which works because FakeStart uses the channel number as the handle. A
    // test clears an entry to pretend that the sound has run out.
    bool playing[MAX_CHANNELS] = {};
    // Any value other than -1 serves as a found lump; a test sets -1 to make the lookup fail.
    int lumpnum = 7;  // what GetSfxLumpNum answers
    int update_calls = 0;
    int shutdowns = 0;
    const sfxinfo_t *precached = nullptr;
    int precache_count = 0;
};

sound_log_t snd;

int FakeSfxLump(sfxinfo_t *)
{
    return snd.lumpnum;
}

void FakeUpdate()
{
    ++snd.update_calls;
}

void FakeUpdateParams(int handle, int vol, int sep)
{
    snd.updates.push_back({handle, vol, sep});
}

// Records the start and returns the channel as the handle. Handles and channel numbers are
// therefore the same in these tests, and the values in snd.stops can be read as channels.
int FakeStart(sfxinfo_t *sfx, int channel, int vol, int sep, int pitch)
{
    // The distance from the start of S_sfx turns the row pointer back into a sound number.
    snd.starts.push_back({static_cast<int>(sfx - S_sfx), channel, vol, sep, pitch});
    snd.playing[channel] = true;
    return channel;
}

// Expects a handle that came from FakeStart or Busy, since it is used directly as an index into
// playing.
void FakeStop(int handle)
{
    snd.stops.push_back(handle);
    snd.playing[handle] = false;
}

// The range check matters for a sound whose lump is missing: its channel holds handle -1, which
// has to count as not playing so that the next update frees the channel.
bool FakeIsPlaying(int handle)
{
    return handle >= 0 && handle < MAX_CHANNELS && snd.playing[handle];
}

void FakeCache(sfxinfo_t *sounds, int count)
{
    snd.precached = sounds;
    snd.precache_count = count;
}

void FakeSoundShutdown()
{
    ++snd.shutdowns;
}

bool FakeSoundInit(int)
{
    return true;
}

// The initialiser is positional, so the functions must stay in the order of the fields of
// sound_module_t.
sound_module_t fake_sound = {
    nullptr, 0, FakeSoundInit, FakeSoundShutdown, FakeSfxLump, FakeUpdate, FakeUpdateParams,
    FakeStart, FakeStop, FakeIsPlaying, FakeCache,
};

// ---- Recording music modules ----

// Every call to either music module, in order, as "<module> <operation>".
std::vector<std::string> mus_log;
// The bytes are copied at registration, so a song can still be compared after it has been
// unregistered and its lump released.
std::vector<std::string> registered;  // song data handed to RegisterSong
// The last volume given to either music module; -1 means that none has been set.
int volume_set = -1;
// Only its address is used: Register returns it as the song handle, and Play checks that the same
// handle comes back.
int song_token;

// Defines a complete music module whose functions and log entries carry the given prefix. Since
// both fakes write to the one mus_log, a test sees not only which module was called but also the
// order of calls across the two, such as "opl unregister" before "sdl register".
#define MUSIC_MODULE(prefix)                                                            \
    bool prefix##Init() { return true; }                                                \
    void prefix##Shutdown() { mus_log.push_back(#prefix " shutdown"); }                 \
    void prefix##Volume(int v)                                                          \
    {                                                                                   \
        volume_set = v;                                                                 \
        mus_log.push_back(#prefix " volume " + std::to_string(v));                      \
    }                                                                                   \
    void prefix##Pause() { mus_log.push_back(#prefix " pause"); }                       \
    void prefix##Resume() { mus_log.push_back(#prefix " resume"); }                     \
    void *prefix##Register(void *data, int len)                                         \
    {                                                                                   \
        registered.emplace_back(static_cast<const char *>(data), static_cast<size_t>(len)); \
        mus_log.push_back(#prefix " register");                                         \
        return &song_token;                                                             \
    }                                                                                   \
    void prefix##Unregister(void *) { mus_log.push_back(#prefix " unregister"); }       \
    void prefix##Play(void *handle, bool looping)                                       \
    {                                                                                   \
        EXPECT_EQ(handle, &song_token);                                                 \
        mus_log.push_back(std::string(#prefix " play ") + (looping ? "loop" : "once"));  \
    }                                                                                   \
    void prefix##Stop() { mus_log.push_back(#prefix " stop"); }                         \
    bool prefix##Playing() { return false; }                                            \
    void prefix##Poll() { mus_log.push_back(#prefix " poll"); }                         \
    music_module_t prefix##_module = {                                                  \
        nullptr, 0, prefix##Init, prefix##Shutdown, prefix##Volume, prefix##Pause,      \
        prefix##Resume, prefix##Register, prefix##Unregister, prefix##Play,             \
        prefix##Stop, prefix##Playing, prefix##Poll,                                    \
    };

// Creates opl_module and sdl_module. SetUp installs the first as the configured module and copies
// the second over music_sdl_module.
MUSIC_MODULE(opl)
MUSIC_MODULE(sdl)

// Song lumps: MUS and MIDI data go to the configured module, anything else
// to the SDL music module.
const std::string song_e1m1 = std::string("MUS\x1a", 4) + "e1m1";
const std::string song_intro = "MThd intro";
const std::string song_introa = "MThd introa";
const std::string song_inter = "OggS inter";

// Builds a sound source from whole map units. Channels remember the address of an origin, so the
// returned object has to be kept in a variable that outlives its sound.
sound_origin_t Origin(int x, int y, int z = 0)
{
    sound_origin_t o = {};
    o.x = x * U;
    o.y = y * U;
    o.z = z * U;
    return o;
}

// Puts the sound code into a known state before each test: fakes installed, channels empty, volume
// at full, E1M1 of the episode set, no forced song. The game keeps this state in globals, so a
// test that changes something TearDown or SetUp does not reset, such as a row of S_sfx, has to put
// it back itself.
class Sound : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        snd = sound_log_t{};
        mus_log.clear();
        registered.clear();
        volume_set = -1;

        // music_sdl_module is an object and not a pointer, so the fake is copied into it and the
        // real contents are kept for TearDown. Its address stays the same, which lets tests
        // compare active_music_module with &music_sdl_module.
        saved_sdl_ = music_sdl_module;
        music_sdl_module = sdl_module;
        sound_module = &fake_sound;
        music_module = &opl_module;
        // No song is playing yet, so calls to the active module reach neither recording fake until
        // a song or a test selects one.
        active_music_module = &music_null_module;
        music_packs_active = false;

        channels = saved_channels_;
        // Clears all MAX_CHANNELS entries and not just snd_channels of them, because tests change
        // the number in use.
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
        snd_channels = 8;
        // Full effects volume, the base of the expected volumes in this file. It matches the
        // setting on the next line, as S_Init turns a setting into a volume by multiplying by 8:
        // 15 * 8 = 120.
        snd_SfxVolume = 120;
        sfxVolume = 15;
        musicVolume = 8;
        stereo_swing = S_STEREO_SWING;
        nodrawers = 0;
        demowarp = 0;
        demo_gotonextlvl = 0;
        paused = 0;
        xom_spectating = 0;
        aud_z_axis_sfx = 0;
        gamemode = mode_retail;
        gamemission = mission_zarn;
        gameepisode = 1;
        gamemap = 1;
        // -1 means that no song is forced; any other value would replace the level music.
        qvtabnum = -1;
        remaster_ost = false;
        snd_remaster_ost = 0;
        vexhold = false;
        snd_musicdevice = SNDDEVICE_SB;
        // Fixes the position in the random table, so pitch variation is the same on every run.
        mk_rndindex = 0;

        displayplayer = 0;
        // Zeroed, the listener stands at 0, 0, 0 with angle 0, which faces east along positive x.
        memset(&listener_, 0, sizeof(listener_));
        memset(&muzzle_, 0, sizeof(muzzle_));
        players[0].mobj = &listener_;
        players[0].weapon_sound_origin = &muzzle_;
    }

    void TearDown() override
    {
        // Must come first: stopping calls the active module and works on the S_music row that is
        // playing, so the fakes and the rows have to be intact still.
        S_StopMusic();
        for (music_t &m : S_music)
        {
            // 0 means that the song has not been looked up, while -1 marks one found missing. Lump
            // numbers belong to the WAD of this test, so the next one must start without them.
            m.lumpnum = 0;
            m.data = nullptr;
            m.handle = nullptr;
        }
        mus_paused = false;
        current_mus_num = 0;
        if (wad_loaded_)
        {
            // Comes after S_StopMusic, so no song is playing from a lump when the directory goes
            // away.
            W_Shutdown();
        }
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
        sound_module = &sound_null_module;
        music_module = &music_null_module;
        active_music_module = &music_null_module;
        music_sdl_module = saved_sdl_;
        // Both pointers lead into this fixture, which is destroyed after TearDown; left in place
        // they would dangle.
        players[0].mobj = nullptr;
        players[0].weapon_sound_origin = nullptr;
        xom_spectating = 0;
        gamemode = mode_indetermined;
        gamemission = mission_none;
        remaster_ost = false;
        vexhold = false;
        qvtabnum = -1;
        paused = 0;
    }

    // Adds a WAD of the given lumps to the directory.
    void LoadWad(const std::vector<std::pair<std::string, std::string>> &lumps)
    {
        // The zone outlives a single test, so it is set up only by the first test that needs it.
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        // Starts from an empty directory, so lump numbers begin with this WAD.
        W_Shutdown();
        WadWriter wad;
        wad.Add("FIRST", "x");  // lump 0: song lumps must lie above it
        for (const auto &[name, data] : lumps)
        {
            wad.Add(name, data);
        }
        // A failed ASSERT leaves only this helper and not the calling test, and wad_loaded_ then
        // stays false.
        ASSERT_NE(W_AddFile(wad.Write(dir_.file("music.wad")).c_str()), nullptr);
        // Lookups by name use the hash table, so it is built after the lumps have been added.
        W_GenerateHashTable();
        wad_loaded_ = true;
    }

    // One MUS, two MIDI and one Ogg song, enough to reach both music modules. D_E1M2 is left out
    // on purpose, because a test needs a level whose song is missing.
    void LoadSongs()
    {
        LoadWad({{"D_E1M1", song_e1m1},
                 {"D_INTRO", song_intro},
                 {"D_INTROA", song_introa},
                 {"D_INTER", song_inter}});
    }

    // A sound already playing on channel c.
    void Busy(int c, int sfx, const void *origin)
    {
        // Writes the channel directly instead of calling S_StartSound, so the situation is set up
        // without adding to snd.starts. The handle equals the channel, as FakeStart would have
        // made it.
        channels[c] = channel_t{&S_sfx[sfx], origin, c, 127};
        snd.playing[c] = true;
    }

    // Looks ahead at the value a coming random draw will give, without advancing the index. A draw
    // steps the index first and then reads, so at index 40 RandomAfter(1) is entry 41. The mask
    // wraps the index at 256.
    static int RandomAfter(int draws)
    {
        return rndtable[(mk_rndindex + draws) & 0xff];
    }

    mobj_t listener_;
    mobj_t muzzle_;
    channel_t *const saved_channels_ = channels;
    music_module_t saved_sdl_;
    TempDir dir_;
    bool wad_loaded_ = false;
};

// ---- Channel choice ----

TEST_F(Sound, ChannelChoiceFollowsPriorityAndOrigin)
{
    // Origins 1..4 are places next to the listener; 0 is no place.
    sound_origin_t places[5] = {{}, Origin(1, 0), Origin(2, 0), Origin(3, 0), Origin(4, 0)};
    // Equal numbers give equal addresses, and the address is what identifies an origin: two slots
    // with origin 2 belong to the same source. 0 becomes a null origin.
    auto place = [&](int o) -> const void * { return o == 0 ? nullptr : &places[o]; };

    struct slot_t
    {
        // Sound number 0 is not a valid sound, so it is free to mark an empty slot.
        int sfx;  // 0: free
        int origin;
    };
    struct case_t
    {
        const char *what;
        // Its length also sets snd_channels, so a table without a free slot means that every
        // channel is busy.
        std::vector<slot_t> table;
        int sfx;
        int origin;
        int channel;  // -1: dropped
        std::vector<int> stopped;
    };
    // The cases fix the order of the rules. A channel with the same origin comes before a free
    // one: with origin 1 on channel 1 and channel 2 free, channel 1 is stopped and reused. With
    // all channels busy, the first one not more important than the new sound is taken, and not the
    // least important: sfx_shotgn ties with sfx_pistol on channel 1 and cuts it, although
    // sfx_posact on channel 2 ranks lower still. If every channel is more important, the new sound
    // is dropped.
    const case_t cases[] = {
        {"first free channel", {{0, 0}, {0, 0}, {0, 0}}, sfx_pistol, 1, 0, {}},
        {"busy channels are passed over", {{sfx_pistol, 2}, {0, 0}}, sfx_pistol, 1, 1, {}},
        {"an origin's new sound replaces its old one",
         {{sfx_pistol, 2}, {sfx_posact, 1}, {0, 0}}, sfx_telept, 1, 1, {1}},
        {"a sound without a place cuts the previous one",
         {{sfx_itemup, 0}, {0, 0}}, sfx_swtchn, 0, 0, {0}},
        {"only the first placeless sound is cut",
         {{sfx_pistol, 1}, {sfx_itemup, 0}, {sfx_itemup, 0}}, sfx_swtchn, 0, 1, {1}},
        {"every channel more important: dropped",
         {{sfx_telept, 1}, {sfx_pistol, 2}, {sfx_pistol, 3}}, sfx_posact, 4, -1, {}},
        {"eight more important channels: dropped",
         {{sfx_telept, 1}, {sfx_telept, 2}, {sfx_telept, 3}, {sfx_pldeth, 1},
          {sfx_pistol, 2}, {sfx_pistol, 3}, {sfx_rxplod, 1}, {sfx_rxplod, 2}},
         sfx_posact, 4, -1, {}},
        {"equal priority is displaced, first in order",
         {{sfx_telept, 1}, {sfx_pistol, 2}, {sfx_posact, 3}}, sfx_shotgn, 4, 1, {1}},
        {"a less important sound is displaced",
         {{sfx_posact, 1}, {sfx_stnmov, 2}, {sfx_telept, 3}}, sfx_oof, 4, 0, {0}},
        {"the origin's own channel even when it is more important",
         {{sfx_telept, 1}, {sfx_telept, 2}, {sfx_telept, 3}}, sfx_posact, 2, 1, {1}},
    };

    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        snd = sound_log_t{};
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
        // The game looks only at the first snd_channels entries, so this limits the choice to the
        // slots of the case.
        snd_channels = static_cast<int>(c.table.size());
        for (int i = 0; i < snd_channels; ++i)
        {
            if (c.table[i].sfx != 0)
            {
                Busy(i, c.table[i].sfx, place(c.table[i].origin));
            }
        }

        S_StartSound(place(c.origin), c.sfx);

        // Checked before the dropped cases leave the loop, so those also prove that no playing
        // sound was cut in vain.
        EXPECT_EQ(snd.stops, c.stopped);
        if (c.channel < 0)
        {
            EXPECT_TRUE(snd.starts.empty());
            continue;
        }
        ASSERT_EQ(snd.starts.size(), 1u);
        EXPECT_EQ(snd.starts[0].channel, c.channel);
        EXPECT_EQ(snd.starts[0].sfx, c.sfx);
        EXPECT_EQ(channels[c.channel].sfxinfo, &S_sfx[c.sfx]);
        EXPECT_EQ(channels[c.channel].origin, place(c.origin));
        // The channel must keep the handle the module returned, since later updates and stops are
        // addressed by it.
        EXPECT_EQ(channels[c.channel].handle, c.channel);
    }
}

TEST_F(Sound, NothingStartsWhileSilencedOrSkipping)
{
    sound_origin_t near = Origin(10, 0);
    // Each pass switches on exactly one reason for silence and resets the other two, so each has
    // to work alone: volume 0, drawing off, or a demo warp still to run.
    for (int mode = 0; mode < 3; ++mode)
    {
        snd_SfxVolume = mode == 0 ? 0 : 120;
        nodrawers = mode == 1;
        demowarp = mode == 2 ? 5 : 0;
        S_StartSound(&near, sfx_pistol);
        S_StartSound(nullptr, sfx_pistol);
    }
    EXPECT_TRUE(snd.starts.empty());
    // A refused sound must not occupy a channel either, or it could push out a later one.
    for (int c = 0; c < MAX_CHANNELS; ++c)
    {
        EXPECT_EQ(channels[c].sfxinfo, nullptr) << c;
    }

    // With the volume up, the drawing on and no warp the same sounds start.
    snd_SfxVolume = 120;
    nodrawers = 0;
    demowarp = 0;
    S_StartSound(&near, sfx_pistol);
    S_StartSound(nullptr, sfx_pistol);
    EXPECT_EQ(snd.starts.size(), 2u);
}

TEST_F(Sound, BadSoundNumbersAreFatal)
{
    // The values just outside the valid range at both ends, then a negative and a very large
    // number. EXPECT_EXIT runs the call in a child process, so neither the exit nor its effects on
    // the log reach this test.
    for (int bad : {0, -1, static_cast<int>(NUMSFX), 1 << 30})
    {
        EXPECT_EXIT(S_StartSound(nullptr, bad), ::testing::ExitedWithCode(255),
                    "Bad sfx #: " + std::to_string(bad));
    }
    // The highest valid number still plays, which fixes the upper limit at exactly NUMSFX - 1.
    S_StartSound(nullptr, NUMSFX - 1);
    ASSERT_EQ(snd.starts.size(), 1u);
    EXPECT_EQ(snd.starts[0].sfx, NUMSFX - 1);
}

// ---- Distance and panning ----

TEST_F(Sound, AttenuationAndSeparationFollowTheFormulas)
{
    struct case_t
    {
        const char *what;
        int x, y, z;           // source, whole units; the listener is at 0, 0, 0
        angle_t facing;
        int z_axis;
        int episode, map;
        gamemode_t mode;
        // Strength of the stereo effect: negative swaps left and right, 0 switches panning off.
        fixed_t swing;
        bool audible;
        int vol, sep;          // vol and sep stay -1 when inaudible
    };
    constexpr gamemode_t R = mode_retail;
    constexpr fixed_t S = S_STEREO_SWING;
    // Below 200 units the volume is full; up to 1200 it falls in a line, 120 * (1200 - distance) /
    // 1000. So 700 units give 120 * 500 / 1000 = 60, and 1199 give 0.12, cut to 0. The distance is
    // the longer axis plus half the shorter: 300 and 400 make 550, hence 120 * 650 / 1000 = 78. On
    // boss maps the line ends at 15 instead of 0: 15 + 105 * 500 / 1000 = 67. Separation is below
    // 128 to the left and above it to the right.
    const case_t cases[] = {
        {"straight ahead, near", 100, 0, 0, 0, 0, 1, 1, R, S, true, 120, 129},
        {"straight left", 0, 100, 0, 0, 0, 1, 1, R, S, true, 120, 33},
        {"straight right", 0, -100, 0, 0, 0, 1, 1, R, S, true, 120, 224},
        {"facing north, source east is right", 100, 0, 0, ANG90, 0, 1, 1, R, S, true, 120, 224},
        {"mirrored levels swap sides", 0, 100, 0, 0, 0, 1, 1, R, -S, true, 120, 224},
        {"mono effects stay centred", 0, 100, 0, 0, 0, 1, 1, R, 0, true, 120, 128},
        {"exactly 200 units: full volume", 200, 0, 0, 0, 0, 1, 1, R, S, true, 120, 129},
        {"700 units: half way", 700, 0, 0, 0, 0, 1, 1, R, S, true, 60, 129},
        {"diagonal: 300 + 400 - 150", 300, 400, 0, 0, 0, 1, 1, R, S, true, 78, 52},
        {"1199 units truncates to silence", 1199, 0, 0, 0, 0, 1, 1, R, S, false, 0, 129},
        {"beyond 1200 units: untouched", 1201, 0, 0, 0, 0, 1, 1, R, S, false, -1, -1},
        {"height ignored by default", 300, 0, 400, 0, 0, 1, 1, R, S, true, 108, 129},
        {"height counted: 400 + 300 / 2", 300, 0, 400, 0, 1, 1, 1, R, S, true, 78, 129},
        {"height smaller than the plane distance", 400, 0, 300, 0, 1, 1, 1, R, S, true, 78, 129},
        {"boss map: far sounds at 15", 2000, 0, 0, 0, 0, 1, 8, R, S, true, 15, 129},
        {"boss map: between 15 and full", 700, 0, 0, 0, 0, 2, 8, R, S, true, 67, 129},
        {"boss map: near sounds at full", 100, 0, 0, 0, 0, 3, 8, R, S, true, 120, 129},
        {"episode 4 map 8 is no boss map", 2000, 0, 0, 0, 0, 4, 8, R, S, false, -1, -1},
        {"the 32-map set has no boss map", 2000, 0, 0, 0, 0, 1, 8, mode_commercial, S, false,
         -1, -1},
        {"64768 units apart, not 769", 32767, 0, 0, 0, 0, 1, 1, R, S, false, -1, -1},
    };

    for (const case_t &c : cases)
    {
        SCOPED_TRACE(c.what);
        listener_.x = listener_.y = listener_.z = 0;
        if (c.x == 32767)
        {
            // With the source at 32767 the gap is 64768 units, about twice what a signed 16.16
            // number can hold. A difference that wrapped would look like a distance below 1200 and
            // make the sound audible.
            listener_.x = -32001 * U;  // the difference does not fit 32 bits
        }
        listener_.angle = c.facing;
        aud_z_axis_sfx = c.z_axis;
        gameepisode = c.episode;
        gamemap = c.map;
        gamemode = c.mode;
        stereo_swing = c.swing;

        // The -1 start values show whether the function wrote its results: at 1199 units it stores
        // volume 0 and still returns false, while at 1201 it returns without touching either.
        int vol = -1;
        int sep = -1;
        const bool audible = S_AdjustSoundParams(&listener_, c.x * U, c.y * U, c.z * U, &vol, &sep);
        EXPECT_EQ(audible, c.audible);
        EXPECT_EQ(vol, c.vol);
        EXPECT_EQ(sep, c.sep);
    }
}

TEST_F(Sound, ListenersOwnSoundsAreCentredUnlessTheCameraListens)
{
    // Moves the body away from muzzle_, which stays at 0, 0. If the muzzle were treated as a
    // place, its sound would be 500 units off to the side, with volume 120 * 700 / 1000 = 84 and a
    // separation other than 128.
    listener_.x = 500 * U;
    listener_.angle = ANG90;
    for (const void *origin : {static_cast<const void *>(&listener_),
                               static_cast<const void *>(&muzzle_)})
    {
        snd = sound_log_t{};
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
        S_StartSound(origin, sfx_itemup);
        ASSERT_EQ(snd.starts.size(), 1u);
        EXPECT_EQ(snd.starts[0].vol, 120);
        EXPECT_EQ(snd.starts[0].sep, 128);
    }

    // The spectator camera, 1000 units east of the body and facing it,
    // hears the body's sound placed: 1000 units away, straight ahead.
    xom_spectating = 1;
    // The body stands at x = 500, so the camera is 1000 units from it, and ANG180 turns it west
    // towards the body.
    XOM_camera_x = 1500 * U;
    XOM_camera_y = 0;
    XOM_camera_z = 0;
    XOM_camera_ang = ANG180;
    snd = sound_log_t{};
    S_StartSound(&listener_, sfx_itemup);
    ASSERT_EQ(snd.starts.size(), 1u);
    // 120 * (1200 - 1000) / 1000 = 24.
    EXPECT_EQ(snd.starts[0].vol, 24);
    // Straight ahead of a placed source gives 129, one off the 128 used for sounds that are not
    // placed.
    EXPECT_EQ(snd.starts[0].sep, 129);
}

TEST_F(Sound, SoundsOutOfHearingTakeNoChannel)
{
    sound_origin_t far = Origin(1300, 0);
    // In range, but the volume truncates to 0, so it is refused just like the source beyond 1200
    // units.
    sound_origin_t edge = Origin(1199, 0);
    S_StartSound(&far, sfx_pistol);
    S_StartSound(&edge, sfx_pistol);
    EXPECT_TRUE(snd.starts.empty());
    // Checking the first channel is enough to see that none was claimed, since the first free one
    // is used.
    EXPECT_EQ(channels[0].sfxinfo, nullptr);
}

// ---- Pitch and linked sounds ----

TEST_F(Sound, PitchVariesByTheCosmeticStream)
{
    struct case_t
    {
        int sfx;
        int base;
        // Also decides whether the sound draws a random number at all.
        int mask;  // 0: no variation
        // The pitch is base + spread - (random & mask). Mask 31 with spread 16 ranges from 15
        // below the base to 16 above it; mask 15 with spread 8 ranges from 7 below to 8 above.
        int spread;
    };
    const case_t cases[] = {
        {sfx_pistol, 127, 31, 16},
        {sfx_sawup, 127, 15, 8},
        {sfx_sawhit, 127, 15, 8},
        {sfx_itemup, 127, 0, 0},
        {sfx_tink, 127, 0, 0},
        {sfx_chgun, 150, 31, 16},  // the pistol's sample at its link pitch
    };
    for (const case_t &c : cases)
    {
        snd = sound_log_t{};
        memset(channels, 0, sizeof(channel_t) * MAX_CHANNELS);
        // Set again for each case, so every varied sound uses the same table entry.
        mk_rndindex = 40;
        // Has to be worked out before the start, because the start itself advances mk_rndindex.
        const int expected = c.mask == 0 ? c.base : c.base + c.spread - (RandomAfter(1) & c.mask);
        S_StartSound(nullptr, c.sfx);
        ASSERT_EQ(snd.starts.size(), 1u) << c.sfx;
        EXPECT_EQ(snd.starts[0].pitch, expected) << c.sfx;
        EXPECT_EQ(channels[0].pitch, expected) << c.sfx;
        // A varied sound draws exactly once and a fixed one not at all. An extra draw would shift
        // all later values of this stream.
        EXPECT_EQ(mk_rndindex, c.mask == 0 ? 40 : 41) << c.sfx;
        EXPECT_EQ(snd.starts[0].vol, 120) << c.sfx;
    }
}

TEST_F(Sound, LinkedSoundVolumeBelowOneIsDropped)
{
    sfxinfo_t &chgun = S_sfx[sfx_chgun];
    // S_sfx is shared by all tests and not reset by the fixture, so the row is put back at the
    // end.
    const int32_t saved = chgun.volume;
    // A link's volume is added to the effects volume: 120 - 120 = 0 is below 1 and dropped, while
    // 120 - 20 = 100 plays.
    chgun.volume = -120;
    S_StartSound(nullptr, sfx_chgun);
    EXPECT_TRUE(snd.starts.empty());
    chgun.volume = -20;
    S_StartSound(nullptr, sfx_chgun);
    ASSERT_EQ(snd.starts.size(), 1u);
    EXPECT_EQ(snd.starts[0].vol, 100);

    // Extreme numbers from a patch: capped, never overflowing.
    const int32_t saved_pitch = chgun.pitch;
    // A plain 32-bit sum would overflow here. The volume is held at the effects volume, 120, and
    // the pitch at 255.
    chgun.volume = INT32_MAX;
    chgun.pitch = INT32_MAX;
    S_StartSound(nullptr, sfx_chgun);
    // The other end of the range: the sum is far below 1, so this start is dropped and adds
    // nothing to the log.
    chgun.volume = INT32_MIN;
    S_StartSound(nullptr, sfx_chgun);
    chgun.volume = 0;
    // With the volume back at 0 the sound plays again, now with its pitch held at the lower limit,
    // 0.
    chgun.pitch = INT32_MIN;
    S_StartSound(nullptr, sfx_chgun);
    // The start at volume 100, the one capped at the top and the one with the lowest pitch; the
    // one with INT32_MIN volume is absent.
    ASSERT_EQ(snd.starts.size(), 3u);
    EXPECT_EQ(snd.starts[1].vol, 120);
    EXPECT_EQ(snd.starts[1].pitch, 255);
    EXPECT_EQ(snd.starts[2].pitch, 0);
    chgun.volume = saved;
    chgun.pitch = saved_pitch;
}

// ---- Lumps and modules that cannot play ----

TEST_F(Sound, UsefulnessAndLumpLookup)
{
    sfxinfo_t &oof = S_sfx[sfx_oof];
    // -1 in both fields is the state S_Init leaves: never used, and lump not looked up.
    oof.usefulness = -1;
    oof.lumpnum = -1;
    S_StartSound(nullptr, sfx_oof);
    // The first use goes from -1 straight to 1, not to 0.
    EXPECT_EQ(oof.usefulness, 1);
    EXPECT_EQ(oof.lumpnum, 7);
    S_StartSound(nullptr, sfx_oof);  // stops the first, so 1 - 1 + 1
    EXPECT_EQ(oof.usefulness, 1);
    // Both sounds have no origin, so the second cuts the first on channel 0.
    EXPECT_EQ(snd.stops, std::vector<int>{0});
}

TEST_F(Sound, MissingSoundLumpIsSkippedAndFreed)
{
    S_sfx[sfx_noway].lumpnum = -1;
    // Makes the module's lookup fail, so there is nothing to hand to the module.
    snd.lumpnum = -1;
    S_StartSound(nullptr, sfx_noway);
    EXPECT_TRUE(snd.starts.empty());
    // The channel is claimed before the lump is looked up, so the failed sound keeps it with
    // handle -1. The next update finds handle -1 not playing and frees the channel.
    EXPECT_EQ(channels[0].sfxinfo, &S_sfx[sfx_noway]);
    EXPECT_EQ(channels[0].handle, -1);
    S_UpdateSounds(&listener_);
    EXPECT_EQ(channels[0].sfxinfo, nullptr);
    // Leaves the row as not looked up for whatever test runs next.
    S_sfx[sfx_noway].lumpnum = -1;
}

TEST_F(Sound, WithoutAModuleSoundsHoldChannelsUntilTheNextUpdate)
{
    sound_module = &sound_null_module;
    sound_origin_t near = Origin(10, 0);
    S_sfx[sfx_barexp].lumpnum = -1;
    S_StartSound(&near, sfx_barexp);
    EXPECT_EQ(channels[0].sfxinfo, &S_sfx[sfx_barexp]);
    // Handle 0 and lump 0 are what the start ends up with under the null module, and both count as
    // success. The channel is therefore held like that of a real sound until the update frees it.
    EXPECT_EQ(channels[0].handle, 0);
    EXPECT_EQ(S_sfx[sfx_barexp].lumpnum, 0);
    S_UpdateSounds(&listener_);
    EXPECT_EQ(channels[0].sfxinfo, nullptr);
    // The stored 0 would otherwise pass for a lump already found in later tests.
    S_sfx[sfx_barexp].lumpnum = -1;
}

// ---- Per-tic update ----

TEST_F(Sound, UpdateFollowsTheListener)
{
    sound_origin_t moving = Origin(100, 0);
    sound_origin_t finished = Origin(50, 0);
    S_StartSound(&moving, sfx_pistol);       // channel 0
    S_StartSound(&finished, sfx_shotgn);     // channel 1
    S_StartSound(nullptr, sfx_swtchn);       // channel 2: no place
    S_StartSound(&listener_, sfx_oof);       // channel 3: the listener's own
    ASSERT_EQ(snd.starts.size(), 4u);
    // Only the module's answer changes; the channel still holds the sound until the update asks.
    snd.playing[1] = false;  // the module finished it

    // Moved from full volume to half way down the line: 120 * (1200 - 700) / 1000 = 60.
    moving.x = 700 * U;
    // The update polls the active music module even though no song is playing. The null module set
    // by SetUp would leave no trace in the log.
    active_music_module = &opl_module;
    S_UpdateSounds(&listener_);

    EXPECT_EQ(snd.update_calls, 1);
    EXPECT_EQ(mus_log, std::vector<std::string>{"opl poll"});
    EXPECT_EQ(channels[1].sfxinfo, nullptr);
    ASSERT_EQ(snd.updates.size(), 1u);  // only the placed, playing sound
    EXPECT_EQ(snd.updates[0].handle, 0);
    EXPECT_EQ(snd.updates[0].vol, 60);
    EXPECT_EQ(snd.updates[0].sep, 129);

    // Out of hearing: stopped at the module and freed.
    moving.x = 1300 * U;
    // At 1300 units the source is past the 1200 limit.
    snd.stops.clear();
    S_UpdateSounds(&listener_);
    EXPECT_EQ(snd.stops, std::vector<int>{0});
    EXPECT_EQ(channels[0].sfxinfo, nullptr);
    // The placeless sound and the listener's own are not subject to distance, so moving sources
    // never end them.
    EXPECT_NE(channels[2].sfxinfo, nullptr);
    EXPECT_NE(channels[3].sfxinfo, nullptr);

    S_StopAllSound();
    for (int c = 0; c < snd_channels; ++c)
    {
        EXPECT_EQ(channels[c].sfxinfo, nullptr) << c;
    }
}

TEST_F(Sound, RemovedObjectsStopTheirSound)
{
    // Spawning and removing map objects needs a level in place; one open room is enough.
    GridLevel level(4, 4);
    level.Room(0, 0, 4, 4, 0, 128);
    level.Install();
    mobj_t *barrel = P_SpawnMobj(100 * U, 100 * U, 0, MT_BARREL);
    mobj_t *other = P_SpawnMobj(120 * U, 100 * U, 0, MT_BARREL);
    listener_.x = 100 * U;
    listener_.y = 90 * U;

    // Started first so that the barrel's sound is not on channel 0. The test then shows that the
    // channel is found by its origin and that the other barrel's sound goes on.
    S_StartSound(other, sfx_barexp);   // channel 0
    S_StartSound(barrel, sfx_barexp);  // channel 1
    // A channel holds a bare pointer to its origin, so removal has to stop the sound and clear the
    // pointer before the object's memory can be used again.
    P_RemoveMobj(barrel);

    EXPECT_EQ(snd.stops, std::vector<int>{1});
    EXPECT_EQ(channels[1].sfxinfo, nullptr);
    EXPECT_EQ(channels[1].origin, nullptr);
    EXPECT_EQ(channels[0].origin, other);

    // The update never reads the removed object again.
    S_UpdateSounds(&listener_);
    EXPECT_EQ(channels[0].origin, other);
}

// ---- Music for each situation ----

TEST_F(Sound, MusicForEachSituation)
{
    struct case_t
    {
        gamemode_t mode;
        gamemission_t mission;
        int episode, map;
        bool remaster;
        int preferred;  // snd_remaster_ost
        // Replaces the songs of the first maps of the 32-map set: map 8 changes, map 10 does not.
        bool vex;
        // -1 for none; otherwise the song number to play for level music.
        int forced;     // qvtabnum
        // 0 is level music, 1 the title and 2 the intermission; a number without a meaning, such
        // as 9, falls back to the title song.
        int kind;
        int song;
    };
    constexpr gamemode_t E = mode_retail;
    constexpr gamemode_t C = mode_commercial;
    constexpr gamemission_t Z = mission_zarn;
    constexpr gamemission_t Z2 = mission_zarn2;
    constexpr gamemission_t Q = mission_qrb;
    constexpr gamemission_t G = mission_gravelon;
    // In the episode sets, level music follows the remix table as soon as the remaster is present,
    // whatever the preference, so E2M5 with preference 0 gives mus_e1m7. The intermission, and
    // level music in the 32-map sets, also need a preference other than 0. The substitutes for
    // episode 4 apply because no lump of its own has been found for those songs; StartUp covers
    // the case where one exists.
    const case_t cases[] = {
        // Episode sets.
        {E, Z, 1, 1, false, 0, false, -1, 0, mus_e1m1},
        {E, Z, 2, 5, false, 0, false, -1, 0, mus_e2m5},
        {E, Z, 3, 9, false, 0, false, -1, 0, mus_e3m9},
        {E, Z, 5, 3, false, 0, false, -1, 0, mus_e5m3},
        {E, Z, 4, 1, false, 0, false, -1, 0, mus_e3m4},  // no own song: substitute
        {E, Z, 4, 8, false, 0, false, -1, 0, mus_e2m5},
        {E, Z, 2, 5, true, 0, false, -1, 0, mus_e1m7},   // remix table whatever the choice
        {E, Z, 4, 1, true, 1, false, -1, 0, mus_e1m8},
        {E, Z, 5, 4, true, 2, false, -1, 0, mus_e5m5},
        {E, Z, 1, 1, false, 0, false, 42, 0, 42},        // the music cheat
        {E, Z, 1, 1, false, 0, false, 42, 1, mus_intro}, // only for level music
        {E, Z, 1, 1, false, 0, false, -1, 1, mus_intro},
        {E, Z, 1, 1, false, 0, false, -1, 2, mus_inter},
        {E, Z, 1, 1, true, 0, false, -1, 2, mus_inter},  // remaster present, not chosen
        {E, Z, 1, 1, true, 1, false, -1, 2, mus_e2m3},
        {E, Z, 1, 1, false, 0, false, -1, 3, mus_victor},
        {E, Z, 1, 1, false, 0, false, -1, 4, mus_bunny},
        {E, Z, 1, 1, false, 0, false, -1, 9, mus_intro},
        // The 32-map sets.
        {C, Z2, 1, 1, false, 0, false, -1, 0, mus_runnin},
        {C, Z2, 1, 32, false, 0, false, -1, 0, mus_ultima},
        {C, Z2, 1, 33, false, 0, false, -1, 0, mus_read_m},
        {C, Z2, 1, 18, true, 1, false, -1, 0, mus_bolvek},  // sequel remix
        {C, Z2, 1, 33, true, 1, false, -1, 0, mus_read_m},  // beyond the remix table
        {C, Z2, 1, 1, true, 0, false, -1, 0, mus_runnin},
        {C, Z2, 1, 1, false, 0, false, -1, 1, mus_zn2ttl},
        {C, Z2, 1, 1, false, 0, false, -1, 2, mus_zn2int},
        {C, Z2, 1, 1, false, 0, false, -1, 3, mus_read_m},
        {C, Z2, 1, 1, false, 0, false, -1, 4, mus_evil},
        {C, Q, 1, 1, true, 2, false, -1, 0, mus_qrb01},
        {C, Q, 1, 32, true, 2, false, -1, 0, mus_in_cit},
        {C, Q, 1, 1, true, 1, false, -1, 1, mus_qrbttl},
        {C, Q, 1, 1, true, 1, false, -1, 2, mus_qrb31},
        {C, Q, 1, 1, true, 1, false, -1, 3, mus_qrbred},
        {C, Q, 1, 1, true, 1, false, -1, 4, mus_qrb31},
        {C, Q, 1, 1, false, 0, false, -1, 1, mus_zn2ttl},
        {C, G, 1, 1, true, 1, false, -1, 0, mus_e1m2},
        {C, G, 1, 1, true, 1, false, -1, 4, mus_e1m8},
        {C, Z2, 1, 8, false, 0, true, -1, 0, mus_zinth2},
        {C, Z2, 1, 8, true, 1, true, -1, 0, mus_zinth},
        {C, Z2, 1, 10, false, 0, true, -1, 0, mus_dead},  // past the expansion's maps
    };

    for (const case_t &c : cases)
    {
        gamemode = c.mode;
        gamemission = c.mission;
        gameepisode = c.episode;
        gamemap = c.map;
        remaster_ost = c.remaster;
        snd_remaster_ost = c.preferred;
        vexhold = c.vex;
        qvtabnum = c.forced;
        EXPECT_EQ(S_MK_Get_Music(c.kind), c.song)
            << "mode " << c.mode << " mission " << c.mission << " e" << c.episode << "m"
            << c.map << " remaster " << c.remaster << "/" << c.preferred << " kind " << c.kind;
        // The kind is remembered as it was asked for, even when a forced song or the fallback
        // decided the result.
        EXPECT_EQ(s_last_kind, c.kind);
    }
}

// ---- Songs ----

TEST_F(Sound, MusicChangesWithLevelTitleAndIntermission)
{
    LoadSongs();

    // Level start: the level's song, looping, through the MUS/MIDI module.
    S_Start();
    // No stop comes first, because nothing was playing.
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl register", "opl play loop"}));
    ASSERT_EQ(registered.size(), 1u);
    EXPECT_EQ(registered[0], song_e1m1);
    EXPECT_EQ(mus_playing, &S_music[mus_e1m1]);
    EXPECT_EQ(current_mus_num, mus_e1m1);

    // The same song again: nothing at all, not even a restart.
    mus_log.clear();
    // The number equals the current song, so the call returns before it touches a module.
    S_ChangeMusic(mus_e1m1, 1);
    EXPECT_TRUE(mus_log.empty());

    // Title on an OPL device without the re-release soundtracks: "introa".
    S_ChangeMusic(S_MK_Get_Music(MUSKIND_TITLE), 0);
    // The old song is stopped and unregistered before the new one is registered, so at most one is
    // registered at a time.
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl stop", "opl unregister", "opl register",
                                                 "opl play once"}));
    EXPECT_EQ(registered.back(), song_introa);
    // The current number is that of the substitute and not the mus_intro that was asked for.
    EXPECT_EQ(current_mus_num, mus_introa);

    // Intermission: Ogg data goes to the SDL music module.
    mus_log.clear();
    S_ChangeMusic(S_MK_Get_Music(MUSKIND_INTERMISSION), 1);
    // The stop goes to the module that was playing the old song; the new module is chosen only
    // afterwards, from the data.
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl stop", "opl unregister", "sdl register",
                                                 "sdl play loop"}));
    EXPECT_EQ(registered.back(), song_inter);
    EXPECT_EQ(active_music_module, &music_sdl_module);

    // A MIDI device other than OPL plays "intro" itself.
    snd_musicdevice = SNDDEVICE_GENMIDI;
    S_ChangeMusic(mus_intro, 0);
    EXPECT_EQ(registered.back(), song_intro);
    EXPECT_EQ(current_mus_num, mus_intro);

    // A level whose song is missing: the old song stops, the game goes on
    // in silence.
    gamemap = 2;
    // E1M2 has no lump in LoadSongs.
    mus_log.clear();
    testing::internal::CaptureStderr();
    S_Start();
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "S_ChangeMusic: d_e1m2 not found, no music.\n");
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl stop", "opl unregister"}));
    EXPECT_EQ(mus_playing, nullptr);
    // The missing song still becomes the current one, although mus_playing is null.
    EXPECT_EQ(current_mus_num, mus_e1m2);
    // -1 records the failed lookup, so the game need not search or report again.
    EXPECT_EQ(S_music[mus_e1m2].lumpnum, -1);

    // Once is enough: the same missing song is not reported again.
    testing::internal::CaptureStderr();
    S_Start();
    S_ChangeMusic(mus_e1m2, 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(mus_playing, nullptr);
}

TEST_F(Sound, LevelStartStopsEveryChannel)
{
    // S_Start also starts the level's song, so its lump has to be there.
    LoadSongs();
    sound_origin_t near = Origin(10, 0);
    S_StartSound(&near, sfx_pistol);
    S_StartSound(nullptr, sfx_oof);
    S_Start();
    EXPECT_EQ(snd.stops, (std::vector<int>{0, 1}));
    EXPECT_EQ(channels[0].sfxinfo, nullptr);
    EXPECT_EQ(channels[1].sfxinfo, nullptr);
}

TEST_F(Sound, NoMusicChangeWhileSkippingUnlessADemoGoesOn)
{
    LoadSongs();
    // With drawing off, as when a demo is skipped ahead, the request is ignored.
    nodrawers = 1;
    S_ChangeMusic(mus_e1m1, 1);
    EXPECT_TRUE(registered.empty());
    demo_gotonextlvl = 1;
    // Asking for the same song works here because the ignored request did not make it the current
    // one.
    S_ChangeMusic(mus_e1m1, 1);
    EXPECT_EQ(registered.size(), 1u);
}

TEST_F(Sound, RemasterSoundtrackPrefixes)
{
    // Each song has a plain lump and just one prefixed one: E1M1 only the "H_" version, E1M2 only
    // the "O_" version. That way every fallback can be told apart by its data.
    LoadWad({{"H_E1M1", "OggS remix"}, {"D_E1M1", song_e1m1}, {"O_E1M2", "OggS original"},
             {"D_E1M2", song_e1m1}});
    remaster_ost = true;

    struct case_t
    {
        // 1 tries "h_" and then "o_", 2 tries "o_" and then the plain lump, 0 uses the plain lump.
        int preferred;
        int song;
        const char *data;
    };
    const case_t cases[] = {
        {1, mus_e1m1, "OggS remix"},
        {2, mus_e1m1, nullptr},  // no "o_" lump: the plain one
        {0, mus_e1m1, nullptr},
        {1, mus_e1m2, "OggS original"},  // no "h_": the next prefix
        {0, mus_e1m2, nullptr},
    };
    for (const case_t &c : cases)
    {
        snd_remaster_ost = c.preferred;
        // Cases in a row ask for the same song, and without a stop S_ChangeMusic would ignore the
        // repeat.
        S_StopMusic();
        S_ChangeMusic(c.song, 1);
        EXPECT_EQ(registered.back(), c.data != nullptr ? std::string(c.data) : song_e1m1)
            << c.preferred << " " << c.song;
    }

    // Beyond episode 4 only the plain lumps count.
    gameepisode = 5;
    // H_E1M1 is present and preferred, so only the episode number can lead to the plain lump here.
    snd_remaster_ost = 1;
    S_StopMusic();
    S_ChangeMusic(mus_e1m1, 1);
    EXPECT_EQ(registered.back(), song_e1m1);
}

TEST_F(Sound, BadMusicNumbersAreFatal)
{
    // 0 is not a song, and 113 is already past the last valid number.
    for (int bad : {0, -3, 113, 114, 1000})
    {
        EXPECT_EXIT(S_ChangeMusic(bad, 1), ::testing::ExitedWithCode(255),
                    "Bad music number " + std::to_string(bad));
    }
}

// ---- Volume and pausing ----

TEST_F(Sound, MusicVolumePausesAtZeroAndResumes)
{
    LoadSongs();
    S_ChangeMusic(mus_e1m1, 1);
    mus_log.clear();

    // musicVolume is the setting and the argument below is the value for the modules, 8 times as
    // large: 8 goes with 64. The two are set separately, so a test must keep them in step.
    musicVolume = 0;
    S_SetMusicVolume(0);
    EXPECT_TRUE(mus_paused);
    // The volume goes to the configured module and the SDL music module.
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl pause", "opl volume 0", "sdl volume 0"}));

    // A new level keeps the pause while the volume is 0.
    S_Start();
    EXPECT_TRUE(mus_paused);

    // Not resumed while the game is paused; resumed once it runs.
    musicVolume = 8;
    // The volume still reaches both modules during a game pause; only the resume has to wait.
    paused = 1;
    mus_log.clear();
    S_SetMusicVolume(64);
    EXPECT_TRUE(mus_paused);
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl volume 64", "sdl volume 64"}));
    paused = 0;
    mus_log.clear();
    S_SetMusicVolume(64);
    EXPECT_FALSE(mus_paused);
    // The resume comes before the new volume is passed on.
    EXPECT_EQ(mus_log.front(), "opl resume");

    // Stopping a paused song resumes it first so the module stops cleanly.
    S_PauseSound();
    mus_log.clear();
    S_StopMusic();
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl resume", "opl stop", "opl unregister"}));
    EXPECT_EQ(mus_playing, nullptr);
    // The song's data must be given up on stopping, so that no pointer to a released lump is left
    // in the row.
    EXPECT_EQ(S_music[mus_e1m1].data, nullptr);
}

TEST_F(Sound, PauseAndResumeOnlyActOnTheCurrentSong)
{
    // With no song playing, both calls do nothing and mus_paused stays false.
    S_PauseSound();
    S_ResumeSound();
    EXPECT_TRUE(mus_log.empty());
    EXPECT_FALSE(mus_paused);

    LoadSongs();
    S_ChangeMusic(mus_e1m1, 1);
    mus_log.clear();
    // Repeated calls are ignored because mus_paused already has the wanted value, so the module
    // sees one pause and one resume.
    S_PauseSound();
    S_PauseSound();
    S_ResumeSound();
    S_ResumeSound();
    EXPECT_EQ(mus_log, (std::vector<std::string>{"opl pause", "opl resume"}));
}

TEST_F(Sound, VolumesOutsideTheirRangeAreFatal)
{
    // One step outside each end of the valid range, 0 to 127.
    for (int bad : {-1, 128})
    {
        EXPECT_EXIT(S_SetMusicVolume(bad), ::testing::ExitedWithCode(255),
                    "Attempt to set music volume at " + std::to_string(bad));
        EXPECT_EXIT(S_SetSfxVolume(bad), ::testing::ExitedWithCode(255),
                    "Attempt to set sfx volume at " + std::to_string(bad));
    }
    S_SetSfxVolume(0);
    EXPECT_EQ(snd_SfxVolume, 0);
    S_StartSound(nullptr, sfx_pistol);
    EXPECT_TRUE(snd.starts.empty());
}

// ---- Start-up and shutdown ----

TEST_F(Sound, StartUp)
{
    // Episode 4 gets a song for its first map only, so the look-up at start-up meets both a
    // present and a missing lump.
    LoadWad({{"D_E4M1", song_e1m1}});
    const int saved_pitchshift = snd_pitchshift;
    // -1 stands for a setting not chosen yet; S_Init settles it, to 0 for this game version.
    snd_pitchshift = -1;
    sfxVolume = 9;
    musicVolume = 5;
    qvtabnum = 12;
    // A leftover count that S_Init has to set back to -1.
    S_sfx[sfx_pistol].usefulness = 4;
    S_sfx[FIRSTSPARESFX].priority = 60;  // a patch changed a spare row
    // A leftover channel that S_Init has to clear without a stop being needed from the test.
    channels[3] = channel_t{&S_sfx[sfx_oof], nullptr, 3, 127};

    gameversion = version_zarn_1_9;
    S_Init();

    EXPECT_EQ(snd.precached, S_sfx);
    EXPECT_EQ(snd.precache_count, 115);
    // 9 * 8 = 72, and for the music 5 * 8 = 40.
    EXPECT_EQ(snd_SfxVolume, 72);
    EXPECT_EQ(volume_set, 40);
    EXPECT_EQ(qvtabnum, -1);
    EXPECT_EQ(snd_pitchshift, 0);
    EXPECT_EQ(channels[3].sfxinfo, nullptr);
    EXPECT_EQ(opl_drv_ver, 2);
    // Samples from the first sound up to row 699, far past the 115 rows handed over for
    // precaching, since every row must be reset.
    for (int i : {1, 114, 300, 699})
    {
        EXPECT_EQ(S_sfx[i].usefulness, -1) << i;
        EXPECT_EQ(S_sfx[i].lumpnum, -1) << i;
    }
    EXPECT_STREQ(S_sfx[FIRSTSPARESFX].name, "fre000");
    // Start-up fills in the name of a spare row but must keep the values a patch has already put
    // there.
    EXPECT_EQ(S_sfx[FIRSTSPARESFX].priority, 60);
    S_sfx[FIRSTSPARESFX].priority = 127;

    // Episode 4 songs were looked up: its own where present.
    EXPECT_GT(S_music[mus_e4m1].lumpnum, 0);
    EXPECT_EQ(S_music[mus_e4m2].lumpnum, -1);
    gameepisode = 4;
    gamemap = 1;
    EXPECT_EQ(S_MK_Get_Music(MUSKIND_LEVEL), mus_e4m1);
    // E4M2 has no lump, so its substitute is chosen.
    gamemap = 2;
    EXPECT_EQ(S_MK_Get_Music(MUSKIND_LEVEL), mus_e3m2);

    // The OPL driver variant and the panning strength.
    struct case_t
    {
        gameversion_t version;
        gamemission_t mission;
        int mono, flip;
        int drv;
        fixed_t swing;
    };
    // Mono sound wins over flipped levels: with both set the swing is 0, not negative. The driver
    // number depends on the version and, for 1.666, on the mission too: 0 for the episode set and
    // 1 for the second one, while 1.9 gives 2.
    const case_t cases[] = {
        {version_zarn_1_666, mission_zarn, 0, 0, 0, S_STEREO_SWING},
        {version_zarn_1_666, mission_frux, 0, 1, 0, -S_STEREO_SWING},
        {version_zarn_1_666, mission_zarn2, 1, 1, 1, 0},
        {version_zarn_1_9, mission_zarn2, 1, 0, 2, 0},
    };
    for (const case_t &c : cases)
    {
        gameversion = c.version;
        gamemission = c.mission;
        snd_monosfx = c.mono;
        gp_flip_levels = c.flip;
        S_Init();
        EXPECT_EQ(opl_drv_ver, c.drv) << c.version << " " << c.mission;
        EXPECT_EQ(stereo_swing, c.swing) << c.mono << c.flip;
    }
    // The fixture does not reset these settings, so they are put back for later tests.
    snd_monosfx = 0;
    gp_flip_levels = 0;
    snd_pitchshift = saved_pitchshift;
    sfxVolume = 15;
}

TEST_F(Sound, StartUpRefusesAnEffectsVolumeAbove127)
{
    // 16 * 8 = 128, the first volume past the limit.
    sfxVolume = 16;
    EXPECT_EXIT(S_Init(), ::testing::ExitedWithCode(255), "Attempt to set sfx volume at 128");
}

TEST_F(Sound, ShutdownReachesEveryModule)
{
    music_packs_active = true;
    S_Shutdown();
    EXPECT_EQ(snd.shutdowns, 1);
    EXPECT_EQ(mus_log, (std::vector<std::string>{"sdl shutdown", "opl shutdown"}));

    // The SDL music module as the configured one is shut down once.
    music_module = &music_sdl_module;
    mus_log.clear();
    S_Shutdown();
    // Although it is both the SDL music module and the configured one, it gets a single shutdown.
    EXPECT_EQ(mus_log, std::vector<std::string>{"sdl shutdown"});
}

}  // namespace
