// Coloured sector lighting: COLLIGHT lumps in WAD files give sectors colour
// banks (entry lines, blocks with their headers, game and file conditions),
// banks hold tinted copies of the light tables, and the renderer's rows are
// exchanged for a bank's rows only when they are whole rows of the tables.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_iwad.h"
#include "i_video.h"
#include "m_argv.h"
#include "process.h"
#include "r_collight.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

constexpr int NUM_SECTORS = 20;

pixel_t Rgb(int r, int g, int b)
{
    return 0xFF000000u | (static_cast<pixel_t>(r) << 16) | (static_cast<pixel_t>(g) << 8) |
           static_cast<pixel_t>(b);
}

class CollightTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        static bool zone_ready = false;
        static char *args[] = {const_cast<char *>("test"), const_cast<char *>("-nogui"), nullptr};
        myargc = 2;
        myargv = args;
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        W_Shutdown();
        gamemission = mission_zarn;
        video_mirel_engine = 0;
        // Two light levels and the invulnerability row.
        tables.resize(3 * 256);
        for (int row = 0; row < 3; ++row)
        {
            for (int j = 0; j < 256; ++j)
            {
                tables[row * 256 + j] = Rgb(j, 255 - j, 100 * row);
            }
        }
        colormaps = tables.data();
        NUMCOLORMAPS = 2;
        R_ColLight_ResetBanks();
    }

    void TearDown() override
    {
        R_ColLight_ResetBanks();
        W_Shutdown();
        colormaps = nullptr;
        NUMCOLORMAPS = 0;
        gamemission = mission_none;
        video_mirel_engine = 0;
    }

    // Adds a WAD file of these lumps; the first one added is the IWAD.
    void AddWad(const std::string &name, const std::vector<WadWriter::lump_t> &lumps)
    {
        WadWriter wad(lumpinfo == nullptr || numlumps == 0);
        for (const WadWriter::lump_t &lump : lumps)
        {
            wad.Add(lump.name, lump.data);
        }
        ASSERT_NE(W_AddFile(wad.Write(dir.file(name)).c_str()), nullptr);
    }

    // Loads the level and returns each sector's colour (0xFFFFFF: bank 0).
    std::vector<uint32_t> Load(const char *marker)
    {
        banks.assign(NUM_SECTORS, 0xBEEF);
        R_ColLight_ResetBanks();
        R_ColLight_LoadMapLUT(marker, banks.data(), NUM_SECTORS, sizeof(uint16_t));
        std::vector<uint32_t> colours;
        for (uint16_t bank : banks)
        {
            EXPECT_LT(bank, collight_num_banks);
            colours.push_back(bank < collight_num_banks ? static_cast<uint32_t>(collight_banks[bank].colour)
                                                        : 0);
        }
        return colours;
    }

    // A one-file game whose IWAD holds MAP01, E1M1 and this COLLIGHT text.
    std::vector<uint32_t> LoadText(const std::string &text, const char *marker = "MAP01")
    {
        W_Shutdown();
        AddWad("base.wad", {{"MAP01", ""}, {"E1M1", ""}, {"COLLIGHT", text}});
        return Load(marker);
    }

    TempDir dir;
    std::vector<pixel_t> tables;
    std::vector<uint16_t> banks;
};

constexpr uint32_t WHITE = 0xFFFFFF;

TEST_F(CollightTest, EntryLinesTintSectorsOnMatchingMapsAndGames)
{
    struct Case
    {
        const char *text;
        const char *marker;
        gamemission_t mission;
        int mirel;  // video_mirel_engine
        int sector;
        uint32_t colour;
    };
    const Case cases[] = {
        {"12 #FF8000", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"12 #FF8000", "E1M1", mission_zarn2, 0, 12, 0xFF8000},
        {"MAP01, 12, FF8000", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"MAP01, 12, FF8000", "E1M1", mission_zarn, 0, 12, WHITE},
        {"map01 12 ff8000", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"ZARN2 MAP01 12 0xff8000", "MAP01", mission_zarn2, 0, 12, 0xFF8000},
        {"ZARN2 MAP01 12 0xff8000", "MAP01", mission_zolt, 0, 12, 0xFF8000},
        {"ZARN2 MAP01 12 0xff8000", "MAP01", mission_zarn, 0, 12, WHITE},
        {"zarn * 3 0X102030", "E1M1", mission_frux, 0, 3, 0x102030},
        {"GRLN MAP01 3 102030", "MAP01", mission_gravelon, 0, 3, 0x102030},
        {"QRB MAP01 3 102030", "MAP01", mission_gravelon, 0, 3, WHITE},
        {"VELMOOR MAP01 3 102030", "MAP01", mission_velmoor, 0, 3, WHITE},
        {"MIREL MAP01 3 102030", "MAP01", mission_zarn, 0, 3, WHITE},
        {"MRN MAP01 3 102030", "MAP01", mission_mirel, 1, 3, 0x102030},
        {"ZARN MAP01 3 102030", "MAP01", mission_mirel, 1, 3, WHITE},
        {"* * 4 123456", "MAP01", mission_qrb, 0, 4, 0x123456},
        // A fourth token and beyond are ignored when the first is no game.
        {"MAP01 6 112233 extra words", "MAP01", mission_zarn, 0, 6, 0x112233},
        // Comments, a byte-order mark, carriage returns.
        {"12 #FF8000 ; warm", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"12 FF8000 // warm", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"12,#FF8000,# note", "MAP01", mission_zarn, 0, 12, 0xFF8000},
        {"\xEF\xBB\xBF  3 00FF00\r", "MAP01", mission_zarn, 0, 3, 0x00FF00},
        {"12 # FF8000", "MAP01", mission_zarn, 0, 12, WHITE},
        {"12 #FF800", "MAP01", mission_zarn, 0, 12, WHITE},
        // Bad sectors and colours.
        {"20 FF0000", "MAP01", mission_zarn, 0, 19, WHITE},
        {"-1 FF0000", "MAP01", mission_zarn, 0, 1, WHITE},
        {"1x FF0000", "MAP01", mission_zarn, 0, 1, WHITE},
        {"99999999999999999999 FF0000", "MAP01", mission_zarn, 0, 9, WHITE},
        {"5 GG0000", "MAP01", mission_zarn, 0, 5, WHITE},
        {"5 FF00001", "MAP01", mission_zarn, 0, 5, WHITE},
        {"5 0xFF00", "MAP01", mission_zarn, 0, 5, WHITE},
        // White returns a sector to bank 0.
        {"12 #FF8000\n12 #ffffff", "MAP01", mission_zarn, 0, 12, WHITE},
        {"12 #FF8000\n12 #00FF00", "MAP01", mission_zarn, 0, 12, 0x00FF00},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(testing::Message() << '"' << c.text << "\" on " << c.marker);
        gamemission = c.mission;
        video_mirel_engine = c.mirel;
        const std::vector<uint32_t> colours = LoadText(c.text, c.marker);
        EXPECT_EQ(colours[c.sector], c.colour);
        // Nothing else is tinted.
        for (int s = 0; s < NUM_SECTORS; ++s)
        {
            if (s != c.sector)
            {
                ASSERT_EQ(colours[s], WHITE) << s;
            }
        }
    }
}

TEST_F(CollightTest, BlocksResetTheLevelAndTakeListsAndRanges)
{
    const std::string text = "15 FF0000\n"
                             "MAP01 {\n"
                             "1-5, 9 #4060FF\n"
                             "  7 - 6 ,8 ABCDEF  \n"
                             "18-99 00FF00\n"
                             "30-40, 3 4, x, 11y 010203\n"
                             "}\n"
                             "MAP02 {\n"
                             "ALL 808080\n"
                             "}\n";
    std::vector<uint32_t> colours = LoadText(text);
    std::vector<uint32_t> expected(NUM_SECTORS, WHITE);
    for (int s : {1, 2, 3, 4, 5, 9})
    {
        expected[s] = 0x4060FF;
    }
    for (int s : {6, 7, 8})
    {
        expected[s] = 0xABCDEF;
    }
    expected[18] = expected[19] = 0x00FF00;
    // Sector 15 was reset when the applying block opened; the MAP02 block
    // was skipped.
    EXPECT_EQ(colours, expected);

    // "{" on the next line; ALL; a later line replaces an earlier one.
    colours = LoadText("MAP01\n\n{\nALL 808080\n5-1 #00FF00\n}\n");
    for (int s = 0; s < NUM_SECTORS; ++s)
    {
        EXPECT_EQ(colours[s], s >= 1 && s <= 5 ? 0x00FF00u : 0x808080u) << s;
    }

    // A header without "{" after it is an entry line: ignored as one token,
    // applied when it is a whole entry.
    colours = LoadText("MAP03\n4 FF0000\nMAP01,7,00FF00");
    EXPECT_EQ(colours[4], 0xFF0000u);
    EXPECT_EQ(colours[7], 0x00FF00u);

    // Game tokens in headers; a block line is not an entry line.
    gamemission = mission_zarn;
    colours = LoadText("ZARN2 MAP01 {\nALL 808080\n}\nZARN * {\n2 112233\n}\n");
    EXPECT_EQ(colours[0], WHITE);
    EXPECT_EQ(colours[2], 0x112233u);
}

TEST_F(CollightTest, HeadersTellTheFileTheMapComesFrom)
{
    struct Case
    {
        const char *header;
        bool from_iwad_applies;  // MAP01 only in the IWAD
        bool from_pwad_applies;  // MAP01 replaced by mywad.wad
    };
    const Case cases[] = {
        {"IWAD MAP01", true, false},
        {"PWAD MAP01", false, true},
        {"PWAD mywad.wad MAP01", false, true},
        {"PWAD MYWAD.WAD MAP01", false, true},
        {"PWAD other.wad MAP01", false, false},
        {"ZARN PWAD mywad.wad MAP01", false, true},
        {"ZARN2 PWAD mywad.wad MAP01", false, false},
        {"ZARN IWAD MAP01", true, false},
        {"ZARN PWAD mywad.wad MAP01 extra", false, true},
        // Not a header: its body lines are entry lines for every map.
        {"PWAD mywad.wad MAP01 extra", true, true},
    };
    for (const Case &c : cases)
    {
        SCOPED_TRACE(c.header);
        const std::string text = std::string(c.header) + " {\n3 445566\n}\n";
        for (bool pwad : {false, true})
        {
            W_Shutdown();
            AddWad("base.wad", {{"MAP01", ""}, {"COLLIGHT", text}});
            if (pwad)
            {
                AddWad("mywad.wad", {{"MAP01", ""}});
            }
            const bool applies = pwad ? c.from_pwad_applies : c.from_iwad_applies;
            EXPECT_EQ(Load("MAP01")[3], applies ? 0x445566u : WHITE) << (pwad ? "pwad" : "iwad");
        }
    }
}

TEST_F(CollightTest, BanksAreSharedTintedAndAppliedToWholeRows)
{
    // Every lump counts, in directory order; equal colours share a bank.
    AddWad("base.wad", {{"MAP01", ""}, {"COLLIGHT", "1 FF8040\n2 FF8040\n3 00FF00"}});
    AddWad("more.wad", {{"collight", "3 FF8040"}, {"COLLIGHT", ""}});
    const std::vector<uint32_t> colours = Load("MAP01");
    EXPECT_EQ(colours[3], 0xFF8040u);
    ASSERT_EQ(collight_num_banks, 3);
    EXPECT_EQ(banks[1], banks[2]);
    EXPECT_EQ(banks[1], banks[3]);

    // Each light-table entry times the colour, rounded: (c x C + 127) / 255.
    const collight_bank_t &bank = collight_banks[banks[1]];
    ASSERT_EQ(bank.row_count, 2);
    ASSERT_NE(bank.rows, nullptr);
    EXPECT_EQ(bank.rows[1], bank.tables + 256);
    EXPECT_EQ(bank.tables[0 * 256 + 200], Rgb((200 * 255 + 127) / 255, (55 * 128 + 127) / 255, 0));
    EXPECT_EQ(bank.tables[1 * 256 + 10], Rgb(10, (245 * 128 + 127) / 255, (100 * 64 + 127) / 255));

    const int b = banks[1];
    pixel_t *row1 = colormaps + 256;
    EXPECT_EQ(R_ColLight_Apply(b, colormaps), bank.rows[0]);
    EXPECT_EQ(R_ColLight_Apply(b, row1), bank.rows[1]);
    // Untouched: bank 0, unknown banks, a row inside a row, the
    // invulnerability row, no row, a row that is not one of the tables'.
    pixel_t elsewhere[256];
    EXPECT_EQ(R_ColLight_Apply(0, row1), row1);
    EXPECT_EQ(R_ColLight_Apply(3, row1), row1);
    EXPECT_EQ(R_ColLight_Apply(-1, row1), row1);
    EXPECT_EQ(R_ColLight_Apply(b, row1 + 5), row1 + 5);
    EXPECT_EQ(R_ColLight_Apply(b, colormaps + 512), colormaps + 512);
    EXPECT_EQ(R_ColLight_Apply(b, static_cast<pixel_t *>(nullptr)), nullptr);
    EXPECT_EQ(R_ColLight_Apply(b, elsewhere), elsewhere);

    // New light tables: the banks follow; no tables: the banks are emptied.
    tables[256 + 10] = Rgb(255, 255, 255);
    R_ColLight_RebuildBanks();
    EXPECT_EQ(collight_banks[b].tables[256 + 10], Rgb(255, 128, 64));
    colormaps = nullptr;
    R_ColLight_RebuildBanks();
    EXPECT_EQ(collight_banks[b].tables, nullptr);
    EXPECT_EQ(collight_banks[b].row_count, 0);
    EXPECT_EQ(R_ColLight_Apply(b, row1), row1);

    // A new level starts with bank 0 only.
    R_ColLight_ResetBanks();
    EXPECT_EQ(collight_num_banks, 1);
    EXPECT_EQ(collight_banks[0].colour, 0xFFFFFF);
}

TEST_F(CollightTest, LevelsWithoutColourGetNoTables)
{
    AddWad("base.wad", {{"MAP01", ""}});
    EXPECT_EQ(Load("MAP01"), std::vector<uint32_t>(NUM_SECTORS, WHITE));
    EXPECT_EQ(collight_num_banks, 1);
    EXPECT_EQ(collight_banks[0].tables, nullptr);

    // An empty marker name assigns nothing from the lumps.
    W_Shutdown();
    AddWad("base.wad", {{"MAP01", ""}, {"COLLIGHT", "3 FF0000"}});
    EXPECT_EQ(Load(""), std::vector<uint32_t>(NUM_SECTORS, WHITE));

    // The bank field is reached through the record stride; the other fields
    // of a record stay as they are.
    struct record_t
    {
        int32_t before;
        uint16_t color_bank;
        int16_t after;
    };
    std::vector<record_t> sectors(4, record_t{-7, 99, -9});
    R_ColLight_LoadMapLUT("MAP01", &sectors[0].color_bank, 4, sizeof(record_t));
    EXPECT_EQ(sectors[3].color_bank, 1);
    EXPECT_EQ(sectors[2].color_bank, 0);
    for (const record_t &s : sectors)
    {
        EXPECT_EQ(s.before, -7);
        EXPECT_EQ(s.after, -9);
    }
}

TEST_F(CollightTest, MalformedTextIsIgnoredSilently)
{
    std::string garbage = "{\n}\n}}}\n,,,,\n# \n#123456789\nPWAD\nIWAD\n- FF0000\nALL FF0000\n"
                          "MAP01 {\n3-FF0000\n3- 00FF00\n,3 AABBCC\n-3 AABBCC\n3-4-5 AABBCC\n";
    garbage += std::string("2 ") + '\0' + "FF0000\n";
    garbage += std::string(5000, 'x') + "\n9 " + std::string(3000, ',') + " 0A0B0C\n";
    garbage += "MAP01\n";  // a block left open at the end
    testing::internal::CaptureStderr();
    const std::vector<uint32_t> colours = LoadText(garbage);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    for (int s = 0; s < NUM_SECTORS; ++s)
    {
        EXPECT_EQ(colours[s], s == 3 ? 0xAABBCCu : (s == 9 ? 0x0A0B0Cu : WHITE)) << s;
    }
}

TEST_F(CollightTest, BankCountIsCapped)
{
    // 300 sectors of 300 colours: banks stop at the limit with one warning;
    // the sectors past it stay untinted.
    std::string text;
    for (int s = 0; s < 300; ++s)
    {
        char line[32];
        snprintf(line, sizeof(line), "%d %06X\n", s, 0x010000 + s);
        text += line;
    }
    AddWad("base.wad", {{"MAP01", ""}, {"COLLIGHT", text}});
    std::vector<uint16_t> many(300, 0);
    testing::internal::CaptureStderr();
    R_ColLight_LoadMapLUT("MAP01", many.data(), 300, sizeof(uint16_t));
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(collight_num_banks, COLLIGHT_MAX_BANKS);
    EXPECT_EQ(many[COLLIGHT_MAX_BANKS - 2], COLLIGHT_MAX_BANKS - 1);
    EXPECT_EQ(many[COLLIGHT_MAX_BANKS - 1], 0);
    EXPECT_EQ(many[299], 0);
    EXPECT_NE(err.find("R_ColLight_LoadMapLUT: more than 255 light colours"), std::string::npos);
    EXPECT_EQ(err.find("R_ColLight", 1), std::string::npos);
}

}  // namespace
