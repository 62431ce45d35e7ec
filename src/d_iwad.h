// IWAD search and game identification: the table of known game-data files,
// the mission, mode and version values, and the folder search.
#pragma once

#include <cstdint>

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
    mode_shareware = 0,
    mode_registered = 1,
    mode_commercial = 2,
    mode_retail = 3,
    mode_indetermined = 4,
};

struct iwad_t
{
    const char *name;
    gamemission_t mission;
    gamemode_t mode;
    const char *description;
    int32_t priority;
};

// The 17 known game-data files.
extern const iwad_t iwads[];
extern const int num_iwads;

// True when name (a base name) is one of the known game-data file names,
// compared ignoring case.
bool D_IsIWADName(const char *name);
