// Helpers of the Mirel world tests: the sample IWAD with maps of the test's
// own in place of the sample's, the renderer's data and the play start-up
// run quietly over it, and a level set up for one player.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "mirel_wad.h"
#include "wad_writer.h"

// The sample IWAD's lumps without its maps, followed by these maps (marker
// name, map).
WadWriter MirelWorldWad(const std::vector<std::pair<std::string, mirel_map_t>> &maps);

// Makes wad the only file and runs the renderer's data start-up and the
// play start-up (MAPINFO, switches, terrain) over it, quietly.
void StartMirelWorld(const WadWriter &wad, const std::string &path);

// Sets up map for player 1 alone (co-operative, skill 2) and returns what
// the set-up printed on standard output.
std::string SetUpMirelLevel(int map);

struct mobj_t;

// A bare map object for the collision tests: zeroed, placed at (x, y, z)
// in map units with the given size and flag words, linked into the world,
// its floor and ceiling those of its sector. It is not on the thinker list.
mobj_t *TestThing(int x, int y, int z, int radius, int height, uint32_t flags, uint32_t flags2 = 0);
