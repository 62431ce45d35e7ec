// The sample's pickups: a row of items across the first hall, in the
// player's way from the start to the door, so that walking through it
// shows every kind of pickup being taken (mana of both kinds, a crystal
// vial, armour, an artifact, a key, a weapon of each class).

#include "mirel_sample.h"
#include "mirel_wad.h"

void AddMirelPickups(mirel_plan_t &plan, int x, int y)
{
    // Editor numbers of the items, in the order they lie.
    static constexpr int16_t items[] = {
        195,  // blue mana
        196,  // green mana
        10,   // crystal vial
        191,  // mesh armour
        12,   // quartz flask
        198,  // first key
        176,  // the fighter's axe
        178,  // the cleric's serpent staff
        190,  // the mage's frost shards
        197,  // combined mana
    };
    // In every game mode and skill and for every class.
    constexpr int16_t everywhere = 0x7 | 0xE0 | 0x700;
    int i = 0;
    for (const int16_t type : items)
    {
        mirel_thing_t t;
        t.x = static_cast<int16_t>(x + 32 * i++);
        t.y = static_cast<int16_t>(y);
        t.type = type;
        t.options = everywhere;
        plan.things.push_back(t);
    }
}
