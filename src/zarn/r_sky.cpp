// Per-sector sky values; the sky set-up fills them.

#include "r_sky.h"

int have_remaster_sky;
int32_t skyflatnum_r1 = -1;
int32_t skyflatnum_r2 = -1;
int32_t skyflatnum_r3 = -1;
int32_t skytexture_r1;
int32_t skytexture_r2;
int32_t skytexture_r3;
