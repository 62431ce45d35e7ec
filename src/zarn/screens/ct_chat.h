// Player messages and chat.
//
// Stand-in: only the message line is real (CT_SetMessage and the message
// settings). Chat input, its queue and the HUD font are the least the game
// core needs until the chat module is written: nothing is typed or sent.
// Depends on: the player record, the game core's globals.
#pragma once

#include <cstdint>

#include "i_input.h"

struct patch_t;
struct player_t;

// Tics a normal message stays up.
constexpr int MESSAGETICS = 140;

// ---- Configuration ----

extern int msg_show;        // messages are shown
extern int msg_alignment;   // 0 left edge of a wide screen, 1 left of 4:3, 2 centred
extern int msg_fade;        // 0 off; 1..3 fade over the last 35, 26 or 17 tics
extern int msg_local_time;  // show the local time

// ---- Chat state ----

// The chat input line is open.
extern int32_t chatmodeon;

// Outgoing chat bytes, one per built tic command: a 128-byte ring.
constexpr int CHAT_QUEUE_SIZE = 128;
extern uint8_t ChatQueue[CHAT_QUEUE_SIZE];
extern int32_t ChatQueueHead;  // next byte to send
extern int32_t ChatQueueTail;  // next free slot

// The 63 HUD font pictures "STCFN033" to "STCFN095" (null until CT_Init).
constexpr int HU_FONTSTART = '!';
constexpr int HU_FONTSIZE = 63;
extern patch_t *hu_font[HU_FONTSIZE];

// ---- Operations ----

// Start-up: queue emptied, chat mode off, the HUD font loaded (a missing
// glyph is fatal).
void CT_Init();
// Sets the player's message for MESSAGETICS with the default colour;
// nothing while a priority message holds the line or messages are off.
void CT_SetMessage(player_t *player, const char *message);
// Chat input of a network game; true when the event was consumed.
bool CT_Responder(const event_t *ev);
// Per-tic chat ticker of a network game.
void CT_Ticker();
