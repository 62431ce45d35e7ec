// The frame being drawn. The display marks the span of each frame from the
// end of its start-of-frame steps (the one-shot routine, the pending view
// size) to its presentation, and the renderer marks its own drawing of the
// view inside it. The network step runs inside that span (between the
// renderer's phases and after the menus), and with it the event responders
// and the menus: the phases still to run read the view tables the frame
// began with, so whatever would rebuild them there only asks, and the next
// frame's start carries the request out.
// Depends on: nothing.
#pragma once

// True while a frame is being drawn.
bool V_DrawingFrame();

// Marks a frame as being drawn for the mark's lifetime. Marks may nest (the
// renderer's inside the display's); the frame ends with the outermost.
class v_frame_mark_t
{
  public:
    v_frame_mark_t();
    ~v_frame_mark_t();
    v_frame_mark_t(const v_frame_mark_t &) = delete;
    v_frame_mark_t &operator=(const v_frame_mark_t &) = delete;
};
