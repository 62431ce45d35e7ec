// IWAD search and game identification: the table of known game-data files,
// the mission, mode, version and variant values, the folder search that
// finds the IWAD and every other data file named on the command line, and
// the identification of the loaded data (Zarn engine; the Mirel engine uses
// only the tables, the folder search and D_GameMissionString).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum gamemission_t : int32_t
{
    mission_zarn = 0,
    mission_zarn2 = 1,
    mission_qrb = 2,
    mission_gravelon = 3,
    mission_frux = 4,
    mission_zolt = 5,
    mission_velmoor = 6,
    mission_mirel = 7,
    mission_brevok = 8,
    mission_none = 10,
};

enum gamemode_t : int32_t
{
    mode_shareware = 0,    // one episode
    mode_registered = 1,   // three episodes
    mode_commercial = 2,   // one set of numbered maps (MAPxx)
    mode_retail = 3,       // the full episode set
    mode_indetermined = 4,
};

// The executable whose behaviour is emulated. Values 11 to 14 belong to the
// other games: this engine never sets them, the network server accepts them.
enum gameversion_t : int32_t
{
    version_zarn_1_2 = 0,
    version_zarn_1_5 = 1,
    version_zarn_1_666 = 2,
    version_zarn_1_7 = 3,
    version_zarn_1_8 = 4,
    version_zarn_1_9 = 5,
    version_zolt = 6,
    version_sovrane = 7,
    version_vendrix = 8,
    version_vendrix_alt = 9,
    version_frux = 10,
    version_velmoor = 11,
    version_mirel = 12,
    version_brevok = 13,
    version_brevok_alt = 14,
};

enum gamevariant_t : int32_t
{
    variant_none = 0,
    variant_opalix = 1,     // the Opalix replacement data
    variant_opaldm = 2,     // the OpalDM deathmatch data
    variant_rerelease = 3,  // the data files of a later re-release
};

struct iwad_t
{
    const char *name;
    gamemission_t mission;
    gamemode_t mode;
    const char *description;
    int32_t priority;  // lower is preferred
};

// The 17 known game-data files.
extern const iwad_t iwads[];
extern const int num_iwads;

// One emulated executable: description, value of "-gameversion", version.
struct gameversion_info_t
{
    const char *description;
    const char *cmdline;
    gameversion_t version;
};

// Versions 0 to 10, ended by a row with a null description.
extern const gameversion_info_t gameversions[];

// ---- Results of the search and identification ----

extern gamemission_t gamemission;  // mission_none until known
extern gamemode_t gamemode;        // mode_indetermined until identified
extern gameversion_t gameversion;  // version_vendrix_alt until identified
extern gamevariant_t gamevariant;
extern char *gamedescription;
extern char *iwadfile;             // path of the IWAD
extern bool kovas;                 // first Kovas add-on episode present
extern bool kovas2;                // second Kovas add-on episode present
extern bool kovas_compat;          // a Kovas compatibility file was named
extern bool vexhold;               // the Vexhold expansion file was named
extern bool remaster_ost;          // remastered music lumps present

// ---- Folder search ----

constexpr int MAX_IWAD_DIRS = 128;

extern char *iwad_dirs[MAX_IWAD_DIRS];
extern int num_iwad_dirs;
extern bool iwad_dirs_built;

// Splits a ':'-separated list and appends every entry followed by suffix;
// entries beyond MAX_IWAD_DIRS are dropped.
void AddIWADPath(const char *path, const char *suffix);
// Builds the folder list from the current folder, the program's folder and
// the environment, once.
void BuildIWADDirList();

// Allocated path of a file of that name in the folder list, or null (always
// for an absolute path).
char *D_FindWADByName(const char *name);
// Allocated path: name itself when it exists in some case spelling, else the
// folder search, else an unchanged copy of name.
char *D_TryFindWADByName(const char *name);

// True when name (a base name) is one of the known game-data file names,
// compared ignoring case.
bool D_IsIWADName(const char *name);
// The advice for WAD files dropped onto the program that were taken as
// add-ons (their names are no IWAD's) when no IWAD is found: the files,
// the naming rule (names tells which names count) and "-iwad"; empty when
// none was dropped or "-iwad" was given.
std::string D_DroppedWadAdvice(const char *names);

// The file "-iwad" names (arg): under its own name, then in the folder
// list (allocated path). Fatal when there is none, with the system's reason
// when a file of that name is there but cannot be read.
char *D_FindIWADArgument(const char *arg);

// Finds the IWAD ("-iwad" or the folder search) and stores the mission its
// name suggests in *mission (mission_none when the name is unknown). Fatal
// when nothing is found. Changes no global.
char *D_FindIWAD(gamemission_t *mission);
// D_FindIWAD into iwadfile and gamemission; clears modifiedgame. Returns
// iwadfile; the caller adds it to the lump directory.
char *D_LocateIWAD();

// ---- Identification (Zarn) ----

// A patch text built into the program, kept by the game.
struct d_builtin_patch_t
{
    const char *name;  // "frux.deh", "french.deh", "zarn12.deh"
    const char *text;
    size_t length;
};

// What identification borrows from the game core. Members left null fall
// back to: no built-in patches (a patch that is needed is then fatal), the
// descriptions as they stand, and no deathmatch setting to adjust.
struct d_game_hooks_t
{
    // Built-in patches, ended by a row with a null name.
    const d_builtin_patch_t *builtin_patches = nullptr;
    // New heap text: a patch's replacement of the start-up banner when a
    // patch replaced one, else a copy of description.
    char *(*get_game_name)(const char *description) = nullptr;
    // The game's deathmatch mode, which version 1.2 emulation may change.
    int *deathmatch = nullptr;
};

void D_SetGameHooks(const d_game_hooks_t &hooks);

// After the IWAD is added: wrong-engine check, mission, mode, version,
// variant, and the variant's and version's own patches.
void D_IdentifyGame();
// After the command-line files are added: kovas_compat, vexhold, kovas,
// kovas2 and remaster_ost.
void D_SetAddOnFlags();
// After the patch lumps are loaded: gamedescription.
void D_DescribeGame();

// ---- Names and validity ----

// Data-file name that save and autoload folders are named after.
const char *D_SaveGameIWADName(gamemission_t mission, gamevariant_t variant);

// The lump that only the project's own sample IWADs carry.
inline constexpr const char *SAMPLE_MARKER_LUMP = "MARLSMPL";
// True when the first file of the lump directory (the IWAD) holds the
// sample marker; the same lump in an add-on does not count.
bool D_IsSampleIWAD();
// The title of the project's sample game for that engine's mission, for the
// window and whatever else names the game.
const char *D_SampleGameName(gamemission_t mission);
// The name the save and autoload folders of the loaded data take: for the
// project's sample IWADs a name of their own ("marl-sample.wad", or
// "marl-mirel-sample.wad" for mission mirel), so that their saves and
// add-ons never mix with those of the real game data; otherwise
// D_SaveGameIWADName.
const char *D_GameFolderName(gamemission_t mission, gamevariant_t variant);
// Short mission name; "none" for any unknown value.
const char *D_GameMissionString(gamemission_t mission);

// Used by the network server to vet the settings of a game.
bool D_ModeMissionValid(gamemission_t mission, gamemode_t mode);
bool D_GameVersionValid(gamemission_t mission, gameversion_t version);
bool D_EpisodeMapValid(gamemission_t mission, gamemode_t mode, int episode, int map);

// ---- Non-standard demo features ----

// True when a demo held in lump may use the described feature that the
// classic executables lack: only loose demo files (".lmp") may.
bool D_NonVanillaPlayback(bool enabled, int lump, const char *feature);
// True when a demo being recorded may use the feature.
bool D_NonStandardRecord(bool enabled, const char *feature);
