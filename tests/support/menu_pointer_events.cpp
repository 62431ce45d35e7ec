// SDL events pushed through the real pump to an engine's menus.

#include "menu_pointer_events.h"

#include <gtest/gtest.h>

#include "i_video.h"

namespace
{

// SDL_PushEvent returns 1 when the event is queued, 0 when a filter drops it and a negative value
// on error, so the last two both fail here. The ASSERT leaves just this helper: the calling method
// goes on to pump.
void Push(SDL_Event ev)
{
    ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
}

}  // namespace

void MenuPointerEvents::Open()
{
    ASSERT_EQ(SDL_Init(SDL_INIT_EVENTS), 0) << SDL_GetError();
    // Starting SDL can queue events of its own; they are dropped so that the first pump sees just
    // what a test pushed.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    saved_aspect_ = vid_aspect_ratio_correct;
    vid_aspect_ratio_correct = 2;
    initialized = 1;
    window_focused = 1;
    usemouse = 1;
    nomouse = 0;
    mouse_button_state = 0;
    // Equal indices mean an empty ring, so events left over from an earlier test are not offered.
    eventhead = eventtail = 0;
}

void MenuPointerEvents::Close()
{
    initialized = 0;
    vid_aspect_ratio_correct = saved_aspect_;
    SDL_Quit();
}

void MenuPointerEvents::Pump() const
{
    I_PumpEvents();
    event_t ev;
    while (I_PopEvent(&ev))
        offer_(&ev);
}

void MenuPointerEvents::PressKey(SDL_Scancode code) const
{
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.state = SDL_PRESSED;
    ev.key.keysym.scancode = code;
    Push(ev);
    // The struct is reused, so the release carries the same scancode as the press.
    ev.type = SDL_KEYUP;
    ev.key.state = SDL_RELEASED;
    Push(ev);
    Pump();
}

void MenuPointerEvents::MoveTo(int x, int y) const
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEMOTION;
    ev.motion.x = x;
    ev.motion.y = y;
    Push(ev);
    Pump();
    const event_t relative = {ev_mouse, 0, 4, -4, 0, 0};
    offer_(&relative);
}

void MenuPointerEvents::Wheel(int y) const
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.y = y;
    Push(ev);
    Pump();
}

void MenuPointerEvents::Click() const
{
    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.button = SDL_BUTTON_LEFT;
    ev.button.state = SDL_PRESSED;
    Push(ev);
    Pump();
    ev.type = SDL_MOUSEBUTTONUP;
    ev.button.state = SDL_RELEASED;
    Push(ev);
    Pump();
}
