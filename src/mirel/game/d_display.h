// Mirel frame display: draws one frame of the current game state and
// presents it. So far it shows the title picture and the menus' layer.
// Depends on: video, 2D drawing, the lump directory, the game state.
#pragma once

// ---- Configuration ----

extern int vid_screenwipe;  // wipe between game states
extern int vid_banners;     // a banner is shown before slow actions

// Draws and presents one frame.
void D_Display();
