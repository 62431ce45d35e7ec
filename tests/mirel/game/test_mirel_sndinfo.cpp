// The sound table and SNDINFO: the table's fixed rows, tags and their
// lumps (exact letter case, '?', the 8-character cut, aliases, later
// entries winning), "$MAP" songs, the commands that are skipped, and the
// reader's errors.

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "mirel_fixture.h"
#include "p_mapinfo.h"
#include "s_sound.h"
#include "sounds.h"
#include "test_args.h"
#include "wad_writer.h"

namespace
{

class SndInfo : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        for (sfxinfo_t &sfx : S_sfx)
        {
            sfx.name[0] = '\0';
        }
        for (mapinfo_t &info : MapInfo)
        {
            strcpy(info.songLump, "DEFSONG");
        }
        MapCount = MAX_MAPS - 1;
    }

    // Reads text as the SNDINFO lump of a fresh lump directory.
    void Read(const std::string &text)
    {
        WadWriter wad(true);
        wad.Add("SNDINFO", text);
        LoadMirelWad(wad, dir.file("sndinfo.wad"));
        S_InitScript();
    }

    static std::string Lump(int sound)
    {
        return S_sfx[sound].name;
    }

    TempDir dir;
};

TEST(SoundTable, RowsKeepTheirNumbersPrioritiesAndPitchFlags)
{
    EXPECT_EQ(NUMSFX, 245);
    EXPECT_STREQ(S_sfx[0].tagname, "");
    struct row_t
    {
        int row;
        const char *tag;
        int priority;
        int pitch;
    };
    const row_t rows[] = {
        {sfx_PlayerFighterNormalDeath, "PlayerFighterNormalDeath", 256, 1},
        {13, "PlayerMageNormalDeath", 256, 0},
        {sfx_PlayerLand, "PlayerLand", 32, 1},
        {33, "PlayerMageFailedUse", 256, 0},
        {sfx_DoorOpen, "DoorOpen", 36, 1},
        {sfx_PickupWeapon, "PickupWeapon", 36, 0},
        {103, "Wind", 1, 1},
        {205, "BellRing", 32, 0},
        {229, "KoraxVoiceGreetings", 512, 1},
        {244, "MysticIncant", 32, 1},
    };
    for (const row_t &r : rows)
    {
        EXPECT_STREQ(S_sfx[r.row].tagname, r.tag) << r.row;
        EXPECT_EQ(S_sfx[r.row].priority, r.priority) << r.tag;
        EXPECT_EQ(S_sfx[r.row].pitch, r.pitch) << r.tag;
        EXPECT_EQ(S_sfx[r.row].usefulness, -1) << r.tag;
    }
    int unpitched = 0;
    for (const sfxinfo_t &sfx : S_sfx)
    {
        unpitched += sfx.pitch == 0;
    }
    EXPECT_EQ(unpitched, 1 + 14);  // row 0 and the fourteen listed rows
}

TEST_F(SndInfo, TagsNameTheirLumps)
{
    Read("; comment\n"
         "PlayerLand   LAND\n"
         "playerland   dslnd\n"         // wrong case: no tag, its lump name is consumed
         "DoorOpen     DOOROPN\n"
         "DoorCreak    DOOROPN\n"       // two tags share a lump
         "Wind         ?\n"
         "Teleport     ?other\n"
         "Switch1      ABCDEFGHIJKL\n"  // cut to 8 characters
         "StoneMove    FIRST\n"
         "StoneMove    SECOND\n"        // the later entry wins
         "\"\"         EMPTYTAG\n");    // the empty tag is never row 0
    EXPECT_EQ(Lump(sfx_PlayerLand), "LAND");
    EXPECT_EQ(Lump(sfx_DoorOpen), "DOOROPN");
    EXPECT_EQ(Lump(sfx_DoorCreak), "DOOROPN");
    EXPECT_EQ(Lump(sfx_Wind), "default");
    EXPECT_EQ(Lump(sfx_Teleport), "default");
    EXPECT_EQ(Lump(sfx_Switch1), "ABCDEFGH");
    EXPECT_EQ(Lump(sfx_StoneMove), "SECOND");
    // Every row not named uses the placeholder.
    for (int i = 0; i < NUMSFX; ++i)
    {
        EXPECT_NE(S_sfx[i].name[0], '\0') << i;
    }
    EXPECT_EQ(Lump(0), "default");
    EXPECT_EQ(Lump(sfx_MysticIncant), "default");
}

TEST_F(SndInfo, MapCommandsNameSongs)
{
    Read("$MAP 1 abcdefghijkl\n"   // 9 characters kept
         "$map 2 hub\n"            // commands in any letter case
         "$MAP 98 last\n"
         "$MAP 99 beyond\n"        // beyond MapCount: ignored
         "$MAP 0 zero\n"
         "$MAP 0x3 third\n");
    EXPECT_STREQ(MapInfo[1].songLump, "abcdefghi");
    EXPECT_STREQ(MapInfo[2].songLump, "hub");
    EXPECT_STREQ(MapInfo[98].songLump, "last");
    EXPECT_STREQ(MapInfo[3].songLump, "third");
    EXPECT_STREQ(MapInfo[0].songLump, "DEFSONG");
    EXPECT_STREQ(MapInfo[4].songLump, "DEFSONG");
}

TEST_F(SndInfo, OtherCommandsAreSkipped)
{
    Read("$ARCHIVEPATH \"/sounds\"\n"
         "$REGISTERED DoorOpen KNOCK\n"  // stands alone; what follows is an entry
         "$archivepath x PlayerLand LAND\n");
    EXPECT_EQ(Lump(sfx_DoorOpen), "KNOCK");
    EXPECT_EQ(Lump(sfx_PlayerLand), "LAND");
}

TEST_F(SndInfo, ErrorsAreFatal)
{
    struct case_t
    {
        const char *text;
        const char *message;
    };
    const case_t cases[] = {
        {"$MAP", "Script error, \"sndinfo\" line 1: Missing integer."},
        {"DoorOpen X\n$MAP song 1", "SC_GetNumber: Bad numeric constant \"song\". Script sndinfo, Line 2"},
        {"$MAP 1", "Script error, \"sndinfo\" line 1: Missing string."},
        {"DoorOpen", "Script error, \"sndinfo\" line 1: Missing string."},
        {"NoSuchTag", "Script error, \"sndinfo\" line 1: Missing string."},
        {"$ARCHIVEPATH", "Script error, \"sndinfo\" line 1: Missing string."},
    };
    for (const case_t &c : cases)
    {
        EXPECT_EXIT(Read(c.text), ::testing::ExitedWithCode(255), Literal(c.message)) << c.text;
    }

    WadWriter none(true);
    none.Add("OTHER", "x");
    LoadMirelWad(none, dir.file("none.wad"));
    EXPECT_EXIT(S_InitScript(), ::testing::ExitedWithCode(255),
                Literal("W_GetNumForName: sndinfo not found!"));
}

}  // namespace
