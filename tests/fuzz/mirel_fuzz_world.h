// The Mirel world of the save and demo fuzzers, built in code: a hub of two
// maps (MAP01 with movers, lights, polyobjects, monsters and a looping
// script; MAP02 a plain room) with the flats, textures, sound sequences,
// map information and status-bar pictures that starting, saving, loading
// and playing a game need, and the start-up steps of the engine that those
// paths rely on. Included by one fuzzer source each.
// Depends on: the WAD writers, the script assembler, the engine's lump
// directory, render data, play start-up and sound sequences.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "acs_asm.h"
#include "d_player.h"
#include "g_game.h"
#include "info.h"
#include "m_argv.h"
#include "mirel_wad.h"
#include "p_mapinfo.h"
#include "p_setup.h"
#include "process.h"
#include "r_data.h"
#include "scratch_files.h"
#include "sn_sonix.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

// Sector tags of MAP01's rooms.
constexpr int FUZZ_TAG_PLAT = 2;
constexpr int FUZZ_TAG_CEILING = 3;
constexpr int FUZZ_TAG_DOOR = 4;
constexpr int FUZZ_TAG_WAGGLE = 5;

inline mirel_plan_t FuzzMap1()
{
    mirel_plan_t plan;
    // Three halls on the west, four small rooms in a column east of them,
    // and a solid strip on the far east that holds the polyobjects' walls.
    plan.rooms = {
        {0, 0, 512, 256, 0, 128, "FLOOR", "CEIL", 160, 1, 0, "WALL"},
        {0, 256, 256, 512, 0, 160, "FLOOR", "F_SKY", 180, 0, 0, "WALL"},
        {256, 256, 512, 512, 0, 160, "FLOOR", "F_SKY", 180, 0, 0, "WALL"},
        {512, 0, 640, 128, 32, 128, "FLOOR", "CEIL", 160, 0, FUZZ_TAG_PLAT, "WALL"},
        {512, 128, 640, 256, 0, 128, "FLOOR", "CEIL", 150, 0, FUZZ_TAG_CEILING, "WALL"},
        {512, 256, 640, 384, 0, 16, "FLOOR", "CEIL", 160, 0, FUZZ_TAG_DOOR, "WALL"},
        {512, 384, 640, 512, 0, 128, "FLOOR", "CEIL", 140, 0, FUZZ_TAG_WAGGLE, "WALL"},
        {640, 0, 768, 512, 0, 0, "FLOOR", "CEIL", 160, 0, 0, "WALL"},
    };
    plan.polys = {
        {7, 672, 32, 704, 96, 1, 128, 400, false, 0, 1, "WALL"},
        {7, 672, 160, 704, 224, 2, 384, 420, false, 0, 0, "WALL"},
        {7, 672, 288, 704, 352, 3, 576, 448, false, 0, 2, "WALL"},
    };
    auto thing = [](int16_t tid, int16_t x, int16_t y, int16_t angle, int16_t type) {
        mirel_thing_t t;
        t.tid = tid;
        t.x = x;
        t.y = y;
        t.angle = angle;
        t.type = type;
        t.options = 0x7E7;  // every skill, class and game mode
        return t;
    };
    plan.things = {
        thing(0, 128, 128, 0, 1),       thing(0, 96, 200, 0, 2),       thing(5, 400, 128, 180, 10030),
        thing(6, 300, 200, 90, 107),    thing(7, 420, 60, 270, 31),    thing(8, 200, 300, 0, 10060),
        thing(9, 60, 300, 0, 114),      thing(10, 460, 300, 180, 34),  thing(11, 300, 60, 0, 10030),
    };
    // A script that keeps the map busy: movers and polyobjects started in
    // turn, waits on them, map and world variables changed, a value left
    // on the stack across its delays.
    plan.behavior = AssembleBehavior(
        "script 1 open\n"
        "top:\n"
        " pushnumber 7\n"
        " lspec5direct 62 2 16 8 0 0\n"       // lift down, wait, up
        " lspec3direct 45 3 8 10\n"          // crusher
        " incmapvar 0\n"
        " pushnumber 3\n"
        " addworldvar 1\n"
        " delaydirect 9\n"
        " lspec5direct 2 1 8 64 0 0\n"       // turn polyobject 1
        " lspec5direct 4 2 8 0 32 0\n"       // move polyobject 2
        " lspec5direct 8 3 16 0 48 20\n"     // slide polyobject 3 open
        " delaydirect 13\n"
        " lspec3direct 12 4 32 30\n"         // door
        " lspec5direct 138 5 24 32 4 70\n"   // floor waggle
        " lspec5direct 116 5 200 100 4 4\n"  // strobe
        " tagwaitdirect 4\n"
        " delaydirect 5\n"
        " drop\n"
        " goto top\n"
        "script 2\n"
        " delaydirect 1000\n"
        " terminate\n");
    return plan;
}

inline mirel_plan_t FuzzMap2()
{
    mirel_plan_t plan = MirelSquareRoomPlan(256);
    mirel_thing_t start;
    start.x = 64;
    start.y = 64;
    start.type = 2;  // the second player's start
    plan.things.push_back(start);
    return plan;
}

inline WadWriter FuzzMirelWad()
{
    static const std::string playpal = MakePlaypal();
    static const std::string colormap = MakeColormap();
    WadWriter wad(true);
    wad.Add("PLAYPAL", playpal).Add("COLORMAP", colormap);
    wad.Add("MAPINFO", "map 1 \"HALLS\"\nwarptrans 1\nnext 2\ncluster 1\n"
                       "map 2 \"ANNEX\"\nwarptrans 2\nnext 1\ncluster 1\n");
    wad.Add("SNDSEQ", ":Platform\n playuntildone PlatformStart\n playrepeat StoneMove\n stopsound PlatformStop\nend\n"
                      ":DoorNormal\n play DoorOpen\n delay 20\n playrepeat StoneMove\n stopsound DoorCloseLight\nend\n"
                      ":DoorMetal\n playtime DoorOpen 12\n delayrand 2 6\n volume 80\n playrepeat MetalMove\n"
                      " stopsound PlatformStop\nend\n");
    wad.Add("F_START")
        .Add("FLOOR", MakeFlat(1))
        .Add("CEIL", MakeFlat(2))
        .Add("F_SKY", MakeFlat(3))
        .Add("F_022", MakeFlat(4))
        .Add("F_END");
    const std::string patch = MakeSolidPatch(64, 128, 5);
    wad.Add("WALLP", patch).Add("PNAMES", MakePnamesLump({"WALLP"}));
    wad.Add("TEXTURE1", MakeTexturesLump({{"NOTEX", 64, 128}, {"WALL", 64, 128}, {"SKY1", 64, 128}}));
    // The status bar's pictures of each class.
    const char letters[3] = {'f', 'c', 'm'};
    for (int cls = 0; cls < 3; ++cls)
    {
        wad.Add("WPSLOT" + std::to_string(cls), patch).Add("WPFULL" + std::to_string(cls), patch);
        wad.Add("CHAIN" + std::to_string(cls), patch);
        for (int i = 1; i <= 8; ++i)
        {
            wad.Add(std::string("LIFEGM") + letters[cls] + std::to_string(i), patch);
        }
        for (int i = 1; i <= 3; ++i)
        {
            wad.Add(std::string("WPIECE") + letters[cls] + std::to_string(i), patch);
        }
    }
    wad.Add("LIFEGEM", patch);
    AddMirelMap(wad, "MAP01", BuildMirelMap(FuzzMap1()));
    AddMirelMap(wad, "MAP02", BuildMirelMap(FuzzMap2()));
    return wad;
}

// Writes the world to wad_path and runs the start-up steps over it.
// Fatal errors here are not trapped: the fuzzer cannot run without it.
inline void StartFuzzMirelWorld(const std::string &wad_path)
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    FuzzWriteFile(wad_path, FuzzMirelWad().Build());
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        abort();
    }
    W_GenerateHashTable();
    R_InitFlats();
    R_InitTextures();
    skyflatnum = R_FlatNumForName("F_SKY");
    SN_InitSequenceScript();
    P_Init();
}
