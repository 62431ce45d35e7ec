// Scenery and effect actions of the Mirel world: the data they share.
// Depends on: fixed point.
#pragma once

#include "m_fixed.h"

// The bridge lights' orbit: 256 offsets of a circle of radius 15 units.
extern const fixed_t orbitTableX[256];
extern const fixed_t orbitTableY[256];
