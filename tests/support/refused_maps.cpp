// The reports of the refused-map tests and their reading.

#include "refused_maps.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cinttypes>
#include <cstdio>
#include <sstream>

#include "wad_writer.h"
#include "w_wad.h"
#include "z_zone.h"

void ReportOnScreen(const std::string &what, const std::string &words)
{
    std::string line = words;
    std::replace(line.begin(), line.end(), '\n', ' ');
    printf("on screen: %s: %s\n", what.c_str(), line.c_str());
    fflush(stdout);
}

void ReportWorld(int map, int leveltime, uint64_t sum)
{
    printf("world %d %d %016" PRIx64 "\n", map, leveltime, sum);
}

void DamageAddOnInPlace(const std::string &sample, const std::string &path, const std::vector<std::string> &maps,
                        const std::vector<std::string> &damaged)
{
    WriteMapsAddOn(sample, path, maps, damaged);
    for (int i = 0; i < numlumps; ++i)
    {
        const wad_file_t *file = lumpinfo[i]->wad_file;
        if (file != nullptr && file->path != nullptr && path == file->path && lumpinfo[i]->cache != nullptr)
        {
            Z_FreeUnlessHeld(lumpinfo[i]->cache);
        }
    }
}

std::vector<std::pair<std::string, std::string>> ScreenReports(const std::string &out)
{
    std::vector<std::pair<std::string, std::string>> reports;
    std::istringstream lines(out);
    const std::string mark = "on screen: ";
    for (std::string line; std::getline(lines, line);)
    {
        if (line.compare(0, mark.size(), mark) != 0)
        {
            continue;
        }
        const size_t colon = line.find(": ", mark.size());
        if (colon == std::string::npos)
        {
            continue;
        }
        reports.emplace_back(line.substr(mark.size(), colon - mark.size()), line.substr(colon + 2));
    }
    return reports;
}

std::vector<std::string> TerminalRefusals(const std::string &err, const std::string &addon)
{
    std::vector<std::string> refusals;
    std::istringstream lines(err);
    for (std::string line; std::getline(lines, line);)
    {
        const size_t start = line.find("P_LoadSideDefs");
        const size_t path = line.find(addon + ")", start == std::string::npos ? 0 : start);
        if (start != std::string::npos && path != std::string::npos)
        {
            refusals.push_back(line.substr(start, path + addon.size() + 1 - start));
        }
    }
    return refusals;
}

static std::string Upper(std::string text)
{
    for (char &c : text)
    {
        c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    }
    return text;
}

void ExpectScreenSaysRefusal(const std::string &words, const std::string &refusal, const std::string &addon)
{
    const std::string folder = addon.substr(0, addon.rfind('/') + 1);
    std::string shown = refusal;
    for (size_t at = shown.find(folder); at != std::string::npos; at = shown.find(folder, at))
    {
        shown.erase(at, folder.size());
    }
    EXPECT_NE(Upper(words).find(Upper(shown)), std::string::npos) << "screen: " << words << "\nline: " << refusal;
    EXPECT_EQ(Upper(words).find(Upper(folder)), std::string::npos) << words;
}

std::map<std::pair<int, int>, uint64_t> WorldReports(const std::string &out)
{
    std::map<std::pair<int, int>, uint64_t> worlds;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);)
    {
        int map = 0;
        int leveltime = 0;
        uint64_t sum = 0;
        if (sscanf(line.c_str(), "world %d %d %" SCNx64, &map, &leveltime, &sum) != 3)
        {
            continue;
        }
        const auto [at, fresh] = worlds.emplace(std::make_pair(map, leveltime), sum);
        EXPECT_TRUE(fresh || at->second == sum)
            << "map " << map << " at level time " << leveltime << " came back as another world";
    }
    return worlds;
}

void ExpectSameWorlds(const std::map<std::pair<int, int>, uint64_t> &tried,
                      const std::map<std::pair<int, int>, uint64_t> &never)
{
    EXPECT_EQ(tried.size(), never.size());
    for (const auto &[when, sum] : never)
    {
        const auto at = tried.find(when);
        if (at == tried.end())
        {
            ADD_FAILURE() << "map " << when.first << " at level time " << when.second << " was never reached";
            return;
        }
        if (at->second != sum)
        {
            ADD_FAILURE() << "map " << when.first << " parts from the game that never tried at level time "
                          << when.second;
            return;
        }
    }
}
