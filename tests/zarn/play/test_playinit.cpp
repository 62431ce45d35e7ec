// Play start-up tables and their per-tic updates: switch texture pairs,
// wall and flat animations with the swirling-liquid tables, sprite
// definitions from sprite lump names, scrolling walls and switch resets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "m_fixed.h"
#include "p_init.h"
#include "p_setup.h"
#include "p_spec.h"
#include "process.h"
#include "r_data.h"
#include "r_things.h"
#include "test_args.h"
#include "w_main.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

// ---- Lump makers ----

static std::string MakePnames(const std::vector<std::string> &names)
{
    std::string bytes;
    // A 32-bit count comes first, then the names packed as 8-byte fields with no gaps.
    AppendInt32(bytes, static_cast<int32_t>(names.size()));
    for (const std::string &name : names)
    {
        AppendName8(bytes, name);
    }
    return bytes;
}

// TEXTURE1: every texture 64 x 128, made of patch 0 of PNAMES.
static std::string MakeTexture1(const std::vector<std::string> &names)
{
    std::string bytes;
    AppendInt32(bytes, static_cast<int32_t>(names.size()));
    // Byte offset of the first texture record: the count takes 4 bytes and the offset table 4 per
    // name. Each record below is 32 bytes (22 of header and 10 for its one patch), so two names
    // give offsets 12 and 44. The step of 32 must change if a field is added.
    const size_t directory = 4 + 4 * names.size();
    for (size_t i = 0; i < names.size(); ++i)
    {
        AppendInt32(bytes, static_cast<int32_t>(directory + i * 32));
    }
    for (const std::string &name : names)
    {
        AppendName8(bytes, name);
        AppendInt32(bytes, 0);    // masked
        AppendInt16(bytes, 64);   // width
        AppendInt16(bytes, 128);  // height
        AppendInt32(bytes, 0);    // column directory
        AppendInt16(bytes, 1);    // patch count
        AppendInt16(bytes, 0);    // origin x
        AppendInt16(bytes, 0);    // origin y
        AppendInt16(bytes, 0);    // patch
        AppendInt16(bytes, 1);    // step direction
        AppendInt16(bytes, 0);    // colour map
    }
    return bytes;
}

// A name field of 9 bytes.
static void AppendName9(std::string &bytes, const std::string &name)
{
    // A name of 9 characters or more fills the field and leaves no closing zero byte.
    std::string field = name.substr(0, 9);
    field.resize(9, '\0');
    bytes += field;
}

// One 20-byte record of a SWITCHES lump: two 9-byte names and a 16-bit level. A level of 0 ends
// the list.
static std::string SwitchRecord(const std::string &off, const std::string &on, int level)
{
    std::string bytes;
    AppendName9(bytes, off);
    AppendName9(bytes, on);
    AppendInt16(bytes, level);
    return bytes;
}

// One 23-byte record of an ANIMATED lump. The last picture's name stands before the first one's,
// and the parameters keep that order. Type 0 is a flat, 1 a wall texture, and 255 ends the list.
static std::string AnimRecord(int type, const std::string &last, const std::string &first,
                              int32_t speed)
{
    std::string bytes(1, static_cast<char>(type));
    AppendName9(bytes, last);
    AppendName9(bytes, first);
    AppendInt32(bytes, speed);
    return bytes;
}

// The pixel vector must hold width times height values, here 4 x 4 = 16.
static std::string SmallPicture()
{
    return MakePatch(4, 4, std::vector<uint8_t>(16, 7));
}

// What a fixture data file holds besides the extra lumps.
struct wad_contents_t
{
    // The tests count on real textures starting at number 1, because a "-" in a switch record
    // comes out as 0.
    std::vector<std::string> textures;  // after texture 0 ("DUMMY")
    std::vector<std::string> flats;     // F_SKY1 follows them
    std::vector<std::string> sprites;   // picture lumps between the markers
    std::vector<WadWriter::lump_t> extra;
};

// Fixture that puts the global play and renderer tables back to empty before each test and builds
// small data files for it. The tables are process-wide, so whatever a test leaves in them would
// otherwise reach the next one.
class PlayInitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Static, because googletest makes a new fixture object for each test while the zone is
        // set up once per process.
        static bool zone_ready = false;
        SetArgs({"test", "-nogui"});
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        W_Shutdown();
        R_ShutdownData();

        // Start every test from the state of a fresh run.
        free(switchlist);
        // The pointers are cleared right after being freed, and the counts and end pointers with
        // them. A stale pointer would be freed again by the next SetUp, and a stale maximum would
        // promise room that is gone.
        free(anims);
        free(buttonlist);
        switchlist = nullptr;
        numswitches = 0;
        maxswitches = 0;
        anims = nullptr;
        lastanim = nullptr;
        maxanims = 0;
        buttonlist = nullptr;
        maxbuttons = 0;
        numlinespecials = 0;
        vis_swirling_liquids = 0;
        // The swirl tables a run builds once, at the first animation that
        // swirls.
        for (int32_t **table : {&offsets, &offsets1, &offsets2, &offsets3})
        {
            free(*table);
            *table = nullptr;
        }
        for (int32_t **frames : {offset_frames, offset_frames1, offset_frames2, offset_frames3})
        {
            // The frame pointers point into the tables just freed, so they have to go at the same
            // time.
            std::fill(frames, frames + SWIRL_FRAMES, nullptr);
        }
        leveltime = 0;
        // The default data set takes only level 1 switch pairs. Tests that need another mode or
        // version set it themselves after this point.
        gamemode = mode_shareware;
        gameversion = version_zarn_1_9;
        modifiedgame = false;
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
    }

    // The order of lumps fixes the numbers the tests expect. Flats count from 0 after F_START, and
    // F_SKY1 takes the number after the last listed flat. With no flats listed, PNAMES to S_START
    // are lumps 0 to 6, so the first sprite picture is lump 7.
    static WadWriter MakeWad(const wad_contents_t &contents)
    {
        WadWriter wad(true);
        std::vector<std::string> textures = {"DUMMY"};
        textures.insert(textures.end(), contents.textures.begin(), contents.textures.end());
        wad.Add("PNAMES", MakePnames({"WALLPAT"}));
        wad.Add("WALLPAT", MakePatch(8, 8, std::vector<uint8_t>(64, 3)));
        wad.Add("TEXTURE1", MakeTexture1(textures));
        wad.Add("F_START");
        for (const std::string &flat : contents.flats)
        {
            wad.Add(flat, MakeFlat(5));
        }
        wad.Add("F_SKY1", MakeFlat(9));
        wad.Add("F_END");
        wad.Add("S_START");
        for (const std::string &sprite : contents.sprites)
        {
            wad.Add(sprite, SmallPicture());
        }
        wad.Add("S_END");
        wad.Add("PLAYPAL", MakePlaypal());
        wad.Add("COLORMAP", MakeColormap());
        // Extra lumps go last so that they cannot shift the flat and sprite numbers.
        for (const WadWriter::lump_t &lump : contents.extra)
        {
            wad.Add(lump.name, lump.data);
        }
        return wad;
    }

    // Adds the data file and sets up the renderer's texture, flat and
    // sprite lump tables from it.
    void Load(const wad_contents_t &contents)
    {
        AddFile(MakeWad(contents), "base.wad");
        Finish();
    }

    // ASSERT_NE needs a function returning void, and on failure it leaves only this helper; the
    // test is marked failed but its body runs on.
    void AddFile(const WadWriter &wad, const std::string &name)
    {
        ASSERT_NE(W_AddFile(wad.Write(dir.file(name)).c_str()), nullptr);
    }

    // Call it after the last AddFile, so that the name lookup and the renderer tables cover every
    // file added.
    void Finish()
    {
        W_GenerateHashTable();
        R_InitData();
    }

    static int Flat(const char *name) { return R_FlatNumForName(name); }
    static int Texture(const char *name) { return R_CheckTextureNumForName(name); }

    // TearDown runs before the fixture's members are destroyed, so the data files are shut down
    // while this directory object still exists.
    TempDir dir;
};

// ---- Switches ----

// Every texture the built-in switch table names.
static std::vector<std::string> AllSwitchTextures()
{
    std::vector<std::string> names;
    // The order follows the built-in table: the first 19 stems end at STRTN, the first 29 at WOOD
    // and all 40 at SKULL. These are the three sizes the data-set test expects.
    static const char *const stems[] = {
        "BRCOM", "BRN1",  "BRN2",  "BRNGN", "BROWN", "COMM",  "COMP",  "DIRT",  "EXIT",  "GRAY",
        "GRAY1", "METAL", "PIPE",  "SLAD",  "STARG", "STON1", "STON2", "STONE", "STRTN", "BLUE",
        "CMT",   "GARG",  "GSTON", "HOT",   "LION",  "SATYR", "SKIN",  "VINE",  "WOOD",  "PANEL",
        "ROCK",  "MET2",  "WDMET", "BRIK",  "MOD1",  "ZIM",   "STON6", "TEK",   "MARB",  "SKULL"};
    for (const char *stem : stems)
    {
        names.push_back(std::string("SW1") + stem);
        names.push_back(std::string("SW2") + stem);
    }
    return names;
}

TEST_F(PlayInitTest, BuiltInSwitchesFollowTheDataSet)
{
    // All 80 textures are loaded for every mode, so a difference in the pair count comes from
    // gamemode alone and not from a missing texture.
    Load({AllSwitchTextures(), {}, {}, {}});

    struct
    {
        gamemode_t mode;
        int pairs;
        const char *last_off;
    } const cases[] = {
        {mode_shareware, 19, "SW1STRTN"},
        {mode_registered, 29, "SW1WOOD"},
        {mode_retail, 29, "SW1WOOD"},
        {mode_commercial, 40, "SW1SKULL"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.mode);
        // Each mode starts without a list, so the check of maxswitches measures the room made for
        // this mode and not what a larger one left behind.
        free(switchlist);
        switchlist = nullptr;
        maxswitches = 0;
        gamemode = c.mode;
        P_InitSwitchList();

        ASSERT_EQ(numswitches, c.pairs);
        EXPECT_EQ(switchlist[0], Texture("SW1BRCOM"));
        EXPECT_EQ(switchlist[1], Texture("SW2BRCOM"));
        // Pair n takes slots 2n and 2n + 1. With 19 pairs the last off texture is in slot 36 and
        // the end mark -1 in slot 38, so the list needs room for at least 39 entries.
        EXPECT_EQ(switchlist[2 * c.pairs - 2], Texture(c.last_off));
        EXPECT_EQ(switchlist[2 * c.pairs], -1);
        EXPECT_GT(maxswitches, 2 * c.pairs);
    }
}

TEST_F(PlayInitTest, SwitchesLumpReplacesTheTable)
{
    // A "-" on both sides is a valid pair and gives 0, 0. The pair "-", "NOSUCH" is dropped whole
    // because one of its names is unknown. Three pairs remain: SW1A, the dashes and sw1c.
    const std::string lump = SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("-", "-", 1) +
                             SwitchRecord("-", "NOSUCH", 1) + SwitchRecord("SW1B", "SW2B", 2) +
                             SwitchRecord("sw1c", "sw2c", 1) + SwitchRecord("", "", 0) +
                             SwitchRecord("SW1D", "SW2D", 1);
    Load({{"SW1A", "SW2A", "SW1B", "SW2B", "SW1C", "SW2C", "SW1D", "SW2D"},
          {},
          {},
          {{"SWITCHES", lump}}});

    testing::internal::CaptureStderr();
    P_InitSwitchList();
    const std::string err = testing::internal::GetCapturedStderr();

    // The level-2 pair is not for the one-episode data; nothing after the
    // end record counts; names are looked up without case.
    const std::vector<int32_t> expected = {Texture("SW1A"), Texture("SW2A"), 0, 0,
                                           Texture("SW1C"), Texture("SW2C"), -1};
    // Stops the test before the raw read below: three pairs and the end mark make exactly the 7
    // entries copied.
    ASSERT_EQ(numswitches, 3);
    EXPECT_EQ(std::vector<int32_t>(switchlist, switchlist + 7), expected);
    // What the lump names wrong is told in one line naming it and its file.
    EXPECT_EQ(err, "P_InitSwitchList: lump SWITCHES of " + dir.file("base.wad") +
                       ": switches naming a texture no texture lump defines, left out (-/NOSUCH).\n");
}

TEST_F(PlayInitTest, SwitchesLumpWithoutPairsOrEndRecord)
{
    // Only the end record: an empty list that still holds its end mark.
    Load({{"SW1A", "SW2A"}, {}, {}, {{"SWITCHES", SwitchRecord("", "", 0)}}});
    P_InitSwitchList();
    EXPECT_EQ(numswitches, 0);
    ASSERT_NE(switchlist, nullptr);
    EXPECT_EQ(switchlist[0], -1);

    // No end record and a torn last record: whole records only.
    W_Shutdown();
    // Both shutdowns come before the second Load, which adds its file as the first one again;
    // otherwise lumps of the earlier file would still count.
    R_ShutdownData();
    free(switchlist);
    switchlist = nullptr;
    maxswitches = 0;
    const std::string torn = SwitchRecord("SW1A", "SW2A", 1) + SwitchRecord("SW1A", "SW2A", 1);
    // Two records are 40 bytes. Cut to 30, the lump holds one whole record and 10 bytes of the
    // second, which must be ignored and not read past the end.
    Load({{"SW1A", "SW2A"}, {}, {}, {{"SWITCHES", torn.substr(0, 30)}}});
    P_InitSwitchList();
    EXPECT_EQ(numswitches, 1);
    EXPECT_EQ(switchlist[2], -1);
}

// ---- Animations ----

TEST_F(PlayInitTest, BuiltInAnimationsCycleWithTheLevelClock)
{
    // NUKAGE1..3 are flats 1..3; the other built-in animations are absent
    // and left out without a word.
    Load({{"BLODGR1", "BLODGR2", "BLODGR3", "BLODGR4"}, {"FLOOR0", "NUKAGE1", "NUKAGE2", "NUKAGE3"},
          {}, {}});
    testing::internal::CaptureStderr();
    P_InitPicAnims();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");

    // lastanim points one past the last animation, so the difference is the number of animations
    // in use.
    ASSERT_EQ(lastanim - anims, 2);
    EXPECT_EQ(anims[0].is_texture, 0);
    EXPECT_EQ(anims[0].base_pic, 1);
    EXPECT_EQ(anims[0].num_pics, 3);
    EXPECT_NE(anims[1].is_texture, 0);
    EXPECT_EQ(anims[1].base_pic, Texture("BLODGR1"));
    EXPECT_EQ(anims[1].num_pics, 4);
    EXPECT_EQ(offsets, nullptr) << "no swirl asked for";

    // Picture i shows base + (leveltime / speed + i) % count: neighbouring
    // pictures are one phase apart, and the phase counts from picture 0.
    struct
    {
        int32_t time;
        int32_t flats[3];
    } const steps[] = {
        {0, {2, 3, 1}},
        {7, {2, 3, 1}},
        {8, {3, 1, 2}},
        {16, {1, 2, 3}},
        {24, {2, 3, 1}},
    };
    // Worked for base 1, count 3 and speed 8: at time 8 the phase is 1, so flat 1 shows 1 + (1 +
    // 1) % 3 = 3, flat 2 shows 1 and flat 3 shows 2. Time 7 still divides to phase 0, and time 24
    // is back at the start.
    for (const auto &step : steps)
    {
        SCOPED_TRACE(step.time);
        leveltime = step.time;
        P_AnimateSurfaces();
        EXPECT_EQ(std::vector<int32_t>(flattranslation + 1, flattranslation + 4),
                  std::vector<int32_t>(step.flats, step.flats + 3));
        // The neighbours on both sides, FLOOR0 and F_SKY1, must keep showing themselves; a cycle
        // running one picture too far would change them.
        EXPECT_EQ(flattranslation[0], 0);
        EXPECT_EQ(flattranslation[4], 4);
    }

    const int base = Texture("BLODGR1");
    leveltime = 8;
    P_AnimateSurfaces();
    for (int i = base; i < base + 4; ++i)
    {
        // The picture's own number i goes into the phase, not its distance from base. With BLODGR1
        // as texture 1, time 8 gives 1 + (1 + 1) % 4 = 3 for it.
        EXPECT_EQ(texturetranslation[i], base + (1 + i) % 4);
    }
}

TEST_F(PlayInitTest, SwirlingSettingSwitchesTheBuiltInTable)
{
    Load({{}, {"NUKAGE1", "NUKAGE2", "NUKAGE3", "RROCK05", "RROCK06", "RROCK07", "RROCK08"}, {}, {}});
    const int nukage = Flat("NUKAGE1");
    const int rrock = Flat("RROCK05");

    vis_swirling_liquids = 1;
    P_InitPicAnims();
    ASSERT_EQ(lastanim - anims, 2);
    ASSERT_NE(offsets, nullptr);
    leveltime = 40;
    P_AnimateSurfaces();
    for (int i = nukage; i < nukage + 3; ++i)
    {
        // A negative translation is no flat number but a mark for a swirl, so it stays the same at
        // any level time.
        EXPECT_EQ(flattranslation[i], -2) << "speed 65537 is swirl style 2";
    }
    // Time 40 at speed 8 is phase 5. RROCK05 is flat 3 here, so it shows 3 + (5 + 3) % 4 = 3,
    // which happens to be itself.
    EXPECT_EQ(flattranslation[rrock], rrock + (5 + rrock) % 4) << "rock keeps cycling";

    // Turned off again, the list is rebuilt in place and nukage cycles.
    const anim_t *before = anims;
    vis_swirling_liquids = 0;
    P_InitPicAnims();
    // The rebuilt list has as many entries as before, so it fits the room already there and the
    // pointer must not change.
    EXPECT_EQ(anims, before);
    ASSERT_EQ(lastanim - anims, 2);
    P_AnimateSurfaces();
    // leveltime is still 40. NUKAGE1 is flat 0, so it shows 0 + (5 + 0) % 3 = 2, which is NUKAGE3.
    EXPECT_EQ(flattranslation[nukage], nukage + (5 + nukage) % 3);
}

TEST_F(PlayInitTest, AnimatedLumpSpeedsAndBadEntries)
{
    // Thirteen records, of which six become animations: the four LIQ pairs with swirl speeds, ONE,
    // and the WALLA pair of speed 4. The record after the type 255 one must not be read.
    const std::string lump =
        AnimRecord(0, "LIQA2", "LIQA1", 65536) + AnimRecord(0, "LIQB2", "LIQB1", 65537) +
        AnimRecord(0, "LIQC2", "LIQC1", 65539) + AnimRecord(0, "LIQD2", "LIQD1", 65540) +
        AnimRecord(0, "ONE", "ONE", 8) +            // one picture: swirls
        AnimRecord(1, "WALLA", "WALLB", 8) +        // ends before it starts
        AnimRecord(0, "LIQA2", "LIQA1", 0) +        // would divide by zero
        AnimRecord(1, "WALLB", "WALLA", -8) +       // negative speed
        AnimRecord(1, "WALLB", "NOSUCH", 8) +       // unknown first texture
        AnimRecord(0, "LIQA2", "NOFLAT", 8) +       // unknown first flat
        AnimRecord(1, "WALLB", "WALLA", 4) + AnimRecord(255, "", "", 0) +
        AnimRecord(1, "WALLB", "WALLA", 4);
    Load({{"WALLA", "WALLB"},
          {"LIQA1", "LIQA2", "LIQB1", "LIQB2", "LIQC1", "LIQC2", "LIQD1", "LIQD2", "ONE"},
          {},
          {{"ANIMATED", lump}}});

    testing::internal::CaptureStderr();
    P_InitPicAnims();
    const std::string err = testing::internal::GetCapturedStderr();
    // What the lump holds wrong is told in one line naming it and its
    // file, a flat with the file it comes from.
    const std::string base = dir.file("base.wad");
    // Unknown first names are skipped without a message, since a lump may list pictures the data
    // lacks. Each other fault is told once by its first case and a count, so the record of speed
    // -8 appears only as "1 more".
    EXPECT_EQ(err, "P_InitPicAnims: lump ANIMATED of " + base +
                       ": animations whose last picture comes before the first, left out (WALLB to WALLA); "
                       "animations of a speed below 1, left out (LIQA1 of " +
                       base + " to LIQA2 of " + base + ", speed 0, and 1 more).\n");
    ASSERT_EQ(lastanim - anims, 6);
    ASSERT_NE(offsets, nullptr);

    leveltime = 12345;
    P_AnimateSurfaces();
    // Speeds from 65536 up select the swirl: 65536 gives -1, 65537 gives -2 and 65539 gives -4.
    // Speed 65540 is past the last style and gives -1 again, as does the single picture ONE with
    // its ordinary speed of 8.
    struct
    {
        const char *flat;
        int32_t translation;
    } const expected[] = {
        {"LIQA1", -1}, {"LIQA2", -1}, {"LIQB1", -2}, {"LIQB2", -2}, {"LIQC1", -4},
        {"LIQC2", -4}, {"LIQD1", -1}, {"LIQD2", -1}, {"ONE", -1},
    };
    for (const auto &e : expected)
    {
        EXPECT_EQ(flattranslation[Flat(e.flat)], e.translation) << e.flat;
    }
    const int walla = Texture("WALLA");
    // 12345 / 4 is 3086 in whole numbers. With WALLA as texture 1, (3086 + 1) % 2 is 1, so it
    // shows texture 2, WALLB.
    EXPECT_EQ(texturetranslation[walla], walla + (12345 / 4 + walla) % 2);
}

TEST_F(PlayInitTest, AnimatedLumpEndingAtOnceLeavesNoAnimations)
{
    const std::vector<std::string> nukage = {"NUKAGE1", "NUKAGE2", "NUKAGE3"};
    Load({{}, nukage, {}, {}});
    P_InitPicAnims();
    // Shows that these flats do animate with the built-in table, so the empty results below come
    // from the lump.
    ASSERT_EQ(lastanim - anims, 1);

    // The lump replaces the built-in table even when it holds nothing.
    W_Shutdown();
    R_ShutdownData();
    Load({{}, nukage, {}, {{"ANIMATED", AnimRecord(255, "", "", 0)}}});
    P_InitPicAnims();
    // The list from the build before is still allocated and held one animation, so lastanim has to
    // be set back to its start.
    EXPECT_EQ(lastanim, anims);

    // A lump cut inside its first record holds no record at all.
    W_Shutdown();
    R_ShutdownData();
    // A record is 23 bytes; 22 leave it one byte short.
    Load({{}, nukage, {}, {{"ANIMATED", AnimRecord(0, "NUKAGE3", "NUKAGE1", 8).substr(0, 22)}}});
    P_InitPicAnims();
    EXPECT_EQ(lastanim, anims);
}

TEST_F(PlayInitTest, SwirlTablesHoldTheWaveOffsets)
{
    // A one-picture animation swirls whatever its speed, which is enough to have the tables built.
    Load({{}, {"ONE"}, {}, {{"ANIMATED", AnimRecord(0, "ONE", "ONE", 8) + AnimRecord(255, "", "", 0)}}});
    P_InitPicAnims();
    ASSERT_NE(offsets, nullptr);

    // Hand-computed from sin((i + 0.5) * 2 pi / 8192) at well-separated
    // points: style 1 rests at row 0, column 0 of frame 0; style 0 shifts
    // that texel by one row and one column; style 2 by 5 rows at column 16
    // (sine of 45 degrees, times 8); style 3 by one row and one column at
    // column 8.
    EXPECT_EQ(offset_frames[0][0], (1 << 6) | 1);
    EXPECT_EQ(offset_frames1[0][0], 0);
    // 8 times the sine of 45 degrees is 5.66, cut to 5 rows. The column stays 16, so the entry is
    // 5 * 64 + 16 = 336.
    EXPECT_EQ(offset_frames2[0][16], (5 << 6) | 16);
    EXPECT_EQ(offset_frames3[0][8], (1 << 6) | 9);

    // Each frame is 4096 entries, one per texel, and the frames lie one after another in a single
    // block. Checking the first frame and frame 255 covers both ends of that layout.
    EXPECT_EQ(offset_frames[0], offsets);
    EXPECT_EQ(offset_frames3[255], offsets3 + 255 * 4096);
    // Equal neighbouring frames would mean a liquid that stands still.
    EXPECT_NE(memcmp(offset_frames[0], offset_frames[1], 4096 * sizeof(int32_t)), 0);

    // Built once: a later build that needs them keeps the same tables.
    int32_t *const first = offsets;
    P_InitPicAnims();
    EXPECT_EQ(offsets, first);
}

// ---- Scrolling walls and switch resets ----

// A two-line piece of level: line 0 scrolls left (48), line 1 right (85),
// and line 1 has a back sector.
struct mini_level_t
{
    sector_t sectors[2] = {};
    side_t sides[2] = {};
    line_t lines[2] = {};

    // Points the global sides and lines at this object's own arrays, and lists both lines as
    // special by hand because no level is loaded. The object must therefore stay where it was
    // built for as long as the globals are in use.
    mini_level_t()
    {
        for (int i = 0; i < 2; ++i)
        {
            sides[i].sector = &sectors[0];
            lines[i].side_num[0] = static_cast<uint16_t>(i);
            lines[i].side_num[1] = 0xFFFF;
            lines[i].front_sector = &sectors[0];
        }
        lines[0].special = 48;
        lines[1].special = 85;
        lines[1].back_sector = &sectors[1];
        ::sides = sides;
        ::lines = lines;
        linespeciallist[0] = &lines[0];
        linespeciallist[1] = &lines[1];
        numlinespecials = 2;
    }

    // The arrays die with the object, so the globals are cleared here. Entries left in
    // linespeciallist do no harm once the count is 0.
    ~mini_level_t()
    {
        ::sides = nullptr;
        ::lines = nullptr;
        numlinespecials = 0;
    }
};

// No data file is loaded: SetUp leaves the animation and button tables empty, so one call of
// P_AnimateSurfaces only has the two walls to move.
TEST_F(PlayInitTest, ScrollingWallsMoveOneUnitATicAndWrap)
{
    mini_level_t level;
    level.sides[0].scroll_offset = 0x7FFF0000;
    level.sides[1].scroll_offset = 5 * FRACUNIT;
    level.sides[1].texture_offset = 99;  // the drawn offset follows the base

    P_AnimateSurfaces();
    // 0x7FFF0000 plus one unit of 0x10000 is 0x80000000, the lowest 32-bit value. The offset has
    // to wrap there instead of stopping or overflowing as a signed sum.
    EXPECT_EQ(level.sides[0].scroll_offset, INT32_MIN);
    // The drawn offset is written anew from scroll_offset each tic, which is also why the 99 set
    // on side 1 disappears.
    EXPECT_EQ(level.sides[0].texture_offset, INT32_MIN);
    EXPECT_EQ(level.sides[1].scroll_offset, 4 * FRACUNIT);
    EXPECT_EQ(level.sides[1].texture_offset, 4 * FRACUNIT);
}

TEST_F(PlayInitTest, SwitchResetPutsTheTextureBackWhenItsTimeRunsOut)
{
    Load({{}, {}, {}, {}});
    testing::internal::CaptureStderr();  // the missing switch textures
    // P_Init makes the button list, so it has to run before any slot is filled.
    P_Init();
    testing::internal::GetCapturedStderr();
    ASSERT_EQ(maxbuttons, 16);
    for (int i = 0; i < maxbuttons; ++i)
    {
        EXPECT_EQ(buttonlist[i].timer, 0);
        EXPECT_EQ(buttonlist[i].line, nullptr);
    }

    mini_level_t level;
    // The constructor listed both lines as scrolling; with the count at 0 the calls below touch
    // nothing but the buttons.
    numlinespecials = 0;
    level.sides[0].top_texture = 1;
    level.sides[0].mid_texture = 2;
    level.sides[0].bottom_texture = 3;
    level.sides[1].mid_texture = 2;
    level.sectors[1].special_data = reinterpret_cast<thinker_t *>(&level);  // a mover is busy

    // Uses the first slot, the last slot and one between, with free slots around them, so a scan
    // that stops at the first free slot would fail.
    struct
    {
        int slot;
        int line;
        int32_t position;
        int32_t timer;
    } const presses[] = {
        {0, 0, SWITCH_TOP, 2},
        {3, 0, SWITCH_BOTTOM, 1},
        {15, 1, SWITCH_MIDDLE, 1},
    };
    for (const auto &p : presses)
    {
        button_t &b = buttonlist[p.slot];
        b.line = &level.lines[p.line];
        b.position = p.position;
        // A different texture for each slot, 40, 43 and 55, shows which button wrote to which
        // side.
        b.texture = 40 + p.slot;
        b.timer = p.timer;
        b.sound_origin = &level.lines[p.line].sound_origin;
    }

    P_AnimateSurfaces();
    EXPECT_EQ(level.sides[0].top_texture, 1) << "one tic still to go";
    EXPECT_EQ(buttonlist[0].timer, 1);
    EXPECT_EQ(level.sides[0].bottom_texture, 43);
    EXPECT_EQ(level.sides[0].mid_texture, 2);
    EXPECT_EQ(level.sides[1].mid_texture, 55);
    const button_t empty = {};
    // Compares the whole slot, so the line, position, texture and sound origin must be cleared
    // along with the timer before the slot counts as free.
    EXPECT_EQ(memcmp(&buttonlist[3], &empty, sizeof(empty)), 0);
    EXPECT_EQ(memcmp(&buttonlist[15], &empty, sizeof(empty)), 0);

    P_AnimateSurfaces();
    EXPECT_EQ(level.sides[0].top_texture, 40);
    EXPECT_EQ(memcmp(&buttonlist[0], &empty, sizeof(empty)), 0);
}

// ---- Sprite definitions ----

class SpriteTest : public PlayInitTest
{
  protected:
    // Builds the definitions of the sprites named from the given lumps.
    void Build(const std::vector<std::string> &lumps, std::vector<const char *> names = {"TROO"})
    {
        Load({{}, {}, lumps, {}});
        // The names are taken by value so that the closing null, which ends the list for
        // R_InitSpriteDefs, can be added here.
        names.push_back(nullptr);
        R_InitSpriteDefs(names.data());
    }

    // Slot s of frame f of sprite k as "lump:flip", lump relative to the
    // first sprite lump.
    static std::string Slot(int k, int f, int s)
    {
        // Nothing checks k, f or s, so a test should assert the frame count before it calls this.
        const spriteframe_t &frame = sprites[k].spriteframes[f];
        return std::to_string(frame.lump[s]) + ":" + std::to_string(frame.flip[s]);
    }
};

TEST_F(SpriteTest, RotationsAndMirroredSecondNames)
{
    // The place in this list is the lump number in the results: TROOA1 is 0, POSSA0 is 5, TROOB1
    // is 6 and TROOC1 is 22. The sprite order comes from the names instead, so POSS is sprite 1
    // although its lump lies among those of TROO.
    Build({"TROOA1", "TROOA2A8", "TROOA3A7", "TROOA4A6", "TROOA5", "POSSA0", "TROOB1", "TROOB2",
           "TROOB3", "TROOB4", "TROOB5", "TROOB6", "TROOB7", "TROOB8", "TROOB9", "TROOBA",
           "TROOBB", "TROOBC", "TROOBD", "TROOBE", "TROOBF", "TROOBG", "TROOC1", "TROOC2",
           "TROOC3", "TROOC4", "TROOC5", "TROOC6", "TROOC7", "TROOC8", "TROOC9"},
          {"TROO", "POSS", "SARG"});

    ASSERT_EQ(numsprites, 3);
    ASSERT_EQ(sprites[0].numframes, 3);
    const spriteframe_t &a = sprites[0].spriteframes[0];
    EXPECT_EQ(a.rotate, 1);
    EXPECT_EQ(Slot(0, 0, 0), "0:0");
    EXPECT_EQ(Slot(0, 0, 1), "1:0");
    EXPECT_EQ(Slot(0, 0, 7), "1:1") << "TROOA2A8 mirrored fills direction 8";
    // Slot 5 is direction 6. TROOA4A6 is lump 3 and its second name covers that direction flipped,
    // hence "3:1".
    EXPECT_EQ(Slot(0, 0, 5), "3:1");
    EXPECT_EQ(a.lump[8], -1);

    EXPECT_EQ(sprites[0].spriteframes[1].rotate, 2) << "sixteen directions";
    // Directions past 9 go on with letters, A for 10 up to G for 16. TROOBA is lump 6 + 9 = 15 and
    // goes in slot 9.
    EXPECT_EQ(Slot(0, 1, 9), "15:0") << "TROOBA is direction 10";
    EXPECT_EQ(sprites[0].spriteframes[2].rotate, 1) << "nine directions stay eight";
    // The ninth picture, lump 22 + 8 = 30, is stored in its slot, but the frame only counts as
    // sixteen-way when the directions above eight are complete.
    EXPECT_EQ(Slot(0, 2, 8), "30:0");

    ASSERT_EQ(sprites[1].numframes, 1);
    EXPECT_EQ(sprites[1].spriteframes[0].rotate, 0);
    for (int s = 0; s < 8; ++s)
    {
        EXPECT_EQ(Slot(1, 0, s), "5:0");
    }
    // A single picture fills the eight basic slots only; the upper ones keep -1.
    EXPECT_EQ(sprites[1].spriteframes[0].lump[8], -1);

    EXPECT_EQ(sprites[2].numframes, 0) << "a sprite without pictures is legal";
    EXPECT_EQ(sprites[2].spriteframes, nullptr);
}

TEST_F(SpriteTest, WarningsForGapsAndLateSinglePictures)
{
    testing::internal::CaptureStderr();
    // Lumps 0 to 15 in order. The C frame has four directions before its single picture, lump 5; D
    // has all eight, lumps 6 to 13, before lump 14; A has two single pictures, lumps 0 and 15; B
    // has none.
    Build({"TROOA0", "TROOC1", "TROOC2", "TROOC3", "TROOC4", "TROOC0", "TROOD1", "TROOD2", "TROOD3",
           "TROOD4", "TROOD5", "TROOD6", "TROOD7", "TROOD8", "TROOD0", "TROOA0"});
    const std::string err = testing::internal::GetCapturedStderr();

    // The first three messages come in lump order, while the one for B comes last because a gap is
    // known only once every lump is in.
    EXPECT_EQ(err,
              "R_InitSprites: Sprite TROO frame C has rotations and a rot=0 lump\n"
              "R_InitSprites: Sprite TROO frame D has rotations and a rot=0 lump\n"
              "R_InitSprites: Sprite TROO frame A has multip rot=0 lump\n"
              "R_InitSprites: No patches found for TROO frame B\n");
    // The highest frame letter, D, sets the count, so the missing B still has an entry, marked
    // with rotate -1.
    ASSERT_EQ(sprites[0].numframes, 4);
    EXPECT_EQ(sprites[0].spriteframes[1].rotate, -1);

    // The single picture after rotations fills only the empty directions
    // and makes a one-picture frame.
    const spriteframe_t &c = sprites[0].spriteframes[2];
    EXPECT_EQ(c.rotate, 0);
    EXPECT_EQ(c.lump[3], 4);
    EXPECT_EQ(c.lump[4], 5);
    EXPECT_EQ(c.lump[7], 5);
    EXPECT_EQ(c.lump[8], -1);
    // All eight directions already there: the frame keeps rotating.
    EXPECT_EQ(sprites[0].spriteframes[3].rotate, 1);
    EXPECT_EQ(sprites[0].spriteframes[3].lump[0], 6);
    // A second single picture changes nothing.
    EXPECT_EQ(sprites[0].spriteframes[0].lump[7], 0);
}

TEST_F(SpriteTest, NewestLumpOfANameWithAddedFiles)
{
    WadWriter patch;
    patch.Add("TROOA0", SmallPicture());
    // The base file goes in first, so the patch's TROOA0 gets the higher lump number. It lies
    // outside the S_START and S_END markers, and only a lookup by name can find it.
    AddFile(MakeWad({{}, {}, {"TROOA0"}, {}}), "base.wad");
    AddFile(patch, "patch.wad");
    Finish();
    const int replaced = W_CheckNumForName("TROOA0");
    const char *names[] = {"TROO", nullptr};

    struct
    {
        gameversion_t version;
        bool modified;
        int lump;
    } const cases[] = {
        {version_zarn_1_9, true, replaced - firstspritelump},
        {version_zarn_1_2, true, 0},
        {version_zarn_1_9, false, 0},
    };
    for (const auto &c : cases)
    {
        gameversion = c.version;
        modifiedgame = c.modified;
        R_InitSpriteDefs(names);
        EXPECT_EQ(sprites[0].spriteframes[0].lump[0], c.lump) << c.version << " " << c.modified;
    }
}

TEST_F(SpriteTest, StructuralFaultsAreFatal)
{
    struct
    {
        std::vector<std::string> lumps;
        const char *message;
    } const cases[] = {
        {{"TROOA0", "TROOA3"}, "R_InitSprites: Sprite TROO frame A has rotations and a rot=0 lump"},
        {{"TROOA1", "TROOB2A1"}, "R_InitSprites: Sprite TROO : A : 1 has two lumps mapped to it"},
        {{"TROOA1", "TROOA2", "TROOA3", "TROOA4", "TROOA5", "TROOA6", "TROOA8"},
         "R_InitSprites: Sprite TROO frame A is missing rotations"},
        {{"TROO^0"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
        {{"TROO10"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
        {{"TROOAH"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
        {{"TROOA/"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
        {{"TROOA"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
        {{"TROOA\xC1"}, "R_InstallSpriteLump: Bad frame characters in lump 7"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.lumps.back());
        // EXPECT_EXIT runs the statement in a child process, so neither the exit nor the files
        // loaded by Build reach the next case.
        EXPECT_EXIT(Build(c.lumps), ::testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(SpriteTest, LumpFarFromTheSpriteRangeIsFatal)
{
    // Run even with no pictures, because it sets firstspritelump. Calling R_InstallSpriteLump
    // directly then spares the test a file of 40000 lumps.
    Build({});
    EXPECT_EXIT(R_InstallSpriteLump(firstspritelump + 40000, 0, '0', false),
                ::testing::ExitedWithCode(255), "R_InstallSpriteLump: lump [0-9]+ lies too far");
}

// ---- The whole start-up ----

TEST_F(PlayInitTest, InitBuildsEveryTable)
{
    Load({{"SW1BRCOM", "SW2BRCOM"}, {"NUKAGE1", "NUKAGE2", "NUKAGE3"}, {"TROOA0", "SHTGA0"}, {}});
    // P_Init may have run in an earlier test of this process, so the last entry is spoiled to show
    // that this call fills the array to its end.
    negonearray[MAXWIDTH - 1] = 0;

    testing::internal::CaptureStderr();
    P_Init();
    const std::string err = testing::internal::GetCapturedStderr();
    // Only sprite messages are ruled out; the data holds a single switch pair, so complaints about
    // missing switch textures may appear.
    EXPECT_EQ(err.find("R_InitSprites"), std::string::npos) << err;

    EXPECT_EQ(numswitches, 1);
    EXPECT_EQ(lastanim - anims, 1);
    EXPECT_EQ(negonearray[0], -1);
    EXPECT_EQ(negonearray[MAXWIDTH - 1], -1);

    int count = 0;
    while (sprnames[count] != nullptr)
    {
        ++count;
    }
    // The full sprite name table is used here, so sprites without any picture, such as SPR_POSS
    // below, still get an entry.
    ASSERT_EQ(numsprites, count);
    EXPECT_EQ(sprites[SPR_TROO].numframes, 1);
    EXPECT_EQ(sprites[SPR_SHTG].numframes, 1);
    EXPECT_EQ(sprites[SPR_SHTG].spriteframes[0].lump[0], 1);
    EXPECT_EQ(sprites[SPR_POSS].numframes, 0);
}
