// Configuration binding of the Mirel engine: the keys of the Mirel
// engine, each tied to its variable; the settings of the shared layer that
// both engines use are bound by M_BindSharedSettings.
// Depends on: the configuration table and the modules that own the
// settings (their headers below).

#include "d_bind.h"

#include <cstdio>

#include "am_map.h"
#include "ct_chat.h"
#include "d_args.h"
#include "d_display.h"
#include "d_loop.h"
#include "d_net.h"
#include "d_settings.h"
#include "g_controls.h"
#include "g_game.h"
#include "i_input.h"
#include "i_joystick.h"
#include "i_pal.h"
#include "i_shot.h"
#include "i_sound.h"
#include "i_system.h"
#include "i_video.h"
#include "m_sharedbind.h"
#include "m_config.h"
#include "m_controls.h"
#include "m_workers.h"
#include "mk_widgets.h"
#include "mn_menu.h"
#include "net_client.h"
#include "r_main.h"
#include "s_sound.h"
#include "sb_bar.h"
#include "st_start.h"
#include "v_pproc.h"
#include "v_video.h"
#include "w_main.h"

namespace
{

// Integer rows (decimal and hexadecimal), in the order of their groups.
constexpr m_int_row_t int_bindings[] = {
    {"vid_screenwipe", &vid_screenwipe},
    {"vid_graphical_startup", &vid_graphical_startup},
    {"vid_banners", &vid_banners},
    {"vid_fov", &vid_fov},
    {"snd_monosfx", &snd_monosfx},
    {"snd_channels", &snd_channels},
    {"snd_mute_inactive", &snd_mute_inactive},
    {"snd_remaster_ost", &snd_remaster_ost},
    {"sfx_volume", &snd_MaxVolume},
    {"music_volume", &snd_MusicVolume},
    {"aud_z_axis_sfx", &aud_z_axis_sfx},
    {"always_run", &always_run},
    {"ctrl_noartiskip", &ctrl_noartiskip},
    {"joybtn_jump", &joybjump},
    {"joybtn_flyup", &joybflyup},
    {"joybtn_flydown", &joybflydown},
    {"joybtn_flycenter", &joybflycenter},
    {"joybtn_invleft", &joybinvleft},
    {"joybtn_invright", &joybinvright},
    {"joybtn_useartifact", &joybuseartifact},
    {"organize_savefiles", &organize_savefiles},
    {"dp_screen_size", &dp_screen_size},
    {"dp_detail_level", &dp_detail_level},
    {"dp_menu_shading", &dp_menu_shading},
    {"dp_level_brightness", &dp_level_brightness},
    {"vis_brightmaps", &vis_brightmaps},
    {"vis_translucency", &vis_translucency},
    {"vis_sprite_light", &vis_sprite_light},
    {"vis_sprite_shadows", &vis_sprite_shadows},
    {"vis_swirling_liquids", &vis_swirling_liquids},
    {"vis_linear_sky", &vis_linear_sky},
    {"vis_flip_corpses", &vis_flip_corpses},
    {"xhair_draw", &xhair_draw},
    {"xhair_color", &xhair_color},
    {"msg_show", &msg_show},
    {"msg_fade", &msg_fade},
    {"msg_local_time", &msg_local_time},
    {"widget_enable", &widget_enable},
    {"widget_font", &widget_font},
    {"widget_scheme", &widget_scheme},
    {"widget_location", &widget_location},
    {"widget_alignment", &widget_alignment},
    {"widget_kis", &widget_kis},
    {"widget_time", &widget_time},
    {"widget_totaltime", &widget_totaltime},
    {"widget_levelname", &widget_levelname},
    {"widget_coords", &widget_coords},
    {"widget_speed", &widget_speed},
    {"widget_render", &widget_render},
    {"widget_health", &widget_health},
    {"automap_smooth", &automap_smooth},
    {"automap_thick", &automap_thick},
    {"automap_square", &automap_square},
    {"automap_textured_bg", &automap_textured_bg},
    {"automap_scroll_bg", &automap_scroll_bg},
    {"automap_rotate", &automap_rotate},
    {"automap_overlay", &automap_overlay},
    {"automap_shading", &automap_shading},
    {"automap_mouse_pan", &automap_mouse_pan},
    {"automap_mini", &automap_mini},
    {"automap_mini_size", &automap_mini_size},
    {"automap_mini_thick", &automap_mini_thick},
    {"automap_mini_shading", &automap_mini_shading},
    {"automap_mini_zoom", &automap_mini_zoom},
    {"st_fullscreen_layout", &st_fullscreen_layout},
    {"st_colored_stbar", &st_colored_stbar},
    {"st_weapon_widget", &st_weapon_widget},
    {"st_armor_icon", &st_armor_icon},
    {"st_armor_value", &st_armor_value},
    {"phys_torque", &phys_torque},
    {"phys_weapon_alignment", &phys_weapon_alignment},
    {"phys_breathing", &phys_breathing},
    {"gp_default_class", &gp_default_class},
    {"gp_default_skill", &gp_default_skill},
    {"gp_flip_levels", &gp_flip_levels},
    {"gp_death_use_action", &gp_death_use_action},
    {"compat_blockmap_fix", &compat_blockmap_fix},
    {"compat_auto_sr50", &compat_auto_sr50},
    {"demo_timer", &demo_timer},
    {"demo_timerdir", &demo_timerdir},
    {"demo_bar", &demo_bar},
    {"demo_internal", &demo_internal},
    {"a11y_move_bob", &a11y_move_bob},
    {"a11y_weapon_bob", &a11y_weapon_bob},
    {"a11y_quake_intensity", &a11y_quake_intensity},
    {"menu_highlight", &menu_highlight},
    {"menu_esc_key", &menu_esc_key},
    {"rewind_enable", &rewind_enable},
    {"rewind_interval", &rewind_interval},
    {"rewind_depth", &rewind_depth},
    {"rewind_timeout", &rewind_timeout},
};

// Each row holds the address of the pointer variable, not the text, so whoever works through the
// row can make the variable point at another string. SavePathConfig starts out pointing at a
// static array in d_args.cpp, not at heap memory, so its first value must never be passed to free.
// D_SetSavegameDirectory hands the address of the same variable to D_ChooseSaveFolder, so the
// binding and the folder choice share one pointer.
constexpr m_string_row_t string_bindings[] = {
    {"savegames_path", &SavePathConfig},
};

// This engine's controls (keys and mouse buttons) with a second binding;
// the shared keys are bound by M_BindSharedKeys.
constexpr m_key_pair_row_t key_pairs[] = {
    {"key_lookup", &key_lookup, "key_lookup2", &key_lookup2},
    {"key_lookdown", &key_lookdown, "key_lookdown2", &key_lookdown2},
    {"key_lookcenter", &key_lookcenter, "key_lookcenter2", &key_lookcenter2},
    {"key_flyup", &key_flyup, "key_flyup2", &key_flyup2},
    {"key_flydown", &key_flydown, "key_flydown2", &key_flydown2},
    {"key_flycenter", &key_flycenter, "key_flycenter2", &key_flycenter2},
    {"key_jump", &key_jump, "key_jump2", &key_jump2},
    {"key_invleft", &key_invleft, "key_invleft2", &key_invleft2},
    {"key_invright", &key_invright, "key_invright2", &key_invright2},
    {"key_useartifact", &key_useartifact, "key_useartifact2", &key_useartifact2},
    {"key_message_refresh", &key_message_refresh, "key_message_refresh2", &key_message_refresh2},
    {"mouseb_fire", &mousebfire, "mouseb_fire2", &mousebfire2},
    {"mouseb_forward", &mousebforward, "mouseb_forward2", &mousebforward2},
    {"mouseb_backward", &mousebbackward, "mouseb_backward2", &mousebbackward2},
    {"mouseb_use", &mousebuse, "mouseb_use2", &mousebuse2},
    {"mouseb_speed", &mousebspeed, "mouseb_speed2", &mousebspeed2},
    {"mouseb_strafe", &mousebstrafe, "mouseb_strafe2", &mousebstrafe2},
    {"mouseb_strafeleft", &mousebstrafeleft, "mouseb_strafeleft2", &mousebstrafeleft2},
    {"mouseb_straferight", &mousebstraferight, "mouseb_straferight2", &mousebstraferight2},
    {"mouseb_prevweapon", &mousebprevweapon, "mouseb_prevweapon2", &mousebprevweapon2},
    {"mouseb_nextweapon", &mousebnextweapon, "mouseb_nextweapon2", &mousebnextweapon2},
    {"mouseb_jump", &mousebjump, "mouseb_jump2", &mousebjump2},
    {"mouseb_invleft", &mousebinvleft, "mouseb_invleft2", &mousebinvleft2},
    {"mouseb_invright", &mousebinvright, "mouseb_invright2", &mousebinvright2},
    {"mouseb_useartifact", &mousebuseartifact, "mouseb_useartifact2", &mousebuseartifact2},
};

// Chat message keys of players 1 to 8.
constexpr int msgplayer_defaults[NUM_MSGPLAYER_KEYS] = {'b', 'r', 'y', 'g', 'j', 'w', 'h', 'p'};

// A macro's position is its slot number: entry 0, "No", goes to chat_macros[0], and the last,
// "Yes", to chat_macros[9]. Reordering the texts therefore moves them to other slots. If
// NUM_CHAT_MACROS grew without new texts here, the extra entries would be null pointers; if it
// shrank below the ten texts, the array would no longer compile.
constexpr const char *chat_macro_defaults[NUM_CHAT_MACROS] = {
    "No",
    "I'm ready to kick butt!",
    "I'm OK.",
    "I'm not looking too good!",
    "Help!",
    "You suck!",
    "Next time, scumbag...",
    "Come here!",
    "I'll take care of it.",
    "Yes",
};

}  // namespace

// Works in two ways: fixed names come from the tables above, while the artifact names are put
// together at run time from artikey_names. What gets bound is the address of a variable, so the
// variables must outlive this call, and the defaults have to be in place before the configuration
// file is read or they would overwrite the user's values.
void D_BindVariables()
{
    // The position in msgplayer_defaults is the player number less one, so 'b' at index 0 belongs
    // to player 1 and 'p' at index 7 to player 8. The constant that sizes the defaults is also
    // passed as the count, which keeps the two in step.
    M_BindMessagePlayerKeys(key_multi_msgplayer, key_multi_msgplayer2, msgplayer_defaults, NUM_MSGPLAYER_KEYS);

    // Runs before M_BindChatMacros so that each slot already points at a text when it is bound.
    // The cast only drops const to suit the type of the slots: the texts are string literals, so a
    // macro is changed by pointing its slot elsewhere, never by writing into the characters.
    for (int i = 0; i < NUM_CHAT_MACROS; ++i)
    {
        // Built-in texts: the configuration replaces them without freeing.
        chat_macros[i] = const_cast<char *>(chat_macro_defaults[i]);
    }
    M_BindChatMacros(chat_macros, NUM_CHAT_MACROS);

    // The tables are passed whole, with no separate count, so a new setting needs only a new row
    // and no change here.
    M_BindIntRows(int_bindings);
    M_BindStringRows(string_bindings);
    M_BindSharedSettings();
    M_BindSharedKeys();
    // One row carries both bindings of a control, for example key_jump with key_jump2, so the
    // second cannot be left out when a control is added.
    M_BindKeyPairRows(key_pairs);

    // The artifacts' keys and mouse buttons, by their names.
    char name[40];
    // The longest fixed part is "mouseb_arti_", 12 characters; with the "2" and the terminating
    // zero, 40 bytes leave room for an artifact name of 26. At 27 characters snprintf would cut
    // off the "2", and both bindings would carry the same name.
    char name2[40];
    for (int i = 0; i < NUM_ARTIKEYS; ++i)
    {
        // The index ties a name to its entry in all four variable arrays, so artikey_names and
        // those arrays must keep the same order. The name is also part of the configuration key:
        // changing it means that a binding saved under the old key no longer matches.
        snprintf(name, sizeof(name), "key_arti_%s", artikey_names[i]);
        snprintf(name2, sizeof(name2), "key_arti_%s2", artikey_names[i]);
        // Both buffers are overwritten a few lines below and vanish when the function ends, so the
        // callee must not hold on to these pointers after it returns.
        M_BindIntVariableKeybind(name, &key_arti[i], name2, &key_arti2[i]);
        snprintf(name, sizeof(name), "mouseb_arti_%s", artikey_names[i]);
        snprintf(name2, sizeof(name2), "mouseb_arti_%s2", artikey_names[i]);
        // Mouse buttons go through the same call as keys, since both are integer variables with a
        // second binding; only the prefix of the name tells them apart.
        M_BindIntVariableKeybind(name, &mouseb_arti[i], name2, &mouseb_arti2[i]);
    }
}
