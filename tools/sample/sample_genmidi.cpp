// The sample IWAD's FM instrument bank ("GENMIDI"): 128 melodic
// instruments in the sixteen families of the General MIDI program list and
// 47 drums for keys 35..81, each an FM patch designed here. Within a
// family the members vary the modulator's frequency multiple, depth and
// feedback so that each sounds different. Melodic patches sit an octave
// down (base note offset -12), which puts MIDI key 69 at 440 Hz.

#include <cstdint>
#include <string>
#include <vector>

#include "midi_writer.h"
#include "sample.h"

namespace
{

// Register bytes of one operator.
constexpr uint8_t AM = 0x80, VIB = 0x40, EGT = 0x20, KSR = 0x10;
constexpr uint8_t KSL1 = 0x40;  // key-scale attenuation, 1.5 dB an octave

// One family's patch and how its eight members differ.
struct family_t
{
    const char *name;
    genmidi_op_spec_t modulator;
    uint8_t feedback;  // bits 1..3 feedback, bit 0 summed operators
    genmidi_op_spec_t carrier;
    uint8_t mults[8];  // modulator frequency multiple of each member
    bool two_voice;    // a second, detuned voice
};

constexpr family_t families[16] = {
    {"piano", {KSR | 1, 0xF2, 0x54, 0, KSL1, 0x1A}, 0x08, {KSR | 1, 0xF2, 0x45, 0, 0, 0},
     {1, 1, 1, 3, 1, 2, 1, 4}, false},
    {"chromatic", {7, 0xF5, 0x55, 0, KSL1, 0x1C}, 0x04, {1, 0xF4, 0x46, 0, 0, 0},
     {7, 5, 9, 4, 3, 6, 11, 5}, false},
    {"organ", {EGT | 2, 0xF0, 0x0F, 0, 0, 0x1C}, 0x01, {EGT | 1, 0xF0, 0x0F, 0, 0, 0},
     {2, 4, 3, 2, 6, 1, 2, 4}, false},
    {"guitar", {1, 0xF3, 0x65, 0, KSL1, 0x1E}, 0x0A, {1, 0xF3, 0x46, 0, 0, 0},
     {1, 2, 1, 3, 2, 1, 1, 4}, false},
    {"bass", {1, 0xF4, 0x56, 0, KSL1, 0x16}, 0x0C, {1, 0xF3, 0x36, 0, 0, 0},
     {1, 1, 2, 1, 1, 2, 1, 3}, false},
    {"strings", {EGT | 1, 0x72, 0x24, 0, KSL1, 0x1A}, 0x0C, {EGT | VIB | 1, 0x62, 0x14, 0, 0, 0},
     {1, 1, 1, 1, 2, 3, 1, 2}, true},
    {"ensemble", {EGT | 1, 0x62, 0x25, 0, KSL1, 0x1C}, 0x0A, {EGT | VIB | 1, 0x62, 0x15, 0, 0, 0},
     {1, 2, 1, 1, 1, 2, 3, 4}, true},
    {"brass", {EGT | 1, 0x84, 0x16, 0, KSL1, 0x12}, 0x0C, {EGT | 1, 0x74, 0x15, 0, 0, 0},
     {1, 1, 1, 1, 2, 1, 1, 2}, false},
    {"reed", {EGT | 2, 0x85, 0x17, 0, KSL1, 0x16}, 0x0A, {EGT | 1, 0x74, 0x16, 0, 0, 0},
     {2, 2, 2, 2, 3, 2, 4, 3}, false},
    {"pipe", {EGT | VIB | 1, 0x85, 0x17, 0, 0, 0x28}, 0x0E, {EGT | VIB | 1, 0x75, 0x16, 0, 0, 0},
     {1, 1, 2, 1, 2, 1, 3, 4}, false},
    {"lead", {EGT | 2, 0xF1, 0x0F, 0, 0, 0x12}, 0x0E, {EGT | 1, 0xF1, 0x0F, 0, 0, 0},
     {2, 1, 3, 2, 1, 4, 2, 1}, false},
    {"pad", {EGT | 1, 0x41, 0x13, 0, 0, 0x1C}, 0x06, {EGT | VIB | 1, 0x41, 0x13, 0, 0, 0},
     {1, 2, 1, 3, 1, 2, 4, 1}, true},
    {"effects", {EGT | AM | 3, 0x52, 0x24, 0, 0, 0x18}, 0x08, {EGT | VIB | 1, 0x52, 0x24, 0, 0, 0},
     {3, 5, 2, 7, 1, 6, 4, 9}, false},
    {"ethnic", {3, 0xF4, 0x56, 0, KSL1, 0x1A}, 0x0A, {1, 0xF3, 0x46, 0, 0, 0},
     {3, 2, 3, 5, 7, 2, 1, 3}, false},
    {"percussive", {5, 0xF7, 0xF7, 0, KSL1, 0x18}, 0x06, {1, 0xF6, 0xF7, 0, 0, 0},
     {5, 3, 7, 9, 1, 2, 3, 13}, false},
    {"sound effect", {15, 0xF4, 0x44, 0, 0, 0x08}, 0x0E, {1, 0xF3, 0x45, 0, 0, 0},
     {15, 12, 10, 14, 11, 15, 9, 15}, false},
};

genmidi_instr_spec_t Melodic(int program)
{
    const family_t &f = families[program / 8];
    const int member = program % 8;
    genmidi_instr_spec_t in{};
    genmidi_voice_spec_t v{};
    v.modulator = f.modulator;
    v.modulator.tremolo = static_cast<uint8_t>((f.modulator.tremolo & 0xF0) | f.mults[member]);
    // Later members a little darker or brighter.
    v.modulator.level = static_cast<uint8_t>(f.modulator.level + (member % 4) * 2 - 3);
    v.feedback = static_cast<uint8_t>(((((f.feedback >> 1) + member) % 8) << 1) | (f.feedback & 1));
    v.carrier = f.carrier;
    v.base_note_offset = -12;
    in.voices[0] = v;
    if (f.two_voice)
    {
        // The second voice is a few hundredths of a semitone sharp: chorus.
        in.flags = 4;
        in.fine_tuning = 136;
        in.voices[1] = v;
        in.voices[1].modulator.level = static_cast<uint8_t>(v.modulator.level + 4);
    }
    in.name = std::string(f.name) + " " + std::to_string(member + 1);
    return in;
}

enum drum_kind_t
{
    KICK,
    SNARE,
    TOM,
    HAT_CLOSED,
    HAT_OPEN,
    CYMBAL,
    HAND,  // bongos, congas, timbales
    METAL,  // cowbell, agogo, bells
    WOOD,  // claves, wood blocks, side stick
    SHAKER,  // tambourine, cabasa, maracas, guiro, clap
    WHISTLE,
};

struct drum_t
{
    drum_kind_t kind;
    uint8_t note;  // fixed note
    uint8_t decay;  // decay rate 0..15 of the carrier
    const char *name;
};

// Keys 35..81.
constexpr drum_t drums[47] = {
    {KICK, 24, 6, "deep kick"},      {KICK, 29, 7, "kick"},
    {WOOD, 72, 11, "rim"},           {SNARE, 48, 8, "snare"},
    {SHAKER, 60, 9, "clap"},         {SNARE, 52, 9, "tight snare"},
    {TOM, 36, 7, "floor tom low"},   {HAT_CLOSED, 84, 10, "closed hat"},
    {TOM, 40, 7, "floor tom high"},  {HAT_CLOSED, 82, 10, "pedal hat"},
    {TOM, 43, 7, "tom low"},         {HAT_OPEN, 84, 6, "open hat"},
    {TOM, 47, 7, "tom low mid"},     {TOM, 50, 7, "tom high mid"},
    {CYMBAL, 80, 4, "crash"},        {TOM, 54, 7, "tom high"},
    {CYMBAL, 88, 5, "ride"},         {CYMBAL, 76, 4, "china"},
    {METAL, 84, 5, "ride bell"},     {SHAKER, 86, 8, "tambourine"},
    {CYMBAL, 86, 6, "splash"},       {METAL, 70, 7, "cowbell"},
    {CYMBAL, 78, 4, "crash 2"},      {SHAKER, 58, 6, "vibraslap"},
    {CYMBAL, 90, 5, "ride 2"},       {HAND, 67, 9, "bongo high"},
    {HAND, 60, 9, "bongo low"},      {HAND, 62, 10, "conga muted"},
    {HAND, 60, 8, "conga open"},     {HAND, 55, 8, "conga low"},
    {HAND, 64, 8, "timbale high"},   {HAND, 57, 8, "timbale low"},
    {METAL, 79, 7, "agogo high"},    {METAL, 72, 7, "agogo low"},
    {SHAKER, 90, 9, "cabasa"},       {SHAKER, 94, 10, "maracas"},
    {WHISTLE, 86, 9, "whistle short"}, {WHISTLE, 86, 4, "whistle long"},
    {SHAKER, 76, 9, "guiro short"},  {SHAKER, 76, 6, "guiro long"},
    {WOOD, 84, 10, "claves"},        {WOOD, 79, 10, "wood block high"},
    {WOOD, 72, 10, "wood block low"}, {HAND, 69, 9, "cuica muted"},
    {HAND, 65, 6, "cuica open"},     {METAL, 96, 9, "triangle muted"},
    {METAL, 96, 4, "triangle open"},
};

genmidi_instr_spec_t Drum(const drum_t &d)
{
    // Percussive envelopes: instant attack, decay all the way down (sustain
    // level 15) at the drum's rate, not held.
    const uint8_t fall = static_cast<uint8_t>(0xF0 | d.decay);
    const uint8_t rest = static_cast<uint8_t>(0xF0 | d.decay);
    genmidi_voice_spec_t v{};
    switch (d.kind)
    {
    case KICK:
    case TOM:
        v.modulator = {1, 0xF8, 0xF8, 0, 0, 0x12};
        v.feedback = 0x0C;
        v.carrier = {1, fall, rest, 0, 0, 0};
        break;
    case SNARE:
        v.modulator = {15, 0xF8, 0xF8, 0, 0, 0x00};
        v.feedback = 0x0E;
        v.carrier = {2, fall, rest, 0, 0, 0};
        break;
    case HAT_CLOSED:
    case HAT_OPEN:
    case CYMBAL:
    case SHAKER:
        v.modulator = {15, 0xF0, static_cast<uint8_t>(0xF0 | d.decay), 0, 0, 0x00};
        v.feedback = 0x0E;
        v.carrier = {KSR | 12, fall, rest, 0, 0, 0};
        break;
    case HAND:
        v.modulator = {2, 0xF8, 0xF8, 0, 0, 0x1C};
        v.feedback = 0x08;
        v.carrier = {1, fall, rest, 0, 0, 0};
        break;
    case METAL:
        v.modulator = {7, 0xF5, static_cast<uint8_t>(0xF0 | d.decay), 0, 0, 0x16};
        v.feedback = 0x04;
        v.carrier = {3, fall, rest, 0, 0, 0};
        break;
    case WOOD:
        v.modulator = {4, 0xFA, 0xFA, 0, 0, 0x1E};
        v.feedback = 0x06;
        v.carrier = {2, fall, rest, 0, 0, 0};
        break;
    default:  // WHISTLE: a held sine
        v.modulator = {EGT | 1, 0xF0, 0x0F, 0, 0, 0x3F};
        v.feedback = 0x00;
        v.carrier = {EGT | VIB | 2, 0xF0, static_cast<uint8_t>(0x00 | d.decay), 0, 0, 0};
        break;
    }
    genmidi_instr_spec_t in{};
    in.flags = 1;  // fixed note
    in.fixed_note = d.note;
    in.voices[0] = v;
    in.name = d.name;
    return in;
}

}  // namespace

std::string SampleGenmidi()
{
    std::vector<genmidi_instr_spec_t> bank;
    for (int program = 0; program < 128; ++program)
    {
        bank.push_back(Melodic(program));
    }
    for (const drum_t &d : drums)
    {
        bank.push_back(Drum(d));
    }
    return GenmidiLump(bank);
}
