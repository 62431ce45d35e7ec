// The Mirel status bar: stand-in until the status bar is built.
// Depends on: the graphical start-up screen.

#include "sb_bar.h"

#include "st_start.h"

int st_fullscreen_layout;
int st_colored_stbar;
int st_weapon_widget;
int st_armor_icon;
int st_armor_value;
int SB_state = -1;
int inv_ptr;
int curpos;

void SB_Init()
{
    ST_Done();
}

void SB_SetClassData()
{
}
