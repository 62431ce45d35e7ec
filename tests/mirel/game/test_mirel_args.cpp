// The Mirel game switches and save folder in process: the save folder by
// "-savedir", by the configuration folder and by maps WAD, the demo file's
// lump name, the expansion's title, the presence switches and the mouse
// grab rule.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "am_map.h"
#include "d_args.h"
#include "d_iwad.h"
#include "d_main.h"
#include "d_net.h"
#include "d_settings.h"
#include "fake_net.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_system.h"
#include "m_config.h"
#include "m_misc.h"
#include "mirel_fixture.h"
#include "mn_menu.h"
#include "r_main.h"
#include "test_args.h"
#include "w_main.h"
#include "w_wad.h"

namespace
{

namespace fs = std::filesystem;

class Args : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        organize_savefiles = 0;
        autoload_wad = 0;
        saved_configdir = configdir;
        saved_exedir = exedir;
        // Anything the folder choice does not write keeps this value.
        SavePathConfig = const_cast<char *>("unchanged");
    }

    void TearDown() override
    {
        configdir = saved_configdir;
        exedir = saved_exedir;
        // The data a test loaded (the sample names the save folder after
        // itself) is not the next test's.
        W_Shutdown();
    }

    std::string Choose()
    {
        ::testing::internal::CaptureStdout();
        D_SetSavegameDirectory();
        printed = ::testing::internal::GetCapturedStdout();
        return SavePath;
    }

    TempDir dir;
    std::string printed;
    char *saved_configdir = nullptr;
    char *saved_exedir = nullptr;
};

TEST_F(Args, SaveFolderFromTheSwitchOrTheConfigurationFolder)
{
    const std::string saves = dir.file("saves");
    SetArgs({"test", "-savedir", saves});
    EXPECT_EQ(Choose(), saves + "/");
    EXPECT_EQ(printed, "Save directory changed to " + saves + "/\n");
    EXPECT_TRUE(fs::is_directory(saves));
    EXPECT_STREQ(SavePathConfig, "unchanged");

    SetArgs({"test"});
    std::string config = dir.file("config") + "/";
    fs::create_directories(config);
    configdir = config.data();
    exedir = const_cast<char *>("/somewhere/else/");
    EXPECT_EQ(Choose(), config + "savegames/mirel.wad/");
    EXPECT_STREQ(SavePathConfig, (config + "savegames/mirel.wad/").c_str());
    EXPECT_TRUE(fs::is_directory(config + "savegames/mirel.wad"));

    // "-cdrom" keeps the recorded folder as it was.
    SetArgs({"test", "-cdrom"});
    SavePathConfig = const_cast<char *>("unchanged");
    Choose();
    EXPECT_STREQ(SavePathConfig, "unchanged");

    // Configuration kept with the program: saves in the current folder.
    SetArgs({"test"});
    exedir = configdir;
    EXPECT_EQ(Choose(), "");
}

TEST_F(Args, SaveFolderPerMapsWad)
{
    WadWriter base(false);
    base.Add("MAP01").Add("THINGS", "");
    LoadMirelWad(base, dir.file("base.wad"));
    std::string config = dir.file("config") + "/";
    fs::create_directories(config);
    configdir = config.data();
    exedir = const_cast<char *>("/somewhere/else/");
    organize_savefiles = 1;
    // The game folder is named after the main data file already: its own
    // maps keep the saves made with the option off in view.
    EXPECT_EQ(Choose(), config + "savegames/mirel.wad/");
    EXPECT_EQ(SavePathOther, "");

    WadWriter wad(false);
    wad.Add("MAP01").Add("THINGS", "");
    wad.Write(dir.file("x.wad"));
    ASSERT_NE(W_AddFile(dir.file("x.wad").c_str()), nullptr);
    W_GenerateHashTable();
    EXPECT_EQ(Choose(), config + "savegames/mirel.wad/x.wad/");
    EXPECT_TRUE(fs::is_directory(config + "savegames/mirel.wad/x.wad"));
    // The recorded folder is the one without the maps WAD.
    EXPECT_STREQ(SavePathConfig, (config + "savegames/mirel.wad/").c_str());

    // Each setting of the option knows the other's folder, where the saves
    // made before the option changed are found; in the current folder
    // too, which is "./" there since "" means none.
    const fs::path cwd = fs::current_path();
    fs::current_path(dir.path());
    const struct
    {
        bool in_config;
        int organize;
        std::string folder, other;
    } cases[] = {
        {true, 1, config + "savegames/mirel.wad/x.wad/", config + "savegames/mirel.wad/"},
        {true, 0, config + "savegames/mirel.wad/", config + "savegames/mirel.wad/x.wad/"},
        {false, 1, "x.wad/", "./"},
        {false, 0, "", "x.wad/"},
    };
    for (const auto &c : cases)
    {
        exedir = c.in_config ? const_cast<char *>("/somewhere/else/") : configdir;
        organize_savefiles = c.organize;
        EXPECT_EQ(Choose(), c.folder) << c.in_config << c.organize;
        EXPECT_EQ(SavePathOther, c.other) << c.in_config << c.organize;
    }
    fs::current_path(cwd);
    organize_savefiles = 0;
}

TEST_F(Args, DemoFileGetsItsExtensionOnce)
{
    WadWriter demo(false);
    demo.Add("DEMOLUMP", "demo bytes");
    for (const char *name : {"run1.lmp", "RUN2.LMP", "run3.lmp"})
    {
        WriteWholeFile(dir.file(name), "demo bytes");
    }
    LoadMirelWad(demo, dir.file("base.wad"));
    const struct
    {
        std::string arg;
        const char *lump;
        std::string said;
    } cases[] = {
        {dir.file("run1"), "RUN1", "Playing demo " + dir.file("run1.lmp") + ".\n"},
        {dir.file("RUN2.LMP"), "RUN2", "Playing demo " + dir.file("RUN2.LMP") + ".\n"},
        {dir.file("run3.lmp"), "RUN3", "Playing demo " + dir.file("run3.lmp") + ".\n"},
        // No file: the argument names a lump of the loaded data (a name
        // that is neither is refused, as the program test shows).
        {"demolump", "DEMOLUMP", "Playing demo lump DEMOLUMP of the loaded data.\n"},
    };
    for (const auto &c : cases)
    {
        SetArgs({"test", "-playdemo", c.arg});
        ::testing::internal::CaptureStdout();
        HandleArgs();
        const std::string out = ::testing::internal::GetCapturedStdout();
        EXPECT_STREQ(demolumpname, c.lump) << c.arg;
        EXPECT_NE(out.find(c.said), std::string::npos) << out;
    }

    // A name longer than a lump's, with no file, is refused at once with
    // the name as given and the file looked for.
    SetArgs({"test", "-nogui", "-timedemo", "demolumpname"});
    EXPECT_EXIT(HandleArgs(), ::testing::ExitedWithCode(255),
                Literal("Cannot play demo demolumpname: there is no file demolumpname.lmp (a lump name "
                        "has at most 8 characters)"));
}

TEST_F(Args, SwitchesSetTheirFlags)
{
    SetArgs({"test", "-nomonsters", "-respawn", "-randclass", "-deathmatch", "-artiskip",
             "-nodemoextend", "-testcontrols", "-skill", "5"});
    autostart = 0;
    HandleArgs();
    EXPECT_TRUE(nomonsters && respawnparm && randomclass && deathmatch && artiskip);
    EXPECT_FALSE(kelpic || debugmode);
    EXPECT_EQ(demoextend, 0);
    EXPECT_EQ(testcontrols, 1);
    EXPECT_EQ(startskill, 4);
    EXPECT_EQ(autostart, 1);

    SetArgs({"test"});
    HandleArgs();
    EXPECT_FALSE(nomonsters || respawnparm || deathmatch);
    EXPECT_EQ(demoextend, 1);
}

TEST_F(Args, ExpansionFileNamesTheGame)
{
    LoadMirelWad(MirelSample(), dir.file("sample.wad"));
    // The expansion's autoload folder is made under this folder.
    autoload_path = M_StringDuplicate(dir.file("autoload").c_str());
    free(gamedescription);
    gamedescription = M_StringDuplicate("Mirel");
    WadWriter addon(false);
    addon.Add("EXTRA", "x");
    const std::string path = addon.Write(dir.file("QorVn.wad"));
    SetArgs({"test", "-file", path});
    ::testing::internal::CaptureStdout();
    HandleArgs();
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(gamedescription, "Mirel: Sepulvane of the Dark Citadel");
    EXPECT_TRUE(fs::is_directory(dir.file("autoload/QorVn.wad")));

    free(gamedescription);
    gamedescription = M_StringDuplicate("Mirel");
    SetArgs({"test", "-noautoload", "-file", path});
    ::testing::internal::CaptureStdout();
    HandleArgs();
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(gamedescription, "Mirel");
}

// The class a player asks for is one of the three playable classes; any
// other number would index the per-class tables out of range. A switch
// that names none is refused; a configured value out of range gives the
// fighter.
TEST_F(Args, PlayerClassIsHeldToThePlayableClasses)
{
    const struct
    {
        std::vector<std::string> args;
        int configured;
        int32_t chosen;
    } cases[] = {
        {{"test"}, 2, 2},
        {{"test", "-class", "1"}, 2, 1},
        {{"test", "-class", "0"}, 2, 0},
        {{"test"}, 7, 0},
    };
    for (const auto &c : cases)
    {
        SetArgs(c.args);
        gp_default_class = c.configured;
        D_ConnectNetGame();
        EXPECT_EQ(player_class, c.chosen) << c.args.size() << " " << c.configured;
        EXPECT_EQ(netgame, 0);
    }
    for (const char *bad : {"3", "5", "-1", "x", "1x", ""})
    {
        SetArgs({"test", "-nogui", "-class", bad});
        EXPECT_EXIT(D_ConnectNetGame(), ::testing::ExitedWithCode(255),
                    Literal(std::string("-class: '") + bad +
                            "' is not a class; give 0 (fighter), 1 (cleric) or 2 (mage)."))
            << bad;
    }
    SetArgs({"test", "-solo-net"});
    D_ConnectNetGame();
    EXPECT_EQ(netgame, 1);
    EXPECT_EQ(solonet, 1);
    netgame = solonet = 0;
    gp_default_class = 0;

    // A server that never answers: the connection gives up with the reason.
    const std::string address = "127.0.0.1:" + std::to_string(FreeUdpPort());
    SetArgs({"test", "-nogui", "-connect", address});
    EXPECT_EXIT(D_ConnectNetGame(), ::testing::ExitedWithCode(255),
                Literal("D_InitNetGame: Failed to connect to " + address + ":\nNo response from server"));
}

TEST(GrabMouse, FollowsTheGameState)
{
    struct case_t
    {
        const char *what;
        int spectating, menu, automap_pan, paused_game;
        gamestate_t state;
        int demo;
        int grab;
    };
    const case_t cases[] = {
        {"level", 0, 0, 0, 0, GS_LEVEL, 0, 1},
        {"menu open", 0, 1, 0, 0, GS_LEVEL, 0, 0},
        {"spectator camera", 1, 0, 0, 0, GS_DEMOSCREEN, 0, 1},
        {"spectator under a menu", 1, 1, 0, 0, GS_LEVEL, 0, 0},
        {"paused", 0, 0, 0, 1, GS_LEVEL, 0, 0},
        {"automap panning while paused", 0, 0, 1, 1, GS_LEVEL, 0, 1},
        {"intermission", 0, 0, 0, 0, GS_INTERMISSION, 0, 1},
        {"demo playing", 0, 0, 0, 0, GS_LEVEL, 1, 0},
        {"title screen", 0, 0, 0, 0, GS_DEMOSCREEN, 0, 0},
    };
    for (const case_t &c : cases)
    {
        xom_spectating = c.spectating;
        MenuActive = c.menu;
        automapactive = c.automap_pan;
        am_followplayer = !c.automap_pan;
        automap_mouse_pan = 1;
        paused = c.paused_game;
        gamestate = c.state;
        demoplayback = c.demo;
        advancedemo = 0;
        EXPECT_EQ(D_GrabMouseCallback(), c.grab) << c.what;
    }
    xom_spectating = MenuActive = automapactive = paused = demoplayback = 0;
}

}  // namespace
