// Mirel player records: one per player slot, the slots in the game, each
// player's class, and which player this engine controls and shows. So far
// the record holds only what the game core's start-up and main loop read;
// the actors grow it into the full player record.
// Depends on: nothing.
#pragma once

#include <cstdint>

// Player slots of a Mirel game.
constexpr int MAXPLAYERS = 8;

// Player classes; the pig is a morphed player, not a class to choose.
enum playerclass_t : int32_t
{
    PCLASS_FIGHTER = 0,
    PCLASS_CLERIC = 1,
    PCLASS_MAGE = 2,
    PCLASS_PIG = 3,
};

// The classes a player may choose or be given.
constexpr int NUMCLASSES_PLAYABLE = 3;

// A map object; the actors define it.
struct mobj_t;

enum playerstate_t : int32_t
{
    PST_LIVE = 0,
    PST_DEAD = 1,
    PST_REBORN = 2,
};

struct player_t
{
    mobj_t *mo;  // the player's body; null outside a level
    playerstate_t playerstate;
};

extern player_t players[MAXPLAYERS];
extern int32_t playeringame[MAXPLAYERS];
extern playerclass_t PlayerClass[MAXPLAYERS];
extern int32_t consoleplayer;  // the player this engine's input controls
extern int32_t displayplayer;  // the player whose view is shown
