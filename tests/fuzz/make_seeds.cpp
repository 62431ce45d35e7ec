// Writes the seed corpora of the fuzz targets, made with the project's own
// writers (WAD files, map lumps, pictures, sounds, music, demos, patch
// files) and taken from the project's sample IWADs (their demos, scripts
// and text lumps: long inputs of real use), and the dictionary of
// configuration names from the engine's own table. The build runs it; each
// target reads OUTDIR/<target>/ and OUTDIR/<target>.dict when it exists.
//
// Usage: fuzz_make_seeds OUTDIR [SAMPLE_IWAD MIREL_SAMPLE_IWAD]
//
// A seed is a valid input of its target's own input layout (described at
// the top of each fuzz_*.cpp), so that the fuzzers start from inputs that
// reach deep into the code they test instead of stopping at a header.

#include <cstdint>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <zlib.h>

#include "acs_asm.h"
#include "m_config.h"
#include "midi_writer.h"
#include "process.h"
#include "wad_writer.h"

namespace
{

std::string out_dir;
int failures = 0;

void Seed(const std::string &target, const std::string &name, const std::string &bytes)
{
    const std::string folder = out_dir + "/" + target;
    mkdir(folder.c_str(), 0755);
    if (!WriteWholeFile(folder + "/" + name, bytes))
    {
        fprintf(stderr, "fuzz_make_seeds: cannot write %s/%s\n", folder.c_str(), name.c_str());
        ++failures;
    }
}

std::string Byte(int value)
{
    return std::string(1, static_cast<char>(value & 0xFF));
}

// A lump with its length in front: 2 or 3 little-endian bytes.
std::string Lump16(const std::string &bytes)
{
    return Byte(static_cast<int>(bytes.size())) + Byte(static_cast<int>(bytes.size() >> 8)) + bytes;
}

std::string Lump24(const std::string &bytes)
{
    return Lump16(bytes).substr(0, 2) + Byte(static_cast<int>(bytes.size() >> 16)) + bytes;
}

std::string Deflate(const std::string &bytes)
{
    uLongf size = compressBound(bytes.size());
    std::string out(size, '\0');
    compress2(reinterpret_cast<Bytef *>(out.data()), &size, reinterpret_cast<const Bytef *>(bytes.data()),
              bytes.size(), 9);
    out.resize(size);
    return out;
}

// ---- Maps ----

// The ten map lumps of a room in map order, with the node lumps in one of
// the formats: "bsp" (no nodes, one subsector), "deep" (32-bit records and
// a chain of chain_nodes nodes above the subsector), "xnod" (a node stream).
std::vector<std::string> RoomLumps(const std::string &format, int chain_nodes = 0)
{
    wad_map_t room = MakeSquareRoom(256);
    room.things = {{128, 128, 0, 1, 7}, {64, 64, 90, 3004, 7}, {200, 200, 0, 2035, 7}, {40, 200, 0, 2011, 7}};
    std::string segs = room.segs;
    std::string ssectors = room.ssectors;
    std::string nodes;
    const int16_t angles[4] = {0x4000, 0, -0x4000, -0x8000};
    if (format == "deep")
    {
        segs.clear();
        for (int i = 0; i < 4; ++i)
        {
            AppendInt32(segs, room.linedefs[static_cast<size_t>(i)].v1);
            AppendInt32(segs, room.linedefs[static_cast<size_t>(i)].v2);
            AppendInt16(segs, angles[i]);
            AppendInt16(segs, i);
            AppendInt16(segs, 0);
            AppendInt16(segs, 0);
        }
        ssectors.clear();
        AppendInt16(ssectors, 4);
        AppendInt32(ssectors, 0);
        nodes = std::string("xNd4\0\0\0\0", 8);
        // Each node splits below the room: the room's side leads to the
        // next node down, the other side is the subsector.
        for (int i = 0; i < chain_nodes; ++i)
        {
            for (int16_t v : {0, -1000, 1, 0, 256, 0, 0, 256, 256, 0, 0, 256})
            {
                AppendInt16(nodes, v);
            }
            AppendInt32(nodes, static_cast<int32_t>(0x80000000u));
            AppendInt32(nodes, i == 0 ? static_cast<int32_t>(0x80000000u) : i - 1);
        }
    }
    else if (format == "xnod")
    {
        AppendInt32(nodes, 4);  // original vertexes
        AppendInt32(nodes, 0);  // new vertexes
        AppendInt32(nodes, 1);  // subsectors
        AppendInt32(nodes, 4);
        AppendInt32(nodes, 4);  // segs
        for (int i = 0; i < 4; ++i)
        {
            AppendInt32(nodes, room.linedefs[static_cast<size_t>(i)].v1);
            AppendInt32(nodes, room.linedefs[static_cast<size_t>(i)].v2);
            AppendInt16(nodes, i);
            nodes += Byte(0);
        }
        AppendInt32(nodes, 0);  // nodes
        nodes = "XNOD" + nodes;
    }
    return {MakeThings(room.things), MakeLinedefs(room.linedefs), MakeSidedefs(room.sidedefs),
            MakeVertexes(room.vertexes), segs, ssectors, nodes, MakeSectors(room.sectors),
            room.reject, room.blockmap};
}

std::string LevelInput(int control, const std::vector<std::string> &lumps, bool wide_lengths)
{
    std::string out = Byte(control);
    for (const std::string &lump : lumps)
    {
        out += wide_lengths ? Lump24(lump) : Lump16(lump);
    }
    return out;
}

void LevelSeeds()
{
    Seed("fuzz_level", "defaults", Byte(0));
    Seed("fuzz_level", "room", LevelInput(0, RoomLumps("bsp"), false));
    Seed("fuzz_level", "room-built-blockmap", LevelInput(4 | (2 << 5), RoomLumps("bsp"), false));
    Seed("fuzz_level", "room-deep", LevelInput(0, RoomLumps("deep", 3), false));
    Seed("fuzz_level", "room-xnod", LevelInput(0, RoomLumps("xnod"), false));
    std::vector<std::string> znod = RoomLumps("xnod");
    znod[6] = znod[6].substr(4);  // control bit 128 compresses it
    Seed("fuzz_level", "room-znod", LevelInput(128, znod, false));
    Seed("fuzz_level", "room-mirel-lines", LevelInput(1, RoomLumps("bsp"), false));
}

void PlaySeeds()
{
    // Eight tics of walking, turning and firing after the lumps.
    std::string tics;
    for (int t = 0; t < 8; ++t)
    {
        tics += Byte(25) + Byte(t % 2 ? 10 : -10) + Byte(t * 8) + Byte(t % 3 == 0 ? 1 : 0);
    }
    Seed("fuzz_play", "room", LevelInput(0, RoomLumps("bsp"), true) + tics);
    Seed("fuzz_play", "room-commercial", LevelInput(2 | (3 << 5), RoomLumps("bsp"), true) + tics);
    Seed("fuzz_play", "room-xnod", LevelInput(0, RoomLumps("xnod"), true) + tics);
    // A node tree as deep as it has nodes.
    Seed("fuzz_play", "deep-chain", LevelInput(0, RoomLumps("deep", 20000), true) + tics);
}

// ---- Files and pictures ----

void WadSeeds()
{
    WadWriter map;
    AddMap(map, "E1M1", MakeSquareRoom(256));
    Seed("fuzz_wad", "map", map.Build());
    WadWriter data(true);
    data.Add("PLAYPAL", MakePlaypal()).Add("COLORMAP", MakeColormap());
    AddLevelPictures(data, {{"WALL", 64, 128}}, {{"TROOA1", ""}, {"TROOA2A8", ""}, {"BAR1A0", ""}});
    Seed("fuzz_wad", "sections", data.Build());
    Seed("fuzz_wad", "empty", WadWriter().Build());
}

// A PNG file of width x height palette-free RGB pixels, from zlib alone.
std::string MakePng(int width, int height)
{
    auto chunk = [](const std::string &type, const std::string &data) {
        std::string out;
        const uint32_t length = static_cast<uint32_t>(data.size());
        for (int s = 24; s >= 0; s -= 8)
        {
            out += Byte(static_cast<int>(length >> s));
        }
        const std::string body = type + data;
        out += body;
        const uint32_t crc = static_cast<uint32_t>(
            crc32(0, reinterpret_cast<const Bytef *>(body.data()), static_cast<uInt>(body.size())));
        for (int s = 24; s >= 0; s -= 8)
        {
            out += Byte(static_cast<int>(crc >> s));
        }
        return out;
    };
    std::string header;
    for (int v : {width, height})
    {
        for (int s = 24; s >= 0; s -= 8)
        {
            header += Byte(v >> s);
        }
    }
    header += Byte(8) + Byte(2) + Byte(0) + Byte(0) + Byte(0);
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        raw += Byte(0);
        for (int x = 0; x < width; ++x)
        {
            raw += Byte(x * 16) + Byte(y * 16) + Byte(128);
        }
    }
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", Deflate(raw)) +
           chunk("IEND", "");
}

void PictureSeeds()
{
    Seed("fuzz_picture", "solid", MakeSolidPatch(8, 8, 5, 4, 8));
    std::vector<uint8_t> pixels(16 * 24);
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        pixels[i] = static_cast<uint8_t>(i % 7 == 0 ? 0 : i);
    }
    Seed("fuzz_picture", "holes", MakePatch(16, 24, pixels, 0, -3, 20));
    Seed("fuzz_picture", "tall", MakeSolidPatch(2, 300, 9));
    Seed("fuzz_picture", "png", MakePng(8, 6));
}

void TextureSeeds()
{
    // The harness's patches are P0..P3; P9 is named but absent.
    const std::string pnames = MakePnamesLump({"P0", "P1", "P2", "P3", "P9"});
    std::vector<wad_texture_t> one = {{"WALL", 64, 128, 0}, {"STEP", 32, 16, 1}, {"WIDE", 300, 64, 2},
                                      {"HOLES", 16, 24, 3}};
    std::vector<wad_texture_t> two = {{"OTHER", 8, 8, 1}, {"MISSING", 64, 64, 4}};
    Seed("fuzz_textures", "two-lumps",
         Byte(0) + Lump16(pnames) + Lump16(MakeTexturesLump(one)) + Lump16(MakeTexturesLump(two)));
    Seed("fuzz_textures", "one-lump", Byte(1) + Lump16(pnames) + Lump16(MakeTexturesLump(one)) + Lump16(""));
}

// ---- Tables in lumps ----

std::string Name9(const std::string &name)
{
    std::string out = name;
    out.resize(9, '\0');
    return out;
}

void AnimSeeds()
{
    // ANIMATED: type (0 flat, 1 texture), last and first name, speed; 255 ends.
    std::string animated;
    const struct
    {
        int type;
        const char *last, *first;
        int speed;
    } anims[] = {{0, "NUKAGE3", "NUKAGE1", 8}, {1, "SLADRIP3", "SLADRIP1", 8}, {1, "BLODGR4", "BLODGR1", 65536}};
    for (const auto &a : anims)
    {
        animated += Byte(a.type) + Name9(a.last) + Name9(a.first);
        AppendInt32(animated, a.speed);
    }
    animated += Byte(255);
    // SWITCHES: off and on names, game level; level 0 ends.
    std::string switches;
    for (const auto &s : {std::pair{"SW1BRCOM", "SW2BRCOM"}, std::pair{"SW1WOOD", "SW2WOOD"}})
    {
        switches += Name9(s.first) + Name9(s.second);
        AppendInt16(switches, 1);
    }
    switches += Name9("") + Name9("");
    AppendInt16(switches, 0);
    Seed("fuzz_anims", "both", Byte(0) + Lump16(animated) + Lump16(switches));
    Seed("fuzz_anims", "built-in", Byte(3));
}

void BrightmapSeeds()
{
    const std::string text = "// bright parts\n"
                             "brightmap REDSTUFF 176-191, 208 - 223\n"
                             "brightmap \"Green\" 112-127\n"
                             "texture WALL REDSTUFF\n"
                             "texture STEP Green ZARN | ZARN2\n"
                             "flat FLOOR GREEN ZARN2\n"
                             "sprite BAR1 redstuff\n"
                             "state 84 redstuff /* the pistol flash */\n";
    std::string green(256, '\0');
    for (int i = 0; i < 256; ++i)
    {
        green[static_cast<size_t>(i)] = static_cast<char>(i >= 176 && i < 192 ? i - 64 : i);
    }
    Seed("fuzz_bmaps", "definitions", Byte(0) + Lump16(text) + Lump16(""));
    Seed("fuzz_bmaps", "colour-ranges", Byte(8) + Lump16(text) + Lump16(green));
    Seed("fuzz_bmaps", "brightmaps-on", Byte(1) + Lump16(text) + Lump16(""));
}

void PaletteSeeds()
{
    Seed("fuzz_palette", "palette-mode", Byte(0) + Lump16(MakePlaypal()) + Lump16(MakeColormap()));
    Seed("fuzz_palette", "true-colour", Byte(1) + Lump16(MakePlaypal()) + Lump16(MakeColormap()));
}

void IwadSeeds()
{
    // Control (file name and version switches), then lump names, each
    // with a length byte.
    auto names = [](int control, const std::vector<std::string> &lumps) {
        std::string out = Byte(control);
        for (const std::string &lump : lumps)
        {
            out += Byte(static_cast<int>(lump.size())) + lump;
        }
        return out;
    };
    Seed("fuzz_iwad", "episodes", names(0, {"PLAYPAL", "E1M1", "E2M1", "E3M1", "E4M1", "DEMO4"}));
    Seed("fuzz_iwad", "maps", names(1, {"PLAYPAL", "MAP01", "MAP32", "DEMO4"}));
    Seed("fuzz_iwad", "unknown-name", names(9, {"PLAYPAL", "E1M1"}));
    Seed("fuzz_iwad", "nothing", names(0, {"PLAYPAL"}));
}

// ---- Text files ----

void ConfigSeeds()
{
    Seed("fuzz_config", "some", "# Renderer\nvid_resolution 2\nvid_window_width 800\n"
                                "screenshots_format \"png\"\nkey_up 17\nkey_speed 42\n"
                                "opl_io_port 0x388\nlibsamplerate_scale 0.650000\n"
                                "mouse_acceleration 1e5\nchatmacro0 \"No\"\n");
    // Every name of the table with a value of its kind.
    std::string all;
    for (const default_t &def : zarn_defaults_list)
    {
        switch (def.type)
        {
        case DEFAULT_SECTION:
            all += std::string("# ") + def.name + "\n";
            break;
        case DEFAULT_STRING:
            all += std::string(def.name) + " \"text\"\n";
            break;
        case DEFAULT_FLOAT:
            all += std::string(def.name) + " 1.500000\n";
            break;
        case DEFAULT_INT_HEX:
            all += std::string(def.name) + " 0x10\n";
            break;
        default:
            all += std::string(def.name) + " 1\n";
            break;
        }
    }
    Seed("fuzz_config", "every-name", all);

    std::string dict = "# Names of the configuration table.\n";
    int n = 0;
    for (const default_t &def : zarn_defaults_list)
    {
        if (def.type != DEFAULT_SECTION)
        {
            dict += "name" + std::to_string(n++) + "=\"" + def.name + "\"\n";
        }
    }
    dict += "q=\"\\\"\"\nnl=\"\\x0A\"\ncr=\"\\x0D\"\nhex=\"0x\"\n";
    if (!WriteWholeFile(out_dir + "/fuzz_config.dict", dict))
    {
        ++failures;
    }
}

void DehSeeds()
{
    const std::string patch = "Patch File for DeHackEd v3.0\n"
                              "# a comment\n"
                              "Patch format = 6\n\n"
                              "Thing 1 (Player)\nHit points = 200\nSpeed = 10\nBits = SOLID+SHOOTABLE\n\n"
                              "Frame 10\nNext frame = 11\nDuration = 4\n\n"
                              "Pointer 12 (Frame 13)\nCodep Frame = 14\n\n"
                              "Weapon 1\nAmmo type = 0\n\n"
                              "Ammo 0\nMax ammo = 300\n\n"
                              "Sound 1\nZero/One = 0\n\n"
                              "Misc 0\nInitial Health = 150\n\n"
                              "Cheat 0\nGod mode = iddqd\n\n"
                              "Text 4 4\nTROOBOSS\n\n"
                              "[CODEPTR]\nFrame 15 = Look\n\n"
                              "[PARS]\npar 1 1 30\n\n"
                              "[STRINGS]\nGOTARMOR = Armour!\n";
    Seed("fuzz_deh", "small-sections", Byte(0) + patch);
    Seed("fuzz_deh", "game-sections", Byte(4) + patch);
    Seed("fuzz_deh", "strings", Byte(3) + "Patch File for DeHackEd v3.0\n[STRINGS]\nHUSTR_1 = level one\n");
    Seed("fuzz_deh", "format", Byte(128) + "%s is %i");
}

// ---- Demos and saves ----

std::string Demo(int version, int tics, bool longtics)
{
    std::string out;
    if (version >= 0)
    {
        out += Byte(version);
    }
    out += Byte(2) + Byte(1) + Byte(1);  // skill, episode, map
    if (version >= 0)
    {
        out += Byte(0) + Byte(0) + Byte(0) + Byte(0) + Byte(0);
    }
    out += Byte(1) + Byte(0) + Byte(0) + Byte(0);
    for (int t = 0; t < tics; ++t)
    {
        out += Byte(25) + Byte(t % 5 - 2);
        if (longtics)
        {
            out += Byte(t * 3);
        }
        out += Byte(t % 4 == 0 ? 1 : 0) + Byte(t % 9 == 0 ? 1 : 0);
    }
    out += Byte(0x80);
    return out;
}

void DemoSeeds()
{
    Seed("fuzz_demo", "v109", Byte(1) + Demo(109, 40, false));
    Seed("fuzz_demo", "longtics", Byte(1) + Demo(111, 40, true));
    Seed("fuzz_demo", "old-form", Byte(1 | 8) + Demo(-1, 20, false));
    Seed("fuzz_demo", "in-wad-single", Byte(1 | 2 | 4) + Demo(109, 10, false));
}

void SaveSeeds()
{
    Seed("fuzz_saveg", "whole", Byte(0xFF) + Byte(0xFF));
    std::string patched = Byte(0xFF) + Byte(0xFF);
    for (int offset : {60, 200, 500})
    {
        patched += Byte(offset) + Byte(offset >> 8) + Byte(0x7F);
    }
    Seed("fuzz_saveg", "patched", patched);
    Seed("fuzz_saveg", "cut", Byte(0x40) + Byte(0x01));

    // Control byte (1: the map file, 2: forced), cut length, patches.
    Seed("fuzz_mirel_save", "game", Byte(0) + Byte(0xFF) + Byte(0xFF));
    Seed("fuzz_mirel_save", "map", Byte(1) + Byte(0xFF) + Byte(0xFF));
    Seed("fuzz_mirel_save", "forced-cut", Byte(2) + Byte(0x40) + Byte(0x03));
    Seed("fuzz_mirel_save", "map-patched", Byte(1) + Byte(0xFF) + Byte(0xFF) + Byte(0x40) + Byte(0x00) + Byte(7));
    // The map file's object records (176 bytes each from offset 992) with
    // the counters that the actors count down set to INT32_MIN: the first
    // player's body (reaction time, field 37) and four walking monsters
    // (move count, reaction time and threshold, fields 35, 37 and 38).
    std::string counters = Byte(1) + Byte(0xFF) + Byte(0xFF);
    auto int_min = [&counters](int offset) {
        for (int i = 0; i < 4; ++i)
        {
            counters += Byte(offset + i) + Byte((offset + i) >> 8) + Byte(i == 3 ? 0x80 : 0);
        }
    };
    int_min(992 + 144);
    for (int record : {1168, 1344, 1696, 2224})
    {
        for (int field : {35, 37, 38})
        {
            int_min(record + (field - 1) * 4);
        }
    }
    Seed("fuzz_mirel_save", "counters-at-int-min", counters);
    // A game file whose player's tint counts lie next to INT32_MAX (found by
    // the fuzzer: the status bar's flash rounded them up past the range).
    Seed("fuzz_mirel_save", "tint-counts-near-int-max",
         std::string("\x7c\x7c\x7c\x7c\x00\x27\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c\x7c"
                     "\x7c\x7c\x05\x80\xc8\x05\x00\x02\x01\xff\xff\x74\x74\x74\x74\x74\x74\x00\xca\x05\x00",
                     41));
    // One 32-bit value of a whole file put at a byte offset (found by the
    // fuzzer: positions, speeds, view heights, armour, polyobject places and
    // the next player to look for, each at an end of its range, overflowed
    // the sums of the actors and movers).
    struct extreme_t
    {
        const char *name;
        int control;
        int offset;
        uint32_t value;
    };
    const extreme_t extremes[] = {
        {"view-height-at-int-max", 0, 861, 0x7FFFFFFF},  {"armour-near-int-min", 0, 898, 0xC0000000},
        {"missile-speed-at-int-max", 1, 10, 0x7FFF0000}, {"sector-height-at-int-max", 1, 42, 0x7FFFFFFF},
        {"sector-height-at-int-min", 1, 44, 0x80000000}, {"polyobject-far-off", 1, 944, 0x7FFFFFFF},
        {"position-at-int-max", 1, 1004, 0x7FFFFFFF},    {"speed-at-int-max", 1, 1068, 0x7FFFFFFF},
        {"speed-near-int-max", 1, 1082, 0xC0000000},     {"target-far-off", 1, 1180, 0x80000000},
        {"last-look-at-int-max", 1, 2380, 0x7FFFFFFF},   {"caster-at-int-max", 1, 3644, 0x7FFFFFFF},
    };
    for (const extreme_t &extreme : extremes)
    {
        std::string input = Byte(extreme.control) + Byte(0xFF) + Byte(0xFF);
        for (int i = 0; i < 4; ++i)
        {
            const int at = extreme.offset + i;
            input += Byte(at) + Byte(at >> 8) + Byte(static_cast<int>(extreme.value >> (8 * i)));
        }
        Seed("fuzz_mirel_save", extreme.name, input);
    }
    // Control byte (1: long tics, 2: inside the WAD, 4: single, 8: strict),
    // cut length, patches.
    Seed("fuzz_mirel_demo", "short",
 Byte(0) + Byte(0xFF) + Byte(0xFF));
    Seed("fuzz_mirel_demo", "long", Byte(1) + Byte(0xFF) + Byte(0xFF));
    Seed("fuzz_mirel_demo", "in-wad-single", Byte(2 | 4) + Byte(0xFF) + Byte(0xFF));
    Seed("fuzz_mirel_demo", "strict-second-player", Byte(8) + Byte(0xFF) + Byte(0xFF) + Byte(5) + Byte(0) + Byte(1));
}

// ---- From the sample IWADs ----

std::vector<WadWriter::lump_t> SampleLumps(const std::string &path)
{
    try
    {
        return ReadWadLumps(path);
    }
    catch (const std::exception &e)
    {
        fprintf(stderr, "fuzz_make_seeds: cannot read %s: %s\n", path.c_str(), e.what());
        ++failures;
        return {};
    }
}

// The title-loop demos, each played as a demo of its own (on the harness's
// map, control bit 1).
void SampleDemoSeeds(const std::string &sample_wad)
{
    for (const WadWriter::lump_t &lump : SampleLumps(sample_wad))
    {
        if (lump.name.compare(0, 4, "DEMO") == 0)
        {
            Seed("fuzz_demo", "sample-" + lump.name, Byte(1) + lump.data);
        }
    }
}

std::string MirelLump(const std::vector<WadWriter::lump_t> &lumps, const std::string &name)
{
    for (const WadWriter::lump_t &lump : lumps)
    {
        if (lump.name == name)
        {
            return lump.data;
        }
    }
    fprintf(stderr, "fuzz_make_seeds: the Mirel sample has no %s\n", name.c_str());
    ++failures;
    return {};
}

// The Mirel sample's demos whole (control bit 16), every map's scripts,
// and its four text lumps, separated by form feeds.
void MirelSampleSeeds(const std::string &mirel_sample_wad)
{
    const std::vector<WadWriter::lump_t> lumps = SampleLumps(mirel_sample_wad);
    std::string map;
    for (const WadWriter::lump_t &lump : lumps)
    {
        if (lump.name.compare(0, 3, "MAP") == 0 && lump.name.size() == 5)
        {
            map = lump.name;
        }
        else if (lump.name == "BEHAVIOR")
        {
            Seed("fuzz_mirel_acs", "sample-" + map, lump.data);
        }
        else if (lump.name.compare(0, 4, "DEMO") == 0)
        {
            Seed("fuzz_mirel_demo", "sample-" + lump.name, Byte(16) + lump.data);
        }
    }
    std::string text;
    for (const char *name : {"MAPINFO", "SNDINFO", "SNDSEQ", "ANIMDEFS"})
    {
        text += (text.empty() ? "" : "\f") + MirelLump(lumps, name);
    }
    Seed("fuzz_mirel_text", "sample", text);
}

// A long script lump: many scripts of arithmetic, variables, branches,
// strings, prints, waits and line specials on the harness's tags, as a
// whole map's scripts would be.
void MirelScriptSeeds()
{
    std::string source;
    for (int n = 1; n <= 60; ++n)
    {
        const std::string id = std::to_string(n);
        source += "script " + id + (n % 7 == 0 ? " open" : "") + " args " + std::to_string(n % 4) + "\n";
        source += "top" + id + ":\n";
        source += " pushnumber " + id + "\n pushnumber 3\n multiply\n pushnumber 7\n modulus\n";
        source += " assignscriptvar 0\n pushscriptvar 0\n pushnumber 2\n lt\n ifgoto skip" + id + "\n";
        source += " incmapvar " + std::to_string(n % 8) + "\n pushnumber " + id + "\n addworldvar " +
                  std::to_string(n % 4) + "\n";
        source += " beginprint\n pushnumber \"script " + id + " at work\"\n printstring\n pushscriptvar 0\n"
                  " printnumber\n endprint\n";
        source += "skip" + id + ":\n";
        source += " lspec3direct 12 " + std::to_string(1 + n % 2) + " 32 30\n";
        source += " lspec5direct 62 " + std::to_string(1 + n % 2) + " 16 8 0 0\n";
        source += " randomdirect 1 " + std::to_string(n) + "\n delay\n";
        source += " tagwaitdirect " + std::to_string(1 + n % 2) + "\n";
        source += " thingcountdirect 0 " + id + "\n drop\n";
        source += n % 5 == 0 ? " restart\n" : n % 3 == 0 ? " goto top" + id + "\n" : " terminate\n";
    }
    Seed("fuzz_mirel_acs", "many-scripts", AssembleBehavior(source));
}

void MirelTextSeeds()
{
    // Names of the harness's world: animations that are kept, skies, a
    // song, sequences of every command.
    Seed("fuzz_mirel_text", "world",
         "map 1 \"HALLS\"\nwarptrans 1\nnext 2\ncluster 1\nsky1 SKY1 3\nsky2 SKY2 -1\ndoublesky\n"
         "map 2 \"ANNEX\"\nlightning\nfadetable FOGMAP\ncdtrack 4\ncd_start_track 2\n"
         "\f$archivepath \"/s\"\n$map 1 SONG1\nPlatformStart PLTSTRT\nDoorOpen ?x\n"
         "\f:Platform\n playuntildone PlatformStart\n playrepeat StoneMove\n stopsound PlatformStop\nend\n"
         ":DoorNormal\n playtime DoorOpen 12\n delayrand 2 6\n volume 80\n delay 3\n play DoorOpen\nend\n"
         "\fflat X_005\n pic 1 tics 8\n pic 2 rand 4 9\ntexture MGLOW1\n pic 1 tics 6\n pic 2 tics 6\n");
}

// ---- Sound and music ----

void SoundSeeds()
{
    std::vector<uint8_t> wave;
    for (int i = 0; i < 400; ++i)
    {
        wave.push_back(static_cast<uint8_t>(128 + ((i / 20) % 2 ? 60 : -60)));
    }
    Seed("fuzz_sfxlump", "dmx", MakeSfxLump(11025, wave));
    Seed("fuzz_sfxlump", "dmx-22k", MakeSfxLump(22050, wave));
    std::string pcm16;
    for (int i = 0; i < 200; ++i)
    {
        AppendInt16(pcm16, (i % 40) * 800 - 16000);
    }
    Seed("fuzz_sfxlump", "wave", MakeWaveLump(44100, 16, pcm16));

    MidiTrack track;
    track.Tempo(0, 500000).Event(0, 0xC0, 5).NoteOn(0, 0, 60, 100).NoteOn(24, 9, 36, 90).NoteOff(48, 0, 60);
    track.Event(0, 0xE0, 0, 72).Event(0, 0xB0, 7, 100).NoteOff(24, 9, 36).End(0);
    const std::string midi = MidiFile(0, 96, {track});
    // Events mode (odd first byte): division, then the tracks' events,
    // separated by the byte 0xF5.
    const std::string events = Byte(0) + Byte(96) + track.bytes();
    Seed("fuzz_midi", "events", Byte(1) + events);
    Seed("fuzz_midi", "two-tracks", Byte(3) + events + Byte(0xF5) + MidiTrack().NoteOn(0, 1, 64, 80).NoteOff(96, 1, 64).bytes());

    // MUS: play a note on channel 0 (volume follows), wait, release it,
    // then the end of the score.
    const std::string score = Byte(0x90) + Byte(0x80 | 60) + Byte(100) + Byte(0x20) + Byte(0x00) + Byte(60) +
                              Byte(0x60);
    const std::string mus = MakeMusLump(score, {0});
    Seed("fuzz_mus2mid", "note", mus);
    Seed("fuzz_oplmusic", "mus", Byte(0x40) + mus);
    Seed("fuzz_oplmusic", "midi", Byte(0x40) + midi);
    Seed("fuzz_oplmusic", "events", Byte(0x00) + events);
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2 && argc != 4)
    {
        fprintf(stderr, "usage: fuzz_make_seeds OUTDIR [SAMPLE_IWAD MIREL_SAMPLE_IWAD]\n");
        return 2;
    }
    out_dir = argv[1];
    mkdir(out_dir.c_str(), 0755);

    LevelSeeds();
    PlaySeeds();
    WadSeeds();
    PictureSeeds();
    TextureSeeds();
    AnimSeeds();
    BrightmapSeeds();
    PaletteSeeds();
    IwadSeeds();
    ConfigSeeds();
    DehSeeds();
    DemoSeeds();
    SaveSeeds();
    SoundSeeds();
    MirelScriptSeeds();
    MirelTextSeeds();
    if (argc == 4)
    {
        SampleDemoSeeds(argv[2]);
        MirelSampleSeeds(argv[3]);
    }
    return failures == 0 ? 0 : 1;
}
