// GUS patch configuration.
// Stand-in until the GUS configuration writer is built: no file is written,
// so device 5 plays MIDI with SDL_mixer's own Timidity defaults.
// Depends on: nothing yet.

#include "gusconf.h"

bool GUS_WriteConfig(const char *)
{
    return false;
}
