// The status bar. Stand-in: see st_stuff.h.
// Depends on: the lump directory, the 2D drawer, patch strings.

#include "st_stuff.h"

#include "d_player.h"
#include "deh_str.h"
#include "g_game.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int st_fullscreen_layout = 0;
int st_colored_stbar = 0;
int st_negative_health = 0;
int st_blinking_keys = 0;

int32_t st_palette;

// Redraw the whole bar on the next frame.
int32_t st_fullupdate;

// Skull keys spawned on this level, per key colour (3 for a skull).
int32_t st_keyorskull[3];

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

// The on-screen widgets read their counters from MKWidget, filled here
// once per tic from the player whose view is shown.
static void ST_UpdateWidgetCounters()
{
    const player_t *plyr = &players[displayplayer];
    if (plyr->mobj != nullptr)
    {
        MKWidget.x = plyr->mobj->x >> 16;
        MKWidget.y = plyr->mobj->y >> 16;
        MKWidget.ang = static_cast<int32_t>(plyr->mobj->angle / 11930464u);
    }
    MKWidget.kills = totalkilled;
    MKWidget.totalkills = totalkills;
    MKWidget.items = plyr->item_count;
    MKWidget.totalitems = totalitems;
    MKWidget.secrets = plyr->secret_count;
    MKWidget.totalsecrets = totalsecret;
    if (deathmatch)
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (!playeringame[i])
            {
                continue;
            }
            // Frags against the others minus the player's own deaths by
            // his hand, summed without signed overflow.
            uint32_t sum = 0;
            for (int j = 0; j < MAXPLAYERS; ++j)
            {
                if (j != i)
                {
                    sum += static_cast<uint32_t>(players[i].frags[j]);
                }
            }
            sum -= static_cast<uint32_t>(players[i].frags[i]);
            MKWidget.frags[i] = static_cast<int32_t>(sum);
        }
    }
}

// Status-bar restart for a new player view: nothing to reset until the bar
// keeps its own state.
void ST_Start()
{
}

void ST_Ticker()
{
    ST_UpdateWidgetCounters();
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
