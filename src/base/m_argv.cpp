// Argument vector, switch search and response files.
// Depends on: i_system (fatal errors), m_misc (string copies).

#include "m_argv.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <strings.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "i_system.h"
#include "m_misc.h"

// Searches, checks and rewrites one shared argument vector. The searches start at slot 1, which
// leaves 0 free to mean "not found". Expanding a response file replaces the whole array, so it has
// to happen before a position or the array pointer is kept, and before the value checks, which see
// just what the vector holds at that moment. Refusals go through I_Error, and the code after such
// a call counts on it not returning. The list of dropped WADs is separate and shares no state with
// the vector.
int myargc = 0;
char **myargv = nullptr;

// A response file may expand the command line to at most this many slots.
static constexpr int MAXARGVS = 100;

int M_CheckParmWithArgs(const char *check, int num_args)
{
    // The bound keeps i + num_args inside the vector: with myargc 4 and num_args 1, i stops at 2
    // and slot 3 is its value. A switch with too few arguments after it is passed over as if it
    // were absent.
    for (int i = 1; i < myargc - num_args; ++i)
    {
        if (myargv[i] == nullptr)
        {
            return 0;
        }
        if (!strcasecmp(check, myargv[i]))
        {
            return i;
        }
    }
    return 0;
}

// The first match in table order wins. The pointer leads into the table's own array, not into the
// list passed in, so it stays valid as long as that table does.
const switch_t *M_FindSwitch(switch_tables_t tables, const char *text)
{
    for (std::span<const switch_t> table : tables)
    {
        for (const switch_t &entry : table)
        {
            if (!strcasecmp(entry.name, text))
            {
                return &entry;
            }
        }
    }
    return nullptr;
}

// True when text, given as a value the switch takes as kind, is a switch
// instead: its reader would skip it (a list ends there), or take it for a
// file or a name.
static bool TakenForASwitch(switch_tables_t tables, switch_takes_t kind, const char *text)
{
    switch (kind)
    {
    case switch_takes_t::number:
        return text[0] == '-' && !isdigit(static_cast<unsigned char>(text[1]));
    case switch_takes_t::word:
        return text[0] == '-' && text[1] != '\0';
    case switch_takes_t::words:
        return text[0] == '-';
    case switch_takes_t::text:
        return M_FindSwitch(tables, text) != nullptr;
    case switch_takes_t::nothing:
    case switch_takes_t::maybe_number:
        break;
    }
    return false;
}

// The values the switch at position needs: present, not empty, not a
// switch; every file of a list not empty.
static void RefuseUnusableValuesAt(switch_tables_t tables, const switch_t &entry, int position)
{
    const char *name = myargv[position];
    const switch_takes_t kinds[2] = {entry.takes, entry.then};
    for (int k = 0; k < 2; ++k)
    {
        const switch_takes_t kind = kinds[k];
        // Returning is enough for both rounds: a switch without a needed first value has no second
        // one to check, and a number that may be left out cannot be missing.
        if (kind == switch_takes_t::nothing || kind == switch_takes_t::maybe_number)
        {
            return;
        }
        const char *which = k == 0 ? "" : "second ";
        // For a switch at position 4 the first value is in slot 5 and the second in slot 6.
        const int at = position + 1 + k;
        if (at >= myargc || myargv[at] == nullptr)
        {
            I_Error("%s: no %svalue follows it; give %s.", name, which, entry.value);
        }
        const char *text = myargv[at];
        if (text[0] == '\0')
        {
            I_Error("%s: its %svalue is empty; give %s.", name, which, entry.value);
        }
        if (TakenForASwitch(tables, kind, text))
        {
            I_Error("%s: '%s' is a switch, not its %svalue; give %s.", name, text, which, entry.value);
        }
        if (kind == switch_takes_t::words)
        {
            // The first value has passed the checks above, so the scan starts one further on and
            // ends where the list does, at a '-' or the end of the vector.
            for (int i = at + 1; i < myargc && myargv[i] != nullptr && myargv[i][0] != '-'; ++i)
            {
                if (myargv[i][0] == '\0')
                {
                    I_Error("%s: one of its values is empty; give %s.", name, entry.value);
                }
            }
        }
    }
}

void M_RefuseUnusableSwitchValues(switch_tables_t tables)
{
    for (int i = 1; i < myargc && myargv[i] != nullptr; ++i)
    {
        const switch_t *entry = M_FindSwitch(tables, myargv[i]);
        if (entry != nullptr)
        {
            RefuseUnusableValuesAt(tables, *entry, i);
        }
    }
}

int M_CheckParm(const char *check)
{
    return M_CheckParmWithArgs(check, 0);
}

bool M_ParmExists(const char *check)
{
    return M_CheckParm(check) != 0;
}

// Builds a new vector from the arguments before position, the words of the file and the arguments
// after it, then swaps it in. The old array and the replaced string are freed here, so both must
// come from malloc. filename may point into that string and must not be used after the free.
void LoadResponseFile(int position, const char *filename)
{
    // Without waiting for a writer, so that a pipe cannot hold up the
    // start; only a regular file has contents of a known length.
    const int fd = open(filename, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        // A file that is there but cannot be opened is not called missing.
        if (errno == ENOENT)
        {
            printf("\nNo such response file: %s\n", filename);
        }
        else
        {
            printf("\nCannot read response file %s: %s\n", filename, strerror(errno));
        }
        fflush(stdout);
        exit(1);
    }
    struct stat info;
    // Asking the open descriptor rather than the path makes sure that the file checked is the one
    // read.
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        I_Error("Failed to read full contents of '%s': it is not a regular file", filename);
    }

    printf("Found response file %s!\n", filename);

    const size_t length = static_cast<size_t>(info.st_size);
    char *file = static_cast<char *>(malloc(length + 1));
    if (file == nullptr)
    {
        close(fd);
        I_Error("Failed to read full contents of '%s'", filename);
    }
    size_t have = 0;
    while (have < length)
    {
        // read may deliver less than asked, hence the loop. An interrupted call is repeated, while
        // an early end (0, the file shrank) is refused rather than parsed as a shorter file.
        const ssize_t got = read(fd, file + have, length - have);
        if (got <= 0)
        {
            if (got < 0 && errno == EINTR)
            {
                continue;
            }
            close(fd);
            free(file);
            I_Error("Failed to read full contents of '%s'", filename);
        }
        have += static_cast<size_t>(got);
    }
    file[length] = '\0';
    close(fd);

    char **newargv = static_cast<char **>(calloc(MAXARGVS, sizeof(char *)));
    if (newargv == nullptr)
    {
        I_Error("Too many arguments up to the response file!");
    }
    // Must come before the copy below, which fills position slots of the fixed-size array.
    if (position >= MAXARGVS)
    {
        I_Error("Too many arguments up to the response file!");
    }

    int newargc = 0;
    for (int i = 0; i < position; ++i)
    {
        newargv[newargc++] = myargv[i];
    }

    size_t k = 0;
    while (k < length)
    {
        while (k < length && isspace(static_cast<unsigned char>(file[k])))
        {
            ++k;
        }
        if (k >= length)
        {
            break;
        }

        size_t start;
        size_t end;
        // A quote counts only at the start of a word: "my file.wad" in quotes is one argument, but
        // a"b c" gives a"b and c". An empty pair of quotes gives an empty argument.
        if (file[k] == '"')
        {
            ++k;
            start = k;
            while (k < length && file[k] != '"' && file[k] != '\n')
            {
                ++k;
            }
            if (k >= length || file[k] == '\n')
            {
                I_Error("Quotes unclosed in response file '%s'", filename);
            }
            end = k;
            ++k; // the closing quote
        }
        else
        {
            start = k;
            while (k < length && !isspace(static_cast<unsigned char>(file[k])))
            {
                ++k;
            }
            end = k;
        }

        if (newargc >= MAXARGVS)
        {
            I_Error("Too many arguments in the response file!");
        }
        std::string_view arg(file + start, end - start);
        // The copy gives the argument its own terminated string, so the file buffer can be freed
        // below.
        newargv[newargc++] = M_StringDuplicate(std::string(arg).c_str());
    }

    const int following = myargc - position - 1;
    // At most 99 of the 100 slots may be used, so that the zeroed last one still ends the vector
    // with a null pointer.
    if (newargc + following >= MAXARGVS)
    {
        I_Error("Too many arguments following the response file!");
    }
    for (int i = position + 1; i < myargc; ++i)
    {
        newargv[newargc++] = myargv[i];
    }

    // Only the replaced string goes; the others have moved to the new array, which now holds their
    // pointers.
    free(myargv[position]);
    free(myargv);
    free(file);
    myargv = newargv;
    myargc = newargc;
}

// The '@' pass runs first, so a "-response" brought in by an '@' file is still found by the second
// loop.
void M_FindResponseFile()
{
    for (int i = 1; i < myargc; ++i)
    {
        if (myargv[i][0] == '@')
        {
            if (myargv[i][1] == '\0')
            {
                I_Error("@: no file name follows it; give a response file as @FILE.");
            }
            // The first argument taken from the file is not examined again.
            LoadResponseFile(i, myargv[i] + 1);
        }
    }

    // Each round searches from the front again, because the vector has been replaced. It also uses
    // up one "-response", and a file that names itself grows the vector until the slot limit ends
    // the program. A "-response" in last place is not found here and stays in the vector.
    for (;;)
    {
        int i = M_CheckParmWithArgs("-response", 1);
        if (i <= 0)
        {
            break;
        }
        // Its file is refused as any file switch's is: "-response ''"
        // names no file, and "-response -warp" names a switch.
        RefuseUnusableValuesAt({std::span<const switch_t>(&response_switch, 1)}, response_switch, i);
        // Replaced rather than removed so that argument lists stopping at
        // the next word beginning with '-' still stop here.
        free(myargv[i]);
        myargv[i] = M_StringDuplicate("-_");
        LoadResponseFile(i + 1, myargv[i + 1]);
    }
}

int M_WholeNumberArgument(const char *name, const char *text)
{
    char *end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    const long value = strtol(text, &end, 10);
    // "12x" stops at the x and is refused, as is text without digits, where end stays at text.
    // 3000000000 fits a 64-bit long, so the int limits are checked separately.
    if (end == text || *end != '\0' || errno != 0 || value < INT_MIN || value > INT_MAX)
    {
        I_Error("%s %s: not a whole number", name, text);
    }
    return static_cast<int>(value);
}

int M_NumberArgument(const char *name, const char *text, int low, int high, const char *what)
{
    const int value = M_WholeNumberArgument(name, text);
    if (value < low || value > high)
    {
        I_Error("%s %s: %s a number from %d to %d", name, text, what, low, high);
    }
    return value;
}

void M_RefuseNumbersOutOfRange(const switch_number_t *switches, int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Asking for one argument guarantees that slot p + 1 exists. Only the first occurrence of
        // a switch is checked, and one without a value is passed over.
        const int p = M_CheckParmWithArgs(switches[i].name, 1);
        if (p > 0)
        {
            M_NumberArgument(switches[i].name, myargv[p + 1], switches[i].low, switches[i].high, switches[i].what);
        }
    }
}

bool M_StrToInt(const char *text, int32_t *value)
{
    unsigned int uvalue;
    // The prefixed forms are tried before decimal, since %d would read "0x1F" as 0 and "010" as 10
    // instead of 31 and 8. "0" and "08" fail the octal form for want of an octal digit after the 0
    // and are read as decimal. Reading unsigned lets 0xffffffff become -1.
    if (sscanf(text, " 0x%x", &uvalue) == 1 || sscanf(text, " 0X%x", &uvalue) == 1 ||
        sscanf(text, " 0%o", &uvalue) == 1)
    {
        *value = static_cast<int32_t>(uvalue);
        return true;
    }
    return sscanf(text, " %d", value) == 1;
}

// ---- Dropped files ----

static std::vector<std::string> dropped_wads;

void M_NoteDroppedWad(const char *path)
{
    // Stores a copy, so the caller's buffer may go afterwards.
    dropped_wads.emplace_back(path);
}

// Returns the live list, not a copy: noting or forgetting a WAD while walking it would invalidate
// the walk.
const std::vector<std::string> &M_DroppedWads()
{
    return dropped_wads;
}

void M_ForgetDroppedWads()
{
    dropped_wads.clear();
}
