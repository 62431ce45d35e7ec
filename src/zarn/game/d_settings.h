// Settings that the configuration file keeps and that no single module
// owns and that are read by several modules; the rows only kept for the
// file are the shared layer's (m_sharedbind.h).
// Depends on: the shared settings rows (m_sharedbind.h).
#pragma once

#include "m_sharedbind.h"

// ---- Game play ----

extern int gp_default_skill;  // 0-based: start skill and the new-game menu's default

// ---- Owned by modules still being written ----

extern int dp_level_brightness;
extern int vis_translucency;
extern int vis_sprite_light;
extern int vis_sprite_shadows;
extern int vis_improved_fuzz;
extern int vis_invul_sky;
extern int vis_linear_sky;
extern int vis_flip_corpses;
extern int aud_exit_sounds;

// ---- Chat ----

constexpr int NUM_CHAT_MACROS = 10;
// Texts sent by Alt and a digit while chatting; heap or static strings,
// replaced as a whole by the configuration.
extern char *chat_macros[NUM_CHAT_MACROS];

// The settings both engines keep only for their configuration files
// (and organize_screenshots): m_sharedbind.h.
