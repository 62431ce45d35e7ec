// Map information: MAPINFO into MapInfo, and its lookups.
// Depends on: the script lexer, the lump directory.

#include "p_mapinfo.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "i_system.h"
#include "m_misc.h"
#include "p_anim.h"
#include "p_render.h"
#include "p_switch.h"
#include "p_terrain.h"
#include "sc_man.h"
#include "w_faults.h"
#include "w_wad.h"

mapinfo_t MapInfo[MAX_MAPS];
int32_t MapCount = MAX_MAPS - 1;

// The keywords of a map entry.
enum mapcmd_t
{
    MCMD_SKY1,
    MCMD_SKY2,
    MCMD_DOUBLESKY,
    MCMD_LIGHTNING,
    MCMD_FADETABLE,
    MCMD_CLUSTER,
    MCMD_WARPTRANS,
    MCMD_NEXT,
    MCMD_CDTRACK,
    MCMD_CD_IGNORED,  // CD track numbers of screens, read and dropped
};

static constexpr struct
{
    const char *name;
    mapcmd_t command;
} map_commands[] = {
    {"SKY1", MCMD_SKY1},
    {"SKY2", MCMD_SKY2},
    {"DOUBLESKY", MCMD_DOUBLESKY},
    {"LIGHTNING", MCMD_LIGHTNING},
    {"FADETABLE", MCMD_FADETABLE},
    {"CLUSTER", MCMD_CLUSTER},
    {"WARPTRANS", MCMD_WARPTRANS},
    {"NEXT", MCMD_NEXT},
    {"CDTRACK", MCMD_CDTRACK},
    {"CD_START_TRACK", MCMD_CD_IGNORED},
    {"CD_END1_TRACK", MCMD_CD_IGNORED},
    {"CD_END2_TRACK", MCMD_CD_IGNORED},
    {"CD_END3_TRACK", MCMD_CD_IGNORED},
    {"CD_INTERMISSION_TRACK", MCMD_CD_IGNORED},
    {"CD_TITLE_TRACK", MCMD_CD_IGNORED},
};

static void SetDefaults()
{
    mapinfo_t &info = MapInfo[0];
    info.cluster = 0;
    info.warpTrans = 0;
    info.nextMap = 1;
    info.cdTrack = 1;
    info.sky1Texture = static_cast<int16_t>(R_TextureNumForName("SKY1"));
    info.sky2Texture = info.sky1Texture;
    info.sky1ScrollDelta = 0;
    info.sky2ScrollDelta = 0;
    info.doubleSky = 0;
    info.lightning = 0;
    info.fadetable = W_GetNumForName("COLORMAP");
    M_StringCopy(info.name, "DEVELOPMENT MAP", sizeof(info.name));
}

static int16_t NextInt16()
{
    SC_MustGetNumber();
    return static_cast<int16_t>(sc_Number);
}

// A sky of map: a name no texture has is a fault of the MAPINFO lump,
// told with the others (texture 0, as ever).
static void Sky(int16_t *texture, int32_t *delta, int map)
{
    SC_MustGetString();
    const int lump = SC_LumpNum();
    const int number = lump >= 0 ? R_CheckTextureNumForName(sc_String) : R_TextureNumForName(sc_String);
    if (number < 0)
    {
        W_NoteFault(lump, "skies no texture lump defines, given texture 0",
                    "map " + std::to_string(map) + ", " + W_FaultName(sc_String) + " on line " +
                        std::to_string(sc_Line));
    }
    *texture = static_cast<int16_t>(std::max(number, 0));
    SC_MustGetNumber();
    *delta = WrapMul(sc_Number, 256);
}

// One keyword and its arguments; false when the token is no keyword.
static bool MapCommand(mapinfo_t &info, int map)
{
    for (const auto &cmd : map_commands)
    {
        if (!SC_Compare(cmd.name))
        {
            continue;
        }
        switch (cmd.command)
        {
        case MCMD_SKY1:
            Sky(&info.sky1Texture, &info.sky1ScrollDelta, map);
            break;
        case MCMD_SKY2:
            Sky(&info.sky2Texture, &info.sky2ScrollDelta, map);
            break;
        case MCMD_DOUBLESKY:
            info.doubleSky = 1;
            break;
        case MCMD_LIGHTNING:
            info.lightning = 1;
            break;
        case MCMD_FADETABLE:
            SC_MustGetString();
            info.fadetable = W_CheckNumForName(sc_String);
            if (info.fadetable < 0)
            {
                char text[128];
                snprintf(text, sizeof(text), "map %d names the fade table %.8s, which is not in the game data",
                         map, sc_String);
                SC_ScriptError(text);
            }
            break;
        case MCMD_CLUSTER:
            info.cluster = NextInt16();
            break;
        case MCMD_WARPTRANS:
            info.warpTrans = NextInt16();
            break;
        case MCMD_NEXT:
            info.nextMap = NextInt16();
            break;
        case MCMD_CDTRACK:
            info.cdTrack = NextInt16();
            break;
        case MCMD_CD_IGNORED:
            SC_MustGetNumber();
            break;
        }
        return true;
    }
    return false;
}

static std::string mapinfo_source;

const char *P_MapInfoSource()
{
    return mapinfo_source.c_str();
}

static void ReadMapInfo()
{
    MapCount = 1;
    SC_Open("MAPINFO");
    mapinfo_source = SC_Source();
    W_ForgetFaults();
    while (SC_GetString())
    {
        if (!SC_Compare("MAP"))
        {
            SC_ScriptError(nullptr);
        }
        SC_MustGetNumber();
        // The table holds maps 1 to 98 after its defaults.
        if (sc_Number < 1 || sc_Number >= MAX_MAPS)
        {
            SC_ScriptError(nullptr);
        }
        const int map = sc_Number;
        mapinfo_t &info = MapInfo[map];

        // A copy of the defaults that keeps the song SNDINFO gave the map.
        char song[MAPINFO_SONG_SIZE];
        memcpy(song, info.songLump, sizeof(song));
        info = MapInfo[0];
        memcpy(info.songLump, song, sizeof(song));
        info.warpTrans = static_cast<int16_t>(map);

        SC_MustGetString();
        M_StringCopy(info.name, sc_String, sizeof(info.name));

        while (SC_GetString())
        {
            if (SC_Compare("MAP"))
            {
                AlreadyGot = true;
                break;
            }
            if (!MapCommand(info, map))
            {
                SC_ScriptError(nullptr);
            }
        }
        if (map > MapCount)
        {
            MapCount = map;
        }
    }
    SC_Close();
    W_ReportFaults("P_InitMapInfo");
}

// A map with another fade table than the colour map is drawn from the fog
// table when it starts: the table is checked now, before the first tic.
static void CheckFogTable()
{
    const int32_t colormap = W_GetNumForName("COLORMAP");
    for (int map = 0; map <= MapCount; ++map)
    {
        // Entries MAPINFO left unset (no name) belong to no map.
        const mapinfo_t &info = MapInfo[map];
        if (info.name[0] != '\0' && info.fadetable != colormap)
        {
            R_CheckFogTable();
            return;
        }
    }
}

void P_Init()
{
    SetDefaults();
    ReadMapInfo();
    CheckFogTable();
    P_InitSwitchList();
    P_InitFTAnims();
    P_InitTerrainTypes();
}

int P_TranslateMap(int warp)
{
    for (int map = 1; map < MAX_MAPS; ++map)
    {
        if (MapInfo[map].warpTrans == warp)
        {
            return map;
        }
    }
    return -1;
}

const mapinfo_t *P_MapInfo(int map)
{
    return &MapInfo[map >= 1 && map <= MapCount ? map : 0];
}

int P_GetMapNextMap(int map)
{
    return P_MapInfo(map)->nextMap;
}
