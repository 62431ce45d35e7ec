// The sample's MAP06, "Sample Arsenal": one hall with every class's
// weapons and fourth-weapon pieces, the three kinds of mana and every
// usable artifact laid out in rows in front of the player starts, and a
// row of decorations along the far wall.
// Depends on: the Mirel map builder (mirel_wad.h).

#include "mirel_sample.h"
#include "mirel_wad.h"

namespace
{

// On every skill, for every class, in every kind of game.
constexpr int16_t EVERYWHERE = 0x7E7;

// Editor numbers: the class weapons and pieces, mana, artifacts.
constexpr int16_t WEAPONS[] = {176, 177, 181, 182, 183, 178, 179, 184, 185, 186, 190, 180, 187, 188, 189};
constexpr int16_t MANA[] = {195, 196, 197, 195, 196, 197};
constexpr int16_t ARTIFACTS[] = {14, 12, 22, 49, 15, 42, 21, 13, 48, 44, 16, 45, 46, 47, 43};
// Decorations along the far wall: trees, rocks, a stalagmite, mushrooms,
// statues, pottery, a tombstone, a candle, a barrel, a suit of armour, a
// brass torch.
constexpr int16_t DECORATIONS[] = {60, 51, 65, 68, 96, 99, 137, 138, 88, 145, 147, 154, 153};

void Row(mirel_plan_t &plan, const int16_t *types, int count, int y, int step = 48, int x = 160)
{
    for (int i = 0; i < count; ++i)
    {
        mirel_thing_t t;
        t.x = static_cast<int16_t>(x + step * i);
        t.y = static_cast<int16_t>(y);
        t.type = types[i];
        t.options = EVERYWHERE;
        plan.things.push_back(t);
    }
}

}  // namespace

void AddMirelArsenalMap(WadWriter &wad)
{
    mirel_plan_t plan;
    plan.rooms = {{0, 0, 960, 512, 0, 160, "FLOOR1", "CEIL1", 192, 0, 0, "MWALL1"}};
    AddMirelStarts(plan, 0, 64, 224, 0, 40, 48);
    AddMirelDeathmatchStarts(plan, 64, 32, 96, 448);
    Row(plan, WEAPONS, static_cast<int>(sizeof WEAPONS / sizeof WEAPONS[0]), 128);
    Row(plan, MANA, static_cast<int>(sizeof MANA / sizeof MANA[0]), 256);
    Row(plan, ARTIFACTS, static_cast<int>(sizeof ARTIFACTS / sizeof ARTIFACTS[0]), 384);
    Row(plan, DECORATIONS, static_cast<int>(sizeof DECORATIONS / sizeof DECORATIONS[0]), 456, 56, 240);
    AddMirelMap(wad, "MAP06", BuildMirelMap(plan));
}
