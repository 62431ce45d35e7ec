// Mirel renderer: its start-up and the state other subsystems read. So far
// only the start-up exists, which builds the palette's colours so that the
// frame display can show pictures; the renderer proper comes with its own
// modules.
// Depends on: the lump directory, the palette module.
#pragma once

#include <cstdint>

// The spectator camera is on: the view follows the free camera.
extern int32_t xom_spectating;

// ---- Configuration ----

extern int dp_screen_size;       // 3..16: view size; 11 and above fill the screen
extern int dp_detail_level;
extern int dp_level_brightness;
extern int vid_fov;
extern int vis_brightmaps;
extern int vis_translucency;
extern int vis_sprite_light;
extern int vis_sprite_shadows;
extern int vis_swirling_liquids;
extern int vis_linear_sky;
extern int vis_flip_corpses;

// Renderer start-up, after the start-up line "R_Init: Init Mirel refresh
// daemon - [" (its progress marks follow that line).
void R_Init();
