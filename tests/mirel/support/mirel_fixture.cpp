// Helpers of the Mirel tests.

#include "mirel_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "w_wad.h"
#include "z_zone.h"

// Gives tests three things: a child run of the engine in its own folder, altered copies of the
// sample IWAD, and a fixture WAD loaded into this process. MirelSample builds a WAD in memory, and
// LoadMirelWad writes it out and makes it the lump directory. The text helpers serve checks on
// printed output.
process_result_t RunMirel(const TempDir &dir, const std::vector<std::string> &args,
                          const std::string &until)
{
    std::vector<std::string> full = {MARL_MIREL_BINARY, "-nogui"};
    full.insert(full.end(), args.begin(), args.end());
    return RunEngineThroughStart(MARL_MIREL_BINARY, full, IsolatedEngineEnv(dir), dir.path(), until);
}

std::string MirelConfigPath(const TempDir &dir)
{
    return dir.file("xdg/marl-zarn/marl-mirel.ini");
}

WadWriter MirelSample(const std::vector<std::string> &drop,
                      const std::vector<WadWriter::lump_t> &replace)
{
    WadWriter wad(true);
    for (const WadWriter::lump_t &lump : ReadWadLumps(MARL_MIREL_SAMPLE_WAD))
    {
        bool dropped = false;
        for (const std::string &d : drop)
        {
            dropped = dropped || lump.name == d;
        }
        // Dropping wins over replacing, and it removes every lump of that name.
        if (dropped)
        {
            continue;
        }
        std::string data = lump.data;
        for (const WadWriter::lump_t &r : replace)
        {
            // A replacement whose name the sample lacks is ignored; of two with the same name, the
            // last wins.
            if (r.name == lump.name)
            {
                data = r.data;
            }
        }
        wad.Add(lump.name, data);
    }
    return wad;
}

void LoadMirelWad(const WadWriter &wad, const std::string &path)
{
    // The old directory is closed before the write, as path may be the file it was using.
    W_Shutdown();
    wad.Write(path);
    ::testing::internal::CaptureStdout();
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    const bool added = W_AddFile(path.c_str()) != nullptr;
    if (added)
    {
        W_GenerateHashTable();
    }
    ::testing::internal::GetCapturedStdout();
    // Checked only after the capture has ended, so a failure does not leave stdout captured.
    ASSERT_TRUE(added) << path;
}

size_t FindText(const std::string &text, const std::string &what, size_t from)
{
    const size_t at = text.find(what, from);
    // The test goes on after this failure, so callers can receive npos.
    EXPECT_NE(at, std::string::npos) << "missing: " << what << "\nfrom " << from << " in:\n" << text;
    return at;
}

std::string Literal(const std::string &text)
{
    std::string out;
    for (char c : text)
    {
        if (strchr(".[]{}()*+?^$|\\", c) != nullptr)
        {
            out.push_back('\\');
        }
        out.push_back(c);
    }
    return out;
}
