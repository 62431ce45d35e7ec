// Builds standard MIDI files and GENMIDI-format instrument banks in memory
// for tests, fuzz seeds and the sample IWAD. Header-only; nothing here
// touches the engine.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A MIDI variable-length quantity (up to 28 bits).
inline std::string MidiVlq(uint32_t value)
{
    std::string out(1, static_cast<char>(value & 0x7F));
    while ((value >>= 7) != 0)
    {
        out.insert(out.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    return out;
}

inline void MidiAppend32(std::string &bytes, uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        bytes += static_cast<char>((v >> shift) & 0xFF);
    }
}

inline void MidiAppend16(std::string &bytes, uint32_t v)
{
    bytes += static_cast<char>((v >> 8) & 0xFF);
    bytes += static_cast<char>(v & 0xFF);
}

// The events of one track, built in order. Each event takes its delta time
// in ticks.
class MidiTrack
{
  public:
    // A channel event: status is the full status byte (e.g. 0x90 | channel);
    // d2 < 0 for the one-byte events (0xC0, 0xD0).
    MidiTrack &Event(uint32_t delta, uint8_t status, uint8_t d1, int d2 = -1)
    {
        bytes_ += MidiVlq(delta);
        bytes_ += static_cast<char>(status);
        bytes_ += static_cast<char>(d1);
        if (d2 >= 0)
        {
            bytes_ += static_cast<char>(d2);
        }
        return *this;
    }
    MidiTrack &NoteOn(uint32_t delta, int channel, int key, int velocity)
    {
        return Event(delta, static_cast<uint8_t>(0x90 | channel), static_cast<uint8_t>(key),
                     velocity);
    }
    MidiTrack &NoteOff(uint32_t delta, int channel, int key)
    {
        return Event(delta, static_cast<uint8_t>(0x80 | channel), static_cast<uint8_t>(key), 64);
    }
    MidiTrack &Meta(uint32_t delta, uint8_t type, const std::string &data)
    {
        bytes_ += MidiVlq(delta);
        bytes_ += '\xFF';
        bytes_ += static_cast<char>(type);
        bytes_ += MidiVlq(static_cast<uint32_t>(data.size()));
        bytes_ += data;
        return *this;
    }
    MidiTrack &Tempo(uint32_t delta, uint32_t us_per_beat)
    {
        std::string data;
        data += static_cast<char>((us_per_beat >> 16) & 0xFF);
        data += static_cast<char>((us_per_beat >> 8) & 0xFF);
        data += static_cast<char>(us_per_beat & 0xFF);
        return Meta(delta, 0x51, data);
    }
    MidiTrack &SysEx(uint32_t delta, uint8_t status, const std::string &data)
    {
        bytes_ += MidiVlq(delta);
        bytes_ += static_cast<char>(status);
        bytes_ += MidiVlq(static_cast<uint32_t>(data.size()));
        bytes_ += data;
        return *this;
    }
    // Bytes as they stand (running status, malformed events).
    MidiTrack &Raw(const std::string &bytes)
    {
        bytes_ += bytes;
        return *this;
    }
    MidiTrack &End(uint32_t delta = 0) { return Meta(delta, 0x2F, ""); }

    const std::string &bytes() const { return bytes_; }

  private:
    std::string bytes_;
};

// A whole file: the header chunk and one "MTrk" chunk per track, each with
// its true length unless lengths gives another.
inline std::string MidiFile(int format, uint16_t division, const std::vector<MidiTrack> &tracks,
                            const std::vector<uint32_t> &lengths = {})
{
    std::string out = "MThd";
    MidiAppend32(out, 6);
    MidiAppend16(out, static_cast<uint32_t>(format));
    MidiAppend16(out, static_cast<uint32_t>(tracks.size()));
    MidiAppend16(out, division);
    for (size_t i = 0; i < tracks.size(); ++i)
    {
        out += "MTrk";
        MidiAppend32(out, i < lengths.size() ? lengths[i]
                                              : static_cast<uint32_t>(tracks[i].bytes().size()));
        out += tracks[i].bytes();
    }
    return out;
}

// ---- GENMIDI instrument banks ----

struct genmidi_op_spec_t
{
    uint8_t tremolo;   // register 0x20
    uint8_t attack;    // 0x60
    uint8_t sustain;   // 0x80
    uint8_t waveform;  // 0xE0
    uint8_t scale;     // key-scale bits (0x00, 0x40, 0x80 or 0xC0)
    uint8_t level;     // output level, 0..63
};

struct genmidi_voice_spec_t
{
    genmidi_op_spec_t modulator;
    uint8_t feedback;  // register 0xC0; bit 0: operators summed
    genmidi_op_spec_t carrier;
    int16_t base_note_offset;
};

struct genmidi_instr_spec_t
{
    uint16_t flags;  // 1: fixed note, 4: two voices
    uint8_t fine_tuning;
    uint8_t fixed_note;
    genmidi_voice_spec_t voices[2];
    std::string name;  // up to 31 characters
};

constexpr int GENMIDI_INSTRUMENTS = 128 + 47;

inline void GenmidiAppendOp(std::string &out, const genmidi_op_spec_t &op)
{
    out += static_cast<char>(op.tremolo);
    out += static_cast<char>(op.attack);
    out += static_cast<char>(op.sustain);
    out += static_cast<char>(op.waveform);
    out += static_cast<char>(op.scale);
    out += static_cast<char>(op.level);
}

// The lump: 8-byte header, 175 instruments of 36 bytes, then their names
// in 32-byte fields. Missing instruments are left zero.
inline std::string GenmidiLump(const std::vector<genmidi_instr_spec_t> &instrs)
{
    std::string out = "#OPL_II#";
    for (int i = 0; i < GENMIDI_INSTRUMENTS; ++i)
    {
        const genmidi_instr_spec_t in =
            i < static_cast<int>(instrs.size()) ? instrs[static_cast<size_t>(i)]
                                                : genmidi_instr_spec_t{};
        out += static_cast<char>(in.flags & 0xFF);
        out += static_cast<char>(in.flags >> 8);
        out += static_cast<char>(in.fine_tuning);
        out += static_cast<char>(in.fixed_note);
        for (const genmidi_voice_spec_t &v : in.voices)
        {
            GenmidiAppendOp(out, v.modulator);
            out += static_cast<char>(v.feedback);
            GenmidiAppendOp(out, v.carrier);
            out += '\0';
            out += static_cast<char>(v.base_note_offset & 0xFF);
            out += static_cast<char>((v.base_note_offset >> 8) & 0xFF);
        }
    }
    for (int i = 0; i < GENMIDI_INSTRUMENTS; ++i)
    {
        std::string name = i < static_cast<int>(instrs.size()) ? instrs[static_cast<size_t>(i)].name
                                                               : std::string();
        name.resize(32, '\0');
        name[31] = '\0';
        out += name;
    }
    return out;
}
