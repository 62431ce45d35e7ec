// The sample maps' starts: eight players in cooperative games (editor
// numbers 1 to 4 for the first four, 9100 to 9103 for the other four) and
// eight deathmatch starts, so that every map takes a full network game.
// Depends on: the Mirel map builder (mirel_wad.h).

#include "mirel_sample.h"
#include "mirel_wad.h"

namespace
{

constexpr int16_t DEATHMATCH_START = 11;
constexpr int16_t PLAYER5_START = 9100;

}  // namespace

void AddMirelStarts(mirel_plan_t &plan, int group, int x, int y, int angle, int dx, int dy)
{
    for (int p = 0; p < 8; ++p)
    {
        mirel_thing_t t;
        t.x = static_cast<int16_t>(x + (p % 2) * dx);
        t.y = static_cast<int16_t>(y + (p / 2) * dy);
        t.angle = static_cast<int16_t>(angle);
        t.type = static_cast<int16_t>(p < 4 ? p + 1 : PLAYER5_START + p - 4);
        t.args[0] = static_cast<uint8_t>(group);
        plan.things.push_back(t);
    }
}

void AddMirelDeathmatchStarts(mirel_plan_t &plan, int x, int y, int dx, int dy)
{
    for (int d = 0; d < 8; ++d)
    {
        mirel_thing_t t;
        t.x = static_cast<int16_t>(x + (d % 4) * dx);
        t.y = static_cast<int16_t>(y + (d / 4) * dy);
        t.angle = static_cast<int16_t>(90 * d);
        t.type = DEATHMATCH_START;
        plan.things.push_back(t);
    }
}
