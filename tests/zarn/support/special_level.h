// A level built in memory for tests of line specials, movers and light
// effects: sectors laid side by side as strips 256 units deep along the
// x axis, lines with their sides (textures, specials, tags), each sector's
// line list in line order, a BSP chain so that every point finds the strip
// it lies in, and a blockmap for objects and lines. Install() points the
// level globals at it and empties the thinker, mover and switch-reset
// lists as a level start does; the destructor frees its zone memory,
// empties the thinker list and the mover lists and clears the globals
// again. Also a recorder of the sounds those modules start, and a tic
// runner.
#pragma once

#include <cstdint>
#include <vector>

#include "d_iwad.h"
#include "d_think.h"
#include "m_fixed.h"
#include "p_local.h"
#include "p_world.h"

struct button_t;

class SpecialLevel
{
  public:
    static constexpr int32_t DEPTH = 256;  // y extent of every strip, units

    SpecialLevel();
    ~SpecialLevel();
    SpecialLevel(const SpecialLevel &) = delete;
    SpecialLevel &operator=(const SpecialLevel &) = delete;

    // A strip to the east of the previous ones; heights in whole units.
    // Returns the sector number.
    int AddSector(int32_t floor, int32_t ceiling, int16_t tag = 0, int32_t width = 128);

    // A line with front sector front and back sector back (-1: one-sided).
    // Between neighbouring strips it is their common edge, facing front;
    // otherwise a short line near the top of the front strip. Returns the
    // line number.
    int AddLine(int front, int back = -1, int16_t special = 0, int16_t tag = 0);

    // Builds the sides, line lists, BSP and blockmap and installs the
    // level. Sector and side fields may be changed before or after.
    void Install();

    sector_t *sector(int i) { return &sectors_[static_cast<size_t>(i)]; }
    line_t *line(int i) { return &lines_[static_cast<size_t>(i)]; }
    // Side 0 (front) or 1 (back) of line i; valid after Install().
    side_t *side(int line, int which);

    // Middle of strip i, whole units, as 16.16.
    fixed_t CentreX(int i) const;
    static fixed_t CentreY() { return (DEPTH / 2) * FRACUNIT; }

  private:
    struct line_plan_t
    {
        int front, back;
        int16_t special, tag;
    };
    struct strip_t
    {
        int32_t x0, x1;
    };

    std::vector<strip_t> strips_;
    std::vector<line_plan_t> plans_;
    std::vector<sector_t> sectors_;
    std::vector<line_t> lines_;
    std::vector<side_t> sides_;
    std::vector<int> side_index_;  // two per line, -1 for none
    std::vector<vertex_t> vertexes_;
    std::vector<line_t *> line_lists_;
    std::vector<subsector_t> subsectors_;
    std::vector<node_t> nodes_;
    std::vector<int32_t> blockmap_lump_;
    std::vector<mobj_t *> blocklinks_;
};

// Records every sound the switches, specials and movers start while it
// exists (they go through p_special_sound); one at a time.
class SoundLog
{
  public:
    struct event_t
    {
        const void *origin;
        int sfx;
    };

    SoundLog();
    ~SoundLog();
    SoundLog(const SoundLog &) = delete;
    SoundLog &operator=(const SoundLog &) = delete;

    int Count(int sfx) const;
    int Count(int sfx, const void *origin) const;
    void Clear() { events.clear(); }

    std::vector<event_t> events;
};

// n tics of the thinkers (P_RunThinkers), each followed by the level clock
// and the game tic advancing; with surfaces, P_AnimateSurfaces too (switch
// resets).
void RunTics(int n, bool surfaces = false);

// The settings the specials read, in a known state for one test and put
// back afterwards: version 1.9 of the registered game, level clock and game
// tic 0, the random index cleared, no game action, eight wall textures
// with the heights below, one switch pair, an empty switch-reset list and
// no players.
class SpecialsWorld
{
  public:
    static constexpr int16_t SWITCH_OFF = 5;  // texture numbers of the one switch pair
    static constexpr int16_t SWITCH_ON = 6;
    static constexpr int16_t PLAIN = 7;       // a texture that is no switch
    // Heights of textures 0 to 7 in units: 128, 24, then 64.
    static constexpr int NUM_TEXTURES = 8;

    SpecialsWorld();
    ~SpecialsWorld();
    SpecialsWorld(const SpecialsWorld &) = delete;
    SpecialsWorld &operator=(const SpecialsWorld &) = delete;

  private:
    gameversion_t version_;
    gamemode_t mode_;
    fixed_t *heights_;
    int32_t numtextures_;
    int32_t *switchlist_;
    int32_t numswitches_;
    button_t *buttons_;
    int32_t maxbuttons_;
};

// Player 1's body at (x, y) on the floor, with a fresh player record (100
// health, standard view height) and player 1 in the game.
mobj_t *SpawnTestPlayer(fixed_t x, fixed_t y);

// The sector's mover when its think routine is think (null: a paused
// mover), else null.
template <typename T>
T *Owner(sector_t *sector, think_t think)
{
    thinker_t *t = sector->special_data;
    return t != nullptr && t->think_fn == think ? reinterpret_cast<T *>(t) : nullptr;
}

// The first thinker in the list with the think routine whose record acts
// on the sector (light effects do not claim special_data).
template <typename T>
T *FindThinker(think_t think, const sector_t *sector)
{
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == think && reinterpret_cast<T *>(t)->sector == sector)
        {
            return reinterpret_cast<T *>(t);
        }
    }
    return nullptr;
}

// Map objects of the type in the thinker list.
int CountThings(int32_t type);
