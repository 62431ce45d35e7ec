// Helpers of the Mirel renderer tests.

#include "mirel_render_fixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "d_settings.h"
#include "frame_png.h"
#include "i_pal.h"
#include "mirel_fixture.h"
#include "r_data.h"
#include "r_light.h"
#include "r_main.h"
#include "v_video.h"
#include "w_wad.h"
#include "z_zone.h"

// Prepares the renderer's globals so that a test can draw into memory and hash the result.
// SetMirelScreen must come before a test_frame_t is made, because the buffer takes its size from
// SCREENAREA.
test_frame_t::test_frame_t() : pixels(static_cast<size_t>(SCREENAREA), 0xFF000000u)
{
    I_VideoBuffer = pixels.data();
    dest_screen = pixels.data();
}

// The globals must not outlive the pixels they point into.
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
    // The extra width on each side in unscaled units: at r = 2, a width of 852 against 640 gives
    // 212 / 2 / 2 = 53.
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
    // The previous renderer data goes before LoadMirelWad closes the directory it was built from.
    StopMirelRenderer();
    // Fixed settings keep an earlier test's changes out of the frame.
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
        // The product wraps at 64 bits by design.
        h = (h ^ data[i]) * 1099511628211ull;
    }
    return h;
}

uint64_t FrameHash(const std::vector<pixel_t> &pixels)
{
    return BytesHash(reinterpret_cast<const uint8_t *>(pixels.data()), pixels.size() * sizeof(pixel_t));
}

bool DumpFrame(const std::string &name, const std::vector<pixel_t> &pixels)
{
    return DumpFramePNG("MIREL_RENDER_DUMP", name, pixels);
}
