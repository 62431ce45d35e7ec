// Fuzzes wall textures: PNAMES, TEXTURE1 and TEXTURE2 from the input are
// loaded with a fixed set of patches, and every column of every texture is
// then composed and read, opaque and masked, so that a definition that
// places a patch outside its texture, names a patch that is absent or
// broken, or sizes a table wrongly shows up under the sanitizers.
//
// Input layout: one control byte, then PNAMES, TEXTURE1 and TEXTURE2, each
// a 16-bit little-endian length and its bytes; an empty TEXTURE2 is left
// out of the file. Control bit 1 adds a second PNAMES and TEXTURE1 from a
// later file (the newest PNAMES counts). The patches are P0 (8 x 8), P1
// (16 x 64, with holes), P2 (300 x 4), P3 (2 x 300, tall posts) and P4
// (bytes that are no picture).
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

#include "exit_trap.h"
#include "m_argv.h"
#include "process.h"
#include "r_data.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;
std::string later_path;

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

void AddPatches(WadWriter &wad)
{
    std::vector<uint8_t> holes(16 * 64);
    for (size_t i = 0; i < holes.size(); ++i)
    {
        holes[i] = static_cast<uint8_t>(i % 5 == 0 ? 0 : i);
    }
    wad.Add("P0", MakeSolidPatch(8, 8, 5));
    wad.Add("P1", MakePatch(16, 64, holes, 0, 3, 60));
    wad.Add("P2", MakeSolidPatch(300, 4, 9));
    wad.Add("P3", MakeSolidPatch(2, 300, 12));
    wad.Add("P4", std::string("\x05\x00\x05\x00\x00\x00\x00\x00\xff\xff\xff\x7f", 12));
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
        wad_path = FuzzPath("textures.wad");
        later_path = FuzzPath("later.wad");
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    size_t pos = 1;
    std::string pnames, texture1, texture2;
    TakeLump(data, size, pos, pnames);
    TakeLump(data, size, pos, texture1);
    TakeLump(data, size, pos, texture2);

    WadWriter wad;
    wad.Add("F_START").Add("FLOOR", MakeFlat(1)).Add("F_END");
    AddPatches(wad);
    wad.Add("PNAMES", pnames).Add("TEXTURE1", texture1);
    if (!texture2.empty())
    {
        wad.Add("TEXTURE2", texture2);
    }
    FuzzWriteFile(wad_path, wad.Build());
    if (control & 1)
    {
        // A later file with its own PNAMES (the patches in another order)
        // and TEXTURE1.
        WadWriter later;
        later.Add("PNAMES", MakePnamesLump({"P3", "P2", "P1", "P0"}));
        later.Add("TEXTURE1", MakeTexturesLump({{"LATER", 64, 64, 1}, {"WALL", 16, 16, 3}}));
        FuzzWriteFile(later_path, later.Build());
    }

    W_Shutdown();
    R_ShutdownData();
    if (W_AddFile(wad_path.c_str()) == nullptr || ((control & 1) && W_AddFile(later_path.c_str()) == nullptr))
    {
        return 0;
    }
    W_GenerateHashTable();

    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        R_InitFlats();
        R_InitTextures();
        uint32_t sum = 0;
        for (int t = 0; t < numtextures; ++t)
        {
            for (int x = 0; x < texturewidth[t]; ++x)
            {
                const uint8_t *column = R_GetColumn(t, x);
                if (textures[t]->height > 0)
                {
                    sum += column[0] + column[textures[t]->height - 1];
                }
                const uint8_t *posts = R_GetMaskedColumn(t, x);
                // Walk the posts as the drawers do: top delta 255 ends.
                while (posts[0] != 0xFF)
                {
                    sum += posts[1] > 0 ? posts[3 + posts[1] - 1] : 0;
                    posts += posts[1] + 4;
                }
            }
        }
        exit_trap_armed = false;
        if (sum == 0xDEADBEEF)
        {
            return 1;
        }
    }
    return 0;
}
