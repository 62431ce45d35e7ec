// Level set-up of the Mirel engine: the order of the set-up, the four map
// lumps read here (VERTEXES, SECTORS, SIDEDEFS, LINEDEFS), THINGS handed
// to the actors, the thing-id list, the start checks, the line specials
// that act at load (scrolling walls, line identification), the fade table
// and the load report.
// Every index a lump gives (line vertexes and sides, side sectors) is
// checked and every line needs a front side, so that a malformed map ends
// with a fatal error naming the map and lump instead of a bad read.
// Depends on: the lump directory and the checked map-lump tables, zone
// memory, the timer, coloured sector lighting, the BSP, block map and
// reject readers, the map information, the renderer's data look-ups, the
// actors (thinkers, thing spawning), the specials, scripts and movers,
// polyobjects, sound, the message slot.

#include "p_setup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

#include "d_player.h"
#include "d_loop.h"
#include "i_video.h"
#include "i_system.h"
#include "i_timer.h"
#include "p_acs.h"
#include "p_anim.h"
#include "p_blockmap.h"
#include "p_bsp.h"
#include "p_game.h"
#include "p_lights.h"
#include "p_mapinfo.h"
#include "p_mapmove.h"
#include "p_mobj.h"
#include "p_movers.h"
#include "p_render.h"
#include "p_switch.h"
#include "po_man.h"
#include "r_collight.h"
#include "w_faults.h"
#include "w_maplump.h"
#include "w_nodes.h"
#include "z_zone.h"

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

lumpinfo_t *maplumpinfo;
int32_t maplumpnum;
char mapmarkername[9];

taggedline_t TaggedLines[MAX_TAGGED_LINES];
int32_t TaggedLineCount;
int32_t TIDList[MAX_TID_COUNT + 1];
mobj_t *TIDMobj[MAX_TID_COUNT];

mapthing_t playerstarts[MAX_PLAYER_STARTS][MAX_START_PLAYERS];
int32_t playerstartsingame[MAX_START_PLAYERS];
mapthing_t deathmatchstarts[MAX_DEATHMATCH_STARTS];
mapthing_t *deathmatch_p = deathmatchstarts;

mobj_t *corpseQueue[CORPSEQUEUESIZE];
int32_t corpseQueueSlot;
int32_t bodyqueslot;

int32_t TimerGame;
int32_t mapnodeformat;

// Line special of the line identification, and the scrolling walls.
constexpr uint8_t SPEC_LINE_SET_IDENTIFICATION = 121;
constexpr uint8_t SPEC_SCROLL_FIRST = 100;
constexpr uint8_t SPEC_SCROLL_LAST = 103;

#pragma pack(push, 1)
struct mapvertex_t
{
    int16_t x;
    int16_t y;
};
static_assert(sizeof(mapvertex_t) == 4);

struct mapsector_t
{
    int16_t floorheight;
    int16_t ceilingheight;
    char floorpic[8];
    char ceilingpic[8];
    int16_t lightlevel;
    uint16_t special;
    int16_t tag;
};
static_assert(sizeof(mapsector_t) == 26);

struct mapsidedef_t
{
    int16_t textureoffset;
    int16_t rowoffset;
    char toptexture[8];
    char bottomtexture[8];
    char midtexture[8];
    int16_t sector;
};
static_assert(sizeof(mapsidedef_t) == 30);

struct maplinedef_t
{
    uint16_t v1;
    uint16_t v2;
    uint16_t flags;
    uint8_t special;
    uint8_t args[5];
    uint16_t sidenum[2];
};
static_assert(sizeof(maplinedef_t) == 16);
#pragma pack(pop)
static_assert(sizeof(mapthing_t) == 20);

const char *P_MapLumpLabel(int32_t lump)
{
    return W_MapLumpLabel(lump, mapmarkername);
}

void *P_LevelTable(uint64_t count, size_t size, int32_t lump)
{
    return W_NewMapTable("P_SetupLevel", count, size, lump, mapmarkername);
}

// A flat or texture name of a map record: eight characters, not always
// terminated.
static void RecordName(char out[9], const char *name)
{
    memcpy(out, name, 8);
    out[8] = '\0';
}

// The flat a sector record names, the sky flat for one no file holds (a
// fault of its SECTORS lump).
static int SectorFlat(const char *name, int32_t lump, int32_t sector)
{
    const int flat = R_CheckFlatNumForName(name);
    if (flat < 0)
    {
        W_NoteFault(lump, W_FAULT_UNKNOWN_FLAT, "sector " + std::to_string(sector) + ", " + W_FaultName(name));
        return skyflatnum;
    }
    return flat;
}

// The texture a side record names, none (0) for one no texture lump
// defines (a fault of its SIDEDEFS lump).
static int SideTexture(const char *name, int32_t lump, int32_t side)
{
    const int texture = R_CheckTextureNumForName(name);
    if (texture < 0)
    {
        W_NoteFault(lump, W_FAULT_UNKNOWN_TEXTURE, "side " + std::to_string(side) + ", " + W_FaultName(name));
        return 0;
    }
    return texture;
}

// ---- The four map lumps ----

void P_LoadVertexes(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadVertexes", lump, mapmarkername, 0, sizeof(mapvertex_t));
    numvertexes = table.count;
    vertexes = P_LevelTableOf<vertex_t>(static_cast<uint64_t>(numvertexes), lump);
    for (int32_t i = 0; i < numvertexes; ++i)
    {
        const mapvertex_t mv = W_MapRecord<mapvertex_t>(table, i);
        vertex_t &v = vertexes[i];
        v.x = v.rx = IntToFixed(mv.x);
        v.y = v.ry = IntToFixed(mv.y);
        v.moved = 0;
    }
    W_FreeMapTable(&table);
}

void P_LoadSectors(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSectors", lump, mapmarkername, 0, sizeof(mapsector_t));
    numsectors = table.count;
    if (numsectors == 0)
    {
        W_FreeMapTable(&table);
        I_Error("P_LoadSectors: No sectors in map! (%s)", P_MapLumpLabel(lump));
    }
    sectors = P_LevelTableOf<sector_t>(static_cast<uint64_t>(numsectors), lump);
    for (int32_t i = 0; i < numsectors; ++i)
    {
        const mapsector_t ms = W_MapRecord<mapsector_t>(table, i);
        sector_t &sector = sectors[i];
        char name[9];
        sector.floorheight = IntToFixed(ms.floorheight);
        sector.ceilingheight = IntToFixed(ms.ceilingheight);
        RecordName(name, ms.floorpic);
        sector.floorpic = static_cast<int16_t>(SectorFlat(name, lump, i));
        RecordName(name, ms.ceilingpic);
        sector.ceilingpic = static_cast<int16_t>(SectorFlat(name, lump, i));
        sector.lightlevel = ms.lightlevel;
        sector.maplightlevel = ms.lightlevel;
        sector.special = ms.special;
        sector.tag = ms.tag;
        sector.oldfloorheight = sector.interpfloorheight = sector.floorheight;
        sector.oldceilingheight = sector.interpceilingheight = sector.ceilingheight;
        sector.oldgametic = -1;
    }
    W_FreeMapTable(&table);
    R_ColLight_LoadMapLUT(mapmarkername, &sectors[0].colbank, numsectors, sizeof(sector_t));
}

void P_LoadSideDefs(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadSideDefs", lump, mapmarkername, 0, sizeof(mapsidedef_t));
    numsides = table.count;
    sides = P_LevelTableOf<side_t>(static_cast<uint64_t>(numsides), lump);
    for (int32_t i = 0; i < numsides; ++i)
    {
        const mapsidedef_t ms = W_MapRecord<mapsidedef_t>(table, i);
        side_t &side = sides[i];
        char name[9];
        side.textureoffset = IntToFixed(ms.textureoffset);
        side.rowoffset = IntToFixed(ms.rowoffset);
        RecordName(name, ms.toptexture);
        side.toptexture = static_cast<int16_t>(SideTexture(name, lump, i));
        RecordName(name, ms.bottomtexture);
        side.bottomtexture = static_cast<int16_t>(SideTexture(name, lump, i));
        RecordName(name, ms.midtexture);
        side.midtexture = static_cast<int16_t>(SideTexture(name, lump, i));
        if (ms.sector < 0 || ms.sector >= numsectors)
        {
            W_FreeMapTable(&table);
            I_Error("P_LoadSideDefs: sidedef %d references a non-existent sector %d (%s)", i, ms.sector,
                    P_MapLumpLabel(lump));
        }
        side.sector = &sectors[ms.sector];
        side.scrollx = side.textureoffset;
        side.scrolly = side.rowoffset;
    }
    W_FreeMapTable(&table);
}

// The slope class of a line: the signs of dy/dx as FixedDiv gives them,
// whose saturation for steep lines leaves only the signs to decide.
static int32_t SlopeType(fixed_t dx, fixed_t dy)
{
    if (dx == 0)
    {
        return ST_VERTICAL;
    }
    if (dy == 0)
    {
        return ST_HORIZONTAL;
    }
    return FixedDiv(dy, dx) > 0 ? ST_POSITIVE : ST_NEGATIVE;
}

void P_LoadLineDefs(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadLineDefs", lump, mapmarkername, 0, sizeof(maplinedef_t));
    numlines = table.count;
    lines = P_LevelTableOf<line_t>(static_cast<uint64_t>(numlines), lump);
    for (int32_t i = 0; i < numlines; ++i)
    {
        const maplinedef_t ml = W_MapRecord<maplinedef_t>(table, i);
        line_t &line = lines[i];
        if (ml.v1 >= numvertexes || ml.v2 >= numvertexes)
        {
            W_FreeMapTable(&table);
            I_Error("P_LoadLineDefs: linedef %d references a non-existent vertex %u (%s)", i,
                    static_cast<unsigned>(ml.v1 >= numvertexes ? ml.v1 : ml.v2), P_MapLumpLabel(lump));
        }
        for (int s = 0; s < 2; ++s)
        {
            const uint16_t side = ml.sidenum[s];
            if ((side == NO_SIDE_NUM && s == 0) || (side != NO_SIDE_NUM && side >= numsides))
            {
                W_FreeMapTable(&table);
                if (side == NO_SIDE_NUM)
                {
                    I_Error("P_LoadLineDefs: linedef %d has no front sidedef (%s)", i, P_MapLumpLabel(lump));
                }
                I_Error("P_LoadLineDefs: linedef %d references a non-existent sidedef %u (%s)", i,
                        static_cast<unsigned>(side), P_MapLumpLabel(lump));
            }
        }
        line.flags = ml.flags;
        line.special = ml.special;
        memcpy(line.args, ml.args, sizeof(line.args));
        line.vertex1 = &vertexes[ml.v1];
        line.vertex2 = &vertexes[ml.v2];
        line.dx = WrapSub(line.vertex2->x, line.vertex1->x);
        line.dy = WrapSub(line.vertex2->y, line.vertex1->y);
        line.slopetype = SlopeType(line.dx, line.dy);
        if (line.vertex1->x < line.vertex2->x)
        {
            line.bbox[BOXLEFT] = line.vertex1->x;
            line.bbox[BOXRIGHT] = line.vertex2->x;
        }
        else
        {
            line.bbox[BOXLEFT] = line.vertex2->x;
            line.bbox[BOXRIGHT] = line.vertex1->x;
        }
        if (line.vertex1->y < line.vertex2->y)
        {
            line.bbox[BOXBOTTOM] = line.vertex1->y;
            line.bbox[BOXTOP] = line.vertex2->y;
        }
        else
        {
            line.bbox[BOXBOTTOM] = line.vertex2->y;
            line.bbox[BOXTOP] = line.vertex1->y;
        }
        line.sidenum[0] = ml.sidenum[0];
        line.sidenum[1] = ml.sidenum[1];
        line.frontsector = sides[line.sidenum[0]].sector;
        line.backsector = line.sidenum[1] != NO_SIDE_NUM ? sides[line.sidenum[1]].sector : nullptr;
    }
    W_FreeMapTable(&table);
}

// ---- Things ----

static void P_LoadThings(int32_t lump)
{
    maptable_t table = W_ReadMapTable("P_LoadThings", lump, mapmarkername, 0, sizeof(mapthing_t));
    for (int32_t i = 0; i < table.count; ++i)
    {
        mapthing_t thing = W_MapRecord<mapthing_t>(table, i);
        P_SpawnMapThing(&thing);
    }
    W_FreeMapTable(&table);
}

// The thing ids of the level's map objects in thinker order.
void P_CreateTIDList()
{
    int32_t count = 0;
    for (thinker_t *t = thinkercap.next; t != &thinkercap; t = t->next)
    {
        if (t->function != P_MobjThinker)
        {
            continue;
        }
        mobj_t *mobj = reinterpret_cast<mobj_t *>(t);
        if (mobj->tid == 0)
        {
            continue;
        }
        if (count == MAX_TID_COUNT)
        {
            I_Error("P_CreateTIDList: MAX_TID_COUNT (%d) exceeded.", MAX_TID_COUNT);
        }
        TIDList[count] = mobj->tid;
        TIDMobj[count] = mobj;
        ++count;
    }
    TIDList[count] = 0;
}

static void P_InitCorpseQueue()
{
    for (mobj_t *&slot : corpseQueue)
    {
        slot = nullptr;
    }
    corpseQueueSlot = 0;
}

// Every player in the game needs a start: in deathmatch enough deathmatch
// starts, otherwise a start of their own. All eight slots are checked, so
// that a fifth player without a start is refused like the first four.
static void P_CheckStarts(int32_t things)
{
    if (deathmatch)
    {
        int32_t players_in = 0;
        for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
        {
            players_in += playeringame[i] != 0;
        }
        const int32_t spots = static_cast<int32_t>(deathmatch_p - deathmatchstarts);
        if (players_in > spots)
        {
            I_Error("P_LoadThings: Player count (%d) exceeds deathmatch spots (%d) (%s)", players_in, spots,
                    P_MapLumpLabel(things));
        }
        return;
    }
    for (int i = 0; i < maxplayers && i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && !playerstartsingame[i])
        {
            I_Error("P_LoadThings: Player %d start missing (vanilla crashes here) (%s)", i + 1,
                    P_MapLumpLabel(things));
        }
    }
}

const char *P_MapStartsProblem(int map, int dm, int players)
{
    static char problem[96];
    char marker[16];
    snprintf(marker, sizeof(marker), "MAP%02d", map);
    const int32_t m = W_CheckNumForName(marker);
    if (m < 0 || m + ML_THINGS >= numlumps)
    {
        snprintf(problem, sizeof(problem), "%s is missing", marker);
        return problem;
    }

    // The same records the spawner keeps: player starts by player (types
    // 1..4 and 9100..9103, start groups 0..9) and the first sixteen
    // deathmatch starts.
    bool has_start[MAX_START_PLAYERS] = {};
    int dm_starts = 0;
    maptable_t table = W_ReadMapTable("P_MapStartsProblem", m + ML_THINGS, marker, 0, sizeof(mapthing_t));
    for (int32_t i = 0; i < table.count; ++i)
    {
        const mapthing_t thing = W_MapRecord<mapthing_t>(table, i);
        if (thing.type == 11)
        {
            dm_starts += dm_starts < MAX_DEATHMATCH_STARTS;
        }
        else if (thing.args[0] < MAX_PLAYER_STARTS && thing.type >= 1 && thing.type <= 4)
        {
            has_start[thing.type - 1] = true;
        }
        else if (thing.args[0] < MAX_PLAYER_STARTS && thing.type >= 9100 && thing.type <= 9103)
        {
            has_start[thing.type - 9096] = true;
        }
    }
    W_FreeMapTable(&table);

    if (dm)
    {
        if (players > dm_starts)
        {
            snprintf(problem, sizeof(problem), "%s has %d deathmatch starts for %d players", marker, dm_starts,
                     players);
            return problem;
        }
        return nullptr;
    }
    for (int i = 0; i < players && i < MAX_START_PLAYERS; ++i)
    {
        if (!has_start[i])
        {
            snprintf(problem, sizeof(problem), "%s has no start for player %d of %d", marker, i + 1, players);
            return problem;
        }
    }
    return nullptr;
}

// Line specials that act at load: scrolling walls join the scroll list;
// the line identification special records its number and is cleared.
static void P_SpawnLineSpecials()
{
    TaggedLineCount = 0;
    numlinespecials = 0;
    linespeciallist.clear();
    for (int32_t i = 0; i < numlines; ++i)
    {
        line_t &line = lines[i];
        if (line.special >= SPEC_SCROLL_FIRST && line.special <= SPEC_SCROLL_LAST)
        {
            linespeciallist.push_back(&line);
            ++numlinespecials;
        }
        else if (line.special == SPEC_LINE_SET_IDENTIFICATION)
        {
            if (line.args[0] != 0)
            {
                if (TaggedLineCount == MAX_TAGGED_LINES)
                {
                    I_Error("P_SpawnSpecials: MAX_TAGGED_LINES (%d) exceeded.", MAX_TAGGED_LINES);
                }
                TaggedLines[TaggedLineCount].line = &line;
                TaggedLines[TaggedLineCount].lineTag = line.args[0];
                ++TaggedLineCount;
            }
            line.special = 0;
        }
    }
}

// The map's fade table: the standard colour map keeps full-bright sprites
// bright; any other table turns them off and draws from the fog map.
static void P_InstallFadeTable()
{
    const int32_t colormap = W_GetNumForName("COLORMAP");
    LevelUseFullBright = P_MapInfo(gamemap)->fadetable == colormap;
    R_InitTrueColormaps(LevelUseFullBright ? "COLORMAP" : "FOGMAP");
}

// ---- Format detection ----

const char *P_NodeFormatName(int32_t format)
{
    switch (format)
    {
    case MAPNODES_NONE:
        return "no nodes";
    case MAPNODES_ZNOD:
        return "compressed Vornix";
    case MAPNODES_XNOD:
        return "Vornix";
    case MAPNODES_DEEPBSP:
        return "DeePBSP";
    default:
        return "BSP";
    }
}

static int32_t DetectNodeFormat(int32_t lump)
{
    if (lump >= numlumps)
    {
        return MAPNODES_NONE;
    }
    const int32_t length = W_LumpLength(lump);
    if (length <= 0)
    {
        return MAPNODES_NONE;
    }
    uint8_t head[8] = {};
    const uint8_t *data = static_cast<const uint8_t *>(W_CacheLumpNum(lump, PU_CACHE));
    memcpy(head, data, length < 8 ? static_cast<size_t>(length) : 8);
    W_ReleaseLumpNum(lump);
    if (length >= 8 && memcmp(head, DEEPBSP_SIGNATURE, 8) == 0)
    {
        return MAPNODES_DEEPBSP;
    }
    if (length >= 4 && memcmp(head, "XNOD", 4) == 0)
    {
        return MAPNODES_XNOD;
    }
    if (length >= 4 && memcmp(head, "ZNOD", 4) == 0)
    {
        return MAPNODES_ZNOD;
    }
    return MAPNODES_CLASSIC;
}

static bool HasScriptLump(int32_t lump)
{
    return lump < numlumps && strncasecmp(lumpinfo[lump]->name, "BEHAVIOR", 8) == 0;
}

// ---- The set-up ----

void G_DoLoadLevel()
{
    if (wipegamestate == GS_LEVEL)
    {
        wipegamestate = -1;  // forces a screen wipe
    }
    gamestate = GS_LEVEL;
    for (int i = 0; i < MAXPLAYERS; ++i)
    {
        if (playeringame[i] && players[i].player_state == PST_DEAD)
        {
            players[i].player_state = PST_REBORN;
        }
        memset(players[i].frags, 0, sizeof(players[i].frags));
    }

    const int32_t start_time = I_GetTimeMS();

    for (player_t &player : players)
    {
        player.kill_count = player.item_count = player.secret_count = 0;
    }
    // The player's think sets the real eye height on the first tic.
    players[consoleplayer].view_z = 1;
    if (demowarp == gamemap)
    {
        demowarp = 0;
        nodrawers = 0;
        singletics = 0;
    }

    // The running sequences sound from the level being freed.
    SN_StopAllSequences();
    Z_FreeTagRange(PU_LEVEL, PU_LEVSPEC);
    R_ColLight_ResetBanks();
    P_InitThinkers();
    leveltime = realleveltime = oldleveltime = 0;
    P_ClearSlideLine();

    // Once the game runs, a map whose lumps are refused gives up the load;
    // the game action loop goes back to the title.
    const i_recoverable_scope_t recoverable;
    snprintf(mapmarkername, sizeof(mapmarkername), "MAP%02d", gamemap);
    const int32_t m = W_GetNumForName(mapmarkername);
    maplumpnum = m;
    maplumpinfo = lumpinfo[m];
    // Faults of the map's records are told once per lump, at the end.
    W_ForgetFaults();
    const bool mirel_scripts = HasScriptLump(m + ML_BEHAVIOR);
    mapnodeformat = DetectNodeFormat(m + ML_NODES);
    // The data lumps up to REJECT must follow the marker; a missing
    // BLOCKMAP is built instead.
    if (m + ML_REJECT >= numlumps)
    {
        const wad_file_t *file = lumpinfo[m]->wad_file;
        I_Error("P_SetupLevel: map %s in %s is cut short: %d of its %d lumps follow its marker",
                mapmarkername, file != nullptr && file->path != nullptr ? file->path : "?",
                numlumps - 1 - m, static_cast<int>(ML_REJECT));
    }

    const bool blockmap_loaded = P_LoadBlockMap(m + ML_BLOCKMAP);
    P_LoadVertexes(m + ML_VERTEXES);
    P_LoadSectors(m + ML_SECTORS);
    P_LoadSideDefs(m + ML_SIDEDEFS);
    P_LoadLineDefs(m + ML_LINEDEFS);
    if (!blockmap_loaded || !P_CheckBlockMap())
    {
        P_CreateBlockMap();
    }

    switch (mapnodeformat)
    {
    case MAPNODES_XNOD:
    case MAPNODES_ZNOD:
        P_LoadNodes_Vornix(m + ML_NODES, mapnodeformat == MAPNODES_ZNOD);
        break;
    case MAPNODES_DEEPBSP:
        P_LoadSubsectors_DeePBSP(m + ML_SSECTORS);
        P_LoadNodes_DeePBSP(m + ML_NODES);
        P_LoadSegs_DeePBSP(m + ML_SEGS);
        break;
    default:
        P_LoadSubsectors(m + ML_SSECTORS);
        P_LoadNodes(m + ML_NODES);
        P_LoadSegs(m + ML_SEGS);
        break;
    }
    P_LoadReject(m + ML_REJECT);
    P_GroupLines();
    P_RemoveSlimeTrails();
    P_SegLengths();

    bodyqueslot = 0;
    po_NumPolyobjs = 0;
    deathmatch_p = deathmatchstarts;
    // The start flags belong to this map: one kept from an earlier map
    // would let a map without a player's start pass the check below and
    // leave that player without a body.
    for (int32_t &seen : playerstartsingame)
    {
        seen = 0;
    }
    P_LoadThings(m + ML_THINGS);
    P_CreateTIDList();
    P_InitCorpseQueue();
    P_CheckStarts(m + ML_THINGS);
    PO_Init(m + ML_THINGS);
    P_LoadACScripts(m + ML_BEHAVIOR);

    TimerGame = 0;
    if (deathmatch)
    {
        G_DeathMatchSpawnPlayers();
        TimerGame = WrapMul(timelimit, 35 * 60);
    }

    P_SpawnPhasedLights();
    P_SpawnLineSpecials();
    P_ClearActiveMovers();
    P_ClearButtons();
    P_InitFTAnims();
    P_InstallFadeTable();
    if (precache && !demoplayback)
    {
        R_PrecacheLevel();
    }
    xom_spectating = 0;
    P_InitLightning();

    S_StopAllSound();
    SN_StopAllSequences();
    if (!nodrawers && (gamemap != Mus_Song || mus_force_replay))
    {
        S_StartSong(gamemap);
    }

    W_ReportFaults("P_SetupLevel", mapmarkername);
    if (!rewind_restoring)
    {
        printf("P_SetupLevel: MAP%02d (\"%s\"), %s format (%s), loaded in %d ms.\n", gamemap,
               P_MapInfo(gamemap)->name, mirel_scripts ? "Mirel" : "Zarn", P_NodeFormatName(mapnodeformat),
               I_GetTimeMS() - start_time);
    }

    if (usergame)
    {
        displayplayer = consoleplayer;
    }
    gameaction = ga_nothing;
    Z_CheckHeap();
    G_ClearInput();
    paused = 0;

    if (testcontrols)
    {
        CT_SetMessage(&players[consoleplayer], "PRESS ESCAPE TO QUIT.");
    }
}
