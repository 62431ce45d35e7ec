// The demo argument (see d_demoarg.h).
// Depends on: nothing but the standard library.

#include "d_demoarg.h"

#include <cctype>
#include <cstring>
#include <strings.h>

void D_ReadDemoArgument(const char *arg, demo_argument_t *demo)
{
    // The length test runs first, so arg + length - 4 is formed only when four characters exist.
    // Case is ignored: "run.LMP" keeps its name, "run" becomes "run.lmp".
    const size_t length = strlen(arg);
    const bool has_extension = length >= 4 && strcasecmp(arg + length - 4, ".lmp") == 0;
    demo->file = has_extension ? std::string(arg) : std::string(arg) + ".lmp";
    demo->file_meant = has_extension || strchr(arg, '/') != nullptr;

    memset(demo->lump, 0, sizeof(demo->lump));
    // The array holds 9 bytes, so a name of up to 8 characters leaves a zero behind it; with 9 or
    // more, lump stays "".
    if (length < sizeof(demo->lump))
    {
        for (size_t i = 0; i < length; ++i)
        {
            demo->lump[i] = static_cast<char>(toupper(static_cast<unsigned char>(arg[i])));
        }
        demo->missing = "Cannot play demo " + std::string(arg) + ": there is no file " + demo->file +
                        " and no lump " + demo->lump + " in the loaded data";
    }
    else
    {
        demo->missing = "Cannot play demo " + std::string(arg) + ": there is no file " + demo->file +
                        " (a lump name has at most 8 characters)";
    }
}
