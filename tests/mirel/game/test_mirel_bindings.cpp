// Configuration binding of the Mirel engine: exactly the Mirel keys are
// bound (so exactly they are read and written), the Zarn-only keys stay
// unbound, and the defaults the binding step and the Mirel variables give.

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <sstream>
#include <string>

#include "ct_chat.h"
#include "d_bind.h"
#include "g_controls.h"
#include "m_config.h"
#include "m_misc.h"

namespace
{

// The keys the engine binds, by group: mouse, video, gamepad, sound,
// movement and action keys, artifact keys, special keys, weapons, automap
// keys, menu keys, mouse buttons, gamepad buttons, chat, files and
// launcher, display and effects, messages and widgets, automap, status
// bar, game play, demos, accessibility, menus, rewind.
const char *const mirel_keys =
    "mouse_sensitivity mouse_sensitivity_y mouse_acceleration mouse_threshold mouse_novert "
    "mouse_y_invert mouse_enable mouse_grab mouse_look mouse_dclick_use "
    "vanilla_keyboard_mapping vid_startup_delay vid_resize_delay vid_fullscreen "
    "vid_fullscreen_exclusive vid_video_display vid_aspect_ratio_correct vid_integer_scaling "
    "vid_vga_porch_flash vid_fullscreen_width vid_fullscreen_height vid_window_title_short "
    "vid_force_software_renderer vid_presentation_probe vid_max_scaling_buffer_pixels vid_window_width "
    "vid_window_height vid_video_driver vid_window_position_x vid_window_position_y "
    "vid_truecolor vid_resolution vid_widescreen vid_uncapped_fps vid_fpslimit vid_vsync "
    "vid_showfps vid_smooth_scaling vid_render_threads vid_screenwipe vid_graphical_startup vid_banners "
    "vid_gamma vid_fov vid_saturation vid_contrast vid_r_intensity vid_g_intensity "
    "vid_b_intensity gamepad_enable gamepad_type joystick_guid joystick_index joystick_x_axis "
    "joystick_y_axis joystick_strafe_axis joystick_x_invert joystick_y_invert "
    "joystick_strafe_invert joystick_look_axis joystick_look_invert joystick_x_dead_zone "
    "joystick_y_dead_zone joystick_strafe_dead_zone joystick_look_dead_zone use_analog "
    "joystick_turn_sensitivity joystick_move_sensitivity joystick_look_sensitivity "
    "snd_musicdevice snd_sfxdevice snd_maxslicetime_ms snd_musiccmd snd_dmxoption "
    "snd_samplerate snd_cachesize snd_pitchshift snd_monosfx snd_channels snd_mute_inactive "
    "snd_remaster_ost opl_io_port music_pack_path timidity_cfg_path gus_patch_path gus_ram_kb "
    "fsynth_chorus_active fsynth_chorus_depth fsynth_chorus_level fsynth_chorus_nr "
    "fsynth_chorus_speed fsynth_midibankselect fsynth_polyphony fsynth_reverb_active "
    "fsynth_reverb_damp fsynth_reverb_level fsynth_reverb_roomsize fsynth_reverb_width "
    "fsynth_gain fsynth_sf_path use_libsamplerate libsamplerate_scale sfx_volume music_volume "
    "aud_z_axis_sfx key_up key_up2 key_down key_down2 key_right key_right2 key_left key_left2 "
    "key_strafeleft key_strafeleft2 key_straferight key_straferight2 key_speed key_speed2 "
    "key_strafe key_strafe2 key_180turn key_180turn2 key_fire key_fire2 key_use key_use2 "
    "key_autorun key_autorun2 key_mouse_look key_mouse_look2 key_novert key_novert2 "
    "key_lookup key_lookup2 key_lookdown key_lookdown2 key_lookcenter key_lookcenter2 "
    "key_flyup key_flyup2 key_flydown key_flydown2 key_flycenter key_flycenter2 key_jump "
    "key_jump2 key_invleft key_invleft2 key_invright key_invright2 key_useartifact "
    "key_useartifact2 always_run ctrl_noartiskip key_arti_all key_arti_all2 key_arti_health "
    "key_arti_health2 key_arti_poisonbag key_arti_poisonbag2 key_arti_blastradius "
    "key_arti_blastradius2 key_arti_teleport key_arti_teleport2 key_arti_teleportother "
    "key_arti_teleportother2 key_arti_egg key_arti_egg2 key_arti_invulnerability "
    "key_arti_invulnerability2 key_arti_servant key_arti_servant2 key_arti_bracers "
    "key_arti_bracers2 key_arti_boots key_arti_boots2 key_arti_krater key_arti_krater2 "
    "key_arti_incant key_arti_incant2 key_arti_quartz key_arti_quartz2 key_arti_urn "
    "key_arti_urn2 key_arti_bomb key_arti_bomb2 key_arti_tome key_arti_tome2 key_arti_ring "
    "key_arti_ring2 key_arti_chaosdevice key_arti_chaosdevice2 key_arti_shadowsphere "
    "key_arti_shadowsphere2 key_arti_wings key_arti_wings2 key_arti_torch key_arti_torch2 "
    "key_arti_morph key_arti_morph2 key_prevlevel key_prevlevel2 key_reloadlevel "
    "key_reloadlevel2 key_nextlevel key_nextlevel2 key_demospeed key_demospeed2 "
    "key_flip_levels key_flip_levels2 key_widget_enable key_widget_enable2 key_spectator "
    "key_spectator2 key_freeze key_freeze2 key_notarget key_notarget2 key_buddha key_buddha2 "
    "key_shorttics key_shorttics2 key_speed_up key_speed_up2 key_speed_down key_speed_down2 "
    "key_speed_reset key_speed_reset2 key_rewind key_rewind2 key_demo_quit key_demo_quit2 "
    "key_switch_ost key_switch_ost2 key_spy key_spy2 key_pause key_pause2 key_message_refresh "
    "key_message_refresh2 key_multi_msg key_multi_msg2 key_weapon1 key_weapon1_2 key_weapon2 "
    "key_weapon2_2 key_weapon3 key_weapon3_2 key_weapon4 key_weapon4_2 key_weapon5 "
    "key_weapon5_2 key_weapon6 key_weapon6_2 key_weapon7 key_weapon7_2 key_weapon8 "
    "key_weapon8_2 key_prevweapon key_prevweapon2 key_nextweapon key_nextweapon2 "
    "key_map_toggle key_map_toggle2 key_map_mini key_map_mini2 key_map_zoomin key_map_zoomin2 "
    "key_map_zoomout key_map_zoomout2 key_map_maxzoom key_map_maxzoom2 key_map_follow "
    "key_map_follow2 key_map_rotate key_map_rotate2 key_map_overlay key_map_overlay2 "
    "key_map_mousepan key_map_mousepan2 key_map_highlight key_map_highlight2 key_map_grid "
    "key_map_grid2 key_map_mark key_map_mark2 key_map_clearmark key_map_clearmark2 "
    "key_map_north key_map_south key_map_east key_map_west key_menu_help key_menu_help2 "
    "key_menu_save key_menu_save2 key_menu_load key_menu_load2 key_menu_volume "
    "key_menu_volume2 key_menu_detail key_menu_detail2 key_menu_qsave key_menu_qsave2 "
    "key_menu_endgame key_menu_endgame2 key_menu_messages key_menu_messages2 key_menu_qload "
    "key_menu_qload2 key_menu_quit key_menu_quit2 key_menu_gammad key_menu_gammad2 "
    "key_menu_gamma key_menu_gamma2 key_menu_screenshot key_menu_screenshot2 "
    "key_menu_cleanshot key_menu_cleanshot2 key_menu_activate key_menu_up key_menu_down "
    "key_menu_left key_menu_right key_menu_back key_menu_forward key_menu_confirm "
    "key_menu_abort key_menu_incscreen key_menu_decscreen mouseb_fire mouseb_fire2 "
    "mouseb_forward mouseb_forward2 mouseb_backward mouseb_backward2 mouseb_use mouseb_use2 "
    "mouseb_speed mouseb_speed2 mouseb_strafe mouseb_strafe2 mouseb_strafeleft "
    "mouseb_strafeleft2 mouseb_straferight mouseb_straferight2 mouseb_prevweapon "
    "mouseb_prevweapon2 mouseb_nextweapon mouseb_nextweapon2 mouseb_jump mouseb_jump2 "
    "mouseb_invleft mouseb_invleft2 mouseb_invright mouseb_invright2 mouseb_useartifact "
    "mouseb_useartifact2 mouseb_arti_all mouseb_arti_all2 mouseb_arti_health "
    "mouseb_arti_health2 mouseb_arti_poisonbag mouseb_arti_poisonbag2 mouseb_arti_blastradius "
    "mouseb_arti_blastradius2 mouseb_arti_teleport mouseb_arti_teleport2 "
    "mouseb_arti_teleportother mouseb_arti_teleportother2 mouseb_arti_egg mouseb_arti_egg2 "
    "mouseb_arti_invulnerability mouseb_arti_invulnerability2 mouseb_arti_servant "
    "mouseb_arti_servant2 mouseb_arti_bracers mouseb_arti_bracers2 mouseb_arti_boots "
    "mouseb_arti_boots2 mouseb_arti_krater mouseb_arti_krater2 mouseb_arti_incant "
    "mouseb_arti_incant2 mouseb_arti_quartz mouseb_arti_quartz2 mouseb_arti_urn "
    "mouseb_arti_urn2 mouseb_arti_bomb mouseb_arti_bomb2 mouseb_arti_tome mouseb_arti_tome2 "
    "mouseb_arti_ring mouseb_arti_ring2 mouseb_arti_chaosdevice mouseb_arti_chaosdevice2 "
    "mouseb_arti_shadowsphere mouseb_arti_shadowsphere2 mouseb_arti_wings mouseb_arti_wings2 "
    "mouseb_arti_torch mouseb_arti_torch2 mouseb_arti_morph mouseb_arti_morph2 joybtn_fire "
    "joybtn_strafe joybtn_use joybtn_speed joybtn_strafeleft joybtn_straferight "
    "joybtn_prevweapon joybtn_nextweapon joybtn_menu_activate joybtn_toggle_automap "
    "joybtn_jump joybtn_flyup joybtn_flydown joybtn_flycenter joybtn_invleft joybtn_invright "
    "joybtn_useartifact player_name savegames_path screenshots_path organize_screenshots "
    "organize_savefiles screenshots_format screenshots_png_compression "
    "screenshots_jpg_quality autoload_wad show_startup_launcher launcher_position_x "
    "launcher_position_y launcher_width_x launcher_width_y launcher_default_iwad "
    "launcher_command_line post_homshimmer post_supersample post_overglow post_bloom "
    "post_rgbdrift post_vhsdist post_vignette post_filmgrain post_motionblur post_dofblur "
    "dp_screen_size dp_detail_level dp_menu_shading dp_level_brightness vis_brightmaps "
    "vis_translucency vis_sprite_light vis_sprite_shadows vis_smooth_palette "
    "vis_swirling_liquids vis_linear_sky vis_flip_corpses xhair_draw xhair_color msg_show "
    "msg_text_shadows msg_fade msg_local_time widget_enable widget_font widget_scheme "
    "widget_location widget_alignment widget_kis widget_time widget_totaltime "
    "widget_levelname widget_coords widget_speed widget_render widget_health automap_smooth "
    "automap_thick automap_square automap_textured_bg automap_scroll_bg automap_rotate "
    "automap_overlay automap_shading automap_mouse_pan automap_mini automap_mini_size "
    "automap_mini_thick automap_mini_shading automap_mini_zoom st_fullscreen_layout "
    "st_colored_stbar st_weapon_widget st_armor_icon st_armor_value phys_torque "
    "phys_weapon_alignment phys_breathing gp_default_class gp_default_skill gp_flip_levels "
    "gp_death_use_action compat_blockmap_fix compat_auto_sr50 game_speed demo_timer "
    "demo_timerdir demo_bar demo_internal a11y_pal_flash a11y_move_bob a11y_weapon_bob "
    "a11y_quake_intensity a11y_colorblind menu_highlight menu_esc_key menu_cap_fps "
    "rewind_enable rewind_interval rewind_depth rewind_timeout ";

// Builds the expected set in two parts: the words of mirel_keys, then the families whose names
// differ only by a number, which the loops generate. The set sorts the names and silently drops a
// repeated one, so the caller checks the size before it relies on the result.
std::set<std::string> ExpectedKeys()
{
    std::set<std::string> keys;
    // The adjacent literals of mirel_keys join into one string, which is split at whitespace here.
    // Each literal therefore has to end in a space: without it, the last key of one row and the
    // first key of the next would be read as a single name that matches nothing.
    std::istringstream in(mirel_keys);
    std::string name;
    while (in >> name)
    {
        keys.insert(name);
    }
    // The longest name written here is "joystick_physical_button10", 26 characters and the
    // terminator, so 40 bytes leave room. A longer family name would be cut by snprintf and then
    // show up as a mismatch of the sets.
    char numbered[40];
    // Both ends count: 0 to 10 gives 11 names.
    for (int i = 0; i <= 10; ++i)
    {
        snprintf(numbered, sizeof(numbered), "joystick_physical_button%d", i);
        keys.insert(numbered);
    }
    // Players are numbered from 1 and have two keys each, so this adds 16 names. The second key
    // ends in "_2" and not in a bare "2", as with key_weapon1_2, because the name already ends in
    // a digit.
    for (int i = 1; i <= 8; ++i)
    {
        snprintf(numbered, sizeof(numbered), "key_multi_msgplayer%d", i);
        keys.insert(numbered);
        snprintf(numbered, sizeof(numbered), "key_multi_msgplayer%d_2", i);
        keys.insert(numbered);
    }
    // Ten macros, 0 to 9, which brings the generated names to 11 + 16 + 10 = 37.
    for (int i = 0; i <= 9; ++i)
    {
        snprintf(numbered, sizeof(numbered), "chatmacro%d", i);
        keys.insert(numbered);
    }
    return keys;
}

// Fixture for tests that look at the engine's global table of settings after the binding step.
// That table is shared by the tests of the suite, which only read it, so they can run in any
// order; a test that changed a setting would have to put it back.
class Bindings : public ::testing::Test
{
  protected:
    // GoogleTest calls this once before the first test of the suite, not before each test, so the
    // binding step is run a single time for them all.
    static void SetUpTestSuite()
    {
        // Has to come before any use of Int or of a bound flag. The fixture does nothing else, so
        // the tests see the values just as this call leaves them.
        D_BindVariables();
    }

    // Reads the live variable behind a setting, through the untyped address in its table entry.
    // Neither the entry nor the address is checked, and the cast trusts the caller: the name must
    // belong to a bound setting whose variable is an int. A string setting such as chatmacro9
    // needs its own cast.
    static int Int(const char *name)
    {
        return *static_cast<const int *>(GetDefaultForName(name)->location);
    }
};

TEST_F(Bindings, ExactlyTheMirelKeysAreBound)
{
    const std::set<std::string> expected = ExpectedKeys();
    // Guards the expected list itself: 525 names from the text and 37 generated ones. A key listed
    // twice, or two names run together, would make the set smaller and stop the test here, before
    // a comparison with a wrong list. Adding a key to mirel_keys means raising 525 as well.
    ASSERT_EQ(expected.size(), 525u + 37u);
    std::set<std::string> bound;
    for (int i = 0; i < zarn_defaults.numdefaults; ++i)
    {
        const default_t &def = zarn_defaults.defaults[i];
        // Section entries are passed over whatever their flag says; of the rest, only the bound
        // ones are collected.
        if (def.type != DEFAULT_SECTION && def.bound)
        {
            // An expectation and not an assertion, so that the walk goes on and every bound entry
            // without a variable is named in one run.
            EXPECT_NE(def.location, nullptr) << def.name;
            bound.insert(def.name);
        }
    }
    // Equality works in both directions: it fails for a listed key that was not bound and for a
    // bound key that is not listed.
    EXPECT_EQ(bound, expected);

    // The keys only the other engine uses.
    for (const char *zarn_only :
         {"a11y_invul", "aud_crushed_corpse", "aud_exit_sounds", "aud_full_sounds", "autoload_deh",
          "automap_blink", "automap_scheme", "automap_secrets", "compat_intercepts",
          "compat_pistol_start", "compat_vertical_aiming", "gp_revealed_secrets",
          "gp_revealed_secrets_msg", "msg_alignment", "phys_floating_powerups",
          "phys_ssg_tear_monsters", "phys_toss_drop", "st_blinking_keys", "st_negative_health",
          "vid_diskicon", "vid_enzarn", "vis_colored_blood", "vis_fake_contrast",
          "vis_improved_fuzz", "vis_invul_sky", "widget_kis_format", "widget_kis_items"})
    {
        // The lookup relies on each of these names still having an entry in the table, merely
        // without a binding. The set comparison above looks at bound entries only, so it would not
        // notice if one of them had vanished.
        EXPECT_FALSE(GetDefaultForName(zarn_only)->bound) << zarn_only;
    }
}

// Checks starting values in two ways: a few settings against exact numbers, then a walk over the
// whole table that applies rules chosen by name and by type. A new setting is thus covered by the
// rules without being listed here.
TEST_F(Bindings, DefaultsOfTheMirelKeys)
{
    // A few of the game's own keys.
    const struct
    {
        const char *name;
        // An int, so that the table can mix plain numbers with characters: '[' is held as 91 and
        // '/' as 47, which is what Int reads back.
        int value;
    } defaults[] = {
        {"key_lookup", 209}, {"key_flyup", 201},      {"key_invleft", '['},
        {"key_useartifact", 13}, {"key_jump", '/'},   {"key_arti_tome", 127},
        {"joybtn_jump", 8},  {"gp_default_class", 0},
    };
    for (const auto &d : defaults)
    {
        EXPECT_EQ(Int(d.name), d.value) << d.name;
    }

    // The artifact keys' second keys and the inventory, artifact and jump
    // mouse buttons start unbound; every ranged setting starts in its range.
    for (const default_t &def : zarn_defaults_list)
    {
        // Must come first, since the checks below read the variable through Int, which needs a
        // bound entry.
        if (def.type == DEFAULT_SECTION || !def.bound)
        {
            continue;
        }
        const std::string name = def.name;
        // The last digit marks a second key only within the artifact keys, where no first key ends
        // in 2. Elsewhere it would mislead: key_weapon2 is a first key. For that reason the flag
        // is used only together with the prefix test below.
        const bool second = name.back() == '2';
        // Calling rfind with position 0 tries a match at the start of the name and nowhere else,
        // so a result of 0 means "begins with".
        if (name.rfind("key_arti_", 0) == 0 && second)
        {
            // First keys are left out because they may have a default, as key_arti_tome has with
            // 127.
            EXPECT_EQ(Int(def.name), 0) << name;
        }
        // The prefixes take in the second buttons too: "mouseb_inv" matches mouseb_invleft,
        // mouseb_invleft2, mouseb_invright and mouseb_invright2. Unbound is -1 for these buttons,
        // while it is 0 for the keys above.
        if (name.rfind("mouseb_arti_", 0) == 0 || name.rfind("mouseb_inv", 0) == 0 ||
            name.rfind("mouseb_useartifact", 0) == 0 || name.rfind("mouseb_jump", 0) == 0)
        {
            EXPECT_EQ(Int(def.name), -1) << name;
        }
        // The filter stands after the checks by name, so those apply whatever type the entry has.
        // From here on only the two integer types go further, as the limits are compared with a
        // value read as an int.
        if (def.type != DEFAULT_INT && def.type != DEFAULT_INT_HEX)
        {
            continue;
        }
        // The first range that matches decides and the search stops, so the order of config_ranges
        // matters when a prefix and a full name both fit. A setting that no range matches passes
        // without a check.
        for (int i = 0; i < num_config_ranges; ++i)
        {
            const config_range_t &range = config_ranges[i];
            // A range either covers a family of names that share its beginning or exactly one
            // name; its prefix flag tells which. The parentheses are not needed: the conditional
            // operator binds more loosely than both comparisons.
            if (range.prefix ? name.rfind(range.name, 0) == 0 : name == range.name)
            {
                // Both limits belong to the range, so a default equal to min or max passes.
                EXPECT_GE(Int(def.name), range.min) << name;
                EXPECT_LE(Int(def.name), range.max) << name;
                break;
            }
        }
    }
}

TEST_F(Bindings, BindingGivesMessageKeysAndChatMacrosTheirDefaults)
{
    // One letter per player in order: index 0 is 'b' for key_multi_msgplayer1 and index 7 is 'p'
    // for key_multi_msgplayer8. The array has a ninth element, the terminator, so the loop counts
    // to 8 and not to the array's size.
    const char players[] = "brygjwhp";
    for (int i = 0; i < 8; ++i)
    {
        const std::string name = "key_multi_msgplayer" + std::to_string(i + 1);
        // The char is compared as an int, so 'b' has to be stored as 98; a capital letter would
        // fail.
        EXPECT_EQ(Int(name.c_str()), players[i]) << name;
    }
    // Player 5 stands in for the second keys, which have no default letter.
    EXPECT_EQ(Int("key_multi_msgplayer5_2"), 0);
    // The macro's number is its index, with no shift as for the players: chatmacro0 is
    // chat_macros[0]. The texts are compared character by character.
    EXPECT_STREQ(chat_macros[0], "No");
    EXPECT_STREQ(chat_macros[1], "I'm ready to kick butt!");
    EXPECT_STREQ(chat_macros[6], "Next time, scumbag...");
    EXPECT_STREQ(chat_macros[9], "Yes");
    // Compares addresses, not text. The entry's location is the address of a char pointer, and
    // that pointer must be the very one in chat_macros[9]; an equal text stored elsewhere would
    // fail. This ties the setting's name to the variable checked in the lines above.
    EXPECT_EQ(*static_cast<char **>(GetDefaultForName("chatmacro9")->location), chat_macros[9]);
}

}  // namespace
