// The Mirel engine on third-party data that lacks lumps it looks up by
// name: a copy of the sample IWAD holding only what no game can run
// without (the palette, colour and fade maps, translucency tables, texture
// tables, patches, flats, maps and the scripts that describe them) runs the
// title loop, opens every menu page and the info pages, plays a level with
// no sprites, status bar, fonts or sounds, travels through the
// intermission, refuses travel to a map the data does not hold and shows
// the finale. Each missing lump is named in one warning.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "g_game.h"
#include "i_input.h"
#include "m_controls.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "p_game.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

std::string StrippedSample(const TempDir &dir)
{
    static const std::set<std::string> essential = {
        "PLAYPAL", "COLORMAP", "FOGMAP",   "MAPINFO", "SNDINFO", "SNDSEQ", "ANIMDEFS",
        "CLUS1MSG",  // tells the data apart from the old version's
        "TEXTURE1", "TEXTURE2", "PNAMES",  "S_START", "S_END"};
    WadWriter wad(true);
    bool in_section = false;
    int map_lumps = 0;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
    {
        const std::string &n = lump.name;
        if (n == "P_START" || n == "F_START")
        {
            in_section = true;
        }
        if (n.size() == 5 && n.compare(0, 3, "MAP") == 0)
        {
            map_lumps = 12;
        }
        if (in_section || map_lumps > 0 || essential.count(n) != 0 || n.compare(0, 7, "TRANTBL") == 0)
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
    return wad.Write(dir.file("marl-mirel-sample.wad"));
}

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

TEST(MirelMissingLumps, TheGameGoesOnWithoutWhatItCanDoWithout)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop runs",
                    [] {
                        static int furthest = -1;
                        pagetic = std::min(pagetic, 2);
                        furthest = std::max(furthest, static_cast<int>(demosequence));
                        return gametic > 5 && furthest >= 4;
                    }),
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }),
            Do("the menu is open", [] { SCRIPT_CHECK(MenuActive); }, 0),
        };
        for (int i = 0; i < MENU_COUNT; ++i)
        {
            // Drawn here too: a slow build may run all three tics between
            // two frames.
            steps.push_back(Do("a menu page", [i] {
                CurrentMenu = Menus[i];
                MN_PickShownItem();
                MN_Drawer();
            }, 3));
        }
        for (int info = 1; info <= 3; ++info)
        {
            steps.push_back(Do("an info page", [info] {
                InfoType = info;
                MN_Drawer();
            }, 3));
        }
        const std::vector<script_step_t> play = {
            Do("close the menu", [] {
                InfoType = 0;
                MenuActive = 0;
                CurrentMenu = Menus[MENU_MAIN];
            }),
            Do("a new game", [] {
                TempSkill = 2;
                gameaction = ga_newgame;
            }),
            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && usergame; }),
            {"play a while (no sprites, status bar, fonts or sounds)", nullptr, nullptr, 70},
            // The refusal's message is read at once: a pickup or other
            // message of the next tic may take its place.
            Do("travel to a map the data does not hold", [] {
                G_Completed(7, 0);
                SCRIPT_CHECK(gameaction == ga_nothing);
                SCRIPT_CHECK(strstr(players[consoleplayer].message, "MAP07 is not in the game data") != nullptr);
            }, 1),
            Do("refused", [] {
                SCRIPT_CHECK(gameaction == ga_nothing);
                SCRIPT_CHECK(gamestate == GS_LEVEL);
            }, 0),
            Do("travel to another map", [] {
                // The intermission goes on at a press of the use key.
                script_command_hook = [](ticcmd_t *cmd) {
                    static int tics = 0;
                    if (gamestate == GS_INTERMISSION && (++tics & 8) != 0)
                    {
                        cmd->buttons |= BT_USE;
                    }
                };
                G_Completed(gamemap == 3 ? 4 : 3, 0);
            }),
            WaitFor("the next level runs", [] { return gamestate == GS_LEVEL && gamemap != 2; }),
            {"play a while", nullptr, nullptr, 35},
            Do("the game is won", [] { G_Completed(-1, -1); }),
            WaitFor("the finale", [] { return gamestate == GS_FINALE; }),
            {"the finale shows", nullptr, nullptr, 400},
        };
        steps.insert(steps.end(), play.begin(), play.end());
        RunEngineScript({}, std::move(steps));
    }

    TempDir dir;
    const std::string wad = StrippedSample(dir);
    const process_result_t r = RunScriptChild("MirelMissingLumps.TheGameGoesOnWithoutWhatItCanDoWithout", dir,
                                              {std::string(SCRIPT_IWAD_VARIABLE) + "=" + wad});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    // Each missing lump is named once.
    for (const char *lump : {"TITLE", "FONTA_S", "QXBAR", "FINALE1"})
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

// An add-on whose font-A glyph of 'A', status-bar digit 0, menu heading,
// flame frame, cursor, class box and walking frame, slider, save-page
// frame, help page, pause picture and view border are damaged pictures: a
// level in progress opens the menu with Esc and every page, the class page
// and a help page, pauses with the pause key, opens the volume page with
// its function key and shrinks the view to show the border, each damaged
// picture left out and named once in a warning with its file.
TEST(MirelDamagedLumps, OptionalPicturesAreLeftOutWithOneWarning)
{
    if (IsScriptChild())
    {
        std::vector<script_step_t> steps = {
            WaitFor("the title loop runs", [] { return gametic > 5; }),
            Do("a new game", [] {
                TempSkill = 2;
                gameaction = ga_newgame;
            }),
            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && usergame; }),
            {"a message with the damaged glyph", nullptr,
             [] {
                 strcpy(players[consoleplayer].message, "A MESSAGE");
                 players[consoleplayer].message_tics = 70;
             },
             35},
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }, 10),
            Do("the menu is open", [] { SCRIPT_CHECK(MenuActive); }, 0),
        };
        // Each page is drawn here as well as by the frames that follow: a
        // slow build can run several tics between two frames, and a page
        // shown for three tics might never be drawn.
        for (int i = 0; i < MENU_COUNT; ++i)
        {
            steps.push_back(Do("a menu page", [i] {
                CurrentMenu = Menus[i];
                MN_PickShownItem();
                MN_Drawer();
            }, 3));
        }
        const std::vector<script_step_t> play = {
            // Every walking frame of the first class comes round.
            Do("the class page", [] {
                CurrentMenu = Menus[MENU_CLASS];
                MN_PickShownItem();
            }, 35),
            Do("a help page", [] {
                InfoType = 1;
                MN_Drawer();
            }, 3),
            // As the menu's own closing does, so the pause it holds ends.
            Do("close the menu", [] {
                InfoType = 0;
                MN_DeactivateMenu();
            }),
            Do("the pause key", [] { PostKey(key_pause); }, 10),
            Do("paused", [] {
                SCRIPT_CHECK(paused);
                PostKey(key_pause);
            }),
            // The pause key's second press reaches the game through a tic
            // command, which a slow build may run a few tics later.
            {"the volume key", [] { return !paused; }, [] { PostKey(key_menu_volume); }, 10},
            Do("the volume page is open", [] {
                SCRIPT_CHECK(MenuActive && CurrentMenu == Menus[MENU_OPTIONS2]);
                MN_DeactivateMenu();
            }),
            {"a smaller view with its border", [] { return !paused; },
             [] {
                 PostKey(key_menu_decscreen);
                 PostKey(key_menu_decscreen);
             },
             10},
            Do("still in the level", [] { SCRIPT_CHECK(gamestate == GS_LEVEL); }, 0),
        };
        steps.insert(steps.end(), play.begin(), play.end());
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"}, std::move(steps));
    }

    TempDir dir;
    static const char *const damaged_lumps[] = {
        "IN0",    "M_VLMR", "FBULA3", "M_SLCTR1", "M_SLCTR2", "M_FBOX", "M_FWALK1",
        "M_SLDKB", "M_FSLOT", "HELP1", "PAUSED",   "bordt",
    };
    // The font's glyphs are found by their place after its marker: the
    // add-on brings the whole font. Each other picture is looked up by its
    // own name and comes alone.
    WadWriter wad;
    bool in_font = false;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
    {
        const std::string &n = lump.name;
        in_font = in_font || n == "FONTA_S";
        if (in_font)
        {
            wad.Add(n, n == "FONTA33" ? DamagedPicture() : lump.data);
        }
        in_font = in_font && n != "FONTA_E";
    }
    for (const char *lump : damaged_lumps)
    {
        wad.Add(lump, DamagedPicture());
    }
    const std::string path = wad.Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedLumps.OptionalPicturesAreLeftOutWithOneWarning", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    std::vector<std::string> expected(std::begin(damaged_lumps), std::end(damaged_lumps));
    expected.push_back("FONTA33");
    for (const std::string &lump : expected)
    {
        const std::string warning =
            "Warning: lump " + lump + " of " + path + " is not a valid picture; going on without it.";
        const size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << lump << "\n" << r.err;
        EXPECT_EQ(at, r.err.rfind(warning)) << lump;
    }
}

// An undamaged add-on that replaces only the first picture of a status-bar
// digit run (taken from the sample itself): the game starts and plays a
// level with the bar, the other digits coming from the sample, and nothing
// is warned about.
TEST(MirelDamagedLumps, AddOnWithOneDigitOfARunPlays)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/digit.wad"},
                        {
                            WaitFor("the title loop runs", [] { return gametic > 5; }),
                            Do("a new game", [] {
                                TempSkill = 2;
                                gameaction = ga_newgame;
                            }),
                            WaitFor("the level runs", [] { return gamestate == GS_LEVEL && usergame; }),
                            {"the bar shows", nullptr, nullptr, 35},
                        });
    }

    for (const char *digit : {"SMALLIN0", "IN0", "FONTB16"})
    {
        SCOPED_TRACE(digit);
        TempDir dir;
        WadWriter wad;
        for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
        {
            if (lump.name == digit)
            {
                wad.Add(lump.name, lump.data);
                break;
            }
        }
        wad.Write(dir.file("digit.wad"));
        const process_result_t r = RunScriptChild("MirelDamagedLumps.AddOnWithOneDigitOfARunPlays", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.err.find("Warning: lump"), std::string::npos) << r.err;
        EXPECT_EQ(r.err.find("no lump"), std::string::npos) << r.err;
    }
}

// A title page that is neither a picture nor a raw block of 200 rows ends
// the start, before the first tic, with a line naming the lump and its
// file.
TEST(MirelDamagedLumps, BadTitlePageEndsTheStartNamingItsFile)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"},
                        {
                            WaitFor("the title loop runs", [] { return gametic > 35; }),
                        });
    }

    TempDir dir;
    const std::string path = WadWriter().Add("TITLE", std::string(64001, '\x09')).Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedLumps.BadTitlePageEndsTheStartNamingItsFile", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    const std::string line = "Invalid fullscreen graphic: lump TITLE of " + path;
    EXPECT_NE((r.out + r.err).find(line), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
}

}  // namespace
