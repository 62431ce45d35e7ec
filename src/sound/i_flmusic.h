// FluidSynth music (the module is music_fl_module in i_sound.h): the parts
// that tests reach.
// Depends on: nothing.
#pragma once

// The system folders searched for a SoundFont after the user's own, ended
// by a null pointer ("/usr/share/sounds/sf2", "/usr/share/soundfonts").
extern const char *const *fl_system_soundfont_dirs;

// The synthesiser's sample rate; 0 while it does not run.
double I_FL_SynthRate();
