// A small Mirel world made in memory for the tests of specials, movers,
// lights and scripts: sectors with heights, tags, lights, specials and
// flats, joined by two-sided lines, without things or a block map, and a
// tic loop that runs only the thinker list and the switch countdown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "p_world.h"

struct test_sector_t
{
    int floor = 0;    // units
    int ceiling = 128;
    int tag = 0;
    int light = 160;
    int special = 0;
    int floorpic = 1;
};

// A two-sided line from sector front to sector back.
struct test_link_t
{
    int front;
    int back;
};

class SectorWorld
{
  public:
    // Replaces the level's tables with these sectors and lines, empties the
    // thinker list, the thing-id list, the tagged lines and the mover lists.
    SectorWorld(const std::vector<test_sector_t> &specs, const std::vector<test_link_t> &links);
    ~SectorWorld();

    sector_t &Sector(int i);
    line_t &Line(int i);
    side_t &Side(int i);

    // Runs the thinkers (and the switch countdown) for tics tics.
    static void Tic(int tics = 1);
    // Thinkers in the list whose routine is function.
    static int CountThinkers(think_t function);

  private:
    std::vector<sector_t> sector_;
    std::vector<line_t> line_;
    std::vector<side_t> side_;
    std::vector<vertex_t> vertex_;
    std::vector<line_t *> sectorLines_;
};

// Units as 16.16.
constexpr fixed_t Units(int units)
{
    return static_cast<fixed_t>(static_cast<uint32_t>(units) << 16);
}
