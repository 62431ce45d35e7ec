// How a network game of real marl-zarn processes ends for a player when a
// message is lost or late, or when the others leave (netgame_ends.h): a
// player whose data lacks the next map ends with the reason even when the
// server's verdict or its own word is lost for seconds; when two players
// on different data both lack it, the one who joined later leaves and the
// controller goes on, whichever word reaches the server first; a watcher
// is told why its game ended when the last player or the host quits.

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

constexpr netgame_ends_engine_t ZARN = {
    {"NetGameEndsChild.Peer", MARL_ZARN_BINARY, MARL_SAMPLE_WAD, false}, 40, "NetGameEndsChild.ExitRoutines"};

// ---- Child side: one peer ----

[[noreturn]] void RunPeer()
{
    // Every peer leaves the level after the same tic, as when a player
    // crosses an exit line, and fires and uses on through the screens
    // between levels. Each notes when it runs each tic.
    const char *exit_at = getenv("MARL_NET_EXIT_AT");
    const int exit_tic = exit_at != nullptr ? atoi(exit_at) : -1;
    if (exit_at != nullptr)
        script_build_hook = [](ticcmd_t *cmd, int maketic) { NetPeerInput(cmd, consoleplayer, maketic); };
    // What the message line shows, each time it changes.
    const bool show_messages = getenv("MARL_NET_SHOW_MESSAGES") != nullptr;
    script_after_tic_hook = [exit_tic, show_messages] {
        NetPeerNoteTic(gametic);
        if (gametic == exit_tic)
        {
            secretexit = 0;
            gameaction = ga_completed;
        }
        static std::string shown;
        const char *message = players[consoleplayer].message;
        if (show_messages && message != nullptr && players[consoleplayer].message_tics > 0 && shown != message)
        {
            shown = message;
            printf("message: %s\n", message);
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

TEST(NetGameEndsChild, Peer)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "one peer of the network games below";
    RunPeer();
}

TEST(NetGameEndsChild, ExitRoutines)
{
    if (!IsScriptChild())
        GTEST_SKIP() << "the engine of the exit-routine test below";
    RunExitRoutinesChild();
}

// ---- Parent side ----

TEST(NetGameEnds, ALostVerdictOrWordStillEndsTheLackingPlayer)
{
    ExpectALostVerdictOrWordStillEndsTheLacker(ZARN);
}

TEST(NetGameEnds, TwoPlayersLackingTheNextMapOnDifferentDataEndAlikeInEitherOrder)
{
    ExpectTwoLackersOnOtherDataEndAlikeInEitherOrder(ZARN);
}

TEST(NetGameEnds, AWatcherLeftAloneIsToldWhy)
{
    ExpectAWatcherLeftAloneToldWhy(ZARN);
}

TEST(NetGameEnds, AHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo)
{
    ExpectAHostEndingTheGameWaitsForItsJoinerAndKeepsItsDemo(ZARN);
}

TEST(NetGameEnds, ARefusedLevelEndsTheGameForEveryPeer)
{
    ExpectARefusedLevelEndsTheGameForEveryPeer(ZARN);
}

TEST(NetGameEnds, AWatcherLeftInTheWaitingRoomKeepsWaiting)
{
    ExpectAWatcherLeftInTheWaitingRoomKeepsWaiting(ZARN);
}

TEST(NetGameEnds, AWaitForAWordSaysWhomAndEndsInTime)
{
    ExpectAWaitForAWordSaysWhomAndEndsInTime(ZARN);
}

TEST(NetGameEnds, TheScreenLivesWhileAWordIsAwaited)
{
    ExpectTheScreenLivesWhileAWordIsAwaited(ZARN, 2300, 2400);
}

TEST(NetGameEnds, AJoinerIsToldOnScreenThatTheHostQuit)
{
    ExpectAJoinerToldOnScreenThatTheHostQuit(ZARN);
}

TEST(NetGameEnds, ALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss)
{
    ExpectALinkLostAnyWayHoldsNobodyLongerThanTheLinkLoss(ZARN);
}

TEST(NetGameEnds, PlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger)
{
    ExpectPlayersCutOffTogetherOrLeavingMeanwhileHoldNobodyLonger(ZARN);
}

TEST(NetGameEnds, AnErrorInAnExitRoutineSkipsNoRoutineAfterIt)
{
    ExpectAnErrorInAnExitRoutineSkipsNoRoutineAfterIt(ZARN);
}

}  // namespace
