// WAD command line and autoload folders.
// Depends on: m_argv, m_misc, i_glob, m_config (M_GetAutoloadDir), d_iwad
// (file search, mission and variant), w_wad and w_merge (adding and merging
// files), deh_main (patch files and lumps).

#include "w_main.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "d_iwad.h"
#include "deh_main.h"
#include "i_glob.h"
#include "m_argv.h"
#include "m_config.h"
#include "m_misc.h"
#include "w_merge.h"
#include "w_wad.h"

int autoload_wad = 1;
int autoload_deh = 1;
bool modifiedgame = false;

static void MergeFlats(const char *path)
{
    W_NWTMergeSections(path, true, false);
}

static void MergeSprites(const char *path)
{
    W_NWTMergeSections(path, false, true);
}

static void MergeFlatsAndSprites(const char *path)
{
    W_NWTMergeSections(path, true, true);
}

static void MergeFile(const char *path)
{
    W_MergeFile(path);
}

static void MaskSprites(const char *path)
{
    W_NWTMaskSprites(path);
}

struct file_option_t
{
    const char *name;
    const char *message;
    void (*load)(const char *path);
};

static constexpr file_option_t file_options[] = {
    {"-merge", "  merging %s\n", MergeFile},
    {"-nwtmerge", " performing NWT-style merge of %s\n", MaskSprites},
    {"-af", " merging flats from %s\n", MergeFlats},
    {"-as", " merging sprites from %s\n", MergeSprites},
    {"-aa", " merging sprites and flats from %s\n", MergeFlatsAndSprites},
    {"-file", "  merging %s\n", MergeFile},
};

// The options whose file arguments get a per-add-on autoload folder.
static constexpr const char *loadparms[] = {"-file", "-merge"};

// Position of the first file argument of option, or 0; the arguments run up
// to the next one that begins with '-'.
static int FirstFileArg(const char *option)
{
    int p = M_CheckParmWithArgs(option, 1);
    return p > 0 ? p + 1 : 0;
}

static bool IsFileArg(int p)
{
    return p > 0 && p < myargc && myargv[p][0] != '-';
}

bool W_ParseCommandLine()
{
    bool modified = false;

    for (const file_option_t &option : file_options)
    {
        int p = FirstFileArg(option.name);
        if (p == 0)
        {
            continue;
        }
        // Anything after "-file" counts, even another option.
        if (!strcmp(option.name, "-file"))
        {
            modified = true;
        }
        for (; IsFileArg(p); ++p)
        {
            modified = true;
            char *path = D_TryFindWADByName(myargv[p]);
            printf(option.message, path);
            option.load(path);
            free(path);
        }
    }

    return modified;
}

void W_AutoLoadWADs(const char *folder)
{
    glob_t *glob = I_StartMultiGlob(folder, GLOB_FLAG_NOCASE | GLOB_FLAG_SORTED, "*.wad", "*.lmp",
                                    nullptr);
    for (const char *path = I_NextGlob(glob); path != nullptr; path = I_NextGlob(glob))
    {
        printf("  [autoload]  merging %s\n", path);
        W_MergeFile(path);
    }
    I_EndGlob(glob);
}

static bool AutoloadDisabled()
{
    return M_ParmExists("-noautoload");
}

static void AutoLoadFolder(const char *name)
{
    char *folder = M_GetAutoloadDir(name);
    if (folder == nullptr)
    {
        return;
    }
    DEH_AutoLoadPatches(folder);
    W_AutoLoadWADs(folder);
    free(folder);
}

void W_AutoLoadGameFolders()
{
    if (AutoloadDisabled() || autoload_wad == 0)
    {
        return;
    }

    // The extras file is optional: when absent it is not mentioned.
    char *extras = M_FileCaseExists("extras.wad");
    if (extras == nullptr)
    {
        extras = D_FindWADByName("extras.wad");
    }
    if (extras != nullptr)
    {
        printf("  adding %s\n", extras);
        W_AddFile(extras);
        free(extras);
    }

    // The folder shared by the real Zarn data sets is not for the
    // replacement data nor for the project's sample.
    const bool sample = D_IsSampleIWAD();
    bool zarn_mission = gamemission == mission_zarn || gamemission == mission_zarn2 ||
                        gamemission == mission_qrb || gamemission == mission_gravelon;
    if (zarn_mission && gamevariant != variant_opalix && !sample)
    {
        AutoLoadFolder("zarn-all");
    }
    AutoLoadFolder(D_GameFolderName(gamemission, gamevariant));
}

void W_LoadDehFiles()
{
    for (int p = FirstFileArg("-deh"); IsFileArg(p); ++p)
    {
        char *path = D_TryFindWADByName(myargv[p]);
        DEH_LoadFile(path);
        free(path);
    }
}

// Calls load with the autoload folder of every file argument of loadparms.
// A base name that is empty, "." or ".." would name the autoload root or its
// parent instead of a folder of its own, so it gets none.
static void ForEachAddOnFolder(void (*load)(const char *folder))
{
    for (const char *option : loadparms)
    {
        for (int p = FirstFileArg(option); IsFileArg(p); ++p)
        {
            const char *base = M_BaseName(myargv[p]);
            if (base[0] == '\0' || !strcmp(base, ".") || !strcmp(base, ".."))
            {
                continue;
            }
            char *folder = M_GetAutoloadDir(base);
            if (folder != nullptr)
            {
                load(folder);
                free(folder);
            }
        }
    }
}

void W_AutoLoadAddOnWADs()
{
    if (autoload_wad == 2 && !AutoloadDisabled())
    {
        ForEachAddOnFolder(W_AutoLoadWADs);
    }
}

static void AutoLoadPatches(const char *folder)
{
    DEH_AutoLoadPatches(folder);
}

void W_AutoLoadAddOnPatches()
{
    if (autoload_deh == 2 && !AutoloadDisabled())
    {
        ForEachAddOnFolder(AutoLoadPatches);
    }
}

int W_LoadAddOnDehackedLumps()
{
    if (M_ParmExists("-nodehlump") || M_ParmExists("-nodeh") || numlumps <= 0)
    {
        return 0;
    }

    // The IWAD was added first; merging may have woven add-on lumps into
    // its range, so only lumps after its last one are the add-ons' own.
    const wad_file_t *iwad = lumpinfo[0]->wad_file;
    int last = numlumps - 1;
    while (last > 0 && lumpinfo[last]->wad_file != iwad)
    {
        --last;
    }

    int loaded = 0;
    for (int i = last + 1; i < numlumps; ++i)
    {
        if (!strncmp(lumpinfo[i]->name, "DEHACKED", 8))
        {
            DEH_LoadLump(i, true);
            ++loaded;
        }
    }
    printf("  loaded %i DEHACKED lumps from PWAD files.\n", loaded);
    return loaded;
}
