// Mirel player records.
// Depends on: nothing.

#include "d_player.h"

player_t players[MAXPLAYERS];
int32_t playeringame[MAXPLAYERS];
playerclass_t PlayerClass[MAXPLAYERS];
int32_t consoleplayer;
int32_t displayplayer;
