// Fuzzes the Mirel text lumps: the input holds MAPINFO, SNDINFO, SNDSEQ and
// ANIMDEFS, read by the engine's own readers in its start-up order (sound
// names, sound sequences, then map information, switches and animations);
// then the results are used as a game would: every sequence runs for a
// while, every animation steps through its frames and every map is looked
// up. A malformed lump ends in a fatal error (the exit trap returns to the
// next input); anything else must finish without a read outside the
// script, the tables or the sequences.
//
// Input layout: the four lumps in that order, separated by form feeds
// (byte 12, which the lexer otherwise reads as white space); a lump not in
// the input is empty.
//
// Depends on: the Mirel world of the other fuzzers (its flats, textures and
// colour map) with the names the sample IWAD's text lumps use, the script
// readers, the sequence runner and the animations.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <unistd.h>

#include "exit_trap.h"
#include "mirel_fuzz_world.h"
#include "p_anim.h"
#include "p_mobj.h"
#include "s_sound.h"
#include "sc_man.h"
#include "sounds.h"

namespace
{

std::string base_path;
std::string text_path;
sfxinfo_t initial_sfx[NUMSFX];

// The world of the other Mirel fuzzers with the skies, animated pictures,
// swirling flat and fog table that the sample's text lumps name, so that
// those seeds are read to their end.
std::string TextWorld()
{
    const WadWriter world = FuzzMirelWad();
    WadWriter out(true);
    for (const WadWriter::lump_t &lump : world.lumps())
    {
        if (lump.name == "F_END")
        {
            out.Add("X_005", MakeFlat(6)).Add("X_006", MakeFlat(7));
        }
        if (lump.name == "TEXTURE1")
        {
            out.Add("TEXTURE1", MakeTexturesLump({{"NOTEX", 64, 128}, {"WALL", 64, 128}, {"SKY1", 64, 128},
                                                  {"SKY2", 64, 128}, {"MGLOW1", 64, 128}, {"MGLOW2", 64, 128}}));
            continue;
        }
        out.Add(lump.name, lump.data);
    }
    out.Add("FOGMAP", MakeColormap());
    return out.Build();
}

void Setup()
{
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    base_path = FuzzPath("world.wad");
    text_path = FuzzPath("text.wad");
    FuzzWriteFile(base_path, TextWorld());
    memcpy(static_cast<void *>(initial_sfx), S_sfx, sizeof(S_sfx));
}

// Every sequence on its own origin, one of them on none, for 300 tics.
void RunSequences()
{
    static mobj_t origins[SEQTRANS_COUNT];
    for (int i = 0; i < SEQTRANS_COUNT; ++i)
    {
        origins[i] = mobj_t{};
        origins[i].x = i * 64 * FRACUNIT;
        SN_BeginSequence(i == 0 ? nullptr : &origins[i], i);
    }
    for (int tic = 0; tic < 300 && ActiveSequences > 0; ++tic)
    {
        SN_RunSequences();
    }
    SN_StopAllSequences();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static bool ready = false;
    if (!ready)
    {
        Setup();
        ready = true;
    }
    std::string lumps[4];
    size_t part = 0;
    for (size_t i = 0; i < size; ++i)
    {
        if (data[i] == '\f' && part < 3)
        {
            ++part;
            continue;
        }
        lumps[part] += static_cast<char>(data[i]);
    }
    WadWriter text;
    text.Add("MAPINFO", lumps[0]).Add("SNDINFO", lumps[1]).Add("SNDSEQ", lumps[2]).Add("ANIMDEFS", lumps[3]);
    FuzzWriteFile(text_path, text.Build());
    // A script or sequences that a fatal error left open refer to the
    // previous input's lumps. The text lumps come last, so that their
    // names find them.
    SC_Close();
    SN_StopAllSequences();
    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(base_path.c_str()) == nullptr || W_AddFile(text_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();
    R_InitFlats();
    R_InitTextures();
    skyflatnum = R_FlatNumForName("F_SKY");
    // What the previous input named starts afresh.
    memcpy(static_cast<void *>(S_sfx), initial_sfx, sizeof(S_sfx));
    for (mapinfo_t &info : MapInfo)
    {
        info = mapinfo_t{};
    }

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        S_InitScript();
        SN_InitSequenceScript();
        P_Init();
        RunSequences();
        for (int tic = 0; tic < 100; ++tic)
        {
            P_AnimateSurfaces();
        }
        for (int map = -1; map <= MAX_MAPS; ++map)
        {
            P_TranslateMap(map);
            P_GetMapNextMap(map);
        }
        exit_trap_armed = false;
    }
    return 0;
}
