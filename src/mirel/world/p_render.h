// What the Mirel simulation (the actors and the world) uses of the
// renderer: texture and flat numbers by name, the animation translations
// that the surface animations write, the flat range that the terrain table
// covers, the sky flat, the level precache, the spectator camera switch,
// the swirling-liquid setting, and the fade table and full-bright switch
// that level set-up chooses per map. The simulation includes no renderer
// header: it declares here what it needs, and the renderer modules named
// at each section define it and include this header.
// Depends on: nothing.
#pragma once

#include <cstdint>

// ---- Textures and flats (r_data.cpp, r_precache.cpp) ----

extern int32_t numtextures;
// numtextures + 1 entries, identity at start; animations change it.
extern int32_t *texturetranslation;

extern int32_t firstflat;  // lump after F_START
extern int32_t numflats;
// numflats + 1 entries, identity at start; animations change it, and the
// values -1 to -4 mark swirling flats of kinds 1 to 4.
extern int32_t *flattranslation;
extern int32_t skyflatnum;  // flat number of "F_SKY"

// Flat number of a name; an unknown name prints a warning and gives
// skyflatnum.
int R_FlatNumForName(const char *name);
// The same, -1 for an unknown name, without a warning.
int R_CheckFlatNumForName(const char *name);
// Texture number of a name; "-" (any name starting with '-') gives 0, an
// unknown name prints a warning and gives 0.
int R_TextureNumForName(const char *name);
// The same, -1 for an unknown name, without a warning.
int R_CheckTextureNumForName(const char *name);
// 1 when the texture's name, without trailing blanks and NULs, equals
// name ignoring case.
int R_IsTextureName(int texture, const char *name);

// Reads in the flats, textures and sprite pictures the loaded level uses.
void R_PrecacheLevel();

// ---- View (r_main.cpp) ----

// The spectator camera is on: the view follows the free camera.
extern int32_t xom_spectating;
extern int vis_swirling_liquids;  // configuration: swirling liquid flats

// ---- Light (r_light.cpp) ----

// The level allows full-bright drawing (0 on fog levels).
extern int LevelUseFullBright;

// Rebuilds NUMCOLORMAPS, colormaps (256 rows in true colour, 32 in palette
// mode, from the fade table fadename), pal_color and the shadow strengths
// from the current picture settings, then the coloured-light banks.
// colormaps keeps its address across calls. A missing or short PLAYPAL or
// fade table is fatal. The level set-up calls it with its map's fade table.
// Asked for while a frame is drawn, the rebuild waits for the frame's end
// (V_WaitForFrameEnd), with the fade table last asked for.
void R_InitTrueColormaps(const char *fadename);
// The start-up check of the fog table R_InitTrueColormaps reads for a map
// with a fade table of its own: missing or too short is fatal, naming it
// (and its file).
void R_CheckFogTable();
