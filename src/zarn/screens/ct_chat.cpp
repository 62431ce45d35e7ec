// Player messages and chat. Stand-in: see ct_chat.h.
// Depends on: the player record, the lump directory, patch strings.

#include "ct_chat.h"

#include <cstdio>

#include "d_player.h"
#include "deh_str.h"
#include "p_local.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int msg_show = 1;
int msg_alignment = 0;
int msg_fade = 0;
int msg_local_time = 0;

// A priority message holds the message line.
int32_t ultimatemsg;

int32_t chatmodeon;

uint8_t ChatQueue[CHAT_QUEUE_SIZE];
int32_t ChatQueueHead;
int32_t ChatQueueTail;

patch_t *hu_font[HU_FONTSIZE];

void CT_Init()
{
    ChatQueueHead = 0;
    ChatQueueTail = 0;
    chatmodeon = 0;

    // Every glyph must exist: a missing one is fatal.
    for (int i = 0; i < HU_FONTSIZE; ++i)
    {
        char name[9];
        DEH_snprintf(name, sizeof(name), "STCFN%.3d", HU_FONTSTART + i);
        hu_font[i] = V_CachePatchName(name, PU_STATIC);
    }
}

void CT_SetMessage(player_t *player, const char *message)
{
    if (ultimatemsg || !msg_show)
    {
        return;
    }
    player->message = message;
    player->message_tics = MESSAGETICS;
    player->message_color = nullptr;
}

bool CT_Responder(const event_t *)
{
    return false;
}

void CT_Ticker()
{
}
