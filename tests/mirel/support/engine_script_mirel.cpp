// The script runner on the Mirel engine: its start-up, console player and
// sample IWAD.
// Depends on: the script runner, the Mirel start-up and game globals.

#include "d_main.h"
#include "d_player.h"
#include "engine_script.h"
#include "g_game.h"

namespace
{

int ConsolePlayer()
{
    return consoleplayer;
}

}  // namespace

void RunEngineScript(const std::vector<std::string> &args, std::vector<script_step_t> steps,
                     const std::string &extra_config, bool keep_config)
{
    static const script_engine_t mirel = {"marl-mirel", MARL_MIREL_SAMPLE_WAD, D_MirelMain, ConsolePlayer};
    RunScriptedEngine(mirel, args, std::move(steps), extra_config, keep_config);
}
