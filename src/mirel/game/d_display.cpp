// Mirel frame display: until the renderer and screens exist it shows the
// title picture (when the data has one as a picture lump) under the menus.
// Depends on: video, 2D drawing, the lump directory, the menus.

#include "d_display.h"

#include "i_video.h"
#include "mn_menu.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

int vid_screenwipe = 0;
int vid_banners = 1;

void D_Display()
{
    if (!initialized || I_VideoBuffer == nullptr)
    {
        return;
    }
    const int title = W_CheckNumForName("TITLE");
    if (title >= 0 && V_ValidatePatch(W_CacheLumpNum(title, PU_CACHE),
                                      static_cast<size_t>(W_LumpLength(title))))
    {
        V_DrawPatchFullScreen(V_CachePatchNum(title, PU_CACHE));
    }
    MN_Drawer();
    if (!noblit)
    {
        I_FinishUpdate();
    }
}
