// Player thinking: what a player does in one tic from its tic command
// (turning, walking, looking, weapon change, use), the floors that hurt or
// reveal secrets, the power-up countdowns, the view height with its bob,
// squat and breathing, and the dead player's view that turns toward the
// killer.
// Depends on: map objects, the weapon sprites, use and damage, the
// renderer's angle routine, game sound and the sound modules, the game
// core's globals and local view.
#pragma once

#include <cstdint>

#include "d_player.h"
#include "tables.h"

// Highest movement bob amplitude.
constexpr fixed_t MAXBOB = 16 * FRACUNIT;

// ---- Configuration ----

extern int phys_breathing;        // the view height rises and falls slowly
extern int a11y_move_bob;         // view bob in twentieths (20 = full)
extern int a11y_weapon_bob;       // weapon bob in twentieths (20 = full)
extern int gp_death_use_action;   // use when dead: 0 restart level, 1 load last save, 2 nothing
extern int gp_revealed_secrets;   // 0 silent, 1 message line, 2 centre message
extern char *gp_revealed_secrets_msg;

// ---- State shared with the tic driver ----

// The player being thought about stands on its floor.
extern int32_t onground;

// ---- Operations ----

// One tic of a player in the game (tic driver, in player order).
void P_PlayerThink(player_t *player);

// Bob, weapon bob and eye height from the body's momentum and the view
// height (player and death thinkers).
void P_CalcHeight(player_t *player);

// Pushes the player's body by move along angle.
void P_Thrust(player_t *player, angle_t angle, fixed_t move);

// The floor special under a player standing on the floor of a sector with
// a special: damage, secrets and the level-ending floor.
void P_PlayerInSpecialSector(player_t *player);
