// The Mirel automap on the sample's first level, as pinned frames: the
// parchment map following the player, at full zoom, the revealed map with grid, clock
// and level name over a shaded view in overlay mode, rotated, and the
// minimap over a grey view. The frames were looked at when they were
// pinned (MIREL_RENDER_DUMP writes them out as pictures).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "am_draw.h"
#include "am_map.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_video.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mirel_world_fixture.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "p_world.h"
#include "r_geom.h"
#include "r_main.h"
#include "test_args.h"

namespace
{

TEST(MirelAutomapSample, PinnedFramesOfTheFirstLevel)
{
    TempDir dir;
    SetArgs({"test", "-nogui"});
    StartMirelWorld(MirelSample(), dir.file("sample.wad"));
    AM_Init();
    SetMirelScreen(2);
    test_frame_t frame;
    for (int i = 0; i < SCREENWIDTH; ++i)
    {
        flipscreenwidth[i] = i;
    }
    SetUpMirelLevel(1);
    gamestate = GS_LEVEL;
    // Every line seen once.
    for (int i = 0; i < numlines; ++i)
    {
        lines[i].flags |= ML_MAPPED;
    }
    viewx = players[0].mo->x;
    viewy = players[0].mo->y;
    viewangle = players[0].mo->angle;
    players[0].world_timer = 35 * 3725;  // 01 : 02 : 05
    widget_levelname = 0;
    widget_totaltime = 0;
    automap_smooth = 1;
    automap_thick = 0;
    automap_textured_bg = 1;
    automap_overlay = 0;
    automap_rotate = 0;
    frontu_cheating = 0;
    am_grid = 0;
    am_followplayer = 1;

    const struct
    {
        const char *name;
        int overlay, rotate, reveal, grid, mini, fullzoom;
        uint64_t hash;
    } cases[] = {
        {"automap_parchment", 0, 0, 0, 0, 0, 0, 0x231229c25e151c56ull},
        {"automap_parchment_fullzoom", 0, 0, 0, 0, 0, 1, 0x02428634900ba8d1ull},
        {"automap_overlay_revealed", 1, 1, 2, 1, 0, 0, 15578172269142163417ull},
        {"automap_minimap", 0, 0, 1, 0, 1, 0, 18015509180991478605ull},
    };
    for (const auto &c : cases)
    {
        std::fill(frame.pixels.begin(), frame.pixels.end(), 0xFF606060u);
        automap_overlay = c.overlay;
        automap_rotate = c.rotate;
        automap_shading = c.overlay ? 6 : 0;
        frontu_cheating = c.reveal;
        am_grid = c.grid;
        if (c.mini)
        {
            AM_Stop();
            automap_mini_shading = 7;
            automap_mini_size = 7;
            AM_MiniDrawer();
            automap_mini_size = 4;
        }
        else
        {
            AM_Start();
            if (c.fullzoom)
            {
                const event_t key = {ev_keydown, key_map_maxzoom, 0, 0, 0, 0};
                AM_Responder(&key);
            }
            AM_Drawer();
        }
        EXPECT_TRUE(DumpFrame(c.name, frame.pixels));
        EXPECT_EQ(FrameHash(frame.pixels), c.hash) << c.name << " 0x" << std::hex << FrameHash(frame.pixels);
    }
    AM_Stop();
    automap_overlay = 0;
    automap_rotate = 0;
    automap_shading = 0;
    frontu_cheating = 0;
    am_grid = 0;
    widget_levelname = 1;
    widget_totaltime = 1;
}

} // namespace
