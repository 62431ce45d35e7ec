/*
 * Puts global game state back to fixed values and swaps the loaded WAD, so tests in one process do
 * not depend on their order. The two resets overlap but are not interchangeable: ResetPlayState
 * leaves the game mode and game state alone and ends with no player in the game, while
 * ResetGameSession sets both and puts player 0 in. Neither touches the lump directory, which
 * LoadTestWad replaces.
 */
#include "play_state.h"

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "d_zarnloop.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_setup.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_data.h"
#include "r_main.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

void ResetPlayState()
{
    gameskill = 2;
    gameepisode = 1;
    gamemap = 1;
    respawnmonsters = 0;
    fastparm = 0;
    nomonsters = 0;
    leveltime = 0;
    realleveltime = 0;
    gametic = 0;
    demostarttic = 0;
    totalkilled = 0;
    paused = 0;
    menuactive = 0;
    netgame = 0;
    demoplayback = 0;
    demorecording = 0;
    deathmatch = 0;
    xom_freeze = 0;
    xom_spectating = 0;
    havessg = 1;
    gameaction = ga_nothing;
    advancedemo = 0;
    secretexit = 0;
    levelTimer = 0;
    levelTimeCount = 0;
    phys_weapon_alignment = 0;
    compat_vertical_aiming = 0;
    bob_scale = FRACUNIT;
    always_run = 1;
    a11y_move_bob = 20;
    a11y_weapon_bob = 20;
    phys_breathing = 0;
    gp_death_use_action = 0;
    gp_revealed_secrets = 0;
    vis_brightmaps = 0;
    deh_bfg_cells_per_shot = 40;
    vid_fov = 90;
    fovdiff = 1.0f;
    savename[0] = '\0';
    // Equal head and tail mean an empty queue.
    iquehead = 0;
    iquetail = 0;
    consoleplayer = 0;
    displayplayer = 0;
    localview = localview_t{};
    M_ClearRandom();
    // Set after M_ClearRandom, so the seed is 1 whatever that call leaves in it.
    mk_rand_seed = 1;
    P_ClearBrainTargets();
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = 0;
        // A blank player has no map object, so a test must set up the players it wants after this
        // call.
        players[i] = player_t{};
    }
}

void ResetGameSession()
{
    gamemode = mode_retail;
    gamemission = mission_zarn;
    gameversion = version_zarn_1_9;
    gamevariant = variant_none;
    vexhold = false;
    gamestate = GS_DEMOSCREEN;
    gameaction = ga_nothing;
    advancedemo = 0;
    deathmatch = 0;
    netgame = 0;
    netdemo = 0;
    nomonsters = 0;
    fastparm = 0;
    respawnparm = 0;
    demoplayback = 0;
    demorecording = 0;
    singledemo = 0;
    menuactive = 0;
    paused = 0;
    consoleplayer = 0;
    displayplayer = 0;
    gametic = 0;
    ticdup = 1;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
    G_ClearInput();
}

bool LoadTestWad(const WadWriter &wad, const std::string &path)
{
    // The old files are let go before the write, since path may name the very WAD that is still
    // loaded.
    W_Shutdown();
    R_ShutdownData();
    wad.Write(path);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // The zone is started once and kept for later calls.
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    const bool added = W_AddFile(path.c_str()) != nullptr;
    // A file that cannot be added leaves the old data shut down and no new tables built; the
    // captured output is still released below. GoogleTest allows one capture of each stream at a
    // time, so callers must not be capturing already.
    if (added)
    {
        W_GenerateHashTable();
        R_InitData();
    }
    ::testing::internal::GetCapturedStdout();
    ::testing::internal::GetCapturedStderr();
    return added;
}
