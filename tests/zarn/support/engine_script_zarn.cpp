// The script runner on the Zarn engine: its start-up, console player and
// sample IWAD.
// Depends on: the script runner, the Zarn start-up and game globals.

#include "d_main.h"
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
    static const script_engine_t zarn = {"marl-zarn", MARL_SAMPLE_WAD, D_ZarnMain, ConsolePlayer};
    RunScriptedEngine(zarn, args, std::move(steps), extra_config, keep_config);
}
