// The presentation probe's outcome kept in the configuration.
// Depends on: the configuration's string setter.

#include "i_probememo.h"

#include "m_config.h"

#include <cstdlib>
#include <cstring>

// Joins the video driver, display server and display details into one text key and stores it with
// the probe's result as a single string; a later start builds its own key and takes the result
// only if the two match exactly.
static char empty_probe[] = "";
char *vid_presentation_probe = empty_probe;

// Characters the configuration file or the stored form could misread.
static void AppendClean(std::string *out, const char *text)
{
    for (const char *c = text != nullptr ? text : ""; *c != '\0'; ++c)
    {
        // The unsigned value keeps bytes from 0x80 up, as in UTF-8 names, from counting as
        // negative and so as control characters.
        const unsigned char u = static_cast<unsigned char>(*c);
        *out += u < 0x20 || u == 0x7f || *c == '=' || *c == '"' || *c == '\\' ? '_' : *c;
    }
}

std::string I_ProbePlace(const char *driver, int display_index, const char *display_name,
                         int width, int height)
{
    std::string place;
    AppendClean(&place, driver);
    place += ',';
    const char *server = getenv("WAYLAND_DISPLAY");
    // The x11 driver goes by DISPLAY even when WAYLAND_DISPLAY is set, as under XWayland.
    if (server == nullptr || server[0] == '\0' || (driver != nullptr && strcmp(driver, "x11") == 0))
    {
        server = getenv("DISPLAY");
    }
    AppendClean(&place, server);
    place += ',';
    place += std::to_string(display_index);
    place += ',';
    AppendClean(&place, display_name);
    place += ',';
    place += std::to_string(width) + "x" + std::to_string(height);
    return place;
}

bool I_RecallProbe(const std::string &place, bool *software)
{
    const char *stored = vid_presentation_probe != nullptr ? vid_presentation_probe : "";
    const char *equals = strrchr(stored, '=');
    // Without the length test, a stored place ending in 1920x10800 would match one ending in
    // 1920x1080.
    if (equals == nullptr || static_cast<size_t>(equals - stored) != place.size() ||
        place.compare(0, place.size(), stored, place.size()) != 0)
    {
        return false;
    }
    if (strcmp(equals + 1, "software") == 0)
    {
        *software = true;
        return true;
    }
    if (strcmp(equals + 1, "default") == 0)
    {
        *software = false;
        return true;
    }
    // Any other word after the '=' counts as no outcome and leaves *software untouched.
    return false;
}

void I_RememberProbe(const std::string &place, bool software)
{
    const std::string value = place + (software ? "=software" : "=default");
    M_SetStringVariable(&vid_presentation_probe, value.c_str());
}
