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

// The sky of the level: the textures of the two layers (Sky2Texture also
// drawn on floors of special 200 with a single sky), whether both layers
// show at once, their 16.16 column positions and their steps per tic. The
// game core sets them from the map information when a map is entered.
extern int32_t Sky1Texture;
extern int32_t Sky2Texture;
extern int32_t DoubleSky;
extern fixed_t Sky1ColumnOffset;
extern fixed_t Sky2ColumnOffset;
extern fixed_t Sky1ScrollDelta;
extern fixed_t Sky2ScrollDelta;

// Reads the surface animations (start-up and every level set-up).
void P_InitFTAnims();
// Lightning of the level from its map information (level set-up).
void P_InitLightning();
