// The sample IWAD's title-loop demos as recorded by the engine (see
// record_demos.cpp), with the state each one ends in: the sample tool
// writes the lumps, and the tests play them back and check that end.
#pragma once

#include <cstdint>

constexpr int SAMPLE_DEMOS = 3;

struct sample_demo_t
{
    const char *lump;     // "DEMO1" ...
    const char *hex;      // the lump's bytes, two hex digits each
    int tics;             // tic commands before the end marker
    // The end: the game state and map, and the console player's place
    // (16.16), health, armour and counts after the last command.
    int gamestate;
    int gamemap;
    int32_t x, y;
    int health, armor, kills, items, secrets;
};

extern const sample_demo_t sample_demos[SAMPLE_DEMOS];
