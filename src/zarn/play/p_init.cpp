// One-time start-up of the play simulation.
// Depends on: the switch and animation lists, the sprite definitions.

#include "p_init.h"

#include <cstring>

#include "i_system.h"
#include "p_render.h"
#include "p_spec.h"

// Switch-reset entries the list starts with.
constexpr int32_t INITIAL_BUTTONS = 16;

void P_Init()
{
    P_InitSwitchList();

    maxbuttons = INITIAL_BUTTONS;
    buttonlist = static_cast<button_t *>(
        I_Realloc(buttonlist, static_cast<size_t>(maxbuttons) * sizeof(*buttonlist)));
    memset(buttonlist, 0, static_cast<size_t>(maxbuttons) * sizeof(*buttonlist));

    P_InitPicAnims();

    R_InitSprites();
}
