// The engine on add-ons that damage maps (a sidedef names a sector the map
// lacks). Once the game runs, every way a map is loaded during play meets
// such a map alike: one line on the error stream naming the lump and its
// file, the same words on screen with the file named by its base name,
// and the game goes where it must: to the title sequence after the next
// level, a new game or a save loaded at start-up; on with the title loop
// after a title-loop demo (told once); on exactly as it was after a save
// loaded from the menu or by quick load, the level-warp cheat, or a rewind
// into a map changed on disk since, the game then playing on as one that
// never tried. A recording goes the same way: on with a game kept, ended
// and written with a game given up, the program going on; its demo plays
// back the game up to the refusal. A damaged start map is refused at
// start-up, before the first tic.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_display.h"
#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_save.h"
#include "i_input.h"
#include "i_system.h"
#include "m_controls.h"
#include "m_local.h"
#include "m_misc.h"
#include "p_game.h"
#include "p_saveg.h"
#include "process.h"
#include "refused_maps.h"
#include "wad_writer.h"
#include "world_checksum.h"

namespace
{

// ---- Child side ----

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

script_step_t Key(const char *what, int key, int wait = 2)
{
    return {what, nullptr, [key] { PostKey(key); }, wait};
}

std::string AddOn()
{
    return ScriptFolder() + "/damaged.wad";
}

bool BoxSays(const char *words)
{
    return messageToPrint && messageString != nullptr && strstr(messageString, words) != nullptr;
}

bool AtTheTitle()
{
    return gamestate != GS_LEVEL && !usergame;
}

bool OnLevel(int map)
{
    // A tic of the level has run: the game runs, so a map refused from
    // now on is refused during play.
    return gamestate == GS_LEVEL && gamemap == map && leveltime > 0 && usergame && !menuactive &&
           gameaction == ga_nothing;
}

// The refusal's box: its words reported, where the game is checked, then
// closed with a key.
int refusal_asked_at;

std::vector<script_step_t> RefusalShown(const char *what, const char *words, std::function<void()> where)
{
    return {
        Do("the refusal comes", [] { refusal_asked_at = ScriptTic(); }, 0),
        // Two seconds of game time at most: a refusal that shows nothing
        // fails at once instead of waiting for the step's time to run out.
        WaitFor(what, [words] { return BoxSays(words) || ScriptTic() > refusal_asked_at + 70; }),
        Do("the words and where the game is", [what, words, where] {
            SCRIPT_CHECK(BoxSays(words));
            if (BoxSays(words))
            {
                ReportOnScreen(what, messageString);
            }
            where();
        }, 0),
        Do("a key closes it", [] {
            if (messageToPrint)
            {
                PostKey(KEY_ENTER);
            }
        }),
        WaitFor("the box closes", [] { return !messageToPrint; }),
    };
}

std::vector<script_step_t> Then(std::vector<script_step_t> steps, std::vector<script_step_t> more)
{
    for (script_step_t &step : more)
    {
        steps.push_back(std::move(step));
    }
    return steps;
}

// A save into slot 0 once the level plays.
std::vector<script_step_t> SaveSteps(int map)
{
    return {
        WaitFor("the level plays", [map] { return OnLevel(map) && leveltime > 10; }),
        Do("a save", [map] {
            savegameslot = 0;
            M_StringCopy(savedescription, map == 2 ? "MAP02" : "MAP03", sizeof(savedescription));
            G_DoSaveGame();
        }),
    };
}

// The movement of level tic t on a map: the same for the game that meets
// the refusals as for the one that never tries.
void DriveByLevelTime()
{
    script_command_hook = [](ticcmd_t *cmd) {
        if (gamestate != GS_LEVEL)
        {
            return;
        }
        const int t = leveltime + 1000 * gamemap;
        cmd->forwardmove = static_cast<int8_t>(((t / 24) % 2) != 0 ? 20 : -20);
        cmd->sidemove = static_cast<int8_t>((((t / 40) % 3) - 1) * 10);
        cmd->angleturn = static_cast<int16_t>((t % 90) < 6 ? 640 : ((t % 90) < 12 ? -640 : 0));
        if ((cmd->buttons & BT_SPECIAL) == 0)
        {
            cmd->buttons = (t % 9) == 0 ? BT_ATTACK : 0;
        }
    };
    // The first level ends at the same level time in both games, and the
    // intermission at its first tic.
    script_after_tic_hook = [] {
        if (gamestate == GS_LEVEL)
        {
            // Up to where both games are sure to come, whatever tics a
            // frame runs at the end.
            if (gamemap == 1 || leveltime <= 140)
            {
                ReportWorld(gamemap, leveltime, FullWorldChecksum());
            }
            if (gamemap == 1 && leveltime == 280 && gameaction == ga_nothing)
            {
                gameaction = ga_completed;
            }
        }
        else if (gamestate == GS_INTERMISSION && gameaction == ga_nothing)
        {
            G_WorldDone();
        }
    };
}

// The game has played map to the level time, or has been lost to the
// title (a check has failed then), so that a lost game ends the run at
// once.
bool Played(int map, int time)
{
    return (OnLevel(map) && leveltime >= time) || AtTheTitle();
}

// The game on MAP01 of an add-on that damages MAP03 meets the refusal of a
// save made on MAP03 (loaded from the menu, by quick load choosing the
// slot, and by quick load at once) and of the level-warp cheat to MAP03,
// then on MAP02 that of a rewind into MAP01, which the add-on damages by
// then. Without "tried" it plays the
// same game without trying.
std::vector<script_step_t> GameKeptSteps(bool tried)
{
    const auto on_map = [](int map) {
        return [map] { SCRIPT_CHECK(gamestate == GS_LEVEL && gamemap == map && usergame); };
    };
    std::vector<script_step_t> steps = {
        WaitFor("MAP01 plays", [] { return Played(1, 70); }),
    };
    if (tried)
    {
        steps = Then(steps, {
                                Key("F3 opens the load page", KEY_F3, 3),
                                Key("enter loads slot 0", KEY_ENTER, 1),
                                WaitFor("the question about the other WAD",
                                        [] { return BoxSays("this savegame requires the file"); }),
                                Key("y loads it anyway", 'y', 1),
                            });
        steps = Then(steps, RefusalShown("menu load", "game not loaded", on_map(1)));
    }
    steps.push_back(WaitFor("later", [] { return Played(1, 140); }));
    if (tried)
    {
        steps = Then(steps, {
                                Key("F9 without a quick slot opens the load page", KEY_F9, 3),
                                Do("the quick slot is to be chosen",
                                   [] { SCRIPT_CHECK(menuactive && currentMenu == &LoadDef && quickSaveSlot == -2); },
                                   0),
                                Key("enter loads slot 0", KEY_ENTER, 1),
                                WaitFor("the question", [] { return BoxSays("this savegame requires the file"); }),
                                Key("y", 'y', 1),
                            });
        steps = Then(steps, RefusalShown("quick load choosing its slot", "game not loaded", on_map(1)));
    }
    steps.push_back(WaitFor("later still", [] { return Played(1, 210); }));
    if (tried)
    {
        steps = Then(steps, {
                                Do("slot 0 is the quick slot", [] { SCRIPT_CHECK_EQ(quickSaveSlot, 0); }, 0),
                                Key("F9 loads at once", KEY_F9, 1),
                                WaitFor("the question", [] { return BoxSays("this savegame requires the file"); }),
                                Key("y", 'y', 1),
                            });
        steps = Then(steps, RefusalShown("quick load", "game not loaded", on_map(1)));
    }
    if (tried)
    {
        // A jump within the game, as a load: the game stays as it was.
        steps = Then(steps, TypeText("qvhowa03"));
        steps = Then(steps, RefusalShown("warp cheat", "P_LoadSideDefs", on_map(1)));
    }
    steps.push_back(WaitFor("MAP02 plays", [] { return Played(2, 5); }));
    steps.push_back(Do("MAP01 changes on disk", [] {
        SCRIPT_CHECK(leveltime < 35);  // no key frame of MAP02 yet
        DamageAddOnInPlace(MARL_SAMPLE_WAD, AddOn(), {"MAP01", "MAP03"}, {"MAP01", "MAP03"});
        key_rewind = 'r';
    }, 0));
    if (tried)
    {
        steps.push_back(Key("rewind into MAP01", 'r', 1));
        steps = Then(steps, RefusalShown("rewind", "P_LoadSideDefs", on_map(2)));
    }
    steps.push_back(WaitFor("MAP02 plays on", [] { return Played(2, 140); }));
    return steps;
}

// Each path of the sweep, as the child runs it.
struct child_case_t
{
    const char *name;
    std::vector<std::string> args;
    std::function<std::vector<script_step_t>()> steps;
};

const std::vector<child_case_t> &ChildCases()
{
    static const std::vector<child_case_t> cases = {
        {"next level",
         {"-warp", "1"},
         [] {
             return Then(
                 {
                     WaitFor("the first level runs", [] { return OnLevel(1); }),
                     Do("the level is done", [] { gameaction = ga_completed; }),
                     WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
                     Do("on to the damaged map", [] { G_WorldDone(); }, 1),
                 },
                 Then(RefusalShown("next level", "P_LoadSideDefs", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          {"the title loop runs", nullptr, nullptr, 35},
                          Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle()); }, 0),
                      }));
         }},
        {"new game",
         {"-warp", "1"},
         [] {
             return Then(
                 {
                     WaitFor("the first level runs", [] { return OnLevel(1); }),
                     Do("a new game on the damaged map", [] { G_DeferedInitNew(2, 1, 2); }, 1),
                 },
                 Then(RefusalShown("new game", "P_LoadSideDefs", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          Do("a new game on the first map", [] { G_DeferedInitNew(2, 1, 1); }),
                          WaitFor("that level runs", [] { return OnLevel(1); }),
                      }));
         }},
        {"title-loop demo",
         {},
         [] {
             return Then(
                 {
                     WaitFor("the title loop runs", [] { return main_loop_started && gamestate == GS_DEMOSCREEN; }),
                     Do("on to demo2, on the damaged map", [] {
                         demosequence = 2;
                         advancedemo = 1;
                     }, 1),
                 },
                 Then(RefusalShown("title-loop demo", "P_LoadSideDefs", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          WaitFor("the loop goes on to its next page",
                                  [] { return gamestate == GS_DEMOSCREEN && demosequence == 4; }),
                          Do("demo2 comes round again", [] {
                              demosequence = 2;
                              advancedemo = 1;
                          }, 10),
                          Do("passed over without a box this time", [] {
                              SCRIPT_CHECK(!messageToPrint);
                              SCRIPT_CHECK(gamestate == GS_DEMOSCREEN && demosequence == 4);
                          }, 0),
                      }));
         }},
        {"start-up load",
         {"-loadgame", "0"},
         [] {
             return Then(RefusalShown("start-up load", "game not loaded", [] { SCRIPT_CHECK(AtTheTitle()); }),
                         {WaitFor("the title loop", [] { return gamestate == GS_DEMOSCREEN; })});
         }},
        {"game kept",
         {"-warp", "1", "-skill", "3"},
         [] { return GameKeptSteps(getenv("MARL_REFUSED_NEVER_TRY") == nullptr); }},
    };
    return cases;
}

// ---- Parent side ----

// What each path needs before it runs, and what the parent expects.
struct parent_case_t
{
    const char *name;
    std::vector<std::string> maps;     // the add-on's maps
    std::vector<std::string> damaged;  // the damaged ones
    const char *save_args = nullptr;   // "-warp N" of the save the path loads (null: none)
    bool save_with_addon = false;      // the save made with an intact add-on of the same name
    int refusals = 1;                  // lines on the error stream, boxes on screen
    bool against_control = false;      // the world compared with a game that never tried
};

process_result_t RunCase(const char *name, const TempDir &dir, std::vector<std::string> env = {})
{
    env.push_back(std::string("MARL_REFUSED_CASE=") + name);
    return RunScriptChild("DamagedMaps.EveryMapLoadDuringPlayTellsTheRefusalOnScreen", dir, env);
}

TEST(DamagedMaps, EveryMapLoadDuringPlayTellsTheRefusalOnScreen)
{
    if (IsScriptChild())
    {
        const char *name = getenv("MARL_REFUSED_CASE");
        // Nothing a refusal leaves behind is lost (the sanitizer build).
        script_leak_check = true;
        if (name != nullptr && strcmp(name, "save") == 0)
        {
            const char *map = getenv("MARL_REFUSED_SAVE_MAP");
            const char *addon = getenv("MARL_REFUSED_SAVE_ADDON");
            std::vector<std::string> args = {"-warp", map};
            if (addon != nullptr)
            {
                args.insert(args.begin(), {"-file", addon});
            }
            RunEngineScript(args, SaveSteps(atoi(map)));
        }
        for (const child_case_t &c : ChildCases())
        {
            if (name != nullptr && c.name == std::string(name))
            {
                std::vector<std::string> args = {"-file", AddOn()};
                args.insert(args.end(), c.args.begin(), c.args.end());
                if (strcmp(c.name, "game kept") == 0)
                {
                    DriveByLevelTime();
                }
                RunEngineScript(args, c.steps());
            }
        }
        ADD_FAILURE() << "no such case";
        return;
    }

    const parent_case_t cases[] = {
        {"next level", {"MAP02"}, {"MAP02"}},
        {"new game", {"MAP02"}, {"MAP02"}},
        {"title-loop demo", {"MAP02"}, {"MAP02"}},
        {"start-up load", {"MAP02"}, {"MAP02"}, "2", true},
        {"game kept", {"MAP01", "MAP03"}, {"MAP03"}, "3", false, 5, true},
    };
    for (const parent_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string addon = dir.file("damaged.wad");
        if (c.save_args != nullptr)
        {
            std::vector<std::string> env = {std::string("MARL_REFUSED_SAVE_MAP=") + c.save_args};
            if (c.save_with_addon)
            {
                // The add-on as it was when the game was saved, under the
                // same name.
                ASSERT_EQ(mkdir(dir.file("intact").c_str(), 0700), 0);
                env.push_back("MARL_REFUSED_SAVE_ADDON=" +
                              WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("intact/damaged.wad"), c.maps));
            }
            const process_result_t saved = RunCase("save", dir, env);
            ASSERT_EQ(saved.exit_status, 0) << saved.out << saved.err;
        }
        WriteMapsAddOn(MARL_SAMPLE_WAD, addon, c.maps, c.damaged);

        const process_result_t r = RunCase(c.name, dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        const std::vector<std::string> lines = TerminalRefusals(r.err, addon);
        const auto screens = ScreenReports(r.out);
        ASSERT_EQ(lines.size(), static_cast<size_t>(c.refusals)) << r.err;
        ASSERT_EQ(screens.size(), static_cast<size_t>(c.refusals)) << r.out;
        for (size_t i = 0; i < lines.size(); ++i)
        {
            SCOPED_TRACE(screens[i].first);
            EXPECT_NE(lines[i].find("(SIDEDEFS of MAP0"), std::string::npos) << lines[i];
            ExpectScreenSaysRefusal(screens[i].second, lines[i], addon);
        }

        if (c.against_control)
        {
            WriteMapsAddOn(MARL_SAMPLE_WAD, addon, c.maps, c.damaged);
            const process_result_t never = RunCase(c.name, dir, {"MARL_REFUSED_NEVER_TRY=1"});
            EXPECT_EQ(never.exit_status, 0) << never.out << never.err;
            EXPECT_NE(never.out.find("script done (0 failed checks)"), std::string::npos) << never.out << never.err;
            ExpectSameWorlds(WorldReports(r.out), WorldReports(never.out));
        }
    }
}

// ---- Refusals while recording ----

std::string RecordingBase()
{
    return ScriptFolder() + "/rec";
}

bool Recording(const std::string &file)
{
    return demorecording && demoname != nullptr && file == demoname;
}

// The child of a recording phase (MARL_REFUSED_PHASE): "record" types the
// warp cheat into damaged MAP03 on MAP01 (the game and its recording go
// on), then leaves MAP01 for damaged MAP02 (the recording ends with the
// game: the title); "play" plays that demo back; "restart" presses the
// next-level key, which would start the recording over with a new game of
// damaged MAP02; "short" records MAP01 for a while and quits, and
// "continue" plays that demo with "-record", the recording taking over at
// its end, and leaves MAP01 for damaged MAP02.
[[noreturn]] void RunRecordingPhase(const std::string &phase)
{
    const std::string demo = RecordingBase() + ".lmp";
    const auto still_recording = [demo] {
        SCRIPT_CHECK(gamestate == GS_LEVEL && gamemap == 1 && usergame);
        SCRIPT_CHECK(Recording(demo));
    };
    const auto title_unrecorded = [] {
        SCRIPT_CHECK(AtTheTitle());
        SCRIPT_CHECK(!demorecording);
    };
    std::vector<std::string> args = {"-file", AddOn(), "-warp", "1", "-skill", "3"};
    std::vector<script_step_t> steps;
    if (phase == "play")
    {
        DriveByLevelTime();
        args = {"-file", AddOn(), "-playdemo", demo};
        steps = {WaitFor("the demo ends the run", [] { return false; })};
    }
    else if (phase == "short")
    {
        DriveByLevelTime();
        args.insert(args.end(), {"-record", RecordingBase()});
        steps = {WaitFor("MAP01 plays a while", [] { return Played(1, 140); }), Do("quit", [] { I_Quit(); })};
    }
    else if (phase == "continue")
    {
        DriveByLevelTime();
        args = {"-file", AddOn(), "-playdemo", demo, "-record", ScriptFolder() + "/cont"};
        steps = {
            WaitFor("the recording takes over on MAP01",
                    [] { return demorecording && !demoplayback && gamestate == GS_LEVEL; }),
            WaitFor("MAP01 ends", [] { return gamestate != GS_LEVEL || messageToPrint; }),
        };
        steps = Then(steps, RefusalShown("next level", "P_LoadSideDefs", title_unrecorded));
    }
    else if (phase == "record")
    {
        DriveByLevelTime();
        args.insert(args.end(), {"-record", RecordingBase()});
        steps = {
            WaitFor("MAP01 plays", [] { return Played(1, 70); }),
            // The cheat's first letter is the demo-quit key's by default.
            Do("the demo-quit key elsewhere", [] { key_demo_quit = ';'; }, 0),
        };
        steps = Then(steps, TypeText("qvhowa03"));
        steps = Then(steps, RefusalShown("warp cheat", "P_LoadSideDefs", still_recording));
        steps.push_back(WaitFor("MAP01 ends", [] { return gamestate != GS_LEVEL || messageToPrint; }));
        steps = Then(steps, RefusalShown("next level", "P_LoadSideDefs", title_unrecorded));
        steps = Then(steps, {{"the title loop runs", nullptr, nullptr, 35},
                             Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle()); }, 0)});
    }
    else
    {
        args.insert(args.end(), {"-record", RecordingBase()});
        steps = {
            WaitFor("MAP01 plays", [] { return Played(1, 35); }),
            Do("a next-level key", [] {
                key_demo_quit = ';';
                key_nextlevel = 'n';
            }, 0),
            Key("the next-level key", 'n', 1),
        };
        steps = Then(steps, RefusalShown("next-level key", "P_LoadSideDefs", title_unrecorded));
    }
    RunEngineScript(args, steps);
}

process_result_t RunRecordingPhase(const char *phase, const TempDir &dir)
{
    return RunScriptChild("DamagedMaps.ARecordingEndsWithTheGameARefusedMapGivesUp", dir,
                          {std::string("MARL_REFUSED_PHASE=") + phase});
}

// Expects the run's refusals of the add-on, on the error stream and on
// screen, to be count, each naming the map's sidedefs.
void ExpectRefusals(const process_result_t &r, const std::string &addon, size_t count)
{
    const std::vector<std::string> lines = TerminalRefusals(r.err, addon);
    const auto screens = ScreenReports(r.out);
    ASSERT_EQ(lines.size(), count) << r.err;
    ASSERT_EQ(screens.size(), count) << r.out;
    for (size_t i = 0; i < count; ++i)
    {
        SCOPED_TRACE(screens[i].first);
        EXPECT_NE(lines[i].find("(SIDEDEFS of MAP0"), std::string::npos) << lines[i];
        ExpectScreenSaysRefusal(screens[i].second, lines[i], addon);
    }
}

// A map refused while recording: the warp cheat keeps the game and its
// recording, as a refused load does; a next level that gives the game up
// ends the recording with it, written and said in one line, and the title
// follows with the refusal on screen, as without a recording. The demo
// plays back the game tic for tic up to the refusal, which ends that run.
// A recording that continued a played demo, and one that would start over
// with a refused new game (the next-level key), end the same way, and no
// file of the new game is left.
TEST(DamagedMaps, ARecordingEndsWithTheGameARefusedMapGivesUp)
{
    if (IsScriptChild())
    {
        const char *phase = getenv("MARL_REFUSED_PHASE");
        RunRecordingPhase(phase != nullptr ? phase : "");
    }

    const std::string ended = " recorded; the game goes back to the title\n";
    {
        SCOPED_TRACE("a game recorded across a refused warp, then a refused next level");
        TempDir dir;
        const std::string addon =
            WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP01", "MAP02", "MAP03"}, {"MAP02", "MAP03"});
        const process_result_t r = RunRecordingPhase("record", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        ExpectRefusals(r, addon, 2);
        EXPECT_NE(r.out.find("Demo " + dir.file("rec.lmp") + ended), std::string::npos) << r.out << r.err;
        EXPECT_EQ((r.out + r.err).find("new game is recorded"), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(ReadWholeFile(dir.file("rec-00000.lmp")).empty());

        const process_result_t played = RunRecordingPhase("play", dir);
        EXPECT_EQ(played.exit_status, 255) << played.out << played.err;
        EXPECT_EQ(TerminalRefusals(played.err, addon).size(), 1u) << played.err;
        ExpectSameWorlds(WorldReports(r.out), WorldReports(played.out));
    }
    {
        SCOPED_TRACE("a recording that continued a played demo");
        TempDir dir;
        const std::string addon =
            WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP01", "MAP02", "MAP03"}, {"MAP02"});
        const process_result_t first = RunRecordingPhase("short", dir);
        ASSERT_EQ(first.exit_status, 0) << first.out << first.err;
        const process_result_t r = RunRecordingPhase("continue", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        ExpectRefusals(r, addon, 1);
        EXPECT_NE(r.out.find("Demo " + dir.file("cont.lmp") + ended), std::string::npos) << r.out << r.err;
    }
    {
        SCOPED_TRACE("a recording that would start over with a refused new game");
        TempDir dir;
        const std::string addon =
            WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP01", "MAP02", "MAP03"}, {"MAP02"});
        const process_result_t r = RunRecordingPhase("restart", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        ExpectRefusals(r, addon, 1);
        EXPECT_NE(r.out.find("Demo " + dir.file("rec.lmp") + ended), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(ReadWholeFile(dir.file("rec-00000.lmp")).empty()) << "a file of the refused game";
    }
}

TEST(DamagedMaps, ADamagedStartMapIsRefusedBeforeTheFirstTic)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "2"},
                        {Do("the start was not refused", [] { SCRIPT_CHECK(false); }, 0)});
    }

    TempDir dir;
    const std::string wad = WriteMapsAddOn(MARL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP02"}, {"MAP02"});
    const process_result_t r = RunScriptChild("DamagedMaps.ADamagedStartMapIsRefusedBeforeTheFirstTic", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
    EXPECT_EQ(TerminalRefusals(r.err, wad).size(), 1u) << r.err;
}

}  // namespace
