// The game core's view inputs (see d_view.h).
// Depends on: nothing.

#include "d_view.h"

fixed_t fractionaltic;
angle_t viewangleoffset;
int32_t do_wipe;
localview_t localview;
fixed_t XOM_camera_x;
fixed_t XOM_camera_y;
fixed_t XOM_camera_z;
angle_t XOM_camera_ang;
int32_t XOM_camera_lookdir;
fixed_t XOM_camera_oldx;
fixed_t XOM_camera_oldy;
fixed_t XOM_camera_oldz;
angle_t XOM_camera_oldang;
int32_t XOM_camera_oldlookdir;
