// Every prompt a key answers, in the running engine on the sample IWAD's
// first map, fed as SDL feeds a held key: a key held when the prompt
// appears repeats its key-down for as long as it is held, and those
// repeats leave the prompt up ("press a key" notices as much as "press y
// or n" prompts, a held "y" above all); only a press made while it is up
// ends it, and that press's own repeats reach nothing after it (the game
// sees no key down).

#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "d_loop.h"
#include "engine_script.h"
#include "g_game.h"
#include "g_ticcmd.h"
#include "i_input.h"
#include "mn_local.h"
#include "mn_menu.h"
#include "process.h"

namespace
{

void Script();

TEST(MirelMenuPresses, PromptsIgnoreHeldKeysAndTakeAFreshPress)
{
    if (IsScriptChild())
    {
        Script();
    }
    TempDir dir;
    const process_result_t r = RunScriptChild("MirelMenuPresses.*", dir);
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

// ---- The prompts ----

struct prompt_t
{
    const char *name;
    int kind;  // typeofask while it is up
    std::function<void()> raise;
    SDL_Scancode held;    // held when the prompt appears
    SDL_Scancode answer;  // the press that ends it
    int gamekey;          // the answer's key code, which the game must not see
};

const std::vector<prompt_t> &Prompts()
{
    static const std::vector<prompt_t> prompts = {
        {"a refused map", ASK_NOTICE, [] { MN_ShowNotice("MAP07 IS NOT IN THE GAME DATA"); },
         SDL_SCANCODE_S, SDL_SCANCODE_SPACE, KEY_SPACE},
        {"a notice with a key held since before", ASK_NOTICE, [] { MN_ShowNotice("A NOTICE"); },
         SDL_SCANCODE_W, SDL_SCANCODE_W, 'w'},
        {"a save whose map is not available", 10, [] { MN_ForceLoadGame("OTHER.WAD", nullptr, "MAP02"); },
         SDL_SCANCODE_SPACE, SDL_SCANCODE_RETURN, KEY_ENTER},
        {"the quit prompt", 1, [] { SCQuitGame(0); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        // The key that opens it, held: it would also answer it at once.
        {"the quit prompt with its key held", 1, [] { SCQuitGame(0); }, SDL_SCANCODE_F10, SDL_SCANCODE_N, 'n'},
        {"the end game prompt", 2, [] { SCEndGame(0); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        {"the suicide prompt", 5, [] { MN_Ask(5, true); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        {"the key bindings reset", 7, [] { MN_Ask(7, false); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
        {"the settings reset", 9, [] { MN_Ask(9, true); }, SDL_SCANCODE_Y, SDL_SCANCODE_N, 'n'},
    };
    return prompts;
}

bool Up(int kind)
{
    return askforquit && typeofask == kind;
}

bool Playing()
{
    return gamestate == GS_LEVEL && usergame && leveltime > 0 && !MenuActive && !askforquit &&
           gameaction == ga_nothing;
}

void Script()
{
    std::vector<script_step_t> steps = {
        {"MAP01 plays", [] { return Playing(); }, nullptr, 2},
    };
    for (const prompt_t &prompt : Prompts())
    {
        const std::string name = prompt.name;
        steps.push_back({name + ": a key is held", nullptr,
                         [&prompt] { PushSdlKey(SDL_KEYDOWN, prompt.held, false); }, 2});
        steps.push_back({name + ": the prompt comes", nullptr, [&prompt] {
                             prompt.raise();
                             SCRIPT_CHECK(Up(prompt.kind));
                             Repeats(prompt.held);
                         }, 4});
        steps.push_back({name + ": the held key's repeats leave it up", nullptr, [&prompt] {
                             SCRIPT_CHECK(Up(prompt.kind));
                             PushSdlKey(SDL_KEYUP, prompt.held, false);
                             if (prompt.answer != prompt.held)
                             {
                                 // Another key held since before, too.
                                 Repeats(prompt.answer);
                             }
                         }, 3});
        steps.push_back({name + ": still up", nullptr, [&prompt] {
                             SCRIPT_CHECK(Up(prompt.kind));
                             if (prompt.answer != prompt.held)
                             {
                                 PushSdlKey(SDL_KEYUP, prompt.answer, false);
                             }
                         }, 2});
        steps.push_back({name + ": a fresh press", nullptr,
                         [&prompt] { PushSdlKey(SDL_KEYDOWN, prompt.answer, false); }, 2});
        steps.push_back({name + ": ends it, and its repeats", nullptr, [&prompt] {
                             SCRIPT_CHECK(!askforquit);
                             Repeats(prompt.answer);
                         }, 3});
        steps.push_back({name + ": reach nothing", nullptr, [&prompt] {
                             SCRIPT_CHECK(!askforquit);
                             SCRIPT_CHECK(!gamekeydown[prompt.gamekey]);
                             PushSdlKey(SDL_KEYUP, prompt.answer, false);
                         }, 2});
        steps.push_back({name + ": back to the game", [] {
                             if (MenuActive && !askforquit)
                             {
                                 // Prompts of a page go back to it.
                                 PostKey(KEY_ESCAPE);
                             }
                             return Playing();
                         }, nullptr, 2});
    }
    RunEngineScript({"-warp", "1", "-skill", "3"}, steps);
}

}  // namespace
