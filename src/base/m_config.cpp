// Configuration folder, binding of settings to program variables, reading
// and writing the configuration file, and the autoload and screenshot
// folders chosen from settings.
// Depends on: i_system (fatal errors, exedir), m_argv ("-config",
// "-shotdir"), m_misc (string helpers), m_config_table (the rows), SDL (the
// per-user folder).

#include "m_config.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>

#include "i_system.h"
#include "m_argv.h"
#include "m_atomic.h"
#include "m_misc.h"

// configdir and screenshotdir start empty; once set they are heap strings.
static char no_folder[1] = "";

char *configdir = no_folder;
const char *default_main_config = "marl-zarn.ini";
char *autoload_path = nullptr;
char *screenshotdir = no_folder;
char *ShotPathConfig = nullptr;

// Both engines keep their files in the same per-user folder.
static const char *const PREF_APP_NAME = "marl-zarn";

// A name is read as at most this many characters; the rest of a longer name
// becomes the start of its value.
static constexpr size_t MAX_NAME_LENGTH = 79;
// Values longer than this are cut and the rest of their line is dropped, so a
// long line never spills into the next entry.
static constexpr size_t MAX_VALUE_LENGTH = 4095;

// The key code of the right shift key, which two scan codes give; it is
// always written as scan code 54.
static constexpr int32_t KEY_RSHIFT_CODE = 182;
static constexpr int32_t RSHIFT_SCANCODE = 54;

static void MakeDirectory(const char *path)
{
    // An existing folder is fine; any other failure shows when the folder
    // is used.
    mkdir(path, 0755);
}

static void ReplaceFolder(char **folder, char *value)
{
    if (*folder != no_folder)
    {
        free(*folder);
    }
    *folder = value;
}

void M_SetConfigDir(const char *folder)
{
    char *dir;
    if (folder != nullptr)
    {
        size_t len = strlen(folder);
        dir = (len > 0 && folder[len - 1] != '/') ? M_StringJoin(folder, "/", nullptr)
                                                   : M_StringDuplicate(folder);
    }
    else
    {
        char *pref = SDL_GetPrefPath("", PREF_APP_NAME);
        if (pref != nullptr)
        {
            dir = M_StringDuplicate(pref);
            SDL_free(pref);
        }
        else
        {
            dir = M_StringDuplicate(exedir != nullptr ? exedir : "");
        }
    }

    if (strcmp(dir, exedir != nullptr ? exedir : "") != 0)
    {
        printf("Using %s for configuration and saves\n", dir);
    }
    if (dir[0] != '\0')
    {
        MakeDirectory(dir);
    }
    ReplaceFolder(&configdir, dir);
}

// Rows by name (the first row of a name wins, as a scan in table order
// would give), built on the first look-up and again when the table changes:
// binding every variable and reading a full file look up hundreds of names.
static std::unordered_map<std::string_view, int> &RowIndex()
{
    static std::unordered_map<std::string_view, int> index;
    static const default_t *indexed_rows = nullptr;
    static int32_t indexed_count = -1;
    if (indexed_rows != zarn_defaults.defaults || indexed_count != zarn_defaults.numdefaults)
    {
        index.clear();
        index.reserve(static_cast<size_t>(std::max(zarn_defaults.numdefaults, 0)));
        for (int i = 0; i < zarn_defaults.numdefaults; ++i)
        {
            const default_t &def = zarn_defaults.defaults[i];
            if (def.type != DEFAULT_SECTION && def.name != nullptr)
            {
                index.emplace(def.name, i);
            }
        }
        indexed_rows = zarn_defaults.defaults;
        indexed_count = zarn_defaults.numdefaults;
    }
    return index;
}

// The variable row of that name; section titles are not variables.
static default_t *SearchCollection(const char *name)
{
    const std::unordered_map<std::string_view, int> &index = RowIndex();
    const auto found = index.find(name);
    return found != index.end() ? &zarn_defaults.defaults[found->second] : nullptr;
}

default_t *GetDefaultForName(const char *name)
{
    default_t *def = SearchCollection(name);
    if (def == nullptr)
    {
        I_Error("Unknown configuration variable: '%s'", name);
    }
    return def;
}

enum class variable_kind_t
{
    integer,
    floating,
    string,
};

// A row writes through its location as its own type, so a variable of
// another size would be overrun.
static bool KindFitsRow(variable_kind_t kind, int32_t type)
{
    switch (kind)
    {
    case variable_kind_t::integer:
        return type == DEFAULT_INT || type == DEFAULT_INT_HEX || type == DEFAULT_KEY;
    case variable_kind_t::floating:
        return type == DEFAULT_FLOAT;
    case variable_kind_t::string:
        return type == DEFAULT_STRING;
    }
    return false;
}

namespace
{
// An integer the file keeps while the variable still holds the value it
// held when the stand-in began (see M_KeepSavedInt).
struct kept_int_t
{
    const default_t *def;
    int saved;
    int stand_in;
};
std::vector<kept_int_t> kept_ints;
}  // namespace

static void BindVariable(const char *name, void *location, variable_kind_t kind)
{
    default_t *def = GetDefaultForName(name);
    if (!KindFitsRow(kind, def->type))
    {
        I_Error("Configuration variable '%s' bound to a variable of the wrong type", name);
    }
    def->location = location;
    def->bound = 1;
    // A new variable holds no stand-in.
    std::erase_if(kept_ints, [def](const kept_int_t &kept) { return kept.def == def; });
}

void M_BindIntVariable(const char *name, int *location)
{
    BindVariable(name, location, variable_kind_t::integer);
}

void M_BindFloatVariable(const char *name, float *location)
{
    BindVariable(name, location, variable_kind_t::floating);
}

void M_BindStringVariable(const char *name, char **location)
{
    BindVariable(name, location, variable_kind_t::string);
}

void M_BindIntVariableKeybind(const char *name, int *location, const char *name2,
                              int *location2)
{
    BindVariable(name, location, variable_kind_t::integer);
    BindVariable(name2, location2, variable_kind_t::integer);
}

// Text beginning "0x" is hexadecimal; anything else is read like the "%i"
// conversion (leading "0" octal, "0X" hexadecimal, optional sign). Numbers
// wider than 32 bits keep their low 32 bits. False when no digit converts.
static bool ParseInt(const char *text, int32_t *value)
{
    char *end;
    if (text[0] == '0' && text[1] == 'x')
    {
        unsigned long long number = strtoull(text + 2, &end, 16);
        if (end == text + 2)
        {
            return false;
        }
        *value = static_cast<int32_t>(static_cast<uint32_t>(number));
        return true;
    }

    long long number = strtoll(text, &end, 0);
    if (end == text)
    {
        return false;
    }
    *value = static_cast<int32_t>(static_cast<uint32_t>(number));
    return true;
}

// The first character after an optional sign that is not a decimal digit is
// taken as the decimal point, so files written under a locale with a
// decimal comma read back under any other. Text that is no number at all
// ("nan", "inf", words) gives NaN.
static float ParseFloat(const char *text)
{
    std::string copy(text);
    size_t i = (copy[0] == '+' || copy[0] == '-') ? 1 : 0;
    for (; i < copy.size(); ++i)
    {
        if (copy[i] < '0' || copy[i] > '9')
        {
            copy[i] = localeconv()->decimal_point[0];
            break;
        }
    }

    char *end = nullptr;
    double number = strtod(copy.c_str(), &end);
    if (end == copy.c_str() || number != number)
    {
        return NAN;
    }
    if (number > FLT_MAX)
    {
        return FLT_MAX;
    }
    if (number < -FLT_MAX)
    {
        return -FLT_MAX;
    }
    return static_cast<float>(number);
}

static int32_t ScanCodeToKey(int32_t scancode)
{
    if (scancode >= 0 && scancode < 128)
    {
        return scantokey[scancode];
    }
    if (scancode >= 128 && scancode < 256)
    {
        return scancode;
    }
    return 0;
}

void SetVariable(default_t *def, const char *text)
{
    int32_t number;
    switch (def->type)
    {
    case DEFAULT_INT:
    case DEFAULT_INT_HEX:
        // A value that is no number leaves the variable as it was.
        if (ParseInt(text, &number) && def->location != nullptr)
        {
            *static_cast<int *>(def->location) = number;
        }
        break;

    case DEFAULT_STRING:
        if (def->location != nullptr)
        {
            M_SetStringVariable(static_cast<char **>(def->location), text);
        }
        break;

    case DEFAULT_FLOAT:
        // Not a number leaves the variable as it was, like an integer row.
        if (def->location != nullptr)
        {
            const float number = ParseFloat(text);
            if (!std::isnan(number))
            {
                *static_cast<float *>(def->location) = number;
            }
        }
        break;

    case DEFAULT_KEY:
        if (ParseInt(text, &number))
        {
            def->untranslated = number;
            def->translated = ScanCodeToKey(number);
            if (def->location != nullptr)
            {
                *static_cast<int *>(def->location) = def->translated;
            }
        }
        break;

    default:
        break;
    }
}

// The string values this module made. Built-in values are literals or
// static buffers and are never freed; only these are. Never destroyed, as
// settings are still read after static destructors have run.
static std::unordered_set<char *> &OwnedStrings()
{
    static auto *owned = new std::unordered_set<char *>;
    return *owned;
}

void M_SetStringVariable(char **location, const char *value)
{
    char *old = *location;
    char *copy = M_StringDuplicate(value);
    *location = copy;
    std::unordered_set<char *> &owned = OwnedStrings();
    owned.insert(copy);
    if (old != nullptr && owned.erase(old) > 0)
    {
        free(old);
    }
}

// The first range in table order that names the variable, exactly or by a
// prefix; exact names are found through an index.
static const config_range_t *FindRange(const char *name)
{
    struct range_index_t
    {
        std::unordered_map<std::string_view, int> exact;
        std::vector<int> prefixes;  // in table order
    };
    static const range_index_t ranges = [] {
        range_index_t index;
        for (int i = 0; i < num_config_ranges; ++i)
        {
            if (config_ranges[i].prefix)
            {
                index.prefixes.push_back(i);
            }
            else
            {
                index.exact.emplace(config_ranges[i].name, i);
            }
        }
        return index;
    }();
    const auto found = ranges.exact.find(name);
    const int exact_at = found != ranges.exact.end() ? found->second : num_config_ranges;
    for (const int i : ranges.prefixes)
    {
        if (i > exact_at)
        {
            break;
        }
        if (strncmp(name, config_ranges[i].name, strlen(config_ranges[i].name)) == 0)
        {
            return &config_ranges[i];
        }
    }
    return exact_at < num_config_ranges ? &config_ranges[exact_at] : nullptr;
}

static void ClampFloatToRange(default_t *def)
{
    for (int i = 0; i < num_config_float_ranges; ++i)
    {
        const config_float_range_t &range = config_float_ranges[i];
        if (strcmp(def->name, range.name) != 0)
        {
            continue;
        }
        float *value = static_cast<float *>(def->location);
        const float limited = *value < range.min ? range.min : *value > range.max ? range.max : *value;
        if (limited != *value)
        {
            fprintf(stderr, "M_LoadDefaults: %s %g is out of range, using %g\n", def->name,
                    static_cast<double>(*value), static_cast<double>(limited));
            *value = limited;
        }
        return;
    }
}

static void ClampToRange(default_t *def)
{
    if (def->location == nullptr)
    {
        return;
    }
    if (def->type == DEFAULT_FLOAT)
    {
        ClampFloatToRange(def);
        return;
    }
    if (def->type != DEFAULT_INT && def->type != DEFAULT_INT_HEX)
    {
        return;
    }
    const config_range_t *range = FindRange(def->name);
    if (range == nullptr)
    {
        return;
    }
    int *value = static_cast<int *>(def->location);
    int limited = *value < range->min ? range->min : *value > range->max ? range->max : *value;
    if (limited != *value)
    {
        fprintf(stderr, "M_LoadDefaults: %s %i is out of range, using %i\n", def->name, *value,
                limited);
        *value = limited;
    }
}

static bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

static bool IsPrintable(unsigned char c)
{
    return c >= 0x20 && c < 0x7f;
}

// Applies one entry of the file to its row, when the row exists and is bound.
static void ApplyEntry(const char *name, std::string &value)
{
    default_t *def = SearchCollection(name);
    if (def == nullptr || !def->bound)
    {
        return;
    }

    // Strip line-end debris (carriage returns, tabs, bytes above 127), then
    // one pair of enclosing double quotes.
    value.resize(strlen(value.c_str()));
    while (!value.empty() && !IsPrintable(static_cast<unsigned char>(value.back())))
    {
        value.pop_back();
    }
    if (value.size() > 1 && value.front() == '"' && value.back() == '"')
    {
        value = value.substr(1, value.size() - 2);
    }

    SetVariable(def, value.c_str());
    ClampToRange(def);
}

// Whether the file named by the collection may be written at exit. It is
// not when it could not be read (the user's settings would be lost), when it
// is no regular file (a device, a pipe, a folder) or when it is read-only;
// the reader says so once.
static bool config_writable = true;

static void KeepConfigFile(const char *path, const char *why)
{
    fprintf(stderr, "M_LoadDefaults: %s %s; the settings of this run are not saved to it.\n",
            path, why);
    config_writable = false;
}

// Opens the configuration file for reading when it is a regular file that
// can be read; null otherwise (a missing file quietly, anything else with
// the message above). A pipe is opened without waiting for a writer and
// then refused, so that it cannot hold up the start.
static FILE *OpenConfigFile(const char *path)
{
    config_writable = true;
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
    {
        if (errno != ENOENT)
        {
            const std::string why = std::string("could not be read: ") + strerror(errno);
            KeepConfigFile(path, why.c_str());
        }
        return nullptr;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))
    {
        close(fd);
        KeepConfigFile(path, "is not a regular file");
        return nullptr;
    }
    if ((info.st_mode & 0222) == 0 || access(path, W_OK) != 0)
    {
        KeepConfigFile(path, "is read-only");
    }
    FILE *handle = fdopen(fd, "r");
    if (handle == nullptr)
    {
        close(fd);
        KeepConfigFile(path, "could not be read");
    }
    return handle;
}

// Entries are a name of non-blank characters, blank space (line ends
// included, so a name alone on a line takes the next line as its value) and
// a value up to the end of the line.
static void LoadDefaultCollection(default_collection_t *collection)
{
    FILE *handle = OpenConfigFile(collection->filename);
    if (handle == nullptr)
    {
        return;
    }

    std::string name;
    std::string value;
    int c = getc(handle);
    for (;;)
    {
        while (c != EOF && IsBlank(c))
        {
            c = getc(handle);
        }
        if (c == EOF)
        {
            break;
        }

        name.clear();
        while (c != EOF && !IsBlank(c) && name.size() < MAX_NAME_LENGTH)
        {
            name.push_back(static_cast<char>(c));
            c = getc(handle);
        }
        while (c != EOF && IsBlank(c))
        {
            c = getc(handle);
        }
        if (c == EOF)
        {
            break;  // a name without a value
        }

        value.clear();
        while (c != EOF && c != '\n')
        {
            if (value.size() < MAX_VALUE_LENGTH)
            {
                value.push_back(static_cast<char>(c));
            }
            c = getc(handle);
        }

        ApplyEntry(name.c_str(), value);
    }

    if (ferror(handle))
    {
        const std::string why = std::string("could not be read to its end: ") + strerror(errno);
        KeepConfigFile(collection->filename, why.c_str());
    }
    fclose(handle);
}

void M_LoadDefaults()
{
    char *path;
    int p = M_CheckParmWithArgs("-config", 1);
    if (p != 0)
    {
        path = M_StringDuplicate(myargv[p + 1]);
        printf("\tdefault file: %s\n", path);
    }
    else
    {
        path = M_StringJoin(configdir, default_main_config, nullptr);
    }

    free(zarn_defaults.filename);
    zarn_defaults.filename = path;
    printf("  saving config in %s\n", path);

    // A write killed half-way leaves its temporary file beside the file.
    char *folder = M_DirName(path);
    M_RemoveStaleTemporaryFiles(folder);
    free(folder);

    LoadDefaultCollection(&zarn_defaults);
}

static int32_t KeyToScanCode(const default_t *def)
{
    int32_t key = *static_cast<const int *>(def->location);
    if (key == KEY_RSHIFT_CODE)
    {
        return RSHIFT_SCANCODE;
    }
    // A key that was not changed since it was read goes back as read, even
    // when the number gave no key.
    if (def->untranslated != 0 && key == def->translated)
    {
        return def->untranslated;
    }
    for (int32_t scancode = 0; scancode < 128; ++scancode)
    {
        if (scantokey[scancode] == key)
        {
            return scancode;
        }
    }
    return key;
}

void M_KeepSavedInt(const char *name, int saved)
{
    const default_t *def = GetDefaultForName(name);
    if (def->location == nullptr)
    {
        return;
    }
    const int stand_in = *static_cast<const int *>(def->location);
    for (kept_int_t &kept : kept_ints)
    {
        if (kept.def == def)
        {
            kept.stand_in = stand_in;
            return;
        }
    }
    kept_ints.push_back({def, saved, stand_in});
}

// The integer to write for def: the kept value while its stand-in holds.
static int IntToWrite(const default_t *def)
{
    const int value = *static_cast<const int *>(def->location);
    for (const kept_int_t &kept : kept_ints)
    {
        if (kept.def == def && value == kept.stand_in)
        {
            return kept.saved;
        }
    }
    return value;
}

static void WriteDefaults(FILE *handle, const default_collection_t *collection)
{
    for (int i = 0; i < collection->numdefaults; ++i)
    {
        const default_t *def = &collection->defaults[i];
        if (def->type == DEFAULT_SECTION)
        {
            if (def->name[0] != '\0')
            {
                fprintf(handle, "# %s\n", def->name);
            }
            else
            {
                fputc('\n', handle);
            }
            continue;
        }
        if (!def->bound || def->location == nullptr)
        {
            continue;
        }

        // Values start in column 30; longer names get one blank.
        fprintf(handle, "%-29s ", def->name);
        switch (def->type)
        {
        case DEFAULT_INT:
            fprintf(handle, "%i", IntToWrite(def));
            break;
        case DEFAULT_INT_HEX:
            fprintf(handle, "0x%x", static_cast<unsigned>(*static_cast<const int *>(def->location)));
            break;
        case DEFAULT_STRING:
        {
            const char *text = *static_cast<char *const *>(def->location);
            fprintf(handle, "\"%s\"", text != nullptr ? text : "");
            break;
        }
        case DEFAULT_FLOAT:
            fprintf(handle, "%f", static_cast<double>(*static_cast<const float *>(def->location)));
            break;
        case DEFAULT_KEY:
            fprintf(handle, "%i", KeyToScanCode(def));
            break;
        default:
            break;
        }
        fputc('\n', handle);
    }
}

// Runs on the fatal-error path too, so nothing here may end the program.
void M_SaveDefaults()
{
    const default_collection_t *collection = &zarn_defaults;
    if (collection->filename == nullptr || !config_writable)
    {
        return;
    }

    atomic_file_t file;
    if (!M_AtomicOpen(&file, collection->filename, "M_SaveDefaults"))
    {
        return;
    }
    WriteDefaults(file.stream, collection);
    M_AtomicCommit(&file);
}

// A WAD base name from the command line becomes a folder under the autoload
// base; "." or ".." would name the base itself or its parent.
static bool IsPlainFolderName(const char *name)
{
    return name != nullptr && name[0] != '\0' && strcmp(name, ".") != 0 &&
           strcmp(name, "..") != 0 && strchr(name, '/') == nullptr;
}

char *M_GetAutoloadDir(const char *wad_name)
{
    if (!IsPlainFolderName(wad_name))
    {
        fprintf(stderr, "M_GetAutoloadDir: '%s' is not a folder name\n",
                wad_name != nullptr ? wad_name : "");
        return nullptr;
    }

    if (autoload_path == nullptr || autoload_path[0] == '\0')
    {
        char *pref = SDL_GetPrefPath("", PREF_APP_NAME);
        if (pref == nullptr)
        {
            fprintf(stderr, "M_GetAutoloadDir: SDL_GetPrefPath failed\n");
            return nullptr;
        }
        char *folder = M_StringJoin(pref, "autoload", nullptr);
        SDL_free(pref);
        M_SetStringVariable(&autoload_path, folder);
        free(folder);
    }
    MakeDirectory(autoload_path);

    char *result = M_StringJoin(autoload_path, "/", wad_name, nullptr);
    MakeDirectory(result);
    return result;
}

// The value of a bound string row, or null.
static char **BoundString(default_t *def)
{
    if (def->bound && def->type == DEFAULT_STRING && def->location != nullptr)
    {
        return static_cast<char **>(def->location);
    }
    return nullptr;
}

void M_SetScreenshotDir(const char *maps_wad)
{
    int p = M_CheckParmWithArgs("-shotdir", 1);
    if (p != 0)
    {
        const char *folder = myargv[p + 1];
        MakeDirectory(folder);
        ReplaceFolder(&screenshotdir, M_StringJoin(folder, "/", nullptr));
        printf("Screenshot directory changed to %s\n", screenshotdir);
    }
    else
    {
        default_t *def = GetDefaultForName("screenshots_path");
        char **setting = BoundString(def);
        char *folder;
        if (setting != nullptr && *setting != nullptr && (*setting)[0] != '\0')
        {
            folder = M_StringDuplicate(*setting);
        }
        else
        {
            folder = M_StringJoin(configdir, "screenshots", nullptr);
        }
        MakeDirectory(folder);

        // The file records the folder actually used.
        M_SetStringVariable(setting != nullptr ? setting : &ShotPathConfig, folder);
        ReplaceFolder(&screenshotdir, M_StringJoin(folder, "/", nullptr));
        free(folder);
    }

    default_t *organize = GetDefaultForName("organize_screenshots");
    if (maps_wad != nullptr && organize->bound && organize->location != nullptr &&
        *static_cast<int *>(organize->location) != 0)
    {
        ReplaceFolder(&screenshotdir, M_StringJoin(screenshotdir, maps_wad, "/", nullptr));
        MakeDirectory(screenshotdir);
    }
    M_RemoveStaleTemporaryFiles(screenshotdir);
}
