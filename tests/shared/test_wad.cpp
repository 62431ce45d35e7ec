// The lump directory and the lump cache: adding WAD and single-lump files,
// name lookups with and without the hash table, reads, rejection of
// malformed files, the '~' reload mark, cached lump data, and map lumps
// read as checked record tables.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "test_args.h"
#include "m_argv.h"
#include "process.h"
#include "w_maplump.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"


class WadTest : public ::testing::Test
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

    void TearDown() override
    {
        W_Shutdown();
        W_SetPNGConverter(nullptr);
        flat_hash = nullptr;
        hash_size = 0;
    }

    TempDir dir;
};

static std::string LumpName(lumpindex_t lump)
{
    return std::string(lumpinfo[lump]->name, strnlen(lumpinfo[lump]->name, 8));
}

static std::string ReadLump(lumpindex_t lump)
{
    std::string data(static_cast<size_t>(W_LumpLength(lump)), '\0');
    W_ReadLump(lump, data.data());
    return data;
}

static zoneblock_t *BlockOf(void *data)
{
    return reinterpret_cast<zoneblock_t *>(static_cast<uint8_t *>(data) - sizeof(zoneblock_t));
}

TEST_F(WadTest, AddsLumpsInOrderAndReadsThem)
{
    std::string playpal = MakePlaypal();
    std::string path = WadWriter(true)
                           .Add("PLAYPAL", playpal)
                           .Add("F_START")
                           .Add("ABCDEFGH", "eight")
                           .Add("short", "x")
                           .Write(dir.file("main.wad"));

    ASSERT_NE(W_AddFile(path.c_str()), nullptr);
    ASSERT_EQ(numlumps, 4);
    EXPECT_EQ(LumpName(0), "PLAYPAL");
    EXPECT_EQ(LumpName(3), "short");
    EXPECT_EQ(W_LumpLength(1), 0);
    EXPECT_EQ(ReadLump(0), playpal);
    EXPECT_EQ(ReadLump(2), "eight");
    ASSERT_NE(wad_filenames, nullptr);
    EXPECT_EQ(std::string(wad_filenames[0]), path);
    EXPECT_EQ(wad_filenames[1], nullptr);

    for (bool hashed : {false, true})
    {
        if (hashed)
        {
            W_GenerateHashTable();
        }
        SCOPED_TRACE(hashed ? "with hash table" : "by scan");
        // Case does not matter; an 8-character name has no terminator.
        EXPECT_EQ(W_CheckNumForName("playpal"), 0);
        EXPECT_EQ(W_CheckNumForName("SHORT"), 3);
        EXPECT_EQ(W_CheckNumForName("abcdefgh"), 2);
        EXPECT_EQ(W_CheckNumForName("ABCDEFG"), -1);
        EXPECT_EQ(W_CheckNumForName("MISSING"), -1);
        EXPECT_EQ(W_GetNumForName("F_START"), 1);
    }
}

TEST_F(WadTest, LaterFilesOverrideEarlierOnes)
{
    std::string a = WadWriter(true).Add("PLAYPAL", "first").Add("ONLYA", "a").Write(dir.file("a.wad"));
    std::string b = WadWriter().Add("PLAYPAL", "second").Write(dir.file("b.wad"));
    W_AddFile(a.c_str());
    W_AddFile(b.c_str());

    EXPECT_EQ(ReadLump(W_GetNumForName("PLAYPAL")), "second");
    W_GenerateHashTable();
    EXPECT_EQ(ReadLump(W_GetNumForName("PLAYPAL")), "second");
    EXPECT_EQ(W_CheckNumForName("ONLYA"), 1);
    EXPECT_EQ(W_CheckMultipleLumps("PLAYPAL"), 2);
    EXPECT_EQ(W_CheckMultipleLumps("playpal"), 2);
    EXPECT_EQ(W_CheckMultipleLumps("NONE"), 0);
}

// Many names with duplicates and shared buckets: the hash table must give
// exactly what a scan gives, the newest lump of each name.
TEST_F(WadTest, HashLookupAgreesWithScan)
{
    WadWriter wad(true);
    std::map<std::string, int> newest;
    for (int i = 0; i < 700; ++i)
    {
        std::string name = std::string("L") + std::to_string((i * 37) % 250);
        if (i % 7 == 0)
        {
            name[0] = 'l';  // same name, other case
        }
        wad.Add(name, std::to_string(i));
        std::string upper = name;
        upper[0] = 'L';
        newest[upper] = i;
    }
    W_AddFile(wad.Write(dir.file("many.wad")).c_str());

    std::vector<std::string> queries;
    for (int n = 0; n < 260; ++n)
    {
        queries.push_back(std::string("L") + std::to_string(n));
    }
    std::vector<lumpindex_t> scanned;
    for (const std::string &q : queries)
    {
        scanned.push_back(W_CheckNumForName(q.c_str()));
        auto it = newest.find(q);
        EXPECT_EQ(scanned.back(), it == newest.end() ? -1 : it->second) << q;
    }
    W_GenerateHashTable();
    for (size_t i = 0; i < queries.size(); ++i)
    {
        EXPECT_EQ(W_CheckNumForName(queries[i].c_str()), scanned[i]) << queries[i];
    }
}

TEST_F(WadTest, NonWadFilesBecomeOneLump)
{
    struct
    {
        const char *file;
        const char *lump;
        bool warns;
    } cases[] = {
        {"demo3.lmp", "DEMO3", false},
        {"longfilename.lmp", "LONGFILE", true},
        {"pic.wad2", "PIC", false},
        {"exactly8.txt", "EXACTLY8", false},
        {"noext", "NOEXT", false},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.file);
        W_Shutdown();
        std::string path = dir.write(c.file, "lump bytes");
        testing::internal::CaptureStdout();
        ASSERT_NE(W_AddFile(path.c_str()), nullptr);
        fflush(stdout);
        std::string out = testing::internal::GetCapturedStdout();
        ASSERT_EQ(numlumps, 1);
        EXPECT_EQ(LumpName(0), c.lump);
        EXPECT_EQ(ReadLump(0), "lump bytes");
        if (c.warns)
        {
            EXPECT_EQ(out, std::string("Warning: Truncated '") + c.file + "' lump name to '" +
                               c.lump + "'.\n");
        }
        else
        {
            EXPECT_EQ(out, "");
        }
    }

    // A name ending in "WAD" in any case is read as a WAD file.
    W_Shutdown();
    std::string upper = WadWriter().Add("INSIDE", "1").Write(dir.file("UPPER.WAD"));
    W_AddFile(upper.c_str());
    ASSERT_EQ(numlumps, 1);
    EXPECT_EQ(LumpName(0), "INSIDE");
}

TEST_F(WadTest, MissingOrUnreadableFileIsSkipped)
{
    std::string main = WadWriter(true).Add("ONE", "1").Write(dir.file("main.wad"));
    W_AddFile(main.c_str());

    // A named pipe is refused at once, without waiting for a writer.
    const std::string pipe = dir.file("pipe.wad");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0644), 0);
    const struct
    {
        std::string path;
        std::string message;
    } cases[] = {
        {dir.file("absent.wad"), " couldn't open " + dir.file("absent.wad") + "\n"},
        {dir.path(), " couldn't open " + dir.path() + ": it is not a regular file\n"},
        {pipe, " couldn't open " + pipe + ": it is not a regular file\n"},
    };
    for (const auto &c : cases)
    {
        testing::internal::CaptureStdout();
        EXPECT_EQ(W_AddFile(c.path.c_str()), nullptr);
        fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    }
    EXPECT_EQ(numlumps, 1);
    EXPECT_EQ(wad_filenames[1], nullptr);
}

// Malformed headers and directories end the program with a message naming
// the file, before anything is allocated from the bad numbers or read
// outside the file.
TEST_F(WadTest, MalformedWadFilesAreFatal)
{
    // One lump "DATA" of 4 bytes at offset 12; directory at 16.
    const std::string good = WadWriter().Add("DATA", "abcd").Build();
    auto patched = [&](size_t offset, int32_t value) {
        std::string bytes = good;
        PutInt32(bytes, offset, value);
        return bytes;
    };
    std::string bad_id = good;
    bad_id.replace(0, 4, "JUNK");

    struct
    {
        const char *file;
        std::string bytes;
        const char *message;
    } cases[] = {
        {"empty.wad", "", "empty.wad is too short for a WAD header"},
        {"header.wad", good.substr(0, 11), "header.wad is too short for a WAD header"},
        {"badid.wad", bad_id, "Wad file .*badid.wad doesn't have IWAD or PWAD id"},
        {"negcount.wad", patched(4, -1), "negcount.wad has a bad lump count \\(-1\\)"},
        {"hugecount.wad", patched(4, 0x7fffffff), "hugecount.wad has a bad lump count"},
        {"countpast.wad", patched(4, 2), "directory of .*countpast.wad .* lies outside"},
        {"dirpast.wad", patched(8, 17), "directory of .*dirpast.wad .* lies outside"},
        {"negdir.wad", patched(8, -16), "directory of .*negdir.wad .* lies outside"},
        {"truncdir.wad", good.substr(0, good.size() - 1), "directory of .*truncdir.wad .* lies outside"},
        {"lumppast.wad", patched(16, 30), "lump 0 \\(DATA\\) of .*lumppast.wad lies outside"},
        {"negpos.wad", patched(16, -2), "lump 0 \\(DATA\\) of .*negpos.wad lies outside"},
        {"negsize.wad", patched(20, -1), "lump 0 \\(DATA\\) of .*negsize.wad lies outside"},
        {"sizewrap.wad", patched(20, 0x7ffffff8), "lump 0 \\(DATA\\) of .*sizewrap.wad lies outside"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.file);
        std::string path = dir.write(c.file, c.bytes);
        EXPECT_EXIT(W_AddFile(path.c_str()), ::testing::ExitedWithCode(255), c.message);
    }
}

TEST_F(WadTest, OddButHarmlessDirectoriesAreAccepted)
{
    // An empty lump is never read, so its stored position does not matter;
    // an empty directory may point anywhere.
    std::string marker = WadWriter().Add("MARK").Add("DATA", "abcd").Build();
    PutInt32(marker, 16, -5);  // the marker's position
    std::string empty = WadWriter().Build();
    PutInt32(empty, 8, 999999);
    // A name with junk after its NUL is stored NUL-filled.
    std::string junk = WadWriter().Add("AB", "z").Build();
    junk[13 + 8 + 3] = 'Q';  // directory at 13, name at +8

    W_AddFile(dir.write("marker.wad", marker).c_str());
    W_AddFile(dir.write("empty.wad", empty).c_str());
    W_AddFile(dir.write("junk.wad", junk).c_str());
    ASSERT_EQ(numlumps, 3);
    EXPECT_EQ(LumpName(0), "MARK");
    EXPECT_EQ(ReadLump(1), "abcd");
    EXPECT_EQ(std::string(lumpinfo[2]->name, 8), std::string("AB\0\0\0\0\0\0", 8));
    EXPECT_EQ(W_CheckNumForName("AB"), 2);
    EXPECT_EQ(std::string(wad_filenames[1]), dir.file("empty.wad"));
}

// Lumps the game can go on without: a missing one is -1 with one warning
// per name (whatever its case), and releasing what was never found is
// harmless.
TEST_F(WadTest, OptionalLumpsWarnOncePerName)
{
    W_AddFile(WadWriter(true).Add("DATA", "abcd").Write(dir.file("main.wad")).c_str());
    W_GenerateHashTable();
    testing::internal::CaptureStderr();
    EXPECT_EQ(W_OptionalLump("DATA"), 0);
    EXPECT_EQ(W_OptionalLump("NOPE"), -1);
    EXPECT_EQ(W_OptionalLump("nope"), -1);
    EXPECT_EQ(W_OptionalLump("OTHER"), -1);
    W_ReleaseLumpName("NOPE");
    W_ReleaseLumpNum(-1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err, "Warning: the game data has no lump NOPE; going on without it.\n"
                   "Warning: the game data has no lump OTHER; going on without it.\n");
}

TEST_F(WadTest, BadLumpNumbersAndNamesAreFatal)
{
    std::string path = WadWriter(true).Add("DATA", "abcd").Write(dir.file("main.wad"));
    W_AddFile(path.c_str());
    uint8_t buffer[8];

    EXPECT_EXIT(W_GetNumForName("NOPE"), ::testing::ExitedWithCode(255),
                "W_GetNumForName: NOPE not found!");
    EXPECT_EXIT(W_CacheLumpName("NOPE", PU_STATIC), ::testing::ExitedWithCode(255),
                "W_GetNumForName: NOPE not found!");
    for (lumpindex_t bad : {-1, 1})
    {
        std::string n = std::to_string(bad);
        EXPECT_EXIT(W_LumpLength(bad), ::testing::ExitedWithCode(255),
                    "W_LumpLength: " + n + " >= numlumps");
        EXPECT_EXIT(W_ReadLump(bad, buffer), ::testing::ExitedWithCode(255),
                    "W_ReadLump: " + n + " >= numlumps");
        EXPECT_EXIT(W_CacheLumpNum(bad, PU_STATIC), ::testing::ExitedWithCode(255),
                    "W_CacheLumpNum: " + n + " >= numlumps");
    }
    EXPECT_EXIT(W_ReleaseLumpNum(1), ::testing::ExitedWithCode(255), "W_ReleaseLumpNum: 1 >= numlumps");

    // The file shrinks after it was added: the read comes up short. The
    // lump is large so that stdio cannot serve it from its buffer.
    std::string big_path =
        WadWriter().Add("BIG", std::string(20000, 'b')).Write(dir.file("big.wad"));
    W_AddFile(big_path.c_str());
    std::vector<uint8_t> big(20000);
    EXPECT_EXIT(
        {
            if (truncate(big_path.c_str(), 100) == 0)
            {
                W_ReadLump(1, big.data());
            }
        },
        ::testing::ExitedWithCode(255),
        "W_ReadLump: only read 88 of 20000 on lump 1 \\(BIG of " + big_path + "\\)");
}

TEST_F(WadTest, FlatLookupBetweenBounds)
{
    std::string path = WadWriter(true)
                           .Add("FLOOR1", "outside")
                           .Add("F_START")
                           .Add("FLOOR1", "a")
                           .Add("FLOOR2", "b")
                           .Add("FLOOR1", "c")
                           .Add("F_END")
                           .Write(dir.file("main.wad"));
    W_AddFile(path.c_str());
    const int first = 2, last = 4;

    // No flat table yet: a scan from the last flat down.
    EXPECT_EQ(W_CheckNumForNameFromTo("floor1", last, first), 4);
    EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR2", last, first), 3);
    EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR1", 3, first), 2);
    EXPECT_EQ(W_CheckNumForNameFromTo("OTHER", last, first), -1);
    EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR1", first, last), -1);

    // The renderer's table: flats in lump order, linear probing, so the
    // lowest lump of a name sits first on its probe path.
    int32_t table[3] = {-1, -1, -1};
    for (int lump = first; lump <= last; ++lump)
    {
        uint32_t slot = W_LumpNameHash(lumpinfo[lump]->name) % 3;
        while (table[slot] != -1)
        {
            slot = (slot + 1) % 3;
        }
        table[slot] = lump;
    }
    flat_hash = table;
    hash_size = 3;
    EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR1", last, first), 2);
    EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR2", last, first), 3);
    EXPECT_EQ(W_CheckNumForNameFromTo("OTHER", last, first), -1);
}

TEST_F(WadTest, MapsSourceNamesTheFileWithTheActiveMaps)
{
    EXPECT_EQ(W_MapsSourceWADName(), nullptr);

    WadWriter iwad(true);
    AddMap(iwad, "MAP01", MakeSquareRoom());
    std::string main = iwad.Write(dir.file("main.wad"));
    std::string gfx = WadWriter().Add("TITLEPIC", "x").Write(dir.file("gfx.wad"));
    WadWriter maps_wad;
    AddMap(maps_wad, "e1m1", MakeSquareRoom());
    std::string maps = maps_wad.Write(dir.file("maps.wad"));
    // A map name not followed by THINGS does not count.
    std::string loose = WadWriter().Add("MAP02").Add("LINEDEFS", "").Write(dir.file("loose.wad"));
    WadWriter again_wad;
    AddMap(again_wad, "E1M1", MakeSquareRoom());
    std::string again = again_wad.Write(dir.file("again.wad"));

    W_AddFile(main.c_str());
    W_AddFile(gfx.c_str());
    W_AddFile(loose.c_str());
    EXPECT_STREQ(W_MapsSourceWADName(), "main.wad");
    EXPECT_EQ(W_MapsAddOnName(), nullptr);
    W_AddFile(maps.c_str());
    EXPECT_STREQ(W_MapsSourceWADName(), "maps.wad");
    EXPECT_STREQ(W_MapsAddOnName(), "maps.wad");
    // A later file replaces E1M1: the earlier one is no longer in use.
    W_AddFile(again.c_str());
    W_GenerateHashTable();
    EXPECT_STREQ(W_MapsSourceWADName(), "again.wad");
}

// What others are shown of a message names each added file by its base
// name, every time it occurs, a path that begins with another file's path
// (a folder named after a file beside it) taken whole; a path of no added
// file is kept.
TEST_F(WadTest, MessagesForOthersNameFilesByTheirBaseNames)
{
    ASSERT_EQ(mkdir(dir.file("add more").c_str(), 0700), 0);
    const std::string main = WadWriter(true).Add("PLAYPAL", "x").Write(dir.file("main.wad"));
    const std::string addon = WadWriter().Add("MAP01").Write(dir.file("add.wad"));
    const std::string single = dir.write("add", "lump");
    const std::string inner = WadWriter().Add("MAP02").Write(dir.file("add more/maps.wad"));
    for (const std::string &path : {main, addon, single, inner})
    {
        ASSERT_NE(W_AddFile(path.c_str()), nullptr) << path;
    }
    const std::string text = "(SIDEDEFS of MAP01, lump 1 in " + addon + "); also " + inner + ", " + single +
                             ", again " + addon + " and " + dir.file("other.wad") + ".";
    EXPECT_EQ(W_NameFilesByBaseName(text.c_str()), "(SIDEDEFS of MAP01, lump 1 in add.wad); also maps.wad, add, again "
                                                   "add.wad and " + dir.file("other.wad") + ".");
    EXPECT_EQ(W_NameFilesByBaseName("no file here"), "no file here");
}

// A lump kept to its number (a demo played from a file) answers no lookup
// by name, hashed or scanned, so the lump it is named after stays found;
// its name, never looked up, is cut to 8 characters without a warning.
TEST_F(WadTest, NumberOnlyLumpsAnswerNoName)
{
    std::string main = WadWriter(true).Add("MAP01", "marker").Add("FLOOR1", "flat").Write(dir.file("main.wad"));
    WriteWholeFile(dir.file("map01.lmp"), "demo");
    WriteWholeFile(dir.file("floor1.lmp"), "demo");
    WriteWholeFile(dir.file("longfilename.lmp"), "demo");
    ASSERT_NE(W_AddFile(main.c_str()), nullptr);
    testing::internal::CaptureStdout();
    for (const char *file : {"map01.lmp", "floor1.lmp", "longfilename.lmp"})
    {
        EXPECT_NE(W_AddNumberOnlyFile(dir.file(file).c_str()), nullptr) << file;
    }
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    EXPECT_EQ(LumpName(4), "LONGFILE");
    EXPECT_EQ(W_CheckNumForName("LONGFILE"), -1);
    for (const bool hashed : {false, true})
    {
        if (hashed)
        {
            W_GenerateHashTable();
        }
        EXPECT_EQ(W_CheckNumForName("MAP01"), 0) << hashed;
        EXPECT_EQ(W_CheckMultipleLumps("MAP01"), 1) << hashed;
        EXPECT_EQ(W_CheckNumForNameFromTo("FLOOR1", numlumps - 1, 0), 1) << hashed;
    }
    EXPECT_EQ(W_LumpLength(2), 4);
    EXPECT_STREQ(W_MapsSourceWADName(), "main.wad");
}

TEST_F(WadTest, MarkedFileIsReloaded)
{
    std::string main = WadWriter(true).Add("BASE", "base").Write(dir.file("main.wad"));
    std::string dev_path = dir.file("dev.wad");
    WadWriter().Add("MAP01", "").Add("THINGS", "old").Write(dev_path);

    W_AddFile(main.c_str());
    std::string marked = std::string("~") + dev_path;
    ASSERT_NE(W_AddFile(marked.c_str()), nullptr);
    EXPECT_STREQ(reloadname, marked.c_str());
    EXPECT_EQ(reloadlump, 1);
    EXPECT_EQ(std::string(wad_filenames[1]), dev_path);
    W_GenerateHashTable();
    void *cached = W_CacheLumpName("THINGS", PU_STATIC);
    EXPECT_EQ(std::string(static_cast<char *>(cached), 3), "old");

    EXPECT_EXIT(W_AddFile(marked.c_str()), ::testing::ExitedWithCode(255),
                "You\ncan only reload one WAD file");

    // The level author edits the file; the next level start sees it. What
    // is still held keeps its old contents for its holder (freed data
    // would read as zeros here).
    WadWriter().Add("MAP01", "").Add("THINGS", "newer").Add("EXTRA", "e").Write(dev_path);
    zero_on_free = 1;
    W_ReloadMarkedFile();
    zero_on_free = 0;
    EXPECT_EQ(std::string(static_cast<char *>(cached), 3), "old");
    ASSERT_EQ(numlumps, 4);
    EXPECT_EQ(W_CheckNumForName("BASE"), 0);
    EXPECT_EQ(ReadLump(W_GetNumForName("THINGS")), "newer");
    EXPECT_EQ(W_CheckNumForName("EXTRA"), 3);
    EXPECT_NE(lumphash, nullptr);
    EXPECT_STREQ(reloadname, marked.c_str());
    EXPECT_EQ(reloadlump, 1);
    EXPECT_EQ(lumpinfo[2]->cache, nullptr);
    W_ReloadMarkedFile();
    EXPECT_EQ(numlumps, 4);
}

TEST_F(WadTest, MarkOfAFileThatCannotBeOpenedIsDropped)
{
    std::string main = WadWriter(true).Add("BASE", "base").Write(dir.file("main.wad"));
    W_AddFile(main.c_str());
    std::string marked = std::string("~") + dir.file("absent.wad");
    testing::internal::CaptureStdout();
    EXPECT_EQ(W_AddFile(marked.c_str()), nullptr);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              " couldn't open " + dir.file("absent.wad") + "\n");
    EXPECT_EQ(reloadname, nullptr);
    EXPECT_EQ(reloadlump, -1);
    W_ReloadMarkedFile();
    EXPECT_EQ(numlumps, 1);

    // The mark is free again for a file that opens.
    std::string dev = WadWriter().Add("DEV", "d").Write(dir.file("dev.wad"));
    EXPECT_NE(W_AddFile((std::string("~") + dev).c_str()), nullptr);
    EXPECT_EQ(reloadlump, 1);
}

TEST_F(WadTest, CachedLumpIsReadOnceAndReleased)
{
    std::string path = WadWriter(true)
                           .Add("SEVEN", "1234567")
                           .Add("DATA", "some lump data")
                           .Write(dir.file("main.wad"));
    W_AddFile(path.c_str());

    recent_bytes_read = 0;
    void *first = W_CacheLumpNum(1, PU_STATIC);
    EXPECT_EQ(std::string(static_cast<char *>(first), 14), "some lump data");
    EXPECT_EQ(lumpinfo[1]->cache, first);
    EXPECT_EQ(recent_bytes_read, 14u);
    EXPECT_EQ(BlockOf(first)->tag, PU_STATIC);

    void *second = W_CacheLumpName("data", PU_CACHE);
    EXPECT_EQ(second, first);
    EXPECT_EQ(BlockOf(first)->tag, PU_CACHE);
    EXPECT_EQ(recent_bytes_read, 14u);  // not read again

    W_CacheLumpNum(1, PU_STATIC);
    W_ReleaseLumpName("DATA");
    EXPECT_EQ(BlockOf(first)->tag, PU_CACHE);
    EXPECT_EQ(BlockOf(first)->owner, &lumpinfo[1]->cache);

    // Once the zone frees the block, the slot is clear and the next use
    // reads the lump again.
    Z_Free(first);
    EXPECT_EQ(lumpinfo[1]->cache, nullptr);
    W_ReleaseLumpNum(1);  // nothing cached: no effect
    void *third = W_CacheLumpNum(1, PU_STATIC);
    EXPECT_EQ(std::string(static_cast<char *>(third), 14), "some lump data");
    EXPECT_EQ(recent_bytes_read, 28u);

    void *seven = W_CacheLumpNum(0, PU_STATIC);
    EXPECT_EQ(std::string(static_cast<char *>(seven), 7), "1234567");
    EXPECT_EQ(lumpinfo[0]->png_size, 0);
}

// A stand-in converter: any lump whose ninth byte is 'Y' becomes a 4-byte
// "picture" holding its length.
static int converter_calls = 0;
static void *FakePNGConverter(const uint8_t *data, int length, int32_t tag, void **owner,
                              int32_t *out_size)
{
    ++converter_calls;
    *out_size = 0;
    if (length < 9 || data[8] != 'Y')
    {
        return nullptr;
    }
    int32_t *picture = static_cast<int32_t *>(Z_Malloc(4, tag, owner));
    *picture = length;
    *out_size = 4;
    return picture;
}

TEST_F(WadTest, PngLumpsGoThroughTheConverter)
{
    const std::string signature("\x89PNG\r\n\x1a\n", 8);
    const std::string good = signature + "Y-picture";
    const std::string bad = signature + "N-garbage";
    std::string path = WadWriter(true)
                           .Add("GOOD", good)
                           .Add("BAD", bad)
                           .Add("SHORT", signature.substr(0, 7))
                           .Write(dir.file("main.wad"));
    W_AddFile(path.c_str());

    // Without a converter a PNG lump is its raw bytes.
    void *raw = W_CacheLumpNum(0, PU_STATIC);
    EXPECT_EQ(std::string(static_cast<char *>(raw), good.size()), good);
    Z_Free(raw);

    W_SetPNGConverter(FakePNGConverter);
    converter_calls = 0;
    void *picture = W_CacheLumpNum(0, PU_STATIC);
    EXPECT_EQ(*static_cast<int32_t *>(picture), static_cast<int32_t>(good.size()));
    EXPECT_EQ(lumpinfo[0]->png_size, 4);
    EXPECT_EQ(lumpinfo[0]->cache, picture);
    EXPECT_EQ(W_CacheLumpNum(0, PU_STATIC), picture);
    EXPECT_EQ(converter_calls, 1);

    // A lump that does not decode is cached raw with the requested tag and
    // the cache slot as owner, so purging it later is safe.
    void *bytes = W_CacheLumpNum(1, PU_CACHE);
    EXPECT_EQ(std::string(static_cast<char *>(bytes), bad.size()), bad);
    EXPECT_EQ(BlockOf(bytes)->tag, PU_CACHE);
    EXPECT_EQ(BlockOf(bytes)->owner, &lumpinfo[1]->cache);
    EXPECT_EQ(lumpinfo[1]->png_size, 0);
    W_ReleaseLumpNum(1);

    // Shorter than the signature: never offered to the converter.
    W_CacheLumpNum(2, PU_STATIC);
    EXPECT_EQ(converter_calls, 2);
}

// The test WAD writer's lump makers, which other tests build their data
// from: pictures must decode to their pixels (tall ones too), the palette
// and colour maps have their classic sizes, the room's blockmap its lines.
static int16_t Le16(const std::string &b, size_t at)
{
    return static_cast<int16_t>(static_cast<uint8_t>(b.at(at)) |
                                static_cast<uint8_t>(b.at(at + 1)) << 8);
}

TEST(WadWriter, LumpMakersProduceClassicLayouts)
{
    const int width = 3, height = 300;
    std::vector<uint8_t> pixels(width * height);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : 1 + i % 200);
    }
    std::string patch = MakePatch(width, height, pixels, 0, 5, -7);
    ASSERT_EQ(Le16(patch, 0), width);
    ASSERT_EQ(Le16(patch, 2), height);
    EXPECT_EQ(Le16(patch, 4), 5);
    EXPECT_EQ(Le16(patch, 6), -7);
    for (int x = 0; x < width; ++x)
    {
        // Decode with the tall-picture rule; unset rows stay transparent (0).
        std::vector<uint8_t> column(height, 0);
        size_t at = static_cast<uint16_t>(Le16(patch, 8 + 4 * x)) +
                    (static_cast<size_t>(static_cast<uint16_t>(Le16(patch, 10 + 4 * x))) << 16);
        int top = -1;
        while (static_cast<uint8_t>(patch.at(at)) != 0xff)
        {
            int delta = static_cast<uint8_t>(patch[at]);
            int length = static_cast<uint8_t>(patch.at(at + 1));
            top = delta <= top ? top + delta : delta;
            for (int k = 0; k < length; ++k)
            {
                column.at(static_cast<size_t>(top + k)) = static_cast<uint8_t>(patch.at(at + 3 + k));
            }
            at += static_cast<size_t>(length) + 4;
        }
        for (int y = 0; y < height; ++y)
        {
            ASSERT_EQ(column[y], pixels[static_cast<size_t>(y) * width + x]) << x << "," << y;
        }
    }

    const std::string base = MakeBasePalette();
    const std::string playpal = MakePlaypal(base);
    ASSERT_EQ(playpal.size(), 14u * 768u);
    EXPECT_EQ(playpal.substr(0, 768), base);
    EXPECT_GT(static_cast<uint8_t>(playpal[768 * 8 + 3 * 10]), static_cast<uint8_t>(base[3 * 10]));
    const std::string colormap = MakeColormap(base);
    ASSERT_EQ(colormap.size(), 34u * 256u);
    for (int i = 0; i < 256; ++i)
    {
        ASSERT_EQ(static_cast<uint8_t>(colormap[i]), i);  // full light: every colour itself
        ASSERT_EQ(colormap[33 * 256 + i], 0);              // the black map
    }

    wad_map_t room = MakeSquareRoom(256);
    EXPECT_EQ(MakeThings(room.things).size(), 10u);
    EXPECT_EQ(MakeLinedefs(room.linedefs).size(), 4u * 14u);
    EXPECT_EQ(MakeSidedefs(room.sidedefs).size(), 4u * 30u);
    EXPECT_EQ(MakeSectors(room.sectors).size(), 26u);
    EXPECT_EQ(room.segs.size(), 4u * 12u);
    // 3 x 3 blocks of 128 from (0, 0); block 0 holds the left and bottom
    // walls (lines 0 and 3), the middle block none.
    const std::string &bm = room.blockmap;
    ASSERT_EQ(Le16(bm, 4), 3);
    ASSERT_EQ(Le16(bm, 6), 3);
    size_t list0 = static_cast<size_t>(Le16(bm, 8)) * 2;
    EXPECT_EQ(Le16(bm, list0), 0);
    EXPECT_EQ(Le16(bm, list0 + 2), 0);
    EXPECT_EQ(Le16(bm, list0 + 4), 3);
    EXPECT_EQ(Le16(bm, list0 + 6), -1);
    size_t list4 = static_cast<size_t>(Le16(bm, 8 + 2 * 4)) * 2;
    EXPECT_EQ(Le16(bm, list4 + 2), -1);
}

// ---- Map lumps as record tables ----

TEST_F(WadTest, MapTablesCountWholeRecordsAfterTheirHeader)
{
    const std::string path = dir.file("map.wad");
    WadWriter().Add("E1M1").Add("SEGS", std::string(50, 'x')).Add("NODES", std::string(3, 'y')).Write(path);
    ASSERT_NE(W_AddFile(path.c_str()), nullptr);

    struct
    {
        int32_t lump;
        size_t header, size;
        int32_t count;
    } cases[] = {
        {1, 0, 12, 4},  // 48 bytes of records, two bytes left over
        {1, 8, 16, 2},  // a signature, then 32-byte records
        {1, 0, 1, 50},
        {2, 8, 32, 0},  // shorter than the header
        {2, 0, 4, 0},
    };
    for (const auto &c : cases)
    {
        maptable_t table = W_ReadMapTable("test", c.lump, "E1M1", c.header, c.size);
        EXPECT_EQ(table.count, c.count) << c.lump << " " << c.header << " " << c.size;
        EXPECT_EQ(table.length, c.lump == 1 ? 50u : 3u);
        W_FreeMapTable(&table);
        EXPECT_EQ(table.data, nullptr);
    }
    maptable_t table = W_ReadMapTable("test", 1, "E1M1", 2, 4);
    EXPECT_EQ(W_MapRecord<uint32_t>(table, 11), 0x78787878u);
    W_FreeMapTable(&table);

    EXPECT_EQ(std::string(W_MapLumpLabel(1, "E1M1")), "SEGS of E1M1, lump 1 in " + path);
}

TEST_F(WadTest, MapTableCountsAndSizesAreCheckedWithTheirMapAndFile)
{
    const std::string path = dir.file("map.wad");
    WadWriter().Add("MAP01").Add("NODES", std::string(40, 'z')).Write(path);
    ASSERT_NE(W_AddFile(path.c_str()), nullptr);

    W_CheckMapRecords("P_LoadNodes", 3, 12, 36, 1, "MAP01");  // fits exactly
    EXPECT_EXIT(W_CheckMapRecords("P_LoadNodes", 4, 12, 36, 1, "MAP01"), ::testing::ExitedWithCode(255),
                "P_LoadNodes: 4 records of 12 bytes announced, but only 36 bytes left \\(NODES of MAP01, "
                "lump 1 in .*map\\.wad\\)");
    // A count whose product with the size would wrap is refused all the same.
    EXPECT_EXIT(W_CheckMapRecords("P_LoadNodes", 0x4000000000000001ull, 4, 36, 1, "MAP01"),
                ::testing::ExitedWithCode(255), "announced, but only 36 bytes left");
    EXPECT_EXIT(W_NewMapTable("P_LoadSegs", 0x100000000ull, 64, 1, "MAP01"), ::testing::ExitedWithCode(255),
                "P_LoadSegs: 4294967296 records of 64 bytes are more than a table can hold \\(NODES of MAP01");
    EXPECT_EXIT(W_ReadMapTable("P_LoadThings", 7, "MAP01", 0, 10), ::testing::ExitedWithCode(255),
                "P_LoadThings: map MAP01 has no lump 7: the directory ends at lump 1");

    auto *table = static_cast<uint8_t *>(W_NewMapTable("P_LoadSegs", 10, 3, 1, "MAP01"));
    EXPECT_EQ(std::count(table, table + 30, 0), 30);
    Z_Free(table);
}
