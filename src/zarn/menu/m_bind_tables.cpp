// Names the binding pages draw: keys by engine key code, mouse buttons,
// gamepad buttons and gamepad axes.
// Depends on: the key codes.

#include "m_bindings.h"

#include "i_input.h"

namespace
{

// Turns key, button and axis numbers into the short names shown on the binding pages. Keys are
// found by searching a table of code and name pairs, since their codes are scattered, while
// buttons and axes count up from 0 and index their tables directly through Named. The lookups
// answer in three ways: a name, a fixed text for an unbound entry, or null for a number that has
// no name, which leaves the caller to draw the number. Key lookups never give null.
struct key_name_t
{
    int key;
    const char *name;
};

// Searched from the top; the first match names the key.
constexpr key_name_t key_names[] = {
    {KEY_BACKSPACE, "BACKSP"},
    {KEY_TAB, "TAB"},
    {KEY_INS, "INS"},
    {KEY_DEL, "DEL"},
    {KEY_PGUP, "PGUP"},
    {KEY_PGDN, "PGDN"},
    {KEY_ENTER, "ENTER"},
    {KEY_ESCAPE, "ESC"},
    {KEY_F1, "F1"},
    {KEY_F2, "F2"},
    {KEY_F3, "F3"},
    {KEY_F4, "F4"},
    {KEY_F5, "F5"},
    {KEY_F6, "F6"},
    {KEY_F7, "F7"},
    {KEY_F8, "F8"},
    {KEY_F9, "F9"},
    {KEY_F10, "F10"},
    {KEY_F11, "F11"},
    {KEY_F12, "F12"},
    {KEY_HOME, "HOME"},
    {KEY_END, "END"},
    {KEY_MINUS, "-"},
    {KEY_EQUALS, "="},
    {KEY_NUMLOCK, "NUMLCK"},
    {KEY_SCRLCK, "SCRLCK"},
    {KEY_PAUSE, "PAUSE"},
    {KEY_PRTSCR, "PRTSC"},
    {KEY_UPARROW, "UP"},
    {KEY_DOWNARROW, "DOWN"},
    {KEY_LEFTARROW, "LEFT"},
    {KEY_RIGHTARROW, "RIGHT"},
    {KEY_RALT, "ALT"},
    {KEY_RALT, "ALT"},
    {KEY_RSHIFT, "SHIFT"},
    {KEY_CAPSLOCK, "CAPS"},
    {KEY_RCTRL, "CTRL"},
    {KEY_SPACE, "SPACE"},
    {KEYP_0, "NUM0"},
    {KEYP_0 + 1, "NUM1"},
    {KEYP_0 + 2, "NUM2"},
    {KEYP_0 + 3, "NUM3"},
    {KEYP_0 + 4, "NUM4"},
    {KEYP_0 + 5, "NUM5"},
    {KEYP_0 + 6, "NUM6"},
    {KEYP_0 + 7, "NUM7"},
    {KEYP_0 + 8, "NUM8"},
    {KEYP_0 + 9, "NUM9"},
    {KEYP_DIVIDE, "NUM/"},
    {KEYP_MULTIPLY, "NUM*"},
    {KEYP_MINUS, "NUM-"},
    {KEYP_PLUS, "NUM+"},
    {KEYP_PERIOD, "NUM."},
    {'a', "A"},
    {'b', "B"},
    {'c', "C"},
    {'d', "D"},
    {'e', "E"},
    {'f', "F"},
    {'g', "G"},
    {'h', "H"},
    {'i', "I"},
    {'j', "J"},
    {'k', "K"},
    {'l', "L"},
    {'m', "M"},
    {'n', "N"},
    {'o', "O"},
    {'p', "P"},
    {'q', "Q"},
    {'r', "R"},
    {'s', "S"},
    {'t', "T"},
    {'u', "U"},
    {'v', "V"},
    {'w', "W"},
    {'x', "X"},
    {'y', "Y"},
    {'z', "Z"},
    {'0', "0"},
    {'1', "1"},
    {'2', "2"},
    {'3', "3"},
    {'4', "4"},
    {'5', "5"},
    {'6', "6"},
    {'7', "7"},
    {'8', "8"},
    {'9', "9"},
    {'[', "["},
    {']', "]"},
    {';', ";"},
    {'`', "TILDE"},
    {',', ","},
    {'.', "."},
    {'/', "/"},
    {'\\', "\\"},
    {'\'', "'"},
    {'*', "*"},
    {'+', "+"},
};
// Guards against an entry lost or added by accident; a deliberate change to the table must change
// this number too.
static_assert(sizeof(key_names) / sizeof(key_names[0]) == 100);

// Mouse buttons 0..4; the further buttons are numbered.
constexpr const char *mouse_names[] = {"LEFT", "RIGHT", "MIDDLE", "WHLUP", "WHLDN"};

// Gamepad buttons 0..14 in the standard controller layout; the rest are
// numbered.
constexpr const char *gamepad_names[] = {
    "A",      "B",      "X",        "Y",        "BACK",    "GUIDE",   "START",   "LSTICK",
    "RSTICK", "LSHOULDR", "RSHOULDR", "DPAD_UP", "DPAD_DN", "DPAD_LT", "DPAD_RT",
};

// Axes 0..5 of the standard layout; 6 and 7 are drawn as numbers.
constexpr const char *axis_names[] = {"LEFT X", "LEFT Y", "RIGHT X", "RIGHT Y", "L TRIGGER",
                                      "R TRIGGER"};

// N is deduced from the array passed in, so the bound follows the table when names are added. A
// plain pointer would not carry that length and does not compile here.
template <size_t N>
const char *Named(const char *const (&names)[N], int n)
{
    // The sign is tested before the cast to an unsigned type. With the five mouse names, 4 gives
    // WHLDN, while 5 gives null.
    return n >= 0 && static_cast<size_t>(n) < N ? names[n] : nullptr;
}

}  // namespace

// Letters are listed by their lower-case codes and shown in upper case, so 'a' gives "A". The
// returned text is a literal that stays valid and must not be freed.
const char *M_KeyName(int key)
{
    // Because the search stops at the first match, an entry placed earlier wins if two key
    // constants share a code.
    for (const key_name_t &entry : key_names)
    {
        if (entry.key == key)
        {
            return entry.name;
        }
    }
    // An unbound key and an unknown one look the same to the caller.
    return "---";
}

const char *M_MouseButtonName(int button)
{
    // The unbound value -1 is handled before the table, since Named would turn it into null and
    // the caller could not tell it from a button without a name.
    return button == -1 ? "---" : Named(mouse_names, button);
}

const char *M_GamepadButtonName(int button)
{
    // The table ends at 14, so buttons 15 to 19, which can also be bound, give null.
    return button == -1 ? "---" : Named(gamepad_names, button);
}

const char *M_GamepadAxisName(int axis)
{
    // An axis set to -1 reads OFF, unlike the dashes of an unbound button. Axis 5 gives R TRIGGER
    // and axis 6 gives null.
    return axis == -1 ? "OFF" : Named(axis_names, axis);
}
