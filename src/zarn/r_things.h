// Sprite definitions: for every sprite name of the game tables, its frames
// and, per frame, the picture lump and mirror flag of each viewing direction,
// built once at start-up from the lumps between the sprite markers. Also the
// all -1 clip row that the renderer uses for unclipped sprites.
// Depends on: the lump directory, zone memory, patch strings, the game
// tables' sprite names and the renderer's sprite lump range.
#pragma once

#include <cstdint>

#include "i_video.h"

// Directions per frame: slots 0..7 are eight directions 45 degrees apart,
// slots 8..15 the in-between ones of sixteen-direction sprites.
constexpr int SPRITE_ROTATIONS = 16;
// Frames 'A' to '\' a sprite may have.
constexpr int MAX_SPRITE_FRAMES = 29;

struct spriteframe_t
{
    // -1 no picture, 0 one picture for every direction, 1 eight directions,
    // 2 sixteen directions.
    int32_t rotate;
    // Picture lump minus firstspritelump, -1 unset.
    int16_t lump[SPRITE_ROTATIONS];
    // 1: draw the picture mirrored.
    uint8_t flip[SPRITE_ROTATIONS];
};
static_assert(sizeof(spriteframe_t) == 52, "sprite frame record is 52 bytes");

struct spritedef_t
{
    int32_t numframes;  // 0: the sprite has no pictures
    spriteframe_t *spriteframes;
};
static_assert(sizeof(spritedef_t) == 16, "sprite definition is 16 bytes");

// One definition per sprite name, in the order of the name table (static
// zone memory).
extern spritedef_t *sprites;
extern int32_t numsprites;

// Clip row of -1 in every column, whatever the view size.
extern int32_t negonearray[MAXWIDTH];

// Builds sprites from the game's sprite-name table (sprnames).
void R_InitSprites();
// The same from any null-terminated name table.
void R_InitSpriteDefs(const char *const *namelist);

// Enters one picture into the frame work area of the sprite being built:
// frame 0 = 'A'; rotation character '0' (all directions) or '1'..'9',
// 'A'..'G' (directions 1..16). Bad characters and conflicting pictures are
// fatal; only R_InitSpriteDefs calls it.
void R_InstallSpriteLump(int lump, int frame, char rotation, bool flipped);
