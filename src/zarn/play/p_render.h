// What the play simulation and the level loader use of the renderer: wall
// texture and flat numbers and heights, the animation translations that
// the play code writes, the sky flat, the level precache, the sprite
// definitions built at play start-up, the field of view that vertical
// aiming follows, the seg contrast values made at level load, the per-tic
// step of the fuzz phase and the colour of a found secret's message.
// The simulation includes no renderer header: it declares here what it
// needs, and the renderer modules named at each section define it and
// include this header.
// Depends on: fixed point.
#pragma once

#include <cstdint>

#include "m_fixed.h"

// ---- Textures and flats (r_data.cpp) ----

extern int32_t numtextures;
extern fixed_t *textureheight;  // height << 16, numtextures entries
extern int32_t numflats;
// numtextures + 1 and numflats + 1 entries; identity at start, animation
// frames later. A flat translation of -1 .. -4 draws a swirling flat.
extern int32_t *texturetranslation;
extern int32_t *flattranslation;
extern int32_t skyflatnum;  // flat number of the sky

// Texture number of an 8-character name (any case): 0 for a name that
// begins with '-', 0 and a warning for an unknown name.
int32_t R_TextureNumForName(const char *name);
// The same, -1 for an unknown name, without a warning.
int32_t R_CheckTextureNumForName(const char *name);
// Flat number (lump - firstflat) of a name; skyflatnum and a warning when
// there is none.
int32_t R_FlatNumForName(const char *name);
// The same, -1 for an unknown name, without a warning.
int32_t R_CheckFlatNumForName(const char *name);

// Set when graphics should be read in at level start.
extern int32_t precache;
// Reads in the flats, wall textures (composites included) and sprite
// pictures the loaded level uses.
void R_PrecacheLevel();

// ---- Sprites (r_things.cpp) ----

// Builds the sprite definitions from the game's sprite-name table
// (sprnames) and resets the renderer's clip row of -1.
void R_InitSprites();

// ---- View and light (r_main.cpp, r_view.cpp, r_light.cpp) ----

extern int vid_fov;   // configuration: field of view in degrees (45..135)
extern float fovdiff; // 90 / vid_fov
// Configuration: walls along x drawn darker and along y brighter.
extern int vis_fake_contrast;
extern int32_t LIGHTBRIGHT;  // light levels of one brightness step

// ---- Fuzz (r_draw.cpp) ----

// The fuzz drawers start every frame of a tic from the same phase; when no
// frame moved it during the last tic, this moves it one step. Once per
// unfrozen tic.
void R_AdvanceFuzzTic();

// ---- Colour ranges (v_trans.cpp) ----

// The yellow colour translation, in which a found secret's message is
// drawn; null before the colour set-up.
const uint8_t *V_YellowTranslation();
