// The status bar. Stand-in: see st_stuff.h.
// Depends on: the lump directory, the 2D drawer, patch strings.

#include "st_stuff.h"

#include "deh_str.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int st_fullscreen_layout = 0;
int st_colored_stbar = 0;
int st_negative_health = 0;
int st_blinking_keys = 0;

int32_t st_palette;

// The bar's picture; null when the data have none.
static patch_t *stbar;

void ST_Init()
{
    const int lump = W_CheckNumForName(DEH_String("STBAR"));
    stbar = lump < 0 ? nullptr : V_CachePatchNum(lump, PU_STATIC);
}

void ST_InitElementsBackground()
{
}

bool ST_Responder(const event_t *)
{
    return false;
}

void ST_Ticker()
{
}

void ST_DrawBackground()
{
    if (stbar != nullptr)
    {
        V_DrawPatch(0, 168, stbar);
    }
}

void ST_DrawElementsOriginal()
{
}

void ST_DrawElementsRemaster(int)
{
}

void ST_DrawElementsZarn64()
{
}
