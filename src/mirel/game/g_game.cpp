// Mirel game flow: stand-in until the game flow is built. A new game sets
// up its first map; loads are only recorded.
// Depends on: the level set-up, the player records, the tic driver, the
// scripts.

#include "g_game.h"

#include "d_player.h"
#include "p_acs.h"
#include "p_setup.h"
#include "p_tick.h"

gamestate_t gamestate = GS_DEMOSCREEN;
gameaction_t gameaction = ga_nothing;
int32_t gameskill;
int32_t gameepisode = 1;
int32_t gamemap = 1;
int32_t deathmatch;
int32_t paused;
int32_t usergame;
int32_t GameLoadSlot;
int32_t leveltime;
int32_t realleveltime;
int32_t oldleveltime;

int32_t LeaveMap;
int32_t LeavePosition;

int32_t TempSkill;
int32_t TempEpisode = 1;
int32_t TempMap = 1;
int32_t savegameslot;
char savedescription[SAVE_DESCRIPTION_SIZE];
int32_t sendsave;
int32_t OnDeathLoadSlot = -1;
int32_t force_loadgame;
savepreview_t SavePreviewCache;

int32_t advancedemo;
int32_t demosequence = -1;
int demo_internal = 1;

// Until the game flow is built, a tic of the level hands each player in
// the game its command and runs the level's tic driver.
void RunTic(ticcmd_t *cmds, int32_t *ingame)
{
    if (gamestate != GS_LEVEL)
    {
        return;
    }
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (ingame[i])
        {
            players[i].cmd = cmds[i];
        }
    }
    P_Ticker();
}

void G_StartNewInit()
{
    // A new game forgets the hub's world variables and deferred scripts.
    P_ACSInitNewGame();
}

void G_InitNew(int skill, int episode, int map)
{
    gameskill = skill;
    gameepisode = episode;
    gamemap = map;
    // Every player of a new game is born afresh at the level's start.
    for (player_t &player : players)
    {
        player.player_state = PST_REBORN;
    }
    G_DoLoadLevel();
}

void G_Completed(int map, int position)
{
    gameaction = ga_completed;
    LeaveMap = map;
    LeavePosition = position;
}

void G_DoLoadGame()
{
    gameaction = ga_nothing;
}
