// The mouse binding page: ten controls with two buttons each, the wheel's
// two directions counting as buttons. A button is bound to one control
// only: binding it anywhere takes it off every other row.
// Depends on: the menu framework, the binding pages' shared state and
// names, the controls, the colour translations, the string helpers.

#include "m_bindings.h"

#include "deh_str.h"
#include "g_controls.h"
#include "m_capture.h"
#include "m_misc.h"
#include "v_trans.h"

static void M_Bind_Mouse(int row);
static void M_Bind_M_Reset(int row);
static void M_Draw_MK_MouseBinds();

#define BIND(label, key) {ITEM_ACTION, 0, label, M_Bind_Mouse, key}

// The order must match the item numbers in mousebinds, which place the drawn buttons and find the
// control under the cursor. Row 10 is a spacer because the "RESET" heading is drawn there.
static menuitem_t MK_Menu_MouseBinds[] = {
    BIND("FIRE/ATTACK", 'f'),
    BIND("MOVE FORWARD", 'm'),
    BIND("MOVE BACKWARD", 'm'),
    BIND("USE", 'u'),
    BIND("SPEED ON", 's'),
    BIND("STRAFE ON", 's'),
    BIND("STRAFE LEFT", 's'),
    BIND("STRAFE RIGHT", 's'),
    BIND("PREV WEAPON", 'p'),
    BIND("NEXT WEAPON", 'n'),
    {ITEM_SPACER, 0, "", nullptr, 0},
    {ITEM_ACTION, 0, "RESET BINDINGS TO DEFAULT", M_Bind_M_Reset, 'r'},
};
#undef BIND

menu_t MK_Def_MouseBinds = {12, &MK_Def_Controls, MK_Menu_MouseBinds, M_Draw_MK_MouseBinds,
                            48, 18, 0, 1, 0, 0};

constexpr int NO_BUTTON = -1;

// Each row holds an id for the capture, the menu row, the two button variables and their two
// defaults. The ids start at 1000, so a btnToBind of 0 matches no control. No button appears twice
// among the defaults, so a reset also leaves each button on one control.
const mousebind_t mousebinds[NUM_MOUSEBINDS] = {
    {1000, 0, &mousebfire, &mousebfire2, 0, NO_BUTTON},
    {1001, 1, &mousebforward, &mousebforward2, 2, NO_BUTTON},
    {1002, 2, &mousebbackward, &mousebbackward2, NO_BUTTON, NO_BUTTON},
    {1003, 3, &mousebuse, &mousebuse2, NO_BUTTON, NO_BUTTON},
    {1004, 4, &mousebspeed, &mousebspeed2, NO_BUTTON, NO_BUTTON},
    {1005, 5, &mousebstrafe, &mousebstrafe2, 1, NO_BUTTON},
    {1006, 6, &mousebstrafeleft, &mousebstrafeleft2, NO_BUTTON, NO_BUTTON},
    {1007, 7, &mousebstraferight, &mousebstraferight2, NO_BUTTON, NO_BUTTON},
    {1008, 8, &mousebprevweapon, &mousebprevweapon2, 4, NO_BUTTON},
    {1009, 9, &mousebnextweapon, &mousebnextweapon2, 3, NO_BUTTON},
};

// Gives null for an id not in the table, such as the 0 that btnToBind holds when nothing is
// waiting.
static const mousebind_t *MousebindById(int id)
{
    for (const mousebind_t &row : mousebinds)
    {
        if (row.id == id)
        {
            return &row;
        }
    }
    return nullptr;
}

// Gives null for the spacer and the reset row, so callers must test the result.
static const mousebind_t *MousebindAt(int item)
{
    for (const mousebind_t &row : mousebinds)
    {
        if (row.item == item)
        {
            return &row;
        }
    }
    return nullptr;
}

void M_Choose_MK_MouseBinds(int)
{
    M_SetupNextMenu(&MK_Def_MouseBinds);
}

static void M_Bind_Mouse(int row)
{
    const mousebind_t *bind = MousebindAt(row);
    if (bind != nullptr)
    {
        // This only starts the wait. Nothing is bound until M_CaptureMouseButton receives a
        // button, and btnToBind carries the control from here to there.
        MouseIsBinding = 1;
        btnToBind = bind->id;
    }
}

void M_CaptureMouseButton(int button)
{
    // The control is looked up before btnToBind is cleared, as its id would be lost otherwise. The
    // wait ends in every case, even when the button is then refused and the old binding stays.
    const mousebind_t *bind = MousebindById(btnToBind);
    MouseIsBinding = 0;
    btnToBind = 0;
    if (bind == nullptr || button < 0)
    {
        return;
    }

    // The test passed along accepts every pair of rows, so no control may share a button with
    // another.
    M_CaptureBinding(mousebinds, NUM_MOUSEBINDS, *bind, button, NO_BUTTON,
                     [](const mousebind_t &, const mousebind_t &) { return true; });
}

bool M_ClearMouseRow()
{
    if (currentMenu != &MK_Def_MouseBinds)
    {
        return false;
    }
    const mousebind_t *bind = MousebindAt(itemOn);
    if (bind != nullptr)
    {
        *bind->first = NO_BUTTON;
        *bind->second = NO_BUTTON;
    }
    // True says that this page is open, not that something was cleared: it is also returned on the
    // spacer and the reset row.
    return true;
}

static void M_Bind_M_ResetResponse(int key)
{
    // Any key but the confirm key leaves the bindings as they are.
    if (key != key_menu_confirm)
    {
        return;
    }
    for (const mousebind_t &row : mousebinds)
    {
        *row.first = row.default_first;
        *row.second = row.default_second;
    }
}

static void M_Bind_M_Reset(int)
{
    // Static, so that the text still exists while the message box is shown, after this function
    // has returned.
    static char prompt[80];
    M_snprintf(prompt, sizeof(prompt), "%s\n\n%s",
               DEH_String("RESET MOUSE BINDINGS TO DEFAULT VALUES?"), DEH_String("press y or n."));
    M_StartMessage(prompt, M_Bind_M_ResetResponse, 1);
    messageFillBG = 1;
}

static void DrawBindButton(int row, int y, int first, int second)
{
    // A capture on any device shows the question mark on the cursor's row, but the yellow below is
    // for a mouse capture only.
    const bool capture = KbdIsBinding || MouseIsBinding || GamepadIsBinding;
    char text[32];
    if (row == itemOn && capture)
    {
        M_StringCopy(text, "?", sizeof(text));
    }
    else if (first == NO_BUTTON && second == NO_BUTTON)
    {
        M_StringCopy(text, "---", sizeof(text));
    }
    else if (first == NO_BUTTON || second == NO_BUTTON)
    {
        // The single button may be in either slot, since first can be empty while second is set.
        M_StringCopy(text, M_MakeBindName(row, first != NO_BUTTON ? first : second, BIND_MOUSE),
                     sizeof(text));
    }
    else
    {
        // The numbered names share one buffer: keep the first apart.
        char name[16];
        M_StringCopy(name, M_MakeBindName(row, first, BIND_MOUSE), sizeof(name));
        M_snprintf(text, sizeof(text), "%s OR %s", name, M_MakeBindName(row, second, BIND_MOUSE));
    }

    // Red stays for a control without a button. The waiting test comes before the bound one, so a
    // bound control turns yellow while it waits for a new button.
    int base = CR_RED;
    int glow = CR_RED_BRIGHT;
    if (row == itemOn && MouseIsBinding)
    {
        base = CR_YELLOW;
        glow = CR_YELLOW_BRIGHT;
    }
    else if (first != NO_BUTTON || second != NO_BUTTON)
    {
        base = CR_GREEN;
        glow = CR_GREEN_BRIGHT;
    }
    // Right-aligned: with the page's x of 48 the text ends at 272, so one 24 pixels wide starts at
    // 248.
    M_WriteTextGlow(320 - currentMenu->x - M_StringWidth(text), y, text, V_Cr(base), V_Cr(glow),
                    M_FadeOpacity(currentMenu->menuitems[row].fade));
}

static void M_Draw_MK_MouseBinds()
{
    M_DrawFlatBackground();
    M_WriteTextCentered(9, "MOUSE BINDINGS", V_Cr(CR_YELLOW));
    for (const mousebind_t &row : mousebinds)
    {
        // The 18 repeats the page's y from MK_Def_MouseBinds, and the two must change together to
        // keep buttons level with their labels. The variables are read anew for each frame, so a
        // new binding shows without further work.
        DrawBindButton(row.item, 18 + SMALL_PITCH * row.item, *row.first, *row.second);
    }
    M_WriteTextCentered(108, "RESET", V_Cr(CR_YELLOW));
    M_WriteTextCentered(180, "PRESS ENTER TO BIND, DEL TO CLEAR", V_Cr(CR_MENU_DARK1));
}
