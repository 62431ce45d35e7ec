// Fuzzes palettes and colour maps: PLAYPAL and COLORMAP from the input are
// turned into the colour tables of the renderer (the light rows in true
// colour or palette mode, the invulnerability row, the reverse table, the
// distance light tables) with the colour settings the control byte picks,
// then every light row is read through. A PLAYPAL or COLORMAP that is short
// or of an odd size must be refused or read within its bytes.
//
// Input layout: one control byte, then PLAYPAL and COLORMAP, each a 16-bit
// little-endian length and its bytes. Control bit 0: true colour; bit 1:
// the grey invulnerability row; bits 2..4: the colour-blind filter; bit 5:
// a strong saturation and contrast; bits 6..7: the gamma step.
//
// A lump the start-up cannot use ends in a fatal error, which calls exit();
// this harness takes over exit() and returns to the next input.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "exit_trap.h"
#include "i_pal.h"
#include "m_argv.h"
#include "process.h"
#include "r_collight.h"
#include "r_light.h"
#include "scratch_files.h"
#include "w_wad.h"
#include "wad_writer.h"
#include "z_zone.h"

namespace
{

std::string wad_path;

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
        wad_path = FuzzPath("palette.wad");
        ready = true;
    }
    if (size < 1)
    {
        return 0;
    }
    const uint8_t control = data[0];
    size_t pos = 1;
    std::string playpal, colormap;
    TakeLump(data, size, pos, playpal);
    TakeLump(data, size, pos, colormap);

    WadWriter wad;
    wad.Add("PLAYPAL", playpal).Add("COLORMAP", colormap);
    FuzzWriteFile(wad_path, wad.Build());
    W_Shutdown();
    if (W_AddFile(wad_path.c_str()) == nullptr)
    {
        return 0;
    }
    W_GenerateHashTable();

    vid_truecolor = control & 1;
    a11y_invul = (control >> 1) & 1;
    a11y_colorblind = ((control >> 2) & 7) % 9;
    vid_saturation = (control & 32) ? 200 : 100;
    vid_contrast = (control & 32) ? 1.5f : 1.0f;
    vid_gamma = (control >> 6) * 13;

    uint32_t sum = 0;
    if (setjmp(exit_trap) == 0)
    {
        exit_trap_armed = true;
        R_InitColormaps();
        R_InitLightTables();
        exit_trap_armed = false;
        for (int row = 0; row <= NUMCOLORMAPS; ++row)
        {
            for (int i = 0; i < 256; ++i)
            {
                sum += colormaps[row * 256 + i];
            }
        }
        for (const pixel_t colour : pal_color)
        {
            sum += static_cast<uint32_t>(R_ColormapIndexOfColor(colour));
        }
    }
    return sum == 0xDEADBEEF ? 1 : 0;
}
