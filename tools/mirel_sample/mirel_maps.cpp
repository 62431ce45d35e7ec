// The sample's maps: MAP01 and MAP02 form a hub (the door of MAP01 opens by
// script, a switch turns a polyobject, portals lead back and forth, and a
// world variable counts the visits of MAP02, whose portal wall flickers,
// whose yard holds a sliding polyobject door and whose shrine's switch
// ends the game); MAP03 is a hub of its own
// with a door raised by use, a script that waits for it and a flooded yard.

#include <stdexcept>

#include "acs_asm.h"
#include "mirel_sample.h"
#include "mirel_wad.h"

namespace
{

// Line specials used here.
constexpr uint8_t SPEC_RAISE_DOOR = 12;
constexpr uint8_t SPEC_GO_TO_MAP = 74;
constexpr uint8_t SPEC_END_GAME = 75;
constexpr uint8_t SPEC_START_SCRIPT = 80;
constexpr uint8_t SPEC_POLY_DOOR_SLIDE = 8;

// MAP02's polyobject door.
constexpr int POLY_DOOR = 1;

mirel_room_t Room(int x0, int x1, int floor, int ceiling, bool sky, const char *wall, int tag = 0)
{
    return {x0, 0, x1, 384, floor, ceiling, "FLOOR1", sky ? "F_SKY" : "CEIL1", 176, 0, tag, wall};
}

mirel_room_t Solid(int x0, int x1)
{
    return {x0, 0, x1, 384, 0, 0, "FLOOR1", "CEIL1", 128, 0, 0, "MWALL1"};
}

mirel_plan_t Map01()
{
    mirel_plan_t plan;
    plan.rooms = {
        Room(0, 512, 0, 160, false, "MWALL1"),
        Room(512, 528, 0, 0, false, "MDOOR1", 1),
        Room(528, 1040, 0, 192, true, "MWALL2"),
        Solid(1040, 1168),
    };
    // The hall's door opens by the open script; the yard's far wall is the
    // portal to MAP02 and its north wall the switch of the polyobject.
    plan.specials = {
        {2, 3, LINE_SPAC_PUSH | LINE_REPEAT, SPEC_GO_TO_MAP, {2, 0, 0, 0, 0}, "MDOOR1"},
        {2, -1, LINE_SPAC_USE | LINE_REPEAT, SPEC_START_SCRIPT, {2, 0, 0, 0, 0}, "SW_1_UP"},
    };
    plan.polys = {{3, 1072, 160, 1136, 224, 1, 784, 192, false, 0, 0, "MWALL2"}};
    AddMirelStarts(plan, 0, 96, 144, 0);
    AddMirelStarts(plan, 1, 920, 144, 180);
    AddMirelDeathmatchStarts(plan, 64, 64, 112, 256);
    AddMirelPickups(plan, 200, 168);
    plan.behavior = AssembleBehavior(MirelMapScript(1));
    return plan;
}

mirel_plan_t Map02()
{
    mirel_plan_t plan;
    // The yard comes first so that it owns the front of the portal wall.
    // East of the yard lies the shrine whose walls are the last switch:
    // using one wins the game and the finale begins.
    plan.rooms = {
        Room(64, 640, 0, 256, true, "MWALL2"),
        Solid(0, 64),
        Room(640, 832, 16, 192, false, "MWALL1"),
    };
    plan.rooms[2].floor_flat = "FLOOR2";
    plan.specials = {
        {0, 1, LINE_SPAC_PUSH | LINE_REPEAT, SPEC_GO_TO_MAP, {1, 1, 0, 0, 0}, "MGLOW1"},
        {2, -1, LINE_SPAC_USE, SPEC_END_GAME, {0, 0, 0, 0, 0}, "SW_2_UP"},
    };
    // A sliding block in the yard, built in the solid strip.
    plan.polys = {{1, 16, 160, 48, 224, POLY_DOOR, 288, 144, false, 0, 0, "MDOOR1"}};
    AddMirelStarts(plan, 0, 128, 144, 0);
    AddMirelDeathmatchStarts(plan, 160, 40, 144, 304);
    plan.behavior = AssembleBehavior(MirelMapScript(2));
    return plan;
}

mirel_plan_t Map03()
{
    mirel_plan_t plan;
    plan.rooms = {
        Room(0, 384, 0, 128, false, "MWALL1"),
        Room(384, 400, 0, 0, false, "MDOOR1", 2),
        Room(400, 784, 0, 160, true, "MWALL2"),
    };
    plan.rooms[2].floor_flat = "X_005";  // a flooded yard
    plan.specials = {
        {0, 1, LINE_SPAC_USE | LINE_REPEAT, SPEC_RAISE_DOOR, {2, 16, 150, 0, 0}, ""},
        {2, -1, LINE_SPAC_USE, SPEC_START_SCRIPT, {1, 0, 0, 0, 0}, "SW_1_UP"},
    };
    AddMirelStarts(plan, 0, 64, 144, 0);
    AddMirelDeathmatchStarts(plan, 48, 48, 96, 288);
    plan.behavior = AssembleBehavior(MirelMapScript(3));
    return plan;
}

}  // namespace

std::string MirelMapScript(int map)
{
    switch (map)
    {
    case 1:
        return "; A second after the level starts the door of tag 1 opens.\n"
               "script 1 open\n"
               "  delaydirect 35\n"
               "  beginprint\n"
               "  pushnumber \"THE GATE OPENS.\"\n"
               "  printstring\n"
               "  endprint\n"
               "  lspec2direct 11 1 16        ; open door: tag 1, speed 16\n"
               "  terminate\n"
               "\n"
               "; The yard's switch turns polyobject 1 by a quarter turn.\n"
               "script 2\n"
               "  lspec3direct 2 1 16 64      ; rotate left: polyobject 1, speed 16, 64/256\n"
               "  polywaitdirect 1\n"
               "  terminate\n";
    case 2:
        return "; Counts the visits of the hub's second map in world variable 0.\n"
               "script 1 open\n"
               "  incworldvar 0\n"
               "  beginprint\n"
               "  pushnumber \"VISITS: \"\n"
               "  printstring\n"
               "  pushworldvar 0\n"
               "  printnumber\n"
               "  endprint\n"
               "  terminate\n";
    case 3:
        return "; The switch raises the door of tag 2 and reports when it is down again.\n"
               "script 1\n"
               "  lspec3direct 12 2 16 150    ; raise door: tag 2, speed 16, wait 150\n"
               "  tagwaitdirect 2\n"
               "  beginprint\n"
               "  pushnumber \"THE DOOR IS SHUT.\"\n"
               "  printstring\n"
               "  endprint\n"
               "  terminate\n";
    default:
        throw std::invalid_argument("no script for that map");
    }
}

void AddMirelMaps(WadWriter &wad)
{
    AddMirelMap(wad, "MAP01", BuildMirelMap(Map01()));
    // Using any wall of MAP02's block but the first (its start line) slides
    // it north by 64 units at 2 units a tic, waits two seconds and closes.
    mirel_map_t map02 = BuildMirelMap(Map02());
    for (size_t i = 0; i + 3 < map02.linedefs.size(); ++i)
    {
        if (map02.linedefs[i].special == 1 && map02.linedefs[i].args[0] == POLY_DOOR)
        {
            for (size_t k = i + 1; k <= i + 3; ++k)
            {
                map02.linedefs[k].flags |= LINE_SPAC_USE | LINE_REPEAT;
                map02.linedefs[k].special = SPEC_POLY_DOOR_SLIDE;
                map02.linedefs[k].args = {POLY_DOOR, 16, 64, 64, 70};
            }
        }
    }
    AddMirelMap(wad, "MAP02", map02);
    AddMirelMap(wad, "MAP03", BuildMirelMap(Map03()));
}
