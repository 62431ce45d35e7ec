// Where moving polyobjects and scrolling walls are drawn between two tics
// at an uncapped frame rate. The simulation moves them in whole tics and
// leaves what the frames still have to show (the polyobjects' remaining
// move and turn, the scrollers' offsets of the last tic); the frame driver
// calls these once per frame with the fraction of the current tic, and
// they write only the drawing fields (vertex drawing positions, seg
// drawing angles, side offsets), never what the simulation reads.
// Depends on: the world types, the polyobject list, the scroller list.
#pragma once

#include <cstdint>

#include "m_fixed.h"

// Moves every polyobject's drawn walls on by the part of its remaining
// move and turn that the time since the previous call covers. fraction is
// the part of the current tic already gone (0..65535), tic the game tic.
// A call on a later tic whose fraction did not wrap round moves nothing
// (the tic's move starts over at the next frame).
void P_InterpolatePolyobjs(fixed_t fraction, int32_t tic);

// Sets the drawn offsets of every scrolling wall to the offsets its
// scroller reached at the last tic plus fraction of the next tic's step,
// keeping the fine units of the step so that the slowest speed moves too.
void P_InterpolateScrollingWalls(fixed_t fraction);
