// Fuzzes the animation and switch tables: the ANIMATED and SWITCHES lumps
// from the input are read against data with the textures and flats the
// built-in tables name, then the animations run for a span of level time.
// Every texture and flat number that the tables and the animation give the
// renderer must name a texture or flat of the data (or one of the swirl
// styles of a flat); anything else aborts, as the renderer would read
// outside its tables.
//
// Input layout: one control byte, then ANIMATED and SWITCHES, each a
// 16-bit little-endian length and its bytes; a lump that is empty in the
// input is left out (the built-in table is used). Control bits 0..1 pick
// the data set (one episode, registered, retail, commercial), bit 2 the
// swirling liquids option.
//
// A malformed table ends in a fatal error, which calls exit(); this harness
// takes over exit() and returns to the next input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

#include "d_iwad.h"
#include "d_settings.h"
#include "exit_trap.h"
#include "g_game.h"
#include "m_argv.h"
#include "p_spec.h"
#include "process.h"
#include "r_data.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;
std::string extra_path;

bool TakeLump(const uint8_t *data, size_t size, size_t &pos, std::string &out)
{
    if (pos + 2 > size)
    {
        return false;
    }
    size_t length = data[pos] | (data[pos + 1] << 8);
    pos += 2;
    length = length < size - pos ? length : size - pos;
    out.assign(reinterpret_cast<const char *>(data + pos), length);
    pos += length;
    return true;
}

// Texture and flat names of the built-in animation and switch tables
// (a part of each, in the order of the tables), so that both the lumps
// and the built-in tables find pictures.
const char *const texture_names[] = {
    "BLODGR1",  "BLODGR2",  "BLODGR3",  "BLODGR4",  "SLADRIP1", "SLADRIP2", "SLADRIP3", "BLODRIP1",
    "BLODRIP2", "BLODRIP3", "BLODRIP4", "FIREWALA", "FIREWALB", "FIREWALL", "GSTFONT1", "GSTFONT2",
    "GSTFONT3", "SW1BRCOM", "SW2BRCOM", "SW1BRN1",  "SW2BRN1",  "SW1WOOD",  "SW2WOOD",  "SW1SKULL",
    "SW2SKULL", "SW1STRTN", "SW2STRTN"};
const char *const flat_names[] = {"NUKAGE1", "NUKAGE2", "NUKAGE3", "FWATER1", "FWATER2", "FWATER3",
                                  "FWATER4", "LAVA1",   "LAVA2",   "LAVA3",   "LAVA4",   "BLOOD1",
                                  "BLOOD2",  "BLOOD3",  "SLIME01", "SLIME02", "SLIME03", "SLIME04"};

std::string Resources()
{
    WadWriter wad;
    wad.Add("F_START");
    for (size_t i = 0; i < std::size(flat_names); ++i)
    {
        wad.Add(flat_names[i], MakeFlat(static_cast<uint8_t>(16 + i)));
    }
    wad.Add("F_END");
    std::vector<wad_texture_t> textures = {{"NOTEX", 8, 8, 0}};
    for (const char *name : texture_names)
    {
        textures.push_back({name, 16, 16, 0});
    }
    wad.Add("P0", MakeSolidPatch(16, 16, 5)).Add("PNAMES", MakePnamesLump({"P0"}));
    wad.Add("TEXTURE1", MakeTexturesLump(textures));
    std::string out;
    return wad.Build();
}

void CheckTranslations()
{
    for (int i = 0; i < numtextures; ++i)
    {
        if (texturetranslation[i] < 0 || texturetranslation[i] >= numtextures)
        {
            fprintf(stderr, "fuzz_anims: texture %d shows texture %d of %d\n", i, texturetranslation[i],
                    numtextures);
            abort();
        }
    }
    for (int i = 0; i < numflats; ++i)
    {
        // Negative numbers are the swirl styles (-1 .. -4).
        if (flattranslation[i] >= numflats || flattranslation[i] < -4)
        {
            fprintf(stderr, "fuzz_anims: flat %d shows flat %d of %d\n", i, flattranslation[i], numflats);
            abort();
        }
    }
    for (int i = 0; i < 2 * numswitches; ++i)
    {
        if (switchlist[i] < 0 || switchlist[i] >= numtextures)
        {
            fprintf(stderr, "fuzz_anims: switch texture %d of %d\n", switchlist[i], numtextures);
            abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
        myargc = 2;
        myargv = args;
        Z_Init();
        wad_path = FuzzPath("resources.wad");
        extra_path = FuzzPath("tables.wad");
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    size_t pos = 1;
    std::string animated, switches;
    TakeLump(data, size, pos, animated);
    TakeLump(data, size, pos, switches);

    std::string bytes = Resources();
    WadWriter extra;
    if (!animated.empty())
    {
        extra.Add("ANIMATED", animated);
    }
    if (!switches.empty())
    {
        extra.Add("SWITCHES", switches);
    }
    static const gamemode_t modes[] = {mode_shareware, mode_registered, mode_retail, mode_commercial};
    gamemode = modes[control & 3];
    vis_swirling_liquids = (control & 4) ? 1 : 0;

    W_Shutdown();
    R_ShutdownData();
    FuzzWriteFile(wad_path, bytes);
    FuzzWriteFile(extra_path, extra.Build());
    if (W_AddFile(wad_path.c_str()) == nullptr || W_AddFile(extra_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        R_InitFlats();
        R_InitTextures();
        P_InitPicAnims();
        P_InitSwitchList();
        exit_trap_armed = false;
        CheckTranslations();
        for (leveltime = 0; leveltime < 300; leveltime += 7)
        {
            P_AnimateSurfaces();
            CheckTranslations();
        }
    }
    return 0;
}
