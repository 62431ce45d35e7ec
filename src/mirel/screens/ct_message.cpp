// The player message slot: posting and expiring.
// Depends on: the player records, msg_show (ct_chat.h).

#include "ct_message.h"

#include <cstring>

#include "ct_chat.h"

// Cuts a long text to MESSAGE_SIZE - 1 characters, which leaves room for the terminator.
static void Copy(player_t *player, const char *text)
{
    const size_t length = strnlen(text, MESSAGE_SIZE - 1);
    memcpy(player->message, text, length);
    player->message[length] = '\0';
}

void CT_SetMessage(player_t *player, const char *text)
{
    // An ordinary message that arrives while a priority message holds the slot is dropped, not
    // queued.
    if (player->message_lock != 0 || !msg_show)
    {
        return;
    }
    Copy(player, text);
    player->message_tics = MESSAGETICS;
    player->message_state[0] = 0;
    player->message_state[1] = 0;
    player->message_style = 0;
}

void CT_SetPriorityMessage(player_t *player, const char *text, int tics, bool yellow)
{
    // Neither the lock nor msg_show is tested here, so a priority message also replaces an earlier
    // priority message.
    Copy(player, text);
    player->message_tics = tics;
    player->message_lock = 1;
    player->message_style = yellow ? 1 : 0;
}

void CT_MessageTicker(player_t *player)
{
    if (player->message_tics > 0)
    {
        --player->message_tics;
    }
    // Tested after the decrement, so a count of 1 unlocks the slot in this same tic.
    if (player->message_tics == 0)
    {
        player->message_lock = 0;
        player->message_style = 0;
    }
}
