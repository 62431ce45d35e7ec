// Save-game files: slot file names.
// Depends on: the save folder, the save menus' page, patch strings.

#include "p_saveg.h"

#include <cstdlib>
#include <cstring>

#include "d_main.h"
#include "deh_str.h"
#include "i_system.h"
#include "m_menu.h"
#include "m_misc.h"

const char *P_SaveGameFile(int slot)
{
    // The buffer fits the folder and 32 characters of file name; it is
    // made again when the folder changes.
    static char *filename = nullptr;
    static size_t filename_size = 0;
    static const char *folder = nullptr;
    if (filename == nullptr || folder != savegamedir)
    {
        free(filename);
        filename_size = strlen(savegamedir) + 32;
        filename = static_cast<char *>(malloc(filename_size));
        if (filename == nullptr)
        {
            I_Error("P_SaveGameFile: out of memory");
        }
        folder = savegamedir;
    }

    char basename[32];
    DEH_snprintf(basename, sizeof(basename), "zarnsav%d.sav", slot + savepage * 10);
    M_snprintf(filename, filename_size, "%s%s", savegamedir, basename);
    return filename;
}
