// The keyboard binding pages: a ring of eight pages whose rows each bind a
// game action to up to two keys (the next key pressed after Enter; Del
// clears a row; the last page resets every row), the key names they show,
// and the row texts and footer the mouse and gamepad pages share.
// Depends on: the option pages' shared rules, the control variables.

#include <algorithm>

#include "g_controls.h"
#include "m_misc.h"
#include "mn_options.h"
#include "v_trans.h"

// ---- Names ----

struct key_name_t
{
    // This is the same code space that the key variables and the defaults in key_rows use. Zero
    // has no entry in key_names, because in a binding it means that no key is set.
    int code;
    const char *name;
};

// The order does not matter for correctness, since M_KeyName scans from the start and takes the
// first match. Code 184 stands twice with the same text, so either entry gives ALT. Printable keys
// use their ASCII codes: 97 to 122 are the lower-case letters but show as capitals, and 91 and 93,
// the square brackets, show as round ones. Each code here should be the one stored in the key
// variables, or a bound key shows as "---".
static constexpr key_name_t key_names[] = {
    {127, "BACKSP"}, {9, "TAB"},     {210, "INS"},    {211, "DEL"},    {201, "PGUP"},
    {209, "PGDN"},   {13, "ENTER"},  {27, "ESC"},     {187, "F1"},     {188, "F2"},
    {189, "F3"},     {190, "F4"},    {191, "F5"},     {192, "F6"},     {193, "F7"},
    {194, "F8"},     {195, "F9"},    {196, "F10"},    {215, "F11"},    {216, "F12"},
    {199, "HOME"},   {207, "END"},   {45, "-"},       {61, "="},       {197, "NUMLCK"},
    {198, "SCRLCK"}, {255, "PAUSE"}, {217, "PRTSC"},  {173, "UP"},     {175, "DOWN"},
    {172, "LEFT"},   {174, "RIGHT"}, {184, "ALT"},    {184, "ALT"},    {182, "SHIFT"},
    {186, "CAPS"},   {157, "CTRL"},  {32, "SPACE"},   {240, "NUM0"},   {241, "NUM1"},
    {242, "NUM2"},   {243, "NUM3"},  {244, "NUM4"},   {245, "NUM5"},   {246, "NUM6"},
    {247, "NUM7"},   {248, "NUM8"},  {249, "NUM9"},   {250, "NUM/"},   {253, "NUM*"},
    {252, "NUM-"},   {251, "NUM+"},  {254, "NUM."},   {97, "A"},       {98, "B"},
    {99, "C"},       {100, "D"},     {101, "E"},      {102, "F"},      {103, "G"},
    {104, "H"},      {105, "I"},     {106, "J"},      {107, "K"},      {108, "L"},
    {109, "M"},      {110, "N"},     {111, "O"},      {112, "P"},      {113, "Q"},
    {114, "R"},      {115, "S"},     {116, "T"},      {117, "U"},      {118, "V"},
    {119, "W"},      {120, "X"},     {121, "Y"},      {122, "Z"},      {48, "0"},
    {49, "1"},       {50, "2"},      {51, "3"},       {52, "4"},       {53, "5"},
    {54, "6"},       {55, "7"},      {56, "8"},       {57, "9"},       {91, "("},
    {93, ")"},       {59, ";"},      {96, "TILDE"},   {44, ","},       {46, "."},
    {47, "/"},       {92, "BACKSLASH"}, {39, "'"},    {42, "*"},       {43, "+"},
};
// The count includes both entries for code 184. Adding or removing a name stops the build until
// this number is changed too.
static_assert(sizeof(key_names) / sizeof(key_names[0]) == 100);

// Finds the name by a linear search of the 100 entries. The result points to a string literal, so
// it stays valid and must not be freed or written to. A code without an entry, 0 included, gives
// "---" rather than null, so callers can format the result without a check.
const char *M_KeyName(int code)
{
    for (const key_name_t &k : key_names)
    {
        if (k.code == code)
        {
            return k.name;
        }
    }
    // Reached for an unbound key (0) and also for a bound key that key_names does not know. The
    // text alone does not tell the two apart.
    return "---";
}

// True while a key, mouse or gamepad row waits for its new input. The flags do not say which row
// is waiting, so the callers here also compare the row with CurrentItPos.
bool MN_Capturing()
{
    return KbdIsBinding || MouseIsBinding || GamepadIsBinding;
}

// Gives the text for one binding: kind 0 is a keyboard key, kind 1 a mouse button, and any other
// kind a gamepad button. Named buttons come from literals, while numbered ones are written to a
// shared static buffer. A caller that needs two numbered names at once must copy the first before
// asking for the second, or both pointers show the later text.
const char *M_MakeBindName(int row, int code, int kind)
{
    // Sixteen bytes hold the three-letter prefix, any int in decimal with its sign (up to 11
    // characters) and the ending zero. It is static because the pointer is returned to the caller.
    static char buffer[16];
    // Tested before the code is looked at, so the row being captured shows "?" whether or not it
    // already has a binding. The other rows keep their names meanwhile.
    if (MN_Capturing() && row == CurrentItPos)
    {
        return "?";
    }
    // Keys leave before the -1 test because their empty value is 0, which M_KeyName already turns
    // into "---".
    if (kind == 0)
    {
        return M_KeyName(code);
    }
    // For the mouse and the gamepad, -1 is the empty value. Zero cannot serve, since it is a real
    // button there: LEFT on the mouse and A on the pad.
    if (code == -1)
    {
        return "---";
    }
    if (kind == 1)
    {
        static const char *const mouse[] = {"LEFT", "RIGHT", "MIDDLE", "WHLUP", "WHLDN"};
        // The bounds match the five names in mouse, so a new name needs a new upper bound here.
        if (code >= 0 && code <= 4)
        {
            return mouse[code];
        }
        // Buttons beyond the named ones are counted from 1 on screen and from 0 in the code, so
        // code 5 shows as "BTN6".
        M_snprintf(buffer, sizeof(buffer), "BTN%d", code + 1);
        return buffer;
    }
    static const char *const pad[] = {"A",      "B",      "X",       "Y",       "BACK",
                                      "GUIDE",  "START",  "LSTICK",  "RSTICK",  "LSHOULDR",
                                      "RSHOULDR", "DPAD_UP", "DPAD_DN", "DPAD_LT", "DPAD_RT"};
    // The bounds match the fifteen names in pad, from 0 (A) to 14 (DPAD_RT).
    if (code >= 0 && code <= 14)
    {
        return pad[code];
    }
    // The triggers lie outside the unbroken range of pad, so they are picked by code: 21 is the
    // left one and 22 the right one.
    if (code == 21 || code == 22)
    {
        return code == 21 ? "LTRIGGER" : "RTRIGGER";
    }
    // Codes 15 to 20 and those from 23 up come here and are shown counted from 1, so code 15 gives
    // "PAD16".
    M_snprintf(buffer, sizeof(buffer), "PAD%d", code + 1);
    return buffer;
}

// Draws two lines: the help text at height 170, and at height 180 the page text between the PGUP
// and PGDN labels. It reads CurrentMenu for the right margin, so a menu must be current when it is
// called.
void M_DrawBindFooter(const char *pagetext, const char *help)
{
    MN_Centered(help, 170, CR_GRAY);
    MN_DrTextA("PGUP", 48, 180, MN_Translation(CR_GRAY));
    MN_Centered(pagetext, 180, CR_GRAY);
    // The label is right-aligned by taking its own width off, leaving a margin equal to the menu's
    // x. With an x of 44 it ends at 276 on the 320-wide screen. The left label does not follow x
    // but stays at 48.
    MN_DrTextA("PGDN", 320 - CurrentMenu->x - MN_TextAWidth("PGDN"), 180, MN_Translation(CR_GRAY));
}

// ---- Rows ----

static void M_Bind(int id)
{
    // Only starts the capture; the key itself is not read here. From now on MN_Capturing is true,
    // and the selected row shows "?" in place of its keys.
    KbdIsBinding = 1;
    // Holds the id from the menu row, which is also the first field of a key_rows entry. The two
    // tables must agree on it, or the new key goes to another action.
    keyToBind = id;
}

// The parameter has no name because the value is not used. It is there so that the function has
// the same form as M_Bind and can stand in a menu row. No binding changes in this function itself;
// it hands over to MN_Ask.
static void M_Bind_Reset(int)
{
    MN_Ask(7, false);
}

// 94 rows: id, page, row, the two key variables, defaults, group.
static keybind_t key_rows[NUM_KEYBINDS] = {
    {100, 14, 0, &key_up, &key_up2, 119, 0, 0},
    {101, 14, 1, &key_down, &key_down2, 115, 0, 0},
    {102, 14, 2, &key_left, &key_left2, 172, 0, 0},
    {103, 14, 3, &key_right, &key_right2, 174, 0, 0},
    {104, 14, 4, &key_strafeleft, &key_strafeleft2, 97, 0, 0},
    {105, 14, 5, &key_straferight, &key_straferight2, 100, 0, 0},
    {106, 14, 6, &key_strafe, &key_strafe2, 184, 0, 0},
    {107, 14, 7, &key_speed, &key_speed2, 182, 0, 0},
    {108, 14, 8, &key_jump, &key_jump2, 47, 0, 0},
    {109, 14, 9, &key_180turn, &key_180turn2, 0, 0, 0},
    {110, 14, 11, &key_fire, &key_fire2, 157, 0, 0},
    {111, 14, 12, &key_use, &key_use2, 32, 0, 0},
    {200, 15, 0, &key_lookup, &key_lookup2, 209, 0, 0},
    {201, 15, 1, &key_lookdown, &key_lookdown2, 211, 0, 0},
    {202, 15, 2, &key_lookcenter, &key_lookcenter2, 207, 0, 0},
    {203, 15, 4, &key_flyup, &key_flyup2, 201, 0, 0},
    {204, 15, 5, &key_flydown, &key_flydown2, 210, 0, 0},
    {205, 15, 6, &key_flycenter, &key_flycenter2, 199, 0, 0},
    {206, 15, 8, &key_invleft, &key_invleft2, 91, 0, 0},
    {207, 15, 9, &key_invright, &key_invright2, 93, 0, 0},
    {208, 15, 10, &key_useartifact, &key_useartifact2, 13, 0, 0},
    {300, 16, 0, &key_autorun, &key_autorun2, 186, 0, 0},
    {301, 16, 1, &key_mouse_look, &key_mouse_look2, 0, 0, 0},
    {302, 16, 2, &key_novert, &key_novert2, 0, 0, 0},
    {303, 16, 4, &key_prevlevel, &key_prevlevel2, 0, 0, 0},
    {304, 16, 5, &key_reloadlevel, &key_reloadlevel2, 0, 0, 0},
    {305, 16, 6, &key_nextlevel, &key_nextlevel2, 0, 0, 0},
    {306, 16, 7, &key_demospeed, &key_demospeed2, 0, 0, 0},
    {307, 16, 8, &key_flip_levels, &key_flip_levels2, 0, 0, 0},
    {308, 16, 9, &key_widget_enable, &key_widget_enable2, 0, 0, 0},
    {309, 16, 11, &key_spectator, &key_spectator2, 0, 0, 0},
    {310, 16, 12, &key_freeze, &key_freeze2, 0, 0, 0},
    {311, 16, 13, &key_notarget, &key_notarget2, 0, 0, 0},
    {312, 16, 14, &key_buddha, &key_buddha2, 0, 0, 0},
    {400, 17, 0, &key_shorttics, &key_shorttics2, 0, 0, 0},
    {401, 17, 1, &key_speed_up, &key_speed_up2, 0, 0, 0},
    {402, 17, 2, &key_speed_down, &key_speed_down2, 0, 0, 0},
    {403, 17, 3, &key_speed_reset, &key_speed_reset2, 0, 0, 0},
    {404, 17, 4, &key_rewind, &key_rewind2, 0, 0, 0},
    {405, 17, 6, &key_weapon1, &key_weapon1_2, 49, 0, 0},
    {406, 17, 7, &key_weapon2, &key_weapon2_2, 50, 0, 0},
    {407, 17, 8, &key_weapon3, &key_weapon3_2, 51, 0, 0},
    {408, 17, 9, &key_weapon4, &key_weapon4_2, 52, 0, 0},
    {409, 17, 10, &key_prevweapon, &key_prevweapon2, 0, 0, 0},
    {410, 17, 11, &key_nextweapon, &key_nextweapon2, 0, 0, 0},
    {411, 17, 13, &key_arti[ARTIKEY_HEALTH], &key_arti2[ARTIKEY_HEALTH], 92, 0, 0},
    {412, 17, 14, &key_arti[ARTIKEY_URN], &key_arti2[ARTIKEY_URN], 0, 0, 0},
    {500, 18, 0, &key_arti[ARTIKEY_POISONBAG], &key_arti2[ARTIKEY_POISONBAG], 48, 0, 0},
    {501, 18, 1, &key_arti[ARTIKEY_BLASTRADIUS], &key_arti2[ARTIKEY_BLASTRADIUS], 57, 0, 0},
    {502, 18, 2, &key_arti[ARTIKEY_INVULNERABILITY], &key_arti2[ARTIKEY_INVULNERABILITY], 53, 0, 0},
    {503, 18, 3, &key_arti[ARTIKEY_EGG], &key_arti2[ARTIKEY_EGG], 54, 0, 0},
    {504, 18, 4, &key_arti[ARTIKEY_TELEPORT], &key_arti2[ARTIKEY_TELEPORT], 56, 0, 0},
    {505, 18, 5, &key_arti[ARTIKEY_TELEPORTOTHER], &key_arti2[ARTIKEY_TELEPORTOTHER], 55, 0, 0},
    {506, 18, 6, &key_arti[ARTIKEY_WINGS], &key_arti2[ARTIKEY_WINGS], 0, 0, 0},
    {507, 18, 7, &key_arti[ARTIKEY_SERVANT], &key_arti2[ARTIKEY_SERVANT], 0, 0, 0},
    {508, 18, 8, &key_arti[ARTIKEY_BRACERS], &key_arti2[ARTIKEY_BRACERS], 0, 0, 0},
    {509, 18, 9, &key_arti[ARTIKEY_BOOTS], &key_arti2[ARTIKEY_BOOTS], 0, 0, 0},
    {510, 18, 10, &key_arti[ARTIKEY_TORCH], &key_arti2[ARTIKEY_TORCH], 0, 0, 0},
    {511, 18, 11, &key_arti[ARTIKEY_KRATER], &key_arti2[ARTIKEY_KRATER], 0, 0, 0},
    {512, 18, 12, &key_arti[ARTIKEY_INCANT], &key_arti2[ARTIKEY_INCANT], 0, 0, 0},
    {513, 18, 13, &key_arti[ARTIKEY_ALL], &key_arti2[ARTIKEY_ALL], 127, 0, 0},
    {600, 19, 0, &key_map_toggle, &key_map_toggle2, 9, 0, 0},
    {601, 19, 1, &key_map_mini, &key_map_mini2, 0, 0, 0},
    {602, 19, 2, &key_map_zoomin, &key_map_zoomin2, 61, 251, 1},
    {603, 19, 3, &key_map_zoomout, &key_map_zoomout2, 45, 252, 1},
    {604, 19, 4, &key_map_maxzoom, &key_map_maxzoom2, 48, 0, 1},
    {605, 19, 5, &key_map_follow, &key_map_follow2, 102, 0, 1},
    {606, 19, 6, &key_map_rotate, &key_map_rotate2, 114, 0, 1},
    {607, 19, 7, &key_map_overlay, &key_map_overlay2, 111, 0, 1},
    {608, 19, 8, &key_map_mousepan, &key_map_mousepan2, 0, 0, 1},
    {609, 19, 9, &key_map_highlight, &key_map_highlight2, 104, 0, 1},
    {610, 19, 10, &key_map_grid, &key_map_grid2, 103, 0, 1},
    {611, 19, 11, &key_map_mark, &key_map_mark2, 109, 0, 1},
    {612, 19, 12, &key_map_clearmark, &key_map_clearmark2, 99, 0, 1},
    {700, 20, 0, &key_menu_help, &key_menu_help2, 187, 0, 0},
    {701, 20, 1, &key_menu_save, &key_menu_save2, 188, 0, 0},
    {702, 20, 2, &key_menu_load, &key_menu_load2, 189, 0, 0},
    {703, 20, 3, &key_menu_volume, &key_menu_volume2, 190, 0, 0},
    {704, 20, 4, &key_menu_detail, &key_menu_detail2, 191, 0, 0},
    {705, 20, 5, &key_menu_qsave, &key_menu_qsave2, 192, 0, 0},
    {706, 20, 6, &key_menu_endgame, &key_menu_endgame2, 193, 0, 0},
    {707, 20, 7, &key_menu_messages, &key_menu_messages2, 194, 0, 0},
    {708, 20, 8, &key_menu_qload, &key_menu_qload2, 195, 0, 0},
    {709, 20, 9, &key_menu_quit, &key_menu_quit2, 196, 0, 0},
    {710, 20, 10, &key_menu_gammad, &key_menu_gammad2, 0, 0, 0},
    {711, 20, 11, &key_menu_gamma, &key_menu_gamma2, 215, 0, 0},
    {712, 20, 12, &key_spy, &key_spy2, 216, 0, 0},
    {800, 21, 0, &key_pause, &key_pause2, 255, 0, 0},
    {801, 21, 1, &key_menu_screenshot, &key_menu_screenshot2, 217, 0, 0},
    {802, 21, 2, &key_menu_cleanshot, &key_menu_cleanshot2, 0, 0, 0},
    {803, 21, 3, &key_message_refresh, &key_message_refresh2, 0, 0, 0},
    {804, 21, 4, &key_demo_quit, &key_demo_quit2, 113, 0, 0},
    {805, 21, 5, &key_switch_ost, &key_switch_ost2, 0, 0, 0},
    {806, 21, 7, &key_multi_msg, &key_multi_msg2, 116, 0, 0},
};
// A row's position in this table must equal the row field of its key_rows entry, as MN_ShownBinds
// finds the keys by position while M_Bind uses the id. Spacers take up a position too: ACTION is
// row 10, so FIRE/ATTACK, id 110, is row 11 in key_rows and not 10. Inserting or moving a row here
// means renumbering the entries of page 14 there.
static menuitem_t MK_Menu_Keybinds_1[] = {
    {MIK_ACTION, "MOVE FORWARD", M_Bind, 100, MENU_NONE, 0},
    {MIK_ACTION, "MOVE BACKWARD", M_Bind, 101, MENU_NONE, 0},
    {MIK_ACTION, "TURN LEFT", M_Bind, 102, MENU_NONE, 0},
    {MIK_ACTION, "TURN RIGHT", M_Bind, 103, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE LEFT", M_Bind, 104, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE RIGHT", M_Bind, 105, MENU_NONE, 0},
    {MIK_ACTION, "STRAFE ON", M_Bind, 106, MENU_NONE, 0},
    {MIK_ACTION, "SPEED ON", M_Bind, 107, MENU_NONE, 0},
    {MIK_ACTION, "JUMP", M_Bind, 108, MENU_NONE, 0},
    {MIK_ACTION, "180 DEGREE TURN", M_Bind, 109, MENU_NONE, 0},
    {MIK_SPACER, "ACTION", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "FIRE/ATTACK", M_Bind, 110, MENU_NONE, 0},
    {MIK_ACTION, "USE", M_Bind, 111, MENU_NONE, 0},
};
// Page 15 in key_rows. The spacers sit at rows 3 and 7, so the ids 203 to 205 have rows 4 to 6 and
// the ids 206 to 208 rows 8 to 10.
static menuitem_t MK_Menu_Keybinds_2[] = {
    {MIK_ACTION, "LOOK UP", M_Bind, 200, MENU_NONE, 0},
    {MIK_ACTION, "LOOK DOWN", M_Bind, 201, MENU_NONE, 0},
    {MIK_ACTION, "CENTER VIEW", M_Bind, 202, MENU_NONE, 0},
    {MIK_SPACER, "FLYING", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "FLY UP", M_Bind, 203, MENU_NONE, 0},
    {MIK_ACTION, "FLY DOWN", M_Bind, 204, MENU_NONE, 0},
    {MIK_ACTION, "STOP FLYING", M_Bind, 205, MENU_NONE, 0},
    {MIK_SPACER, "INVENTORY", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "INVENTORY LEFT", M_Bind, 206, MENU_NONE, 0},
    {MIK_ACTION, "INVENTORY RIGHT", M_Bind, 207, MENU_NONE, 0},
    {MIK_ACTION, "USE ARTIFACT", M_Bind, 208, MENU_NONE, 0},
};
// Page 16 in key_rows, with spacers at rows 3 and 10. Those two numbers are therefore left out of
// the row fields there.
static menuitem_t MK_Menu_Keybinds_3[] = {
    {MIK_ACTION, "ALWAYS RUN", M_Bind, 300, MENU_NONE, 0},
    {MIK_ACTION, "MOUSE LOOK", M_Bind, 301, MENU_NONE, 0},
    {MIK_ACTION, "VERTICAL MOUSE MOVEMENT", M_Bind, 302, MENU_NONE, 0},
    {MIK_SPACER, "SPECIAL KEYS", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "GO TO PREVIOUS LEVEL", M_Bind, 303, MENU_NONE, 0},
    {MIK_ACTION, "RESTART LEVEL/DEMO", M_Bind, 304, MENU_NONE, 0},
    {MIK_ACTION, "GO TO NEXT LEVEL", M_Bind, 305, MENU_NONE, 0},
    {MIK_ACTION, "DEMO FAST-FORWARD", M_Bind, 306, MENU_NONE, 0},
    {MIK_ACTION, "FLIP LEVEL HORIZONTALLY", M_Bind, 307, MENU_NONE, 0},
    {MIK_ACTION, "TOGGLE EXTENDED HUD", M_Bind, 308, MENU_NONE, 0},
    {MIK_SPACER, "SPECIAL MODES", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "SPECTATOR MODE", M_Bind, 309, MENU_NONE, 0},
    {MIK_ACTION, "FREEZE MODE", M_Bind, 310, MENU_NONE, 0},
    {MIK_ACTION, "NOTARGET MODE", M_Bind, 311, MENU_NONE, 0},
    {MIK_ACTION, "BUDDHA MODE", M_Bind, 312, MENU_NONE, 0},
};
// Page 17 in key_rows, with spacers at rows 5 and 12. The artifact bindings begin here with ids
// 411 and 412 and go on in the next table with id 500.
static menuitem_t MK_Menu_Keybinds_4[] = {
    {MIK_ACTION, "SHORTTICS TURNING", M_Bind, 400, MENU_NONE, 0},
    {MIK_ACTION, "INCREASE GAME SPEED", M_Bind, 401, MENU_NONE, 0},
    {MIK_ACTION, "DECREASE GAME SPEED", M_Bind, 402, MENU_NONE, 0},
    {MIK_ACTION, "RESET GAME SPEED", M_Bind, 403, MENU_NONE, 0},
    {MIK_ACTION, "REWIND", M_Bind, 404, MENU_NONE, 0},
    {MIK_SPACER, "WEAPONS", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "WEAPON 1", M_Bind, 405, MENU_NONE, 0},
    {MIK_ACTION, "WEAPON 2", M_Bind, 406, MENU_NONE, 0},
    {MIK_ACTION, "WEAPON 3", M_Bind, 407, MENU_NONE, 0},
    {MIK_ACTION, "WEAPON 4", M_Bind, 408, MENU_NONE, 0},
    {MIK_ACTION, "PREVIOUS WEAPON", M_Bind, 409, MENU_NONE, 0},
    {MIK_ACTION, "NEXT WEAPON", M_Bind, 410, MENU_NONE, 0},
    {MIK_SPACER, "ARTIFACTS", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "QUARTZ FLASK", M_Bind, 411, MENU_NONE, 0},
    {MIK_ACTION, "MYSTIC URN", M_Bind, 412, MENU_NONE, 0},
};
// Page 18 in key_rows. Without spacers the row is simply the id less 500, so id 513 is row 13.
static menuitem_t MK_Menu_Keybinds_5[] = {
    {MIK_ACTION, "FLECHETTE", M_Bind, 500, MENU_NONE, 0},
    {MIK_ACTION, "DISK OF REPULSTION", M_Bind, 501, MENU_NONE, 0},
    {MIK_ACTION, "ICON OF THE DEFENDER", M_Bind, 502, MENU_NONE, 0},
    {MIK_ACTION, "PORKALATOR", M_Bind, 503, MENU_NONE, 0},
    {MIK_ACTION, "CHAOS DEVICE", M_Bind, 504, MENU_NONE, 0},
    {MIK_ACTION, "BANISHMENT DEVICE", M_Bind, 505, MENU_NONE, 0},
    {MIK_ACTION, "WINGS OF WRATH", M_Bind, 506, MENU_NONE, 0},
    {MIK_ACTION, "DARK SERVANT", M_Bind, 507, MENU_NONE, 0},
    {MIK_ACTION, "DRAGONSKIN BRACERS", M_Bind, 508, MENU_NONE, 0},
    {MIK_ACTION, "BOOTS OF SPEED", M_Bind, 509, MENU_NONE, 0},
    {MIK_ACTION, "TORCH", M_Bind, 510, MENU_NONE, 0},
    {MIK_ACTION, "KRATER OF MIGHT", M_Bind, 511, MENU_NONE, 0},
    {MIK_ACTION, "MYSTIC AMBIT INCANT", M_Bind, 512, MENU_NONE, 0},
    {MIK_ACTION, "ONE OF EACH", M_Bind, 513, MENU_NONE, 0},
};
// Page 19 in key_rows. The two toggles, ids 600 and 601, are in group 0 like the rows of the other
// pages, while ids 602 to 612 are in group 1. One default occurs in both groups: 48 is set for
// MAXIMUM ZOOM OUT here and for FLECHETTE on page 18.
static menuitem_t MK_Menu_Keybinds_6[] = {
    {MIK_ACTION, "TOGGLE MAP", M_Bind, 600, MENU_NONE, 0},
    {MIK_ACTION, "TOGGLE MINIMAP", M_Bind, 601, MENU_NONE, 0},
    {MIK_ACTION, "ZOOM IN", M_Bind, 602, MENU_NONE, 0},
    {MIK_ACTION, "ZOOM OUT", M_Bind, 603, MENU_NONE, 0},
    {MIK_ACTION, "MAXIMUM ZOOM OUT", M_Bind, 604, MENU_NONE, 0},
    {MIK_ACTION, "FOLLOW MODE", M_Bind, 605, MENU_NONE, 0},
    {MIK_ACTION, "ROTATE MODE", M_Bind, 606, MENU_NONE, 0},
    {MIK_ACTION, "OVERLAY MODE", M_Bind, 607, MENU_NONE, 0},
    {MIK_ACTION, "MOUSE PANNING MODE", M_Bind, 608, MENU_NONE, 0},
    {MIK_ACTION, "HIGHLIGHT BY TAG", M_Bind, 609, MENU_NONE, 0},
    {MIK_ACTION, "TOGGLE GRID", M_Bind, 610, MENU_NONE, 0},
    {MIK_ACTION, "MARK LOCATION", M_Bind, 611, MENU_NONE, 0},
    {MIK_ACTION, "CLEAR LAST MARK", M_Bind, 612, MENU_NONE, 0},
};
// Page 20 in key_rows. A label and its variable are tied by the id alone: SUICIDE has id 704,
// whose entry holds key_menu_detail.
static menuitem_t MK_Menu_Keybinds_7[] = {
    {MIK_ACTION, "HELP SCREEN", M_Bind, 700, MENU_NONE, 0},
    {MIK_ACTION, "SAVE GAME", M_Bind, 701, MENU_NONE, 0},
    {MIK_ACTION, "LOAD GAME", M_Bind, 702, MENU_NONE, 0},
    {MIK_ACTION, "SOUND VOLUME", M_Bind, 703, MENU_NONE, 0},
    {MIK_ACTION, "SUICIDE", M_Bind, 704, MENU_NONE, 0},
    {MIK_ACTION, "QUICK SAVE", M_Bind, 705, MENU_NONE, 0},
    {MIK_ACTION, "END GAME", M_Bind, 706, MENU_NONE, 0},
    {MIK_ACTION, "TOGGLE MESSAGES", M_Bind, 707, MENU_NONE, 0},
    {MIK_ACTION, "QUICK LOAD", M_Bind, 708, MENU_NONE, 0},
    {MIK_ACTION, "QUIT GAME", M_Bind, 709, MENU_NONE, 0},
    {MIK_ACTION, "DECREASE GAMMA", M_Bind, 710, MENU_NONE, 0},
    {MIK_ACTION, "INCREASE GAMMA", M_Bind, 711, MENU_NONE, 0},
    {MIK_ACTION, "MULTIPLAYER SPY", M_Bind, 712, MENU_NONE, 0},
};
// Page 21 in key_rows, with spacers at rows 6 and 8. The last row has no key_rows entry: it passes
// 0 and calls M_Bind_Reset, so MN_ShownBinds finds nothing to show for it.
static menuitem_t MK_Menu_Keybinds_8[] = {
    {MIK_ACTION, "PAUSE GAME", M_Bind, 800, MENU_NONE, 0},
    {MIK_ACTION, "SAVE A SCREENSHOT", M_Bind, 801, MENU_NONE, 0},
    {MIK_ACTION, "SAVE A CLEAN SCREENSHOT", M_Bind, 802, MENU_NONE, 0},
    {MIK_ACTION, "DISPLAY LAST MESSAGE", M_Bind, 803, MENU_NONE, 0},
    {MIK_ACTION, "FINISH DEMO RECORDING", M_Bind, 804, MENU_NONE, 0},
    {MIK_ACTION, "SWITCH SOUNDTRACK", M_Bind, 805, MENU_NONE, 0},
    {MIK_SPACER, "MULTIPLAYER", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "SEND MESSAGE", M_Bind, 806, MENU_NONE, 0},
    {MIK_SPACER, "RESET", nullptr, 0, MENU_NONE, 0},
    {MIK_ACTION, "RESET BINDINGS TO DEFAULT", M_Bind_Reset, 0, MENU_NONE, 0},
};

// Points the shared table pointer at key_rows without copying. Code that goes through keybinds
// therefore works on the same entries that MN_ShownBinds reads, and it must run after this call.
void MN_InitBindTables_Keys()
{
    keybinds = key_rows;
    // The constant also sizes key_rows. If it were raised without adding entries, the array would
    // end in entries without key variables, and the count would still include them.
    numkeybinds = NUM_KEYBINDS;
}

// The text of a key row: "?" while capturing on it, both names, one, "---".
static void KeyRowShown(int row, int first, int second, mn_shown_t *s)
{
    // The same rule as in M_MakeBindName, repeated because a key row may have to show two names
    // and a colour.
    if (MN_Capturing() && row == CurrentItPos)
    {
        MN_Show(s, "?", PAIR_YELLOW);
    }
    else if (first != 0 && second != 0)
    {
        // The longest pair, "BACKSLASH OR BACKSLASH", takes 22 characters and fits the limit of
        // 32. Both names can be used in one call because M_KeyName returns literals and not a
        // shared buffer. The default zoom-in keys 61 and 251 give "= OR NUM+".
        M_snprintf(s->text, 32, "%s OR %s", M_KeyName(first), M_KeyName(second));
        s->pair = PAIR_GREEN;
    }
    else if (first != 0 || second != 0)
    {
        // Either variable may be the empty one, so a key held only in the second is shown alone,
        // without "OR". A key that key_names lacks shows "---" in green here, which sets it apart
        // from the red "---" of an unbound row.
        MN_Show(s, M_KeyName(first != 0 ? first : second), PAIR_GREEN);
    }
    else
    {
        MN_Show(s, "---", PAIR_PLAINRED);
    }
}

// Fills in the text and colour for one menu row, with page counted as in key_rows (14 to 21).
// Returns false and leaves shown untouched when no binding sits at that place, as for spacers and
// the reset row. With the default keys, page 14 row 11 gives "CTRL" from code 157, while row 10 is
// the ACTION spacer and gives false.
bool MN_ShownBinds(int page, int row, mn_shown_t *shown)
{
    for (const keybind_t &k : key_rows)
    {
        if (k.page == page && k.item == row)
        {
            // Reads through the pointers, so the row shows what the control variables hold now and
            // not the defaults stored beside them.
            KeyRowShown(row, *k.first, *k.second, shown);
            return true;
        }
    }
    return false;
}

// In page order and indexed by the page number less one.
static const char *const key_titles[8] = {"MOVEMENT",      "VIEW",    "ADVANCED MOVEMENT",
                                          "SPECIAL MODES", "ARTIFACTS", "AUTOMAP",
                                          "FUNCTION KEYS", "SHORTCUT KEYS"};

// Draws what the eight pages have in common, with n from 1 to 8; another value would read outside
// key_titles. The key names are not drawn here but supplied by MN_ShownBinds.
static void DrawKeyPage(int n)
{
    // Turns the page number 1 to 8 into the 14 to 21 of key_rows. It is set on each draw, so
    // Keybinds_Cur names the page drawn last.
    Keybinds_Cur = 13 + n;
    // Comes before the title and the footer, which would otherwise be painted over.
    MN_FillBackground();
    MN_DrawOptPage(key_titles[n - 1]);
    char text[16];
    M_snprintf(text, sizeof(text), "PAGE %d/8", n);
    M_DrawBindFooter(text, "PRESS ENTER TO BIND, DEL TO CLEAR");
}

// One small function per page, because a menu_t holds a plain function pointer and has no place
// for the page number.
static void M_Draw_MK_Keybinds_1() { DrawKeyPage(1); }
static void M_Draw_MK_Keybinds_2() { DrawKeyPage(2); }
static void M_Draw_MK_Keybinds_3() { DrawKeyPage(3); }
static void M_Draw_MK_Keybinds_4() { DrawKeyPage(4); }
static void M_Draw_MK_Keybinds_5() { DrawKeyPage(5); }
static void M_Draw_MK_Keybinds_6() { DrawKeyPage(6); }
static void M_Draw_MK_Keybinds_7() { DrawKeyPage(7); }
static void M_Draw_MK_Keybinds_8() { DrawKeyPage(8); }

// The number after the draw function is the length of the item table, spacers included: 13 here is
// 12 bindings and one spacer. It is written by hand in all eight menus, so adding or removing a
// row means changing it as well. Too large a number would lead past the end of the table.
menu_t MK_Def_Keybinds_1 = {44, 20, M_Draw_MK_Keybinds_1, 13, MK_Menu_Keybinds_1, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_2 = {44, 20, M_Draw_MK_Keybinds_2, 11, MK_Menu_Keybinds_2, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_3 = {44, 20, M_Draw_MK_Keybinds_3, 15, MK_Menu_Keybinds_3, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_4 = {44, 20, M_Draw_MK_Keybinds_4, 15, MK_Menu_Keybinds_4, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_5 = {44, 20, M_Draw_MK_Keybinds_5, 14, MK_Menu_Keybinds_5, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_6 = {44, 20, M_Draw_MK_Keybinds_6, 13, MK_Menu_Keybinds_6, 0, 1, 1, 1, 13};
menu_t MK_Def_Keybinds_7 = {44, 20, M_Draw_MK_Keybinds_7, 13, MK_Menu_Keybinds_7, 0, 1, 1, 1, 13};
// Ten rows: seven bindings, two spacers and the reset row.
menu_t MK_Def_Keybinds_8 = {44, 20, M_Draw_MK_Keybinds_8, 10, MK_Menu_Keybinds_8, 0, 1, 1, 1, 13};
