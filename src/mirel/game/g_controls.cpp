// The player's controls with their default bindings.
// Depends on: the engine's key codes.

#include "g_controls.h"

#include "i_input.h"

// ---- Movement and actions ----

int key_up = 'w', key_up2 = 0;
int key_down = 's', key_down2 = 0;
int key_right = KEY_RIGHTARROW, key_right2 = 0;
int key_left = KEY_LEFTARROW, key_left2 = 0;
int key_strafeleft = 'a', key_strafeleft2 = 0;
int key_straferight = 'd', key_straferight2 = 0;
int key_speed = KEY_RSHIFT, key_speed2 = 0;
int key_strafe = KEY_RALT, key_strafe2 = 0;
int key_180turn = 0, key_180turn2 = 0;
int key_fire = KEY_RCTRL, key_fire2 = 0;
int key_use = KEY_SPACE, key_use2 = 0;
int key_autorun = KEY_CAPSLOCK, key_autorun2 = 0;
int key_mouse_look = 0, key_mouse_look2 = 0;
int key_novert = 0, key_novert2 = 0;
int key_lookup = KEY_PGDN, key_lookup2 = 0;
int key_lookdown = KEY_DEL, key_lookdown2 = 0;
int key_lookcenter = KEY_END, key_lookcenter2 = 0;
int key_flyup = KEY_PGUP, key_flyup2 = 0;
int key_flydown = KEY_INS, key_flydown2 = 0;
int key_flycenter = KEY_HOME, key_flycenter2 = 0;
int key_jump = '/', key_jump2 = 0;
int key_invleft = '[', key_invleft2 = 0;
int key_invright = ']', key_invright2 = 0;
int key_useartifact = KEY_ENTER, key_useartifact2 = 0;

// ---- Artifacts ----

const char *const artikey_names[NUM_ARTIKEYS] = {
    "all",      "health",      "poisonbag",    "blastradius", "teleport", "teleportother",
    "egg",      "invulnerability", "servant",  "bracers",     "boots",    "krater",
    "incant",   "quartz",      "urn",          "bomb",        "tome",     "ring",
    "chaosdevice", "shadowsphere", "wings",    "torch",       "morph",
};

// In the order of artikey_t; the other artifacts have no key by default.
int key_arti[NUM_ARTIKEYS] = {
    KEY_BACKSPACE,  // all
    '\\',           // health
    '0',            // poisonbag
    '9',            // blastradius
    '8',            // teleport
    '7',            // teleportother
    '6',            // egg
    '5',            // invulnerability
    0, 0, 0, 0, 0, 0, 0, 0,  // servant .. bomb
    KEY_BACKSPACE,  // tome
    0, 0, 0, 0, 0, 0,        // ring .. morph
};
int key_arti2[NUM_ARTIKEYS];
int mouseb_arti[NUM_ARTIKEYS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                 -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int mouseb_arti2[NUM_ARTIKEYS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                                  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};

// ---- Level and game-play toggles: unbound by default ----

int key_prevlevel = 0, key_prevlevel2 = 0;
int key_reloadlevel = 0, key_reloadlevel2 = 0;
int key_nextlevel = 0, key_nextlevel2 = 0;
int key_demospeed = 0, key_demospeed2 = 0;
int key_flip_levels = 0, key_flip_levels2 = 0;
int key_widget_enable = 0, key_widget_enable2 = 0;
int key_spectator = 0, key_spectator2 = 0;
int key_freeze = 0, key_freeze2 = 0;
int key_notarget = 0, key_notarget2 = 0;
int key_buddha = 0, key_buddha2 = 0;
int key_shorttics = 0, key_shorttics2 = 0;
int key_speed_up = 0, key_speed_up2 = 0;
int key_speed_down = 0, key_speed_down2 = 0;
int key_speed_reset = 0, key_speed_reset2 = 0;
int key_rewind = 0, key_rewind2 = 0;
int key_demo_quit = 'q', key_demo_quit2 = 0;
int key_switch_ost = 0, key_switch_ost2 = 0;
int key_spy = KEY_F12, key_spy2 = 0;
int key_pause = KEY_PAUSE, key_pause2 = 0;
// Enter uses the selected artifact here, so it does not repeat messages.
int key_message_refresh = 0, key_message_refresh2 = 0;
int key_multi_msg = 't', key_multi_msg2 = 0;

// ---- Weapons ----

int key_weapon1 = '1', key_weapon1_2 = 0;
int key_weapon2 = '2', key_weapon2_2 = 0;
int key_weapon3 = '3', key_weapon3_2 = 0;
int key_weapon4 = '4', key_weapon4_2 = 0;
int key_weapon5 = '5', key_weapon5_2 = 0;
int key_weapon6 = '6', key_weapon6_2 = 0;
int key_weapon7 = '7', key_weapon7_2 = 0;
int key_weapon8 = '8', key_weapon8_2 = 0;
int key_prevweapon = 0, key_prevweapon2 = 0;
int key_nextweapon = 0, key_nextweapon2 = 0;

// ---- Automap ----

int key_map_toggle = KEY_TAB, key_map_toggle2 = 0;
int key_map_mini = 0, key_map_mini2 = 0;
int key_map_zoomin = '=', key_map_zoomin2 = KEYP_PLUS;
int key_map_zoomout = '-', key_map_zoomout2 = KEYP_MINUS;
int key_map_maxzoom = '0', key_map_maxzoom2 = 0;
int key_map_follow = 'f', key_map_follow2 = 0;
int key_map_rotate = 'r', key_map_rotate2 = 0;
int key_map_overlay = 'o', key_map_overlay2 = 0;
int key_map_mousepan = 0, key_map_mousepan2 = 0;
int key_map_highlight = 'h', key_map_highlight2 = 0;
int key_map_grid = 'g', key_map_grid2 = 0;
int key_map_mark = 'm', key_map_mark2 = 0;
int key_map_clearmark = 'c', key_map_clearmark2 = 0;
int key_map_north = KEY_UPARROW;
int key_map_south = KEY_DOWNARROW;
int key_map_east = KEY_RIGHTARROW;
int key_map_west = KEY_LEFTARROW;

// ---- Menu and function keys ----

int key_menu_help = KEY_F1, key_menu_help2 = 0;
int key_menu_save = KEY_F2, key_menu_save2 = 0;
int key_menu_load = KEY_F3, key_menu_load2 = 0;
int key_menu_volume = KEY_F4, key_menu_volume2 = 0;
int key_menu_detail = KEY_F5, key_menu_detail2 = 0;
int key_menu_qsave = KEY_F6, key_menu_qsave2 = 0;
int key_menu_endgame = KEY_F7, key_menu_endgame2 = 0;
int key_menu_messages = KEY_F8, key_menu_messages2 = 0;
int key_menu_qload = KEY_F9, key_menu_qload2 = 0;
int key_menu_quit = KEY_F10, key_menu_quit2 = 0;
int key_menu_gammad = 0, key_menu_gammad2 = 0;
int key_menu_gamma = KEY_F11, key_menu_gamma2 = 0;
int key_menu_screenshot = KEY_PRTSCR, key_menu_screenshot2 = 0;
int key_menu_cleanshot = 0, key_menu_cleanshot2 = 0;

int key_menu_activate = KEY_ESCAPE;
int key_menu_up = KEY_UPARROW;
int key_menu_down = KEY_DOWNARROW;
int key_menu_left = KEY_LEFTARROW;
int key_menu_right = KEY_RIGHTARROW;
int key_menu_back = KEY_BACKSPACE;
int key_menu_forward = KEY_ENTER;
int key_menu_confirm = 'y';
int key_menu_abort = 'n';
int key_menu_incscreen = KEY_EQUALS;
int key_menu_decscreen = KEY_MINUS;

// ---- Chat ----

// The binding step gives the first keys their defaults.
int key_multi_msgplayer[NUM_MSGPLAYER_KEYS];
int key_multi_msgplayer2[NUM_MSGPLAYER_KEYS];

// ---- Mouse buttons ----

int mousebfire = 0, mousebfire2 = -1;
int mousebforward = 2, mousebforward2 = -1;
int mousebbackward = -1, mousebbackward2 = -1;
int mousebuse = -1, mousebuse2 = -1;
int mousebspeed = -1, mousebspeed2 = -1;
int mousebstrafe = 1, mousebstrafe2 = -1;
int mousebstrafeleft = -1, mousebstrafeleft2 = -1;
int mousebstraferight = -1, mousebstraferight2 = -1;
int mousebprevweapon = 4, mousebprevweapon2 = -1;
int mousebnextweapon = 3, mousebnextweapon2 = -1;
int mousebjump = -1, mousebjump2 = -1;
int mousebinvleft = -1, mousebinvleft2 = -1;
int mousebinvright = -1, mousebinvright2 = -1;
int mousebuseartifact = -1, mousebuseartifact2 = -1;

// ---- Gamepad buttons ----

int joybfire = 0;
int joybstrafe = 1;
int joybuse = 2;
int joybspeed = -1;
int joybstrafeleft = -1;
int joybstraferight = -1;
int joybprevweapon = 9;
int joybnextweapon = 10;
int joybmenu = 6;
int joybautomap = 3;
int joybjump = 8;
int joybflyup = -1;
int joybflydown = -1;
int joybflycenter = -1;
int joybinvleft = -1;
int joybinvright = -1;
int joybuseartifact = -1;

// ---- Input settings ----

int always_run = 1;
int ctrl_noartiskip = 0;
int mouse_look = 0;
int mouse_novert = 1;
int mouse_y_invert = 0;
int mouseSensitivity = 5;
int mouse_sensitivity_y = 5;
int mouse_dclick_use = 1;
int use_analog = 0;
int joystick_move_sensitivity = 10;
int joystick_turn_sensitivity = 10;
int joystick_look_sensitivity = 10;
