// Random numbers. Three streams walk the same 256-byte table, each with its
// own index: P_Random decides the simulation (its draws are part of demo and
// network synchronisation), MK_Random gives cosmetic variation that nothing
// replays, and M_Random serves sound pitch, status bar, intermission and
// menus. A separate clock-seeded linear congruential generator,
// mk_rand_seed, serves screen wipes and screen effects.
#pragma once

#include <cstdint>

// The Zarn engine's table.
extern const uint8_t rndtable_zarn_velmoor[256];
// The table in use; each engine's start-up points it at its own table.
// Until then it is the Zarn table.
extern const uint8_t *rndtable;

// Stream indexes, always 0..255. Each draw first advances its index, so the
// first draw after a reset returns entry 1.
extern int p_rndindex;
extern int mk_rndindex;
extern int m_rndindex;

// Seed of the cosmetic generator (initially 1; the start-up sets it from
// the clock).
extern uint32_t mk_rand_seed;

int P_Random();
int MK_Random();
int M_Random();

// Sets all three indexes back to 0, as a new game does.
void M_ClearRandom();

// Steps the cosmetic generator, seed = seed * 214013 + 2531011 (mod 2^32),
// and returns the new seed; callers take their bits from its upper half.
uint32_t MK_NextSeed();
