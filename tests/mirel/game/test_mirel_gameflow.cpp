// Mirel game flow: the title sequence's steps, the pause and save specials
// carried in commands (descriptions, refused live slots, a save put off
// until a frame took the preview), the consistency check and its first
// tics, players who leave, and the inventory bar timer.

#include <gtest/gtest.h>

#include <cstring>

#include "d_display.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_net.h"
#include "d_player.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "in_lude.h"
#include "mirel_fixture.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "sb_bar.h"
#include "test_args.h"

namespace
{

class MirelGameFlow : public ::testing::Test
{
  protected:
    ticcmd_t cmds[NET_MAXPLAYERS]{};
    int32_t ingame[NET_MAXPLAYERS]{};

    void SetUp() override
    {
        SetArgs({"test"});
        memset(players, 0, sizeof(players));
        memset(playeringame, 0, sizeof(playeringame));
        memset(consistancy, 0, sizeof(consistancy));
        playeringame[0] = ingame[0] = 1;
        consoleplayer = displayplayer = 0;
        maxplayers = 4;
        netgame = 0;
        demoplayback = demorecording = 0;
        MenuActive = 0;
        paused = 0;
        gameaction = ga_nothing;
        gamestate = GS_INTERMISSION;  // with no intermission running: no ticker
        intermission = 0;
        advancedemo = 0;
        gametic = 0;
        ticdup = 1;
        savedescription[0] = '\0';
        SavePreviewCache = {};
        sendsave = 0;
        inventory = 0;
        vid_banners = 0;  // no data loaded: no banner pictures
    }

    void TearDown() override
    {
        vid_banners = 1;
    }

    void Tic()
    {
        RunTic(cmds, ingame);
        ++gametic;
    }
};

TEST_F(MirelGameFlow, TitleSequenceWithoutDemos)
{
    // The title song is the only lump the title pages need here.
    TempDir dir;
    WadWriter wad;
    wad.Add("MIREL", MakeMusLump(std::string(1, '\x60')));
    LoadMirelWad(wad, dir.file("song.wad"));
    demo_internal = 0;
    demosequence = -1;
    struct step_t
    {
        int sequence;
        const char *page;
        int tics;
    };
    const step_t steps[] = {
        {0, "TITLE", 280}, {1, "TITLE", 210}, {2, "TITLE", 210}, {3, "CREDIT", 200},
        {4, "CREDIT", 200}, {5, "CREDIT", 200}, {6, "CREDIT", 200}, {0, "TITLE", 280},
    };
    for (const step_t &s : steps)
    {
        advancedemo = 1;
        pagetic = -1;
        RunTic(cmds, ingame);
        EXPECT_EQ(demosequence, s.sequence);
        EXPECT_STREQ(pagename, s.page);
        EXPECT_EQ(gamestate, GS_DEMOSCREEN);
        EXPECT_EQ(gameaction, ga_nothing);
        // The demo steps leave the page timer below 0: the next tic moves on.
        EXPECT_EQ(advancedemo, s.sequence == 2 || s.sequence == 4 || s.sequence == 6);
    }
    demo_internal = 1;
    demosequence = 1;
    advancedemo = 1;
    // The next step would play demo1; data without it moves on to the next
    // page at the following tic, with one warning naming the lump.
    testing::internal::CaptureStderr();
    RunTic(cmds, ingame);
    EXPECT_EQ(demosequence, 2);
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(advancedemo, 1);
    RunTic(cmds, ingame);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(demosequence, 3);
    EXPECT_STREQ(pagename, "CREDIT");
    EXPECT_EQ(gamestate, GS_DEMOSCREEN);
    EXPECT_NE(err.find("no lump DEMO1"), std::string::npos) << err;
}

TEST_F(MirelGameFlow, PauseSpecialTogglesTheSharedBit)
{
    cmds[0].buttons = 0x81;
    Tic();
    EXPECT_EQ(paused, 1);
    Tic();
    EXPECT_EQ(paused, 0);
    // The local bit stops the commands: the special is not seen.
    paused = 2;
    Tic();
    EXPECT_EQ(paused, 2);
}

TEST_F(MirelGameFlow, SaveSpecialDescriptionsAndSlots)
{
    cmds[0].buttons = 0x82 | (4 << 2);
    Tic();
    EXPECT_EQ(gameaction, ga_savegame);
    EXPECT_EQ(savegameslot, 4);
    EXPECT_STREQ(savedescription, "SAVE GAME");
    EXPECT_EQ(SavePreviewCache.capture, 1);

    // No frame took the preview yet: the save is put off and asked again.
    cmds[0].buttons = 0;
    Tic();
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(sendsave, 1);

    // A frame takes the preview before the save comes back: the save that
    // comes back asks for no new one, so it is written at the next tic even
    // where tics run two to a frame.
    SavePreviewCache.capture = 0;
    SavePreviewCache.valid = 1;
    sendsave = 0;
    cmds[0].buttons = 0x82 | (4 << 2);
    Tic();
    EXPECT_EQ(gameaction, ga_savegame);
    EXPECT_EQ(SavePreviewCache.capture, 0);
    EXPECT_EQ(SavePreviewCache.valid, 1);

    // A network peer's save without a description; the live and reborn
    // slots are never a target.
    netgame = 1;
    SavePreviewCache = {};
    savedescription[0] = '\0';
    gameaction = ga_nothing;
    for (int slot : {6, 7})
    {
        cmds[0].buttons = static_cast<uint8_t>(0x82 | (slot << 2));
        Tic();
        EXPECT_EQ(gameaction, ga_nothing) << slot;
    }
    cmds[0].buttons = 0x82;
    cmds[0].consistancy = 0;
    gametic = 0;
    RunTic(cmds, ingame);
    EXPECT_STREQ(savedescription, "NET GAME");
    EXPECT_EQ(savegameslot, 0);
}

TEST_F(MirelGameFlow, ConsistencyCheckFromTic129)
{
    netgame = 1;
    mobj_t body{};
    body.x = 0x12345678;
    players[0].mo = &body;
    // The first 128 tics only record.
    for (gametic = 0; gametic <= BACKUPTICS; ++gametic)
    {
        cmds[0].consistancy = 0x99;
        RunTic(cmds, ingame);
    }
    EXPECT_EQ(consistancy[0][5], 0x78);
    // Tics that are not multiples of ticdup are not checked.
    ticdup = 2;
    gametic = 131;
    RunTic(cmds, ingame);
    EXPECT_DEATH(
        {
            gametic = 132;
            RunTic(cmds, ingame);
        },
        "consistency failure \\(153 should be 120\\)");
    cmds[0].consistancy = 0x78;
    gametic = 132;
    RunTic(cmds, ingame);
}

TEST_F(MirelGameFlow, PlayerWhoLeavesIsAnnouncedOnce)
{
    playeringame[2] = 1;
    players[0].message_lock = 1;  // the announcement is written anyway
    Tic();
    EXPECT_EQ(playeringame[2], 0);
    EXPECT_STREQ(players[0].message, "PLAYER 3 LEFT THE GAME");
    EXPECT_EQ(players[0].message_tics, 139);  // 140, and this tic's countdown
    players[0].message[0] = '\0';
    Tic();
    EXPECT_STREQ(players[0].message, "");

    // Not during demo playback.
    playeringame[1] = 1;
    demoplayback = 1;
    Tic();
    EXPECT_EQ(playeringame[1], 1);
}

TEST_F(MirelGameFlow, InventoryBarClosesOnItsTimer)
{
    players[0].inventory[1] = {5, 2};
    inv_ptr = 1;
    inventory = 1;
    inventoryTics = 2;
    Tic();
    EXPECT_EQ(inventory, 1);
    Tic();
    EXPECT_EQ(inventory, 0);
    EXPECT_EQ(players[0].ready_artifact, 5);
}

}  // namespace
