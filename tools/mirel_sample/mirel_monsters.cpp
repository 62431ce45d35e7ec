// The sample's MAP05, "Sample Den": a long hall with a pool along its
// north side where the monster kinds wait: walking fighters near the
// start, casters further on, a stalker in the pool and a class boss at
// the far end. Map spots with linked ids carry a wyvern round the hall.

#include "mirel_sample.h"
#include "mirel_wad.h"

namespace
{

// On every skill, for every class, in every kind of game.
constexpr int16_t EVERYWHERE = 0x7E7;
constexpr int16_t MAP_SPOT = 5;

mirel_thing_t Thing(int16_t type, int16_t x, int16_t y, int16_t angle = 180, int16_t tid = 0)
{
    mirel_thing_t thing;
    thing.type = type;
    thing.x = x;
    thing.y = y;
    thing.angle = angle;
    thing.tid = tid;
    thing.options = EVERYWHERE;
    return thing;
}

}  // namespace

void AddMirelDenMap(WadWriter &wad)
{
    mirel_plan_t plan;
    plan.rooms = {
        {0, 0, 2048, 640, 0, 256, "FLOOR1", "CEIL1", 176, 0, 0, "MWALL1"},
        {0, 640, 2048, 1024, -8, 256, "FLOOR2", "CEIL1", 144, 0, 0, "MWALL2"},
    };
    AddMirelStarts(plan, 0, 96, 272, 0);
    AddMirelDeathmatchStarts(plan, 96, 64, 160, 512);
    const struct
    {
        int16_t type, x, y;
    } monsters[] = {
        {10030, 640, 160},   // ettin
        {107, 700, 480},     // centaur
        {115, 900, 320},     // slaughtaur
        {31, 1100, 160},     // green chaos serpent
        {8080, 1100, 480},   // brown chaos serpent
        {34, 1300, 320},     // reiver
        {114, 1500, 160},    // dark bishop
        {10060, 1500, 480},  // afrit
        {8020, 1700, 320},   // wendigo
        {121, 1000, 832},    // stalker, in the pool
        {120, 1600, 832},    // stalker leader
        {211, 1950, 320},    // the fighter's boss
    };
    for (const auto &m : monsters)
    {
        plan.things.push_back(Thing(m.type, m.x, m.y));
    }
    // The wyvern (id 1) and its round of spots: 1 -> 2 -> 3 -> 1.
    plan.things.push_back(Thing(254, 1024, 560, 180, 1));
    mirel_thing_t spots[3] = {Thing(MAP_SPOT, 1800, 560, 0, 1), Thing(MAP_SPOT, 1800, 80, 0, 2),
                              Thing(MAP_SPOT, 300, 320, 0, 3)};
    spots[0].args = {2, 0, 0, 0, 0};
    spots[1].args = {3, 0, 0, 0, 0};
    spots[2].args = {1, 0, 0, 0, 0};
    for (const auto &spot : spots)
    {
        plan.things.push_back(spot);
    }
    plan.behavior = EmptyBehavior();
    AddMirelMap(wad, "MAP05", BuildMirelMap(plan));
}
