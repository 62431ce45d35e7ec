// Sprites: the sprite definitions built once at start-up from the lumps
// between the sprite markers (for every sprite name of the game tables its
// frames and, per frame, the picture and mirror flag of each viewing
// direction), and the per-frame sprite work of the 3D view: projecting the
// things of the visited sectors (and things of unvisited neighbours that
// reach into them) into vissprites, sorting them by distance, clipping each
// against the walls in front of it and drawing it column by column with
// the drawer its flags ask for, and drawing the player's weapon over the
// view. Also the all -1 clip row used for unclipped sprites.
// Depends on: the lump directory and cache, zone memory, patch strings, the
// game tables (sprite names, states), the sprite lump range and sizes
// (r_data), the view values and tables (r_main), the light tables, the
// column drawers (r_draw), the draw segments (r_segs) and the masked-wall
// code (r_masked).
#pragma once

#include <cstdint>

#include "i_video.h"
#include "m_fixed.h"
#include "p_render.h"
#include "r_draw.h"
#include "r_light.h"
#include "r_sprun.h"

struct mobj_t;
struct patch_t;
struct drawseg_xrange_t;
struct sector_t;
struct player_t;

// ---- Sprite definitions ----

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

// R_InitSprites, run by the play start-up: p_render.h.
// The same from any null-terminated name table.
void R_InitSpriteDefs(const char *const *namelist);

// Enters one picture into the frame work area of the sprite being built:
// frame 0 = 'A'; rotation character '0' (all directions) or '1'..'9',
// 'A'..'G' (directions 1..16). Bad characters and conflicting pictures are
// fatal; only R_InitSpriteDefs calls it.
void R_InstallSpriteLump(int lump, int frame, char rotation, bool flipped);

// ---- Projected sprites ----

struct vissprite_t
{
    int x1, x2;            // drawn columns, within 0 .. viewwidth - 1
    fixed_t x, y;          // the thing's (interpolated) position
    fixed_t z, topz;       // its bottom and the top of its picture
    fixed_t texstart;      // picture column at x1
    fixed_t scale;         // screen scale, shifted left by detailshift
    fixed_t texstep;       // picture columns per drawn column; negative: mirrored
    fixed_t texturemid;    // topz - viewz
    int lump;              // picture, relative to firstspritelump
    const lighttable_t *colormap[2];  // lit row, bright-texel row; both null: fuzz
    const uint8_t *brightmap;
    int flags;             // the thing's flags
    const uint8_t *translation;       // colour translation or null
    mobj_t *thing;         // null for weapon sprites
    int additive;          // translucent things: nonzero for a full-bright frame
    const patch_t *patch;  // the picture, held while the masked phase draws
    int fuzzstart;         // fuzzed, drawn in bands: its first entry in R_FuzzStarts, else -1
};

extern vissprite_t *vissprites;
extern int num_vissprite;        // used this frame
extern int num_vissprite_alloc;  // capacity

// Light row set (from scalelight) and coloured-light bank of the sector
// whose things are being projected.
extern lighttable_t **spritelights;
extern int spritecolorbank;

// Configuration: "vis_colored_blood" lives with the play code (p_local.h);
// the other sprite settings are in d_settings.h.

// Start of a frame: no vissprites, no nearby things, no remembered column.
void R_ClearSprites();

// The sprite step of the BSP walk for a visited sector: once per sector
// and frame, projects its things lit by its light and collects the things
// of unvisited neighbours that stand within 32 units of a shared two-sided
// line. Nothing while the automap is up without overlay.
void R_AddSprites(sector_t *sector);
// After the walk: projects each collected nearby thing whose own sector
// the walk did not reach, lit by that sector; empties the list.
void R_ProjectNearbySprites();

// Culls a thing and stores a vissprite for it; spritelights and
// spritecolorbank must be set for its sector.
void R_ProjectSprite(mobj_t *thing);

// The vissprites nearest first (equal scales keep their projection order):
// num_vissprite entries, valid after R_SortVisSprites until the next frame.
extern vissprite_t **vissprite_ptrs;
void R_SortVisSprites();

// ---- Drawing in bands ----

// The drawing state of one band of the masked phase: every sprite and
// masked wall is drawn only in the columns x1 .. x2, so that bands run on
// different threads at once. Holds what a column draw needs: the column
// record being built, the clip rows (rows up to and including
// ceilingclip[x] and from floorclip[x] down are covered), the scale and
// the 16.16 screen row of the picture's top, and the run cache of the
// band's masked columns (r_sprun.h), whose copies are counted when the band
// ends.
struct maskdraw_t
{
    maskdraw_t() = default;
    maskdraw_t(const maskdraw_t &) = delete;
    maskdraw_t &operator=(const maskdraw_t &) = delete;
    ~maskdraw_t() { R_SpRunFlush(run); }

    int x1, x2;
    // Set for the counting pass of fuzzed sprites: draws nothing, only
    // notes the fuzz table position at each of their columns.
    bool count_fuzz;
    int fuzzlocal;  // the fuzz position of a band's fuzzed column
    drawcolumn_t dc;
    columnfunc_t base;  // the plain drawer of the detail level
    const int32_t *floorclip;
    const int32_t *ceilingclip;
    fixed_t scale;
    int64_t topscreen;

    sprun_cache_t run;
};

// Starts a band's state for columns x1 .. x2 with nothing remembered.
void R_InitMaskDraw(maskdraw_t &m, int x1, int x2);

// Prepares a vissprite for drawing in bands on the calling thread: holds
// its picture and checks its columns (a bad picture column is fatal here,
// never on a drawing thread). A damaged picture, found when first held, is
// named once and leaves the vissprite without columns. R_ReleaseVisSprite
// lets the picture go.
void R_HoldVisSprite(vissprite_t *vis);
void R_ReleaseVisSprite(vissprite_t *vis);
// Whether drawing the vissprite uses the fuzz drawer, whose table position
// runs through every fuzzed column in order.
bool R_VisSpriteFuzzed(const vissprite_t *vis);
// The fuzz table positions noted by the counting pass, column by column of
// each fuzzed vissprite in drawing order; R_ClearFuzzStarts empties them.
int R_FuzzStartsSize();
void R_ClearFuzzStarts();

// Clips a sorted, held vissprite against the draw segments in front of it
// (list of count entries) and draws its columns of the band; masked walls
// behind it draw their overlapping columns first, so the sprite covers
// them.
void R_DrawSprite(maskdraw_t &m, vissprite_t *spr, const drawseg_xrange_t *list, int count);
// Draws the band's columns of a held vissprite through m's clip rows.
void R_DrawVisSprite(maskdraw_t &m, const vissprite_t *vis);

// Draws the posts of one picture column at m.dc.x with m's scale, top,
// clip rows and column record set. The column must be well formed (posts,
// pads and the end byte readable).
void R_DrawMaskedColumn(maskdraw_t &m, const uint8_t *column);

// The view player's weapon and its flash over the view, unclipped.
void R_DrawWeaponSprites();
// The same in steps, so that the weapon can be drawn in the bands of the
// masked phase: R_ProjectWeaponSprites projects and holds the sprites and
// gives the number of bands they are to be drawn in (0: nothing to draw,
// 1: on one thread); R_DrawWeaponBand draws band part of bands;
// R_FinishWeaponSprites draws them in their own bands unless drawn, then
// lets them go.
int R_ProjectWeaponSprites();
void R_DrawWeaponBand(int part, int bands);
void R_FinishWeaponSprites(bool drawn);

// Frees the vissprite and nearby-thing arrays (tests).
void R_ShutdownSprites();
