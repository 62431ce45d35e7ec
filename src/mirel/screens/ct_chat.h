// Mirel player messages and chat: the message line drawn centred at the top
// of the screen (optionally fading), and multiplayer chat. Chat keys queue
// bytes in the shared chat queue (ct_queue.h); the command builder sends one
// per tic command; every engine rebuilds every player's line from those
// bytes in the same tic and shows a finished line to its recipients.
// Depends on: the shared chat queue, the player records and message slot,
// the game state, the controls and chat macros, the font-A glyph lumps, the
// Mirel picture drawing, game sound, text input.
#pragma once

#include <cstddef>
#include <cstdint>

#include "ct_queue.h"
#include "d_player.h"
#include "i_input.h"
#include "p_game.h"

constexpr int NUM_CHAT_MACROS = 10;

// Texts sent by Alt and a digit while chatting; heap strings, replaced as a
// whole by the configuration.
extern char *chat_macros[NUM_CHAT_MACROS];

// ---- Configuration ----

// msg_show (player messages are shown): p_game.h, included above.
extern int msg_fade;        // 0 off; 1..3 fade over the last 35, 26 or 17 tics
extern int msg_local_time;

// ---- Chat codes carried in a tic command's chat byte ----

enum : uint8_t
{
    CHAT_TO_EVERYONE = 9,  // 1..8 address player slot 0..7
    CHAT_ESCAPE = 6,
    CHAT_SEND = CHAT_CODE_SEND,
    CHAT_DELETE = 127,
};

// A line holds at most 127 characters and stops growing at 265 pixels; a
// finished line with its sender's prefix holds 136 characters.
constexpr int CHAT_LINE_SIZE = 128;
constexpr int CHAT_MAX_WIDTH = 265;
constexpr size_t CHAT_LAST_SIZE = 137;
// Sound of a chat line arriving.
constexpr int CHAT_SOUND = 239;

// ---- Chat state ----

extern int chatmodeon;  // the console player is typing
extern int altdown;     // the right Alt key is held
// Per player slot, rebuilt identically on every engine from tic commands.
extern int32_t chat_dest[MAXPLAYERS];
extern char chat_msg[MAXPLAYERS][CHAT_LINE_SIZE];
extern int32_t msgptr[MAXPLAYERS];  // characters in chat_msg
extern int32_t msglen[MAXPLAYERS];  // its width in pixels
extern char plr_lastmsg[MAXPLAYERS][CHAT_LAST_SIZE];

// Start-up: the queue emptied, chat mode off, every slot's line cleared,
// the font-A glyphs (white and yellow) loaded; a missing or malformed glyph
// is fatal.
void CT_Init();
// Chat keys of a network game; true when the event was used.
bool CT_Responder(const event_t *ev);
// The next chat byte for the tic command, 0 none.
int CT_DequeueChatChar();
// Once per level tic of a network game: every player's chat byte.
void CT_Ticker();
// The line being typed (level, network game, chat mode on).
void CT_Drawer();
// The player's message line, centred at the top, fading with msg_fade.
void CT_DrawMessage(const player_t *player);

// Width in pixels of the message line of text.
int CT_MessageWidth(const char *text);
// Width a chat byte adds to a line: 6 below '!', its glyph's width when it
// has one (lower case as capitals), 5 otherwise.
int CT_ChatCharWidth(uint8_t c);
