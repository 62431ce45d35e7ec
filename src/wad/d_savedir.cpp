// The save folder (see d_savedir.h).
// Depends on: m_argv, m_config (configdir, M_SetStringVariable), i_system
// (exedir), m_misc (string joins), w_wad (the maps' file name).

#include "d_savedir.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "i_system.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_misc.h"
#include "w_wad.h"

static void MakeFolder(const char *path)
{
    // An existing folder is fine; any other failure shows when saving.
    mkdir(path, 0755);
}

char *D_ChooseSaveFolder(const char *game_name, char **config_path, int organize, std::string *other)
{
    char *base;
    bool game_folder = false;  // base is named after the game
    const int p = M_CheckParmWithArgs("-savedir", 1);
    if (p > 0)
    {
        const char *folder = myargv[p + 1];
        struct stat info;
        if (stat(folder, &info) != 0)
        {
            MakeFolder(folder);
        }
        base = M_StringJoin(folder, "/", nullptr);
        printf("Save directory changed to %s\n", base);
    }
    else if (strcmp(configdir, exedir != nullptr ? exedir : "") != 0)
    {
        char *saves = M_StringJoin(configdir, "savegames", nullptr);
        MakeFolder(saves);
        base = M_StringJoin(saves, "/", game_name, "/", nullptr);
        MakeFolder(base);
        free(saves);
        game_folder = true;
    }
    else
    {
        base = M_StringDuplicate("");
    }

    if (!M_ParmExists("-savedir") && !M_ParmExists("-cdrom"))
    {
        M_SetStringVariable(config_path, base);
    }

    // The game folder is already named after the main data file: its own
    // maps get no second folder of the same name, so that turning the
    // option on or off finds the saves made before.
    const char *maps_wad = game_folder ? W_MapsAddOnName() : W_MapsSourceWADName();
    other->clear();
    if (maps_wad == nullptr)
    {
        return base;
    }
    char *organized = M_StringJoin(base, maps_wad, "/", nullptr);
    if (organize)
    {
        MakeFolder(organized);
        // "" would mean no other folder: the current folder is "./" here.
        *other = base[0] != '\0' ? base : "./";
        free(base);
        return organized;
    }
    *other = organized;
    free(organized);
    return base;
}

std::string D_FindSaveFile(const std::string &folder, const std::string &other, const std::string &name)
{
    struct stat info;
    const std::string path = folder + name;
    if (other.empty() || (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)))
    {
        return path;
    }
    const std::string there = other + name;
    if (stat(there.c_str(), &info) == 0 && S_ISREG(info.st_mode))
    {
        return there;
    }
    return path;
}

std::string D_OtherFolderNote(const std::string &other, int organize)
{
    if (organize)
    {
        return "SAVED IN THE SHARED FOLDER";
    }
    // other is base + the WAD's name + "/".
    std::string name = other;
    while (!name.empty() && name.back() == '/')
    {
        name.pop_back();
    }
    name = name.substr(name.find_last_of('/') + 1);
    for (char &c : name)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    constexpr size_t NAME_ROOM = 16;
    if (name.size() > NAME_ROOM)
    {
        name = name.substr(0, NAME_ROOM - 3) + "...";
    }
    return "SAVED IN THE FOLDER OF " + name;
}
