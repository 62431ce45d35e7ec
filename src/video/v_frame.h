// The frame being drawn. The display marks the span of each frame from the
// end of its start-of-frame steps (the one-shot routine, the pending view
// size) to its presentation, and the renderer marks its own drawing of the
// view inside it. The network step runs inside that span (between the
// renderer's phases and after the menus), and with it the event responders
// and the menus: the phases still to run read the tables and the options
// the frame began with. So whatever would rebuild those tables there only
// asks (the view size through its request flag, the light and colour
// tables through V_WaitForFrameEnd), and the options the drawers read are taken as the
// frame begins (v_frame_option_t).
// Depends on: nothing.
#pragma once

// True while a frame is being drawn.
bool V_DrawingFrame();

// Marks a frame as being drawn for the mark's lifetime. Marks may nest (the
// renderer's inside the display's); the frame begins with the outermost
// (which takes the frame's options) and ends with it (which carries out the
// rebuilds that waited).
class v_frame_mark_t
{
  public:
    v_frame_mark_t();
    ~v_frame_mark_t();
    v_frame_mark_t(const v_frame_mark_t &) = delete;
    v_frame_mark_t &operator=(const v_frame_mark_t &) = delete;
};

// A rebuild of what the frame draws with (light and colour tables, colour
// banks, the palette-mode table), called at the top of the rebuild itself:
// false outside a frame, and the caller rebuilds at once; true while a
// frame is drawn, and the caller returns, for `rebuild` runs as the frame
// ends instead. Asked for more than once in a frame it runs once; waiting
// rebuilds run in the order they were first asked for.
bool V_WaitForFrameEnd(void (*rebuild)());
// Rebuilds waiting for the frame's end.
int V_WaitingRebuilds();

// An option the drawers read (mirrored levels, brightmaps, translucency
// ...). Read through the object: while a frame is drawn it gives the value
// the option had as the frame began, so a key or an options row handled in
// the frame's network steps changes the next frame, never the rest of this
// one; outside a frame, the option's value now. Objects are made once, at
// static start-up, for the program's life.
class v_frame_option_t
{
  public:
    explicit v_frame_option_t(const int &option);
    int operator()() const
    {
        return V_DrawingFrame() ? began_ : *option_;
    }
    v_frame_option_t(const v_frame_option_t &) = delete;
    v_frame_option_t &operator=(const v_frame_option_t &) = delete;

  private:
    friend class v_frame_mark_t;
    const int *option_;
    int began_;
    v_frame_option_t *next_;
};
