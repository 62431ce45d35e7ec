// Sector lights. Stand-in until they are built.
// Depends on: the world types.
#pragma once

// The phased lights that sector specials 1 and 2 start (level set-up).
void P_SpawnPhasedLights();
