// Inside the intermission: its state, its pictures and its tables, shared
// by the ticker (wi_stuff.cpp), the drawing (wi_draw.cpp) and the tables
// (wi_data.cpp). Tests read the state through this header too.
// Depends on: the finished-level record.
#pragma once

#include <cstdint>

#include "d_player.h"

struct patch_t;

// Maps with a name picture: the commercial game's 32, the 9 of an episode.
constexpr int NUMCMAPS = 32;
constexpr int WI_EPISODE_MAPS = 9;
// Episodes 1 to 3 have a map picture with spots and animations.
constexpr int WI_ANIM_EPISODES = 3;
constexpr int WI_MAXANIMS = 10;
constexpr int WI_MAXANIMFRAMES = 3;

// Stages of the intermission (wi.state).
enum : int
{
    WI_NOSTATE = -1,     // closing: 10 tics, then the world is done
    WI_STATCOUNT = 0,    // the statistics count up
    WI_SHOWNEXTLOC = 1,  // the next-location map
};

// Kinds of animation.
enum : int
{
    ANIM_ALWAYS = 0,
    ANIM_RANDOM = 1,
    ANIM_LEVEL = 2,
};

// The fixed part of one animation row.
struct wianiminfo_t
{
    int kind;
    int period;   // tics between frames
    int nanims;   // frame count, 1..3
    int x, y;     // 320x200 position
    int data1;    // random: range of the extra wait; level: the next map it animates for
    int data2;    // random: fixed extra wait
};

// One animation row while the intermission runs.
struct wianim_t
{
    patch_t *p[WI_MAXANIMFRAMES];
    int nexttic;  // the bcnt at which it steps
    int ctr;      // frame shown, -1 none
};

struct wipoint_t
{
    int x, y;
};

// ---- Tables (wi_data.cpp) ----

extern const wianiminfo_t wi_animinfo[WI_ANIM_EPISODES][WI_MAXANIMS];
extern const int wi_numanims[WI_ANIM_EPISODES];
// Spots of maps 1 to 8 and the secret map on each episode's map picture.
extern const wipoint_t wi_lnodes[WI_ANIM_EPISODES][WI_EPISODE_MAPS];

// ---- State (wi_stuff.cpp) ----

struct wi_state_t
{
    wminfo_t *wbs;               // the record in use
    wbplayerstruct_t *plrs;      // its player lines
    int me;                      // the console player
    int state;                   // WI_NOSTATE, WI_STATCOUNT, WI_SHOWNEXTLOC
    int acceleratestage;         // a player pressed attack or use
    int bcnt;                    // tics of the intermission, counted first in each tic
    int cnt;                     // countdown of the next-location and closing stages
    int cnt_pause;               // countdown of the pauses between count stages
    int sp_state, ng_state, dm_state;
    int cnt_kills[MAXPLAYERS];   // -1: not shown yet (single player)
    int cnt_items[MAXPLAYERS];
    int cnt_secret[MAXPLAYERS];
    int cnt_frags[MAXPLAYERS];
    int cnt_time;                // seconds, -1 not shown yet
    int cnt_par;
    int dofrags;                 // the co-operative table has a frags column
    int dm_frags[MAXPLAYERS][MAXPLAYERS];  // [killer][victim]
    int dm_totals[MAXPLAYERS];
    int snl_pointeron;           // the you-are-here pointer shows
    wianim_t anims[WI_MAXANIMS]; // the episode's animation rows
};
extern wi_state_t wi;

// The pictures; null where the data has none (only star and bstar are
// required). lnames has room for the commercial game's 32 names and is
// never resized.
struct wi_pictures_t
{
    patch_t *lnames[NUMCMAPS];
    patch_t *yah[3];    // the two pointers, null-terminated
    patch_t *splat[2];  // the splat, null-terminated
    patch_t *wiminus;
    patch_t *num[10];
    patch_t *percent;
    patch_t *finished;
    patch_t *entering;
    patch_t *kills;
    patch_t *secret;
    patch_t *sp_secret;
    patch_t *items;
    patch_t *frags;
    patch_t *colon;
    patch_t *timepatch;
    patch_t *sucks;
    patch_t *par;
    patch_t *killers;
    patch_t *victims;
    patch_t *total;
    patch_t *p[MAXPLAYERS];
    patch_t *bp[MAXPLAYERS];
    patch_t *background;
    patch_t *star;
    patch_t *bstar;
};
extern wi_pictures_t wi_pics;

// Number of map-name slots in use: 32 in the commercial game, else 9.
int WI_NumMapNames();
// Player i's frags against the other players in the game, less its
// suicides.
int WI_FragSum(int player);

// ---- Drawing (wi_draw.cpp) ----

// Draws n right-aligned ending at x with digits digits (negative: as many
// as n needs); returns the x where the drawing began. 1994 and -1994 are
// not drawn (result 0).
int WI_drawNum(int x, int y, int n, int digits);
// A percentage ending at x; nothing when p is negative.
void WI_DrawPercent(int x, int y, int p);
// A time in seconds ending at x; with suck set, a time above 3599 shows
// the sucks picture instead.
void WI_drawTime(int x, int y, int t, bool suck);
