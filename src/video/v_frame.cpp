// The frame being drawn (see v_frame.h).
// Depends on: nothing.

#include "v_frame.h"

// Main thread only: the display, the renderer's frame driver and the event
// handling they call all run there.
static int frame_marks;

bool V_DrawingFrame()
{
    return frame_marks > 0;
}

v_frame_mark_t::v_frame_mark_t()
{
    ++frame_marks;
}

v_frame_mark_t::~v_frame_mark_t()
{
    --frame_marks;
}
