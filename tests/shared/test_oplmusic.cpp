// The OPL music module, played through a recording OPL driver whose clock
// the test advances: the instrument bank, frequencies and volumes written
// for each note, the voice allocation of the three variants, percussion
// and the channel swap, pan, tempo, looping, pause and resume, volume
// changes, stopping, and songs refused or cleaned of bad data bytes.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "i_oplmusic.h"
#include "i_oplmusic_tables.h"
#include "i_sound.h"
#include "midi_writer.h"
#include "opl.h"
#include "opl3.h"
#include "opl_queue.h"
#include "process.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// ---- The recording driver ----

struct write_t
{
    uint64_t time;
    uint32_t reg;
    uint32_t value;
};

struct recorder_t
{
    uint32_t register_num;
    uint32_t regs[0x200];
    std::vector<write_t> writes;
    bool timer1;
    bool waited;
    bool starting;  // callbacks run at once while the chip is detected
    opl_callback_queue_t queue;
    uint64_t now;
    uint64_t pause_offset;
    bool paused;
    bool to_chip;  // writes also go to the emulated chip
    int reads;     // status reads since the driver started
};

recorder_t rec;
opl3_state_t chip;

bool RecInit(uint32_t)
{
    rec = recorder_t{};
    rec.starting = true;
    return true;
}

void RecShutdown()
{
}

uint32_t RecRead(opl_port_t port)
{
    ++rec.reads;
    if (port == OPL_REGISTER_PORT_OPL3)
    {
        return 0xFF;
    }
    return rec.timer1 && rec.waited ? 0xC0 : 0;
}

void RecWrite(opl_port_t port, uint32_t value)
{
    if (port == OPL_REGISTER_PORT)
    {
        rec.register_num = value & 0xFF;
        return;
    }
    if (port == OPL_REGISTER_PORT_OPL3)
    {
        rec.register_num = (value & 0xFF) | 0x100;
        return;
    }
    if (rec.register_num == OPL_REG_TIMER_CTRL)
    {
        if (value & 0x80)
        {
            rec.timer1 = false;
        }
        else if (!(value & 0x40))
        {
            rec.timer1 = (value & 1) != 0;
            rec.waited = false;
        }
        return;
    }
    rec.regs[rec.register_num] = value;
    rec.writes.push_back({rec.now, rec.register_num, value});
    if (rec.to_chip)
    {
        OPL3_WriteReg(&chip, static_cast<uint16_t>(rec.register_num), static_cast<uint8_t>(value));
    }
}

void RecSetCallback(uint64_t us, opl_callback_t callback, void *data)
{
    if (rec.starting)
    {
        rec.waited = true;
        callback(data);
        return;
    }
    OPL_Queue_Push(&rec.queue, callback, data, rec.now - rec.pause_offset + us);
}

void RecClear()
{
    OPL_Queue_Clear(&rec.queue);
}

void RecNothing()
{
}

void RecPaused(int paused)
{
    rec.paused = paused != 0;
}

void RecAdjust(float factor)
{
    OPL_Queue_AdjustCallbacks(&rec.queue, rec.now - rec.pause_offset, factor);
}

const opl_driver_t recorder_driver = {"recorder", RecInit,    RecShutdown, RecRead,
                                      RecWrite,   RecSetCallback, RecClear, RecNothing,
                                      RecNothing, RecPaused,  RecAdjust, nullptr, false};
// The same chip declared as one that needs no pacing.
const opl_driver_t unpaced_driver = {"unpaced", RecInit,    RecShutdown, RecRead,
                                     RecWrite,  RecSetCallback, RecClear, RecNothing,
                                     RecNothing, RecPaused, RecAdjust, nullptr, true};
const opl_driver_t *const recorder_list[] = {&recorder_driver, nullptr};

// Lets us microseconds of audio pass, running the callbacks that fall due.
void Advance(uint64_t us)
{
    const uint64_t end = rec.now + us;
    if (rec.paused)
    {
        rec.now = end;
        rec.pause_offset += us;
        return;
    }
    while (!OPL_Queue_IsEmpty(&rec.queue) && OPL_Queue_Peek(&rec.queue) + rec.pause_offset <= end)
    {
        rec.now = OPL_Queue_Peek(&rec.queue) + rec.pause_offset;
        opl_callback_t callback;
        void *data;
        OPL_Queue_Pop(&rec.queue, &callback, &data);
        callback(data);
    }
    rec.now = end;
}

// As Advance, rendering the chip at 44100 Hz meanwhile; appends to audio.
void Render(uint64_t us, std::vector<int16_t> *audio)
{
    const uint64_t end = rec.now + us;
    while (rec.now < end)
    {
        uint64_t next = end;
        if (!OPL_Queue_IsEmpty(&rec.queue))
        {
            next = std::min(end, OPL_Queue_Peek(&rec.queue) + rec.pause_offset);
        }
        const uint64_t frames = next * 44100 / 1000000 - rec.now * 44100 / 1000000;
        const size_t at = audio->size();
        audio->resize(at + frames * 2);
        OPL3_GenerateStream(&chip, audio->data() + at, static_cast<uint32_t>(frames));
        Advance(next - rec.now);
    }
}

// ---- The chip as the writes left it ----

constexpr uint32_t MOD_OPS[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

uint32_t Array(int voice)
{
    return voice < 9 ? 0 : 0x100;
}
uint32_t Modulator(int voice)
{
    return MOD_OPS[voice % 9] + Array(voice);
}
uint32_t Carrier(int voice)
{
    return Modulator(voice) + 3;
}
uint32_t ChannelReg(uint32_t base, int voice)
{
    return base + static_cast<uint32_t>(voice % 9) + Array(voice);
}
bool Keyed(int voice)
{
    return (rec.regs[ChannelReg(0xB0, voice)] & 0x20) != 0;
}
// The instrument a voice was programmed with (the test bank marks each in
// the modulator's 0x20 byte) and which of its voices (0x80 byte).
int Instrument(int voice)
{
    return static_cast<int>(rec.regs[0x20 + Modulator(voice)]);
}
int InstrumentVoice(int voice)
{
    return rec.regs[0x80 + Modulator(voice)] == 0x22 ? 1 : 0;
}
uint32_t Frequency(int voice)
{
    return rec.regs[ChannelReg(0xA0, voice)] | ((rec.regs[ChannelReg(0xB0, voice)] & 0x1F) << 8);
}
// The frequency word of a note, from the curve's octave layout.
uint32_t NoteFreq(int note)
{
    const int index = 64 + 32 * note;
    const int octave = std::min(7, (index - 284) / 384);
    return opl_frequency_curve[284 + (index - 284) % 384] | (static_cast<uint32_t>(octave) << 10);
}
// Carrier level for a channel volume and a velocity.
uint32_t Level(int channel_volume, int velocity)
{
    return 63u - (((opl_volume_mapping_table[channel_volume] + 1u) *
                   opl_volume_mapping_table[velocity] * 2u) >> 9);
}
uint32_t CarrierLevel(int voice)
{
    return rec.regs[0x40 + Carrier(voice)] & 0x3F;
}
int KeyedCount(int voices)
{
    int n = 0;
    for (int v = 0; v < voices; ++v)
    {
        n += Keyed(v);
    }
    return n;
}
// Key-on writes (0xB0 with 0x20) since the given write index.
std::vector<write_t> KeyOns(size_t from = 0)
{
    std::vector<write_t> out;
    for (size_t i = from; i < rec.writes.size(); ++i)
    {
        const write_t &w = rec.writes[i];
        if ((w.reg & 0xF0) == 0xB0 && (w.reg & 0x0F) < 9 && (w.value & 0x20))
        {
            out.push_back(w);
        }
    }
    return out;
}

// ---- The bank ----

constexpr int TWO_VOICE = 20;   // a two-voice instrument
constexpr int FIXED = 21;       // a fixed-note instrument (note 50)
constexpr int LOW_PRIORITY = 22;  // voice 0 has priority 0
constexpr int OFFSET = 23;      // base note offset -12

std::string TestBank(bool shortened = false)
{
    std::vector<genmidi_instr_spec_t> bank(GENMIDI_INSTRUMENTS);
    for (int i = 0; i < GENMIDI_INSTRUMENTS; ++i)
    {
        genmidi_instr_spec_t &in = bank[static_cast<size_t>(i)];
        for (int v = 0; v < 2; ++v)
        {
            genmidi_voice_spec_t &voice = in.voices[v];
            voice.modulator = {static_cast<uint8_t>(i), 0xF1, static_cast<uint8_t>(v ? 0x22 : 0x11),
                               0, 0x40, 0x20};
            voice.carrier = {0x21, 0x32, 0x43, 0, 0x80, 0};
            voice.feedback = 0x0E;
        }
    }
    bank[TWO_VOICE].flags = GENMIDI_FLAG_2VOICE;
    bank[TWO_VOICE].fine_tuning = 128;
    bank[FIXED].flags = GENMIDI_FLAG_FIXED;
    bank[FIXED].fixed_note = 50;
    bank[LOW_PRIORITY].flags = GENMIDI_FLAG_2VOICE;
    bank[LOW_PRIORITY].voices[0].carrier.attack = 0xFF;
    bank[LOW_PRIORITY].voices[0].carrier.sustain = 0xFF;
    bank[OFFSET].voices[0].base_note_offset = -12;
    // Percussion key 35 (instrument 128) has a fixed note of its own.
    bank[128 + 1].flags = GENMIDI_FLAG_FIXED;
    bank[128 + 1].fixed_note = 40;
    // Summed operators with a heard modulator follow the volume.
    bank[30].voices[0].feedback = 0x01;
    bank[30].voices[0].modulator.level = 0x10;
    std::string lump = GenmidiLump(bank);
    if (shortened)
    {
        lump.resize(static_cast<size_t>(GENMIDI_BANK_SIZE) - 1);
    }
    return lump;
}

class OplMusic : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        Z_Init();
    }

    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        unsetenv("DMXOPTION");
        unsetenv("OPL_DRIVER");
        W_Shutdown();
        wad_ = WadWriter(true).Add("GENMIDI", TestBank(short_bank_)).Write(dir_.file("bank.wad"));
        W_AddFile(sample_bank_ ? MARL_SAMPLE_WAD : wad_.c_str());
        W_GenerateHashTable();
        OPL_SetDriverList(recorder_list);
        saved_option_ = snd_dmxoption;
        saved_version_ = opl_drv_ver;
    }

    void TearDown() override
    {
        if (started_)
        {
            music_opl_module.StopSong();
            for (void *song : songs_)
            {
                music_opl_module.UnRegisterSong(song);
            }
            music_opl_module.ShutdownMusic();
        }
        songs_.clear();
        started_ = false;
        OPL_SetDriverList(nullptr);
        snd_dmxoption = saved_option_;
        opl_drv_ver = saved_version_;
        W_Shutdown();
    }

    // Starts the module: version v of the voice allocation, OPL3 or OPL2.
    void Start(int version, bool opl3, int volume = 64)
    {
        opl_drv_ver = version;
        snd_dmxoption = const_cast<char *>(opl3 ? "-opl3" : "");
        ASSERT_TRUE(music_opl_module.InitMusic());
        started_ = true;
        rec.starting = false;
        music_opl_module.SetMusicVolume(volume);
    }

    // Stops the song playing and plays another.
    void *Play(const std::string &midi, bool looping = false)
    {
        music_opl_module.StopSong();
        void *song = music_opl_module.RegisterSong(const_cast<char *>(midi.data()),
                                                   static_cast<int>(midi.size()));
        if (song != nullptr)
        {
            songs_.push_back(song);
            music_opl_module.PlaySong(song, looping);
        }
        return song;
    }

    // A one-track song at 480 ticks a beat (1 tick = 500000/480 us at the
    // start), closed with an end-of-track event when it has none.
    static std::string Song(MidiTrack track)
    {
        const std::string &b = track.bytes();
        if (b.size() < 3 || b.compare(b.size() - 3, 3, "\xFF\x2F\x00", 3) != 0)
        {
            track.End();
        }
        return MidiFile(0, 480, {track});
    }

    // Notes on channel 0 with the keys given, all at once, held.
    static MidiTrack Chord(int channel, std::initializer_list<int> keys, int program = 0)
    {
        MidiTrack t;
        t.Event(0, static_cast<uint8_t>(0xC0 | channel), static_cast<uint8_t>(program));
        for (int k : keys)
        {
            t.NoteOn(0, channel, k, 127);
        }
        return t;
    }

    bool short_bank_ = false;
    bool sample_bank_ = false;
    std::string wad_;  // the file of the test's bank

  private:
    TempDir dir_;
    bool started_ = false;
    std::vector<void *> songs_;
    char *saved_option_ = nullptr;
    int saved_version_ = 2;
};

}  // namespace

TEST(OplPacing, RegisterWritesReadTheStatusOnlyForAChipThatNeedsTime)
{
    // A real chip gets 6 status reads between the register and the data
    // write and 24 after; an emulated one gets none, and the same value.
    for (const opl_driver_t *d : {&recorder_driver, &unpaced_driver})
    {
        ASSERT_NE(OPL_InitDriver(d, 0x388), OPL_INIT_NONE) << d->name;
        const int before = rec.reads;
        OPL_WriteRegister(0xB0, 0x2A);
        OPL_WriteRegister(0x1B0, 0x15);
        EXPECT_EQ(rec.reads - before, d->unpaced ? 0 : 60) << d->name;
        EXPECT_EQ(rec.regs[0xB0], 0x2Au) << d->name;
        EXPECT_EQ(rec.regs[0x1B0], 0x15u) << d->name;
        OPL_Shutdown();
    }
}

TEST_F(OplMusic, StartsWithTheModeTheOptionsAskFor)
{
    struct mode_t
    {
        const char *env;  // DMXOPTION; null: unset
        bool opl3_option;
        int voices;
    };
    const mode_t modes[] = {{nullptr, true, 18}, {nullptr, false, 9}, {"-opl3 -reverse", false, 18},
                            {"", true, 9}};
    for (const mode_t &m : modes)
    {
        if (m.env != nullptr)
        {
            setenv("DMXOPTION", m.env, 1);
        }
        else
        {
            unsetenv("DMXOPTION");
        }
        Start(2, m.opl3_option);
        EXPECT_EQ(rec.regs[0x105], m.voices == 18 ? 1u : 0u) << "OPL3 mode bit";
        MidiTrack t = Chord(0, {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55,
                                56, 57, 58, 59});
        Play(Song(t));
        Advance(1000);
        EXPECT_EQ(KeyedCount(18), m.voices) << (m.env ? m.env : "unset");
        TearDown();
        SetUp();
    }
}

TEST_F(OplMusic, NoteProgramsItsVoiceAndKeysTheTableFrequency)
{
    Start(2, false);
    Play(Song(MidiTrack().NoteOn(0, 0, 69, 127).NoteOn(0, 1, 60, 127)));
    Advance(10);
    ASSERT_TRUE(Keyed(0));
    EXPECT_EQ(Instrument(0), 0) << "program 0 until a change";
    EXPECT_EQ(InstrumentVoice(0), 0);
    // Key 69: index 64 + 32 x 69 = 2272, octave 5 of the curve at entry 352.
    EXPECT_EQ(Frequency(0), 580u | (5u << 10));
    EXPECT_EQ(opl_frequency_curve[352], 580);
    // Key 60: index 1984, octave 4, entry 448.
    EXPECT_EQ(Frequency(1), opl_frequency_curve[448] | (4u << 10));
    EXPECT_EQ(rec.regs[0x60 + Carrier(0)], 0x32u);
    EXPECT_EQ(rec.regs[ChannelReg(0xC0, 0)], 0x0Eu | 0x30u) << "feedback and both sides";
    // Channel volume 100 and velocity 127 give level 6, beside the key scale.
    EXPECT_EQ(rec.regs[0x40 + Carrier(0)], 0x80u | 6u);
    EXPECT_EQ(rec.regs[0x40 + Modulator(0)], 0x40u | 0x20u) << "FM modulator at its own level";
}

TEST_F(OplMusic, FixedNotesBaseOffsetsAndFineTuning)
{
    Start(2, true);
    MidiTrack t;
    t.Event(0, 0xC0, FIXED).NoteOn(0, 0, 80, 100);
    t.Event(0, 0xC1, OFFSET).NoteOn(0, 1, 81, 100);
    t.Event(0, 0xC2, TWO_VOICE).NoteOn(0, 2, 60, 100);
    Play(Song(t));
    Advance(10);
    // Fixed note 50: index 1664, octave 3, entry 284 + 1380 % 384.
    EXPECT_EQ(Frequency(0), opl_frequency_curve[284 + 1380 % 384] | (3u << 10));
    // Key 81 with offset -12 sounds as key 69.
    EXPECT_EQ(Frequency(1), 580u | (5u << 10));
    // The second voice adds fine tuning / 2 - 64 = 0 here.
    EXPECT_EQ(Frequency(2), Frequency(3));
    EXPECT_EQ(InstrumentVoice(3), 1);
}

TEST_F(OplMusic, VolumeMapping)
{
    struct volume_case_t
    {
        int music;       // module volume 0..127 (doubled, at most 127)
        int controller;  // channel volume, -1: none
        int velocity;
        uint32_t level;
    };
    const volume_case_t cases[] = {
        {64, -1, 127, 6},   // channel 100, velocity 127
        {64, 127, 127, 0},  // (128 x 127 x 2) >> 9 = 63
        {64, 127, 1, 63},
        {64, 0, 127, 63},
        {20, -1, 127, Level(40, 127)},  // music 40 caps the channel
        {64, 64, 64, Level(64, 64)},
        {64, 90, 30, Level(90, 30)},
    };
    for (const volume_case_t &c : cases)
    {
        Start(2, false, c.music);
        MidiTrack t;
        if (c.controller >= 0)
        {
            t.Event(0, 0xB0, 7, c.controller);
        }
        t.NoteOn(0, 0, 60, c.velocity);
        Play(Song(t));
        Advance(10);
        EXPECT_EQ(CarrierLevel(0), c.level) << c.music << " " << c.controller << " " << c.velocity;
        TearDown();
        SetUp();
    }

    // A heard modulator follows the carrier, never louder than its level.
    Start(2, false);
    Play(Song(MidiTrack().Event(0, 0xC0, 30).NoteOn(0, 0, 60, 127)));
    Advance(10);
    EXPECT_EQ(rec.regs[0x40 + Modulator(0)], 0x40u | 0x10u);
}

TEST_F(OplMusic, MusicVolumeChangesHeldNotesOnlyWhenItChanges)
{
    Start(2, false, 64);
    Play(Song(MidiTrack().NoteOn(0, 0, 60, 127).NoteOn(0, 9, 40, 127)));
    Advance(10);
    EXPECT_EQ(CarrierLevel(0), 6u);
    const size_t writes = rec.writes.size();
    music_opl_module.SetMusicVolume(64);  // 127 again
    music_opl_module.SetMusicVolume(100);  // also 127
    EXPECT_EQ(rec.writes.size(), writes);

    music_opl_module.SetMusicVolume(20);  // 40
    EXPECT_EQ(CarrierLevel(0), Level(40, 127));
    // Percussion (MIDI channel 9) takes the music volume as its own.
    EXPECT_EQ(CarrierLevel(1), Level(40, 127));
}

TEST_F(OplMusic, PercussionKeysAndTheChannelSwap)
{
    Start(2, false);
    MidiTrack t;
    t.NoteOn(0, 9, 34, 100).NoteOn(0, 9, 82, 100);
    Play(Song(t));
    Advance(10);
    EXPECT_EQ(KeyedCount(9), 0) << "keys 34 and 82 are not drums";

    Play(Song(MidiTrack().NoteOn(0, 9, 35, 100).NoteOn(0, 9, 36, 100)));
    Advance(10);
    EXPECT_EQ(Instrument(0), 128) << "key 35: percussion instrument 0";
    EXPECT_EQ(Frequency(0), NoteFreq(60)) << "played at note 60";
    EXPECT_EQ(Instrument(1), 129);
    EXPECT_EQ(Frequency(1), NoteFreq(40)) << "or at its fixed note";

    // Variant 0 steals the voice of the highest channel entry: MIDI channel
    // 15 uses entry 9, so the note of MIDI channel 10 goes first.
    TearDown();
    SetUp();
    Start(0, false);
    MidiTrack full;
    for (int k = 0; k < 7; ++k)
    {
        full.NoteOn(0, 0, 50 + k, 100);
    }
    full.NoteOn(0, 10, 70, 100).NoteOn(0, 15, 71, 100).NoteOn(10, 0, 80, 100);
    Play(Song(full));
    Advance(100000);
    bool ch15_kept = false;
    bool ch10_kept = false;
    for (int v = 0; v < 9; ++v)
    {
        ch15_kept |= Keyed(v) && Frequency(v) == NoteFreq(71);
        ch10_kept |= Keyed(v) && Frequency(v) == NoteFreq(70);
    }
    EXPECT_TRUE(ch15_kept);
    EXPECT_FALSE(ch10_kept);
}

TEST_F(OplMusic, TwoVoiceInstrumentsByVariant)
{
    // Variant 2, OPL2 mode: two voices, the second programmed from voice 1.
    Start(2, false);
    Play(Song(Chord(0, {60}, TWO_VOICE)));
    Advance(10);
    EXPECT_EQ(KeyedCount(9), 2);
    EXPECT_EQ(InstrumentVoice(0), 0);
    EXPECT_EQ(InstrumentVoice(1), 1);

    // Variant 0 in OPL2 mode: both play instrument voice 0; the second
    // finds room only while fewer than 8 voices are held.
    TearDown();
    SetUp();
    Start(0, false);
    Play(Song(Chord(0, {60}, TWO_VOICE)));
    Advance(10);
    EXPECT_EQ(KeyedCount(9), 2);
    EXPECT_EQ(InstrumentVoice(0), 0);
    EXPECT_EQ(InstrumentVoice(1), 0);

    // Variant 1: voice 1 keyed first, then voice 0.
    TearDown();
    SetUp();
    Start(1, false);
    Play(Song(Chord(0, {60}, TWO_VOICE)));
    Advance(10);
    EXPECT_EQ(InstrumentVoice(0), 1);
    EXPECT_EQ(InstrumentVoice(1), 0);
}

TEST_F(OplMusic, Variant2StealsASecondVoiceOrTheHighestChannelWhenFull)
{
    Start(2, true);
    // 18 voices: channel 0 single notes, channel 5 single notes, one
    // two-voice note on channel 1.
    MidiTrack t;
    t.Event(0, 0xC1, TWO_VOICE);
    for (int k = 0; k < 8; ++k)
    {
        t.NoteOn(0, 0, 40 + k, 100);
    }
    t.NoteOn(0, 1, 60, 100);  // voices 8 and 9
    for (int k = 0; k < 8; ++k)
    {
        t.NoteOn(0, 5, 70 + k, 100);
    }
    t.NoteOn(100, 2, 90, 100);  // the 19th note
    Play(Song(t));
    Advance(1000);
    ASSERT_EQ(KeyedCount(18), 18);
    const uint32_t second = Frequency(9);
    Advance(200000);
    // The candidate walk ends on the last channel-5 voice (highest entry),
    // unless a second voice comes later: voice 9 comes earlier, so the last
    // channel-5 note (voice 17) is stolen.
    EXPECT_EQ(Frequency(17), NoteFreq(90));
    EXPECT_EQ(Frequency(9), second);
    EXPECT_EQ(KeyedCount(18), 18);
}

TEST_F(OplMusic, Variant1KeepsWorkingWhenASecondVoiceLosesItsPartner)
{
    // Variant 1 in OPL2 mode. A two-voice note whose voice 0 has the lowest
    // priority; seven more notes fill the chip; a further note steals that
    // voice 0. A pitch bend moves the orphaned voice 1 to the end of the
    // list, and its note-off then looks for a partner past the last voice.
    Start(1, false);
    MidiTrack t;
    t.Event(0, 0xC1, LOW_PRIORITY).NoteOn(0, 1, 60, 100);
    for (int k = 0; k < 7; ++k)
    {
        t.NoteOn(0, 2, 40 + k, 100);
    }
    t.NoteOn(0, 0, 80, 100);
    t.Event(10, 0xE1, 0, 80).NoteOff(10, 1, 60);
    // Afterwards every voice must still be usable: release all and play 9.
    t.Event(10, 0xB2, 123, 0).Event(0, 0xB0, 123, 0);
    for (int k = 0; k < 9; ++k)
    {
        t.NoteOn(0, 4, 50 + k, 100);
    }
    Play(Song(t));
    Advance(1000000);
    int new_notes = 0;
    for (int v = 0; v < 9; ++v)
    {
        for (int k = 0; k < 9; ++k)
        {
            new_notes += Keyed(v) && Frequency(v) == NoteFreq(50 + k);
        }
    }
    EXPECT_EQ(new_notes, 9);
}

TEST_F(OplMusic, PanInOpl3ModeOnly)
{
    struct pan_case_t
    {
        const char *options;
        int pan;
        uint32_t bits;
    };
    const pan_case_t cases[] = {{"-opl3", 127, 0x10}, {"-opl3", 0, 0x20},          {"-opl3", 64, 0x30},
                                {"-opl3 -reverse", 127, 0x20}, {"-opl3 -reverse", 0, 0x10},
                                {"-opl3 -reverse", 64, 0x30},  {"", 127, 0x30}};
    for (const pan_case_t &c : cases)
    {
        setenv("DMXOPTION", c.options, 1);
        Start(2, true);
        Play(Song(MidiTrack().NoteOn(0, 0, 60, 100).Event(10, 0xB0, 10, c.pan)));
        Advance(100000);
        EXPECT_EQ(rec.regs[ChannelReg(0xC0, 0)] & 0x30, c.bits) << c.options << " " << c.pan;
        TearDown();
        SetUp();
    }
}

TEST_F(OplMusic, EventsComeAtTheirTimesAndTempoChangesRescaleThem)
{
    Start(2, false);
    // 480 ticks a beat at 500000 us: a note every beat, then a tempo of
    // 250000 (twice as fast) after the second; a 4-byte tempo is ignored.
    MidiTrack t;
    t.NoteOn(480, 0, 60, 100)
        .NoteOn(480, 0, 61, 100)
        .Meta(0, 0x51, std::string("\x01\x00\x00\x00", 4))
        .Tempo(0, 250000)
        .NoteOn(480, 0, 62, 100)
        .NoteOn(480, 0, 63, 100)
        .End();
    Play(Song(t));
    Advance(3000000);
    const std::vector<write_t> ons = KeyOns();
    ASSERT_EQ(ons.size(), 4u);
    EXPECT_EQ(ons[0].time, 500000u);
    EXPECT_EQ(ons[1].time, 1000000u);
    EXPECT_EQ(ons[2].time, 1250000u);
    EXPECT_EQ(ons[3].time, 1500000u);

    // A tempo event rescales the delay already pending on another track.
    TearDown();
    SetUp();
    Start(2, false);
    MidiTrack slow;
    slow.NoteOn(960, 0, 60, 100).End();
    MidiTrack tempo;
    tempo.Tempo(240, 250000).End();
    Play(MidiFile(1, 480, {slow, tempo}));
    Advance(2000000);
    ASSERT_EQ(KeyOns().size(), 1u);
    EXPECT_EQ(KeyOns()[0].time, 250000u + 375000u);
}

TEST_F(OplMusic, LoopingRestartsAfterTheEndAndAOneShotSongStaysPlaying)
{
    Start(2, false);
    MidiTrack t;
    t.NoteOn(0, 0, 60, 100).NoteOff(480, 0, 60).End(480);
    Play(Song(t), true);
    Advance(3000000);
    const std::vector<write_t> ons = KeyOns();
    ASSERT_GE(ons.size(), 3u);
    EXPECT_EQ(ons[0].time, 0u);
    EXPECT_EQ(ons[1].time, 1005000u) << "the song's second of ticks, then 5000 us";
    EXPECT_EQ(ons[2].time, 2010000u);

    TearDown();
    SetUp();
    Start(2, false);
    Play(Song(t), false);
    Advance(3000000);
    EXPECT_EQ(KeyOns().size(), 1u);
    EXPECT_TRUE(music_opl_module.MusicIsPlaying());
    music_opl_module.StopSong();
    EXPECT_FALSE(music_opl_module.MusicIsPlaying());
}

TEST_F(OplMusic, PauseStopsTimeAndMelodyButLetsDrumsRingAndResumeGoesOn)
{
    Start(2, false);
    MidiTrack t;
    t.NoteOn(0, 0, 60, 100).NoteOn(0, 9, 40, 100).NoteOn(480, 0, 62, 100).End();
    Play(Song(t));
    Advance(100000);
    ASSERT_TRUE(Keyed(0));
    ASSERT_TRUE(Keyed(1));
    music_opl_module.PauseSong();
    EXPECT_FALSE(Keyed(0)) << "a melodic note is keyed off";
    EXPECT_TRUE(Keyed(1)) << "a drum rings out";
    Advance(10000000);
    EXPECT_EQ(KeyOns().size(), 2u) << "no event while paused";
    music_opl_module.ResumeSong();
    EXPECT_FALSE(Keyed(0)) << "resuming does not key notes on again";
    Advance(399999);
    EXPECT_EQ(KeyOns().size(), 2u);
    Advance(1);
    EXPECT_EQ(KeyOns().size(), 3u) << "the next note at its place in the music";

    music_opl_module.StopSong();
    EXPECT_EQ(KeyedCount(9), 0);
    EXPECT_TRUE(OPL_Queue_IsEmpty(&rec.queue));
}

TEST_F(OplMusic, RefusedSongsAndBadDataBytes)
{
    Start(2, false);
    // The module says nothing itself: it gives the reason, which the game
    // tells with the song's lump.
    struct refused_t
    {
        const char *what;
        std::string data;
        const char *reason;
    };
    const refused_t cases[] = {
        {"not MIDI", "RIFF....WAVEfmt ", "OPL music: not a MIDI or MUS song it can read"},
        {"bad header", "MThd\0\0\0\7", "OPL music: not a MIDI or MUS song it can read"},
        {"division 0", MidiFile(0, 0, {MidiTrack().NoteOn(1, 0, 60, 1).End()}),
         "OPL music: its MIDI time division gives 0 ticks per beat"},
    };
    for (const refused_t &c : cases)
    {
        I_SetSongError("");
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(Play(c.data), nullptr) << c.what;
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << c.what;
        EXPECT_STREQ(I_SongError(), c.reason) << c.what;
    }

    // Data bytes of 0x80 and above: such events are dropped.
    MidiTrack t;
    t.Event(0, 0xC0, 0x85).NoteOn(0, 0, 60, 0x90).Event(0, 0xB0, 7, 0xFF).Event(0, 0xE0, 0, 0xC0);
    t.NoteOn(0, 0, 61, 100).End();
    Play(Song(t));
    Advance(1000);
    EXPECT_EQ(KeyedCount(9), 1);
    EXPECT_EQ(Instrument(0), 0);
    EXPECT_EQ(CarrierLevel(0), Level(100, 100));
}

TEST_F(OplMusic, MusSongsAreConvertedAndPlayedAtTheirTimes)
{
    Start(2, false);
    // A MUS song on channel 0: key 60 at once, key 62 70 ticks (0.5 s at 140
    // a second) later, then the end.
    std::string mus = std::string("MUS\x1a", 4);
    const uint8_t score[] = {0x90, 0x80 | 60, 100, 70, 0x90, 0x80 | 62, 100, 70, 0x60};
    for (int v : {static_cast<int>(sizeof(score)), 16, 1, 0, 0, 0})
    {
        mus += static_cast<char>(v & 0xFF);
        mus += static_cast<char>(v >> 8);
    }
    mus.append(reinterpret_cast<const char *>(score), sizeof(score));
    ASSERT_NE(Play(mus), nullptr);
    Advance(2000000);
    const std::vector<write_t> ons = KeyOns();
    ASSERT_EQ(ons.size(), 2u);
    EXPECT_EQ(ons[0].time, 0u);
    EXPECT_EQ(ons[1].time, 500000u);
    EXPECT_EQ(Frequency(1), NoteFreq(62));
}

TEST_F(OplMusic, MoreTracksThanTheQueueHoldsPlayTheFirst64)
{
    Start(2, true);
    std::vector<MidiTrack> tracks(70);
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        tracks[i].NoteOn(10, 0, 40 + static_cast<int>(i % 18), 100).End();
    }
    ::testing::internal::CaptureStderr();
    Play(MidiFile(1, 96, tracks));
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("OPL_Queue_Push: Exceeded maximum callbacks"), std::string::npos);
    Advance(100000);
    EXPECT_EQ(KeyOns().size(), 64u);
}

TEST_F(OplMusic, MissingOrShortBankRefusesToStartWithoutTouchingTheChip)
{
    short_bank_ = true;
    SetUp();
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    EXPECT_FALSE(music_opl_module.InitMusic());
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << "no driver was started";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "I_OPL_InitMusic: lump GENMIDI of " + wad_ + " is 6307 bytes, needs 6308; no OPL music.\n");

    W_Shutdown();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(music_opl_module.InitMusic());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "I_OPL_InitMusic: no genmidi lump; no OPL music.\n");
    EXPECT_FALSE(music_opl_module.MusicIsPlaying());
}

// The sample IWAD's bank: every instrument sounds without clipping, and the
// short drums die away within a second.
TEST_F(OplMusic, SampleBankInstrumentsSound)
{
    // Peak and root mean square of the interleaved samples of a stretch of
    // seconds.
    auto measure = [](const std::vector<int16_t> &a, double from, double to, int *peak) {
        const size_t first = static_cast<size_t>(from * 44100) * 2;
        const size_t last = std::min(a.size(), static_cast<size_t>(to * 44100) * 2);
        double sum = 0;
        *peak = 0;
        for (size_t i = first; i < last; ++i)
        {
            sum += static_cast<double>(a[i]) * a[i];
            *peak = std::max(*peak, std::abs(static_cast<int>(a[i])));
        }
        return std::sqrt(sum / static_cast<double>(last - first));
    };
    // Plays one note of a program (128 and up: drum key 35 + program - 128)
    // on a freshly started module and returns 1.5 seconds of audio.
    auto play = [this](int program) {
        TearDown();
        sample_bank_ = true;
        SetUp();
        Start(2, true);
        OPL3_ResetForRate(&chip, 44100);
        rec.to_chip = true;
        OPL_ResetChipRegisters(true);
        const int key = program < 128 ? 60 : 35 + program - 128;
        const int channel = program < 128 ? 0 : 9;
        MidiTrack t;
        t.Event(0, 0xC0, static_cast<uint8_t>(program & 0x7F))
            .NoteOn(0, channel, key, 110)
            .NoteOff(program < 128 ? 480 : 48, channel, key);
        Play(Song(t));
        std::vector<int16_t> audio;
        Render(1500000, &audio);
        return audio;
    };
    const int short_drums[] = {36, 37, 38, 42, 75};
    for (int program = 0; program < 128 + 47; ++program)
    {
        const std::vector<int16_t> audio = play(program);
        int peak;
        measure(audio, 0, 1.5, &peak);
        EXPECT_GT(peak, 1000) << "program " << program;
        EXPECT_LT(peak, 32767) << "program " << program;
        const int key = 35 + program - 128;
        if (program >= 128 &&
            std::find(std::begin(short_drums), std::end(short_drums), key) != std::end(short_drums))
        {
            int late_peak;
            measure(audio, 1.0, 1.5, &late_peak);
            EXPECT_LT(late_peak, peak / 100) << "key " << key;
        }
    }
}
