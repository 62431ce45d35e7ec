// Fuzzes the identification of the main data file: a WAD of the lump names
// in the input, saved under one of the known data-file names (or an
// unknown one), is found through "-iwad" and identified as the start-up
// does it: the mission by name or by its maps, the mode by its maps, the
// emulated version (also from "-gameversion" and "-complevel"), the
// variant with its built-in patches, the add-on flags and the description.
//
// Input layout: one control byte, then lump names, each a length byte and
// that many characters (names longer than 8 are cut); every lump holds one
// byte, except PLAYPAL, DEHACKED and the maps' markers. Control bits 0..3
// pick the file name, bits 4..6 a version switch, bit 7 "-pack".
//
// An unusable data file ends in a fatal error, which calls exit(); this
// harness takes over exit() and returns to the next input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "d_builtin.h"
#include "d_iwad.h"
#include "deh_main.h"
#include "deh_zarn.h"
#include "exit_trap.h"
#include "g_game.h"
#include "m_argv.h"
#include "process.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

const char *const file_names[] = {"zarn1.wad", "zarn.wad",   "zarn2.wad", "zarn2f.wad",
                                  "gravelon.wad", "qrb.wad", "opalix1.wad", "opalix2.wad",
                                  "opaldm.wad", "frux.wad",  "zolt.wad",   "tryxasa.wad",
                                  "velmoor.wad", "mirel.wad", "zarn.wad", "unknown.wad"};

// Each a switch and its argument.
const char *const version_switches[8][2] = {
    {nullptr, nullptr}, {"-gameversion", "1.2"}, {"-gameversion", "1.666"}, {"-gameversion", "frux"},
    {"-gameversion", "vendrix"}, {"-complevel", "0"}, {"-complevel", "4"}, {"-gameversion", "1.9"}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Z_Init();
        static const d_game_hooks_t hooks = {zarn_builtin_patches, nullptr, &deathmatch};
        D_SetGameHooks(hooks);
        DEH_SetSections(zarn_deh_section_types);
        DEH_Init();
        if (freopen("/dev/null", "w", stdout) == nullptr)
        {
            abort();
        }
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];

    WadWriter wad(true);
    for (size_t pos = 1; pos < size;)
    {
        const size_t length = data[pos++];
        const size_t take = length < size - pos ? length : size - pos;
        std::string name(reinterpret_cast<const char *>(data + pos), take < 8 ? take : 8);
        pos += take;
        if (name.empty())
        {
            continue;
        }
        // Names with a NUL inside end there, as in a directory.
        name = name.substr(0, name.find('\0'));
        if (name.empty())
        {
            continue;
        }
        std::string contents(1, '\x01');
        if (name == "PLAYPAL")
        {
            contents = MakePlaypal();
        }
        else if (name == "DEHACKED")
        {
            contents = "Patch File for DeHackEd v3.0\n\nThing 1\nHit points = 90\n";
        }
        wad.Add(name, contents);
    }
    const std::string path = FuzzPath(file_names[control & 15]);
    FuzzWriteFile(path, wad.Build());

    std::vector<std::string> args = {"fuzz", "-nogui", "-iwad", path};
    const auto &version = version_switches[(control >> 4) & 7];
    if (version[0] != nullptr)
    {
        args.push_back(version[0]);
        args.push_back(version[1]);
    }
    if (control & 128)
    {
        args.push_back("-pack");
        args.push_back("qrb");
    }
    static std::vector<std::string> kept;
    static std::vector<char *> argv;
    kept = args;
    argv.clear();
    for (std::string &a : kept)
    {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    myargc = static_cast<int>(kept.size());
    myargv = argv.data();

    W_Shutdown();
    gamemission = mission_none;
    gamemode = mode_indetermined;
    gameversion = version_zarn_1_9;
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        const char *iwad = D_LocateIWAD();
        if (W_AddFile(iwad) != nullptr)
        {
            W_GenerateHashTable();
            D_IdentifyGame();
            D_SetAddOnFlags();
            D_DescribeGame();
        }
        exit_trap_armed = false;
    }
    return 0;
}
