// Hands an engine's settings record to the shared layer's modules.
// Depends on: the tic loop, input, video, patch core, IWAD identification,
// configuration and fatal-error title.

#include "d_engine.h"

#include "i_system.h"
#include "m_config.h"
#include "net_defs.h"

const engine_settings_t *engine_settings = nullptr;

// Plain values go straight into the shared layer's globals; hook tables go through the
// registration routines.
void D_SetEngine(const engine_settings_t *settings)
{
    engine_settings = settings;

    i_error_title = settings->package_string;
    video_package_string = settings->package_string;
    // A null name leaves net_game_name as it was, while both titles above take the null.
    if (settings->package_string != nullptr)
    {
        net_game_name = settings->package_string;
    }
    default_main_config = settings->main_config;
    video_mirel_engine = settings->mirel_engine;
    icon_data = settings->icon;
    icon_w = settings->icon_w;
    icon_h = settings->icon_h;

    // The loop registration routines read members without checking the pointer, so an absent
    // record is replaced by an empty one, whose null members they turn into no-ops.
    static constexpr loop_interface_t no_loop = {};
    static constexpr loop_hooks_t no_loop_hooks = {};
    static constexpr input_game_hooks_t no_input_hooks = {};
    D_RegisterLoopCallbacks(settings->loop != nullptr ? settings->loop : &no_loop);
    D_RegisterLoopHooks(settings->loop_hooks != nullptr ? settings->loop_hooks : &no_loop_hooks);
    I_RegisterInputHooks(settings->input_hooks != nullptr ? settings->input_hooks
                                                          : &no_input_hooks);
    I_SetGrabMouseCallback(settings->grab_mouse);
    DEH_SetSections(settings->deh_sections);
    // The record is dereferenced here, so a null pointer is first swapped for a value-initialised
    // record.
    D_SetGameHooks(settings->game_hooks != nullptr ? *settings->game_hooks : d_game_hooks_t{});
    D_SetRefusalHooks(settings->refusal_hooks);
}
