// Configuration bindings of the Zarn engine: every row of the shared
// configuration table that this engine uses, tied to the variable that
// holds it. Rows of the other engine stay unbound, so they are neither read
// from nor written to the file.
// Depends on: the configuration table, and the modules that own the
// settings (their headers below).

#include "d_main.h"

#include <cstdio>

#include "am_map.h"
#include "ct_chat.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_settings.h"
#include "d_zarnloop.h"
#include "g_controls.h"
#include "g_game.h"
#include "g_rewind.h"
#include "i_input.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_config.h"
#include "m_controls.h"
#include "m_menu.h"
#include "m_workers.h"
#include "mk_widgets.h"
#include "p_inter.h"
#include "p_local.h"
#include "p_map.h"
#include "p_mobj.h"
#include "p_pspr.h"
#include "p_spec.h"
#include "p_tick.h"
#include "p_user.h"
#include "r_main.h"
#include "s_sound.h"
#include "st_stuff.h"
#include "v_pproc.h"
#include "v_video.h"
#include "w_main.h"

namespace
{

struct int_binding_t
{
    const char *name;
    int *location;
};

struct float_binding_t
{
    const char *name;
    float *location;
};

struct string_binding_t
{
    const char *name;
    char **location;
};

struct key_pair_t
{
    const char *name;
    int *location;
    const char *name2;
    int *location2;
};

// Integer rows (decimal and hexadecimal) by group.
static constexpr int_binding_t int_bindings[] = {
    // Files and folders
    {"organize_screenshots", &organize_screenshots},
    {"organize_savefiles", &organize_savefiles},
    {"autoload_wad", &autoload_wad},
    {"autoload_deh", &autoload_deh},
    {"show_startup_launcher", &show_startup_launcher},
    {"launcher_position_x", &launcher_position_x},
    {"launcher_position_y", &launcher_position_y},
    {"launcher_width_x", &launcher_width_x},
    {"launcher_width_y", &launcher_width_y},
    {"screenshots_png_compression", &screenshots_png_compression},
    {"screenshots_jpg_quality", &screenshots_jpg_quality},
    // Video
    {"vid_startup_delay", &vid_startup_delay},
    {"vid_resize_delay", &vid_resize_delay},
    {"vid_fullscreen", &vid_fullscreen},
    {"vid_fullscreen_exclusive", &vid_fullscreen_exclusive},
    {"vid_video_display", &vid_video_display},
    {"vid_aspect_ratio_correct", &vid_aspect_ratio_correct},
    {"vid_integer_scaling", &vid_integer_scaling},
    {"vid_vga_porch_flash", &vid_vga_porch_flash},
    {"vid_fullscreen_width", &vid_fullscreen_width},
    {"vid_fullscreen_height", &vid_fullscreen_height},
    {"vid_window_title_short", &vid_window_title_short},
    {"vid_force_software_renderer", &vid_force_software_renderer},
    {"vid_max_scaling_buffer_pixels", &vid_max_scaling_buffer_pixels},
    {"vid_window_width", &vid_window_width},
    {"vid_window_height", &vid_window_height},
    {"vid_window_position_x", &vid_window_position_x},
    {"vid_window_position_y", &vid_window_position_y},
    {"vid_truecolor", &vid_truecolor},
    {"vid_resolution", &vid_resolution},
    {"vid_widescreen", &vid_widescreen},
    {"vid_uncapped_fps", &vid_uncapped_fps},
    {"vid_fpslimit", &vid_fpslimit},
    {"vid_vsync", &vid_vsync},
    {"vid_showfps", &vid_showfps},
    {"vid_smooth_scaling", &vid_smooth_scaling},
    {"vid_render_threads", &vid_render_threads},
    {"vid_screenwipe", &vid_screenwipe},
    {"vid_diskicon", &vid_diskicon},
    {"vid_enzarn", &vid_enzarn},
    {"vid_gamma", &vid_gamma},
    {"vid_fov", &vid_fov},
    {"vid_saturation", &vid_saturation},
    {"post_homshimmer", &post_homshimmer},
    {"post_supersample", &post_supersample},
    {"post_overglow", &post_overglow},
    {"post_bloom", &post_bloom},
    {"post_rgbdrift", &post_rgbdrift},
    {"post_vhsdist", &post_vhsdist},
    {"post_vignette", &post_vignette},
    {"post_filmgrain", &post_filmgrain},
    {"post_motionblur", &post_motionblur},
    {"post_dofblur", &post_dofblur},
    // Display, messages, widgets and HUD
    {"dp_screen_size", &dp_screen_size},
    {"dp_detail_level", &dp_detail_level},
    {"dp_menu_shading", &dp_menu_shading},
    {"dp_level_brightness", &dp_level_brightness},
    {"msg_show", &msg_show},
    {"msg_alignment", &msg_alignment},
    {"msg_text_shadows", &msg_text_shadows},
    {"msg_fade", &msg_fade},
    {"msg_local_time", &msg_local_time},
    {"widget_enable", &widget_enable},
    {"widget_font", &widget_font},
    {"widget_scheme", &widget_scheme},
    {"widget_location", &widget_location},
    {"widget_alignment", &widget_alignment},
    {"widget_kis", &widget_kis},
    {"widget_kis_format", &widget_kis_format},
    {"widget_kis_items", &widget_kis_items},
    {"widget_time", &widget_time},
    {"widget_totaltime", &widget_totaltime},
    {"widget_levelname", &widget_levelname},
    {"widget_coords", &widget_coords},
    {"widget_speed", &widget_speed},
    {"widget_render", &widget_render},
    {"widget_health", &widget_health},
    {"xhair_draw", &xhair_draw},
    {"xhair_color", &xhair_color},
    {"st_fullscreen_layout", &st_fullscreen_layout},
    {"st_colored_stbar", &st_colored_stbar},
    {"st_negative_health", &st_negative_health},
    {"st_blinking_keys", &st_blinking_keys},
    {"automap_scheme", &automap_scheme},
    {"automap_smooth", &automap_smooth},
    {"automap_thick", &automap_thick},
    {"automap_square", &automap_square},
    {"automap_secrets", &automap_secrets},
    {"automap_blink", &automap_blink},
    {"automap_rotate", &automap_rotate},
    {"automap_overlay", &automap_overlay},
    {"automap_shading", &automap_shading},
    {"automap_mouse_pan", &automap_mouse_pan},
    {"automap_mini", &automap_mini},
    {"automap_mini_size", &automap_mini_size},
    {"automap_mini_thick", &automap_mini_thick},
    {"automap_mini_shading", &automap_mini_shading},
    {"automap_mini_zoom", &automap_mini_zoom},
    {"menu_highlight", &menu_highlight},
    {"menu_esc_key", &menu_esc_key},
    {"menu_cap_fps", &menu_cap_fps},
    // Rendering and game play
    {"vis_brightmaps", &vis_brightmaps},
    {"vis_translucency", &vis_translucency},
    {"vis_fake_contrast", &vis_fake_contrast},
    {"vis_sprite_light", &vis_sprite_light},
    {"vis_sprite_shadows", &vis_sprite_shadows},
    {"vis_smooth_palette", &vis_smooth_palette},
    {"vis_improved_fuzz", &vis_improved_fuzz},
    {"vis_colored_blood", &vis_colored_blood},
    {"vis_swirling_liquids", &vis_swirling_liquids},
    {"vis_invul_sky", &vis_invul_sky},
    {"vis_linear_sky", &vis_linear_sky},
    {"vis_flip_corpses", &vis_flip_corpses},
    {"aud_z_axis_sfx", &aud_z_axis_sfx},
    {"aud_full_sounds", &aud_full_sounds},
    {"aud_crushed_corpse", &aud_crushed_corpse},
    {"aud_exit_sounds", &aud_exit_sounds},
    {"phys_torque", &phys_torque},
    {"phys_ssg_tear_monsters", &phys_ssg_tear_monsters},
    {"phys_toss_drop", &phys_toss_drop},
    {"phys_floating_powerups", &phys_floating_powerups},
    {"phys_weapon_alignment", &phys_weapon_alignment},
    {"phys_breathing", &phys_breathing},
    {"gp_default_skill", &gp_default_skill},
    {"gp_revealed_secrets", &gp_revealed_secrets},
    {"gp_flip_levels", &gp_flip_levels},
    {"gp_death_use_action", &gp_death_use_action},
    {"compat_pistol_start", &compat_pistol_start},
    {"compat_blockmap_fix", &compat_blockmap_fix},
    {"compat_vertical_aiming", &compat_vertical_aiming},
    {"compat_auto_sr50", &compat_auto_sr50},
    {"compat_intercepts", &compat_intercepts},
    {"a11y_invul", &a11y_invul},
    {"a11y_pal_flash", &a11y_pal_flash},
    {"a11y_move_bob", &a11y_move_bob},
    {"a11y_weapon_bob", &a11y_weapon_bob},
    {"a11y_colorblind", &a11y_colorblind},
    {"mouse_look", &mouse_look},
    // Demos, game speed and rewind
    {"demo_timer", &demo_timer},
    {"demo_timerdir", &demo_timerdir},
    {"demo_bar", &demo_bar},
    {"demo_internal", &demo_internal},
    {"game_speed", &game_speed},
    {"rewind_enable", &rewind_enable},
    {"rewind_interval", &rewind_interval},
    {"rewind_depth", &rewind_depth},
    {"rewind_timeout", &rewind_timeout},
    // Sound and music
    {"sfx_volume", &sfxVolume},
    {"music_volume", &musicVolume},
    {"snd_musicdevice", &snd_musicdevice},
    {"snd_sfxdevice", &snd_sfxdevice},
    {"snd_maxslicetime_ms", &snd_maxslicetime_ms},
    {"snd_samplerate", &snd_samplerate},
    {"snd_cachesize", &snd_cachesize},
    {"opl_io_port", &opl_io_port},
    {"snd_pitchshift", &snd_pitchshift},
    {"snd_monosfx", &snd_monosfx},
    {"snd_channels", &snd_channels},
    {"snd_mute_inactive", &snd_mute_inactive},
    {"snd_remaster_ost", &snd_remaster_ost},
    {"gus_ram_kb", &gus_ram_kb},
    {"fsynth_chorus_active", &fsynth_chorus_active},
    {"fsynth_chorus_nr", &fsynth_chorus_nr},
    {"fsynth_polyphony", &fsynth_polyphony},
    {"fsynth_reverb_active", &fsynth_reverb_active},
    {"use_libsamplerate", &use_libsamplerate},
    // Mouse
    {"mouse_enable", &usemouse},
    {"mouse_grab", &mouse_grab},
    {"mouse_sensitivity", &mouseSensitivity},
    {"mouse_sensitivity_y", &mouse_sensitivity_y},
    {"mouse_threshold", &mouse_threshold},
    {"mouse_novert", &mouse_novert},
    {"mouse_y_invert", &mouse_y_invert},
    {"mouse_dclick_use", &mouse_dclick_use},
    {"mouseb_fire", &mousebfire},
    {"mouseb_forward", &mousebforward},
    {"mouseb_strafe", &mousebstrafe},
    {"mouseb_prevweapon", &mousebprevweapon},
    {"mouseb_nextweapon", &mousebnextweapon},
    {"mouseb_backward", &mousebbackward},
    {"mouseb_use", &mousebuse},
    {"mouseb_speed", &mousebspeed},
    {"mouseb_strafeleft", &mousebstrafeleft},
    {"mouseb_straferight", &mousebstraferight},
    {"mouseb_fire2", &mousebfire2},
    {"mouseb_forward2", &mousebforward2},
    {"mouseb_strafe2", &mousebstrafe2},
    {"mouseb_prevweapon2", &mousebprevweapon2},
    {"mouseb_nextweapon2", &mousebnextweapon2},
    {"mouseb_backward2", &mousebbackward2},
    {"mouseb_use2", &mousebuse2},
    {"mouseb_speed2", &mousebspeed2},
    {"mouseb_strafeleft2", &mousebstrafeleft2},
    {"mouseb_straferight2", &mousebstraferight2},
    // Joystick and game controller
    {"gamepad_enable", &gamepad_enable},
    {"gamepad_type", &gamepad_type},
    {"joystick_index", &joystick_index},
    {"joystick_x_axis", &joystick_x_axis},
    {"joystick_y_axis", &joystick_y_axis},
    {"joystick_strafe_axis", &joystick_strafe_axis},
    {"joystick_look_axis", &joystick_look_axis},
    {"joystick_x_invert", &joystick_x_invert},
    {"joystick_y_invert", &joystick_y_invert},
    {"joystick_strafe_invert", &joystick_strafe_invert},
    {"joystick_look_invert", &joystick_look_invert},
    {"joystick_x_dead_zone", &joystick_x_dead_zone},
    {"joystick_y_dead_zone", &joystick_y_dead_zone},
    {"joystick_strafe_dead_zone", &joystick_strafe_dead_zone},
    {"joystick_look_dead_zone", &joystick_look_dead_zone},
    {"use_analog", &use_analog},
    {"joystick_turn_sensitivity", &joystick_turn_sensitivity},
    {"joystick_move_sensitivity", &joystick_move_sensitivity},
    {"joystick_look_sensitivity", &joystick_look_sensitivity},
    {"joybtn_fire", &joybfire},
    {"joybtn_strafe", &joybstrafe},
    {"joybtn_use", &joybuse},
    {"joybtn_speed", &joybspeed},
    {"joybtn_strafeleft", &joybstrafeleft},
    {"joybtn_straferight", &joybstraferight},
    {"joybtn_prevweapon", &joybprevweapon},
    {"joybtn_nextweapon", &joybnextweapon},
    {"joybtn_menu_activate", &joybmenu},
    {"joybtn_toggle_automap", &joybautomap},
    // Keyboard
    {"vanilla_keyboard_mapping", &vanilla_keyboard_mapping},
    {"always_run", &always_run},
};

static constexpr float_binding_t float_bindings[] = {
    {"vid_contrast", &vid_contrast},
    {"vid_r_intensity", &vid_r_intensity},
    {"vid_g_intensity", &vid_g_intensity},
    {"vid_b_intensity", &vid_b_intensity},
    {"mouse_acceleration", &mouse_acceleration},
    {"fsynth_chorus_depth", &fsynth_chorus_depth},
    {"fsynth_chorus_level", &fsynth_chorus_level},
    {"fsynth_chorus_speed", &fsynth_chorus_speed},
    {"fsynth_reverb_damp", &fsynth_reverb_damp},
    {"fsynth_reverb_level", &fsynth_reverb_level},
    {"fsynth_reverb_roomsize", &fsynth_reverb_roomsize},
    {"fsynth_reverb_width", &fsynth_reverb_width},
    {"fsynth_gain", &fsynth_gain},
    {"libsamplerate_scale", &libsamplerate_scale},
};

static constexpr string_binding_t string_bindings[] = {
    {"savegames_path", &SavePathConfig},
    {"screenshots_path", &ShotPathConfig},
    {"music_pack_path", &music_pack_path},
    {"launcher_default_iwad", &launcher_default_iwad},
    {"launcher_command_line", &launcher_command_line},
    {"screenshots_format", &screenshots_format},
    {"vid_video_driver", &vid_video_driver},
    {"gp_revealed_secrets_msg", &gp_revealed_secrets_msg},
    {"snd_musiccmd", &snd_musiccmd},
    {"snd_dmxoption", &snd_dmxoption},
    {"timidity_cfg_path", &timidity_cfg_path},
    {"gus_patch_path", &gus_patch_path},
    {"fsynth_midibankselect", &fsynth_midibankselect},
    {"fsynth_sf_path", &fsynth_sf_path},
    {"joystick_guid", &joystick_guid},
    {"player_name", &net_player_name},
};

// This engine's controls with a second binding (the shared ones are bound
// by M_BindSharedKeys).
static constexpr key_pair_t key_pairs[] = {
    {"key_message_refresh", &key_message_refresh, "key_message_refresh2", &key_message_refresh2},
};


}  // namespace

void D_BindVariables()
{
    for (const int_binding_t &b : int_bindings)
    {
        M_BindIntVariable(b.name, b.location);
    }
    for (const float_binding_t &b : float_bindings)
    {
        M_BindFloatVariable(b.name, b.location);
    }
    for (const string_binding_t &b : string_bindings)
    {
        M_BindStringVariable(b.name, b.location);
    }
    M_BindSharedKeys();
    for (const key_pair_t &b : key_pairs)
    {
        M_BindIntVariableKeybind(b.name, b.location, b.name2, b.location2);
    }

    char name[32];
    for (int i = 0; i < NUM_PHYSICAL_BUTTONS; ++i)
    {
        snprintf(name, sizeof(name), "joystick_physical_button%i", i);
        M_BindIntVariable(name, &joystick_physical_buttons[i]);
    }

    // This engine has four players; the rows of players 5 to 8 belong to
    // the other engine.
    static constexpr int msgplayer_defaults[MAXPLAYERS] = {'g', 'i', 'b', 'r'};
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        char name2[32];
        snprintf(name, sizeof(name), "key_multi_msgplayer%i", i + 1);
        snprintf(name2, sizeof(name2), "key_multi_msgplayer%i_2", i + 1);
        M_BindIntVariableKeybind(name, &key_multi_msgplayer[i], name2, &key_multi_msgplayer2[i]);
        key_multi_msgplayer[i] = msgplayer_defaults[i];
        key_multi_msgplayer2[i] = 0;
    }

    for (int i = 0; i < NUM_CHAT_MACROS; ++i)
    {
        snprintf(name, sizeof(name), "chatmacro%i", i);
        M_BindStringVariable(name, &chat_macros[i]);
    }
}
