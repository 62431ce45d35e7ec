// Swirling liquid flats in the 3D view: a floor whose flat translation asks
// for a swirl style is drawn from the distorted copy of that level tic,
// the same way every time within a tic and differently from the plain
// flat and from the next tic.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "d_loop.h"
#include "d_view.h"
#include "g_game.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "mirel_scene.h"
#include "p_anim.h"
#include "r_data.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_things.h"
#include "test_args.h"

namespace
{

class SwirlTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetMirelScreen(1);
        StartMirelRenderer(MirelSceneWad(), dir.file("scene.wad"));
        R_InitSprites(scene_sprnames);
        P_InitFTAnims();
        // The tests give flats swirling pictures themselves, so the tables
        // the surface animation would build are built here.
        for (int style = 1; style <= 4; ++style)
        {
            P_SwirlFrames(style);
        }
        frame = std::make_unique<test_frame_t>();
        setblocks = 11;
        setdetail = 0;
        R_ExecuteSetViewSize();
        scene = std::make_unique<scene_t>();
        BuildTwoRooms(*scene);
        Sky1Texture = R_TextureNumForName("SKY1");
        Sky2Texture = R_TextureNumForName("SKY2");
        DoubleSky = 0;
        singletics = 1;
        gametic = leveltime = realleveltime = 5;
        oldleveltime = 4;
        fractionaltic = 0;
    }
    void TearDown() override
    {
        frame.reset();
        R_ShutdownPlanes();
        R_ShutdownSegs();
        R_ShutdownThings();
        StopMirelRenderer();
    }

    uint64_t Draw()
    {
        R_RenderPlayerView(scene->player);
        return FrameHash(frame->pixels);
    }

    TempDir dir;
    std::unique_ptr<test_frame_t> frame;
    std::unique_ptr<scene_t> scene;
};

TEST_F(SwirlTest, SwirlingFloorsFollowTheLevelTic)
{
    const uint64_t plain = Draw();
    const int floors[2] = {R_FlatNumForName("FLOOR1"), R_FlatNumForName("FLOOR2")};
    for (int style = 1; style <= 4; ++style)
    {
        SCOPED_TRACE(testing::Message() << "style " << style);
        for (const int flat : floors)
        {
            flattranslation[flat] = -style;
        }
        leveltime = 5;
        const uint64_t first = Draw();
        EXPECT_NE(first, plain);
        EXPECT_EQ(Draw(), first);
        EXPECT_TRUE(DumpFrame("swirl_" + std::to_string(style), frame->pixels));
        leveltime = 6;
        EXPECT_NE(Draw(), first);
    }
    for (const int flat : floors)
    {
        flattranslation[flat] = flat;
    }
    leveltime = 5;
    EXPECT_EQ(Draw(), plain);
}

}  // namespace
