// Mirel saves of polyobject motions: a mirrored rotation saved while it
// runs (in a game file, or left and re-entered in a hub) comes back with
// the polyobjects busy as in the game that ran on, so a re-trigger is
// refused or accepted on the same tics; a save whose movers carry no
// record of that still loads, each polyobject naming its own mover.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "d_args.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "g_hub.h"
#include "mirel_fixture.h"
#include "mirel_world_fixture.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "p_world.h"
#include "po_man.h"
#include "po_move.h"
#include "sv_save.h"
#include "test_args.h"

namespace
{

// Two halves of a hall; polyobject 1 stands in the south half, its
// mirror 2 in the north half (the walls are built in the solid strip east
// of the hall).
mirel_plan_t MirrorHall()
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 512, 128, 0, 128, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
        {0, 128, 512, 256, 0, 128, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
        {512, 0, 640, 256, 0, 0, "FLOOR1", "CEIL1", 160, 0, 0, "MWALL1"},
    };
    plan.polys = {
        {2, 544, 32, 576, 96, 1, 256, 64, false, 2, 0, "MDOOR1"},
        {2, 544, 160, 576, 224, 2, 256, 192, false, 0, 0, "MDOOR1"},
    };
    mirel_thing_t start;
    start.x = 32;
    start.y = 100;
    start.type = 1;
    plan.things.push_back(start);
    return plan;
}

// A quarter turn of polyobject 1 in 64 tics, mirrored by polyobject 2.
const uint8_t kTurn[5] = {1, 8, 64, 0, 0};

class PolySave : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        const mirel_map_t map = BuildMirelMap(MirrorHall());
        StartMirelWorld(MirelWorldWad({{"MAP01", map}, {"MAP02", map}}), dir.file("poly.wad"));
        old_save_path = SavePath;
        save_path = dir.file("") + "/";
        SavePath = save_path.data();
        netgame = 0;
        maxplayers = MAXPLAYERS;
        SetUpMirelLevel(1);
        gamestate = GS_LEVEL;
        demoplayback = demorecording = 0;
    }

    void TearDown() override { SavePath = old_save_path; }

    static void Quiet(void (*action)())
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        action();
        ::testing::internal::GetCapturedStdout();
        ::testing::internal::GetCapturedStderr();
    }

    // Starts the mirrored turn with the mirror held by a thing against its
    // wall for a while, so that it ends after polyobject 1's own turn, and
    // runs 25 tics.
    static void StartHeldTurn()
    {
        mobj_t *holder = TestThing(256 + 34, 192, 0, 16, 56, MF_SOLID);
        ASSERT_TRUE(EV_RotatePoly(kTurn, 1, false));
        for (int tic = 0; tic < 25; ++tic)
        {
            if (tic == 20)
            {
                P_RemoveMobj(holder);
            }
            P_Ticker();
        }
        const polyobj_t *po1 = PO_FindByNumber(1);
        const polyobj_t *po2 = PO_FindByNumber(2);
        ASSERT_NE(po1->specialdata, nullptr);
        ASSERT_EQ(po1->specialdata, po2->specialdata);
        ASSERT_EQ(po1->angle, 25u << 24);
        ASSERT_GT(po2->angle, 0u - (25u << 24));  // held back
    }

    // Per tic until both are still: whether each polyobject is busy (a
    // re-trigger without override is refused), and the angles.
    static std::vector<uint32_t> RunOn()
    {
        std::vector<uint32_t> trace;
        for (int tic = 0; tic < 100; ++tic)
        {
            P_Ticker();
            const polyobj_t *po1 = PO_FindByNumber(1);
            const polyobj_t *po2 = PO_FindByNumber(2);
            trace.push_back((po1->specialdata != nullptr ? 1u : 0u) | (po2->specialdata != nullptr ? 2u : 0u));
            trace.push_back(po1->angle);
            trace.push_back(po2->angle);
        }
        return trace;
    }

    // The tic from which polyobject 1 is free in a trace.
    static int FreeFrom(const std::vector<uint32_t> &trace)
    {
        for (size_t i = 0; i < trace.size(); i += 3)
        {
            if ((trace[i] & 1u) == 0)
            {
                return static_cast<int>(i / 3);
            }
        }
        return -1;
    }

    std::string MapFile() const { return save_path + "mrl001.sav"; }

    TempDir dir;
    std::string save_path;
    char *old_save_path = nullptr;
};

TEST_F(PolySave, MirroredTurnComesBackBusyAsItRan)
{
    StartHeldTurn();
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "POLY")); });
    const std::vector<uint32_t> ran_on = RunOn();
    // Polyobject 1 stays busy until its mirror stops, 12 tics after its own
    // turn ended (39 tics after the save).
    EXPECT_EQ(FreeFrom(ran_on), 50);

    Quiet([] { ASSERT_EQ(SV_LoadGame(0, false), LOAD_DONE); });
    EXPECT_EQ(PO_FindByNumber(1)->specialdata, PO_FindByNumber(2)->specialdata);
    const std::vector<uint32_t> loaded = RunOn();
    EXPECT_EQ(loaded, ran_on);

    // Hub travel: the map left during the turn comes back the same.
    Quiet([] { ASSERT_EQ(SV_LoadGame(0, false), LOAD_DONE); });
    Quiet([] { SV_MapTeleport(2, 0); });
    ASSERT_EQ(gamemap, 2);
    Quiet([] { SV_MapTeleport(1, 0); });
    ASSERT_EQ(gamemap, 1);
    EXPECT_EQ(RunOn(), ran_on);

    // Where the game that ran on refuses a re-trigger, the loaded one does
    // too; a tic later both accept it.
    Quiet([] { ASSERT_EQ(SV_LoadGame(0, false), LOAD_DONE); });
    for (int tic = 0; tic < FreeFrom(ran_on); ++tic)
    {
        P_Ticker();
    }
    EXPECT_FALSE(EV_RotatePoly(kTurn, -1, false));
    P_Ticker();
    EXPECT_TRUE(EV_RotatePoly(kTurn, -1, false));
}

// A save written before the movers recorded which polyobjects name them
// (zeros in their record headers) loads: each polyobject names its own
// mover, and the turn runs to its end.
TEST_F(PolySave, SaveWithoutTheRecordLoads)
{
    StartHeldTurn();
    Quiet([] { ASSERT_TRUE(SV_SaveGame(0, "POLY")); });
    std::string bytes;
    {
        std::ifstream in(MapFile(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    int movers = 0;
    for (size_t at = bytes.find("PONM"); at != std::string::npos; at = bytes.find("PONM", at + 12))
    {
        bytes.replace(at, 12, std::string(12, '\0'));
        ++movers;
    }
    ASSERT_EQ(movers, 2);
    {
        std::ofstream out(MapFile(), std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    Quiet([] { ASSERT_EQ(SV_LoadGame(0, false), LOAD_DONE); });
    const polyobj_t *po1 = PO_FindByNumber(1);
    const polyobj_t *po2 = PO_FindByNumber(2);
    ASSERT_NE(po1->specialdata, nullptr);
    ASSERT_NE(po2->specialdata, nullptr);
    EXPECT_NE(po1->specialdata, po2->specialdata);
    // Polyobject 1 is free when its own turn ends.
    const std::vector<uint32_t> trace = RunOn();
    EXPECT_EQ(FreeFrom(trace), 38);
    EXPECT_EQ(po1->angle, ANG90);
    EXPECT_EQ(po2->angle, ANG270);
    EXPECT_EQ(po1->specialdata, nullptr);
    EXPECT_EQ(po2->specialdata, nullptr);
}

}  // namespace
