// The OPL3 emulator: register decoding, the envelope and phase generators,
// operator output, channel connections, rhythm mode, the mixing of outputs
// A to D, the buffered register writes and the resampling to the output
// rate. See opl3.h.
// Depends on: opl3_tables.

#include "opl3.h"

#include <cstring>
#include <initializer_list>

#include "opl3_tables.h"

// Register writes are decoded once into ready-made values (phase steps, envelope rates, level
// offsets) and into pointers that wire operators to their modulators and mixers, so that the
// per-sample code mostly reads. OPL3_NativeSample steps the 36 operators, mixes, advances the
// tremolo, vibrato and envelope clocks, and then applies the queued writes that are due.
// OPL3_GenerateStream calls it as often as the output rate needs and interpolates between the last
// two samples. The state holds pointers into itself, so OPL3_ResetForRate must run first, and a
// byte copy of it would still point at the original.
opl3_state_t opl_chip;

// ---- Small helpers ----

static int16_t Clamp16(int32_t v)
{
    if (v > 32767)
    {
        return 32767;
    }
    if (v < -32768)
    {
        return -32768;
    }
    return static_cast<int16_t>(v);
}

// Gives operators without tremolo a byte that stays zero, so EnvelopeCalc can add *trem without a
// branch.
static const uint8_t *ZeroByte(opl3_state_t *chip)
{
    return reinterpret_cast<const uint8_t *>(&chip->zero);
}

// ---- Register-derived values ----

static void EnvelopeUpdateKSL(opl3_op_t *op)
{
    const opl3_ch_t *ch = op->channel;
    // The 10-bit fnum gives a table index of 0 to 15, and each octave below block 8 takes off 32.
    // A table value of 40 at block 6 gives 160 - 64 = 96; low notes would go negative and are held
    // at 0.
    int32_t k = 4 * opl3_kslrom[ch->fnum >> 6] - 32 * (8 - ch->block);
    if (k < 0)
    {
        k = 0;
    }
    op->ksl_att = static_cast<uint8_t>(k);
    op->level_offset = static_cast<uint16_t>((k >> opl3_kslshift[op->ksl]) + 4 * op->tl);
}

// Combines each 4-bit phase rate with the key scaling. The largest case is 4 * 15 + 15 = 75, whose
// upper part 18 is capped at 15 while the lower part stays 3. A rate of 0 can still get a nonzero
// rate_hi here, so EnvelopeCalc tests phase_rate itself.
static void EnvelopeUpdateRate(opl3_op_t *op)
{
    const uint8_t ksv = op->channel->ksv;
    op->ks_rate = op->ksr ? ksv : static_cast<uint8_t>(ksv >> 2);
    for (int p = 0; p < 4; ++p)
    {
        const uint32_t v = op->ks_rate + 4u * op->phase_rate[p];
        const uint32_t hi = v >> 2;
        op->rate_hi[p] = static_cast<uint8_t>(hi >= 16 ? 15 : hi);
        op->rate_lo[p] = static_cast<uint8_t>(v & 3);
    }
}

// One cycle is 2^19 phase units: a 10-bit position above 9 fraction bits. With fnum 512, block 4
// and a table factor of 2 the step is 4096, so a cycle takes 128 native samples, about 388 Hz.
static uint32_t PhaseStep(uint32_t fnum, uint32_t block, uint32_t mult)
{
    return (((fnum << block) >> 1) * opl3_mt[mult]) >> 1;
}

// Must run again whenever fnum, block, mult or the chip's vib_shift changes, because OperatorStep
// only picks from the steps stored here.
static void PhaseUpdateInc(opl3_op_t *op)
{
    const opl3_ch_t *ch = op->channel;
    const uint32_t f = ch->fnum;
    // The vibrato depth follows the top three bits of fnum. For fnum 896 r is 7: with shift 0 the
    // swing is 7 and 3, with shift 1 it is 3 and 1. Since r is at most fnum / 128, the
    // subtractions below cannot go under zero.
    const uint32_t r = (f >> 7) & 7;
    const uint32_t shift = op->chip->vib_shift;
    const uint32_t full = r >> shift;
    const uint32_t half = (r >> 1) >> shift;
    const uint32_t b = ch->block;
    op->phase_step = PhaseStep(f, b, op->mult);
    const uint32_t freqs[8] = {f, f + half, f + full, f + half, f, f - half, f - full, f - half};
    for (int i = 0; i < 8; ++i)
    {
        op->vib_steps[i] = PhaseStep(freqs[i], b, op->mult);
    }
}

// ---- Connections ----

// Left and right sources of one channel's outputs: the chip mixes the left
// side before operators 15..35 and the right side before 33..35 have
// produced this sample, so those are read one sample late.
static void SetSources(opl3_ch_t *ch)
{
    for (int i = 0; i < 4; ++i)
    {
        const opl3_op_t *op = ch->out_ops[i];
        if (op == nullptr)
        {
            // An empty slot points at the constant zero, so the sources can be read without a null
            // test.
            ch->left[i] = ch->right[i] = &ch->chip->zero;
            continue;
        }
        // OperatorStep copies out to prout before it computes the new value, so after the operator
        // loop prout is the previous sample's output.
        ch->left[i] = op->op_num <= 14 ? &op->out : &op->prout;
        ch->right[i] = op->op_num <= 32 ? &op->out : &op->prout;
    }
}

// Changes only the operator list. The left and right pointers stay stale until SetSources runs,
// which ChannelSetupAlg does at its end.
static void SetOutputs(opl3_ch_t *ch, opl3_op_t *a, opl3_op_t *b, opl3_op_t *c, uint8_t count)
{
    ch->out_ops[0] = a;
    ch->out_ops[1] = b;
    ch->out_ops[2] = c;
    ch->out_ops[3] = nullptr;
    ch->out_count = count;
}

// Wires modulators and outputs from type and alg. Values 0 and 1 are the two-operator forms, 4 to
// 7 the four-operator forms, which are held by the second channel of the pair, and 8 marks the
// first channel of such a pair.
static void ChannelSetupAlg(opl3_ch_t *ch)
{
    opl3_state_t *chip = ch->chip;
    const int16_t *zero = &chip->zero;

    // The rhythm branch leaves the outputs alone, so WriteRhythm must have filled out_ops before
    // it calls this.
    if (ch->type == CH_RHYTHM)
    {
        if (ch->ch_num == 7 || ch->ch_num == 8)
        {
            ch->ops[0]->mod = zero;
            ch->ops[1]->mod = zero;
        }
        else
        {
            ch->ops[0]->mod = &ch->ops[0]->fbmod;
            ch->ops[1]->mod = (ch->alg & 1) ? zero : &ch->ops[0]->out;
        }
    }
    else if (ch->alg == 8)
    {
        // The first channel of an active pair: its pair's set-up wires it.
    }
    else if (ch->alg & 4)
    {
        // alg 4 to 7 is stored on the second channel, so pair is the first one here. It loses its
        // own outputs, and the sound of all four operators leaves through the second channel and
        // its output enables.
        opl3_ch_t *f = ch->pair;
        SetOutputs(f, nullptr, nullptr, nullptr, 0);
        f->ops[0]->mod = &f->ops[0]->fbmod;
        // With the operators numbered 1 to 4 across the pair, case 0 is the chain 1-2-3-4, case 1
        // is 1-2 plus 3-4, case 2 is 1 plus 2-3-4, and the default is 1 plus 2-3 plus 4.
        switch (ch->alg & 3)
        {
        case 0:
            f->ops[1]->mod = &f->ops[0]->out;
            ch->ops[0]->mod = &f->ops[1]->out;
            ch->ops[1]->mod = &ch->ops[0]->out;
            SetOutputs(ch, ch->ops[1], nullptr, nullptr, 1);
            break;
        case 1:
            f->ops[1]->mod = &f->ops[0]->out;
            ch->ops[0]->mod = zero;
            ch->ops[1]->mod = &ch->ops[0]->out;
            SetOutputs(ch, f->ops[1], ch->ops[1], nullptr, 2);
            break;
        case 2:
            f->ops[1]->mod = zero;
            ch->ops[0]->mod = &f->ops[1]->out;
            ch->ops[1]->mod = &ch->ops[0]->out;
            SetOutputs(ch, f->ops[0], ch->ops[1], nullptr, 2);
            break;
        default:
            f->ops[1]->mod = zero;
            ch->ops[0]->mod = &f->ops[1]->out;
            ch->ops[1]->mod = zero;
            SetOutputs(ch, f->ops[0], ch->ops[0], ch->ops[1], 3);
            break;
        }
    }
    else
    {
        ch->ops[0]->mod = &ch->ops[0]->fbmod;
        if (ch->alg & 1)
        {
            ch->ops[1]->mod = zero;
            SetOutputs(ch, ch->ops[0], ch->ops[1], nullptr, 2);
        }
        else
        {
            ch->ops[1]->mod = &ch->ops[0]->out;
            SetOutputs(ch, ch->ops[1], nullptr, nullptr, 1);
        }
    }

    SetSources(ch);
    // The four-operator branch also changed the partner's output list, so its pointers need the
    // same refresh. Channels 6 to 8 of each array have no partner.
    if (ch->pair != nullptr)
    {
        SetSources(ch->pair);
    }
    chip->lists_changed = 1;
}

// ---- Register writes ----

static void UpdateChannelOperators(opl3_ch_t *ch)
{
    for (opl3_op_t *op : ch->ops)
    {
        EnvelopeUpdateKSL(op);
        EnvelopeUpdateRate(op);
        PhaseUpdateInc(op);
    }
}

// The note key and the drum key are separate bits, and the envelope only asks whether key is
// nonzero, so releasing one does not cut a note the other still holds.
static void SetKey(opl3_op_t *op, uint8_t bit, bool on)
{
    if (on)
    {
        op->key |= bit;
    }
    else
    {
        op->key &= static_cast<uint8_t>(~bit);
    }
}

static void WriteFrequency(opl3_state_t *chip, opl3_ch_t *ch, bool high, uint8_t v)
{
    // In an active pair the second channel takes its pitch and key from the first, so its own
    // frequency writes are dropped.
    if (chip->opl3_mode && ch->type == CH_4OP_SECOND)
    {
        return;
    }
    if (high)
    {
        ch->fnum = static_cast<uint16_t>((ch->fnum & 0xFF) | ((v & 3) << 8));
        ch->block = (v >> 2) & 7;
    }
    else
    {
        ch->fnum = static_cast<uint16_t>((ch->fnum & 0x300) | v);
    }
    // Key scale value 0 to 15: twice the block plus bit 9 of fnum, or bit 8 when nts is set. Block
    // 4 with fnum 0x200 and nts 0 gives 9. A change of nts reaches a channel only with its next
    // frequency write.
    ch->ksv = static_cast<uint8_t>((ch->block << 1) + ((ch->fnum >> (9 - chip->nts)) & 1));
    UpdateChannelOperators(ch);

    const bool pair = chip->opl3_mode && ch->type == CH_4OP_FIRST;
    if (pair)
    {
        opl3_ch_t *p = ch->pair;
        p->fnum = ch->fnum;
        p->ksv = ch->ksv;
        if (high)
        {
            p->block = ch->block;
        }
        UpdateChannelOperators(p);
    }

    if (high)
    {
        // Writing key-on again for a held note does not restart it, since EnvelopeCalc restarts
        // only from the release phase.
        const bool on = (v & 0x20) != 0;
        SetKey(ch->ops[0], 1, on);
        SetKey(ch->ops[1], 1, on);
        if (pair)
        {
            SetKey(ch->pair->ops[0], 1, on);
            SetKey(ch->pair->ops[1], 1, on);
        }
    }
}

static void WriteRhythm(opl3_state_t *chip, uint8_t v)
{
    // The tremolo triangle peaks at 105, so a shift of 2 gives a depth of 26 and a shift of 4
    // gives 6.
    const uint8_t trem_shift = (v & 0x80) ? 2 : 4;
    if (trem_shift != chip->trem_shift)
    {
        chip->trem_shift = trem_shift;
        chip->trem_changed = 1;
    }
    const uint8_t vib_shift = (v & 0x40) ? 0 : 1;
    if (vib_shift != chip->vib_shift)
    {
        chip->vib_shift = vib_shift;
        // The vibrato steps are precomputed with the old depth, so every operator needs them
        // again.
        for (opl3_op_t &op : chip->ops)
        {
            PhaseUpdateInc(&op);
        }
    }
    chip->rhythm = v & 0x3F;

    opl3_ch_t *ch6 = &chip->channels[6];
    opl3_ch_t *ch7 = &chip->channels[7];
    opl3_ch_t *ch8 = &chip->channels[8];
    if (v & 0x20)
    {
        // Every drum is summed twice.
        SetOutputs(ch6, ch6->ops[1], ch6->ops[1], nullptr, 2);
        for (opl3_ch_t *ch : {ch7, ch8})
        {
            ch->out_ops[0] = ch->out_ops[1] = ch->ops[0];
            ch->out_ops[2] = ch->out_ops[3] = ch->ops[1];
            ch->out_count = 4;
        }
        for (opl3_ch_t *ch : {ch6, ch7, ch8})
        {
            // The type has to be set before the set-up call, which branches on it.
            ch->type = CH_RHYTHM;
            ChannelSetupAlg(ch);
        }
        // Bit 0x10 keys both operators of the bass drum. The others key one operator each: snare
        // 16, tom-tom 14, cymbal 17 and hi-hat 13.
        SetKey(&chip->ops[12], 2, v & 0x10);
        SetKey(&chip->ops[15], 2, v & 0x10);
        SetKey(&chip->ops[16], 2, v & 0x08);
        SetKey(&chip->ops[14], 2, v & 0x04);
        SetKey(&chip->ops[17], 2, v & 0x02);
        SetKey(&chip->ops[13], 2, v & 0x01);
    }
    else
    {
        // This also runs when rhythm mode was already off. Only the drum key bit is cleared, so
        // notes keyed through 0xB0 go on sounding.
        for (opl3_ch_t *ch : {ch6, ch7, ch8})
        {
            ch->type = CH_2OP;
            ChannelSetupAlg(ch);
            SetKey(ch->ops[0], 2, false);
            SetKey(ch->ops[1], 2, false);
        }
    }
}

static void WriteConnection(opl3_state_t *chip, opl3_ch_t *ch, uint8_t v)
{
    ch->fb = (v >> 1) & 7;
    ch->con = v & 1;
    ch->alg = ch->con;
    if (chip->opl3_mode && ch->type == CH_4OP_FIRST)
    {
        // Either half of the pair may be written, and both paths build the same number from the
        // first channel's con times 2 plus the second's. First 1 and second 0 give 4 + 2 + 0 = 6.
        ch->pair->alg = static_cast<uint8_t>(4 + 2 * ch->con + ch->pair->con);
        ch->alg = 8;
        ChannelSetupAlg(ch->pair);
    }
    else if (chip->opl3_mode && ch->type == CH_4OP_SECOND)
    {
        ch->alg = static_cast<uint8_t>(4 + 2 * ch->pair->con + ch->con);
        ch->pair->alg = 8;
        ChannelSetupAlg(ch);
    }
    else
    {
        ChannelSetupAlg(ch);
    }

    // The enables are full masks, to be ANDed with the channel sum. Outside OPL3 mode the upper
    // bits are ignored and the channel goes to both A and B. ChannelSetupAlg has already asked for
    // new mixing lists, which are built at the next sample and so see these values.
    if (chip->opl3_mode)
    {
        ch->cha = (v & 0x10) ? 0xFFFF : 0;
        ch->chb = (v & 0x20) ? 0xFFFF : 0;
        ch->chc = (v & 0x40) ? 0xFFFF : 0;
        ch->chd = (v & 0x80) ? 0xFFFF : 0;
    }
    else
    {
        ch->cha = ch->chb = 0xFFFF;
        ch->chc = ch->chd = 0;
    }
}

static void WriteFourOp(opl3_state_t *chip, uint8_t v)
{
    // First channels of the six possible pairs; the partner is three channels higher, as set in
    // OPL3_ResetForRate.
    static constexpr uint8_t first[6] = {0, 1, 2, 9, 10, 11};
    for (int bit = 0; bit < 6; ++bit)
    {
        opl3_ch_t *ch = &chip->channels[first[bit]];
        opl3_ch_t *pair = ch->pair;
        if (v & (1 << bit))
        {
            ch->type = CH_4OP_FIRST;
            pair->type = CH_4OP_SECOND;
            ch->alg = ch->con;
            if (chip->opl3_mode)
            {
                pair->alg = static_cast<uint8_t>(4 + 2 * ch->con + pair->con);
                ch->alg = 8;
                ChannelSetupAlg(pair);
            }
            else
            {
                ChannelSetupAlg(ch);
            }
        }
        else
        {
            ch->type = CH_2OP;
            pair->type = CH_2OP;
            ch->alg = ch->con;
            pair->alg = pair->con;
            ChannelSetupAlg(ch);
            ChannelSetupAlg(pair);
        }
    }
}

static void WriteOperator(opl3_state_t *chip, opl3_op_t *op, uint8_t group, uint8_t v)
{
    switch (group)
    {
    case 0x20:
        op->trem = (v & 0x80) ? &chip->tremolo : ZeroByte(chip);
        op->vib = (v >> 6) & 1;
        op->egt = (v >> 5) & 1;
        // With egt set the sustain rate is 0 and the level holds until key-off; otherwise it goes
        // on falling at the release rate. The 0x80 group repeats this because either register can
        // change the result.
        op->phase_rate[EG_SUSTAIN] = op->egt ? 0 : op->rr;
        op->ksr = (v >> 4) & 1;
        op->mult = v & 0x0F;
        EnvelopeUpdateRate(op);
        PhaseUpdateInc(op);
        break;
    case 0x40:
        op->ksl = (v >> 6) & 3;
        op->tl = v & 0x3F;
        EnvelopeUpdateKSL(op);
        break;
    case 0x60:
        op->ar = (v >> 4) & 0x0F;
        op->dr = v & 0x0F;
        op->phase_rate[EG_ATTACK] = op->ar;
        op->phase_rate[EG_DECAY] = op->dr;
        EnvelopeUpdateRate(op);
        break;
    case 0x80:
        op->sl = (v >> 4) & 0x0F;
        // The decay phase compares sl with level >> 4, which runs from 0 to 31. Storing 15 as 31
        // makes the decay run down to the last 16 attenuation steps instead of stopping near the
        // middle.
        if (op->sl == 0x0F)
        {
            op->sl = 0x1F;
        }
        op->rr = v & 0x0F;
        op->phase_rate[EG_SUSTAIN] = op->egt ? 0 : op->rr;
        op->phase_rate[EG_RELEASE] = op->rr;
        EnvelopeUpdateRate(op);
        break;
    default:  // 0xE0
        op->waveform = chip->opl3_mode ? (v & 7) : (v & 3);
        break;
    }
}

void OPL3_WriteReg(opl3_state_t *chip, uint16_t reg, uint8_t v)
{
    ++chip->write_counter;
    if (chip->write_counter == 0)
    {
        for (opl3_op_t &op : chip->ops)
        {
            op.idle_mark = 0;
        }
        chip->write_counter = 1;
    }

    const uint32_t array = (reg >> 8) & 1;
    const uint8_t r = reg & 0xFF;
    const uint8_t group = r & 0xE0;

    if (group == 0x20 || group == 0x40 || group == 0x60 || group == 0x80 || group == 0xE0)
    {
        // The table is negative for offsets that belong to no operator, and such writes are
        // ignored. Register 0x143 has array 1, group 0x40 and offset 3, so it sets the level of
        // the operator 18 above the table's slot.
        const int8_t slot = opl3_ad_slot[r & 0x1F];
        if (slot >= 0)
        {
            WriteOperator(chip, &chip->ops[slot + 18 * array], group, v);
        }
        return;
    }

    const uint32_t low = r & 0x0F;
    switch (r & 0xF0)
    {
    case 0x00:
        if (array == 0 && r == 0x08)
        {
            chip->nts = (v >> 6) & 1;
        }
        else if (array == 1 && r == 0x04)
        {
            WriteFourOp(chip, v);
        }
        else if (array == 1 && r == 0x05)
        {
            // Only the flag changes. Connections, output enables and waveforms keep their present
            // form until their own registers are written again.
            chip->opl3_mode = v & 1;
        }
        break;
    case 0xA0:
        if (low <= 8)
        {
            WriteFrequency(chip, &chip->channels[low + 9 * array], false, v);
        }
        break;
    case 0xB0:
        if (low <= 8)
        {
            WriteFrequency(chip, &chip->channels[low + 9 * array], true, v);
        }
        else if (low == 0x0D && array == 0)
        {
            WriteRhythm(chip, v);
        }
        break;
    case 0xC0:
        if (low <= 8)
        {
            WriteConnection(chip, &chip->channels[low + 9 * array], v);
        }
        break;
    default:
        break;
    }
}

// ---- Envelope ----

static void EnvelopeCalc(opl3_op_t *op)
{
    opl3_state_t *chip = op->chip;
    // Uses the level from before this step, so a change made below is heard one sample later. The
    // sum may pass 0x1FF; OperatorStep limits the total attenuation.
    op->eg_out = static_cast<uint16_t>(op->eg_level + op->level_offset + *op->trem);

    // A key-off followed by a key-on restarts the note only if a sample ran between them, because
    // the move to release happens at the end of this function.
    const bool restart = op->key != 0 && op->eg_phase == EG_RELEASE;
    const int p = restart ? int{EG_ATTACK} : int{op->eg_phase};
    const uint8_t rate = op->phase_rate[p];
    const uint8_t hi = op->rate_hi[p];
    const uint8_t lo = op->rate_lo[p];
    op->pg_reset = restart ? 1 : 0;

    uint32_t shift = 0;
    // A rate of 0 freezes the level, whatever the key scaling added.
    if (rate != 0)
    {
        if (hi < 12)
        {
            if (chip->eg_state != 0)
            {
                // Slow rates step when the timer's trailing zeros match. For hi 4, 1024 timer
                // ticks hold 4 matches of case 12, 2 of case 13 and 1 of case 14, so lo 0, 1, 2
                // and 3 give 4, 5, 6 and 7 steps.
                switch (hi + chip->eg_add)
                {
                case 12:
                    shift = 1;
                    break;
                case 13:
                    shift = (lo >> 1) & 1;
                    break;
                case 14:
                    shift = lo & 1;
                    break;
                default:
                    break;
                }
            }
        }
        else
        {
            // Fast rates can step on every sample, with the table choosing when the shift is one
            // larger. The shift is capped at 3, and a shift of 0 becomes a step on every second
            // sample through eg_state.
            shift = (hi & 3) + opl3_eg_incstep[lo][chip->eg_timer_lo];
            if (shift >= 4)
            {
                shift = 3;
            }
            if (shift == 0)
            {
                shift = chip->eg_state;
            }
        }
    }

    const int32_t level = op->eg_level;
    // At the top attack rate the level jumps to loudest in the restart step itself, so the attack
    // phase below has no step for hi 15.
    int32_t next = (restart && hi == 15) ? 0 : level;
    // Levels 504 to 511 count as silent and snap to 511. As a linear step adds at most 4, a level
    // below 504 cannot run past the 9 bits.
    const bool off = (level & 0x1F8) == 0x1F8;

    switch (op->eg_phase)
    {
    case EG_ATTACK:
        if (level == 0)
        {
            op->eg_phase = EG_DECAY;
        }
        else if (op->key != 0 && shift > 0 && hi != 15)
        {
            // The step is proportional to the level, which gives the curved attack. From 511 with
            // shift 1 it is -512 >> 3 = -64, giving 447. Rounding goes downwards, so level 1 still
            // moves by -1 and zero is reached exactly.
            next += (~level) >> (4 - shift);
        }
        break;
    case EG_DECAY:
        // Equality is enough on the way down, because steps of at most 4 cannot jump a band of 16.
        // A level already past sl when it is set does not match and decays on to silence.
        if ((level >> 4) == op->sl)
        {
            op->eg_phase = EG_SUSTAIN;
        }
        else if (!off && !restart && shift > 0)
        {
            next += 1 << (shift - 1);
        }
        if (off && !restart)
        {
            next = 0x1FF;
        }
        break;
    default:  // sustain and release
        if (!off && !restart && shift > 0)
        {
            next += 1 << (shift - 1);
        }
        if (off && !restart)
        {
            next = 0x1FF;
        }
        break;
    }
    op->eg_level = static_cast<uint16_t>(next & 0x1FF);

    if (restart)
    {
        op->eg_phase = EG_ATTACK;
    }
    // Comes last so that a released key overrides any phase change made above.
    if (op->key == 0)
    {
        op->eg_phase = EG_RELEASE;
    }
}

// ---- Operators ----

static void RhythmPhases(opl3_state_t *chip, opl3_op_t *op)
{
    const uint32_t n = op->op_num;
    // Operator 13 runs before 17, so it mixes its own fresh phase bits with the cymbal bits of the
    // previous sample.
    if (n == 13)
    {
        chip->hh_bit2 = (op->pg_out >> 2) & 1;
        chip->hh_bit3 = (op->pg_out >> 3) & 1;
        chip->hh_bit7 = (op->pg_out >> 7) & 1;
        chip->hh_bit8 = (op->pg_out >> 8) & 1;
    }
    if (!(chip->rhythm & 0x20) || (n != 13 && n != 16 && n != 17))
    {
        return;
    }
    if (n == 17)
    {
        chip->tc_bit3 = (op->pg_out >> 3) & 1;
        chip->tc_bit5 = (op->pg_out >> 5) & 1;
    }
    // One bit drawn from both phases; it selects the half of the wave for the hi-hat and the
    // cymbal. With x 1 and noise 0 the hi-hat phase is 0x2D0, with x 1 and noise 1 it is 0x234.
    const uint32_t x = (chip->hh_bit2 ^ chip->hh_bit7) | (chip->hh_bit3 ^ chip->tc_bit5) |
                       (chip->tc_bit3 ^ chip->tc_bit5);
    switch (n)
    {
    case 13:
        op->pg_out = static_cast<uint16_t>((x << 9) + (x != chip->hh_noise ? 0xD0 : 0x34));
        break;
    case 16:
        op->pg_out = static_cast<uint16_t>((chip->hh_bit8 << 9) +
                                           ((chip->hh_bit8 ^ chip->sd_noise) << 8));
        break;
    default:
        op->pg_out = static_cast<uint16_t>((x << 9) + 0x80);
        break;
    }
}

static void OperatorStep(opl3_state_t *chip, opl3_op_t *op)
{
    const uint8_t fb = op->channel->fb;
    if (fb != 0)
    {
        // At this point prout is still the output from two samples ago and out the last one, so
        // the feedback comes from their sum. With both at 4000 and fb 7 the result is 8000 >> 2 =
        // 2000. This must stay ahead of the copy to prout.
        op->fbmod = static_cast<int16_t>((static_cast<int32_t>(op->prout) + op->out) >> (9 - fb));
    }
    else
    {
        op->fbmod = 0;
    }
    op->prout = op->out;

    EnvelopeCalc(op);

    op->pg_out = static_cast<uint16_t>(op->phase >> 9);
    const uint32_t step = op->vib ? op->vib_steps[chip->vib_pos] : op->phase_step;
    // pg_out was taken first, so a restarting note still plays the old phase for this one sample.
    // The 32-bit wrap is harmless, as 2^32 is a whole number of cycles.
    op->phase = (op->pg_reset ? 0 : op->phase) + step;

    // Must come after pg_out is set and before the wave lookup, because it replaces pg_out for the
    // drum operators.
    RhythmPhases(chip, op);

    // The mask wraps in both directions: phase 0x010 with modulation -0x20 reads entry 0x3F0.
    const uint32_t i = static_cast<uint32_t>(op->pg_out + *op->mod) & 0x3FF;
    const uint16_t v = opl3_logsin[op->waveform][i];
    // Levels are logarithmic, so attenuation is added instead of multiplied. Each 256 units halve
    // the output, which makes 32 envelope units one halving. The cap keeps the shift below at 31
    // or less.
    uint32_t level = (v & 0x7FFFu) + 8u * op->eg_out;
    if (level > 0x1FFF)
    {
        level = 0x1FFF;
    }
    int32_t out = opl3_exprom[level & 0xFF] >> (level >> 8);
    if (v & 0x8000)
    {
        // The negative half is a bitwise complement, not a negation, so a fully attenuated
        // operator gives -1 there and not 0.
        out = ~out;
    }
    op->out = static_cast<int16_t>(out);
}

// ---- Native sample ----

static void RebuildLists(opl3_state_t *chip)
{
    chip->left_count = chip->right_count = 0;
    for (opl3_ch_t &ch : chip->channels)
    {
        // The first channel of an active four-operator pair has no outputs and drops out here.
        if (ch.out_count == 0)
        {
            continue;
        }
        if (ch.cha || ch.chc)
        {
            chip->left_list[chip->left_count++] = &ch;
        }
        if (ch.chb || ch.chd)
        {
            chip->right_list[chip->right_count++] = &ch;
        }
    }
}

// The sum wraps at 16 bits, and is kept unsigned so that the wrap is well defined. Clamping
// applies only to the totals over all channels.
static int16_t SumSources(const int16_t *const *sources, uint32_t count)
{
    uint16_t acc = 0;
    for (uint32_t i = 0; i < count; ++i)
    {
        acc = static_cast<uint16_t>(acc + static_cast<uint16_t>(*sources[i]));
    }
    return static_cast<int16_t>(acc);
}

static void MixLeft(opl3_state_t *chip)
{
    int32_t a = 0;
    int32_t c = 0;
    for (uint32_t i = 0; i < chip->left_count; ++i)
    {
        const opl3_ch_t *ch = chip->left_list[i];
        const uint16_t acc = static_cast<uint16_t>(SumSources(ch->left, ch->out_count));
        a += static_cast<int16_t>(acc & ch->cha);
        c += static_cast<int16_t>(acc & ch->chc);
    }
    chip->mix[0] = a;
    chip->mix[2] = c;
    chip->samples[0] = Clamp16(a);
    chip->samples[2] = Clamp16(c);
}

static void MixRight(opl3_state_t *chip)
{
    int32_t b = 0;
    int32_t d = 0;
    for (uint32_t i = 0; i < chip->right_count; ++i)
    {
        const opl3_ch_t *ch = chip->right_list[i];
        const uint16_t acc = static_cast<uint16_t>(SumSources(ch->right, ch->out_count));
        b += static_cast<int16_t>(acc & ch->chb);
        d += static_cast<int16_t>(acc & ch->chd);
    }
    // The right sums are only stored; the next OPL3_NativeSample clamps them into samples, so the
    // right side comes out one sample after the left.
    chip->mix[1] = b;
    chip->mix[3] = d;
}

void OPL3_NativeSample(opl3_state_t *chip)
{
    // The interpolation needs the previous sample, so it is saved before anything overwrites it.
    memcpy(chip->old_samples, chip->samples, sizeof(chip->samples));
    chip->samples[1] = Clamp16(chip->mix[1]);
    chip->samples[3] = Clamp16(chip->mix[3]);

    if (chip->lists_changed)
    {
        RebuildLists(chip);
        chip->lists_changed = 0;
    }

    chip->hh_noise = (chip->noise >> 13) & 1;
    chip->sd_noise = (chip->noise >> 16) & 1;
    uint32_t n = chip->noise;
    // A 23-bit shift register moves one place per operator. Bits 13 and 16 were read beforehand
    // because they are what would reach bit 0 after 13 and 16 shifts. A value of zero would stay
    // zero, hence the seed of 1 at reset.
    for (int i = 0; i < 36; ++i)
    {
        const uint32_t b = (n ^ (n >> 14)) & 1;
        n = (n >> 1) | (b << 22);
    }
    chip->noise = n;

    // Modulators run before the operators they feed, including across a pair, whose second channel
    // has the higher index. Modulation therefore uses outputs of the same sample.
    for (opl3_ch_t &ch : chip->channels)
    {
        OperatorStep(chip, ch.ops[0]);
        OperatorStep(chip, ch.ops[1]);
    }

    MixLeft(chip);

    bool trem_moved = false;
    // A step every 64 samples over 210 positions makes a tremolo cycle of 13440 samples, about 3.7
    // Hz.
    if ((chip->lfo_timer & 63) == 63)
    {
        chip->trem_pos = static_cast<uint8_t>((chip->trem_pos + 1) % 210);
        trem_moved = true;
    }
    if (trem_moved || chip->trem_changed)
    {
        const uint32_t pos = chip->trem_pos;
        chip->tremolo = static_cast<uint8_t>((pos < 105 ? pos : 210 - pos) >> chip->trem_shift);
        chip->trem_changed = 0;
    }

    // Eight positions of 1024 samples each make a vibrato cycle of about 6.1 Hz.
    if ((chip->lfo_timer & 1023) == 1023)
    {
        chip->vib_pos = (chip->vib_pos + 1) & 7;
    }
    ++chip->lfo_timer;

    if (chip->eg_state)
    {
        const uint64_t low = chip->eg_timer & 0x1FFF;
        // Stores the trailing zeros plus one for the slow envelope rates: timer 8 gives 4. Zero is
        // handled apart because the builtin is undefined for it.
        chip->eg_add = low == 0 ? 0 : static_cast<uint8_t>(1 + __builtin_ctzll(low));
        chip->eg_timer_lo = static_cast<uint8_t>(chip->eg_timer & 3);
    }
    if (chip->eg_carry || chip->eg_state)
    {
        constexpr uint64_t timer_max = (uint64_t{1} << 36) - 1;
        if (chip->eg_timer == timer_max)
        {
            chip->eg_timer = 0;
            chip->eg_carry = 1;
        }
        else
        {
            ++chip->eg_timer;
            chip->eg_carry = 0;
        }
    }
    // Toggles every sample, so the envelope timer normally advances on every second one.
    chip->eg_state ^= 1;

    MixRight(chip);

    for (;;)
    {
        opl3_write_t &w = chip->writebuf[chip->write_rd];
        // Write times never decrease along the ring, so the first slot that is empty or not yet
        // due ends the search. Writes applied here are heard from the next sample on.
        if (w.time > chip->write_clock || !(w.reg & 0x200))
        {
            break;
        }
        w.reg &= 0x1FF;
        OPL3_WriteReg(chip, w.reg, w.value);
        chip->write_rd = (chip->write_rd + 1) % OPL3_WRITEBUF_SIZE;
    }
    ++chip->write_clock;
}

// ---- Public operations ----

void OPL3_ResetForRate(opl3_state_t *chip, uint32_t rate)
{
    memset(chip, 0, sizeof(*chip));
    for (int k = 0; k < 36; ++k)
    {
        opl3_op_t *op = &chip->ops[k];
        op->chip = chip;
        op->mod = &chip->zero;
        op->trem = ZeroByte(chip);
        op->eg_level = 0x1FF;
        op->eg_out = 0x1FF;
        op->eg_phase = EG_RELEASE;
        op->op_num = static_cast<uint8_t>(k);
    }
    for (int n = 0; n < 18; ++n)
    {
        opl3_ch_t *ch = &chip->channels[n];
        ch->ops[0] = &chip->ops[opl3_ch_slot[n]];
        ch->ops[1] = &chip->ops[opl3_ch_slot[n] + 3];
        ch->ops[0]->channel = ch;
        ch->ops[1]->channel = ch;
        const int local = n % 9;
        if (local < 3)
        {
            ch->pair = &chip->channels[n + 3];
        }
        else if (local < 6)
        {
            ch->pair = &chip->channels[n - 3];
        }
        ch->chip = chip;
        ch->ch_num = static_cast<uint8_t>(n);
        ch->type = CH_2OP;
        ch->cha = ch->chb = 0xFFFF;
    }
    // A second loop is needed because the set-up also touches the partner channel, whose chip
    // pointer must already be set.
    for (opl3_ch_t &ch : chip->channels)
    {
        ChannelSetupAlg(&ch);
    }
    chip->lists_changed = 1;
    chip->trem_shift = 4;
    chip->vib_shift = 1;
    chip->write_counter = 1;
    chip->noise = 1;
    // Output rate over native rate in 1/1024 units: 44100 Hz gives 908, and 49716 Hz gives 1024.
    chip->rate_ratio = static_cast<int32_t>((static_cast<uint64_t>(rate) * 1024) / OPL3_NATIVE_RATE);
}

void OPL3_BufferWrite(opl3_state_t *chip, uint16_t reg, uint8_t value)
{
    opl3_write_t &w = chip->writebuf[chip->write_wr];
    if (w.reg & 0x200)
    {
        // The ring is full: apply the oldest write now rather than lose it.
        OPL3_WriteReg(chip, w.reg & 0x1FF, w.value);
        chip->write_rd = (chip->write_wr + 1) % OPL3_WRITEBUF_SIZE;
        // Moves the clock up to the time of the write just forced out, so the writes still queued
        // keep their spacing.
        chip->write_clock = w.time;
    }
    w.reg = static_cast<uint16_t>(reg | 0x200);
    w.value = value;
    // With the last write at 100, a clock of 50 gives time 102, while a clock of 500 gives 500, so
    // a write after a pause is not dated in the past.
    uint64_t time = chip->last_write_time + 2;
    if (time < chip->write_clock)
    {
        time = chip->write_clock;
    }
    w.time = time;
    chip->last_write_time = time;
    chip->write_wr = (chip->write_wr + 1) % OPL3_WRITEBUF_SIZE;
}

void OPL3_GenerateStream(opl3_state_t *chip, int16_t *buffer, uint32_t frames)
{
    const int32_t ratio = chip->rate_ratio;
    if (ratio <= 0)
    {
        // Below 49 Hz no frame ever holds a native sample.
        memset(buffer, 0, sizeof(*buffer) * 2 * frames);
        return;
    }
    for (uint32_t i = 0; i < frames; ++i)
    {
        // Each output frame adds 1024 and each native sample takes off ratio. At 44100 Hz that is
        // 1024 / 908, about 1.13 native samples per frame. The remainder stays in the chip, so the
        // sound does not depend on how a stream is cut into buffers.
        while (chip->sample_cnt >= ratio)
        {
            OPL3_NativeSample(chip);
            chip->sample_cnt -= ratio;
        }
        const int32_t c = chip->sample_cnt;
        // c lies between 0 and ratio - 1 and the two weights add up to ratio, so the result stays
        // between the two samples.
        buffer[2 * i] = static_cast<int16_t>(
            (chip->old_samples[0] * (ratio - c) + chip->samples[0] * c) / ratio);
        buffer[2 * i + 1] = static_cast<int16_t>(
            (chip->old_samples[1] * (ratio - c) + chip->samples[1] * c) / ratio);
        chip->sample_cnt += 1024;
    }
}
