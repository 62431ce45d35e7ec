// What a newcomer sees of the Mirel sample IWAD: marl-mirel started as
// "make run-mirel" starts it (the sample IWAD, nothing else) runs its title
// loop for over a minute of game time: the title page, the three demos the
// engine recorded on the sample maps with the credit page between them,
// and the menu opened and closed over a demo. Each page and demo frame is
// checked to show a picture (many colours, drawn sprites in the levels);
// each demo must play to its end exactly as it was recorded, ending where
// the recording ended, and the program must still be running afterwards.
//
// MARL_SHOWCASE_DUMP=<dir> writes the checked frames there as PNG files
// (the picture in docs/ is made that way).

#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "frame_png.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "i_video.h"
#include "mirel_demo_data.h"
#include "mn_menu.h"
#include "p_mobj.h"
#include "process.h"
#include "r_things.h"

namespace
{

// ---- Parent side ----

TEST(MirelSampleShowcase, TitleLoopRunsAMinuteShowingPagesDemosAndMenu)
{
    if (IsScriptChild())
    {
        GTEST_SKIP() << "inside the child";
    }
    TempDir dir;
    std::vector<std::string> env;
    if (const char *dump = getenv("MARL_SHOWCASE_DUMP"))
    {
        env.push_back(std::string("MARL_SHOWCASE_DUMP=") + dump);
    }
    const process_result_t r = RunScriptChild("MirelSampleShowcaseChild.*", dir, env, 240);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// The sample can be won: the shrine's switch on the second map ends the
// game and the finale shows.
TEST(MirelSampleShowcase, TheShrineSwitchWinsTheGame)
{
    if (IsScriptChild())
    {
        GTEST_SKIP() << "inside the child";
    }
    TempDir dir;
    const process_result_t r = RunScriptChild("MirelSampleShowcaseChild.WinsTheGame", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// ---- Child side ----

// Distinct colours of the frame inside a margin of that fraction of its
// size.
size_t Colours(double margin)
{
    std::set<pixel_t> colours;
    const int x0 = static_cast<int>(SCREENWIDTH * margin), y0 = static_cast<int>(SCREENHEIGHT * margin);
    for (int x = x0; x < SCREENWIDTH - x0; ++x)
    {
        for (int y = y0; y < SCREENHEIGHT - y0; ++y)
        {
            colours.insert(I_VideoBuffer[x * SCREENHEIGHT + y]);
        }
    }
    return colours.size();
}

void Dump(const std::string &name)
{
    DumpFramePNG("MARL_SHOWCASE_DUMP", name, std::vector<pixel_t>(I_VideoBuffer, I_VideoBuffer + SCREENAREA));
}

// A page of the title loop (not the blank screen before it starts).
bool OnPage(const char *page)
{
    return gamestate == GS_DEMOSCREEN && demosequence >= 0 && pagename != nullptr && strcmp(pagename, page) == 0;
}

// The demo being played (0 .. 2), or -1.
int PlayingDemo()
{
    if (!demoplayback || defdemoname == nullptr)
    {
        return -1;
    }
    for (int i = 0; i < MIREL_DEMOS; ++i)
    {
        if (strcasecmp(defdemoname, mirel_demos[i].lump) == 0)
        {
            return i;
        }
    }
    return -1;
}

// Where each demo's player stood after the last tic the demo played.
struct seen_t
{
    int tics = -1;
    int map = 0;
    int x = 0, y = 0;
    int health = 0;
};
seen_t seen[MIREL_DEMOS];

void Watch()
{
    const int demo = PlayingDemo();
    const player_t &p = players[consoleplayer];
    if (demo >= 0 && gamestate == GS_LEVEL && p.mo != nullptr)
    {
        seen[demo] = {defdemotics, gamemap, p.mo->x, p.mo->y, p.health};
    }
}

script_step_t WaitFor(const char *what, std::function<bool()> ready, std::function<void()> act = nullptr)
{
    return {what, std::move(ready), std::move(act), 1};
}

// A demo's level, some tics in: the view, with the sample's sprites in it
// when the map has things (the step waits until a few are in sight).
script_step_t DemoShown(int demo, bool things_in_view)
{
    const std::string name = "demo" + std::to_string(demo + 1);
    return WaitFor(
        "a demo plays",
        [demo, things_in_view] {
            return PlayingDemo() == demo && leveltime > 20 && (!things_in_view || num_vissprite >= 2);
        },
        [name] {
            SCRIPT_CHECK(gamestate == GS_LEVEL);
            SCRIPT_CHECK(Colours(0) >= 16);
            Dump(name);
        });
}

// The demo has ended exactly where its recording ended.
script_step_t DemoEnded(int demo)
{
    return WaitFor(
        "a demo ends", [demo] { return PlayingDemo() != demo; },
        [demo] {
            const mirel_demo_t &want = mirel_demos[demo];
            const seen_t &got = seen[demo];
            SCRIPT_CHECK_EQ(got.tics, want.tics);
            SCRIPT_CHECK_EQ(got.map, want.map);
            SCRIPT_CHECK_EQ(got.x, want.x);
            SCRIPT_CHECK_EQ(got.y, want.y);
            SCRIPT_CHECK_EQ(got.health, want.health);
        });
}

TEST(MirelSampleShowcaseChild, PlaysTheTitleLoop)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "runs only as the child of MirelSampleShowcase";
    }
    script_after_tic_hook = Watch;
    std::vector<script_step_t> steps = {
        WaitFor("the title page", [] { return OnPage("TITLE") && demosequence == 0 && pagetic < 200; },
                [] {
                    SCRIPT_CHECK(Colours(0.25) >= 6);
                    Dump("title");
                }),
        DemoShown(0, true),
        // The menu opens over the demo and closes again; the demo goes on.
        {"open the menu", nullptr, [] { PostKey(KEY_ESCAPE); }, 4},
        WaitFor("the menu is open", [] { return MenuActive != 0; },
                [] {
                    SCRIPT_CHECK(PlayingDemo() == 0);
                    Dump("menu");
                }),
        {"close the menu", nullptr, [] { PostKey(KEY_ESCAPE); }, 4},
        WaitFor("the menu is closed", [] { return MenuActive == 0; },
                [] { SCRIPT_CHECK(PlayingDemo() == 0); }),
        DemoEnded(0),
        WaitFor("the credit page", [] { return OnPage("CREDIT"); }, [] { SCRIPT_CHECK(Colours(0.25) >= 3); }),
        DemoShown(1, true),
        DemoEnded(1),
        WaitFor("the credit page again", [] { return OnPage("CREDIT"); }),
        DemoShown(2, false),
        DemoEnded(2),
        // Back to the title, more than a minute of game time in.
        WaitFor("the title again", [] { return OnPage("TITLE"); },
                [] { SCRIPT_CHECK(gametic > 35 * 60); }),
    };
    RunEngineScript({}, std::move(steps), "vid_resolution 2\nvid_widescreen 3\n");
}

// From the start of the second map (facing east) north past the yard's
// sliding block, east into the shrine, and use on its far wall.
TEST(MirelSampleShowcaseChild, WinsTheGame)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "runs only as the child of MirelSampleShowcase";
    }
    script_command_hook = [](ticcmd_t *cmd) {
        const mobj_t *mo = players[consoleplayer].mo;
        if (gamestate != GS_LEVEL || mo == nullptr)
        {
            return;
        }
        if (mo->y < 300 * FRACUNIT)
        {
            cmd->sidemove = -40;
        }
        else if (mo->x < 790 * FRACUNIT)
        {
            cmd->forwardmove = 40;
        }
        else
        {
            cmd->buttons |= leveltime % 2 ? BT_USE : 0;
        }
    };
    std::vector<script_step_t> steps = {
        WaitFor("the finale", [] { return gamestate == GS_FINALE; },
                [] { SCRIPT_CHECK_EQ(gamemap, 2); }),
        WaitFor("the finale's first text", [] { return gamestate == GS_FINALE && Colours(0.25) >= 3; }),
    };
    RunEngineScript({"-warp", "2", "-skill", "2"}, std::move(steps));
}

}  // namespace
