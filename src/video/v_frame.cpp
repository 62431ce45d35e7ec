// The frame being drawn (see v_frame.h).
// Depends on: nothing.

#include "v_frame.h"

#include <algorithm>
#include <atomic>
#include <vector>

// Marked on the main thread only: the display, the renderer's frame driver
// and the event handling they call all run there. The drawers of worker
// threads read it too (through the options), and the options' values taken
// at the frame's start, which the main thread wrote before it handed them
// any work.
static std::atomic<int> frame_marks{0};
// Every option object; constant-initialised, so objects of any file may
// link themselves in during static start-up.
static v_frame_option_t *first_option = nullptr;

static std::vector<void (*)()> &Waiting()
{
    static std::vector<void (*)()> waiting;
    return waiting;
}

bool V_DrawingFrame()
{
    return frame_marks.load(std::memory_order_relaxed) > 0;
}

v_frame_mark_t::v_frame_mark_t()
{
    if (frame_marks++ == 0)
    {
        for (v_frame_option_t *o = first_option; o != nullptr; o = o->next_)
        {
            o->began_ = *o->option_;
        }
    }
}

v_frame_mark_t::~v_frame_mark_t()
{
    if (--frame_marks > 0)
    {
        return;
    }
    // A rebuild run here may ask for another (outside the frame now, that
    // one is carried out at once).
    std::vector<void (*)()> waiting;
    waiting.swap(Waiting());
    for (void (*rebuild)() : waiting)
    {
        rebuild();
    }
}

bool V_WaitForFrameEnd(void (*rebuild)())
{
    if (!V_DrawingFrame())
    {
        return false;
    }
    std::vector<void (*)()> &waiting = Waiting();
    if (std::find(waiting.begin(), waiting.end(), rebuild) == waiting.end())
    {
        waiting.push_back(rebuild);
    }
    return true;
}

int V_WaitingRebuilds()
{
    return static_cast<int>(Waiting().size());
}

v_frame_option_t::v_frame_option_t(const int &option) : option_(&option), began_(option), next_(first_option)
{
    first_option = this;
}
