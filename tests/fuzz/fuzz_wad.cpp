// Fuzzes the WAD directory reader and what is built on the directory.
//
// Each input is written to a temporary ".wad" file and its directory read
// and checked through the engine's own reader. A directory the reader
// refuses ends there (the engine would stop with a fatal error naming the
// file). An accepted file is added, its lump hash built, every lump looked
// up by name, read and cached, and, when it has flat and sprite sections,
// merged onto itself; then everything is freed again so that memory does
// not grow from one input to the next.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <unistd.h>

#include "m_argv.h"
#include "scratch_files.h"
#include "w_file.h"
#include "w_merge.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

std::string wad_path;

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    wad_path = FuzzPath("input.wad");
}

// Index of the first lump named name, or -1.
int First(const char *name)
{
    for (int i = 0; i < numlumps; ++i)
    {
        if (strncasecmp(lumpinfo[i]->name, name, 8) == 0)
        {
            return i;
        }
    }
    return -1;
}

bool HasSection(const char *start, const char *end)
{
    int s = First(start);
    int e = First(end);
    return s >= 0 && e >= 0 && s < e;
}

void Exercise()
{
    W_GenerateHashTable();
    for (lumpindex_t i = 0; i < numlumps; ++i)
    {
        char name[9] = {};
        memcpy(name, lumpinfo[i]->name, 8);
        lumpindex_t found = W_CheckNumForName(name);
        if (found < i || strncasecmp(lumpinfo[found]->name, name, 8) != 0)
        {
            abort();  // the newest lump of a name must be found
        }
        void *data = W_CacheLumpNum(i, PU_CACHE);
        if (W_LumpLength(i) > 0 && data == nullptr)
        {
            abort();
        }
        W_ReleaseLumpNum(i);
        W_CheckNumForNameFromTo(name, numlumps - 1, 0);
    }
    W_MapsSourceWADName();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }
    FuzzWriteFile(wad_path, data, size);

    wad_file_t *file = W_OpenFile(wad_path.c_str());
    if (file == nullptr)
    {
        return 0;
    }
    int32_t count = 0;
    char error[512];
    lumpinfo_t *records = W_ReadDirectory(file, wad_path.c_str(), &count, error, sizeof(error));
    W_CloseFile(file);
    if (records == nullptr)
    {
        return 0;
    }
    free(records);

    W_AddFile(wad_path.c_str());
    Exercise();
    // Merging needs both sections in the lumps before the merged file;
    // each step may change the directory, so the check is made anew.
    auto sections = [] { return HasSection("F_START", "F_END") && HasSection("S_START", "S_END"); };
    if (sections())
    {
        W_MergeFile(wad_path.c_str());
        Exercise();
    }
    if (sections())
    {
        W_NWTMergeSections(wad_path.c_str(), true, true);
        Exercise();
    }
    if (sections())
    {
        W_NWTMaskSprites(wad_path.c_str());
        Exercise();
    }
    W_Shutdown();
    return 0;
}
