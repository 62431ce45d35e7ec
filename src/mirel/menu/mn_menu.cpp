// The Mirel menus: stand-ins until the menus are built.
// Depends on: the input events, the exit routines.

#include "mn_menu.h"

#include "i_system.h"

int MenuActive;
int askforquit;

int menu_highlight = 1;
int menu_esc_key;
int dp_menu_shading;

void MN_Init()
{
}

bool MN_Responder(const event_t *ev)
{
    // Without the quit prompt a quit request ends the program at once.
    if (ev->type == ev_quit)
    {
        I_Quit();
    }
    return false;
}

void MN_Ticker()
{
}

void MN_Drawer()
{
}

void MN_DrTextA(const char *, int, int, const uint8_t *)
{
}

void MN_DrTextACentered(const char *, int, const uint8_t *)
{
}

int MN_TextAWidth(const char *)
{
    return 0;
}
