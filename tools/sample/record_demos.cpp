// Records the sample IWAD's title-loop demos with the engine itself: the
// whole program runs headless on the sample data with "-record", and a
// small pilot steers the player through a script of goals (walk to a
// point, open a door, ride a lift, press the exit switch) while it fights
// whatever it sees. The pilot reads the world between tics and writes the
// player's command, so what is recorded is plain tic commands that any
// later playback reproduces. A second mode turns the recordings into the
// source file the sample tool builds the DEMO lumps from, with the state
// each demo must end in, which the tests check on every build.
//
// Usage:
//   record-sample-demos IWAD N OUTPUT     records demo N (1..3) into
//                                         OUTPUT.lmp and its end state into
//                                         OUTPUT.txt
//   record-sample-demos --assemble SOURCE.cpp OUTPUT1 OUTPUT2 OUTPUT3
//
// "make sample-demos" runs both and rewrites
// tools/sample/sample_demo_data.cpp; do it after changing the sample maps
// or a rule of the game that the demos cross.

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "d_ticcmd.h"
#include "d_zarnloop.h"
#include "demo_recorder.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "m_argv.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_geom.h"
#include "p_setup.h"
#include "p_sight.h"
#include "p_world.h"

namespace
{

// ---- The pilot ----

struct goal_t
{
    enum kind_t
    {
        MOVE,      // walk to (x, y), fighting on the way
        USE,       // walk up to (x, y) facing it and press use there
        WAIT,      // stand for n tics, fighting
        UNTIL,     // stand (fighting) until the test holds
        CLEAR,     // fight until no monster has been seen for n tics
        TURN,      // turn to face (x, y)
        SKIP,      // press attack (the intermission counts on)
        END,       // finish the recording
    } kind = END;
    double x = 0, y = 0;
    int n = 0;
    std::function<bool()> test;  // UNTIL: the wait's end; MOVE: reached early when it holds
    bool fight = true;
    bool hold = true;  // MOVE: stand while fighting (else run and shoot)
};

goal_t Goal(goal_t::kind_t kind, double x = 0, double y = 0)
{
    goal_t g;
    g.kind = kind;
    g.x = x;
    g.y = y;
    return g;
}
goal_t Move(double x, double y, bool fight = true)
{
    goal_t g = Goal(goal_t::MOVE, x, y);
    g.fight = fight;
    return g;
}
// Runs for a pickup, shooting on the way.
goal_t Grab(double x, double y)
{
    goal_t g = Goal(goal_t::MOVE, x, y);
    g.hold = false;
    return g;
}
// Walks onto a teleporter until it has carried the player away.
goal_t Teleport(double x, double y)
{
    goal_t g = Goal(goal_t::MOVE, x, y);
    g.fight = false;
    const double from_x = x, from_y = y;
    g.test = [from_x, from_y] {
        const mobj_t *mo = players[consoleplayer].mobj;
        return std::hypot(mo->x / 65536.0 - from_x, mo->y / 65536.0 - from_y) > 128;
    };
    return g;
}
goal_t Use(double x, double y)
{
    return Goal(goal_t::USE, x, y);
}
goal_t Wait(int tics, bool fight = true)
{
    goal_t g = Goal(goal_t::WAIT);
    g.n = tics;
    g.fight = fight;
    return g;
}
goal_t Until(std::function<bool()> test)
{
    goal_t g = Goal(goal_t::UNTIL);
    g.test = std::move(test);
    return g;
}
goal_t Clear(int quiet_tics)
{
    goal_t g = Goal(goal_t::CLEAR);
    g.n = quiet_tics;
    return g;
}
[[maybe_unused]] goal_t Turn(double x, double y)
{
    return Goal(goal_t::TURN, x, y);
}
goal_t Skip()
{
    return Goal(goal_t::SKIP);
}
goal_t End()
{
    return Goal(goal_t::END);
}

struct script_t
{
    int map;
    int skill;  // 1..5 as on the command line
    std::vector<goal_t> goals;
};

double Floor(int sector)
{
    return sectors[sector].floor_height / 65536.0;
}

// The sector whose floor the pilot waits on, by a point inside it.
int SectorAt(double x, double y)
{
    return static_cast<int>(R_PointInSubsector(static_cast<fixed_t>(x * 65536),
                                               static_cast<fixed_t>(y * 65536))
                                ->sector -
                            sectors);
}

std::vector<script_t> Scripts()
{
    std::vector<script_t> scripts;

    // Demo 1: the first level from start to exit.
    {
        script_t s{1, 3, {}};
        auto &g = s.goals;
        g.push_back(Grab(256, 112));  // the shotgun
        g.push_back(Grab(300, 112));  // shells
        g.push_back(Clear(25));
        g.push_back(Move(256, 352));  // the stimpack
        g.push_back(Move(400, 224));
        g.push_back(Use(512, 224));   // the door to the control room
        g.push_back(Wait(30));
        g.push_back(Move(600, 224));
        g.push_back(Clear(20));
        g.push_back(Move(640, 320));  // a medikit
        g.push_back(Move(672, 120));  // shells
        g.push_back(Move(880, 300));
        g.push_back(Clear(20));
        g.push_back(Use(928, 384));   // call the lift
        g.push_back(Until([] { return Floor(SectorAt(928, 432)) <= 0; }));
        g.push_back(Move(928, 432, false));
        g.push_back(Until([] { return Floor(SectorAt(928, 432)) >= 104; }));
        g.push_back(Move(928, 540));
        g.push_back(Clear(30));
        g.push_back(Move(1000, 720));
        g.push_back(Move(1000, 816));
        g.push_back(Move(1120, 768));
        g.push_back(Use(1168, 768));  // the fast door
        g.push_back(Wait(10));
        g.push_back(Move(1240, 768));
        g.push_back(Clear(20));
        g.push_back(Move(1340, 768));
        g.push_back(Use(1392, 768));  // the exit switch
        // The intermission: let it count, hurry it once, and end on the tally.
        g.push_back(Wait(105, false));
        g.push_back(Skip());
        g.push_back(Wait(105, false));
        g.push_back(End());
        scripts.push_back(s);
    }

    // Demo 2: the tunnels: the crusher, the pump room, the teleporter up
    // to the store room and its key, the lift back down and the yellow door
    // to the exit.
    {
        script_t s{2, 3, {}};
        auto &g = s.goals;
        g.push_back(Grab(160, 112));  // the shotgun
        g.push_back(Grab(160, 272));  // shells
        g.push_back(Clear(25));
        g.push_back(Move(360, 192));
        g.push_back(Move(500, 192));
        g.push_back(Move(660, 192, false));  // past the crusher as it starts
        g.push_back(Move(740, 192));
        g.push_back(Move(820, 200));
        g.push_back(Clear(30));
        g.push_back(Move(890, 416));
        g.push_back(Move(800, 400));  // a medikit
        g.push_back(Move(1080, 384));
        g.push_back(Clear(20));
        g.push_back(Teleport(1152, 384));
        g.push_back(Wait(20));
        g.push_back(Clear(30));
        g.push_back(Move(1040, 704));  // the yellow key
        g.push_back(Move(880, 780));   // the chaingun
        g.push_back(Clear(20));
        g.push_back(Move(928, 640));
        g.push_back(Use(928, 576));    // the door to the corridor
        g.push_back(Wait(25));
        g.push_back(Move(928, 536));
        g.push_back(Use(928, 512));    // the lift, from above
        g.push_back(Until([] { return Floor(SectorAt(928, 480)) <= -48; }));
        g.push_back(Move(928, 470, false));
        g.push_back(Move(928, 400, false));
        g.push_back(Clear(20));
        g.push_back(Move(1170, 224));
        g.push_back(Use(1216, 224));   // the yellow door
        g.push_back(Wait(25));
        g.push_back(Move(1300, 224));
        g.push_back(Clear(20));
        g.push_back(Move(1470, 224));
        g.push_back(Use(1504, 224));   // the lift up to the exit
        g.push_back(Until([] { return Floor(SectorAt(1536, 224)) <= -48; }));
        g.push_back(Move(1536, 224, false));
        g.push_back(Until([] { return Floor(SectorAt(1536, 224)) >= 64; }));
        g.push_back(Move(1600, 224));
        g.push_back(Clear(20));
        g.push_back(Move(1730, 224));
        g.push_back(Use(1776, 224));   // the exit switch
        g.push_back(Wait(105, false));
        g.push_back(End());
        scripts.push_back(s);
    }

    // Demo 3: the last level: the yard round the lava, the fast door, the
    // arena, the steps to the red key, the red door, the crusher and the
    // lift, the exit and the closing story.
    {
        script_t s{3, 2, {}};
        auto &g = s.goals;
        g.push_back(Grab(128, 140));  // the shotgun
        g.push_back(Grab(128, 380));  // shells
        g.push_back(Clear(30));
        g.push_back(Move(200, 466));
        g.push_back(Move(420, 466));
        g.push_back(Clear(25));
        g.push_back(Move(590, 256));
        g.push_back(Use(640, 256));   // the fast door
        g.push_back(Wait(10));
        g.push_back(Move(690, 256));
        g.push_back(Move(770, 256));
        g.push_back(Clear(40));
        g.push_back(Move(820, 256));
        g.push_back(Move(960, 256));  // up the steps to the red key
        g.push_back(Clear(30));
        g.push_back(Move(1180, 288));
        g.push_back(Use(1216, 288));  // the red door
        g.push_back(Wait(25));
        g.push_back(Move(1280, 288));
        g.push_back(Clear(20));
        g.push_back(Move(1310, 288));
        g.push_back(Move(1430, 288, false));  // under the crusher, quickly
        g.push_back(Use(1456, 288));  // the lift
        g.push_back(Until([] { return Floor(SectorAt(1488, 288)) <= 0; }));
        g.push_back(Move(1488, 288, false));
        g.push_back(Until([] { return Floor(SectorAt(1488, 288)) >= 128; }));
        g.push_back(Move(1560, 288));
        g.push_back(Clear(20));
        g.push_back(Move(1690, 288));
        g.push_back(Use(1728, 288));  // the last exit
        g.push_back(Wait(105, false));
        g.push_back(Skip());          // the counts at once
        g.push_back(Wait(70, false));
        g.push_back(Skip());          // on to the closing story
        g.push_back(Wait(245, false));
        g.push_back(End());
        scripts.push_back(s);
    }
    return scripts;
}

class Pilot
{
  public:
    explicit Pilot(script_t script) : script_(std::move(script)) {}

    bool Done() const { return done_; }

    // The command of the next tic.
    void Command(ticcmd_t *cmd)
    {
        *cmd = ticcmd_t{};
        ++tics_;
        if (next_ >= script_.goals.size())
        {
            done_ = true;
            return;
        }
        goal_t &g = script_.goals[next_];
        player_t &p = players[consoleplayer];
        if (getenv("PILOT_TRACE") != nullptr && tics_ % (getenv("PILOT_EVERY") ? atoi(getenv("PILOT_EVERY")) : 35) == 0)
        {
            fprintf(stderr, "tic %d goal %zu state %d at %.0f %.0f health %d\n", tics_, next_,
                    gamestate, p.mobj ? p.mobj->x / 65536.0 : 0.0,
                    p.mobj ? p.mobj->y / 65536.0 : 0.0, p.health);
        }
        if (gamestate != GS_LEVEL || p.mobj == nullptr)
        {
            // Outside a level only the waits, presses and the end count.
            if (g.kind == goal_t::WAIT)
            {
                if (++goal_tics_ >= g.n)
                {
                    Advance();
                }
            }
            else if (g.kind == goal_t::SKIP)
            {
                cmd->buttons = BT_ATTACK;
                Advance();
            }
            else if (g.kind == goal_t::END)
            {
                done_ = true;
            }
            else
            {
                Advance();
            }
            return;
        }

        // A goal that takes half a minute has gone wrong: stop rather than
        // record a player walking into a wall for ever.
        if (goal_tics_ > 35 * 30)
        {
            fprintf(stderr, "goal %zu not reached by tic %d, at %.0f %.0f\n", next_, tics_, Px(), Py());
            _exit(3);
        }
        mobj_t *target = g.fight ? Target(p.mobj) : nullptr;
        if (target != nullptr)
        {
            last_seen_ = tics_;
        }
        ChooseWeapon(cmd, p);

        ++goal_tics_;
        switch (g.kind)
        {
        case goal_t::MOVE:
        case goal_t::USE:
        {
            if (g.kind == goal_t::MOVE && g.test && g.test())
            {
                Advance();
                return;
            }
            const double dx = g.x - Px(), dy = g.y - Py();
            const double distance = std::hypot(dx, dy);
            const double reach = g.kind == goal_t::USE ? 48 : 20;
            if (distance < reach)
            {
                if (g.kind == goal_t::USE)
                {
                    Face(cmd, std::atan2(dy, dx), 0x400);
                    if (Facing(std::atan2(dy, dx)) < 0.2 && !used_)
                    {
                        cmd->buttons |= BT_USE;
                        used_ = true;
                        Advance();
                        return;
                    }
                    used_ = false;
                    return;
                }
                Advance();
                return;
            }
            used_ = false;
            if (target != nullptr && g.hold)
            {
                // Stand and fight: the goal waits until the way is clear.
                Aim(cmd, target);
                Dodge(cmd, target);
                break;
            }
            if (target != nullptr)
            {
                Aim(cmd, target);
                Walk(cmd, dx / distance, dy / distance, distance);
                break;
            }
            Face(cmd, std::atan2(dy, dx), 0x500);
            Walk(cmd, dx / distance, dy / distance, distance);
            break;
        }
        case goal_t::WAIT:
            if (target != nullptr)
            {
                Aim(cmd, target);
                Dodge(cmd, target);
            }
            if (goal_tics_ >= g.n)
            {
                Advance();
            }
            break;
        case goal_t::UNTIL:
            // Waits stand still (a lift may be carrying the player), but
            // shoot.
            if (target != nullptr)
            {
                Aim(cmd, target);
            }
            if (g.test())
            {
                Advance();
            }
            break;
        case goal_t::CLEAR:
            if (target != nullptr)
            {
                Aim(cmd, target);
                Dodge(cmd, target);
            }
            else if (tics_ - last_seen_ >= g.n)
            {
                Advance();
            }
            break;
        case goal_t::TURN:
        {
            const double want = std::atan2(g.y - Py(), g.x - Px());
            Face(cmd, want, 0x500);
            if (Facing(want) < 0.05)
            {
                Advance();
            }
            break;
        }
        case goal_t::SKIP:
            cmd->buttons |= BT_ATTACK;
            Advance();
            break;
        case goal_t::END:
            done_ = true;
            break;
        }
        Unstick(cmd);
    }

    int Tics() const { return tics_; }

  private:
    double Px() const { return players[consoleplayer].mobj->x / 65536.0; }
    double Py() const { return players[consoleplayer].mobj->y / 65536.0; }
    double Angle() const { return players[consoleplayer].mobj->angle * (2 * M_PI / 4294967296.0); }

    void Advance()
    {
        ++next_;
        goal_tics_ = 0;
        stuck_tics_ = 0;
    }

    // How far (radians, 0 .. pi) the player's facing is from want.
    double Facing(double want) const
    {
        double d = std::remainder(want - Angle(), 2 * M_PI);
        return std::fabs(d);
    }

    // Turns towards want by at most limit (16-bit angle units).
    void Face(ticcmd_t *cmd, double want, int limit)
    {
        const double d = std::remainder(want - Angle(), 2 * M_PI);
        int turn = static_cast<int>(std::lround(d / (2 * M_PI) * 65536.0));
        turn = std::max(-limit, std::min(limit, turn));
        cmd->angleturn = static_cast<int16_t>(turn);
    }

    // Moves along the unit direction (ux, uy), whatever way the player
    // faces: the forward and side parts of it.
    void Walk(ticcmd_t *cmd, double ux, double uy, double distance)
    {
        const double a = Angle();
        const double fwd = ux * std::cos(a) + uy * std::sin(a);
        const double right = ux * std::sin(a) - uy * std::cos(a);
        const double speed = distance < 64 ? 0.5 : 1.0;
        cmd->forwardmove = static_cast<int8_t>(std::lround(fwd * 50 * speed));
        cmd->sidemove = static_cast<int8_t>(std::lround(right * 40 * speed));
        moving_ = true;
    }

    // The nearest live monster in sight within range, or null.
    mobj_t *Target(mobj_t *me)
    {
        mobj_t *best = nullptr;
        double best_distance = 900;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->think_fn != P_MobjThinker)
            {
                continue;
            }
            mobj_t *mo = reinterpret_cast<mobj_t *>(t);
            if (!(mo->flags & MF_COUNTKILL) || mo->health <= 0 || !(mo->flags & MF_SHOOTABLE))
            {
                continue;
            }
            const double d = std::hypot((mo->x - me->x) / 65536.0, (mo->y - me->y) / 65536.0);
            if (d < best_distance && P_CheckSight(me, mo))
            {
                best = mo;
                best_distance = d;
            }
        }
        return best;
    }

    void Aim(ticcmd_t *cmd, mobj_t *target)
    {
        const double want = std::atan2((target->y - players[consoleplayer].mobj->y) / 65536.0,
                                       (target->x - players[consoleplayer].mobj->x) / 65536.0);
        Face(cmd, want, 0x800);
        if (Facing(want) < 0.06)
        {
            cmd->buttons |= BT_ATTACK;
        }
    }

    // Side steps to and fro while fighting, so missiles miss; backs off
    // from anything that comes close enough to bite.
    void Dodge(ticcmd_t *cmd, mobj_t *target)
    {
        cmd->sidemove = static_cast<int8_t>((tics_ / 24) % 2 ? 32 : -32);
        const double d = std::hypot((target->x - players[consoleplayer].mobj->x) / 65536.0,
                                    (target->y - players[consoleplayer].mobj->y) / 65536.0);
        if (d < 128)
        {
            cmd->forwardmove = -40;
        }
        moving_ = true;
    }

    // The best weapon with ammunition: super shotgun, shotgun, chaingun,
    // pistol.
    void ChooseWeapon(ticcmd_t *cmd, const player_t &p)
    {
        int want = wp_pistol;
        if (p.weapons_owned[wp_chaingun] && p.ammo[am_clip] > 0)
        {
            want = wp_chaingun;
        }
        if (p.weapons_owned[wp_shotgun] && p.ammo[am_shell] > 0)
        {
            want = wp_shotgun;
        }
        if (p.ready_weapon != want && p.pending_weapon == wp_nochange &&
            p.weapons_owned[want])
        {
            cmd->buttons |= BT_CHANGE | static_cast<uint8_t>(want << BT_WEAPONSHIFT);
        }
    }

    // When walking gets nowhere for a while, step aside for a moment.
    void Unstick(ticcmd_t *cmd)
    {
        const double x = Px(), y = Py();
        if (moving_ && std::hypot(x - last_x_, y - last_y_) < 0.5)
        {
            ++stuck_tics_;
        }
        else
        {
            stuck_tics_ = 0;
        }
        if (stuck_tics_ > 10)
        {
            cmd->sidemove = static_cast<int8_t>((tics_ / 20) % 2 ? 40 : -40);
            cmd->forwardmove = static_cast<int8_t>(-cmd->forwardmove / 2);
        }
        last_x_ = x;
        last_y_ = y;
        moving_ = false;
    }

    script_t script_;
    size_t next_ = 0;
    int tics_ = 0;
    int goal_tics_ = 0;
    int last_seen_ = -1000;
    int stuck_tics_ = 0;
    bool used_ = false;
    bool moving_ = false;
    bool done_ = false;
    double last_x_ = 0, last_y_ = 0;
};

// ---- The engine, driven ----

Pilot *pilot;
std::string results_path;
loop_interface_t wrapped;

void WriteResults()
{
    const player_t &p = players[consoleplayer];
    std::ofstream out(results_path);
    out << "tics " << pilot->Tics() << "\n"
        << "gamestate " << gamestate << "\n"
        << "gamemap " << gamemap << "\n"
        << "x " << (p.mobj != nullptr ? p.mobj->x : 0) << "\n"
        << "y " << (p.mobj != nullptr ? p.mobj->y : 0) << "\n"
        << "health " << p.health << "\n"
        << "armor " << p.armor_points << "\n"
        << "kills " << p.kill_count << "\n"
        << "items " << p.item_count << "\n"
        << "secrets " << p.secret_count << "\n";
}

void PilotEvents()
{
    // As fast as the machine runs, without drawing.
    singletics = 1;
    nodrawers = 1;
    screenvisible = 0;
    D_ProcessEvents();
}

void PilotRunTic(ticcmd_t *cmds, int32_t *ingame)
{
    if (demorecording)
    {
        pilot->Command(&cmds[consoleplayer]);
        if (pilot->Done())
        {
            WriteResults();
            printf("recorded %d tics\n", pilot->Tics());
            fflush(stdout);
            G_CheckDemoStatus();  // writes the demo and quits
        }
    }
    RunTic(cmds, ingame);
}

uint64_t PilotCounter()
{
    if (loop_interface != nullptr && loop_interface->ProcessEvents == D_ProcessEvents)
    {
        wrapped = *loop_interface;
        wrapped.ProcessEvents = PilotEvents;
        wrapped.RunTic = PilotRunTic;
        D_RegisterLoopCallbacks(&wrapped);
    }
    return SDL_GetPerformanceCounter();
}

int Record(const std::string &iwad, int number, const std::string &output)
{
    std::vector<script_t> scripts = Scripts();
    if (number < 1 || number > static_cast<int>(scripts.size()))
    {
        fprintf(stderr, "no demo %d\n", number);
        return 2;
    }
    static Pilot the_pilot(scripts[static_cast<size_t>(number - 1)]);
    pilot = &the_pilot;
    results_path = output + ".txt";
    const std::string config = StartRecordingRun(output, "vid_screenwipe 0\n", PilotCounter);

    const script_t &s = scripts[static_cast<size_t>(number - 1)];
    SetProgramArguments({"marl-zarn", "-nogui", "-iwad", iwad, "-config", config, "-record", output, "-warp",
                         std::to_string(s.map), "-skill", std::to_string(s.skill), "-nosound", "-window"});
    D_ZarnMain();
    return 0;
}

// ---- The source file of the demos ----

int Assemble(const std::string &source, const std::vector<std::string> &outputs)
{
    std::ostringstream out;
    out << "// The title-loop demos of the sample IWAD and the state each ends in.\n"
           "// Written by record-sample-demos (tools/sample/record_demos.cpp): run\n"
           "// \"make sample-demos\" to record them again.\n\n"
           "#include \"sample_demo_data.h\"\n\n"
           "const sample_demo_t sample_demos[SAMPLE_DEMOS] = {\n";
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        // One player, short tics: records of 4 bytes after the header.
        std::string lump;
        std::map<std::string, long> r;
        if (!ReadRecording(outputs[i], 13, 4, &lump, &r))
        {
            return 1;
        }
        out << "    {\"DEMO" << i + 1 << "\",\n     ";
        WriteHexLiteral(out, lump);
        out << ",\n     " << (lump.size() - 14) / 4 << ", " << r["gamestate"] << ", "
            << r["gamemap"] << ", " << r["x"] << ", " << r["y"] << ", " << r["health"] << ", "
            << r["armor"] << ", " << r["kills"] << ", " << r["items"] << ", " << r["secrets"]
            << "},\n";
    }
    out << "};\n";
    return WriteSourceFile(source, out.str());
}

}  // namespace

int main(int argc, char **argv)
{
    return RecorderMain(argc, argv, Record, Assemble);
}
