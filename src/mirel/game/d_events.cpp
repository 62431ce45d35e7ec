// Mirel event dispatch: stand-in that offers events to the menus only.
// Depends on: the event ring, the menus.

#include "d_events.h"

#include "i_input.h"
#include "mn_menu.h"

void QX_ProcessEvents()
{
    event_t ev;
    while (I_PopEvent(&ev))
    {
        MN_Responder(&ev);
    }
}
