// The rule for a map refused after the game began, the same in both
// engines, which reach it through the hooks they register.
// Depends on: recoverable errors and the once-only warning, the lump
// directory's file names, the tic loop's network game, the network client.

#include "d_refused.h"

#include <string>

#include "d_loop.h"
#include "i_system.h"
#include "net_client.h"
#include "w_wad.h"

static bool AnswerNo()
{
    return false;
}

static void ShowNothing(const char *) {}

static void DoNothing() {}

static d_refusal_hooks_t hooks = {AnswerNo, DoNothing, ShowNothing, DoNothing, AnswerNo, DoNothing, DoNothing};

void D_SetRefusalHooks(const d_refusal_hooks_t *given)
{
    const d_refusal_hooks_t none = {};
    const d_refusal_hooks_t &h = given != nullptr ? *given : none;
    hooks.RunEndsOnRefusal = h.RunEndsOnRefusal != nullptr ? h.RunEndsOnRefusal : AnswerNo;
    hooks.EndRecording = h.EndRecording != nullptr ? h.EndRecording : DoNothing;
    hooks.ShowNotice = h.ShowNotice != nullptr ? h.ShowNotice : ShowNothing;
    hooks.AbandonLevel = h.AbandonLevel != nullptr ? h.AbandonLevel : DoNothing;
    hooks.DemoPlays = h.DemoPlays != nullptr ? h.DemoPlays : AnswerNo;
    hooks.PassOverDemo = h.PassOverDemo != nullptr ? h.PassOverDemo : DoNothing;
    hooks.StartTitle = h.StartTitle != nullptr ? h.StartTitle : DoNothing;
}

void D_ShowRefusal(const char *text)
{
    if (net_client_connected)
    {
        return;
    }
    hooks.ShowNotice(W_NameFilesByBaseName(text).c_str());
}

void D_LevelRefused(const char *text, bool demo_start)
{
    // A network game cannot stand at the title for one player: it ends for
    // this player (or for everyone) with the server's words, which say the
    // refusal once.
    D_GiveUpNetGame(text);
    if (hooks.RunEndsOnRefusal())
    {
        I_Error("%s", text);
    }
    const bool first = I_WarnOnce(text);
    // The demo holds the game up to the refusal, which ends that game; the
    // program goes on as it does without a recording.
    hooks.EndRecording();
    const bool demo = hooks.DemoPlays() || demo_start;
    hooks.AbandonLevel();
    if (demo)
    {
        hooks.PassOverDemo();
    }
    else
    {
        hooks.StartTitle();
    }
    // A title-loop demo comes round again and again: its refusal is shown
    // once, as its line is printed once; a load the player asked for is
    // answered every time.
    if (!demo || first)
    {
        D_ShowRefusal(text);
    }
}
