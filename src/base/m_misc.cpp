// String, path and file helpers.
// Depends on: i_system (fatal errors, I_Realloc), z_zone (M_ReadFile's block),
// the text screen's bounded formatted print.

#include "m_misc.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <strings.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "i_system.h"
#include "textscreen/txt_main.h"
#include "z_zone.h"

// The copy comes from strdup, so its owner releases it with free, as M_FileCaseExists does with
// its working copy. A failed allocation goes to I_Error, so callers don't test for null.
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

// Copies at most size - 1 bytes and ends dest with a zero byte unless size is 0, when dest is not
// touched. True means the whole text fitted: with size 4, "abc" gives true, while "abcdef" leaves
// "abc" and gives false. The two buffers must not overlap, because memcpy does the copying.
bool M_StringCopy(char *dest, const char *src, size_t size)
{
    if (size == 0)
    {
        return false;
    }
    size_t length = strlen(src);
    size_t copied = length < size ? length : size - 1;
    memcpy(dest, src, copied);
    dest[copied] = '\0';
    return length < size;
}

// The argument list must end with a null pointer of type const char *, since nothing else stops
// the two loops. The first loop adds up the lengths and the second copies: "ab", "cd", nullptr
// needs 2 + 1 + 2 = 5 bytes. The caller frees the result.
char *M_StringJoin(const char *first, ...)
{
    size_t total = strlen(first) + 1;
    va_list args;
    va_start(args, first);
    for (const char *part = va_arg(args, const char *); part != nullptr;
         part = va_arg(args, const char *))
    {
        total += strlen(part);
    }
    va_end(args);

    char *result = static_cast<char *>(malloc(total));
    if (result == nullptr)
    {
        I_Error("M_StringJoin: Failed to allocate new string.");
    }

    size_t length = strlen(first);
    memcpy(result, first, length);
    // The measuring pass used up the argument list, so it is started again to visit the same parts
    // in the same order.
    va_start(args, first);
    for (const char *part = va_arg(args, const char *); part != nullptr;
         part = va_arg(args, const char *))
    {
        size_t part_length = strlen(part);
        memcpy(result + length, part, part_length);
        length += part_length;
    }
    va_end(args);
    result[length] = '\0';
    return result;
}

// Counts the matches first to size the result exactly, then copies in a second pass. Both passes
// step over a whole needle, so they find the same matches. Replacing "--" by "+" in "a--b" needs 4
// - 2 + 1 + 1 = 4 bytes. Inserted text is not searched again, so a replacement may contain the
// needle.
char *M_StringReplace(const char *haystack, const char *needle, const char *replacement)
{
    size_t needle_length = strlen(needle);
    // An empty needle would match everywhere without advancing.
    if (needle_length == 0)
    {
        return M_StringDuplicate(haystack);
    }
    size_t replacement_length = strlen(replacement);

    size_t occurrences = 0;
    for (const char *p = strstr(haystack, needle); p != nullptr;
         p = strstr(p + needle_length, needle))
    {
        ++occurrences;
    }

    // Each occurrence removes needle_length bytes that the haystack holds, so
    // the subtraction cannot go below zero.
    size_t result_length = strlen(haystack) - occurrences * needle_length +
                           occurrences * replacement_length + 1;
    char *result = static_cast<char *>(malloc(result_length));
    if (result == nullptr)
    {
        I_Error("M_StringReplace: Failed to allocate new string");
    }

    char *out = result;
    const char *in = haystack;
    for (const char *p = strstr(in, needle); p != nullptr; p = strstr(in, needle))
    {
        memcpy(out, in, static_cast<size_t>(p - in));
        out += p - in;
        memcpy(out, replacement, replacement_length);
        out += replacement_length;
        in = p + needle_length;
    }
    // What follows the last match, or the whole haystack when there was none.
    size_t rest = strlen(in);
    memcpy(out, in, rest);
    out[rest] = '\0';
    return result;
}

bool M_StringEndsWith(const char *text, const char *suffix)
{
    size_t text_length = strlen(text);
    size_t suffix_length = strlen(suffix);
    // The length test comes first, so that the pointer never starts before text. An empty suffix
    // matches every text.
    return text_length >= suffix_length &&
           strcmp(text + text_length - suffix_length, suffix) == 0;
}

// Returns a pointer into haystack, not a copy. An empty needle matches at the start.
const char *M_StrCaseStr(const char *haystack, const char *needle)
{
    size_t haystack_length = strlen(haystack);
    size_t needle_length = strlen(needle);
    // Without this test the unsigned subtraction in the loop's limit would wrap round, and the
    // loop would run past the end of haystack.
    if (needle_length > haystack_length)
    {
        return nullptr;
    }
    for (size_t i = 0; i <= haystack_length - needle_length; ++i)
    {
        if (strncasecmp(haystack + i, needle, needle_length) == 0)
        {
            return haystack + i;
        }
    }
    return nullptr;
}

void M_ForceUppercase(char *text)
{
    // Read as unsigned char because toupper is undefined for negative values other than EOF, which
    // bytes above 127 become where char is signed.
    for (unsigned char *p = reinterpret_cast<unsigned char *>(text); *p != '\0'; ++p)
    {
        *p = static_cast<unsigned char>(toupper(*p));
    }
}

// The result points into path, which M_FileCaseExists uses to change the name inside its own copy.
// A path ending in a slash gives an empty name.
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
    // The copy is cut at its last slash, so "maps/e1/zarn.wad" becomes "maps/e1". The caller frees
    // it.
    char *result = M_StringDuplicate(path);
    result[slash - path] = '\0';
    return result;
}

// True when path names a folder, or a file this user may read. Only the
// name is looked at: opening a named pipe would wait for a writer.
static bool SpellingExists(const char *path)
{
    struct stat info;
    // stat follows symbolic links, so a link whose target is missing counts as not existing.
    if (stat(path, &info) != 0)
    {
        return false;
    }
    return S_ISDIR(info.st_mode) || access(path, R_OK) == 0;
}

static void LowerCase(char *text)
{
    for (unsigned char *p = reinterpret_cast<unsigned char *>(text); *p != '\0'; ++p)
    {
        *p = static_cast<unsigned char>(tolower(*p));
    }
}

// Tries the spelling given, then a few usual ones, then the folder's listing. For "Zarn2.Wad" the
// order is "Zarn2.Wad", "zarn2.wad", "ZARN2.WAD", "ZARN2.wad", "Zarn2.wad". Returns the spelling
// found as a string the caller frees, or null.
char *M_FileCaseExists(const char *path)
{
    char *copy = M_StringDuplicate(path);
    // Only the file-name part ever changes case, never the folders.
    char *name = copy + (M_BaseName(copy) - copy);
    // A spelling equal to the one tried before (a name already in lower
    // case, say) is not looked for again.
    std::string tried;
    bool first = true;
    const auto exists = [&]() {
        if (!first && tried == name)
        {
            return false;
        }
        first = false;
        tried = name;
        return SpellingExists(copy);
    };

    if (exists())
    {
        return copy;
    }

    LowerCase(name);
    if (exists())
    {
        return copy;
    }

    M_ForceUppercase(name);
    if (exists())
    {
        return copy;
    }

    char *dot = strrchr(name, '.');
    // The name is all upper case here, so this gives "ZARN2.wad". A name whose only dot comes
    // first has no extension to change.
    if (dot != nullptr && dot > name)
    {
        LowerCase(dot + 1);
        if (exists())
        {
            return copy;
        }
    }

    // The first letter is still upper case, so lowering the rest gives "Zarn2.wad". A single
    // letter has already been tried in both cases, and an empty name has nothing after its first
    // character.
    if (strlen(name) > 1)
    {
        LowerCase(name + 1);
        if (exists())
        {
            return copy;
        }
    }

    // Any other mixture of cases ("Zarn2.WAD"): the folder's entries that
    // equal the name without case, the first in byte order so that the
    // choice does not depend on the order the folder lists them in.
    const std::string wanted = M_BaseName(path);
    // Keeps its trailing slash, so an entry's name can be appended directly. It is empty when path
    // has no folder part, and then "." is listed.
    std::string folder(path, static_cast<size_t>(M_BaseName(path) - path));
    std::string best;
    if (!wanted.empty())
    {
        if (DIR *dir = opendir(folder.empty() ? "." : folder.c_str()))
        {
            while (const struct dirent *entry = readdir(dir))
            {
                if (strcasecmp(entry->d_name, wanted.c_str()) == 0 &&
                    (best.empty() || strcmp(entry->d_name, best.c_str()) < 0) &&
                    SpellingExists((folder + entry->d_name).c_str()))
                {
                    best = entry->d_name;
                }
            }
            closedir(dir);
        }
    }
    free(copy);
    return best.empty() ? nullptr : M_StringDuplicate((folder + best).c_str());
}

// The reason a path that exists as a symbolic link does not open: the
// file it names is missing. Null when path is no symbolic link.
static const char *DanglingLinkReason(const char *path, int error)
{
    // Keeps the text alive after the return; the next call on the same thread that finds a link
    // overwrites it.
    static thread_local std::string reason;
    struct stat info;
    if (lstat(path, &info) != 0 || !S_ISLNK(info.st_mode))
    {
        return nullptr;
    }
    // Some links, such as those under /proc, report a size of 0, hence the fixed size for them.
    // readlink adds no zero byte, so the string is then cut to the length returned, or to nothing
    // on failure.
    std::string target(info.st_size > 0 ? static_cast<size_t>(info.st_size) + 1 : 4096, '\0');
    const ssize_t length = readlink(path, target.data(), target.size());
    target.resize(length > 0 ? static_cast<size_t>(length) : 0);
    reason = "it is a symbolic link to " + target + ": " + strerror(error);
    return reason.c_str();
}

// On failure it returns null with errno set, and stores the reason if why is not null. On success
// why is left unwritten. The reason is not the caller's to free, and a later call may overwrite
// it.
FILE *M_OpenRegularFile(const char *path, const char **why)
{
    const char *reason = nullptr;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat info;
    if (fd < 0)
    {
        const int error = errno;
        reason = strerror(error);
        if (error == ENOENT)
        {
            if (const char *dangling = DanglingLinkReason(path, error))
            {
                reason = dangling;
            }
        }
        // Looking at the link may have changed errno, so the error from open is put back.
        errno = error;
    }
    else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        // Set after close, which may change errno itself. Folders and named pipes can open
        // successfully for reading and are turned away here.
        errno = EINVAL;
        reason = "it is not a regular file";
    }
    else
    {
        // Reads of a regular file never block; the flag only had to keep
        // the open itself from waiting.
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        if (FILE *file = fdopen(fd, "rb"))
        {
            return file;
        }
        const int error = errno;
        close(fd);
        errno = error;
        reason = strerror(errno);
    }
    if (why != nullptr)
    {
        *why = reason;
    }
    return nullptr;
}

// lstat doesn't follow links, so a dangling link still takes its name. Errors other than ENOENT,
// such as a folder that may not be searched, also count as taken.
bool M_NameTaken(const char *path)
{
    struct stat info;
    return lstat(path, &info) == 0 || errno != ENOENT;
}

// Returns the length without the added zero byte. The block comes from Z_Malloc, so it is released
// with Z_Free, not free. An empty file gives 0 and a block holding just the zero byte.
int M_ReadFile(const char *path, uint8_t **buffer)
{
    const char *why = nullptr;
    FILE *file = M_OpenRegularFile(path, &why);
    if (file == nullptr)
    {
        I_Error("Couldn't read file %s: %s", path, why);
    }

    struct stat info;
    if (fstat(fileno(file), &info) != 0 || info.st_size < 0)
    {
        fclose(file);
        I_Error("Couldn't read file %s", path);
    }
    // The length is returned as an int and one terminating byte is added.
    if (info.st_size > INT_MAX - 1)
    {
        fclose(file);
        I_Error("Couldn't read file %s: it is too large", path);
    }
    size_t length = static_cast<size_t>(info.st_size);

    auto *data = static_cast<uint8_t *>(Z_Malloc(length + 1, PU_STATIC, nullptr));
    size_t count = fread(data, 1, length, file);
    fclose(file);
    // The length was taken before reading, so a file that shrank meanwhile, or a read error, ends
    // up here.
    if (count < length)
    {
        Z_Free(data);
        I_Error("Couldn't read file %s", path);
    }
    data[length] = '\0';
    *buffer = data;
    return static_cast<int>(length);
}

// n is the number of elements to add room for, not the new total: capacity 8 with n = 8 becomes
// 16. The array pointer lies just behind its header, and the block may move, so the caller must go
// on with the pointer returned. The count of an existing array stays as it was.
void *M_ArrayGrow(void *array, size_t element_size, int n)
{
    int64_t capacity = array == nullptr ? 0 : M_ArrayHeader(array)->capacity;
    // Added in 64 bits, so the sum can be compared with INT32_MAX before it is stored as 32 bits.
    // The size limit is tested by division, because the multiplication itself could overflow.
    int64_t new_capacity = capacity + n;
    if (n < 0 || new_capacity > INT32_MAX ||
        (element_size != 0 &&
         static_cast<uint64_t>(new_capacity) > (SIZE_MAX - sizeof(m_array_header_t)) / element_size))
    {
        I_Error("M_ArrayGrow: cannot grow an array of %lli elements by %i",
                static_cast<long long>(capacity), n);
    }
    size_t bytes = static_cast<size_t>(new_capacity) * element_size + sizeof(m_array_header_t);

    m_array_header_t *header;
    if (array == nullptr)
    {
        header = static_cast<m_array_header_t *>(I_Realloc(nullptr, bytes));
        header->count = 0;
    }
    else
    {
        header = static_cast<m_array_header_t *>(I_Realloc(M_ArrayHeader(array), bytes));
    }
    header->capacity = static_cast<int32_t>(new_capacity);
    return header + 1;
}

void M_ArrayFree(void *array)
{
    if (array != nullptr)
    {
        // The allocation begins at the header, so that address is freed, not the array pointer.
        free(M_ArrayHeader(array));
    }
}

int M_snprintf(char *buffer, size_t size, const char *format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = TXT_vsnprintf(buffer, size, format, args);
    va_end(args);
    return result;
}
