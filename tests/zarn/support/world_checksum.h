// Helpers for tests of the Zarn play simulation: a checksum of the world
// state that a replayed game must reproduce tic by tic, and small levels
// built by hand in memory (sectors, lines and a blockmap, no BSP).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "d_player.h"
#include "m_fixed.h"
#include "p_world.h"

// 64-bit FNV-1a over the simulation random index and, in thinker order,
// every map object's type, position, momentum, angle, state and health.
// Two runs that agree on it tic after tic took the same course.
uint64_t WorldChecksum();

// Every sector's floor and ceiling height, light level and special, in
// sector order: movers and light effects show here.
uint64_t SectorChecksum();

// The state of a player record that the simulation decides: health, armour,
// view height, look, weapons, ammunition, weapon sprites, power counters,
// keys and level statistics.
uint64_t PlayerChecksum(const player_t &player);

// WorldChecksum, SectorChecksum, the level clock and PlayerChecksum of every
// player in the game folded into one value.
uint64_t FullWorldChecksum();

// A level built in memory. The constructor starts zone memory when none
// is running; Install() points the level globals (sectors, lines, subsectors,
// blockmap) at this level; the destructor frees the level's zone memory,
// empties the thinker list and clears those globals again. Without nodes
// every point lies in subsector 0, whose sector is sector 0.
class HandLevel
{
  public:
    // Blockmap of width x height cells of 128 units with its origin at
    // (org_x, org_y) whole units.
    HandLevel(int32_t width, int32_t height, int32_t org_x = 0, int32_t org_y = 0);
    ~HandLevel();
    HandLevel(const HandLevel &) = delete;
    HandLevel &operator=(const HandLevel &) = delete;

    // Heights in whole units; returns the sector number.
    int AddSector(int32_t floor, int32_t ceiling);
    // A line in whole units from (x1, y1) to (x2, y2); back -1 makes it
    // one-sided. Returns the line number.
    int AddLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int front, int back = -1);
    // Every cell list starts with line 0, as classic blockmaps do.
    void SetLeadingZero(bool on) { leading_zero_ = on; }

    // Builds the blockmap (each line listed in every cell its bounding box
    // touches) and installs the level.
    void Install();

    line_t *line(int i) { return &lines_[static_cast<size_t>(i)]; }
    sector_t *sector(int i) { return &sectors_[static_cast<size_t>(i)]; }

  private:
    struct line_spec_t
    {
        int32_t x1, y1, x2, y2;
        int front, back;
    };

    int32_t width_, height_;
    fixed_t org_x_, org_y_;
    bool leading_zero_ = false;
    std::vector<line_spec_t> specs_;
    std::vector<vertex_t> vertexes_;
    std::vector<sector_t> sectors_;
    std::vector<line_t> lines_;
    std::vector<subsector_t> subsectors_;
    std::vector<int32_t> blockmap_lump_;
    std::vector<mobj_t *> blocklinks_;
};
