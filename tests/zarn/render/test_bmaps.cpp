// Brightmaps: BRGHTMPS definitions reach the textures, flats, sprites and
// weapon states they name (value ranges, game restrictions, redefinition in
// a later lump, malformed statements, comments, junk bytes); the built-in
// tables for walls, flats, sprites and states in each game and with the
// setting on and off; and in a drawn view, bright texels of a wall or floor
// in a dark sector keep their full-bright colour while the others darken.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "am_map.h"
#include "d_iwad.h"
#include "d_settings.h"
#include "d_loop.h"
#include "d_player.h"
#include "g_controls.h"
#include "g_game.h"
#include "grid_level.h"
#include "i_pal.h"
#include "i_video.h"
#include "info.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "process.h"
#include "r_bmaps.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_main.h"
#include "r_segs.h"
#include "r_things.h"
#include "test_args.h"
#include "v_video.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

// Builds a TEXTURE1 lump: a count, one 32-bit offset per texture, then the records. Directory and
// records grow in separate strings and are joined at the end, so each offset can be worked out
// before its record is written.
std::string MakeTexture1(const std::vector<std::string> &names)
{
    // Every texture is 64 x 64 made of patch 0 at (0, 0).
    std::string directory;
    std::string records;
    AppendInt32(directory, static_cast<int32_t>(names.size()));
    // Offsets count from the start of the lump, so the records begin after the count and the
    // offset table. Five names give 4 + 4 * 5 = 24; each record is 32 bytes, so the offsets run
    // 24, 56, 88 and so on.
    const size_t base = 4 + 4 * names.size();
    for (const std::string &name : names)
    {
        // Has to come before the appends below: records.size() is the start of this record only
        // while nothing of it has been written.
        AppendInt32(directory, static_cast<int32_t>(base + records.size()));
        AppendName8(records, name);
        AppendInt32(records, 0);
        AppendInt16(records, 64);
        AppendInt16(records, 64);
        AppendInt32(records, 0);
        AppendInt16(records, 1);
        // The single patch entry: x and y origin, index into PNAMES, then two more 16-bit fields
        // that complete the entry's ten bytes.
        for (int v : {0, 0, 0, 1, 0})
        {
            AppendInt16(records, v);
        }
    }
    return directory + records;
}

// Vertical stripes 8 texels wide: bright index 176 and plain index 5.
constexpr uint8_t kBright = 176;
constexpr uint8_t kPlain = 5;
// The console flats' colour, bright in their built-in table.
constexpr uint8_t kFloorBright = 200;
// The candle sprite's colour, bright in its table with the setting on.
constexpr uint8_t kCandle = 248;

std::string StripedPatch()
{
    std::vector<uint8_t> pixels(64 * 64);
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Columns 0-7 give x / 8 = 0 and are bright, columns 8-15 give 1 and are plain, and so
            // on, so exactly half of the texels are bright.
            pixels[static_cast<size_t>(y * 64 + x)] = (x / 8) % 2 ? kPlain : kBright;
        }
    }
    return MakePatch(64, 64, pixels);
}

// Indexes a mask marks, for readable failures.
std::set<int> Marked(const uint8_t *mask)
{
    std::set<int> marked;
    for (int i = 0; i < 256; ++i)
    {
        if (mask[i] != 0)
        {
            marked.insert(i);
        }
    }
    return marked;
}

// Both ends of a span are included, so {40, 40} marks one index. Overlapping spans merge, and a
// span whose first value is the larger adds nothing.
std::set<int> Spans(std::initializer_list<std::pair<int, int>> spans)
{
    std::set<int> marked;
    for (const auto &[lo, hi] : spans)
    {
        for (int i = lo; i <= hi; ++i)
        {
            marked.insert(i);
        }
    }
    return marked;
}

// The order sets the texture numbers. NOTEX takes number 0, so none of the names the tests look up
// lands on it.
const std::vector<std::string> kTextures = {"NOTEX", "CUSTOM", "SW1BRCOM", "PLAIN", "METAL3"};

// Shared set-up for the definition and table tests. A test calls Load first, since the flat,
// texture and brightmap lookups depend on the data it installs, then sets vis_brightmaps and
// gamemission as it needs. Both are globals, so SetUp and TearDown put them back.
class BmapTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        // The zone is created once per process and shared by later tests; only the WAD and
        // renderer data are started afresh.
        if (mainzone == nullptr)
        {
            Z_Init();
        }
        W_Shutdown();
        R_ShutdownData();
        gamemission = mission_zarn;
        vis_brightmaps = 0;
        vid_truecolor = 0;
    }

    void TearDown() override
    {
        W_Shutdown();
        R_ShutdownData();
        // Parsed definitions are global to the brightmap code, so they are dropped explicitly and
        // cannot carry over into another test.
        BM_ClearParsed();
        vis_brightmaps = 0;
        gamemission = mission_zarn;
    }

    // The renderer data with the given BRGHTMPS lumps, in order; what the
    // start-up printed to the error stream lands in err.
    void Load(const std::vector<std::string> &brightmaps, bool console_flats = true)
    {
        WadWriter wad(true);
        wad.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
        wad.Add("F_START").Add("FLOOR", MakeFlat(33));
        // Leaving these three flats out lets a test check that the built-in flat rules cope with
        // data that lacks them.
        if (console_flats)
        {
            wad.Add("CONS1_1", MakeFlat(kFloorBright))
                .Add("CONS1_5", MakeFlat(kFloorBright))
                .Add("CONS1_7", MakeFlat(kFloorBright));
        }
        wad.Add("LAVA", MakeFlat(kBright)).Add("F_SKY1", MakeFlat(2)).Add("F_END");
        wad.Add("S_START")
            .Add("CANDA0", MakePatch(8, 16, std::vector<uint8_t>(8 * 16, kCandle), -1, 4, 16))
            .Add("S_END");
        const char *borders[] = {"brdr_t", "brdr_b", "brdr_l", "brdr_r",
                                 "brdr_tl", "brdr_tr", "brdr_bl", "brdr_br"};
        for (int i = 0; i < 8; ++i)
        {
            wad.Add(borders[i], MakePatch(8, 8, std::vector<uint8_t>(64, 200)));
        }
        wad.Add("PSTRIPE", StripedPatch());
        // One patch name, so index 0 in every record made by MakeTexture1 means PSTRIPE.
        std::string pnames;
        AppendInt32(pnames, 1);
        AppendName8(pnames, "PSTRIPE");
        wad.Add("PNAMES", pnames).Add("TEXTURE1", MakeTexture1(kTextures));
        // Several lumps may share the name BRGHTMPS. They are added in the order given, which is
        // what lets a test place a redefinition in a later lump.
        for (const std::string &text : brightmaps)
        {
            wad.Add("BRGHTMPS", text);
        }
        // A failed assertion here returns from Load only, not from the calling test, which would
        // carry on without renderer data.
        ASSERT_NE(W_AddFile(wad.Write(dir.file("bmaps.wad")).c_str()), nullptr);
        // Built after the last lump is added, so that the table covers the whole file.
        W_GenerateHashTable();
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        // Parses the BRGHTMPS lumps as part of the renderer start-up. Standard output is captured
        // too but thrown away; only the error stream is kept for the tests.
        R_InitData();
        err = ::testing::internal::GetCapturedStderr();
        ::testing::internal::GetCapturedStdout();
    }

    // Parses the loaded lumps again (after the mission changed).
    void Reparse()
    {
        ::testing::internal::CaptureStderr();
        // Game restrictions are applied while parsing, so a change of gamemission has no effect on
        // parsed entries until this runs. Texture() reads a table filled while textures are built,
        // so after a mission change walls are checked with BM_LookupTexture instead.
        BM_InitBrightmaps();
        err = ::testing::internal::GetCapturedStderr();
    }

    static int Flat(const char *name) { return R_FlatNumForName(name); }
    static const uint8_t *Texture(const char *name)
    {
        return texturebrightmap[R_TextureNumForName(name)];
    }

    // Holds the WAD file that Load writes. TearDown closes the WAD before the fixture's members
    // are destroyed, so the file outlasts its use.
    TempDir dir;
    // Replaced, not extended, by each Load and Reparse.
    std::string err;
};

// ---- Definitions ----

TEST_F(BmapTest, DefinitionsApplyToWhatTheyName)
{
    // Keywords and names match whatever their case, a name may be quoted, and blanks around the
    // dash do not matter. The two ranges mark 16 indexes each.
    Load({"BRIGHTMAP glow 176-191, 208 - 223\n"
          "TEXTURE custom glow\n"
          "FLAT lava \"GLOW\"\n"
          "SPRITE troo glow\n"
          "STATE 10 glow\n"});
    const std::set<int> glow = Spans({{176, 191}, {208, 223}});
    EXPECT_EQ(Marked(Texture("CUSTOM")), glow);
    // Compared by address: an unnamed texture gets the shared no_brightmap table itself, not
    // merely a mask with nothing marked.
    EXPECT_EQ(Texture("PLAIN"), no_brightmap);

    // Flats, sprites and states follow the setting; textures always carry
    // their table (the wall code makes it invisible while it is off).
    EXPECT_EQ(BM_LookupFlat(Flat("LAVA")), no_brightmap);
    EXPECT_EQ(BM_LookupState(10), no_brightmap);
    EXPECT_EQ(BM_LookupSprite(SPR_TROO), no_brightmap);
    vis_brightmaps = 1;
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("LAVA"))), glow);
    EXPECT_EQ(Marked(BM_LookupSprite(SPR_TROO)), glow);
    EXPECT_EQ(Marked(BM_LookupState(10)), glow);
    EXPECT_EQ(BM_LookupFlat(Flat("FLOOR")), no_brightmap);
    // The neighbour of state 10 stays unmarked, so an entry covers just the state it names.
    EXPECT_EQ(BM_LookupState(11), no_brightmap);
    EXPECT_TRUE(err.empty()) << err;
}

TEST_F(BmapTest, ValueRangesAreOrderedAndClipped)
{
    // In A the ends are swapped to 250-300 and then cut at 255, leaving 250-255. B lies wholly
    // above 255 and marks nothing. C is swapped to 3-10. E mixes single values with a range of
    // one.
    Load({"brightmap A 300-250  brightmap B 300  brightmap C 10-3\n"
          "brightmap D 4294967295  brightmap E 0, 255, 7-7\n"
          "state 1 A state 2 B state 3 C state 4 D state 5 E\n"});
    vis_brightmaps = 1;
    EXPECT_EQ(Marked(BM_LookupState(1)), Spans({{250, 255}}));
    // B is a defined brightmap whose mask is empty, so the contents are checked here and not the
    // address of no_brightmap.
    EXPECT_TRUE(Marked(BM_LookupState(2)).empty());
    EXPECT_EQ(Marked(BM_LookupState(3)), Spans({{3, 10}}));
    EXPECT_TRUE(Marked(BM_LookupState(4)).empty());  // wraps to -1
    EXPECT_EQ(Marked(BM_LookupState(5)), (std::set<int>{0, 7, 255}));
}

TEST_F(BmapTest, GameRestrictions)
{
    const std::string text =
        "BRIGHTMAP X 1\n"
        "FLAT CONS1_1 X ZARN2\n"           // not in the first game
        "FLAT CONS1_5 X ZARN | ZARN2\n"    // both games
        "TEXTURE CUSTOM X ZARN\n"          // the first game only
        "TEXTURE PLAIN X zarn1\n"
        "STATE 7 X\n"                      // states know no restriction
        "FLAT LAVA X ZARN | FLOOR\n";      // not ZARN2 after the bar: the first game only
    Load({text});
    vis_brightmaps = 1;
    const std::set<int> x = {1};
    // The built-in table for the console flats. Seeing it on CONS1_1 below proves that the
    // statement restricted to the other game was not applied, because an applied one takes
    // precedence.
    const std::set<int> console = Marked(BM_BuiltinTable("notgrayorbrown"));

    EXPECT_EQ(Marked(BM_LookupFlat(Flat("CONS1_1"))), console);
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("CONS1_5"))), x);
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("LAVA"))), x);
    EXPECT_EQ(Marked(BM_LookupTexture("CUSTOM")), x);
    EXPECT_EQ(Marked(BM_LookupTexture("PLAIN")), x);

    // The same text is parsed for the second game: CONS1_1 now takes X, while LAVA, CUSTOM and
    // PLAIN lose their entries and have no built-in table to fall back on.
    gamemission = mission_zarn2;
    Reparse();
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("CONS1_1"))), x);
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("CONS1_5"))), x);
    // No statement names CONS1_7, so it keeps the built-in table.
    EXPECT_EQ(Marked(BM_LookupFlat(Flat("CONS1_7"))), console);
    EXPECT_EQ(BM_LookupFlat(Flat("LAVA")), no_brightmap);
    EXPECT_EQ(BM_LookupTexture("CUSTOM"), no_brightmap);
    EXPECT_EQ(BM_LookupTexture("PLAIN"), no_brightmap);
    EXPECT_EQ(Marked(BM_LookupState(7)), x);
}

TEST_F(BmapTest, LaterLumpRedefinesAndEarlierEntriesSeeTheNewMask)
{
    // The second lump's x is the same record as X, so one brightmap remains. Its mask is replaced
    // and not merged: indexes 1 and 2 are gone, even for CUSTOM, which was bound before the
    // redefinition.
    Load({"BRIGHTMAP X 1-2\nTEXTURE CUSTOM X\n", "brightmap x 200\nstate 3 X\n"});
    vis_brightmaps = 1;
    EXPECT_EQ(BM_NumParsedBrightmaps(), 1);
    EXPECT_EQ(Marked(Texture("CUSTOM")), (std::set<int>{200}));
    EXPECT_EQ(Marked(BM_LookupState(3)), (std::set<int>{200}));
}

TEST_F(BmapTest, MalformedStatementsAreSkipped)
{
    // Each broken statement is followed by others, so the test also shows that parsing picks up
    // again at a later keyword. A brightmap whose value list breaks off is dropped whole: BAD2 had
    // already read the value 1 but leaves no record.
    Load({"BRIGHTMAP GOOD 5\n"
          "BRIGHTMAP BAD TEXTURE CUSTOM GOOD\n"  // TEXTURE is consumed; the rest is ignored
          "BRIGHTMAP BAD2 1, \n"                  // missing value after a comma
          "BRIGHTMAP BAD3 1 - X\n"                // missing value after a dash
          "BRIGHTMAP 17 3\n"                      // a number for a name
          "TEXTURE PLAIN NOPE\n"                  // unknown brightmap
          "STATE 4000 GOOD STATE 3999 GOOD\n"     // only up to 3999
          "STATE 12 NOPE2\n"
          "STATE X GOOD\n"
          "SPRITE NOSUCH GOOD FLAT NOFLAT GOOD\n"
          "TEXTURE\n"});
    EXPECT_EQ(BM_NumParsedBrightmaps(), 1);
    EXPECT_EQ(BM_FindParsedBrightmap("bad"), -1);
    EXPECT_EQ(BM_NumParsedTextures(), 0);
    EXPECT_EQ(BM_NumParsedSprites(), 0);
    EXPECT_EQ(BM_NumParsedFlats(), 0);
    // The entry for state 3999; those for 4000, 12 and X are refused.
    EXPECT_EQ(BM_NumParsedStates(), 1);
    EXPECT_EQ(Texture("CUSTOM"), no_brightmap);
    // Only an unknown brightmap name is reported. State numbers out of range, unknown sprites and
    // flats, and cut-off statements pass silently, so the text must match exactly.
    EXPECT_EQ(err,
              "R_ParseBrightmaps: brightmap 'NOPE' not found\n"
              "R_ParseBrightmaps: brightmap 'NOPE2' not found\n");
}

TEST_F(BmapTest, CommentsStringsAndLongNames)
{
    const std::string long_name(70, 'L');
    // All three comment forms hide statements, and // or ; ends a number even without a blank
    // before it. An unclosed block comment runs to the end of the lump, so NO5 is never defined
    // and three records remain, numbered in order of definition.
    Load({"; BRIGHTMAP NO1 1\n"
          "// BRIGHTMAP NO2 1\n"
          "/* BRIGHTMAP NO3 1\n BRIGHTMAP NO4 1 */ BRIGHTMAP YES1 1//comment\n"
          "BRIGHTMAP \"two words\" 2;comment\n"
          "BRIGHTMAP " + long_name + " 3\n"
          "/* unclosed BRIGHTMAP NO5 1"});
    EXPECT_EQ(BM_NumParsedBrightmaps(), 3);
    EXPECT_EQ(BM_FindParsedBrightmap("yes1"), 0);
    EXPECT_EQ(BM_FindParsedBrightmap("TWO WORDS"), 1);
    // Names keep 63 characters; a longer name finds the same record.
    EXPECT_EQ(BM_FindParsedBrightmap(long_name.c_str()), 2);
    EXPECT_EQ(BM_FindParsedBrightmap(std::string(63, 'l').c_str()), 2);
}

TEST_F(BmapTest, LexerTokens)
{
    const std::string text = "word,-|\"quoted text\" 12abc 4294967297 \"unterminated";
    // The lexer keeps pointers into text and no copy, so text must outlive it.
    bm_lexer_t lexer{text.data(), text.data() + text.size(), false, {}};
    struct
    {
        int type;
        const char *text;
        int32_t number;
    } const expect[] = {
        {BM_TOKEN_STRING, "word", 0}, {BM_TOKEN_COMMA, ",", 0},   {BM_TOKEN_DASH, "-", 0},
        {BM_TOKEN_BAR, "|", 0},       {BM_TOKEN_STRING, "quoted text", 0},
        {BM_TOKEN_NUMBER, "12", 12},  {BM_TOKEN_STRING, "abc", 0},
        {BM_TOKEN_NUMBER, "4294967297", 1},  // wraps at 32 bits
        {BM_TOKEN_STRING, "unterminated", 0},   {BM_TOKEN_END, "", 0},
        {BM_TOKEN_END, "", 0},
    };
    // 12abc splits into the number 12 and the word abc. 4294967297 is 2^32 + 1, so its value wraps
    // to 1 while its text keeps all the digits. The end token is expected twice because asking
    // again at the end must keep giving it.
    for (const auto &e : expect)
    {
        bm_token_t token;
        BM_GetToken(&lexer, &token);
        EXPECT_EQ(token.type, e.type) << e.text;
        EXPECT_STREQ(token.text, e.text);
        // The zeros listed for the other token types are fillers and are not compared.
        if (e.type == BM_TOKEN_NUMBER)
        {
            EXPECT_EQ(token.number, e.number) << e.text;
        }
    }
}

TEST_F(BmapTest, JunkLumpsParseWithoutHarm)
{
    // A fixed seed makes every run parse the same junk, so a failure can be repeated.
    std::mt19937 rng(1234);
    std::vector<std::string> lumps;
    const std::string alphabet = "BRIGHTMAPTEXURSFLZN0123456789,-|\"/*; \n\t";
    for (int n = 0; n < 40; ++n)
    {
        std::string junk(static_cast<size_t>(rng() % 300), '\0');
        for (char &c : junk)
        {
            // Odd lumps are raw bytes, zeros included. Even ones draw on the characters of
            // keywords, numbers and punctuation, so they get further into the parser than random
            // bytes would.
            c = n % 2 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        }
        lumps.push_back(junk);
    }
    // Input that stops at awkward points: after a keyword, after a dash, before the brightmap
    // name, inside a string, on half a comment mark, and a lump of length zero.
    lumps.push_back("BRIGHTMAP");
    lumps.push_back("BRIGHTMAP X 1 -");
    lumps.push_back("STATE 3");
    lumps.push_back("\"");
    lumps.push_back("/");
    lumps.push_back("");
    Load(lumps);
    vis_brightmaps = 1;
    // What the junk defined does not matter. Each state must still yield a table, since callers
    // index the result without a null check.
    for (int s = 0; s < NUMSTATES; ++s)
    {
        ASSERT_NE(BM_LookupState(s), nullptr);
    }
}

// ---- Built-in tables ----

TEST_F(BmapTest, BuiltinWallTablesByGame)
{
    // With no BRGHTMPS lumps the lookups can only answer from the built-in tables.
    Load({});
    struct
    {
        const char *texture;
        gamemission_t mission;
        const char *table;  // null: no brightmap
    } const cases[] = {
        {"SW1BRCOM", mission_zarn, "redonly"},
        {"sw1brcom", mission_zarn2, "redonly"},
        {"METAL3", mission_zarn, nullptr},
        {"METAL3", mission_zarn2, "redonly"},
        {"SW2STON2", mission_zarn, "redonly"},
        {"SW2STON2", mission_zarn2, "greenonly2"},
        {"SW2STONE", mission_zarn, "greenonly1"},
        {"SW2STONE", mission_qrb, "greenonly2"},
        {"KOVAS", mission_zarn, "redonly"},
        {"KOVAS", mission_zarn2, nullptr},
        {"COMPUTE1", mission_zarn, "bluegreenbrownred"},
        {"SW2SATYR", mission_zarn, "brighttan"},
        {"SLAD2", mission_qrb, "notgrayorbrown"},
        {"SLAD2", mission_zarn2, nullptr},
        {"YELMETAL", mission_qrb, "yellowonly"},
        {"PLAIN", mission_zarn, nullptr},
    };
    for (const auto &c : cases)
    {
        // Built-in rules read gamemission at each lookup, so unlike parsed entries they need no
        // Reparse between cases.
        gamemission = c.mission;
        const uint8_t *expect = c.table != nullptr ? BM_BuiltinTable(c.table) : no_brightmap;
        ASSERT_NE(expect, nullptr) << c.table;
        EXPECT_EQ(BM_LookupTexture(c.texture), expect) << c.texture << " in mission " << c.mission;
    }

    // Textures get their table while they are built.
    gamemission = mission_zarn;
    Reparse();
    EXPECT_EQ(Texture("SW1BRCOM"), BM_BuiltinTable("redonly"));
}

TEST_F(BmapTest, BuiltinMasks)
{
    // Spells the masks out by index, because the other tests compare table addresses and would not
    // notice a changed mask.
    struct
    {
        const char *table;
        std::set<int> marked;
    } const cases[] = {
        {"redonly", Spans({{40, 40}, {45, 47}, {173, 191}})},
        {"yellowonly", Spans({{4, 4}, {160, 167}, {224, 231}, {249, 249}})},
        {"candle", Spans({{248, 249}})},
        {"notgray", Spans({{4, 4}, {9, 79}, {112, 255}})},
        {"fullbright", Spans({{0, 255}})},
        {"nobrightmap", {}},
    };
    for (const auto &c : cases)
    {
        ASSERT_NE(BM_BuiltinTable(c.table), nullptr) << c.table;
        EXPECT_EQ(Marked(BM_BuiltinTable(c.table)), c.marked) << c.table;
    }
    EXPECT_EQ(BM_BuiltinTable("nosuch"), nullptr);
}

TEST_F(BmapTest, BuiltinSpriteStateAndFlatRules)
{
    Load({});
    // Light sources are fully bright while the setting is off and switch to a selective mask when
    // it is on. The other sprites listed have no brightmap until it is on, and SPR_TROO has none
    // either way.
    struct
    {
        int sprite;
        const char *off;  // with the setting off
        const char *on;
    } const sprites[] = {
        {SPR_CAND, "fullbright", "candle"},
        {SPR_FCAN, "fullbright", "yellowonly"},
        {SPR_BAR1, "nobrightmap", "greenonly3"},
        {SPR_TLMP, "fullbright", "light_sources"},
        {SPR_POL3, "nobrightmap", "fullbright"},
        {SPR_PLAS, "nobrightmap", "redonly"},
        {SPR_TROO, "nobrightmap", "nobrightmap"},
    };
    for (const auto &s : sprites)
    {
        vis_brightmaps = 0;
        EXPECT_EQ(BM_LookupSprite(s.sprite), BM_BuiltinTable(s.off)) << sprnames[s.sprite];
        vis_brightmaps = 1;
        EXPECT_EQ(BM_LookupSprite(s.sprite), BM_BuiltinTable(s.on)) << sprnames[s.sprite];
    }

    vis_brightmaps = 1;
    // The first and last state of the glowing run; 83 and 88 below lie just outside it.
    for (int state : {84, 87})
    {
        EXPECT_EQ(BM_LookupState(state), BM_BuiltinTable("redonly")) << state;
    }
    EXPECT_EQ(BM_LookupState(83), no_brightmap);
    EXPECT_EQ(BM_LookupState(88), no_brightmap);
    for (const char *flat : {"CONS1_1", "CONS1_5", "CONS1_7"})
    {
        EXPECT_EQ(BM_LookupFlat(Flat(flat)), BM_BuiltinTable("notgrayorbrown")) << flat;
    }
    EXPECT_EQ(BM_LookupFlat(Flat("LAVA")), no_brightmap);
    vis_brightmaps = 0;
    EXPECT_EQ(BM_LookupFlat(Flat("CONS1_1")), no_brightmap);
    EXPECT_EQ(BM_LookupState(84), no_brightmap);

    // Data without the console flats: no message, and no flat glows.
    W_Shutdown();
    // Load writes bmaps.wad a second time in this test, so the old WAD and the data built from it
    // have to be released first.
    R_ShutdownData();
    Load({}, false);
    EXPECT_TRUE(err.empty()) << err;
    vis_brightmaps = 1;
    for (int flat = 0; flat < numflats; ++flat)
    {
        EXPECT_EQ(BM_LookupFlat(flat), no_brightmap) << flat;
    }
}

// ---- Drawn view ----

class BmapViewTest : public BmapTest
{
  protected:
    // Draws a real view without starting a game, so the globals a running game would set are
    // filled in by hand. The order matters: data before sprites and light tables, then the level,
    // then the screen, and the view size last.
    void SetUp() override
    {
        // Must come first: it sets up the zone and clears old data, and it switches brightmaps
        // off.
        BmapTest::SetUp();
        singletics = 1;
        vid_uncapped_fps = 0;
        automapactive = 0;
        xom_spectating = 0;
        vid_fov = 90;
        dp_screen_size = 11;
        gp_flip_levels = 0;
        dp_level_brightness = 0;
        gametic = 10;
        leveltime = realleveltime = oldleveltime = 10;
        mouse_look = 0;
        Load({});
        ::testing::internal::CaptureStderr();
        R_InitSprites();
        ::testing::internal::GetCapturedStderr();
        R_InitLightTables();
        skyflatnum = R_FlatNumForName("F_SKY1");
        skytexture = -1;

        // One dark room of 4 x 4 cells: striped walls, a console floor.
        level.Room(0, 0, 4, 4, 0, 128);
        level.Install();
        // Light level 0 makes the sector's own light row differ from the full-bright colours,
        // which the pixel counts depend on.
        level.sector(0)->light_level = 0;
        level.sector(0)->floor_pic = static_cast<int16_t>(Flat("CONS1_1"));
        // FLOOR is index 33 throughout and has no brightmap, so the ceiling adds nothing to the
        // indexes that are counted.
        level.sector(0)->ceiling_pic = static_cast<int16_t>(Flat("FLOOR"));
        const int16_t wall = static_cast<int16_t>(R_TextureNumForName("SW1BRCOM"));
        for (int i = 0; i < level.num_lines(); ++i)
        {
            sides[level.line(i)->side_num[0]].mid_texture = wall;
        }
        P_SegLengths(false);

        // A candle in the middle of the room.
        candle = mobj_t{};
        candle.x = level.X(2.0);
        candle.y = level.Y(2.0);
        candle.sprite = SPR_CAND;
        candle.subsector = R_PointInSubsector(candle.x, candle.y);
        candle.interp_state = -1;
        // The candle is hooked into the sector by hand because the renderer finds sprites through
        // the sector's thing list. The cleared mobj has a null next link, so the list ends there.
        level.sector(0)->thing_list = &candle;

        mo = mobj_t{};
        // The viewer stands at half a cell, facing along +x with the same y as the candle, which
        // is therefore straight ahead at 1.5 cells.
        mo.x = level.X(0.5);
        mo.y = level.Y(2.0);
        mo.angle = 0;
        players[0] = player_t{};
        players[0].mobj = &mo;
        players[0].view_z = 41 * FRACUNIT;
        consoleplayer = 0;

        vid_resolution = 1;
        vid_widescreen = 0;
        vid_aspect_ratio_correct = 1;
        NONWIDEWIDTH = 320;
        SCREENHEIGHT = 200;
        SCREENWIDTH = I_ScreenWidthFor(0, 0);
        SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
        WIDESCREENDELTA = 0;
        V_Init();
        // Sized once SCREENAREA is known. I_VideoBuffer and dest_screen point into this vector, so
        // it must not be resized afterwards.
        frame.assign(static_cast<size_t>(SCREENAREA), 0);
        I_VideoBuffer = frame.data();
        dest_screen = I_VideoBuffer;
        // Only records the wanted size; the next call applies it and works out the view tables for
        // the screen size set above.
        R_SetViewSize(11, 0);
        R_ExecuteSetViewSize();
    }

    void TearDown() override
    {
        if (background_buffer != nullptr)
        {
            Z_Free(background_buffer);
            background_buffer = nullptr;
        }
        // The frame vector goes away with the fixture, so the globals must not keep pointing into
        // it.
        I_VideoBuffer = nullptr;
        dest_screen = nullptr;
        R_ShutdownSegs();
        R_SetDrawFuncs(0);
        singletics = 0;
        // The base class goes last, because it releases the WAD and texture data that the view
        // set-up was built on.
        BmapTest::TearDown();
    }

    // Pixels of the view in the full-bright colour of index i.
    int CountFullBright(uint8_t i) const
    {
        // Works by colour, not by index: a pixel of another index would be counted too if its
        // final colour were the same.
        int count = 0;
        for (pixel_t p : frame)
        {
            count += p == colormaps[i];
        }
        return count;
    }

    // The brightmap the candle was projected with in the last frame.
    const uint8_t *CandleBrightmap() const
    {
        for (int i = 0; i < num_vissprite; ++i)
        {
            if (vissprites[i].thing == &candle)
            {
                return vissprites[i].brightmap;
            }
        }
        // Records a failure without stopping the test; the null returned then also fails the
        // caller's comparison with a built-in table.
        ADD_FAILURE() << "the candle was not projected";
        return nullptr;
    }

    GridLevel level{4, 4, 64};
    mobj_t mo;
    mobj_t candle;
    std::vector<pixel_t> frame;
};

TEST_F(BmapViewTest, BrightTexelsIgnoreSectorLightOthersDoNot)
{
    // The dark room's light row does not hold the full-bright colours.
    ASSERT_NE(colormaps[kBright], scalelight[0][0][kBright]);
    // Checks the premise of the test. If the dark row held the full-bright colours, lit and unlit
    // pixels could not be told apart and the counts below would mean nothing.
    ASSERT_NE(colormaps[kPlain], scalelight[0][0][kPlain]);

    ASSERT_NE(colormaps[kFloorBright], scalelight[0][0][kFloorBright]);

    vis_brightmaps = 0;
    R_RenderPlayerView(&players[0]);
    EXPECT_EQ(CountFullBright(kBright), 0);
    EXPECT_EQ(CountFullBright(kPlain), 0);
    EXPECT_EQ(CountFullBright(kFloorBright), 0);
    // Light-source sprites glow whole while the setting is off.
    EXPECT_EQ(CandleBrightmap(), BM_BuiltinTable("fullbright"));

    vis_brightmaps = 1;
    R_RenderPlayerView(&players[0]);
    // The wall's bright stripes glow; its plain stripes stay dark; the
    // console floor glows.
    EXPECT_GT(CountFullBright(kBright), 1000);
    EXPECT_EQ(CountFullBright(kPlain), 0);
    EXPECT_GT(CountFullBright(kFloorBright), 1000);
    EXPECT_EQ(CandleBrightmap(), BM_BuiltinTable("candle"));
    EXPECT_GT(CountFullBright(kCandle), 0);
}

}  // namespace
