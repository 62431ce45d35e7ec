// GUS patch configuration: a Timidity configuration that imitates the GUS
// set-up of the DOS releases from the "DMXGUS" lump, for music device 5.
// Depends on: the lump directory and the GUS settings (i_sound.h).
#pragma once

// Writes the configuration to path; true when the file was written.
bool GUS_WriteConfig(const char *path);
