// Level order tables and their adjustments: see g_levelorder.h.
// Depends on: the game identification, the lump directory.

#include "g_levelorder.h"

#include "d_iwad.h"
#include "w_wad.h"

// Episode games, by episode 1..6 and map 1..9: 10 x episode + map of the
// map that follows, secret levels included.
static constexpr int zarn_next[6][9] = {
    {12, 13, 19, 15, 16, 17, 18, 21, 14},
    {22, 23, 24, 25, 29, 27, 28, 31, 26},
    {32, 33, 34, 35, 36, 39, 38, 41, 37},
    {42, 49, 44, 45, 46, 47, 48, 51, 43},
    {52, 53, 54, 55, 56, 59, 58, 11, 57},
    {62, 63, 69, 65, 66, 67, 68, 11, 64},
};

// The commercial game, by map 1..33: the map that follows.
static constexpr int zarn2_next[33] = {
    2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 31, 17, 18,
    19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 1,  32, 16, 3,
};

// The episode table for the data set being played.
static void EpisodeTable(int table[6][9])
{
    for (int e = 0; e < 6; ++e)
    {
        for (int m = 0; m < 9; ++m)
        {
            table[e][m] = zarn_next[e][m];
        }
    }
    if (gamemode == mode_registered)
    {
        table[2][7] = 11;
    }
    if (kovas && !kovas2)
    {
        table[4][7] = 11;
    }
    if (!kovas)
    {
        table[3][7] = kovas2 ? 61 : 11;
    }
    if (gameversion == version_frux)
    {
        table[0][2] = 14;
        table[0][4] = 11;
    }
}

static void CommercialTable(int table[33])
{
    for (int m = 0; m < 33; ++m)
    {
        table[m] = zarn2_next[m];
    }
    if (W_CheckNumForName("map31") < 0)
    {
        table[14] = 16;
    }
    if (gamemission == mission_zolt)
    {
        table[30] = 16;
        table[20] = 1;
    }
}

int G_NextLevel(int episode, int map)
{
    if (gamemode == mode_commercial)
    {
        if (map < 1 || map > 33)
        {
            return 0;
        }
        int table[33];
        CommercialTable(table);
        return table[map - 1];
    }
    if (episode < 1 || episode > 6 || map < 1 || map > 9)
    {
        return 0;
    }
    int table[6][9];
    EpisodeTable(table);
    return table[episode - 1][map - 1];
}

int G_PreviousLevel(int episode, int map)
{
    if (gamemode == mode_commercial)
    {
        int table[33];
        CommercialTable(table);
        for (int m = 0; m < 33; ++m)
        {
            if (table[m] == map)
            {
                return m + 1;
            }
        }
        return 0;
    }
    int table[6][9];
    EpisodeTable(table);
    const int current = 10 * episode + map;
    for (int e = 0; e < 6; ++e)
    {
        for (int m = 0; m < 9; ++m)
        {
            if (table[e][m] == current)
            {
                return 10 * (e + 1) + m + 1;
            }
        }
    }
    return 0;
}
