// The renderer's picture data: flat numbering and the flat-name table, wall
// textures built from the PNAMES and TEXTURE lumps of every loaded file
// (definitions, per-column lookups and the composed pictures, made on first
// use), their name hash, the animation translations, the sprite lump range
// with each picture's size and offsets, the sky numbers and the level
// precache. R_InitData also runs the colour set-up (r_light.h).
// Depends on: the lump directory and cache, zone memory, patch strings, the
// colour set-up, the palette tables of the video layer, the loaded level
// and the sprite definitions (precache).
#pragma once

#include <cstdint>

#include "m_fixed.h"
#include "p_render.h"

struct patch_t;

// One patch placement of a wall texture.
struct texpatch_t
{
    int16_t origin_x;
    int16_t origin_y;
    int32_t patch;  // lump number; -1 when even the stand-in picture is missing
};

struct texture_t
{
    char name[8];
    int16_t width;
    int16_t height;
    int32_t index;       // texture number
    const char *wad;     // the file whose definition lump holds it (its path)
    texture_t *next;     // next in the same bucket of textures_hashtable
    bool stand_in;       // a patch of it is the missing-patch picture (or nothing)
    int16_t patchcount;
    texpatch_t patches[1];  // patchcount entries
};

// ---- Wall textures (every array has numtextures entries) ----

// numtextures, textureheight, texturetranslation and the name lookups,
// which the play code uses too: p_render.h, included above.
extern texture_t **textures;
// numtextures buckets, chained through texture_t::next.
extern texture_t **textures_hashtable;
extern int32_t *texturewidth;
// (Largest power of two not above the width) - 1; 0 for widths below 2.
extern int32_t *texturewidthmask;
// Per column: the patch lump when exactly one patch covers it, else -1.
extern int16_t **texturecolumnlump;
// Per column: offset in the masked composite of the column's first post
// data (the column itself starts 3 bytes earlier).
extern uint32_t **texturecolumnofs;
// Per column: offset in the opaque composite (column x at x * height).
extern uint32_t **texturecolumnofs2;
extern int32_t *texturecompositesize;  // bytes of the masked composite
// Masked composite: per column a picture column of posts ending in 255.
// Null until R_GenerateComposite built it (level zone: freed by the next
// level set-up and built again on demand).
extern uint8_t **texturecomposite;
// Opaque composite: width * height palette indexes, column-major; texels
// no patch covers hold 0. Null until built.
extern uint8_t **texturecomposite2;
// 256 bytes per texture: palette indexes drawn with the bright row.
extern const uint8_t **texturebrightmap;

// ---- Flats ----

extern int32_t firstflat;  // lump after F_START
extern int32_t lastflat;   // lump before F_END
// numflats, flattranslation and skyflatnum: p_render.h.

// ---- Sprite pictures ----

extern int32_t firstspritelump;
extern int32_t lastspritelump;
extern int32_t numspritelumps;
// Per sprite lump (numspritelumps entries), 16.16: picture width, left
// offset and top offset.
extern fixed_t *spritewidth;
extern fixed_t *spriteoffset;
extern fixed_t *spritetopoffset;

// ---- Other tables ----

extern int32_t skytexture;   // texture number of the sky, -1 unset

// Three 256-entry colour remaps for player colours: the green ramp
// 112..127 moved to 96.., 64.. and 32..; static zone memory made by R_Init.
extern uint8_t *translationtables;

// Saturating sum of two 8-bit channel values: entry i = min(i, 255).
extern uint8_t additive_lut_32[511];

// 1 while the main data's PLAYPAL / COLORMAP is the only one loaded; the
// renderer's start-up clears them when a loaded file replaces the lump.
extern int original_playpal;
extern int original_colormap;

// precache and R_PrecacheLevel, the level precache: p_render.h.

// ---- Operations ----

// The renderer's start-up, once every file is loaded: picture and colour
// data, the view size request from the configuration, the light tables,
// the sky centre and the player colour remaps; prints its progress line.
void R_Init();

// Flats, wall textures, sprite lump sizes, then the colour set-up; prints
// progress dots. Missing F_START, F_END, S_START, S_END, TEXTURE1, PLAYPAL
// or COLORMAP is fatal.
void R_InitData();
// The picture steps of R_InitData, which are all that loading a level
// needs: flat numbering (and the sky flat), wall textures, sprite sizes.
void R_InitFlats();
void R_InitTextures();
void R_InitSpriteLumps();

// The picture of a sprite lump (relative to firstspritelump) cached with
// tag. It is checked whole when first asked for (the start-up reads only
// the headers): a damaged one, or one whose header the start-up refused,
// is V_EmptyPatch(), named once with its file, and measures 0 from then
// on, so that nothing projects it again.
const patch_t *R_CacheSpritePatch(int32_t lump, int32_t tag);

// Builds both composites of a texture (level zone).
void R_GenerateComposite(int texnum);
// Column col (wrapped to the width) of a texture's opaque composite,
// building the composite on first use: texture height bytes.
const uint8_t *R_GetColumn(int texnum, int col);
// The start of column col (wrapped to the width) of the masked composite:
// its posts, ended by a top delta of 255.
const uint8_t *R_GetMaskedColumn(int texnum, int col);

// R_TextureNumForName, R_CheckTextureNumForName, R_FlatNumForName and
// R_PrecacheLevel: p_render.h.

// Frees the picture tables and the colour tables so that R_InitData can run
// again (tests; before the zone itself is shut down).
void R_ShutdownData();
