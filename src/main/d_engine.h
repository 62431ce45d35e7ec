// What an engine sets on the shared layer, in one record passed once at
// start-up: its name and version, its main configuration file, its window
// icon, its loop interface and the window, input and mouse-grab hooks,
// its patch-file sections, its game-data hooks (identification) and its
// hooks for a map refused after the game began.
// Depends on: the tic loop, the input and video layers, the patch core and
// the IWAD identification, whose registration routines it calls.
#pragma once

#include <cstdint>

#include "d_iwad.h"
#include "d_loop.h"
#include "d_refused.h"
#include "deh_main.h"
#include "i_input.h"
#include "i_video.h"

struct engine_settings_t
{
    // Program name and version ("Marlune Zarn 9.1"): the long window title
    // and the title of the fatal-error box.
    const char *package_string;
    // Main configuration file name in the configuration folder.
    const char *main_config;
    // Non-zero for the Mirel engine: no loading disk, no end-of-game text
    // screen, Mirel screenshot names and colour tables.
    int mirel_engine;
    // Window icon: icon_w x icon_h pixels, red in the top byte, alpha in
    // the lowest.
    const uint32_t *icon;
    int icon_w;
    int icon_h;
    // Null members of the interface and hook records become no-ops.
    const loop_interface_t *loop;
    const loop_hooks_t *loop_hooks;
    const input_game_hooks_t *input_hooks;
    grabmouse_callback_t grab_mouse;  // null: the mouse is always grabbed
    // Patch-file section kinds, ended by a null pointer.
    const deh_section_t *const *deh_sections;
    const d_game_hooks_t *game_hooks;
    // What a map refused after the game began does (d_refused.h).
    const d_refusal_hooks_t *refusal_hooks;
};

// The engine's record; null until D_SetEngine.
extern const engine_settings_t *engine_settings;

// Registers everything in the record with the shared layer. The record must
// outlive the program.
void D_SetEngine(const engine_settings_t *settings);
