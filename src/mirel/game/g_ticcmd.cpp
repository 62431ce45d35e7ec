// Mirel tic commands: the class movement tables; the builder is a stand-in
// until input turns into commands.
// Depends on: nothing yet.

#include "g_ticcmd.h"

const int forwardmove[NUM_MOVE_CLASSES][2] = {{29, 60}, {25, 50}, {22, 46}, {24, 49}, {0, 0}};
const int sidemove_original[NUM_MOVE_CLASSES][2] = {{27, 59}, {24, 40}, {21, 37}, {23, 39}, {0, 0}};
const int (*sidemove)[2] = sidemove_original;
int32_t lowres_turn;

void G_BuildTiccmd(ticcmd_t *, int)
{
}
