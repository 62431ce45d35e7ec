// Colour tables of the Mirel view: colormap rows in palette mode and both
// true-colour modes from a palette and fade table of known colours, the
// picture settings (saturation, contrast), the shadow strengths, the
// distance light tables, the text colour translations and their escapes,
// the player colour tables, checksums of the sample's tables, and short or
// missing colour lumps refused with a message that names them.

#include <gtest/gtest.h>

#include <string>

#include "i_pal.h"
#include "mirel_fixture.h"
#include "mirel_render_fixture.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "test_args.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_wad.h"

namespace
{

// A grey ramp (index j is (j, j, j)) with pure red at 1 and pure green at 2.
std::string GreyPalette()
{
    std::string pal;
    for (int j = 0; j < 256; ++j)
    {
        int r = j, g = j, b = j;
        if (j == 1)
        {
            r = 255, g = 0, b = 0;
        }
        if (j == 2)
        {
            r = 0, g = 255, b = 0;
        }
        pal.push_back(static_cast<char>(r));
        pal.push_back(static_cast<char>(g));
        pal.push_back(static_cast<char>(b));
    }
    return pal;
}

// Row n maps grey j to j x (31 - n) / 31: row 0 is the palette, row 31
// black. Colours 1 and 2 stay in every row.
std::string GreyFade(int rows = 32)
{
    std::string fade;
    for (int n = 0; n < rows; ++n)
    {
        for (int j = 0; j < 256; ++j)
        {
            const int to = j <= 2 ? j : j * (31 - std::min(n, 31)) / 31;
            fade.push_back(static_cast<char>(to));
        }
    }
    return fade;
}

pixel_t Grey(int v)
{
    return 0xFF000000u | static_cast<pixel_t>(v * 0x010101);
}

class ColourTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        SetMirelScreen(1);
        StartMirelRenderer(MirelSample({}, {{"PLAYPAL", GreyPalette()}, {"COLORMAP", GreyFade()}}),
                           dir.file("colours.wad"));
    }
    void TearDown() override
    {
        vid_truecolor = 0;
        vid_saturation = 100;
        vid_contrast = 1.0f;
        StopMirelRenderer();
    }

    TempDir dir;
};

TEST_F(ColourTest, PaletteModeClearsTheLowBitsOfTheRowsOnly)
{
    EXPECT_EQ(NUMCOLORMAPS, 32);
    EXPECT_EQ(colormaps[255], 0xFFFCFCFCu);
    EXPECT_EQ(pal_color[255], 0xFFFFFFFFu);
    EXPECT_EQ(colormaps[31 * 256 + 255], 0xFF000000u);
    EXPECT_EQ(colormaps[16 * 256 + 200], Grey(200 * 15 / 31 & 0xFC));
    EXPECT_EQ(colormaps[16 * 256 + 1], 0xFFFC0000u);
    EXPECT_EQ(shadow_alpha, 160);
    EXPECT_EQ(sprite_shadow_alpha, 128);
}

TEST_F(ColourTest, TrueColourModesFadeBetweenRows)
{
    vid_truecolor = 2;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(NUMCOLORMAPS, 256);
    EXPECT_EQ(colormaps[200], Grey(200));
    EXPECT_EQ(colormaps[255 * 256 + 200], Grey(0));
    // Row 128 lies 128/255 of the way from row 0 to row 31.
    EXPECT_EQ(colormaps[128 * 256 + 200], Grey(99));

    vid_truecolor = 1;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[200], Grey(200));
    EXPECT_EQ(colormaps[255 * 256 + 200], Grey(0));
    // Row 8 sits 31 x 8 / 255 of the way from fade row 0 to fade row 1.
    EXPECT_EQ(colormaps[8 * 256 + 200], Grey(193));
    EXPECT_EQ(pal_color[255], 0xFFFFFFFFu);
}

// The true-colour rows are kept while nothing they are made from changes,
// and made again when anything does: a setting, or palette rows in between.
TEST_F(ColourTest, TrueColourRowsFollowWhatTheyAreMadeFrom)
{
    vid_truecolor = 1;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[8 * 256 + 200], Grey(193));
    vid_contrast = 2.0f;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[200], Grey(255));  // 200 x 2 - 128, clamped
    vid_contrast = 1.0f;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[200], Grey(200));
    const pixel_t red = colormaps[1];
    a11y_colorblind = 1;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_NE(colormaps[1], red);
    a11y_colorblind = 0;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[1], red);
    vid_truecolor = 0;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[8 * 256 + 200], Grey(200 * 23 / 31 & 0xFC));
    vid_truecolor = 1;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(colormaps[8 * 256 + 200], Grey(193));
}

TEST_F(ColourTest, SaturationAndContrastChangeTheColours)
{
    vid_saturation = 0;
    R_InitTrueColormaps("COLORMAP");
    // 34% of its own channel, 33% of each other.
    EXPECT_EQ(pal_color[1], 0xFF565454u);
    vid_saturation = 200;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(pal_color[1], 0xFFFF0000u);
    EXPECT_EQ(pal_color[128], Grey(128));
    vid_saturation = 100;
    vid_contrast = 2.0f;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(pal_color[100], Grey(72));
    EXPECT_EQ(shadow_alpha, 80);
    EXPECT_EQ(sprite_shadow_alpha, 64);
    vid_contrast = 0.0f;
    R_InitTrueColormaps("COLORMAP");
    EXPECT_EQ(pal_color[7], Grey(128));
    EXPECT_EQ(shadow_alpha, 255);
}

TEST_F(ColourTest, LightTablesStartAndFadeByLevel)
{
    // Palette mode: 16 levels; the brightest starts at row 0, the darkest
    // at row 60, which clamps to 31.
    EXPECT_EQ(LIGHTLEVELS, 16);
    EXPECT_EQ(R_StartMap(15), 0);
    EXPECT_EQ(R_StartMap(0), 60);
    EXPECT_EQ(R_ZLightRow(15)[MAXLIGHTZ - 1], colormaps);
    EXPECT_EQ(R_ZLightRow(0)[MAXLIGHTZ - 1], colormaps + 31 * 256);
    // Near planes are brighter than far ones.
    EXPECT_EQ(R_ZLightRow(0)[0], colormaps);
    EXPECT_LT(R_ZLightRow(8)[0], R_ZLightRow(8)[MAXLIGHTZ - 1]);

    vid_truecolor = 1;
    R_InitTrueColormaps("COLORMAP");
    R_InitLightTables();
    EXPECT_EQ(LIGHTLEVELS, 256);
    EXPECT_EQ(MAXLIGHTZ, 8192);
    EXPECT_EQ(R_StartMap(255), -30);
    EXPECT_EQ(R_ZLightRow(255)[0], colormaps);
    EXPECT_EQ(R_StartMap(0), 480);
    EXPECT_EQ(R_ZLightRow(0)[MAXLIGHTZ - 1], colormaps + 255 * 256);
}

TEST_F(ColourTest, TextTranslationsFollowTheirRules)
{
    EXPECT_STREQ(crstr[0], "~0");
    EXPECT_STREQ(crstr[10], "~:");
    EXPECT_STREQ(crstr[CR_PURPLE], "~U");
    // On a grey ramp: white keeps every grey, grey halves it, red turns
    // every grey into the one red.
    EXPECT_EQ(V_Cr(CR_WHITE)[200], 200);
    EXPECT_EQ(V_Cr(CR_GRAY)[200], 100);
    EXPECT_EQ(V_Cr(CR_RED)[200], 1);
    EXPECT_EQ(V_Cr(CR_RED)[0], 0);  // black stays the nearest to black
    EXPECT_EQ(V_Cr(CR_MENU_DARK4)[255], 153);
    EXPECT_EQ(V_Cr(CR_RED2BLUE)[44], 207);
    EXPECT_EQ(V_Cr(CR_RED2GREEN)[180], 118);
    EXPECT_EQ(V_Cr(CR_RED2GREEN)[100], 100);
}

// Each short table is named with its file.
TEST_F(ColourTest, ShortOrMissingColourLumpsAreRefused)
{
    const std::string file = dir.file("bad.wad");
    struct case_t
    {
        std::vector<WadWriter::lump_t> replace;
        std::vector<std::string> drop;
        std::string message;
    };
    const std::vector<case_t> cases = {
        {{{"COLORMAP", GreyFade(31)}}, {},
         "R_InitTrueColormaps: lump COLORMAP of " + file + " holds 7936 bytes, fewer than 8192"},
        {{{"PLAYPAL", std::string(700, '\0')}}, {},
         "R_InitTrueColormaps: lump PLAYPAL of " + file + " holds 700 bytes, fewer than 768"},
        {{}, {"TRANTBL0"}, "W_GetNumForName: trantbl0 not found!"},
        {{{"TRANTBL3", std::string(100, '\0')}}, {},
         "R_InitTranslationTables: colour table 3 after trantbl0, lump TRANTBL3 of " + file + ", holds 100 bytes"},
    };
    for (const case_t &c : cases)
    {
        WadWriter wad = MirelSample(c.drop, c.replace);
        EXPECT_EXIT(StartMirelRenderer(wad, file), ::testing::ExitedWithCode(255), c.message) << c.message;
    }
    // A level's fog table that is too short names itself and its file.
    StartMirelRenderer(MirelSample({}, {{"FOGMAP", std::string(8000, '\0')}}), dir.file("fog.wad"));
    EXPECT_EXIT(R_InitTrueColormaps("FOGMAP"), ::testing::ExitedWithCode(255),
                "lump FOGMAP of " + dir.file("fog.wad") + " holds 8000 bytes");
    // The text colours read the palette too.
    WadWriter palette(true);
    palette.Add("PLAYPAL", std::string(700, '\0'));
    LoadMirelWad(palette, file);
    EXPECT_EXIT(V_InitColorTranslation(), ::testing::ExitedWithCode(255),
                "V_InitColorTranslation: lump PLAYPAL of " + file + " holds 700 bytes, fewer than one palette");
}

// The sample's tables, recorded once they were checked by eye in frames.
TEST(SampleColours, ChecksumsOfTheSampleTables)
{
    SetArgs({"test", "-nogui"});
    SetMirelScreen(1);
    TempDir dir;
    StartMirelRenderer(MirelSample(), dir.file("sample.wad"));
    uint64_t translations = 0;
    for (int i = 0; i < CRMAX; ++i)
    {
        translations = translations * 31 + BytesHash(V_Cr(i), 256);
    }
    const uint64_t players = BytesHash(translationtables, 256 * NUM_TRANSLATION_TABLES);
    const uint64_t palette_rows =
        BytesHash(reinterpret_cast<const uint8_t *>(colormaps), sizeof(pixel_t) * 256 * 32);
    vid_truecolor = 1;
    R_InitTrueColormaps("FOGMAP");
    const uint64_t fog_rows = BytesHash(reinterpret_cast<const uint8_t *>(colormaps), sizeof(pixel_t) * 256 * 256);
    vid_truecolor = 0;
    StopMirelRenderer();

    EXPECT_EQ(translations, 18153074082288264174u);
    EXPECT_EQ(players, 11952994903480997255u);
    EXPECT_EQ(palette_rows, 14420272300165964991u);
    EXPECT_EQ(fog_rows, 13424850798057566036u);
}

}  // namespace
