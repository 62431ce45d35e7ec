// The automap. Stand-in: see am_map.h.
// Depends on: nothing.

#include "am_map.h"

int automap_scheme = 0;
int automap_smooth = 0;
int automap_thick = 0;
int automap_square = 0;
int automap_secrets = 0;
int automap_blink = 0;
int automap_rotate = 0;
int automap_overlay = 0;
int automap_shading = 0;
int automap_mouse_pan = 0;
int automap_mini = 0;
int automap_mini_size = 4;
int automap_mini_thick = 0;
int automap_mini_shading = 7;
int automap_mini_zoom = 0;

int32_t automapactive;
int32_t am_followplayer = 1;
int32_t markpointnum;

void AM_Init()
{
}

void AM_LevelInit(int)
{
}

void AM_initVariables()
{
    // The stand-in never shows the map.
    automapactive = 0;
}

void AM_CloseMap()
{
    automapactive = 0;
}

void AM_SetMapCenter(fixed_t, fixed_t)
{
}

void AM_Ticker()
{
}

bool AM_Responder(const event_t *)
{
    return false;
}

void AM_Drawer()
{
}

void AM_LevelNameDrawer()
{
}
