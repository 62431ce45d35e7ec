// One-time start-up of the play simulation: the tables it and the renderer
// use for the whole run.
#pragma once

// Switch pairs, an empty switch-reset list, surface animations, the
// renderer's -1 clip row and the sprite definitions. Runs once, after the
// WAD files and the texture, flat and sprite lump tables are set up.
void P_Init();
