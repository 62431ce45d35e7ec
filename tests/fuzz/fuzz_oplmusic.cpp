// Fuzzes the OPL music player with songs from the input. The player runs
// on an OPL driver of this file whose clock advances by itself: register
// writes go to the emulated chip, which is rendered between events, and
// timer callbacks run in due order. The first input byte picks the voice
// allocation variant, looping, and where the song is paused, resumed and
// has its volume changed. The rest is the song, registered as the game
// would: as it stands when bit 6 of the first byte is set, else as the
// events of a MIDI file made around it (two bytes of time division, then
// tracks separated by the byte 0xF5, each closed with an end-of-track
// event), so that the fuzzer works on events rather than on headers. Each input is limited in callbacks and simulated time so that a
// song of zero delays cannot run forever.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "i_oplmusic.h"
#include "i_sound.h"
#include "m_argv.h"
#include "midi_writer.h"
#include "opl.h"
#include "opl3.h"
#include "opl_queue.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

struct clock_driver_t
{
    uint32_t register_num;
    bool timer1;
    bool waited;
    bool starting;
    opl_callback_queue_t queue;
    uint64_t now;
    uint64_t pause_offset;
    bool paused;
    int callbacks_left;
};

clock_driver_t drv;
opl3_state_t chip;

bool Init(uint32_t)
{
    drv = clock_driver_t{};
    drv.starting = true;
    OPL3_ResetForRate(&chip, 44100);
    return true;
}
void Nothing()
{
}
uint32_t Read(opl_port_t port)
{
    if (port == OPL_REGISTER_PORT_OPL3)
    {
        return 0xFF;
    }
    return drv.timer1 && drv.waited ? 0xC0 : 0;
}
void Write(opl_port_t port, uint32_t value)
{
    if (port != OPL_DATA_PORT)
    {
        drv.register_num = (value & 0xFF) | (port == OPL_REGISTER_PORT_OPL3 ? 0x100 : 0);
        return;
    }
    if (drv.register_num == OPL_REG_TIMER_CTRL)
    {
        drv.timer1 = !(value & 0x80) && (value & 1);
        drv.waited = false;
        return;
    }
    OPL3_WriteReg(&chip, static_cast<uint16_t>(drv.register_num), static_cast<uint8_t>(value));
}
void SetCallback(uint64_t us, opl_callback_t callback, void *data)
{
    if (drv.starting)
    {
        drv.waited = true;
        callback(data);
        return;
    }
    OPL_Queue_Push(&drv.queue, callback, data, drv.now - drv.pause_offset + us);
}
void Clear()
{
    OPL_Queue_Clear(&drv.queue);
}
void SetPaused(int paused)
{
    drv.paused = paused != 0;
}
void Adjust(float factor)
{
    OPL_Queue_AdjustCallbacks(&drv.queue, drv.now - drv.pause_offset, factor);
}

const opl_driver_t clock_driver = {"clock", Init,  Nothing,   Read,      Write, SetCallback,
                                   Clear,   Nothing, Nothing, SetPaused, Adjust, nullptr, false};
const opl_driver_t *const drivers[] = {&clock_driver, nullptr};

// Lets up to us microseconds pass, rendering a little audio between events.
void Advance(uint64_t us)
{
    const uint64_t end = drv.now + us;
    int16_t audio[2 * 8];
    while (drv.callbacks_left > 0 && !drv.paused && !OPL_Queue_IsEmpty(&drv.queue) &&
           OPL_Queue_Peek(&drv.queue) + drv.pause_offset <= end)
    {
        drv.now = OPL_Queue_Peek(&drv.queue) + drv.pause_offset;
        opl_callback_t callback;
        void *data;
        OPL_Queue_Pop(&drv.queue, &callback, &data);
        callback(data);
        --drv.callbacks_left;
        if (drv.callbacks_left % 16 == 0)
        {
            OPL3_GenerateStream(&chip, audio, 8);
        }
    }
    if (drv.paused)
    {
        drv.pause_offset += end - drv.now;
    }
    drv.now = end;
    OPL3_GenerateStream(&chip, audio, 8);
}

// A small bank: varied patches, some with two voices or fixed notes.
std::string Bank()
{
    std::vector<genmidi_instr_spec_t> bank(GENMIDI_INSTRUMENTS);
    for (int i = 0; i < GENMIDI_INSTRUMENTS; ++i)
    {
        genmidi_instr_spec_t &in = bank[static_cast<size_t>(i)];
        in.flags = static_cast<uint16_t>((i % 3 == 0 ? 4 : 0) | (i % 5 == 0 ? 1 : 0));
        in.fine_tuning = static_cast<uint8_t>(i * 37);
        in.fixed_note = static_cast<uint8_t>(i);
        for (genmidi_voice_spec_t &v : in.voices)
        {
            v.modulator = {static_cast<uint8_t>(i), 0xF2, 0x54, static_cast<uint8_t>(i & 7),
                           0x40, static_cast<uint8_t>(i & 0x3F)};
            v.carrier = {0x21, static_cast<uint8_t>(0x10 * (i % 16) + 2), 0x45, 0, 0x80, 0};
            v.feedback = static_cast<uint8_t>(i & 0x0F);
            v.base_note_offset = static_cast<int16_t>((i % 7) * 12 - 36);
        }
    }
    return GenmidiLump(bank);
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    const std::string wad_path = FuzzPath("bank.wad");
    FuzzWriteFile(wad_path, WadWriter(true).Add("GENMIDI", Bank()).Build());
    W_AddFile(wad_path.c_str());
    W_GenerateHashTable();
    unlink(wad_path.c_str());
    OPL_SetDriverList(drivers);
    snd_samplerate = 44100;
    snd_dmxoption = const_cast<char *>("-opl3");
    if (!music_opl_module.InitMusic())
    {
        fprintf(stdout, "the OPL music module did not start\n");
        abort();
    }
    drv.starting = false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    opl_drv_ver = control % 3;
    music_opl_module.SetMusicVolume(64);

    std::string song(reinterpret_cast<const char *>(data) + 1, size - 1);
    if (!(control & 0x40) && song.size() >= 2)
    {
        const uint16_t division = static_cast<uint16_t>((static_cast<uint8_t>(song[0]) << 8) |
                                                        static_cast<uint8_t>(song[1]));
        std::vector<MidiTrack> tracks;
        size_t start = 2;
        while (start <= song.size() && tracks.size() < 8)
        {
            size_t end = song.find('\xF5', start);
            if (end == std::string::npos)
            {
                end = song.size();
            }
            tracks.push_back(MidiTrack().Raw(song.substr(start, end - start)).End());
            start = end + 1;
        }
        song = MidiFile(1, division, tracks);
    }
    void *handle = music_opl_module.RegisterSong(song.data(), static_cast<int>(song.size()));
    if (handle != nullptr)
    {
        drv.callbacks_left = 3000;
        music_opl_module.PlaySong(handle, (control & 0x04) != 0);
        for (int step = 0; step < 16 && drv.callbacks_left > 0; ++step)
        {
            Advance(250000);
            if (step == 10 && (control & 0x08))
            {
                music_opl_module.PauseSong();
            }
            if (step == 12 && (control & 0x08))
            {
                music_opl_module.ResumeSong();
            }
            if (step == 15 && (control & 0x10))
            {
                music_opl_module.SetMusicVolume(control >> 5);
            }
        }
        music_opl_module.StopSong();
        music_opl_module.UnRegisterSong(handle);
    }
    return 0;
}
