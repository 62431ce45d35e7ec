// Cheat codes: the typed sequences and what they do to the displayed
// player and the game (god mode, weapons and keys, music, no clipping,
// power-ups, position, the automap reveal and "next" jumps, killing every
// monster, freeze, no-target, buddha, level warp), the hold that keeps the
// typed letters from moving the player, and the mass-kill routine.
// Depends on: the cheat-sequence matcher, the player record and game state,
// map objects, damage and monster actions, game sound and music, demos, the
// automap's centring, the level order, the message line.
#pragma once

#include <cstdint>

#include "i_input.h"
#include "m_cheat.h"

// ---- Records a patch file's Cheat section may change ----
// In the section's key order; the matcher feeds typed keys to them.

extern cheatseq_t cheat_mus;                  // "Change music", 2 parameters
extern cheatseq_t cheat_choppers;             // "Chainsaw"
extern cheatseq_t cheat_god;                  // "God mode"
extern cheatseq_t cheat_ammo;                 // "Ammo & Keys"
extern cheatseq_t cheat_ammonokey;            // "Ammo"
extern cheatseq_t cheat_noclip;               // "No Clipping 1"
extern cheatseq_t cheat_commercial_noclip;    // "No Clipping 2"
// "Invincibility", "Berserk", "Invisibility", "Radiation Suit",
// "Auto-map", "Lite-Amp Goggles", then "BEHOLD menu" (the prompt).
extern cheatseq_t cheat_powerup[7];
extern cheatseq_t cheat_clev;                 // "Level Warp", 2 parameters
extern cheatseq_t cheat_mypos;                // "Player Position"
extern cheatseq_t cheat_amap;                 // "Map cheat"

// Values of the cheat effects that the Misc section may change.
extern int32_t deh_god_mode_health;    // 100
extern int32_t deh_qvlo_armor;         // 200
extern int32_t deh_qvlo_armor_class;   // 2
extern int32_t deh_qvwex_armor;        // 200
extern int32_t deh_qvwex_armor_class;  // 2

// ---- State ----

// Automap reveal level 0..2 (the map cheat steps it; the automap reads it).
extern int32_t qvgo_cheating;

// Where a "next monster", "next item" or "next secret" code left off: the
// level of its last use and the index found (thinker count or sector
// number; -1 none).
struct st_nextfind_t
{
    int32_t episode;
    int32_t map;
    int32_t index;
};
extern st_nextfind_t st_next_monster;
extern st_nextfind_t st_next_item;
extern st_nextfind_t st_next_secret;

// Tics the typed letters are held back after the prefix or while a code
// waits for its characters, and after a code took effect.
constexpr int32_t CHEAT_HOLD_WAITING = 70;
constexpr int32_t CHEAT_HOLD_DONE = 1;

// ---- Operations ----

// Feeds a key press to every cheat record (never in a network game) and
// runs the effect of a completed code; true only when a level warp during
// demo playback took the key.
bool ST_Responder(const event_t *ev);
// Kills every monster of the level (explode 1: 10000 damage, 0: each its
// own health) and turns pain elementals into their last death frame;
// returns the number of things damaged.
int ST_KillMonsters(int explode);
