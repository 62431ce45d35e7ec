// The OPL3 emulator's cost on the audio thread: one second of nine-voice
// FM music at 44100 Hz per iteration, the notes changing every eighth of a
// second. The "realtime" counter is the time taken per second of audio (it
// must stay far below 1); OPL3 mode with 18 voices is measured beside it.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "opl3.h"

namespace
{

constexpr uint32_t RATE = 44100;
constexpr uint8_t MOD_OPS[9] = {0x00, 0x01, 0x02, 0x08, 0x09, 0x0A, 0x10, 0x11, 0x12};

opl3_state_t chip;

// Programs voice v (0..17) as a bright FM patch with vibrato and tremolo.
void Program(int v)
{
    const uint16_t array = v < 9 ? 0 : 0x100;
    const uint16_t m = static_cast<uint16_t>(array + MOD_OPS[v % 9]);
    const uint16_t c = static_cast<uint16_t>(m + 3);
    const uint16_t regs[][2] = {
        {static_cast<uint16_t>(0x20 + m), 0xE1}, {static_cast<uint16_t>(0x20 + c), 0x61},
        {static_cast<uint16_t>(0x40 + m), 0x18}, {static_cast<uint16_t>(0x40 + c), 0x04},
        {static_cast<uint16_t>(0x60 + m), 0xF3}, {static_cast<uint16_t>(0x60 + c), 0xF4},
        {static_cast<uint16_t>(0x80 + m), 0x55}, {static_cast<uint16_t>(0x80 + c), 0x26},
        {static_cast<uint16_t>(0xE0 + m), 0x01}, {static_cast<uint16_t>(0xE0 + c), 0x00},
        {static_cast<uint16_t>(0xC0 + array + v % 9), 0x3C},
    };
    for (const auto &r : regs)
    {
        OPL3_WriteReg(&chip, r[0], static_cast<uint8_t>(r[1]));
    }
}

// Keys voice v on with a note that depends on the step.
void Key(int v, int step)
{
    const uint16_t array = v < 9 ? 0 : 0x100;
    const uint32_t fnum = 400 + static_cast<uint32_t>((v * 37 + step * 53) % 500);
    const uint32_t block = 3 + static_cast<uint32_t>(v % 3);
    OPL3_BufferWrite(&chip, static_cast<uint16_t>(0xB0 + array + v % 9),
                     static_cast<uint8_t>((block << 2) | (fnum >> 8)));
    OPL3_BufferWrite(&chip, static_cast<uint16_t>(0xA0 + array + v % 9),
                     static_cast<uint8_t>(fnum & 0xFF));
    OPL3_BufferWrite(&chip, static_cast<uint16_t>(0xB0 + array + v % 9),
                     static_cast<uint8_t>(0x20 | (block << 2) | (fnum >> 8)));
}

void BM_OplOneSecond(benchmark::State &state)
{
    const int voices = static_cast<int>(state.range(0));
    OPL3_ResetForRate(&chip, RATE);
    if (voices > 9)
    {
        OPL3_WriteReg(&chip, 0x105, 1);
    }
    for (int v = 0; v < voices; ++v)
    {
        Program(v);
    }
    std::vector<int16_t> buffer(RATE / 8 * 2);
    int step = 0;
    for (auto _ : state)
    {
        for (int part = 0; part < 8; ++part, ++step)
        {
            for (int v = 0; v < voices; ++v)
            {
                Key(v, step);
            }
            OPL3_GenerateStream(&chip, buffer.data(), RATE / 8);
        }
        benchmark::DoNotOptimize(buffer.data());
    }
    // Seconds of work per second of audio.
    state.counters["realtime"] =
        benchmark::Counter(1.0, benchmark::Counter::kIsIterationInvariantRate |
                                    benchmark::Counter::kInvert);
}
BENCHMARK(BM_OplOneSecond)->Arg(9)->Arg(18)->Unit(benchmark::kMillisecond);

}  // namespace
