// The Mirel automap: stand-in until the automap is built.
// Depends on: nothing yet.

#include "am_map.h"

#include "am_draw.h"

int automapactive;
int am_followplayer = 1;
angle_t mapangle;
static int stopped = 1;

int automap_smooth = 1;
int automap_thick;
int automap_square;
int automap_textured_bg = 1;
int automap_scroll_bg = 1;
int automap_rotate;
int automap_overlay;
int automap_shading;
int automap_mouse_pan;
int automap_mini;
int automap_mini_size = 4;
int automap_mini_thick;
int automap_mini_shading = 7;
int automap_mini_zoom;

void AM_Init()
{
}

void AM_Stop()
{
    automapactive = 0;
    stopped = 1;
}
