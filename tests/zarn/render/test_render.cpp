// The 3D view: a fixture level of three rooms (a step up with a lower
// ceiling, a step down under the sky, a pillar) drawn from fixed
// viewpoints at several resolutions, 4:3 and wide screen, both detail
// levels and colour modes, compared with recorded frame checksums; every
// pixel of the view painted (walls, floors, ceilings and sky meet without
// gaps); upper and lower textures placed by their pegging flags; the sky
// where F_SKY1 is; bad data and views from inside a wall or outside the
// map stay inside the view window; the eye's interpolation between tics.
//
// RENDER_TEST_DUMP=<dir> writes every checked view as <dir>/<name>.png, to
// look at when a checksum has to be recorded again.

#include <gtest/gtest.h>

#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <tuple>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


#include "am_map.h"
#include "d_display.h"
#include "d_settings.h"
#include "g_controls.h"
#include "i_pal.h"
#include "d_loop.h"
#include "d_player.h"
#include "d_iwad.h"
#include "g_game.h"
#include "grid_level.h"
#include "i_video.h"
#include "p_bsp.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_init.h"
#include "p_setup.h"
#include "process.h"
#include "r_bsp.h"
#include "r_draw.h"
#include "r_data.h"
#include "r_light.h"
#include "r_plane.h"
#include "r_main.h"
#include "r_segs.h"
#include "render_fixture.h"
#include "r_sky.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// A picture whose colour changes every 8 columns and every 16 rows, so
// that pegging, offsets and scaling show in the drawn view.
std::string Stripes(int width, int height, int base)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y) * width + x] =
                static_cast<uint8_t>(base + ((x / 8) % 4) * 8 + (y / 16) % 8);
        }
    }
    return MakePatch(width, height, pixels);
}

// A 64 x 64 checkerboard of 8-texel squares in two colours.
std::string Checker(uint8_t a, uint8_t b)
{
    std::vector<uint8_t> pixels(64 * 64);
    for (int i = 0; i < 64 * 64; ++i)
    {
        pixels[static_cast<size_t>(i)] = ((i / 8) % 2) ^ ((i / 512) % 2) ? a : b;
    }
    return MakeFlat(pixels);
}

// One call of the column drawer, recorded while StartRecording is in force.
struct column_call_t
{
    int x, yl, yh;
    fixed_t iscale, texturemid;
    const uint8_t *source;
    const lighttable_t *colormap;
};
std::vector<column_call_t> column_calls;
drawfunc_t recorded_drawer;

void RecordColumn()
{
    column_calls.push_back({dc_x, dc_yl, dc_yh, dc_iscale, dc_texturemid, dc_source, dc_colormap[0]});
    recorded_drawer();
}

// Puts RecordColumn in front of the column drawer of the current detail.
void StartRecording()
{
    recorded_drawer = basecolfunc;
    colfunc = RecordColumn;
    column_calls.clear();
}

// The texture whose opaque composite holds source, or -1.
int TextureOfColumn(const uint8_t *source)
{
    for (int t = 0; t < numtextures; ++t)
    {
        const uint8_t *base = texturecomposite2[t];
        const size_t size = static_cast<size_t>(texturewidth[t]) * static_cast<size_t>(textureheight[t] >> FRACBITS);
        if (base != nullptr && source >= base && source < base + size)
        {
            return t;
        }
    }
    return -1;
}

class RenderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        UnloadRenderData();
        ResetViewSettings();

        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        // SHORT is a flat lump of the wrong size; BROKEN a texture naming a
        // patch that is not in the data.
        wad.Add("F_START").Add("FLOOR", Checker(33, 100)).Add("CEIL", Checker(120, 140));
        wad.Add("FLOOR7_2", MakeFlat(40)).Add("F_SKY1", MakeFlat(2));
        wad.Add("SHORT", std::string(100, '\x21')).Add("F_END");
        wad.Add("S_START").Add("S_END");
        AddBorderPictures(wad);
        wad.Add("PWALL", Stripes(64, 128, 64)).Add("PSTEP", Stripes(32, 32, 160));
        wad.Add("PSKY", Stripes(256, 128, 192)).Add("PUPPER", Stripes(32, 64, 96));
        std::string pnames;
        AppendInt32(pnames, 5);
        for (const char *n : {"PWALL", "PSTEP", "PSKY", "PUPPER", "PMISSING"})
        {
            AppendName8(pnames, n);
        }
        wad.Add("PNAMES", pnames);
        wad.Add("TEXTURE1", MakeTexturesLump({{"NOTEX", 8, 8, 0},
                                          {"WALL", 64, 128, 0},
                                          {"STEP", 32, 32, 1},
                                          {"SKY1", 256, 128, 2},
                                          {"UPPER", 32, 64, 3},
                                          {"BROKEN", 64, 64, 4}}));
        ASSERT_NE(W_AddFile(wad.Write(dir.file("render.wad")).c_str()), nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitData();
        R_InitLightTables();
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        skyflatnum = R_FlatNumForName("F_SKY1");
        wall = R_TextureNumForName("WALL");
        step = R_TextureNumForName("STEP");
        upper = R_TextureNumForName("UPPER");
        skytexture = R_TextureNumForName("SKY1");
        skytexturemid = 100 * FRACUNIT;
        mouse_look = 0;
        timingdemo = 0;

        // 8 x 6 cells of 64 units: room 0 on the left, a raised room with a
        // lower ceiling at the bottom right, a sunken room under the sky
        // at the top right; a pillar in room 0.
        level.Room(0, 0, 4, 6, 0, 128);
        level.Room(4, 0, 8, 3, 24, 96);
        level.Room(4, 3, 8, 6, -16, 200);
        level.Solid(1, 4);
        level.Install();
        level.sector(1)->light_level = 255;
        for (int i = 0; i < 3; ++i)
        {
            level.sector(i)->ceiling_pic = static_cast<int16_t>(R_FlatNumForName("CEIL"));
        }
        level.sector(2)->ceiling_pic = static_cast<int16_t>(skyflatnum);
        for (int i = 0; i < level.num_lines(); ++i)
        {
            line_t *line = level.line(i);
            if (line->back_sector == nullptr)
            {
                sides[line->side_num[0]].mid_texture = static_cast<int16_t>(wall);
                continue;
            }
            for (int s = 0; s < 2; ++s)
            {
                sides[line->side_num[s]].top_texture = static_cast<int16_t>(upper);
                sides[line->side_num[s]].bottom_texture = static_cast<int16_t>(step);
            }
        }
        P_SegLengths(false);

        mo = mobj_t{};
        players[0] = player_t{};
        players[0].mobj = &mo;
        consoleplayer = 0;
    }

    void TearDown() override
    {
        ReleaseFrame();
        R_ShutdownSegs();
        R_SetDrawFuncs(0);
        column_calls.clear();
        skytexture = -1;
        W_Shutdown();
        R_ShutdownData();
        singletics = 0;
    }

    void SetScreen(int r, bool wide, int blocks, int detail)
    {
        SetScreenSize(r, wide);
        V_Init();
        frame.assign(static_cast<size_t>(SCREENAREA), kSentinel);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(blocks, detail);
        R_ExecuteSetViewSize();
        frame.assign(static_cast<size_t>(SCREENAREA), kSentinel);
    }

    // Eye at (cx, cy) cells, 41 units above the floor of height floor.
    void Place(double cx, double cy, angle_t angle, int floor = 0)
    {
        mo.x = level.X(cx);
        mo.y = level.Y(cy);
        mo.angle = angle;
        players[0].view_z = (floor + 41) * FRACUNIT;
    }

    uint64_t Checksum() const
    {
        uint64_t h = 1469598103934665603ull;
        for (pixel_t p : frame)
        {
            h = (h ^ p) * 1099511628211ull;
        }
        return h;
    }

    void Dump(const std::string &name) const
    {
        EXPECT_TRUE(DumpFramePNG("RENDER_TEST_DUMP", name, frame));
    }

    // Number of pixels of the view window that still hold the sentinel:
    // columns or rows that neither a wall, a plane nor the sky painted.
    int UnpaintedInsideWindow() const
    {
        int count = 0;
        for (int x = viewwindowx; x < viewwindowx + scaledviewwidth; ++x)
        {
            for (int y = viewwindowy; y < viewwindowy + viewheight; ++y)
            {
                count += frame[static_cast<size_t>(x) * SCREENHEIGHT + y] == kSentinel;
            }
        }
        return count;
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
                const bool inside = x >= viewwindowx && x < viewwindowx + scaledviewwidth
                                    && y >= viewwindowy && y < viewwindowy + viewheight;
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
    int wall = 0;
    int step = 0;
    int upper = 0;
};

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
    int look;  // look direction
    uint64_t checksum;
};

TEST_F(RenderTest, FixedViewsMatchTheirRecordedFrames)
{
    const view_case_t cases[] = {
        {"east_r1", 1, false, 0, 0, 1.5, 1.5, 0, 0, 0, 0x906be59690077ed3ull},
        {"east_r2_wide", 2, true, 0, 0, 1.5, 1.5, 0, 0, 0, 0x722bc19c0f06582bull},
        {"east_r2_low", 2, false, 1, 0, 1.5, 1.5, 0, 0, 0, 0x3c0c67a75a2d0743ull},
        {"northeast_r1_tc", 1, false, 0, 1, 0.5, 0.5, ANG45, 0, 0, 0xaf22c8c3b3b1a1b5ull},
        {"northeast_r6_wide_tc", 6, true, 0, 1, 0.5, 0.5, ANG45, 0, 0, 0x8e258d0193c5e266ull},
        {"northeast_r6_low", 6, false, 1, 0, 0.5, 0.5, ANG45, 0, 0, 0x77a4aa250c805073ull},
        {"from_raised_r2", 2, false, 0, 1, 7.5, 1.0, ANG90 + ANG45, 24, 0, 0x4cda971b029116a6ull},
        {"from_sunken_r1_low", 1, true, 1, 0, 6.5, 5.5, ANG180 + ANG45, -16, 0, 0xa469f80c18026ae3ull},
        {"sky_up_r2_wide_tc", 2, true, 0, 1, 2.5, 4.5, ANG45 / 2, 0, 400, 0x59caef517abaa08bull},
        {"sky_up_r1_low_tc", 1, false, 1, 1, 2.5, 4.5, ANG45 / 2, 0, 400, 0x88b95bff2998fcafull},
        {"floor_down_r2", 2, false, 0, 0, 3.5, 1.5, ANG90 + ANG45, 0, -600, 0x89b0a2d970687137ull},
    };
    for (const view_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        vid_truecolor = c.truecolor;
        ::testing::internal::CaptureStdout();
        R_InitColormaps();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        SetScreen(c.resolution, c.wide, 11, c.detail);
        Place(c.cx, c.cy, c.angle, c.floor);
        players[0].look_dir = c.look;
        R_RenderPlayerView(&players[0]);
        Dump(c.name);
        EXPECT_EQ(WrittenOutsideWindow(), 0);
        EXPECT_EQ(UnpaintedInsideWindow(), 0);
        EXPECT_GT(MKRender.segs, 0);
        EXPECT_GT(MKRender.planes, 0);
        EXPECT_EQ(Checksum(), c.checksum)
            << std::hex << "0x" << Checksum() << " (look at the dumped view before recording it)";
    }
    players[0].look_dir = 0;
}

TEST_F(RenderTest, ViewsFromInsideAWallOrOutsideTheMapStayInTheWindow)
{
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
        if (ds->x1 == ds->x2)
        {
            EXPECT_EQ(ds->scalestep, 0);
            EXPECT_EQ(ds->scale1, ds->scale2);
        }
    }
    EXPECT_EQ(MKRender.segs, ds_p - drawsegs);
}

TEST_F(RenderTest, AutomapWithoutOverlayMarksLinesAndDrawsNothing)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    automapactive = 1;
    automap_overlay = 0;
    R_RenderPlayerView(&players[0]);
    automapactive = 0;
    for (pixel_t p : frame)
    {
        ASSERT_EQ(p, kSentinel);
    }
    EXPECT_EQ(ds_p, drawsegs);
    EXPECT_GT(MKRender.segs, 0);
    int seen = 0;
    for (int i = 0; i < level.num_lines(); ++i)
    {
        seen += (level.line(i)->flags & ML_MAPPED) != 0;
    }
    EXPECT_GT(seen, 0);
}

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
    fractionaltic = 0;
}

TEST_F(RenderTest, EyeIsInterpolatedOnlyWhenUncappedAndATicAdvanced)
{
    SetScreen(1, false, 11, 0);
    Place(2.0, 2.0, ANG90);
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
        {"timing demo", 1, 10, 11, 10, 1, mo.x, ANG90},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        vid_uncapped_fps = c.uncapped;
        leveltime = c.level_time;
        realleveltime = c.real;
        oldleveltime = c.old;
        mo.interp_state = c.interp;
        timingdemo = std::string(c.what) == "timing demo";
        R_RenderPlayerView(&players[0]);
        EXPECT_EQ(viewx, c.x);
        EXPECT_EQ(viewy, mo.y);
        EXPECT_EQ(viewangle, c.angle);
    }
    demoplayback = 0;
    timingdemo = 0;
    vid_uncapped_fps = 0;
    fractionaltic = 0;
}

TEST_F(RenderTest, LookingUpAndDownMovesTheHorizonWithinTheSlopeRows)
{
    SetScreen(2, false, 11, 0);
    Place(1.5, 1.5, 0);
    for (int look : {-2000, -880, 0, 720, 2000})
    {
        players[0].look_dir = look;
        R_RenderPlayerView(&players[0]);
        const int pitch = std::clamp(look / 8, -110, 90);
        EXPECT_EQ(centery, viewheight / 2 + 2 * pitch * 11 / 10) << look;
        EXPECT_EQ(yslope, yslopes[pitch + 110]) << look;
        EXPECT_EQ(WrittenOutsideWindow(), 0);
        EXPECT_EQ(UnpaintedInsideWindow(), 0) << look;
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
            const pixel_t p = ylookup[centery][columnofs[centerx]];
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
        sec->special_data = c.moving ? &mover : nullptr;
        R_InterpolateSectorHeights(sec);
        EXPECT_EQ(sec->interp_floor_height, c.floor);
        EXPECT_EQ(sec->interp_ceiling_height, 96 * FRACUNIT);
    }
    sec->special_data = nullptr;
    vid_uncapped_fps = 0;
    fractionaltic = 0;
}

TEST_F(RenderTest, BadSubsectorNumberIsFatal)
{
    SetScreen(1, false, 11, 0);
    Place(1.5, 1.5, 0);
    R_RenderPlayerView(&players[0]);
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

TEST_F(RenderTest, PlanesAreSharedOnlyByEqualValuesAndDuplicatedWhereMarked)
{
    SetScreen(1, false, 11, 0);
    viewz = 41 * FRACUNIT;
    R_ClearPlanes();
    const int32_t flat = R_FlatNumForName("FLOOR");
    visplane_t *floor = R_FindPlane(0, flat, 160, 0);
    EXPECT_EQ(R_FindPlane(0, flat, 160, 0), floor);
    EXPECT_NE(R_FindPlane(0, flat, 160, 2), floor);  // another colour bank
    EXPECT_NE(R_FindPlane(0, flat, 176, 0), floor);
    // A sky ceiling below the eye and a sky floor above it stay apart,
    // whatever their light; two sky ceilings share one plane.
    visplane_t *low_sky = R_FindPlane(20 * FRACUNIT, skyflatnum, 100, 1);
    visplane_t *high_sky = R_FindPlane(200 * FRACUNIT, skyflatnum, 160, 0);
    EXPECT_NE(low_sky, high_sky);
    EXPECT_EQ(R_FindPlane(300 * FRACUNIT, skyflatnum, 0, 0), high_sky);
    EXPECT_EQ(high_sky->height, 1);
    EXPECT_EQ(low_sky->height, 0);

    // Widened while its columns are free; a duplicate once one is marked.
    EXPECT_EQ(R_CheckPlane(floor, 10, 20), floor);
    EXPECT_EQ(floor->first, 10);
    EXPECT_EQ(floor->last, 20);
    EXPECT_EQ(R_CheckPlane(floor, 30, 40), floor);
    EXPECT_EQ(floor->last, 40);
    floor->top[35] = 150;
    floor->bottom[35] = 199;
    visplane_t *dup = R_CheckPlane(floor, 35, 50);
    EXPECT_NE(dup, floor);
    EXPECT_EQ(dup->first, 35);
    EXPECT_EQ(dup->last, 50);
    EXPECT_EQ(dup->flat, flat);

    // Every plane of the hash is counted, drawn or not; a new frame
    // recycles the records.
    MKRender = {};
    R_DrawPlanes();
    EXPECT_EQ(MKRender.planes, 6);
    R_ClearPlanes();
    EXPECT_EQ(R_FindPlane(0, flat, 160, 0)->first, SCREENWIDTH);
    EXPECT_NE(freetail, nullptr);
}

TEST_F(RenderTest, SpansOutsideTheViewAreFatal)
{
    SetScreen(1, false, 11, 0);
    R_ClearPlanes();
    planeheight = 41 * FRACUNIT;
    planezlight = R_ZLightRow(0);
    const struct
    {
        int y, x1, x2;
    } cases[] = {{10, 20, 10}, {10, -1, 10}, {10, 0, 320}, {200, 0, 10}, {-1, 0, 10}};
    for (const auto &c : cases)
    {
        EXPECT_EXIT(R_MapPlane(c.y, c.x1, c.x2), ::testing::ExitedWithCode(255), "R_MapPlane: ")
            << c.y << " " << c.x1 << " " << c.x2;
    }
}

// The texture row drawn at the top pixel of a wall part, by the column
// drawer's own position rule.
int TopRow(const column_call_t &c, int height)
{
    const int64_t frac = static_cast<int64_t>(c.texturemid) + static_cast<int64_t>(c.yl - centery) * c.iscale;
    const int row = static_cast<int>(frac >> FRACBITS);
    return ((row % height) + height) % height;
}

TEST_F(RenderTest, UpperAndLowerTexturesFollowTheirPeggingFlagsAndRowOffset)
{
    // Looking east across room 0 (floor 0, ceiling 128) at the raised room
    // (floor 24, ceiling 96): a 32-unit upper wall of the 64-row UPPER and
    // a 24-unit lower wall of the 32-row STEP.
    const struct
    {
        const char *what;
        int16_t flags;
        int row_offset;
        int upper_top, lower_top;  // texture rows at the parts' top edges
    } cases[] = {
        {"pegged to the back sector", 0, 0, 32, 0},
        {"upper unpegged", ML_DONTPEGTOP, 0, 0, 0},
        {"lower unpegged", ML_DONTPEGBOTTOM, 0, 32, 8},
        {"both unpegged", ML_DONTPEGTOP | ML_DONTPEGBOTTOM, 0, 0, 8},
        {"row offset", 0, 5, 37, 5},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        // The three lines between the rooms, one per cell edge.
        for (int cy = 0; cy < 3; ++cy)
        {
            line_t *line = level.EdgeLine(3, cy, GridLevel::EAST);
            ASSERT_NE(line, nullptr);
            line->flags = static_cast<int16_t>(ML_TWOSIDED | c.flags);
            for (int s = 0; s < 2; ++s)
            {
                sides[line->side_num[s]].row_offset = c.row_offset * FRACUNIT;
            }
        }
        SetScreen(2, false, 11, 0);
        StartRecording();
        // Far enough back that both parts lie wholly inside the view.
        Place(0.5, 1.5, 0);
        R_RenderPlayerView(&players[0]);
        int uppers = 0;
        int lowers = 0;
        for (const column_call_t &call : column_calls)
        {
            // The middle third of the view sees only this line.
            if (call.x < viewwidth / 3 || call.x > 2 * viewwidth / 3)
            {
                continue;
            }
            const int texture = TextureOfColumn(call.source);
            const int height = texture == upper ? 64 : texture == step ? 32 : 0;
            if (height == 0)
            {
                continue;
            }
            EXPECT_GT(call.yl, 0) << "column " << call.x;
            const int expected = texture == upper ? c.upper_top : c.lower_top;
            // The top pixel's centre lies just below the part's top edge.
            const int d = ((TopRow(call, height) - expected) % height + height) % height;
            EXPECT_LE(d, 1) << "column " << call.x << (texture == upper ? " upper" : " lower");
            (texture == upper ? uppers : lowers)++;
        }
        EXPECT_GT(uppers, viewwidth / 4);
        EXPECT_GT(lowers, viewwidth / 4);
    }
}

TEST_F(RenderTest, SkyIsDrawnFullBrightWhereTheCeilingIsTheSkyFlat)
{
    SetScreen(2, true, 11, 0);
    const struct
    {
        const char *what;
        double cx, cy;
        angle_t angle;
        int floor;
        int mouselook;
        bool sky;
    } cases[] = {
        {"from under the sky", 6.0, 3.2, ANG90, -16, 0, true},
        {"into the sunken room", 2.5, 4.5, ANG45 / 2, 0, 0, true},
        {"mouse look stretches a short sky", 6.0, 3.2, ANG90, -16, 1, true},
        {"the raised room has a ceiling", 6.0, 1.5, 0, 24, 0, false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        mouse_look = c.mouselook;
        StartRecording();
        Place(c.cx, c.cy, c.angle, c.floor);
        players[0].look_dir = 720;  // looking up
        R_RenderPlayerView(&players[0]);
        int sky_columns = 0;
        for (const column_call_t &call : column_calls)
        {
            if (TextureOfColumn(call.source) != skytexture)
            {
                continue;
            }
            ++sky_columns;
            EXPECT_EQ(call.colormap, colormaps);
            EXPECT_EQ(call.texturemid, c.mouselook ? 100 * FRACUNIT * 128 / 228 : 100 * FRACUNIT);
            EXPECT_EQ(call.iscale, c.mouselook ? static_cast<fixed_t>(int64_t{pspriteiscale} * 128 / 228)
                                               : pspriteiscale);
            EXPECT_GE(call.yl, 0);
            EXPECT_LT(call.yh, viewheight);
        }
        EXPECT_EQ(sky_columns > 0, c.sky);
        EXPECT_EQ(UnpaintedInsideWindow(), 0);
    }
    players[0].look_dir = 0;
    mouse_look = 0;
}

TEST_F(RenderTest, BadTexturesAndFlatsAreDrawnInsideTheWindow)
{
    // A wall texture whose patch is missing and a flat lump of 100 bytes
    // on every floor and ceiling; views at the largest frame in both
    // detail levels. The sanitizer build catches any read past the lump.
    const int broken = R_TextureNumForName("BROKEN");
    const int16_t shortflat = static_cast<int16_t>(R_FlatNumForName("SHORT"));
    for (int i = 0; i < numsides; ++i)
    {
        sides[i].mid_texture = sides[i].mid_texture != 0 ? static_cast<int16_t>(broken) : 0;
        sides[i].top_texture = static_cast<int16_t>(broken);
        sides[i].bottom_texture = static_cast<int16_t>(broken);
    }
    for (int i = 0; i < 3; ++i)
    {
        level.sector(i)->floor_pic = shortflat;
        level.sector(i)->ceiling_pic = shortflat;
    }
    for (int detail : {0, 1})
    {
        SCOPED_TRACE(detail);
        SetScreen(6, true, 11, detail);
        Place(1.5, 1.5, ANG45 / 2);
        R_RenderPlayerView(&players[0]);
        EXPECT_EQ(WrittenOutsideWindow(), 0);
        EXPECT_EQ(UnpaintedInsideWindow(), 0);
    }
}

TEST_F(RenderTest, PerSectorSkiesAreFoundOnceWhenAllThreeFlatsExist)
{
    const struct
    {
        const char *what;
        std::vector<std::string> flats;
        int expected;
    } cases[] = {
        {"all three", {"F_RSKY1", "F_RSKY2", "F_RSKY3"}, 1},
        {"without the third", {"F_RSKY1", "F_RSKY2"}, 0},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        W_Shutdown();
        R_ShutdownData();
        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        wad.Add("F_START").Add("F_SKY1", MakeFlat(2));
        for (const std::string &f : c.flats)
        {
            wad.Add(f, MakeFlat(7));
        }
        wad.Add("F_END").Add("S_START").Add("S_END").Add("PSKY", Stripes(64, 128, 192));
        std::string pnames;
        AppendInt32(pnames, 1);
        AppendName8(pnames, "PSKY");
        wad.Add("PNAMES", pnames);
        wad.Add("TEXTURE1",
                MakeTexturesLump({{"NOTEX", 8, 8, 0}, {"SKY1", 64, 128, 0}, {"SKY2", 64, 128, 0}, {"SKY3", 64, 128, 0}}));
        ASSERT_NE(W_AddFile(wad.Write(dir.file(std::string("sky") + std::to_string(c.expected) + ".wad")).c_str()),
                  nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitData();
        ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();

        check_remaster_sky = 0;
        have_remaster_sky = -1;
        R_InitSkyMap();
        EXPECT_EQ(have_remaster_sky, c.expected);
        EXPECT_EQ(check_remaster_sky, 1);
        if (c.expected)
        {
            EXPECT_EQ(skyflatnum_r3, R_FlatNumForName("F_RSKY3"));
            EXPECT_EQ(skytexture_r2, R_TextureNumForName("SKY2"));
        }
        // Once only: a second call changes nothing.
        have_remaster_sky = 7;
        R_InitSkyMap();
        EXPECT_EQ(have_remaster_sky, 7);
    }
    check_remaster_sky = 0;
    have_remaster_sky = 0;
}

// The first map of the sample IWAD, loaded by the level loader, drawn
// from its player start turned round in steps and from under its sky:
// every pixel of the view is painted (walls, floors, ceilings and sky
// close every column).
TEST(SampleLevelRender, EveryDirectionFromTheStartAndTheSkyRoomIsFullyPainted)
{
    SetArgs({"test", "-nogui"});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    UnloadRenderData();
    ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
    W_GenerateHashTable();
    R_InitData();
    P_Init();
    vid_truecolor = 0;
    R_InitColormaps();
    R_InitLightTables();
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gameversion = version_zarn_1_9;
    gameskill = 2;
    deathmatch = netgame = demoplayback = 0;
    singletics = 1;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
    skyflatnum = R_FlatNumForName("F_SKY1");
    skytexture = R_TextureNumForName("SKY1");
    skytexturemid = 100 * FRACUNIT;
    P_SetupLevel(1, 1);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    ASSERT_NE(players[0].mobj, nullptr);
    // The eye height the player thinker would set on its first tic.
    players[0].view_z = players[0].mobj->z + 41 * FRACUNIT;

    for (const auto &[r, wide, detail] : {std::tuple{2, false, 0}, std::tuple{1, true, 1}})
    {
        SetScreenSize(r, wide);
        V_Init();
        std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA));
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_SetViewSize(11, detail);
        R_ExecuteSetViewSize();
        for (int step = 0; step < 16; ++step)
        {
            SCOPED_TRACE(step);
            std::fill(frame.begin(), frame.end(), 0x12345678u);
            players[0].mobj->angle = static_cast<angle_t>(step) << 28;
            R_RenderPlayerView(&players[0]);
            int unpainted = 0;
            for (pixel_t p : frame)
            {
                unpainted += p == 0x12345678u;
            }
            EXPECT_EQ(unpainted, 0);
            EXPECT_TRUE(DumpFramePNG("RENDER_TEST_DUMP",
                                     "sample_r" + std::to_string(r) + "_" + std::to_string(step), frame));
        }
    }

    // From the courtyard under the sky (x 528..1040, y 480..1008, floor
    // 104), looking up and east: the sky fills the top of the view.
    {
        std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA), 0x12345678u);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        R_ExecuteSetViewSize();
        StartRecording();
        mobj_t *mo = players[0].mobj;
        const fixed_t x = mo->x, y = mo->y;
        mo->x = 600 * FRACUNIT;
        mo->y = 560 * FRACUNIT;
        mo->angle = 0;
        players[0].view_z = (104 + 41) * FRACUNIT;
        players[0].look_dir = 400;
        // Looking up needs mouse look, which centres a short sky higher
        // and stretches it.
        mouse_look = 1;
        skytexturemid = -28 * FRACUNIT;
        R_RenderPlayerView(&players[0]);
        mouse_look = 0;
        mo->x = x;
        mo->y = y;
        players[0].look_dir = 0;
        int sky = 0;
        for (const column_call_t &call : column_calls)
        {
            sky += TextureOfColumn(call.source) == skytexture;
        }
        EXPECT_GT(sky, viewwidth / 2);
        EXPECT_EQ(std::count(frame.begin(), frame.end(), 0x12345678u), 0);
        EXPECT_TRUE(DumpFramePNG("RENDER_TEST_DUMP", "sample_sky", frame));
        R_SetDrawFuncs(0);
        column_calls.clear();
    }

    ReleaseFrame();
    R_ShutdownSegs();
    skytexture = -1;
    singletics = 0;
    W_Shutdown();
    R_ShutdownData();
}

// A map whose node tree is one chain as deep as it has nodes (an add-on
// can hold hundreds of thousands in the 32-bit node formats): it loads and
// is drawn with the call stack of a small thread, so the walk of the tree
// does not take a stack frame per level.
TEST(DeepNodeTree, AChainOfNodesLoadsAndIsDrawnOnASmallStack)
{
    constexpr int32_t NODES = 100000;
    TempDir dir;
    wad_map_t map = MakeSquareRoom(256);
    // Walls and flats of the sample data.
    for (wad_sidedef_t &side : map.sidedefs)
    {
        side.middle = "MWALL1";
    }
    map.sectors[0].floor_flat = "FLOOR1";
    map.sectors[0].ceiling_flat = "CEIL1";
    // The room's one subsector and its segs in the 32-bit format.
    map.segs.clear();
    const int16_t angles[4] = {0x4000, 0, -0x4000, -0x8000};
    for (int i = 0; i < 4; ++i)
    {
        AppendInt32(map.segs, map.linedefs[i].v1);
        AppendInt32(map.segs, map.linedefs[i].v2);
        AppendInt16(map.segs, angles[i]);
        AppendInt16(map.segs, i);
        AppendInt16(map.segs, 0);
        AppendInt16(map.segs, 0);
    }
    map.ssectors.clear();
    AppendInt16(map.ssectors, 4);
    AppendInt32(map.ssectors, 0);
    // Every node splits along y = -1000, below the room: the room lies on
    // side 1, which leads to the next node down; side 0 is the subsector.
    map.nodes = std::string("xNd4\0\0\0\0", 8);
    for (int32_t i = 0; i < NODES; ++i)
    {
        for (int16_t v : {0, -1000, 1, 0, 256, 0, 0, 256, 256, 0, 0, 256})
        {
            AppendInt16(map.nodes, v);
        }
        AppendInt32(map.nodes, static_cast<int32_t>(0x80000000u));
        AppendInt32(map.nodes, i == 0 ? static_cast<int32_t>(0x80000000u) : i - 1);
    }
    WadWriter pwad;
    AddMap(pwad, "MAP01", map);

    SetArgs({"test", "-nogui"});
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    UnloadRenderData();
    ASSERT_NE(W_AddFile(MARL_SAMPLE_WAD), nullptr);
    ASSERT_NE(W_AddFile(pwad.Write(dir.file("deep.wad")).c_str()), nullptr);
    W_GenerateHashTable();
    R_InitData();
    P_Init();
    vid_truecolor = 0;
    R_InitColormaps();
    R_InitLightTables();
    gamemode = mode_commercial;
    gamemission = mission_zarn2;
    gameversion = version_zarn_1_9;
    gameskill = 2;
    deathmatch = netgame = demoplayback = 0;
    singletics = 1;
    consoleplayer = 0;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        playeringame[i] = i == 0;
        players[i] = player_t{};
    }
    skyflatnum = R_FlatNumForName("F_SKY1");
    P_SetupLevel(1, 1);
    ::testing::internal::GetCapturedStderr();
    ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(numnodes, NODES);
    ASSERT_NE(players[0].mobj, nullptr);
    players[0].view_z = players[0].mobj->z + 41 * FRACUNIT;

    SetScreenSize(2, false);
    V_Init();
    std::vector<pixel_t> frame(static_cast<size_t>(SCREENAREA), 0x12345678u);
    I_VideoBuffer = frame.data();
    dest_screen = I_VideoBuffer;
    R_SetViewSize(11, 0);
    R_ExecuteSetViewSize();

    // 256 KiB of stack: far less than one frame per node would need.
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstacksize(&attr, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attr,
                             [](void *) -> void * {
                                 R_RenderPlayerView(&players[0]);
                                 return nullptr;
                             },
                             nullptr),
              0);
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);

    EXPECT_EQ(std::count(frame.begin(), frame.end(), 0x12345678u), 0) << "the room closes every column";

    ReleaseFrame();
    R_ShutdownSegs();
    singletics = 0;
    W_Shutdown();
    R_ShutdownData();
}

}  // namespace
