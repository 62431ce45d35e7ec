// The controls both engines share: key, mouse-button and gamepad-button
// bindings and the input settings that decide how input turns into
// movement. Each is a plain variable bound by name to the configuration
// file; the initial values are the defaults. Key bindings are key codes (0:
// none); mouse and gamepad bindings are button numbers (-1: none). Each
// engine's own controls are in its g_controls module.
// Depends on: nothing.
#pragma once

// ---- Movement and actions ----

extern int key_up, key_up2;
extern int key_down, key_down2;
extern int key_right, key_right2;
extern int key_left, key_left2;
extern int key_strafeleft, key_strafeleft2;
extern int key_straferight, key_straferight2;
extern int key_speed, key_speed2;
extern int key_strafe, key_strafe2;
extern int key_180turn, key_180turn2;
extern int key_fire, key_fire2;
extern int key_use, key_use2;
extern int key_autorun, key_autorun2;
extern int key_mouse_look, key_mouse_look2;
extern int key_novert, key_novert2;

// ---- Level and game-play toggles ----

extern int key_prevlevel, key_prevlevel2;
extern int key_reloadlevel, key_reloadlevel2;
extern int key_nextlevel, key_nextlevel2;
extern int key_demospeed, key_demospeed2;
extern int key_flip_levels, key_flip_levels2;
extern int key_widget_enable, key_widget_enable2;
extern int key_spectator, key_spectator2;
extern int key_freeze, key_freeze2;
extern int key_notarget, key_notarget2;
extern int key_buddha, key_buddha2;
extern int key_shorttics, key_shorttics2;
extern int key_speed_up, key_speed_up2;
extern int key_speed_down, key_speed_down2;
extern int key_speed_reset, key_speed_reset2;
extern int key_rewind, key_rewind2;

// ---- Weapons ----

extern int key_weapon1, key_weapon1_2;
extern int key_weapon2, key_weapon2_2;
extern int key_weapon3, key_weapon3_2;
extern int key_weapon4, key_weapon4_2;
extern int key_weapon5, key_weapon5_2;
extern int key_weapon6, key_weapon6_2;
extern int key_weapon7, key_weapon7_2;
extern int key_weapon8, key_weapon8_2;
extern int key_prevweapon, key_prevweapon2;
extern int key_nextweapon, key_nextweapon2;

// ---- Automap ----

extern int key_map_toggle, key_map_toggle2;
extern int key_map_mini, key_map_mini2;
extern int key_map_zoomin, key_map_zoomin2;
extern int key_map_zoomout, key_map_zoomout2;
extern int key_map_maxzoom, key_map_maxzoom2;
extern int key_map_follow, key_map_follow2;
extern int key_map_rotate, key_map_rotate2;
extern int key_map_overlay, key_map_overlay2;
extern int key_map_mousepan, key_map_mousepan2;
extern int key_map_highlight, key_map_highlight2;
extern int key_map_grid, key_map_grid2;
extern int key_map_mark, key_map_mark2;
extern int key_map_clearmark, key_map_clearmark2;
extern int key_map_north;
extern int key_map_south;
extern int key_map_east;
extern int key_map_west;

// ---- Menu and function keys ----

extern int key_menu_help, key_menu_help2;
extern int key_menu_save, key_menu_save2;
extern int key_menu_load, key_menu_load2;
extern int key_menu_volume, key_menu_volume2;
extern int key_menu_detail, key_menu_detail2;
extern int key_menu_qsave, key_menu_qsave2;
extern int key_menu_endgame, key_menu_endgame2;
extern int key_menu_messages, key_menu_messages2;
extern int key_menu_qload, key_menu_qload2;
extern int key_menu_quit, key_menu_quit2;
extern int key_menu_gammad, key_menu_gammad2;
extern int key_menu_gamma, key_menu_gamma2;
extern int key_spy, key_spy2;
extern int key_pause, key_pause2;
extern int key_menu_screenshot, key_menu_screenshot2;
extern int key_menu_cleanshot, key_menu_cleanshot2;
extern int key_demo_quit, key_demo_quit2;
extern int key_switch_ost, key_switch_ost2;

// Menu navigation (one key each).
extern int key_menu_activate;
extern int key_menu_up;
extern int key_menu_down;
extern int key_menu_left;
extern int key_menu_right;
extern int key_menu_back;
extern int key_menu_forward;
extern int key_menu_confirm;
extern int key_menu_abort;
extern int key_menu_incscreen;
extern int key_menu_decscreen;

// ---- Chat ----

extern int key_multi_msg, key_multi_msg2;

// ---- Mouse buttons (0..9, -1 none) ----

extern int mousebfire, mousebfire2;
extern int mousebforward, mousebforward2;
extern int mousebbackward, mousebbackward2;
extern int mousebstrafe, mousebstrafe2;
extern int mousebstrafeleft, mousebstrafeleft2;
extern int mousebstraferight, mousebstraferight2;
extern int mousebuse, mousebuse2;
extern int mousebspeed, mousebspeed2;
extern int mousebprevweapon, mousebprevweapon2;
extern int mousebnextweapon, mousebnextweapon2;

// ---- Gamepad buttons (0..19, -1 none) ----

extern int joybfire;
extern int joybstrafe;
extern int joybuse;
extern int joybspeed;
extern int joybstrafeleft;
extern int joybstraferight;
extern int joybprevweapon;
extern int joybnextweapon;
extern int joybmenu;      // "joybtn_menu_activate"
extern int joybautomap;   // "joybtn_toggle_automap"

// ---- Input settings ----

extern int mouse_look;           // vertical mouse motion looks up and down
extern int mouse_novert;         // vertical mouse motion does nothing
extern int mouse_y_invert;
extern int mouseSensitivity;     // "mouse_sensitivity"
extern int mouse_sensitivity_y;
extern int mouse_dclick_use;     // double-clicking a forward or strafe button uses
extern int use_analog;           // gamepad axes move proportionally
extern int joystick_move_sensitivity;
extern int joystick_turn_sensitivity;
extern int joystick_look_sensitivity;

// Whether key is bound (as first or second key) to a shared control the
// player uses in a level: moving, turning, the actions, the first
// `weapons` weapon keys and the previous and next weapon, and the level
// and game-play toggles. The chat keys give way to these.
bool M_IsSharedPlayKey(int key, int weapons);

// Whether key is bound to one of the automap's own keys (zoom, follow,
// rotate, overlay, panning, highlight, grid and marks), which act while
// the automap is shown.
bool M_IsAutomapKey(int key);

// Binds the shared keys (key and second key, and the single keys of the
// automap and menu navigation) to their configuration rows. The mouse and
// gamepad buttons and the settings are bound by each engine, which decides
// whether a button has a second binding.
void M_BindSharedKeys();
