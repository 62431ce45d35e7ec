// Checksums of the Mirel world for tests that compare runs tic by tic:
// two runs with the same input must give the same sums on every tic
// (recording and playback, a saved and a never-saved game, network peers).
// Depends on: the thinker list, the map objects, the sectors, the players,
// the random index and the level clock.
#pragma once

#include <cstdint>

// Every map object (type, position, momentum, angle, state, tics, health,
// flags), the random index and the level clock.
uint64_t MirelThingChecksum();
// Every sector's heights, light, special and flats.
uint64_t MirelSectorChecksum();
// The players in the game: health, armour, mana, weapons, keys, pitch,
// inventory and their bodies' place.
uint64_t MirelPlayerChecksum();
// The three together.
uint64_t MirelWorldChecksum();
