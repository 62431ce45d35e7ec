// The 3D view: a fixture level of three rooms (a step up with a lower
// ceiling, a step down under the sky, a pillar) drawn from fixed
// viewpoints at several resolutions, 4:3 and wide screen, both detail
// levels and colour modes, compared with recorded frame checksums; views
// from inside a wall or outside the map stay inside the view window; the
// eye's interpolation between tics.
//
// RENDER_TEST_DUMP=<dir> writes every checked view as <dir>/<name>.ppm, to
// look at when a checksum has to be recorded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <cstdlib>
#include <string>
#include <vector>

#include "am_map.h"
#include "d_display.h"
#include "d_settings.h"
#include "i_pal.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_game.h"
#include "grid_level.h"
#include "i_video.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "process.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "r_segs.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Builds the lump in two parts and joins them: the texture count with a table of offsets, then one
// record per texture holding a single patch. A record takes 32 bytes here, so four textures start
// at 20, 52, 84 and 116.
std::string MakeTexture1(const std::vector<std::tuple<std::string, int, int, int>> &defs)
{
    // name, width, height, patch number (placed at 0, 0)
    std::string directory;
    std::string records;
    AppendInt32(directory, static_cast<int32_t>(defs.size()));
    // Offsets count from the start of the lump, so the first record lies behind the 4-byte count
    // and one 4-byte offset per texture.
    const size_t base = 4 + 4 * defs.size();
    for (const auto &[name, width, height, patch] : defs)
    {
        // Has to run before the record is appended: records.size() is at this point where the new
        // record will begin.
        AppendInt32(directory, static_cast<int32_t>(base + records.size()));
        AppendName8(records, name);
        AppendInt32(records, 0);
        AppendInt16(records, width);
        AppendInt16(records, height);
        AppendInt32(records, 0);
        AppendInt16(records, 1);
        // The patch entry: x and y origin, index into PNAMES, then the step direction and colormap
        // fields of the format.
        for (int v : {0, 0, patch, 1, 0})
        {
            AppendInt16(records, v);
        }
    }
    return directory + records;
}

// A picture whose colour changes every 8 columns and every 16 rows, so
// that pegging, offsets and scaling show in the drawn view.
std::string Stripes(int width, int height, int base)
{
    // The pixels are stored row by row, as the index y * width + x below shows.
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            // The colour stays within base to base + 31. With base 64, the pixel at (20, 40) gets
            // 64 + 2 * 8 + 2 = 82. The pattern repeats after 32 columns and after 128 rows.
            pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(base + ((x / 8) % 4) * 8 + (y / 16) % 8);
        }
    }
    return MakePatch(width, height, pixels);
}

// Each test calls SetScreen, then Place where an eye is needed, then the renderer. The engine
// draws through global pointers into frame, which this object owns, so those pointers are valid
// only while the fixture lives and frame keeps its storage.
class RenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        // Drops the lumps and render data that an earlier test may have left, so that the lookups
        // below see this fixture's WAD alone.
        W_Shutdown();
        R_ShutdownData();
        // Settings that change the picture are pinned, since the recorded checksums hold for this
        // combination. Tests that change one do it after this point.
        vid_truecolor = 0;
        singletics = 1;
        vid_uncapped_fps = 0;
        automapactive = 0;
        xom_spectating = 0;
        vid_fov = 90;
        dp_screen_size = 11;
        gp_flip_levels = 0;
        dp_level_brightness = 0;
        // The sector height test counts from this tic: a height saved at 9 is from the tic just
        // before, one saved at 5 is stale.
        gametic = 10;
        // With the three clocks equal no tic has advanced, so a view is drawn from the exact
        // position that Place sets.
        leveltime = realleveltime = oldleveltime = 10;

        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        wad.Add("F_START").Add("FLOOR", MakeFlat(33)).Add("FLOOR7_2", MakeFlat(40)).Add("F_SKY1", MakeFlat(2)).Add("F_END");
        wad.Add("S_START").Add("S_END");
        // The border patches are flat colours 200 to 207, a different one for each piece, which
        // tells them apart in a dumped view.
        const char *borders[] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r",
                                 "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
        for (int i = 0; i < 8; ++i)
        {
            wad.Add(borders[i], MakePatch(8, 8, std::vector<uint8_t>(64, static_cast<uint8_t>(200 + i))));
        }
        // The three pictures use separate colour ranges: walls 64 to 95, steps from 160 up to 185,
        // sky 192 to 223. A wrong texture therefore shows as a wrong colour, not just as a shifted
        // pattern.
        wad.Add("PWALL", Stripes(64, 128, 64)).Add("PSTEP", Stripes(32, 32, 160));
        wad.Add("PSKY", Stripes(256, 128, 192));
        std::string pnames;
        AppendInt32(pnames, 3);
        for (const char *n : {"PWALL", "PSTEP", "PSKY"})
        {
            AppendName8(pnames, n);
        }
        wad.Add("PNAMES", pnames);
        // The last number indexes the PNAMES list above. NOTEX takes slot 0, because texture
        // number 0 on a side means that nothing is drawn there.
        wad.Add("TEXTURE1", MakeTexture1({{"NOTEX", 8, 8, 0},
                                          {"WALL", 64, 128, 0},
                                          {"STEP", 32, 32, 1},
                                          {"SKY1", 256, 128, 2}}));
        ASSERT_NE(W_AddFile(wad.Write(dir.file("render.wad")).c_str()), nullptr);
        // Lumps are looked up by name from here on, so the hash table is built once the file has
        // been added.
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        R_InitData();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        // Flat and texture numbers exist only after R_InitData, and the level below stores
        // numbers, not names.
        skyflatnum = R_FlatNumForName("F_SKY1");
        wall = R_TextureNumForName("WALL");
        step = R_TextureNumForName("STEP");

        // 8 x 6 cells of 64 units: room 0 on the left, a raised room with a
        // lower ceiling at the bottom right, a sunken room under the sky
        // at the top right; a pillar in room 0.
        level.Room(0, 0, 4, 6, 0, 128);
        // From room 0 this is a step up of 24 units and a ceiling 32 units lower, so both an upper
        // and a lower wall part show. The sunken room has its floor 16 units below room 0 instead.
        level.Room(4, 0, 8, 3, 24, 96);
        level.Room(4, 3, 8, 6, -16, 200);
        level.Solid(1, 4);
        level.Install();
        // Sectors are numbered in the order of the Room calls: 1 is the raised room, 2 the sunken
        // one.
        level.sector(1)->light_level = 255;
        level.sector(2)->ceiling_pic = static_cast<int16_t>(skyflatnum);
        for (int i = 0; i < level.num_lines(); ++i)
        {
            line_t *line = level.line(i);
            // A line without a back sector has one side and needs a middle texture. The early
            // continue keeps the loop below from using a second side that such a line lacks.
            if (line->back_sector == nullptr)
            {
                sides[line->side_num[0]].mid_texture = static_cast<int16_t>(wall);
                continue;
            }
            // Both sides get the step texture, since which of them shows a floor or ceiling
            // difference depends on the room it is seen from.
            for (int s = 0; s < 2; ++s)
            {
                sides[line->side_num[s]].top_texture = static_cast<int16_t>(step);
                sides[line->side_num[s]].bottom_texture = static_cast<int16_t>(step);
            }
        }
        // The grid leaves the segs' map angles at 0; the drawn angles are
        // checked against them.
        for (int i = 0; i < numsegs; ++i)
        {
            // The angle function measures from the global view point, so that is moved to the
            // seg's start to get the direction from v1 to v2. Rendering a view sets viewx and
            // viewy again.
            viewx = segs[i].v1->x;
            viewy = segs[i].v1->y;
            segs[i].angle = R_PointToAngleBrisko(segs[i].v2->x, segs[i].v2->y);
        }
        P_SegLengths(false);

        // The player's map object is a member of the fixture, cleared here, so no position or
        // interpolation state passes from one test to the next.
        mo = mobj_t{};
        players[0] = player_t{};
        players[0].mobj = &mo;
        consoleplayer = 0;
    }

    // The globals that point into frame or at zone memory are cleared before the fixture is
    // destroyed; otherwise the next test would start with dangling pointers.
    void TearDown() override
    {
        // The buffer is zone memory, allocated only if something needed it, hence the check.
        // Clearing the pointer prevents a second free.
        if (background_buffer != nullptr)
        {
            Z_Free(background_buffer);
            background_buffer = nullptr;
        }
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        R_ShutdownSegs();
        W_Shutdown();
        R_ShutdownData();
        singletics = 0;
    }

    // Sets up a screen of r times 320 x 200, wider if asked, and points the engine at a fresh
    // buffer. Calling it again within a test is fine, because the size, the buffer and the view
    // tables are all renewed.
    void SetScreen(int r, bool wide, int blocks, int detail)
    {
        vid_resolution = r;
        vid_widescreen = wide ? 3 : 0;
        vid_aspect_ratio_correct = 1;
        NONWIDEWIDTH = 320 * r;
        SCREENHEIGHT = 200 * r;
        // Reads the wide-screen settings assigned above, so it has to follow them. The area and
        // the side margin depend on its result.
        SCREENWIDTH = I_ScreenWidthFor(0, 0);
        SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
        // The extra width on one side, in units of the 320-wide layout. A screen of 852 at r = 2
        // gives (852 - 640) / 2 / 2 = 53.
        WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
        V_Init();
        frame.assign(static_cast<size_t>(SCREENAREA), kSentinel);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(blocks, detail);
        // R_SetViewSize just notes the request; this call computes the window and its tables,
        // which the tests read directly.
        R_ExecuteSetViewSize();
        // Wipes whatever the set-up wrote, so that later differences come from the view. The size
        // is unchanged, so the vector keeps its storage and I_VideoBuffer stays valid.
        frame.assign(static_cast<size_t>(SCREENAREA), kSentinel);
    }

    // Eye at (cx, cy) cells, 41 units above the floor of height floor.
    void Place(double cx, double cy, angle_t angle, int floor = 0)
    {
        // The old position is left alone, which has no effect until a test turns interpolation on.
        // For the raised room, floor 24 puts the eye at 65 units.
        mo.x = level.X(cx);
        mo.y = level.Y(cy);
        mo.angle = angle;
        players[0].view_z = (floor + 41) * FRACUNIT;
    }

    // Folds whole pixels in memory order with a xor and a multiply that wraps at 64 bits, so a
    // moved pixel changes the result as well as a changed one. Altering the constants or the order
    // invalidates all recorded values.
    uint64_t Checksum() const
    {
        uint64_t h = 1469598103934665603ull;
        for (pixel_t p : frame)
        {
            h = (h ^ p) * 1099511628211ull;
        }
        return h;
    }

    // Does nothing unless the environment variable is set. The directory has to exist already, as
    // fopen does not create it.
    void Dump(const std::string &name) const
    {
        const char *where = std::getenv("RENDER_TEST_DUMP");
        if (where == nullptr)
        {
            return;
        }
        FILE *f = std::fopen((std::string(where) + "/" + name + ".ppm").c_str(), "wb");
        // In a helper this ends Dump alone; the calling test is marked as failed but goes on.
        ASSERT_NE(f, nullptr);
        std::fprintf(f, "P6\n%d %d\n255\n", SCREENWIDTH, SCREENHEIGHT);
        for (int y = 0; y < SCREENHEIGHT; ++y)
        {
            for (int x = 0; x < SCREENWIDTH; ++x)
            {
                // The frame is stored column by column, while PPM wants rows from the top, so the
                // loops run over y first and the index steps by SCREENHEIGHT.
                const pixel_t p = frame[static_cast<size_t>(x) * SCREENHEIGHT + y];
                // A pixel holds red, green and blue from bit 16 downwards; the top byte is
                // dropped.
                const unsigned char rgb[3] = {static_cast<unsigned char>(p >> 16),
                                              static_cast<unsigned char>(p >> 8),
                                              static_cast<unsigned char>(p)};
                std::fwrite(rgb, 1, 3, f);
            }
        }
        std::fclose(f);
    }

    // Number of pixels outside the view window that no longer hold the
    // sentinel.
    int WrittenOutsideWindow() const
    {
        int count = 0;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = 0; y < SCREENHEIGHT; ++y)
            {
                // The window is half open: a window at 0 with width 320 covers columns 0 to 319.
                const bool inside = x >= viewwindowx && x < viewwindowx + scaledviewwidth
                                    && y >= viewwindowy && y < viewwindowy + viewheight;
                // A pixel written with exactly the sentinel's value would go unnoticed.
                if (!inside && frame[static_cast<size_t>(x) * SCREENHEIGHT + y] != kSentinel)
                {
                    ++count;
                }
            }
        }
        return count;
    }

    static constexpr pixel_t kSentinel = 0x12345678;
    TempDir dir;
    GridLevel level{8, 6, 64};
    mobj_t mo;
    std::vector<pixel_t> frame;
    // Texture numbers depend on the loaded WAD, so SetUp looks them up afresh.
    int wall = 0;
    int step = 0;
};

// One recorded view. The name also becomes the file name of the dump, cx and cy are in cells, and
// floor is in map units and has to match the room in which the eye stands.
struct view_case_t
{
    const char *name;
    int resolution;
    bool wide;
    int detail;
    int truecolor;
    double cx, cy;
    angle_t angle;
    int floor;
    uint64_t checksum;
};

TEST_F(RenderTest, FixedViewsMatchTheirRecordedFrames)
{
    const view_case_t cases[] = {
        {"east_r1", 1, false, 0, 0, 1.5, 1.5, 0, 0, 0xb0046e6b10653727ull},
        {"east_r2_wide", 2, true, 0, 0, 1.5, 1.5, 0, 0, 0xd8d61e886f83082bull},
        {"east_r2_low", 2, false, 1, 0, 1.5, 1.5, 0, 0, 0xe29b9306c96dd7c3ull},
        {"northeast_r1_tc", 1, false, 0, 1, 0.5, 0.5, ANG45, 0, 0x31a9d06737725116ull},
        {"northeast_r6_wide_tc", 6, true, 0, 1, 0.5, 0.5, ANG45, 0, 0xe88bdb14cee10437ull},
        {"from_raised_r2", 2, false, 0, 1, 7.5, 1.0, ANG90 + ANG45, 24, 0x737c9b5ebccdce81ull},
        {"from_sunken_r1_low", 1, true, 1, 0, 6.5, 5.5, ANG180 + ANG45, -16, 0xe1b488953b97ed43ull},
    };
    for (const view_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        vid_truecolor = c.truecolor;
        ::testing::internal::CaptureStdout();
        // The tables depend on vid_truecolor and are rebuilt after each change, the light tables
        // after the colormaps. Their progress text is captured to keep the test output short.
        R_InitColormaps();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        SetScreen(c.resolution, c.wide, 11, c.detail);
        Place(c.cx, c.cy, c.angle, c.floor);
        R_RenderPlayerView(&players[0]);
        // Comes before the checks, so a view that fails its checksum is still there to look at.
        Dump(c.name);
        EXPECT_EQ(WrittenOutsideWindow(), 0);
        // Guards against recording an empty picture: a view that drew no wall fails here whatever
        // its checksum.
        EXPECT_GT(MKRender.segs, 0);
        EXPECT_EQ(Checksum(), c.checksum)
            << std::hex << "0x" << Checksum() << " (look at the dumped view before recording it)";
    }
}

TEST_F(RenderTest, ViewsFromInsideAWallOrOutsideTheMapStayInTheWindow)
{
    // The first eye is in the middle of the solid cell (1, 4), the second exactly on the boundary
    // between room 0 and the raised room. 400 cells are 25600 units, which a 16.16 coordinate can
    // still hold.
    const struct
    {
        const char *name;
        double cx, cy;
        angle_t angle;
    } cases[] = {
        {"inside_pillar", 1.5, 4.5, ANG90},
        {"on_a_wall", 4.0, 1.5, 0},
        {"outside", -5.0, -3.0, ANG45},
        {"far_outside", 400.0, -300.0, ANG180},
    };
    // Size 8 leaves a margin around the view, where stray writes show up; 11 fills the screen.
    for (int blocks : {8, 11})
    {
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + " blocks " + std::to_string(blocks));
            SetScreen(2, true, blocks, 0);
            Place(c.cx, c.cy, c.angle);
            R_RenderPlayerView(&players[0]);
            EXPECT_EQ(WrittenOutsideWindow(), 0);
        }
    }
}

TEST_F(RenderTest, SolidWallsCloseTheirColumnsAndDrawsegsCoverRuns)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    R_RenderPlayerView(&players[0]);
    // Room 0 is closed on every side: every column ends solid.
    for (int x = 0; x < viewwidth; ++x)
    {
        ASSERT_EQ(solidcol[x], 1) << x;
    }
    // Draw segments cover disjoint, in-range runs for the solid walls.
    for (drawseg_t *ds = drawsegs; ds < ds_p; ++ds)
    {
        EXPECT_LE(ds->x1, ds->x2);
        EXPECT_GE(ds->x1, 0);
        EXPECT_LT(ds->x2, viewwidth);
        // A run of one column has no width to divide the scale difference by, so its step has to
        // be 0 and both end scales equal.
        if (ds->x1 == ds->x2)
        {
            EXPECT_EQ(ds->scalestep, 0);
            EXPECT_EQ(ds->scale1, ds->scale2);
        }
    }
    // ds_p points one past the last used entry, so the difference is the number of draw segments.
    EXPECT_EQ(MKRender.segs, ds_p - drawsegs);
}

TEST_F(RenderTest, AutomapWithoutOverlayMarksLinesAndDrawsNothing)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    // Set after SetScreen, so just the rendering below runs in automap mode.
    automapactive = 1;
    automap_overlay = 0;
    R_RenderPlayerView(&players[0]);
    automapactive = 0;
    for (pixel_t p : frame)
    {
        ASSERT_EQ(p, kSentinel);
    }
    // The walk through the level counts segs and marks lines for the map but stores no draw
    // segments, so ds_p is still at the start of the array.
    EXPECT_EQ(ds_p, drawsegs);
    EXPECT_GT(MKRender.segs, 0);
    int seen = 0;
    for (int i = 0; i < level.num_lines(); ++i)
    {
        seen += (level.line(i)->flags & ML_MAPPED) != 0;
    }
    EXPECT_GT(seen, 0);
}

// Angles wrap at 32 bits. From 0xF0000000 to 0x10000000 is a short turn through 0, half of it
// ending at 0. From 0 to 0xB0000000 is below three quarters of a circle, so it goes the long way
// to 0x58000000; a difference of 0xC0000000, as in the second row, already takes the short way.
TEST(LerpAngle, HalfATicTakesTheShorterWayUnlessPastThreeQuarters)
{
    const struct
    {
        angle_t from, to, expected;
    } cases[] = {
        {0xF0000000u, 0x10000000u, 0x00000000u},
        {0x10000000u, 0xD0000000u, 0xF0000000u},
        {0x00000000u, 0xB0000000u, 0x58000000u},
        {0x40000000u, 0x40000000u, 0x40000000u},
        {0x40000000u, 0x20000000u, 0x30000000u},
    };
    fractionaltic = 32768;
    for (const auto &c : cases)
    {
        EXPECT_EQ(LerpAngle(c.from, c.to), c.expected) << std::hex << c.from << " " << c.to;
    }
    // This test has no fixture to reset the global for the tests that follow.
    fractionaltic = 0;
}

TEST_F(RenderTest, EyeIsInterpolatedOnlyWhenUncappedAndATicAdvanced)
{
    SetScreen(1, false, 11, 0);
    Place(2.0, 2.0, ANG90);
    // Halfway through the tic the eye should be 8 units behind its new place, and the turn from 0
    // to 90 degrees should be at 45.
    mo.old_x = mo.x - 16 * FRACUNIT;
    mo.old_y = mo.y;
    mo.old_angle = 0;
    mo.interp_state = 1;
    players[0].old_view_z = players[0].view_z;
    fractionaltic = 32768;
    demoplayback = 1;  // angle from the map object, not the local view

    const struct
    {
        const char *what;
        int uncapped;
        int32_t level_time, real, old;
        int32_t interp;
        fixed_t x;
        angle_t angle;
    } cases[] = {
        {"uncapped", 1, 10, 11, 10, 1, mo.x - 8 * FRACUNIT, ANG45},
        {"capped", 0, 10, 11, 10, 1, mo.x, ANG90},
        {"first tic", 1, 1, 11, 10, 1, mo.x, ANG90},
        {"teleported", 1, 10, 11, 10, 0, mo.x, ANG90},
        {"paused", 1, 10, 10, 10, 1, mo.x, ANG90},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        vid_uncapped_fps = c.uncapped;
        leveltime = c.level_time;
        realleveltime = c.real;
        oldleveltime = c.old;
        mo.interp_state = c.interp;
        R_RenderPlayerView(&players[0]);
        EXPECT_EQ(viewx, c.x);
        EXPECT_EQ(viewy, mo.y);
        EXPECT_EQ(viewangle, c.angle);
    }
    // SetUp does not reset this one, so it would leak into later tests.
    demoplayback = 0;
    vid_uncapped_fps = 0;
    fractionaltic = 0;
}

TEST_F(RenderTest, LookingUpAndDownMovesTheHorizonWithinTheSlopeRows)
{
    SetScreen(2, false, 11, 0);
    Place(1.5, 1.5, 0);
    // The values cover both limits exactly and beyond: -880 / 8 is -110 and 720 / 8 is 90, while
    // 2000 / 8 = 250 is cut to 90.
    for (int look : {-2000, -880, 0, 720, 2000})
    {
        players[0].look_dir = look;
        R_RenderPlayerView(&players[0]);
        const int pitch = std::clamp(look / 8, -110, 90);
        // The horizon may leave the screen: with 400 rows, pitch -110 gives 200 - 242 = -42. The
        // multiplication comes before the division, so no fraction is lost early.
        EXPECT_EQ(centery, viewheight / 2 + 2 * pitch * 11 / 10) << look;
        // Pitch -110 to 90 maps to rows 0 to 200.
        EXPECT_EQ(yslope, yslopes[pitch + 110]) << look;
        EXPECT_EQ(WrittenOutsideWindow(), 0);
    }
    players[0].look_dir = 0;
}

TEST_F(RenderTest, DistantWallsAreDarker)
{
    for (int truecolor : {0, 1})
    {
        SCOPED_TRACE(truecolor);
        vid_truecolor = truecolor;
        ::testing::internal::CaptureStdout();
        R_InitColormaps();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        SetScreen(1, false, 11, 0);
        // The same texel of the west wall (same row offset from the top,
        // same y) seen from 32 and from 224 units.
        int brightness[2];
        int i = 0;
        for (double cx : {0.5, 3.5})
        {
            Place(cx, 2.5, ANG180);
            R_RenderPlayerView(&players[0]);
            // The centre pixel looks level at the eye's height, so moving back changes the
            // distance but not the point of the wall it shows.
            const pixel_t p = ylookup[centery][columnofs[centerx]];
            // The sum of the three channels, 0 to 765, compares brightness in both colour modes.
            brightness[i++] = static_cast<int>(((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF));
        }
        EXPECT_GT(brightness[0], brightness[1]);
    }
}

TEST_F(RenderTest, SectorHeightsAreInterpolatedOnlyForMovingSectorsWhenUncapped)
{
    sector_t *sec = level.sector(1);
    sec->old_floor_height = 0;
    sec->floor_height = 32 * FRACUNIT;
    sec->old_ceiling_height = 96 * FRACUNIT;
    sec->ceiling_height = 96 * FRACUNIT;
    thinker_t mover{};
    // A quarter of a tic: from 0 to 32 units that is 8.
    fractionaltic = 16384;
    const struct
    {
        const char *what;
        int uncapped;
        int32_t saved_tic;
        bool moving;
        fixed_t floor;
    } cases[] = {
        {"moving", 1, 9, true, 8 * FRACUNIT},
        {"capped", 0, 9, true, 32 * FRACUNIT},
        {"saved long ago", 1, 5, true, 32 * FRACUNIT},
        {"no mover", 1, 9, false, 32 * FRACUNIT},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        vid_uncapped_fps = c.uncapped;
        sec->old_gametic = c.saved_tic;
        // The mover stands for a running floor or ceiling action; the sector counts as moving
        // while this pointer is set.
        sec->special_data = c.moving ? &mover : nullptr;
        R_InterpolateSectorHeights(sec);
        EXPECT_EQ(sec->interp_floor_height, c.floor);
        EXPECT_EQ(sec->interp_ceiling_height, 96 * FRACUNIT);
    }
    // mover is a local variable, so the pointer must not outlive the test.
    sec->special_data = nullptr;
    vid_uncapped_fps = 0;
    fractionaltic = 0;
}

TEST_F(RenderTest, BadSubsectorNumberIsFatal)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    R_RenderPlayerView(&players[0]);
    // The call runs in a child process, since it ends the program. The message shows the number
    // without the flag bit that marks a subsector.
    EXPECT_EXIT(R_RenderBSPNode(static_cast<int>(NF_SUBSECTOR | 5000)), ::testing::ExitedWithCode(255),
                "R_Subsector: ss 5000 with numss = ");
}

TEST_F(RenderTest, ScrollingWallsMoveBetweenTicsWhenUncapped)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    line_t *line = level.line(0);
    side_t *side = &sides[line->side_num[0]];
    numlinespecials = 1;
    linespeciallist[0] = line;
    fractionaltic = 0x8000;
    realleveltime = 11;
    oldleveltime = 10;
    const struct
    {
        const char *what;
        int16_t special;
        int uncapped, freeze;
        fixed_t offset;
    } cases[] = {
        {"left", 48, 1, 0, 5 * FRACUNIT + 0x8000},
        {"right", 85, 1, 0, 4 * FRACUNIT + 0x8000},
        {"other special", 1, 1, 0, 7 * FRACUNIT},
        {"capped", 48, 0, 0, 7 * FRACUNIT},
        {"frozen", 48, 1, 1, 7 * FRACUNIT},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        line->special = c.special;
        vid_uncapped_fps = c.uncapped;
        xom_freeze = c.freeze;
        side->scroll_offset = 5 * FRACUNIT;
        // Restored for each case, because rendering overwrites it. The different start values
        // reveal which field a result came from.
        side->texture_offset = 7 * FRACUNIT;
        R_RenderPlayerView(&players[0]);
        EXPECT_EQ(side->texture_offset, c.offset);
    }
    line->special = 0;
    numlinespecials = 0;
    vid_uncapped_fps = 0;
    xom_freeze = 0;
    fractionaltic = 0;
}

}  // namespace
