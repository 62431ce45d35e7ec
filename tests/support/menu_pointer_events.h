// SDL events for the menu pointer tests of either engine: events pushed
// into SDL's queue, pumped into the event ring by the real pump and offered
// one by one to the engine's menus the way the game's dispatcher does.
// Depends on: the input pump and the video state it reads.
#pragma once

#include <SDL.h>

#include "i_input.h"

class MenuPointerEvents
{
  public:
    // Hands one event to the engine's menus (ready to take pointer events
    // at once).
    using offer_t = void (*)(const event_t *ev);

    explicit MenuPointerEvents(offer_t offer) : offer_(offer) {}

    // Starts SDL's events with an empty queue and ring, a focused window
    // taking the mouse, and positions unscaled (window pixels are frame
    // pixels). Call through ASSERT_NO_FATAL_FAILURE.
    void Open();
    // Puts back what Open changed and stops SDL.
    void Close();

    // Pumps SDL's queue and offers every posted event to the menus.
    void Pump() const;
    // A key pressed and released.
    void PressKey(SDL_Scancode code) const;
    // One pointer motion; the game's relative motion for it follows, as
    // the pump posts it once SDL's queue is empty.
    void MoveTo(int x, int y) const;
    void Wheel(int y) const;
    // The left button pressed and released, each pumped on its own.
    void Click() const;

  private:
    offer_t offer_;
    int saved_aspect_ = 0;
};
