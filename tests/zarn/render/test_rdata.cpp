// Renderer data: wall textures composed from patches (both composites, the
// column lookup, name lookups across several files, bad definitions and
// bad pictures), flats and sprite picture sizes, the colormap rows of the
// three colour modes, the distance light tables, and the view window with
// its tables at several resolutions, wide screen, both detail levels and
// fields of view.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "g_game.h"
#include "i_gamma.h"
#include "i_pal.h"
#include "i_video.h"
#include "p_local.h"
#include "p_setup.h"
#include "p_spec.h"
#include "process.h"
#include "r_compbudget.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "render_fixture.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr double kPi = 3.14159265358979323846;

// ---- Lump makers ----

struct placement_t
{
    int16_t x, y, patch;
};

struct texdef_t
{
    std::string name;
    int16_t width, height;
    std::vector<placement_t> patches;
};

std::string MakeTextureLump(const std::vector<texdef_t> &defs)
{
    std::string directory;
    std::string records;
    AppendInt32(directory, static_cast<int32_t>(defs.size()));
    const size_t base = 4 + 4 * defs.size();
    for (const texdef_t &def : defs)
    {
        AppendInt32(directory, static_cast<int32_t>(base + records.size()));
        AppendName8(records, def.name);
        AppendInt32(records, 0);
        AppendInt16(records, def.width);
        AppendInt16(records, def.height);
        AppendInt32(records, 0);
        AppendInt16(records, static_cast<int32_t>(def.patches.size()));
        for (const placement_t &p : def.patches)
        {
            for (int16_t v : {p.x, p.y, p.patch, int16_t{1}, int16_t{0}})
            {
                AppendInt16(records, v);
            }
        }
    }
    return directory + records;
}

// Every lump a renderer start-up needs, with a few flats, a stand-in
// picture and the border pictures; callers add picture and texture lumps.
void AddBaseLumps(WadWriter &wad, bool with_wipcnt = true)
{
    wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    wad.Add("F_START")
        .Add("FLOOR7_2", MakeFlat(33))
        .Add("DUP", MakeFlat(1))
        .Add("F_SKY1", MakeFlat(2))
        .Add("DUP", MakeFlat(3))
        .Add("F_END");
    if (with_wipcnt)
    {
        wad.Add("WIPCNT", MakeSolidPatch(4, 4, 99));
    }
    AddBorderPictures(wad);
    wad.Add("S_START")
        .Add("SPRTA0", MakeSolidPatch(6, 9, 5, 3, 7))
        .Add("SS_START")
        .Add("SPRTB0", MakeSolidPatch(2, 2, 5, -1, -2))
        .Add("S_END");
}

// Reads a masked composite column back into one entry per row: the
// palette index, or -1 where the column is transparent. Also checks that
// no post is longer than 254 rows.
std::vector<int> DecodeMaskedColumn(const uint8_t *column, int height)
{
    std::vector<int> rows(static_cast<size_t>(height), -1);
    int top = -1;
    const uint8_t *post = column;
    while (*post != 255)
    {
        const int delta = post[0];
        const int length = post[1];
        EXPECT_LE(length, 254);
        top = delta > top ? delta : top + delta;
        for (int i = 0; i < length; ++i)
        {
            if (top + i < height)
            {
                rows[static_cast<size_t>(top + i)] = post[3 + i];
            }
        }
        post += length + 4;
    }
    return rows;
}

class RDataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        UnloadRenderData();
        vid_truecolor = 0;
        vid_gamma = 10;
        vid_saturation = 100;
        vid_contrast = 1.0f;
        vid_r_intensity = vid_g_intensity = vid_b_intensity = 1.0f;
        a11y_colorblind = 0;
        a11y_invul = 0;
        original_colormap = 1;
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
    }

    void AddFile(const WadWriter &wad, const std::string &name)
    {
        ASSERT_NE(W_AddFile(wad.Write(dir.file(name)).c_str()), nullptr);
    }

    // Runs the data start-up over the added files; what it printed lands
    // in out and err.
    void InitData()
    {
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitData();
        out = ::testing::internal::GetCapturedStdout();
        err = ::testing::internal::GetCapturedStderr();
    }

    // One file with the base lumps plus the given pictures and textures.
    void Load(const std::vector<std::pair<std::string, std::string>> &pictures,
              const std::vector<std::string> &pnames, const std::vector<texdef_t> &defs,
              bool with_wipcnt = true)
    {
        WadWriter wad(true);
        AddBaseLumps(wad, with_wipcnt);
        for (const auto &[name, data] : pictures)
        {
            wad.Add(name, data);
        }
        wad.Add("PNAMES", MakePnamesLump(pnames)).Add("TEXTURE1", MakeTextureLump(defs));
        AddFile(wad, "base.wad");
        InitData();
    }

    static std::vector<int> OpaqueColumn(int texture, int col)
    {
        const uint8_t *column = R_GetColumn(texture, col);
        return std::vector<int>(column, column + textures[texture]->height);
    }

    TempDir dir;
    std::string out;
    std::string err;
};

// ---- Texture composition ----

TEST_F(RDataTest, PatchesComposeIntoBothComposites)
{
    Load({{"PTOP", MakeSolidPatch(4, 4, 7)}, {"PSMALL", MakeSolidPatch(2, 2, 9)}}, {"PTOP", "PSMALL"},
         {{"ONE", 4, 16, {{0, 8, 0}}},                // one patch: drawn from row 0
          {"TWO", 4, 16, {{0, 8, 0}, {0, 0, 1}}},     // columns 0..1 hold two patches
          {"GAP", 8, 4, {{0, 0, 0}}}});               // columns 4..7 have none
    const int one = R_TextureNumForName("ONE");
    const int two = R_TextureNumForName("TWO");
    const int gap = R_TextureNumForName("GAP");
    const lumpindex_t ptop = W_GetNumForName("PTOP");

    // A single-patch column ignores the patch's vertical origin.
    std::vector<int> expect(16, 0);
    std::fill(expect.begin(), expect.begin() + 4, 7);
    EXPECT_EQ(OpaqueColumn(one, 0), expect);
    EXPECT_EQ(texturecolumnlump[one][3], ptop);

    // With two patches the origin counts, and the later patch wins.
    std::vector<int> two_col(16, 0);
    std::fill(two_col.begin() + 8, two_col.begin() + 12, 7);
    two_col[0] = two_col[1] = 9;
    EXPECT_EQ(OpaqueColumn(two, 1), two_col);
    EXPECT_EQ(OpaqueColumn(two, 2), expect);
    EXPECT_EQ(texturecolumnlump[two][0], -1);
    EXPECT_EQ(texturecolumnlump[two][2], ptop);

    // The masked composite holds the same texels and leaves the rest clear.
    std::vector<int> masked(16, -1);
    std::fill(masked.begin() + 8, masked.begin() + 12, 7);
    masked[0] = masked[1] = 9;
    EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(two, 1), 16), masked);

    // Uncovered columns: transparent, index 0 when opaque, reported once.
    EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(gap, 5), 4), std::vector<int>(4, -1));
    EXPECT_EQ(OpaqueColumn(gap, 6), std::vector<int>(4, 0));
    EXPECT_EQ(texturecolumnlump[gap][5], -1);
    const std::string message = "R_GenerateLookup: column without a patch (texture GAP of ";
    EXPECT_NE(out.find(message), std::string::npos) << out;
    EXPECT_EQ(out.find(message), out.rfind(message));

    // Columns wrap: by mask for power-of-two widths, by modulo otherwise.
    EXPECT_EQ(texturewidthmask[gap], 7);
    EXPECT_EQ(R_GetColumn(gap, -1), R_GetColumn(gap, 7));
    EXPECT_EQ(R_GetColumn(gap, 9), R_GetColumn(gap, 1));
}

TEST_F(RDataTest, TallTextureSplitsPostsAndReadsBack)
{
    // 300 rows with gaps: column 0 solid at the top and from row 150 on;
    // column 1 a short run after row 254; column 2 empty.
    constexpr int H = 300;
    std::vector<uint8_t> pixels(3 * H, 0);
    std::vector<int> want[3] = {std::vector<int>(H, -1), std::vector<int>(H, -1),
                                std::vector<int>(H, -1)};
    for (int y = 0; y < H; ++y)
    {
        const int c0 = y < 100 ? 10 : (y >= 150 ? 11 + y % 3 : 0);
        const int c1 = y >= 256 && y < 262 ? 20 : 0;
        pixels[static_cast<size_t>(y) * 3] = static_cast<uint8_t>(c0);
        pixels[static_cast<size_t>(y) * 3 + 1] = static_cast<uint8_t>(c1);
        want[0][y] = c0 != 0 ? c0 : -1;
        want[1][y] = c1 != 0 ? c1 : -1;
    }
    Load({{"TALLP", MakePatch(3, H, pixels, 0)}}, {"TALLP"}, {{"TALL", 3, H, {{0, 0, 0}}}});
    const int tall = R_TextureNumForName("TALL");
    for (int x = 0; x < 3; ++x)
    {
        EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(tall, x), H), want[x]) << "column " << x;
        std::vector<int> opaque = want[x];
        std::replace(opaque.begin(), opaque.end(), -1, 0);
        EXPECT_EQ(OpaqueColumn(tall, x), opaque) << "column " << x;
    }
    EXPECT_EQ(textureheight[tall], H << FRACBITS);
    EXPECT_EQ(texturewidthmask[tall], 1);
}

TEST_F(RDataTest, CompositesBelongToTheLevelAndAreBuiltAgain)
{
    Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"}, {{"A", 4, 4, {{0, 0, 0}}}, {"B", 4, 4, {{0, 0, 0}}}});
    const int a = R_TextureNumForName("A");
    EXPECT_EQ(texturecomposite2[a], nullptr);
    EXPECT_EQ(OpaqueColumn(a, 0), std::vector<int>(4, 7));
    ASSERT_NE(texturecomposite2[a], nullptr);

    // Freeing the level's memory clears the pointers through their owners.
    Z_FreeTagRange(PU_LEVEL, PU_PURGELEVEL - 1);
    EXPECT_EQ(texturecomposite[a], nullptr);
    EXPECT_EQ(texturecomposite2[a], nullptr);
    EXPECT_EQ(OpaqueColumn(a, 3), std::vector<int>(4, 7));
}

TEST_F(RDataTest, PrecacheBuildsTheSkyAndItsAnimationFrames)
{
    Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"},
         {{"A", 4, 4, {{0, 0, 0}}}, {"B", 4, 4, {{0, 0, 0}}}, {"C", 4, 4, {{0, 0, 0}}}});
    const int b = R_TextureNumForName("B");
    const int c = R_TextureNumForName("C");
    anim_t anim{1, c, b, 2, 8};
    anims = &anim;
    lastanim = &anim + 1;
    numsectors = 0;
    numsides = 0;
    skytexture = b;
    precache = 1;
    demoplayback = 0;
    R_PrecacheLevel();
    anims = lastanim = nullptr;
    EXPECT_EQ(texturecomposite2[R_TextureNumForName("A")], nullptr);
    EXPECT_NE(texturecomposite2[b], nullptr);
    EXPECT_NE(texturecomposite2[c], nullptr) << "animation frame of the sky";
}

// ---- Lookups ----

TEST_F(RDataTest, EachTextureLumpUsesThePatchNamesOfItsOwnFile)
{
    // base: PNAMES [PA], TEXTURE1 [SAME]; p1: PNAMES [PB], TEXTURE1 [SAME];
    // p2: TEXTURE1 [NEWEST] only, so it takes the newest PNAMES (p1's).
    WadWriter base(true);
    AddBaseLumps(base);
    base.Add("PA", MakeSolidPatch(4, 4, 1)).Add("PB", MakeSolidPatch(4, 4, 2));
    base.Add("PNAMES", MakePnamesLump({"PA"}))
        .Add("TEXTURE1", MakeTextureLump({{"SAME", 4, 4, {{0, 0, 0}}}}));
    WadWriter p1;
    p1.Add("PNAMES", MakePnamesLump({"PB"}))
        .Add("TEXTURE1", MakeTextureLump({{"SAME", 4, 4, {{0, 0, 0}}}}));
    WadWriter p2;
    p2.Add("TEXTURE1", MakeTextureLump({{"NEWEST", 4, 4, {{0, 0, 0}}}}));
    AddFile(base, "base.wad");
    AddFile(p1, "p1.wad");
    AddFile(p2, "p2.wad");
    InitData();

    // The newest TEXTURE1 comes first, then the others newest first.
    ASSERT_EQ(numtextures, 3);
    EXPECT_EQ(R_TextureNumForName("NEWEST"), 0);
    EXPECT_EQ(OpaqueColumn(0, 0), std::vector<int>(4, 2));
    EXPECT_EQ(OpaqueColumn(1, 0), std::vector<int>(4, 2));
    EXPECT_EQ(OpaqueColumn(2, 0), std::vector<int>(4, 1)) << "base's own PNAMES";
    EXPECT_EQ(R_TextureNumForName("same"), 1) << "the lower number of a repeated name";
}

TEST_F(RDataTest, NameLookups)
{
    Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"}, {{"FIRST", 4, 4, {{0, 0, 0}}}, {"WALL", 4, 4, {{0, 0, 0}}}});

    struct
    {
        const char *name;
        int32_t number;
        bool warns;
    } const cases[] = {
        {"WALL", 1, false},   {"wall", 1, false}, {"FIRST", 0, false},
        {"-", 0, false},      {"-WALL", 0, false}, {"NOSUCH", 0, true},
    };
    for (const auto &c : cases)
    {
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(R_TextureNumForName(c.name), c.number) << c.name;
        const std::string warning = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(warning.empty(), !c.warns) << c.name << ": " << warning;
    }
    EXPECT_EQ(R_CheckTextureNumForName("NOSUCH"), -1);

    // Flats: numbered from F_START, the lowest lump of a repeated name,
    // unknown names give the sky flat with a warning.
    EXPECT_EQ(numflats, 4);
    EXPECT_EQ(R_FlatNumForName("FLOOR7_2"), 0);
    EXPECT_EQ(R_FlatNumForName("dup"), 1);
    EXPECT_EQ(skyflatnum, 2);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(R_FlatNumForName("NOFLAT"), skyflatnum);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "R_FlatNumForName: NOFLAT not found\n");
}

TEST_F(RDataTest, SpritePicturesAreMeasured)
{
    Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"}, {{"WALL", 4, 4, {{0, 0, 0}}}});
    ASSERT_EQ(numspritelumps, 3);
    EXPECT_EQ(spritewidth[0], 6 << FRACBITS);
    EXPECT_EQ(spriteoffset[0], 3 << FRACBITS);
    EXPECT_EQ(spritetopoffset[0], 7 << FRACBITS);
    EXPECT_EQ(spritewidth[1], 0) << "a marker inside the sprites measures nothing";
    EXPECT_EQ(spriteoffset[2], -1 * FRACUNIT);
    EXPECT_EQ(spritetopoffset[2], -2 * FRACUNIT);
}

// ---- Bad input ----

// How many times text occurs in all.
size_t Count(const std::string &all, const std::string &text)
{
    size_t n = 0;
    for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1))
    {
        ++n;
    }
    return n;
}

// Every patch a texture cannot have becomes the stand-in, and each lump
// at fault is named once with its file, not once per texture: a patch
// number past the names (the TEXTURE1 lump), a name no file holds (the
// PNAMES lump), a lump that is no picture (that lump). The columns the
// stand-in leaves uncovered are not reported again.
TEST_F(RDataTest, BadPatchesBecomeTheStandIn)
{
    // A column of the last picture claims 200 texels its lump does not hold.
    std::string overrun = MakeSolidPatch(2, 4, 6);
    overrun += std::string("\0\xC8\0", 3);
    PutInt32(overrun, 12, static_cast<int32_t>(overrun.size() - 3));

    Load({{"GOOD", MakeSolidPatch(4, 4, 7)}, {"OVERRUN", overrun}, {"BROKEN", std::string("\x08\0\x08", 3)}},
         {"GOOD", "NOPE", "FLOOR7_2", "OVERRUN", "BROKEN"},
         {{"MISSING", 4, 4, {{0, 0, 1}}},     // names a lump that does not exist
          {"NEGATIVE", 4, 4, {{0, 0, -1}}},   // index before the patch names
          {"BEYOND", 4, 4, {{0, 0, 9}}},      // index past the patch names
          {"FLATPAT", 4, 4, {{0, 0, 2}}},     // names a flat, not a picture
          {"CUT", 2, 4, {{0, 0, 3}}},
          {"BROKEN1", 8, 4, {{0, 0, 4}}},     // a damaged patch, wider than the stand-in
          {"BROKEN2", 8, 4, {{0, 0, 4}}}});
    for (const char *name : {"MISSING", "NEGATIVE", "BEYOND", "FLATPAT", "BROKEN1", "BROKEN2"})
    {
        const int t = R_TextureNumForName(name);
        EXPECT_EQ(textures[t]->patches[0].patch, W_GetNumForName("WIPCNT")) << name;
        EXPECT_EQ(OpaqueColumn(t, 0), std::vector<int>(4, 99)) << name;
    }
    const std::string base = dir.file("base.wad");
    for (const std::string &line :
         {"R_InitTextures: lump PNAMES of " + base +
              ": patches no file holds, drawn as the missing-patch picture (NOPE, in texture MISSING).\n",
          "R_InitTextures: lump TEXTURE1 of " + base +
              ": textures naming a patch number past the patch names, drawn with the missing-patch picture "
              "(NEGATIVE, patch -1, and 1 more).\n",
          "Warning: lump FLOOR7_2 of " + base + " is not a valid picture; going on without it.\n",
          "Warning: lump BROKEN of " + base + " is not a valid picture; going on without it.\n"})
    {
        EXPECT_EQ(Count(err, line), 1u) << line << "\n" << err;
    }
    EXPECT_EQ(Count(err, "Missing patch"), 0u) << err;
    EXPECT_EQ(Count(out, "column without a patch"), 0u) << out;
    // The readable column is drawn; the broken one stays empty.
    const int cut = R_TextureNumForName("CUT");
    EXPECT_EQ(err.find("texture CUT"), std::string::npos);
    // Its damaged patch is named once, with its file.
    EXPECT_EQ(Count(err, "Warning: lump OVERRUN of " + base + " is not a valid picture"), 1u) << err;
    EXPECT_EQ(OpaqueColumn(cut, 0), std::vector<int>(4, 6));
    EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(cut, 1), 4), std::vector<int>(4, -1));
}

// The case of an add-on that damages a patch of the main data: the line
// names the add-on, once for every texture that uses the patch; a damaged
// patch no texture uses is never read.
TEST_F(RDataTest, APatchAnAddOnDamagesIsNamedWithTheAddOn)
{
    WadWriter base(true);
    AddBaseLumps(base);
    base.Add("BROWN1", MakeSolidPatch(4, 4, 7)).Add("UNUSED", MakeSolidPatch(4, 4, 7));
    base.Add("PNAMES", MakePnamesLump({"BROWN1", "UNUSED"}))
        .Add("TEXTURE1", MakeTextureLump({{"BIGDOOR1", 8, 4, {{0, 0, 0}, {4, 0, 0}}},
                                          {"BIGDOOR2", 4, 4, {{0, 0, 0}}},
                                          {"A-BROWN1", 4, 4, {{0, 0, 0}}}}));
    AddFile(base, "iwad.wad");
    WadWriter addon;
    addon.Add("BROWN1", std::string("\x04\0\x04", 3)).Add("UNUSED", std::string("\x04\0\x04", 3));
    AddFile(addon, "addon.wad");
    InitData();
    const std::string line = "Warning: lump BROWN1 of " + dir.file("addon.wad") + " is not a valid picture";
    EXPECT_EQ(Count(err, line), 1u) << err;
    EXPECT_EQ(Count(err, "BROWN1"), 1u) << err;
    EXPECT_EQ(Count(err, "UNUSED"), 0u) << err;
    EXPECT_EQ(Count(out, "column without a patch"), 0u) << out;
    EXPECT_FALSE(lumpinfo[W_GetNumForName("UNUSED")]->read);
}

TEST_F(RDataTest, WithoutTheStandInMissingPatchesLeaveTheTextureEmpty)
{
    Load({}, {"NOPE"}, {{"MISSING", 4, 4, {{0, 0, 0}}}}, false);
    EXPECT_EQ(textures[0]->patches[0].patch, -1);
    EXPECT_EQ(OpaqueColumn(0, 2), std::vector<int>(4, 0));
    EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(0, 2), 4), std::vector<int>(4, -1));
}

// A texture larger than any map can draw is refused, named with its lump
// and file in one line for all such textures of the lump, keeps its number (and its height, which the play code
// compares) and draws as the missing-patch picture; every other texture,
// the largest allowed too, is as defined.
TEST_F(RDataTest, TexturesOfAbsurdSizeKeepTheirNumberAndDrawAsMissing)
{
    Load({{"GOOD", MakeSolidPatch(4, 4, 7)}}, {"GOOD"},
         {{"BEFORE", 4, 4, {{0, 0, 0}}},
          {"HUGE", 32767, 32767, {{0, 0, 0}}},
          {"ODD", 18516, 21061, {{0, 0, 0}}},
          {"OVER", 16384, 4097, {{0, 0, 0}}},
          {"LARGEST", 16384, 4096, {{0, 0, 0}}},
          {"AFTER", 4, 4, {{0, 0, 0}}}});
    ASSERT_EQ(numtextures, 6);
    const struct
    {
        const char *name;
        int width, height;
        bool refused;
    } cases[] = {
        {"BEFORE", 4, 4, false},  {"HUGE", 32767, 32767, true},    {"ODD", 18516, 21061, true},
        {"OVER", 16384, 4097, true}, {"LARGEST", 16384, 4096, false}, {"AFTER", 4, 4, false},
    };
    for (int t = 0; t < 6; ++t)
    {
        const auto &c = cases[t];
        EXPECT_EQ(R_CheckTextureNumForName(c.name), t) << c.name;
        EXPECT_EQ(textureheight[t], c.height << 16) << c.name;
        EXPECT_EQ(texturewidth[t], c.refused ? 1 : c.width) << c.name;
        if (c.refused)
        {
            const std::vector<int> column = OpaqueColumn(t, 12345);
            EXPECT_EQ(std::vector<int>(column.begin(), column.begin() + 4), std::vector<int>(4, 99));
            EXPECT_EQ(column.back(), 0) << c.name;
        }
    }
    EXPECT_EQ(OpaqueColumn(0, 1), std::vector<int>(4, 7));
    EXPECT_EQ(OpaqueColumn(5, 1), std::vector<int>(4, 7));
    EXPECT_EQ(err,
              "R_InitTextures: lump TEXTURE1 of " + dir.file("base.wad") +
                  ": textures larger than any map can draw (at most 16384 on a side and 67108864 texels in all), "
                  "drawn as missing (HUGE, 32767 x 32767, and 2 more).\n");
}

// Twelve textures of the largest size, each accepted, used on one level:
// the composites that fit the level's budget are built, the others are
// drawn as missing (a stand-in named once), never a fatal error for want
// of memory; small textures still compose as ever, and the next level
// counts again.
TEST_F(RDataTest, ManyLargeTexturesKeepToTheLevelsBudget)
{
    std::vector<texdef_t> defs = {{"SMALL", 4, 4, {{0, 0, 0}}}};
    for (int i = 0; i < 12; ++i)
    {
        defs.push_back({"BIG" + std::to_string(i), 16384, 4096, {{0, 0, 0}}});
    }
    Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"}, defs);
    ASSERT_EQ(numtextures, 13);
    EXPECT_EQ(err.find("larger than any map can draw"), std::string::npos) << err;

    ::testing::internal::CaptureStderr();
    for (int t = 1; t <= 12; ++t)
    {
        R_GetColumn(t, 0);
        R_GetMaskedColumn(t, 0);
    }
    const std::string used = ::testing::internal::GetCapturedStderr();

    // Each composite pair takes 16384 x 4096 opaque bytes and a little more
    // masked: three fit the 512 MiB.
    const int64_t each = int64_t{16384} * 4096 + texturecompositesize[1];
    const int64_t fit = r_composite_budget / each;
    EXPECT_EQ(fit, 3);
    int built = 0;
    for (int t = 1; t <= 12; ++t)
    {
        const std::string name = "BIG" + std::to_string(t - 1);
        const bool refused =
            used.find("texture " + name + " of " + dir.file("base.wad") + " (16384 x 4096) does not fit") !=
            std::string::npos;
        EXPECT_EQ(refused, t > fit) << name << "\n" << used;
        built += refused ? 0 : 1;
        const std::vector<int> column = OpaqueColumn(t, refused ? 9999 : 2);
        EXPECT_EQ(std::vector<int>(column.begin(), column.begin() + 4), std::vector<int>(4, refused ? 0 : 7))
            << name;
        EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(t, 3), 4096)[0], refused ? -1 : 7) << name;
        EXPECT_EQ(used.find(name + " "), used.rfind(name + " ")) << "told once: " << name;
    }
    EXPECT_EQ(built, fit);
    EXPECT_EQ(OpaqueColumn(0, 1), std::vector<int>(4, 7));

    // The next level: a refused texture is built when it is among the first.
    Z_FreeTagRange(PU_LEVEL, PU_PURGELEVEL - 1);
    EXPECT_EQ(texturecomposite2[12], nullptr);
    EXPECT_EQ(OpaqueColumn(12, 2)[0], 7);
    EXPECT_EQ(DecodeMaskedColumn(R_GetMaskedColumn(12, 1), 4096)[3], 7);
}

// The names of the texture definitions in a TEXTURE1 or TEXTURE2 lump.
std::vector<std::string> TextureNames(const std::string &lump)
{
    std::vector<std::string> names;
    auto int32_at = [&](size_t at) {
        return static_cast<size_t>(static_cast<uint8_t>(lump[at]) | static_cast<uint8_t>(lump[at + 1]) << 8 |
                                   static_cast<uint8_t>(lump[at + 2]) << 16);
    };
    const size_t count = int32_at(0);
    for (size_t i = 0; i < count; ++i)
    {
        const std::string name = lump.substr(int32_at(4 + 4 * i), 8);
        names.push_back(name.substr(0, name.find('\0')));
    }
    return names;
}

// An add-on that redefines every texture of the sample at the largest size
// each engine accepts: the first level plays in both engines, the textures
// past the level's budget are named, and the zone never runs out.
TEST(RDataProgram, AddOnOfManyLargeTexturesPlaysInBothEngines)
{
    const struct
    {
        const char *engine;
        const char *sample;
    } cases[] = {{MARL_ZARN_BINARY, MARL_SAMPLE_WAD}, {MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD}};
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.engine);
        TempDir dir;
        std::vector<texdef_t> defs;
        for (const WadWriter::lump_t &lump : ReadWadLumps(c.sample))
        {
            if (lump.name == "TEXTURE1" || lump.name == "TEXTURE2")
            {
                for (const std::string &name : TextureNames(lump.data))
                {
                    defs.push_back({name, 16384, 4096, {{0, 0, 0}}});
                }
            }
        }
        ASSERT_GT(defs.size(), 8u);
        WadWriter wad;
        wad.Add("BIGP", MakeSolidPatch(64, 64, 4))
            .Add("PNAMES", MakePnamesLump({"BIGP"}))
            .Add("TEXTURE1", MakeTextureLump(defs));
        const std::string pwad = wad.Write(dir.file("big.wad"));
        const process_result_t r =
            RunEngineThroughStart(c.engine, {c.engine, "-nogui", "-iwad", c.sample, "-file", pwad, "-warp", "1"},
                                  IsolatedEngineEnv(dir), dir.path(), "P_SetupLevel", 300);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.err.find("(16384 x 4096) does not fit in the 512 MiB that the textures of one level may "
                             "take; it is drawn as missing there."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.err.find("Unable to allocate"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("larger than any map can draw"), std::string::npos) << r.err;
    }
}

TEST_F(RDataTest, BadDefinitionsAreFatal)
{
    const std::string good = MakeTextureLump({{"T", 4, 4, {{0, 0, 0}}}});
    std::string offset_past = good;
    PutInt32(offset_past, 4, static_cast<int32_t>(good.size()) + 1);
    std::string offset_negative = good;
    PutInt32(offset_negative, 4, -8);
    std::string count_past = good;
    PutInt32(count_past, 0, 1000);
    std::string patches_past = good;
    patches_past[8 + 20] = 50;  // patch count

    struct
    {
        const char *what;
        std::string texture1;
        const char *message;
    } const cases[] = {
        {"offset past the lump", offset_past,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*/bad\\.wad: a texture at offset 41 lies "
         "outside the lump"},
        {"negative offset", offset_negative,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*/bad\\.wad: a texture at offset -8 lies "
         "outside the lump"},
        {"directory past the lump", count_past,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*/bad\\.wad: 1000 textures do not fit in "
         "40 bytes"},
        {"patches past the lump", patches_past,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*/bad\\.wad: texture T has 50 patches, "
         "past the end of the lump"},
        {"zero width", MakeTextureLump({{"FLAT", 0, 4, {}}}),
         "R_InitTextures: texture FLAT in TEXTURE1 of .*/bad\\.wad has a bad size \\(0 x 4\\)"},
    };
    for (const auto &c : cases)
    {
        W_Shutdown();
        WadWriter wad(true);
        AddBaseLumps(wad);
        wad.Add("P", MakeSolidPatch(4, 4, 7)).Add("PNAMES", MakePnamesLump({"P"})).Add("TEXTURE1", c.texture1);
        AddFile(wad, "bad.wad");
        W_GenerateHashTable();
        EXPECT_EXIT(R_InitData(), ::testing::ExitedWithCode(255), c.message) << c.what;
    }
}

// A short palette or colour map is named with its file.
TEST_F(RDataTest, MissingOrShortDataLumpsAreFatal)
{
    const std::string file = dir.file("short.wad");
    struct
    {
        const char *drop;
        const char *replace;
        std::string data;
        std::string message;
    } const cases[] = {
        {"TEXTURE1", nullptr, "", "W_GetNumForName: TEXTURE1 not found!"},
        {"PLAYPAL", nullptr, "", "W_GetNumForName: PLAYPAL not found!"},
        {"S_END", nullptr, "", "W_GetNumForName: S_END not found!"},
        {nullptr, "COLORMAP", std::string(32 * 256, '\0'),
         "lump COLORMAP of " + file + " holds fewer than 33 maps"},
        {nullptr, "PLAYPAL", std::string(700, '\0'),
         "lump PLAYPAL of " + file + " holds 700 bytes, less than one palette"},
    };
    for (const auto &c : cases)
    {
        W_Shutdown();
        WadWriter full(true);
        AddBaseLumps(full);
        full.Add("P", MakeSolidPatch(4, 4, 7))
            .Add("PNAMES", MakePnamesLump({"P"}))
            .Add("TEXTURE1", MakeTextureLump({{"T", 4, 4, {{0, 0, 0}}}}));
        WadWriter wad(true);
        for (const WadWriter::lump_t &lump : full.lumps())
        {
            if (c.drop != nullptr && lump.name == c.drop)
            {
                continue;
            }
            wad.Add(lump.name, c.replace != nullptr && lump.name == c.replace ? c.data : lump.data);
        }
        AddFile(wad, "short.wad");
        W_GenerateHashTable();
        EXPECT_EXIT(R_InitData(), ::testing::ExitedWithCode(255), c.message) << c.message;
    }
}

// ---- Colormaps ----

class ColormapTest : public RDataTest
{
  protected:
    void SetUp() override
    {
        RDataTest::SetUp();
        Load({{"P", MakeSolidPatch(4, 4, 7)}}, {"P"}, {{"WALL", 4, 4, {{0, 0, 0}}}});
    }

    // The colour of palette index of COLORMAP row `row`, entry j.
    static const uint8_t *Source(int row, int j)
    {
        return reinterpret_cast<const uint8_t *>(palette.data()) +
               3 * static_cast<uint8_t>(colormap[static_cast<size_t>(row) * 256 + j]);
    }

    static pixel_t Row(int row, int j) { return colormaps[static_cast<size_t>(row) * 256 + j]; }

    static int Channel(pixel_t colour, int shift) { return static_cast<int>((colour >> shift) & 0xFF); }

    static inline const std::string palette = MakeBasePalette();
    static inline const std::string colormap = MakeColormap();
};

TEST_F(ColormapTest, PaletteModeRowsAreTheLumpsColoursOnSixBits)
{
    EXPECT_EQ(NUMCOLORMAPS, 32);
    for (int row : {0, 9, 31})
    {
        for (int j : {0, 1, 100, 255})
        {
            const uint8_t *c = Source(row, j);
            const pixel_t want = 0xFF000000u | (c[0] & 0xFCu) << 16 | (c[1] & 0xFCu) << 8 | (c[2] & 0xFCu);
            EXPECT_EQ(Row(row, j), want) << row << "," << j;
        }
    }
    // pal_color keeps all 8 bits; the reverse table finds palette entries
    // and light-row colours.
    const uint8_t *c = reinterpret_cast<const uint8_t *>(palette.data()) + 3 * 77;
    EXPECT_EQ(pal_color[77], 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2]);
    EXPECT_EQ(R_ColormapIndexOfColor(pal_color[77]), 77);
    // A light-row colour gives an index of that very colour (a palette
    // entry or a later row may share it).
    const int found = R_ColormapIndexOfColor(Row(5, 40));
    ASSERT_GE(found, 0);
    EXPECT_TRUE(pal_color[found] == Row(5, 40) || (pal_color[found] & 0xFFFCFCFCu) == Row(5, 40));
    EXPECT_EQ(R_ColormapIndexOfColor(0xFF123457u), -1);
    EXPECT_EQ(colormaps_idx[31 * 256 + 200], static_cast<uint8_t>(colormap[31 * 256 + 200]));

    // Invulnerability row from the palette's brightness while the data's
    // colormap is the original one, else from its row 32.
    const uint8_t *p = reinterpret_cast<const uint8_t *>(palette.data()) + 3 * 50;
    const int gray = (255 - static_cast<int>(0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2])) & 0xFC;
    EXPECT_EQ(Row(32, 50), 0xFF000000u | gray << 16 | gray << 8 | gray);
    original_colormap = 0;
    R_InitColormaps();
    const uint8_t *q = Source(32, 50);
    EXPECT_EQ(Row(32, 50), 0xFF000000u | (q[0] & 0xFCu) << 16 | (q[1] & 0xFCu) << 8 | (q[2] & 0xFCu));
    a11y_invul = 1;
    R_InitColormaps();
    const int mean = ((p[0] + p[1] + p[2]) / 3) & 0xFC;
    EXPECT_EQ(Row(32, 50), 0xFF000000u | mean << 16 | mean << 8 | mean);
}

TEST_F(ColormapTest, TrueColourRowsBlendTheLumpsRows)
{
    const pixel_t *const address = colormaps;
    // Palette-mode colours not yet looked up when the mode changes.
    std::vector<pixel_t> palette_rows;
    for (int j = 0; j < 256; j += 15)
    {
        palette_rows.push_back(Row(9, j));
    }
    vid_truecolor = 1;
    R_InitColormaps();
    EXPECT_EQ(colormaps, address) << "the rows keep their address";
    // The reverse table still holds the palette-mode rows.
    for (const pixel_t colour : palette_rows)
    {
        EXPECT_GE(R_ColormapIndexOfColor(colour), 0) << std::hex << colour;
    }
    EXPECT_EQ(NUMCOLORMAPS, 256);
    for (int j : {3, 128, 254})
    {
        const uint8_t *c0 = Source(0, j);
        const uint8_t *c1 = Source(1, j);
        const uint8_t *c31 = Source(31, j);
        EXPECT_EQ(Row(0, j), 0xFF000000u | c0[0] << 16 | c0[1] << 8 | c0[2]);
        EXPECT_EQ(Row(255, j), 0xFF000000u | c31[0] << 16 | c31[1] << 8 | c31[2]);
        // Row 8 lies 31 * 8 / 255 of the way from row 0 to row 1.
        const double f = 31.0 * 8 / 255;
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_EQ(Channel(Row(8, j), 16 - 8 * ch), static_cast<int>(c1[ch] * f + c0[ch] * (1 - f)))
                << j;
        }
    }

    vid_truecolor = 2;
    R_InitColormaps();
    for (int j : {3, 128, 254})
    {
        const uint8_t *c0 = Source(0, j);
        const uint8_t *c31 = Source(31, j);
        const double t = 128.0 / 255;
        for (int ch = 0; ch < 3; ++ch)
        {
            EXPECT_EQ(Channel(Row(128, j), 16 - 8 * ch), static_cast<int>(c31[ch] * t + c0[ch] * (1 - t)))
                << j;
        }
    }
}

TEST_F(ColormapTest, PictureSettingsFilterTheColours)
{
    // No saturation: each channel is 0.34 of itself and 0.33 of the others.
    vid_saturation = 0;
    R_InitColormaps();
    const uint8_t *c = reinterpret_cast<const uint8_t *>(palette.data()) + 3 * 140;
    const int r = static_cast<int>(c[0] * 0.34f + (c[1] + c[2]) * 0.33f);
    EXPECT_NEAR(Channel(pal_color[140], 16), r, 1);

    // Gamma curves: 10 is the identity, lower ones darken, higher brighten.
    vid_saturation = 100;
    for (int v : {0, 64, 128, 255})
    {
        EXPECT_EQ(I_GammaCurve(10)[v], v);
    }
    EXPECT_LT(I_GammaCurve(0)[128], 128);
    EXPECT_GT(I_GammaCurve(40)[128], 200);
    EXPECT_EQ(I_GammaCurve(40)[0], 0);
    EXPECT_EQ(I_GammaCurve(0)[255], 255);
    EXPECT_EQ(&I_GammaCurve(-3), &I_GammaCurve(0));
    EXPECT_EQ(&I_GammaCurve(99), &I_GammaCurve(40));
    vid_gamma = 30;
    R_InitColormaps();
    const uint8_t *d = reinterpret_cast<const uint8_t *>(palette.data()) + 3 * 140;
    EXPECT_EQ(Channel(pal_color[140], 8), I_GammaCurve(30)[d[1]]);

    // Contrast sets the shadow and fuzz strengths; 0 is guarded.
    vid_gamma = 10;
    struct
    {
        float contrast;
        int shadow, fuzz;
    } const alphas[] = {{1.0f, 128, 211}, {2.0f, 64, 105}, {0.5f, 239, 251}, {0.0f, 255, 255}};
    for (const auto &a : alphas)
    {
        vid_contrast = a.contrast;
        R_InitColormaps();
        EXPECT_EQ(shadow_alpha, a.shadow) << a.contrast;
        EXPECT_EQ(fuzz_alpha, a.fuzz) << a.contrast;
    }
}

// ---- Light tables ----

TEST_F(ColormapTest, LightTablesPickRowsByDepth)
{
    R_InitLightTables();
    EXPECT_EQ(LIGHTLEVELS, 16);
    EXPECT_EQ(MAXLIGHTZ, 128);
    auto row = [](const lighttable_t *p) { return static_cast<int>((p - colormaps) / 256); };
    // Level 15 is bright at every depth; level 0 is 60 - scale / 2 rows in.
    EXPECT_EQ(row(R_ZLightRow(15)[0]), 0);
    EXPECT_EQ(row(R_ZLightRow(15)[127]), 0);
    EXPECT_EQ(row(R_ZLightRow(0)[0]), 0);
    EXPECT_EQ(row(R_ZLightRow(0)[1]), 20);
    EXPECT_EQ(row(R_ZLightRow(0)[127]), 31);
    EXPECT_EQ(row(R_ZLightRow(8)[1]), 0);

    vid_truecolor = 1;
    R_InitColormaps();
    R_InitLightTables();
    EXPECT_EQ(LIGHTLEVELS, 256);
    EXPECT_EQ(MAXLIGHTZ, 8192);
    EXPECT_EQ(LIGHTBRIGHT, 16);
    EXPECT_EQ(row(R_ZLightRow(240)[0]), 0);
    EXPECT_EQ(row(R_ZLightRow(255)[8191]), 0);
    EXPECT_EQ(row(R_ZLightRow(0)[180]), 254);
    EXPECT_EQ(row(R_ZLightRow(0)[181]), 255);
    EXPECT_EQ(row(R_ZLightRow(0)[8191]), 255);
}

// ---- View window ----

class ViewTest : public ColormapTest
{
  protected:
    void SetUp() override
    {
        ColormapTest::SetUp();
        R_InitLightTables();
        vid_fov = 90;
        dp_screen_size = 10;
        gp_flip_levels = 0;
    }

    void TearDown() override
    {
        ReleaseFrame();
        ColormapTest::TearDown();
    }

    // A frame buffer for resolution r, 4:3 or 16:9.
    void SetScreen(int r, bool wide)
    {
        SetScreenSize(r, wide);
        V_Init();
        frame.assign(static_cast<size_t>(SCREENAREA), 0);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
    }

    void SetView(int blocks, int detail)
    {
        R_SetViewSize(blocks, detail);
        R_ExecuteSetViewSize();
    }

    std::vector<pixel_t> frame;
};

TEST_F(ViewTest, WindowSizes)
{
    struct
    {
        int r;
        bool wide;
        int blocks, detail;
        int width, height, drawn, x, y;
    } const cases[] = {
        {1, false, 11, 0, 320, 200, 320, 0, 0},
        {1, false, 10, 1, 320, 168, 160, 0, 0},
        {2, false, 10, 0, 640, 336, 640, 0, 0},
        {2, false, 9, 0, 576, 288, 576, 32, 24},
        {2, false, 9, 1, 576, 288, 288, 32, 24},
        {6, false, 3, 0, 576, 288, 576, 672, 360},
        {6, false, 10, 0, 1920, 1008, 1920, 0, 0},
        {1, true, 11, 0, 428, 200, 428, 0, 0},
        {1, true, 9, 0, 360, 144, 360, 34, 12},
        {2, true, 9, 1, 720, 288, 360, 66, 24},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "r " << c.r << " wide " << c.wide << " blocks "
                                          << c.blocks << " detail " << c.detail);
        SetScreen(c.r, c.wide);
        st_fullupdate = 0;
        SetView(c.blocks, c.detail);
        EXPECT_EQ(setsizeneeded, 0);
        EXPECT_EQ(st_fullupdate, 1);
        EXPECT_EQ(scaledviewwidth, c.width);
        EXPECT_EQ(viewheight, c.height);
        EXPECT_EQ(viewwidth, c.drawn);
        EXPECT_EQ(viewwindowx, c.x);
        EXPECT_EQ(viewwindowy, c.y);
        if (c.wide && c.blocks < 10)
        {
            EXPECT_GT(scaledviewwidth, scaledviewwidth_nonwide);
            EXPECT_EQ(scaledviewwidth % (8 * c.r), 0);
        }
        // Addressing: the window's corners, in frame columns at either detail.
        EXPECT_EQ(ylookup[0], frame.data() + viewwindowy);
        EXPECT_EQ(columnofs[0], viewwindowx * SCREENHEIGHT);
        EXPECT_EQ(columnofs[scaledviewwidth - 1], (viewwindowx + scaledviewwidth - 1) * SCREENHEIGHT);
        EXPECT_EQ(ylookup[viewheight - 1] + columnofs[flipviewwidth[scaledviewwidth - 1]],
                  frame.data() + static_cast<size_t>(viewwindowx + scaledviewwidth - 1) * SCREENHEIGHT +
                      viewwindowy + viewheight - 1);
        EXPECT_EQ(screenheightarray[viewwidth - 1], viewheight);
        // Every angle maps to a column inside the view.
        for (int i = 0; i < FINEANGLES / 2; ++i)
        {
            ASSERT_GE(viewangletox[i], 0);
            ASSERT_LE(viewangletox[i], viewwidth);
            if (i > 0)
            {
                ASSERT_LE(viewangletox[i], viewangletox[i - 1]);
            }
        }
    }
}

TEST_F(ViewTest, FieldOfViewAt90Degrees)
{
    SetScreen(1, false);
    SetView(11, 0);
    EXPECT_EQ(fovdiff, 1.0f);
    EXPECT_EQ(fovscale, finetangent[3072]);
    EXPECT_EQ(projection, FixedDiv(160 * FRACUNIT, finetangent[3072]));
    EXPECT_EQ(max_project_slope, 3);
    // Half the view spans 45 degrees, to within a column's angle.
    EXPECT_NEAR(static_cast<double>(clipangle), static_cast<double>(ANG90 / 2), 0x00400000);
    EXPECT_LT(std::abs(static_cast<int64_t>(static_cast<int32_t>(xtoviewangle[160]))), 0x00400000);
    // The non-perspective sky steps evenly, 64 * (2^30 / 20480) per column.
    for (int x : {0, 100, 319})
    {
        EXPECT_EQ(linearskyangle[x] - linearskyangle[x + 1], 64u * (0x40000000u / 20480u));
    }
    // Weapon sprites at their natural size.
    EXPECT_EQ(pspritescale, FRACUNIT);
    EXPECT_EQ(pspriteiscale, FRACUNIT);
}

TEST_F(ViewTest, WiderFieldsOfView)
{
    SetScreen(2, false);
    vid_fov = 120;
    SetView(11, 0);
    EXPECT_FLOAT_EQ(fovdiff, 0.75f);
    EXPECT_EQ(fovscale, finetangent[static_cast<int>(120 * 8192 / 720.0 + 2048)]);
    EXPECT_NEAR(static_cast<double>(clipangle), 60.0 / 360 * 4294967296.0, 0x00400000);
    EXPECT_EQ(max_project_slope, 8);

    // Wide screen widens the horizontal field beyond the 4:3 one.
    SetScreen(1, true);
    vid_fov = 90;
    SetView(11, 0);
    const double half = std::atan(static_cast<double>(SCREENWIDTH) /
                                  (SCREENHEIGHT * 1.2 / std::tan(90 * 0.82 * kPi / 360)));
    EXPECT_NEAR(static_cast<double>(clipangle), half / (2 * kPi) * 4294967296.0, 0x00800000);
    EXPECT_GT(clipangle, ANG90 / 2);
}

TEST_F(ViewTest, DetailMirrorAndSlopes)
{
    SetScreen(2, false);
    SetView(10, 0);
    const std::vector<fixed_t> high(yslopes[LOOKDIRMIN], yslopes[LOOKDIRMIN] + viewheight);
    const fixed_t high_sprite = pspritescale;
    EXPECT_EQ(yslope, yslopes[LOOKDIRMIN]);
    EXPECT_EQ(colfunc, R_DrawColumn);
    EXPECT_EQ(spanfunc, R_DrawSpan);
    // Rows near the centre see the floor far away, rows at the edge close by.
    EXPECT_GT(yslope[viewheight / 2], yslope[0]);

    // Low detail: half the drawn columns, the same frame window and slopes.
    SetView(10, 1);
    EXPECT_EQ(viewwidth, 320);
    EXPECT_EQ(scaledviewwidth, 640);
    EXPECT_EQ(std::vector<fixed_t>(yslopes[LOOKDIRMIN], yslopes[LOOKDIRMIN] + viewheight), high);
    EXPECT_EQ(pspritescale << detailshift, high_sprite);
    EXPECT_EQ(colfunc, R_DrawColumnLow);
    EXPECT_EQ(basecolfunc, R_DrawColumnLow);
    EXPECT_EQ(fuzzcolfunc, R_DrawFuzzColumnLow);
    EXPECT_EQ(spanfunc, R_DrawSpanLow);
    EXPECT_EQ(flipviewwidth[639], 639);

    // Mirrored levels: the leftmost drawn column is the rightmost one.
    gp_flip_levels = 1;
    SetView(9, 0);
    EXPECT_EQ(flipviewwidth[0], scaledviewwidth - 1);
    EXPECT_EQ(flipviewwidth[scaledviewwidth - 1], 0);
    EXPECT_EQ(flipscreenwidth[0], SCREENWIDTH - 1);
    gp_flip_levels = 0;

    // Screen sizes 11..15 share one set of look slopes; smaller ones shift less.
    std::vector<fixed_t> up[16];
    for (int size : {9, 11, 15})
    {
        dp_screen_size = size;
        SetView(11, 0);
        up[size].assign(yslopes[0], yslopes[0] + viewheight);
    }
    EXPECT_EQ(up[11], up[15]);
    EXPECT_NE(up[9], up[11]);
}

// Every look offset's row slopes, at the smallest and the largest frame and
// the deepest look shift, against the plane formula row by row.
TEST_F(ViewTest, LookSlopesOfEveryRow)
{
    for (const auto &[r, size, detail] : {std::tuple{1, 10, 0}, {6, 11, 1}, {2, 7, 0}})
    {
        SCOPED_TRACE(::testing::Message() << "r " << r << " size " << size);
        SetScreen(r, false);
        dp_screen_size = size;
        SetView(size, detail);
        const fixed_t num = FixedMul(FixedDiv(FRACUNIT, fovscale), (viewwidth << detailshift) << 15);
        for (int look = -LOOKDIRMIN; look <= LOOKDIRMAX; ++look)
        {
            const int centre = viewheight / 2 + look * std::min(size, 11) * r / 10;
            for (int y = 0; y < viewheight; ++y)
            {
                const fixed_t want = FixedDiv(num, std::abs(y - centre) * FRACUNIT + FRACUNIT / 2);
                ASSERT_EQ(yslopes[look + LOOKDIRMIN][y], want) << "look " << look << " row " << y;
            }
        }
    }
    dp_screen_size = 10;
}

TEST_F(ViewTest, ScaleLightFollowsTheWindowWidth)
{
    auto row = [](const lighttable_t *p) { return static_cast<int>((p - colormaps) / 256); };
    for (int r : {1, 2})
    {
        SetScreen(r, false);
        SetView(11, 0);
        EXPECT_EQ(row(scalelight[8][10]), 23) << r;
        EXPECT_EQ(row(scalelight[15][47]), 0) << r;
        EXPECT_EQ(row(scalelight[0][0]), 31) << r;
    }
    SetScreen(1, false);
    SetView(5, 1);  // half the width: each scale step is twice as far
    EXPECT_EQ(row(scalelight[8][10]), 18);
}

TEST_F(ViewTest, BorderSurroundsAReducedWindow)
{
    SetScreen(1, false);
    SetView(11, 0);
    EXPECT_EQ(background_buffer, nullptr) << "a full-width view has no border";

    SetView(5, 0);  // 160 x 80 at 80, 44
    ASSERT_NE(background_buffer, nullptr);
    auto at = [](const pixel_t *buffer, int x, int y) { return buffer[x * SCREENHEIGHT + y]; };
    EXPECT_EQ(at(background_buffer, 0, 0), pal_color[33]);
    EXPECT_EQ(at(background_buffer, viewwindowx - 4, viewwindowy + 20), pal_color[202]);
    EXPECT_EQ(at(background_buffer, viewwindowx + 20, viewwindowy - 4), pal_color[200]);
    EXPECT_EQ(at(background_buffer, viewwindowx + 160 + 4, viewwindowy + 80 + 4), pal_color[207]);
    EXPECT_EQ(at(background_buffer, 10, 199), 0u) << "the status bar rows stay clear";
    EXPECT_EQ(dest_screen, I_VideoBuffer);

    R_VideoErase(0, 0, SCREENWIDTH, 10);
    R_VideoErase(SCREENWIDTH - 4, 190, 100, 100);  // clipped at the frame's edges
    EXPECT_EQ(at(frame.data(), 100, 9), pal_color[33]);
    EXPECT_EQ(at(frame.data(), 100, 10), 0u);
    EXPECT_EQ(at(frame.data(), SCREENWIDTH - 1, 199), 0u);
}

// Data without a border picture draws the border without it, naming it once.
TEST_F(ViewTest, MissingBorderPictureIsAWarning)
{
    SetScreen(1, false);
    SetView(11, 0);
    lumpinfo[W_GetNumForName("brdr_tl")]->name[0] = 'x';
    W_GenerateHashTable();
    EXPECT_EXIT(
        {
            SetView(5, 0);
            exit(0);
        },
        ::testing::ExitedWithCode(0), "no lump BRDR_TL");
}

}  // namespace
