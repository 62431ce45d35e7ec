// Switch list and button records. See p_switch.h.
// Depends on: the texture numbering (r_data), the sound table, zone and
// system allocation.

#include "p_switch.h"

#include <cstring>

#include "i_system.h"
#include "r_data.h"
#include "sounds.h"

const switchlist_t alphSwitchList[] = {
    {"SW_1_UP", "SW_1_DN", sfx_Switch1},
    {"SW_2_UP", "SW_2_DN", sfx_Switch1},
    {"VALVE1", "VALVE2", sfx_ValveTurn},
    {"SW51_OFF", "SW51_ON", sfx_Switch2},
    {"SW52_OFF", "SW52_ON", sfx_Switch2},
    {"SW53_UP", "SW53_DN", sfx_RopePull},
    {"PUZZLE5", "PUZZLE9", sfx_Switch1},
    {"PUZZLE6", "PUZZLE10", sfx_Switch1},
    {"PUZZLE7", "PUZZLE11", sfx_Switch1},
    {"PUZZLE8", "PUZZLE12", sfx_Switch1},
    {"\0", "\0", 0},
};

int32_t *switchlist;
int32_t numswitches;
button_t *buttonlist;
int32_t maxbuttons;

constexpr int32_t START_BUTTONS = 16;

void P_InitSwitchList()
{
    int32_t rows = 0;
    while (alphSwitchList[rows].soundID != 0)
    {
        ++rows;
    }
    switchlist = static_cast<int32_t *>(I_Realloc(switchlist, sizeof(int32_t) * (2 * static_cast<size_t>(rows) + 1)));
    for (int32_t i = 0; i < rows; ++i)
    {
        switchlist[2 * i] = R_TextureNumForName(alphSwitchList[i].name1);
        switchlist[2 * i + 1] = R_TextureNumForName(alphSwitchList[i].name2);
    }
    switchlist[2 * rows] = -1;
    numswitches = rows;

    maxbuttons = START_BUTTONS;
    buttonlist = static_cast<button_t *>(I_Realloc(buttonlist, sizeof(button_t) * START_BUTTONS));
    P_ClearButtons();
}

void P_ClearButtons()
{
    if (buttonlist != nullptr)
    {
        memset(static_cast<void *>(buttonlist), 0, sizeof(button_t) * static_cast<size_t>(maxbuttons));
    }
}
