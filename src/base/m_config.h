// Configuration: the one table of named settings that both engines share,
// binding of table rows to program variables, reading and writing the
// configuration file, and the per-user folders that depend on settings (the
// configuration folder, the autoload folders and the screenshot folder).
#pragma once

#include <cstdint>

enum default_type_t : int32_t
{
    DEFAULT_INT = 0,
    DEFAULT_INT_HEX = 1,  // integer written in hexadecimal
    DEFAULT_STRING = 2,
    DEFAULT_FLOAT = 3,
    DEFAULT_KEY = 4,      // key code, stored in the file as a scan code
    DEFAULT_SECTION = 5,  // section title, written as a comment line
};

struct default_t
{
    // Variable name in the file; for a section row the title (may be empty).
    const char *name;
    // The bound program variable: int32 for integer, hexadecimal and key rows,
    // char * (heap string owned by the variable) for string rows, float for
    // float rows. Null until bound.
    void *location;
    int32_t type;
    // Key rows: the number read from the file (0 when none was read) and the
    // key code it gave, so an untouched key is written back as it was read.
    int32_t untranslated;
    int32_t translated;
    // Only bound rows are read and written; section rows are always bound.
    int32_t bound;
};

struct default_collection_t
{
    default_t *defaults;
    int32_t numdefaults;
    char *filename;  // the configuration file; null until M_LoadDefaults
};

constexpr int NUM_CONFIG_DEFAULTS = 631;

// The table, in file order, and the collection over it.
extern default_t zarn_defaults_list[NUM_CONFIG_DEFAULTS];
extern default_collection_t zarn_defaults;

// Scan code (0..127) to key code.
extern const int32_t scantokey[128];

// Limits of integer rows (settings with a declared range, and values that
// index tables or divide): a value read from the file is clamped to
// min..max. A prefix entry covers every row whose
// name starts with name.
struct config_range_t
{
    const char *name;
    int32_t min;
    int32_t max;
    bool prefix;
};
extern const config_range_t config_ranges[];
extern const int num_config_ranges;

// Limits of float rows, applied the same way.
struct config_float_range_t
{
    const char *name;
    float min;
    float max;
};
extern const config_float_range_t config_float_ranges[];
extern const int num_config_float_ranges;

// Per-user folder for configuration and saves, ending in '/' (empty until set).
extern char *configdir;
// File name of the configuration inside configdir; each engine sets its own
// before M_LoadDefaults.
extern const char *default_main_config;
// Base folder of the autoload folders; the start-up binds it to its row.
extern char *autoload_path;
// Folder screenshots are written to, ending in '/' (empty until set).
extern char *screenshotdir;
// Program variable for the "screenshots_path" row: the folder actually used.
extern char *ShotPathConfig;

// Chooses the configuration folder: folder when given, else the per-user
// folder SDL gives for "marl-zarn", else exedir. The folder is created.
void M_SetConfigDir(const char *folder);

// Bind a row to a program variable. The row's type decides how the value is
// parsed and written; a variable of the wrong kind for the row, or an
// unknown name, ends the program.
void M_BindIntVariable(const char *name, int *location);
void M_BindFloatVariable(const char *name, float *location);
void M_BindStringVariable(const char *name, char **location);
// Binds a control's first and second key in one call.
void M_BindIntVariableKeybind(const char *name, int *location, const char *name2,
                              int *location2);

// The variable row of that exact name; an unknown name ends the program.
default_t *GetDefaultForName(const char *name);

// Parses text into the row's variable by the row's type.
void SetVariable(default_t *def, const char *text);

// Gives a string setting a new value: the variable gets its own heap copy
// of value, and its old value is freed when the configuration made it (a
// built-in value is never freed). Code that needs a string setting beyond
// the moment keeps its own copy.
void M_SetStringVariable(char **location, const char *value);

// The integer variable name holds a stand-in for this run only (a display
// that is not connected): the file keeps saved for it while the variable
// still holds the value it holds now; once it changes (the player moved the
// window elsewhere), the new value is written.
void M_KeepSavedInt(const char *name, int saved);

// Chooses the file ("-config FILE" or configdir + default_main_config) and
// reads it into the bound variables; a missing file keeps the built-in
// values. A file that cannot be read, is not a regular file or is read-only
// is marked, with one message on stderr, never to be written.
void M_LoadDefaults();
// Writes every bound row to the file, replacing it only once the new one is
// complete, unless reading marked it. A file that cannot be written gets a
// warning on stderr.
void M_SaveDefaults();

// Heap path of the autoload folder for a WAD base name, created when missing;
// null when there is no autoload base folder or the name is not a plain
// folder name.
char *M_GetAutoloadDir(const char *wad_name);

// Chooses screenshotdir ("-shotdir", the "screenshots_path" setting or
// configdir + "screenshots"), with a subfolder per maps WAD when
// "organize_screenshots" is set. Folders are created.
void M_SetScreenshotDir(const char *maps_wad);
