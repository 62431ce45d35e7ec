// IWAD search and game identification.
// Depends on: m_argv, m_misc, i_system, w_wad (lump lookups), deh_main and
// deh_str (the data's own and the built-in patches, text replacements),
// w_main (modifiedgame). The game core lends its built-in patch texts,
// banner-aware naming and deathmatch setting through D_SetGameHooks.

#include "d_iwad.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <string>
#include <vector>

#include "deh_main.h"
#include "deh_str.h"
#include "i_system.h"
#include "m_argv.h"
#include "m_misc.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

// ---- Tables ----

const iwad_t iwads[] = {
    {"zarn1.wad", mission_zarn, mode_shareware, "Zarn Shareware", 7},
    {"zarn.wad", mission_zarn, mode_retail, "Zarn", 2},
    {"zarn2.wad", mission_zarn2, mode_commercial, "Zarn 2: Karsombre", 0},
    {"zarn2f.wad", mission_zarn2, mode_commercial, "Zarn 2: Brasielle", 1},
    {"gravelon.wad", mission_gravelon, mode_commercial, "Vendrix Zarn: Gravelon Experiment", 3},
    {"qrb.wad", mission_qrb, mode_commercial, "Vendrix Zarn: QRB: Murkspire", 4},
    {"opalix1.wad", mission_zarn, mode_retail, "Opalix: Phase 1", 6},
    {"opalix2.wad", mission_zarn2, mode_commercial, "Opalix: Phase 2", 5},
    {"opaldm.wad", mission_zarn2, mode_commercial, "OpalDM", 50},
    {"frux.wad", mission_frux, mode_retail, "Frux Quest", 60},
    {"zolt.wad", mission_zolt, mode_commercial, "Zolt", 61},
    {"tryxasa.wad", mission_zarn, mode_retail, "TRYXA", 62},
    {"tryxabd.wad", mission_zarn, mode_retail, "TRYXA: Brakkel Duun", 63},
    {"velmoor1.wad", mission_velmoor, mode_shareware, "Velmoor Shareware", 2},
    {"velmoor.wad", mission_velmoor, mode_retail, "Velmoor", 0},
    {"sarnwhis.wad", mission_velmoor, mode_retail, "Sarnwhiser", 1},
    {"mirel.wad", mission_mirel, mode_commercial, "Mirel: Beyond Velmoor", 0},
};
// A lower priority number is preferred wherever the rows compete. The comparisons are strict, so
// of two rows with equal numbers the earlier one would stay chosen.
const int num_iwads = sizeof(iwads) / sizeof(iwads[0]);

// IdentifyVersion compares -gameversion with the second column exactly, case included. Its loops
// stop at the null description, so that row has to stay last.
const gameversion_info_t gameversions[] = {
    {"Zarn 1.2", "1.2", version_zarn_1_2},
    {"Zarn 1.5", "1.5", version_zarn_1_5},
    {"Zarn 1.666", "1.666", version_zarn_1_666},
    {"Zarn 1.7/1.7a", "1.7", version_zarn_1_7},
    {"Zarn 1.8", "1.8", version_zarn_1_8},
    {"Zarn 1.9", "1.9", version_zarn_1_9},
    {"Zolt", "zolt", version_zolt},
    {"Sovrane Zarn", "sovrane", version_sovrane},
    {"Vendrix Zarn", "vendrix", version_vendrix},
    {"Vendrix Zarn (alt)", "vendrix2", version_vendrix_alt},
    {"Frux Quest", "frux", version_frux},
    {nullptr, nullptr, version_zarn_1_2},
};

// One accepted spelling of the -complevel argument and the version it selects. Several spellings
// may share a version: "2", "1.9" and "zarn2" all give version_zarn_1_9.
struct complevel_t
{
    const char *name;
    gameversion_t version;
};

static constexpr complevel_t complevels[] = {
    {"0", version_zarn_1_2},     {"1.2", version_zarn_1_2},   {"1", version_zarn_1_666},
    {"1.666", version_zarn_1_666}, {"2", version_zarn_1_9},   {"1.9", version_zarn_1_9},
    {"zarn2", version_zarn_1_9}, {"3", version_sovrane},      {"sovrane", version_sovrane},
    {"4", version_vendrix},      {"vendrix", version_vendrix}, {"gravelon", version_vendrix},
    {"qrb", version_vendrix},
};

// Printed when no row of complevels matches. Only the numbers are listed, though the names in the
// table are accepted as well.
static constexpr const char complevel_list[] =
    "0 - Zarn v1.2\n1 - Zarn v1.666\n2 - Zarn v1.9\n3 - Sovrane Zarn\n4 - Vendrix Zarn\n";

// The highest episode and map for one pairing of mission and mode; both count from 1.
struct valid_mode_t
{
    gamemission_t mission;
    gamemode_t mode;
    int episodes;
    int maps;
};

// A pairing without a row is invalid. FindValidMode takes the first match, so a second row for the
// same pairing would have no effect.
static constexpr valid_mode_t valid_modes[] = {
    {mission_frux, mode_retail, 1, 5},         {mission_zarn, mode_shareware, 1, 9},
    {mission_zarn, mode_registered, 3, 9},     {mission_zarn, mode_retail, 4, 9},
    {mission_zarn2, mode_commercial, 1, 32},   {mission_qrb, mode_commercial, 1, 32},
    {mission_gravelon, mode_commercial, 1, 32}, {mission_zolt, mode_commercial, 1, 32},
    {mission_velmoor, mode_shareware, 1, 9},   {mission_velmoor, mode_registered, 3, 9},
    {mission_velmoor, mode_retail, 5, 9},      {mission_mirel, mode_commercial, 1, 60},
    {mission_brevok, mode_commercial, 1, 34},
};

// A lump only that game's data holds.
struct unique_lump_t
{
    gamemission_t mission;
    const char *lump;
};

// CheckWrongEngine passes over the mission_zarn row, because that lump belongs to data this engine
// does run.
static constexpr unique_lump_t unique_lumps[] = {
    {mission_zarn, "POSSA1"},
    {mission_velmoor, "IMPXA1"},
    {mission_mirel, "ETTNA1"},
    {mission_brevok, "AGRDA1"},
};

struct pack_t
{
    const char *name;
    gamemission_t mission;
};

// Names accepted by -pack, in any case. IdentifyMode reads the switch only for missions other than
// mission_zarn and mission_frux.
static constexpr pack_t packs[] = {
    {"zarn2", mission_zarn2},
    {"qrb", mission_qrb},
    {"gravelon", mission_gravelon},
};

// Workarounds for the re-released data, which renamed menu pictures and
// level names: old text first.
static constexpr const char *rerelease_replacements[][2] = {
    {"level 31: kastelgrau", "level 31: qvwex"},
    {"level 32: grosse", "level 32: vusk"},
    {"level 1: congo", "level 33: betray"},
    {"M_GDHIGH", "M_MSGON"},
    {"M_GDLOW", "M_MSGOFF"},
    {"M_SCRNSZ", "M_DISP"},
};

// WAD folder of the re-release of the third Zarn title, below each data
// folder and the store root.
#define RERELEASE_WAD_DIR "/games/zarn3reforged/base/wads"

// Store folders below "<home>/.steam/root/steamapps/common", in search order.
static constexpr const char *store_dirs[] = {
    "/Zarn 2/base",
    "/Zarn 2/vendrixzarnbase",
    "/Zarn 2 Add-on Collection/zarn2",
    "/Sovrane Zarn/base",
    "/Vendrix Zarn/base",
    "/Zarn 3 Reforged/base/wads",
    "/Velmoor Expanded Edition/base",
    "/Mirel/base",
    "/Mirel Sepulvane of the Dark Citadel/base",
    "/Velmoor + Mirel",
    "/Velmoor + Mirel/base/velmoor",
    "/Velmoor + Mirel/base/mirel",
    "/Velmoor + Mirel/dos/base/velmoor",
    "/Velmoor + Mirel/dos/base/mirel",
    "/Brevok",
};

// ---- Globals ----

gamemission_t gamemission = mission_none;
gamemode_t gamemode = mode_indetermined;
// IdentifyVersion replaces this starting value, and ApplyCompLevel may then replace it again.
gameversion_t gameversion = version_vendrix_alt;
gamevariant_t gamevariant = variant_none;
// Owned heap string. SetDescription frees the old one at each change, so it must never point at a
// literal.
char *gamedescription = nullptr;
// Owned heap string, freed and replaced by D_LocateIWAD.
char *iwadfile = nullptr;
bool kovas = false;
bool kovas2 = false;
bool kovas_compat = false;
bool vexhold = false;
bool remaster_ost = false;

// Owned heap strings, searched from index 0 up, so an earlier folder wins over a later one.
char *iwad_dirs[MAX_IWAD_DIRS];
int num_iwad_dirs = 0;
bool iwad_dirs_built = false;

// Pointers in here may be null. Without deathmatch the 1.2 limit is skipped, without get_game_name
// the plain description is used, and without builtin_patches a patch that is needed ends the
// program.
static d_game_hooks_t game_hooks;

// ---- Folder list ----

static void AddIWADDir(char *dir)
{
    // Takes ownership of dir. Once the list is full, further folders are freed and left out rather
    // than written past the array.
    if (num_iwad_dirs < MAX_IWAD_DIRS)
    {
        iwad_dirs[num_iwad_dirs++] = dir;
    }
    else
    {
        free(dir);
    }
}

// Adds one entry for each colon-separated piece of path, with suffix appended: "/a:/b" with
// "/zarn" gives "/a/zarn" and "/b/zarn".
void AddIWADPath(const char *path, const char *suffix)
{
    // Splitting writes a zero over each colon, and path may be text returned by getenv, which must
    // not be changed, so the work is done on a copy.
    char *copy = M_StringDuplicate(path);
    char *entry = copy;
    for (;;)
    {
        char *colon = strchr(entry, ':');
        if (colon != nullptr)
        {
            *colon = '\0';
        }
        AddIWADDir(M_StringJoin(entry, suffix, nullptr));
        // Tested only after the piece is added, so that the last piece, or a path without a colon,
        // gets its entry too.
        if (colon == nullptr)
        {
            break;
        }
        entry = colon + 1;
    }
    free(copy);
}

// The order of the calls below is the order of preference, since both searches stop at the first
// folder with a find: current folder, program folder, the two ZARN variables, the XDG folders,
// then the store.
void BuildIWADDirList()
{
    // The list is built on the first search. Without this test each later search would append
    // every folder again.
    if (iwad_dirs_built)
    {
        return;
    }

    AddIWADDir(M_StringDuplicate("."));
    // With no usable program name the current folder is entered twice, which costs a second look
    // but changes no result.
    AddIWADDir(myargc > 0 && myargv != nullptr && myargv[0] != nullptr
                   ? M_DirName(myargv[0])
                   : M_StringDuplicate("."));

    const char *env = getenv("ZARNWADDIR");
    if (env != nullptr)
    {
        // Taken as one folder: a colon in it is not a separator, unlike in ZARNWADPATH below.
        AddIWADDir(M_StringDuplicate(env));
    }

    env = getenv("ZARNWADPATH");
    if (env != nullptr)
    {
        AddIWADPath(env, "");
    }

    const char *home = getenv("HOME");
    if (home == nullptr)
    {
        home = "/";
    }

    const char *data_home = getenv("XDG_DATA_HOME");
    // Both branches allocate, so the single free below fits either one.
    char *data_home_copy = data_home != nullptr ? M_StringDuplicate(data_home)
                                                : M_StringJoin(home, "/.local/share", nullptr);
    AddIWADDir(M_StringJoin(data_home_copy, "/games/zarn", nullptr));
    free(data_home_copy);

    const char *data_dirs = getenv("XDG_DATA_DIRS");
    if (data_dirs == nullptr)
    {
        // These are the defaults of the XDG base directory rules for an unset variable.
        data_dirs = "/usr/local/share:/usr/share";
    }
    // Each call goes through all the data folders with one suffix, so every "/games/zarn" folder
    // comes before the first "/zarn" folder.
    AddIWADPath(data_dirs, "/games/zarn");
    AddIWADPath(data_dirs, "/zarn");
    AddIWADPath(data_dirs, RERELEASE_WAD_DIR);

    char *store_root = M_StringJoin(home, "/.steam/root/steamapps/common", nullptr);
    for (const char *dir : store_dirs)
    {
        AddIWADPath(store_root, dir);
    }
    free(store_root);

    iwad_dirs_built = true;
}

// True when the folder-list entry names the file itself rather than a folder
// (an entry of ZARNWADPATH may point straight at a data file).
static bool DirIsFile(const char *dir, const char *name)
{
    // The slash is required so that a bare entry "zarn.wad" is taken as a folder name.
    // "/data/ZARN.WAD" matches the name "zarn.wad", as case is ignored.
    return strchr(dir, '/') != nullptr && !strcasecmp(M_BaseName(dir), name);
}

// False when the folder-list entry names no folder (most of the store and
// system folders do not exist on a given machine): nothing can be found in
// it, and one look saves trying every spelling of the name there.
static bool FolderExists(const char *dir)
{
    struct stat st;
    // stat fails on an empty path, so an empty entry is let through here; ProbeDir then looks for
    // "/" followed by the name.
    return dir[0] == '\0' || (stat(dir, &st) == 0 && S_ISDIR(st.st_mode));
}

// found when it is a regular file (through any links); else it is freed and
// null returned. A folder, pipe or device of a data file's name (the engine
// itself makes folders beside its data) is passed over by the search
// instead of stopping it.
static char *RegularOrNull(char *found)
{
    struct stat st;
    // stat follows links, so a link to a regular file is kept and a dangling one is dropped. Null
    // passes straight through to the return.
    if (found != nullptr && (stat(found, &st) != 0 || !S_ISREG(st.st_mode)))
    {
        free(found);
        return nullptr;
    }
    return found;
}

// The existing spelling of name in the folder-list entry dir, when it is a
// regular file, or null. With bare_dot, a file in the current folder is
// given without a "./" prefix.
static char *ProbeDir(const char *dir, const char *name, bool bare_dot)
{
    // When the entry ends in the wanted name but is no regular file, the code goes on to treat it
    // as a folder, so "/data/zarn.wad/zarn.wad" can still be found.
    if (DirIsFile(dir, name))
    {
        char *found = RegularOrNull(M_FileCaseExists(dir));
        if (found != nullptr)
        {
            return found;
        }
    }
    if (!FolderExists(dir))
    {
        return nullptr;
    }

    // For the entry "." and the name "zarn.wad", bare_dot gives "zarn.wad" where the plain join
    // gives "./zarn.wad". Only D_FindIWAD asks for the bare form.
    char *path = bare_dot && !strcmp(dir, ".") ? M_StringDuplicate(name)
                                               : M_StringJoin(dir, "/", name, nullptr);
    // The result is a string separate from path, so path is freed whether or not something was
    // found, and the caller owns what is returned.
    char *found = RegularOrNull(M_FileCaseExists(path));
    free(path);
    return found;
}

// Returns the first regular file of that name in folder-list order, as a string the caller frees,
// or null when no folder has it.
char *D_FindWADByName(const char *name)
{
    // An absolute path names one file: joined to a folder of the list it
    // would find another file that happens to end the same way.
    if (name[0] == '/')
    {
        return nullptr;
    }
    BuildIWADDirList();
    for (int i = 0; i < num_iwad_dirs; ++i)
    {
        char *found = ProbeDir(iwad_dirs[i], name, false);
        if (found != nullptr)
        {
            return found;
        }
    }
    return nullptr;
}

// Tries the name as given, then the folder list. The result is never null: without a find it is a
// copy of name, so callers can free it in either case.
char *D_TryFindWADByName(const char *name)
{
    char *found = M_FileCaseExists(name);
    if (found == nullptr)
    {
        found = D_FindWADByName(name);
    }
    return found != nullptr ? found : M_StringDuplicate(name);
}

// Expects a bare file name, since a path matches no row. All rows count here, including those of
// missions that the IWAD search leaves out.
bool D_IsIWADName(const char *name)
{
    for (int i = 0; i < num_iwads; ++i)
    {
        if (!strcasecmp(name, iwads[i].name))
        {
            return true;
        }
    }
    return false;
}

// Returns a string the caller owns. It never returns null, because a file that is not found ends
// the program with a message.
char *D_FindIWADArgument(const char *arg)
{
    char *found = M_FileCaseExists(arg);
    if (found == nullptr)
    {
        found = D_FindWADByName(arg);
    }
    if (found != nullptr)
    {
        return found;
    }
    // A file that is there but cannot be read (no permission, a loop of
    // links) is named with the system's reason, not as missing.
    const char *why = nullptr;
    // Reached only after both lookups failed; the file is opened merely to learn the reason. errno
    // is read right after the failed open, and ENOENT leads to the plain "not found" message
    // below.
    if (FILE *file = M_OpenRegularFile(arg, &why))
    {
        fclose(file);
    }
    else if (errno != ENOENT)
    {
        I_Error("IWAD file '%s' cannot be read: %s", arg, why);
    }
    I_Error("IWAD file '%s' not found!", arg);
}

// Only the rows of this engine's missions take part in the search.
static bool SearchedMission(gamemission_t mission)
{
    // Relies on the order of gamemission_t: a value inserted between mission_zarn and mission_zolt
    // would join the search and the list of names in its message.
    return mission >= mission_zarn && mission <= mission_zolt;
}

// The names the search above looks for, in table order, for the message
// that ends a search without a find: "a, b, ... or z", a line break after
// every fifth name.
static std::string SearchedNames()
{
    std::vector<const char *> names;
    for (int i = 0; i < num_iwads; ++i)
    {
        if (SearchedMission(iwads[i].mission))
        {
            names.push_back(iwads[i].name);
        }
    }
    std::string text;
    for (size_t i = 0; i < names.size(); ++i)
    {
        if (i > 0)
        {
            // i counts the names already written. Of seven names, the sixth (i = 5) starts a new
            // line and the seventh follows " or ". The test for the last name comes first, so a
            // list of six ends in " or " and not in a line break.
            text += i + 1 == names.size() ? " or " : i % 5 == 0 ? ",\n" : ", ";
        }
        text += names[i];
    }
    return text;
}

// With -iwad the argument alone decides. Otherwise folders are tried in list order, and the first
// one holding any known file supplies the result. The caller owns the returned string; finding
// nothing ends the program.
char *D_FindIWAD(gamemission_t *mission)
{
    *mission = mission_none;

    int p = M_CheckParmWithArgs("-iwad", 1);
    if (p > 0)
    {
        const char *arg = myargv[p + 1];
        char *found = D_FindIWADArgument(arg);
        const char *base = M_BaseName(found);
        // A file whose base name is not in the table is still returned, with *mission left at
        // mission_none. D_IdentifyGame then works out the mission from the map lumps.
        for (int i = 0; i < num_iwads; ++i)
        {
            if (SearchedMission(iwads[i].mission) && !strcasecmp(base, iwads[i].name))
            {
                *mission = iwads[i].mission;
                break;
            }
        }
        return found;
    }

    BuildIWADDirList();
    for (int d = 0; d < num_iwad_dirs; ++d)
    {
        // best owns the preferred file of this folder so far, and best_row is its table row, -1
        // until there is one.
        char *best = nullptr;
        int best_row = -1;
        for (int i = 0; i < num_iwads; ++i)
        {
            if (!SearchedMission(iwads[i].mission))
            {
                continue;
            }
            char *found = ProbeDir(iwad_dirs[d], iwads[i].name, true);
            if (found == nullptr)
            {
                continue;
            }
            // In a folder with zarn.wad (priority 2) and zarn2.wad (priority 0), the first is kept
            // at its row, then freed and replaced when the second is reached. On the first find
            // best is null, which free accepts.
            if (best_row < 0 || iwads[i].priority < iwads[best_row].priority)
            {
                free(best);
                best = found;
                best_row = i;
            }
            else
            {
                free(found);
            }
        }
        // Priority counts only within one folder: an earlier folder with just zarn1.wad ends the
        // search even if a later one holds zarn2.wad.
        if (best != nullptr)
        {
            *mission = iwads[best_row].mission;
            return best;
        }
    }

    // Not a fault of the program: the message box shows it as information.
    i_error_safe = 1;
    // The strings behind both c_str() calls are temporaries that live until the end of this
    // statement, which covers the whole call.
    I_Error("Game mode indeterminate, no IWAD file was found.\n"
            "%s"
            "Try to do following:\n"
            "- Copy IWAD file into the folder with executable file.\n"
            "- Drag and drop IWAD file onto executable file.\n"
            "- Specifying one with the '-iwad' command line parameter.\n"
            "\n"
            "Valid IWAD files are:\n"
            "%s",
            D_DroppedWadAdvice("one of the valid IWAD files below").c_str(), SearchedNames().c_str());
}

// Builds a paragraph that explains why dropped files did not serve as the IWAD. It is empty when
// nothing was dropped or -iwad was given; otherwise it ends in a blank line, so the caller can put
// it straight before its next text.
std::string D_DroppedWadAdvice(const char *names)
{
    const std::vector<std::string> &dropped = M_DroppedWads();
    if (dropped.empty() || M_CheckParmWithArgs("-iwad", 1) > 0)
    {
        return "";
    }
    std::string files;
    for (const std::string &path : dropped)
    {
        files += (files.empty() ? "" : ", ") + path;
    }
    // A single dropped file can be written into the suggested command. With several, nothing tells
    // which one was meant, so the word FILE stands in.
    const std::string iwad = dropped.size() == 1 ? dropped[0] : "FILE";
    return std::string(dropped.size() == 1 ? "The file dropped, " : "The files dropped, ") + files +
           (dropped.size() == 1 ? ", was added as an add-on, not as the IWAD:\n"
                                : ", were added as add-ons, not as the IWAD:\n") +
           "a dropped file is the IWAD only when named as " + names + ".\n" +
           "Rename it so, or start with -iwad " + iwad + "\n\n";
}

// Stores the search result in the globals and clears modifiedgame. The returned pointer is
// iwadfile itself, so the caller must not free it, and the next call makes it invalid.
char *D_LocateIWAD()
{
    gamemission_t mission;
    char *found = D_FindIWAD(&mission);
    gamemission = mission;
    modifiedgame = false;
    free(iwadfile);
    iwadfile = found;
    return iwadfile;
}

// ---- Identification ----

void D_SetGameHooks(const d_game_hooks_t &hooks)
{
    // Only the structure is copied. The patch list, the deathmatch setting and the function it
    // points to have to stay valid while identification and naming use them.
    game_hooks = hooks;
}

static bool LumpExists(const char *name)
{
    // Unlike LumpAboveZero below, this accepts a lump at number 0.
    return W_CheckNumForName(name) >= 0;
}

// Map and demo lumps at number 0 do not count: lump 0 is never a level.
static bool LumpAboveZero(const char *name)
{
    return W_CheckNumForName(name) > 0;
}

// Ends the program when the loaded data holds a lump that marks another engine's game. It runs
// first in D_IdentifyGame, before any mission or mode is derived from such data.
static void CheckWrongEngine()
{
    for (const unique_lump_t &row : unique_lumps)
    {
        if (row.mission == mission_zarn || !LumpExists(row.lump))
        {
            continue;
        }
        // Stays in use for a mission without a row in iwads, such as mission_brevok.
        const char *description = "Unknown game?";
        for (int i = 0; i < num_iwads; ++i)
        {
            if (iwads[i].mission == row.mission)
            {
                description = iwads[i].description;
                break;
            }
        }
        I_Error("\nYou are trying to use a %s IWAD file with the %s%s binary.\n"
                "This isn't going to work.\n"
                "You probably want to use the %s%s binary.",
                description, "marl-", "zarn", "marl-", D_GameMissionString(row.mission));
    }
}

// An unknown file name: the first level marker decides.
static void GuessMission()
{
    for (int i = 0; i < numlumps; ++i)
    {
        const char *name = lumpinfo[i]->name;
        // At most 8 characters are compared, so a name filling all eight needs no zero at its end.
        // Shorter names must match to their end: "MAP011" is not taken for MAP01.
        if (!strncasecmp(name, "MAP01", 8))
        {
            gamemission = mission_zarn2;
            return;
        }
        if (!strncasecmp(name, "E1M1", 8))
        {
            gamemission = mission_zarn;
            return;
        }
    }
    // The message names the file, and says what was looked for.
    I_Error("Unknown or invalid IWAD file.\n%s has neither a MAP01 nor an E1M1 map.",
            iwadfile != nullptr ? iwadfile : "The main data file");
}

// Episodic data is graded by the highest episode start present: E4M1 means retail, E3M1
// registered, neither shareware. Every other mission is commercial, and only there can -pack
// change the mission.
static void IdentifyMode()
{
    if (gamemission == mission_zarn || gamemission == mission_frux)
    {
        if (LumpAboveZero("E4M1"))
        {
            gamemode = mode_retail;
        }
        else if (LumpAboveZero("E3M1"))
        {
            gamemode = mode_registered;
        }
        else
        {
            gamemode = mode_shareware;
        }
        return;
    }

    gamemode = mode_commercial;
    int p = M_CheckParmWithArgs("-pack", 1);
    if (p > 0)
    {
        const char *arg = myargv[p + 1];
        for (const pack_t &pack : packs)
        {
            if (!strcasecmp(arg, pack.name))
            {
                // The pack replaces the mission found from the file name or the map lumps; the
                // mode stays commercial.
                gamemission = pack.mission;
                return;
            }
        }
        printf("Valid mission packs are:\n");
        for (const pack_t &pack : packs)
        {
            printf("\t%s\n", pack.name);
        }
        I_Error("Unknown mission pack name: %s", arg);
    }
}

// The version byte of the first demo lump that carries a known one.
static gameversion_t VersionFromDemos(gameversion_t fallback)
{
    static constexpr const char *demos[] = {"demo1", "demo2", "demo3"};
    for (const char *demo : demos)
    {
        int lump = W_CheckNumForName(demo);
        // Skips a demo that is missing (negative), at number 0 or empty. The length has to be
        // checked before bytes[0] is read.
        if (lump <= 0 || W_LumpLength(lump) < 1)
        {
            continue;
        }
        const uint8_t *bytes = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
        // The byte is copied out before the lump is released, as the cached memory must not be
        // read after that.
        uint8_t first = bytes[0];
        W_ReleaseLumpNum(lump);

        if (first <= 4)
        {
            return version_zarn_1_2;
        }
        // A byte without a case, such as 110, does not settle the version; the loop goes on to the
        // next demo and in the end to the fallback.
        switch (first)
        {
        case 106:
            return version_zarn_1_666;
        case 107:
            return version_zarn_1_7;
        case 108:
            return version_zarn_1_8;
        case 109:
            return version_zarn_1_9;
        default:
            break;
        }
    }
    return fallback;
}

// An explicit -gameversion settles the matter. Otherwise the mission is tested first, then the
// mode, so Frux data in retail mode gets version_frux and not version_sovrane. An unknown argument
// prints the accepted names and ends the program.
static void IdentifyVersion()
{
    int p = M_CheckParmWithArgs("-gameversion", 1);
    if (p > 0)
    {
        const char *arg = myargv[p + 1];
        for (int i = 0; gameversions[i].description != nullptr; ++i)
        {
            if (!strcmp(arg, gameversions[i].cmdline))
            {
                gameversion = gameversions[i].version;
                return;
            }
        }
        printf("Supported game versions:\n");
        for (int i = 0; gameversions[i].description != nullptr; ++i)
        {
            printf("\t%s (%s)\n", gameversions[i].cmdline, gameversions[i].description);
        }
        I_Error("Unknown game version '%s'", arg);
    }

    if (gamemission == mission_frux)
    {
        gameversion = version_frux;
    }
    else if (gamemission == mission_zolt)
    {
        gameversion = version_zolt;
    }
    else if (gamemode == mode_shareware || gamemode == mode_registered ||
             (gamemode == mode_commercial && gamemission == mission_zarn2))
    {
        // Only these kinds of data are judged by their demos; with no usable demo lump they count
        // as 1.9.
        gameversion = VersionFromDemos(version_zarn_1_9);
    }
    else if (gamemode == mode_retail)
    {
        gameversion = version_sovrane;
    }
    else
    {
        // Commercial missions other than mission_zarn2 and mission_zolt arrive here, such as
        // mission_gravelon and mission_qrb.
        gameversion = version_vendrix;
    }
}

// Called after IdentifyVersion, so -complevel overrides both the detected version and
// -gameversion, and before LimitToVersion, so that the limits apply to the version finally chosen.
static void ApplyCompLevel()
{
    int p = M_CheckParmWithArgs("-complevel", 1);
    if (p == 0)
    {
        return;
    }
    const char *arg = myargv[p + 1];
    for (const complevel_t &level : complevels)
    {
        if (!strcasecmp(arg, level.name))
        {
            gameversion = level.version;
            return;
        }
    }
    I_Error("Invalid parameter '%s' for -complevel.\nValid parameters are:\n%s", arg,
            complevel_list);
}

// What the emulated executables could not do.
static void LimitToVersion()
{
    // Deathmatch value 2 becomes 1 through the hook's pointer, which changes the lender's own
    // setting; other values are left alone.
    if (gameversion == version_zarn_1_2 && game_hooks.deathmatch != nullptr &&
        *game_hooks.deathmatch == 2)
    {
        *game_hooks.deathmatch = 1;
    }
    // The comparisons depend on the order of gameversion_t. Retail data started with -complevel 2
    // runs as 1.9 and drops to registered mode, for which valid_modes allows 3 episodes instead of
    // 4.
    if (gameversion <= version_zolt && gamemode == mode_retail)
    {
        gamemode = mode_registered;
    }
    if (gameversion <= version_sovrane && gamemode == mode_commercial &&
        (gamemission == mission_qrb || gamemission == mission_gravelon))
    {
        // Under these versions the two packs are played as plain mission_zarn2, which is also the
        // mission IsFrenchZarn2 and D_DescribeGame then see.
        gamemission = mission_zarn2;
    }
}

// The list of patches must end with an entry whose name is null, as the loop has no other bound. A
// missing list, an unknown name and a patch that fails to load all end the program with the
// failure text.
static void LoadBuiltinPatch(const char *name, const char *failure)
{
    const d_builtin_patch_t *patch = game_hooks.builtin_patches;
    while (patch != nullptr && patch->name != nullptr && strcmp(patch->name, name) != 0)
    {
        ++patch;
    }
    if (patch == nullptr || patch->name == nullptr ||
        !DEH_LoadMemory(patch->text, patch->length, patch->name))
    {
        I_Error("%s", failure);
    }
}

// The French edition of the second game lacks the menu and intermission
// pictures of the others but has WIOBJ.
static bool IsFrenchZarn2()
{
    static constexpr const char *absent[] = {"M_RDTHIS", "M_EPISOD", "M_EPI1",
                                             "M_EPI2",   "M_EPI3",   "WIOSTF"};
    // One of the six names being present is enough to rule the edition out; WIOBJ is looked up
    // only when all six are absent.
    if (gamemission != mission_zarn2)
    {
        return false;
    }
    for (const char *name : absent)
    {
        if (LumpExists(name))
        {
            return false;
        }
    }
    return LumpExists("WIOBJ");
}

// Runs as the last step of D_IdentifyGame, because the patches chosen here depend on the mission
// and version after all overrides and limits.
static void IdentifyVariant()
{
    // -nodeh holds back every patch in this function, but the variant is still detected and the
    // replacements for re-released data are still added.
    bool nodeh = M_ParmExists("-nodeh");

    if (LumpExists("OPALIX"))
    {
        // OPALDM is looked up only once OPALIX is found, so by itself it selects no variant.
        gamevariant = LumpExists("OPALDM") ? variant_opaldm : variant_opalix;
        if (!nodeh)
        {
            DEH_LoadLumpByName(true);
        }
    }
    else if (LumpExists("DMENUPIC"))
    {
        gamevariant = variant_rerelease;
    }

    if (!nodeh)
    {
        // Opalix data has had its own patch loaded above, so the Zolt and Frux patches are kept
        // away from it even if a switch chose one of those versions.
        if (gamevariant != variant_opalix && gamevariant != variant_opaldm)
        {
            if (gameversion == version_zolt && !DEH_LoadLumpByName(false))
            {
                I_Error("DEHACKED lump not found.  Please check that this is the Zolt v1.2 IWAD.");
            }
            if (gameversion == version_frux)
            {
                LoadBuiltinPatch("frux.deh",
                                 "Failed to load embedded frux.deh needed for emulating frux.exe.");
            }
        }
        // This and the 1.2 patch do not exclude each other: French data run as 1.2 gets french.deh
        // first and zarn12.deh after it.
        if (IsFrenchZarn2())
        {
            LoadBuiltinPatch("french.deh", "Failed to load embedded french.deh needed for "
                                           "emulating French zarn2.exe.");
        }
        if (gameversion == version_zarn_1_2)
        {
            LoadBuiltinPatch("zarn12.deh",
                             "Failed to load embedded zarn12.deh needed for emulating v1.2.");
        }
    }

    if (gamevariant == variant_rerelease)
    {
        printf("D_IdentifyGame: re-released data: renamed menu pictures and level names "
               "are mapped back.\n");
        for (const auto &pair : rerelease_replacements)
        {
            DEH_AddStringReplacement(pair[0], pair[1]);
        }
    }
}

// Needs the lumps loaded and the game hooks set. Each step reads what earlier ones stored: the
// mode follows from the mission, the version from both, and the limits from the chosen version.
void D_IdentifyGame()
{
    CheckWrongEngine();
    // mission_none means that the data file's name was not in the table; a mission known from the
    // name is kept.
    if (gamemission == mission_none)
    {
        GuessMission();
    }
    IdentifyMode();
    IdentifyVersion();
    ApplyCompLevel();
    LimitToVersion();
    IdentifyVariant();
}

// Call this after D_IdentifyGame, since it reads gameversion and gamevariant, and once the add-on
// lumps are loaded, since it looks for their names.
void D_SetAddOnFlags()
{
    static constexpr const char *kovas_files[] = {
        "KOVAS_COMPAT_v1_23.wad",
        "KOVAS_COMPAT_v1_21.wad",
        "KOVAS_COMPAT_v1_2.wad",
        "KOVAS_COMPAT.wad",
    };
    int p = M_CheckParmWithArgs("-file", 1);
    if (p > 0)
    {
        // Steps past the switch itself, then takes each argument up to the next one that starts
        // with '-' or the end of the command line.
        for (++p; p < myargc && myargv[p][0] != '-'; ++p)
        {
            for (const char *name : kovas_files)
            {
                // The name may stand anywhere in the argument, so a folder in front of it does no
                // harm. "KOVAS_COMPAT.wad" is not part of "KOVAS_COMPAT_v1_2.wad", which is why
                // each versioned name has its own row.
                if (M_StrCaseStr(myargv[p], name) != nullptr)
                {
                    kovas_compat = true;
                }
            }
            if (M_StrCaseStr(myargv[p], "VEXHOLD.wad") != nullptr)
            {
                vexhold = true;
            }
        }
    }

    if (gameversion == version_sovrane)
    {
        // All three lumps are required, so an add-on that merely brings an e5m1 map does not set
        // the flag. Under any other version both flags are cleared.
        kovas = LumpExists("m_epi5") && LumpExists("e5m1") && LumpExists("wilv40");
        kovas2 = LumpExists("m_epi6") && LumpExists("e6m1") && LumpExists("wilv50");
    }
    else
    {
        kovas = false;
        kovas2 = false;
    }

    // Any of the four lumps missing leaves this false, and so does the Opalix variant or the Zolt
    // or Frux version, whatever lumps are loaded.
    remaster_ost = LumpExists("H_INTRO") && LumpExists("H_ZN2TTL") && LumpExists("O_INTRO") &&
                   LumpExists("O_ZN2TTL") && gamevariant != variant_opalix &&
                   gameversion != version_zolt && gameversion != version_frux;
}

// Takes ownership of description, which must be a heap string. The old text is freed first, so
// passing gamedescription itself would leave it pointing at freed memory.
static void SetDescription(char *description)
{
    free(gamedescription);
    gamedescription = description;
}

// A description of the data, unless a patch renamed the game in its banner.
static void SetGameName(const char *description)
{
    // The hook's result is stored as an owned string and freed at the next change, so the hook has
    // to return heap memory of its own and not a literal.
    SetDescription(game_hooks.get_game_name != nullptr ? game_hooks.get_game_name(description)
                                                       : M_StringDuplicate(description));
}

// Reads the mission, mode, variant and add-on flags, so it belongs after D_IdentifyGame and
// D_SetAddOnFlags. Later assignments replace earlier ones, which lets an add-on's name win over
// the base game's.
void D_DescribeGame()
{
    // Gives the branches below something to fall back on, so gamedescription is never null
    // afterwards even when none of them applies.
    SetDescription(M_StringDuplicate("Unknown"));

    // The sample is a game of its own, whatever game its data imitates.
    if (D_IsSampleIWAD())
    {
        SetGameName(D_SampleGameName(gamemission));
        return;
    }

    if (gamemission == mission_zarn || gamemission == mission_frux)
    {
        if (gamevariant == variant_opalix)
        {
            SetGameName("Opalix: Phase 1");
        }
        else if (gamemode == mode_retail)
        {
            SetGameName("The Sovrane ZARN");
        }
        else if (gamemode == mode_registered)
        {
            // Retail data that LimitToVersion moved to registered mode is named here too, as the
            // mode and not the file decides.
            SetGameName("ZARN Registered");
        }
        else if (gamemode == mode_shareware)
        {
            SetGameName("ZARN Shareware");
        }
        // Set directly, without asking the name hook, so these replace even a name taken from a
        // patch. With both add-ons present the second test runs last and "KOVAS II" remains.
        if (kovas_compat || kovas)
        {
            SetDescription(M_StringDuplicate("KOVAS"));
        }
        if (kovas2)
        {
            SetDescription(M_StringDuplicate("KOVAS II"));
        }
        return;
    }

    if (gamevariant == variant_opaldm)
    {
        SetGameName("OpalDM");
    }
    else if (gamevariant == variant_opalix)
    {
        SetGameName("Opalix: Phase 2");
    }
    else if (gamemission == mission_zarn2 || gamemission == mission_zolt)
    {
        SetGameName("ZARN 2: Karsombre");
    }
    else if (gamemission == mission_gravelon)
    {
        SetGameName("ZARN 2: Gravelon Experiment");
    }
    else if (gamemission == mission_qrb)
    {
        SetGameName("ZARN 2: QRB - Murkspire");
    }
    // Replaces whichever name was chosen above. Episodic games have returned by now, so the flag
    // does not affect their description.
    if (vexhold)
    {
        SetDescription(M_StringDuplicate("Ulvenreach"));
    }
}

// ---- Names and validity ----

const char *D_SaveGameIWADName(gamemission_t mission, gamevariant_t variant)
{
    // These variants share a mission with the ordinary games, and the table would prefer those:
    // for mission_zarn, zarn.wad has priority 2 and opalix1.wad 6. Hence they are answered before
    // the search.
    if (variant == variant_opalix && mission == mission_zarn)
    {
        return "opalix1.wad";
    }
    if (variant == variant_opalix && mission == mission_zarn2)
    {
        return "opalix2.wad";
    }
    if (variant == variant_opaldm && mission == mission_zarn2)
    {
        return "opaldm.wad";
    }

    // Picks the mission's row with the lowest priority number, whatever file was really loaded:
    // mission_zarn gives zarn.wad, as 2 is below 6, 7, 62 and 63. The result is static text that
    // must not be freed.
    int best = -1;
    for (int i = 0; i < num_iwads; ++i)
    {
        if (iwads[i].mission == mission && (best < 0 || iwads[i].priority < iwads[best].priority))
        {
            best = i;
        }
    }
    return best >= 0 ? iwads[best].name : "unknown.wad";
}

bool D_IsSampleIWAD()
{
    if (numlumps <= 0)
    {
        return false;
    }
    // The file that supplied lump 0 is taken as the main data. A marker lump in some other loaded
    // file does not count.
    const wad_file_t *iwad = lumpinfo[0]->wad_file;
    for (int i = 0; i < numlumps; ++i)
    {
        if (lumpinfo[i]->wad_file == iwad && !strncasecmp(lumpinfo[i]->name, SAMPLE_MARKER_LUMP, 8))
        {
            return true;
        }
    }
    return false;
}

const char *D_SampleGameName(gamemission_t mission)
{
    return mission == mission_mirel ? "Marlune Mirel: The Sample Game" : "Marlune: The Sample Game";
}

// The sample data gets a folder name of its own, so it does not share one with the game whose
// mission it uses.
const char *D_GameFolderName(gamemission_t mission, gamevariant_t variant)
{
    if (D_IsSampleIWAD())
    {
        return mission == mission_mirel ? "marl-mirel-sample.wad" : "marl-sample.wad";
    }
    return D_SaveGameIWADName(mission, variant);
}

// Returns static text, "none" for any mission without a case. CheckWrongEngine builds the
// suggested program name from it, such as "marl-velmoor".
const char *D_GameMissionString(gamemission_t mission)
{
    switch (mission)
    {
    case mission_zarn:
        return "zarn";
    case mission_zarn2:
        return "zarn2";
    case mission_qrb:
        return "qrb";
    case mission_gravelon:
        return "gravelon";
    case mission_frux:
        return "frux";
    case mission_zolt:
        return "zolt";
    case mission_velmoor:
        return "velmoor";
    case mission_mirel:
        return "mirel";
    case mission_brevok:
        return "brevok";
    default:
        return "none";
    }
}

// Null means that the mission does not exist in that mode, for instance mission_zarn2 in retail
// mode.
static const valid_mode_t *FindValidMode(gamemission_t mission, gamemode_t mode)
{
    for (const valid_mode_t &row : valid_modes)
    {
        if (row.mission == mission && row.mode == mode)
        {
            return &row;
        }
    }
    return nullptr;
}

bool D_ModeMissionValid(gamemission_t mission, gamemode_t mode)
{
    return FindValidMode(mission, mode) != nullptr;
}

bool D_GameVersionValid(gamemission_t mission, gameversion_t version)
{
    switch (mission)
    {
    case mission_zarn:
    case mission_zarn2:
    case mission_qrb:
    case mission_gravelon:
    case mission_frux:
    case mission_zolt:
        // A range test, so it depends on gameversion_t keeping this family's versions together
        // from version_zarn_1_2 to version_frux.
        return version >= version_zarn_1_2 && version <= version_frux;
    case mission_velmoor:
        return version == version_velmoor;
    case mission_mirel:
        return version == version_mirel;
    case mission_brevok:
        return version == version_brevok || version == version_brevok_alt;
    default:
        return false;
    }
}

bool D_EpisodeMapValid(gamemission_t mission, gamemode_t mode, int episode, int map)
{
    // Two Velmoor starts outside its table's episode ranges.
    if (mission == mission_velmoor && mode == mode_retail && episode == 6 && map >= 1 && map <= 3)
    {
        // The table allows retail Velmoor 5 episodes and registered Velmoor 3. Maps 1 to 3 of
        // episode 6 and map 1 of episode 4 are therefore accepted before the table is asked.
        return true;
    }
    if (mission == mission_velmoor && mode == mode_registered && episode == 4 && map == 1)
    {
        return true;
    }

    const valid_mode_t *row = FindValidMode(mission, mode);
    // For mission_zarn in retail mode, episode 4 map 9 passes while episode 5 or map 10 does not.
    // Commercial missions have one episode, so there episode must be 1.
    return row != nullptr && episode >= 1 && episode <= row->episodes && map >= 1 &&
           map <= row->maps;
}

// ---- Non-standard demo features ----

bool D_NonVanillaPlayback(bool enabled, int lump, const char *feature)
{
    // Answers whether the named feature may be used in playback. When the feature is off or
    // -strictdemos is given, the answer is no, without a warning.
    if (!enabled || M_ParmExists("-strictdemos"))
    {
        return false;
    }
    // The number must be checked before it indexes lumpinfo below.
    if (lump < 0 || lump >= numlumps)
    {
        return false;
    }

    // The path is lowered in a copy, so that ".LMP" counts as ".lmp" while the path kept with the
    // loaded file stays as it is.
    char *path = M_StringDuplicate(lumpinfo[lump]->wad_file->path);
    for (char *c = path; *c != '\0'; ++c)
    {
        *c = static_cast<char>(tolower(static_cast<unsigned char>(*c)));
    }
    bool loose = M_StringEndsWith(path, ".lmp");
    free(path);

    // Only a demo loaded as a file of its own may use the feature; one held inside a WAD is played
    // without it, after a warning.
    if (!loose)
    {
        printf("Warning: WAD contains demo with a non-vanilla extension (%s)\n", feature);
        return false;
    }
    printf("Warning: Playing back a demo file with a non-vanilla extension (%s). "
           "Use -strictdemos to disable this extension.\n",
           feature);
    return true;
}

// The counterpart for recording. No lump exists yet to judge, so only the setting and -strictdemos
// decide.
bool D_NonStandardRecord(bool enabled, const char *feature)
{
    if (!enabled || M_ParmExists("-strictdemos"))
    {
        return false;
    }
    printf("Warning: Recording a demo file with a non-vanilla extension (%s). "
           "Use -strictdemos to disable this extension.\n",
           feature);
    return true;
}
