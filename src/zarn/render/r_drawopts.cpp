// The options the drawing reads, as the frame sees them (see r_drawopts.h).
// Depends on: v_frame, r_main, d_settings, d_loop, p_local, p_mobj, p_tick.

#include "r_drawopts.h"

#include "d_loop.h"
#include "d_settings.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "r_main.h"

const v_frame_option_t frame_flip_levels(gp_flip_levels);
const v_frame_option_t frame_brightmaps(vis_brightmaps);
const v_frame_option_t frame_translucency(vis_translucency);
const v_frame_option_t frame_sprite_light(vis_sprite_light);
const v_frame_option_t frame_sprite_shadows(vis_sprite_shadows);
const v_frame_option_t frame_improved_fuzz(vis_improved_fuzz);
const v_frame_option_t frame_invul_sky(vis_invul_sky);
const v_frame_option_t frame_linear_sky(vis_linear_sky);
const v_frame_option_t frame_flip_corpses(vis_flip_corpses);
const v_frame_option_t frame_colored_blood(vis_colored_blood);
const v_frame_option_t frame_floating_powerups(phys_floating_powerups);
const v_frame_option_t frame_uncapped_fps(vid_uncapped_fps);
