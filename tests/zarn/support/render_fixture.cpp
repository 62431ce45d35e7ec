/*
 * Prepares and releases the global state that drawing depends on: screen size, view settings,
 * loaded data and frame pointers. The functions are independent steps, and none of them creates a
 * frame buffer, so the caller supplies and owns the pixels.
 */
#include "render_fixture.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "am_map.h"
#include "d_loop.h"
#include "d_settings.h"
#include "g_game.h"
#include "i_pal.h"
#include "m_workers.h"
#include "p_setup.h"
#include "r_data.h"
#include "r_main.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

void SetScreenSize(int r, bool wide)
{
    vid_resolution = r;
    vid_widescreen = wide ? 3 : 0;
    vid_aspect_ratio_correct = 1;
    NONWIDEWIDTH = 320 * r;
    SCREENHEIGHT = 200 * r;
    SCREENWIDTH = I_ScreenWidthFor(0, 0);
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    // The extra width on one side in unscaled pixels. At r = 2, a width of 852 gives (852 - 640) /
    // 2 / 2 = 53.
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
}

void UnloadRenderData()
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    W_Shutdown();
    R_ShutdownData();
}

void ResetViewSettings()
{
    vid_truecolor = 0;
    singletics = 1;
    vid_uncapped_fps = 0;
    automapactive = 0;
    xom_spectating = 0;
    vid_fov = 90;
    dp_screen_size = 11;
    gp_flip_levels = 0;
    dp_level_brightness = 0;
    gametic = 10;
    // Equal old and new clocks mean that no level time has passed since the last tic.
    leveltime = realleveltime = oldleveltime = 10;
    // Everything drawn on the calling thread: death tests fork, and a child
    // forked while helper threads exist can hang on a lock one of them held.
    vid_render_threads = 1;
}

// Frees only the background; the frame's pixels stay with their owner. The null check and reset
// make a repeated call harmless.
void ReleaseFrame()
{
    if (background_buffer != nullptr)
    {
        Z_Free(background_buffer);
        background_buffer = nullptr;
    }
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
}

void AddBorderPictures(WadWriter &wad)
{
    const char *borders[] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r", "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
    for (int i = 0; i < 8; ++i)
    {
        wad.Add(borders[i], MakeSolidPatch(8, 8, static_cast<uint8_t>(200 + i)));
    }
}
