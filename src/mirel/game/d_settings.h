// Settings that the configuration file keeps, that no single Mirel module
// owns and that several modules read; the rows only kept for the file are
// the shared layer's (m_sharedbind.h).
// Depends on: the simulation's interface (p_game.h), the shared settings
// rows (m_sharedbind.h).
#pragma once

#include "m_sharedbind.h"
#include "p_game.h"

// ---- Game play ----

// The settings the simulation reads (gp_death_use_action, phys_torque,
// phys_weapon_alignment, phys_breathing, a11y_move_bob, a11y_weapon_bob):
// p_game.h, included above.

extern int gp_default_class;   // class of a new game and of a network game (0..2)
extern int gp_default_skill;   // 0-based: start skill and the skill menu's default
extern int gp_flip_levels;
extern int compat_blockmap_fix;
extern int compat_auto_sr50;   // strafing as fast as walking outside network games

// ---- Accessibility ----

extern int a11y_quake_intensity;

// ---- Rewind ----

extern int rewind_enable;
extern int rewind_interval;
extern int rewind_depth;
extern int rewind_timeout;

// The settings both engines keep only for their configuration files
// (and organize_screenshots): m_sharedbind.h.
