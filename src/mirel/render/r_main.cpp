// Mirel renderer start-up and the renderer's settings.
// Depends on: the picture data (r_data), the colour tables (r_light,
// v_trans), the palette module (I_InitPALTransMaps), the start-up screen
// (progress notches), SDL (Escape during the progress), i_system (I_Quit).

#include "r_main.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "i_pal.h"
#include "i_system.h"
#include "r_data.h"
#include "r_light.h"
#include "st_start.h"
#include "v_trans.h"

int32_t xom_spectating;

int dp_screen_size = 10;
int dp_detail_level;
int dp_level_brightness;
int vid_fov = 90;
int vis_brightmaps;
int vis_translucency;
int vis_sprite_light;
int vis_sprite_shadows;
int vis_swirling_liquids;
int vis_linear_sky;
int vis_flip_corpses;

static void Dot()
{
    putchar('.');
    fflush(stdout);
}

// One of the 32 progress steps of the sprite loading. While the start-up
// picture is up the window's events are read and dropped, and Escape ends
// the program once they are all read.
static void ProgressStep()
{
    if (ST_ScreenExists())
    {
        bool quit = false;
        SDL_Event event;
        while (SDL_PollEvent(&event))
        {
            if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_ESCAPE)
            {
                quit = true;
            }
        }
        if (quit)
        {
            I_Quit();
        }
    }
    ST_RendererNotch();
    Dot();
}

// Steps taken so far of the 32 that walking the sprite lumps is worth.
static int progress_steps;

static void SpriteLumpStep(int lump_index, int lump_count)
{
    const int due = (lump_index + 1) * 32 / lump_count;
    while (progress_steps < due)
    {
        ++progress_steps;
        ProgressStep();
    }
}

void R_Init()
{
    R_InitFlats();
    Dot();
    R_InitTextures();
    progress_steps = 0;
    R_InitSpriteLumps(SpriteLumpStep);
    R_InitTrueColormaps("COLORMAP");
    V_InitColorTranslation();
    Dot();
    R_InitAdditiveTable();
    I_InitPALTransMaps();
    Dot();
    Dot();
    setsizeneeded = 1;
    setblocks = dp_screen_size;
    setdetail = dp_detail_level;
    Dot();
    R_InitLightTables();
    Dot();
    skyflatnum = R_FlatNumForName("F_SKY");
    Dot();
    R_InitTranslationTables();
    Dot();
    putchar(']');
    fflush(stdout);
}
