// Brightmaps of the Mirel view: 256-byte masks of the palette indexes that
// glow in a picture. Texels of a marked index are drawn with the bright
// light row instead of the sector's. The masks are built in: a list of wall
// textures, and rules that pick a mask for a thing's sprite and for the
// weapon sprite from the number of the animation state shown.
// Depends on: nothing (the state numbers are those of the state table).
#pragma once

#include <cstdint>

// The masks by name, for tests and callers that pick one directly.
enum bm_mask_t : int
{
    BM_NONE,
    BM_FULLBRIGHT,
    BM_SURFACES1,
    BM_SURFACES2,
    BM_BLUEONLY,
    BM_GREENONLY,
    BM_ARTIFACTS,
    BM_FLAME,
    BM_CANDLES,
    BM_WALLTORCH,
    BM_TWINTORCH,
    BM_CAULDRON,
    BM_BRAZIER,
    BM_FIREBULL,
    BM_FIRESKULL,
    BM_NUMMASKS
};

// The 256-byte table of a mask (1 = bright).
const uint8_t *R_BrightmapMask(bm_mask_t mask);

// Mask of a wall texture by its 8-character name (case ignored); the empty
// mask for a texture the list does not name.
const uint8_t *R_BrightmapForTexture(const char *name);

// Mask of a thing's sprite showing state `state`, with the brightmap
// option on or off.
const uint8_t *R_BrightmapForThingState(int state, bool brightmaps_on);

// Mask of the weapon sprite showing state `state`.
const uint8_t *R_BrightmapForWeaponState(int state, bool brightmaps_on);
