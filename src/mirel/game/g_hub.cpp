// Mirel hub travel, rebirth and new games: stand-ins until they are built
// (a new game sets up its first map).
// Depends on: the game flow, the intermission, the level set-up, the
// player records, the scripts.

#include "g_hub.h"

#include "d_player.h"
#include "g_game.h"
#include "in_lude.h"
#include "p_acs.h"
#include "p_setup.h"

void G_StartNewInit()
{
}

void G_InitNew(int skill, int episode, int map)
{
    gameskill = skill;
    gameepisode = episode;
    gamemap = map;
    // A new game forgets the hub's world variables and deferred scripts.
    P_ACSInitNewGame();
    // Every player of a new game is born afresh at the level's start.
    for (player_t &player : players)
    {
        player.player_state = PST_REBORN;
    }
    G_DoLoadLevel();
}

void G_DoLoadGame()
{
    gameaction = ga_nothing;
}

void G_DoCompleted()
{
    IN_Start();
}

void G_DoReborn(int)
{
}

void SV_MapTeleport(int map, int)
{
    gamemap = map;
}

void G_Completed(int map, int position)
{
    gameaction = ga_completed;
    LeaveMap = map;
    LeavePosition = position;
}
