// A generated grid level shared by the benchmarks of level loading and
// rendering: GRID x GRID square rooms of CELL units in classic map lumps
// (one sector, one subsector and four segs per room, the lines between
// rooms two-sided, a BSP that halves the grid along room boundaries, a
// zero reject table, no blockmap so that the setup builds one), with the
// flats, patch, textures, palette and colour maps the level setup and the
// renderer need, written to a temporary PWAD and loaded.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

constexpr int BENCH_GRID = 40;  // rooms per row and column
constexpr int BENCH_CELL = 64;  // room size in map units

// One room: heights in units, ceiling flat, light level. Every floor is
// the flat "FLOOR".
struct bench_room_t
{
    int floor, ceiling;
    const char *ceiling_flat;  // "CEIL" or "F_SKY1"
    int light;
};

// A TEXTURE1 entry: the 1 x 1 patch "WALLP" stretched to this size.
struct bench_texture_t
{
    const char *name;
    int width, height;
};

struct bench_grid_t
{
    bench_room_t (*room)(int x, int y);      // room at column x, row y
    const char *between_rooms;               // upper and lower texture of two-sided lines
    std::vector<bench_texture_t> textures;  // "WALL" must be among them
    std::vector<const char *> sprites;       // sprite lumps, each the patch "WALLP"
};

// Writes the WAD bytes to a temporary file, adds it (starting the zone
// first when needed) and builds the lump hash; the file is removed once
// added. Sets the arguments to "-nogui" alone. Aborts on failure.
void LoadBenchWad(const std::string &bytes);

// Writes the grid level as map E1M1 with its resources to a temporary file,
// adds it, builds the lump hash and the texture tables, and sets up the
// game (retail, version 1.9, skill 2, player 1 in the game, no precaching).
// Aborts when the file cannot be written or added.
void LoadBenchGridWad(const bench_grid_t &grid);

// Runs body with standard output sent nowhere (the setup's progress lines).
template <typename F>
void Quietly(F body)
{
    fflush(stdout);
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, STDOUT_FILENO);
    body();
    fflush(stdout);
    dup2(saved, STDOUT_FILENO);
    close(null);
    close(saved);
}
