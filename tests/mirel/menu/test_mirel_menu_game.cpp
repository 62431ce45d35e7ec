// The Mirel menus in the running engine on the sample IWAD, driven by key
// events: a new game of each class (and the random one) through the class
// and skill pages, the menu's opening heard through the sound module; a
// save typed on the save page after a hub trip, shown on the load page and
// loaded, runs on tic for tic like the game never saved; a save from the
// automap keeps the map as its picture, with its lines at every frame size,
// and the map's texts stay off the page; quick save and quick load; delete behind its prompt removes the
// slot's game file and every map file; the quit prompt ends the program;
// the level keys skip a played demo to its next level and restart it, and
// restart a recording under its first name, which then plays back in step
// over a hub trip; a recording from a save made in the hub plays back in
// step over a trip to a map the save holds.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "am_map.h"
#include "d_args.h"
#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "g_controls.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_input.h"
#include "m_random.h"
#include "mirel_checksum.h"
#include "mirel_walk.h"
#include "mn_local.h"
#include "p_acs.h"
#include "p_mobj.h"
#include "p_world.h"
#include "preview_lines.h"
#include "process.h"
#include "s_sound.h"
#include "v_preview.h"
#include "v_video.h"

namespace
{

// ---- Parent side ----

process_result_t RunChild(const std::string &filter, const TempDir &dir)
{
    return RunScriptChild(filter, dir);
}

void ExpectDone(const process_result_t &r)
{
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

#define SCRIPT_TEST(Name)                                                                         \
    void Name##Script();                                                                         \
    TEST(MirelMenuGame, Name)                                                                    \
    {                                                                                            \
        if (IsScriptChild())                                                                     \
        {                                                                                        \
            Name##Script();                                                                      \
        }                                                                                        \
        TempDir dir;                                                                             \
        ExpectDone(RunChild("MirelMenuGame." #Name, dir));                                      \
    }                                                                                            \
    void Name##Script()

// ---- Child helpers ----

bool Playing()
{
    return gamestate == GS_LEVEL && usergame && !MenuActive && !askforquit && gameaction == ga_nothing;
}

script_step_t Key(const char *what, int key, int wait = 2)
{
    return {what, nullptr, [key] { PostKey(key, key >= 32 && key < 127 ? key : 0); }, wait};
}

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Check(const char *what, std::function<void()> act)
{
    return {what, nullptr, std::move(act), 0};
}

void Append(std::vector<script_step_t> &steps, std::vector<script_step_t> more)
{
    for (script_step_t &step : more)
    {
        steps.push_back(std::move(step));
    }
}

std::string SaveFile(const std::string &name)
{
    return std::string(SavePath) + name;
}

bool Exists(const std::string &path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0;
}

std::string Bytes(const std::string &path)
{
    return ReadWholeFile(path);
}

// The save folder inside the script folder.
std::vector<std::string> Args(std::vector<std::string> more)
{
    std::vector<std::string> args = {"-savedir", ScriptFolder() + "/saves"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// The game started on map 2 stands for 30 tics, then walks back into its
// portal wall to map 1 (a hub trip, so that the hub holds two maps), then
// walks about map 1 by the level clock. A load pending at the tic's start runs the tic at the
// loaded game's clock, saved_at.
int saved_at = -1;

void Walk(ticcmd_t *cmd)
{
    int t = leveltime;
    if (gameaction == ga_loadgame)
    {
        t = saved_at;
    }
    else if (gamestate != GS_LEVEL)
    {
        return;
    }
    ticcmd_t walk{};
    if (gamemap == 2 && gameaction != ga_loadgame)
    {
        walk.forwardmove = static_cast<int8_t>(t >= 30 ? -25 : 0);
    }
    else
    {
        walk = MirelWalkCommand(t);
    }
    cmd->forwardmove = walk.forwardmove;
    cmd->sidemove = walk.sidemove;
    cmd->angleturn = walk.angleturn;
    cmd->lookfly = 0;
    cmd->arti = 0;
    if ((cmd->buttons & BT_SPECIAL) == 0)
    {
        cmd->buttons = walk.buttons;
    }
}

// Walk, and what the save and load comparisons need besides.
void Drive(ticcmd_t *cmd)
{
    Walk(cmd);
    // A save does not keep the random index (a load leaves it where the
    // map's set-up left it), so both runs draw from an index set by the
    // level clock each tic but the first after the load.
    if (gameaction != ga_loadgame)
    {
        p_rndindex = leveltime & 0xff;
    }
    if (gameaction == ga_savegame && !SavePreviewCache.capture)
    {
        saved_at = leveltime;
    }
}

std::vector<script_step_t> ReachMapOne()
{
    return {
        WaitFor("the game starts on map 2", [] { return Playing() && gamemap == 2; }),
        WaitFor("the portal leads to map 1", [] { return Playing() && gamemap == 1 && leveltime >= 40; }),
    };
}

// Moves the cursor down to row of a save or load page.
script_step_t ToRow(int row)
{
    return {"to row " + std::to_string(row), nullptr,
            [row] {
                for (int i = CurrentItPos; i < row; ++i)
                {
                    PostKey(KEY_DOWNARROW);
                }
            },
            2};
}

// Saves into row slot of the save page (opened by F2) under name.
std::vector<script_step_t> SaveSteps(int slot, const std::string &name)
{
    std::vector<script_step_t> steps = {
        Key("F2 opens the save page", KEY_F2),
        Check("the save page", [] { SCRIPT_CHECK(MenuActive && CurrentMenu == &SaveMenu); }),
        ToRow(slot),
        Key("enter starts the description", KEY_ENTER),
        Check("a fresh hub description", [slot] {
            SCRIPT_CHECK(FileMenuKeySteal);
            SCRIPT_CHECK(std::string(SlotText[slot]) == "HUB 1." + std::to_string(gamemap) + ", Fighter[");
        }),
    };
    for (int i = 0; i < 16; ++i)
    {
        steps.push_back(Key("backspace", KEY_BACKSPACE, 1));
    }
    Append(steps, TypeText(name));
    steps.push_back(Key("enter saves", KEY_ENTER));
    steps.push_back(WaitFor("the slot's files are written", [slot] {
        const std::string base = "mrl" + std::to_string(slot);
        return Playing() && Exists(SaveFile(base + ".sav")) && Exists(SaveFile(base + "01.sav")) &&
               Exists(SaveFile(base + "02.sav"));
    }));
    return steps;
}

// ---- Scripts ----

// Escape, NEW GAME, the class row, the skill row: a game of that class at
// that skill on the first map.
// A warp number the map information does not know is told in a notice
// over the title pages, where player messages are not drawn; a key
// closes it.
SCRIPT_TEST(WarpToAMapTheDataLacksIsShownOverTheTitle)
{
    RunEngineScript({"-warp", "9"},
                    {
                        WaitFor("the title runs", [] { return gametic > 5; }),
                        Check("the notice", [] {
                            SCRIPT_CHECK(askforquit && !MenuActive && gamestate != GS_LEVEL);
                            SCRIPT_CHECK_EQ(typeofask, 12);
                        }),
                        Key("a key closes it", KEY_ENTER),
                        Check("closed", [] { SCRIPT_CHECK(!askforquit && !MenuActive); }),
                    });
}

SCRIPT_TEST(NewGameOfEachClass)
{
    struct choice_t
    {
        int row;    // on the class page; 3 is RANDOM
        int skill;
    };
    static const choice_t choices[] = {{0, 0}, {1, 4}, {2, 2}, {3, 1}};
    static int expected_class;

    std::vector<script_step_t> steps = {
        WaitFor("the title loop runs", [] { return gametic > 5 && !usergame; }),
    };
    for (const choice_t &c : choices)
    {
        Append(steps, {
                          Key("escape opens the menu", KEY_ESCAPE, 1),
                          Check("main page on NEW GAME, with its sound", [] {
                              SCRIPT_CHECK(MenuActive && CurrentMenu == &MainMenu);
                              SCRIPT_CHECK_EQ(CurrentItPos, 0);
                              SCRIPT_CHECK(S_GetSoundPlayingInfo(nullptr, 36));
                          }),
                          Key("enter: the class page", KEY_ENTER),
                          {"to the class row", nullptr,
                           [c] {
                               SCRIPT_CHECK(CurrentMenu == &ClassMenu);
                               for (int i = 0; i < (c.row - CurrentItPos + 4) % 4; ++i)
                               {
                                   PostKey(KEY_DOWNARROW);
                               }
                           },
                           2},
                          {"enter: the skill page", nullptr,
                           [c] {
                               SCRIPT_CHECK_EQ(CurrentItPos, c.row);
                               PostKey(KEY_ENTER);
                           },
                           2},
                          {"to the skill row", nullptr,
                           [c] {
                               SCRIPT_CHECK(CurrentMenu == &SkillMenu);
                               for (int i = 0; i < (c.skill - CurrentItPos + 5) % 5; ++i)
                               {
                                   PostKey(KEY_DOWNARROW);
                               }
                           },
                           2},
                          {"enter starts the game", nullptr,
                           [c] {
                               // The random class is drawn when the skill is chosen.
                               const uint32_t seed = mk_rand_seed * 214013u + 2531011u;
                               expected_class = c.row < 3 ? c.row : static_cast<int>((seed >> 17) % 3);
                               PostKey(KEY_ENTER);
                           },
                           2},
                          WaitFor("the game plays", [] { return Playing() && leveltime >= 5; }),
                          Check("the class and skill chosen", [c] {
                              SCRIPT_CHECK_EQ(gameskill, c.skill);
                              SCRIPT_CHECK_EQ(gamemap, 1);
                              SCRIPT_CHECK_EQ(static_cast<int>(players[consoleplayer].player_class), expected_class);
                              const mobj_t *body = players[consoleplayer].mo;
                              SCRIPT_CHECK(body != nullptr);
                              const mobjtype_t bodies[] = {MT_PLAYER_FIGHTER, MT_PLAYER_CLERIC, MT_PLAYER_MAGE};
                              SCRIPT_CHECK(body != nullptr && body->type == bodies[expected_class]);
                          }),
                      });
    }
    RunEngineScript({}, std::move(steps));
}

SCRIPT_TEST(SaveAndLoadResumeTheSameHub)
{
    static std::vector<uint64_t> never_loaded;
    static std::vector<uint64_t> loaded;
    static std::vector<uint64_t> *record = nullptr;
    constexpr size_t COMPARED = 200;
    script_command_hook = [](ticcmd_t *cmd) {
        Drive(cmd);
        if (gameaction == ga_savegame && !SavePreviewCache.capture)
        {
            record = &never_loaded;
        }
        if (gameaction == ga_loadgame)
        {
            record = &loaded;
        }
    };
    script_after_tic_hook = [] {
        if (record != nullptr && record->size() < COMPARED && gamestate == GS_LEVEL)
        {
            // The index itself is the test's (set every tic), so it is
            // left out; what was drawn with it is in the world.
            const int index = p_rndindex;
            p_rndindex = 0;
            record->push_back(MirelHubChecksum() ^ static_cast<uint64_t>(gamemap));
            p_rndindex = index;
        }
    };

    std::vector<script_step_t> steps = ReachMapOne();
    Append(steps, SaveSteps(0, "ALPHA"));
    Append(steps, {
                      Check("saved on map 1", [] { SCRIPT_CHECK(saved_at >= 40); }),
                      WaitFor("the game never saved plays on", [] { return never_loaded.size() >= COMPARED; }),
                      Key("F3 opens the load page", KEY_F3),
                      // The page reads the slot files when it is first drawn,
                      // which on a loaded machine can be some tics later.
                      WaitFor("the load page is drawn",
                              [] { return MenuActive && CurrentMenu == &LoadMenu && slottextloaded; }),
                      Check("the load page shows the slot", [] {
                          SCRIPT_CHECK(MenuActive && CurrentMenu == &LoadMenu);
                          SCRIPT_CHECK_EQ(CurrentItPos, 0);
                          SCRIPT_CHECK(std::string(SlotText[0]) == "ALPHA");
                          SCRIPT_CHECK(SlotStatus[0]);
                          SCRIPT_CHECK(SlotMeta[0].valid);
                          SCRIPT_CHECK_EQ(SlotMeta[0].mapskill >> 8, 1);
                          SCRIPT_CHECK_EQ(SlotMeta[0].pclass, 0);
                          SCRIPT_CHECK(SlotPreviewStatus[0]);
                          SCRIPT_CHECK(!SlotStatus[1]);
                      }),
                      Key("enter loads", KEY_ENTER, 1),
                      WaitFor("the loaded game plays on", [] { return loaded.size() >= COMPARED; }),
                      Check("every tic matches the game never saved", [] {
                          size_t same = 0;
                          while (same < COMPARED && loaded[same] == never_loaded[same])
                          {
                              ++same;
                          }
                          SCRIPT_CHECK_EQ(same, COMPARED);
                          SCRIPT_CHECK_EQ(gamemap, 1);
                      }),
                  });
    RunEngineScript(Args({"-warp", "2", "-skill", "3"}), std::move(steps));
}

// A save made with the automap open keeps the map the player saw before the
// save page opened as its picture, not the page left on the screen; while
// the page is up the map's clock and level name stay off it.
SCRIPT_TEST(SaveFromTheAutomapKeepsTheMapAsItsPicture)
{
    static uint8_t map_picture[SAVE_PREVIEW_SIZE];
    // The rows of frame y0..y1 (320x200 units) of the map drawn alone, with
    // and without the page open, that differ.
    static const auto map_texts_differ = [](int y0, int y1) {
        const std::vector<pixel_t> screen(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
        const auto draw = [] {
            AM_Drawer();
            AM_LevelNameDrawer();
            return std::vector<pixel_t>(I_VideoBuffer, I_VideoBuffer + SCREENAREA);
        };
        const std::vector<pixel_t> under_page = draw();
        const int menu = MenuActive;
        MenuActive = 0;
        const std::vector<pixel_t> alone = draw();
        MenuActive = menu;
        std::copy(screen.begin(), screen.end(), I_VideoBuffer);
        int differ = 0;
        for (int x = 0; x < SCREENWIDTH; ++x)
        {
            for (int y = y0 * vid_resolution; y < y1 * vid_resolution; ++y)
            {
                const size_t at = static_cast<size_t>(x) * SCREENHEIGHT + y;
                differ += under_page[at] != alone[at];
            }
        }
        return differ;
    };
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
        Key("tab opens the automap", KEY_TAB, 4),
        Check("the map is drawn", [] {
            SCRIPT_CHECK(automapactive);
            SCRIPT_CHECK(V_CapturePreview(f_x, f_y, f_w, f_h, map_picture, SAVE_PREVIEW_WIDTH,
                                          SAVE_PREVIEW_HEIGHT, V_PaletteIndexOfColor, PREVIEW_STANDOUT));
        }),
        Key("F2 opens the save page", KEY_F2),
        Check("the page shows no map text", [] {
            SCRIPT_CHECK(MenuActive && CurrentMenu == &SaveMenu);
            SCRIPT_CHECK(map_texts_differ(0, 30) > 0);     // the clock
            SCRIPT_CHECK(map_texts_differ(140, 160) > 0);  // the level name
            SCRIPT_CHECK_EQ(map_texts_differ(30, 140), 0);
        }),
        Key("enter starts the description", KEY_ENTER),
        Key("enter saves", KEY_ENTER),
        WaitFor("the slot is written", [] { return Playing() && Exists(SaveFile("mrl0.sav")); }),
        Check("the slot's picture is the map", [] {
            const std::string bytes = Bytes(SaveFile("mrl0.sav"));
            SCRIPT_CHECK(bytes.size() >= SAVE_PREVIEW_SIZE + 12);
            if (bytes.size() < SAVE_PREVIEW_SIZE + 12)
            {
                return;
            }
            const char *picture = bytes.data() + bytes.size() - 12 - SAVE_PREVIEW_SIZE;
            int same = 0;
            for (int i = 0; i < SAVE_PREVIEW_SIZE; ++i)
            {
                same += static_cast<uint8_t>(picture[i]) == map_picture[i];
            }
            printf("save picture: %d of %d pixels as the map showed them\n", same, SAVE_PREVIEW_SIZE);
            SCRIPT_CHECK(same * 10 >= SAVE_PREVIEW_SIZE * 9);
        }),
    };
    RunEngineScript(Args({"-warp", "1"}), std::move(steps));
}

// Sizes of the automap preview test: frame-buffer multiple, wide screen and
// aspect correction (320x200, 640x400, and the 2x frame wide at 16:9).
struct preview_size_t
{
    int resolution;
    int widescreen;
    int aspect;
};
constexpr preview_size_t PREVIEW_SIZES[] = {{1, 0, 0}, {2, 0, 0}, {2, 3, 1}};
constexpr const char *PREVIEW_SIZE_VARIABLE = "MARL_TEST_PREVIEW_SIZE";

void SaveFromTheAutomapKeepsItsLinesScript()
{
    static preview_lines_t lines;
    const char *index = getenv(PREVIEW_SIZE_VARIABLE);
    const preview_size_t size = PREVIEW_SIZES[index != nullptr ? atoi(index) : 0];
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
        Key("tab opens the automap", KEY_TAB, 4),
        Check("the map's lines are found", [] {
            SCRIPT_CHECK(automapactive);
            lines = FindPreviewLines(AM_Drawer, &numlines, f_x, f_y, f_w, f_h, SAVE_PREVIEW_WIDTH,
                                     SAVE_PREVIEW_HEIGHT, V_PaletteIndexOfColor);
        }),
        Key("F2 opens the save page", KEY_F2),
        Key("enter starts the description", KEY_ENTER),
        Key("enter saves", KEY_ENTER),
        WaitFor("the slot is written", [] { return Playing() && Exists(SaveFile("mrl0.sav")); }),
        Check("the slot's picture shows the lines", [] {
            const std::string bytes = Bytes(SaveFile("mrl0.sav"));
            SCRIPT_CHECK(bytes.size() >= SAVE_PREVIEW_SIZE + 12);
            if (bytes.size() < SAVE_PREVIEW_SIZE + 12)
            {
                return;
            }
            const auto *picture =
                reinterpret_cast<const uint8_t *>(bytes.data() + bytes.size() - 12 - SAVE_PREVIEW_SIZE);
            const preview_line_count_t count = CountPreviewLines(lines, picture);
            printf("%dx%d: %d of %d blocks with a line show a line colour\n", SCREENWIDTH, SCREENHEIGHT,
                   count.shown, count.blocks);
            SCRIPT_CHECK(count.blocks >= 30);
            SCRIPT_CHECK(count.shown * 10 >= count.blocks * 8);
        }),
    };
    RunEngineScript(Args({"-warp", "1"}), std::move(steps),
                    "vid_resolution " + std::to_string(size.resolution) + "\nvid_widescreen " +
                        std::to_string(size.widescreen) + "\nvid_aspect_ratio_correct " +
                        std::to_string(size.aspect) + "\n");
}

// The picture of a save made on the automap keeps the map's lines in their
// colours over the parchment, at each frame size: a block of the picture
// that a line crosses takes the line's colour, not the parchment's.
TEST(MirelMenuGame, SaveFromTheAutomapKeepsItsLines)
{
    if (IsScriptChild())
    {
        SaveFromTheAutomapKeepsItsLinesScript();
    }
    for (size_t i = 0; i < std::size(PREVIEW_SIZES); ++i)
    {
        SCOPED_TRACE("size " + std::to_string(i));
        TempDir dir;
        ExpectDone(RunScriptChild("MirelMenuGame.SaveFromTheAutomapKeepsItsLines", dir,
                                  {std::string(PREVIEW_SIZE_VARIABLE) + "=" + std::to_string(i)}));
    }
}

SCRIPT_TEST(QuickSaveAndQuickLoad)
{
    static std::string first;
    static int quick_at = -1;
    script_command_hook = Drive;
    std::vector<script_step_t> steps = ReachMapOne();
    Append(steps, {
                      Key("F6 without a quick slot opens the save page", KEY_F6),
                      Check("the quick save page", [] {
                          SCRIPT_CHECK(MenuActive && CurrentMenu == &SaveMenu);
                          SCRIPT_CHECK_EQ(quicksave, -1);
                          SCRIPT_CHECK_EQ(quicksaveTitle, 1);
                      }),
                      Key("enter starts the description", KEY_ENTER),
                      Key("enter saves it", KEY_ENTER),
                      WaitFor("slot 0 written", [] { return Playing() && Exists(SaveFile("mrl0.sav")); }),
                      Check("slot 0 is the quick slot", [] {
                          SCRIPT_CHECK_EQ(quicksave, 1);
                          first = Bytes(SaveFile("mrl001.sav"));
                          SCRIPT_CHECK(!first.empty());
                          quick_at = saved_at;
                      }),
                      WaitFor("later", [] { return leveltime >= quick_at + 70; }),
                      Key("F6 saves at once", KEY_F6, 1),
                      Check("no page", [] { SCRIPT_CHECK(!MenuActive && !askforquit); }),
                      WaitFor("the map file is written again", [] {
                          return Playing() && saved_at > quick_at && Bytes(SaveFile("mrl001.sav")) != first;
                      }),
                      Check("the description kept", [] {
                          SCRIPT_CHECK(Bytes(SaveFile("mrl0.sav")).compare(0, 16, "HUB 1.1, Fighter") == 0);
                          quick_at = saved_at;
                      }),
                      WaitFor("later still", [] { return leveltime >= quick_at + 70; }),
                      Key("F9 without a quick slot opens the load page", KEY_F9),
                      Check("the quick load page", [] {
                          SCRIPT_CHECK(MenuActive && CurrentMenu == &LoadMenu);
                          SCRIPT_CHECK_EQ(quickload, -1);
                          SCRIPT_CHECK_EQ(quickloadTitle, 1);
                      }),
                      Key("enter loads", KEY_ENTER, 1),
                      WaitFor("back at the quick save", [] {
                          return Playing() && leveltime >= quick_at && leveltime < quick_at + 35;
                      }),
                      Check("slot 0 is the quick load slot", [] { SCRIPT_CHECK_EQ(quickload, 1); }),
                      WaitFor("later again", [] { return leveltime >= quick_at + 70; }),
                      Key("F9 loads at once", KEY_F9, 1),
                      Check("no page", [] { SCRIPT_CHECK(!MenuActive); }),
                      WaitFor("back at the quick save again", [] {
                          return Playing() && leveltime >= quick_at && leveltime < quick_at + 35;
                      }),
                  });
    RunEngineScript(Args({"-warp", "2"}), std::move(steps));
}

SCRIPT_TEST(DeleteRemovesEveryFileOfTheSlot)
{
    script_command_hook = Drive;
    std::vector<script_step_t> steps = ReachMapOne();
    Append(steps, SaveSteps(0, "KEEP"));
    Append(steps, SaveSteps(1, "GONE"));
    Append(steps, {
                      Key("F3", KEY_F3),
                      ToRow(1),
                      Check("the load page on slot 2", [] {
                          SCRIPT_CHECK(CurrentMenu == &LoadMenu);
                          SCRIPT_CHECK_EQ(CurrentItPos, 1);
                      }),
                      Key("delete", KEY_DEL),
                      Check("the prompt names the slot", [] {
                          SCRIPT_CHECK(askforquit && !MenuActive);
                          SCRIPT_CHECK_EQ(typeofask, 6);
                      }),
                      Key("n keeps it and closes the menu", 'n'),
                      Check("kept", [] {
                          SCRIPT_CHECK(Exists(SaveFile("mrl1.sav")) && Exists(SaveFile("mrl102.sav")));
                          SCRIPT_CHECK(!MenuActive && !askforquit);
                      }),
                      Key("F3 again", KEY_F3),
                      ToRow(1),
                      Key("delete again", KEY_DEL),
                      Key("y deletes", 'y'),
                      Check("every file of slot 1 is gone, slot 0 kept", [] {
                          for (const char *name : {"mrl1.sav", "mrl101.sav", "mrl102.sav"})
                          {
                              SCRIPT_CHECK(!Exists(SaveFile(name)));
                          }
                          for (const char *name : {"mrl0.sav", "mrl001.sav", "mrl002.sav"})
                          {
                              SCRIPT_CHECK(Exists(SaveFile(name)));
                          }
                      }),
                      Check("the page returns on the emptied slot", [] {
                          SCRIPT_CHECK(MenuActive && CurrentMenu == &LoadMenu && !askforquit);
                          SCRIPT_CHECK_EQ(CurrentItPos, 1);
                          SCRIPT_CHECK(!SlotStatus[1]);
                          SCRIPT_CHECK(SlotStatus[0]);
                      }),
                  });
    RunEngineScript(Args({"-warp", "2"}), std::move(steps));
}

// The quit script ends with the engine's own exit, so it prints its marker
// before the last key and expects no "script done".
TEST(MirelMenuQuit, QuitPromptEndsTheProgram)
{
    if (!IsScriptChild())
    {
        TempDir dir;
        const process_result_t r = RunChild("MirelMenuQuit.QuitPromptEndsTheProgram", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("about to quit"), std::string::npos) << r.out << r.err;
        EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
        return;
    }
    RunEngineScript(Args({"-warp", "1"}),
                    {
                        WaitFor("the level plays", [] { return Playing() && leveltime >= 10; }),
                        Key("F10", KEY_F10),
                        Check("the quit prompt, paused", [] {
                            SCRIPT_CHECK(askforquit && !MenuActive);
                            SCRIPT_CHECK_EQ(typeofask, 1);
                            SCRIPT_CHECK(paused);
                        }),
                        Key("n closes it", 'n'),
                        Check("closed, playing again", [] { SCRIPT_CHECK(!askforquit && !paused); }),
                        Key("F10 again", KEY_F10),
                        {"y quits", nullptr,
                         [] {
                             printf("about to quit\n");
                             fflush(stdout);
                             PostKey('y', 'y');
                         },
                         35},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    });
}

// ---- Level keys with demos ----

// A demo of map 2 at skill 2: standing for 100 tics, backwards into the
// portal wall, then standing in map 1 for the rest of its tics.
std::string WalkOutDemo(int tics)
{
    std::string demo = {2, 1, 2, 1, 0};
    demo.append(14, '\0');
    for (int t = 0; t < tics; ++t)
    {
        demo += static_cast<char>(t >= 100 && t < 160 ? -25 : 0);
        demo.append(5, '\0');
    }
    demo += static_cast<char>(0x80);
    return demo;
}

// The next-level key makes the played demo run undrawn, a tic per frame,
// until it spawns the player in its next level; reload starts it over.
TEST(MirelMenuGame, DemoSkipsToItsNextLevelAndRestarts)
{
    if (!IsScriptChild())
    {
        TempDir dir;
        const std::string demo = WalkOutDemo(700);
        FILE *f = fopen(dir.file("walkout.lmp").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(fwrite(demo.data(), 1, demo.size(), f), demo.size());
        fclose(f);
        ExpectDone(RunChild("MirelMenuGame.DemoSkipsToItsNextLevelAndRestarts", dir));
        return;
    }
    RunEngineScript({"-playdemo", "walkout.lmp"},
                    {
                        WaitFor("the demo plays map 2",
                                [] { return demoplayback && gamestate == GS_LEVEL && gamemap == 2; }),
                        {"the next-level key", nullptr,
                         [] {
                             key_nextlevel = 'n';
                             key_reloadlevel = 'r';
                             PostKey('n', 'n');
                         },
                         1},
                        Check("skipping", [] {
                            SCRIPT_CHECK(demo_gotonextlvl && nodrawers && singletics);
                            SCRIPT_CHECK_EQ(gamemap, 2);
                        }),
                        WaitFor("map 1", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                        Check("the skip ended with the player's arrival", [] {
                            SCRIPT_CHECK(!demo_gotonextlvl && !nodrawers && !singletics);
                            SCRIPT_CHECK(demoplayback);
                        }),
                        Key("reload restarts the demo", 'r', 1),
                        Check("from its start", [] {
                            SCRIPT_CHECK(demoplayback);
                            SCRIPT_CHECK_EQ(gamemap, 2);
                            SCRIPT_CHECK(defdemotics < 100);
                        }),
                    });
}

// End Game while recording: the recording ends with its game, its file
// written whole, and the title sequence plays its own demos while the
// program goes on.
SCRIPT_TEST(EndGameWhileRecordingWritesTheDemo)
{
    RunEngineScript(Args({"-warp", "2", "-skill", "3", "-record", "ended"}),
                    {
                        WaitFor("recording",
                                [] { return demorecording && gamestate == GS_LEVEL && leveltime >= 20; }),
                        Key("F7", KEY_F7),
                        Check("the prompt", [] { SCRIPT_CHECK(askforquit && typeofask == 2); }),
                        Key("y ends the game", 'y'),
                        WaitFor("the title sequence", [] { return gamestate == GS_DEMOSCREEN; }),
                        Check("the recording is written", [] {
                            SCRIPT_CHECK(!demorecording);
                            const std::string demo = Bytes(ScriptFolder() + "/ended.lmp");
                            SCRIPT_CHECK(demo.size() > 19 + 20 * 6);
                            SCRIPT_CHECK_EQ((demo.size() - 20) % 6, 0u);
                            SCRIPT_CHECK_EQ(static_cast<int>(demo[0]), 2);  // skill of "-skill 3"
                            SCRIPT_CHECK_EQ(static_cast<int>(demo[2]), 2);  // map 2
                            SCRIPT_CHECK(!demo.empty() && static_cast<uint8_t>(demo.back()) == 0x80);
                        }),
                        // Past the title pages to the first demo.
                        {"skip the pages", nullptr,
                         [] {
                             demosequence = 1;
                             advancedemo = 1;
                         },
                         1},
                        WaitFor("the first title demo plays",
                                [] { return demoplayback && gamestate == GS_LEVEL && leveltime >= 70; }),
                        Check("nothing records", [] { SCRIPT_CHECK(!demorecording); }),
                    });
}

// A recording starts from a new game's empty hub. Reload while a demo is
// recorded writes that recording and records the same map anew under the
// first name; the new recording (with a hub trip) plays back to the very
// worlds it recorded.
std::vector<uint64_t> sums;

void WriteSums(const std::string &name)
{
    FILE *f = fopen((ScriptFolder() + "/" + name).c_str(), "wb");
    SCRIPT_CHECK(f != nullptr);
    if (f != nullptr)
    {
        SCRIPT_CHECK_EQ(fwrite(sums.data(), sizeof(uint64_t), sums.size(), f), sums.size());
        fclose(f);
    }
}

// The level clock when the reload key was pressed.
int time_at_reload = 0;

TEST(MirelMenuDemoChild, RecordThenReload)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "run by MirelMenuGame.ReloadRestartsTheRecording";
    }
    script_command_hook = Walk;
    script_after_tic_hook = [] {
        if (demorecording && std::string(G_DemoFileName()) == "rec-00000.lmp")
        {
            sums.push_back(MirelHubChecksum());
        }
    };
    RunEngineScript(Args({"-warp", "2", "-skill", "3", "-record", "rec"}),
                    {
                        Check("an earlier run's live and reborn slots are gone", [] {
                            for (const char *name : {"mrl6.sav", "mrl601.sav", "mrl7.sav"})
                            {
                                SCRIPT_CHECK(!Exists(SaveFile(name)));
                            }
                        }),
                        WaitFor("recording",
                                [] { return demorecording && gamestate == GS_LEVEL && leveltime >= 20; }),
                        {"the reload key", nullptr,
                         [] {
                             time_at_reload = leveltime;
                             key_reloadlevel = 'r';
                             PostKey('r', 'r');
                         },
                         1},
                        // A loaded machine may run a few tics in one frame,
                        // so the restarted map's clock is only known to be
                        // behind where it stood.
                        Check("recording again from the map's start", [] {
                            SCRIPT_CHECK(demorecording);
                            SCRIPT_CHECK_EQ(gamemap, 2);
                            SCRIPT_CHECK(leveltime < time_at_reload);
                            SCRIPT_CHECK(std::string(G_DemoFileName()) == "rec-00000.lmp");
                        }),
                        WaitFor("the portal leads to map 1",
                                [] { return gamestate == GS_LEVEL && gamemap == 1 && leveltime >= 60; }),
                        {"q ends the recording", nullptr,
                         [] {
                             WriteSums("recorded.sums");
                             PostKeyDown('q');
                         },
                         35},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    });
}

// Plays the demo file to its end, which ends the program ("-playdemo"),
// noting sum() after every tic of the playback in played.sums.
[[noreturn]] void PlayNotingSums(std::vector<std::string> args, uint64_t (*sum)())
{
    static uint64_t (*noted)() = nullptr;
    noted = sum;
    script_after_tic_hook = [] {
        if (demoplayback)
        {
            sums.push_back(noted());
        }
    };
    atexit([] { WriteSums("played.sums"); });
    RunEngineScript(std::move(args), {
                                         WaitFor("the demo's end", [] { return false; }),
                                     });
}

// The sums the recording noted (recorded.sums) and its playback
// (played.sums) agree tic for tic, over at least min_tics.
void ExpectPlayedAsRecorded(const TempDir &dir, size_t min_tics)
{
    const std::string recorded = ReadWholeFile(dir.file("recorded.sums"));
    EXPECT_GE(recorded.size(), min_tics * sizeof(uint64_t));
    const std::string played = ReadWholeFile(dir.file("played.sums"));
    size_t same = 0;
    while (same + 8 <= recorded.size() && same + 8 <= played.size() &&
           recorded.compare(same, 8, played, same, 8) == 0)
    {
        same += 8;
    }
    EXPECT_EQ(same / 8, recorded.size() / 8) << "tics alike, of " << played.size() / 8 << " played";
}

TEST(MirelMenuDemoChild, PlayTheSecondRecording)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "run by MirelMenuGame.ReloadRestartsTheRecording";
    }
    PlayNotingSums({"-playdemo", "rec-00000.lmp"}, MirelHubChecksum);
}

TEST(MirelMenuGame, ReloadRestartsTheRecording)
{
    if (IsScriptChild())
    {
        GTEST_SKIP();
    }
    TempDir dir;
    // Left by an earlier run: a live slot whose map 1 would be entered on
    // the hub trip, and a reborn slot.
    mkdir(dir.file("saves").c_str(), 0755);
    for (const char *name : {"mrl6.sav", "mrl601.sav", "mrl7.sav"})
    {
        FILE *f = fopen(dir.file(std::string("saves/") + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        fputs("STALE", f);
        fclose(f);
    }
    process_result_t r = RunChild("MirelMenuDemoChild.RecordThenReload", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Demo rec.lmp recorded"), std::string::npos) << r.out;
    EXPECT_NE((r.out + r.err).find("Demo rec-00000.lmp recorded"), std::string::npos) << r.out << r.err;
    const std::string first = ReadWholeFile(dir.file("rec.lmp"));
    const std::string second = ReadWholeFile(dir.file("rec-00000.lmp"));
    ASSERT_GT(first.size(), 20u) << r.out << r.err;
    ASSERT_GT(second.size(), 20u) << r.out << r.err;
    for (const std::string *demo : {&first, &second})
    {
        EXPECT_EQ((*demo)[0], 2);  // skill of "-skill 3"
        EXPECT_EQ((*demo)[2], 2);  // map 2
        EXPECT_EQ(static_cast<uint8_t>(demo->back()), 0x80);
        EXPECT_EQ((demo->size() - 20) % 6, 0u);
    }

    r = RunChild("MirelMenuDemoChild.PlayTheSecondRecording", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    ExpectPlayedAsRecorded(dir, 60);
}

// ---- A recording from a save made in the hub ----

// The hub trip of the save and of the recording from it: on map 2 the
// player stands for 30 tics, then walks backwards into the portal wall to
// map 1; there, entered beside the portal wall back to map 2, it stands
// for 100 tics (the gate of the hall opens meanwhile) and walks backwards
// into that wall; back on map 2 it stands. The tics are counted from each
// arrival, so a map entered in the state a save left it is walked alike.
int trip_arrivals = 0;
int trip_map = 0;
int trip_tics = 0;

void TripWalk(ticcmd_t *cmd)
{
    if (gamestate != GS_LEVEL || gameaction != ga_nothing)
    {
        return;
    }
    if (gamemap != trip_map)
    {
        trip_map = gamemap;
        ++trip_arrivals;
        trip_tics = 0;
    }
    ++trip_tics;
    const bool back = trip_arrivals < 3 && trip_tics > (trip_arrivals == 1 ? 30 : 100);
    cmd->forwardmove = static_cast<int8_t>(back ? -25 : 0);
    cmd->sidemove = 0;
    cmd->angleturn = 0;
    cmd->lookfly = 0;
    cmd->arti = 0;
    if ((cmd->buttons & BT_SPECIAL) == 0)
    {
        cmd->buttons = 0;
    }
}

// A recording is no user's game (usergame), so the level is looked at
// directly.
bool BackOnMap2(int tics)
{
    return gamestate == GS_LEVEL && gameaction == ga_nothing && trip_arrivals == 3 && gamemap == 2 &&
           trip_tics >= tics;
}

// The hub's world and its world variables, which the map scripts count
// the visits of map 2 in.
uint64_t TripSum()
{
    uint64_t h = MirelHubChecksum();
    for (const int32_t v : WorldVars)
    {
        h = (h ^ static_cast<uint32_t>(v)) * 0x100000001b3ull;
    }
    return h;
}

TEST(MirelMenuDemoChild, SaveAfterAHubTrip)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "run by MirelMenuGame.RecordingFromAHubSavePlaysBackInStep";
    }
    script_command_hook = TripWalk;
    std::vector<script_step_t> steps = {WaitFor("back on map 2", [] { return BackOnMap2(10); })};
    Append(steps, SaveSteps(0, "TRIP"));
    // Map 2's script counted its first entry; the way back found the map
    // as it was left.
    steps.push_back(Check("the hub's count of visits", [] { SCRIPT_CHECK_EQ(WorldVars[0], 1); }));
    RunEngineScript(Args({"-warp", "2", "-skill", "3"}), std::move(steps));
}

TEST(MirelMenuDemoChild, RecordFromTheSave)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "run by MirelMenuGame.RecordingFromAHubSavePlaysBackInStep";
    }
    script_command_hook = TripWalk;
    script_after_tic_hook = [] {
        if (demorecording)
        {
            sums.push_back(TripSum());
        }
    };
    RunEngineScript(Args({"-recordfrom", "0", "fromsave"}),
                    {
                        WaitFor("recording", [] { return demorecording && gamestate == GS_LEVEL; }),
                        Check("the save's map and skill", [] {
                            SCRIPT_CHECK_EQ(gamemap, 2);
                            SCRIPT_CHECK_EQ(gameskill, 2);
                        }),
                        WaitFor("to map 1 and back", [] { return BackOnMap2(40); }),
                        {"q ends the recording", nullptr,
                         [] {
                             WriteSums("recorded.sums");
                             PostKeyDown('q');
                         },
                         35},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    });
}

TEST(MirelMenuDemoChild, PlayTheRecordingFromTheSave)
{
    if (!IsScriptChild())
    {
        GTEST_SKIP() << "run by MirelMenuGame.RecordingFromAHubSavePlaysBackInStep";
    }
    PlayNotingSums(Args({"-playdemo", "fromsave.lmp"}), TripSum);
}

// A save made on map 2 after a trip to map 1 holds map 1 as the trip left
// it and the count of map 2's visits in a world variable. A recording from
// it is a demo of map 2 at the save's skill, which playback starts as a new
// game: the recording starts the same way, so the trip to map 1 and back
// plays back to the very worlds it recorded (map 1 not as the save left
// it), and the save stays as it was.
TEST(MirelMenuGame, RecordingFromAHubSavePlaysBackInStep)
{
    if (IsScriptChild())
    {
        GTEST_SKIP();
    }
    TempDir dir;
    ExpectDone(RunChild("MirelMenuDemoChild.SaveAfterAHubTrip", dir));
    const char *const save_files[] = {"saves/mrl0.sav", "saves/mrl001.sav", "saves/mrl002.sav"};
    std::vector<std::string> saved;
    for (const char *name : save_files)
    {
        saved.push_back(ReadWholeFile(dir.file(name)));
        ASSERT_FALSE(saved.back().empty()) << name;
    }
    process_result_t r = RunChild("MirelMenuDemoChild.RecordFromTheSave", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    EXPECT_NE((r.out + r.err).find("Demo fromsave.lmp recorded"), std::string::npos) << r.out << r.err;
    const std::string demo = ReadWholeFile(dir.file("fromsave.lmp"));
    ASSERT_GT(demo.size(), 20u) << r.out << r.err;
    EXPECT_EQ(demo[0], 2);  // the save's skill
    EXPECT_EQ(demo[2], 2);  // and map

    r = RunChild("MirelMenuDemoChild.PlayTheRecordingFromTheSave", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    ExpectPlayedAsRecorded(dir, 170);
    for (size_t i = 0; i < saved.size(); ++i)
    {
        EXPECT_TRUE(ReadWholeFile(dir.file(save_files[i])) == saved[i]) << save_files[i] << " changed";
    }
}

}  // namespace
