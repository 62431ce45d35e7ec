// Settings that the configuration file keeps and that no single Mirel
// module owns: some are read by several modules, and the rows of the
// file's "Startup launcher" section and a few display rows are only kept
// for the file.
// Depends on: the simulation's interface (p_game.h).
#pragma once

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

// ---- Kept for the configuration file only ----

extern int organize_screenshots;
extern int show_startup_launcher;
extern int launcher_position_x;
extern int launcher_position_y;
extern int launcher_width_x;
extern int launcher_width_y;
extern char *launcher_default_iwad;
extern char *launcher_command_line;
extern int vid_vga_porch_flash;
extern int vid_fullscreen_width;
extern int vid_fullscreen_height;
