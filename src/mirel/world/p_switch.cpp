// Switch list and button records. See p_switch.h.
// Depends on: the texture numbering (r_data), the sound table, zone and
// system allocation.

#include "p_switch.h"

#include <cstring>

#include "i_system.h"
#include "p_game.h"
#include "p_render.h"
#include "sounds.h"

// Turns the named texture pairs below into numbers and swaps a line's front texture for its
// partner when a switch is used. P_InitSwitchList has to run first, as it makes the number list
// and the button records the other functions share. P_ChangeSwitchTexture looks a face up, writes
// the other one and, for a repeatable line, passes the old number to P_StartButton.
// P_UpdateButtons counts the records down and puts the old texture back. Row i here matches
// entries 2*i and 2*i+1 of switchlist, which is how a face finds its sound.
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
// Tics before a used repeatable switch turns back.
constexpr int32_t BUTTONTIME = 35;

void P_InitSwitchList()
{
    // Counting stops at the first row with sound 0, so a silent pair in the middle would cut off
    // the rows after it.
    int32_t rows = 0;
    while (alphSwitchList[rows].soundID != 0)
    {
        ++rows;
    }
    switchlist = static_cast<int32_t *>(I_Realloc(switchlist, sizeof(int32_t) * (2 * static_cast<size_t>(rows) + 1)));
    for (int32_t i = 0; i < rows; ++i)
    {
        const int32_t off = R_TextureNumForName(alphSwitchList[i].name1);
        const int32_t on = R_TextureNumForName(alphSwitchList[i].name2);
        // A face the data lacks comes back as 0, which is also "no
        // texture": such a pair would turn every untextured face it meets,
        // so both its faces get a number no side carries.
        const bool usable = off != 0 && on != 0;
        switchlist[2 * i] = usable ? off : NO_SWITCH_FACE;
        switchlist[2 * i + 1] = usable ? on : NO_SWITCH_FACE;
    }
    switchlist[2 * rows] = -1;
    numswitches = rows;

    // The count must be set before P_ClearButtons, which takes the size to zero from it. Without
    // that clearing, new memory could hold nonzero timers and look occupied.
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

void P_StartButton(line_t *line, int position, int texture)
{
    // At most two passes are needed: with 16 records in use the list grows to 32, and the second
    // pass takes record 16.
    for (;;)
    {
        for (int32_t i = 0; i < maxbuttons; ++i)
        {
            button_t *button = &buttonlist[i];
            if (button->timer == 0)
            {
                button->line = line;
                button->position = position;
                button->texture = texture;
                button->timer = BUTTONTIME;
                button->soundorg = &line->frontsector->soundorg;
                return;
            }
        }
        // Full: the list doubles, its new half free.
        const int32_t old = maxbuttons;
        maxbuttons = old > 0 ? old * 2 : START_BUTTONS;
        // Growing may move the array, so no pointer to a record may be kept across a call to this
        // function.
        buttonlist = static_cast<button_t *>(I_Realloc(buttonlist, sizeof(button_t) * static_cast<size_t>(maxbuttons)));
        memset(static_cast<void *>(buttonlist + old), 0, sizeof(button_t) * static_cast<size_t>(maxbuttons - old));
    }
}

void P_ChangeSwitchTexture(line_t *line, bool useAgain)
{
    if (line->sidenum[0] == NO_SIDE_NUM || line->sidenum[0] >= numsides)
    {
        return;
    }
    side_t *side = &sides[line->sidenum[0]];
    // The first match ends the search, so one use changes one face, even when the side shows
    // several.
    for (int32_t i = 0; i < numswitches * 2; ++i)
    {
        int16_t *face = nullptr;
        int position = SWTCH_TOP;
        if (side->toptexture == switchlist[i])
        {
            face = &side->toptexture;
        }
        else if (side->midtexture == switchlist[i])
        {
            face = &side->midtexture;
            position = SWTCH_MIDDLE;
        }
        else if (side->bottomtexture == switchlist[i])
        {
            face = &side->bottomtexture;
            position = SWTCH_BOTTOM;
        }
        if (face == nullptr)
        {
            continue;
        }
        // Both faces of a pair share a row, and flipping the lowest bit gives the partner: entry 5
        // is VALVE2 of row 2, and its partner is entry 4, VALVE1.
        const int32_t sound = alphSwitchList[i / 2].soundID;
        if (sound != 0)
        {
            S_StartSoundAtVolume(&line->frontsector->soundorg, sound, 127);
        }
        *face = static_cast<int16_t>(switchlist[i ^ 1]);
        if (useAgain)
        {
            P_StartButton(line, position, switchlist[i]);
        }
        return;
    }
}

void P_UpdateButtons()
{
    for (int32_t i = 0; i < maxbuttons; ++i)
    {
        button_t *button = &buttonlist[i];
        if (button->timer == 0)
        {
            continue;
        }
        // A timer set to 35 reaches 0 on the 35th call, and only then is the texture put back.
        if (--button->timer != 0)
        {
            continue;
        }
        side_t *side = &sides[button->line->sidenum[0]];
        switch (button->position)
        {
        case SWTCH_TOP:
            side->toptexture = static_cast<int16_t>(button->texture);
            break;
        case SWTCH_MIDDLE:
            side->midtexture = static_cast<int16_t>(button->texture);
            break;
        case SWTCH_BOTTOM:
            side->bottomtexture = static_cast<int16_t>(button->texture);
            break;
        default:
            break;
        }
        memset(static_cast<void *>(button), 0, sizeof(*button));
    }
}
