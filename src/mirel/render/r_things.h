// Sprites of the Mirel view: map objects projected into vissprite records
// (as the BSP walk enters their sector, or after it for things standing
// just outside the reached sectors), the weapon sprites of the viewing
// player, and the masked phase that sorts the sprites, clips each against
// the wall ranges in front of it and draws sprites and masked middle
// textures back to front.
// Depends on: the map objects and players, the sprite frame tables, the
// light tables and brightmaps, the wall ranges (r_segs), the drawers.
#pragma once

#include <cstdint>

#include "p_world.h"
#include "r_main.h"

struct mobj_t;

struct vissprite_t
{
    int32_t x1;
    int32_t x2;
    fixed_t gx;
    fixed_t gy;
    fixed_t gz;
    fixed_t gzt;
    fixed_t startfrac;
    fixed_t scale;
    fixed_t xiscale;  // negative when mirrored
    fixed_t texturemid;
    int32_t patch;    // relative to firstspritelump
    const lighttable_t *colormap[2];
    const uint8_t *brightmap;
    uint32_t mobjflags;
    int32_t psprite;  // 1 for weapon sprites
    int32_t pclass;   // translation class 0..2
    fixed_t floorclip;
    mobj_t *mo;
    int32_t brightframe;
    const uint8_t *picture;  // held while the bands draw; null when not a picture
};

extern int32_t num_vissprite;

// Per-frame clear of the sprite lists.
void R_ClearSprites();
// Projects the things of a sector the walk enters for the first time and
// collects the things near its two-sided lines.
void R_AddSprites(sector_t *sector);
// Projects the collected nearby things whose sectors the walk missed.
void R_AddNearbySprites();
// Projects one thing with the current sprite light.
void R_ProjectSprite(mobj_t *thing);
// The weapon sprites of viewplayer, drawn at once in bands.
void R_DrawPlayerSprites();

// The masked phase: the sprites far to near, each after the masked walls
// behind it, then the masked walls left, then (with weapon) the weapon
// sprites of viewplayer. R_PrepareMasked sorts the sprites, builds what the
// bands read and holds the pictures; R_DrawMaskedBand draws the phase in
// columns x0 .. x1 only (bands of disjoint columns may run at once on the
// drawing threads, and together draw the picture one pass draws);
// R_FinishMasked lets the pictures go. A sprite column outside its
// picture is fatal in R_PrepareMasked.
void R_PrepareMasked(bool weapon);
// Whether the prepared phase has anything to draw.
bool R_MaskedWorkLeft();
void R_DrawMaskedBand(int x0, int x1);
void R_FinishMasked();
// Frees the sprite lists (tests).
void R_ShutdownThings();
