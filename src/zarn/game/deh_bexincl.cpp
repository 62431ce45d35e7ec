// The INCLUDE section: "INCLUDE [NOTEXT] <file>" reads another patch file
// from inside a patch file (not from a lump or a built-in patch, and not
// from an included file); NOTEXT drops its Text sections. A name that does
// not exist as given is looked for beside the including file.
// Depends on: the patch core, string helpers.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "deh_zarn.h"
#include "m_misc.h"

int bex_nested = 0;

// Present when it is a readable regular file or names a folder (looked
// at without opening it, so that a named pipe cannot hold up the patch).
static bool PathPresent(const char *path)
{
    struct stat info;
    return stat(path, &info) == 0 &&
           (S_ISDIR(info.st_mode) || (S_ISREG(info.st_mode) && access(path, R_OK) == 0));
}

static void *DEH_BEXInclStart(deh_context_t *context, char *line)
{
    if (!DEH_IsFile(context))
    {
        DEH_Warning(context, "DEHACKED lumps may not include files");
        return nullptr;
    }
    if (bex_nested)
    {
        DEH_Warning(context, "Included files may not include other files");
        return nullptr;
    }

    char name[33] = {};
    if (sscanf(line, "INCLUDE NOTEXT %32s", name) == 1)
    {
        bex_notext = 1;
    }
    else if (sscanf(line, "INCLUDE %32s", name) != 1)
    {
        DEH_Warning(context, "Parse error on section start");
        return nullptr;
    }

    char *path = nullptr;
    if (PathPresent(name))
    {
        path = M_StringDuplicate(name);
    }
    else
    {
        char *folder = M_DirName(DEH_FileName(context));
        path = M_StringJoin(folder, "/", name, nullptr);
        free(folder);
        if (!PathPresent(path))
        {
            free(path);
            path = nullptr;
        }
    }

    bex_nested = 1;
    if (path == nullptr || !DEH_LoadFile(path))
    {
        DEH_Warning(context, "Could not include \"%s\"", name);
    }
    free(path);
    bex_nested = 0;
    bex_notext = 0;
    return nullptr;
}

static void DEH_BEXInclParseLine(deh_context_t *, char *, void *)
{
}

const deh_section_t deh_section_bexincl = {
    "INCLUDE", nullptr, DEH_BEXInclStart, DEH_BEXInclParseLine, nullptr, nullptr,
};
