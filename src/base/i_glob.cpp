// Directory globbing over one folder, unsorted (streaming) or sorted (every
// match collected on the first call).
// Depends on: m_misc (string copies and joins), i_system (I_Realloc).

#include "i_glob.h"

#include <cctype>
#include <cstdarg>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include "i_system.h"
#include "m_misc.h"

// Walks one folder and yields the path of each non-directory entry whose name matches at least one
// wildcard pattern. The iterator owns its pattern copies, the open directory stream and the
// strings it hands out, so callers must not free those. Without the sorted flag, each step reads
// the stream up to the next match and replaces the previous string. With it, the first step drains
// the stream into an array, sorts it, and later steps only advance an index. An iterator is
// started, stepped until null, then ended once.
struct glob_s
{
    char **patterns;
    int num_patterns;
    int flags;
    DIR *dir;
    char *directory;
    char *last_filename;
    // Sorted mode only.
    char **filenames;
    int filenames_len;
    int next_index;  // -1 until the names are collected
};

// A null array with count 0 is fine, as in an iterator that never collected names.
static void FreeStrings(char **strings, int count)
{
    for (int i = 0; i < count; ++i)
    {
        free(strings[i]);
    }
    free(strings);
}

glob_t *I_StartMultiGlob(const char *folder, int flags, const char *pattern, ...)
{
    // The arguments are walked twice, first to count and then to copy. "*.a", "*.b", nullptr gives
    // 2, since the named pattern is the initial 1.
    int num_patterns = 1;
    va_list args;
    va_start(args, pattern);
    while (va_arg(args, const char *) != nullptr)
    {
        ++num_patterns;
    }
    va_end(args);

    auto **patterns = static_cast<char **>(malloc(sizeof(char *) * static_cast<size_t>(num_patterns)));
    if (patterns == nullptr)
    {
        return nullptr;
    }
    patterns[0] = M_StringDuplicate(pattern);
    va_start(args, pattern);
    for (int i = 1; i < num_patterns; ++i)
    {
        patterns[i] = M_StringDuplicate(va_arg(args, const char *));
    }
    va_end(args);

    auto *result = static_cast<glob_t *>(malloc(sizeof(glob_t)));
    if (result == nullptr)
    {
        FreeStrings(patterns, num_patterns);
        return nullptr;
    }

    result->dir = opendir(folder);
    if (result->dir == nullptr)
    {
        FreeStrings(patterns, num_patterns);
        free(result);
        return nullptr;
    }

    // Copied only after the folder has opened, so the failure paths above have just the patterns
    // and the struct to release.
    result->directory = M_StringDuplicate(folder);
    result->patterns = patterns;
    result->num_patterns = num_patterns;
    result->flags = flags;
    result->last_filename = nullptr;
    result->filenames = nullptr;
    result->filenames_len = 0;
    result->next_index = -1;
    return result;
}

void I_EndGlob(glob_t *glob)
{
    if (glob == nullptr)
    {
        return;
    }
    FreeStrings(glob->patterns, glob->num_patterns);
    FreeStrings(glob->filenames, glob->filenames_len);
    free(glob->directory);
    free(glob->last_filename);
    closedir(glob->dir);
    free(glob);
}

// tolower needs an unsigned char value, so callers cast first; a negative char would be undefined
// behaviour.
static int FoldCase(int c, bool nocase)
{
    return nocase ? tolower(c) : c;
}

// '*' matches any run of characters (also none), '?' exactly one character.
static bool MatchesGlob(const char *name, const char *pattern, bool nocase)
{
    while (*pattern != '\0')
    {
        if (*pattern == '*')
        {
            // Tries the rest of the pattern at every position. For "*.wad" against "a.wad", ".wad"
            // fails at 'a' and matches at '.'.
            const char *rest = pattern + 1;
            for (;; ++name)
            {
                if (MatchesGlob(name, rest, nocase))
                {
                    return true;
                }
                // Tested after the recursive call, so the rest also gets its chance against the
                // empty tail; that lets "a*" match "a".
                if (*name == '\0')
                {
                    return false;
                }
            }
        }
        if (*name == '\0')
        {
            return false;
        }
        if (*pattern != '?' &&
            FoldCase(static_cast<unsigned char>(*pattern), nocase) !=
                FoldCase(static_cast<unsigned char>(*name), nocase))
        {
            return false;
        }
        ++pattern;
        ++name;
    }
    // The whole name must be used up: "a?" matches "ab" but not "abc".
    return *name == '\0';
}

static bool MatchesAnyGlob(const char *name, const glob_t *glob)
{
    bool nocase = (glob->flags & GLOB_FLAG_NOCASE) != 0;
    for (int i = 0; i < glob->num_patterns; ++i)
    {
        if (MatchesGlob(name, glob->patterns[i], nocase))
        {
            return true;
        }
    }
    return false;
}

static bool IsDirectory(const char *folder, const struct dirent *entry)
{
    if (entry->d_type == DT_DIR)
    {
        return true;
    }
    if (entry->d_type != DT_UNKNOWN && entry->d_type != DT_LNK)
    {
        return false;
    }
    // The entry type settles nothing for links and unknown types. stat follows links, so a link to
    // a folder counts as a folder, while a dangling one does not.
    char *path = M_StringJoin(folder, "/", entry->d_name, nullptr);
    struct stat info;
    bool result = stat(path, &info) == 0 && S_ISDIR(info.st_mode);
    free(path);
    return result;
}

// Next matching path as a new heap string, or null at the end of the folder.
static char *NextMatchingFile(glob_t *glob)
{
    for (;;)
    {
        const struct dirent *entry = readdir(glob->dir);
        if (entry == nullptr)
        {
            return nullptr;
        }
        // The directory test also drops "." and "..", which "*" would otherwise match.
        if (!IsDirectory(glob->directory, entry) && MatchesAnyGlob(entry->d_name, glob))
        {
            return M_StringJoin(glob->directory, "/", entry->d_name, nullptr);
        }
    }
}

static int CompareNames(const char *a, const char *b, bool nocase)
{
    return nocase ? strcasecmp(a, b) : strcmp(a, b);
}

// Quicksort with the last element as pivot; recursion on the lower part,
// iteration on the upper.
static void SortFilenames(char **names, int len, bool nocase)
{
    while (len > 1)
    {
        char *pivot = names[len - 1];
        int left = 0;
        // Names before left sort below the pivot. With c, a, b the pivot is b; a swaps with c,
        // then b takes slot 1, giving a, b, c.
        for (int i = 0; i < len - 1; ++i)
        {
            if (CompareNames(names[i], pivot, nocase) < 0)
            {
                char *tmp = names[i];
                names[i] = names[left];
                names[left] = tmp;
                ++left;
            }
        }
        names[len - 1] = names[left];
        names[left] = pivot;

        SortFilenames(names, left, nocase);
        // The pivot is in its final place and belongs to neither part, so len shrinks every round.
        names += left + 1;
        len -= left + 1;
    }
}

static void ReadAllFilenames(glob_t *glob)
{
    for (char *name = NextMatchingFile(glob); name != nullptr; name = NextMatchingFile(glob))
    {
        glob->filenames = static_cast<char **>(I_Realloc(
            glob->filenames, sizeof(char *) * (static_cast<size_t>(glob->filenames_len) + 1)));
        glob->filenames[glob->filenames_len++] = name;
    }
    // Set even when nothing matched, so an empty result is not collected again.
    glob->next_index = 0;
    SortFilenames(glob->filenames, glob->filenames_len, (glob->flags & GLOB_FLAG_NOCASE) != 0);
}

const char *I_NextGlob(glob_t *glob)
{
    if (glob == nullptr)
    {
        return nullptr;
    }

    if ((glob->flags & GLOB_FLAG_SORTED) == 0)
    {
        // Ends the life of the string returned by the previous call; at the end of the folder the
        // field becomes null, which free accepts.
        free(glob->last_filename);
        glob->last_filename = NextMatchingFile(glob);
        return glob->last_filename;
    }

    if (glob->next_index < 0)
    {
        ReadAllFilenames(glob);
    }
    // The index stays at the end, so further calls keep returning null.
    if (glob->next_index >= glob->filenames_len)
    {
        return nullptr;
    }
    return glob->filenames[glob->next_index++];
}
