// Sprites: figures for people and monsters, balls for missiles and effects,
// and pickups.

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "sample.h"

// Sprite drawing: a figure (people and monsters), a ball (missiles and
// effects) or an item box, varied by the frame letter.
enum sprite_kind_t
{
    FIGURE,
    BALL,
    ITEM,
    WEAPON,
};

struct sprite_def_t
{
    const char *name;
    const char *frames;
    sprite_kind_t kind;
    int ramp;
};

std::string SpriteFrame(const sprite_def_t &def, int frame)
{
    switch (def.kind)
    {
    case FIGURE:
    {
        // Frames after G are pain and death: the figure sinks and reddens.
        int sink = frame > 7 ? std::min(40, (frame - 7) * 6) : 0;
        canvas_t c(32, 56);
        int top = sink;
        uint8_t body = C(def.ramp, frame > 7 ? 6 : 3);
        c.Disc(16, top + 7, 6, C(FLESH, 3));
        c.Box(9, top + 14, 14, std::max(2, 22 - sink / 2), body);
        if (sink < 30)
        {
            c.Box(10 + (frame & 1) * 2, top + 36, 4, 20 - top > 0 ? 20 - top : 1, body);
            c.Box(18 - (frame & 1) * 2, top + 36, 4, 20 - top > 0 ? 20 - top : 1, body);
        }
        if (frame == 4 || frame == 5 || frame == 6)
        {
            c.Box(20, top + 18, 10, 3, C(GREY, 10));  // aiming
            if (frame == 5)
            {
                c.Disc(30, top + 19, 2, C(YELLOW, 0));
            }
        }
        if (frame > 7)
        {
            c.Disc(16, 52, 5 + (frame - 7), C(RED, 4));
        }
        return c.Patch(16, 52);
    }
    case BALL:
    {
        int radius = 3 + frame;
        canvas_t c(2 * radius + 2, 2 * radius + 2);
        c.Disc(radius, radius, radius, C(def.ramp, frame));
        c.Disc(radius, radius, std::max(1, radius / 2), C(YELLOW, 0));
        return c.Patch(radius, radius);
    }
    case ITEM:
    {
        canvas_t c(20, 14);
        c.Box(0, 0, 20, 14, C(def.ramp, 4 + frame));
        c.Frame(0, 0, 20, 14, C(def.ramp, 10));
        Text(c, 7, 3, std::string(1, def.name[0]), 1, C(GREY, 0), -1);
        return c.Patch(10, 14);
    }
    case WEAPON:
    {
        // Weapon sprites sit at the bottom of the 320 x 200 weapon space.
        canvas_t c(48, 60);
        c.Box(16, 10 + frame * 2, 16, 50, C(def.ramp, 8));
        c.Box(20, 4 + frame * 2, 8, 10, C(GREY, 11));
        if (def.name[3] == 'F' || (def.name[0] == 'P' && def.name[3] == 'G' && frame == 1))
        {
            c.Disc(24, 6, 5, C(YELLOW, 0));
        }
        return c.Patch(-136, -108);
    }
    }
    throw std::logic_error("sprite kind");
}

void AddSprites(WadWriter &wad)
{
    static constexpr sprite_def_t sprites[] = {
        {"PLAY", "ABCDEFGHIJKLMNOPQRSTUVW", FIGURE, GREEN},
        {"POSS", "ABCDEFGHIJKLMNOPQRSTU", FIGURE, EARTH},
        {"TROO", "ABCDEFGHIJKLMNOPQRSTU", FIGURE, BROWN},
        {"BAL1", "ABCDE", BALL, ORANGE},
        {"PUFF", "ABCD", BALL, GREY},
        {"BLUD", "ABC", BALL, RED},
        {"TFOG", "ABCDEFGHIJ", BALL, GREEN},
        {"IFOG", "ABCDE", BALL, CYAN},
        {"SPOS", "ABCDEFGHIJKLMNOPQRSTU", FIGURE, STONE},
        {"SARG", "ABCDEFGHIJKLMN", FIGURE, FLESH},
        {"BAR1", "AB", ITEM, GREEN},
        {"BEXP", "ABCDE", BALL, ORANGE},
        {"TLMP", "ABCD", ITEM, YELLOW},
        {"TLP2", "ABCD", ITEM, YELLOW},
        {"TRE1", "A", ITEM, BROWN},
        {"TRE2", "A", ITEM, GREEN},
        {"BON2", "ABCD", ITEM, BLUE},
        {"SBOX", "A", ITEM, RED},
        {"CLIP", "A", ITEM, OLIVE},
        {"SHEL", "A", ITEM, RED},
        {"STIM", "A", ITEM, GREY},
        {"MEDI", "A", ITEM, GREY},
        {"SHOT", "A", ITEM, STONE},
        {"ARM1", "AB", ITEM, GREEN},
        {"PUNG", "ABCD", WEAPON, FLESH},
        {"PISG", "ABC", WEAPON, STONE},
        {"PISF", "A", WEAPON, YELLOW},
        {"SHTG", "ABCDE", WEAPON, STONE},
        {"SHTF", "AB", WEAPON, YELLOW},
        {"SHT2", "ABCDEFGHIJ", WEAPON, EARTH},
    };
    wad.Add("S_START");
    for (const sprite_def_t &def : sprites)
    {
        for (const char *f = def.frames; *f != '\0'; ++f)
        {
            // Rotation 0: one picture for every viewing angle.
            std::string name = std::string(def.name) + *f + "0";
            wad.Add(name, SpriteFrame(def, *f - 'A'));
        }
    }
    wad.Add("S_END");
}
