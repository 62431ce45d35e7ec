// The tic driver: the thinker list of the level, and P_Ticker, which runs
// one game tic: display timers, the players' thinks, the time limit and
// every thinker in list order.
// Depends on: the thinker header, zone memory, the player think, the map
// objects, the map table (next map) and the game flow.

#include "p_tick.h"

#include "d_main.h"
#include "d_player.h"
#include "g_game.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_user.h"
#include "z_zone.h"

thinker_t thinkercap;
int32_t xom_freeze;

void P_InitThinkers()
{
    thinkercap.prev = thinkercap.next = &thinkercap;
    thinkercap.function = nullptr;
}

void P_AddThinker(thinker_t *thinker)
{
    thinkercap.prev->next = thinker;
    thinker->next = &thinkercap;
    thinker->prev = thinkercap.prev;
    thinkercap.prev = thinker;
}

void P_RemoveThinker(thinker_t *thinker)
{
    thinker->function = P_RemovedMark();
}

static bool IsClassBody(const thinker_t *thinker)
{
    if (thinker->function != P_MobjThinker)
    {
        return false;
    }
    const int32_t type = reinterpret_cast<const mobj_t *>(thinker)->type;
    return type == MT_PLAYER_FIGHTER || type == MT_PLAYER_CLERIC || type == MT_PLAYER_MAGE;
}

static void RunThinkers()
{
    thinker_t *current = thinkercap.next;
    while (current != &thinkercap)
    {
        thinker_t *next = current->next;
        if (xom_freeze)
        {
            if (IsClassBody(current))
            {
                current->function(current);
            }
        }
        else if (P_ThinkerRemoved(current))
        {
            current->next->prev = current->prev;
            current->prev->next = current->next;
            Z_Free(current);
        }
        else if (current->function)
        {
            current->function(current);
            // A thinker may append others; the next one is read after the
            // call so that those run in this pass too.
            next = current->next;
        }
        current = next;
    }
}

void P_Ticker()
{
    if (players[displayplayer].aimed_target.tics > 0)
    {
        --players[displayplayer].aimed_target.tics;
    }
    if (players[consoleplayer].cheat_hold_tics > 0)
    {
        --players[consoleplayer].cheat_hold_tics;
    }
    if (paused)
    {
        return;
    }
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        if (playeringame[i])
        {
            P_PlayerThink(&players[i]);
        }
    }
    if (TimerGame)
    {
        // Reaching 0 ends the level toward the next map once the game flow
        // offers level completion.
        --TimerGame;
    }
    RunThinkers();
    if (xom_freeze)
    {
        ++realleveltime;
        return;
    }
    ++realleveltime;
    ++leveltime;
}
