// The Mirel engine on an add-on whose fist picture has a column offset
// past its lump and whose floor flat, view border flat and menu background
// flat are a few bytes long: a level plays with the fist raised over that
// floor, shrinks the view to show its border and opens every menu page;
// the picture is left out, the flats are padded, and each is named once in
// a warning with its file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d_loop.h"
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

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

TEST(MirelDamagedArt, SpriteAndFlatsAreLeftOutOrPaddedWithOneWarning)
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
            {"the fist shows", nullptr, nullptr, 35},
            {"a smaller view with its border", nullptr,
             [] {
                 PostKey(key_menu_decscreen);
                 PostKey(key_menu_decscreen);
             },
             35},
            Do("still in the level", [] { SCRIPT_CHECK(gamestate == GS_LEVEL); }, 0),
            Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }, 10),
            Do("the menu is open", [] { SCRIPT_CHECK(MenuActive); }, 0),
        };
        // Drawn here as well as by the frames that follow: a slow build can
        // run several tics between two frames.
        for (int i = 0; i < MENU_COUNT; ++i)
        {
            steps.push_back(Do("a menu page", [i] {
                CurrentMenu = Menus[i];
                MN_PickShownItem();
                MN_Drawer();
            }, 3));
        }
        steps.push_back(Do("close the menu", [] { MN_DeactivateMenu(); }));
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad"}, std::move(steps));
    }

    TempDir dir;
    std::string fist;
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
    {
        if (lump.name == "FPCHA0")
        {
            fist = lump.data;
        }
    }
    ASSERT_GT(fist.size(), 8u + 4 * 4);
    PutInt32(fist, 8 + 4 * 3, 0x7FFFFFF0);
    WadWriter add_on;
    add_on.Add("S_START")
        .Add("FPCHA0", fist)
        .Add("S_END")
        .Add("F_START")
        .Add("FLOOR1", std::string(10, '\x07'))
        .Add("F_022", std::string(10, '\x07'))
        .Add("F_032", std::string(10, '\x07'))
        .Add("F_END");
    const std::string wad = add_on.Write(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedArt.SpriteAndFlatsAreLeftOutOrPaddedWithOneWarning", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    const std::string warnings[] = {
        "Warning: lump FPCHA0 of " + wad + " is not a valid picture; going on without it.",
        "Warning: lump FLOOR1 of " + wad +
            " is shorter than a flat (10 of 4096 bytes); going on with the rest in colour 0.",
        "Warning: lump F_022 of " + wad +
            " is shorter than a flat (10 of 4096 bytes); going on with the rest in colour 0.",
        "Warning: lump F_032 of " + wad +
            " is shorter than a flat (10 of 4096 bytes); going on with the rest in colour 0.",
    };
    for (const std::string &warning : warnings)
    {
        const size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << warning << "\n" << r.err;
        EXPECT_EQ(at, r.err.rfind(warning)) << warning;
    }
}

}  // namespace
