// The intermission's tables: the animation rows of the three episode maps
// and the spots of each episode's nine maps on its map picture.
// Depends on: nothing (wi_local.h declares them).

#include "wi_local.h"

constexpr wianiminfo_t Always(int period, int frames, int x, int y)
{
    return {ANIM_ALWAYS, period, frames, x, y, 0, 0};
}

constexpr wianiminfo_t Level(int frames, int x, int y, int next_map)
{
    return {ANIM_LEVEL, 11, frames, x, y, next_map, 0};
}

const wianiminfo_t wi_animinfo[WI_ANIM_EPISODES][WI_MAXANIMS] = {
    {
        Always(11, 3, 224, 104),
        Always(11, 3, 184, 160),
        Always(11, 3, 112, 136),
        Always(11, 3, 72, 112),
        Always(11, 3, 88, 96),
        Always(11, 3, 64, 48),
        Always(11, 3, 192, 40),
        Always(11, 3, 136, 16),
        Always(11, 3, 80, 16),
        Always(11, 3, 64, 24),
    },
    {
        Level(1, 128, 136, 1),
        Level(1, 128, 136, 2),
        Level(1, 128, 136, 3),
        Level(1, 128, 136, 4),
        Level(1, 128, 136, 5),
        Level(1, 128, 136, 6),
        Level(1, 128, 136, 7),
        Level(3, 192, 144, 8),
        // Frames of its own: none; they are those of row 4 (or 6).
        Level(1, 128, 136, 8),
    },
    {
        Always(11, 3, 104, 168),
        Always(11, 3, 40, 136),
        Always(11, 3, 160, 96),
        Always(11, 3, 104, 80),
        Always(11, 3, 120, 32),
        Always(8, 3, 40, 0),
    },
};

const int wi_numanims[WI_ANIM_EPISODES] = {10, 9, 6};

const wipoint_t wi_lnodes[WI_ANIM_EPISODES][WI_EPISODE_MAPS] = {
    {{185, 164}, {148, 143}, {69, 122}, {209, 102}, {116, 89}, {166, 55}, {71, 56}, {135, 29},
     {71, 24}},
    {{254, 25}, {97, 50}, {188, 64}, {128, 78}, {214, 92}, {133, 130}, {208, 136}, {148, 140},
     {235, 158}},
    {{156, 168}, {48, 154}, {174, 95}, {265, 75}, {130, 48}, {279, 23}, {198, 48}, {140, 25},
     {281, 136}},
};
