// Inside the finale: its stage and timing, the cast call's state and the
// tables both read, shared by the finale (f_finale.cpp), the cast call
// (f_castcall.cpp) and the tables (f_data.cpp). Tests read the state
// through this header too.
// Depends on: the identified game, the game tables.
#pragma once

#include <cstdint>
#include <string>

#include "d_iwad.h"

struct state_t;

// Stages of the finale.
enum : int
{
    F_STAGE_TEXT = 0,
    F_STAGE_ART = 1,
    F_STAGE_CAST = 2,
};

// One story text and the flat behind it: the map (and, for the first
// game, the episode) after which it is told.
struct finale_screen_t
{
    gamemission_t mission;
    int episode;  // 1-based; compared only for the first game
    int map;      // 1-based
    const char *flat;
    const char *text;
};

constexpr int NUM_TEXTSCREENS = 25;
extern const finale_screen_t textscreens[NUM_TEXTSCREENS];

// One member of the cast call; the list ends with a row without a name.
struct castinfo_t
{
    const char *name;
    int type;  // row of the thing table
};

constexpr int NUM_CASTORDER = 18;
extern const castinfo_t castorder[NUM_CASTORDER];

// The sound of an attack frame of the cast call, by state number.
struct cast_sound_t
{
    int state;
    int sound;
};

constexpr int NUM_CAST_SOUNDS = 26;
extern const cast_sound_t cast_sounds[NUM_CAST_SOUNDS];

// ---- State ----

struct finale_state_t
{
    int finalestage;       // F_STAGE_*
    int finalecount;       // tics in the stage; the typing position of the text
    int finaleendcount;    // text length x 3 + 25: from here a press ends the text
    const char *finaletext;   // after patch-string replacement; null before any finale
    std::string finaletext_rw;  // the drawn copy, with the line breaks drawing inserts
    const char *finaleflat;   // null: a plain black background
    int finale_wipe_done;  // the wipe to the art screen has been done
    int laststage;         // last stage of the end letters drawn
    int last_map;          // the finished map was the data's last: the game's closing finale
};
extern finale_state_t finale;

struct cast_state_t
{
    int castnum;           // row of castorder
    const state_t *caststate;
    int casttics;
    int castframes;        // state changes since the member walked, attacked or died
    int castdeath;
    int castonmelee;       // the next attack is a melee attack
    int castattacking;
};
extern cast_state_t cast;

// ---- The cast call (f_castcall.cpp) ----

// Enters the cast call from its first member, with a wipe and its music.
void F_StartCast();
// A step of the cast call, when the current state's time is up.
void F_CastTicker();
// Draws the cast call.
void F_CastDrawer();

// ---- The end scroll (f_finale.cpp) ----

// Draws picture column col of the picture into frame-buffer column x, at
// the frame buffer's height (clipped to it); dy and dyi are the scales.
void F_DrawPatchCol(int x, const struct patch_t *patch, int col, int dy, int dyi);
