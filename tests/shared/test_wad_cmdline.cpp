// WAD command line and autoload folders: the file options and their order,
// the result that becomes modifiedgame, file names resolved through the data
// folders, autoload folders (game-wide and per add-on) with their switches
// and settings, "-deh" files and the DEHACKED lumps of add-ons.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "test_args.h"
#include "d_iwad.h"
#include "deh_main.h"
#include "m_argv.h"
#include "m_config.h"
#include "process.h"
#include "w_main.h"
#include "w_merge.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{



// Frees the search folder strings and clears the built flag, so a list made from one set of
// environment variables isn't kept for the next. SetUp and TearDown both call it after they have
// changed the environment.
void ResetDirList()
{
    for (int i = 0; i < num_iwad_dirs; ++i)
    {
        free(iwad_dirs[i]);
        iwad_dirs[i] = nullptr;
    }
    num_iwad_dirs = 0;
    iwad_dirs_built = false;
}

// Creates missing parents too and accepts a folder that already exists. Returning the path lets
// the fixture's member initialisers create a folder and store its name in one step.
std::string MakeDir(const std::string &path)
{
    std::filesystem::create_directories(path);
    return path;
}

// A one-entry Text patch that replaces old by new (both 4 characters).
std::string TextPatch(const char *old_text, const char *new_text)
{
    // "Text 4 4" gives the two lengths, and the texts follow with nothing between them, as in
    // "IWD1iwd1". Another length would shift where the new text starts. The tests use old texts of
    // their own, as Reset makes no DEH call to undo a replacement made earlier.
    return std::string("Patch File for DeHackEd v3.0\n\nText 4 4\n") + old_text + new_text + "\n";
}

// The bytes of the lump that a lookup of name gives, or "<none>".
std::string LumpText(const char *name)
{
    int lump = W_CheckNumForName(name);
    if (lump < 0)
    {
        return "<none>";
    }
    std::string data(static_cast<size_t>(W_LumpLength(lump)), '\0');
    W_ReadLump(lump, data.data());
    return data;
}

// The loader works on process-wide state: the lump directory, the argument list, the autoload
// settings and the environment. googletest builds a new fixture object for each test, SetUp puts
// that state into a known condition and TearDown releases it. A test then writes its files, sets
// the arguments, runs one loading step with stdout captured, and judges it by the messages and by
// what LumpText finds.
class WadCmdline : public ::testing::Test
{
  protected:
    static void SetUpTestSuite()
    {
        // The zone is set up once and kept for later tests; the check avoids a second Z_Init when
        // something else in the process has already called it.
        if (mainzone == nullptr)
        {
            Z_Init();
        }
    }

    void SetUp() override
    {
        // The variables for data folders and the home folder point into the temporary directory,
        // so files installed on the machine can't satisfy a lookup. This has to come before
        // ResetDirList and Reset.
        setenv("ZARNWADDIR", data_dir_.c_str(), 1);
        setenv("HOME", dir_.file("home").c_str(), 1);
        setenv("XDG_DATA_HOME", dir_.file("home").c_str(), 1);
        setenv("XDG_DATA_DIRS", dir_.file("dirs").c_str(), 1);
        ResetDirList();
        Reset();
    }

    void TearDown() override
    {
        W_Shutdown();
        free(autoload_path);
        // Reset frees this pointer before it sets it again, so a stale value here would be freed
        // twice by the next test.
        autoload_path = nullptr;
        unsetenv("ZARNWADDIR");
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_DATA_DIRS");
        setenv("HOME", saved_home_.c_str(), 1);
        ResetDirList();
    }

    // A fresh directory holding only the main data, default settings; with
    // sample, the main data carries the project sample's marker lump.
    void Reset(bool sample = false)
    {
        // Drops the lumps of the previous case, which lets a test call Reset repeatedly inside a
        // loop. The settings below go back to their defaults as well, so a case must make its own
        // changes after this call.
        W_Shutdown();
        SetArgs({"prog"});
        free(autoload_path);
        // A heap copy, because both Reset and TearDown pass the pointer to free().
        autoload_path = strdup(autoload_.c_str());
        autoload_wad = 1;
        autoload_deh = 1;
        gamemission = mission_zarn;
        gamevariant = variant_none;

        // A sprite and a flat section for the merges.
        WadWriter iwad(true);
        // Three sprites and two flats, so that in the test of the option order each merging option
        // can replace a lump of its own and its effect can be seen separately.
        iwad.Add("PLAYPAL", "p")
            .Add("S_START")
            .Add("TROOA1", "1")
            .Add("TROOB1", "2")
            .Add("TROOC1", "3")
            .Add("S_END")
            .Add("F_START")
            .Add("FLOOR1", "4")
            .Add("FLOOR2", "5")
            .Add("F_END")
            .Add("DEHACKED", TextPatch("IWD1", "iwd1"));
        if (sample)
        {
            iwad.Add(SAMPLE_MARKER_LUMP, "marl sample data\n");
        }
        // A failed ASSERT leaves just this function. From SetUp it keeps the test body from
        // running, but after a direct call from a test the caller goes on.
        ASSERT_NE(W_AddFile(iwad.Write(dir_.file("main.wad")).c_str()), nullptr);
    }

    // Lumps are written in the order given, which matters for the start and end markers around
    // sprites and flats. The parent folder is created first, so a path such as
    // "autoload/e1.wad/extra.wad" also makes the autoload folder named "e1.wad".
    std::string Pwad(const std::string &path, const std::vector<WadWriter::lump_t> &lumps)
    {
        WadWriter wad;
        for (const auto &lump : lumps)
        {
            wad.Add(lump.name, lump.data);
        }
        MakeDir(std::filesystem::path(path).parent_path());
        return wad.Write(path);
    }

    // Calls come in pairs: googletest allows one stdout capture at a time, so EndCapture has to
    // run before the next StartCapture.
    static void StartCapture() { testing::internal::CaptureStdout(); }
    static std::string EndCapture()
    {
        // Text still in the stdio buffer has to be written out before the captured output is read.
        fflush(stdout);
        return testing::internal::GetCapturedStdout();
    }

    // Members are initialised in the order of declaration, so dir_ must stay ahead of the paths
    // built from it. saved_home_ is read during construction, before SetUp overwrites HOME.
    TempDir dir_;
    std::string data_dir_ = MakeDir(dir_.file("data"));
    std::string autoload_ = MakeDir(dir_.file("autoload"));
    std::string saved_home_ = getenv("HOME") ? getenv("HOME") : "";
};

}  // namespace

TEST_F(WadCmdline, OptionsInTheirOrderWithTheirMessages)
{
    // ORDER is in three of the files with different contents, so its final value shows which was
    // loaded last. ALUMP and MLUMP are in one file each and show that the earlier files were
    // loaded too.
    std::string a = Pwad(dir_.file("a.wad"), {{"ORDER", "a"}, {"ALUMP", "x"}});
    std::string b = Pwad(dir_.file("b.wad"), {{"ORDER", "b"}});
    std::string m = Pwad(dir_.file("m.wad"), {{"ORDER", "m"}, {"MLUMP", "x"}});
    std::string n = Pwad(dir_.file("n.wad"), {{"S_START", ""}, {"TROOA1", "n"}, {"S_END", ""}});
    std::string f = Pwad(dir_.file("f.wad"), {{"F_START", ""}, {"FLOOR1", "f"}, {"F_END", ""}});
    // This file and the next use the doubled marker names SS_ and FF_, while the others use S_ and
    // F_, so both spellings are covered.
    std::string s = Pwad(dir_.file("s.wad"), {{"SS_START", ""}, {"TROOB1", "s"}, {"SS_END", ""}});
    std::string fs = Pwad(dir_.file("fs.wad"), {{"FF_START", ""}, {"FLOOR2", "g"}, {"FF_END", ""},
                                                 {"S_START", ""}, {"TROOC1", "t"}, {"S_END", ""}});
    // "-file" comes first on the line but last in the loading order.
    SetArgs({"prog", "-file", a, b, "-aa", fs, "-as", s, "-af", f, "-nwtmerge", n, "-merge", m});

    StartCapture();
    EXPECT_TRUE(W_ParseCommandLine());
    // The options are handled in the reverse of the order given above: -merge, -nwtmerge, -af,
    // -as, -aa, then -file. Within -file the names keep their order, a before b.
    EXPECT_EQ(EndCapture(), "  merging " + m + "\n" +
                                " performing NWT-style merge of " + n + "\n" +
                                " merging flats from " + f + "\n" +
                                " merging sprites from " + s + "\n" +
                                " merging sprites and flats from " + fs + "\n" +
                                "  merging " + a + "\n" +
                                "  merging " + b + "\n");

    // ORDER goes from "m" to "a" to "b" as the files are loaded, and the lookup gives the newest.
    EXPECT_EQ(LumpText("ORDER"), "b");
    EXPECT_EQ(LumpText("MLUMP"), "x");
    EXPECT_EQ(LumpText("ALUMP"), "x");
    EXPECT_EQ(LumpText("TROOA1"), "<none>");  // hidden by the NWT-style merge
    EXPECT_EQ(LumpText("FLOOR1"), "f");
    EXPECT_EQ(LumpText("TROOB1"), "s");
    EXPECT_EQ(LumpText("FLOOR2"), "g");
    EXPECT_EQ(LumpText("TROOC1"), "t");
}

TEST_F(WadCmdline, ResultCountsProcessedArguments)
{
    // No case opens a file, so one count taken here holds for the whole loop. The result tells
    // whether arguments were processed, not whether lumps were added.
    int before = numlumps;
    struct
    {
        std::vector<std::string> args;
        bool modified;
    } cases[] = {
        {{}, false},
        {{"-file"}, false},                     // the last argument: ignored
        {{"-file", "-deh", "x.deh"}, true},     // anything after "-file" counts
        {{"-merge", "-deh", "x.deh"}, false},   // not so for the other options
        {{"-af"}, false},
        {{"-merge", "missing.wad"}, true},      // processed, though not opened
        {{"-aa", "missing.wad"}, true},
    };
    for (const auto &c : cases)
    {
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        StartCapture();
        EXPECT_EQ(W_ParseCommandLine(), c.modified) << testing::PrintToString(c.args);
        EndCapture();
        EXPECT_EQ(numlumps, before);
    }
}

TEST_F(WadCmdline, FileNamesAreSearchedInTheDataFolders)
{
    // The file is stored in lower case and asked for in upper case. The message shows the resolved
    // path, while a name that isn't found is tried as given and its failure doesn't stop the
    // parsing.
    Pwad(data_dir_ + "/addon.wad", {{"ADDON", "x"}});
    SetArgs({"prog", "-file", "ADDON.WAD", "nowhere.wad"});
    StartCapture();
    EXPECT_TRUE(W_ParseCommandLine());
    EXPECT_EQ(EndCapture(), "  merging " + data_dir_ + "/addon.wad\n" +
                                "  merging nowhere.wad\n couldn't open nowhere.wad\n");
    EXPECT_EQ(LumpText("ADDON"), "x");
}

TEST_F(WadCmdline, AutoLoadFolderMergesWadsAndLumpsSorted)
{
    std::string folder = MakeDir(dir_.file("auto"));
    // The names differ in case to pin the sorting: by byte value "B.WAD" would precede "a.wad",
    // but case is ignored, so B comes second and its ORDER wins.
    Pwad(folder + "/B.WAD", {{"ORDER", "B"}});
    Pwad(folder + "/a.wad", {{"ORDER", "a"}, {"AONLY", "x"}});
    dir_.write("auto/c.txt", "not loaded");
    // A single lump file takes its lump name from the file name without the extension, in upper
    // case: "d.lmp" becomes D.
    dir_.write("auto/d.lmp", "lump");
    // A folder whose name matches the WAD pattern; it must not turn up in the messages below.
    MakeDir(folder + "/sub.wad");

    StartCapture();
    W_AutoLoadWADs(folder.c_str());
    // A missing folder is passed over without a message, as the exact output below confirms.
    W_AutoLoadWADs(dir_.file("missing").c_str());
    EXPECT_EQ(EndCapture(), "  [autoload]  merging " + folder + "/a.wad\n" +
                                "  [autoload]  merging " + folder + "/B.WAD\n" +
                                "  [autoload]  merging " + folder + "/d.lmp\n");
    EXPECT_EQ(LumpText("ORDER"), "B");
    EXPECT_EQ(LumpText("AONLY"), "x");
    EXPECT_EQ(LumpText("D"), "lump");
    EXPECT_EQ(LumpText("C"), "<none>");
}

TEST_F(WadCmdline, GameWideFolders)
{
    // Each WAD here holds one lump with a name of its own and the content "x", so looking up that
    // name tells whether its folder was used. extras.wad lies in the data folder, not under the
    // autoload root.
    Pwad(data_dir_ + "/extras.wad", {{"EXTRAS", "x"}});
    Pwad(autoload_ + "/zarn-all/all.wad", {{"ALLW", "x"}});
    dir_.write("autoload/zarn-all/all.deh", TextPatch("ALL1", "all1"));
    Pwad(autoload_ + "/zarn.wad/own.wad", {{"OWNW", "x"}});
    Pwad(autoload_ + "/opalix1.wad/opx.wad", {{"OPXW", "x"}});
    Pwad(autoload_ + "/frux.wad/frux.wad", {{"FRXW", "x"}});
    Pwad(autoload_ + "/zarn2.wad/z2.wad", {{"Z2W", "x"}});
    Pwad(autoload_ + "/marl-sample.wad/smp.wad", {{"SMPW", "x"}});

    struct
    {
        gamemission_t mission;
        gamevariant_t variant;
        bool sample;  // the main data carries the sample's marker
        std::vector<std::string> args;
        // The value for autoload_wad: 0 turns these folders off, while 1 and 2 both load them.
        int setting;
        std::vector<const char *> loaded;
        std::vector<const char *> absent;
    } cases[] = {
        {mission_zarn, variant_none, false, {}, 1, {"EXTRAS", "ALLW", "OWNW"}, {"OPXW", "FRXW", "SMPW"}},
        {mission_zarn, variant_opalix, false, {}, 2, {"EXTRAS", "OPXW"}, {"ALLW", "OWNW"}},
        {mission_frux, variant_none, false, {}, 1, {"EXTRAS", "FRXW"}, {"ALLW", "OWNW"}},
        {mission_zarn, variant_none, false, {"-noautoload"}, 1, {}, {"EXTRAS", "ALLW", "OWNW"}},
        {mission_zarn, variant_none, false, {}, 0, {}, {"EXTRAS", "ALLW", "OWNW"}},
        // The sample has a folder of its own and takes none of the real
        // game's, whatever mission it is identified as.
        {mission_zarn2, variant_none, false, {}, 1, {"EXTRAS", "ALLW", "Z2W"}, {"SMPW"}},
        {mission_zarn2, variant_none, true, {}, 1, {"EXTRAS", "SMPW"}, {"ALLW", "Z2W", "OWNW"}},
    };
    for (const auto &c : cases)
    {
        // Must come before the assignments below, since Reset puts mission, variant and setting
        // back to their defaults.
        Reset(c.sample);
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        gamemission = c.mission;
        gamevariant = c.variant;
        autoload_wad = c.setting;
        StartCapture();
        W_AutoLoadGameFolders();
        std::string out = EndCapture();
        SCOPED_TRACE(out);
        for (const char *lump : c.loaded)
        {
            EXPECT_EQ(LumpText(lump), "x") << lump;
        }
        for (const char *lump : c.absent)
        {
            EXPECT_EQ(LumpText(lump), "<none>") << lump;
        }
        if (!c.loaded.empty())
        {
            // rfind with position 0 can match only at the start, so this checks that extras.wad is
            // announced before any folder's files.
            EXPECT_EQ(out.rfind("  adding " + data_dir_ + "/extras.wad\n", 0), 0u);
        }
        else
        {
            EXPECT_EQ(out, "");
        }
    }

    // The extras file is optional: when absent, nothing is said of it.
    std::filesystem::remove(data_dir_ + "/extras.wad");
    // The default mission and setting are back, so OWNW below shows that the other folders still
    // load without the extras file.
    Reset();
    StartCapture();
    W_AutoLoadGameFolders();
    std::string quiet = EndCapture();
    EXPECT_EQ(quiet.find("extras"), std::string::npos) << quiet;
    EXPECT_EQ(LumpText("OWNW"), "x");

    // In a game-wide folder the patches come before the WADs.
    Reset();
    StartCapture();
    W_AutoLoadGameFolders();
    std::string out = EndCapture();
    size_t patch = out.find("all.deh");
    size_t wad = out.find("all.wad");
    ASSERT_NE(patch, std::string::npos) << out;
    EXPECT_LT(patch, wad) << out;
    // If all.wad were missing, wad would be npos, the largest size_t: that passes the check above
    // but can't be less than anything here.
    EXPECT_LT(wad, out.find("own.wad")) << out;
    EXPECT_STREQ(DEH_String("ALL1"), "all1");
}

TEST_F(WadCmdline, PerAddOnFolders)
{
    // The folder bears the add-on's file name. No add-on file e1.wad is created, so the cases
    // below depend on the name in the arguments alone, with its directory part dropped.
    Pwad(autoload_ + "/e1.wad/extra.wad", {{"E1EXTRA", "x"}});
    dir_.write("autoload/e1.wad/e1.deh", TextPatch("E1P1", "e1p1"));
    // Lies directly in the autoload root, so it would be loaded if a name such as "." or an empty
    // one were accepted as a folder.
    Pwad(autoload_ + "/root.wad", {{"ROOTW", "x"}});

    struct
    {
        // Per-add-on folders need autoload_wad at 2; the value 1, enough for the game-wide
        // folders, loads nothing here.
        int setting;
        std::vector<std::string> args;
        bool loaded;
    } cases[] = {
        {2, {"-file", "maps/e1.wad"}, true},
        {2, {"-merge", "E1.WAD", "e1.wad"}, true},
        {1, {"-file", "maps/e1.wad"}, false},
        {2, {"-file", "maps/e1.wad", "-noautoload"}, false},
        {2, {"-deh", "e1.wad"}, false},
        // Names that would stand for the autoload root or its parent.
        {2, {"-file", ".", "maps/..", "maps/"}, false},
    };
    for (const auto &c : cases)
    {
        Reset();
        std::vector<std::string> args = {"prog"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        SetArgs(args);
        autoload_wad = c.setting;
        StartCapture();
        W_AutoLoadAddOnWADs();
        EndCapture();
        EXPECT_EQ(LumpText("E1EXTRA"), c.loaded ? "x" : "<none>") << testing::PrintToString(c.args);
        EXPECT_EQ(LumpText("ROOTW"), "<none>");
    }

    // The folders' patches follow autoload_deh.
    Reset();
    SetArgs({"prog", "-file", "e1.wad"});
    // The two cases that must load nothing come first, because once the patch is applied "E1P1"
    // would stay replaced and they could no longer be told apart.
    autoload_deh = 1;
    W_AutoLoadAddOnPatches();
    // Comparing with a std::string compares the text; two plain char pointers in EXPECT_EQ would
    // be compared by address.
    EXPECT_EQ(DEH_String("E1P1"), std::string("E1P1"));
    autoload_deh = 2;
    SetArgs({"prog", "-file", "e1.wad", "-noautoload"});
    W_AutoLoadAddOnPatches();
    EXPECT_EQ(DEH_String("E1P1"), std::string("E1P1"));
    SetArgs({"prog", "-file", "e1.wad"});
    testing::internal::CaptureStderr();
    StartCapture();
    W_AutoLoadAddOnPatches();
    EndCapture();
    testing::internal::GetCapturedStderr();
    EXPECT_STREQ(DEH_String("E1P1"), "e1p1");
}

TEST_F(WadCmdline, DehFilesInOrder)
{
    // Both patches replace the same original text, so the result shows which was applied last:
    // "aaa1" first, then "bbb1".
    std::string first = dir_.write("first.deh", TextPatch("ORD1", "aaa1"));
    dir_.write("data/second.deh", TextPatch("ORD1", "bbb1"));
    // SECOND.DEH is found in the data folder despite its case, and the list of patches ends at the
    // next option, so x.wad isn't read as one.
    SetArgs({"prog", "-deh", first, "SECOND.DEH", "-file", "x.wad"});
    StartCapture();
    W_LoadDehFiles();
    EXPECT_EQ(EndCapture(), " loading " + first + "\n loading " + data_dir_ + "/second.deh\n");
    EXPECT_STREQ(DEH_String("ORD1"), "bbb1");
}

TEST_F(WadCmdline, DehackedLumpsOfAddOns)
{
    // Merging weaves the add-on's sprites into the main data's range; only
    // lumps after the main data's last one are the add-ons'.
    std::string one = Pwad(dir_.file("one.wad"), {{"S_START", ""},
                                                  {"TROOA1", "n"},
                                                  {"S_END", ""},
                                                  {"DEHACKED", TextPatch("PW01", "pw01")}});
    std::string two = Pwad(dir_.file("two.wad"), {{"dehacked", TextPatch("PW02", "pw02")}});
    // An add-on patch with an error is tolerated.
    std::string faulty = TextPatch("PW03", "pw03") + "\nText 1 9\nabcdefghij\n";
    // The good section stands before the faulty one, so PW03 is already replaced when the error is
    // met.
    std::string three = Pwad(dir_.file("three.wad"), {{"DEHACKED", faulty}});
    W_MergeFile(one.c_str());
    W_MergeFile(two.c_str());
    W_MergeFile(three.c_str());
    // Merging changes the lump directory, so the name table is rebuilt before lumps are looked up
    // by name.
    W_GenerateHashTable();

    // The switched-off run goes first, while PW01 is still unreplaced, and has to report 0 lumps.
    SetArgs({"prog", "-nodehlump"});
    EXPECT_EQ(W_LoadAddOnDehackedLumps(), 0);
    EXPECT_EQ(DEH_String("PW01"), std::string("PW01"));

    SetArgs({"prog"});
    testing::internal::CaptureStderr();
    StartCapture();
    // Two of the four patch lumps count: those of one.wad and three.wad, the latter in spite of
    // its error. The lower-case one and the main data's own are left out.
    EXPECT_EQ(W_LoadAddOnDehackedLumps(), 2);
    std::string out = EndCapture();
    testing::internal::GetCapturedStderr();
    EXPECT_NE(out.find("  loaded 2 DEHACKED lumps from PWAD files.\n"), std::string::npos) << out;
    EXPECT_STREQ(DEH_String("PW01"), "pw01");
    EXPECT_STREQ(DEH_String("PW03"), "pw03");
    EXPECT_EQ(DEH_String("PW02"), std::string("PW02"));  // "dehacked" in lower case
    EXPECT_EQ(DEH_String("IWD1"), std::string("IWD1"));  // the main data's own
}
