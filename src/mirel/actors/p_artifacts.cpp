// Player artifacts and the inventory. Taking artifacts out keeps the
// console player's cursor on its artifact; the banishment teleport sends
// a thing to a random start. The artifact effects are still a stand-in:
// no artifact is ever used.
// Depends on: the player record, the status bar cursor, the starts of the
// level, teleporting.

#include "p_artifacts.h"

#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_telept.h"
#include "sb_bar.h"

void P_PlayerUseArtifact(player_t *, int32_t)
{
}

bool P_UseArtifact(player_t *, int32_t)
{
    return false;
}

static bool IsConsole(const player_t *player)
{
    return player == &players[consoleplayer];
}

static int32_t CursorType(const player_t *player)
{
    return inv_ptr >= 0 && inv_ptr < NUMINVENTORYSLOTS ? player->inventory[inv_ptr].type : 0;
}

void P_PlayerRemoveArtifact(player_t *player, int slot)
{
    if (slot < 0 || slot >= player->inventory_slots)
    {
        return;
    }
    --player->artifact_count;
    if (--player->inventory[slot].count == 0)
    {
        player->ready_artifact = 0;
        player->inventory[slot].type = 0;
        for (int i = slot + 1; i < player->inventory_slots; ++i)
        {
            player->inventory[i - 1] = player->inventory[i];
        }
        --player->inventory_slots;
        if (IsConsole(player))
        {
            if (slot <= inv_ptr)
            {
                --inv_ptr;
                if (inv_ptr < 6 && --curpos < 0)
                {
                    curpos = 0;
                }
            }
            if (inv_ptr >= player->inventory_slots)
            {
                inv_ptr = player->inventory_slots - 1;
            }
            if (inv_ptr < 0)
            {
                inv_ptr = 0;
            }
        }
    }
    if (IsConsole(player))
    {
        player->ready_artifact = CursorType(player);
    }
}

// The start a banished thing is sent to: a random deathmatch start, else
// one of the first starts of the players in the game. Null when there is
// none to choose from (the thing then stays where it is).
static const mapthing_t *RandomStart()
{
    const int dm = static_cast<int>(deathmatch_p - deathmatchstarts);
    if (dm > 0)
    {
        return &deathmatchstarts[P_Random() % dm];
    }
    int n = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        n += playeringame[i] != 0;
    }
    if (n == 0)
    {
        return nullptr;
    }
    return &playerstarts[0][P_Random() % n];
}

void P_TeleportToDeathmatchStarts(mobj_t *victim)
{
    const mapthing_t *start = RandomStart();
    if (start)
    {
        P_Teleport(victim, start->x << FRACBITS, start->y << FRACBITS,
                   ANG45 * static_cast<angle_t>(start->angle / 45), true);
    }
}
