// The Mirel 3D view drawn over small scenes: golden frames of the two-room
// scene (walls, floors, sky, lower wall, masked grating, sprites opaque,
// translucent and colour-translated) and a double sky, at two resolutions in palette and
// true colour, a closed view painted in every pixel, interpolation between
// tics matching the midway position, low detail and mirrored levels, the
// same frame with any number of drawing threads,
// malformed data refused with clear messages instead of reading outside
// the tables, and a short flat drawn padded.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "d_loop.h"
#include "d_settings.h"
#include "g_game.h"
#include "i_pal.h"
#include "info.h"
#include "mirel_fixture.h"
#include "mk_widgets.h"
#include "mirel_render_fixture.h"
#include "m_workers.h"
#include "mirel_scene.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_sprun.h"
#include "r_things.h"
#include "test_args.h"
#include "v_pproc.h"
#include "v_video.h"
#include "d_view.h"
#include "p_anim.h"

namespace
{

// A colour no drawer writes (alpha 0).
constexpr pixel_t UNPAINTED = 0x00123456u;

class SceneTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        Start(1, 0);
    }
    void TearDown() override
    {
        frame.reset();
        vid_uncapped_fps = 0;
        gp_flip_levels = 0;
        vid_truecolor = 0;
        R_ShutdownPlanes();
        R_ShutdownSegs();
        R_ShutdownThings();
        StopMirelRenderer();
    }

    void Start(int r, int truecolor, bool wide = false)
    {
        frame.reset();
        SetMirelScreen(r, wide);
        StartMirelRenderer(MirelSceneWad(), dir.file("scene.wad"));
        R_InitSprites(scene_sprnames);
        if (truecolor != 0)
        {
            vid_truecolor = truecolor;
            R_InitTrueColormaps("COLORMAP");
            I_InitPALTransMaps();
            R_InitLightTables();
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
        LevelUseFullBright = 1;
        singletics = 1;
        gametic = 5;
        leveltime = 5;
        realleveltime = 5;
        oldleveltime = 4;
        fractionaltic = 0;
    }

    void Draw()
    {
        std::fill(frame->pixels.begin(), frame->pixels.end(), UNPAINTED);
        R_RenderPlayerView(scene->player);
    }

    // Pixels of the view window not painted with an opaque colour.
    size_t Unpainted() const
    {
        size_t count = 0;
        for (int x = viewwindowx; x < viewwindowx + scaledviewwidth; ++x)
        {
            for (int y = viewwindowy; y < viewwindowy + viewheight; ++y)
            {
                count += (frame->pixels[static_cast<size_t>(x * SCREENHEIGHT + y)] >> 24) != 0xFF;
            }
        }
        return count;
    }

    pixel_t At(int x, int y) const { return frame->pixels[static_cast<size_t>(x * SCREENHEIGHT + y)]; }

    TempDir dir;
    std::unique_ptr<test_frame_t> frame;
    std::unique_ptr<scene_t> scene;
};

TEST_F(SceneTest, GoldenFramesPaintEveryPixel)
{
    struct
    {
        int r;
        int truecolor;
        uint64_t hash;
    } const cases[] = {
        {1, 0, 0x2ae82a67072d9fa5ull},
        {2, 0, 0x11b0f5764a989193ull},
        {1, 1, 0xcec3288f930c0332ull},
        {2, 2, 0x8da892ea93492417ull},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << c.r << " colour mode " << c.truecolor);
        Start(c.r, c.truecolor);
        Draw();
        EXPECT_EQ(Unpainted(), 0u);
        const std::string name = "scene_r" + std::to_string(c.r) + "_tc" + std::to_string(c.truecolor);
        EXPECT_TRUE(DumpFrame(name, frame->pixels));
        EXPECT_EQ(FrameHash(frame->pixels), c.hash) << std::hex << FrameHash(frame->pixels);
        EXPECT_GT(MKRender.segs, 0);
        EXPECT_EQ(MKRender.sprites, 4);
    }
}

// A double sky (the second layer drawn over the first where the second is
// transparent) gives the same frames as it always has, also where
// neighbouring columns show one texture column.
TEST_F(SceneTest, DoubleSkyGoldenFrames)
{
    struct
    {
        int r;
        int truecolor;
        uint64_t hash;
    } const cases[] = {
        {1, 0, 0x69741b10d89a65afull},
        {2, 0, 0xb64bda58f79df0fbull},
        {2, 1, 0xa423eef3579d8133ull},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << c.r << " colour mode " << c.truecolor);
        Start(c.r, c.truecolor);
        // The layer in front has gaps (colour 0) through which the other shows.
        Sky1Texture = R_TextureNumForName("SKY2");
        Sky2Texture = R_TextureNumForName("SKY1");
        DoubleSky = 1;
        Draw();
        EXPECT_EQ(Unpainted(), 0u);
        EXPECT_EQ(FrameHash(frame->pixels), c.hash) << std::hex << FrameHash(frame->pixels);
    }
    DoubleSky = 0;
}

// A sky whose picture is 40 rows high (the rows wrap by modulo) and whose
// texture is 24 rows (the rows past it show colour 0), alone, behind the
// scene's second sky, and in low detail, with the view pitched so that the
// columns start on other rows and wrap.
TEST_F(SceneTest, SkyOfAnOddHeightGoldenFrames)
{
    struct
    {
        int r;
        int doublesky;
        int detail;
        int look;
        uint64_t hash;
    } const cases[] = {
        {1, 0, 0, 0, 0xfc8779105a3eae2eull},   {1, 0, 0, 60, 0x5e270270cc1da60aull},
        {1, 0, 0, 20, 0xd1c5f2771ae89e8eull},  {1, 1, 0, 60, 0x4daa36d81fb378ffull},
        {1, 0, 1, -30, 0xb54d265b4a0e9247ull}, {2, 0, 0, 60, 0x97f2d9e25ed8ce7aull},
        {2, 1, 0, 20, 0xe3ed5436d7154daaull},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << c.r << " double " << c.doublesky << " detail "
                                        << c.detail << " look " << c.look);
        Start(c.r, 0);
        Sky1Texture = R_TextureNumForName(c.doublesky != 0 ? "SKY2" : "DUSKSKY");
        Sky2Texture = R_TextureNumForName("DUSKSKY");
        DoubleSky = c.doublesky;
        setdetail = c.detail;
        R_ExecuteSetViewSize();
        scene->player->look_dir = c.look;
        scene->player->look_dir_fine = c.look * 8;
        Draw();
        EXPECT_EQ(Unpainted(), 0u);
        EXPECT_EQ(FrameHash(frame->pixels), c.hash) << std::hex << FrameHash(frame->pixels);
    }
    DoubleSky = 0;
    setdetail = 0;
    R_ExecuteSetViewSize();
}

// At an uncapped frame rate halfway through a tic, the view and the things
// are drawn at the midpoints of their moves: the frame equals the capped
// frame of a world standing at those midpoints.
TEST_F(SceneTest, InterpolatedFrameShowsTheMidpoints)
{
    const auto move = [&](bool interpolated) {
        for (mobj_t &thing : scene->things)
        {
            const fixed_t shift = IntToFixed(thing.player != nullptr || &thing == scene->player->mo ? 16 : -24);
            if (interpolated)
            {
                thing.old_x = thing.x - shift;
                thing.old_y = thing.y + shift;
            }
            else
            {
                thing.x -= shift / 2;
                thing.y += shift / 2;
                thing.old_x = thing.x;
                thing.old_y = thing.y;
            }
        }
        scene->player->old_view_z = scene->player->view_z - (interpolated ? IntToFixed(8) : 0);
        if (!interpolated)
        {
            scene->player->view_z -= IntToFixed(4);
            scene->player->old_view_z = scene->player->view_z;
        }
    };

    move(false);
    vid_uncapped_fps = 0;
    Draw();
    const uint64_t capped = FrameHash(frame->pixels);

    Start(1, 0);
    move(true);
    vid_uncapped_fps = 1;
    fractionaltic = FRACUNIT / 2;
    Draw();
    EXPECT_EQ(FrameHash(frame->pixels), capped);

    // On the first tics of a level nothing is interpolated.
    leveltime = 1;
    Draw();
    EXPECT_NE(FrameHash(frame->pixels), capped);
}

// Low detail draws every column twice and mirrored levels draw the scene
// the other way round; both still paint every pixel of the view, and the
// mirrored frame keeps the sky and walls in mirrored places.
TEST_F(SceneTest, LowDetailAndMirroredLevelsPaintEveryPixel)
{
    Draw();
    const std::vector<pixel_t> plain = frame->pixels;

    setdetail = 1;
    R_ExecuteSetViewSize();
    Draw();
    EXPECT_EQ(Unpainted(), 0u);
    for (int x = 0; x < SCREENWIDTH; x += 2)
    {
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            ASSERT_EQ(At(x, y), At(x + 1, y)) << x << "," << y;
        }
    }

    setdetail = 0;
    gp_flip_levels = 1;
    R_ExecuteSetViewSize();
    Draw();
    EXPECT_EQ(Unpainted(), 0u);
    // The floor and ceiling rows far from the sprites mirror exactly.
    size_t same = 0;
    for (int x = 0; x < SCREENWIDTH; ++x)
    {
        same += At(SCREENWIDTH - 1 - x, 2) == plain[static_cast<size_t>(x * SCREENHEIGHT + 2)];
    }
    EXPECT_GT(same, static_cast<size_t>(SCREENWIDTH * 9 / 10));
}

// Wall and flat columns queued during the walk and drawn by the helpers
// meanwhile; planes, sprites, the masked grating and the weapon in bands of
// columns: the same frame whatever the number of drawing threads (one draws
// everything in one pass), in high and low detail, mirrored, with the view
// looking up, and with the weapon drawn after the smoothing effect.
TEST_F(SceneTest, SameFrameWithAnyNumberOfDrawingThreads)
{
    Start(3, 1);
    state_t weapon{};
    weapon.sprite = SPR_STAT;
    pspdef_t &psp = scene->player->psprites[ps_weapon];
    psp.state = &weapon;
    psp.draw_x = IntToFixed(150);
    psp.draw_y = IntToFixed(120);
    const struct
    {
        const char *name;
        int detail;
        int flip;
        int look;
        int smoothing;
    } cases[] = {{"high detail", 0, 0, 0, 0},
                 {"low detail", 1, 0, 0, 0},
                 {"mirrored, looking up", 0, 1, 40, 0},
                 {"smoothed", 0, 0, 0, 1}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.name);
        setdetail = c.detail;
        gp_flip_levels = c.flip;
        post_supersample = c.smoothing;
        R_ExecuteSetViewSize();
        scene->player->look_dir = c.look;
        scene->player->look_dir_fine = c.look * 8;
        std::vector<pixel_t> one;
        for (int threads : {1, 2, 3, 8})
        {
            SCOPED_TRACE(threads);
            vid_render_threads = threads;
            Draw();
            EXPECT_EQ(R_DrawingThreads(), threads);
            if (threads == 1)
            {
                EXPECT_EQ(Unpainted(), 0u);
                one = frame->pixels;
            }
            else
            {
                ASSERT_EQ(frame->pixels, one);
            }
        }
    }
    vid_render_threads = 1;
    post_supersample = 0;
    psp.state = nullptr;
}

// A closed view: the player stands in the east room with the grating
// behind; every pixel is painted from the floor, walls and sky.
TEST_F(SceneTest, EastRoomUnderTheSkyIsClosed)
{
    mobj_t *mo = scene->player->mo;
    mo->x = mo->old_x = IntToFixed(460);
    mo->y = mo->old_y = IntToFixed(60);
    mo->angle = mo->old_angle = ANG90 + ANG45;
    mo->subsector = &scene->subsectors[1];
    scene->player->view_z = scene->player->old_view_z = IntToFixed(24 + 41);
    Draw();
    EXPECT_EQ(Unpainted(), 0u);
    EXPECT_TRUE(DumpFrame("scene_east", frame->pixels));
    // The top row is sky: the sky texture's colours at full brightness.
    bool sky = false;
    for (int i = 0; i < 256 && !sky; ++i)
    {
        sky = At(SCREENWIDTH / 2, 0) == pal_color[i];
    }
    EXPECT_TRUE(sky);
}

// The weapon sprite is moved down by the class and weapon offset only while
// the view fills the screen, and stays in place when the player looks up.
TEST_F(SceneTest, WeaponSpriteKeepsItsPlace)
{
    state_t weapon{};
    weapon.sprite = SPR_STAT;
    pspdef_t &psp = scene->player->psprites[ps_weapon];
    psp.draw_x = IntToFixed(160);
    psp.draw_y = IntToFixed(150);
    scene->player->player_class = PCLASS_MAGE;
    scene->player->ready_weapon = 1;

    // The first and last rows of column 160 that the weapon changes.
    const auto rows = [&] {
        psp.state = nullptr;
        Draw();
        const std::vector<pixel_t> without = frame->pixels;
        psp.state = &weapon;
        Draw();
        int first = -1;
        int last = -1;
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            if (At(160, y) != without[static_cast<size_t>(160 * SCREENHEIGHT + y)])
            {
                first = first < 0 ? y : first;
                last = y;
            }
        }
        return std::pair<int, int>(first, last);
    };

    // Its top row is 150 - 60 (the figure's top offset) below the top,
    // plus the mage's offset of 20 for the second weapon.
    const auto straight = rows();
    EXPECT_EQ(straight.first, 150 - 60 + 20);
    EXPECT_EQ(straight.second, straight.first + 63);

    scene->player->look_dir_fine = scene->player->old_look_dir_fine = 8 * 40;
    EXPECT_EQ(rows(), straight);
    scene->player->look_dir_fine = scene->player->old_look_dir_fine = 0;

    setblocks = 10;
    R_ExecuteSetViewSize();
    const auto bar = rows();
    EXPECT_EQ(bar.first, 150 - 60 - (100 - viewheight / 2));

    // In low detail at 2x the weapon looks the same whichever way the view
    // looks: every pixel it covers keeps its place and its colour.
    const auto with_weapon = [&](int look, std::vector<bool> *covered) {
        scene->player->look_dir_fine = scene->player->old_look_dir_fine = look;
        pspdef_t &low = scene->player->psprites[ps_weapon];
        low.draw_x = IntToFixed(160);
        low.draw_y = IntToFixed(150);
        low.state = nullptr;
        Draw();
        const std::vector<pixel_t> without = frame->pixels;
        low.state = &weapon;
        Draw();
        for (size_t i = 0; i < without.size(); ++i)
        {
            if (frame->pixels[i] != without[i])
            {
                (*covered)[i] = true;
            }
        }
        return frame->pixels;
    };
    Start(2, 0);
    scene->player->player_class = PCLASS_MAGE;
    scene->player->ready_weapon = 1;
    setdetail = 1;
    R_ExecuteSetViewSize();
    std::vector<bool> covered(frame->pixels.size());
    const std::vector<pixel_t> level = with_weapon(0, &covered);
    for (const int look : {8 * 40, -8 * 40})
    {
        const std::vector<pixel_t> looking = with_weapon(look, &covered);
        size_t moved = 0;
        for (size_t i = 0; i < covered.size(); ++i)
        {
            moved += covered[i] && looking[i] != level[i];
        }
        EXPECT_EQ(moved, 0u) << look;
    }
    EXPECT_GT(std::count(covered.begin(), covered.end(), true), 1000);
}

// With shadows on, a shootable thing standing on the floor casts a
// flattened shadow; 8 units up it still does, 9 units up it does not.
TEST_F(SceneTest, SpriteShadowsNeedTheFloorClose)
{
    mobj_t &figure = scene->things[0];
    figure.flags |= MF_SHOOTABLE;
    const fixed_t floor = figure.z;
    const auto changes = [&](int height) {
        figure.z = figure.old_z = floor + IntToFixed(height);
        vis_sprite_shadows = 0;
        Draw();
        const uint64_t plain = FrameHash(frame->pixels);
        vis_sprite_shadows = 1;
        Draw();
        vis_sprite_shadows = 0;
        return FrameHash(frame->pixels) != plain;
    };
    EXPECT_TRUE(changes(0));
    EXPECT_TRUE(changes(8));
    EXPECT_FALSE(changes(9));
}

// Copying the rows of a magnified picture column from the screen column
// before draws exactly the frame that drawing every column from its posts
// draws: figures near (magnified several times even at 1x) and far,
// clipped by the view's edge and by the ceiling's edge of the wall between
// the rooms, one sunk into a liquid, one lit by both rooms, shadowed on the floor, translucent,
// glowing and colour-translated, the weapon, lit column by column, on a
// mirrored level; at 1x, 3x and 6x wide, in both detail levels, on one and
// on several drawing threads.
TEST_F(SceneTest, RunCacheDrawsTheSameFrames)
{
    const struct
    {
        int r;
        bool wide;
        int truecolor;
    } sizes[] = {{1, false, 0}, {3, false, 1}, {6, true, 1}};
    const struct
    {
        const char *name;
        int degrees;
        int look;
        int flip;
        int column_light;
    } views[] = {{"straight", 0, 0, 0, 0},
                 {"turned left, looking up, lit by column", 20, 30, 0, 1},
                 {"turned right, lit by column", -25, 0, 0, 1},
                 {"mirrored", -15, -20, 1, 0}};
    state_t weapon{};
    weapon.sprite = SPR_STAT;
    for (const auto &size : sizes)
    {
        SCOPED_TRACE(testing::Message() << "resolution " << size.r << (size.wide ? " wide" : ""));
        Start(size.r, size.truecolor, size.wide);
        mobj_t &near = scene->things[0];  // close in front, partly past the view's left edge
        near.x = near.old_x = IntToFixed(72);
        near.y = near.old_y = IntToFixed(142);
        near.flags |= MF_SHOOTABLE;
        mobj_t &sunk = scene->things[1];  // in the east room, in a liquid
        sunk.floor_clip = IntToFixed(10);
        sunk.flags |= MF_SHOOTABLE;
        // High in the east room: their tops are cut by the west room's
        // lower ceiling, along its edge.
        for (const int y : {40, 110, 200})
        {
            mobj_t *high = scene->Thing(300, y, 1, SPR_STAT);
            high->z = high->old_z = IntToFixed(100);
        }
        // At the edge between the rooms: lit by both, column by column.
        scene->Thing(250, 60, 0, SPR_STAT);
        scene->Install();
        // The grating lowered by half a bar, so that the ceiling's edge shows
        // through the gaps of its top row.
        scene->sides[2].rowoffset = scene->sides[3].rowoffset = IntToFixed(8);
        pspdef_t &psp = scene->player->psprites[ps_weapon];
        psp.state = &weapon;
        psp.draw_x = IntToFixed(150);
        psp.draw_y = IntToFixed(120);
        vis_sprite_shadows = 1;
        mobj_t *eye = scene->player->mo;
        for (const auto &view : views)
        {
            SCOPED_TRACE(view.name);
            eye->angle = eye->old_angle = static_cast<angle_t>(static_cast<int64_t>(ANG1) * view.degrees);
            scene->player->look_dir = view.look;
            scene->player->look_dir_fine = scene->player->old_look_dir_fine = view.look * 8;
            gp_flip_levels = view.flip;
            vis_sprite_light = view.column_light;
            for (const int detail : {0, 1})
            {
                SCOPED_TRACE(detail != 0 ? "low detail" : "high detail");
                setdetail = detail;
                R_ExecuteSetViewSize();
                for (const int threads : {1, 3, 8})
                {
                    SCOPED_TRACE(testing::Message() << threads << " threads");
                    vid_render_threads = threads;
                    r_masked_run_cache = 0;
                    const uint64_t before = R_SpRunCopiedColumns();
                    Draw();
                    EXPECT_EQ(R_SpRunCopiedColumns(), before);
                    const std::vector<pixel_t> drawn = frame->pixels;
                    r_masked_run_cache = 1;
                    Draw();
                    // Enough columns repeat for copies in every case.
                    EXPECT_GT(R_SpRunCopiedColumns(), before);
                    ASSERT_TRUE(frame->pixels == drawn);
                }
            }
        }
    }
    vid_render_threads = 1;
    vis_sprite_shadows = 0;
    vis_sprite_light = 0;
    setdetail = 0;
    scene->player->psprites[ps_weapon].state = nullptr;
}

// A band of columns never copies from the column before it, though the
// same thread drew that column last with the same picture column: there
// the column may belong to another band, not drawn yet (here: cleared).
// The weapon alone is drawn over a plain wall at 6x, each picture column
// six screen columns wide, in two bands split at each of twelve columns.
TEST_F(SceneTest, RunCacheNeverCopiesAcrossBands)
{
    Start(6, 0);
    mobj_t *eye = scene->player->mo;
    eye->angle = eye->old_angle = ANG180;  // the west wall; the figures behind
    state_t weapon{};
    weapon.sprite = SPR_STAT;
    pspdef_t &psp = scene->player->psprites[ps_weapon];
    psp.state = &weapon;
    psp.draw_x = IntToFixed(150);
    psp.draw_y = IntToFixed(120);
    Draw();
    const std::vector<pixel_t> whole = frame->pixels;
    const auto column = [&](int x) { return viewwindowx + flipviewwidth[x]; };
    const int middle = centerx - 10 * vid_resolution;
    ASSERT_NE(At(column(middle), centery), At(column(middle), centery - 40 * vid_resolution));  // the weapon is there
    for (int k = middle; k < middle + 12; ++k)
    {
        SCOPED_TRACE(k);
        R_PrepareMasked(true);
        R_DrawMaskedBand(0, k);
        std::fill_n(frame->pixels.begin() + static_cast<ptrdiff_t>(column(k)) * SCREENHEIGHT, SCREENHEIGHT,
                    UNPAINTED);
        R_DrawMaskedBand(k + 1, viewwidth - 1);
        R_FinishMasked();
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            ASSERT_EQ(At(column(k + 1), y), whole[static_cast<size_t>(column(k + 1) * SCREENHEIGHT + y)]) << y;
        }
    }
    psp.state = nullptr;
}

// The precache builds the composites of the textures the level uses.
TEST_F(SceneTest, PrecacheBuildsTheLevelsComposites)
{
    const int grate = R_TextureNumForName("GRATE");
    EXPECT_EQ(texturecomposite[grate], nullptr);
    R_PrecacheLevel();
    EXPECT_NE(texturecomposite[grate], nullptr);
    EXPECT_NE(texturecomposite2[grate], nullptr);
    EXPECT_NE(texturecomposite2[Sky2Texture], nullptr);
}

// Openings pick their precision row by bit length; heights of 32768 units
// and more (reachable with 16-bit map heights) stay on the last row.
TEST(WallPrecision, OpeningRows)
{
    const struct
    {
        int32_t height;
        int row;
    } cases[] = {{1, 0}, {255, 0}, {256, 1}, {511, 1}, {512, 2}, {16384, 7}, {32767, 7}, {32768, 7}, {65535, 7}};
    for (const auto &c : cases)
    {
        EXPECT_EQ(R_OpeningScaleRow(c.height), c.row) << c.height;
    }
}

// A huge opening draws without reading past the precision table, and a
// seg whose length field is 0 while its ends differ is passed over instead
// of dividing by 0: its line still counts as seen for the automap, but it
// stores no wall range, so the frame is the one drawn when the seg covers
// no column at all, painted everywhere by the room behind it.
TEST_F(SceneTest, HugeOpeningAndSegWithoutLength)
{
    sector_t &east = scene->sectors[1];
    east.floorheight = east.interpfloorheight = IntToFixed(-20000);
    east.ceilingheight = east.interpceilingheight = IntToFixed(20000);
    Draw();
    EXPECT_EQ(Unpainted(), 0u);
    const uint64_t with_divider = FrameHash(frame->pixels);

    seg_t &divider = scene->segs[2];  // seen from the west
    vertex_t *const end = divider.vertex2;
    divider.vertex2 = divider.vertex1;
    Draw();
    const uint64_t without_divider = FrameHash(frame->pixels);
    divider.vertex2 = end;
    EXPECT_NE(without_divider, with_divider);

    divider.length = 0;
    divider.linedef->flags &= static_cast<uint16_t>(~ML_MAPPED);
    Draw();
    EXPECT_EQ(FrameHash(frame->pixels), without_divider);
    EXPECT_EQ(Unpainted(), 0u);
    EXPECT_NE(divider.linedef->flags & ML_MAPPED, 0);
    for (const drawseg_t *ds = drawsegs; ds < ds_p; ++ds)
    {
        EXPECT_NE(ds->curline, &divider) << "columns " << ds->x1 << " to " << ds->x2;
    }
}

// Malformed trees, segs, frames and flats end with a message that names
// the fault, never with a read outside the tables.
TEST_F(SceneTest, BadDataIsRefused)
{
    const auto draw = [&] { R_RenderPlayerView(scene->player); };

    scene->nodes[0].children[1] = static_cast<int32_t>(NF_SUBSECTOR | 5u);
    EXPECT_EXIT(draw(), ::testing::ExitedWithCode(255), Literal("R_Subsector: ss 5 with numss = 2"));

    scene->nodes[0].children[1] = 7;
    EXPECT_EXIT(draw(), ::testing::ExitedWithCode(255), Literal("R_RenderBSPNode: node 7 with numnodes = 1"));

    scene->nodes[0].children[1] = 0;  // the root as its own child
    EXPECT_EXIT(draw(), ::testing::ExitedWithCode(255), "deeper than");

    scene->nodes[0].children[1] = static_cast<int32_t>(NF_SUBSECTOR | 0u);
    scene->subsectors[0].numlines = 40;
    EXPECT_EXIT(draw(), ::testing::ExitedWithCode(255), Literal("R_Subsector: ss 0 has segs 0 to 39 of 8"));
    scene->subsectors[0].numlines = 4;

    // A frame the data lacks is not drawn, with one warning naming the
    // sprite; a sprite number outside the table is fatal.
    mobj_t &figure = scene->things[0];
    figure.frame = 3;
    testing::internal::CaptureStderr();
    draw();
    draw();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("Warning"), err.rfind("Warning")) << err;
    EXPECT_NE(err.find("no frame D of sprite"), std::string::npos) << err;
    figure.frame = 0;
    figure.sprite = 9;
    EXPECT_EXIT(draw(), ::testing::ExitedWithCode(255), Literal("R_ProjectSprite: invalid sprite number 9"));
    figure.sprite = SPR_STAT;
}

// The sample IWAD has a picture for every frame that a state of the game
// shows, so that every thing and weapon of a sample level can be drawn.
TEST(SampleSprites, EveryStateFrameHasAPicture)
{
    SetArgs({"test", "-nogui"});
    TempDir dir;
    SetMirelScreen(1);
    StartMirelRenderer(MirelSample(), dir.file("sample.wad"));
    R_InitSprites(sprnames);
    ASSERT_EQ(numsprites, NUMSPRITES);
    for (int i = 0; i < NUMSTATES; ++i)
    {
        const state_t &state = states[i];
        ASSERT_LT(state.sprite, numsprites) << i;
        const spritedef_t &sprite = sprites[state.sprite];
        ASSERT_LT(state.frame & FF_FRAMEMASK, sprite.numframes) << "state " << i;
        EXPECT_GE(sprite.spriteframes[state.frame & FF_FRAMEMASK].rotate, 0) << "state " << i;
    }
    StopMirelRenderer();
}

// A floor flat of 100 bytes, or none, is drawn as the flat of those bytes
// followed by colour 0, and named in one warning with its file.
TEST(SceneFlats, ShortFlatIsDrawnPaddedAndNamedOnce)
{
    SetArgs({"test", "-nogui"});
    TempDir dir;
    SetMirelScreen(1);
    // Two frames of the two rooms with FLOOR1 made of floor; the second
    // frame and what the drawing wrote to the error stream.
    const auto render = [&dir](const std::string &floor, const std::string &file, std::string *err) {
        const WadWriter scene_wad = MirelSceneWad();
        WadWriter wad(true);
        for (const WadWriter::lump_t &lump : scene_wad.lumps())
        {
            wad.Add(lump.name, lump.name == "FLOOR1" ? floor : lump.data);
        }
        StartMirelRenderer(wad, dir.file(file));
        R_InitSprites(scene_sprnames);
        std::vector<pixel_t> pixels;
        {
            test_frame_t frame;
            setblocks = 11;
            R_ExecuteSetViewSize();
            scene_t scene;
            BuildTwoRooms(scene);
            singletics = 1;
            ::testing::internal::CaptureStderr();
            R_RenderPlayerView(scene.player);
            R_RenderPlayerView(scene.player);
            *err = ::testing::internal::GetCapturedStderr();
            pixels = frame.pixels;
        }
        R_ShutdownPlanes();
        R_ShutdownSegs();
        R_ShutdownThings();
        StopMirelRenderer();
        return pixels;
    };
    for (const int size : {100, 0})
    {
        SCOPED_TRACE(size);
        const std::string texels(static_cast<size_t>(size), '\x07');
        const std::string file = "short" + std::to_string(size) + ".wad";
        std::string err;
        const std::vector<pixel_t> whole = render(texels + std::string(4096 - texels.size(), '\0'), "whole.wad", &err);
        EXPECT_EQ(err, "");
        const std::vector<pixel_t> padded = render(texels, file, &err);
        EXPECT_TRUE(padded == whole);
        EXPECT_EQ(err, "Warning: lump FLOOR1 of " + dir.file(file) + " is shorter than a flat (" +
                           std::to_string(size) + " of 4096 bytes); going on with the rest in colour 0.\n");
    }
}

}  // namespace
