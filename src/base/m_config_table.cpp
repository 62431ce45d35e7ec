// The configuration table shared by both engines: every setting's name and
// type in file order, section titles included, plus the limits applied to
// values read from the file.
// Depends on: nothing but the row type of m_config.

#include "m_config.h"

// Builds one table row before any program variable is attached to it. The wrappers below each fix
// the type and the starting bound flag, so a list entry needs only a name and its kind cannot
// disagree with its layout. The function has to stay constexpr: the list is declared constinit,
// and a helper that could only run at start-up would stop it from compiling. Only the name pointer
// is stored, with no copy of the text, so the argument must live as long as the table; the string
// literals used in the list do.
static constexpr default_t Row(const char *name, int32_t type, int32_t bound)
{
    // The values are given by position, in the field order of default_t: name, location, type,
    // untranslated, translated, bound. The last four are all int32_t, so a swap still compiles.
    // Title("Renderer") gives type 5 and bound 1; with those two exchanged, the row would become a
    // hexadecimal setting (type 1) with a bound value of 5. If a field is added to the struct or
    // moved, this line must change with it. The null location means that a setting row has nowhere
    // to put a value until one of the M_Bind functions supplies a variable.
    return {name, nullptr, type, 0, 0, bound};
}
// A row for an int32 variable, also used for on/off switches and for choices from a short list. It
// starts with bound 0, so it takes no part in reading or writing until an engine binds it; that is
// how one table serves two engines with different sets of settings. The row itself carries no
// limits. They are found by name in config_ranges, so a new setting that indexes a table or
// divides needs an entry there too: with the entry for "vid_gamma", a 50 in the file becomes 40.
static constexpr default_t Int(const char *name) { return Row(name, DEFAULT_INT, 0); }
// Works like Int, with the same kind of int32 variable and the same M_BindIntVariable call, but
// the value is written to the file in hexadecimal. The difference lies purely in the text form:
// 255 in the variable stands as ff in the file, and the program sees the same number either way.
// In this table "opl_io_port" is the one row that uses it, and it has no entry in config_ranges,
// so no limit is applied to it from there.
static constexpr default_t Hex(const char *name) { return Row(name, DEFAULT_INT_HEX, 0); }
// A row whose location is the address of a char * variable, not of a character buffer, because
// loading or changing the setting replaces the pointer itself. The variable owns the heap string
// it points to, and M_SetStringVariable frees the old one when the configuration made it. A
// pointer taken from the variable earlier can therefore dangle after a change, which is why users
// of the setting keep their own copy. Neither limit table applies to text, so a string that must
// be one of a few words has to be checked where it is used.
static constexpr default_t Str(const char *name) { return Row(name, DEFAULT_STRING, 0); }
// A row for a variable of type float. The location is an untyped pointer and the row's type alone
// decides how it is accessed, so the variable must be a float and not a double, which has a
// different size and layout; M_BindFloatVariable enforces this through its parameter type. Limits
// come from config_float_ranges and not from config_ranges: an entry for a float setting in the
// integer table would not serve it. Rows without an entry there, such as "fsynth_gain", get no
// limit from these tables.
static constexpr default_t Flt(const char *name) { return Row(name, DEFAULT_FLOAT, 0); }
// A row whose variable holds a key code while the file holds a scan code, with scantokey
// translating between them. A file value of 57 reaches the variable as 32. The untranslated and
// translated fields start at 0 and are filled when a number is read: if the variable still equals
// translated on saving, the number that was read can be written back unchanged. The variable is an
// int32 bound through M_BindIntVariable or, for a control with two keys, M_BindIntVariableKeybind,
// which takes both row names in one call.
static constexpr default_t Key(const char *name) { return Row(name, DEFAULT_KEY, 0); }
// Section titles are always written, whatever of their section is bound.
static constexpr default_t Title(const char *title) { return Row(title, DEFAULT_SECTION, 1); }
// A section row with no title of its own, placed in the list between one group of settings and the
// next title. It is bound from the start just as a title is, so the separation between groups
// stays in the file even when an engine has bound nothing in the group before it. All these rows
// are identical and have a null location, so code that walks the table must look at the type
// before it uses location: for section rows, bound being 1 does not mean that a variable is
// attached.
static constexpr default_t Blank() { return Row("", DEFAULT_SECTION, 1); }

// Rows marked "Mirel only" are left unbound by the Zarn engine. A control's
// second key carries the suffix "2" ("_2" for the weapon and message keys).
constinit default_t zarn_defaults_list[] = {
    Title("Files and folders"),
    Str("autoload_path"),
    Str("music_pack_path"),
    Str("screenshots_path"),
    Str("savegames_path"),
    Int("organize_screenshots"),
    Int("organize_savefiles"),
    Blank(),
    Title("Autoload-related"),
    Int("autoload_wad"),
    Int("autoload_deh"),
    Int("autoload_hhe"),                    // Mirel only
    Int("autoload_seh"),                    // Mirel only
    Blank(),
    Title("Startup launcher"),
    Int("show_startup_launcher"),
    Int("launcher_position_x"),
    Int("launcher_position_y"),
    Int("launcher_width_x"),
    Int("launcher_width_y"),
    Str("launcher_default_iwad"),
    Str("launcher_command_line"),
    Blank(),
    Title("Screenshots (\"png\" or \"jpg\")"),
    Str("screenshots_format"),
    Int("screenshots_png_compression"),
    Int("screenshots_jpg_quality"),
    Blank(),
    Title("Renderer"),
    Int("vid_startup_delay"),
    Int("vid_resize_delay"),
    Str("vid_video_driver"),
    Int("vid_fullscreen"),
    Int("vid_fullscreen_exclusive"),
    Int("vid_window_position_x"),
    Int("vid_window_position_y"),
    Int("vid_video_display"),
    Int("vid_aspect_ratio_correct"),
    Int("vid_integer_scaling"),
    Int("vid_vga_porch_flash"),
    Int("vid_window_width"),
    Int("vid_window_height"),
    Int("vid_fullscreen_width"),
    Int("vid_fullscreen_height"),
    Int("vid_window_title_short"),
    Int("vid_force_software_renderer"),
    Str("vid_presentation_probe"),
    Int("vid_max_scaling_buffer_pixels"),
    Blank(),
    Title("Video options"),
    Int("vid_truecolor"),
    Int("vid_resolution"),
    Int("vid_widescreen"),
    Int("vid_uncapped_fps"),
    Int("vid_fpslimit"),
    Int("vid_vsync"),
    Int("vid_showfps"),
    Int("vid_smooth_scaling"),
    Int("vid_render_threads"),
    Int("vid_screenwipe"),
    Int("vid_diskicon"),
    Int("vid_enzarn"),
    Int("vid_graphical_startup"),           // Mirel only
    Int("vid_banners"),                     // Mirel only
    Blank(),
    Title("Post-processing"),
    Int("post_homshimmer"),
    Int("post_supersample"),
    Int("post_overglow"),
    Int("post_bloom"),
    Int("post_rgbdrift"),
    Int("post_vhsdist"),
    Int("post_vignette"),
    Int("post_filmgrain"),
    Int("post_motionblur"),
    Int("post_dofblur"),
    Blank(),
    Title("Display options"),
    Int("vid_gamma"),
    Int("vid_fov"),
    Int("vid_saturation"),
    Flt("vid_contrast"),
    Flt("vid_r_intensity"),
    Flt("vid_g_intensity"),
    Flt("vid_b_intensity"),
    Int("dp_screen_size"),
    Int("dp_detail_level"),
    Int("dp_menu_shading"),
    Int("dp_level_brightness"),
    Blank(),
    Title("Messages"),
    Int("msg_show"),
    Int("msg_alignment"),
    Int("msg_text_shadows"),
    Int("msg_fade"),
    Int("msg_local_time"),
    Blank(),
    Title("Sound and Music"),
    Int("sfx_volume"),
    Int("music_volume"),
    Int("snd_sfxdevice"),
    Int("snd_musicdevice"),
    Str("snd_musiccmd"),
    Str("snd_dmxoption"),
    Hex("opl_io_port"),
    Int("snd_monosfx"),
    Int("snd_pitchshift"),
    Int("snd_channels"),
    Int("snd_mute_inactive"),
    Int("snd_remaster_ost"),
    Int("fsynth_chorus_active"),
    Flt("fsynth_chorus_depth"),
    Flt("fsynth_chorus_level"),
    Int("fsynth_chorus_nr"),
    Flt("fsynth_chorus_speed"),
    Str("fsynth_midibankselect"),
    Int("fsynth_polyphony"),
    Int("fsynth_reverb_active"),
    Flt("fsynth_reverb_damp"),
    Flt("fsynth_reverb_level"),
    Flt("fsynth_reverb_roomsize"),
    Flt("fsynth_reverb_width"),
    Flt("fsynth_gain"),
    Str("fsynth_sf_path"),
    Str("timidity_cfg_path"),
    Str("gus_patch_path"),
    Int("gus_ram_kb"),
    Int("use_libsamplerate"),
    Flt("libsamplerate_scale"),
    Int("snd_samplerate"),
    Int("snd_cachesize"),
    Int("snd_maxslicetime_ms"),
    Blank(),
    Title("Keyboard controls"),
    Key("key_up"),
    Key("key_up2"),
    Key("key_down"),
    Key("key_down2"),
    Key("key_left"),
    Key("key_left2"),
    Key("key_right"),
    Key("key_right2"),
    Key("key_strafeleft"),
    Key("key_strafeleft2"),
    Key("key_straferight"),
    Key("key_straferight2"),
    Key("key_speed"),
    Key("key_speed2"),
    Key("key_strafe"),
    Key("key_strafe2"),
    Key("key_jump"),                        // Mirel only
    Key("key_jump2"),                       // Mirel only
    Key("key_180turn"),
    Key("key_180turn2"),
    Key("key_fire"),
    Key("key_fire2"),
    Key("key_use"),
    Key("key_use2"),
    Key("key_lookup"),                      // Mirel only
    Key("key_lookup2"),                     // Mirel only
    Key("key_lookdown"),                    // Mirel only
    Key("key_lookdown2"),                   // Mirel only
    Key("key_lookcenter"),                  // Mirel only
    Key("key_lookcenter2"),                 // Mirel only
    Key("key_flyup"),                       // Mirel only
    Key("key_flyup2"),                      // Mirel only
    Key("key_flydown"),                     // Mirel only
    Key("key_flydown2"),                    // Mirel only
    Key("key_flycenter"),                   // Mirel only
    Key("key_flycenter2"),                  // Mirel only
    Key("key_invleft"),                     // Mirel only
    Key("key_invleft2"),                    // Mirel only
    Key("key_invright"),                    // Mirel only
    Key("key_invright2"),                   // Mirel only
    Key("key_useartifact"),                 // Mirel only
    Key("key_useartifact2"),                // Mirel only
    Int("always_run"),
    Key("key_autorun"),
    Key("key_autorun2"),
    Key("key_mouse_look"),
    Key("key_mouse_look2"),
    Key("key_novert"),
    Key("key_novert2"),
    Key("key_prevlevel"),
    Key("key_prevlevel2"),
    Key("key_reloadlevel"),
    Key("key_reloadlevel2"),
    Key("key_nextlevel"),
    Key("key_nextlevel2"),
    Key("key_demospeed"),
    Key("key_demospeed2"),
    Key("key_flip_levels"),
    Key("key_flip_levels2"),
    Key("key_widget_enable"),
    Key("key_widget_enable2"),
    Key("key_spectator"),
    Key("key_spectator2"),
    Key("key_freeze"),
    Key("key_freeze2"),
    Key("key_notarget"),
    Key("key_notarget2"),
    Key("key_buddha"),
    Key("key_buddha2"),
    Key("key_shorttics"),
    Key("key_shorttics2"),
    Key("key_speed_up"),
    Key("key_speed_up2"),
    Key("key_speed_down"),
    Key("key_speed_down2"),
    Key("key_speed_reset"),
    Key("key_speed_reset2"),
    Key("key_rewind"),
    Key("key_rewind2"),
    Key("key_weapon1"),
    Key("key_weapon1_2"),
    Key("key_weapon2"),
    Key("key_weapon2_2"),
    Key("key_weapon3"),
    Key("key_weapon3_2"),
    Key("key_weapon4"),
    Key("key_weapon4_2"),
    Key("key_weapon5"),
    Key("key_weapon5_2"),
    Key("key_weapon6"),
    Key("key_weapon6_2"),
    Key("key_weapon7"),
    Key("key_weapon7_2"),
    Key("key_weapon8"),
    Key("key_weapon8_2"),
    Key("key_prevweapon"),
    Key("key_prevweapon2"),
    Key("key_nextweapon"),
    Key("key_nextweapon2"),
    Key("key_arti_quartz"),                 // Mirel only
    Key("key_arti_quartz2"),                // Mirel only
    Key("key_arti_urn"),                    // Mirel only
    Key("key_arti_urn2"),                   // Mirel only
    Key("key_arti_bomb"),                   // Mirel only
    Key("key_arti_bomb2"),                  // Mirel only
    Key("key_arti_tome"),                   // Mirel only
    Key("key_arti_tome2"),                  // Mirel only
    Key("key_arti_ring"),                   // Mirel only
    Key("key_arti_ring2"),                  // Mirel only
    Key("key_arti_chaosdevice"),            // Mirel only
    Key("key_arti_chaosdevice2"),           // Mirel only
    Key("key_arti_shadowsphere"),           // Mirel only
    Key("key_arti_shadowsphere2"),          // Mirel only
    Key("key_arti_wings"),                  // Mirel only
    Key("key_arti_wings2"),                 // Mirel only
    Key("key_arti_torch"),                  // Mirel only
    Key("key_arti_torch2"),                 // Mirel only
    Key("key_arti_morph"),                  // Mirel only
    Key("key_arti_morph2"),                 // Mirel only
    Key("key_arti_health"),                 // Mirel only
    Key("key_arti_health2"),                // Mirel only
    Key("key_arti_poisonbag"),              // Mirel only
    Key("key_arti_poisonbag2"),             // Mirel only
    Key("key_arti_blastradius"),            // Mirel only
    Key("key_arti_blastradius2"),           // Mirel only
    Key("key_arti_teleport"),               // Mirel only
    Key("key_arti_teleport2"),              // Mirel only
    Key("key_arti_teleportother"),          // Mirel only
    Key("key_arti_teleportother2"),         // Mirel only
    Key("key_arti_egg"),                    // Mirel only
    Key("key_arti_egg2"),                   // Mirel only
    Key("key_arti_invulnerability"),        // Mirel only
    Key("key_arti_invulnerability2"),       // Mirel only
    Key("key_arti_servant"),                // Mirel only
    Key("key_arti_servant2"),               // Mirel only
    Key("key_arti_bracers"),                // Mirel only
    Key("key_arti_bracers2"),               // Mirel only
    Key("key_arti_boots"),                  // Mirel only
    Key("key_arti_boots2"),                 // Mirel only
    Key("key_arti_krater"),                 // Mirel only
    Key("key_arti_krater2"),                // Mirel only
    Key("key_arti_incant"),                 // Mirel only
    Key("key_arti_incant2"),                // Mirel only
    Key("key_arti_all"),                    // Mirel only
    Key("key_arti_all2"),                   // Mirel only
    Key("key_map_toggle"),
    Key("key_map_toggle2"),
    Key("key_map_mini"),
    Key("key_map_mini2"),
    Key("key_map_zoomin"),
    Key("key_map_zoomin2"),
    Key("key_map_zoomout"),
    Key("key_map_zoomout2"),
    Key("key_map_maxzoom"),
    Key("key_map_maxzoom2"),
    Key("key_map_follow"),
    Key("key_map_follow2"),
    Key("key_map_rotate"),
    Key("key_map_rotate2"),
    Key("key_map_overlay"),
    Key("key_map_overlay2"),
    Key("key_map_mousepan"),
    Key("key_map_mousepan2"),
    Key("key_map_highlight"),
    Key("key_map_highlight2"),
    Key("key_map_grid"),
    Key("key_map_grid2"),
    Key("key_map_mark"),
    Key("key_map_mark2"),
    Key("key_map_clearmark"),
    Key("key_map_clearmark2"),
    Key("key_map_north"),
    Key("key_map_south"),
    Key("key_map_east"),
    Key("key_map_west"),
    Key("key_menu_help"),
    Key("key_menu_help2"),
    Key("key_menu_save"),
    Key("key_menu_save2"),
    Key("key_menu_load"),
    Key("key_menu_load2"),
    Key("key_menu_volume"),
    Key("key_menu_volume2"),
    Key("key_menu_detail"),
    Key("key_menu_detail2"),
    Key("key_menu_qsave"),
    Key("key_menu_qsave2"),
    Key("key_menu_endgame"),
    Key("key_menu_endgame2"),
    Key("key_menu_messages"),
    Key("key_menu_messages2"),
    Key("key_menu_qload"),
    Key("key_menu_qload2"),
    Key("key_menu_quit"),
    Key("key_menu_quit2"),
    Key("key_menu_gammad"),
    Key("key_menu_gammad2"),
    Key("key_menu_gamma"),
    Key("key_menu_gamma2"),
    Key("key_spy"),
    Key("key_spy2"),
    Key("key_pause"),
    Key("key_pause2"),
    Key("key_menu_screenshot"),
    Key("key_menu_screenshot2"),
    Key("key_menu_cleanshot"),
    Key("key_menu_cleanshot2"),
    Key("key_message_refresh"),
    Key("key_message_refresh2"),
    Key("key_message_refresh_hr"),          // Mirel only
    Key("key_message_refresh_hr2"),         // Mirel only
    Key("key_demo_quit"),
    Key("key_demo_quit2"),
    Key("key_switch_ost"),
    Key("key_switch_ost2"),
    Key("key_multi_msg"),
    Key("key_multi_msg2"),
    Key("key_multi_msgplayer1"),
    Key("key_multi_msgplayer1_2"),
    Key("key_multi_msgplayer2"),
    Key("key_multi_msgplayer2_2"),
    Key("key_multi_msgplayer3"),
    Key("key_multi_msgplayer3_2"),
    Key("key_multi_msgplayer4"),
    Key("key_multi_msgplayer4_2"),
    Key("key_multi_msgplayer5"),            // Mirel only
    Key("key_multi_msgplayer5_2"),          // Mirel only
    Key("key_multi_msgplayer6"),            // Mirel only
    Key("key_multi_msgplayer6_2"),          // Mirel only
    Key("key_multi_msgplayer7"),            // Mirel only
    Key("key_multi_msgplayer7_2"),          // Mirel only
    Key("key_multi_msgplayer8"),            // Mirel only
    Key("key_multi_msgplayer8_2"),          // Mirel only
    Key("key_menu_activate"),
    Key("key_menu_up"),
    Key("key_menu_down"),
    Key("key_menu_left"),
    Key("key_menu_right"),
    Key("key_menu_back"),
    Key("key_menu_forward"),
    Key("key_menu_confirm"),
    Key("key_menu_abort"),
    Key("key_menu_incscreen"),
    Key("key_menu_decscreen"),
    Key("key_menu_del"),                    // Mirel only
    Int("vanilla_keyboard_mapping"),
    Blank(),
    Title("Multiplayer"),
    Str("player_name"),
    Str("chatmacro0"),
    Str("chatmacro1"),
    Str("chatmacro2"),
    Str("chatmacro3"),
    Str("chatmacro4"),
    Str("chatmacro5"),
    Str("chatmacro6"),
    Str("chatmacro7"),
    Str("chatmacro8"),
    Str("chatmacro9"),
    Blank(),
    Title("Mouse controls"),
    Int("mouse_enable"),
    Int("mouse_grab"),
    Int("mouse_novert"),
    Int("mouse_y_invert"),
    Int("mouse_dclick_use"),
    Flt("mouse_acceleration"),
    Int("mouse_threshold"),
    Int("mouse_sensitivity"),
    Int("mouse_sensitivity_y"),
    Int("mouse_look"),
    Int("mouseb_fire"),
    Int("mouseb_fire2"),
    Int("mouseb_forward"),
    Int("mouseb_forward2"),
    Int("mouseb_speed"),
    Int("mouseb_speed2"),
    Int("mouseb_strafe"),
    Int("mouseb_strafe2"),
    Int("mouseb_use"),
    Int("mouseb_use2"),
    Int("mouseb_strafeleft"),
    Int("mouseb_strafeleft2"),
    Int("mouseb_straferight"),
    Int("mouseb_straferight2"),
    Int("mouseb_backward"),
    Int("mouseb_backward2"),
    Int("mouseb_prevweapon"),
    Int("mouseb_prevweapon2"),
    Int("mouseb_nextweapon"),
    Int("mouseb_nextweapon2"),
    Int("mouseb_invleft"),                  // Mirel only
    Int("mouseb_invleft2"),                 // Mirel only
    Int("mouseb_invright"),                 // Mirel only
    Int("mouseb_invright2"),                // Mirel only
    Int("mouseb_useartifact"),              // Mirel only
    Int("mouseb_useartifact2"),             // Mirel only
    Int("mouseb_arti_quartz"),              // Mirel only
    Int("mouseb_arti_quartz2"),             // Mirel only
    Int("mouseb_arti_urn"),                 // Mirel only
    Int("mouseb_arti_urn2"),                // Mirel only
    Int("mouseb_arti_bomb"),                // Mirel only
    Int("mouseb_arti_bomb2"),               // Mirel only
    Int("mouseb_arti_tome"),                // Mirel only
    Int("mouseb_arti_tome2"),               // Mirel only
    Int("mouseb_arti_ring"),                // Mirel only
    Int("mouseb_arti_ring2"),               // Mirel only
    Int("mouseb_arti_chaosdevice"),         // Mirel only
    Int("mouseb_arti_chaosdevice2"),        // Mirel only
    Int("mouseb_arti_shadowsphere"),        // Mirel only
    Int("mouseb_arti_shadowsphere2"),       // Mirel only
    Int("mouseb_arti_wings"),               // Mirel only
    Int("mouseb_arti_wings2"),              // Mirel only
    Int("mouseb_arti_torch"),               // Mirel only
    Int("mouseb_arti_torch2"),              // Mirel only
    Int("mouseb_arti_morph"),               // Mirel only
    Int("mouseb_arti_morph2"),              // Mirel only
    Int("mouseb_arti_health"),              // Mirel only
    Int("mouseb_arti_health2"),             // Mirel only
    Int("mouseb_arti_poisonbag"),           // Mirel only
    Int("mouseb_arti_poisonbag2"),          // Mirel only
    Int("mouseb_arti_blastradius"),         // Mirel only
    Int("mouseb_arti_blastradius2"),        // Mirel only
    Int("mouseb_arti_teleport"),            // Mirel only
    Int("mouseb_arti_teleport2"),           // Mirel only
    Int("mouseb_arti_teleportother"),       // Mirel only
    Int("mouseb_arti_teleportother2"),      // Mirel only
    Int("mouseb_arti_egg"),                 // Mirel only
    Int("mouseb_arti_egg2"),                // Mirel only
    Int("mouseb_arti_invulnerability"),     // Mirel only
    Int("mouseb_arti_invulnerability2"),    // Mirel only
    Int("mouseb_arti_servant"),             // Mirel only
    Int("mouseb_arti_servant2"),            // Mirel only
    Int("mouseb_arti_bracers"),             // Mirel only
    Int("mouseb_arti_bracers2"),            // Mirel only
    Int("mouseb_arti_boots"),               // Mirel only
    Int("mouseb_arti_boots2"),              // Mirel only
    Int("mouseb_arti_krater"),              // Mirel only
    Int("mouseb_arti_krater2"),             // Mirel only
    Int("mouseb_arti_incant"),              // Mirel only
    Int("mouseb_arti_incant2"),             // Mirel only
    Int("mouseb_arti_all"),                 // Mirel only
    Int("mouseb_arti_all2"),                // Mirel only
    Int("mouseb_jump"),                     // Mirel only
    Int("mouseb_jump2"),                    // Mirel only
    Int("ctrl_noartiskip"),                 // Mirel only
    Blank(),
    Title("Joystick controls"),
    Int("gamepad_enable"),
    Int("gamepad_type"),
    Str("joystick_guid"),
    Int("joystick_index"),
    Int("use_analog"),
    Int("joystick_x_axis"),
    Int("joystick_x_invert"),
    Int("joystick_turn_sensitivity"),
    Int("joystick_y_axis"),
    Int("joystick_y_invert"),
    Int("joystick_strafe_axis"),
    Int("joystick_strafe_invert"),
    Int("joystick_move_sensitivity"),
    Int("joystick_look_axis"),
    Int("joystick_look_invert"),
    Int("joystick_look_sensitivity"),
    Int("joystick_x_dead_zone"),
    Int("joystick_y_dead_zone"),
    Int("joystick_strafe_dead_zone"),
    Int("joystick_look_dead_zone"),
    Int("joystick_physical_button0"),
    Int("joystick_physical_button1"),
    Int("joystick_physical_button2"),
    Int("joystick_physical_button3"),
    Int("joystick_physical_button4"),
    Int("joystick_physical_button5"),
    Int("joystick_physical_button6"),
    Int("joystick_physical_button7"),
    Int("joystick_physical_button8"),
    Int("joystick_physical_button9"),
    Int("joystick_physical_button10"),
    Int("joybtn_use"),
    Int("joybtn_strafe"),
    Int("joybtn_fire"),
    Int("joybtn_speed"),
    Int("joybtn_jump"),                     // Mirel only
    Int("joybtn_strafeleft"),
    Int("joybtn_straferight"),
    Int("joybtn_prevweapon"),
    Int("joybtn_nextweapon"),
    Int("joybtn_menu_activate"),
    Int("joybtn_toggle_automap"),
    Int("joybtn_useartifact"),              // Mirel only
    Int("joybtn_invleft"),                  // Mirel only
    Int("joybtn_invright"),                 // Mirel only
    Int("joybtn_flyup"),                    // Mirel only
    Int("joybtn_flydown"),                  // Mirel only
    Int("joybtn_flycenter"),                // Mirel only
    Blank(),
    Title("Widgets"),
    Int("widget_enable"),
    Int("widget_font"),
    Int("widget_scheme"),
    Int("widget_location"),
    Int("widget_alignment"),
    Int("widget_kis"),
    Int("widget_kis_format"),
    Int("widget_kis_items"),
    Int("widget_time"),
    Int("widget_totaltime"),
    Int("widget_levelname"),
    Int("widget_coords"),
    Int("widget_speed"),
    Int("widget_render"),
    Int("widget_health"),
    Blank(),
    Title("Automap"),
    Int("automap_scheme"),
    Int("automap_smooth"),
    Int("automap_thick"),
    Int("automap_square"),
    Int("automap_textured_bg"),             // Mirel only
    Int("automap_scroll_bg"),               // Mirel only
    Int("automap_secrets"),
    Int("automap_blink"),
    Int("automap_rotate"),
    Int("automap_overlay"),
    Int("automap_shading"),
    Int("automap_mouse_pan"),
    Int("automap_mini"),
    Int("automap_mini_size"),
    Int("automap_mini_thick"),
    Int("automap_mini_shading"),
    Int("automap_mini_zoom"),
    Blank(),
    Title("Gameplay Features"),
    Int("vis_brightmaps"),
    Int("vis_translucency"),
    Int("vis_fake_contrast"),
    Int("vis_sprite_light"),
    Int("vis_sprite_shadows"),
    Int("vis_smooth_palette"),
    Int("vis_improved_fuzz"),
    Int("vis_colored_blood"),
    Int("vis_swirling_liquids"),
    Int("vis_invul_sky"),
    Int("vis_linear_sky"),
    Int("vis_flip_corpses"),
    Int("xhair_draw"),
    Int("xhair_color"),
    Int("st_fullscreen_layout"),
    Int("st_colored_stbar"),
    Int("st_negative_health"),
    Int("st_blinking_keys"),
    Int("st_ammo_widget"),                  // Mirel only
    Int("st_ammo_widget_translucent"),      // Mirel only
    Int("st_ammo_widget_colors"),           // Mirel only
    Int("st_weapon_widget"),                // Mirel only
    Int("st_armor_icon"),                   // Mirel only
    Int("st_armor_value"),                  // Mirel only
    Int("aud_z_axis_sfx"),
    Int("aud_full_sounds"),
    Int("aud_crushed_corpse"),
    Int("aud_exit_sounds"),
    Int("phys_torque"),
    Int("phys_ssg_tear_monsters"),
    Int("phys_toss_drop"),
    Int("phys_floating_powerups"),
    Int("phys_weapon_alignment"),
    Int("phys_breathing"),
    Int("gp_default_class"),                // Mirel only
    Int("gp_default_skill"),
    Int("gp_revealed_secrets"),
    Str("gp_revealed_secrets_msg"),
    Int("gp_flip_levels"),
    Int("gp_death_use_action"),
    Int("demo_timer"),
    Int("demo_timerdir"),
    Int("demo_bar"),
    Int("demo_internal"),
    Int("compat_pistol_start"),
    Int("compat_blockmap_fix"),
    Int("compat_vertical_aiming"),
    Int("compat_auto_sr50"),
    Int("compat_intercepts"),
    Int("a11y_invul"),
    Int("a11y_pal_flash"),
    Int("a11y_move_bob"),
    Int("a11y_weapon_bob"),
    Int("a11y_quake_intensity"),            // Mirel only
    Int("a11y_colorblind"),
    Int("menu_highlight"),
    Int("menu_esc_key"),
    Int("menu_cap_fps"),
    Int("game_speed"),
    Int("rewind_enable"),
    Int("rewind_interval"),
    Int("rewind_depth"),
    Int("rewind_timeout"),                  // Mirel only
};

// Points at the list above and does not copy it, so a binding made through either name changes the
// same rows. The row count is the constant from the header, not a size measured here; adding or
// removing a setting means changing NUM_CONFIG_DEFAULTS together with the list, or a walk over the
// collection would not match the rows written there. The file name starts null because the path
// depends on the command line and the configuration folder, which are known only when
// M_LoadDefaults runs. Until then the collection describes settings but has no file to save them
// to.
constinit default_collection_t zarn_defaults = {zarn_defaults_list, NUM_CONFIG_DEFAULTS,
                                                nullptr};

// Indexed directly by scan code, sixteen entries to a line, so the position of a value is its
// meaning: inserting or dropping one shifts every later key. The third value of the fourth line is
// entry 3 * 16 + 2 = 50 and gives 109. A number from the file must be within 0..127 before it is
// used as an index. Entries of 0 give no key code. The mapping cannot be reversed uniquely, since
// 12 and 74 both give 45, and 42 and 54 both give 182; a search from the key code alone could save
// a different scan code from the one read.
const int32_t scantokey[128] = {
    0,   27,  49,  50,  51,  52,  53,  54,  55,  56,  57,  48,  45,  61,  127, 9,    //
    113, 119, 101, 114, 116, 121, 117, 105, 111, 112, 91,  93,  13,  157, 97,  115,  //
    100, 102, 103, 104, 106, 107, 108, 59,  39,  96,  182, 92,  122, 120, 99,  118,  //
    98,  110, 109, 44,  46,  47,  182, 253, 184, 32,  186, 187, 188, 189, 190, 191,  //
    192, 193, 194, 195, 196, 255, 198, 199, 173, 201, 45,  172, 204, 174, 251, 207,  //
    175, 209, 210, 211, 0,   0,   0,   215, 216, 0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,    //
    0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   0,   217, 0,    //
};

// Integer settings with a range: those the engines use as table indexes,
// divisors or shift counts, and the options the menus step through. A value
// read from the file is limited to the widest range either engine accepts,
// so a hand-edited file cannot reach past a table or leave a menu row on a
// value it cannot show.
const config_range_t config_ranges[] = {
    {"vid_resolution", 1, 6, false},      // frame-buffer multiple, also a divisor
    {"vid_window_width", 1, 16384, false},   // larger windows cannot be made
    {"vid_window_height", 1, 16384, false},
    {"vid_fullscreen_width", 0, 16384, false},
    {"vid_fullscreen_height", 0, 16384, false},
    {"vid_widescreen", 0, 5, false},
    {"vid_screenwipe", 0, 4, false},
    {"vid_diskicon", 0, 2, false},
    {"vid_gamma", 0, 40, false},          // 41 gamma curves
    {"vid_fov", 45, 135, false},          // divisor of the field-of-view scale
    {"post_homshimmer", 0, 1, false},
    {"post_supersample", 0, 6, false},
    {"post_overglow", 0, 1, false},
    {"post_bloom", 0, 1, false},
    {"post_rgbdrift", 0, 2, false},
    {"post_vhsdist", 0, 1, false},
    {"post_vignette", 0, 4, false},
    {"post_filmgrain", 0, 5, false},
    {"post_motionblur", 0, 5, false},
    {"post_dofblur", 0, 1, false},
    {"dp_screen_size", 3, 16, false},
    {"dp_detail_level", 0, 1, false},     // a shift count
    {"dp_menu_shading", 0, 12, false},    // 13 shade factors
    {"dp_level_brightness", 0, 8, false},
    {"msg_fade", 0, 3, false},            // 4 fade lengths
    {"msg_alignment", 0, 2, false},
    {"st_fullscreen_layout", 0, 2, false},
    {"xhair_draw", 0, 7, false},          // 7 crosshair pictures, 0 none
    {"xhair_color", 0, 3, false},
    {"sfx_volume", 0, 15, false},
    {"music_volume", 0, 15, false},
    {"snd_channels", 1, 16, false},
    {"automap_scheme", 0, 3, false},
    {"automap_thick", 0, 6, false},
    {"automap_shading", 0, 12, false},
    {"automap_mini_size", 1, 7, false},   // 7 size presets, indexed from 1
    {"automap_mini_thick", 0, 6, false},
    {"automap_mini_shading", 0, 13, false},  // 13 means black
    {"a11y_pal_flash", 0, 3, false},
    {"a11y_colorblind", 0, 8, false},     // 9 colour matrices
    {"vid_truecolor", 0, 2, false},
    {"vid_fullscreen_exclusive", 0, 1, false},
    {"vid_uncapped_fps", 0, 1, false},
    {"vid_vsync", 0, 1, false},
    {"vid_showfps", 0, 1, false},
    {"vid_smooth_scaling", 0, 1, false},
    {"vid_render_threads", 0, 16, false},  // 0: one per processor, 1: no helper threads
    {"vid_enzarn", 0, 2, false},
    {"vid_saturation", 0, 200, false},
    {"msg_show", 0, 1, false},
    {"msg_text_shadows", 0, 1, false},
    {"msg_local_time", 0, 2, false},
    {"snd_monosfx", 0, 1, false},
    {"snd_pitchshift", -1, 1, false},     // -1: the start-up chooses
    {"snd_mute_inactive", 0, 1, false},
    {"snd_remaster_ost", 0, 2, false},
    {"mouse_sensitivity", 0, 255, false},
    {"mouse_sensitivity_y", 0, 255, false},
    {"mouse_threshold", 0, 32, false},
    {"mouse_look", 0, 1, false},
    {"mouse_novert", 0, 1, false},
    {"mouse_y_invert", 0, 1, false},
    {"mouse_dclick_use", 0, 1, false},
    {"gp_default_skill", 0, 4, false},    // a row of the skill page
    {"menu_highlight", 0, 2, false},
    {"menu_esc_key", 0, 1, false},
    {"widget_font", 0, 1, false},
    {"widget_scheme", 0, 4, false},
    {"widget_location", 0, 1, false},
    {"widget_alignment", 0, 2, false},
    {"widget_kis", 0, 2, false},
    {"widget_kis_format", 0, 3, false},
    {"widget_kis_items", 0, 2, false},
    {"widget_time", 0, 4, false},
    {"widget_totaltime", 0, 4, false},
    {"widget_levelname", 0, 1, false},
    {"widget_coords", 0, 2, false},
    {"widget_speed", 0, 1, false},
    {"widget_render", 0, 1, false},
    {"widget_health", 0, 4, false},
    {"automap_smooth", 0, 1, false},
    {"automap_square", 0, 1, false},
    {"automap_secrets", 0, 2, false},
    {"automap_blink", 0, 1, false},
    {"automap_rotate", 0, 1, false},
    {"automap_overlay", 0, 1, false},
    {"automap_mouse_pan", 0, 1, false},
    {"automap_mini", 0, 1, false},
    {"automap_mini_zoom", 0, 1, false},
    {"vis_brightmaps", 0, 1, false},
    {"vis_translucency", 0, 2, false},
    {"vis_fake_contrast", 0, 1, false},
    {"vis_sprite_light", 0, 1, false},
    {"vis_sprite_shadows", 0, 1, false},
    {"vis_smooth_palette", 0, 1, false},
    {"vis_improved_fuzz", 0, 4, false},
    {"vis_colored_blood", 0, 2, false},
    {"vis_swirling_liquids", 0, 1, false},
    {"vis_invul_sky", 0, 1, false},
    {"vis_linear_sky", 0, 2, false},
    {"vis_flip_corpses", 0, 1, false},
    {"st_colored_stbar", 0, 1, false},
    {"st_negative_health", 0, 1, false},
    {"st_blinking_keys", 0, 1, false},
    {"aud_z_axis_sfx", 0, 1, false},
    {"aud_full_sounds", 0, 1, false},
    {"aud_crushed_corpse", 0, 1, false},
    {"phys_torque", 0, 1, false},
    {"phys_ssg_tear_monsters", 0, 1, false},
    {"phys_toss_drop", 0, 1, false},
    {"phys_floating_powerups", 0, 3, false},
    {"phys_weapon_alignment", 0, 5, false},
    {"phys_breathing", 0, 1, false},
    {"gp_revealed_secrets", 0, 2, false},
    {"gp_flip_levels", 0, 1, false},
    {"gp_death_use_action", 0, 2, false},
    {"demo_timer", 0, 3, false},
    {"demo_timerdir", 0, 1, false},
    {"demo_bar", 0, 1, false},
    {"demo_internal", 0, 1, false},
    {"compat_pistol_start", 0, 1, false},
    {"compat_blockmap_fix", 0, 1, false},
    {"compat_vertical_aiming", 0, 2, false},
    {"compat_auto_sr50", 0, 1, false},
    {"compat_intercepts", 0, 1, false},
    {"a11y_invul", 0, 1, false},
    {"a11y_move_bob", 0, 20, false},      // bobbing in steps of 5%
    {"a11y_weapon_bob", 0, 20, false},
    {"autoload_wad", 0, 2, false},
    {"autoload_deh", 0, 2, false},
    {"organize_savefiles", 0, 1, false},
    {"organize_screenshots", 0, 1, false},
    {"menu_cap_fps", 0, 1, false},
    {"rewind_enable", 0, 1, false},
    {"rewind_interval", 1, 600, false},   // seconds between key frames
    {"rewind_depth", 10, 600, false},     // key frames kept
    {"rewind_timeout", 0, 25, false},     // milliseconds, 0 no limit
    {"screenshots_png_compression", 0, 10, false},
    {"screenshots_jpg_quality", 1, 100, false},
    {"gamepad_enable", 0, 1, false},
    {"use_analog", 0, 1, false},
    {"joystick_turn_sensitivity", 0, 20, false},
    {"joystick_move_sensitivity", 0, 20, false},
    {"joystick_look_sensitivity", 0, 20, false},
    {"joystick_x_invert", 0, 1, false},
    {"joystick_y_invert", 0, 1, false},
    {"joystick_strafe_invert", 0, 1, false},
    {"joystick_look_invert", 0, 1, false},
    {"joystick_x_dead_zone", 0, 100, false},  // percent of the axis range
    {"joystick_y_dead_zone", 0, 100, false},
    {"joystick_strafe_dead_zone", 0, 100, false},
    {"joystick_look_dead_zone", 0, 100, false},
    {"mouseb_", -1, 9, true},             // 10 mouse buttons, -1 none
    {"joybtn_", -1, 19, true},            // 20 gamepad buttons, -1 none
};

// Counts the entries so that the range table can grow without a second number to maintain, unlike
// the settings list. The division has to be done here, where the initializer gives the array its
// full size: the header declares config_ranges without a bound, and sizeof on that declaration
// does not compile. A prefix entry counts as one however many rows it covers; "mouseb_" alone
// limits every mouse button row to -1..9, so a 25 for "mouseb_fire" becomes 9. No exact entry
// begins with either prefix, so the order of exact and prefix entries does not affect which limits
// a row gets.
const int num_config_ranges = static_cast<int>(sizeof(config_ranges) / sizeof(config_ranges[0]));

// Limits for the float rows whose range is fixed here, found by exact name; this struct has no
// prefix flag, so each colour intensity needs its own entry. A value of 7.5 for
// "mouse_acceleration" becomes 5.0 and a 0 becomes 1.0, while a 0 for "vid_contrast" is raised to
// 0.1 and so does not reach the program as zero. The names are plain strings that the compiler
// does not compare with the settings list: renaming a row there without renaming it here leaves
// that setting without its limit, and nothing fails to build.
const config_float_range_t config_float_ranges[] = {
    {"vid_contrast", 0.1f, 2.0f},
    {"vid_r_intensity", 0.0f, 2.0f},
    {"vid_g_intensity", 0.0f, 2.0f},
    {"vid_b_intensity", 0.0f, 2.0f},
    {"mouse_acceleration", 1.0f, 5.0f},
};

// The same count for the float table, again taken where the array's size is known. The cast turns
// the unsigned result of sizeof into the int that loops over the table use. Like the tables
// themselves, this constant gets external linkage only because the header declares it extern
// first; a const object at namespace scope is otherwise private to its source file, and other
// files would then fail to link against it. The value is a compile-time constant, so it is already
// set when start-up code in other files runs.
const int num_config_float_ranges =
    static_cast<int>(sizeof(config_float_ranges) / sizeof(config_float_ranges[0]));
