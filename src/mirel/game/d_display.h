// Mirel frame display: draws one frame of the current game state in a
// fixed order (the view, border, automap, status display, widgets,
// crosshair, chat line, pause picture, messages, menus), takes the save
// preview when asked, applies the post effects, presents the frame and
// runs the crossfade wipe when the game state changed.
// Depends on: video, 2D drawing, the lump directory, the tic loop, the
// game state, the renderer, the screens, the menus, the widgets.
#pragma once

#include <cstdint>

#include "d_view.h"
#include "m_fixed.h"
#include "p_game.h"

// ---- Configuration ----

extern int vid_screenwipe;  // wipe between game states
extern int vid_banners;     // a banner is shown before slow actions

// ---- State ----

// wipegamestate (the game state drawn last; -1 forces a wipe at the next
// frame), which the level set-up resets: p_game.h, included above.

// Draws and presents one frame; nothing while nodrawers is set or before
// the frame buffer exists.
void D_Display();
// Whether this frame draws the game's overlays over the game picture: the
// widgets, the minimap, the crosshair, the pause sign, the chat line and
// the player message. They all give way while a menu page, prompt or help
// page is up, so that nothing of them runs into the page; the picture
// under it (the view, the status bar or full-screen status display, the
// automap when it is up, the intermission, the finale, the title page)
// stays. Only a message the menus post as their answer stays on the
// message line (ct_answer.h).
bool D_GameOverlaysShown();
// Whether this frame draws the player message line: with the overlays,
// or over a page when it holds the menus' answer (not over the pages
// whose heading takes the line: the main and class pages, the load and
// save pages). A line that is not shown keeps its time
// (the game's tic runs its countdown only while it shows), so a message
// that comes while a page is up is read in full once the page closes.
bool D_MessageLineShown();
