// Sprites: the sprite frame tables built from sprite lump names (rotations
// 0, 1-8, 1-8 and 9-16, mirrored pairs, gaps, and the fatal errors for
// broken sets); projection (depth and side culling, direction slots,
// mirroring, light rows for full-bright, fuzzy and fixed-colormap things,
// growth past the first vissprite block, the sort); fixture views of a room
// cut by a barred two-sided wall, where things in front of and behind the
// bars, behind a pillar, fuzzy and with floor shadows are drawn and clipped
// in depth order; the weapon sprite's place and bob at several resolutions
// and wide screen; a masked texture whose patch runs past its height;
// damaged sprite pictures left out.
//
// SPRITE_TEST_PNG=<dir> writes the checked views as <dir>/<name>.png, to
// look at before a checksum is recorded again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>
#include <utility>
#include <vector>


#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "g_game.h"
#include "grid_level.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "process.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "r_masked.h"
#include "r_segs.h"
#include "r_things.h"
#include "render_fixture.h"
#include "test_args.h"
#include "v_video.h"
#include "w_main.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// ---- Pictures and files ----

// A 16 x 32 thing standing on its origin (bottom centre): the left half in
// colour left, the right half in colour right, and two legs in the bottom
// 6 rows with a gap between them.
std::string ThingPicture(uint8_t left, uint8_t right)
{
    constexpr int w = 16;
    constexpr int h = 32;
    std::vector<uint8_t> pixels(w * h);
    for (int y = 0; y < h; ++y)
    {
        for (int x = 0; x < w; ++x)
        {
            const bool leg = (x >= 2 && x <= 5) || (x >= 10 && x <= 13);
            pixels[static_cast<size_t>(y) * w + x] = y >= h - 6 && !leg ? 0 : (x < w / 2 ? left : right);
        }
    }
    return MakePatch(w, h, pixels, 0, w / 2, h);
}

// Vertical bars: 8 opaque columns, 8 empty ones.
std::string Bars(int width, int height, uint8_t colour)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y) * width + x] = (x / 8) % 2 == 0 ? colour : 0;
        }
    }
    return MakePatch(width, height, pixels, 0);
}

// Colours of the thing pictures (palette indexes).
constexpr uint8_t kTrooLeft[5] = {16, 18, 20, 22, 24};   // rotations 1..5
constexpr uint8_t kTrooRight[5] = {17, 19, 21, 23, 25};
constexpr uint8_t kPossLeft = 40;
constexpr uint8_t kPossRight = 41;
constexpr uint8_t kBarsColour = 120;
constexpr uint8_t kWeaponColour = 50;

// Weapon picture: 32 x 24, offsets placing it centred above the status bar.
constexpr int kWeaponW = 32;
constexpr int kWeaponH = 24;
constexpr int kWeaponLeft = -144;
constexpr int kWeaponTop = -112;

class SpriteTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        UnloadRenderData();
        R_ShutdownSprites();
        ResetViewSettings();
        xom_freeze = 0;
        vis_improved_fuzz = 0;
        vis_translucency = 0;
        vis_sprite_shadows = 0;
        vis_sprite_light = 0;
        vis_flip_corpses = 0;
        vis_brightmaps = 0;

        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        wad.Add("F_START").Add("FLOOR", MakeFlat(33)).Add("F_SKY1", MakeFlat(2)).Add("F_END");
        wad.Add("S_START");
        wad.Add("TROOA1", ThingPicture(kTrooLeft[0], kTrooRight[0]));
        wad.Add("TROOA2A8", ThingPicture(kTrooLeft[1], kTrooRight[1]));
        wad.Add("TROOA3A7", ThingPicture(kTrooLeft[2], kTrooRight[2]));
        wad.Add("TROOA4A6", ThingPicture(kTrooLeft[3], kTrooRight[3]));
        wad.Add("TROOA5", ThingPicture(kTrooLeft[4], kTrooRight[4]));
        wad.Add("POSSA0", ThingPicture(kPossLeft, kPossRight));
        wad.Add("PISGA0", MakeSolidPatch(kWeaponW, kWeaponH, kWeaponColour, kWeaponLeft, kWeaponTop));
        wad.Add("S_END");
        AddBorderPictures(wad);
        wad.Add("PWALL", MakeSolidPatch(64, 128, 70)).Add("PBARS", Bars(64, 128, kBarsColour));
        // 200 rows of posts for a texture 64 rows high.
        wad.Add("PTALL", Bars(64, 200, kBarsColour));
        std::string pnames;
        AppendInt32(pnames, 3);
        for (const char *n : {"PWALL", "PBARS", "PTALL"})
        {
            AppendName8(pnames, n);
        }
        wad.Add("PNAMES", pnames);
        wad.Add("TEXTURE1", MakeTexturesLump({{"NOTEX", 8, 8, 0},
                                          {"WALL", 64, 128, 0},
                                          {"BARS", 64, 128, 1},
                                          {"SHORT", 64, 64, 2}}));
        ASSERT_NE(W_AddFile(wad.Write(dir.file("sprites.wad")).c_str()), nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitData();
        R_InitLightTables();
        ::testing::internal::GetCapturedStdout();
        R_InitSprites();
        ::testing::internal::GetCapturedStderr();
        skyflatnum = R_FlatNumForName("F_SKY1");

        // Two rooms of 4 x 6 cells split by the line x = 256, which carries
        // the barred middle texture; a pillar at cell (2, 1).
        level.Room(0, 0, 4, 6, 0, 128);
        level.Room(4, 0, 8, 6, 0, 128);
        level.Solid(2, 1);
        level.Install();
        const int wall = R_TextureNumForName("WALL");
        bars = R_TextureNumForName("BARS");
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
                sides[line->side_num[s]].mid_texture = static_cast<int16_t>(bars);
            }
        }
        for (int i = 0; i < numsegs; ++i)
        {
            viewx = segs[i].v1->x;
            viewy = segs[i].v1->y;
            segs[i].angle = R_PointToAngleBrisko(segs[i].v2->x, segs[i].v2->y);
        }
        P_SegLengths(false);

        mo = mobj_t{};
        players[0] = player_t{};
        players[0].mobj = &mo;
        consoleplayer = 0;
        things.reserve(1024);
    }

    void TearDown() override
    {
        ReleaseFrame();
        R_ShutdownSegs();
        R_ShutdownMasked();
        R_ShutdownSprites();
        W_Shutdown();
        R_ShutdownData();
        singletics = 0;
        vis_sprite_shadows = 0;
        vis_improved_fuzz = 0;
        vis_flip_corpses = 0;
        gp_flip_levels = 0;
    }

    void SetScreen(int r, bool wide, int blocks = 11, int detail = 0)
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

    // Eye at (x, y) map units, 41 units above the floor.
    void Place(int x, int y, angle_t angle)
    {
        mo.x = x * FRACUNIT;
        mo.y = y * FRACUNIT;
        mo.angle = angle;
        mo.subsector = R_PointInSubsector(mo.x, mo.y);
        players[0].view_z = 41 * FRACUNIT;
    }

    // A thing standing on the floor at (x, y) map units, linked into its
    // sector's thing list.
    mobj_t *AddThing(int x, int y, int sprite, int frame = FF_FULLBRIGHT, int flags = 0, angle_t angle = 0)
    {
        things.push_back(mobj_t{});
        mobj_t *t = &things.back();
        t->x = x * FRACUNIT;
        t->y = y * FRACUNIT;
        t->z = 0;
        t->angle = angle;
        t->sprite = sprite;
        t->frame = frame;
        t->flags = flags;
        t->type = MT_POSSESSED;
        t->radius = 16 * FRACUNIT;
        t->height = 56 * FRACUNIT;
        t->health = 20;
        t->subsector = R_PointInSubsector(t->x, t->y);
        sector_t *sec = t->subsector->sector;
        t->sector_next = sec->thing_list;
        sec->thing_list = t;
        return t;
    }

    void RemoveThings()
    {
        for (int i = 0; i < numsectors; ++i)
        {
            sectors[i].thing_list = nullptr;
        }
        things.clear();
    }

    void Render()
    {
        frame.assign(static_cast<size_t>(SCREENAREA), kSentinel);
        R_RenderPlayerView(&players[0]);
    }

    pixel_t At(int x, int y) const { return frame[static_cast<size_t>(x) * SCREENHEIGHT + y]; }

    int CountColour(pixel_t colour) const
    {
        return static_cast<int>(std::count(frame.begin(), frame.end(), colour));
    }

    void Dump(const std::string &name) const
    {
        EXPECT_TRUE(DumpFramePNG("SPRITE_TEST_PNG", name, frame));
    }

    // Hash of the pixels that differ from another frame of the same size:
    // the layer the sprites added, independent of the walls behind them.
    uint64_t LayerChecksum(const std::vector<pixel_t> &without) const
    {
        uint64_t h = 1469598103934665603ull;
        for (size_t i = 0; i < frame.size(); ++i)
        {
            if (frame[i] != without[i])
            {
                h = (h ^ i) * 1099511628211ull;
                h = (h ^ frame[i]) * 1099511628211ull;
            }
        }
        return h;
    }

    static int Differing(const std::vector<pixel_t> &a, const std::vector<pixel_t> &b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size(); ++i)
        {
            n += a[i] != b[i];
        }
        return n;
    }

    static constexpr pixel_t kSentinel = 0x12345678;
    TempDir dir;
    GridLevel level{8, 6, 64};
    mobj_t mo;
    std::vector<mobj_t> things;
    std::vector<pixel_t> frame;
    int bars = 0;
};

// ---- Sprite frame tables ----

class SpriteTableTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        W_Shutdown();
    }
    void TearDown() override { W_Shutdown(); }

    // Loads a WAD whose sprite section holds the named lumps and builds the
    // table for one sprite name; the warnings printed are returned.
    std::string Build(const std::vector<std::string> &lumps, const char *name = "TROO", bool capture = true)
    {
        WadWriter wad(true);
        wad.Add("S_START");
        for (const std::string &l : lumps)
        {
            wad.Add(l, MakeSolidPatch(4, 4, 7));
        }
        wad.Add("S_END");
        EXPECT_NE(W_AddFile(wad.Write(dir.file("table.wad")).c_str()), nullptr);
        W_GenerateHashTable();
        firstspritelump = W_GetNumForName("S_START") + 1;
        lastspritelump = W_GetNumForName("S_END") - 1;
        names[0] = name;
        if (!capture)
        {
            R_InitSpriteDefs(names);
            return {};
        }
        ::testing::internal::CaptureStderr();
        R_InitSpriteDefs(names);
        return ::testing::internal::GetCapturedStderr();
    }

    int Lump(const char *name) const { return W_GetNumForName(name) - firstspritelump; }

    TempDir dir;
    const char *names[2] = {"TROO", nullptr};
};

TEST_F(SpriteTableTest, RotationsAndMirroredPairsFillTheirSlots)
{
    Build({"TROOA1", "TROOA2A8", "TROOA3A7", "TROOA4A6", "TROOA5"});
    ASSERT_EQ(numsprites, 1);
    ASSERT_EQ(sprites[0].numframes, 1);
    const spriteframe_t &f = sprites[0].spriteframes[0];
    EXPECT_EQ(f.rotate, 1);
    const struct
    {
        int slot;
        const char *lump;
        int flip;
    } slots[] = {{0, "TROOA1", 0},   {1, "TROOA2A8", 0}, {2, "TROOA3A7", 0}, {3, "TROOA4A6", 0},
                 {4, "TROOA5", 0},   {5, "TROOA4A6", 1}, {6, "TROOA3A7", 1}, {7, "TROOA2A8", 1}};
    for (const auto &s : slots)
    {
        EXPECT_EQ(f.lump[s.slot], Lump(s.lump)) << s.slot;
        EXPECT_EQ(f.flip[s.slot], s.flip) << s.slot;
    }
    EXPECT_EQ(f.lump[8], -1);
}

TEST_F(SpriteTableTest, RotateKindFollowsTheDirectionsPresent)
{
    const std::vector<std::string> eight = {"TROOA1", "TROOA2", "TROOA3", "TROOA4",
                                            "TROOA5", "TROOA6", "TROOA7", "TROOA8"};
    std::vector<std::string> sixteen = eight;
    for (const char *extra : {"TROOA9", "TROOAA", "TROOAB", "TROOAC", "TROOAD", "TROOAE", "TROOAF", "TROOAG"})
    {
        sixteen.push_back(extra);
    }
    std::vector<std::string> nine = eight;
    nine.push_back("TROOA9");
    const struct
    {
        const char *what;
        std::vector<std::string> lumps;
        int rotate;
    } cases[] = {
        {"one picture", {"TROOA0"}, 0},
        {"eight directions", eight, 1},
        {"sixteen directions", sixteen, 2},
        {"nine directions", nine, 1},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        W_Shutdown();
        Build(c.lumps);
        ASSERT_EQ(sprites[0].numframes, 1);
        EXPECT_EQ(sprites[0].spriteframes[0].rotate, c.rotate);
        if (c.rotate == 0)
        {
            for (int s = 0; s < 8; ++s)
            {
                EXPECT_EQ(sprites[0].spriteframes[0].lump[s], 0);
            }
        }
    }
    // Rotation 9 fills the slot between directions 1 and 2.
    EXPECT_EQ(sprites[0].spriteframes[0].lump[8], Lump("TROOA9"));
}

TEST_F(SpriteTableTest, GapsAndLateSinglePicturesWarn)
{
    std::string err = Build({"TROOA0", "TROOC0"});
    ASSERT_EQ(sprites[0].numframes, 3);
    EXPECT_EQ(sprites[0].spriteframes[1].rotate, -1);
    EXPECT_NE(err.find("R_InitSprites: No patches found for TROO frame B\n"), std::string::npos) << err;

    W_Shutdown();
    err = Build({"TROOA1", "TROOA2", "TROOA0"});
    EXPECT_NE(err.find("R_InitSprites: Sprite TROO frame A has rotations and a rot=0 lump\n"), std::string::npos)
        << err;
    const spriteframe_t &f = sprites[0].spriteframes[0];
    EXPECT_EQ(f.rotate, 0);
    EXPECT_EQ(f.lump[0], Lump("TROOA1"));
    EXPECT_EQ(f.lump[5], Lump("TROOA0"));

    W_Shutdown();
    err = Build({"TROOA0", "TROOA0B0"});
    EXPECT_NE(err.find("R_InitSprites: Sprite TROO frame A has multip rot=0 lump\n"), std::string::npos) << err;

    W_Shutdown();
    Build({"TROOA1"}, "BOSS");
    EXPECT_EQ(sprites[0].numframes, 0);
    EXPECT_EQ(sprites[0].spriteframes, nullptr);
}

TEST_F(SpriteTableTest, BrokenLumpSetsAreFatal)
{
    const struct
    {
        const char *what;
        std::vector<std::string> lumps;
        const char *message;
    } cases[] = {
        {"missing rotation", {"TROOA1", "TROOA2", "TROOA3", "TROOA4", "TROOA5", "TROOA6", "TROOA7"},
         "R_InitSprites: Sprite TROO frame A is missing rotations"},
        {"rotation after a single picture", {"TROOA0", "TROOA3"},
         "R_InitSprites: Sprite TROO frame A has rotations and a rot=0 lump"},
        {"two lumps for one direction", {"TROOA1", "TROOA2A1"}, "R_InitSprites: Sprite TROO : A : 1 has two lumps mapped to it"},
        {"direction below '0'", {"TROOA/"}, "R_InstallSpriteLump: Bad frame characters in lump [0-9]+"},
        {"frame below 'A'", {"TROO01"}, "R_InstallSpriteLump: Bad frame characters in lump [0-9]+"},
        {"frame past ']'", {"TROO^1"}, "R_InstallSpriteLump: Bad frame characters in lump [0-9]+"},
        {"direction past 16", {"TROOAH"}, "R_InstallSpriteLump: Bad frame characters in lump [0-9]+"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EXIT(
            {
                W_Shutdown();
                Build(c.lumps, "TROO", false);
            },
            ::testing::ExitedWithCode(255), c.message);
    }
}

// ---- Projection ----

TEST_F(SpriteTest, DepthAndSideLimitsDropThings)
{
    SetScreen(1, false);
    Place(32, 192, 0);
    R_RenderPlayerView(&players[0]);  // view values
    spritelights = scalelight[LIGHTLEVELS - 1];
    spritecolorbank = 0;
    const struct
    {
        const char *what;
        fixed_t dx, dy;
        bool drawn;
    } cases[] = {
        // The largest cosine is 65535: 4.0 in front needs a hair more.
        {"4.0 in front", 4 * FRACUNIT + 8, 0, true},
        {"3.99 in front", 4 * FRACUNIT - 656, 0, false},
        {"8192 in front", 8192 * FRACUNIT, 0, true},
        {"beyond 8192", 8193 * FRACUNIT, 0, false},
        {"side four times the depth", 100 * FRACUNIT, 400 * FRACUNIT, false},
    };
    EXPECT_EQ(max_project_slope, 3);
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        mobj_t t{};
        t.x = viewx + c.dx;
        t.y = viewy + c.dy;
        t.z = 20 * FRACUNIT;
        t.sprite = SPR_POSS;
        t.frame = 0;
        R_ClearSprites();
        R_ProjectSprite(&t);
        EXPECT_EQ(num_vissprite, c.drawn ? 1 : 0);
    }
}

TEST_F(SpriteTest, DirectionSlotsAndMirroring)
{
    SetScreen(1, false);
    Place(32, 192, 0);
    R_RenderPlayerView(&players[0]);
    spritelights = scalelight[LIGHTLEVELS - 1];
    // The eye looks along +x at a thing 128 units ahead: the angle from the
    // eye to the thing is 0.
    const struct
    {
        angle_t facing;
        const char *lump;
        bool mirrored;
    } cases[] = {
        {ANG180, "TROOA1", false},       {0x60000000u, "TROOA2A8", false}, {0xA0000000u, "TROOA2A8", true},
        {0x20000000u, "TROOA4A6", false}, {0x00000000u, "TROOA5", false},  {0xE0000000u, "TROOA4A6", true},
    };
    for (int flip : {0, 1})
    {
        gp_flip_levels = flip;
        for (const auto &c : cases)
        {
            SCOPED_TRACE(std::string(c.lump) + " flip " + std::to_string(flip));
            mobj_t t{};
            t.x = viewx + 128 * FRACUNIT;
            t.y = viewy;
            t.angle = flip ? 0u - c.facing : c.facing;
            t.sprite = SPR_TROO;
            R_ClearSprites();
            R_ProjectSprite(&t);
            ASSERT_EQ(num_vissprite, 1);
            EXPECT_EQ(vissprites[0].lump, W_GetNumForName(c.lump) - firstspritelump);
            // Mirrored levels mirror every picture once more.
            EXPECT_EQ(vissprites[0].texstep < 0, c.mirrored != (flip != 0));
        }
    }
    gp_flip_levels = 0;

    // A dead monster with its mirror bit is drawn mirrored when corpses
    // flip, whatever its health.
    mobj_t corpse{};
    corpse.x = viewx + 128 * FRACUNIT;
    corpse.y = viewy;
    corpse.sprite = SPR_POSS;
    corpse.flags = MF_MIRRORALLOWED | MF_CORPSE;
    for (const auto &[mirror, health] : {std::pair{1, -4}, std::pair{0, -3}})
    {
        vis_flip_corpses = 1;
        corpse.mirror = mirror;
        corpse.health = health;
        R_ClearSprites();
        R_ProjectSprite(&corpse);
        ASSERT_EQ(num_vissprite, 1);
        EXPECT_EQ(vissprites[0].texstep < 0, mirror != 0) << health;
    }
}

TEST_F(SpriteTest, SixteenDirectionFramesUseTheSlotsBetween)
{
    spriteframe_t frames[1];
    frames[0].rotate = 2;
    for (int s = 0; s < SPRITE_ROTATIONS; ++s)
    {
        frames[0].lump[s] = static_cast<int16_t>(s % 5);  // the TROO pictures
        frames[0].flip[s] = 0;
    }
    frames[0].lump[8] = 5;  // POSSA0: the slot between 0 and 1
    spritedef_t saved = sprites[SPR_TROO];
    sprites[SPR_TROO] = {1, frames};

    SetScreen(1, false);
    Place(32, 192, 0);
    R_RenderPlayerView(&players[0]);
    spritelights = scalelight[LIGHTLEVELS - 1];
    mobj_t t{};
    t.x = viewx + 128 * FRACUNIT;
    t.y = viewy;
    t.angle = 0x70000000u;  // the eye sees it from between directions 1 and 2
    t.sprite = SPR_TROO;
    R_ClearSprites();
    R_ProjectSprite(&t);
    sprites[SPR_TROO] = saved;
    ASSERT_EQ(num_vissprite, 1);
    EXPECT_EQ(vissprites[0].lump, 5);
}

TEST_F(SpriteTest, LightRowsFollowBrightnessFuzzAndFixedColormaps)
{
    SetScreen(1, false);
    Place(32, 192, 0);
    level.sector(0)->light_level = 0;
    R_RenderPlayerView(&players[0]);
    spritelights = scalelight[0];
    const lighttable_t *row0 = colormaps;
    mobj_t t{};
    t.x = viewx + 128 * FRACUNIT;
    t.y = viewy;
    t.sprite = SPR_POSS;
    const struct
    {
        const char *what;
        int frame;
        int flags;
        int fuzz;
        bool fixed;
        const lighttable_t *expected0;
        const lighttable_t *expected1;
    } cases[] = {
        {"dark", 0, 0, 0, false, nullptr, row0},
        {"full bright", FF_FULLBRIGHT, 0, 0, false, row0, row0},
        {"fuzz", FF_FULLBRIGHT, MF_SHADOW, 0, false, nullptr, nullptr},
        {"translucent fuzz", 0, MF_SHADOW, 2, false, nullptr, row0},
        {"fixed colormap", 0, 0, 0, true, colormaps + 256 * 5, colormaps + 256 * 5},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        t.frame = c.frame;
        t.flags = c.flags;
        vis_improved_fuzz = c.fuzz;
        fixedcolormap = c.fixed ? colormaps + 256 * 5 : nullptr;
        R_ClearSprites();
        R_ProjectSprite(&t);
        ASSERT_EQ(num_vissprite, 1);
        const vissprite_t &v = vissprites[0];
        if (c.expected0 == nullptr && c.expected1 != nullptr)
        {
            // Lit by the (dark) sector: a row of spritelights.
            const int index = std::min((v.scale / vid_resolution) >> LIGHTSCALESHIFT, MAXLIGHTSCALE - 1);
            EXPECT_EQ(v.colormap[0], scalelight[0][index]);
            EXPECT_NE(v.colormap[0], row0);
        }
        else
        {
            EXPECT_EQ(v.colormap[0], c.expected0);
        }
        EXPECT_EQ(v.colormap[1], c.expected1);
    }
    fixedcolormap = nullptr;
    vis_improved_fuzz = 0;

    // Translucent things are additive only with a full-bright frame.
    t.flags = MF_TRANSLUCENT;
    for (int frame : {0, FF_FULLBRIGHT})
    {
        t.frame = frame;
        R_ClearSprites();
        R_ProjectSprite(&t);
        EXPECT_EQ(vissprites[0].additive != 0, frame != 0);
    }
}

TEST_F(SpriteTest, FramesTheDataLacksAreNotDrawnButBadSpriteNumbersAreFatal)
{
    SetScreen(1, false);
    Place(32, 192, 0);
    R_RenderPlayerView(&players[0]);
    spritelights = scalelight[LIGHTLEVELS - 1];
    mobj_t t{};
    t.x = viewx + 128 * FRACUNIT;
    t.y = viewy;

    // The rerelease's empty sprite, a sprite without any frames in the data
    // and a frame past the last one the data holds: nothing is drawn, and
    // each sprite the data lacks is named once.
    const struct
    {
        int sprite, frame;
        const char *warning;
    } cases[] = {
        {SPR_QRB1, 0, nullptr},
        {SPR_SARG, 0, "no frame A of sprite SARG"},
        {SPR_POSS, 3, "no frame D of sprite POSS"},
    };
    for (const auto &c : cases)
    {
        t.sprite = c.sprite;
        t.frame = c.frame;
        for (int pass = 0; pass < 2; ++pass)
        {
            testing::internal::CaptureStderr();
            R_ClearSprites();
            R_ProjectSprite(&t);
            const std::string err = testing::internal::GetCapturedStderr();
            EXPECT_EQ(num_vissprite, 0) << c.sprite;
            EXPECT_EQ(err.find("Warning"), c.warning == nullptr || pass == 1 ? std::string::npos : 0u) << err;
            if (c.warning != nullptr && pass == 0)
            {
                EXPECT_NE(err.find(c.warning), std::string::npos) << err;
            }
        }
    }

    t.sprite = numsprites;
    t.frame = 0;
    EXPECT_EXIT(R_ProjectSprite(&t), ::testing::ExitedWithCode(255),
                "R_ProjectSprite: invalid sprite number [0-9]+");
}

TEST_F(SpriteTest, SortIsNearestFirstAndStableForEqualScales)
{
    SetScreen(1, false);
    Place(32, 192, 0);
    R_RenderPlayerView(&players[0]);
    spritelights = scalelight[LIGHTLEVELS - 1];
    // 300 things (past the first vissprite blocks) at 20 distinct depths.
    std::vector<mobj_t> row(300);
    R_ClearSprites();
    for (size_t i = 0; i < row.size(); ++i)
    {
        row[i].x = viewx + static_cast<fixed_t>((40 + 7 * ((i * 7) % 20)) * FRACUNIT);
        row[i].y = viewy + static_cast<fixed_t>(((static_cast<int>(i) % 9) - 4) * FRACUNIT);
        row[i].sprite = SPR_POSS;
        R_ProjectSprite(&row[i]);
    }
    ASSERT_EQ(num_vissprite, 300);
    EXPECT_GE(num_vissprite_alloc, 300);
    R_SortVisSprites();
    std::vector<vissprite_t *> expected;
    for (int i = num_vissprite - 1; i >= 0; --i)
    {
        expected.push_back(&vissprites[i]);
    }
    std::stable_sort(expected.begin(), expected.end(),
                     [](const vissprite_t *a, const vissprite_t *b) { return a->scale > b->scale; });
    for (int i = 0; i < num_vissprite; ++i)
    {
        ASSERT_EQ(vissprite_ptrs[i], expected[static_cast<size_t>(i)]) << i;
    }
}

TEST_F(SpriteTest, ThingsOfUnvisitedNeighboursNearTheLineAreProjectedOnce)
{
    SetScreen(1, false);
    Place(64, 256, 0);
    Render();
    level.sector(0)->light_level = 0;
    level.sector(1)->light_level = 255;
    // Room 1 starts at x = 256: one thing 14 units past the line (near the
    // fourth and fifth of the six lines the rooms share), one far.
    mobj_t *near = AddThing(270, 256, SPR_POSS, 0);
    AddThing(400, 256, SPR_POSS, 0);

    ++validcount;
    R_ClearSprites();
    R_AddSprites(level.sector(0));
    EXPECT_EQ(num_vissprite, 0);
    R_ProjectNearbySprites();
    ASSERT_EQ(num_vissprite, 1);
    EXPECT_EQ(vissprites[0].thing, near);
    // Lit by its own (bright) sector, not by the dark one that found it.
    const int index = std::min((vissprites[0].scale / vid_resolution) >> LIGHTSCALESHIFT, MAXLIGHTSCALE - 1);
    EXPECT_EQ(vissprites[0].colormap[0], scalelight[255 >> LIGHTSEGSHIFT][index]);

    // A neighbour the walk reaches after all projects its own things.
    ++validcount;
    R_ClearSprites();
    R_AddSprites(level.sector(0));
    R_AddSprites(level.sector(1));
    EXPECT_EQ(num_vissprite, 2);
    R_ProjectNearbySprites();
    EXPECT_EQ(num_vissprite, 2);
}

// ---- Views ----

TEST_F(SpriteTest, ThingsAreClippedByBarsAndPillarsInDepthOrder)
{
    SetScreen(1, false);
    const pixel_t possleft = colormaps[kPossLeft];
    const pixel_t possright = colormaps[kPossRight];
    const auto thingPixels = [&]() { return CountColour(possleft) + CountColour(possright); };

    // Eye at (64, 256) looking east at the bars on x = 256: one thing in
    // front of them, one behind.
    Place(64, 256, 0);
    Render();
    const std::vector<pixel_t> empty = frame;
    Dump("bars_empty");

    AddThing(192, 236, SPR_POSS);
    Render();
    const int front_alone = thingPixels();
    EXPECT_GT(front_alone, 200);
    RemoveThings();

    AddThing(320, 276, SPR_POSS);
    Render();
    const int behind_alone = thingPixels();
    EXPECT_GT(behind_alone, 20);
    // Without the bars the thing behind them shows whole.
    for (int i = 0; i < numsides; ++i)
    {
        if (sides[i].mid_texture == bars)
        {
            sides[i].mid_texture = 0;
        }
    }
    Render();
    const int behind_unbarred = thingPixels();
    EXPECT_GT(behind_unbarred, behind_alone + 20);
    for (int i = 0; i < level.num_lines(); ++i)
    {
        line_t *line = level.line(i);
        if (line->back_sector != nullptr)
        {
            sides[line->side_num[0]].mid_texture = static_cast<int16_t>(bars);
            sides[line->side_num[1]].mid_texture = static_cast<int16_t>(bars);
        }
    }

    // Both: neither changes the other's pixels, the front one is whole.
    AddThing(192, 236, SPR_POSS);
    Render();
    Dump("bars_two_things");
    EXPECT_EQ(thingPixels(), front_alone + behind_alone);
    EXPECT_EQ(MKRender.sprites, 2);
    // Every bar column is drawn once: the bars' colour is where it was.
    for (int x = 0; x < viewwidth; ++x)
    {
        for (int y = 0; y < viewheight; ++y)
        {
            const pixel_t before = empty[static_cast<size_t>(x) * SCREENHEIGHT + y];
            const pixel_t now = At(x, y);
            if (now != before)
            {
                ASSERT_TRUE(now == possleft || now == possright) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(LayerChecksum(empty), 0xa7e68843b23b5523ull) << std::hex << "0x" << LayerChecksum(empty)
                                            << " (look at bars_two_things before recording it)";
    RemoveThings();

    // Behind the pillar from (64, 32): projected, but every column covered.
    Place(64, 32, 0x18000000u);
    Render();
    const std::vector<pixel_t> pillar_empty = frame;
    AddThing(237, 147, SPR_POSS);
    Render();
    Dump("pillar");
    EXPECT_EQ(num_vissprite, 1);
    EXPECT_EQ(Differing(frame, pillar_empty), 0);
}

TEST_F(SpriteTest, MirroredRotationsShowTheirPictureFlipped)
{
    SetScreen(2, false);
    Place(64, 256, 0);
    const struct
    {
        angle_t facing;
        uint8_t left;  // colour of the left half on screen
    } cases[] = {
        {0x60000000u, kTrooLeft[1]},   // direction 2: TROOA2A8 as drawn
        {0xA0000000u, kTrooRight[1]},  // direction 8: the same picture mirrored
        {0x40000000u, kTrooLeft[2]},   // direction 3
        {0xC0000000u, kTrooRight[2]},  // direction 7
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.facing);
        RemoveThings();
        AddThing(192, 256, SPR_TROO, FF_FULLBRIGHT, 0, c.facing);
        Render();
        // The column a quarter of the picture left of the centre.
        const int x = centerx - 8;
        bool found = false;
        for (int y = 0; y < viewheight && !found; ++y)
        {
            const pixel_t p = At(x, y);
            if (p == colormaps[c.left])
            {
                found = true;
            }
        }
        EXPECT_TRUE(found);
    }
}

TEST_F(SpriteTest, FullBrightIgnoresSectorLightAndFuzzDrawsNoTexel)
{
    SetScreen(1, false);
    level.sector(0)->light_level = 0;
    Place(64, 256, 0);
    Render();
    const std::vector<pixel_t> empty = frame;

    AddThing(160, 256, SPR_POSS, 0);
    Render();
    EXPECT_EQ(CountColour(colormaps[kPossLeft]), 0);
    const int lit = Differing(frame, empty);
    EXPECT_GT(lit, 100);
    RemoveThings();

    AddThing(160, 256, SPR_POSS, FF_FULLBRIGHT);
    Render();
    EXPECT_GT(CountColour(colormaps[kPossLeft]), 100);
    RemoveThings();

    // Fuzz: the thing's area changes, but no pixel shows its texels.
    AddThing(160, 256, SPR_POSS, FF_FULLBRIGHT, MF_SHADOW);
    for (int fuzz : {0, 3})
    {
        vis_improved_fuzz = fuzz;
        fuzzpos_tic = 0;
        Render();
        Dump("fuzz" + std::to_string(fuzz));
        EXPECT_EQ(CountColour(colormaps[kPossLeft]) + CountColour(colormaps[kPossRight]), 0);
        EXPECT_GT(Differing(frame, empty), 50);
    }
    vis_improved_fuzz = 0;
}

TEST_F(SpriteTest, TranslucentThingsBlendOnlyWhenTranslucencyIsOn)
{
    // True colour: palette mode may round a 3 : 1 blend back to the texel.
    vid_truecolor = 1;
    ::testing::internal::CaptureStdout();
    R_InitColormaps();
    R_InitLightTables();
    ::testing::internal::GetCapturedStdout();
    SetScreen(1, false);
    Place(64, 256, 0);
    Render();
    const std::vector<pixel_t> empty = frame;
    AddThing(160, 256, SPR_POSS, FF_FULLBRIGHT, MF_TRANSLUCENT);
    for (int translucency : {0, 1, 2})
    {
        SCOPED_TRACE(translucency);
        vis_translucency = translucency;
        Render();
        const int solid = CountColour(colormaps[kPossLeft]) + CountColour(colormaps[kPossRight]);
        if (translucency == 0)
        {
            EXPECT_GT(solid, 300);
        }
        else
        {
            EXPECT_LT(solid, 30);
            EXPECT_GT(Differing(frame, empty), 300);
        }
    }
    vis_translucency = 0;
    vid_truecolor = 0;
}

TEST_F(SpriteTest, ShadowsDarkenTheFloorBetweenTheLegs)
{
    SetScreen(2, false);
    Place(64, 256, 0);
    AddThing(160, 256, SPR_POSS, FF_FULLBRIGHT, MF_SHOOTABLE);
    Render();
    const std::vector<pixel_t> plain = frame;
    vis_sprite_shadows = 1;
    Render();
    Dump("shadow");
    // Palette mode rounds the darkened colour to the nearest palette entry,
    // so nearly (not strictly) every changed pixel is darker.
    int darker = 0;
    const int changed = Differing(frame, plain);
    for (size_t i = 0; i < frame.size(); ++i)
    {
        const auto sum = [](pixel_t p) { return ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF); };
        darker += frame[i] != plain[i] && sum(frame[i]) < sum(plain[i]);
    }
    EXPECT_GT(changed, 10);
    EXPECT_GE(darker * 4, changed * 3);

    // A thing that is neither shootable nor a corpse has none.
    RemoveThings();
    AddThing(160, 256, SPR_POSS, FF_FULLBRIGHT, 0);
    Render();
    const std::vector<pixel_t> decoration = frame;
    vis_sprite_shadows = 0;
    Render();
    EXPECT_EQ(Differing(frame, decoration), 0);
}

TEST_F(SpriteTest, TwoThingsAtOneDistanceDrawTheLaterProjectedOnTop)
{
    SetScreen(1, false);
    Place(64, 256, 0);
    // Same depth, overlapping on screen; the later in the sector list is
    // projected first.
    AddThing(192, 250, SPR_POSS, FF_FULLBRIGHT);
    AddThing(192, 258, SPR_TROO, FF_FULLBRIGHT, 0, ANG180);
    Render();
    // The overlap shows the thing projected last: the POSS picture.
    const pixel_t p = At(centerx, centery + 30);
    EXPECT_TRUE(p == colormaps[kPossLeft] || p == colormaps[kPossRight]) << std::hex << p;
}

TEST_F(SpriteTest, WeaponIsPlacedAndBobsAtEveryResolution)
{
    const struct
    {
        int r;
        bool wide;
    } screens[] = {{1, false}, {2, false}, {6, false}, {2, true}};
    for (const auto &s : screens)
    {
        for (const auto &[bx, by] : {std::pair{0, 0}, std::pair{10, 6}})
        {
            SCOPED_TRACE(std::to_string(s.r) + (s.wide ? " wide" : "") + " bob " + std::to_string(bx));
            SetScreen(s.r, s.wide);
            Place(64, 256, 0);
            players[0].weapon_sprites[0] = {};
            players[0].weapon_sprites[0].state = &states[S_PISTOL];
            players[0].weapon_sprites[0].draw_x = (1 + bx) * FRACUNIT;
            players[0].weapon_sprites[0].draw_y = (32 + by) * FRACUNIT;
            states[S_PISTOL].frame |= FF_FULLBRIGHT;
            Render();
            frame.assign(frame.size(), kSentinel);
            R_DrawWeaponSprites();
            states[S_PISTOL].frame &= ~FF_FULLBRIGHT;
            if (bx == 0)
            {
                Dump("weapon_r" + std::to_string(s.r) + (s.wide ? "_wide" : ""));
            }
            int left = SCREENWIDTH, right = -1, top = SCREENHEIGHT, bottom = -1;
            for (int x = 0; x < SCREENWIDTH; ++x)
            {
                for (int y = 0; y < SCREENHEIGHT; ++y)
                {
                    if (At(x, y) == kSentinel)
                    {
                        continue;
                    }
                    ASSERT_EQ(At(x, y), colormaps[kWeaponColour]);
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
            }
            // The 320 x 200 placement scaled by the resolution, centred in
            // the wide frame.
            const int x0 = SCREENWIDTH / 2 + s.r * (1 + bx - 160 - kWeaponLeft);
            const int y0 = s.r * (32 + by - kWeaponTop);
            EXPECT_EQ(left, x0);
            EXPECT_EQ(right, x0 + s.r * kWeaponW - 1);
            EXPECT_EQ(top, y0);
            EXPECT_EQ(bottom, y0 + s.r * kWeaponH - 1);
        }
    }
    players[0].weapon_sprites[0] = {};
}

TEST_F(SpriteTest, InvisiblePlayersWeaponIsFuzz)
{
    SetScreen(1, false);
    Place(64, 256, 0);
    players[0].weapon_sprites[0].state = &states[S_PISTOL];
    players[0].weapon_sprites[0].draw_x = FRACUNIT;
    players[0].weapon_sprites[0].draw_y = 32 * FRACUNIT;
    states[S_PISTOL].frame |= FF_FULLBRIGHT;
    Render();
    EXPECT_GT(CountColour(colormaps[kWeaponColour]), 100);
    players[0].powers[2] = 200;
    Render();
    EXPECT_EQ(CountColour(colormaps[kWeaponColour]), 0);
    states[S_PISTOL].frame &= ~FF_FULLBRIGHT;
    players[0].powers[2] = 0;
    players[0].weapon_sprites[0] = {};
}

TEST_F(SpriteTest, ManyThingsInViewAreAllProjectedAndDrawn)
{
    for (int i = 0; i < 400; ++i)
    {
        AddThing(40 + (i % 20) * 10, 16 + (i / 20) * 18, SPR_POSS, FF_FULLBRIGHT);
    }
    for (int detail : {0, 1})
    {
        SCOPED_TRACE(detail);
        SetScreen(2, true, 11, detail);
        Place(16, 192, 0);
        Render();
        Dump("crowd" + std::to_string(detail));
        EXPECT_GT(num_vissprite, 128);
        EXPECT_EQ(MKRender.sprites, num_vissprite);
        EXPECT_GE(num_vissprite_alloc, num_vissprite);
        EXPECT_GT(CountColour(colormaps[kPossLeft]), 1000);
    }
}

TEST_F(SpriteTest, MaskedTextureWhosePatchRunsPastItsHeightStopsAtIt)
{
    const int shorttex = R_TextureNumForName("SHORT");
    for (int i = 0; i < level.num_lines(); ++i)
    {
        line_t *line = level.line(i);
        if (line->back_sector != nullptr)
        {
            sides[line->side_num[0]].mid_texture = static_cast<int16_t>(shorttex);
            sides[line->side_num[1]].mid_texture = static_cast<int16_t>(shorttex);
        }
    }
    SetScreen(1, false);
    Place(64, 256, 0);
    Render();
    Dump("short_bars");
    const std::vector<pixel_t> barred = frame;
    for (int i = 0; i < numsides; ++i)
    {
        sides[i].mid_texture = sides[i].mid_texture == shorttex ? 0 : sides[i].mid_texture;
    }
    Render();
    // The texture hangs from the ceiling (128) down 64 units, all above the
    // eye (41): the bars change rows above the horizon only.
    int above = 0;
    for (int x = 0; x < viewwidth; ++x)
    {
        for (int y = 0; y < viewheight; ++y)
        {
            if (barred[static_cast<size_t>(x) * SCREENHEIGHT + y] != At(x, y))
            {
                ASSERT_LT(y, centery) << x;
                ++above;
            }
        }
    }
    EXPECT_GT(above, 1000);
}

// Damaged pictures of a thing in view and of the weapon: posts that run
// past the lump, a header cut short, a width the lump has no column offsets
// for or below 0, a column offset past its end. The view is drawn as if neither
// showed, and each picture is named in one warning with its file.
TEST_F(SpriteTest, DamagedSpritePicturesAreLeftOutNamedOnce)
{
    // One column whose only post claims 200 texels in a lump of 40 bytes.
    std::string posts_past;
    AppendInt16(posts_past, 1);
    AppendInt16(posts_past, 16);
    AppendInt16(posts_past, 0);
    AppendInt16(posts_past, 16);
    AppendInt32(posts_past, 12);
    posts_past += std::string("\x00\xC8\x00", 3);
    posts_past += std::string(25, '\x07');
    std::string too_wide = ThingPicture(kPossLeft, kPossRight);
    too_wide[1] = '\x70';
    std::string negative_width = ThingPicture(kPossLeft, kPossRight);
    negative_width[1] = '\xFF';
    std::string offset_past = ThingPicture(kPossLeft, kPossRight);
    PutInt32(offset_past, 8 + 4 * 3, 0x7FFFFFF0);
    const struct
    {
        const char *what;
        std::string picture;
    } cases[] = {
        {"a whole picture (shows)", ThingPicture(kPossLeft, kPossRight)},
        {"posts past the lump", posts_past},
        {"a header cut short", ThingPicture(kPossLeft, kPossRight).substr(0, 6)},
        {"a width past the column offsets", too_wide},
        {"a negative width", negative_width},
        {"a column offset past the lump", offset_past},
    };
    SetScreen(1, false);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].what);
        const std::string path = dir.file("bad" + std::to_string(i) + ".wad");
        WadWriter wad(false);
        wad.Add("S_START").Add("POSSA0", cases[i].picture).Add("PISGA0", cases[i].picture).Add("S_END");
        ASSERT_NE(W_AddFile(wad.Write(path).c_str()), nullptr);
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitSpriteLumps();
        R_InitSprites();
        ::testing::internal::GetCapturedStdout();
        std::string err = ::testing::internal::GetCapturedStderr();
        Place(64, 256, 0);
        Render();
        const std::vector<pixel_t> without = frame;

        AddThing(160, 256, SPR_POSS);
        players[0].weapon_sprites[0].state = &states[S_PISTOL];
        players[0].weapon_sprites[0].draw_x = FRACUNIT;
        players[0].weapon_sprites[0].draw_y = 32 * FRACUNIT;
        ::testing::internal::CaptureStderr();
        Render();
        Render();
        err += ::testing::internal::GetCapturedStderr();
        if (i == 0)
        {
            EXPECT_GT(Differing(frame, without), 1000);
            EXPECT_EQ(err.find("Warning: lump"), std::string::npos) << err;
            RemoveThings();
            players[0].weapon_sprites[0] = {};
            continue;
        }
        EXPECT_EQ(Differing(frame, without), 0);
        for (const char *lump : {"POSSA0", "PISGA0"})
        {
            const std::string warning = std::string("Warning: lump ") + lump + " of " + path +
                                        " is not a valid picture; going on without it.\n";
            const size_t at = err.find(warning);
            EXPECT_NE(at, std::string::npos) << lump << "\n" << err;
            EXPECT_EQ(at, err.rfind(warning)) << lump;
        }
        RemoveThings();
        players[0].weapon_sprites[0] = {};
    }
}

}  // namespace
