// The engine on an add-on whose sprites and flats are damaged: the
// zombieman's front picture with posts past its lump, the imp's with a
// column offset past its lump, the pistol's with a width its lump has no
// column offsets for, the hall's floor flat, the view border's flat and the
// menu background flat a few bytes long. A level plays with the zombies in
// view, an imp facing the player and the pistol raised, shrinks the view to
// show its border, opens a menu page over its flat and goes on to the cast
// call, which shows the zombieman first; each damaged lump is left out or
// padded and named once in a warning with its file.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "d_display.h"
#include "d_loop.h"
#include "engine_script.h"
#include "f_local.h"
#include "f_finale.h"
#include "g_game.h"
#include "i_input.h"
#include "info.h"
#include "m_controls.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_optpages.h"
#include "p_local.h"
#include "p_mobj.h"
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

// A lump of the sample, by name.
std::string SampleLump(const std::string &name)
{
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_SAMPLE_WAD))
    {
        if (lump.name == name)
        {
            return lump.data;
        }
    }
    ADD_FAILURE() << name << " is not in the sample";
    return {};
}

// The posts of a 4 x 4 picture run past its lump.
std::string PostsPastTheLump()
{
    std::string damaged = MakePatch(4, 4, std::vector<uint8_t>(16, 1));
    damaged.resize(damaged.size() - 6);
    return damaged;
}

TEST(DamagedArt, SpritesAndFlatsAreLeftOutOrPaddedWithOneWarning)
{
    if (IsScriptChild())
    {
        RunEngineScript(
            {"-file", ScriptFolder() + "/damaged.wad"},
            {
                WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                Do("a new game", [] { G_DeferedInitNew(2, 1, 1); }),
                WaitFor("the level runs", [] { return gamestate == GS_LEVEL; }),
                Do("an imp in front of the player, facing it",
                   [] {
                       mobj_t *imp = P_SpawnMobj(160 * FRACUNIT, 224 * FRACUNIT, ONFLOORZ, MT_TROOP);
                       imp->angle = ANG180;
                   },
                   35),
                {"a smaller view with its border", nullptr,
                 [] {
                     PostKey(key_menu_decscreen);
                     PostKey(key_menu_decscreen);
                 },
                 10},
                Do("still in the level", [] { SCRIPT_CHECK(gamestate == GS_LEVEL); }),
                Do("escape opens the menu", [] { PostKey(KEY_ESCAPE); }, 10),
                // Drawn here as well as by the frames that follow: a slow
                // build can run several tics between two frames.
                Do("the level select page, over its flat", [] {
                    SCRIPT_CHECK(menuactive);
                    M_SetupNextMenu(&MK_Def_Level_1);
                    M_Drawer();
                }, 3),
                Do("close the menu", [] { menuactive = 0; }),
                Do("the cast call", [] {
                    F_StartFinale();
                    F_StartCast();
                }),
                WaitFor("the cast shows", [] { return gamestate == GS_FINALE; }),
                {"the zombieman walks", nullptr, nullptr, 35},
            });
    }

    TempDir dir;
    std::string offset_past = SampleLump("TROOA1");
    PutInt32(offset_past, 8 + 4 * 3, 0x7FFFFFF0);
    std::string too_wide = SampleLump("PISGA0");
    too_wide[1] = '\x70';
    WadWriter add_on;
    add_on.Add("S_START")
        .Add("POSSA1", PostsPastTheLump())
        .Add("TROOA1", offset_past)
        .Add("PISGA0", too_wide)
        .Add("S_END")
        .Add("F_START")
        .Add("FLRTILE", std::string(10, '\x07'))
        .Add("F_END")
        .Add("GRNROCK", std::string(10, '\x07'))
        .Add("FLOOR4_8", std::string(10, '\x07'));
    const std::string wad = add_on.Write(dir.file("damaged.wad"));
    const process_result_t r =
        RunScriptChild("DamagedArt.SpritesAndFlatsAreLeftOutOrPaddedWithOneWarning", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    std::vector<std::string> warnings;
    for (const char *lump : {"POSSA1", "TROOA1", "PISGA0"})
    {
        warnings.push_back(std::string("Warning: lump ") + lump + " of " + wad +
                           " is not a valid picture; going on without it.");
    }
    for (const char *lump : {"FLRTILE", "GRNROCK", "FLOOR4_8"})
    {
        warnings.push_back(std::string("Warning: lump ") + lump + " of " + wad +
                           " is shorter than a flat (10 of 4096 bytes); going on with the rest in colour 0.");
    }
    for (const std::string &warning : warnings)
    {
        const size_t at = r.err.find(warning);
        EXPECT_NE(at, std::string::npos) << warning << "\n" << r.err;
        EXPECT_EQ(at, r.err.rfind(warning)) << warning;
    }
}

}  // namespace
