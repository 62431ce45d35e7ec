// The options the drawing reads, as the frame sees them (see r_drawopts.h).
// Depends on: v_frame, r_main, d_settings, d_loop.

#include "r_drawopts.h"

#include "d_loop.h"
#include "d_settings.h"
#include "r_main.h"

const v_frame_option_t frame_flip_levels(gp_flip_levels);
const v_frame_option_t frame_brightmaps(vis_brightmaps);
const v_frame_option_t frame_translucency(vis_translucency);
const v_frame_option_t frame_sprite_light(vis_sprite_light);
const v_frame_option_t frame_sprite_shadows(vis_sprite_shadows);
const v_frame_option_t frame_linear_sky(vis_linear_sky);
const v_frame_option_t frame_flip_corpses(vis_flip_corpses);
const v_frame_option_t frame_uncapped_fps(vid_uncapped_fps);
