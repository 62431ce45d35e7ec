// The menus in the running engine on the sample IWAD, driven by key
// events: a new game from the main page starts the chosen skill; a save
// typed on the save page writes its slot file, the load page shows it and
// loading it resumes the very same world; a save from the automap keeps
// the map as its picture, with its lines at every frame size; quick save
// and quick load; a slot deleted behind its prompt; a save made with
// another WAD asks before it loads; a damaged save is refused on screen
// while the game (or the title loop) goes on; the quit prompt and the
// window's close request; end game.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <string>

#include "am_map.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "i_pal.h"
#include "i_video.h"
#include "m_local.h"
#include "p_setup.h"
#include "preview_lines.h"
#include "process.h"
#include "v_preview.h"
#include "world_checksum.h"

namespace
{

// ---- Parent side ----

void RunChild(const char *name)
{
    // A folder of its own for this child, so slot files left by one test are not there when the
    // next one waits for its save to appear.
    TempDir dir;
    const process_result_t r = RunScriptChild(std::string("MenuGame.") + name, dir);
    EXPECT_EQ(r.exit_status, 0);
    // The exit status alone is not enough: the marker carries the count of failed checks, and a
    // child that ends before its script is through prints no marker. The quit tests, whose child
    // leaves by the engine's own exit, expect the reverse.
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// One test body runs in two processes. The parent skips the script and starts the same test again
// through RunChild, with the test's name as filter; there IsScriptChild() is true and the script
// runs. The script must end the process itself, for if it returned, the child would go on to
// RunChild and start a child of its own. The forward declaration lets the braces after the macro
// become the script's body.
#define SCRIPT_TEST(Name)                                                                         \
    void Name##Script();                                                                         \
    TEST(MenuGame, Name)                                                                         \
    {                                                                                            \
        if (IsScriptChild())                                                                     \
        {                                                                                        \
            Name##Script();                                                                      \
        }                                                                                        \
        RunChild(#Name);                                                                         \
    }                                                                                            \
    void Name##Script()

// ---- Child helpers ----

bool Playing()
{
    // The usual condition for going on after a key that closes a menu. A pending action such as
    // ga_loadgame keeps it false, so a wait on it ends after the load was dealt with and not
    // merely asked for; usergame keeps out the levels shown by the title loop's demos.
    return gamestate == GS_LEVEL && usergame && !menuactive && gameaction == ga_nothing;
}

// A step with an act and no condition. The key is captured by value because the act runs long
// after this function has returned.
script_step_t Key(const char *what, int key, int wait = 2)
{
    return {what, nullptr, [key] { PostKey(key); }, wait};
}

// A step with a condition and no act: the script stays on it until ready() is true. Waiting on a
// state rather than on a fixed number of tics keeps a slow build from failing.
script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

// A step that looks at the state between two others, with a wait of 0. A failed check inside act
// does not leave act, so code that depends on the checked fact has to test it again and return.
script_step_t Check(const char *what, std::function<void()> act)
{
    return {what, nullptr, std::move(act), 0};
}

// Slots count from 0, as the rows of the save and load pages do: row 1 is saves/zarnsav1.sav.
std::string SlotPath(int slot)
{
    return ScriptFolder() + "/saves/zarnsav" + std::to_string(slot) + ".sav";
}

bool SlotExists(int slot)
{
    // This tells that the file is there, not that it is complete, so the waits after a save ask
    // for Playing() as well.
    struct stat info;
    return stat(SlotPath(slot).c_str(), &info) == 0;
}

// The level time written in a slot file's header (big-endian, 24 bits).
int SlotLevelTime(int slot)
{
    // The header is read from the disk rather than from the engine's own variables, so the tests
    // compare against what was really saved.
    FILE *file = fopen(SlotPath(slot).c_str(), "rb");
    if (file == nullptr)
    {
        return -1;
    }
    uint8_t header[51] = {};
    const size_t got = fread(header, 1, sizeof(header), file);
    fclose(file);
    // Bytes 48 to 50 hold the time, highest first: 0, 1, 44 give 0 << 16 | 1 << 8 | 44 = 300. A
    // missing or shorter file gives -1, which no real level time can be.
    return got == sizeof(header) ? header[48] << 16 | header[49] << 8 | header[50] : -1;
}

// The movement of level tic t: walking, turning and firing in turns, the
// same for a game that was saved and loaded as for one never saved.
void ScriptedCommand(ticcmd_t *cmd, int t)
{
    // The command depends on t alone, with no counter kept between calls; that is what lets two
    // runs be compared tic by tic. Tics 0 to 23 walk with -20, 24 to 47 with 20, and so on.
    cmd->forwardmove = static_cast<int8_t>(((t / 24) % 2) != 0 ? 20 : -20);
    // Three spells of 40 tics: -10 for t 0 to 39, 0 for 40 to 79, 10 for 80 to 119, then again
    // from the start.
    cmd->sidemove = static_cast<int8_t>((((t / 40) % 3) - 1) * 10);
    // Six tics of 640 and six of -640 cancel out, so the player faces the same way again after the
    // first 12 of each 90 tics, as far as this command turns him.
    cmd->angleturn = static_cast<int16_t>((t % 90) < 6 ? 640 : ((t % 90) < 12 ? -640 : 0));
    // With BT_SPECIAL set, the buttons byte carries a request such as a save instead of fire and
    // use. Overwriting it would lose the save the menu has just asked for.
    if ((cmd->buttons & BT_SPECIAL) == 0)
    {
        cmd->buttons = (t % 9) == 0 ? BT_ATTACK : 0;
    }
}

// The world and the player's game state. The view's bob follows the
// level's run counter, which a save does not keep, so the view height and
// the weapon's drawn offsets are left out: they are only what is seen.
uint64_t GameChecksum()
{
    // A copy, so that clearing the view fields below does not touch the running game.
    player_t player = players[consoleplayer];
    player.view_z = 0;
    for (pspdef_t &psp : player.weapon_sprites)
    {
        psp.x_offset = 0;
        psp.y_offset = 0;
    }
    // The factors 3 and 7 keep the parts apart: with a plain exclusive-or, two equal sums would
    // cancel to 0 and two swapped ones would go unseen. The level time is mixed in so that equal
    // worlds at different times differ.
    return WorldChecksum() ^ (SectorChecksum() * 3) ^ (PlayerChecksum(player) * 7) ^
           static_cast<uint64_t>(leveltime);
}

// Drives the console player by ScriptedCommand from the level time the
// tic will run at: a load pending at the tic's start takes the save's.
void DriveByLevelTime()
{
    // The hook has to be in place before RunEngineScript starts the engine. Outside a level, with
    // no load pending, the command is left as it came.
    script_command_hook = [](ticcmd_t *cmd) {
        if (gameaction == ga_loadgame)
        {
            // leveltime still belongs to the old game here. With a save made at tic 100 and loaded
            // at tic 300, the tic about to run is the saved world's, so the command must be that
            // of t = 100; t = 300 would send the loaded game another way than the first run took.
            FILE *file = fopen(savename, "rb");
            uint8_t header[51] = {};
            if (file != nullptr)
            {
                if (fread(header, 1, sizeof(header), file) != sizeof(header))
                {
                    // A short header counts as time 0, the same as a file that does not open, for
                    // which the zeroed array is used as it is.
                    header[48] = header[49] = header[50] = 0;
                }
                fclose(file);
            }
            ScriptedCommand(cmd, header[48] << 16 | header[49] << 8 | header[50]);
        }
        else if (gamestate == GS_LEVEL)
        {
            ScriptedCommand(cmd, leveltime);
        }
    };
}

// Starts a game on MAP01 at the middle skill and waits until it plays.
std::vector<std::string> WarpArgs()
{
    // The command line counts skills from 1 and the engine from 0: "-skill 3" is gameskill 2, the
    // value the save summary and the demo header are checked for.
    return {"-warp", "1", "-skill", "3"};
}

// Steps that save into the cursor row of the save page under name.
std::vector<script_step_t> SaveSteps(int row, const std::string &name)
{
    // The steps hold for a game in play with no menu up, where the save page opens with its cursor
    // on row 0. The slot's file must not exist yet, since the last step takes its appearance as
    // the sign that the save was written.
    std::vector<script_step_t> steps = {
        Key("F2 opens the save page", KEY_F2),
        Check("the save page is up", [] { SCRIPT_CHECK(menuactive && currentMenu == &SaveDef); }),
    };
    // One press for each row below the first: row 0 adds none, row 1 adds one.
    for (int i = 0; i < row; ++i)
    {
        steps.push_back(Key("down", KEY_DOWNARROW));
    }
    steps.push_back(Key("enter starts the name", KEY_ENTER));
    steps.push_back(Check("the proposed name is the map's", [] {
        SCRIPT_CHECK(saveStringEnter);
        SCRIPT_CHECK(std::string(M_SaveSlotName(saveSlot)) == "MAP01");
    }));
    // Five presses for the five letters of MAP01. A start map with a longer or shorter proposed
    // name would need another count, or the typed name would follow the letters left over.
    for (int i = 0; i < 5; ++i)
    {
        steps.push_back(Key("backspace", KEY_BACKSPACE, 1));
    }
    for (script_step_t &step : TypeText(name))
    {
        steps.push_back(std::move(step));
    }
    steps.push_back(Key("enter saves", KEY_ENTER));
    // The row is captured by value, as the step runs after this function has returned. Both
    // conditions are needed: the file may be there while the action is still pending, and
    // Playing() alone could be true before the save has begun.
    steps.push_back(WaitFor("the slot file is written", [row] { return SlotExists(row) && Playing(); }));
    return steps;
}

// ---- Scripts ----

// A start map the data lacks is told in a message box over the title
// pages, where player messages are not drawn; a key closes it.
SCRIPT_TEST(WarpToAMapTheDataLacksIsShownOverTheTitle)
{
    // The empty settings text is left to its default here; "-warp 7" asks for MAP07 on a map set
    // without episodes.
    RunEngineScript({"-warp", "7"},
                    {
                        WaitFor("the title runs", [] { return main_loop_started && gametic > 5; }),
                        Check("the notice", [] {
                            SCRIPT_CHECK(messageToPrint && menuactive && gamestate != GS_LEVEL);
                            // The null test comes first because strstr must not be given a null
                            // pointer.
                            SCRIPT_CHECK(messageString != nullptr &&
                                         strstr(messageString, "MAP07 is not in the game data.") != nullptr);
                        }),
                        Key("a key closes it", KEY_ENTER),
                        Check("closed", [] { SCRIPT_CHECK(!messageToPrint && !menuactive); }),
                    });
}

SCRIPT_TEST(NewGameFromTheMainPageStartsTheChosenSkill)
{
    // No arguments, so the engine starts in its title loop and the new game has to come from the
    // menu.
    RunEngineScript(
        {},
        {
            WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
            Key("escape opens the menu", KEY_ESCAPE),
            Check("main page", [] {
                SCRIPT_CHECK(menuactive && currentMenu == &MainDef);
                SCRIPT_CHECK_EQ(MainDef.numitems, 5);  // the map set has no help row
            }),
            Key("enter: new game", KEY_ENTER),
            Check("the skill page opens on the default skill", [] {
                SCRIPT_CHECK(currentMenu == &NewDef);
                // Rows count from 0. From row 2, one press of the up arrow reaches row 1, and that
                // row starts gameskill 1, as the last check expects.
                SCRIPT_CHECK_EQ(itemOn, 2);
            }),
            Key("up", KEY_UPARROW),
            Key("enter: skill 1", KEY_ENTER),
            WaitFor("the level starts", [] { return Playing(); }),
            Check("skill 1 on MAP01", [] {
                SCRIPT_CHECK_EQ(gameskill, 1);
                SCRIPT_CHECK_EQ(gamemap, 1);
                // The title loop can play demos on levels too, so the level must be shown to come
                // from the menu's choice and not from a demo.
                SCRIPT_CHECK(!demoplayback);
            }),
        });
}

// The same stretch of play is run twice: once straight on after the save, once after loading it. A
// checksum is kept for each level time in either run, and the two maps are compared at the end.
// Movement comes from DriveByLevelTime, so a difference means that the save did not bring back
// something the world depends on.
SCRIPT_TEST(SaveAndLoadResumeTheSameWorld)
{
    // These are static because the hook and the steps are lambdas without captures, which can
    // reach static variables but not the function's locals.
    static std::map<int, uint64_t> never_loaded;
    static std::map<int, uint64_t> loaded;
    // Points to the map now being filled. The hook writes through it, so the step that loads can
    // switch runs by changing this one pointer.
    static std::map<int, uint64_t> *record = &never_loaded;
    static int saved_at = -1;
    DriveByLevelTime();
    script_after_tic_hook = [] {
        // Tics with a menu open or an action pending are left out: the level time may stand still
        // there, and a later entry for the same time would replace the one from play.
        if (gamestate == GS_LEVEL && !menuactive && gameaction == ga_nothing)
        {
            (*record)[leveltime] = GameChecksum();
        }
    };

    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 70; }),
    };
    for (script_step_t &step : SaveSteps(0, "ALPHA"))
    {
        steps.push_back(std::move(step));
    }
    steps.push_back(Check("the save records its level time", [] {
        // The time is taken from the file because the save happens some tics after the key, so the
        // level time at the key press would not do.
        saved_at = SlotLevelTime(0);
        SCRIPT_CHECK(saved_at >= 70);
    }));
    // The first run has to get past the whole stretch compared later, saved_at + 1 to saved_at +
    // 200, before the load puts the clock back.
    steps.push_back(WaitFor("two hundred more tics", [] { return leveltime >= saved_at + 200; }));
    steps.push_back(Key("F3 opens the load page", KEY_F3, 3));
    steps.push_back(Check("the load page shows the slot", [] {
        SCRIPT_CHECK(currentMenu == &LoadDef);
        SCRIPT_CHECK_EQ(itemOn, 0);
        SCRIPT_CHECK(std::string(M_SaveSlotName(0)) == "ALPHA");
        // A slot with a save can be chosen and an empty one cannot: the kind of the row follows
        // from whether there is a file.
        SCRIPT_CHECK_EQ(LoadMenu[0].kind, ITEM_ACTION);
        SCRIPT_CHECK_EQ(LoadMenu[1].kind, ITEM_INERT);
        SCRIPT_CHECK(std::string(M_SaveSlotName(1)) == "empty slot");
        int skill = 0, episode = 0, map = 0, time = 0;
        SCRIPT_CHECK(M_SaveSlotSummary(0, &skill, &episode, &map, &time));
        SCRIPT_CHECK_EQ(skill, 2);
        SCRIPT_CHECK_EQ(map, 1);
        SCRIPT_CHECK_EQ(time, saved_at);
        const uint8_t *pixels = nullptr;
        SCRIPT_CHECK(M_SaveSlotPreview(0, &pixels));
    }));
    // A wait and not a check, because the page may need a further frame before the picture is on
    // the screen.
    steps.push_back(WaitFor("a frame shows the slot's picture", [] {
        const uint8_t *pixels = nullptr;
        if (!M_SaveSlotPreview(0, &pixels))
        {
            return false;
        }
        for (int r = 0; r < 45; ++r)
        {
            for (int c = 0; c < 72; ++c)
            {
                // The frame buffer is stored by columns and the picture by rows. For r = 1, c = 2
                // the screen pixel is x 236, y 27, at 236 * SCREENHEIGHT + 27, and the picture's
                // is 1 * 72 + 2 = 74. The offsets 234 and 26 are not scaled, so this holds for a
                // frame of single size that is not widened.
                if (I_VideoBuffer[(234 + c) * SCREENHEIGHT + 26 + r] != pal_color[pixels[r * 72 + c]])
                {
                    return false;
                }
            }
        }
        return true;
    }));
    steps.push_back({"enter loads", nullptr, [] {
                         // Switched before the key is posted. Done later, the first tics of the
                         // loaded game would land in never_loaded, overwrite the entries they are
                         // to be compared with, and match themselves.
                         record = &loaded;
                         PostKey(KEY_ENTER);
                     },
                     2});
    // The old game stands at saved_at + 200 or later, so a level time below saved_at + 100 can
    // come from the load alone.
    steps.push_back(WaitFor("the save is loaded", [] { return Playing() && leveltime < saved_at + 100; }));
    steps.push_back(WaitFor("the loaded game plays on", [] { return leveltime >= saved_at + 200; }));
    steps.push_back(Check("every tic matches the game never loaded", [] {
        int compared = 0;
        // The first tic compared is the one after the save, the first that both runs play from the
        // same state.
        for (int t = saved_at + 1; t <= saved_at + 200; ++t)
        {
            const auto a = never_loaded.find(t);
            const auto b = loaded.find(t);
            // A tic missing from either map counts as a difference, so a gap in the recording
            // cannot pass for a match.
            if (a == never_loaded.end() || b == loaded.end() || a->second != b->second)
            {
                // The first tic that differs is the useful one: once two worlds have parted, those
                // after it tend to differ as well. Stopping here also keeps the output to one
                // line.
                ScriptCheck(false, "level tic " + std::to_string(t) + " differs", __FILE__, __LINE__);
                break;
            }
            ++compared;
        }
        SCRIPT_CHECK_EQ(compared, 200);
    }));
    RunEngineScript(WarpArgs(), std::move(steps));
}

// The picture of a save made with the automap open is the map the player
// saw before the save page opened, not the save page left on the screen.
SCRIPT_TEST(SaveFromTheAutomapKeepsTheMapAsItsPicture)
{
    // Filled by one step and read by a later one, so it must outlive both; the lambdas reach it
    // because it is static.
    static uint8_t map_picture[SAVEPREVIEW_WIDTH * SAVEPREVIEW_HEIGHT];
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
        Key("tab opens the automap", KEY_TAB, 4),
        Check("the map is drawn", [] {
            SCRIPT_CHECK(automapactive);
            // Taken before F2 is posted, while the frame still shows the map, and with the save's
            // own size and colour mapping, so the bytes can be compared directly with those in the
            // file.
            SCRIPT_CHECK(V_CapturePreview(f_x, f_y, f_w, f_h, map_picture, SAVEPREVIEW_WIDTH, SAVEPREVIEW_HEIGHT,
                                          saveg_pixel_to_palette, PREVIEW_STANDOUT));
        }),
    };
    for (script_step_t &step : SaveSteps(0, "MAP"))
    {
        steps.push_back(std::move(step));
    }
    steps.push_back(Check("the slot's picture is the map", [] {
        // The picture lies at the end of the file, before a tail of 12 bytes, so it is found by
        // counting back from the end, however long the world data is.
        const std::string bytes = ReadWholeFile(SlotPath(0));
        const size_t size = sizeof(map_picture);
        SCRIPT_CHECK(bytes.size() >= size + 12);
        // The check above records a failure but does not leave the step. Without this return, the
        // pointer below would lie before the start of the data.
        if (bytes.size() < size + 12)
        {
            return;
        }
        const char *picture = bytes.data() + bytes.size() - 12 - size;
        size_t same = 0;
        for (size_t i = 0; i < size; ++i)
        {
            same += static_cast<uint8_t>(picture[i]) == map_picture[i];
        }
        printf("save picture: %zu of %zu pixels as the map showed them\n", same, size);
        // At least nine pixels in ten must agree, reckoned in whole numbers: of 1000 pixels, 900
        // pass and 899 do not. The margin leaves room for the map to move on between the capture
        // and the opening of the save page.
        SCRIPT_CHECK(same * 10 >= size * 9);
    }));
    RunEngineScript(WarpArgs(), std::move(steps));
}

// Sizes of the automap preview test: frame-buffer multiple, wide screen and
// aspect correction (320x200, 640x400, and the 2x frame wide at 16:9).
struct preview_size_t
{
    // The three values are written as they are into the child's settings text, as vid_resolution,
    // vid_widescreen and vid_aspect_ratio_correct.
    int resolution;
    int widescreen;
    int aspect;
};
constexpr preview_size_t PREVIEW_SIZES[] = {{1, 0, 0}, {2, 0, 0}, {2, 3, 1}};
// The parent names the size to the child by this environment variable, which holds an index into
// PREVIEW_SIZES as a decimal number.
constexpr const char *PREVIEW_SIZE_VARIABLE = "MARL_TEST_PREVIEW_SIZE";

// A plain function and not a SCRIPT_TEST, since its parent starts one child for each frame size
// instead of a single one.
void SaveFromTheAutomapKeepsItsLinesScript()
{
    static preview_lines_t lines;
    const char *index = getenv(PREVIEW_SIZE_VARIABLE);
    // Without the variable the first size is taken. The value must be a valid index; the parent's
    // loop passes 0 to 2.
    const preview_size_t size = PREVIEW_SIZES[index != nullptr ? atoi(index) : 0];
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
        Key("tab opens the automap", KEY_TAB, 4),
        Check("the map's lines are found", [] {
            SCRIPT_CHECK(automapactive);
            // The lines have to be found while the map is up and before SaveSteps opens the save
            // page. They are kept in a static for the step that reads the file.
            lines = FindPreviewLines(AM_Drawer, &numlines, f_x, f_y, f_w, f_h, SAVEPREVIEW_WIDTH,
                                     SAVEPREVIEW_HEIGHT, saveg_pixel_to_palette);
        }),
    };
    for (script_step_t &step : SaveSteps(0, "MAP"))
    {
        steps.push_back(std::move(step));
    }
    steps.push_back(Check("the slot's picture shows the lines", [] {
        const std::string bytes = ReadWholeFile(SlotPath(0));
        const size_t size = SAVEPREVIEW_WIDTH * SAVEPREVIEW_HEIGHT;
        SCRIPT_CHECK(bytes.size() >= size + 12);
        if (bytes.size() < size + 12)
        {
            return;
        }
        const auto *picture = reinterpret_cast<const uint8_t *>(bytes.data() + bytes.size() - 12 - size);
        const preview_line_count_t count = CountPreviewLines(lines, picture);
        printf("%dx%d: %d of %d blocks with a line show a line colour\n", SCREENWIDTH, SCREENHEIGHT, count.shown,
               count.blocks);
        // A floor on the number of blocks: if no lines were found, the ratio below would be 0 >= 0
        // and would hold without having tested anything.
        SCRIPT_CHECK(count.blocks >= 30);
        // Eight blocks in ten must show a line colour: of 30 blocks, 24 are enough (240 >= 240)
        // and 23 are not.
        SCRIPT_CHECK(count.shown * 10 >= count.blocks * 8);
    }));
    // For the last entry of PREVIEW_SIZES the text is "vid_resolution 2", "vid_widescreen 3" and
    // "vid_aspect_ratio_correct 1", one setting to a line.
    RunEngineScript(WarpArgs(), std::move(steps),
                    "vid_resolution " + std::to_string(size.resolution) + "\nvid_widescreen " +
                        std::to_string(size.widescreen) + "\nvid_aspect_ratio_correct " +
                        std::to_string(size.aspect) + "\n");
}

// The picture of a save made on the automap keeps its one-pixel lines in
// their colours, at each frame size: a block of the picture that a line
// crosses takes the line's colour, not the background around it.
TEST(MenuGame, SaveFromTheAutomapKeepsItsLines)
{
    // As in SCRIPT_TEST, the script ends the child's process, so the loop below belongs to the
    // parent.
    if (IsScriptChild())
    {
        SaveFromTheAutomapKeepsItsLinesScript();
    }
    for (size_t i = 0; i < std::size(PREVIEW_SIZES); ++i)
    {
        SCOPED_TRACE("size " + std::to_string(i));
        // A new folder for each size. With a shared one, slot 0 would already exist at the second
        // size, and the wait for it in SaveSteps would no longer show that the new save was
        // written.
        TempDir dir;
        const process_result_t r = RunScriptChild("MenuGame.SaveFromTheAutomapKeepsItsLines", dir,
                                                  {std::string(PREVIEW_SIZE_VARIABLE) + "=" + std::to_string(i)});
        EXPECT_EQ(r.exit_status, 0);
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    }
}

SCRIPT_TEST(QuickSaveAndQuickLoad)
{
    // The time of the first save, kept for telling the second save apart from it, as both go to
    // the same file.
    static int first_save = -1;
    RunEngineScript(
        WarpArgs(),
        {
            WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
            Key("F6 without a quick slot opens the save page", KEY_F6),
            Check("save page, quick slot to be chosen", [] {
                SCRIPT_CHECK(menuactive && currentMenu == &SaveDef);
                // -2 marks that a quick save was asked for before a slot was chosen; the slot
                // saved to next becomes the quick slot, as the check after the save shows.
                SCRIPT_CHECK_EQ(quickSaveSlot, -2);
            }),
            Key("enter starts the name", KEY_ENTER),
            Key("enter saves the proposed name", KEY_ENTER),
            WaitFor("slot 0 written", [] { return SlotExists(0) && Playing(); }),
            Check("slot 0 is the quick slot", [] {
                SCRIPT_CHECK_EQ(quickSaveSlot, 0);
                first_save = SlotLevelTime(0);
            }),
            WaitFor("later", [] { return leveltime >= first_save + 70; }),
            Key("F6 saves at once", KEY_F6),
            Check("no page opened", [] { SCRIPT_CHECK(!menuactive); }),
            WaitFor("slot 0 written again", [] { return SlotLevelTime(0) > first_save + 60; }),
            WaitFor("later still", [] { return leveltime >= SlotLevelTime(0) + 70; }),
            Key("F9 loads at once", KEY_F9, 1),
            Check("no page opened", [] { SCRIPT_CHECK(!menuactive); }),
            WaitFor("back at the quick save", [] {
                // Before F9 the level time was at least 70 past the save. For a save at tic 150,
                // that is 220 or later, so a value from 150 to 159 shows that the clock went back.
                return Playing() && leveltime >= SlotLevelTime(0) && leveltime < SlotLevelTime(0) + 10;
            }),
        });
}

// The save goes to row 1 and not row 0, so that the load page opening on it shows a remembered
// slot and not just the top row.
SCRIPT_TEST(DeleteAsksFirst)
{
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
    };
    for (script_step_t &step : SaveSteps(1, "LOSTGAME"))
    {
        steps.push_back(std::move(step));
    }
    // An initializer list gives const elements, which cannot be moved from, so this list is built
    // on its own and copied to the end of steps.
    const std::vector<script_step_t> rest = {
        Key("F3", KEY_F3),
        Check("the load page remembers the saved slot", [] { SCRIPT_CHECK_EQ(itemOn, 1); }),
        Key("delete", KEY_DEL),
        Check("the prompt names the slot", [] {
            // A message that waits for y or n is expected to have the value 2, here and for the
            // loader's question about another WAD.
            SCRIPT_CHECK_EQ(messageToPrint, 2);
            SCRIPT_CHECK(messageString != nullptr &&
                         std::string(messageString) ==
                             "delete savegame\n\n\"LOSTGAME\" ?\n\npress y or n.");
        }),
        Key("n keeps it", 'n'),
        Check("kept, still on the load page", [] {
            SCRIPT_CHECK(SlotExists(1));
            SCRIPT_CHECK(menuactive && currentMenu == &LoadDef && !messageToPrint);
        }),
        Key("delete again", KEY_DEL),
        Key("y deletes", 'y'),
        Check("gone, the page stays open and shows an empty slot", [] {
            // The file itself must be gone, and the page already open must show it: the row turns
            // inert and its name changes without the page being opened again.
            SCRIPT_CHECK(!SlotExists(1));
            SCRIPT_CHECK(menuactive && currentMenu == &LoadDef);
            SCRIPT_CHECK_EQ(LoadMenu[1].kind, ITEM_INERT);
            SCRIPT_CHECK(std::string(M_SaveSlotName(1)) == "empty slot");
        }),
        Key("delete on an empty slot", KEY_DEL),
        Check("does nothing", [] { SCRIPT_CHECK(!messageToPrint); }),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    RunEngineScript(WarpArgs(), std::move(steps));
}

SCRIPT_TEST(SaveFromAnotherWadAsksBeforeLoading)
{
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
    };
    for (script_step_t &step : SaveSteps(0, "ELSEWHERE"))
    {
        steps.push_back(std::move(step));
    }
    const std::vector<script_step_t> rest = {
        Check("the file names another WAD", [] {
            // Mode "r+b" changes bytes in place; "wb" would empty the file and leave no save to
            // load.
            FILE *file = fopen(SlotPath(0).c_str(), "r+b");
            SCRIPT_CHECK(file != nullptr);
            // The rest of the array is zero, and all 260 bytes are written, so nothing of the real
            // WAD's longer name can remain behind the new one.
            char name[260] = "OTHER.WAD";
            SCRIPT_CHECK(fseek(file, 55, SEEK_SET) == 0);
            SCRIPT_CHECK_EQ(fwrite(name, 1, sizeof(name), file), sizeof(name));
            // Closing flushes the change to the file, which must have happened before the loader
            // reads it some steps later.
            fclose(file);
        }),
        Key("F3", KEY_F3),
        Key("enter asks to load", KEY_ENTER, 1),
        WaitFor("the loader asks", [] { return messageToPrint != 0; }),
        Check("the question", [] {
            SCRIPT_CHECK_EQ(messageToPrint, 2);
            SCRIPT_CHECK(menuactive);
            // Comparing strstr's result with the string itself asks that the message begins with
            // this text, not merely that it contains it.
            SCRIPT_CHECK(messageString != nullptr &&
                         strstr(messageString, "this savegame requires the file\nOTHER.WAD\n") ==
                             messageString);
            SCRIPT_CHECK(strstr(messageString, "press y or n.") != nullptr);
        }),
        Key("n opens the load page again", 'n'),
        Check("load page", [] {
            SCRIPT_CHECK(menuactive && currentMenu == &LoadDef && !messageToPrint);
            // Answering n must also drop the WAD name kept for the question. The steps that follow
            // press enter once more and expect to be asked again from the start.
            SCRIPT_CHECK(save_current_wad[0] == '\0');
        }),
        Key("enter asks again", KEY_ENTER, 1),
        WaitFor("the loader asks again", [] { return messageToPrint != 0; }),
        Key("y loads it anyway", 'y', 1),
        WaitFor("the game plays", [] { return Playing(); }),
        Check("loaded", [] { SCRIPT_CHECK(leveltime < SlotLevelTime(0) + 10); }),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    RunEngineScript(WarpArgs(), std::move(steps));
}

SCRIPT_TEST(EndGameReturnsToTheTitle)
{
    RunEngineScript(WarpArgs(),
                    {
                        WaitFor("the level plays", [] { return Playing() && leveltime >= 20; }),
                        Key("F7", KEY_F7),
                        Check("the prompt", [] {
                            // The routine is what receives the answer; a message without one would
                            // close on a key and end nothing.
                            SCRIPT_CHECK(messageToPrint && messageRoutine != nullptr);
                        }),
                        Key("y", 'y', 1),
                        Check("the menu closed", [] { SCRIPT_CHECK(!menuactive); }),
                        WaitFor("the title sequence runs again", [] { return !usergame; }),
                        Key("F7 outside a game", KEY_F7),
                        Check("refused without a prompt", [] { SCRIPT_CHECK(!messageToPrint); }),
                    });
}

// A save cut short (a crash, a full disk): loaded during play it is
// refused with the fault and the file in a message box, the game in
// progress going on from where it was; loaded by "-loadgame" at start-up
// the title loop runs under the same box. The program never ends.
void DamagedSaveDuringPlay();
void DamagedSaveAtStartUp();

// Two children share one folder, and their order matters: the first makes the save and cuts it,
// the second finds that damaged file in slot 0 and loads it at start-up.
TEST(MenuGame, DamagedSaveIsRefusedAndTheGameGoesOn)
{
    if (IsScriptChild())
    {
        // Both children run under the same test name, so an environment variable picks the script.
        // The script chosen ends the process, and the call below the condition is not reached
        // after it.
        if (getenv("MARL_LOAD_AT_STARTUP") != nullptr)
        {
            DamagedSaveAtStartUp();
        }
        DamagedSaveDuringPlay();
    }
    TempDir dir;
    const char *filter = "MenuGame.DamagedSaveIsRefusedAndTheGameGoesOn";
    process_result_t r = RunScriptChild(filter, dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_NE(r.err.find("G_DoLoadGame: Bad savegame: "), std::string::npos) << r.err;

    r = RunScriptChild(filter, dir, {"MARL_LOAD_AT_STARTUP=1"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

bool RefusalShown()
{
    // The message must begin with the refusal, give the loader's reason and name the file without
    // its folder. The null test has to stay ahead of the strstr calls.
    return messageToPrint && messageString != nullptr && strstr(messageString, "game not loaded:\n") == messageString &&
           strstr(messageString, "Bad savegame") != nullptr && strstr(messageString, "(zarnsav0.sav)") != nullptr;
}

void DamagedSaveDuringPlay()
{
    // The state of the game just before the load, for comparing with what is left after the
    // refusal.
    static uint64_t kept_world = 0;
    static int kept_time = 0;
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
    };
    for (script_step_t &step : SaveSteps(0, "CUT"))
    {
        steps.push_back(std::move(step));
    }
    const std::vector<script_step_t> rest = {
        Check("the slot file is cut in its world", [] {
            const std::string bytes = ReadWholeFile(SlotPath(0));
            // With more than 3000 bytes, the third that is kept is at least 1000 long, well past
            // the 51 header bytes. The loader thus gets as far as the contents and does not stop
            // at a file too short to have a header.
            SCRIPT_CHECK(bytes.size() > 3000);
            WriteWholeFile(SlotPath(0), bytes.substr(0, bytes.size() / 3));
        }),
        Key("F3", KEY_F3, 3),
        Check("the game waits behind the load page", [] {
            // Taken with the load page open, when the game stands still, so the values can be
            // compared exactly after the refusal and not just within a margin.
            kept_world = GameChecksum();
            kept_time = leveltime;
        }),
        Key("enter loads", KEY_ENTER, 1),
        WaitFor("the refusal shows", RefusalShown),
        Check("the game is the one played", [] {
            SCRIPT_CHECK(gamestate == GS_LEVEL && usergame);
            // The time has to be equal and not only close: the game has stood still since the load
            // page opened, and a load begun and given up must not have moved it.
            SCRIPT_CHECK_EQ(leveltime, kept_time);
            SCRIPT_CHECK(GameChecksum() == kept_world);
        }),
        Key("escape closes the box", KEY_ESCAPE),
        WaitFor("the game goes on", [] { return Playing() && leveltime >= kept_time + 70; }),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    RunEngineScript(WarpArgs(), std::move(steps));
}

void DamagedSaveAtStartUp()
{
    // "-loadgame 0" names slot 0, the file that the child before this one has cut short.
    RunEngineScript({"-loadgame", "0"},
                    {
                        WaitFor("the refusal shows", RefusalShown),
                        Check("no game is played", [] { SCRIPT_CHECK(!usergame); }),
                        // The title loop starts at the next tic, which a slow
                        // build may draw a frame before.
                        WaitFor("over the title loop", [] {
                            return RefusalShown() && gamestate == GS_DEMOSCREEN && demosequence == 0;
                        }),
                        Key("escape closes the box", KEY_ESCAPE),
                        WaitFor("the title loop goes on", [] { return !menuactive && gametic > 70; }),
                    });
}

// A save folder whose path is far longer than a file name (a deep or
// long-named folder): a save made there from the save page loads from the
// load page, and by "-loadgame" at start-up.
void LongFolderSaveAndLoad();
void LongFolderLoadAtStartUp();

// The first child saves and loads from the menu; the second starts with "-loadgame" on the save
// left by the first, so they share the folder and cannot change places.
TEST(MenuGame, LongSaveFolderSavesAndLoads)
{
    if (IsScriptChild())
    {
        if (getenv("MARL_LOAD_AT_STARTUP") != nullptr)
        {
            LongFolderLoadAtStartUp();
        }
        LongFolderSaveAndLoad();
    }
    TempDir dir;
    std::string folder = dir.path();
    for (char part : {'a', 'b', 'c', 'd'})
    {
        // Each part is 240 characters, below the usual limit of 255 for one file name, so the
        // length comes from the whole path and not from a single name.
        folder += "/" + std::string(240, part);
        // mkdir makes one level at a time, so each folder is made before the next is put inside
        // it. The assertion ends the test at the first that fails, as the rest could not be made
        // either.
        ASSERT_EQ(mkdir(folder.c_str(), 0700), 0) << folder;
    }
    // Four parts of 241 characters with their slashes give 964, before the length of the temporary
    // folder's own path is added.
    ASSERT_GT(folder.size(), 960u);
    // The script's folder, and with it the save folder, is the long one.
    const std::vector<std::string> env = {"MARL_ENGINE_SCRIPT_CHILD=" + folder};
    const char *filter = "MenuGame.LongSaveFolderSavesAndLoads";
    process_result_t r = RunScriptChild(filter, dir, env);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;

    // The second child needs the long folder as well as the start-up switch, so the variable is
    // added to a copy of the first list.
    std::vector<std::string> at_startup = env;
    at_startup.push_back("MARL_LOAD_AT_STARTUP=1");
    r = RunScriptChild(filter, dir, at_startup);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

void LongFolderSaveAndLoad()
{
    static int saved_at = -1;
    std::vector<script_step_t> steps = {
        WaitFor("the level plays", [] { return Playing() && leveltime >= 70; }),
    };
    for (script_step_t &step : SaveSteps(0, "LONG"))
    {
        steps.push_back(std::move(step));
    }
    const std::vector<script_step_t> rest = {
        Check("the slot file is in the long folder", [] {
            SCRIPT_CHECK(SlotPath(0).size() > 960);
            // Read through the long path, so a save that went to a shortened path instead would
            // give -1 and fail the next check.
            saved_at = SlotLevelTime(0);
            SCRIPT_CHECK(saved_at >= 70);
        }),
        WaitFor("a hundred more tics", [] { return Playing() && leveltime >= saved_at + 100; }),
        Key("F3 opens the load page", KEY_F3, 3),
        Check("the load page shows the slot", [] {
            SCRIPT_CHECK(currentMenu == &LoadDef);
            SCRIPT_CHECK(std::string(M_SaveSlotName(0)) == "LONG");
        }),
        Key("enter loads", KEY_ENTER, 1),
        WaitFor("the save is loaded", [] { return Playing() && leveltime < saved_at + 50; }),
        Check("from the whole path", [] { SCRIPT_CHECK(std::string(savename) == SlotPath(0)); }),
    };
    steps.insert(steps.end(), rest.begin(), rest.end());
    RunEngineScript(WarpArgs(), std::move(steps));
}

void LongFolderLoadAtStartUp()
{
    static int saved_at = -1;
    RunEngineScript({"-loadgame", "0"},
                    {
                        Check("the slot is there", [] {
                            // The slot's time is read before waiting for the level. The bound of
                            // 70 matches the earliest tic at which the first child saves.
                            saved_at = SlotLevelTime(0);
                            SCRIPT_CHECK(saved_at >= 70);
                        }),
                        WaitFor("the save is loaded", [] { return Playing() && leveltime >= saved_at; }),
                        Check("from the whole path", [] {
                            SCRIPT_CHECK(std::string(savename) == SlotPath(0));
                            SCRIPT_CHECK(leveltime < saved_at + 50);
                        }),
                    });
}

// A new game chosen while a demo is recorded ends that recording and
// starts the next one under the first name, with the new game's skill and
// map in its header.
TEST(MenuDemo, NewGameRestartsTheRecording)
{
    // The parent's part comes first here and returns. The child cannot be judged by "script done",
    // because its last key makes the engine end the program; the two recordings are checked
    // instead.
    if (!IsScriptChild())
    {
        TempDir dir;
        const process_result_t r = RunScriptChild("MenuDemo.NewGameRestartsTheRecording", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
        const std::string first = ReadWholeFile(dir.file("rec.lmp"));
        const std::string second = ReadWholeFile(dir.file("rec-00000.lmp"));
        // These assertions stop the test before the header bytes are read, since indexing a string
        // past its end is undefined.
        ASSERT_GE(first.size(), 14u) << r.out << r.err;
        ASSERT_GE(second.size(), 14u) << r.out << r.err;
        // Byte 1 of a demo's header is the skill, byte 2 the episode and byte 3 the map, with
        // skills counted from 0.
        EXPECT_EQ(first[1], 2);   // skill of "-skill 3"
        EXPECT_EQ(second[1], 3);  // the skill chosen on the page
        EXPECT_EQ(second[2], 1);
        EXPECT_EQ(second[3], 1);
        // A header of 13 bytes and 4 bytes for each tic: twenty tics make 13 + 80 = 93, so a file
        // with little more than a header does not pass.
        EXPECT_GT(second.size(), 13u + 4u * 20u);  // some twenty tics of play
        return;
    }
    // The skill page opens on row 2, so one press of the down arrow and enter start gameskill 3.
    // This differs from the 2 of the command line, which lets the two headers be told apart.
    RunEngineScript({"-warp", "1", "-skill", "3", "-record", "rec"},
                    {
                        WaitFor("recording", [] { return Playing() && demorecording && leveltime >= 10; }),
                        Key("escape", KEY_ESCAPE),
                        Key("new game", KEY_ENTER),
                        Key("down to skill 3", KEY_DOWNARROW),
                        Key("enter", KEY_ENTER),
                        WaitFor("the new game plays", [] { return Playing() && gameskill == 3 && leveltime >= 25; }),
                        Check("still recording", [] { SCRIPT_CHECK(demorecording); }),
                        {"q ends the recording", nullptr, [] { PostKeyDown('q'); }, 35},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    });
}

// Saves from the menus that fail for want of room (a file-size limit, as a
// full disk): the game goes on, and each failure is told in one line, the
// first as the next, with the slot's file, the reason and what became of
// the recovery file.
TEST(MenuGame, FailedSavesAreEachToldInOneLine)
{
    if (!IsScriptChild())
    {
        TempDir dir;
        const process_result_t r = RunScriptChild("MenuGame.FailedSavesAreEachToldInOneLine", dir);
        EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
        EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
        // The whole line is compared, both paths included, so a wrong file name, a lost reason or
        // a second sentence about the recovery file would show.
        const std::string line = "G_DoSaveGame: could not write " + dir.file("saves/zarnsav0.sav") +
                                 ": writing failed: File too large; no recovery file could be written in " +
                                 dir.file("xdg/marl-zarn/") + ": File too large.\n";
        const size_t first = r.err.find(line);
        ASSERT_NE(first, std::string::npos) << r.err;
        // Searching from first + 1 finds the second failure's line; the same words must come again
        // and not be shortened or left out the second time.
        EXPECT_NE(r.err.find(line, first + 1), std::string::npos) << r.err;
        // The next mention of G_DoSaveGame after the first must be the start of that second line,
        // which rules out any other message of that function between the two.
        EXPECT_EQ(r.err.find("G_DoSaveGame", first + 1), r.err.find(line, first + 1)) << r.err;
        EXPECT_EQ(r.err.find("Error while writing"), std::string::npos) << r.err;
        return;
    }
    static const auto not_saved = [] {
        const char *message = players[consoleplayer].message;
        if (message == nullptr || strcmp(message, "game not saved.") != 0)
        {
            return false;
        }
        // Clearing the message makes the condition good for one failure. Left in place, it would
        // let the wait for the second save end at once on the first save's message.
        players[consoleplayer].message = nullptr;
        return Playing();
    };
    RunEngineScript(WarpArgs(),
                    {
                        WaitFor("the level plays", [] { return Playing() && leveltime >= 35; }),
                        Check("no room for a save", [] {
                            // The present limits are read first so that the hard limit is passed
                            // back unchanged; only the soft one is lowered. The limit holds for
                            // the child's process and does not reach the parent.
                            rlimit limit{};
                            getrlimit(RLIMIT_FSIZE, &limit);
                            limit.rlim_cur = 3000;
                            SCRIPT_CHECK(setrlimit(RLIMIT_FSIZE, &limit) == 0);
                            // By default SIGXFSZ ends the process when a write passes the limit.
                            // Ignored, the write fails with EFBIG instead, whose text is the "File
                            // too large" that the parent looks for.
                            signal(SIGXFSZ, SIG_IGN);
                        }),
                        Key("F6 without a quick slot opens the save page", KEY_F6),
                        Key("enter starts the name", KEY_ENTER),
                        Key("enter saves the proposed name", KEY_ENTER),
                        WaitFor("the first save fails", not_saved),
                        Key("F6 saves at once", KEY_F6),
                        WaitFor("the second save fails", not_saved),
                        Check("no slot file", [] { SCRIPT_CHECK(!SlotExists(0)); }),
                    });
}

// The clean-screenshot key writes a picture of the view without the HUD
// and then puts the view size back.
SCRIPT_TEST(CleanScreenshotKeyWritesAPicture)
{
    static std::string shots;
    // Assigned and not given as the initializer, in a static so that the wait below can read it
    // without a capture.
    shots = ScriptFolder() + "/shots";
    RunEngineScript({"-warp", "1", "-shotdir", shots},
                    {
                        WaitFor("the level plays", [] { return Playing() && leveltime >= 10; }),
                        Key("the clean-screenshot key", 'x'),
                        WaitFor("a picture is written", [] {
                            // A PNG file begins with a signature of 8 bytes, so more than 8 means
                            // that something of the picture has been written too.
                            return ReadWholeFile(shots + "/ZARN00.png").size() > 8;
                        }),
                        WaitFor("the view size comes back", [] { return !cleanshot_pending && setblocks == 10; }),
                    },
                    "key_menu_cleanshot 45\n");  // the scan code of x
}

SCRIPT_TEST(OutOfRangeMenuSettingsAreBroughtIntoRange)
{
    RunEngineScript({},
                    {
                        WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                        Check("the settings are in range", [] {
                            // Values past a limit take the nearest one allowed: 9 becomes 4, 7
                            // becomes 2, -3 becomes 0 and 99 becomes 12.
                            SCRIPT_CHECK_EQ(gp_default_skill, 4);
                            SCRIPT_CHECK_EQ(menu_highlight, 2);
                            SCRIPT_CHECK_EQ(menu_esc_key, 0);
                            SCRIPT_CHECK_EQ(dp_menu_shading, 12);
                        }),
                        Key("escape", KEY_ESCAPE),
                        Key("new game", KEY_ENTER),
                        Check("the skill page's row exists", [] {
                            SCRIPT_CHECK(currentMenu == &NewDef);
                            // The page takes its first row from the default skill, so a setting
                            // left at 9 would put the cursor on a row that does not exist.
                            SCRIPT_CHECK(itemOn >= 0 && itemOn < NewDef.numitems);
                        }),
                    },
                    "gp_default_skill 9\nmenu_highlight 7\nmenu_esc_key -3\ndp_menu_shading 99\n");
}

// The quit scripts end with the engine's own exit, so they print their
// marker before the last key and expect no "script done".
void RunQuitChild(const char *name)
{
    TempDir dir;
    const process_result_t r = RunScriptChild(std::string("MenuQuit.") + name, dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    // The marker shows that the script got as far as its last key; without it, an early exit with
    // status 0 would look like a successful quit.
    EXPECT_NE(r.out.find("about to quit"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(r.out.find("check failed"), std::string::npos) << r.out;
    // "script done" would mean that the script ran to its end with the engine still running, so
    // here its absence is the success.
    EXPECT_EQ(r.out.find("script done"), std::string::npos) << r.out;
}

TEST(MenuQuit, F10ThenF10QuitsAtOnce)
{
    if (!IsScriptChild())
    {
        RunQuitChild("F10ThenF10QuitsAtOnce");
        return;
    }
    RunEngineScript({},
                    {
                        WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                        Key("F10", KEY_F10),
                        Check("the quit prompt", [] {
                            // The routine tells the quit prompt from other messages, and it is the
                            // one that will get the answer.
                            SCRIPT_CHECK(messageRoutine == M_QuitResponse);
                            SCRIPT_CHECK(messageString != nullptr &&
                                         strstr(messageString, "\n\n(press y to quit to linux.)") != nullptr);
                        }),
                        Key("n closes it", 'n'),
                        Check("closed", [] { SCRIPT_CHECK(!messageToPrint && !menuactive); }),
                        Key("F10 again", KEY_F10),
                        {"F10 on the prompt", nullptr, [] {
                             printf("about to quit\n");
                             // Output to a pipe is buffered, so the marker is flushed before the
                             // key that ends the program and does not depend on how the engine
                             // exits.
                             fflush(stdout);
                             PostKey(KEY_F10);
                         },
                         35},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    });
}

TEST(MenuQuit, CloseRequestTwiceQuits)
{
    if (!IsScriptChild())
    {
        RunQuitChild("CloseRequestTwiceQuits");
        return;
    }
    RunEngineScript({},
                    {
                        WaitFor("the title loop runs", [] { return main_loop_started && gametic > 5; }),
                        {"the window's close request", nullptr, [] { PostQuit(); }, 2},
                        Check("shows the quit prompt", [] {
                            // The first close request must ask and not quit: it has the same
                            // effect as F10, down to the routine behind the prompt.
                            SCRIPT_CHECK(menuactive && messageRoutine == M_QuitResponse);
                        }),
                        {"closed again while it is up", nullptr, [] {
                             printf("about to quit\n");
                             fflush(stdout);
                             // With the prompt already up, a second request stands for the answer
                             // y. The wait after it is four times that of the F10 test, as exit
                             // sounds are switched on here and may hold up the exit.
                             PostQuit();
                         },
                         35 * 4},
                        Check("still running", [] { SCRIPT_CHECK(false); }),
                    },
                    "aud_exit_sounds 1\n");
}

}  // namespace
