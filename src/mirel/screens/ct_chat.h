// Mirel player messages and chat: settings, chat macros and start-up. So
// far only the start-up's entry exists.
// Depends on: nothing yet.
#pragma once

constexpr int NUM_CHAT_MACROS = 10;

// Texts sent by Alt and a digit while chatting; heap strings, replaced as a
// whole by the configuration.
extern char *chat_macros[NUM_CHAT_MACROS];

// ---- Configuration ----

extern int msg_show;        // player messages are shown
extern int msg_fade;        // 0..3: fading speed of messages
extern int msg_local_time;

// A chat line is being typed.
extern int chatmodeon;

// Chat start-up (queues and per-player message state). Not built yet.
void CT_Init();
