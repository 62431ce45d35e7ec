// GUS patch configuration: a Timidity configuration that imitates the GUS
// set-up of the DOS releases from the "DMXGUS" lump, for music device 5.
// Depends on: the lump directory and the GUS settings (i_sound.h).
#pragma once

// Writes the configuration to path, which must not exist yet (the file is
// created anew and never through a link). True when the whole file was
// written. Lump lines that cannot be used are reported with the lump's
// name and line number and skipped. Without gus_patch_path it explains
// what is missing and returns false; without either lump it says so and
// returns false.
bool GUS_WriteConfig(const char *path);

// True when the game data holds the instrument map (DMXGUS or DMXGUSC)
// that the GUS music device needs.
bool GUS_HasInstrumentMap();
