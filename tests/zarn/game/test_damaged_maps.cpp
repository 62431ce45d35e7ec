// The engine on an add-on whose second map is damaged (a sidedef names a
// sector the map lacks). Once the game runs, a load of that map is given
// up: the level exit into it and a new game on it go back to the title
// loop with one warning naming the lump and its file, and the game goes on
// to the script's end; a save made on that map is not loaded and the game
// in progress goes on. The same map as the start map is refused at
// start-up, before the first tic, naming the lump.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "d_main.h"
#include "d_zarnloop.h"
#include "engine_script.h"
#include "g_game.h"
#include "g_save.h"
#include "m_misc.h"
#include "p_game.h"
#include "p_saveg.h"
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

// The sample's MAP02 in an add-on, its first sidedef naming sector 65535.
std::string WriteDamagedMap02(const std::string &path)
{
    const std::vector<WadWriter::lump_t> sample = ReadWadLumps(MARL_SAMPLE_WAD);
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
    return "P_LoadSideDefs: sidedef 0 references a non-existent sector 65535 (SIDEDEFS of MAP02, lump ";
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

bool AtTheTitle()
{
    return gamestate == GS_DEMOSCREEN || (demoplayback && gamemap != 2);
}

TEST(DamagedMaps, ALaterLoadOfADamagedMapGoesBackToTheTitle)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "1"},
                        {
                            WaitFor("the first level runs", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                            Do("the level is done", [] { gameaction = ga_completed; }),
                            WaitFor("the intermission", [] { return gamestate == GS_INTERMISSION; }),
                            Do("on to the damaged map", [] { G_WorldDone(); }),
                            WaitFor("the title loop", AtTheTitle),
                            {"the title loop runs", nullptr, nullptr, 35},
                            Do("no game on the damaged map", [] { SCRIPT_CHECK(AtTheTitle() && !usergame); }, 0),
                            Do("a new game on the damaged map", [] { G_DeferedInitNew(2, 1, 2); }, 35),
                            Do("still the title loop", [] { SCRIPT_CHECK(AtTheTitle() && !usergame); }, 0),
                            Do("a new game on the first map", [] { G_DeferedInitNew(2, 1, 1); }),
                            WaitFor("that level runs", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                            {"it plays", nullptr, nullptr, 35},
                        });
    }

    TempDir dir;
    const std::string wad = WriteDamagedMap02(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("DamagedMaps.ALaterLoadOfADamagedMapGoesBackToTheTitle", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(Refusals(r.err, wad), 1) << r.err;
}

// A save made on MAP02 of the sample, loaded during a game on the add-on:
// the save is not loaded and the game in progress goes on.
TEST(DamagedMaps, ASaveOnADamagedMapIsNotLoaded)
{
    if (IsScriptChild())
    {
        if (getenv("MARL_DAMAGED_MAPS_SAVE") != nullptr)
        {
            RunEngineScript({"-warp", "2"},
                            {
                                WaitFor("the second level runs", [] { return gamestate == GS_LEVEL && gamemap == 2; }),
                                Do("a save", [] {
                                    savegameslot = 0;
                                    M_StringCopy(savedescription, "MAP02", sizeof(savedescription));
                                    G_DoSaveGame();
                                }),
                            });
        }
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "1"},
                        {
                            WaitFor("the first level runs", [] { return gamestate == GS_LEVEL && gamemap == 1; }),
                            Do("the save is loaded", [] {
                                // As the answer to the question about the other WAD.
                                force_loadgame = 1;
                                M_StringCopy(savename, P_SaveGameFile(0), sizeof(savename));
                                gameaction = ga_loadgame;
                            }, 10),
                            Do("the game goes on", [] {
                                SCRIPT_CHECK(gamestate == GS_LEVEL && gamemap == 1 && usergame);
                            }, 35),
                        });
    }

    TempDir dir;
    const std::string wad = WriteDamagedMap02(dir.file("damaged.wad"));
    const process_result_t saved =
        RunScriptChild("DamagedMaps.ASaveOnADamagedMapIsNotLoaded", dir, {"MARL_DAMAGED_MAPS_SAVE=1"});
    ASSERT_EQ(saved.exit_status, 0) << saved.out << saved.err;
    const process_result_t r = RunScriptChild("DamagedMaps.ASaveOnADamagedMapIsNotLoaded", dir);
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("script done (0 failed checks)"), std::string::npos) << r.out << r.err;
    EXPECT_EQ(Refusals(r.err, wad), 1) << r.err;
    EXPECT_NE(r.err.find("; not loaded."), std::string::npos) << r.err;
}

TEST(DamagedMaps, ADamagedStartMapIsRefusedBeforeTheFirstTic)
{
    if (IsScriptChild())
    {
        RunEngineScript({"-file", ScriptFolder() + "/damaged.wad", "-warp", "2"},
                        {Do("the start was not refused", [] { SCRIPT_CHECK(false); }, 0)});
    }

    TempDir dir;
    const std::string wad = WriteDamagedMap02(dir.file("damaged.wad"));
    const process_result_t r = RunScriptChild("DamagedMaps.ADamagedStartMapIsRefusedBeforeTheFirstTic", dir);
    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
    EXPECT_EQ(r.out.find("has run its first tic"), std::string::npos) << r.out;
    EXPECT_EQ(Refusals(r.err, wad), 1) << r.err;
}

}  // namespace
