// Player messages and multiplayer chat.
//
// Every player record carries a message line and a centre message; game
// code posts to them through CT_SetMessage, where a priority message (an
// incoming chat line, a revealed secret) holds the line against ordinary
// ones until its timer runs out. Chat: the chat keys queue bytes that the
// command builder sends one per tic command; every engine rebuilds every
// player's chat line from those bytes in the same tic, so all peers hold
// the same lines and only the delivery to the local player differs.
// Depends on: the player record and game state, the controls, the HUD font
// lumps, patch strings, the 2D drawer, the menu text routines, game sound.
#pragma once

#include <cstdint>

#include "ct_queue.h"
#include "i_input.h"
#include "p_game.h"

struct patch_t;
struct player_t;

// Tics a message stays up.
constexpr int MESSAGETICS = 140;

// ---- Configuration ----

extern int msg_show;        // ordinary messages are shown
extern int msg_alignment;   // 0 left edge of a wide screen, 1 left of 4:3, 2 centred
extern int msg_fade;        // 0 off; 1..3 fade over the last 35, 26 or 17 tics
extern int msg_local_time;  // show the local time

// ---- Messages ----

// A priority message holds the message line while set.
extern int32_t ultimatemsg;

// CT_SetMessage, which the play code uses too: p_game.h, included above.
// Once per tic in every game state: the displayed player's message timers.
void CT_TickMessages();
// Once per frame: the displayed player's message line (at the top) and
// centre message; each alone, or both.
void CT_DrawMessageLine();
void CT_DrawCenterMessage();
void CT_DrawMessages();

// ---- Chat ----

// Tic-command chat bytes other than typed characters.
enum : uint8_t
{
    CHAT_TO_EVERYONE = 5,  // 1..4 address player 0..3
    CHAT_CANCEL = 6,
    CHAT_SEND = 13,
    CHAT_DELETE = 127,
};

// The console player is typing a chat line.
extern int32_t chatmodeon;

// Outgoing chat bytes: the shared queue of ct_queue.h.

// A chat line holds at most this many bytes with its terminator, and stops
// growing past CHAT_MAX_WIDTH pixels.
constexpr int CHAT_LINE_SIZE = 128;
constexpr int CHAT_MAX_WIDTH = 264;
// A finished line with its sender's name: 136 characters and a terminator.
constexpr int CHAT_LAST_SIZE = 137;

// Per player, rebuilt identically on every engine from the tic commands.
extern char chat_msg[4][CHAT_LINE_SIZE];      // the line being built
extern int32_t chat_msgptr[4];                // characters in it
extern int32_t chat_msglen[4];                // its width in pixels
extern int32_t chat_dest[4];                  // last destination code received
extern char plr_lastmsg[4][CHAT_LAST_SIZE];   // last finished line

// Sound of a chat line arriving or being sent.
extern int32_t chat_sfx;

// The 63 HUD font pictures "STCFN033" to "STCFN095" (null until CT_Init).
constexpr int HU_FONTSTART = '!';
constexpr int HU_FONTEND = '_';
constexpr int HU_FONTSIZE = HU_FONTEND - HU_FONTSTART + 1;
extern patch_t *hu_font[HU_FONTSIZE];

// Start-up: queue emptied, chat mode off, chat sound chosen, the HUD font
// loaded (a missing glyph is fatal).
void CT_Init();
// Chat keys of a network game in a level; true when the event was used.
bool CT_ChatResponder(const event_t *ev);
// Once per tic of a network game in a level: every player's chat byte.
void CT_ChatTicker();
// The line being typed, while chat mode is on in a network game.
void CT_DrawChatLine();
// Width in pixels of one chat byte: its glyph for '!'..'_', 4 for any other.
int CT_GlyphWidth(uint8_t c);
