// Surfaces that change by themselves, tic by tic: texture and flat
// animations from the ANIMDEFS text lump, scrolling walls, the two
// scrolling sky layers, lightning flashes with thunder and the swirling
// liquid flats with their four precomputed distortion tables.
// Depends on: the world types, the script lexer, the texture and flat
// data, the map information, the random table, sound.
#pragma once

#include <cstdint>
#include <vector>

#include "p_world.h"

// Lines with the scrolling-wall specials (100 to 103), filled by the
// level set-up; the list grows with the map.
extern std::vector<line_t *> linespeciallist;
extern int32_t numlinespecials;

// The sky of the level: the textures of the two layers (Sky2Texture also
// drawn on floors of special 200 with a single sky), whether both layers
// show at once, their 16.16 column positions and their steps per tic. The
// game core sets them from the map information when a map is entered.
extern int32_t Sky1Texture;
extern int32_t Sky2Texture;
extern int32_t DoubleSky;
extern fixed_t Sky1ColumnOffset;
extern fixed_t Sky2ColumnOffset;
extern fixed_t Sky1ScrollDelta;
extern fixed_t Sky2ScrollDelta;

// One animation: its base picture, the frames it cycles through and the
// tics left on the current one.
struct animDef_t
{
    int32_t type;  // 0 flat, 1 texture
    int32_t index;  // base picture number
    int32_t tics;
    int32_t currentFrameDef;
    int32_t startFrameDef;
    int32_t endFrameDef;
};

// One frame: its picture and duration; a random duration is stored as
// min << 16 | (max - min + 1) << 8.
struct frameDef_t
{
    int32_t index;
    int32_t tics;
};

enum
{
    ANIM_FLAT = 0,
    ANIM_TEXTURE = 1,
};

extern animDef_t *AnimDefs;
extern int32_t AnimDefCount;
extern frameDef_t *FrameDefs;

// The swirl tables of styles 1 to 4: 256 frames of 4096 source texel
// indexes each; the plane drawer uses frame leveltime & 255. A table is
// null until a flat of its style is first shown (P_SwirlFrames).
constexpr int SWIRL_FRAMES = 256;
constexpr int SWIRL_TEXELS = 64 * 64;
extern int32_t *offset_frames;
extern int32_t *offset_frames1;
extern int32_t *offset_frames2;
extern int32_t *offset_frames3;
// The flow of the swirling liquids (16.16), read by the plane drawer.
extern fixed_t swirlCoord_x;
extern fixed_t swirlCoord_y;

// Lightning of the current level.
extern int32_t LevelHasLightning;
extern int32_t LightningFlash;
extern int32_t NextLightningFlash;

// The swirl table of a style (1..4), built on the first call; the surface
// animation calls it before it gives a flat a swirling picture.
const int32_t *P_SwirlFrames(int style);
// Reads the surface animations (start-up and every level set-up).
void P_InitFTAnims();
// Lightning of the level from its map information (level set-up).
void P_InitLightning();
// Special 109: the next tic flashes.
void P_ForceLightning();
// The per-tic surface steps after the switch resets: animations, wall
// scrolling, sky scrolling, lightning, swirl flow. Not run in freeze mode.
void P_AnimateSurfaces();
