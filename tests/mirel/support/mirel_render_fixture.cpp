// Helpers of the Mirel renderer tests.

#include "mirel_render_fixture.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include "d_settings.h"
#include "i_pal.h"
#include "mirel_fixture.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

test_frame_t::test_frame_t() : pixels(static_cast<size_t>(SCREENAREA), 0xFF000000u)
{
    I_VideoBuffer = pixels.data();
    dest_screen = pixels.data();
}

test_frame_t::~test_frame_t()
{
    I_VideoBuffer = nullptr;
    dest_screen = nullptr;
}

void SetMirelScreen(int r, bool wide)
{
    vid_resolution = r;
    vid_widescreen = wide ? 3 : 0;
    vid_aspect_ratio_correct = 1;
    NONWIDEWIDTH = 320 * r;
    SCREENHEIGHT = 200 * r;
    SCREENWIDTH = I_ScreenWidthFor(0, 0);
    SCREENAREA = SCREENWIDTH * SCREENHEIGHT;
    WIDESCREENDELTA = ((SCREENWIDTH - NONWIDEWIDTH) / r) / 2;
    V_Init();
}

void StopMirelRenderer()
{
    if (mainzone == nullptr)
    {
        Z_Init();
    }
    R_ShutdownData();
    R_ShutdownLight();
}

void StartMirelRenderer(const WadWriter &wad, const std::string &path)
{
    StopMirelRenderer();
    vid_truecolor = 0;
    vid_gamma = 10;
    vid_saturation = 100;
    vid_contrast = 1.0f;
    vid_r_intensity = vid_g_intensity = vid_b_intensity = 1.0f;
    a11y_colorblind = 0;
    dp_screen_size = 11;
    dp_detail_level = 0;
    gp_flip_levels = 0;
    vid_fov = 90;
    LoadMirelWad(wad, path);
    ::testing::internal::CaptureStdout();
    R_Init();
    ::testing::internal::GetCapturedStdout();
}

uint64_t BytesHash(const uint8_t *data, size_t size)
{
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i)
    {
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

uint64_t FrameHash(const std::vector<pixel_t> &pixels)
{
    return BytesHash(reinterpret_cast<const uint8_t *>(pixels.data()), pixels.size() * sizeof(pixel_t));
}

static void PutU32(std::string &out, uint32_t v)
{
    out.push_back(static_cast<char>(v >> 24));
    out.push_back(static_cast<char>(v >> 16));
    out.push_back(static_cast<char>(v >> 8));
    out.push_back(static_cast<char>(v));
}

static void Chunk(std::string &out, const char *type, const std::string &data)
{
    PutU32(out, static_cast<uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef *>(body.data()),
                                            static_cast<uInt>(body.size()))));
}

bool DumpFrame(const std::string &name, const std::vector<pixel_t> &pixels)
{
    const char *dir = getenv("MIREL_RENDER_DUMP");
    if (dir == nullptr || *dir == '\0')
    {
        return true;
    }
    const int width = SCREENWIDTH;
    const int height = SCREENHEIGHT;
    std::string raw;
    for (int y = 0; y < height; ++y)
    {
        raw.push_back('\0');
        for (int x = 0; x < width; ++x)
        {
            const pixel_t p = pixels[static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y)];
            raw.push_back(static_cast<char>(p >> 16));
            raw.push_back(static_cast<char>(p >> 8));
            raw.push_back(static_cast<char>(p));
        }
    }
    uLongf packed_size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(packed_size, '\0');
    if (compress(reinterpret_cast<Bytef *>(packed.data()), &packed_size,
                 reinterpret_cast<const Bytef *>(raw.data()), static_cast<uLong>(raw.size())) != Z_OK)
    {
        return false;
    }
    packed.resize(packed_size);
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    PutU32(header, static_cast<uint32_t>(width));
    PutU32(header, static_cast<uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", "");
    const std::string path = std::string(dir) + "/" + name + ".png";
    FILE *file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        return false;
    }
    const bool written = fwrite(png.data(), 1, png.size(), file) == png.size();
    return fclose(file) == 0 && written;
}
