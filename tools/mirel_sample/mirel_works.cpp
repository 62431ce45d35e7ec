// The sample's MAP04, "Sample Works": the movers, lights and teleporter of
// the line specials and scripts. An open script raises a stair of three
// steps out of the floor, waits for it and sets the far hall glowing;
// walking onto the lift lowers it to the pit and back; stepping onto the
// pit's far strip teleports to the map spot in the first room.

#include "acs_asm.h"
#include "mirel_sample.h"
#include "mirel_wad.h"

namespace
{

constexpr uint8_t SPEC_PLAT_DOWN_WAIT_UP = 62;
constexpr uint8_t SPEC_TELEPORT = 70;
// Editor number of the map spot, the invisible landing place.
constexpr int16_t MAP_SPOT = 5;
// On every skill, for every class, in every kind of game.
constexpr int16_t EVERYWHERE = 0x7E7;
constexpr int STAIR_SPECIAL_A = 26;
constexpr int STAIR_SPECIAL_B = 27;

mirel_room_t Slab(int x0, int x1, int floor, int ceiling, const char *flat, const char *wall, int tag = 0,
                  int special = 0)
{
    return {x0, 0, x1, 384, floor, ceiling, flat, "CEIL1", 176, special, tag, wall};
}

}  // namespace

std::string MirelWorksScript()
{
    return "; Two seconds in, the stair of tag 4 rises; when it stands, the\n"
           "; hall of tag 5 starts to glow.\n"
           "script 1 open\n"
           "  delaydirect 70\n"
           "  beginprint\n"
           "  pushnumber \"THE STAIRS RISE.\"\n"
           "  printstring\n"
           "  endprint\n"
           "  lspec5direct 27 4 8 8 0 0   ; stairs up: tag 4, 1 unit a tic, steps of 8\n"
           "  tagwaitdirect 4\n"
           "  lspec4direct 114 5 224 128 35 ; glow: tag 5, between 224 and 128\n"
           "  terminate\n";
}

void AddMirelWorksMap(WadWriter &wad)
{
    mirel_plan_t plan;
    plan.rooms = {
        Slab(0, 384, 0, 192, "FLOOR1", "MWALL1"),
        Slab(384, 448, 0, 192, "FLOOR2", "MWALL1", 4),
        Slab(448, 512, 0, 192, "FLOOR2", "MWALL1", 0, STAIR_SPECIAL_A),
        Slab(512, 576, 0, 192, "FLOOR2", "MWALL1", 0, STAIR_SPECIAL_B),
        Slab(576, 960, 32, 224, "FLOOR1", "MWALL2", 5),
        Slab(960, 1088, 32, 224, "FLOOR2", "MWALL2", 3),
        Slab(1088, 1472, -64, 224, "FLOOR1", "MWALL1"),
        Slab(1472, 1536, -64, 224, "FLOOR2", "MWALL1"),
    };
    plan.specials = {
        // Onto the lift from the hall or from the pit: down, wait 3 s, up.
        {4, 5, LINE_SPAC_CROSS | LINE_REPEAT, SPEC_PLAT_DOWN_WAIT_UP, {3, 32, 105, 0, 0}, ""},
        {5, 6, LINE_SPAC_CROSS | LINE_REPEAT, SPEC_PLAT_DOWN_WAIT_UP, {3, 32, 105, 0, 0}, ""},
        {6, 7, LINE_SPAC_CROSS | LINE_REPEAT, SPEC_TELEPORT, {1, 0, 0, 0, 0}, ""},
    };
    AddMirelStarts(plan, 0, 64, 144, 0);
    AddMirelDeathmatchStarts(plan, 48, 48, 96, 288);
    mirel_thing_t spot;
    spot.tid = 1;
    spot.x = 256;
    spot.y = 192;
    spot.type = MAP_SPOT;
    spot.options = EVERYWHERE;
    plan.things.push_back(spot);
    plan.behavior = AssembleBehavior(MirelWorksScript());
    AddMirelMap(wad, "MAP04", BuildMirelMap(plan));
}
