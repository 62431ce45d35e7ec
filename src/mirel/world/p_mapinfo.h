// Map information: the table MapInfo that the text lump MAPINFO fills at
// start-up (each map's title, hub, warp number, next map, skies, lightning,
// fade table and song), and the lookups of warp and next-map numbers.
// The rest of the play start-up (switches, surface animations, terrain)
// comes with the world's own modules.
// Depends on: the script lexer, the lump directory.
#pragma once

#include <cstdint>

// Entries 1 to 98 are maps; entry 0 holds the defaults and stands for every
// map number outside 1..MapCount.
constexpr int MAX_MAPS = 99;
constexpr int MAPINFO_NAME_SIZE = 32;
constexpr int MAPINFO_SONG_SIZE = 10;

struct mapinfo_t
{
    int16_t cluster;     // hub number
    int16_t warpTrans;   // the number players warp with
    int16_t nextMap;
    int16_t cdTrack;     // read and kept, never played
    char name[MAPINFO_NAME_SIZE];
    int16_t sky1Texture;
    int16_t sky2Texture;
    int32_t sky1ScrollDelta;  // per tic, 8 fraction bits
    int32_t sky2ScrollDelta;
    int32_t doubleSky;
    int32_t lightning;
    int32_t fadetable;   // lump number of the fade table
    char songLump[MAPINFO_SONG_SIZE];  // "DEFSONG": no music
};

extern mapinfo_t MapInfo[MAX_MAPS];
// The highest map number defined; 98 until MAPINFO is read, so that SNDINFO
// can name songs for any map.
extern int32_t MapCount;

// Play start-up: reads MAPINFO, keeping every map's song.
void P_Init();

// The lowest map number 1..98 whose warp number is warp, or -1.
int P_TranslateMap(int warp);
// Where the map information was read from ("lump MAPINFO of FILE").
const char *P_MapInfoSource();
// The next map of map (of entry 0 for a map outside 1..MapCount).
int P_GetMapNextMap(int map);
// The entry of map, entry 0 for a map outside 1..MapCount.
const mapinfo_t *P_MapInfo(int map);
