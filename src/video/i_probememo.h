// The presentation probe's outcome, remembered in the configuration so that
// later starts on the same display and video driver skip the probe.
// Depends on: the configuration (m_config).
#pragma once

#include <string>

// "<place>=software" or "<place>=default": the renderer the probe kept and
// where it was measured; empty when no probe has finished yet. Saved with
// the configuration (vid_presentation_probe).
extern char *vid_presentation_probe;

// Where a probe's outcome holds: the video driver, the display server the
// environment names (DISPLAY or WAYLAND_DISPLAY), the display's index, name
// and size. No '=' or '"' appears in it.
std::string I_ProbePlace(const char *driver, int display_index, const char *display_name,
                         int width, int height);

// True with *software set when vid_presentation_probe holds an outcome for
// this place.
bool I_RecallProbe(const std::string &place, bool *software);

// Stores an outcome for this place (replacing any other).
void I_RememberProbe(const std::string &place, bool software);
