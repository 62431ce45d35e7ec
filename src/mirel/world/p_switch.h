// Switches and buttons: the pairs of wall textures that are the two faces
// of a switch (with the sound each plays), and the timed records that turn
// a used switch back. The switch list and the empty button records are
// made at start-up; a used switch line changes its face, and a repeatable
// one queues a record that turns it back 35 tics later.
// Depends on: the texture numbering, the world types.
#pragma once

#include <cstdint>

#include "p_world.h"

// One switch: its off and on faces and its sound (0 silent).
struct switchlist_t
{
    char name1[9];
    char name2[9];
    int32_t soundID;
};

// The switch definitions, ended by a row with sound 0.
extern const switchlist_t alphSwitchList[];
// Texture numbers in pairs (off, on), ended by -1; numswitches pairs. A
// pair whose textures the data lacks holds NO_SWITCH_FACE twice.
constexpr int32_t NO_SWITCH_FACE = -2;
extern int32_t *switchlist;
extern int32_t numswitches;

// Which face of a line a button changed.
enum bwhere_e : int32_t
{
    SWTCH_TOP = 0,
    SWTCH_MIDDLE = 1,
    SWTCH_BOTTOM = 2,
};

// A switch to turn back when its timer runs out.
struct button_t
{
    line_t *line;
    int32_t position;  // bwhere_e
    int32_t texture;   // texture to put back
    int32_t timer;     // tics left; 0 = a free record
    degenmobj_t *soundorg;
};

// Grows by doubling, never shrinks; cleared by every level set-up.
extern button_t *buttonlist;
extern int32_t maxbuttons;

// Play start-up: the switch list from the definitions and 16 free button
// records.
void P_InitSwitchList();
// Level set-up: every button record free again.
void P_ClearButtons();

// Turns the switch face of line's front side to its other face (with the
// pair's sound); a repeatable line's face is queued to turn back.
void P_ChangeSwitchTexture(line_t *line, bool useAgain);
// Queues the return of face position of line to texture in 35 tics.
void P_StartButton(line_t *line, int position, int texture);
// The play tic's countdown of the button records.
void P_UpdateButtons();
