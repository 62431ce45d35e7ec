// The engine's start-up run as a child process on fixture files: the data
// files load in their fixed order, the configuration file is written at exit
// and read back, and a missing IWAD ends with the search's message.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "process.h"
#include "wad_writer.h"

namespace
{

// An environment that keeps the engine inside dir: no IWAD folders from the
// machine, configuration under dir.
std::vector<std::string> IsolatedEnv(const TempDir &dir)
{
    // Home and data folders all lie below the temporary directory, so the configuration ends up in
    // xdg/marl-zarn there and goes away with the test.
    return {"HOME=" + dir.path(), "XDG_DATA_HOME=" + dir.file("xdg"),
            "XDG_DATA_DIRS=" + dir.file("xdgdirs"), "ZARNWADDIR=", "ZARNWADPATH="};
}

// The smallest IWAD these tests start with: a palette, the first map of four episodes, one sprite
// and one flat. The load-order test expects the version line printed for this content, so changing
// the maps can change that line.
std::string MakeIwad(const TempDir &dir, const std::string &name)
{
    WadWriter wad(true);
    wad.Add("PLAYPAL", MakePlaypal());
    AddMap(wad, "E1M1", MakeSquareRoom());
    AddMap(wad, "E2M1", MakeSquareRoom());
    AddMap(wad, "E3M1", MakeSquareRoom());
    AddMap(wad, "E4M1", MakeSquareRoom());
    wad.Add("S_START").Add("TROOA1", MakePatch(1, 1, {1}, 255, 0, 0)).Add("S_END");
    wad.Add("F_START").Add("FLOOR", MakeFlat(3)).Add("F_END");
    return wad.Write(dir.file(name));
}

// Reuses the flat name FLOOR from the IWAD with other content, so that loading it replaces
// something.
std::string MakePwad(const TempDir &dir, const std::string &name)
{
    WadWriter wad(false);
    wad.Add("DEMO1", std::string(16, '\0'));
    wad.Add("F_START").Add("FLOOR", MakeFlat(7)).Add("F_END");
    return wad.Write(dir.file(name));
}

// Returns a value, so it cannot use ASSERT. If the text is missing it records a failure and
// returns npos, the largest size_t, which can make order checks after it fail too.
size_t Find(const std::string &text, const std::string &what)
{
    size_t at = text.find(what);
    EXPECT_NE(at, std::string::npos) << "missing: " << what << "\nin:\n" << text;
    return at;
}

}  // namespace

TEST(Startup, LoadsFilesInOrderAndIdentifiesTheGame)
{
    TempDir dir;
    std::string iwad = MakeIwad(dir, "zarn.wad");
    std::string a = MakePwad(dir, "a.wad");
    std::string b = MakePwad(dir, "b.wad");
    std::string c = dir.write("c.deh", "Patch File for DeHackEd v3.0\n\n[STRINGS]\n");

    // "-file" is given before "-merge" on purpose: the expected order below comes from the engine
    // and not from the command line.
    process_result_t r = RunProcess(
        MARL_ZARN_BINARY,
        {"marl-zarn", "-nogui", "-iwad", iwad, "-file", a, "-merge", b, "-deh", c},
        IsolatedEnv(dir), dir.path());
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;

    // Patches come before add-ons; "-merge" before "-file".
    size_t banner = Find(r.out, "Marlune Zarn 9.1");
    size_t zone = Find(r.out, "Z_Init: Init zone memory allocation daemon.");
    size_t winit = Find(r.out, "W_Init: Init WADfiles.\n");
    size_t added = Find(r.out, "  adding " + iwad + "\n");
    size_t deh = Find(r.out, " loading " + c + "\n");
    size_t merged_b = Find(r.out, "  merging " + b + "\n");
    // Files given with "-file" are reported as merging too.
    size_t merged_a = Find(r.out, "  merging " + a + "\n");
    size_t lumps = Find(r.out, "  loaded 0 DEHACKED lumps from PWAD files.\n");
    size_t version = Find(r.out, "Emulating the behavior of the 'Sovrane Zarn' executable.\n");
    // Neighbours are compared in pairs, which together fix the whole sequence.
    EXPECT_LT(banner, zone);
    EXPECT_LT(zone, winit);
    EXPECT_LT(winit, added);
    EXPECT_LT(added, deh);
    EXPECT_LT(deh, merged_b);
    EXPECT_LT(merged_b, merged_a);
    EXPECT_LT(merged_a, lumps);
    EXPECT_LT(lumps, version);
}

TEST(Startup, NoIwadAnywhere)
{
    TempDir dir;
    process_result_t r =
        RunProcess(MARL_ZARN_BINARY, {"marl-zarn", "-nogui"}, IsolatedEnv(dir), dir.path());
    EXPECT_EQ(r.exit_status, 255);
    // rfind from position 0 matches just at the start, so nothing may be printed to the error
    // stream before this message.
    EXPECT_EQ(r.err.rfind("Game mode indeterminate, no IWAD file was found.", 0), 0u) << r.err;
}

TEST(Startup, ConfigurationWrittenAtExitAndReadBack)
{
    TempDir dir;
    std::string iwad = MakeIwad(dir, "zarn.wad");
    std::vector<std::string> env = IsolatedEnv(dir);
    const std::string config = dir.file("xdg/marl-zarn/marl-zarn.ini");

    process_result_t r =
        RunProcess(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "-iwad", iwad}, env, dir.path());
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    std::string text = ReadWholeFile(config);
    // Has to stop the test: without the row, the replacement below would start from npos and
    // throw.
    ASSERT_NE(text.find("autoload_wad"), std::string::npos) << text;
    EXPECT_NE(r.out.find("  adding extras.wad"), std::string::npos);

    // Switching the extras off in the file is honoured at the next start.
    size_t at = text.find("autoload_wad");
    // The line break is left out of the replaced range, so the next row stays on its own line.
    size_t end = text.find('\n', at);
    text.replace(at, end - at, "autoload_wad                  0");
    dir.write("xdg/marl-zarn/marl-zarn.ini", text);
    r = RunProcess(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "-iwad", iwad}, env, dir.path());
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    // The same message that the first run had to print must now be gone, which shows that the file
    // was read.
    EXPECT_EQ(r.out.find("  adding extras.wad"), std::string::npos) << r.out;

    // "-config" puts the file elsewhere.
    const std::string other = dir.file("other.ini");
    // The new file does not exist before this run, so finding the row in it proves that it was
    // written there.
    r = RunProcess(MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "-iwad", iwad, "-config", other},
                   env, dir.path());
    ASSERT_EQ(r.exit_status, 0) << r.out << r.err;
    EXPECT_NE(ReadWholeFile(other).find("autoload_wad"), std::string::npos);
}

// Runs the engine on a complete sample file instead of a fixture, checking just that it starts and
// ends normally.
TEST(Startup, SampleIwadStarts)
{
    TempDir dir;
    process_result_t r = RunProcess(
        MARL_ZARN_BINARY, {"marl-zarn", "-nogui", "-iwad", MARL_SAMPLE_WAD}, IsolatedEnv(dir),
        dir.path());
    EXPECT_EQ(r.exit_status, 0) << r.out << r.err;
}
