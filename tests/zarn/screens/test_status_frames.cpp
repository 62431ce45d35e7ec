// The status bar and the full-screen layouts drawn with the sample IWAD's
// own pictures on its first map, at screen sizes 10 to 14, in 4:3 and
// wide screen: each frame's hash is compared with the one recorded after
// looking at it. The view itself is left black so that only this drawing
// decides the hash.
//
// STATUS_TEST_DUMP=<dir> writes every frame as <dir>/<name>.png, with the
// player's view rendered under it, to look at.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "g_game.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_random.h"
#include "mk_widgets.h"
#include "p_attack.h"
#include "info.h"
#include "p_init.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_setup.h"
#include "r_segs.h"
#include "p_tick.h"
#include "play_state.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_sky.h"
#include "render_fixture.h"
#include "st_draw.h"
#include "st_stuff.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

uint64_t Fnv1a(const std::vector<pixel_t> &frame)
{
    uint64_t hash = 1469598103934665603ull;
    for (pixel_t p : frame)
    {
        for (int i = 0; i < 4; ++i)
        {
            hash ^= (p >> (8 * i)) & 0xFFu;
            hash *= 1099511628211ull;
        }
    }
    return hash;
}

struct frame_case_t
{
    const char *name;
    int size;
    bool wide;
    int layout;
    int coloured;
    uint64_t hash;
};

// Recorded after looking at the dumped pictures.
const frame_case_t kFrames[] = {
    {"bar_4x3", 10, false, 0, 0, 0x9f0611007e8c1581ull},
    {"bar_wide", 10, true, 0, 1, 0x332752d1ced3fb72ull},
    {"original_11", 11, false, 0, 0, 0x8e0b8ef949ef55beull},
    {"original_12_wide", 12, true, 0, 1, 0xca8a41bb00a2dd75ull},
    {"original_13_wide", 13, true, 0, 0, 0xfb271797df231cbeull},
    {"original_14_wide", 14, true, 0, 0, 0x8f4311b0a825fd32ull},
    {"remaster_11", 11, false, 1, 1, 0xb895738a5b69fedeull},
    {"remaster_13_wide", 13, true, 1, 0, 0xf35c8fae263c56c1ull},
    {"remaster_14_wide", 14, true, 1, 1, 0xef5b1a5adadae1a5ull},
    {"z64_11", 11, false, 2, 0, 0x3dcaa7c64e15b712ull},
    {"z64_13_wide", 13, true, 2, 1, 0xbf8c55a7cf638b0eull},
    {"z64_14_wide", 14, true, 2, 0, 0x965974dd463d6fd9ull},
};

// The sample IWAD's first map with the player in it, the status bar and
// the HUD font loaded; a health and inventory that fill every element.
void LoadSampleLevel()
{
    SetArgs({"test_status_frames", "-nogui"});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    UnloadRenderData();
    ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
    W_GenerateHashTable();
    R_InitData();
    P_Init();
    ResetPlayState();
    ResetViewSettings();
    vid_truecolor = 0;
    R_InitColormaps();
    R_InitLightTables();
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gameversion = version_zarn_1_9;
    playeringame[0] = 1;
    skyflatnum = R_FlatNumForName("F_SKY1");
    skytexture = R_TextureNumForName("SKY1");
    skytexturemid = 100 * FRACUNIT;
    CT_Init();
    ST_Init();
    ST_ForgetFace();  // what an earlier test's game left
    P_SetupLevel(1, 1);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    player_t &p = players[0];
    ASSERT_NE(p.mobj, nullptr);
    p.view_z = p.mobj->z + 41 * FRACUNIT;

    // Something in every element: two digits of ammunition, three of
    // health, armour, two keys, some weapons, a pain level.
    p.health = p.mobj->health = 57;
    p.armor_points = 120;
    p.armor_type = 2;
    p.ready_weapon = wp_shotgun;
    p.weapons_owned[wp_shotgun] = 1;
    p.weapons_owned[wp_plasma] = 1;
    p.ammo[am_shell] = 24;
    p.ammo[am_cell] = 140;
    p.cards[IT_BLUECARD] = 1;
    p.cards[IT_REDSKULL] = 1;
    for (int a = 0; a < NUMAMMO; ++a)
    {
        p.max_ammo[a] = maxammo[a];
    }
    M_ClearRandom();
    for (int tic = 0; tic < 20; ++tic)
    {
        ST_Ticker();
    }
}

void UnloadSampleLevel()
{
    st_fullscreen_layout = 0;
    st_colored_stbar = 0;
    ReleaseFrame();
    R_ShutdownSegs();
    skytexture = -1;
}

TEST(StatusFrames, SampleIwadFramesMatchTheirRecordedHashes)
{
    LoadSampleLevel();
    player_t &p = players[0];

    const char *dump = getenv("STATUS_TEST_DUMP");
    for (const frame_case_t &c : kFrames)
    {
        SCOPED_TRACE(c.name);
        SetScreenSize(1, c.wide);
        V_Init();
        std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA), pal_color[0]);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(c.size, 0);
        R_ExecuteSetViewSize();
        ST_InitElementsBackground();
        dp_screen_size = c.size;
        st_fullscreen_layout = c.layout;
        st_colored_stbar = c.coloured;
        ++gametic;
        ST_DrawStatusBar();
        const uint64_t hash = Fnv1a(frame);
        EXPECT_EQ(hash, c.hash) << "0x" << std::hex << hash;

        if (dump != nullptr)
        {
            std::fill(frame.begin(), frame.end(), pal_color[0]);
            R_FillBackScreen();
            R_RenderPlayerView(&p);
            st_fullupdate = 1;
            ++gametic;
            ST_DrawStatusBar();
            EXPECT_TRUE(DumpFramePNG("STATUS_TEST_DUMP", c.name, frame));
        }
    }
    UnloadSampleLevel();
}

// The frame display puts the crosshair in the colour its setting asks for,
// the status bar under the view, the typed chat line and the message line.
TEST(StatusFrames, TheFrameDisplayDrawsCrosshairBarChatAndMessages)
{
    LoadSampleLevel();
    SetScreenSize(1, false);
    V_Init();
    std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA));
    I_VideoBuffer = frame.data();
    dest_screen = I_VideoBuffer;
    R_SetViewSize(10, 0);
    R_ExecuteSetViewSize();
    ST_InitElementsBackground();
    gamestate = GS_LEVEL;
    wipegamestate = GS_LEVEL;
    vid_screenwipe = 0;
    widget_enable = 0;
    dp_screen_size = 10;
    xhair_draw = 1;  // the cross: its top arm at (160, 81) with the bar
    players[0].message = "A";
    players[0].message_tics = 10;
    mobj_t *const target = players[0].mobj;

    const struct
    {
        int setting;
        int health;
        bool aiming;
        int range;  // -1: the picture's own colour
    } cases[] = {
        {0, 100, true, CR_RED},   {1, 100, false, CR_GREEN},   {1, 50, false, CR_YELLOW},
        {1, 33, false, CR_RED},   {2, 100, true, CR_BLUE2},    {2, 100, false, CR_RED},
        {3, 100, true, CR_BLUE2}, {3, 20, false, CR_RED},      {7, 100, false, -1},
    };
    for (const auto &c : cases)
    {
        xhair_color = c.setting;
        players[0].health = c.health;
        linetarget = c.aiming ? target : nullptr;
        ++gametic;
        D_Display();
        const uint8_t index = 176;  // the crosshair pictures' colour
        const pixel_t expect = pal_color[c.range < 0 ? index : V_Cr(c.range)[index]];
        EXPECT_EQ(frame[static_cast<size_t>(160) * SCREENHEIGHT + 81], expect)
            << "setting " << c.setting << " health " << c.health;
    }
    linetarget = nullptr;

    // The bar's background under the view, the message line at the top,
    // and the chat line below it while typing in a network game.
    auto lit = [&frame](int x0, int y0, int x1, int y1) {
        int count = 0;
        for (int x = x0; x < x1; ++x)
        {
            for (int y = y0; y < y1; ++y)
            {
                count += frame[static_cast<size_t>(x) * SCREENHEIGHT + y] != pal_color[0];
            }
        }
        return count;
    };
    EXPECT_GT(lit(0, 168, 320, 200), 320 * 20) << "the bar";
    netgame = 1;
    chatmodeon = 1;
    std::fill(frame.begin(), frame.end(), pal_color[0]);
    V_MarkWritten(V_EVERY_ROW);
    ++gametic;
    D_Display();
    EXPECT_GT(lit(0, 0, 8, 8), 0) << "the message";
    EXPECT_GT(lit(0, 10, 8, 18), 0) << "the chat cursor";
    netgame = 0;
    chatmodeon = 0;
    xhair_draw = 0;
    players[0].message = nullptr;
    UnloadSampleLevel();
}

}  // namespace
