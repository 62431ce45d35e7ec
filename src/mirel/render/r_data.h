// The Mirel renderer's picture data: flat numbering with its name table,
// wall textures built from the PNAMES and TEXTURE lumps of every loaded file
// (definitions, per-column look-ups and the two composed pictures, made on
// first use), the texture name hash, the animation translations, the sprite
// lump range with each picture's size and offsets, the sprite frame tables
// and the level precache.
// Depends on: the lump directory and cache, zone memory, picture checks of
// the 2D drawer, the brightmap list (r_bmaps).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "p_render.h"

// One patch placement of a wall texture.
struct texpatch_t
{
    int16_t originx;
    int16_t originy;
    int32_t patch;  // lump number; -1 when even the stand-in picture is missing
};

struct texture_t
{
    char name[8];
    int16_t width;
    int16_t height;
    int32_t index;     // texture number
    const char *wad;     // the file whose definition lump holds it (its path)
    texture_t *next;   // next in the same chain of textures_hashtable
    bool stand_in;       // a patch of it is the missing-patch picture (or nothing)
    int16_t patchcount;
    texpatch_t patches[1];  // patchcount entries
};

// ---- Wall textures (numtextures entries each) ----

// numtextures and texturetranslation, which the surface animations use
// too: p_render.h, included above.
extern texture_t **textures;
extern texture_t **textures_hashtable;
extern int32_t *texturewidth;
// (Largest power of two not above the width) - 1; 0 for width 1.
extern int32_t *texturewidthmask;
extern fixed_t *textureheight;  // height << 16
extern const uint8_t **texturebrightmap;
// Per column: the patch lump when exactly one patch covers it, else -1.
extern int16_t **texturecolumnlump;
// Per column: offset in the masked composite of the column's first post
// data (the column itself starts 3 bytes earlier).
extern uint32_t **texturecolumnofs;
// Per column: offset in the opaque composite.
extern uint32_t **texturecolumnofs2;
extern int32_t *texturecompositesize;
// Masked composite (columns of posts) and opaque composite (width x height
// bytes, column-major); level zone, null until R_GenerateComposite.
extern uint8_t **texturecomposite;
extern uint8_t **texturecomposite2;

// ---- Flats ----

// firstflat, numflats, flattranslation and skyflatnum, which the world
// uses too: p_render.h, included above.
extern int32_t lastflat;   // lump before F_END

// ---- Sprites ----

extern int32_t firstspritelump;
extern int32_t lastspritelump;
extern int32_t numspritelumps;
// Per sprite lump, 16.16: picture width, left offset and top offset. A
// lump that is no usable picture gets width 0 and is never drawn.
extern fixed_t *spritewidth;
extern fixed_t *spriteoffset;
extern fixed_t *spritetopoffset;

struct spriteframe_t
{
    int32_t rotate;    // -1 unset, 0 one picture for every angle, 1 eight pictures
    int16_t lump[8];   // relative to firstspritelump, for rotations 1..8
    uint8_t flip[8];   // mirrored per rotation
};

struct spritedef_t
{
    int32_t numframes;
    spriteframe_t *spriteframes;
};

extern int32_t numsprites;
extern spritedef_t *sprites;

// The clip row meaning "no clipping" of masked drawing: all -1.
extern int32_t negonearray[MAXWIDTH];

// ---- Start-up ----

// Flat numbering and the flat name table. Missing markers, or no flat
// between them, are fatal.
void R_InitFlats();
// Wall textures from every PNAMES, TEXTURE1 and TEXTURE2 lump, with column
// look-ups, brightmaps and sky heights, then the name hash; prints a "."
// for every 64th texture. Bad directories and texture sizes are fatal.
void R_InitTextures();
// Sizes and offsets of the sprite lumps between S_START and S_END, from
// their headers; step(j) runs before lump j is read (the start-up's
// progress).
void R_InitSpriteLumps(void (*step)(int lump_index, int lump_count));
// The sprite frame tables for the null-terminated four-character names
// (one sprite per name, in order); fatal for missing or doubled pictures.
void R_InitSprites(const char *const *namelist);
// Frees everything the start-up built so that it can run again (tests).
void R_ShutdownData();

// ---- Look-ups ----

// R_FlatNumForName, R_TextureNumForName and R_IsTextureName, which the
// world uses too: p_render.h, included above.

// ---- Composites ----

// Builds both composites of a texture (level zone).
void R_GenerateComposite(int texnum);
// Column col (wrapped into the width) of the opaque composite: height
// bytes. Builds the composite when missing.
const uint8_t *R_GetColumn(int texnum, int col);
// Column col (made non-negative and wrapped into the width) of the masked
// composite: its posts, ended by 0xFF. Builds the composite when missing.
const uint8_t *R_GetMaskedColumn(int texnum, int col);

// R_PrecacheLevel (r_precache.cpp), which the level set-up calls:
// p_render.h, included above.

// Cached sprite picture of a lump relative to firstspritelump; null when
// it is not a picture (checked when first asked for: the start-up reads
// only the headers; a bad one is warned about once and its width becomes
// 0, so that nothing projects it again). With hold, the picture stays in
// memory until R_ReleaseSpriteLump, whatever else is cached meanwhile.
const uint8_t *R_CacheSpriteLump(int lump, bool hold = false);
void R_ReleaseSpriteLump(int lump);
