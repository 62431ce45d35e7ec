// Player artifacts and the inventory. Stand-in until the module is built:
// no artifact is ever used; removal closes the slot up without moving the
// status bar cursor; nothing is sent to a deathmatch start.
// Depends on: the player record.

#include "p_artifacts.h"

#include "d_player.h"

bool P_PlayerUseArtifact(player_t *, int32_t)
{
    return false;
}

void P_PlayerRemoveArtifact(player_t *player, int slot)
{
    if (slot < 0 || slot >= player->inventory_slots)
    {
        return;
    }
    player->artifact_count--;
    if (--player->inventory[slot].count == 0)
    {
        player->ready_artifact = 0;
        player->inventory[slot].type = 0;
        for (int i = slot + 1; i < player->inventory_slots; ++i)
        {
            player->inventory[i - 1] = player->inventory[i];
        }
        player->inventory_slots--;
    }
}

void P_TeleportToDeathmatchStarts(mobj_t *)
{
}
