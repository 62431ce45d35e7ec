// MUS to MIDI conversion: turns a MUS song (the games' compact event
// format) into a format-0 standard MIDI file at 70 ticks per beat, for every
// MIDI-capable music module (SDL mixer, FluidSynth, OPL).
// Depends on: memio (the input and output streams).
#pragma once

#include "memio.h"

// Reads a MUS song from musinput (positioned anywhere; the header is read
// from its current position) and appends the MIDI file to midioutput.
// Returns 0 on success and 1 on failure; on failure the output holds a
// partial file that the caller discards.
//
// Each MIDI channel's last note velocity is remembered across conversions,
// as the classic converter did, so a song's first notes without a velocity
// take the one the previous song left on that channel.
int mus2mid(memfile_t *musinput, memfile_t *midioutput);

// Resets the remembered velocities to 127 (program start). For tests that
// need byte-exact output independent of earlier conversions.
void MUS_ResetVelocities();
