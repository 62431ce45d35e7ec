// The intermission after a level, and the record of a finished level it
// shows.
//
// Stand-in until the intermission screens are written: the background
// picture stays up for three seconds, or until a player presses attack or
// use after one second, and then the game moves on.
// Depends on: the game flow, the lump directory, the 2D drawer.
#pragma once

#include <cstdint>

#include "d_player.h"

// One player's line of a finished level.
struct wbplayerstruct_t
{
    int32_t in;        // in the game
    int32_t skills;    // kills
    int32_t sitems;
    int32_t ssecret;
    int32_t stime;     // tics
    int32_t frags[MAXPLAYERS];
    int32_t score;     // spare, never set
};

// The finished level (maps and episode 0-based).
struct wminfo_t
{
    int32_t epsd;
    int32_t didsecret;
    int32_t last;
    int32_t next;
    int32_t maxkills;
    int32_t maxitems;
    int32_t maxsecret;
    int32_t maxfrags;
    int32_t partime;   // tics
    int32_t pnum;      // the player whose view the intermission shows
    wbplayerstruct_t plyr[MAXPLAYERS];
    int32_t totaltimes;
};

extern wminfo_t wminfo;

// Starts the intermission with the record (kept by pointer).
void WI_Start(wminfo_t *info);
// Per tic; calls G_WorldDone when the intermission ends.
void WI_Ticker();
// Releases the intermission graphics.
void WI_unloadData();
void WI_Drawer();
