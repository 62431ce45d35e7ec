// Configuration table, binding, the configuration file and the folders
// chosen from settings.

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "m_argv.h"
#include "m_config.h"
#include "process.h"

namespace fs = std::filesystem;

namespace
{

// Looks a variable up by its exact, case-sensitive name. Section rows are passed over, so a title
// such as "Renderer" gives -1 just as an unknown name does. Callers have to check for -1 before
// they index the table with the result.
int RowIndex(const char *name)
{
    for (int i = 0; i < NUM_CONFIG_DEFAULTS; ++i)
    {
        if (zarn_defaults_list[i].type != DEFAULT_SECTION &&
            strcmp(zarn_defaults_list[i].name, name) == 0)
        {
            return i;
        }
    }
    return -1;
}

// Null means that no limit is listed for the name, and the round-trip test then picks a value of
// its own. Float limits are matched by whole name only; unlike the integer ones they have no
// prefix form.
const config_float_range_t *FloatRangeFor(const char *name)
{
    for (int i = 0; i < num_config_float_ranges; ++i)
    {
        if (strcmp(name, config_float_ranges[i].name) == 0)
        {
            return &config_float_ranges[i];
        }
    }
    return nullptr;
}

// The first entry that fits wins. An entry with prefix set covers each variable whose name begins
// with r.name, so one entry can limit a whole group of rows; the others need the full name. Null
// means the variable has no limit.
const config_range_t *RangeFor(const char *name)
{
    for (int i = 0; i < num_config_ranges; ++i)
    {
        const config_range_t &r = config_ranges[i];
        if (r.prefix ? strncmp(name, r.name, strlen(r.name)) == 0 : strcmp(name, r.name) == 0)
        {
            return &r;
        }
    }
    return nullptr;
}

// The configuration code keeps its state in globals, while each test binds its own local variables
// to them. The fixture therefore puts those globals back to a known start before a test. Some
// tests also call SetUp again in the middle of a loop, to drop bindings to variables that have
// gone out of scope.
class ConfigTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Bindings left by an earlier test point at locals that no longer exist, and a later load
        // or save would go through them. Section rows are left alone because their bound mark
        // belongs to the table itself and is never set again by a bind call.
        for (default_t &def : zarn_defaults_list)
        {
            if (def.type != DEFAULT_SECTION)
            {
                def.location = nullptr;
                def.bound = 0;
                def.untranslated = 0;
                def.translated = 0;
            }
        }
        // The name is heap memory that M_LoadDefaults chose in an earlier run. Setting it to null
        // after the free matters because SetUp may run again before another load, and would
        // otherwise free the same block twice.
        free(zarn_defaults.filename);
        zarn_defaults.filename = nullptr;
        // With no base folder set, M_GetAutoloadDir has to choose its default again, whatever
        // folder an earlier test configured.
        autoload_path = nullptr;
        ShotPathConfig = nullptr;
        // One test switches this to another file name. ConfigPath and Load count on the name set
        // here, so it is restored every time.
        default_main_config = "marl-zarn.ini";
        // myargv still points into the argument strings of the previous fixture object, which are
        // gone by now, so it has to be replaced before anything looks at the command line.
        SetArgs({});
        ::testing::internal::CaptureStdout();
        M_SetConfigDir(dir.path().c_str());
        ::testing::internal::GetCapturedStdout();
    }

    // Builds a C style argument vector: args owns the text and argp holds pointers into it. The
    // pointers are taken only after args has its final size, since a later insertion could move
    // the strings. They stay good until the next SetArgs call or the end of the fixture.
    void SetArgs(const std::vector<std::string> &extra)
    {
        args = {"marl-zarn", "-nogui"};
        args.insert(args.end(), extra.begin(), extra.end());
        argp.clear();
        for (std::string &a : args)
        {
            argp.push_back(a.data());
        }
        // As with the arguments of main, a null pointer closes the array and is not counted in
        // myargc: with no extra arguments myargc is 2 and argp has three entries.
        argp.push_back(nullptr);
        myargc = static_cast<int>(args.size());
        myargv = argp.data();
    }

    // Has to agree with the default_main_config set in SetUp. A test that passes -config reads and
    // writes a different path and must not look here for its result.
    std::string ConfigPath() const { return dir.file("marl-zarn.ini"); }

    // Writes the configuration file and reads it; returns what was printed.
    std::string Load(const std::string &contents)
    {
        // Variables must be bound before this call, because entries for unbound rows are skipped.
        // The text goes to the ordinary file, so a test that passes -config writes its own file
        // and calls M_LoadDefaults itself. Only standard output is captured here; a caller that
        // wants the warnings captures standard error around the call.
        dir.write("marl-zarn.ini", contents);
        ::testing::internal::CaptureStdout();
        M_LoadDefaults();
        return ::testing::internal::GetCapturedStdout();
    }

    // Saves and returns the warnings printed.
    std::string Save()
    {
        ::testing::internal::CaptureStderr();
        // Needs an earlier load, which is what chooses the file name. Googletest allows one
        // capture per stream at a time, so this must not be called while the caller is capturing
        // standard error.
        M_SaveDefaults();
        return ::testing::internal::GetCapturedStderr();
    }

    TempDir dir;
    std::vector<std::string> args;
    // Pointers into args, not copies; the two are rebuilt together by SetArgs.
    std::vector<char *> argp;
};

// The line of a saved file that sets name, or "" when there is none.
std::string LineOf(const std::string &file, const std::string &name)
{
    size_t pos = 0;
    while (pos < file.size())
    {
        size_t end = file.find('\n', pos);
        // When the last line has no newline, end is npos and the length becomes huge; substr cuts
        // it to what is left, so that line is still compared before the loop stops.
        std::string line = file.substr(pos, end - pos);
        // The blank is part of the comparison, so a search for "mouse_sensitivity" does not stop
        // at the line of "mouse_sensitivity_y".
        if (line.compare(0, name.size() + 1, name + " ") == 0)
        {
            return line;
        }
        if (end == std::string::npos)
        {
            break;
        }
        pos = end + 1;
    }
    return "";
}

// The value written after the name and its padding.
std::string ValueOf(const std::string &file, const std::string &name)
{
    std::string line = LineOf(file, name);
    // The search starts right behind the name and skips the padding: for vid_fov it begins at
    // index 7 and finds the value at 30. If LineOf returned an empty string the start lies past
    // its end, the search gives npos and the result is "", so an absent variable and an empty
    // value look alike here.
    size_t start = line.find_first_not_of(' ', name.size());
    return start == std::string::npos ? "" : line.substr(start);
}

}  // namespace

// Checks that the table fits the text format. A name ends at the first blank in the file, so it
// may hold no space or tab, and a repeated name would make two rows compete for one line. Quotes
// and the comment sign are ruled out as well.
TEST(ConfigTable, NamesAreUniqueAndReadable)
{
    std::vector<std::string> seen;
    int sections = 0;
    for (const default_t &def : zarn_defaults_list)
    {
        if (def.type == DEFAULT_SECTION)
        {
            // Sections count as bound from the start, since no test binds them and yet their
            // titles appear in the saved file.
            EXPECT_EQ(def.bound, 1) << def.name;
            ++sections;
            continue;
        }
        ASSERT_NE(def.name, nullptr);
        std::string name = def.name;
        ASSERT_FALSE(name.empty());
        EXPECT_LE(name.size(), 79u) << name;
        EXPECT_EQ(name.find_first_of(" \t\"#"), std::string::npos) << name;
        EXPECT_EQ(std::find(seen.begin(), seen.end(), name), seen.end()) << name;
        seen.push_back(name);
    }
    // The collection covers the whole table, which opens with a section.
    EXPECT_EQ(seen.size() + sections, std::size(zarn_defaults_list));
    // The count kept in zarn_defaults is separate from the array, so it has to follow when rows
    // are added or removed.
    EXPECT_EQ(zarn_defaults.numdefaults, static_cast<int32_t>(std::size(zarn_defaults_list)));
    EXPECT_EQ(zarn_defaults_list[0].type, DEFAULT_SECTION);
}

// Spot-checks the types of some rows, then ties the two limit tables to the main table. Limits
// refer to rows by name, so a renamed row would lose its limit without any compile error; this
// test is what notices.
TEST(ConfigTable, RowsHaveTheirTypes)
{
    struct
    {
        const char *name;
        int32_t type;
    } const cases[] = {
        {"autoload_path", DEFAULT_STRING},     {"opl_io_port", DEFAULT_INT_HEX},
        {"libsamplerate_scale", DEFAULT_FLOAT}, {"key_weapon8_2", DEFAULT_KEY},
        {"key_map_west", DEFAULT_KEY},         {"key_multi_msgplayer8_2", DEFAULT_KEY},
        {"mouseb_arti_all2", DEFAULT_INT},     {"joystick_physical_button10", DEFAULT_INT},
        {"chatmacro9", DEFAULT_STRING},        {"vid_b_intensity", DEFAULT_FLOAT},
        {"screenshots_format", DEFAULT_STRING}, {"vanilla_keyboard_mapping", DEFAULT_INT},
    };
    for (const auto &c : cases)
    {
        int i = RowIndex(c.name);
        // Has to stop the test on failure, because the next line uses i as an index and -1 would
        // read before the table.
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(zarn_defaults_list[i].type, c.type) << c.name;
    }
    // Every limit names integer rows of the table.
    for (int i = 0; i < num_config_ranges; ++i)
    {
        const config_range_t &r = config_ranges[i];
        int matches = 0;
        for (const default_t &def : zarn_defaults_list)
        {
            bool hit = def.type != DEFAULT_SECTION &&
                       (r.prefix ? strncmp(def.name, r.name, strlen(r.name)) == 0
                                 : strcmp(def.name, r.name) == 0);
            if (hit)
            {
                ++matches;
                // A prefix can catch more than was meant. If a new key, float or string row
                // happened to begin with the same letters as a limited group, it would fail here.
                EXPECT_TRUE(def.type == DEFAULT_INT || def.type == DEFAULT_INT_HEX) << def.name;
            }
        }
        EXPECT_GE(matches, 1) << r.name;
        EXPECT_LT(r.min, r.max) << r.name;
    }
    // Every float limit names a float row.
    for (int i = 0; i < num_config_float_ranges; ++i)
    {
        const config_float_range_t &r = config_float_ranges[i];
        const int row = RowIndex(r.name);
        ASSERT_GE(row, 0) << r.name;
        EXPECT_EQ(zarn_defaults_list[row].type, DEFAULT_FLOAT) << r.name;
        EXPECT_LT(r.min, r.max) << r.name;
    }
}

// Binds the whole table, saves it, clears the variables and reads the file back. Because it walks
// the table itself, a new row is covered without changing the test, as long as its value survives
// the trip through text.
TEST_F(ConfigTest, EveryBoundVariableIsSavedAndReadBack)
{
    // These arrays run parallel to the table, with entry i belonging to row i. Addresses of their
    // elements are handed to the bind calls, so the vectors have their full size from the start
    // and must not grow later.
    std::vector<int> ints(NUM_CONFIG_DEFAULTS);
    std::vector<float> floats(NUM_CONFIG_DEFAULTS);
    std::vector<char *> strings(NUM_CONFIG_DEFAULTS);
    std::vector<std::string> texts(NUM_CONFIG_DEFAULTS);
    std::vector<int> int_expect(NUM_CONFIG_DEFAULTS);
    std::vector<float> float_expect(NUM_CONFIG_DEFAULTS);

    // Key codes that have a scan code, and one (200) that has none.
    const int keys[] = {119, 182, 157, 13, 27, 172, 200, 255, 217, 49};
    for (int i = 0; i < NUM_CONFIG_DEFAULTS; ++i)
    {
        default_t &def = zarn_defaults_list[i];
        switch (def.type)
        {
        case DEFAULT_INT:
        case DEFAULT_INT_HEX:
        {
            const config_range_t *range = RangeFor(def.name);
            // A limited row gets its upper limit, because anything above it would be changed on
            // reading. The others get a number of their own: row 0 gives -5000, row 135 gives -5
            // and row 136 gives 32, so both signs are tried and mixed-up rows show.
            int_expect[i] = range != nullptr ? range->max : i * 37 - 5000;
            M_BindIntVariable(def.name, &ints[i]);
            break;
        }
        case DEFAULT_KEY:
            int_expect[i] = keys[i % 10];
            M_BindIntVariable(def.name, &ints[i]);
            break;
        case DEFAULT_FLOAT:
        {
            const config_float_range_t *range = FloatRangeFor(def.name);
            // A quarter is exact in binary, so rounding does not blur the comparison after the
            // value has been written as decimal text.
            float_expect[i] = range != nullptr ? range->max : static_cast<float>(i) + 0.25f;
            M_BindFloatVariable(def.name, &floats[i]);
            break;
        }
        case DEFAULT_STRING:
            // The quotes inside the text check that reading removes only the outer pair. The row
            // number shows which variable a wrong value came from.
            texts[i] = "value " + std::to_string(i) + " with \"quotes\"";
            M_BindStringVariable(def.name, &strings[i]);
            break;
        }
        // Runs for every row, though only the array that matches the row's type is bound. The
        // string variables point into texts, which must outlive the save.
        ints[i] = int_expect[i];
        floats[i] = float_expect[i];
        strings[i] = texts[i].data();
    }

    // Reading an empty file changes no variable but settles which file is written, which Save
    // needs.
    Load("");
    ASSERT_EQ(Save(), "");
    std::string file = ReadWholeFile(ConfigPath());

    // Every variable once, in table order, with the section titles between.
    size_t pos = 0;
    for (const default_t &def : zarn_defaults_list)
    {
        // Each kind of row leaves its own mark: a variable is a name at the start of a line, a
        // titled section is "# " and the title, and a section with an empty title shows as a blank
        // line.
        std::string expect = "\n\n";
        if (def.type != DEFAULT_SECTION)
        {
            expect = std::string("\n").append(def.name).append(" ");
        }
        else if (def.name[0] != '\0')
        {
            expect = std::string("# ").append(def.name).append("\n");
        }
        size_t at = file.find(expect, pos);
        ASSERT_NE(at, std::string::npos) << expect;
        // Moves on by one character and not by the whole match, because the newline that ends a
        // title is also the one searched for in front of the next variable. Since the position
        // only grows, a row out of order is not found.
        pos = at + 1;
    }
    // Values start in column 30; a 29-character name gets one blank.
    EXPECT_EQ(LineOf(file, "vid_fov"), "vid_fov                       135");
    EXPECT_EQ(LineOf(file, "vid_max_scaling_buffer_pixels").substr(0, 31),
              "vid_max_scaling_buffer_pixels -");
    EXPECT_EQ(ValueOf(file, "opl_io_port").substr(0, 2), "0x");

    for (int i = 0; i < NUM_CONFIG_DEFAULTS; ++i)
    {
        // Wiped so that the values compared below can only have come from the file.
        ints[i] = 0;
        floats[i] = 0;
        strings[i] = nullptr;
    }
    Load(file);

    for (int i = 0; i < NUM_CONFIG_DEFAULTS; ++i)
    {
        const default_t &def = zarn_defaults_list[i];
        switch (def.type)
        {
        case DEFAULT_INT:
        case DEFAULT_INT_HEX:
        case DEFAULT_KEY:
            EXPECT_EQ(ints[i], int_expect[i]) << def.name;
            break;
        case DEFAULT_FLOAT:
            EXPECT_FLOAT_EQ(floats[i], float_expect[i]) << def.name;
            break;
        case DEFAULT_STRING:
            ASSERT_NE(strings[i], nullptr) << def.name;
            EXPECT_EQ(strings[i], texts[i]) << def.name;
            break;
        }
    }
}

// Follows a key setting from the number in the file to the key code in the variable and back. Line
// "42" shows that the two numbers may differ: 42 and 54 both stand for key 182, and the save
// writes 54. Line "300" shows the opposite case, where the variable becomes 0 but the number in
// the file is kept.
TEST_F(ConfigTest, KeysAreTranslatedAndWrittenBackAsScanCodes)
{
    struct
    {
        const char *line;  // value in the file, or null for none
        int builtin;
        int key;           // key code after reading
        const char *written;
    } const cases[] = {
        {"17", 0, 119, "17"},     // w
        {"42", 0, 182, "54"},     // left shift reads as shift, written as right shift
        {"300", 5, 0, "300"},     // no such scan code: no key, the number is kept
        {"200", 0, 200, "200"},   // above 127 the number is the key code
        {nullptr, 119, 119, "17"},
        {nullptr, 252, 252, "252"},  // keypad minus has no scan code
        {nullptr, 0, 0, "0"},
        {"0x1d", 0, 157, "29"},
    };
    const char *names[] = {"key_up", "key_speed", "key_down", "key_left",
                           "key_right", "key_map_zoomout2", "key_fire2", "key_fire"};
    // Case i is tried on variable names[i], so a new case needs a new name, and that name has to
    // be a key row of the table.
    static_assert(std::size(names) == std::size(cases));

    int vars[std::size(cases)];
    std::string file;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        // Set before the load, because the cases without a line keep this value and are saved from
        // it.
        vars[i] = cases[i].builtin;
        M_BindIntVariable(names[i], &vars[i]);
        if (cases[i].line != nullptr)
        {
            file += std::string(names[i]) + " " + cases[i].line + "\n";
        }
    }
    Load(file);
    Save();
    std::string saved = ReadWholeFile(ConfigPath());
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        EXPECT_EQ(vars[i], cases[i].key) << names[i];
        EXPECT_EQ(ValueOf(saved, names[i]), cases[i].written) << names[i];
    }

    // A key changed after reading is written by its own scan code.
    vars[0] = 97;
    // The 17 read for this row earlier must not be written again now that the variable holds
    // another key.
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "key_up"), "30");
}

TEST_F(ConfigTest, ValuesAreParsedByRowType)
{
    // The base follows the C prefixes: "0x1F" is 31 and "010" is octal 8. Reading stops at the
    // first character that does not fit, so "800px" gives 800. A number too wide for the variable
    // keeps its low 32 bits, which turns 4294967295 into -1.
    struct
    {
        const char *name;
        const char *text;
        int expect;
    } const ints[] = {
        {"mouse_threshold", "0x1F", 31},     {"mouse_sensitivity", "0X1f", 31},
        {"mouse_sensitivity_y", "010", 8},   {"joystick_index", "-12", -12},
        {"vid_window_width", "800px", 800},  {"vid_window_height", "tall", 480},
        {"snd_samplerate", "4294967295", -1}, {"opl_io_port", "0x388", 0x388},
        {"gus_ram_kb", "  +77\t\r", 77},
    };
    // A float is read as a whole part, one character taken as the point, and a fraction. That
    // makes "0,65" work in the same way as "0.65", and gives 1.999 for "1e999". A number beyond
    // the float range ends at FLT_MAX and not at infinity.
    struct
    {
        const char *name;
        const char *text;
        float expect;
    } const floats[] = {
        {"mouse_acceleration", "1e5", 1.5f},  // the exponent letter is taken as the point
        {"libsamplerate_scale", "0,65", 0.65f},
        {"fsynth_chorus_speed", "-2.5", -2.5f},
        {"fsynth_gain", "+.5", 0.5f},
        {"fsynth_reverb_damp", "1e999", 1.999f},
        {"fsynth_chorus_depth", "999999999999999999999999999999999999999999999999999", FLT_MAX},
        {"fsynth_reverb_level", "nan", 0.0f},
    };
    // Unprintable characters at the end of the line are cut off first, then one surrounding pair
    // of quotes. So "jpg" followed by a carriage return still loses its quotes, trailing blanks of
    // unquoted text stay, and a single quote is kept because it has no partner.
    struct
    {
        const char *name;
        const char *text;
        const char *expect;
    } const strings[] = {
        {"screenshots_format", "\"jpg\"\r", "jpg"},
        {"chatmacro0", "\"", "\""},
        {"chatmacro1", "\"\"", ""},
        {"chatmacro2", "plain words  ", "plain words  "},
        {"chatmacro3", "\"a \"quoted\" word\"", "a \"quoted\" word"},
        {"chatmacro4", "caf\xc3\xa9", "caf"},
        {"chatmacro5", "tab\t", "tab"},
    };

    std::vector<int> ivars(std::size(ints), 0);
    std::vector<float> fvars(std::size(floats), 0);
    std::vector<char *> svars(std::size(strings), nullptr);
    std::string file;
    for (size_t i = 0; i < std::size(ints); ++i)
    {
        // The start value is what "tall" must leave in place: text without a number does not set
        // the variable to 0.
        ivars[i] = 480;
        M_BindIntVariable(ints[i].name, &ivars[i]);
        file += std::string(ints[i].name) + " " + ints[i].text + "\n";
    }
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        M_BindFloatVariable(floats[i].name, &fvars[i]);
        file += std::string(floats[i].name) + " " + floats[i].text + "\n";
    }
    for (size_t i = 0; i < std::size(strings); ++i)
    {
        M_BindStringVariable(strings[i].name, &svars[i]);
        file += std::string(strings[i].name) + " " + strings[i].text + "\n";
    }
    Load(file);

    for (size_t i = 0; i < std::size(ints); ++i)
    {
        EXPECT_EQ(ivars[i], ints[i].expect) << ints[i].name;
    }
    for (size_t i = 0; i < std::size(floats); ++i)
    {
        EXPECT_FLOAT_EQ(fvars[i], floats[i].expect) << floats[i].name;
    }
    for (size_t i = 0; i < std::size(strings); ++i)
    {
        ASSERT_NE(svars[i], nullptr) << strings[i].name;
        EXPECT_STREQ(svars[i], strings[i].expect) << strings[i].name;
    }
}

// An entry takes effect only when its name matches a bound row exactly. Saving builds the file
// anew from the table, so whatever did not match is gone afterwards.
TEST_F(ConfigTest, UnknownAndUnboundEntriesAreSkippedAndDropped)
{
    int threshold = 10;
    int grab = 1;
    M_BindIntVariable("mouse_threshold", &threshold);
    M_BindIntVariable("mouse_grab", &grab);

    // The value of mouse_threshold stands two lines below its name: the search for a value passes
    // over line ends and blanks until it meets 25. The last entry has no value at all and ends
    // with the file.
    Load("# Mouse controls\n"
         "no_such_variable 5\n"
         "key_jump 30\n"         // a row this engine leaves unbound
         "Renderer 3\n"          // section titles are not variables
         "mouse_threshold\n"     // a name alone takes the next line as its value
         "\n"
         "   25\n"
         "MOUSE_GRAB 0\n"        // names compare with case
         "lonely_name_at_the_end");
    EXPECT_EQ(threshold, 25);
    EXPECT_EQ(grab, 1);

    Save();
    std::string saved = ReadWholeFile(ConfigPath());
    EXPECT_EQ(saved.find("no_such_variable"), std::string::npos);
    EXPECT_EQ(saved.find("key_jump"), std::string::npos);
    EXPECT_EQ(saved.find("MOUSE_GRAB"), std::string::npos);
    EXPECT_EQ(ValueOf(saved, "mouse_threshold"), "25");
    EXPECT_NE(saved.find("# Renderer\n"), std::string::npos);
}

// Calls M_LoadDefaults directly, since the Load helper would create the very file that has to be
// absent here.
TEST_F(ConfigTest, MissingFileKeepsBuiltInValuesAndIsCreatedAtSave)
{
    int volume = 8;
    M_BindIntVariable("sfx_volume", &volume);
    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    std::string out = ::testing::internal::GetCapturedStdout();
    // The whole output is compared, so the "default file" line, which belongs to the -config
    // switch, must not appear.
    EXPECT_EQ(out, "  saving config in " + ConfigPath() + "\n");
    EXPECT_EQ(volume, 8);

    EXPECT_EQ(Save(), "");
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "sfx_volume"), "8");
}

TEST_F(ConfigTest, ConfigSwitchNamesTheFile)
{
    int volume = 8;
    M_BindIntVariable("music_volume", &volume);
    // The ordinary file holds a different value as a decoy: reading it by mistake would give 1
    // where 3 is expected, and its unchanged text at the end shows that the save followed the
    // switch too.
    dir.write("marl-zarn.ini", "music_volume 1\n");
    std::string other = dir.write("other.ini", "music_volume 3\n");
    SetArgs({"-config", other});

    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(out, "\tdefault file: " + other + "\n  saving config in " + other + "\n");
    EXPECT_EQ(volume, 3);

    volume = 5;
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(other), "music_volume"), "5");
    EXPECT_EQ(ReadWholeFile(ConfigPath()), "music_volume 1\n");
}

// The file name is put together when M_LoadDefaults runs, so the engine's name has to be set
// before that call; the folder was already chosen in SetUp.
TEST_F(ConfigTest, OtherEngineUsesItsOwnFileName)
{
    default_main_config = "marl-mirel.ini";
    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStdout();
    EXPECT_STREQ(zarn_defaults.filename, dir.file("marl-mirel.ini").c_str());
}

// Valid entries are placed after random bytes and oversized lines, so the test shows not just that
// reading survives them but that it finds its way back to the start of the next entry.
TEST_F(ConfigTest, GarbageAndOverlongLinesAreHarmless)
{
    int threshold = 10;
    int resolution = 2;
    char *path = nullptr;
    char *format = nullptr;
    M_BindIntVariable("mouse_threshold", &threshold);
    M_BindIntVariable("vid_resolution", &resolution);
    M_BindStringVariable("fsynth_sf_path", &path);
    M_BindStringVariable("screenshots_format", &format);

    std::string garbage;
    // A fixed seed gives the same bytes in every run, so a failure can be repeated. The arithmetic
    // is unsigned and wraps by definition, and the shift takes the higher bits, which vary better
    // than the low ones in this kind of generator.
    uint32_t seed = 12345;
    for (int i = 0; i < 20000; ++i)
    {
        seed = seed * 1103515245u + 12345u;
        garbage.push_back(static_cast<char>(seed >> 16));
    }
    std::string long_path = "/" + std::string(300, 'p') + "/font.sf2";
    // A hundred thousand nines are 10^100000 - 1; the power of ten is a multiple of 2^32, so the
    // low 32 bits are those of -1. The zero byte ends the text of screenshots_format before its
    // closing quote, which is why the opening quote stays. The last line repeats that name with
    // blanks only and must not change the value.
    std::string file = garbage + "\n" +
                       std::string(5000, 'n') + " value of an overlong name\n" +
                       "vid_resolution " + std::string(100000, '9') + "\n" +
                       "fsynth_sf_path \"" + long_path + "\"\n" +
                       "mouse_threshold 12\n" +
                       "screenshots_format \"jp" + std::string(1, '\0') + "g\"\n" +
                       "screenshots_format" + std::string(10000, ' ');
    Load(file);

    // A value longer than a line buffer neither is cut nor spills into the
    // next entry.
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(std::string(path), long_path);
    EXPECT_EQ(threshold, 12);
    // The overlong number keeps its low 32 bits (-1) and is then limited.
    EXPECT_EQ(resolution, 1);
    ASSERT_NE(format, nullptr);
    EXPECT_STREQ(format, "\"jp");

    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "fsynth_sf_path"), "\"" + long_path + "\"");
}

// A stand-in for one run (a display that is not connected) is not saved:
// the file keeps the player's value until the variable moves on.
TEST_F(ConfigTest, StandInValuesKeepTheSavedOne)
{
    int display = 0;
    M_BindIntVariable("vid_video_display", &display);
    Load("vid_video_display 1\n");
    ASSERT_EQ(display, 1);
    display = 0;
    // Called once the variable already holds its substitute. Saving then writes 1 for as long as
    // the variable stays at 0; when it becomes 2, the remembered value no longer counts.
    M_KeepSavedInt("vid_video_display", 1);
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "vid_video_display"), "1");
    // The window moved to another display: that one is saved.
    display = 2;
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "vid_video_display"), "2");
    // Bound anew, the variable is saved as it is.
    M_BindIntVariable("vid_video_display", &display);
    // This is the same 0 that was held back earlier. It is written now because the new binding
    // dropped the remembered value.
    display = 0;
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "vid_video_display"), "0");
}

// First tries chosen limits with literal numbers, so that a changed limit is noticed, and then
// walks the whole range table using the limits found there.
TEST_F(ConfigTest, RangedValuesAreClampedWhenRead)
{
    // A few limits the engines rely on: the frame-buffer multiple, the wipe
    // and fade tables, the gamma curves, the field-of-view divisor, the
    // mouse buttons (prefix rows).
    struct
    {
        const char *name;
        const char *text;
        int expect;
    } const cases[] = {
        {"vid_resolution", "0", 1}, {"vid_resolution", "7", 6}, {"vid_screenwipe", "7", 4},
        {"msg_fade", "4", 3},       {"vid_gamma", "41", 40},     {"vid_fov", "0", 45},
        {"mouseb_fire", "10", 9},   {"mouseb_arti_all2", "-5", -1}, {"vid_fpslimit", "9999", 9999},
    };
    for (const auto &c : cases)
    {
        // The variable bound in the previous pass has gone out of scope, so the table is reset
        // before the next one is bound.
        SetUp();
        int value = 3;
        M_BindIntVariable(c.name, &value);
        ::testing::internal::CaptureStderr();
        Load(std::string(c.name) + " " + c.text + "\n");
        std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(value, c.expect) << c.name << " " << c.text;
        // A message is due only when the value was changed: "7" for vid_resolution becomes 6 and
        // is reported, while "9999" for vid_fpslimit is within its limits and stays silent.
        EXPECT_EQ(err.empty(), c.expect == atoi(c.text)) << err;
    }

    // Every range names rows of the table (a misspelt name limits nothing),
    // and each row it covers keeps its edges and is brought back from just
    // past them, with one message.
    for (int i = 0; i < num_config_ranges; ++i)
    {
        const config_range_t &range = config_ranges[i];
        ASSERT_LE(range.min, range.max) << range.name;
        std::vector<const char *> rows;
        for (const default_t &def : zarn_defaults_list)
        {
            if ((def.type == DEFAULT_INT || def.type == DEFAULT_INT_HEX) &&
                (range.prefix ? strncmp(def.name, range.name, strlen(range.name)) == 0
                              : strcmp(def.name, range.name) == 0))
            {
                rows.push_back(def.name);
            }
        }
        ASSERT_FALSE(rows.empty()) << range.name;
        // Tries the first and the last row that the limit covers. For an exact name both are the
        // same row, which is then simply tried twice.
        for (const char *row : {rows.front(), rows.back()})
        {
            // With limits 1 and 6 the texts are 0, 1, 6 and 7, and the results 1, 1, 6 and 6. The
            // limits are widened to 64 bits before the step past them, so that a limit at the end
            // of the int range does not overflow in the test.
            const struct
            {
                int64_t text;
                int expect;
            } edges[] = {{int64_t{range.min} - 1, range.min}, {range.min, range.min},
                         {range.max, range.max}, {int64_t{range.max} + 1, range.max}};
            for (const auto &e : edges)
            {
                SetUp();
                int value = 0;
                M_BindIntVariable(row, &value);
                ::testing::internal::CaptureStderr();
                Load(std::string(row) + " " + std::to_string(e.text) + "\n");
                const std::string err = ::testing::internal::GetCapturedStderr();
                EXPECT_EQ(value, e.expect) << row << " " << e.text;
                EXPECT_EQ(err.empty(), e.text == e.expect) << row << " " << err;
            }
        }
    }

    // Values set by the program are its own business and saved as they are.
    SetUp();
    // Nine is above the limit of 6 that the cases at the top show. The empty file has no entry to
    // check, and saving does not apply limits.
    int resolution = 9;
    M_BindIntVariable("vid_resolution", &resolution);
    Load("");
    Save();
    EXPECT_EQ(ValueOf(ReadWholeFile(ConfigPath()), "vid_resolution"), "9");
}

// Float limits work like the integer ones, but "not a number" needs its own rule: it compares
// false with both limits and would slip through a plain range check.
TEST_F(ConfigTest, FloatSettingsAreLimitedAndNotANumberKeepsTheValue)
{
    struct
    {
        const char *name;
        const char *text;
        float expect;
    } const cases[] = {
        {"vid_contrast", "0", 0.1f},          {"vid_contrast", "nan", 1.0f},
        {"vid_r_intensity", "-1", 0.0f},      {"vid_b_intensity", "1e999", 1.999f},
        {"vid_g_intensity", "-nan", 1.0f},    {"mouse_acceleration", "0.5", 1.0f},
        {"mouse_acceleration", "99", 5.0f},   {"mouse_acceleration", "NaN", 1.0f},
        {"fsynth_gain", "nan", 1.0f},         {"vid_contrast", "1.5", 1.5f},
    };
    for (const auto &c : cases)
    {
        SetUp();
        // This start value is what the "nan" cases must still hold afterwards. The table is reset
        // in each pass because the variable lives only that long.
        float value = 1.0f;
        M_BindFloatVariable(c.name, &value);
        ::testing::internal::CaptureStderr();
        Load(std::string(c.name) + " " + c.text + "\n");
        ::testing::internal::GetCapturedStderr();
        EXPECT_FALSE(std::isnan(value)) << c.name << " " << c.text;
        EXPECT_FLOAT_EQ(value, c.expect) << c.name << " " << c.text;
    }
}

TEST_F(ConfigTest, SaveReplacesTheFileWhole)
{
    int threshold = 10;
    M_BindIntVariable("mouse_threshold", &threshold);
    Load("mouse_threshold 4\n");
    // The mode is set by hand so that the check below can tell whether the replacement file took
    // over the permissions of the old one.
    chmod(ConfigPath().c_str(), 0640);

    Save();
    struct stat st;
    ASSERT_EQ(stat(ConfigPath().c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    // Lists the folder to show that no temporary file remains beside the finished one.
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(dir.path()))
    {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"marl-zarn.ini"});

    // A file reached through a link is replaced; the link stays.
    std::string real = dir.write("real.ini", "mouse_threshold 6\n");
    std::string link = dir.file("link.ini");
    ASSERT_EQ(symlink(real.c_str(), link.c_str()), 0);
    SetArgs({"-config", link});
    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStdout();
    // Differs from the 6 in the linked file, so finding 7 there proves that the save went through
    // the link.
    threshold = 7;
    Save();
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ValueOf(ReadWholeFile(real), "mouse_threshold"), "7");

    // A link whose file is not made yet (a dotfile manager's), through a
    // relative link and a second link: the file is made through them.
    fs::create_directories(dir.file("dotfiles"));
    // Relative targets count from the folder of the link itself. The save has to go from
    // dangling.ini to first.ini and on to dotfiles/zarn.ini, where the folder exists but the file
    // does not.
    ASSERT_EQ(symlink("dotfiles/zarn.ini", dir.file("first.ini").c_str()), 0);
    ASSERT_EQ(symlink("first.ini", dir.file("dangling.ini").c_str()), 0);
    // A link to a folder that is missing stays as it is, with the reason.
    ASSERT_EQ(symlink("nowhere/zarn.ini", dir.file("lost.ini").c_str()), 0);
    const struct
    {
        const char *link;
        const char *written;  // the file that gets the settings, or null
        const char *reason;
    } cases[] = {
        {"dangling.ini", "dotfiles/zarn.ini", nullptr},
        {"lost.ini", nullptr, "cannot create a temporary file in "},
    };
    for (const auto &c : cases)
    {
        SetArgs({"-config", dir.file(c.link)});
        ::testing::internal::CaptureStdout();
        M_LoadDefaults();
        ::testing::internal::GetCapturedStdout();
        threshold = 9;
        const std::string err = Save();
        EXPECT_TRUE(fs::is_symlink(dir.file(c.link))) << c.link;
        if (c.written != nullptr)
        {
            EXPECT_EQ(ValueOf(ReadWholeFile(dir.file(c.written)), "mouse_threshold"), "9") << c.link;
            EXPECT_EQ(err.find("could not write"), std::string::npos) << err;
        }
        else
        {
            // The warning names the path given on the command line, not the target of the link,
            // and only the start of the reason is compared.
            EXPECT_NE(err.find("M_SaveDefaults: could not write " + dir.file(c.link) + ": " + c.reason),
                      std::string::npos)
                << err;
        }
    }
}

// An absent folder is no error while reading; the settings keep their built-in values, and the
// warning comes when the save cannot create the file.
TEST_F(ConfigTest, UnwritableFileGivesWarning)
{
    int threshold = 10;
    M_BindIntVariable("mouse_threshold", &threshold);

    // The folder does not exist.
    std::string missing = dir.file("no/such/folder/x.ini");
    SetArgs({"-config", missing});
    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStdout();
    std::string err = Save();
    EXPECT_NE(err.find("M_SaveDefaults: could not write " + missing), std::string::npos) << err;

}

// What could not be read, or is no plain writable file, is never replaced:
// the user's settings stay, a device or pipe stays what it is, and the
// reason is given once when the file is read.
TEST_F(ConfigTest, FilesThatCannotBeReadOrReplacedAreLeftAlone)
{
    int threshold = 10;
    M_BindIntVariable("mouse_threshold", &threshold);
    // A pipe with no writer must not hold up the start.
    alarm(20);

    fs::create_directory(dir.file("folder.ini"));
    ASSERT_EQ(mkfifo(dir.file("pipe.ini").c_str(), 0644), 0);
    const std::string readonly = dir.write("readonly.ini", "mouse_threshold 4\n");
    chmod(readonly.c_str(), 0444);
    // The third column tells unreadable from unwritable: the folder, the pipe and the device leave
    // the 10 in place, while the read-only file is still read and gives 4.
    struct
    {
        std::string path;
        std::string why;
        int threshold;  // after reading
    } cases[] = {
        {dir.file("folder.ini"), "is not a regular file", 10},
        {dir.file("pipe.ini"), "is not a regular file", 10},
        {"/dev/null", "is not a regular file", 10},
        {readonly, "is read-only", 4},
    };
    for (const auto &c : cases)
    {
        threshold = 10;
        SetArgs({"-config", c.path});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        M_LoadDefaults();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  "M_LoadDefaults: " + c.path + " " + c.why +
                      "; the settings of this run are not saved to it.\n");
        EXPECT_EQ(threshold, c.threshold) << c.path;
        // The setting is changed so that a save would have something new to write. The save still
        // prints nothing, because the reason was already given at the load.
        threshold = 12;
        EXPECT_EQ(Save(), "") << c.path;
    }
    // Cancels the timer; left running, its signal would end the process during some later test.
    alarm(0);
    EXPECT_TRUE(fs::is_directory(dir.file("folder.ini")));
    EXPECT_TRUE(fs::is_fifo(dir.file("pipe.ini")));
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    EXPECT_EQ(ReadWholeFile(readonly), "mouse_threshold 4\n");

    // A file that cannot be read (only without the superuser's rights).
    if (geteuid() != 0)
    {
        const std::string locked = dir.write("locked.ini", "mouse_threshold 4\n");
        chmod(locked.c_str(), 0200);
        SetArgs({"-config", locked});
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        M_LoadDefaults();
        ::testing::internal::GetCapturedStdout();
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("could not be read"), std::string::npos);
        Save();
        // Read permission is given back only after the save, so that the test itself can look at
        // the contents.
        chmod(locked.c_str(), 0600);
        EXPECT_EQ(ReadWholeFile(locked), "mouse_threshold 4\n");
    }

    // A missing file is no reason to keep quiet: it is written.
    SetArgs({"-config", dir.file("new.ini")});
    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(Save(), "");
    // The 12 comes from the last pass of the loop above. Neither the locked file nor the absent
    // one sets the variable.
    EXPECT_EQ(ValueOf(ReadWholeFile(dir.file("new.ini")), "mouse_threshold"), "12");
}

// Each statement runs in a child process, so the exit ends only that child and the table here
// keeps its state. The second case has a valid first name and shows that both names of a key pair
// are checked.
TEST_F(ConfigTest, BindingMistakesAreFatal)
{
    int number = 0;
    float real = 0;
    char *text = nullptr;
    EXPECT_EXIT(M_BindIntVariable("no_such_variable", &number), ::testing::ExitedWithCode(255),
                "Unknown configuration variable: 'no_such_variable'");
    EXPECT_EXIT(M_BindIntVariableKeybind("key_up", &number, "key_up3", &number),
                ::testing::ExitedWithCode(255), "Unknown configuration variable: 'key_up3'");
    EXPECT_EXIT(GetDefaultForName("Renderer"), ::testing::ExitedWithCode(255),
                "Unknown configuration variable: 'Renderer'");
    EXPECT_EXIT(M_BindIntVariable("player_name", &number), ::testing::ExitedWithCode(255),
                "'player_name' bound to a variable of the wrong type");
    EXPECT_EXIT(M_BindFloatVariable("mouse_threshold", &real), ::testing::ExitedWithCode(255),
                "'mouse_threshold' bound to a variable of the wrong type");
    EXPECT_EXIT(M_BindStringVariable("vid_contrast", &text), ::testing::ExitedWithCode(255),
                "'vid_contrast' bound to a variable of the wrong type");
}

TEST_F(ConfigTest, ConfigFolderComesFromThePerUserFolder)
{
    std::string home = dir.file("data");
    fs::create_directory(home);
    // The environment belongs to the whole process, so the variable is removed again at the end;
    // later tests would otherwise see a folder of this one.
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    ::testing::internal::CaptureStdout();
    // Null asks for the default place, which is a marl-zarn folder below the per-user data folder.
    // The call creates that folder itself.
    M_SetConfigDir(nullptr);
    std::string out = ::testing::internal::GetCapturedStdout();
    std::string expect = home + "/marl-zarn/";
    EXPECT_EQ(configdir, expect);
    EXPECT_EQ(out, "Using " + expect + " for configuration and saves\n");
    EXPECT_TRUE(fs::is_directory(expect));

    ::testing::internal::CaptureStdout();
    M_LoadDefaults();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(zarn_defaults.filename, expect + "marl-zarn.ini");

    // A folder given without its slash gets one.
    ::testing::internal::CaptureStdout();
    M_SetConfigDir(dir.file("given").c_str());
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(configdir, dir.file("given") + "/");
    EXPECT_TRUE(fs::is_directory(dir.file("given")));
    unsetenv("XDG_DATA_HOME");
}

// The base folder is taken from autoload_path when it is set. Otherwise the function works out a
// default and stores it there, which is why the first part can check the variable right after the
// call.
TEST_F(ConfigTest, AutoloadFoldersAreMadeUnderTheBase)
{
    std::string home = dir.file("data");
    fs::create_directory(home);
    setenv("XDG_DATA_HOME", home.c_str(), 1);

    char *folder = M_GetAutoloadDir("zarn-all");
    ASSERT_NE(folder, nullptr);
    EXPECT_STREQ(autoload_path, (home + "/marl-zarn/autoload").c_str());
    EXPECT_EQ(std::string(folder), home + "/marl-zarn/autoload/zarn-all");
    EXPECT_TRUE(fs::is_directory(folder));
    // The returned path belongs to the caller.
    free(folder);

    // A configured base folder is used and created.
    M_BindStringVariable("autoload_path", &autoload_path);
    Load("autoload_path \"" + dir.file("mine") + "\"\n");
    folder = M_GetAutoloadDir("e1.wad");
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(std::string(folder), dir.file("mine") + "/e1.wad");
    EXPECT_TRUE(fs::is_directory(folder));
    free(folder);

    // Names from the command line that are not plain folder names.
    for (const char *name : {".", "..", "", "a/b"})
    {
        ::testing::internal::CaptureStderr();
        // An empty name or "." would mean the base folder itself, ".." the one above it, and "a/b"
        // a folder further down. Each is refused with null and a message.
        EXPECT_EQ(M_GetAutoloadDir(name), nullptr) << name;
        EXPECT_NE(::testing::internal::GetCapturedStderr().find("M_GetAutoloadDir"),
                  std::string::npos);
    }
    unsetenv("XDG_DATA_HOME");
}

// The steps build on each other: the folder recorded by one call is the setting that the next one
// starts from, and organize stays 1 from the second part to the end.
TEST_F(ConfigTest, ScreenshotFolderFollowsSwitchSettingAndMapsWad)
{
    char *shot_path = nullptr;
    int organize = 0;
    M_BindStringVariable("screenshots_path", &shot_path);
    M_BindIntVariable("organize_screenshots", &organize);

    // Nothing configured: a folder in the configuration folder, recorded in
    // the setting.
    M_SetScreenshotDir("maps.wad");
    // screenshotdir ends in a slash so that a file name can be appended, whereas the setting is
    // stored without one.
    EXPECT_EQ(std::string(screenshotdir), dir.file("screenshots/"));
    ASSERT_NE(shot_path, nullptr);
    EXPECT_EQ(std::string(shot_path), dir.file("screenshots"));
    EXPECT_TRUE(fs::is_directory(dir.file("screenshots")));

    // The setting names the folder; organising adds one per maps WAD.
    M_SetStringVariable(&shot_path, dir.file("shots").c_str());
    organize = 1;
    M_SetScreenshotDir("maps.wad");
    EXPECT_EQ(std::string(screenshotdir), dir.file("shots/maps.wad/"));
    EXPECT_TRUE(fs::is_directory(dir.file("shots/maps.wad")));
    // Without a maps WAD there is no name for a subfolder, so the base folder is used although
    // organising is on.
    M_SetScreenshotDir(nullptr);
    EXPECT_EQ(std::string(screenshotdir), dir.file("shots/"));

    // The switch wins over the setting and leaves the setting alone.
    SetArgs({"-shotdir", dir.file("cmdline")});
    // The pointer is kept, not the text, so the check at the end also notices a setting replaced
    // by an equal copy.
    char *before = shot_path;
    ::testing::internal::CaptureStdout();
    M_SetScreenshotDir("maps.wad");
    std::string out = ::testing::internal::GetCapturedStdout();
    // The message names the folder from the switch, before the subfolder for the maps WAD is
    // added.
    EXPECT_EQ(out, "Screenshot directory changed to " + dir.file("cmdline/") + "\n");
    EXPECT_EQ(std::string(screenshotdir), dir.file("cmdline/maps.wad/"));
    EXPECT_TRUE(fs::is_directory(dir.file("cmdline/maps.wad")));
    EXPECT_EQ(shot_path, before);
}
