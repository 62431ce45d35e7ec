// Tic loop: a test game registered through the loop interface, driven by a
// fake clock so that game time is exact and no test depends on real timing.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iomanip>
#include <ostream>
#include <string>
#include <vector>

#include "test_args.h"
#include "d_loop.h"
#include "i_timer.h"
#include "m_argv.h"
#include "net_client.h"

namespace
{



// A microsecond counter. Each read after the first frozen_reads advances
// it by step_us, standing in for the time a running program spends between
// its clock readings; the loop's real 1 ms sleeps do not move it.
struct FakeClock
{
    uint64_t us = 1000000000;
    uint64_t step_us = 0;
    int frozen_reads = 0;
};

FakeClock fake;

uint64_t FakeCounter()
{
    const uint64_t now = fake.us;
    if (fake.frozen_reads > 0)
        --fake.frozen_reads;
    else
        fake.us += fake.step_us;
    return now;
}

uint64_t FakeFrequency()
{
    return 1000000;
}

uint32_t FakeTicks()
{
    return static_cast<uint32_t>(fake.us / 1000);
}

constexpr timer_source_t fake_source = {FakeCounter, FakeFrequency, FakeTicks};

// Moves the frozen clock on until game time reaches tic.
void AdvanceTo(int tic)
{
    while (I_GetTime() < tic)
        fake.us += 500;
}

// What the test game saw of one RunTic call.
struct ran_t
{
    int gametic;
    int32_t built_as;  // the maketic its BuildTiccmd was called with
    uint8_t chatchar;
    uint8_t buttons;
    int32_t ingame[NET_MAXPLAYERS];
    int32_t local_ingame[NET_MAXPLAYERS];
};

struct TestGame
{
    std::string calls;  // P pump, E events, M menu, B build
    std::vector<ran_t> ran;
    int max_lead = 0;
    int player = 0;     // whose command RunTic records
    bool chat_and_special = false;
    int screen_visible = 0;
    int level_clock_advanced = 0;
};

TestGame game;

void GamePump()
{
    game.calls += 'P';
}

void GameEvents()
{
    game.calls += 'E';
}

void GameMenu()
{
    game.calls += 'M';
}

void GameBuild(ticcmd_t *cmd, int tic)
{
    game.calls += 'B';
    game.max_lead = std::max(game.max_lead, tic - gametic / ticdup);
    cmd->inventory = tic;
    if (game.chat_and_special)
    {
        cmd->chatchar = 'x';
        cmd->buttons = (tic % 2) ? BT_ATTACK : (BT_SPECIAL | BTS_PAUSE);
    }
}

void GameRunTic(ticcmd_t *cmds, int32_t *ingame)
{
    ran_t r{};
    r.gametic = gametic;
    r.built_as = cmds[game.player].inventory;
    r.chatchar = cmds[game.player].chatchar;
    r.buttons = cmds[game.player].buttons;
    memcpy(r.ingame, ingame, sizeof(r.ingame));
    memcpy(r.local_ingame, local_playeringame, sizeof(r.local_ingame));
    game.ran.push_back(r);
}

int GameScreenVisible()
{
    return game.screen_visible;
}

int GameLevelClockAdvanced()
{
    return game.level_clock_advanced;
}

constexpr loop_interface_t test_interface = {GameEvents, GameBuild, GameRunTic, GameMenu};
constexpr loop_hooks_t test_hooks = {GamePump, GameScreenVisible, GameLevelClockAdvanced, nullptr, nullptr, nullptr};

class Loop : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        fake = FakeClock{};
        I_SetTimerSource(&fake_source);
        game = TestGame{};

        memset(ticdata, 0, sizeof(ticdata));
        maketic = gametic = 0;
        ticdup = 1;
        lasttime = skiptics = oldentertics = 0;
        offsetms = recvtic = localplayer = 0;
        memset(local_playeringame, 0, sizeof(local_playeringame));
        singletics = 0;
        new_sync = 1;
        vid_uncapped_fps = menu_cap_fps = 0;
        game_speed = 100;
        net_client_connected = false;
        drone = false;

        D_RegisterLoopCallbacks(&test_interface);
        D_RegisterLoopHooks(&test_hooks);
    }

    void TearDown() override
    {
        net_client_connected = false;
        drone = false;
        I_SetTimerSource(nullptr);
    }

    // The network start and the main loop's start, as a game does them.
    void StartGame(std::vector<std::string> switches = {}, int players = 1)
    {
        std::vector<std::string> args = {"test", "-nogui"};
        args.insert(args.end(), switches.begin(), switches.end());
        SetArgs(args);

        net_gamesettings_t settings{};
        D_ReadLoopSettings(&settings);
        settings.num_players = players;
        start_us = fake.us;
        D_StartNetGame(&settings);
        D_StartGameLoop();
    }

    // Runs the main loop until the fake clock is the given number of
    // seconds past the start of the game.
    void RunUntil(int seconds)
    {
        fake.step_us = 2000;
        while (fake.us - start_us < static_cast<uint64_t>(seconds) * 1000000)
            TryRunTics();
        fake.step_us = 0;
    }

    uint64_t start_us = 0;
};

// Each built command must run exactly once per duplicated game tic, in the
// order built, through the whole ring.
void ExpectRunInOrder(const std::vector<ran_t> &ran, int dup)
{
    for (size_t i = 0; i < ran.size(); ++i)
    {
        ASSERT_EQ(ran[i].gametic, static_cast<int>(i));
        ASSERT_EQ(ran[i].built_as, static_cast<int>(i) / dup) << "game tic " << i;
    }
}

class LoopSpeed : public Loop, public ::testing::WithParamInterface<int>
{
};

TEST_P(LoopSpeed, RunsTicsAtTheScaledRate)
{
    const int percent = GetParam();
    game_speed = percent;
    StartGame();
    EXPECT_EQ(I_GetTimeScale(), percent);

    for (int second = 1; second <= 5; ++second)
    {
        RunUntil(second);
        EXPECT_NEAR(gametic, second * 35 * percent / 100, 1) << "after " << second << " s";
    }
    // Past the 128-slot ring at every speed but the slowest.
    ExpectRunInOrder(game.ran, 1);
    for (const ran_t &r : game.ran)
    {
        ASSERT_EQ(r.ingame[0], 1);
        ASSERT_EQ(r.local_ingame[0], 1);
    }
}

INSTANTIATE_TEST_SUITE_P(GameSpeeds, LoopSpeed, ::testing::Values(50, 100, 200, 400));

TEST_F(Loop, MenusTickOnEveryAttemptAndCommandsFollowThem)
{
    StartGame();
    AdvanceTo(5);
    NetUpdate();
    // Three commands within the single-player lead, then a refused attempt
    // that still pumps events and ticks the menus.
    EXPECT_EQ(game.calls, "PEMBPEMBPEMBPEM");
    EXPECT_EQ(maketic, 3);
    for (int tic = 0; tic < 3; ++tic)
    {
        EXPECT_EQ(ticdata[tic].cmds[0].inventory, tic);
        EXPECT_EQ(ticdata[tic].ingame[0], 1);
    }
}

struct lead_case_t
{
    const char *name;
    std::vector<std::string> switches;
    bool connected;
    int most_ahead;
};

void PrintTo(const lead_case_t &c, std::ostream *os)
{
    *os << c.name;
}

class LoopLead : public Loop, public ::testing::WithParamInterface<lead_case_t>
{
};

TEST_P(LoopLead, NeverBuildsBeyondTheLead)
{
    const lead_case_t &c = GetParam();
    StartGame(c.switches);
    net_client_connected = c.connected;

    // A long stall of the main loop, then another.
    AdvanceTo(350);
    NetUpdate();
    EXPECT_EQ(maketic, c.most_ahead);
    AdvanceTo(700);
    NetUpdate();
    EXPECT_EQ(maketic, c.most_ahead);
    EXPECT_EQ(game.max_lead, c.most_ahead - 1);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, LoopLead,
    ::testing::Values(lead_case_t{"single", {}, false, 3}, lead_case_t{"networked", {}, true, 9},
                      lead_case_t{"oldsync", {"-oldsync"}, false, 5},
                      lead_case_t{"oldsync_networked", {"-oldsync"}, true, 5}));

TEST_F(Loop, NoCatchUpBurstAfterAStall)
{
    StartGame();
    AdvanceTo(1);
    TryRunTics();
    ASSERT_EQ(gametic, 1);

    AdvanceTo(500);
    TryRunTics();
    EXPECT_EQ(gametic, 4);  // the three commands of the lead, not 499
    ExpectRunInOrder(game.ran, 1);
}

TEST_F(Loop, DupRunsEachCommandTwiceWithoutRepeatingChatOrSpecials)
{
    game.chat_and_special = true;
    StartGame({"-dup", "2"});
    ASSERT_EQ(ticdup, 2);

    RunUntil(1);
    // A command every two tics of the 35-a-second clock.
    EXPECT_NEAR(maketic, 17, 1);
    EXPECT_NEAR(gametic, 34, 2);
    ASSERT_EQ(gametic % 2, 0);
    ExpectRunInOrder(game.ran, 2);

    for (size_t i = 0; i < game.ran.size(); i += 2)
    {
        const ran_t &first = game.ran[i];
        const ran_t &second = game.ran[i + 1];
        EXPECT_EQ(first.chatchar, 'x');
        EXPECT_EQ(second.chatchar, 0);
        if (first.built_as % 2)
        {
            EXPECT_EQ(first.buttons, BT_ATTACK);
            EXPECT_EQ(second.buttons, BT_ATTACK);
        }
        else
        {
            EXPECT_EQ(first.buttons, BT_SPECIAL | BTS_PAUSE);
            EXPECT_EQ(second.buttons, 0);
        }
    }
}

TEST_F(Loop, SingleTicsBuildsAndRunsOneTicPerCall)
{
    StartGame();
    singletics = 1;
    // The clock never moves: any wait would never end.
    for (int i = 1; i <= 200; ++i)
    {
        TryRunTics();
        ASSERT_EQ(maketic, i);
        ASSERT_EQ(gametic, i);
    }
    ExpectRunInOrder(game.ran, 1);
}

TEST_F(Loop, OnlyTheLocalPlayerIsInGameWithoutAServer)
{
    StartGame({}, 4);
    // Stale flags of other players in the ring.
    for (ticdata_t &set : ticdata)
        set.ingame[2] = 1;

    RunUntil(1);
    ASSERT_FALSE(game.ran.empty());
    for (const ran_t &r : game.ran)
    {
        ASSERT_EQ(r.ingame[0], 1);
        ASSERT_EQ(r.ingame[2], 0);
        ASSERT_EQ(r.local_ingame[2], 0);
    }
}

TEST_F(Loop, NetworkedTicsWaitForEveryPlayer)
{
    StartGame({}, 2);
    net_client_connected = true;
    // The other player's commands, as the network client delivers them.
    for (int tic = 0; tic < 4; ++tic)
    {
        ticdata[tic].cmds[1].inventory = 100 + tic;
        ticdata[tic].ingame[1] = 1;
    }
    game.player = 1;

    recvtic = 1;
    AdvanceTo(3);
    fake.step_us = 2000;
    TryRunTics();
    ASSERT_EQ(game.ran.size(), 1u);
    EXPECT_EQ(game.ran[0].built_as, 100);
    EXPECT_EQ(game.ran[0].ingame[1], 1);
    EXPECT_EQ(game.ran[0].local_ingame[1], 1);

    // Nothing more arrives: the loop gives up after five tics of waiting,
    // so that the menus and the screen keep running.
    const int before = I_GetTime();
    TryRunTics();
    EXPECT_EQ(game.ran.size(), 1u);
    EXPECT_GE(I_GetTime() - before, 5);
    EXPECT_LE(I_GetTime() - before, 6);

    recvtic = 4;
    TryRunTics();
    ASSERT_EQ(game.ran.size(), 4u);
    EXPECT_EQ(game.ran[3].built_as, 103);
}

TEST_F(Loop, DroneBuildsNothingAndRunsWhatArrives)
{
    drone = true;
    StartGame({}, 2);
    EXPECT_EQ(localplayer, 0);
    fake.step_us = 2000;

    // Not connected: nobody plays, so nothing runs and the call returns.
    TryRunTics();
    EXPECT_TRUE(game.ran.empty());
    EXPECT_EQ(game.calls.find('B'), std::string::npos);

    net_client_connected = true;
    game.player = 1;
    for (int tic = 0; tic < 3; ++tic)
    {
        ticdata[tic].cmds[1].inventory = 100 + tic;
        ticdata[tic].ingame[1] = 1;
    }
    recvtic = 3;
    AdvanceTo(I_GetTime() + 5);
    TryRunTics();
    EXPECT_EQ(maketic, 0);
    ASSERT_EQ(game.ran.size(), 3u);
    EXPECT_EQ(game.ran[2].built_as, 102);
    EXPECT_EQ(game.calls.find('B'), std::string::npos);
}

struct uncapped_case_t
{
    const char *name;
    int menu_cap;
    int visible;
    int level_clock;
    bool draws_instead;
};

void PrintTo(const uncapped_case_t &c, std::ostream *os)
{
    *os << c.name;
}

class LoopUncapped : public Loop, public ::testing::WithParamInterface<uncapped_case_t>
{
};

TEST_P(LoopUncapped, ReturnsAtOnceWhenNoTicIsDue)
{
    const uncapped_case_t &c = GetParam();
    vid_uncapped_fps = 1;
    menu_cap_fps = c.menu_cap;
    game.screen_visible = c.visible;
    game.level_clock_advanced = c.level_clock;
    StartGame();

    AdvanceTo(1);
    TryRunTics();
    ASSERT_EQ(gametic, 1);

    // No tic is due now; a call that waits sees the clock move after a
    // few readings and runs the next tic.
    fake.frozen_reads = 8;
    fake.step_us = 2000;
    TryRunTics();
    EXPECT_EQ(gametic, c.draws_instead ? 1 : 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoopUncapped,
    ::testing::Values(uncapped_case_t{"visible", 0, 1, 0, true},
                      uncapped_case_t{"hidden", 0, 0, 0, false},
                      uncapped_case_t{"menu_cap_level_running", 1, 1, 1, true},
                      uncapped_case_t{"menu_cap_level_stopped", 1, 1, 0, false}));

TEST_F(Loop, UncappedWaitsForTheFirstTic)
{
    vid_uncapped_fps = 1;
    game.screen_visible = 1;
    StartGame();
    fake.frozen_reads = 8;
    fake.step_us = 2000;
    TryRunTics();
    EXPECT_EQ(gametic, 1);
}

TEST_F(Loop, UncappedStillRunsDueTics)
{
    vid_uncapped_fps = 1;
    game.screen_visible = 1;
    StartGame();
    RunUntil(1);
    EXPECT_NEAR(gametic, 35, 1);
    ExpectRunInOrder(game.ran, 1);
}

TEST_F(Loop, OldSyncBuildsAnExtraCommandToCatchUpWithTheKeyPlayer)
{
    StartGame({"-oldsync"}, 2);
    net_client_connected = true;
    localplayer = 1;
    ticdata[0].ingame[0] = 1;
    recvtic = 1;

    AdvanceTo(1);
    TryRunTics();
    EXPECT_EQ(gametic, 1);
    // One tic of time passed, yet a second command was built.
    EXPECT_EQ(maketic, 2);
}

struct clock_offset_case_t
{
    int sync;
    int32_t offset;
    int lasttime;
};

// The offset in milliseconds, fraction and all.
void PrintTo(const clock_offset_case_t &c, std::ostream *os)
{
    *os << (c.sync ? "new_sync_" : "old_sync_") << std::setprecision(8) << c.offset / 65536.0 << "ms";
}

class LoopClockOffset : public Loop, public ::testing::WithParamInterface<clock_offset_case_t>
{
};

TEST_P(LoopClockOffset, NewSyncMovesTheClockByTheClientsOffset)
{
    const clock_offset_case_t &c = GetParam();
    StartGame(c.sync ? std::vector<std::string>{} : std::vector<std::string>{"-oldsync"});
    offsetms = c.offset;
    D_StartGameLoop();
    EXPECT_EQ(lasttime, c.lasttime);
}

INSTANTIATE_TEST_SUITE_P(
    Offsets, LoopClockOffset,
    ::testing::Values(clock_offset_case_t{1, 2000 * 65536, 70},
                      clock_offset_case_t{0, 2000 * 65536, 0},
                      clock_offset_case_t{1, -1000 * 65536, -35},
                      // 100.99 ms: whole milliseconds first, then whole tics.
                      clock_offset_case_t{1, 100 * 65536 + 65535, 3},
                      clock_offset_case_t{1, -(100 * 65536 + 65535), -3}));

struct switch_case_t
{
    std::vector<std::string> args;
    int ticdup, extratics, new_sync, lowres_turn;
};

TEST(LoopSwitches, FillTheLoopSettings)
{
    const switch_case_t cases[] = {
        {{}, 1, 1, 1, 0},
        {{"-dup", "3"}, 3, 1, 1, 0},
        {{"-dup"}, 1, 1, 1, 0},  // no number after it
        {{"-extratics", "0"}, 1, 0, 1, 0},
        {{"-extratics", "4", "-dup", "2"}, 2, 4, 1, 0},
        {{"-oldsync"}, 1, 1, 0, 0},
        {{"-shorttics"}, 1, 1, 1, 1},
        {{"-record", "demo"}, 1, 1, 1, 1},
        {{"-record", "demo", "-longtics"}, 1, 1, 1, 0},
        {{"-longtics", "-shorttics"}, 1, 1, 1, 1},
    };
    for (const switch_case_t &c : cases)
    {
        std::vector<std::string> args = {"test"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        net_gamesettings_t settings{};
        D_ReadLoopSettings(&settings);
        std::string name = ::testing::PrintToString(c.args);
        EXPECT_EQ(settings.ticdup, c.ticdup) << name;
        EXPECT_EQ(settings.extratics, c.extratics) << name;
        EXPECT_EQ(settings.new_sync, c.new_sync) << name;
        EXPECT_EQ(settings.lowres_turn, c.lowres_turn) << name;
    }
}

TEST_F(Loop, StartTakesTheSettings)
{
    drone = true;
    game_speed = 20000;
    SetArgs({"test", "-dup", "3", "-oldsync"});
    net_gamesettings_t settings{};
    D_ReadLoopSettings(&settings);
    settings.num_players = 3;
    settings.consoleplayer = -1;  // a drone's, as the server sends it
    D_StartNetGame(&settings);

    EXPECT_EQ(localplayer, 0);
    EXPECT_EQ(ticdup, 3);
    EXPECT_EQ(new_sync, 0);
    const int32_t expected[NET_MAXPLAYERS] = {1, 1, 1, 0, 0, 0, 0, 0};
    EXPECT_EQ(memcmp(local_playeringame, expected, sizeof(expected)), 0);
    EXPECT_EQ(I_GetTimeScale(), 10000);
}

struct bad_settings_case_t
{
    std::vector<std::string> args;
    int consoleplayer;
    const char *message;
};

TEST_F(Loop, BadSettingsAreFatal)
{
    const bad_settings_case_t cases[] = {
        {{"-dup", "0"}, 0, "D_StartNetGame: invalid ticdup value \\(0\\)"},
        {{"-dup", "-2"}, 0, "D_StartNetGame: invalid ticdup value \\(-2\\)"},
        {{"-dup", "zero"}, 0, "-dup zero: not a whole number"},
        {{"-dup", "256"}, 0, "D_StartNetGame: invalid ticdup value \\(256\\)"},
        {{"-dup", "99999999999"}, 0, "D_StartNetGame: invalid ticdup value \\(2147483647\\)"},
        {{"-extratics", "-1"}, 0, "D_StartNetGame: invalid extratics value \\(-1\\)"},
        {{"-extratics", "65"}, 0, "D_StartNetGame: invalid extratics value \\(65\\): the extra tics lie outside 0 to 64"},
        {{"-extratics", "128"}, 0, "D_StartNetGame: invalid extratics value \\(128\\)"},
        {{}, 8, "D_StartNetGame: invalid consoleplayer value \\(8\\)"},
        {{}, -1, "D_StartNetGame: invalid consoleplayer value \\(-1\\)"},
    };
    for (const bad_settings_case_t &c : cases)
    {
        std::vector<std::string> args = {"test", "-nogui"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        EXPECT_EXIT(
            {
                SetArgs(args);
                net_gamesettings_t settings{};
                D_ReadLoopSettings(&settings);
                settings.num_players = 1;
                settings.consoleplayer = c.consoleplayer;
                D_StartNetGame(&settings);
                exit(0);
            },
            ::testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(Loop, FewerTicsReceivedThanRunIsFatal)
{
    EXPECT_EXIT(
        {
            StartGame();
            net_client_connected = true;
            gametic = 5;
            recvtic = 2;
            TryRunTics();
            exit(0);
        },
        ::testing::ExitedWithCode(255), "TryRunTics: lowtic < gametic");
}

}  // namespace
