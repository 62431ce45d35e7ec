// The Mirel engine on an add-on whose second map is damaged (a sidedef names a
// sector the map lacks). Once the game runs, a load of that map is given
// up: the hub travel into it and a new game on it go back to the title
// loop with one warning naming the lump and its file, and the game goes on
// to the script's end. The same map as the start map is refused at
// start-up, before the first tic, naming the lump.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine_script.h"
#include "g_demo.h"
#include "g_game.h"
#include "g_hub.h"
#include "p_game.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

script_step_t WaitFor(const char *what, std::function<bool()> ready)
{
    return {what, std::move(ready), nullptr, 1};
}

script_step_t Do(const char *what, std::function<void()> act, int wait = 2)
{
    return {what, nullptr, std::move(act), wait};
}

bool IsMapLump(const std::string &name)
{
    for (const char *lump : {"THINGS", "LINEDEFS", "SIDEDEFS", "VERTEXES", "SEGS", "SSECTORS", "NODES", "SECTORS",
                             "REJECT", "BLOCKMAP", "BEHAVIOR"})
    {
        if (name == lump)
        {
            return true;
        }
    }
    return false;
}

// The sample's MAP02 in an add-on, its first sidedef naming sector -1.
std::string WriteDamagedMap02(const std::string &path)
{
    const std::vector<WadWriter::lump_t> sample = ReadWadLumps(MARL_MIREL_SAMPLE_WAD);
    WadWriter wad(false);
    for (size_t i = 0; i < sample.size(); ++i)
    {
        if (sample[i].name != "MAP02")
        {
            continue;
        }
        wad.Add(sample[i].name, sample[i].data);
        for (size_t j = i + 1; j < sample.size() && IsMapLump(sample[j].name); ++j)
        {
            std::string data = sample[j].data;
            if (sample[j].name == "SIDEDEFS")
            {
                // The sector field closes each 30-byte record.
                data[28] = '\xff';
                data[29] = '\xff';
            }
            wad.Add(sample[j].name, data);
        }
        break;
    }
    return wad.Write(path);
}

const char *Refusal()
{
    return "P_LoadSideDefs: sidedef 0 references a non-existent sector -1 (SIDEDEFS of MAP02, lump ";
}

// The lines of text that hold the refusal and name the file.
int Refusals(const std::string &text, const std::string &wad)
{
    int n = 0;
    size_t start = 0;
    while (start < text.size())
    {
        size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end;
        const std::string line = text.substr(start, end - start);
        n += line.find(Refusal()) != std::string::npos && line.find(wad) != std::string::npos ? 1 : 0;
        start = end + 1;
    }
    return n;
}

// A new game as the menus start it.
void NewGame(int map)
{
    TempSkill = 2;
    TempEpisode = 1;
    TempMap = map;
    gameaction = ga_initnew;
}

bool AtTheTitle()
{
    return gamestate == GS_DEMOSCREEN || (demoplayback && gamemap != 2);
}

TEST(MirelDamagedMaps, ALaterLoadOfADamagedMapGoesBackToTheTitle)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "1"},
                        {
                            WaitFor("the first level runs", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                            Do("travel to the damaged map", [] { G_Completed(2, 0); }),
                            WaitFor("the title loop", AtTheTitle),
                            {"the title loop runs", nullptr, nullptr, 35},
                            Do("no game on the damaged map", [] { SCRIPT_CHECK(AtTheTitle() && !usergame); }, 0),
                            Do("a new game on the damaged map", [] { NewGame(2); }, 35),
                            Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle() && !usergame); }, 0),
                            Do("a new game on the first map", [] { NewGame(1); }),
                            WaitFor("that level runs", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                            {"it plays", nullptr, nullptr, 35},
                        });
    }

    TempDir dir;
    const std::string wad = WriteDamagedMap02(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedMaps.ALaterLoadOfADamagedMapGoesBackToTheTitle", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(Refusals(r.err, wad), 1) << r.err;
}

TEST(MirelDamagedMaps, ADamagedStartMapIsRefusedBeforeTheFirstTic)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "2"},
                        {Do("the start was not refused", [] { SCRIPT_CHECK(false); }, 0)});
    }

    TempDir dir;
    const std::string wad = WriteDamagedMap02(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("MirelDamagedMaps.ADamagedStartMapIsRefusedBeforeTheFirstTic", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
    EXPECT_EQ(Refusals(r.err, wad), 1) << r.err;
}

}  // namespace
