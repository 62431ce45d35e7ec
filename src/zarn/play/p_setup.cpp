// Level loading: the map lumps after a marker lump become the level's
// tables; then the things are spawned, the sector and line specials
// started, the graphics precached and the load line printed.
// Record fields that index other tables (line vertexes and sides, side
// sectors) are checked, so a malformed map ends with a fatal error that
// names the lump instead of reading outside a table.
// Depends on: the lump directory and its checked map-lump tables
// (w_maplump), zone memory, patch strings, the timer, coloured sector
// lighting, the renderer's data (p_render), the BSP steps
// (p_bsp), map objects (p_mobj), the game tables (info) and the game
// core's globals (p_game).

#include "p_setup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "d_iwad.h"
#include "d_loop.h"
#include "deh_str.h"
#include "i_system.h"
#include "i_timer.h"
#include "i_video.h"
#include "info.h"
#include "info_mapnames.h"
#include "m_random.h"
#include "p_enemy.h"
#include "p_game.h"
#include "p_local.h"
#include "p_mobj.h"
#include "p_render.h"
#include "p_spec.h"
#include "r_collight.h"
#include "sounds.h"
#include "w_faults.h"
#include "w_file.h"
#include "w_maplump.h"
#include "w_wad.h"
#include "z_zone.h"

// Builds a playable level from the lumps behind a map marker. P_SetupLevel drives it: it drops the
// previous level, finds the marker, then runs the loaders in the order their records refer to each
// other, with vertexes and sectors first, then sides that point into sectors, lines that point
// into vertexes and sides, BSP data, and last the things and specials. The loaders hand their
// results on through the global arrays and counts below. An index outside its table stops the load
// through I_Error, while milder faults such as an unknown flat or thing type are noted, worked
// around and reported together at the end.
int32_t numvertexes;
vertex_t *vertexes;
int32_t numsectors;
sector_t *sectors;
int32_t numsides;
side_t *sides;
int32_t numlines;
line_t *lines;
int32_t numsegs;
seg_t *segs;
int32_t numsubsectors;
subsector_t *subsectors;
int32_t numnodes;
node_t *nodes;

// MFMT_ bits from FindMapFormat; they choose the line loader, the node loaders and the wording of
// the load message.
int32_t loadedmapformat;
int32_t maplumpnum;
// Eight characters and the terminator. The loaders pass it on with each table they read, so it
// must be set before the first of them runs.
char mapmarkername[9];

mapthing_t playerstarts[MAXPLAYERSTARTS];
// Marks which starts the map supplied. Outside deathmatch P_LoadThings clears the marks again
// after checking them, ready for the next load.
int32_t playerstartsingame[MAXPLAYERSTARTS];
mapthing_t deathmatchstarts[MAX_DEATHMATCH_STARTS];
// Points one past the last stored deathmatch start, so the number of starts is deathmatch_p -
// deathmatchstarts.
mapthing_t *deathmatch_p;

// P_LoadThings counts kills and items, SpawnSectorSpecials counts secrets; P_SetupLevel zeroes all
// three before either runs.
int32_t totalkills;
int32_t totalitems;
int32_t totalsecret;

// Holds pointers into lines, so it is valid only as long as that table is.
line_t *linespeciallist[MAXLINESPECIALS];
int32_t numlinespecials;

int32_t levelTimer;
int32_t levelTimeCount;

const char *level_name = "";
// While nonzero, P_SetupLevel leaves out its load message.
int32_t rewind_restoring;
int32_t xom_spectating;

// Thing types that only the 32-map game has.
static constexpr int16_t commercial_only_types[] = {64, 65, 66, 67, 68, 69, 71, 84, 88, 89};

// Line specials that work without a tag.
static constexpr int16_t untagged_specials[] = {0,  1,  11, 26, 27,  28,  31,  32,  33, 34,
                                                48, 51, 52, 85, 117, 118, 124, 271, 272};

// ---- Vertexes, sectors, sides ----

static void P_LoadVertexes(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadVertexes", lump, mapmarkername, 0, sizeof(mapvertex_t));
    numvertexes = table.count;
    vertexes = W_NewMapTableOf<vertex_t>("P_LoadVertexes", numvertexes, lump, mapmarkername);
    for (int32_t i = 0; i < numvertexes; ++i)
    {
        const mapvertex_t mv = W_MapRecord<mapvertex_t>(table, i);
        vertex_t &v = vertexes[i];
        // The play and drawing coordinates start out equal, and moved is 0 to match.
        v.x = v.draw_x = IntToFixed(mv.x);
        v.y = v.draw_y = IntToFixed(mv.y);
        v.moved = 0;
    }
    W_FreeMapTable(&table);
}

// The flat a sector record names, the sky flat for one no file holds (a
// fault of its SECTORS lump).
static int32_t SectorFlat(const char *name, int32_t lump, int32_t sector)
{
    const int32_t flat = R_CheckFlatNumForName(name);
    if (flat < 0)
    {
        W_NoteFault(lump, W_FAULT_UNKNOWN_FLAT, "sector " + std::to_string(sector) + ", " + W_FaultName(name));
        return skyflatnum;
    }
    return flat;
}

// The texture a side record names, none (0) for one no texture lump
// defines (a fault of its SIDEDEFS lump).
static int32_t SideTexture(const char *name, int32_t lump, int32_t side)
{
    const int32_t texture = R_CheckTextureNumForName(name);
    if (texture < 0)
    {
        W_NoteFault(lump, W_FAULT_UNKNOWN_TEXTURE, "side " + std::to_string(side) + ", " + W_FaultName(name));
        return 0;
    }
    return texture;
}

static void P_LoadSectors(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSectors", lump, mapmarkername, 0, sizeof(mapsector_t));
    numsectors = table.count;
    // An empty table has to stop here: the colour table call at the end takes the address of
    // sectors[0]. The table is freed first because I_Error ends the load.
    if (numsectors == 0)
    {
        W_FreeMapTable(&table);
        I_Error("P_LoadSectors: No sectors in map! (%s)", P_MapLumpLabel(lump));
    }
    sectors = W_NewMapTableOf<sector_t>("P_LoadSectors", numsectors, lump, mapmarkername);
    for (int32_t i = 0; i < numsectors; ++i)
    {
        const mapsector_t ms = W_MapRecord<mapsector_t>(table, i);
        sector_t &sector = sectors[i];
        sector.floor_height = IntToFixed(ms.floor_height);
        sector.ceiling_height = IntToFixed(ms.ceiling_height);
        sector.floor_pic = static_cast<int16_t>(SectorFlat(ms.floor_pic, lump, i));
        sector.ceiling_pic = static_cast<int16_t>(SectorFlat(ms.ceiling_pic, lump, i));
        sector.light_level = ms.light_level;
        sector.special = ms.special;
        sector.tag = ms.tag;
        sector.special_data = nullptr;
        sector.cached_height = 0;
        // The old and interpolated heights start equal to the real ones, so a sector has no
        // movement to smooth when the level begins. No real tic count is -1.
        sector.old_gametic = -1;
        sector.old_floor_height = sector.interp_floor_height = sector.floor_height;
        sector.old_ceiling_height = sector.interp_ceiling_height = sector.ceiling_height;
        // Sounds of a sector come from halfway between floor and ceiling: a floor at 0 and a
        // ceiling at 128 give 64.
        sector.sound_origin.z = WrapAdd(sector.floor_height, sector.ceiling_height) >> 1;
    }
    W_FreeMapTable(&table);
    // Passes the first sector's color_bank with the size of sector_t as the stride, so the callee
    // can reach that field in each sector without knowing the structure.
    R_ColLight_LoadMapLUT(mapmarkername, &sectors[0].color_bank, numsectors, sizeof(sector_t));
}

// Needs the sectors loaded first, since each side keeps a pointer into that table and its sector
// number is checked against numsectors.
static void P_LoadSideDefs(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSideDefs", lump, mapmarkername, 0, sizeof(mapsidedef_t));
    numsides = table.count;
    sides = W_NewMapTableOf<side_t>("P_LoadSideDefs", numsides, lump, mapmarkername);
    for (int32_t i = 0; i < numsides; ++i)
    {
        const mapsidedef_t ms = W_MapRecord<mapsidedef_t>(table, i);
        side_t &side = sides[i];
        side.texture_offset = IntToFixed(ms.texture_offset);
        side.row_offset = IntToFixed(ms.row_offset);
        side.top_texture = static_cast<int16_t>(SideTexture(ms.top_texture, lump, i));
        side.bottom_texture = static_cast<int16_t>(SideTexture(ms.bottom_texture, lump, i));
        side.mid_texture = static_cast<int16_t>(SideTexture(ms.mid_texture, lump, i));
        if (ms.sector >= numsectors)
        {
            W_FreeMapTable(&table);
            I_Error("P_LoadSideDefs: sidedef %d references a non-existent sector %u (%s)", i,
                    static_cast<unsigned>(ms.sector), P_MapLumpLabel(lump));
        }
        side.sector = &sectors[ms.sector];
        // Scrolling starts from the offset the map gives, so a side that never scrolls keeps its
        // place.
        side.scroll_offset = side.texture_offset;
    }
    W_FreeMapTable(&table);
}

// ---- Lines ----

// What both line formats share: vertexes, direction, slope type, bounding
// box, sides and sectors. The indexes were read from lump.
static void SetUpLine(line_t *line, int32_t i, uint16_t v1, uint16_t v2, const uint16_t side_num[2],
                      int32_t lump)
{
    // Both indexes are unsigned 16-bit values, so only the upper bound needs a test. The message
    // names v1 when both are bad.
    if (v1 >= numvertexes || v2 >= numvertexes)
    {
        I_Error("P_LoadLineDefs: linedef %d references a non-existent vertex %u (%s)", i,
                static_cast<unsigned>(v1 >= numvertexes ? v1 : v2), P_MapLumpLabel(lump));
    }
    line->v1 = &vertexes[v1];
    line->v2 = &vertexes[v2];
    line->dx = WrapSub(line->v2->x, line->v1->x);
    line->dy = WrapSub(line->v2->y, line->v1->y);

    // The zero tests come before the division, so FixedDiv never gets a divisor of 0. A line whose
    // two vertexes coincide counts as vertical. Otherwise the sign of dy / dx decides: dx 64 and
    // dy -32 give -0.5, a negative slope.
    if (line->dx == 0)
    {
        line->slope_type = ST_VERTICAL;
    }
    else if (line->dy == 0)
    {
        line->slope_type = ST_HORIZONTAL;
    }
    else
    {
        line->slope_type = FixedDiv(line->dy, line->dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
    }

    // The vertexes may come in either order, so each axis is sorted on its own to keep left <=
    // right and bottom <= top.
    if (line->v1->x < line->v2->x)
    {
        line->bbox[BOXLEFT] = line->v1->x;
        line->bbox[BOXRIGHT] = line->v2->x;
    }
    else
    {
        line->bbox[BOXLEFT] = line->v2->x;
        line->bbox[BOXRIGHT] = line->v1->x;
    }
    if (line->v1->y < line->v2->y)
    {
        line->bbox[BOXBOTTOM] = line->v1->y;
        line->bbox[BOXTOP] = line->v2->y;
    }
    else
    {
        line->bbox[BOXBOTTOM] = line->v2->y;
        line->bbox[BOXTOP] = line->v1->y;
    }

    line->side_num[0] = side_num[0];
    line->side_num[1] = side_num[1];
    // Each line must have a front sector, because code such as P_LoadLineDefs reads through
    // front_sector without a null test. Side 0 stands in for the absent one.
    if (line->side_num[0] == NO_SIDE_NUM)
    {
        W_NoteFault(lump, "lines without a first side, given side 0", "line " + std::to_string(i));
        line->side_num[0] = 0;
    }
    // Runs after the substitution above, so side 0 is checked too and a map with lines but no
    // sides fails here. NO_SIDE_NUM remains legal for the second side only.
    for (int s = 0; s < 2; ++s)
    {
        if (line->side_num[s] != NO_SIDE_NUM && line->side_num[s] >= numsides)
        {
            I_Error("P_LoadLineDefs: linedef %d references a non-existent sidedef %u (%s)", i,
                    static_cast<unsigned>(line->side_num[s]), P_MapLumpLabel(lump));
        }
    }
    // A null back_sector marks a one-sided line.
    line->front_sector = sides[line->side_num[0]].sector;
    line->back_sector = line->side_num[1] != NO_SIDE_NUM ? sides[line->side_num[1]].sector : nullptr;
}

static bool IsUntaggedSpecial(int16_t special)
{
    for (const int16_t s : untagged_specials)
    {
        if (s == special)
        {
            return true;
        }
    }
    return false;
}

// Reads lines in the standard format. An unknown special or a missing tag is only noted; the line
// is still loaded with the values the map gave.
void P_LoadLineDefs(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadLineDefs", lump, mapmarkername, 0, sizeof(maplinedef_t));
    numlines = table.count;
    lines = W_NewMapTableOf<line_t>("P_LoadLineDefs", numlines, lump, mapmarkername);

    for (int32_t i = 0; i < numlines; ++i)
    {
        const maplinedef_t ml = W_MapRecord<maplinedef_t>(table, i);
        line_t *line = &lines[i];
        line->flags = static_cast<uint16_t>(ml.flags);
        line->special = ml.special;
        line->tag = ml.tag;

        // Taken as unsigned so that a negative special also lands above 141 and is noted: -1
        // becomes 65535.
        const uint16_t special = static_cast<uint16_t>(ml.special);
        if (special > 141 && special != 271 && special != 272)
        {
            W_NoteFault(lump, W_FAULT_UNKNOWN_SPECIAL,
                        "line " + std::to_string(i) + ", special " + std::to_string(ml.special));
        }
        // The untagged list contains 0, so ordinary lines without a special do not raise this
        // fault.
        if (ml.tag == 0 && !IsUntaggedSpecial(ml.special))
        {
            W_NoteFault(lump, "special lines without a tag, which reach no sector", "line " + std::to_string(i));
        }

        SetUpLine(line, i, ml.v1, ml.v2, ml.side_num, lump);

        // Must follow SetUpLine, which fills in the bounding box and front_sector. The origin is
        // the middle of the box: edges at 0 and 128 give 64.
        line->sound_origin.x = WrapAdd(line->bbox[BOXLEFT], line->bbox[BOXRIGHT]) >> 1;
        line->sound_origin.y = WrapAdd(line->bbox[BOXBOTTOM], line->bbox[BOXTOP]) >> 1;
        line->sound_origin.z =
            WrapAdd(line->front_sector->floor_height, line->front_sector->ceiling_height) >> 1;
    }
    W_FreeMapTable(&table);
}

// Lines of the Mirel format: no tags, one-byte specials, arguments unread.
static void P_LoadLineDefs_Mirel(int32_t lump)
{
    maptable_t table =
        W_ReadMapTable("P_LoadLineDefs", lump, mapmarkername, 0, sizeof(maplinedef_mirel_t));
    numlines = table.count;
    lines = W_NewMapTableOf<line_t>("P_LoadLineDefs", numlines, lump, mapmarkername);

    for (int32_t i = 0; i < numlines; ++i)
    {
        const maplinedef_mirel_t ml = W_MapRecord<maplinedef_mirel_t>(table, i);
        line_t *line = &lines[i];
        line->flags = ml.flags;
        line->special = ml.special;
        line->tag = 0;
        // A one-byte special cannot reach 271 or 272, so the sky exceptions of P_LoadLineDefs are
        // not needed here. Tags are set to 0 without a fault, because this format has none.
        if (ml.special > 141)
        {
            W_NoteFault(lump, W_FAULT_UNKNOWN_SPECIAL,
                        "line " + std::to_string(i) + ", special " + std::to_string(ml.special));
        }

        SetUpLine(line, i, ml.v1, ml.v2, ml.side_num, lump);

        // Each half rounds toward zero on its own.
        line->sound_origin.x = line->bbox[BOXLEFT] / 2 + line->bbox[BOXRIGHT] / 2;
        // Halving before adding keeps the sum within 32 bits: two edges at 20000 give 10000 +
        // 10000, whereas 40000 would exceed the 32767 whole units a fixed_t can hold.
        line->sound_origin.y = line->bbox[BOXTOP] / 2 + line->bbox[BOXBOTTOM] / 2;
        line->sound_origin.z = 0;
    }
    W_FreeMapTable(&table);
}

// ---- Things ----

static bool IsCommercialOnly(int16_t type)
{
    for (const int16_t t : commercial_only_types)
    {
        if (t == type)
        {
            return true;
        }
    }
    return false;
}

// Takes the things in map order through a chain of filters, and whatever passes is spawned. Player
// and deathmatch starts are handled before the option tests, so their skill and single-player
// flags have no effect. The caller must have reset deathmatch_p, the totals and st_keyorskull
// beforehand.
void P_LoadThings(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadThings", lump, mapmarkername, 0, sizeof(mapthing_t));
    const int32_t count = table.count;

    for (int32_t i = 0; i < count; ++i)
    {
        const mapthing_t mt = W_MapRecord<mapthing_t>(table, i);

        if (gamemode != mode_commercial && IsCommercialOnly(mt.type))
        {
            continue;
        }
        if (mt.type == 11)
        {
            // Starts beyond the array's capacity are dropped without a message.
            if (deathmatch_p < &deathmatchstarts[MAX_DEATHMATCH_STARTS])
            {
                *deathmatch_p++ = mt;
            }
            continue;
        }
        // Has to precede the player start test, which uses type - 1 as an array index.
        if (mt.type <= 0)
        {
            continue;
        }
        // When a map repeats a player number, the last start is the one stored, but outside
        // deathmatch P_SpawnPlayer runs for each of them. In deathmatch the starts are only
        // recorded.
        if (mt.type <= MAXPLAYERSTARTS)
        {
            playerstartsingame[mt.type - 1] = 1;
            playerstarts[mt.type - 1] = mt;
            if (!deathmatch)
            {
                P_SpawnPlayer(&mt);
            }
            continue;
        }
        if (!coop_spawns && !netgame && (mt.options & MTF_NOTSINGLE))
        {
            continue;
        }

        // Five skills share three bits: 0 and 1 use easy, 2 uses normal, 3 and above use hard. A
        // thing with none of the bits set appears at no skill.
        const int16_t bit = gameskill <= 1 ? MTF_EASY : gameskill == 2 ? MTF_NORMAL : MTF_HARD;
        if (!(mt.options & bit))
        {
            continue;
        }

        const int32_t type = P_FindZarnedNum(static_cast<uint32_t>(mt.type));
        if (type == NUMMOBJTYPES)
        {
            W_NoteFault(lump, W_FAULT_UNKNOWN_THING,
                        "type " + std::to_string(mt.type) + " at (" + std::to_string(mt.x) + ", " +
                            std::to_string(mt.y) + ")");
            continue;
        }
        const mobjinfo_t &info = mobjinfo[type];
        if (deathmatch && (info.flags & MF_NOTDMATCH))
        {
            continue;
        }
        // The lost soul counts as a monster here although it has no COUNTKILL.
        if (nomonsters && (type == MT_SKULL || (info.flags & MF_COUNTKILL)))
        {
            continue;
        }

        // These are markers rather than heights; the spawn code turns them into the floor or
        // ceiling height at that spot.
        const fixed_t z = (info.flags & MF_SPAWNCEILING) ? ONCEILINGZ : ONFLOORZ;
        mobj_t *mobj = P_SpawnMobjSafe(IntToFixed(mt.x), IntToFixed(mt.y), z, type, 0);
        mobj->spawn_point = mt;

        // Gives things of one type different starting points in their first state, so they do not
        // animate in step. The result lies in 1..tics: with tics 10, a random value of 27 gives 1
        // + 7 = 8. The draw comes from the game's own random sequence, so adding, dropping or
        // reordering draws changes all later play and breaks demos.
        if (mobj->tics > 0)
        {
            mobj->tics = 1 + P_Random() % mobj->tics;
        }
        if (mobj->flags & MF_COUNTKILL)
        {
            ++totalkills;
        }
        if (mobj->flags & MF_COUNTITEM)
        {
            ++totalitems;
        }

        // Rounds down to one of eight directions, each 1 << 29 of the full 32-bit circle: 90 / 45
        // = 2 gives 0x40000000, and 100 degrees gives the same.
        mobj->angle = static_cast<angle_t>(mt.angle / 45) << 29;
        if (mt.options & MTF_AMBUSH)
        {
            mobj->flags |= MF_AMBUSH;
        }

        // Player corpses placed in the map get a random colour, which
        // nothing replays, so it comes from the cosmetic generator.
        if (vis_colored_blood && !netgame &&
            (info.spawn_state == S_PLAY_DIE7 || info.spawn_state == S_PLAY_XDIE9))
        {
            // The mask keeps bits 26 and 27, which come from bits 17 and 18 of the seed, giving
            // four possible values.
            mobj->flags |= static_cast<int32_t>((MK_NextSeed() << 9) & 0x0C000000u);
        }

        if (mobj->sprite == SPR_BSKU)
        {
            st_keyorskull[0] = 3;
        }
        else if (mobj->sprite == SPR_YSKU)
        {
            st_keyorskull[1] = 3;
        }
        else if (mobj->sprite == SPR_RSKU)
        {
            st_keyorskull[2] = 3;
        }
    }
    W_FreeMapTable(&table);

    // In deathmatch, players do not use these starts, so a missing one is no error there.
    if (!deathmatch)
    {
        for (int i = 0; i < MAXPLAYERSTARTS; ++i)
        {
            if (playeringame[i] && !playerstartsingame[i])
            {
                I_Error("P_LoadThings: Player %d start missing (vanilla crashes here) (%s)", i + 1,
                        P_MapLumpLabel(lump));
            }
            playerstartsingame[i] = 0;
        }
    }
}

// ---- Specials at level start ----

static void SpawnSectorSpecials()
{
    // Starts the light and door effects that run from the first tic. Specials not listed need no
    // thinker at load and are left as they are.
    for (int32_t i = 0; i < numsectors; ++i)
    {
        sector_t *sector = &sectors[i];
        switch (sector->special)
        {
        case 1:
            P_StartRandomFlicker(sector);
            break;
        case 2:
            P_SpawnStrobeFlash(sector, 15, 0);
            break;
        case 3:
            P_SpawnStrobeFlash(sector, 35, 0);
            break;
        case 4:
            P_SpawnStrobeFlash(sector, 15, 0);
            sector->special = 4;  // stays a damaging floor
            break;
        case 8:
            P_StartGlow(sector);
            break;
        case 9:
            // Secrets are only counted here; the sector keeps its special so that it can still be
            // found in play.
            ++totalsecret;
            break;
        case 10:
            P_SpawnDoorCloseIn30(sector);
            break;
        case 12:
            P_SpawnStrobeFlash(sector, 35, 1);
            break;
        case 13:
            P_SpawnStrobeFlash(sector, 15, 1);
            break;
        case 14:
            P_SpawnDoorRaiseIn5Mins(sector);
            break;
        case 17:
            if (gameversion != version_zarn_1_2)
            {
                P_StartFireFlicker(sector);
            }
            break;
        default:
            break;
        }
    }
}

static void SpawnLineSpecials()
{
    numlinespecials = 0;
    for (int32_t i = 0; i < numlines; ++i)
    {
        const line_t *line = &lines[i];
        if (line->special == 48 || line->special == 85)
        {
            // Tested before the store, so the list can fill up exactly but never overflow.
            if (numlinespecials >= MAXLINESPECIALS)
            {
                int32_t scrollers = 0;
                for (int32_t j = 0; j < numlines; ++j)
                {
                    scrollers += lines[j].special == 48;
                }
                I_Error("Too many scrolling wall linedefs (%d)! (Vanilla limit is 64)", scrollers);
            }
            linespeciallist[numlinespecials++] = &lines[i];
        }
        else if (line->special == 271 || line->special == 272)
        {
            // Gives every sector with the line's tag a reference to this line for its sky. A line
            // with tag 0 therefore reaches all untagged sectors, and where two such lines share a
            // tag the later one wins.
            for (int32_t s = 0; s < numsectors; ++s)
            {
                if (sectors[s].tag == line->tag)
                {
                    sectors[s].sky = static_cast<int32_t>(0x80000000u | static_cast<uint32_t>(i));
                }
            }
        }
    }
}

// ---- Level name ----

// The entry of a name table, or null when the index is outside it (a warp
// to a map number the table has no name for).
static const char *NameAt(const char *const *table, int count, int index)
{
    return index >= 0 && index < count ? table[index] : nullptr;
}

static const char *LevelName(int32_t episode, int32_t map)
{
    const char *name = nullptr;
    switch (gamemission)
    {
    case mission_zarn:
    case mission_frux:
    {
        // Episodes have nine names each: episode 2, map 3 gives 9 + 2 = index 11.
        const int index = (episode - 1) * 9 + map - 1;
        name = gameversion == version_frux ? NameAt(mapnames_frux, NUM_MAPNAMES_FRUX, index)
                                           : NameAt(mapnames, NUM_MAPNAMES, index);
        break;
    }
    case mission_zarn2:
    case mission_zolt:
        name = vexhold && map <= 9 ? NameAt(mapnames_vexhold, NUM_MAPNAMES_VEXHOLD, map - 1)
                                   : NameAt(mapnames_commercial, NUM_MAPNAMES_COMMERCIAL, map - 1);
        break;
    case mission_qrb:
        // The names of several games share one table, so the map number is checked on its own: map
        // 0 would otherwise give index 63, which is inside the table but belongs to map 32 of
        // mission_gravelon.
        name = map >= 1 && map <= 32 ? NameAt(mapnames_commercial, NUM_MAPNAMES_COMMERCIAL, map + 63)
                                     : nullptr;
        break;
    case mission_gravelon:
        name = map >= 1 && map <= 32 ? NameAt(mapnames_commercial, NUM_MAPNAMES_COMMERCIAL, map + 31)
                                     : nullptr;
        break;
    default:
        break;
    }
    // The fallback also passes through DEH_String, so a null name never reaches it.
    return DEH_String(name != nullptr ? name : "UNKNOWN LEVEL");
}

// ---- The level setup ----

// The format flags of the map at marker lump m.
static int32_t FindMapFormat(int32_t m)
{
    int32_t format = 0;
    // The BEHAVIOR lump is optional and may lie past the end of the directory, hence the bounds
    // test before its name is read.
    if (m + ML_BEHAVIOR < numlumps && strncasecmp(lumpinfo[m + ML_BEHAVIOR]->name, "BEHAVIOR", 8) == 0)
    {
        format |= MFMT_MIREL;
    }

    const int32_t nodes_lump = m + ML_NODES;
    if (nodes_lump < numlumps && W_LumpLength(nodes_lump) > 0)
    {
        const lumpinfo_t *info = lumpinfo[nodes_lump];
        uint8_t head[8] = {};
        // Reads at most the signature's eight bytes straight from the file. A lump shorter than a
        // signature, or a short read, matches nothing and counts as plain BSP, which has no flag
        // of its own.
        const size_t want = info->size < 8 ? static_cast<size_t>(info->size) : 8;
        const size_t got = W_Read(info->wad_file, static_cast<unsigned int>(info->position), head, want);
        if (got == 8 && memcmp(head, DEEPBSP_SIGNATURE, 8) == 0)
        {
            format |= MFMT_DEEPBSP;
        }
        else if (got >= 4 && memcmp(head, "XNOD", 4) == 0)
        {
            format |= MFMT_XNOD;
        }
        else if (got >= 4 && memcmp(head, "ZNOD", 4) == 0)
        {
            format |= MFMT_ZNOD;
        }
    }
    else
    {
        format |= MFMT_NONODES;
    }

    return format;
}

// FindMapFormat sets at most one node flag, so the order of these tests does not affect the
// result. The Mirel bit is ignored here and printed separately.
static const char *NodeFormatName(int32_t format)
{
    if (format & MFMT_NONODES)
    {
        return "no nodes";
    }
    if (format & MFMT_ZNOD)
    {
        return "compressed VORNIX";
    }
    if (format & MFMT_XNOD)
    {
        return "VORNIX";
    }
    if (format & MFMT_DEEPBSP)
    {
        return "DeePBSP";
    }
    return "BSP";
}

// The sequence matters throughout: counters and shared pointers are reset before the loaders that
// fill them, and each loader relies on the tables loaded before it.
void P_SetupLevel(int32_t episode, int32_t map)
{
    const int32_t start_time = I_GetTimeMS();

    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        players[i].kill_count = players[i].item_count = players[i].secret_count = 0;
    }
    totalkills = totalitems = totalsecret = totalkilled = 0;
    // The completion fills the rest of the record; these two start afresh.
    wminfo.maxfrags = 0;
    wminfo.partime = 180;
    players[consoleplayer].view_z = 1;
    // The level a demo was to be skipped to has been reached, so normal timing and drawing resume.
    // A demowarp_episode of 0 matches any episode.
    if (demowarp == map && (demowarp_episode == 0 || demowarp_episode == episode))
    {
        demowarp = 0;
        singletics = 0;
        nodrawers = 0;
    }

    S_Start();

    // Frees the memory of the previous level in one sweep. Every pointer into it is stale from
    // here on, which is why the thinkers and brain targets are cleared next.
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    R_ColLight_ResetBanks();
    P_ClearThinkers();
    P_ClearBrainTargets();  // they pointed into the level just freed
    // Must come before the marker lookup, so that the lump number belongs to the reloaded
    // directory.
    if (reloadname != nullptr)
    {
        W_ReloadMarkedFile();
    }

    if (gamemode == mode_commercial)
    {
        // Map 7 gives MAP07 here, while the episodic games use names such as E1M7.
        DEH_snprintf(mapmarkername, sizeof(mapmarkername), "MAP%02d", map);
    }
    else
    {
        DEH_snprintf(mapmarkername, sizeof(mapmarkername), "E%dM%d", episode, map);
    }
    const int32_t m = W_GetNumForName(mapmarkername);
    maplumpnum = m;
    // Faults of the map's records are told once per lump, at the end.
    W_ForgetFaults();
    // Every map lump up to the blockmap must follow the marker.
    if (m + ML_BLOCKMAP >= numlumps)
    {
        const wad_file_t *file = lumpinfo[m]->wad_file;
        I_Error("P_SetupLevel: map %s in %s is cut short: %d of its %d lumps follow its marker",
                mapmarkername, file != nullptr && file->path != nullptr ? file->path : "?",
                numlumps - 1 - m, static_cast<int>(ML_BLOCKMAP));
    }
    leveltime = realleveltime = oldleveltime = 0;

    loadedmapformat = FindMapFormat(m);

    // Read first, but its line numbers can be checked only once the lines exist. When no usable
    // blockmap was loaded, one is built from the lines instead.
    const bool blockmap_loaded = P_LoadBlockMap(m + ML_BLOCKMAP);
    P_LoadVertexes(m + ML_VERTEXES);
    P_LoadSectors(m + ML_SECTORS);
    P_LoadSideDefs(m + ML_SIDEDEFS);
    if (loadedmapformat & MFMT_MIREL)
    {
        P_LoadLineDefs_Mirel(m + ML_LINEDEFS);
    }
    else
    {
        P_LoadLineDefs(m + ML_LINEDEFS);
    }
    if (blockmap_loaded)
    {
        P_CheckBlockMapLines();
    }
    else
    {
        P_CreateBlockMap();
    }

    // The VORNIX loader is given only the nodes lump, whereas the other two formats spread their
    // data over three lumps. A map flagged MFMT_NONODES takes the last branch.
    if (loadedmapformat & (MFMT_XNOD | MFMT_ZNOD))
    {
        P_LoadNodes_VORNIX(m + ML_NODES, (loadedmapformat & MFMT_ZNOD) != 0);
    }
    else if (loadedmapformat & MFMT_DEEPBSP)
    {
        P_LoadSubsectors_DeePBSP(m + ML_SSECTORS);
        P_LoadNodes_DeePBSP(m + ML_NODES);
        P_LoadSegs_DeePBSP(m + ML_SEGS);
    }
    else
    {
        P_LoadSubsectors(m + ML_SSECTORS);
        P_LoadNodes(m + ML_NODES);
        P_LoadSegs(m + ML_SEGS);
    }

    P_GroupLines();
    P_LoadReject(m + ML_REJECT);
    P_RemoveSlimeTrails();
    P_SegLengths(false);

    // P_LoadThings writes to both st_keyorskull and deathmatch_p, so resetting them after it would
    // lose what the map supplied.
    st_keyorskull[0] = st_keyorskull[1] = st_keyorskull[2] = 0;
    deathmatch_p = deathmatchstarts;
    bodyqueslot = 0;

    P_LoadThings(m + ML_THINGS);

    // Spawning waits until P_LoadThings has gathered the starts. The old mobj pointer is cleared
    // first because it may refer to the level that was freed.
    if (deathmatch)
    {
        for (int i = 0; i < MAXPLAYERS; ++i)
        {
            if (playeringame[i])
            {
                players[i].mobj = nullptr;
                G_DeathMatchSpawnPlayer(i);
            }
        }
    }

    iquehead = iquetail = 0;
    if (timelimit > 0 && deathmatch)
    {
        // 60 seconds of 35 tics make 2100 tics a minute, so a limit of 10 minutes gives 21000.
        levelTimeCount = WrapMul(timelimit, 2100);  // minutes in tics
        levelTimer = 1;
    }
    else
    {
        levelTimer = 0;
    }

    SpawnSectorSpecials();
    SpawnLineSpecials();

    P_ClearActiveCeilings();
    P_ClearActivePlats();
    // Wipes button timers left from the previous level, which would otherwise act on lines that no
    // longer exist. The list may not have been allocated yet.
    if (buttonlist != nullptr)
    {
        memset(static_cast<void *>(buttonlist), 0, sizeof(button_t) * static_cast<size_t>(maxbuttons));
    }

    if (precache && !demoplayback)
    {
        R_PrecacheLevel();
    }

    level_name = LevelName(episode, map);
    xom_spectating = 0;
    // Comes after the loaders and the specials, so that one report covers the faults noted by all
    // of them.
    W_ReportFaults("P_SetupLevel", mapmarkername);

    if (!rewind_restoring)
    {
        const char *format = (loadedmapformat & MFMT_MIREL) ? "Mirel" : "Zarn";
        const int32_t elapsed = I_GetTimeMS() - start_time;
        if (gamemode == mode_commercial)
        {
            printf("P_SetupLevel: MAP%02d, %s format (%s), loaded in %d ms.\n", map, format,
                   NodeFormatName(loadedmapformat), elapsed);
        }
        else
        {
            printf("P_SetupLevel: E%dM%d, %s format (%s), loaded in %d ms.\n", episode, map, format,
                   NodeFormatName(loadedmapformat), elapsed);
        }
    }
}
