// The configuration rows both engines bind to the same variable of the
// shared layer: files, video and post effects, sound and music, mouse,
// gamepad and keyboard settings, the player's network name. Each engine
// binds these with M_BindSharedSettings and its own rows in its binding
// module; a row neither binds stays out of that engine's file. It also
// owns the settings that no module of either engine owns, and binds each
// engine's row tables.
// Depends on: the configuration binder and the shared modules that own the
// variables (video, palette, post effects, screenshots, sound, input,
// gamepad, network client, tic loop, worker threads, WAD autoload).

#include "m_sharedbind.h"

#include <cstdio>

#include "d_loop.h"
#include "i_input.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_probememo.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_video.h"
#include "m_config.h"
#include "m_controls.h"
#include "m_workers.h"
#include "net_client.h"
#include "v_pproc.h"
#include "v_video.h"
#include "w_main.h"

// A writable array, because a string literal does not convert to char * in C++. Both launcher
// strings start out pointing at it, so they are not null before a value is set. It has static
// storage and is shared: it must not be freed, and writing through one pointer would change the
// text behind the other.
static char empty_text[] = "";

// This and the settings after it have their storage here, and the tables below bind them by
// address. Each initial value stands until something writes to the variable.
int organize_screenshots = 0;
int show_startup_launcher = 1;
int launcher_position_x = 0;
int launcher_position_y = 0;
int launcher_width_x = 0;
int launcher_width_y = 0;
// The row for this setting holds the address of the pointer, so setting a new value can replace
// the pointer instead of writing into empty_text.
char *launcher_default_iwad = empty_text;
char *launcher_command_line = empty_text;
int vid_vga_porch_flash = 0;
int vid_fullscreen_width = 0;
int vid_fullscreen_height = 0;

namespace
{

// Row type for the float settings. It is private to this module, whereas the integer, string and
// key-pair row types are also taken by the public functions below.
struct float_binding_t
{
    const char *name;
    float *location;
};

// Integer rows (decimal and hexadecimal) by group.
constexpr m_int_row_t int_bindings[] = {
    // Files and folders
    {"organize_screenshots", &organize_screenshots},
    {"show_startup_launcher", &show_startup_launcher},
    {"launcher_position_x", &launcher_position_x},
    {"launcher_position_y", &launcher_position_y},
    {"launcher_width_x", &launcher_width_x},
    {"launcher_width_y", &launcher_width_y},
    {"autoload_wad", &autoload_wad},
    {"screenshots_png_compression", &screenshots_png_compression},
    {"screenshots_jpg_quality", &screenshots_jpg_quality},
    // Video
    {"vid_vga_porch_flash", &vid_vga_porch_flash},
    {"vid_fullscreen_width", &vid_fullscreen_width},
    {"vid_fullscreen_height", &vid_fullscreen_height},
    {"vid_startup_delay", &vid_startup_delay},
    {"vid_resize_delay", &vid_resize_delay},
    {"vid_fullscreen", &vid_fullscreen},
    {"vid_fullscreen_exclusive", &vid_fullscreen_exclusive},
    {"vid_video_display", &vid_video_display},
    {"vid_aspect_ratio_correct", &vid_aspect_ratio_correct},
    {"vid_integer_scaling", &vid_integer_scaling},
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
    {"vid_gamma", &vid_gamma},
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
    // Display, messages, menus, accessibility and game speed
    {"msg_text_shadows", &msg_text_shadows},
    {"menu_cap_fps", &menu_cap_fps},
    {"vis_smooth_palette", &vis_smooth_palette},
    {"a11y_pal_flash", &a11y_pal_flash},
    {"a11y_colorblind", &a11y_colorblind},
    {"game_speed", &game_speed},
    // Sound and music
    {"snd_musicdevice", &snd_musicdevice},
    {"snd_sfxdevice", &snd_sfxdevice},
    {"snd_maxslicetime_ms", &snd_maxslicetime_ms},
    {"snd_samplerate", &snd_samplerate},
    {"snd_cachesize", &snd_cachesize},
    {"opl_io_port", &opl_io_port},
    {"snd_pitchshift", &snd_pitchshift},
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
    {"mouse_look", &mouse_look},
    {"mouse_dclick_use", &mouse_dclick_use},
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
};

// Floats need their own table because the row stores a float pointer; a float variable placed in
// int_bindings would not compile.
constexpr float_binding_t float_bindings[] = {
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

// The first column is the name in the configuration and need not match the variable:
// screenshots_path is kept in ShotPathConfig and player_name in net_player_name. A variable can be
// renamed freely, but changing the text would part the setting from values saved under the old
// name.
constexpr m_string_row_t string_bindings[] = {
    {"launcher_default_iwad", &launcher_default_iwad},
    {"launcher_command_line", &launcher_command_line},
    {"screenshots_path", &ShotPathConfig},
    {"music_pack_path", &music_pack_path},
    {"screenshots_format", &screenshots_format},
    {"vid_video_driver", &vid_video_driver},
    {"vid_presentation_probe", &vid_presentation_probe},
    {"snd_musiccmd", &snd_musiccmd},
    {"snd_dmxoption", &snd_dmxoption},
    {"timidity_cfg_path", &timidity_cfg_path},
    {"gus_patch_path", &gus_patch_path},
    {"fsynth_midibankselect", &fsynth_midibankselect},
    {"fsynth_sf_path", &fsynth_sf_path},
    {"joystick_guid", &joystick_guid},
    {"player_name", &net_player_name},
};

}  // namespace

// Binds the rows in table order. The count is in rows, not bytes, and a count of zero binds
// nothing and does not read the table.
void M_BindIntRows(const m_int_row_t *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        M_BindIntVariable(rows[i].name, rows[i].location);
    }
}

// Works like M_BindIntRows, except that each location is the address of a char pointer and not of
// the characters.
void M_BindStringRows(const m_string_row_t *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        M_BindStringVariable(rows[i].name, rows[i].location);
    }
}

// Binds controls that have a first and a second key, the same way M_BindSharedKeys does for its
// own pairs. Every row must therefore have both names and both locations filled in.
void M_BindKeyPairRows(const m_key_pair_row_t *rows, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        M_BindIntVariableKeybind(rows[i].name, rows[i].location, rows[i].name2, rows[i].location2);
    }
}

// Binds one key pair per player and then sets the defaults. The keys, keys2 and defaults arrays
// must each hold at least count entries. For i = 0 the names are key_multi_msgplayer1 and
// key_multi_msgplayer1_2, bound to keys[0] and keys2[0].
void M_BindMessagePlayerKeys(int *keys, int *keys2, const int *defaults, int count)
{
    char name[40];
    char name2[40];
    for (int i = 0; i < count; ++i)
    {
        // Names count players from 1 while the arrays count from 0. The longest possible text is
        // 19 letters, 10 digits and the _2 of the second name, 31 characters in all, so 40 bytes
        // hold it with its terminator.
        snprintf(name, sizeof(name), "key_multi_msgplayer%i", i + 1);
        snprintf(name2, sizeof(name2), "key_multi_msgplayer%i_2", i + 1);
        M_BindIntVariableKeybind(name, &keys[i], name2, &keys2[i]);
        // The default is stored whatever the variable held before, so this call has to come before
        // saved values are loaded; afterwards it would overwrite them.
        keys[i] = defaults[i];
        // No second key by default; 0 means none.
        keys2[i] = 0;
    }
}

// Binds each slot of the macro array under its own name. Unlike the player keys, the names count
// from 0, so a count of 10 gives chatmacro0 to chatmacro9. No default is set here: each slot keeps
// the pointer the caller put in it.
void M_BindChatMacros(char **macros, int count)
{
    char name[40];
    for (int i = 0; i < count; ++i)
    {
        // The same buffer is reused on each pass, so the binder may not rely on this text after
        // its call returns.
        snprintf(name, sizeof(name), "chatmacro%i", i);
        M_BindStringVariable(name, &macros[i]);
    }
}

// Binds the three tables and the gamepad button map. Shared keys, message keys and chat macros are
// not included; they need calls to M_BindSharedKeys, M_BindMessagePlayerKeys and M_BindChatMacros.
void M_BindSharedSettings()
{
    // Only the table is passed, so adding a row to it needs no count to be updated.
    M_BindIntRows(int_bindings);
    for (const float_binding_t &b : float_bindings)
    {
        M_BindFloatVariable(b.name, b.location);
    }
    M_BindStringRows(string_bindings);
    // The physical button behind each virtual gamepad button.
    char name[32];
    // The loop gives the rows joystick_physical_button0 to joystick_physical_button10, one for
    // each of the 11 entries of the array.
    for (int i = 0; i < NUM_PHYSICAL_BUTTONS; ++i)
    {
        // The longest name has 24 letters and two digits, which fits the 32 bytes with room to
        // spare.
        snprintf(name, sizeof(name), "joystick_physical_button%i", i);
        M_BindIntVariable(name, &joystick_physical_buttons[i]);
    }
}
