// The Mirel sample IWAD's title-loop demos, recorded by the engine
// (record_mirel_demos.cpp), and the state each one ends in when played
// back, which the tests check.
#pragma once

constexpr int MIREL_DEMOS = 3;

struct mirel_demo_t
{
    const char *lump;  // DEMO1 .. DEMO3
    const char *hex;   // the lump's bytes in hexadecimal
    int tics;          // tic records
    int map;           // where the player stands after the last tic
    int x, y;          // fixed point
    int health;
};

extern const mirel_demo_t mirel_demos[MIREL_DEMOS];
