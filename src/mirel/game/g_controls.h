// The player's controls in the Mirel engine: every key, mouse-button and
// gamepad-button binding and the input settings that decide how input
// turns into movement. Each is a plain variable bound by name to the
// configuration file; the initial values are the defaults. Key bindings are
// key codes (0: none); mouse and gamepad bindings are button numbers (-1:
// none). Most controls have a second binding, named with the suffix 2 ("_2"
// for the weapon keys).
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
extern int key_lookup, key_lookup2;
extern int key_lookdown, key_lookdown2;
extern int key_lookcenter, key_lookcenter2;
extern int key_flyup, key_flyup2;
extern int key_flydown, key_flydown2;
extern int key_flycenter, key_flycenter2;
extern int key_jump, key_jump2;
extern int key_invleft, key_invleft2;
extern int key_invright, key_invright2;
extern int key_useartifact, key_useartifact2;

// ---- Artifacts: one key (and second key) and mouse button each ----

enum artikey_t : int
{
    ARTIKEY_ALL,
    ARTIKEY_HEALTH,
    ARTIKEY_POISONBAG,
    ARTIKEY_BLASTRADIUS,
    ARTIKEY_TELEPORT,
    ARTIKEY_TELEPORTOTHER,
    ARTIKEY_EGG,
    ARTIKEY_INVULNERABILITY,
    ARTIKEY_SERVANT,
    ARTIKEY_BRACERS,
    ARTIKEY_BOOTS,
    ARTIKEY_KRATER,
    ARTIKEY_INCANT,
    ARTIKEY_QUARTZ,
    ARTIKEY_URN,
    ARTIKEY_BOMB,
    ARTIKEY_TOME,
    ARTIKEY_RING,
    ARTIKEY_CHAOSDEVICE,
    ARTIKEY_SHADOWSPHERE,
    ARTIKEY_WINGS,
    ARTIKEY_TORCH,
    ARTIKEY_MORPH,
    NUM_ARTIKEYS
};

// The names in the configuration keys "key_arti_NAME" and "mouseb_arti_NAME".
extern const char *const artikey_names[NUM_ARTIKEYS];
extern int key_arti[NUM_ARTIKEYS];
extern int key_arti2[NUM_ARTIKEYS];
extern int mouseb_arti[NUM_ARTIKEYS];
extern int mouseb_arti2[NUM_ARTIKEYS];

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
extern int key_demo_quit, key_demo_quit2;
extern int key_switch_ost, key_switch_ost2;
extern int key_spy, key_spy2;
extern int key_pause, key_pause2;
extern int key_message_refresh, key_message_refresh2;
extern int key_multi_msg, key_multi_msg2;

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
extern int key_menu_screenshot, key_menu_screenshot2;
extern int key_menu_cleanshot, key_menu_cleanshot2;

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

// ---- Chat: a message to one of the eight players ----

constexpr int NUM_MSGPLAYER_KEYS = 8;
extern int key_multi_msgplayer[NUM_MSGPLAYER_KEYS];
extern int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];

// ---- Mouse buttons (-1 none) ----

extern int mousebfire, mousebfire2;
extern int mousebforward, mousebforward2;
extern int mousebbackward, mousebbackward2;
extern int mousebuse, mousebuse2;
extern int mousebspeed, mousebspeed2;
extern int mousebstrafe, mousebstrafe2;
extern int mousebstrafeleft, mousebstrafeleft2;
extern int mousebstraferight, mousebstraferight2;
extern int mousebprevweapon, mousebprevweapon2;
extern int mousebnextweapon, mousebnextweapon2;
extern int mousebjump, mousebjump2;
extern int mousebinvleft, mousebinvleft2;
extern int mousebinvright, mousebinvright2;
extern int mousebuseartifact, mousebuseartifact2;

// ---- Gamepad buttons (-1 none) ----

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
extern int joybjump;
extern int joybflyup;
extern int joybflydown;
extern int joybflycenter;
extern int joybinvleft;
extern int joybinvright;
extern int joybuseartifact;

// ---- Input settings ----

extern int always_run;           // run unless the speed control is held
extern int ctrl_noartiskip;      // the speed control does not move the inventory cursor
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
