// The options the renderer's drawing reads, as the frame being drawn sees
// them (v_frame_option_t): a key or an options row handled in the middle
// of a frame changes the next frame, so that no frame mirrors its walls one
// way and its sprites and flats the other, or draws half of itself with
// brightmaps. Outside a frame each gives its option's value now.
// Depends on: v_frame, the options' owners (the renderer's settings, the
// game's settings, the video settings).
#pragma once

#include "v_frame.h"

extern const v_frame_option_t frame_flip_levels;     // gp_flip_levels
extern const v_frame_option_t frame_brightmaps;      // vis_brightmaps
extern const v_frame_option_t frame_translucency;    // vis_translucency
extern const v_frame_option_t frame_sprite_light;    // vis_sprite_light
extern const v_frame_option_t frame_sprite_shadows;  // vis_sprite_shadows
extern const v_frame_option_t frame_linear_sky;      // vis_linear_sky
extern const v_frame_option_t frame_flip_corpses;    // vis_flip_corpses
extern const v_frame_option_t frame_uncapped_fps;    // vid_uncapped_fps
