// Configuration bindings of the Zarn engine: every row of the shared
// configuration table that this engine uses, tied to the variable that
// holds it (the settings of the shared layer that both engines use are
// bound by M_BindSharedSettings). Rows of the other engine stay unbound, so
// they are neither read from nor written to the file.
// Depends on: the configuration table, and the modules that own the
// settings (their headers below).

#include "d_main.h"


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
#include "m_sharedbind.h"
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

// Integer rows (decimal and hexadecimal) by group.
static constexpr m_int_row_t int_bindings[] = {
    // Files and folders
    {"organize_savefiles", &organize_savefiles},
    {"autoload_deh", &autoload_deh},
    // Video
    {"vid_screenwipe", &vid_screenwipe},
    {"vid_diskicon", &vid_diskicon},
    {"vid_enzarn", &vid_enzarn},
    {"vid_fov", &vid_fov},
    // Display, messages, widgets and HUD
    {"dp_screen_size", &dp_screen_size},
    {"dp_detail_level", &dp_detail_level},
    {"dp_menu_shading", &dp_menu_shading},
    {"dp_level_brightness", &dp_level_brightness},
    {"msg_show", &msg_show},
    {"msg_alignment", &msg_alignment},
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
    // Rendering and game play
    {"vis_brightmaps", &vis_brightmaps},
    {"vis_translucency", &vis_translucency},
    {"vis_fake_contrast", &vis_fake_contrast},
    {"vis_sprite_light", &vis_sprite_light},
    {"vis_sprite_shadows", &vis_sprite_shadows},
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
    {"a11y_move_bob", &a11y_move_bob},
    {"a11y_weapon_bob", &a11y_weapon_bob},
    // Demos, game speed and rewind
    {"demo_timer", &demo_timer},
    {"demo_timerdir", &demo_timerdir},
    {"demo_bar", &demo_bar},
    {"demo_internal", &demo_internal},
    {"rewind_enable", &rewind_enable},
    {"rewind_interval", &rewind_interval},
    {"rewind_depth", &rewind_depth},
    {"rewind_timeout", &rewind_timeout},
    // Sound and music
    {"sfx_volume", &sfxVolume},
    {"music_volume", &musicVolume},
    {"snd_monosfx", &snd_monosfx},
    {"snd_channels", &snd_channels},
    {"snd_mute_inactive", &snd_mute_inactive},
    {"snd_remaster_ost", &snd_remaster_ost},
    // Mouse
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
    // Keyboard
    {"always_run", &always_run},
};

// Ties each text setting's name in the configuration file to the variable that receives it. The
// two names need not agree: "savegames_path" fills SavePathConfig, so renaming the variable leaves
// existing files readable, while changing the quoted name cuts them off from it. Being constexpr,
// the table can hold only addresses of variables with static storage, never of locals. It has no
// end row and its call passes no count, so the length has to come from the array type: hand over
// the array itself, not a pointer to it.
static constexpr m_string_row_t string_bindings[] = {
    {"savegames_path", &SavePathConfig},
    {"gp_revealed_secrets_msg", &gp_revealed_secrets_msg},
};

// This engine's controls with a second binding (the shared ones are bound
// by M_BindSharedKeys).
static constexpr m_key_pair_row_t key_pairs[] = {
    {"key_message_refresh", &key_message_refresh, "key_message_refresh2", &key_message_refresh2},
};

}  // namespace

// Works through the tables above by kind of value, then the shared settings and keys, and last the
// two groups whose size this engine sets itself, message keys and chat macros. The tables hold
// addresses, not values, so what a variable contains when this runs plays no part in building
// them. A new setting of this engine needs a row in the table that fits its type; one that both
// engines use belongs with the shared bindings instead.
void D_BindVariables()
{
    // The variables are plain ints, and code that reads them relies on their ranges. For example,
    // UpdateFocusVolume in d_display.cpp multiplies sfxVolume by 8 and stops with I_Error above
    // 127: a setting of 15 gives 120 and passes, 16 gives 128 and ends the program. Variables such
    // as vid_screenwipe, which starts at 1, have an initial value where they are defined.
    M_BindIntRows(int_bindings);
    // Text settings need a table and a call of their own because their rows point to string
    // variables, which the int rows cannot hold.
    M_BindStringRows(string_bindings);
    // Settings bound in here need no row in int_bindings; giving them one as well would tie the
    // same name twice.
    M_BindSharedSettings();
    // Key bindings do not go through int_bindings: its keyboard group holds just always_run, which
    // is a switch and not a key.
    M_BindSharedKeys();
    // One row here covers two configuration entries and two variables, so an action's first and
    // second key are stored separately and stay together in the table.
    M_BindKeyPairRows(key_pairs);

    // This engine has four players; the rows of players 5 to 8 belong to
    // the other engine.
    static constexpr int msgplayer_defaults[MAXPLAYERS] = {'g', 'i', 'b', 'r'};
    // Entry i of the defaults belongs to player i, counted from 0: 'g', 'i', 'b' and 'r' follow
    // the order green, indigo, brown, red of the player names in the built-in texts. The array is
    // sized by MAXPLAYERS, so a larger value would leave the added players a default of 0, and a
    // smaller one would not compile. Being static, the defaults also outlive this call.
    M_BindMessagePlayerKeys(key_multi_msgplayer, key_multi_msgplayer2, msgplayer_defaults, MAXPLAYERS);
    // The count travels with the array, so the number of macro entries follows NUM_CHAT_MACROS and
    // is not repeated here as a figure.
    M_BindChatMacros(chat_macros, NUM_CHAT_MACROS);
}
