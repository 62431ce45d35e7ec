// Game flow: requested actions run at the start of the next tic, new games
// check their skill, episode and map and apply the rule switches, players
// are placed with the body queue and the teleport fog of the classic
// machines, the tic function handles departures and the title sequence,
// save and pause specials travel through the commands, the game speed
// steps, and the whole program starts the named level ("-warp" and
// friends) and shows its frame in a real window.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ct_chat.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_main.h"
#include "d_refused.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "deh_str.h"
#include "f_finale.h"
#include "f_local.h"
#include "g_complete.h"
#include "frame_on_screen.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_shot.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "m_random.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "play_state.h"
#include "process.h"
#include "r_data.h"
#include "test_args.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "xvfb.h"
#include "z_zone.h"

namespace
{

// ---- Fixture data ----

// Palette and colour maps, flats, one wall patch and the textures NOTEX, WALL and the skies (SKY3
// is 200 rows tall, the others 128); no sprites.
void AddResources(WadWriter &wad)
{
    wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    AddLevelPictures(wad, {{"NOTEX", 64, 64},
                           {"WALL", 64, 128},
                           {"SKY1", 64, 128},
                           {"SKY2", 64, 128},
                           {"SKY3", 64, 200},
                           {"SKY4", 64, 128}});
}

// A room with the player 1 start, a second start and, unless asked not
// to, one monster (editor number 3004).
wad_map_t Room(bool monster = true)
{
    wad_map_t map = MakeSquareRoom(512);
    map.things.push_back({64, 64, 0, 2, 7});
    if (monster)
    {
        map.things.push_back({400, 400, 0, 3004, 7});
    }
    return map;
}

const char *const map_markers[] = {"E1M1", "E1M2", "E1M9", "E2M1", "E3M1", "E4M1",
                                   "E5M1", "E6M1", "MAP01", "MAP13", "MAP21"};

int CountMonsters()
{
    int count = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker &&
            (reinterpret_cast<mobj_t *>(t)->flags & MF_COUNTKILL) != 0)
        {
            ++count;
        }
    }
    return count;
}

// The newest teleport fog in the thinker list.
const mobj_t *LastFog()
{
    const mobj_t *found = nullptr;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == MT_TFOG)
        {
            found = reinterpret_cast<mobj_t *>(t);
        }
    }
    return found;
}

void ResetGame()
{
    ResetGameSession();
    kovas2 = false;
    precache = 0;
    pagetic = 1000;
    ultimatemsg = 0;
    msg_show = 1;
    mouse_look = 0;
    compat_pistol_start = 0;
    saveg_preview_cache = saveg_preview_t{};
    savedescription[0] = '\0';
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        turbodetected[i] = 0;
    }
}

class GameFlowTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        ResetGame();
        memset(cmds, 0, sizeof(cmds));
        for (int i = 0; i < NET_MAXPLAYERS; ++i)
        {
            ingame[i] = i == 0;
        }
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
        ResetGame();
    }

    // A fresh lump directory with the resources and every map of
    // map_markers.
    void LoadWad()
    {
        WadWriter wad(true);
        AddResources(wad);
        for (const char *marker : map_markers)
        {
            AddMap(wad, marker, Room(strcmp(marker, "E1M2") != 0));
        }
        ASSERT_TRUE(LoadTestWad(wad, dir.file("game.wad")));
    }

    // Runs one tic through the tic function; what the level set-up
    // printed lands in out.
    void Tic()
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        RunTic(cmds, ingame);
        ++gametic;
        out = ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
    }

    void NewGame(int skill, int episode, int map)
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        G_InitNew(skill, episode, map);
        out = ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
    }

    TempDir dir;
    ticcmd_t cmds[NET_MAXPLAYERS];
    int32_t ingame[NET_MAXPLAYERS];
    std::string out;
};

// ---- Actions and new games ----

TEST_F(GameFlowTest, RequestedNewGameStartsAtTheNextTic)
{
    LoadWad();
    G_DeferedInitNew(3, 1, 2);
    EXPECT_EQ(gameaction, ga_newgame);
    EXPECT_EQ(gamestate, GS_DEMOSCREEN);  // nothing happens before the tic

    Tic();
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(gamestate, GS_LEVEL);
    EXPECT_EQ(gameskill, 3);
    EXPECT_STREQ(mapmarkername, "E1M2");
    EXPECT_EQ(out.rfind("P_SetupLevel: E1M2", 0), 0u) << out;
    ASSERT_NE(players[0].mobj, nullptr);
    // The action ran before the world's tic, so the new level has run one.
    EXPECT_EQ(leveltime, 1);

    // A reborn player outside a network game restarts the level next tic.
    Tic();
    EXPECT_EQ(leveltime, 2);
    players[0].player_state = PST_REBORN;
    Tic();
    EXPECT_EQ(out.rfind("P_SetupLevel: E1M2", 0), 0u) << out;
    EXPECT_EQ(leveltime, 1);
    EXPECT_EQ(players[0].player_state, PST_LIVE);
}

TEST_F(GameFlowTest, NewGameChecksSkillEpisodeAndMap)
{
    LoadWad();
    struct new_game_case_t
    {
        gameversion_t version;
        gamemode_t mode;
        int skill, episode, map;
        int want_skill, want_episode, want_map;
        const char *marker;
    };
    const new_game_case_t cases[] = {
        {version_zarn_1_9, mode_retail, 5, 1, 1, 4, 1, 1, "E1M1"},
        {version_zarn_1_9, mode_retail, -1, 1, 1, 0, 1, 1, "E1M1"},  // "-skill 0"
        {version_zarn_1_9, mode_retail, 2, 0, 1, 2, 1, 1, "E1M1"},
        {version_zarn_1_9, mode_retail, 2, 5, 1, 2, 3, 1, "E3M1"},
        {version_zarn_1_9, mode_retail, 2, 1, 0, 2, 1, 1, "E1M1"},
        {version_zarn_1_9, mode_retail, 2, 1, 10, 2, 1, 9, "E1M9"},
        {version_sovrane, mode_retail, 2, 5, 1, 2, 5, 1, "E5M1"},
        {version_sovrane, mode_retail, 2, 0, 1, 2, 4, 1, "E4M1"},
        {version_frux, mode_retail, 2, 6, 1, 2, 6, 1, "E6M1"},
        {version_zarn_1_9, mode_shareware, 2, 3, 1, 2, 1, 1, "E1M1"},
        {version_zarn_1_9, mode_commercial, 2, 1, 13, 2, 1, 13, "MAP13"},
    };
    for (const new_game_case_t &c : cases)
    {
        gameversion = c.version;
        gamemode = c.mode;
        NewGame(c.skill, c.episode, c.map);
        SCOPED_TRACE(::testing::Message() << "skill " << c.skill << " episode " << c.episode
                                          << " map " << c.map);
        EXPECT_EQ(gameskill, c.want_skill);
        EXPECT_EQ(gameepisode, c.want_episode);
        EXPECT_EQ(gamemap, c.want_map);
        EXPECT_STREQ(mapmarkername, c.marker);
        EXPECT_EQ(gamestate, GS_LEVEL);
        EXPECT_EQ(usergame, 1);
    }
}

TEST_F(GameFlowTest, RuleSwitchesApplyToTheNewGame)
{
    LoadWad();
    P_SetFastMonsters(false);
    const int32_t run_tics = states[S_SARG_RUN1].tics;
    const int32_t missile_speed = mobjinfo[MT_TROOPSHOT].speed;

    SetArgs({"test", "-nogui", "-fast", "-respawn", "-nomonsters"});
    G_DeferedInitNew(2, 1, 1);
    Tic();
    EXPECT_NE(nomonsters, 0);
    EXPECT_EQ(respawnmonsters, 1);
    EXPECT_EQ(states[S_SARG_RUN1].tics, run_tics / 2);
    EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, 20 * FRACUNIT);
    EXPECT_EQ(CountMonsters(), 0);

    // Without the switches everything goes back, also after the hardest skill.
    SetArgs({"test", "-nogui"});
    G_DeferedInitNew(4, 1, 1);
    Tic();
    EXPECT_EQ(respawnmonsters, 1);
    EXPECT_EQ(states[S_SARG_RUN1].tics, run_tics / 2);
    G_DeferedInitNew(2, 1, 1);
    Tic();
    EXPECT_EQ(nomonsters, 0);
    EXPECT_EQ(respawnmonsters, 0);
    EXPECT_EQ(states[S_SARG_RUN1].tics, run_tics);
    EXPECT_EQ(mobjinfo[MT_TROOPSHOT].speed, missile_speed);
    EXPECT_EQ(CountMonsters(), 1);
}

TEST_F(GameFlowTest, SkyFollowsEpisodeMapAndMouseLook)
{
    LoadWad();
    struct sky_case_t
    {
        gamemode_t mode;
        int episode, map, look;
        const char *sky;
        fixed_t mid;
    };
    const sky_case_t cases[] = {
        {mode_retail, 1, 1, 0, "SKY1", 100 * FRACUNIT},
        {mode_retail, 1, 1, 1, "SKY1", -28 * FRACUNIT},
        {mode_retail, 2, 1, 0, "SKY2", 100 * FRACUNIT},
        {mode_retail, 3, 1, 1, "SKY3", 200 * FRACUNIT},  // a tall sky ignores mouse look
        {mode_retail, 4, 1, 0, "SKY4", 100 * FRACUNIT},
        {mode_commercial, 1, 13, 0, "SKY2", 100 * FRACUNIT},
        {mode_commercial, 1, 21, 0, "SKY3", 200 * FRACUNIT},
    };
    gameversion = version_sovrane;
    for (const sky_case_t &c : cases)
    {
        gamemode = c.mode;
        mouse_look = c.look;
        NewGame(2, c.episode, c.map);
        EXPECT_EQ(skytexture, R_CheckTextureNumForName(c.sky)) << c.sky;
        EXPECT_EQ(skytexturemid, c.mid) << c.sky;
    }
}

TEST_F(GameFlowTest, LevelEntryClearsHeldInputAndPause)
{
    LoadWad();
    gamekeydown[int('w')] = true;
    mousebuttons[0] = true;
    mousex = 99;
    sendpause = 1;
    sendsave = 1;
    paused = 1;
    NewGame(2, 1, 1);
    EXPECT_FALSE(gamekeydown[int('w')]);
    EXPECT_FALSE(mousebuttons[0]);
    EXPECT_EQ(mousex, 0);
    EXPECT_EQ(sendpause, 0);
    EXPECT_EQ(sendsave, 0);
    EXPECT_EQ(paused, 0);
}

TEST_F(GameFlowTest, PistolStartIsRefusedWhileRecording)
{
    LoadWad();
    compat_pistol_start = 1;
    demorecording = 1;
    EXPECT_EXIT(G_InitNew(2, 1, 1), ::testing::ExitedWithCode(255),
                "Pistol start game mode is not supported for demos and network play");
}

// ---- Player placement ----

TEST_F(GameFlowTest, CheckSpotQueuesTheBodyAndPlacesTheFogLikeTheClassicMachines)
{
    LoadWad();
    NewGame(2, 1, 1);
    ASSERT_NE(players[0].mobj, nullptr);

    struct fog_case_t
    {
        int16_t angle;
        fixed_t dx, dy;
    };
    const fog_case_t cases[] = {
        {0, 20 * finecosine[0], 20 * finesine[0]},
        {90, 20 * finecosine[2048], 20 * finesine[2048]},
        {-44, 20 * finecosine[0], 20 * finesine[0]},
        {200, 500, 876761216},
        {250, 1311720, -1309700},
        {300, 500, 500},
        {330, 927160, 1311720},
        {360, 0, 500},
    };
    const int16_t x = 128;
    const int16_t y = 160;
    int queued = bodyqueslot;
    for (const fog_case_t &c : cases)
    {
        const mapthing_t spot = {x, y, c.angle, 1, 7};
        ASSERT_EQ(G_CheckSpot(0, &spot), 1) << c.angle;
        EXPECT_EQ(bodyqueslot, ++queued);
        const mobj_t *fog = LastFog();
        ASSERT_NE(fog, nullptr);
        EXPECT_EQ(fog->x, WrapAdd(x * FRACUNIT, c.dx)) << c.angle;
        EXPECT_EQ(fog->y, WrapAdd(y * FRACUNIT, c.dy)) << c.angle;
    }

    const mapthing_t odd = {x, y, 405, 1, 7};
    EXPECT_EXIT(G_CheckSpot(0, &odd), ::testing::ExitedWithCode(255),
                "G_CheckSpot: unexpected angle 9216");

    // On the monster the body does not fit.
    const mapthing_t blocked = {400, 400, 0, 1, 7};
    EXPECT_EQ(G_CheckSpot(0, &blocked), 0);
}

TEST_F(GameFlowTest, FirstSpawnIsRefusedOnlyWhereAnEarlierPlayerStands)
{
    LoadWad();
    NewGame(2, 1, 1);
    const mobj_t *first = players[0].mobj;
    ASSERT_NE(first, nullptr);
    players[1].mobj = nullptr;
    const mapthing_t same = {static_cast<int16_t>(first->x >> FRACBITS),
                             static_cast<int16_t>(first->y >> FRACBITS), 0, 2, 7};
    const mapthing_t other = {64, 64, 0, 2, 7};
    const int queued = bodyqueslot;
    EXPECT_EQ(G_CheckSpot(1, &same), 0);
    EXPECT_EQ(G_CheckSpot(1, &other), 1);
    EXPECT_EQ(bodyqueslot, queued);  // no body to queue on a first spawn
}

// ---- Commands of a tic ----

TEST_F(GameFlowTest, SaveSpecialCarriesEverySlotAndWaitsForThePreview)
{
    gamestate = GS_DEMOSCREEN;
    cmds[0].buttons = 0x82 + (9 & 7) * 4;
    cmds[0].buttons2 = 9 >> 3;
    Tic();
    EXPECT_EQ(gameaction, ga_savegame);
    EXPECT_EQ(savegameslot, 9);
    EXPECT_STREQ(savedescription, "NET GAME");
    EXPECT_EQ(saveg_preview_cache.requested, 1);

    // No frame was drawn since the request: the save goes out again.
    memset(cmds, 0, sizeof(cmds));
    Tic();
    EXPECT_EQ(gameaction, ga_nothing);
    EXPECT_EQ(sendsave, 1);

    // A frame takes the preview before the save comes back: the save that
    // comes back asks for no new one, so it is written at the next tic even
    // where tics run two to a frame.
    saveg_preview_cache.requested = 0;
    saveg_preview_cache.valid = 1;
    sendsave = 0;
    cmds[0].buttons = 0x82 + (9 & 7) * 4;
    cmds[0].buttons2 = 9 >> 3;
    Tic();
    EXPECT_EQ(gameaction, ga_savegame);
    EXPECT_EQ(saveg_preview_cache.requested, 0);
    EXPECT_EQ(saveg_preview_cache.valid, 1);
    gameaction = ga_nothing;
    saveg_preview_cache = saveg_preview_t{};

    // Saves are not taken from a demo being played: the demo's one record
    // asks for a save.
    uint8_t record[4] = {0, 0, 0, 0x82};
    sendsave = 0;
    demobuffer = record;
    demo_p = record;
    demoend = record + sizeof(record);
    longtics = 0;
    demoplayback = 1;
    cmds[0].buttons = 0x82;
    Tic();
    EXPECT_EQ(gameaction, ga_nothing);
    demoplayback = 0;
    demobuffer = demo_p = demoend = nullptr;
}

TEST_F(GameFlowTest, PauseSpecialTogglesTheGamePauseAndLocalPauseSkipsCommands)
{
    gamestate = GS_DEMOSCREEN;
    cmds[0].buttons = BT_SPECIAL | BTS_PAUSE;
    Tic();
    EXPECT_EQ(paused, 1);
    Tic();
    EXPECT_EQ(paused, 0);

    paused = 2;
    cmds[0].forwardmove = 10;
    const int start = demostarttic;
    Tic();
    EXPECT_EQ(players[0].cmd.forwardmove, 0);
    EXPECT_EQ(demostarttic, start + 1);
}

TEST_F(GameFlowTest, MessagesFadeWhileTheIntermissionIsHeld)
{
    // The intermission ticker does not run while it is held, so it needs
    // no pictures here. Held by the menu, the page hides the line: the
    // message waits, with its time, until the page closes.
    for (const bool by_menu : {false, true})
    {
        SCOPED_TRACE(by_menu ? "menu" : "pause");
        gamestate = GS_INTERMISSION;
        paused = by_menu ? 0 : 2;
        menuactive = by_menu ? 1 : 0;
        CT_SetMessage(&players[0], "held", 1);
        Tic();
        Tic();
        EXPECT_EQ(gamestate, GS_INTERMISSION);
        EXPECT_EQ(players[0].message_tics, by_menu ? 140 : 138);
        if (by_menu)
        {
            menuactive = 0;
            paused = 2;
        }
        players[0].message_tics = 1;
        Tic();
        EXPECT_EQ(players[0].message_tics, 0);
        // The priority message no longer holds the line.
        CT_SetMessage(&players[0], "next", 0);
        EXPECT_STREQ(players[0].message, "next");
    }
    menuactive = 0;
    paused = 0;
}

TEST_F(GameFlowTest, TurboWarningNamesThePlayer)
{
    gamestate = GS_DEMOSCREEN;
    cmds[0].forwardmove = 60;
    gametic = 0;
    Tic();
    EXPECT_STREQ(players[0].message, "Green:  is turbo!");
    EXPECT_EQ(turbodetected[0], 0);
}

TEST_F(GameFlowTest, ConsistencyFailureStopsANetGame)
{
    gamestate = GS_DEMOSCREEN;
    netgame = 1;
    gametic = 200;
    consistancy[0][200 % 128] = 5;
    cmds[0].consistancy = 7;
    EXPECT_EXIT(RunTic(cmds, ingame), ::testing::ExitedWithCode(255),
                "consistency failure \\(7 should be 5\\)");
    netgame = 0;
}

TEST_F(GameFlowTest, DeparturesAreAnnouncedAndEndARecording)
{
    gamestate = GS_DEMOSCREEN;
    playeringame[1] = 1;
    playeringame[3] = 1;
    ingame[1] = 0;
    ingame[3] = 0;
    demorecording = 1;
    Tic();
    EXPECT_EQ(playeringame[1], 0);
    EXPECT_EQ(playeringame[3], 0);
    EXPECT_STREQ(players[0].message, "Player 4 left the game");  // the later one
    EXPECT_EQ(players[0].message_tics, MESSAGETICS - 1);
    EXPECT_EQ(ultimatemsg, 1);
    EXPECT_EQ(demorecording, 0);

    // A replaced text keeps its digit position, and a short one its end.
    for (const auto &[text, shown] : std::vector<std::pair<const char *, const char *>>{
             {"Gamer #1 quit", "Gamer #2 quit"}, {"Bye", "Bye"}})
    {
        DEH_AddStringReplacement("Player 1 left the game", text);
        playeringame[1] = 1;
        Tic();
        EXPECT_STREQ(players[0].message, shown);
    }
    DEH_AddStringReplacement("Player 1 left the game", "Player 1 left the game");
}

// ---- Title sequence ----

TEST_F(GameFlowTest, TitleSequenceStepsByVersion)
{
    struct step_t
    {
        const char *page;  // null: a demo step
        const char *demo;
    };
    // The demos the loop plays (one the data lacks is passed over).
    WadWriter demos(true);
    for (const char *demo : {"DEMO1", "DEMO2", "DEMO3", "DEMO4"})
    {
        demos.Add(demo, std::string(1, '\x80'));
    }
    ASSERT_NE(W_AddFile(demos.Write(dir.file("demos.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    const auto Run = [](int steps) {
        std::vector<std::string> seen;
        demosequence = -1;
        for (int i = 0; i < steps; ++i)
        {
            gameaction = ga_nothing;
            defdemoname = nullptr;
            D_DoAdvanceDemo();
            seen.push_back(gameaction == ga_playdemo ? std::string("demo:") + defdemoname
                                                     : std::string(pagename) + ":" +
                                                           std::to_string(pagetic));
        }
        return seen;
    };

    gameversion = version_zarn_1_9;
    EXPECT_EQ(Run(7), (std::vector<std::string>{"TITLEPIC:170", "demo:demo1", "CREDIT:200",
                                                "demo:demo2", "HELP2:200", "demo:demo3",
                                                "TITLEPIC:170"}));
    gameversion = version_sovrane;
    EXPECT_EQ(Run(8), (std::vector<std::string>{"TITLEPIC:170", "demo:demo1", "CREDIT:200",
                                                "demo:demo2", "CREDIT:200", "demo:demo3",
                                                "demo:demo4", "TITLEPIC:170"}));
    gameversion = version_zarn_1_9;
    gamemode = mode_commercial;
    vexhold = true;
    demo_internal = 0;
    // Without demos the demo steps change nothing: the page stays.
    EXPECT_EQ(Run(5), (std::vector<std::string>{"TITLEPIC:385", "TITLEPIC:385", "CREDIT:200",
                                                "CREDIT:200", "TITLEPIC:385"}));
    demo_internal = 1;
}

TEST_F(GameFlowTest, PagesAdvanceWhenTheirTimeRunsOut)
{
    gamestate = GS_DEMOSCREEN;
    pagetic = 2;
    advancedemo = 0;
    Tic();
    Tic();
    EXPECT_EQ(advancedemo, 0);
    Tic();
    EXPECT_EQ(advancedemo, 1);
    advancedemo = 0;
}

// ---- End of a level ----

TEST_F(GameFlowTest, WorldDoneChoosesTheNextStep)
{
    // The data hold the maps that follow 7 and 15; every other next map
    // is missing.
    WadWriter wad(true);
    AddResources(wad);
    wad.Add("MAP08").Add("MAP16");
    ASSERT_TRUE(LoadTestWad(wad, dir.file("next.wad")));
    struct done_case_t
    {
        gamemode_t mode;
        gameversion_t version;
        bool vexhold_set;
        int map;
        int secret;
        int action;
        int state;
    };
    const done_case_t cases[] = {
        {mode_retail, version_zarn_1_9, false, 3, 0, ga_worlddone, GS_INTERMISSION},
        {mode_retail, version_zarn_1_9, false, 8, 0, ga_victory, GS_INTERMISSION},
        {mode_retail, version_frux, false, 5, 0, ga_victory, GS_INTERMISSION},
        {mode_commercial, version_zarn_1_9, false, 6, 0, ga_nothing, GS_FINALE},
        {mode_commercial, version_zarn_1_9, false, 7, 0, ga_worlddone, GS_INTERMISSION},
        {mode_commercial, version_zarn_1_9, false, 15, 0, ga_worlddone, GS_INTERMISSION},
        {mode_commercial, version_zarn_1_9, false, 15, 1, ga_nothing, GS_FINALE},
        {mode_commercial, version_zarn_1_9, true, 8, 0, ga_nothing, GS_FINALE},
        {mode_commercial, version_zarn_1_9, true, 6, 0, ga_worlddone, GS_INTERMISSION},
        // A 32-map set that ends early: its last map ends the game.
        {mode_commercial, version_zarn_1_9, false, 3, 0, ga_nothing, GS_FINALE},
        {mode_commercial, version_zarn_1_9, false, 30, 0, ga_nothing, GS_FINALE},
    };
    for (const done_case_t &c : cases)
    {
        gamemode = c.mode;
        gameversion = c.version;
        vexhold = c.vexhold_set;
        gamemap = c.map;
        secretexit = c.secret;
        gamestate = GS_INTERMISSION;
        wminfo.next = c.map;
        G_WorldDone();
        EXPECT_EQ(gameaction, c.action) << "map " << c.map;
        EXPECT_EQ(gamestate, c.state) << "map " << c.map;
        EXPECT_EQ(players[0].did_secret, c.secret) << "map " << c.map;
        players[0].did_secret = 0;
    }
    secretexit = 0;
}

// An episode whose next map the data lacks goes back to the title after
// the intermission, and the player is told on screen in the words of the
// error stream's line.
TEST_F(GameFlowTest, AMissingNextMapOfAnEpisodeIsToldOnScreen)
{
    LoadWad();
    static std::string shown;
    shown.clear();
    d_refusal_hooks_t hooks = {};
    hooks.ShowNotice = [](const char *text) { shown = text; };
    D_SetRefusalHooks(&hooks);
    gamemode = mode_retail;
    NewGame(2, 1, 2);
    Tic();
    gamestate = GS_INTERMISSION;
    wminfo.next = 2;  // E1M3
    G_WorldDone();
    ::testing::internal::CaptureStderr();
    RunTic(cmds, ingame);
    const std::string err = ::testing::internal::GetCapturedStderr();
    D_SetRefusalHooks(nullptr);
    EXPECT_EQ(err, "G_WorldDone: E1M3 is not in the game data; back to the title.\n");
    EXPECT_EQ(shown, "E1M3 is not in the game data");
    EXPECT_EQ(advancedemo, 1);
    EXPECT_EQ(gameaction, ga_nothing);
}

// The early end tells the closing story of map 30 and goes on to the cast
// call, like map 30 itself; a finale in the middle of the set does not.
TEST_F(GameFlowTest, TheLastMapOfAShortSetEndsLikeMapThirty)
{
    WadWriter wad(true);
    AddResources(wad);
    wad.Add("MAP07");
    ASSERT_TRUE(LoadTestWad(wad, dir.file("short.wad")));
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    const char *text[2] = {};
    for (const int map : {30, 3})
    {
        gamemap = map;
        wminfo.next = map;
        gamestate = GS_INTERMISSION;
        G_WorldDone();
        ASSERT_EQ(gamestate, GS_FINALE) << map;
        EXPECT_EQ(finale.last_map, map == 3 ? 1 : 0);
        text[map == 3] = finale.finaletext;
        // A press after the text has run its course: the cast call.
        finale.finalecount = finale.finaleendcount + 1;
        players[0].cmd.buttons = BT_USE;
        players[0].use_held = 0;
        F_TickFinale();
        EXPECT_EQ(finale.finalestage, F_STAGE_CAST) << map;
        players[0].cmd.buttons = 0;
    }
    EXPECT_STREQ(text[1], text[0]);

    // Map 6 has a story of its own, and map 7 follows it.
    gamemap = 6;
    wminfo.next = 6;
    gamestate = GS_INTERMISSION;
    G_WorldDone();
    EXPECT_EQ(finale.last_map, 0);
    EXPECT_STRNE(finale.finaletext, text[0]);
}

// ---- Game speed ----

TEST_F(GameFlowTest, GameSpeedStepsThroughItsTable)
{
    struct speed_case_t
    {
        int from, direction, to;
    };
    const speed_case_t cases[] = {
        {100, 1, 150},  {10000, 1, 10000}, {3, -1, 3},    {12, -1, 10},  {100, -1, 90},
        {100, 0, 100},  {777, 0, 100},     {777, 1, 800}, {777, -1, 700}, {20000, -1, 10000},
        {20000, 1, 10000}, {1, 1, 3},      {9, 1, 10},
    };
    for (const speed_case_t &c : cases)
    {
        game_speed = c.from;
        G_XOM_ChangeGameSpeed(c.direction);
        EXPECT_EQ(game_speed, c.to) << c.from << " " << c.direction;
        EXPECT_EQ(I_GetTimeScale(), c.to);
        EXPECT_EQ(std::string(players[0].message), "GAME SPEED: " + std::to_string(c.to) + "%");
    }

    netgame = 1;
    game_speed = 100;
    G_XOM_ChangeGameSpeed(1);
    EXPECT_EQ(game_speed, 100);
    EXPECT_STREQ(players[0].message, "GAME SPEED NOT AVAILABLE IN MULTIPLAYER");
    netgame = 0;
    I_SetTimeScale(100);
}

// ---- The whole program ----

std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    return {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_CONFIG_HOME=" + dir.file("xdgconfig"), "XDG_DATA_DIRS=" + dir.file("xdgdirs"),
            "ZARNWADDIR=", "ZARNWADPATH="};
}

// The program runs until it is told to stop: the termination signal ends
// it in order. The signal is sent once the program has printed until
// (empty: from its start) and catches the signal, and repeated while it
// runs; a program that runs its first tic without printing until fails
// the test and is stopped at once.
process_result_t RunUntilStopped(const std::vector<std::string> &args, const TempDir &dir,
                                 const std::string &until = "")
{
    std::vector<std::string> argv = {MARL_ZARN_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunEngineThroughStart(MARL_ZARN_BINARY, argv, IsolatedEnv(dir), dir.path(), until);
}

TEST(GameProgram, WarpAndRuleSwitchesStartTheNamedLevel)
{
    TempDir dir;
    const process_result_t r =
        RunUntilStopped({"-nogui", "-iwad", MARL_SAMPLE_WAD, "-warp", "2", "-skill", "5",
                         "-nomonsters", "-fast", "-respawn"},
                        dir, "P_SetupLevel: MAP02");
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("P_SetupLevel: MAP02"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("P_SetupLevel: MAP01"), std::string::npos) << r.out;
}

// The program reaches its game loop with no level; the title loop then
// shows the title page and plays the first demo (seen from inside the
// whole program run as a script child).
TEST(GameProgram, WithoutAStartSwitchTheTitleLoopRuns)
{
    if (IsScriptChild())
    {
        RunEngineScript({}, {
                                {"the title page",
                                 [] {
                                     return gamestate == GS_DEMOSCREEN && !demoplayback && pagename != nullptr &&
                                            strcmp(pagename, "TITLEPIC") == 0;
                                 },
                                 nullptr, 0},
                                {"the first demo", [] { return demoplayback && gamestate == GS_LEVEL; },
                                 [] { SCRIPT_CHECK(strcasecmp(defdemoname, "demo1") == 0); }, 0},
                            });
    }
    TempDir dir;
    const process_result_t r = RunUntilStopped({"-nogui", "-iwad", MARL_SAMPLE_WAD}, dir, FIRST_TIC_LINE);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("P_SetupLevel:"), std::string::npos) << r.out;

    const process_result_t s = RunScriptChild("GameProgram.WithoutAStartSwitchTheTitleLoopRuns", dir);
    EXPECT_EQ(s.exit_status, 0) << s.out << s.err;
    EXPECT_NE(s.out.find("script done"), std::string::npos) << s.out << s.err;
}

// ---- The frame in a real window ----
// The parent starts its own Xvfb server and runs this program again as a
// child with DISPLAY set; the child runs the whole start-up on the sample
// data with "-warp" and, after the game has run for a while, compares an
// X screenshot of the window with the frame the engine presented.

constexpr const char *WINDOW_CHILD = "MARL_GAMEFLOW_WINDOW_CHILD";

TEST(GameWindow, FrameAfterWarpReachesTheScreen)
{
    if (getenv(WINDOW_CHILD) != nullptr)
    {
        GTEST_SKIP() << "inside the child";
    }
    if (const char *tool = MissingXTool())
    {
        GTEST_SKIP() << tool << " is not installed";
    }
    XvfbServer server("1024x768x24", 120, 240);
    ASSERT_TRUE(server.running()) << "Xvfb did not start";

    const std::string self = SelfPath();
    ASSERT_FALSE(self.empty());

    TempDir dir;
    std::vector<std::string> env = IsolatedEnv(dir);
    env.push_back("DISPLAY=" + server.display());
    env.push_back("SDL_VIDEODRIVER=x11");
    env.push_back(XWINDOW_CHILD_ASAN_OPTIONS);
    env.push_back(std::string(WINDOW_CHILD) + "=" + dir.path());
    if (const char *keep = getenv("MARL_GAMEFLOW_SHOT"))
    {
        env.push_back(std::string("MARL_GAMEFLOW_SHOT=") + keep);
    }
    const process_result_t r =
        RunEngine(self, {self, "--gtest_filter=GameWindowChild.*"}, env, dir.path(), 120);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("frame on screen matches"), std::string::npos) << r.out << r.err;
}

// ---- Child side ----

// The number of distinct colours of the frame.
int DistinctColours()
{
    std::set<uint32_t> colours;
    for (int i = 0; i < SCREENAREA; ++i)
    {
        colours.insert(I_VideoBuffer[i] & 0xffffff);
    }
    return static_cast<int>(colours.size());
}

// Compares the last presented frame with the screen and ends the process.
[[noreturn]] void CompareAndExit()
{
    const std::string folder = getenv(WINDOW_CHILD);
    std::string first;
    const int bad = PresentUntilOnScreen(folder, &first);
    // MARL_GAMEFLOW_SHOT=file.png keeps the screenshot for a look at it.
    if (const char *keep = getenv("MARL_GAMEFLOW_SHOT"))
    {
        const std::string command = "convert " + folder + "/root.ppm " + keep;
        if (system(command.c_str()) != 0)
        {
            printf("could not keep the screenshot\n");
        }
    }
    const int colours = DistinctColours();
    printf("state %d, gametic %d, %dx%d, %d colours, %d mismatches %s\n", gamestate, gametic,
           SCREENWIDTH, SCREENHEIGHT, colours, bad, first.c_str());
    const bool ok = bad == 0 && gamestate == GS_LEVEL && gametic > 0 && colours >= 2;
    if (ok)
    {
        printf("frame on screen matches\n");
    }
    fflush(stdout);
    _exit(ok ? 0 : 1);
}

// The clock of the child: SDL's counters, with a look at the wall clock on
// every reading, which arms the comparison once the game has run for two
// seconds (and gives up after thirty).
uint64_t child_start_ms;
bool comparison_armed;

uint64_t ChildCounter()
{
    const uint64_t now = SDL_GetTicks64();
    if (child_start_ms == 0)
    {
        child_start_ms = now;
    }
    if (!comparison_armed && gamestate == GS_LEVEL && gametic > 35 &&
        now - child_start_ms > 2000)
    {
        comparison_armed = true;
        post_rendering_hook = CompareAndExit;
    }
    if (now - child_start_ms > 30000)
    {
        printf("no level frame within thirty seconds (state %d, gametic %d)\n", gamestate,
               gametic);
        fflush(stdout);
        _exit(2);
    }
    return SDL_GetPerformanceCounter();
}

uint64_t ChildFrequency()
{
    return SDL_GetPerformanceFrequency();
}

uint32_t ChildTicks()
{
    return SDL_GetTicks();
}

TEST(GameWindowChild, RunsTheGameAndComparesItsFrame)
{
    const char *folder = getenv(WINDOW_CHILD);
    if (folder == nullptr)
    {
        GTEST_SKIP() << "runs only as the child of GameWindow.FrameAfterWarpReachesTheScreen";
    }
    const std::string config = std::string(folder) + "/window.ini";
    FILE *file = fopen(config.c_str(), "w");
    ASSERT_NE(file, nullptr);
    fputs("vid_aspect_ratio_correct 0\nvid_resolution 1\nvid_widescreen 0\nvid_fullscreen 0\n"
          "vid_startup_delay 0\nvid_vsync 0\nvid_screenwipe 0\nvid_smooth_scaling 0\n"
          "vid_window_position_x 0\nvid_window_position_y 0\nmouse_enable 0\n",
          file);
    fclose(file);

    static const timer_source_t clock = {ChildCounter, ChildFrequency, ChildTicks};
    I_SetTimerSource(&clock);
    SetArgs({"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD, "-config", config, "-warp", "1",
             "-window", "-geometry", "320x200", "-nograbmouse"});
    D_ZarnMain();
}

}  // namespace
