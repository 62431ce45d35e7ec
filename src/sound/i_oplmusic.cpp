// The OPL music module: the instrument bank, the MIDI channels and the chip
// voices, the three voice-allocation variants, volume and frequency
// calculation, and the track callbacks that play a song's events at their
// times. See i_oplmusic.h.
// Depends on: opl, midifile, mus2mid, memio, w_wad, deh_str, i_sound.

#include "i_oplmusic.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "deh_str.h"
#include "i_oplmusic_tables.h"
#include "memio.h"
#include "midifile.h"
#include "mus2mid.h"
#include "opl/opl.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Types ----

struct genmidi_op_t
{
    uint8_t tremolo;  // register 0x20
    uint8_t attack;   // 0x60
    uint8_t sustain;  // 0x80
    uint8_t waveform;  // 0xE0
    uint8_t scale;    // key scale, the top two bits of 0x40
    uint8_t level;    // output level, the low six bits of 0x40
};

// One pair of chip operators and its settings. An instrument holds two such voices, and the second
// is keyed on just for instruments with GENMIDI_FLAG_2VOICE.
struct genmidi_voice_t
{
    genmidi_op_t modulator;
    uint8_t feedback;  // register 0xC0; bit 0: the operators are summed
    genmidi_op_t carrier;
    // Semitones added to the note before the frequency lookup; instruments with GENMIDI_FLAG_FIXED
    // skip it.
    int16_t base_note_offset;
};

struct genmidi_instr_t
{
    uint16_t flags;
    // Detunes the second voice alone, around 128: FrequencyForVoice adds fine_tuning / 2 - 64
    // steps of 1/32 semitone, so 128 adds 0 and 0 takes off 64, two semitones.
    uint8_t fine_tuning;
    // Replaces the event's note when GENMIDI_FLAG_FIXED is set.
    uint8_t fixed_note;
    genmidi_voice_t voices[2];
};

// State of a MIDI channel, stored under its swapped number (see SwappedChannel). The addresses
// within the channels array matter too: voice stealing compares channel pointers to rank them.
struct opl_channel_data_t
{
    const genmidi_instr_t *instrument;
    uint32_t volume;       // effective, 0..127
    uint32_t volume_base;  // what the song asked for
    uint32_t pan;          // register 0xC0 output bits
    int32_t bend;          // 1/32 semitone, -64..63
};

// A chip voice together with a copy of what was last written to its registers. The copies let the
// update functions skip writes that would change nothing, so code that writes these registers
// directly must keep them in step.
struct opl_voice_t
{
    uint32_t index;  // channel within its register array
    uint32_t op1;    // modulator operator offset
    uint32_t op2;    // carrier operator offset
    uint32_t array;  // 0 or 0x100
    const genmidi_instr_t *current_instr;
    uint32_t current_instr_voice;
    opl_channel_data_t *channel;  // null: free
    // The key of the event, which a note-off is matched against; note is the pitch to sound. They
    // differ for drums and fixed-note instruments.
    uint32_t key;
    uint32_t note;
    // Frequency number with the octave from bit 10 up; the low byte goes to register 0xA0 and the
    // rest to 0xB0.
    uint32_t freq;
    uint32_t note_volume;
    // This and mod_volume mirror register 0x40: the low six bits are attenuation (0 loudest, 0x3F
    // silent), the top two the key scale.
    uint32_t car_volume;
    uint32_t mod_volume;
    uint32_t reg_pan;
    // 0..30, set with the instrument; variant 1 steals the lowest first.
    uint32_t priority;
};

struct opl_track_data_t
{
    midi_track_cursor_t *iter;
};

// ---- State ----

static constexpr int OPL_NUM_VOICES = 9;
static constexpr int OPL_MAX_VOICES = OPL_NUM_VOICES * 2;
static constexpr int MIDI_CHANNELS = 16;

// Operator offsets by voice number: row 0 holds the modulators, row 1 the carriers, 3 higher in
// each case.
static constexpr uint32_t voice_operators[2][OPL_NUM_VOICES] = {
    {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12},
    {0x03, 0x04, 0x05, 0x0B, 0x0C, 0x0D, 0x13, 0x14, 0x15},
};

static bool music_initialized = false;

static genmidi_instr_t main_instrs[GENMIDI_NUM_INSTRS];
static genmidi_instr_t percussion_instrs[GENMIDI_NUM_PERCUSSION];

static opl_voice_t voices[OPL_MAX_VOICES];
// A queue: voices are taken from the front and returned at the back, so the voice released longest
// ago is reused first and a fading note keeps its tail for as long as possible.
static opl_voice_t *voice_free_list[OPL_MAX_VOICES];
// In order of key-on, oldest first, except that a pitch bend moves its channel's voices to the
// end. The stealing functions and ReleaseVoice depend on this order.
static opl_voice_t *voice_alloced_list[OPL_MAX_VOICES];
static int voice_free_num;
static int voice_alloced_num;
static int num_opl_voices;
static bool opl_opl3mode;
static bool opl_stereo_correct;

static opl_channel_data_t channels[MIDI_CHANNELS];

static opl_track_data_t *tracks = nullptr;
static uint32_t num_tracks;
// Tracks that have not yet reached their end event; a looping song restarts when this gets to 0.
static uint32_t running_tracks;
static bool song_looping;
static uint32_t ticks_per_beat;
static uint32_t us_per_beat;

// Music volume, 0..127. start_music_volume is its value when the song last started or restarted,
// and SetChannelVolume caps by both.
static uint32_t current_music_volume;
static uint32_t start_music_volume;

// ---- Helpers ----

static bool IsMainInstrument(const genmidi_instr_t *instr)
{
    // The instrument's address tells melodic from percussion, since the two banks are separate
    // arrays.
    return instr >= main_instrs && instr < main_instrs + GENMIDI_NUM_INSTRS;
}

// Needs a voice that has been through SetVoiceInstrument; before that current_instr is null.
static const genmidi_voice_t *InstrVoice(const opl_voice_t *voice)
{
    return &voice->current_instr->voices[voice->current_instr_voice];
}

// MIDI channel 9 (percussion) and 15 trade places.
static opl_channel_data_t *SwappedChannel(uint32_t midi_channel)
{
    // The mask keeps the index within the 16 channels. The swap puts percussion at the highest
    // address in the array, so ReplaceExistingVoiceV0, which steals from the highest channel,
    // takes drum voices first.
    uint32_t c = midi_channel & 0x0F;
    if (c == 9)
    {
        c = 15;
    }
    else if (c == 15)
    {
        c = 9;
    }
    return &channels[c];
}

// Multiplies in 64 bits before dividing, to keep precision and avoid overflow: 96 ticks at 500000
// us and 192 ticks per beat give 250000 us. ticks_per_beat must not be 0, which I_OPL_RegisterSong
// ensures by refusing such songs.
static uint64_t TicksToUs(uint32_t ticks)
{
    return uint64_t{ticks} * us_per_beat / ticks_per_beat;
}

// ---- Bank ----

static genmidi_op_t ReadOperator(const uint8_t *p)
{
    return {p[0], p[1], p[2], p[3], p[4], p[5]};
}

// Decodes a bank record byte by byte, so neither struct padding nor the machine's byte order
// matters. Four header bytes come first, then two 16-byte voices, at offsets 4 and 20.
static genmidi_instr_t ReadInstrument(const uint8_t *p)
{
    genmidi_instr_t instr{};
    instr.flags = static_cast<uint16_t>(p[0] | (p[1] << 8));
    instr.fine_tuning = p[2];
    instr.fixed_note = p[3];
    for (int v = 0; v < 2; ++v)
    {
        const uint8_t *q = p + 4 + 16 * v;
        instr.voices[v].modulator = ReadOperator(q);
        // Within a voice the modulator takes bytes 0-5, feedback 6 and the carrier 7-12; byte 13
        // is skipped, and the note offset is little-endian in 14-15.
        instr.voices[v].feedback = q[6];
        instr.voices[v].carrier = ReadOperator(q + 7);
        instr.voices[v].base_note_offset = static_cast<int16_t>(q[14] | (q[15] << 8));
    }
    return instr;
}

// The bank's lump, or -1 (with a message) when it is missing or too short
// to hold the bank. Without a bank the module does not start, so a data
// set without one plays no OPL music rather than stopping the program.
static lumpindex_t FindInstrumentTable()
{
    const char *name = DEH_String("genmidi");
    const lumpindex_t lump = W_CheckNumForName(name);
    if (lump < 0)
    {
        fprintf(stderr, "I_OPL_InitMusic: no %s lump; no OPL music.\n", name);
        return -1;
    }
    const int length = W_LumpLength(lump);
    if (length < GENMIDI_BANK_SIZE)
    {
        fprintf(stderr, "I_OPL_InitMusic: %s is %d bytes, needs %d; no OPL music.\n", W_LumpLabel(lump).c_str(),
                length, GENMIDI_BANK_SIZE);
        return -1;
    }
    return lump;
}

// Copies the bank out of its lump.
static void LoadInstrumentTable(lumpindex_t lump)
{
    const auto *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    // The melodic instruments follow the header and the percussion ones follow them directly, so p
    // runs on from the first loop into the second. FindInstrumentTable has already checked that
    // the lump is long enough.
    const uint8_t *p = data + GENMIDI_HEADER_SIZE;
    for (genmidi_instr_t &instr : main_instrs)
    {
        instr = ReadInstrument(p);
        p += GENMIDI_INSTR_SIZE;
    }
    for (genmidi_instr_t &instr : percussion_instrs)
    {
        instr = ReadInstrument(p);
        p += GENMIDI_INSTR_SIZE;
    }
    W_ReleaseLumpNum(lump);
}

// ---- Voices ----

static opl_voice_t *GetFreeVoice()
{
    if (voice_free_num == 0)
    {
        return nullptr;
    }
    opl_voice_t *result = voice_free_list[0];
    --voice_free_num;
    // The count is already reduced, so this moves just the voices that remain; the ranges overlap,
    // hence memmove.
    memmove(voice_free_list, voice_free_list + 1, sizeof(voice_free_list[0]) * voice_free_num);
    voice_alloced_list[voice_alloced_num++] = result;
    return result;
}

// Writes the high frequency bits without the key-on bit 0x20. Octave and pitch stay as they were,
// so the note fades at its own pitch instead of jumping.
static void VoiceKeyOff(opl_voice_t *voice)
{
    OPL_WriteRegister(0xB0 + voice->index + voice->array, voice->freq >> 8);
}

static void ReleaseVoice(int index)
{
    // A release past the allocated voices would have nothing to release;
    // ignoring it keeps every voice usable.
    while (index < voice_alloced_num)
    {
        opl_voice_t *voice = voice_alloced_list[index];
        VoiceKeyOff(voice);
        // A null channel marks the voice as free, and the loops over voices[] skip it by that. The
        // instrument stays recorded, which lets SetVoiceInstrument skip the reload if the next
        // note uses the same one.
        voice->channel = nullptr;
        voice->note = 0;

        // Variants 0 and 1 key on the second voice just before the first, so after the removal
        // below the partner sits at the same index and the loop releases it too. The partner has
        // voice number 0, which ends the loop.
        const bool second = voice->current_instr_voice != 0;

        --voice_alloced_num;
        memmove(voice_alloced_list + index, voice_alloced_list + index + 1,
                sizeof(voice_alloced_list[0]) * (voice_alloced_num - index));
        voice_free_list[voice_free_num++] = voice;

        // In the older variants the partner of a second voice follows it.
        if (!(second && opl_drv_ver <= 1))
        {
            return;
        }
    }
}

// Loads an operator's registers and hands back the level byte for the caller's copy. op already
// includes the register array offset. With scale 0x40 and level 0x12 the byte is 0x52, or 0x7F
// when max_level asks for silence.
static void LoadOperatorData(uint32_t op, const genmidi_op_t *data, bool max_level,
                             uint32_t *volume)
{
    // The carrier's level comes from the volume calculation; start silent.
    uint32_t level = data->scale;
    if (max_level)
    {
        level |= 0x3F;
    }
    else
    {
        level |= data->level;
    }
    *volume = level;

    OPL_WriteRegister(0x40 + op, level);
    OPL_WriteRegister(0x20 + op, data->tremolo);
    OPL_WriteRegister(0x60 + op, data->attack);
    OPL_WriteRegister(0x80 + op, data->sustain);
    OPL_WriteRegister(0xE0 + op, data->waveform);
}

static void SetVoiceInstrument(opl_voice_t *voice, const genmidi_instr_t *instr,
                               uint32_t instr_voice)
{
    // The operator registers still hold this instrument from the voice's last note, so the writes
    // can be skipped. Levels are brought up to date by SetVoiceVolume, which VoiceKeyOn calls
    // next.
    if (voice->current_instr == instr && voice->current_instr_voice == instr_voice)
    {
        return;
    }
    voice->current_instr = instr;
    voice->current_instr_voice = instr_voice;
    const genmidi_voice_t *data = &instr->voices[instr_voice];

    // The modulator is heard (and so starts silent) when the operators are
    // summed.
    const bool modulating = (data->feedback & 0x01) == 0;
    LoadOperatorData(voice->op2 + voice->array, &data->carrier, true, &voice->car_volume);
    LoadOperatorData(voice->op1 + voice->array, &data->modulator, !modulating,
                     &voice->mod_volume);
    OPL_WriteRegister(0xC0 + voice->index + voice->array, data->feedback | voice->reg_pan);

    // The attack rate and the release rate (the low half of the sustain byte) are each 0..15, so
    // the result stays within 0..30. Quick sounds rank low and are stolen first: attack 0xF0 and
    // sustain 0x07 give 30 - 15 - 7 = 8.
    voice->priority = 30u - (data->carrier.attack >> 4) - (data->carrier.sustain & 0x0F);
}

// Combines note and channel volume into carrier attenuation. The voice must already have its
// channel and instrument, as both are read here.
static void SetVoiceVolume(opl_voice_t *voice, uint32_t volume)
{
    // Kept so that a later change of channel or music volume can recompute the level of a sounding
    // note.
    voice->note_volume = volume;
    const genmidi_voice_t *opl_voice = InstrVoice(voice);

    // With both table values at 127 this is 2 * 128 = 256, full_volume is 127 * 256 >> 9 = 63 and
    // the attenuation 0, the loudest. A note value of 0 gives 63, silence.
    const uint32_t midi_volume =
        2u * (opl_volume_mapping_table[voice->channel->volume] + 1u);
    const uint32_t full_volume = (opl_volume_mapping_table[volume] * midi_volume) >> 9;
    const uint32_t car_volume = 0x3Fu - full_volume;

    if (car_volume == (voice->car_volume & 0x3F))
    {
        return;
    }
    // The two key-scale bits share the register with the level and must survive the change.
    voice->car_volume = car_volume | (voice->car_volume & 0xC0);
    OPL_WriteRegister(0x40 + voice->op2 + voice->array, voice->car_volume);

    // A heard modulator follows the carrier, never louder than its own level.
    if ((opl_voice->feedback & 0x01) != 0 && opl_voice->modulator.level != 0x3F)
    {
        // Levels are attenuation, so the larger number is the quieter one: an own level of 10 with
        // the carrier at 20 gives 20, with the carrier at 5 it stays 10.
        uint32_t mod_volume = opl_voice->modulator.level;
        if (mod_volume < car_volume)
        {
            mod_volume = car_volume;
        }
        mod_volume |= voice->mod_volume & 0xC0;
        if (mod_volume != voice->mod_volume)
        {
            voice->mod_volume = mod_volume;
            OPL_WriteRegister(0x40 + voice->op1 + voice->array,
                              mod_volume | (opl_voice->modulator.scale & 0xC0));
        }
    }
}

// Turns note, bend and detune into an index in 1/32 semitone steps, 384 to the octave, and looks
// it up in the frequency curve. Note 60 without bend gives 64 + 32 * 60 = 1984; a bend of 32 gives
// 2016, the same as note 61.
static uint32_t FrequencyForVoice(const opl_voice_t *voice)
{
    const genmidi_voice_t *gm_voice = InstrVoice(voice);
    int32_t note = static_cast<int32_t>(voice->note);
    if ((voice->current_instr->flags & GENMIDI_FLAG_FIXED) == 0)
    {
        note += gm_voice->base_note_offset;
    }
    // Notes outside 0..95 are moved by whole octaves and so keep their pitch name: -3 becomes 9,
    // 100 becomes 88.
    while (note < 0)
    {
        note += 12;
    }
    while (note > 95)
    {
        note -= 12;
    }

    // The 64 makes room for the deepest bend: note 0 with bend -64 gives index 0.
    int32_t index = 64 + 32 * note + voice->channel->bend;
    if (voice->current_instr_voice != 0)
    {
        index += (voice->current_instr->fine_tuning / 2) - 64;
    }
    // Just a second voice can get here, as its detune may take off up to 64 more; without this
    // check the table would be read before its start.
    if (index < 0)
    {
        return 307;
    }
    // The start of the curve is read directly, with octave 0. Beyond it, one octave of 384 entries
    // serves for the higher ones and the octave number does the rest.
    if (index < OPL_FREQ_OCTAVE_START)
    {
        return opl_frequency_curve[index];
    }

    const int32_t sub_index = (index - OPL_FREQ_OCTAVE_START) % 384;
    int32_t octave = (index - OPL_FREQ_OCTAVE_START) / 384;
    // The octave field has three bits. An 8 would land on bit 13, which becomes the key-on bit
    // 0x20 after the shift by 8, and VoiceKeyOff would then leave the note on.
    if (octave > 7)
    {
        octave = 7;
    }
    return opl_frequency_curve[sub_index + OPL_FREQ_OCTAVE_START] | (static_cast<uint32_t>(octave) << 10);
}

// Writing a new frequency also sets the key-on bit, so this both starts a note and bends a
// sounding one. The low byte goes first, so the pitch is complete when 0xB0 keys the voice.
static void UpdateVoiceFrequency(opl_voice_t *voice)
{
    const uint32_t freq = FrequencyForVoice(voice);
    if (voice->freq != freq)
    {
        OPL_WriteRegister(0xA0 + voice->index + voice->array, freq & 0xFF);
        OPL_WriteRegister(0xB0 + voice->index + voice->array, (freq >> 8) | 0x20);
        voice->freq = freq;
    }
}

static void VoiceKeyOn(opl_channel_data_t *channel, const genmidi_instr_t *instrument,
                       uint32_t instrument_voice, uint32_t note, uint32_t key, uint32_t volume)
{
    // Variant 0 plays second voices in OPL3 mode alone; otherwise both calls KeyOnEvent makes for
    // a two-voice instrument ask for voice 0.
    if (opl_drv_ver == 0 && !opl_opl3mode)
    {
        instrument_voice = 0;
    }
    opl_voice_t *voice = GetFreeVoice();
    // With no voice free the note is dropped. KeyOnEvent makes room beforehand, though not always
    // for both voices.
    if (voice == nullptr)
    {
        return;
    }
    // The channel comes first because the volume and frequency calculations below read it.
    voice->channel = channel;
    voice->key = key;
    voice->note = (instrument->flags & GENMIDI_FLAG_FIXED) ? instrument->fixed_note : note;
    voice->reg_pan = channel->pan;

    SetVoiceInstrument(voice, instrument, instrument_voice);
    SetVoiceVolume(voice, volume);
    // Forgets the frequency of the voice's previous note. If the new note had the same one,
    // UpdateVoiceFrequency would otherwise skip its writes and the key would stay off.
    voice->freq = 0;
    UpdateVoiceFrequency(voice);
}

// ---- Voice stealing ----

// Variant 0: frees voices of the highest channel until needed are free.
static void ReplaceExistingVoiceV0(int needed)
{
    // With 9 voices and 1 needed, this releases until at most 8 are in use; with 18 and 2 needed,
    // 16. The strict comparison picks the earliest voice in the list on the highest channel.
    while (voice_alloced_num > num_opl_voices - needed)
    {
        int result = 0;
        for (int i = 0; i < voice_alloced_num; ++i)
        {
            if (voice_alloced_list[i]->channel > voice_alloced_list[result]->channel)
            {
                result = i;
            }
        }
        ReleaseVoice(result);
    }
}

// Variant 1: the lowest priority among the older voices of this channel
// or a higher one.
static void ReplaceExistingVoiceV1(const opl_channel_data_t *channel)
{
    // The search below leaves out the last three voices of the list, so with fewer than four there
    // is nothing to search and the first goes. On an empty list ReleaseVoice does nothing.
    if (voice_alloced_num < 4)
    {
        ReleaseVoice(0);
        return;
    }
    int result = -1;
    uint32_t best = 0x8000;
    for (int i = 0; i < voice_alloced_num - 3; ++i)
    {
        const opl_voice_t *v = voice_alloced_list[i];
        // Voices on lower channels are spared, and of equal priorities the earliest in the list
        // wins. If no voice qualifies, the first in the list is released whatever its channel.
        if (v->priority < best && v->channel >= channel)
        {
            best = v->priority;
            result = i;
        }
    }
    ReleaseVoice(result < 0 ? 0 : result);
}

// Variant 2: a second voice, else the voice of the highest channel, the
// last such in the list.
static void ReplaceExistingVoiceV2()
{
    if (voice_alloced_num == 0)
    {
        return;
    }
    int result = 0;
    for (int i = 0; i < voice_alloced_num; ++i)
    {
        const opl_voice_t *v = voice_alloced_list[i];
        // The channel is compared with that of the current choice, not with the highest seen. A
        // second voice on channel 3 displaces a choice on channel 5, and a later first voice on
        // channel 4 then displaces that second voice.
        if (v->current_instr_voice != 0 || v->channel >= voice_alloced_list[result]->channel)
        {
            result = i;
        }
    }
    ReleaseVoice(result);
}

// ---- Events ----

static void KeyOffEvent(opl_channel_data_t *channel, uint32_t key)
{
    // Goes on after a match, because both voices of a two-voice instrument carry the same key. In
    // the older variants ReleaseVoice may remove both at once, so the count is read afresh on each
    // pass.
    for (int i = 0; i < voice_alloced_num;)
    {
        const opl_voice_t *v = voice_alloced_list[i];
        if (v->channel == channel && v->key == key)
        {
            ReleaseVoice(i);  // the next voice moves into this place
        }
        else
        {
            ++i;
        }
    }
}

static void KeyOnEvent(const midi_event_t *event)
{
    const uint32_t key = event->param1;
    const uint32_t volume = event->param2;
    // By MIDI convention a note-on with velocity 0 is a note-off.
    if (volume == 0)
    {
        KeyOffEvent(SwappedChannel(event->channel), key);
        return;
    }

    opl_channel_data_t *channel = SwappedChannel(event->channel);
    const genmidi_instr_t *instrument;
    uint32_t note;
    // Tests the channel number of the event, before the swap: percussion is MIDI channel 9
    // although its state lives in channels[15].
    if (event->channel == 9)
    {
        // The percussion bank starts at key 35, so keys 35..81 give indices 0..46; other keys have
        // no drum and are ignored.
        if (key < 35 || key > 81)
        {
            return;
        }
        instrument = &percussion_instrs[key - 35];
        // The key has chosen the drum, so it no longer carries a pitch; drums without a fixed note
        // sound around note 60.
        note = 60;
    }
    else
    {
        instrument = channel->instrument;
        note = key;
    }
    const bool double_voice = (instrument->flags & GENMIDI_FLAG_2VOICE) != 0;

    switch (opl_drv_ver)
    {
    case 0:
        // Two voices are needed just when the second voice really sounds, which in this variant
        // takes OPL3 mode. The second is keyed on before the first, the order ReleaseVoice expects
        // of a pair.
        ReplaceExistingVoiceV0(double_voice && opl_opl3mode ? 2 : 1);
        if (double_voice)
        {
            VoiceKeyOn(channel, instrument, 1, note, key, volume);
        }
        VoiceKeyOn(channel, instrument, 0, note, key, volume);
        break;
    case 1:
        if (voice_free_num == 0)
        {
            ReplaceExistingVoiceV1(channel);
        }
        // Checked after the first replacement, which may have freed a single voice: from 0 free it
        // can go to 1 and then to 2, enough for a two-voice instrument.
        if (voice_free_num == 1 && double_voice)
        {
            ReplaceExistingVoiceV1(channel);
        }
        if (double_voice)
        {
            VoiceKeyOn(channel, instrument, 1, note, key, volume);
        }
        VoiceKeyOn(channel, instrument, 0, note, key, volume);
        break;
    default:
        // Makes room for one voice at most. The first voice is therefore keyed on first, and if
        // none is left after it the second is dropped.
        if (voice_free_num == 0)
        {
            ReplaceExistingVoiceV2();
        }
        VoiceKeyOn(channel, instrument, 0, note, key, volume);
        if (double_voice)
        {
            VoiceKeyOn(channel, instrument, 1, note, key, volume);
        }
        break;
    }
}

// Applies the song's volume, capped by the current music volume and by that at the start of the
// song: 110 asked, with 80 now and 100 at the start, gives 80. The uncapped value is kept in
// volume_base for later changes of the music volume.
static void SetChannelVolume(opl_channel_data_t *channel, uint32_t volume)
{
    channel->volume_base = volume;
    if (volume > current_music_volume)
    {
        volume = current_music_volume;
    }
    if (volume > start_music_volume)
    {
        volume = start_music_volume;
    }
    channel->volume = volume;

    for (int i = 0; i < num_opl_voices; ++i)
    {
        if (voices[i].channel == channel)
        {
            SetVoiceVolume(&voices[i], voices[i].note_volume);
        }
    }
}

static void SetChannelPan(opl_channel_data_t *channel, uint32_t pan)
{
    if (!opl_opl3mode)
    {
        return;
    }
    if (opl_stereo_correct)
    {
        // Mirrors the position around 72, halfway between the limits 48 and 96, so the two outer
        // zones change places: 96 becomes 48 and 0 becomes 144.
        pan = 144 - pan;
    }
    // The chip can switch a voice to either output or both but not blend them, so 128 positions
    // come down to three: both outputs for 49..95, a single one outside that.
    uint32_t reg_pan = 0x30;
    if (pan >= 96)
    {
        reg_pan = 0x10;
    }
    else if (pan <= 48)
    {
        reg_pan = 0x20;
    }
    if (channel->pan == reg_pan)
    {
        return;
    }
    channel->pan = reg_pan;
    for (int i = 0; i < num_opl_voices; ++i)
    {
        opl_voice_t *voice = &voices[i];
        if (voice->channel == channel)
        {
            voice->reg_pan = reg_pan;
            OPL_WriteRegister(0xC0 + voice->index + voice->array,
                              InstrVoice(voice)->feedback | reg_pan);
        }
    }
}

static void AllNotesOff(const opl_channel_data_t *channel)
{
    for (int i = 0; i < voice_alloced_num;)
    {
        if (voice_alloced_list[i]->channel == channel)
        {
            ReleaseVoice(i);
        }
        else
        {
            ++i;
        }
    }
}

static void ControllerEvent(const midi_event_t *event)
{
    opl_channel_data_t *channel = SwappedChannel(event->channel);
    const uint32_t controller = event->param1;
    const uint32_t value = event->param2;
    switch (controller)
    {
    case MIDI_CONTROLLER_VOLUME:
        SetChannelVolume(channel, value);
        break;
    case MIDI_CONTROLLER_PAN:
        SetChannelPan(channel, value);
        break;
    case MIDI_CONTROLLER_ALL_NOTES_OFF:
        AllNotesOff(channel);
        break;
    default:
        break;
    }
}

static void PitchBendEvent(const midi_event_t *event)
{
    opl_channel_data_t *channel = SwappedChannel(event->channel);
    // 64 is the centre, so data bytes 0..127 give -64..63, about two semitones either way. Notes
    // started later on this channel use the bend too.
    channel->bend = static_cast<int32_t>(event->param2) - 64;

    // The bent voices move to the end of the allocated list.
    opl_voice_t *others[OPL_MAX_VOICES];
    // Both groups keep their inner order, so the two voices of a pair stay next to each other, as
    // ReleaseVoice needs. The move also affects stealing: variant 1 spares the last three voices
    // of the list.
    opl_voice_t *bent[OPL_MAX_VOICES];
    int num_others = 0;
    int num_bent = 0;
    for (int i = 0; i < voice_alloced_num; ++i)
    {
        opl_voice_t *voice = voice_alloced_list[i];
        if (voice->channel == channel)
        {
            UpdateVoiceFrequency(voice);
            bent[num_bent++] = voice;
        }
        else
        {
            others[num_others++] = voice;
        }
    }
    for (int i = 0; i < num_others; ++i)
    {
        voice_alloced_list[i] = others[i];
    }
    for (int i = 0; i < num_bent; ++i)
    {
        voice_alloced_list[num_others + i] = bent[i];
    }
}

static void TempoChange(const midi_event_t *event)
{
    if (event->length != 3)
    {
        return;
    }
    // Microseconds per beat, high byte first: 07 A1 20 is 500000.
    const uint32_t tempo = (uint32_t{event->data[0]} << 16) | (uint32_t{event->data[1]} << 8) |
                           event->data[2];
    // A tempo of 0 has no ratio to rescale by; the pending delays stay.
    if (tempo != 0 && us_per_beat != 0)
    {
        // Rescales the delays already scheduled for other tracks, so it needs the old tempo and
        // must run before us_per_beat is replaced; going from 500000 to 250000 passes 2.0. The
        // track that holds this event is scheduled afterwards, with the new tempo.
        OPL_AdjustCallbacks(static_cast<float>(us_per_beat) / static_cast<float>(tempo));
    }
    us_per_beat = tempo;
}

// Data bytes of 0x80 and above cannot come from a well-formed file; they
// would index past the 128-entry tables, so such events are dropped.
static bool ValidChannelEvent(const midi_event_t *event)
{
    switch (event->event_type)
    {
    case MIDI_EVENT_NOTE_OFF:
    case MIDI_EVENT_NOTE_ON:
    case MIDI_EVENT_CONTROLLER:
    case MIDI_EVENT_PITCH_BEND:
        return event->param1 < 0x80 && event->param2 < 0x80;
    case MIDI_EVENT_PROGRAM_CHANGE:
        return event->param1 < 0x80;
    default:
        return true;
    }
}

// Declared ahead because the callbacks refer to each other: TrackTimerCallback calls
// ScheduleTrack, which names it as the next callback, and it schedules RestartSong.
static void RestartSong(void *);
static void TrackTimerCallback(void *data);

// Sets the timer for the track's next event. TrackTimerCallback plays that event and calls this
// again, so a running track has one callback pending at a time.
static void ScheduleTrack(opl_track_data_t *track)
{
    OPL_SetCallback(TicksToUs(MIDI_CursorDelay(track->iter)), TrackTimerCallback, track);
}

static void ResetChannels()
{
    for (opl_channel_data_t &channel : channels)
    {
        channel.instrument = &main_instrs[0];
        // The starting volume of 100, capped by the music volume: at 80 the channel gets 80 while
        // volume_base stays 100.
        channel.volume = current_music_volume < 100 ? current_music_volume : 100;
        channel.volume_base = 100;
        channel.pan = 0x30;
        channel.bend = 0;
    }
}

static void ProcessEvent(const midi_event_t *event)
{
    if (!ValidChannelEvent(event))
    {
        return;
    }
    switch (event->event_type)
    {
    case MIDI_EVENT_NOTE_OFF:
        KeyOffEvent(SwappedChannel(event->channel), event->param1);
        break;
    case MIDI_EVENT_NOTE_ON:
        KeyOnEvent(event);
        break;
    case MIDI_EVENT_CONTROLLER:
        ControllerEvent(event);
        break;
    case MIDI_EVENT_PROGRAM_CHANGE:
        // Affects later notes; those sounding keep the instrument stored in their voice.
        SwappedChannel(event->channel)->instrument = &main_instrs[event->param1];
        break;
    case MIDI_EVENT_PITCH_BEND:
        PitchBendEvent(event);
        break;
    case MIDI_EVENT_META:
        if (event->meta_type == MIDI_META_SET_TEMPO)
        {
            TempoChange(event);
        }
        break;
    default:
        break;
    }
}

static void TrackTimerCallback(void *data)
{
    auto *track = static_cast<opl_track_data_t *>(data);
    const midi_event_t *event = MIDI_CursorNextEvent(track->iter);
    if (event == nullptr)
    {
        return;
    }
    // Runs before ScheduleTrack so that a tempo change already counts for this track's next delay.
    ProcessEvent(event);

    if (event->event_type == MIDI_EVENT_META && event->meta_type == MIDI_META_END_OF_TRACK)
    {
        --running_tracks;
        if (running_tracks == 0 && song_looping)
        {
            // The last track to end starts the next round, 5000 us later. The other ended tracks
            // have no callback pending, so nothing still reads the cursors when RestartSong
            // rewinds them.
            OPL_SetCallback(5000, RestartSong, nullptr);
        }
        return;
    }
    ScheduleTrack(track);
}

static void RestartSong(void *)
{
    running_tracks = num_tracks;
    // Takes the cap afresh, so a music volume raised during the last round has its full effect in
    // the next.
    start_music_volume = current_music_volume;
    for (uint32_t i = 0; i < num_tracks; ++i)
    {
        MIDI_RewindCursor(tracks[i].iter);
        ScheduleTrack(&tracks[i]);
    }
    ResetChannels();
}

// ---- Module operations ----

static void InitVoices()
{
    voice_free_num = 0;
    voice_alloced_num = 0;
    for (int i = 0; i < num_opl_voices; ++i)
    {
        opl_voice_t &v = voices[i];
        // Clears the recorded instrument as well, which makes the first SetVoiceInstrument load
        // the registers in full.
        v = opl_voice_t{};
        v.index = static_cast<uint32_t>(i % OPL_NUM_VOICES);
        v.op1 = voice_operators[0][i % OPL_NUM_VOICES];
        v.op2 = voice_operators[1][i % OPL_NUM_VOICES];
        // Voices 9..17 sit in the second register array: voice 11 gets index 2, operators 0x02 and
        // 0x05, and array 0x100.
        v.array = static_cast<uint32_t>((i / OPL_NUM_VOICES) << 8);
        voice_free_list[voice_free_num++] = &v;
    }
}

static bool I_OPL_InitMusic()
{
    // Looked up before the chip is touched, so a missing bank leaves no opened chip to shut down.
    const lumpindex_t bank = FindInstrumentTable();
    if (bank < 0)
    {
        return false;
    }

    OPL_SetSampleRate(static_cast<uint32_t>(snd_samplerate));
    const opl_init_result_t chip = OPL_Init(static_cast<uint32_t>(opl_io_port));
    if (chip == OPL_INIT_NONE)
    {
        return false;
    }

    // The environment variable, when set, replaces the configured options entirely, even if it is
    // empty.
    const char *options = getenv("DMXOPTION");
    if (options == nullptr)
    {
        options = snd_dmxoption != nullptr ? snd_dmxoption : "";
    }
    // OPL3 mode takes both an OPL3 chip and the option. It decides the number of voices, so it
    // must be settled before InitVoices runs.
    opl_opl3mode = chip == OPL_INIT_OPL3 && strstr(options, "-opl3") != nullptr;
    num_opl_voices = opl_opl3mode ? OPL_MAX_VOICES : OPL_NUM_VOICES;
    opl_stereo_correct = strstr(options, "-reverse") != nullptr;

    OPL_ResetChipRegisters(opl_opl3mode);
    LoadInstrumentTable(bank);

    InitVoices();
    tracks = nullptr;
    num_tracks = 0;
    music_initialized = true;
    return true;
}

static void I_OPL_StopSong()
{
    if (!music_initialized)
    {
        return;
    }
    OPL_Lock();
    // The callbacks go first: they hold pointers into tracks, which is freed below.
    OPL_ClearCallbacks();
    for (opl_channel_data_t &channel : channels)
    {
        AllNotesOff(&channel);
    }
    for (uint32_t i = 0; i < num_tracks; ++i)
    {
        MIDI_CloseCursor(tracks[i].iter);
    }
    // With the pointer and the count cleared, a second stop finds nothing to free and
    // I_OPL_MusicIsPlaying returns false.
    delete[] tracks;
    tracks = nullptr;
    num_tracks = 0;
    OPL_Unlock();
}

static void I_OPL_ShutdownMusic()
{
    if (!music_initialized)
    {
        return;
    }
    // Stopping comes first because it still writes key-offs to the chip and uses the OPL lock.
    I_OPL_StopSong();
    OPL_Shutdown();
    music_initialized = false;
}

static void I_OPL_SetMusicVolume(int volume)
{
    if (!music_initialized)
    {
        return;
    }
    // Doubles the incoming volume onto the 0..127 scale: 10 becomes 20, 64 and above become 127,
    // and negative values count as 0.
    uint32_t value = volume < 0 ? 0 : 2u * static_cast<uint32_t>(volume);
    if (value > 127)
    {
        value = 127;
    }
    OPL_Lock();
    if (value != current_music_volume)
    {
        current_music_volume = value;
        for (int i = 0; i < MIDI_CHANNELS - 1; ++i)
        {
            channels[i].volume =
                channels[i].volume_base < value ? channels[i].volume_base : value;
        }
        // This entry is MIDI channel 9, the percussion. It takes the music volume itself, which
        // replaces the volume the song had set for it.
        channels[15].volume_base = value;
        channels[15].volume = value;
        for (int i = 0; i < num_opl_voices; ++i)
        {
            if (voices[i].channel != nullptr)
            {
                SetVoiceVolume(&voices[i], voices[i].note_volume);
            }
        }
    }
    OPL_Unlock();
}

static void I_OPL_PauseSong()
{
    if (!music_initialized)
    {
        return;
    }
    OPL_Lock();
    OPL_SetPaused(1);
    // Melodic notes stop; drums ring out.
    for (int i = 0; i < num_opl_voices; ++i)
    {
        // The voices are keyed off but stay allocated with their channel and key, so the song's
        // later note-offs still find and release them.
        if (voices[i].channel != nullptr && IsMainInstrument(voices[i].current_instr))
        {
            VoiceKeyOff(&voices[i]);
        }
    }
    OPL_Unlock();
}

static void I_OPL_ResumeSong()
{
    if (!music_initialized)
    {
        return;
    }
    // Lets the song's timers run on; notes cut by the pause are not keyed on again here.
    OPL_SetPaused(0);
}

static void *I_OPL_RegisterSong(void *data, int len)
{
    if (!music_initialized || data == nullptr || len <= 0)
    {
        return nullptr;
    }
    OPL_Lock();
    midi_file_t *result = nullptr;
    const auto length = static_cast<size_t>(len);
    if (length > 4 && memcmp(data, "MThd", 4) == 0)
    {
        result = MIDI_LoadFileFromData(data, length);
    }
    else
    {
        // Anything else is taken for MUS and converted first.
        memfile_t *instream = mem_open_read(data, length);
        memfile_t *outstream = mem_open_write(1024);
        // If the conversion fails, result stays null and the error is reported below, as for a
        // MIDI file that does not load.
        if (mus2mid(instream, outstream) == 0)
        {
            void *midi;
            size_t midi_length;
            mem_buffer(outstream, &midi, &midi_length);
            result = MIDI_LoadFileFromData(midi, midi_length);
        }
        mem_close(instream);
        mem_close(outstream);
    }
    if (result == nullptr)
    {
        const std::string why = MIDI_LoadError();
        const std::string reason =
            "OPL music: not a MIDI or MUS song it can read" + (why.empty() ? "" : " (" + why + ")");
        I_SetSongError(reason.c_str());
    }
    else if (MIDI_TicksPerBeat(result) == 0)
    {
        // Every delay would divide by the time division.
        I_SetSongError("OPL music: its MIDI time division gives 0 ticks per beat");
        MIDI_FreeFile(result);
        result = nullptr;
    }
    OPL_Unlock();
    return result;
}

static void I_OPL_UnRegisterSong(void *handle)
{
    if (!music_initialized || handle == nullptr)
    {
        return;
    }
    OPL_Lock();
    MIDI_FreeFile(static_cast<midi_file_t *>(handle));
    OPL_Unlock();
}

// The previous song must have been stopped: tracks is overwritten here without being freed, and
// callbacks still pending would point into the old array.
static void I_OPL_PlaySong(void *handle, bool looping)
{
    if (!music_initialized || handle == nullptr)
    {
        return;
    }
    const auto *file = static_cast<const midi_file_t *>(handle);

    // Everything is set up before the first callback can run.
    OPL_Lock();
    num_tracks = MIDI_NumTracks(file);
    tracks = new opl_track_data_t[num_tracks];
    song_looping = looping;
    running_tracks = num_tracks;
    ticks_per_beat = MIDI_TicksPerBeat(file);
    // The MIDI default until a song sets its tempo: 500000 us per beat, 120 beats per minute.
    // ScheduleTrack needs it for the first delays.
    us_per_beat = 500000;
    start_music_volume = current_music_volume;
    ResetChannels();
    for (uint32_t i = 0; i < num_tracks; ++i)
    {
        tracks[i].iter = MIDI_OpenTrackCursor(file, i);
        ScheduleTrack(&tracks[i]);
    }
    // Lifts a pause left over from an earlier song, which would hold this one at its start.
    OPL_SetPaused(0);
    OPL_Unlock();
}

static bool I_OPL_MusicIsPlaying()
{
    // True from I_OPL_PlaySong until I_OPL_StopSong, also while paused or after a song that does
    // not loop has reached its end.
    return music_initialized && num_tracks > 0;
}

static const snddevice_t music_opl_devices[] = {SNDDEVICE_ADLIB, SNDDEVICE_SB};

// The entries are matched by position, so their order must follow the fields of music_module_t.
music_module_t music_opl_module = {
    music_opl_devices,
    static_cast<int32_t>(sizeof(music_opl_devices) / sizeof(music_opl_devices[0])),
    I_OPL_InitMusic,
    I_OPL_ShutdownMusic,
    I_OPL_SetMusicVolume,
    I_OPL_PauseSong,
    I_OPL_ResumeSong,
    I_OPL_RegisterSong,
    I_OPL_UnRegisterSong,
    I_OPL_PlaySong,
    I_OPL_StopSong,
    I_OPL_MusicIsPlaying,
    nullptr,
};
