// Simulation speed of the Mirel engine: game tics per second on a level
// with players of all three classes and six monsters chasing them, every
// thinker running and the players walking by a fixed script.

#include <benchmark/benchmark.h>

#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_wad.h"
#include "mirel_world_fixture.h"
#include "p_setup.h"
#include "p_tick.h"
#include "process.h"
#include "test_args.h"

namespace
{

mirel_plan_t Arena()
{
    mirel_plan_t plan;
    plan.rooms.push_back({0, 0, 1024, 1024, 0, 128, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
    // Start types 1, 2 and 3 stand in a row at x 128, 192 and 256, one for each player that
    // SetUpArena puts in the game.
    for (int16_t p = 0; p < 3; ++p)
    {
        mirel_thing_t start;
        start.x = static_cast<int16_t>(128 + 64 * p);
        start.y = 128;
        start.type = static_cast<int16_t>(p + 1);
        plan.things.push_back(start);
    }
    // Each row is x, y and thing type.
    const int16_t monsters[][3] = {{700, 700, 10030}, {800, 300, 10030}, {300, 800, 107},
                                   {900, 900, 107},   {600, 200, 115},   {200, 600, 10030}};
    for (const auto &m : monsters)
    {
        mirel_thing_t thing;
        thing.x = m[0];
        thing.y = m[1];
        thing.type = m[2];
        thing.options = 0x7 | 0xE0 | 0x700;
        plan.things.push_back(thing);
    }
    return plan;
}

// Starts the world once per process but reloads the level on each call, so every run begins from a
// fresh arena.
void SetUpArena()
{
    // Static, so that the folder with the WAD outlives the call that wrote it.
    static TempDir dir;
    static bool started = false;
    if (!started)
    {
        SetArgs({"bench", "-nogui"});
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(Arena())}}), dir.file("bench.wad"));
        started = true;
    }
    SetUpMirelLevel(1);
    netgame = 1;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i < 3;
        PlayerClass[i] = static_cast<playerclass_t>(i % 3);
        players[i] = player_t{};
        players[i].player_state = PST_REBORN;
    }
    // Cleared before the load, so that each run draws the same random sequence.
    M_ClearRandom();
    G_DoLoadLevel();
}

void BM_MirelSimulationTics(benchmark::State &state)
{
    SetUpArena();
    int tic = 0;
    for (auto _ : state)
    {
        for (int p = 0; p < 3; ++p)
        {
            ticcmd_t &cmd = players[p].cmd;
            // Clears what the last tic left, so only the two fields below are set.
            cmd = ticcmd_t{};
            // Speed is -25, 0 or 25 and steps every 35 tics: at tic 0 players 0, 1 and 2 get -25,
            // 0 and 25, at tic 35 they get 0, 25 and -25.
            cmd.forwardmove = static_cast<int8_t>(((tic / 35 + p) % 3 - 1) * 25);
            // Turns 35 tics one way and 35 back, so the commanded turns cancel out over 70 tics.
            cmd.angleturn = static_cast<int16_t>((tic % 70 < 35 ? 1 : -1) * 256 * (p + 1));
        }
        P_Ticker();
        ++tic;
    }
    state.SetItemsProcessed(state.iterations());
    netgame = 0;
}
BENCHMARK(BM_MirelSimulationTics);

}  // namespace
