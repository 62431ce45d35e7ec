// Sprites: the sprite definitions built from the sprite lump names at
// start-up, and the per-frame sprite work of the 3D view. A picture lump is
// named after its sprite (4 characters), then a frame letter and a
// direction character, optionally followed by a second frame letter and
// direction that show the same picture mirrored. Every frame, the things of
// the visited sectors become vissprites (culled by depth, side and height,
// with the picture for the viewing angle, the light rows and the drawer
// their flags ask for); the masked phase sorts them and draws each one
// clipped by the walls in front of it; the weapon sprites go on top.
// Depends on: the lump directory and cache, zone memory, patch strings, the
// game tables, the sprite lump range and sizes (r_data), the view values and
// tables (r_main), the light tables, the column drawers, the draw segments and
// the masked-wall code, the options as the frame being drawn sees them
// (r_drawopts).

#include "r_things.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "am_map.h"
#include "d_display.h"
#include "d_iwad.h"
#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "deh_str.h"
#include "g_game.h"
#include "i_system.h"
#include "info.h"
#include "p_local.h"
#include "p_mapdata.h"
#include "p_mobj.h"
#include "p_setup.h"
#include "p_tick.h"
#include "m_workers.h"
#include "r_bands.h"
#include "r_bmaps.h"
#include "r_bsp.h"
#include "r_collight.h"
#include "r_data.h"
#include "r_draw.h"
#include "r_drawopts.h"
#include "r_main.h"
#include "r_masked.h"
#include "r_segs.h"
#include "v_trans.h"
#include "v_video.h"
#include "w_main.h"
#include "w_wad.h"
#include "z_zone.h"

spritedef_t *sprites;
int32_t numsprites;

int32_t negonearray[MAXWIDTH];

// Work area of the sprite being built.
static spriteframe_t sprtemp[MAX_SPRITE_FRAMES];
static int maxframe;
static char spritename[5];

[[noreturn]] static void BadFrameCharacters(int lump)
{
    I_Error("R_InstallSpriteLump: Bad frame characters in lump %i", lump);
}

void R_InstallSpriteLump(int lump, int frame, char rotation, bool flipped)
{
    const unsigned char c = static_cast<unsigned char>(rotation);
    if (c < '0' || c > 127)
    {
        BadFrameCharacters(lump);
    }
    const int rot = c >= 'A' ? c - 'A' + 10 : c - '0';
    if (frame < 0 || frame >= MAX_SPRITE_FRAMES || rot > SPRITE_ROTATIONS)
    {
        BadFrameCharacters(lump);
    }

    // Renderers add firstspritelump back; a number that does not survive
    // the 16-bit field would show some other lump.
    const int relative = lump - firstspritelump;
    if (relative < INT16_MIN || relative > INT16_MAX)
    {
        I_Error("R_InstallSpriteLump: lump %i lies too far from the sprite lumps", lump);
    }

    if (frame > maxframe)
    {
        maxframe = frame;
    }

    spriteframe_t &f = sprtemp[frame];
    const uint8_t flip = flipped ? 1 : 0;
    const char letter = static_cast<char>('A' + frame);

    if (rot == 0)
    {
        if (f.rotate == 0)
        {
            fprintf(stderr, "R_InitSprites: Sprite %s frame %c has multip rot=0 lump\n",
                    spritename, letter);
        }
        else if (f.rotate == 1)
        {
            fprintf(stderr, "R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump\n",
                    spritename, letter);
        }
        // A picture for every direction fills only the directions that are
        // still empty.
        for (int r = 0; r < 8; ++r)
        {
            if (f.lump[r] == -1)
            {
                f.lump[r] = static_cast<int16_t>(relative);
                f.flip[r] = flip;
                f.rotate = 0;
            }
        }
        return;
    }

    if (f.rotate == 0)
    {
        I_Error("R_InitSprites: Sprite %s frame %c has rotations and a rot=0 lump", spritename,
                letter);
    }
    f.rotate = 1;

    const int slot = rot - 1;
    if (f.lump[slot] != -1)
    {
        I_Error("R_InitSprites: Sprite %s : %c : %c has two lumps mapped to it", spritename,
                letter, static_cast<char>('0' + rot));
    }
    f.lump[slot] = static_cast<int16_t>(relative);
    f.flip[slot] = flip;
}

// The lump to enter for sprite lump l: l itself, except that an emulated
// version later than the first, with files added, takes the newest lump of
// the same name anywhere in the directory.
static int SpriteLumpToInstall(int l)
{
    if (gameversion == version_zarn_1_2 || !modifiedgame)
    {
        return l;
    }
    char name[9] = {};
    memcpy(name, lumpinfo[l]->name, 8);
    return W_GetNumForName(name);
}

// Checks the frames found and keeps them in a static zone block.
static void FinishSprite(spritedef_t &def)
{
    if (maxframe == -1)
    {
        def.numframes = 0;
        def.spriteframes = nullptr;
        return;
    }

    const int frames = maxframe + 1;
    for (int frame = 0; frame < frames; ++frame)
    {
        spriteframe_t &f = sprtemp[frame];
        const char letter = static_cast<char>('A' + frame);
        switch (f.rotate)
        {
        case -1:
            fprintf(stderr, "R_InitSprites: No patches found for %s frame %c\n", spritename,
                    letter);
            break;

        case 1: {
            bool all16 = true;
            for (int r = 0; r < SPRITE_ROTATIONS; ++r)
            {
                if (f.lump[r] == -1)
                {
                    if (r < 8)
                    {
                        I_Error("R_InitSprites: Sprite %s frame %c is missing rotations",
                                spritename, letter);
                    }
                    all16 = false;
                }
            }
            f.rotate = all16 ? 2 : 1;
            break;
        }

        default:
            break;
        }
    }

    def.numframes = frames;
    def.spriteframes = static_cast<spriteframe_t *>(
        Z_Malloc(static_cast<size_t>(frames) * sizeof(spriteframe_t), PU_STATIC, nullptr));
    memcpy(def.spriteframes, sprtemp, static_cast<size_t>(frames) * sizeof(spriteframe_t));
}

// The first four bytes of a name as one number.
static uint32_t NameKey(const char *name)
{
    uint32_t key;
    memcpy(&key, name, 4);
    return key;
}

void R_InitSpriteDefs(const char *const *namelist)
{
    numsprites = 0;
    while (namelist[numsprites] != nullptr)
    {
        ++numsprites;
    }
    if (numsprites == 0)
    {
        return;
    }

    sprites = static_cast<spritedef_t *>(
        Z_Malloc(static_cast<size_t>(numsprites) * sizeof(spritedef_t), PU_STATIC, nullptr));

    // The sprite lumps sorted by the first four bytes of their names, then
    // by number: each sprite finds its lumps, in lump order, without a pass
    // over all of them.
    std::vector<uint64_t> by_name;
    by_name.reserve(static_cast<size_t>(std::max(lastspritelump - firstspritelump + 1, 0)));
    for (int l = firstspritelump; l <= lastspritelump; ++l)
    {
        by_name.push_back(static_cast<uint64_t>(NameKey(lumpinfo[l]->name)) << 32 | static_cast<uint32_t>(l));
    }
    std::sort(by_name.begin(), by_name.end());

    for (int k = 0; k < numsprites; ++k)
    {
        // Patches may rename a sprite; a name shorter than four characters
        // matches with its NUL bytes.
        const char *name = DEH_String(namelist[k]);
        memset(spritename, 0, sizeof(spritename));
        strncpy(spritename, name, 4);

        memset(sprtemp, 0xFF, sizeof(sprtemp));
        maxframe = -1;

        const uint32_t key = NameKey(spritename);
        for (auto at = std::lower_bound(by_name.begin(), by_name.end(), static_cast<uint64_t>(key) << 32);
             at != by_name.end() && static_cast<uint32_t>(*at >> 32) == key; ++at)
        {
            const int l = static_cast<int>(static_cast<uint32_t>(*at));
            const char *lumpname = lumpinfo[l]->name;
            R_InstallSpriteLump(SpriteLumpToInstall(l), lumpname[4] - 'A', lumpname[5], false);
            if (lumpname[6] != '\0')
            {
                R_InstallSpriteLump(l, lumpname[6] - 'A', lumpname[7], true);
            }
        }

        FinishSprite(sprites[k]);
    }
}

void R_InitSprites()
{
    // The whole row, not only the current screen width: the screen size is
    // not known yet and may change later.
    for (int32_t &x : negonearray)
    {
        x = -1;
    }
    R_InitSpriteDefs(sprnames);
}

// ---- Projected sprites ----

vissprite_t *vissprites;
int num_vissprite;
int num_vissprite_alloc;
vissprite_t **vissprite_ptrs;
static int num_vissprite_ptrs;

lighttable_t **spritelights;
int spritecolorbank;


// Sprite numbers and thing types with a rule of their own.
static_assert(SPR_BAR1 == 57 && SPR_FCAN == 59 && SPR_BON2 == 61 && SPR_COLU == 94, "sprite numbers");
static_assert(SPR_POL3 == 100 && SPR_CAND == 112 && SPR_CBRA == 113, "sprite numbers");
static_assert(SPR_CEYE == 118 && SPR_FSKU == 119 && SPR_TBLU == 121 && SPR_TGRN == 122, "sprite numbers");
static_assert(SPR_TRED == 123 && SPR_SMBT == 124 && SPR_SMGT == 125 && SPR_SMRT == 126, "sprite numbers");
static_assert(SPR_TLMP == 136 && SPR_TLP2 == 137 && SPR_QRB1 == 138, "sprite numbers");
static_assert(MT_HEAD == 14 && MT_BRUISER == 15 && MT_KNIGHT == 17 && MT_BABY == 20, "thing types");
static_assert(MT_BLOOD == 38 && MT_SOULSPHERE == 55 && MT_INV == 56 && MT_INS == 58 && MT_MEGA == 62,
              "thing types");
static_assert(S_GIBS == 895, "crushed remains state");

// The invisibility entry of a player's power timers.
static constexpr int power_invisibility = 2;

// Depth limits of projected things (16.16 map units).
static constexpr int64_t MINZ = 4 * FRACUNIT;
static constexpr int64_t MAXZ = 8192 * FRACUNIT;

static int64_t FixedMul64(int64_t a, int64_t b)
{
    return (a * b) >> FRACBITS;
}

static fixed_t ClampFixed(int64_t v)
{
    return static_cast<fixed_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// old + (new - old) * fractionaltic, wrapping like the map arithmetic.
static fixed_t LerpTic(fixed_t from, fixed_t to)
{
    const int64_t d = static_cast<int64_t>(to) - from;
    return static_cast<fixed_t>(static_cast<uint32_t>(from)
                                + static_cast<uint32_t>((d * fractionaltic) >> 16));
}

// The lit row n of the current sector, through its coloured-light bank.
static const lighttable_t *LitRow(int n)
{
    const lighttable_t *row = spritelights[std::clamp(n, 0, MAXLIGHTSCALE - 1)];
    return spritecolorbank != 0 ? R_ColLight_Apply(spritecolorbank, row) : row;
}

// Row n of the colormaps, untinted.
static const lighttable_t *ColormapRow(int n)
{
    return colormaps + 256 * static_cast<size_t>(std::clamp(n, 0, NUMCOLORMAPS - 1));
}

static void SetSpriteLightsFromSector(const sector_t *sector)
{
    const int light = (sector->light_level >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT;
    spritelights = scalelight[std::clamp(light, 0, LIGHTLEVELS - 1)];
    spritecolorbank = sector->color_bank;
}

// Light rows of an ordinary (not fuzzy, not full-bright) thing. Light
// sources glow: their bright parts keep a fixed or flickering row and some
// are dimmed less with distance.
static void SetThingRows(vissprite_t *vis, const mobj_t *thing, int index)
{
    const int F = thing->bmap_phase << BMAPANIMSHIFT;
    const int F6 = thing->bmap_phase6 << BMAPANIMSHIFT;
    const auto dimmed = [index](int factor) { return std::min(factor * index, BMAPMAXDIMINDEX); };
    const lighttable_t *lit;
    const lighttable_t *bright;
    switch (thing->sprite)
    {
    case SPR_BAR1:
    case SPR_BON2:
        lit = LitRow(index);
        bright = LitRow(BMAPMAXDIMINDEX);
        break;
    case SPR_FCAN:
        lit = LitRow(dimmed(2));
        bright = ColormapRow(F6);
        break;
    case SPR_COLU:
    case SPR_TLMP:
    case SPR_TLP2:
        lit = LitRow(dimmed(2));
        bright = ColormapRow(0);
        break;
    case SPR_CAND:
    case SPR_CBRA:
        lit = LitRow(dimmed(2));
        bright = ColormapRow(F);
        break;
    case SPR_POL3:
        lit = bright = ColormapRow(F / 3);
        break;
    case SPR_CEYE:
    case SPR_FSKU:
        lit = bright = ColormapRow(F6);
        break;
    case SPR_TBLU:
    case SPR_TGRN:
    case SPR_TRED:
        lit = LitRow(dimmed(4));
        bright = ColormapRow(F / 3);
        break;
    case SPR_SMBT:
    case SPR_SMGT:
    case SPR_SMRT:
        lit = bright = ColormapRow(F / 4);
        break;
    default:
        lit = LitRow(index);
        bright = ColormapRow(0);
        break;
    }
    vis->colormap[0] = lit;
    vis->colormap[1] = bright;
}

// Blood and crushed remains of some monsters are drawn in their colour.
static const uint8_t *BloodTranslation(const mobj_t *thing)
{
    if (frame_colored_blood() == 0 || thing->target == nullptr)
    {
        return nullptr;
    }
    if (thing->type != MT_BLOOD && thing->state != &states[S_GIBS])
    {
        return nullptr;
    }
    const int source = thing->target->type;
    if (gamemission == mission_zolt)
    {
        return source == MT_BABY ? V_Cr(CR_RED2GREEN) : nullptr;
    }
    if (source == MT_BRUISER || source == MT_KNIGHT)
    {
        return V_Cr(CR_RED2GREEN);
    }
    if (source == MT_HEAD)
    {
        return V_Cr(CR_RED2BLUE);
    }
    return nullptr;
}

static bool IsFloatingPowerup(int type)
{
    return type == MT_SOULSPHERE || type == MT_INV || type == MT_INS || type == MT_MEGA;
}

static vissprite_t *NewVisSprite()
{
    if (num_vissprite == num_vissprite_alloc)
    {
        const int old = num_vissprite_alloc;
        if (old > INT_MAX / 4)
        {
            I_Error("I_Realloc: failed on reallocation of %llu bytes",
                    static_cast<unsigned long long>(old) * 2 * sizeof(vissprite_t));
        }
        num_vissprite_alloc = old != 0 ? old * 2 : 128;
        vissprites = static_cast<vissprite_t *>(
            I_Realloc(vissprites, static_cast<size_t>(num_vissprite_alloc) * sizeof(vissprite_t)));
        std::memset(vissprites + old, 0, static_cast<size_t>(num_vissprite_alloc - old) * sizeof(vissprite_t));
    }
    return &vissprites[num_vissprite++];
}

// The first and last screen column of sprite lump lump whose left edge lies
// tx (fixed point) right of the view centre, drawn at scale; false when the
// sprite lies wholly left or right of the view.
static bool SpriteColumns(int64_t tx, int lump, fixed_t scale, int64_t *x1, int64_t *x2)
{
    *x1 = (centerxfrac + FixedMul64(tx, scale)) >> FRACBITS;
    if (*x1 > viewwidth)
    {
        return false;
    }
    *x2 = ((centerxfrac + FixedMul64(tx + spritewidth[lump], scale)) >> FRACBITS) - 1;
    return *x2 >= 0;
}

// Clips the columns x1..x2 to the view and sets the lump, the picture
// column at the first drawn column and the step per column (iscale, or
// backwards through a mirrored picture).
static void SetVisColumns(vissprite_t *vis, int lump, int64_t x1, int64_t x2, fixed_t iscale,
                          bool mirrored)
{
    vis->x1 = static_cast<int>(std::max<int64_t>(x1, 0));
    vis->x2 = static_cast<int>(std::min<int64_t>(x2, viewwidth - 1));
    vis->texstep = mirrored ? -iscale : iscale;
    int64_t start = mirrored ? static_cast<int64_t>(spritewidth[lump]) - 1 : 0;
    if (vis->x1 > x1)
    {
        start += static_cast<int64_t>(vis->texstep) * (vis->x1 - x1);
    }
    vis->texstart = ClampFixed(start);
    vis->lump = lump;
}

// A frame the data does not hold (third-party data may lack a sprite or
// some of its frames): the thing is not drawn, and the sprite is named in
// one warning. The empty sprite of the rerelease's extra thing has no
// frames by design and is passed over silently.
static bool FrameMissing(int sprite, int frame)
{
    if (frame < sprites[sprite].numframes)
    {
        return false;
    }
    static std::vector<bool> warned;
    if (sprite != SPR_QRB1)
    {
        warned.resize(static_cast<size_t>(numsprites));
        if (!warned[static_cast<size_t>(sprite)])
        {
            warned[static_cast<size_t>(sprite)] = true;
            fprintf(stderr, "Warning: the game data has no frame %c of sprite %.4s; it is not drawn.\n",
                    frame < 26 ? 'A' + frame : '?', sprnames[sprite]);
        }
    }
    return true;
}

void R_ProjectSprite(mobj_t *thing)
{
    fixed_t x = thing->x;
    fixed_t y = thing->y;
    fixed_t z = thing->z;
    angle_t angle = thing->angle;
    const bool levelran = realleveltime > oldleveltime;

    if (R_InterpolateFrames() && thing->interp_state == 1 && levelran &&
        !(xom_freeze && thing->type != MT_PLAYER))
    {
        x = LerpTic(thing->old_x, thing->x);
        y = LerpTic(thing->old_y, thing->y);
        z = LerpTic(thing->old_z, thing->z);
        angle = LerpAngle(thing->old_angle, thing->angle);
    }
    if (frame_floating_powerups() && IsFloatingPowerup(thing->type))
    {
        // fractionaltic only means something while frames are uncapped.
        z = R_InterpolateFrames() && levelran && !xom_freeze ? LerpTic(thing->old_bob_z, thing->bob_z)
                                                          : thing->bob_z;
    }

    // Depth and side in the view's frame.
    const int64_t tr_x = static_cast<int64_t>(x) - viewx;
    const int64_t tr_y = static_cast<int64_t>(y) - viewy;
    const int64_t tz = FixedMul64(tr_x, viewcos) + FixedMul64(tr_y, viewsin);
    if (tz < MINZ || tz > MAXZ)
    {
        return;
    }
    int64_t tx = FixedMul64(tr_x, viewsin) - FixedMul64(tr_y, viewcos);
    if ((tx < 0 ? -tx : tx) / max_project_slope > tz)
    {
        return;
    }
    const fixed_t xscale = ClampFixed((static_cast<int64_t>(projection) << 16) / tz);

    const int sprite = thing->sprite;
    if (sprite < 0 || sprite >= numsprites)
    {
        I_Error("R_ProjectSprite: invalid sprite number %i", sprite);
    }
    const spritedef_t *sprdef = &sprites[sprite];
    const int framenum = thing->frame & 0x7FFF;
    if (FrameMissing(sprite, framenum))
    {
        return;
    }
    const spriteframe_t *sprframe = &sprdef->spriteframes[framenum];

    int slot = 0;
    if (sprframe->rotate != 0)
    {
        if (sprframe->rotate == -1)
        {
            return;
        }
        const angle_t ang = R_PointToAngleSlope(x, y);
        const angle_t a = frame_flip_levels() ? angle - ang : ang - angle;
        if (sprframe->rotate == 1)
        {
            slot = static_cast<int>((a + 0x90000000u) >> 29);
        }
        else
        {
            const angle_t v = a + 0x88000000u;
            slot = static_cast<int>((v >> 29) + ((v >> 25) & 8));
        }
    }
    const int lump = sprframe->lump[slot];
    if (lump < 0 || lump >= numspritelumps)
    {
        return;
    }
    const bool flipcorpse = frame_flip_corpses() && (thing->flags & MF_MIRRORALLOWED) && !(thing->flags & MF_SHOOTABLE)
                            && thing->mirror;
    const bool mirrored = ((sprframe->flip[slot] != 0) != (frame_flip_levels() != 0)) != flipcorpse;

    // Columns.
    tx -= mirrored ? static_cast<int64_t>(spritewidth[lump]) - spriteoffset[lump] : spriteoffset[lump];
    int64_t x1 = 0;
    int64_t x2 = 0;
    if (!SpriteColumns(tx, lump, xscale, &x1, &x2))
    {
        return;
    }

    // Above or below the view.
    const int64_t topz = static_cast<int64_t>(z) + spritetopoffset[lump];
    const fixed_t s = ClampFixed(static_cast<int64_t>(xscale) << detailshift);
    if (topz < static_cast<int64_t>(viewz) - FixedDiv((viewheight - centery) << FRACBITS, s)
        || z > static_cast<int64_t>(viewz) + FixedDiv(centery << FRACBITS, s))
    {
        return;
    }

    vissprite_t *vis = NewVisSprite();
    SetVisColumns(vis, lump, x1, x2, FixedDiv(FRACUNIT, xscale), mirrored);
    vis->x = x;
    vis->y = y;
    vis->z = z;
    vis->topz = ClampFixed(topz);
    vis->scale = s;
    vis->texturemid = ClampFixed(topz - viewz);
    vis->flags = thing->flags;
    vis->translation = nullptr;
    vis->thing = thing;
    vis->brightmap = BM_LookupSprite(thing->sprite);

    int index = (xscale / std::max(vid_resolution, 1)) >> (LIGHTSCALESHIFT - detailshift);
    index = std::clamp(index, 0, MAXLIGHTSCALE - 1);
    if ((thing->flags & MF_SHADOW) && frame_improved_fuzz() != 2)
    {
        vis->colormap[0] = vis->colormap[1] = nullptr;
    }
    else if (fixedcolormap != nullptr)
    {
        vis->colormap[0] = vis->colormap[1] = fixedcolormap;
    }
    else if (thing->frame & FF_FULLBRIGHT)
    {
        vis->colormap[0] = vis->colormap[1] = ColormapRow(0);
    }
    else
    {
        SetThingRows(vis, thing, index);
    }

    vis->translation = BloodTranslation(thing);
    vis->additive = (thing->flags & MF_TRANSLUCENT) ? (thing->frame & FF_FULLBRIGHT) : 0;
}

// ---- Things near the visited sectors ----

static mobj_t **nearby_sprites;
static int nearby_sprites_count;
static int nearby_sprites_capacity;
static mobj_t **nearby_sprites_seen;
static int nearby_sprites_seen_size;

static size_t SeenSlot(const mobj_t *thing, int size)
{
    const uintptr_t p = reinterpret_cast<uintptr_t>(thing);
    return ((p >> 4) ^ (p >> 20)) & static_cast<uintptr_t>(size - 1);
}

static bool SeenContains(const mobj_t *thing)
{
    if (nearby_sprites_seen_size == 0)
    {
        return false;
    }
    for (size_t i = SeenSlot(thing, nearby_sprites_seen_size);; i = (i + 1) & (nearby_sprites_seen_size - 1))
    {
        if (nearby_sprites_seen[i] == thing)
        {
            return true;
        }
        if (nearby_sprites_seen[i] == nullptr)
        {
            return false;
        }
    }
}

static void SeenInsert(mobj_t *thing)
{
    size_t i = SeenSlot(thing, nearby_sprites_seen_size);
    while (nearby_sprites_seen[i] != nullptr)
    {
        i = (i + 1) & (nearby_sprites_seen_size - 1);
    }
    nearby_sprites_seen[i] = thing;
}

// Keeps the set at most three quarters full.
static void SeenReserve()
{
    int size = nearby_sprites_seen_size;
    if (size == 0)
    {
        size = 128;
    }
    else if (static_cast<int64_t>(nearby_sprites_count) * 4 + 4 >= static_cast<int64_t>(size) * 3)
    {
        size *= 2;
    }
    else
    {
        return;
    }
    nearby_sprites_seen =
        static_cast<mobj_t **>(I_Realloc(nearby_sprites_seen, static_cast<size_t>(size) * sizeof(mobj_t *)));
    nearby_sprites_seen_size = size;
    std::memset(nearby_sprites_seen, 0, static_cast<size_t>(size) * sizeof(mobj_t *));
    for (int i = 0; i < nearby_sprites_count; ++i)
    {
        SeenInsert(nearby_sprites[i]);
    }
}

static void AddNearbySprite(mobj_t *thing)
{
    if (SeenContains(thing))
    {
        return;
    }
    SeenReserve();
    SeenInsert(thing);
    if (nearby_sprites_count == nearby_sprites_capacity)
    {
        const int capacity = nearby_sprites_capacity != 0 ? nearby_sprites_capacity * 2 : 128;
        nearby_sprites =
            static_cast<mobj_t **>(I_Realloc(nearby_sprites, static_cast<size_t>(capacity) * sizeof(mobj_t *)));
        nearby_sprites_capacity = capacity;
    }
    nearby_sprites[nearby_sprites_count++] = thing;
}

// Things of unvisited neighbours whose box reaches within 32 units of a
// two-sided line they share with the sector. Every shared line is tested,
// not only the first one met for each neighbour: a thing near a later line
// of the same neighbour overlaps into this sector just the same. The seen
// set keeps each thing listed once.
static void CollectNearbySprites(const sector_t *sector)
{
    for (int i = 0; i < sector->line_count; ++i)
    {
        const line_t *line = sector->lines[i];
        if (!(line->flags & ML_TWOSIDED) || line->front_sector == nullptr || line->back_sector == nullptr)
        {
            continue;
        }
        const sector_t *other = line->front_sector != sector ? line->front_sector
                                : line->back_sector != sector ? line->back_sector
                                                              : nullptr;
        if (other == nullptr || other->validcount == validcount)
        {
            continue;
        }
        const ptrdiff_t num = other - sectors;
        if (num < 0 || num >= numsectors)
        {
            continue;
        }

        const int64_t grow = 0x200000;
        const int64_t left = static_cast<int64_t>(std::min(line->v1->x, line->v2->x)) - grow;
        const int64_t right = static_cast<int64_t>(std::max(line->v1->x, line->v2->x)) + grow;
        const int64_t bottom = static_cast<int64_t>(std::min(line->v1->y, line->v2->y)) - grow;
        const int64_t top = static_cast<int64_t>(std::max(line->v1->y, line->v2->y)) + grow;
        for (mobj_t *thing = other->thing_list; thing != nullptr; thing = thing->sector_next)
        {
            const int64_t tx = thing->x;
            const int64_t ty = thing->y;
            const int64_t r = thing->radius;
            if (tx + r >= left && tx - r <= right && ty + r >= bottom && ty - r <= top)
            {
                AddNearbySprite(thing);
            }
        }
    }
}

void R_AddSprites(sector_t *sector)
{
    if (automapactive && !automap_overlay)
    {
        return;
    }
    if (sector->validcount == validcount)
    {
        return;
    }
    sector->validcount = validcount;
    SetSpriteLightsFromSector(sector);
    for (mobj_t *thing = sector->thing_list; thing != nullptr; thing = thing->sector_next)
    {
        R_ProjectSprite(thing);
    }
    CollectNearbySprites(sector);
}

void R_ProjectNearbySprites()
{
    for (int i = 0; i < nearby_sprites_count; ++i)
    {
        mobj_t *thing = nearby_sprites[i];
        const sector_t *own = thing->subsector != nullptr ? thing->subsector->sector : nullptr;
        if (own == nullptr || own->validcount == validcount)
        {
            continue;
        }
        SetSpriteLightsFromSector(own);
        R_ProjectSprite(thing);
    }
    nearby_sprites_count = 0;
}

// ---- Column cache of R_DrawMaskedColumn ----

void R_ClearSprites()
{
    num_vissprite = 0;
    nearby_sprites_count = 0;
    if (nearby_sprites_seen != nullptr)
    {
        std::memset(nearby_sprites_seen, 0, static_cast<size_t>(nearby_sprites_seen_size) * sizeof(mobj_t *));
    }
}

void R_InitMaskDraw(maskdraw_t &m, int x1, int x2)
{
    m.x1 = x1;
    m.x2 = x2;
    m.count_fuzz = false;
    m.fuzzlocal = 0;
    m.dc = {};
    m.dc.brightmap = no_brightmap;
    m.dc.fuzzpos = &fuzzpos;
    m.base = R_RecordDrawer(basecolfunc);
    if (m.base == nullptr)
    {
        m.base = detailshift != 0 ? R_DrawColumnLowAt : R_DrawColumnAt;
    }
    m.dc.draw = m.base;
    m.floorclip = nullptr;
    m.ceilingclip = nullptr;
    m.scale = 0;
    m.topscreen = 0;
    R_SpRunReset(m.run);
}

// Draws rows first .. last (clipped to ceil + 1 .. floor - 1) of a post.
static void DrawPostRows(maskdraw_t &m, int64_t first, int64_t last, int ceil, int floor, const uint8_t *source,
                         fixed_t mid)
{
    if (last >= floor)
    {
        last = floor - 1;
    }
    if (first <= ceil)
    {
        first = ceil + 1;
    }
    // The clip arrays keep rows inside the view; stay inside it whatever
    // they hold.
    first = std::max<int64_t>(first, 0);
    last = std::min<int64_t>(last, viewheight - 1);
    if (first > last)
    {
        return;
    }
    m.dc.yl = static_cast<int>(first);
    m.dc.yh = static_cast<int>(last);
    m.dc.source = source;
    m.dc.texturemid = mid;
    m.dc.draw(m.dc);
}

// The posts' unclipped rows for the current scale and top.
static void PostRows(const maskdraw_t &m, int top, int length, int64_t *first, int64_t *last)
{
    *first = (m.topscreen + static_cast<int64_t>(m.scale) * top + 0xFFFF) >> FRACBITS;
    *last = (m.topscreen + static_cast<int64_t>(m.scale) * (top + length) - 1) >> FRACBITS;
}

void R_DrawMaskedColumn(maskdraw_t &m, const uint8_t *column)
{
    m.dc.texheight = 0;
    const int x = m.dc.x;
    const int ceil = m.ceilingclip[x];
    const int floor = m.floorclip[x];
    const fixed_t base = m.dc.texturemid;

    const sprunkey_t key{column, m.scale, m.dc.iscale, base, m.topscreen, -1};
    const sprunlook_t look{x, ceil, floor, m.dc.colormap[0], m.dc.colormap[1], m.dc.brightmap, m.dc.draw == m.base};
    const sprunuse_t use = R_SpRunBegin(m.run, key, look);
    if (use == sprunuse_t::copy)
    {
        R_SpRunCopy(m.run, look, {ylookup, columnofs, flipviewwidth, viewheight, detailshift});
        return;
    }
    if (use == sprunuse_t::replay)
    {
        for (int i = 0; i < m.run.count; ++i)
        {
            const sprun_t &r = m.run.runs[i];
            DrawPostRows(m, r.first, r.last, ceil, floor, r.source, r.texturemid);
        }
    }
    else
    {
        const bool record = use == sprunuse_t::record;
        int top = -1;
        for (const uint8_t *post = column; post[0] != POST_END; post += post[1] + 4)
        {
            const int delta = post[0];
            const int length = post[1];
            top = (top < 0 || delta > top) ? delta : top + delta;
            int64_t first;
            int64_t last;
            PostRows(m, top, length, &first, &last);
            const fixed_t mid = static_cast<fixed_t>(static_cast<uint32_t>(base) - (static_cast<uint32_t>(top) << 16));
            if (record)
            {
                R_SpRunRecord(m.run, first, last, post + 3, mid);
            }
            DrawPostRows(m, first, last, ceil, floor, post + 3, mid);
        }
    }

    m.dc.texturemid = base;
    R_SpRunEnd(m.run, look);
}

// ---- Drawing a vissprite ----

[[noreturn]] static void BadTextureColumn()
{
    I_Error("R_DrawSpriteRange: bad texturecolumn");
}

// Picture column of drawn column x of a vissprite (checked by
// R_HoldVisSprite against the picture's width).
static int SpriteColumn(const vissprite_t *vis, int x)
{
    const int64_t p = static_cast<int64_t>(vis->texstart) + static_cast<int64_t>(vis->texstep) * (x - vis->x1);
    return static_cast<int>(p >> FRACBITS);
}

static std::vector<int> fuzzstarts;

int R_FuzzStartsSize()
{
    return static_cast<int>(fuzzstarts.size());
}

void R_ClearFuzzStarts()
{
    fuzzstarts.clear();
}

void R_HoldVisSprite(vissprite_t *vis)
{
    vis->fuzzstart = -1;
    // Held static while the bands draw: caching another picture could
    // otherwise reclaim this one.
    vis->patch = R_CacheSpritePatch(vis->lump, PU_STATIC);
    if (V_IsEmptyPatch(vis->patch))
    {
        // A damaged picture: no column of it is drawn or clipped.
        vis->x2 = vis->x1 - 1;
    }
    if (vis->x1 > vis->x2)
    {
        return;
    }
    // The picture column is linear in the screen column: the two ends
    // bound every column between.
    const int width = vis->patch->width;
    for (const int x : {vis->x1, vis->x2})
    {
        const int64_t p = static_cast<int64_t>(vis->texstart) + static_cast<int64_t>(vis->texstep) * (x - vis->x1);
        if (p < 0 || (p >> FRACBITS) >= width)
        {
            BadTextureColumn();
        }
    }
}

void R_ReleaseVisSprite(vissprite_t *vis)
{
    if (vis->patch != nullptr && !V_IsEmptyPatch(vis->patch))
    {
        W_CacheLumpNum(firstspritelump + vis->lump, PU_CACHE);
    }
    vis->patch = nullptr;
}

static bool DrawsShadow(const vissprite_t *vis)
{
    return frame_sprite_shadows() && vis->thing != nullptr && (vis->thing->flags & (MF_SHOOTABLE | MF_CORPSE))
           && !(vis->thing->flags & MF_SHADOW) && vis->scale > 0x3FFF && vis->colormap[0] != nullptr;
}

bool R_VisSpriteFuzzed(const vissprite_t *vis)
{
    return vis->colormap[0] == nullptr;
}

// The thing's shadow: the picture squashed to a tenth of its height and
// standing on the floor under each of its columns, darkening what is there.
static void DrawSpriteShadow(maskdraw_t &m, const vissprite_t *vis, const patch_t *patch, int x1, int x2)
{
    m.dc.draw = R_RecordDrawer(shadowcolfunc);
    const fixed_t absstep = vis->texstep < 0 ? -vis->texstep : vis->texstep;
    m.dc.iscale = FixedDiv(absstep, 6553) >> detailshift;
    m.scale = static_cast<fixed_t>((static_cast<int64_t>(vis->scale) * 6553) >> 16);
    const angle_t side = (viewangle - ANG90) >> ANGLETOFINESHIFT;
    const fixed_t cosine = finecosine[side];
    const fixed_t sine = finesine[side];
    const int64_t lowest = static_cast<int64_t>(vis->z) - 8 * FRACUNIT;
    const int64_t highest = std::min<int64_t>(static_cast<int64_t>(vis->z) + 8 * FRACUNIT,
                                              static_cast<int64_t>(viewz) - 2 * FRACUNIT);
    const fixed_t topoffset = spritetopoffset[vis->lump];

    for (int x = x1; x <= x2; ++x)
    {
        const int64_t p = static_cast<int64_t>(vis->texstart) + static_cast<int64_t>(vis->texstep) * (x - vis->x1);
        int64_t k = p - spriteoffset[vis->lump];
        if (vis->texstep < 0)
        {
            k = -k;
        }
        const fixed_t px = static_cast<fixed_t>(static_cast<uint32_t>(vis->x) + static_cast<uint32_t>(FixedMul64(cosine, k)));
        const fixed_t py = static_cast<fixed_t>(static_cast<uint32_t>(vis->y) + static_cast<uint32_t>(FixedMul64(sine, k)));
        // The floor as this frame shows it; every reader of a sector's
        // drawn heights sets them first, so they need not be stored here.
        const int64_t floorz = R_InterpolatedFloorHeight(R_PointInSubsector(px, py)->sector);
        if (floorz < lowest || floorz > highest)
        {
            continue;
        }
        m.dc.x = x;
        m.dc.texturemid = ClampFixed(topoffset
                                     + static_cast<int64_t>(FixedDiv(ClampFixed(static_cast<int64_t>(vis->texturemid) - vis->z
                                                                                + floorz - topoffset),
                                                                     6553)));
        m.topscreen = static_cast<int64_t>(centeryfrac) - FixedMul64(m.scale, m.dc.texturemid);
        R_DrawMaskedColumn(m, reinterpret_cast<const uint8_t *>(V_PatchColumn(patch, SpriteColumn(vis, x))));
    }
}

// The lit row of one column of a sprite, from the sector at that column's
// point at the sprite's depth.
static const lighttable_t *ColumnLight(const vissprite_t *vis, int x)
{
    const fixed_t s = vis->scale >> detailshift;
    if (s < 1)
    {
        return vis->colormap[0];
    }
    const fixed_t inv = FixedDiv(FRACUNIT, s);
    const fixed_t depth = FixedMul(projection, inv);
    const int64_t sidedist = FixedMul64((static_cast<int64_t>(x) << FRACBITS) - centerxfrac, inv);
    const fixed_t px = ClampFixed(static_cast<int64_t>(viewx) + FixedMul64(viewcos, depth) + FixedMul64(viewsin, sidedist));
    const fixed_t py = ClampFixed(static_cast<int64_t>(viewy) + FixedMul64(viewsin, depth) - FixedMul64(viewcos, sidedist));
    const sector_t *sector = R_PointInSubsector(px, py)->sector;
    const int light = std::clamp((sector->light_level >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0, LIGHTLEVELS - 1);
    const int index = std::min((s / std::max(vid_resolution, 1)) >> (LIGHTSCALESHIFT - detailshift), MAXLIGHTSCALE - 1);
    return R_ColLight_Apply(sector->color_bank, scalelight[light][std::max(index, 0)]);
}

// The record drawer of f, the plain one when f is none of the known drawers.
static columnfunc_t RecordDrawer(const maskdraw_t &m, drawfunc_t f)
{
    const columnfunc_t at = R_RecordDrawer(f);
    return at != nullptr ? at : m.base;
}

void R_DrawVisSprite(maskdraw_t &m, const vissprite_t *vis)
{
    const int x1 = std::max(vis->x1, m.x1);
    const int x2 = std::min(vis->x2, m.x2);
    if (x1 > x2)
    {
        return;
    }
    if (m.count_fuzz && vis->colormap[0] != nullptr)
    {
        return;
    }
    const patch_t *patch = vis->patch;
    m.dc.brightmap = vis->brightmap != nullptr ? vis->brightmap : no_brightmap;
    m.dc.colormap[0] = vis->colormap[0];
    m.dc.colormap[1] = vis->colormap[1];

    const bool translated = (vis->flags & MF_TRANSLATIONMASK) != 0;
    drawfunc_t drawer;
    if (vis->colormap[0] == nullptr)
    {
        drawer = frame_improved_fuzz() == 3 ? fuzzbwcolfunc : fuzzcolfunc;
    }
    else if ((vis->flags & MF_SHADOW) && frame_improved_fuzz() == 2)
    {
        drawer = translated ? transtlfuzzcolfunc : fuzztlcolfunc;
    }
    else if (translated || vis->translation != nullptr)
    {
        drawer = transcolfunc;
    }
    else if ((vis->flags & MF_TRANSLUCENT) && frame_translucency() != 0)
    {
        drawer = vis->additive != 0 && frame_translucency() == 1 ? tladdcolfunc : tlcolfunc;
    }
    else
    {
        drawer = basecolfunc;
    }
    if (translated)
    {
        const int t = (vis->flags & MF_TRANSLATIONMASK) >> MF_TRANSSHIFT;
        m.dc.translation = translationtables + 256 * static_cast<size_t>(t - 1);
    }
    else if (vis->translation != nullptr)
    {
        m.dc.translation = vis->translation;
    }

    if (DrawsShadow(vis))
    {
        DrawSpriteShadow(m, vis, patch, x1, x2);
        m.dc.colormap[0] = vis->colormap[0];
        m.dc.colormap[1] = vis->colormap[1];
    }

    m.dc.texturemid = vis->texturemid;
    m.scale = vis->scale;
    m.dc.draw = RecordDrawer(m, drawer);
    const bool fuzzed = R_IsFuzzDrawer(m.dc.draw);
    if (m.count_fuzz)
    {
        if (!fuzzed)
        {
            return;
        }
        m.dc.draw = R_FuzzCounter(m.dc.draw);
        m.dc.fuzzpos = &fuzzpos;
    }
    else if (fuzzed)
    {
        m.dc.fuzzpos = vis->fuzzstart >= 0 ? &m.fuzzlocal : &fuzzpos;
    }
    m.dc.iscale = (vis->texstep < 0 ? -vis->texstep : vis->texstep) >> detailshift;
    m.topscreen = static_cast<int64_t>(centeryfrac) - ((static_cast<int64_t>(vis->texturemid) * vis->scale) >> 16);

    const bool perColumnLight = frame_sprite_light() && vis->thing != nullptr && vis->colormap[0] != nullptr
                                && fixedcolormap == nullptr && !(vis->thing->frame & FF_FULLBRIGHT);
    for (int x = x1; x <= x2; ++x)
    {
        if (fuzzed)
        {
            if (m.count_fuzz)
            {
                fuzzstarts.push_back(fuzzpos);
            }
            else if (vis->fuzzstart >= 0)
            {
                m.fuzzlocal = fuzzstarts[static_cast<size_t>(vis->fuzzstart + x - vis->x1)];
            }
        }
        m.dc.x = x;
        m.dc.colormap[0] = perColumnLight ? ColumnLight(vis, x) : vis->colormap[0];
        R_DrawMaskedColumn(m, reinterpret_cast<const uint8_t *>(V_PatchColumn(patch, SpriteColumn(vis, x))));
    }
    m.dc.draw = m.base;
}

// ---- Sorting ----

// Merge sort by scale, nearest first, keeping the order of equal scales.
static void msort(vissprite_t **s, vissprite_t **t, int n)
{
    if (n >= 16)
    {
        const int n1 = n / 2;
        const int n2 = n - n1;
        vissprite_t **s1 = s;
        vissprite_t **s2 = s + n1;
        msort(s1, t, n1);
        msort(s2, t, n2);
        vissprite_t **d = t;
        int i1 = n1;
        int i2 = n2;
        while (i1 > 0 && i2 > 0)
        {
            if ((*s2)->scale > (*s1)->scale)
            {
                *d++ = *s2++;
                --i2;
            }
            else
            {
                *d++ = *s1++;
                --i1;
            }
        }
        while (i1 > 0)
        {
            *d++ = *s1++;
            --i1;
        }
        while (i2 > 0)
        {
            *d++ = *s2++;
            --i2;
        }
        std::memcpy(s, t, static_cast<size_t>(n) * sizeof(*s));
        return;
    }
    for (int i = 1; i < n; ++i)
    {
        vissprite_t *temp = s[i];
        int j = i;
        while (j > 0 && s[j - 1]->scale < temp->scale)
        {
            s[j] = s[j - 1];
            --j;
        }
        s[j] = temp;
    }
}

void R_SortVisSprites()
{
    if (num_vissprite == 0)
    {
        return;
    }
    if (num_vissprite_ptrs < num_vissprite * 2)
    {
        std::free(vissprite_ptrs);
        num_vissprite_ptrs = num_vissprite_alloc * 2;
        vissprite_ptrs = static_cast<vissprite_t **>(std::malloc(static_cast<size_t>(num_vissprite_ptrs) * sizeof(*vissprite_ptrs)));
        if (vissprite_ptrs == nullptr)
        {
            I_Error("I_Realloc: failed on reallocation of %llu bytes",
                    static_cast<unsigned long long>(num_vissprite_ptrs) * sizeof(*vissprite_ptrs));
        }
    }
    for (int i = 0; i < num_vissprite; ++i)
    {
        vissprite_ptrs[i] = &vissprites[num_vissprite - 1 - i];
    }
    msort(vissprite_ptrs, vissprite_ptrs + num_vissprite, num_vissprite);
}

// ---- Clipping a vissprite ----

// Side of the seg's line (from its first vertex toward its second) on which
// a point lies: 0 the side the wall is seen from.
static int PointOnSegSide(fixed_t x, fixed_t y, const seg_t *seg)
{
    node_t node{};
    node.x = seg->v1->x;
    node.y = seg->v1->y;
    node.dx = static_cast<fixed_t>(static_cast<uint32_t>(seg->v2->x) - static_cast<uint32_t>(seg->v1->x));
    node.dy = static_cast<fixed_t>(static_cast<uint32_t>(seg->v2->y) - static_cast<uint32_t>(seg->v1->y));
    return R_PointOnSide(x, y, &node);
}

void R_DrawSprite(maskdraw_t &m, vissprite_t *spr, const drawseg_xrange_t *list, int count)
{
    // Shared by the bands: each writes only its own columns.
    static int32_t clipbot[MAXWIDTH];
    static int32_t cliptop[MAXWIDTH];
    const int sx1 = std::max(spr->x1, m.x1);
    const int sx2 = std::min(spr->x2, m.x2);
    if (sx1 > sx2)
    {
        return;
    }
    for (int x = sx1; x <= sx2; ++x)
    {
        clipbot[x] = cliptop[x] = -2;
    }

    if (list != nullptr)
    {
        for (int i = 0; i < count; ++i)
        {
            const drawseg_xrange_t &item = list[i];
            const int dsx1 = static_cast<int>(item.x1x2 & 0xFFFF);
            const int dsx2 = static_cast<int>(item.x1x2 >> 16);
            if (dsx1 > sx2 || dsx2 < sx1)
            {
                continue;
            }
            drawseg_t *ds = item.user;
            const int r1 = std::max(ds->x1, sx1);
            const int r2 = std::min(ds->x2, sx2);
            const fixed_t hi = std::max(ds->scale1, ds->scale2);
            const fixed_t lo = std::min(ds->scale1, ds->scale2);

            if (spr->scale > hi || (spr->scale > lo && PointOnSegSide(spr->x, spr->y, ds->curline) == 0))
            {
                if (ds->maskedtexturecol != nullptr && !m.count_fuzz)
                {
                    R_RenderMaskedSegRange(m, ds, r1, r2);
                }
                continue;
            }

            int silhouette = ds->silhouette;
            if (spr->z >= ds->bsilheight)
            {
                silhouette &= ~SIL_BOTTOM;
            }
            if (spr->topz <= ds->tsilheight)
            {
                silhouette &= ~SIL_TOP;
            }
            if ((silhouette & SIL_BOTTOM) && ds->sprbottomclip != nullptr)
            {
                for (int x = r1; x <= r2; ++x)
                {
                    if (clipbot[x] == -2)
                    {
                        clipbot[x] = ds->sprbottomclip[x];
                    }
                }
            }
            if ((silhouette & SIL_TOP) && ds->sprtopclip != nullptr)
            {
                for (int x = r1; x <= r2; ++x)
                {
                    if (cliptop[x] == -2)
                    {
                        cliptop[x] = ds->sprtopclip[x];
                    }
                }
            }
        }
    }

    for (int x = sx1; x <= sx2; ++x)
    {
        if (clipbot[x] == -2)
        {
            clipbot[x] = viewheight;
        }
        if (cliptop[x] == -2)
        {
            cliptop[x] = -1;
        }
    }
    m.floorclip = clipbot;
    m.ceilingclip = cliptop;
    R_DrawVisSprite(m, spr);
}

// ---- Weapon sprites ----

// Projects one weapon sprite into vis; false when it shows nothing.
static bool ProjectWeaponSprite(const player_t *player, const pspdef_t *psp, vissprite_t &vis)
{
    const state_t *state = psp->state;
    const int sprite = state->sprite;
    if (sprite < 0 || sprite >= numsprites)
    {
        I_Error("R_ProjectSprite: invalid sprite number %i ", sprite);
    }
    const spritedef_t *sprdef = &sprites[sprite];
    if (FrameMissing(sprite, state->frame & 0x7FFF))
    {
        return false;
    }
    const spriteframe_t *sprframe = &sprdef->spriteframes[state->frame & 0x7FFF];
    const int lump = sprframe->lump[0];
    if (lump < 0 || lump >= numspritelumps)
    {
        return false;
    }

    fixed_t sx = psp->draw_x;
    fixed_t sy = psp->draw_y;
    if (R_InterpolateFrames() && realleveltime > oldleveltime)
    {
        sx = LerpTic(psp->prev_draw_x, psp->draw_x);
        sy = LerpTic(psp->prev_draw_y, psp->draw_y);
    }

    const bool mirrored = (sprframe->flip[0] != 0) != (frame_flip_levels() != 0);
    const int64_t fromcentre = static_cast<int64_t>(sx) - (160 << FRACBITS);
    const int64_t tx = mirrored ? -fromcentre + spriteoffset[lump] - spritewidth[lump] : fromcentre - spriteoffset[lump];
    int64_t x1 = 0;
    int64_t x2 = 0;
    if (!SpriteColumns(tx, lump, pspritescale, &x1, &x2))
    {
        return false;
    }

    vis = {};
    vis.flags = 0;
    vis.translation = nullptr;
    vis.thing = nullptr;
    // Looking up or down moves the horizon, not the weapon.
    const int64_t lookshift = FixedMul64(static_cast<int64_t>(centery - viewheight / 2) << FRACBITS, pspriteiscale) >> detailshift;
    vis.texturemid = ClampFixed((100 << FRACBITS) + FRACUNIT / (vid_resolution + 1)
                                - (static_cast<int64_t>(sy) - spritetopoffset[lump]) + lookshift);
    SetVisColumns(&vis, lump, x1, x2, pspriteiscale, mirrored);
    vis.scale = pspritescale << detailshift;

    const int invisibility = player->powers[power_invisibility];
    if (invisibility > 128 || (invisibility & 8))
    {
        if (frame_improved_fuzz() != 2)
        {
            vis.colormap[0] = vis.colormap[1] = nullptr;
        }
        else
        {
            vis.flags = MF_SHADOW;
            vis.colormap[0] = vis.colormap[1] = fixedcolormap != nullptr ? fixedcolormap : LitRow(MAXLIGHTSCALE - 1);
        }
    }
    else if (fixedcolormap != nullptr)
    {
        vis.colormap[0] = vis.colormap[1] = fixedcolormap;
    }
    else if (state->frame & FF_FULLBRIGHT)
    {
        vis.colormap[0] = vis.colormap[1] = ColormapRow(0);
    }
    else
    {
        vis.colormap[0] = LitRow(MAXLIGHTSCALE - 1);
        vis.colormap[1] = ColormapRow(0);
    }
    vis.brightmap = BM_LookupState(static_cast<int>(state - states));

    return true;
}

// The weapon sprites of this frame, projected and held while drawn.
struct weaponjob_t
{
    vissprite_t vis[NUMPSPRITES];
    int count;
    int bands;
};
static weaponjob_t weaponjob;

int R_ProjectWeaponSprites()
{
    weaponjob_t &job = weaponjob;
    job.count = 0;
    job.bands = 0;
    const player_t *player = viewplayer;
    if (player == nullptr || player->mobj == nullptr || player->mobj->subsector == nullptr)
    {
        return 0;
    }
    SetSpriteLightsFromSector(player->mobj->subsector->sector);
    bool fuzzed = false;
    for (int i = 0; i < NUMPSPRITES; ++i)
    {
        const pspdef_t *psp = &player->weapon_sprites[i];
        if (psp->state != nullptr && ProjectWeaponSprite(player, psp, job.vis[job.count]))
        {
            R_HoldVisSprite(&job.vis[job.count]);
            fuzzed = fuzzed || R_VisSpriteFuzzed(&job.vis[job.count]);
            ++job.count;
        }
    }
    if (job.count == 0)
    {
        return 0;
    }
    // A fuzzed weapon is drawn on one thread: its fuzz table position runs
    // through its columns in order.
    job.bands = fuzzed ? 1 : R_BandCount();
    return job.bands;
}

void R_DrawWeaponBand(int part, int bands)
{
    const weaponjob_t &job = weaponjob;
    maskdraw_t m;
    R_InitMaskDraw(m, R_BandStart(part, bands), R_BandStart(part + 1, bands) - 1);
    m.floorclip = screenheightarray;
    m.ceilingclip = negonearray;
    for (int i = 0; i < job.count; ++i)
    {
        R_DrawVisSprite(m, &job.vis[i]);
    }
}

static void DrawWeaponPart(int part, int, void *)
{
    R_DrawWeaponBand(part, weaponjob.bands);
}

void R_FinishWeaponSprites(bool drawn)
{
    weaponjob_t &job = weaponjob;
    if (!drawn && job.count > 0)
    {
        M_RunParts(job.bands, DrawWeaponPart, nullptr);
    }
    for (int i = 0; i < job.count; ++i)
    {
        R_ReleaseVisSprite(&job.vis[i]);
    }
    job.count = 0;
    job.bands = 0;
}

void R_DrawWeaponSprites()
{
    R_ProjectWeaponSprites();
    R_FinishWeaponSprites(false);
}

void R_ShutdownSprites()
{
    std::free(vissprites);
    vissprites = nullptr;
    num_vissprite = num_vissprite_alloc = 0;
    std::free(vissprite_ptrs);
    vissprite_ptrs = nullptr;
    num_vissprite_ptrs = 0;
    std::free(nearby_sprites);
    nearby_sprites = nullptr;
    nearby_sprites_count = nearby_sprites_capacity = 0;
    std::free(nearby_sprites_seen);
    nearby_sprites_seen = nullptr;
    nearby_sprites_seen_size = 0;
}
