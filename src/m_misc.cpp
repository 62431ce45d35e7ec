// String, path and file helpers.
// Depends on: i_system (fatal errors).

#include "m_misc.h"

#include <cstdlib>
#include <cstring>

#include "i_system.h"

// The caller owns the copy and releases it with free, as strdup allocates with malloc. text must
// not be null.
char *M_StringDuplicate(const char *text)
{
    char *result = strdup(text);
    if (result == nullptr)
    {
        I_Error("Failed to duplicate string (length %lli)\n",
                static_cast<long long>(strlen(text)));
    }
    return result;
}

// The result points into path and owns nothing; "maps/" gives an empty string.
const char *M_BaseName(const char *path)
{
    const char *slash = strrchr(path, '/');
    return slash == nullptr ? path : slash + 1;
}

char *M_DirName(const char *path)
{
    const char *slash = strrchr(path, '/');
    if (slash == nullptr)
    {
        return M_StringDuplicate(".");
    }
    char *result = M_StringDuplicate(path);
    // For "a/b.wad" the offset is 1, leaving "a".
    result[slash - path] = '\0';
    return result;
}
