// Every switch of both engines, as each engine's "-help" lists it from its
// switch tables: each one is named in the README, each switch the sources
// read is in a table, and every switch that takes a value refuses, before
// any start-up step, a value that is missing, empty or another switch.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "process.h"

namespace fs = std::filesystem;

namespace
{

// One entry of the list: the switch and the values it takes, as "-help"
// shows them ("-recordfrom SLOT NAME"); a value in brackets is optional.
struct listed_switch_t
{
    std::string name;
    int required = 0;  // the values it needs
    bool list = false;  // its first value is a list of files ("FILE...")
};

struct engine_t
{
    const char *label;
    const char *binary;
};

const engine_t engines[] = {{"marl-zarn", MARL_ZARN_BINARY}, {"marl-mirel", MARL_MIREL_BINARY}};

process_result_t RunWith(const engine_t &engine, const std::vector<std::string> &switches)
{
    TempDir dir;
    std::vector<std::string> args = {engine.binary, "-nogui"};
    args.insert(args.end(), switches.begin(), switches.end());
    return RunEngine(engine.binary, args, IsolatedEngineEnv(dir), dir.path(), 60);
}

// The switches of an engine, from the list that ends its "-help".
std::vector<listed_switch_t> ListedSwitches(const engine_t &engine)
{
    const process_result_t r = RunWith(engine, {"-help"});
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
    const std::string heading = "Every switch (the README says what each does):\n";
    const size_t at = r.out.find(heading);
    EXPECT_NE(at, std::string::npos) << r.out;
    std::vector<listed_switch_t> listed;
    if (at == std::string::npos)
    {
        return listed;
    }
    std::istringstream lines(r.out.substr(at + heading.size()));
    std::string text;
    for (std::string line; std::getline(lines, line) && line.rfind("  ", 0) == 0;)
    {
        text += line.substr(2) + " ";
    }
    std::istringstream items(text);
    for (std::string item; std::getline(items, item, ',');)
    {
        std::istringstream words(item);
        listed_switch_t entry;
        words >> entry.name;
        for (std::string value; words >> value;)
        {
            if (value[0] != '[')
            {
                ++entry.required;
                entry.list = entry.list || (entry.required == 1 && value.ends_with("..."));
            }
        }
        if (!entry.name.empty())
        {
            listed.push_back(entry);
        }
    }
    EXPECT_GT(listed.size(), 50u) << r.out;
    return listed;
}

std::set<std::string> Names(const std::vector<listed_switch_t> &listed)
{
    std::set<std::string> names;
    for (const listed_switch_t &entry : listed)
    {
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name << " is listed twice";
    }
    return names;
}

std::string ReadFile(const std::string &path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// A value switch given without its value, with an empty one, with another
// switch in its place and (for a list of files) with an empty file among
// them: each is refused with one line that names the switch and says what
// to give it, before the engine starts anything.
TEST(Switches, EveryValueIsRefusedWhenMissingEmptyOrASwitch)
{
    for (const engine_t &engine : engines)
    {
        int swept = 0;
        for (const listed_switch_t &entry : ListedSwitches(engine))
        {
            for (int k = 0; k < entry.required; ++k)
            {
                const std::vector<std::string> given(k, "1");
                const std::string which = k == 0 ? "" : "second ";
                struct refusal_t
                {
                    std::vector<std::string> tail;
                    std::string line;
                };
                std::vector<refusal_t> refusals = {
                    {{}, entry.name + ": no " + which + "value follows it; give "},
                    {{""}, entry.name + ": its " + which + "value is empty; give "},
                    {{"-nomonsters", "-skill", "2"},
                     entry.name + ": '-nomonsters' is a switch, not its " + which + "value; give "},
                };
                if (entry.list && k == 0)
                {
                    refusals.push_back({{"a.wad", "", "b.wad"}, entry.name + ": one of its values is empty; give "});
                }
                for (const refusal_t &refusal : refusals)
                {
                    std::vector<std::string> args = {entry.name};
                    args.insert(args.end(), given.begin(), given.end());
                    args.insert(args.end(), refusal.tail.begin(), refusal.tail.end());
                    std::string named = engine.label;
                    for (const std::string &arg : args)
                    {
                        named += " '" + arg + "'";
                    }
                    SCOPED_TRACE(named);
                    const process_result_t r = RunWith(engine, args);
                    EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
                    EXPECT_NE(r.err.find(refusal.line), std::string::npos) << r.err;
                    EXPECT_EQ(r.out.find("Z_Init:"), std::string::npos) << "refused before the start-up\n" << r.out;
                    ++swept;
                }
            }
        }
        EXPECT_GT(swept, 100) << engine.label;

        // A response file's name, given either way, is held to the same rule.
        const struct
        {
            std::vector<std::string> args;
            std::string line;
        } response_cases[] = {
            {{"@"}, "@: no file name follows it; give a response file as @FILE."},
            {{"-response", ""}, "-response: its value is empty; give a response file."},
            {{"-response", "-warp", "1"}, "-response: '-warp' is a switch, not its value; give a response file."},
        };
        for (const auto &c : response_cases)
        {
            SCOPED_TRACE(std::string(engine.label) + " " + c.args[0]);
            const process_result_t r = RunWith(engine, c.args);
            EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
            EXPECT_NE(r.err.find(c.line), std::string::npos) << r.err;
        }
    }
}

// Values the same rule lets through: standard output for "-statdump", a
// negative number where a number goes, a server name that begins with '-'
// but is no switch, and a list of files that ends at the next switch.
TEST(Switches, ValuesThatLookLikeSwitchesButAreNotStillWork)
{
    const struct
    {
        const engine_t &engine;
        std::vector<std::string> args;
        std::string line;  // what the run goes on to say (on either stream)
    } cases[] = {
        {engines[0], {"-statdump", "-", "-iwad", "missing.wad"}, "IWAD file 'missing.wad' not found"},
        {engines[0], {"-timer", "-1"}, "-timer -1: the minutes (0: no limit) are a number from 0 to 1000000"},
        {engines[1], {"-display", "-1"}, "-display -1: a display is a number from 0 to 63"},
        {engines[0], {"-servername", "-=[ a name ]=-", "-iwad", "missing.wad"}, "IWAD file 'missing.wad' not found"},
        {engines[1], {"-file", "a.wad", "-iwad", "missing.wad"}, "IWAD file 'missing.wad' not found"},
    };
    for (const auto &c : cases)
    {
        SCOPED_TRACE(std::string(c.engine.label) + " " + c.args[0] + " " + c.args[1]);
        const process_result_t r = RunWith(c.engine, c.args);
        EXPECT_EQ(r.exit_status, 255) << r.out << r.err;
        EXPECT_NE((r.out + r.err).find(c.line), std::string::npos) << r.out << r.err;
    }
}

// Every switch of both engines' lists is named in the README, in backticks
// alone or with its value ("`-warp N`"), so that a switch added to a table
// cannot be left out of it; and every switch the sources search for is in
// the list of an engine that takes it, so that one cannot be left out of
// the tables either.
TEST(Switches, TheReadmeNamesEverySwitchAndTheTablesHoldEveryOneRead)
{
    const std::set<std::string> zarn = Names(ListedSwitches(engines[0]));
    const std::set<std::string> mirel = Names(ListedSwitches(engines[1]));
    std::set<std::string> every = zarn;
    every.insert(mirel.begin(), mirel.end());

    const std::string readme = ReadFile(MARL_README);
    ASSERT_FALSE(readme.empty()) << MARL_README;
    for (const std::string &name : every)
    {
        const std::string quoted = "`" + name;
        bool named = false;
        for (size_t at = readme.find(quoted); at != std::string::npos && !named; at = readme.find(quoted, at + 1))
        {
            const char next = at + quoted.size() < readme.size() ? readme[at + quoted.size()] : '\0';
            named = next == '`' || next == ' ';
        }
        EXPECT_TRUE(named) << name << " is not named in the README";
    }

    // Texts of the sources that look like switches but are none: the words
    // of the snd_dmxoption setting and a part of a file name.
    const std::set<std::string> not_switches = {"-opl3", "-reverse", "-recovered-"};
    const std::regex literal("\"(-[a-z0-9][a-z0-9_-]*)\"");
    const fs::path root = MARL_SOURCE_DIR;
    int files = 0;
    for (const fs::directory_entry &file : fs::recursive_directory_iterator(root))
    {
        const std::string extension = file.path().extension().string();
        if (!file.is_regular_file() || (extension != ".cpp" && extension != ".h"))
        {
            continue;
        }
        ++files;
        const std::string relative = fs::relative(file.path(), root).string();
        // The Mirel engine names the other engine's server switches to
        // refuse them, and the shared layer's switches belong to either
        // engine: only the Zarn engine's own sources are held to its list.
        const bool zarn_only = relative.rfind("zarn/", 0) == 0;
        const std::set<std::string> &allowed = zarn_only ? zarn : every;
        const std::string text = ReadFile(file.path().string());
        for (std::sregex_iterator it(text.begin(), text.end(), literal), end; it != end; ++it)
        {
            const std::string name = (*it)[1];
            if (not_switches.count(name) == 0)
            {
                EXPECT_TRUE(allowed.count(name) == 1)
                    << relative << " reads " << name << ", which no switch table of "
                    << (zarn_only ? "marl-zarn" : "either engine") << " holds";
            }
        }
    }
    EXPECT_GT(files, 300);
}

}  // namespace
