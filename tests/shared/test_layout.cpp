// The seams of the source tree, read from the sources themselves: each
// engine's simulation (src/zarn/play; src/mirel/actors with src/mirel/world)
// includes only its own and shared headers, never one of the renderer, the
// game core, the screens or the menus; the shared layer includes no engine
// header; neither engine includes the other's.
// Every include form is read: quoted names and paths (also relative ones,
// "../game/g_game.h", and paths from the source root,
// "mirel/render/r_data.h") and angle brackets that name a project header.
// Each is looked up as the compiler does (a quoted one next to the
// including file first) and must land in a folder the file may see.
// The build keeps the same seams (each simulation is compiled with only
// its own folders and the shared layer on its include path, the shared
// layer without the engines'): that is checked on the include folders the
// build gives its targets.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "process.h"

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
    bool quoted;        // "header" rather than <header>
};

std::string Describe(const std::vector<breach_t> &breaches)
{
    std::string text;
    for (const breach_t &b : breaches)
    {
        text += b.file + ":" + std::to_string(b.line) + " includes " +
                (b.quoted ? "\"" + b.header + "\"" : "<" + b.header + ">") +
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

// An include line: the header as written and whether it was quoted.
struct include_t
{
    bool found = false;  // the line is an include of a named header
    bool quoted = false;
    std::string header;
};

include_t ParseInclude(const std::string &text)
{
    static const std::regex include_line(R"re(^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>))re");
    std::smatch match;
    include_t include;
    if (std::regex_search(text, match, include_line))
    {
        include.found = true;
        include.quoted = match[1].matched;
        include.header = include.quoted ? match[1].str() : match[2].str();
    }
    return include;
}

// The path as the file system names it, for comparing folders.
fs::path Canonical(const fs::path &path)
{
    std::error_code ec;
    const fs::path canonical = fs::weakly_canonical(path, ec);
    return ec ? path.lexically_normal() : canonical;
}

// Checks every include of the files. The header is looked up as the
// compiler does: a quoted one next to the file first, then in the allowed
// folders (the source root among them, where a path from the root is
// found). Where it is found must be one of the allowed folders. A header
// found nowhere allowed is named from the first of the other folders that
// holds it; an angle-bracket header that no folder holds is a system one.
// An include line already reported by an earlier check is not reported
// again.
void CheckIncludes(const fs::path &root, const std::vector<fs::path> &files,
                   const std::vector<fs::path> &allowed, const std::vector<fs::path> &elsewhere,
                   std::vector<breach_t> *breaches)
{
    std::vector<fs::path> allowed_folders;
    for (const fs::path &folder : allowed)
    {
        allowed_folders.push_back(Canonical(folder));
    }
    const auto is_allowed = [&](const fs::path &header)
    {
        const fs::path folder = Canonical(header).parent_path();
        return std::find(allowed_folders.begin(), allowed_folders.end(), folder) !=
               allowed_folders.end();
    };
    for (const fs::path &file : files)
    {
        std::ifstream in(file);
        std::string text;
        int line = 0;
        while (std::getline(in, text))
        {
            ++line;
            const include_t include = ParseInclude(text);
            if (!include.found)
            {
                continue;
            }
            std::vector<fs::path> search;
            if (include.quoted)
            {
                search.push_back(file.parent_path());
            }
            search.insert(search.end(), allowed.begin(), allowed.end());
            std::string found;
            bool resolved = false;
            for (const fs::path &folder : search)
            {
                if (fs::is_regular_file(folder / include.header))
                {
                    resolved = true;
                    if (!is_allowed(folder / include.header))
                    {
                        found = Canonical(folder / include.header).lexically_relative(Canonical(root)).string();
                    }
                    break;
                }
            }
            if (resolved && found.empty())
            {
                continue;
            }
            if (!resolved)
            {
                for (const fs::path &folder : elsewhere)
                {
                    if (fs::is_regular_file(folder / include.header))
                    {
                        found = Canonical(folder / include.header).lexically_relative(Canonical(root)).string();
                        break;
                    }
                }
                if (found.empty() && !include.quoted)
                {
                    continue;  // a system header
                }
            }
            const std::string name = fs::relative(file, root).string();
            const bool known = std::any_of(breaches->begin(), breaches->end(),
                                           [&](const breach_t &b)
                                           { return b.file == name && b.line == line; });
            if (!known)
            {
                breaches->push_back({name, line, include.header, found, include.quoted});
            }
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

// The include folders the build gives each simulation and each shared
// library hold only what the layout lets it see: in the source tree, its
// own folders and the shared layer's (never src/ itself, through which
// "zarn/..." and "mirel/..." would be found); elsewhere, a folder that
// links into the project (the build's folder of the stand-alone libraries)
// links only shared folders.
// Reads the build's listing ("target;folder;..." a line) for the source
// root; returns the folders that break a seam, one a line, and fills
// *seen with each target's folders.
static std::string WrongIncludeFolders(const fs::path &source_root, std::istream &in,
                                       std::map<std::string, std::vector<fs::path>> *seen_out)
{
    std::map<std::string, std::vector<fs::path>> &seen = *seen_out;
    const fs::path root = Canonical(source_root);
    const fs::path project = root.parent_path();
    const std::map<std::string, std::vector<fs::path>> own = {
        {"zarn_sim", {root / "zarn" / "play"}},
        {"mirel_sim", {root / "mirel" / "actors", root / "mirel" / "world"}},
    };
    const auto inside = [](const fs::path &path, const fs::path &folder)
    {
        const fs::path rel = path.lexically_relative(folder);
        return !rel.empty() && rel.begin()->string() != "..";
    };
    const auto shared = [&](const fs::path &folder)
    {
        if (folder.parent_path() != root)
        {
            return false;
        }
        const std::string name = folder.filename().string();
        return name != "zarn" && name != "mirel";
    };

    std::string line;
    std::string wrong;
    while (std::getline(in, line))
    {
        std::vector<std::string> fields;
        size_t start = 0;
        for (size_t end; (end = line.find(';', start)) != std::string::npos; start = end + 1)
        {
            fields.push_back(line.substr(start, end - start));
        }
        fields.push_back(line.substr(start));
        const std::string target = fields[0];
        const auto mine = own.find(target);
        const auto allowed = [&](const fs::path &folder)
        {
            return shared(folder) ||
                   (mine != own.end() && std::find(mine->second.begin(), mine->second.end(),
                                                   folder) != mine->second.end());
        };
        for (size_t i = 1; i < fields.size(); ++i)
        {
            if (fields[i].empty())
            {
                continue;
            }
            const fs::path folder = Canonical(fields[i]);
            seen[target].push_back(folder);
            if (inside(folder, root) || folder == root)
            {
                if (!allowed(folder))
                {
                    wrong += target + ": " + folder.string() + "\n";
                }
                continue;
            }
            std::error_code ec;
            for (const fs::directory_entry &entry : fs::directory_iterator(folder, ec))
            {
                if (!entry.is_symlink())
                {
                    continue;
                }
                const fs::path linked = Canonical(entry.path());
                if ((inside(linked, project) || linked == project) && !allowed(linked))
                {
                    wrong += target + ": " + entry.path().string() + " -> " + linked.string() + "\n";
                }
            }
        }
    }
    return wrong;
}

TEST(Layout, TheBuildsIncludeFoldersKeepTheSeams)
{
    const fs::path root = Canonical(MARL_SOURCE_DIR);
    std::ifstream in(MARL_INCLUDE_FOLDERS_FILE);
    ASSERT_TRUE(in) << MARL_INCLUDE_FOLDERS_FILE;
    std::map<std::string, std::vector<fs::path>> seen;
    const std::string wrong = WrongIncludeFolders(root, in, &seen);
    const std::map<std::string, std::vector<fs::path>> own = {
        {"zarn_sim", {root / "zarn" / "play"}},
        {"mirel_sim", {root / "mirel" / "actors", root / "mirel" / "world"}},
    };
    // A file that lists nothing would pass.
    for (const auto &[target, folders] : own)
    {
        for (const fs::path &folder : folders)
        {
            EXPECT_NE(std::find(seen[target].begin(), seen[target].end(), folder), seen[target].end())
                << target << " lacks " << folder;
        }
        EXPECT_NE(std::find(seen[target].begin(), seen[target].end(), root / "base"), seen[target].end())
            << target << " lacks the shared folders";
    }
    EXPECT_GE(seen.size(), 10u);
    EXPECT_TRUE(wrong.empty()) << wrong;
}

// The folder check on a small tree: a simulation that sees another folder
// of its engine, a shared library that sees src/ itself, and a folder of
// links that links an engine's folder are each reported.
TEST(Layout, IncludeFoldersThatBreakASeamAreReported)
{
    const TempDir scratch;
    const fs::path top = scratch.path();
    const fs::path root = top / "src";
    for (const char *folder : {"base", "opl", "zarn/play", "zarn/render", "mirel/actors", "mirel/world"})
    {
        fs::create_directories(root / folder);
    }
    fs::create_directories(top / "build" / "include");
    fs::create_symlink(root / "opl", top / "build" / "include" / "opl");
    fs::create_directories(top / "build" / "bad");
    fs::create_symlink(root / "zarn", top / "build" / "bad" / "zarn");
    const std::string r = Canonical(root).string();
    const std::string b = Canonical(top / "build").string();
    std::istringstream listing(
        "zarn_sim;" + r + "/zarn/play;" + r + "/base;" + b + "/include;/usr/include\n"
        "mirel_sim;" + r + "/mirel/actors;" + r + "/mirel/world;" + r + "/opl\n"
        "zarn_sim;" + r + "/zarn/render\n"
        "mirel_sim;" + r + "/zarn/play\n"
        "marl_base;" + r + "/base;" + r + "\n"
        "marl_wad;" + b + "/bad\n");
    std::map<std::string, std::vector<fs::path>> seen;
    const std::string wrong = WrongIncludeFolders(root, listing, &seen);
    EXPECT_EQ(wrong, "zarn_sim: " + r + "/zarn/render\n" + "mirel_sim: " + r + "/zarn/play\n" +
                         "marl_base: " + r + "\n" + "marl_wad: " + b + "/bad/zarn -> " + r + "/zarn\n");
    EXPECT_EQ(seen["zarn_sim"].size(), 5u);
}

// Include lines as the checker reads them.
TEST(Layout, IncludeLinesAreReadInEveryForm)
{
    const struct
    {
        const char *line;
        bool found;
        bool quoted;
        const char *header;
    } cases[] = {
        {"#include \"p_local.h\"", true, true, "p_local.h"},
        {"  #  include \"../game/g_game.h\"  // why", true, true, "../game/g_game.h"},
        {"#include\"mirel/render/r_data.h\"", true, true, "mirel/render/r_data.h"},
        {"#include <sb_bar.h>", true, false, "sb_bar.h"},
        {"\t# include <sys/stat.h>", true, false, "sys/stat.h"},
        {"// #include \"g_game.h\"", false, false, ""},
        {"#include HEADER_NAME", false, false, ""},
        {"#define INCLUDE \"x.h\"", false, false, ""},
        {"#include \"unterminated.h", false, false, ""},
    };
    for (const auto &c : cases)
    {
        const include_t include = ParseInclude(c.line);
        EXPECT_EQ(include.found, c.found) << c.line;
        EXPECT_EQ(include.quoted, c.quoted) << c.line;
        EXPECT_EQ(include.header, c.header) << c.line;
    }
}

// The checker on a small tree with one breach of each kind planted among
// allowed includes: names, paths relative to the including file, paths
// from the source root and angle brackets.
TEST(Layout, EveryKindOfBreachIsReported)
{
    const TempDir scratch;
    const fs::path root = scratch.path();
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
              "  #  include \"r_main.h\"\n// #include \"g_game.h\"\n#include \"g_game.h\"\n"
              "#include \"../render/r_main.h\"\n#include \"../play/p_local.h\"\n");
    WriteFile(root / "wad" / "w_wad.cpp",
              "#include \"m_fixed.h\"\n#include \"opl/opl.h\"\n#include \"p_local.h\"\n"
              "#include \"zarn/play/p_local.h\"\n#include <opl/opl.h>\n");
    WriteFile(root / "mirel" / "world" / "p_map.cpp",
              "#include \"p_local.h\"\n#include \"r_main.h\"\n#include <sb_bar.h>\n"
              "#include <p_mobj.h>\n#include <SDL.h>\n");
    WriteFile(root / "mirel" / "actors" / "p_user.cpp",
              "#include \"p_mobj.h\"\n#include \"s_sound.h\"\n#include \"r_data.h\"\n"
              "#include \"m_fixed.h\"\n#include \"sb_bar.h\"\n#include \"mn_menu.h\"\n"
              "#include \"mirel/render/r_data.h\"\n#include \"../world/p_local.h\"\n");
    WriteFile(root / "mirel" / "world" / "p_spec.cpp",
              "#include \"p_mobj.h\"\n#include \"g_game.h\"\n");
    WriteFile(root / "mirel" / "render" / "r_things.cpp",
              "#include \"r_data.h\"\n#include \"p_mobj.h\"\n#include \"s_sound.h\"\n");

    const layout_report_t report = CheckLayout(root);

    const std::vector<std::string> expected = {
        "zarn/play/p_map.cpp:4 r_main.h zarn/render/r_main.h",
        "zarn/play/p_map.cpp:6 g_game.h zarn/game/g_game.h",
        "zarn/play/p_map.cpp:7 ../render/r_main.h zarn/render/r_main.h",
        "mirel/actors/p_user.cpp:2 s_sound.h mirel/game/s_sound.h",
        "mirel/actors/p_user.cpp:3 r_data.h mirel/render/r_data.h",
        "mirel/actors/p_user.cpp:5 sb_bar.h mirel/screens/sb_bar.h",
        "mirel/actors/p_user.cpp:6 mn_menu.h mirel/menu/mn_menu.h",
        "mirel/actors/p_user.cpp:7 mirel/render/r_data.h mirel/render/r_data.h",
        "mirel/world/p_map.cpp:2 r_main.h zarn/render/r_main.h",
        "mirel/world/p_map.cpp:3 sb_bar.h mirel/screens/sb_bar.h",
        "mirel/world/p_spec.cpp:2 g_game.h mirel/game/g_game.h",
        "wad/w_wad.cpp:3 p_local.h zarn/play/p_local.h",
        "wad/w_wad.cpp:4 zarn/play/p_local.h zarn/play/p_local.h",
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
