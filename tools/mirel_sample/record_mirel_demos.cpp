// Records the Mirel sample IWAD's title-loop demos with the engine itself:
// the whole program runs headless on the sample data with "-record", and a
// small pilot steers the player through a list of goals (walk to a point,
// press use, stand and fight) while it shoots at whatever monster it sees.
// The pilot reads the world between tics and writes the player's command,
// so what is recorded is plain tic commands that any later playback
// reproduces. A second mode turns the recordings into the source file the
// sample tool builds the demo lumps from, with the state each demo ends
// in, which the tests check.
//
// Usage:
//   record-mirel-demos IWAD N OUTPUT     records demo N (1..3) into
//                                        OUTPUT.lmp and its end state into
//                                        OUTPUT.txt
//   record-mirel-demos --assemble SOURCE.cpp OUTPUT1 OUTPUT2 OUTPUT3
//
// "make sample-demos" runs both and rewrites
// tools/mirel_sample/mirel_demo_data.cpp; do it after changing the sample
// maps or a rule of the game that the demos cross.

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "d_loop.h"
#include "d_main.h"
#include "d_player.h"
#include "d_think.h"
#include "d_ticcmd.h"
#include "demo_recorder.h"
#include "g_demo.h"
#include "g_game.h"
#include "i_timer.h"
#include "m_argv.h"
#include "p_mobj.h"
#include "p_sight.h"

namespace
{

// ---- The pilot ----

struct goal_t
{
    enum kind_t
    {
        MOVE,  // walk to (x, y), shooting what it sees on the way
        USE,   // walk up to (x, y) facing it and press use there
        WAIT,  // stand for n tics, shooting
        END,
    } kind = END;
    double x = 0, y = 0;
    int n = 0;
};

goal_t Move(double x, double y)
{
    return {goal_t::MOVE, x, y, 0};
}
goal_t Use(double x, double y)
{
    return {goal_t::USE, x, y, 0};
}
goal_t Wait(int tics)
{
    return {goal_t::WAIT, 0, 0, tics};
}
goal_t End()
{
    return {goal_t::END, 0, 0, 0};
}

struct script_t
{
    int map;
    int skill;     // 1 .. 5
    int player_class;  // 0 fighter, 1 cleric, 2 mage
    int max_tics;  // the recording ends here at the latest
    std::vector<goal_t> goals;
};

std::vector<script_t> Scripts()
{
    return {
        // Demo 1: the fighter in the hall: through the row of pickups, the
        // gate that the open script raises, into the yard, and the switch
        // that turns the yard's block.
        {1, 2, 0, 35 * 24,
         {Move(280, 200), Move(460, 168), Wait(20), Move(600, 192), Move(800, 192), Use(800, 384),
          Wait(70), Move(700, 120), Move(900, 250), Wait(35), End()}},
        // Demo 2: the mage in the den, meeting the monsters with the wand.
        {5, 1, 2, 35 * 22, {Wait(105), Move(240, 320), Wait(140), Move(120, 220), Wait(400), End()}},
        // Demo 3: the cleric in the works: the stair rises, the hall glows,
        // the lift goes down and the pit's far strip sends the player back.
        {4, 2, 1, 35 * 24,
         {Move(300, 192), Wait(40), Move(620, 192), Move(1000, 192), Move(1300, 192), Move(1520, 192),
          Wait(60), Move(200, 100), End()}},
    };
}

double Angle(const mobj_t *mo)
{
    return mo->angle / 4294967296.0 * 2 * M_PI;
}

class Pilot
{
  public:
    explicit Pilot(script_t s) : script_(std::move(s)) {}

    bool Done() const
    {
        return done_;
    }
    int Tics() const
    {
        return tics_;
    }

    void Command(ticcmd_t *cmd)
    {
        *cmd = ticcmd_t{};
        player_t &p = players[consoleplayer];
        mobj_t *mo = p.mo;
        ++tics_;
        if (mo == nullptr || tics_ >= script_.max_tics || p.health < 25 || next_ >= script_.goals.size())
        {
            done_ = true;
            return;
        }
        const goal_t &g = script_.goals[next_];
        const double x = mo->x / 65536.0, y = mo->y / 65536.0;
        mobj_t *enemy = Enemy(mo);
        bool aiming = false;
        if (enemy != nullptr)
        {
            Face(cmd, mo, enemy->x / 65536.0, enemy->y / 65536.0);
            cmd->buttons |= BT_ATTACK;
            aiming = true;
        }
        switch (g.kind)
        {
        case goal_t::MOVE:
        case goal_t::USE:
        {
            const double dx = g.x - x, dy = g.y - y;
            const double dist = std::hypot(dx, dy);
            const double reach = g.kind == goal_t::USE ? 56 : 24;
            if (dist < reach || ++goal_tics_ > 35 * 8)
            {
                if (g.kind == goal_t::USE)
                {
                    Face(cmd, mo, g.x, g.y);
                    cmd->buttons |= BT_USE;
                }
                Advance();
                break;
            }
            // Walk towards the goal, relative to where the body faces.
            const double want = std::atan2(dy, dx);
            if (!aiming)
            {
                Face(cmd, mo, g.x, g.y);
            }
            const double rel = want - Angle(mo);
            const double speed = dist < 64 ? 20 : 40;
            cmd->forwardmove = static_cast<int8_t>(std::lround(std::cos(rel) * speed));
            cmd->sidemove = static_cast<int8_t>(std::lround(-std::sin(rel) * speed));
            break;
        }
        case goal_t::WAIT:
            if (++goal_tics_ >= g.n)
            {
                Advance();
            }
            break;
        case goal_t::END:
            done_ = true;
            break;
        }
    }

  private:
    void Advance()
    {
        ++next_;
        goal_tics_ = 0;
    }

    // Turns towards (x, y) by at most a few degrees a tic; the recording
    // keeps only the high byte of a turn.
    static void Face(ticcmd_t *cmd, const mobj_t *mo, double x, double y)
    {
        double delta = std::atan2(y - mo->y / 65536.0, x - mo->x / 65536.0) - Angle(mo);
        while (delta > M_PI)
        {
            delta -= 2 * M_PI;
        }
        while (delta < -M_PI)
        {
            delta += 2 * M_PI;
        }
        const int units = static_cast<int>(std::lround(delta / (2 * M_PI) * 256));
        const int step = units > 6 ? 6 : units < -6 ? -6 : units;
        cmd->angleturn = static_cast<int16_t>(step * 256);
    }

    // The nearest living monster the player can see within 900 units.
    static mobj_t *Enemy(mobj_t *mo)
    {
        mobj_t *best = nullptr;
        double best_d = 900;
        for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
        {
            if (t->function != P_MobjThinker)
            {
                continue;
            }
            mobj_t *m = reinterpret_cast<mobj_t *>(t);
            if ((m->flags & MF_COUNTKILL) == 0 || m->health <= 0)
            {
                continue;
            }
            const double d = std::hypot((m->x - mo->x) / 65536.0, (m->y - mo->y) / 65536.0);
            if (d < best_d && P_CheckSight(mo, m))
            {
                best = m;
                best_d = d;
            }
        }
        return best;
    }

    script_t script_;
    size_t next_ = 0;
    int tics_ = 0;
    int goal_tics_ = 0;
    bool done_ = false;
};

// ---- The engine, driven ----

Pilot *pilot;
std::string results_path;
loop_interface_t wrapped;
void (*engine_events)();

void WriteResults()
{
    const player_t &p = players[consoleplayer];
    std::ofstream out(results_path);
    out << "tics " << pilot->Tics() << "\n"
        << "gamemap " << gamemap << "\n"
        << "x " << (p.mo != nullptr ? p.mo->x : 0) << "\n"
        << "y " << (p.mo != nullptr ? p.mo->y : 0) << "\n"
        << "health " << p.health << "\n";
}

void PilotEvents()
{
    // As fast as the machine runs, without drawing.
    singletics = 1;
    nodrawers = 1;
    engine_events();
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
            // Ending a recording writes the demo and ends the program as
            // with an error; a finished recording is a success here.
            std::atexit([] { _exit(0); });
            G_CheckDemoStatus();
        }
    }
    RunTic(cmds, ingame);
}

uint64_t PilotCounter()
{
    if (loop_interface != nullptr && loop_interface->RunTic == RunTic)
    {
        wrapped = *loop_interface;
        engine_events = wrapped.ProcessEvents;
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
    const std::string config = StartRecordingRun(output, "vid_graphical_startup 0\n", PilotCounter);

    const script_t &s = scripts[static_cast<size_t>(number - 1)];
    SetProgramArguments({"marl-mirel", "-nogui", "-iwad", iwad, "-config", config, "-record", output, "-warp",
                         std::to_string(s.map), "-skill", std::to_string(s.skill), "-class",
                         std::to_string(s.player_class), "-nosound", "-window"});
    D_MirelMain();
}

// ---- The source file of the demos ----

int Assemble(const std::string &source, const std::vector<std::string> &outputs)
{
    std::ostringstream out;
    out << "// The title-loop demos of the Mirel sample IWAD and the state each ends\n"
           "// in. Written by record-mirel-demos (tools/mirel_sample/record_mirel_demos.cpp):\n"
           "// run \"make sample-demos\" to record them again.\n\n"
           "#include \"mirel_demo_data.h\"\n\n"
           "const mirel_demo_t mirel_demos[MIREL_DEMOS] = {\n";
    for (size_t i = 0; i < outputs.size(); ++i)
    {
        // One player, short tics: records of 6 bytes after the header.
        std::string lump;
        std::map<std::string, long> r;
        if (!ReadRecording(outputs[i], 19, 6, &lump, &r))
        {
            return 1;
        }
        out << "    {\"DEMO" << i + 1 << "\",\n     ";
        WriteHexLiteral(out, lump);
        out << ",\n     " << (lump.size() - 20) / 6 << ", " << r["gamemap"] << ", " << r["x"] << ", " << r["y"]
            << ", " << r["health"] << "},\n";
    }
    out << "};\n";
    return WriteSourceFile(source, out.str());
}

}  // namespace

int main(int argc, char **argv)
{
    return RecorderMain(argc, argv, Record, Assemble);
}
