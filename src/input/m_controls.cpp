// The controls both engines share, with their default bindings: key,
// mouse-button and gamepad-button bindings and the input settings, each a
// plain variable bound by name to the configuration file. Each engine adds
// its own controls in its own module and binds these with
// M_BindSharedKeys.
// Depends on: the key codes, the configuration binder.

#include "m_controls.h"

#include <initializer_list>

#include "i_input.h"
#include "m_config.h"

// ---- Movement and actions ----

int key_up = 'w', key_up2 = 0;
// Letter and digit keys hold their character code, here the lower-case letter, and named keys use
// the KEY_ constants. The value given here stands until something writes through the address that
// key_pairs holds for the variable.
int key_down = 's', key_down2 = 0;
int key_right = KEY_RIGHTARROW, key_right2 = 0;
// Nothing here stops two controls from sharing a code: KEY_LEFTARROW is also the default of
// key_map_west and key_menu_left, so a code alone does not tell which control was meant.
int key_left = KEY_LEFTARROW, key_left2 = 0;
int key_strafeleft = 'a', key_strafeleft2 = 0;
int key_straferight = 'd', key_straferight2 = 0;
int key_speed = KEY_RSHIFT, key_speed2 = 0;
int key_strafe = KEY_RALT, key_strafe2 = 0;
// Zero in both variables leaves this control without a key. AnyIs skips zero entries, so an
// unbound control matches no key at all.
int key_180turn = 0, key_180turn2 = 0;
int key_fire = KEY_RCTRL, key_fire2 = 0;
int key_use = KEY_SPACE, key_use2 = 0;
int key_autorun = KEY_CAPSLOCK, key_autorun2 = 0;
int key_mouse_look = 0, key_mouse_look2 = 0;
int key_novert = 0, key_novert2 = 0;

// ---- Level and game-play toggles: unbound by default ----

int key_prevlevel = 0, key_prevlevel2 = 0;
// Though unbound at first, these toggles have rows in key_pairs and entries in M_IsSharedPlayKey,
// so a key given to one of them counts as a play key as soon as the variable changes.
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

// ---- Weapons ----

int key_weapon1 = '1', key_weapon1_2 = 0;
// The second key of a weapon is spelled with an underscore, key_weapon2_2 and not key_weapon22.
// Its configuration name in key_pairs follows the same pattern, unlike the plain 2 at the end of
// names such as key_fire2.
int key_weapon2 = '2', key_weapon2_2 = 0;
int key_weapon3 = '3', key_weapon3_2 = 0;
int key_weapon4 = '4', key_weapon4_2 = 0;
int key_weapon5 = '5', key_weapon5_2 = 0;
int key_weapon6 = '6', key_weapon6_2 = 0;
int key_weapon7 = '7', key_weapon7_2 = 0;
int key_weapon8 = '8', key_weapon8_2 = 0;
// Weapon cycling starts with no key; its defaults are on the mouse (buttons 4 and 3) and on the
// gamepad (buttons 9 and 10).
int key_prevweapon = 0, key_prevweapon2 = 0;
int key_nextweapon = 0, key_nextweapon2 = 0;

// ---- Automap ----

int key_map_toggle = KEY_TAB, key_map_toggle2 = 0;
int key_map_mini = 0, key_map_mini2 = 0;
// The two zoom controls are the only ones here whose second key has a default, so zooming works
// from the main keys and from the keypad at once.
int key_map_zoomin = '=', key_map_zoomin2 = KEYP_PLUS;
int key_map_zoomout = '-', key_map_zoomout2 = KEYP_MINUS;
// This is the character '0', a bound key with a non-zero code, not the number 0 that marks an
// unbound control as in the second variable.
int key_map_maxzoom = '0', key_map_maxzoom2 = 0;
int key_map_follow = 'f', key_map_follow2 = 0;
int key_map_rotate = 'r', key_map_rotate2 = 0;
int key_map_overlay = 'o', key_map_overlay2 = 0;
int key_map_mousepan = 0, key_map_mousepan2 = 0;
int key_map_highlight = 'h', key_map_highlight2 = 0;
int key_map_grid = 'g', key_map_grid2 = 0;
int key_map_mark = 'm', key_map_mark2 = 0;
int key_map_clearmark = 'c', key_map_clearmark2 = 0;
// The four panning directions have no second key, so their rows are in single_keys. They are also
// left out of M_IsAutomapKey, which therefore answers false for the arrow keys under the default
// bindings.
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
int key_spy = KEY_F12, key_spy2 = 0;
int key_pause = KEY_PAUSE, key_pause2 = 0;
int key_menu_screenshot = KEY_PRTSCR, key_menu_screenshot2 = 0;
int key_menu_cleanshot = 0, key_menu_cleanshot2 = 0;
int key_demo_quit = 'q', key_demo_quit2 = 0;
int key_switch_ost = 0, key_switch_ost2 = 0;

// The menu navigation keys have one variable each and belong in single_keys. A row in key_pairs
// would need a second name and a second address that do not exist.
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

int key_multi_msg = 't', key_multi_msg2 = 0;

// ---- Mouse buttons ----

int mousebfire = 0, mousebfire2 = -1;
// Button numbers start at 0, which is a real button (mousebfire uses it), so an unbound mouse
// control holds -1. Writing 0 to clear a binding, as is done for keys, would bind the control to
// button 0 instead.
int mousebforward = 2, mousebforward2 = -1;
int mousebbackward = -1, mousebbackward2 = -1;
int mousebstrafe = 1, mousebstrafe2 = -1;
int mousebstrafeleft = -1, mousebstrafeleft2 = -1;
int mousebstraferight = -1, mousebstraferight2 = -1;
int mousebuse = -1, mousebuse2 = -1;
int mousebspeed = -1, mousebspeed2 = -1;
int mousebprevweapon = 4, mousebprevweapon2 = -1;
int mousebnextweapon = 3, mousebnextweapon2 = -1;

// ---- Gamepad buttons ----

int joybfire = 0;
// These are virtual button numbers. Numbers 0 to 10 are read through joystick_physical_buttons, so
// changing an entry there moves the control to another device button while the number here stays
// the same.
int joybstrafe = 1;
int joybuse = 2;
int joybspeed = -1;
int joybstrafeleft = -1;
int joybstraferight = -1;
// Buttons 9 and 10 are the last two of the eleven virtual buttons that joystick_physical_buttons
// can remap.
int joybprevweapon = 9;
int joybnextweapon = 10;
int joybmenu = 6;
int joybautomap = 3;

// ---- Input settings ----

int mouse_look = 0;
// With this on and mouse_look off, vertical mouse motion neither moves the player nor turns the
// view until one of the two settings is changed.
int mouse_novert = 1;
int mouse_y_invert = 0;
int mouseSensitivity = 5;
int mouse_sensitivity_y = 5;
int mouse_dclick_use = 1;
int use_analog = 0;
int joystick_move_sensitivity = 10;
int joystick_turn_sensitivity = 10;
int joystick_look_sensitivity = 10;

// ---- Binding ----

namespace
{

// One row for a control with two keys. It holds the addresses of the variables and not their
// values, so the table can be constexpr while the bindings themselves change at run time.
struct key_pair_t
{
    const char *name;
    int *location;
    // The second name is written out in full because it cannot be derived from the first by one
    // rule: key_fire gives key_fire2, but key_weapon1 gives key_weapon1_2.
    const char *name2;
    int *location2;
};

// One row for a control with a single key, kept apart from key_pair_t so that no row needs a null
// second name or address.
struct single_key_t
{
    const char *name;
    int *location;
};

// A control's key and second key.
constexpr key_pair_t key_pairs[] = {
    {"key_up", &key_up, "key_up2", &key_up2},
    {"key_down", &key_down, "key_down2", &key_down2},
    {"key_right", &key_right, "key_right2", &key_right2},
    {"key_left", &key_left, "key_left2", &key_left2},
    {"key_strafeleft", &key_strafeleft, "key_strafeleft2", &key_strafeleft2},
    {"key_straferight", &key_straferight, "key_straferight2", &key_straferight2},
    {"key_speed", &key_speed, "key_speed2", &key_speed2},
    {"key_strafe", &key_strafe, "key_strafe2", &key_strafe2},
    {"key_180turn", &key_180turn, "key_180turn2", &key_180turn2},
    {"key_fire", &key_fire, "key_fire2", &key_fire2},
    {"key_use", &key_use, "key_use2", &key_use2},
    {"key_autorun", &key_autorun, "key_autorun2", &key_autorun2},
    {"key_mouse_look", &key_mouse_look, "key_mouse_look2", &key_mouse_look2},
    {"key_novert", &key_novert, "key_novert2", &key_novert2},
    {"key_prevlevel", &key_prevlevel, "key_prevlevel2", &key_prevlevel2},
    {"key_reloadlevel", &key_reloadlevel, "key_reloadlevel2", &key_reloadlevel2},
    {"key_nextlevel", &key_nextlevel, "key_nextlevel2", &key_nextlevel2},
    {"key_demospeed", &key_demospeed, "key_demospeed2", &key_demospeed2},
    {"key_flip_levels", &key_flip_levels, "key_flip_levels2", &key_flip_levels2},
    {"key_widget_enable", &key_widget_enable, "key_widget_enable2", &key_widget_enable2},
    {"key_spectator", &key_spectator, "key_spectator2", &key_spectator2},
    {"key_freeze", &key_freeze, "key_freeze2", &key_freeze2},
    {"key_notarget", &key_notarget, "key_notarget2", &key_notarget2},
    {"key_buddha", &key_buddha, "key_buddha2", &key_buddha2},
    {"key_shorttics", &key_shorttics, "key_shorttics2", &key_shorttics2},
    {"key_speed_up", &key_speed_up, "key_speed_up2", &key_speed_up2},
    {"key_speed_down", &key_speed_down, "key_speed_down2", &key_speed_down2},
    {"key_speed_reset", &key_speed_reset, "key_speed_reset2", &key_speed_reset2},
    {"key_rewind", &key_rewind, "key_rewind2", &key_rewind2},
    {"key_weapon1", &key_weapon1, "key_weapon1_2", &key_weapon1_2},
    {"key_weapon2", &key_weapon2, "key_weapon2_2", &key_weapon2_2},
    {"key_weapon3", &key_weapon3, "key_weapon3_2", &key_weapon3_2},
    {"key_weapon4", &key_weapon4, "key_weapon4_2", &key_weapon4_2},
    {"key_weapon5", &key_weapon5, "key_weapon5_2", &key_weapon5_2},
    {"key_weapon6", &key_weapon6, "key_weapon6_2", &key_weapon6_2},
    {"key_weapon7", &key_weapon7, "key_weapon7_2", &key_weapon7_2},
    {"key_weapon8", &key_weapon8, "key_weapon8_2", &key_weapon8_2},
    {"key_prevweapon", &key_prevweapon, "key_prevweapon2", &key_prevweapon2},
    {"key_nextweapon", &key_nextweapon, "key_nextweapon2", &key_nextweapon2},
    {"key_map_toggle", &key_map_toggle, "key_map_toggle2", &key_map_toggle2},
    {"key_map_mini", &key_map_mini, "key_map_mini2", &key_map_mini2},
    {"key_map_zoomin", &key_map_zoomin, "key_map_zoomin2", &key_map_zoomin2},
    {"key_map_zoomout", &key_map_zoomout, "key_map_zoomout2", &key_map_zoomout2},
    {"key_map_maxzoom", &key_map_maxzoom, "key_map_maxzoom2", &key_map_maxzoom2},
    {"key_map_follow", &key_map_follow, "key_map_follow2", &key_map_follow2},
    {"key_map_rotate", &key_map_rotate, "key_map_rotate2", &key_map_rotate2},
    {"key_map_overlay", &key_map_overlay, "key_map_overlay2", &key_map_overlay2},
    {"key_map_mousepan", &key_map_mousepan, "key_map_mousepan2", &key_map_mousepan2},
    {"key_map_highlight", &key_map_highlight, "key_map_highlight2", &key_map_highlight2},
    {"key_map_grid", &key_map_grid, "key_map_grid2", &key_map_grid2},
    {"key_map_mark", &key_map_mark, "key_map_mark2", &key_map_mark2},
    {"key_map_clearmark", &key_map_clearmark, "key_map_clearmark2", &key_map_clearmark2},
    {"key_menu_help", &key_menu_help, "key_menu_help2", &key_menu_help2},
    {"key_menu_save", &key_menu_save, "key_menu_save2", &key_menu_save2},
    {"key_menu_load", &key_menu_load, "key_menu_load2", &key_menu_load2},
    {"key_menu_volume", &key_menu_volume, "key_menu_volume2", &key_menu_volume2},
    {"key_menu_detail", &key_menu_detail, "key_menu_detail2", &key_menu_detail2},
    {"key_menu_qsave", &key_menu_qsave, "key_menu_qsave2", &key_menu_qsave2},
    {"key_menu_endgame", &key_menu_endgame, "key_menu_endgame2", &key_menu_endgame2},
    {"key_menu_messages", &key_menu_messages, "key_menu_messages2", &key_menu_messages2},
    {"key_menu_qload", &key_menu_qload, "key_menu_qload2", &key_menu_qload2},
    {"key_menu_quit", &key_menu_quit, "key_menu_quit2", &key_menu_quit2},
    {"key_menu_gammad", &key_menu_gammad, "key_menu_gammad2", &key_menu_gammad2},
    {"key_menu_gamma", &key_menu_gamma, "key_menu_gamma2", &key_menu_gamma2},
    {"key_spy", &key_spy, "key_spy2", &key_spy2},
    {"key_pause", &key_pause, "key_pause2", &key_pause2},
    {"key_menu_screenshot", &key_menu_screenshot, "key_menu_screenshot2", &key_menu_screenshot2},
    {"key_menu_cleanshot", &key_menu_cleanshot, "key_menu_cleanshot2", &key_menu_cleanshot2},
    {"key_demo_quit", &key_demo_quit, "key_demo_quit2", &key_demo_quit2},
    {"key_switch_ost", &key_switch_ost, "key_switch_ost2", &key_switch_ost2},
    {"key_multi_msg", &key_multi_msg, "key_multi_msg2", &key_multi_msg2},
};

// Keys without a second binding.
constexpr single_key_t single_keys[] = {
    {"key_map_north", &key_map_north},
    {"key_map_south", &key_map_south},
    {"key_map_east", &key_map_east},
    {"key_map_west", &key_map_west},
    {"key_menu_activate", &key_menu_activate},
    {"key_menu_up", &key_menu_up},
    {"key_menu_down", &key_menu_down},
    {"key_menu_left", &key_menu_left},
    {"key_menu_right", &key_menu_right},
    {"key_menu_back", &key_menu_back},
    {"key_menu_forward", &key_menu_forward},
    {"key_menu_confirm", &key_menu_confirm},
    {"key_menu_abort", &key_menu_abort},
    {"key_menu_incscreen", &key_menu_incscreen},
    {"key_menu_decscreen", &key_menu_decscreen},
};

}  // namespace

// Walks both tables and hands each row to the configuration binder. A new shared control needs its
// definition, its declaration in the header and a row in one of the tables; without the row this
// function leaves it unbound to the configuration and it keeps its default.
void M_BindSharedKeys()
{
    for (const key_pair_t &b : key_pairs)
    {
        // Both keys of a control go to the binder in one call, which tells it that the two
        // variables belong together.
        M_BindIntVariableKeybind(b.name, b.location, b.name2, b.location2);
    }
    // Single keys are bound as ordinary integer rows, since there is no partner to pass along.
    for (const single_key_t &b : single_keys)
    {
        M_BindIntVariable(b.name, b.location);
    }
}

// ---- Keys the chat gives way to ----

static bool AnyIs(int key, std::initializer_list<const int *> bindings)
{
    // The list holds pointers, so each binding is read at the moment of the question. A key
    // rebound while the game runs is seen by the next call without any cache to refresh.
    for (const int *binding : bindings)
    {
        // The test for zero comes first because 0 means no key. Without it a key of 0 would equal
        // every unbound entry and the answer would be true for nearly any list.
        if (*binding != 0 && *binding == key)
        {
            return true;
        }
    }
    // An empty list, or one whose entries are all unbound, also ends here.
    return false;
}

// Looks through the weapon keys up to the given count, then through the other play controls. With
// default bindings and weapons at 7, '7' gives true in the loop, while '8' is neither reached
// there nor found in the list below, so it gives false.
bool M_IsSharedPlayKey(int key, int weapons)
{
    // Zero is not a key, so it is turned away before the table is built. AnyIs would also reject
    // it, entry by entry.
    if (key == 0)
    {
        return false;
    }
    // Row i holds the first and second key of weapon i + 1, so index 0 stands for key_weapon1 and
    // key_weapon1_2. The table only points at the variables and therefore follows any rebinding.
    const int *const weapon_keys[8][2] = {
        {&key_weapon1, &key_weapon1_2}, {&key_weapon2, &key_weapon2_2}, {&key_weapon3, &key_weapon3_2},
        {&key_weapon4, &key_weapon4_2}, {&key_weapon5, &key_weapon5_2}, {&key_weapon6, &key_weapon6_2},
        {&key_weapon7, &key_weapon7_2}, {&key_weapon8, &key_weapon8_2},
    };
    // The limit of 8 matches the rows of weapon_keys and keeps a larger count from reading past
    // them. A count of zero or less checks no weapon key, and the other controls are still tested.
    for (int i = 0; i < weapons && i < 8; ++i)
    {
        // Either key of the pair is enough, and the first match settles the answer.
        if (AnyIs(key, {weapon_keys[i][0], weapon_keys[i][1]}))
        {
            return true;
        }
    }
    // The numbered weapon keys are deliberately absent, since the loop has tested those within the
    // count; listing them here would make the count meaningless. Automap, menu and chat controls
    // are absent too, so 't' gives false by default. A new shared play control has to be added
    // here by hand, as the list is not built from key_pairs.
    return AnyIs(key, {&key_up,           &key_up2,           &key_down,          &key_down2,
                       &key_right,        &key_right2,        &key_left,          &key_left2,
                       &key_strafeleft,   &key_strafeleft2,   &key_straferight,   &key_straferight2,
                       &key_speed,        &key_speed2,        &key_strafe,        &key_strafe2,
                       &key_180turn,      &key_180turn2,      &key_fire,          &key_fire2,
                       &key_use,          &key_use2,          &key_autorun,       &key_autorun2,
                       &key_mouse_look,   &key_mouse_look2,   &key_novert,        &key_novert2,
                       &key_prevweapon,   &key_prevweapon2,   &key_nextweapon,    &key_nextweapon2,
                       &key_prevlevel,    &key_prevlevel2,    &key_reloadlevel,   &key_reloadlevel2,
                       &key_nextlevel,    &key_nextlevel2,    &key_demospeed,     &key_demospeed2,
                       &key_flip_levels,  &key_flip_levels2,  &key_widget_enable, &key_widget_enable2,
                       &key_spectator,    &key_spectator2,    &key_freeze,        &key_freeze2,
                       &key_notarget,     &key_notarget2,     &key_buddha,        &key_buddha2,
                       &key_shorttics,    &key_shorttics2,    &key_speed_up,      &key_speed_up2,
                       &key_speed_down,   &key_speed_down2,   &key_speed_reset,   &key_speed_reset2,
                       &key_rewind,       &key_rewind2});
}

// Covers the automap controls that have two keys, except key_map_toggle and key_map_mini. By
// default 'f' and KEYP_PLUS give true, KEY_TAB gives false. The caller must find out for itself
// whether the automap is showing, since only the bindings are compared here.
bool M_IsAutomapKey(int key)
{
    // The check for zero short-circuits, so for no key the list is never searched.
    return key != 0 &&
           AnyIs(key, {&key_map_zoomin,   &key_map_zoomin2,   &key_map_zoomout,  &key_map_zoomout2,
                       &key_map_maxzoom,  &key_map_maxzoom2,  &key_map_follow,   &key_map_follow2,
                       &key_map_rotate,   &key_map_rotate2,   &key_map_overlay,  &key_map_overlay2,
                       &key_map_mousepan, &key_map_mousepan2, &key_map_highlight, &key_map_highlight2,
                       &key_map_grid,     &key_map_grid2,     &key_map_mark,     &key_map_mark2,
                       &key_map_clearmark, &key_map_clearmark2});
}
