// Sector lights. Stand-in until they are built.
// Depends on: nothing yet.

#include "p_lights.h"

void P_SpawnPhasedLights()
{
}
