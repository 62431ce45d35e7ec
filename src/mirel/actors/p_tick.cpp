// The tic driver: the thinker list of the level, and P_Ticker, which runs
// one game tic: display timers, the players' thinks, the time limit and
// every thinker in list order.
// Depends on: the thinker header, zone memory, the player think, the map
// objects, the map table (next map) and the game flow.

#include "p_tick.h"

#include <unordered_set>

#include "d_player.h"
#include "p_anim.h"
#include "p_death.h"
#include "p_game.h"
#include "p_mapinfo.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_switch.h"
#include "p_user.h"
#include "p_world.h"
#include "z_zone.h"

thinker_t thinkercap;
int32_t xom_freeze;

// Map objects removed and not yet freed. When one is freed, every pointer
// to it that the actors keep in plain fields (targets, the general-purpose
// slots, a player's attacker and poisoner, a sector's noise maker, the
// corpse queues) is cleared, so that no later tic reads a freed block or an
// unrelated object that reused it.
static std::unordered_set<const mobj_t *> removed_mobjs;

// Every map object made and not yet freed.
static std::unordered_set<const mobj_t *> live_mobjs;

void P_InitThinkers()
{
    removed_mobjs.clear();
    live_mobjs.clear();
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


void P_NoteRemovedMobj(const mobj_t *mobj)
{
    removed_mobjs.insert(mobj);
}

void P_NoteNewMobj(const mobj_t *mobj)
{
    live_mobjs.insert(mobj);
}

mobj_t *P_KnownMobj(intptr_t address)
{
    mobj_t *mobj = reinterpret_cast<mobj_t *>(address);
    return live_mobjs.count(mobj) != 0 ? mobj : nullptr;
}

static void ForgetMobj(const mobj_t *gone)
{
    P_ForgetQueuedCorpse(gone);
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function == P_MobjThinker)
        {
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (mo->target == gone)
            {
                mo->target = nullptr;
            }
            // Seeking missiles, flight spots, swarm centres and owners kept
            // in the general-purpose slots.
            if (mo->special1 == MobjSpecial(gone))
            {
                mo->special1 = 0;
            }
            if (mo->special2 == MobjSpecial(gone))
            {
                mo->special2 = 0;
            }
        }
    }
    for (player_t &player : players)
    {
        if (player.attacker == gone)
        {
            player.attacker = nullptr;
        }
        if (player.poisoner == gone)
        {
            player.poisoner = nullptr;
        }
        if (player.mo == gone)
        {
            player.mo = nullptr;
        }
    }
    for (int32_t i = 0; i < numsectors; ++i)
    {
        if (sectors[i].soundtarget == gone)
        {
            sectors[i].soundtarget = nullptr;
        }
    }
}

static void FreeThinker(thinker_t *thinker)
{
    const mobj_t *mobj = reinterpret_cast<const mobj_t *>(thinker);
    if (removed_mobjs.erase(mobj))
    {
        ForgetMobj(mobj);
    }
    live_mobjs.erase(mobj);
    Z_Free(thinker);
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
            FreeThinker(current);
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
    // A timed game ends the level toward the next map when its time is up.
    if (TimerGame && !--TimerGame)
    {
        G_Completed(P_TranslateMap(P_GetMapNextMap(gamemap)), 0);
    }
    RunThinkers();
    if (xom_freeze)
    {
        realleveltime = WrapAdd(realleveltime, 1);
        return;
    }
    // Switches turn back after the thinkers, then the surfaces change.
    P_UpdateButtons();
    P_AnimateSurfaces();
    // A loaded game may start either clock anywhere.
    realleveltime = WrapAdd(realleveltime, 1);
    leveltime = WrapAdd(leveltime, 1);
}
