// Surfaces that change by themselves: texture and flat animations,
// scrolling walls, sky scrolling and lightning. Stand-in until they are
// built; the level set-up already fills the scrolling-wall list.
// Depends on: the world types.
#pragma once

#include <cstdint>

#include "p_world.h"

// Lines with the scrolling-wall specials (100 to 103), filled by the
// level set-up.
constexpr int MAX_LINESPECIALS = 16384;
extern line_t *linespeciallist[MAX_LINESPECIALS];
extern int16_t numlinespecials;

// Reads the surface animations (start-up and every level set-up).
void P_InitFTAnims();
// Lightning of the level from its map information (level set-up).
void P_InitLightning();
