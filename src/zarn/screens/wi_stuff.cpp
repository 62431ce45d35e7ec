// The intermission. Stand-in: see wi_stuff.h.
// Depends on: the game flow, the lump directory, the 2D drawer.

#include "wi_stuff.h"

#include <initializer_list>

#include "deh_str.h"
#include "g_game.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

wminfo_t wminfo;

static constexpr int WI_SHOWTICS = 3 * 35;
static constexpr int WI_SKIPTICS = 35;

static wminfo_t *wbs;
static int wi_tics;

void WI_Start(wminfo_t *info)
{
    wbs = info;
    wi_tics = 0;
    // Totals of 0 become 1, so that percentages never divide by zero.
    for (int32_t *total : {&wbs->maxkills, &wbs->maxitems, &wbs->maxsecret})
    {
        if (*total == 0)
        {
            *total = 1;
        }
    }
}

void WI_Ticker()
{
    ++wi_tics;
    bool pressed = false;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && (players[i].cmd.buttons & (BT_ATTACK | BT_USE)) != 0 &&
            (players[i].cmd.buttons & BT_SPECIAL) == 0)
        {
            pressed = true;
        }
    }
    if (wi_tics >= WI_SHOWTICS || (pressed && wi_tics >= WI_SKIPTICS))
    {
        G_WorldDone();
    }
}

void WI_unloadData()
{
}

void WI_Drawer()
{
    const int lump = W_CheckNumForName(DEH_String("INTERPIC"));
    if (lump >= 0)
    {
        V_DrawPatchFullScreen(V_CachePatchNum(lump, PU_CACHE));
    }
}
