// The toggle keys both engines' event dispatchers run: a table of rows,
// each two bindable key variables and the action the keys start, run in
// table order; and the key test of a bound pair.
// Depends on: the input record (i_input.h).
#pragma once

#include <cstddef>

#include "i_input.h"

struct toggle_key_t
{
    const int *key;
    const int *key2;
    bool (*act)();  // false: refused, which ends the event
};

// True when ev is a key-down of key or key2; key code 0 (unbound) never
// matches.
bool D_KeyPressed(const event_t *ev, int key, int key2);

// Runs the action of every row whose keys ev presses, in table order,
// until one refuses.
void D_RunToggleKeys(const toggle_key_t *rows, size_t count, const event_t *ev);

template <size_t N>
void D_RunToggleKeys(const toggle_key_t (&rows)[N], const event_t *ev)
{
    D_RunToggleKeys(rows, N, ev);
}
