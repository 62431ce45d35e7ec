// Mirel event dispatch: hands every queued input event to the menus first
// and then to the game (the tic loop's ProcessEvents). So far only the
// menus see events.
// Depends on: the event ring, the menus.
#pragma once

void QX_ProcessEvents();
