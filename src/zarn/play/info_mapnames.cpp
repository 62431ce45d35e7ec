// Level-name tables, read by the level start into the level's display name.
// Stand-in: each name is the map's marker name until the game's texts are
// written.
// Depends on: the level start's table sizes.

#include "p_setup.h"

#define EPISODE_NAMES(e)                                                                   \
    "E" #e "M1", "E" #e "M2", "E" #e "M3", "E" #e "M4", "E" #e "M5", "E" #e "M6", "E" #e "M7", \
        "E" #e "M8", "E" #e "M9"

#define MAP_NAMES_1_32                                                                      \
    "MAP01", "MAP02", "MAP03", "MAP04", "MAP05", "MAP06", "MAP07", "MAP08", "MAP09", "MAP10", \
        "MAP11", "MAP12", "MAP13", "MAP14", "MAP15", "MAP16", "MAP17", "MAP18", "MAP19",      \
        "MAP20", "MAP21", "MAP22", "MAP23", "MAP24", "MAP25", "MAP26", "MAP27", "MAP28",      \
        "MAP29", "MAP30", "MAP31", "MAP32"

const char *mapnames[NUM_MAPNAMES] = {
    EPISODE_NAMES(1), EPISODE_NAMES(2), EPISODE_NAMES(3), EPISODE_NAMES(4),
    EPISODE_NAMES(5), EPISODE_NAMES(6), EPISODE_NAMES(7),
};

const char *mapnames_commercial[NUM_MAPNAMES_COMMERCIAL] = {
    MAP_NAMES_1_32,
    MAP_NAMES_1_32,
    MAP_NAMES_1_32,
};

const char *mapnames_frux[NUM_MAPNAMES_FRUX] = {
    EPISODE_NAMES(1), EPISODE_NAMES(2), EPISODE_NAMES(3), EPISODE_NAMES(4), EPISODE_NAMES(5),
};

const char *mapnames_vexhold[NUM_MAPNAMES_VEXHOLD] = {"MAP01", "MAP02", "MAP03", "MAP04", "MAP05",
                                                     "MAP06", "MAP07", "MAP08", "MAP09"};
