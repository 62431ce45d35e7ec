// The Mirel engine on add-ons that damage maps (a sidedef names a sector
// the map lacks). Once the game runs, every way a map is loaded during
// play meets such a map alike: one line on the error stream naming the
// lump and its file, the same words on screen with the file named by its
// base name, and the game goes where it must: to the title sequence after
// a hub travel into the map (fresh, or kept in the hub's save), a new game
// or a save loaded at start-up; on with the title loop after a title-loop
// demo (told once); on exactly as it was after a save loaded from the menu
// or by quick load, or a rewind into a map changed on disk since, the game
// then playing on as one that never tried. A recording ends with a game
// given up, written, the program going on; its demo plays back the game
// up to the refusal. A damaged start map is refused at start-up, before
// the first tic.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_args.h"
#include "d_loop.h"
#include "engine_script.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "i_input.h"
#include "m_controls.h"
#include "mirel_walk.h"
#include "mn_local.h"
#include "p_game.h"
#include "process.h"
#include "refused_maps.h"
#include "sv_save.h"
#include "wad_writer.h"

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
    return {what, nullptr, [key] { PostKey(key, key >= 32 && key < 127 ? key : 0); }, wait};
}

std::string AddOn()
{
    return ScriptFolder() + "/damaged.wad";
}

std::string NoticeWords()
{
    std::string words;
    for (const std::string &line : MN_NoticeLines())
    {
        words += (words.empty() ? "" : " ") + line;
    }
    return words;
}

bool NoticeSays(const char *words)
{
    return askforquit && typeofask == ASK_NOTICE && NoticeWords().find(words) != std::string::npos;
}

bool AtTheTitle()
{
    return gamestate != GS_LEVEL && !usergame;
}

bool OnLevel(int map)
{
    // A tic of the level has run: the game runs, so a map refused from
    // now on is refused during play.
    return gamestate == GS_LEVEL && gamemap == map && leveltime > 0 && usergame && !MenuActive && !askforquit &&
           gameaction == ga_nothing;
}

// A new game as the menus start it.
void NewGame(int map)
{
    TempSkill = 2;
    TempEpisode = 1;
    TempMap = map;
    gameaction = ga_initnew;
}

// The refusal's notice: its words reported, where the game is checked,
// then closed with a key.
int refusal_asked_at;

std::vector<script_step_t> RefusalShown(const char *what, const char *words, std::function<void()> where)
{
    return {
        Do("the refusal comes", [] { refusal_asked_at = ScriptTic(); }, 0),
        // Two seconds of game time at most: a refusal that shows nothing
        // fails at once instead of waiting for the step's time to run out.
        WaitFor(what, [words] { return NoticeSays(words) || ScriptTic() > refusal_asked_at + 70; }),
        Do("the words and where the game is", [what, words, where] {
            SCRIPT_CHECK(NoticeSays(words));
            if (NoticeSays(words))
            {
                ReportOnScreen(what, NoticeWords());
            }
            where();
        }, 0),
        Do("a key closes it", [] {
            if (askforquit)
            {
                PostKey(KEY_ENTER);
            }
        }),
        WaitFor("the notice closes", [] { return !askforquit; }),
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

// Saves slot 0 once map plays; with hub, after a trip to map 2 and back,
// so that the hub's save holds map 2.
std::vector<script_step_t> SaveSteps(int map, bool hub)
{
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [map] { return OnLevel(map) && leveltime > 10; }),
    };
    if (hub)
    {
        steps = Then(steps, {
                                Do("to map 2", [] { G_Completed(2, 0); }, 1),
                                WaitFor("map 2 plays", [] { return OnLevel(2) && leveltime > 10; }),
                                Do("back to map 1", [] { G_Completed(1, 0); }, 1),
                                WaitFor("map 1 plays", [] { return OnLevel(1) && leveltime > 10; }),
                            });
    }
    steps.push_back(Do("a save", [] { SCRIPT_CHECK(SV_SaveGame(0, "SAVE")); }));
    return steps;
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
        const ticcmd_t walk = MirelWalkCommand(leveltime + 1000 * gamemap);
        // Map 2 is entered beside its portal back to map 1: there the
        // player only turns and fires.
        cmd->forwardmove = gamemap == 2 ? 0 : walk.forwardmove;
        cmd->sidemove = gamemap == 2 ? 0 : walk.sidemove;
        cmd->angleturn = walk.angleturn;
        cmd->lookfly = 0;
        cmd->arti = 0;
        if ((cmd->buttons & BT_SPECIAL) == 0)
        {
            cmd->buttons = walk.buttons;
        }
    };
    // The first map is left at the same level time in both games.
    script_after_tic_hook = [] {
        if (gamestate == GS_LEVEL)
        {
            // Up to where both games are sure to come, whatever tics a
            // frame runs at the end.
            if (gamemap == 1 || leveltime <= 140)
            {
                ReportWorld(gamemap, leveltime, MirelHubChecksum());
            }
            if (gamemap == 1 && leveltime == 280 && gameaction == ga_nothing)
            {
                G_Completed(2, 0);
            }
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

// The game on map 1 of an add-on that damages map 3 meets the refusal of a
// save made on map 3 (loaded from the menu, by quick load choosing the
// slot, and by quick load at once), then on map 2 that of a rewind into
// map 1, which the add-on damages by then. Without "tried" it plays the
// same game without trying.
std::vector<script_step_t> GameKeptSteps(bool tried)
{
    const auto on_map = [](int map) {
        return [map] { SCRIPT_CHECK(gamestate == GS_LEVEL && gamemap == map && usergame); };
    };
    const auto force_load = [](const char *what) {
        return std::vector<script_step_t>{
            WaitFor(what, [] { return askforquit && typeofask == 10; }),
            Key("y loads it anyway", 'y', 1),
        };
    };
    std::vector<script_step_t> steps = {
        WaitFor("map 1 plays", [] { return Played(1, 70); }),
    };
    if (tried)
    {
        steps = Then(steps, {
                                Key("F3 opens the load page", KEY_F3),
                                Do("on slot 0", [] { SCRIPT_CHECK(MenuActive && CurrentItPos == 0); }, 0),
                                Key("enter loads it", KEY_ENTER, 1),
                            });
        steps = Then(steps, force_load("the question about the other data file"));
        steps = Then(steps, RefusalShown("menu load", "GAME NOT LOADED", on_map(1)));
    }
    steps.push_back(WaitFor("later", [] { return Played(1, 140); }));
    if (tried)
    {
        steps = Then(steps, {
                                Key("F9 without a quick slot opens the load page", KEY_F9),
                                Do("the quick load page", [] { SCRIPT_CHECK(MenuActive && quickload == -1); }, 0),
                                Key("enter loads slot 0", KEY_ENTER, 1),
                            });
        steps = Then(steps, force_load("the question"));
        steps = Then(steps, RefusalShown("quick load choosing its slot", "GAME NOT LOADED", on_map(1)));
    }
    steps.push_back(WaitFor("later still", [] { return Played(1, 210); }));
    if (tried)
    {
        steps = Then(steps, {
                                Do("slot 0 is the quick slot", [] { SCRIPT_CHECK_EQ(quickload, 1); }, 0),
                                Key("F9 loads at once", KEY_F9, 1),
                            });
        steps = Then(steps, force_load("the question"));
        steps = Then(steps, RefusalShown("quick load", "GAME NOT LOADED", on_map(1)));
    }
    steps.push_back(WaitFor("map 2 plays", [] { return Played(2, 5); }));
    steps.push_back(Do("map 1 changes on disk", [] {
        SCRIPT_CHECK(leveltime < 35);  // no key frame of map 2 yet
        DamageAddOnInPlace(MARL_MIREL_SAMPLE_WAD, AddOn(), {"MAP01", "MAP03"}, {"MAP01", "MAP03"});
        key_rewind = 'r';
    }, 0));
    if (tried)
    {
        steps.push_back(Key("rewind into map 1", 'r', 1));
        steps = Then(steps, RefusalShown("rewind", "P_LOADSIDEDEFS", on_map(2)));
    }
    steps.push_back(WaitFor("map 2 plays on", [] { return Played(2, 140); }));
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
        {"hub travel",
         {"-warp", "1"},
         [] {
             return Then(
                 {
                     WaitFor("map 1 plays", [] { return OnLevel(1); }),
                     Do("travel to the damaged map", [] { G_Completed(2, 0); }, 1),
                 },
                 Then(RefusalShown("hub travel", "P_LOADSIDEDEFS", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          {"the title loop runs", nullptr, nullptr, 35},
                          Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle()); }, 0),
                      }));
         }},
        {"hub travel back",
         {"-loadgame", "0"},
         [] {
             return Then(
                 {
                     WaitFor("the loaded game plays on map 1", [] { return OnLevel(1); }),
                     Do("the hub keeps map 2", [] { SCRIPT_CHECK(SV_SlotHasMap(SAVE_SLOT_LIVE, 2)); }, 0),
                     Do("the random class set", [] { randomclass = 1; }, 0),
                     Do("travel back to map 2", [] { G_Completed(2, 0); }, 1),
                 },
                 RefusalShown("hub travel back", "P_LOADSIDEDEFS", [] {
                     SCRIPT_CHECK(AtTheTitle());
                     // The travel set it aside for its own time only.
                     SCRIPT_CHECK_EQ(randomclass, 1);
                 }));
         }},
        {"new game",
         {"-warp", "1"},
         [] {
             return Then(
                 {
                     WaitFor("map 1 plays", [] { return OnLevel(1); }),
                     Do("a new game on the damaged map", [] { NewGame(2); }, 1),
                 },
                 Then(RefusalShown("new game", "P_LOADSIDEDEFS", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          Do("a new game on the first map", [] { NewGame(1); }),
                          WaitFor("that level runs", [] { return OnLevel(1); }),
                      }));
         }},
        {"title-loop demo",
         {},
         [] {
             return Then(
                 {
                     WaitFor("the title loop runs", [] { return gametic > 5 && gamestate == GS_DEMOSCREEN; }),
                     Do("on to demo1, on the damaged map", [] {
                         demosequence = 1;
                         advancedemo = 1;
                     }, 1),
                 },
                 Then(RefusalShown("title-loop demo", "P_LOADSIDEDEFS", [] { SCRIPT_CHECK(AtTheTitle()); }),
                      {
                          WaitFor("the loop goes on to its next page",
                                  [] { return gamestate == GS_DEMOSCREEN && demosequence == 3; }),
                          Do("demo1 comes round again", [] {
                              demosequence = 1;
                              advancedemo = 1;
                          }, 10),
                          Do("passed over without a notice this time", [] {
                              SCRIPT_CHECK(!askforquit);
                              SCRIPT_CHECK(gamestate == GS_DEMOSCREEN && demosequence == 3);
                          }, 0),
                      }));
         }},
        {"start-up load",
         {"-loadgame", "0"},
         [] {
             return Then(RefusalShown("start-up load", "GAME NOT LOADED", [] { SCRIPT_CHECK(AtTheTitle()); }),
                         {WaitFor("the title loop", [] { return gamestate == GS_DEMOSCREEN; })});
         }},
        {"game kept",
         {"-warp", "1"},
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
    const char *save_map = nullptr;    // the map of the save the path loads (null: none)
    bool save_hub = false;             // the save made after a trip to map 2 and back
    bool save_with_addon = false;      // the save made with an intact add-on of the same name
    int refusals = 1;                  // lines on the error stream, notices on screen
    bool against_control = false;      // the world compared with a game that never tried
};

process_result_t RunCase(const char *name, const TempDir &dir, std::vector<std::string> env = {})
{
    env.push_back(std::string("MARL_REFUSED_CASE=") + name);
    return RunScriptChild("MirelDamagedMaps.EveryMapLoadDuringPlayTellsTheRefusalOnScreen", dir, env);
}

TEST(MirelDamagedMaps, EveryMapLoadDuringPlayTellsTheRefusalOnScreen)
{
    if (IsScriptChild())
    {
        const char *name = getenv("MARL_REFUSED_CASE");
        // Nothing a refusal leaves behind is lost (the sanitizer build).
        script_leak_check = true;
        const std::vector<std::string> saves = {"-savedir", ScriptFolder() + "/saves"};
        if (name != nullptr && strcmp(name, "save") == 0)
        {
            const char *map = getenv("MARL_REFUSED_SAVE_MAP");
            const char *addon = getenv("MARL_REFUSED_SAVE_ADDON");
            std::vector<std::string> args = saves;
            args.insert(args.end(), {"-warp", map});
            if (addon != nullptr)
            {
                args.insert(args.end(), {"-file", addon});
            }
            RunEngineScript(args, SaveSteps(atoi(map), getenv("MARL_REFUSED_SAVE_HUB") != nullptr));
        }
        for (const child_case_t &c : ChildCases())
        {
            if (name != nullptr && c.name == std::string(name))
            {
                std::vector<std::string> args = saves;
                args.insert(args.end(), {"-file", AddOn()});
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
        {"hub travel", {"MAP02"}, {"MAP02"}},
        {"hub travel back", {"MAP02"}, {"MAP02"}, "1", true},
        {"new game", {"MAP02"}, {"MAP02"}},
        {"title-loop demo", {"MAP01"}, {"MAP01"}},
        {"start-up load", {"MAP02"}, {"MAP02"}, "2", false, true},
        {"game kept", {"MAP01", "MAP03"}, {"MAP03"}, "3", false, false, 4, true},
    };
    for (const parent_case_t &c : cases)
    {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string addon = dir.file("damaged.wad");
        if (c.save_map != nullptr)
        {
            std::vector<std::string> env = {std::string("MARL_REFUSED_SAVE_MAP=") + c.save_map};
            if (c.save_hub)
            {
                env.emplace_back("MARL_REFUSED_SAVE_HUB=1");
            }
            if (c.save_with_addon)
            {
                // The add-on as it was when the game was saved, under the
                // same name.
                ASSERT_EQ(mkdir(dir.file("intact").c_str(), 0700), 0);
                env.push_back("MARL_REFUSED_SAVE_ADDON=" +
                              WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, dir.file("intact/damaged.wad"), c.maps));
            }
            const process_result_t saved = RunCase("save", dir, env);
            ASSERT_EQ(saved.exit_status, 0) << saved.out << saved.err;
        }
        WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, addon, c.maps, c.damaged);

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
            WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, addon, c.maps, c.damaged);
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

// The child of a recording phase (MARL_REFUSED_PHASE): "record" travels
// from map 1 into damaged map 2 (the recording ends with the game: the
// title); "play" plays that demo back; "restart" presses the next-level
// key, which starts the recording over with a new game of damaged map 3.
[[noreturn]] void RunRecordingPhase(const std::string &phase)
{
    const std::string demo = RecordingBase() + ".lmp";
    const auto title_unrecorded = [] {
        SCRIPT_CHECK(AtTheTitle());
        SCRIPT_CHECK(!demorecording);
    };
    std::vector<std::string> args = {"-savedir", ScriptFolder() + "/saves", "-file", AddOn(), "-warp", "1"};
    std::vector<script_step_t> steps;
    if (phase == "play")
    {
        DriveByLevelTime();
        args.insert(args.end(), {"-playdemo", demo});
        steps = {WaitFor("the demo ends the run", [] { return false; })};
    }
    else if (phase == "record")
    {
        DriveByLevelTime();
        args.insert(args.end(), {"-record", RecordingBase()});
        steps = {WaitFor("map 1 is left", [] { return gameaction != ga_nothing || gamestate != GS_LEVEL || askforquit; })};
        steps = Then(steps, RefusalShown("hub travel", "P_LOADSIDEDEFS", title_unrecorded));
        steps = Then(steps, {{"the title loop runs", nullptr, nullptr, 35},
                             Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle()); }, 0)});
    }
    else
    {
        args.insert(args.end(), {"-record", RecordingBase()});
        steps = {
            // A recorded game is no user's game (the demo's).
            WaitFor("map 1 plays", [] { return gamestate == GS_LEVEL && gamemap == 1 && leveltime >= 35; }),
            Do("a next-level key", [] { key_nextlevel = 'n'; }, 0),
            Key("the next-level key", 'n', 1),
        };
        steps = Then(steps, RefusalShown("next-level key", "P_LOADSIDEDEFS", title_unrecorded));
    }
    RunEngineScript(args, steps);
}

process_result_t RunRecordingPhase(const char *phase, const TempDir &dir)
{
    return RunScriptChild("MirelDamagedMaps.ARecordingEndsWithTheGameARefusedMapGivesUp", dir,
                          {std::string("MARL_REFUSED_PHASE=") + phase});
}

// Expects the run's refusals of the add-on, on the error stream and on
// screen, to be one, naming the map's sidedefs.
void ExpectOneRefusal(const process_result_t &r, const std::string &addon)
{
    const std::vector<std::string> lines = TerminalRefusals(r.err, addon);
    const auto screens = ScreenReports(r.out);
    ASSERT_EQ(lines.size(), 1u) << r.err;
    ASSERT_EQ(screens.size(), 1u) << r.out;
    EXPECT_NE(lines[0].find("(SIDEDEFS of MAP0"), std::string::npos) << lines[0];
    ExpectScreenSaysRefusal(screens[0].second, lines[0], addon);
}

// A map refused while recording (a hub travel, or the new game that a
// recording starts over with): the recording ends with the game, written
// and said in one line, and the title follows with the refusal on screen,
// as without a recording; the program ends only when the player quits.
// The demo plays back the game tic for tic up to the refusal, which ends
// that run; no file of a refused new game is left.
TEST(MirelDamagedMaps, ARecordingEndsWithTheGameARefusedMapGivesUp)
{
    if (IsScriptChild())
    {
        const char *phase = getenv("MARL_REFUSED_PHASE");
        RunRecordingPhase(phase != nullptr ? phase : "");
    }

    const std::string ended = " recorded; the game goes back to the title\n";
    struct
    {
        const char *what;
        const char *phase;
        const char *damaged;
    } cases[] = {
        {"a hub travel into a damaged map", "record", "MAP02"},
        {"a recording that would start over with a refused new game", "restart", "MAP03"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string addon =
            WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP01", "MAP02", "MAP03"}, {c.damaged});
        const process_result_t r = RunRecordingPhase(c.phase, dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        ExpectOneRefusal(r, addon);
        EXPECT_NE(r.out.find("Demo " + dir.file("rec.lmp") + ended), std::string::npos) << r.out << r.err;
        EXPECT_EQ((r.out + r.err).find("new game is recorded"), std::string::npos) << r.out << r.err;
        EXPECT_TRUE(ReadWholeFile(dir.file("rec-00000.lmp")).empty()) << "a file of the refused game";
        if (strcmp(c.phase, "record") == 0)
        {
            const process_result_t played = RunRecordingPhase("play", dir);
            EXPECT_EQ(played.exit_status, 255) << played.out << played.err;
            EXPECT_EQ(TerminalRefusals(played.err, addon).size(), 1u) << played.err;
            ExpectSameWorlds(WorldReports(r.out), WorldReports(played.out));
        }
    }
}

TEST(MirelDamagedMaps, ADamagedStartMapIsRefusedBeforeTheFirstTic)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "2"},
                        {Do("the start was not refused", [] { SCRIPT_CHECK(false); }, 0)});
    }

    TempDir dir;
    const std::string wad = WriteMapsAddOn(MARL_MIREL_SAMPLE_WAD, dir.file("damaged.wad"), {"MAP02"}, {"MAP02"});
    const process_result_t r = RunScriptChild("MirelDamagedMaps.ADamagedStartMapIsRefusedBeforeTheFirstTic", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
    EXPECT_EQ(TerminalRefusals(r.err, wad).size(), 1u) << r.err;
}

}  // namespace
