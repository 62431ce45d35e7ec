// The OPL music module (music devices 2 and 3): MIDI and MUS songs played
// on the emulated OPL2/OPL3 chip with the instrument bank of the "genmidi"
// lump, in three voice-allocation variants (opl_drv_ver 0, 1 and 2).
// Playback runs in the OPL driver's timer callbacks on the audio thread,
// one MIDI event per callback; every main-thread operation that touches the
// song, the channels or the voices holds the driver lock.
// Depends on: opl (driver and timer callbacks), midifile, mus2mid (MUS
// songs), w_wad and deh_str (the bank), i_sound (settings).
#pragma once

#include <cstdint>

#include "i_sound.h"

extern music_module_t music_opl_module;

// Size of the instrument bank that the "genmidi" lump must hold: an 8-byte
// header, 128 main and 47 percussion instruments of 36 bytes each.
constexpr int GENMIDI_HEADER_SIZE = 8;
constexpr int GENMIDI_NUM_INSTRS = 128;
constexpr int GENMIDI_NUM_PERCUSSION = 47;
constexpr int GENMIDI_INSTR_SIZE = 36;
constexpr int GENMIDI_BANK_SIZE =
    GENMIDI_HEADER_SIZE + (GENMIDI_NUM_INSTRS + GENMIDI_NUM_PERCUSSION) * GENMIDI_INSTR_SIZE;

// Instrument flags.
constexpr uint16_t GENMIDI_FLAG_FIXED = 0x0001;
constexpr uint16_t GENMIDI_FLAG_2VOICE = 0x0004;
