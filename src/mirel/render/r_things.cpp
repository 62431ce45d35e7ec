// Sprite projection, weapon sprites and the masked phase of the Mirel view.
// Depends on: the map objects and players (actors), the state table (state
// numbers pick brightmaps), the sprite frame tables and pictures (r_data),
// light tables and coloured light, brightmaps, wall ranges (r_segs), the BSP
// walk (side test, current sectors), view geometry, the drawers, the bands of
// the view (r_plane), the thread pool and the run cache of masked columns
// (r_sprun), the options as the frame being drawn sees them (r_drawopts).

#include "r_things.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <unordered_set>
#include <vector>

#include "d_loop.h"
#include "d_player.h"
#include "d_settings.h"
#include "d_view.h"
#include "g_game.h"
#include "i_system.h"
#include "m_workers.h"
#include "info.h"
#include "mk_widgets.h"
#include "p_mobj.h"
#include "p_tick.h"
#include "r_bmaps.h"
#include "r_bsp.h"
#include "r_data.h"
#include "r_drawopts.h"
#include "r_geom.h"
#include "r_light.h"
#include "r_plane.h"
#include "r_segs.h"
#include "r_sprun.h"
#include "v_video.h"

// Things become screen records, and the records become columns of pixels. R_AddSprites, and
// R_AddNearbySprites for neighbouring sectors, fill vissprites through R_ProjectSprite using the
// light SetSpriteLight left behind. R_PrepareMasked then sorts pointers to those records, sorts
// the drawsegs into lists by screen half and holds the pictures. After that R_DrawMaskedBand can
// run for several column ranges at once, drawing far sprites first, each after the masked walls
// behind it, and the weapon last. R_FinishMasked releases the pictures. R_DrawPlayerSprites is a
// separate path that projects, draws and releases the weapon sprites on their own.
static std::vector<vissprite_t> vissprites;
// Entries of vissprites in use this frame. The vector is usually longer, and what lies past this
// count is left over from earlier frames.
int32_t num_vissprite;

// The light row and colour bank that R_ProjectSprite and ProjectPlayerSprites read. SetSpriteLight
// must have run for the right sector first, or a thing is lit like the sector handled before it.
static lighttable_t **spritelights;
static int spritecolorbank;

// Things near the reached sectors, each once per frame.
static std::vector<mobj_t *> nearby_sprites;
// Membership test for nearby_sprites. The vector keeps the order in which things were found, which
// a hash set alone would lose, and that order decides which of two sprites of equal scale is drawn
// on top.
static std::unordered_set<const mobj_t *> nearby_sprites_seen;
// One mark per sector. A sector counts as marked when its entry equals nearby_adj_mark_id, so a
// new id clears the whole array at no cost.
static std::vector<int32_t> nearby_adj_marks;
static int32_t nearby_adj_mark_id;

// What the column being drawn is clipped to, its vertical mapping and
// drawer: the thread's own, as the bands of the masked phase are drawn at
// once.
static constinit thread_local int32_t *mfloorclip;
static constinit thread_local int32_t *mceilingclip;
// Screen rows per picture row, in fixed point. It is 64 bits wide, like sprtopscreen, because
// products with it exceed 32 bits for a sprite close to the viewer.
static constinit thread_local int64_t spryscale;
static constinit thread_local int64_t sprtopscreen;
static constinit thread_local drawfunc_t spritefunc;

// Added to weapon sprites when the view fills the screen, by class and
// weapon.
static constexpr fixed_t PSpriteSY[5][4] = {
    {0, -12 * FRACUNIT, -10 * FRACUNIT, 10 * FRACUNIT},
    {-8 * FRACUNIT, 10 * FRACUNIT, 10 * FRACUNIT, 0},
    {9 * FRACUNIT, 20 * FRACUNIT, 20 * FRACUNIT, 20 * FRACUNIT},
    {10 * FRACUNIT, 10 * FRACUNIT, 10 * FRACUNIT, 10 * FRACUNIT},
    {0, 0, 0, 0},
};


// Empties the frame's lists but keeps their memory, so a later frame normally allocates nothing.
void R_ClearSprites()
{
    num_vissprite = 0;
    nearby_sprites.clear();
    nearby_sprites_seen.clear();
}

// Swapping with an empty vector gives the memory back, where clear() would only set the size to
// zero. nearby_adj_mark_id may keep its value, since a regrown mark array starts at 0 and the id
// in use is not 0.
void R_ShutdownThings()
{
    std::vector<vissprite_t>().swap(vissprites);
    std::vector<mobj_t *>().swap(nearby_sprites);
    nearby_sprites_seen.clear();
    std::vector<int32_t>().swap(nearby_adj_marks);
    num_vissprite = 0;
}

// Gates the interpolation of both things and weapon sprites. When the level time has not moved
// past oldleveltime, they are drawn at their current positions instead of between the old and new
// ones.
static bool ClockRuns()
{
    return realleveltime > oldleveltime;
}

// Goes from o to n by fractionaltic, where 65536 would be the full way. With o = 0, n = 10 units
// and fractionaltic = 16384 the result is 2.5 units. The product needs 64 bits, the difference
// itself is taken in 32.
static fixed_t Lerp(fixed_t o, fixed_t n)
{
    return o + static_cast<fixed_t>((static_cast<int64_t>(n - o) * fractionaltic) >> FRACBITS);
}

// Angles wrap, so a large numeric difference may be a small turn through zero. From 0x10000000 to
// 0xF0000000 the difference is 0xE0000000, past the limit of 0xC0000000, so the turn goes down by
// 0x20000000 instead, and half way through it the angle is 0.
static angle_t LerpAngle(angle_t o, angle_t n)
{
    if (n == o)
    {
        return n;
    }
    const double f = fractionaltic / 65536.0;
    if (n > o)
    {
        return n - o < 0xC0000000u ? o + static_cast<angle_t>(static_cast<int64_t>((n - o) * f))
                                   : o - static_cast<angle_t>(static_cast<int64_t>((o - n) * f));
    }
    return o - n < 0xC0000000u ? o - static_cast<angle_t>(static_cast<int64_t>((o - n) * f))
                               : o + static_cast<angle_t>(static_cast<int64_t>((n - o) * f));
}

// Turns a sector's light level into a row of scalelight. The clamp is needed because extralight
// can push a bright sector past the last row.
static void SetSpriteLight(const sector_t *sector)
{
    const int light =
        std::clamp((sector->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0, LIGHTLEVELS - 1);
    spritelights = scalelight[light];
    spritecolorbank = sector->colbank;
}

// Hands out the next record, doubling the storage when it is full, starting at 128. Growing moves
// the records, so a returned pointer is good only until the next call. That is why pointers are
// collected in R_PrepareMasked, after projection. A reused record holds old data, so the caller
// must reset it.
static vissprite_t *NewVisSprite()
{
    if (num_vissprite >= static_cast<int32_t>(vissprites.size()))
    {
        vissprites.resize(vissprites.empty() ? 128 : vissprites.size() * 2, vissprite_t{});
    }
    return &vissprites[static_cast<size_t>(num_vissprite++)];
}

// The frame to draw; null for a frame the data lacks. A sprite number
// outside the table is a fault of the program and fatal.
static const spriteframe_t *CheckedFrame(int sprite, int frame, bool weapon)
{
    if (sprite < 0 || sprite >= numsprites)
    {
        I_Error(weapon ? "R_ProjectSprite: invalid sprite number %i " : "R_ProjectSprite: invalid sprite number %i",
                sprite);
    }
    const spritedef_t *sprdef = &sprites[sprite];
    const int number = frame & FF_FRAMEMASK;
    if (number >= sprdef->numframes)
    {
        // Third-party data may lack a sprite or some of its frames: the
        // thing is not drawn, and the sprite is named in one warning.
        static std::vector<bool> warned;
        // Sized on each call because numsprites is not a compile-time constant. Flags already set
        // survive the resize, so a sprite is named once per run and not once per frame.
        warned.resize(static_cast<size_t>(numsprites));
        if (!warned[static_cast<size_t>(sprite)])
        {
            warned[static_cast<size_t>(sprite)] = true;
            fprintf(stderr, "Warning: the game data has no frame %c of sprite %.4s; it is not drawn.\n",
                    number < 26 ? 'A' + number : '?', sprnames[sprite]);
        }
        return nullptr;
    }
    return &sprdef->spriteframes[number];
}

// The row of a state in the state table; 0 for none or a state record
// that is not in the table.
static int StateNumber(const state_t *state)
{
    // The addresses are compared as integers because the pointer may lie outside the table, and
    // ordering unrelated pointers is not defined in C++. A pointer to the third record gives 2.
    const auto at = reinterpret_cast<uintptr_t>(state);
    const auto first = reinterpret_cast<uintptr_t>(&states[0]);
    if (state == nullptr || at < first || at >= first + sizeof(states))
    {
        return 0;
    }
    return static_cast<int>((at - first) / sizeof(state_t));
}

// Turns one thing into a vissprite, or returns early if it is too near, too far, off to the side,
// outside the view's rows or has no usable picture. The light must have been set with
// SetSpriteLight. The record is taken only after the last rejection, so no half-filled entry is
// ever counted.
void R_ProjectSprite(mobj_t *thing)
{
    fixed_t x = thing->x;
    fixed_t y = thing->y;
    fixed_t z = thing->z;
    angle_t angle = thing->angle;
    // A thing is blended between tics only if its interp is 1 and the level clock moves. Under
    // xom_freeze just the three player types are still blended, and everything else stays at its
    // current position.
    if (frame_uncapped_fps() && thing->interp == 1 && ClockRuns() &&
        !(xom_freeze && thing->type != MT_PLAYER_FIGHTER && thing->type != MT_PLAYER_CLERIC &&
          thing->type != MT_PLAYER_MAGE))
    {
        x = Lerp(thing->old_x, thing->x);
        y = Lerp(thing->old_y, thing->y);
        z = Lerp(thing->old_z, thing->z);
        angle = LerpAngle(thing->old_angle, thing->angle);
    }

    // The subtraction is done unsigned so that it wraps instead of overflowing a signed value. The
    // result is widened afterwards for the products with the view's sine and cosine.
    const int64_t tr_x = static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(viewx));
    const int64_t tr_y = static_cast<int32_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(viewy));
    // Depth along the view direction. The lower limit of 4 units also keeps the division that
    // gives xscale away from zero and negative depths.
    const int64_t tz = ((tr_x * viewcos) >> FRACBITS) + ((tr_y * viewsin) >> FRACBITS);
    if (tz < 4 * FRACUNIT || tz > 8192LL * FRACUNIT)
    {
        return;
    }
    // Sideways distance, positive to the right of the view direction. A thing is dropped when this
    // exceeds its depth times max_project_slope, as it then lies far outside the view.
    const int64_t tx = ((tr_x * viewsin) >> FRACBITS) - ((tr_y * viewcos) >> FRACBITS);
    if (tz < std::llabs(tx) / max_project_slope)
    {
        return;
    }
    const int64_t xscale = (static_cast<int64_t>(projection) << FRACBITS) / tz;

    const spriteframe_t *sprframe = CheckedFrame(thing->sprite, thing->frame, false);
    if (sprframe == nullptr)
    {
        return;
    }
    int lump;
    bool flip;
    if (sprframe->rotate)
    {
        const angle_t ang = R_PointToAngleSlope(x, y);
        // The rotation is the angle between the thing's facing and the line of sight, in eighths
        // of a turn. 0x90000000 is half a turn plus half an eighth, which centres each picture on
        // its direction. For a thing facing the viewer d is 0x80000000, the sum wraps to
        // 0x10000000 and the shift gives picture 0. In a flipped level the difference is negated,
        // since left and right trade places.
        const angle_t d = frame_flip_levels() ? angle - ang : ang - angle;
        const unsigned rot = (d + 0x90000000u) >> 29;
        lump = sprframe->lump[rot];
        flip = sprframe->flip[rot] != 0;
    }
    else
    {
        lump = sprframe->lump[0];
        flip = sprframe->flip[0] != 0;
    }
    if (lump < 0 || lump >= numspritelumps || spritewidth[lump] <= 0)
    {
        return;  // a picture that could not be read at start-up
    }

    // Two reasons to mirror cancel out: a picture stored flipped is drawn unflipped in a flipped
    // level. Corpses with their own mirror flag turn the result round once more.
    bool mirrored = (frame_flip_levels() != 0) != flip;
    if (frame_flip_corpses() && (thing->flags & MF_MIRRORABLE) && !(thing->flags & MF_SHOOTABLE) && thing->mirror)
    {
        mirrored = !mirrored;
    }
    // The distance from the left edge to the thing's origin. Mirroring moves the origin to the
    // other side, so a picture 40 wide with offset 15 uses 25.
    const int64_t offset = mirrored ? spritewidth[lump] - spriteoffset[lump] : spriteoffset[lump];

    // First column, still unclipped and in 64 bits. x2 below is the column before the right edge,
    // so two pictures that meet do not share a column. Both unclipped values are needed later to
    // find how many columns were cut off on the left.
    const int64_t x1 = (centerxfrac + (((tx - offset) * xscale) >> FRACBITS)) >> FRACBITS;
    if (x1 > viewwidth)
    {
        return;
    }
    const int64_t x2 = ((centerxfrac + (((tx + spritewidth[lump] - offset) * xscale) >> FRACBITS)) >> FRACBITS) - 1;
    if (x2 < 0)
    {
        return;
    }

    const int64_t top = static_cast<int64_t>(z) + spritetopoffset[lump];
    const fixed_t s = static_cast<fixed_t>(xscale << detailshift);
    // Centre row and rows below it divided by the scale give the world height seen above and below
    // the eye at this depth. With centery 100 and a scale of 1.0 that is 100 units, so a thing
    // whose foot is more than 100 units above viewz is dropped.
    const fixed_t above = FixedDiv(IntToFixed(centery), s);
    const fixed_t below = FixedDiv(IntToFixed(viewheight - centery), s);
    if (top < static_cast<int64_t>(viewz) - below || z > static_cast<int64_t>(viewz) + above)
    {
        return;
    }

    vissprite_t *vis = NewVisSprite();
    *vis = vissprite_t{};
    vis->mo = thing;
    vis->mobjflags = thing->flags;
    vis->psprite = 0;
    vis->scale = s;
    vis->gx = x;
    vis->gy = y;
    vis->gz = z;
    vis->gzt = static_cast<fixed_t>(top);
    if (thing->flags & MF_TRANSLATION)
    {
        // The class picks the set of colour translations in DrawVisSprite. Things without a player
        // carry it in special1, which may hold something else, so values outside 0 to 2 fall back
        // to 0.
        int pclass = thing->player != nullptr ? thing->player->player_class : static_cast<int>(thing->special1);
        vis->pclass = pclass > 2 || pclass < 0 ? 0 : pclass;
    }
    vis->floorclip = thing->floor_clip;
    // Taking off floor_clip moves the picture down by that much. DrawVisSprite then cuts the
    // sunken part at its base row, so the thing appears to stand in the floor instead of below it.
    vis->texturemid = static_cast<fixed_t>(top - viewz - thing->floor_clip);
    vis->x1 = static_cast<int32_t>(std::max<int64_t>(x1, 0));
    vis->x2 = static_cast<int32_t>(std::min<int64_t>(x2, viewwidth - 1));
    // Picture columns per screen column. It comes from xscale and not from s, because s also
    // carries the detail shift, which concerns only the vertical scale.
    const fixed_t iscale = FixedDiv(FRACUNIT, static_cast<fixed_t>(xscale));
    if (mirrored)
    {
        // A mirrored picture is read from its last column backwards. One less than the width in
        // fixed point is the highest position that still falls into that column, and starting at
        // the width itself would be one column too far.
        vis->startfrac = spritewidth[lump] - 1;
        vis->xiscale = -iscale;
    }
    else
    {
        vis->startfrac = 0;
        vis->xiscale = iscale;
    }
    // Steps over the columns cut off at the left edge. With x1 = -3 the sprite starts at column 0
    // and three steps into the picture.
    if (vis->x1 > x1)
    {
        vis->startfrac += static_cast<fixed_t>(vis->xiscale * (vis->x1 - x1));
    }
    vis->patch = lump;

    const int r = std::max(vid_resolution, 1);
    // Nearer things are lit brighter. Dividing by the resolution factor keeps the brightness of a
    // thing the same at each resolution, since xscale grows with it, and the cap holds the index
    // inside the light row.
    const int index = static_cast<int>(
        std::min<int64_t>((xscale / r) >> (LIGHTSCALESHIFT - detailshift), MAXLIGHTSCALE - 1));
    // Each sprite has two colormaps, and the brightmap chosen below goes with them. A fixed
    // colormap overrides the rest, and levels without full bright give both the sector's light.
    // Otherwise the second is the unshaded one, and a full bright frame uses it for both.
    if (fixedcolormap != nullptr)
    {
        vis->colormap[0] = vis->colormap[1] = fixedcolormap;
    }
    else if (!LevelUseFullBright)
    {
        vis->colormap[0] = vis->colormap[1] = R_ColLight_Apply(spritecolorbank, spritelights[index]);
    }
    else if (thing->frame & FF_FULLBRIGHT)
    {
        vis->colormap[0] = vis->colormap[1] = colormaps;
    }
    else if (frame_brightmaps() &&
             (thing->type == 180 || thing->type == 188 || thing->type == 202 || thing->type == 205))
    {
        vis->colormap[0] =
            R_ColLight_Apply(spritecolorbank, spritelights[std::min(index + 18, MAXLIGHTSCALE - 1)]);
        vis->colormap[1] = colormaps;
    }
    else
    {
        vis->colormap[0] = R_ColLight_Apply(spritecolorbank, spritelights[index]);
        vis->colormap[1] = colormaps;
    }
    vis->brightmap = R_BrightmapForThingState(StateNumber(thing->state), frame_brightmaps() != 0);
    if (thing->flags & MF_GLOWSPRITE)
    {
        // Only set for glowing sprites, where DrawVisSprite uses it to choose between its two glow
        // drawers. For others it stays at the zero of the cleared record.
        vis->brightframe = thing->frame & FF_FULLBRIGHT;
    }
}

static void AddNearby(mobj_t *thing)
{
    if (nearby_sprites_seen.insert(thing).second)
    {
        nearby_sprites.push_back(thing);
    }
}

// Projects the things of a sector the walk has reached, then collects things of neighbours that
// reach over the shared lines. Nothing here remembers that a sector was done, so a second call in
// the same frame would project its things twice.
void R_AddSprites(sector_t *sector)
{
    SetSpriteLight(sector);
    for (mobj_t *thing = sector->thinglist; thing != nullptr; thing = thing->sector_next)
    {
        if (!(thing->flags2 & MF2_DONTDRAW))
        {
            R_ProjectSprite(thing);
        }
    }

    // Grows the marks when a level has more sectors than any before it. The new entries are 0,
    // which is not used as an id.
    if (static_cast<int32_t>(nearby_adj_marks.size()) < numsectors)
    {
        nearby_adj_marks.resize(static_cast<size_t>(numsectors), 0);
    }
    if (++nearby_adj_mark_id == 0)
    {
        std::fill(nearby_adj_marks.begin(), nearby_adj_marks.end(), 0);
        nearby_adj_mark_id = 1;
    }
    for (int32_t i = 0; i < sector->linecount; ++i)
    {
        const line_t *line = sector->lines[i];
        if (!(line->flags & ML_TWOSIDED) || line->frontsector == nullptr || line->backsector == nullptr)
        {
            continue;
        }
        sector_t *other = line->frontsector == sector ? line->backsector : line->frontsector;
        // A neighbour whose validcount is current has already been reached by the walk, so its
        // things need no collecting here. One reached later is caught by the same test in
        // R_AddNearbySprites.
        if (other == sector || other->validcount == validcount)
        {
            continue;
        }
        const ptrdiff_t index = other - sectors;
        if (index < 0 || index >= numsectors || nearby_adj_marks[static_cast<size_t>(index)] == nearby_adj_mark_id)
        {
            continue;
        }
        nearby_adj_marks[static_cast<size_t>(index)] = nearby_adj_mark_id;
        const fixed_t margin = 32 * FRACUNIT;
        // The line's bounding box, widened by 32 units on each side, in 64 bits so that
        // coordinates near the limit do not wrap. For a line from x = 0 to 64, a thing at x = -50
        // with radius 20 reaches to -30, which is past -32, so in x it counts as near.
        const int64_t left = std::min(line->vertex1->x, line->vertex2->x) - static_cast<int64_t>(margin);
        const int64_t right = std::max(line->vertex1->x, line->vertex2->x) + static_cast<int64_t>(margin);
        const int64_t bottom = std::min(line->vertex1->y, line->vertex2->y) - static_cast<int64_t>(margin);
        const int64_t top = std::max(line->vertex1->y, line->vertex2->y) + static_cast<int64_t>(margin);
        for (mobj_t *thing = other->thinglist; thing != nullptr; thing = thing->sector_next)
        {
            if (static_cast<int64_t>(thing->x) + thing->radius >= left &&
                static_cast<int64_t>(thing->x) - thing->radius <= right &&
                static_cast<int64_t>(thing->y) + thing->radius >= bottom &&
                static_cast<int64_t>(thing->y) - thing->radius <= top)
            {
                AddNearby(thing);
            }
        }
    }
}

// Must run after the walk, because only then does validcount tell which sectors were reached.
// Things of reached sectors are skipped, as they would otherwise appear twice.
void R_AddNearbySprites()
{
    for (mobj_t *thing : nearby_sprites)
    {
        if (thing->subsector == nullptr)
        {
            continue;
        }
        sector_t *sector = thing->subsector->sector;
        if (sector == nullptr || sector->validcount == validcount)
        {
            continue;
        }
        // Collected things come from different sectors in mixed order, so the light is set anew
        // for each one.
        SetSpriteLight(sector);
        if (!(thing->flags2 & MF2_DONTDRAW))
        {
            R_ProjectSprite(thing);
        }
    }
    nearby_sprites.clear();
    nearby_sprites_seen.clear();
}

// ---- Drawing ----

// The run cache of the band this thread draws (r_sprun.h): reset at the
// start of every band, so that a copy reads only columns the band drew.
static constinit thread_local sprun_cache_t sprun;

static void StartMaskedBand()
{
    R_SpRunReset(sprun);
}

// Closes what StartMaskedBand opened. It has to run on the same thread, after the band's last
// column, because the cache belongs to the thread.
static void EndMaskedBand()
{
    R_SpRunFlush(sprun);
}

// Draws rows first .. last of a post, clipped to the column's clips and
// baseclip (-1 none).
static void DrawPostRows(int64_t first, int64_t last, int fc, int cc, int baseclip, const uint8_t *source, fixed_t mid)
{
    // The column clips name the first covered row, so they are exclusive, while baseclip is the
    // last row that may be drawn. A post on rows 15 to 120 with fc = 100 and cc = 20 is drawn on
    // rows 21 to 99, and a baseclip of 90 ends it at 90.
    last = std::min<int64_t>(last, fc - 1);
    if (baseclip != -1)
    {
        last = std::min<int64_t>(last, baseclip);
    }
    first = std::max<int64_t>(first, cc + 1);
    if (first <= last)
    {
        dc_yl = static_cast<int>(first);
        dc_yh = static_cast<int>(last);
        dc_source = source;
        dc_texturemid = mid;
        spritefunc();
    }
}

// Draws the posts of one picture column at dc_x through spritefunc;
// baseclip -1 = none. A magnified column repeated in the next screen
// column with the same clips and light is copied from it instead.
static void DrawMaskedColumn(const uint8_t *column, int baseclip)
{
    const int fc = mfloorclip[dc_x];
    const int cc = mceilingclip[dc_x];
    const fixed_t base = dc_texturemid;
    dc_texheight = 0;

    // The key holds what fixes the rows and texture positions of a column, and the look holds its
    // place, clips, light and drawer. The cache answers with copying the pixels, replaying known
    // runs, or walking the posts with or without recording them.
    const sprunkey_t key{column, spryscale, dc_iscale, base, sprtopscreen, baseclip};
    const sprunlook_t look{dc_x, cc, fc, dc_colormap[0], dc_colormap[1], dc_brightmap, spritefunc == basecolfunc};
    const sprunuse_t use = R_SpRunBegin(sprun, key, look);
    if (use == sprunuse_t::copy)
    {
        R_SpRunCopy(sprun, look, {ylookup, columnofs, flipviewwidth, viewheight, detailshift});
        return;
    }
    if (use == sprunuse_t::replay)
    {
        // Runs are recorded before clipping, so a replay can apply the clips of this column, which
        // may differ from those of the column that was recorded.
        for (int i = 0; i < sprun.count; ++i)
        {
            const sprun_t &r = sprun.runs[i];
            DrawPostRows(r.first, r.last, fc, cc, baseclip, r.source, r.texturemid);
        }
    }
    else
    {
        const bool record = use == sprunuse_t::record;
        // A post starts with its top row and its length, and its pixels begin at the fourth byte.
        // One more byte follows them, which makes the step length plus 4. A top of 0xFF ends the
        // column.
        int t = column[0];
        while (column[0] != 0xFF)
        {
            const int n = column[1];
            const int64_t top = sprtopscreen + spryscale * t;
            // The first row is rounded up and the last row ends just before the bottom edge, so
            // posts that meet never draw the same row. A post from 10.5 to 13.5 covers rows 11 to
            // 13, and one starting at 13.5 begins on row 14.
            const int64_t last = (top + spryscale * n - 1) >> FRACBITS;
            const int64_t first = (top + FRACUNIT - 1) >> FRACBITS;
            // The drawer reads from the post's first pixel, so the texture position is moved up by
            // the rows above the post.
            const fixed_t mid = base - static_cast<fixed_t>(static_cast<uint32_t>(t) << FRACBITS);
            if (record)
            {
                R_SpRunRecord(sprun, first, last, column + 3, mid);
            }
            DrawPostRows(first, last, fc, cc, baseclip, column + 3, mid);
            column += n + 4;
            const int d = column[0];
            // One byte cannot hold a top beyond 254, so in tall pictures a top that does not rise
            // is relative to the one before. After a post at 200, a stored 60 means 260.
            t = d > t ? d : t + d;
        }
    }
    // DrawPostRows left the value of the last post here. Callers set dc_texturemid once for many
    // columns and the next call reads it as its base, so without this the following columns would
    // shift.
    dc_texturemid = base;
    R_SpRunEnd(sprun, look);
}

// The sector of a point, for shadows and per-column sprite light.
static sector_t *SectorAt(fixed_t x, fixed_t y)
{
    if (numsubsectors <= 0)
    {
        return nullptr;
    }
    return R_PointInSubsector(x, y)->sector;
}

static int patch_width(const patch_t *patch)
{
    return patch->width;
}

// The columns of one sprite: what R_DrawVisSprite's last step reads.
struct spritecolumns_t
{
    const vissprite_t *vis;
    const uint8_t *bytes;
    const patch_t *patch;
    int baseclip;
    int width;
    bool column_light;
};

// Columns x1 .. x2 of a sprite with the drawer inputs in force.
static void DrawSpriteColumns(const spritecolumns_t &job, int x1, int x2)
{
    const vissprite_t *const vis = job.vis;
    // Counted from the sprite's own first column and not from the band's, so that bands meet
    // without a seam. With a step of 0.5, a band starting ten columns in begins at picture column
    // 5.
    int64_t frac = static_cast<int64_t>(vis->startfrac) + static_cast<int64_t>(vis->xiscale) * (x1 - vis->x1);
    for (dc_x = x1; dc_x <= x2; ++dc_x, frac += vis->xiscale)
    {
        const int64_t col = frac >> FRACBITS;
        if (frac < 0 || col >= job.width)
        {
            I_Error("R_DrawSpriteRange: bad texturecolumn");
        }
        if (job.column_light)
        {
            // Undoes the projection to find the map point behind this column at the sprite's
            // depth. At a scale of 1.0 the depth equals projection, and the sideways offset is the
            // column's distance from the centre. Scales below 5 take the largest value instead of
            // a quotient, which also avoids dividing by zero.
            const fixed_t v = vis->scale >> detailshift;
            const fixed_t w = v < 5 ? INT32_MAX : FixedDiv(FRACUNIT, v);
            const int64_t depth = (static_cast<int64_t>(w) * projection) >> FRACBITS;
            const int64_t sideoff = (static_cast<int64_t>(w) * (IntToFixed(dc_x) - static_cast<int64_t>(centerxfrac))) >>
                                    FRACBITS;
            const fixed_t px = static_cast<fixed_t>(viewx + ((viewcos * depth) >> FRACBITS) + ((viewsin * sideoff) >> FRACBITS));
            const fixed_t py = static_cast<fixed_t>(viewy + ((viewsin * depth) >> FRACBITS) - ((viewcos * sideoff) >> FRACBITS));
            const sector_t *sector = SectorAt(px, py);
            if (sector != nullptr)
            {
                const int light = std::clamp((sector->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0,
                                             LIGHTLEVELS - 1);
                const int r = std::max(vid_resolution, 1);
                const int index = std::min((v / r) >> (LIGHTSCALESHIFT - detailshift), MAXLIGHTSCALE - 1);
                // Only the first colormap follows the sector under the column. If no sector is
                // found, the one already in force stays.
                dc_colormap[0] = R_ColLight_Apply(sector->colbank, scalelight[light][index]);
            }
        }
        DrawMaskedColumn(job.bytes + job.patch->columnofs[col], job.baseclip);
    }
}

// Draws columns x1 .. x2 of a sprite with its picture held
// (HoldVisSprite), clipped to mfloorclip and mceilingclip.
static void DrawVisSprite(const vissprite_t *vis, int x1, int x2)
{
    const auto *patch = reinterpret_cast<const patch_t *>(vis->picture);
    if (patch == nullptr)
    {
        // Not a picture (found when first held): nothing to draw.
        return;
    }
    const uint8_t *bytes = vis->picture;
    spritefunc = basecolfunc;
    dc_colormap[0] = vis->colormap[0];
    dc_colormap[1] = vis->colormap[1];
    dc_brightmap = vis->brightmap != nullptr ? vis->brightmap : nobrightmap;

    const uint32_t flags = vis->mobjflags;
    const bool translated = (flags & MF_TRANSLATION) != 0;
    // Later choices override earlier ones: plain, then translated or translucent, and glow last. A
    // sprite that is both translated and shadowed or translucent needs the drawer that does both.
    if (flags & (MF_SHADOW | MF_ALTTRANSLUCENT))
    {
        spritefunc = translated ? transtlcolfunc : (flags & MF_SHADOW) ? tlcolfunc : alttlcolfunc;
    }
    else if (translated)
    {
        spritefunc = detailshift ? R_DrawTranslatedColumnLow : R_DrawTranslatedColumn;
    }
    if (translated)
    {
        // Each class has seven tables of 256 bytes, and the index from the flags counts from 1,
        // which is why 256 is taken off. Class 1 with index 3 gives 7 + 3 - 1, so the table in row
        // 9.
        dc_translation = translationtables - 256 +
                         256 * ((8 - 1) * vis->pclass + static_cast<int>((flags >> MF_TRANSSHIFT) & 7));
    }
    if ((flags & MF_GLOWSPRITE) && frame_translucency())
    {
        spritefunc =
            vis->brightframe && frame_translucency() == 1 && LevelUseFullBright ? tladdcolfunc : extratlcolfunc;
    }

    // The sign of xiscale only tells the direction across the picture, so the vertical step takes
    // its absolute value. The shift matches the one R_ProjectSprite and ProjectPlayerSprites put
    // into scale.
    dc_iscale = std::abs(vis->xiscale) >> detailshift;
    dc_texturemid = vis->texturemid;
    spryscale = vis->scale;
    // The row of the picture's top edge. With the top 56 units above the eye and a scale of 2.0 it
    // lies 112 rows above the centre.
    sprtopscreen = centeryfrac - ((static_cast<int64_t>(dc_texturemid) * spryscale) >> FRACBITS);

    int baseclip = -1;
    if (!vis->psprite && vis->floorclip != 0)
    {
        // The last row a sunken thing may show: the picture's bottom edge less floorclip, both
        // scaled. A picture 60 rows high at scale 1.0 with a floorclip of 10 ends 50 rows below
        // its top.
        baseclip = static_cast<int>((sprtopscreen + spryscale * patch->height -
                                     ((spryscale * vis->floorclip) >> FRACBITS)) >>
                                    FRACBITS);
    }

    const int width = patch_width(patch);

    // A flattened shadow on the floor under the thing.
    const mobj_t *mo = vis->mo;
    if (!vis->psprite && frame_sprite_shadows() && LevelUseFullBright && mo != nullptr &&
        (mo->flags & (MF_SHOOTABLE | MF_CORPSE)) && mo->type != 101 && !(mo->flags & (MF_SHADOW | MF_ALTTRANSLUCENT)) &&
        vis->scale > 0x3FFF && vis->colormap[0] != nullptr)
    {
        // The shadow is the sprite's own picture at about a tenth of its height, as 6553 / 65536
        // is close to 0.1. A tiny scale can round down to 0, and then there is nothing to draw.
        const int64_t ss = (static_cast<int64_t>(vis->scale) * 6553) >> FRACBITS;
        if (ss > 0)
        {
            const drawfunc_t saved = spritefunc;
            spritefunc = detailshift ? R_DrawShadowColumnLow : R_DrawShadowColumn;
            spryscale = ss;
            const int64_t step = std::llabs(static_cast<int64_t>(vis->xiscale));
            // A tenth of the height needs ten times the texture step. The bound is 6553 * 16384,
            // below which the quotient stays under 2^30 and so fits a fixed_t. Larger steps are
            // held at the maximum.
            dc_iscale = static_cast<fixed_t>((step < 107364352 ? step * 65536 / 6553 : INT32_MAX) >> detailshift);
            // The direction across the screen, a quarter turn clockwise from the view. The loop
            // follows it from the thing's origin to find the floor under each column, so one
            // shadow can cross several sectors.
            const angle_t side = (viewangle - ANG90) >> ANGLETOFINESHIFT;
            int64_t frac = static_cast<int64_t>(vis->startfrac) + static_cast<int64_t>(vis->xiscale) * (x1 - vis->x1);
            for (dc_x = x1; dc_x <= x2; ++dc_x, frac += vis->xiscale)
            {
                // Signed distance of this column from the thing's origin. A mirrored picture runs
                // the other way, so its sign is swapped.
                const int64_t e = vis->xiscale > 0 ? frac - spriteoffset[vis->patch] : spriteoffset[vis->patch] - frac;
                const fixed_t px = vis->gx + static_cast<fixed_t>((e * finecosine[side]) >> FRACBITS);
                const fixed_t py = vis->gy + static_cast<fixed_t>((e * finesine[side]) >> FRACBITS);
                const sector_t *sector = SectorAt(px, py);
                if (sector == nullptr)
                {
                    continue;
                }
                const fixed_t fz = sector->interpfloorheight;
                // A column gets a shadow only where the floor is within 8 units of the thing's
                // foot and at least 2 units below the eye. This leaves it out below flying things,
                // over ledges and on floors seen from the side or from below.
                if (fz < vis->gz - 8 * FRACUNIT || fz > std::min(viewz - 2 * FRACUNIT, vis->gz + 8 * FRACUNIT))
                {
                    continue;
                }
                const int64_t col = frac >> FRACBITS;
                if (frac < 0 || col >= width)
                {
                    I_Error("R_DrawSpriteRange: bad texturecolumn");
                }
                // Since gzt is gz plus the top offset, this comes down to the floor's height
                // relative to the eye. It is divided by a tenth because the shadow's scale
                // multiplies it by a tenth again. With the eye 41 units above the floor and a top
                // offset of 50, the texture position is about -360, which places the shadow's top
                // about 5 units above the floor.
                const int64_t num = static_cast<int64_t>(fz) + vis->gzt - viewz - vis->gz - spritetopoffset[vis->patch];
                fixed_t q;
                if (std::llabs(num) >= 107364352)
                {
                    q = num < 0 ? INT32_MIN : INT32_MAX;
                }
                else
                {
                    q = FixedDiv(static_cast<fixed_t>(num), 6553);
                }
                dc_texturemid = static_cast<fixed_t>(static_cast<uint32_t>(spritetopoffset[vis->patch]) +
                                                     static_cast<uint32_t>(q));
                sprtopscreen = centeryfrac - ((ss * dc_texturemid) >> FRACBITS);
                DrawMaskedColumn(bytes + patch->columnofs[col], baseclip);
            }
            // The shadow used the same drawer inputs as the sprite, so they are set back here.
            // Otherwise the sprite would be drawn flat, with the shadow's drawer.
            spritefunc = saved;
            dc_iscale = std::abs(vis->xiscale) >> detailshift;
            dc_texturemid = vis->texturemid;
            spryscale = vis->scale;
            sprtopscreen = centeryfrac - ((static_cast<int64_t>(dc_texturemid) * spryscale) >> FRACBITS);
            dc_colormap[0] = vis->colormap[0];
            dc_colormap[1] = vis->colormap[1];
        }
    }

    // The weapon keeps its place when the view looks up or down: its rows
    // move back to the middle of the window, and the texture position moves
    // with them at the drawer's own step (half the sprite step in low
    // detail, where a full step would walk past the ends of the posts).
    if (vis->psprite)
    {
        // With a view height of 200 and centery at 120 the rows move up by 20, and the texture
        // position grows by 20 steps to match.
        sprtopscreen += static_cast<int64_t>(viewheight / 2 - centery) << FRACBITS;
        dc_texturemid += static_cast<fixed_t>(
            (static_cast<int64_t>(centery - viewheight / 2) * FRACUNIT * dc_iscale) >> FRACBITS);
    }

    // Weapon sprites have no mo and are left out here, as are full bright things and views with a
    // fixed colormap, whose light does not depend on the sector.
    const bool column_light = frame_sprite_light() && mo != nullptr && vis->colormap[0] != nullptr &&
                              fixedcolormap == nullptr && !(mo->frame & FF_FULLBRIGHT) &&
                              (vis->scale >> detailshift) >= 1;
    const spritecolumns_t job{vis, bytes, patch, baseclip, width, column_light};
    DrawSpriteColumns(job, x1, x2);
}

// Caches the picture of vis and holds it while the bands draw (caching
// another picture could otherwise reclaim it), and checks that every
// column the sprite covers lies in the picture: the picture column moves
// evenly across the sprite, so the two ends tell. A bad column is fatal
// here, on the drawing's own thread, before anything is drawn.
static void HoldVisSprite(vissprite_t *vis)
{
    vis->picture = R_CacheSpriteLump(vis->patch, true);
    // A sprite can have an empty range: one starting exactly at viewwidth passes the projection's
    // test and ends at viewwidth - 1. It has no columns to check, and DrawSprite skips it.
    if (vis->picture == nullptr || vis->x1 > vis->x2)
    {
        return;
    }
    const int width = patch_width(reinterpret_cast<const patch_t *>(vis->picture));
    for (const int x : {vis->x1, vis->x2})
    {
        const int64_t frac = static_cast<int64_t>(vis->startfrac) + static_cast<int64_t>(vis->xiscale) * (x - vis->x1);
        if (frac < 0 || (frac >> FRACBITS) >= width)
        {
            I_Error("R_DrawSpriteRange: bad texturecolumn");
        }
    }
}

static void ReleaseVisSprite(const vissprite_t *vis)
{
    R_ReleaseSpriteLump(vis->patch);
}

// The weapon sprites of the frame, projected with their pictures held.
static vissprite_t weaponvis[NUMPSPRITES];
// Entries of weaponvis that are filled and whose pictures are held. The bands read it while
// drawing, so it may change only before they start and after they end.
static int weaponcount;

// Projects the weapon sprites of viewplayer into weaponvis.
static void ProjectPlayerSprites()
{
    weaponcount = 0;
    player_t *player = viewplayer;
    if (player == nullptr || player->mo == nullptr || player->mo->subsector == nullptr)
    {
        return;
    }
    SetSpriteLight(player->mo->subsector->sector);

    for (int slot = 0; slot < NUMPSPRITES; ++slot)
    {
        const pspdef_t *psp = &player->psprites[slot];
        if (psp->state == nullptr)
        {
            continue;
        }
        const spriteframe_t *sprframe = CheckedFrame(psp->state->sprite, psp->state->frame, true);
        if (sprframe == nullptr)
        {
            continue;
        }
        const int lump = sprframe->lump[0];
        const bool flip = sprframe->flip[0] != 0;
        if (lump < 0 || lump >= numspritelumps || spritewidth[lump] <= 0)
        {
            continue;
        }
        fixed_t sx = psp->draw_x;
        fixed_t sy = psp->draw_y;
        if (frame_uncapped_fps() && ClockRuns())
        {
            sx = Lerp(psp->old_draw_x, psp->draw_x);
            sy = Lerp(psp->old_draw_y, psp->draw_y);
        }
        int64_t offset = spriteoffset[lump];
        const bool mirrored = (frame_flip_levels() != 0) != flip;
        if (mirrored)
        {
            // Mirrors the picture about the middle of a 320 wide screen. With sx = 0, an offset of
            // -100 and a width of 50 it would cover 100 to 150. The new offset is -170, so it
            // covers 170 to 220.
            offset = 2LL * sx + spritewidth[lump] - offset - (320LL << FRACBITS);
        }
        const int64_t tx = sx - offset - (160LL << FRACBITS);
        const int64_t x1 = (centerxfrac + ((tx * pspritescale) >> FRACBITS)) >> FRACBITS;
        if (x1 > viewwidth)
        {
            continue;
        }
        const int64_t x2 = ((centerxfrac + (((tx + spritewidth[lump]) * pspritescale) >> FRACBITS)) >> FRACBITS) - 1;
        if (x2 < 0)
        {
            continue;
        }

        vissprite_t *vis = &weaponvis[weaponcount];
        *vis = vissprite_t{};
        const int r = std::max(vid_resolution, 1);
        // Row 100 is the middle of the 200 row layout that weapon positions refer to. The added
        // fraction shrinks as the resolution rises: half a unit at 1, a third at 2.
        vis->texturemid = static_cast<fixed_t>((100LL << FRACBITS) + FRACUNIT / (r + 1) + spritetopoffset[lump] - sy);
        if (viewheight == SCREENHEIGHT)
        {
            // Both indices are clamped because they go straight into PSpriteSY, which has 5 rows
            // of 4. A positive entry lowers the weapon.
            const int pclass = std::clamp<int>(player->player_class, 0, 4);
            const int weapon = std::clamp<int>(player->ready_weapon, 0, 3);
            vis->texturemid -= PSpriteSY[pclass][weapon];
        }
        vis->scale = pspritescale << detailshift;
        vis->x1 = static_cast<int32_t>(std::max<int64_t>(x1, 0));
        vis->x2 = static_cast<int32_t>(std::min<int64_t>(x2, viewwidth - 1));
        if (mirrored)
        {
            vis->xiscale = -pspriteiscale;
            vis->startfrac = spritewidth[lump] - 1;
        }
        else
        {
            vis->xiscale = pspriteiscale;
            vis->startfrac = 0;
        }
        if (vis->x1 > x1)
        {
            vis->startfrac += static_cast<fixed_t>(vis->xiscale * (vis->x1 - x1));
        }
        vis->patch = lump;
        vis->mobjflags = 0;
        vis->psprite = 1;

        // An invulnerable cleric's weapon is fully lit even under a fixed colormap, so this case
        // comes first. Above 128 its translucency follows the flags of the player's thing. At 128
        // or less bit 3 decides, so the weapon blinks in steps of 8: values 8 to 15 are
        // translucent, 0 to 7 solid.
        const int32_t invul = player->powers[pw_invulnerability];
        if (invul != 0 && player->player_class == PCLASS_CLERIC)
        {
            vis->colormap[0] = vis->colormap[1] = R_ColLight_Apply(spritecolorbank, spritelights[MAXLIGHTSCALE - 1]);
            if (invul > 128)
            {
                if (player->mo->flags2 & MF2_DONTDRAW)
                {
                    vis->mobjflags = MF_SHADOW;
                }
                else if (player->mo->flags & MF_SHADOW)
                {
                    vis->mobjflags = MF_ALTTRANSLUCENT;
                }
            }
            else if (invul & 8)
            {
                vis->mobjflags = MF_SHADOW;
            }
        }
        else if (fixedcolormap != nullptr)
        {
            vis->colormap[0] = vis->colormap[1] = fixedcolormap;
        }
        else if (psp->state->frame & FF_FULLBRIGHT)
        {
            vis->colormap[0] = vis->colormap[1] = colormaps;
        }
        else
        {
            vis->colormap[0] = R_ColLight_Apply(spritecolorbank, spritelights[MAXLIGHTSCALE - 1]);
            vis->colormap[1] = LevelUseFullBright ? colormaps : vis->colormap[0];
        }
        vis->brightmap = R_BrightmapForWeaponState(StateNumber(psp->state), frame_brightmaps() != 0);
        // Held before the count goes up, so that the entries ReleasePlayerSprites walks are
        // exactly those that were held.
        HoldVisSprite(vis);
        ++weaponcount;
    }
}

// Columns x0 .. x1 of the weapon sprites, in their order.
static void DrawPlayerSpriteBand(int x0, int x1)
{
    // The weapon is in front of the world, so these fixed arrays stand in for the clips of walls.
    mfloorclip = screenheightarray;
    mceilingclip = negonearray;
    for (int i = 0; i < weaponcount; ++i)
    {
        const vissprite_t *vis = &weaponvis[i];
        const int lo = std::max(vis->x1, x0);
        const int hi = std::min(vis->x2, x1);
        if (lo <= hi)
        {
            DrawVisSprite(vis, lo, hi);
        }
    }
}

static void ReleasePlayerSprites()
{
    for (int i = 0; i < weaponcount; ++i)
    {
        ReleaseVisSprite(&weaponvis[i]);
    }
    weaponcount = 0;
}

// Part n covers the columns from its band's start to just before the next one, so the bands
// neither overlap nor leave a gap.
static void DrawPlayerSpriteBands(int part, int /*worker*/, void *ctx)
{
    const int bands = *static_cast<const int *>(ctx);
    StartMaskedBand();
    DrawPlayerSpriteBand(R_BandStart(part, bands), R_BandStart(part + 1, bands) - 1);
    EndMaskedBand();
}

void R_DrawPlayerSprites()
{
    ProjectPlayerSprites();
    if (weaponcount > 0)
    {
        int bands = R_BandCount();
        // The parts read bands from this stack frame and the pictures held in weaponvis, so they
        // must all be done when M_RunParts returns.
        M_RunParts(bands, DrawPlayerSpriteBands, &bands);
    }
    ReleasePlayerSprites();
}

// ---- The masked phase ----

static std::vector<vissprite_t *> vissprite_ptrs;
// Drawsegs by screen half: list 0 has those in use, 1 those starting left of centerx, 2 those
// ending at or right of it. A sprite wholly in one half then searches a shorter list.
static std::vector<drawseg_t *> drawsegs_xranges[3];

// Draws the masked columns x1 .. x2 of a draw segment not drawn yet.
static void RenderMaskedSegRange(drawseg_t *ds, int x1, int x2)
{
    const seg_t *curline = ds->curline;
    const sector_t *frontsector = curline->frontsector;
    const sector_t *backsector = curline->backsector;
    const side_t *side = curline->sidedef;
    const int texnum = texturetranslation[side->midtexture];
    const int light =
        std::clamp((frontsector->lightlevel >> LIGHTSEGSHIFT) + extralight * LIGHTBRIGHT, 0, LIGHTLEVELS - 1);
    lighttable_t **lights = scalelight[light];

    const int64_t span = static_cast<int64_t>(ds->x2) - ds->x1;
    int64_t scale = static_cast<int64_t>(ds->scale1) + static_cast<int64_t>(x1 - ds->x1) * ds->scalestep;
    int64_t rem = 0;
    int64_t err = 0;
    if (span >= 1)
    {
        // The remainder's carries over the columns before x1.
        rem = (static_cast<int64_t>(ds->scale2) - ds->scale1) % span;
        const remsteps_t skip = RemainderSteps(rem, span, x1 - ds->x1);
        scale += skip.carry;
        err = skip.err;
    }

    mfloorclip = ds->sprbottomclip;
    mceilingclip = ds->sprtopclip;
    spritefunc = basecolfunc;
    int32_t *maskedcol = ds->maskedtexturecol;

    fixed_t mid;
    // A texture pegged to the bottom stands on the higher of the two floors, so its top is that
    // floor plus the texture's height. Otherwise it hangs from the lower ceiling.
    if (curline->linedef->flags & ML_DONTPEGBOTTOM)
    {
        mid = std::max(frontsector->interpfloorheight, backsector->interpfloorheight) + textureheight[texnum] - viewz;
    }
    else
    {
        mid = std::min(frontsector->interpceilingheight, backsector->interpceilingheight) - viewz;
    }
    mid += side->rowoffset;
    dc_texturemid = mid;

    if (fixedcolormap != nullptr)
    {
        dc_colormap[0] = dc_colormap[1] = fixedcolormap;
    }
    const int r = std::max(vid_resolution, 1);
    const int width = texturewidth[texnum];
    const int64_t height = textureheight[texnum] >> FRACBITS;
    for (dc_x = x1; dc_x <= x2; ++dc_x)
    {
        // INT32_MAX marks a column with nothing left to draw. Drawn columns get it below, so a
        // wall drawn in part behind one sprite is not drawn again by a later sprite or by the
        // final pass.
        if (maskedcol[dc_x] != INT32_MAX)
        {
            if (fixedcolormap == nullptr)
            {
                dc_brightmap = texturebrightmap[texnum];
                uint32_t index = static_cast<uint32_t>((scale / r) >> LIGHTSCALESHIFT);
                if (index >= static_cast<uint32_t>(MAXLIGHTSCALE))
                {
                    index = static_cast<uint32_t>(MAXLIGHTSCALE - 1);
                }
                dc_colormap[0] = R_ColLight_Apply(frontsector->colbank, lights[index]);
                dc_colormap[1] = frame_brightmaps() ? colormaps : dc_colormap[0];
            }
            else
            {
                dc_brightmap = nobrightmap;
            }
            // Top edge with 32 fraction bits, checked before it is narrowed. Columns wholly above
            // or below the screen are skipped, and the test for a positive scale protects the
            // division that follows.
            const int64_t top64 = (static_cast<int64_t>(centeryfrac) << FRACBITS) - static_cast<int64_t>(dc_texturemid) * scale;
            if (top64 + height * scale * FRACUNIT >= 0 && top64 <= (static_cast<int64_t>(SCREENHEIGHT) << 32) &&
                scale > 0)
            {
                spryscale = scale;
                sprtopscreen = top64 >> FRACBITS;
                // The reciprocal of the scale in fixed point: a scale of 2.0, 0x20000, gives
                // 0x7FFF, just under one half.
                dc_iscale = static_cast<fixed_t>(0xFFFFFFFFu / static_cast<uint32_t>(scale));
                int col = maskedcol[dc_x];
                // The remainder of a negative number is negative in C++, so the width is added
                // back. With a width of 64, column -5 becomes 59.
                col %= width;
                if (col < 0)
                {
                    col += width;
                }
                DrawMaskedColumn(R_GetMaskedColumn(texnum, col), -1);
                maskedcol[dc_x] = INT32_MAX;
            }
        }
        scale += ds->scalestep;
        if (rem != 0)
        {
            err += rem;
            if (err >= span)
            {
                err -= span;
                ++scale;
            }
            else if (err <= -span)
            {
                err += span;
                --scale;
            }
        }
    }
    dc_texturemid = mid;
}

// Columns x0 .. x1 of a sorted sprite, after the masked walls behind it
// in those columns, clipped by the walls in front of it.
static void DrawSprite(const vissprite_t *spr, const std::vector<drawseg_t *> &list, int x0, int x1)
{
    const int lo = std::max(spr->x1, x0);
    const int hi = std::min(spr->x2, x1);
    if (lo > hi)
    {
        return;
    }
    // Shared by the bands, each in its own columns.
    static int32_t clipbot[MAXWIDTH];
    static int32_t cliptop[MAXWIDTH];
    for (int x = lo; x <= hi; ++x)
    {
        // -2 means not clipped yet. It cannot be -1, because that is the open value for the top
        // clip.
        clipbot[x] = cliptop[x] = -2;
    }
    for (drawseg_t *ds : list)
    {
        if (ds->x1 > hi || ds->x2 < lo)
        {
            continue;
        }
        const int r1 = std::max(ds->x1, lo);
        const int r2 = std::min(ds->x2, hi);
        const fixed_t scale = std::max(ds->scale1, ds->scale2);
        const fixed_t low = std::min(ds->scale1, ds->scale2);
        const seg_t *seg = ds->curline;
        // A larger scale is nearer. If the wall's nearer end is still farther than the sprite, the
        // wall is behind it. If only its farther end is, the side of the wall's line on which the
        // sprite stands decides. A masked texture behind the sprite is drawn now, so that the
        // sprite covers it.
        if (scale < spr->scale ||
            (low < spr->scale &&
             !R_PointOnSide(spr->gx, spr->gy, seg->vertex1->x, seg->vertex1->y, seg->vertex2->x - seg->vertex1->x,
                            seg->vertex2->y - seg->vertex1->y)))
        {
            if (ds->maskedtexturecol != nullptr)
            {
                RenderMaskedSegRange(ds, r1, r2);
            }
            continue;
        }
        int silhouette = ds->silhouette;
        // A sprite that stands at or above the bottom silhouette, or ends at or below the top one,
        // cannot be hidden by that part of the wall, so the bit is dropped.
        if (spr->gz >= ds->bsilheight)
        {
            silhouette &= ~SIL_BOTTOM;
        }
        if (spr->gzt <= ds->tsilheight)
        {
            silhouette &= ~SIL_TOP;
        }
        for (int x = r1; x <= r2; ++x)
        {
            // The list begins with the drawseg recorded last. Its clips already include the
            // tightening by walls recorded before it, so the first value found for a column is
            // kept.
            if ((silhouette & SIL_BOTTOM) && clipbot[x] == -2)
            {
                clipbot[x] = ds->sprbottomclip[x];
            }
            if ((silhouette & SIL_TOP) && cliptop[x] == -2)
            {
                cliptop[x] = ds->sprtopclip[x];
            }
        }
    }
    for (int x = lo; x <= hi; ++x)
    {
        // Columns no wall has clipped are opened to the full height of the view.
        if (clipbot[x] == -2)
        {
            clipbot[x] = viewheight;
        }
        if (cliptop[x] == -2)
        {
            cliptop[x] = -1;
        }
    }
    mfloorclip = clipbot;
    mceilingclip = cliptop;
    DrawVisSprite(spr, lo, hi);
}

// Whether the prepared masked phase has masked walls to draw.
static bool maskedwalls;

// Does the work that must happen on one thread before the bands run: sorting, holding pictures and
// building composites. It must come after the last projection, as it stores pointers into
// vissprites, and each call needs a later R_FinishMasked to release the pictures.
void R_PrepareMasked(bool weapon)
{
    for (auto &list : drawsegs_xranges)
    {
        list.clear();
    }
    vissprite_ptrs.clear();
    if (num_vissprite > 0)
    {
        // Pushed in reverse because R_DrawMaskedBand walks the sorted list from its end. With a
        // stable sort, two sprites of equal scale are then drawn in the order they were projected,
        // the later one on top.
        for (int32_t i = num_vissprite - 1; i >= 0; --i)
        {
            vissprite_ptrs.push_back(&vissprites[static_cast<size_t>(i)]);
        }
        std::stable_sort(vissprite_ptrs.begin(), vissprite_ptrs.end(),
                         [](const vissprite_t *a, const vissprite_t *b) { return a->scale > b->scale; });

        for (drawseg_t *ds = ds_p; ds-- > drawsegs;)
        {
            // Such a drawseg neither clips a sprite nor has a texture to draw, so leaving it out
            // shortens the search made for each sprite.
            if (ds->silhouette == 0 && ds->maskedtexturecol == nullptr)
            {
                continue;
            }
            drawsegs_xranges[0].push_back(ds);
            // A wall across the middle belongs in both lists. With centerx at 160, one covering
            // 100 to 200 goes into both, and one covering 200 to 300 only into the right one.
            if (ds->x1 < centerx)
            {
                drawsegs_xranges[1].push_back(ds);
            }
            if (ds->x2 >= centerx)
            {
                drawsegs_xranges[2].push_back(ds);
            }
        }
        for (vissprite_t *spr : vissprite_ptrs)
        {
            HoldVisSprite(spr);
        }
    }
    MKRender.sprites = num_vissprite;
    // The composites the masked walls read are built here, on this thread.
    maskedwalls = false;
    for (drawseg_t *ds = ds_p; ds-- > drawsegs;)
    {
        if (ds->maskedtexturecol != nullptr)
        {
            R_GetMaskedColumn(texturetranslation[ds->curline->sidedef->midtexture], 0);
            maskedwalls = true;
        }
    }
    // Without a weapon the count must still be 0, because each band ends by drawing weaponcount
    // sprites.
    weaponcount = 0;
    if (weapon)
    {
        ProjectPlayerSprites();
    }
}

// Valid after R_PrepareMasked. When it is false, the bands would draw nothing and can be left out.
bool R_MaskedWorkLeft()
{
    return !vissprite_ptrs.empty() || maskedwalls || weaponcount > 0;
}

// Draws columns x0 to x1 of the prepared phase and may run at the same time as other bands, as
// long as their columns do not overlap: the sprite clips and the marks of drawn wall columns are
// shared arrays without locks.
void R_DrawMaskedBand(int x0, int x1)
{
    StartMaskedBand();
    for (size_t i = vissprite_ptrs.size(); i-- > 0;)
    {
        const vissprite_t *spr = vissprite_ptrs[i];
        // The list must hold each drawseg that can overlap the sprite, so one that crosses the
        // centre needs the full list.
        const int list = spr->x2 < centerx ? 1 : spr->x1 < centerx ? 0 : 2;
        DrawSprite(spr, drawsegs_xranges[list], x0, x1);
    }
    if (maskedwalls)
    {
        // Draws what is left of the masked walls, meaning columns that were not behind a sprite.
        // They come after the sprites because they are in front of them or apart from them.
        for (drawseg_t *ds = ds_p; ds-- > drawsegs;)
        {
            if (ds->maskedtexturecol != nullptr)
            {
                const int lo = std::max(ds->x1, x0);
                const int hi = std::min(ds->x2, x1);
                if (lo <= hi)
                {
                    RenderMaskedSegRange(ds, lo, hi);
                }
            }
        }
    }
    DrawPlayerSpriteBand(x0, x1);
    EndMaskedBand();
}

// Call it when the last band is done, since the bands read the held pictures. Clearing the list
// and the flags also makes R_MaskedWorkLeft false until the next preparation.
void R_FinishMasked()
{
    for (const vissprite_t *spr : vissprite_ptrs)
    {
        ReleaseVisSprite(spr);
    }
    vissprite_ptrs.clear();
    maskedwalls = false;
    ReleasePlayerSprites();
}
