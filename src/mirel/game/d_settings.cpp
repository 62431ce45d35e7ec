// Settings that no single module owns (several read them), with their
// defaults.
// Depends on: nothing.

#include "d_settings.h"

int gp_default_class = 0;
int gp_default_skill = 2;
int gp_flip_levels = 0;
int gp_death_use_action = 0;
int phys_torque = 0;
int phys_weapon_alignment = 0;
int phys_breathing = 0;
int compat_blockmap_fix = 0;
int compat_auto_sr50 = 0;

int a11y_move_bob = 20;
int a11y_weapon_bob = 20;
int a11y_quake_intensity = 20;

int rewind_enable = 1;
int rewind_interval = 1;
int rewind_depth = 60;
int rewind_timeout = 10;
