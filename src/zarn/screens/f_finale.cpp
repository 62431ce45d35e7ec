// The finale. Stand-in: see f_finale.h.
// Depends on: the game flow, the automap, the identified game, the 2D
// drawer.

#include "f_finale.h"

#include "am_map.h"
#include "d_iwad.h"
#include "g_game.h"
#include "i_video.h"
#include "v_video.h"

static constexpr int FINALE_TICS = 5 * 35;

static int finale_tics;

void F_StartFinale()
{
    gameaction = ga_nothing;
    gamestate = GS_FINALE;
    AM_CloseMap();
    finale_tics = 0;
}

void F_Ticker()
{
    ++finale_tics;
    if (gamemode == mode_commercial && finale_tics == FINALE_TICS)
    {
        gameaction = ga_worlddone;
    }
}

void F_Drawer()
{
    V_DrawFilledBox(0, 0, SCREENWIDTH, SCREENHEIGHT, V_MakeColor(0, 0, 0));
}

bool F_Responder(const event_t *)
{
    return false;
}
