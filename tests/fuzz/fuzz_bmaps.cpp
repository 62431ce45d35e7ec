// Fuzzes the brightmap definitions and the colour-range lumps: a BRGHTMPS
// text lump and a CRGREEN lump from the input (with a CRBLUE2 lump of the
// second half of that data) are read as the renderer's start-up reads
// them, then every table is looked up for every texture name of the data,
// every flat, sprite and weapon state, with brightmaps off and on, and
// every colour translation read through. A table that points outside its
// 256 entries, or a lookup that indexes past the parsed definitions, shows
// up under the sanitizers.
//
// Input layout: one control byte, then BRGHTMPS and CRGREEN, each a 16-bit
// little-endian length and its bytes (an empty one is left out). Control
// bit 0 turns brightmaps on for the lookups, bit 1 adds the BRGHTMPS lump
// a second time (a later definition replaces an earlier one), bit 2 plays
// the second game's data, bit 3 builds the colour translations (slow: the
// generated ranges search the palette) and reads the colour-range lumps.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "d_iwad.h"
#include "d_settings.h"
#include "info.h"
#include "m_argv.h"
#include "process.h"
#include "p_tick.h"
#include "r_bmaps.h"
#include "r_data.h"
#include "scratch_files.h"
#include "v_trans.h"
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

const char *const texture_names[] = {"WALL", "STEP", "COMP2", "EXITSIGN", "SW1BRCOM", "SW2BRCOM"};

std::string Resources()
{
    WadWriter wad;
    wad.Add("PLAYPAL", MakePlaypal());
    wad.Add("F_START").Add("FLOOR", MakeFlat(1)).Add("CONS1_1", MakeFlat(2)).Add("CONS1_5", MakeFlat(3));
    wad.Add("F_END");
    return wad.Build();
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
        FuzzWriteFile(wad_path, Resources());
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    size_t pos = 1;
    std::string brightmaps, green;
    TakeLump(data, size, pos, brightmaps);
    TakeLump(data, size, pos, green);

    WadWriter extra;
    if (!brightmaps.empty())
    {
        extra.Add("BRGHTMPS", brightmaps);
        if (control & 2)
        {
            extra.Add("BRGHTMPS", brightmaps);
        }
    }
    if (!green.empty())
    {
        extra.Add("CRGREEN", green);
        extra.Add("CRBLUE2", green.substr(green.size() / 2));
    }
    FuzzWriteFile(extra_path, extra.Build());
    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path.c_str()) == nullptr || W_AddFile(extra_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();
    gamemission = (control & 4) ? mission_zarn2 : mission_zarn;

    R_InitFlats();
    BM_InitBrightmaps();
    if (control & 8)
    {
        V_InitColorTranslation();
    }

    uint32_t sum = 0;
    for (const int on : {0, 1})
    {
        vis_brightmaps = on && (control & 1) ? 1 : 0;
        for (const char *name : texture_names)
        {
            sum += BM_LookupTexture(name)[255];
        }
        for (int flat = 0; flat < numflats; ++flat)
        {
            sum += BM_LookupFlat(flat)[255];
        }
        for (int sprite = 0; sprite < NUMSPRITES; ++sprite)
        {
            sum += BM_LookupSprite(sprite)[255];
        }
        for (int state = 0; state < NUMSTATES; ++state)
        {
            sum += BM_LookupState(state)[255];
        }
    }
    for (uint8_t *table : cr)
    {
        if (table != nullptr)
        {
            sum += table[0] + table[255];
        }
    }
    return sum == 0xDEADBEEF ? 1 : 0;
}
