// The toggle-key table (see d_toggle.h).
// Depends on: i_input (event_t).

#include "d_toggle.h"

bool D_KeyPressed(const event_t *ev, int key, int key2)
{
    return ev->type == ev_keydown && ev->data1 != 0 && (ev->data1 == key || ev->data1 == key2);
}

void D_RunToggleKeys(const toggle_key_t *rows, size_t count, const event_t *ev)
{
    for (size_t i = 0; i < count; ++i)
    {
        if (D_KeyPressed(ev, *rows[i].key, *rows[i].key2) && !rows[i].act())
        {
            return;
        }
    }
}
