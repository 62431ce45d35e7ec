// The seams of the source tree, read from the sources themselves: each
// engine's simulation (src/zarn/play; src/mirel/actors with src/mirel/world)
// includes only its own and shared headers, never one of the renderer, the
// game core, the screens or the menus; the shared layer includes no engine
// header; neither engine includes the other's.
// A quoted include is looked up as the compiler does: next to the including
// file first, then in the folders the file's target may see.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{

// An include that crosses a seam.
struct breach_t
{
    std::string file;  // relative to the source root
    int line;
    std::string header;
    std::string found;  // where the header lives, relative to the root; empty: nowhere allowed
};

std::string Describe(const std::vector<breach_t> &breaches)
{
    std::string text;
    for (const breach_t &b : breaches)
    {
        text += b.file + ":" + std::to_string(b.line) + " includes \"" + b.header + "\"" +
                (b.found.empty() ? " (not found in an allowed folder)" : " from " + b.found) +
                "\n";
    }
    return text;
}

bool IsSource(const fs::path &path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h";
}

// Source files under folder, recursively, sorted for stable messages.
std::vector<fs::path> SourcesUnder(const fs::path &folder)
{
    std::vector<fs::path> files;
    if (!fs::is_directory(folder))
    {
        return files;
    }
    for (const fs::directory_entry &entry : fs::recursive_directory_iterator(folder))
    {
        if (entry.is_regular_file() && IsSource(entry.path()))
        {
            files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());
    return files;
}

// The folders of an engine: every subfolder of src/<engine>, and the engine
// folder itself.
std::vector<fs::path> EngineFolders(const fs::path &root, const std::string &engine)
{
    std::vector<fs::path> folders{root / engine};
    if (fs::is_directory(root / engine))
    {
        for (const fs::directory_entry &entry : fs::directory_iterator(root / engine))
        {
            if (entry.is_directory())
            {
                folders.push_back(entry.path());
            }
        }
    }
    std::sort(folders.begin(), folders.end());
    return folders;
}

// Checks every quoted include of the files: it must be found next to the
// file or in one of the allowed folders. When it is not, the breach names
// the first of the other folders that holds it. An include line already
// reported by an earlier check is not reported again.
void CheckIncludes(const fs::path &root, const std::vector<fs::path> &files,
                   const std::vector<fs::path> &allowed, const std::vector<fs::path> &elsewhere,
                   std::vector<breach_t> *breaches)
{
    static const std::regex include_line(R"re(^\s*#\s*include\s*"([^"]+)")re");
    for (const fs::path &file : files)
    {
        std::ifstream in(file);
        std::string text;
        int line = 0;
        while (std::getline(in, text))
        {
            ++line;
            std::smatch match;
            if (!std::regex_search(text, match, include_line))
            {
                continue;
            }
            const std::string header = match[1].str();
            bool ok = fs::exists(file.parent_path() / header);
            for (size_t i = 0; !ok && i < allowed.size(); ++i)
            {
                ok = fs::exists(allowed[i] / header);
            }
            if (ok)
            {
                continue;
            }
            const std::string name = fs::relative(file, root).string();
            const bool known = std::any_of(breaches->begin(), breaches->end(),
                                           [&](const breach_t &b)
                                           { return b.file == name && b.line == line; });
            if (known)
            {
                continue;
            }
            std::string found;
            for (const fs::path &folder : elsewhere)
            {
                if (fs::exists(folder / header))
                {
                    found = fs::relative(folder / header, root).string();
                    break;
                }
            }
            breaches->push_back({name, line, header, found});
        }
    }
}

struct layout_report_t
{
    std::vector<breach_t> breaches;
    size_t zarn_sim_files;
    size_t mirel_sim_files;
    size_t shared_files;
};

// The folders of each engine's simulation. Those of one engine may include
// each other's headers.
struct simulation_t
{
    const char *engine;
    std::vector<const char *> folders;
    size_t layout_report_t::*count;
};
const simulation_t simulations[] = {
    {"zarn", {"play"}, &layout_report_t::zarn_sim_files},
    {"mirel", {"actors", "world"}, &layout_report_t::mirel_sim_files},
};

// The shared layer's include folders: the source root (for "opl/opl.h"
// and the like) and every folder of it that is not an engine's.
std::vector<fs::path> SharedFolders(const fs::path &root)
{
    std::vector<fs::path> folders{root};
    for (const fs::directory_entry &entry : fs::directory_iterator(root))
    {
        const std::string name = entry.path().filename().string();
        if (entry.is_directory() && name != "zarn" && name != "mirel")
        {
            folders.push_back(entry.path());
        }
    }
    std::sort(folders.begin() + 1, folders.end());
    return folders;
}

// The given folders followed by the shared ones.
std::vector<fs::path> WithShared(std::vector<fs::path> folders, const std::vector<fs::path> &shared)
{
    folders.insert(folders.end(), shared.begin(), shared.end());
    return folders;
}

// The whole check on a source root laid out as src/: shared files in
// folders by area (and possibly at the top), each engine in its own folder.
layout_report_t CheckLayout(const fs::path &root)
{
    layout_report_t report{};
    const std::vector<fs::path> shared = SharedFolders(root);
    const std::vector<fs::path> zarn = EngineFolders(root, "zarn");
    const std::vector<fs::path> mirel = EngineFolders(root, "mirel");
    std::vector<fs::path> engines = zarn;
    engines.insert(engines.end(), mirel.begin(), mirel.end());

    // Each simulation: its own folders and the shared layer. A breach names
    // the header of its own engine before one of the other engine.
    for (const simulation_t &sim : simulations)
    {
        std::vector<fs::path> elsewhere = EngineFolders(root, sim.engine);
        elsewhere.insert(elsewhere.end(), engines.begin(), engines.end());
        std::vector<fs::path> folders;
        std::vector<fs::path> files;
        for (const char *folder : sim.folders)
        {
            folders.push_back(root / sim.engine / folder);
            const std::vector<fs::path> found = SourcesUnder(folders.back());
            files.insert(files.end(), found.begin(), found.end());
        }
        report.*sim.count = files.size();
        CheckIncludes(root, files, WithShared(folders, shared), elsewhere, &report.breaches);
    }

    // The shared layer: everything outside the engine folders.
    std::vector<fs::path> shared_files;
    for (const fs::path &file : SourcesUnder(root))
    {
        const std::string top = fs::relative(file, root).begin()->string();
        if (top != "zarn" && top != "mirel")
        {
            shared_files.push_back(file);
        }
    }
    report.shared_files = shared_files.size();
    CheckIncludes(root, shared_files, shared, engines, &report.breaches);

    // Each engine: its own folders and the shared layer.
    CheckIncludes(root, SourcesUnder(root / "zarn"), WithShared(zarn, shared), mirel,
                  &report.breaches);
    CheckIncludes(root, SourcesUnder(root / "mirel"), WithShared(mirel, shared), zarn,
                  &report.breaches);
    return report;
}

void WriteFile(const fs::path &path, const std::string &text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

}  // namespace

TEST(Layout, TheTreeKeepsItsSeams)
{
    const layout_report_t report = CheckLayout(MARL_SOURCE_DIR);
    // A wrong root would check nothing and pass.
    ASSERT_GT(report.zarn_sim_files, 20u);
    ASSERT_GT(report.mirel_sim_files, 20u);
    ASSERT_GT(report.shared_files, 20u);
    EXPECT_TRUE(report.breaches.empty()) << Describe(report.breaches);
}

// The checker on a small tree with one breach of each kind planted among
// allowed includes.
TEST(Layout, EveryKindOfBreachIsReported)
{
    const fs::path root = fs::temp_directory_path() / ("marl_layout_" + std::to_string(getpid()));
    fs::remove_all(root);
    WriteFile(root / "base" / "m_fixed.h", "#pragma once\n");
    WriteFile(root / "opl" / "opl.h", "#pragma once\n#include \"opl_queue.h\"\n");
    WriteFile(root / "opl" / "opl_queue.h", "#pragma once\n");
    WriteFile(root / "zarn" / "play" / "p_local.h", "#pragma once\n");
    WriteFile(root / "zarn" / "render" / "r_main.h", "#pragma once\n#include \"p_local.h\"\n");
    WriteFile(root / "zarn" / "game" / "g_game.h", "#pragma once\n");
    WriteFile(root / "mirel" / "world" / "p_local.h", "#pragma once\n");
    WriteFile(root / "mirel" / "actors" / "p_mobj.h", "#pragma once\n#include \"p_local.h\"\n");
    WriteFile(root / "mirel" / "game" / "s_sound.h", "#pragma once\n#include \"p_mobj.h\"\n");
    WriteFile(root / "mirel" / "game" / "g_game.h", "#pragma once\n");
    WriteFile(root / "mirel" / "render" / "r_data.h", "#pragma once\n");
    WriteFile(root / "mirel" / "screens" / "sb_bar.h", "#pragma once\n");
    WriteFile(root / "mirel" / "menu" / "mn_menu.h", "#pragma once\n");
    WriteFile(root / "zarn" / "play" / "p_map.cpp",
              "#include \"p_local.h\"\n#include \"m_fixed.h\"\n#include <vector>\n"
              "  #  include \"r_main.h\"\n// #include \"g_game.h\"\n#include \"g_game.h\"\n");
    WriteFile(root / "wad" / "w_wad.cpp",
              "#include \"m_fixed.h\"\n#include \"opl/opl.h\"\n#include \"p_local.h\"\n");
    WriteFile(root / "mirel" / "world" / "p_map.cpp", "#include \"p_local.h\"\n#include \"r_main.h\"\n");
    WriteFile(root / "mirel" / "actors" / "p_user.cpp",
              "#include \"p_mobj.h\"\n#include \"s_sound.h\"\n#include \"r_data.h\"\n"
              "#include \"m_fixed.h\"\n#include \"sb_bar.h\"\n#include \"mn_menu.h\"\n");
    WriteFile(root / "mirel" / "world" / "p_spec.cpp",
              "#include \"p_mobj.h\"\n#include \"g_game.h\"\n");
    WriteFile(root / "mirel" / "render" / "r_things.cpp",
              "#include \"r_data.h\"\n#include \"p_mobj.h\"\n#include \"s_sound.h\"\n");

    const layout_report_t report = CheckLayout(root);
    fs::remove_all(root);

    const std::vector<std::string> expected = {
        "zarn/play/p_map.cpp:4 r_main.h zarn/render/r_main.h",
        "zarn/play/p_map.cpp:6 g_game.h zarn/game/g_game.h",
        "mirel/actors/p_user.cpp:2 s_sound.h mirel/game/s_sound.h",
        "mirel/actors/p_user.cpp:3 r_data.h mirel/render/r_data.h",
        "mirel/actors/p_user.cpp:5 sb_bar.h mirel/screens/sb_bar.h",
        "mirel/actors/p_user.cpp:6 mn_menu.h mirel/menu/mn_menu.h",
        "mirel/world/p_map.cpp:2 r_main.h zarn/render/r_main.h",
        "mirel/world/p_spec.cpp:2 g_game.h mirel/game/g_game.h",
        "wad/w_wad.cpp:3 p_local.h zarn/play/p_local.h",
    };
    std::vector<std::string> got;
    for (const breach_t &b : report.breaches)
    {
        got.push_back(b.file + ":" + std::to_string(b.line) + " " + b.header + " " + b.found);
    }
    EXPECT_EQ(got, expected) << Describe(report.breaches);
}

// Headers are included by name through one list of include folders per
// target, so a shared header and an engine header of the same name (or two
// headers of one engine) would shadow each other silently, by folder order.
TEST(Layout, NoHeaderNameIsTakenTwiceWhereOneTargetSeesBoth)
{
    const fs::path root = MARL_SOURCE_DIR;
    std::map<std::string, std::vector<std::string>> shared_and_zarn;
    std::map<std::string, std::vector<std::string>> shared_and_mirel;
    for (const fs::path &file : SourcesUnder(root))
    {
        if (file.extension() != ".h")
        {
            continue;
        }
        const std::string rel = fs::relative(file, root).string();
        const std::string top = fs::relative(file, root).begin()->string();
        const std::string name = file.filename().string();
        if (top != "mirel")
        {
            shared_and_zarn[name].push_back(rel);
        }
        if (top != "zarn")
        {
            shared_and_mirel[name].push_back(rel);
        }
    }
    ASSERT_GT(shared_and_zarn.size(), 100u);
    std::string clashes;
    for (const auto *names : {&shared_and_zarn, &shared_and_mirel})
    {
        for (const auto &[name, places] : *names)
        {
            if (places.size() > 1)
            {
                for (const std::string &place : places)
                {
                    clashes += place + " ";
                }
                clashes += "\n";
            }
        }
    }
    EXPECT_TRUE(clashes.empty()) << clashes;
}
