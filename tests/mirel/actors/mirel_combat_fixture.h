// The level of the pickup, damage and death tests: one open room (1024 x
// 1024 units, ceiling 256) with three player starts, set up for one to
// three players of chosen classes, and helpers to place things.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>

#include "d_net.h"
#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "test_args.h"

class CombatTest : public ::testing::Test
{
  protected:
    static constexpr fixed_t U = FRACUNIT;

    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        mirel_plan_t plan;
        plan.rooms.push_back({0, 0, 1024, 1024, 0, 256, "FLOOR", "CEIL", 160, 0, 0, "WALL"});
        for (int16_t p = 0; p < 3; ++p)
        {
            mirel_thing_t start;
            start.x = static_cast<int16_t>(128 + 128 * p);
            start.y = 128;
            start.type = static_cast<int16_t>(p + 1);
            plan.things.push_back(start);
        }
        StartMirelWorld(MirelWorldWad({{"MAP01", BuildMirelMap(plan)}}), dir.file("combat.wad"));
    }

    void TearDown() override
    {
        netgame = 0;
        deathmatch = 0;
        gameskill = 2;
        leveltime = 0;
        consoleplayer = 0;
    }

    // Sets up the room with one player per class given (co-operative
    // network game when more than one), at skill.
    void Level(std::initializer_list<playerclass_t> classes, int skill = 2)
    {
        SetUpMirelLevel(1);
        const int count = static_cast<int>(classes.size());
        netgame = count > 1;
        int i = 0;
        for (const playerclass_t cls : classes)
        {
            PlayerClass[i++] = cls;
        }
        for (i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = i < count;
            players[i] = player_t{};
            players[i].player_state = PST_REBORN;
        }
        gameskill = skill;
        M_ClearRandom();
        ::testing::internal::CaptureStdout();
        G_DoLoadLevel();
        ::testing::internal::GetCapturedStdout();
        gameskill = skill;
    }

    // A thing of type at (x, y) on the floor.
    static mobj_t *Spawn(int type, int x = 512, int y = 512)
    {
        return P_SpawnMobj(x * U, y * U, ONFLOORZ, type);
    }

    static bool Gone(const mobj_t *mo)
    {
        return P_ThinkerRemoved(&mo->thinker);
    }

    TempDir dir;
};
