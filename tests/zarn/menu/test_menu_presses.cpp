// Every message box a key dismisses, in the running engine on the sample
// IWAD's first map, fed as SDL feeds a held key: a key held when the box
// appears repeats its key-down for as long as it is held, and those
// repeats leave the box up ("press a key" notices as much as "press y or
// n" prompts, a held "y" above all); only a press made while the box is
// up closes it, and that press's own repeats reach nothing after it (the
// game sees no key down).

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "d_loop.h"
#include "engine_script.h"
#include "g_game.h"
#include "g_save.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "m_local.h"
#include "m_menu.h"
#include "m_optpages.h"
#include "process.h"

namespace
{

void Script();

TEST(MenuPresses, BoxesIgnoreHeldKeysAndTakeAFreshPress)
{
    if (IsScriptChild())
    {
        Script();
    }
    TempDir dir;
    const process_result_t r = RunScriptChild("MenuPresses.*", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
}

// ---- SDL's keys ----

void PushSdlKey(uint32_t type, SDL_Scancode scancode, bool repeat)
{
    SDL_Event ev{};
    ev.type = type;
    ev.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    ev.key.repeat = repeat ? 1 : 0;
    ev.key.keysym.scancode = scancode;
    SCRIPT_CHECK(SDL_PushEvent(&ev) == 1);
}

// A key held for a while: the repeats of its key-down, as SDL sends them.
void Repeats(SDL_Scancode scancode)
{
    for (int i = 0; i < 8; ++i)
    {
        PushSdlKey(SDL_KEYDOWN, scancode, true);
    }
}

// ---- The boxes ----

// Runs raise with the game seen as one of the network (or not playing),
// as the refusals need, and back as it was.
void AsNetGame(const std::function<void()> &raise)
{
    netgame = 1;
    raise();
    netgame = 0;
}

// The level-select page's start row ("START GAME").
void StartSelectedLevel()
{
    for (int i = 0; i < MK_Def_Level_1.numitems; ++i)
    {
        const menuitem_t &row = MK_Def_Level_1.menuitems[i];
        if (row.kind == ITEM_ACTION && row.hotkey == 's')
        {
            row.handler(i);
            return;
        }
    }
    SCRIPT_CHECK(!"the level-select page has a start row");
}

void NotPlaying(const std::function<void()> &raise)
{
    usergame = 0;
    raise();
    usergame = 1;
}

struct box_t
{
    const char *name;
    const char *words;  // part of the box's text
    std::function<void()> raise;
    SDL_Scancode held;    // held when the box appears
    SDL_Scancode answer;  // the press that closes it
    int gamekey;          // the answer's key code, which the game must not see
};

const std::vector<box_t> &Boxes()
{
    static const std::vector<box_t> boxes = {
        {"new game in a network game", "can't start a new game",
         [] { AsNetGame([] { M_NewGame(0); }); }, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"end of a network game", "can't end a netgame",
         [] { AsNetGame([] { M_EndGame(0); }); }, SDL_SCANCODE_RETURN, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"load in a network game", "can't do load",
         [] { AsNetGame([] { M_LoadGame(0); }); }, SDL_SCANCODE_W, SDL_SCANCODE_W, 'w'},
        {"quick load in a network game", "can't quickload",
         [] { AsNetGame(M_QuickLoad); }, SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, KEY_ENTER},
        {"save while not playing", "can't save if you aren't playing",
         [] { NotPlaying([] { M_SaveGame(0); }); }, SDL_SCANCODE_S, SDL_SCANCODE_S, 's'},
        {"level select in a network game", "can't start a level",
         [] { AsNetGame(StartSelectedLevel); }, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"a save the game core refused", "game not loaded",
         [] { loadgame_refused("the save is damaged"); }, SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"a save that needs a missing file", "currently not available",
         [] { loadgame_prompt("this savegame requires the file\nother.wad\nto restore a map that is\n"
                              "currently not available!\n\npress a key.", 0); },
         SDL_SCANCODE_SPACE, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"a refused map", "is not in the game data",
         [] { M_ShowNotice("MAP07 is not in the game data."); }, SDL_SCANCODE_S, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"the nightmare prompt", "remotely fair",
         [] { NewDef.menuitems[4].handler(4); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        {"the end game prompt", "end the game",
         [] { M_EndGame(0); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        {"the quit prompt", "quit",
         [] { M_QuitZARN(0); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        // The key that opens it, held: it would also answer it at once.
        {"the quit prompt with its key held", "quit",
         [] { M_QuitZARN(0); }, SDL_SCANCODE_F10, SDL_SCANCODE_N, 'n'},
    };
    return boxes;
}

bool BoxSays(const char *words)
{
    return messageToPrint && messageString != nullptr && strstr(messageString, words) != nullptr;
}

bool Playing()
{
    return gamestate == GS_LEVEL && usergame && leveltime > 0 && !menuactive && !messageToPrint &&
           gameaction == ga_nothing;
}

void Script()
{
    std::vector<script_step_t> steps = {
        {"MAP01 plays", [] { return Playing(); }, nullptr, 2},
    };
    for (const box_t &box : Boxes())
    {
        const std::string name = box.name;
        steps.push_back({name + ": a key is held", nullptr, [&box] { PushSdlKey(SDL_KEYDOWN, box.held, false); }, 2});
        steps.push_back({name + ": the box comes", nullptr, [&box] {
                             box.raise();
                             SCRIPT_CHECK(BoxSays(box.words));
                             Repeats(box.held);
                         }, 4});
        steps.push_back({name + ": the held key's repeats leave it up", nullptr, [&box] {
                             SCRIPT_CHECK(BoxSays(box.words));
                             PushSdlKey(SDL_KEYUP, box.held, false);
                             if (box.answer != box.held)
                             {
                                 // Another key held since before, too.
                                 Repeats(box.answer);
                             }
                         }, 3});
        steps.push_back({name + ": still up", nullptr, [&box] {
                             SCRIPT_CHECK(BoxSays(box.words));
                             if (box.answer != box.held)
                             {
                                 PushSdlKey(SDL_KEYUP, box.answer, false);
                             }
                         }, 2});
        steps.push_back({name + ": a fresh press", nullptr, [&box] {
                             PushSdlKey(SDL_KEYDOWN, box.answer, false);
                         }, 2});
        steps.push_back({name + ": closes it, and its repeats", nullptr, [&box] {
                             SCRIPT_CHECK(!messageToPrint);
                             Repeats(box.answer);
                         }, 3});
        steps.push_back({name + ": reach nothing", nullptr, [&box] {
                             SCRIPT_CHECK(!messageToPrint);
                             SCRIPT_CHECK(!gamekeydown[box.gamekey]);
                             PushSdlKey(SDL_KEYUP, box.answer, false);
                         }, 2});
        steps.push_back({name + ": back to the game", [] {
                             if (menuactive && !messageToPrint)
                             {
                                 // Boxes over a page leave the page open.
                                 PostKey(KEY_ESCAPE);
                             }
                             return Playing();
                         }, nullptr, 2});
    }
    RunEngineScript({"-warp", "1", "-skill", "3"}, steps);
}

}  // namespace
