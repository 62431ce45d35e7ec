// How a network game of real marl-mirel processes ends for a player when
// a message is lost or late, or when the others leave (netgame_ends.h): a
// player whose data lacks the next map ends with the reason even when the
// server's verdict or its own word is lost for seconds; when two players
// on different data both lack it, the one who joined later leaves and the
// controller goes on, whichever word reaches the server first; a watcher
// is told why its game ended when the last player or the host quits. The
// dedicated server is the other engine's program (the server is the same
// for both).

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "engine_script.h"
#include "g_game.h"
#include "netgame_ends.h"
#include "p_game.h"

namespace
{

constexpr netgame_ends_engine_t MIREL = {
    {"MirelNetGameEndsChild.Peer", MARL_MIREL_BINARY, MARL_MIREL_SAMPLE_WAD, false}, 60,
    "MirelNetGameEndsChild.ExitRoutines"};

// ---- Child side: one peer ----

[[noreturn]] void RunPeer()
{
    // Every peer leaves the map for MAP02 after the same tic, as when a
    // player crosses an exit line. The players stand still: nothing they
    // could walk into or use takes them elsewhere. Each notes when it runs
    // each tic.
    const char *exit_at = getenv("MARL_NET_EXIT_AT");
    const int exit_tic = exit_at != nullptr ? atoi(exit_at) : -1;
    // What the message line shows, each time it changes.
    const bool show_messages = getenv("MARL_NET_SHOW_MESSAGES") != nullptr;
    script_after_tic_hook = [exit_tic, show_messages] {
        NetPeerNoteTic(gametic);
        if (gametic == exit_tic)
            G_Completed(2, 0);
        static std::string shown;
        const player_t &console = players[consoleplayer];
        if (show_messages && console.message_tics > 0 && shown != console.message)
        {
            shown = console.message;
            printf("message: %s\n", console.message);
        }
    };
    std::vector<script_step_t> steps;
    steps.push_back({"in the level", [] { return gamestate == GS_LEVEL; }, [] { printf("in the level\n"); }, 1});
    steps.push_back({"leaving", [] { return gametic + 10 >= NetPeerQuitTic() || NetPeerQuitAsked(); },
                     [] { printf("left on map %d\n", static_cast<int>(gamemap)); }, 1});
    steps.push_back(NetPeerLeaveStep());
    const char *name = getenv("MARL_NET_PLAYER_NAME");
    RunEngineScript(NetPeerArgs(), steps,
                    name != nullptr ? std::string("player_name \"") + name + "\"\n" : std::string());
}

TEST(MirelNetGameEndsChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

TEST(MirelNetGameEndsChild, ExitRoutines)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "the engine of the exit-routine test below";
    RunExitRoutinesChild();
}

// ---- Parent side ----

TEST(MirelNetGameEnds, ALostVerdictOrWordStillEndsTheLackingPlayer)
{
    ExpectALostVerdictOrWordStillEndsTheLacker(MIREL);
}

TEST(MirelNetGameEnds, TwoPlayersLackingTheNextMapOnDifferentDataEndAlikeInEitherOrder)
{
    ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(MIREL);
}

TEST(MirelNetGameEnds, AWatcherLeftAloneIsToldWhy)
{
    ExpectAWatcherLeftAloneToldWhy(MIREL);
}

TEST(MirelNetGameEnds, AHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo)
{
    ExpectAHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo(MIREL);
}

TEST(MirelNetGameEnds, ARefusedLevelEndsTheGameForEveryPeer)
{
    ExpectARefusedLevelEndsTheGameForEveryPeer(MIREL);
}

TEST(MirelNetGameEnds, AWatcherLeftInTheWaitingRoomKeepsWaiting)
{
    ExpectAWatcherLeftInTheWaitingRoomKeepsWaiting(MIREL);
}

TEST(MirelNetGameEnds, AWaitForAWordSaysWhomAndEndsInTime)
{
    ExpectAWaitForAWordSaysWhomAndEndsInTime(MIREL);
}

TEST(MirelNetGameEnds, TheScreenLivesWhileAWordIsAwaited)
{
    ExpectTheScreenLivesWhileAWordIsAwaited(MIREL, 2400, 2500);
}

TEST(MirelNetGameEnds, AJoinerIsToldOnScreenThatTheHostQuit)
{
    ExpectAJoinerToldOnScreenThatTheHostQuit(MIREL);
}

TEST(MirelNetGameEnds, ALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss)
{
    ExpectALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss(MIREL);
}

TEST(MirelNetGameEnds, PlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger)
{
    ExpectPlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger(MIREL);
}

TEST(MirelNetGameEnds, AnErrorInAnExitRoutineSkipsNoRoutineAfterIt)
{
    ExpectAnErrorInAnExitRoutineSkipsNoRoutineAfterIt(MIREL);
}

}  // namespace
