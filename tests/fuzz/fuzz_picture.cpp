// Fuzzes picture decoding and drawing.
//
// An input that starts with the PNG signature goes through the PNG converter
// (with a small palette WAD loaded once); every picture it makes must pass
// the picture validation and is then drawn. Any other input is taken as a
// picture lump: when the validation accepts it, it is drawn. Drawing uses
// each picture drawer at positions around and across every screen edge, on
// a 4:3 frame buffer at 1x and a wide one at 2x, in true colour and in
// palette mode, so that an accepted picture that reads or writes outside
// its bytes or the frame buffer shows up under the sanitizers.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "i_pal.h"
#include "i_video.h"
#include "m_argv.h"
#include "scratch_files.h"
#include "screen_geometry.h"
#include "v_png.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

namespace
{

std::vector<pixel_t> frame;
std::vector<uint8_t> to_pal(32768);

void PutLE32(std::string &out, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
    {
        out.push_back(static_cast<char>(v >> (8 * i)));
    }
}

// A one-lump WAD holding a palette, for the PNG decoder.
void LoadPaletteWad()
{
    std::string palette;
    for (int i = 0; i < 256; ++i)
    {
        palette.push_back(static_cast<char>(i));
        palette.push_back(static_cast<char>((i * 67) & 0xFF));
        palette.push_back(static_cast<char>((i * 149) & 0xFF));
    }
    std::string wad = "PWAD";
    PutLE32(wad, 1);
    PutLE32(wad, static_cast<uint32_t>(12 + palette.size()));
    wad += palette;
    PutLE32(wad, 12);
    PutLE32(wad, static_cast<uint32_t>(palette.size()));
    wad += std::string("PLAYPAL\0", 8);

    const std::string path = FuzzPath("palette.wad");
    FuzzWriteFile(path, wad);
    if (W_AddFile(path.c_str()) == nullptr)
    {
        abort();
    }
    W_GenerateHashTable();
    unlink(path.c_str());
}

void Setup()
{
    static bool done = false;
    if (done)
    {
        return;
    }
    done = true;
    static char *args[] = {const_cast<char *>("fuzz"), const_cast<char *>("-nogui"), nullptr};
    myargc = 2;
    myargv = args;
    Z_Init();
    LoadPaletteWad();
    for (int i = 0; i < 256; ++i)
    {
        pal_color[i] = 0xFF000000u | static_cast<pixel_t>(i * 0x010305);
    }
    for (size_t k = 0; k < to_pal.size(); ++k)
    {
        to_pal[k] = static_cast<uint8_t>(k * 7);
    }
    rgb_to_pal = to_pal.data();
}

void Screen(int res, int width)
{
    SetScreenGeometry(res, width);
    frame.assign(static_cast<size_t>(SCREENAREA), 0xFF000000u);
    I_VideoBuffer = frame.data();
    dest_screen = frame.data();
    V_Init();
}

void DrawEverywhere(const patch_t *patch, uint8_t flags)
{
    static const int xs[] = {-400, -1, 0, 150, 319, 320};
    static const int ys[] = {-300, -1, 0, 100, 199, 200};
    static const struct
    {
        int res;
        int width;
    } screens[] = {{1, 320}, {2, 852}};

    vid_truecolor = flags & 1;
    dp_translucent = (flags >> 1) & 1;
    msg_text_shadows = 1;
    for (const auto &s : screens)
    {
        Screen(s.res, s.width);
        for (int x : xs)
        {
            for (int y : ys)
            {
                V_DrawPatch(x, y, patch);
                V_DrawShadowedPatchOptional(x, y, patch);
                V_DrawFadePatch(x, y, patch, 128);
            }
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    Setup();
    if (size > 0x7FFFFFFF)
    {
        return 0;
    }
    const uint8_t flags = size > 0 ? data[size - 1] : 0;

    int32_t picture_size = 0;
    void *converted = V_PNGToPatch(data, static_cast<int>(size), PU_STATIC, nullptr, &picture_size);
    if (converted != nullptr)
    {
        if (picture_size <= 0 || !V_ValidatePatch(converted, static_cast<size_t>(picture_size)))
        {
            fprintf(stderr, "PNG conversion made a picture that does not validate\n");
            abort();
        }
        DrawEverywhere(static_cast<const patch_t *>(converted), flags);
        Z_Free(converted);
        return 0;
    }

    if (!V_ValidatePatch(data, size))
    {
        return 0;
    }
    // Picture lumps sit in the zone, 8-byte aligned; give the copy that
    // alignment and exactly the input's length, so that any read past it is
    // caught.
    uint8_t *copy = static_cast<uint8_t *>(malloc(size));
    std::memcpy(copy, data, size);
    DrawEverywhere(reinterpret_cast<const patch_t *>(copy), flags);
    free(copy);
    return 0;
}
