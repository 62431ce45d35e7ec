// Settings that the configuration file keeps and that no single module
// owns: some are read by several modules, and the rows of the file's
// "Startup launcher" section and a few display rows are only kept for the
// file.
#pragma once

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
