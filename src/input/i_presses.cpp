// Fresh presses (see i_presses.h).
// Depends on: the event record.

#include "i_presses.h"

#include <cstring>

// The event handed out last and whether it was a repeat, so that a
// responder's question about the event it holds is answered for that
// event only (a copy made by code is not the ring's).
static event_t last_taken;
static bool last_taken_valid = false;
static bool last_taken_repeat = false;
// Mouse buttons held before the latest mouse event handed out, and after.
static int buttons_before = 0;
static int buttons_now = 0;
// The key whose press ended a message, 0 for none.
static int held_back_key = 0;

void I_ForgetPresses()
{
    last_taken_valid = false;
    last_taken_repeat = false;
    buttons_before = 0;
    buttons_now = 0;
    held_back_key = 0;
}

bool I_NoteTakenEvent(const event_t *ev, bool repeat)
{
    if (held_back_key != 0 && ev->data1 == held_back_key)
    {
        if (ev->type == ev_keyup)
        {
            held_back_key = 0;
        }
        else if (ev->type == ev_keydown && repeat)
        {
            return false;
        }
        else if (ev->type == ev_keydown)
        {
            // A press anew (its release was lost): it counts as any press.
            held_back_key = 0;
        }
    }
    last_taken = *ev;
    last_taken_valid = true;
    last_taken_repeat = repeat && ev->type == ev_keydown;
    if (ev->type == ev_mouse)
    {
        buttons_before = buttons_now;
        buttons_now = ev->data1;
    }
    return true;
}

static bool TakenLast(const event_t *ev)
{
    return last_taken_valid && memcmp(ev, &last_taken, sizeof(event_t)) == 0;
}

bool I_MessageSees(const event_t *ev, event_t *seen)
{
    *seen = *ev;
    if (!TakenLast(ev))
    {
        return true;
    }
    if (last_taken_repeat)
    {
        return false;
    }
    if (ev->type == ev_mouse)
    {
        seen->data1 = ev->data1 & ~buttons_before;
    }
    return true;
}

void I_HoldBackRepeats(int keycode)
{
    held_back_key = keycode;
}
