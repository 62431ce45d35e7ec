// The sky: the texture row drawn at the view's centre row, and the
// per-sector skies of the later re-release (three sky flats, each showing
// its own sky texture) that the plane code draws when the data offer all
// three. Which texture is the level's sky (skytexture, r_data.h) is chosen
// by the game core at new-game and level start.
// Depends on: the lump directory, texture and flat numbers (r_data).
#pragma once

#include <cstdint>

#include "m_fixed.h"

// 16.16 texture row drawn at the view's centre row: 200 for skies 200 rows
// tall or more; 100 for shorter ones, -28 while mouse look tilts the view.
extern fixed_t skytexturemid;

extern int have_remaster_sky;   // 1 when F_RSKY1..F_RSKY3 exist
extern int32_t skyflatnum_r1;   // their flat numbers
extern int32_t skyflatnum_r2;
extern int32_t skyflatnum_r3;
extern int32_t skytexture_r1;   // texture numbers of SKY1..SKY3
extern int32_t skytexture_r2;
extern int32_t skytexture_r3;
// Set once the per-sector sky check has run; it runs once per program run.
extern int check_remaster_sky;

// The per-sector sky check: finds F_RSKY1..F_RSKY3 and the three sky
// textures. Does nothing after its first run.
void R_InitSkyMap();
