// Monsters on levels built by hand: hearing through open sectors, waking
// by sight and sound, the player search, missile and melee decisions, the
// chase walk around obstacles and through doors, every action routine that
// the state tables name, the boss deaths, the brain spawner, the
// arch-vile's resurrection and the extended actions that read the spare
// values of their state.

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "g_game.h"
#include "info.h"
#include "level_common.h"
#include "m_argv.h"
#include "m_random.h"
#include "p_action.h"
#include "p_bsp.h"
#include "p_enemy.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mapdata.h"
#include "p_maputl.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_setup.h"
#include "p_spec.h"
#include "p_tick.h"
#include "s_sound.h"
#include "sounds.h"
#include "world_checksum.h"

namespace
{

// Positions, radii and heights in these tests are whole map units times U; walking speeds in the
// type table are plain units without it, so a speed of 8 moves a walker from 300 * U to 308 * U.
constexpr fixed_t U = FRACUNIT;
// Rows BASE to BASE + ROWS - 1, that is 3000 to 3007, are the ones the Enemy fixture overwrites
// and puts back. A test that changes a state outside them has to restore it itself.
constexpr int32_t BASE = 3000;      // first test state row
constexpr int32_t ROWS = 8;
constexpr int32_t TEST_TYPE = 200;  // free type row

// Test walker states: idle, walking, melee, missile (no actions).
constexpr int32_t ST_IDLE = BASE;
constexpr int32_t ST_WALK = BASE + 1;
constexpr int32_t ST_MELEE = BASE + 2;
constexpr int32_t ST_MISSILE = BASE + 3;
constexpr int32_t ST_EXT = BASE + 4;  // a state whose spares a test sets

// The strings and the pointer array are static because myargv keeps pointing at them after the
// function has returned. The count of 2 leaves out the closing null pointer.
void UseNoGuiArgs()
{
    static char arg0[] = "test";
    static char arg1[] = "-nogui";
    static char *args[] = {arg0, arg1, nullptr};
    myargc = 2;
    myargv = args;
}

// A level of sectors and lines with the sides, per-sector line lists and
// reject table that the play code reads, and optionally a BSP that splits
// it into columns at given x positions.
class World
{
  public:
    // The two sizes count grid cells. The tests pair 8 cells with rooms of 1024 units and 16 cells
    // with rooms of 2048, so a cell covers 128 units and the grid must reach as far as the objects
    // go.
    World(int32_t cells_w, int32_t cells_h) : level_(cells_w, cells_h) {}
    // The side and reject globals point into vectors owned by this object. They are cleared here
    // because that memory goes away with the World, and a later test may start before it has
    // installed a level of its own.
    ~World()
    {
        sides = nullptr;
        numsides = 0;
        rejectmatrix = nullptr;
    }

    int Sector(int32_t floor, int32_t ceiling) { return level_.AddSector(floor, ceiling); }
    // With the default back of -1 the line is one-sided: it has no back sector, so nothing passes
    // through it.
    int Line(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int front, int back = -1)
    {
        return level_.AddLine(x1, y1, x2, y2, front, back);
    }

    // splits: x of each column boundary, west to east; columns: the
    // sector of each column (splits.size() + 1 of them). Levels too large
    // for 16-bit side numbers or a small reject table get neither (the
    // noise flood needs no sides and no sight).
    void Install(const std::vector<int32_t> &splits = {}, const std::vector<int> &columns = {})
    {
        // This has to come first, because the rest of the method works on the global line and
        // sector tables of the installed level.
        level_.Install();

        // Line i uses side numbers 2i and 2i + 1, and each must fit 16 bits and stay below the
        // marker for "no side". The chain test has 249999 lines, which would need 499998 sides, so
        // it goes without.
        const bool with_sides = numlines * 2 < NO_SIDE_NUM;
        if (with_sides)
        {
            // Sized once and in full, so the pointer taken below stays valid. Every line gets two
            // slots, and the second one of a one-sided line simply stays unused.
            side_table_.assign(static_cast<size_t>(numlines) * 2, side_t{});
        }
        BuildSectorLineLists(sectors, numsectors, lines, numlines, lists_);
        for (int32_t i = 0; i < numlines; ++i)
        {
            line_t *ld = &lines[i];
            if (with_sides)
            {
                side_table_[2 * i].sector = ld->front_sector;
                ld->side_num[0] = static_cast<uint16_t>(2 * i);
                if (ld->back_sector != nullptr)
                {
                    side_table_[2 * i + 1].sector = ld->back_sector;
                    ld->side_num[1] = static_cast<uint16_t>(2 * i + 1);
                }
            }
        }
        sides = with_sides ? side_table_.data() : nullptr;
        // Without sides the table was never filled, so the count is 0 and agrees with the null
        // pointer above.
        numsides = static_cast<int32_t>(side_table_.size());

        // The table needs one bit for each ordered pair of sectors: 4096 sectors take 2 MiB, while
        // 250000 sectors would take almost 8 GB.
        if (numsectors <= 4096)
        {
            const size_t bits = static_cast<size_t>(numsectors) * static_cast<size_t>(numsectors);
            // All bits start at 0, which rejects no pair, so sight is decided by the geometry
            // until Blind sets a bit. The division rounds up: 3 sectors need 9 bits and get 2
            // bytes.
            reject_.assign((bits + 7) / 8, 0);
            rejectmatrix = reject_.data();
        }

        // The columns are read only when there is at least one split. A level of a single room
        // leaves both lists empty and gets no BSP.
        if (!splits.empty())
        {
            for (int c : columns)
            {
                // Subsector numbers equal column numbers counted from the west. The child numbers
                // computed in the next loop depend on this order.
                subsector_table_.push_back(subsector_t{&sectors[c], 0, 0});
            }
            // The nodes form a chain that is entered at the last one, so a point is compared with
            // the easternmost split first. With splits 256 and 512, node 1 sends x beyond 512 to
            // subsector 2 and the rest to node 0, which picks subsector 1 or 0. The splits must
            // therefore be given in ascending order.
            for (size_t i = 0; i < splits.size(); ++i)
            {
                node_t node{};
                node.x = splits[i] * U;
                node.dy = U;  // pointing north: east is the front (child 0)
                node.children[0] = static_cast<int32_t>(NF_SUBSECTOR | (i + 1));
                // The first node has no split to its west, so its back child is subsector 0. Every
                // later node hands the point on to the node of the split before it.
                node.children[1] = i == 0 ? static_cast<int32_t>(NF_SUBSECTOR)
                                          : static_cast<int32_t>(i - 1);
                node_table_.push_back(node);
            }
            // The globals are set only after both loops, since push_back may move the vectors
            // while they grow.
            subsectors = subsector_table_.data();
            numsubsectors = static_cast<int32_t>(subsector_table_.size());
            nodes = node_table_.data();
            numnodes = static_cast<int32_t>(node_table_.size());
        }
    }

    // Sector s2 can never be seen from s1.
    void Blind(int s1, int s2)
    {
        // Rows belong to the looking sector and columns to the sector looked at. With 3 sectors,
        // Blind(1, 2) sets bit 5, which is mask 32 in byte 0. The opposite direction is left
        // alone, and in a one-room level Blind(0, 0) hides everything from everything. Install
        // must have run before, since it creates the table and sets the sector count.
        const size_t bit = static_cast<size_t>(s1) * static_cast<size_t>(numsectors) + s2;
        reject_[bit >> 3] |= static_cast<uint8_t>(1 << (bit & 7));
    }

    line_t *line(int i) { return level_.line(i); }
    sector_t *sector(int i) { return level_.sector(i); }

  private:
    // The level and the vectors below own the memory that the play code reaches through globals. A
    // test must keep its World in scope as long as it calls play code or looks at sectors and
    // lines.
    HandLevel level_;
    std::vector<side_t> side_table_;
    std::vector<line_t *> lists_;
    std::vector<uint8_t> reject_;
    std::vector<subsector_t> subsector_table_;
    std::vector<node_t> node_table_;
};

// Objects of the type in the thinker list (removed ones excluded).
int CountType(int32_t type)
{
    int n = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        // The thinker list also holds doors and floors. The think function is compared first, and
        // only when it matches is the thinker read as a map object.
        if (t->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type)
        {
            ++n;
        }
    }
    return n;
}

// Returns the first match in list order, or null when there is none. With several objects of the
// type a test gets just one of them, so callers assert that the result is not null and count with
// CountType where the number matters.
mobj_t *FindType(int32_t type)
{
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->think_fn == P_MobjThinker && reinterpret_cast<mobj_t *>(t)->type == type)
        {
            return reinterpret_cast<mobj_t *>(t);
        }
    }
    return nullptr;
}

// Turns the state pointer into its row number, so that it can be compared with the ST_ and S_
// constants. An object without a state gives -1, which equals none of them.
int32_t StateOf(const mobj_t *mo)
{
    return mo->state != nullptr ? static_cast<int32_t>(mo->state - states) : -1;
}

// Sets the simulation index so that the next P_Random() satisfies pred.
void NextDrawWhere(const std::function<bool(int)> &pred)
{
    // P_Random advances the index before it reads the table. The entry examined is therefore the
    // one after i, and i itself is stored; for i = 255 the mask wraps to entry 0. Only the next
    // draw is arranged, and later draws follow on in table order.
    for (int i = 0; i < 256; ++i)
    {
        if (pred(rndtable[(i + 1) & 255]))
        {
            p_rndindex = i;
            return;
        }
    }
    // This records a failure and leaves the helper, but the calling test goes on with the index
    // unchanged.
    FAIL() << "no table entry fits";
}

// An object that examines player 0 first when it looks for players.
mobj_t *Spawn(int32_t type, fixed_t x, fixed_t y, angle_t angle = 0)
{
    mobj_t *mo = P_SpawnMobj(x, y, ONFLOORZ, type);
    mo->angle = angle;
    mo->last_look = 0;
    return mo;
}

// The body of player n, in the game with full health.
mobj_t *AddPlayer(int n, fixed_t x, fixed_t y, angle_t angle = 0)
{
    player_t &p = players[n];
    // Clears everything the player had, cheat flags included. A test that wants a cheat or a dead
    // player must set it after this call.
    memset(&p, 0, sizeof(p));
    playeringame[n] = 1;
    p.health = 100;
    p.player_state = PST_LIVE;
    mobj_t *mo = P_SpawnMobj(x, y, ONFLOORZ, MT_PLAYER);
    // The body and the player record point at each other. Damage is read back through
    // players[n].health in the tests, so this link has to be in place before anything attacks the
    // body.
    mo->player = &p;
    mo->angle = angle;
    // Health is kept both in the body and in the player record, and the two start out equal.
    mo->health = 100;
    p.mobj = mo;
    return mo;
}

// Gives every test the same tables, game settings and random index, and puts the tables back
// afterwards. It builds no level: each test makes its own World first and spawns objects into it
// once Install has run.
class Enemy : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        UseNoGuiArgs();
        memcpy(saved_states_, &states[BASE], sizeof(saved_states_));
        P_InitThingTable();
        // The copy is taken after P_InitThingTable, so TearDown restores the type table as that
        // call left it. It covers every row, which lets tests patch real monsters as well as the
        // test type.
        memcpy(saved_info_, mobjinfo, sizeof(saved_info_));

        for (int32_t i = 0; i < ROWS; ++i)
        {
            // Each test state lasts 10 tics, has no action and leads back to itself. An object
            // therefore stays in it until a routine under test moves it elsewhere, and a changed
            // state number shows which decision was taken.
            states[BASE + i] = state_t{1, 0, 10, nullptr, BASE + i, 0, 0};
        }
        mobjinfo_t &t = mobjinfo[TEST_TYPE];
        // Everything not named below becomes zero. In particular the type has no melee and no
        // missile state until the Chase fixture adds them, and its reaction time of 0 delays no
        // attack.
        t = mobjinfo_t{};
        t.editor_number = -1;
        t.spawn_state = ST_IDLE;
        // A monster that wakes goes to its see state, so waking shows as a change from ST_IDLE to
        // ST_WALK.
        t.see_state = ST_WALK;
        t.spawn_health = 100;
        t.speed = 8;
        t.radius = 20 * U;
        t.height = 56 * U;
        t.mass = 100;
        t.flags = MF_SOLID | MF_SHOOTABLE | MF_COUNTKILL;
        t.dropped_item = -1;
        // The cap on the chance of refusing a missile, with an unchanged multiplier. A draw
        // refuses when it is below the chance, so tests that want a shot at long range ask for a
        // draw of at least 200.
        t.min_missile_chance = 200;
        t.missile_chance_mult = U;

        M_ClearRandom();
        // An ordinary skill: from 2 up the brain spits on each call, and below 4 a chaser must use
        // up its steps before it shoots. Tests of other skills set their own.
        gameskill = 2;
        gameversion = version_zarn_1_9;
        gamemode = mode_retail;
        gameepisode = 1;
        gamemap = 1;
        gameaction = ga_nothing;
        secretexit = 0;
        netgame = fastparm = deathmatch = 0;
        // With both at 0 their difference is a multiple of four, so a homing missile steers on the
        // very first call in the action table below.
        gametic = demostarttic = 0;
        leveltime = 0;
        // Starts at 0 so that a resurrection, which takes one kill back, can be seen as -1.
        totalkilled = 0;
        kovas = kovas2 = false;
        consoleplayer = displayplayer = 0;
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
            memset(&players[i], 0, sizeof(players[i]));
        }
        // The target list of the brain lives outside any level and may still point at objects of
        // an earlier test.
        P_ClearBrainTargets();
    }

    void TearDown() override
    {
        // Must match what SetUp saved. The test over the whole state table and the tests of real
        // monsters rely on finding the original rows.
        memcpy(&states[BASE], saved_states_, sizeof(saved_states_));
        memcpy(mobjinfo, saved_info_, sizeof(saved_info_));
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            playeringame[i] = 0;
            memset(&players[i], 0, sizeof(players[i]));
        }
        gameskill = 2;
        gameversion = version_zarn_1_9;
        gamemode = mode_retail;
        gameaction = ga_nothing;
        kovas = kovas2 = false;
        P_ClearBrainTargets();
    }

    // A square room of size units with one sector.
    static void Room(World &w, int32_t size)
    {
        // On a fresh World this becomes sector 0, the number that the extra walls inside a room
        // and the calls to Blind(0, 0) refer to. Walls may be added between this call and Install.
        const int s = w.Sector(0, 256);
        w.Line(0, 0, size, 0, s);
        w.Line(size, 0, size, size, s);
        w.Line(size, size, 0, size, s);
        w.Line(0, size, 0, 0, s);
    }

    // The size follows ROWS, so a new test state needs only a larger ROWS to be saved and restored
    // along with the others.
    state_t saved_states_[ROWS];
    mobjinfo_t saved_info_[NUMMOBJTYPES];
};

// Test parameters print as their names, with a '_' for each character
// that is no letter or digit.
template <typename Case>
std::string CaseName(const Case &c)
{
    // A copy, so the case keeps its readable name for failure messages.
    std::string name = c.name;
    for (char &ch : name)
    {
        // isalnum is undefined for negative values, and a plain char may be negative, hence the
        // cast.
        if (!isalnum(static_cast<unsigned char>(ch)))
        {
            ch = '_';
        }
    }
    return name;
}

// ---- Hearing ----

struct sound_line_t
{
    // Indices into the sectors of the case; a back of -1 makes the line one-sided.
    int front, back;
    uint16_t extra_flags;  // ML_SOUNDBLOCK, or ML_TWOSIDED on a one-sided line
};

struct sound_case_t
{
    const char *name;
    std::vector<std::pair<int32_t, int32_t>> sectors;  // floor, ceiling
    std::vector<sound_line_t> lines;
    std::vector<int32_t> heard;  // per sector: traversal count, 0 = not reached
};

// GoogleTest finds this overload through the namespace of the argument and uses it wherever it
// shows the parameter. Without it the case would be printed as raw bytes.
void PrintTo(const sound_case_t &c, std::ostream *os)
{
    *os << CaseName(c);
}

class Hearing : public Enemy, public ::testing::WithParamInterface<sound_case_t>
{
};

// Builds the sectors and links of one case, makes a noise in sector 0 and compares how far it got.
// A count of 1 means the noise arrived without crossing a blocking line, 2 means it crossed one.
TEST_P(Hearing, NoiseSpreadsThroughOpenLinesAndAtMostOneBlockingLine)
{
    const sound_case_t &c = GetParam();
    World w(1, 1);
    for (const auto &[floor, ceiling] : c.sectors)
    {
        w.Sector(floor, ceiling);
    }
    for (size_t i = 0; i < c.lines.size(); ++i)
    {
        // Each line gets a height of its own, 4 units above the one before: 8, 12, 16 and so on.
        // The links between the sectors come from the front and back numbers, not from where the
        // lines lie.
        const int32_t y = 8 + 4 * static_cast<int32_t>(i);
        w.Line(8, y, 24, y, c.lines[i].front, c.lines[i].back);
    }
    w.Install();
    for (size_t i = 0; i < c.lines.size(); ++i)
    {
        // The flag is added to those the line already has, so a blocking line stays two-sided.
        w.line(static_cast<int>(i))->flags |= c.lines[i].extra_flags;
    }

    // Without nodes every point lies in sector 0.
    mobj_t *shooter = Spawn(TEST_TYPE, 64 * U, 64 * U);
    P_NoiseAlert(shooter, shooter);

    for (size_t s = 0; s < c.heard.size(); ++s)
    {
        const sector_t *sec = w.sector(static_cast<int>(s));
        // Each flood marks the sectors it enters with the current validcount. Both the mark and
        // the recorded target must be right, so a value left from before cannot pass for a reached
        // sector.
        const bool reached = sec->validcount == validcount && sec->sound_target == shooter;
        EXPECT_EQ(reached, c.heard[s] != 0) << c.name << ": sector " << s;
        // The count means something only in a sector this flood has entered, so it is not compared
        // elsewhere.
        if (reached)
        {
            EXPECT_EQ(sec->sound_traversed, c.heard[s]) << c.name << ": sector " << s;
        }
    }
}

const std::pair<int32_t, int32_t> OPEN{0, 128};
const std::pair<int32_t, int32_t> SHUT{0, 0};  // a closed door

// With two blocking lines, sector 0 gets 1, the first blocking line raises sector 1 to 2, the open
// line passes 2 on to sector 2, and the second blocking line stops the noise, so sector 3 stays at
// 0. A shut door has no opening between floor and ceiling and stops it too, although neither line
// blocks sound. A two-sided flag on a line without a back sector must be passed over, and the
// noise still takes the next line.
INSTANTIATE_TEST_SUITE_P(
    Layouts, Hearing,
    ::testing::Values(
        sound_case_t{"open chain", {OPEN, OPEN, OPEN, OPEN}, {{0, 1, 0}, {1, 2, 0}, {2, 3, 0}}, {1, 1, 1, 1}},
        sound_case_t{"one blocking line",
                     {OPEN, OPEN, OPEN, OPEN},
                     {{0, 1, 0}, {1, 2, ML_SOUNDBLOCK}, {2, 3, 0}},
                     {1, 1, 2, 2}},
        sound_case_t{"two blocking lines",
                     {OPEN, OPEN, OPEN, OPEN},
                     {{0, 1, ML_SOUNDBLOCK}, {1, 2, 0}, {2, 3, ML_SOUNDBLOCK}},
                     {1, 2, 2, 0}},
        sound_case_t{"closed door", {OPEN, SHUT, OPEN}, {{0, 1, 0}, {1, 2, 0}}, {1, 0, 0}},
        sound_case_t{"two-sided flag without a back side",
                     {OPEN, OPEN},
                     {{0, -1, ML_TWOSIDED}, {0, 1, 0}},
                     {1, 1}},
        // Sector 1 is first reached through the blocking line, then again
        // by an open path; only that second visit lets the noise cross the
        // blocking line to sector 3.
        sound_case_t{"a later open path re-marks a sector",
                     {OPEN, OPEN, OPEN, OPEN},
                     {{0, 1, ML_SOUNDBLOCK}, {0, 2, 0}, {2, 1, 0}, {1, 3, ML_SOUNDBLOCK}},
                     {1, 1, 1, 2}}));

TEST_F(Enemy, NoiseCrossesAVeryLongChainOfSectors)
{
    // Deeper than any call stack would allow one frame per sector.
    constexpr int N = 250000;
    World w(1, 1);
    for (int i = 0; i < N; ++i)
    {
        w.Sector(0, 128);
    }
    for (int i = 0; i + 1 < N; ++i)
    {
        // The lines may all lie in the same place, since only the sectors they join matter here.
        w.Line(8, 8, 24, 8, i, i + 1);
    }
    w.Install();

    mobj_t *shooter = Spawn(TEST_TYPE, 64 * U, 64 * U);
    P_NoiseAlert(shooter, shooter);
    // The last sector can be entered only through each of the others, so this one check covers the
    // whole chain.
    EXPECT_EQ(w.sector(N - 1)->sound_target, shooter);
    EXPECT_EQ(w.sector(N - 1)->validcount, validcount);
}

// Checks the three places where a player is remembered: the target, the tracer target, and the
// sound target of a sector. The argument is the cheat flag after the change, so 0 must leave all
// of them alone.
TEST_F(Enemy, NoTargetCheatMakesEveryoneForgetPlayers)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *pl = AddPlayer(0, 700 * U, 512 * U);
    mobj_t *mo = Spawn(TEST_TYPE, 300 * U, 512 * U);
    mobj_t *other = Spawn(TEST_TYPE, 400 * U, 512 * U);
    mo->target = pl;
    mo->tracer_target = pl;
    other->target = mo;
    // Leaves the player recorded as the sound target of sector 0, so that there is something to
    // forget there.
    P_NoiseAlert(pl, pl);

    P_ForgetPlayer(0);  // the cheat turned off: nothing happens
    EXPECT_EQ(mo->target, pl);

    P_ForgetPlayer(CF_NOTARGET);
    EXPECT_EQ(mo->target, nullptr);
    EXPECT_EQ(mo->tracer_target, nullptr);
    EXPECT_EQ(other->target, mo);  // monsters stay targets
    EXPECT_EQ(w.sector(0)->sound_target, nullptr);
}

// ---- Waking ----

struct look_case_t
{
    const char *name;
    // Negative values put the player behind the monster, since it faces east.
    int32_t player_dx;  // player this far east of the monster, which faces east
    bool noise;         // the player's noise reached the monster's sector
    bool blind;         // REJECT hides the player
    bool ambush;
    bool wakes;
};

void PrintTo(const look_case_t &c, std::ostream *os)
{
    *os << CaseName(c);
}

class Waking : public Enemy, public ::testing::WithParamInterface<look_case_t>
{
};

// Each case runs A_Look once on a sleeping monster and checks both its state and whom it has
// targeted. The player is the only one in the game, so noise and sight lead to the same target.
TEST_P(Waking, ByNoiseOrBySightInFrontOrClose)
{
    const look_case_t &c = GetParam();
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    if (c.blind)
    {
        // Monster and player share sector 0, so rejecting that sector against itself hides the
        // player wherever he stands.
        w.Blind(0, 0);
    }
    mobj_t *mo = Spawn(TEST_TYPE, 500 * U, 512 * U, 0);
    if (c.ambush)
    {
        mo->flags |= MF_AMBUSH;
    }
    mobj_t *pl = AddPlayer(0, (500 + c.player_dx) * U, 512 * U);
    if (c.noise)
    {
        P_NoiseAlert(pl, pl);
    }

    A_Look(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo) == ST_WALK, c.wakes) << c.name;
    if (c.wakes)
    {
        EXPECT_EQ(mo->target, pl) << c.name;
    }
}

// A player behind is noticed at 60 units but not at 200. Noise wakes an ordinary monster even if
// the player is behind it or hidden. An ambusher that has heard the player must also be able to
// see him, but which way it faces does not matter then: it wakes with the player 200 units behind.
INSTANTIATE_TEST_SUITE_P(
    Cases, Waking,
    ::testing::Values(look_case_t{"in front", 300, false, false, false, true},
                      look_case_t{"close behind", -60, false, false, false, true},
                      look_case_t{"far behind", -200, false, false, false, false},
                      look_case_t{"far behind but heard", -200, true, false, false, true},
                      look_case_t{"in front but hidden", 300, false, true, false, false},
                      look_case_t{"heard but hidden", -200, true, true, false, true},
                      look_case_t{"deaf, heard, hidden", -200, true, true, true, false},
                      look_case_t{"deaf, heard, visible", -200, true, false, true, true}));

TEST_F(Enemy, NoiseOfANoTargetPlayerKeepsTheMonsterStillThatTic)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *mo = Spawn(TEST_TYPE, 500 * U, 512 * U, 0);
    mobj_t *ghost = AddPlayer(0, 100 * U, 512 * U);
    // Set after AddPlayer, which clears the whole player record.
    players[0].cheat_flags = CF_NOTARGET;
    AddPlayer(1, 800 * U, 512 * U);  // in plain view
    P_NoiseAlert(ghost, ghost);

    // The sector remembers the ghost as the source of the noise. A_Look gives up on finding him
    // there and does not go on to search, so the monster misses player 1 as well, although he
    // stands 300 units straight ahead.
    A_Look(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_IDLE);
    EXPECT_EQ(mo->target, nullptr);
}

TEST_F(Enemy, PlayerSearchExaminesAtMostTwoPlayersFromLastLook)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *mo = Spawn(TEST_TYPE, 500 * U, 512 * U);
    mobj_t *p0 = AddPlayer(0, 800 * U, 512 * U);
    AddPlayer(1, 800 * U, 600 * U);
    players[1].health = 0;

    // Player 1 is dead; the search stops at player 0, the stop index.
    mo->last_look = 1;
    // The search stops one index before its start, wrapping round the player table. From 1 it
    // passes the dead player 1, skips the empty places 2 and 3 and gives up on reaching 0, before
    // looking at the living player there.
    EXPECT_FALSE(P_LookForPlayers(mo, true));
    EXPECT_EQ(mo->last_look, 0);
    EXPECT_EQ(mo->target, nullptr);

    // The first search left last_look at 0. Starting from there the stop index is at the other end
    // of the table, so player 0 is now examined and found.
    EXPECT_TRUE(P_LookForPlayers(mo, true));
    EXPECT_EQ(mo->target, p0);
}

// ---- Deciding ----

struct missile_case_t
{
    const char *name;
    int32_t type;
    int32_t distance;  // units
    // An inclusive range, so equal values ask for one exact draw.
    int lo, hi;        // the next draw lies in lo..hi
    bool fires;
};

void PrintTo(const missile_case_t &c, std::ostream *os)
{
    *os << CaseName(c);
}

class MissileRange : public Enemy, public ::testing::WithParamInterface<missile_case_t>
{
};

TEST_P(MissileRange, DistanceSightAndOneDraw)
{
    const missile_case_t &c = GetParam();
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *mo = Spawn(c.type, 200 * U, 1024 * U);
    // A reaction time that has not run out refuses the shot whatever the distance, so it is taken
    // out of the way.
    mo->reaction_time = 0;
    mo->target = AddPlayer(0, (200 + c.distance) * U, 1024 * U);
    // Done after both spawns and directly before the call, because any draw in between would use
    // up the chosen entry.
    NextDrawWhere([&c](int r) { return r >= c.lo && r <= c.hi; });

    EXPECT_EQ(P_CheckMissileRange(mo), c.fires) << c.name;
}

// The distance, less 64 units for types with a melee attack, becomes the chance of refusal, capped
// at 200 for the imp. At 1000 units that is 936, cut to 200: a draw of 199 refuses and 200 fires.
// The arch-vile at 1000 has 808 left, within its 896, while at 1200 it has 1008 and refuses. Its
// draws lie above the cap, so range alone decides; the same holds for the revenant that is too
// close.
INSTANTIATE_TEST_SUITE_P(
    Cases, MissileRange,
    ::testing::Values(
        // Within the 64-unit allowance the chance of refusal is nil.
        missile_case_t{"imp point blank, lowest draw", MT_TROOP, 40, 0, 0, true},
        missile_case_t{"imp far, draw below the cap", MT_TROOP, 1000, 150, 199, false},
        missile_case_t{"imp far, draw at the cap", MT_TROOP, 1000, 200, 200, true},
        missile_case_t{"imp far, draw above the cap", MT_TROOP, 1000, 201, 255, true},
        // 336 units after the allowance: chance 200, halved to 168 for the
        // revenant.
        missile_case_t{"imp, draw between half and full chance", MT_TROOP, 400, 170, 199, false},
        missile_case_t{"revenant, same draw", MT_UNDEAD, 400, 170, 199, true},
        missile_case_t{"revenant too close", MT_UNDEAD, 250, 250, 255, false},
        // The arch-vile has no melee: 192 units come off, and it fires only
        // within 896.
        missile_case_t{"arch-vile within range", MT_VILE, 1000, 250, 255, true},
        missile_case_t{"arch-vile out of range", MT_VILE, 1200, 250, 255, false},
        missile_case_t{"cyberdemon's cap is 160", MT_CYBORG, 2000, 170, 199, true}));

TEST_F(Enemy, MissileRangeHonoursJustHitAndReactionTime)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *mo = Spawn(MT_TROOP, 200 * U, 1024 * U);
    mo->target = AddPlayer(0, 1500 * U, 1024 * U);

    mo->reaction_time = 5;
    EXPECT_FALSE(P_CheckMissileRange(mo));

    // The reaction time is still 5 here. A monster that was just hit shoots back regardless, once,
    // and pays for it with the flag.
    mo->flags |= MF_JUSTHIT;
    const int index = p_rndindex;
    EXPECT_TRUE(P_CheckMissileRange(mo));
    EXPECT_FALSE(mo->flags & MF_JUSTHIT);
    EXPECT_EQ(p_rndindex, index);  // no draw

    // Sight is tested before the flag is looked at, so even a monster that was just hit holds its
    // fire when it cannot see the target.
    w.Blind(0, 0);
    mo->flags |= MF_JUSTHIT;
    EXPECT_FALSE(P_CheckMissileRange(mo));
}

// The test walker with both attacks. Each attack has a state of its own, so the state after
// A_Chase tells which branch was taken.
class Chase : public Enemy
{
  protected:
    void SetUp() override
    {
        // The base must run first, because it clears the whole row and would wipe the two attack
        // states set below. Its TearDown restores the row for this class too.
        Enemy::SetUp();
        mobjinfo[TEST_TYPE].melee_state = ST_MELEE;
        mobjinfo[TEST_TYPE].missile_state = ST_MISSILE;
    }

    mobj_t *Walker(fixed_t x, fixed_t y, mobj_t *target)
    {
        mobj_t *mo = Spawn(TEST_TYPE, x, y);
        // Starts in the walking state, so that a return to ST_IDLE or a change to an attack state
        // can be told apart from doing nothing.
        P_SetMobjState(mo, ST_WALK);
        mo->target = target;
        // With no direction yet, the walker cannot step until a chase has picked one.
        mo->movedir = DI_NODIR;
        return mo;
    }
};

TEST_F(Chase, MeleeWhenInReach)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *pl = AddPlayer(0, 550 * U, 512 * U);
    mobj_t *mo = Walker(500 * U, 512 * U, pl);

    // The target is 50 units away. Both attacks are available, and the melee check comes before
    // the missile check, so the draw does not matter.
    A_Chase(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_MELEE);
}

TEST_F(Chase, MissileThenOneStepBeforeTheNextAttack)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *mo = Walker(300 * U, 1024 * U, pl);
    mo->move_count = 0;
    // At 1200 units the chance of refusal is at its cap of 200, and a draw from 200 up is not
    // below it.
    NextDrawWhere([](int r) { return r >= 200; });

    A_Chase(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_MISSILE);
    EXPECT_TRUE(mo->flags & MF_JUSTATTACKED);

    // The attack state would lead back to itself, so the test returns the walker to walking by
    // hand, as the end of a real attack would.
    P_SetMobjState(mo, ST_WALK);
    A_Chase(mo, nullptr, nullptr);
    EXPECT_FALSE(mo->flags & MF_JUSTATTACKED);
    // The call after an attack clears the flag, picks a direction and ends there. Picking a
    // direction includes one trial step, and that is the 8 units from 300 to 308.
    EXPECT_EQ(mo->movedir, DI_EAST);  // a new direction, and a step taken
    EXPECT_EQ(mo->x, 308 * U);
}

TEST_F(Chase, NightmareAttacksWithoutTheStepAndIgnoresTheStepCount)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    gameskill = 4;
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *mo = Walker(300 * U, 1024 * U, pl);
    mo->flags |= MF_JUSTATTACKED;

    // On this skill the flag is still cleared and the call still ends early, but no direction is
    // picked, so the walker keeps its place and has no direction.
    A_Chase(mo, nullptr, nullptr);
    EXPECT_FALSE(mo->flags & MF_JUSTATTACKED);
    EXPECT_EQ(mo->x, 300 * U);
    EXPECT_EQ(mo->movedir, DI_NODIR);

    mo->move_count = 5;  // on lower skills this would forbid the attack
    NextDrawWhere([](int r) { return r >= 200; });
    A_Chase(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_MISSILE);
}

TEST_F(Chase, StepsLeftForbidTheMissileOnOrdinarySkills)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *mo = Walker(300 * U, 1024 * U, pl);
    mo->movedir = DI_EAST;
    mo->move_count = 5;
    // A draw that would let the missile go, so only the remaining steps can hold it back.
    NextDrawWhere([](int r) { return r >= 200; });

    A_Chase(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_WALK);
    // The walker still has a direction and steps to spend, so it takes one step east and counts it
    // off: 5 becomes 4.
    EXPECT_EQ(mo->move_count, 4);
    EXPECT_EQ(mo->x, 308 * U);
}

TEST_F(Chase, LostTargetReturnsToIdle)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *mo = Walker(500 * U, 512 * U, nullptr);
    // A chase without a target looks for another player first. SetUp left no player in the game,
    // so the walker falls back to its spawn state.
    A_Chase(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_IDLE);
}

// ---- Walking ----

TEST_F(Chase, WalksAroundAWallToReachItsTarget)
{
    World w(8, 8);
    Room(w, 1024);
    w.Line(512, 300, 512, 724, 0);  // one-sided: blocks
    w.Install();
    // Without a missile state the chase can end only in melee, so the walker has to get round the
    // wall instead of stopping to shoot.
    mobjinfo[TEST_TYPE].missile_state = 0;
    mobj_t *pl = AddPlayer(0, 700 * U, 512 * U);
    mobj_t *mo = Walker(400 * U, 512 * U, pl);

    int calls = 0;
    // The bound ends the loop if the walker gets stuck; the last check then fails and reports the
    // number of calls.
    while (StateOf(mo) != ST_MELEE && calls < 2000)
    {
        const fixed_t oldx = mo->x;
        const fixed_t oldy = mo->y;
        A_Chase(mo, nullptr, nullptr);
        ++calls;
        // Never through the wall.
        if ((oldx < 512 * U) != (mo->x < 512 * U))
        {
            // The call moved the walker from one side of x = 512 to the other. The middle of that
            // step stands for the crossing point, which must lie beyond one end of the wall.
            const fixed_t y = oldy + (mo->y - oldy) / 2;
            EXPECT_TRUE(y < 300 * U || y > 724 * U) << "crossed the wall at y " << (y >> 16);
        }
    }
    EXPECT_EQ(StateOf(mo), ST_MELEE) << "no contact after " << calls << " steps";
}

struct direction_case_t
{
    int32_t dx, dy;  // target offset in units
    int32_t dir;
};

void PrintTo(const direction_case_t &c, std::ostream *os)
{
    *os << c.dx << "," << c.dy;
}

class FirstDirection : public Enemy, public ::testing::WithParamInterface<direction_case_t>
{
};

// P_NewChaseDir also tries a step and keeps a direction only if the step works. The room is empty
// around the walker, so its first choice is the one that stays.
TEST_P(FirstDirection, TowardTheTargetWithATenUnitDeadZone)
{
    const direction_case_t &c = GetParam();
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *target = Spawn(TEST_TYPE, (512 + c.dx) * U, (512 + c.dy) * U);
    target->flags &= ~MF_SOLID;
    mobj_t *mo = Spawn(TEST_TYPE, 512 * U, 512 * U);
    mo->target = target;
    mo->movedir = DI_NODIR;
    NextDrawWhere([](int r) { return r <= 200; });  // no random swap

    P_NewChaseDir(mo);
    EXPECT_EQ(mo->movedir, c.dir);
}

// An offset of 10 units along an axis still counts as level and 11 does not. With 10 east and 100
// north the choice is plain north, with 11 east it becomes the diagonal. When both axes count, the
// diagonal is tried before either straight direction.
INSTANTIATE_TEST_SUITE_P(Offsets, FirstDirection,
                         ::testing::Values(direction_case_t{10, 100, DI_NORTH},
                                           direction_case_t{11, 100, DI_NORTHEAST},
                                           direction_case_t{-11, -100, DI_SOUTHWEST},
                                           direction_case_t{200, -10, DI_EAST},
                                           direction_case_t{-200, 5, DI_WEST},
                                           direction_case_t{3, -200, DI_SOUTH}));

TEST_F(Enemy, FloatingMonsterBlockedByAStepRisesOrSinks)
{
    World w(8, 8);
    const int low = w.Sector(0, 256);
    const int high = w.Sector(64, 200);
    w.Line(0, 0, 512, 0, low);
    w.Line(512, 0, 512, 1024, low, high);
    w.Line(512, 1024, 0, 1024, low);
    w.Line(0, 1024, 0, 0, low);
    // Two columns split at x = 512, so the floor height under an object follows from its position.
    // The monster stands at 490 with a radius of 20, still clear of the line, and a step of 8
    // units takes its edge from 510 to 518.
    w.Install({512}, {low, high});
    // Patched in the type row before the spawn, so the new object starts with these flags.
    mobjinfo[TEST_TYPE].flags |= MF_FLOAT | MF_NOGRAVITY;

    mobj_t *mo = Spawn(TEST_TYPE, 490 * U, 512 * U);
    mo->movedir = DI_EAST;
    // The floor beyond is 64 units up, too high to step on, but the space above it is tall enough.
    // The monster rises 4 units instead of stepping, and this counts as a successful move although
    // x stays the same.
    EXPECT_TRUE(P_Move(mo));
    EXPECT_EQ(mo->z, 4 * U);
    EXPECT_EQ(mo->x, 490 * U);
    EXPECT_TRUE(mo->flags & MF_INFLOAT);

    mo->z = 200 * U;  // too high for the low ceiling beyond: sinks
    // At 200 units with a height of 56 its top is at 256, above the ceiling of 200 beyond the
    // line. Being above that floor already, it goes down by 4.
    EXPECT_TRUE(P_Move(mo));
    EXPECT_EQ(mo->z, 196 * U);
    EXPECT_EQ(mo->x, 490 * U);

    // A walker is simply blocked.
    mobj_t *walker = Spawn(TEST_TYPE, 490 * U, 700 * U);
    // The type row still carries the float flags, so they are taken off this one object.
    walker->flags &= ~(MF_FLOAT | MF_NOGRAVITY);
    walker->movedir = DI_EAST;
    EXPECT_FALSE(P_Move(walker));
    EXPECT_EQ(walker->x, 490 * U);
}

TEST_F(Enemy, BlockedMonsterOpensEveryDoorItTouches)
{
    World w(8, 8);
    const int room = w.Sector(0, 128);
    const int door1 = w.Sector(0, 0);
    const int door2 = w.Sector(0, 0);
    const int beyond = w.Sector(0, 128);
    w.Line(0, 0, 256, 0, room);
    w.Line(256, 0, 256, 128, room, door1);
    w.Line(256, 128, 256, 256, room, door2);
    w.Line(256, 256, 0, 256, room);
    w.Line(0, 256, 0, 0, room);
    w.Line(272, 0, 272, 256, beyond, door1);
    w.Line(272, 256, 272, 512, beyond, door2);
    w.Install();
    w.line(1)->special = 1;  // manual doors
    w.line(2)->special = 1;

    // With a radius of 20 the monster reaches exactly to x = 256, and it is centred on y = 128
    // where the two doors meet. A step east overlaps both door lines, so one move has to deal with
    // two specials.
    mobj_t *mo = Spawn(TEST_TYPE, 236 * U, 128 * U);
    mo->movedir = DI_EAST;
    // The step itself fails, but opening a door counts as success. The direction is dropped, so
    // the next chase call has to choose again.
    EXPECT_TRUE(P_Move(mo));
    EXPECT_EQ(mo->movedir, DI_NODIR);
    EXPECT_EQ(mo->x, 236 * U);
    for (int d : {door1, door2})
    {
        // A sector with a running door keeps its thinker here, and null would mean the door was
        // not touched.
        ASSERT_NE(w.sector(d)->special_data, nullptr) << "door " << d;
        EXPECT_EQ(w.sector(d)->special_data->think_fn, T_VerticalDoor);
    }
}

TEST_F(Enemy, MonstersDoNotUseSwitches)
{
    // A switched door is for players only; the same wall as a manual door
    // opens to the monster.
    for (const int16_t special : {63, 1})
    {
        SCOPED_TRACE(special);
        // A fresh level for each pass, so a door opened in one cannot affect the other.
        World w(8, 8);
        const int room = w.Sector(0, 128);
        const int door = w.Sector(0, 0);
        w.Line(0, 0, 256, 0, room);
        w.Line(256, 0, 256, 256, room, door);
        w.Line(256, 256, 0, 256, room);
        w.Line(0, 256, 0, 0, room);
        w.Install();
        w.line(1)->special = special;
        w.sector(door)->tag = 0;

        mobj_t *mo = Spawn(TEST_TYPE, 236 * U, 128 * U);
        mo->movedir = DI_EAST;
        EXPECT_EQ(P_Move(mo), special == 1);
        // Neither special is used up by the attempt, whether the door opened or not.
        EXPECT_EQ(w.line(1)->special, special);
        EXPECT_EQ(w.sector(door)->special_data != nullptr, special == 1);
    }
}

TEST_F(Enemy, PatchedSpeedsWrapInsteadOfOverflowing)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobjinfo[TEST_TYPE].speed = 40000;  // 40000 x 65536 does not fit 32 bits
    mobj_t *mo = Spawn(TEST_TYPE, 512 * U, 512 * U);
    mo->movedir = DI_EAST;
    // 512 + 40000 is 40512 units, past the largest fixed-point value of just under 32768. Computed
    // without sign and converted back, it wraps to -25024 units.
    const fixed_t wrapped = static_cast<fixed_t>(512u * U + 40000u * 65536u);
    // Both outcomes are accepted: a move must end at exactly the wrapped place, and a refused one
    // must leave x alone.
    if (P_Move(mo))
    {
        EXPECT_EQ(mo->x, wrapped);
    }
    else
    {
        EXPECT_EQ(mo->x, 512 * U);
    }
}

using EnemyDeathTest = Enemy;

// GoogleTest runs suites whose name ends in DeathTest ahead of the others, which is the reason for
// the second name of the fixture.
TEST_F(EnemyDeathTest, WalkingAnUnknownDirectionIsFatal)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *mo = Spawn(TEST_TYPE, 512 * U, 512 * U);
    // The eight compass directions and DI_NODIR take the values 0 to 8, so 9 is the first one that
    // means nothing.
    mo->movedir = 9;
    // The call runs in a child process, so the fatal exit does not end the test run. The parent
    // compares the exit code and looks for the message in the error output.
    EXPECT_EXIT(P_Move(mo), ::testing::ExitedWithCode(255), "Weird actor->movedir!");
}

TEST_F(EnemyDeathTest, ChoosingADirectionWithoutATargetIsFatal)
{
    World w(8, 8);
    Room(w, 1024);
    w.Install();
    mobj_t *mo = Spawn(TEST_TYPE, 512 * U, 512 * U);
    EXPECT_EXIT(P_NewChaseDir(mo), ::testing::ExitedWithCode(255),
                "P_NewChaseDir: called with no target");
}

// ---- Every action routine of the state tables ----

struct action_ctx_t
{
    // A check may point this at another object, as the A_VileTarget case does to reuse the test of
    // the fire's place.
    mobj_t *actor;
    mobj_t *player;
    int draws_before;  // p_rndindex when the routine was called
};

struct action_case_t
{
    const char *name;
    actionf_t routine;
    int32_t type;
    int32_t distance;  // the player stands this far east of the actor
    // May be null. It runs when the actor already has the player as its target and before
    // draws_before is taken, so a random index set here is not counted as a draw.
    void (*setup)(action_ctx_t &);
    void (*check)(action_ctx_t &);
};

void PrintTo(const action_case_t &c, std::ostream *os)
{
    *os << CaseName(c);
}

// The start of every actor in the action table. Moved compares against these, so a case must not
// place its actor elsewhere.
constexpr fixed_t ACTOR_X = 512 * U;
constexpr fixed_t ACTOR_Y = 1024 * U;

void Hurt(action_ctx_t &)
{
    EXPECT_LT(players[0].health, 100);
}

void FacesEast(action_ctx_t &c)
{
    // The actor starts out facing west with the player due east, so an angle of 0 proves that it
    // turned.
    EXPECT_EQ(c.actor->angle, 0u);
}

void Moved(action_ctx_t &c)
{
    EXPECT_TRUE(c.actor->x != ACTOR_X || c.actor->y != ACTOR_Y);
}

void NoDraw(action_ctx_t &c)
{
    EXPECT_EQ(p_rndindex, c.draws_before);
}

// Starts the sound from the actor (or from everywhere), drawing nothing.
template <int SFX, bool FROM_ACTOR = true>
void Sounds(action_ctx_t &c)
{
    NoDraw(c);
    // Relies on the channel table the test installs for itself. A null origin stands for a sound
    // that is heard everywhere.
    EXPECT_TRUE(S_OriginPlaying(FROM_ACTOR ? c.actor : nullptr, SFX));
}

void Chasing(action_ctx_t &c)
{
    c.actor->target = c.player;
    c.actor->move_count = 0;
    // A reaction time that has not run out forbids the missile, so the monster must take a step,
    // and that is what the Moved check looks for.
    c.actor->reaction_time = 8;
}

void NotSolid(action_ctx_t &c)
{
    EXPECT_FALSE(c.actor->flags & MF_SOLID);
}

template <int32_t Type, int Count>
void Spawned(action_ctx_t &)
{
    // The count is exact and includes the actor itself when it is of the same type.
    EXPECT_EQ(CountType(Type), Count);
}

// 24 units ahead of the player, who faces east.
void FireBeforeThePlayer(action_ctx_t &c)
{
    // Goes through the same sine and cosine tables as the play code. Their first entries are not
    // exactly 1 and 0, so plain 24 * U and 0 could differ from the result in the last bits.
    EXPECT_EQ(c.actor->x, c.player->x + FixedMul(24 * U, finecosine[0]));
    EXPECT_EQ(c.actor->y, c.player->y + FixedMul(24 * U, finesine[0]));
}

void FireTracksThePlayer(action_ctx_t &c)
{
    c.actor->tracer_target = c.player;
    c.actor->target = nullptr;  // seen from the map origin
}

void BrainTargetEast(action_ctx_t &c)
{
    // Gives the brain one place to aim at. Without any target it spits nothing.
    Spawn(MT_BOSSTARGET, c.player->x, c.player->y + 64 * U);
}

// One row or more for each monster routine. Melee rows put the player 30 or 40 units away and
// missile rows 600, because several routines choose between the two by reach. A null setup means
// that the common start is enough: actor facing west, player due east and already the target. A
// new monster action in the state table needs a row here, or the coverage test below fails.
const action_case_t action_cases[] = {
    {"A_Look", A_Look, MT_POSSESSED, 300, [](action_ctx_t &c) { c.actor->angle = 0; },
     [](action_ctx_t &c) {
         EXPECT_EQ(c.actor->target, c.player);
         EXPECT_EQ(StateOf(c.actor), c.actor->info->see_state);
     }},
    {"A_Chase", A_Chase, MT_POSSESSED, 600, Chasing, Moved},
    {"A_FaceTarget", A_FaceTarget, MT_POSSESSED, 300, nullptr, FacesEast},
    {"A_PosAttack", A_PosAttack, MT_POSSESSED, 30, nullptr, Hurt},
    {"A_SPosAttack", A_SPosAttack, MT_SHOTGUY, 30, nullptr, Hurt},
    {"A_CPosAttack", A_CPosAttack, MT_CHAINGUY, 30, nullptr, Hurt},
    {"A_CPosRefire", A_CPosRefire, MT_CHAINGUY, 300,
     [](action_ctx_t &c) {
         c.player->health = 0;
         // A low draw makes the gunner go on firing without looking at its target. With a draw of
         // at least 40 it gets as far as noticing that the player is dead.
         NextDrawWhere([](int r) { return r >= 40; });
     },
     [](action_ctx_t &c) { EXPECT_EQ(StateOf(c.actor), c.actor->info->see_state); }},
    {"A_SpidRefire", A_SpidRefire, MT_SPIDER, 300,
     [](action_ctx_t &) {
         // Bit 0 stands for sector 0 seen from sector 0, the only pair in this level.
         rejectmatrix[0] = 1;  // the target is out of sight
         NextDrawWhere([](int r) { return r >= 10; });
     },
     [](action_ctx_t &c) { EXPECT_EQ(StateOf(c.actor), c.actor->info->see_state); }},
    {"A_TroopAttack melee", A_TroopAttack, MT_TROOP, 40, nullptr, Hurt},
    {"A_TroopAttack missile", A_TroopAttack, MT_TROOP, 600, nullptr, Spawned<MT_TROOPSHOT, 1>},
    {"A_SargAttack", A_SargAttack, MT_SERGEANT, 40, nullptr, Hurt},
    {"A_HeadAttack melee", A_HeadAttack, MT_HEAD, 40, nullptr, Hurt},
    {"A_HeadAttack missile", A_HeadAttack, MT_HEAD, 600, nullptr, Spawned<MT_HEADSHOT, 1>},
    {"A_BruisAttack melee", A_BruisAttack, MT_BRUISER, 40, nullptr, Hurt},
    {"A_BruisAttack missile", A_BruisAttack, MT_BRUISER, 600, nullptr,
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_BRUISERSHOT), 1);
         EXPECT_EQ(c.actor->angle, ANG180);  // fires without turning
     }},
    {"A_SkelFist", A_SkelFist, MT_UNDEAD, 40, nullptr, Hurt},
    {"A_SkelWhoosh", A_SkelWhoosh, MT_UNDEAD, 300, nullptr, FacesEast},
    {"A_SkelMissile", A_SkelMissile, MT_UNDEAD, 600, nullptr,
     [](action_ctx_t &c) {
         const mobj_t *missile = FindType(MT_TRACER);
         ASSERT_NE(missile, nullptr);
         EXPECT_EQ(missile->tracer_target, c.player);
         // The actor is lifted for the launch so that the missile starts higher, and it must be
         // back on the floor afterwards.
         EXPECT_EQ(c.actor->z, c.actor->floor_z);
     }},
    {"A_Tracer", A_Tracer, MT_TRACER, 600,
     [](action_ctx_t &c) {
         c.actor->tracer_target = c.player;
         c.actor->angle = ANG90;
     },
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_SMOKE), 1);
         // The step 0xC000000 is 16.875 degrees, so the missile turns from 90 to 73.125 degrees
         // toward the player at 0.
         EXPECT_EQ(c.actor->angle, ANG90 - 0xC000000u);  // one turn step toward east
     }},
    {"A_FatRaise", A_FatRaise, MT_FATSO, 300, nullptr, FacesEast},
    {"A_FatAttack1", A_FatAttack1, MT_FATSO, 600, nullptr,
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_FATSHOT), 2);
         // The actor first faces the player at 0 and then turns by an eighth of a right angle,
         // 11.25 degrees.
         EXPECT_EQ(c.actor->angle, ANG90 / 8);
     }},
    {"A_FatAttack2", A_FatAttack2, MT_FATSO, 600, nullptr,
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_FATSHOT), 2);
         // The same turn the other way. The subtraction is done without sign and wraps, which
         // gives 348.75 degrees.
         EXPECT_EQ(c.actor->angle, 0u - ANG90 / 8);
     }},
    {"A_FatAttack3", A_FatAttack3, MT_FATSO, 600, nullptr, Spawned<MT_FATSHOT, 2>},
    {"A_BspiAttack", A_BspiAttack, MT_BABY, 600, nullptr, Spawned<MT_ARACHPLAZ, 1>},
    {"A_CyberAttack", A_CyberAttack, MT_CYBORG, 600, nullptr, Spawned<MT_ROCKET, 1>},
    {"A_SkullAttack", A_SkullAttack, MT_SKULL, 300, nullptr,
     [](action_ctx_t &c) {
         EXPECT_TRUE(c.actor->flags & MF_SKULLFLY);
         EXPECT_EQ(c.actor->mom_x, FixedMul(20 * U, finecosine[0]));
     }},
    {"A_PainAttack", A_PainAttack, MT_PAIN, 600, nullptr,
     [](action_ctx_t &) {
         const mobj_t *skull = FindType(MT_SKULL);
         ASSERT_NE(skull, nullptr);
         EXPECT_TRUE(skull->flags & MF_SKULLFLY);
     }},
    {"A_PainDie", A_PainDie, MT_PAIN, 600, nullptr,
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_SKULL), 3);
         NotSolid(c);
     }},
    {"A_Scream", A_Scream, MT_POSSESSED, 300, nullptr,
     [](action_ctx_t &c) {
         // Exactly one draw, which chooses the scream; another count would shift every later draw
         // of the simulation.
         EXPECT_EQ(p_rndindex, c.draws_before + 1);  // one of three screams
         EXPECT_TRUE(S_OriginPlaying(c.actor, sfx_podth1) || S_OriginPlaying(c.actor, sfx_podth2) ||
                     S_OriginPlaying(c.actor, sfx_podth3));
     }},
    {"A_XScream", A_XScream, MT_POSSESSED, 300, nullptr, Sounds<sfx_slop>},
    {"A_Pain", A_Pain, MT_POSSESSED, 300, nullptr, Sounds<sfx_popain>},
    {"A_PlayerScream", A_PlayerScream, MT_PLAYER, 300, nullptr, Sounds<sfx_pldeth>},
    {"A_Fall", A_Fall, MT_POSSESSED, 300, nullptr, NotSolid},
    {"A_Explode", A_Explode, MT_BARREL, 100, nullptr, Hurt},
    {"A_Hoof", A_Hoof, MT_CYBORG, 600, Chasing, Moved},
    {"A_Metal", A_Metal, MT_SPIDER, 600, Chasing, Moved},
    {"A_BabyMetal", A_BabyMetal, MT_BABY, 600, Chasing, Moved},
    {"A_BossDeath", A_BossDeath, MT_BRUISER, 300, nullptr,
     [](action_ctx_t &) { EXPECT_EQ(gameaction, ga_nothing); }},  // not on map 1
    {"A_VuskDie", A_VuskDie, MT_VUSK, 300, nullptr, NotSolid},
    {"A_BrainAwake", A_BrainAwake, MT_BOSSBRAIN, 300, BrainTargetEast,
     [](action_ctx_t &c) {
         // Spitting one cube afterwards shows that waking the brain left it with a target.
         A_BrainSpit(c.actor, nullptr, nullptr);
         EXPECT_EQ(CountType(MT_SPAWNSHOT), 1);
     }},
    {"A_BrainSpit", A_BrainSpit, MT_BOSSSPIT, 600, BrainTargetEast,
     [](action_ctx_t &c) {
         A_BrainSpit(c.actor, nullptr, nullptr);
         const mobj_t *cube = FindType(MT_SPAWNSHOT);
         ASSERT_NE(cube, nullptr);
         // This test never woke the brain, so the target shows that spitting also collects the
         // targets when it has none yet.
         EXPECT_EQ(cube->target, FindType(MT_BOSSTARGET));
         EXPECT_GT(cube->reaction_time, 0);
     }},
    {"A_SpawnSound", A_SpawnSound, MT_SPAWNSHOT, 600,
     [](action_ctx_t &c) {
         c.actor->target = c.player;
         // The count goes from 1 to 0 within the call, so the cube arrives, leaves its fire and
         // removes itself.
         c.actor->reaction_time = 1;
     },
     [](action_ctx_t &c) {
         EXPECT_EQ(CountType(MT_SPAWNFIRE), 1);
         EXPECT_TRUE(P_ThinkerRemoved(&c.actor->thinker));
     }},
    {"A_SpawnFly still flying", A_SpawnFly, MT_SPAWNSHOT, 600,
     [](action_ctx_t &c) { c.actor->reaction_time = 2; },
     [](action_ctx_t &c) {
         // Started at 2, the count is only lowered here, and nothing is spawned until it runs out.
         EXPECT_EQ(c.actor->reaction_time, 1);
         EXPECT_EQ(CountType(MT_SPAWNFIRE), 0);
     }},
    {"A_BrainScream", A_BrainScream, MT_BOSSBRAIN, 300, nullptr, Spawned<MT_ROCKET, 65>},
    {"A_BrainExplode", A_BrainExplode, MT_BOSSBRAIN, 300, nullptr,
     [](action_ctx_t &) {
         const mobj_t *rocket = FindType(MT_ROCKET);
         ASSERT_NE(rocket, nullptr);
         EXPECT_TRUE(rocket->flags & MF_TRANSLUCENT);
         EXPECT_EQ(StateOf(rocket), S_BRAINEXPLODE1);
     }},
    {"A_BrainPain", A_BrainPain, MT_BOSSBRAIN, 300, nullptr, Sounds<sfx_bospn, false>},
    {"A_BrainDie", A_BrainDie, MT_BOSSBRAIN, 300, nullptr,
     [](action_ctx_t &) { EXPECT_EQ(gameaction, ga_completed); }},
    {"A_VileChase", A_VileChase, MT_VILE, 600, Chasing, Moved},
    {"A_VileStart", A_VileStart, MT_VILE, 300, nullptr, Sounds<sfx_vilatk>},
    {"A_VileTarget", A_VileTarget, MT_VILE, 300, nullptr,
     [](action_ctx_t &c) {
         mobj_t *fire = FindType(MT_FIRE);
         ASSERT_NE(fire, nullptr);
         EXPECT_EQ(c.actor->tracer_target, fire);
         EXPECT_EQ(fire->tracer_target, c.player);
         // From here on the fire takes the place of the actor, as FireBeforeThePlayer expects.
         c.actor = fire;
         FireBeforeThePlayer(c);
     }},
    {"A_VileAttack", A_VileAttack, MT_VILE, 300, nullptr,
     [](action_ctx_t &c) {
         Hurt(c);
         EXPECT_EQ(c.player->mom_z, 1000 * U / 100);  // the player's mass is 100
     }},
    {"A_StartFire", A_StartFire, MT_FIRE, 300, FireTracksThePlayer, FireBeforeThePlayer},
    {"A_Fire", A_Fire, MT_FIRE, 300, FireTracksThePlayer, FireBeforeThePlayer},
    {"A_FireCrackle", A_FireCrackle, MT_FIRE, 300, FireTracksThePlayer, FireBeforeThePlayer},
    {"A_Stop", A_Stop, MT_POSSESSED, 300,
     [](action_ctx_t &c) { c.actor->mom_x = c.actor->mom_y = c.actor->mom_z = 5 * U; },
     [](action_ctx_t &c) {
         EXPECT_EQ(c.actor->mom_x, 0);
         EXPECT_EQ(c.actor->mom_y, 0);
         EXPECT_EQ(c.actor->mom_z, 0);
     }},
    {"A_Die", A_Die, MT_POSSESSED, 300, nullptr,
     [](action_ctx_t &c) { EXPECT_TRUE(c.actor->flags & MF_CORPSE); }},
    {"A_Detonate", A_Detonate, MT_ROCKET, 10, nullptr, Hurt},
    {"A_Mushroom", A_Mushroom, MT_FATSHOT, 600, nullptr,
     Spawned<MT_FATSHOT, 10>},  // itself and 3 x 3 fireballs for damage 8
    {"A_BetaSkullAttack", A_BetaSkullAttack, MT_SKULL, 40, nullptr, Hurt},
};

class Actions : public Enemy, public ::testing::WithParamInterface<action_case_t>
{
};

TEST_P(Actions, RunAndDoTheirPart)
{
    const action_case_t &c = GetParam();
    // A channel table of the test's own: the sounds started can be read.
    struct channel_table_t
    {
        channel_t table[8] = {};
        // The old pointer and count are stored by the member initialisers, which run before the
        // constructor body replaces them. The destructor puts them back even when a check ends the
        // test early.
        channel_t *saved = channels;
        int saved_count = snd_channels;
        channel_table_t()
        {
            channels = table;
            snd_channels = 8;
        }
        ~channel_table_t()
        {
            channels = saved;
            snd_channels = saved_count;
        }
    } sounds;
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    action_ctx_t ctx{};
    ctx.player = AddPlayer(0, ACTOR_X + c.distance * U, ACTOR_Y);
    // Facing away from the player, so that any turn toward him can be seen.
    ctx.actor = Spawn(c.type, ACTOR_X, ACTOR_Y, ANG180);
    ctx.actor->target = ctx.player;
    if (c.setup != nullptr)
    {
        c.setup(ctx);
    }
    // Taken after the spawns and the setup, so only draws of the routine itself are counted.
    ctx.draws_before = p_rndindex;
    c.routine(ctx.actor, nullptr, nullptr);
    c.check(ctx);
}

INSTANTIATE_TEST_SUITE_P(Routines, Actions, ::testing::ValuesIn(action_cases));

TEST(ActionTable, EveryMonsterActionOfTheStateTableIsCovered)
{
    // These belong to the player's weapons and not to monsters, so they are left out of the
    // coverage.
    const actionf_t weapon_actions[] = {
        A_Light0, A_WeaponReady, A_Lower, A_Raise, A_Punch, A_ReFire, A_FirePistol, A_Light1,
        A_FireShotgun, A_Light2, A_FireShotgun2, A_CheckReload, A_OpenShotgun2, A_LoadShotgun2,
        A_CloseShotgun2, A_FireCGun, A_GunFlash, A_FireMissile, A_Saw, A_FirePlasma, A_BFGsound,
        A_FireBFG, A_BFGSpray, A_FireOldBFG,
    };
    std::vector<actionf_t> named;
    for (int32_t s = 1; s < NUMDEFINEDSTATES; ++s)
    {
        const actionf_t a = states[s].action;
        // Many states share an action, so each one is noted only once.
        if (a == nullptr || std::find(named.begin(), named.end(), a) != named.end() ||
            std::find(std::begin(weapon_actions), std::end(weapon_actions), a) !=
                std::end(weapon_actions))
        {
            continue;
        }
        named.push_back(a);
    }
    // A fixed number, so that an action that vanishes from the table is noticed too and not only
    // one that is added. It has to change together with the state table.
    EXPECT_EQ(named.size(), 56u);
    for (actionf_t a : named)
    {
        const bool covered = std::any_of(std::begin(action_cases), std::end(action_cases),
                                         [a](const action_case_t &c) { return c.routine == a; });
        EXPECT_TRUE(covered) << "a state names an action without a case";
    }
}

TEST_F(Enemy, TracerSteersOnlyEveryFourthTicOfTheDemo)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *missile = Spawn(MT_TRACER, 512 * U, 1024 * U, ANG90);
    missile->tracer_target = pl;
    demostarttic = 7;
    // Counted from the start at tic 7 the loop covers 1, 2 and 3, and tic 11 is the fourth. Tic 8
    // is a multiple of four by itself, so steering there would show that the start was not
    // subtracted.
    for (gametic = 8; gametic < 11; ++gametic)
    {
        A_Tracer(missile, nullptr, nullptr);
    }
    EXPECT_EQ(missile->angle, ANG90);
    EXPECT_EQ(CountType(MT_SMOKE), 0);
    gametic = 11;
    A_Tracer(missile, nullptr, nullptr);
    EXPECT_NE(missile->angle, ANG90);
    EXPECT_EQ(CountType(MT_SMOKE), 1);
}

TEST_F(Enemy, PainElementalStopsSpittingAt20Souls)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    for (int i = 0; i < 19; ++i)
    {
        Spawn(MT_SKULL, (100 + 40 * i) * U, 300 * U);
    }
    mobj_t *pain = Spawn(MT_PAIN, 512 * U, 1024 * U);
    pain->target = pl;
    // With 19 souls a 20th is spat; from then on neither the attack nor the
    // death releases any.
    A_PainAttack(pain, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_SKULL), 20);
    A_PainAttack(pain, nullptr, nullptr);
    // Below the limit this death would release three souls; at 20 it must add none.
    A_PainDie(pain, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_SKULL), 20);
}

TEST_F(Enemy, SkullSpatIntoAWallDiesAtOnce)
{
    World w(16, 16);
    Room(w, 2048);
    w.Line(590, 900, 590, 1100, 0);  // across the spot where the skull appears
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *pain = Spawn(MT_PAIN, 512 * U, 1024 * U);
    pain->target = pl;
    A_PainAttack(pain, nullptr, nullptr);
    const mobj_t *skull = FindType(MT_SKULL);
    ASSERT_NE(skull, nullptr);
    // The soul is killed, not taken away, so it can still be found in the list. It never starts
    // its charge.
    EXPECT_LE(skull->health, 0);
    EXPECT_FALSE(skull->flags & MF_SKULLFLY);
}

// ---- Boss deaths ----

enum boss_effect_t
{
    // The outcomes that Observed can tell apart. The case table states which of them is expected.
    NOTHING,
    EXIT,
    LOWER_666,
    RAISE_667,
    OPEN_666,
};

struct boss_case_t
{
    const char *name;
    gamemode_t mode;
    gameversion_t version;
    int32_t episode, map, type;
    bool kovas_loaded;
    boss_effect_t effect;
};

void PrintTo(const boss_case_t &c, std::ostream *os)
{
    *os << CaseName(c);
}

class BossDeath : public Enemy, public ::testing::WithParamInterface<boss_case_t>
{
  protected:
    // A room with two neighbours tagged 666 and 667.
    void Build(World &w)
    {
        // Observed looks at sectors 1 and 2 by number, so the order of these three calls must
        // stay. The floor of the sector tagged 666 starts at 64, above the room, which leaves it
        // room to come down.
        const int room = w.Sector(0, 256);
        const int t666 = w.Sector(64, 256);
        const int t667 = w.Sector(0, 256);
        w.Line(0, 0, 1024, 0, room);
        w.Line(1024, 0, 1024, 1024, room, t666);
        w.Line(1024, 1024, 0, 1024, room, t667);
        w.Line(0, 1024, 0, 0, room);
        w.Install();
        w.sector(t666)->tag = 666;
        w.sector(t667)->tag = 667;
    }

    static boss_effect_t Observed(World &w)
    {
        if (gameaction == ga_completed)
        {
            return EXIT;
        }
        // The kind of thinker tells a door from a floor, and the sector tells which tag was used.
        // The direction of the floor's movement is not looked at.
        const thinker_t *m666 = w.sector(1)->special_data;
        const thinker_t *m667 = w.sector(2)->special_data;
        if (m666 != nullptr && m666->think_fn == T_MoveFloor)
        {
            return LOWER_666;
        }
        if (m666 != nullptr && m666->think_fn == T_VerticalDoor)
        {
            return OPEN_666;
        }
        if (m667 != nullptr && m667->think_fn == T_MoveFloor)
        {
            return RAISE_667;
        }
        return NOTHING;
    }
};

TEST_P(BossDeath, OpensTheMapsDoorsOrEndsTheLevel)
{
    const boss_case_t &c = GetParam();
    World w(8, 8);
    Build(w);
    gamemode = c.mode;
    gameversion = c.version;
    gameepisode = c.episode;
    gamemap = c.map;
    kovas = c.kovas_loaded;
    AddPlayer(0, 100 * U, 100 * U);
    // The only boss of its type on the level and dead, so nothing but the map rules decides what
    // happens.
    mobj_t *boss = Spawn(c.type, 500 * U, 500 * U);
    boss->health = 0;

    A_BossDeath(boss, nullptr, nullptr);
    EXPECT_EQ(Observed(w), c.effect) << c.name;
    // Ending the level must lead to the ordinary next map in every case.
    EXPECT_EQ(secretexit, 0);
}

constexpr gamemode_t RETAIL = mode_retail;
constexpr gamemode_t COMMERCIAL = mode_commercial;
constexpr gameversion_t V19 = version_zarn_1_9;
constexpr gameversion_t VLATE = version_sovrane;

// In the commercial game only map 7 reacts, and each of its two monster types moves a sector of
// its own. Elsewhere the version counts: on E2M8 a dying spider ends the level under 1.9, while
// the late version wants the cyberdemon there, and E4M6 reacts only in the late one. On E5M8 a
// loaded add-on changes the exit into no effect.
INSTANTIATE_TEST_SUITE_P(
    Maps, BossDeath,
    ::testing::Values(
        boss_case_t{"map 7 mancubus", COMMERCIAL, V19, 1, 7, MT_FATSO, false, LOWER_666},
        boss_case_t{"map 7 arachnotron", COMMERCIAL, V19, 1, 7, MT_BABY, false, RAISE_667},
        boss_case_t{"map 7 cyberdemon", COMMERCIAL, V19, 1, 7, MT_CYBORG, false, NOTHING},
        boss_case_t{"map 8 mancubus", COMMERCIAL, V19, 1, 8, MT_FATSO, false, NOTHING},
        boss_case_t{"E1M8 baron", RETAIL, V19, 1, 8, MT_BRUISER, false, LOWER_666},
        boss_case_t{"E2M8 baron, old", RETAIL, V19, 2, 8, MT_BRUISER, false, NOTHING},
        boss_case_t{"E2M8 spider, old", RETAIL, V19, 2, 8, MT_SPIDER, false, EXIT},
        boss_case_t{"E2M8 spider, late", RETAIL, VLATE, 2, 8, MT_SPIDER, false, NOTHING},
        boss_case_t{"E2M8 cyberdemon, late", RETAIL, VLATE, 2, 8, MT_CYBORG, false, EXIT},
        boss_case_t{"E3M8 spider, late", RETAIL, VLATE, 3, 8, MT_SPIDER, false, EXIT},
        boss_case_t{"E4M6 cyberdemon, late", RETAIL, VLATE, 4, 6, MT_CYBORG, false, OPEN_666},
        boss_case_t{"E4M6 cyberdemon, old", RETAIL, V19, 4, 6, MT_CYBORG, false, NOTHING},
        boss_case_t{"E4M8 spider, late", RETAIL, VLATE, 4, 8, MT_SPIDER, false, LOWER_666},
        boss_case_t{"E5M8 without the add-on", RETAIL, VLATE, 5, 8, MT_BRUISER, false, EXIT},
        boss_case_t{"E5M8 with the add-on", RETAIL, VLATE, 5, 8, MT_BRUISER, true, NOTHING}));

TEST_F(Enemy, OnlyTheLastBossOfItsKindAndOnlyWithAPlayerAlive)
{
    World w(8, 8);
    const int room = w.Sector(0, 256);
    const int tagged = w.Sector(0, 256);
    w.Line(0, 0, 1024, 0, room);
    w.Line(1024, 0, 1024, 1024, room, tagged);
    w.Line(1024, 1024, 0, 1024, room);
    w.Line(0, 1024, 0, 0, room);
    w.Install();
    w.sector(tagged)->tag = 666;
    gameversion = version_sovrane;
    gameepisode = 4;
    gamemap = 6;
    AddPlayer(0, 100 * U, 100 * U);
    mobj_t *first = Spawn(MT_CYBORG, 300 * U, 500 * U);
    mobj_t *second = Spawn(MT_CYBORG, 600 * U, 500 * U);

    first->health = 0;
    // The second cyberdemon still has health, so the first death changes nothing.
    A_BossDeath(first, nullptr, nullptr);
    EXPECT_EQ(w.sector(tagged)->special_data, nullptr);

    second->health = 0;
    players[0].health = 0;
    A_BossDeath(second, nullptr, nullptr);
    EXPECT_EQ(w.sector(tagged)->special_data, nullptr);

    players[0].health = 1;
    // The same dead boss is used again. The two calls without effect must leave nothing behind
    // that blocks this one.
    A_BossDeath(second, nullptr, nullptr);
    ASSERT_NE(w.sector(tagged)->special_data, nullptr);
    EXPECT_EQ(w.sector(tagged)->special_data->think_fn, T_VerticalDoor);
}

TEST_F(Enemy, LastHangingFigureOpensTheDoors)
{
    World w(8, 8);
    const int room = w.Sector(0, 256);
    const int door = w.Sector(0, 0);
    w.Line(0, 0, 1024, 0, room);
    w.Line(1024, 0, 1024, 1024, room, door);
    w.Line(1024, 1024, 0, 1024, room);
    w.Line(0, 1024, 0, 0, room);
    w.Install();
    w.sector(door)->tag = 666;
    mobj_t *a = Spawn(MT_VUSK, 300 * U, 500 * U);
    mobj_t *b = Spawn(MT_VUSK, 600 * U, 500 * U);

    a->health = 0;
    // Figure b still hangs, so the door has to stay shut. No player was added to this level, and
    // in contrast to A_BossDeath none is needed.
    A_VuskDie(a, nullptr, nullptr);
    EXPECT_EQ(w.sector(door)->special_data, nullptr);
    b->health = 0;
    A_VuskDie(b, nullptr, nullptr);
    ASSERT_NE(w.sector(door)->special_data, nullptr);
    EXPECT_EQ(w.sector(door)->special_data->think_fn, T_VerticalDoor);
}

// ---- The brain ----

TEST_F(Enemy, BrainSpitsEverySecondTimeOnTheEasySkills)
{
    // Skills 0 and 1 skip every other call and the rest spit each time. Four is an even number of
    // calls, so the easy skills give 2 cubes whichever half of the cycle the first call falls on.
    for (const int32_t skill : {0, 1, 2, 4})
    {
        World w(16, 16);
        Room(w, 2048);
        w.Install();
        gameskill = skill;
        mobj_t *spitter = Spawn(MT_BOSSSPIT, 200 * U, 1024 * U);
        Spawn(MT_BOSSTARGET, 1500 * U, 1500 * U);
        for (int i = 0; i < 4; ++i)
        {
            A_BrainSpit(spitter, nullptr, nullptr);
        }
        EXPECT_EQ(CountType(MT_SPAWNSHOT), skill <= 1 ? 2 : 4) << "skill " << skill;
        // The targets belong to the World of this pass and must be forgotten before the next one
        // is built.
        P_ClearBrainTargets();
    }
}

TEST_F(Enemy, BrainSpitsAtEveryTargetInTurn)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *spitter = Spawn(MT_BOSSSPIT, 100 * U, 100 * U);
    std::vector<mobj_t *> targets;
    for (int i = 0; i < 40; ++i)  // more than the list's first size
    {
        targets.push_back(Spawn(MT_BOSSTARGET, (300 + 40 * i) * U, 1800 * U));
    }
    A_BrainAwake(spitter, nullptr, nullptr);
    // One call more than there are targets, so the last cube has to start again at the first
    // target.
    for (int i = 0; i < 41; ++i)
    {
        A_BrainSpit(spitter, nullptr, nullptr);
    }
    std::vector<mobj_t *> aimed;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        const auto *mo = reinterpret_cast<mobj_t *>(t);
        if (t->think_fn == P_MobjThinker && mo->type == MT_SPAWNSHOT)
        {
            aimed.push_back(mo->target);
        }
    }
    ASSERT_GE(aimed.size(), 41u);
    for (size_t i = 0; i < 41; ++i)
    {
        // New objects join the end of the thinker list, so the cubes appear in the order they were
        // spat. Cube 40 must aim at target 0.
        EXPECT_EQ(aimed[i], targets[i % 40]) << "cube " << i;
    }
}

TEST_F(Enemy, BrainForgetsTheTargetsOfAnEarlierLevel)
{
    {
        World w(16, 16);
        Room(w, 2048);
        w.Install();
        mobj_t *brain = Spawn(MT_BOSSBRAIN, 100 * U, 100 * U);
        Spawn(MT_BOSSTARGET, 1500 * U, 1500 * U);
        A_BrainAwake(brain, nullptr, nullptr);
    }
    // The first World is gone at this point and with it the object in the list. Spitting without
    // this call would aim at memory that no longer holds a level.
    P_ClearBrainTargets();  // what the level start does

    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *spitter = Spawn(MT_BOSSSPIT, 100 * U, 100 * U);
    A_BrainSpit(spitter, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_SPAWNSHOT), 0);  // this level has no targets
}

TEST_F(Enemy, CubeWithoutYMomentumIsTimedAlongX)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    // So slow that the sine of its nearly eastward angle leaves no y
    // momentum.
    mobjinfo[MT_SPAWNSHOT].speed = 1000;
    mobj_t *spitter = Spawn(MT_BOSSSPIT, 500 * U, 1024 * U);
    Spawn(MT_BOSSTARGET, 1500 * U, 1024 * U);
    A_BrainSpit(spitter, nullptr, nullptr);
    const mobj_t *cube = FindType(MT_SPAWNSHOT);
    ASSERT_NE(cube, nullptr);
    ASSERT_EQ(cube->mom_y, 0);
    ASSERT_GT(cube->mom_x, 0);
    // The tics to fly 1000 units east, in runs of the cube's state.
    EXPECT_EQ(cube->reaction_time, (1000 * U / cube->mom_x) / cube->state->tics);
    EXPECT_GT(cube->reaction_time, 0);

    mobjinfo[MT_SPAWNSHOT].speed = 0;  // no momentum at all
    // With neither momentum there is nothing to divide the distance by, and the cube must still
    // appear.
    A_BrainSpit(spitter, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_SPAWNSHOT), 2);
}

TEST_F(Enemy, CubeOfAPatchedZeroTicStateStillGetsAFlightTime)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    const int32_t cube_state = mobjinfo[MT_SPAWNSHOT].spawn_state;
    // The cube's state lies outside the rows that the fixture saves. It is put back right after
    // the call and before the first check, so a failed assertion cannot leave it changed for later
    // tests.
    const state_t saved = states[cube_state];
    // The flight time is divided by the length of this state, so a length of 0 needs a substitute.
    states[cube_state].tics = 0;
    mobj_t *spitter = Spawn(MT_BOSSSPIT, 500 * U, 500 * U);
    Spawn(MT_BOSSTARGET, 1500 * U, 1500 * U);
    A_BrainSpit(spitter, nullptr, nullptr);
    states[cube_state] = saved;
    const mobj_t *cube = FindType(MT_SPAWNSHOT);
    ASSERT_NE(cube, nullptr);
    EXPECT_GT(cube->reaction_time, 0);
}

// ---- The arch-vile ----

// An imp corpse lying still where the arch-vile steps next.
mobj_t *ImpCorpse(fixed_t x, fixed_t y)
{
    mobj_t *corpse = P_SpawnMobj(x, y, ONFLOORZ, MT_TROOP);
    int32_t s = mobjinfo[MT_TROOP].death_state;
    // Follows the death sequence to its last frame, the one with -1 tics that lasts for good. Only
    // a corpse that has come to rest there can be raised.
    while (states[s].tics != -1)
    {
        s = states[s].next_state;
    }
    // Set directly, so the actions of the death states do not run and no random draw is used.
    corpse->state = &states[s];
    corpse->tics = -1;
    corpse->flags = (corpse->flags | MF_CORPSE | MF_DROPOFF) & ~(MF_SOLID | MF_SHOOTABLE);
    // Death leaves a body a quarter of its height. The raised imp must get the full height of its
    // type back.
    corpse->height >>= 2;
    corpse->health = -10;
    return corpse;
}

TEST_F(Enemy, ArchVileRaisesACorpseAtItsNextStep)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 1500 * U, 1024 * U);
    mobj_t *vile = Spawn(MT_VILE, 512 * U, 1024 * U);
    vile->target = pl;
    // The search looks at the place of the next step, so the vile needs a real direction. The
    // corpse lies 48 units ahead of it.
    vile->movedir = DI_EAST;
    mobj_t *corpse = ImpCorpse(560 * U, 1024 * U);
    // A target that the raised imp must lose, otherwise the check for null would prove nothing.
    corpse->target = vile;

    A_VileChase(vile, nullptr, nullptr);
    EXPECT_EQ(StateOf(vile), S_VILE_HEAL1);
    // To face the corpse the routine makes it the target for a moment, and afterwards the player
    // must be back.
    EXPECT_EQ(vile->target, pl);
    EXPECT_EQ(vile->angle, 0u);  // faced the corpse
    EXPECT_EQ(StateOf(corpse), mobjinfo[MT_TROOP].raise_state);
    EXPECT_EQ(corpse->health, mobjinfo[MT_TROOP].spawn_health);
    EXPECT_EQ(corpse->flags, mobjinfo[MT_TROOP].flags);
    EXPECT_EQ(corpse->height, mobjinfo[MT_TROOP].height);
    EXPECT_EQ(corpse->target, nullptr);
    EXPECT_EQ(totalkilled, -1);
}

TEST_F(Enemy, ArchVileRaisesACrushedCorpseAsAGhost)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *vile = Spawn(MT_VILE, 512 * U, 1024 * U);
    vile->target = AddPlayer(0, 1500 * U, 1024 * U);
    vile->movedir = DI_EAST;
    mobj_t *corpse = ImpCorpse(560 * U, 1024 * U);
    // What crushing leaves of a body: no width and no height. Raised like this the imp can be
    // passed through, which the game marks by drawing it translucent and by a message.
    corpse->radius = 0;
    corpse->height = 0;

    testing::internal::CaptureStderr();
    A_VileChase(vile, nullptr, nullptr);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(corpse->flags & MF_TRANSLUCENT);
    EXPECT_NE(err.find("A_VileChase: Resurrected ghost monster (11) at (560/1024)!\n"),
              std::string::npos)
        << err;
}

TEST_F(Enemy, ArchVileFireStaysWhereItWasSpawnedWhileTheVileIsBlind)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    w.Blind(0, 0);
    mobj_t *pl = AddPlayer(0, 900 * U, 300 * U);
    mobj_t *vile = Spawn(MT_VILE, 512 * U, 1024 * U);
    vile->target = pl;
    // The fire is spawned and then moved in front of the target, but only if the vile sees it. The
    // player's x and y differ here, so the place where it first appeared can be recognised.
    A_VileTarget(vile, nullptr, nullptr);
    const mobj_t *fire = FindType(MT_FIRE);
    ASSERT_NE(fire, nullptr);
    EXPECT_EQ(fire->x, 900 * U);
    EXPECT_EQ(fire->y, 900 * U);  // the target's x serves as y too
}

TEST_F(Enemy, ArchVileBlastLeavesATargetOfPatchedMassZeroOnTheGround)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobjinfo[MT_PLAYER].mass = 0;
    mobj_t *pl = AddPlayer(0, 800 * U, 1024 * U);
    mobj_t *vile = Spawn(MT_VILE, 512 * U, 1024 * U);
    vile->target = pl;
    A_VileAttack(vile, nullptr, nullptr);
    // The upward push is divided by the mass. For a mass of 0 there is no push at all, while the
    // damage is still dealt.
    EXPECT_EQ(pl->mom_z, 0);
    EXPECT_LT(players[0].health, 100);
}

// ---- Extended actions and their spare values ----

class Extended : public Enemy
{
  protected:
    // An actor of the test type in state ST_EXT with the given spares.
    mobj_t *Actor(int32_t spare1, int32_t spare2, fixed_t x = 512 * U, fixed_t y = 1024 * U)
    {
        // The state row is shared, so a new call also changes the spares of actors made earlier.
        // The state itself has no action; each test calls its routine by hand.
        states[ST_EXT].spare1 = spare1;
        states[ST_EXT].spare2 = spare2;
        mobj_t *mo = Spawn(TEST_TYPE, x, y);
        P_SetMobjState(mo, ST_EXT);
        return mo;
    }
};

TEST_F(Extended, TurnAndFaceTakeDegrees)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *mo = Actor(90, 0);
    mo->angle = 0x12345678;
    // Four quarter turns have to add up to a full circle without any rounding error, even from an
    // uneven start angle.
    for (int i = 0; i < 4; ++i)
    {
        A_Turn(mo, nullptr, nullptr);
    }
    EXPECT_EQ(mo->angle, 0x12345678u);
    A_Turn(mo, nullptr, nullptr);
    EXPECT_EQ(mo->angle, 0x12345678u + ANG90);

    states[ST_EXT].spare1 = 360;
    A_Turn(mo, nullptr, nullptr);
    EXPECT_EQ(mo->angle, 0x12345678u + ANG90);

    states[ST_EXT].spare1 = 90;
    A_Face(mo, nullptr, nullptr);
    EXPECT_EQ(mo->angle, ANG90);
    states[ST_EXT].spare1 = -90;  // not the mirror of 90
    A_Face(mo, nullptr, nullptr);
    // The negative number wraps to 64 bits before the division by 360: (2^64 - 90 x 2^32) / 360
    // has the low 32 bits 0x760B60B6. The mirror of 90 degrees would be 0xC0000000.
    EXPECT_EQ(mo->angle, 0x760B60B6u);
}

TEST_F(Extended, SpawnTakesTypePlusOneAndAHeight)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *mo = Actor(0, 0);
    // A spare of 0 means no type, which is why the type number is stored with 1 added.
    A_Spawn(mo, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_TROOP), 0);

    mo = Actor(MT_TROOP + 1, 16);
    A_Spawn(mo, nullptr, nullptr);
    const mobj_t *imp = FindType(MT_TROOP);
    ASSERT_NE(imp, nullptr);
    EXPECT_EQ(imp->z, mo->z + 16 * U);

    mo = Actor(MT_PLAYER + 1, 0);
    A_Spawn(mo, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_PLAYER), 1);

    // Numbers that name no type row spawn nothing.
    const int before = CountType(TEST_TYPE);
    // One row past the end, a negative number, and the smallest integer, from which 1 cannot be
    // subtracted without overflow.
    for (const int32_t code : {NUMMOBJTYPES + 1, -1, INT32_MIN})
    {
        mo = Actor(code, 0);
        A_Spawn(mo, nullptr, nullptr);
    }
    EXPECT_EQ(CountType(TEST_TYPE), before + 3);  // only the three actors
}

TEST_F(Extended, ScratchDamagesBySpare1InReachOnly)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobj_t *pl = AddPlayer(0, 550 * U, 1024 * U);
    mobj_t *mo = Actor(7, sfx_claw);
    mo->target = pl;
    A_Scratch(mo, nullptr, nullptr);
    // The damage is exactly spare1, with no random part: 100 less 7.
    EXPECT_EQ(players[0].health, 93);

    // The body is linked into the map by its position. It must be unlinked while the old x still
    // holds and linked again once the new one is set.
    P_UnsetThingPosition(pl);
    pl->x = 900 * U;
    P_SetThingPosition(pl);
    A_Scratch(mo, nullptr, nullptr);
    EXPECT_EQ(players[0].health, 93);
}

TEST_F(Extended, RandomJumpBranchesOnASimulationDraw)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    states[ST_MELEE].tics = 10;

    mobj_t *mo = Actor(ST_MELEE, 256);
    int index = p_rndindex;
    const int mk_index = mk_rndindex;
    A_RandomJump(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_MELEE);  // every draw is below 256
    EXPECT_EQ(p_rndindex, index + 1);
    // The second generator must stay where it is. The choice changes the game, so it has to come
    // from the index that keeps demos in step.
    EXPECT_EQ(mk_rndindex, mk_index);

    mo = Actor(ST_MELEE, 0);
    index = p_rndindex;
    A_RandomJump(mo, nullptr, nullptr);
    EXPECT_EQ(StateOf(mo), ST_EXT);  // none is below 0
    // The draw is made even when the chance is 0, so the spare value never changes how many draws
    // are used.
    EXPECT_EQ(p_rndindex, index + 1);
}

TEST_F(Extended, LineEffectRunsASpecialOnACopyOfTheFirstLine)
{
    World w(16, 16);
    const int room = w.Sector(0, 256);
    const int door = w.Sector(0, 0);
    const int tagged = w.Sector(0, 0);
    // The special runs on a copy of the first line, so the line with the door behind it has to be
    // added before the others.
    w.Line(1024, 0, 1024, 1024, room, door);  // line 0
    w.Line(0, 0, 1024, 0, room);
    w.Line(1024, 1024, 0, 1024, room, tagged);
    w.Line(0, 1024, 0, 0, room);
    w.Install();
    w.sector(tagged)->tag = 5;

    // Nothing without a special.
    mobj_t *mo = Actor(0, 0);
    A_LineEffect(mo, nullptr, nullptr);
    EXPECT_EQ(w.sector(door)->special_data, nullptr);

    // A manual door acts on the door behind line 0.
    mo = Actor(1, 0);
    A_LineEffect(mo, nullptr, nullptr);
    ASSERT_NE(w.sector(door)->special_data, nullptr);
    EXPECT_EQ(w.sector(door)->special_data->think_fn, T_VerticalDoor);
    EXPECT_EQ(mo->player, nullptr);      // given back
    EXPECT_EQ(w.line(0)->special, 0);    // line 0 itself untouched
    EXPECT_EQ(states[ST_EXT].spare1, 1); // and so is the state

    // A switched door takes spare2 as its tag.
    mo = Actor(63, 5);
    A_LineEffect(mo, nullptr, nullptr);
    ASSERT_NE(w.sector(tagged)->special_data, nullptr);
    EXPECT_EQ(w.sector(tagged)->special_data->think_fn, T_VerticalDoor);
}

TEST_F(Extended, LineEffectSwitchResetsLongAfterTheActionReturned)
{
    World w(16, 16);
    const int room = w.Sector(0, 256);
    const int tagged = w.Sector(0, 0);
    w.Line(0, 0, 1024, 0, room);  // line 0: its front side shows the switch
    w.Line(1024, 1024, 0, 1024, room, tagged);
    w.Install();
    w.sector(tagged)->tag = 7;
    sides[w.line(0)->side_num[0]].mid_texture = 5;
    // A list of texture pairs closed by -1, while numswitches counts pairs and not entries.
    // Texture 5 changes to 6 when the switch is used, and back.
    int32_t pairs[] = {5, 6, -1};
    int32_t *const saved_list = switchlist;
    const int32_t saved_count = numswitches;
    switchlist = pairs;
    numswitches = 1;

    mobj_t *mo = Actor(63, 7);  // a repeatable switched door
    A_LineEffect(mo, nullptr, nullptr);
    // The checks from here on do not end the test when they fail, so the switch list is restored
    // in any case. It must be, because pairs is a local array.
    EXPECT_NE(w.sector(tagged)->special_data, nullptr);
    EXPECT_EQ(sides[w.line(0)->side_num[0]].mid_texture, 6);

    // The reset runs on the line record the switch kept.
    for (int tic = 0; tic < BUTTONTIME; ++tic)
    {
        P_AnimateSurfaces();
    }
    EXPECT_EQ(sides[w.line(0)->side_num[0]].mid_texture, 5);
    switchlist = saved_list;
    numswitches = saved_count;
}

TEST_F(Extended, LineEffectOnALevelWithoutLinesDoesNothing)
{
    World w(16, 16);
    w.Sector(0, 256);
    w.Install();
    ASSERT_EQ(numlines, 0);
    mobj_t *mo = Actor(1, 0);
    // There is no first line to copy, so the action has to return before it touches the line
    // table.
    A_LineEffect(mo, nullptr, nullptr);
    EXPECT_EQ(mo->player, nullptr);
}

TEST_F(Extended, MushroomFiresASquareOfBallsScaledBySpare2)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();

    mobjinfo[TEST_TYPE].flags = 0;   // a missile-like thing: its blast spares it
    // The damage sets the size of the square: the balls go from minus to plus the damage in steps
    // of 8. A damage of 8 gives 3 x 3 balls, and 0 gives one.
    mobjinfo[TEST_TYPE].damage = 0;  // one ball, aimed at the actor's own place
    mobj_t *mo = Actor(0, 0);
    A_Mushroom(mo, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_FATSHOT), 1);
    mobj_t *half = FindType(MT_FATSHOT);
    ASSERT_NE(half, nullptr);
    // The balls fall, so a mushroom rises and comes down, in contrast to the straight flight of an
    // ordinary fireball.
    EXPECT_FALSE(half->flags & MF_NOGRAVITY);
    const fixed_t speed = FixedMul(mobjinfo[MT_FATSHOT].speed, finecosine[0]);
    EXPECT_EQ(half->mom_x, FixedMul(speed, U / 2));  // spare2 0: half speed
    // Taken away so that the search after the second mushroom cannot find the first ball.
    P_RemoveMobj(half);

    mo = Actor(0, U);  // spare2 1.0: full speed
    A_Mushroom(mo, nullptr, nullptr);
    const mobj_t *full = FindType(MT_FATSHOT);
    ASSERT_NE(full, nullptr);
    EXPECT_EQ(full->mom_x, speed);
}

TEST_F(Extended, MushroomOfAHugePatchedDamageIsCapped)
{
    World w(16, 16);
    Room(w, 2048);
    w.Install();
    mobjinfo[TEST_TYPE].flags = 0;
    // Without the cap the rows would run from -1000000 to 1000000 in steps of 8, which makes
    // 250001 balls a side. The cap leaves 64 a side, 4096 in all.
    mobjinfo[TEST_TYPE].damage = 1000000;
    mobj_t *mo = Actor(0, 0);
    A_Mushroom(mo, nullptr, nullptr);
    EXPECT_EQ(CountType(MT_FATSHOT), 64 * 64);
}

// ---- Determinism ----

TEST_F(Enemy, MonstersChasingTakeTheSameCourseEveryRun)
{
    auto run = []() {
        World w(16, 16);
        Room(w, 2048);
        // A wall between the monsters and the player, so that they also have to choose ways around
        // it, which uses random draws.
        w.Line(900, 600, 900, 1400, 0);
        w.Install();
        // Both runs must begin at the same random index; the second would otherwise go on where
        // the first one ended.
        M_ClearRandom();
        AddPlayer(0, 1600 * U, 1024 * U);
        P_NoiseAlert(players[0].mobj, players[0].mobj);
        const int32_t types[] = {MT_POSSESSED, MT_SHOTGUY, MT_TROOP, MT_SERGEANT, MT_UNDEAD,
                                 MT_HEAD, MT_VILE, MT_FATSO};
        int i = 0;
        for (const int32_t type : types)
        {
            // Two rows of four, 60 units apart within a row. The rows are at y 400 and 700, so the
            // eight types start at different places.
            Spawn(type, (200 + 60 * (i % 4)) * U, (400 + 300 * (i / 4)) * U);
            ++i;
        }
        std::vector<uint64_t> sums;
        for (int tic = 0; tic < 300; ++tic)
        {
            P_RunThinkers();
            // One sum per tic, so that two runs which drift apart and end up alike still differ,
            // and the first unequal entry shows when it began.
            sums.push_back(WorldChecksum());
        }
        return sums;
    };
    // The first run is complete before the second starts, since both use the same global level and
    // player.
    const std::vector<uint64_t> first = run();
    EXPECT_EQ(run(), first);
}

}  // namespace
