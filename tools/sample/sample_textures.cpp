// Wall textures with their patches, and flats.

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

// ---------------------------------------------------------------------------
// Textures, flats and sprites
// ---------------------------------------------------------------------------

struct wall_patch_t
{
    const char *name;
    canvas_t picture;
};

std::vector<wall_patch_t> WallPatches()
{
    std::vector<wall_patch_t> patches;
    patches.push_back({"WALLBRK", Bricks(64, 128, C(BROWN, 4), C(BROWN, 6), C(STONE, 10))});
    patches.push_back({"WALLSTN", Bricks(64, 128, C(STONE, 4), C(STONE, 6), C(STONE, 12))});

    canvas_t door(64, 128);
    door.Box(0, 0, 64, 128, C(STONE, 7));
    for (int y = 8; y < 128; y += 16)
    {
        door.Box(4, y, 56, 2, C(STONE, 11));
    }
    door.Frame(0, 0, 64, 128, C(STONE, 13));
    door.Box(28, 60, 8, 8, C(YELLOW, 3));
    patches.push_back({"DOORPAT", door});

    canvas_t lift(64, 64);
    lift.Box(0, 0, 64, 64, C(OLIVE, 8));
    for (int x = 0; x < 64; x += 8)
    {
        lift.Box(x, 0, 2, 64, C(YELLOW, 4));
    }
    patches.push_back({"LIFTPAT", lift});

    for (int on = 0; on < 2; ++on)
    {
        canvas_t sw = Bricks(64, 128, C(STONE, 4), C(STONE, 6), C(STONE, 12));
        sw.Box(20, 48, 24, 32, C(STONE, 13));
        sw.Box(26, on ? 52 : 68, 12, 8, on ? C(GREEN, 1) : C(RED, 1));
        patches.push_back({on ? "SWITCH2" : "SWITCH1", sw});
    }

    canvas_t sky(256, 128);
    for (int y = 0; y < 128; ++y)
    {
        sky.Box(0, y, 256, 1, C(BLUE, std::min(15, y / 10)));
    }
    for (int i = 0; i < 12; ++i)
    {
        sky.Disc((i * 67) % 256, 30 + (i * 29) % 50, 9 + i % 4, C(GREY, 3 + i % 3));
    }
    for (int x = 0; x < 256; ++x)
    {
        int top = 100 + (x * 7 % 23) - (x % 64 < 32 ? x % 32 : 32 - x % 32) / 2;
        sky.Box(x, top, 1, 128 - top, C(EARTH, 10));
    }
    patches.push_back({"SKYPAT", sky});
    return patches;
}

struct texture_def_t
{
    const char *name;
    int width;
    int height;
    int patch;  // index into the patch list
};

// TEXTURE1 with one patch per texture, at 0, 0.
std::string MakeTexture1(const std::vector<texture_def_t> &textures)
{
    std::string header;
    AppendInt32(header, static_cast<int32_t>(textures.size()));
    std::string body;
    size_t directory = 4 + 4 * textures.size();
    for (const texture_def_t &t : textures)
    {
        AppendInt32(header, static_cast<int32_t>(directory + body.size()));
        AppendName8(body, t.name);
        AppendInt32(body, 0);  // not masked
        AppendInt16(body, t.width);
        AppendInt16(body, t.height);
        AppendInt32(body, 0);  // column directory, unused
        AppendInt16(body, 1);  // one patch
        AppendInt16(body, 0);  // origin x
        AppendInt16(body, 0);  // origin y
        AppendInt16(body, t.patch);
        AppendInt16(body, 1);  // step direction, unused
        AppendInt16(body, 0);  // colour map, unused
    }
    return header + body;
}

std::string MakePnames(const std::vector<wall_patch_t> &patches)
{
    std::string out;
    AppendInt32(out, static_cast<int32_t>(patches.size()));
    for (const wall_patch_t &p : patches)
    {
        AppendName8(out, p.name);
    }
    return out;
}

void AddTextures(WadWriter &wad)
{
    std::vector<wall_patch_t> patches = WallPatches();
    // Texture 0 means "no texture" to the renderer and is never drawn, so
    // the first entry is a placeholder no map uses.
    std::vector<texture_def_t> textures = {
        {"MNOTEX", 64, 128, 0}, {"MWALL1", 64, 128, 0}, {"MWALL2", 64, 128, 1}, {"MDOOR1", 64, 128, 2},
        {"MLIFT1", 64, 64, 3},  {"SKY1", 256, 128, 6},
    };
    // Every switch pair the game knows, so that none is reported missing.
    static constexpr const char *switch_names[] = {
        "BRCOM", "BRN1", "BRN2", "BRNGN", "BROWN", "COMM", "COMP", "DIRT", "EXIT", "GRAY",
        "GRAY1", "METAL", "PIPE", "SLAD", "STARG", "STON1", "STON2", "STONE", "STRTN", "BLUE",
        "CMT", "GARG", "GSTON", "HOT", "LION", "SATYR", "SKIN", "VINE", "WOOD", "PANEL", "ROCK",
        "MET2", "WDMET", "BRIK", "MOD1", "ZIM", "STON6", "TEK", "MARB", "SKULL",
    };
    static std::vector<std::string> names;
    for (const char *sw : switch_names)
    {
        names.push_back(std::string("SW1") + sw);
        names.push_back(std::string("SW2") + sw);
    }
    for (size_t i = 0; i < names.size(); ++i)
    {
        textures.push_back({names[i].c_str(), 64, 128, i % 2 == 0 ? 4 : 5});
    }
    wad.Add("TEXTURE1", MakeTexture1(textures));
    wad.Add("PNAMES", MakePnames(patches));
    wad.Add("P_START");
    for (const wall_patch_t &p : patches)
    {
        wad.Add(p.name, p.picture.Patch());
    }
    wad.Add("P_END");
}

void AddFlats(WadWriter &wad)
{
    wad.Add("F_START");
    wad.Add("FLOOR1", MakeFlat(Checker(64, 64, 16, C(STONE, 6), C(STONE, 8)).Opaque()));
    wad.Add("FLOOR2", MakeFlat(Checker(64, 64, 8, C(EARTH, 5), C(EARTH, 7)).Opaque()));
    wad.Add("CEIL1", MakeFlat(Checker(64, 64, 32, C(GREY, 9), C(GREY, 10)).Opaque()));
    canvas_t light = Checker(64, 64, 32, C(GREY, 9), C(GREY, 10));
    light.Box(16, 16, 32, 32, C(YELLOW, 1));
    wad.Add("CEILLITE", MakeFlat(light.Opaque()));
    canvas_t lift = Checker(64, 64, 64, C(OLIVE, 6), C(OLIVE, 6));
    lift.Frame(0, 0, 64, 64, C(YELLOW, 3));
    wad.Add("LIFTFLAT", MakeFlat(lift.Opaque()));
    wad.Add("F_SKY1", MakeFlat(C(BLUE, 4)));
    wad.Add("F_END");
}
