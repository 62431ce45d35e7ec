// The engine on third-party data that lacks lumps it looks up by name: a
// copy of the sample IWAD holding only what no game can run without (the
// palette, colour maps, texture tables, patches, flats and maps) runs the
// title loop past its missing demos, opens every menu page, plays a level
// with no sprites, status bar or sounds, shows the intermission and a
// finale, refuses maps the data does not hold, and quits in order on a
// termination signal. Each missing lump is named in one warning.

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "d_display.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_input.h"
#include "i_system.h"
#include "m_bindings.h"
#include "m_controls.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_options.h"
#include "m_optpages.h"
#include "p_game.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

// The sample without every lump a game can go on without.
std::string StrippedSample(const TempDir &dir)
{
    static const std::set<std::string> essential = {"PLAYPAL", "COLORMAP", "TEXTURE1", "TEXTURE2",
                                                     "PNAMES",  "S_START",  "S_END"};
    WadWriter wad(true);
    bool in_section = false;
    int map_lumps = 0;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_SAMPLE_WAD))
    {
        const std::string &n = lump.name;
        if (n == "P_START" || n == "F_START")
        {
            in_section = true;
        }
        if (n.size() == 5 && n.compare(0, 3, "MAP") == 0)
        {
            map_lumps = 11;
        }
        if (in_section || map_lumps > 0 || essential.count(n) != 0)
        {
            wad.Add(n, lump.data);
        }
        map_lumps = map_lumps > 0 ? map_lumps - 1 : 0;
        if (n == "P_END" || n == "F_END")
        {
            in_section = false;
        }
    }
    // The same file name, so the data is identified as the sample is.
    return wad.Write(dir.file("marl-sample.wad"));
}

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

std::vector<menu_t *> EveryPage()
{
    std::vector<menu_t *> pages = {&MainDef,         &EpiDef,          &NewDef,         &ReadDef1,
                                   &ReadDef2,        &SoundDef,        &LoadDef,        &SaveDef,
                                   &MK_Def_Main,     &MK_Def_Video_1,  &MK_Def_Video_2, &MK_Def_Display,
                                   &MK_Def_Sound,    &MK_Def_Controls, &MK_Def_Widgets, &MK_Def_Automap,
                                   &MK_Def_MouseBinds};
    for (menu_t *const *group : {KeybindsMenus, GamepadMenus, GameplayMenus, MiscMenus, LevelMenus})
    {
        const int count = group == KeybindsMenus   ? NUM_KEYBIND_PAGES
                          : group == GamepadMenus  ? NUM_GAMEPAD_PAGES
                          : group == GameplayMenus ? NUM_GAMEPLAY_PAGES
                          : group == MiscMenus     ? NUM_MISC_PAGES
                                                   : NUM_LEVEL_PAGES;
        pages.insert(pages.end(), group, group + count);
    }
    return pages;
}

// Pages advance at once; true once the title loop has passed its first
// two demo steps.
bool TitleLoopPassedTwoDemos()
{
    static int furthest = -1;
    pagetic = std::min(pagetic, 2);
    SCRIPT_CHECK(gameaction != ga_playdemo);
    furthest = std::max(furthest, static_cast<int>(demosequence));
    return main_loop_started && furthest >= 4;
}

TEST(MissingLumps, TheGameGoesOnWithoutWhatItCanDoWithout)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop passes its missing demos", TitleLoopPassedTwoDemos),
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }),
            Do("the menu is open", [] { SCRIPT_CHECK(menuactive); }, 0),
        };
        for (menu_t *page : EveryPage())
        {
            // Drawn here too: a slow build may run all three tics between
            // two frames.
            steps.push_back(Do("a menu page", [page] {
                M_SetupNextMenu(page);
                M_Drawer();
            }, 3));
        }
        const std::vector<script_step_t> play = {
            // Level select on a map the sample lacks: refused with a message.
            Do("level select", [] { M_SetupNextMenu(&MK_Def_Level_1); }),
            Do("START GAME on MAP04", [] {
                level_select[2] = 4;
                // START GAME is the page's last row.
                MK_Def_Level_1.menuitems[MK_Def_Level_1.numitems - 1].handler(0);
            }),
            Do("refused", [] {
                SCRIPT_CHECK(messageToPrint);
                SCRIPT_CHECK(messageString != nullptr &&
                             strstr(messageString, "MAP04 is not in the game data") != nullptr);
                SCRIPT_CHECK(gamestate == GS_DEMOSCREEN);
                PostKey(KEY_ESCAPE);
            }),
            Do("close the menu", [] { menuactive = 0; }),
            Do("a game on the last map", [] { G_DeferedInitNew(2, 1, 3); }),
            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && gamemap == 3; }),
            {"play a while with the automap (no sprites, status bar or sounds)", nullptr,
             [] { PostKey(key_map_toggle); }, 70},
            Do("the next-level key on the last map", [] {
                PostKey(key_map_toggle);
                key_nextlevel = 'j';
                PostKey('j', 'j');
            }),
            Do("refused", [] {
                SCRIPT_CHECK(gamestate == GS_LEVEL && gamemap == 3);
                SCRIPT_CHECK(players[consoleplayer].message != nullptr &&
                             strstr(players[consoleplayer].message, "MAP04 is not in the game data") != nullptr);
            }, 0),
            Do("the level is done", [] { gameaction = ga_completed; }),
            WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
            {"the intermission shows", nullptr, nullptr, 70},
            Do("on to the finale", [] { G_WorldDone(); }),
            WaitFor("the finale", [] { return gamestate == GS_FINALE; }),
            {"the finale shows", nullptr, nullptr, 200},
        };
        steps.insert(steps.end(), play.begin(), play.end());
        RunEngineScript({}, std::move(steps));
    }

    TempDir dir;
    const std::string wad = StrippedSample(dir);
    const process_result_t r = RunScriptChild("MissingLumps.TheGameGoesOnWithoutWhatItCanDoWithout", dir,
                                              {std::string(SCRIPT_IWAD_VARIABLE) + "=" + wad});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    // Each missing lump is named once.
    for (const char *lump : {"M_ZARN", "DEMO1", "STTNUM0", "STCFN065"})
    {
        const std::string warning = std::string("no lump ") + lump + ";";
        const size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << lump << "\n" << r.err;
        EXPECT_EQ(at, r.err.rfind(warning)) << lump;
    }
    EXPECT_NE(r.err.find("no frame A of sprite"), std::string::npos) << r.err;
}

// A damaged picture for add-ons: the posts of a 4 x 4 picture run past its
// lump.
std::string DamagedPicture()
{
    std::string damaged = MakePatch(4, 4, std::vector<uint8_t>(16, 1));
    damaged.resize(damaged.size() - 6);
    return damaged;
}

// An add-on whose chat-font glyph, digits, menu headings, cursor, slider,
// save-page frame, help page, pause picture and view border are damaged
// pictures: a level in progress opens the menu with Esc and every page,
// pauses with the pause key, opens the volume page with its function key,
// shrinks the view to show the border and goes on to the intermission,
// each damaged picture left out and named once in a warning with its file.
TEST(DamagedLumps, OptionalPicturesAreLeftOutWithOneWarning)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
            Do("a new game", [] { G_DeferedInitNew(2, 1, 1); }),
            WaitFor("the level runs", [] { return gamestate == GS_LEVEL; }),
            {"a message with the damaged glyph", nullptr,
             [] { players[consoleplayer].message = "A MESSAGE"; }, 35},
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }, 10),
            Do("the menu is open", [] { SCRIPT_CHECK(menuactive); }, 0),
        };
        // Each page is drawn here as well as by the frames that follow: a
        // slow build can run several tics between two frames, and a page
        // shown for three tics might never be drawn.
        for (menu_t *page : EveryPage())
        {
            steps.push_back(Do("a menu page", [page] {
                M_SetupNextMenu(page);
                M_Drawer();
            }, 3));
        }
        const std::vector<script_step_t> play = {
            Do("close the menu", [] { menuactive = 0; }),
            Do("the pause key", [] { PostKey(key_pause); }, 10),
            Do("paused", [] {
                SCRIPT_CHECK(paused);
                PostKey(key_pause);
            }),
            // The pause key's second press reaches the game through a tic
            // command, which a slow build may run a few tics later.
            {"the volume key", [] { return !paused; }, [] { PostKey(key_menu_volume); }, 10},
            Do("the volume page is open", [] {
                SCRIPT_CHECK(menuactive && currentMenu == &SoundDef);
                menuactive = 0;
            }),
            {"a smaller view with its border", [] { return !paused; },
             [] {
                 PostKey(key_menu_decscreen);
                 PostKey(key_menu_decscreen);
             },
             10},
            Do("the level is done", [] {
                SCRIPT_CHECK(gamestate == GS_LEVEL);
                gameaction = ga_completed;
            }),
            WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
            {"the intermission counts", nullptr, nullptr, 140},
        };
        steps.insert(steps.end(), play.begin(), play.end());
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"}, std::move(steps));
    }

    TempDir dir;
    static const char *const damaged_lumps[] = {
        "STCFN065", "STTNUM0",  "WINUM0",   "M_SKULL1", "M_SKULL2", "M_ZARN",   "M_NGAME", "M_OPTION",
        "M_LOADG",  "M_NEWG",   "M_SKILL",  "M_SVOL",   "M_THERMM", "M_LSCNTR", "HELP1",   "M_PAUSE",
        "brdr_t",   "brdr_tl",
    };
    WadWriter add_on;
    for (const char *lump : damaged_lumps)
    {
        add_on.Add(lump, DamagedPicture());
    }
    const std::string wad = add_on.Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("DamagedLumps.OptionalPicturesAreLeftOutWithOneWarning", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    for (const char *lump : damaged_lumps)
    {
        const std::string warning = std::string("Warning: lump ") + lump + " of " + wad +
                                    " is not a valid picture; going on without it.";
        const size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << lump << "\n" << r.err;
        EXPECT_EQ(at, r.err.rfind(warning)) << lump;
    }
}

// A damaged picture the game cannot be shown without (the status bar's
// background, the title page shown first) ends the start, before the first
// tic, with a line naming the lump and its file.
TEST(DamagedLumps, RequiredPictureEndsTheStartNamingItsFile)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"},
                        {
                            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                            Do("a new game", [] { G_DeferedInitNew(2, 1, 1); }),
                            WaitFor("the level runs", [] { return gamestate == GS_LEVEL; }),
                        });
    }

    for (const char *lump : {"STBAR", "TITLEPIC"})
    {
        SCOPED_TRACE(lump);
        TempDir dir;
        const std::string wad = WadWriter().Add(lump, DamagedPicture()).Write(dir.file("damaged.wad"));
        const process_result_t r = RunScriptChild("DamagedLumps.RequiredPictureEndsTheStartNamingItsFile", dir);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        const std::string line = std::string("lump ") + lump + " of " + wad + " is not a valid picture";
        EXPECT_NE((r.out + r.err).find(line), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
    }
}

// SIGTERM (from a service manager, timeout or kill) quits as the quit
// prompt's "yes" does: the demo being recorded and the configuration are
// written and the exit status is 0.
TEST(QuitSignal, TermQuitsInOrder)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-record", "sig"},
                        {
                            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                            Do("a new game", [] { G_DeferedInitNew(2, 1, 1); }),
                            {"the level runs a while", [] { return gamestate == GS_LEVEL; }, nullptr, 35},
                            Do("SIGTERM", [] {
                                printf("about to quit\n");
                                fflush(stdout);
                                // The program entry installs the handlers.
                                I_InstallQuitSignals();
                                raise(SIGTERM);
                            }, 35),
                            Do("still running", [] { SCRIPT_CHECK(false); }),
                        });
    }

    TempDir dir;
    const process_result_t r = RunScriptChild("QuitSignal.TermQuitsInOrder", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("about to quit"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
    EXPECT_GT(ReadWholeFile(dir.file("sig.lmp")).size(), 13u) << r.out << r.err;
    // The configuration was saved whole (the script wrote only a few lines).
    EXPECT_GT(ReadWholeFile(dir.file("script.ini")).size(), 2000u);
}

}  // namespace
