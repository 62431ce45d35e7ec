// The damaged-lump sweep: every lump of an engine's sample IWAD, damaged in
// a few ways suited to its kind, is put into add-ons that a script plays
// through start-up, the menus, a level, the intermission, a finale and the
// title loop. A run passes when the game either refuses the add-on before
// its first tic, in one line naming a damaged lump and the add-on's file,
// or plays the whole script; and one check over the run's lines holds
// whatever the kinds of lump and line: every line the run of the same
// add-on undamaged does not print is about the damage and names a lump of
// the add-on and the add-on's file, no damaged lump is named by two lines,
// and a lump damaged so that no reader can use it is named by a line when
// the engine read it. No sanitizer report may be printed. A failing add-on
// is narrowed down, a half at a time, to the lump and damage that fail on
// their own.
// Depends on: the WAD writer and the process helpers of the tests.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "process.h"
#include "wad_writer.h"

enum sweep_kind_t
{
    SWEEP_MARKER,    // no content
    SWEEP_MAP,       // a lump of a map, after its marker
    SWEEP_FLAT,      // between F_START and F_END
    SWEEP_SPRITE,    // between S_START and S_END
    SWEEP_RANGED,    // a member of another marked run (a font): the add-on brings the run
    SWEEP_PICTURE,   // any other lump that reads as a column-post picture
    SWEEP_TEXTURES,  // TEXTUREn, PNAMES
    SWEEP_TABLE,     // palettes, colour, fade and translucency maps
    SWEEP_SOUND,     // digitised sound
    SWEEP_PC_SOUND,  // PC speaker sound
    SWEEP_MUSIC,     // MUS or MIDI song
    SWEEP_DEMO,      // DEMOn
    SWEEP_TEXT,      // plain text (scripts, stories)
    SWEEP_OTHER,     // anything else
};

struct sweep_item_t
{
    size_t lump = 0;      // its place in the sample's directory
    std::string name;
    sweep_kind_t kind = SWEEP_OTHER;
    // The run of lumps read by place it belongs to (a map, a marked run, a
    // run of tables): its first lump and the one after it; both 0 for none.
    size_t range_start = 0, range_end = 0;
    std::string damage;   // how it is damaged, in words
    std::string data;     // the damaged content
    bool unusable = false;  // no reader of its kind can use the content as it is
};

// One engine run: an add-on of damaged lumps, and the map to start
// (0: none of the add-on's lumps is a map lump).
struct sweep_addon_t
{
    int map = 0;
    std::vector<sweep_item_t> items;
};

// Damages sampled for each lump (each kind's lumps take every damage of
// the kind in turn).
constexpr int SWEEP_DAMAGES = 2;

// The sample's lumps with SWEEP_DAMAGES damages sampled for each, as that
// many add-ons per map: add-on i holds lumps of map (i % maps) and an even
// share of the rest, each lump at most once, with its first damage in the
// first add-ons of each map and its second in the others.
std::vector<sweep_addon_t> SweepAddOns(const std::vector<WadWriter::lump_t> &sample);
// The number of maps of the sample (MAPnn markers).
int SweepMapCount(const std::vector<WadWriter::lump_t> &sample);

// Writes the add-on of items to path (the flats and sprites in their
// sections, a marked run or map whole around its damaged members).
std::string WriteSweepAddOn(const std::vector<WadWriter::lump_t> &sample, const std::vector<sweep_item_t> &items,
                            const std::string &path);

// The add-on's file name in the folder of each run.
constexpr const char *SWEEP_ADDON_NAME = "damaged.wad";

// The child's last act: prints SWEEP_READ_LINE and the name of every lump
// of the add-on whose bytes the engine read, one a line.
constexpr const char *SWEEP_READ_LINE = "lump read: ";
void SweepPrintLumpsRead();

// Plays the add-on written as SWEEP_ADDON_NAME in dir: runs the engine's
// script with it, starting the map.
using sweep_player_t = std::function<process_result_t(const TempDir &dir, int map)>;

// Runs the add-on, narrowing failures down to single items within
// budget_s seconds; returns one text per failure found (empty: passed).
std::vector<std::string> RunSweepAddOn(const std::vector<WadWriter::lump_t> &sample, const sweep_addon_t &addon,
                                       const sweep_player_t &play, int budget_s);
