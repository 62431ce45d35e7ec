// Mirel player messages and chat: stand-in until chat is built.
// Depends on: nothing yet.

#include "ct_chat.h"

char *chat_macros[NUM_CHAT_MACROS];

int msg_show = 1;
int msg_fade;
int msg_local_time;

int chatmodeon;

void CT_Init()
{
}
