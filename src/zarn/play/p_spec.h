// Surface animations, switch textures and their per-tic updates: the wall
// and flat animation list with the swirling-liquid offset tables, the
// switch texture pairs and the timed switch resets, and the tic update that
// animates surfaces, scrolls walls and puts switches back; the line
// specials that crossing, using or shooting a line sets off, teleports,
// and the sector searches that the movers and light effects share.
// Depends on: the lump directory, zone memory, patch strings, the
// renderer's texture and flat tables, the level data and the game sound.
#pragma once

#include <cstdint>

#include "p_world.h"

// ---- Surface animations ----

// One animated range of wall textures or flats.
struct anim_t
{
    int32_t is_texture;  // type byte of the definition: 0 flat, else wall texture
    int32_t pic_num;     // last picture
    int32_t base_pic;    // first picture
    int32_t num_pics;    // pic_num - base_pic + 1
    int32_t speed;       // tics per picture; above 65535 a swirling flat
};

// The animations in use: anims up to (not including) lastanim; room for
// maxanims entries.
extern anim_t *anims;
extern anim_t *lastanim;
extern int32_t maxanims;

// Speeds above this mark a swirling liquid instead of a picture cycle.
constexpr int32_t SWIRL_SPEED = 65535;

// Configuration "vis_swirling_liquids": the built-in animations (used when
// no ANIMATED lump exists) let liquids swirl instead of cycling pictures.
extern int vis_swirling_liquids;

// Swirling-liquid offset tables, one per swirl style (flat translations -1
// to -4): 256 frames of 4096 texel indexes, (Y << 6) | X for each place
// row * 64 + column of a 64 x 64 flat. Null until an animation needs them;
// then built once and kept.
constexpr int SWIRL_FRAMES = 256;
constexpr int SWIRL_FRAME_SIZE = 64 * 64;
extern int32_t *offsets;
extern int32_t *offsets1;
extern int32_t *offsets2;
extern int32_t *offsets3;
// Frame pointers into those tables.
extern int32_t *offset_frames[SWIRL_FRAMES];
extern int32_t *offset_frames1[SWIRL_FRAMES];
extern int32_t *offset_frames2[SWIRL_FRAMES];
extern int32_t *offset_frames3[SWIRL_FRAMES];

// The built-in animations (p_tables.cpp), used when no ANIMATED lump
// exists: one row per range, ending in an ANIM_END row.
constexpr uint8_t ANIM_FLAT = 0;
constexpr uint8_t ANIM_TEXTURE = 1;
constexpr uint8_t ANIM_END = 255;

struct animdef_t
{
    uint8_t type;         // ANIM_FLAT, ANIM_END or any other value for wall textures
    const char *last;     // last picture
    const char *first;    // first picture
    int32_t speed;        // tics per picture
    int32_t swirl_speed;  // the same with vis_swirling_liquids, or a swirl style
};
extern const animdef_t animdefs[];

// A name field of an ANIMATED or SWITCHES record: at most 9 bytes,
// terminated here.
struct recordname_t
{
    char text[10];
};
recordname_t P_RecordName(const uint8_t *field);

// (Re)builds the animation list from the ANIMATED lump or, without one,
// from the built-in table that vis_swirling_liquids selects. The menu calls
// it again when that setting changes.
void P_InitPicAnims();

// Once per unfrozen tic: texture and flat animations from leveltime,
// scrolling walls and switch resets.
void P_AnimateSurfaces();

// ---- Switches ----

// Texture numbers in pairs {off, on}, ended by -1; the partner of entry i
// is entry i ^ 1. numswitches pairs; room for maxswitches entries.
extern int32_t *switchlist;
extern int32_t numswitches;
extern int32_t maxswitches;

// Which wall texture of a switch line's front side a reset puts back.
constexpr int32_t SWITCH_TOP = 0;
constexpr int32_t SWITCH_MIDDLE = 1;
constexpr int32_t SWITCH_BOTTOM = 2;

// One timed switch reset.
struct button_t
{
    line_t *line;
    int32_t position;  // SWITCH_TOP, SWITCH_MIDDLE or SWITCH_BOTTOM
    int32_t texture;   // texture to put back
    int32_t timer;     // tics left; 0 = free entry
    sound_origin_t *sound_origin;
};

// Switch resets: maxbuttons entries (16 at start-up).
extern button_t *buttonlist;
extern int32_t maxbuttons;

// Builds switchlist from the SWITCHES lump or the built-in table, keeping
// the pairs of the game's data set.
void P_InitSwitchList();

// How switches, line specials, movers and teleports start their sounds:
// S_StartSound in the game; tests put a recorder here.
using special_sound_t = void (*)(const void *origin, int sfx_id);
extern special_sound_t p_special_sound;

// Tics a pressed switch stays on before P_AnimateSurfaces puts it back.
constexpr int32_t BUTTONTIME = 35;

// Flips the switch textures of the line's front side to their partners
// and plays the switch sound. use_again 0 clears the line's special;
// otherwise each flipped texture is scheduled to return after BUTTONTIME.
void P_ChangeSwitchTexture(line_t *line, int32_t use_again);
// Schedules the return of one switch texture, unless that line and
// position already have a running entry. The list grows when full.
void P_StartButton(line_t *line, int32_t position, int32_t texture, int32_t tics);

// ---- Line specials ----

struct player_t;

// A map object crossed a line with a special, coming from side 0 (front)
// or 1 (back).
void P_CrossSpecialLinePtr(line_t *line, int32_t side, mobj_t *thing);
// A use of the line from its front (special 124 from either side). An
// object without a player may only use the manual doors 1 and 32-34 on
// lines without the secret flag. False when the object may not use the
// line or the special is none that using sets off; true otherwise, whether
// or not anything started.
bool P_UseSpecialLine(mobj_t *thing, line_t *line);
// A hitscan shot reached a line with a special (before it is known whether
// the shot passes): a player's shot triggers 24, 46 and 47, any other
// shooter's only 46.
void P_ActivateShotLine(mobj_t *shooter, line_t *line);

// Moves the object to a teleport destination in a sector tagged like the
// line, with fog at both ends; true when it teleported.
bool EV_Teleport(line_t *line, int32_t side, mobj_t *thing);

// ---- Sector searches ----

// Index of the first sector after index start (-1 to begin) whose tag is
// the line's, or -1. Warns on every call for a line without a tag.
int32_t P_FindSectorFromLineTag(const line_t *line, int32_t start);
// The next sector after index *secnum (-1 to begin) whose tag is the line's
// and that no mover owns (special_data null), or null; *secnum becomes its
// index (-1 at the end). The caller may move *secnum between calls.
sector_t *P_NextIdleTaggedSector(const line_t *line, int32_t *secnum);
// The sector on the other side of a two-sided line; null for a one-sided one.
sector_t *P_AdjacentSector(const line_t *line, const sector_t *sector);
// Extremes over the sectors adjacent through the sector's two-sided lines.
fixed_t P_LowestFloorAround(const sector_t *sector);   // starts at its own floor
fixed_t P_HighestFloorAround(const sector_t *sector);  // starts at -500 units
fixed_t P_LowestCeilingAround(const sector_t *sector); // starts at INT32_MAX
fixed_t P_HighestCeilingAround(const sector_t *sector);  // starts at 0
int32_t P_DimmestLightAround(const sector_t *sector, int32_t start);
int32_t P_BrightestLightAround(const sector_t *sector);  // starts at 0
// The lowest neighbouring floor above height, or height when there is
// none (0 under the 1.2 emulation).
fixed_t P_FindNextHighestFloor(const sector_t *sector, fixed_t height);
