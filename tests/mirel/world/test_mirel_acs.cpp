// Scripts: the script lump is checked as it loads (malformed lumps stop
// with the assertion message, never a read past the lump), open scripts
// start 35 tics after the level, every instruction group leaves the values
// its table gives, scripts wait on tags, scripts and delays, are started,
// suspended, resumed, terminated and deferred to other maps, print to the
// players, and stop with a message naming script and position on bad code.

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "acs_asm.h"
#include "d_player.h"
#include "g_game.h"
#include "m_random.h"
#include "mirel_fixture.h"
#include "mirel_sector_fixture.h"
#include "mirel_wad.h"
#include "p_acs.h"
#include "p_lights.h"
#include "p_movers.h"
#include "p_setup.h"
#include "test_args.h"
#include "w_wad.h"

namespace
{

// Checks the script interpreter from the outside: script text is assembled into a lump, loaded
// through a WAD on disk, started, and stepped a tic at a time. Results are then read back from the
// interpreter's globals, such as map variables, script states and the deferred store, or from the
// player and the small sector world. A script has to be loaded before it can be started, and
// starting it runs nothing until the next tic. Input that ends the program is run in a child
// process, so the test itself goes on.
std::string Word(int32_t v)
{
    std::string s(4, '\0');
    memcpy(s.data(), &v, 4);
    return s;
}

// The sector world is a member, so each test begins with an empty thinker list and the mover and
// line tables of its own three sectors.
class AcsTest : public ::testing::Test
{
  protected:
    // Resets the globals that most tests read. The skill, playeringame and the tagged lines are
    // not touched here, so a test that changes playeringame or the tagged lines puts them back
    // itself.
    void SetUp() override
    {
        SetArgs({"test", "-nogui"});
        memset(static_cast<void *>(&players[0]), 0, sizeof(players[0]));
        consoleplayer = 0;
        gamemap = 1;
        memset(MapVars, 0, sizeof(MapVars));
        P_ACSInitNewGame();
    }

    // Loads lump as the map's script lump.
    void LoadLump(const std::string &lump)
    {
        WadWriter wad(false);
        wad.Add("BEHAVIOR", lump);
        LoadMirelWad(wad, dir.file("acs.wad"));
        P_LoadACScripts(W_GetNumForName("BEHAVIOR"));
    }

    // Loading a lump that has scripts also zeroes the map variables, so a test that wants a
    // starting value in one must set it after this call.
    void Load(const std::string &source)
    {
        LoadLump(AssembleBehavior(source));
    }

    // Starts script 1 without arguments and runs tics.
    void Run(int tics = 1)
    {
        // The start only queues the script; its first instruction runs in the first tic. Map 0
        // stands for the current map, and there is no activator and no line. The result of the
        // start is dropped, so tests that care about it call P_StartACS themselves.
        const uint8_t args[3] = {0, 0, 0};
        P_StartACS(1, 0, args, nullptr, nullptr, 0);
        SectorWorld::Tic(tics);
    }

    // Looks a script up by its number, not its place in the directory, and gives -1 when the lump
    // has no such script. Open scripts are found under their reduced number.
    int State(int number)
    {
        for (int i = 0; i < ACScriptCount; ++i)
        {
            if (ACSInfo[i].number == number)
            {
                return ACSInfo[i].state;
            }
        }
        return -1;
    }

    TempDir dir;
    SectorWorld world{{{0, 128, 5}, {0, 128, 0}, {0, 128, 5}}, {{0, 1}, {1, 2}}};
};

// ---- Loading ----

TEST_F(AcsTest, MalformedLumpsStopWithTheAssertion)
{
    // The NUL is appended as its own string because a literal converted to std::string ends at its
    // first NUL, which would leave the header a byte short.
    const std::string header = "ACS" + std::string(1, '\0');
    struct bad_t
    {
        const char *what;
        std::string lump;
        const char *message;
    };
    // The lumps are built by hand: 8 bytes of header with the directory offset, the script count
    // at 8, 12 bytes for a script (number, code offset, argument count), the string count at 24
    // and the string offsets from 28. One script without strings thus makes 28 bytes, the limit
    // named for offset 500, and one string offset makes it 32. The count 0x40000000 times 4 bytes
    // would wrap to 0 in 32 bits, so the count itself has to be checked.
    const std::vector<bad_t> cases = {
        {"shorter than 8 bytes", "ACS", "unexpectedly reached end of ACS lump"},
        {"directory outside", header + Word(100), "unexpectedly reached end of ACS lump"},
        {"no string count", header + Word(8) + Word(1) + Word(8) + Word(8) + Word(0),
         "unexpectedly reached end of ACS lump"},
        {"huge script count", header + Word(8) + Word(0x10000000), "script count 268435456 does not fit"},
        {"negative script count", header + Word(8) + Word(-3), "negative script count -3"},
        {"negative code offset", header + Word(8) + Word(1) + Word(1) + Word(-4) + Word(0) + Word(0),
         "negative lump offset -4"},
        {"code offset past the end", header + Word(8) + Word(1) + Word(1) + Word(500) + Word(0) + Word(0),
         "invalid lump offset: 500 >= 28"},
        {"negative string count", header + Word(8) + Word(1) + Word(1) + Word(0) + Word(0) + Word(-1),
         "negative string count -1"},
        {"huge string count", header + Word(8) + Word(1) + Word(1) + Word(0) + Word(0) + Word(0x40000000),
         "string count 1073741824 does not fit"},
        {"string offset past the end",
         header + Word(8) + Word(1) + Word(1) + Word(0) + Word(0) + Word(1) + Word(99),
         "invalid lump offset: 99 >= 32"},
        {"string without its NUL",
         header + Word(8) + Word(1) + Word(1) + Word(0) + Word(0) + Word(1) + Word(32) + "ab",
         "string 0 missing terminating NUL"},
    };
    for (const bad_t &c : cases)
    {
        // The load ends the process, so it runs in a child and the next case starts from the
        // parent's unchanged state. The open patterns stand where the map and lump are named.
        EXPECT_EXIT(LoadLump(c.lump), ::testing::ExitedWithCode(255),
                    Literal("ACS assertion failure: in header parsing of MAP") + ".*" + Literal(" lump in ") + ".*" +
                        Literal(c.message))
            << c.what;
    }
}

TEST_F(AcsTest, DirectoryStringsAndArgumentLimit)
{
    // Script 2 claims five arguments: cut to three, with the warning naming
    // its directory index.
    std::string lump = AssembleBehavior("script 1 args 2\n terminate\nscript 2 open\n pushnumber \"hi\"\n printstring\n terminate\n");
    // The assembler decides where the directory goes, so its offset is read from bytes 4 to 7 of
    // the lump instead of being assumed.
    const int32_t dirOffset = [&] {
        int32_t v;
        memcpy(&v, lump.data() + 4, 4);
        return v;
    }();
    const int32_t five = 5;
    // Skips the script count (4), the whole entry of script 1 (12) and the number and code offset
    // of script 2 (8), which lands on its argument count 24 bytes into the directory.
    memcpy(lump.data() + dirOffset + 4 + 12 + 8, &five, 4);
    ::testing::internal::CaptureStderr();
    LoadLump(lump);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Warning: ACS script #1 has 5 arguments, more than the maximum of 3. Enforcing limit."),
              std::string::npos)
        << err;
    ASSERT_EQ(ACScriptCount, 2);
    EXPECT_EQ(ACSInfo[0].number, 1);
    EXPECT_EQ(ACSInfo[0].argCount, 2);
    EXPECT_EQ(ACSInfo[0].state, ASTE_INACTIVE);
    EXPECT_EQ(ACSInfo[1].number, 2);  // an open script, reduced by 1000
    EXPECT_EQ(ACSInfo[1].argCount, 3);
    EXPECT_EQ(ACSInfo[1].state, ASTE_RUNNING);
    ASSERT_EQ(ACStringCount, 1);
    EXPECT_STREQ(ACStrings[0], "hi");
    // Loading starts the open script by itself, while script 1 waits to be started and has no
    // thinker yet.
    EXPECT_EQ(SectorWorld::CountThinkers(T_InterpretACS), 1);
}

TEST_F(AcsTest, EmptyDirectoryKeepsMapVariables)
{
    // A value that must survive a lump without scripts, and be cleared by the next lump, which has
    // one.
    MapVars[3] = 42;
    LoadLump(EmptyBehavior());
    EXPECT_EQ(ACScriptCount, 0);
    EXPECT_EQ(MapVars[3], 42);
    Load("script 1\n terminate\n");
    EXPECT_EQ(MapVars[3], 0);
}

TEST_F(AcsTest, OpenScriptRunsAfter35TicsWithoutActivator)
{
    Load("script 0 open\n pushnumber 7\n assignmapvar 0\n terminate\n");
    EXPECT_EQ(ACSInfo[0].number, 0);
    SectorWorld::Tic(35);
    // The 35 tics only count the delay down; the first instruction runs in tic 36.
    EXPECT_EQ(MapVars[0], 0);
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 7);
    EXPECT_EQ(State(0), ASTE_INACTIVE);
}

// ---- Instructions ----

TEST_F(AcsTest, InstructionTable)
{
    struct case_t
    {
        const char *code;  // leaves its result in map variable 0
        int32_t result;
    };
    // The first number pushed is the left operand, so 7 and 2 subtract to 5. Shift counts use
    // their low five bits: 33 acts as 1 and turns 7 into 14. Division rounds toward zero, a zero
    // divisor gives 0, and sums and products wrap, so 0x10000 times itself is 0. INT32_MIN divided
    // by -1 is undefined in C++ and needs its own handling. In the world variable case 9 times 2
    // plus 1 is 19; in the map variable case 9 modulo 4 is 1, less 1 is 0.
    const std::vector<case_t> cases = {
        {"pushnumber 7\n pushnumber 2\n subtract", 5},
        {"pushnumber 7\n pushnumber 2\n lt", 0},
        {"pushnumber 7\n pushnumber 2\n gt", 1},
        {"pushnumber 7\n pushnumber 2\n lshift", 28},
        {"pushnumber 7\n pushnumber 33\n lshift", 14},
        {"pushnumber -8\n pushnumber 1\n rshift", -4},
        {"pushnumber 7\n pushnumber 2\n divide", 3},
        {"pushnumber -7\n pushnumber 2\n divide", -3},
        {"pushnumber -7\n pushnumber 2\n modulus", -1},
        {"pushnumber 7\n pushnumber 0\n divide", 0},
        {"pushnumber 7\n pushnumber 0\n modulus", 0},
        {"pushnumber 0x80000000\n pushnumber -1\n divide", INT32_MIN},
        {"pushnumber 0x80000000\n pushnumber -1\n modulus", 0},
        {"pushnumber 0x7fffffff\n pushnumber 1\n add", INT32_MIN},
        {"pushnumber 0x10000\n pushnumber 0x10000\n multiply", 0},
        {"pushnumber 5\n pushnumber 0\n andlogical", 0},
        {"pushnumber 5\n pushnumber 0\n orlogical", 1},
        {"pushnumber 12\n pushnumber 10\n andbitwise", 8},
        {"pushnumber 12\n pushnumber 10\n orbitwise", 14},
        {"pushnumber 12\n pushnumber 10\n eorbitwise", 6},
        {"pushnumber 0\n negatelogical", 1},
        {"pushnumber 5\n unaryminus", -5},
        {"pushnumber 0x80000000\n unaryminus", INT32_MIN},
        {"pushnumber 3\n pushnumber 3\n eq", 1},
        {"pushnumber 3\n pushnumber 3\n ne", 0},
        {"pushnumber 3\n pushnumber 4\n le", 1},
        {"pushnumber 3\n pushnumber 4\n ge", 0},
        // Variables of the three kinds and their compound assignments.
        {"pushnumber 9\n assignscriptvar 4\n pushnumber 3\n subscriptvar 4\n pushscriptvar 4", 6},
        {"pushnumber 9\n assignworldvar 63\n pushnumber 2\n mulworldvar 63\n incworldvar 63\n pushworldvar 63", 19},
        {"pushnumber 9\n assignmapvar 5\n pushnumber 4\n modmapvar 5\n decmapvar 5\n pushmapvar 5", 0},
        {"pushnumber 9\n assignscriptvar 0\n pushnumber 0\n divscriptvar 0\n pushscriptvar 0", 0},
        // Jumps: a taken and an untaken conditional, a case chain.
        {"pushnumber 1\n ifgoto yes\n pushnumber 10\n goto end\nyes:\n pushnumber 20\nend:", 20},
        {"pushnumber 1\n ifnotgoto yes\n pushnumber 10\n goto end\nyes:\n pushnumber 20\nend:", 10},
        {"pushnumber 3\n casegoto 1 one\n casegoto 3 three\n drop\n pushnumber 0\n goto end\n"
         "one:\n pushnumber 100\n goto end\nthree:\n pushnumber 300\nend:",
         300},
        {"pushnumber 7\n pushnumber 8\n drop", 7},
        {"randomdirect 1 1", 1},
        {"pushnumber 4\n pushnumber 3\n random", 4},
        {"lineside", 0},
        {"gameskill", 2},
        {"thingcountdirect 0 0", 0},
        {"playercount", 1},
        {"gametype", 0},
    };
    // The gameskill and playercount cases read these two globals.
    gameskill = 2;
    playeringame[0] = 1;
    for (const case_t &c : cases)
    {
        MapVars[0] = 0x5A5A;
        Load(std::string("script 1\n ") + c.code + "\n assignmapvar 0\n terminate\n");
        Run();
        EXPECT_EQ(MapVars[0], c.result) << c.code;
        // An inactive state shows that the script got as far as its terminate within the single
        // tic, without stopping on the way.
        EXPECT_EQ(State(1), ASTE_INACTIVE) << c.code;
    }
    playeringame[0] = 0;
}

TEST_F(AcsTest, StackLeftoversAndArgumentsAreTheScripts)
{
    // andlogical takes both operands: only its result stays.
    Load("script 1 args 3\n pushnumber 5\n pushnumber 0\n andlogical\n pushscriptvar 2\n pushscriptvar 0\n"
         " delaydirect 1\n terminate\n");
    // Arguments become the first script variables. The value 250 has to come back as 250, which it
    // would not if the bytes were taken as signed.
    const uint8_t args[3] = {4, 5, 250};
    ASSERT_TRUE(P_StartACS(1, 0, args, nullptr, nullptr, 1));
    ASSERT_NE(NewScript, nullptr);
    // NewScript points at the script just started. The delay at the end of the code keeps that
    // script alive after the tic, so its stack can still be read.
    acs_t *script = NewScript;
    SectorWorld::Tic(1);
    ASSERT_EQ(script->stackDepth, 3);
    EXPECT_EQ(script->stack[0], 0);
    EXPECT_EQ(script->stack[1], 250);
    EXPECT_EQ(script->stack[2], 4);
    EXPECT_EQ(script->side, 1);
}

TEST_F(AcsTest, RandomDrawsOneNumberFromThePlayStream)
{
    Load("script 1\n randomdirect 10 12\n assignmapvar 0\n pushnumber 5\n pushnumber 4\n random\n"
         " assignmapvar 1\n terminate\n");
    M_ClearRandom();
    // After the reset the index is advanced before the table is read, so the first draw is entry 1
    // and not entry 0.
    const int first = rndtable[1];
    const int second = rndtable[2];
    Run();
    EXPECT_EQ(p_rndindex, 2);
    // The range 10 to 12 has three values, so the draw is reduced modulo 3 and added to 10.
    EXPECT_EQ(MapVars[0], 10 + first % 3);
    // An empty range (high = low - 1) gives low and still draws.
    EXPECT_EQ(MapVars[1], 5);
    (void)second;
}

TEST_F(AcsTest, DelaysSuspendAndRestart)
{
    // Tic 1 counts to 1 and tic 2 to 2. Tics 3 and 4 pass in the delay of 2, and tic 5 counts to 3
    // and suspends. A resumed turn counts to 4, restarts and counts to 5 before the zero delay
    // ends it.
    Load("script 1\n incmapvar 0\n delaydirect 0\n incmapvar 0\n pushnumber 2\n delay\n incmapvar 0\n"
         " suspend\n incmapvar 0\n restart\n");
    Run(1);
    EXPECT_EQ(MapVars[0], 1);  // a zero delay still ends the turn
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 2);
    SectorWorld::Tic(2);
    EXPECT_EQ(MapVars[0], 2);
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 3);
    EXPECT_EQ(State(1), ASTE_SUSPENDED);
    SectorWorld::Tic(5);
    EXPECT_EQ(MapVars[0], 3);
    // Starting a suspended script resumes it where it stopped.
    const uint8_t args[3] = {};
    EXPECT_TRUE(P_StartACS(1, 0, args, nullptr, nullptr, 0));
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 5);  // after the suspend, then from the start
    // The resumed script keeps its thinker; a second one would run the same code twice.
    EXPECT_EQ(SectorWorld::CountThinkers(T_InterpretACS), 1);
}

TEST_F(AcsTest, PrintsToTheActivatorOrTheConsolePlayer)
{
    Load("script 1\n beginprint\n pushnumber \"DOOR \"\n printstring\n pushnumber -5\n printnumber\n"
         " pushnumber 33\n printcharacter\n endprint\n terminate\n"
         "script 2\n beginprint\n pushnumber \"ALL\"\n printstring\n endprintbold\n terminate\n");
    Run();
    // With no activator the text goes to the console player, even though playeringame is still 0
    // for that slot. Character 33 is the exclamation mark.
    EXPECT_STREQ(players[0].message, "DOOR -5!");
    EXPECT_EQ(players[0].message_tics, 140);
    EXPECT_EQ(players[0].message_lock, 1);
    EXPECT_EQ(players[0].message_style, 0);

    // The bold print is meant for the players in the game, so slot 0 has to be marked as playing
    // before script 2 runs.
    playeringame[0] = 1;
    const uint8_t args[3] = {};
    P_StartACS(2, 0, args, nullptr, nullptr, 0);
    SectorWorld::Tic(1);
    playeringame[0] = 0;
    EXPECT_STREQ(players[0].message, "ALL");
    EXPECT_EQ(players[0].message_tics, 700);
    EXPECT_EQ(players[0].message_style, 1);
}

TEST_F(AcsTest, PrintBufferKeepsTheFirst255Characters)
{
    // Prints 300 characters, counted in script variable 0, and leaves out the endprint so that the
    // buffer can be inspected as the script left it.
    Load("script 1\n beginprint\n pushnumber 0\n assignscriptvar 0\nloop:\n pushnumber 65\n printcharacter\n"
         " incscriptvar 0\n pushscriptvar 0\n pushnumber 300\n lt\n ifgoto loop\n terminate\n");
    Run();
    EXPECT_EQ(strlen(PrintBuffer), 255u);
}

// ---- Waits and the script states ----

TEST_F(AcsTest, TagWaitWakesWhenTheLastMoverOfTheTagEnds)
{
    // The script raises the floor of sector 0 by 8 units at 8 per tic;
    // sector 2 (also tag 5) gets a longer rise; the script goes on only
    // after both ended.
    Load("script 1\n lspec3direct 23 5 64 8\n tagwaitdirect 5\n pushnumber 1\n assignmapvar 0\n terminate\n");
    // Any pointer that is not null marks the sector as having a mover; thinkercap is simply at
    // hand. It must be cleared again before EV_DoFloor, which would otherwise pass over this
    // sector too.
    world.Sector(2).specialdata = &thinkercap;  // busy: the floor skips it
    Run(1);
    EXPECT_EQ(State(1), ASTE_WAITINGFORTAG);
    world.Sector(2).specialdata = nullptr;
    // Tag 5, speed 64 and height 16: the same speed as the script's floor but twice the rise, so
    // this one is still moving when sector 0 is done.
    uint8_t args[5] = {5, 64, 16, 0, 0};
    EV_DoFloor(args, FLEV_RAISEFLOORBYVALUE);  // sector 2 only now, 16 units
    SectorWorld::Tic(2);
    EXPECT_EQ(world.Sector(0).specialdata, nullptr);  // sector 0's floor ended
    EXPECT_EQ(State(1), ASTE_WAITINGFORTAG);
    SectorWorld::Tic(1);
    EXPECT_EQ(State(1), ASTE_RUNNING);
    // Waking only sets the state back to running; the instructions after the wait get their turn
    // in the next tic.
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 1);
}

TEST_F(AcsTest, ScriptWaitSuspendAndTerminate)
{
    Load("script 1\n scriptwaitdirect 2\n incmapvar 0\n terminate\n"
         "script 2\n delaydirect 1000\n terminate\n");
    // Script 2 is not running yet, and the wait still holds: it asks for the end of script 2, not
    // for its absence.
    Run(1);
    const uint8_t args[3] = {};
    P_StartACS(2, 0, args, nullptr, nullptr, 0);
    SectorWorld::Tic(1);
    EXPECT_EQ(State(1), ASTE_WAITINGFORSCRIPT);
    EXPECT_FALSE(P_StartACS(2, 0, args, nullptr, nullptr, 0));  // running: not again

    // Suspending the waiting script forgets its wait.
    EXPECT_TRUE(P_SuspendACS(1));
    // A script that is already suspended is refused, as are a second terminate, one on an inactive
    // script and a number the lump does not have.
    EXPECT_FALSE(P_SuspendACS(1));
    EXPECT_EQ(State(1), ASTE_SUSPENDED);

    // Terminating script 2 ends it on its next turn; the suspended script 1
    // stays suspended (it waits no more).
    EXPECT_TRUE(P_TerminateACS(2));
    EXPECT_FALSE(P_TerminateACS(2));
    SectorWorld::Tic(1);
    // The terminate cuts the delay of 1000 tics short, so one tic is enough.
    EXPECT_EQ(State(2), ASTE_INACTIVE);
    EXPECT_EQ(State(1), ASTE_SUSPENDED);
    EXPECT_FALSE(P_TerminateACS(2));
    EXPECT_FALSE(P_SuspendACS(9));

    EXPECT_TRUE(P_StartACS(1, 0, args, nullptr, nullptr, 0));
    SectorWorld::Tic(1);
    // The script resumes behind its wait instead of waiting for script 2 again, so the count goes
    // up in this one tic.
    EXPECT_EQ(MapVars[0], 1);
    EXPECT_EQ(State(1), ASTE_INACTIVE);
    EXPECT_EQ(SectorWorld::CountThinkers(T_InterpretACS), 0);
}

TEST_F(AcsTest, ScriptWaitWakesWhenTheOtherEnds)
{
    Load("script 1\n scriptwaitdirect 2\n incmapvar 0\n terminate\n"
         "script 2\n delaydirect 3\n terminate\n");
    Run(1);
    const uint8_t args[3] = {};
    P_StartACS(2, 0, args, nullptr, nullptr, 0);
    SectorWorld::Tic(4);  // script 2's turn and its three tics of delay
    // The first turn only reaches the delay and the next three tics count it down, so script 2 is
    // still running after four and terminates in the fifth.
    EXPECT_EQ(State(2), ASTE_RUNNING);
    SectorWorld::Tic(1);
    EXPECT_EQ(State(2), ASTE_INACTIVE);
    EXPECT_EQ(State(1), ASTE_RUNNING);
    // Script 1 was started first and has had its turn in this tic by the time script 2 ends, so it
    // is awake but has not counted yet.
    EXPECT_EQ(MapVars[0], 0);
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 1);
}

TEST_F(AcsTest, UnknownScriptShowsTheErrorToTheConsolePlayer)
{
    Load("script 1\n terminate\n");
    const uint8_t args[3] = {};
    // A number that the current map does not have is refused at once, and the message names it.
    EXPECT_FALSE(P_StartACS(77, 0, args, nullptr, nullptr, 0));
    EXPECT_STREQ(players[0].message, "P[STARTACS ERROR: UNKNOWN SCRIPT 77");
    EXPECT_EQ(players[0].message_tics, 140);
}

TEST_F(AcsTest, DeferredStartsAcrossTheHub)
{
    Load("script 7 args 1\n pushscriptvar 0\n assignmapvar 0\n terminate\n");
    const uint8_t args[3] = {9, 0, 0};
    // Map 3 is not the current map, so the start is stored together with its argument 9 instead of
    // being run.
    EXPECT_TRUE(P_StartACS(7, 3, args, nullptr, nullptr, 0));
    EXPECT_FALSE(P_StartACS(7, 3, args, nullptr, nullptr, 0));  // already stored
    // The loaded lump has no script 8, yet the start is accepted: for another map the number
    // cannot be checked until that map is loaded.
    EXPECT_TRUE(P_StartACS(8, 4, args, nullptr, nullptr, 0));
    EXPECT_EQ(ACSStore[0].map, 3);
    EXPECT_EQ(ACSStore[1].map, 4);
    // A record with map 0 marks the end of the store, while -1 marks a freed record that the
    // search has to pass over.
    EXPECT_EQ(ACSStore[2].map, 0);

    // Stands in for arriving on map 3. The lump loaded above serves as that map's, so script 7 is
    // found there.
    gamemap = 3;
    P_CheckACSStore();
    EXPECT_EQ(ACSStore[0].map, -1);
    // A deferred script waits 35 tics like an open one and runs in the 36th, here with its stored
    // argument.
    SectorWorld::Tic(35);
    EXPECT_EQ(MapVars[0], 0);
    SectorWorld::Tic(1);
    EXPECT_EQ(MapVars[0], 9);

    // The freed record is used before the end mark moves.
    EXPECT_TRUE(P_StartACS(5, 6, args, nullptr, nullptr, 0));
    EXPECT_EQ(ACSStore[0].map, 6);
    EXPECT_EQ(ACSStore[2].map, 0);
}

TEST_F(AcsTest, TwentyFirstDeferredStartIsFatal)
{
    Load("script 1\n terminate\n");
    const uint8_t args[3] = {};
    for (int i = 0; i < MAX_ACS_STORE; ++i)
    {
        // Each start uses another script number, since a repeated number for the same map is
        // refused and would not fill a record.
        ASSERT_TRUE(P_StartACS(i, 5, args, nullptr, nullptr, 0));
    }
    // The store is full in the parent as well; only the start that overflows it runs in the child.
    EXPECT_EXIT(P_StartACS(99, 5, args, nullptr, nullptr, 0), ::testing::ExitedWithCode(255),
                Literal("AddToACSStore: MAX_ACS_STORE (20) exceeded."));
}

TEST_F(AcsTest, LinesFromScripts)
{
    // Blocking and specials of identified lines, and the script's own line.
    TaggedLines[0] = {&world.Line(0), 4};
    TaggedLines[1] = {&world.Line(1), 6};
    TaggedLineCount = 2;
    world.Line(1).special = 99;
    Load("script 1\n pushnumber 4\n pushnumber 1\n setlineblocking\n"
         " pushnumber 4\n pushnumber 0x150\n pushnumber 1\n pushnumber 2\n pushnumber 3\n pushnumber 4\n"
         " pushnumber 0x105\n setlinespecial\n lineside\n assignmapvar 0\n clearlinespecial\n terminate\n");
    const uint8_t args[3] = {};
    P_StartACS(1, 0, args, nullptr, &world.Line(1), 1);
    SectorWorld::Tic(1);
    EXPECT_EQ(world.Line(0).flags & ML_BLOCKING, ML_BLOCKING);
    EXPECT_EQ(world.Line(1).flags & ML_BLOCKING, 0);
    EXPECT_EQ(world.Line(0).special, 0x50);
    const uint8_t expected[5] = {1, 2, 3, 4, 5};
    EXPECT_EQ(memcmp(world.Line(0).args, expected, 5), 0);
    EXPECT_EQ(world.Line(1).special, 0);
    EXPECT_EQ(MapVars[0], 1);

    Load("script 1\n pushnumber 4\n pushnumber 0\n setlineblocking\n terminate\n");
    P_StartACS(1, 0, args, nullptr, nullptr, 0);
    SectorWorld::Tic(1);
    EXPECT_EQ(world.Line(0).flags & ML_BLOCKING, 0);
    // The table points into this test's own lines, which are destroyed with the fixture.
    TaggedLineCount = 0;
}

TEST_F(AcsTest, LineSpecialInstructionsShareTheirArguments)
{
    // lspec5direct leaves bytes 3 and 4 for the next lspec3 of any script:
    // special 116 (strobe) reads all five.
    Load("script 1\n lspec5direct 112 0 0 0 9 8\n pushnumber 5\n pushnumber 200\n pushnumber 0x164\n"
         " lspec3 116\n terminate\n");
    Run();
    // The three popped arguments replace the first three bytes only, with 0x164 cut to 0x64.
    EXPECT_EQ(SpecArgs[0], 5);
    EXPECT_EQ(SpecArgs[2], 0x64);
    EXPECT_EQ(SpecArgs[3], 9);
    EXPECT_EQ(SpecArgs[4], 8);
    EXPECT_EQ(world.Sector(0).lightlevel, 200);
    // Sectors 0 and 2 both have tag 5, so the strobe makes two lights.
    EXPECT_EQ(SectorWorld::CountThinkers(T_Light), 2);
}

// ---- Bad code ----

TEST_F(AcsTest, BadCodeStopsNamingScriptAndPosition)
{
    struct bad_t
    {
        const char *code;
        const char *message;
    };
    // The variable indexes are the first ones out of range on either side: 10 of 10 script
    // variables, 64 of 64 world variables and -1. A casegoto looks at the top of the stack without
    // popping it, so it has a message of its own.
    const std::vector<bad_t> cases = {
        {"word 102", "cmd=102: invalid ACS instruction 102 (the script uses instructions this game "
                     "does not have)"},
        {"word -1", "negative ACS instruction -1"},
        {"drop", "drop on empty stack"},
        {"add", "pop of empty stack"},
        {"casegoto 1 0x8", "read from top of empty stack"},
        {"pushscriptvar 10", "invalid script variable: 10 >= 10"},
        {"pushmapvar -1", "negative map variable: -1 < 0"},
        {"pushworldvar 64", "invalid world variable: 64 >= 64"},
        {"goto 0x7fff", "invalid lump offset: 32767 >="},
        {"goto -8", "negative lump offset -8"},
        {"pushnumber 3\n printstring", "invalid string index: 3 >= 0"},
        {"loop:\n goto loop", "runaway script: 1000000 instructions without a wait"},
    };
    for (const bad_t &c : cases)
    {
        Load(std::string("script 1\n ") + c.code + "\n terminate\n");
        // The script is started inside the child as well, so the bad thinker never enters the
        // parent's list and the next case loads over a quiet world.
        EXPECT_EXIT(Run(), ::testing::ExitedWithCode(255),
                    Literal("ACS assertion failure: in MAP") + ".*" + Literal(" script 1 @0x") + ".*" +
                        Literal(c.message))
            << c.code;
    }
    // The stack holds 32 values, so the 33rd push is the first that must fail.
    std::string push33;
    for (int i = 0; i < 33; ++i)
    {
        push33 += "pushnumber 1\n ";
    }
    Load("script 1\n " + push33 + "terminate\n");
    EXPECT_EXIT(Run(), ::testing::ExitedWithCode(255), Literal("maximum stack depth exceeded: 32 >= 32"));

    // Eight scripts that each stay under the turn's limit but together run
    // far more in one tic than any map needs.
    std::string many;
    for (int n = 1; n <= 8; ++n)
    {
        // The eight scripts are assembled as one source, so each loop needs a label of its own.
        const std::string loop = "loop" + std::to_string(n);
        // Five instructions in each of 150000 rounds make about 750000, below the 1000000 allowed
        // for one turn. Eight scripts come to about 6000000, so the limit of 4000000 for a tic is
        // crossed while the sixth one runs.
        many += "script " + std::to_string(n) + "\n pushnumber 0\n assignscriptvar 0\n" + loop +
                ":\n incscriptvar 0\n pushscriptvar 0\n pushnumber 150000\n lt\n ifgoto " + loop +
                "\n terminate\n";
    }
    Load(many);
    const auto start_all = [] {
        const uint8_t args[3] = {};
        for (int n = 1; n <= 8; ++n)
        {
            P_StartACS(n, 0, args, nullptr, nullptr, 0);
        }
        // All eight have to run in the same tic, because the larger limit counts the instructions
        // of one tic.
        SectorWorld::Tic(1);
    };
    EXPECT_EXIT(start_all(), ::testing::ExitedWithCode(255),
                Literal("runaway scripts: 4000000 instructions in one tic"));
    // One such script alone runs to its end.
    Load(many.substr(0, many.find("script 2")));
    // The cut before script 2 leaves script 1 whole, and its 750000 instructions pass both limits
    // in a single tic.
    Run();
    EXPECT_EQ(State(1), ASTE_INACTIVE);
    // An operand past the end of the lump: the code is the lump's last word.
    LoadLump("ACS" + std::string(1, '\0') + Word(8) + Word(1) + Word(1) + Word(28) + Word(0) + Word(0) + Word(3));
    // The code starts at offset 28 and the lump is 32 bytes long, so the instruction itself can be
    // read but its operand would begin at 32.
    EXPECT_EXIT(Run(), ::testing::ExitedWithCode(255), Literal("unexpectedly reached end of ACS lump"));
}

}  // namespace
