// The Zarn engine's configuration bindings: exactly the engine's rows are
// bound, each to a variable of its own, the file written from the defaults
// holds the documented values, and reading a file honours bound rows only.

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "config_snapshot.h"
#include "d_main.h"
#include "g_controls.h"
#include "m_config.h"
#include "process.h"
#include "s_sound.h"
#include "test_args.h"

namespace
{

// The rows of the shared table that belong to the other engine.
bool OtherEngineRow(const std::string &name)
{
    static const std::set<std::string> names = {
        "autoload_hhe",      "autoload_seh",        "vid_graphical_startup",
        "vid_banners",       "key_message_refresh_hr", "key_message_refresh_hr2",
        "key_menu_del",      "ctrl_noartiskip",     "joybtn_jump",
        "joybtn_useartifact", "joybtn_invleft",     "joybtn_invright",
        "joybtn_flyup",      "joybtn_flydown",      "joybtn_flycenter",
        "automap_textured_bg", "automap_scroll_bg", "st_ammo_widget",
        "st_ammo_widget_translucent", "st_ammo_widget_colors", "st_weapon_widget",
        "st_armor_icon",     "st_armor_value",      "gp_default_class",
        "a11y_quake_intensity",
    };
    // Prefixes cover whole families and second keys with a suffix: "key_arti_" matches whatever
    // follows it.
    static const char *const prefixes[] = {
        "key_jump",  "key_lookup", "key_lookdown", "key_lookcenter", "key_flyup",
        "key_flydown", "key_flycenter", "key_invleft", "key_invright", "key_useartifact",
        "key_arti_", "mouseb_invleft", "mouseb_invright", "mouseb_useartifact",
        "mouseb_arti_", "mouseb_jump",
    };
    if (names.count(name) != 0)
    {
        return true;
    }
    for (const char *prefix : prefixes)
    {
        if (name.rfind(prefix, 0) == 0)
        {
            return true;
        }
    }
    // Message keys exist for players 1 to 4 in this engine. The prefix also catches the second
    // keys, such as "key_multi_msgplayer5_2".
    for (int p = 5; p <= 8; ++p)
    {
        if (name.rfind("key_multi_msgplayer" + std::to_string(p), 0) == 0)
        {
            return true;
        }
    }
    return false;
}

// Binds the rows afresh for each test and keeps a snapshot of the values. The table and the
// variables are global, so without both steps the result would depend on which tests ran earlier.
class Bindings : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // Bindings left by an earlier run would hide a row that D_BindVariables misses. Section
        // rows are headings without a variable and stay as they are.
        for (default_t &def : zarn_defaults_list)
        {
            if (def.type != DEFAULT_SECTION)
            {
                def.bound = 0;
                def.location = nullptr;
            }
        }
        D_BindVariables();
        // Taken after the binding, when the rows point at their variables, and before a test can
        // change a value.
        values_.emplace(zarn_defaults_list, NUM_CONFIG_DEFAULTS);
    }
    void TearDown() override { values_.reset(); }

    // The configuration file written from the current values, as name ->
    // value text.
    std::map<std::string, std::string> Written()
    {
        const std::string path = dir_.file("written.ini");
        SetArgs({"marl-zarn", "-config", path});
        // With no name set, M_LoadDefaults takes the path from the "-config" argument just given,
        // not from an earlier test.
        zarn_defaults.filename = nullptr;
        M_LoadDefaults();  // the file does not exist yet: every value stays
        M_SaveDefaults();
        std::map<std::string, std::string> values;
        std::string text = ReadWholeFile(path);
        size_t at = 0;
        while (at < text.size())
        {
            size_t end = text.find('\n', at);
            std::string line = text.substr(at, end - at);
            // The last line may lack a line break; then the position moves to the end and the loop
            // stops.
            at = end == std::string::npos ? text.size() : end + 1;
            if (line.empty() || line[0] == '#')
            {
                continue;
            }
            // A row is a name, padding blanks and a value. The name ends at the first blank and
            // the value runs to the end of the line, so blanks inside a string and its quotes are
            // kept.
            size_t blank = line.find(' ');
            size_t value = line.find_first_not_of(' ', blank);
            values[line.substr(0, blank)] = line.substr(value);
        }
        return values;
    }

    TempDir dir_;
    // What a test reads into the variables is not the next test's default.
    std::optional<ConfigSnapshot> values_;
};

}  // namespace

TEST_F(Bindings, ExactlyThisEnginesRowsAreBoundEachToItsOwnVariable)
{
    // Keyed by the variable's address: two rows with the same address would overwrite each other's
    // value.
    std::map<void *, std::string> owners;
    for (const default_t &def : zarn_defaults_list)
    {
        if (def.type == DEFAULT_SECTION)
        {
            continue;
        }
        const std::string name = def.name;
        // "autoload_path" is bound by the start-up itself.
        bool expected = !OtherEngineRow(name) && name != "autoload_path";
        EXPECT_EQ(def.bound != 0, expected) << name;
        if (def.bound)
        {
            // Stops at a bound row without a variable, as a null address would otherwise be
            // entered as an owner.
            ASSERT_NE(def.location, nullptr) << name;
            // emplace leaves an existing entry alone, so on a clash the iterator names the row
            // that had the variable first.
            auto [it, fresh] = owners.emplace(def.location, name);
            EXPECT_TRUE(fresh) << name << " shares its variable with " << it->second;
        }
    }
}

TEST_F(Bindings, DefaultsAsWritten)
{
    std::map<std::string, std::string> values = Written();
    // Key rows are written as scan codes.
    const std::pair<const char *, const char *> expected[] = {
        {"key_up", "17"},
        {"key_fire", "29"},
        {"key_speed", "54"},
        {"key_multi_msgplayer1", "34"},
        {"key_multi_msgplayer2", "23"},
        {"key_multi_msgplayer3", "48"},
        {"key_multi_msgplayer4", "19"},
        {"key_multi_msgplayer1_2", "0"},
        {"key_map_zoomout2", "252"},
        {"key_menu_screenshot", "126"},
        {"sfx_volume", "8"},
        {"music_volume", "8"},
        {"snd_channels", "8"},
        {"snd_dmxoption", "\"-opl3\""},
        {"opl_io_port", "0x388"},
        {"snd_pitchshift", "-1"},
        {"fsynth_midibankselect", "\"gs\""},
        {"libsamplerate_scale", "0.650000"},
        {"vid_contrast", "1.000000"},
        {"vid_enzarn", "0"},
        {"gp_default_skill", "2"},
        {"gp_revealed_secrets_msg", "\"A secret is revealed!\""},
        {"mouse_enable", "1"},
        {"mouse_sensitivity", "5"},
        {"mouseb_forward", "2"},
        {"mouseb_use", "-1"},
        {"joybtn_menu_activate", "6"},
        {"joybtn_toggle_automap", "3"},
        {"joystick_physical_button10", "10"},
        {"chatmacro0", "\"No\""},
        {"chatmacro1", "\"I'm ready to kick butt!\""},
        {"chatmacro9", "\"Yes\""},
        {"player_name", "\"\""},
        {"rewind_depth", "60"},
        {"always_run", "1"},
    };
    for (const auto &[name, value] : expected)
    {
        // Checked before the lookup, because operator[] would add a missing name with an empty
        // value and hide the real failure.
        ASSERT_EQ(values.count(name), 1u) << name;
        EXPECT_EQ(values[name], value) << name;
    }
    // Rows of the other engine are unbound and must be missing from the file, not written with
    // some default.
    EXPECT_EQ(values.count("key_jump"), 0u);
    EXPECT_EQ(values.count("key_multi_msgplayer5"), 0u);
}

TEST_F(Bindings, FileValuesReachTheVariablesOfBoundRowsOnly)
{
    // Two valid changes, one number out of range, one string with a blank in it and one row this
    // engine does not bind.
    const std::string path = dir_.write("in.ini",
                                        "key_multi_msgplayer1          48\n"
                                        "key_jump                      57\n"
                                        "sfx_volume                    99\n"
                                        "player_name                   \"Tester\"\n"
                                        "chatmacro3                    \"Over here\"\n");
    SetArgs({"marl-zarn", "-config", path});
    zarn_defaults.filename = nullptr;
    M_LoadDefaults();

    // The file holds scan code 48, which arrives in the variable as the character of that key.
    EXPECT_EQ(key_multi_msgplayer[0], 'b');
    EXPECT_EQ(key_multi_msgplayer[1], 'i');  // its default
    EXPECT_EQ(sfxVolume, 15);                // held to 0..15 as it is read
    EXPECT_STREQ(net_player_name, "Tester");

    // Writes over the file just read, so the unbound row has to disappear while the changed macro
    // comes back in quotes.
    M_SaveDefaults();
    std::string text = ReadWholeFile(path);
    EXPECT_EQ(text.find("key_jump"), std::string::npos);
    EXPECT_NE(text.find("\"Over here\""), std::string::npos);
}
