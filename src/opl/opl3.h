// The OPL3 emulator: a software FM synthesis chip computed sample by sample
// at its native rate of 49716 Hz and resampled to the output rate by linear
// interpolation. 36 operators in 18 two-operator channels, four-operator
// pairs, rhythm mode with its noise generator, eight waveforms, tremolo,
// vibrato, the envelope generator with key scaling and the four output
// enables, of which outputs A (left) and B (right) are delivered. Integer
// arithmetic throughout, so the output is the same on every machine.
//
// The chip has no lock of its own: the caller must never let a register
// write (direct or buffered) run while a stream is being generated.
// Depends on: opl3_tables only.
#pragma once

#include <cstdint>

constexpr uint32_t OPL3_NATIVE_RATE = 49716;
constexpr uint32_t OPL3_WRITEBUF_SIZE = 1024;

struct opl3_state_t;
struct opl3_ch_t;

enum opl3_eg_phase_t : uint8_t
{
    EG_ATTACK = 0,
    EG_DECAY = 1,
    EG_SUSTAIN = 2,
    EG_RELEASE = 3,
};

enum opl3_ch_type_t : uint8_t
{
    CH_2OP = 0,
    CH_4OP_FIRST = 1,
    CH_4OP_SECOND = 2,
    CH_RHYTHM = 3,
};

struct opl3_op_t
{
    opl3_ch_t *channel;
    opl3_state_t *chip;
    const int16_t *mod;   // phase-modulation source
    const uint8_t *trem;  // the chip's tremolo value, or a zero byte
    uint32_t pg_reset;    // 1 in the step where the envelope restarts
    uint32_t phase;       // bits 9 and up are the phase
    uint32_t phase_step;  // per native sample, without vibrato
    uint32_t idle_mark;
    int16_t out;
    int16_t fbmod;  // feedback value
    int16_t prout;  // output of the sample before
    uint16_t eg_level;  // 9-bit attenuation, 0 loudest
    uint16_t eg_out;
    uint16_t level_offset;  // 4 x TL + scaled key-scale attenuation
    uint16_t pg_out;
    uint8_t key;  // bit 0 from register 0xB0, bit 1 from the rhythm register
    uint8_t eg_phase;
    uint8_t vib;
    uint8_t mult;
    uint8_t waveform;
    uint8_t op_num;
    uint8_t ksl_att;
    uint8_t ks_rate;
    uint8_t egt;
    uint8_t ksr;
    uint8_t ksl;
    uint8_t tl;
    uint8_t ar;
    uint8_t dr;
    uint8_t sl;  // 15 is stored as 31
    uint8_t rr;
    uint8_t phase_rate[4];  // by envelope phase
    uint8_t rate_hi[4];
    uint8_t rate_lo[4];
    uint32_t vib_steps[8];
};

struct opl3_ch_t
{
    opl3_op_t *ops[2];
    opl3_ch_t *pair;  // the other channel of a four-operator pair, or null
    opl3_state_t *chip;
    opl3_op_t *out_ops[4];  // operators whose outputs are summed; null: none
    const int16_t *left[4];   // the outputs as the left mix reads them
    const int16_t *right[4];  // and as the right mix reads them
    uint8_t out_count;
    uint8_t type;
    uint16_t fnum;
    uint8_t block;
    uint8_t fb;
    uint8_t con;
    uint8_t alg;
    uint8_t ksv;
    uint16_t cha, chb, chc, chd;  // output enables, 0xFFFF or 0
    uint8_t ch_num;
};

struct opl3_write_t
{
    uint64_t time;  // native samples on the write clock
    uint16_t reg;   // bit 0x200: pending
    uint8_t value;
};

struct opl3_state_t
{
    opl3_ch_t channels[18];
    opl3_op_t ops[36];
    uint16_t lfo_timer;
    uint64_t eg_timer;
    uint8_t eg_carry;
    uint8_t eg_state;
    uint8_t eg_add;
    uint8_t eg_timer_lo;
    uint8_t opl3_mode;
    uint8_t nts;
    uint8_t rhythm;
    uint8_t vib_pos;
    uint8_t vib_shift;
    uint8_t tremolo;
    uint8_t trem_pos;
    uint8_t trem_shift;
    uint8_t trem_changed;
    uint32_t write_counter;
    uint32_t noise;
    uint32_t hh_noise;
    uint32_t sd_noise;
    opl3_ch_t *left_list[18];
    opl3_ch_t *right_list[18];
    uint8_t left_count;
    uint8_t right_count;
    uint8_t lists_changed;
    int16_t zero;
    int32_t mix[4];  // sums of outputs A, B, C, D
    uint8_t hh_bit2, hh_bit3, hh_bit7, hh_bit8;
    uint8_t tc_bit3, tc_bit5;
    int32_t rate_ratio;
    int32_t sample_cnt;
    int16_t old_samples[4];
    int16_t samples[4];  // outputs A..D, clamped
    uint64_t write_clock;
    uint32_t write_rd;
    uint32_t write_wr;
    uint64_t last_write_time;
    opl3_write_t writebuf[OPL3_WRITEBUF_SIZE];
};

// The program's one chip.
extern opl3_state_t opl_chip;

// Power-on state for an output rate in Hz (at least 49).
void OPL3_ResetForRate(opl3_state_t *chip, uint32_t rate);
// Applies one register write at once (0x100 and up: the second array).
void OPL3_WriteReg(opl3_state_t *chip, uint16_t reg, uint8_t value);
// Queues a register write two native samples after the previous one.
void OPL3_BufferWrite(opl3_state_t *chip, uint16_t reg, uint8_t value);
// Renders frames stereo frames (left, right, ...) into buffer.
void OPL3_GenerateStream(opl3_state_t *chip, int16_t *buffer, uint32_t frames);
// One native sample, without resampling (the stream runs it as needed).
void OPL3_NativeSample(opl3_state_t *chip);
