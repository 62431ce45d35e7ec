// Line specials: who may set off a line of each activation kind, one-shot
// and repeatable lines, switch faces and their return after 35 tics, the
// locked specials with their message, specials refused from the back side
// or without an activator, and the dispatcher's own specials with their
// arguments.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "d_player.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_sector_fixture.h"
#include "p_lights.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_spec.h"
#include "p_switch.h"
#include "test_args.h"

namespace
{

class SpecialTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        memset(static_cast<void *>(&players[0]), 0, sizeof(players[0]));
        memset(static_cast<void *>(&player), 0, sizeof(player));
        memset(static_cast<void *>(&monster), 0, sizeof(monster));
        memset(static_cast<void *>(&missile), 0, sizeof(missile));
        player.player = &players[0];
        players[0].mo = &player;
        missile.flags = MF_MISSILE;
        consoleplayer = 0;
    }

    // Line 0 of world carries special with args and the flags.
    line_t &Special(int special, std::vector<uint8_t> args, uint16_t flags)
    {
        line_t &line = world.Line(0);
        line.special = static_cast<uint8_t>(special);
        memset(line.args, 0, 5);
        memcpy(line.args, args.data(), args.size());
        line.flags = static_cast<uint16_t>(ML_TWOSIDED | flags);
        return line;
    }

    mobj_t player;
    mobj_t monster;
    mobj_t missile;
    // Sector 0 (tag 1) and the door sector 1 (tag 2) behind line 0.
    SectorWorld world{{{0, 128, 1, 160}, {0, 0, 2}, {0, 128}}, {{0, 1}, {0, 2}}};
};

constexpr uint16_t Kind(int kind)
{
    return static_cast<uint16_t>(kind << ML_SPAC_SHIFT);
}

TEST_F(SpecialTest, ActivationRules)
{
    struct case_t
    {
        const char *what;
        int lineKind;
        int reported;
        int thing;  // 0 player, 1 monster, 2 missile
        uint16_t flags;
        bool result;
    };
    const std::vector<case_t> cases = {
        {"player crosses", SPAC_CROSS, SPAC_CROSS, 0, 0, true},
        {"another kind reported", SPAC_CROSS, SPAC_USE, 0, 0, false},
        {"player uses", SPAC_USE, SPAC_USE, 0, 0, true},
        {"monster uses", SPAC_USE, SPAC_USE, 1, 0, false},
        {"monster crosses a monster line", SPAC_MCROSS, SPAC_MCROSS, 1, 0, true},
        {"monster crosses a secret monster line", SPAC_MCROSS, SPAC_MCROSS, 1, ML_SECRET, false},
        {"monster pushes", SPAC_PUSH, SPAC_PUSH, 1, 0, false},
        {"missile hits", SPAC_IMPACT, SPAC_IMPACT, 2, 0, true},
        {"missile crosses a projectile line", SPAC_PCROSS, SPAC_PCROSS, 2, 0, true},
        {"missile crosses a secret player line", SPAC_CROSS, SPAC_CROSS, 2, ML_SECRET, true},
    };
    for (const case_t &c : cases)
    {
        world.Sector(0).lightlevel = 160;
        line_t &line = Special(112, {1, 99}, static_cast<uint16_t>(Kind(c.lineKind) | c.flags));
        mobj_t *thing = c.thing == 0 ? &player : c.thing == 1 ? &monster : &missile;
        EXPECT_EQ(P_ActivateLine(&line, thing, 0, c.reported), c.result) << c.what;
        EXPECT_EQ(world.Sector(0).lightlevel, c.result ? 99 : 160) << c.what;
        EXPECT_EQ(line.special, c.result ? 0 : 112) << c.what;  // one-shot
    }
}

TEST_F(SpecialTest, RepeatableAndFailedSpecialsKeepTheLine)
{
    line_t &line = Special(112, {1, 99}, static_cast<uint16_t>(Kind(SPAC_CROSS) | ML_REPEAT_SPECIAL));
    EXPECT_TRUE(P_ActivateLine(&line, &player, 0, SPAC_CROSS));
    EXPECT_EQ(line.special, 112);
    // Nothing tagged 9: the special fails, the line still reports true and
    // keeps its special.
    Special(112, {9, 99}, Kind(SPAC_CROSS));
    EXPECT_TRUE(P_ActivateLine(&line, &player, 0, SPAC_CROSS));
    EXPECT_EQ(line.special, 112);
}

TEST_F(SpecialTest, SwitchFacesAndButtons)
{
    // With the start-up's list, a special line on an untextured face
    // changes no face and queues no button, whatever switches the data
    // lacks.
    {
        side_t &bare = world.Side(0);
        bare.toptexture = bare.midtexture = bare.bottomtexture = 0;
        line_t &line = Special(112, {1, 99}, static_cast<uint16_t>(Kind(SPAC_USE) | ML_REPEAT_SPECIAL));
        switchlist = nullptr;  // another test may have left its own table here
        P_InitSwitchList();
        P_ActivateLine(&line, &player, 0, SPAC_USE);
        EXPECT_EQ(bare.toptexture | bare.midtexture | bare.bottomtexture, 0);
        for (int32_t i = 0; i < maxbuttons; ++i)
            EXPECT_EQ(buttonlist[i].timer, 0) << i;
        free(switchlist);
    }

    int32_t pairs[3] = {10, 11, -1};
    switchlist = pairs;
    numswitches = 1;
    side_t &front = world.Side(0);

    // A repeatable use line turns its face and back after exactly 35 tics.
    front.midtexture = 10;
    line_t &line = Special(112, {1, 99}, static_cast<uint16_t>(Kind(SPAC_USE) | ML_REPEAT_SPECIAL));
    P_ActivateLine(&line, &player, 0, SPAC_USE);
    EXPECT_EQ(front.midtexture, 11);
    SectorWorld::Tic(34);
    EXPECT_EQ(front.midtexture, 11);
    SectorWorld::Tic(1);
    EXPECT_EQ(front.midtexture, 10);

    // A one-shot switch turns once and stays.
    front.toptexture = 11;
    front.midtexture = 0;
    Special(112, {1, 99}, Kind(SPAC_USE));
    P_ActivateLine(&line, &player, 0, SPAC_USE);
    EXPECT_EQ(front.toptexture, 10);
    SectorWorld::Tic(40);
    EXPECT_EQ(front.toptexture, 10);

    // A cross line never turns its face; a face matching no switch does
    // not stop the special.
    front.toptexture = 0;
    front.bottomtexture = 10;
    Special(112, {1, 50}, static_cast<uint16_t>(Kind(SPAC_CROSS) | ML_REPEAT_SPECIAL));
    P_ActivateLine(&line, &player, 0, SPAC_CROSS);
    EXPECT_EQ(front.bottomtexture, 10);
    front.bottomtexture = 77;
    Special(112, {1, 40}, Kind(SPAC_USE));
    P_ActivateLine(&line, &player, 0, SPAC_USE);
    EXPECT_EQ(world.Sector(0).lightlevel, 40);
    EXPECT_EQ(front.bottomtexture, 77);

    // More pending returns than records: the list grows.
    front.midtexture = 10;
    for (int i = 0; i < 40; ++i)
    {
        P_StartButton(&line, SWTCH_MIDDLE, 10 + (i & 1));
    }
    EXPECT_GE(maxbuttons, 40);
    SectorWorld::Tic(35);
    for (int i = 0; i < maxbuttons; ++i)
    {
        EXPECT_EQ(buttonlist[i].timer, 0);
    }
    switchlist = nullptr;
    numswitches = 0;
}

TEST_F(SpecialTest, LockedDoorAndScript)
{
    line_t &line = Special(13, {2, 64, 0, 1}, Kind(SPAC_USE));
    EXPECT_TRUE(P_ActivateLine(&line, &player, 0, SPAC_USE));
    EXPECT_EQ(line.special, 13);  // refused: the line keeps it
    EXPECT_STREQ(players[0].message, "YOU NEED THE STEEL KEY\n");
    EXPECT_EQ(players[0].message_tics, 140);
    EXPECT_EQ(players[0].message_lock, 1);
    EXPECT_EQ(world.Sector(1).specialdata, nullptr);

    players[0].keys = 1;
    EXPECT_TRUE(P_ActivateLine(&line, &player, 0, SPAC_USE));
    EXPECT_NE(world.Sector(1).specialdata, nullptr);
    EXPECT_EQ(line.special, 0);

    // Locks beyond the eleven keys refuse without a message; a lock needs
    // a player.
    players[0].message[0] = '\0';
    players[0].keys = -1;
    uint8_t beyond[5] = {2, 64, 0, 12, 0};
    EXPECT_FALSE(P_ExecuteLineSpecial(13, beyond, &line, 0, &player));
    uint8_t huge[5] = {2, 64, 0, 255, 0};
    EXPECT_FALSE(P_ExecuteLineSpecial(13, huge, &line, 0, &player));
    EXPECT_STREQ(players[0].message, "");
    uint8_t open[5] = {2, 64, 0, 0, 0};
    EXPECT_FALSE(P_ExecuteLineSpecial(13, open, &line, 0, nullptr));
    EXPECT_FALSE(P_ExecuteLineSpecial(13, open, &line, 0, &monster));
    uint8_t script[5] = {1, 0, 0, 0, 11};
    players[0].keys = 0;
    EXPECT_FALSE(P_ExecuteLineSpecial(83, script, &line, 0, &player));
    EXPECT_STREQ(players[0].message, "YOU NEED THE CASTLE KEY\n");
    EXPECT_FALSE(P_ExecuteLineSpecial(83, script, &line, 0, nullptr));
}

TEST_F(SpecialTest, RefusedWithoutWhatTheyNeed)
{
    uint8_t args[5] = {0, 10, 0, 0, 0};
    for (int special : {70, 71, 72, 74, 75})
    {
        EXPECT_FALSE(P_ExecuteLineSpecial(special, args, &world.Line(0), 1, &player)) << special;
    }
    // Specials that act on the activator do nothing without one.
    for (int special : {70, 72, 73, 129})
    {
        EXPECT_FALSE(P_ExecuteLineSpecial(special, args, nullptr, 0, nullptr)) << special;
    }
    // Specials 11 and 12 with tag 0 need a line.
    EXPECT_FALSE(P_ExecuteLineSpecial(12, args, nullptr, 0, &player));
    for (int special : {0, 1, 5, 9, 14, 33, 47, 76, 84, 97, 100, 117, 121, 139, 141, 200, 255})
    {
        EXPECT_FALSE(P_ExecuteLineSpecial(special, args, &world.Line(0), 0, &player)) << special;
    }
    EXPECT_EQ(gameaction, ga_nothing);

    // The exits refused above: a dead player takes none, a live one from
    // the front ends the game.
    players[0].player_state = PST_DEAD;
    EXPECT_FALSE(P_ExecuteLineSpecial(75, args, &world.Line(0), 0, &player));
    EXPECT_EQ(gameaction, ga_nothing);
    players[0].player_state = PST_LIVE;
    EXPECT_TRUE(P_ExecuteLineSpecial(75, args, &world.Line(0), 0, &player));
    EXPECT_EQ(gameaction, ga_completed);
    EXPECT_EQ(LeaveMap, -1);
    gameaction = ga_nothing;
    LeaveMap = 0;
}

TEST_F(SpecialTest, ThrustMovesTheActivator)
{
    uint8_t args[5] = {64, 10, 0, 0, 0};  // a quarter turn: along y
    EXPECT_TRUE(P_ExecuteLineSpecial(72, args, nullptr, 0, &player));
    EXPECT_EQ(player.momx, 10 * finecosine[64 * 32]);
    EXPECT_EQ(player.momy, 10 * finesine[64 * 32]);
}

TEST_F(SpecialTest, FloorAndCeilingTogether)
{
    uint8_t args[5] = {1, 8, 16, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(96, args, nullptr, 0, nullptr));
    EXPECT_EQ(SectorWorld::CountThinkers(T_MoveFloor), 1);
    EXPECT_EQ(SectorWorld::CountThinkers(T_MoveCeiling), 1);
    EXPECT_EQ(world.Sector(0).specialdata->function, T_MoveCeiling);
    SectorWorld::Tic(20);
    EXPECT_EQ(world.Sector(0).floorheight, Units(16));
    EXPECT_EQ(world.Sector(0).ceilingheight, Units(144));
}

TEST_F(SpecialTest, SectorSpecialsPerformedInPlace)
{
    uint8_t sound[5] = {1, 7, 0, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(140, sound, nullptr, 0, nullptr));
    EXPECT_EQ(world.Sector(0).seqType, 7);
    uint8_t untagged[5] = {0, 7, 0, 0, 0};
    EXPECT_FALSE(P_ExecuteLineSpecial(140, untagged, nullptr, 0, nullptr));
    EXPECT_EQ(world.Sector(2).seqType, 0);

    uint8_t set[5] = {0, 33, 0, 0, 0};  // tag 0: the untagged sectors
    EXPECT_TRUE(P_ExecuteLineSpecial(112, set, nullptr, 0, nullptr));
    EXPECT_EQ(world.Sector(2).lightlevel, 33);
    EXPECT_EQ(world.Sector(0).lightlevel, 160);

    uint8_t plat[5] = {1, 8, 0, 0, 0};
    EXPECT_TRUE(P_ExecuteLineSpecial(62, plat, nullptr, 0, nullptr));
    EXPECT_FALSE(P_ExecuteLineSpecial(61, plat, nullptr, 0, nullptr));  // stopped, still false
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);
}

}  // namespace
