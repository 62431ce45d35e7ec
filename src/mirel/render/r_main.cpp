// Mirel renderer start-up.
// Depends on: the lump directory (PLAYPAL), the palette module (pal_color).

#include "r_main.h"

#include "i_pal.h"
#include "i_system.h"
#include "w_wad.h"
#include "z_zone.h"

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

// The colours of palette 0 as frame-buffer pixels, unadjusted: enough for
// the frame display's pictures until the renderer's colour tables exist.
static void InitPaletteColours()
{
    const int lump = W_GetNumForName("PLAYPAL");
    if (W_LumpLength(lump) < 256 * 3)
    {
        I_Error("R_Init: PLAYPAL is shorter than one palette");
    }
    const auto *playpal = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_STATIC));
    for (int i = 0; i < 256; ++i)
    {
        pal_color[i] = 0xFF000000u | (uint32_t(playpal[i * 3]) << 16) |
                       (uint32_t(playpal[i * 3 + 1]) << 8) | playpal[i * 3 + 2];
    }
    W_ReleaseLumpNum(lump);
}

void R_Init()
{
    InitPaletteColours();
}
