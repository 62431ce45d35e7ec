// Per-sector skies of the later re-release: three sky flats, each showing
// its own sky texture, drawn by the plane code when the data offer all
// three.
// Depends on: nothing (plain values set by the sky set-up).
#pragma once

#include <cstdint>

extern int have_remaster_sky;   // 1 when F_RSKY1..F_RSKY3 exist
extern int32_t skyflatnum_r1;   // their flat numbers
extern int32_t skyflatnum_r2;
extern int32_t skyflatnum_r3;
extern int32_t skytexture_r1;   // texture numbers of SKY1..SKY3
extern int32_t skytexture_r2;
extern int32_t skytexture_r3;
