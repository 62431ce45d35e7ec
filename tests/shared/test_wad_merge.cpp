// Merging add-on flats and sprite frames into the main sections, the two
// NWT-style modes, and the '~' reload mark on merged files.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "test_args.h"
#include "m_argv.h"
#include "m_misc.h"
#include "process.h"
#include "w_merge.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"


class MergeTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        static bool zone_ready = false;
        SetArgs({"test", "-nogui"});
        if (!zone_ready)
        {
            Z_Init();
            zone_ready = true;
        }
        W_Shutdown();
    }

    void TearDown() override { W_Shutdown(); }

    // Adds a main file whose lumps are "name" or "name=data"; markers and
    // the lumps without data get empty or name-as-data bytes.
    std::string Write(const std::string &file, const std::vector<std::string> &lumps,
                      bool iwad = false)
    {
        WadWriter wad(iwad);
        for (const std::string &entry : lumps)
        {
            size_t eq = entry.find('=');
            if (eq == std::string::npos)
            {
                bool marker = entry.find("_START") != std::string::npos ||
                              entry.find("_END") != std::string::npos;
                wad.Add(entry, marker ? "" : entry);
            }
            else
            {
                wad.Add(entry.substr(0, eq), entry.substr(eq + 1));
            }
        }
        return wad.Write(dir.file(file));
    }

    TempDir dir;
};

// The directory as "NAME" or "NAME@file" for lumps outside the main file.
static std::vector<std::string> Directory()
{
    std::vector<std::string> out;
    wad_file_t *main_file = numlumps > 0 ? lumpinfo[0]->wad_file : nullptr;
    for (lumpindex_t i = 0; i < numlumps; ++i)
    {
        std::string name(lumpinfo[i]->name, strnlen(lumpinfo[i]->name, 8));
        if (lumpinfo[i]->wad_file != main_file)
        {
            name += '@';
            name += M_BaseName(lumpinfo[i]->wad_file->path);
        }
        out.push_back(name);
    }
    return out;
}

static std::string ReadLump(lumpindex_t lump)
{
    std::string data(static_cast<size_t>(W_LumpLength(lump)), '\0');
    W_ReadLump(lump, data.data());
    return data;
}

using Names = std::vector<std::string>;

TEST_F(MergeTest, AddOnSpritesReplaceTheFramesTheyRedefine)
{
    W_AddFile(Write("main.wad",
                    {"PLAYPAL", "S_START", "TROOA1", "TROOA2A8", "TROOA5", "TROOB0", "TROOC1",
                     "TROOA2C8", "S_END", "F_START", "F_END"},
                    true)
                  .c_str());
    W_MergeFile(Write("add.wad", {"S_START", "TROOA1", "TROOA2A8", "S_END"}).c_str());
    EXPECT_EQ(Directory(), (Names{"PLAYPAL", "S_START", "TROOA5", "TROOB0", "TROOC1", "TROOA2C8",
                                  "TROOA1@add.wad", "TROOA2A8@add.wad", "S_END", "F_START",
                                  "F_END"}));
    EXPECT_EQ(lumphash, nullptr);

    // Rotation 0 takes all eight directions of frame A: the main lumps that
    // only served frame A go; TROOA2C8 still serves frame C direction 8.
    W_MergeFile(Write("all.wad", {"SS_START", "TROOA0", "SS_END", "OTHER"}).c_str());
    EXPECT_EQ(Directory(), (Names{"PLAYPAL", "S_START", "TROOB0", "TROOC1", "TROOA2C8",
                                  "TROOA0@all.wad", "S_END", "F_START", "F_END",
                                  "OTHER@all.wad"}));
}

TEST_F(MergeTest, AddOnFlatsMoveToTheEndOfTheFlatSection)
{
    const Names main_lumps = {"S_START", "S_END", "F_START", "FLAT1=main1", "FLAT2", "F_END",
                              "AFTER"};
    for (const char *start : {"F_START", "FF_START"})
    {
        SCOPED_TRACE(start);
        W_Shutdown();
        W_AddFile(Write("main.wad", main_lumps, true).c_str());
        std::string end = std::string(start) == "F_START" ? "F_END" : "FF_END";
        W_MergeFile(
            Write("add.wad", {"INFO", start, "flat1=add1", "NEWFLAT", end, "MAP01"}).c_str());
        EXPECT_EQ(Directory(), (Names{"S_START", "S_END", "F_START", "FLAT2", "flat1@add.wad",
                                      "NEWFLAT@add.wad", "F_END", "AFTER", "INFO@add.wad",
                                      "MAP01@add.wad"}));
        EXPECT_EQ(ReadLump(W_GetNumForName("FLAT1")), "add1");
    }
}

TEST_F(MergeTest, AddOnWithoutSectionsIsAppended)
{
    W_AddFile(Write("main.wad", {"S_START", "TROOA1", "S_END", "F_START", "FLAT1", "F_END"}, true)
                  .c_str());
    W_MergeFile(Write("add.wad", {"TROOA1", "FLAT1", "MAP01"}).c_str());
    EXPECT_EQ(Directory(), (Names{"S_START", "TROOA1", "S_END", "F_START", "FLAT1", "F_END",
                                  "TROOA1@add.wad", "FLAT1@add.wad", "MAP01@add.wad"}));

    // A file that cannot be opened changes nothing.
    testing::internal::CaptureStdout();
    W_MergeFile(dir.file("absent.wad").c_str());
    W_NWTMergeSections(dir.file("absent.wad").c_str(), true, true);
    W_NWTMaskSprites(dir.file("absent.wad").c_str());
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(numlumps, 9);
}

// Rotation '9' names no direction: such lumps are kept where they are and
// take no slot of the eight-direction frame record.
TEST_F(MergeTest, RotationNineIsKeptAsItIs)
{
    W_AddFile(Write("main.wad", {"S_START", "TROOA9", "TROOB1A9", "TROOA1", "S_END", "F_START",
                                 "F_END"},
                    true)
                  .c_str());
    W_MergeFile(Write("add.wad", {"S_START", "TROOA9", "TROOA1C9", "S_END"}).c_str());
    EXPECT_EQ(Directory(), (Names{"S_START", "TROOA9", "TROOB1A9", "TROOA1", "TROOA9@add.wad",
                                  "TROOA1C9@add.wad", "S_END", "F_START", "F_END"}));
}

TEST_F(MergeTest, MainDataWithoutSectionsIsFatal)
{
    struct
    {
        Names lumps;
        const char *message;
    } cases[] = {
        {{"S_START", "S_END"}, "Flats section not found in IWAD"},
        {{"F_END", "F_START", "S_START", "S_END"}, "Flats section not found in IWAD"},
        {{"F_START", "F_END"}, "Sprites section not found in IWAD"},
    };
    std::string add = Write("add.wad", {"S_START", "TROOA1", "S_END"});
    for (const auto &c : cases)
    {
        W_Shutdown();
        W_AddFile(Write("main.wad", c.lumps, true).c_str());
        EXPECT_EXIT(W_MergeFile(add.c_str()), ::testing::ExitedWithCode(255), c.message);
        EXPECT_EXIT(W_NWTMergeSections(add.c_str(), true, false), ::testing::ExitedWithCode(255),
                    c.message);
        EXPECT_EXIT(W_NWTMaskSprites(add.c_str()), ::testing::ExitedWithCode(255), c.message);
    }
}

// A main directory with two flat sections (an add-on that was added, not
// merged, brings its own markers) receives the merged flats at the end of
// each; the new directory must have room for all of them.
TEST_F(MergeTest, SeveralMainSectionsEachReceiveTheFlats)
{
    W_AddFile(Write("main.wad", {"S_START", "S_END", "F_START", "FLAT1", "F_END"}, true).c_str());
    W_AddFile(Write("extra.wad", {"F_START", "XFLAT", "F_END"}).c_str());
    std::vector<std::string> flats = {"F_START"};
    for (int i = 0; i < 40; ++i)
    {
        flats.push_back("NEW" + std::to_string(i));
    }
    flats.push_back("F_END");
    W_MergeFile(Write("add.wad", flats).c_str());

    Names dir_names = Directory();
    ASSERT_EQ(dir_names.size(), 5u + 40u + 3u + 40u);
    EXPECT_EQ(dir_names[4], "NEW0@add.wad");
    EXPECT_EQ(dir_names[44], "F_END");
    EXPECT_EQ(dir_names[45], "F_START@extra.wad");
    EXPECT_EQ(dir_names.back(), "F_END@extra.wad");
    EXPECT_EQ(dir_names[dir_names.size() - 2], "NEW39@add.wad");
}

TEST_F(MergeTest, NWTMergeLetsMainLumpsReadTheAddOn)
{
    const Names main_lumps = {"S_START", "TROOA1=main-sprite", "S_END", "F_START",
                              "FLAT1=main-flat", "F_END"};
    const Names add_lumps = {"FLAT1=add-flat", "TROOA1=add-sprite", "EXTRA"};
    struct
    {
        bool flats, sprites;
        const char *flat, *sprite;
    } cases[] = {
        {true, false, "add-flat", "main-sprite"},
        {false, true, "main-flat", "add-sprite"},
        {true, true, "add-flat", "add-sprite"},
    };
    for (const auto &c : cases)
    {
        W_Shutdown();
        W_AddFile(Write("main.wad", main_lumps, true).c_str());
        W_CacheLumpNum(4, PU_STATIC);  // a main lump cached before the merge
        W_NWTMergeSections(Write("add.wad", add_lumps).c_str(), c.flats, c.sprites);
        ASSERT_EQ(numlumps, 6);
        EXPECT_EQ(W_CheckNumForName("EXTRA"), -1);
        EXPECT_EQ(std::string(static_cast<char *>(W_CacheLumpNum(4, PU_STATIC)), W_LumpLength(4)),
                  c.flat);
        EXPECT_EQ(ReadLump(1), c.sprite);
    }
}

TEST_F(MergeTest, NWTMaskHidesMainSprites)
{
    W_AddFile(Write("main.wad", {"S_START", "TROOA1", "TROOB1", "S_END", "F_START", "F_END"}, true)
                  .c_str());
    W_NWTMaskSprites(Write("add.wad", {"S_START", "TROOA1", "S_END"}).c_str());
    ASSERT_EQ(numlumps, 6);
    EXPECT_EQ(std::string(lumpinfo[1]->name, 8), std::string(8, '\0'));
    EXPECT_EQ(W_CheckNumForName("TROOA1"), -1);
    EXPECT_EQ(W_CheckNumForName("TROOB1"), 2);
}

// A '~' on a merged add-on: its flats are woven into the main section, so
// a reload replaces only its lumps after the main part and leaves the woven
// lumps readable.
TEST_F(MergeTest, ReloadOfAMergedFileKeepsTheMainData)
{
    W_AddFile(Write("main.wad", {"S_START", "S_END", "F_START", "FLAT1", "F_END", "LAST"}, true)
                  .c_str());
    std::string dev = Write("dev.wad", {"F_START", "NEWFLAT=one", "NEW2=two", "F_END", "MAP01",
                                        "THINGS=v1"});
    W_MergeFile((std::string("~") + dev).c_str());
    W_GenerateHashTable();
    ASSERT_EQ(Directory(), (Names{"S_START", "S_END", "F_START", "FLAT1", "NEWFLAT@dev.wad",
                                  "NEW2@dev.wad", "F_END", "LAST", "MAP01@dev.wad",
                                  "THINGS@dev.wad"}));
    EXPECT_EQ(reloadlump, 8);

    Write("dev.wad", {"F_START", "NEWFLAT=one", "NEW2=two", "F_END", "MAP01", "THINGS=v2"});
    W_ReloadMarkedFile();
    EXPECT_EQ(W_CheckNumForName("LAST"), 7);
    EXPECT_EQ(ReadLump(W_GetNumForName("NEWFLAT")), "one");
    EXPECT_EQ(ReadLump(W_GetNumForName("THINGS")), "v2");
    W_ReloadMarkedFile();
    EXPECT_EQ(ReadLump(W_GetNumForName("THINGS")), "v2");
    EXPECT_EQ(W_CheckNumForName("LAST"), 7);
}

// The NWT modes drop the add-on's own entries, so a '~' on them is ignored
// rather than leaving a mark on a dropped (or closed) file.
TEST_F(MergeTest, ReloadMarkIsIgnoredByNWTModes)
{
    const Names main_lumps = {"S_START", "TROOA1", "S_END", "F_START", "FLAT1", "F_END"};
    std::string add = Write("add.wad", {"FLAT1=add", "TROOA1"});
    for (int mode = 0; mode < 2; ++mode)
    {
        W_Shutdown();
        W_AddFile(Write("main.wad", main_lumps, true).c_str());
        testing::internal::CaptureStderr();
        if (mode == 0)
        {
            W_NWTMergeSections((std::string("~") + add).c_str(), true, true);
        }
        else
        {
            W_NWTMaskSprites((std::string("~") + add).c_str());
        }
        EXPECT_NE(testing::internal::GetCapturedStderr().find("its '~' is ignored"),
                  std::string::npos);
        EXPECT_EQ(reloadname, nullptr);
        EXPECT_EQ(reloadlump, -1);
        W_ReloadMarkedFile();
        EXPECT_EQ(numlumps, 6);
    }
    EXPECT_EQ(ReadLump(4), "FLAT1");
}
