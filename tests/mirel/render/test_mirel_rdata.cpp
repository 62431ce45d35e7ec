// The renderer's picture data: textures from PNAMES and TEXTURE lumps (the
// file's own PNAMES, sky heights, stand-ins for missing patches, the column
// warning), the composites of multi-patch and tall textures read back as
// posts, name look-ups, sprite frame tables, and bad directories, sizes
// and sprite names refused with their messages.

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "r_compbudget.h"
#include "r_data.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

struct tex_def_t
{
    std::string name;
    int width, height;
    std::vector<std::array<int, 3>> patches;  // origin x, origin y, PNAMES index
};

void Put16(std::string &out, int v)
{
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void Put32(std::string &out, int64_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

std::string TexturesLump(const std::vector<tex_def_t> &defs)
{
    std::string head;
    std::string body;
    Put32(head, static_cast<int64_t>(defs.size()));
    const size_t base = 4 + 4 * defs.size();
    for (const tex_def_t &d : defs)
    {
        Put32(head, static_cast<int64_t>(base + body.size()));
        std::string name = d.name;
        name.resize(8, '\0');
        body += name;
        Put32(body, 0);
        Put16(body, d.width);
        Put16(body, d.height);
        Put32(body, 0);
        Put16(body, static_cast<int>(d.patches.size()));
        for (const auto &p : d.patches)
        {
            Put16(body, p[0]);
            Put16(body, p[1]);
            Put16(body, p[2]);
            Put16(body, 1);
            Put16(body, 0);
        }
    }
    return head + body;
}

// A picture in one colour per column band: column x has colour base + x.
std::string Bands(int width, int height, int base)
{
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
    {
        for (int x = 0; x < width; ++x)
        {
            pixels[static_cast<size_t>(y * width + x)] = static_cast<uint8_t>(base + x);
        }
    }
    return MakePatch(width, height, pixels);
}

// The pixels a column of posts covers (-1 where none), by the tall-picture
// reading rule.
std::vector<int> ReadPosts(const uint8_t *column, int height)
{
    std::vector<int> rows(static_cast<size_t>(height), -1);
    int top = -1;
    for (const uint8_t *p = column; *p != 0xFF; p += p[1] + 4)
    {
        top = p[0] > top ? p[0] : top + p[0];
        for (int i = 0; i < p[1]; ++i)
        {
            EXPECT_LT(top + i, height);
            if (top + i < height)
            {
                rows[static_cast<size_t>(top + i)] = p[3 + i];
            }
        }
    }
    return rows;
}

class RenderDataTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetMirelScreen(1);
    }
    void TearDown() override { StopMirelRenderer(); }

    // The sample with its texture lumps replaced by these.
    WadWriter WithTextures(const std::vector<std::string> &pnames, const std::vector<tex_def_t> &defs,
                           const std::vector<WadWriter::lump_t> &patches)
    {
        WadWriter wad = MirelSample({"PNAMES", "TEXTURE1"});
        for (const WadWriter::lump_t &p : patches)
        {
            wad.Add(p.name, p.data);
        }
        wad.Add("PNAMES", MakePnamesLump(pnames));
        wad.Add("TEXTURE1", TexturesLump(defs));
        return wad;
    }

    void Load(const WadWriter &wad)
    {
        LoadMirelWad(wad, dir.file("rdata.wad"));
    }

    // Runs the texture start-up, returning what it printed to stderr.
    std::string InitTextures()
    {
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitFlats();
        R_InitTextures();
        std::string out = ::testing::internal::GetCapturedStdout();
        return ::testing::internal::GetCapturedStderr() + out;
    }

    TempDir dir;
};

TEST_F(RenderDataTest, SampleTexturesAreFoundByName)
{
    Load(MirelSample());
    const std::string out = InitTextures();
    EXPECT_EQ(out.find("Missing patch"), std::string::npos) << out;
    ASSERT_GT(numtextures, 5);

    const int wall = R_TextureNumForName("mwall1");
    EXPECT_TRUE(R_IsTextureName(wall, "MWALL1"));
    EXPECT_EQ(texturewidth[wall], 64);
    EXPECT_EQ(textureheight[wall], 128 << 16);
    EXPECT_EQ(texturewidthmask[wall], 63);

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(R_TextureNumForName("-"), 0);
    EXPECT_EQ(R_TextureNumForName("-ANY"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    ::testing::internal::CaptureStderr();
    EXPECT_EQ(R_TextureNumForName("NOSUCH"), 0);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "R_TextureNumForName: NOSUCH not found\n");

    skyflatnum = R_FlatNumForName("F_SKY");
    EXPECT_EQ(std::string(lumpinfo[firstflat + skyflatnum]->name, 5), "F_SKY");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(R_FlatNumForName("NOFLAT"), skyflatnum);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "R_FlatNumForName: NOFLAT not found\n");
}

TEST_F(RenderDataTest, SkyTexturesTakeTheHeightOfTheirFirstPicture)
{
    Load(WithTextures({"P64"}, {{"WALL", 64, 64, {{0, 0, 0}}}, {"SKY1", 64, 200, {{0, 0, 0}}},
                                {"NOTSKY", 64, 200, {{0, 0, 0}}}},
                      {{"P64", Bands(64, 48, 16)}}));
    InitTextures();
    EXPECT_EQ(textureheight[R_TextureNumForName("SKY1")], 48 << 16);
    EXPECT_EQ(textureheight[R_TextureNumForName("NOTSKY")], 200 << 16);
}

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

// Every patch a texture cannot have becomes the stand-in, and each lump at
// fault is named once with its file, not once per texture: a patch number
// past the names (TEXTURE1), a name no file holds (PNAMES), a lump that is
// no picture (that lump). The columns the stand-in leaves uncovered are not
// reported again.
TEST_F(RenderDataTest, MissingPatchesWarnAndTakeTheStandIn)
{
    // Patch 5 is past the names; "NOPIC" names no lump; "FLOORX" is no
    // picture; "BROKEN" is cut short. The stand-in is FONTB05.
    WadWriter wad = WithTextures({"P8", "NOPIC", "FLOORX", "BROKEN"},
                                 {{"WALL", 8, 8, {{0, 0, 0}}},
                                  {"BADIDX", 8, 8, {{0, 0, 5}}},
                                  {"BADIDX2", 8, 8, {{0, 0, 6}}},
                                  {"NOLUMP", 8, 8, {{0, 0, 1}}},
                                  {"NOTPIC", 8, 8, {{0, 0, 2}}},
                                  {"BROKEN1", 16, 8, {{0, 0, 3}}},
                                  {"BROKEN2", 16, 8, {{0, 0, 3}}}},
                                 {{"P8", Bands(8, 8, 16)},
                                  {"FLOORX", std::string(4096, '\x05')},
                                  {"BROKEN", std::string("\x08\0\x08", 3)}});
    wad.Add("FONTB05", MakeSolidPatch(8, 8, 99));
    Load(wad);
    const std::string out = InitTextures();
    for (const char *name : {"BADIDX", "NOLUMP", "NOTPIC", "BROKEN1", "BROKEN2"})
    {
        const int t = R_TextureNumForName(name);
        EXPECT_EQ(textures[t]->patches[0].patch, W_GetNumForName("FONTB05"));
        EXPECT_EQ(R_GetColumn(t, 3)[4], 99);
    }
    const std::string file = dir.file("rdata.wad");
    for (const std::string &line :
         {"R_InitTextures: lump TEXTURE1 of " + file +
              ": textures naming a patch number past the patch names, drawn with the missing-patch picture "
              "(BADIDX, patch 5, and 1 more).\n",
          "R_InitTextures: lump PNAMES of " + file +
              ": patches no file holds, drawn as the missing-patch picture (NOPIC, in texture NOLUMP).\n",
          "Warning: lump FLOORX of " + file + " is not a valid picture; going on without it.\n",
          "Warning: lump BROKEN of " + file + " is not a valid picture; going on without it.\n"})
    {
        EXPECT_EQ(Count(out, line), 1u) << line << "\n" << out;
    }
    EXPECT_EQ(Count(out, "Missing patch"), 0u) << out;
    EXPECT_EQ(Count(out, "column without a patch"), 0u) << out;
    EXPECT_EQ(R_GetColumn(R_TextureNumForName("WALL"), 3)[4], 19);
}

// The case of an add-on that damages a patch of the main data: the line
// names the add-on, once for every texture that uses the patch; a damaged
// patch no texture uses is never read.
TEST_F(RenderDataTest, APatchAnAddOnDamagesIsNamedWithTheAddOn)
{
    WadWriter iwad = WithTextures({"BROWN1", "UNUSED"},
                                  {{"BIGDOOR1", 16, 8, {{0, 0, 0}, {8, 0, 0}}}, {"BIGDOOR2", 8, 8, {{0, 0, 0}}}},
                                  {{"BROWN1", Bands(8, 8, 16)}, {"UNUSED", Bands(8, 8, 16)}});
    WadWriter pwad(false);
    pwad.Add("BROWN1", std::string("\x08\0\x08", 3)).Add("UNUSED", std::string("\x08\0\x08", 3));
    Load(iwad);
    const std::string pwad_path = dir.file("addon.wad");
    pwad.Write(pwad_path);
    ASSERT_NE(W_AddFile(pwad_path.c_str()), nullptr);
    W_GenerateHashTable();
    const std::string out = InitTextures();
    EXPECT_EQ(Count(out, "Warning: lump BROWN1 of " + pwad_path + " is not a valid picture"), 1u) << out;
    EXPECT_EQ(Count(out, "BROWN1"), 1u) << out;
    EXPECT_EQ(Count(out, "UNUSED"), 0u) << out;
    EXPECT_EQ(Count(out, "column without a patch"), 0u) << out;
    EXPECT_FALSE(lumpinfo[W_GetNumForName("UNUSED")]->read);
}

TEST_F(RenderDataTest, PatchesResolveThroughTheirOwnFilesNames)
{
    // The IWAD's PNAMES lists A then B; the add-on's lists only B (its own
    // B picture). Texture 0 of each file names PNAMES entry 0.
    WadWriter iwad = WithTextures({"PA", "PB"}, {{"OLDTEX", 8, 8, {{0, 0, 0}}}},
                                  {{"PA", Bands(8, 8, 16)}, {"PB", Bands(8, 8, 32)}});
    WadWriter pwad(false);
    pwad.Add("PB", Bands(8, 8, 48));
    pwad.Add("PNAMES", MakePnamesLump({"PB"}));
    pwad.Add("TEXTURE1", TexturesLump({{"NEWTEX", 8, 8, {{0, 0, 0}}}}));
    Load(iwad);
    const std::string pwad_path = dir.file("addon.wad");
    pwad.Write(pwad_path);
    ASSERT_NE(W_AddFile(pwad_path.c_str()), nullptr);
    W_GenerateHashTable();

    InitTextures();
    EXPECT_EQ(R_GetColumn(R_TextureNumForName("NEWTEX"), 1)[0], 49);
    EXPECT_EQ(R_GetColumn(R_TextureNumForName("OLDTEX"), 1)[0], 17);
}

TEST_F(RenderDataTest, CompositesPlacePatchesAndSplitTallColumns)
{
    // MULTI: an 8-wide picture at (0, 8) and another at (4, 0): columns
    // 0..3 have one patch (drawn from their top, origin y ignored), 4..7
    // two; 8..11 none (warned once). TALL: 300 rows with a hole at rows
    // 250..269.
    std::vector<uint8_t> tall(300);
    for (int y = 0; y < 300; ++y)
    {
        tall[static_cast<size_t>(y)] = static_cast<uint8_t>(y >= 250 && y < 270 ? 255 : 1 + y % 200);
    }
    Load(WithTextures({"PA", "PB", "PTALL"},
                      {{"MULTI", 12, 32, {{0, 8, 0}, {4, 0, 1}}}, {"TALL", 1, 300, {{0, 0, 2}}}},
                      {{"PA", Bands(8, 8, 16)}, {"PB", Bands(4, 4, 64)}, {"PTALL", MakePatch(1, 300, tall, 255)}}));
    const std::string out = InitTextures();
    const std::string warning = "R_GenerateLookup: column without a patch (texture MULTI of ";
    const size_t at = out.find(warning);
    EXPECT_NE(at, std::string::npos) << out;
    EXPECT_EQ(out.find(warning, at + 1), std::string::npos) << out;

    const int multi = R_TextureNumForName("MULTI");
    EXPECT_EQ(texturecolumnlump[multi][1], W_GetNumForName("PA"));
    EXPECT_EQ(texturecolumnlump[multi][5], -1);
    EXPECT_EQ(texturecolumnlump[multi][9], -1);

    // Single-patch column 1: rows 0..7 of PA, nothing below.
    const std::vector<int> one = ReadPosts(R_GetMaskedColumn(multi, 1), 32);
    EXPECT_EQ(one[0], 17);
    EXPECT_EQ(one[7], 17);
    EXPECT_EQ(one[8], -1);
    // Two-patch column 5: PB (64 + 1) at rows 0..3, PA (16 + 5) at 8..15.
    const std::vector<int> two = ReadPosts(R_GetMaskedColumn(multi, 5), 32);
    EXPECT_EQ(two[0], 65);
    EXPECT_EQ(two[3], 65);
    EXPECT_EQ(two[4], -1);
    EXPECT_EQ(two[8], 21);
    EXPECT_EQ(two[15], 21);
    EXPECT_EQ(two[16], -1);
    // The empty column has no post; its opaque column is index 0.
    EXPECT_EQ(R_GetMaskedColumn(multi, 9)[0], 0xFF);
    EXPECT_EQ(R_GetColumn(multi, 9)[0], 0);
    // Columns wrap: -1 is the last.
    EXPECT_EQ(R_GetMaskedColumn(multi, -7), R_GetMaskedColumn(multi, 5));

    const int t = R_TextureNumForName("TALL");
    const uint8_t *column = R_GetMaskedColumn(t, 0);
    const std::vector<int> rows = ReadPosts(column, 300);
    for (int y = 0; y < 300; ++y)
    {
        EXPECT_EQ(rows[static_cast<size_t>(y)], y >= 250 && y < 270 ? -1 : 1 + y % 200) << y;
    }
    // The first post stops at row 254 at most; the later tops count on.
    EXPECT_EQ(column[0], 0);
    EXPECT_LE(column[1], 254);
}

// A texture larger than any map can draw is refused, named with its lump
// and file in one line for all such textures of the lump, keeps its number
// and height and draws as the stand-in picture; the others, the largest
// allowed too, are as defined.
TEST_F(RenderDataTest, TexturesOfAbsurdSizeKeepTheirNumberAndDrawAsMissing)
{
    WadWriter wad = WithTextures({"P8"},
                                 {{"BEFORE", 8, 8, {{0, 0, 0}}},
                                  {"HUGE", 32767, 32767, {{0, 0, 0}}},
                                  {"ODD", 18516, 21061, {{0, 0, 0}}},
                                  {"LARGEST", 16384, 4096, {{0, 0, 0}}},
                                  {"AFTER", 8, 8, {{0, 0, 0}}}},
                                 {{"P8", Bands(8, 8, 16)}});
    wad.Add("FONTB05", MakeSolidPatch(8, 8, 99));
    Load(wad);
    const std::string out = InitTextures();
    ASSERT_EQ(numtextures, 5);
    const struct
    {
        const char *name;
        int width, height;
        bool refused;
    } cases[] = {{"BEFORE", 8, 8, false},
                 {"HUGE", 32767, 32767, true},
                 {"ODD", 18516, 21061, true},
                 {"LARGEST", 16384, 4096, false},
                 {"AFTER", 8, 8, false}};
    for (int t = 0; t < 5; ++t)
    {
        const auto &c = cases[t];
        EXPECT_EQ(R_TextureNumForName(c.name), t) << c.name;
        EXPECT_EQ(textureheight[t], c.height << 16) << c.name;
        EXPECT_EQ(texturewidth[t], c.refused ? 1 : c.width) << c.name;
        if (c.refused)
        {
            EXPECT_EQ(R_GetColumn(t, 999)[4], 99) << c.name;
        }
    }
    EXPECT_EQ(R_GetColumn(0, 3)[4], 19);
    EXPECT_EQ(R_GetColumn(4, 3)[4], 19);
    EXPECT_EQ(Count(out, "R_InitTextures: lump TEXTURE1 of " + dir.file("rdata.wad") +
                             ": textures larger than any map can draw (at most 16384 on a side and 67108864 "
                             "texels in all), drawn as missing (HUGE, 32767 x 32767, and 1 more).\n"),
              1u)
        << out;
    EXPECT_EQ(Count(out, "larger than any map can draw"), 1u) << out;
}

// The composites of one level keep to a budget: past it a texture is drawn
// as missing there (named once, with its file), and the next level counts
// again.
TEST_F(RenderDataTest, CompositesPastTheLevelsBudgetAreDrawnAsMissing)
{
    WadWriter wad = WithTextures({"P8"},
                                 {{"WALL0", 64, 64, {{0, 0, 0}}},
                                  {"WALL1", 64, 64, {{0, 0, 0}}},
                                  {"WALL2", 64, 64, {{0, 0, 0}}},
                                  {"WALL3", 64, 64, {{0, 0, 0}}}},
                                 {{"P8", Bands(8, 8, 16)}});
    Load(wad);
    InitTextures();
    ASSERT_EQ(numtextures, 4);
    // Room for two: 64 x 64 opaque bytes and a little more masked each.
    const int64_t saved_budget = r_composite_budget;
    r_composite_budget = 2 * (64 * 64 + texturecompositesize[0]) + 100;

    ::testing::internal::CaptureStderr();
    std::vector<int> texel;
    for (int t = 0; t < 4; ++t)
    {
        texel.push_back(R_GetColumn(t, 3)[4]);
        texel.push_back(R_GetColumn(t, 3)[4]);
    }
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(texel, (std::vector<int>{19, 19, 19, 19, 0, 0, 0, 0}));
    for (const char *name : {"WALL2", "WALL3"})
    {
        const std::string message =
            "texture " + std::string(name) + " of " + dir.file("rdata.wad") + " (64 x 64) does not fit";
        EXPECT_NE(err.find(message), std::string::npos) << err;
        EXPECT_EQ(err.find(message), err.rfind(message)) << err;
    }
    EXPECT_EQ(err.find("WALL1"), std::string::npos) << err;
    EXPECT_EQ(R_GetMaskedColumn(3, 5)[0], 255) << "the masked stand-in is empty";

    // The next level: the refused ones come first and are built.
    Z_FreeTagRange(PU_LEVEL, PU_PURGELEVEL - 1);
    EXPECT_EQ(R_GetColumn(3, 3)[4], 19);
    EXPECT_EQ(R_GetColumn(2, 3)[4], 19);
    r_composite_budget = saved_budget;
}

struct bad_case_t
{
    const char *what;
    std::vector<tex_def_t> defs;
    std::string raw;  // used instead of defs when not empty
    const char *message;
};

TEST_F(RenderDataTest, BadDirectoriesAndSizesAreRefused)
{
    std::string offset_past_end = TexturesLump({{"WALL", 8, 8, {{0, 0, 0}}}});
    offset_past_end[4] = 120;
    std::string short_patches = TexturesLump({{"WALL", 8, 8, {{0, 0, 0}}}});
    short_patches[8 + 20] = 40;  // 40 patches, one stored
    const std::vector<bad_case_t> cases = {
        {"count past the end", {}, std::string("\x05\0\0\0\x08\0\0\0", 8),
         "R_InitTextures: bad texture directory in TEXTURE1 of .*\\.wad: 5 textures do not fit in 8 bytes"},
        {"offset past the end", {}, offset_past_end,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*\\.wad: a texture at offset 120 lies outside "
         "the lump"},
        {"patches past the end", {}, short_patches,
         "R_InitTextures: bad texture directory in TEXTURE1 of .*\\.wad: texture WALL has 40 patches, past "
         "the end of the lump"},
        {"width 0", {{"FLAT0", 0, 8, {{0, 0, 0}}}}, "",
         "R_InitTextures: texture FLAT0 in TEXTURE1 of .*\\.wad has a bad size \\(0 x 8\\)"},
        {"height -4", {{"NEG", 8, -4, {{0, 0, 0}}}}, "",
         "R_InitTextures: texture NEG in TEXTURE1 of .*\\.wad has a bad size \\(8 x -4\\)"},
        {"no textures", {}, std::string(4, '\0'), "R_InitTextures: no textures in TEXTURE1 of .*\\.wad"},
    };
    for (const bad_case_t &c : cases)
    {
        WadWriter wad = MirelSample({"PNAMES", "TEXTURE1"});
        wad.Add("P8", Bands(8, 8, 16));
        wad.Add("PNAMES", MakePnamesLump({"P8"}));
        wad.Add("TEXTURE1", c.raw.empty() ? TexturesLump(c.defs) : c.raw);
        Load(wad);
        EXPECT_EXIT(
            {
                R_InitFlats();
                R_InitTextures();
            },
            ::testing::ExitedWithCode(255), c.message)
            << c.what;
    }
}

TEST_F(RenderDataTest, NoFlatsIsRefused)
{
    WadWriter wad(true);
    const WadWriter sample = MirelSample();
    bool in_flats = false;
    for (const WadWriter::lump_t &lump : sample.lumps())
    {
        in_flats = (in_flats || lump.name == "F_START") && lump.name != "F_END";
        if (!in_flats || lump.name == "F_START")
        {
            wad.Add(lump.name, lump.data);
        }
    }
    Load(wad);
    EXPECT_EXIT(R_InitFlats(), ::testing::ExitedWithCode(255), "R_InitFlats: no flats between F_START and F_END");
}

TEST_F(RenderDataTest, DuplicateFlatNamesFindTheFirst)
{
    WadWriter wad(true);
    const WadWriter sample = MirelSample();
    for (const WadWriter::lump_t &lump : sample.lumps())
    {
        if (lump.name == "F_END")
        {
            wad.Add("FLOOR1", MakeFlat(7));
        }
        wad.Add(lump.name, lump.data);
    }
    Load(wad);
    R_InitFlats();
    EXPECT_EQ(firstflat + R_FlatNumForName("FLOOR1"), W_CheckNumForNameFromTo("FLOOR1", firstflat, firstflat));
    EXPECT_LT(firstflat + R_FlatNumForName("FLOOR1"), W_CheckNumForName("FLOOR1"));
}

// ---- Sprites ----

class SpriteFramesTest : public RenderDataTest
{
  protected:
    void LoadSprites(const std::vector<std::string> &names)
    {
        std::vector<std::pair<std::string, std::string>> lumps;
        for (const std::string &name : names)
        {
            lumps.emplace_back(name, MakeSolidPatch(4, 4, 20));
        }
        LoadSpriteLumps(lumps);
    }

    // Sprite lumps (name, bytes) before S_END; what the start-up wrote to
    // the error stream.
    std::string LoadSpriteLumps(const std::vector<std::pair<std::string, std::string>> &lumps)
    {
        WadWriter wad(true);
        const WadWriter sample = MirelSample();
        for (const WadWriter::lump_t &lump : sample.lumps())
        {
            if (lump.name == "S_END")
            {
                for (const auto &[name, data] : lumps)
                {
                    wad.Add(name, data);
                }
            }
            wad.Add(lump.name, lump.data);
        }
        Load(wad);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        R_InitSpriteLumps(nullptr);
        const std::string err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
        return err;
    }
};

// The start-up reads only the sprites' headers: a picture whose columns
// run past its lump is found when it is first asked for, warned about once
// and never drawn; a header without rows, or wider than its lump, is
// refused at once.
TEST_F(SpriteFramesTest, BadPicturesAreFoundWhenFirstAsked)
{
    std::string past_end = MakeSolidPatch(4, 4, 20);
    past_end[8] = '\xF0';  // the first column's offset far past the lump's end
    past_end[9] = '\x7F';
    std::string no_rows = MakeSolidPatch(4, 4, 20);
    no_rows[2] = 0;  // height 0
    std::string too_wide = MakeSolidPatch(4, 4, 20);
    too_wide[1] = '\x70';  // more columns than the lump has offsets for
    const std::string err = LoadSpriteLumps({{"GOODA0", MakeSolidPatch(4, 4, 20)},
                                             {"PASTA0", past_end},
                                             {"NOROA0", no_rows},
                                             {"WIDEA0", too_wide}});
    const auto warning = [](const char *name) {
        return std::string("Warning: lump ") + name + " of " + W_LumpFilePath(W_GetNumForName(name)) +
               " is not a valid picture; going on without it.\n";
    };
    EXPECT_EQ(err, warning("NOROA0") + warning("WIDEA0"));
    const int good = W_GetNumForName("GOODA0") - firstspritelump;
    const int past = W_GetNumForName("PASTA0") - firstspritelump;
    const int none = W_GetNumForName("NOROA0") - firstspritelump;
    EXPECT_EQ(spritewidth[good], 4 << 16);
    EXPECT_EQ(spritewidth[past], 4 << 16) << "only the header is read at start-up";
    EXPECT_EQ(spritewidth[none], 0);
    EXPECT_EQ(spritewidth[W_GetNumForName("WIDEA0") - firstspritelump], 0);

    EXPECT_NE(R_CacheSpriteLump(good), nullptr);
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(R_CacheSpriteLump(past), nullptr);
    EXPECT_EQ(R_CacheSpriteLump(past), nullptr);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), warning("PASTA0"));
    EXPECT_EQ(spritewidth[past], 0) << "no longer projected";
    EXPECT_NE(R_CacheSpriteLump(good), nullptr);
}

TEST_F(SpriteFramesTest, FramesRotationsAndMirrorsAreInstalled)
{
    // ROTA: frame A in 8 rotations, 2..4 mirrored into 8..6 ("A2A8" ...);
    // frame B one picture for all angles; frame D without frame C.
    LoadSprites({"ROTAA1", "ROTAA2A8", "ROTAA3A7", "ROTAA4A6", "ROTAA5", "ROTAB0", "ROTAD0", "ONCEA0"});
    static const char *const names[] = {"ROTA", "ONCE", nullptr};
    ::testing::internal::CaptureStderr();
    R_InitSprites(names);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "R_InitSprites: No patches found for ROTA frame C\n");

    ASSERT_EQ(numsprites, 2);
    const spritedef_t &rota = sprites[0];
    ASSERT_EQ(rota.numframes, 4);
    const spriteframe_t &a = rota.spriteframes[0];
    EXPECT_EQ(a.rotate, 1);
    const int a2 = W_GetNumForName("ROTAA2A8") - firstspritelump;
    EXPECT_EQ(a.lump[1], a2);
    EXPECT_EQ(a.flip[1], 0);
    EXPECT_EQ(a.lump[7], a2);
    EXPECT_EQ(a.flip[7], 1);
    EXPECT_EQ(rota.spriteframes[1].rotate, 0);
    EXPECT_EQ(rota.spriteframes[2].rotate, -1);
    EXPECT_EQ(sprites[1].numframes, 1);
    EXPECT_EQ(spritewidth[a2], 4 << 16);
}

// A sprite's pictures need not lie together: each sprite takes all the
// lumps of its four-character name wherever they are, and none of a name
// that only starts the same way.
TEST_F(SpriteFramesTest, ScatteredPicturesOfASpriteAreAllFound)
{
    LoadSprites({"SCATA1", "ROTBA0", "SCATA2A8", "ROTAB0", "SCATA3A7", "ROTAA0", "SCATA4A6", "SCATA5"});
    static const char *const names[] = {"ROTA", "SCAT", "ROTB", nullptr};
    R_InitSprites(names);

    ASSERT_EQ(numsprites, 3);
    EXPECT_EQ(sprites[0].numframes, 2);
    EXPECT_EQ(sprites[0].spriteframes[0].lump[0], W_GetNumForName("ROTAA0") - firstspritelump);
    EXPECT_EQ(sprites[0].spriteframes[1].lump[0], W_GetNumForName("ROTAB0") - firstspritelump);
    ASSERT_EQ(sprites[1].numframes, 1);
    const spriteframe_t &a = sprites[1].spriteframes[0];
    EXPECT_EQ(a.rotate, 1);
    EXPECT_EQ(a.lump[0], W_GetNumForName("SCATA1") - firstspritelump);
    EXPECT_EQ(a.lump[4], W_GetNumForName("SCATA5") - firstspritelump);
    EXPECT_EQ(a.lump[5], W_GetNumForName("SCATA4A6") - firstspritelump);
    EXPECT_EQ(a.flip[5], 1);
    EXPECT_EQ(sprites[2].numframes, 1);
}

TEST_F(SpriteFramesTest, BadSpriteNamesAndFramesAreRefused)
{
    struct case_t
    {
        std::vector<std::string> lumps;
        const char *message;
    };
    const std::vector<case_t> cases = {
        {{"BADS{0"}, "R_InstallSpriteLump: Bad frame characters in lump"},
        {{"BADS@0"}, "R_InstallSpriteLump: Bad frame characters in lump"},
        {{"BADSA9"}, "R_InstallSpriteLump: Bad frame characters in lump"},
        {{"BADSA/"}, "R_InstallSpriteLump: Bad frame characters in lump"},
        {{"BADSA0", "BADSA1"}, "R_InitSprites: Sprite BADS frame A has rotations and a rot=0 lump"},
        {{"BADSA1", "BADSA0"}, "R_InitSprites: Sprite BADS frame A has rotations and a rot=0 lump"},
        {{"BADSB0", "BADSA0B0"}, "R_InitSprites: Sprite BADS frame B has multip rot=0 lump"},
        {{"BADSA1", "BADSA2A1"}, "R_InitSprites: Sprite BADS : A : 1 has two lumps mapped to it"},
        {{"BADSA1", "BADSA2"}, "R_InitSprites: Sprite BADS frame A is missing rotations"},
    };
    static const char *const names[] = {"BADS", nullptr};
    for (const case_t &c : cases)
    {
        LoadSprites(c.lumps);
        EXPECT_EXIT(R_InitSprites(names), ::testing::ExitedWithCode(255), Literal(c.message)) << c.lumps[0];
    }

    // A sprite the data has no pictures of at all is left without frames.
    LoadSprites({"OTHRA0"});
    R_InitSprites(names);
    EXPECT_EQ(sprites[0].numframes, 0);
}

}  // namespace
